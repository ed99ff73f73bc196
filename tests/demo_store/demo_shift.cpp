// The shift: the open-shift check, opening a shift with its petty cash, the
// hand-over preview and figures of the open shift (from the sales paid since
// it started, out of the orders store), the hand-over with its receipt, and
// the handed-over records with their details. A store that hands over by
// cashier has a shift of each cashier's own: the cashier's collections, on
// whichever terminal the cashier signs in; a store that hands over by shift
// has one shift that its cashiers work side by side, seen and handed over
// from any of their terminals. The demo starts with two shifts open since
// the start of the day: the store's cashier's (演示收银员), so the sign-in
// goes straight to selling, and the one of the store that hands over by
// shift, opened by the same cashier; every other cashier (the store
// manager) opens a shift of their own with its petty cash at the sign-in,
// as each one does after a hand-over (the open-shift dialog of a store that
// works in shifts).
//
// State ("shift"): {"openShifts": [the open shifts, each with "byShift"
// (the store's shift of a store that hands over by shift) and its opener's
// userId, userMobile and userName], "records": [the handed-over shifts, newest first]}.
#include "demo_finance_day.h"
#include "demo_order_steps.h"
#include "demo_refunds.h"

#include "utils/decimal.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelo::demo {

QString demoOrderTypeText(qint64 type) {
    switch (type) {
    case 0: case 6: return u"自提"_s;
    case 1: case 5: return u"外卖"_s;
    case 2: return u"堂食"_s;
    case 3: return u"收款码"_s;
    case 4: return u"商城"_s;
    default: return u"其他"_s;
    }
}

namespace shift_area {

inline constexpr qint64 kNoSuchRecord = 40404;
inline constexpr qint64 kShiftState = 40905;
inline constexpr qint64 kHandoverPrintType = 5;  // the print engine prints it only from a hand-over

const QString kBrandName = u"演示品牌"_s;
const QString kStoreName = u"演示门店"_s;

// The store's cashiers: the account the demo signs in with, the two who
// work the shifts of the store that hands over by shift
// (demo_store_variants.cpp), side by side in one shift, and the store
// manager, who works a shift of their own.
Json staffList() {
    return Json::array({Json::object({{u"userId"_s, 3001}, {u"userMobile"_s, u"13800000000"_s}, {u"userName"_s, u"演示收银员"_s}}),
                        Json::object({{u"userId"_s, 3002}, {u"userMobile"_s, u"13833330004"_s}, {u"userName"_s, u"晚班收银员"_s}}),
                        Json::object({{u"userId"_s, 3003}, {u"userMobile"_s, u"13833330006"_s}, {u"userName"_s, u"前台收银员"_s}}),
                        Json::object({{u"userId"_s, 3004}, {u"userMobile"_s, u"13800000009"_s}, {u"userName"_s, u"店长"_s}})});
}

// How the signed-in store hands over, as its store record says: the
// handover type (1 by shift, else by cashier) and mode (0 blind, else open).
struct HandoverSettings {
    qint64 type = 0;
    qint64 mode = 0;
};
HandoverSettings handoverSettings(DemoStore& store) {
    fixture::RecordedRequest get{.method = "GET", .path = u"api/store/v1/store/get"_s};
    const Json who = store.signedIn ? store.signedIn() : Json();
    get.query = u"id="_s + QString::number(who.isObject() ? intOf(who, u"storeId") : 0);
    const std::optional<fixture::FixtureReply> answer = store.respond(get);
    const Json info = answer ? answer->body[u"data"][u"store"] : Json();
    return {intOf(info, u"handoverType"), intOf(info, u"handoverMode")};
}

// The shifts of a store that hands over by shift.
Json handoverShifts() {
    return Json::array({Json::object({{u"endNext"_s, false}, {u"name"_s, u"早班"_s}, {u"startTime"_s, u"00:00:00"_s},
                                      {u"endTime"_s, u"15:00:00"_s}}),
                        Json::object({{u"endNext"_s, false}, {u"name"_s, u"晚班"_s}, {u"startTime"_s, u"15:00:00"_s},
                                      {u"endTime"_s, u"23:59:59"_s}})});
}

// A store that hands over by shift still has yesterday's late shift not
// handed over (its cashier went home without): one of the unfinished records.
Json pendingShift(DemoStore& store) {
    const QString day = store.now().date().addDays(-1).toString(u"yyyy-MM-dd"_s);
    return Json::object({{u"id"_s, 4990}, {u"startTime"_s, QString(day + u" 15:00:00"_s)}, {u"userId"_s, 3001},
                         {u"userMobile"_s, u"13800000000"_s}, {u"userName"_s, u"演示收银员"_s}});
}

const QString kTimeFormat = u"yyyy-MM-dd HH:mm:ss"_s;

// The largest amount a hand-over's figures may hold.
constexpr double kLargestAmount = 9999999.99;

Json& shiftArea(DemoStore& store) { return store.area(u"shift"); }

Json& records(DemoStore& store) {
    Json& area = shiftArea(store);
    if (!area.find(u"records") || !area[u"records"].isArray()) area.set(u"records"_s, Json::array());
    return *area.find(u"records");
}

// The store's cashier, who opened the demo's first shifts: the seeded
// orders and deposits, which name no cashier, are this cashier's money.
constexpr qint64 kSeedCashierId = 3001;

// Who works the shift: the account signed in at the terminal, else (the
// demo's first shift, open before anyone signed in) the store's cashier.
Json cashierOf(const DemoStore& store) {
    const Json who = store.signedIn ? store.signedIn() : Json();
    if (!who.isObject() || !who[u"mobile"].isString() || who[u"mobile"].toString().isEmpty()) return staffList().at(0);
    const QString name = who[u"userName"].isString() && !who[u"userName"].toString().isEmpty() ? who[u"userName"].toString()
                                                                                              : who[u"mobile"].toString();
    return Json::object({{u"userId"_s, intOf(who, u"userId")}, {u"userMobile"_s, who[u"mobile"]}, {u"userName"_s, name}});
}

// Whose shift a cashier works: the store's one, when it hands over by
// shift, else the cashier's own.
struct Holder {
    bool byShift = false;
    qint64 userId = 0;
    bool holds(const Json& shift) const {
        return byShift ? shift[u"byShift"].toBool() : !shift[u"byShift"].toBool() && intOf(shift, u"userId") == userId;
    }
};

Json& openShifts(DemoStore& store) {
    Json& area = shiftArea(store);
    // A state kept when the store had one open shift: that one is its cashier's.
    if (Json* old = area.find(u"open")) {
        Json kept = old->isObject() ? *old : Json();
        area.remove(u"open"_s);
        Json list = Json::array();
        if (kept.isObject()) list.append(std::move(kept));
        area.set(u"openShifts"_s, std::move(list));
    }
    if (!area.find(u"openShifts") || !area[u"openShifts"].isArray()) area.set(u"openShifts"_s, Json::array());
    return *area.find(u"openShifts");
}

// The open shift of `holder`, nullptr when none is open.
Json* openShiftOf(DemoStore& store, const Holder& holder) {
    for (Json& shift : openShifts(store).toArray())
        if (holder.holds(shift)) return &shift;
    return nullptr;
}

void startShift(DemoStore& store, const QString& startTime, double pettyCash, Json shift, const Holder& holder) {
    shift.set(u"id"_s, store.nextId(u"handoverRecord", 5001));
    shift.set(u"startTime"_s, startTime);
    shift.set(u"byShift"_s, holder.byShift);
    // Money taken after the holder's last hand-over and before this opening
    // (the opening put off at sign-in) is in this shift's drawer: its
    // figures count from that hand-over on, so each collection is in one
    // hand-over.
    for (const Json& record : records(store).toArray())
        if (holder.holds(record) || (holder.byShift && record[u"byShift"].toBool())) {
            shift.set(u"countsAfter"_s, record[u"endTime"].toString());
            break;
        }
    shift.set(u"pettyCash"_s, pettyCash);
    openShifts(store).append(std::move(shift));
    store.changed();
}

// The shift the cashier signed in at the terminal works.
Holder holderOf(DemoStore& store) {
    return {handoverSettings(store).type == 1, intOf(cashierOf(store), u"userId")};
}

// The open shift of the cashier signed in at the terminal, nullptr when none is open.
Json* openShift(DemoStore& store) { return openShiftOf(store, holderOf(store)); }

// The time a shift's figures cover: from its start (or, when an earlier
// hand-over ended before it, from just after that hand-over) to `end`.
struct Period {
    QString after;  // exclusive lower bound; empty: none
    QString from;   // inclusive lower bound; empty: none
    QString end;
    bool contains(const QString& time) const {
        if (time.isEmpty() || time > end) return false;
        return after.isEmpty() ? time >= from : time > after;
    }
};
Period periodOf(const Json& shift, const QString& end) {
    return {shift[u"countsAfter"].toString(), shift[u"startTime"].toString(), end};
}

// A shift's length as the back-end words it, in the terminal's language.
QString durationText(const QString& start, const QString& end, bool english) {
    const qint64 minutes = QDateTime::fromString(start, kTimeFormat).secsTo(QDateTime::fromString(end, kTimeFormat)) / 60;
    return (english ? u"%1h %2m"_s : u"%1小时%2分"_s).arg(minutes / 60).arg(minutes % 60);
}

bool crossesDay(const QString& start, const QString& end) { return start.left(10) != end.left(10); }

struct PayRow {
    QString name;
    qint64 payNum = 0;
    double payPrice = 0;
    qint64 refundNum = 0;
    double refundPrice = 0;
    // Of payPrice: the sales, and what the other business took (net of its refunds).
    double salesPrice = 0;
    double topUpPrice = 0;
    double depositPrice = 0;
    double cardPrice = 0;
    double onAccountPrice = 0;
    double payCodePrice = 0;

    Json toJson(qint64 payType) const {
        return Json::object({{u"allPrice"_s, Decimal::subt(payPrice, refundPrice, 2)},
                             {u"balancePrice"_s, topUpPrice},
                             {u"reserveDeskPrice"_s, depositPrice},
                             {u"cardPrice"_s, cardPrice},
                             {u"children"_s, Json::array()},
                             {u"name"_s, name},
                             {u"onAccountPrice"_s, onAccountPrice},
                             {u"orderPrice"_s, salesPrice},
                             {u"payCodePrice"_s, payCodePrice},
                             {u"payNum"_s, payNum},
                             {u"payPrice"_s, payPrice},
                             {u"payType"_s, payType},
                             {u"refundNum"_s, refundNum},
                             {u"refundPrice"_s, refundPrice}});
    }
};

struct TypeRow {
    qint64 orders = 0;
    qint64 guests = 0;  // of the valid orders; an order that names none is one guest
    double turnover = 0;
    Json toJson(qint64 type, const QString& text) const {
        return Json::object({{u"dineNum"_s, guests},
                             {u"orderType"_s, type},
                             {u"orderTypeText"_s, text},
                             {u"turnoverPrice"_s, turnover},
                             {u"validOrderNum"_s, orders}});
    }
};

// One line of the other business (not a sale).
struct OutRow {
    QString name;
    qint64 payNum = 0;
    double payPrice = 0;
    qint64 refundNum = 0;
    double refundPrice = 0;
    Json toJson(qint64 type) const {
        return Json::object({{u"payNum"_s, payNum},
                             {u"payPrice"_s, payPrice},
                             {u"realPayPrice"_s, Decimal::subt(payPrice, refundPrice, 2)},
                             {u"refundNum"_s, refundNum},
                             {u"refundPrice"_s, refundPrice},
                             {u"transactionType"_s, type},
                             {u"transactionTypeText"_s, name}});
    }
};

inline constexpr qint64 kOutTopUp = 1;
inline constexpr qint64 kOutCard = 2;
inline constexpr qint64 kOutDeposit = 3;
inline constexpr qint64 kOutBookingDeposit = 4;
inline constexpr qint64 kOutOnAccount = 5;
inline constexpr qint64 kOutPayCode = 6;

// Who took in or gave back a collection's money, as its record names them;
// none for a record from before the store kept them (a seeded one).
struct Teller {
    bool known = false;
    qint64 userId = 0;
    QString userName;
};
Teller tellerOf(const Json& by) {
    if (!by.isObject()) return {};
    return {true, intOf(by, u"userId"), textOf(by, u"userName")};
}
Teller tellerOf(const Json& record, QStringView idKey, QStringView nameKey) {
    const Json& id = record[idKey];
    if (!id.isNumber()) return {};
    return {true, id.toInt(), textOf(record, nameKey)};
}

// A deposit bill's operator: the staff member it names, else none (a seeded
// bill, from before the store kept its operator: "-" or an id of no staff
// member), so its money is the shift's cashier's, as a seeded order's is;
// the rest of a bill given back when it paid its order goes with that order.
Teller staffTellerOf(const Json& bill, QStringView idKey, QStringView nameKey) {
    const Teller t = tellerOf(bill, idKey, nameKey);
    return t.known && findStaffById(t.userId) ? t : Teller{};
}

// A collection that is not a sale: a member top-up or card sale, a table
// or booking deposit, an on-account repayment.
struct OtherTake {
    qint64 kind;
    QString kindText;
    qint64 payType;
    double amount;
    QString payTime;
    QString refundTime;  // empty: nothing given back
    double refundAmount = 0;
    Teller takenBy;      // who took it in
    Teller givenBackBy;  // who gave it back
};

QList<OtherTake> otherTakes(DemoStore& store) {
    QList<OtherTake> out;
    for (const Json& o : store.area(u"memberSales")[u"orders"].toArray()) {
        if (!o[u"paid"].toBool()) continue;
        const bool card = o[u"kind"].toString() == u"card";
        out << OtherTake{card ? kOutCard : kOutTopUp, card ? u"权益卡"_s : u"储值"_s, intOf(o, u"payType"),
                         o[u"amount"].toReal(), o[u"payTime"].toString(), QString(), 0, tellerOf(o[u"takenBy"]), {}};
    }
    const Json& deposits = store.area(u"deskDeposits")[u"orders"];
    if (deposits.isObject())
        for (const auto& [id, d] : deposits.toObject())
            if (d[u"paid"].toBool()) {
                // Given back whole, or what was left over when it paid its table's bill.
                const bool refunded = d[u"refunded"].toBool();
                const double surplus = d[u"surplusPrice"].toReal();
                out << OtherTake{kOutDeposit, u"桌台订金"_s, intOf(d, u"payType"), d[u"price"].toReal(),
                                 d[u"payTime"].toString(),
                                 refunded ? d[u"refundTime"].toString() : surplus > 0 ? d[u"deductTime"].toString() : QString(),
                                 refunded ? d[u"price"].toReal() : surplus, tellerOf(d[u"takenBy"]), tellerOf(d[u"givenBackBy"])};
            }
    // A booking's deposit paid at the counter, and given back when refunded
    // (what was left of it: at its checkout, what it held beyond the bill).
    // One paid before the store kept its time still goes out of the drawer
    // on the day it is given back.
    const Json& bookings = store.area(u"reservations")[u"bookings"];
    if (bookings.isArray())
        for (const Json& b : bookings.toArray())
            if (b[u"depositPaid"].toBool()) {
                const bool refunded = b[u"isRefund"].toBool();
                out << OtherTake{kOutBookingDeposit, u"预订订金"_s, intOf(b, u"payType"), realOf(b, u"deposit"),
                                 textOf(b, u"payTime"), refunded ? textOf(b, u"refundTime") : QString(),
                                 refunded ? realOf(b, u"refundPrice") : 0.0, tellerOf(b[u"takenBy"]), tellerOf(b[u"givenBackBy"])};
            }
    // A deposit bill: collected, and what went back of it (refunded, or its
    // rest once it paid its order).
    for (const Json& b : store.area(u"depositBills")[u"bills"].toArray()) {
        const QString backAt = textOf(b, u"refundTime").isEmpty() ? textOf(b, u"consumeTime") : textOf(b, u"refundTime");
        const bool back = realOf(b, u"refundPrice") > 0;
        const bool booking = intOf(b, u"depositType") == 0;
        out << OtherTake{booking ? kOutBookingDeposit : kOutDeposit, booking ? u"预订订金"_s : u"桌台订金"_s, intOf(b, u"payType"),
                         realOf(b, u"payPrice"), textOf(b, u"payTime"), back ? backAt : QString(),
                         back ? realOf(b, u"refundPrice") : 0.0, staffTellerOf(b, u"userId", u"userName"),
                         staffTellerOf(b, u"refundUserId", u"refundUserName")};
    }
    // An on-account repayment collected, and given back when refunded.
    for (const Json& r : store.area(u"onAccount")[u"repayments"].toArray())
        if (!textOf(r, u"payTime").isEmpty()) {
            const bool refunded = intOf(r, u"state") == 2;
            out << OtherTake{kOutOnAccount, u"挂账还款"_s, intOf(r, u"payType"), realOf(r, u"payPrice"), textOf(r, u"payTime"),
                             refunded ? textOf(r, u"refundTime") : QString(), refunded ? realOf(r, u"payPrice") : 0.0,
                             tellerOf(r, u"uid", u"userName"), tellerOf(r, u"refundUid", u"refundUserName")};
        }
    return out;
}


// Whether an order's money was taken by a cashier: an order the customer
// placed and paid in an app of their own (the WeChat or Alipay mini-program,
// Douyin) was paid online without one, and so was a delivery platform's
// order (paid to the platform): each is a collection of the store apart
// from the cashiers'.
bool takenByCashier(const Json& order) {
    if (intOf(order, u"vazovevSource") > 0) return false;
    switch (intOf(order, u"orderChannel")) {
    case 1: case 5: case 13: return false;
    default: return true;
    }
}

// What a sale's tenders spent without bringing money in at the counter: the
// member's balance (its principal, taken in at the top-up), a prepaid card,
// on account, a deposit taken off the bill (taken in as the deposit). They
// are the sale's revenue, but no collection of the shift.
struct Spending {
    double balance = 0, iccard = 0, onAccount = 0, deposit = 0;
    double* of(qint64 payType) {
        switch (payType) {
        case 1: return &balance;
        case 16384: return &iccard;
        case 1048576: return &onAccount;
        case kDepositPayType: return &deposit;
        default: return nullptr;
        }
    }
};

// Who took an order's money: the cashier it records, else (a seeded order)
// the store's cashier.
qint64 cashierIdOf(const Json& order, const Json&) {
    return order[u"storeUid"].isNumber() ? intOf(order, u"storeUid") : kSeedCashierId;
}

// Who gave back a refund record's money: the staff member it names, else
// (a record from before the store kept its operator) the order's cashier.
qint64 refunderOf(const Json& record, const Json& order, const Json& shift) {
    const qint64 id = intOf(record, u"userId");
    return findStaffById(id) ? id : cashierIdOf(order, shift);
}

// What an order gave back in `period`, by pay type: each refund
// record of the period (a partial refund gives back only its own amounts),
// with `onlyBy` those its cashier gave back; a refunded order without
// records (a seeded one) gave back every tender, by its own cashier.
QHash<qint64, double> refundedWithin(const Json& order, const QList<Tender>& tenders, const Period& period,
                                     const Json& shift = Json(), std::optional<qint64> onlyBy = std::nullopt) {
    auto within = [&](const QString& time) { return period.contains(time); };
    const Json::Array& records = order[u"refundInfo"][u"refundDetail"].toArray();
    QHash<qint64, double> back;
    if (records.empty()) {
        if (onlyBy && cashierIdOf(order, shift) != *onlyBy) return back;
        if (intOf(order, u"refundState") == 2 && within(order[u"refundTime"].toString()))
            for (const Tender& t : tenders)
                if (!finGroupBuyPay(t.payType)) back[t.payType] = Decimal::add(back.value(t.payType, 0.0), t.amount, 2);
        return back;
    }
    RefundTally tally;
    for (const Json& record : records) {
        if (onlyBy && refunderOf(record, order, shift) != *onlyBy) continue;
        const QString time = textOf(record, u"refundTime");
        if (within(time.isEmpty() ? textOf(record, u"createTime") : time)) addRefundRecord(tally, order, record);
    }
    for (auto it = tally.tenders.cbegin(); it != tally.tenders.cend(); ++it)
        if (it.value() > 0) back[it.key()] = it.value();
    return back;
}

// The figures of the sales paid (and refunded) in the shift's period (up to `end`), as the
// preview detail and a record's day read them; with `onlyCashier`, of what
// that cashier took in and gave back alone: the sales sold and refunds
// given, the other business taken and given back, and with `storeCollections`
// (a cashier's own shift) what came in without a cashier besides.
Json figures(DemoStore& store, const Json& shift, const QString& end, std::optional<qint64> onlyCashier = std::nullopt,
             bool storeCollections = false) {
    const QString start = shift[u"startTime"].toString();
    const Period period = periodOf(shift, end);
    auto within = [&](const QString& time) { return period.contains(time); };
    std::map<qint64, PayRow> pays;
    std::map<qint64, TypeRow> types;
    PayRow total{.name = u"合计"_s};
    std::map<qint64, PayRow> nonCashierPays;
    PayRow nonCashierTotal{.name = u"合计"_s};
    TypeRow typeTotal;
    Spending spent;
    if (store.allOrders) {
        for (const Json* order : store.allOrders()) {
            // The mall's orders are paid to the brand online, not taken at the counter.
            if (!(*order)[u"isPaid"].toBool() || intOf(*order, u"isShop") == 1) continue;
            const bool byCashier = onlyCashier && !(storeCollections && !takenByCashier(*order));
            const bool sold = !byCashier || cashierIdOf(*order, shift) == *onlyCashier;
            const bool paidHere = sold && within((*order)[u"payTime"].toString());
            QList<Tender> tenders = tendersOf(*order);
            if (const double deposit = realOf(*order, u"reserveDeskDepositDeductPrice"); deposit > 0)
                tenders << Tender{kDepositPayType, u"订金"_s, deposit};
            // A group-buy coupon's revenue, under its kind's name as the daily
            // close and the reconciliation book it: the platform pays it, no
            // refund gives it back.
            for (const auto& [kind, coupon] : finCouponTenders(store, *order))
                if (coupon.revenue > 0) tenders << Tender{kind, coupon.name, coupon.revenue};
            const QHash<qint64, double> back =
                refundedWithin(*order, tenders, period, shift, byCashier ? onlyCashier : std::nullopt);
            if (!paidHere && back.isEmpty()) continue;
            const bool cashier = takenByCashier(*order);
            std::map<qint64, PayRow>& rows = cashier ? pays : nonCashierPays;
            double turnover = 0, paid = 0;
            for (const Tender& t : tenders) {
                // An order is given back whole when its money is: the coupons' part stays the platform's.
                if (!finGroupBuyPay(t.payType)) paid = Decimal::add(paid, t.amount, 2);
                if (!paidHere) continue;
                turnover = Decimal::add(turnover, t.amount, 2);
                if (double* spending = spent.of(t.payType)) {
                    *spending = Decimal::add(*spending, t.amount, 2);
                    continue;
                }
                PayRow& row = rows[t.payType];
                PayRow& sum = cashier ? total : nonCashierTotal;
                row.name = t.name;
                ++row.payNum, ++sum.payNum;
                for (PayRow* r : {&row, &sum}) {
                    r->payPrice = Decimal::add(r->payPrice, t.amount, 2);
                    r->salesPrice = Decimal::add(r->salesPrice, t.amount, 2);
                }
            }
            for (auto it = back.cbegin(); it != back.cend(); ++it) {
                const double v = it.value();
                turnover = Decimal::subt(turnover, v, 2);
                if (double* spending = spent.of(it.key())) {
                    *spending = Decimal::subt(*spending, v, 2);
                    continue;
                }
                PayRow& row = rows[it.key()];
                PayRow& sum = cashier ? total : nonCashierTotal;
                if (row.name.isEmpty()) {
                    const auto named = std::find_if(tenders.begin(), tenders.end(), [&](const Tender& t) { return t.payType == it.key(); });
                    row.name = named != tenders.end() ? named->name : payMethodName(store, it.key());
                }
                ++row.refundNum, ++sum.refundNum;
                // What is given back of a sale leaves its sales receipts too.
                for (PayRow* r : {&row, &sum}) {
                    r->refundPrice = Decimal::add(r->refundPrice, v, 2);
                    r->salesPrice = Decimal::subt(r->salesPrice, v, 2);
                }
            }
            // A valid order: paid in the period and not given back whole by its end.
            TypeRow& type = types[intOf(*order, u"orderType")];
            double refunded = 0;
            for (double v : refundedWithin(*order, tenders, Period{.end = end})) refunded = Decimal::add(refunded, v, 2);
            if (paidHere && !(paid > 0 && refunded >= paid)) {
                const qint64 guests = std::max<qint64>(1, intOf(*order, u"diningNum"));
                ++type.orders, ++typeTotal.orders;
                type.guests += guests, typeTotal.guests += guests;
            }
            type.turnover = Decimal::add(type.turnover, turnover, 2);
            typeTotal.turnover = Decimal::add(typeTotal.turnover, turnover, 2);
        }
    }
    // The other business of the shift: top-ups, card sales, table and
    // booking deposits and repayments, collected (and given back) in the
    // period, each in the row of the cashier who took or gave back its money.
    std::map<qint64, OutRow> outs;
    const auto tellerMatches = [&](const Teller& t) {
        return !onlyCashier || (t.known ? t.userId : kSeedCashierId) == *onlyCashier;
    };
    for (const OtherTake& take : otherTakes(store)) {
        const bool paidHere = within(take.payTime) && tellerMatches(take.takenBy);
        const bool refundedHere = within(take.refundTime) && tellerMatches(take.givenBackBy.known ? take.givenBackBy : take.takenBy);
        if (!paidHere && !refundedHere) continue;
        PayRow& row = pays[take.payType];
        if (row.name.isEmpty()) row.name = payMethodName(store, take.payType);
        OutRow& out = outs[take.kind];
        out.name = take.kindText;
        double net = 0;
        if (paidHere) {
            ++row.payNum, ++total.payNum, ++out.payNum;
            row.payPrice = Decimal::add(row.payPrice, take.amount, 2);
            total.payPrice = Decimal::add(total.payPrice, take.amount, 2);
            out.payPrice = Decimal::add(out.payPrice, take.amount, 2);
            net = take.amount;
        }
        if (refundedHere) {
            ++row.refundNum, ++total.refundNum, ++out.refundNum;
            row.refundPrice = Decimal::add(row.refundPrice, take.refundAmount, 2);
            total.refundPrice = Decimal::add(total.refundPrice, take.refundAmount, 2);
            out.refundPrice = Decimal::add(out.refundPrice, take.refundAmount, 2);
            net = Decimal::subt(net, take.refundAmount, 2);
        }
        double PayRow::*field = take.kind == kOutTopUp      ? &PayRow::topUpPrice
                                : take.kind == kOutCard      ? &PayRow::cardPrice
                                : take.kind == kOutOnAccount ? &PayRow::onAccountPrice
                                                             : &PayRow::depositPrice;
        row.*field = Decimal::add(row.*field, net, 2);
        total.*field = Decimal::add(total.*field, net, 2);
    }
    // The pay-code orders: paid by the customer scanning the store's code,
    // without a cashier, so the store's collections apart from the
    // cashiers' (a balance spent through one is spending, not collected).
    double payCodeBalance = 0;
    if (!onlyCashier || storeCollections)
        for (const Json& o : demoPayCodeOrders(store)) {
            if (!o[u"isPaid"].toBool()) continue;
            const bool paidHere = within(textOf(o, u"payTime"));
            const QList<Tender> tenders = tendersOf(o);
            const QHash<qint64, double> back = refundedWithin(o, tenders, period);
            if (!paidHere && back.isEmpty()) continue;
            OutRow& out = outs[kOutPayCode];
            out.name = u"收款码"_s;
            for (const Tender& t : tenders) {
                const double in = paidHere ? t.amount : 0.0, given = back.value(t.payType, 0.0);
                if (paidHere) ++out.payNum, out.payPrice = Decimal::add(out.payPrice, in, 2);
                if (given > 0) ++out.refundNum, out.refundPrice = Decimal::add(out.refundPrice, given, 2);
                if (t.payType == 1) {
                    payCodeBalance = Decimal::add(payCodeBalance, Decimal::subt(in, given, 2), 2);
                    continue;
                }
                PayRow& row = nonCashierPays[t.payType];
                if (row.name.isEmpty()) row.name = t.name;
                for (PayRow* r : {&row, &nonCashierTotal}) {
                    if (paidHere) ++r->payNum, r->payPrice = Decimal::add(r->payPrice, in, 2);
                    if (given > 0) ++r->refundNum, r->refundPrice = Decimal::add(r->refundPrice, given, 2);
                    r->payCodePrice = Decimal::add(r->payCodePrice, Decimal::subt(in, given, 2), 2);
                }
            }
        }
    Json outList = Json::array();
    OutRow outSum{.name = u"合计"_s};
    for (const auto& [kind, row] : outs) {
        outList.append(row.toJson(kind));
        outSum.payNum += row.payNum, outSum.refundNum += row.refundNum;
        outSum.payPrice = Decimal::add(outSum.payPrice, row.payPrice, 2);
        outSum.refundPrice = Decimal::add(outSum.refundPrice, row.refundPrice, 2);
    }
    Json payList = Json::array();
    auto netOf = [](const std::map<qint64, PayRow>& rows, qint64 payType) {
        auto it = rows.find(payType);
        return it == rows.end() ? 0.0 : Decimal::subt(it->second.payPrice, it->second.refundPrice, 2);
    };
    for (const auto& [payType, row] : pays) payList.append(row.toJson(payType));
    Json nonCashierList = Json::array();
    for (const auto& [payType, row] : nonCashierPays) nonCashierList.append(row.toJson(payType));

    Json typeList = Json::array();
    for (const auto& [type, row] : types) typeList.append(row.toJson(type, demoOrderTypeText(type)));
    const double income = Decimal::subt(total.payPrice, total.refundPrice, 2);
    const double nonCashierIncome = Decimal::subt(nonCashierTotal.payPrice, nonCashierTotal.refundPrice, 2);

    const Json outTotal = outSum.toJson(0);
    return Json::object({
        {u"balancePrice"_s, spent.balance},
        {u"balanceRewardPrice"_s, 0},
        {u"cashPrice"_s, netOf(pays, 4)},
        {u"iccardPrice"_s, spent.iccard},
        {u"onAccountPrice"_s, spent.onAccount},
        {u"reserveDeskPrice"_s, spent.deposit},
        {u"orderTypeList"_s, typeList},
        {u"orderTypeTotal"_s, typeTotal.toJson(0, u"合计"_s)},
        {u"outOrderList"_s, outList},
        {u"outOrderTotal"_s, outTotal},
        {u"payList"_s, payList},
        {u"payTotal"_s, total.toJson(0)},
        {u"endTime"_s, end},
        {u"pettyCash"_s, shift[u"pettyCash"].toReal()},
        {u"startTime"_s, start},
        {u"totalIncomePrice"_s, Decimal::add(income, nonCashierIncome, 2)},
        {u"payCodeBalancePrice"_s, payCodeBalance},
        {u"payCodeBalanceRewardPrice"_s, 0},
        {u"cashierIncomePrice"_s, income},
        {u"nonCashierIncomePrice"_s, nonCashierIncome},
        {u"cashierList"_s, Json::array({Json::object({{u"payList"_s, payList},
                                                      {u"payTotal"_s, total.toJson(0)},
                                                      {u"userId"_s, intOf(shift, u"userId")},
                                                      {u"userName"_s, shift[u"userName"].toString()}})})},
        {u"nonCashierPayList"_s, nonCashierList},
        {u"nonCashierPayTotal"_s, nonCashierTotal.toJson(0)},
        {u"handoverType"_s, 0},
    });
}

// A shift's figures in the terminal's language: the names of its tenders,
// order types and other business are the back-end's words; the remarks and
// the cashiers' names stay as typed.
Json figuresInLanguage(const fixture::RecordedRequest& request, Json day) {
    if (!DemoStore::inEnglish(request)) return day;
    static const QStringView lists[] = {u"payList", u"payTotal", u"nonCashierPayList", u"nonCashierPayTotal", u"orderTypeList",
                                        u"orderTypeTotal", u"outOrderList", u"outOrderTotal"};
    const auto worded = [&request](Json& figures) {
        for (QStringView key : lists)
            if (Json* list = figures.find(key)) *list = DemoStore::inLanguageOf(request, std::move(*list));
    };
    worded(day);
    if (Json* cashiers = day.find(u"cashierList"); cashiers && cashiers->isArray())
        for (Json& cashier : cashiers->toArray()) worded(cashier);
    return day;
}

// A shift handed over by shift has the collections of each cashier who
// took in or gave back money in it (the shift's own first, then in the
// order they first did): the by-cashier table.
Json cashierList(DemoStore& store, const Json& shift, const QString& end) {
    QList<qint64> ids{intOf(shift, u"userId")};
    QHash<qint64, QString> names{{ids.first(), shift[u"userName"].toString()}};
    const Period period = periodOf(shift, end);
    auto within = [&](const QString& time) { return period.contains(time); };
    // Each time a cashier took in or gave back money in the shift.
    QList<std::pair<QString, std::pair<qint64, QString>>> acts;
    if (store.allOrders)
        for (const Json* order : store.allOrders()) {
            if (!(*order)[u"isPaid"].toBool() || !takenByCashier(*order)) continue;
            if (const QString paid = (*order)[u"payTime"].toString(); within(paid))
                acts.append({paid, {cashierIdOf(*order, shift), (*order)[u"storeName"].toString()}});
            for (const Json& record : (*order)[u"refundInfo"][u"refundDetail"].toArray()) {
                const QString at = textOf(record, u"refundTime").isEmpty() ? textOf(record, u"createTime") : textOf(record, u"refundTime");
                const qint64 by = refunderOf(record, *order, shift);
                const Json* staff = findStaffById(by);
                if (within(at)) acts.append({at, {by, staff ? textOf(*staff, u"userName") : (*order)[u"storeName"].toString()}});
            }
        }
    // A collection whose record names no one (a seeded one) is the store's
    // cashier's money, as each cashier's figures count it: that cashier has
    // a block too, or the blocks would not add up to the shift's total.
    const auto whoOf = [](const Teller& t) -> std::pair<qint64, QString> {
        if (t.known) return {t.userId, t.userName};
        const Json* seed = findStaffById(kSeedCashierId);
        return {kSeedCashierId, seed ? textOf(*seed, u"userName") : QString()};
    };
    for (const OtherTake& take : otherTakes(store)) {
        if (within(take.payTime)) acts.append({take.payTime, whoOf(take.takenBy)});
        if (within(take.refundTime)) acts.append({take.refundTime, whoOf(take.givenBackBy.known ? take.givenBackBy : take.takenBy)});
    }
    std::stable_sort(acts.begin(), acts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [at, who] : acts) {
        if (ids.contains(who.first)) continue;
        ids << who.first;
        names.insert(who.first, who.second);
    }
    Json list = Json::array();
    for (qint64 id : ids) {
        const Json own = figures(store, shift, end, id);
        list.append(Json::object({{u"payList"_s, own[u"payList"]},
                                  {u"payTotal"_s, own[u"payTotal"]},
                                  {u"userId"_s, id},
                                  {u"userName"_s, names.value(id)}}));
    }
    return list;
}

// The figures of a shift as the store's handover type shows them: by
// shift, the store's with each cashier's as the shift was opened (`opened`);
// by cashier, its cashier's own collections and the store's taken without
// a cashier in its time.
Json shiftFigures(DemoStore& store, const Json& shift, const QString& end, const HandoverSettings& settings,
                  const Json& opened) {
    Json day = settings.type == 1 ? figures(store, shift, end)
                                  : figures(store, shift, end, intOf(opened, u"userId"), /*storeCollections=*/true);
    day.set(u"handoverType"_s, settings.type);
    if (settings.type == 1) day.set(u"cashierList"_s, cashierList(store, opened, end));
    return day;
}

// Orders of the shift still waiting: new ones not accepted, unpaid ones.
qint64 countState(DemoStore& store, const QString& start, qint64 state) {
    qint64 n = 0;
    if (store.allOrders)
        for (const Json* order : store.allOrders())
            if (intOf(*order, u"state") == state && intOf(*order, u"isShop") != 1 &&
                (*order)[u"createTime"].toString() >= start)
                ++n;
    return n;
}

QString money(double v) { return QString::number(v, 'f', 2); }

// The lines of the hand-over receipt.
QStringList receiptLines(const Json& record) {
    const Json& day = record[u"figures"];
    QStringList lines{u"收银员：%1"_s.arg(record[u"userName"].toString()),
                      u"开始时间：%1"_s.arg(record[u"startTime"].toString()),
                      u"结束时间：%1"_s.arg(record[u"endTime"].toString())};
    // The total collected is the cashiers' collections and those taken without a
    // cashier (paid in the customers' own apps): both are listed above it.
    for (const Json& pay : day[u"payList"].toArray())
        lines << u"%1：%2"_s.arg(pay[u"name"].toString(), money(pay[u"allPrice"].toReal()));
    if (!day[u"nonCashierPayList"].toArray().empty()) {
        lines << u"非收银收款："_s;
        for (const Json& pay : day[u"nonCashierPayList"].toArray())
            lines << u"%1：%2"_s.arg(pay[u"name"].toString(), money(pay[u"allPrice"].toReal()));
    }
    lines << u"收款合计：%1"_s.arg(money(day[u"totalIncomePrice"].toReal()))
          << u"备用金：%1"_s.arg(money(record[u"pettyCash"].toReal()))
          << u"上交金额：%1"_s.arg(money(record[u"submitAmount"].toReal()));
    return lines;
}

const Json* recordOf(DemoStore& store, qint64 id) {
    for (const Json& record : records(store).toArray())
        if (intOf(record, u"id") == id) return &record;
    return nullptr;
}

void installOpening(DemoStore& store) {
    store.on("GET", u"api/store/v1/assistant/handover/padCashStoreHandoverOpenCheck"_s,
             [&store](const fixture::RecordedRequest&) {
                 const Json* open = openShift(store);
                 // The cashier is the one signed in at the terminal.
                 const Json cashier = cashierOf(store);
                 const QString since = open ? (*open)[u"startTime"].toString() : QString();
                 // The sign-in is the terminal's, not the shift's.
                 const QString signedIn = store.signedIn ? store.signedIn()[u"signInTime"].toString() : QString();
                 return DemoStore::ok(Json::object({{u"brandName"_s, kBrandName},
                                                    {u"isOpen"_s, open != nullptr},
                                                    {u"loginTime"_s, signedIn.isEmpty() ? since : signedIn},
                                                    {u"openTime"_s, since},
                                                    {u"storeName"_s, kStoreName},
                                                    {u"userAvatar"_s, QString()},
                                                    {u"userMobile"_s, cashier[u"userMobile"]},
                                                    {u"userName"_s, cashier[u"userName"]},
                                                    {u"handoverType"_s, handoverSettings(store).type},
                                                    {u"handoverShift"_s, handoverSettings(store).type == 1
                                                                             ? handoverShifts()
                                                                             : Json::array()}}));
             });
    store.on("POST", u"api/store/v1/assistant/handover/padCashStoreHandoverOpen"_s,
             [&store](const fixture::RecordedRequest& request) {
                 const Json body = DemoStore::body(request);
                 const Json& petty = body[u"pettyCash"];
                 if (!petty.isNumber() || petty.toReal() < 0)
                     return DemoStore::refuse(kBadRequest, u"请输入正确的备用金"_s);
                 if (openShift(store)) return DemoStore::refuse(kShiftState, u"当前已开班，请勿重复开班"_s);
                 startShift(store, storeTime(store), petty.toReal(), cashierOf(store), holderOf(store));
                 return DemoStore::ok();
             });
}

void installHandover(DemoStore& store) {
    store.on("GET", u"api/store/v1/assistant/handover/padCashStoreHandoverPreview"_s,
             [&store](const fixture::RecordedRequest&) {
                 const QString now = storeTime(store);
                 const Json* open = openShift(store);
                 const Json shift = open ? *open : cashierOf(store);
                 const QString start = shift[u"startTime"].toString();
                 const HandoverSettings settings = handoverSettings(store);
                 // The overview's income is the open shift's as its detail and its
                 // hand-over count it: the cashier's own, in the store that hands
                 // over by cashier.
                 const Json day = open ? shiftFigures(store, shift, now, settings, shift) : Json::object();
                 return DemoStore::ok(Json::object({
                     {u"handoverRecordsId"_s, open ? intOf(shift, u"id") : 0},
                     {u"endTime"_s, now},
                     {u"isCrossDay"_s, open && crossesDay(start, now)},
                     // The earlier shifts not handed over (the store that hands over by shift has one).
                     {u"notHandedNum"_s, settings.type == 1 ? 1 : 0},
                     {u"nowDate"_s, now.left(10)},
                     {u"startTime"_s, start},
                     {u"storeName"_s, kStoreName},
                     {u"temporaryOrderNum"_s, 0},
                     {u"totalIncomePrice"_s, day[u"totalIncomePrice"].toReal()},
                     {u"cashierIncomePrice"_s, day[u"cashierIncomePrice"].toReal()},
                     {u"nonCashierIncomePrice"_s, day[u"nonCashierIncomePrice"].toReal()},
                     {u"unacceptedOrderNum"_s, open ? countState(store, start, kStateNew) : 0},
                     {u"unsettledOrderNum"_s, open ? countState(store, start, kStateUnpaid) : 0},
                     {u"handoverType"_s, settings.type},
                     {u"userAvatar"_s, QString()},
                     {u"userId"_s, intOf(shift, u"userId")},
                     {u"userMobile"_s, shift[u"userMobile"].toString()},
                     {u"userName"_s, shift[u"userName"].toString()},
                 }));
             });
    store.on("GET", u"api/store/v1/assistant/handover/padCashStoreHandoverPreviewDetail"_s,
             [&store](const fixture::RecordedRequest& request) {
                 const Json* open = openShift(store);
                 if (!open || queryInt(request, u"handoverRecordsId", 0) != intOf(*open, u"id"))
                     return DemoStore::refuse(kNoSuchRecord, u"交班记录不存在"_s);
                 return DemoStore::ok(
                     figuresInLanguage(request, shiftFigures(store, *open, storeTime(store), handoverSettings(store), *open)));
             });
    store.on("POST", u"api/store/v1/assistant/handover/padCashStoreHandoverNew"_s,
             [&store](const fixture::RecordedRequest& request) {
                 const Json body = DemoStore::body(request);
                 const Json* open = openShift(store);
                 if (!open || intOf(body, u"handoverRecordsId") != intOf(*open, u"id"))
                     return DemoStore::refuse(kNoSuchRecord, u"交班记录不存在或已交班"_s);
                 if (!body[u"submitAmount"].isNumber() || body[u"submitAmount"].toReal() < 0)
                     return DemoStore::refuse(kBadRequest, u"请输入正确的上交金额"_s);
                 // The back-end keeps amounts below ten million.
                 if (body[u"submitAmount"].toReal() > kLargestAmount || body[u"pettyCash"].toReal() > kLargestAmount)
                     return DemoStore::refuse(kBadRequest, u"上交金额超出范围"_s);
                 Json record = *open;
                 // The record and its receipt name the one who handed the shift over.
                 const Json by = cashierOf(store);
                 for (QStringView key : {u"userId", u"userMobile", u"userName"}) record.set(key.toString(), by[key]);
                 const QString now = storeTime(store);
                 record.set(u"endTime"_s, now);
                 // Handed over as the store hands over now: by shift or by cashier, blind or open.
                 const HandoverSettings settings = handoverSettings(store);
                 record.set(u"handoverType"_s, settings.type);
                 record.set(u"handoverMode"_s, settings.mode);
                 record.set(u"figures"_s, shiftFigures(store, record, now, settings, *open));
                 for (QStringView key : {u"pettyCash", u"submitAmount"}) record.set(key.toString(), body[key].toReal());
                 for (QStringView key : {u"pettyCashRemark", u"submitAmountRemark"})
                     record.set(key.toString(), body[key].toString());
                 // The receipt comes back in the answer; the terminal prints it itself.
                 Json printData = Json::array();
                 if (body[u"isPrint"].toBool() && store.ticketJobs)
                     for (Json& job : store.ticketJobs(u"交班单"_s, receiptLines(record), kHandoverPrintType))
                         printData.append(std::move(job));
                 const qint64 handedOver = intOf(*open, u"id");
                 records(store).toArray().insert(records(store).toArray().begin(), std::move(record));
                 Json::Array& still = openShifts(store).toArray();
                 still.erase(std::remove_if(still.begin(), still.end(),
                                            [&](const Json& s) { return intOf(s, u"id") == handedOver; }),
                             still.end());
                 store.changed();
                 return DemoStore::ok(Json::object({{u"printData"_s, std::move(printData)}}));
             });
}

void installRecords(DemoStore& store) {
    store.on("GET", u"api/store/v1/assistant/handover/padCashStoreHandoverRecordsListNew"_s,
             [&store](const fixture::RecordedRequest& request) {
                 // The range text: ["yyyy-MM-dd 00:00:00", "yyyy-MM-dd 23:59:59"].
                 auto range = Json::parse(request.queryValue(u"handoverTime").value_or(QString()).toUtf8());
                 const QString first = range && range->isArray() ? range->at(0).toString() : QString();
                 const QString last = range && range->isArray() ? range->at(1).toString() : QString();
                 const qint64 userId = queryInt(request, u"userId", 0);
                 Json all = Json::array();
                 for (const Json& r : records(store).toArray()) {
                     const QString end = r[u"endTime"].toString();
                     if ((userId != 0 && intOf(r, u"userId") != userId) || (!first.isEmpty() && end < first) ||
                         (!last.isEmpty() && end > last))
                         continue;
                     const QString start = r[u"startTime"].toString();
                     const Json& day = r[u"figures"];
                     all.append(Json::object({{u"duration"_s, durationText(start, end, DemoStore::inEnglish(request))},
                                              {u"endTime"_s, end},
                                              {u"extremely"_s, QString()},
                                              {u"handoverMode"_s, intOf(r, u"handoverMode")},
                                              {u"handoverType"_s, intOf(r, u"handoverType")},
                                              {u"id"_s, intOf(r, u"id")},
                                              {u"incomePrice"_s, day[u"totalIncomePrice"].toReal()},
                                              {u"cashierIncomePrice"_s, day[u"cashierIncomePrice"].toReal()},
                                              {u"nonCashierIncomePrice"_s, day[u"nonCashierIncomePrice"].toReal()},
                                              {u"isCrossDay"_s, crossesDay(start, end)},
                                              {u"startTime"_s, start},
                                              {u"userAvatar"_s, QString()},
                                              {u"userId"_s, intOf(r, u"userId")},
                                              {u"userMobile"_s, r[u"userMobile"].toString()},
                                              {u"userName"_s, r[u"userName"].toString()}}));
                 }
                 return DemoStore::ok(pageOf(all, queryInt(request, u"page", 1), queryInt(request, u"pageSize", 10)));
             });
    store.on("GET", u"api/store/v1/assistant/handover/padCashStoreHandoverRecordsDetailNew"_s,
             [&store](const fixture::RecordedRequest& request) {
                 const Json* record = recordOf(store, queryInt(request, u"recordId", 0));
                 if (!record) return DemoStore::refuse(kNoSuchRecord, u"交班记录不存在"_s);
                 Json day = (*record)[u"figures"];
                 day.remove(u"handoverType"_s);
                 day.set(u"date"_s, (*record)[u"endTime"].toString().left(10));
                 for (QStringView key : {u"pettyCash", u"submitAmount"}) day.set(key.toString(), (*record)[key].toReal());
                 for (QStringView key : {u"pettyCashRemark", u"submitAmountRemark"})
                     day.set(key.toString(), (*record)[key].toString());
                 return DemoStore::ok(Json::object({{u"endTime"_s, (*record)[u"endTime"]},
                                                    {u"list"_s, Json::array({figuresInLanguage(request, std::move(day))})},
                                                    {u"startTime"_s, (*record)[u"startTime"]},
                                                    {u"handoverType"_s, intOf(*record, u"handoverType")}}));
             });
    store.on("POST", u"api/store/v1/assistant/handover/padCashStoreHandoverRecordsPrintNew"_s,
             [&store](const fixture::RecordedRequest& request) {
                 if (!recordOf(store, intOf(DemoStore::body(request), u"recordId")))
                     return DemoStore::refuse(kNoSuchRecord, u"交班记录不存在"_s);
                 return DemoStore::ok();
             });
    store.on("GET", u"api/store/v1/assistant/handover/padCashStoreHandoverUnfinishedRecordsList"_s,
             [&store](const fixture::RecordedRequest& request) {
                 Json all = Json::array();
                 const HandoverSettings settings = handoverSettings(store);
                 QList<Json> unfinished;
                 // The store's shifts not handed over: every cashier's own, or the store's one.
                 const qint64 userId = queryInt(request, u"userId", 0);
                 for (const Json& open : openShifts(store).toArray())
                     if (open[u"byShift"].toBool() == (settings.type == 1) && (userId == 0 || intOf(open, u"userId") == userId))
                         unfinished << open;
                 if (settings.type == 1 && (userId == 0 || userId == kSeedCashierId)) unfinished << pendingShift(store);
                 for (const Json& shift : unfinished) {
                     const QString start = shift[u"startTime"].toString();
                     all.append(Json::object({{u"duration"_s, durationText(start, storeTime(store), DemoStore::inEnglish(request))},
                                              {u"handoverMode"_s, settings.mode},
                                              {u"id"_s, intOf(shift, u"id")},
                                              {u"startTime"_s, start},
                                              {u"userAvatar"_s, QString()},
                                              {u"userId"_s, intOf(shift, u"userId")},
                                              {u"userMobile"_s, shift[u"userMobile"]},
                                              {u"userName"_s, shift[u"userName"]},
                                              {u"handoverType"_s, settings.type}}));
                 }
                 return DemoStore::ok(pageOf(all, queryInt(request, u"page", 1), queryInt(request, u"pageSize", 10)));
             });
    store.on("GET", u"api/store/v1/assistant/handover/padCashStoreHandoverStaffList"_s,
             [](const fixture::RecordedRequest&) { return DemoStore::ok(Json::object({{u"list"_s, staffList()}})); });
}

}  // namespace shift_area

// A pay method's name: the store's own methods by theirs.
QString payMethodName(const DemoStore& store, qint64 payType) {
    const Json methods = store.seedData(u"member_sales.json"_s, u"member_sales/customPayments");
    for (const Json& m : methods[u"list"].toArray())
        if (intOf(m, u"payType") == payType) return m[u"name"].toString();
    return payTypeName(payType);
}

QrChannel qrChannelOf(qint64 qrPayType) {
    if (qrPayType == 2) return {u"wechatPrice"_s, 2, payTypeName(2)};
    if (qrPayType == kUnionPayType) return {u"unionPrice"_s, kUnionPayType, payTypeName(kUnionPayType)};
    return {u"alipayPrice"_s, 3, payTypeName(3)};
}

QList<Tender> tendersOf(const Json& order) {
    QList<Tender> out;
    auto add = [&](qint64 payType, const QString& name, double amount) {
        if (amount > 0) out << Tender{payType, name, amount};
    };
    add(4, payTypeName(4), Decimal::subt(order[u"cashPrice"].toReal(), order[u"giveChangePrice"].toReal(), 2));
    static const std::pair<qint64, const char16_t*> others[] = {
        {2, u"wechatPrice"}, {3, u"alipayPrice"}, {kUnionPayType, u"unionPrice"}, {1, u"balancePrice"}, {16384, u"iccardPrice"},
        {1048576, u"onAccountPrice"}};
    for (const auto& [payType, key] : others) add(payType, payTypeName(payType), order[QStringView(key)].toReal());
    // The store's own methods, each under its own type: a split with cash
    // keeps the cash and the method apart.
    for (const CustomTender& c : customTendersOf(order)) add(c.payType, c.name, c.amount);
    if (out.isEmpty()) {
        // An order that names only its pay type and amount.
        const QString text = order[u"payTypeText"].toString();
        add(intOf(order, u"payType"), text.isEmpty() ? u"其他"_s : text, order[u"payPrice"].toReal());
    }
    return out;
}

double paidAmountOf(const Json& order) {
    double paid = order[u"reserveDeskDepositDeductPrice"].isNumber() ? order[u"reserveDeskDepositDeductPrice"].toReal() : 0.0;
    for (const Tender& t : tendersOf(order)) paid = Decimal::add(paid, t.amount, 2);
    return paid;
}

const Json* findStaff(QStringView account) {
    static const Json staff = shift_area::staffList();
    for (const Json& member : staff.toArray())
        if (member[u"userMobile"].toString() == account) return &member;
    return nullptr;
}

const Json* findStaffById(qint64 userId) {
    static const Json staff = shift_area::staffList();
    for (const Json& member : staff.toArray())
        if (intOf(member, u"userId") == userId) return &member;
    return nullptr;
}

Json cashierNow(const DemoStore& store) { return shift_area::cashierOf(store); }

void installShiftRules(DemoStore& store) {
    // The first run of the demo: the store's cashier's shift and the one of
    // the store that hands over by shift, open since the start of the day.
    if (!shift_area::shiftArea(store).find(u"open") && !shift_area::shiftArea(store).find(u"openShifts") &&
        shift_area::records(store).size() == 0) {
        const QString dayStart = store.now().date().toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s;
        const Json cashier = shift_area::staffList().at(0);
        shift_area::startShift(store, dayStart, 0, cashier, {.byShift = false, .userId = intOf(cashier, u"userId")});
        shift_area::startShift(store, dayStart, 0, cashier, {.byShift = true});
    }
    shift_area::installOpening(store);
    shift_area::installHandover(store);
    shift_area::installRecords(store);
}

}  // namespace kelo::demo
