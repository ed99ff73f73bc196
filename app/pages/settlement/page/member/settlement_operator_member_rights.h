#pragma once
// The member's rights on the settlement page: the row of four tiles (tier
// benefits, card benefits, coupons, points) under the member card, and the
// one gate every member-right change passes, from these tiles, the member
// card's assets and the bill's rows: while a payment, wipe-zero or a price
// override stands, a notice offers to take it off, and the cashier taps again.
#include "pages/settlement/flow/payment_selection_rules.h"
#include "pages/settlement/page/settlement_env.h"

#include <QWidget>

#include <optional>

namespace kelo {

class KeloIconButton;

// The tile label of a right; empty for balance and gift.
QString equityName(EquityType kind);
// Whether the answer already applies that right.
bool equityApplied(EquityType kind, const OrderConfirmModel* answer, const OrderConfirmReq& request);

struct EquityRefusal {
    QString content;
    QString confirmText;
};
// The notice a member-right change meets, none when it may go ahead. An
// on-account payer alone never blocks it.
std::optional<EquityRefusal> equityRefusal(const PaymentUseStatus& status, EquityType kind, bool applied);

// Shows the notice (its confirm takes the obstacle off and confirms again) and gives false, or gives true.
bool canAdjustEquity(const QWidget* context, const SettlementEnv& env, EquityType kind);

// Opens what a right's tile or the member card's asset opens, after the gate:
// the tier, card and coupon dialogs, the points dialog or its notice; balance
// goes the balance pay road, gift opens nothing.
void openMemberRight(QWidget* context, const SettlementEnv& env, EquityType kind);

class SettlementOperatorMemberRights : public QWidget {
    Q_OBJECT
public:
    static constexpr int tileSize = 64;
    SettlementOperatorMemberRights(SettlementEnv env, int width, QWidget* parent = nullptr);
    KeloIconButton* tile(EquityType kind) const;

private:
    SettlementEnv env_;
    QList<std::pair<EquityType, KeloIconButton*>> tiles_;
};

}  // namespace kelo
