#pragma once
// The board's detail drawer (470 wide): the order of the card last opened,
// with its pickup number, type, channel and status, the order number with a
// copy link, the customer and the order time, the goods, and a footer that
// finishes the order, steps it on or prints its cup labels or receipt.
// It keeps no state of its own: it shows the order-calling detail whenever
// that changes, on the widgets it made once (an order read again keeps the
// scroll place and a press on a footer button).
#include "pages/order/models/order_detail_models.h"

#include <QPointer>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QScrollArea;

namespace kelo {

class KeloButton;
class KeloElidedLabel;
class KeloKeyedChildren;
class KeloNoData;
class OrderCallingDetail;
class ProviderScope;

// The 30 × 30 channel square: a white icon on the channel's colour, empty
// for the platform channels and unknown ones.
class OrderCallingChannelTag : public QWidget {
    Q_OBJECT
public:
    explicit OrderCallingChannelTag(qint64 channel, QWidget* parent = nullptr);
    void setChannel(qint64 channel);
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

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showValue();
    QWidget* buildDetail();
    QWidget* buildFooter();
    void showDetail(const OrderDetailModel& order);
    void showFooter(const OrderDetailModel& order);
    void stepOrder();

    ProviderScope& scope_;
    QPointer<OrderCallingDetail> detail_;
    QWidget* loading_;
    QLabel* error_;
    KeloNoData* failed_;
    QWidget* detailBox_;
    KeloElidedLabel* code_ = nullptr;
    QLabel* typeTag_ = nullptr;
    OrderCallingChannelTag* channel_ = nullptr;
    QLabel* status_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QList<QLabel*> overviewNames_;   // order no., customer, order time
    QList<QLabel*> overviewValues_;
    QLabel* copyLink_ = nullptr;
    QLabel* mobile_ = nullptr;
    QLabel* goodsTitle_ = nullptr;
    QLabel* totalPrefix_ = nullptr;
    QLabel* goodsCount_ = nullptr;
    QLabel* totalSuffix_ = nullptr;
    KeloKeyedChildren* goods_ = nullptr;
    QHBoxLayout* footerRow_ = nullptr;
    KeloButton* finishOne_ = nullptr;
    KeloButton* step_ = nullptr;
    KeloButton* printCup_ = nullptr;
    KeloButton* printReceipt_ = nullptr;
    QList<KeloButton*> footerButtons_;
    qint64 shownId_ = 0;
    qint64 shownType_ = 0;
    qint64 shownState_ = 0;
};

}  // namespace kelo
