#pragma once
// The version line and the way to a newer version.
//
// KeloVersionAndUpdate runs the update check as soon as it is made: the line
// shows "版本号：" and the running version, with the NEW badge when a newer
// version is offered (a tap opens the updater). When the check asks for a
// reminder and the cashier has not ignored that version, the notice dialog
// opens (it cannot be dismissed by tapping beside it); a forced update clears
// the ignored version and offers no way to decline. Hidden, the line shows
// nothing but still runs the check.
#include "utils/validators.h"
#include "widgets/common/kelo_tap_area.h"

#include <QWidget>

namespace kelo {

class KeloElidedLabel;

// The small red rectangle with the white "NEW".
class KeloNewBadge : public QWidget {
    Q_OBJECT
public:
    explicit KeloNewBadge(QSize size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class KeloVersionAndUpdate : public KeloTapArea {
    Q_OBJECT
public:
    // The preference that holds the version the cashier chose to ignore.
    static inline const QString kIgnoredVersionKey = QStringLiteral("IGNORE_CURRENT_VERSION");

    explicit KeloVersionAndUpdate(QWidget* parent = nullptr, bool hidden = false);
    QString text() const;
    bool showsBadge() const;
    const CheckNewVersionModel& result() const { return result_; }

signals:
    // The check has answered (or failed) and the line shows its outcome.
    void checked();

protected:
    void onTap() override;

private:
    void afterCheck(const Result<CheckNewVersionModel>& r);

    bool hidden_;
    CheckNewVersionModel result_;
    KeloElidedLabel* label_;
    KeloNewBadge* badge_;
};

// Opens the updater over the page that shows `context` when `downloadUrl` is
// not empty; with updateImmediately it downloads and installs at once.
void newVersionGet(const QWidget* context, const QString& version, const QString& downloadUrl,
                   bool updateImmediately = false);

}  // namespace kelo
