#pragma once
// The steps of group-buy redemption that several scenarios take: the
// store's redemption switched on at the terminal (a terminal setting, as
// the store settings page saves it) with coupons redeemed while goods are
// added and codes read by the scan gun, and a code read into the waiting
// dialog that the menu's Redeem, or a checkout's Meituan or Douyin tile,
// opens; and the member coupon tab of the code input dialog chosen by a tap
// (its tabs are drawn, not labels).
#include "cashier_terminal.h"
#include "sale_steps.h"

#include "pages/checkstand/third_party_coupon/coupon_goods_lists.h"
#include "pages/checkstand/third_party_coupon/third_party_coupon_verify.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_tabs.h"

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

// The coupon's goods list the menu shows once its code went through (the
// Meituan or the Douyin one); nullptr, with a failure, when it never shows.
inline CouponVerifyGoodsLs* couponGoodsList(CashierTerminal& terminal, bool meituan) {
    using namespace Qt::StringLiterals;
    CouponVerifyGoodsLs* list = nullptr;
    const bool shown = terminal.waitUntil(
        [&] {
            list = meituan ? static_cast<CouponVerifyGoodsLs*>(terminal.findShown<MeituanCouponVerifyGoodsLs>())
                           : terminal.findShown<TiktokCouponVerifyGoodsLs>();
            return list != nullptr;
        },
        u"the coupon's goods list"_s);
    EXPECT_TRUE(shown) << terminal.shownTexts().join(u" | ").toStdString();
    return shown ? list : nullptr;
}

// From the coupon's goods list: the goods `name` tapped, and the card
// counting one coupon of the code off (`left` still available).
inline void takeFromCouponList(CashierTerminal& terminal, CouponVerifyGoodsLs* list, const QString& name, int left) {
    using namespace Qt::StringLiterals;
    ASSERT_NE(list, nullptr);
    terminal.tapGoods(name);
    const QString counted = u"可用%1张，已使用1张"_s.arg(left);
    ASSERT_TRUE(terminal.waitUntil([&] { return list->card()->countText() == counted; }, u"the card counts the coupon off"_s))
        << list->card()->countText().toStdString();
}

// The coupon card's back arrow: the goods grid again.
inline void leaveCouponList(CashierTerminal& terminal, CouponVerifyGoodsLs* list) {
    using namespace Qt::StringLiterals;
    ASSERT_NE(list, nullptr);
    terminal.tap(list->card()->backButton(), u"the coupon card's back arrow"_s);
    ASSERT_TRUE(terminal.waitUntil([&] { return terminal.findShown<CouponVerifyGoodsLs>() == nullptr; },
                                   u"the goods grid again"_s));
}

inline void chooseMemberCouponTab(CashierTerminal& terminal, ThirdPartyCouponCodeInputDialog* input) {
    using namespace Qt::StringLiterals;
    ASSERT_NE(input, nullptr);
    ASSERT_NE(input->tabBar(), nullptr);
    KeloTabItem* coupons = nullptr;
    for (KeloTabItem* tab : input->tabBar()->items())
        if (tab->label() == u"优惠券核销"_s) coupons = tab;
    ASSERT_NE(coupons, nullptr);
    terminal.tap(coupons, u"the member coupon tab"_s);
    ASSERT_TRUE(terminal.waitUntil([&] { return input->tab() == RedemptionKind::couponVerify; }, u"the tab chosen"_s));
}

}  // namespace kelo::scenario
