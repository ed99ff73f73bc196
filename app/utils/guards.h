#pragma once
// Guards against repeated input, all on the UI thread.
//
//   // Runs search(text) once, 300 ms after the last keystroke:
//   kelo::Debounced<QString> search_{[this](const QString& t) { runSearch(t); }, std::chrono::milliseconds(300)};
//   connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { search_(t); });
//
//   // Runs at once, then at most once more at the end of a 30 ms window:
//   kelo::Throttled<QSize> relayout_{[this](QSize s) { layoutFor(s); }};
//
//   // A tap that runs unless any clickLock action ran in the last 500 ms:
//   connect(button, &KeloButton::tapped, this, [this] { kelo::clickLock([this] { submit(); }); });
//
//   // Closes the loading overlay whatever the answer:
//   kelo::runWithCleanup([&] { return api.submit(req); }, [] { hideLoading(); });
//
//   // A request sent once while it is out: a second Confirm meanwhile sends nothing:
//   kelo::OneAtATime send_;
//   if (auto answer = send_([&] { return api.adjust(req); })) answer->then(this, ...);
//
// A Debounced or Throttled object owns its timer: when the last copy is
// destroyed, a pending call is dropped, so a screen that holds one as a
// member never gets a call after it is gone. Copies share one state.
#include "utils/future.h"

#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace kelo {

// Each call restarts a `delay` timer; when it runs out, the action runs once
// with the arguments of the last call.
template <typename... Args>
class Debounced {
public:
    Debounced(std::function<void(Args...)> action, std::chrono::milliseconds delay)
        : s_(std::make_shared<State>()) {
        s_->action = std::move(action);
        s_->timer.setSingleShot(true);
        s_->timer.setTimerType(Qt::PreciseTimer);  // a coarse timer may end up to 5 % early
        s_->timer.setInterval(delay);
        State* s = s_.get();  // the timer dies with the state
        QObject::connect(&s->timer, &QTimer::timeout, [s] { s->fire(); });
    }

    void operator()(Args... args) const {
        s_->last.emplace(std::move(args)...);
        s_->timer.start();
    }
    // Drops the pending call, if any.
    void cancel() const {
        s_->timer.stop();
        s_->last.reset();
    }
    bool isPending() const { return s_->timer.isActive(); }

private:
    struct State {
        std::function<void(Args...)> action;
        std::optional<std::tuple<std::decay_t<Args>...>> last;
        QTimer timer;
        void fire() {
            if (!last) return;
            auto args = std::move(*last);
            last.reset();
            auto fn = action;  // the action may destroy the last copy of this object
            detail::runGuarded("debounce", [&] { std::apply(fn, std::move(args)); });
        }
    };
    std::shared_ptr<State> s_;
};

// Runs the action at once; calls within the following window (30 ms unless
// given) are folded into one more run at the window's end, with the last
// call's arguments. That run starts no new window.
template <typename... Args>
class Throttled {
public:
    static constexpr std::chrono::milliseconds kWindow{30};

    explicit Throttled(std::function<void(Args...)> action, std::chrono::milliseconds window = kWindow)
        : s_(std::make_shared<State>()) {
        s_->action = std::move(action);
        s_->timer.setSingleShot(true);
        s_->timer.setTimerType(Qt::PreciseTimer);
        s_->timer.setInterval(window);
        State* s = s_.get();
        QObject::connect(&s->timer, &QTimer::timeout, [s] { s->windowEnd(); });
    }

    void operator()(Args... args) const {
        State* s = s_.get();
        if (s->timer.isActive()) {
            s->last.emplace(std::move(args)...);
            return;
        }
        s->timer.start();
        auto fn = s->action;
        detail::runGuarded("throttle", [&] { fn(std::move(args)...); });
    }

private:
    struct State {
        std::function<void(Args...)> action;
        std::optional<std::tuple<std::decay_t<Args>...>> last;  // set: a call is pending
        QTimer timer;
        void windowEnd() {
            if (!last) return;
            auto args = std::move(*last);
            last.reset();
            auto fn = action;
            detail::runGuarded("throttle", [&] { std::apply(fn, std::move(args)); });
        }
    };
    std::shared_ptr<State> s_;
};

// debounce<QString>(fn, 300ms), throttle<QSize>(fn): the argument types are named.
template <typename... Args>
Debounced<Args...> debounce(std::type_identity_t<std::function<void(Args...)>> action, std::chrono::milliseconds delay) {
    return Debounced<Args...>(std::move(action), delay);
}

template <typename... Args>
Throttled<Args...> throttle(std::type_identity_t<std::function<void(Args...)>> action) {
    return Throttled<Args...>(std::move(action));
}

// The one tap lock of the application (not one per button).
inline constexpr std::chrono::milliseconds kClickLockWindow{500};

// Runs action unless a clickLock action ran less than 500 ms ago; the window
// starts when the action returns, so taps queued while it ran are dropped too.
// The action runs synchronously; what it starts is not awaited. Returns
// whether it ran.
bool clickLock(const std::function<void()>& action);
// Ends the lock at once (tests, and a screen that must accept the next tap).
void clickLockRelease();

// Calls action() (which gives a Future), then cleanup() once that future has
// its value, whatever the value says; the returned future then carries the
// same value. When action() throws, cleanup() runs and the exception goes on.
template <typename F>
auto runWithCleanup(F&& action, std::function<void()> cleanup) -> decltype(action()) {
    using Fut = decltype(action());
    Fut future;
    try {
        future = std::forward<F>(action)();
    } catch (...) {
        if (cleanup) cleanup();
        throw;
    }
    return future.map([cleanup = std::move(cleanup)](const auto& value) {
        if (cleanup) detail::runGuarded("runWithCleanup", cleanup);
        return value;
    });
}

// Lets one run of an asynchronous action be out at a time: while the future
// of a run has no value, a call runs nothing and gives none. The future
// given carries the run's value. Copies share one state.
class OneAtATime {
public:
    bool busy() const { return *busy_; }
    template <typename F>
    auto operator()(F&& action) -> std::optional<decltype(action())> {
        if (*busy_) return std::nullopt;
        *busy_ = true;
        return runWithCleanup(std::forward<F>(action), [busy = busy_] { *busy = false; });
    }

private:
    std::shared_ptr<bool> busy_ = std::make_shared<bool>(false);
};

}  // namespace kelo
