#pragma once
// The reservations' state that other screens read: the bookings of the
// desks a screen shows, the booking being added or edited (its day and slot
// choose which bookings count), and where the desk in service was opened from.
//
//   ReserveDeskListResp* bookings = scope->read(reserveDeskListRespProvider);
//   bookings->fetch(deskIds).then(this, [](bool ok) { ... });
//   DeskBooking b = bookings->bookingOf(deskId);   // the empty booking (id 0) when none
#include "pages/reserve/api/reserve_models.h"
#include "provider/notifier.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

namespace kelo {

using DeskBooking = std::shared_ptr<ReserveDeskStoreDeskListItem>;

// The booking of the form (ReserveDeskSaveReq): a day and a slot chosen
// there narrow the desks' bookings to that time.
class ReserveDeskSaveReq : public StateNotifier<ReserveDeskOrderCreateReq> {
    Q_OBJECT
public:
    // The desk-booking query's time: "yyyy-MM-dd HH:mm", or "" without day or slot.
    QString deskBookingTime() const;
};

// The bookings of the desks listed in `deskIds`.
class ReserveDeskListResp : public StateNotifier<QList<DeskBooking>> {
    Q_OBJECT
public:
    explicit ReserveDeskListResp(ReserveDeskSaveReq* form = nullptr) : form_(form) {}
    QList<qint64> deskIds;
    // Sets deskIds when given, then loads; false without desks (nothing sent)
    // or on a refusal (the bookings stay).
    Future<bool> fetch(std::optional<QList<qint64>> ids = std::nullopt);
    // The first booking of the desk, or the empty booking.
    DeskBooking bookingOf(qint64 deskId) const;
    void setBookings(QList<DeskBooking> list);

private:
    QPointer<ReserveDeskSaveReq> form_;
};

// How the desk in service was opened: 0 nothing recorded, 1 by Seat & Serve
// from a booking, 2 from the desk panel.
struct ReserveDeskOrderInfo {
    int openFrom = 0;
};

class IsReserveDeskOpenData : public StateNotifier<ReserveDeskOrderInfo> {
    Q_OBJECT
public:
    void set(int openFrom) { setState({openFrom}); }
    void reset() { setState({}); }
    int openFrom() const { return state().openFrom; }
};

inline const Provider<ReserveDeskSaveReq> reserveDeskSaveReqProvider{
    "reserveDeskSaveReqProvider", [](ProviderScope&) { return std::make_shared<ReserveDeskSaveReq>(); }};

inline const Provider<ReserveDeskListResp> reserveDeskListRespProvider{
    "reserveDeskListRespProvider",
    [](ProviderScope& s) { return std::make_shared<ReserveDeskListResp>(s.read(reserveDeskSaveReqProvider)); }};

// Kept for the process: the mark outlives the pages between the open and the return.
inline const Provider<IsReserveDeskOpenData> isReserveDeskOpenDataProvider{
    "isReserveDeskOpenDataProvider", [](ProviderScope&) { return std::make_shared<IsReserveDeskOpenData>(); },
    ProviderLife::process};

// A booking's deposit refund: with a deposit order id below 1 the booking's
// own refund, else the deposit bill's refund with needPrint.
Future<ApiOutcome<BaseApiModel>> reserveDepositRefund(qint64 depositOrderId, qint64 bookingId, qint64 needPrint);
// The booking as the store holds it now, read by its id; nothing when the
// read fails.
Future<std::optional<ReserveDeskOrderDetailRp>> reserveBookingAtStore(qint64 id);

}  // namespace kelo
