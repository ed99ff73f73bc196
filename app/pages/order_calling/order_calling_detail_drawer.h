#pragma once
// The board's detail drawer (470 wide): the order of the card last opened,
// with its pickup number, type, channel and status, the order number with a
// copy link, the customer and the order time, the goods, and a footer that
// finishes the order, steps it on or prints its cup labels or receipt.
// It keeps no state: it redraws from the order-calling detail whenever that
// changes.
#include "pages/order/models/order_detail_models.h"

#include <QPointer>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class OrderCallingDetail;
class ProviderScope;

// The 30 × 30 channel square: a white icon on the channel's colour, empty
// for the platform channels and unknown ones.
class OrderCallingChannelTag : public QWidget {
    Q_OBJECT
public:
    explicit OrderCallingChannelTag(qint64 channel, QWidget* parent = nullptr);
    QColor fill() const;
    bool hasIcon() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 channel_;
};

// One goods line: name, refunded count, quantity, options; a set meal's
// parts nested in a grey panel below it.
class OrderCallingGoodsItem : public QWidget {
    Q_OBJECT
public:
    OrderCallingGoodsItem(const OrderDetailGoodsItem& goods, bool nested, QWidget* parent = nullptr);
    QString refundText() const { return refund_; }

private:
    QString refund_;
};

class OrderCallingDetailDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int drawerWidth = 470;
    explicit OrderCallingDetailDrawer(ProviderScope& scope, QWidget* parent = nullptr);

    // The footer's buttons as shown (empty while no detail shows).
    QList<KeloButton*> footerButtons() const { return footerButtons_; }
    // Finish this order, after a question.
    void finishOne();
    void copyOrderNo();

private:
    void rebuild();
    QWidget* buildDetail(const OrderDetailModel& order);
    QWidget* buildFooter(const OrderDetailModel& order);

    ProviderScope& scope_;
    QPointer<OrderCallingDetail> detail_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    QList<KeloButton*> footerButtons_;
};

}  // namespace kelo
