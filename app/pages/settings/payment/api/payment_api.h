#pragma once
// The store's custom pay methods as its payment settings keep them. No state:
// make one wherever it is needed. A non-zero code is toasted by the HTTP
// client and comes back as the envelope's code.
//
//   PaymentApi().storeCustomPaymentAvailableGet().then(this, [](const auto& r) { ... });
#include "pages/settlement/apis/custom_payment.h"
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
    // The methods the store has switched on (GET, no query).
    Future<Result<CustomPaymentInterface>> storeCustomPaymentAvailableGet() const;
};

}  // namespace kelo
