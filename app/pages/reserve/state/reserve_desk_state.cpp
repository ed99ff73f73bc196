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
        if (!r || r->code != 0) return done.resolve(false);
        QList<DeskBooking> list;
        if (r->data) {
            list.reserve(r->data->list.size());
            for (const ReserveDeskStoreDeskListItem& b : r->data->list)
                list << std::make_shared<ReserveDeskStoreDeskListItem>(b);
        }
        setBookings(std::move(list));
        done.resolve(true);
    });
    return done.future();
}

void ReserveDeskListResp::setBookings(QList<DeskBooking> list) { setState(std::move(list)); }

DeskBooking ReserveDeskListResp::bookingOf(qint64 deskId) const {
    for (const DeskBooking& b : state())
        if (b && b->deskId == deskId) return b;
    return std::make_shared<ReserveDeskStoreDeskListItem>();
}

Future<bool> reserveDepositRefund(qint64 depositOrderId, qint64 bookingId, qint64 needPrint) {
    auto ok = [](const Result<BaseApiModel>& r) { return r && r->code == 0; };
    if (depositOrderId < 1) return ReserveApi().reserveDeskOrderRefund(bookingId).map(ok);
    return DepositApi()
        .refund(DepositRefundReq{.orderId = depositOrderId, .needPrint = needPrint})
        .map([](const ApiOutcome<BaseApiModel>& r) {
            if (const Unknown* lost = r.unknown())
                if (Navigator* nav = Global::navigator()) nav->showToast(lost->told);
            return r.taken() != nullptr;
        });
}

}  // namespace kelo

#include "moc_reserve_desk_state.cpp"
