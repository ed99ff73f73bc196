/*
 * Builds JSON replies for the overall business report, so that a test states only the figures it
 * checks. The key list drives everything: the total row is made by walking it, each key getting a
 * zero, an empty text or an empty map by its kind, and the chosen figures are then written over
 * those defaults. The finished row goes into a reply under data.total. Nothing is shared between
 * calls, so one test can build several different replies.
 */
#pragma once
// Overall business replies for the tests: a total row with every key the
// back-end sends, all 0 but the figures a test sets.
#include "pages/finance/overall_business/state/overall_business_models.h"
#include "utils/json/json.h"

#include <QString>

#include <utility>
#include <vector>

namespace kelo::test {

using namespace Qt::StringLiterals;

// What a key of the row holds.
enum class RowKey { number, integer, text, map };

// The row's keys in the back-end's order: the main figures, with the six
// figures of each order channel after "cashPrice" and of each order type
// after "turnover".
inline std::vector<std::pair<QString, RowKey>> overallRowKeys() {
    // A list of pairs, not a map: the order of the calls below is the order of the row.
    std::vector<std::pair<QString, RowKey>> keys;
    const auto add = [&keys](std::initializer_list<const char*> names, RowKey kind) {
        for (const char* k : names) keys.emplace_back(QString::fromLatin1(k), kind);
    };
    // Six keys for one prefix, five numbers and then the integer count: "type0" gives
    // type0BeforeUnitPrice, type0Discount, type0Income, type0Turnover, type0UnitPrice and
    // type0ValidOrderCount.
    const auto figures = [&keys](const QString& prefix) {
        for (const char* col : {"BeforeUnitPrice", "Discount", "Income", "Turnover", "UnitPrice"})
            keys.emplace_back(prefix + QLatin1StringView(col), RowKey::number);
        keys.emplace_back(prefix + u"ValidOrderCount"_s, RowKey::integer);
    };
    const RowKey n = RowKey::number, i = RowKey::integer, s = RowKey::text;
    add({"aliPrice", "douyinPrice", "unionPrice", "balancePrice", "balanceReward", "beforeDiningUnitPrice",
         "beforeUnitPrice", "cashPrice"}, n);
    // The channel numbers have gaps and do not ascend, so they are listed and not counted up.
    // Eight channels of six figures add 48 keys.
    for (int c : {10, 11, 12, 1, 2, 3, 5, 13}) figures(u"channel%1"_s.arg(c));
    add({"city"}, s);
    add({"creditDiscount"}, n);
    add({"customPrice"}, RowKey::map);
    add({"date"}, s);
    add({"deliveryDiscount", "deliveryIncome", "deliveryTurnover"}, n);
    add({"diningNum"}, i);
    add({"diningUnitPrice", "discount", "dyGroupDiscount", "dyGroupPrice", "dyVoucherGroupDiscount",
         "dyVoucherGroupPrice"}, n);
    add({"goodsCount"}, i);
    add({"goodsDiscount", "goodsIncome", "goodsTurnover", "groupDiscount", "iccardPrice"}, n);
    add({"id"}, i);
    add({"income"}, n);
    add({"invalidOrderCount"}, i);
    add({"mtGroupDiscount", "mtGroupPrice", "mtVoucherGroupDiscount", "mtVoucherGroupPrice", "onAccountPrice",
         "reserveDeskDepositDeductPrice", "orderExpend"}, n);
    add({"organizationName"}, s);
    add({"packDiscount", "packIncome", "packTurnover", "partNewRefundDeliveryPrice", "partNewRefundGoodsPrice",
         "partNewRefundPackPrice", "partNewRefundServicePrice", "partRefundDeliveryPrice", "partRefundGoodsPrice",
         "partRefundPackPrice", "partRefundServicePrice"}, n);
    add({"payOrderCount", "refundDeliveryCount", "refundRefusalCount", "refundRorderCount", "refundRpriceCountGoods",
         "refundTimeoutCount"}, i);
    add({"serviceDiscount", "serviceIncome", "serviceTurnover", "shopDiscount"}, n);
    add({"shopDiscountList"}, RowKey::map);
    add({"storeCode"}, s);
    add({"storeId"}, i);
    add({"storeName"}, s);
    add({"thirdTakeoutElmDiscountPrice", "thirdTakeoutElmPrice", "thirdTakeoutJdDiscountPrice", "thirdTakeoutJdPrice",
         "thirdTakeoutMtDiscountPrice", "thirdTakeoutMtPrice", "turnover"}, n);
    // Types 3 and 4 have no keys; the five listed add 30.
    for (int c : {0, 1, 2, 5, 6}) figures(u"type%1"_s.arg(c));
    add({"unitPrice"}, n);
    add({"validOrderCount"}, i);
    add({"wechatPrice"}, n);
    return keys;
}

// A total row with every key; `income` and the valid orders vary.
inline Json totalRow(double income, qint64 orders = 10, std::initializer_list<std::pair<const char*, Json>> more = {}) {
    Json::Object row;
    // The kind decides the JSON type as well as the value: a count starts as a qint64 and a price
    // as a double, the same types the figures set below have.
    for (const auto& [key, kind] : overallRowKeys())
        row.emplace_back(key, kind == RowKey::number    ? Json(0.0)
                              : kind == RowKey::integer ? Json(qint64(0))
                              : kind == RowKey::text    ? Json(QString())
                                                        : Json::object());
    // Values are replaced in the finished row, never appended, so a key in `more` that the list
    // above lacks changes nothing.
    for (auto& [k, v] : row) {
        if (k == u"income") v = Json(income);
        if (k == u"validOrderCount") v = Json(orders);
        // `more` comes last and wins: an income of 100 with {"income", Json(5.0)} in `more` ends
        // as 5. Of a key given twice, the later entry stays.
        for (const auto& [key, value] : more)
            if (k == QLatin1StringView(key)) v = value;
    }
    return Json(std::move(row));
}

// The count stays 0 and the list empty whatever the total says. Type lists that are left out
// become empty arrays, not null.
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
