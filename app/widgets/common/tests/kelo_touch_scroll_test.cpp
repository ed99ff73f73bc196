// Touch scrolling of the kit's areas: a drag moves the content, a tap still
// reaches a button on it, no desktop scroll bar shows, and a wheel that the
// area cannot follow scrolls what holds it.
#include "support/layout_check.h"
#include "support/test_support.h"
#include "widgets/common/kelo_touch_scroll.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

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
