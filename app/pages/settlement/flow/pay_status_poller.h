#pragma once
// The pay-status poll of an online payment: one check every interval until
// the order is paid, the back-end refuses, the answered checks run out or
// the checks keep failing. Every poll ends exactly once, whatever the
// back-end does. A lost or unreadable answer, or one that does not say
// whether the order is paid, is a failed check: it never counts as an
// answered check, so a flaky network does not shorten the customer's time to
// pay. Only one check is in flight at a time: a tick while one runs sends
// nothing and counts nothing (the HTTP client's receive time-out ends a
// check that never answers, as a failure).
#include "pages/settlement/flow/settlement_types.h"
#include "pages/settlement/flow/timer_source.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kelo {

// What one status check answered.
struct PayCheckAnswer {
    qint64 code = 0;
    QString msg;
    std::optional<bool> payFinish;  // none: the answer does not say (a failed check)
};

struct PayPollLimits {
    qint64 intervalMs = 3000;
    int maxUnpaidChecks = 200;  // the next answered check that finds the order unpaid times out
    int maxFailures = 10;       // the poll ends at this many failed checks
    QString timeoutText;        // the message of a time-out
    // The message of a poll that kept failing; none: it does not end on
    // failures, as the order may still be paid and only the cashier can give
    // it up.
    std::optional<QString> failureText;
    // Without a failure text: from the last failure allowed on, the checks go
    // on at this slower pace (back to the interval once one is answered), so
    // a payment made while the back-end was away is still found. 0: the poll
    // stops silently there.
    qint64 slowIntervalMs = 0;
};

enum class PayPollEnd {
    paid,      // {succeed}
    refused,   // a check's non-zero code: {timeout, the back-end's message}
    timedOut,  // {timeout, timeoutText}
    failing,   // {timeout, failureText}, or no result when the poll stops silently
};

class PayStatusPoller : public QObject {
    Q_OBJECT
public:
    using Check = std::function<Future<Result<PayCheckAnswer>>()>;
    // `result` is what the cashier is told; none after a silent stop.
    using OnEnd = std::function<void(PayPollEnd end, const std::optional<PayResult>& result)>;
    // The poll went to the slow pace (true: the checks keep failing, the
    // result cannot be read) or back to the usual one (false: answered again).
    using OnPace = std::function<void(bool slow)>;

    PayStatusPoller(TimerSource& timers, PayPollLimits limits, QObject* parent = nullptr);
    ~PayStatusPoller() override;

    // Starts a poll, ending the running one silently. The first check goes out one interval from now.
    void start(Check check, OnEnd onEnd, OnPace onPace = {});
    // Ends the running poll without a result.
    void cancel();
    bool running() const { return timer_ != 0; }
    int checkCount() const { return checkCount_; }  // answered checks
    int failureCount() const { return failures_; }
    int checksSent() const { return sent_; }
    bool checking() const { return inFlight_; }
    bool slowedDown() const { return slow_; }

signals:
    // The checks keep failing: the poll goes on at the slow pace.
    void slowingDown();

private:
    void tick();
    void answered(quint64 poll, const Result<PayCheckAnswer>& answer);
    void finish(PayPollEnd end, std::optional<PayResult> result);
    void pace(qint64 ms);

    TimerSource& timers_;
    PayPollLimits limits_;
    Check check_;
    OnEnd onEnd_;
    OnPace onPace_;
    TimerSource::Id timer_ = 0;
    quint64 poll_ = 0;  // which poll an answer belongs to
    bool inFlight_ = false;
    bool slow_ = false;
    int checkCount_ = 0;
    int failures_ = 0;
    int sent_ = 0;
};

}  // namespace kelo
