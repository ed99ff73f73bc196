// Touch reordering: a long press lifts an item and its drop hands the move
// on; a quick drag still scrolls the area and a tap still taps; nested lists
// lift the innermost item; where an item lands, for columns and wraps.
#include "support/test_support.h"
#include "widgets/common/kelo_drag_reorder.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_touch_scroll.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScroller>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using kelo::KeloDragReorder;
using Arrangement = KeloDragReorder::Arrangement;

// One drop to resolve: the item at index `from` of `rects` is held with the finger at `point`,
// given in the rects' own coordinates. `expected` is its index once it has left its old place, so
// 2 of three rows means the very end, not "before row 2".
struct TargetCase {
    const char* name;
    Arrangement arrangement;
    QList<QRect> rects;
    int from;
    QPoint point;
    int expected;
};

// The landing index equals the number of other items the finger has passed; the lifted item itself
// does not count. With row 0 lifted, y 90 is past row 1's middle at about 85 but not row 2's at
// about 145, which gives 1. With row 2 lifted, y 80 has passed only row 0, which gives 1 as well.
TEST(DragReorderTarget, lands_where_the_finger_passed_the_middle_of_the_others) {
    // Three rows 50 high, 10 apart; three chips 50 wide in a row and a fourth below.
    const QList<QRect> rows{{0, 0, 300, 50}, {0, 60, 300, 50}, {0, 120, 300, 50}};
    // In a wrap the line decides before x does: chips on lines above the finger count as passed,
    // whatever their x. Chip 0 held at (40, 50) has passed chips 1 and 2 on the line above and
    // chip 3, whose middle is near x 25, so it lands at 3.
    const QList<QRect> chips{{0, 0, 50, 30}, {60, 0, 50, 30}, {120, 0, 50, 30}, {0, 40, 50, 30}};
    const TargetCase cases[] = {
        {"row stays while above the next middle", Arrangement::column, rows, 0, {10, 80}, 0},
        {"row passes the next middle", Arrangement::column, rows, 0, {10, 90}, 1},
        {"row to the end, below everything", Arrangement::column, rows, 0, {10, 900}, 2},
        {"row to the top, above everything", Arrangement::column, rows, 2, {10, -40}, 0},
        {"last row up past the middle one", Arrangement::column, rows, 2, {10, 80}, 1},
        {"chip right of the next one's middle", Arrangement::wrap, chips, 0, {90, 10}, 1},
        {"chip left of its neighbour's middle stays", Arrangement::wrap, chips, 0, {80, 10}, 0},
        {"chip to the front of the row", Arrangement::wrap, chips, 2, {5, 10}, 0},
        {"chip onto the next row, after its chip", Arrangement::wrap, chips, 0, {40, 50}, 3},
        {"chip of the second row up between the first two", Arrangement::wrap, chips, 3, {30, 10}, 1},
        {"chip in the gap between rows lands at the end of the row above", Arrangement::wrap, chips, 0, {5, 35}, 2},
    };
    for (const TargetCase& c : cases)
        EXPECT_EQ(KeloDragReorder::targetFor(c.arrangement, c.rects, c.from, c.point), c.expected) << c.name;
}

// A 300 × 200 touch-scrolled area over eight rows 60 high with a button at
// their right, reorderable.
class DragReorderTest : public ::testing::Test {
protected:
    // The eight rows make a column 480 high in a view of 200, so there are 280 pixels to scroll.
    // The window is shown last because the helpers below send their events through
    // `host.windowHandle()`, which needs a native window.
    void SetUp() override {
        host.resize(300, 200);
        area = new QScrollArea(&host);
        area->setGeometry(0, 0, 300, 200);
        area->setWidgetResizable(true);
        column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        // The callback only records the move and leaves `rows` and the layout alone, so indexes
        // and positions stay valid after a drop.
        reorder = new KeloDragReorder(column, Arrangement::column, [this](int from, int to) { moves.append({from, to}); });
        for (int i = 0; i < 8; ++i) {
            auto* row = new QWidget(column);
            row->setFixedHeight(60);
            auto* line = new QHBoxLayout(row);
            line->addWidget(new QLabel(QStringLiteral("row %1").arg(i), row), 1);
            auto* button = new QPushButton(QStringLiteral("x"), row);
            QObject::connect(button, &QPushButton::clicked, &host, [this, i] { clicked = i; });
            line->addWidget(button);
            rows.append(row);
            layout->addWidget(row);
            reorder->addItem(row);
        }
        area->setWidget(column);
        kelo::keloTouchScroll(area);
        kelo::test::showWindow(&host, host.size());
    }

    // Maps through the area's current scroll position, so a point must be taken again once the
    // area has scrolled. The default point lies at mid-height of a 60-pixel row, on its label and
    // away from the button.
    QPoint inHost(int row, QPoint at = {40, 30}) const { return rows[row]->mapTo(&host, at); }

    // Events go to the window and not to a chosen widget, so Qt finds the receiver itself, as it
    // does for a real pointer.
    void press(QPoint at) { QTest::mousePress(host.windowHandle(), Qt::LeftButton, {}, at); }
    // Goes in eight steps, as a finger would, and the last one (i = 8) lands exactly on `to`. Over
    // 135 pixels each step is about 17.
    void moveTo(QPoint from, QPoint to) {
        for (int i = 1; i <= 8; ++i) QTest::mouseMove(host.windowHandle(), from + (to - from) * i / 8);
    }
    void release(QPoint at) { QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, {}, at); }

    QWidget host;
    // The area is a child of `host`, and the column and its rows are owned through it, so these
    // pointers need no delete.
    QScrollArea* area = nullptr;
    QWidget* column = nullptr;
    KeloDragReorder* reorder = nullptr;
    QList<QWidget*> rows;
    QList<std::pair<int, int>> moves;
    // The index of the row whose button was clicked last, or -1 while none was.
    int clicked = -1;
};

TEST_F(DragReorderTest, a_long_press_lifts_the_row_and_its_drop_moves_it) {
    const QPoint start = inHost(0);
    press(start);
    // The finger stands still here, so it is the passing time alone that starts the drag.
    ASSERT_TRUE(kelo::test::waitFor([&] { return reorder->isDragging(); }));
    EXPECT_EQ(reorder->draggedIndex(), 0);
    // The lifted picture shows under the finger, above the list.
    ASSERT_TRUE(reorder->proxy());
    EXPECT_TRUE(reorder->proxy()->isVisible());
    EXPECT_TRUE(reorder->proxy()->geometry().contains(start));
    auto* veil = column->findChild<QWidget*>(QStringLiteral("keloDragReorderVeil"));
    ASSERT_TRUE(veil);
    EXPECT_EQ(veil->geometry(), rows[0]->geometry()) << "its place shows faded";
    // Row 2 begins at y 120, so this point is at y 165: past that row's middle at 150 and short of
    // row 3's at 210. The target is therefore 2.
    const QPoint over2 = inHost(2, {40, 45});
    moveTo(start, over2);
    EXPECT_EQ(reorder->targetIndex(), 2);
    EXPECT_TRUE(reorder->proxy()->geometry().contains(over2)) << "the picture follows the finger";
    auto* marker = column->findChild<QWidget*>(QStringLiteral("keloDragReorderMarker"));
    ASSERT_TRUE(marker);
    EXPECT_TRUE(marker->isVisible());
    // A row moving down lands after its target, so the bar belongs at row 2's lower edge, y 179,
    // and not at its top.
    EXPECT_NEAR(marker->geometry().center().y(), rows[2]->geometry().bottom(), 3) << "the bar shows below row 2";
    release(over2);
    ASSERT_TRUE(kelo::test::waitFor([&] { return !moves.isEmpty(); }));
    EXPECT_EQ(moves, (QList<std::pair<int, int>>{{0, 2}}));
    EXPECT_FALSE(reorder->isDragging());
    EXPECT_FALSE(reorder->proxy()) << "the picture goes with the drop";
    EXPECT_EQ(clicked, -1);
    // Runs pending deletions first, since a veil that is only scheduled to go would still be found
    // by name.
    kelo::test::flushDeletes();
    EXPECT_FALSE(column->findChild<QWidget*>(QStringLiteral("keloDragReorderVeil"))) << "the lifted row no longer shows faded";
}

TEST_F(DragReorderTest, the_drag_scrolling_works_before_and_after_a_drag_and_a_drop_in_place_moves_nothing) {
    // A quick drag scrolls and lifts nothing.
    kelo::test::drag(&host, {150, 180}, {150, 40});
    EXPECT_TRUE(kelo::test::waitFor([&] { return area->verticalScrollBar()->value() > 60; }));
    EXPECT_FALSE(reorder->isPressing()) << "a finger that moved on lifts nothing";
    EXPECT_FALSE(reorder->isDragging());
    // Positions taken while the area still coasts would be stale by the time of the press.
    kelo::test::waitFor([&] { return QScroller::scroller(area->viewport())->state() == QScroller::Inactive; });

    // The first row whose press point lies inside the view. Scrolled by 140, for example, row 1's
    // point is at y -50 and row 2's at y 10, so row 2 is taken.
    const int shown = [&] {
        for (int i = 0; i < rows.size(); ++i)
            if (area->viewport()->rect().contains(area->viewport()->mapFrom(&host, inHost(i)))) return i;
        return -1;
    }();
    ASSERT_GE(shown, 0);
    const QPoint start = inHost(shown);
    press(start);
    ASSERT_TRUE(kelo::test::waitFor([&] { return reorder->isDragging(); }));
    // Five pixels are far from the next row's middle, 60 pixels away, so the target stays the
    // row's own index.
    moveTo(start, start + QPoint(0, 5));
    release(start + QPoint(0, 5));
    ASSERT_TRUE(kelo::test::waitFor([&] { return !reorder->isDragging(); }));
    // No move is expected, so there is nothing to wait for; handling the pending events gives a
    // late one its chance to show up.
    QCoreApplication::processEvents();
    EXPECT_TRUE(moves.isEmpty()) << "put down where it was, it moved nowhere";

    // The area follows the next finger again.
    const int before = area->verticalScrollBar()->value();
    // Dragging down must lower the scroll value again, which shows that the reorder drag did not
    // leave touch scrolling switched off.
    kelo::test::drag(&host, {150, 40}, {150, 180});
    EXPECT_TRUE(kelo::test::waitFor([&] { return area->verticalScrollBar()->value() < before; }))
        << area->verticalScrollBar()->value();
}

TEST_F(DragReorderTest, a_tap_stays_a_tap_and_a_button_keeps_its_press) {
    kelo::test::tap(rows[1]->findChild<QPushButton*>());
    EXPECT_TRUE(kelo::test::waitFor([&] { return clicked == 1; })) << clicked;
    // This tap lands on the label, where a press may begin a lift; the release has to end that
    // press before it becomes a drag.
    kelo::test::tap(&host, inHost(1));
    EXPECT_TRUE(kelo::test::waitFor([&] { return !reorder->isPressing(); }));
    EXPECT_FALSE(reorder->isDragging());
}

TEST(DragReorderNested, a_long_press_on_a_chip_lifts_the_chip_not_its_row_and_no_tap_follows) {
    // Two rows, each a title and a wrap of three tappable chips.
    QWidget host;
    auto* column = new QWidget(&host);
    column->setGeometry(0, 0, 400, 240);
    auto* layout = new QVBoxLayout(column);
    QList<std::pair<int, int>> rowMoves, chipMoves;
    int taps = 0;
    // The chips lie inside the rows, so one press falls on an item of both this reorder and the
    // chips' own.
    auto* rowReorder = new KeloDragReorder(column, Arrangement::column, [&](int f, int t) { rowMoves.append({f, t}); });
    QList<QWidget*> chips;
    KeloDragReorder* chipReorder = nullptr;
    for (int r = 0; r < 2; ++r) {
        auto* row = new QWidget(column);
        auto* rowColumn = new QVBoxLayout(row);
        rowColumn->addWidget(new QLabel(QStringLiteral("group %1").arg(r), row));
        auto* wrap = new QWidget(row);
        auto* flow = new kelo::KeloFlowLayout(wrap, 10, 6);
        auto* reorder = new KeloDragReorder(wrap, Arrangement::wrap, [&](int f, int t) { chipMoves.append({f, t}); });
        for (int c = 0; c < 3; ++c) {
            auto* chip = new kelo::KeloTapArea(wrap);
            // Three chips of 80 fit side by side in the 400-pixel column, so the first and last
            // share one line.
            chip->setFixedSize(80, 32);
            QObject::connect(chip, &kelo::KeloTapArea::tapped, &host, [&] { ++taps; });
            flow->addWidget(chip);
            reorder->addItem(chip);
            if (r == 0) chips.append(chip);
        }
        if (r == 0) chipReorder = reorder;
        rowColumn->addWidget(wrap);
        layout->addWidget(row);
        rowReorder->addItem(row);
    }
    kelo::test::showWindow(&host, {400, 240});
    QWindow* win = host.windowHandle();
    const QPoint start = chips[0]->mapTo(&host, chips[0]->rect().center());
    QTest::mousePress(win, Qt::LeftButton, {}, start);
    // Waits for either drag, so that a wrongly lifted row fails the checks below instead of
    // running out the wait.
    ASSERT_TRUE(kelo::test::waitFor([&] { return chipReorder->isDragging() || rowReorder->isDragging(); }));
    EXPECT_TRUE(chipReorder->isDragging());
    EXPECT_FALSE(rowReorder->isDragging());
    EXPECT_FALSE(static_cast<kelo::KeloTapArea*>(chips[0])->isPressed()) << "the chip let go of its press";
    // x 75 of 80 is past the last chip's middle, so the chip lands at index 2 and not at 1.
    const QPoint end = chips[2]->mapTo(&host, QPoint(chips[2]->width() - 5, 16));
    for (int i = 1; i <= 6; ++i) QTest::mouseMove(win, start + (end - start) * i / 6);
    QTest::mouseRelease(win, Qt::LeftButton, {}, end);
    ASSERT_TRUE(kelo::test::waitFor([&] { return !chipMoves.isEmpty(); }));
    EXPECT_EQ(chipMoves, (QList<std::pair<int, int>>{{0, 2}}));
    EXPECT_TRUE(rowMoves.isEmpty());
    EXPECT_EQ(taps, 0) << "a drop is no tap";

    // Dropped back onto its own place, a chip is no tap either.
    QTest::mousePress(win, Qt::LeftButton, {}, start);
    // The first drop was only recorded, so `start` still lies on chip 0.
    ASSERT_TRUE(kelo::test::waitFor([&] { return chipReorder->isDragging(); }));
    QTest::mouseRelease(win, Qt::LeftButton, {}, start);
    ASSERT_TRUE(kelo::test::waitFor([&] { return !chipReorder->isDragging(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(taps, 0);
}

TEST(DragReorderLifetime, a_list_rebuilt_during_a_drag_ends_it_without_a_move) {
    QWidget host;
    // Guarded pointers turn null when their object is destroyed, which lets the test look at the
    // list, the reorder and the picture after the delete.
    QPointer<QWidget> list = new QWidget(&host);
    list->setGeometry(0, 0, 300, 200);
    auto* layout = new QVBoxLayout(list);
    int moves = 0;
    QPointer<KeloDragReorder> reorder = new KeloDragReorder(list, Arrangement::column, [&](int, int) { ++moves; });
    QList<QWidget*> rows;
    for (int i = 0; i < 3; ++i) {
        auto* row = new QLabel(QStringLiteral("row %1").arg(i), list);
        row->setFixedHeight(50);
        layout->addWidget(row);
        reorder->addItem(row);
        rows.append(row);
    }
    kelo::test::showWindow(&host, {300, 200});
    const QPoint start = rows[0]->mapTo(&host, rows[0]->rect().center());
    QTest::mousePress(host.windowHandle(), Qt::LeftButton, {}, start);
    ASSERT_TRUE(kelo::test::waitFor([&] { return reorder && reorder->isDragging(); }));
    QPointer<QWidget> proxy = reorder->proxy();
    ASSERT_TRUE(proxy);
    // Deleted at once, with the button still held down, so the drag gets no release to end on.
    delete list.data();  // an answer rebuilt the section
    EXPECT_FALSE(reorder);
    EXPECT_TRUE(kelo::test::waitFor([&] { return !proxy; })) << "the picture goes with its list";
    // A grab left behind would keep drawing mouse events away from the other widgets.
    EXPECT_FALSE(QWidget::mouseGrabber());
    // The release comes 60 pixels lower, more than a row's height, so a drag that had outlived its
    // list could report a move here.
    QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, {}, start + QPoint(0, 60));
    QCoreApplication::processEvents();
    EXPECT_EQ(moves, 0);
}

}  // namespace
