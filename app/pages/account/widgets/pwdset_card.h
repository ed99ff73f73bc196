#pragma once
// The password card after an SMS sign-in of an account without a password:
// a password and its confirmation, "保存并登录", and the link that skips it.
// Either way the brand choice follows.
#include "pages/account/account_notifier.h"

#include <QPointer>
#include <QWidget>

namespace kelo {

class AccountLink;
class KeloButton;
class LoginInput;

class PwdSetCard : public QWidget {
    Q_OBJECT
public:
    explicit PwdSetCard(AccountNotifier* state, QWidget* parent = nullptr);

    LoginInput* passwordInput() const { return password_; }
    LoginInput* confirmInput() const { return confirm_; }
    KeloButton* saveButton() const { return save_; }
    AccountLink* skipLink() const { return skip_; }
    // Equal entries of at least 6 characters.
    bool canSubmit() const { return canSubmit_; }
    // How often the button's look changed (the card redraws only then).
    int submitStateChanges() const { return submitStateChanges_; }

    void calcSubmitState();

private:
    QPointer<AccountNotifier> state_;
    LoginInput* password_;
    LoginInput* confirm_;
    KeloButton* save_;
    AccountLink* skip_;
    QString passwordText_;
    QString confirmText_;
    bool canSubmit_ = false;
    int submitStateChanges_ = 0;
};

}  // namespace kelo
