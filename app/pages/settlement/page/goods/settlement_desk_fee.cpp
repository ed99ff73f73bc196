/*
 * Builds the desk parts of the settlement page: the pay-later line with desk and party size, the
 * rows of joined service fees, the open time, and the fee button. Changing the party size or the
 * fees calls env.reconfirm(). The fee button also carries a guard that refuses while a payment is
 * in use and offers to remove that obstacle first. The fee helpers read the selected fees from the
 * provider scope and match them to row widgets by key, so existing rows can be updated in place.
 */
#include "pages/settlement/page/goods/settlement_desk_fee.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/menu/components/bag/desk_headers.h"
#include "pages/desk/desk_detail/widgets/desk_dining_num_editor.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/desk/widgets/desk_open_time.h"
#include "pages/desk/widgets/desk_service_fee_btn.h"
#include "pages/desk/widgets/desk_service_fee_in_shopping_bag.h"
#include "pages/settlement/flow/payment_selection_rules.h"
#include "pages/settlement/page/discount/settlement_operator_discount.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_keyed_children.h"

#include <QCoreApplication>
#include <QHBoxLayout>

namespace kelo {

// Answers at once, while the alert is still open: true without a request or a used payment,
// otherwise false. Agreeing to the alert removes the obstacle but does not carry out the refused
// change, which has to be started again.
bool settlementServiceFeeGuard(const QWidget* context, const SettlementEnv& env) {
    if (!env.checkout.request) return true;
    const PaymentUseStatus status = paymentUseCheck(env.checkout.request->state(), env.answer());
    if (!status.paymentUsed) return true;
    // The continuation is tied to the application object, not to context, so it still runs if that
    // widget is gone by the time the alert closes. For the same reason env and status are captured
    // by value.
    showKeloAlert(context, {.contentKey = {QStringLiteral("settlement.goodsList.serviceFeeConflict")},
                            .confirmKey = {QStringLiteral("settlement.discount.confirm.cancelPayment")}})
        .then(QCoreApplication::instance(), [env, status](DialogResult r) {
            if (r == 1) removeAdjustmentObstacle(env, status);
        });
    return false;
}

DeskPayLaterInfo::DeskPayLaterInfo(const SettlementEnv& env, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("deskPayLaterInfo"));
    setFixedHeight(kHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(12);
    // Repainted, not rebuilt, when the check stand notifier changes. The card is the receiver of
    // that connection, so the connection ends with it; without a provider scope none is made.
    card_ = new DeskNoInfoCard(this);
    row->addWidget(card_, 0, Qt::AlignVCenter);
    row->addStretch(1);
    partySize_ = new DeskDiningNumEditor(DeskDiningNumEditor::kDefaultSize, [env] { env.reconfirm(); }, this);
    row->addWidget(partySize_, 0, Qt::AlignVCenter);
    // The card names the desk the sale holds.
    if (ProviderScope* scope = ProviderScope::of(parent))
        connect(scope->read(checkStandNotifierRiver), &Notifier::changed, card_, qOverload<>(&QWidget::update));
}

Notifier* settlementChosenFees(ProviderScope* scope) { return scope ? scope->read(selectedDeskServiceFeeRpProvider) : nullptr; }

// Returns copies of the fees whose join flag is set, in the order they are held. No scope gives an
// empty list, which settlementShowFeeRows() turns into a hidden holder.
QList<ServiceFeeForRender> settlementShownFees(ProviderScope* scope) {
    QList<ServiceFeeForRender> out;
    if (!scope) return out;
    for (const ServiceFeeForRender& fee : scope->read(selectedDeskServiceFeeRpProvider)->state())
        if (fee.join) out << fee;
    return out;
}

void settlementShowFeeRows(KeloKeyedChildren& keyed, QWidget* holder, const QList<ServiceFeeForRender>& fees) {
    // A fee is known by its kind and id (each kind numbers its own).
    QStringList keys;
    keys.reserve(fees.size());
    // Kind 1 with id 7 gives "1:7" and kind 2 with id 7 gives "2:7", so the two keep separate
    // rows.
    for (const ServiceFeeForRender& fee : fees) keys << QString::number(fee.serviceType) + u':' + QString::number(fee.id);
    keyed.update(
        keys,
        [holder, &fees](int i) -> QWidget* {
            auto* row = new DeskServiceFeeInShoppingBag(fees[i], holder);
            // A row made after the holder is shown is not shown with it.
            if (holder->isVisible()) row->show();
            return row;
        },
        [&fees](QWidget* row, int i) { static_cast<DeskServiceFeeInShoppingBag*>(row)->showFee(fees[i]); });
    // Hiding the holder takes its space out of the layout when no fee is left. It comes after the
    // update, so the rows are already right when the holder appears.
    holder->setVisible(!fees.isEmpty());
}

QWidget* settlementDeskOpenTime(QWidget* parent) {
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("settlementDeskOpenTime"));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 0, 12, 0);
    row->addWidget(new DeskOpenTime(QStringLiteral("settlement"), box));
    return box;
}

SettlementDeskFeeRow::SettlementDeskFeeRow(const SettlementEnv& env, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("settlementDeskFee"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->addStretch(1);
    // The guard is stored in the button and may be called later, so it holds the row weakly. Once
    // the row is gone it answers false, and no alert is opened on a dead widget.
    QPointer<SettlementDeskFeeRow> self(this);
    button_ = new DeskServiceFeeBtn({.situation = service_fee_situation::settlement,
                                     .guard = [self, env] { return self && settlementServiceFeeGuard(self, env); },
                                     .onChanged = [env] { env.reconfirm(); }},
                                    this);
    row->addWidget(button_);
}

}  // namespace kelo

#include "moc_settlement_desk_fee.cpp"
