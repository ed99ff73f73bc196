#pragma once
// The "Order" section of the operator column: wipe-zero ("Cents Off") and
// the price override ("Override"), each behind its gate: neither opens while
// a payment stands, and each excludes the other; a refusal is a notice whose
// confirm removes the obstacle and confirms again, after which the cashier
// taps once more.
#include "pages/settlement/flow/payment_selection_rules.h"
#include "pages/settlement/page/settlement_env.h"

#include <QWidget>

namespace kelo {

class KeloButton;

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

// What the override dialog's text becomes: nothing for an empty text or a lone point.
std::optional<double> overrideAmount(const QString& text);

class SettlementOperatorDiscount : public QWidget {
    Q_OBJECT
public:
    explicit SettlementOperatorDiscount(SettlementEnv env, int width, QWidget* parent = nullptr);
    KeloButton* dropButton() const { return drop_; }
    KeloButton* changeButton() const { return change_; }
    // Each button's width for the usable width (several to a row, 8 apart).
    static qreal buttonWidth(int usable);
    void rebuild();
    void openChange();
    void openDrop();

private:
    SettlementEnv env_;
    int width_;
    KeloButton* drop_ = nullptr;
    KeloButton* change_ = nullptr;
};

}  // namespace kelo
