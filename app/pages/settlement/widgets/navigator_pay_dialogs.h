#pragma once
// The checkout's pay dialogs over the navigator: each opens as a modal dialog
// over the current screen (a tap outside does nothing) and gives the PayStatus
// it closed with. The settlement page's scope makes one, hands it to the
// submit flow and then tells it that flow for the dialogs' cancel and
// close-up:
//
//   NavigatorPayDialogs dialogs(services, timers);
//   OrderSubmitRp submit(request, confirm, bill, services, dialogs, timers);
//   dialogs.setSubmit(&submit);
#include "pages/settlement/flow/pay_dialogs.h"
#include "pages/settlement/widgets/pay_dialog_parts.h"

namespace kelo {

class NavigatorPayDialogs : public PayDialogs {
public:
    NavigatorPayDialogs(CheckoutServices services, TimerSource& timers);
    void setSubmit(OrderSubmitRp* submit) { env_.submit = submit; }
    // The screen the dialogs open over; none: the application's current one.
    void setContext(QWidget* context) { context_ = context; }
    const PayDialogEnv& env() const { return env_; }

    Future<std::optional<PayStatus>> scanPay(ScanPayRequest request) override;
    Future<std::optional<PayStatus>> qrPay(QrPayRequest request) override;
    Future<std::optional<PayStatus>> payResult(double amount, PayStatus status, PaySituation situation) override;

private:
    PayDialogEnv env_;
    QPointer<QWidget> context_;
};

}  // namespace kelo
