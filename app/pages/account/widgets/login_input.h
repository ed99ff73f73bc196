#pragma once
// The sign-in input: a 384 × 70 box for a mobile number, a password (shown
// as "•") or an SMS code with its send-code link; also a plain text box.
// The border turns blue while it has the focus; a clear button shows while
// there is text.
//
//   auto* phone = new LoginInput({.value = state->mobile(), .type = LoginInputType::phone, .maxLength = 11}, this);
//   connect(phone, &LoginInput::changed, state, &AccountNotifier::setMobile);
//
// The send-code link checks the mobile number, asks for a picture captcha and
// sends the code with it; then it counts down 60 s before it sends again.
#include "request/api/sms_code_send.h"

#include <QColor>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace kelo {

class AccountLink;
class KeloGlyphButton;
class KeloTextController;
class KeloTextField;

enum class LoginInputType { text, phone, password, sms };

struct LoginInputSpec {
    QString value;  // the initial text
    QString hint;
    LoginInputType type = LoginInputType::text;
    qint64 smsScene = 1;            // 1 sign-in, 2 registration
    std::function<QString()> mobile;  // where the SMS code goes, read at the tap
    std::optional<int> maxLength;   // none: no limit
    int width = 384;
    int height = 70;
    bool focusBorder = true;        // false: the border ignores the focus
};

class LoginInput : public QWidget {
    Q_OBJECT
public:
    explicit LoginInput(const LoginInputSpec& spec, QWidget* parent = nullptr);
    ~LoginInput() override;

    KeloTextController* controller() const;
    KeloTextField* field() const { return field_; }
    // The editor that takes the focus.
    QWidget* focusNode() const;
    QString text() const;
    void setHint(const QString& hint);
    bool hasInputFocus() const { return focused_; }
    QColor borderColor() const;
    int borderWidth() const;
    KeloGlyphButton* clearButton() const { return clear_; }
    // The send-code link and its sender (type sms only).
    AccountLink* sendLink() const { return sendLink_; }
    KeloSmsCodeSend* smsSend() const { return smsSend_; }

    // A tap on the send-code link.
    void sendCode();

signals:
    // Every change of the field's text or caret.
    void changed(const QString& text);
    // Enter on a text that is not blank.
    void submitted(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onFocus(bool focused);
    void updateClear();
    void updateSendLink(const QString& text);

    LoginInputSpec spec_;
    KeloTextField* field_;
    KeloGlyphButton* clear_;
    AccountLink* sendLink_ = nullptr;
    KeloSmsCodeSend* smsSend_ = nullptr;
    QVariantAnimation* focusAnim_;
    qreal focusLevel_ = 0;  // 0 unfocused … 1 focused look
    bool focused_ = false;
};

}  // namespace kelo
