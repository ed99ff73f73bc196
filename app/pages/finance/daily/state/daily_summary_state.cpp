/*
 * Fetches the daily close report and keeps it in step with the request shown. Each fetch goes
 * through fetchInto, which lets one call per reply holder run, drops a reply whose request has
 * changed since, and then fetches again with the current one. A change of day or channel publishes
 * the request first and then refreshes, summary before open tab, with busy_ set until both have
 * ended. Printing stands apart: it has no such limit, and a counter tracks the requests not yet
 * answered.
 */
#include "pages/finance/daily/state/daily_summary_state.h"

#include "i18n/translations.h"
#include "request/api_call.h"
#include "router/navigator.h"
#include "utils/clock.h"
#include "utils/format/date_format.h"

namespace kelo {

using namespace Qt::StringLiterals;

namespace {
// The path spells out the same text as DailySummaryApi::kPrintPath, so the two have to change
// together.
const StoreChange kDailySummaryPrint{KeloHttpMethod::post, u"api/store/v1/assistant/data/dailySettlementPrint"_s,
                                     Settle::safeToResend, u"prints the day's summary once more"_s};
}  // namespace

Json DailySummaryApi::body(const DailySummaryReq& req) {
    // An empty date list sends an empty string rather than reading past the list. With
    // {2026-02-28, 2026-03-02} the body is {"date":"2026-02-28","orderChannel":-1}.
    return Json::object({{"date", req.date.isEmpty() ? QString() : dayTimeGet(req.date[0])},
                         {"orderChannel", req.orderChannel}});
}

Json DailySummaryApi::goodsBody(const DailySummaryReq& req, const AssistantDailySettlementDataGoodsReq& sort) {
    // The sorts are appended to the plain body, so the keys come out as date, orderChannel, rank,
    // only-refund, refund-return; the tests compare the bytes in that order.
    Json b = body(req);
    b.set(u"goodsRankSortType"_s, Json(sort.goodsRankSortType));
    b.set(u"goodsOnlyRefundSortType"_s, Json(sort.goodsOnlyRefundSortType));
    b.set(u"goodsRefundReturnSortType"_s, Json(sort.goodsRefundReturnSortType));
    return b;
}

Future<ApiOutcome<BaseApiModelEx<AssistantDailySettlementDataSummaryResp>>> DailySummaryApi::summary(
    const DailySummaryReq& req) const {
    return apiCall<BaseApiModelEx<AssistantDailySettlementDataSummaryResp>>(kSummaryPath, KeloHttpMethod::post, body(req));
}

Future<ApiOutcome<BaseApiModelEx<AssistantDailySettlementDataTurnoverResp>>> DailySummaryApi::turnover(
    const DailySummaryReq& req) const {
    return apiCall<BaseApiModelEx<AssistantDailySettlementDataTurnoverResp>>(kTurnoverPath, KeloHttpMethod::post,
                                                                             body(req));
}

Future<ApiOutcome<BaseApiModelEx<AssistantDailySettlementDataCollectionResp>>> DailySummaryApi::collection(
    const DailySummaryReq& req) const {
    return apiCall<BaseApiModelEx<AssistantDailySettlementDataCollectionResp>>(kCollectionPath, KeloHttpMethod::post,
                                                                               body(req));
}

Future<ApiOutcome<BaseApiModelEx<AssistantDailySettlementDataGoodsResp>>> DailySummaryApi::goods(
    const DailySummaryReq& req, const AssistantDailySettlementDataGoodsReq& sort) const {
    return apiCall<BaseApiModelEx<AssistantDailySettlementDataGoodsResp>>(kGoodsPath, KeloHttpMethod::post,
                                                                          goodsBody(req, sort));
}

Future<ApiOutcome<BaseApiModel>> DailySummaryApi::print(const DailySummaryReq& req,
                                                    const AssistantDailySettlementDataGoodsReq& sort) const {
    // Goes through apiChange with the change described above, not apiCall, and its answer is a
    // bare envelope whose code is all that is read.
    return apiChange<BaseApiModel>(kDailySummaryPrint, goodsBody(req, sort));
}

DailySummaryReq dailySummaryDefaultReq() {
    // The day comes from Clock, so a test that pins the clock pins the default day too. One
    // reading serves both entries, which keeps them equal even around midnight.
    const QDateTime now = Clock::now();
    return {.date = {now, now}, .orderChannel = -1};
}

// Building the report fetches nothing; the holders stay at their empty replies until a fetch, a
// change or a tab asks for data.
DailySummaryReport::DailySummaryReport(QObject* parent)
    : QObject(parent), req_(dailySummaryDefaultReq(), this), type_(u"turnover"_s, this), goodsSort_({}, this),
      summary_(this), turnover_(this), collection_(this), goods_(this) {}

bool DailySummaryReport::loading() const {
    return summary_.loading() || turnover_.loading() || collection_.loading() || goods_.loading();
}

// Runs one fetch for a holder. body identifies the request for the holder's latest-fetch rule,
// call sends it, again is the public fetch to repeat when the request has moved on, and summary
// marks the one reply that sets the update time.
template <typename T, typename F>
Future<bool> DailySummaryReport::fetchInto(DailyReplyRp<T>& rp, const Json& body, F call,
                                           Future<bool> (DailySummaryReport::*again)(), bool summary) {
    // A fetch already running for this holder ends this one at once with false; the body handed to
    // begin is what lets end tell later that another request was asked for meanwhile.
    if (!rp.latest().begin(body)) return Future<bool>::ready(false);
    // Emitted after begin, so a listener that reads loading() already gets true.
    emit loadingChanged();
    Promise<bool> done;
    // rp is a member of this report, so the reference holds as long as the report that the
    // callback is bound to.
    call().then(this, [this, &rp, again, summary, done](const ApiOutcome<BaseApiModelEx<T>>& outcome) {
        const auto* r = outcome.taken();
        // Only the reply of the request shown counts; an unreadable one keeps the figures.
        if (!rp.latest().end()) {
            (this->*again)().then(this, [done](bool ok) { done.resolve(ok); });
            // The first caller's future follows the repeated fetch. Example: channel -1 is loading
            // when 3 is chosen; the reply for -1 is dropped, a fetch for 3 starts, and the future
            // ends with that one's result.
            return;
        }
        const bool ok = r && r->code == 0;
        // A reply with code 0 but no data still counts as ok, yet leaves the figures and the
        // update time alone.
        if (ok && r->data) {
            // Set before the state, so whoever is told of the new summary can read the matching
            // time.
            if (summary) updateTime_ = dayTimeGet(Clock::now(), {.h = true, .m = true, .s = true});
            rp.setState(*r->data);
        }
        // Comes after the new state is stored and also on a failed reply, since the loading mark
        // has to go either way.
        emit loadingChanged();
        done.resolve(ok);
    });
    return done.future();
}

Future<bool> DailySummaryReport::fetchSummary() {
    return fetchInto(summary_, req_.state().toJson(), [this] { return api_.summary(req_.state()); },
                     &DailySummaryReport::fetchSummary, true);
}
Future<bool> DailySummaryReport::fetchTurnover() {
    return fetchInto(turnover_, req_.state().toJson(), [this] { return api_.turnover(req_.state()); },
                     &DailySummaryReport::fetchTurnover, false);
}
Future<bool> DailySummaryReport::fetchCollection() {
    return fetchInto(collection_, req_.state().toJson(), [this] { return api_.collection(req_.state()); },
                     &DailySummaryReport::fetchCollection, false);
}
Future<bool> DailySummaryReport::fetchGoods() {
    // The sorts are part of the key. With the request alone, a sort tapped during a goods fetch
    // would look like the same request and the old order would stay.
    return fetchInto(goods_, Json::array({req_.state().toJson(), goodsSort_.state().toJson()}),
                     [this] { return api_.goods(req_.state(), goodsSort_.state()); }, &DailySummaryReport::fetchGoods,
                     false);
}

Future<bool> DailySummaryReport::fetchOpenTab() {
    const QString& open = type_.state();
    if (open == u"turnover") return fetchTurnover();
    if (open == u"collection") return fetchCollection();
    if (open == u"goods") return fetchGoods();
    // An unknown tab name ends with false and sends nothing, so a refresh waiting on it still
    // finishes.
    return Future<bool>::ready(false);
}

// The summary first, then the open tab (the one open when the summary has
// answered); the mark holds off other changes until both are in.
void DailySummaryReport::refresh() {
    // Set before the first fetch goes out, so a change made from a listener of loadingChanged is
    // already refused.
    busy_ = true;
    // Both results are ignored on purpose of the flow: a failed summary still leads to the tab's
    // fetch, and busy_ is cleared however that ends. Stopping at a false would leave set refusing
    // from then on.
    fetchSummary().then(this, [this](bool) {
        fetchOpenTab().then(this, [this](bool) { busy_ = false; });
    });
}

bool DailySummaryReport::set(const QString& key, const QVariant& value) {
    if (busy_) return false;
    DailySummaryReq req = req_.state();
    if (key == u"date") {
        // A QVariant holding another type gives an empty list here, which is refused like no day
        // at all.
        const QList<QDateTime> date = value.value<QList<QDateTime>>();
        // A day is always chosen: the bodies send the first date.
        if (date.isEmpty()) return false;
        req.date = date;
    } else if (key == u"orderChannel") {
        req.orderChannel = value.toLongLong();
    }
    Result<DailySummaryReq> copy = json::copy(req);
    // If the copy fails, the request as built is published instead. This has to precede refresh,
    // because the fetches read req_ when they run.
    req_.setState(copy ? std::move(*copy) : std::move(req));
    refresh();
    return true;
}

void DailySummaryReport::reset() {
    req_.setState(dailySummaryDefaultReq());
    refresh();
}

void DailySummaryReport::showTab(const QString& key) {
    // Stored first, since fetchOpenTab picks its fetch from type_.
    type_.setState(key);
    // A tab's data start afresh; the goods sorts at 1, 1, 1.
    if (key == u"turnover") turnover_.reset();
    else if (key == u"collection") collection_.reset();
    else if (key == u"goods") {
        goods_.reset();
        // Back to 1, 1, 1 before the fetch, so the new body carries the default sorts.
        goodsSort_.setState({});
    }
    fetchOpenTab();
}

void DailySummaryReport::setGoodsSort(const QString& key, qint64 value) {
    AssistantDailySettlementDataGoodsReq sort = goodsSort_.state();
    if (key == u"goodsRankSortType") sort.goodsRankSortType = value;
    else if (key == u"goodsOnlyRefundSortType") sort.goodsOnlyRefundSortType = value;
    else if (key == u"goodsRefundReturnSortType") sort.goodsRefundReturnSortType = value;
    // Published at once, before any reply. If goods are loading, the fetch below returns false,
    // and the running one repeats with these sorts when it answers.
    goodsSort_.setState(sort);
    fetchGoods();
}

void DailySummaryReport::dailySummaryPrint() {
    // Each Confirm asks for a receipt of its own.
    ++printsOut_;
    // From another tab than goods the sorts are the defaults.
    const AssistantDailySettlementDataGoodsReq sort =
        type_.state() == u"goods" ? goodsSort_.state() : AssistantDailySettlementDataGoodsReq{};
    // The navigator may be null, in which case the print is still sent, without an overlay.
    if (Navigator* nav = Global::navigator()) nav->showLoading(t().common.pleaseWait);
    api_.print(req_.state(), sort).then(this, [this](const ApiOutcome<BaseApiModel>& outcome) {
        const auto* r = outcome.taken();
        // However the answer reads, the overlay goes.
        --printsOut_;
        // Looked up again rather than captured, as the navigator may have changed while the
        // request was out.
        Navigator* nav = Global::navigator();
        if (nav) nav->hideLoading();
        const bool ok = r && r->code == 0;
        if (ok && nav) nav->showToast(t().finance.daily.printSentToPrinter);
        // Its answer lost, the summary may be printing: not told as failed.
        if (outcome.unknown() && nav) nav->showToast(t().finance.daily.printUnknown);
        // Emitted after the counter has gone down, so a listener that asks printing() no longer
        // finds this request counted.
        emit printFinished(ok);
    });
}

}  // namespace kelo

#include "moc_daily_summary_state.cpp"
