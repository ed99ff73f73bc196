#pragma once
// The steps of group-buy redemption that several scenarios take: the
// store's redemption switched on at the terminal (a terminal setting, as
// the store settings page saves it) with coupons redeemed while goods are
// added and codes read by the scan gun, and a code read into the waiting
// dialog that the menu's Redeem, or a checkout's Meituan or Douyin tile,
// opens.
#include "cashier_terminal.h"
#include "sale_steps.h"

#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"

#include <QTest>

#include <gtest/gtest.h>

namespace kelo::scenario {

// Before the sign-in: redemption on, scene "verify before add", the scan gun.
inline void switchOnRedemption(CashierTerminal& terminal) {
    GlobalNotifier* global = terminal.scope()->read(globalNotifierRiver);
    global->cashSettings.thirdCouponVerify = true;
    global->cashSettings.thirdPartyCouponVerifyScene = 0;
    global->cashSettings.scanPayCodeType = 1;
    global->cashSettingsInfoSet();
}

// With the waiting dialog opening: the scan gun reads `code` into it, and
// the dialog closes (whether the code is taken or not).
inline void scanIntoWaitingDialog(CashierTerminal& terminal, const QString& code) {
    using namespace Qt::StringLiterals;
    const auto shown = [&] { return terminal.shownTexts().join(u" | ").toStdString(); };
    ASSERT_TRUE(terminal.waitText(u"等待扫码中..."_s)) << shown();
    KeloCodeScanner* scanner = readingCodeScanner();
    if (!scanner) terminal.failWithScreenshot(u"redeem_scanner_not_reading"_s, u"the waiting dialog's scanner has no focus"_s);
    ASSERT_TRUE(scanner);
    QTest::keyClicks(scanner, code);
    QTest::keyClick(scanner, Qt::Key_Return);
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.findText(u"等待扫码中..."_s) == nullptr; },
                                   u"the waiting dialog closes"_s))
        << shown();
    terminal.expectNotLoading(u"after the scan"_s);
}

// On the menu: the tool bar's Redeem, and `code` scanned.
inline void redeemAtTheMenu(CashierTerminal& terminal, const QString& code) {
    using namespace Qt::StringLiterals;
    terminal.tapText(u"核销"_s);
    ASSERT_NO_FATAL_FAILURE(scanIntoWaitingDialog(terminal, code));
}

}  // namespace kelo::scenario
