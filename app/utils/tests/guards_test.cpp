/*
 * Checks the guards that limit how often an action runs, measured in real time. The timers fire
 * from the event loop, so the tests turn it with spin and waitFor instead of sleeping. The lower
 * time bounds are tight, because an early run breaks the guard, and the upper ones loose, because
 * a busy machine delays timers. The click lock is one state for the whole process, so its tests
 * release it when they start and when they end. The last tests wrap calls that return a future,
 * where the run ends with the answer and not with the return of the call.
 */
#include "utils/guards.h"

#include "support/test_support.h"
#include "utils/result.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;
using kelo::test::spin;
using kelo::test::waitFor;
using namespace Qt::StringLiterals;

namespace {

TEST(Debounce, a_burst_runs_once_with_the_last_arguments_after_the_quiet_period) {
    QList<int> runs;
    qint64 ranAt = -1;
    QElapsedTimer clock;
    kelo::Debounced<int> search([&](int v) {
        runs << v;
        ranAt = clock.elapsed();
    }, 300ms);

    clock.start();
    qint64 lastCallAt = 0;
    for (int i = 1; i <= 5; ++i) {  // five calls within 200 ms
        lastCallAt = clock.elapsed();
        search(i);
        // Four pauses of 45 ms put the fifth call at about 180 ms, inside the 300 ms quiet period,
        // so each call restarts the wait and the first four never run.
        if (i < 5) spin(45ms);
    }
    EXPECT_TRUE(search.isPending());
    ASSERT_TRUE(waitFor([&] { return !runs.isEmpty(); }, 2s));
    spin(100ms);
    EXPECT_EQ(runs, QList<int>{5});
    // Counted from the last call, not the first; 295 instead of 300 leaves a little for the
    // rounding of the clocks.
    EXPECT_GE(ranAt - lastCallAt, 295);
    EXPECT_LT(ranAt - lastCallAt, 450);
    EXPECT_FALSE(search.isPending());

    search(6);  // the next burst runs again
    ASSERT_TRUE(waitFor([&] { return runs.size() == 2; }, 2s));
    EXPECT_EQ(runs.last(), 6);
}

TEST(Debounce, a_pending_call_dies_with_its_owner_or_on_cancel) {
    int runs = 0;
    {
        // Both holders of the timer leave the scope while the 20 ms still run; the 80 ms spin
        // further down would show a call that outlived them.
        kelo::Debounced<> save([&] { ++runs; }, 20ms);
        auto copy = save;  // copies share one timer
        copy();
        EXPECT_TRUE(save.isPending());
    }
    kelo::Debounced<> other([&] { ++runs; }, 20ms);
    other();
    other.cancel();
    spin(80ms);
    EXPECT_EQ(runs, 0);
}

TEST(Debounce, an_action_that_throws_does_not_leave_the_timer) {
    int runs = 0;
    auto d = kelo::debounce<const QString&>([&](const QString&) {
        ++runs;
        throw std::runtime_error("boom");
    }, 10ms);
    d(u"a"_s);
    ASSERT_TRUE(waitFor([&] { return runs == 1; }, 1s));
    d(u"b"_s);
    EXPECT_TRUE(waitFor([&] { return runs == 2; }, 1s));
}

TEST(Throttle, runs_at_once_and_once_more_at_the_window_end_with_the_last_arguments) {
    QList<int> runs;
    QList<qint64> at;
    QElapsedTimer clock;
    kelo::Throttled<int> relayout([&](int v) {
        runs << v;
        at << clock.elapsed();
    });
    clock.start();
    relayout(1);
    relayout(2);
    relayout(3);  // three calls within 10 ms
    // The first call has run inside relayout itself, while 3 has taken the place of 2 for the end
    // of the window.
    EXPECT_EQ(runs, QList<int>{1});
    ASSERT_TRUE(waitFor([&] { return runs.size() == 2; }, 1s));
    spin(80ms);
    EXPECT_EQ(runs, (QList<int>{1, 3}));
    EXPECT_GE(at[1] - at[0], 28);
    EXPECT_LT(at[1] - at[0], 150);

    // The trailing run opens no window: the next call runs at once.
    relayout(4);
    EXPECT_EQ(runs.last(), 4);
    spin(60ms);
    EXPECT_EQ(runs.size(), 3);  // nothing was pending
}

TEST(ClickLock, one_lock_for_every_button_for_500_ms) {
    kelo::clickLockRelease();
    int pay = 0, cancel = 0;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(kelo::clickLock([&] { ++pay; }));
    spin(300ms);
    EXPECT_FALSE(kelo::clickLock([&] { ++pay; }));     // a double tap
    EXPECT_FALSE(kelo::clickLock([&] { ++cancel; }));  // another button within the window
    EXPECT_EQ(pay, 1);
    EXPECT_EQ(cancel, 0);
    // Waits for the rest of 600 ms counted from the first tap. The refused taps at 300 ms must not
    // start the window again, or it would last until 800 ms and refuse this one too.
    spin(std::chrono::milliseconds(600 - clock.elapsed()));
    EXPECT_TRUE(kelo::clickLock([&] { ++pay; }));      // 600 ms after the first tap
    EXPECT_EQ(pay, 2);
    kelo::clickLockRelease();
}

TEST(ClickLock, the_window_starts_when_a_slow_action_returns) {
    kelo::clickLockRelease();
    int runs = 0;
    // An action that blocks for 600 ms: taps that queued up meanwhile are dropped.
    kelo::clickLock([&] {
        ++runs;
        QElapsedTimer busy;
        busy.start();
        while (busy.elapsed() < 600) {
        }
    });
    // The action took 600 ms, longer than the 500 ms window, so a window counted from its start
    // would be over by now and let this tap through.
    EXPECT_FALSE(kelo::clickLock([&] { ++runs; }));
    EXPECT_EQ(runs, 1);

    // An action that throws still starts the window.
    kelo::clickLockRelease();
    EXPECT_THROW(kelo::clickLock([] { throw std::runtime_error("boom"); }), std::runtime_error);
    EXPECT_FALSE(kelo::clickLock([&] { ++runs; }));
    kelo::clickLockRelease();
}

TEST(RunWithCleanup, cleans_up_after_success_failure_and_throw) {
    using R = kelo::Result<int>;
    int cleanups = 0;
    auto cleanup = [&] { ++cleanups; };

    kelo::Promise<R> ok;
    auto f1 = kelo::runWithCleanup([&] { return ok.future(); }, cleanup);
    EXPECT_EQ(cleanups, 0);  // not before the answer
    std::optional<R> got;
    QObject receiver;
    f1.then(&receiver, [&](const R& r) { got = r; });
    ok.resolve(R(7));
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }, 1s));
    EXPECT_EQ(cleanups, 1);
    // One star opens the optional, the other the Result inside it.
    EXPECT_EQ(**got, 7);

    got.reset();
    auto f2 = kelo::runWithCleanup([&] { return kelo::Future<R>::ready(kelo::Error::io(u"offline"_s)); }, cleanup);
    f2.then(&receiver, [&](const R& r) { got = r; });
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }, 1s));
    EXPECT_EQ(cleanups, 2);
    ASSERT_FALSE(*got);
    EXPECT_EQ(got->error().message, u"offline");

    // The body throws before there is a future to wait for, so the cleanup has to run on the way
    // out and the exception still reach the caller.
    EXPECT_THROW(kelo::runWithCleanup([]() -> kelo::Future<R> { throw std::runtime_error("boom"); }, cleanup),
                 std::runtime_error);
    EXPECT_EQ(cleanups, 3);
}

// A second run while the first is out runs nothing; once its answer is in
// (a value or an error alike) the next one runs. A throwing run frees it.
TEST(OneAtATime, runs_again_only_once_the_run_out_has_its_answer) {
    using R = kelo::Result<int>;
    kelo::OneAtATime send;
    int runs = 0;
    kelo::Promise<R> first;
    auto out = send([&] { ++runs; return first.future(); });
    ASSERT_TRUE(out.has_value());
    EXPECT_TRUE(send.busy());
    // A refused call gives an empty optional, and its body does not run, so runs stays at 1.
    EXPECT_FALSE(send([&] { ++runs; return kelo::Future<R>::ready(R(2)); }).has_value());
    EXPECT_EQ(runs, 1);
    std::optional<R> got;
    QObject receiver;
    out->then(&receiver, [&](const R& r) { got = r; });
    first.resolve(kelo::Error::io(u"offline"_s));
    ASSERT_TRUE(waitFor([&] { return got.has_value(); }, 1s));
    EXPECT_FALSE(*got);
    EXPECT_FALSE(send.busy());
    EXPECT_THROW(send([]() -> kelo::Future<R> { throw std::runtime_error("boom"); }), std::runtime_error);
    EXPECT_FALSE(send.busy());
    EXPECT_TRUE(send([&] { ++runs; return kelo::Future<R>::ready(R(3)); }).has_value());
    EXPECT_EQ(runs, 2);
}

}  // namespace
