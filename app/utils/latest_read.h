#pragma once
// The read rule of a paged list that a tab, a filter or batch mode starts
// again: one read at a time. While a read runs, the next page asked for is
// dropped (paging goes on from the answer), but a read that starts the list
// again is kept, the newest of them, and sent once the running read has
// answered; that older answer is not shown, since it answers what the screen
// asked before the switch. So the list always ends showing what its tabs and
// filters say. The caller of the kept read hears the result of the read sent
// for it; one replaced by a newer one hears T{} (nothing) at once.
//
//   Future<bool> Lists::read(const Ask& ask) {
//       if (reads_.busy()) return ask.isReset ? reads_.keep(ask) : Future<bool>::ready(false);
//       reads_.begin();
//       return api.get(query()).map([this](const auto& r) {
//           if (reads_.end(this, [this](const Ask& next) { return read(next); })) return false;  // stale
//           ...  // show r
//       });
//   }
#include "utils/future.h"

#include <QObject>

#include <optional>
#include <utility>

namespace kelo {

template <typename Ask, typename T = bool>
class LatestRead {
public:
    bool busy() const { return busy_; }
    // A read that starts the list again waits for the running one.
    bool superseded() const { return kept_.has_value(); }

    // A read is sent.
    void begin() { busy_ = true; }

    // While a read runs: `ask` replaces any read kept before it (whose
    // caller hears T{}); the future gives the result of the read sent for it.
    Future<T> keep(Ask ask) {
        if (kept_) kept_->second.resolve(T{});
        kept_.emplace(std::move(ask), Promise<T>());
        return kept_->second.future();
    }

    // The running read answered. False when nothing waits: the answer is
    // shown. True when a read was kept: the answer is stale, and the kept
    // read goes through `send` (a function of the Ask giving Future<T>),
    // whose result its caller hears while `context` lives, and so does the
    // stale read's own caller when its promise is given.
    template <typename Send>
    bool end(QObject* context, Send&& send, std::optional<Promise<T>> stale = std::nullopt) {
        busy_ = false;
        if (!kept_) return false;
        auto [next, waiting] = *std::exchange(kept_, std::nullopt);
        send(next).then(context, [waiting, stale](const T& result) {
            waiting.resolve(result);
            if (stale) stale->resolve(result);
        });
        return true;
    }

private:
    bool busy_ = false;
    std::optional<std::pair<Ask, Promise<T>>> kept_;
};

}  // namespace kelo
