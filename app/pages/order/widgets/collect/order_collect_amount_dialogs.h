#pragma once
// The amount dialogs of the collect dialog's pay methods, each on the keypad
// frame: cash (what the customer hands over, with the change and the quick
// amounts 10, 50 and 100), member balance (up to what the balance may pay,
// behind the member's pay password when one is set) and one custom pay
// method (up to the rest). Each closes itself first and then hands the
// amount to its callback; Cancel closes without one.
//
//   showOrderCollectCashPayDialog(this, {.payPrice = 30, .initPrice = 30, .onConfirm = [](double v) { ... }});
#include "utils/future.h"
#include "widgets/business/keypad_dialog_layout.h"

#include <QList>
#include <QString>

#include <functional>

class QLabel;

namespace kelo {

class KeloButton;

// "^\d+\.?\d{0,2}$": digits, an optional point, at most two decimals.
bool collectAmountTextValid(const QString& text);
// The text as a number, 0 when it is none.
double collectAmountOf(const QString& text);

// What the three share: the amount field, the keypad's keys and the check of Confirm.
class OrderCollectAmountDialog : public KeypadDialogLayout {
    Q_OBJECT
public:
    KeypadAmountField* amountField() const { return field_; }
    QString amountText() const;
    // Puts `text` in the field as typed (tests and quick amounts).
    void setAmountText(const QString& text);
    // Applies one keypad key to the amount.
    void priceChangeInsert(const QString& keyText, KeloKeyboardKeyType keyType);
    // Confirm as the button does it.
    virtual void confirm() = 0;

protected:
    OrderCollectAmountDialog(const QString& title, int height, double initPrice, std::optional<double> max,
                             QWidget* parent);
    // The row of the amount field with `label`.
    QWidget* amountRow(const QString& label, int labelWidth = 72);
    virtual void amountChanged() {}
    void closeAndHand(double value, const std::function<void(double)>& onConfirm);

    KeypadAmountField* field_;
};

struct OrderCollectCashPayArgs {
    double payPrice = 0;   // the rest the cash may cover
    double initPrice = 0;
    std::function<void(double received)> onConfirm;
};

class OrderCollectCashPayDialog : public OrderCollectAmountDialog {
    Q_OBJECT
public:
    static constexpr int dialogHeight = 560;
    static constexpr std::array<double, 3> quickAmounts{10, 50, 100};

    explicit OrderCollectCashPayDialog(OrderCollectCashPayArgs args, QWidget* parent = nullptr);
    double inputPrice() const { return inputPrice_; }
    double changePrice() const { return changePrice_; }
    QString changeText() const;
    const QList<KeloButton*>& quickButtons() const { return quick_; }
    void confirm() override;

private:
    void amountChanged() override;
    void retranslate();

    OrderCollectCashPayArgs args_;
    double inputPrice_ = 0;
    double changePrice_ = 0;
    QLabel* change_;
    QList<KeloButton*> quick_;
};

struct OrderCollectBalancePayArgs {
    qint64 memberId = 0;
    bool needPassword = false;
    double balance = 0;
    double maxPrice = 0;
    double initPrice = 0;
    std::function<void(double amount)> onConfirm;
    // Asks for the member's pay password: true once the back-end verified it.
    // Empty: the pay password dialog against the member endpoint.
    std::function<Future<bool>(const QWidget* context, qint64 memberId)> askPassword;
};

class OrderCollectBalancePayDialog : public OrderCollectAmountDialog {
    Q_OBJECT
public:
    static constexpr int dialogHeight = 590;

    explicit OrderCollectBalancePayDialog(OrderCollectBalancePayArgs args, QWidget* parent = nullptr);
    bool confirming() const { return confirming_; }
    QString balanceText() const;
    QString availableText() const;
    void confirm() override;

private:
    void retranslate();

    OrderCollectBalancePayArgs args_;
    bool confirming_ = false;
    QLabel* balance_;
    QLabel* available_;
};

struct OrderCollectCustomPayArgs {
    QString title;
    double maxPrice = 0;
    double initPrice = 0;
    std::function<void(double amount)> onConfirm;
};

class OrderCollectCustomPayDialog : public OrderCollectAmountDialog {
    Q_OBJECT
public:
    static constexpr int dialogHeight = 500;

    explicit OrderCollectCustomPayDialog(OrderCollectCustomPayArgs args, QWidget* parent = nullptr);
    void confirm() override;

private:
    void amountChanged() override;

    OrderCollectCustomPayArgs args_;
};

Future<QVariant> showOrderCollectCashPayDialog(const QWidget* context, OrderCollectCashPayArgs args);
Future<QVariant> showOrderCollectBalancePayDialog(const QWidget* context, OrderCollectBalancePayArgs args);
Future<QVariant> showOrderCollectCustomPayDialog(const QWidget* context, OrderCollectCustomPayArgs args);

}  // namespace kelo
