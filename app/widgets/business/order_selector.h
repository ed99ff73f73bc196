#pragma once
// The order picker: by default the day's dine-in orders of the store, found
// by order number or phone and an order-date range, in pages of 20; at most
// one order is chosen. It hands back the chosen id and its record.
#include "pages/order/models/order_list_models.h"
#include "router/navigator.h"
#include "utils/clock.h"
#include "utils/future.h"
#include "widgets/business/selector_parts.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>

class QHBoxLayout;
class QLabel;

namespace kelo {

class KeloCalendarFilter;
class KeloTable;
class KeloTableModel;
class SelectorSearchField;

struct OrderSelectorSpec {
    QList<qint64> selectedIds;  // callers pass at most one
    std::function<void(const QList<qint64>& ids, const QList<OrderListItem>& orders)> onConfirm;
};

class OrderSelector : public SelectorFrame {
    Q_OBJECT
public:

    explicit OrderSelector(OrderSelectorSpec spec, QWidget* parent = nullptr);

    // The query the picker starts from and resets to: every filter open, the
    // current day; `storeId` given, it asks for that store's dine-in orders
    // that are paid and not closed.
    static OrderListReq defaultQuery(std::optional<qint64> storeId, const QDateTime& now = kelo::Clock::now());
    // The state text of an order row; empty for a state without one.
    static QString orderStateText(const OrderListItem& order);

    void orderListGet();
    void goToPage(int page);
    // A tap on the row's box: that order becomes the choice, or none when it was.
    void toggleRow(int index);
    void search(const QString& text);
    void clearSearch();
    void setRange(const QList<QDateTime>& dates);
    void reset();
    void confirm() override;

    const OrderListReq& query() const { return query_; }
    const QList<qint64>& selected() const { return selected_; }
    const QList<OrderListItem>& selectedOrders() const { return selectedOrders_; }
    const QList<OrderListItem>& orders() const { return orderLs_; }
    bool loading() const { return loading_; }
    int pageCount() const { return pageCount_; }
    KeloTable* table() const { return table_; }
    SelectorSearchField* searchField() const { return search_; }
    KeloCalendarFilter* calendar() const { return calendar_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fetchPreselected();
    void rebuild();
    void retranslate();
    qint64 storeId() const;
    QWidget* orderNoCell(int index);
    QWidget* buyerCell(int index) const;

    OrderSelectorSpec spec_;
    QList<OrderListItem> orderLs_;
    OrderListReq query_;
    QList<qint64> selected_;
    QList<OrderListItem> selectedOrders_;
    bool loading_ = false;
    qint64 total_ = 0;
    int pageCount_ = 0;
    int pageKey_ = 0;
    bool started_ = false;

    SelectorSearchField* search_ = nullptr;
    KeloCalendarFilter* calendar_ = nullptr;
    QWidget* resetButton_ = nullptr;
    QWidget* headerRow_ = nullptr;
    QList<QLabel*> headerTitles_;
    KeloTableModel* rows_ = nullptr;
    KeloTable* table_ = nullptr;
};

Future<QVariant> showOrderSelector(const QWidget* context, OrderSelectorSpec spec);

}  // namespace kelo
