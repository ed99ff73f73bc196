#pragma once
// The ways a member sale (and a table deposit) may be paid: the online
// payments the back-end allows (SupportPaymentRp) and the store's custom pay
// methods (CustomPaymentListRp). Each starts empty and loads itself when its
// provider first builds it; a failed load keeps what was there (the HTTP
// client toasts the code). The card purchase page gives its own values of
// both, dropped with the page; table checkout and repayment read the scope's.
//
//   auto* custom = scope->read(customPaymentListRpProvider);   // starts a fetch
//   connect(custom, &Notifier::changed, this, &Pane::rebuildTiles);
//   custom->fetch().then(this, [](bool ok) { ... });
#include "pages/customer/member_deposit/apis/member_deposit_models.h"
#include "pages/settlement/apis/custom_payment.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QList>

#include <memory>

namespace kelo {

// The online payments a card sale may use: `payments` (the first pays every
// online payment; empty blocks online payment) and `paymentWay` (1 cash,
// 2 show a QR code, 3 scan the customer's code).
class SupportPaymentRp : public StateNotifier<SupportPaymentMethod> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
    // Asks without a source (`from` 0); true on code 0, which takes the answer.
    Future<bool> fetch();
};

// The store's available custom pay methods, in the back-end's order.
class CustomPaymentListRp : public StateNotifier<QList<CustomPayment>> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
    // True on code 0, which takes the answer's list (empty when absent).
    Future<bool> fetch();
};

// The checkout's own list of the store's custom pay methods: the same load,
// made empty with each checkout, which asks for it once it is open.
class PaymentCustomRp : public CustomPaymentListRp {
    Q_OBJECT
public:
    using CustomPaymentListRp::CustomPaymentListRp;
};

// A new value of each that has started loading, as the providers build them.
std::shared_ptr<SupportPaymentRp> makeSupportPaymentRp();
std::shared_ptr<CustomPaymentListRp> makeCustomPaymentListRp();

inline const Provider<SupportPaymentRp> supportPaymentRpProvider{
    "supportPaymentRpProvider", [](ProviderScope&) { return makeSupportPaymentRp(); }};
inline const Provider<CustomPaymentListRp> customPaymentListRpProvider{
    "customPaymentListRpProvider", [](ProviderScope&) { return makeCustomPaymentListRp(); }};
// The settlement pages give their own list to what is inside them; elsewhere
// a new one starts empty and is loaded by whoever asks.
inline const Provider<PaymentCustomRp> paymentCustomRpProvider{
    "paymentCustomRpProvider", [](ProviderScope&) { return std::make_shared<PaymentCustomRp>(); }};

}  // namespace kelo
