/*
 * Runs the installed booking loader for a remembered set of desk ids, publishes its answer as this
 * holder's state, and finds a desk's booking by scanning that state.
 */
#include "pages/desk/desk_console/state/desk_reserve_neighbours.h"

namespace kelo {

Future<bool> ReserveDeskListResp::fetch(std::optional<QList<qint64>> deskIds) {
    if (deskIds) deskIds_ = *deskIds;
    if (!load) return Future<bool>::ready(false);
    Promise<bool> done;
    load(deskIds_).then(this, [this, done](const QList<DeskBooking>& list) {
        setState(list);
        done.resolve(true);
    });
    return done.future();
}

DeskBooking ReserveDeskListResp::bookingOf(qint64 deskId) const {
    for (const DeskBooking& b : state())
        if (b && b->deskId == deskId) return b;
    // A fresh object each time, so writing to it never reaches the list.
    return std::make_shared<ReserveDeskStoreDeskListItem>();
}

}  // namespace kelo
