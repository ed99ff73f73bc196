#pragma once
// The dialog of one of the store's own pay methods: the amount it pays, at
// most what it already holds plus what is still to pay. The amount is
// recorded among the request's custom payments; when it settles the rest of
// the bill, the payment starts too. In reservation mode the amount is the
// deposit still to pay, fixed, and goes to the deposit flow.
//
//   showCustomPayDialog(page, notifiers, {.payment = method});
#include "pages/settlement/apis/custom_payment.h"
#include "pages/settlement/widgets/checkout_notifiers.h"
#include "widgets/business/keypad_dialog_layout.h"

namespace kelo {

struct CustomPayDialogArgs {
    CustomPayment payment;
    bool isReserveOrder = false;
};

class CustomPayDialog : public KeypadDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogHeight = 520;

    CustomPayDialog(CheckoutNotifiers checkout, CustomPayDialogArgs args, QWidget* parent = nullptr);

    double amount() const { return amount_; }
    double maxAmount() const { return max_; }
    KeypadAmountField* amountField() const { return field_; }

    void priceChangeInsert(const QString& keyText, KeloKeyboardKeyType keyType);

private:
    void confirm();
    void saveCustomPay();
    void refresh();

    CheckoutNotifiers checkout_;
    CustomPayDialogArgs args_;
    KeypadAmountField* field_ = nullptr;
    double amount_ = 0;
    double max_ = 0;
};

Future<QVariant> showCustomPayDialog(const QWidget* context, CheckoutNotifiers checkout, CustomPayDialogArgs args);

}  // namespace kelo
