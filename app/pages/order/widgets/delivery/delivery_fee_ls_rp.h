#pragma once
// The fee quotes of the courier services for the open delivery dialog. Each
// successful fetch replaces the whole list; a failed one keeps the quotes
// held. Each dialog holds its own behind deliveryFeeLsRpProvider, in a scope
// that goes with the dialog, so the next dialog starts with an empty list.
//
// Only the answer of the latest fetch is taken: when the platform or the
// dispatch mode changes before an answer arrives, that answer belongs to a
// choice no longer shown and is dropped.
#include "pages/order/api/order_api.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/result.h"

namespace kelo {

class DeliveryFeeLsRp : public Notifier {
    Q_OBJECT
public:
    using Notifier::Notifier;

    const OrderCalculationDeliveryFeeInterface& state() const { return state_; }

    // Platform type 7 asks the quotes of `dispatchMode`; any other type the
    // type-8 quotes, whose integer codes become decimal texts. True when the
    // back-end answered with code 0 (also for an answer that was dropped),
    // false for another code or no answer, an error for an unreadable answer.
    Future<Result<bool>> fetch(qint64 deliveryType, qint64 dispatchMode, qint64 orderId);

private:
    void set(OrderCalculationDeliveryFeeInterface state);

    OrderApi api_;
    OrderCalculationDeliveryFeeInterface state_;
    quint64 sequence_ = 0;
};

// No value outside a delivery dialog: the dialog sets its own in its scope.
inline const Provider<DeliveryFeeLsRp> deliveryFeeLsRpProvider{"deliveryFeeLsRpProvider", nullptr};

}  // namespace kelo
