#pragma once
// The list side of the order centre: the query being shown and the rows it
// loaded, page by page.
//
// OrderListReqRp holds the current order list query. Its operations change
// the query in place and then publish a copy (written to JSON and read back),
// so watchers rebuild; a change made with noFetch waits for the next publish.
// OrderListRp holds the rows. One page request runs at a time; a refetch
// bumps a sequence counter so that the reply of an older request is dropped,
// and so does the holder's end.
//
// Each order page makes the query and a scope of its own (OrderListHolders)
// that gives orderListRpProvider and orderDetailRpProvider their values for as
// long as the page shows: every visit starts from today's range, an empty
// list and no order selected.
//
//   OrderListHolders holders(scope, page);
//   holders.req()->set(u"orderType"_s, 0);                // page 1, refetch
//   OrderListRp* list = holders.pageScope()->read(orderListRpProvider);
//   list->fetch().then(this, [](const Result<bool>& ok) { ... });
#include "pages/order/api/order_api.h"
#include "pages/order/detail/order_child_page_drawer.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/order/models/order_list_models.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QScrollBar>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace kelo {

class OrderListRp;
class ProviderScope;

// One option of the filter's selects.
struct OrderFilterOption {
    QString label;
    qint64 value = 0;
};

// `-999` all, 0 and 1 the take types.
QList<OrderFilterOption> takeTypeList();
// The order sources the store knows (the filter adds and filters some).
QList<OrderFilterOption> odrChannelList();

// The query text of a date range: ["<first> 00:00:00", "<last> 23:59:59"].
QString orderListTimeText(const QDate& first, const QDate& last);

class OrderListReqRp : public Notifier {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    // `storeId` is stamped into the initial query; `now` is the moment of creation.
    OrderListReqRp(qint64 storeId, const QDateTime& now, QObject* parent = nullptr);

    // The published query (a copy of the current one).
    const OrderListReq& state() const { return published_; }
    // The query operations change in place; the list sends it.
    OrderListReq& current() { return current_; }
    const OrderListReq& initial() const { return initial_; }
    void setList(OrderListRp* list) { list_ = list; }

    // One aspect of the query; any key moves to page 1. Without noFetch the
    // query is published and the list starts again.
    void set(const QString& key, const QVariant& value = {}, bool noFetch = false);
    // Back to the creation day's query, keeping the mall and booking views
    // and, when asked, the order type.
    void reset(bool keepOrderType = false, bool noFetch = false, std::optional<qint64> orderType = std::nullopt);
    bool isThirdTakeout() const { return current_.orderType == -2; }
    // The options of the status select for the current order type.
    QList<OrderFilterOption> statusListGet() const;

    // The keyword shown for the current search type.
    QString searchKeyword() const;
    // A new type clears the keyword fields and refetches; the same type does nothing.
    void setSearchType(int type);
    int searchType() const { return searchType_; }
    int resetCount() const { return resetCount_; }

    const QList<PayItem>& payList() const { return payList_; }
    const QList<DeliveryItem>& deliverList() const { return deliverList_; }
    // The list's first reply fills the pay methods once; the delivery methods
    // follow every reply that fills them (without the back-end's all-entry).
    void takeOptions(const QList<PayItem>& payList, const QList<DeliveryItem>& deliverList);

    // Publishes a copy of the current query.
    void publish();

private:
    void clearSearchFields();
    void searchKeywordSet(const QString& text);

    OrderListReq initial_;
    OrderListReq current_;
    OrderListReq published_;
    QPointer<OrderListRp> list_;
    int searchType_ = 1;
    int resetCount_ = 0;
    QList<PayItem> payList_;
    QList<DeliveryItem> deliverList_;
};

class OrderListRp : public Notifier {
    Q_OBJECT
public:
    OrderListRp(OrderListReqRp* req, OrderDetailRp* detail, std::shared_ptr<OrderApi> api = nullptr,
                QObject* parent = nullptr);
    ~OrderListRp() override;

    const QList<OrderListItem>& state() const { return rows_; }
    // The rows for an in-place patch (the list's void action); call notify() after.
    QList<OrderListItem>& rows() { return rows_; }
    void notify() { emit changed(); }

    // Loads the next page: false at once while one loads or nothing more is
    // left, a stale reply, or a non-zero code; an error when the reply could
    // not be read (the rows stay).
    Future<Result<bool>> fetch();
    // Starts again from page 1 (with `orderType` written into the query).
    Future<Result<bool>> reFetch(std::optional<qint64> orderType = std::nullopt);
    // Patches the state (and abnormal type, when given) of one row.
    void orderUpdate(std::optional<qint64> abnormalType, qint64 orderId, qint64 state);

    bool hasMore() const { return hasMore_; }
    void setHasMore(bool hasMore) { hasMore_ = hasMore; }
    bool loading() const { return loading_; }
    int fetchSeq() const { return fetchSeq_; }

    // The scroll position of the list column: near its end the next page is
    // asked for; a fresh first page jumps back to the top.
    void attachScroll(QScrollBar* bar);
    QScrollBar* scrollController() const { return scroll_; }
    const std::shared_ptr<OrderApi>& api() const { return api_; }

    // Goods count, Douyin coupon lines split off their goods lines, lines of
    // no quantity dropped.
    static void prepareRow(OrderListItem& row);

private:
    void onScrollChange();

    QPointer<OrderListReqRp> req_;
    QPointer<OrderDetailRp> detail_;
    std::shared_ptr<OrderApi> api_;
    QList<OrderListItem> rows_;
    QPointer<QScrollBar> scroll_;
    bool hasMore_ = true;
    bool loading_ = false;
    int fetchSeq_ = 0;
};

// The rows of the order page on screen. Only an order page gives it a value,
// in its own scope (OrderListHolders), so it goes with the page.
inline const Provider<OrderListRp> orderListRpProvider{"orderListRpProvider", nullptr};

// An order page's state: its query, and the page's scope holding its rows
// (orderListRpProvider) and its selected order (orderDetailRpProvider). All
// live as long as the page that made them; the page's scope is attached to
// `parent`, so the widgets inside it find them. The drawer key is the
// application's (the scope's), or the holders' own without a scope.
class OrderListHolders : public QObject {
    Q_OBJECT
public:
    explicit OrderListHolders(ProviderScope* scope, QObject* parent = nullptr,
                              std::shared_ptr<OrderApi> api = nullptr, OrderListReqRp::Clock now = {});
    OrderListReqRp* req() const { return req_; }
    // The page's values of orderListRpProvider and orderDetailRpProvider.
    OrderListRp* list() const { return pageScope_->read(orderListRpProvider); }
    OrderDetailRp* detail() const { return pageScope_->read(orderDetailRpProvider); }
    OrderChildPageDrawer* drawerKey() const { return drawerKey_; }
    // The scope the page was opened in, and the page's own inside it.
    ProviderScope* scope() const { return scope_; }
    ProviderScope* pageScope() const { return pageScope_; }

private:
    ProviderScope* scope_;
    OrderListReqRp* req_;
    ProviderScope* pageScope_;
    OrderChildPageDrawer* drawerKey_;
};

// The order list query of the order page on screen, for the areas outside
// the order centre that reset it (the title bar, the side menu, the new-order
// notice). The order pages own their query; OrderListHolders attaches it here
// for as long as it lives. With none attached a reset has nothing to restore:
// the next order page starts from the initial query anyway.
class OrderListReqLink : public QObject {
    Q_OBJECT
public:
    // The query attached last that still lives, or nullptr.
    OrderListReqRp* current() const;
    // OrderListReqRp::reset on the current query, when there is one.
    void reset(bool keepOrderType = false, bool noFetch = false, std::optional<qint64> orderType = std::nullopt);
    void attach(OrderListReqRp* req);

private:
    QList<QPointer<OrderListReqRp>> attached_;
};

inline const Provider<OrderListReqLink> orderListReqRpProvider{
    "orderListReqRpProvider", [](ProviderScope&) { return std::make_shared<OrderListReqLink>(); }};

// This terminal's equipment id, which reprint requests carry.
QString orderCashierEquipmentId(ProviderScope* scope);

}  // namespace kelo
