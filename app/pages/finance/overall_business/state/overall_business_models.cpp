/*
 * Lists the JSON fields of the overall business request and reply, and gives lookups into one list
 * item by code or by key. The figures of the channels and order types lie in flat members with a
 * common prefix, which two macros spell out: one for the field lists, one to gather a prefix's six
 * members into a single value. The lookups answer an unknown code or key with an empty result or
 * 0, so callers need no check of their own.
 */
#include "pages/finance/overall_business/state/overall_business_models.h"

#include "utils/json/date_time_codec.h"
#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_DEFINE(OverallBusinessReq) {
    KELO_FIELDS(discountType, expendType, requestExport, incomeType, isBrand, isMonth, orderChannel, orderType,
                organizationIds, page, pageSize, storeIds, time);
}

KELO_JSON_FIELDS(OverallBusinessBillPayTypeItem, key, name)
KELO_JSON_FIELDS(OverallBusinessBillShopDiscountTypeItem, key, name)

#define KELO_OVERALL_FIGURE_KEYS(p) \
    p##BeforeUnitPrice, p##Discount, p##Income, p##Turnover, p##UnitPrice, p##ValidOrderCount

KELO_JSON_DEFINE(OverallBusinessListItem) {
    KELO_FIELDS(aliPrice, douyinPrice);
    KELO_DEFAULTS(unionPrice);
    KELO_FIELDS(balancePrice, balanceReward, beforeDiningUnitPrice, beforeUnitPrice, cashPrice);
    // Each use pastes the prefix onto six names: channel10 yields channel10BeforeUnitPrice,
    // channel10Discount and so on. A new channel needs members with exactly these names, an entry
    // here and a case in channel().
    KELO_FIELDS(KELO_OVERALL_FIGURE_KEYS(channel10), KELO_OVERALL_FIGURE_KEYS(channel11),
                KELO_OVERALL_FIGURE_KEYS(channel12), KELO_OVERALL_FIGURE_KEYS(channel1),
                KELO_OVERALL_FIGURE_KEYS(channel2), KELO_OVERALL_FIGURE_KEYS(channel3),
                KELO_OVERALL_FIGURE_KEYS(channel5), KELO_OVERALL_FIGURE_KEYS(channel13));
    KELO_FIELDS(city, creditDiscount, customPrice, date, deliveryDiscount, deliveryIncome, deliveryTurnover, diningNum,
                diningUnitPrice, discount, dyGroupDiscount, dyGroupPrice, dyVoucherGroupDiscount, dyVoucherGroupPrice,
                goodsCount, goodsDiscount, goodsIncome, goodsTurnover, groupDiscount, iccardPrice, id, income,
                invalidOrderCount, mtGroupDiscount, mtGroupPrice, mtVoucherGroupDiscount, mtVoucherGroupPrice,
                onAccountPrice, reserveDeskDepositDeductPrice, orderExpend, organizationName, packDiscount, packIncome,
                packTurnover, partNewRefundDeliveryPrice, partNewRefundGoodsPrice, partNewRefundPackPrice,
                partNewRefundServicePrice, partRefundDeliveryPrice, partRefundGoodsPrice, partRefundPackPrice,
                partRefundServicePrice, payOrderCount, refundDeliveryCount, refundRefusalCount, refundRorderCount,
                refundRpriceCountGoods, refundTimeoutCount, serviceDiscount, serviceIncome, serviceTurnover,
                shopDiscount, shopDiscountList, storeCode, storeId, storeName, thirdTakeoutElmDiscountPrice,
                thirdTakeoutElmPrice, thirdTakeoutJdDiscountPrice, thirdTakeoutJdPrice, thirdTakeoutMtDiscountPrice,
                thirdTakeoutMtPrice, turnover);
    KELO_FIELDS(KELO_OVERALL_FIGURE_KEYS(type0), KELO_OVERALL_FIGURE_KEYS(type1), KELO_OVERALL_FIGURE_KEYS(type2),
                KELO_OVERALL_FIGURE_KEYS(type5), KELO_OVERALL_FIGURE_KEYS(type6));
    KELO_FIELDS(unitPrice, validOrderCount, wechatPrice);
}

KELO_JSON_FIELDS(OverallBusinessResp, count, list, payTypeList, shopDiscountTypeList, total)

namespace {

// Reads an amount that may come as a number or as text: " 12.50 " gives 12.5. Text that does not
// parse, and every other JSON type, null included, counts as 0.
double overallNumberOf(const Json& v) {
    if (v.isNumber()) return v.toReal();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(d) ? d : 0.0;
    }
    return 0.0;
}

// Walks the entries in order and returns the first match, or null when the key is absent. The
// pointer leads into the caller's object, so it must not outlive it.
const Json* overallFind(const Json::Object& object, const QString& key) {
    for (const auto& [k, v] : object)
        if (k == key) return &v;
    return nullptr;
}

}  // namespace

// The values are matched by position, so their order must follow the members of
// OverallBusinessFigures. Swapping two of the amounts would still compile and show them under the
// wrong heading.
#define KELO_OVERALL_FIGURES_OF(p) \
    OverallBusinessFigures { p##BeforeUnitPrice, p##Discount, p##Income, p##Turnover, p##UnitPrice, p##ValidOrderCount }

// Returns a copy of the figures. The codes have gaps: 4, for example, falls to the default and
// yields an empty set, just like an unknown code.
OverallBusinessFigures OverallBusinessListItem::channel(int code) const {
    switch (code) {
    case 10: return KELO_OVERALL_FIGURES_OF(channel10);
    case 11: return KELO_OVERALL_FIGURES_OF(channel11);
    case 12: return KELO_OVERALL_FIGURES_OF(channel12);
    case 1: return KELO_OVERALL_FIGURES_OF(channel1);
    case 2: return KELO_OVERALL_FIGURES_OF(channel2);
    case 3: return KELO_OVERALL_FIGURES_OF(channel3);
    case 5: return KELO_OVERALL_FIGURES_OF(channel5);
    case 13: return KELO_OVERALL_FIGURES_OF(channel13);
    default: return {};
    }
}

// Works as channel() does, over the order type prefixes; here 0 is a real code, not a mark for
// "none".
OverallBusinessFigures OverallBusinessListItem::orderType(int code) const {
    switch (code) {
    case 0: return KELO_OVERALL_FIGURES_OF(type0);
    case 1: return KELO_OVERALL_FIGURES_OF(type1);
    case 2: return KELO_OVERALL_FIGURES_OF(type2);
    case 5: return KELO_OVERALL_FIGURES_OF(type5);
    case 6: return KELO_OVERALL_FIGURES_OF(type6);
    default: return {};
    }
}

#undef KELO_OVERALL_FIGURES_OF
#undef KELO_OVERALL_FIGURE_KEYS

// A missing key and an unreadable value both come back as 0, so the result cannot tell them apart.
double OverallBusinessListItem::shopDiscountOf(const QString& key) const {
    const Json* v = overallFind(shopDiscountList, key);
    return v ? overallNumberOf(*v) : 0.0;
}

// The values need no conversion here, unlike those of the shop discounts. If a key occurs twice,
// the first entry counts.
double OverallBusinessListItem::customPriceOf(const QString& key) const {
    for (const auto& [k, v] : customPrice)
        if (k == key) return v;
    return 0.0;
}

}  // namespace kelo
