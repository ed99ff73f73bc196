#pragma once
// The checkout request and the priced order. The request is one object for
// the whole checkout, edited in place by every choice the cashier makes;
// each change asks OrderConfirmRp for a new confirm, which merges the sale's
// context into the request, sends it, and folds the answer back so that the
// next confirm keeps what the back-end chose.
#include "pages/settlement/apis/order_confirm_models.h"
#include "pages/settlement/apis/order_confirm_req.h"
#include "pages/settlement/apis/settlement_api.h"
#include "pages/settlement/flow/checkout_services.h"
#include "pages/settlement/flow/settlement_third_party_coupon.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/seam.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace kelo {

class SettlementReverseCheckout;

class OrderConfirmReqRp : public Notifier {
    Q_OBJECT
public:
    explicit OrderConfirmReqRp(QObject* parent = nullptr);
    OrderConfirmReq& state() { return req_; }
    const OrderConfirmReq& state() const { return req_; }
    // The request a checkout starts from.
    void clear();
    // Back to the initial request (after a close-up or a submit that threw).
    void invalidate();
    // A copy through JSON, so everything watching rebuilds after in-place edits.
    void forceUpdate();

private:
    OrderConfirmReq req_ = OrderConfirmReq::initial();
};

struct OrderConfirmArgs {
    std::optional<qint64> deskId;
    bool isFirst = false;
    std::optional<bool> isPayLater;
    std::optional<qint64> memberId;
    std::optional<qint64> orderType;
    std::optional<qint64> reverseOrderId;
};

struct FirstConfirmArgs {
    std::optional<qint64> deskId;
    bool getCustomPayment = true;
    bool isMemberChange = false;
    bool isPayLater = false;
    bool isQuickCash = false;
    std::optional<qint64> orderType;
    std::optional<qint64> reverseOrderId;
};

class OrderConfirmRp : public StateNotifier<OrderConfirmInterface> {
    Q_OBJECT
public:
    OrderConfirmRp(OrderConfirmReqRp& request, CheckoutServices services, QObject* parent = nullptr);

    Future<OrderConfirmInterface> orderConfirm(OrderConfirmArgs args = {});
    Future<OrderConfirmInterface> odrFirstConfirm(FirstConfirmArgs args = {});
    void clear();
    // The answer's record, none before an answer with data.
    const OrderConfirmModel* answer() const { return state().data ? &*state().data : nullptr; }
    bool busy() const { return confirmBusy_; }

    // Started (not awaited) by a first confirm that asks for it.
    Seam<void(), "OrderConfirmRp.fetchCustomPayments", "pages/settlement"> fetchCustomPayments;
    // The group-buy coupons chosen at checkout, sent after the cart lines' own.
    QPointer<SettlementThirdPartyCoupon> thirdPartyCoupons;
    // The reverse checkout of the page: its final cart goes out as the
    // request's goods, and its first answer rebuilds the paid lines.
    QPointer<SettlementReverseCheckout> reverse;

    // The remembered sale context.
    qint64 memberId = 0;
    qint64 orderType = 0;  // 0 takeout, 2 dine-in
    bool isPayLater = false;
    qint64 deskId = -1;
    qint64 reverseOrderId = 0;

private:
    void prepare(const OrderConfirmArgs& args, bool reverseGiven);
    void foldBack(OrderConfirmInterface& answer);
    void failed(OrderConfirmInterface& answer, Promise<OrderConfirmInterface> out);

    OrderConfirmReqRp& request_;
    CheckoutServices services_;
    SettlementApi api_;
    bool confirmBusy_ = false;
};

// The checkout's request and priced order are the settlement page's own
// (they live as long as the page); the page gives them to everything inside
// it through its nested scope. Outside a settlement page there are none.
inline const Provider<OrderConfirmReqRp> orderConfirmReqRpProvider{
    "orderConfirmReqRpProvider", [](ProviderScope&) { return std::shared_ptr<OrderConfirmReqRp>(); }};
inline const Provider<OrderConfirmRp> orderConfirmRpProvider{
    "orderConfirmRpProvider", [](ProviderScope&) { return std::shared_ptr<OrderConfirmRp>(); }};

}  // namespace kelo
