/*
 * Drives a KeloPageNavigator mostly through the Navigator interface that Global::navigator()
 * returns, as code without a widget context would. The fixture installs the navigator, gives it a
 * first page and deletes it after each test. Pages, dialogs and alerts are routes on one stack,
 * while toasts and loading live on an overlay above it. Results of closed routes come through
 * futures bound to the navigator, so tests wait for them but read the stack directly.
 */
#include "i18n/translations.h"
#include "router/routes/kelo_page_navigator.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"

#include "support/test_support.h"
#include "widget_test_util.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace kelo;

namespace {

// Pages that show their route and arguments; "/missing" is no route.
QWidget* buildPage(const QString& route, const QVariant& arguments) {
    // A null page is how the builder tells the navigator that a name is no route.
    if (route == u"/missing") return nullptr;
    auto* page = new QLabel(route + QLatin1Char(' ') + arguments.toString());
    // The name lets a test recognise which page is on top.
    page->setObjectName(route);
    return page;
}

class PageNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // install() makes this the navigator that Global::navigator() returns. The page pushed
        // afterwards is the floor of the stack, the one that a pop must leave standing.
        nav_ = new KeloPageNavigator(buildPage);
        nav_->install();
        nav_->pushNamed("/checkstand/menu");
        test::showWindow(nav_);
    }
    void TearDown() override {
        delete nav_;
        // Deleting the navigator must also unregister it, or the global pointer would dangle into
        // the next test.
        EXPECT_EQ(Global::navigator(), nullptr);
    }
    KeloPageNavigator* nav_ = nullptr;
};

}  // namespace

TEST_F(PageNavigatorTest, push_pop_and_remove_until_through_the_global_navigator) {
    Navigator* nav = Global::navigator();
    ASSERT_EQ(nav, nav_);
    EXPECT_TRUE(nav->hasState());
    EXPECT_TRUE(nav->hasCurrentContext());
    EXPECT_EQ(nav->currentRoute(), "/checkstand/menu");

    // Empty until the future answers, so a missing answer differs from an answer without a value.
    std::optional<QVariant> result;
    nav_->pushNamedForResult("/order-list", 7).then(nav_, [&](const QVariant& v) { result = v; });
    EXPECT_EQ(nav->currentRoute(), "/order-list");
    EXPECT_EQ(nav_->currentPage()->objectName(), "/order-list");
    // The value given to pop() becomes the result of the route it closes, here the one pushed for
    // a result.
    nav->pop(3);
    ASSERT_TRUE(test::waitFor([&] { return result.has_value(); }));
    EXPECT_EQ(*result, QVariant(3));
    EXPECT_EQ(nav->currentRoute(), "/checkstand/menu");

    nav->pushNamed("/settings");
    nav->pushNamed("/printer/manage");
    nav->pushNamedAndRemoveUntil("/account/login");
    // Menu, settings and printer pages are gone, and only the login page is left.
    EXPECT_EQ(nav_->routeCount(), 1);
    EXPECT_EQ(nav->currentRoute(), "/account/login");

    // A name that is no route changes nothing.
    nav->pushNamed("/missing");
    // The page has to be built before others are removed; the other way round, an unknown name
    // would leave an empty stack.
    nav->pushNamedAndRemoveUntil("/missing");
    EXPECT_EQ(nav_->routeCount(), 1);
    EXPECT_EQ(nav->currentRoute(), "/account/login");
}

TEST_F(PageNavigatorTest, pop_anywhere_closes_the_top_dialog_with_its_result) {
    std::optional<DialogResult> got;
    showKeloDialog(nullptr, "Sign out?").then(nav_, [&](const DialogResult& r) { got = r; });
    ASSERT_EQ(nav_->dialogCount(), 1);  // no context: the application's navigator
    // A dialog on top is closed before any page, so the page count stays at 1.
    KeloNavigator::popAnywhere(1);
    ASSERT_TRUE(test::waitFor([&] { return got.has_value(); }));
    EXPECT_EQ(*got, 1);
    EXPECT_EQ(nav_->routeCount(), 1);

    // With nothing to close it says so, also through the interface.
    KeloNavigator::popAnywhere();
    EXPECT_EQ(nav_->overlay()->toastText(), QStringLiteral("没有可返回的上级页面了..."));
    // Hidden so that the toast seen at the end can only come from the second pop.
    nav_->overlay()->hideToast();
    Global::navigator()->pop();
    EXPECT_EQ(nav_->routeCount(), 1);
    EXPECT_TRUE(nav_->overlay()->isToastVisible());
}

TEST_F(PageNavigatorTest, show_alert_builds_the_alert_of_the_spec) {
    AlertSpec spec;
    spec.title = "Paid";
    spec.content = "The order was paid.";
    spec.width = 360;
    spec.height = 200;
    spec.hideCancel = true;
    spec.confirmText = "OK";
    std::optional<DialogResult> got;
    Global::navigator()->showAlert(spec).then(nav_, [&](const DialogResult& r) { got = r; });
    // The alert is the top route itself, not a child of one.
    auto* alert = qobject_cast<KeloAlertCustom*>(nav_->topRoute());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->size(), QSize(360, 200));
    // hideCancel leaves the button out altogether, so cancelButton() is null and not merely
    // invisible.
    EXPECT_EQ(alert->footer()->cancelButton(), nullptr);
    EXPECT_EQ(alert->footer()->confirmButton()->text(), "OK");
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return got.has_value(); }));
    EXPECT_EQ(*got, 1);
}

TEST_F(PageNavigatorTest, alerts_and_toasts_stack_without_losing_each_other) {
    std::vector<DialogResult> results;
    AlertSpec a, b;
    a.content = "first";
    b.content = "second";
    Global::navigator()->showAlert(a).then(nav_, [&](const DialogResult& r) { results.push_back(r); });
    Global::navigator()->showToast("network error");
    Global::navigator()->showAlert(b).then(nav_, [&](const DialogResult& r) { results.push_back(r); });
    Global::navigator()->showLoading();
    // Neither the toast nor the loading cover counts as a dialog.
    EXPECT_EQ(nav_->dialogCount(), 2);
    EXPECT_TRUE(nav_->overlay()->isToastVisible());

    auto* second = qobject_cast<KeloAlertCustom*>(nav_->topRoute());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->contentLabel()->text(), "second");
    // Loading covers the dialogs too.
    test::tap(second->footer()->cancelButton());
    // The tap was caught by the loading cover, so the second alert is still open.
    EXPECT_EQ(nav_->dialogCount(), 2);
    Global::navigator()->hideLoading();

    test::tap(second->footer()->cancelButton());
    // The first alert is on top right after the tap; only the results need a wait.
    auto* first = qobject_cast<KeloAlertCustom*>(nav_->topRoute());
    ASSERT_NE(first, nullptr);
    test::tap(first->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return results.size() == 2; }));
    // Results come in the order of closing, not of opening: the second alert was cancelled first
    // and gives 0, then the first was confirmed and gives 1.
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], 1);
}
