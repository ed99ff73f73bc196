#pragma once
// The six-digit pay password: six boxes with a dot per digit and a blinking
// caret in the first empty box, typed on the dialog's keypad (digits and
// "del") or a physical keyboard (digits, the numeric pad, Backspace, Enter).
// Confirm sends whatever was entered to the opener's check; a refusal shows
// the back-end's message in red and empties the entry, a pass closes the
// dialog with 1. The member balance and on-account payments use it.
//
//   showBalancePayPasswordDialog(this, {.title = tr.inputPassword,
//                                .verify = [=](const QString& pwd) { return api.verifyPayPassword(id, pwd); }});
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/result.h"
#include "widgets/business/keypad_dialog_layout.h"

#include <QPointer>

#include <functional>

class QLabel;
class QVariantAnimation;

namespace kelo {

// The pulsing caret of a password box: opacity 0 to 1 over 500 ms, decelerating, forth and back.
class PayBlinkingCursor : public QWidget {
    Q_OBJECT
public:
    explicit PayBlinkingCursor(QWidget* parent = nullptr);
    qreal opacity() const { return opacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QVariantAnimation* animation_;
    qreal opacity_ = 0;
};

// The six boxes; it takes the physical keyboard while it has the focus.
class PayPasswordEntry : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLength = 6;
    explicit PayPasswordEntry(QWidget* parent = nullptr);

    const QString& password() const { return password_; }
    void setPassword(const QString& password);
    // One keypad key: a digit while fewer than six, "del" the last digit.
    void applyKey(const QString& keyText, KeloKeyboardKeyType keyType);
    // Where the caret is drawn; -1 without focus or with six digits.
    int cursorBox() const;

signals:
    void edited();
    void submitted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeCursor();
    QRect boxRect(int index) const;

    QString password_;
    bool focused_ = true;
    PayBlinkingCursor* cursor_;
};

struct PayPasswordDialogSpec {
    QString title;  // empty: "输入密码" / "Enter Password"
    std::function<Future<ApiOutcome<BaseApiModel>>(const QString& password)> verify;
};

class BalancePayPasswordDialog : public KeypadDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogHeight = 520;

    explicit BalancePayPasswordDialog(PayPasswordDialogSpec spec, QWidget* parent = nullptr);
    PayPasswordEntry* entry() const { return entry_; }
    QString errorText() const;
    void handlePwdConfirm();

private:
    PayPasswordDialogSpec spec_;
    PayPasswordEntry* entry_;
    QLabel* error_;
    bool checking_ = false;
};

// Closes with 1 after a passed check; Cancel gives no result.
Future<DialogResult> showBalancePayPasswordDialog(const QWidget* context, PayPasswordDialogSpec spec);

}  // namespace kelo
