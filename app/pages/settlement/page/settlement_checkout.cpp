#include "pages/settlement/page/settlement_checkout.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "pages/settlement/widgets/navigator_pay_dialogs.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"

namespace kelo {

SettlementCheckout::SettlementCheckout(ProviderScope* scope, QObject* parent) : QObject(parent) {
    QPointer<CheckStandNotifier> sale;
    if (scope) sale = scope->read(checkStandNotifierRiver);
    CheckoutServices services;
    services.sale = [sale] {
        CheckoutSale out;
        if (sale) out.memberId = sale->selectedMemberInfo.id;
        return out;
    };
    services.side = [this] { return &side_; };
    // The terminal's cash settings and cart type as the global state holds them.
    QPointer<GlobalNotifier> global;
    QPointer<SettleCartType> cartType;
    if (scope) {
        global = scope->read(globalNotifierRiver);
        cartType = scope->read(settleCartTypeProvider);
    }
    services.cashSettings = [global] { return global ? global->cashSettings : CashSettings{}; };
    services.deskMode = [cartType] { return cartType && cartType->state() == SettleCartType::kDesk; };
    TimerSource& timers = QtTimerSource::shared();
    request_ = std::make_unique<OrderConfirmReqRp>();
    confirm_ = std::make_unique<OrderConfirmRp>(*request_, services);
    bill_ = std::make_unique<ComputedOdrPriceRp>(timers);
    dialogs_ = std::make_unique<NavigatorPayDialogs>(services, timers);
    submit_ = std::make_unique<OrderSubmitRp>(*request_, *confirm_, *bill_, services, *dialogs_, timers);
    dialogs_->setSubmit(submit_.get());
    env_.checkout = {request_.get(), confirm_.get(), bill_.get(), submit_.get(), nullptr};
    env_.services = services;
    env_.saleChanged = &saleChanged_;
    // The account's permission keys and the terminal's pay switches, read when a panel builds.
    QPointer<AccountPermRp> perms;
    QPointer<PaySettingsRp> pay;
    if (scope) {
        perms = scope->read(accountPermRpProvider);
        pay = scope->read(paySettingsRpProvider);
    }
    env_.permissions = [perms] { return perms ? QStringList(perms->state()) : QStringList{}; };
    env_.paySettings = [pay] { return pay ? pay->state() : PaySettings{}; };
    QPointer<SecondScreenUtils> display;
    if (scope) display = scope->read(secondScreenUtils);
    env_.display = [display](const QString& key, const QVariantMap& value) {
        if (display) display->sendDataToSecondScreen(key, value);
    };
    if (sale) connect(sale.data(), &Notifier::changed, &saleChanged_, &Notifier::changed);
    keepBillComputed(env_.checkout, this);
}

SettlementCheckout::~SettlementCheckout() {
    // The submit holds the dialogs and the confirm; it goes first.
    submit_.reset();
    dialogs_.reset();
}

void SettlementCheckout::setPayContext(QWidget* context) { dialogs_->setContext(context); }

}  // namespace kelo
