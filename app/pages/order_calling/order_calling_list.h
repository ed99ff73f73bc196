#pragma once
// The board's order cards: the grid (OrderCallingLs), one card per calling
// order (OrderCallingItem) with its step buttons, and the tags the cards, the
// notice rows and the detail drawer share.
//
// A card draws itself (pickup number, tags, take type, waiting time, buttons):
// the board rebuilds hundreds of them at every push, and a card of child
// widgets would cost ten times as much.
#include "pages/order/models/order_calling_models.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace kelo {

class KeloKeyedChildren;
class KeloNoData;
class OrderCallingLsRepository;
class ProviderScope;

// The platform badge and the type letter of a calling order, side by side
// (24 × 24 each, 4 apart), drawn at the right of `box`; the width they take.
int paintOrderCallingTags(QPainter& painter, const QRect& box, const MealScreenOrderListItem& order);
int orderCallingTagsWidth(const MealScreenOrderListItem& order);

// The card grid's geometry at a window width: columns n = S / 213 rounded,
// card width 205 + (S − 213 n) / n − 0.1, where S = width − 140 − 40 + 8.
struct OrderCallingGrid {
    int columns = 1;
    double cardWidth = 205;
    static OrderCallingGrid forWindowWidth(int windowWidth);
};

// One card. A tap on its body opens the detail drawer; its buttons step the
// order on or call the number again.
class OrderCallingItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int heightWithButtons = 146;
    static constexpr int heightWithoutButtons = 102;
    static constexpr int buttonHeight = 38;

    OrderCallingItem(const MealScreenOrderListItem& order, int width, QDateTime now, QWidget* parent = nullptr);
    // The same card showing the order as it is now.
    void setOrder(const MealScreenOrderListItem& order, int width, QDateTime now);

    const MealScreenOrderListItem& order() const { return order_; }
    QString primaryText() const { return primary_; }
    QString secondaryText() const { return secondary_; }
    // The texts as drawn: the take type and the waiting or placed time.
    QString takeTypeText() const { return takeType_; }
    QString timeText() const { return time_; }
    QColor background() const;
    // Where the buttons are (empty when not shown) and the tap target of the body.
    QRect primaryRect() const;
    QRect secondaryRect() const;
    QRect bodyRect() const;

signals:
    void openDetail(qint64 orderId);
    void primaryTapped(const MealScreenOrderListItem& order);
    void secondaryTapped(const MealScreenOrderListItem& order);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Part { none, body, primary, secondary };
    Part partAt(const QPoint& p) const;
    MealScreenOrderListItem order_;
    QString primary_;
    QString secondary_;
    QString takeType_;
    QString time_;
    Part pressed_ = Part::none;
};

// The grid of cards over the list state's list, as wide as the window asks.
class OrderCallingLs : public QWidget {
    Q_OBJECT
public:
    explicit OrderCallingLs(ProviderScope& scope, QWidget* parent = nullptr);

    // The window width the columns are reckoned from (the page passes its own).
    void setWindowWidth(int width);
    const OrderCallingGrid& grid() const { return grid_; }
    QList<OrderCallingItem*> cards() const { return cards_; }
    KeloNoData* emptyState() const { return empty_; }
    QScrollArea* scrollArea() const { return scroll_; }
    // Shows the list: the cards of the orders that stay are kept.
    void rebuild();

private:
    void layOut();
    ProviderScope& scope_;
    QPointer<OrderCallingLsRepository> repo_;
    QScrollArea* scroll_;
    QWidget* content_;
    KeloNoData* empty_;
    KeloKeyedChildren* cardSet_;
    QList<OrderCallingItem*> cards_;
    OrderCallingGrid grid_;
    int windowWidth_ = 1024;
    quint64 shownVersion_ = 0;
};

}  // namespace kelo
