#pragma once
// What a request to the back-end came back with, one of three:
//
//  - taken: the back-end answered with code 0 and its envelope reads with the
//    model's reader: what was asked is done;
//  - refused: the back-end's own answer with a non-zero code, its code and
//    words (and the envelope, where it reads): nothing was done;
//  - unknown: no readable answer (the connection lost or cut, a time-out, a
//    gateway's page, a body that does not read): what was asked may or may
//    not have been done.
//
// The client's own failure map (codes 405-414, 499, -1, -2) never stands for
// a refusal: a caller reads a refusal's code only from `refusal()`, which an
// unknown outcome does not have, so a lost answer cannot pass for the
// back-end's "no".
//
//   api.memberAdd(req).then(this, [this](const ApiOutcome<BaseApiModel>& r) {
//       if (r.taken()) return done();
//       if (const Refusal* no = r.refusal()) return showRefused(no->message);
//       tellUnknown(r.unknown()->told);  // read what the store holds before sending again
//   });
#include <QString>
#include <QtGlobal>

#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace kelo {

// The back-end's refusal: its code and its words.
struct Refusal {
    qint64 code = 0;
    QString message;
};

// A request whose answer was not read.
struct Unknown {
    // What the cashier is to be told of the failure itself: the client's
    // "[411]:: ..." of a lost connection, or the network error text.
    QString told;
    // Whether the back-end's own answer came and did not read (a body the
    // model's reader refused): the request reached it, and may be done.
    bool answerUnread = false;
};

template <typename T>
class ApiOutcome {
public:
    static ApiOutcome taken(T answer) { return ApiOutcome(Taken{std::move(answer)}); }
    static ApiOutcome refused(Refusal refusal, std::optional<T> answer = std::nullopt) {
        return ApiOutcome(Refused{std::move(refusal), std::move(answer)});
    }
    static ApiOutcome unknown(Unknown why) { return ApiOutcome(std::move(why)); }

    // The answer of a request the back-end took; null otherwise.
    const T* taken() const {
        const Taken* t = std::get_if<Taken>(&state_);
        return t ? &t->answer : nullptr;
    }
    // The back-end's refusal; null when it took the request or its answer is unknown.
    const Refusal* refusal() const {
        const Refused* r = std::get_if<Refused>(&state_);
        return r ? &r->refusal : nullptr;
    }
    // Why the outcome is unknown; null when the back-end's answer was read.
    const Unknown* unknown() const { return std::get_if<Unknown>(&state_); }

    // The back-end's envelope: the one it took the request with, or the one
    // it refused it with (when that reads). Null for an unknown outcome.
    const T* answer() const {
        if (const Taken* t = std::get_if<Taken>(&state_)) return &t->answer;
        if (const Refused* r = std::get_if<Refused>(&state_)) return r->answer ? &*r->answer : nullptr;
        return nullptr;
    }
    // The same outcome with the answer made another record by `f` (T -> U):
    // an API class that hands its callers a part of the envelope.
    template <typename F>
    auto mapAnswer(F&& f) const -> ApiOutcome<std::invoke_result_t<F, const T&>> {
        using U = std::invoke_result_t<F, const T&>;
        if (const T* t = taken()) return ApiOutcome<U>::taken(f(*t));
        if (const Refused* r = std::get_if<Refused>(&state_))
            return ApiOutcome<U>::refused(r->refusal, r->answer ? std::optional<U>(f(*r->answer)) : std::nullopt);
        return ApiOutcome<U>::unknown(*unknown());
    }

private:
    struct Taken {
        T answer;
    };
    struct Refused {
        Refusal refusal;
        std::optional<T> answer;
    };
    explicit ApiOutcome(Taken t) : state_(std::move(t)) {}
    explicit ApiOutcome(Refused r) : state_(std::move(r)) {}
    explicit ApiOutcome(Unknown u) : state_(std::move(u)) {}

    std::variant<Taken, Refused, Unknown> state_;
};

}  // namespace kelo
