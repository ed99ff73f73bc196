#pragma once
// The order centre ("/order-list"): the filter bar on top, the order list
// column on the left and the selected order's detail with its operator bar
// on the right; a scanned order ticket restarts the list. The page owns the
// list's holders, so every visit starts from today's orders.
//
// Other screens open it on one order with a map of "orderNoMobile", "time",
// "timeSpan" (a list of date-times), "timeType" and "isShop" (bool).
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <memory>
#include <optional>

namespace kelo {

class KeloScaffold;
class OrderApi;
class OrderFilter;
class OrderList;
class OrderListHolders;
class ProviderScope;

struct OrderLsArgs {
    std::optional<QString> orderNoMobile;
    QString time;
    QList<QDateTime> timeSpan;
    std::optional<qint64> timeType;
    std::optional<bool> isShop;
    static OrderLsArgs fromVariant(const QVariant& arguments);
};

// The page's choices of the query before the first load (no publish).
void applyOrderLsArgs(OrderListHolders* holders, const OrderLsArgs& args, bool canViewStore, bool canViewMall);

// The row of the list column and the detail column, with the page frame, the
// end drawers of `drawerKeys` and the ticket scanner. Shared by the order
// list and the goods-booking list.
class OrderCentreFrame : public QWidget {
    Q_OBJECT
public:
    OrderCentreFrame(const QString& route, const QString& filterKind, const QStringList& drawerKeys,
                     std::function<void(OrderListHolders*)> prepare, bool resetOnScan, QWidget* parent = nullptr);
    ~OrderCentreFrame() override;
    OrderListHolders* holders() const { return holders_; }
    OrderFilter* filter() const { return filter_; }
    OrderList* list() const { return list_; }
    KeloScaffold* scaffold() const { return scaffold_; }

private:
    void showDrawer();
    OrderListHolders* holders_;
    OrderFilter* filter_;
    OrderList* list_;
    KeloScaffold* scaffold_;
    QStringList drawerKeys_;
};

class OrderLs : public OrderCentreFrame {
    Q_OBJECT
public:
    explicit OrderLs(const QVariant& arguments = {}, QWidget* parent = nullptr);
};

}  // namespace kelo
