/*
 * Both loaders follow one path: call the back-end, put a taken answer into the notifier's state,
 * then resolve the returned future with whether it was taken. State is set before the future
 * resolves, so a waiting caller already reads the new value.
 */
#include "pages/customer/member_card/state/member_card_payments.h"

#include "pages/customer/member_deposit/apis/member_deposit_api.h"
#include "pages/settings/payment/api/payment_api.h"

namespace kelo {

Future<bool> SupportPaymentRp::fetch() {
    Promise<bool> out;
    MemberDepositApi().supportPaymentMethodGet().then(
        this, [this, out](const ApiOutcome<BaseApiModelEx<SupportPaymentMethod>>& r) {
            const auto* a = r.taken();
            const bool ok = a != nullptr;
            // A taken answer without data still replaces the state, with a default value; just an
            // untaken one leaves it alone.
            if (ok) setState(a->data.value_or(SupportPaymentMethod{}));
            out.resolve(ok);
        });
    return out.future();
}

Future<bool> CustomPaymentListRp::fetch() {
    Promise<bool> out;
    PaymentApi().storeCustomPaymentAvailableGet().then(
        this, [this, out](const ApiOutcome<CustomPaymentInterface>& outcome) {
            const auto* r = outcome.taken();
            const bool ok = r != nullptr;
            if (ok) setState(r->data ? r->data->list : QList<CustomPayment>{});
            out.resolve(ok);
        });
    return out.future();
}

std::shared_ptr<SupportPaymentRp> makeSupportPaymentRp() {
    auto rp = std::make_shared<SupportPaymentRp>();
    // The future is dropped: the caller gets the object at once and learns of the answer through
    // its state.
    rp->fetch();
    return rp;
}

std::shared_ptr<CustomPaymentListRp> makeCustomPaymentListRp() {
    auto rp = std::make_shared<CustomPaymentListRp>();
    rp->fetch();
    return rp;
}

}  // namespace kelo

#include "moc_member_card_payments.cpp"
