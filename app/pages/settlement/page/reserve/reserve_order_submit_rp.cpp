/*
 * Loads a booking into shared state; two stateless helpers shape its texts.
 */
#include "pages/settlement/page/reserve/reserve_order_submit_rp.h"

namespace kelo {

Future<bool> ReserveOrderSubmitRp::fetch(qint64 id) {
    Promise<bool> out;
    api_.reserveDeskOrderListDetail(id).then(this, [this, out](const ApiOutcome<BaseApiModelEx<ReserveDeskOrderDetailRp>>& r) {
        const auto* a = r.taken();
        if (!a) return out.resolve(false);
        // A successful answer without data resets the booking to an empty one and still yields
        // true; state is set before waiters resume.
        setState(a->data.value_or(ReserveDeskOrderDetailRp{}));
        out.resolve(true);
    });
    return out.future();
}

ReserveTimeParts reserveTimeParts(const QString& reserveTime) {
    if (reserveTime.isEmpty()) return {};
    const QStringList parts = reserveTime.split(u' ');
    // Out-of-range value() gives an empty string; a third part is dropped.
    return {parts.value(0), parts.value(1)};
}

QString reserveRemarkText(const ReserveDeskOrderDetailRp& booking) {
    return booking.remark + QStringList(booking.defaultRemark).join(u',');
}

}  // namespace kelo

#include "moc_reserve_order_submit_rp.cpp"
