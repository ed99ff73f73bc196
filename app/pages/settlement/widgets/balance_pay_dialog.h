#pragma once
// The member balance dialog: how much of the member's stored value this
// checkout uses. It shows the balance (frozen parts included, with a warning
// that they are spendable the next day) and the most that may be used: what
// the balance already pays plus what is still to pay, capped by what the
// back-end allows (exactly that when a promotion given up by balance payment
// is in play). Confirm asks for the pay password when the member has one,
// records the amount in the request and re-prices; it never starts the payment.
//
//   showBalancePayDialog(page, notifiers);
#include "pages/settlement/widgets/checkout_notifiers.h"
#include "widgets/business/keypad_dialog_layout.h"

class QLabel;

namespace kelo {

struct BalancePayLimits {
    double amount = 0;  // proposed
    double max = 0;
};
// The proposed amount and maximum of a checkout's balance payment.
BalancePayLimits balancePayLimits(const OrderConfirmReq& request, const OrderConfirmModel* answer, double remainPayPrice);

class BalancePayDialog : public KeypadDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogHeight = 600;

    explicit BalancePayDialog(CheckoutNotifiers checkout, QWidget* parent = nullptr);

    KeypadAmountField* amountField() const { return field_; }
    double maxAmount() const { return limits_.max; }
    QString balanceText() const;
    QString frozenText() const;  // empty without frozen balance
    QString availableText() const;

private:
    void confirm();
    void record();
    void retranslate();

    CheckoutNotifiers checkout_;
    BalancePayLimits limits_;
    double balance_ = 0;
    double frozen_ = 0;
    KeypadAmountField* field_;
    QLabel* balanceLabel_;
    QWidget* frozenTip_ = nullptr;
    QLabel* frozenLabel_ = nullptr;
    QLabel* available_;
};

Future<QVariant> showBalancePayDialog(const QWidget* context, CheckoutNotifiers checkout);

}  // namespace kelo
