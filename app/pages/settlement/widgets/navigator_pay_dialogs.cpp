/*
 * Opens the scan, QR-code and result dialogs with one shared env_, so they all get the same
 * services, timers and submit flow, and passes back the future of the status.
 */
#include "pages/settlement/widgets/navigator_pay_dialogs.h"

#include "pages/settlement/widgets/pay_res_widget.h"
#include "pages/settlement/widgets/qrcode_pay_dialog.h"
#include "pages/settlement/widgets/scan_pay_dialog.h"

namespace kelo {

// The submit flow is null until setSubmit() gives it; timers is kept as a pointer and must outlive
// this object.
NavigatorPayDialogs::NavigatorPayDialogs(CheckoutServices services, TimerSource& timers)
    : env_{.services = std::move(services), .submit = nullptr, .timers = &timers} {}

// The dialogs open over the application's current screen, not over a closing dialog.
Future<std::optional<PayStatus>> NavigatorPayDialogs::scanPay(ScanPayRequest request) {
    return showScanPayDialog(context_, env_, std::move(request));
}

Future<std::optional<PayStatus>> NavigatorPayDialogs::qrPay(QrPayRequest request) {
    return showQrcodePayDialog(context_, env_, std::move(request));
}

Future<std::optional<PayStatus>> NavigatorPayDialogs::payResult(double amount, PayStatus status, PaySituation situation) {
    return showPayResDialog(context_, env_, amount, status, situation);
}

}  // namespace kelo
