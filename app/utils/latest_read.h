#pragma once
// The read rule of a paged list that a tab, a filter or batch mode starts
// again: one read at a time. While a read runs, the next page asked for is
// dropped (paging goes on from the answer), but a read that starts the list
// again is kept, the newest of them, and sent once the running read has
// answered; that older answer is not shown, since it answers what the screen
// asked before the switch. So the list always ends showing what its tabs and
// filters say. The callers of kept reads hear the result of the read sent
// for them.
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

#include <QList>
#include <QObject>

#include <optional>
#include <utility>

namespace kelo {

template <typename Ask>
class LatestRead {
public:
    bool busy() const { return busy_; }
    // A read that starts the list again waits for the running one.
    bool superseded() const { return kept_.has_value(); }

    // A read is sent.
    void begin() { busy_ = true; }

    // While a read runs: `ask` replaces any read kept before it; the future
    // gives the result of the read sent for it.
    Future<bool> keep(Ask ask) {
        kept_ = std::move(ask);
        Promise<bool> waiting;
        waiting_.push_back(waiting);
        return waiting.future();
    }

    // The running read answered. False when nothing waits: the answer is
    // shown. True when a read was kept: the answer is stale, and the kept
    // read goes through `send` (a function of the Ask giving Future<bool>),
    // whose result its callers hear while `context` lives.
    template <typename Send>
    bool end(QObject* context, Send&& send) {
        busy_ = false;
        if (!kept_) return false;
        const Ask next = *std::exchange(kept_, std::nullopt);
        const QList<Promise<bool>> waiting = std::exchange(waiting_, {});
        send(next).then(context, [waiting](bool ok) {
            for (const Promise<bool>& p : waiting) p.resolve(ok);
        });
        return true;
    }

private:
    bool busy_ = false;
    std::optional<Ask> kept_;
    QList<Promise<bool>> waiting_;
};

}  // namespace kelo
