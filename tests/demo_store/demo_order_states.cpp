// Orders in states of the order pages that the other seeds do not reach:
// two goods-booking orders of the mini-program (goods booked for tomorrow
// in a time slot, one pickup being made, one delivery done; each may move
// to one of the next three days), which only the
// goods-booking list shows; a pay-later counter order, made and ready,
// whose payment the cashier collects from the order list; and a Meituan
// order whose refund the platform asks for and whose refund by the store
// meets a busy payment channel once ("storeRefundFailsOnce": the first
// cancel of it is refused, the next goes through).
//
// They join the orders area at its first start (by their numbers, so a
// kept state keeps them as they are), made a few minutes apart before now.
#include "demo_order_steps.h"

#include <QLocale>
#include <QSet>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

// The detail's lines of a seeded order (its own, else its list lines), the
// seed's keys over a complete line, each with its line id.
Json stateOrderDetailGoods(const Json& lines, qint64 orderNumber) {
    Json out = Json::array();
    qint64 line = 0;
    for (const Json& g : lines.toArray()) {
        Json item = DemoStore::answerTemplate(u"order_detail_goods");
        for (const auto& [key, value] : g.toObject()) item.set(key, value);
        ++line;
        if (!g.find(u"orderGoodsId")) item.set(u"orderGoodsId"_s, orderNumber * 100 + line);
        out.append(std::move(item));
    }
    return out;
}

// The days and slots a goods booking may move to: the three days from
// tomorrow, each with the store's morning and afternoon slots.
Json bookableDays(const DemoStore& store) {
    Json days = Json::array();
    for (int ahead = 1; ahead <= 3; ++ahead)
        days.append(Json::object({{u"bookingDate"_s, QLocale::c().toString(store.now().date().addDays(ahead), u"yyyy-MM-dd"_s)},
                                  {u"bookingTimeInterval"_s, Json::array({Json(u"10:00-11:00"_s), Json(u"14:00-15:00"_s)})}}));
    return days;
}

void seedStateOrders(DemoStore& store) {
    if (!store.addOrder || !store.allOrders) return;
    QSet<QString> known;
    for (const Json* o : store.allOrders()) known.insert(o->find(u"orderNo") ? (*o)[u"orderNo"].toString() : QString());
    const Json seed = store.seedData(u"order_states.json"_s, u"demo/seed/state-orders");
    // Made 40, 30 and 20 minutes before the newest seeded time (less just
    // after midnight); a booking is for tomorrow.
    constexpr qint64 kOldest = 40;
    const auto at = [&store](qint64 minutesAgo) {
        return QLocale::c().toString(store.seedTimeToday(60 * minutesAgo, 60 * kOldest), u"yyyy-MM-dd HH:mm:ss"_s);
    };
    const QString tomorrow = QLocale::c().toString(store.now().date().addDays(1), u"yyyy-MM-dd"_s);
    qint64 ago = kOldest;
    bool added = false;
    for (Json order : seed[u"orders"].toArray()) {
        const qint64 minutesAgo = ago;
        ago -= 10;
        if (known.contains(order[u"orderNo"].toString())) continue;
        const QString created = at(minutesAgo);
        order.set(u"createTime"_s, created);
        order.set(u"orderTime"_s, created);
        if (order[u"isPaid"].toBool()) order.set(u"payTime"_s, at(minutesAgo - 1));
        if (intOf(order, u"isGoodsBooking") == 1) {
            order.set(u"goodsBookingDate"_s, tomorrow);
            order.set(u"goodsBookingTime"_s, bookableDays(store));
        }
        if (order.find(u"finishTime")) order.set(u"finishTime"_s, at(minutesAgo - 5));
        // The platform asked for the refund a few minutes ago.
        if (Json* v = order.find(u"vazovevOrder"); v && v->isObject()) v->set(u"vazovevOrderApplyRefundTime"_s, at(3));
        if (Json* p = order.find(u"platformRefund"); p && p->isObject()) {
            p->set(u"applyTime"_s, at(3));
            p->set(u"createTime"_s, created);
        }
        Json stored = store.addOrder(order);
        if (Json* kept = store.findOrder(intOf(stored, u"id"))) {
            const Json& lines = kept->find(u"goods") ? (*kept)[u"goods"] : (*kept)[u"goodsList"];
            kept->set(u"goods"_s, stateOrderDetailGoods(lines, intOf(stored, u"id")));
        }
        added = true;
    }
    if (added) store.changed();
}

}  // namespace

// The payment channel's refusal of a refund it cannot take now.
constexpr qint64 kRefundChannelBusyCode = 300303;

void installStateOrderRules(DemoStore& store) {
    seedStateOrders(store);
    // The cancel of an order whose refund meets the busy channel: refused
    // once, changing nothing; the order then refunds as any other.
    const DemoStore::Handler cancel = store.handlerOf("POST", u"api/order/v1/order/cancel"_s);
    if (!cancel) return;
    store.on("POST", u"api/order/v1/order/cancel"_s, [&store, cancel](const fixture::RecordedRequest& request) {
        Json* order = orderOfBody(store, DemoStore::body(request));
        if (order && (*order)[u"storeRefundFailsOnce"].toBool()) {
            order->remove(u"storeRefundFailsOnce");
            store.changed();
            return DemoStore::refuse(kRefundChannelBusyCode, u"支付渠道退款繁忙，请稍后重试"_s);
        }
        return cancel(request);
    });
}

}  // namespace kelo::demo
