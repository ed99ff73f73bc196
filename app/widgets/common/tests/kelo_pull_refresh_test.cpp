// Pull-to-refresh: a drag past the top by the threshold refreshes once, a
// shorter one or a flick does not, the answer ends the indicator, a pull while
// refreshing is ignored, and the list keeps its drag scrolling and taps.
#include "support/layout_check.h"
#include "support/test_support.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_pull_refresh.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QLabel>
#include <QPointingDevice>
#include <QPushButton>
#include <QScrollBar>
#include <QScroller>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using State = kelo::KeloPullRefresh::State;

// A press, moves in small steps with the event loop running between them (as
// the drag scrolling needs), and optionally the release; mouse or finger.
class Finger {
public:
    Finger(QWidget* w, bool touch) : w_(w), win_(w->window()->windowHandle()), touch_(touch) {
        if (touch_ && !device_) device_ = QTest::createTouchDevice();
    }
    void press(QPoint at) {
        at_ = w_->mapTo(w_->window(), at);
        if (touch_) QTest::touchEvent(win_, device_).press(0, at_, win_);
        else QTest::mousePress(win_, Qt::LeftButton, {}, at_);
    }
    void moveBy(QPoint delta, int steps = 14) {
        const QPoint from = at_;
        for (int i = 1; i <= steps; ++i) {
            kelo::test::spin(10ms);
            at_ = from + delta * i / steps;
            if (touch_) QTest::touchEvent(win_, device_).move(0, at_, win_);
            else QTest::mouseMove(win_, at_);
        }
        kelo::test::spin(10ms);
    }
    void release() {
        if (touch_) QTest::touchEvent(win_, device_).release(0, at_, win_);
        else QTest::mouseRelease(win_, Qt::LeftButton, {}, at_);
        kelo::test::spin(20ms);
    }

private:
    QWidget* w_;
    QWindow* win_;
    bool touch_;
    QPoint at_;
    static inline QPointingDevice* device_ = nullptr;
};

class PullRefreshTest : public ::testing::TestWithParam<bool> {
protected:
    // A 300 × 400 list of `rows` buttons, 50 pixels each, with a refresher
    // whose answers the test gives.
    void build(int rows) {
        list = new kelo::KeloListview({.itemCount = rows,
                                       .itemBuilder =
                                           [this](int i) {
                                               auto* b = new QPushButton(QStringLiteral("row %1").arg(i));
                                               b->setFixedHeight(50);
                                               QObject::connect(b, &QPushButton::clicked, &host, [this, i] { tapped = i; });
                                               return b;
                                           }},
                                      &host);
        list->setGeometry(0, 0, 300, 400);
        refresher = new kelo::KeloPullRefresh(list, [this] {
            ++calls;
            answer = kelo::Promise<bool>();
            return answer.future();
        });
        kelo::test::showWindow(&host, {300, 400});
    }

    void pull(int distance) {
        Finger f(list->viewport(), GetParam());
        f.press({150, 20});
        f.moveBy({0, distance});
        f.release();
    }

    QWidget host;
    kelo::KeloListview* list = nullptr;
    kelo::KeloPullRefresh* refresher = nullptr;
    kelo::Promise<bool> answer;
    int calls = 0;
    int tapped = -1;
};

TEST_P(PullRefreshTest, a_pull_past_the_threshold_refreshes_once_and_the_answer_ends_it) {
    build(3);  // shorter than the view: it is pulled all the same
    Finger f(list->viewport(), GetParam());
    f.press({150, 20});
    f.moveBy({0, 240});
    // Held past the threshold: the indicator shows it is ready, nothing runs yet.
    ASSERT_TRUE(kelo::test::waitFor([&] { return refresher->state() == State::armed; }, 2s))
        << int(refresher->state()) << " pulled " << refresher->pullDistance();
    EXPECT_GE(refresher->pullDistance(), refresher->threshold());
    EXPECT_TRUE(refresher->isVisible());
    EXPECT_EQ(calls, 0);
    f.release();

    ASSERT_TRUE(kelo::test::waitFor([&] { return calls == 1; }, 2s));
    EXPECT_EQ(refresher->state(), State::refreshing);
    // The content springs back; the indicator rests over the top, inside the list.
    ASSERT_TRUE(kelo::test::waitFor([&] { return refresher->pullDistance() == 0; }, 3s));
    EXPECT_TRUE(refresher->isVisible());
    EXPECT_NEAR(refresher->geometry().center().y() - list->contentsRect().top(),
                kelo::KeloPullRefresh::restTop + kelo::KeloPullRefresh::discSize / 2, 2);
    EXPECT_TRUE(list->rect().contains(refresher->geometry())) << "nothing clipped";
    EXPECT_TRUE(kelo::test::layoutClean(&host));

    answer.resolve(true);
    ASSERT_TRUE(kelo::test::waitFor([&] { return refresher->state() == State::completed; }, 2s));
    ASSERT_TRUE(kelo::test::waitFor([&] { return refresher->state() == State::idle; }, 3s));
    EXPECT_FALSE(refresher->isVisible());
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(tapped, -1) << "a pull is no tap";
}

TEST_P(PullRefreshTest, a_failed_answer_shows_failed_and_a_pull_meanwhile_is_ignored) {
    build(30);
    pull(240);
    ASSERT_TRUE(kelo::test::waitFor([&] { return calls == 1; }, 2s));
    ASSERT_TRUE(kelo::test::waitFor([&] { return refresher->pullDistance() == 0; }, 3s));
    // A second pull while the first refresh runs sends nothing.
    pull(240);
    ASSERT_TRUE(kelo::test::waitFor([&] { return refresher->pullDistance() == 0; }, 3s));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(refresher->state(), State::refreshing);

    answer.resolve(false);
    ASSERT_TRUE(kelo::test::waitFor([&] { return refresher->state() == State::failed; }, 2s));
    ASSERT_TRUE(kelo::test::waitFor([&] { return refresher->state() == State::idle; }, 3s));
    // Once it ended, the next pull refreshes again.
    pull(240);
    EXPECT_TRUE(kelo::test::waitFor([&] { return calls == 2; }, 2s)) << calls;
}

TEST_P(PullRefreshTest, a_short_pull_or_a_scroll_back_to_the_top_refreshes_nothing) {
    build(30);
    pull(60);  // under the threshold once the drag has started
    ASSERT_TRUE(kelo::test::waitFor([&] { return refresher->state() == State::idle; }, 3s))
        << int(refresher->state());
    EXPECT_EQ(calls, 0);

    // Scrolled down, a drag down of less than the scrolled distance only scrolls.
    Finger f(list->viewport(), GetParam());
    f.press({150, 380});
    f.moveBy({0, -360}, 30);
    f.release();
    QScroller* scroller = QScroller::scroller(list->viewport());
    ASSERT_TRUE(kelo::test::waitFor([&] { return scroller->state() == QScroller::Inactive; }, 5s));
    const int scrolled = list->scrollController()->value();
    ASSERT_GT(scrolled, 300);
    f.press({150, 20});
    f.moveBy({0, 200}, 30);
    f.release();
    ASSERT_TRUE(kelo::test::waitFor([&] { return scroller->state() == QScroller::Inactive; }, 5s));
    EXPECT_LT(list->scrollController()->value(), scrolled);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(refresher->state(), State::idle) << refresher->pullDistance() << " at " << list->scrollController()->value();
}

TEST_P(PullRefreshTest, the_list_still_scrolls_and_taps_reach_its_rows) {
    build(30);
    kelo::test::tap(list->viewport(), {150, 75});
    EXPECT_TRUE(kelo::test::waitFor([&] { return tapped == 1; }, 2s)) << tapped;

    Finger f(list->viewport(), GetParam());
    f.press({150, 350});
    f.moveBy({0, -250});
    f.release();
    ASSERT_TRUE(kelo::test::waitFor([&] { return list->scrollController()->value() > 100; }, 2s));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(refresher->state(), State::idle);
    EXPECT_FALSE(list->verticalScrollBar()->isVisible()) << "no desktop scroll bar";
}

TEST_P(PullRefreshTest, a_list_hidden_by_the_answer_comes_back_at_rest_and_pulls_again) {
    build(30);
    pull(240);
    ASSERT_TRUE(kelo::test::waitFor([&] { return calls == 1; }, 2s));
    // The answer empties the list at once, while its content still springs back.
    list->hide();
    answer.resolve(false);
    ASSERT_TRUE(kelo::test::waitFor([&] { return refresher->state() == State::failed; }, 2s));
    // Filled again a moment later.
    list->show();
    EXPECT_EQ(list->viewport()->y(), list->contentsRect().top()) << "shown again at rest";
    EXPECT_TRUE(kelo::test::layoutClean(&host));
    // Pulled again at once, while the failure still shows: nothing runs.
    pull(240);
    ASSERT_TRUE(kelo::test::waitFor([&] {
        return QScroller::scroller(list->viewport())->state() == QScroller::Inactive;
    }, 3s)) << "the drag scrolling is not stuck: " << int(QScroller::scroller(list->viewport())->state());
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(kelo::test::waitFor([&] { return refresher->state() == State::idle; }, 3s));
    pull(240);
    EXPECT_TRUE(kelo::test::waitFor([&] { return calls == 2; }, 2s)) << calls;
    ASSERT_TRUE(kelo::test::waitFor([&] {
        return QScroller::scroller(list->viewport())->state() == QScroller::Inactive;
    }, 3s)) << "the drag scrolling is not stuck";
}

INSTANTIATE_TEST_SUITE_P(MouseAndTouch, PullRefreshTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "touch" : "mouse"; });

TEST(KeloPullRefresh, an_answer_after_the_list_went_does_nothing) {
    kelo::Promise<bool> answer;
    {
        QWidget host;
        auto* list = new kelo::KeloListview({.itemCount = 2, .itemBuilder = [](int) { return new QLabel("x"); }}, &host);
        list->setGeometry(0, 0, 300, 400);
        new kelo::KeloPullRefresh(list, [&] { return answer.future(); });
        kelo::test::showWindow(&host, {300, 400});
        kelo::test::drag(list->viewport(), {150, 20}, {150, 260});
        ASSERT_TRUE(kelo::test::waitFor([&] {
            auto* r = list->findChild<kelo::KeloPullRefresh*>();
            return r && r->state() == State::refreshing;
        }, 2s));
    }
    answer.resolve(true);
    kelo::test::spin(20ms);  // the continuation's receiver is gone: nothing runs, nothing crashes
    SUCCEED();
}

}  // namespace
