/*
 * Reads the daily report's data from JSON. Structs with a plain field list get their code from
 * KELO_JSON_FIELDS, while the order type figures and the turnover reply have a written fromJson
 * that checks each part. Both stop at the first error and return it in place of a partly filled
 * object. The turnover reader calls the fromJson of its parts, so an error deep inside one fails
 * the whole reply.
 */
#include "pages/finance/daily/state/daily_summary_models.h"

#include "utils/json/date_time_codec.h"
#include "utils/json/model_def.h"

namespace kelo {

// The list of AssistantDailySettlementDataCollectionItem matters beyond reading: the payments
// table uses an item's JSON text as its row key, so the fields written there decide when a row
// counts as changed.
KELO_JSON_FIELDS(DailySummaryReq, date, orderChannel)
KELO_JSON_FIELDS(AssistantDailySettlementDataGoodsReq, goodsOnlyRefundSortType, goodsRankSortType,
                 goodsRefundReturnSortType)
KELO_JSON_FIELDS(AssistantDailySettlementDataSummaryResp, balancePrice, cashPrice, cashRealPrice, cashRefundPrice,
                 discountAfterAveragePrice, discountBeforeAveragePrice, goodsOnlyRefundCount, goodsRefundCount,
                 goodsRefundReturnCount, goodsSalesCount, iccardPrice, nonCollectionPrice, onAccountPrice,
                 reserveDeskDepositDeductPrice, totalCollectionPrice, turnoverCollectionPrice, turnoverDiscount,
                 turnoverDiscountRate, turnoverIncome, turnoverOtherCollectionPrice, turnoverTotal, validOrderCount)
KELO_JSON_FIELDS(AssistantDailySettlementDataDiscountCompose, children, name, price, rate)
KELO_JSON_FIELDS(AssistantDailySettlementDataTurnoverIncomeCompose, children, name, num, price)
KELO_JSON_FIELDS(AssistantDailySettlementDataSalesItemCompose, deliveryDiscount, deliveryIncome, deliveryTurnover,
                 goodsDiscount, goodsIncome, goodsTurnover, packDiscount, packIncome, packTurnover, serviceDiscount,
                 serviceIncome, serviceTurnover)
KELO_JSON_FIELDS(AssistantDailySettlementDataCollectionItem, activityReservationPrice, reserveDeskPrice, allPrice,
                 balancePrice, cardPrice, children, codePrice, karoShopPrice, giftPrice, name, num, onAccountPrice,
                 orderPrice, payType, shopPrice)
KELO_JSON_FIELDS(AssistantDailySettlementDataCollectionResp, payList, payListTotal)
KELO_JSON_FIELDS(AssistantDailySettlementDataGoodsItem, name, num, price)
KELO_JSON_FIELDS(AssistantDailySettlementDataGoodsSummary, goodsDiscountPrice, goodsIncomePrice, goodsOnlyRefundCount,
                 goodsOrderCount, goodsRefundReturnCount, goodsSalesCount, goodsSalesPrice)
KELO_JSON_FIELDS(AssistantDailySettlementDataGoodsResp, goodsOnlyRefund, goodsRank, goodsRefundReturn, goodsSummary)

Result<AssistantDailySettlementDataOrderTypeCompose> AssistantDailySettlementDataOrderTypeCompose::fromJson(
    const Json& json) {
    if (!json.isObject()) return Error::type(QStringLiteral("orderTypeCompose: expected an object"));
    AssistantDailySettlementDataOrderTypeCompose out;
    // Reads the figures of one order type. The key is "type", the code and the figure's name: code
    // 5 with "Income" gives "type5Income". Success is an empty optional.
    const auto read = [&json](int code, DailyOrderTypeFigures& f) -> std::optional<Error> {
        const QString p = QStringLiteral("type%1").arg(code);
        // The two arrays run in step: reals[i] receives the value named by names[i]. A new figure
        // needs an entry at the same place in both and a higher loop limit.
        double* reals[] = {&f.beforeUnitPrice, &f.discount, &f.income, &f.turnover, &f.unitPrice};
        const char* names[] = {"BeforeUnitPrice", "Discount", "Income", "Turnover", "UnitPrice"};
        for (int i = 0; i < 5; ++i) {
            const Json& v = json[QString(p + QLatin1StringView(names[i]))];
            // A figure that is absent or not a number is an error and does not become 0; the
            // message names the full key, such as "type2Discount".
            if (!v.isNumber()) return Error::type(QStringLiteral("orderTypeCompose: %1%2 missing").arg(p, QLatin1StringView(names[i])));
            *reals[i] = v.toReal();
        }
        // Read apart from the loop because it is a whole number and the array holds pointers to
        // double.
        const Json& n = json[QString(p + u"ValidOrderCount")];
        if (!n.isNumber()) return Error::type(QStringLiteral("orderTypeCompose: %1ValidOrderCount missing").arg(p));
        f.validOrderCount = n.toInt();
        return std::nullopt;
    };
    // Pairs each code with its member; the codes skip from 2 to 5. With six figures for each of
    // five types, 30 numbers must be present.
    for (auto [code, f] : {std::pair{0, &out.type0}, std::pair{1, &out.type1}, std::pair{2, &out.type2},
                           std::pair{5, &out.type5}, std::pair{6, &out.type6}})
        if (auto e = read(code, *f)) return *e;
    return out;
}

Result<AssistantDailySettlementDataTurnoverResp> AssistantDailySettlementDataTurnoverResp::fromJson(const Json& json) {
    if (!json.isObject()) return Error::type(QStringLiteral("turnover: expected an object"));
    AssistantDailySettlementDataTurnoverResp out;
    // One reader for both lists: the item type comes from the list passed in, with the reference
    // stripped so that value_type can be named. An empty array gives an empty list, while anything
    // but an array is an error.
    const auto list = [&json](const char16_t* key, auto& into) -> std::optional<Error> {
        const Json& v = json[QStringView(key)];
        if (!v.isArray()) return Error::type(QStringLiteral("turnover: expected a list at ") + QString::fromUtf16(key));
        for (const Json& e : v.toArray()) {
            auto item = std::remove_reference_t<decltype(into)>::value_type::fromJson(e);
            // One bad item fails the whole reply, so a list is not shown with rows left out.
            if (!item) return item.error();
            into.append(*item);
        }
        return std::nullopt;
    };
    if (auto e = list(u"discountCompose", out.discountCompose)) return *e;
    if (auto e = list(u"turnoverIncomeCompose", out.turnoverIncomeCompose)) return *e;
    // The value is passed on unchecked, since the called fromJson refuses anything but an object.
    auto types = AssistantDailySettlementDataOrderTypeCompose::fromJson(json[u"orderTypeCompose"]);
    if (!types) return types.error();
    out.orderTypeCompose = *types;
    auto items = AssistantDailySettlementDataSalesItemCompose::fromJson(json[u"salesItemCompose"]);
    if (!items) return items.error();
    out.salesItemCompose = *items;
    return out;
}

}  // namespace kelo
