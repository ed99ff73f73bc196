#pragma once
// The sign-in card: the mobile number with a password or an SMS code, the
// agreement line, "立即登录", the support and registration links and the
// version line. A sign-in the back-end answers with the captcha code opens
// the picture-captcha dialog, which repeats the sign-in with the captcha
// until the back-end answers anything else.
#include "pages/account/account_notifier.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloButton;
class LoginInput;
class LoginPact;
class LoginPwdAndSmsSwitch;
class LoginRegisterAndContact;

class LoginCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int columnWidth = 384;

    explicit LoginCard(AccountNotifier* state, QWidget* parent = nullptr);

    LoginPwdAndSmsSwitch* methodSwitch() const { return switch_; }
    LoginInput* mobileInput() const { return mobile_; }
    // The password or SMS-code field of the current method.
    LoginInput* secondInput() const { return second_; }
    KeloButton* submitButton() const { return submit_; }
    LoginPact* pact() const { return pact_; }
    LoginRegisterAndContact* links() const { return links_; }
    bool submitting() const { return submitting_; }

    // The button: signs in, with the captcha dialog when the back-end asks.
    void submitLogin();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    void buildSecondInput();
    void focusSecond();
    void prefillMobile();

    QPointer<AccountNotifier> state_;
    QVBoxLayout* column_;
    QLabel* title_;
    QLabel* subtitle_;
    LoginPwdAndSmsSwitch* switch_;
    LoginInput* mobile_;
    LoginInput* second_ = nullptr;
    LoginMethod secondMethod_;
    LoginPact* pact_;
    KeloButton* submit_;
    LoginRegisterAndContact* links_;
    bool submitting_ = false;
};

}  // namespace kelo
