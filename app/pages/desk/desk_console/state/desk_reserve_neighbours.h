#pragma once
// What the desk panel reads of the reservations: a desk's booking and the
// booking list of the listed desks. Thin stand-ins until the reservations
// area is built: the list is filled by whoever loads it, and seating a
// booking and loading it are hooks that the reservations area installs.
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"
#include "utils/seam.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kelo {

// One booking of a desk; id 0 is the empty booking of a desk without one.
struct ReserveDeskStoreDeskListItem {
    qint64 id = 0;
    qint64 deskId = 0;
    qint64 seats = 0;
    qint64 sex = 1;
    qint64 status = 11;
    bool isAboutToExpire = false;
    QString contact;
    QString reserveTime;  // "yyyy-MM-dd HH:mm:ss"
    std::optional<QString> preOrderCartId;
};

using DeskBooking = std::shared_ptr<ReserveDeskStoreDeskListItem>;

// The bookings of the listed desks.
class ReserveDeskListResp : public StateNotifier<QList<DeskBooking>> {
    Q_OBJECT
public:
    // Loads the bookings of `deskIds` (kept for later reloads).
    Seam<Future<QList<DeskBooking>>(const QList<qint64>& deskIds), "ReserveDeskListResp.load", "pages/desk"> load;
    Future<bool> fetch(std::optional<QList<qint64>> deskIds = std::nullopt);
    // The first booking of the desk, or the empty booking.
    DeskBooking bookingOf(qint64 deskId) const;

private:
    QList<qint64> deskIds_;
};

// How the desk in service was opened (ReserveDeskOrderInfo): 0 by default,
// 1 from a booking, 2 from the desk panel.
class IsReserveDeskOpenData : public StateNotifier<int> {
    Q_OBJECT
};

// Both holders stand in for the reservations area's own.
inline const seam::StandIn isReserveDeskOpenDataStandIn{"isReserveDeskOpenDataProvider", "pages/desk", "reservations"};
inline const seam::StandIn reserveDeskListRespStandIn{"reserveDeskListRespProvider", "pages/desk", "reservations"};

inline const Provider<IsReserveDeskOpenData> isReserveDeskOpenDataProvider{
    "isReserveDeskOpenData", [](ProviderScope&) { return std::make_shared<IsReserveDeskOpenData>(); }};

inline const Provider<ReserveDeskListResp> reserveDeskListRespProvider{
    "reserveDeskListResp", [](ProviderScope&) { return std::make_shared<ReserveDeskListResp>(); }};

}  // namespace kelo
