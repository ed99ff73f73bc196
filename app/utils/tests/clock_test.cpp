#include "utils/clock.h"
#include "utils/clock_timer.h"

#include "support/test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace std::chrono_literals;

namespace {

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { kelo::Clock::set(std::nullopt); }
};

const QDateTime kYearEnd(QDate(2030, 12, 31), QTime(23, 59, 59, 900));

TEST_F(ClockTest, a_frozen_clock_reads_the_same_time_each_time) {
    kelo::Clock::set(kYearEnd);
    const QDateTime first = kelo::Clock::now();
    // Time passes for real; the frozen clock does not follow it.
    QElapsedTimer real;
    real.start();
    ASSERT_TRUE(kelo::test::waitFor([&] { return real.elapsed() >= 30; }));
    EXPECT_EQ(first, kYearEnd);
    EXPECT_EQ(kelo::Clock::now(), kYearEnd);
    EXPECT_EQ(kelo::Clock::today(), kYearEnd.date());
}

TEST_F(ClockTest, a_started_clock_runs_on_from_its_start_across_midnight_and_the_year_end) {
    kelo::Clock::startAt(kYearEnd);
    const QDateTime first = kelo::Clock::now();
    EXPECT_GE(first, kYearEnd);
    EXPECT_LT(first, kYearEnd.addSecs(60));
    ASSERT_TRUE(kelo::test::waitFor([] { return kelo::Clock::today() == QDate(2031, 1, 1); }, 10s))
        << kelo::Clock::now().toString(Qt::ISODateWithMs).toStdString();
    EXPECT_GT(kelo::Clock::now(), first);
}

TEST_F(ClockTest, freezing_a_started_clock_stops_it_and_clearing_gives_the_real_time_back) {
    kelo::Clock::startAt(kYearEnd);
    const QDateTime frozen(QDate(2031, 3, 1), QTime(0, 5));
    kelo::Clock::set(frozen);
    QElapsedTimer real;
    real.start();
    ASSERT_TRUE(kelo::test::waitFor([&] { return real.elapsed() >= 30; }));
    EXPECT_EQ(kelo::Clock::now(), frozen);
    kelo::Clock::set(std::nullopt);
    // Neither the frozen nor the started time: years away from both.
    EXPECT_GT(qAbs(kelo::Clock::now().daysTo(frozen)), 1);
}

}  // namespace

namespace {

// A clock timer follows the clock, not the wall: frozen, it waits for the
// clock to be set to its instant; set past it, it comes once.
TEST_F(ClockTest, a_clock_timer_on_a_frozen_clock_comes_when_the_clock_reaches_its_instant) {
    kelo::Clock::set(kYearEnd);
    QObject context;
    int calls = 0;
    kelo::clockSingleShot(5000, &context, [&] { ++calls; });
    EXPECT_EQ(kelo::clockTimersWaiting(), 1);
    kelo::Clock::set(kYearEnd.addMSecs(4999));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0) << "a millisecond early";
    kelo::Clock::set(kYearEnd.addSecs(6));
    ASSERT_TRUE(kelo::test::waitFor([&] { return calls == 1; }));
    kelo::Clock::set(kYearEnd.addSecs(60));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 1) << "once";
    EXPECT_EQ(kelo::clockTimersWaiting(), 0);
}

TEST_F(ClockTest, a_clock_timer_whose_context_has_gone_never_calls) {
    kelo::Clock::set(kYearEnd);
    int calls = 0;
    {
        QObject context;
        kelo::clockSingleShot(5000, &context, [&] { ++calls; });
    }
    kelo::Clock::set(kYearEnd.addSecs(10));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(kelo::clockTimersWaiting(), 0);
}

// A repeating clock timer: a period by the clock counted from each call; a
// clock set far forward gives one call, not one per period it skipped; the
// context's end stops it, also from inside its own call.
TEST_F(ClockTest, a_repeating_clock_timer_comes_once_per_period_of_the_clock_until_its_context_goes) {
    kelo::Clock::set(kYearEnd);
    auto context = std::make_unique<QObject>();
    int calls = 0;
    kelo::clockEvery(300000, context.get(), [&] { ++calls; });
    kelo::Clock::set(kYearEnd.addSecs(299));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 0) << "a second early";
    kelo::Clock::set(kYearEnd.addSecs(300));
    ASSERT_TRUE(kelo::test::waitFor([&] { return calls == 1; }));
    EXPECT_EQ(kelo::clockTimersWaiting(), 1) << "armed again";
    // Twenty minutes on: one call, and the next period counts from it.
    kelo::Clock::set(kYearEnd.addSecs(1500));
    ASSERT_TRUE(kelo::test::waitFor([&] { return calls == 2; }));
    kelo::Clock::set(kYearEnd.addSecs(1799));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 2);
    kelo::Clock::set(kYearEnd.addSecs(1800));
    ASSERT_TRUE(kelo::test::waitFor([&] { return calls == 3; }));
    context.reset();
    kelo::Clock::set(kYearEnd.addSecs(3600));
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(kelo::clockTimersWaiting(), 0);

    // Ended by its own call.
    auto self = std::make_unique<QObject>();
    int own = 0;
    kelo::clockEvery(1000, self.get(), [&] {
        ++own;
        self.reset();
    });
    kelo::Clock::set(kYearEnd.addSecs(3601));
    ASSERT_TRUE(kelo::test::waitFor([&] { return own == 1; }));
    kelo::Clock::set(kYearEnd.addSecs(3700));
    QCoreApplication::processEvents();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(kelo::clockTimersWaiting(), 0);
}

TEST_F(ClockTest, a_repeating_clock_timer_on_a_running_clock_keeps_coming) {
    kelo::Clock::startAt(kYearEnd);
    QObject context;
    int calls = 0;
    kelo::clockEvery(20, &context, [&] { ++calls; });
    ASSERT_TRUE(kelo::test::waitFor([&] { return calls >= 3; }));
}

TEST_F(ClockTest, a_clock_timer_on_a_running_clock_comes_after_its_time) {
    kelo::Clock::startAt(kYearEnd);
    QObject context;
    bool called = false;
    QElapsedTimer real;
    real.start();
    kelo::clockSingleShot(40, &context, [&] { called = true; });
    ASSERT_TRUE(kelo::test::waitFor([&] { return called; }));
    EXPECT_GE(real.elapsed(), 35);
}

}  // namespace
