/*
 * Sends the goods report's requests, one POST per method, and returns the future of apiCall
 * unchanged. The template argument picks the record the reply's data is read into, so path,
 * request type and reply type have to be changed together. The methods share no state, so they can
 * be called in any order.
 */
#include "pages/finance/goods/apis/goods_summary_api.h"

#include "request/api_call.h"

namespace kelo {

// Takes ready-made Json where the other calls take a typed request, so the compiler can't catch a
// misspelt key in this body.
Future<ApiOutcome<BaseApiModelEx<GoodsSummaryOverview>>> GoodsSummaryApi::goodsSummaryOverviewGet(const Json& body) const {
    return apiCall<BaseApiModelEx<GoodsSummaryOverview>>(kOverviewPath, KeloHttpMethod::post, body);
}

// The body is built from req before apiCall runs.
Future<ApiOutcome<BaseApiModelEx<GoodsComprehensiveResp>>> GoodsSummaryApi::goodsComprehensiveDataGet(
    const GoodsComprehensiveReq& req) const {
    return apiCall<BaseApiModelEx<GoodsComprehensiveResp>>(kGoodsPath, KeloHttpMethod::post, req.toJson());
}

Future<ApiOutcome<BaseApiModelEx<GoodsSpecSummaryResp>>> GoodsSummaryApi::goodsSpecSummaryGet(
    const GoodsSpecSummaryReq& req) const {
    return apiCall<BaseApiModelEx<GoodsSpecSummaryResp>>(kSpecPath, KeloHttpMethod::post, req.toJson());
}

Future<ApiOutcome<BaseApiModelEx<GoodsIngredientSummaryResp>>> GoodsSummaryApi::goodsIngredientSummaryGet(
    const GoodsIngredientSummaryReq& req) const {
    return apiCall<BaseApiModelEx<GoodsIngredientSummaryResp>>(kIngredientPath, KeloHttpMethod::post, req.toJson());
}

Future<ApiOutcome<BaseApiModelEx<GoodsCateSummaryResp>>> GoodsSummaryApi::goodsCateSummaryGet(
    const GoodsCateSummaryReq& req) const {
    return apiCall<BaseApiModelEx<GoodsCateSummaryResp>>(kCatePath, KeloHttpMethod::post, req.toJson());
}

Future<ApiOutcome<BaseApiModelEx<GoodsRefundSummaryResp>>> GoodsSummaryApi::goodsRefundSummaryGet(
    const GoodsRefundSummaryReq& req) const {
    return apiCall<BaseApiModelEx<GoodsRefundSummaryResp>>(kRefundPath, KeloHttpMethod::post, req.toJson());
}

}  // namespace kelo
