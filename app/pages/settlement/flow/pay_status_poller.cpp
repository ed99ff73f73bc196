/*
 * Sends a status check on a repeating timer and turns the answers into one end callback. Each
 * answer counts as failed, unpaid or paid, and an ending stops the timer before the caller is
 * told. poll_ numbers the polls: start and cancel both raise it, so an answer carrying an older
 * number is dropped.
 */
#include "pages/settlement/flow/pay_status_poller.h"

#include <QLoggingCategory>

#include <utility>

namespace kelo {

namespace {
Q_LOGGING_CATEGORY(lcPoll, "kelo.settlement")
}

PayStatusPoller::PayStatusPoller(TimerSource& timers, PayPollLimits limits, QObject* parent)
    : QObject(parent), timers_(timers), limits_(std::move(limits)) {}

PayStatusPoller::~PayStatusPoller() { cancel(); }

void PayStatusPoller::start(Check check, OnEnd onEnd, OnPace onPace) {
    cancel();
    check_ = std::move(check);
    onEnd_ = std::move(onEnd);
    onPace_ = std::move(onPace);
    checkCount_ = 0;
    failures_ = 0;
    sent_ = 0;
    inFlight_ = false;
    slow_ = false;
    ++poll_;
    timer_ = timers_.repeat(limits_.intervalMs, this, [this] { tick(); });
}

void PayStatusPoller::cancel() {
    if (timer_) timers_.cancel(timer_);
    timer_ = 0;
    ++poll_;  // a late answer of this poll is dropped
    inFlight_ = false;
    slow_ = false;
}

// Swaps only the timer: poll_ and the counts stay, so the same poll goes on, with its next check a
// full ms from now.
void PayStatusPoller::pace(qint64 ms) {
    if (timer_) timers_.cancel(timer_);
    timer_ = timers_.repeat(ms, this, [this] { tick(); });
}

void PayStatusPoller::tick() {
    if (inFlight_) return;  // the last check is still unanswered: nothing new goes out
    inFlight_ = true;
    ++sent_;
    const quint64 poll = poll_;
    check_().then(this, [this, poll](const Result<PayCheckAnswer>& answer) { answered(poll, answer); });
}

void PayStatusPoller::answered(quint64 poll, const Result<PayCheckAnswer>& answer) {
    if (poll != poll_ || !timer_) return;
    inFlight_ = false;
    if (answer && answer->code != 0) {
        finish(PayPollEnd::refused, PayResult{PayStatus::timeout, answer->msg});
        return;
    }
    // failures_ adds up over the whole poll and an answered check does not reset it. With a limit
    // of 10 and a slow pace set, the tenth failure slows the poll; if an answer then restores the
    // usual pace, the eleventh failure slows it again at once.
    if (!answer || !answer->payFinish) {
        ++failures_;
        qCWarning(lcPoll) << "pay status check failed" << failures_ << "of" << limits_.maxFailures << ":"
                          << (answer ? QStringLiteral("no payFinish") : answer.error().message);
        if (failures_ >= limits_.maxFailures && !limits_.failureText && limits_.slowIntervalMs > 0) {
            if (!slow_) {
                slow_ = true;
                pace(limits_.slowIntervalMs);
                emit slowingDown();
                if (onPace_) onPace_(true);
            }
            return;
        }
        if (failures_ >= limits_.maxFailures) {
            std::optional<PayResult> told;
            if (limits_.failureText) told = PayResult{PayStatus::timeout, *limits_.failureText};
            finish(PayPollEnd::failing, std::move(told));
        }
        return;
    }
    const bool wasSlow = std::exchange(slow_, false);
    if (*answer->payFinish) {
        finish(PayPollEnd::paid, PayResult{PayStatus::succeed, std::nullopt});
        return;
    }
    if (wasSlow) {
        // The back-end answers again: the usual pace, and the result can be read again.
        pace(limits_.intervalMs);
        // onPace_ may start or cancel a poll. The number then differs, and this answer must not
        // count against the new poll.
        const quint64 current = poll_;
        if (onPace_) onPace_(false);
        if (current != poll_) return;
    }
    if (++checkCount_ > limits_.maxUnpaidChecks)
        finish(PayPollEnd::timedOut, PayResult{PayStatus::timeout, limits_.timeoutText});
}

void PayStatusPoller::finish(PayPollEnd end, std::optional<PayResult> result) {
    cancel();
    checkCount_ = 0;
    // Moved out first because the callback may call start(), which fills onEnd_ again. sent_ is
    // not cleared, so the callback can still read checksSent().
    OnEnd onEnd = std::move(onEnd_);
    onEnd_ = nullptr;
    onPace_ = nullptr;
    if (onEnd) onEnd(end, result);
}

}  // namespace kelo

#include "moc_pay_status_poller.cpp"
