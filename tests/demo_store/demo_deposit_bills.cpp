// The demo store's deposit bills and activity tickets.
//
// Deposit bills: the store's deposits by business date (the summary) and one
// by one (the bills), with their refund. At the first start the seed
// folder's deposit_bills.json gives bills collected, used and refunded over
// the last days (each dated "daysAgo" days before the store's clock); a bill
// that paid one of the store's seeded orders is spent as that order's
// payment took it, so the bills and the orders tell one story. A
// refund of a bill here marks it refunded; a deposit order that is no bill
// of this list (a table's deposit) goes on to the desks' refund.
//
// Tickets: an activity ticket with several uses, looked up by its number,
// redeemed by a number of uses, its redemptions listed newest first, opened
// and cancelled (which gives the uses back).
//
// Both are a store's own: an account sees, redeems and refunds only those of
// the store it works in (the seed's are the seeded store's), as the
// back-end scopes them by the signed-in store; another brand's account finds
// none of them.
#include "demo_order_steps.h"
#include "demo_refunds.h"
#include "demo_store.h"

#include <QDateTime>
#include <QLocale>
#include <QMap>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

constexpr qint64 kBillNotRefundable = 400;
constexpr qint64 kBillNoSuchTicket = 40401;
constexpr qint64 kBillBadUses = 40002;
constexpr qint64 kBillNotCancellable = 40904;

const QString kBillSummaryPath = u"/api/brand/v1/finance/deposit-bill-summary"_s;
const QString kBillListPath = u"/api/brand/v1/finance/deposit-bill-list"_s;
const QString kBillRefundPath = u"api/store/v1/deposit/refund"_s;
const QString kBillTicketBase = u"api/application/v1/activityReservation/"_s;

// Every value of a query key, in order ("time=a&time=b").
QStringList billQueryValues(const fixture::RecordedRequest& r, const QString& key) {
    QStringList out;
    for (const auto& [k, v] : QUrlQuery(r.query).queryItems(QUrl::FullyDecoded))
        if (k == key) out << v;
    return out;
}

// The query's value of key, or `otherwise` when it has none (a bare key included).
qint64 billFilterOf(const fixture::RecordedRequest& r, QStringView key, qint64 otherwise) {
    return queryInt(r, key, otherwise);
}

class DepositBillArea {
public:
    explicit DepositBillArea(DemoStore& store) : store_(store) {}

    Json& area() { return store_.area(u"depositBills"); }
    // A list of the area, made empty on first use.
    Json& listOf(const QString& key) {
        if (!area().find(key)) area().set(key, Json::array());
        return *area().find(key);
    }
    Json& bills() { return listOf(u"bills"_s); }

    // The store the signed-in account works in.
    qint64 storeNow() const {
        const Json who = store_.signedIn ? store_.signedIn() : Json::object();
        return intOf(who, u"storeId");
    }
    // A ticket's or a record's store; one kept from before stores were told
    // apart is the seeded store's.
    qint64 storeOf(const Json& ticket) const {
        if (ticket[u"storeId"].isNumber()) return intOf(ticket, u"storeId");
        return intOf(store_.seedData(u"store.json"_s, u"store/v1/store/get")[u"store"], u"id");
    }

    void seed() {
        if (area().find(u"bills")) return;
        const Json seed = store_.seedData(u"deposit_bills.json"_s, u"demo/seed/deposit-bills");
        const QDate today = store_.now().date();
        // Today's bills were taken before the store's clock, as the day's
        // seeded orders were, and before them: the newest of today's times
        // of the seed an hour before the seeded orders' newest, the others as
        // far before it as the seed spaces them (squeezed just after midnight
        // when the day has not run that long). A time of day the seed names
        // may lie ahead of the clock, and a deposit taken later today would
        // be in the day's close while no hand-over up to now could hold it.
        constexpr qint64 kBeforeTheOrders = 60 * 60;
        constexpr QStringView kTimeKeys[] = {u"payTime", u"consumeTime", u"refundTime"};
        std::optional<QTime> oldest, newest;
        for (const Json& bill : seed[u"bills"].toArray())
            for (QStringView key : kTimeKeys)
                if (const QTime t = QTime::fromString(textOf(bill, key), u"HH:mm:ss"_s); intOf(bill, u"daysAgo") == 0 && t.isValid()) {
                    oldest = oldest ? std::min(*oldest, t) : t;
                    newest = newest ? std::max(*newest, t) : t;
                }
        const auto todayAt = [&](const QString& time) {
            const qint64 secsAgo = kBeforeTheOrders + QTime::fromString(time, u"HH:mm:ss"_s).secsTo(*newest);
            return QLocale::c().toString(store_.seedTimeToday(secsAgo, kBeforeTheOrders + oldest->secsTo(*newest)),
                                         u"yyyy-MM-dd HH:mm:ss"_s);
        };
        Json list = Json::array();
        for (Json bill : seed[u"bills"].toArray()) {
            const qint64 daysAgo = intOf(bill, u"daysAgo");
            const QDate day = today.addDays(-daysAgo);
            bill.remove(u"daysAgo");
            const QString date = day.toString(u"yyyy-MM-dd"_s);
            bill.set(u"date"_s, date);
            // The times of the bill fall on its business date.
            for (QStringView key : kTimeKeys) {
                const QString time = textOf(bill, key);
                if (!time.isEmpty())
                    bill.set(key.toString(), Json(daysAgo == 0 && newest ? todayAt(time) : QString(date + u' ' + time)));
            }
            spendOnOrder(bill);
            list.append(std::move(bill));
        }
        area().set(u"bills"_s, std::move(list));
        tickets();
        store_.changed();
    }

    // A bill that paid one of the store's own orders ("linkOrderKey": the
    // order's seed key) was spent by that order's payment: what the order
    // took off its bill, when it was paid, and the rest given back then.
    // Without the order in the store, the bill stays collected.
    void spendOnOrder(Json& bill) {
        const QString key = textOf(bill, u"linkOrderKey");
        bill.remove(u"linkOrderKey");
        if (key.isEmpty() || !store_.allOrders) return;
        for (const Json* o : store_.allOrders()) {
            const Json& order = *o;
            const double used = std::min(realOf(order, u"reserveDeskDepositDeductPrice"), realOf(bill, u"payPrice"));
            if (textOf(order, u"demoKey") != key || !order[u"isPaid"].toBool() || used <= 0) continue;
            bill.set(u"linkOrderNo"_s, textOf(order, u"orderNo"));
            bill.set(u"consumePrice"_s, used);
            bill.set(u"settlementPrice"_s, used);
            bill.set(u"consumeTime"_s, textOf(order, u"payTime"));
            bill.set(u"refundPrice"_s, std::round((realOf(bill, u"payPrice") - used) * 100) / 100);
            bill.set(u"availablePrice"_s, 0.0);
            bill.set(u"state"_s, qint64(3));
            bill.set(u"stateText"_s, u"已使用"_s);
            return;
        }
    }

    // The bills whose business date lies in the query's "time" range: the
    // bills here and the deposits the bookings took.
    QList<const Json*> inRange(const fixture::RecordedRequest& r, QStringView field) {
        const QStringList time = billQueryValues(r, u"time"_s);
        const QString from = time.value(0), to = time.value(1, from);
        bookingBills_ = Json::array();
        if (store_.bookingDepositBills) {
            const Json& like = bills().toArray().empty() ? Json() : bills().toArray().front();
            for (Json b : store_.bookingDepositBills()) {
                for (const char16_t* key : {u"organizationName", u"storeCode", u"storeId", u"storeName"})
                    b.set(QString::fromUtf16(key), like[QStringView(key)]);
                bookingBills_.append(std::move(b));
            }
        }
        QList<const Json*> out;
        QList<const Json*> all;
        for (const Json& b : bills().toArray()) all << &b;
        for (const Json& b : bookingBills_.toArray()) all << &b;
        const qint64 here = storeNow();
        for (const Json* each : all) {
            const Json& b = *each;
            if (intOf(b, u"storeId") != here) continue;
            const QString day = textOf(b, field).left(10);
            if (day.isEmpty() || (!from.isEmpty() && day < from) || (!to.isEmpty() && day > to)) continue;
            out << &b;
        }
        return out;
    }

    fixture::FixtureReply summary(const fixture::RecordedRequest& r) {
        const qint64 type = billFilterOf(r, u"depositType", -1);
        QMap<QString, Json> days;  // by date
        Json total = totals(Json());
        for (const Json* b : inRange(r, u"date")) {
            if (type != -1 && intOf(*b, u"depositType") != type) continue;
            const QString date = textOf(*b, u"date");
            if (!days.contains(date)) days.insert(date, totals(*b));
            add(days[date], *b);
            add(total, *b);
        }
        Json rows = Json::array();
        for (auto it = days.end(); it != days.begin();) rows.append(*--it);  // newest first
        Json page = pageOf(rows, queryInt(r, u"page", 1), queryInt(r, u"pageSize", 20));
        page.set(u"totalData"_s, total);
        return DemoStore::ok(page);
    }

    fixture::FixtureReply list(const fixture::RecordedRequest& r) {
        static const char16_t* fields[] = {u"date", u"date", u"payTime", u"consumeTime", u"refundTime"};
        const qint64 timeType = std::clamp<qint64>(billFilterOf(r, u"timeType", 1), 1, 4);
        const qint64 type = billFilterOf(r, u"depositType", -1);
        const qint64 state = billFilterOf(r, u"state", -1);
        const qint64 storeId = billFilterOf(r, u"storeId", 0);
        const QString mobile = r.queryValue(u"contactMobile").value_or(QString()).trimmed();
        Json rows = Json::array();
        for (const Json* b : inRange(r, fields[timeType])) {
            if (type != -1 && intOf(*b, u"depositType") != type) continue;
            if (state != -1 && intOf(*b, u"state") != state) continue;
            if (storeId > 0 && intOf(*b, u"storeId") != storeId) continue;
            if (!mobile.isEmpty() && !textOf(*b, u"contactMobile").endsWith(mobile)) continue;
            rows.append(*b);
        }
        return DemoStore::ok(pageOf(rows, queryInt(r, u"page", 1), queryInt(r, u"pageSize", 20)));
    }

    // Nothing when the deposit order is no bill of this list.
    std::optional<fixture::FixtureReply> refund(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const qint64 orderId = intOf(body, u"orderId");
        for (Json& b : bills().toArray()) {
            if (intOf(b, u"depositOrderId") != orderId) continue;
            // Another store's bill is no deposit this store can give back.
            if (intOf(b, u"storeId") != storeNow()) return DemoStore::refuse(kBillNotRefundable, u"订金不存在"_s);
            if (intOf(b, u"state") != 1) return DemoStore::refuse(kBillNotRefundable, u"订金不可退"_s);
            const Json who = store_.signedIn ? store_.signedIn() : Json::object();
            b.set(u"state"_s, qint64(2));
            b.set(u"stateText"_s, u"已退款"_s);
            const double back = realOf(b, u"availablePrice");
            b.set(u"refundPrice"_s, back);
            b.set(u"availablePrice"_s, 0.0);
            b.set(u"refundTime"_s, storeTime(store_));
            b.set(u"refundOrderChannel"_s, qint64(5));
            b.set(u"refundOrderChannelText"_s, u"收银台"_s);
            b.set(u"refundUserId"_s, intOf(who, u"userId"));
            b.set(u"refundUserName"_s, textOf(who, u"userName"));
            b.set(u"refundUserMobile"_s, textOf(who, u"mobile"));
            area().set(u"lastRefundNeedPrint"_s, body[u"needPrint"]);
            const Json& print = body[u"needPrint"];
            if (print.isBool() ? print.toBool() : print.isNumber() && print.toInt() == 1)
                pushTicket(store_, StoreTicket::depositRefund,
                           {u"订金单: "_s + textOf(b, u"orderNo"), u"退订金: "_s + QString::number(back, 'f', 2),
                            // Given back the way it was paid.
                            u"退款方式: "_s + textOf(b, u"payTypeText"), u"联系人: "_s + textOf(b, u"contact"),
                            u"联系电话: "_s + textOf(b, u"contactMobile"), u"时间: "_s + textOf(b, u"refundTime")});
            store_.changed();
            return DemoStore::ok();
        }
        return std::nullopt;
    }

    // ---- tickets

    Json& tickets() {
        if (!area().find(u"tickets")) {
            const Json seed = store_.seedData(u"deposit_bills.json"_s, u"demo/seed/deposit-bills");
            area().set(u"tickets"_s, seed[u"tickets"]);
        }
        return listOf(u"tickets"_s);
    }
    Json& records() { return listOf(u"ticketRecords"_s); }

    // The signed-in store's ticket whose `key` is `value`.
    Json* ticketBy(QStringView key, const Json& value) {
        const qint64 here = storeNow();
        for (Json& t : tickets().toArray())
            if (t[key] == value && storeOf(t) == here) return &t;
        return nullptr;
    }

    fixture::FixtureReply ticketDetail(const fixture::RecordedRequest& r) {
        const Json* t = ticketBy(u"ticketNumber", Json(r.queryValue(u"ticketNumber").value_or(QString())));
        if (!t) return DemoStore::refuse(kBillNoSuchTicket, u"票号不存在"_s);
        Json answer = *t;
        answer.remove(u"storeId");  // the store's own bookkeeping, no key of the answer
        return DemoStore::ok(answer);
    }

    fixture::FixtureReply confirm(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        Json* t = ticketBy(u"id", Json(intOf(body, u"id")));
        if (!t) return DemoStore::refuse(kBillNoSuchTicket, u"门票不存在"_s);
        const qint64 uses = intOf(body, u"varifyNum");
        const qint64 left = intOf(*t, u"surplusVerifyNum");
        if (uses < 1) return DemoStore::refuse(kBillBadUses, u"核销次数不正确"_s);
        if (left < 1) return DemoStore::refuse(kBillBadUses, u"该门票已无剩余核销次数"_s);
        if (uses > left) return DemoStore::refuse(kBillBadUses, u"剩余核销次数不足"_s);
        t->set(u"surplusVerifyNum"_s, left - uses);
        const Json who = store_.signedIn ? store_.signedIn() : Json::object();
        Json record = Json::object({{u"id"_s, store_.nextId(u"ticketRecordId", 7001)},
                                    {u"ticketId"_s, intOf(*t, u"id")},
                                    {u"storeId"_s, storeOf(*t)},
                                    {u"verifyNum"_s, uses},
                                    {u"verifyTime"_s, storeTime(store_)},
                                    {u"userName"_s, textOf(who, u"userName")},
                                    {u"userMobile"_s, textOf(who, u"mobile")},
                                    {u"state"_s, qint64(1)},
                                    {u"refundTime"_s, u""_s},
                                    {u"refundUserName"_s, u""_s},
                                    {u"refundUserMobile"_s, u""_s}});
        Json all = Json::array({record});
        for (const Json& old : records().toArray()) all.append(old);
        area().set(u"ticketRecords"_s, std::move(all));
        store_.changed();
        return DemoStore::ok();
    }

    // A record as the list or the detail answers it.
    Json recordOf(const Json& rec, bool detail) {
        const Json* t = ticketBy(u"id", rec[u"ticketId"]);
        const Json ticket = t ? *t : Json::object();
        if (!detail)
            return Json::object({{u"activityTitle"_s, textOf(ticket, u"activityTitle")},
                                 {u"id"_s, intOf(rec, u"id")},
                                 {u"memberMobile"_s, textOf(ticket, u"buyerMobile")},
                                 {u"memberNickname"_s, textOf(ticket, u"buyerName")},
                                 {u"ticketNumber"_s, textOf(ticket, u"ticketNumber")},
                                 {u"ticketStallTitle"_s, textOf(ticket, u"ticketTitle")},
                                 {u"userMobile"_s, textOf(rec, u"userMobile")},
                                 {u"userName"_s, textOf(rec, u"userName")},
                                 {u"verifyNum"_s, intOf(rec, u"verifyNum")},
                                 {u"verifyTime"_s, textOf(rec, u"verifyTime")},
                                 {u"state"_s, intOf(rec, u"state")}});
        Json out = Json::object();
        for (const char16_t* key : {u"activitySubtitle", u"activityThumb", u"activityTitle", u"buyerMobile", u"buyerName"})
            out.set(QString::fromUtf16(key), textOf(ticket, key));
        out.set(u"id"_s, intOf(rec, u"id"));
        out.set(u"memberMobile"_s, textOf(ticket, u"buyerMobile"));
        out.set(u"memberNickname"_s, textOf(ticket, u"buyerName"));
        for (const char16_t* key : {u"sessionDate", u"sessionTimeInterval", u"sessionWeek", u"storeAddress", u"storeName",
                                    u"ticketDesc", u"ticketNumber", u"ticketTitle"})
            out.set(QString::fromUtf16(key), textOf(ticket, key));
        out.set(u"unitPrice"_s, realOf(ticket, u"unitPrice"));
        for (const char16_t* key : {u"userMobile", u"userName"}) out.set(QString::fromUtf16(key), textOf(rec, key));
        out.set(u"verifyNum"_s, intOf(rec, u"verifyNum"));
        out.set(u"verifyTime"_s, textOf(rec, u"verifyTime"));
        out.set(u"salesMethod"_s, intOf(ticket, u"salesMethod"));
        out.set(u"canCancel"_s, intOf(rec, u"state") == 1);
        out.set(u"state"_s, intOf(rec, u"state"));
        for (const char16_t* key : {u"refundTime", u"refundUserMobile", u"refundUserName"})
            out.set(QString::fromUtf16(key), textOf(rec, key));
        return out;
    }

    // The signed-in store's record `id`.
    Json* recordBy(qint64 id) {
        for (Json& rec : records().toArray())
            if (intOf(rec, u"id") == id && storeOf(rec) == storeNow()) return &rec;
        return nullptr;
    }

    fixture::FixtureReply recordList(const fixture::RecordedRequest& r) {
        tickets();
        Json rows = Json::array();
        for (const Json& rec : records().toArray())
            if (storeOf(rec) == storeNow()) rows.append(recordOf(rec, false));
        return DemoStore::ok(pageOf(rows, queryInt(r, u"page", 1), queryInt(r, u"pageSize", 20)));
    }

    fixture::FixtureReply recordDetail(const fixture::RecordedRequest& r) {
        tickets();
        const Json* rec = recordBy(queryInt(r, u"id", 0));
        if (!rec) return DemoStore::refuse(kBillNoSuchTicket, u"核销记录不存在"_s);
        return DemoStore::ok(recordOf(*rec, true));
    }

    fixture::FixtureReply cancel(const fixture::RecordedRequest& r) {
        tickets();
        Json* rec = recordBy(intOf(DemoStore::body(r), u"id"));
        if (!rec) return DemoStore::refuse(kBillNoSuchTicket, u"核销记录不存在"_s);
        if (intOf(*rec, u"state") != 1) return DemoStore::refuse(kBillNotCancellable, u"该核销已取消"_s);
        const Json who = store_.signedIn ? store_.signedIn() : Json::object();
        rec->set(u"state"_s, qint64(-1));
        rec->set(u"refundTime"_s, storeTime(store_));
        rec->set(u"refundUserName"_s, textOf(who, u"userName"));
        rec->set(u"refundUserMobile"_s, textOf(who, u"mobile"));
        if (Json* t = ticketBy(u"id", (*rec)[u"ticketId"]))
            t->set(u"surplusVerifyNum"_s, intOf(*t, u"surplusVerifyNum") + intOf(*rec, u"verifyNum"));
        store_.changed();
        return DemoStore::ok();
    }

private:
    // A summary row of one bill's date and store, with zero amounts.
    static Json totals(const Json& bill) {
        return Json::object({{u"availablePrice"_s, 0.0}, {u"consumePrice"_s, 0.0}, {u"date"_s, textOf(bill, u"date")},
                             {u"depositCount"_s, qint64(0)}, {u"organizationName"_s, textOf(bill, u"organizationName")},
                             {u"payPrice"_s, 0.0}, {u"refundPrice"_s, 0.0}, {u"settlementPrice"_s, 0.0},
                             {u"storeCode"_s, textOf(bill, u"storeCode")}, {u"storeId"_s, intOf(bill, u"storeId")},
                             {u"storeName"_s, textOf(bill, u"storeName")}});
    }
    static void add(Json& row, const Json& bill) {
        row.set(u"depositCount"_s, intOf(row, u"depositCount") + 1);
        for (const char16_t* key : {u"availablePrice", u"consumePrice", u"payPrice", u"refundPrice", u"settlementPrice"})
            row.set(QString::fromUtf16(key), std::round((realOf(row, key) + realOf(bill, key)) * 100) / 100);
    }

    DemoStore& store_;
    Json bookingBills_ = Json::array();  // the last answer's, which its rows point into
};

}  // namespace

void installDepositBillRules(DemoStore& store) {
    auto area = std::make_shared<DepositBillArea>(store);
    area->seed();
    store.on("GET", kBillSummaryPath, [area](const auto& r) { return area->summary(r); });
    store.on("GET", kBillListPath, [area](const auto& r) { return area->list(r); });
    // A deposit order of no bill here is a table's: the desks refund it.
    DemoStore::Handler desks = store.handlerOf("POST", kBillRefundPath);
    store.on("POST", kBillRefundPath, [area, desks](const fixture::RecordedRequest& r) {
        if (auto reply = area->refund(r)) return *reply;
        return desks ? desks(r) : DemoStore::refuse(kBillNotRefundable, u"订金不存在"_s);
    });
    store.on("GET", kBillTicketBase + u"ticketVerifyDetail", [area](const auto& r) { return area->ticketDetail(r); });
    store.on("POST", kBillTicketBase + u"ticketConfirmVerify", [area](const auto& r) { return area->confirm(r); });
    store.on("GET", kBillTicketBase + u"ticketRecordList", [area](const auto& r) { return area->recordList(r); });
    store.on("GET", kBillTicketBase + u"ticketRecordDetail", [area](const auto& r) { return area->recordDetail(r); });
    store.on("POST", kBillTicketBase + u"ticketCancelVerify", [area](const auto& r) { return area->cancel(r); });
}

}  // namespace kelo::demo
