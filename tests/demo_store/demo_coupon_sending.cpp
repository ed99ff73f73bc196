// The demo store's coupon sending: the brand's coupons that can be sent
// (the seed's coupon_sending.json: every kind, relative and fixed validity,
// each store scope, limited and unlimited stock, more than one page), listed
// under the page's filter, and the sends, kept with what each one gave. A
// sent sheet joins the member's own coupons (as the checkout and the member
// coupon dialog read them). Other coupon-list calls (the top-up's reward
// coupons) keep the seed's own answer.
//
// State ("couponSending"): {"sends": [{"memberId", "coupons": [{"couponId",
// "total"}], "time"}], "given": {"<couponId>": how many were sent}}.
#include "demo_store.h"

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

constexpr qint64 kCouponSendRefused = 104501;
constexpr qint64 kCouponAllStores = -999;
constexpr qint64 kCouponSendingType = 2;
constexpr qint64 kCouponMostSheets = 100;  // of one coupon in one send

class CouponSending {
public:
    explicit CouponSending(DemoStore& store) : store_(store) {}

    fixture::FixtureReply list(const fixture::RecordedRequest& r) {
        const auto query = [&r](QStringView key, qint64 fallback) {
            bool ok = false;
            const qint64 v = r.queryValue(key).value_or(QString()).toLongLong(&ok);
            return ok ? v : fallback;
        };
        if (query(u"sendType", 0) != kCouponSendingType) return DemoStore::ok(store_.seedData(u"member_sales.json"_s, u"api/member/v1/coupon/list"));
        const QString name = r.queryValue(u"name").value_or(QString()).trimmed();
        const qint64 type = query(u"couponType", 0);
        const qint64 effective = query(u"effective", 0);
        const qint64 storeId = query(u"storeId", kCouponAllStores);
        const qint64 page = std::max<qint64>(1, query(u"page", 1));
        const qint64 pageSize = std::clamp<qint64>(query(u"pageSize", 20), 1, 500);
        Json::Array matching;
        for (const Json& c : coupons()) {
            if (!name.isEmpty() && !c[u"name"].toString().contains(name)) continue;
            if (type != 0 && c[u"couponType"].toInt() != type) continue;
            if (effective != 0 && c[u"effectiveTimeType"].toInt() != effective) continue;
            if (storeId != kCouponAllStores && !appliesTo(c, storeId)) continue;
            matching.push_back(withStock(c));
        }
        const qint64 count = qint64(matching.size());
        Json::Array shown;
        for (qint64 i = (page - 1) * pageSize; i < std::min(count, page * pageSize); ++i) shown.push_back(matching[size_t(i)]);
        return DemoStore::ok(Json::object({{u"list"_s, Json(std::move(shown))}, {u"count"_s, count}}));
    }

    fixture::FixtureReply send(const fixture::RecordedRequest& r) {
        const Json b = DemoStore::body(r);
        const qint64 memberId = b[u"memberId"].toInt();
        Json* member = store_.findMember ? store_.findMember(memberId) : nullptr;
        if (!member) return DemoStore::refuse(kCouponSendRefused, u"会员不存在"_s);
        const Json::Array& asked = b[u"coupons"].toArray();
        if (asked.empty()) return DemoStore::refuse(kCouponSendRefused, u"请选择优惠券"_s);
        for (const Json& a : asked) {
            const Json c = couponOf(a[u"couponId"].toInt());
            if (c.isNull()) return DemoStore::refuse(kCouponSendRefused, u"优惠券不存在"_s);
            const qint64 total = a[u"total"].toInt();
            if (total < 1) return DemoStore::refuse(kCouponSendRefused, u"发放数量需大于0"_s);
            if (total > kCouponMostSheets) return DemoStore::refuse(kCouponSendRefused, u"单次最多发放100张"_s);
            if (c[u"stockUnlimited"].toInt() != 1 && total > withStock(c)[u"stock"].toInt())
                return DemoStore::refuse(kCouponSendRefused, c[u"name"].toString() + u" 库存不足"_s);
        }
        Json& given = givenCounts();
        Json::Array kept;
        for (const Json& a : asked) {
            const QString key = QString::number(a[u"couponId"].toInt());
            given.set(key, given[key].toInt() + a[u"total"].toInt());
            kept.push_back(Json::object({{u"couponId"_s, a[u"couponId"].toInt()}, {u"total"_s, a[u"total"].toInt()}}));
            const Json c = couponOf(a[u"couponId"].toInt());
            for (qint64 i = 0; i < a[u"total"].toInt(); ++i) giveSheet(*member, c);
        }
        sends().push_back(Json::object({{u"memberId"_s, memberId},
                                        {u"coupons"_s, Json(std::move(kept))},
                                        {u"time"_s, store_.now().toString(u"yyyy-MM-dd HH:mm:ss"_s)}}));
        member->set(u"couponNum"_s, qint64((*member)[u"coupons"].size()));
        store_.changed();
        return {.body = Json::object({{u"code"_s, 0}, {u"msg"_s, u"ok"_s}})};
    }

    // Sheets given without a send (a member card's purchase gift): the
    // member's list and the coupon's stock, as a send counts them.
    bool give(qint64 memberId, qint64 couponId, qint64 sheets) {
        Json c = couponOf(couponId);
        // A card's gift may name a coupon of the store's member coupon list.
        const Json memberCoupons = store_.seedData(u"member_sales.json"_s, u"api/member/v1/coupon/list");
        if (c.isNull())
            for (const Json& own : memberCoupons[u"list"].toArray())
                if (own[u"id"].toInt() == couponId) c = own;
        return giveRecord(memberId, c, sheets);
    }

    // Sheets of the coupon `c` (in the brand's form) given without a send.
    bool giveRecord(qint64 memberId, const Json& c, qint64 sheets) {
        Json* member = store_.findMember ? store_.findMember(memberId) : nullptr;
        const qint64 couponId = c.isObject() ? c[u"id"].toInt() : 0;
        if (!member || !c.isObject() || sheets < 1) return false;
        Json& given = givenCounts();
        const QString key = QString::number(couponId);
        given.set(key, given[key].toInt() + sheets);
        for (qint64 i = 0; i < sheets; ++i) giveSheet(*member, c);
        member->set(u"couponNum"_s, qint64((*member)[u"coupons"].size()));
        store_.changed();
        return true;
    }

private:
    // One sheet of brand coupon `c` in the member's own list, in the form of
    // its seeded coupons (money in yuan, a discount as its tenths).
    void giveSheet(Json& member, const Json& c) {
        if (!member.find(u"coupons") || !member[u"coupons"].isArray()) member.set(u"coupons"_s, Json::array());
        const QDateTime now = store_.now();
        const bool relative = c[u"effectiveTimeType"].toInt() == 1;
        const QString start = relative ? now.toString(u"yyyy-MM-dd 00:00:00"_s) : c[u"effectiveTimeStart"].toString();
        const QString end = relative ? now.addDays(c[u"effectiveDayEnd"].toInt()).toString(u"yyyy-MM-dd 23:59:59"_s)
                                     : c[u"effectiveTimeEnd"].toString();
        const double threshold = double(c[u"thresholdPrice"].toInt()) / 100;
        const bool limited = c[u"thresholdType"].toInt() == 1 && threshold > 0;
        member.find(u"coupons")->toArray().push_back(Json::object(
            {{u"condition"_s, limited ? u"满%1元可用"_s.arg(threshold) : u"无门槛"_s},
             {u"couponPrice"_s, double(c[u"couponPrice"].toInt()) / 100},
             {u"couponType"_s, c[u"couponType"].toInt()},
             {u"discount_type"_s, 0},
             {u"endTime"_s, end},
             {u"id"_s, store_.nextId(u"memberCouponId", 7201)},
             {u"name"_s, c[u"name"].toString()},
             {u"startTime"_s, start},
             {u"applyGoodsIds"_s, Json::array()},
             {u"applyGoodsOptionData"_s, Json::array()},
             {u"applyGoodsId"_s, nullptr},
             {u"isOverlying"_s, 0},
             {u"orderLimit"_s, threshold},
             {u"orderLimitHas"_s, limited ? 1 : 0},
             {u"dayUsedLimitHas"_s, 0},
             {u"dayUsedLimit"_s, 0},
             {u"couponId"_s, c[u"id"].toInt()},
             {u"formChannelText"_s, u"商家发放"_s},
             {u"createTime"_s, now.toString(u"yyyy-MM-dd HH:mm:ss"_s)}}));
    }

    Json::Array coupons() const {
        const Json data = store_.seedData(u"coupon_sending.json"_s, u"coupon_sending/brandCoupons");
        return data[u"list"].toArray();
    }

    Json couponOf(qint64 id) const {
        for (const Json& c : coupons())
            if (c[u"id"].toInt() == id) return c;
        return Json();
    }

    static bool appliesTo(const Json& c, qint64 storeId) {
        bool listed = false;
        for (const Json& s : c[u"storeList"].toArray()) listed = listed || s.toInt() == storeId;
        switch (c[u"storeType"].toInt()) {
        case 2: return listed;
        case 3: return !listed;
        default: return true;
        }
    }

    // The coupon with its stock less what was sent.
    Json withStock(Json c) {
        if (c[u"stockUnlimited"].toInt() == 1) return c;
        const qint64 sent = givenCounts()[QString::number(c[u"id"].toInt())].toInt();
        c.set(u"stock"_s, std::max<qint64>(0, c[u"stock"].toInt() - sent));
        return c;
    }

    Json& givenCounts() {
        Json& area = store_.area(u"couponSending");
        if (!area.find(u"given")) area.set(u"given"_s, Json::object());
        return *area.find(u"given");
    }

    Json::Array& sends() {
        Json& area = store_.area(u"couponSending");
        if (!area.find(u"sends")) area.set(u"sends"_s, Json::array());
        return area.find(u"sends")->toArray();
    }

    DemoStore& store_;
};

}  // namespace

void installCouponSendingRules(DemoStore& store) {
    auto sending = std::make_shared<CouponSending>(store);
    store.giveCoupons = [sending](qint64 memberId, qint64 couponId, qint64 sheets) {
        return sending->give(memberId, couponId, sheets);
    };
    store.giveCouponSheets = [sending](qint64 memberId, const Json& coupon, qint64 sheets) {
        return sending->giveRecord(memberId, coupon, sheets);
    };
    store.on("GET", u"api/member/v1/coupon/list"_s, [sending](const auto& r) { return sending->list(r); });
    store.on("POST", u"api/member/v1/member/coupon-send"_s, [sending](const auto& r) { return sending->send(r); });
}

}  // namespace kelo::demo
