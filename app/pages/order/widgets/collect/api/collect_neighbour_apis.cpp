/*
 * Sends two GET requests for the collect dialog: one fills a notifier's state with the store's
 * custom pay methods, the other returns the on-account persons to its caller and keeps nothing.
 */
#include "pages/order/widgets/collect/api/collect_neighbour_apis.h"

#include "request/api_call.h"
#include "utils/json/model_def.h"

namespace kelo {

using namespace Qt::StringLiterals;

KELO_JSON_FIELDS(OnAccountPersonLsReq, keywords, page, pageSize)
KELO_JSON_DEFINE(OnAccountPersonLsResp) { KELO_DEFAULTS(count, list, personOnAccount); }

namespace {
const QString kPersonLs = u"api/store/v1/onAccount/person-list"_s;
}  // namespace

Future<bool> PaymentCustomRp::fetch() {
    Promise<bool> out;
    PaymentApi().storeCustomPaymentAvailableGet().then(this, [this, out](const Result<CustomPaymentInterface>& r) {
        if (!r || r->code != 0) return out.resolve(false);
        // Set before out resolves, so a caller's then() already reads the new list. A failed
        // answer has returned above and leaves the old one.
        setState(r->data ? r->data->list : QList<CustomPayment>{});
        out.resolve(true);
    });
    return out.future();
}

Future<Result<BaseApiModelEx<OnAccountPersonLsResp>>> OnAccountApi::onAccountPersonLsGet(
    const OnAccountPersonLsReq& req) const {
    Json::Object query{{u"keywords"_s, Json(req.keywords)}, {u"page"_s, Json(req.page)}, {u"pageSize"_s, Json(req.pageSize)}};
    return apiCall<BaseApiModelEx<OnAccountPersonLsResp>>(kPersonLs, KeloHttpMethod::get, {}, query);
}

}  // namespace kelo
