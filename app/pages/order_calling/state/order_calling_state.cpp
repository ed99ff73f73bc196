/*
 * Holds the state behind the calling screens and talks to the order services for them. A filter
 * change is written into the shared query, published to observers and then loaded by the list
 * repository, whose answer replaces or extends the list and raises its version. The repository
 * works in two modes, the whole list for the board and page by page after resetPage(), and the
 * mode decides whether a push may reload it. Steps on an order go out as requests of their own,
 * and the list is read again afterwards. An outcome that is unknown is kept apart from a refusal,
 * because the store may have carried the request out.
 */
#include "pages/order_calling/state/order_calling_state.h"

#include "i18n/translations.h"
#include "router/navigator.h"
#include "services/mqtt/kelo_mqtt_client.h"
#include "services/mqtt/kelo_mqtt_router.h"
#include "services/printer/kelo_printer_manager.h"
#include "utils/clock.h"
#include "utils/json/model.h"

#include <QLoggingCategory>
#include <QTimer>

#include <utility>

namespace kelo {

Q_LOGGING_CATEGORY(lcOrderCalling, "kelo.order_calling")

namespace {

QString callingDay(const QDate& day) { return day.toString(QStringLiteral("yyyy-MM-dd")); }

// Every day boundary here comes from this one clock, so replacing the time provider's now moves
// the query, the history and the count together.
QDate callingToday(ProviderScope& scope) {
    const OrderCallingTime* time = scope.read(orderCallingTimeProvider);
    return (time && time->now ? time->now() : kelo::Clock::now()).date();
}


void callingToast(const QString& text) {
    // Without a navigator the message is dropped.
    if (Navigator* nav = Global::navigator()) nav->showToast(text);
}


}  // namespace

// The clock and the delay are handed out as functions so that they can be replaced.
// QTimer::singleShot with a receiver does not call back once that receiver is destroyed, which
// lets callers capture themselves.
const Provider<OrderCallingTime> orderCallingTimeProvider{
    "orderCallingTime",
    [](ProviderScope&) {
        return std::make_shared<OrderCallingTime>(OrderCallingTime{
            [] { return kelo::Clock::now(); },
            [](int ms, QObject* receiver, std::function<void()> fn) { QTimer::singleShot(ms, receiver, std::move(fn)); }});
    },
    ProviderLife::process};

// Uses the provider's delay when there is one and a plain timer otherwise, so the callback is
// scheduled either way.
void orderCallingLater(ProviderScope& scope, int ms, QObject* receiver, std::function<void()> fn) {
    const OrderCallingTime* time = scope.read(orderCallingTimeProvider);
    if (time && time->later) time->later(ms, receiver, std::move(fn));
    else QTimer::singleShot(ms, receiver, std::move(fn));
}

// These three counts make up the open work: 2 waiting, 3 in making and 1 to be sent give 6.
// finishAllInOnce() refuses to start when the sum is 0, and today's count shows the same sum.
qint64 orderCallingUnfinished(const OrderCallingLsResp& value) {
    return value.waitOrderCount + value.makingCount + value.waitSendCount;
}

qint64 orderCallingCompleted(const OrderCallingLsResp& value) { return value.finishCount + value.sendingCount; }

// --- the query ------------------------------------------------------------------

OrderCallingReq::OrderCallingReq(ProviderScope& scope) : scope_(scope) {
    // query_ is the working value and published_ the copy for observers; at the start they are
    // equal, and later only publish() brings them together.
    query_ = build(callingToday(scope_));
    published_ = query_;
}

// The unfiltered, unpaged query for one whole day. It is static because today's count needs it
// too, without touching the filters set on the board.
OrderCallingLsReq OrderCallingReq::build(const QDate& today) {
    OrderCallingLsReq q;
    q.startTime = callingDay(today) + QStringLiteral(" 00:00:00");
    q.endTime = callingDay(today) + QStringLiteral(" 23:59:59");
    q.page = 0;
    q.pageSize = std::nullopt;
    q.status = -1;
    q.orderType = -1;
    q.orderChannel = 0;
    q.keywords = QString();
    return q;
}

// Drops all filters and takes the day anew, which matters on a board left running past midnight.
void OrderCallingReq::reset() {
    query_ = build(callingToday(scope_));
    publish();
}

void OrderCallingReq::publish() {
    // Observers get a value of their own, made the way records are copied.
    Result<OrderCallingLsReq> copy = json::copy(query_);
    // Should the copy fail, observers get the working value itself rather than an old one.
    published_ = copy ? *copy : query_;
    emit changed();
}

void OrderCallingReq::filterChange(const QString& key, const Json& value, const std::optional<QString>& keywords,
                                   std::optional<qint64> status) {
    // Both ends of the day are set again with each filter: a history load leaves the start empty,
    // and midnight may have passed since the last query.
    const QDate today = callingToday(scope_);
    query_.startTime = callingDay(today) + QStringLiteral(" 00:00:00");
    query_.endTime = callingDay(today) + QStringLiteral(" 23:59:59");
    auto optInt = [&value]() -> std::optional<qint64> {
        if (value.isNumber()) return value.toInt();
        return std::nullopt;
    };
    // A value of the wrong kind is treated differently by key: status keeps what it had, while
    // order type, channel and keywords are cleared.
    if (key == u"status") {
        if (value.isNumber()) query_.status = value.toInt();
    } else if (key == u"orderType") {
        query_.orderType = optInt();
    } else if (key == u"orderChannel") {
        query_.orderChannel = optInt();
    } else if (key == u"keywords") {
        query_.keywords = value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
    }
    // The extra arguments are applied last and so win over the key: key status with value 20 and a
    // status argument of 30 ends at 30. Empty keywords and a status of -1 mean leave as it is.
    if (keywords && !keywords->isEmpty()) query_.keywords = *keywords;
    if (status && *status != -1) query_.status = *status;
    publish();
    OrderCallingLsRepository* repo = scope_.read(orderCallingLsRepositoryProvider);
    if (!repo) return;
    // A filtered list is loaded whole. Left in paged mode, the fetch would ask for the next page
    // and append it to rows of the old filter.
    repo->pagedMode = false;
    repo->fetch();
}

// --- the list -------------------------------------------------------------------

OrderCallingLsRepository::OrderCallingLsRepository(ProviderScope& scope) : scope_(scope) {}

void OrderCallingLsRepository::toast(const QString& text) const { callingToast(text); }

// Sends the current query and resolves to true only when an answer with data was taken. One load
// runs at a time; a call that finds one under way, or finds all pages loaded, resolves to false at
// once without a request.
Future<bool> OrderCallingLsRepository::fetch(OrderCallingFetchOptions options) {
    // In paged mode each fetch asks for the next page, so a push would add rows instead of
    // refreshing the ones shown.
    if (options.isRefreshByMqtt && pagedMode) return Future<bool>::ready(false);
    if (loading) {
        // A push tells of a change the answer under way may predate (a scanned
        // ticket's step reaches the store after the board's reload was sent):
        // the list is loaded once more after it, or the board keeps the old status.
        if (options.isRefreshByMqtt) pushWhileLoading_ = true;
        return Future<bool>::ready(false);
    }
    OrderCallingReq* req = scope_.read(orderCallingReqProvider);
    if (!req) return Future<bool>::ready(false);
    // The reset has to come before the query is taken and dated below, or it would wipe the
    // history range again.
    if (options.isRefresh) req->reset();
    historyMode = options.history;

    // A reference, not a copy: the dates and the page set below stay in the shared query after
    // this call, without a changed() of its own.
    OrderCallingLsReq& query = req->current();
    QDate day = callingToday(scope_);
    if (options.history) {
        query.startTime = QString();
        // History ends yesterday at 23:59:59 and has an empty start; otherwise the end is today's.
        day = day.addDays(-1);
    }
    query.endTime = callingDay(day) + QStringLiteral(" 23:59:59");

    const bool paged = pagedMode;
    if (paged) {
        // Stops once the rows held reach the count. Page 0 is exempt, since after resetPage() the
        // rows may still be those of an earlier load and say nothing about this paging.
        if (pageNo > 0 && qint64(value_.list.size()) >= value_.count) return Future<bool>::ready(false);
        ++pageNo;
        hasMore = true;
        query.page = pageNo;
        query.pageSize = kOrderCallingPageSize;
    }

    // Set only after the early returns, since nothing but the answer clears it again.
    loading = true;
    emit changed();
    Promise<bool> done;
    const bool refresh = options.isRefresh;
    // A copy, because the shared query can change while the request is under way, and the answer
    // has to be measured by the page that was asked for.
    const OrderCallingLsReq sent = query;
    api.orderCallingLsGet(sent).then(this, [this, done, refresh, sent](const ApiOutcome<BaseApiModelEx<OrderCallingLsResp>>& outcome) {
        loading = false;
        if (const Unknown* u = outcome.unknown(); u && u->answerUnread) qCWarning(lcOrderCalling) << "calling list unreadable";
        const auto* r = outcome.taken();
        const bool ok = r && r->data;
        if (ok) {
            OrderCallingLsResp reply = *r->data;
            // The mode in force when the answer arrives decides how it is kept.
            if (pagedMode) {
                // From the second page on the new rows go behind the old ones; the first page
                // replaces whatever was there.
                if (pageNo > 1) {
                    QList<MealScreenOrderListItem> rows = value_.list;
                    rows.append(reply.list);
                    reply.list = std::move(rows);
                }
                value_ = std::move(reply);
                // With a page size of 20 and a count of 45, page 2 gives 40 < 45, so there is
                // more, and page 3 gives 60, so there is not. A request sent without paging counts
                // as 0 rows.
                hasMore = sent.page.value_or(0) * sent.pageSize.value_or(0) < value_.count;
            } else {
                value_ = std::move(reply);
            }
            // Rises only when the list was replaced, which is how the grid tells new rows from a
            // mere change of the loading state.
            ++listVersion_;
            if (refresh) toast(t().orderCalling.feedback.refreshSuccess);
        }
        // Also sent after a failure, so that the loading state ends on screen; the old rows stay.
        emit changed();
        done.resolve(ok);
        // Runs after loading was cleared, or the fetch would only set the flag again. The exchange
        // clears the flag first, so a push arriving during this second load is noted anew.
        if (std::exchange(pushWhileLoading_, false)) fetch({.isRefreshByMqtt = true});
    });
    return done.future();
}

// Only prepares paging: nothing is loaded until the next fetch(), which then asks for page 1. The
// old rows stay until its answer arrives.
void OrderCallingLsRepository::resetPage(bool isResetPaging) {
    hasMore = false;
    pageNo = 0;
    pagedMode = true;
    if (isResetPaging && scrollOwner_ && jumpToTop_) jumpToTop_();
}

// Back to whole-list mode, in which pushes reload the list again. It loads nothing itself.
void OrderCallingLsRepository::setDrawerFlag() { pagedMode = false; }

void OrderCallingLsRepository::setListScrollController(QObject* owner, std::function<void()> jumpToTop) {
    scrollOwner_ = owner;
    jumpToTop_ = std::move(jumpToTop);
}

// Finishes the given orders, or today's whole queue when no ids are given. The finishing flag is
// held from here until the answer, so a second call meanwhile resolves to false. Every way out
// must clear it, or no later call would get through.
Future<bool> OrderCallingLsRepository::finishAllInOnce(std::optional<QList<qint64>> orderIds, std::optional<bool> call,
                                                       std::optional<bool> history) {
    if (finishing) return Future<bool>::ready(false);
    finishing = true;
    Promise<bool> done;
    const bool withCall = call.value_or(false);
    const bool past = history.value_or(false);

    // Captures by value, because without given ids it runs after this function has returned, when
    // today's count has answered.
    auto send = [this, done, withCall, past](const QList<qint64>& ids) {
        // Also the way out when reading the count failed, as that yields an empty list.
        if (ids.isEmpty()) {
            finishing = false;
            done.resolve(false);
            return;
        }
        api.orderCallingFinish(ids, withCall).then(this, [this, done, past](const ApiOutcome<BaseApiModel>& r) {
            finishing = false;
            const bool ok = r.taken() != nullptr;
            // Lost on the way back, the orders may be finished: the list is
            // read again all the same, and the cashier told it is not known.
            if (ok || r.unknown()) {
                orderCallingLater(scope_, 1000, this, [this, past] {
                    // Sets page 1 before the fetch, so the rows are replaced and not appended. The
                    // refresh drops the filters as well and shows its own message when it
                    // succeeds.
                    resetPage(true);
                    fetch({.history = past, .isRefresh = true});
                });
                toast(ok ? t().orderCalling.feedback.operationSuccess : t().orderCalling.feedback.finishUnknown);
            }
            done.resolve(ok);
        });
    };

    if (orderIds) {
        send(*orderIds);
        return done.future();
    }
    // Judged by the counts of the last list answer, so an idle board is told so without a request.
    if (orderCallingUnfinished(value_) == 0) {
        toast(t().orderCalling.feedback.noUnfinishedOrders);
        finishing = false;
        return Future<bool>::ready(false);
    }
    TodayOrderCallingCount* count = scope_.read(todayOrderCallingCountProvider);
    if (!count) {
        finishing = false;
        return Future<bool>::ready(false);
    }
    // Passing false keeps this read from counting as a notice, so the inlet does not shake for it.
    count->fetch(false).then(this, [send](const QList<qint64>& ids) { send(ids); });
    return done.future();
}

// The status shown picks the request: 10 accepts, 20 finishes the making, 30 finishes the order.
// Status 30 with order type 1, like any other status, sends nothing and resolves to false.
Future<bool> OrderCallingLsRepository::callingOrderStatusChange(qint64 orderId, qint64 orderType, qint64 status,
                                                                OrderCallingStepOptions options) {
    const Json body = Json::object({{QStringLiteral("id"), Json(orderId)}});
    Future<ApiOutcome<BaseApiModel>> step;
    if (status == 10) step = orderApi.orderAccept(body);
    else if (status == 20) step = orderApi.orderFinishMake(body);
    else if (status == 30 && orderType != 1) step = orderApi.orderFinish(body);
    else return Future<bool>::ready(false);
    Promise<bool> done;
    step.then(this, [this, done, options](const ApiOutcome<BaseApiModel>& r) {
        const bool ok = r.taken() != nullptr;
        // Lost on the way back, the order may have moved on: the list is read
        // again, so the next tap acts on the status the store holds, never on
        // the one shown before.
        if (ok || r.unknown()) {
            toast(ok ? t().orderCalling.feedback.operationSuccess : t().orderCalling.feedback.stepUnknown);
            // notFetch is for callers that read the list themselves; isHistory keeps the reload in
            // the range of past days.
            if (!options.notFetch) fetch({.history = options.isHistory});
        }
        done.resolve(ok);
    });
    return done.future();
}

// Leaves the list as it is. A refused call shows no message here and only resolves to false.
Future<bool> OrderCallingLsRepository::noticeRepeat(qint64 orderId) {
    Promise<bool> done;
    api.orderCallingRepeat(orderId).then(this, [this, done](const ApiOutcome<BaseApiModel>& r) {
        const bool ok = r.taken() != nullptr;
        if (ok) toast(t().orderCalling.feedback.notifySentSuccess);
        else if (r.unknown()) toast(t().orderCalling.feedback.notifyUnknown);
        done.resolve(ok);
    });
    return done.future();
}

// --- today's count --------------------------------------------------------------

TodayOrderCallingCount::TodayOrderCallingCount(ProviderScope& scope) : scope_(scope) {}

// Counts the open orders and hands back the ids of all rows in the answer, which finishAllInOnce()
// uses as its list. After a failure the ids are empty and unfinishedCount keeps its last value,
// but changed() is sent all the same.
Future<QList<qint64>> TodayOrderCallingCount::fetch(bool notice) {
    // Today's whole queue, whatever the board's filters.
    const OrderCallingLsReq query = OrderCallingReq::build(callingToday(scope_));
    Promise<QList<qint64>> done;
    OrderCallingApi().orderCallingLsGet(query).then(this, [this, done, notice](const ApiOutcome<BaseApiModelEx<OrderCallingLsResp>>& outcome) {
        // The inlet shakes on every counted notice, also when the count failed.
        if (notice) ++counter_;
        QList<qint64> ids;
        if (const auto* r = outcome.taken(); r && r->data) {
            unfinishedCount = orderCallingUnfinished(*r->data);
            ids.reserve(r->data->list.size());
            for (const MealScreenOrderListItem& row : r->data->list) ids << row.id;
        }
        emit changed();
        done.resolve(ids);
    });
    return done.future();
}

// --- the detail -----------------------------------------------------------------

OrderCallingDetail::OrderCallingDetail(ProviderScope& scope) : scope_(scope) { value_.reply.code = -1; }

// Loads one order for the drawer. The reply of the order before stays in place while loading, so a
// view must look at the loading flag too. The result is true only for a taken answer; a refused
// one is kept in the reply but resolves to false.
Future<bool> OrderCallingDetail::fetch(qint64 orderId) {
    if (loading) return Future<bool>::ready(false);
    // Set before the answer arrives, and orderPrint() prints this id.
    currentOrderId = orderId;
    loading = true;
    value_.loading = true;
    value_.error.reset();
    emit changed();
    Promise<bool> done;
    orderApi.orderDetailGet(orderId, false).then(this, [this, done](const ApiOutcome<OrderDetailInterface>& outcome) {
        loading = false;
        value_.loading = false;
        const OrderDetailInterface* r = outcome.answer();
        // Three ends: an unreadable answer sets the error and leaves the old reply, no answer
        // gives an empty reply with code -1, and any answer, refused ones included, is stored as
        // it came.
        if (const Unknown* u = outcome.unknown(); u && u->answerUnread) {
            value_.error = Error::type(u->told);
        } else if (!r) {
            // No answer: shown as a failed reply, with what the client told.
            value_.reply = OrderDetailInterface{};
            value_.reply.code = -1;
            value_.reply.msg = outcome.unknown()->told;
        } else {
            value_.reply = *r;
            if (outcome.taken() && r->data) {
                qint64 n = 0;
                // Counts pieces, not lines: lines with totals of 2 and 3 give 5.
                for (const OrderDetailGoodsItem& line : r->data->goods) n += line.total;
                goodsCount = n;
            }
        }
        emit changed();
        done.resolve(outcome.taken() != nullptr);
    });
    return done.future();
}

// Prints the order last asked for through fetch(). Without a printer manager the equipment id is
// sent empty.
Future<bool> OrderCallingDetail::orderPrint(int printType) {
    const KeloPrinterManager* printer = scope_.read(keloPrinterManager);
    const Json body = Json::object({{QStringLiteral("printType"), Json(printType)},
                                    {QStringLiteral("id"), Json(currentOrderId)},
                                    {QStringLiteral("cashierEquipmentId"), Json(printer ? printer->cashierEquipmentId() : QString())}});
    Promise<bool> done;
    // The callback holds only the promise and not this object, which is why it uses the free toast
    // function.
    orderApi.orderPrint(body).then(this, [done](const ApiOutcome<BaseApiModel>& r) {
        const bool ok = r.taken() != nullptr;
        if (ok) callingToast(t().orderCalling.feedback.printSentSuccess);
        else if (r.unknown()) callingToast(t().order.operator_.printCommandUnknown);
        done.resolve(ok);
    });
    return done.future();
}

// --- providers ------------------------------------------------------------------

const Provider<OrderCallingReq> orderCallingReqProvider{
    "orderCallingReq", [](ProviderScope& s) { return std::make_shared<OrderCallingReq>(s); }};

const Provider<OrderCallingLsRepository> orderCallingLsRepositoryProvider{
    "orderCallingLsRepository",
    [](ProviderScope& s) {
        auto repo = std::make_shared<OrderCallingLsRepository>(s);
        // A push whose order was placed today reloads the list (not while the
        // notice drawer pages it).
        if (KeloMqttClient* push = s.read(keloMqttClient)) {
            // The router keeps this handler on its own, so it holds a guarded pointer and does
            // nothing once the repository is gone. Pushes reach the list only after this creator
            // has run.
            QPointer<OrderCallingLsRepository> self(repo.get());
            push->router()->targets().orderCallingList = [self] {
                if (self) self->fetch({.isRefreshByMqtt = true});
            };
        }
        return repo;
    },
    ProviderLife::process};

const Provider<TodayOrderCallingCount> todayOrderCallingCountProvider{
    "todayOrderCallingCount",
    [](ProviderScope& s) {
        auto count = std::make_shared<TodayOrderCallingCount>(s);
        if (KeloMqttClient* push = s.read(keloMqttClient)) {
            QPointer<TodayOrderCallingCount> self(count.get());
            // A target separate from the list's, so the count still follows pushes while the list
            // is paged and ignores them.
            push->router()->targets().orderCallingCount = [self] {
                if (self) self->fetch();
            };
        }
        return count;
    },
    ProviderLife::process};

const Provider<OrderCallingDetail> orderCallingDetailProvider{
    "orderCallingDetail", [](ProviderScope& s) { return std::make_shared<OrderCallingDetail>(s); },
    ProviderLife::process};

const Provider<OrderCallingDrawerKey> orderCallingDrawerKeyProvider{
    "orderCallingDrawerKey", [](ProviderScope&) { return std::make_shared<OrderCallingDrawerKey>(); },
    ProviderLife::process};

QString orderCallingScopeText(bool history) {
    return history ? t().orderCalling.scope.historyPickup : t().orderCalling.scope.todayPickup;
}

}  // namespace kelo

#include "moc_order_calling_state.cpp"
