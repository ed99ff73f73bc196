// The login page on the real route stack against the fixture back-end: its
// opening, the sign-in card with its keys, the captcha loop and the SMS code.
#include "account_test_support.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "i18n/app_locale_service.h"
#include "i18n/widgets/language_switcher.h"
#include "pages/account/api/handover_state.h"
#include "pages/account/graphical_code_dialog.h"
#include "pages/account/widgets/account_parts.h"
#include "pages/account/widgets/brand_card.h"
#include "pages/account/widgets/login_card.h"
#include "pages/account/widgets/login_input.h"
#include "pages/account/widgets/login_pieces.h"
#include "widgets/business/kelo_dialog_contact_us.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"

#include <QFile>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace account_test {

using namespace kelo;

class LoginPageTest : public AccountTest {
protected:
    LoginCard* loginCard() const { return card<LoginCard>(); }
    void type(LoginInput* input, const QString& text) { input->controller()->setText(text); }
    void typeSignIn(const QString& mobile = u"13800000000"_s, const QString& password = u"pw123456"_s) {
        type(loginCard()->mobileInput(), mobile);
        type(loginCard()->secondInput(), password);
    }
    GraphicalCodeDialog* waitCaptcha() {
        test::waitFor([&] {
            auto* d = dialog<GraphicalCodeDialog>();
            return d && !d->captcha()->busy() && !d->captcha()->state().captchaId.isEmpty();
        });
        return dialog<GraphicalCodeDialog>();
    }
    void answerCaptcha(GraphicalCodeDialog* d, const QString& code) {
        d->codeInput()->controller()->setText(code);
        test::tap(d->footer()->confirmButton());
    }
};

TEST_F(LoginPageTest, opening_ends_the_previous_sign_in_and_shuts_it_down_later) {
    (void)prefs->setString(u"KELO_USR_TOKEN"_s, u"old-token"_s);
    (void)prefs->setInt(u"KELO_BRAND_ID"_s, 7);
    (void)prefs->setInt(u"KELO_STORE_ID"_s, 8);
    (void)prefs->setString(u"KELO_LOGIN_MOBILE"_s, u"13912345678"_s);
    openLoginPage();
    EXPECT_FALSE(prefs->containsKey(u"KELO_USR_TOKEN"_s));
    EXPECT_FALSE(prefs->containsKey(u"KELO_BRAND_ID"_s));
    EXPECT_FALSE(prefs->containsKey(u"KELO_STORE_ID"_s));
    EXPECT_EQ(log.calls, (QStringList{u"clearWorkingState"_s, u"clearSignIn"_s}));
    ASSERT_TRUE(loginCard());
    // The last signed-in mobile is filled in.
    EXPECT_EQ(loginCard()->mobileInput()->text(), u"13912345678");
    EXPECT_EQ(state()->mobile(), u"13912345678");
    EXPECT_TRUE(loginCard()->mobileInput()->clearButton()->isVisible());
    EXPECT_FALSE(loginCard()->secondInput()->clearButton()->isVisible());
    EXPECT_FALSE(page()->sessionShutDown());
    ASSERT_TRUE(test::waitFor([&] { return page()->sessionShutDown(); }));
    EXPECT_EQ(log.count(u"shutdownSession"_s), 1);
    EXPECT_EQ(log.count(u"printerLogout"_s), 1);
    test::spin(400ms);
    EXPECT_EQ(log.count(u"shutdownSession"_s), 1);  // once
}

TEST_F(LoginPageTest, a_sign_in_before_the_delay_shuts_the_old_session_down_first) {
    loadDemo();
    // A hand-over just before, whose own delayed shut-down is pending.
    HandoverReqNew handover(HandoverSignOut{.mqttDisconnect = [this] { log.calls << u"handoverShutdown"_s; }});
    handover.setShutdownDelay(500ms);
    ASSERT_TRUE(handover.handover());
    ASSERT_TRUE(test::waitFor([&] { return !handover.busy(); }));
    hooks->shutdownDelay = 60s;
    openLoginPage();
    typeSignIn();
    test::tap(loginCard()->submitButton());
    ASSERT_TRUE(waitRoute(u"/checkstand/menu"_s));
    // One brand with one store: the store card signed in by itself.
    EXPECT_EQ(log.calls.mid(2), (QStringList{u"shutdownSession"_s, u"printerLogout"_s, u"initStore 2 login"_s,
                                            u"cartTypeChanged"_s}));
    EXPECT_EQ(prefInt("KELO_STORE_ID"), 2001);
    EXPECT_EQ(sent(u"api/user/v1/login-password").size(), 1);
    // The hand-over's shut-down would close the new session's push and print: it is cancelled.
    test::spin(700ms);
    EXPECT_EQ(log.count(u"handoverShutdown"_s), 0);
}

TEST_F(LoginPageTest, enter_and_tab_move_between_the_fields) {
    loadDemo();
    openLoginPage();
    root->activateWindow();
    (void)QTest::qWaitForWindowActive(root);
    LoginInput* mobile = loginCard()->mobileInput();
    struct Case {
        const char* text;
        bool movesOn;
    } cases[] = {{"13800000000", true}, {"1380000000", false}};
    for (const Case& c : cases) {
        mobile->focusNode()->setFocus();
        type(mobile, QString::fromLatin1(c.text));
        QTest::keyClick(mobile->focusNode(), Qt::Key_Return);
        EXPECT_EQ(loginCard()->secondInput()->focusNode()->hasFocus(), c.movesOn) << c.text;
    }
    // Enter in the password field with a 10-character mobile goes back to the mobile field.
    LoginInput* password = loginCard()->secondInput();
    password->focusNode()->setFocus();
    type(password, u"secret"_s);
    QTest::keyClick(password->focusNode(), Qt::Key_Return);
    EXPECT_TRUE(mobile->focusNode()->hasFocus());
    EXPECT_TRUE(sent(u"api/user/v1/login-password").isEmpty());
    // Tab in either field goes to the second field of the method, here the SMS code.
    test::tap(loginCard()->methodSwitch()->smsLabel());
    ASSERT_EQ(state()->loginMethod(), LoginMethod::sms);
    QTest::keyClick(mobile->focusNode(), Qt::Key_Tab);
    ASSERT_TRUE(test::waitFor([&] { return loginCard()->secondInput()->focusNode()->hasFocus(); }));
    EXPECT_EQ(loginCard()->secondInput()->smsSend()->scene(), 1);
    // The password typed before stays in the state; the SMS field starts from its own value.
    EXPECT_EQ(state()->password(), u"secret");
    EXPECT_TRUE(loginCard()->secondInput()->text().isEmpty());
}

TEST_F(LoginPageTest, the_button_is_pale_until_the_input_is_complete_and_a_double_tap_signs_in_once) {
    loadDemo();
    backend.addRule({.method = "POST", .path = u"api/user/v1/login-password"_s,
                     .body = *Json::parse(R"({"code":101002,"msg":"账号或密码错误","data":null})"), .delay = 200ms});
    openLoginPage();
    KeloButton* button = loginCard()->submitButton();
    EXPECT_EQ(button->spec().fillColor, KeloColor::primaryDisabledFill);
    typeSignIn();
    EXPECT_EQ(button->spec().fillColor, KeloColor::accent);
    test::tap(button);
    test::tap(button);
    ASSERT_TRUE(test::waitFor([&] { return !state()->submitting() && !loginCard()->submitting(); }));
    EXPECT_EQ(sent(u"api/user/v1/login-password").size(), 1);
    EXPECT_EQ(toast(), u"[101002] 账号或密码错误");
    EXPECT_FALSE(prefs->containsKey(u"KELO_USR_TOKEN"_s));
    EXPECT_TRUE(loginCard());  // the card stays
}

TEST_F(LoginPageTest, a_wrong_captcha_brings_a_new_empty_picture_and_the_right_one_signs_in) {
    loadDemo();
    loadCase("captcha_wrong_then_right");
    openLoginPage();
    typeSignIn();
    test::tap(loginCard()->submitButton());
    GraphicalCodeDialog* captcha = waitCaptcha();
    ASSERT_TRUE(captcha);
    // The first picture came as bare Base64, the next ones as a data address:
    // both show the fixture's picture.
    const QImage expected(QStringLiteral(KELO_ACCOUNT_FIXTURES "/captcha.png"));
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(captcha->picture().convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));

    answerCaptcha(captcha, u"1111"_s);
    ASSERT_TRUE(test::waitFor([&] { return captcha->captcha()->refreshCount() == 2 && !captcha->captcha()->busy(); }));
    EXPECT_TRUE(captcha->codeInput()->text().isEmpty());
    EXPECT_EQ(captcha->picture().convertToFormat(QImage::Format_ARGB32), expected.convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(dialog<GraphicalCodeDialog>(), captcha);

    answerCaptcha(captcha, u"4826"_s);
    ASSERT_TRUE(waitRoute(u"/checkstand/menu"_s));
    const auto logins = sent(u"api/user/v1/login-password");
    ASSERT_EQ(logins.size(), 3);
    EXPECT_EQ(logins.at(0).body, R"({"mobile":"13800000000","password":"pw123456","captchaId":"","captchaCode":"","captchaSupported":true})");
    EXPECT_EQ(logins.at(1).body, R"({"mobile":"13800000000","password":"pw123456","captchaId":"captcha-1","captchaCode":"1111","captchaSupported":true})");
    EXPECT_EQ(logins.at(2).body, R"({"mobile":"13800000000","password":"pw123456","captchaId":"captcha-demo","captchaCode":"4826","captchaSupported":true})");
    EXPECT_EQ(pref("KELO_USR_TOKEN"), u"case-token-captcha-7f3a"_s);
}

TEST_F(LoginPageTest, the_captcha_dialog_takes_four_characters_once_a_picture_is_there) {
    backend.addRule({.method = "GET", .path = u"api/user/v1/get-captcha"_s,
                     .body = *Json::parse(R"({"code":0,"msg":"ok","data":{"captchaId":"c-7","imageData":"not base64 ~"}})"),
                     .delay = 300ms});
    openLoginPage();
    int calls = 0;
    std::optional<Promise<GraphicalCodeVerdict>> pending;
    auto result = showGraphicalCodeDialog(page(), [&](const QString& id, const QString& code) {
        ++calls;
        EXPECT_EQ(id, u"c-7");
        EXPECT_EQ(code, u"0426");  // leading zeros stay
        pending.emplace();
        return pending->future();
    });
    std::optional<DialogResult> closed;
    result.then(&receiver, [&](const DialogResult& r) { closed = r; });
    auto* d = dialog<GraphicalCodeDialog>();
    ASSERT_TRUE(d);
    // Before the first picture: nothing, not even a toast.
    answerCaptcha(d, u"0426"_s);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(toast().isEmpty());
    ASSERT_TRUE(test::waitFor([&] { return !d->captcha()->state().captchaId.isEmpty(); }));
    EXPECT_TRUE(d->picture().isNull());  // data that does not decode: an empty box
    answerCaptcha(d, u"042"_s);
    EXPECT_EQ(toast(), u"请输入正确的验证码");
    answerCaptcha(d, u"0426"_s);
    test::tap(d->footer()->confirmButton());  // a quick second tap
    EXPECT_EQ(calls, 1);
    // While a new picture is on its way a confirmation is dropped.
    pending->resolve(GraphicalCodeVerdict::newPicture());
    ASSERT_TRUE(test::waitFor([&] { return d->captcha()->busy(); }));
    answerCaptcha(d, u"0426"_s);
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(test::waitFor([&] { return !d->captcha()->busy(); }));
    // The picture and the refresh line each ask for a new picture.
    for (QWidget* refresh : {static_cast<QWidget*>(d->pictureBox()), d->refreshLink()}) {
        const int before = d->captcha()->refreshCount();
        test::tap(refresh);
        ASSERT_TRUE(test::waitFor([&] { return d->captcha()->refreshCount() == before + 1; }));
    }
    test::tap(d->footer()->cancelButton());
    ASSERT_TRUE(test::waitFor([&] { return closed.has_value(); }));
    EXPECT_EQ(*closed, DialogResult(0));
    // Every opening fetches a fresh captcha and starts empty.
    const qsizetype fetched = sent(u"api/user/v1/get-captcha").size();
    showGraphicalCodeDialog(page(), [](const QString&, const QString&) {
        return Future<GraphicalCodeVerdict>::ready(GraphicalCodeVerdict::closeWith());
    });
    ASSERT_TRUE(dialog<GraphicalCodeDialog>());
    EXPECT_EQ(dialog<GraphicalCodeDialog>()->captcha()->refreshCount(), 0);
    EXPECT_TRUE(test::waitFor([&] { return sent(u"api/user/v1/get-captcha").size() == fetched + 1; }));
}

// The cashier taps the captcha field and types while answers for the
// picture arrive between the keys: the field is the same one and keeps its
// focus throughout. A refused picture leaves the typed code as it is; a new
// picture starts the code again (the old one was for the old picture), and
// the keys typed after it land.
TEST_F(LoginPageTest, the_captcha_field_keeps_its_focus_and_keys_while_pictures_arrive) {
    loadDemo();
    openLoginPage();
    struct Case {
        const char* what;
        bool newPicture;
        const char* typed;
        const char* shown;
    };
    for (const Case& c : {Case{"a refused picture", false, "0426", "0426"}, Case{"a new picture after the second key", true, "0426", "26"}}) {
        SCOPED_TRACE(c.what);
        showGraphicalCodeDialog(page(), [](const QString&, const QString&) {
            return Future<GraphicalCodeVerdict>::ready(GraphicalCodeVerdict::closeWith());
        });
        GraphicalCodeDialog* d = waitCaptcha();
        ASSERT_TRUE(d);
        if (!c.newPicture) respond("GET", "api/user/v1/get-captcha", R"({"code":500,"msg":"busy","data":null})");
        const QPointer<KeloFormInput> input = d->codeInput();
        const int pictures = d->captcha()->refreshCount();
        const test::Typed typed = test::typeWhileBusy(input, QString::fromLatin1(c.typed), [&](int key) {
            if (key != 1) return;
            const qsizetype asked = sent(u"api/user/v1/get-captcha").size();
            d->refresh();
            ASSERT_TRUE(test::waitFor([&] { return sent(u"api/user/v1/get-captcha").size() > asked && !d->captcha()->busy(); }));
        });
        EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
        ASSERT_TRUE(input) << "the field was made anew";
        EXPECT_EQ(d->codeInput(), input.data());
        EXPECT_EQ(d->captcha()->refreshCount(), pictures + (c.newPicture ? 1 : 0));
        EXPECT_EQ(input->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(d->captcha()->typedCode(), QString::fromLatin1(c.shown));
        test::tap(d->footer()->cancelButton());
        ASSERT_TRUE(test::waitFor([&] { return !dialog<GraphicalCodeDialog>(); }));
        loadDemo();  // the demo's picture again
    }
}

TEST_F(LoginPageTest, the_sms_code_link_asks_for_a_captcha_and_counts_down) {
    loadDemo();
    loadCase("captcha_wrong_then_right");
    openLoginPage();
    test::tap(loginCard()->methodSwitch()->smsLabel());
    LoginInput* sms = loginCard()->secondInput();
    ASSERT_TRUE(sms->sendLink());
    EXPECT_EQ(sms->sendLink()->text(), u"获取验证码");
    type(loginCard()->mobileInput(), u"1380000000"_s);
    test::tap(sms->sendLink());
    EXPECT_EQ(toast(), u"请输入正确的手机号码");
    EXPECT_FALSE(dialog<GraphicalCodeDialog>());

    type(loginCard()->mobileInput(), u"13800000000"_s);
    test::tap(sms->sendLink());
    GraphicalCodeDialog* captcha = waitCaptcha();
    ASSERT_TRUE(captcha);
    answerCaptcha(captcha, u"1111"_s);  // the back-end refuses the first send
    ASSERT_TRUE(test::waitFor([&] { return captcha->captcha()->refreshCount() == 2 && !captcha->captcha()->busy(); }));
    EXPECT_EQ(sms->sendLink()->text(), u"重新发送");
    answerCaptcha(captcha, u"4826"_s);
    ASSERT_TRUE(test::waitFor([&] { return !dialog<GraphicalCodeDialog>(); }));
    const auto sends = sent(u"api/user/v1/send-message");
    ASSERT_EQ(sends.size(), 2);
    EXPECT_EQ(sends.last().body, R"({"mobile":"13800000000","scene":1,"captchaId":"captcha-demo","captchaCode":"4826"})");
    EXPECT_EQ(sms->sendLink()->text(), u"60s 后重新发送");
    ASSERT_TRUE(test::waitFor([&] { return sms->sendLink()->color() == KeloColor::primaryDisabledFill; }));
    // Taps during the countdown do nothing.
    test::tap(sms->sendLink());
    EXPECT_FALSE(dialog<GraphicalCodeDialog>());
    tick->fire();
    EXPECT_EQ(sms->sendLink()->text(), u"59s 后重新发送");
    for (int i = 0; i < 100 && tick->running; ++i) tick->fire();
    EXPECT_FALSE(tick->running);
    EXPECT_EQ(sms->sendLink()->text(), u"重新发送");
    ASSERT_TRUE(test::waitFor([&] { return sms->sendLink()->color() == KeloColor::accent; }));
}

TEST_F(LoginPageTest, an_expired_sms_code_keeps_the_cashier_on_the_card) {
    loadDemo();
    respond("POST", "api/user/v1/login-mobile", R"({"code":101003,"msg":"验证码错误或已过期","data":null})");
    openLoginPage();
    test::tap(loginCard()->methodSwitch()->smsLabel());
    type(loginCard()->mobileInput(), u"13800000000"_s);
    type(loginCard()->secondInput(), u"1234"_s);
    test::tap(loginCard()->submitButton());
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"[101003] 验证码错误或已过期"; }));
    EXPECT_TRUE(loginCard());
    EXPECT_FALSE(prefs->containsKey(u"KELO_USR_TOKEN"_s));
    EXPECT_EQ(loginCard()->secondInput()->text(), u"1234");
}

// The language chip keeps its whole label, 58 from the panel's right edge,
// whichever mode is chosen ("System Default" on an English system is the
// longest).
TEST_F(LoginPageTest, the_language_chip_shows_its_whole_label_after_each_choice) {
    AppLocaleService::instance().setSystemLanguageSource([] { return QStringLiteral("en"); });
    AppLocaleService::instance().setMode(AppLocaleMode::zh);
    openLoginPage();
    LanguageSwitcher* chip = page()->languageSwitcher();
    ASSERT_NE(chip, nullptr);
    QWidget* panel = chip->parentWidget();
    const QStringList labels{u"System Default"_s, u"English"_s, u"简体中文"_s};
    for (int choice : {0, 2, 1}) {
        chip->openMenu();
        ASSERT_TRUE(chip->menu());
        // The menu may be wider than the chip at the window's right edge: it
        // opens under the chip, towards the left where the right has no
        // room, and stays in the window (its shadow margin of 8 aside).
        const QRect window(page()->window()->mapToGlobal(QPoint(0, 0)), page()->window()->size());
        const QRect menu = QRect(chip->menu()->mapToGlobal(QPoint(0, 0)), chip->menu()->size()).adjusted(8, 8, -8, -8);
        const QRect at(chip->mapToGlobal(QPoint(0, 0)), chip->size());
        EXPECT_TRUE(window.contains(menu)) << chip->label().toStdString() << ": menu x " << menu.left() << ".." << menu.right()
                                           << " in a window to " << window.right();
        EXPECT_TRUE(menu.left() == at.left() || menu.right() == at.right())
            << chip->label().toStdString() << ": menu x " << menu.left() << ".." << menu.right() << " under the chip at "
            << at.left() << ".." << at.right();
        EXPECT_GT(menu.top(), at.bottom()) << chip->label().toStdString();
        keloMenuChoose(chip->menu(), choice);
        const QString wanted = labels[choice == 0 ? 0 : choice == 2 ? 1 : 2];
        ASSERT_TRUE(test::waitFor([&] { return chip->label() == wanted && !chip->menu(); })) << chip->label().toStdString();
        ASSERT_TRUE(test::waitFor([&] { return chip->size() == chip->sizeHint(); }))
            << wanted.toStdString() << ": " << chip->width() << " wide for " << chip->sizeHint().width();
        EXPECT_EQ(panel->width() - chip->geometry().right() - 1, 58) << wanted.toStdString();
        test::expectLayoutClean(page(), u"login "_s + wanted);
    }
    AppLocaleService::instance().setMode(AppLocaleMode::zh);
}

TEST_F(LoginPageTest, the_english_line_and_links_follow_a_language_switch) {
    openLoginPage();
    LoginPact* pact = loginCard()->pact();
    EXPECT_EQ(pact->text(), u"登录即表示同意《用户协议》和《隐私声明》");
    LocaleSettings::instance().setLocale(AppLocale::en);
    EXPECT_EQ(pact->text(), u"By signing in, you agree toUser AgreementandPrivacy Policy");
    EXPECT_EQ(loginCard()->links()->registerLink()->text(), u"New User Registration");
    LocaleSettings::instance().setLocale(AppLocale::zh);
    // The links open the product's pages under their own titles.
    EXPECT_EQ(agreementPageUrl().path(), u"/agreement.html");
    EXPECT_EQ(privacyPageUrl().path(), u"/privacy.html");
    test::tap(pact->privacyLink());
    ASSERT_TRUE(waitRoute(u"/out-page"_s));
    const QVariantMap args = nav->currentRouteArguments().toMap();
    EXPECT_EQ(args.value(u"url"_s).toString(), privacyPageUrl().toString());
    EXPECT_EQ(args.value(u"title"_s).toString(), u"《隐私声明》");
    nav->pop();
    ASSERT_TRUE(waitRoute(u"/account/login"_s));
    // The support link opens the contact dialog.
    test::tap(loginCard()->links()->contactLink());
    ASSERT_TRUE(dialog<KeloDialogContactUs>());
    // The contact comes from the back-end; before it answers the placeholder stands.
    EXPECT_EQ(dialog<KeloDialogContactUs>()->hotlineText(), u"客服热线：------------");
    nav->pop();
    // The registration link opens the registration card.
    test::tap(loginCard()->links()->registerLink());
    EXPECT_EQ(state()->cardKey(), u"register");
}

}  // namespace account_test
