#pragma once
// Time for the checkout: when "now" is and how to be called back later.
// Notifiers and dialogs take one by constructor, so tests run the 3 s poll,
// the delays and the guards on a manual clock instead of waiting.
//
//   QtTimerSource real;                       // QTimer and the monotonic clock
//   ManualTimerSource fake;                   // for tests
//   auto id = fake.repeat(3000, this, [] { ... });
//   fake.advance(9000);                       // fires at 3000, 6000 and 9000 exactly
//   fake.cancel(id);
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>

namespace kelo {

class TimerSource {
public:
    using Id = quint64;  // 0 is never a timer
    virtual ~TimerSource() = default;
    // Milliseconds of a monotonic clock.
    virtual qint64 nowMs() const = 0;
    // fn once after ms, while receiver lives.
    virtual Id singleShot(qint64 ms, QObject* receiver, std::function<void()> fn) = 0;
    // fn every ms, the first time ms from now, while receiver lives.
    virtual Id repeat(qint64 ms, QObject* receiver, std::function<void()> fn) = 0;
    // Stops a timer; an unknown or finished id is ignored.
    virtual void cancel(Id id) = 0;
};

// The application's time: QTimer (precise, so a periodic timer keeps its grid).
class QtTimerSource : public TimerSource {
public:
    QtTimerSource();
    ~QtTimerSource() override;
    qint64 nowMs() const override;
    Id singleShot(qint64 ms, QObject* receiver, std::function<void()> fn) override;
    Id repeat(qint64 ms, QObject* receiver, std::function<void()> fn) override;
    void cancel(Id id) override;
    // One shared instance for screens that do not pass their own.
    static QtTimerSource& shared();

private:
    Id start(qint64 ms, bool periodic, QObject* receiver, std::function<void()> fn);
    std::unique_ptr<QObject> owner_;
    std::map<Id, QPointer<QObject>> timers_;
    Id next_ = 1;
};

// A clock that moves only when told: advance() fires every timer that falls
// due, in time order, at its exact time.
class ManualTimerSource : public TimerSource {
public:
    qint64 nowMs() const override { return now_; }
    Id singleShot(qint64 ms, QObject* receiver, std::function<void()> fn) override;
    Id repeat(qint64 ms, QObject* receiver, std::function<void()> fn) override;
    void cancel(Id id) override;
    void advance(qint64 ms);
    int pending() const { return int(timers_.size()); }

private:
    struct Timer {
        qint64 due = 0;
        qint64 period = 0;  // 0: once
        QPointer<QObject> receiver;
        bool guarded = false;  // a receiver was given: the timer dies with it
        std::function<void()> fn;
    };
    std::map<Id, Timer> timers_;
    qint64 now_ = 0;
    Id next_ = 1;
};

}  // namespace kelo
