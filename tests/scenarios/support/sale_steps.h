#pragma once
// The steps of a small counter sale that several scenarios begin with: one
// pearl milk tea in the bag and the settlement page open, then the amount
// due paid in cash as it stands.
#include "cashier_terminal.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

namespace kelo::scenario {

inline void teaToSettlement(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    terminal.tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal.bagLines().contains(u"珍珠奶茶 |  | x 1"_s); }))
        << terminal.bagLines().join(u'\n').toStdString();
    terminal.tapText(u"收银"_s);
    ASSERT_TRUE(terminal.waitRoute(u"/settlement"_s)) << terminal.route().toStdString();
    terminal.expectNotLoading(u"on the settlement page"_s);
}

inline void payDueInCash(CashierTerminal& terminal) {
    using namespace Qt::StringLiterals;
    terminal.tapText(u"现金支付"_s);
    terminal.tapText(u"结算"_s);
    terminal.expectNotLoading(u"after the cash payment"_s);
    ASSERT_TRUE(terminal.waitRoute(u"/checkstand/menu"_s)) << terminal.route().toStdString();
}

}  // namespace kelo::scenario
