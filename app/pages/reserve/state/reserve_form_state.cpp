/*
 * Keeps the booking settings in step with the form being filled in. A field change goes through
 * set, which writes the form and, once day and slot are both known, asks for settings for that
 * time; the answer then adjusts the form in turn. The slot list is derived from the settings held
 * here, so settings have to be stored before it is rebuilt. The free functions at the end check
 * and prepare field values without touching state.
 */
#include "pages/reserve/state/reserve_form_state.h"

#include "i18n/translations.h"
#include "pages/reserve/state/reserve_desk_state.h"

#include <QRegularExpression>

namespace kelo {

using namespace Qt::StringLiterals;

ReserveDeskOrderConfirmRp ReserveDeskConfirmReqRp::initialSettings() {
    ReserveDeskOrderConfirmRp s;
    s.reserveTimeType = 1;
    s.checkstandReserve = 1;
    return s;
}

ReserveDeskConfirmReqRp::ReserveDeskConfirmReqRp(ReserveDeskSaveReq* form)
    : StateNotifier(initialSettings()), form_(form) {}

// Only one request runs at a time. Calls made meanwhile get false immediately and collapse into a
// single follow-up, which reads the form afresh when it starts.
Future<bool> ReserveDeskConfirmReqRp::fetch() {
    if (loading_) {
        again_ = true;
        return Future<bool>::ready(false);
    }
    loading_ = true;
    const ReserveDeskOrderCreateReq req = form_ ? form_->state() : ReserveDeskOrderCreateReq{};
    const bool timed = !req.reserveTime.isEmpty() && !req.time.value_or(QString()).isEmpty();
    Json body = Json::object({});
    // Day "2026-12-19" and slot "18:30" are sent as "2026-12-19 18:30:00"; without both, the body
    // stays empty.
    if (timed) body.set(u"reserveTime"_s, Json(req.reserveTime + u' ' + *req.time + u":00"_s));
    const qint64 areaAtStart = req.areaId;
    Promise<bool> done;
    ReserveApi().reserveDeskOrderConfirm(body).then(this, [this, done, timed, areaAtStart](const auto& r) {
        loading_ = false;
        // Starts from the current settings, so a refused answer keeps them and still runs through
        // the steps below.
        ReserveDeskOrderConfirmRp s = state();
        if (const auto* a = r.taken(); a && a->data) s = *a->data;
        if (!s.areaList.isEmpty()) {
            // Seeded from the first area, then widened: areas for 2-4 and 6-10 seats give 2 to 10.
            // With no areas the previous range stays.
            seatOptionMin = s.areaList.first().minSeats;
            seatOptionMax = s.areaList.first().maxSeats;
            for (const auto& a : s.areaList) {
                seatOptionMin = std::min(seatOptionMin, a.minSeats);
                seatOptionMax = std::max(seatOptionMax, a.maxSeats);
            }
        }
        QList<QString> remarks;
        for (const QString& q : s.defaultRemark.value_or(QList<QString>{}))
            if (!q.isEmpty()) remarks << q;
        s.defaultRemark = remarks;
        if (form_) {
            // Read again now rather than reused from the request, so fields edited while it was
            // running are kept.
            ReserveDeskOrderCreateReq f = form_->state();
            f.id = s.id;
            if (!timed && !s.reserveTimeSegment.isEmpty()) {
                firstDate = QDate::fromString(s.reserveTimeSegment.first().date, u"yyyy-MM-dd"_s);
                lastDate = QDate::fromString(s.reserveTimeSegment.last().date, u"yyyy-MM-dd"_s);
                f.timeSpan = QList<QDateTime>{QDateTime(firstDate, QTime(0, 0)), QDateTime(firstDate, QTime(0, 0))};
            }
            // Judged by the area chosen when the request left; -1 means none was chosen. The
            // choice is dropped if that area is missing from the answer or has no desks.
            if (areaAtStart != -1) {
                const ReserveDeskOrderConfirmArea* area = nullptr;
                for (const auto& a : s.areaList)
                    if (a.id == areaAtStart) {
                        area = &a;
                        break;
                    }
                if (!area || area->deskNum < 1) f.areaId = -1;
            }
            // Must precede setTimeList, which searches state(). The form is set last, so its
            // listeners already find the new settings and slots.
            setState(s);
            if (!f.reserveTime.isEmpty()) setTimeList(f.reserveTime);
            form_->setState(f);
        } else {
            setState(s);
        }
        const bool ok = r.taken() != nullptr;
        // The flag is cleared before fetching again; left set, every answer would trigger another
        // request. The caller's promise reports this answer, not the follow-up's.
        if (std::exchange(again_, false)) {
            fetch().then(this, [done](bool) {});
            done.resolve(ok);
            return;
        }
        done.resolve(ok);
    });
    return done.future();
}

// A day without a segment leaves the list empty, which reserveBookingCheck turns into the time
// slot message.
void ReserveDeskConfirmReqRp::setTimeList(const QString& date) {
    timeList.clear();
    for (const auto& seg : state().reserveTimeSegment)
        if (seg.date == date) {
            timeList = seg.time;
            break;
        }
}

void ReserveDeskConfirmReqRp::set(const QString& key, const QVariant& value) {
    if (!form_) return;
    ReserveDeskOrderCreateReq r = form_->state();
    bool refetch = false;
    if (key == u"reserveTime") {
        r.reserveTime = value.toString();
        refetch = !r.reserveTime.isEmpty() && !r.time.value_or(QString()).isEmpty();
        // A new day or seat count invalidates the chosen area, so it has to be picked again.
        r.areaId = -1;
        r.areaName = QString();
        setTimeList(r.reserveTime);
    } else if (key == u"time") {
        r.time = value.toString();
        refetch = !r.reserveTime.isEmpty();
    } else if (key == u"seats") {
        r.seats = value.toLongLong();
        r.areaId = -1;
        r.areaName = QString();
    } else if (key == u"contact") r.contact = value.toString();
    else if (key == u"mobile") r.mobile = value.toString();
    else if (key == u"remark") r.remark = value.toString();
    else if (key == u"areaName") r.areaName = value.toString();
    else if (key == u"deskName") r.deskName = value.toString();
    else if (key == u"areaId") r.areaId = value.toLongLong();
    else if (key == u"deskId") r.deskId = value.toLongLong();
    else if (key == u"sex") r.sex = value.toLongLong();
    else if (key == u"id") r.id = value.toLongLong();
    else if (key == u"deposit") r.deposit = value.toDouble();
    else if (key == u"defaultRemark") {
        // Acts as a toggle: sending the same remark twice adds it, then removes it.
        QList<QString> list = r.defaultRemark.value_or(QList<QString>{});
        const QString text = value.toString();
        if (list.contains(text)) list.removeAll(text);
        else list << text;
        r.defaultRemark = list;
    } else if (key == u"timeSpan") {
        QList<QDateTime> span;
        for (const QVariant& v : value.toList()) span << v.toDateTime();
        r.timeSpan = span;
    } else {
        // An unknown key leaves the form untouched and notifies nobody.
        return;
    }
    // The form is stored first because fetch builds its request from it.
    form_->setState(r);
    if (refetch) (void)fetch();
}

void ReserveDeskConfirmReqRp::setAll(const ReserveDeskOrderCreateReq& req) {
    setTimeList(req.reserveTime);
    if (form_) form_->setState(req);
}

bool reservePhoneValid(const QString& mobile) {
    // Anchored as a whole: "$" alone would also take a number with a line break after it.
    static const QRegularExpression rule(QRegularExpression::anchoredPattern(u"1[3-9]\\d{9}"_s));
    return rule.match(mobile).hasMatch();
}

// Returns the message for the first failing rule, or an empty string when all pass, so the order
// decides what the user sees first. Setting 1 demands an area, 2 a desk, and other values neither.
QString reserveBookingCheck(const ReserveDeskOrderCreateReq& req, const ReserveDeskOrderConfirmRp& settings,
                            const QList<QString>& timeList) {
    const auto& v = t().reserve.add.validation;
    if (req.seats <= 0) return v.selectSeats;
    if (timeList.isEmpty()) return v.selectTimeSlot;
    if (req.reserveTime.isEmpty() || req.time.value_or(QString()).isEmpty()) return v.selectReserveDate;
    if (settings.checkstandReserve == 1 && req.areaId < 1) return v.selectLocation;
    if (settings.checkstandReserve == 2 && req.deskId < 1) return v.selectDesk;
    if (req.contact.isEmpty()) return v.inputContact;
    if (req.mobile.isEmpty()) return v.inputMobile;
    if (!reservePhoneValid(req.mobile)) return v.invalidMobile;
    return {};
}

// Drops the last two UTF-16 units, so "王先生" becomes "王"; texts of two units or fewer are returned
// whole.
QString reserveContactForEditing(const QString& contact) { return contact.size() > 2 ? contact.chopped(2) : contact; }

}  // namespace kelo

#include "moc_reserve_form_state.cpp"
