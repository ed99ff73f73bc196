#pragma once
// The pay-status poll of an online payment: one check every interval until
// the order is paid, the back-end refuses, the checks run out or they keep
// failing. Every poll ends in exactly one final result handed to its owner,
// whatever the back-end does: a lost or unreadable answer is a failed check,
// only one check is in flight at a time (a tick while one runs sends nothing
// but counts), so a poll never outlives (maxUnpaidChecks + 1) intervals.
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
    int maxUnpaidChecks = 200;  // the next check that finds the order unpaid times out
    int maxFailures = 10;       // the poll ends at this many failed checks
    QString timeoutText;        // the message of a time-out
    QString failureText;        // the message of a poll that kept failing
};

enum class PayPollEnd {
    paid,      // {succeed}
    refused,   // a check's non-zero code: {timeout, the back-end's message}
    timedOut,  // {timeout, timeoutText}
    failing,   // {timeout, failureText}
};

class PayStatusPoller : public QObject {
    Q_OBJECT
public:
    using Check = std::function<Future<Result<PayCheckAnswer>>()>;
    using OnEnd = std::function<void(PayPollEnd end, const PayResult& result)>;

    PayStatusPoller(TimerSource& timers, PayPollLimits limits, QObject* parent = nullptr);
    ~PayStatusPoller() override;

    // Starts a poll, ending the running one silently. The first check goes out one interval from now.
    void start(Check check, OnEnd onEnd);
    // Ends the running poll without a result.
    void cancel();
    bool running() const { return timer_ != 0; }
    int checkCount() const { return checkCount_; }
    int failureCount() const { return failures_; }
    int checksSent() const { return sent_; }
    bool checking() const { return inFlight_; }

private:
    void tick();
    void answered(quint64 poll, const Result<PayCheckAnswer>& answer);
    void finish(PayPollEnd end, PayResult result);

    TimerSource& timers_;
    PayPollLimits limits_;
    Check check_;
    OnEnd onEnd_;
    TimerSource::Id timer_ = 0;
    quint64 poll_ = 0;  // which poll an answer belongs to
    bool inFlight_ = false;
    int checkCount_ = 0;
    int failures_ = 0;
    int sent_ = 0;
};

}  // namespace kelo
