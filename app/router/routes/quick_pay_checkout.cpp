#include "router/routes/quick_pay_checkout.h"

#include "pages/checkstand/menu/components/quick_pay/quick_pay_bar.h"
#include "pages/settlement/page/settlement_checkout.h"
#include "pages/settlement/widgets/cash_pay_dialog.h"
#include "provider/provider_scope.h"
#include "utils/cash_box/cash_box.h"

#include <QPointer>
#include <QWidget>

namespace kelo {

namespace {

// The checkout of the running quick pay. It stays after the bar's part ends,
// since the pay dialogs and their close-up use it; the sale's close-up or the
// next quick pay ends it.
QPointer<SettlementCheckout>& runningCheckout() {
    static QPointer<SettlementCheckout> checkout;
    return checkout;
}

}  // namespace

void installQuickPayCheckout() { QuickCashWidget::setPay(&runQuickPayCheckout); }

void runQuickPayCheckout(QWidget* from, qint64 type) {
    if (!from) return;
    ProviderScope* scope = ProviderScope::of(from);
    if (type == 3) {
        openCashBox(scope);
        return;
    }
    if (type < 0 || type > 2) return;
    if (SettlementCheckout* old = runningCheckout()) old->deleteLater();
    auto* checkout = new SettlementCheckout(scope, from->window());
    runningCheckout() = checkout;
    checkout->setPayContext(from);
    const CheckoutNotifiers notifiers = checkout->env().checkout;
    QObject::connect(notifiers.submit.data(), &OrderSubmitRp::routedBack, checkout, &QObject::deleteLater);
    QPointer<QWidget> bar(from);
    QPointer<SettlementCheckout> self(checkout);
    notifiers.request->state().balanceDiscount = false;
    notifiers.confirm->odrFirstConfirm({.getCustomPayment = false, .isQuickCash = true})
        .then(checkout, [bar, self, notifiers, type](const OrderConfirmInterface& answer) {
            // A refused confirm has told its message; a bar gone from the screen pays nothing.
            if (answer.code != 0 || !bar || !bar->isVisible()) {
                self->deleteLater();
                return;
            }
            OrderConfirmReq& req = notifiers.request->state();
            if (type == 2) {
                req.cash = true;
                // The dialog submits and pays by itself once the cash covers the order;
                // a dialog closed without paying leaves the checkout to the next quick pay.
                showCashPayDialog(bar, notifiers, {.isQuickPay = true});
                return;
            }
            req.wechatScanned = type == 0;
            req.wechatPrimaryScan = type == 1;
            // The pay dialogs close the sale up; the request is this quick pay's
            // own, so nothing of its pay fields is left for the next checkout.
            notifiers.submit->orderSubmit(PaySituation::quickPay);
        });
}

}  // namespace kelo
