#include "pages/goods/api/goods_api.h"

#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;
using namespace goods;

namespace {

const QString kStore = u"api/goods/v1/store/"_s;

Json::Object goodsQuery(const GoodsQuery& q) {
    return {{u"storeId"_s, Json(q.storeId)}, {u"goodsId"_s, Json(q.goodsId)}, {u"channel"_s, Json(q.channel)}};
}

// Spec and attribute lists come whole.
Json::Object wholeListQuery(qint64 storeId, qint64 channel) {
    return {{u"page"_s, Json(1)}, {u"pageSize"_s, Json(9999)}, {u"storeId"_s, Json(storeId)},
            {u"channel"_s, Json(channel)}};
}

Json idList(const QList<qint64>& ids) {
    Json::Array out;
    out.reserve(ids.size());
    for (qint64 id : ids) out.emplace_back(id);
    return Json(std::move(out));
}

template <typename T>
Future<Result<T>> post(const QString& path, const Json::Object& body, bool showMsg = true) {
    return legacyApiCall<T>(path, KeloHttpMethod::post, Json(body), {}, showMsg);
}

template <typename T>
Future<Result<T>> get(const QString& path, const Json::Object& query, bool showMsg = true) {
    return legacyApiCall<T>(path, KeloHttpMethod::get, {}, query, showMsg);
}

}  // namespace

Future<Result<StoreGoodsCateInterface>> GoodsApi::storeGoodsCateGet(qint64 channel, qint64 storeId) const {
    return get<StoreGoodsCateInterface>(
        kStore + u"goods/get-category-list"_s,
        {{u"channel"_s, Json(channel)}, {u"storeId"_s, Json(storeId)}, {u"sortType"_s, Json(0)}});
}

Future<Result<StoreGoodsListInterface>> GoodsApi::storeGoodsGet(const Json::Object& query) const {
    return get<StoreGoodsListInterface>(kStore + u"goods/get-list"_s, query, false);
}

Future<Result<BaseApiModel>> GoodsApi::goodsStatusChange(const Json::Object& body) const {
    return post<BaseApiModel>(kStore + u"goods/set-status"_s, body, false);
}

Future<Result<BaseApiModel>> GoodsApi::goodsSellOffNew(const Json::Object& body) const {
    return post<BaseApiModel>(kStore + u"goods/setSellOffNew"_s, body);
}

Future<Result<StoreGoodsStockInfoInterface>> GoodsApi::goodsStockInfoGet(const GoodsQuery& query) const {
    return get<StoreGoodsStockInfoInterface>(kStore + u"goods/get-stock"_s, goodsQuery(query));
}

Future<Result<BaseApiModel>> GoodsApi::goodsStockUpdate(const Json::Object& body) const {
    return post<BaseApiModel>(kStore + u"goods/set-stock"_s, body);
}

Future<Result<BaseApiModel>> GoodsApi::goodsStockBatchUpdate(const GoodsStoreGoodsBatchSetStockReq& req) const {
    return post<BaseApiModel>(kStore + u"goods/batch-set-stock"_s, req.toJson().toObject());
}

Future<Result<GoodsPriceInfoInterface>> GoodsApi::goodsPriceInfoGet(const GoodsQuery& query) const {
    return get<GoodsPriceInfoInterface>(kStore + u"goods/get-price"_s, goodsQuery(query));
}

Future<Result<BaseApiModel>> GoodsApi::goodsPriceUpdate(const Json::Object& body) const {
    return post<BaseApiModel>(kStore + u"goods/set-price"_s, body);
}

Future<Result<GoodsBookingInitialStockInterface>> GoodsApi::goodsBookingInitialStockGet(
    const GoodsBookingInitialStockGetReq& req) const {
    return get<GoodsBookingInitialStockInterface>(kStore + u"goods/get-booking-initial-stock"_s,
                                                  req.toJson().toObject());
}

Future<Result<BaseApiModel>> GoodsApi::goodsBookingInitialStockBatchUpdate(
    const GoodsSetBookingInitialStockReq& req) const {
    return post<BaseApiModel>(kStore + u"goods/set-booking-initial-stock"_s, req.toJson().toObject());
}

Future<Result<BaseApiModelEx<GoodsBookingGetSettingResp>>> GoodsApi::goodsBookingSettingGet() const {
    return get<BaseApiModelEx<GoodsBookingGetSettingResp>>(u"api/application/v1/goodsBooking/getSetting"_s, {});
}

Future<Result<StoreSpecInterface>> GoodsApi::goodsSpecListGet(qint64 storeId, qint64 channel) const {
    return get<StoreSpecInterface>(kStore + u"spec/get-list"_s, wholeListQuery(storeId, channel));
}

Future<Result<BaseApiModel>> GoodsApi::goodsSpecSaleStatusChange(const Json::Object& body) const {
    return post<BaseApiModel>(kStore + u"spec/set-status"_s, body);
}

Future<Result<StoreAttrInterface>> GoodsApi::goodsAttrListGet(qint64 storeId, qint64 channel) const {
    return get<StoreAttrInterface>(kStore + u"attribute/get-list"_s, wholeListQuery(storeId, channel));
}

Future<Result<BaseApiModel>> GoodsApi::goodsAttrSaleStatusChange(const Json::Object& body) const {
    return post<BaseApiModel>(kStore + u"attribute/set-status"_s, body);
}

Future<Result<IngredientCateInterface>> GoodsApi::ingredientCateGet(qint64 storeId) const {
    return get<IngredientCateInterface>(u"api/goods/v1/ingredient-category/get-list"_s,
                                        {{u"page"_s, Json(1)},
                                         {u"pageSize"_s, Json(9999)},
                                         {u"storeId"_s, Json(storeId)},
                                         {u"getAll"_s, Json(1)}});
}

Future<Result<IngredientListInterface>> GoodsApi::ingredientListGet(const Json::Object& query) const {
    return get<IngredientListInterface>(kStore + u"ingredient/get-list"_s, query);
}

Future<Result<BaseApiModel>> GoodsApi::ingredientStatusChange(const Json::Object& body) const {
    return post<BaseApiModel>(kStore + u"ingredient/set-status"_s, body);
}

Future<Result<BaseApiModel>> GoodsApi::ingredientSellOffNew(const Json::Object& body) const {
    return post<BaseApiModel>(kStore + u"ingredient/setSellOffNew"_s, body);
}

Future<Result<BaseApiModel>> GoodsApi::ingredientStockSet(const Json::Object& body) const {
    return post<BaseApiModel>(kStore + u"ingredient/set-stock"_s, body);
}

Future<Result<BaseApiModel>> GoodsApi::ingredientPriceSet(const Json::Object& body) const {
    return post<BaseApiModel>(kStore + u"ingredient/set-price"_s, body);
}

Future<Result<BaseApiModel>> GoodsApi::thirdTakeoutSyncDishStatusGet(const QList<qint64>& goodsIds,
                                                                     const QList<qint64>& ingredientIds) const {
    return post<BaseApiModel>(u"api/application/v1/thirdTakeout/thirdTakeoutSyncDishStatus"_s,
                              {{u"goodsId"_s, idList(goodsIds)}, {u"ingredientId"_s, idList(ingredientIds)}});
}

}  // namespace kelo
