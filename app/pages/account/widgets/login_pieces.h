#pragma once
// The small pieces of the sign-in card: the password / SMS switch, the
// agreement line with its two links, and the row with the support link and
// the entry to the new-store registration.
#include "pages/account/account_notifier.h"

#include <QString>
#include <QUrl>
#include <QWidget>

#include <utility>

class QLabel;
class QPropertyAnimation;

namespace kelo {

class AccountLink;
class KeloCheckbox;

// "密码登录" | "验证码登录" with a bar that slides under the current method.
class LoginPwdAndSmsSwitch : public QWidget {
    Q_OBJECT
public:
    explicit LoginPwdAndSmsSwitch(LoginMethod method, QWidget* parent = nullptr);
    void setMethod(LoginMethod method);
    LoginMethod method() const { return method_; }
    AccountLink* passwordLabel() const { return password_; }
    AccountLink* smsLabel() const { return sms_; }
    // Where the bar is going (its final place once the slide is over).
    QRect barTarget() const;

signals:
    // The tapped method (also the current one).
    void changed(kelo::LoginMethod method);

private:
    // x and width of the password and the SMS label.
    std::pair<QPoint, QPoint> places() const;
    void restyle(bool animate);

    LoginMethod method_;
    AccountLink* password_;
    AccountLink* sms_;
    QWidget* bar_;
    QPropertyAnimation* slide_;
};

// The product's agreement and privacy pages: KELO_WEBSITE_BASE (a build
// setting) followed by "/agreement.html" or "/privacy.html".
QUrl agreementPageUrl();
QUrl privacyPageUrl();

// "登录即表示同意《用户协议》和《隐私声明》": the links open the pages.
// With the acceptance box (the registration form) the line reads
// "☐ 我已阅读并同意《用户协议》和《隐私声明》" and a tap on the box or its
// text asks to accept or withdraw (accepted() with the new value; the owner
// answers with setAccepted()).
class LoginPact : public QWidget {
    Q_OBJECT
public:
    explicit LoginPact(QWidget* parent = nullptr, bool withAcceptBox = false);
    AccountLink* agreementLink() const { return agreement_; }
    AccountLink* privacyLink() const { return privacy_; }
    KeloCheckbox* acceptBox() const { return accept_; }
    void setAccepted(bool accepted);
    // The line as one text, for tests.
    QString text() const;

signals:
    void accepted(bool accepted);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    KeloCheckbox* accept_ = nullptr;
    QLabel* lead_;
    AccountLink* agreement_;
    QLabel* and_;
    AccountLink* privacy_;
};

// "联系客服" (the contact dialog) and "新用户注册" (the registration card).
class LoginRegisterAndContact : public QWidget {
    Q_OBJECT
public:
    explicit LoginRegisterAndContact(QWidget* parent = nullptr);
    AccountLink* contactLink() const { return contact_; }
    AccountLink* registerLink() const { return register_; }

signals:
    void registerTapped();

private:
    AccountLink* contact_;
    AccountLink* register_;
};

}  // namespace kelo
