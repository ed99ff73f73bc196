// Every screen of the sign-in as the cashier sees it at 1024 × 700, in
// Chinese and in English: each is saved as a screenshot and passes the layout
// check (every text whole, every child inside its parent, no desktop scroll
// bar).
#include "account_test_support.h"
#include "pages/account/graphical_code_dialog.h"
#include "pages/account/widgets/brand_card.h"
#include "pages/account/widgets/login_card.h"
#include "pages/account/widgets/login_input.h"
#include "pages/account/widgets/login_pieces.h"
#include "pages/account/widgets/pwdset_card.h"
#include "pages/account/widgets/register_card.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_tree_select.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace account_test {

using namespace kelo;

// Adds the screenshot loop and a password sign-in to the shared fixture. The tests bring the page
// to a state, wait for its content to load and only then take the pictures, so that no half-filled
// list is judged.
class AccountScreensTest : public AccountTest {
protected:
    // Saves the window as <name>_<language>.png and checks its layout, in
    // Chinese and then in English (the screen follows the switch).
    void checkBothLanguages(const QString& name) {
        // The suffix ends up both in the file name and in the layout report: "captcha" gives
        // captcha_zh.png and captcha_en.png.
        for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
            LocaleSettings::instance().setLocale(locale);
            test::spin(400ms);  // transitions and pictures settle
            // EXPECT rather than ASSERT: a picture that can't be saved fails the test but still
            // lets the layout check and the second language run.
            EXPECT_TRUE(root->grab().save(test::screenshotDir(QStringLiteral(KELO_ACCOUNT_SCREENSHOTS)) + QStringLiteral("/%1_%2.png")
                                              .arg(name, QLatin1StringView(suffix))));
            test::expectLayoutClean(root, name + u' ' + QLatin1StringView(suffix));
        }
        // The locale belongs to the whole process, so it goes back to Chinese before the test
        // carries on to its next screen.
        LocaleSettings::instance().setLocale(AppLocale::zh);
    }
    void signIn() {
        auto* login = waitCard<LoginCard>();
        // A failed ASSERT leaves only this helper, not the test that called it; the caller notices
        // when the next card doesn't come.
        ASSERT_TRUE(login);
        login->mobileInput()->controller()->setText(u"13800000000"_s);
        login->secondInput()->controller()->setText(u"pw123456"_s);
        test::tap(login->submitButton());
    }
};

TEST_F(AccountScreensTest, the_sign_in_card_by_password_and_by_sms) {
    loadDemo();
    openLoginPage();
    ASSERT_TRUE(waitCard<LoginCard>());
    checkBothLanguages(u"login_password"_s);
    // The method is switched through the state of the open page, so the second pair of pictures
    // needs no new sign-in page.
    state()->setLoginMethod(LoginMethod::sms);
    checkBothLanguages(u"login_sms"_s);
}

TEST_F(AccountScreensTest, the_captcha_dialog) {
    loadDemo();
    openLoginPage();
    (void)showGraphicalCodeDialog(page(), [](const QString&, const QString&) {
        // Answers at once with a default verdict. No captcha is solved here, so the pictures don't
        // depend on it.
        return Future<GraphicalCodeVerdict>::ready(GraphicalCodeVerdict{});
    });
    auto* d = dialog<GraphicalCodeDialog>();
    ASSERT_TRUE(d);
    // The id is empty until the captcha has been fetched; a picture taken earlier would show the
    // dialog without it.
    ASSERT_TRUE(test::waitFor([&] { return !d->captcha()->state().captchaId.isEmpty(); }));
    checkBothLanguages(u"captcha"_s);
}

TEST_F(AccountScreensTest, the_registration_and_password_cards) {
    loadDemo();
    openLoginPage();
    state()->cardKeySwitch(u"register"_s);
    RegisterCard* reg = waitCard<RegisterCard>();
    ASSERT_TRUE(reg);
    ASSERT_TRUE(test::waitFor([&] { return !reg->loading(); }));
    checkBothLanguages(u"register"_s);
    reg->industrySelect()->openSheet();
    ASSERT_TRUE(reg->industrySelect()->sheet());
    checkBothLanguages(u"register_industry"_s);
    // Closes the industry sheet, which would otherwise still lie over the password card in the
    // next pictures.
    nav->pop();
    state()->cardKeySwitch(u"pwdSet"_s);
    ASSERT_TRUE(waitCard<PwdSetCard>());
    checkBothLanguages(u"password_set"_s);
}

TEST_F(AccountScreensTest, the_brand_and_store_lists_and_the_conflict_question) {
    loadDemo();
    loadCase("brands_41");
    loadCase("login_conflict");
    openLoginPage();
    signIn();
    BrandChooseCard* brands = waitCard<BrandChooseCard>();
    ASSERT_TRUE(brands);
    // 40 rows are the first page of the 41 brands; the last one is loaded only on scrolling.
    ASSERT_TRUE(test::waitFor([&] { return brands->list()->rowCount() == 40; }));
    checkBothLanguages(u"brands"_s);

    state()->brandOrStoreChoose(u"brand"_s, state()->brandList().first());
    StoreChooseCard* stores = waitCard<StoreChooseCard>();
    ASSERT_TRUE(stores);
    ASSERT_TRUE(test::waitFor([&] { return stores->list()->rowCount() == 2; }));
    checkBothLanguages(u"stores"_s);

    // A store has to be chosen first: without one the login button only shows a toast and no
    // conflict question comes up.
    state()->brandOrStoreChoose(u"store"_s, state()->storeList().first());
    test::tap(stores->loginButton());
    ASSERT_TRUE(test::waitFor([&] { return dialog<KeloAlert>() != nullptr; }));
    checkBothLanguages(u"login_conflict"_s);
}

}  // namespace account_test
