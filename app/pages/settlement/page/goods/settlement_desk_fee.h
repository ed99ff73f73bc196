#pragma once
// The desk's pieces on the settlement goods column: under the header the
// served desk's card with its party size, whose change confirms the order
// again, and its opening line; after the lines the chosen fees; under them
// the right-aligned Service Fee button. A fee is not chosen while a payment
// is in use: the cashier is offered to take the payments back first. A
// confirmed choice confirms the order again.
#include "pages/desk/models/desk_service_fee_models.h"
#include "pages/settlement/page/settlement_env.h"

#include <QWidget>

namespace kelo {

class DeskDiningNumEditor;
class DeskNoInfoCard;
class DeskServiceFeeBtn;
class KeloKeyedChildren;
class ProviderScope;

// The desk's card and, at the right, its party size; a new party size
// prices the order again.
class DeskPayLaterInfo : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 56;
    DeskPayLaterInfo(const SettlementEnv& env, QWidget* parent);
    DeskNoInfoCard* card() const { return card_; }
    DeskDiningNumEditor* partySize() const { return partySize_; }

private:
    DeskNoInfoCard* card_;
    DeskDiningNumEditor* partySize_;
};

// The chosen fees' holder, announcing a change of the choice; none without a scope.
Notifier* settlementChosenFees(ProviderScope* scope);
// The chosen fees listed among the goods: those joined to the desk.
QList<ServiceFeeForRender> settlementShownFees(ProviderScope* scope);
// The fees' rows in `holder`, whose layout `keyed` keeps, one per fee: the
// row of a fee that stays shows its new figures in place, so a change of
// the choice or of the prices leaves the list where it was scrolled. The
// holder shows only while there are fees.
void settlementShowFeeRows(KeloKeyedChildren& keyed, QWidget* holder, const QList<ServiceFeeForRender>& fees);

// True when the fee selector may open; otherwise shows the notice whose
// confirm takes every payment back (and confirms the order again).
bool settlementServiceFeeGuard(const QWidget* context, const SettlementEnv& env);

QWidget* settlementDeskOpenTime(QWidget* parent);

class SettlementDeskFeeRow : public QWidget {
    Q_OBJECT
public:
    SettlementDeskFeeRow(const SettlementEnv& env, QWidget* parent);
    DeskServiceFeeBtn* button() const { return button_; }

private:
    DeskServiceFeeBtn* button_;
};

}  // namespace kelo
