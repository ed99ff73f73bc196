// The whole sign-in through the real route table and the global state against
// the fixture back-end: no token sends the menu to the login page; the
// sign-in, the brand and store choice and the global initialisation end in
// the menu (or the desk panel in desk mode). The run's log carries no token,
// password or SMS code. Screenshots of the login page and the store choice.
#include "account_test_support.h"
#include "pages/account/widgets/account_parts.h"
#include "pages/account/widgets/brand_card.h"
#include "pages/account/widgets/login_card.h"
#include "pages/account/widgets/login_input.h"
#include "pages/account/widgets/login_pieces.h"
#include "provider/global/global_notifier.h"
#include "router/routes/kelo_routes.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_text_controller.h"

#include <QDir>
#include <QLoggingCategory>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace account_test {

using namespace kelo;

namespace {

// Every message of the run, at every level of every category.
QMutex gSignInLogMutex;
QStringList gSignInLog;
QtMessageHandler gSignInPreviousHandler = nullptr;

void recordSignInMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    {
        QMutexLocker lock(&gSignInLogMutex);
        gSignInLog << QString::fromLatin1(context.category ? context.category : "") + u' ' + message;
    }
    if (gSignInPreviousHandler) gSignInPreviousHandler(type, context, message);
}

}  // namespace

class SignInFlowTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // The neighbours as the application wires them, on short clocks.
        auto wired = std::make_shared<AccountSessionHooks>(accountSessionHooksFor(scope));
        wired->shutdownDelay = 200ms;
        scope.overrideWith(accountSessionHooksProvider, wired);
        global = scope.read(globalNotifierRiver);
        global->setDelays(20ms, 150ms);
        QLoggingCategory::setFilterRules(u"kelo.*=true\nqt.*=false"_s);
        gSignInLog.clear();
        gSignInPreviousHandler = qInstallMessageHandler(recordSignInMessage);
    }
    void TearDown() override {
        qInstallMessageHandler(gSignInPreviousHandler);
        QLoggingCategory::setFilterRules(QString());
        AccountTest::TearDown();
    }

    // The application's root: the route table's pages from the initial route.
    void startApplication() {
        root = new QWidget;
        scope.attachTo(root);
        auto* layout = new QVBoxLayout(root);
        layout->setContentsMargins(0, 0, 0, 0);
        nav = new KeloPageNavigator([](const QString& r, const QVariant& a) { return KeloRoutes::build(r, a); }, root);
        layout->addWidget(nav);
        nav->install();
        test::showWindow(root, {1024, 700});
        nav->pushNamed(KeloRoutes::initialRoute);
    }
    void screenshot(const QString& name) {
        test::spin(400ms);  // the card's transition and the pictures settle
        ASSERT_TRUE(nav->grab().save(test::screenshotDir(QStringLiteral(KELO_ACCOUNT_SCREENSHOTS)) + u'/' + name + u".png"));
    }
    void expectLogFree(const QStringList& secrets) {
        QMutexLocker lock(&gSignInLogMutex);
        ASSERT_FALSE(gSignInLog.isEmpty());
        for (const QString& line : gSignInLog)
            for (const QString& secret : secrets)
                EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    }

    GlobalNotifier* global = nullptr;
};

TEST_F(SignInFlowTest, without_a_token_the_menu_sends_the_cashier_through_the_sign_in_to_the_menu) {
    loadDemo();
    startApplication();
    ASSERT_TRUE(waitRoute(u"/account/login"_s));
    ASSERT_TRUE(test::waitFor([&] { return card<LoginCard>() != nullptr; }));
    screenshot(u"login_page"_s);
    card<LoginCard>()->mobileInput()->controller()->setText(u"13800000000"_s);
    card<LoginCard>()->secondInput()->controller()->setText(u"pw123456"_s);
    test::tap(card<LoginCard>()->submitButton());
    ASSERT_TRUE(waitRoute(u"/checkstand/menu"_s));
    ASSERT_TRUE(test::waitFor([&] { return global->storeId == 2001; }));
    EXPECT_EQ(global->brandId, 1001);
    EXPECT_EQ(nav->routeCount(), 1);
    EXPECT_EQ(pref("KELO_USR_TOKEN"), u"demo-token-0001"_s);
    EXPECT_EQ(prefInt("KELO_STORE_ID"), 2001);
    // The global initialisation signed the terminal in to the store.
    EXPECT_FALSE(sent(u"api/store/v1/assistant/handover/padCashStoreLogin").isEmpty());
    EXPECT_FALSE(sent(u"api/store/v1/store/get").isEmpty());
    expectLogFree({u"demo-token-0001"_s, u"pw123456"_s});
}

TEST_F(SignInFlowTest, in_desk_mode_the_sms_sign_in_ends_at_the_desk_panel) {
    loadDemo();
    (void)prefs->setInt(u"KELO_SETTLE_CART_TYPE_1001_2001"_s, 2);
    startApplication();
    ASSERT_TRUE(waitRoute(u"/account/login"_s));
    ASSERT_TRUE(test::waitFor([&] { return card<LoginCard>() != nullptr; }));
    test::tap(card<LoginCard>()->methodSwitch()->smsLabel());
    card<LoginCard>()->mobileInput()->controller()->setText(u"13800000000"_s);
    card<LoginCard>()->secondInput()->controller()->setText(u"7391"_s);
    test::tap(card<LoginCard>()->submitButton());
    ASSERT_TRUE(waitRoute(u"/desk/panel"_s));
    EXPECT_EQ(nav->routeCount(), 1);
    EXPECT_EQ(sent(u"api/user/v1/login-mobile").first().body, R"({"mobile":"13800000000","viCode":"7391"})");
    expectLogFree({u"demo-token-0001"_s, u"7391"_s});
}

TEST_F(SignInFlowTest, the_store_choice_of_several_stores) {
    loadDemo();
    loadCase("brands_41");
    startApplication();
    ASSERT_TRUE(waitRoute(u"/account/login"_s));
    ASSERT_TRUE(test::waitFor([&] { return card<LoginCard>() != nullptr; }));
    card<LoginCard>()->mobileInput()->controller()->setText(u"13800000000"_s);
    card<LoginCard>()->secondInput()->controller()->setText(u"pw123456"_s);
    test::tap(card<LoginCard>()->submitButton());
    ASSERT_TRUE(test::waitFor([&] { return card<BrandChooseCard>() && state()->brandList().size() == 40; }));
    state()->brandOrStoreChoose(u"brand"_s, state()->brandList().first());
    StoreChooseCard* stores = waitCard<StoreChooseCard>();
    ASSERT_TRUE(stores);
    ASSERT_TRUE(test::waitFor([&] { return stores->list()->rowCount() == 2; }));
    state()->brandOrStoreChoose(u"store"_s, state()->storeList().first());
    screenshot(u"store_choice"_s);
    test::tap(stores->loginButton());
    ASSERT_TRUE(waitRoute(u"/checkstand/menu"_s));
    ASSERT_TRUE(test::waitFor([&] { return global->storeId == 2101; }));
}

}  // namespace account_test
