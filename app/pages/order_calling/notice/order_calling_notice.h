#pragma once
// The pickup queue on the sale screens, without leaving them:
//   - OrderCallingNoticeWidget, the tool bar's inlet "叫号订单" / "CallNo." with
//     a red badge of today's unfinished orders; it shakes once for each
//     order-calling notice counted after it is ready;
//   - OrderCallingNoticeDrawer, the side drawer it opens (360 wide): today's or
//     past pickup orders, 20 at a time, with their next-step buttons and a
//     Finish All of the listed orders.
// Both work on the board's list state and count holder; the drawer keeps no
// state of its own.
#include "pages/order/models/order_calling_models.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace kelo {

class CsInletButton;
class KeloButton;
class KeloListview;
class KeloNoData;
class OrderCallingLsRepository;
class ProviderScope;
class ShakeAnimationController;
class ShakeAnimationWidget;
class TodayOrderCallingCount;

class OrderCallingNoticeWidget : public QWidget {
    Q_OBJECT
public:
    explicit OrderCallingNoticeWidget(QWidget* parent = nullptr);
    ~OrderCallingNoticeWidget() override;

    bool isReady() const { return ready_; }
    qint64 lastShakenCount() const { return lastShaken_; }
    // The badge's text, "" while no badge shows.
    QString badgeText() const;
    CsInletButton* button() const { return button_; }
    ShakeAnimationController* shakeController() const { return shake_; }
    // What a tap does: the drawer key, the drawer, today's first page.
    void openNotice();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void start();
    void redraw();
    QPointer<ProviderScope> scope_;
    QPointer<TodayOrderCallingCount> count_;
    CsInletButton* button_ = nullptr;
    QWidget* badge_ = nullptr;
    ShakeAnimationController* shake_ = nullptr;
    ShakeAnimationWidget* shaker_ = nullptr;
    bool started_ = false;
    bool ready_ = false;
    qint64 lastShaken_ = 0;
};

// One notice row (323 × 123): the order on a grey panel, its buttons stacked
// in a column on the right.
class OrderCallingNoticeRow : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize rowSize{323, 123};
    OrderCallingNoticeRow(const MealScreenOrderListItem& order, QDateTime now, QWidget* parent = nullptr);
    // The row there is shows `order` (its record read again).
    void setOrder(const MealScreenOrderListItem& order, QDateTime now);
    const MealScreenOrderListItem& order() const { return order_; }
    QString primaryText() const { return primary_; }
    QString secondaryText() const { return secondary_; }
    QString timeText() const { return time_; }
    QRect primaryRect() const;
    QRect secondaryRect() const;
    QSize sizeHint() const override { return {rowSize.width(), rowSize.height() + 8}; }

signals:
    void primaryTapped(const MealScreenOrderListItem& order);
    void secondaryTapped(const MealScreenOrderListItem& order);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int pressedAt(const QPoint& p) const;  // 1 primary, 2 secondary, 0 none
    MealScreenOrderListItem order_;
    QString primary_;
    QString secondary_;
    QString takeType_;
    QString time_;
    int pressed_ = 0;
};

class OrderCallingNoticeDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int drawerWidth = 360;
    explicit OrderCallingNoticeDrawer(QWidget* parent = nullptr);

    KeloButton* todayButton() const { return today_; }
    KeloButton* historyButton() const { return history_; }
    KeloButton* finishAllButton() const { return finishAll_; }
    KeloListview* list() const { return list_; }
    KeloNoData* emptyState() const { return empty_; }
    // Today's (false) or past (true) pickup orders from their first page.
    void showScope(bool history);
    // Finishes the listed orders, after a question.
    void finishAll();
    // After a row's step, whatever its result: the list again from the top.
    void rowChanged();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void bind();
    void rebuild();
    QPointer<ProviderScope> scope_;
    QPointer<OrderCallingLsRepository> repo_;
    KeloButton* today_ = nullptr;
    KeloButton* history_ = nullptr;
    KeloListview* list_ = nullptr;
    KeloNoData* empty_ = nullptr;
    QWidget* footer_ = nullptr;
    KeloButton* finishAll_ = nullptr;
    QWidget* body_ = nullptr;
    quint64 shownVersion_ = ~quint64(0);
};

}  // namespace kelo
