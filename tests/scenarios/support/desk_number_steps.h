#pragma once
// Steps of the scenarios that keep the store's tables from the desk panel:
// the panel's tiles as shown, a shown widget found by its name, a screen of
// a type waited for (a failure with a picture when it does not come), and
// the desk-number page opened from the panel's Tables.
#include "cashier_terminal.h"

#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/deskno/deskno_page.h"
#include "pages/desk/deskno/deskno_tile_grid.h"

#include <QCoreApplication>
#include <QPoint>
#include <QTest>
#include <QWindow>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace kelo::scenario {

// A finger's tap on the middle of `w` (the offscreen screen shows no caret:
// a field tapped so is not seen to change).
inline void touchMiddle(QWidget* w) {
    QWidget* top = w->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
    QCoreApplication::processEvents();
}

// A finger's tap on the tile at `index` of the desk-number grid (its edit
// corner with `edit`).
inline void tapDeskNoTile(DeskNoTileGrid* grid, int index, bool edit = false) {
    QWidget* top = grid->window();
    const QRectF r = edit ? grid->editRect(index) : grid->tileRect(index);
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, grid->mapTo(top, r.center().toPoint()));
    QCoreApplication::processEvents();
}

// A long press on the grid's tile at `from`, drawn onto the place of `to`,
// let go; false when the tile was not picked up.
inline bool dragDeskNoTile(CashierTerminal& terminal, DeskNoTileGrid* grid, int from, int to) {
    using namespace Qt::StringLiterals;
    QWidget* top = grid->window();
    QWindow* win = top->windowHandle();
    const QPoint a = grid->mapTo(top, grid->tileRect(from).center().toPoint());
    const QPoint b = grid->mapTo(top, grid->tileRect(to).center().toPoint());
    QTest::mousePress(win, Qt::LeftButton, {}, a);
    if (!terminal.waitUntil([&] { return grid->dragging(); }, u"the held table picked up"_s)) return false;
    for (int i = 1; i <= 8; ++i) {
        QTest::mouseMove(win, a + (b - a) * i / 8);
        QCoreApplication::processEvents();
    }
    terminal.screenshot(u"deskno_dragging"_s);
    QTest::mouseRelease(win, Qt::LeftButton, {}, b);
    QCoreApplication::processEvents();
    return true;
}

// The desk numbers' back-end paths start here.
inline const QString kDeskApi = QStringLiteral("api/store/v1/desk/");

// The titles of the desk panel's tiles on screen, in their order as shown
// (row by row): tiles are kept by table, so the order they were made in is
// not the order they stand in.
inline QStringList deskPanelTitles() {
    QList<std::pair<QPoint, QString>> shown;
    for (QWidget* top : CashierTerminal::windows())
        for (DeskItem* item : top->findChildren<DeskItem*>())
            if (CashierTerminal::shownAndReachable(item)) shown.append({item->mapToGlobal(QPoint(0, 0)), item->desk()->title});
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    QStringList out;
    for (const auto& [at, title] : shown) out << title;
    return out;
}

// The desk panel's tile of the table `title` as shown, or nothing.
inline DeskItem* deskPanelTile(const QString& title) {
    DeskItem* found = nullptr;
    for (QWidget* top : CashierTerminal::windows())
        for (DeskItem* item : top->findChildren<DeskItem*>())
            if (item->desk()->title == title && CashierTerminal::shownAndReachable(item)) found = item;
    return found;
}

// The shown, reachable widget named `name` (the topmost when several), or nothing.
inline QWidget* shownNamed(const QString& name) {
    QWidget* found = nullptr;
    for (QWidget* top : CashierTerminal::windows())
        for (QWidget* w : top->findChildren<QWidget*>(name))
            if (CashierTerminal::shownAndReachable(w)) found = w;
    return found;
}

template <typename W>
W* waitShownScreen(CashierTerminal& terminal, const QString& what) {
    W* w = nullptr;
    if (!terminal.waitUntil([&] { return (w = terminal.findShown<W>()) != nullptr; }, what))
        terminal.failWithScreenshot(QStringLiteral("missing_") + QString(what).replace(u' ', u'_'), what + QStringLiteral(" did not show"));
    return w;
}

// On the desk panel showing the store's tables: its Tables tapped, the
// desk-number page once shown (nothing, with a failure, when it does not open).
inline DeskNoManage* openDeskNumbersFromPanel(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    QWidget* entry = nullptr;
    if (!terminal.waitUntil([&] { return (entry = shownNamed(u"deskManageEntry"_s)) != nullptr; }, u"the panel's Tables"_s))
        return nullptr;
    terminal.tap(entry, u"the panel's Tables"_s);
    if (!terminal.waitRoute(u"/desk/desk-number"_s)) {
        terminal.failWithScreenshot(u"no_desk_numbers"_s, u"the panel's Tables opened "_s + terminal.route());
        return nullptr;
    }
    return waitShownScreen<DeskNoManage>(terminal, u"the desk-number page"_s);
}

}  // namespace kelo::scenario
