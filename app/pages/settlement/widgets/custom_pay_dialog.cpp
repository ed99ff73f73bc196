/*
 * Takes the amount that one pay method is to pay and writes it into the shared request. The
 * constructor works out the opening amount and the limit, keypad keys go through the field into
 * amount_, and refresh() words the button by comparing the two. Confirm saves, re-prices and, when
 * the amount equals the limit, starts the payment; saving has to come first because the later
 * steps work from the edited request. A reservation leaves this path early and goes to the deposit
 * flow.
 */
#include "pages/settlement/widgets/custom_pay_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_text_input_layout.h"

#include <QVBoxLayout>

#include <algorithm>

namespace kelo {

// The base is built before the members, so the title reads args.payment.name while args is still
// whole; args_ takes it over afterwards.
CustomPayDialog::CustomPayDialog(CheckoutNotifiers checkout, CustomPayDialogArgs args, QWidget* parent)
    : KeypadDialogLayout({.title = args.payment.name, .height = dialogHeight, .onConfirm = [this] { confirm(); }},
                         parent),
      checkout_(std::move(checkout)),
      args_(std::move(args)) {
    const double remain = checkout_.remainPayPrice();
    amount_ = max_ = remain;
    if (checkout_.request) {
        const QList<CustomPayItem> items = checkout_.request->state().customPayData.value_or(QList<CustomPayItem>{});
        const auto held = std::find_if(items.begin(), items.end(), [this](const CustomPayItem& item) {
            return item.customPayType == args_.payment.payType;
        });
        // The method may take back what it holds plus what is still to pay.
        if (held != items.end()) {
            // With 30 still to pay and 20 already held, the field opens at 20 and its limit is 50.
            amount_ = held->customPayPrice;
            max_ = addMoney(remain, held->customPayPrice);
        }
    }

    auto* content = new QWidget;
    content->setFixedWidth(keypadSize.width());
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 8, 0, 16);
    field_ = new KeypadAmountField({.initial = amount_, .max = max_});
    column->addWidget(new TextInputLayout(
        {.label = t().settlement.customPayDialog.amount, .width = keypadSize.width(), .greyed = args_.isReserveOrder},
        field_));
    setContent(content);

    // The deposit is what it is: the keypad changes nothing then.
    if (!args_.isReserveOrder) connect(this, &KeypadDialogLayout::key, this, &CustomPayDialog::priceChangeInsert);
    keepFocusOn(field_->field()->editor());
    bindTexts(this, [this](const Translations&) { refresh(); });
}

void CustomPayDialog::priceChangeInsert(const QString& keyText, KeloKeyboardKeyType keyType) {
    field_->applyKey(keyText, keyType);
    // Read back from the field, so the amount compared and saved is the one the field holds after
    // the key.
    amount_ = field_->amount();
    refresh();
}

void CustomPayDialog::refresh() {
    confirmButton()->setText(amount_ == max_ ? t().settlement.cashDialog.settle : t().common.confirm);
}

void CustomPayDialog::confirm() {
    // Checked before the two modes part: zero records nothing and leaves the dialog open.
    if (amount_ <= 0) {
        KeloNavigator::showToast(this, t().settlement.customPayDialog.invalidAmount);
        return;
    }
    if (args_.isReserveOrder) {
        if (checkout_.reserve)
            checkout_.reserve->handleOrderSubmitSuccess({.direct = true, .payments = {}, .payType = args_.payment.payType});
        KeloNavigator::pop(this);
        return;
    }
    saveCustomPay();
    // Neither is awaited: the payment reads the request as edited, and a
    // failing confirm is the confirm notifier's to handle.
    if (checkout_.confirm) checkout_.confirm->orderConfirm();
    if (amount_ == max_ && checkout_.submit) checkout_.submit->startOrderPay();
    KeloNavigator::pop(this);
}

void CustomPayDialog::saveCustomPay() {
    if (!checkout_.request) return;
    OrderConfirmReq& req = checkout_.request->state();
    QList<CustomPayItem> items = req.customPayData.value_or(QList<CustomPayItem>{});
    const CustomPayItem item{.customPayType = args_.payment.payType, .customPayPrice = amount_, .customPayName = {}};
    const auto same = std::find_if(items.begin(), items.end(),
                                   [&](const CustomPayItem& i) { return i.customPayType == item.customPayType; });
    // One item per pay type: confirming the same method again replaces its amount instead of
    // adding a second item.
    if (same != items.end()) *same = item;
    else items << item;
    req.customPayData = items;
    // Has to follow the assignment above, since it is handed the request with the new list in it.
    syncLegacyCustomPay(req);
}

Future<QVariant> showCustomPayDialog(const QWidget* context, CheckoutNotifiers checkout, CustomPayDialogArgs args) {
    return KeloNavigator::showDialog(context, new CustomPayDialog(std::move(checkout), std::move(args)));
}

}  // namespace kelo

#include "moc_custom_pay_dialog.cpp"
