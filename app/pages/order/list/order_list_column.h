#pragma once
// The order list column of the order pages: 360 wide on #F2F5F8, the batch
// print banner for a one-day range, one card per row (or the empty picture)
// and the paging footer. Cards swipe left to show the void action where the
// order may be voided.
#include "pages/order/models/order_list_models.h"
#include "widgets/common/kelo_tap_area.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <optional>

class QStackedLayout;

class QPropertyAnimation;

class QLabel;

namespace kelo {

class KeloListview;
class KeloNoData;
class KeloPullRefresh;
class OrderListHolders;

// Colours of the card's type tag (splice 99, group meal 999); invalid when the
// type has none.
QColor orderTypeTagColor(qint64 orderType);
// The red or orange text of a card's first line, "" when none applies.
QString orderReasonText(const OrderListItem& row);
// Whether the card offers the void action to an account.
bool orderCanOfferNullify(const OrderListItem& row, bool hasNullifyPermission);
// The card's second-line booking text ("-" unchanged), or "" for none.
QString orderBookingLineText(const OrderListItem& row);

// One order card, 336 × 127, drawn in one piece.
class OrderItemCard : public KeloTapArea {
    Q_OBJECT
public:
    static constexpr QSize kSize{336, 127};
    OrderItemCard(const OrderListItem& row, bool selected, QWidget* parent = nullptr);
    qint64 orderId() const { return row_.id; }
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // The row's new data (a patch or a reload): the card stays, it may be
    // under a finger.
    void setRow(const OrderListItem& row, bool selected);
    QColor borderColor() const;
    QColor fillColor() const;
    // The texts as drawn, in line order (for tests).
    QStringList texts() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    OrderListItem row_;
    bool selected_;
};

// A card with its void action behind it: a drag to the left opens it.
class OrderSwipeRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlideMs = 180;
    OrderSwipeRow(OrderItemCard* card, bool offerNullify, bool nullified, QWidget* parent = nullptr);
    OrderItemCard* card() const { return card_; }
    KeloTapArea* action() const { return action_; }
    bool isOpen() const { return open_; }
    void setOpen(bool open);
    // Offered or not, and voided or not: the pane shown behind the card.
    void setNullifyAction(bool offer, bool nullified);

signals:
    void opened(kelo::OrderSwipeRow* row);
    void nullifyTapped();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();
    OrderItemCard* card_;
    KeloTapArea* action_ = nullptr;
    QLabel* actionText_ = nullptr;
    bool nullified_ = false;
    bool open_ = false;
    std::optional<QPoint> press_;
    QPropertyAnimation* slide_ = nullptr;
};

class OrderList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 360;
    OrderList(OrderListHolders* holders, std::optional<qint64> orderType, bool showBanner, QWidget* parent = nullptr);

    KeloListview* listView() const { return list_; }
    KeloNoData* emptyView() const { return empty_; }
    bool showsBanner() const;
    // The built card of a row (nullptr while off screen).
    OrderSwipeRow* rowFor(qint64 orderId) const;
    QString footerText() const;
    // Opens the void dialog of row `index` and marks the row once it was voided.
    void nullifyRow(int index);

    // Pull-to-refresh (the kit's): a drag that pulls the list this far down
    // past its top reloads it from page 1 (the list state's reFetch); the
    // indicator shows until the answer and its end, and a pull meanwhile
    // does nothing.
    static constexpr int kPullDistance = 60;
    bool isRefreshing() const;
    QWidget* refreshIndicator() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild();
    QWidget* buildEntry(int index);
    QString entryKey(int index) const;
    bool offersNullify(const OrderListItem& row) const;
    void updateEntry(QWidget* item, int index);
    int bannerCount() const;

    QPointer<OrderListHolders> holders_;
    std::optional<qint64> orderType_;
    bool bannerFlag_;
    bool started_ = false;
    QStackedLayout* stack_;
    KeloListview* list_;
    KeloNoData* empty_;
    QPointer<OrderSwipeRow> openRow_;
    KeloPullRefresh* refresher_ = nullptr;
};

}  // namespace kelo
