/*
 * Loads the bookings of a set of desks into shared state and answers lookups from that list, so a
 * lookup sees nothing until a load or setBookings has filled it. The form's day and slot are read
 * at the moment of each load; a later change there needs another fetch. Two free functions go
 * straight to the API and leave this state alone.
 */
#include "pages/reserve/state/reserve_desk_state.h"

#include "pages/deposit/api/deposit_api.h"
#include "pages/reserve/api/reserve_api.h"
#include "router/navigator.h"

namespace kelo {

QString ReserveDeskSaveReq::deskBookingTime() const {
    const ReserveDeskOrderCreateReq& r = state();
    if (r.reserveTime.isEmpty() || !r.time || r.time->isEmpty()) return {};
    return r.reserveTime + u' ' + *r.time;
}

Future<bool> ReserveDeskListResp::fetch(std::optional<QList<qint64>> ids) {
    if (ids) deskIds = *ids;
    if (deskIds.isEmpty()) return Future<bool>::ready(false);
    const QString time = form_ ? form_->deskBookingTime() : QString();
    Promise<bool> done;
    ReserveApi().reserveDeskStoreDeskListGet(deskIds, time).then(this, [this, done](const auto& r) {
        const auto* a = r.taken();
        if (!a) return done.resolve(false);
        QList<DeskBooking> list;
        if (a->data) {
            list.reserve(a->data->list.size());
            for (const ReserveDeskStoreDeskListItem& b : a->data->list)
                list << std::make_shared<ReserveDeskStoreDeskListItem>(b);
        }
        // Stored before the promise resolves, so a continuation can call bookingOf at once. An
        // accepted answer without data empties the list.
        setBookings(std::move(list));
        done.resolve(true);
    });
    return done.future();
}

void ReserveDeskListResp::setBookings(QList<DeskBooking> list) { setState(std::move(list)); }

DeskBooking ReserveDeskListResp::bookingOf(qint64 deskId) const {
    for (const DeskBooking& b : state())
        if (b && b->deskId == deskId) return b;
    // A new object on each miss, never null, so callers may dereference it directly; test the id,
    // not the pointer.
    return std::make_shared<ReserveDeskStoreDeskListItem>();
}

Future<ApiOutcome<BaseApiModel>> reserveDepositRefund(qint64 depositOrderId, qint64 bookingId, qint64 needPrint) {
    if (depositOrderId < 1) return ReserveApi().reserveDeskOrderRefund(bookingId);
    return DepositApi().refund(DepositRefundReq{.orderId = depositOrderId, .needPrint = needPrint});
}

Future<std::optional<ReserveDeskOrderDetailRp>> reserveBookingAtStore(qint64 id) {
    return ReserveApi().reserveDeskOrderListDetail(id).map(
        [](const ApiOutcome<BaseApiModelEx<ReserveDeskOrderDetailRp>>& r) -> std::optional<ReserveDeskOrderDetailRp> {
            const auto* a = r.taken();
            if (!a || !a->data) return std::nullopt;
            return *a->data;
        });
}

}  // namespace kelo

#include "moc_reserve_desk_state.cpp"
