#pragma once
// The hardware page: the serial weighing scale (kind and port), the way to
// the store's barcode scales and the card reader's manual-entry rule. A
// change is saved at once and starts nothing: the readers take it the next
// time they open.
#include "pages/settings/widgets/settings_cards.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

class QVBoxLayout;

namespace kelo {

class BarcodeScaleLsRp;
class ProviderScope;
class KeloDialogFooter;
class KeloRadioCircle;
class SettingsScrollColumn;

// The single-choice dialog over a list of texts (scale kinds, ports).
class DialogPortsEditor : public QWidget {
    Q_OBJECT
public:
    DialogPortsEditor(const QString& title, const QStringList& choices, const QString& current,
                      std::function<void(const QString&)> onChange, QWidget* parent = nullptr);
    QString value() const { return value_; }
    void choose(const QString& value);
    void confirm();
    QStringList choices() const { return choices_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList choices_;
    QString value_;
    std::function<void(const QString&)> onChange_;
    QList<KeloRadioCircle*> marks_;
};

class SettingsHardware : public SettingsScrollPage {
    Q_OBJECT
public:
    explicit SettingsHardware(QWidget* parent = nullptr);
    ~SettingsHardware() override;
    void rebuild();

    void chooseDevice();
    void choosePort();
    QStringList rowLabels() const;
    QString rowValue(const QString& label) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The page's two sections, each the rows it shows.
    QList<SettingsRow> weighingSetting(ProviderScope& scope);
    QList<SettingsRow> icCardReaderSetting(ProviderScope& scope);

    std::shared_ptr<BarcodeScaleLsRp> scales_;
    bool started_ = false;
};

}  // namespace kelo
