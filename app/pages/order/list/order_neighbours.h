#pragma once
// Stand-ins for the order detail side that the order list places and calls:
// the selected order, the detail panel, the operator bar, the end drawers of
// the detail and of refunds, and the void dialog. Each keeps exactly the
// interface the list uses; the order detail area replaces them.
#include "pages/order/detail/order_detail_rp.h"
#include "utils/future.h"
#include "utils/json/json.h"

#include <QString>
#include <QWidget>

#include <optional>

namespace kelo {

// The detail panel of the selected order; empty while no order is selected.
class OrderDetail : public QWidget {
    Q_OBJECT
public:
    explicit OrderDetail(OrderDetailRp* detail, QWidget* parent = nullptr);

private:
    void refresh();
    OrderDetailRp* detail_;
    class QLabel* label_;
};

// The operator bar under the detail panel; of its operations it offers the
// reprint of the selected order.
class OrderOperator : public QWidget {
    Q_OBJECT
public:
    OrderOperator(OrderDetailRp* detail, bool showPrintCount, QWidget* parent = nullptr);
    bool showsPrintCount() const { return showPrintCount_; }
    class KeloButton* printButton() const { return print_; }
    // The print button: the choice dialog, or at once for a mall order.
    void print();

private:
    void refresh();
    void post(Json::Object choice, bool afterPay);
    OrderDetailRp* detail_;
    bool showPrintCount_;
    class KeloButton* print_;
};

// The end drawer for a drawer key, or nullptr for a key without one.
// `keys` limits the keys a page offers.
QWidget* orderChildPageDrawerFor(const QString& key, const QStringList& keys);

// The void dialog of one order: closes with 1 once the order is voided.
Future<std::optional<int>> showOrderNullifyDialog(const QWidget* context, qint64 orderId);

}  // namespace kelo
