#pragma once
// Submits the confirmed sale, takes its online payment and closes it up.
// Cash-like payments are settled by the submit itself; the two online flags
// lead to a pay call through the scan-to-pay or the QR-code dialog and a
// status poll. An order whose payment may still go through is held (in the
// preference store) from its pay call until it is known paid or cancelled;
// no new submit goes out before its status has been asked, and one whose
// wait was cut off (a lapsed sign-in, a restart) is waited for again, as
// any payment under way, before it may be cancelled.
#include "pages/settlement/apis/settlement_api.h"
#include "pages/settlement/flow/checkout_services.h"
#include "pages/settlement/flow/computed_order_price.h"
#include "pages/settlement/flow/open_pay_order.h"
#include "pages/settlement/flow/order_confirm_rp.h"
#include "pages/settlement/flow/pay_dialogs.h"
#include "pages/settlement/flow/pay_status_poller.h"
#include "pages/settlement/flow/timer_source.h"
#include "provider/notifier.h"

#include <QPointer>

namespace kelo {

class SettlementReverseCheckout;
class SettlementReverseOrderInfoRp;

// A counter sale whose submit's answer was lost, kept with the bag when its
// checkout goes before knowing what became of it: the submit and the amount
// it asked. Saved beside the bag as this record's JSON, so that a restart
// settles it as well.
struct LostSaleSubmit {
    OrderSubmitRequest body;
    QString payPrice;
    KELO_JSON_MODEL(LostSaleSubmit)
};

class OrderSubmitRp : public Notifier {
    Q_OBJECT
public:
    static constexpr qint64 kCashNoticeGuardMs = 5000;
    static constexpr qint64 kCancelDelayMs = 1500;
    static constexpr qint64 kAutoBackDelayMs = 1500;
    static constexpr qint64 kRouteBackDelayMs = 100;

    OrderSubmitRp(OrderConfirmReqRp& request, OrderConfirmRp& confirm, ComputedOdrPriceRp& bill,
                  CheckoutServices services, PayDialogs& dialogs, TimerSource& timers, QObject* parent = nullptr);
    ~OrderSubmitRp() override;

    // The settlement page's pay control: submit, pay, then close up.
    Future<PayStatus> startOrderPay(PaySituation situation = PaySituation::normalPay);
    Future<PayStatus> orderSubmit(PaySituation situation = PaySituation::normalPay, qint64 reverseOrderId = 0);

    // The pay function and status checker handed to the dialogs.
    Future<PayResult> handleOrderPay(const Json::Object& map);
    void handlePayStatusCheck(const Json::Object& checkParams, PayCheckCallback checkCb);
    bool autoBack(PayStatus payStatus, PaySituation situation);

    Future<bool> closeUpAfterPayFinish(PayStatus status, PaySituation situation);
    Future<bool> handleOrderCancel();
    Future<bool> deskOrderPayStatusCancel();
    void clearOrderAndGoodsRemark();

    bool checkIsMultiPay() const;
    struct FlapperAndAutoFinish {
        QString flapper;
        qint64 autoFinish = 0;
    };
    FlapperAndAutoFinish orderFlapperAndAutoFinish() const;
    OrderSubmitRequest buildSubmitBody(qint64 reverseOrderId) const;

    bool submitBusy() const { return submitBusy_; }
    // A submit whose answer was lost and whose fate is not known yet.
    bool submitUnsettled() const { return unsettledSubmit_.has_value(); }
    // Before the page is left: what became of such a submit is asked first,
    // so that it is neither forgotten nor sold again from the menu. True:
    // nothing was made (or nothing was pending) and the page may go; false:
    // the sale was taken and is closed up here, or it is not known yet and
    // the cashier stays, told.
    Future<bool> settleBeforeLeaving();
    // A kept lost sale found taken once its checkout had gone: closed up as a
    // sale settled by its submit is, the drawer opened for its cash once.
    static void closeUpLostSale(const CheckoutServices& services, const LostSaleSubmit& sale);
    qint64 orderId() const { return orderId_; }
    // The order whose payment may still go through: settled before a new submit.
    std::optional<OpenPayOrder> openPayOrder() const { return openOrders_.held(); }
    const PayStatusPoller& poller() const { return poller_; }
    QString orderRemark;
    // The reverse checkout of the page, when it re-settles a paid order:
    // payment waits for its return step and needs goods in the request.
    QPointer<SettlementReverseOrderInfoRp> reverseInfo;
    QPointer<SettlementReverseCheckout> reverse;

signals:
    // The close-up left the settlement flow: the scope drops the checkout's state.
    void routedBack();

private:
    Future<PayStatus> submit(PaySituation situation, qint64 reverseOrderId);
    void submitFault(PaySituation situation, const QString& error);
    Future<PayStatus> afterSubmit(const OrderSubmitResp& resp, const OrderSubmitRequest& body, PaySituation situation);
    // `sameSale`: the order was made for the sale now at the checkout.
    Future<PayStatus> settleOpenOrder(const OpenPayOrder& order, bool sameSale, PaySituation situation);
    Future<PayStatus> resumeWait(const OpenPayOrder& order, bool sameSale, PaySituation situation);
    // The sale at the checkout as its held order knows it: the cart's name
    // for the sale, its lines and the amount.
    QString saleKey() const;
    Future<PayStatus> settleLostSubmit(PaySituation situation);
    void confirmAfresh();
    Future<PayStatus> giveUpOpenOrder(const OpenPayOrder& order, bool checkRefused);
    Future<ApiOutcome<BaseApiModel>> sendOrderCancel(qint64 orderId);
    void paidAfterAll(const OpenPayOrder& order);
    void paidSideEffects(bool cash, double cashPrice);
    void cashOkNoticeInsert();
    void releaseSubmitLater(qint64 ms);
    void routeBack(PaySituation situation);
    void report(const QString& message, Json::Object hint) const;
    const OrderConfirmModel* answer() const { return confirm_.answer(); }
    void toast(const QString& text) const;

    OrderConfirmReqRp& request_;
    OrderConfirmRp& confirm_;
    ComputedOdrPriceRp& bill_;
    CheckoutServices services_;
    PayDialogs& dialogs_;
    TimerSource& timers_;
    SettlementApi api_;
    PayStatusPoller poller_;
    OpenPayOrderGuard openOrders_;
    // A submit whose answer was lost and whose fate is not known yet: no new
    // submit goes out before the sale's server cart has told it.
    std::optional<OrderSubmitRequest> unsettledSubmit_;
    QString unsettledPayPrice_;
    // A held order waited for again: its payment closes up this sale only
    // when it was made for it, and opens the drawer for its own cash.
    struct ResumedWait {
        qint64 orderId = 0;
        bool sameSale = false;
        double cashPrice = 0;
    };
    std::optional<ResumedWait> resumed_;

    bool submitBusy_ = false;
    qint64 orderId_ = 0;
    qint64 reverseOrderId_ = 0;
    OrderPayModel payModel_;
    bool deskCancelBusy_ = false;
    bool deskCancelDone_ = false;
    bool cashNoticeBusy_ = false;
};

// The submit of the settlement page's checkout, lent to what is inside the
// page as its request is; outside a settlement page there is none.
inline const Provider<OrderSubmitRp> orderSubmitRpProvider{
    "orderSubmitRpProvider", [](ProviderScope&) { return std::shared_ptr<OrderSubmitRp>(); }};

}  // namespace kelo
