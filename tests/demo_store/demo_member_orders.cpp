// The store's member order pages: a top-up order refunded from the
// stored-value tab. The refunded ids are kept in the "memberOrders" area, so
// the order lists and details read them back as refunded; a second refund of
// the same order is refused as the back-end does. The pay-code tab's orders
// (order type 3: paid, waiting for payment, closed), kept in the same area
// ("payCodeOrders") and made once early on the day, are the order list's
// answer for order type 3 and the detail's for their ids; the store's other
// lists (the order centre's day, the calling board, the shift) leave them out.
#include "demo_store.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {
constexpr QStringView kArea = u"memberOrders";
constexpr QStringView kStoredRefunded = u"storedRefunded";

struct DemoPayCodeOrder {
    qint64 state;  // 40 done, 0 waiting for payment, -10 closed
    double price;
    qint64 payType;
    const char* payTypeText;
    qint64 channel;
    const char* channelText;
    const char* mobile;
    int minutesAgo;
};

const DemoPayCodeOrder kPayCodeSeeds[] = {{40, 36.0, 2, "微信支付", 1, "微信小程序", "13800000001", 95},
                                           {0, 18.5, 0, "", 8, "公众号h5", "13800000002", 90},
                                           {-10, 12.0, 8, "支付宝", 5, "支付宝小程序", "", 85}};

QString demoStoreTime(const QDateTime& at) { return QLocale::c().toString(at, u"yyyy-MM-dd HH:mm:ss"_s); }

constexpr QStringView kPayCodeOrders = u"payCodeOrders";
constexpr qint64 kFirstPayCodeId = 79001;

// The pay-code orders, made once (a kept state keeps them) early on the day.
Json::Array& payCodeOrders(DemoStore& store) {
    Json& area = store.area(kArea);
    if (!area.find(kPayCodeOrders)) {
        // Today's: the order lists show one business day.
        qint64 span = 0;
        for (const DemoPayCodeOrder& o : kPayCodeSeeds) span = std::max(span, 60LL * o.minutesAgo);
        const auto at = [&store, span](qint64 secsAgo) { return store.seedTimeToday(secsAgo, span); };
        Json orders = Json::array();
        qint64 id = kFirstPayCodeId;
        for (const DemoPayCodeOrder& o : kPayCodeSeeds) {
            const qint64 ago = 60LL * o.minutesAgo;
            const QDateTime created = at(ago);
            const bool paid = o.state == 40;
            Json order = Json::object();
            order.set(u"id"_s, id);
            order.set(u"orderNo"_s, QString(QLocale::c().toString(created, u"yyyyMMddHHmmss"_s) + QString::number(id)));
            order.set(u"orderType"_s, qint64(3));
            order.set(u"state"_s, o.state);
            order.set(u"createTime"_s, demoStoreTime(created));
            order.set(u"orderTime"_s, demoStoreTime(created));
            order.set(u"payTime"_s, paid ? demoStoreTime(at(ago - 20)) : QString());
            order.set(u"isPaid"_s, paid);
            for (const char* key : {"payPrice", "shouldPrice", "goodsPrice", "sellPrice"}) order.set(QString::fromLatin1(key), o.price);
            order.set(u"orderIncome"_s, paid ? o.price : 0.0);
            order.set(u"payType"_s, o.payType);
            order.set(u"payTypeText"_s, QString::fromUtf8(o.payTypeText));
            if (o.payType == 2 && paid) order.set(u"wechatPrice"_s, o.price);
            order.set(u"orderChannel"_s, o.channel);
            order.set(u"orderChannelText"_s, QString::fromUtf8(o.channelText));
            order.set(u"payCodeName"_s, u"门店收款码"_s);
            order.set(u"buyInfo"_s, Json::object({{u"addressName"_s, QString()},
                                                  {u"memberId"_s, qint64(0)},  // paid without a member
                                                  {u"memberName"_s, QString()},
                                                  {u"mobile"_s, QString::fromUtf8(o.mobile)},
                                                  {u"avatar"_s, QString()}}));
            order.set(u"storeInfo"_s, Json::object({{u"id"_s, qint64(2001)}, {u"name"_s, u"演示门店"_s}}));
            if (o.state == -10) order.set(u"closeTime"_s, demoStoreTime(at(ago - 900)));
            orders.append(std::move(order));
            ++id;
        }
        area.set(kPayCodeOrders.toString(), std::move(orders));
        store.changed();
    }
    return area.find(kPayCodeOrders)->toArray();
}

qint64 payCodeNumber(const Json& o, QStringView key) { return o[key].isNumber() ? o[key].toInt() : 0; }
QString payCodeText(const Json& o, QStringView key) { return o[key].isString() ? o[key].toString() : QString(); }

// The pay-code tab's list: order type 3 by state, source, pay method, the
// searched number or mobile and the day range, a page at a time.
fixture::FixtureReply payCodeList(DemoStore& store, const fixture::RecordedRequest& r) {
    auto text = [&r](QStringView key) { return r.queryValue(key).value_or(QString()).trimmed(); };
    auto filter = [&text](QStringView key) {
        bool ok = false;
        const qint64 v = text(key).toLongLong(&ok);
        return ok ? v : -999;
    };
    QString first, last;
    if (auto span = Json::parse(text(u"time").toUtf8()); span && span->isArray() && span->size() == 2) {
        first = span->at(0).toString();
        last = span->at(1).toString();
    }
    const QString word = text(u"orderNoMobile");
    Json::Array matched;
    const Json::Array& all = payCodeOrders(store);
    for (auto it = all.rbegin(); it != all.rend(); ++it) {  // newest first
        const Json& o = *it;
        bool keep = true;
        for (QStringView key : {u"state", u"orderChannel", u"payType"})
            if (const qint64 v = filter(key); v != -999 && payCodeNumber(o, key) != v) keep = false;
        if (!word.isEmpty() && !payCodeText(o, u"orderNo").contains(word) && !payCodeText(o[u"buyInfo"], u"mobile").contains(word))
            keep = false;
        // The store's time texts sort as times; a business date period holds days only.
        const QString at = payCodeText(o, u"createTime");
        const qsizetype n = filter(u"timeType") == 5 ? 10 : at.size();
        if (!first.isEmpty() && (at.left(n) < first.left(n) || at.left(n) > last.left(n))) keep = false;
        if (keep) matched.push_back(o);
    }
    const qint64 size = std::clamp<qint64>(filter(u"pageSize") == -999 ? 20 : filter(u"pageSize"), 1, 200);
    const qint64 page = std::max<qint64>(1, filter(u"page") == -999 ? 1 : filter(u"page"));
    const Json& shape = DemoStore::answerTemplate(u"order_list_item");
    Json list = Json::array();
    for (qint64 i = (page - 1) * size; i < std::min<qint64>(matched.size(), page * size); ++i)
        list.append(DemoStore::projected(matched[i], shape));
    return DemoStore::ok(Json::object({{u"count"_s, qint64(matched.size())},
                                       {u"list"_s, std::move(list)},
                                       {u"payList"_s, Json::array()},
                                       {u"deliverList"_s, Json::array()}}));
}

Json* payCodeOrder(DemoStore& store, qint64 id) {
    for (Json& o : payCodeOrders(store))
        if (payCodeNumber(o, u"id") == id) return &o;
    return nullptr;
}

// The pay-code tab rides on the order centre's list and detail: order type 3
// and the pay-code ids are answered here, everything else as before; the
// order operations find the pay-code orders through findOrder.
void installPayCodeRules(DemoStore& store) {
    DemoStore* s = &store;
    // The order operations (refund facts, print, remarks ...) find them as
    // any order; the store's own lists (allOrders) still leave them out.
    store.findOrder = [s, previous = store.findOrder](qint64 id) -> Json* {
        if (Json* o = payCodeOrder(*s, id)) return o;
        return previous ? previous(id) : nullptr;
    };
    DemoStore::Handler list = store.handlerOf("GET", u"api/order/v1/order/list"_s);
    store.on("GET", u"api/order/v1/order/list"_s, [s, list](const fixture::RecordedRequest& r) {
        if (r.queryValue(u"orderType").value_or(QString()) == u"3") return payCodeList(*s, r);
        return list ? list(r) : DemoStore::refuse(kOrderNotFoundCode, u"订单不存在"_s);
    });
    DemoStore::Handler detail = store.handlerOf("GET", u"api/order/v1/order/detail"_s);
    store.on("GET", u"api/order/v1/order/detail"_s, [s, detail](const fixture::RecordedRequest& r) {
        if (const Json* o = payCodeOrder(*s, r.queryValue(u"id").value_or(QString()).toLongLong()))
            return DemoStore::ok(DemoStore::projected(*o, DemoStore::answerTemplate(u"order_detail")));
        return detail ? detail(r) : DemoStore::refuse(kOrderNotFoundCode, u"订单不存在"_s);
    });
}

}  // namespace

const Json::Array& demoPayCodeOrders(DemoStore& store) { return payCodeOrders(store); }

bool demoStoredOrderRefunded(DemoStore& store, qint64 id) {
    const Json* ids = store.area(kArea).find(kStoredRefunded);
    if (!ids) return false;
    for (const Json& v : ids->toArray())
        if (v.toInt() == id) return true;
    return false;
}

void installMemberOrderRules(DemoStore& store) {
    installPayCodeRules(store);
    DemoStore* s = &store;
    store.on("POST", u"api/member/v1/balance/refund"_s, [s](const fixture::RecordedRequest& r) {
        const auto body = r.bodyJson();
        const qint64 id = body ? (*body)[u"id"].toInt() : 0;
        if (!demoStoredOrderKnown(id)) return DemoStore::refuse(100404, u"订单不存在"_s);
        if (demoStoredOrderRefunded(*s, id) || demoStoredOrderSeededState(id) != 1)
            return DemoStore::refuse(100400, u"订单已退款"_s);
        Json& area = s->area(kArea);
        if (!area.find(kStoredRefunded)) area.set(kStoredRefunded.toString(), Json::array());
        area.find(kStoredRefunded)->toArray().push_back(Json(id));
        s->changed();
        return DemoStore::ok();
    });
}

}  // namespace kelo::demo
