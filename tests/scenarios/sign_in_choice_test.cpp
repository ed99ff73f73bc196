// The sign-in's other cards, walked through the login page: an account of
// two brands chooses its brand and then, among two stores, its store (the
// first store list is refused by the back-end and said so; the brand card
// stays and a second tap goes on); a password sign-in the back-end asks a
// picture captcha for (a wrong code is refused and brings a new picture);
// an SMS sign-in of an account without a password, which sets one on
// the password card (entries that differ are refused and the card stays);
// the account of a brand of version 1, which works in that brand's
// store, whose name and brand the store information shows and edits; and a
// new store registered on the registration card (a mobile with letters, a
// mobile that has an account and a wrong SMS code refused, the form kept),
// whose account then signs out and in again with the password it set.
#include "demo_seed.h"
#include "desk_steps.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "support/lost_answers.h"

#include "i18n/translations.h"

#include "pages/account/account_login.h"
#include "pages/account/account_notifier.h"
#include "pages/account/graphical_code_dialog.h"
#include "pages/account/graphical_code_rep_rq.h"
#include "pages/account/widgets/account_parts.h"
#include "pages/account/widgets/brand_card.h"
#include "pages/account/widgets/login_card.h"
#include "pages/account/widgets/login_input.h"
#include "pages/account/widgets/login_pieces.h"
#include "pages/account/widgets/pwdset_card.h"
#include "pages/account/widgets/register_card.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_tree_select.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_checkbox.h"

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QTimer>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// The demo's accounts of these cards (the demo store's account area).
const QString kAreaManager = u"13822220001"_s;
const QString kCaptchaAsked = u"13822220002"_s;
const QString kWithoutPassword = u"13822220003"_s;
// The code drawn in the demo's captcha pictures, and the demo's SMS code.
const QString kCaptchaCode = u"2468"_s;
const QString kSmsCode = u"1357"_s;
const QString kPasswordPath = u"api/user/v1/login-password"_s;
const QString kRegisterPath = u"api/store/v1/assistant/user/register-user"_s;

class SignInChoice : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    LoginCard* loginCard() {
        LoginCard* card = nullptr;
        terminal().waitUntil([&] { return (card = terminal().findShown<LoginCard>()) != nullptr; }, u"the login card"_s);
        return card;
    }

    // The mobile and the password typed and Sign In tapped.
    void signInWithPassword(const QString& mobile) {
        ASSERT_TRUE(terminal().waitRoute(u"/account/login"_s)) << terminal().route().toStdString();
        LoginCard* card = loginCard();
        ASSERT_NE(card, nullptr);
        terminal().tap(card->mobileInput()->field(), u"the mobile field"_s);
        terminal().type(mobile);
        terminal().tap(card->secondInput()->field(), u"the password field"_s);
        terminal().type(QString::fromUtf16(kCashierPassword));
        terminal().tap(card->submitButton(), u"Sign In"_s);
    }

    // The row of the brand or store `name` on the card shown.
    BrandOrStoreItem* row(const QString& name) {
        BrandOrStoreItem* found = nullptr;
        for (QWidget* top : CashierTerminal::windows())
            for (BrandOrStoreItem* item : top->findChildren<BrandOrStoreItem*>())
                if (item->item().name == name && CashierTerminal::shownAndReachable(item)) found = item;
        return found;
    }
    QStringList rowNames() {
        QStringList names;
        for (QWidget* top : CashierTerminal::windows())
            for (BrandOrStoreItem* item : top->findChildren<BrandOrStoreItem*>())
                if (CashierTerminal::shownAndReachable(item)) names << item->item().name;
        return names;
    }

    GraphicalCodeDialog* captchaWithPicture() {
        GraphicalCodeDialog* dialog = nullptr;
        terminal().waitUntil([&] {
            dialog = terminal().findShown<GraphicalCodeDialog>();
            return dialog && !dialog->picture().isNull() && !dialog->captcha()->state().captchaId.isEmpty();
        }, u"the picture captcha"_s);
        return dialog;
    }

    // Send Code tapped: the picture captcha comes, its code is typed and
    // confirmed, and the dialog goes (the SMS is sent then).
    void sendCodeAfterCaptcha(QWidget* sendLink) {
        terminal().tap(sendLink, u"Send Code"_s);
        GraphicalCodeDialog* dialog = captchaWithPicture();
        ASSERT_NE(dialog, nullptr) << shown().toStdString();
        terminal().type(dialog->codeInput(), kCaptchaCode);
        terminal().tap(dialog->footer()->confirmButton(), u"Confirm the captcha"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<GraphicalCodeDialog>() == nullptr; },
                                         u"the captcha closes"_s));
    }

    bool onTheMenu() { return terminal().route() == kMenu && terminal().signedIn(); }

    // The sign-in card with `mobile` typed and the SMS method chosen, its Send Code shown.
    LoginCard* smsCardOf(const QString& mobile) {
        if (!terminal().waitRoute(u"/account/login"_s)) return nullptr;
        LoginCard* card = loginCard();
        if (!card) return nullptr;
        terminal().tap(card->mobileInput()->field(), u"the mobile field"_s);
        terminal().type(mobile);
        terminal().tap(card->methodSwitch()->smsLabel(), u"the SMS method"_s);
        const bool shown = terminal().waitUntil([&] { return card->secondInput() && card->secondInput()->sendLink(); },
                                                u"the SMS field"_s);
        return shown ? card : nullptr;
    }
    // From the sign-in page, the registration link: its card, loaded.
    RegisterCard* openRegistration() {
        if (!terminal().waitRoute(u"/account/login"_s)) return nullptr;
        LoginCard* card = loginCard();
        if (!card) return nullptr;
        terminal().tap(card->links()->registerLink(), u"the registration link"_s);
        RegisterCard* reg = nullptr;
        terminal().waitUntil([&] { return (reg = terminal().findShown<RegisterCard>()) && !reg->loading(); },
                             u"the registration card"_s);
        return reg;
    }
    // The registration card's industry field tapped: its picker, with its sub-industries.
    KeloTreeSelectSheet* openIndustryPicker(RegisterCard* reg) {
        terminal().tap(reg->industrySelect()->field(), u"the industry field"_s);
        KeloTreeSelectSheet* sheet = nullptr;
        terminal().waitUntil([&] {
            sheet = reg->industrySelect()->sheet();
            return sheet && CashierTerminal::shownAndReachable(sheet) && sheet->secondColumn()->rowAt(0);
        }, u"the industry picker"_s);
        return sheet;
    }
    // The account of the older brand signed in, its store information open.
    void olderBrandsStoreInformation() {
        ASSERT_NO_FATAL_FAILURE(signInWithPassword(u"13811110001"_s));
        ASSERT_TRUE(terminal().waitUntil([&] { return onTheMenu(); }, u"the menu of the older brand"_s))
            << terminal().route().toStdString() << ": " << shown().toStdString();
        ASSERT_NO_FATAL_FAILURE(openGeneralSettings(terminal()));
        ASSERT_TRUE(terminal().waitText(u"自营品牌"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"on the store information"_s);
    }
};

TEST_F(SignInChoice, an_account_of_two_brands_chooses_its_brand_and_then_its_store) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInWithPassword(kAreaManager));

    // Two brands: the brand card lists both.
    ASSERT_TRUE(terminal().waitText(u"选择品牌"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return row(u"演示品牌"_s) && row(u"东湖茶饮"_s); }, u"the two brands"_s))
        << rowNames().join(u", ").toStdString();
    terminal().expectNotLoading(u"on the brand card"_s);
    terminal().screenshot(u"sign_in_brands"_s);

    // The brand's store list is refused once: the card says so and stays.
    injectFault(store(), "GET", u"api/brand/v1/store-list"_s, StoreFault::refusal);
    terminal().tap(row(u"演示品牌"_s), u"the brand 演示品牌"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙"_s); }, u"the refusal's notice"_s))
        << terminal().toast().toStdString();
    ASSERT_EQ(store().sent(u"api/brand/v1/store-list"_s).size(), 1);
    EXPECT_TRUE(terminal().findText(u"选择品牌"_s)) << "the brand card stays: " << shown().toStdString();
    EXPECT_FALSE(terminal().findText(u"选择门店"_s));

    // Again: the store card lists the brand's two stores, none chosen. The
    // notice shows a moment before the refused answer is done with, and a
    // tap while the list still loads asks for nothing; a cashier's second
    // tap comes later than that.
    ASSERT_TRUE(terminal().waitUntil([&] {
        auto* page = terminal().findShown<AccountLogin>();
        return page && page->state() && !page->state()->storeLoading();
    }, u"the refused store list done with"_s));
    terminal().tap(row(u"演示品牌"_s), u"the brand 演示品牌 again"_s);
    ASSERT_TRUE(terminal().waitText(u"选择门店"_s))
        << store().sent(u"api/brand/v1/store-list"_s).size() << " store lists asked: " << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return row(u"演示门店"_s) && row(u"演示二店"_s); }, u"the two stores"_s))
        << rowNames().join(u", ").toStdString();
    EXPECT_EQ(store().sent(u"api/brand/v1/store-list"_s).last().queryValue(u"brandId").value_or(QString()),
              QString::number(kBrandId));
    EXPECT_FALSE(row(u"演示门店"_s)->isSelected());
    EXPECT_FALSE(row(u"演示二店"_s)->isSelected());
    terminal().screenshot(u"sign_in_stores"_s);

    // Sign In without a store asks for one.
    auto* storeCard = terminal().findShown<StoreChooseCard>();
    ASSERT_NE(storeCard, nullptr);
    terminal().tap(storeCard->loginButton(), u"Sign In without a store"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"请选择门店"_s; }, u"the store notice"_s))
        << terminal().toast().toStdString();
    EXPECT_TRUE(store().sent(u"api/store/v1/assistant/handover/padCashStoreCheck"_s).isEmpty());

    // The seed's store, chosen and signed in to.
    terminal().tap(row(u"演示门店"_s), u"the store 演示门店"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return row(u"演示门店"_s) && row(u"演示门店"_s)->isSelected(); }, u"the chosen store"_s));
    EXPECT_FALSE(row(u"演示二店"_s)->isSelected());
    terminal().tap(storeCard->loginButton(), u"Sign In"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return onTheMenu(); }, u"the menu after the store choice"_s))
        << terminal().route().toStdString();
    terminal().expectNotLoading(u"after the sign-in"_s);
    const auto checks = store().sent(u"api/store/v1/assistant/handover/padCashStoreCheck"_s);
    ASSERT_EQ(checks.size(), 1);
    EXPECT_EQ(checks.first().queryValue(u"storeId").value_or(QString()), QString::number(kStoreId));
    EXPECT_EQ(terminal().preferences()->getInt(u"KELO_BRAND_ID"_s).value_or(0), kBrandId);
    EXPECT_EQ(terminal().preferences()->getInt(u"KELO_STORE_ID"_s).value_or(0), kStoreId);
}

TEST_F(SignInChoice, a_password_sign_in_passes_the_picture_captcha_after_a_wrong_code) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInWithPassword(kCaptchaAsked));

    // The back-end wants a captcha: the dialog opens with a picture.
    GraphicalCodeDialog* dialog = captchaWithPicture();
    ASSERT_NE(dialog, nullptr) << shown().toStdString();
    ASSERT_EQ(store().sent(kPasswordPath).size(), 1);
    EXPECT_EQ(bodyOf(store().sent(kPasswordPath).first())[u"captchaId"].toString(), QString());
    terminal().expectNotLoading(u"with the captcha"_s);
    terminal().screenshot(u"sign_in_captcha"_s);

    // A wrong code is refused: the dialog stays with a new picture and an empty field.
    const QString firstId = dialog->captcha()->state().captchaId;
    terminal().type(dialog->codeInput(), u"1111"_s);
    terminal().tap(dialog->footer()->confirmButton(), u"Confirm with a wrong code"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kPasswordPath).size() == 2; }, u"the second sign-in"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"图形验证码错误"_s); }, u"the wrong code's notice"_s))
        << terminal().toast().toStdString();
    const Json wrong = bodyOf(store().sent(kPasswordPath).last());
    EXPECT_EQ(wrong[u"captchaId"].toString(), firstId);
    EXPECT_EQ(wrong[u"captchaCode"].toString(), u"1111"_s);
    EXPECT_TRUE(wrong[u"captchaSupported"].toBool());
    ASSERT_TRUE(terminal().waitUntil([&] {
        return terminal().findShown<GraphicalCodeDialog>() == dialog && dialog->captcha()->state().captchaId != firstId &&
               !dialog->captcha()->state().captchaId.isEmpty();
    }, u"a new picture"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return dialog->codeInput() && dialog->codeInput()->text().isEmpty(); },
                                     u"the emptied field"_s));
    terminal().expectNotLoading(u"after the wrong code"_s);

    // The code the picture shows signs in; one brand and one store follow by themselves.
    const QString secondId = dialog->captcha()->state().captchaId;
    terminal().type(dialog->codeInput(), kCaptchaCode);
    terminal().tap(dialog->footer()->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<GraphicalCodeDialog>() == nullptr; },
                                     u"the captcha closes"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return onTheMenu(); }, u"the menu after the captcha"_s))
        << terminal().route().toStdString();
    terminal().expectNotLoading(u"after the sign-in"_s);
    const auto tries = store().sent(kPasswordPath);
    ASSERT_EQ(tries.size(), 3);
    EXPECT_EQ(bodyOf(tries.last())[u"captchaId"].toString(), secondId);
    EXPECT_EQ(bodyOf(tries.last())[u"captchaCode"].toString(), kCaptchaCode);
    EXPECT_EQ(terminal().preferences()->getString(u"KELO_LOGIN_MOBILE"_s).value_or(QString()), kCaptchaAsked);
}

TEST_F(SignInChoice, an_sms_sign_in_without_a_password_sets_one_on_the_password_card) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    LoginCard* card = smsCardOf(kWithoutPassword);
    ASSERT_NE(card, nullptr) << terminal().route().toStdString() << ": " << shown().toStdString();

    // The SMS code goes out after the picture captcha.
    ASSERT_NO_FATAL_FAILURE(sendCodeAfterCaptcha(card->secondInput()->sendLink()));
    ASSERT_EQ(store().sent(u"api/user/v1/send-message"_s).size(), 1);
    terminal().tap(card->secondInput()->field(), u"the SMS code field"_s);
    terminal().type(kSmsCode);
    terminal().tap(card->submitButton(), u"Sign In"_s);

    // No password yet: the password card.
    PwdSetCard* pwd = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (pwd = terminal().findShown<PwdSetCard>()) != nullptr; }, u"the password card"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"on the password card"_s);
    EXPECT_TRUE(store().sent(u"api/brand/v1/list"_s).isEmpty()) << "no brands before the password";

    // Entries that differ: the back-end refuses them and the card stays with both.
    terminal().tap(pwd->passwordInput()->field(), u"the password"_s);
    terminal().type(u"kelo2027"_s);
    terminal().tap(pwd->confirmInput()->field(), u"the confirmation"_s);
    terminal().type(u"kelo2028"_s);
    EXPECT_FALSE(pwd->canSubmit());
    terminal().screenshot(u"sign_in_password_card"_s);
    terminal().tap(pwd->saveButton(), u"Save and Sign In with entries that differ"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(u"api/user/v1/set-password"_s).size() == 1; }, u"the refused save"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"两次输入的密码不一致"_s); }, u"the refusal's notice"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the refused save"_s);
    ASSERT_EQ(terminal().findShown<PwdSetCard>(), pwd) << "the card stays";
    EXPECT_EQ(pwd->passwordInput()->text(), u"kelo2027"_s);

    // The confirmation corrected: saved, and the one brand and store follow.
    terminal().tap(pwd->confirmInput()->clearButton(), u"the confirmation's clear button"_s);
    terminal().tap(pwd->confirmInput()->field(), u"the confirmation again"_s);
    terminal().type(u"kelo2027"_s);
    EXPECT_TRUE(pwd->canSubmit());
    terminal().tap(pwd->saveButton(), u"Save and Sign In"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return onTheMenu(); }, u"the menu after the password"_s))
        << terminal().route().toStdString();
    terminal().expectNotLoading(u"after the sign-in"_s);
    const auto saves = store().sent(u"api/user/v1/set-password"_s);
    ASSERT_EQ(saves.size(), 2);
    EXPECT_EQ(bodyOf(saves.last())[u"password"].toString(), u"kelo2027"_s);
    EXPECT_EQ(bodyOf(saves.last())[u"confirmPassword"].toString(), u"kelo2027"_s);
    EXPECT_EQ(bodyOf(store().sent(u"api/user/v1/login-mobile"_s).first())[u"viCode"].toString(), kSmsCode);
}

TEST_F(SignInChoice, an_older_brands_account_signs_in_to_its_own_brand_and_store_and_edits_that_brand) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInWithPassword(u"13811110001"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return onTheMenu(); }, u"the menu of the older brand"_s))
        << terminal().route().toStdString() << ": " << shown().toStdString();
    EXPECT_EQ(terminal().preferences()->getInt(u"KELO_STORE_ID"_s).value_or(0), 2002);
    const auto asked = store().sent(u"api/store/v1/store/get"_s);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last().queryValue(u"id").value_or(QString()), u"2002"_s);

    // The store information names the account's brand and store, not the seed's.
    ASSERT_NO_FATAL_FAILURE(openGeneralSettings(terminal()));
    ASSERT_TRUE(terminal().waitText(u"自营品牌"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().findText(u"自营门店"_s)) << shown().toStdString();
    EXPECT_FALSE(terminal().findText(u"演示品牌"_s)) << shown().toStdString();
    EXPECT_FALSE(terminal().findText(u"演示门店"_s)) << shown().toStdString();
    terminal().screenshot(u"older_brand_store_info"_s);

    // Its brand name, edited at the counter: an empty name is refused at the
    // editor and nothing is sent; then that brand keeps the new one, the seed's stays.
    terminal().tapText(u"自营品牌"_s);
    KeloFormValueEditor* editor = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (editor = visiblePage<KeloFormValueEditor>()) != nullptr; },
                                     u"the brand name editor"_s));
    terminal().tap(editor->input(), u"the brand name field"_s);
    terminal().press(Qt::Key_End);
    for (int i = 0; i < 4; ++i) terminal().press(Qt::Key_Backspace);
    terminal().tapText(u"确定"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return !terminal().toast().isEmpty(); }, u"the empty name's notice"_s))
        << shown().toStdString();
    EXPECT_TRUE(store().sent(u"api/brand/v1/brand/save-type"_s).isEmpty());
    ASSERT_EQ(visiblePage<KeloFormValueEditor>(), editor) << "the editor stays";
    terminal().type(u"Kelo"_s);
    terminal().press(Qt::Key_End);
    terminal().type(u" Tea"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(u"api/brand/v1/brand/save-type"_s).isEmpty(); },
                                     u"the brand name sent"_s));
    ASSERT_TRUE(terminal().waitText(u"Kelo Tea"_s)) << shown().toStdString();
    const Json settings = store().demo().area(u"settings");
    EXPECT_EQ(settings[u"olderStores"][u"2002"][u"brand"][u"brandName"].toString(), u"Kelo Tea"_s);
    EXPECT_EQ(settings[u"brand"][u"brandName"].toString(), u"演示品牌"_s);
    terminal().expectNotLoading(u"after the brand name"_s);
}

TEST_F(SignInChoice, a_new_store_registers_on_the_registration_card_and_its_account_signs_in_again) {
    const QString mobile = u"13866660001"_s;
    const QString storeName = u"Kelo 新茶铺"_s;
    const QString password = u"kelo2027x"_s;
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    RegisterCard* reg = openRegistration();
    ASSERT_NE(reg, nullptr) << terminal().route().toStdString() << ": " << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"新用户注册"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the registration card"_s);

    // The form filled as the owner does, first with the mobile of the
    // store's cashier; the code field takes a code the store never sent.
    const auto typeInto = [&](QWidget* field, const QString& text, const QString& what) {
        terminal().tap(field, what);
        terminal().type(text);
    };
    typeInto(reg->storeNameInput()->field(), storeName, u"the store name"_s);
    KeloTreeSelectSheet* sheet = openIndustryPicker(reg);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->firstColumn()->labels(), (QStringList{u"餐饮"_s, u"零售"_s}));
    EXPECT_EQ(sheet->secondColumn()->labels(), (QStringList{u"茶饮"_s, u"咖啡"_s}));
    terminal().tap(sheet->secondColumn()->rowAt(0), u"the sub-industry 茶饮"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return reg->industrySelect()->text() == u"餐饮/茶饮"_s; }, u"the industry chosen"_s))
        << reg->industrySelect()->text().toStdString();
    // A mobile with letters: Register and Send Code each say so, and nothing goes out.
    typeInto(reg->mobileInput()->field(), u"13800abc"_s, u"the mobile"_s);
    const QString invalidMobile = u"请输入正确的手机号码"_s;
    const auto toastGone = [&] { return terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"no toast"_s); };
    terminal().tap(reg->registerButton(), u"Register with letters in the mobile"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == invalidMobile; }, u"the mobile refused"_s))
        << terminal().toast().toStdString();
    terminal().screenshot(u"register_mobile_with_letters_told"_s);
    ASSERT_TRUE(toastGone());
    terminal().tap(reg->smsInput()->sendLink(), u"Send Code to letters"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == invalidMobile; }, u"the send refused"_s))
        << terminal().toast().toStdString();
    EXPECT_EQ(terminal().findShown<GraphicalCodeDialog>(), nullptr) << "no captcha for a mobile that is none";
    ASSERT_EQ(terminal().findShown<RegisterCard>(), reg) << shown().toStdString();
    EXPECT_TRUE(store().sent(kRegisterPath).isEmpty());
    EXPECT_TRUE(store().sent(u"api/user/v1/send-message"_s).isEmpty());
    // The letters taken back; the field takes eleven characters and no twelfth.
    for (int i = 0; i < 3; ++i) terminal().press(Qt::Key_Backspace);
    terminal().type(u"0000009"_s);
    ASSERT_EQ(reg->mobileInput()->text(), u"13800000000"_s);
    typeInto(reg->smsInput()->field(), kSmsCode, u"the SMS code"_s);
    typeInto(reg->passwordInput()->field(), password, u"the password"_s);
    terminal().tap(reg->pact()->acceptBox(), u"the agreement's box"_s);
    ASSERT_TRUE(reg->pact()->acceptBox()->isChecked());

    // That mobile has an account: the dialog says so; Cancel keeps the form.
    terminal().tap(reg->registerButton(), u"Register"_s);
    ASSERT_TRUE(terminal().waitText(u"当前账号已存在"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().findText(u"请返回登录页面使用密码登录"_s)) << shown().toStdString();
    terminal().screenshot(u"register_account_exists"_s);
    auto* exists = terminal().findShown<UsrExistDialog>();
    ASSERT_NE(exists, nullptr);
    terminal().tap(exists->footer()->cancelButton(), u"the dialog's Cancel"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<UsrExistDialog>(); }, u"the dialog closed"_s));
    ASSERT_EQ(terminal().findShown<RegisterCard>(), reg) << shown().toStdString();
    EXPECT_EQ(reg->storeNameInput()->text(), storeName);
    EXPECT_EQ(reg->mobileInput()->text(), u"13800000000"_s);
    EXPECT_EQ(reg->passwordInput()->text(), password);
    ASSERT_EQ(store().sent(kRegisterPath).size(), 1);
    EXPECT_FALSE(store().demo().area(u"account"_s)[u"registered"_s].isArray());

    // The new mobile, and its code sent after the picture captcha.
    terminal().tap(reg->mobileInput()->field(), u"the mobile"_s);
    for (int i = 0; i < 11; ++i) terminal().press(Qt::Key_Backspace);
    terminal().type(mobile);
    ASSERT_EQ(reg->mobileInput()->text(), mobile);
    ASSERT_NO_FATAL_FAILURE(sendCodeAfterCaptcha(reg->smsInput()->sendLink()));
    const auto codes = store().sent(u"api/user/v1/send-message"_s);
    ASSERT_EQ(codes.size(), 1);
    EXPECT_EQ(bodyOf(codes.first())[u"mobile"].toString(), mobile);
    EXPECT_EQ(bodyOf(codes.first())[u"scene"].toInt(), 2);

    // A code that is not the one sent: the store's message, the form kept.
    terminal().tap(reg->smsInput()->field(), u"the SMS code"_s);
    for (int i = 0; i < 4; ++i) terminal().press(Qt::Key_Backspace);
    terminal().type(u"2222"_s);
    terminal().tap(reg->registerButton(), u"Register with a wrong code"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"短信验证码错误"_s); }, u"the wrong code's notice"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the refused registration"_s);
    ASSERT_EQ(terminal().findShown<RegisterCard>(), reg) << shown().toStdString();
    EXPECT_EQ(reg->smsInput()->text(), u"2222"_s);
    EXPECT_EQ(reg->mobileInput()->text(), mobile);
    ASSERT_EQ(store().sent(kRegisterPath).size(), 2);
    EXPECT_FALSE(store().demo().area(u"account"_s)[u"registered"_s].isArray());

    // The right code: the new store is registered and its menu opens.
    for (int i = 0; i < 4; ++i) terminal().press(Qt::Key_Backspace);
    terminal().type(kSmsCode);
    terminal().tap(reg->registerButton(), u"Register"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return onTheMenu(); }, u"the new store's menu"_s))
        << terminal().route().toStdString() << ": " << shown().toStdString();
    terminal().expectNotLoading(u"after the registration"_s);
    const auto tries = store().sent(kRegisterPath);
    ASSERT_EQ(tries.size(), 3);
    const Json sentForm = bodyOf(tries.last());
    EXPECT_EQ(sentForm[u"storeName"].toString(), storeName);
    EXPECT_EQ(sentForm[u"industryId"].toInt(), 11);
    EXPECT_EQ(sentForm[u"mobile"].toString(), mobile);
    EXPECT_EQ(sentForm[u"viCode"].toString(), kSmsCode);
    EXPECT_EQ(sentForm[u"password"].toString(), password);
    const Json registered = store().demo().area(u"account"_s)[u"registered"_s];
    ASSERT_TRUE(registered.isArray());
    ASSERT_EQ(registered.toArray().size(), 1u);
    const Json& account = registered.toArray().front();
    EXPECT_EQ(account[u"mobile"].toString(), mobile);
    EXPECT_EQ(account[u"storeName"].toString(), storeName);
    EXPECT_EQ(account[u"industryId"].toInt(), 11);
    const qint64 newStore = account[u"storeId"].toInt();
    EXPECT_NE(newStore, kStoreId);
    EXPECT_EQ(terminal().preferences()->getInt(u"KELO_STORE_ID"_s).value_or(0), newStore);
    EXPECT_EQ(terminal().preferences()->getInt(u"KELO_BRAND_ID"_s).value_or(0), account[u"brandId"].toInt());
    EXPECT_EQ(terminal().preferences()->getInt(u"KELO_BRAND_VERSION"_s).value_or(0), 1);
    const auto checks = store().sent(u"api/store/v1/assistant/handover/padCashStoreCheck"_s);
    ASSERT_FALSE(checks.isEmpty());
    EXPECT_EQ(checks.last().queryValue(u"storeId").value_or(QString()), QString::number(newStore));
    // The store information is the new store's.
    ASSERT_NO_FATAL_FAILURE(openGeneralSettings(terminal()));
    ASSERT_TRUE(terminal().waitText(storeName)) << shown().toStdString();
    EXPECT_FALSE(terminal().findText(u"演示门店"_s)) << shown().toStdString();

    // Signed out, the account signs in with the password it set (another is refused).
    WindowsTitleBarCloseButton* close = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (close = terminal().findShown<WindowsTitleBarCloseButton>()) != nullptr; },
                                     u"the close button"_s));
    terminal().tap(close, u"the close button"_s);
    terminal().tapText(u"退出登录"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/account/login"_s)) << shown().toStdString();
    LoginCard* card = loginCard();
    ASSERT_NE(card, nullptr);
    terminal().tap(card->mobileInput()->field(), u"the mobile field"_s);
    if (card->mobileInput()->clearButton()->isVisible()) terminal().tap(card->mobileInput()->clearButton(), u"the mobile's clear"_s);
    terminal().tap(card->mobileInput()->field(), u"the mobile field"_s);
    terminal().type(mobile);
    terminal().tap(card->secondInput()->field(), u"the password field"_s);
    terminal().type(u"kelo2028x"_s);
    terminal().tap(card->submitButton(), u"Sign In with another password"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"账号或密码错误"_s); }, u"the refusal's notice"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the refused sign-in"_s);
    ASSERT_EQ(terminal().route(), u"/account/login"_s);
    for (int i = 0; i < 9; ++i) terminal().press(card->secondInput()->field(), Qt::Key_Backspace);
    terminal().type(password);
    terminal().tap(card->submitButton(), u"Sign In"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return onTheMenu(); }, u"the menu after the sign-in"_s))
        << terminal().route().toStdString() << ": " << shown().toStdString();
    terminal().expectNotLoading(u"after the sign-in"_s);
    const auto signIns = store().sent(kPasswordPath);
    ASSERT_EQ(signIns.size(), 2);
    EXPECT_EQ(bodyOf(signIns.last())[u"password"].toString(), password);
    EXPECT_EQ(terminal().preferences()->getInt(u"KELO_STORE_ID"_s).value_or(0), newStore);
    const auto stores = store().sent(u"api/brand/v1/store-list"_s);
    ASSERT_FALSE(stores.isEmpty());
    EXPECT_EQ(stores.last().queryValue(u"brandId").value_or(QString()), QString::number(account[u"brandId"].toInt()));
}

// The sign-in and the sign-out, each with its answer lost after the store
// took it: the cashier is told each time and taps again, and the next tap
// goes through. The terminal's own sign-in to the store lost at the start
// is told and the start goes on to the menu.
KELO_LOSES_ANSWERS(SignInChoice, a_sign_in_and_a_sign_out_whose_answers_are_lost_are_told_and_go_through_again,
                   {"POST", u"api/user/v1/login-password"},
                   {"POST", u"api/store/v1/assistant/handover/padCashStoreLogin"},
                   {"POST", u"api/store/v1/assistant/handover/padCashStoreLoginOut"});
TEST_F(SignInChoice, a_sign_in_and_a_sign_out_whose_answers_are_lost_are_told_and_go_through_again) {
    const QString terminalSignIn = u"api/store/v1/assistant/handover/padCashStoreLogin"_s;
    const QString signOut = u"api/store/v1/assistant/handover/padCashStoreLoginOut"_s;
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    injectFault(store(), "POST", kPasswordPath, StoreFault::truncated, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(signInWithPassword(QString::fromUtf16(kCashierMobile)));
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().toast().isEmpty(); }, u"the lost sign-in told"_s));
    terminal().expectNotLoading(u"after the lost sign-in"_s);
    EXPECT_EQ(terminal().route(), u"/account/login"_s);
    EXPECT_FALSE(terminal().signedIn());
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the toast gone"_s));

    // Sign In again; the terminal's sign-in to the store that follows loses its answer.
    injectFault(store(), "POST", terminalSignIn, StoreFault::truncated, {.storeActs = true});
    const qsizetype terminalSignIns = store().sent(terminalSignIn).size();
    LoginCard* card = loginCard();
    ASSERT_NE(card, nullptr);
    terminal().tap(card->submitButton(), u"Sign In again"_s);
    bool told = false;
    ASSERT_TRUE(terminal().waitUntil([&] {
        told = told || !terminal().toast().isEmpty();
        return onTheMenu() && store().sent(terminalSignIn).size() > terminalSignIns;
    }, u"the menu after the second sign-in"_s))
        << terminal().route().toStdString() << ": " << shown().toStdString();
    terminal().waitUntil([&] {
        told = told || !terminal().toast().isEmpty();
        return told;
    }, u"the lost terminal sign-in told"_s);
    EXPECT_TRUE(told) << "the terminal's lost sign-in was not told";
    EXPECT_EQ(store().sent(terminalSignIn).size(), terminalSignIns + 1);
    terminal().expectNotLoading(u"after the sign-in"_s);
    EXPECT_EQ(store().sent(kPasswordPath).size(), 2);

    // The sign-out through the close button: lost, told, still signed in; then again.
    injectFault(store(), "POST", signOut, StoreFault::truncated, {.storeActs = true});
    const auto tapSignOut = [&] {
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"no toast"_s));
        WindowsTitleBarCloseButton* close = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (close = terminal().findShown<WindowsTitleBarCloseButton>()) != nullptr; },
                                         u"the close button"_s));
        terminal().tap(close, u"the close button"_s);
        terminal().tapText(t().widgets.accountInfo.logout);
    };
    ASSERT_NO_FATAL_FAILURE(tapSignOut());
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().toast().isEmpty(); }, u"the lost sign-out told"_s));
    terminal().expectNotLoading(u"after the lost sign-out"_s);
    EXPECT_TRUE(onTheMenu()) << terminal().route().toStdString();
    ASSERT_NO_FATAL_FAILURE(tapSignOut());
    ASSERT_TRUE(terminal().waitRoute(u"/account/login"_s)) << shown().toStdString();
    EXPECT_EQ(store().sent(signOut).size(), 2);
    terminal().expectSettled(u"on the sign-in page"_s);
}

// The SMS sign-in of an account without a password, each of its steps
// with its answer lost after the store took it: the code's sending (told
// that it may have gone; it has, and the cashier types it), the sign-in
// (told, the card stays; again: the password card) and the password's
// saving (told, the card stays; again: the menu).
KELO_LOSES_ANSWERS(SignInChoice, an_sms_sign_in_whose_answers_are_lost_is_told_at_each_step_and_goes_through,
                   {"POST", u"api/user/v1/send-message"}, {"POST", u"api/user/v1/login-mobile"},
                   {"POST", u"api/user/v1/set-password"});
TEST_F(SignInChoice, an_sms_sign_in_whose_answers_are_lost_is_told_at_each_step_and_goes_through) {
    const QString mobilePath = u"api/user/v1/login-mobile"_s;
    const QString passwordSet = u"api/user/v1/set-password"_s;
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    LoginCard* card = smsCardOf(kWithoutPassword);
    ASSERT_NE(card, nullptr) << terminal().route().toStdString() << ": " << shown().toStdString();
    const auto toldThenGone = [&](const QString& what) {
        EXPECT_TRUE(terminal().waitUntil([&] { return !terminal().toast().isEmpty(); }, what)) << what.toStdString();
        terminal().expectNotLoading(what);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the toast gone"_s));
    };

    injectFault(store(), "POST", u"api/user/v1/send-message"_s, StoreFault::truncated, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(sendCodeAfterCaptcha(card->secondInput()->sendLink()));
    ASSERT_NO_FATAL_FAILURE(toldThenGone(u"the lost code's sending told"_s));

    injectFault(store(), "POST", mobilePath, StoreFault::truncated, {.storeActs = true});
    terminal().tap(card->secondInput()->field(), u"the SMS code field"_s);
    terminal().type(kSmsCode);
    terminal().tap(card->submitButton(), u"Sign In"_s);
    ASSERT_NO_FATAL_FAILURE(toldThenGone(u"the lost sign-in told"_s));
    EXPECT_EQ(terminal().findShown<PwdSetCard>(), nullptr);
    ASSERT_EQ(terminal().findShown<LoginCard>(), card) << shown().toStdString();
    terminal().tap(card->submitButton(), u"Sign In again"_s);
    PwdSetCard* pwd = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (pwd = terminal().findShown<PwdSetCard>()) != nullptr; }, u"the password card"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"on the password card"_s);

    injectFault(store(), "POST", passwordSet, StoreFault::truncated, {.storeActs = true});
    terminal().tap(pwd->passwordInput()->field(), u"the password"_s);
    terminal().type(u"kelo2027"_s);
    terminal().tap(pwd->confirmInput()->field(), u"the confirmation"_s);
    terminal().type(u"kelo2027"_s);
    terminal().tap(pwd->saveButton(), u"Save and Sign In"_s);
    ASSERT_NO_FATAL_FAILURE(toldThenGone(u"the lost save told"_s));
    ASSERT_EQ(terminal().findShown<PwdSetCard>(), pwd) << "the card stays: " << shown().toStdString();
    terminal().tap(pwd->saveButton(), u"Save and Sign In again"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return onTheMenu(); }, u"the menu after the password"_s))
        << terminal().route().toStdString();
    terminal().expectNotLoading(u"after the sign-in"_s);
    EXPECT_EQ(store().sent(u"api/user/v1/send-message"_s).size(), 1);
    EXPECT_EQ(store().sent(mobilePath).size(), 2);
    EXPECT_EQ(store().sent(passwordSet).size(), 2);
}

// A registration the store took whose answer is lost: the cashier is told
// the outcome is not known and where to look; Register again finds the
// account there, and its mobile and password sign in to the new store.
KELO_LOSES_ANSWERS(SignInChoice, a_registration_whose_answer_is_lost_is_told_and_its_account_signs_in,
                   {"POST", u"api/store/v1/assistant/user/register-user"});
TEST_F(SignInChoice, a_registration_whose_answer_is_lost_is_told_and_its_account_signs_in) {
    const QString mobile = u"13866660002"_s;
    const QString password = u"kelo2027y"_s;
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    RegisterCard* reg = openRegistration();
    ASSERT_NE(reg, nullptr) << terminal().route().toStdString() << ": " << shown().toStdString();
    terminal().expectNotLoading(u"on the registration card"_s);
    terminal().tap(reg->storeNameInput()->field(), u"the store name"_s);
    terminal().type(u"Kelo 茶屋"_s);
    KeloTreeSelectSheet* sheet = openIndustryPicker(reg);
    ASSERT_NE(sheet, nullptr);
    terminal().tap(sheet->secondColumn()->rowAt(0), u"the sub-industry"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !reg->industrySelect()->text().isEmpty(); }, u"the industry chosen"_s));
    terminal().tap(reg->mobileInput()->field(), u"the mobile"_s);
    terminal().type(mobile);
    ASSERT_NO_FATAL_FAILURE(sendCodeAfterCaptcha(reg->smsInput()->sendLink()));
    terminal().tap(reg->smsInput()->field(), u"the SMS code"_s);
    terminal().type(kSmsCode);
    terminal().tap(reg->passwordInput()->field(), u"the password"_s);
    terminal().type(password);
    terminal().tap(reg->pact()->acceptBox(), u"the agreement's box"_s);

    injectFault(store(), "POST", kRegisterPath, StoreFault::truncated, {.storeActs = true});
    terminal().tap(reg->registerButton(), u"Register"_s);
    const QString unknown = t().account.register_.outcomeUnknown;
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == unknown; }, u"the lost registration told"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the lost registration"_s);
    ASSERT_EQ(terminal().findShown<RegisterCard>(), reg) << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the toast gone"_s));
    terminal().tap(reg->registerButton(), u"Register again"_s);
    ASSERT_TRUE(terminal().waitText(u"当前账号已存在"_s)) << shown().toStdString();
    auto* exists = terminal().findShown<UsrExistDialog>();
    ASSERT_NE(exists, nullptr);
    terminal().tap(exists->footer()->confirmButton(), u"Sign in with the password"_s);
    LoginCard* card = loginCard();
    ASSERT_NE(card, nullptr);
    terminal().tap(card->mobileInput()->field(), u"the mobile field"_s);
    if (card->mobileInput()->text() != mobile) {
        if (card->mobileInput()->clearButton()->isVisible()) terminal().tap(card->mobileInput()->clearButton(), u"the mobile's clear"_s);
        terminal().tap(card->mobileInput()->field(), u"the mobile field"_s);
        terminal().type(mobile);
    }
    terminal().tap(card->secondInput()->field(), u"the password field"_s);
    terminal().type(password);
    terminal().tap(card->submitButton(), u"Sign In"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return onTheMenu(); }, u"the new store's menu"_s))
        << terminal().route().toStdString() << ": " << shown().toStdString();
    terminal().expectNotLoading(u"after the sign-in"_s);
    EXPECT_EQ(store().sent(kRegisterPath).size(), 2);
    const Json registered = store().demo().area(u"account"_s)[u"registered"_s];
    ASSERT_TRUE(registered.isArray());
    ASSERT_EQ(registered.toArray().size(), 1u) << "registered once";
    EXPECT_EQ(terminal().preferences()->getInt(u"KELO_STORE_ID"_s).value_or(0), registered.toArray().front()[u"storeId"].toInt());
}

// The older brand's name saved while the answer is lost after the store
// took it: the cashier is told, the store information reads the brand
// again and shows the name it holds (the one sent), and nothing is sent a
// second time.
KELO_LOSES_ANSWERS(SignInChoice, a_brand_name_whose_save_answer_is_lost_is_told_and_shown_as_the_store_holds_it,
                   {"POST", u"api/brand/v1/brand/save-type"});
TEST_F(SignInChoice, a_brand_name_whose_save_answer_is_lost_is_told_and_shown_as_the_store_holds_it) {
    const QString save = u"api/brand/v1/brand/save-type"_s;
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(olderBrandsStoreInformation());
    terminal().tapText(u"自营品牌"_s);
    KeloFormValueEditor* editor = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (editor = visiblePage<KeloFormValueEditor>()) != nullptr; },
                                     u"the brand name editor"_s));
    terminal().tap(editor->input(), u"the brand name field"_s);
    terminal().press(Qt::Key_End);
    terminal().type(u"2"_s);
    injectFault(store(), "POST", save, StoreFault::truncated, {.storeActs = true});
    terminal().tapText(t().common.confirm);
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().toast().isEmpty(); }, u"the lost save told"_s));
    terminal().expectNotLoading(u"after the lost save"_s);
    EXPECT_EQ(store().demo().area(u"settings")[u"olderStores"][u"2002"][u"brand"][u"brandName"].toString(), u"自营品牌2"_s)
        << "the store took the save";
    ASSERT_TRUE(terminal().waitText(u"自营品牌2"_s)) << "the page shows not what the store holds: " << shown().toStdString();
    EXPECT_EQ(store().sent(save).size(), 1);
    terminal().expectSettled(u"on the store information"_s);
}

// The older brand's logo replaced from a picture on the disk, its upload's
// answer lost after the store took it: the cashier is told, the logo stays
// as it was (the copy stored is named nowhere) and nothing is saved; the
// picture chosen again is uploaded and saved as the brand's logo once.
KELO_LOSES_ANSWERS(SignInChoice, a_brand_logo_whose_upload_answer_is_lost_is_told_and_the_logo_kept,
                   {"POST", u"api/common/v1/attach/global-upload"});
TEST_F(SignInChoice, a_brand_logo_whose_upload_answer_is_lost_is_told_and_the_logo_kept) {
    const QString upload = u"api/common/v1/attach/global-upload"_s;
    const QString save = u"api/brand/v1/brand/save-type"_s;
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(olderBrandsStoreInformation());
    const auto logo = [&] {
        return store().demo().area(u"settings")[u"olderStores"][u"2002"][u"brand"][u"brandLogo"].toString();
    };
    const QString before = logo();
    // A picture on the disk, chosen in the file dialog the logo's row opens.
    const QString file = home() + u"/logo.png"_s;
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(file));
    const auto chooseThePicture = [&] {
        QTimer chooser;
        QObject::connect(&chooser, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QFileDialog*>(w)) {
                    chooser.stop();
                    // The file's path typed into its name field, and its Open.
                    if (auto* name = dialog->findChild<QLineEdit*>(u"fileNameEdit"_s)) name->setText(file);
                    QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
                }
        });
        chooser.start(20);
        terminal().tap(shownNamed(u"SettingsBrandLogo"_s), u"the brand's logo"_s);
        ASSERT_TRUE(terminal().waitUntil([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QFileDialog*>(w)) return false;
            return true;
        }, u"the file dialog closed"_s));
    };

    injectFault(store(), "POST", upload, StoreFault::truncated, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(chooseThePicture());
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().toast().isEmpty(); }, u"the lost upload told"_s));
    terminal().expectNotLoading(u"after the lost upload"_s);
    EXPECT_EQ(store().sent(upload).size(), 1);
    EXPECT_TRUE(store().sent(save).isEmpty()) << "a logo saved of an upload whose answer was lost";
    EXPECT_EQ(logo(), before);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the toast gone"_s));

    ASSERT_NO_FATAL_FAILURE(chooseThePicture());
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(save).size() == 1; }, u"the logo saved"_s));
    terminal().expectNotLoading(u"after the upload"_s);
    EXPECT_EQ(store().sent(upload).size(), 2);
    EXPECT_FALSE(logo().isEmpty());
    EXPECT_NE(logo(), before);
    EXPECT_EQ(bodyOf(store().sent(save).first())[u"value"].toString(), logo());
    terminal().expectSettled(u"on the store information"_s);
}

}  // namespace
}  // namespace kelo::scenario
