/*
 * Lays out the sign-in form and keeps it in step with AccountNotifier, which holds what is typed
 * and the chosen method. Edits go from the fields into the notifier; its changed signal runs
 * rebuild(), which swaps the second field when the method is another one and recolours the button
 * when readiness changes. submitLogin() sends the attempt and hands over to a captcha dialog if
 * the answer asks for one. secondMethod_ has to be set before buildSecondInput(), which reads it
 * to choose the field.
 */
#include "pages/account/widgets/login_card.h"

#include "i18n/translations.h"
#include "pages/account/graphical_code_dialog.h"
#include "pages/account/widgets/account_parts.h"
#include "pages/account/widgets/login_input.h"
#include "pages/account/widgets/login_pieces.h"
#include "utils/preference_store.h"
#include "widgets/business/kelo_version_and_update.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

namespace {

KeloButtonSpec loginCardButtonSpec(bool canSubmit, const QString& text) {
    return accountPrimarySpec(canSubmit, text, {LoginCard::columnWidth, 70});
}

}  // namespace

LoginCard::LoginCard(AccountNotifier* state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("LoginCard"));
    column_ = accountColumn(this, columnWidth, 20, 20);
    QWidget* column = column_->parentWidget();
    // Shares the spare height with the stretch of 3 below the links: of 100 spare pixels, 40 go
    // above the form and 60 between it and the version line.
    column_->addStretch(2);
    const AccountHeading heading = addAccountHeading(column_);
    title_ = heading.title;
    subtitle_ = heading.subtitle;
    column_->addSpacing(40);
    switch_ = new LoginPwdAndSmsSwitch(state->loginMethod(), column);
    column_->addWidget(switch_);
    column_->addSpacing(24);
    mobile_ = new LoginInput({.value = state->mobile(), .type = LoginInputType::phone, .maxLength = 11}, column);
    mobile_->setObjectName(QStringLiteral("mobileInput"));
    column_->addWidget(mobile_);
    column_->addSpacing(20);
    // The second field goes here (index kept by buildSecondInput).
    pact_ = new LoginPact(column);
    column_->addSpacing(16);
    column_->addWidget(pact_);
    column_->addSpacing(24);
    submit_ = new KeloButton(loginCardButtonSpec(state->canSubmit(), QString()), column);
    submit_->setObjectName(QStringLiteral("loginButton"));
    column_->addWidget(submit_);
    column_->addSpacing(20);
    links_ = new LoginRegisterAndContact(column);
    column_->addWidget(links_);
    column_->addStretch(3);
    column_->addWidget(new KeloVersionAndUpdate(column));
    secondMethod_ = state->loginMethod();
    // Needs mobile_ and the gap after it in the layout already: the field is inserted two places
    // after mobile_, between the 20-pixel and the 16-pixel gap.
    buildSecondInput();

    connect(switch_, &LoginPwdAndSmsSwitch::changed, state, &AccountNotifier::setLoginMethod);
    connect(mobile_, &LoginInput::changed, state, &AccountNotifier::setMobile);
    connect(mobile_, &LoginInput::submitted, this, [this](const QString& text) {
        // Only a number of 11 characters moves the focus on; with a shorter one it stays in the
        // field.
        if (text.trimmed().size() == 11) focusSecond();
    });
    connect(submit_, &KeloTapArea::tapped, this, &LoginCard::submitLogin);
    connect(links_, &LoginRegisterAndContact::registerTapped, state,
            [state] { state->cardKeySwitch(QString::fromLatin1(AccountCard::registerCard)); });
    connect(state, &Notifier::changed, this, &LoginCard::rebuild);
    mobile_->focusNode()->installEventFilter(this);
    bindTexts(this, [this](const Translations& tr) {
        title_->setText(tr.account.login.title);
        subtitle_->setText(tr.account.login.subtitleKelo);
        mobile_->setHint(tr.account.login.enterAccount);
        if (second_)
            second_->setHint(secondMethod_ == LoginMethod::password ? tr.account.login.enterPassword
                                                                   : tr.account.login.enterSmsCode);
        submit_->setText(tr.account.login.loginNow);
    });
    // Called after the connections are made, so a change it causes in the notifier reaches
    // rebuild() and the button's colour.
    prefillMobile();
}

// The saved number is the fallback: a full 11-character number in the notifier wins, while a
// partial one of, say, 5 gives way to the saved one. With neither, field and notifier stay as they
// are.
void LoginCard::prefillMobile() {
    QString value;
    if (PreferenceStore* prefs = state_->prefs())
        value = prefs->getString(QString::fromLatin1(AccountPrefs::loginMobile)).value_or(QString());
    if (state_->mobile().size() == 11) value = state_->mobile();
    if (value.isEmpty()) return;
    mobile_->controller()->setText(value);
    state_->setMobile(value);
}

void LoginCard::buildSecondInput() {
    // deleteLater() keeps the old field alive until the event loop runs again, so a signal it is
    // still sending can finish. It remains a child of the column until then, hence the hide().
    if (second_) {
        column_->removeWidget(second_);
        second_->hide();
        second_->deleteLater();
        second_ = nullptr;
    }
    QWidget* column = mobile_->parentWidget();
    const Translations& tr = t();
    if (secondMethod_ == LoginMethod::password) {
        second_ = new LoginInput({.value = state_->password(), .hint = tr.account.login.enterPassword,
                                  .type = LoginInputType::password},
                                 column);
        connect(second_, &LoginInput::changed, this, [this](const QString& text) {
            if (!state_) return;
            // The mobile text goes along with each password edit, so the notifier holds the pair
            // that the two fields show.
            state_->setMobile(mobile_->text());
            state_->setPwd(text);
        });
        connect(second_, &LoginInput::submitted, this, [this] {
            // More than 10 means at least 11 characters; a shorter number sends the focus back to
            // the mobile field instead of submitting.
            if (state_ && state_->mobile().size() > 10) submitLogin();
            else mobile_->focusNode()->setFocus();
        });
    } else {
        // The field asks for the number when it needs it, so it gets the current one, or an empty
        // string once the notifier is gone.
        QPointer<AccountNotifier> state = state_;
        second_ = new LoginInput({.value = state_->viCode(), .hint = tr.account.login.enterSmsCode,
                                  .type = LoginInputType::sms, .smsScene = 1,
                                  .mobile = [state] { return state ? state->mobile() : QString(); },
                                  .maxLength = 4},
                                 column);
        connect(second_, &LoginInput::changed, state_, &AccountNotifier::setSms);
    }
    second_->setObjectName(QStringLiteral("secondInput"));
    second_->focusNode()->installEventFilter(this);
    // After the mobile field and the 20-pixel gap below it.
    column_->insertWidget(column_->indexOf(mobile_) + 2, second_);
}

void LoginCard::focusSecond() {
    if (second_) second_->focusNode()->setFocus(Qt::TabFocusReason);
}

bool LoginCard::eventFilter(QObject* watched, QEvent* event) {
    // Installed on the focus nodes of both fields. Shift+Tab arrives in Qt as Key_Backtab, so it
    // isn't caught here.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Tab) {
        // Tab in either field goes to the second field, after the key is over.
        QTimer::singleShot(0, this, &LoginCard::focusSecond);
        // Consumes the key, so Qt's own move to the next widget doesn't compete with the delayed
        // focusSecond().
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void LoginCard::rebuild() {
    if (!state_) return;
    // This runs on every change of the notifier, typing included; without the check the second
    // field would be replaced, and lose its focus, during input.
    if (state_->loginMethod() != secondMethod_) {
        secondMethod_ = state_->loginMethod();
        switch_->setMethod(secondMethod_);
        buildSecondInput();
    }
    const bool ready = state_->canSubmit();
    // The fill is the one part of the spec that depends on readiness, so comparing it is enough to
    // skip needless updates.
    if (submit_->spec().fillColor != loginCardButtonSpec(ready, {}).fillColor)
        submit_->setSpec(loginCardButtonSpec(ready, submit_->text()));
}

void LoginCard::submitLogin() {
    // Blocks a second attempt while one is under way. The flag stays set while the captcha dialog
    // is open and is cleared when that finishes.
    if (submitting_ || !state_) return;
    submitting_ = true;
    state_->loginSubmit().then(this, [this](const AccountNotifier::LoginAnswer& answer) {
        const Refusal* refused = answer ? answer->refusal() : nullptr;
        // No answer, an answer without a refusal and a refusal with another code all end the
        // attempt here.
        if (!state_ || !refused || refused->code != AccountApi::kCaptchaRequiredCode) {
            submitting_ = false;
            return;
        }
        // The back-end wants a picture captcha: the same sign-in again with it,
        // until it answers anything but the captcha code.
        QPointer<AccountNotifier> state = state_;
        // Runs for each code entered: another captcha refusal asks for a new picture and keeps the
        // dialog going, anything else, a missing answer included, closes it.
        showGraphicalCodeDialog(this, [state](const QString& id, const QString& code) {
            if (!state) return Future<GraphicalCodeVerdict>::ready(GraphicalCodeVerdict::closeWith());
            return state->loginSubmit(id, code).map([](const AccountNotifier::LoginAnswer& a) {
                const Refusal* refused = a ? a->refusal() : nullptr;
                const bool again = refused && refused->code == AccountApi::kCaptchaRequiredCode;
                return again ? GraphicalCodeVerdict::newPicture() : GraphicalCodeVerdict::closeWith();
            });
        }).then(this, [this](const DialogResult&) { submitting_ = false; });
    });
}

}  // namespace kelo

#include "moc_login_card.cpp"
