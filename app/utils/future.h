#pragma once
// The one asynchronous style of the application: a single-threaded future.
//
// Everything runs on the UI thread. A producer creates a Promise, hands out its
// future and later resolves it once. A consumer attaches one continuation with
// then(receiver, fn): fn runs on the UI thread after the value is there, and only
// while `receiver` is alive, so an answer that arrives after its screen closed
// does nothing. Continuations never throw out: an exception escaping fn is
// caught and logged (it would otherwise end the process inside the event loop).
//
//   api.store().then(this, [this](const StoreInfoInterface& r) { ... });
//
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace kelo {

namespace detail {
void runGuarded(const char* where, const std::function<void()>& fn);
// runGuarded for a call through a plain function pointer: a continuation
// then compiles no std::function of its own for the guard.
void runGuardedCall(const char* where, void (*call)(void* context), void* context);
void postToEventLoop(std::function<void()> fn);
}  // namespace detail

template <typename T>
class Future;

template <typename T>
class Promise {
    struct State {
        std::optional<T> value;
        std::function<void(const T&)> next;
    };

public:
    Promise() : s_(std::make_shared<State>()) {}
    Future<T> future() const;
    // Resolves once; later calls are ignored. The continuation is run from the
    // event loop, never inside resolve(), so a caller's stack is never re-entered.
    void resolve(T value) const {
        if (s_->value) return;
        s_->value = std::move(value);
        if (s_->next) schedule();
    }
    bool resolved() const { return s_->value.has_value(); }

private:
    friend class Future<T>;
    void schedule() const {
        auto s = s_;
        detail::postToEventLoop([s] {
            if (s->next && s->value) {
                auto fn = std::move(s->next);
                s->next = nullptr;
                fn(*s->value);
            }
        });
    }
    std::shared_ptr<State> s_;
};

template <typename T>
class Future {
public:
    Future() = default;
    bool valid() const { return bool(p_.s_); }

    // Runs fn(value) on the UI thread while receiver lives. A future has one
    // continuation; then() replaces an earlier one.
    template <typename F>
    void then(QObject* receiver, F&& fn) const {
        QPointer<QObject> guard(receiver);
        // fn is kept as it is inside the one std::function the promise
        // holds: each continuation compiled three std::function types before
        // (fn's, the guard's and the call's), in every unit that calls then().
        p_.s_->next = [guard, f = std::decay_t<F>(std::forward<F>(fn))](const T& v) mutable {
            if (!guard) return;
            struct Call {
                std::decay_t<F>* fn;
                const T* value;
            } call{&f, &v};
            detail::runGuardedCall(
                "Future::then",
                [](void* c) { (void)std::invoke(*static_cast<Call*>(c)->fn, *static_cast<Call*>(c)->value); },
                &call);
        };
        if (p_.s_->value) p_.schedule();
    }

    // A future of fn(value). The mapping runs even without a receiver; use it
    // inside API classes to turn a raw answer into a typed one.
    template <typename F, typename R = std::invoke_result_t<F, const T&>>
    Future<R> map(F&& fn) const {
        Promise<R> out;
        p_.s_->next = [out, f = std::decay_t<F>(std::forward<F>(fn))](const T& v) mutable {
            out.resolve(std::invoke(f, v));
        };
        if (p_.s_->value) p_.schedule();
        return out.future();
    }

    static Future<T> ready(T value) {
        Promise<T> p;
        p.resolve(std::move(value));
        return p.future();
    }

private:
    friend class Promise<T>;
    explicit Future(Promise<T> p) : p_(std::move(p)) {}
    Promise<T> p_;
};

template <typename T>
Future<T> Promise<T>::future() const {
    return Future<T>(*this);
}

}  // namespace kelo
