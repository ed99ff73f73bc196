#pragma once
// The state of the order-calling board (the counter calls out ready orders by
// their pickup number) and of its inlet and notice drawer on the sale screens.
//
//   - OrderCallingReq: the board's list query. Page-scoped: the board drops it
//     when it closes, so the next visit starts from the defaults.
//   - OrderCallingLsRepository: the one list of calling orders with its counts,
//     loaded whole for the board (single-shot) or 20 at a time for the notice
//     drawer (paged), and the step operations on one order.
//   - TodayOrderCallingCount: a notice counter the inlet shakes on, and today's
//     unfinished orders for its badge.
//   - OrderCallingDetail: the order the detail drawer shows.
//   - OrderCallingDrawerKey: which drawer the board shows ("global" or "detail").
//
// The repository and the count holder are kept for the process; when they are
// created they plug their refreshes into the push router, so order-calling
// pushes keep the list and the count current.
//
//   auto* repo = scope.read(orderCallingLsRepositoryProvider);
//   repo->setDrawerFlag();
//   repo->fetch().then(this, [](bool ok) { ... });
#include "pages/order/api/order_calling_api.h"
#include "pages/order/models/order_calling_models.h"
#include "pages/order/api/order_api.h"
#include "pages/order/models/order_detail_models.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace kelo {

// When "now" is for the board (today's window, waiting minutes) and how it is
// called back later (the 1 s refresh after a finish, the inlet's 200 ms):
// `later` runs fn after ms while receiver lives. Tests override the provider
// with a fixed day and run the delayed calls themselves.
struct OrderCallingTime {
    std::function<QDateTime()> now;
    std::function<void(int ms, QObject* receiver, std::function<void()> fn)> later;
};
// fn after ms on the board's clock, while receiver lives.
void orderCallingLater(ProviderScope& scope, int ms, QObject* receiver, std::function<void()> fn);
extern const Provider<OrderCallingTime> orderCallingTimeProvider;

// The page size of the notice drawer.
inline constexpr qint64 kOrderCallingPageSize = 20;

// waitOrderCount + makingCount + waitSendCount: the orders not finished yet.
qint64 orderCallingUnfinished(const OrderCallingLsResp& value);
// finishCount + sendingCount: the Completed entry of the status menu.
qint64 orderCallingCompleted(const OrderCallingLsResp& value);

class OrderCallingReq : public Notifier {
    Q_OBJECT
public:
    explicit OrderCallingReq(ProviderScope& scope);

    // The default query of `today`: the whole day, page 0 without a page size,
    // every status not finished, every take type and source, no keywords.
    static OrderCallingLsReq build(const QDate& today);

    // The query as last published (a copy: observers compare it).
    const OrderCallingLsReq& state() const { return published_; }
    // The query that fetches change in place.
    OrderCallingLsReq& current() { return query_; }

    // Back to the defaults of today, published.
    void reset();
    // One filter of the board changed: "status", "orderType", "orderChannel"
    // or "keywords" (any other key changes only the day). `keywords` and
    // `status` carry earlier values over: keywords when not empty, a status
    // other than -1. Publishes, then loads the list single-shot.
    void filterChange(const QString& key, const Json& value, const std::optional<QString>& keywords = std::nullopt,
                      std::optional<qint64> status = std::nullopt);

private:
    void publish();
    ProviderScope& scope_;
    OrderCallingLsReq query_;
    OrderCallingLsReq published_;
};

struct OrderCallingFetchOptions {
    bool history = false;          // orders before today (the notice drawer's Past Pickup)
    bool isRefresh = false;        // the query back to its defaults; "Refreshed" on success
    bool isRefreshByMqtt = false;  // a push asked for it: skipped while paging
};

struct OrderCallingStepOptions {
    bool isHistory = false;
    bool notFetch = false;  // the caller reloads the list itself
};

class OrderCallingLsRepository : public Notifier {
    Q_OBJECT
public:
    explicit OrderCallingLsRepository(ProviderScope& scope);

    const OrderCallingLsResp& state() const { return value_; }
    // Moves on each time a reply replaces the list (views that show only the
    // list skip the other changes).
    quint64 listVersion() const { return listVersion_; }

    // Loads the list; true on success, false when skipped (a request already
    // runs, a push while paging, every page loaded) or failed. A push skipped
    // because a request runs loads the list again once that one is answered.
    Future<bool> fetch(OrderCallingFetchOptions options = {});
    // Paged mode from the first page again; with isResetPaging the drawer's
    // list also jumps to its top.
    void resetPage(bool isResetPaging = false);
    // Single-shot mode (the board).
    void setDrawerFlag();
    // Finishes the orders at once. Without ids: every unfinished order of
    // today, of any take type and source. True on success, and one second
    // later the list is loaded again from its first page.
    Future<bool> finishAllInOnce(std::optional<QList<qint64>> orderIds = std::nullopt, std::optional<bool> call = std::nullopt,
                                 std::optional<bool> history = std::nullopt);
    // The next step of one order by its status (10 accept, 20 finish making,
    // 30 finish unless a delivery order); false without a request for any other.
    Future<bool> callingOrderStatusChange(qint64 orderId, qint64 orderType, qint64 status,
                                          OrderCallingStepOptions options = {});
    // Calls the number again; true on success.
    Future<bool> noticeRepeat(qint64 orderId);

    // The notice drawer's list: its owner and how it jumps back to the top.
    void setListScrollController(QObject* owner, std::function<void()> jumpToTop);

    bool loading = false;
    bool historyMode = false;
    bool hasMore = false;
    qint64 pageNo = 0;
    bool pagedMode = true;
    bool finishing = false;

    OrderCallingApi api;
    OrderApi orderApi;

private:
    void toast(const QString& text) const;
    ProviderScope& scope_;
    OrderCallingLsResp value_;
    quint64 listVersion_ = 0;
    bool pushWhileLoading_ = false;
    QPointer<QObject> scrollOwner_;
    std::function<void()> jumpToTop_;
};

class TodayOrderCallingCount : public Notifier {
    Q_OBJECT
public:
    explicit TodayOrderCallingCount(ProviderScope& scope);

    // The notice counter: one more at every fetch made with notice.
    qint64 state() const { return counter_; }
    qint64 unfinishedCount = 0;

    // Today's unfinished orders, whatever the board's filters: their ids in
    // list order, or none when the request failed.
    Future<QList<qint64>> fetch(bool notice = true);

private:
    ProviderScope& scope_;
    qint64 counter_ = 0;
};

// The detail drawer's order: nothing asked yet (code -1), loading, the
// answer (whatever its code) or the failure of the request.
struct OrderCallingDetailValue {
    bool loading = false;
    std::optional<Error> error;
    OrderDetailInterface reply;
};

class OrderCallingDetail : public Notifier {
    Q_OBJECT
public:
    explicit OrderCallingDetail(ProviderScope& scope);

    const OrderCallingDetailValue& state() const { return value_; }

    // Loads the order; ignored while a detail loads.
    Future<bool> fetch(qint64 orderId);
    // Asks the back-end to print the receipt (0) or the cup labels (1) of the
    // order last asked for; true on success.
    Future<bool> orderPrint(int printType);

    bool loading = false;
    qint64 goodsCount = 0;  // the sum of the top-level lines' totals
    qint64 currentOrderId = -1;
    OrderApi orderApi;

private:
    ProviderScope& scope_;
    OrderCallingDetailValue value_;
};

class OrderCallingDrawerKey : public StateNotifier<QString> {
    Q_OBJECT
public:
    OrderCallingDrawerKey() : StateNotifier(QStringLiteral("global")) {}
    void set() { setState(QStringLiteral("detail")); }
};

extern const Provider<OrderCallingReq> orderCallingReqProvider;
extern const Provider<OrderCallingLsRepository> orderCallingLsRepositoryProvider;
extern const Provider<TodayOrderCallingCount> todayOrderCallingCountProvider;
extern const Provider<OrderCallingDetail> orderCallingDetailProvider;
extern const Provider<OrderCallingDrawerKey> orderCallingDrawerKeyProvider;

// The name of a finish scope in the notice drawer's question: past or today's pickup orders.
QString orderCallingScopeText(bool history);

}  // namespace kelo
