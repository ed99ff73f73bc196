#pragma once
// The open-shift dialog: the current shift (or the cashier), the opening cash
// typed on the keypad, and the opening itself through the open-shift check
// (HandoverOpen). Every caller opens it without arguments; it closes with 1
// once the opening has been sent, with nothing after "Later" or a tap outside.
//
//   showStartWorkDialog(this).then(this, [this](DialogResult r) { if (r == 1) ...; });
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/business/keypad_dialog_layout.h"

namespace kelo {

class KeloElidedLabel;

class StartWorkDialog : public KeypadDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogHeight = 570;

    explicit StartWorkDialog(QWidget* parent = nullptr);
    double pettyCash() const { return amount_->amount(); }
    KeypadAmountField* amountField() const { return amount_; }
    // The heading as shown: the shift or cashier line, or "" for none.
    QString heading() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void openShift();

    KeloElidedLabel* heading_;
    KeypadAmountField* amount_;
};

Future<DialogResult> showStartWorkDialog(const QWidget* context);

}  // namespace kelo
