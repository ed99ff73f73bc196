// Points cash-off and the on-account charge.
#include "pages/settlement/flow/settlement_amounts.h"

#include <gtest/gtest.h>

using namespace kelo;

// Fractions of a cent go up, then the cap applies: 10 points at 3 are 3.333…, so 3.34; 100 points
// at 100 are 1, cut to the maximum of 0.5. A rate of 0 gives 0 and is not divided by.
TEST(SettlementAmounts, points_cash_off_rounds_up_to_the_next_cent) {
    const struct {
        qint64 points;
        qint64 rate;
        double max;
        double cashOff;
    } cases[] = {
        {150, 100, 100, 1.5},
        {10, 3, 100, 3.34},   // 3.333… in the customer's favour
        {1, 3, 100, 0.34},
        {100, 100, 0.5, 0.5},  // capped
        {0, 100, 10, 0},
        {50, 0, 10, 0},        // no rate
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(pointsCashOff(c.points, c.rate, c.max), c.cashOff) << c.points << " at " << c.rate;
}

TEST(SettlementAmounts, on_account_charge_is_the_smaller_amount_and_never_zero_or_less) {
    const struct {
        double remain;
        double surplus;
        std::optional<double> charge;
    } cases[] = {
        {47, 500, 47},
        {47, 20.5, 20.5},
        {47, 0, std::nullopt},
        {47, -30, std::nullopt},  // overdrawn credit: refused, never a negative charge
        {0, 500, std::nullopt},
    };
    // Exact comparison is enough, since the charge is one of the two inputs unchanged: 47 against
    // 20.5 gives 20.5. Nothing left to pay or no credit gives nullopt, not 0.
    for (const auto& c : cases) EXPECT_EQ(onAccountCharge(c.remain, c.surplus), c.charge) << c.remain << "/" << c.surplus;
}
