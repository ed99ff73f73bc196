// The order-calling board (the meal-screen endpoints): today's orders from
// the orders store by their making state, with the board's counts, and the
// steps the board takes on them (finish at once, the next status, call
// again).
#include "demo_order_steps.h"

#include <QDateTime>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace order_calling {

// The query as the board sends it; an empty value is "not given".
struct BoardQuery {
    // Both ends of the window are compared as text with an order's createTime, so they must use
    // the same yyyy-MM-dd HH:mm:ss layout. A bare day without a time sorts before every moment of
    // that day.
    QString startTime;
    QString endTime;
    qint64 status = -1;     // -1 unfinished, -2 completed, else one status
    qint64 orderType = -1;  // -1 all, 0 pickup, 1 delivery, 2 dine-in, -2 platforms
    qint64 orderChannel = 0;
    QString keywords;
    qint64 page = 0;  // 0: every order at once
    qint64 pageSize = 0;

    static BoardQuery of(const fixture::RecordedRequest& request, const QDate& today) {
        // A missing key and a blank value both come out as an empty string, which the filters read
        // as "not given".
        auto text = [&](QStringView key) { return request.queryValue(key).value_or(QString()).trimmed(); };
        auto number = [&](QStringView key, qint64 otherwise) { return queryInt(request, key, otherwise); };
        BoardQuery q;
        q.startTime = text(u"startTime");
        q.endTime = text(u"endTime");
        // inWindow() tests the upper end without checking for an empty value, so it must be filled
        // here. With an empty end, every order that has a createTime would fall outside the
        // window.
        if (q.endTime.isEmpty()) q.endTime = today.toString(u"yyyy-MM-dd"_s) + u" 23:59:59"_s;
        q.status = number(u"status", -1);
        q.orderType = number(u"orderType", -1);
        q.orderChannel = number(u"orderChannel", 0);
        q.keywords = text(u"keywords");
        q.page = number(u"page", 0);
        q.pageSize = number(u"pageSize", 0);
        return q;
    }
};

// Both ends of the state range are included, which relies on the state codes growing as an order
// progresses. board() uses this to pick its orders, and the one-click finish uses it to refuse any
// order the board would not show.
bool onBoard(const Json& order) {
    const qint64 state = intOf(order, u"state");
    // Mall orders are shipped, never called out.
    return state >= kStateNew && state <= kStateCompleted && intOf(order, u"isNullify") != 1 &&
           intOf(order, u"isShop") != 1;
}

// The first non-empty number wins: the buyer's, then the member's, then the one on the order
// itself. The keyword search and the board item both go through here, so a search matches the
// number the board gets.
QString mobileOf(const Json& order) {
    for (QStringView holder : {u"buyInfo", u"memberInfo"}) {
        const QString mobile = order[holder][u"mobile"].toString();
        if (!mobile.isEmpty()) return mobile;
    }
    return order[u"mobile"].toString();
}

// A line counts as at least one piece, so lines with totals 2, 0 and 3 give 2 + 1 + 3 = 6. The
// stored goodsCount is used only when the order has no goods lines.
qint64 goodsTotalOf(const Json& order) {
    const Json& goods = order[u"goods"];
    if (!goods.isArray() || goods.size() == 0) return intOf(order, u"goodsCount");
    qint64 total = 0;
    for (const Json& line : goods.toArray()) total += std::max<qint64>(1, intOf(line, u"total"));
    return total;
}

// Both ends are inclusive, and an empty start leaves the window open at the front.
bool inWindow(const Json& order, const BoardQuery& q) {
    const QString created = order[u"createTime"].toString();
    return (q.startTime.isEmpty() || created >= q.startTime) && created <= q.endTime;
}

// A match anywhere in the order number, the call code or the mobile is enough, so "12" finds both
// "0123" and "9912".
bool matchesKeywords(const Json& order, const BoardQuery& q) {
    if (q.keywords.isEmpty()) return true;
    return order[u"orderNo"].toString().contains(q.keywords) || order[u"code"].toString().contains(q.keywords) ||
           mobileOf(order).contains(q.keywords);
}

// Filters 0 and 1 each take in a second order type, while -2 looks at the order's source instead
// of its type. An order of type 1 from a platform therefore matches both 1 and -2. Any other value
// must equal the type exactly.
bool matchesType(const Json& order, qint64 filter) {
    const qint64 type = intOf(order, u"orderType");
    switch (filter) {
    case -1: return true;
    case 0: return type == 0 || type == 6;
    case 1: return type == 1 || type == 5;
    case -2: return intOf(order, u"vazovevSource") > 0;
    default: return type == filter;
    }
}

bool matchesStatus(const Json& order, qint64 filter) {
    const qint64 state = intOf(order, u"state");
    switch (filter) {
    case -1: return state == kStateNew || state == kStatePreparing || state == kStateReady;
    case -2: return state == kStateDelivering || state == kStateCompleted;
    default: return state == filter;
    }
}

Json boardItem(const Json& order) {
    // The text carries no zone, so Qt reads it as local time. An empty or malformed payTime gives
    // an invalid value, and payTimestamp is then sent as an empty string instead of a number.
    const QDateTime paid = QDateTime::fromString(order[u"payTime"].toString(), u"yyyy-MM-dd HH:mm:ss"_s);
    return Json::object({
        {u"bookTime"_s, order[u"bookTime"].toString()},
        {u"code"_s, order[u"code"].toString()},
        {u"createTime"_s, order[u"createTime"].toString()},
        {u"goodsTotal"_s, goodsTotalOf(order)},
        {u"id"_s, intOf(order, u"id")},
        {u"mobile"_s, mobileOf(order)},
        {u"orderChannel"_s, intOf(order, u"orderChannel")},
        {u"orderNo"_s, order[u"orderNo"].toString()},
        {u"orderType"_s, intOf(order, u"orderType")},
        {u"payTimestamp"_s, paid.isValid() ? QString::number(paid.toSecsSinceEpoch()) : QString()},
        {u"status"_s, intOf(order, u"state")},
        {u"takeType"_s, intOf(order, u"takeType")},
        {u"vazovevSource"_s, intOf(order, u"vazovevSource")},
    });
}

// The window, keywords and channel narrow everything in the answer. After that, the state counts
// follow the type filter but ignore the status filter, the type counts do the reverse, and the
// list obeys both. Each count thus tells what the board would show if that one filter were
// switched.
Json board(DemoStore& store, const BoardQuery& q) {
    QList<const Json*> base;
    // Without an allOrders callback the board is still answered, with an empty list and zero
    // counts.
    if (store.allOrders)
        for (const Json* order : store.allOrders())
            if (onBoard(*order) && inWindow(*order, q) && matchesKeywords(*order, q) &&
                (q.orderChannel == 0 || intOf(*order, u"orderChannel") == q.orderChannel))
                base << order;
    // The board calls out in the order the orders came in.
    std::stable_sort(base.begin(), base.end(), [](const Json* a, const Json* b) {
        // The id breaks ties between orders created in the same second, so their places do not
        // depend on how the store lists them.
        return std::pair((*a)[u"createTime"].toString(), intOf(*a, u"id")) <
               std::pair((*b)[u"createTime"].toString(), intOf(*b, u"id"));
    });

    qint64 byState[5] = {};  // 10, 20, 30, 35, 40
    qint64 byType[4] = {};   // pickup, delivery, dine-in, platforms
    qint64 makingGoods = 0;
    Json makingIds = Json::array();
    Json list = Json::array();
    for (const Json* order : base) {
        const qint64 state = intOf(*order, u"state");
        if (matchesType(*order, q.orderType)) {
            // The slots follow the order noted at byState. onBoard() has already dropped states
            // outside the range, which is why the last slot needs no test of its own.
            const int slot = state == kStateNew ? 0 : state == kStatePreparing ? 1 : state == kStateReady ? 2
                             : state == kStateDelivering ? 3 : 4;
            ++byState[slot];
            if (state == kStatePreparing) {
                makingIds.append(intOf(*order, u"id"));
                makingGoods += goodsTotalOf(*order);
            }
        }
        if (matchesStatus(*order, q.status)) {
            // These filter values line up with the slots of byType. One order can raise two slots:
            // type 1 with a platform source adds to delivery and to platforms, so the four counts
            // may sum to more than the number of orders.
            const qint64 filters[4] = {0, 1, 2, -2};
            for (int i = 0; i < 4; ++i)
                if (matchesType(*order, filters[i])) ++byType[i];
            if (matchesType(*order, q.orderType)) list.append(boardItem(*order));
        }
    }
    // Page 0 is the page's single answer with every order.
    Json page = pageOf(list, q.page, q.page > 0 ? q.pageSize : 0);
    // The count comes from pageOf(), whereas the state and type counts cover all matching orders
    // whatever page is asked for. makingCount and makingOrderNum carry the same number;
    // makingOrderGoodsNum counts pieces, not orders.
    return Json::object({
        {u"count"_s, page[u"count"]},
        {u"eatinCount"_s, byType[2]},
        {u"thirdTakeoutCount"_s, byType[3]},
        {u"finishCount"_s, byState[4]},
        {u"list"_s, page[u"list"]},
        {u"makingCount"_s, byState[1]},
        {u"makingOrderGoodsNum"_s, makingGoods},
        {u"makingOrderId"_s, std::move(makingIds)},
        {u"makingOrderNum"_s, byState[1]},
        {u"selffetchCount"_s, byType[0]},
        {u"sendingCount"_s, byState[3]},
        {u"takeoutCount"_s, byType[1]},
        {u"waitOrderCount"_s, byState[0]},
        {u"waitSendCount"_s, byState[2]},
    });
}

// These are the same two types that filter 1 of matchesType() accepts; keep both in step, or an
// order listed as a delivery would skip the delivering state.
bool isDelivery(const Json& order) {
    const qint64 type = intOf(order, u"orderType");
    return type == 1 || type == 5;
}

}  // namespace order_calling

// The handlers keep a reference to the store, so it must outlive them.
void installOrderCallingRules(DemoStore& store) {
    store.on("GET", u"api/application/v1/mealScreen/orderList"_s, [&store](const fixture::RecordedRequest& request) {
        return DemoStore::ok(order_calling::board(store, order_calling::BoardQuery::of(request, store.now().date())));
    });

    store.on("POST", u"api/application/v1/mealScreen/mealScreenOneClickFinish"_s,
             [&store](const fixture::RecordedRequest& request) {
                 const Json body = DemoStore::body(request);
                 const Json& ids = body[u"orderId"];
                 if (!ids.isArray() || ids.size() == 0) return DemoStore::refuse(kBadRequest, u"请选择订单"_s);
                 // All ids are checked before anything changes. If the second of two ids is
                 // unknown, the request is refused and the first order is left untouched.
                 for (const Json& id : ids.toArray()) {
                     const Json* order = store.findOrder ? store.findOrder(id.toInt()) : nullptr;
                     if (!order) return refuseNoSuchOrder();
                     if (!order_calling::onBoard(*order)) return refuseState(u"完成"_s);
                 }
                 // Found again one by one: a step's receivers may move the
                 // stored orders. Orders finished meanwhile stay as they are.
                 for (const Json& id : ids.toArray())
                     if (Json* order = store.findOrder(id.toInt()); intOf(*order, u"state") != kStateCompleted)
                         stepOrder(store, *order, kStateCompleted, u"完成"_s);
                 return DemoStore::ok();
             });

    store.on("POST", u"api/application/v1/mealScreen/incrementOrderStatus"_s,
             [&store](const fixture::RecordedRequest& request) {
                 Json* order = orderOfBody(store, DemoStore::body(request));
                 if (!order) return refuseNoSuchOrder();
                 // By the codes listed in board(), a delivery goes 10, 20, 30, 35, 40, and other
                 // orders go 10, 20, 30, 40. Each request takes one step, and a state without a
                 // next step is refused.
                 switch (intOf(*order, u"state")) {
                 case kStateNew: stepOrder(store, *order, kStatePreparing, u"接单"_s); break;
                 case kStatePreparing: stepOrder(store, *order, kStateReady, u"出餐"_s); break;
                 case kStateReady:
                     if (order_calling::isDelivery(*order)) stepOrder(store, *order, kStateDelivering, u"配送"_s);
                     else stepOrder(store, *order, kStateCompleted, u"完成"_s);
                     break;
                 case kStateDelivering: stepOrder(store, *order, kStateCompleted, u"送达"_s); break;
                 default: return refuseState(u"变更"_s);
                 }
                 return DemoStore::ok();
             });

    store.on("POST", u"api/application/v1/mealScreen/mealScreenCallAgain"_s,
             [&store](const fixture::RecordedRequest& request) {
                 Json* order = orderOfBody(store, DemoStore::body(request));
                 if (!order) return refuseNoSuchOrder();
                 // Calling again changes no state, so stepOrder() is not involved and the log
                 // entry and both signals have to be issued here.
                 if (intOf(*order, u"state") != kStateReady) return refuseState(u"再次通知"_s);
                 logOrder(store, *order, u"再次通知取餐"_s);
                 store.changed();
                 emit store.callingChanged();
                 return DemoStore::ok();
             });
}

}  // namespace kelo::demo
