#pragma once
// Overall business replies for the tests: a total row with every key the
// reader requires, all 0 but the figures a test sets.
#include "pages/finance/overall_business/state/overall_business_models.h"
#include "utils/json/json.h"

#include <QString>

namespace kelo::test {

using namespace Qt::StringLiterals;

// A total row with every required key; `income` and the valid orders vary.
inline Json totalRow(double income, qint64 orders = 10, std::initializer_list<std::pair<const char*, Json>> more = {}) {
    Json::Object row;
    for (const char* k : {"income", "turnover", "discount", "shopDiscount", "groupDiscount", "orderExpend",
                          "beforeUnitPrice", "unitPrice", "beforeDiningUnitPrice", "diningUnitPrice", "aliPrice",
                          "douyinPrice", "wechatPrice", "cashPrice", "balancePrice", "balanceReward", "iccardPrice",
                          "onAccountPrice", "reserveDeskDepositDeductPrice", "creditDiscount", "dyGroupPrice",
                          "dyGroupDiscount", "dyVoucherGroupPrice", "dyVoucherGroupDiscount", "mtGroupPrice",
                          "mtGroupDiscount", "mtVoucherGroupPrice", "mtVoucherGroupDiscount", "thirdTakeoutMtPrice",
                          "thirdTakeoutMtDiscountPrice", "thirdTakeoutElmPrice", "thirdTakeoutElmDiscountPrice",
                          "thirdTakeoutJdPrice", "thirdTakeoutJdDiscountPrice", "goodsTurnover", "goodsDiscount",
                          "goodsIncome", "packTurnover", "packDiscount", "packIncome", "deliveryTurnover",
                          "deliveryDiscount", "deliveryIncome", "serviceTurnover", "serviceDiscount", "serviceIncome",
                          "partRefundGoodsPrice", "partRefundPackPrice", "partRefundServicePrice",
                          "partRefundDeliveryPrice", "partNewRefundGoodsPrice", "partNewRefundPackPrice",
                          "partNewRefundServicePrice", "partNewRefundDeliveryPrice"})
        row.emplace_back(QString::fromLatin1(k), Json(0.0));
    for (const char* k : {"diningNum", "validOrderCount", "payOrderCount", "invalidOrderCount", "refundRefusalCount",
                          "refundTimeoutCount", "refundDeliveryCount", "refundRorderCount", "refundRpriceCountGoods"})
        row.emplace_back(QString::fromLatin1(k), Json(qint64(0)));
    for (int c : kOverallChannelCodes)
        for (const char* col : {"Income", "Turnover", "Discount", "ValidOrderCount"})
            row.emplace_back(QStringLiteral("channel%1%2").arg(c).arg(QLatin1StringView(col)), Json(0.0));
    for (int c : kOverallTypeCodes)
        for (const char* col : {"Income", "Turnover", "Discount", "ValidOrderCount"})
            row.emplace_back(QStringLiteral("type%1%2").arg(c).arg(QLatin1StringView(col)), Json(0.0));
    row.emplace_back(u"customPrice"_s, Json::object());
    row.emplace_back(u"shopDiscountList"_s, Json::object());
    for (auto& [k, v] : row) {
        if (k == u"income") v = Json(income);
        if (k == u"validOrderCount") v = Json(orders);
        for (const auto& [key, value] : more)
            if (k == QLatin1StringView(key)) v = value;
    }
    return Json(std::move(row));
}

inline Json reply(Json total, Json payTypes = Json(Json::Array{}), Json discountTypes = Json(Json::Array{})) {
    return Json::object({{"code", 0},
                         {"msg", ""},
                         {"data", Json::object({{"count", 0},
                                                {"list", Json(Json::Array{})},
                                                {"payTypeList", std::move(payTypes)},
                                                {"shopDiscountTypeList", std::move(discountTypes)},
                                                {"total", std::move(total)}})}});
}


}  // namespace kelo::test
