#pragma once
// The store's custom pay methods as its payment settings keep them. No state:
// make one wherever it is needed. A refusal is toasted by the HTTP client;
// an outcome left unknown by a lost answer is the caller's to tell.
//
//   PaymentApi().storeCustomPaymentAvailableGet().then(this, [](const auto& r) { ... });
//   PaymentApi().customPaymentSave(Json::object({{"id", 3}, {"payType", 101}, {"state", 1}}));
#include "pages/settlement/apis/custom_payment.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/model.h"
#include "utils/result.h"

#include <QList>

namespace kelo {

struct CustomPaymentModel {
    QList<CustomPayment> list;  // default empty
    KELO_JSON_MODEL(CustomPaymentModel)
};

using CustomPaymentInterface = BaseApiModelEx<CustomPaymentModel>;

class PaymentApi {
public:
    // The brand's custom methods (GET, no query).
    Future<ApiOutcome<CustomPaymentInterface>> customPaymentGet() const;
    // The methods the store has switched on (GET, no query).
    Future<ApiOutcome<CustomPaymentInterface>> storeCustomPaymentAvailableGet() const;
    // Switches one method for the store: the body {"id", "payType", "state"}.
    Future<ApiOutcome<BaseApiModel>> customPaymentSave(const Json& body) const;
};

}  // namespace kelo
