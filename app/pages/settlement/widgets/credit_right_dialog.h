#pragma once
// The points dialog: how many of the member's points this checkout uses. It
// proposes the points in use (or the most usable), previews what they take
// off (rounded up to the next cent, in the customer's favour, and at most
// what points may take off) and on Confirm records the points (none when the
// entry is empty or 0) and re-prices; the back-end computes the discount.
//
//   showCreditRightDialog(page, notifiers);
#include "pages/settlement/widgets/checkout_notifiers.h"
#include "widgets/business/keypad_dialog_layout.h"

class QLabel;

namespace kelo {

class CreditRightDialog : public KeypadDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogHeight = 580;

    explicit CreditRightDialog(CheckoutNotifiers checkout, QWidget* parent = nullptr);

    KeypadAmountField* pointsField() const { return field_; }
    // The field the shared dialog tests select.
    KeypadAmountField* amountField() const { return field_; }
    qint64 points() const { return points_; }
    double cashOff() const { return cashOff_; }
    QString cashOffText() const;
    QString creditText() const;
    QString hintText() const;

    void creditChangeInsert(const QString& keyText, KeloKeyboardKeyType keyType);

private:
    void confirm();
    void retranslate();
    AssistantOrderCreditData credit() const;

    CheckoutNotifiers checkout_;
    qint64 points_ = 0;
    qint64 maxPoints_ = 0;
    double cashOff_ = 0;
    double maxCashOff_ = 0;
    qint64 discountRate_ = 0;
    KeypadAmountField* field_;
    QLabel* credit_;
    QLabel* cashOffLabel_;
    QLabel* hint_;
};

Future<QVariant> showCreditRightDialog(const QWidget* context, CheckoutNotifiers checkout);

}  // namespace kelo
