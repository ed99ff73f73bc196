#include "pages/settings/payment/api/payment_api.h"

#include "request/api_call.h"
#include "utils/json/model_def.h"

namespace kelo {

using namespace Qt::StringLiterals;

KELO_JSON_DEFINE(CustomPaymentModel) { KELO_DEFAULTS(list); }

Future<Result<CustomPaymentInterface>> PaymentApi::customPaymentGet() const {
    return legacyApiCall<CustomPaymentInterface>(u"api/store/v1/assistant/payment/customPayment"_s, KeloHttpMethod::get);
}

Future<Result<BaseApiModel>> PaymentApi::customPaymentSave(const Json& body) const {
    return legacyApiCall<BaseApiModel>(u"api/store/v1/assistant/payment/customPaymentSave"_s, KeloHttpMethod::post, body);
}

Future<Result<CustomPaymentInterface>> PaymentApi::storeCustomPaymentAvailableGet() const {
    return legacyApiCall<CustomPaymentInterface>(u"api/store/v1/assistant/payment/storeCustomPaymentAvailable"_s,
                                           KeloHttpMethod::get);
}

}  // namespace kelo
