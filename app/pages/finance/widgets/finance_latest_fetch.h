#pragma once
// The fetch rule of every report holder: one request of a report in flight
// at a time, the newest filter winning. A fetch asked for while one runs
// sends nothing; when its body differs from the one in flight, the answer
// that comes is dropped and the fetch runs again with the newer body, so the
// figures on screen always belong to the filter on screen. A fetch of
// several calls in a row stops at the next call once it is superseded.
//
//   if (!latest_.begin(body)) return Future<bool>::ready(false);
//   call(body).then(this, [this](const auto& r) {
//       if (!latest_.end()) { fetch(); return; }   // a newer filter waits
//       ...
#include "utils/json/json.h"

namespace kelo {

class FinanceLatestFetch {
public:
    bool begin(const Json& body) {
        if (loading_) {
            if (body != inFlight_) again_ = true;
            return false;
        }
        loading_ = true;
        inFlight_ = body;
        return true;
    }
    // The answer came: true when it is to be shown.
    bool end() {
        loading_ = false;
        const bool show = !again_;
        again_ = false;
        return show;
    }
    bool loading() const { return loading_; }
    // A newer body waits for the one in flight.
    bool superseded() const { return again_; }

private:
    bool loading_ = false;
    bool again_ = false;
    Json inFlight_;
};

}  // namespace kelo
