#pragma once
// The store's custom pay methods (PaymentCustomRp) and the on-account person
// list (OnAccountApi) as the collect dialog uses them. The checkout and the
// on-account screens will own them; until they do, they live here with the
// same names and calls.
//
//   auto* methods = scope->read(paymentCustomRpProvider);
//   methods->fetch().then(this, [](bool ok) { ... });
//   OnAccountApi().onAccountPersonLsGet({.keywords = "", .page = 1, .pageSize = 10});
#include "pages/settings/payment/api/payment_api.h"
#include "pages/settlement/apis/custom_payment.h"
#include "pages/settlement/apis/side_service_models.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/model.h"
#include "utils/result.h"
#include "utils/seam.h"

#include <QList>

namespace kelo {

// The store's enabled custom pay methods, empty at start.
class PaymentCustomRp : public StateNotifier<QList<CustomPayment>> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
    // GET payment/storeCustomPaymentAvailable: on code 0 the list (empty when
    // the answer has none); any other answer keeps the list. True on code 0.
    Future<bool> fetch();
};

inline const seam::StandIn paymentCustomRpStandIn{"paymentCustomRpProvider", "pages/order",
                                                  "checkout (custom pay methods)"};

inline const Provider<PaymentCustomRp> paymentCustomRpProvider{
    "paymentCustomRpProvider", [](ProviderScope&) { return std::make_shared<PaymentCustomRp>(); }};

struct OnAccountPersonLsReq {
    QString keywords;
    qint64 page = 1;
    qint64 pageSize = 10;
    KELO_JSON_MODEL(OnAccountPersonLsReq)
};

struct OnAccountPersonLsResp {
    qint64 count = 0;
    QList<AssistantOnAccountPersonListItem> list;
    qint64 personOnAccount = 0;  // 1: the store has persons to charge
    KELO_JSON_MODEL(OnAccountPersonLsResp)
};

inline const seam::StandIn onAccountApiStandIn{"OnAccountApi", "pages/order", "on-account"};

class OnAccountApi {
public:
    // GET onAccount/person-list with keywords, page and pageSize.
    Future<Result<BaseApiModelEx<OnAccountPersonLsResp>>> onAccountPersonLsGet(const OnAccountPersonLsReq& req) const;
};

}  // namespace kelo
