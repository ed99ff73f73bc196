#include "i18n/translations.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"

#include "support/test_support.h"
#include "widget_test_util.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

class RouteStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        stack_ = new KeloRouteStack;
        home_ = new QWidget;
        stack_->pushPage(home_, "/home");
        test::showWindow(stack_);
    }
    void TearDown() override {
        LocaleSettings::instance().setLocale(AppLocale::zh);
        delete stack_;
    }
    // Records the result a route completes with.
    std::shared_ptr<std::optional<QVariant>> watch(Future<QVariant> f) {
        auto out = std::make_shared<std::optional<QVariant>>();
        f.then(stack_, [out](const QVariant& v) { *out = v; });
        return out;
    }

    KeloRouteStack* stack_ = nullptr;
    QWidget* home_ = nullptr;
};

}  // namespace

TEST_F(RouteStackTest, pages_and_dialogs_pop_in_order_with_their_results) {
    auto* orders = new QWidget;
    auto pageResult = watch(stack_->pushPage(orders, "/order-list", 42));
    EXPECT_EQ(stack_->currentRouteName(), "/order-list");
    EXPECT_EQ(stack_->currentRouteArguments(), QVariant(42));
    EXPECT_FALSE(home_->isVisible());  // hidden below, but alive
    EXPECT_TRUE(orders->isVisible());

    auto* d1 = new QLabel("one");
    auto* d2 = new QLabel("two");
    auto r1 = watch(stack_->pushDialog(d1));
    auto r2 = watch(stack_->pushDialog(d2));
    EXPECT_EQ(stack_->dialogCount(), 2);
    EXPECT_EQ(stack_->currentRouteName(), "/order-list");  // dialogs have no name
    EXPECT_TRUE(orders->isVisible());                       // the page shows under its dialogs
    EXPECT_EQ(stack_->topRoute(), d2);

    KeloNavigator::pop(d2, 1);  // the top route of d2's stack goes: d2 itself
    ASSERT_TRUE(test::waitFor([&] { return r2->has_value(); }));
    EXPECT_EQ(**r2, QVariant(1));
    EXPECT_FALSE(r1->has_value());
    EXPECT_EQ(stack_->topRoute(), d1);

    stack_->pop();
    ASSERT_TRUE(test::waitFor([&] { return r1->has_value(); }));
    EXPECT_FALSE((*r1)->isValid());

    // A dialog that closes itself once its answer is in, while a notice came
    // up over it, closes itself: the notice stays for the cashier to read.
    auto* asking = new QLabel("asking");
    auto* notice = new QLabel("notice");
    auto asked = watch(stack_->pushDialog(asking));
    auto noticed = watch(stack_->pushDialog(notice));
    KeloNavigator::pop(asking, 7);
    ASSERT_TRUE(test::waitFor([&] { return asked->has_value(); }));
    EXPECT_EQ(**asked, QVariant(7));
    EXPECT_FALSE(noticed->has_value());
    EXPECT_EQ(stack_->topRoute(), notice);
    // From a page the top route goes, as a back step does.
    KeloNavigator::pop(orders, 8);
    ASSERT_TRUE(test::waitFor([&] { return noticed->has_value(); }));
    EXPECT_EQ(**noticed, QVariant(8));
    EXPECT_EQ(stack_->topRoute(), orders);

    stack_->pop("done");
    ASSERT_TRUE(test::waitFor([&] { return pageResult->has_value(); }));
    EXPECT_EQ(**pageResult, QVariant("done"));
    EXPECT_EQ(stack_->currentRouteName(), "/home");
    EXPECT_TRUE(home_->isVisible());
}

TEST_F(RouteStackTest, removing_all_routes_completes_them_with_nothing) {
    auto page = watch(stack_->pushPage(new QWidget, "/settings"));
    auto dialog = watch(stack_->pushDialog(new QLabel("x")));
    QPointer<QWidget> oldHome = home_;
    stack_->pushPageAndRemoveAll(new QWidget, "/account/login");
    EXPECT_EQ(stack_->routeCount(), 1);
    EXPECT_EQ(stack_->currentRouteName(), "/account/login");
    EXPECT_FALSE(stack_->canPop());
    ASSERT_TRUE(test::waitFor([&] { return page->has_value() && dialog->has_value(); }));
    EXPECT_FALSE((*page)->isValid());
    EXPECT_FALSE((*dialog)->isValid());
    test::flushDeletes();
    EXPECT_TRUE(oldHome.isNull());
}

TEST_F(RouteStackTest, popping_the_first_page_says_there_is_nothing_to_go_back_to) {
    for (auto [locale, text] : {std::pair{AppLocale::zh, QStringLiteral("没有可返回的上级页面了...")},
                                std::pair{AppLocale::en, QStringLiteral("No previous page.")}}) {
        LocaleSettings::instance().setLocale(locale);
        stack_->overlay()->hideToast();
        KeloNavigator::pop(home_);
        EXPECT_EQ(stack_->routeCount(), 1);
        EXPECT_EQ(stack_->overlay()->toastText(), text);
    }
    // At the bottom of the screen.
    QWidget* toast = nullptr;
    for (QWidget* w : stack_->overlay()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible()) toast = w;
    ASSERT_NE(toast, nullptr);
    EXPECT_GT(toast->geometry().top(), stack_->height() / 2);

    // A widget that is on no stack closes nothing and says nothing.
    stack_->overlay()->hideToast();
    QWidget loose;
    KeloNavigator::pop(&loose);
    EXPECT_FALSE(stack_->overlay()->isToastVisible());
}

TEST_F(RouteStackTest, a_toast_shows_for_its_duration_and_a_newer_one_replaces_it) {
    stack_->showToast("first", 150);
    EXPECT_EQ(stack_->overlay()->toastText(), "first");
    test::spin(100ms);
    stack_->showToast("second", 300);
    // The first toast's time runs out without taking the second with it.
    test::spin(120ms);
    EXPECT_EQ(stack_->overlay()->toastText(), "second");
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(test::waitFor([&] { return !stack_->overlay()->isToastVisible(); }, 2s));
    EXPECT_GE(clock.elapsed() + 120, 280);
}

TEST_F(RouteStackTest, a_toast_keeps_to_the_page_s_area_and_off_the_focused_field) {
    // A page of two panels, its messages over the right one, a field in its middle.
    auto* page = new QWidget;
    auto* right = new QWidget(page);
    right->setGeometry(480, 0, 544, 700);
    auto* field = new QLineEdit(right);
    field->setGeometry(80, 330, 384, 40);
    KeloOverlayLayer::setToastArea(page, right);
    stack_->pushPage(page, "/two-panels");
    auto toastRect = [&] {
        for (QWidget* w : stack_->overlay()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (w->isVisible()) return w->geometry();
        return QRect();
    };
    const QRect fieldRect(QPoint(480 + 80, 330), field->size());
    for (KeloToastPosition position : {KeloToastPosition::center, KeloToastPosition::bottom}) {
        for (bool focused : {false, true}) {
            if (focused) {
                field->setFocus();
                ASSERT_TRUE(test::waitFor([&] { return field->hasFocus(); }));
            }
            stack_->showToast(QStringLiteral("请输入正确的手机号"), 2000, position);
            const QRect toast = toastRect();
            ASSERT_FALSE(toast.isNull());
            EXPECT_GE(toast.left(), 480) << "the toast straddles the two panels";
            EXPECT_LE(toast.right(), 1023);
            if (focused) {
                EXPECT_FALSE(toast.intersects(fieldRect)) << "the toast covers the focused field";
            }
        }
        field->clearFocus();
    }
}

TEST_F(RouteStackTest, the_overlay_stays_above_dialogs_pushed_after_it) {
    stack_->showToast("saved", 5000);
    stack_->pushDialog(new KeloDialogLayout(300, 200));
    const QWidgetList children = [&] {
        QWidgetList l;
        for (QObject* o : stack_->children())
            if (auto* w = qobject_cast<QWidget*>(o)) l.append(w);
        return l;
    }();
    EXPECT_EQ(children.last(), stack_->overlay());
    EXPECT_TRUE(stack_->overlay()->isToastVisible());
}

TEST_F(RouteStackTest, loading_blocks_taps_until_it_is_hidden) {
    auto* button = new KeloButton({.type = KeloButtonType::primary, .text = "Pay"}, home_);
    button->move(400, 300);
    button->show();
    QSignalSpy taps(button, &KeloButton::tapped);

    stack_->showLoading("Paying...");
    EXPECT_TRUE(stack_->overlay()->isLoading());
    EXPECT_EQ(stack_->overlay()->loadingText(), "Paying...");
    test::tap(button);
    EXPECT_EQ(taps.count(), 0);

    // A toast meanwhile lets nothing through either, and ends on its own.
    stack_->showToast("wait", 50);
    test::tap(button);
    EXPECT_EQ(taps.count(), 0);

    stack_->hideLoading();
    test::tap(button);
    EXPECT_EQ(taps.count(), 1);

    // A toast alone does not block.
    stack_->showToast("saved", 5000);
    test::tap(button);
    EXPECT_EQ(taps.count(), 2);
}

// The mark over work the cashier need not wait on: taps and keys reach the
// page, the focus stays in its field, and the mark's number hides it alone.
TEST_F(RouteStackTest, a_passing_mark_lets_taps_and_keys_through_and_hides_only_itself) {
    auto* button = new KeloButton({.type = KeloButtonType::primary, .text = "Pay"}, home_);
    button->move(400, 300);
    button->show();
    auto* field = new QLineEdit(home_);
    field->move(400, 400);
    field->show();
    QSignalSpy taps(button, &KeloButton::tapped);
    field->setFocus();
    ASSERT_TRUE(test::waitFor([&] { return field->hasFocus(); }));

    const int mark = stack_->showPassingLoading("上传中...");
    EXPECT_NE(mark, 0);
    EXPECT_EQ(stack_->overlay()->loadingText(), "上传中...");
    EXPECT_TRUE(field->hasFocus());
    QTest::keyClicks(field, "12");
    test::tap(button);
    EXPECT_EQ(taps.count(), 1);
    EXPECT_EQ(field->text(), "12");

    // A blocking layer shown after it stays when the mark's work ends.
    stack_->showLoading("请稍后...");
    test::tap(button);
    EXPECT_EQ(taps.count(), 1);
    stack_->hidePassingLoading(mark);
    EXPECT_EQ(stack_->overlay()->loadingText(), "请稍后...");
    EXPECT_EQ(stack_->showPassingLoading("上传中..."), 0) << "a mark does not open a blocking layer";
    test::tap(button);
    EXPECT_EQ(taps.count(), 1);
    stack_->hideLoading();

    // A later mark takes the place of an earlier one, whose end leaves it.
    const int first = stack_->showPassingLoading("上传中...");
    const int second = stack_->showPassingLoading("上传中...");
    stack_->hidePassingLoading(first);
    EXPECT_TRUE(stack_->overlay()->isLoading());
    stack_->hidePassingLoading(second);
    EXPECT_FALSE(stack_->overlay()->isLoading());
    test::tap(button);
    EXPECT_EQ(taps.count(), 2);
}

// A failed step that leaves its page (back to the menu, a pop, a dialog
// closed) ends the work that would have hidden the loading: the layer goes
// with the route that was on top when it began, and taps reach the page again.
TEST_F(RouteStackTest, loading_goes_with_the_route_on_top_when_it_began) {
    struct Case {
        const char* name;
        bool dialog;                                  // the loading began over a dialog, else over a page
        std::function<void(QWidget* owner)> leave;    // how the owner leaves
        bool stays;                                   // the loading outlives the change
    };
    const std::vector<Case> cases{
        {"back to the menu", false, [&](QWidget*) { stack_->pushPageAndRemoveAll(new QWidget, "/home"); }, false},
        {"the page popped", false, [&](QWidget*) { stack_->pop(); }, false},
        {"the dialog closed", true, [&](QWidget* w) { stack_->removeRouteOf(w); }, false},
        {"a page pushed over it", false, [&](QWidget*) { stack_->pushPage(new QWidget, "/next"); }, true},
        {"a dialog above it closed", false,
         [&](QWidget*) {
             auto* later = new KeloDialogLayout(200, 100);
             stack_->pushDialog(later);
             stack_->removeRouteOf(later);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        stack_->pushPageAndRemoveAll(new QWidget, "/home");
        QWidget* owner = new QWidget;
        if (c.dialog) {
            owner = new KeloDialogLayout(300, 200);
            stack_->pushDialog(owner);
        } else {
            stack_->pushPage(owner, "/settlement");
        }
        stack_->showLoading("请稍后...");
        c.leave(owner);
        EXPECT_EQ(stack_->overlay()->isLoading(), c.stays);
        stack_->hideLoading();
    }
    // Taps reach the page left on top.
    stack_->pushPageAndRemoveAll(new QWidget, "/home");
    stack_->pushPage(new QWidget, "/settlement");
    stack_->showLoading();
    stack_->pop();
    auto* button = new KeloButton({.type = KeloButtonType::primary, .text = "Pay"}, stack_->currentPage());
    button->move(400, 300);
    button->show();
    QSignalSpy taps(button, &KeloButton::tapped);
    test::tap(button);
    EXPECT_EQ(taps.count(), 1);
}

TEST_F(RouteStackTest, a_dismissible_dialog_closes_on_a_tap_outside_without_a_result) {
    auto r = watch(stack_->pushDialog(new KeloDialogLayout(200, 100), {.barrierDismissible = true}));
    test::tap(stack_, QPoint(5, 5));
    ASSERT_TRUE(test::waitFor([&] { return r->has_value(); }));
    EXPECT_FALSE((*r)->isValid());
    EXPECT_EQ(stack_->dialogCount(), 0);
}

TEST_F(RouteStackTest, routes_waiting_when_the_stack_goes_away_complete_with_nothing) {
    QObject receiver;
    std::optional<QVariant> got;
    stack_->pushDialog(new QLabel("x")).then(&receiver, [&](const QVariant& v) { got = v; });
    delete stack_;
    stack_ = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return got.has_value(); }));
    EXPECT_FALSE(got->isValid());
}

TEST_F(RouteStackTest, typing_reaches_the_top_dialog_and_never_the_page_below) {
    auto* field = new QLineEdit(home_);
    field->show();
    stack_->activateWindow();
    field->setFocus();
    ASSERT_TRUE(test::waitFor([&] { return field->hasFocus(); }));

    auto* dialog = new KeloDialogLayout(300, 200);
    auto* code = new QLineEdit(dialog);
    stack_->pushDialog(dialog);
    EXPECT_TRUE(code->hasFocus());
    QTest::keyClicks(QApplication::focusWidget(), "6901234");
    EXPECT_EQ(code->text(), "6901234");
    EXPECT_EQ(field->text(), "");
    // The page cannot take the focus back while the dialog shows.
    field->setFocus();
    EXPECT_FALSE(field->hasFocus());

    // Loading holds the focus, then gives it back.
    stack_->showLoading();
    QTest::keyClicks(QApplication::focusWidget(), "9");
    EXPECT_EQ(code->text(), "6901234");
    stack_->hideLoading();
    EXPECT_TRUE(code->hasFocus());

    stack_->pop();
    EXPECT_TRUE(field->hasFocus());
}

// The customer display's window may be the active one: the page's field
// keeps its window's focus, and a dialog or the loading layer over the page
// gives it back when it goes.
TEST_F(RouteStackTest, a_closed_dialog_gives_the_focus_back_also_while_another_window_is_active) {
    auto* field = new QLineEdit(home_);
    field->show();
    stack_->activateWindow();
    field->setFocus();
    ASSERT_TRUE(test::waitFor([&] { return field->hasFocus(); }));
    QWidget display;
    display.setFocusPolicy(Qt::StrongFocus);
    test::showWindow(&display);
    display.activateWindow();
    display.setFocus();
    ASSERT_TRUE(test::waitFor([&] { return QApplication::focusWidget() == &display; }));
    ASSERT_EQ(stack_->focusWidget(), field);

    for (bool loading : {false, true}) {
        SCOPED_TRACE(loading ? "loading" : "dialog");
        if (loading) {
            stack_->showLoading();
            EXPECT_NE(stack_->focusWidget(), field);
            stack_->hideLoading();
        } else {
            stack_->pushDialog(new KeloDialogLayout(300, 200));
            EXPECT_NE(stack_->focusWidget(), field);
            stack_->pop();
        }
        EXPECT_EQ(stack_->focusWidget(), field);
    }
}

// A notice that comes by itself: a tap beside it reaches the page under it,
// one on it reaches the notice; the page keeps its field's focus and keys;
// the notice stays until it is closed.
TEST_F(RouteStackTest, a_notice_that_lets_taps_beside_it_through_stays_and_leaves_the_keyboard_to_the_page) {
    auto* pageButton = new KeloButton({.type = KeloButtonType::primary, .text = "Tab"}, home_);
    pageButton->move(20, 20);
    pageButton->show();
    auto* field = new QLineEdit(home_);
    field->move(20, 80);
    field->show();
    stack_->activateWindow();
    field->setFocus();
    ASSERT_TRUE(test::waitFor([&] { return field->hasFocus(); }));
    QSignalSpy pageTaps(pageButton, &KeloButton::tapped);

    auto* notice = new KeloDialogLayout(200, 100);
    auto* noticeButton = new KeloButton({.type = KeloButtonType::primary, .text = "Print"}, notice);
    noticeButton->move(10, 10);
    QSignalSpy noticeTaps(noticeButton, &KeloButton::tapped);
    auto r = watch(stack_->pushDialog(notice, {.letsTapsBeside = true}));
    ASSERT_TRUE(test::waitFor([&] { return notice->isVisible() && notice->geometry().width() == 200; }));
    test::spin(std::chrono::milliseconds(20));

    EXPECT_TRUE(field->hasFocus()) << "the notice took the keyboard";
    QTest::keyClicks(field, "12");
    EXPECT_EQ(field->text(), "12");
    test::tap(pageButton);
    EXPECT_EQ(pageTaps.count(), 1) << "the tap beside the notice did not reach the page";
    test::tap(noticeButton);
    EXPECT_EQ(noticeTaps.count(), 1);
    EXPECT_EQ(pageTaps.count(), 1);
    EXPECT_FALSE(r->has_value()) << "the notice closed";
    EXPECT_EQ(stack_->dialogCount(), 1);

    // An ordinary dialog still takes every tap beside it.
    stack_->pop();
    stack_->pushDialog(new KeloDialogLayout(200, 100));
    test::spin(std::chrono::milliseconds(20));
    test::tap(pageButton);
    EXPECT_EQ(pageTaps.count(), 1);
}
