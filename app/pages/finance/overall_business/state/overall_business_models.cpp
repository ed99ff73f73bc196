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

KELO_JSON_DEFINE(OverallBusinessListItem) {
    KELO_FIELDS(aliPrice, douyinPrice);
    KELO_DEFAULTS(unionPrice);
    KELO_FIELDS(balancePrice, balanceReward, beforeDiningUnitPrice, beforeUnitPrice, cashPrice, creditDiscount,
                customPrice, deliveryDiscount, deliveryIncome, deliveryTurnover, diningNum, diningUnitPrice, discount,
                dyGroupDiscount, dyGroupPrice, dyVoucherGroupDiscount, dyVoucherGroupPrice, goodsDiscount, goodsIncome,
                goodsTurnover, groupDiscount, iccardPrice, income, invalidOrderCount, mtGroupDiscount, mtGroupPrice,
                mtVoucherGroupDiscount, mtVoucherGroupPrice, onAccountPrice, reserveDeskDepositDeductPrice,
                orderExpend, packDiscount, packIncome, packTurnover, partNewRefundDeliveryPrice,
                partNewRefundGoodsPrice, partNewRefundPackPrice, partNewRefundServicePrice, partRefundDeliveryPrice,
                partRefundGoodsPrice, partRefundPackPrice, partRefundServicePrice, payOrderCount, refundDeliveryCount,
                refundRefusalCount, refundRorderCount, refundRpriceCountGoods, refundTimeoutCount, serviceDiscount,
                serviceIncome, serviceTurnover, shopDiscount, shopDiscountList, thirdTakeoutElmDiscountPrice,
                thirdTakeoutElmPrice, thirdTakeoutJdDiscountPrice, thirdTakeoutJdPrice, thirdTakeoutMtDiscountPrice,
                thirdTakeoutMtPrice, turnover, unitPrice, validOrderCount, wechatPrice);
}

namespace {

double overallNumberOf(const Json& v) {
    if (v.isNumber()) return v.toReal();
    if (v.isString()) {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(d) ? d : 0.0;
    }
    return 0.0;
}

const Json* overallFind(const Json::Object& object, const QString& key) {
    for (const auto& [k, v] : object)
        if (k == key) return &v;
    return nullptr;
}

}  // namespace

double OverallBusinessListItem::figure(const QString& key) const {
    const Json* v = overallFind(figures, key);
    return v ? v->toReal() : 0.0;
}

double OverallBusinessListItem::shopDiscountOf(const QString& key) const {
    const Json* v = overallFind(shopDiscountList, key);
    return v ? overallNumberOf(*v) : 0.0;
}

double OverallBusinessListItem::customPriceOf(const QString& key) const {
    for (const auto& [k, v] : customPrice)
        if (k == key) return v;
    return 0.0;
}

Result<OverallBusinessResp> OverallBusinessResp::fromJson(const Json& json) {
    if (!json.isObject()) return Error::type(QStringLiteral("OverallBusinessResp: expected an object"));
    OverallBusinessResp out;
    const Json& count = json[u"count"];
    const Json& list = json[u"list"];
    if (!count.isNumber()) return Error::type(QStringLiteral("OverallBusinessResp[\"count\"]: expected a number"));
    if (!list.isArray()) return Error::type(QStringLiteral("OverallBusinessResp[\"list\"]: expected a list"));
    out.count = count.toInt();
    const auto readList = [&json](const char16_t* key, auto& into) -> std::optional<Error> {
        const Json& v = json[QStringView(key)];
        if (!v.isArray()) return Error::type(QStringLiteral("OverallBusinessResp: expected a list at ") + QString::fromUtf16(key));
        for (const Json& e : v.toArray()) {
            auto item = std::remove_reference_t<decltype(into)>::value_type::fromJson(e);
            if (!item) return item.error();
            into.append(*item);
        }
        return std::nullopt;
    };
    if (auto e = readList(u"payTypeList", out.payTypeList)) return *e;
    if (auto e = readList(u"shopDiscountTypeList", out.shopDiscountTypeList)) return *e;
    const Json& total = json[u"total"];
    auto row = OverallBusinessListItem::fromJson(total);
    if (!row) return row.error();
    out.total = std::move(*row);
    // Every channel and order type figure is required as well.
    static const char* kColumns[] = {"Income", "Turnover", "Discount", "ValidOrderCount"};
    const auto keep = [&](const QString& key) -> bool {
        const Json& v = total[key];
        if (!v.isNumber()) return false;
        out.total.figures.emplace_back(key, v);
        return true;
    };
    for (int c : kOverallChannelCodes)
        for (const char* col : kColumns)
            if (!keep(QStringLiteral("channel%1%2").arg(c).arg(QLatin1StringView(col))))
                return Error::type(QStringLiteral("OverallBusinessListItem: channel %1 figures missing").arg(c));
    for (int c : kOverallTypeCodes)
        for (const char* col : kColumns)
            if (!keep(QStringLiteral("type%1%2").arg(c).arg(QLatin1StringView(col))))
                return Error::type(QStringLiteral("OverallBusinessListItem: order type %1 figures missing").arg(c));
    return out;
}

}  // namespace kelo
