/*
 * Builds three keypad dialogs that take one amount each and hand the accepted number to a
 * callback. The shared base feeds keypad keys and typed text into one field; a text change reaches
 * the subclass through the virtual amountChanged, which refreshes the captions that depend on the
 * amount. Confirm reads the field again, answers an unusable amount with a toast, and otherwise
 * ends in closeAndHand, which pops the dialog before it calls back. The balance dialog may put a
 * password question between the check and the close. The show functions pass a new dialog to the
 * navigator.
 */
#include "pages/order/widgets/collect/order_collect_amount_dialogs.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settlement/apis/settlement_api.h"
#include "pages/settlement/widgets/pay_password_dialog.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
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
#include <QVBoxLayout>

#include <cmath>

namespace kelo {

namespace {

constexpr int kCollectContentWidth = KeypadDialogLayout::keypadSize.width();
constexpr int kCollectBoxGap = 12;
// Three of these stand in one row, so 420 must not exceed the content width, or the spacing worked
// out in the cash dialog turns negative.
constexpr QSize kCollectQuickButton{140, 44};
constexpr int kCollectToastMs = 2000;

// Returns a widget without a parent and sets `column` to its layout, which the widget owns. Each
// constructor fills the column and then gives the widget to setContent.
QWidget* collectColumn(QVBoxLayout*& column) {
    auto* content = new QWidget;
    content->setFixedWidth(kCollectContentWidth);
    column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 16);
    column->setSpacing(12);
    return content;
}

}  // namespace

// "12", "12." and "12.50" match; an empty text, ".5", "12.345", "-3" and "1e3" do not.
bool collectAmountTextValid(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^\\d+\\.?\\d{0,2}$"));
    return pattern.match(text).hasMatch();
}

double collectAmountOf(const QString& text) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    return ok ? v : 0;
}

// --- Shared -------------------------------------------------------------------

OrderCollectAmountDialog::OrderCollectAmountDialog(const QString& title, int height, double initPrice,
                                                   std::optional<double> max, QWidget* parent)
    : KeypadDialogLayout({.title = title, .height = height, .onConfirm = [this] { confirm(); }}, parent),
      field_(new KeypadAmountField({.initial = initPrice, .max = max})) {
    connect(this, &KeypadDialogLayout::key, this, &OrderCollectAmountDialog::priceChangeInsert);
    // A signal raised while the field was being built is missed here, so the cash and custom
    // constructors call amountChanged once themselves. The lambda runs later, when the virtual
    // call reaches the subclass.
    connect(field_->controller(), &KeloTextController::textChanged, this, [this] { amountChanged(); });
}

// Also registers the editor with keepFocusOn. A row built without this method has to do that
// itself, as the cash dialog does for its narrower box.
QWidget* OrderCollectAmountDialog::amountRow(const QString& label, int labelWidth) {
    keepFocusOn(field_->field()->editor());
    return new TextInputLayout({.label = label, .width = kCollectContentWidth, .labelWidth = labelWidth}, field_);
}

QString OrderCollectAmountDialog::amountText() const { return field_->text(); }

void OrderCollectAmountDialog::setAmountText(const QString& text) { field_->controller()->setText(text); }

void OrderCollectAmountDialog::priceChangeInsert(const QString& keyText, KeloKeyboardKeyType keyType) {
    field_->applyKey(keyText, keyType);
}

// The pop comes first, so a callback that settles or opens another dialog does not find this one
// on top. `onConfirm` refers to the dialog's own args_, so the dialog has to live until the call
// returns.
void OrderCollectAmountDialog::closeAndHand(double value, const std::function<void(double)>& onConfirm) {
    KeloNavigator::pop(this);
    if (onConfirm) onConfirm(value);
}

// --- Cash ---------------------------------------------------------------------

OrderCollectCashPayDialog::OrderCollectCashPayDialog(OrderCollectCashPayArgs args, QWidget* parent)
    : OrderCollectAmountDialog(t().settlement.cashDialog.title, dialogHeight, args.initPrice, std::nullopt, parent),
      args_(std::move(args)) {
    QVBoxLayout* column = nullptr;
    QWidget* content = collectColumn(column);
    // Two boxes and the gap fill the content width: a width of 452 would give 220 each, and the
    // quick buttons below would stand 16 apart.
    const int boxWidth = (kCollectContentWidth - kCollectBoxGap) / 2;
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(kCollectBoxGap);
    keepFocusOn(field_->field()->editor());
    boxes->addWidget(new TextInputLayout({.label = t().settlement.cashDialog.cash, .width = boxWidth}, field_));
    change_ = keloLabel(QString(), 20, 600, KeloColor::text, nullptr);
    change_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    boxes->addWidget(new TextInputLayout({.label = t().settlement.cashDialog.change, .width = boxWidth}, change_));
    column->addLayout(boxes);
    auto* quickRow = new QHBoxLayout;
    quickRow->setSpacing((kCollectContentWidth - 3 * kCollectQuickButton.width()) / 2);
    for (double value : quickAmounts) {
        auto* button = new KeloButton({.type = KeloButtonType::outline, .size = kCollectQuickButton, .fontSize = 16});
        // The tap sends the bare number as one wholeNum key, while the button's caption carries
        // the currency symbol.
        const QString key = Decimal::dropZero(Number(value));
        connect(button, &KeloButton::tapped, this, [this, key] { priceChangeInsert(key, KeloKeyboardKeyType::wholeNum); });
        quick_ << button;
        quickRow->addWidget(button);
    }
    column->addLayout(quickRow);
    setContent(content);
    // Needs change_ and quick_ to exist, because it ends in retranslate, which writes to both.
    amountChanged();
    bindTexts(this, [this](const Translations&) { retranslate(); });
}

// With 30 to pay, 50 gives a change of 20 and the settle caption; 20 gives no change and the plain
// confirm caption. An empty field counts as 0.
void OrderCollectCashPayDialog::amountChanged() {
    inputPrice_ = collectAmountOf(field_->text());
    changePrice_ = 0;
    if (inputPrice_ > args_.payPrice) {
        // Subtracted through Decimal rather than as plain doubles; a failed result is shown as no
        // change.
        const Result<double> change = Decimal::getNum(DecimalMethod::subt, Number(inputPrice_), Number(args_.payPrice));
        changePrice_ = change ? change.value() : 0;
    }
    retranslate();
}

void OrderCollectCashPayDialog::retranslate() {
    change_->setText(Decimal::dropZero(Number(changePrice_)));
    confirmButton()->setText(inputPrice_ >= args_.payPrice ? t().settlement.cashDialog.settle : t().common.confirm);
    const QString symbol = CurrencyFormat::symbolByRef(ProviderScope::of(this));
    for (int i = 0; i < quick_.size(); ++i)
        quick_[i]->setText(CurrencyFormat::format(Number(quickAmounts[size_t(i)]), {.symbol = symbol}));
}

QString OrderCollectCashPayDialog::changeText() const { return change_->text(); }

// Has no upper limit, unlike the other two: cash handed over may exceed the price. The callback
// gets the full received amount and has to cap it itself.
void OrderCollectCashPayDialog::confirm() {
    const QString text = field_->text();
    const double v = collectAmountOf(text);
    if (!std::isfinite(v) || v <= 0 || !collectAmountTextValid(text)) {
        KeloNavigator::showToast(this, t().settlement.customPayDialog.invalidAmount, kCollectToastMs);
        return;
    }
    closeAndHand(v, args_.onConfirm);
}

// --- Balance ------------------------------------------------------------------

OrderCollectBalancePayDialog::OrderCollectBalancePayDialog(OrderCollectBalancePayArgs args, QWidget* parent)
    : OrderCollectAmountDialog(t().settlement.balanceDialog.title, dialogHeight, args.initPrice, args.maxPrice, parent),
      args_(std::move(args)) {
    QVBoxLayout* column = nullptr;
    QWidget* content = collectColumn(column);
    balance_ = keloLabel(QString(), 14, 400, KeloColor::text, nullptr);
    column->addWidget(balance_);
    column->addWidget(amountRow(t().settlement.balanceDialog.payAmount, 110));
    available_ = keloLabel(QString(), 14, 400, KeloColor::danger, nullptr);
    column->addWidget(available_);
    setContent(content);
    // Both labels were created empty and only retranslate fills them, so this comes after they
    // exist.
    bindTexts(this, [this](const Translations&) { retranslate(); });
}

void OrderCollectBalancePayDialog::retranslate() {
    const auto& tr = t().settlement.balanceDialog;
    ProviderScope* scope = ProviderScope::of(this);
    balance_->setText(tr.currentBalance(CurrencyFormat::formatByRef(scope, Number(args_.balance))));
    available_->setText(tr.availableBalance(CurrencyFormat::formatByRef(scope, Number(args_.maxPrice))));
}

QString OrderCollectBalancePayDialog::balanceText() const { return balance_->text(); }
QString OrderCollectBalancePayDialog::availableText() const { return available_->text(); }

// confirming_ stays set while the password question is open, so a second Confirm cannot start
// another one.
void OrderCollectBalancePayDialog::confirm() {
    if (confirming_) return;
    const QString text = field_->text();
    const double v = collectAmountOf(text);
    if (!std::isfinite(v) || v <= 0 || v > args_.maxPrice || !collectAmountTextValid(text)) {
        KeloNavigator::showToast(this, t().settlement.balanceDialog.enterPayAmount, kCollectToastMs);
        return;
    }
    confirming_ = true;
    if (!args_.needPassword) {
        confirming_ = false;
        closeAndHand(v, args_.onConfirm);
        return;
    }
    // The caller may supply its own question; otherwise the password dialog is used, and only its
    // result 1 counts as verified.
    auto ask = args_.askPassword;
    if (!ask)
        ask = [](const QWidget* context, qint64 memberId) {
            return showBalancePayPasswordDialog(context, {.verify = [memberId](const QString& password) {
                                             return SettlementApi().verifyPayPassword(memberId, password);
                                         }})
                .map([](const DialogResult& r) { return r == 1; });
        };
    // Guarded by the dialog: an answer after it closed does nothing.
    ask(this, args_.memberId).then(this, [this, v](bool verified) {
        // Cleared before the answer is looked at, so a refused password leaves Confirm usable. `v`
        // is the amount checked before the question, not what the field holds now.
        confirming_ = false;
        if (!verified) return;  // the dialog stays open with its amount
        closeAndHand(v, args_.onConfirm);
    });
}

// --- Custom -------------------------------------------------------------------

OrderCollectCustomPayDialog::OrderCollectCustomPayDialog(OrderCollectCustomPayArgs args, QWidget* parent)
    : OrderCollectAmountDialog(args.title, dialogHeight, args.initPrice, args.maxPrice, parent), args_(std::move(args)) {
    QVBoxLayout* column = nullptr;
    QWidget* content = collectColumn(column);
    column->addWidget(amountRow(t().settlement.customPayDialog.amount));
    setContent(content);
    amountChanged();
    bindTexts(this, [this](const Translations&) { amountChanged(); });
}

void OrderCollectCustomPayDialog::amountChanged() {
    bool number = false;
    const double v = field_->text().toDouble(&number);
    confirmButton()->setText(number && v == args_.maxPrice ? t().settlement.cashDialog.settle : t().common.confirm);
}

// The maximum itself is accepted: with 30 allowed, 30 passes and 30.01 gets the toast.
void OrderCollectCustomPayDialog::confirm() {
    const QString text = field_->text();
    const double v = collectAmountOf(text);
    if (!std::isfinite(v) || v <= 0 || v > args_.maxPrice || !collectAmountTextValid(text)) {
        KeloNavigator::showToast(this, t().settlement.customPayDialog.invalidAmount, kCollectToastMs);
        return;
    }
    closeAndHand(v, args_.onConfirm);
}

// The amount travels through args.onConfirm, not through the returned future: closeAndHand pops
// without a value.
Future<QVariant> showOrderCollectCashPayDialog(const QWidget* context, OrderCollectCashPayArgs args) {
    return KeloNavigator::showDialog(context, new OrderCollectCashPayDialog(std::move(args)));
}

Future<QVariant> showOrderCollectBalancePayDialog(const QWidget* context, OrderCollectBalancePayArgs args) {
    return KeloNavigator::showDialog(context, new OrderCollectBalancePayDialog(std::move(args)));
}

Future<QVariant> showOrderCollectCustomPayDialog(const QWidget* context, OrderCollectCustomPayArgs args) {
    return KeloNavigator::showDialog(context, new OrderCollectCustomPayDialog(std::move(args)));
}

}  // namespace kelo

#include "moc_order_collect_amount_dialogs.cpp"
