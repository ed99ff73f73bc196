/*
 * Turns a change of the report filter into two or three back-end calls, then publishes the
 * period's figures with their changes in percent. The request holder stores the new request and
 * calls fetch() on the reply holder, which asks for the day a week earlier (one-day periods only),
 * the period just before and the period itself, one after the other. Each chain ends in finish(),
 * which either starts again for a newer filter or stores the answer. The request holder must exist
 * first, since the reply holder attaches to it and fetches in its constructor.
 */
#include "pages/finance/overall_business/state/overall_business_state.h"

#include "pages/finance/overall_business/state/is_new_report_data_hide.h"
#include "pages/finance/widgets/finance_data_card.h"
#include "request/api_call.h"
#include "utils/clock.h"
#include "utils/decimal.h"
#include "utils/format/date_format.h"

#include <cmath>

namespace kelo {

using namespace Qt::StringLiterals;

Json OverallBusinessApi::body(const OverallBusinessReq& req) {
    Json body = req.toJson();
    Json::Array days;
    for (const QDateTime& d : req.time) days.push_back(Json(dayTimeGet(d)));
    body.toObject();
    // Replaced in place rather than removed and added, so "time" keeps its position among the
    // keys.
    for (auto& [key, value] : body.toObject())
        if (key == u"time") value = Json(std::move(days));
    return body;
}

Future<ApiOutcome<BaseApiModelEx<OverallBusinessResp>>> OverallBusinessApi::summaryGet(const OverallBusinessReq& req) const {
    return apiCall<BaseApiModelEx<OverallBusinessResp>>(kPath, KeloHttpMethod::post, body(req));
}

// A comparison that is 0 or not finite gives 0 instead of an infinite rate, so 5 against 0 reads
// as no change.
double overallBusinessRateOf(double current, double compared) {
    if (!std::isfinite(current) || !std::isfinite(compared) || compared == 0) return 0;
    const Result<double> diff = Decimal::getNum(DecimalMethod::subt, current, compared);
    if (!diff) return 0;
    // Four fraction digits in the ratio leave two in the percentage: 150 against 120 is 30 / 120 =
    // 0.25, so 25.
    const Result<double> ratio = Decimal::getNum(DecimalMethod::div, *diff, compared, 4);
    if (!ratio || !std::isfinite(*ratio)) return 0;
    return *ratio * 100;
}

QString overallBusinessRateText(double rate) { return QString::number(std::isfinite(rate) ? rate : 0.0, 'f', 2); }

OverallBusinessReq overallBusinessDefaultReq() {
    const QDateTime now = Clock::now();
    OverallBusinessReq req;
    req.time = {now, now};
    return req;
}

// Both ends of the result are the same day, seven days before the first: 2026-03-18 gives
// 2026-03-11 twice.
std::optional<QList<QDateTime>> overallBusinessWeekPeriod(const QList<QDateTime>& time) {
    if (time.size() < 2 || compareIsOneDay(time) == CompareOneDayType::multiDay) return std::nullopt;
    const QDateTime d = dateTimeFromNowGet(7, time[0]);
    return QList<QDateTime>{d, d};
}

// For 10 to 16 March n is 6, so the result is 9 March (one day back) and 3 March (seven days
// back), as many days as the period itself. A list with fewer than two entries comes back
// unchanged.
QList<QDateTime> overallBusinessPreviousPeriod(const QList<QDateTime>& time) {
    if (time.size() < 2) return time;
    const qint64 n = dayBetweenTwoDate(time[0], time[1]);
    const QDateTime s = dateTimeFromNowGet(1, time[0]);
    const QDateTime e = n == 0 ? s : dateTimeFromNowGet(int(n + 1), time[0]);
    return {s, e};
}

// ---- request

OverallBusinessReqRp::OverallBusinessReqRp(QObject* parent) : StateNotifier(overallBusinessDefaultReq(), parent) {
    setParent(parent);
    showNewReport_ = !isNewReportDataHide(state().time.value(0), u"report");
}

bool OverallBusinessReqRp::isSetting() const { return resp_ && resp_->isFetching(); }

// The state is set before the fetch because fetch() reads the request back from this holder. Until
// a reply holder is attached, or once it is gone, the request is stored without a call.
void OverallBusinessReqRp::publish(OverallBusinessReq req) {
    // A fresh copy through the request's JSON form.
    Result<OverallBusinessReq> copy = json::copy(req);
    setState(copy ? std::move(*copy) : std::move(req));
    if (resp_) resp_->fetch();
}

// A "time" without exactly two entries is dropped with no publish. A key not named here changes
// nothing in the request but still publishes it, and so fetches.
void OverallBusinessReqRp::set(const QString& key, const QVariant& value) {
    OverallBusinessReq req = state();
    if (key == u"time") {
        const QList<QDateTime> time = value.value<QList<QDateTime>>();
        if (time.size() != 2) return;
        req.time = time;
        // Worked out from the first day alone and before publish(), so the flag already fits the
        // new period when the state changes.
        showNewReport_ = !isNewReportDataHide(time[0], u"report");
    } else if (key == u"orderChannel") {
        req.orderChannel = value.toLongLong();
    } else if (key == u"orderType") {
        req.orderType = value.toLongLong();
    }
    publish(std::move(req));
}

void OverallBusinessReqRp::reset() {
    OverallBusinessReq req = overallBusinessDefaultReq();
    showNewReport_ = !isNewReportDataHide(req.time[0], u"report");
    publish(std::move(req));
}

// ---- reply

namespace {

using OverallReply = ApiOutcome<BaseApiModelEx<OverallBusinessResp>>;

// Empty for a failed call and for an answer without data; finish() turns an empty comparison into
// rates of 0.
std::optional<OverallBusinessListItem> overallTotalOf(const OverallReply& r) {
    if (const auto* a = r.taken(); a && a->data) return a->data->total;
    return std::nullopt;
}

// The outcome of a fetch a newer filter replaced: nothing read.
OverallReply overallReplaced() { return OverallReply::unknown({.told = QString()}); }

}  // namespace

OverallBusinessRespRp::OverallBusinessRespRp(OverallBusinessReqRp* req, QObject* parent)
    : StateNotifier(OverallBusinessResp{}, parent), req_(req) {
    setParent(parent);
    // Attached before the first fetch, so that later changes of the request reach this holder.
    if (req) req->attach(this);
    fetch();
}

void OverallBusinessRespRp::fetch() {
    if (!req_) return;
    // One copy serves the whole chain, so a filter edited between two calls can't mix periods or
    // channels in one answer.
    const OverallBusinessReq req = req_->state();
    if (!latest_.begin(req.toJson())) return;
    emit busyChanged(true);
    // The comparison rows one after the other, then the period itself; a
    // newer filter ends this one where it stands.
    const auto period = [this, req](std::optional<OverallBusinessListItem> week) {
        // Even an abandoned chain goes through finish(), because end() is called there and the
        // waiting filter is started from there.
        if (latest_.superseded()) return finish(req, overallReplaced(), {}, {});
        OverallBusinessReq copy = req;
        copy.time = overallBusinessPreviousPeriod(req.time);
        api_.summaryGet(copy).then(this, [this, req, week](const OverallReply& r) {
            const std::optional<OverallBusinessListItem> prev = overallTotalOf(r);
            if (latest_.superseded()) return finish(req, overallReplaced(), {}, {});
            api_.summaryGet(req).then(this, [this, req, week, prev](const OverallReply& reply) {
                finish(req, reply, week, prev);
            });
        });
    };
    if (const auto weekTime = overallBusinessWeekPeriod(req.time)) {
        OverallBusinessReq copy = req;
        copy.time = *weekTime;
        // The lambda is captured by value, as the local one is gone once fetch() returns. A failed
        // week call still lets the chain go on.
        api_.summaryGet(copy).then(this, [period](const OverallReply& r) { period(overallTotalOf(r)); });
    } else {
        period(std::nullopt);
    }
}

// Built from the range of the answer on show, not from the filter, which may already have moved
// on. Empty until a first answer arrives.
QString OverallBusinessRespRp::periodCompareLabel() const {
    return comparedRange_ ? compareLabelCalc(*comparedRange_).value(0) : QString();
}

QString OverallBusinessRespRp::weekCompareLabel() const {
    return comparedRange_ ? compareLabelCalc(*comparedRange_).value(1) : QString();
}

void OverallBusinessRespRp::finish(const OverallBusinessReq& req, const OverallReply& reply,
                                   const std::optional<OverallBusinessListItem>& week,
                                   const std::optional<OverallBusinessListItem>& period) {
    if (!latest_.end()) {
        // A newer filter waited: it runs now, still busy.
        fetch();
        return;
    }
    // Without data the old figures, rates, labels and refresh time all stay together; just the
    // busy state ends.
    if (const auto* answer = reply.taken(); answer && answer->data) {
        refreshTime_ = dayTimeGet(Clock::now(), {.h = true, .m = true, .s = true});
        comparedRange_ = req.time;
        const OverallBusinessListItem& t = answer->data->total;
        // Against this request's comparisons only; one that failed gives 0.
        const auto rates = [&t](const std::optional<OverallBusinessListItem>& c, double OverallBusinessRate::*income,
                                double OverallBusinessRate::*turnover, double OverallBusinessRate::*discount,
                                double OverallBusinessRate::*orders, double OverallBusinessRate::*dining,
                                OverallBusinessRate& into) {
            into.*income = c ? overallBusinessRateOf(t.income, c->income) : 0;
            into.*turnover = c ? overallBusinessRateOf(t.turnover, c->turnover) : 0;
            into.*discount = c ? overallBusinessRateOf(t.discount, c->discount) : 0;
            into.*orders = c ? overallBusinessRateOf(double(t.validOrderCount), double(c->validOrderCount)) : 0;
            into.*dining = c ? overallBusinessRateOf(double(t.diningNum), double(c->diningNum)) : 0;
        };
        rates(week, &OverallBusinessRate::incomeWeekRate, &OverallBusinessRate::turnoverWeekRate,
              &OverallBusinessRate::discountWeekRate, &OverallBusinessRate::validOrderWeekRate,
              &OverallBusinessRate::diningNumWeekRate, rate_);
        rates(period, &OverallBusinessRate::incomePeriodRate, &OverallBusinessRate::turnoverPeriodRate,
              &OverallBusinessRate::discountPeriodRate, &OverallBusinessRate::validOrderPeriodRate,
              &OverallBusinessRate::diningNumPeriodRate, rate_);
        // Set last, so whoever reacts to the new state finds the rates, range and refresh time
        // that belong to it.
        setState(answer->data.value());
    }
    emit busyChanged(false);
}

}  // namespace kelo

#include "moc_overall_business_state.cpp"
