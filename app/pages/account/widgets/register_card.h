#pragma once
// The new-store registration card: store name, industry, mobile number with
// its SMS code, a sign-in password and the acceptance of the agreement; a
// granted registration opens the new store's menu. UsrExistDialog tells that
// the mobile number already has an account and offers the password sign-in.
#include "pages/account/account_notifier.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>
#include <QWidget>

class QStackedLayout;

namespace kelo {

class AccountLink;
class KeloButton;
class KeloFormInput;
class KeloFormTreeSelect;
class LoginInput;
class LoginPact;

class RegisterCard : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize inputSize{384, 60};

    explicit RegisterCard(AccountNotifier* state, QWidget* parent = nullptr);

    bool loading() const { return loading_; }
    KeloFormInput* storeNameInput() const { return storeName_; }
    KeloFormTreeSelect* industrySelect() const { return industry_; }
    KeloFormInput* mobileInput() const { return mobile_; }
    LoginInput* smsInput() const { return sms_; }
    KeloFormInput* passwordInput() const { return password_; }
    LoginPact* pact() const { return pact_; }
    KeloButton* registerButton() const { return submit_; }
    AccountLink* backLink() const { return back_; }

    // "注册".
    void submitRegister();

private:
    void buildForm();

    QPointer<AccountNotifier> state_;
    QStackedLayout* stack_;
    bool loading_ = true;
    KeloFormInput* storeName_ = nullptr;
    KeloFormTreeSelect* industry_ = nullptr;
    KeloFormInput* mobile_ = nullptr;
    LoginInput* sms_ = nullptr;
    KeloFormInput* password_ = nullptr;
    LoginPact* pact_ = nullptr;
    KeloButton* submit_ = nullptr;
    AccountLink* back_ = nullptr;
};

// 460 × 200: "当前账号已存在" with the support line; "使用密码登录" closes with 1,
// "取消", the close icon and a tap outside without a result.
class UsrExistDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    explicit UsrExistDialog(QWidget* parent = nullptr);
    KeloDialogFooter* footer() const { return footer_; }

private:
    KeloDialogFooter* footer_;
};

Future<DialogResult> showUsrExistDialog(const QWidget* context);

}  // namespace kelo
