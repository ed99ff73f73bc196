#pragma once
// The numeric-keypad dialogs' frame and their amount field.
//
// KeypadDialogLayout: 494 wide of a given height: the centred title (no close
// icon), the caller's content, the 446 × 282 numeric keypad with 20 below it
// and a 54-high row of Cancel (closes without a result) and Confirm (the
// caller's callback) at its two ends. `noDot` makes the keypad integer-only
// (codes, passwords, points); a disabled keypad ignores every key while
// Cancel and Confirm still work.
// KeypadAmountField: the amount line that only the keypad types into: it
// takes the focus when shown, selects its whole text whenever it gains the
// focus (so the first key replaces what shows), applies each key by the
// two-decimal rule and reads its text as the amount (0 when it is no number).
//
//   auto* field = new KeypadAmountField({.initial = 100.0});
//   auto* dialog = new KeypadDialogLayout({.title = tr.title, .height = 500,
//                                          .content = new TextInputLayout({...}, field),
//                                          .onConfirm = [=] { KeloNavigator::pop(dialog, field->amount()); }});
//   connect(dialog, &KeypadDialogLayout::key, field, &KeypadAmountField::applyKey);
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_keypad.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace kelo {

class KeloTextField;
class KeloTextController;

struct KeypadDialogLayoutSpec {
    QString title;
    int height = 500;
    QWidget* content = nullptr;     // the dialog owns it
    std::function<void()> onConfirm;  // absent: close with 1
    QString cancelText;             // empty: "取消" / "Cancel"
    QString confirmText;            // empty: "确定" / "Confirm"
    bool noDot = false;  // integer only: no "." key
    bool withClear = false;
    bool keypadDisabled = false;
};

class KeypadDialogLayout : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 494;
    static constexpr QSize keypadSize{446, 282};
    static constexpr QSize buttonSize{216, 44};
    static constexpr int keypadBottomGap = 20;
    static constexpr int buttonRowHeight = 54;

    explicit KeypadDialogLayout(const KeypadDialogLayoutSpec& spec, QWidget* parent = nullptr);
    // Replaces the content between the title and the keypad; the dialog owns it.
    void setContent(QWidget* content);
    // A tap anywhere in the dialog (a key above all) leaves the focus, and so
    // the selection, on `field` instead of moving it to the dialog.
    void keepFocusOn(QWidget* field);
    KeloNumericKeypad* keypad() const { return keypad_; }
    void setKeypadDisabled(bool disabled) { keypad_->setKeypadDisabled(disabled); }
    KeloButton* cancelButton() const { return cancel_; }
    KeloButton* confirmButton() const { return confirm_; }

signals:
    // Every key tap, with its text and kind.
    void key(const QString& keyText, kelo::KeloKeyboardKeyType keyType);

private:
    void retranslate();

    KeypadDialogLayoutSpec spec_;
    QVBoxLayout* column_;
    QPointer<QWidget> content_;
    KeloNumericKeypad* keypad_;
    KeloButton* cancel_;
    KeloButton* confirm_;
};

// Selects a keypad field's whole text whenever it gains the focus, so that the
// first key replaces what shows (a preset or a current value). The selection is
// made once the editor has handled its own focus event and the tap that gave
// it, which would otherwise place the caret over it; a key that comes before
// that calls beforeKey() and makes it first. Owned by the controller.
class KeypadFocusSelection : public QObject {
public:
    KeypadFocusSelection(KeloTextField* field, KeloTextController* controller);
    // Selects the whole text if the focus came and its selection is not made yet.
    void beforeKey();
    // Notes what the cashier's key made of the text: a focus that comes back
    // to a text the cashier typed (a keypad that takes the focus on each key)
    // selects nothing, so the next key goes after it.
    void afterKey();

private:
    KeloTextController* controller_;
    QString typed_;
    bool pending_ = false;
};

struct KeypadAmountFieldSpec {
    double initial = 0;  // shown without trailing fraction zeros
    qreal fontSize = 20;
    int fontWeight = 600;
    QColor textColor;    // invalid: the main text colour
    std::optional<double> max;  // a text above it becomes the maximum's own text
};

class KeypadAmountField : public QWidget {
    Q_OBJECT
public:
    explicit KeypadAmountField(const KeypadAmountFieldSpec& spec = {}, QWidget* parent = nullptr);
    // The text read as a number; 0 for an empty text or a lone ".".
    double amount() const { return amount_; }
    QString text() const;
    KeloTextField* field() const { return field_; }
    KeloTextController* controller() const { return controller_; }
    // For a dialog that applies its keys by a rule of its own: around each key.
    KeypadFocusSelection* selection() const { return selection_; }

    // One keypad key, by the two-decimal rule, within the maximum if one was given.
    void applyKey(const QString& keyText, kelo::KeloKeyboardKeyType keyType);

signals:
    void amountChanged(double amount);

private:
    KeloTextController* controller_;
    KeloTextField* field_;
    KeypadFocusSelection* selection_;
    double amount_ = 0;
    std::optional<double> max_;
};

}  // namespace kelo
