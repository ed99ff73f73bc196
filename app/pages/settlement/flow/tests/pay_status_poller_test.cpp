// The pay-status poll on a manual clock: every poll ends in one result the
// cashier sees, on the 3 s grid, whatever the back-end answers or fails to.
#include "pages/settlement/flow/pay_status_poller.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <functional>

using namespace kelo;

namespace {

enum class Reply { unpaid, paid, refused, lost, noPayFinish, stall };

struct PollRun {
    std::optional<PayPollEnd> end;
    PayResult result;
    int calls = 0;      // results delivered (must stay at most 1)
    qint64 endedAt = -1;
    QList<qint64> sentAt;
};

PayPollLimits checkoutLimits() {
    return {3000, 200, 10, QStringLiteral("订单支付超时，请重新收款"), QStringLiteral("支付状态查询异常，请重试")};
}

// Runs a poll whose n-th check (from 0) answers script(n), for at most `ticks` ticks.
PollRun runPoll(const std::function<Reply(int)>& script, PayPollLimits limits = checkoutLimits(), int ticks = 400) {
    ManualTimerSource clock;
    PayStatusPoller poller(clock, limits);
    PollRun run;
    QList<Promise<Result<PayCheckAnswer>>> stalled;  // kept unanswered
    poller.start(
        [&]() -> Future<Result<PayCheckAnswer>> {
            const int n = int(run.sentAt.size());
            run.sentAt << clock.nowMs();
            switch (script(n)) {
            case Reply::unpaid: return Future<Result<PayCheckAnswer>>::ready(PayCheckAnswer{0, QStringLiteral("ok"), false});
            case Reply::paid: return Future<Result<PayCheckAnswer>>::ready(PayCheckAnswer{0, QStringLiteral("ok"), true});
            case Reply::refused: return Future<Result<PayCheckAnswer>>::ready(PayCheckAnswer{50012, QStringLiteral("order closed"), {}});
            case Reply::noPayFinish: return Future<Result<PayCheckAnswer>>::ready(PayCheckAnswer{0, QStringLiteral("ok"), {}});
            case Reply::lost: return Future<Result<PayCheckAnswer>>::ready(Error::io(QStringLiteral("no answer")));
            case Reply::stall: break;
            }
            stalled.append(Promise<Result<PayCheckAnswer>>());
            return stalled.last().future();
        },
        [&](PayPollEnd end, const PayResult& result) {
            run.end = end;
            run.result = result;
            ++run.calls;
            run.endedAt = clock.nowMs();
        });
    for (int i = 0; i < ticks && !run.end; ++i) {
        clock.advance(limits.intervalMs);
        QCoreApplication::processEvents();
    }
    // Nothing more happens after the end.
    clock.advance(limits.intervalMs * 5);
    QCoreApplication::processEvents();
    EXPECT_FALSE(poller.running());
    return run;
}

}  // namespace

TEST(PayStatusPoller, ends_every_poll_in_one_result) {
    const struct {
        const char* what;
        std::function<Reply(int)> script;
        PayPollEnd end;
        PayResult result;
        qint64 endedAt;
        int sent;
    } cases[] = {
        {"paid at the fourth check", [](int n) { return n < 3 ? Reply::unpaid : Reply::paid; }, PayPollEnd::paid,
         {PayStatus::succeed, {}}, 12000, 4},
        {"never paid: time-out on the 201st check", [](int) { return Reply::unpaid; }, PayPollEnd::timedOut,
         {PayStatus::timeout, QStringLiteral("订单支付超时，请重新收款")}, 603000, 201},
        {"paid on the 200th check", [](int n) { return n < 199 ? Reply::unpaid : Reply::paid; }, PayPollEnd::paid,
         {PayStatus::succeed, {}}, 600000, 200},
        {"refused by the back-end", [](int n) { return n < 2 ? Reply::unpaid : Reply::refused; }, PayPollEnd::refused,
         {PayStatus::timeout, QStringLiteral("order closed")}, 9000, 3},
        {"one lost answer is only a failed check", [](int n) { return n == 0 ? Reply::lost : Reply::paid; },
         PayPollEnd::paid, {PayStatus::succeed, {}}, 6000, 2},
        {"ten lost answers end the poll", [](int) { return Reply::lost; }, PayPollEnd::failing,
         {PayStatus::timeout, QStringLiteral("支付状态查询异常，请重试")}, 30000, 10},
        {"failures are not reset by answered checks", [](int n) { return n % 2 ? Reply::unpaid : Reply::noPayFinish; },
         PayPollEnd::failing, {PayStatus::timeout, QStringLiteral("支付状态查询异常，请重试")}, 57000, 19},
        {"a back-end that never answers: one check, ended on the 201st tick", [](int) { return Reply::stall; },
         PayPollEnd::timedOut, {PayStatus::timeout, QStringLiteral("订单支付超时，请重新收款")}, 603000, 1},
    };
    for (const auto& c : cases) {
        const PollRun run = runPoll(c.script);
        ASSERT_TRUE(run.end) << c.what;
        EXPECT_EQ(*run.end, c.end) << c.what;
        EXPECT_EQ(run.result, c.result) << c.what;
        EXPECT_EQ(run.calls, 1) << c.what;
        EXPECT_EQ(run.endedAt, c.endedAt) << c.what;
        EXPECT_EQ(run.sentAt.size(), c.sent) << c.what;
    }
}

TEST(PayStatusPoller, checks_exactly_on_the_three_second_grid) {
    const PollRun run = runPoll([](int) { return Reply::unpaid; });
    ASSERT_EQ(run.sentAt.size(), 201);
    for (int i = 0; i < run.sentAt.size(); ++i) EXPECT_EQ(run.sentAt[i], 3000 * (i + 1)) << i;
}

TEST(PayStatusPoller, the_reserve_order_poll_has_its_own_limits) {
    const PayPollLimits reserve{3000, 30, 10, QStringLiteral("timeout"), QStringLiteral("网络异常，请检查网络设置")};
    const PollRun unpaid = runPoll([](int) { return Reply::unpaid; }, reserve);
    EXPECT_EQ(unpaid.end, PayPollEnd::timedOut);
    EXPECT_EQ(unpaid.sentAt.size(), 31);
    const PollRun lost = runPoll([](int) { return Reply::lost; }, reserve);
    EXPECT_EQ(lost.end, PayPollEnd::failing);
    EXPECT_EQ(lost.result.msg, u"网络异常，请检查网络设置");
}

TEST(PayStatusPoller, a_new_poll_ends_the_last_one_silently) {
    ManualTimerSource clock;
    PayStatusPoller poller(clock, checkoutLimits());
    Promise<Result<PayCheckAnswer>> first;
    int firstEnds = 0;
    int secondEnds = 0;
    int sent = 0;
    poller.start([&] { ++sent; return first.future(); }, [&](PayPollEnd, const PayResult&) { ++firstEnds; });
    clock.advance(3000);
    QCoreApplication::processEvents();
    poller.start([&] { ++sent; return Future<Result<PayCheckAnswer>>::ready(PayCheckAnswer{0, {}, true}); },
                 [&](PayPollEnd, const PayResult&) { ++secondEnds; });
    first.resolve(PayCheckAnswer{0, {}, true});  // late: belongs to the first poll
    QCoreApplication::processEvents();
    EXPECT_EQ(firstEnds + secondEnds, 0);
    EXPECT_EQ(poller.checkCount(), 0);
    clock.advance(3000);
    QCoreApplication::processEvents();
    EXPECT_EQ(secondEnds, 1);
    EXPECT_EQ(firstEnds, 0);
    EXPECT_EQ(sent, 2);
    poller.cancel();
}
