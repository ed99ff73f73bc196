/*
 * Builds the frame of the keypad dialogs and the amount field that goes into it. The two meet
 * through the caller: the frame passes each keypad key on through its key() signal without acting
 * on it, and the field takes it in applyKey(). There KeypadFocusSelection decides, before the key
 * is applied, whether the whole text is selected and so replaced, and afterwards notes the text
 * that resulted.
 */
#include "widgets/business/keypad_dialog_layout.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "utils/decimal.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_input_rules.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

// The spec is copied into spec_ because the confirm button and retranslate() use it long after the
// caller's own object may be gone. With an onConfirm the dialog does not close itself; the
// callback has to pop it.
KeypadDialogLayout::KeypadDialogLayout(const KeypadDialogLayoutSpec& spec, QWidget* parent)
    : KeloDialogLayout(dialogWidth, spec.height, nullptr, parent), spec_(spec) {
    // The row of buttons is 54 high with the buttons centred in it; 6 below
    // it keeps the space under the keypad what the callers' heights expect.
    setPadding(QMargins(24, 0, 24, 6));
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    // Kept for setContent(), which relies on the title being item 0 of this layout and inserts the
    // content at 1.
    column_ = layout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new KeloDialogHeader(
        {.title = spec.title, .padding = QMargins(), .hideClose = true, .textAlign = Qt::AlignHCenter}, column));
    // Takes up the height left over, which holds the keypad and the buttons at the bottom whatever
    // the content's height.
    layout->addStretch(1);
    keypad_ = new KeloNumericKeypad({.width = keypadSize.width(), .height = keypadSize.height(),
                                     .noDot = spec.noDot, .withClear = spec.withClear,
                                     .disabled = spec.keypadDisabled},
                                    column);
    keypad_->setFixedSize(keypadSize);
    connect(keypad_, &KeloNumericKeypad::key, this, &KeypadDialogLayout::key);
    layout->addWidget(keypad_, 0, Qt::AlignHCenter);
    layout->addSpacing(keypadBottomGap);
    auto* buttonRow = new QWidget(column);
    // The row is as wide as the keypad: two buttons of 216 take 432 of the 446, and the stretch
    // between them gets the other 14.
    buttonRow->setFixedSize(keypadSize.width(), buttonRowHeight);
    auto* buttons = new QHBoxLayout(buttonRow);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    cancel_ = new KeloButton({.type = KeloButtonType::outline, .size = buttonSize, .fontSize = 16}, buttonRow);
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .size = buttonSize, .fontSize = 16}, buttonRow);
    connect(cancel_, &KeloButton::tapped, this, [this] { KeloNavigator::pop(this); });
    connect(confirm_, &KeloButton::tapped, this, [this] {
        if (spec_.onConfirm) spec_.onConfirm();
        else KeloNavigator::pop(this, 1);
    });
    buttons->addWidget(cancel_, 0, Qt::AlignVCenter);
    buttons->addStretch(1);
    buttons->addWidget(confirm_, 0, Qt::AlignVCenter);
    layout->addWidget(buttonRow, 0, Qt::AlignHCenter);
    setChild(column);
    // Comes after the padding, the keypad and the button row are in place, since setContent()
    // measures all of them to find the height needed.
    if (spec.content) setContent(spec.content);
    bindTexts(this, [this](const Translations&) { retranslate(); });
}

// Setting the same widget again returns early, as it would otherwise be deleted and then inserted.
// content_ is a QPointer, so content destroyed elsewhere reads as null and the delete does
// nothing. Null just removes the old content.
void KeypadDialogLayout::setContent(QWidget* content) {
    if (content_ == content) return;
    delete content_;
    content_ = content;
    if (content) column_->insertWidget(1, content, 0, Qt::AlignHCenter);
    // The keypad and the buttons keep their full height under any content:
    // a content taller than the given height left room for grows the dialog
    // instead of laying the buttons over the keypad's bottom row.
    // The button row's own margins above and below its buttons may be given
    // up: they are spare room, not the keypad's.
    const QMargins pad = padding();
    const int spare = buttonRowHeight - buttonSize.height();
    // spare is 54 - 44 = 10. If title, content, keypad, gap and button row need 516 together,
    // needed is 0 + 516 + 6 - 10 = 512, and a dialog of 500 grows to 512. Smaller content set
    // later does not shrink it again.
    const int needed = pad.top() + column_->minimumSize().height() + pad.bottom() - spare;
    if (needed > height()) setFrameSize(width(), needed);
}

// A press on a child that takes no click focus falls to the dialog, and the focus proxy hands that
// focus on to the field.
void KeypadDialogLayout::keepFocusOn(QWidget* field) {
    setFocusPolicy(Qt::ClickFocus);
    setFocusProxy(field);
}

// A text given in the spec wins over the translation, so it stays as it is when the language
// changes.
void KeypadDialogLayout::retranslate() {
    cancel_->setText(spec_.cancelText.isEmpty() ? t().common.cancel : spec_.cancelText);
    confirm_->setText(spec_.confirmText.isEmpty() ? t().common.confirm : spec_.confirmText);
}

// amount_ starts as the given number and no amountChanged is emitted for it; the maximum is
// applied to keys.
KeypadAmountField::KeypadAmountField(const KeypadAmountFieldSpec& spec, QWidget* parent)
    : QWidget(parent), amount_(spec.initial), max_(spec.max) {
    controller_ = new KeloTextController(Decimal::dropZero(Number(spec.initial)), this);
    field_ = new KeloTextField({.controller = controller_,
                                .keypadField = true,
                                .fontSize = spec.fontSize,
                                .fontWeight = spec.fontWeight,
                                .textColor = spec.textColor.isValid() ? spec.textColor : KeloColor::text,
                                .textAlign = Qt::AlignRight,
                                .autofocus = true,
                                .readOnly = true},
                               this);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field_);
    // The shown amount is selected from the start too.
    controller_->selectAll();
    selection_ = new KeypadFocusSelection(field_, controller_);
}

KeypadFocusSelection::KeypadFocusSelection(KeloTextField* field, KeloTextController* controller)
    : QObject(controller), controller_(controller) {
    connect(field, &KeloTextField::focusChanged, this, [this](bool focused) {
        // A null typed_ means no key has been noted yet, so focus selects the text. After a key
        // left "5", focus coming back to "5" selects nothing; if code has since set "80", the
        // texts differ and it is selected again.
        if (!focused || (!typed_.isNull() && controller_->text() == typed_)) return;
        pending_ = true;
        QTimer::singleShot(0, this, [this] { beforeKey(); });
    });
}

// Called by both the timer and the next key. Whichever comes first makes the selection and clears
// pending_, so the later call cannot select over text just typed.
void KeypadFocusSelection::beforeKey() {
    if (!pending_) return;
    pending_ = false;
    controller_->selectAll();
}

void KeypadFocusSelection::afterKey() {
    typed_ = controller_->text();
    // Also cancels a selection requested while the key was being handled; its timer then finds
    // nothing pending.
    pending_ = false;
}

QString KeypadAmountField::text() const { return controller_->text(); }

// The order matters: beforeKey() makes an outstanding selection so that the key replaces it, and
// afterKey() must see the text as the key left it. The amount is read back from the text rather
// than worked out from the key, so both agree after the maximum has been applied.
void KeypadAmountField::applyKey(const QString& keyText, KeloKeyboardKeyType keyType) {
    selection_->beforeKey();
    std::optional<Number> max;
    if (max_) max = Number(*max_);
    doubleInsertByKeloKeypad(*controller_, keyType, keyText, {.callback = [this] {
        amount_ = keloNumberOrZero(controller_->text()).toReal();
        emit amountChanged(amount_);
    }, .max = max});
    selection_->afterKey();
}

}  // namespace kelo

#include "moc_keypad_dialog_layout.cpp"
