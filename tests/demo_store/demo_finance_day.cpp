// The finance reports' day from the store's orders (demo_finance_day.h).
#include "demo_finance_day.h"

#include "demo_order_steps.h"
#include "demo_refunds.h"
#include "demo_sale_pricing.h"

#include "utils/decimal.h"

#include <QDateTime>
#include <QSet>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

QDate finPayDay(const Json& order) {
    return QDate::fromString(order[u"payTime"].toString().left(10), u"yyyy-MM-dd"_s);
}

// The sales the ledger counts: paid at the counter (the mall's are paid to the brand).
bool finCounted(const Json& order) { return order[u"isPaid"].toBool() && intOf(order, u"isShop") != 1; }

// The paid sales of the days from..to (in order, both valid) of `channel`
// and `type` (-1 every one), oldest first.
QList<const Json*> finPaidSales(DemoStore& store, QDate from, QDate to, qint64 channel, qint64 type) {
    QList<const Json*> out;
    if (!from.isValid() || !store.allOrders) return out;
    for (const Json* order : store.allOrders()) {
        const QDate day = finPayDay(*order);
        if (!finCounted(*order) || day < from || day > to) continue;
        if (channel != -1 && intOf(*order, u"orderChannel") != channel) continue;
        if (type != -1 && intOf(*order, u"orderType") != type) continue;
        out.prepend(order);
    }
    return out;
}

double add(double a, double b) { return Decimal::add(a, b, 2); }
double sub(double a, double b) { return Decimal::subt(a, b, 2); }

// The group-buy coupon entries of an order of platform `p` (1 Douyin, 2 Meituan), the
// set coupons on lines and the vouchers on the order: one a unit paid.
Json::Array finCouponEntries(const Json& order, qint64 p) {
    Json::Array out;
    for (const Json* entries : p == 2 ? std::array{&order[u"saleMeituanVerifyInfo"][u"meituanVerifyCouponInfo"],
                                                   &order[u"saleMeituanVoucherVerifyInfo"][u"meituanVerifyCouponInfo"]}
                                      : std::array{&order[u"saleDouyinVerifyInfo"][u"douyinVerifyCouponInfo"],
                                                   &order[u"saleDouyinVoucherVerifyInfo"][u"douyinVerifyCouponInfo"]})
        if (entries->isArray())
            for (const Json& e : entries->toArray()) out.push_back(e);
    return out;
}

// The menu's goods of a name (0 when none): the menu is read once per seed folder.
qint64 finMenuIdOf(const DemoStore& store, const QString& name) {
    static std::map<QString, DemoMenu> menus;
    const QString folder = store.options().seedFolder;
    auto it = menus.find(folder);
    if (it == menus.end()) it = menus.emplace(folder, DemoMenu::fromSeedFolder(folder)).first;
    return it->second.idOfName(name);
}

// What a unit's coupon brought in: its selling price, at most what it took off.
double finCouponIncome(double offset, const FinCouponPrice& price) { return std::min(offset, price.price); }

}  // namespace

double FinGoodsLine::revenue() const { return sub(sub(sale, discount), refund); }
double FinGoodsLine::sales() const { return sub(sale, add(returned, returnedDiscount)); }

double FinLedger::gross() const { return add(add(goods, pack), add(service, delivery)); }
double FinLedger::returned() const {
    return add(add(add(goodsReturned, returnedDiscount), packReturned), add(serviceReturned, deliveryReturned));
}
double FinLedger::turnover() const { return sub(gross(), returned()); }
double FinLedger::expense() const { return sub(refund, sub(returned(), returnedDiscount)); }
double FinLedger::discount() const { return add(add(orderDiscount, payDiscount), expense()); }
double FinLedger::income() const { return sub(turnover(), discount()); }
double FinLedger::paid() const {
    double v = 0;
    for (const auto& [type, t] : tenders) v = add(v, t.pay);
    return v;
}
double FinLedger::goodsDiscount() const {
    return add(add(add(orderDiscount, returnedDiscount), payDiscount), add(goodsRefund, goodsRefundBeyondLines));
}
double FinLedger::goodsIncome() const { return sub(goods, goodsDiscount()); }
double FinLedger::goodsSales() const { return sub(goods, add(goodsReturned, returnedDiscount)); }
double FinLedger::goodsSalesDiscount() const { return sub(goodsDiscount(), add(goodsReturned, returnedDiscount)); }

bool finFromOrders(DemoStore& store, QDate day) {
    if (!day.isValid() || day >= store.now().date()) return true;
    if (store.allOrders)
        for (const Json* order : store.allOrders())
            if (finCounted(*order) && finPayDay(*order) == day) return true;
    return !finTakes(store, day, day, false).empty();
}

std::map<qint64, FinTakeRow> finTakes(DemoStore& store, QDate from, QDate to, bool bills) {
    if (!to.isValid()) to = from;
    if (to < from) std::swap(from, to);
    std::map<qint64, FinTakeRow> rows;
    const auto within = [&](const Json& time) {
        const QDate d = QDate::fromString(time.isString() ? time.toString().left(10) : QString(), u"yyyy-MM-dd"_s);
        return d.isValid() && d >= from && d <= to;
    };
    const auto take = [&](qint64 payType, double FinTakeRow::*kind, double amount, bool counted) {
        FinTakeRow& row = rows[payType];
        if (row.name.isEmpty()) row.name = payMethodName(store, payType);
        row.*kind = add(row.*kind, amount);
        if (amount < 0) row.back = sub(row.back, amount);
        if (counted) ++row.count;
    };
    for (const Json& o : store.area(u"memberSales")[u"orders"].toArray())
        if (o[u"paid"].toBool() && within(o[u"payTime"]))
            take(intOf(o, u"payType"), o[u"kind"].toString() == u"card" ? &FinTakeRow::card : &FinTakeRow::topUp,
                 realOf(o, u"amount"), true);
    // A table's deposit: given back whole, or what was left of it once it
    // paid its table's bill; each on the day it was given back.
    const Json& deposits = store.area(u"deskDeposits")[u"orders"];
    if (deposits.isObject())
        for (const auto& [id, d] : deposits.toObject()) {
            if (!d[u"paid"].toBool()) continue;
            const qint64 payType = intOf(d, u"payType");
            if (within(d[u"payTime"])) take(payType, &FinTakeRow::deposit, realOf(d, u"price"), true);
            if (d[u"refunded"].toBool() && within(d[u"refundTime"]))
                take(payType, &FinTakeRow::deposit, -realOf(d, u"price"), false);
            else if (!d[u"refunded"].toBool() && realOf(d, u"surplusPrice") > 0 && within(d[u"deductTime"]))
                take(payType, &FinTakeRow::deposit, -realOf(d, u"surplusPrice"), false);
        }
    // A pay-code order: on the day it was paid, net of what was refunded of it.
    for (const Json& o : demoPayCodeOrders(store)) {
        if (!o[u"isPaid"].toBool() || !within(o[u"payTime"])) continue;
        const RefundTally back = refundTallyOf(o);
        for (const Tender& t : tendersOf(o))
            take(t.payType, &FinTakeRow::code, sub(t.amount, back.tenders.value(t.payType, 0.0)), true);
    }
    // The deposit bills: each collected on its day, and what went back of
    // it (refunded, or its rest once it paid its order) on the day it went back.
    for (const Json& b : bills ? store.area(u"depositBills")[u"bills"].toArray() : Json::Array{}) {
        const qint64 payType = intOf(b, u"payType");
        if (within(b[u"payTime"])) take(payType, &FinTakeRow::deposit, realOf(b, u"payPrice"), true);
        const QString backAt = textOf(b, u"refundTime").isEmpty() ? textOf(b, u"consumeTime") : textOf(b, u"refundTime");
        if (realOf(b, u"refundPrice") > 0 && within(Json(backAt)))
            take(payType, &FinTakeRow::deposit, -realOf(b, u"refundPrice"), false);
    }
    const Json& bookings = store.area(u"reservations")[u"bookings"];
    if (bookings.isArray())
        for (const Json& b : bookings.toArray()) {
            if (!b[u"depositPaid"].toBool()) continue;
            const qint64 payType = intOf(b, u"payType");
            if (within(b[u"payTime"])) take(payType, &FinTakeRow::deposit, realOf(b, u"deposit"), true);
            if (b[u"isRefund"].toBool() && within(b[u"refundTime"]))
                take(payType, &FinTakeRow::deposit, -realOf(b, u"refundPrice"), false);
        }
    // An on-account repayment: collected on its day, given back on the day it was refunded.
    for (const Json& r : store.area(u"onAccount")[u"repayments"].toArray()) {
        if (textOf(r, u"payTime").isEmpty()) continue;
        const qint64 payType = intOf(r, u"payType");
        if (within(r[u"payTime"])) take(payType, &FinTakeRow::onAccount, realOf(r, u"payPrice"), true);
        if (intOf(r, u"state") == 2 && within(r[u"refundTime"]))
            take(payType, &FinTakeRow::onAccount, -realOf(r, u"payPrice"), false);
    }
    return rows;
}

FinCouponPrice finCouponPrice(const DemoStore& store, bool meituan, const QString& title) {
    // The codes are read once per seed folder: the reports ask for every coupon of every order.
    static std::map<QString, Json> codes;
    const QString folder = store.options().seedFolder;
    auto it = codes.find(folder);
    if (it == codes.end()) it = codes.emplace(folder, store.seedData(u"redemption.json"_s, u"demo/seed/redemption")).first;
    for (const Json& entry : it->second[meituan ? u"meituan" : u"douyin"].toArray()) {
        const Json& c = entry[u"coupon"];
        if (textOf(c, u"title") != title) continue;
        const double units = double(std::max<qint64>(1, intOf(c, u"couponNum")));
        // Meituan's set coupon is kind 1 (2 a voucher), Douyin's kind 0 (any other a voucher).
        return meituan ? FinCouponPrice{Decimal::div(realOf(c, u"nominalValue"), units, 2),
                                        Decimal::div(realOf(c, u"price"), units, 2), intOf(c, u"couponType") != 1}
                       : FinCouponPrice{Decimal::div(realOf(c, u"originalAmount"), units, 2),
                                        Decimal::div(realOf(c, u"payAmount"), units, 2), intOf(c, u"couponType") != 0};
    }
    return {};
}

double finCouponEntryRevenue(const DemoStore& store, bool meituan, const Json& entry) {
    return finCouponIncome(realOf(entry, u"discountPrice"), finCouponPrice(store, meituan, textOf(entry, u"title")));
}

std::map<qint64, FinCouponTender> finCouponTenders(const DemoStore& store, const Json& order) {
    static const std::map<qint64, QString> names{
        {kMeituanGroupPayType, u"美团/点评团购券"_s}, {kMeituanVoucherPayType, u"美团/点评代金券"_s},
        {kDouyinGroupPayType, u"抖音团购券"_s}, {kDouyinVoucherPayType, u"抖音代金券"_s}};
    std::map<qint64, FinCouponTender> out;
    for (const qint64 p : {qint64(2), qint64(1)})
        for (const Json& e : finCouponEntries(order, p)) {
            const FinCouponPrice price = finCouponPrice(store, p == 2, textOf(e, u"title"));
            const qint64 kind = p == 2 ? (price.voucher ? kMeituanVoucherPayType : kMeituanGroupPayType)
                                       : (price.voucher ? kDouyinVoucherPayType : kDouyinGroupPayType);
            const double offset = realOf(e, u"discountPrice"), income = finCouponEntryRevenue(store, p == 2, e);
            FinCouponTender& c = out[kind];
            c.name = names.at(kind);
            c.revenue = add(c.revenue, income);
            c.discount = add(c.discount, sub(offset, income));
        }
    return out;
}

QList<FinCouponLine> finCoupons(DemoStore& store, QDate from, QDate to, qint64 platform, qint64 channel, qint64 type) {
    QList<FinCouponLine> out;
    if (!to.isValid()) to = from;
    if (to < from) std::swap(from, to);
    // Oldest first: the coupons in the order first redeemed.
    for (const Json* o : finPaidSales(store, from, to, channel, type)) {
        const Json& order = *o;
        for (const qint64 p : {qint64(1), qint64(2)}) {
            if (platform != -1 && platform != p) continue;
            const bool meituan = p == 2;
            QSet<QString> codes;
            for (const Json& e : finCouponEntries(order, p)) {
                const QString name = textOf(e, u"title");
                auto it = std::find_if(out.begin(), out.end(), [&](const FinCouponLine& x) { return x.platform == p && x.name == name; });
                if (it == out.end()) it = out.insert(out.end(), FinCouponLine{.platform = p, .name = name});
                const FinCouponPrice price = finCouponPrice(store, meituan, name);
                const double offset = realOf(e, u"discountPrice");
                ++it->sheets;
                const QString code = meituan ? textOf(e, u"code") : name;
                if (!codes.contains(code)) ++it->verifications, codes.insert(code);
                it->offset = add(it->offset, offset);
                it->face = add(it->face, price.face);
                it->price = add(it->price, price.price);
                it->income = add(it->income, finCouponIncome(offset, price));
            }
        }
    }
    return out;
}

FinCompareSpans finCompareSpans(QDate from, QDate to) {
    if (!to.isValid()) to = from;
    if (to < from) std::swap(from, to);
    const qint64 days = from.daysTo(to) + 1;
    FinCompareSpans spans{.previous = {from.addDays(-days), from.addDays(-1)}};
    if (days == 1) spans.lastWeek = std::pair{from.addDays(-7), from.addDays(-7)};
    return spans;
}

double finCompareRate(double now, double before) {
    if (before == 0) return 0;
    const double ratio = Decimal::div(Decimal::subt(now, before, 2), before, 4);
    return Decimal::multi(ratio, 100, 2);
}

FinLedger finLedger(DemoStore& store, QDate from, QDate to, qint64 channel, qint64 type) {
    FinLedger l;
    if (!to.isValid()) to = from;
    if (to < from) std::swap(from, to);
    for (const Json* o : finPaidSales(store, from, to, channel, type)) {
        const Json& order = *o;
        // The lines: the detail's, else the list's.
        const Json::Array& lines = order[u"goods"].isArray() && !order[u"goods"].toArray().empty()
                                       ? order[u"goods"].toArray()
                                       : order[u"goodsList"].toArray();
        // A line's sale is before its own discount: the detail's subtotal is after it.
        const auto lineSale = [](const Json& g) { return add(realOf(g, u"subtotal"), realOf(g, u"discountPrice")); };
        double goods = 0;
        for (const Json& g : lines) goods = add(goods, lineSale(g));
        if (order[u"goodsPrice"].isNumber()) goods = realOf(order, u"goodsPrice");
        const double pack = realOf(order, u"packPrice"), service = realOf(order, u"servicePrice"),
                     delivery = realOf(order, u"deliveryPrice");
        const double sales = add(add(goods, pack), add(service, delivery));
        // What the tenders brought in, and what each gave back.
        QList<Tender> tenders = tendersOf(order);
        // A booking's deposit taken off the bill pays its share as a tender of its own.
        if (const double deposit = realOf(order, u"reserveDeskDepositDeductPrice"); deposit > 0)
            tenders << Tender{kDepositPayType, u"订金"_s, deposit};
        // What the money tenders brought in: an order is given back whole when they all are.
        double paidMoney = 0;
        for (const Tender& t : tenders) paidMoney = add(paidMoney, t.amount);
        // The group-buy coupons: their revenue a tender of its kind, the rest of what they took off a pay discount.
        std::map<qint64, std::pair<double, double>> coupons;  // tender → revenue, discount
        double couponOff = 0;
        for (const auto& [kind, c] : finCouponTenders(store, order)) {
            coupons[kind] = {c.revenue, c.discount};
            if (c.revenue > 0) tenders << Tender{kind, c.name, c.revenue};
            couponOff = add(couponOff, c.discount);
        }
        double paid = 0;
        for (const Tender& t : tenders) paid = add(paid, t.amount);
        const RefundTally tally = refundTallyOf(order);
        const bool records = !order[u"refundInfo"][u"refundDetail"].toArray().empty();
        // A refund without its records (a seeded one) gave the whole order back.
        const bool wholeSeeded = !records && intOf(order, u"refundState") == 2;
        QHash<qint64, double> back;
        // (A coupon's revenue is the platform's: no refund gives it back.)
        for (const Tender& t : tenders)
            back[t.payType] = wholeSeeded && !finGroupBuyPay(t.payType) ? t.amount : tally.tenders.value(t.payType, 0.0);
        double refund = 0;
        for (double v : back) refund = add(refund, v);
        // The discount: the coupons' and the points' (a pay discount), the rest the order's.
        const double discount = std::max(0.0, sub(sales, paid));
        const double groupOff = std::min(discount, couponOff);
        const double points = std::min(sub(discount, groupOff), std::max(0.0, realOf(order[u"credit"], u"discountPrice")));
        ++l.payOrders;
        const bool whole = paidMoney > 0 && refund >= paidMoney;
        if (!whole) ++l.validOrders;
        if (refund > 0) ++l.refundOrders;
        // The guests of the valid orders: one given back whole seated none.
        const qint64 guests = whole ? 0 : std::max<qint64>(1, intOf(order, u"diningNum"));
        l.guests += guests;
        l.goods = add(l.goods, goods), l.pack = add(l.pack, pack), l.service = add(l.service, service);
        l.delivery = add(l.delivery, delivery);
        l.orderDiscount = add(l.orderDiscount, sub(sub(discount, groupOff), points));
        l.payDiscount = add(l.payDiscount, add(groupOff, points));
        const auto slot = [&l](const QString& key, double amount) {
            if (amount != 0) l.discountSlots[key] = add(l.discountSlots[key], amount);
        };
        const auto summed = [](const Json& list, QStringView key) {
            double sum = 0;
            for (const Json& entry : list.toArray()) sum = add(sum, realOf(entry, key));
            return sum;
        };
        slot(u"discount1"_s, summed(order[u"coupon"][u"coupons"], u"discountPrice"));
        slot(u"discount3"_s, realOf(order[u"memberPriceDiscountInfo"], u"discountPrice"));
        slot(u"discount10"_s, realOf(order, u"smallPriceDiscount"));
        slot(u"discount11"_s, realOf(order, u"changePriceDiscount"));
        slot(u"discount12"_s, realOf(order[u"cashierOrderDiscount"], u"discount"));
        slot(u"discount13"_s, summed(order[u"cashierGoodsDiscount"], u"discount"));
        l.points = add(l.points, points);
        // Each kind's share of the coupons' discount, the last one what is left, so they add up.
        double couponShared = 0;
        for (auto it = coupons.begin(); it != coupons.end(); ++it) {
            const double part = std::next(it) == coupons.end() ? sub(groupOff, couponShared)
                                                               : std::min(it->second.second, sub(groupOff, couponShared));
            couponShared = add(couponShared, part);
            if (part != 0) l.groupBuyDiscount[it->first] = add(l.groupBuyDiscount[it->first], part);
        }
        l.refund = add(l.refund, refund);
        const Json& info = order[u"refundPriceInfo"];
        if (wholeSeeded) l.refundReturn = add(l.refundReturn, refund);
        else {
            // The goods of the refunds without return and with; a partial amount whole.
            l.refundOnly = add(l.refundOnly, realOf(info, kOnlyRefundKeys.goods));
            l.refundReturn = add(l.refundReturn, realOf(info, kGoodsRefundKeys.goods));
            l.refundPart = add(l.refundPart, refundKindTotalOf(info, kPartRefundKeys));
        }
        // What went back with its goods returned: all of it but the refunds
        // only and the amounts given back, each with its fees (the order's
        // own split, as its detail shows it).
        const double returned =
            wholeSeeded ? refund
                        : std::clamp(sub(refund, add(refundKindTotalOf(info, kOnlyRefundKeys), refundKindTotalOf(info, kPartRefundKeys))),
                                     0.0, refund);
        if (const qint64 platform = intOf(order, u"vazovevSource"); platform > 0)
            for (const Tender& t : tenders) {
                l.platformPayTypes.insert(t.payType);
                l.platforms[platform] = add(l.platforms[platform], sub(t.amount, back.value(t.payType, 0.0)));
            }
        for (const Tender& t : tenders) {
            FinTender& row = l.tenders[t.payType];
            row.name = t.name;
            row.pay = add(row.pay, t.amount);
            ++row.payCount;
            if (const double v = back.value(t.payType, 0.0); v > 0) row.refund = add(row.refund, v), ++row.refundCount;
        }
        FinSlice& type = l.types[intOf(order, u"orderType")];
        FinSlice& channel = l.channels[intOf(order, u"orderChannel")];
        for (FinSlice* s : {&type, &channel})
            if (!whole) ++s->orders;
        // The hour it was paid in.
        FinSlice& hour = l.hours[QTime::fromString(order[u"payTime"].toString().mid(11, 8), u"HH:mm:ss"_s).hour()];
        if (!whole) ++hour.orders;  // the valid orders, as every other report counts them
        // A table's order: its table's figures.
        if (const qint64 deskId = intOf(order, u"deskId"); deskId > 0 && intOf(order, u"orderType") == 2) {
            FinDeskLine& desk = l.desks[deskId];
            desk.deskId = deskId;
            if (desk.title.isEmpty()) desk.title = textOf(order, u"storeDeskTitle");
            if (desk.area.isEmpty()) desk.area = textOf(order, u"storeAreaName");
            if (!desk.floor) desk.floor = intOf(order, u"storeFloorName");
            ++desk.orders;
            desk.guests += guests;
            desk.turnover = add(desk.turnover, sales);
            desk.income = add(desk.income, sub(sales, add(discount, refund)));
            desk.service = add(desk.service, service);
            if (refund > 0) ++desk.refunds, desk.refund = add(desk.refund, refund);
        }
        // The units its refund records gave the money only back on (a
        // refund only: the goods stay sold), by line name and spec, with
        // what went back on them; any other unit given back was returned.
        QHash<QString, std::pair<qint64, double>> refundOnly;
        const auto lineKey = [](const Json& g) -> QString { return textOf(g, u"goodsName") + u'\x1f' + textOf(g, u"optionName"); };
        if (!wholeSeeded)
            for (const Json& record : order[u"refundInfo"][u"refundDetail"].toArray())
                if (intOf(record, u"refundType") == 1)
                    for (const Json& back : record[u"refundGoods"].toArray()) {
                        auto& [n, price] = refundOnly[lineKey(back)];
                        n += intOf(back, u"refundTotal");
                        price = add(price, realOf(back, u"refundPrice"));
                    }
        // The goods: each line its share of the order's discount (the last
        // one the rest, so the shares add up), and what was given back on it.
        // Units returned leave the sale at their price: of it, what the
        // refund did not give back is their share of the discount, which
        // leaves the discount with them.
        double shared = 0, linesBack = 0, linesReturned = 0, discountBack = 0;
        // Each of its lines (by its place among the goods) with what is left of its revenue.
        QList<std::pair<qsizetype, double>> kept;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Json& g = lines[i];
            const double sale = lineSale(g);
            const double share = i + 1 == lines.size() ? sub(discount, shared)
                                 : goods > 0          ? Decimal::div(Decimal::multi(discount, sale), goods, 2)
                                                      : 0.0;
            shared = add(shared, share);
            const qint64 units = intOf(g, u"total");
            const qint64 given = wholeSeeded ? units : std::min(units, intOf(g, u"refundTotal"));
            const double lineBack = wholeSeeded ? sub(sale, share) : realOf(g, u"refundPrice");
            // Of the units given back, those of a refund only stay sold.
            auto& [onlyLeft, onlyPriceLeft] = refundOnly[lineKey(g)];
            const qint64 onlyUnits = std::min(given, onlyLeft);
            const double onlyPrice = onlyUnits > 0 ? std::min(lineBack, onlyPriceLeft) : 0.0;
            onlyLeft -= onlyUnits;
            onlyPriceLeft = sub(onlyPriceLeft, onlyPrice);
            const qint64 backUnits = given - onlyUnits;  // returned with the money
            const QString name = textOf(g, u"goodsName");
            // A line that names only its goods (a seeded one) is the menu's
            // goods of that name, so a goods sold by both is one line.
            const qint64 id = intOf(g, u"goodsId") ? intOf(g, u"goodsId") : finMenuIdOf(store, name);
            auto it = std::find_if(l.lines.begin(), l.lines.end(), [&](const FinGoodsLine& x) {
                return id ? x.goodsId == id : x.name == name;
            });
            if (it == l.lines.end()) it = l.lines.insert(l.lines.end(), FinGoodsLine{.goodsId = id, .name = name});
            it->num += units - backUnits;
            it->refundNum += backUnits;
            it->refundOnlyNum += onlyUnits;
            it->refundOnly = add(it->refundOnly, onlyPrice);
            it->sale = add(it->sale, sale);
            it->discount = add(it->discount, share);
            it->refund = add(it->refund, lineBack);
            // What went back on it with units returned, within what the order returned.
            const double lineReturned = backUnits > 0 ? std::min(sub(returned, linesReturned), sub(lineBack, onlyPrice)) : 0.0;
            linesReturned = add(linesReturned, lineReturned);
            const double lineDiscountBack =
                backUnits > 0 ? std::clamp(sub(Decimal::div(Decimal::multi(sale, double(backUnits)), double(std::max<qint64>(1, units)), 2),
                                               lineReturned),
                                           0.0, share)
                              : 0.0;
            discountBack = add(discountBack, lineDiscountBack);
            it->returned = add(it->returned, lineReturned);
            it->returnedDiscount = add(it->returnedDiscount, lineDiscountBack);
            ++it->orders;
            l.goodsRefund = add(l.goodsRefund, lineBack);
            linesBack = add(linesBack, lineBack);
            kept.append({it - l.lines.begin(), std::max(0.0, sub(sub(sale, share), lineBack))});
            l.itemsSold += units - backUnits;
            l.unitsOrdered += units;
            l.typeUnits[intOf(order, u"orderType")] += units - backUnits;
            hour.units += units - backUnits;
            // The line's spec, attributes and add-ons, each with the line's figures.
            auto carry = [&](QList<FinOptionLine>& into, const QString& group, const QString& option) {
                if (option.isEmpty()) return;
                auto at = std::find_if(into.begin(), into.end(),
                                       [&](const FinOptionLine& x) { return x.group == group && x.name == option; });
                if (at == into.end()) at = into.insert(into.end(), FinOptionLine{.group = group, .name = option});
                at->num += units - backUnits;
                at->refundNum += backUnits;
                at->sale = add(at->sale, sale);
                at->discount = add(at->discount, share);
                at->refund = add(at->refund, lineBack);
            };
            const QString spec = textOf(g, u"optionName");
            carry(l.options, u"规格"_s, spec);
            for (const Json& a : g[u"attribute"].toArray()) carry(l.options, u"属性"_s, a.isString() ? a.toString() : QString());
            for (const Json& a : g[u"ingredient"].toArray()) carry(l.addOns, u"小料"_s, a.isString() ? a.toString() : QString());
            if (onlyUnits > 0)
                l.refundLines << FinRefundLine{.goodsId = id, .name = name, .option = spec, .refundType = 1,
                                               .sold = units, .back = onlyUnits, .price = onlyPrice};
            if (backUnits > 0)
                l.refundLines << FinRefundLine{.goodsId = id, .name = name, .option = spec, .refundType = 2,
                                               .sold = units, .back = backUnits, .price = sub(lineBack, onlyPrice)};
        }
        // What went back beyond the lines: the service and delivery fees its
        // records gave back, then its packaging, and any more an amount given
        // back on the goods; none of them below nothing.
        double beyond = sub(refund, linesBack);
        double feesBack = 0;
        for (double v : tally.serviceFees) feesBack = add(feesBack, v);
        const auto off = [&beyond](double asked, double most) {
            const double v = std::clamp(asked, 0.0, std::max(0.0, std::min(beyond, most)));
            beyond = sub(beyond, v);
            return v;
        };
        const double serviceBack = off(wholeSeeded ? service : feesBack, service);
        const double deliveryBack = off(wholeSeeded ? delivery : tally.delivery, delivery);
        l.serviceRefund = add(l.serviceRefund, serviceBack);
        l.deliveryRefund = add(l.deliveryRefund, deliveryBack);
        // An amount given back on no line (a refund of a free amount) is
        // the goods', shared over the lines by what is left of them.
        double left = 0;
        for (const auto& [at, rest] : kept) left = add(left, rest);
        const double onGoods = off(beyond, left);
        double spread = 0;
        for (qsizetype i = 0; i < kept.size() && onGoods > 0; ++i) {
            const double part = i + 1 == kept.size() ? sub(onGoods, spread)
                                                     : Decimal::div(Decimal::multi(onGoods, kept[i].second), left, 2);
            spread = add(spread, part);
            FinGoodsLine& g = l.lines[kept[i].first];
            g.refund = add(g.refund, part);
            l.goodsRefund = add(l.goodsRefund, part);
        }
        const double packBack = off(beyond, pack);
        l.packRefund = add(l.packRefund, packBack);
        l.goodsRefundBeyondLines = add(l.goodsRefundBeyondLines, beyond);
        // The returned part of its refunds: a fee given back first, then the
        // lines' (any rest, given back beyond them, stays an expense).
        double toShare = returned;
        const auto share = [&toShare](double back) {
            const double v = std::min(toShare, back);
            toShare = sub(toShare, v);
            return v;
        };
        l.serviceReturned = add(l.serviceReturned, share(serviceBack));
        l.deliveryReturned = add(l.deliveryReturned, share(deliveryBack));
        l.packReturned = add(l.packReturned, share(packBack));
        l.goodsReturned = add(l.goodsReturned, share(linesReturned));
        // The discount the returned units took with them: off the order's
        // own discount, then off the points (given back as points); the
        // group-buy coupons' stays, what they were sold for is the platform's.
        const double ownDiscount = std::max(0.0, sub(sub(discount, groupOff), points));
        const double givenBack = std::min(discountBack, add(ownDiscount, points));
        const double pointsBack = sub(givenBack, std::min(givenBack, ownDiscount));
        l.orderDiscount = sub(l.orderDiscount, sub(givenBack, pointsBack));
        l.payDiscount = sub(l.payDiscount, pointsBack);
        l.points = sub(l.points, pointsBack);
        l.returnedDiscount = add(l.returnedDiscount, givenBack);
        const double returnedAtPrice = add(returned, givenBack);
        for (FinSlice* s : {&type, &channel, &hour}) {
            s->turnover = add(s->turnover, sub(sales, returnedAtPrice));
            s->discount = add(s->discount, sub(add(discount, refund), returnedAtPrice));
        }
    }
    // Each slice's revenue from its own sums.
    for (auto* slices : {&l.types, &l.channels})
        for (auto& [key, s] : *slices) s.income = sub(s.turnover, s.discount);
    for (auto& [hour, s] : l.hours) s.income = sub(s.turnover, s.discount);
    return l;
}

Json finRanged(Json body, QDate from, QDate to) {
    const Json days = Json::array({from.toString(u"yyyy-MM-dd"_s), to.toString(u"yyyy-MM-dd"_s)});
    for (const char16_t* key : {u"time", u"date"})
        if (body[key].isArray()) body.set(QString::fromUtf16(key), days);
    if (body[u"startTime"].isString()) body.set(u"startTime"_s, days.at(0));
    if (body[u"endTime"].isString()) body.set(u"endTime"_s, days.at(1));
    return body;
}

void finFillCompares(Json& at, const Json& previous, const Json* lastWeek) {
    if (!at.isObject()) return;
    for (auto& [key, block] : at.toObject()) {
        if (!key.endsWith(u"Compare") || !block.isObject()) continue;
        const QString figure = key.chopped(7);
        const double now = at[figure].toReal(), before = previous[figure].toReal();
        const double week = lastWeek ? (*lastWeek)[figure].toReal() : 0.0;
        const std::pair<const char16_t*, double> values[] = {
            {u"yesterdayRate", finCompareRate(now, before)}, {u"yesterdayPrice", before},
            {u"weekRate", lastWeek ? finCompareRate(now, week) : 0.0}, {u"weekPrice", week}};
        for (const auto& [name, value] : values)
            if (block.find(name)) block.set(QString::fromUtf16(name), Json(value));
    }
}

}  // namespace kelo::demo
