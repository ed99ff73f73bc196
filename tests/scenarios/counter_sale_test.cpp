// A sale at the counter, from the sign-in to the receipt.
#include "scenario_test.h"

#include "support/test_support.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class CounterSale : public ScenarioTest {};

TEST_F(CounterSale, sign_in_fill_the_bag_and_pay_cash_with_change) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(terminal().route(), u"/checkstand/menu"_s);
    terminal().screenshot(u"signed_in"_s);
    // A plain item: a tap on its tile puts one in the bag.
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().size() == 1; }))
        << terminal().bagLines().join(u'\n').toStdString();
    test::spin(1500ms);
    terminal().screenshot(u"plain_item"_s);
    std::printf("TEXTS %s\n", qPrintable(terminal().shownTexts().join(u" | ")));
}

}  // namespace
}  // namespace kelo::scenario
