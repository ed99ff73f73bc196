// The demo store's on-account customers and its stock-management daily close.
//
// On account: 45 account holders (one with a PIN, one with nothing charged),
// the orders each charged to the account and not yet repaid, every holder's
// account records (charges, a cancelled charge, repayments and a voided
// one) and the repayments collected, one of them refunded. A repayment by
// cash or a custom method is paid by its submit; one by a code is paid at the
// status check after `payChecksUntilPaid` that find it unpaid. A repayment
// writes off the chosen orders (or the oldest ones, by account) and its
// refund gives them back.
//
// Daily close: the day's figures from the store's orders of that day, as the
// finance reports sum them (demo_finance_day.h); the days closed (some of
// the last weeks at the first start), each close keeping the figures it
// closed.
#include "demo_finance_day.h"
#include "demo_order_steps.h"
#include "demo_store.h"

#include <QDateTime>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

using R = const fixture::RecordedRequest&;

// Codes handed to DemoStore::refuse by the handlers in install: bad input, an unknown holder or
// repayment, an action the current state does not allow, and a wrong PIN.
constexpr qint64 kAccountBadRequest = 40001;
constexpr qint64 kAccountNotFound = 40400;
constexpr qint64 kAccountState = 40901;
constexpr qint64 kAccountPinWrong = 40302;
constexpr qint64 kCashPayType = 4;

const QString kOnAccount = u"api/store/v1/onAccount/"_s;
const QString kOnAccountAssistant = u"api/store/v1/assistant/onAccount/"_s;
const QString kVazovev = u"api/store/v1/assistant/vazovevPsi/"_s;

// Amounts are doubles, so sums and differences pass through here to drop binary noise: 30.5 - 20 -
// 10.5 has to come out as a plain zero. Halves round away from zero.
double cents(double v) { return std::round(v * 100) / 100; }

// FullyDecoded turns percent-encoded text back into characters; without it a Chinese name typed as
// keywords would not match the stored names.
QString queryText(R r, const QString& key) {
    return QUrlQuery(r.query).queryItemValue(key, QUrl::FullyDecoded);
}

// An unlisted pay type still gets a text, the general "other payment" one, so custom methods need
// no entry here.
QString payTypeText(qint64 payType) {
    switch (payType) {
    case 4: return u"现金支付"_s;
    case 2: return u"微信支付"_s;
    case 8: return u"支付宝"_s;
    case 7: return u"转账"_s;
    default: return u"其他支付"_s;
    }
}

// Holds the rules, not the data: everything lives in the store's JSON under "onAccount", as the
// lists persons, charges, records, repayments and closes. A charge carries its price and the part
// repaid so far, and what a holder owes is always worked out from the charges. Records are a
// journal for display, and repayments remember which charges they wrote off. Must be owned by a
// shared_ptr before install runs, because install calls shared_from_this.
class OnAccountArea : public std::enable_shared_from_this<OnAccountArea> {
public:
    explicit OnAccountArea(DemoStore& store) : store_(store) {}

    Json& area() { return store_.area(u"onAccount"); }
    // Creates the list on first use, so callers never meet a missing one. The result refers to the
    // store's own JSON: changing an entry through it changes the store.
    Json& list(const QString& key) {
        if (!area().find(key)) area().set(key, Json::array());
        return *area().find(key);
    }

    // The time is always 12 minutes past the given hour: timeAgo(8, 15) is 15:12 eight days back.
    QString timeAgo(qint64 days, int hour) const {
        // Never ahead of now: today's 01:12 has not come yet at 00:05.
        const QDateTime now = store_.now();
        return std::min(QDateTime(now.date().addDays(-days), QTime(hour, 12, 0)), now).toString(u"yyyy-MM-dd HH:mm:ss"_s);
    }

    // Fills the area once. The persons list doubles as the mark that this has happened, so an area
    // that already has it keeps its holders, charges and closes untouched.
    void seed() {
        if (area().find(u"persons")) return;
        static const char16_t* const names[] = {u"张会计", u"李经理", u"王老师", u"赵工", u"钱总", u"孙主任", u"周店长", u"吴采购", u"郑秘书"};
        for (int i = 0; i < 45; ++i) {
            const qint64 id = 601 + i;
            const QString name = i < 9 ? QString::fromUtf16(names[i]) : u"挂账客户%1"_s.arg(i + 1);
            // The first holder differs from the rest: a limit of 2000 instead of 1000, and a PIN
            // that is switched on. The ids run from 601 to 645.
            list(u"persons"_s).append(Json::object({{u"id"_s, id},
                                                    {u"name"_s, name},
                                                    {u"mobile"_s, u"1380000%1"_s.arg(1000 + i)},
                                                    {u"remark"_s, i == 0 ? u"财务部月结"_s : QString()},
                                                    {u"amount"_s, i == 0 ? 2000.0 : 1000.0},
                                                    {u"openPayPassword"_s, qint64(i == 0 ? 1 : 0)},
                                                    {u"pin"_s, i == 0 ? u"123456"_s : QString()}}));
            if (i == 1) continue;  // 李经理 has nothing charged
            // Three charges for the first holder, then two for an odd i and one for an even i.
            const int charges = i == 0 ? 3 : 1 + i % 2;
            // The first holder gets 30.5, 40.5 and 50.5, charged one, two and three days ago,
            // 121.5 together. Adding i to the price and i % 5 to the days keeps the holders from
            // looking alike.
            for (int c = 0; c < charges; ++c) charge(id, 30.5 + 10 * c + i, c + 1 + i % 5);
        }
        // A cancelled charge, a repayment and a voided one for the first holder.
        const Json first = list(u"charges"_s).at(0);
        // Only a journal line: no charge is added or removed for it, so the 12.0 does not count in
        // what the holder owes.
        addRecord(601, 1, first[u"orderId"].toInt(), first[u"orderNo"].toString(), 12.0, 0, 0, 4, timeAgo(8, 15));
        // Names no charges, so it is written off in list order: 20 of the first charge's 30.5,
        // which leaves 10.5 open there.
        const qint64 paid = addRepayment(601, {}, 20.0, 0, 4, timeAgo(7, 10), false);
        // Worth 16 with its discount: it takes the 10.5 left on the first charge and 5.5 of the
        // second. The refund below gives both parts back, so the holder ends up owing 121.5 - 20 =
        // 101.5.
        const qint64 voided = addRepayment(601, {}, 15.5, 0.5, 7, timeAgo(6, 11), false);
        refund(voided, u"客户多付"_s, timeAgo(5, 16));
        Q_UNUSED(paid);
        // Days 3, 6, 7 and 11 are left out, so there are recent days still open to close. Each
        // close is stamped 01:12 on the day after the one it closes, hence d - 1.
        for (qint64 d : {1, 2, 4, 5, 8, 9, 10, 12})
            list(u"closes"_s).append(closeOf(store_.now().date().addDays(-d), timeAgo(d - 1, 1), false));
        store_.changed();
    }

    // A close run now keeps the figures it closed; a seeded one (`closed`
    // false) reads its day when it is listed, as the rest of the store (the
    // orders, the bookings) is seeded after it.
    Json closeOf(const QDate& day, const QString& createTime, bool closed = true) {
        Json close = Json::object({{u"dailyDate"_s, day.toString(u"yyyy-MM-dd"_s)},
                                   {u"createTime"_s, createTime},
                                   {u"id"_s, store_.nextId(u"vazovevClose", 1)},
                                   {u"operatorMobile"_s, u"13800000000"_s},
                                   {u"operatorName"_s, u"演示收银员"_s},
                                   {u"storeId"_s, qint64(2001)}});
        // Without figures the entry is only a date and a stamp, and withFigures fills them in on a
        // copy whenever the closes are listed.
        if (closed) withFigures(close);
        return close;
    }
    // The close's figures of its day, unless it has them.
    void withFigures(Json& close) {
        // orderTotal is the mark that the figures are already kept. Without this test, listing a
        // close would recount its day and lose the figures it was closed with.
        if (close.find(u"orderTotal")) return;
        const FinOrderDay figures = finOrderDay(store_, QDate::fromString(close[u"dailyDate"].toString(), u"yyyy-MM-dd"_s));
        // What was received goes in as the cost and what was receivable as the total;
        // vazovevPsiDailyGet pairs them the same way.
        close.set(u"orderCost"_s, figures.received);
        close.set(u"orderOidcount"_s, figures.orders);
        close.set(u"orderTotal"_s, figures.receivable);
    }

    // Adds a seeded charge together with its journal line, and the two must stay in step. The
    // credit limit is not checked here; chargeOnAccount does that for sales made at the till.
    void charge(qint64 personId, double price, qint64 daysAgo) {
        const qint64 id = store_.nextId(u"onAccountCharge", 9001);
        // Derived from the charge's id, so each seeded charge has its own order: id 9001 gives
        // order 889001 and number GZ889001.
        const qint64 orderId = 880000 + id;
        const QString orderNo = u"GZ%1"_s.arg(orderId);
        list(u"charges"_s).append(Json::object({{u"id"_s, id},
                                                {u"personId"_s, personId},
                                                {u"orderId"_s, orderId},
                                                {u"orderNo"_s, orderNo},
                                                {u"createTime"_s, timeAgo(daysAgo, 12)},
                                                {u"price"_s, cents(price)},
                                                {u"repaymentPrice"_s, 0.0},
                                                {u"remark"_s, QString()}}));
        addRecord(personId, 0, orderId, orderNo, cents(price), 0, cents(price), 0, timeAgo(daysAgo, 12));
    }

    // Appends one line to the journal and returns its id. Types are 0 charge, 1 charge taken back,
    // 2 repayment and 3 repayment refunded. For types 0 and 1 orderId is the sale's order, for 2
    // and 3 it is the repayment's id. Nothing here touches a balance, so the caller must change
    // the charges itself.
    qint64 addRecord(qint64 personId, qint64 type, qint64 orderId, const QString& orderNo, double price, double discount,
                     double due, qint64 payType, const QString& time) {
        const qint64 id = store_.nextId(u"onAccountRecord", 7001);
        static const char16_t* const types[] = {u"挂账消费", u"撤销挂账", u"销账还款", u"撤销还款"};
        // The cashier is the one at the till at the moment of the call, even when the time passed
        // in lies days back, as it does for seeded lines.
        const Json by = cashierNow(store_);
        // The type is clamped to the four texts, so an unexpected one cannot read past the table.
        // A charge shows "on account" as its way of paying whatever payType says, since no money
        // has moved yet.
        Json record = Json::object({{u"personId"_s, personId},
                                    {u"channel"_s, qint64(1)},
                                    {u"channelText"_s, u"收银台"_s},
                                    {u"createTime"_s, time},
                                    {u"discountPrice"_s, discount},
                                    {u"id"_s, id},
                                    {u"orderId"_s, orderId},
                                    {u"orderNo"_s, orderNo},
                                    {u"orderType"_s, type},
                                    {u"orderTypeText"_s, QString::fromUtf16(types[std::clamp<qint64>(type, 0, 3)])},
                                    {u"payType"_s, payType},
                                    {u"payTypeText"_s, type == 0 ? u"挂账"_s : payTypeText(payType)},
                                    {u"price"_s, price},
                                    {u"remark"_s, QString()},
                                    {u"storeWaitPayPrice"_s, due},
                                    {u"uid"_s, intOf(by, u"userId")},
                                    {u"userMobile"_s, by[u"userMobile"]},
                                    {u"userName"_s, by[u"userName"]}});
        list(u"records"_s).append(std::move(record));
        return id;
    }

    // Gives the stored holder itself, so set on the result edits the store, or null when the id is
    // unknown. Handlers turn that null into a refusal.
    Json* person(qint64 id) {
        for (Json& p : list(u"persons"_s).toArray())
            if (p[u"id"].toInt() == id) return &p;
        return nullptr;
    }

    // What the holder still owes: the price less the repaid part, summed over all their charges.
    // Charges paid in full add zero. It is recounted on each call, so no running total has to be
    // kept in step with repayments and refunds.
    double used(qint64 personId) {
        double sum = 0;
        for (const Json& c : list(u"charges"_s).toArray())
            if (c[u"personId"].toInt() == personId) sum += c[u"price"].toReal() - c[u"repaymentPrice"].toReal();
        return cents(sum);
    }

    // Fields are copied one by one so that the stored PIN stays out of the answer. withPin adds
    // only the flag telling whether a PIN is switched on, which the list shows and the detail
    // leaves out.
    Json personItem(const Json& p, bool withPin) {
        const double usedAmount = used(p[u"id"].toInt());
        Json out = Json::object({{u"amount"_s, p[u"amount"].toReal()},
                                 {u"id"_s, p[u"id"].toInt()},
                                 {u"mobile"_s, p[u"mobile"].toString()},
                                 {u"name"_s, p[u"name"].toString()}});
        if (withPin) out.set(u"openPayPassword"_s, p[u"openPayPassword"].toInt());
        out.set(u"remark"_s, p[u"remark"].toString());
        // The credit left: a limit of 2000 with 101.5 used gives 1898.5.
        out.set(u"surplusAmount"_s, cents(p[u"amount"].toReal() - usedAmount));
        out.set(u"usedAmount"_s, usedAmount);
        return out;
    }

    // A holder as the checkout's search lists one: every holder of the demo
    // is a person of the store's own staff (department and identity 1).
    Json checkoutItem(const Json& p) {
        const double usedAmount = used(p[u"id"].toInt());
        return Json::object({{u"departmentType"_s, qint64(1)},
                             {u"id"_s, p[u"id"].toInt()},
                             {u"identityType"_s, qint64(1)},
                             {u"mobile"_s, p[u"mobile"].toString()},
                             {u"name"_s, p[u"name"].toString()},
                             {u"openPayPassword"_s, p[u"openPayPassword"].toInt()},
                             {u"remark"_s, p[u"remark"].toString()},
                             {u"surplusAmount"_s, cents(p[u"amount"].toReal() - usedAmount)},
                             {u"usedAmount"_s, usedAmount}});
    }

    // The holder's charges that still have something due, in list order, as pointers to the stored
    // entries so settle can write to them. Charges must not be added or erased while the result is
    // in use. The 0.001 margin is far below a cent: it keeps a paid charge from counting as open
    // through a rounding remainder.
    QList<Json*> openCharges(qint64 personId) {
        QList<Json*> out;
        for (Json& c : list(u"charges"_s).toArray())
            if (c[u"personId"].toInt() == personId && c[u"price"].toReal() - c[u"repaymentPrice"].toReal() > 0.001) out << &c;
        return out;
    }

    // The stored repayment itself, or null. It is found whatever its state, including one still
    // waiting for a code payment.
    Json* repayment(qint64 id) {
        for (Json& o : list(u"repayments"_s).toArray())
            if (o[u"id"].toInt() == id) return &o;
        return nullptr;
    }

    // A repayment order: paid at once unless it waits for a code payment.
    qint64 addRepayment(qint64 personId, const QList<qint64>& orderIds, double price, double discount, qint64 payType,
                        const QString& time, bool waiting, qint64 repaymentType = 1) {
        // price is the money handed over and discount the part waived; the order's own price is
        // their sum. With 15.5 and 0.5 it stores payPrice 15.5 and price 16. State is 0 while
        // waiting, 1 once paid and 2 after a refund. Whether the amount exceeds the debt is not
        // tested here but in repayment-submit.
        const qint64 id = store_.nextId(u"onAccountRepayment", 5001);
        // An unknown holder gives a null here, and the name and mobile are then left empty.
        const Json* p = person(personId);
        const Json by = cashierNow(store_);
        Json ids = Json::array();
        for (qint64 o : orderIds) ids.append(Json(o));
        list(u"repayments"_s).append(Json::object({
            {u"channel"_s, qint64(1)}, {u"channelText"_s, u"收银台"_s}, {u"discountPrice"_s, cents(discount)}, {u"id"_s, id},
            {u"orderNo"_s, u"HK%1"_s.arg(id + 100000)}, {u"payPrice"_s, cents(price)}, {u"payTime"_s, waiting ? QString() : time},
            {u"payType"_s, payType}, {u"payTypeText"_s, payTypeText(payType)}, {u"personId"_s, personId},
            {u"personCode"_s, u"P%1"_s.arg(personId)}, {u"personMobile"_s, p ? (*p)[u"mobile"].toString() : QString()},
            {u"personName"_s, p ? (*p)[u"name"].toString() : QString()}, {u"price"_s, cents(price + discount)},
            {u"refundChannel"_s, qint64(0)}, {u"refundChannelText"_s, QString()}, {u"refundRemark"_s, QString()},
            {u"refundUid"_s, qint64(0)}, {u"refundUserMobile"_s, QString()}, {u"refundUserName"_s, QString()},
            {u"refundTime"_s, u"0000-00-00 00:00:00"_s}, {u"remark"_s, QString()}, {u"state"_s, qint64(waiting ? 0 : 1)},
            {u"stateText"_s, u"收款"_s}, {u"storeId"_s, qint64(2001)}, {u"storeName"_s, u"演示门店"_s},
            // Collected by the cashier at the till.
            {u"uid"_s, intOf(by, u"userId")}, {u"userMobile"_s, by[u"userMobile"]}, {u"userName"_s, by[u"userName"]},
            {u"orderIds"_s, ids},
            {u"repaymentType"_s, repaymentType}, {u"writeOffs"_s, Json::array()}, {u"checks"_s, qint64(0)}}));
        // The order is fetched from the list again because settle has to write to the stored
        // entry. A waiting one is left alone until check-order-pay settles it.
        if (!waiting) settle(*repayment(id), time);
        return id;
    }

    // Writes the repayment off the chosen orders (or the oldest, by account).
    void settle(Json& order, const QString& time) {
        const qint64 personId = order[u"personId"].toInt();
        // Starts from price, which includes the discount, so the waived part clears debt just as
        // the money does.
        double left = order[u"price"].toReal();
        QList<qint64> chosen;
        for (const Json& i : order[u"orderIds"].toArray()) chosen << i.toInt();
        Json offs = Json::array();
        for (Json* c : openCharges(personId)) {
            if (left <= 0.001) break;
            // Type 2 pays only the chosen charges, matched by the charge's id and not by its
            // orderId. Any other type takes the open charges as they come in the list.
            if (order[u"repaymentType"].toInt() == 2 && !chosen.contains((*c)[u"id"].toInt())) continue;
            const double due = (*c)[u"price"].toReal() - (*c)[u"repaymentPrice"].toReal();
            // Takes the whole due or whatever is left, if less. With 16 left and dues of 10.5 and
            // 40.5, the first charge gets 10.5 and the second 5.5, and the loop ends at zero.
            const double off = cents(std::min(due, left));
            c->set(u"repaymentPrice"_s, cents((*c)[u"repaymentPrice"].toReal() + off));
            // Rounded at every step so the remainder reaches zero and does not leave a sliver to
            // write off against the next charge.
            left = cents(left - off);
            // The exact part taken from each charge is kept, as a refund could not work it out
            // later once other repayments have touched the same charge.
            offs.append(Json::object({{u"chargeId"_s, (*c)[u"id"].toInt()}, {u"amount"_s, off}}));
        }
        order.set(u"writeOffs"_s, offs);
        order.set(u"state"_s, qint64(1));
        order.set(u"payTime"_s, time);
        const qint64 record = addRecord(personId, 2, order[u"id"].toInt(), order[u"orderNo"].toString(),
                                        order[u"price"].toReal(), order[u"discountPrice"].toReal(), 0,
                                        order[u"payType"].toInt(), time);
        // Lets repayment-order-detail find this repayment from its journal line as well as from
        // its own id.
        order.set(u"recordId"_s, record);
    }

    // Only a paid repayment can be refunded. An unknown id, one still waiting and one already
    // refunded all return false before anything is changed, so the same write-offs are never given
    // back twice.
    bool refund(qint64 id, const QString& remark, const QString& time) {
        Json* order = repayment(id);
        if (!order || (*order)[u"state"].toInt() != 1) return false;
        // Puts back what each write-off took, so the holder's used amount rises again by the same
        // sum. A charge that has since been taken off the account is no longer found and is passed
        // over. The write-offs stay on the order, so its detail can still show them.
        for (const Json& off : (*order)[u"writeOffs"].toArray())
            for (Json& c : list(u"charges"_s).toArray())
                if (c[u"id"].toInt() == off[u"chargeId"].toInt())
                    c.set(u"repaymentPrice"_s, cents(c[u"repaymentPrice"].toReal() - off[u"amount"].toReal()));
        order->set(u"state"_s, qint64(2));
        order->set(u"stateText"_s, u"退款"_s);
        order->set(u"refundTime"_s, time);
        order->set(u"refundRemark"_s, remark);
        order->set(u"refundChannel"_s, qint64(1));
        order->set(u"refundChannelText"_s, u"收银台"_s);
        // Given back out of the drawer of the cashier at the till.
        const Json by = cashierNow(store_);
        order->set(u"refundUserName"_s, by[u"userName"]);
        order->set(u"refundUserMobile"_s, by[u"userMobile"]);
        order->set(u"refundUid"_s, intOf(by, u"userId"));
        // The journal line carries the repayment's full price, discount included, because that is
        // the debt that came back.
        addRecord((*order)[u"personId"].toInt(), 3, id, (*order)[u"orderNo"].toString(), (*order)[u"price"].toReal(), 0, 0,
                  (*order)[u"payType"].toInt(), time);
        return true;
    }

    // Copies only the named fields, which keeps the bookkeeping ones (orderIds, writeOffs, checks,
    // never, recordId) out of the answers. A new field on a repayment stays hidden until it is
    // named here.
    Json listItem(const Json& order) {
        static const QStringList keys{u"channel"_s, u"channelText"_s, u"discountPrice"_s, u"id"_s, u"orderNo"_s, u"payPrice"_s,
                                      u"payTime"_s, u"payType"_s, u"payTypeText"_s, u"personId"_s, u"personMobile"_s,
                                      u"personName"_s, u"price"_s, u"refundChannel"_s, u"refundChannelText"_s,
                                      u"refundRemark"_s, u"refundTime"_s, u"refundUid"_s, u"refundUserMobile"_s,
                                      u"refundUserName"_s, u"remark"_s, u"state"_s, u"storeId"_s, u"storeName"_s, u"uid"_s,
                                      u"userMobile"_s, u"userName"_s, u"personCode"_s, u"stateText"_s};
        Json out = Json::object();
        for (const QString& k : keys) out.set(k, order[k]);
        return out;
    }

    void install();

private:
    // Not owned: the store holds the handlers, the handlers hold this object, and this object only
    // refers back to the store, so no ownership cycle forms.
    DemoStore& store_;
};

void OnAccountArea::install() {
    seed();
    // Each rule holds the area: it lives as long as they do.
    auto self = shared_from_this();
    DemoStore& s = store_;
    // Captures by reference, which is fine because get and post are used only while install runs;
    // the handlers capture this and self instead.
    auto get = [&s](const QString& path, DemoStore::Handler h) { s.on("GET", path, std::move(h)); };
    auto post = [&s](const QString& path, DemoStore::Handler h) { s.on("POST", path, std::move(h)); };

    get(kOnAccount + u"person-list"_s, [this, self](R r) {
        const QString keywords = queryText(r, u"keywords"_s);
        Json all = Json::array();
        // Empty keywords list every holder. Otherwise the name may contain them anywhere, while a
        // mobile has to end with them, as when only the last digits are typed.
        for (const Json& p : list(u"persons"_s).toArray())
            if (keywords.isEmpty() || p[u"name"].toString().contains(keywords) || p[u"mobile"].toString().endsWith(keywords))
                all.append(personItem(p, true));
        Json page = pageOf(all, queryInt(r, u"page", 1), queryInt(r, u"pageSize", 20));
        page.set(u"personOnAccount"_s, qint64(1));
        return DemoStore::ok(std::move(page));
    });
    // The checkout's search: every holder whose name holds the keywords or
    // whose mobile ends with them, with the credit each has left.
    get(kOnAccountAssistant + u"person-list"_s, [this, self](R r) {
        const QString keywords = queryText(r, u"keywords"_s);
        // Unlike the list above, empty keywords find nobody here, and the answer is not paged.
        Json found = Json::array();
        for (const Json& p : list(u"persons"_s).toArray())
            if (!keywords.isEmpty() && (p[u"name"].toString().contains(keywords) || p[u"mobile"].toString().endsWith(keywords)))
                found.append(checkoutItem(p));
        return DemoStore::ok(Json::object({{u"list"_s, std::move(found)}}));
    });
    // Lets the rest of the store ask for a holder's remaining credit. No value means there is no
    // such holder, which is different from a holder with zero left.
    store_.onAccountLeft = [this, self](qint64 personId) -> std::optional<double> {
        const Json* p = person(personId);
        if (!p) return std::nullopt;
        return cents((*p)[u"amount"].toReal() - used(personId));
    };
    // A sale put on a holder's account is one more charge of the holder,
    // under the sale's order; taken back, the charge goes.
    store_.chargeOnAccount = [this, self](qint64 personId, double amount, const Json& order) -> Result<void> {
        const Json* p = person(personId);
        if (!p) return Error::argument(u"挂账人不存在"_s);
        const qint64 orderId = order[u"id"].toInt();
        // A negative amount takes the sale back. The charge is found by order and holder together
        // and removed whole; the amount itself serves only the journal line, where its sign is
        // turned so that it reads as positive.
        if (amount < 0) {
            Json::Array& charges = list(u"charges"_s).toArray();
            for (auto it = charges.begin(); it != charges.end(); ++it)
                if ((*it)[u"orderId"].toInt() == orderId && (*it)[u"personId"].toInt() == personId) {
                    // The loop ends right after the erase, so the iterator is not used once its
                    // entry is gone.
                    charges.erase(it);
                    break;
                }
            addRecord(personId, 1, orderId, order[u"orderNo"].toString(), cents(-amount), 0, 0, 0,
                      store_.now().toString(u"yyyy-MM-dd HH:mm:ss"_s));
            store_.changed();
            return {};
        }
        // The margin lets a sale use the credit up exactly in spite of rounding: with 1898.5 left,
        // 1898.50 passes and 1898.51 is refused.
        if (amount > cents((*p)[u"amount"].toReal() - used(personId)) + 0.001) return Error::argument(u"剩余可挂账额度不足"_s);
        const QString now = store_.now().toString(u"yyyy-MM-dd HH:mm:ss"_s);
        // Goes to the end of the list, so a repayment by account reaches it after the holder's
        // earlier entries. The line added to the journal below shares its time and order number.
        list(u"charges"_s).append(Json::object({{u"id"_s, store_.nextId(u"onAccountCharge", 9001)},
                                                {u"personId"_s, personId},
                                                {u"orderId"_s, orderId},
                                                {u"orderNo"_s, order[u"orderNo"].toString()},
                                                {u"createTime"_s, now},
                                                {u"price"_s, cents(amount)},
                                                {u"repaymentPrice"_s, 0.0},
                                                {u"remark"_s, QString()}}));
        addRecord(personId, 0, orderId, order[u"orderNo"].toString(), cents(amount), 0, cents(amount), 0, now);
        store_.changed();
        return {};
    };
    get(kOnAccount + u"person-detail"_s, [this, self](R r) {
        const Json* p = person(queryInt(r, u"id", 0));
        if (!p) return DemoStore::refuse(kAccountNotFound, u"挂账人不存在"_s);
        return DemoStore::ok(personItem(*p, false));
    });
    // Shared by create and edit. All refusals come before the first write, so a refused request
    // leaves the holder as it was and a refused create adds no entry.
    auto save = [this, self](R r, bool create) {
        const Json body = DemoStore::body(r);
        const QString name = body[u"name"].toString();
        if (name.trimmed().isEmpty()) return DemoStore::refuse(kAccountBadRequest, u"请填写挂账人"_s);
        // A mobile of "0" is taken to mean none and stored as empty.
        const QString mobile = body[u"mobile"].toString() == u"0" ? QString() : body[u"mobile"].toString();
        const qint64 pinOn = body[u"openPayPassword"].toInt();
        const QString pin = body[u"payPassword"].toString();
        Json* p = create ? nullptr : person(body[u"id"].toInt());
        if (!create && !p) return DemoStore::refuse(kAccountNotFound, u"挂账人不存在"_s);
        // Six characters are demanded when the PIN is switched on and none is stored yet, on a
        // create or an edit. A holder who already has one may be edited with the field left empty,
        // and the stored PIN then stays.
        if (pinOn == 1 && (create || (p && (*p)[u"pin"].toString().isEmpty())) && pin.size() != 6)
            return DemoStore::refuse(kAccountBadRequest, u"请填写6位挂账密码"_s);
        // Keeps the remaining credit from going below zero: a holder owing 101.5 may be lowered to
        // 101.5 but not to 100. A create skips this, as a new holder has no charges.
        if (!create && body[u"amount"].toReal() < used(p ? (*p)[u"id"].toInt() : 0))
            return DemoStore::refuse(kAccountBadRequest, u"挂账额度不可小于已挂账金额"_s);
        if (create) {
            // Only the id goes in first; the shared lines below then fill in the rest for new and
            // existing holders alike.
            list(u"persons"_s).append(Json::object({{u"id"_s, store_.nextId(u"onAccountPerson", 700)}}));
            p = &list(u"persons"_s).toArray().back();
        }
        p->set(u"name"_s, name);
        p->set(u"mobile"_s, mobile);
        p->set(u"remark"_s, body[u"remark"].toString());
        p->set(u"amount"_s, cents(body[u"amount"].toReal()));
        p->set(u"openPayPassword"_s, pinOn);
        // Switching the PIN off forgets it, so switching it on again needs a new one.
        if (pinOn != 1) p->set(u"pin"_s, QString());
        else if (!pin.isEmpty()) p->set(u"pin"_s, pin);
        store_.changed();
        return DemoStore::ok();
    };
    post(kOnAccount + u"person-create"_s, [save](R r) { return save(r, true); });
    post(kOnAccount + u"person-edit"_s, [save](R r) { return save(r, false); });
    post(kOnAccountAssistant + u"person-verify-password"_s, [this, self](R r) {
        const Json body = DemoStore::body(r);
        const Json* p = person(body[u"personId"].toInt());
        if (!p) return DemoStore::refuse(kAccountNotFound, u"挂账人不存在"_s);
        if ((*p)[u"pin"].toString() != body[u"payPassword"].toString())
            return DemoStore::refuse(kAccountPinWrong, u"挂账密码错误"_s);
        return DemoStore::ok();
    });
    get(kOnAccount + u"details"_s, [this, self](R r) {
        const qint64 personId = queryInt(r, u"personId", 0);
        // Without orderType this is -1, which lists every type; 0 has to stay a real filter
        // because it stands for charges.
        const qint64 type = queryInt(r, u"orderType", -1);
        Json all = Json::array();
        const auto& records = list(u"records"_s).toArray();
        // Lines are appended as things happen, so reading from the back puts the last added first.
        for (auto it = records.rbegin(); it != records.rend(); ++it)
            if ((*it)[u"personId"].toInt() == personId && (type < 0 || (*it)[u"orderType"].toInt() == type)) {
                Json record = *it;
                // Removed from a copy; the stored line keeps its holder, which the filter above
                // needs.
                record.remove(u"personId");
                all.append(std::move(record));
            }
        return DemoStore::ok(pageOf(all, queryInt(r, u"page", 1), queryInt(r, u"pageSize", 20)));
    });
    get(kOnAccount + u"order-list"_s, [this, self](R r) {
        const qint64 state = queryInt(r, u"state", -1);
        const QString number = queryText(r, u"orderNo"_s);
        Json all = Json::array();
        const auto& orders = list(u"repayments"_s).toArray();
        for (auto it = orders.rbegin(); it != orders.rend(); ++it) {
            const qint64 s = (*it)[u"state"].toInt();
            // Such an order has brought in no money yet, so it is left out even when no state is
            // asked for.
            if (s == 0) continue;  // waiting for its code payment
            // Only 1 (paid) and 2 (refunded) narrow the list; 0 or nothing shows both.
            if (state > 0 && s != state) continue;
            if (!number.isEmpty() && !(*it)[u"orderNo"].toString().contains(number)) continue;
            Json item = listItem(*it);
            // listItem includes these two for order-detail, and the list goes without them.
            item.remove(u"personCode");
            item.remove(u"stateText");
            all.append(std::move(item));
        }
        return DemoStore::ok(pageOf(all, queryInt(r, u"page", 1), queryInt(r, u"pageSize", 20)));
    });
    get(kOnAccount + u"order-detail"_s, [this, self](R r) {
        const Json* o = repayment(queryInt(r, u"orderId", 0));
        if (!o) return DemoStore::refuse(kAccountNotFound, u"收款单不存在"_s);
        return DemoStore::ok(listItem(*o));
    });
    get(kOnAccount + u"repayment-preview"_s, [this, self](R r) {
        const qint64 personId = queryInt(r, u"personId", 0);
        const QString number = queryText(r, u"orderNo"_s);
        Json orders = Json::array();
        for (Json* c : openCharges(personId)) {
            // The number narrows the orders shown but not the amount in the answer, which stays
            // the holder's whole debt.
            if (!number.isEmpty() && !(*c)[u"orderNo"].toString().contains(number)) continue;
            orders.append(Json::object({{u"createTime"_s, (*c)[u"createTime"]}, {u"id"_s, (*c)[u"id"]},
                                        {u"orderId"_s, (*c)[u"orderId"]}, {u"orderNo"_s, (*c)[u"orderNo"]},
                                        {u"price"_s, (*c)[u"price"]}, {u"remark"_s, (*c)[u"remark"]},
                                        {u"repaymentPrice"_s, (*c)[u"repaymentPrice"]},
                                        {u"waitPayPrice"_s, cents((*c)[u"price"].toReal() - (*c)[u"repaymentPrice"].toReal())}}));
        }
        return DemoStore::ok(Json::object({{u"amount"_s, used(personId)},
                                           {u"orderList"_s, orders},
                                           {u"paymentWay"_s, Json::array({Json(qint64(1)), Json(qint64(2)), Json(qint64(3))})},
                                           {u"payments"_s, Json::array({Json(qint64(2)), Json(qint64(8))})}}));
    });
    get(kOnAccount + u"repayment-order-detail"_s, [this, self](R r) {
        const qint64 recordId = queryInt(r, u"orderId", 0);
        const QString number = queryText(r, u"orderNo"_s);
        Json rows = Json::array();
        for (const Json& o : list(u"repayments"_s).toArray()) {
            // The orderId of the request may be either the journal line's id or the repayment's
            // own id.
            if (o[u"recordId"].toInt() != recordId && o[u"id"].toInt() != recordId) continue;
            // One row for each charge this repayment touched. repaymentPrice is the part this
            // repayment paid, totalRepaymentPrice what all repayments have paid on the charge: for
            // a charge of 30.5 with 20 from this one and 10.5 from another, the row shows 20, 30.5
            // and nothing waiting. A waiting repayment has no write-offs and gives no rows.
            for (const Json& off : o[u"writeOffs"].toArray())
                for (const Json& c : list(u"charges"_s).toArray()) {
                    if (c[u"id"].toInt() != off[u"chargeId"].toInt()) continue;
                    if (!number.isEmpty() && !c[u"orderNo"].toString().contains(number)) continue;
                    rows.append(Json::object({{u"createTime"_s, c[u"createTime"]}, {u"id"_s, c[u"id"]},
                                              {u"orderNo"_s, c[u"orderNo"]}, {u"price"_s, c[u"price"]},
                                              {u"repaymentPrice"_s, off[u"amount"]}, {u"storeId"_s, qint64(2001)},
                                              {u"storeName"_s, u"演示门店"_s},
                                              {u"totalRepaymentPrice"_s, c[u"repaymentPrice"]},
                                              {u"waitPayPrice"_s, cents(c[u"price"].toReal() - c[u"repaymentPrice"].toReal())}}));
                }
        }
        return DemoStore::ok(Json::object({{u"list"_s, rows}}));
    });
    post(kOnAccount + u"repayment-submit"_s, [this, self](R r) {
        const Json body = DemoStore::body(r);
        const qint64 personId = body[u"personId"].toInt();
        if (!person(personId)) return DemoStore::refuse(kAccountNotFound, u"挂账人不存在"_s);
        const double price = body[u"repaymentPrice"].toReal();
        const double discount = body[u"discountPrice"].toReal();
        // One of the two above zero is enough, so a debt can be cleared by discount alone.
        if (price <= 0 && discount <= 0) return DemoStore::refuse(kAccountBadRequest, u"销账金额不能为0"_s);
        const qint64 type = body[u"repaymentType"].toInt();
        QList<qint64> ids;
        for (const Json& i : body[u"orderIds"].toArray()) ids << i.toInt();
        double due = 0;
        // Adds up exactly the charges settle will draw on: the chosen ones for type 2, all open
        // ones otherwise. The two conditions have to stay alike, or an accepted amount could find
        // too little to write off.
        for (Json* c : openCharges(personId))
            if (type != 2 || ids.contains((*c)[u"id"].toInt())) due += (*c)[u"price"].toReal() - (*c)[u"repaymentPrice"].toReal();
        if (type == 2 && ids.isEmpty()) return DemoStore::refuse(kAccountBadRequest, u"请选择还款订单"_s);
        // Money and discount count together: against 101.5 due, 100 with a discount of 1.5 passes
        // and 100 with 1.51 is refused.
        if (cents(price + discount) > cents(due) + 0.001) return DemoStore::refuse(kAccountBadRequest, u"销账金额大于待还金额"_s);
        const qint64 payType = body[u"payType"].toInt();
        // A code payment waits for its pay call; the counter's ways are paid now.
        const bool waiting = payType == -1;
        // A waiting order is stored with pay type 2 for the time being; order-pay replaces it with
        // the one really used. Nothing is written off for it yet, whereas the other ways are
        // settled within this call.
        const qint64 id = addRepayment(personId, ids, price, discount, waiting ? 2 : payType, storeTime(store_), waiting, type);
        repayment(id)->set(u"remark"_s, body[u"remark"].toString());
        store_.changed();
        return DemoStore::ok(Json::object({{u"orderId"_s, id}}));
    });
    // Starts a code payment for a waiting repayment but never completes it: the answer says
    // payFinish false, and only check-order-pay settles the order.
    post(kOnAccountAssistant + u"order-pay"_s, [this, self](R r) {
        const Json body = DemoStore::body(r);
        Json* o = repayment(body[u"orderId"].toInt());
        if (!o) return DemoStore::refuse(kNoSuchSaleOrderCode, u"收款单不存在"_s);
        if ((*o)[u"state"].toInt() != 0) return DemoStore::refuse(kAccountState, u"收款单已支付"_s);
        // Refused before anything is set, so the order goes on waiting and can be tried again with
        // another code.
        if (body[u"authCode"].toString() == QString::fromUtf16(kRefusedPayCode))
            return DemoStore::refuse(kPayRefusedCode, u"付款码无效"_s);
        const qint64 payType = body[u"payType"].toInt();
        o->set(u"payType"_s, payType);
        o->set(u"payTypeText"_s, payTypeText(payType));
        // Every attempt starts its count afresh, and the flag below is set anew, so a code that
        // never pays does not spoil a later attempt with another one.
        o->set(u"checks"_s, qint64(0));
        o->set(u"never"_s, body[u"authCode"].toString() == QString::fromUtf16(kNeverPaysCode));
        return DemoStore::ok(Json::object({{u"codeUrl"_s, u"https://pay.example.invalid/repay/%1/%2"_s.arg(o->operator[](u"id").toInt()).arg(payType)},
                                           {u"needQuery"_s, true},
                                           {u"payFinish"_s, false}}));
    });
    get(kOnAccountAssistant + u"check-order-pay"_s, [this, self](R r) {
        Json* o = repayment(queryInt(r, u"orderId", 0));
        if (!o) return DemoStore::refuse(kNoSuchSaleOrderCode, u"收款单不存在"_s);
        // Only a waiting order counts checks and can be settled. Asking again after payment just
        // answers that it is finished, without a second write-off.
        if ((*o)[u"state"].toInt() == 0) {
            const qint64 checks = (*o)[u"checks"].toInt() + 1;
            o->set(u"checks"_s, checks);
            // With payChecksUntilPaid at 2, the first and second checks answer unpaid and the
            // third settles; with 0 the first one does.
            if (checks > store_.options().payChecksUntilPaid && !(*o)[u"never"].toBool()) {
                settle(*o, storeTime(store_));
                store_.changed();
            }
        }
        return DemoStore::ok(Json::object({{u"payFinish"_s, (*o)[u"state"].toInt() != 0}}));
    });
    post(u"/api/store/v1/onAccount/repayment-order-refund"_s, [this, self](R r) {
        const Json body = DemoStore::body(r);
        // An unknown order, a waiting one and one already refunded all come back as the same
        // false, hence the single refusal for them.
        if (!refund(body[u"orderId"].toInt(), body[u"remark"].toString(), storeTime(store_)))
            return DemoStore::refuse(kAccountState, u"该收款单不可退款"_s);
        store_.changed();
        return DemoStore::ok();
    });

    // The daily close.
    get(kVazovev + u"vazovevPsiDailyGet"_s, [this, self](R r) {
        const QDate day = QDate::fromString(queryText(r, u"date"_s), u"yyyy-MM-dd"_s);
        if (!day.isValid()) return DemoStore::refuse(kAccountBadRequest, u"日期错误"_s);
        QString closedAt;
        // closedAt stays empty when the day has no close, and settledDaily is read from that.
        for (const Json& c : list(u"closes"_s).toArray())
            if (c[u"dailyDate"].toString() == day.toString(u"yyyy-MM-dd"_s)) closedAt = c[u"createTime"].toString();
        // Counted anew on each request, also for a closed day, so these figures follow the orders
        // as they are now, while the close's own entry keeps those of its closing.
        const FinOrderDay figures = finOrderDay(store_, day);
        return DemoStore::ok(Json::object({{u"cost"_s, figures.received}, {u"date"_s, day.toString(u"yyyy-MM-dd"_s)},
                                           {u"createTime"_s, closedAt}, {u"oidcount"_s, figures.orders},
                                           {u"settledDaily"_s, !closedAt.isEmpty()}, {u"total"_s, figures.receivable}}));
    });
    post(kVazovev + u"vazovevPsiDaily"_s, [this, self](R r) {
        const QDate day = QDate::fromString(DemoStore::body(r)[u"date"].toString(), u"yyyy-MM-dd"_s);
        // Today may be closed, a day still to come may not.
        if (!day.isValid() || day > store_.now().date()) return DemoStore::refuse(kAccountBadRequest, u"日期错误"_s);
        // A day has at most one close; a second request is refused, so the figures kept by the
        // first are not replaced.
        for (const Json& c : list(u"closes"_s).toArray())
            if (c[u"dailyDate"].toString() == day.toString(u"yyyy-MM-dd"_s))
                return DemoStore::refuse(kAccountState, u"该日期已日结"_s);
        // Leaves closed at its default of true, so the figures are counted now and stored with the
        // entry.
        list(u"closes"_s).append(closeOf(day, storeTime(store_)));
        store_.changed();
        return DemoStore::ok();
    });
    get(kVazovev + u"vazovevPsiDailyRecord"_s, [this, self](R r) {
        const QString from = queryText(r, u"startTime"_s);
        const QString to = queryText(r, u"endTime"_s);
        Json all = Json::array();
        const auto& closes = list(u"closes"_s).toArray();
        for (auto it = closes.rbegin(); it != closes.rend(); ++it) {
            const QString day = (*it)[u"dailyDate"].toString();
            // Dates are compared as text, which follows the calendar because yyyy-MM-dd is
            // zero-padded with the year first: "2024-02-09" comes before "2024-02-10". Both ends
            // are included, and an empty one sets no bound.
            if ((from.isEmpty() || day >= from) && (to.isEmpty() || day <= to)) {
                Json close = *it;
                // Fills the copy only, so a seeded close stays without stored figures and reads
                // its day again at the next listing.
                withFigures(close);
                all.append(std::move(close));
            }
        }
        return DemoStore::ok(pageOf(all, queryInt(r, u"page", 1), queryInt(r, u"pageSize", 20)));
    });
}

}  // namespace

void installOnAccountRules(DemoStore& store) {
    // It has to be a shared_ptr for shared_from_this to work in install. This local one ends with
    // the function, and the copies held by the handlers keep the area alive from then on.
    auto area = std::make_shared<OnAccountArea>(store);
    area->install();
}

}  // namespace kelo::demo
