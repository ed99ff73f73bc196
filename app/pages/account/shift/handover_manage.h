#pragma once
// The shift page, route "/handover/manage": a frame with three tabs (the
// hand-over overview, the handed-over records and the shifts not yet handed
// over) under the window's title bar, with the side menu as its drawer.
//
// The overview (AccountHandover) shows the signed-in user, the open shift
// with its takings and reminders, and leads to the opening of a shift or to
// the hand-over detail "/handover/detail".
#include <QPointer>
#include <QString>
#include <QWidget>

#include <chrono>

class QDateTime;
class QGraphicsOpacityEffect;
class QHBoxLayout;
class QLabel;
class QVariantAnimation;
class QVBoxLayout;

namespace kelo {

class HandoverPageKey;
class HandoverPreview;
class HandoverIncomeOverview;
class HandoverSession;
class KeloButton;
class KeloImage;
class KeloKeyedChildren;
class KeloScaffold;
struct PadCashStoreHandoverPreviewResp;

class AccountHandover : public QWidget {
    Q_OBJECT
public:
    // How long after the open-shift dialog closed with a result the preview is asked again.
    static constexpr std::chrono::milliseconds kStartWorkRefetchDelay{1000};
    static void setStartWorkRefetchDelay(std::chrono::milliseconds delay);

    explicit AccountHandover(QWidget* parent = nullptr);

    // What shows, for tests: the reminder titles in order, the bottom buttons' texts.
    QStringList reminderTitles() const { return reminders_; }
    KeloButton* recordButton() const { return recordButton_; }
    KeloButton* actionButton() const { return actionButton_; }
    bool showsNoShift() const { return noShift_; }
    QString dateLine() const { return dateLine_; }
    QString endTimeText() const { return endTime_; }
    QString typeLine() const { return typeLine_; }
    // The reminder links, by route.
    QWidget* reminderLink(const QString& route) const;

private:
    void rebuild();
    // The column's cards, once; updateColumn() brings them up to date in place.
    void buildColumn();
    void updateColumn(const PadCashStoreHandoverPreviewResp& p, const QDateTime& now);
    void rebuildBar(const PadCashStoreHandoverPreviewResp& p);
    void openShift();

    QPointer<HandoverPreview> preview_;
    QPointer<HandoverSession> session_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    KeloImage* avatar_ = nullptr;
    QLabel* nickname_ = nullptr;
    QLabel* mobile_ = nullptr;
    QLabel* date_ = nullptr;
    QLabel* store_ = nullptr;
    QWidget* emptyCard_ = nullptr;
    QWidget* shiftCard_ = nullptr;
    QLabel* type_ = nullptr;
    QLabel* startCaption_ = nullptr;
    QLabel* start_ = nullptr;
    QLabel* endCaption_ = nullptr;
    HandoverIncomeOverview* income_ = nullptr;
    QWidget* reminderCard_ = nullptr;
    KeloKeyedChildren* reminderRows_ = nullptr;  // by kind and route
    QHBoxLayout* bar_;
    KeloButton* recordButton_ = nullptr;
    KeloButton* actionButton_ = nullptr;
    qint64 recordsId_ = 0;
    QPointer<QLabel> endLabel_;
    QStringList reminders_;
    QList<QPair<QString, QWidget*>> links_;
    QString dateLine_;
    QString endTime_;
    QString typeLine_;
    bool noShift_ = true;
};

class HandoverManage : public QWidget {
    Q_OBJECT
public:
    explicit HandoverManage(QWidget* parent = nullptr);

    KeloScaffold* scaffold() const { return scaffold_; }
    QList<KeloButton*> tabButtons() const { return tabs_; }
    QWidget* dailyButton() const { return daily_; }
    // The component of the visible tab.
    QWidget* current() const { return current_; }

private:
    void rebuildTabs();
    void showKey();

    QPointer<HandoverPageKey> key_;
    QPointer<HandoverPreview> preview_;
    KeloScaffold* scaffold_;
    QHBoxLayout* tabRow_;
    QList<KeloButton*> tabs_;
    QWidget* daily_ = nullptr;
    QWidget* area_;
    QVBoxLayout* areaLayout_;
    QPointer<QWidget> current_;
    QString shownKey_;
    QVariantAnimation* transition_;
    QPointer<QGraphicsOpacityEffect> fade_;
};

}  // namespace kelo
