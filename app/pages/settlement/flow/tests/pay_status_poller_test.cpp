// The pay-status poll on a manual clock: every poll ends once, on the 3 s
// grid, whatever the back-end answers or fails to; failed checks neither
// count as answered checks nor, at the checkout, tell the cashier anything.
#include "pages/settlement/flow/pay_status_poller.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;

namespace {

// The kinds of answer a scripted check can give. unpaid and paid carry code 0 and a pay state,
// refused carries a non-zero code, and lost is an error instead of an answer. noPayFinish has code
// 0 but no pay state, which the poll must count as a failure just like lost.
enum class Reply { unpaid, paid, refused, lost, noPayFinish };

// What one run left behind, filled in by the two callbacks in runPoll. An empty end means the
// ticks ran out before the poll finished, and endedAt then keeps its -1.
struct PollRun {
    std::optional<PayPollEnd> end;
    std::optional<PayResult> result;
    int calls = 0;      // results delivered (must stay at most 1)
    qint64 endedAt = -1;
    // Clock times in milliseconds, one per check sent; the size also numbers the checks for the
    // script.
    QList<qint64> sentAt;
};

// With a limit of 200 the poll lives through 200 unpaid answers and times out on the 201st, at 201
// * 3000 = 603000 ms. The empty last text makes ten failures end the poll without a result.
PayPollLimits checkoutLimits() {
    return {3000, 200, 10, QStringLiteral("订单支付超时，请重新收款"), std::nullopt};
}

// The checkout's own: failures never end it, they slow it down.
PayPollLimits checkoutSlowLimits() {
    PayPollLimits l = checkoutLimits();
    // Applies once ten checks have failed: checks then come 15 s apart until one is answered,
    // after which the pace is 3 s again.
    l.slowIntervalMs = 15000;
    return l;
}

// Same grid and failure limit as the checkout, but time runs out on the 31st answered check, and
// the failure text makes the tenth failure deliver a result.
PayPollLimits reserveLimits() {
    return {3000, 30, 10, QStringLiteral("订单支付超时，请重新收款"), QStringLiteral("网络异常，请检查网络设置")};
}

// Runs a poll whose n-th check (from 0) answers script(n), for at most `ticks` ticks.
PollRun runPoll(const std::function<Reply(int)>& script, PayPollLimits limits = checkoutLimits(), int ticks = 400) {
    ManualTimerSource clock;
    PayStatusPoller poller(clock, limits);
    PollRun run;
    poller.start(
        [&]() -> Future<Result<PayCheckAnswer>> {
            // Read before the append, so the first check gets n = 0; the other way round each
            // script would be off by one.
            const int n = int(run.sentAt.size());
            run.sentAt << clock.nowMs();
            switch (script(n)) {
            case Reply::unpaid: return Future<Result<PayCheckAnswer>>::ready(PayCheckAnswer{0, QStringLiteral("ok"), false});
            case Reply::paid: return Future<Result<PayCheckAnswer>>::ready(PayCheckAnswer{0, QStringLiteral("ok"), true});
            // A non-zero code ends the poll at once, and this message becomes the text of the
            // result.
            case Reply::refused: return Future<Result<PayCheckAnswer>>::ready(PayCheckAnswer{50012, QStringLiteral("order closed"), {}});
            case Reply::noPayFinish: return Future<Result<PayCheckAnswer>>::ready(PayCheckAnswer{0, QStringLiteral("ok"), {}});
            case Reply::lost: return Future<Result<PayCheckAnswer>>::ready(Error::io(QStringLiteral("no answer")));
            }
            // Each enumerator returns inside the switch, so only a value outside the enum gets
            // here.
            return Future<Result<PayCheckAnswer>>::ready(Error::io(QStringLiteral("unknown reply")));
        },
        [&](PayPollEnd end, const std::optional<PayResult>& result) {
            run.end = end;
            run.result = result;
            ++run.calls;
            run.endedAt = clock.nowMs();
        });
    // Moves one normal interval at a time and pumps the event loop, so an answer is handled before
    // the next tick is due. 400 ticks cover 1200000 ms, past the 675000 of the longest case.
    for (int i = 0; i < ticks && !run.end; ++i) {
        clock.advance(limits.intervalMs);
        QCoreApplication::processEvents();
    }
    // Nothing more happens after the end.
    clock.advance(limits.intervalMs * 5);
    // The five extra intervals make 15000 ms, which also covers one slow interval. A late check or
    // a second end would show up in sentAt or calls.
    QCoreApplication::processEvents();
    EXPECT_FALSE(poller.running());
    return run;
}

}  // namespace

TEST(PayStatusPoller, ends_every_poll_once) {
    // Both carry PayStatus::timeout, as does a refusal, so only the text tells these results
    // apart.
    const auto timedOut = PayResult{PayStatus::timeout, QStringLiteral("订单支付超时，请重新收款")};
    const auto networkError = PayResult{PayStatus::timeout, QStringLiteral("网络异常，请检查网络设置")};
    // endedAt is sent * 3000 where the pace never changes. In the first slow case ten losses reach
    // 30000, five checks 15 s apart reach the unpaid answer at 105000, and the paid one follows at
    // 108000.
    const struct {
        const char* what;
        PayPollLimits limits;
        std::function<Reply(int)> script;
        PayPollEnd end;
        std::optional<PayResult> result;  // none: nothing for the cashier, the dialog keeps waiting
        // In the second slow case the first answer comes at 75000 and 200 more at 3 s give 675000,
        // with 12 + 201 = 213 checks. In the alternating case the tenth failure is n = 18, the
        // 19th check, at 57000.
        qint64 endedAt;
        int sent;
    } cases[] = {
        {"paid at the fourth check", checkoutLimits(), [](int n) { return n < 3 ? Reply::unpaid : Reply::paid; },
         PayPollEnd::paid, PayResult{PayStatus::succeed, {}}, 12000, 4},
        {"never paid: time-out on the 201st check", checkoutLimits(), [](int) { return Reply::unpaid; },
         PayPollEnd::timedOut, timedOut, 603000, 201},
        {"paid on the 200th check", checkoutLimits(), [](int n) { return n < 199 ? Reply::unpaid : Reply::paid; },
         PayPollEnd::paid, PayResult{PayStatus::succeed, {}}, 600000, 200},
        {"refused by the back-end", checkoutLimits(), [](int n) { return n < 2 ? Reply::unpaid : Reply::refused; },
         PayPollEnd::refused, PayResult{PayStatus::timeout, QStringLiteral("order closed")}, 9000, 3},
        {"one lost answer is only a failed check", checkoutLimits(), [](int n) { return n == 0 ? Reply::lost : Reply::paid; },
         PayPollEnd::paid, PayResult{PayStatus::succeed, {}}, 6000, 2},
        {"without a slow pace ten lost answers stop the poll silently", checkoutLimits(), [](int) { return Reply::lost; },
         PayPollEnd::failing, std::nullopt, 30000, 10},
        {"with it, ten lost answers slow the poll down and a payment made meanwhile is found", checkoutSlowLimits(),
         [](int n) { return n < 14 ? Reply::lost : n == 14 ? Reply::unpaid : Reply::paid; }, PayPollEnd::paid,
         PayResult{PayStatus::succeed, {}}, 108000, 16},
        {"the slow poll still times out on answered checks only", checkoutSlowLimits(),
         [](int n) { return n < 12 ? Reply::lost : Reply::unpaid; }, PayPollEnd::timedOut, timedOut, 675000, 213},
        {"answers without a pay state are failures too, never reset by answered checks", checkoutLimits(),
         [](int n) { return n % 2 ? Reply::unpaid : Reply::noPayFinish; }, PayPollEnd::failing, std::nullopt, 57000, 19},
        {"failed checks do not shorten the time to pay", checkoutLimits(), [](int n) { return n < 9 ? Reply::lost : Reply::unpaid; },
         PayPollEnd::timedOut, timedOut, 630000, 210},
        {"a failed check before the payment does not hide it", checkoutLimits(),
         [](int n) { return n < 9 ? Reply::lost : n < 208 ? Reply::unpaid : Reply::paid; }, PayPollEnd::paid,
         PayResult{PayStatus::succeed, {}}, 627000, 209},
        {"the reservation's poll: 31 answered checks", reserveLimits(), [](int) { return Reply::unpaid; },
         PayPollEnd::timedOut, timedOut, 93000, 31},
        {"the reservation's poll: failed checks do not count toward its 31", reserveLimits(),
         [](int n) { return n % 4 == 0 && n < 20 ? Reply::lost : Reply::unpaid; }, PayPollEnd::timedOut, timedOut, 108000, 36},
        {"the reservation's poll: the tenth failure is told", reserveLimits(), [](int) { return Reply::lost; },
         PayPollEnd::failing, networkError, 30000, 10},
    };
    for (const auto& c : cases) {
        const PollRun run = runPoll(c.script, c.limits);
        // Leaves the test if no end came, because the next line dereferences it.
        ASSERT_TRUE(run.end) << c.what;
        EXPECT_EQ(*run.end, c.end) << c.what;
        // Compares optionals, so a silent end fails here if it delivers a result after all.
        EXPECT_EQ(run.result, c.result) << c.what;
        EXPECT_EQ(run.calls, 1) << c.what;
        EXPECT_EQ(run.endedAt, c.endedAt) << c.what;
        EXPECT_EQ(run.sentAt.size(), c.sent) << c.what;
    }
}

TEST(PayStatusPoller, a_check_that_never_answers_is_not_sent_again) {
    ManualTimerSource clock;
    PayStatusPoller poller(clock, checkoutLimits());
    Promise<Result<PayCheckAnswer>> stalled;
    int sent = 0;
    int ends = 0;
    poller.start([&] { ++sent; return stalled.future(); }, [&](PayPollEnd, const std::optional<PayResult>&) { ++ends; });
    // 300 ticks make 900000 ms, well past the 603000 at which unpaid answers would have ended the
    // poll. Neither the time limit nor a resend may be driven by ticks alone.
    for (int i = 0; i < 300; ++i) {
        clock.advance(3000);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(sent, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(poller.checkCount(), 0) << "ticks while a check runs are no answered checks";
    // The HTTP client's time-out ends it as a failure; the next tick asks again.
    stalled.resolve(Error::io(QStringLiteral("receive time-out")));
    QCoreApplication::processEvents();
    EXPECT_EQ(poller.failureCount(), 1);
    clock.advance(3000);
    QCoreApplication::processEvents();
    EXPECT_EQ(sent, 2);
    // The poll is still running, so it is stopped before the locals its callbacks capture go away.
    poller.cancel();
}

TEST(PayStatusPoller, checks_exactly_on_the_three_second_grid) {
    const PollRun run = runPoll([](int) { return Reply::unpaid; });
    ASSERT_EQ(run.sentAt.size(), 201);
    // The first check comes one full interval after the start, not at 0, and the last at 603000.
    // Exact times show that no drift builds up.
    for (int i = 0; i < run.sentAt.size(); ++i) EXPECT_EQ(run.sentAt[i], 3000 * (i + 1)) << i;
}

TEST(PayStatusPoller, a_new_poll_ends_the_last_one_silently) {
    ManualTimerSource clock;
    PayStatusPoller poller(clock, checkoutLimits());
    Promise<Result<PayCheckAnswer>> first;
    int firstEnds = 0;
    int secondEnds = 0;
    int sent = 0;
    poller.start([&] { ++sent; return first.future(); }, [&](PayPollEnd, const std::optional<PayResult>&) { ++firstEnds; });
    clock.advance(3000);
    QCoreApplication::processEvents();
    // Replaces the first poll while its check is still open, at 3000 ms.
    poller.start([&] { ++sent; return Future<Result<PayCheckAnswer>>::ready(PayCheckAnswer{0, {}, true}); },
                 [&](PayPollEnd, const std::optional<PayResult>&) { ++secondEnds; });
    first.resolve(PayCheckAnswer{0, {}, true});  // late: belongs to the first poll
    QCoreApplication::processEvents();
    EXPECT_EQ(firstEnds + secondEnds, 0);
    // The late answer says paid, yet it must neither end the new poll nor count as one of its
    // checks.
    EXPECT_EQ(poller.checkCount(), 0);
    clock.advance(3000);
    QCoreApplication::processEvents();
    EXPECT_EQ(secondEnds, 1);
    EXPECT_EQ(firstEnds, 0);
    // One check from each poll: the new one sends its own at 6000 ms and does not inherit the open
    // one.
    EXPECT_EQ(sent, 2);
    poller.cancel();
}
