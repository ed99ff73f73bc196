// The not-found page (the page of a route this build lacks) always leaves
// the cashier a way on: back to the page below, or, as the only page (a saved
// desk mode opens the desk panel straight after sign-in), the sign-out.
// Both languages fit, and the screen is saved.
#include "i18n/locale_settings.h"
#include "router/navigator.h"
#include "router/routes/kelo_page_navigator.h"
#include "router/routes/kelo_routes.h"
#include "support/layout_check.h"
#include "support/test_support.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QDir>
#include <QLabel>
#include <QPointer>

#include <functional>

#include <gtest/gtest.h>

namespace kelo {
namespace {

using namespace Qt::StringLiterals;

class NotFoundPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        nav = std::make_unique<KeloPageNavigator>([](const QString& route, const QVariant& args) -> QWidget* {
            if (route == QLatin1String("/account/login")) return new QLabel(route);
            return KeloRoutes::build(route, args);
        });
        nav->install();
        test::showWindow(nav.get());
    }
    void TearDown() override {
        LocaleSettings::instance().setLocale(AppLocale::zh);
        Global::setNavigator(nullptr);
        nav.reset();
    }
    NotFoundPage* page() const { return qobject_cast<NotFoundPage*>(nav->currentPage()); }

    std::unique_ptr<KeloPageNavigator> nav;
};

TEST_F(NotFoundPageTest, as_the_only_page_it_offers_the_sign_out) {
    nav->pushNamedAndRemoveUntil(KeloRoutes::notFoundRoute);
    test::flushDeletes();
    ASSERT_NE(page(), nullptr);
    ASSERT_TRUE(test::waitFor([&] { return page()->signOutAction()->isVisible(); }));
    EXPECT_FALSE(page()->backAction()->isVisible());
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        test::spin(std::chrono::milliseconds(100));
        QDir().mkpath(QStringLiteral(KELO_ROUTES_SCREENSHOTS));
        EXPECT_TRUE(nav->grab().save(QStringLiteral(KELO_ROUTES_SCREENSHOTS "/not_found_%1.png").arg(QLatin1StringView(suffix))));
        test::expectLayoutClean(nav.get(), QLatin1StringView(suffix));
    }
    test::tap(page()->signOutAction());
    EXPECT_TRUE(test::waitFor([&] { return nav->currentRouteName() == u"/account/login"; }));
    EXPECT_EQ(nav->routeCount(), 1);
}

TEST_F(NotFoundPageTest, over_another_page_it_leads_back) {
    nav->pushNamedAndRemoveUntil(QStringLiteral("/account/login"));
    nav->pushNamed(KeloRoutes::notFoundRoute);
    test::flushDeletes();
    ASSERT_NE(page(), nullptr);
    ASSERT_TRUE(test::waitFor([&] { return page()->backAction()->isVisible(); }));
    EXPECT_FALSE(page()->signOutAction()->isVisible());
    auto* arrow = page()->findChild<QWidget*>(QStringLiteral("NotFoundBackArrow"));
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->size(), QSize(24, 24)) << "the back arrow shows";
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        test::spin(std::chrono::milliseconds(100));
        QDir().mkpath(QStringLiteral(KELO_ROUTES_SCREENSHOTS));
        EXPECT_TRUE(
            nav->grab().save(QStringLiteral(KELO_ROUTES_SCREENSHOTS "/not_found_back_%1.png").arg(QLatin1StringView(suffix))));
        test::expectLayoutClean(nav.get(), QLatin1StringView(suffix));
        // Dark pixels of the arrow inside its box.
        const QImage img = arrow->grab().toImage();
        int ink = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) ink += img.pixelColor(x, y).lightness() < 128;
        EXPECT_GT(ink, 10) << suffix << ": the arrow is drawn";
    }
    test::tap(page()->backAction());
    EXPECT_TRUE(test::waitFor([&] { return nav->currentRouteName() == u"/account/login"; }));
}

// Opened in place of the page below (the side menu's entries replace the
// order screen), it still goes over it: Back returns to that very page.
TEST_F(NotFoundPageTest, opened_as_a_replacement_it_keeps_the_page_it_came_from) {
    struct Way {
        const char* name;
        std::function<void()> open;
    };
    const Way ways[] = {
        {"remove until", [&] { nav->pushNamedAndRemoveUntil(KeloRoutes::notFoundRoute); }},
        {"replacement", [&] { nav->pushReplacementNamed(KeloRoutes::notFoundRoute); }},
    };
    for (const Way& way : ways) {
        nav->pushNamedAndRemoveUntil(QStringLiteral("/account/login"));
        test::flushDeletes();
        QPointer<QWidget> below(nav->currentPage());
        ASSERT_TRUE(below) << way.name;
        way.open();
        test::flushDeletes();
        ASSERT_NE(page(), nullptr) << way.name;
        EXPECT_EQ(nav->routeCount(), 2) << way.name;
        ASSERT_TRUE(test::waitFor([&] { return page()->backAction()->isVisible(); })) << way.name;
        EXPECT_FALSE(page()->signOutAction()->isVisible()) << way.name;
        test::tap(page()->backAction());
        EXPECT_TRUE(test::waitFor([&] { return nav->currentPage() == below.data(); })) << way.name;
        EXPECT_EQ(nav->currentRouteName(), u"/account/login"_s) << way.name;
    }
}

}  // namespace
}  // namespace kelo
