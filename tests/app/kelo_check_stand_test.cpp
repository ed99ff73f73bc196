// The root view in the window that start-up prepares, against the fixture
// back-end on loopback.
#include "app_test_support.h"
#include "i18n/locale_settings.h"
#include "kelo_check_stand.h"
#include "provider/app_wide/app_state_providers.h"
#include "request/api/tests/api_test_support.h"
#include "router/routes/kelo_page_navigator.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QApplication>
#include <QVBoxLayout>

using namespace kelo;

namespace {

class KeloCheckStandTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(files.wire(scope));
        window.setFixedSize(1024, 700);
        new QVBoxLayout(&window);
        test::showWindow(&window, {1024, 700});
    }
    void TearDown() override {
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ApiTest::TearDown();
    }

    ProviderScope scope;
    app_test::WiredScope files;
    QWidget window;
};

TEST_F(KeloCheckStandTest, the_root_view_fills_its_window_and_opens_the_menu_in_the_main_text_style) {
    // An application palette of another colour: the pages take the root view's.
    const QPalette appPalette = QApplication::palette();
    QPalette red = appPalette;
    red.setColor(QPalette::WindowText, Qt::red);
    QApplication::setPalette(red);
    KeloScale::setScreenSize(KeloScale::designSize);

    auto* root = new KeloCheckStand(&scope, &window);
    window.layout()->addWidget(root);
    // The initial page was built against the window's size, before any event.
    EXPECT_EQ(KeloScale::screenSize(), QSize(1024, 700));
    EXPECT_EQ(scope.rootObject(), root);
    EXPECT_EQ(screenSize(&scope).value(), QSize(1024, 700));
    EXPECT_EQ(root->navigator()->currentRouteName(), "/checkstand/menu");
    QWidget* page = root->navigator()->currentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->palette().color(QPalette::WindowText), KeloColor::text);
    EXPECT_EQ(page->font().families().value(0), "Microsoft YaHei");
    EXPECT_EQ(page->font().weight(), QFont::Normal);
    EXPECT_EQ(window.windowTitle(), "合盈收银");
    LocaleSettings::instance().setLocale(AppLocale::en);
    EXPECT_EQ(window.windowTitle(), "KELO POS");

    // No saved sign-in: the menu gives way to the login page.
    EXPECT_TRUE(test::waitFor([&] { return root->navigator()->currentRouteName() == "/account/login"; }));
    QApplication::setPalette(appPalette);
}

}  // namespace
