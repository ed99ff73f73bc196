/*
 * Shows a loading page while the industries are fetched, then builds the registration form in its
 * place. The form keeps no data of its own: fields start from the AccountNotifier's registration
 * request and write each edit back to it, so submitRegister() needs no values from the widgets.
 * The answer leads to the store, to the existing-account dialog, or leaves the form as it is. From
 * that dialog the user can go on to the sign-in card with the same mobile number.
 */
#include "pages/account/widgets/register_card.h"

#include "i18n/translations.h"
#include "pages/account/widgets/account_parts.h"
#include "pages/account/widgets/login_input.h"
#include "pages/account/widgets/login_pieces.h"
#include "pages/account/widgets/store_entry.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_tree_select.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace kelo {

namespace {

// Shared look of the store name, mobile and password fields; the callers differ only in keyboard,
// length limit and hiding, and set value themselves.
KeloFormInputSpec registerInputSpec(KeloInputType type, int maxLength, bool obscure = false) {
    return {.size = RegisterCard::inputSize,
            .keyboardType = type,
            .maxLength = maxLength,
            .obscureText = obscure,
            .radius = 8,
            .padding = {24, 0, 24, 0},
            .fontSize = 20};
}

}  // namespace

RegisterCard::RegisterCard(AccountNotifier* state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("RegisterCard"));
    stack_ = new QStackedLayout(this);
    auto* loadingView = new KeloPageLoading({.text = t().common.pleaseWait}, this);
    stack_->addWidget(loadingView);
    // The industries are loaded each time the card opens; the form follows
    // whatever the answer (without industries check 2 stops the form).
    state->handleCreateInfoGet().then(this, [this](const auto&) {
        loading_ = false;
        buildForm();
    });
}

void RegisterCard::buildForm() {
    // The notifier may have gone while the industries were loading; the loading page then stays.
    if (!state_) return;
    // This reference only fills in the initial values. The handlers below outlive this call, so
    // they fetch the request again through state_.
    UsrRegisterReq& req = state_->registerReq();
    auto* form = new QWidget(this);
    QVBoxLayout* layout = accountColumn(form, inputSize.width());
    QWidget* column = layout->parentWidget();
    // The spare height is split 2 to 3 with the stretch at the end, which puts the form a little
    // above the middle.
    layout->addStretch(2);
    const AccountHeading heading = addAccountHeading(layout);
    layout->addSpacing(8);
    // The rows of the form, 16 apart.
    const auto addRow = [layout](QWidget* row, Qt::Alignment align = {}) {
        // The space goes before each row, so the first one sits 8 + 16 = 24 below the heading.
        layout->addSpacing(16);
        layout->addWidget(row, 0, align);
    };

    auto spec = registerInputSpec(KeloInputType::text, 9999);
    spec.value = req.storeName;
    storeName_ = new KeloFormInput(spec, column);
    storeName_->setObjectName(QStringLiteral("storeNameInput"));
    addRow(storeName_);

    // The options are taken once, from what the load left in the notifier; an empty list still
    // gives a form, with nothing to choose.
    industry_ = new KeloFormTreeSelect({.options = state_->industryOptions(),
                                        .size = inputSize,
                                        .value = QVariant(req.industryId),
                                        .placeholder = t().account.register_.chooseIndustry,
                                        .fontSize = 20,
                                        .padding = {24, 0, 24, 0},
                                        .radius = 8},
                                       column);
    industry_->setObjectName(QStringLiteral("industrySelect"));
    addRow(industry_);

    spec = registerInputSpec(KeloInputType::phone, 11);
    spec.value = req.mobile;
    mobile_ = new KeloFormInput(spec, column);
    mobile_->setObjectName(QStringLiteral("mobileInput"));
    addRow(mobile_);

    // The input keeps the callback that captures this, so it is a guarded copy; if the notifier is
    // gone, the number comes back empty.
    QPointer<AccountNotifier> state = state_;
    // The number is not passed as a value: it is read from the request at the tap, where the
    // mobile field's handler has put the latest edit. Scene 2 marks the code as one for
    // registration.
    sms_ = new LoginInput({.value = req.viCode,
                           .type = LoginInputType::sms,
                           .smsScene = 2,
                           .mobile = [state] { return state ? state->registerReq().mobile : QString(); },
                           .maxLength = 4,
                           .height = inputSize.height()},
                          column);
    sms_->setObjectName(QStringLiteral("smsInput"));
    addRow(sms_);

    spec = registerInputSpec(KeloInputType::text, 20, true);
    spec.value = req.password;
    password_ = new KeloFormInput(spec, column);
    password_->setObjectName(QStringLiteral("passwordInput"));
    addRow(password_);

    pact_ = new LoginPact(column, true);
    // The agreement lives in the notifier like the other entries, so a rebuilt card shows it as it
    // was left.
    pact_->setAccepted(state_->registerAgreed());
    addRow(pact_);

    submit_ = new KeloButton({.type = KeloButtonType::primary, .size = inputSize, .fontSize = 20, .radius = 8}, column);
    submit_->setObjectName(QStringLiteral("registerButton"));
    addRow(submit_);
    back_ = new AccountLink(QString(), 16, column);
    back_->setObjectName(QStringLiteral("backLink"));
    addRow(back_, Qt::AlignHCenter);
    layout->addStretch(3);

    // Every edit goes into the form held by the sign-in state.
    connect(storeName_, &KeloFormInput::changed, this, [this](const QString& v) {
        if (state_) state_->registerReq().storeName = v;
    });
    connect(industry_, &KeloFormTreeSelect::changed, this, [this](const QVariant& v) {
        // A value that does not convert to a number is stored as 0.
        if (state_) state_->registerReq().industryId = v.toLongLong();
    });
    connect(mobile_, &KeloFormInput::changed, this, [this](const QString& v) {
        if (state_) state_->registerReq().mobile = v;
    });
    connect(sms_, &LoginInput::changed, this, [this](const QString& v) {
        if (state_) state_->registerReq().viCode = v;
    });
    connect(password_, &KeloFormInput::changed, this, [this](const QString& v) {
        if (state_) state_->registerReq().password = v;
    });
    connect(pact_, &LoginPact::accepted, this, [this](bool accepted) {
        if (!state_) return;
        state_->setRegisterAgreed(accepted);
        // The line does not tick itself, so the box is set here, from what the notifier holds
        // after the change and not from the requested value.
        pact_->setAccepted(state_->registerAgreed());
    });
    connect(submit_, &KeloTapArea::tapped, this, &RegisterCard::submitRegister);
    connect(back_, &KeloTapArea::tapped, this, [this] {
        // Nothing is cleared on the way back; this handler leaves the registration request as it
        // is.
        if (state_) state_->cardKeySwitch(QString::fromLatin1(AccountCard::login));
    });
    // Bound to the form because the heading labels it captures belong to the form.
    bindTexts(form, [this, heading](const Translations& tr) {
        const auto& texts = tr.account.register_;
        heading.title->setText(texts.title);
        heading.subtitle->setText(texts.subtitle);
        storeName_->field()->setHintText(texts.enterStoreName);
        // The whole spec is read, changed in one place and set again, so the select keeps its
        // other settings when the language changes.
        KeloFormSelectLayoutSpec field = industry_->field()->spec();
        field.placeholder = texts.chooseIndustry;
        industry_->field()->setSpec(field);
        mobile_->field()->setHintText(texts.enterPhone);
        sms_->setHint(texts.enterSmsCode);
        password_->field()->setHintText(texts.enterPassword);
        submit_->setText(texts.submit);
        back_->setText(texts.backToLogin);
    });
    stack_->addWidget(form);
    // QStackedLayout keeps showing its first widget, the loading page, when another is added, so
    // the form has to be made current.
    stack_->setCurrentWidget(form);
}

void RegisterCard::submitRegister() {
    if (!state_) return;
    state_->handleNewUsrRegister().then(this, [this](const AccountNotifier::RegisterAnswer& answer) {
        // An empty answer ends here, as does one that arrives after the notifier is gone; the form
        // stays open with its entries.
        if (!state_ || !answer) return;
        const Refusal* refused = answer->refusal();
        const BaseApiModelEx<UsrRegisterResp>* taken = answer->taken();
        // Only this refusal is handled here; after any other code the card does nothing more.
        if (refused && refused->code == AccountApi::kAccountExistsCode) {
            showUsrExistDialog(this).then(this, [this](const DialogResult& choice) {
                // 1 is the value the dialog's confirm button pops with; closing it another way
                // leaves the user on the form. The notifier is checked again because the dialog
                // may have been open for long.
                if (choice != 1 || !state_) return;
                // The number goes over before the card changes, so it is already in the sign-in
                // state when the sign-in card opens.
                state_->setMobile(state_->registerReq().mobile);
                state_->cardKeySwitch(QString::fromLatin1(AccountCard::login));
            });
        } else if (taken && AccountNotifier::registrationGranted(*taken)) {
            // A code 0 without its record saved nothing: there is no store to enter.
            enterStore(this, state_, StoreEntryFrom::registration);
        }
    });
}

// ---- UsrExistDialog

UsrExistDialog::UsrExistDialog(QWidget* parent) : KeloDialogLayout(460, 200, nullptr, parent) {
    // The dialog decides nothing itself: its confirm button pops with 1, and submitRegister() acts
    // on that.
    setObjectName(QStringLiteral("UsrExistDialog"));
    auto* column = new QWidget(this);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* header = new KeloDialogHeader({.padding = QMargins()}, column);
    layout->addWidget(header);
    auto* hint = accountLabel(16, KeloColor::text, 400, column);
    auto* hotline = accountLabel(14, KeloColor::message, 400, column);
    layout->addWidget(hint);
    layout->addWidget(hotline);
    // Takes up the spare height, which keeps the footer at the bottom of the 200 high dialog.
    layout->addStretch(1);
    footer_ = new KeloDialogFooter({.onConfirm = [this] { KeloNavigator::pop(this, 1); }, .confirmWidth = 120}, column);
    layout->addWidget(footer_);
    setChild(column);
    // The dialog is built without texts; the title, hint, hotline and button label are filled in
    // here.
    bindTexts(this, [this, header, hint, hotline](const Translations& tr) {
        const auto& texts = tr.account.register_;
        header->setTitle(texts.existingAccountTitle);
        hint->setText(texts.existingAccountHint);
        hotline->setText(texts.supportHotline);
        footer_->confirmButton()->setText(texts.usePasswordLogin);
    });
}

Future<DialogResult> showUsrExistDialog(const QWidget* context) {
    // The dialog is created without a parent and handed to the navigator. A tap outside may close
    // it, so callers must expect results other than 1.
    return toDialogResult(KeloNavigator::showDialog(context, new UsrExistDialog, {.barrierDismissible = true}));
}

}  // namespace kelo

#include "moc_register_card.cpp"
