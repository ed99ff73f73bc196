/*
 * Collects the amount for a table deposit on a keypad, either as cash with change or through a
 * custom pay method. Keypad keys reach the field through the base dialog's key signal, and each
 * edit leads to refresh(), which adapts the confirm button and, for cash, the change. Confirming
 * an amount below the deposit only shows a toast; otherwise the dialog pops the amount as a
 * double. The show functions turn that result into an optional, so callers see either an amount or
 * nothing.
 */
#include "pages/desk/desk_detail/widgets/desk_deposit_pay_dialogs.h"

#include "i18n/translations.h"
#include "utils/decimal.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_text_input_layout.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kCashBoxWidth = 238;
constexpr int kChangeBoxWidth = 198;
// The gap is whatever the keypad leaves over. With 238 + 198 = 436 taken by the boxes, the check
// below fails the build when the keypad is narrower than 446.
constexpr int kCashBoxGap = KeypadDialogLayout::keypadSize.width() - kCashBoxWidth - kChangeBoxWidth;
static_assert(kCashBoxGap >= 10, "the cash and change boxes keep a gap");

}  // namespace

// At least one digit must come first, and a trailing point is allowed so that decimals can be
// typed: "12", "12." and "12.34" are kept, ".5" and "12.345" become empty.
QString depositCashTyped(const QString& text) {
    static const QRegularExpression amount(u"^\\d+\\.?\\d{0,2}$"_s);
    return text.isEmpty() || amount.match(text).hasMatch() ? text : QString();
}

// 100 received for 80 gives 20, while 80 for 80 or 50 for 80 gives 0. A subtraction that fails
// also yields 0, so a 0 does not prove that the exact sum was paid.
double depositCashChange(double received, double deposit) {
    if (received <= deposit) return 0;
    const Result<double> change = Decimal::getNum(DecimalMethod::subt, received, deposit);
    return change ? *change : 0;
}

// Both the field and received_ start at the deposit, so confirming at once means the exact sum was
// handed over.
DeskDepositCashPayDialog::DeskDepositCashPayDialog(double deposit, QWidget* parent)
    : KeypadDialogLayout({.title = t().deposit.common.cashPay, .height = dialogHeight, .onConfirm = [this] { confirm(); }}, parent), deposit_(deposit),
      received_(deposit), controller_(new KeloTextController(Decimal::dropZero(deposit), this)) {
    setObjectName(u"deskDepositCashPayDialog"_s);
    // Nothing is selected as the dialog opens: the first keys go behind the deposit.
    controller_->setSelection(KeloTextSelection::collapsed(int(controller_->text().size())));
    const auto& tr = t();
    // The two boxes fill the keypad's width with a gap between them; the
    // dialog's own padding is the only margin, or they would be laid over
    // each other.
    auto* content = new QWidget;
    content->setFixedWidth(KeypadDialogLayout::keypadSize.width());
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kCashBoxGap);
    field_ = new KeloTextField({.controller = controller_,
                                .keypadField = true,
                                .keyboardType = KeloInputType::numberDecimal,
                                .fontSize = 20,
                                .fontWeight = 600,
                                .textAlign = Qt::AlignRight,
                                .autofocus = true,
                                .formatters = {[](const KeloTextEditingValue&, const KeloTextEditingValue& after) {
                                    // A rejected text is replaced by an empty one with the cursor
                                    // at 0, because the old cursor position would lie beyond the
                                    // end of the emptied text.
                                    const QString kept = depositCashTyped(after.text);
                                    return kept == after.text ? after : KeloTextEditingValue{kept, KeloTextSelection::collapsed(0)};
                                }}});
    field_->setObjectName(u"depositCashField"_s);
    row->addWidget(new TextInputLayout({.label = tr.deposit.common.cash, .width = kCashBoxWidth}, field_));
    change_label_ = keloLabel(QString(), 20, 600, KeloColor::text, nullptr);
    change_label_->setObjectName(u"depositCashChange"_s);
    change_label_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(new TextInputLayout({.label = tr.settlement.cashDialog.change, .width = kChangeBoxWidth, .greyed = true}, change_label_));
    setContent(content);
    keepFocusOn(field_);
    connect(this, &KeypadDialogLayout::key, this, &DeskDepositCashPayDialog::priceChangeInsert);
    connect(controller_, &KeloTextController::textChanged, this, [this](const QString&) { refresh(); });
    refresh();
}

// Inserts the key into the controller, so keypad input and typed input share one text. The change
// signal may already have run refresh(); running it again is harmless, as it derives everything
// from that text.
void DeskDepositCashPayDialog::priceChangeInsert(const QString& keyText, KeloKeyboardKeyType keyType) {
    doubleInsertByKeloKeypad(*controller_, keyType, keyText);
    refresh();
}

QString DeskDepositCashPayDialog::changeText() const { return change_label_->text(); }

// The order matters: the change and the button text are worked out from the received_ just read.
// For a deposit of 50, "60" gives a change of 10 and the settle text, "40" gives 0 and the plain
// confirm text.
void DeskDepositCashPayDialog::refresh() {
    received_ = keloNumberOrZero(controller_->text()).toReal();
    change_ = depositCashChange(received_, deposit_);
    change_label_->setText(Decimal::dropZero(change_));
    confirmButton()->setText(received_ >= deposit_ ? t().deposit.settlement.settle : t().deposit.common.confirm);
}

void DeskDepositCashPayDialog::confirm() {
    if (received_ < deposit_) {
        KeloNavigator::showToast(this, t().deposit.settlement.cashAmountTooSmall, 2000);
        return;
    }
    // Pops the money handed over, not the deposit: 60 for a deposit of 50 closes with 60, and the
    // change is left to the caller.
    KeloNavigator::pop(this, received_);
}

DeskDepositCustomPayDialog::DeskDepositCustomPayDialog(const CustomPayment& payment, double deposit, QWidget* parent)
    : KeypadDialogLayout({.title = payment.name, .height = dialogHeight, .onConfirm = [this] { confirm(); }}, parent), deposit_(deposit) {
    setObjectName(u"deskDepositCustomPayDialog"_s);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    // Keys cannot take the amount past the deposit; the field selects itself
    // as it takes the focus, so the first key replaces the deposit shown.
    field_ = new KeypadAmountField({.initial = deposit, .max = deposit});
    field_->setObjectName(u"depositCustomField"_s);
    row->addWidget(new TextInputLayout({.label = t().deposit.common.amount, .width = KeypadDialogLayout::keypadSize.width()}, field_));
    setContent(content);
    keepFocusOn(field_->field());
    connect(this, &KeypadDialogLayout::key, field_, &KeypadAmountField::applyKey);
    connect(field_, &KeypadAmountField::amountChanged, this, [this](double) { refresh(); });
    refresh();
}

double DeskDepositCustomPayDialog::amount() const { return field_->amount(); }

// Equality is enough here, unlike the cash dialog's >=, because the field's maximum is the
// deposit.
void DeskDepositCustomPayDialog::refresh() {
    confirmButton()->setText(amount() == deposit_ ? t().deposit.settlement.settle : t().deposit.common.confirm);
}

void DeskDepositCustomPayDialog::confirm() {
    if (amount() < deposit_) {
        KeloNavigator::showToast(this, t().deposit.settlement.payAmountTooSmall, 2000);
        return;
    }
    KeloNavigator::pop(this, amount());
}

namespace {

// The type check is strict: a dismissed dialog yields an invalid QVariant and so nothing, but an
// int would be dropped as well. Both dialogs must therefore keep popping a double.
Future<std::optional<double>> depositAmountOf(Future<QVariant> closed) {
    return closed.map([](const QVariant& r) -> std::optional<double> {
        if (r.typeId() != QMetaType::Double) return std::nullopt;
        return r.toDouble();
    });
}

}  // namespace

Future<std::optional<double>> showDeskDepositCashPayDialog(const QWidget* context, double deposit) {
    auto* dialog = new DeskDepositCashPayDialog(deposit);
    // A tap outside is allowed to close the dialog and ends as an empty optional, the same as
    // Cancel.
    return depositAmountOf(KeloNavigator::showDialog(context, dialog, {.barrierDismissible = true}));
}

Future<std::optional<double>> showDeskDepositCustomPayDialog(const QWidget* context, const CustomPayment& payment,
                                                             double deposit) {
    auto* dialog = new DeskDepositCustomPayDialog(payment, deposit);
    return depositAmountOf(KeloNavigator::showDialog(context, dialog, {.barrierDismissible = true}));
}

}  // namespace kelo

#include "moc_desk_deposit_pay_dialogs.cpp"
