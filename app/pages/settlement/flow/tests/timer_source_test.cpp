// The manual clock fires timers at their exact times; the Qt one fires at all.
#include "pages/settlement/flow/timer_source.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kelo;

TEST(ManualTimerSource, fires_due_timers_in_time_order_on_an_exact_grid) {
    ManualTimerSource clock;
    QObject owner;
    QList<qint64> ticks;
    QList<qint64> once;
    const auto periodic = clock.repeat(3000, &owner, [&] { ticks << clock.nowMs(); });
    clock.singleShot(4500, &owner, [&] { once << clock.nowMs(); });
    clock.advance(600000);
    // 600000 / 3000 = 200, so the tick due exactly at the end of the advance is included.
    ASSERT_EQ(ticks.size(), 200);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(ticks[i], 3000 * (i + 1)) << i;
    EXPECT_EQ(once, QList<qint64>{4500});
    clock.cancel(periodic);
    clock.advance(9000);
    EXPECT_EQ(ticks.size(), 200);
    // The one-shot left the map when it fired and the periodic timer when it was cancelled.
    EXPECT_EQ(clock.pending(), 0);
}

TEST(ManualTimerSource, a_timer_dies_with_its_receiver) {
    ManualTimerSource clock;
    int fired = 0;
    auto owner = std::make_unique<QObject>();
    clock.repeat(100, owner.get(), [&] { ++fired; });
    clock.advance(250);
    owner.reset();
    // The ticks at 100 and 200 have run. The entry due at 300 outlives its receiver until this
    // advance reaches it and drops it without a call, which is why pending is read only
    // afterwards.
    clock.advance(1000);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(clock.pending(), 0);
}

TEST(QtTimerSource, runs_and_cancels_real_timers) {
    QtTimerSource timers;
    QObject owner;
    int once = 0;
    int repeated = 0;
    timers.singleShot(10, &owner, [&] { ++once; });
    const auto id = timers.repeat(10, &owner, [&] { ++repeated; });
    EXPECT_TRUE(test::waitFor([&] { return once == 1 && repeated >= 3; }));
    timers.cancel(id);
    const int seen = repeated;
    // Six periods of the cancelled timer pass here, enough for a live one to show itself.
    test::spin(std::chrono::milliseconds(60));
    EXPECT_EQ(repeated, seen);
    EXPECT_EQ(once, 1);
}
