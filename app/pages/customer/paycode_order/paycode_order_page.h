#pragma once
// The store's pay-code orders (orders customers placed and paid through the
// store's pay code), a tab of the customer page: its own filter bar over the
// order centre's list column (order type 3, no batch-print banner), the
// order detail and the operator bar (no print counts), with the ticket
// scanner. The page owns the list's holders, so every visit starts afresh;
// a reset keeps the page on pay-code orders.
//
//   auto* page = new PayCodeOrder(parent);
#include <QPointer>
#include <QWidget>

namespace kelo {

class OrderDetail;
class OrderList;
class OrderListHolders;
class OrderOperator;
struct MemberRecordControl;

class PayCodeOrderFilter : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 52;
    PayCodeOrderFilter(OrderListHolders* holders, QWidget* parent = nullptr);
    // The bar's row of controls, made once.
    QWidget* row() const { return row_; }

private:
    // The controls as the request and the language have them.
    QList<MemberRecordControl> describe() const;
    QPointer<OrderListHolders> holders_;
    QWidget* row_ = nullptr;
};

class PayCodeOrder : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kOrderType = 3;
    explicit PayCodeOrder(QWidget* parent = nullptr);
    OrderListHolders* holders() const { return holders_; }
    PayCodeOrderFilter* filter() const { return filter_; }
    OrderList* list() const { return list_; }
    OrderDetail* detail() const { return detail_; }
    OrderOperator* operatorBar() const { return operator_; }
    // Reset: the filter's defaults, still pay-code orders, from page 1.
    void resetAll();

private:
    OrderListHolders* holders_ = nullptr;
    PayCodeOrderFilter* filter_ = nullptr;
    OrderList* list_ = nullptr;
    OrderDetail* detail_ = nullptr;
    OrderOperator* operator_ = nullptr;
};

}  // namespace kelo
