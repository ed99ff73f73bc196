#pragma once
// The deposit of a table reservation, taken on the reserve-order settlement
// page with the checkout's pay dialogs: recorded at the counter (cash or a
// custom method) or paid online by scan or QR code and polled every 3 s.
// Every ending releases the payment guard and shows a result; a refused
// counter payment is a failure, never "reservation created".
#include "pages/settlement/apis/settlement_api.h"
#include "pages/settlement/flow/checkout_services.h"
#include "pages/settlement/flow/computed_order_price.h"
#include "pages/settlement/flow/pay_dialogs.h"
#include "pages/settlement/flow/pay_status_poller.h"
#include "pages/settlement/flow/timer_source.h"
#include "provider/notifier.h"
#include "utils/seam.h"

namespace kelo {

// The pay methods the store offers for reservation orders.
class DeskPaymentWayRp : public StateNotifier<ReserveOrderPaymentResp> {
    Q_OBJECT
public:
    using StateNotifier::StateNotifier;
    Future<bool> fetch();

private:
    SettlementApi api_;
};

class ReserveOrderPayRp : public Notifier {
    Q_OBJECT
public:
    static constexpr qint64 kSuccessToastDelayMs = 1000;
    static constexpr qint64 kPageCloseDelayMs = 500;

    struct Start {
        bool direct = false;     // taken at the counter
        QList<qint64> payments;  // the pay methods (online payments)
        double cashPrice = 0;
        qint64 payType = 0;      // 4 cash, or the custom method
        QString type;            // "wechatScanned" or "wechatPrimaryScan"
    };

    ReserveOrderPayRp(ComputedOdrPriceRp& bill, CheckoutServices services, PayDialogs& dialogs, TimerSource& timers,
                      QObject* parent = nullptr);

    // The reservation order being paid (its id and deposit).
    ReserveOrderBillInput order;
    // Clears the checkstand's selected member after a success.
    Seam<void(), "ReserveOrderPayRp.clearMember", "pages/settlement"> clearMember;

    void handleOrderSubmitSuccess(Start start);
    Future<PayResult> handleOrderPay(const Json::Object& params);
    void handlePayStatusCheck(const Json::Object& checkParams, PayCheckCallback checkCb);
    void handleOrderCancel();
    void autoBack(PayStatus payStatus);

    bool isPaying() const { return isPaying_; }
    const PayStatusPoller& poller() const { return poller_; }

private:
    void release(qint64 afterMs);
    void counterPayment(Json::Object params, double amount, double cashPrice, qint64 payType);
    // A collection at the counter whose answer was lost, read by the
    // order's pay status: unpaid (true: it may go again); paid, which another
    // terminal's collection shows the same (told unknown with the store's
    // paid deposit, false); or not read (told, false). The next tap reads
    // first until it reads unpaid.
    Future<bool> settleLostCounterPay();
    void toast(const QString& text) const;

    ComputedOdrPriceRp& bill_;
    CheckoutServices services_;
    PayDialogs& dialogs_;
    TimerSource& timers_;
    SettlementApi api_;
    PayStatusPoller poller_;
    bool isPaying_ = false;
    qint64 orderId_ = 0;
    OrderPayModel payModel_;
    // The order whose counter collection was not answered, and the client's text of it.
    std::optional<qint64> lostCounterPay_;
    QString lostCounterPayTold_;
};

}  // namespace kelo
