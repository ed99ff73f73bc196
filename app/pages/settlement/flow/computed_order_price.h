#pragma once
// The bill the settlement page shows, computed on the terminal from the
// latest confirm answer and the checkout request: order discount, sale
// total, amount due and what is still left to pay after the payments chosen
// so far. Every step is one decimal operation rounded to two places, in a
// fixed order, so the cent a customer pays never depends on float noise.
#include "pages/settlement/apis/order_confirm_models.h"
#include "pages/settlement/apis/order_confirm_req.h"
#include "pages/settlement/flow/timer_source.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"

#include <optional>

namespace kelo {

struct ComputedOrderPrice {
    double discountPrice = 0;        // order discount
    double salePrice = 0;            // goods, packaging and service fees
    double needPayPrice = 0;         // amount due
    double remainPayPrice = 0;       // still to pay after the payments chosen
    double payPrice = 0;             // the answer's payable amount, unchanged
    double servicePrice = 0;         // the order's service fees
    double depositSurplusPrice = 0;  // reservation deposit handed back
    bool operator==(const ComputedOrderPrice&) const = default;
};

// The reservation order being paid, as the bill reads it: an id above 0
// makes the deposit the amount due.
struct ReserveOrderBillInput {
    qint64 id = 0;
    double deposit = 0;
};

ComputedOrderPrice computeOrderPrice(const OrderConfirmReq& request, const OrderConfirmModel* answer,
                                     const ReserveOrderBillInput& reserve = {});

// The custom-method total of a confirm answer: its single amount unless it
// lists two or more methods, then their sum.
double customPayTotal(const OrderConfirmModel* answer);

// Keeps the request's single-method fields in line with its list: one item
// is copied, any other count clears them.
void syncLegacyCustomPay(OrderConfirmReq& request);

// The bill of the settlement page. `payReady` turns true 2 s after a bill was
// computed and stays so, so taps right after the page opens do nothing.
class ComputedOdrPriceRp : public StateNotifier<ComputedOrderPrice> {
    Q_OBJECT
public:
    static constexpr qint64 kPayReadyDelayMs = 2000;
    explicit ComputedOdrPriceRp(TimerSource& timers, QObject* parent = nullptr);
    void recompute(const OrderConfirmReq& request, const OrderConfirmModel* answer,
                   const ReserveOrderBillInput& reserve = {});
    bool payReady() const { return payReady_; }
    // The checkout button's condition: ready, and nothing left to pay or a deposit to hand back.
    bool canCheckout() const;

private:
    TimerSource& timers_;
    bool payReady_ = false;
};

// The bill is the settlement page's own, as its request is (see
// orderConfirmRpProvider); outside a settlement page there is none.
inline const Provider<ComputedOdrPriceRp> computedOdrPriceRpProvider{
    "computedOdrPriceRpProvider", [](ProviderScope&) { return std::shared_ptr<ComputedOdrPriceRp>(); }};

}  // namespace kelo
