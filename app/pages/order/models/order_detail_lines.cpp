/*
 * Maps the lines of an order detail to and from JSON and turns a fee's timing rule into the desk's
 * timer record. A coupon type travels as text, so a Codec specialisation translates it through one
 * name table, and the field lists after it cover vouchers, goods lines, splice participants, fees
 * and the log. The timer record is filled by plain copying, with fixed values for what a rule does
 * not carry.
 */
#include "pages/order/models/order_detail_lines.h"

#include "utils/json/model_def.h"

#include <array>

namespace {

// Both read and write search this table, so a new enumerator needs a row here and the array size
// raised with it; a size larger than the number of rows would add entries with a null name.
constexpr std::array<std::pair<kelo::ThirdCouponType, const char*>, 4> kThirdCouponTypeNames{{
    {kelo::ThirdCouponType::tiktok, "tiktok"},
    {kelo::ThirdCouponType::meituan, "meituan"},
    {kelo::ThirdCouponType::meituanVoucher, "meituanVoucher"},
    {kelo::ThirdCouponType::normal, "normal"},
}};

}  // namespace

// Stands before ThirdCouponInfo's field list because a template has to be specialised before a use
// that would instantiate it.
template <>
struct kelo::json::Codec<kelo::ThirdCouponType> {
    static constexpr bool nullable = false;
    static bool read(const Json& v, ThirdCouponType& out, Error& error) {
        // Null fails here just as a number does, and out stays untouched on each failing path.
        if (!v.isString()) return mismatch(v, "coupon type text", error);
        for (const auto& [type, name] : kThirdCouponTypeNames) {
            // The match is exact and case-sensitive: "meituanVoucher" sets the enumerator,
            // "meituanvoucher" goes on to the error below.
            if (v.toString() == QLatin1StringView(name)) {
                out = type;
                return true;
            }
        }
        error = Error::type(QStringLiteral("unknown coupon type \"%1\"").arg(v.toString()));
        return false;
    }
    static Json write(ThirdCouponType v) {
        for (const auto& [type, name] : kThirdCouponTypeNames)
            if (type == v) return Json(name);
        return Json();
    }
};

namespace kelo {

KELO_JSON_FIELDS(ThirdCouponInfo, type, name, count, couponId)

KELO_JSON_DEFINE(OrderDetailGoodsItem) {
    // subGoods holds items of this same type, so the parts of a set meal go through this very
    // list.
    KELO_FIELDS(goodsId, remark, attribute, discountPrice, goodsImage, goodsName, goodsType, ingredient, optionName,
                packPrice, subGoods, subtotal, total, weightValue, weightUnitText, refundTotal, unitPrice, md5)
    KELO_DEFAULTS(unit, thirdCouponList, isTempGoods)
}

KELO_JSON_FIELDS(OrderGoodsDiscountData, balanceEquityDiscountPrice, cashierDiscountGoods, cashierOrderDiscount,
                 changePriceDiscount, couponPrice, creditDiscount, creditShopDiscountPrice, douyinVerifyDiscountPrice,
                 equityPrice, friendsPriceDiscountPrice, fullReducePrice, meitunVerifyDiscountPrice,
                 meitunVerifyVoucherDiscountPrice, memberCardDiscountPrice, memberDayDiscountPrice,
                 memberPriceDiscountPrice, nDiscountPrice, smallPriceDiscount, spliceOrderDiscount)

KELO_JSON_FIELDS(OrderDetailSpliceOrderDish, avatar, balanceEquityDiscountInfo, coupon, credit, deliveryDiscountInfo,
                 deliveryPrice, discountData, discountPrice, dishId, friendsPriceDiscountInfo, goodsList, isCreater,
                 memberCardDiscountInfo, memberDayDiscountInfo, memberBirthdayDiscountInfo, memberEquity, memberId,
                 memberPriceDiscountInfo, nickname, openid, packPrice, pluginFullReduceInfo, saleDouyinVerifyInfo,
                 saleDouyinVoucherVerifyInfo, saleMeituanVerifyInfo, saleMeituanVoucherVerifyInfo, saleNdiscountInfo,
                 limitedTimeDiscountInfo, newcomerDiscount, subtotal, isExpanded)

KELO_JSON_DEFINE(OrderServiceFeeTimerRule) {
    KELO_FIELDS(chargingEndTime)
    KELO_DEFAULTS(chargingRule)
    KELO_FIELDS(chargingStartTime, chargingTime, openTime)
    KELO_DEFAULTS(payDetail)
    KELO_FIELDS(price, serviceLimit, serviceLimitHas, timeEndCharging, timeRule, timeRuleOpenAfter, timeStartCharging)
}

DeskServiceFeeTimerInfo OrderServiceFeeTimerRule::toDeskServiceFeeTimerInfo() const {
    // Members are copied one by one, so a value added to the rule reaches the desk's record only
    // when a line is added here.
    DeskServiceFeeTimerInfo info;
    info.autoAddOrder = 0;
    info.cashierDiscount = 0;
    info.chargingEndTime = chargingEndTime;
    info.chargingStartTime = chargingStartTime;
    info.chargingRule = chargingRule;
    info.chargingState = 3;
    info.chargingTime = chargingTime;
    info.creditDiscount = 0;
    info.id = 0;
    info.name = QString();
    info.openTime = openTime;
    info.price = price;
    info.priceDetail = payDetail;
    info.serviceDiscount = 1;
    info.serviceLimit = serviceLimit;
    info.serviceLimitHas = serviceLimitHas;
    info.timeEndCharging = timeEndCharging;
    info.timeRule = timeRule;
    info.timeRuleOpenAfter = timeRuleOpenAfter;
    info.timeStartCharging = timeStartCharging;
    return info;
}

KELO_JSON_FIELDS(OrderServiceFeeItem, discountPrice, isRefund, name, price, ruleText, serviceType, subtotal, timerRule)

KELO_JSON_DEFINE(OrderLogItem) {
    // The word operator is reserved in C++, so the member has a trailing underscore and its key is
    // given separately.
    KELO_FIELDS(createTime, explain, logType, logTypeText)
    KELO_FIELD_KEY(operator_, "operator")
}

}  // namespace kelo
