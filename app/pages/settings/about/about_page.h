#pragma once
// The settings' About page: the website, the version with the way to a newer
// one, the terms of service, this terminal's device id (copied on a tap) and
// the support contact. Seven quick taps on the headline unlock the developer
// logs, whose Logs row (a switch) then locks them again.
//
//   auto* about = new AboutPage(scope->read(devLogsOpenProvider));
#include "provider/notifier.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kelo {

class DevLogsUnlocker;
class KeloTapArea;

class AboutPage : public QWidget {
    Q_OBJECT
public:
    // `devLogsOpen`: the unlock state the settings menu watches (may be null).
    explicit AboutPage(StateNotifier<bool>* devLogsOpen, QWidget* parent = nullptr);

    DevLogsUnlocker* unlocker() const { return unlocker_; }
    KeloTapArea* headline() const { return headline_; }
    const QString& deviceId() const { return deviceId_; }
    const QString& downloadUrl() const { return downloadUrl_; }
    void tapVersion();
    void tapWebsite();
    void tapTerms();
    void copyDeviceId();
    QWidget* row(const QString& name) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The rows are made once; an answer or an unlock sets what they show
    // (a press on a row, the scroll stay). The Logs row comes and goes.
    void build();
    void rebuild();

    QPointer<StateNotifier<bool>> open_;
    DevLogsUnlocker* unlocker_;
    KeloTapArea* headline_;
    QVBoxLayout* rows_;
    QWidget* content_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* badge_ = nullptr;
    QLabel* versionText_ = nullptr;
    QLabel* deviceIdText_ = nullptr;
    QLabel* phoneText_ = nullptr;
    QPointer<QWidget> logsRow_;
    QVBoxLayout* qrBox_ = nullptr;
    QPointer<QWidget> qr_;
    QString qrShown_;
    QString version_;
    QString newVersion_;
    QString downloadUrl_;
    QString deviceId_;
    QString image_;
    QString phone_;
    bool loaded_ = false;
};

}  // namespace kelo
