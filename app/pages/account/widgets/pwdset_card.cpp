/*
 * Lets the user choose a password, or skip that and go straight on to the brand list. Both inputs
 * copy their text into the card and call calcSubmitState(), which restyles the save button only
 * when the readiness changes. Saving and skipping each hand over to the AccountNotifier, which is
 * held by a guarded pointer and checked at every tap.
 */
#include "pages/account/widgets/pwdset_card.h"

#include "i18n/translations.h"
#include "pages/account/widgets/account_parts.h"
#include "pages/account/widgets/login_input.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

namespace {

constexpr int kPwdSetWidth = 384;

KeloButtonSpec pwdSetButtonSpec(bool ready, const QString& text) {
    return accountPrimarySpec(ready, text, {kPwdSetWidth, 60});
}

}  // namespace

PwdSetCard::PwdSetCard(AccountNotifier* state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("PwdSetCard"));
    QVBoxLayout* layout = accountColumn(this, kPwdSetWidth);
    // The inputs, button and labels are parented to this inner column, not to the card itself.
    QWidget* column = layout->parentWidget();
    // With the stretch of 3 at the end, the content sits above the middle: 500 of spare height
    // becomes 200 above and 300 below.
    layout->addStretch(2);
    const AccountHeading heading = addAccountHeading(layout);
    layout->addSpacing(40);
    password_ = new LoginInput({.type = LoginInputType::password, .maxLength = 20}, column);
    password_->setObjectName(QStringLiteral("passwordInput"));
    layout->addWidget(password_);
    layout->addSpacing(20);
    confirm_ = new LoginInput({.type = LoginInputType::password, .maxLength = 20}, column);
    confirm_->setObjectName(QStringLiteral("confirmInput"));
    layout->addWidget(confirm_);
    layout->addSpacing(32);
    save_ = new KeloButton(pwdSetButtonSpec(false, QString()), column);
    save_->setObjectName(QStringLiteral("saveButton"));
    layout->addWidget(save_);
    layout->addSpacing(20);
    auto* skipRow = new QHBoxLayout;
    auto* prefix = accountLabel(14, KeloColor::message, 400, column);
    skip_ = new AccountLink(QString(), 14, column);
    skip_->setObjectName(QStringLiteral("skipLink"));
    skipRow->addStretch(1);
    skipRow->addWidget(prefix);
    skipRow->addWidget(skip_);
    skipRow->addStretch(1);
    layout->addLayout(skipRow);
    layout->addStretch(3);

    connect(password_, &LoginInput::changed, this, [this](const QString& text) {
        passwordText_ = text;
        calcSubmitState();
    });
    connect(confirm_, &LoginInput::changed, this, [this](const QString& text) {
        confirmText_ = text;
        calcSubmitState();
    });
    // The colour is all that differs: the back-end judges what the card did not.
    connect(save_, &KeloTapArea::tapped, this, [this] {
        // Both entries are passed on, even when they differ or are too short.
        if (state_) state_->passwordSet(passwordText_, confirmText_);
    });
    connect(skip_, &KeloTapArea::tapped, this, [this] {
        if (state_) state_->brandListGet(true);
    });
    bindTexts(this, [this, heading, prefix](const Translations& tr) {
        const auto& texts = tr.account.pwdSet;
        heading.title->setText(texts.title);
        heading.subtitle->setText(texts.subtitle);
        password_->setHint(texts.enterPassword);
        confirm_->setHint(texts.confirmPassword);
        save_->setText(texts.saveAndLogin);
        prefix->setText(texts.skipPrefix);
        skip_->setText(texts.loginNow);
    });
}

void PwdSetCard::calcSubmitState() {
    // Two empty entries are equal too, so the length counts as well: "abcde" twice is not ready,
    // "abcdef" twice is.
    const bool ready = passwordText_ == confirmText_ && passwordText_.size() > 5;
    // The inputs also report caret moves, so most calls can end here without touching the button.
    if (ready == canSubmit_) return;
    canSubmit_ = ready;
    ++submitStateChanges_;
    // The new spec replaces the whole button description, so the current translated text is
    // carried over.
    save_->setSpec(pwdSetButtonSpec(ready, save_->text()));
}

}  // namespace kelo

#include "moc_pwdset_card.cpp"
