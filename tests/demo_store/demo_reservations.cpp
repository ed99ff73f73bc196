// The demo store's table bookings.
//
// At the first start the store holds a week of bookings around its clock:
// a table booking tonight with a paid deposit and a pre-order (its cart
// seeded through the sale road's own cart add), an overdue area booking, a
// booking of a table still in use (not cleared), an arrived one, a cancelled
// one with its deposit refunded, later table bookings with a set meal
// and weighed goods on their pre-order, and one booked and paid online by
// the guest, whose deposit has no deposit order. The list, the day tabs, the detail,
// the pre-ordered goods, the booking settings (slots of seven days, one day
// without, an area with no free table), create and edit, finish, cancel,
// refund, the desks' bookings and the deposit payment answer from that
// state. A deposit order of a booking refunded as a deposit bill is
// refunded here; any other goes on to the rule before.
#include "demo_order_steps.h"
#include "demo_refunds.h"
#include "demo_store.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

constexpr qint64 kReserveUnknown = 40410;
constexpr qint64 kReserveNotOpen = 40910;
constexpr qint64 kReserveBadRequest = 40010;
constexpr qint64 kReserveDepositBase = 90000;  // a booking's deposit order id: this plus the booking id
constexpr qint64 kJin = 2;  // the weight unit code of a jin (500 g)

const QString kReserveBase = u"/api/application/v1/reserveDesk/"_s;
const QString kReservePayBase = u"api/store/v1/assistant/reserveDesk/"_s;
const QString kReserveRefundBill = u"api/store/v1/deposit/refund"_s;

const QString kDay = u"yyyy-MM-dd"_s;
const QString kMinute = u"yyyy-MM-dd HH:mm"_s;
const QString kSecond = u"yyyy-MM-dd HH:mm:ss"_s;

QString reserveWeekLabel(QDate day, QDate today) {
    if (day == today) return u"今天"_s;
    if (day == today.addDays(1)) return u"明天"_s;
    static const char16_t* names[] = {u"周一", u"周二", u"周三", u"周四", u"周五", u"周六", u"周日"};
    return QString::fromUtf16(names[day.dayOfWeek() - 1]);
}

Json reserveGoodsLine(qint64 id, qint64 goodsId, const QString& name, qint64 type, qint64 num, double weight,
                      double unitPrice, const QString& unit, Json parts = Json::array()) {
    const double quantity = type == 2 ? weight : double(num);
    return Json::object({{u"attrStruct"_s, Json::array()}, {u"goodsId"_s, goodsId}, {u"goodsName"_s, name},
                         {u"goodsThumb"_s, u""_s}, {u"goodsType"_s, type}, {u"id"_s, id}, {u"ingredientPrice"_s, 0.0},
                         {u"ingredientStruct"_s, Json::array()}, {u"num"_s, num}, {u"weightValue"_s, weight},
                         {u"originalPrice"_s, unitPrice}, {u"specId"_s, goodsId * 10}, {u"specName"_s, u""_s},
                         {u"subCartItem"_s, std::move(parts)}, {u"totalPrice"_s, unitPrice * quantity},
                         {u"unitPrice"_s, unitPrice}, {u"uuid"_s, u"pre-line-%1"_s.arg(id)}, {u"unit"_s, unit}});
}

class ReservationArea {
public:
    explicit ReservationArea(DemoStore& store) : store_(store) {}

    Json& bookings() {
        Json& area = store_.area(u"reservations");
        if (!area[u"bookings"].isArray()) area.set(u"bookings"_s, Json::array());
        return *area.find(u"bookings");
    }

    Json* byId(qint64 id) {
        for (Json& b : bookings().toArray())
            if (b[u"id"].toInt() == id) return &b;
        return nullptr;
    }

    QDate today() const { return store_.now().date(); }

    // The first start's week of bookings; a state kept from an earlier run stays.
    void seed() {
        Json& area = store_.area(u"reservations");
        if (area[u"bookings"].isArray()) return;
        const QDate d = today();
        auto at = [&](int days, const char* time) -> QString { return d.addDays(days).toString(kDay) + u' ' + QString::fromLatin1(time); };
        Json list = Json::array();
        auto add = [&](Json b) { list.append(std::move(b)); };
        const Json tea = reserveGoodsLine(1, 1, u"珍珠奶茶"_s, 0, 2, 0, 12.0, u"杯"_s);
        const Json nuts = reserveGoodsLine(2, 16, u"每日坚果"_s, 2, 1, 0.5, 88.0, u"斤"_s);
        const Json set = reserveGoodsLine(
            3, 18, u"下午茶套餐"_s, 1, 1, 0, 32.0, u"份"_s,
            Json::array({reserveGoodsLine(31, 13, u"芝士蛋糕"_s, 0, 1, 0, 0, u"块"_s),
                         reserveGoodsLine(32, 8, u"美式咖啡"_s, 0, 1, 0, 0, u"杯"_s)}));
        add(booking(1, at(0, "18:30"), 10, 201, u"V01"_s, 12, u"包间"_s, u"王先生"_s, u"13800138000"_s, 6, 1, 100,
                    {tea, nuts}, u"pre-1"_s, u"靠窗"_s, {u"生日"_s}));
        add(booking(2, at(0, "12:00"), 10, 0, u""_s, 11, u"大厅"_s, u"李女士"_s, u"13900139000"_s, 4, 2, 0, {}, u""_s,
                    u""_s, {}));
        add(booking(3, at(0, "19:00"), 10, 102, u"A02"_s, 11, u"大厅"_s, u"张先生"_s, u"13700137000"_s, 2, 1, 0, {},
                    u""_s, u""_s, {}));
        Json arrived = booking(4, at(1, "19:00"), 20, 203, u"V03"_s, 12, u"包间"_s, u"赵女士"_s, u"13600136000"_s, 8, 2,
                               0, {set}, u"pre-4"_s, u"安静"_s, {});
        arrived.set(u"finishTime"_s, at(1, "18:55:00"));
        add(std::move(arrived));
        Json cancelled = booking(5, at(1, "18:00"), -1, 0, u""_s, 12, u"包间"_s, u"陈先生"_s, u"13500135000"_s, 5, 1, 50,
                                 {}, u""_s, u""_s, {});
        // Given back earlier today, before the store's clock (just after
        // midnight when the day has not run that long): a refund later in
        // the day would be in the day's close and in no hand-over yet.
        constexpr qint64 kCancelledAgo = 40 * 60;
        const QString cancelledAt = store_.seedTimeToday(kCancelledAgo, kCancelledAgo).toString(kSecond);
        cancelled.set(u"closeTime"_s, cancelledAt);
        cancelled.set(u"closeUserName"_s, u"店长"_s);
        cancelled.set(u"closeUserMobile"_s, u"13000000000"_s);
        cancelled.set(u"isRefund"_s, true);
        cancelled.set(u"refundPrice"_s, 50.0);
        cancelled.set(u"refundTime"_s, cancelledAt);
        cancelled.set(u"surplusDeposit"_s, 0.0);
        add(std::move(cancelled));
        add(booking(6, at(2, "18:00"), 10, 101, u"A01"_s, 11, u"大厅"_s, u"周先生"_s, u"13300133000"_s, 4, 1, 0,
                    {set, nuts}, u"pre-6"_s, u""_s, {u"带宝宝"_s}));
        // Booked and paid by the guest in the mini program: the booking holds
        // its deposit alone, with no deposit order of the store's.
        Json online = booking(7, at(0, "20:00"), 10, 301, u"T01"_s, 13, u"露台"_s, u"孙女士"_s, u"13200132000"_s, 2, 2,
                              60, {}, u""_s, u""_s, {});
        online.set(u"orderClient"_s, 1);
        online.set(u"clientTypeText"_s, u"小程序"_s);
        online.set(u"payType"_s, 2);
        online.set(u"payTypeText"_s, u"微信支付"_s);
        online.set(u"onlineDeposit"_s, true);
        add(std::move(online));
        area.set(u"bookings"_s, std::move(list));
        // The pre-orders' carts, made by the sale road's own cart add. Each
        // line named as every cart add names it, by its uuid and md5, so the
        // checkout of the seated table finds its lines again; the nuts were
        // weighed in jin, the unit their booking line names.
        seedCart(u"pre-1"_s, {Json::object({{u"goodsId"_s, 1}, {u"specId"_s, 10}, {u"num"_s, 2}, {u"type"_s, 0},
                                            {u"uuid"_s, u"pre-1:1:10"_s}, {u"md5"_s, u"pre-1-md5-1"_s}}),
                              Json::object({{u"goodsId"_s, 16}, {u"specId"_s, 160}, {u"num"_s, 1}, {u"type"_s, 2},
                                            {u"weightValue"_s, 0.5}, {u"weightUnit"_s, kJin}, {u"uuid"_s, u"pre-1:16:160"_s},
                                            {u"md5"_s, u"pre-1-md5-2"_s}})});
        store_.changed();
    }

    void seedCart(const QString& cartId, const QList<Json>& adds) {
        for (Json add : adds) {
            add.set(u"preOrderCartId"_s, cartId);
            add.set(u"cartType"_s, 4);
            fixture::RecordedRequest r;
            r.method = "POST";
            r.path = u"api/store/v1/assistant/cart/add"_s;
            r.body = Json::write(add);
            // The store's own seeding, not a terminal's request: straight to the sale road's rule.
            if (auto addRule = store_.handlerOf("POST", r.path)) (void)addRule(r);
        }
    }

    Json booking(qint64 id, const QString& time, qint64 status, qint64 deskId, const QString& deskName, qint64 areaId,
                 const QString& area, const QString& contact, const QString& mobile, qint64 seats, qint64 sex,
                 double deposit, const QList<Json>& goods, const QString& cartId, const QString& remark,
                 const QStringList& quick) {
        Json quickList = Json::array();
        for (const QString& q : quick) quickList.append(Json(q));
        Json goodsList = Json::array();
        for (const Json& g : goods) goodsList.append(g);
        const QString created = today().addDays(-1).toString(kDay) + u" 15:20:00"_s;
        return Json::object({
            {u"area"_s, area}, {u"areaId"_s, areaId}, {u"closeTime"_s, u""_s}, {u"closeUserMobile"_s, u""_s},
            {u"closeUserName"_s, u""_s}, {u"contact"_s, contact}, {u"createTime"_s, created},
            {u"defaultRemark"_s, quickList}, {u"deposit"_s, deposit}, {u"deskId"_s, deskId}, {u"deskName"_s, deskName},
            {u"finishTime"_s, u""_s}, {u"id"_s, id}, {u"isRefund"_s, false}, {u"memberMobile"_s, u"13000000000"_s},
            {u"memberNickname"_s, u"店长"_s}, {u"mobile"_s, mobile}, {u"orderClient"_s, 3}, {u"payType"_s, deposit > 0 ? 4 : 0},
            {u"payTypeText"_s, deposit > 0 ? u"现金"_s : u""_s}, {u"preOrderCartId"_s, cartId}, {u"refundPrice"_s, 0.0},
            {u"refundTime"_s, u""_s}, {u"remark"_s, remark}, {u"reserveTime"_s, time}, {u"seats"_s, seats},
            {u"sex"_s, sex}, {u"status"_s, status}, {u"storeName"_s, u"演示门店"_s}, {u"goodsOrderNo"_s, u""_s},
            {u"orderNo"_s, deposit > 0 ? u"YD%1"_s.arg(kReserveDepositBase + id) : u""_s},
            {u"depositDeductPrice"_s, 0.0}, {u"surplusDeposit"_s, deposit}, {u"goodsOrderCreateTime"_s, u""_s},
            {u"clientTypeText"_s, u"收银台"_s}, {u"depositPaid"_s, deposit > 0}, {u"goods"_s, goodsList}});
    }

    static QDateTime timeOf(const Json& b) { return QDateTime::fromString(b[u"reserveTime"].toString(), kMinute); }
    // A booking not arrived is overdue once its time has passed on the
    // store's clock: not before, whatever hour of its day it is.
    qint64 statusOf(const Json& b) const {
        const qint64 status = b[u"status"].toInt();
        return status == 10 && timeOf(b).isValid() && timeOf(b) < store_.now() ? 11 : status;
    }
    Json shown(const Json& b) const {
        Json out = b;
        out.set(u"status"_s, statusOf(b));
        return out;
    }

    // --- The list ------------------------------------------------------------

    fixture::FixtureReply list(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const QDateTime from = QDateTime::fromString(body[u"startTime"].toString(), kSecond);
        const QDateTime to = QDateTime::fromString(body[u"endTime"].toString(), kSecond);
        const QString mobile = body[u"mobile"].toString();
        QList<const Json*> hits;
        for (const Json& b : bookings().toArray()) {
            const QDateTime t = timeOf(b);
            if (from.isValid() && t < from) continue;
            if (to.isValid() && t > to) continue;
            if (!mobile.isEmpty() && !b[u"mobile"].toString().endsWith(mobile)) continue;
            hits << &b;
        }
        std::stable_sort(hits.begin(), hits.end(), [](const Json* a, const Json* b) { return timeOf(*a) < timeOf(*b); });
        const qint64 page = std::max<qint64>(1, body[u"page"].toInt());
        const qint64 size = std::max<qint64>(1, body[u"pageSize"].toInt());
        Json rows = Json::array();
        for (qint64 i = (page - 1) * size; i < std::min<qint64>(hits.size(), page * size); ++i) rows.append(listRow(shown(*hits[i])));
        return DemoStore::ok(Json::object({{u"count"_s, qint64(hits.size())}, {u"deskCount"_s, 0}, {u"list"_s, rows}}));
    }

    static Json listRow(const Json& b) {
        Json row = Json::object();
        for (const char16_t* key : {u"area", u"clientTypeText", u"contact", u"createTime", u"id", u"memberMobile",
                                    u"memberNickname", u"mobile", u"reserveTime", u"seats", u"status", u"storeName",
                                    u"deskName"})
            row.set(QString::fromUtf16(key), b[QStringView(key)]);
        row.set(u"memberId"_s, 0);
        row.set(u"existGoods"_s, !b[u"goods"].toArray().empty());
        return row;
    }

    fixture::FixtureReply days() {
        Json list = Json::array();
        const QDate d = today();
        for (int i = 0; i < 7; ++i) {
            const QDate day = d.addDays(i);
            qint64 count = 0;
            for (const Json& b : bookings().toArray())
                if (timeOf(b).date() == day) ++count;
            list.append(Json::object({{u"date"_s, day.toString(u"MM-dd"_s)},
                                      {u"endTime"_s, QString(day.toString(kDay) + u" 23:59:59"_s)},
                                      {u"orderNum"_s, count},
                                      {u"startTime"_s, QString(day.toString(kDay) + u" 00:00:00"_s)},
                                      {u"week"_s, reserveWeekLabel(day, d)}}));
        }
        return DemoStore::ok(Json::object({{u"date"_s, list}}));
    }

    fixture::FixtureReply detail(const fixture::RecordedRequest& r) {
        const Json* b = byId(queryInt(r, u"id", 0));
        if (!b) return DemoStore::refuse(kReserveUnknown, u"预订单不存在"_s);
        Json out = shown(*b);
        for (const char16_t* own : {u"goods", u"depositPaid", u"clientTypeText", u"takenBy", u"givenBackBy", u"onlineDeposit"})
            out.remove(QString::fromUtf16(own));
        return DemoStore::ok(std::move(out));
    }

    fixture::FixtureReply goods(const fixture::RecordedRequest& r) {
        const Json* b = byId(DemoStore::body(r)[u"orderId"].toInt());
        if (!b) return DemoStore::refuse(kReserveUnknown, u"预订单不存在"_s);
        return DemoStore::ok(Json::object({{u"goods"_s, (*b)[u"goods"]}}));
    }

    // --- The booking settings and the desks' bookings ------------------------

    fixture::FixtureReply settings() {
        static const char* const kSlots[] = {"11:00", "11:30", "12:00", "17:30", "18:00", "18:30", "19:00", "19:30"};
        Json days = Json::array();
        const QDate d = today();
        for (int i = 0; i < 7; ++i) {
            Json times = Json::array();
            if (i != 3)  // the store is closed for bookings that day
                for (const char* s : kSlots) times.append(Json(QString::fromLatin1(s)));
            days.append(Json::object({{u"date"_s, d.addDays(i).toString(kDay)}, {u"time"_s, times},
                                      {u"week"_s, reserveWeekLabel(d.addDays(i), d)}}));
        }
        auto area = [](qint64 id, const QString& name, qint64 free, qint64 min, qint64 max) {
            return Json::object({{u"deskNum"_s, free}, {u"id"_s, id}, {u"image"_s, u""_s}, {u"maxSeats"_s, max},
                                 {u"minSeats"_s, min}, {u"name"_s, name}});
        };
        return DemoStore::ok(Json::object(
            {{u"areaList"_s, Json::array({area(11, u"大厅"_s, 4, 1, 6), area(12, u"包间"_s, 2, 6, 12), area(13, u"露台"_s, 0, 1, 4)})},
             {u"backgroundImage"_s, u""_s},
             {u"defaultRemark"_s, Json::array({u"靠窗"_s, u"生日"_s, u"安静"_s, u"带宝宝"_s})},
             {u"distance"_s, u""_s},
             {u"notice"_s, u""_s},
             {u"reserveTimeSegment"_s, days},
             {u"reserveTimeType"_s, 1},
             {u"id"_s, 1},
             {u"checkstandReserve"_s, 2}}));
    }

    fixture::FixtureReply deskBookings(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        QList<qint64> desks;
        for (const Json& id : body[u"deskId"].toArray()) desks << id.toInt();
        const QString time = body[u"reserveTime"].toString();
        const QDateTime asked = QDateTime::fromString(time, kMinute);
        const QDateTime now = store_.now();
        Json list = Json::array();
        for (const Json& b : bookings().toArray()) {
            const qint64 status = statusOf(b);
            if (status != 10 && status != 11) continue;
            if (!desks.contains(b[u"deskId"].toInt())) continue;
            const QDateTime t = timeOf(b);
            // A chosen slot asks for that day's bookings; none, for those still to come today and later.
            if (asked.isValid() ? t.date() != asked.date() : t.date() < now.date()) continue;
            const qint64 minutes = now.secsTo(t) / 60;
            list.append(Json::object({{u"contact"_s, b[u"contact"]}, {u"deskId"_s, b[u"deskId"]}, {u"id"_s, b[u"id"]},
                                      {u"isAboutToExpire"_s, t.date() == now.date() && minutes < 180},
                                      {u"reserveTime"_s, b[u"reserveTime"]}, {u"seats"_s, b[u"seats"]},
                                      {u"sex"_s, b[u"sex"]}, {u"status"_s, status}, {u"mobile"_s, b[u"mobile"]},
                                      {u"preOrderCartId"_s, b[u"preOrderCartId"]}}));
        }
        return DemoStore::ok(Json::object({{u"list"_s, list}}));
    }

    // --- Create, edit and the operations -----------------------------------

    fixture::FixtureReply create(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const QDateTime at = QDateTime::fromString(body[u"reserveTime"].toString(), kSecond);
        if (!at.isValid() || body[u"mobile"].toString().isEmpty() || body[u"seats"].toInt() < 1)
            return DemoStore::refuse(kReserveBadRequest, u"预订信息不完整"_s);
        // The contact's phone is a mobile number: eleven digits from a 1.
        static const QRegularExpression mobileNumber(u"^1\\d{10}$"_s);
        if (!mobileNumber.match(body[u"mobile"].toString()).hasMatch())
            return DemoStore::refuse(kReserveBadRequest, u"请输入正确的联系电话"_s);
        const qint64 orderId = body[u"orderId"].toInt();
        Json* b = orderId > 0 ? byId(orderId) : nullptr;
        if (orderId > 0 && !b) return DemoStore::refuse(kReserveUnknown, u"预订单不存在"_s);
        if (!b) {
            const qint64 id = store_.nextId(u"reserveBooking", 100);
            const double deposit = std::max(0.0, body[u"deposit"].toReal());
            Json fresh = booking(id, QString(), 10, 0, QString(), -1, QString(), QString(), QString(), 0, 1, deposit, {},
                                 u"pre-%1"_s.arg(id), QString(), {});
            fresh.set(u"createTime"_s, store_.now().toString(kSecond));
            // Made by the cashier at the till: the detail shows its operator.
            const Json by = cashierNow(store_);
            fresh.set(u"memberNickname"_s, textOf(by, u"userName"));
            fresh.set(u"memberMobile"_s, textOf(by, u"userMobile"));
            // The deposit is owed until it is paid on the reservation settlement page.
            fresh.set(u"depositPaid"_s, false);
            fresh.set(u"payType"_s, 0);
            fresh.set(u"payTypeText"_s, u""_s);
            fresh.set(u"surplusDeposit"_s, 0.0);
            bookings().append(std::move(fresh));
            b = &bookings().toArray().back();
        } else if (statusOf(*b) != 10) {
            return DemoStore::refuse(kReserveNotOpen, u"该预订单不可编辑"_s);
        }
        const qint64 deskId = body[u"deskId"].toInt();
        // The deposit owed follows the booking until it is paid; a paid one stands.
        if (!(*b)[u"depositPaid"].toBool()) b->set(u"deposit"_s, std::max(0.0, body[u"deposit"].toReal()));
        b->set(u"reserveTime"_s, at.toString(kMinute));
        b->set(u"seats"_s, body[u"seats"].toInt());
        b->set(u"contact"_s, QString(body[u"contact"].toString() + ((body[u"sex"].toInt() == 2) ? u"女士"_s : u"先生"_s)));
        b->set(u"sex"_s, body[u"sex"].toInt());
        b->set(u"mobile"_s, body[u"mobile"].toString());
        b->set(u"remark"_s, body[u"remark"].toString());
        b->set(u"defaultRemark"_s, body[u"defaultRemark"].isArray() ? body[u"defaultRemark"] : Json::array());
        b->set(u"deskId"_s, deskId > 0 ? deskId : 0);
        b->set(u"deskName"_s, deskId > 0 ? body[u"deskName"].toString() : QString());
        b->set(u"areaId"_s, body[u"areaId"].toInt());
        b->set(u"area"_s, body[u"areaName"].toString());
        const qint64 id = (*b)[u"id"].toInt();
        store_.changed();
        return DemoStore::ok(Json::object({{u"orderId"_s, id}}));
    }

    fixture::FixtureReply finish(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        Json* b = byId(body[u"orderId"].toInt());
        if (!b) return DemoStore::refuse(kReserveUnknown, u"预订单不存在"_s);
        const qint64 status = (*b)[u"status"].toInt();
        if (status != 10 && status != 11) return DemoStore::refuse(kReserveNotOpen, u"预订单已到店或已取消"_s);
        b->set(u"status"_s, 20);
        b->set(u"finishTime"_s, store_.now().toString(kSecond));
        b->set(u"finishType"_s, body[u"finishType"].toInt());
        store_.changed();
        // Seated at its table: the table opened for it takes its deposit.
        if (body[u"finishType"].toInt() == 1 && store_.bookingSeated) store_.bookingSeated((*b)[u"id"].toInt());
        return DemoStore::ok();
    }

    fixture::FixtureReply cancel(const fixture::RecordedRequest& r) {
        Json* b = byId(DemoStore::body(r)[u"orderId"].toInt());
        if (!b) return DemoStore::refuse(kReserveUnknown, u"预订单不存在"_s);
        if (statusOf(*b) != 10) return DemoStore::refuse(kReserveNotOpen, u"该预订单不可取消"_s);
        b->set(u"status"_s, -1);
        const Json who = store_.signedIn ? store_.signedIn() : Json::object();
        b->set(u"closeTime"_s, store_.now().toString(kSecond));
        b->set(u"closeUserName"_s, who[u"userName"].isString() ? who[u"userName"] : Json(u"店长"_s));
        b->set(u"closeUserMobile"_s, who[u"mobile"].isString() ? who[u"mobile"] : Json(u""_s));
        // A paid deposit goes back to where it came from, with its receipt.
        if (refundDeposit(*b)) pushDepositRefund(*b);
        store_.changed();
        return DemoStore::ok();
    }

    void pushDepositRefund(const Json& b) {
        pushTicket(store_, StoreTicket::depositRefund,
                   {u"预订单: "_s + b[u"orderNo"].toString(),
                    u"退订金: "_s + QString::number(b[u"refundPrice"].toReal(), 'f', 2),
                    // Given back the way it was paid.
                    u"退款方式: "_s + b[u"payTypeText"].toString(), u"联系人: "_s + b[u"contact"].toString(),
                    u"联系电话: "_s + b[u"mobile"].toString(), u"时间: "_s + b[u"refundTime"].toString()});
    }

    // Whether the booking holds a deposit to give back: paid, not given
    // back, not spent on its table's bill (what was left of it went back then).
    static bool refundable(const Json& b) {
        return b[u"depositPaid"].toBool() && !b[u"isRefund"].toBool() && b[u"depositDeductPrice"].toReal() <= 0;
    }

    // False when there was nothing to give back. A seated booking's table
    // holds the deposit no more.
    bool refundDeposit(Json& b) {
        if (!refundable(b)) return false;
        if (store_.depositGivenBack) store_.depositGivenBack(kReserveDepositBase + b[u"id"].toInt());
        b.set(u"isRefund"_s, true);
        b.set(u"refundPrice"_s, b[u"surplusDeposit"].toReal());
        b.set(u"refundTime"_s, store_.now().toString(kSecond));
        b.set(u"surplusDeposit"_s, 0.0);
        // Given back out of the drawer of the cashier at the till.
        b.set(u"givenBackBy"_s, cashierNow(store_));
        return true;
    }

    // A seated booking's deposit spent on its table's bill: what it held
    // beyond the bill went back to the guest at the checkout, a refund of
    // the deposit's rest on that day, so the shift and the reports count it
    // out as they count a table's.
    void depositUsed(qint64 bookingId, double used, double givenBack) {
        Json* b = byId(bookingId);
        if (!b || !(*b)[u"depositPaid"].toBool() || (*b)[u"isRefund"].toBool()) return;
        b->set(u"depositDeductPrice"_s, used);
        b->set(u"surplusDeposit"_s, 0.0);
        if (givenBack > 0) {
            b->set(u"isRefund"_s, true);
            b->set(u"refundPrice"_s, givenBack);
            b->set(u"refundTime"_s, store_.now().toString(kSecond));
            b->set(u"givenBackBy"_s, cashierNow(store_));
        }
        store_.changed();
    }

    fixture::FixtureReply refund(const fixture::RecordedRequest& r) {
        Json* b = byId(DemoStore::body(r)[u"orderId"].toInt());
        if (!b) return DemoStore::refuse(kReserveUnknown, u"预订单不存在"_s);
        if (!refundable(*b)) return DemoStore::refuse(kReserveNotOpen, u"没有可退的订金"_s);
        refundDeposit(*b);
        store_.changed();
        return DemoStore::ok();
    }

    // A deposit bill refund of a booking's deposit order; nothing for any other.
    std::optional<fixture::FixtureReply> refundBill(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const qint64 order = body[u"orderId"].toInt();
        Json* b = order > kReserveDepositBase ? byId(order - kReserveDepositBase) : nullptr;
        if (!b || (*b)[u"onlineDeposit"].toBool()) return std::nullopt;
        if (!refundable(*b)) return DemoStore::refuse(kReserveNotOpen, u"没有可退的订金"_s);
        refundDeposit(*b);
        // The booking's deposit refund receipt, when asked for.
        const Json& print = body[u"needPrint"];
        if (print.isBool() ? print.toBool() : print.isNumber() && print.toInt() == 1) pushDepositRefund(*b);
        store_.changed();
        return DemoStore::ok();
    }

    // The deposits the bookings took, as the finance's deposit bills list
    // them: collected, used on the table's bill, or given back.
    QList<Json> depositBills() {
        QList<Json> out;
        for (const Json& b : bookings().toArray()) {
            // A deposit paid online has no deposit order to list.
            if (!b[u"depositPaid"].toBool() || b[u"deposit"].toReal() <= 0 || b[u"onlineDeposit"].toBool()) continue;
            const qint64 id = b[u"id"].toInt();
            const QString paid = b[u"payTime"].toString().isEmpty() ? b[u"createTime"].toString() : b[u"payTime"].toString();
            const bool refunded = b[u"isRefund"].toBool();
            const double used = b[u"depositDeductPrice"].toReal();
            const qint64 state = used > 0 ? 3 : refunded ? 2 : 1;
            const Json& taken = b[u"takenBy"];
            const Json& back = b[u"givenBackBy"];
            out << Json::object({
                {u"availablePrice"_s, state == 1 ? b[u"surplusDeposit"].toReal() : 0.0},
                {u"consumePrice"_s, used}, {u"consumeTime"_s, used > 0 ? b[u"finishTime"] : Json(QString())},
                {u"contact"_s, b[u"contact"]}, {u"contactMobile"_s, b[u"mobile"]}, {u"date"_s, paid.left(10)},
                {u"depositOrderId"_s, kReserveDepositBase + id}, {u"depositType"_s, 0}, {u"depositTypeText"_s, u"预订桌"_s},
                {u"id"_s, kReserveDepositBase + id}, {u"linkOrderNo"_s, b[u"goodsOrderNo"]},
                {u"memberMobile"_s, b[u"memberMobile"]}, {u"memberName"_s, b[u"memberNickname"]},
                {u"orderChannel"_s, 5}, {u"orderChannelText"_s, u"收银台"_s}, {u"orderNo"_s, b[u"orderNo"]},
                {u"payPrice"_s, b[u"deposit"].toReal()}, {u"payTime"_s, paid}, {u"payType"_s, b[u"payType"]},
                {u"payTypeText"_s, b[u"payTypeText"]}, {u"refundOrderChannel"_s, refunded ? 5 : 0},
                {u"refundOrderChannelText"_s, refunded ? u"收银台"_s : QString()},
                {u"refundPrice"_s, refunded ? b[u"refundPrice"].toReal() : 0.0}, {u"refundTime"_s, b[u"refundTime"]},
                {u"refundUserId"_s, intOf(back, u"userId")},
                {u"refundUserMobile"_s, !refunded ? Json(u"-"_s) : back.isObject() ? back[u"userMobile"] : b[u"closeUserMobile"]},
                {u"refundUserName"_s, !refunded ? Json(u"-"_s) : back.isObject() ? back[u"userName"] : b[u"closeUserName"]},
                {u"remark"_s, b[u"remark"]},
                {u"settlementPrice"_s, used}, {u"state"_s, state},
                {u"stateText"_s, state == 3 ? u"已使用"_s : state == 2 ? u"已退款"_s : u"已收款"_s}, {u"tradeNo"_s, u""_s},
                // Collected by the cashier who took it, else (a seeded one) by the booking's operator.
                {u"userId"_s, taken.isObject() ? taken[u"userId"] : Json(1)},
                {u"userMobile"_s, taken.isObject() ? taken[u"userMobile"] : b[u"memberMobile"]},
                {u"userName"_s, taken.isObject() ? taken[u"userName"] : b[u"memberNickname"]}});
        }
        return out;
    }

    // --- The deposit payment --------------------------------------------------

    fixture::FixtureReply pay(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        Json* b = byId(body[u"orderId"].toInt());
        if (!b) return DemoStore::refuse(kReserveUnknown, u"预订单不存在"_s);
        if ((*b)[u"depositPaid"].toBool()) return DemoStore::refuse(kReserveNotOpen, u"订金已支付"_s);
        const qint64 payType = body[u"payType"].toInt();
        b->set(u"depositPaid"_s, true);
        b->set(u"payType"_s, payType);
        b->set(u"payTypeText"_s, body[u"payMethod"].toInt() == 1 ? u"扫码支付"_s : u"现金"_s);
        b->set(u"surplusDeposit"_s, (*b)[u"deposit"].toReal());
        // When it was taken: the shift counts it among the deposits collected.
        b->set(u"payTime"_s, store_.now().toString(kSecond));
        b->set(u"takenBy"_s, cashierNow(store_));
        b->set(u"orderNo"_s, u"YD%1"_s.arg(kReserveDepositBase + (*b)[u"id"].toInt()));
        // The deposit's receipt, as the store's printers take it.
        pushTicket(store_, StoreTicket::deposit,
                   {u"预订单: "_s + (*b)[u"orderNo"].toString(),
                    u"订金: "_s + QString::number((*b)[u"deposit"].toReal(), 'f', 2),
                    u"支付方式: "_s + (*b)[u"payTypeText"].toString(), u"联系人: "_s + (*b)[u"contact"].toString(),
                    u"联系电话: "_s + (*b)[u"mobile"].toString(), u"时间: "_s + (*b)[u"payTime"].toString()});
        store_.changed();
        return DemoStore::ok(Json::object({{u"codeUrl"_s, u""_s}, {u"needQuery"_s, false}, {u"payFinish"_s, true}}));
    }

    fixture::FixtureReply payStatus(const fixture::RecordedRequest& r) {
        const Json* b = byId(queryInt(r, u"orderId", 0));
        return DemoStore::ok(Json::object({{u"payFinish"_s, b && (*b)[u"depositPaid"].toBool()}}));
    }

private:
    DemoStore& store_;
};

}  // namespace

void installReservationRules(DemoStore& store) {
    auto area = std::make_shared<ReservationArea>(store);
    area->seed();
    store.bookingDepositUsed = [area](qint64 bookingId, double used, double givenBack) {
        area->depositUsed(bookingId, used, givenBack);
    };
    store.bookingDepositBills = [area] { return area->depositBills(); };
    store.on("POST", kReserveBase + u"reserve-desk-order-list", [area](const auto& r) { return area->list(r); });
    store.on("GET", kReserveBase + u"reserveDeskOrderListDate", [area](const auto&) { return area->days(); });
    store.on("GET", kReserveBase + u"reserve-desk-order-detail", [area](const auto& r) { return area->detail(r); });
    store.on("POST", kReserveBase + u"reserveDeskStoreDeskOrderGoodsGetNew", [area](const auto& r) { return area->goods(r); });
    store.on("POST", kReserveBase + u"reserve-desk-order-confirm", [area](const auto&) { return area->settings(); });
    store.on("POST", kReserveBase + u"reserve-desk-order-create", [area](const auto& r) { return area->create(r); });
    store.on("POST", kReserveBase + u"reserve-desk-order-finish", [area](const auto& r) { return area->finish(r); });
    store.on("POST", kReserveBase + u"reserve-desk-order-cancel", [area](const auto& r) { return area->cancel(r); });
    store.on("POST", kReserveBase + u"reserve-desk-order-refund", [area](const auto& r) { return area->refund(r); });
    store.on("POST", kReserveBase + u"reserveDeskStoreDeskList", [area](const auto& r) { return area->deskBookings(r); });
    // The deposit's payment on the reservation settlement page: cash and custom methods, scan and QR codes.
    store.on("POST", kReservePayBase + u"order-Payment", [](const auto&) {
        return DemoStore::ok(Json::object({{u"payments"_s, Json::array({1, 2})}, {u"paymentWay"_s, Json::array({1, 2, 3})}}));
    });
    store.on("POST", kReservePayBase + u"order-pay", [area](const auto& r) { return area->pay(r); });
    store.on("GET", kReservePayBase + u"check-order-pay", [area](const auto& r) { return area->payStatus(r); });
    DemoStore::Handler before = store.handlerOf("POST", kReserveRefundBill);
    store.on("POST", kReserveRefundBill, [area, before](const fixture::RecordedRequest& r) {
        if (auto reply = area->refundBill(r)) return *reply;
        return before ? before(r) : DemoStore::refuse(kReserveUnknown, u"订金不存在"_s);
    });
}

}  // namespace kelo::demo
