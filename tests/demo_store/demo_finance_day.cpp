// The finance reports' day from the store's orders (demo_finance_day.h).
#include "demo_finance_day.h"

#include "demo_order_steps.h"
#include "demo_refunds.h"

#include "utils/decimal.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

QDate finPayDay(const Json& order) {
    return QDate::fromString(order[u"payTime"].toString().left(10), u"yyyy-MM-dd"_s);
}

// The sales the ledger counts: paid at the counter (the mall's are paid to the brand).
bool finCounted(const Json& order) { return order[u"isPaid"].toBool() && intOf(order, u"isShop") != 1; }

double add(double a, double b) { return Decimal::add(a, b, 2); }
double sub(double a, double b) { return Decimal::subt(a, b, 2); }

}  // namespace

double FinGoodsLine::revenue() const { return sub(sub(sale, discount), refund); }

double FinLedger::turnover() const { return add(add(goods, pack), add(service, delivery)); }
double FinLedger::discount() const { return add(orderDiscount, refund); }
double FinLedger::income() const { return sub(turnover(), discount()); }
double FinLedger::paid() const {
    double v = 0;
    for (const auto& [type, t] : tenders) v = add(v, t.pay);
    return v;
}
double FinLedger::goodsIncome() const { return sub(sub(goods, orderDiscount), goodsRefund); }
double FinLedger::feeRefund() const { return sub(refund, goodsRefund); }

bool finFromOrders(DemoStore& store, QDate day) {
    if (!day.isValid() || day >= store.now().date()) return true;
    if (!store.allOrders) return false;
    for (const Json* order : store.allOrders())
        if (finCounted(*order) && finPayDay(*order) == day) return true;
    return false;
}

FinLedger finLedger(DemoStore& store, QDate from, QDate to, qint64 channel, qint64 type) {
    FinLedger l;
    if (!to.isValid()) to = from;
    if (to < from) std::swap(from, to);
    if (!from.isValid() || !store.allOrders) return l;
    QList<const Json*> orders;
    for (const Json* order : store.allOrders()) orders.prepend(order);  // oldest first
    for (const Json* o : orders) {
        const Json& order = *o;
        const QDate day = finPayDay(order);
        if (!finCounted(order) || day < from || day > to) continue;
        if (channel != -1 && intOf(order, u"orderChannel") != channel) continue;
        if (type != -1 && intOf(order, u"orderType") != type) continue;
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
        double paid = 0;
        for (const Tender& t : tenders) paid = add(paid, t.amount);
        const RefundTally tally = refundTallyOf(order);
        const bool records = !order[u"refundInfo"][u"refundDetail"].toArray().empty();
        // A refund without its records (a seeded one) gave the whole order back.
        const bool wholeSeeded = !records && intOf(order, u"refundState") == 2;
        QHash<qint64, double> back;
        for (const Tender& t : tenders) back[t.payType] = wholeSeeded ? t.amount : tally.tenders.value(t.payType, 0.0);
        double refund = 0;
        for (double v : back) refund = add(refund, v);
        const double discount = std::max(0.0, sub(sales, paid));
        ++l.payOrders;
        const bool whole = paid > 0 && refund >= paid;
        if (!whole) ++l.validOrders;
        if (refund > 0) ++l.refundOrders;
        l.guests += std::max<qint64>(1, intOf(order, u"diningNum"));
        l.goods = add(l.goods, goods), l.pack = add(l.pack, pack), l.service = add(l.service, service);
        l.delivery = add(l.delivery, delivery);
        l.orderDiscount = add(l.orderDiscount, discount);
        l.refund = add(l.refund, refund);
        const Json& info = order[u"refundPriceInfo"];
        if (wholeSeeded) l.refundReturn = add(l.refundReturn, refund);
        else {
            l.refundOnly = add(l.refundOnly, realOf(info, u"refundOnlyPrice"));
            l.refundReturn = add(l.refundReturn, realOf(info, u"refundGoodsPrice"));
            l.refundPart = add(l.refundPart, realOf(info, u"refundPartPrice"));
        }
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
        for (FinSlice* s : {&l.types[intOf(order, u"orderType")], &l.channels[intOf(order, u"orderChannel")]}) {
            s->turnover = add(s->turnover, sales);
            s->discount = add(s->discount, add(discount, refund));
            if (!whole) ++s->orders;
        }
        // The hour it was paid in.
        FinSlice& hour = l.hours[QTime::fromString(order[u"payTime"].toString().mid(11, 8), u"HH:mm:ss"_s).hour()];
        hour.turnover = add(hour.turnover, sales);
        hour.discount = add(hour.discount, add(discount, refund));
        ++hour.orders;
        // A table's order: its table's figures.
        if (const qint64 deskId = intOf(order, u"deskId"); deskId > 0 && intOf(order, u"orderType") == 2) {
            FinDeskLine& desk = l.desks[deskId];
            desk.deskId = deskId;
            if (desk.title.isEmpty()) desk.title = textOf(order, u"storeDeskTitle");
            if (desk.area.isEmpty()) desk.area = textOf(order, u"storeAreaName");
            if (!desk.floor) desk.floor = intOf(order, u"storeFloorName");
            ++desk.orders;
            desk.guests += std::max<qint64>(1, intOf(order, u"diningNum"));
            desk.turnover = add(desk.turnover, sales);
            desk.income = add(desk.income, sub(sales, add(discount, refund)));
            desk.service = add(desk.service, service);
            if (refund > 0) ++desk.refunds, desk.refund = add(desk.refund, refund);
        }
        // How the order was given back: the goods returned, or the money only.
        const qint64 refundKind = wholeSeeded || realOf(info, u"refundGoodsPrice") > 0 ? 2 : 1;
        // The goods: each line its share of the order's discount (the last
        // one the rest, so the shares add up), and what was given back on it.
        double shared = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Json& g = lines[i];
            const double sale = lineSale(g);
            const double share = i + 1 == lines.size() ? sub(discount, shared)
                                 : goods > 0          ? Decimal::div(Decimal::multi(discount, sale), goods, 2)
                                                      : 0.0;
            shared = add(shared, share);
            const qint64 units = intOf(g, u"total");
            const qint64 backUnits = wholeSeeded ? units : std::min(units, intOf(g, u"refundTotal"));
            const double lineBack = wholeSeeded ? sub(sale, share) : realOf(g, u"refundPrice");
            const QString name = textOf(g, u"goodsName");
            const qint64 id = intOf(g, u"goodsId");
            auto it = std::find_if(l.lines.begin(), l.lines.end(), [&](const FinGoodsLine& x) {
                return id ? x.goodsId == id : x.name == name;
            });
            if (it == l.lines.end()) it = l.lines.insert(l.lines.end(), FinGoodsLine{.goodsId = id, .name = name});
            it->num += units - backUnits;
            it->refundNum += backUnits;
            it->sale = add(it->sale, sale);
            it->discount = add(it->discount, share);
            it->refund = add(it->refund, lineBack);
            ++it->orders;
            l.goodsRefund = add(l.goodsRefund, lineBack);
            l.itemsSold += units - backUnits;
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
            if (backUnits > 0)
                l.refundLines << FinRefundLine{.goodsId = id, .name = name, .option = spec, .refundType = refundKind,
                                               .sold = units, .back = backUnits, .price = lineBack};
        }
    }
    // Each slice's revenue from its own sums.
    for (auto* slices : {&l.types, &l.channels})
        for (auto& [key, s] : *slices) s.income = sub(s.turnover, s.discount);
    for (auto& [hour, s] : l.hours) s.income = sub(s.turnover, s.discount);
    return l;
}

}  // namespace kelo::demo
