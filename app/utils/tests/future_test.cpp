/*
 * Checks that a continuation runs from the event loop and not inside resolve, that a dead
 * receiver's continuation is dropped, and that one which throws does no harm to the loop.
 */
#include "utils/future.h"

#include "support/test_support.h"

#include <gtest/gtest.h>

using namespace kelo;

TEST(Future, continuation_runs_from_event_loop_not_inside_resolve) {
    Promise<int> p;
    QObject receiver;
    int got = 0;
    p.future().then(&receiver, [&](int v) { got = v; });
    p.resolve(7);
    EXPECT_EQ(got, 0);
    EXPECT_TRUE(test::waitFor([&] { return got == 7; }));
}

TEST(Future, dead_receiver_drops_the_answer) {
    Promise<int> p;
    int got = 0;
    {
        QObject receiver;
        p.future().then(&receiver, [&](int v) { got = v; });
    }
    p.resolve(3);
    // Gives a call queued by mistake the time to run before got is checked.
    test::spin(std::chrono::milliseconds(20));
    EXPECT_EQ(got, 0);
}

TEST(Future, map_then_chain_and_throwing_continuation_is_contained) {
    QObject receiver;
    int got = 0;
    auto f = Future<int>::ready(2).map([](int v) { return v * 10; });
    f.then(&receiver, [&](int v) {
        got = v;
        throw std::runtime_error("boom");
    });
    EXPECT_TRUE(test::waitFor([&] { return got == 20; }));
}
