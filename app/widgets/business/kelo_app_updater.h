#pragma once
// The notice of a new version and the updater that downloads, verifies and
// starts the installer.
//
// KeloAppUpdater: idle (confirm, Cancel and Update Now) → downloading (the
// progress ring, only Cancel) → downloaded (Cancel and Install Now) →
// installing; with updateImmediately it runs through without buttons or
// close icon. A failed download shows the failure with Retry and Close, also
// in a forced update, so the cashier is never left without a way on.
// Installing first checks the package's signature; only a verified package is
// made executable and started (without arguments, after close prevention is
// turned off so that the installer may close the application). It runs as a
// process of its own: closing the dialog, or the application as the installer
// asks, leaves it running. While it installs neither Cancel nor the close icon
// is offered; the dialog closes when the installer ends. A failed start turns
// close prevention back on and offers Install Now again.
#include "utils/validators.h"
#include "widgets/business/state/app_update_check.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>

#include <memory>

class QLabel;
class QStackedWidget;

namespace kelo {

class KeloButton;
class KeloElidedLabel;
class DetachedProcess;

class KeloNewVersionNoticeDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit KeloNewVersionNoticeDialog(const CheckNewVersionModel& result, QWidget* parent = nullptr);
    KeloButton* ignoreButton() const { return ignore_; }
    KeloButton* updateButton() const { return update_; }

private:
    CheckNewVersionModel result_;
    KeloButton* ignore_ = nullptr;
    KeloButton* update_;
};

// The progress ring with the percent text in its centre.
class KeloUpdateProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit KeloUpdateProgressRing(QWidget* parent = nullptr);
    void setProgress(double progress, const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double progress_ = 0;
    QString text_;
};

class KeloAppUpdater : public KeloDialogLayout {
    Q_OBJECT
public:
    enum class Stage { idle, downloading, downloaded, failed, installing };

    KeloAppUpdater(const QString& version, const QString& downloadUrl, bool updateImmediately, QWidget* parent = nullptr);
    ~KeloAppUpdater() override;

    Stage stage() const { return stage_; }
    double progress() const { return progress_; }
    QString percentText() const { return percent_; }
    QString installerPath() const { return installerPath_; }
    QString title() const;
    KeloButton* cancelButton() const { return cancel_; }
    KeloButton* actionButton() const { return action_; }
    bool showsCloseIcon() const;

    void startDownload();
    void install();
    // Only a value above the current progress is taken (0.37 reads "37%").
    void onProgress(double value);

signals:
    void stageChanged(Stage stage);
    void installerFinished();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setStage(Stage stage);
    void refresh();
    void cancelAndClose();
    void launch();

    QString version_;
    QString url_;
    bool immediately_;
    Stage stage_ = Stage::idle;
    double progress_ = 0;
    QString percent_ = QStringLiteral("0");
    QString installerPath_;
    std::shared_ptr<AppUpdateCheck::Download> download_;
    quint64 attempt_ = 0;
    bool started_ = false;
    QPointer<DetachedProcess> installer_;

    KeloDialogHeader* header_;
    KeloElidedLabel* title_;
    KeloElidedLabel* versionLine_;
    QStackedWidget* middle_;
    KeloUpdateProgressRing* ring_;
    QWidget* buttons_;
    KeloButton* cancel_;
    KeloButton* action_;
};

// Opens the notice over the page that shows `context`.
void showNewVersionNotice(const QWidget* context, const CheckNewVersionModel& result);

}  // namespace kelo
