#pragma once
// Steps several scenarios share: the terminal signed in in desk mode, a
// table's tile on the panel, a page or drawer on screen, and the scan gun
// reading a code into the scan dialog.
#include "cashier_terminal.h"
#include "demo_seed.h"

#include "pages/desk/desk_console/desk_item.h"
#include "provider/app_wide/settle_cart_type.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_code_scanner.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kelo::scenario {

// The started terminal saved in desk mode, signed in: the desk panel.
inline void signInAtTheTables(CashierTerminal& terminal) {
    ASSERT_TRUE(terminal.preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal.signIn());
    ASSERT_TRUE(terminal.waitRoute(kDeskPanel)) << terminal.route().toStdString();
}

// The panel's tile of the table `title` on screen (nullptr when none).
inline DeskItem* shownDeskTile(const QString& title) {
    DeskItem* found = nullptr;
    for (QWidget* top : CashierTerminal::windows())
        for (DeskItem* item : top->findChildren<DeskItem*>())
            if (item->desk()->title == title && CashierTerminal::shownAndReachable(item)) found = item;
    return found;
}

// A page or drawer of type W on screen, whose own centre its children may cover.
template <typename W>
W* visiblePage() {
    for (QWidget* top : CashierTerminal::windows())
        for (W* w : top->findChildren<W*>())
            if (w->isVisible()) return w;
    return nullptr;
}

// The scan gun reads `code` into the scan dialog's scanner once it reads:
// its hidden input has the dialog's focus and reads bursts (one that began
// as it opened is not taken for a scan); the keys go to that focus,
// whichever of the two screens' windows is active.
inline void scanWithTheGun(CashierTerminal& terminal, const QString& code) {
    using namespace Qt::StringLiterals;
    KeloCodeScanner* scanner = nullptr;
    const bool reading = test::waitFor([&] {
        scanner = nullptr;
        for (QWidget* top : CashierTerminal::windows())
            for (auto* s : top->findChildren<KeloCodeScanner*>())
                if (s->isVisible() && s->window()->focusWidget() == s && s->isReady()) scanner = s;
        return scanner != nullptr;
    }, kPatience);
    if (!reading) terminal.failWithScreenshot(u"scanner_not_reading"_s, u"the scan dialog's scanner has no focus"_s);
    ASSERT_TRUE(reading);
    QTest::keyClicks(scanner, code);
    QTest::keyClick(scanner, Qt::Key_Return);
}

}  // namespace kelo::scenario
