#pragma once
// A table wider than the screen as a cashier reads it: a finger drags it
// sideways, swipe after swipe, until it goes no further, then reads a cell.
#include "cashier_terminal.h"
#include "side_menu_steps.h"

#include "support/test_support.h"
#include "widgets/common/kelo_table.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>

namespace kelo::scenario {

// Drags `table` to its right end with swipes across its first row, starting
// beside its frozen columns; true once it stands there.
inline bool dragTableToRightEnd(CashierTerminal& terminal, KeloTable* table) {
    QScrollArea* side = table ? table->horizontalArea() : nullptr;
    QWidget* row = table ? table->rowWidget(0) : nullptr;
    if (!side || !row) return false;
    QScrollBar* bar = side->horizontalScrollBar();
    QWidget* view = side->viewport();
    const int y = row->mapTo(view, row->rect().center()).y();
    const QPoint from = view->mapTo(terminal.window(), QPoint(view->width() * 3 / 4, y));
    const QPoint to = view->mapTo(terminal.window(), QPoint(view->width() / 4, y + 4));
    for (int i = 0; i < 12 && bar->value() < bar->maximum(); ++i) {
        swipeAcross(terminal, from, to);
        // A flick runs on after the finger leaves: read where it came to rest.
        test::waitFor([&] { return QScroller::scroller(view)->state() == QScroller::Inactive; }, kPatience);
    }
    return bar->maximum() > 0 && bar->value() == bar->maximum();
}

// The label of row `row`'s cell that shows `text` reads whole: it lies
// inside the part of the view where the columns that scroll show, clear of
// the frozen ones.
inline ::testing::AssertionResult cellReadsWhole(KeloTable* table, int row, const QString& text) {
    QWidget* w = table ? table->rowWidget(row) : nullptr;
    if (!w) return ::testing::AssertionFailure() << "row " << row << " is not built";
    QScrollArea* side = table->horizontalArea();
    const QRect band = side ? table->scrollingBand() : QRect();
    for (QLabel* label : w->findChildren<QLabel*>()) {
        if (label->text() != text || !label->isVisibleTo(table)) continue;
        const QRect at(label->mapTo(side->viewport(), QPoint(0, 0)), label->size());
        const int needed = label->fontMetrics().horizontalAdvance(text);
        if (band.contains(at) && at.width() >= needed) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\"" << text.toStdString() << "\" at x " << at.x() << "–" << at.right()
                                             << " (needs " << needed << ") is cut by the band " << band.x() << "–"
                                             << band.right();
    }
    return ::testing::AssertionFailure() << "no label reads \"" << text.toStdString() << "\" in row " << row;
}

}  // namespace kelo::scenario
