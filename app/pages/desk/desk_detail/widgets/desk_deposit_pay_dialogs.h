#pragma once
// The two keypad dialogs before a table deposit is recorded. Cash takes the
// money handed over (at least the deposit) and shows the change; a text
// typed that is not an amount of at most two decimals empties the field.
// A custom pay method takes the deposit itself: its keys cannot go past it
// and Confirm needs at least it, so only the exact amount passes. Both close
// with the amount on success and with nothing on Cancel or a tap outside.
#include "pages/settlement/apis/custom_payment.h"
#include "widgets/business/keypad_dialog_layout.h"

#include <QString>

#include <optional>

class QLabel;

namespace kelo {

class KeloTextController;
class KeloTextField;

// The cash field's rule for typed text: kept when empty or an amount of at
// most two decimals, else emptied.
QString depositCashTyped(const QString& text);
// The change of `received` for `deposit`: their difference when more was handed over, else 0.
double depositCashChange(double received, double deposit);

class DeskDepositCashPayDialog : public KeypadDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogHeight = 500;
    explicit DeskDepositCashPayDialog(double deposit, QWidget* parent = nullptr);
    double received() const { return received_; }
    double change() const { return change_; }
    KeloTextController* controller() const { return controller_; }
    KeloTextField* field() const { return field_; }
    QString changeText() const;
    void priceChangeInsert(const QString& keyText, KeloKeyboardKeyType keyType);
    void confirm();

private:
    void refresh();

    double deposit_;
    double received_;
    double change_ = 0;
    KeloTextController* controller_;
    KeloTextField* field_;
    QLabel* change_label_;
};

class DeskDepositCustomPayDialog : public KeypadDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogHeight = 500;
    DeskDepositCustomPayDialog(const CustomPayment& payment, double deposit, QWidget* parent = nullptr);
    double amount() const;
    KeypadAmountField* amountField() const { return field_; }
    void confirm();

private:
    void refresh();

    double deposit_;
    KeypadAmountField* field_;
};

// The amounts confirmed, or nothing.
Future<std::optional<double>> showDeskDepositCashPayDialog(const QWidget* context, double deposit);
Future<std::optional<double>> showDeskDepositCustomPayDialog(const QWidget* context, const CustomPayment& payment,
                                                             double deposit);

}  // namespace kelo
