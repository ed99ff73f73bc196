/*
 * Sends the requests for the custom pay methods: the two lists are plain GET calls, while the save
 * goes out as a described store change.
 */
#include "pages/settings/payment/api/payment_api.h"

#include "request/api_call.h"
#include "utils/json/model_def.h"

namespace kelo {

using namespace Qt::StringLiterals;

// Data without a list key reads as no methods.
KELO_JSON_DEFINE(CustomPaymentModel) { KELO_DEFAULTS(list); }

namespace {

// Resending does no harm because the body names the state wanted, not a flip: state 1 sent twice
// still leaves the method on.
const StoreChange kCustomPaymentSave{KeloHttpMethod::post, u"api/store/v1/assistant/payment/customPaymentSave"_s,
                                     Settle::safeToResend,
                                     u"sets the method's state for the store to the one it carries"_s};

}  // namespace

Future<ApiOutcome<CustomPaymentInterface>> PaymentApi::customPaymentGet() const {
    return apiCall<CustomPaymentInterface>(u"api/store/v1/assistant/payment/customPayment"_s, KeloHttpMethod::get);
}

Future<ApiOutcome<BaseApiModel>> PaymentApi::customPaymentSave(const Json& body) const {
    return apiChange<BaseApiModel>(kCustomPaymentSave, body);
}

Future<ApiOutcome<CustomPaymentInterface>> PaymentApi::storeCustomPaymentAvailableGet() const {
    return apiCall<CustomPaymentInterface>(u"api/store/v1/assistant/payment/storeCustomPaymentAvailable"_s,
                                           KeloHttpMethod::get);
}

}  // namespace kelo
