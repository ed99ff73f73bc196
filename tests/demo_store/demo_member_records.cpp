// The demo members' record lists of the customer page: the balance, points
// and coupon logs, asked for by the member's mobile (memberKeyword) a page at
// a time. Member 1001 has a few of each within the last 30 days, dated back
// from the store's clock; every other member has none.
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

}  // namespace

void installMemberRecordRules(DemoStore& store) {
    DemoStore* s = &store;
    store.on("GET", u"api/member/v1/balance/log"_s, [s](const auto& r) { return page(r, balanceLogs(*s)); });
    store.on("GET", u"api/member/v1/credit/log"_s, [s](const auto& r) { return page(r, creditLogs(*s)); });
    store.on("GET", u"api/member/v1/member/coupon-log"_s, [s](const auto& r) { return page(r, couponLogs(*s)); });
}

}  // namespace kelo::demo
