#pragma once
// The fetch rule of the finance report holders: every change of the filter
// fetches at once, and only the newest fetch's reply is shown, so the figures
// on screen always belong to the filter on screen; busy lasts while any fetch
// is under way and ends however each ends.
//
//   const quint64 ticket = guard_.begin();
//   api.get(req).then(this, [this, ticket](const auto& r) {
//       if (!guard_.end(ticket)) return;   // a newer fetch replaced it
//       if (r && r->code == 0 && r->data) show(*r->data);
//   });
#include <QtGlobal>

namespace kelo {

class FinanceFetchGuard {
public:
    quint64 begin() {
        ++pending_;
        return ++latest_;
    }
    // Ends the fetch of `ticket`; true when no newer one started since.
    bool end(quint64 ticket) {
        if (pending_ > 0) --pending_;
        return ticket == latest_;
    }
    bool current(quint64 ticket) const { return ticket == latest_; }
    bool busy() const { return pending_ > 0; }

private:
    quint64 latest_ = 0;
    int pending_ = 0;
};

}  // namespace kelo
