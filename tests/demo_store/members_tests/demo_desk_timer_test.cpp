// The demo store's timed fee through the app's desk calls: offered unchosen,
// its timer starts at the store's now, is charged per half hour begun as the
// clock moves, can be set back by hand, and ends with the desk's order.
#include "demo_area_test_support.h"
#include "pages/desk/api/desk_console_api.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

class DemoDeskTimerTest : public test::DemoAreaTest {
protected:
    // A clock the test moves, so elapsed time needs no waiting.
    demo::DemoStoreOptions storeOptions() override {
        auto options = DemoAreaTest::storeOptions();
        options.now = [this] { return clock; };
        return options;
    }
    DeskServiceFeeTimerInfo timer(qint64 deskId) {
        auto r = await(DeskConsoleApi().deskServiceFeeTimerInfoGet(std::nullopt, deskId));
        EXPECT_TRUE(r && r->code == 0 && r->data) << "desk " << deskId;
        return r && r->data ? *r->data : DeskServiceFeeTimerInfo{};
    }
    QDateTime clock{QDate(2025, 3, 14), QTime(12, 30)};
};

TEST_F(DemoDeskTimerTest, start_runs_from_now_and_modify_sets_the_start) {
    // A02 is open and has not started its timer.
    DeskServiceFeeTimerInfo idle = timer(102);
    EXPECT_EQ(idle.chargingState, 0);
    EXPECT_EQ(idle.chargingStartTime, u"0000-00-00 00:00:00"_s);
    EXPECT_DOUBLE_EQ(idle.price, 0);
    EXPECT_EQ(idle.name, u"计时费"_s);
    ASSERT_EQ(idle.chargingRule.size(), 1);
    EXPECT_DOUBLE_EQ(idle.chargingRule[0].unitPrice, 6.0);
    EXPECT_EQ(idle.chargingRule[0].unitTime, 30);

    ASSERT_EQ(codeOf(DeskConsoleApi().deskServiceFeeTimerStart(102)), 0);
    EXPECT_NE(codeOf(DeskConsoleApi().deskServiceFeeTimerStart(102)), 0) << "already running";
    DeskServiceFeeTimerInfo started = timer(102);
    EXPECT_EQ(started.chargingState, 1);
    EXPECT_EQ(started.chargingStartTime, u"2025-03-14 12:30:00"_s);
    EXPECT_EQ(started.chargingTime, 0);
    EXPECT_DOUBLE_EQ(started.price, 0);

    clock = clock.addSecs(61 * 60);
    DeskServiceFeeTimerInfo later = timer(102);
    EXPECT_EQ(later.chargingTime, 61);
    EXPECT_DOUBLE_EQ(later.price, 18.0) << "three half hours begun";

    ASSERT_EQ(codeOf(DeskConsoleApi().deskServiceFeeTimerModify(102, u"2025-03-14 13:01:00"_s)), 0);
    DeskServiceFeeTimerInfo moved = timer(102);
    EXPECT_EQ(moved.chargingStartTime, u"2025-03-14 13:01:00"_s);
    EXPECT_EQ(moved.chargingTime, 30);
    EXPECT_DOUBLE_EQ(moved.price, 6.0);
    EXPECT_NE(codeOf(DeskConsoleApi().deskServiceFeeTimerModify(102, u"2025-03-14 14:00:00"_s)), 0) << "in the future";
    EXPECT_NE(codeOf(DeskConsoleApi().deskServiceFeeTimerModify(102, u"soon"_s)), 0);
    EXPECT_EQ(timer(102).chargingStartTime, u"2025-03-14 13:01:00"_s);

    // The fee list shows the same running fee; the state keeps the start.
    auto fees = await(DeskConsoleApi().deskServiceFeeGet(std::nullopt, 102));
    ASSERT_TRUE(fees && fees->data && fees->data->serviceType4);
    EXPECT_FALSE(fees->data->serviceType4->join);
    EXPECT_EQ(fees->data->serviceType4->chargingState, 1);
    EXPECT_DOUBLE_EQ(fees->data->serviceType4->price.value_or(0), 6.0);
    EXPECT_EQ((*store->findDesk(102))[u"timerStart"].toString(), u"2025-03-14 13:01:00"_s);

    ASSERT_EQ(codeOf(DeskConsoleApi().deskClose(102, QString())), 0);
    EXPECT_EQ(timer(102).chargingState, 0) << "the timer goes with the order";
}

TEST_F(DemoDeskTimerTest, a_desk_that_is_not_open_or_unknown_is_refused) {
    EXPECT_NE(codeOf(DeskConsoleApi().deskServiceFeeTimerStart(101)), 0) << "A01 is free";
    EXPECT_NE(codeOf(DeskConsoleApi().deskServiceFeeTimerModify(101, u"2025-03-14 12:00:00"_s)), 0);
    auto unknown = await(DeskConsoleApi().deskServiceFeeTimerInfoGet(std::nullopt, 999999));
    ASSERT_TRUE(unknown);
    EXPECT_NE(unknown->code, 0);
}

}  // namespace
