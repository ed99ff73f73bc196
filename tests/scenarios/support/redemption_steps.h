#pragma once
// A step of the redemption scenarios: the member coupon tab of the code
// input dialog chosen by a tap (its tabs are drawn, not labels).
#include "cashier_terminal.h"

#include "pages/checkstand/third_party_coupon/third_party_coupon_verify.h"
#include "widgets/common/kelo_tabs.h"

#include <gtest/gtest.h>

namespace kelo::scenario {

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
