#pragma once
// Steps of the scenarios that keep the store's tables from the desk panel:
// the panel's tiles as shown, a shown widget found by its name, and a screen
// of a type waited for (a failure with a picture when it does not come).
#include "cashier_terminal.h"

#include "pages/desk/desk_console/desk_item.h"

#include <QStringList>

namespace kelo::scenario {

// The titles of the desk panel's tiles on screen, in their order.
inline QStringList deskPanelTitles() {
    QStringList out;
    for (QWidget* top : CashierTerminal::windows())
        for (DeskItem* item : top->findChildren<DeskItem*>())
            if (CashierTerminal::shownAndReachable(item)) out << item->desk()->title;
    return out;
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

}  // namespace kelo::scenario
