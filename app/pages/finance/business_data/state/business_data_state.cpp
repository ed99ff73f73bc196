/*
 * Keeps the report's request and reply and fetches the reply over the network. A change of the
 * request is stored first and then fetched, and the reply holder reads the request through a
 * callback, so a repeated fetch sees its current state. A reply that a newer request has overtaken
 * is dropped and the fetch runs again. An accepted reply updates the time and the comparison
 * labels before the state that announces them.
 */
#include "pages/finance/business_data/state/business_data_state.h"

#include "i18n/translations.h"
#include "pages/finance/widgets/finance_data_card.h"
#include "request/api_call.h"
#include "router/navigator.h"
#include "utils/clock.h"
#include "utils/format/date_format.h"
#include "utils/json/date_time_codec.h"
#include "utils/json/model_def.h"

namespace kelo {

using namespace Qt::StringLiterals;

KELO_JSON_FIELDS(BusinessDataReq, date, orderChannel, orderType)
KELO_JSON_FIELDS(AssistantTurnoverCompare, weekRate, yesterdayRate)
KELO_JSON_FIELDS(AssistantTurnoverData, deliveryPrice, deliveryPriceRate, discountAfterUnit, discountBeforeUnit,
                 discountPrice, discountPriceCompare, eatinPrice, eatinRate, thirdTakeoutPrice, thirdTakeoutRate,
                 thirdSelffetchPrice, thirdSelffetchRate, goodsPrice, goodsPriceRate, orderDiscountPrice,
                 orderDiscountRate, packPrice, packPriceRate, payCount, payCountCompare, payPrice, refundCount,
                 refundOrderCount, refundOrderCountCompare, refundPrice, refundPriceCount, selffetchPrice,
                 selffetchRate, sellPrice, servePrice, servePriceRate, takeoutPrice, takeoutRate, turnover,
                 turnoverCompare, turnoverPrice, turnoverReceipts, turnoverReceiptsCompare, validOrderCount,
                 validOrderCountCompare)
KELO_JSON_FIELDS(AssistantTurnoverPayList, name, payCount, payPrice, refundCount, refundPrice, turnover, turnoverRate)
KELO_JSON_FIELDS(BusinessDataResp, payTurnover, payTurnoverTotal, turnover)

Json BusinessDataApi::body(const BusinessDataReq& req) {
    Json::Array days;
    for (const QDateTime& d : req.date) days.push_back(Json(dayTimeGet(d)));
    return Json::object({{"date", Json(std::move(days))}, {"orderChannel", req.orderChannel}, {"orderType", req.orderType}});
}

Future<ApiOutcome<BaseApiModelEx<BusinessDataResp>>> BusinessDataApi::businessDataGet(const BusinessDataReq& req) const {
    return apiCall<BaseApiModelEx<BusinessDataResp>>(kPath, KeloHttpMethod::post, body(req));
}

bool businessDataRangeTooLong(const QList<QDateTime>& date) {
    // A gap of 365 passes and 366 is refused. A list with fewer than two dates has no gap to
    // measure and passes.
    return date.size() > 1 && dayBetweenTwoDate(date[0], date[1]) > 365;
}

namespace {
BusinessDataReq businessDataToday() {
    // The clock is read once so that both ends are the same moment. Channel and order type keep
    // their default of -1.
    const QDateTime now = Clock::now();
    return {.date = {now, now}};
}
}  // namespace

BusinessDataRespRp::BusinessDataRespRp(QObject* parent) : StateNotifier<BusinessDataResp>({}, parent) {}

void BusinessDataRespRp::fetch(std::function<BusinessDataReq()> read) {
    // The request is read now and kept for this round, since the filter may change before the
    // answer comes.
    const BusinessDataReq req = read();
    if (!latest_.begin(req.toJson())) return;
    emit loadingChanged();
    api_.businessDataGet(req).then(this, [this, read, req](const ApiOutcome<BaseApiModelEx<BusinessDataResp>>& outcome) {
        const auto* r = outcome.taken();
        // If the filter moves from A to B while A is on its way, A's answer ends here, and read()
        // then yields B.
        if (!latest_.end()) {
            fetch(read);  // the newer filter's turn
            return;
        }
        // A failed call, a non-zero code or a reply without data leaves the earlier figures,
        // labels and time in place.
        if (r && r->code == 0 && r->data) {
            updateTime_ = dayTimeGet(Clock::now(), {.h = true, .m = true, .s = true});
            // The labels are worked out from the dates this reply was asked for. They and the time
            // are set before setState(), because its listeners read them at once.
            const QList<QString> labels = compareLabelCalc(req.date);
            yesterdayLabel_ = labels.value(0);
            weekLabel_ = labels.value(1);
            setState(*r->data);
        }
        emit loadingChanged();
    });
}

BusinessDataReqRp::BusinessDataReqRp(BusinessDataRespRp* resp, QObject* parent)
    : StateNotifier<BusinessDataReq>(businessDataToday(), parent), resp_(resp) {}

bool BusinessDataReqRp::set(const QString& key, const QVariant& value) {
    BusinessDataReq req = state();
    if (key == u"date") {
        const QList<QDateTime> date = value.value<QList<QDateTime>>();
        // An empty date list is refused without a toast, unlike a range that is too long.
        if (date.isEmpty()) return false;
        if (businessDataRangeTooLong(date)) {
            if (Navigator* nav = Global::navigator()) nav->showToast(t().finance.businessData.dateRangeLimit);
            return false;
        }
        req.date = date;
    } else if (key == u"orderChannel") {
        req.orderChannel = value.toLongLong();
    } else if (key == u"orderType") {
        req.orderType = value.toLongLong();
    }
    // If the copy fails, the edited request itself is stored, so the change is kept either way.
    Result<BusinessDataReq> copy = json::copy(req);
    setState(copy ? std::move(*copy) : std::move(req));
    // Must follow setState(), since the fetch reads the request back from the state.
    fetch();
    return true;
}

void BusinessDataReqRp::reset() {
    // The day is taken from the clock again, so a reset after midnight moves to the new day.
    setState(businessDataToday());
    fetch();
}

void BusinessDataReqRp::fetch() {
    if (!resp_) return;
    // The reply holder may call the reader later, for a repeated fetch, when this object is
    // already gone. The guarded pointer then yields a default request instead of a read through a
    // dangling pointer.
    QPointer<BusinessDataReqRp> self(this);
    resp_->fetch([self] { return self ? self->state() : BusinessDataReq{}; });
}

// The request holder is given the address of resp_, so resp_ has to be declared before req_. The
// first fetch comes last, when both holders exist and loadingChanged is passed on.
BusinessDataReport::BusinessDataReport(QObject* parent) : QObject(parent), resp_(this), req_(&resp_, this) {
    connect(&resp_, &BusinessDataRespRp::loadingChanged, this, &BusinessDataReport::loadingChanged);
    fetch();
}

}  // namespace kelo

#include "moc_business_data_state.cpp"
