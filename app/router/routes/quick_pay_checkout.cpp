#include "router/routes/quick_pay_checkout.h"

#include "pages/checkstand/menu/components/quick_pay/quick_pay_bar.h"
#include "pages/settlement/page/settlement_checkout.h"
#include "pages/settlement/widgets/cash_pay_dialog.h"
#include "provider/provider_scope.h"
#include "utils/cash_box/cash_box.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace kelo {

namespace {

// The checkout of the running quick pay. It stays after the bar's part ends,
// since the pay dialogs and their close-up use it; the sale's close-up or the
// next quick pay ends it, the next one only once its payment is no longer
// under way.
QPointer<SettlementCheckout>& runningCheckout() {
    static QPointer<SettlementCheckout> checkout;
    return checkout;
}

// Set on a checkout from its confirm until its pay dialog has closed.
constexpr char kPaying[] = "keloQuickPaying";

}  // namespace

void installQuickPayCheckout() { QuickCashWidget::setPay(&runQuickPayCheckout); }

Future<bool> runQuickPayCheckout(QWidget* from, qint64 type) {
    if (!from) return Future<bool>::ready(false);
    ProviderScope* scope = ProviderScope::of(from);
    if (type == 3) {
        openCashBox(scope);
        return Future<bool>::ready(true);
    }
    if (type < 0 || type > 2) return Future<bool>::ready(false);
    if (SettlementCheckout* old = runningCheckout()) {
        // Deleting it would end the submit or the payment it is waiting for.
        if (old->property(kPaying).toBool()) return Future<bool>::ready(false);
        old->deleteLater();
    }
    auto* checkout = new SettlementCheckout(scope, from->window());
    runningCheckout() = checkout;
    checkout->setPayContext(from);
    checkout->setProperty(kPaying, true);
    Promise<bool> done;
    // A checkout that goes (the sale closed up) has ended its part too.
    QObject::connect(checkout, &QObject::destroyed, QCoreApplication::instance(), [done] { done.resolve(true); });
    QPointer<SettlementCheckout> self(checkout);
    auto end = [self, done](bool paid) {
        if (self) self->setProperty(kPaying, false);
        done.resolve(paid);
    };
    const CheckoutNotifiers notifiers = checkout->env().checkout;
    QObject::connect(notifiers.submit.data(), &OrderSubmitRp::routedBack, checkout, &QObject::deleteLater);
    QPointer<QWidget> bar(from);
    notifiers.request->state().balanceDiscount = false;
    notifiers.confirm->odrFirstConfirm({.getCustomPayment = false, .isQuickCash = true})
        .then(checkout, [bar, self, notifiers, type, end](const OrderConfirmInterface& answer) {
            // A refused confirm has told its message; a bar gone from the screen pays nothing.
            if (answer.code != 0 || !bar || !bar->isVisible()) {
                end(false);
                self->deleteLater();
                return;
            }
            OrderConfirmReq& req = notifiers.request->state();
            if (type == 2) {
                req.cash = true;
                // The dialog submits and pays by itself once the cash covers the order;
                // a dialog closed without paying leaves the checkout to the next quick pay.
                showCashPayDialog(bar, notifiers, {.isQuickPay = true}).then(self, [end](const QVariant&) { end(true); });
                return;
            }
            req.wechatScanned = type == 0;
            req.wechatPrimaryScan = type == 1;
            // The pay dialogs close the sale up; the request is this quick pay's
            // own, so nothing of its pay fields is left for the next checkout.
            notifiers.submit->orderSubmit(PaySituation::quickPay).then(self, [end](PayStatus) { end(true); });
        });
    return done.future();
}

}  // namespace kelo
