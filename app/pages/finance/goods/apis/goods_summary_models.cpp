/*
 * Ties the goods report's records to their JSON keys, for the request bodies sent through toJson()
 * and for the replies read back. A member's name is also its key, except for exportFlag, so
 * renaming a member changes what goes over the wire. The header declares each record's JSON
 * functions and the lists here supply them, so a new field needs both a member there and an entry
 * here. The five replies share one macro in which only list has a default, while count and total
 * have to be in the answer.
 */
#include "pages/finance/goods/apis/goods_summary_models.h"

#include "utils/json/date_time_codec.h"
#include "utils/json/model_def.h"

namespace kelo {

// Its date list holds the only QDateTime values among these records; the detail requests carry
// their times as text or Json.
KELO_JSON_FIELDS(GoodsSummaryReq, date, orderChannel, orderType)
KELO_JSON_FIELDS(GoodsTurnoverCompare, weekRate, yesterdayRate)
KELO_JSON_FIELDS(GoodsSummaryOverview, discountPrice, discountPriceCompare, discountRate, discountRateCompare,
                 eatinCount, eatinRate, goodsPayPrice, goodsPayPriceRate, ingredientPayPrice, ingredientPayPriceRate,
                 packagePayPrice, packagePayPriceRate, payPrice, payPriceCompare, refundCount, refundCountCompare,
                 refundCountRate, refundGoodsCount, refundGoodsCountRate, refundOnlyCount, refundOnlyCountRate,
                 refundOnlyPrice, refundOnlyOriginalPrice, refundPrice, refundPriceCompare, selffetchCount,
                 selffetchRate, sellCount, sellCountCompare, sellPrice, sellPriceCompare, takeoutCount, takeoutRate,
                 thirdTakeoutCount, thirdTakeoutRate, thirdSelffetchCount, thirdSelffetchRate)

KELO_JSON_FIELDS(GoodsComprehensiveReq, attributeId, categoryId, endTime, requestExport, goodsId, ingredientId, isBrand,
                 optionId, optionMarge, orderChannel, orderRefundType, orderType, organization, page, pageSize,
                 saleType, sort, sortType, startTime, storeId, subGoodsOption, tagId, date)
KELO_JSON_FIELDS(GoodsSpecSummaryReq, attributeId, categoryId, endTime, requestExport, goodsId, ingredientId, isBrand,
                 optionId, orderChannel, orderType, organization, page, pageSize, saleType, sort, sortType, startTime,
                 statisticalMethod, storeId, subGoodsOption, tagId)
KELO_JSON_FIELDS(GoodsIngredientSummaryReq, attributeId, categoryId, endTime, requestExport, goodsId, ingredientId,
                 isBrand, optionId, orderChannel, orderType, organization, page, pageSize, saleType, sort, sortType,
                 startTime, statisticalMethod, storeId, tagId)
KELO_JSON_DEFINE(GoodsCateSummaryReq) {
    // The fields are listed in three steps because one key in the middle differs from its member's
    // name. The order of the steps is the order of the keys in the body, so export goes out
    // fourth, after categoryType.
    KELO_FIELDS(by, categoryId, categoryType);
    // The key is a C++ keyword and can't name a member, so it is given as text here. The goods,
    // spec and add-on requests have a requestExport key instead; the two aren't interchangeable.
    KELO_FIELD_KEY(exportFlag, "export");
    // Sorting and period have their own keys in this request, sortField and time, where the other
    // four detail requests use sort, sortType, startTime and endTime.
    KELO_FIELDS(isBrand, orderChannel, orderType, organization, page, pageSize, sortField, storeId, time);
}
KELO_JSON_DEFINE(GoodsRefundSummaryReq) {
    // Only these two keys come before export here, against three in the category request, so the
    // two definitions can't share one field list.
    KELO_FIELDS(categoryId, endTime);
    KELO_FIELD_KEY(exportFlag, "export");
    KELO_FIELDS(goodsId, isBrand, orderChannel, orderType, organization, page, pageSize, refundGoodsType, refundType,
                saleType, sort, sortType, startTime, statisticalMethod, statisticalPeriod, storeId, subGoodsOption);
}

// Whether a key may be missing is decided by the member's type in the header, not by this list. In
// a goods row totalRate is a plain double, so an answer without it can't be read; in a refund row
// refundRate is a std::optional and just stays empty. Changing a member between the two forms
// therefore changes which answers are accepted, even though nothing changes here.
KELO_JSON_FIELDS(ReportGoodsSaleDataGoodsComprehensiveAggregateItem, categoryName, discountAfterAveragePrice,
                 discountBeforeAveragePrice, discountPrice, discountPriceRate, goodsId, goodsName, optionName,
                 orderRate, organizationText, refundAllTotalNum, refundAllTotalNumRate, refundAllTotalRate,
                 refundOnlyNumRate, refundOnlyRate, refundOnlyTotal, refundTotal, refundTotalNumRate, refundTotalRate,
                 relevanceOrderNum, revenuePrice, revenuePriceRate, saleNum, salePrice, salePriceRate, saleRate,
                 salesKCount, saleType, storeCode, storeName, tagName, total, totalRate, sn)
KELO_JSON_FIELDS(ReportGoodsSaleDataGoodsOptionAggregateItme, costPrice, discountPrice, goodsId, goodsName,
                 grossProfit, grossProfitRate, optionName, optionValue, organizationText, rawMaterialsCost,
                 rawMaterialsGrossProfit, rawMaterialsGrossProfitRate, refundTotal, refundTotalPrice, refundTotalRate,
                 revenuePrice, revenueRate, saleNum, salePrice, saleRate, saleType, saleTypeText, storeCode, storeId,
                 storeName, total, totalPrice, sn)
KELO_JSON_FIELDS(ReportGoodsSaleDataGoodsIngredientItem, costPrice, discountPrice, goodsId, goodsName, grossProfit,
                 grossProfitRate, ingredientCategoryName, ingredientName, optionName, organizationText,
                 rawMaterialsCost, rawMaterialsGrossProfit, rawMaterialsGrossProfitRate, refundTotal, refundTotalPrice,
                 refundTotalRate, revenuePrice, revenueRate, saleNum, salePrice, saleRate, storeCode, storeName, total,
                 totalPrice, sn)
KELO_JSON_FIELDS(ReportGoodsCateSummaryDataItem, categoryId, categoryId2, categoryName, categoryName2, discountPrice,
                 discountPriceRate, goodsSaleNum, goodsSaleNumRate, income, incomeRate, organizationText,
                 saleTotalPrice, saleTotalPriceRate, storeCode, storeName, sn)
KELO_JSON_FIELDS(ReportGoodsSaleDataGoodsRefundItem, categoryName, goodsId, goodsName, optionName, organizationText,
                 refundGoodsTotal, refundGoodsTotalRate, refundOnlyTotal, refundOnlyTotalRate, refundRate, refundTime,
                 refundTotal, refundTotalPrice, refundTotalPriceRate, refundTotalRate, refundType, refundTypeText,
                 saleNum, saleType, saleTypeText, storeCode, storeId, storeName, total, totalPrice, sn)

#define KELO_GOODS_REPORT_RESP(Type) \
    KELO_JSON_DEFINE(Type) {         \
        KELO_FIELDS(count);          \
        KELO_DEFAULTS(list);         \
        KELO_FIELDS(total);          \
    }
KELO_GOODS_REPORT_RESP(GoodsComprehensiveResp)
KELO_GOODS_REPORT_RESP(GoodsSpecSummaryResp)
KELO_GOODS_REPORT_RESP(GoodsIngredientSummaryResp)
KELO_GOODS_REPORT_RESP(GoodsCateSummaryResp)
KELO_GOODS_REPORT_RESP(GoodsRefundSummaryResp)
#undef KELO_GOODS_REPORT_RESP

}  // namespace kelo
