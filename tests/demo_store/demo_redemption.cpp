// The demo store's redemption codes: Douyin and Meituan group-buy coupons
// prepared for the menu (a combo coupon on demo goods and a voucher each;
// any other code is refused) with the units a paid sale has not redeemed
// yet (a code whose units are all redeemed is refused as used), member coupons and points-mall orders looked
// up by their code and redeemed once (a second redemption, or the detail of
// a redeemed code, is refused). The codes are the seed folder's
// redemption.json, all of the seeded store (its platform shops, its brand's
// members and mall): an account of another store finds none of them. What
// was redeemed is kept in the area "redemption".
#include "demo_order_steps.h"
#include "demo_store.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

constexpr qint64 kUnknownCodeCode = 300401;  // a code the store does not know
constexpr qint64 kRedeemedCode = 300402;     // a code already redeemed
constexpr qint64 kBadChoiceCode = 300403;    // a points-mall redemption without one value per group

QString queryText(const fixture::RecordedRequest& request, QStringView key) {
    return request.queryValue(key).value_or(QString());
}

const Json* findBy(const Json& list, QStringView key, const QString& value) {
    for (const Json& item : list.toArray())
        if (item[key].isString() && item[key].toString() == value) return &item;
    return nullptr;
}

const Json* findById(const Json& list, qint64 id) {
    for (const Json& item : list.toArray())
        if (intOf(item, u"id") == id) return &item;
    return nullptr;
}

bool redeemed(DemoStore& store, QStringView kind, qint64 id) {
    for (const Json& v : store.area(u"redemption")[kind].toArray())
        if (v.isNumber() && v.toInt() == id) return true;
    return false;
}

void markRedeemed(DemoStore& store, const QString& kind, qint64 id) {
    Json& area = store.area(u"redemption");
    Json list = area[kind].isArray() ? area[kind] : Json::array();
    list.append(Json(id));
    area.set(kind, list);
    store.changed();
}

// A points-mall redemption names the order's goods with one value of each of
// its option groups, each once.
bool choiceFits(const Json& order, const Json& body) {
    const Json& goodsList = body[u"goods"];
    if (!goodsList.isArray() || goodsList.toArray().size() != 1) return false;
    const Json& goods = goodsList.toArray().front();
    if (intOf(goods, u"goodsId") != intOf(order[u"goods"], u"id") || intOf(goods, u"num") != 1) return false;
    const Json& groups = order[u"goods"][u"attributeList"];
    const Json& chosen = goods[u"attrStruct"];
    if (!chosen.isArray() || chosen.toArray().size() != groups.toArray().size()) return false;
    for (std::size_t g = 0; g < groups.toArray().size(); ++g) {
        const qint64 id = intOf(chosen.toArray().at(g), u"id");
        if (!findById(groups.toArray().at(g)[u"values"], id)) return false;
    }
    return true;
}

// The seed's codes, as the store the signed-in account works in sees them:
// another store's account has none.
Json codesSeenBy(DemoStore& store, const Json& seed) {
    const Json who = store.signedIn ? store.signedIn() : Json::object();
    const qint64 seeded = intOf(store.seedData(u"store.json"_s, u"store/v1/store/get")[u"store"], u"id");
    if (intOf(who, u"storeId") == seeded) return seed;
    return Json::object({{u"douyin"_s, Json::array()},
                         {u"meituan"_s, Json::array()},
                         {u"memberCoupons"_s, Json::array()},
                         {u"mallOrders"_s, Json::array()}});
}

// The units of a group-buy coupon that paid sales redeemed: each order's
// entries of the platform's coupon kinds (the combo coupons and the
// vouchers), one a unit. A refund gives none back: the platform's coupon
// stays used.
QList<Json> redeemedUnits(DemoStore& store, bool meituan) {
    QList<Json> out;
    if (!store.allOrders) return out;
    const QStringView kinds[2][2] = {{u"saleDouyinVerifyInfo", u"saleDouyinVoucherVerifyInfo"},
                                     {u"saleMeituanVerifyInfo", u"saleMeituanVoucherVerifyInfo"}};
    const QStringView list = meituan ? u"meituanVerifyCouponInfo" : u"douyinVerifyCouponInfo";
    for (const Json* order : store.allOrders()) {
        // A reversed order's units went on with the order that replaced it.
        if (!(*order)[u"isPaid"].toBool() || intOf(*order, u"reverseCheckoutNewOrderId") > 0) continue;
        for (QStringView kind : kinds[meituan ? 1 : 0])
            for (const Json& unit : (*order)[kind][list].toArray()) out << unit;
    }
    return out;
}

// A Meituan coupon as the platform prepares it now: its units less those
// redeemed (by its coupon id); nothing when every unit is.
std::optional<Json> meituanLeft(DemoStore& store, Json coupon) {
    qint64 used = 0;
    for (const Json& unit : redeemedUnits(store, true))
        used += intOf(unit, u"meituanCouponId") == intOf(coupon, u"meituanCouponId") ? 1 : 0;
    const qint64 left = intOf(coupon, u"couponNum") - used;
    if (left <= 0) return std::nullopt;
    coupon.set(u"couponNum"_s, left);
    return coupon;
}

// A Douyin coupon as the platform prepares it now: its certificates that no
// paid sale redeemed (by certificate id); nothing when none is left.
std::optional<Json> douyinLeft(DemoStore& store, Json coupon) {
    QSet<qint64> used;
    for (const Json& unit : redeemedUnits(store, false)) used.insert(intOf(unit, u"couponId"));
    Json goodsMap = Json::array();
    Json codes = Json::array();
    qint64 gone = 0;
    const Json::Array& certificates = coupon[u"goodsMap"].toArray();
    for (const Json& c : certificates) {
        if (used.contains(intOf(c, u"certificateId"))) {
            ++gone;
            continue;
        }
        goodsMap.append(c);
        codes.append(c[u"encryptedCode"]);
    }
    if (gone == 0) return coupon;
    const qint64 left = intOf(coupon, u"couponNum") - gone;
    if (left <= 0) return std::nullopt;
    coupon.set(u"couponNum"_s, left);
    coupon.set(u"goodsMap"_s, std::move(goodsMap));
    coupon.set(u"encryptedCode"_s, std::move(codes));
    return coupon;
}

// A sale's group-buy selections that take a unit redeemed already (those
// bound before this sale, "isOld" 1, were redeemed with the order it goes on from).
std::optional<fixture::FixtureReply> groupBuyRefusal(DemoStore& store, const Json& seed, const Json& body) {
    const auto fresh = [](const Json& c) { return intOf(c, u"isOld") != 1; };
    QHash<qint64, qint64> asked;
    for (const Json& c : body[u"saleMeituanVerifySelectedCoupon"].toArray())
        if (fresh(c)) ++asked[intOf(c, u"meituanCouponId")];
    for (const Json& v : body[u"saleMeituanVerifySelectedVoucherCoupon"].toArray())
        if (fresh(v)) asked[intOf(v, u"meituanCouponId")] += std::max<qint64>(0, intOf(v, u"num"));
    QHash<qint64, qint64> used;
    for (const Json& unit : redeemedUnits(store, true)) ++used[intOf(unit, u"meituanCouponId")];
    for (auto it = asked.cbegin(); it != asked.cend(); ++it)
        for (const Json& entry : seed[u"meituan"].toArray())
            if (intOf(entry[u"coupon"], u"meituanCouponId") == it.key() &&
                it.value() > intOf(entry[u"coupon"], u"couponNum") - used.value(it.key()))
                return DemoStore::refuse(kRedeemedCode, u"券码无效或已核销"_s);
    QSet<qint64> certificates;
    for (const Json& unit : redeemedUnits(store, false)) certificates.insert(intOf(unit, u"couponId"));
    for (QStringView key : {u"saleDouyinVerifySelectedCoupon", u"saleDouyinVerifySelectedVoucherCoupon"})
        for (const Json& c : body[key].toArray())
            if (fresh(c) && certificates.contains(intOf(c, u"certificateId")))
                return DemoStore::refuse(kRedeemedCode, u"券码无效或已核销"_s);
    return std::nullopt;
}

// The detail of a member coupon or a points-mall order (`kind`) by its
// code: refused when the store has no such code or it was redeemed.
fixture::FixtureReply codeDetail(DemoStore& store, const Json& codes, const QString& kind, const QString& code,
                                 const QString& redeemedText) {
    const Json* entry = findBy(codes[kind], u"verifyCode", code);
    if (!entry) return DemoStore::refuse(kUnknownCodeCode, u"核销码不存在"_s);
    if (redeemed(store, kind, intOf(*entry, u"id"))) return DemoStore::refuse(kRedeemedCode, redeemedText);
    return DemoStore::ok(*entry);
}

}  // namespace

void installRedemptionRules(DemoStore& store) {
    const Json everyCode = store.seedData(u"redemption.json"_s, u"demo/seed/redemption");
    store.groupBuyRefusal = [&store, everyCode](const Json& body) {
        return groupBuyRefusal(store, codesSeenBy(store, everyCode), body);
    };

    store.on("GET", u"api/sale/v1/douyinVerify/saleCertificatePrepare"_s,
             [&store, everyCode](const fixture::RecordedRequest& request) {
                 const Json seed = codesSeenBy(store, everyCode);
                 const QString link = queryText(request, u"shortUrl");
                 const QString code = queryText(request, u"code");
                 const Json* entry = link.isEmpty() ? findBy(seed[u"douyin"], u"code", code)
                                                    : findBy(seed[u"douyin"], u"shortUrl", link);
                 if (!entry || (link.isEmpty() && code.isEmpty()))
                     return DemoStore::refuse(kUnknownCodeCode, u"券码无效或已核销"_s);
                 const std::optional<Json> left = douyinLeft(store, (*entry)[u"coupon"]);
                 if (!left) return DemoStore::refuse(kRedeemedCode, u"券码无效或已核销"_s);
                 return DemoStore::ok(*left);
             });

    store.on("POST", u"api/sale/v1/meituan/tuangou/meituanCouponPrepare"_s,
             [&store, everyCode](const fixture::RecordedRequest& request) {
                 const Json seed = codesSeenBy(store, everyCode);
                 const Json* entry = findBy(seed[u"meituan"], u"code", DemoStore::body(request)[u"code"].toString());
                 if (!entry) return DemoStore::refuse(kUnknownCodeCode, u"券码无效或已核销"_s);
                 const std::optional<Json> left = meituanLeft(store, (*entry)[u"coupon"]);
                 if (!left) return DemoStore::refuse(kRedeemedCode, u"券码无效或已核销"_s);
                 return DemoStore::ok(*left);
             });

    // The details of a member coupon and of a points-mall order by their code.
    const std::pair<QString, std::pair<QString, QString>> details[] = {
        {u"api/store/v1/assistant/member/assistantMemberCouponVerifyDetail"_s,
         {u"memberCoupons"_s, u"该优惠券已核销"_s}},
        {u"api/application/v1/creditShop/verify-detail"_s, {u"mallOrders"_s, u"该订单已核销"_s}}};
    for (const auto& [path, kindAndText] : details)
        store.on("GET", path, [&store, everyCode, kindAndText](const fixture::RecordedRequest& request) {
            return codeDetail(store, codesSeenBy(store, everyCode), kindAndText.first,
                              queryText(request, u"verifyCode"), kindAndText.second);
        });

    store.on("POST", u"api/store/v1/assistant/member/assistantMemberCouponConfirmVerify"_s,
             [&store, everyCode](const fixture::RecordedRequest& request) {
                 const Json seed = codesSeenBy(store, everyCode);
                 const qint64 id = intOf(DemoStore::body(request), u"id");
                 if (!findById(seed[u"memberCoupons"], id))
                     return DemoStore::refuse(kUnknownCodeCode, u"优惠券不存在"_s);
                 if (redeemed(store, u"memberCoupons", id))
                     return DemoStore::refuse(kRedeemedCode, u"该优惠券已核销"_s);
                 markRedeemed(store, u"memberCoupons"_s, id);
                 return DemoStore::ok();
             });

    store.on("POST", u"api/application/v1/creditShop/confirm-verify"_s,
             [&store, everyCode](const fixture::RecordedRequest& request) {
                 const Json seed = codesSeenBy(store, everyCode);
                 const Json body = DemoStore::body(request);
                 const qint64 id = intOf(body, u"creditShopOrderId");
                 const Json* order = findById(seed[u"mallOrders"], id);
                 if (!order) return DemoStore::refuse(kUnknownCodeCode, u"订单不存在"_s);
                 if (redeemed(store, u"mallOrders", id)) return DemoStore::refuse(kRedeemedCode, u"该订单已核销"_s);
                 if (intOf((*order)[u"goods"], u"stock") <= 0)
                     return DemoStore::refuse(kBadChoiceCode, u"商品已售罄"_s);
                 if (!choiceFits(*order, body)) return DemoStore::refuse(kBadChoiceCode, u"请选择商品规格"_s);
                 markRedeemed(store, u"mallOrders"_s, id);
                 return DemoStore::ok();
             });
}

}  // namespace kelo::demo
