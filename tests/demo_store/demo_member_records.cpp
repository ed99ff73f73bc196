// The demo members' record lists of the customer page: the balance, points
// and coupon logs, asked for by the member's mobile (memberKeyword) a page at
// a time, and the member's gift-card, member-card and top-up orders (by
// memberInfo or memberKeyword; without a member, the store's) with their
// details, one of each refundable and one refunded. Member 1001 has a few of
// each within the last 30 days, dated back from the store's clock; every
// other member has none.
#include "demo_store.h"

#include "pages/customer/apis/customer_list_models.h"

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

const QString kRecordsMobile = u"13800000001"_s;

QString hoursBefore(const DemoStore& store, int hours) {
    return store.now().addSecs(-3600LL * hours).toString(u"yyyy-MM-dd HH:mm:ss"_s);
}

Json::Array balanceLogs(const DemoStore& store) {
    struct Row {
        const char* text;
        double price;
        double after;
        int hoursAgo;
    };
    const Row rows[] = {{"消费", -11.0, 200.0, 26}, {"充值", 100.0, 211.0, 75}, {"消费", -18.5, 111.0, 170}};
    Json::Array out;
    qint64 id = 9101;
    for (const Row& r : rows) {
        BalanceLogItem item;
        item.id = id++;
        item.consumeText = QString::fromUtf8(r.text);
        item.consumeType = r.price < 0 ? 2 : 1;
        item.price = r.price;
        item.balance = r.price;
        item.afterPrice = r.after;
        item.afterBalance = r.after;
        item.createTime = hoursBefore(store, r.hoursAgo);
        out.push_back(item.toJson());
    }
    return out;
}

Json::Array creditLogs(const DemoStore& store) {
    struct Row {
        const char* text;
        qint64 credit;
        qint64 now;
        int hoursAgo;
    };
    const Row rows[] = {{"消费赠送", 11, 1500, 26}, {"积分抵扣", -100, 1489, 98}, {"注册赠送", 200, 1589, 300}};
    Json::Array out;
    qint64 id = 9201;
    for (const Row& r : rows) {
        CreditLogItem item;
        item.id = id++;
        item.consumeText = QString::fromUtf8(r.text);
        item.consumeType = r.credit < 0 ? 2 : 1;
        item.credit = r.credit;
        item.nowCredit = r.now;
        item.createTime = hoursBefore(store, r.hoursAgo);
        out.push_back(item.toJson());
    }
    return out;
}

Json::Array couponLogs(const DemoStore& store) {
    CouponLogItem used;
    used.id = 9301;
    used.couponId = 603;
    used.couponType = 1;
    used.couponTypeText = u"代金券"_s;
    used.name = u"满20减3元"_s;
    used.content = u"已使用"_s;
    used.createTime = hoursBefore(store, 50);
    used.usedTime = used.createTime;
    used.storeType = 1;
    return {used.toJson()};
}

// One page of `rows` for the member the query names by mobile.
fixture::FixtureReply page(const fixture::RecordedRequest& r, const Json::Array& rows) {
    const QString mobile = r.queryValue(u"memberKeyword").value_or(QString()).trimmed();
    const Json::Array& mine = mobile == kRecordsMobile ? rows : Json::Array{};
    const qint64 pageNo = std::max<qint64>(1, r.queryValue(u"page").value_or(u"1"_s).toLongLong());
    const qint64 size = std::max<qint64>(1, r.queryValue(u"pageSize").value_or(u"20"_s).toLongLong());
    Json::Array list;
    for (qint64 i = (pageNo - 1) * size; i < qint64(mine.size()) && i < pageNo * size; ++i) list.push_back(mine[i]);
    return DemoStore::ok(Json::object({{u"count"_s, qint64(mine.size())}, {u"list"_s, Json(std::move(list))}}));
}


struct DemoCardOrder {
    qint64 id;
    const char* title;
    double price;
    const char* payType;
    qint64 state;  // gift cards 10 done, -10 refunded; member cards 1 done, 2 refunded
    int hoursAgo;
};

const DemoCardOrder kGiftOrders[] = {{9401, "咖啡礼品卡", 100.0, "微信支付", 10, 30}, {9402, "生日礼品卡", 50.0, "现金", -10, 200}};
const DemoCardOrder kCardOrders[] = {{9501, "月享卡", 29.9, "现金", 1, 40}, {9502, "季享卡", 79.0, "微信支付", 2, 260}};
const DemoCardOrder kStoredOrders[] = {{9601, "充100送10", 100.0, "现金", 1, 75}, {9602, "充50", 50.0, "微信支付", -2, 320}};

QString orderNoOf(const DemoStore& store, const DemoCardOrder& o) {
    return store.now().addSecs(-3600LL * o.hoursAgo).toString(u"yyyyMMddHHmmss"_s) + QString::number(o.id);
}

Json::Array giftOrders(const DemoStore& store) {
    Json::Array out;
    for (const DemoCardOrder& o : kGiftOrders) {
        GiftCardOrderListItem item;
        item.id = o.id;
        item.orderNo = orderNoOf(store, o);
        item.giftCardName = QString::fromUtf8(o.title);
        item.giftTypeText = u"现金卡"_s;
        item.payPrice = o.price;
        item.payTypeText = QString::fromUtf8(o.payType);
        item.payTime = hoursBefore(store, o.hoursAgo);
        item.state = o.state;
        out.push_back(item.toJson());
    }
    return out;
}

Json::Array cardOrders(const DemoStore& store) {
    Json::Array out;
    for (const DemoCardOrder& o : kCardOrders) {
        MemberCardOrderListItem item;
        item.id = o.id;
        item.orderNo = orderNoOf(store, o);
        item.memberCardTitle = QString::fromUtf8(o.title);
        item.payPrice = o.price;
        item.payTypeText = QString::fromUtf8(o.payType);
        item.payTime = hoursBefore(store, o.hoursAgo);
        item.state = o.state;
        item.stateText = o.state == 1 ? u"已完成"_s : u"退款成功"_s;
        out.push_back(item.toJson());
    }
    return out;
}

// Seeded refundable, refunded since through the store's page.
qint64 storedStateOf(DemoStore& store, const DemoCardOrder& o) { return demoStoredOrderRefunded(store, o.id) ? -2 : o.state; }

Json::Array storedOrders(DemoStore& store) {
    Json::Array out;
    for (const DemoCardOrder& o : kStoredOrders) {
        const qint64 state = storedStateOf(store, o);
        StoredOrderListItem item;
        item.id = o.id;
        item.orderNo = orderNoOf(store, o);
        item.ruleName = QString::fromUtf8(o.title);
        item.payPrice = o.price;
        item.payTypeText = QString::fromUtf8(o.payType);
        item.payTime = hoursBefore(store, o.hoursAgo);
        item.channelText = u"收银POS"_s;
        item.channel = 3;
        item.memberInfo.mobile = kRecordsMobile;
        item.state = state;
        item.stateText = state == 1 ? u"充值成功"_s : u"已退款"_s;
        out.push_back(item.toJson());
    }
    return out;
}

// A page of orders for the member the query names (memberInfo or
// memberKeyword), or the store's when it names none.
fixture::FixtureReply orderPage(const fixture::RecordedRequest& r, const Json::Array& rows, bool stored) {
    QString who = r.queryValue(stored ? u"memberKeyword" : u"memberInfo").value_or(QString()).trimmed();
    if (who == u"null") who.clear();
    const Json::Array& mine = who.isEmpty() || who == kRecordsMobile ? rows : Json::Array{};
    const qint64 pageNo = std::max<qint64>(1, r.queryValue(u"page").value_or(u"1"_s).toLongLong());
    const qint64 size = std::max<qint64>(1, r.queryValue(u"pageSize").value_or(u"20"_s).toLongLong());
    Json::Array list;
    for (qint64 i = (pageNo - 1) * size; i < qint64(mine.size()) && i < pageNo * size; ++i) list.push_back(mine[i]);
    Json data = Json::object({{u"count"_s, qint64(mine.size())}, {u"list"_s, Json(std::move(list))}});
    if (stored) data.set(u"customPaymentList"_s, Json::array());
    return DemoStore::ok(std::move(data));
}

std::optional<DemoCardOrder> orderById(const DemoCardOrder* begin, const DemoCardOrder* end, qint64 id) {
    for (const DemoCardOrder* o = begin; o != end; ++o)
        if (o->id == id) return *o;
    return std::nullopt;
}

fixture::FixtureReply giftDetail(const DemoStore& store, qint64 id) {
    const auto o = orderById(std::begin(kGiftOrders), std::end(kGiftOrders), id);
    if (!o) return DemoStore::refuse(100404, u"订单不存在"_s);
    GiftCardOrderDetailModel d;
    d.canRefund = o->state == 10 ? 1 : 0;
    d.giftCardName = QString::fromUtf8(o->title);
    d.giftTypeText = u"现金卡"_s;
    Json out = d.toJson();
    out.set(u"id"_s, o->id);
    out.set(u"orderNo"_s, orderNoOf(store, *o));
    out.set(u"payPrice"_s, o->price);
    out.set(u"state"_s, o->state);
    // The keys the back-end sends that the app checks but keeps no field for.
    for (const char* key : {"giftCardId", "giftContentType", "giftType", "orderChannel", "refundChannel", "refundStoreId",
                            "refundUid", "uid"})
        out.set(QString::fromLatin1(key), qint64(0));
    return DemoStore::ok(std::move(out));
}

fixture::FixtureReply cardDetail(const DemoStore& store, qint64 id) {
    const auto o = orderById(std::begin(kCardOrders), std::end(kCardOrders), id);
    if (!o) return DemoStore::refuse(100404, u"订单不存在"_s);
    MemberCardOrderDetailModel d;
    d.canRefund = o->state == 1;
    Json out = d.toJson();
    out.set(u"id"_s, o->id);
    out.set(u"orderNo"_s, orderNoOf(store, *o));
    out.set(u"payPrice"_s, o->price);
    out.set(u"state"_s, o->state);
    for (const char* key : {"createUserId", "memberCardId", "orderChannel", "refundChannel", "refundStoreId", "refundUserId"})
        out.set(QString::fromLatin1(key), qint64(0));
    out.set(u"storeCode"_s, u"2001"_s);
    return DemoStore::ok(std::move(out));
}

fixture::FixtureReply storedDetail(DemoStore& store, qint64 id) {
    const auto o = orderById(std::begin(kStoredOrders), std::end(kStoredOrders), id);
    if (!o) return DemoStore::refuse(100404, u"订单不存在"_s);
    BalanceOrderDetailResp d;
    d.state = storedStateOf(store, *o);
    d.stateText = d.state == 1 ? u"充值成功"_s : u"已退款"_s;
    d.canRefund = d.state == 1;
    d.id = o->id;
    d.orderNo = orderNoOf(store, *o);
    d.channel = 3;
    d.channelText = u"收银POS"_s;
    d.ruleName = QString::fromUtf8(o->title);
    d.payPrice = o->price;
    d.payTypeText = QString::fromUtf8(o->payType);
    d.payTime = hoursBefore(store, o->hoursAgo);
    d.memberInfo.mobile = kRecordsMobile;
    d.storeData.name = u"演示门店"_s;
    d.userName = u"演示收银员"_s;
    if (d.state == -2) {
        d.refundTime = hoursBefore(store, o->hoursAgo > 100 ? o->hoursAgo - 2 : 0);
        d.refundChannel = 3;
        d.refundChannelText = u"收银台"_s;
        d.refundStoreData.name = u"演示门店"_s;
        d.refundUserName = u"演示收银员"_s;
    }
    return DemoStore::ok(d.toJson());
}

}  // namespace

bool demoStoredOrderKnown(qint64 id) {
    return orderById(std::begin(kStoredOrders), std::end(kStoredOrders), id).has_value();
}

qint64 demoStoredOrderSeededState(qint64 id) {
    const auto o = orderById(std::begin(kStoredOrders), std::end(kStoredOrders), id);
    return o ? o->state : 0;
}

namespace {

qint64 queryId(const fixture::RecordedRequest& r) { return r.queryValue(u"id").value_or(QString()).toLongLong(); }

}  // namespace

void installMemberRecordRules(DemoStore& store) {
    DemoStore* s = &store;
    store.on("GET", u"api/member/v1/balance/log"_s, [s](const auto& r) { return page(r, balanceLogs(*s)); });
    store.on("GET", u"api/member/v1/credit/log"_s, [s](const auto& r) { return page(r, creditLogs(*s)); });
    store.on("GET", u"api/member/v1/member/coupon-log"_s, [s](const auto& r) { return page(r, couponLogs(*s)); });
    store.on("GET", u"api/application/v1/giftCard/orderList"_s, [s](const auto& r) { return orderPage(r, giftOrders(*s), false); });
    store.on("GET", u"api/application/v1/memberCard/orderList"_s, [s](const auto& r) { return orderPage(r, cardOrders(*s), false); });
    store.on("GET", u"api/member/v1/balance/order"_s, [s](const auto& r) { return orderPage(r, storedOrders(*s), true); });
    store.on("GET", u"api/application/v1/giftCard/orderDetail"_s, [s](const auto& r) { return giftDetail(*s, queryId(r)); });
    store.on("GET", u"api/application/v1/memberCard/orderDetail"_s, [s](const auto& r) { return cardDetail(*s, queryId(r)); });
    store.on("GET", u"api/member/v1/balance/order-detail"_s, [s](const auto& r) { return storedDetail(*s, queryId(r)); });
}

}  // namespace kelo::demo
