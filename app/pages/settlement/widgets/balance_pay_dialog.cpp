/*
 * Lets a member pay part or all of a bill from the stored balance. balancePayLimits() turns the
 * last confirm answer into the proposed amount and the cap, once, when the dialog is built; the
 * keypad then edits the amount. Confirming checks that amount, asks for the pay password where the
 * member has one, and ends in record(), which writes the balance into the shared checkout request
 * and has the order confirmed again. The payment itself is not started here.
 */
#include "pages/settlement/widgets/balance_pay_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settlement/widgets/pay_password_dialog.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_text_input_layout.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

namespace {

const QColor kBalanceFrozen{0xFF, 0x99, 0x00};

}  // namespace

// Balance already used is off what remains, so it is added back: with 25 used, 65 left and 40
// allowed, max is first 90, then 40, and amount stays 25. With nothing used, amount becomes max.
// Without an answer the allowance counts as 0.
BalancePayLimits balancePayLimits(const OrderConfirmReq& request, const OrderConfirmModel* answer, double remainPayPrice) {
    const double used = request.balanceDiscount && answer ? answer->balanceData.usedBalanceVal : 0;
    BalancePayLimits l{.amount = used, .max = addMoney(used, remainPayPrice)};
    const double allowed = answer ? answer->balanceData.canDiscountPrice : 0;
    bool limited = false;
    if (answer) {
        const auto& full = answer->pluginFullreduceInfoNoCheckBalance;
        const auto& nth = answer->saleNdiscountInfoNoCheckBalance;
        const auto& timed = answer->limitedTimeDiscountInfoNoCheckBalance;
        // A deal with limitBalance 1 makes the back-end's allowance the cap outright, without
        // comparing it to what is left.
        limited = (full && full->reduce > 0 && full->limitBalance == 1) || (nth && nth->join && nth->limitBalance == 1) ||
                  (timed && timed->join && timed->limitBalance == 1);
    }
    if (l.max >= allowed || limited) l.max = allowed;
    if (l.amount <= 0) l.amount = l.max;
    return l;
}

BalancePayDialog::BalancePayDialog(CheckoutNotifiers checkout, QWidget* parent)
    : KeypadDialogLayout({.title = t().settlement.balanceDialog.title, .height = dialogHeight, .onConfirm = [this] { confirm(); }},
                         parent),
      checkout_(std::move(checkout)) {
    const OrderConfirmModel* answer = checkout_.confirm ? checkout_.confirm->answer() : nullptr;
    const OrderConfirmReq empty;
    limits_ = balancePayLimits(checkout_.request ? checkout_.request->state() : empty, answer, checkout_.remainPayPrice());
    if (answer) {
        const AssistantOrderBalanceData& b = answer->balanceData;
        // The balance shown counts the frozen money in, and the tip beside it says how much that
        // is.
        frozen_ = addMoney(b.memberFrozenBalance, b.memberFrozenStoreBalance);
        balance_ = addMoney(b.price, frozen_);
    }

    auto* content = new QWidget;
    content->setFixedWidth(keypadSize.width());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 4, 0, 12);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    balanceLabel_ = keloLabel(QString(), 14, 400, KeloColor::text, nullptr);
    head->addWidget(balanceLabel_);
    head->addStretch(1);
    // With nothing frozen the tip is not built and frozenLabel_ stays null, which retranslate()
    // and frozenText() check for.
    if (frozen_ > 0) {
        frozenTip_ = new QWidget;
        auto* tip = new QHBoxLayout(frozenTip_);
        tip->setContentsMargins(0, 0, 0, 0);
        tip->setSpacing(4);
        tip->addWidget(new KeloIconView(KeloIcon::warning, 14, kBalanceFrozen));
        frozenLabel_ = keloLabel(QString(), 12, 400, kBalanceFrozen, nullptr);
        tip->addWidget(frozenLabel_);
        head->addWidget(frozenTip_);
    }
    column->addLayout(head);
    field_ = new KeypadAmountField({.initial = limits_.amount, .max = limits_.max});
    column->addWidget(new TextInputLayout({.label = t().settlement.balanceDialog.payAmount, .width = keypadSize.width(), .labelWidth = 110}, field_));
    available_ = keloLabel(QString(), 14, 400, KeloColor::danger, nullptr);
    column->addWidget(available_);
    setContent(content);

    connect(this, &KeypadDialogLayout::key, field_, &KeypadAmountField::applyKey);
    keepFocusOn(field_->field()->editor());
    // The labels were created empty and get their text from retranslate(), so this comes after
    // they exist.
    bindTexts(this, [this](const Translations&) { retranslate(); });
}

void BalancePayDialog::retranslate() {
    const auto& tr = t().settlement.balanceDialog;
    ProviderScope* scope = ProviderScope::of(this);
    balanceLabel_->setText(tr.currentBalance(CurrencyFormat::formatByRef(scope, Number(balance_))));
    if (frozenLabel_) frozenLabel_->setText(tr.frozenBalanceTips(CurrencyFormat::formatByRef(scope, Number(frozen_))));
    available_->setText(tr.availableBalance(CurrencyFormat::formatByRef(scope, Number(limits_.max))));
}

QString BalancePayDialog::balanceText() const { return balanceLabel_->text(); }
QString BalancePayDialog::frozenText() const { return frozenLabel_ ? frozenLabel_->text() : QString(); }
QString BalancePayDialog::availableText() const { return available_->text(); }

void BalancePayDialog::confirm() {
    // An amount of 0 is turned away with a toast, and the dialog stays open for another try.
    if (field_->amount() <= 0) {
        KeloNavigator::showToast(this, t().settlement.balanceDialog.enterPayAmount);
        return;
    }
    const CheckoutSale sale = checkout_.sale ? checkout_.sale() : CheckoutSale{};
    if (sale.memberOpenPayPassword != 1) {
        record();
        return;
    }
    // Copied out so the password check holds the id itself and needs neither sale nor the dialog.
    const qint64 memberId = sale.memberId;
    showBalancePayPasswordDialog(this, {.verify = [memberId](const QString& password) {
                              return SettlementApi().verifyPayPassword(memberId, password);
                          }})
        .then(this, [this](DialogResult r) {
            if (r == 1) record();  // Cancel keeps the dialog with its amount
        });
}

// The request is written before orderConfirm() so that the new confirm includes the balance, and
// the pop comes last because it closes this dialog. The amount replaces an earlier one rather than
// adding to it, since the proposal already counts what was used.
void BalancePayDialog::record() {
    if (checkout_.request) {
        OrderConfirmReq& req = checkout_.request->state();
        req.balanceDiscount = true;
        req.usedBalanceVal = field_->amount();
    }
    if (checkout_.confirm) checkout_.confirm->orderConfirm();
    KeloNavigator::pop(this);
}

Future<QVariant> showBalancePayDialog(const QWidget* context, CheckoutNotifiers checkout) {
    return KeloNavigator::showDialog(context, new BalancePayDialog(std::move(checkout)));
}

}  // namespace kelo

#include "moc_balance_pay_dialog.cpp"
