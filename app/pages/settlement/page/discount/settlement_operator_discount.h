#pragma once
// The "Order" section of the operator column: the custom order discount,
// wipe-zero ("Cents Off"), the price override ("Override") and the store's
// ready-made order discounts, each behind its gate: nothing opens while a
// payment stands, wipe-zero and the override exclude each other and every
// order discount; a refusal is a notice whose confirm removes the obstacle
// and confirms again, after which the cashier taps once more.
#include "pages/settlement/flow/payment_selection_rules.h"
#include "pages/settlement/page/settlement_env.h"

#include <QWidget>

namespace kelo {

class CashDiscountItem;
class KeloButton;
class KeloKeyedChildren;

// The cents the wipe-zero would take off `due`, read digit by digit from its
// shortest text: the whole fraction for `priceType` 0, else only a second
// decimal digit (12.34 gives 0.34 or 0.04; 12.3 gives 0.3 or 0).
double smallPriceDropAmount(double due, qint64 priceType);

// The notice a wipe-zero or override tap meets, none when it may open.
struct DropOrChangeRefusal {
    QString content;
    QString confirmText;
};
std::optional<DropOrChangeRefusal> dropOrChangeRefusal(const PaymentUseStatus& status, PriceDropOrChange kind);

// Shows the notice (not awaited) and gives false, or gives true.
bool canAdjustPriceDropOrChange(const QWidget* context, const SettlementEnv& env, PriceDropOrChange kind);

// The notice an order or item discount meets, none when nothing is in the way.
std::optional<DropOrChangeRefusal> orderDiscountRefusal(const PaymentUseStatus& status);

// May a cashier discount of this id (0: custom) be applied now? Checks the
// goods range of `item` (none: all goods), the payments and adjustments in
// the way (notice shown, false at once) and the order discount the cart
// already has: the same one toasts "Added", another one asks to replace it.
Future<bool> canAdjustOrderDiscount(const QWidget* context, const SettlementEnv& env, qint64 discountId,
                                    const std::optional<StoreCashierDiscountItem>& item = std::nullopt);

// Undoes what a refusal named and confirms again: every payment, else
// wipe-zero, else the override.
void removeAdjustmentObstacle(const SettlementEnv& env, const PaymentUseStatus& status);

// What the override dialog's text becomes: nothing for an empty text or a lone point.
std::optional<double> overrideAmount(const QString& text);

class SettlementOperatorDiscount : public QWidget {
    Q_OBJECT
public:
    explicit SettlementOperatorDiscount(SettlementEnv env, int width, QWidget* parent = nullptr);
    KeloButton* dropButton() const { return drop_; }
    KeloButton* changeButton() const { return change_; }
    KeloButton* customButton() const { return custom_; }
    const QList<CashDiscountItem*>& storeButtons() const { return store_; }
    // Each button's width for the usable width (several to a row, 8 apart).
    static qreal buttonWidth(int usable);
    // The height of `count` buttons flowing over the usable width.
    static int buttonsHeight(int usable, int count);
    void rebuild();
    void openChange();
    void openDrop();
    void openCustom();

private:
    SettlementEnv env_;
    int width_;
    QWidget* section_ = nullptr;
    QWidget* buttonsHost_ = nullptr;
    KeloKeyedChildren* buttons_ = nullptr;  // custom, drop, change, then "store:<id>" in the store's order
    KeloButton* drop_ = nullptr;
    KeloButton* change_ = nullptr;
    KeloButton* custom_ = nullptr;
    QList<CashDiscountItem*> store_;
};

// Desk mode saves the desk order's discounts first; a failed save does not confirm again.
void afterOrderDiscount(const SettlementEnv& env, bool applied);

}  // namespace kelo
