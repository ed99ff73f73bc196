#pragma once
// Steps of the scenarios that keep the store's tables from the desk panel:
// the panel's tiles as shown, a shown widget found by its name, a screen of
// a type waited for (a failure with a picture when it does not come), and
// the desk-number page opened from the panel's Tables.
#include "cashier_terminal.h"

#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/deskno/deskno_page.h"

#include <QPoint>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace kelo::scenario {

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
