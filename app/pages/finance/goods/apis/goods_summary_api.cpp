#include "pages/finance/goods/apis/goods_summary_api.h"

#include "request/api_call.h"

namespace kelo {

Future<Result<BaseApiModelEx<GoodsSummaryOverview>>> GoodsSummaryApi::goodsSummaryOverviewGet(const Json& body) const {
    return legacyApiCall<BaseApiModelEx<GoodsSummaryOverview>>(kOverviewPath, KeloHttpMethod::post, body);
}

Future<Result<BaseApiModelEx<GoodsComprehensiveResp>>> GoodsSummaryApi::goodsComprehensiveDataGet(
    const GoodsComprehensiveReq& req) const {
    return legacyApiCall<BaseApiModelEx<GoodsComprehensiveResp>>(kGoodsPath, KeloHttpMethod::post, req.toJson());
}

Future<Result<BaseApiModelEx<GoodsSpecSummaryResp>>> GoodsSummaryApi::goodsSpecSummaryGet(
    const GoodsSpecSummaryReq& req) const {
    return legacyApiCall<BaseApiModelEx<GoodsSpecSummaryResp>>(kSpecPath, KeloHttpMethod::post, req.toJson());
}

Future<Result<BaseApiModelEx<GoodsIngredientSummaryResp>>> GoodsSummaryApi::goodsIngredientSummaryGet(
    const GoodsIngredientSummaryReq& req) const {
    return legacyApiCall<BaseApiModelEx<GoodsIngredientSummaryResp>>(kIngredientPath, KeloHttpMethod::post, req.toJson());
}

Future<Result<BaseApiModelEx<GoodsCateSummaryResp>>> GoodsSummaryApi::goodsCateSummaryGet(
    const GoodsCateSummaryReq& req) const {
    return legacyApiCall<BaseApiModelEx<GoodsCateSummaryResp>>(kCatePath, KeloHttpMethod::post, req.toJson());
}

Future<Result<BaseApiModelEx<GoodsRefundSummaryResp>>> GoodsSummaryApi::goodsRefundSummaryGet(
    const GoodsRefundSummaryReq& req) const {
    return legacyApiCall<BaseApiModelEx<GoodsRefundSummaryResp>>(kRefundPath, KeloHttpMethod::post, req.toJson());
}

}  // namespace kelo
