#pragma once
// The cash dialog of a checkout: the cash handed over, the change, three
// quick amounts and the keypad. It opens proposing what is due (or the cash
// entered earlier in this checkout); the first key replaces that. Cash that
// covers what is due pays the order at once, with the excess as change;
// less is recorded as part of the payment. In quick-pay and reservation mode
// the cash must cover the whole amount; in reservation mode it goes to the
// deposit flow instead of the request.
//
//   showCashPayDialog(page, notifiers, {.isQuickPay = true});
#include "pages/settlement/widgets/checkout_notifiers.h"
#include "widgets/business/keypad_dialog_layout.h"

#include <QList>

class QLabel;

namespace kelo {

class KeloButton;

struct CashPayDialogArgs {
    bool isQuickPay = false;
    bool isReserveOrder = false;
};

class CashPayDialog : public KeypadDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogHeight = 580;
    static constexpr double quickAmounts[] = {10, 50, 100};

    CashPayDialog(CheckoutNotifiers checkout, CashPayDialogArgs args = {}, QWidget* parent = nullptr);

    double received() const { return received_; }
    double change() const { return change_; }
    double due() const { return due_; }
    KeypadAmountField* amountField() const { return amount_; }
    QString changeText() const;
    const QList<KeloButton*>& quickButtons() const { return quick_; }

    // One key (or a quick amount, as a whole-number key).
    void priceChangeInsert(const QString& keyText, KeloKeyboardKeyType keyType);

private:
    void confirm();
    void refresh();

    CheckoutNotifiers checkout_;
    CashPayDialogArgs args_;
    KeypadAmountField* amount_;
    QLabel* change_label_;
    QList<KeloButton*> quick_;
    double received_ = 0;
    double change_ = 0;
    double due_ = 0;
};

Future<QVariant> showCashPayDialog(const QWidget* context, CheckoutNotifiers checkout, CashPayDialogArgs args = {});

}  // namespace kelo
