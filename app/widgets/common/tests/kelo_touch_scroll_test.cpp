// Touch scrolling of the kit's areas: a drag moves the content, a tap still
// reaches a button on it and shows its pressed look at once, a drag that
// starts on a button scrolls without clicking it, no desktop scroll bar
// shows, and a wheel that the area cannot follow scrolls what holds it.
#include "support/layout_check.h"
#include "support/test_support.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_touch_scroll.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace std::chrono_literals;

class TouchScrollTest : public ::testing::Test {
protected:
    // A 300 × 200 area over a column of 20 buttons, 50 pixels each.
    void SetUp() override {
        host.resize(300, 200);
        area = new QScrollArea(&host);
        area->setGeometry(0, 0, 300, 200);
        area->setWidgetResizable(true);
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (int i = 0; i < 20; ++i) {
            auto* b = new QPushButton(QStringLiteral("row %1").arg(i), column);
            b->setFixedHeight(50);
            QObject::connect(b, &QPushButton::clicked, &host, [this, i] { clicked = i; });
            layout->addWidget(b);
        }
        area->setWidget(column);
        kelo::keloTouchScroll(area);
        kelo::test::showWindow(&host, host.size());
    }

    QWidget host;
    QScrollArea* area = nullptr;
    int clicked = -1;
};

TEST_F(TouchScrollTest, a_drag_scrolls_and_no_desktop_bar_shows) {
    EXPECT_TRUE(kelo::test::layoutClean(&host));
    EXPECT_FALSE(area->verticalScrollBar()->isVisible());
    kelo::test::drag(&host, {150, 180}, {150, 40});
    EXPECT_TRUE(kelo::test::waitFor([&] { return area->verticalScrollBar()->value() > 60; }))
        << area->verticalScrollBar()->value();
    EXPECT_EQ(clicked, -1) << "a drag is no tap";
    // While it moves the thin indicator shows over the edge, and it is no desktop bar.
    auto* indicator = area->findChild<kelo::KeloScrollIndicator*>();
    ASSERT_TRUE(indicator);
    EXPECT_TRUE(kelo::test::layoutClean(&host));
}

TEST_F(TouchScrollTest, a_tap_still_presses_the_button_under_it) {
    kelo::test::tap(&host, {150, 75});
    EXPECT_TRUE(kelo::test::waitFor([&] { return clicked == 1; })) << clicked;
}

// The pressed look of a plain button or of one of the kit's tap areas.
bool looksPressed(QWidget* w) {
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->isDown();
    if (auto* a = qobject_cast<kelo::KeloTapArea*>(w)) return a->isPressed();
    return false;
}

// A press handed on only once the event loop ran a few rounds at most: a
// press the scroller holds back for a while (a quarter of a second and
// more) is not there yet.
bool pressedAtOnce(QWidget* w) {
    for (int round = 0; round < 3 && !looksPressed(w); ++round) QCoreApplication::processEvents();
    return looksPressed(w);
}

TEST_F(TouchScrollTest, a_press_shows_the_pressed_look_at_once_and_a_drag_from_it_scrolls_without_clicking) {
    // The fixture's plain buttons, then a column of the kit's tap areas in
    // the same area (one window: the scroller finds its target by position).
    auto tapAreas = [this] {
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        for (int i = 0; i < 20; ++i) {
            auto* t = new kelo::KeloTapArea(column);
            t->setFixedHeight(50);
            QObject::connect(t, &kelo::KeloTapArea::tapped, &host, [this, i] { clicked = i; });
            layout->addWidget(t);
        }
        area->setWidget(column);
        area->verticalScrollBar()->setValue(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    };
    QWindow* win = host.windowHandle();
    struct Case {
        const char* what;
        std::function<void()> column;  // none: the fixture's buttons
    } cases[] = {{"a plain button", {}}, {"a tap area of the kit", tapAreas}};
    for (const Case& c : cases) {
        const char* what = c.what;
        if (c.column) c.column();
        clicked = -1;
        QWidget* row = area->widget()->childAt(150, 75);
        ASSERT_TRUE(row) << what;

        // A tap: pressed at once, clicked on the release.
        QTest::mousePress(win, Qt::LeftButton, {}, {150, 75});
        EXPECT_TRUE(pressedAtOnce(row)) << what << ": the press is not held back";
        QTest::mouseRelease(win, Qt::LeftButton, {}, {150, 75});
        EXPECT_TRUE(kelo::test::waitFor([&] { return clicked == 1; })) << what << ": " << clicked;
        EXPECT_FALSE(looksPressed(row)) << what;
        clicked = -1;

        // A drag that starts on a button: pressed at first, then the list
        // moves and the press is let go without a click.
        const QPoint from(150, 180), to(150, 40);
        QWidget* start = area->widget()->childAt(from);
        ASSERT_TRUE(start) << what;
        QTest::mousePress(win, Qt::LeftButton, {}, from);
        EXPECT_TRUE(pressedAtOnce(start)) << what;
        for (int i = 1; i <= 12; ++i) {
            kelo::test::spin(10ms);
            QTest::mouseMove(win, from + (to - from) * i / 12);
        }
        EXPECT_TRUE(kelo::test::waitFor([&] { return area->verticalScrollBar()->value() > 60; }))
            << what << ": " << area->verticalScrollBar()->value();
        EXPECT_FALSE(looksPressed(start)) << what << ": a drag lets the press go";
        QTest::mouseRelease(win, Qt::LeftButton, {}, to);
        // The finger is off once the scroller no longer follows it (a
        // click, had there been one, came with the release).
        QScroller* scroller = QScroller::scroller(area->viewport());
        EXPECT_TRUE(kelo::test::waitFor([&] {
            return scroller->state() != QScroller::Pressed && scroller->state() != QScroller::Dragging;
        })) << what;
        EXPECT_EQ(clicked, -1) << what << ": a drag is no tap";
        EXPECT_FALSE(looksPressed(start)) << what << ": after the drag";
        EXPECT_FALSE(area->verticalScrollBar()->isVisible()) << what;
        // The flick at rest before the next kind.
        scroller->stop();
    }
}

// The list grows under a finger that is moving it (an answer added rows, a
// table finished its layout wider): the finger carries it on into what came.
TEST_F(TouchScrollTest, a_list_that_grows_during_a_drag_scrolls_on_into_the_new_rows) {
    QScrollBar* bar = area->verticalScrollBar();
    const int end = bar->maximum();  // 20 rows of 50 less the 200 shown, and the frame
    ASSERT_GT(end, 700);
    bar->setValue(end - 20);
    QWindow* win = host.windowHandle();
    QScroller* scroller = QScroller::scroller(area->viewport());
    const QPoint from(150, 180), to(150, 40);
    QTest::mousePress(win, Qt::LeftButton, {}, from);
    int step = 1;
    for (; step <= 12 && scroller->state() != QScroller::Dragging; ++step) {
        kelo::test::spin(10ms);
        QTest::mouseMove(win, from + (to - from) * step / 12);
    }
    ASSERT_EQ(scroller->state(), QScroller::Dragging);
    for (int i = 0; i < 10; ++i) {
        auto* b = new QPushButton(QStringLiteral("more %1").arg(i), area->widget());
        b->setFixedHeight(50);
        area->widget()->layout()->addWidget(b);
    }
    ASSERT_TRUE(kelo::test::waitFor([&] { return bar->maximum() == end + 500; }));
    for (; step <= 12; ++step) {
        kelo::test::spin(10ms);
        QTest::mouseMove(win, from + (to - from) * step / 12);
    }
    QTest::mouseRelease(win, Qt::LeftButton, {}, to);
    // The finger moved the list 140 pixels from 20 short of the old end: well past it.
    EXPECT_TRUE(kelo::test::waitFor([&] { return scroller->state() == QScroller::Inactive && bar->value() >= end + 100; }))
        << bar->value();
}

TEST_F(TouchScrollTest, the_wheel_scrolls_the_area_or_passes_to_its_holder) {
    // A page that scrolls down, holding a strip that only scrolls sideways.
    QWidget page;
    auto* outer = new QScrollArea(&page);
    outer->setGeometry(0, 0, 300, 200);
    outer->setWidgetResizable(true);
    auto* column = new QWidget;
    column->setMinimumHeight(600);
    auto* strip = new QScrollArea(column);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setGeometry(0, 0, 300, 60);
    auto* wide = new QWidget;
    wide->setFixedSize(900, 60);
    strip->setWidget(wide);
    outer->setWidget(column);
    kelo::keloTouchScroll(outer);
    kelo::keloTouchScroll(strip);
    kelo::test::showWindow(&page, {300, 200});

    auto wheel = [&](QPoint delta) {
        const QPointF at(150, 30);
        QWheelEvent e(at, strip->viewport()->mapToGlobal(at), {}, delta, Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(strip->viewport(), &e);
    };
    wheel({0, -120});
    EXPECT_EQ(strip->horizontalScrollBar()->value(), 0);
    EXPECT_GT(outer->verticalScrollBar()->value(), 0) << "a downward wheel over the strip scrolls the page";
    wheel({-120, 0});
    EXPECT_GT(strip->horizontalScrollBar()->value(), 0) << "a sideways wheel scrolls the strip";
}

}  // namespace
