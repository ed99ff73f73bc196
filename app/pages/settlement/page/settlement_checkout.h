#pragma once
// The checkout of one visit to the settlement page: the request, the
// confirm, the computed bill, the submit with its pay dialogs and the side
// state, wired to the sale of the scope (the cart engine's sale state when
// it is there). Everything lives as long as the page: leaving the page ends
// the pay-status polling with it.
#include "pages/settlement/page/settlement_env.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace kelo {

class CheckStandNotifier;
class KeloMenuDatabase;
class NavigatorPayDialogs;
class PaymentCustomRp;
class SettlementPageExtras;
class SaleExchangeGoodsListRp;
class SingleCashierDiscountConfig;
class ProviderScope;
class TimerSource;

class SettlementCheckout : public QObject {
    Q_OBJECT
public:
    // `timers` empty: the application's clock.
    SettlementCheckout(ProviderScope* scope, QObject* parent = nullptr);
    ~SettlementCheckout() override;

    const SettlementEnv& env() const { return env_; }
    CheckoutSideState& side() { return side_; }
    void setPayContext(QWidget* context);
    // Gives the page's nested scope this visit's request, priced order,
    // custom pay methods and print choices (they stay owned here); again
    // after each visit's start, which makes new print choices.
    void lendTo(ProviderScope& page);
    // The cart engine's sale, the reverse checkout of the visit and the card reader's server.
    SettlementPageExtras* extras() const { return extras_.get(); }

private:
    void wireCashierDiscounts(ProviderScope* scope);
    void wirePayMethods();
    void wireDiscountRemovals(QPointer<CheckStandNotifier> sale, QPointer<KeloMenuDatabase> menu);
    void wireDeskDiscounts(ProviderScope* scope);

    CheckoutSideState side_;
    std::unique_ptr<SingleCashierDiscountConfig> singleDiscount_;
    std::unique_ptr<SaleExchangeGoodsListRp> exchange_;
    std::unique_ptr<PaymentCustomRp> customPayments_;
    Notifier saleChanged_;
    std::unique_ptr<OrderConfirmReqRp> request_;
    std::unique_ptr<OrderConfirmRp> confirm_;
    std::unique_ptr<ComputedOdrPriceRp> bill_;
    std::unique_ptr<NavigatorPayDialogs> dialogs_;
    std::unique_ptr<OrderSubmitRp> submit_;
    std::unique_ptr<SettlementPageExtras> extras_;
    SettlementEnv env_;
    QPointer<QWidget> payContext_;
};

}  // namespace kelo
