/*
 * Lets a member choose how many points to spend on the order and previews the cash they take off.
 * The opening values and limits come from the last confirm answer, read through credit(). Each key
 * then goes through creditChangeInsert, which updates points_ and cashOff_ and has retranslate
 * redraw the labels. confirm writes the entered points into the request before it starts the
 * re-pricing, then closes the dialog.
 */
#include "pages/settlement/widgets/credit_right_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/settlement/flow/settlement_amounts.h"
#include "provider/provider_scope.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_text_input_layout.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kCreditBoxGap = 12;

}  // namespace

// Falls back to a default-constructed value when there is no confirm notifier or no answer yet, so
// callers need no null check. It looks the answer up on each call, so a later call can see newer
// data.
AssistantOrderCreditData CreditRightDialog::credit() const {
    const OrderConfirmModel* answer = checkout_.confirm ? checkout_.confirm->answer() : nullptr;
    return answer ? answer->creditData : AssistantOrderCreditData{};
}

CreditRightDialog::CreditRightDialog(CheckoutNotifiers checkout, QWidget* parent)
    : KeypadDialogLayout({.title = t().settlement.creditDialog.title,
                          .height = dialogHeight,
                          .onConfirm = [this] { confirm(); },
                          .noDot = true},
                         parent),
      checkout_(std::move(checkout)) {
    const AssistantOrderCreditData c = credit();
    maxCashOff_ = c.canDiscountPrice;
    // In the answer, usedCredit is the most points that may be used and usedCreditVal the number
    // chosen; in the request, usedCredit is only a yes/no flag. This limit is taken once and caps
    // the keys for as long as the dialog is open.
    maxPoints_ = c.usedCredit;
    // An earlier choice wins over the maximum: with usedCredit 500 and usedCreditVal 200 the field
    // opens at 200, and with usedCreditVal 0 it opens at 500.
    points_ = c.usedCreditVal != 0 ? c.usedCreditVal : c.usedCredit;
    // What the back-end says at first; keys compute the preview.
    cashOff_ = c.usedCreditDiscountPrice != 0 ? c.usedCreditDiscountPrice : c.canDiscountPrice;
    discountRate_ = points_ > 0 ? c.discountRate : 0;

    auto* content = new QWidget;
    content->setFixedWidth(keypadSize.width());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 4, 0, 12);
    column->setSpacing(10);
    credit_ = keloLabel(QString(), 14, 400, KeloColor::text, nullptr);
    column->addWidget(credit_);
    const int boxWidth = (keypadSize.width() - kCreditBoxGap) / 2;
    auto* boxes = new QHBoxLayout;
    boxes->setSpacing(kCreditBoxGap);
    field_ = new KeypadAmountField({.initial = double(points_)});
    boxes->addWidget(new TextInputLayout(
        {.label = t().settlement.creditDialog.usedCredit, .width = boxWidth, .labelWidth = 104, .hideCurrency = true}, field_));
    cashOffLabel_ = keloLabel(QString(), 20, 600, KeloColor::danger, nullptr);
    cashOffLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    boxes->addWidget(new TextInputLayout(
        {.label = t().settlement.creditDialog.discountAmount, .width = boxWidth, .labelWidth = 84, .hideCurrency = true},
        cashOffLabel_));
    column->addLayout(boxes);
    hint_ = keloLabel(QString(), 14, 400, KeloColor::secondaryText, nullptr);
    hint_->setWordWrap(true);
    column->addWidget(hint_);
    setContent(content);

    connect(this, &KeypadDialogLayout::key, this, &CreditRightDialog::creditChangeInsert);
    keepFocusOn(field_->field()->editor());
    // Bound after the labels exist, because retranslate writes to all three of them.
    bindTexts(this, [this](const Translations&) { retranslate(); });
}

void CreditRightDialog::creditChangeInsert(const QString& keyText, KeloKeyboardKeyType) {
    // The insertion has to stay between beforeKey and afterKey, so the selection helper is told
    // both before and after the text changes.
    field_->selection()->beforeKey();
    intInsertByKeloKeypad({}, *field_->controller(), keyText, {.max = Number(maxPoints_)});
    field_->selection()->afterKey();
    bool ok = false;
    // An emptied field does not parse as a number and counts as 0 points. points_ must be set
    // before the cash-off is worked out from it, and both before retranslate shows the result.
    const qint64 value = field_->controller()->text().toLongLong(&ok);
    points_ = ok ? value : 0;
    cashOff_ = pointsCashOff(points_, discountRate_, maxCashOff_);
    retranslate();
}

void CreditRightDialog::retranslate() {
    const auto& tr = t().settlement.creditDialog;
    ProviderScope* scope = ProviderScope::of(this);
    const AssistantOrderCreditData c = credit();
    credit_->setText(tr.currentCredit(QString::number(c.credit)));
    // Shows the stored preview, so a language change leaves the entered amount alone; the balance
    // and the hint are read afresh from the answer.
    cashOffLabel_->setText(CurrencyFormat::formatByRef(scope, Number(cashOff_)));
    hint_->setText(tr.maxUsable(QString::number(c.usedCredit), CurrencyFormat::formatByRef(scope, Number(c.canDiscountPrice))));
}

QString CreditRightDialog::cashOffText() const { return cashOffLabel_->text(); }
QString CreditRightDialog::creditText() const { return credit_->text(); }
QString CreditRightDialog::hintText() const { return hint_->text(); }

void CreditRightDialog::confirm() {
    const QString text = field_->controller()->text();
    if (checkout_.request) {
        OrderConfirmReq& req = checkout_.request->state();
        // An empty field or a single 0 means no points: the flag goes off and the count to 0,
        // which also cancels an earlier choice. A text of 200 sets the flag and records 200.
        const bool use = !text.isEmpty() && text != u"0";
        req.usedCredit = use;
        req.usedCreditVal = use ? text.toLongLong() : 0;
    }
    // Started only after the request holds the new points. The result is not awaited, so the
    // dialog closes even if the re-pricing fails.
    if (checkout_.confirm) checkout_.confirm->orderConfirm();
    KeloNavigator::pop(this);
}

Future<QVariant> showCreditRightDialog(const QWidget* context, CheckoutNotifiers checkout) {
    return KeloNavigator::showDialog(context, new CreditRightDialog(std::move(checkout)));
}

}  // namespace kelo

#include "moc_credit_right_dialog.cpp"
