/*
 * Lays out a row of four tiles for a member's rights and decides on each tap whether the matching
 * dialog may open. A tap runs openMemberRight, which asks canAdjustEquity first; that weighs the
 * request and the latest answer, and if a payment or a price adjustment stands in the way, it
 * offers to remove it instead of opening the dialog. Balance is not one of the tiles and takes its
 * own asynchronous route with other checks. Nothing about the choice is stored here: the state
 * lives in the SettlementEnv that is passed along.
 */
#include "pages/settlement/page/member/settlement_operator_member_rights.h"

#include "i18n/translations.h"
#include "pages/settlement/page/discount/settlement_operator_discount.h"
#include "pages/settlement/page/member/member_right_dialogs.h"
#include "pages/settlement/page/operator/settlement_operator_payment.h"
#include "pages/settlement/widgets/credit_right_dialog.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

namespace kelo {

namespace {

constexpr int kRightsIconSize = 34;

}  // namespace

// Gives the caption of a tile, also used as the name inside the refusal texts. Balance and gift
// give an empty string, so a caller that shows text must not rely on a name for them.
QString equityName(EquityType kind) {
    const auto& tr = t().settlement.memberRights;
    switch (kind) {
        case EquityType::level: return tr.level;
        case EquityType::card: return tr.card;
        case EquityType::coupon: return tr.coupon;
        case EquityType::credit: return tr.credit;
        case EquityType::balance:
        case EquityType::gift: return {};
    }
    return {};
}

// Level, card and coupon are judged by what the answer granted, credit by what the request asks
// for. A coupon counts only when it takes money off: with a discountPrice of 0 it is not applied,
// even if chosen. Without an answer the result is false for credit too, whatever usedCredit says.
bool equityApplied(EquityType kind, const OrderConfirmModel* m, const OrderConfirmReq& req) {
    if (!m) return false;
    switch (kind) {
        case EquityType::level: return m->memberEquityDiscount.join;
        case EquityType::card: return m->memberCardEquityDiscount.join;
        case EquityType::coupon: return m->couponDiscount.discountPrice > 0;
        case EquityType::credit: return req.usedCredit.value_or(false);
        case EquityType::balance:
        case EquityType::gift: return false;
    }
    return false;
}

// Returns the first obstacle only, in the order payment, small-change drop, price change; nullopt
// means the right may be adjusted. With both paymentUsed and priceSmallJoin set, the cashier is
// told about the payment alone. `applied` only changes the verb, and the payment text ignores it,
// using the "select" wording in either case.
std::optional<EquityRefusal> equityRefusal(const PaymentUseStatus& s, EquityType kind, bool applied) {
    const auto& tr = t().settlement.memberRights;
    const auto& confirm = t().settlement.discount.confirm;
    const QString name = equityName(kind);
    if (s.paymentUsed) return EquityRefusal{tr.tips.cancelPaymentThenAction(tr.action.select, name), confirm.cancelPayment};
    const QString action = applied ? tr.action.adjust : tr.action.select;
    if (s.priceSmallJoin) return EquityRefusal{tr.tips.cancelDropThenAction(action, name), confirm.cancelDrop};
    if (s.priceChangeJoin) return EquityRefusal{tr.tips.cancelChangeThenAction(action, name), confirm.cancelChange};
    return std::nullopt;
}

// True means the caller may open its dialog now. False covers both a missing request, which is
// silent, and a refusal, which shows an alert.
bool canAdjustEquity(const QWidget* context, const SettlementEnv& env, EquityType kind) {
    if (!env.checkout.request) return false;
    const OrderConfirmReq& req = env.checkout.request->state();
    PaymentUseStatus status = paymentUseCheck(req, env.answer());
    status.onAccountUsed = false;  // an on-account payer alone does not block a right
    const auto refusal = equityRefusal(status, kind, equityApplied(kind, env.answer(), req));
    if (!refusal) return true;
    // The alert is answered after this function has returned false, so the handler holds its own
    // copies of env and status. Only result 1 removes the obstacle, and the handler does not go on
    // to open the right's dialog.
    showKeloAlert(context, {.content = refusal->content, .height = 152, .confirmText = refusal->confirmText})
        .then(QCoreApplication::instance(), [env, status](DialogResult r) {
            if (r == 1) removeAdjustmentObstacle(env, status);
        });
    return false;
}

namespace {

// A notice with a single button; the answer's own reason becomes the title when there is one,
// otherwise a general text does.
void showCreditUnavailable(const QWidget* context, const AssistantOrderCreditData& credit) {
    const QString title = credit.cannotUseTip.isEmpty() ? t().settlement.creditDialog.unavailable : credit.cannotUseTip;
    showKeloAlert(context, {.title = title,
                            .content = t().settlement.creditDialog.currentCredit(QString::number(credit.credit)),
                            .height = 152,
                            .hideCancel = true,
                            .hideClose = true,
                            .confirmKey = {QStringLiteral("settlement.payment.gotIt")}});
}

// Runs in stages that may each end the attempt: payment conflict, balance not usable, payment way
// refused, then the cashier's confirmation. The widget can be destroyed between the asynchronous
// stages, hence the QPointer, and the answer is read only after the conflict check has finished.
void balanceAsset(QWidget* context, const SettlementEnv& env) {
    QPointer<QWidget> screen(context);
    checkBalancePaymentConflict(context, env).then(context, [screen, env](bool conflict) {
        if (conflict || !screen) return;
        const OrderConfirmModel* m = env.answer();
        // A missing answer is not refused here; a null `m` then goes on to
        // confirmBalanceSelection.
        if (m && !m->balanceData.canDiscount)
            return KeloNavigator::showToast(screen, t().settlement.operator_.balanceUnavailable);
        if (!canUsedPaymentWay(screen, env)) return;
        // Shared by the direct and the confirmed path. It tests `screen` again because the second
        // path runs it only after the confirmation is answered.
        auto open = [screen, env] {
            if (screen && env.openBalancePay) env.openBalancePay(screen);
        };
        // When the request already carries balanceDiscount, the confirmation is skipped and the
        // payment opens at once.
        if (env.checkout.request && env.checkout.request->state().balanceDiscount) return open();
        const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(screen));
        confirmBalanceSelection(m, [symbol](double v) { return CurrencyFormat::format(v, {.symbol = symbol}); })
            .then(screen.data(), [open](bool ok) {
                if (ok) open();
            });
    });
}

}  // namespace

void openMemberRight(QWidget* context, const SettlementEnv& env, EquityType kind) {
    // Must come before canAdjustEquity, whose refusals are worded for the other rights and would
    // name balance with an empty string.
    if (kind == EquityType::balance) return balanceAsset(context, env);
    if (!canAdjustEquity(context, env, kind)) return;
    const OrderConfirmModel* m = env.answer();
    switch (kind) {
        case EquityType::level: showLevelRightDialog(context, env.checkout); return;
        case EquityType::card: showMemberRightCardDialog(context, env.checkout); return;
        case EquityType::coupon: showCouponsRightDialog(context, env.checkout); return;
        case EquityType::credit:
            // Credit has two further gates, in this order: a missing answer or credit that is not
            // open gets a toast, while open credit that cannot be used gets the alert with the
            // current amount.
            if (!m || !m->creditData.creditOpen)
                return KeloNavigator::showToast(context, t().settlement.operator_.creditUnavailable);
            if (!m->creditData.canUse) return showCreditUnavailable(context, m->creditData);
            showCreditRightDialog(context, env.checkout);
            return;
        case EquityType::balance:
        case EquityType::gift: return;
    }
}

namespace {

QWidget* memberRightsItemLabel(const QString& text) {
    auto* label = keloLabel(text, 10, 600, KeloColor::text, nullptr);
    // Room for two lines whatever the caption: a one-line caption then
    // keeps its icon in line with the icons over two-line ones.
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    // The height follows from the label's own font: a line spacing of 14 gives 28. A caption that
    // wraps to a third line does not fit.
    label->setFixedSize(SettlementOperatorMemberRightsItem::side, 2 * QFontMetrics(label->font()).lineSpacing());
    return label;
}

}  // namespace

SettlementOperatorMemberRightsItem::SettlementOperatorMemberRightsItem(const KeloIconData& icon, const QString& label,
                                                                       std::function<void()> onTap, QWidget* parent)
    : KeloIconButton(side, side, Qt::transparent, new KeloIconView(icon, kRightsIconSize, KeloColor::text),
                     memberRightsItemLabel(label), parent) {
    // An empty `onTap` is allowed and makes the tile ignore taps.
    connect(this, &KeloTapArea::tapped, this, [onTap = std::move(onTap)] {
        if (onTap) onTap();
    });
}

SettlementOperatorMemberRights::SettlementOperatorMemberRights(SettlementEnv env, int width, QWidget* parent)
    : QWidget(parent), env_(std::move(env)) {
    setFixedWidth(width);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 0);
    row->setSpacing(0);
    const std::pair<EquityType, KeloIconData> kinds[] = {{EquityType::level, KeloIcon::operatorLevel},
                                                         {EquityType::card, KeloIcon::operatorRights},
                                                         {EquityType::coupon, KeloIcon::operatorCoupon},
                                                         {EquityType::credit, KeloIcon::operatorCredit}};
    // One stretch before the first tile and one after each tile make five equal gaps: 100 spare
    // pixels leave 20 on either side of every tile.
    row->addStretch(1);
    for (const auto& [kind, icon] : kinds) {
        // A plain copy for the lambda, since a structured binding could not be captured before
        // C++20. `env_` is reached through `this`, so it is read at the time of the tap.
        const EquityType k = kind;
        auto* tile = new SettlementOperatorMemberRightsItem(icon, equityName(kind), [this, k] { openMemberRight(this, env_, k); },
                                                           this);
        row->addWidget(tile);
        row->addStretch(1);
        tiles_ << std::pair{kind, tile};
    }
}

// Null for a kind without a tile, such as balance or gift, so callers must check the result.
SettlementOperatorMemberRightsItem* SettlementOperatorMemberRights::tile(EquityType kind) const {
    for (const auto& [k, tile] : tiles_)
        if (k == kind) return tile;
    return nullptr;
}

}  // namespace kelo

#include "moc_settlement_operator_member_rights.cpp"
