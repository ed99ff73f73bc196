#pragma once
// The goods sales report's six endpoints: the overview under the store's
// assistant data and the five detail reports under the brand's reports.
// Stateless: every holder makes its own. Each call POSTs its body, lets the
// HTTP client toast a non-zero code and completes with the answer as read;
// an answer whose data the records cannot read fails the call.
#include "pages/finance/goods/apis/goods_summary_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"

#include <QString>

namespace kelo {

class GoodsSummaryApi {
public:
    static inline const QString kOverviewPath = QStringLiteral("api/store/v1/assistant/data/goodsTurnoverData");
    static inline const QString kGoodsPath =
        QStringLiteral("api/brand/v1/report/report-goods-sale-data-goods-comprehensive-aggregate");
    static inline const QString kSpecPath =
        QStringLiteral("api/brand/v1/report/report-goods-sale-data-goods-option-aggregate");
    static inline const QString kIngredientPath =
        QStringLiteral("api/brand/v1/report/report-goods-sale-data-goods-ingredient");
    static inline const QString kCatePath =
        QStringLiteral("api/brand/v1/report/report-goods-sale-data-category-aggregate");
    static inline const QString kRefundPath = QStringLiteral("api/brand/v1/report/report-goods-sale-data-goods-refund");

    // The body is the overview holder's ({"date": two day texts, channel, type}).
    Future<ApiOutcome<BaseApiModelEx<GoodsSummaryOverview>>> goodsSummaryOverviewGet(const Json& body) const;
    Future<ApiOutcome<BaseApiModelEx<GoodsComprehensiveResp>>> goodsComprehensiveDataGet(
        const GoodsComprehensiveReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<GoodsSpecSummaryResp>>> goodsSpecSummaryGet(const GoodsSpecSummaryReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<GoodsIngredientSummaryResp>>> goodsIngredientSummaryGet(
        const GoodsIngredientSummaryReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<GoodsCateSummaryResp>>> goodsCateSummaryGet(const GoodsCateSummaryReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<GoodsRefundSummaryResp>>> goodsRefundSummaryGet(
        const GoodsRefundSummaryReq& req) const;
};

}  // namespace kelo
