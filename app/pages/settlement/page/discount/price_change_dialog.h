#pragma once
// The price override's keypad dialog: the amount due before any override,
// and the new amount due typed on the keypad (at most two decimals, never
// above that amount). It opens with the request's current override selected
// so the first key replaces it. Confirm stays off until a key was typed:
// the starting text of a fresh order is 0.0, and taking it as it stands
// would make the order free with one tap.
#include "widgets/business/keypad_dialog_layout.h"

#include <optional>

namespace kelo {

class PriceChangeDialog : public KeypadDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogHeight = 540;
    // `startText` the request's override ("0.0" when none), `reduction` what
    // the current override takes off, `due` the amount due now.
    PriceChangeDialog(const QString& startText, double reduction, double due, QWidget* parent = nullptr);
    double maximum() const { return max_; }
    KeypadAmountField* amountField() const { return amount_; }
    bool typed() const { return typed_; }

private:
    double max_ = 0;
    bool typed_ = false;
    KeypadAmountField* amount_;
};

// The entered text, or nothing when cancelled or closed.
Future<std::optional<QString>> showPriceChangeDialog(const QWidget* context, const QString& startText, double reduction,
                                                     double due);

}  // namespace kelo
