#pragma once
// Reprinting a whole day: the banner over the order list of a one-day range,
// and the page "/order-batch-print" that lists every order of that day (all
// chosen at first), lets the cashier take orders out of the choice and posts
// the ticket choice of the print dialog in one back-end request. The page
// works on a copy of the list query and never changes it.
#include "pages/order/models/order_list_models.h"
#include "pages/order/api/order_api.h"
#include "utils/json/json.h"
#include "widgets/common/kelo_tap_area.h"

#include <QList>
#include <QMetaType>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>

Q_DECLARE_METATYPE(kelo::OrderListReq)

class QStackedLayout;

namespace kelo {

class KeloButton;
class KeloCheckbox;
class KeloTable;
class KeloTableModel;
class OrderListHolders;

// The time type's label of the banner (any unknown type reads as business date).
QString orderBatchTimeTypeLabel(qint64 timeType);

class OrderBatchPrintBanner : public QWidget {
    Q_OBJECT
public:
    OrderBatchPrintBanner(qint64 timeType, const QString& day, const OrderListReq& query, QWidget* parent = nullptr);
    QString text() const;
    KeloTapArea* link() const { return link_; }

private:
    qint64 timeType_;
    QString day_;
    OrderListReq query_;
    KeloTapArea* link_;
};

class OrderBatchPrintLs : public QWidget {
    Q_OBJECT
public:
    // `query`: the route's argument; none: the current list query of `holders`
    // (or a fresh one).
    explicit OrderBatchPrintLs(const QVariant& arguments = {}, OrderListHolders* holders = nullptr,
                               QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    bool isPrinting() const { return printing_; }
    const QList<OrderListItem>& orders() const { return orders_; }
    // The chosen row indices in choice order.
    const QList<int>& selection() const { return selection_; }
    const OrderListReq& sentQuery() const { return sent_; }
    KeloTable* table() const { return table_; }
    KeloButton* printButton() const { return print_; }
    QString selectedText() const;

    void toggleRow(int index);
    void toggleAll(bool choose);
    // Opens the print dialog for the choice.
    void openPrintDialog();
    // What the dialog's confirm does with its choice.
    void print(const Json::Object& choice);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void refresh();

    OrderListReq source_;
    OrderListReq sent_;
    QPointer<OrderListHolders> holders_;
    std::shared_ptr<OrderApi> api_;
    bool loading_ = true;
    bool printing_ = false;
    bool started_ = false;
    QList<OrderListItem> orders_;
    QList<int> selection_;
    QStackedLayout* stack_;
    KeloTableModel* model_;
    KeloTable* table_ = nullptr;
    QWidget* tableHost_;
    class QLabel* selected_;
    KeloButton* print_;
};

}  // namespace kelo
