/*
 * Asks for a new price on a keypad and hands back the text as typed. The constructor derives the
 * highest amount from the reduction and the sum due, and each key goes to the amount field and
 * unlocks the confirm button. Confirm pops the dialog with the field's text, which
 * showPriceChangeDialog() turns into an optional string.
 */
#include "pages/settlement/page/discount/price_change_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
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

#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

PriceChangeDialog::PriceChangeDialog(const QString& startText, double reduction, double due, QWidget* parent)
    : KeypadDialogLayout({.title = t().settlement.priceChangeDialog.title,
                          .height = dialogHeight,
                          // Confirm closes with the text as typed; the caller reads it.
                          .onConfirm = [this] { KeloNavigator::pop(this, amount_->text()); }},
                         parent) {
    // The limit is the price before the reduction: 5 taken off with 95 due allows up to 100. If
    // the decimal sum gives no result, the plain sum below stands in.
    auto r = Decimal::getNum(DecimalMethod::add, reduction, due);
    max_ = r ? *r : reduction + due;
    amount_ = new KeypadAmountField({.max = max_});
    amount_->controller()->setText(startText);
    auto* content = new QWidget;
    auto* v = new QVBoxLayout(content);
    v->setContentsMargins(0, 0, 0, 12);
    v->setSpacing(12);
    const auto& tr = t().settlement.priceChangeDialog;
    v->addWidget(keloLabel(tr.needPay(CurrencyFormat::formatByRef(ProviderScope::of(parent), max_)), 14, 400,
                           KeloColor::text, content));
    v->addWidget(new TextInputLayout({.label = tr.field, .width = KeypadDialogLayout::keypadSize.width()}, amount_, content));
    setContent(content);
    // The start text alone cannot be confirmed with the button; the first key enables it, even if
    // the amount ends up the same.
    confirmButton()->setButtonDisabled(true);
    connect(this, &KeypadDialogLayout::key, this, [this](const QString& key, KeloKeyboardKeyType type) {
        amount_->applyKey(key, type);
        typed_ = true;
        confirmButton()->setButtonDisabled(false);
    });
    keepFocusOn(amount_->field()->editor());
}

Future<std::optional<QString>> showPriceChangeDialog(const QWidget* context, const QString& startText, double reduction,
                                                     double due) {
    auto* dialog = new PriceChangeDialog(startText, reduction, due);
    return KeloNavigator::showDialog(context, dialog).map([](const QVariant& v) -> std::optional<QString> {
        // An invalid variant means the dialog closed without a text. Confirming an emptied field
        // is different: it yields an empty string, not nullopt, so callers have to handle both.
        if (!v.isValid()) return std::nullopt;
        return v.toString();
    });
}

}  // namespace kelo

#include "moc_price_change_dialog.cpp"
