// The demo store's orders: one stored record per order, answered as the
// order list's item and as the order detail, so that the orders made in this
// run show beside the seeded ones.
//
// State ("orders"): {"list": [record ...], "payList": [...], "deliverList":
// [...]}, oldest first. A record holds the keys of both answers (the list's
// "goodsList" and the detail's "goods" among them); a key a record lacks is
// answered with its neutral value. At the first start (no state) the list
// is seeded from the seed folder's orders.json, whose rule then only seeds;
// the seeded orders are moved to today by the store's clock, keeping the
// times between them, since the order list shows one business day. The
// detail's income pane of a record without one is made from its amounts.
#include "demo_order_steps.h"
#include "demo_finance_day.h"
#include "demo_refunds.h"
#include "demo_store.h"

#include "utils/decimal.h"

#include <QDateTime>
#include <QLocale>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <tuple>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

constexpr qint64 kOrderFilterAll = -999;
constexpr qint64 kFirstOrderId = 80001;

qint64 orderNumberOf(const Json& object, QStringView key) {
    const Json& v = object[key];
    return v.isNumber() ? v.toInt() : 0;
}

QString orderTextOf(const Json& object, QStringView key) {
    const Json& v = object[key];
    return v.isString() ? v.toString() : QString();
}

// A seeded record's detail lines, made from its list lines.
Json detailGoodsOf(const Json& listGoods) {
    Json out = Json::array();
    for (const Json& g : listGoods.toArray()) {
        Json item = DemoStore::answerTemplate(u"order_detail_goods");
        for (QStringView key : {u"goodsId", u"specId", u"goodsImage", u"goodsName", u"goodsType", u"subtotal", u"total",
                                u"unitPrice", u"md5", u"packPrice"})
            if (const Json* v = g.find(key)) item.set(key.toString(), *v);
        out.append(std::move(item));
    }
    return out;
}

const QString kOrderTimeFormat = u"yyyy-MM-dd HH:mm:ss"_s;

QDateTime orderTimeOf(const Json& value) {
    if (!value.isString() || value.toString().size() != kOrderTimeFormat.size()) return {};
    return QDateTime::fromString(value.toString(), kOrderTimeFormat);
}

// Every time text in a record (its own, its log's ...), in one walk.
void forEachOrderTime(Json& value, const std::function<void(Json&)>& visit) {
    if (value.isObject()) {
        for (auto& [key, child] : value.toObject()) forEachOrderTime(child, visit);
    } else if (value.isArray()) {
        for (Json& child : value.toArray()) forEachOrderTime(child, visit);
    } else if (orderTimeOf(value).isValid()) {
        visit(value);
    }
}

// Moves the seeded orders onto the store's today, the newest just before now
// (what the day so far holds of them, squeezed just after midnight), so a
// sale made now is the newest order and no seeded one lies ahead of it.
void moveToToday(Json::Array& list, const DemoStore& store) {
    QDateTime oldest, newest;
    for (Json& record : list)
        forEachOrderTime(record, [&](Json& v) {
            const QDateTime at = orderTimeOf(v);
            if (!oldest.isValid() || at < oldest) oldest = at;
            if (!newest.isValid() || at > newest) newest = at;
        });
    if (!newest.isValid()) return;
    const qint64 span = oldest.secsTo(newest);
    for (Json& record : list)
        forEachOrderTime(record, [&](Json& v) {
            v = QLocale::c().toString(store.seedTimeToday(orderTimeOf(v).secsTo(newest), span), kOrderTimeFormat);
        });
}

// An answer's "payPrice" is what the order has paid: nothing before its
// payment (the record keeps what its payment is to take, for the collection).
Json paidAsAnswered(const Json& order, Json answer) {
    const Json& paid = order[u"isPaid"];
    if (paid.isBool() && !paid.toBool() && answer.find(u"payPrice")) answer.set(u"payPrice"_s, 0.0);
    return answer;
}

double orderAmountOf(const Json& object, QStringView key) {
    const Json& v = object[key];
    return v.isNumber() ? v.toReal() : 0.0;
}

// The order detail's income pane, from the record's lines and amounts: what
// the goods, fees and delivery came to (the turnover), less the discounts and
// the refunds, and what each payment brought in. The discount breakdown is
// the record's own, under the same keys, but for the group-buy coupons: what
// a coupon was sold for is revenue the platform pays (as the daily close and
// the hand-over book it), only the rest of what it took off a discount.
Json incomeOf(const DemoStore& store, const Json& order, const Json& shape) {
    Json income = shape;
    for (auto& [key, value] : income.toObject()) {
        const Json* own = order.find(key);
        // A shape's null stands for a list the app reads when there is one.
        const bool fits = own && (own->isNumber() ? value.isNumber() : own->type() == value.type() ||
                                                                        (value.isNull() && own->isArray()));
        if (fits) value = *own;
    }
    double goods = orderAmountOf(order, u"goodsPrice");
    if (!order[u"goodsPrice"].isNumber())
        for (const Json& g : order[u"goods"].toArray()) goods = Decimal::add(goods, orderAmountOf(g, u"subtotal"), 2);
    const double turnover = Decimal::add(Decimal::add(goods, orderAmountOf(order, u"packPrice")),
                                         Decimal::add(orderAmountOf(order, u"servicePrice"), orderAmountOf(order, u"deliveryPrice")), 2);
    const Json& refunds = order[u"refundPriceInfo"];
    // The refunds without return and the partial ones, their fees with them,
    // are the income's deductions.
    const double refundOnly = refundKindTotalOf(refunds, kOnlyRefundKeys);
    const double refundPart = refundKindTotalOf(refunds, kPartRefundKeys);
    // What went back with its goods returned is no sale any more: each of
    // its parts comes off the sale's part it was at its price (what none
    // names off the packaging), and the discount it took back comes off the
    // discount, so the rows still add up to the revenue and the revenue to
    // what the tenders kept.
    const double refunded = orderAmountOf(refunds, u"refundPrice");
    const double givenBack = std::clamp(orderAmountOf(refunds, u"refundDiscountPrice"), 0.0,
                                        std::max(0.0, orderAmountOf(refunds, u"refundSellPrice") - refunded));
    const double returned = std::max(0.0, Decimal::subt(Decimal::add(refunded, givenBack, 2), Decimal::add(refundOnly, refundPart), 2));
    double left = returned;
    const auto backOf = [&](QStringView refundKey) {
        const double back = std::clamp(orderAmountOf(refunds, refundKey), 0.0, left);
        left = Decimal::subt(left, back, 2);
        return back;
    };
    income.set(u"goodsPrice"_s, Decimal::subt(goods, backOf(kGoodsRefundKeys.goods), 2));
    for (const auto& [saleKey, refundKey] : {std::pair{u"servicePrice"_s, kGoodsRefundKeys.service},
                                             std::pair{u"deliveryPrice"_s, kGoodsRefundKeys.delivery}})
        if (const double back = backOf(refundKey); back > 0)
            income.set(saleKey, Decimal::subt(orderAmountOf(order, saleKey), back, 2));
    const double packBack = Decimal::add(backOf(kGoodsRefundKeys.pack), left, 2);
    income.set(u"packPrice"_s, Decimal::subt(orderAmountOf(order, u"packPrice"), packBack, 2));
    income.set(u"turnoverPrice"_s, Decimal::subt(turnover, returned, 2));
    income.set(u"refundOnlyPrice"_s, refundOnly);
    income.set(u"refundPartPrice"_s, refundPart);
    // What the coupons were sold for is revenue, not discount: each coupon
    // entry and its platform's row keep only what the coupon took off
    // beyond it (its payAmount says what it was sold for), so the discount
    // rows add up to the headline discount as on every other order.
    double couponRevenue = 0;
    for (const auto& [recordKey, entriesKey, meituan] :
         {std::tuple{u"saleMeituanVerifyInfo"_s, u"meituanVerifyCouponInfo"_s, true},
          std::tuple{u"saleMeituanVoucherVerifyInfo"_s, u"meituanVerifyCouponInfo"_s, true},
          std::tuple{u"saleDouyinVerifyInfo"_s, u"douyinVerifyCouponInfo"_s, false},
          std::tuple{u"saleDouyinVoucherVerifyInfo"_s, u"douyinVerifyCouponInfo"_s, false}}) {
        Json* record = income.find(recordKey);
        Json* entries = record && record->isObject() ? record->find(entriesKey) : nullptr;
        if (!entries || !entries->isArray()) continue;
        double sold = 0;
        for (Json& e : entries->toArray()) {
            const double revenue = finCouponEntryRevenue(store, meituan, e);
            e.set(u"discountPrice"_s, std::max(0.0, Decimal::subt(orderAmountOf(e, u"discountPrice"), revenue, 2)));
            sold = Decimal::add(sold, revenue, 2);
        }
        record->set(u"discountPrice"_s, std::max(0.0, Decimal::subt(orderAmountOf(*record, u"discountPrice"), sold, 2)));
        couponRevenue = Decimal::add(couponRevenue, sold, 2);
    }
    const double discount =
        std::max(0.0, Decimal::subt(Decimal::subt(orderAmountOf(order, u"discountPrice"), couponRevenue, 2), givenBack, 2));
    income.set(u"discountPrice"_s, discount);
    // Of the order's discounts, what goods returned took back is no discount any more.
    for (const SharedDiscount& d : kSharedDiscounts)
        if (const double back = sharedDiscountOf(refunds, d); back > 0)
            setSharedDiscount(income, d, std::max(0.0, Decimal::subt(sharedDiscountOf(order, d), back, 2)));
    income.set(u"incomePrice"_s, Decimal::subt(Decimal::subt(Decimal::subt(turnover, returned, 2), discount, 2),
                                               Decimal::add(refundOnly, refundPart), 2));
    // What each tender brought in, less what the refunds gave back on it:
    // cash what was handed over less the change, the balance its principal.
    const auto kept = [&refunds](double paid, QStringView refundKey) {
        return Decimal::subt(paid, orderAmountOf(refunds, refundKey), 2);
    };
    income.set(u"cashPrice"_s, kept(Decimal::subt(orderAmountOf(order, u"cashPrice"), orderAmountOf(order, u"giveChangePrice"), 2), u"cashPrice"));
    for (const QString& key : {u"wechatPrice"_s, u"alipayPrice"_s, u"douyinPrice"_s, u"unionPrice"_s, u"onAccountPrice"_s,
                               u"reserveDeskDepositDeductPrice"_s})
        if (income[key].isNumber()) income.set(key, kept(income[key].toReal(), key));
    const Json& balance = order[u"balance"];
    const double principal = balance.isObject() ? orderAmountOf(balance, u"balance") : orderAmountOf(order, u"balancePrice");
    income.set(u"balance"_s, Decimal::subt(principal, refunds[u"balance"].isObject() ? orderAmountOf(refunds[u"balance"], u"balance") : 0.0, 2));
    if (income[u"iccardInfo"].isObject() && refunds[u"iccardInfo"].isObject()) {
        Json card = income[u"iccardInfo"];
        card.set(u"price"_s, Decimal::subt(orderAmountOf(card, u"price"), orderAmountOf(refunds[u"iccardInfo"], u"price"), 2));
        income.set(u"iccardInfo"_s, std::move(card));
    }
    if (income[u"customPayData"].isArray() && refunds[u"customPayData"].isArray()) {
        Json customs = income[u"customPayData"];
        double sum = 0;
        for (Json& c : customs.toArray()) {
            for (const Json& back : refunds[u"customPayData"].toArray())
                if (back[u"customPayType"].toInt() == c[u"customPayType"].toInt())
                    c.set(u"customPayPrice"_s, Decimal::subt(orderAmountOf(c, u"customPayPrice"), orderAmountOf(back, u"customPayPrice"), 2));
            sum = Decimal::add(sum, orderAmountOf(c, u"customPayPrice"), 2);
        }
        income.set(u"customPayData"_s, std::move(customs));
        income.set(u"customPayPrice"_s, sum);
    }
    return income;
}

class OrdersArea {
public:
    explicit OrdersArea(DemoStore& store) : store_(store) {
        Json& area = store_.area(u"orders");
        if (area[u"list"].isArray()) return;
        const Json seed = store_.seedData(u"orders.json"_s, u"order/v1/order/list");
        Json list = Json::array();
        for (const Json& item : seed[u"list"].toArray()) {
            Json record = item;
            if (!record.find(u"goods")) record.set(u"goods"_s, detailGoodsOf(item[u"goodsList"]));
            if (!record.find(u"orderTime")) record.set(u"orderTime"_s, item[u"createTime"]);
            list.append(std::move(record));
        }
        // Stored oldest first, whatever order the seed lists them in.
        std::stable_sort(list.toArray().begin(), list.toArray().end(), [](const Json& a, const Json& b) {
            return orderTextOf(a, u"createTime") < orderTextOf(b, u"createTime");
        });
        moveToToday(list.toArray(), store_);
        area.set(u"list"_s, std::move(list));
        area.set(u"payList"_s, seed[u"payList"].isArray() ? seed[u"payList"] : Json::array());
        area.set(u"deliverList"_s, seed[u"deliverList"].isArray() ? seed[u"deliverList"] : Json::array());
        store_.changed();
    }

    Json::Array& list() { return store_.area(u"orders").find(u"list")->toArray(); }

    Json add(Json order) {
        const qint64 id = store_.nextId(u"orderId", kFirstOrderId);
        order.set(u"id"_s, id);
        if (orderTextOf(order, u"orderNo").isEmpty())
            order.set(u"orderNo"_s, QString(QLocale::c().toString(store_.now(), u"yyyyMMddHHmmss"_s) +
                                            u"%1"_s.arg(id % 10000, 4, 10, QChar(u'0'))));
        if (orderTextOf(order, u"createTime").isEmpty())
            order.set(u"createTime"_s, QLocale::c().toString(store_.now(), u"yyyy-MM-dd HH:mm:ss"_s));
        // Kept oldest first: an order dated earlier (a seeded one) goes
        // before the later ones; one made now goes last.
        Json::Array& orders = list();
        const QString created = orderTextOf(order, u"createTime");
        orders.insert(std::upper_bound(orders.begin(), orders.end(), created,
                                       [](const QString& t, const Json& o) { return t < orderTextOf(o, u"createTime"); }),
                      order);
        store_.changed();
        emit store_.orderChanged(order);
        return order;
    }

    Json* find(qint64 id) {
        for (Json& o : list())
            if (orderNumberOf(o, u"id") == id) return &o;
        return nullptr;
    }

    QList<Json*> all() {
        QList<Json*> out;
        for (auto it = list().rbegin(); it != list().rend(); ++it) out.append(&*it);
        return out;
    }

    // The store's orders (the order list) or the mall's (the mall's own
    // list, and the order list asked with isShop 1): a record's "isShop"
    // says which it is.
    fixture::FixtureReply orderList(const fixture::RecordedRequest& r, bool mallPath = false) {
        auto text = [&r](QStringView key) { return r.queryValue(key).value_or(QString()).trimmed(); };
        auto filter = [&text](QStringView key) {
            bool ok = false;
            const qint64 v = text(key).toLongLong(&ok);
            return ok ? v : kOrderFilterAll;
        };
        const Json& shape = DemoStore::answerTemplate(u"order_list_item");
        Json& area = store_.area(u"orders");
        auto answer = [&area](Json list, qint64 count) {
            return DemoStore::ok(Json::object({{u"count"_s, count},
                                               {u"list"_s, std::move(list)},
                                               {u"payList"_s, area[u"payList"]},
                                               {u"deliverList"_s, area[u"deliverList"]}}));
        };
        const qint64 isShop = mallPath || filter(u"isShop") == 1 ? 1 : 0;
        // The goods-booking list asks with 1, the order list with 0 (its
        // ordinary orders); a query without it takes both.
        const qint64 goodsBooking = filter(u"isGoodsBooking");

        // Equality filters: the key of the query and of the record.
        const QStringView exact[] = {u"state", u"orderType", u"payType", u"orderChannel", u"refundState",
                                     u"takeType", u"deliveryType", u"deskId"};
        QList<QPair<QString, qint64>> equal;
        for (QStringView key : exact)
            if (const qint64 v = filter(key); v != kOrderFilterAll && !(key == u"deskId" && v == 0))
                equal.append({key.toString(), v});
        const qint64 memberId = filter(u"memberId");

        QList<qint64> ids;
        if (auto parsed = Json::parse(text(u"id").toUtf8()); parsed && parsed->isArray())
            for (const Json& id : parsed->toArray()) ids.append(id.toInt());

        QStringList words;
        for (QStringView key : {u"no", u"orderKeyword", u"orderNoMobile", u"memberKeyword", u"memberMobile"})
            if (const QString w = text(key); !w.isEmpty()) words << w;
        const QString goodsName = text(u"goodsName");
        // The pickup points chosen: the key once for each.
        QList<qint64> points;
        for (const QString& v : QUrlQuery(r.query).allQueryItemValues(u"areaCodeId"_s, QUrl::FullyDecoded)) points.append(v.toLongLong());

        // The period: ["first", "last"] in the store's time text.
        QString first, last;
        if (auto span = Json::parse(text(u"time").toUtf8()); span && span->isArray() && span->size() == 2) {
            first = span->at(0).toString();
            last = span->at(1).toString();
        }
        const qint64 timeType = filter(u"timeType");
        const QString timeKey = timeType == 2 ? u"payTime"_s : u"createTime"_s;

        QList<const Json*> matched;
        for (auto it = list().rbegin(); it != list().rend(); ++it) {
            const Json& o = *it;
            if (orderNumberOf(o, u"isShop") != isShop) continue;
            if (goodsBooking != kOrderFilterAll && (orderNumberOf(o, u"isGoodsBooking") == 1) != (goodsBooking == 1)) continue;
            if (!std::all_of(equal.begin(), equal.end(),
                             [&o](const auto& e) { return orderNumberOf(o, e.first) == e.second; }))
                continue;
            if (memberId != kOrderFilterAll && memberId > 0 && orderNumberOf(o[u"buyInfo"], u"memberId") != memberId)
                continue;
            if (!ids.isEmpty() && !ids.contains(orderNumberOf(o, u"id"))) continue;
            if (!points.isEmpty() && !points.contains(pickupPointOf(o))) continue;
            const QString haystack = orderTextOf(o, u"orderNo") + u' ' + orderTextOf(o, u"code") + u' ' +
                                     orderTextOf(o[u"buyInfo"], u"mobile") + u' ' + orderTextOf(o[u"buyInfo"], u"memberName");
            if (!std::all_of(words.begin(), words.end(), [&haystack](const QString& w) { return haystack.contains(w); }))
                continue;
            if (!goodsName.isEmpty()) {
                const auto& goods = o[u"goodsList"].toArray();
                if (std::none_of(goods.begin(), goods.end(),
                                 [&goodsName](const Json& g) { return orderTextOf(g, u"goodsName").contains(goodsName); }))
                    continue;
            }
            if (!first.isEmpty()) {
                const QString at = orderTextOf(o, timeKey);
                // A business date period holds days only.
                const QString when = timeType == 5 ? at.left(10) : at;
                if (when.isEmpty() || when < first || when > last) continue;
            }
            matched.append(&o);
        }

        const qint64 pageSize = std::clamp<qint64>(filter(u"pageSize") == kOrderFilterAll ? 20 : filter(u"pageSize"), 1, 200);
        const qint64 page = std::max<qint64>(1, filter(u"page") == kOrderFilterAll ? 1 : filter(u"page"));
        Json items = Json::array();
        for (qint64 i = (page - 1) * pageSize; i < std::min<qint64>(matched.size(), page * pageSize); ++i)
            items.append(paidAsAnswered(*matched[i], DemoStore::projected(*matched[i], shape)));
        return answer(std::move(items), matched.size());
    }

    fixture::FixtureReply orderDetail(const fixture::RecordedRequest& r) {
        const Json* order = find(r.queryValue(u"id").value_or(QString()).toLongLong());
        if (!order) return DemoStore::refuse(kOrderNotFoundCode, u"订单不存在"_s);
        const Json& shape = DemoStore::answerTemplate(u"order_detail");
        Json detail = DemoStore::projected(*order, shape);
        if (!order->find(u"incomePriceInfo")) detail.set(u"incomePriceInfo"_s, incomeOf(store_, *order, shape[u"incomePriceInfo"]));
        return DemoStore::ok(paidAsAnswered(*order, std::move(detail)));
    }

private:
    DemoStore& store_;
};

}  // namespace

void installOrderRules(DemoStore& store) {
    auto area = std::make_shared<OrdersArea>(store);
    store.addOrder = [area](const Json& order) { return area->add(order); };
    store.findOrder = [area](qint64 id) { return area->find(id); };
    store.allOrders = [area] { return area->all(); };
    store.on("GET", u"api/order/v1/order/list"_s, [area](const auto& r) { return area->orderList(r); });
    store.on("GET", u"api/application/v1/shop/orderList"_s, [area](const auto& r) { return area->orderList(r, true); });
    store.on("GET", u"api/order/v1/order/detail"_s, [area](const auto& r) { return area->orderDetail(r); });
}

}  // namespace kelo::demo
