#pragma once
// The store's goods sale endpoints: the goods, add-on, spec and attribute
// lists as the store sells them, their on/off-sale status and sold-out marks
// per channel, stock, booking stock, store prices, the goods-booking setting
// and the push of sold-out states to the delivery platforms. Stateless; each
// method maps to one endpoint, sends through KeloHttpManager (whose toast
// reports a non-zero code, except for the two silent calls) and completes
// with the answer read by its model's reader; an answer that cannot be read,
// or none, is the call's error. Callers test `code` (0 is success).
//
//   GoodsApi().goodsPriceInfoGet({.storeId = id, .goodsId = goods.id, .channel = 0})
//       .then(this, [this](const auto& r) { if (r && r->code == 0 && r->data) show(r->data->data.storeSpec); });
#include "pages/goods/api/goods_models.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"

#include <QList>
#include <QString>

namespace kelo {

// The goods item whose stock or store prices are read, on one channel.
struct GoodsQuery {
    qint64 storeId = 0;
    qint64 goodsId = 0;
    qint64 channel = 0;
};

class GoodsApi {
public:
    Future<Result<goods::StoreGoodsCateInterface>> storeGoodsCateGet(qint64 channel, qint64 storeId) const;
    // Silent: its caller reads 314004 as an empty page and toasts the rest.
    Future<Result<goods::StoreGoodsListInterface>> storeGoodsGet(const Json::Object& query) const;
    // Silent: its caller answers 314009 with the forced-change confirmation.
    // {"channels", "ids", "status", "storeId", "force"}.
    Future<Result<BaseApiModel>> goodsStatusChange(const Json::Object& body) const;
    // {"storeId", "batchGoodsIds": ["goodsId:specId", ...], "channels", "sellOff"}.
    Future<Result<BaseApiModel>> goodsSellOffNew(const Json::Object& body) const;
    Future<Result<goods::StoreGoodsStockInfoInterface>> goodsStockInfoGet(const GoodsQuery& query) const;
    // {"data": {"storeId", "goodsId", "channel", "storeSpec", ["channels"]}}.
    Future<Result<BaseApiModel>> goodsStockUpdate(const Json::Object& body) const;
    Future<Result<BaseApiModel>> goodsStockBatchUpdate(const goods::GoodsStoreGoodsBatchSetStockReq& req) const;
    Future<Result<goods::GoodsPriceInfoInterface>> goodsPriceInfoGet(const GoodsQuery& query) const;
    // {"data": {channel, goodsId, openStorePrice, storeId, storeSpec, channels}}.
    Future<Result<BaseApiModel>> goodsPriceUpdate(const Json::Object& body) const;
    Future<Result<goods::GoodsBookingInitialStockInterface>> goodsBookingInitialStockGet(
        const goods::GoodsBookingInitialStockGetReq& req) const;
    Future<Result<BaseApiModel>> goodsBookingInitialStockBatchUpdate(
        const goods::GoodsSetBookingInitialStockReq& req) const;
    // No parameters: the back-end knows the store from the headers.
    Future<Result<BaseApiModelEx<goods::GoodsBookingGetSettingResp>>> goodsBookingSettingGet() const;
    Future<Result<goods::StoreSpecInterface>> goodsSpecListGet(qint64 storeId, qint64 channel) const;
    Future<Result<BaseApiModel>> goodsSpecSaleStatusChange(const Json::Object& body) const;
    Future<Result<goods::StoreAttrInterface>> goodsAttrListGet(qint64 storeId, qint64 channel) const;
    Future<Result<BaseApiModel>> goodsAttrSaleStatusChange(const Json::Object& body) const;
    // Every add-on category, without a channel.
    Future<Result<goods::IngredientCateInterface>> ingredientCateGet(qint64 storeId) const;
    Future<Result<goods::IngredientListInterface>> ingredientListGet(const Json::Object& query) const;
    Future<Result<BaseApiModel>> ingredientStatusChange(const Json::Object& body) const;
    Future<Result<BaseApiModel>> ingredientSellOffNew(const Json::Object& body) const;
    Future<Result<BaseApiModel>> ingredientStockSet(const Json::Object& body) const;
    Future<Result<BaseApiModel>> ingredientPriceSet(const Json::Object& body) const;
    Future<Result<BaseApiModel>> thirdTakeoutSyncDishStatusGet(const QList<qint64>& goodsIds,
                                                               const QList<qint64>& ingredientIds) const;
};

}  // namespace kelo
