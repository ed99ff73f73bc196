#pragma once
// The member's rights on the settlement page: the row of four tiles (tier
// benefits, card benefits, coupons, points) under the member card, and the
// one gate every member-right change passes, from these tiles, the member
// card's assets and the bill's rows: while a payment, wipe-zero or a price
// override stands, a notice offers to take it off, and the cashier taps again.
#include "pages/settlement/flow/payment_selection_rules.h"
#include "pages/settlement/page/settlement_env.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace kelo {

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

// One tile of the row: the right's icon (34) over its label (10, semi-bold,
// room for two lines), 64 × 64. It is never disabled: the gate runs when it
// is tapped.
class SettlementOperatorMemberRightsItem : public KeloIconButton {
    Q_OBJECT
public:
    static constexpr int side = 64;
    SettlementOperatorMemberRightsItem(const KeloIconData& icon, const QString& label, std::function<void()> onTap,
                                       QWidget* parent = nullptr);
};

class SettlementOperatorMemberRights : public QWidget {
    Q_OBJECT
public:
    static constexpr int tileSize = SettlementOperatorMemberRightsItem::side;
    SettlementOperatorMemberRights(SettlementEnv env, int width, QWidget* parent = nullptr);
    SettlementOperatorMemberRightsItem* tile(EquityType kind) const;

private:
    SettlementEnv env_;
    QList<std::pair<EquityType, SettlementOperatorMemberRightsItem*>> tiles_;
};

}  // namespace kelo
