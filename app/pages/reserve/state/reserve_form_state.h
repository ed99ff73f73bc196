#pragma once
// The booking form's settings and its checks. The booking itself is
// ReserveDeskSaveReq (reserve_desk_state.h); the settings here are the
// store's bookable days, slots, areas and quick remarks for the time chosen.
#include "pages/reserve/api/reserve_api.h"
#include "provider/notifier.h"
#include "utils/clock.h"
#include "utils/future.h"

#include <QDate>
#include <QPointer>

namespace kelo {

class ReserveDeskSaveReq;

class ReserveDeskConfirmReqRp : public StateNotifier<ReserveDeskOrderConfirmRp> {
    Q_OBJECT
public:
    explicit ReserveDeskConfirmReqRp(ReserveDeskSaveReq* form);
    static ReserveDeskOrderConfirmRp initialSettings();

    qint64 seatOptionMin = 0;
    qint64 seatOptionMax = 0;
    QDate firstDate = kelo::Clock::today();
    QDate lastDate = kelo::Clock::today();
    QList<QString> timeList;
    bool loading() const { return loading_; }

    // The settings for the form's day and slot. A fetch asked for while one
    // runs is not dropped: it runs once that one ends (the newest choice wins).
    Future<bool> fetch();
    void setTimeList(const QString& date);

    // Changes one field of the form's booking by its key, with its side
    // effects (a new day or party size clears the area; a full day and slot
    // fetch the settings anew), then publishes the booking.
    void set(const QString& key, const QVariant& value);
    // A booking loaded for editing.
    void setAll(const ReserveDeskOrderCreateReq& req);

private:
    QPointer<ReserveDeskSaveReq> form_;
    bool loading_ = false;
    bool again_ = false;
};

// The first failing check of the form on Confirm, as its text; "" when all pass.
QString reserveBookingCheck(const ReserveDeskOrderCreateReq& req, const ReserveDeskOrderConfirmRp& settings,
                            const QList<QString>& timeList);
// 11 digits, "1" then 3 to 9.
bool reservePhoneValid(const QString& mobile);
// The contact of a booking loaded for editing: the back-end shows it with
// the two-character salutation that `sex` also holds ("王先生"), so a
// contact longer than two characters loses its last two; a shorter one
// stays whole.
QString reserveContactForEditing(const QString& contact);

}  // namespace kelo
