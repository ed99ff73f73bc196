#pragma once
// The store's goods sale endpoints: the goods, add-on, spec and attribute
// lists as the store sells them, their on/off-sale status and sold-out marks
// per channel, stock, booking stock, store prices, the goods-booking setting
// and the push of sold-out states to the delivery platforms. Stateless; each
// method maps to one endpoint, sends through KeloHttpManager (whose toast
// reports the back-end's refusal, except for the two silent calls) and
// completes with the outcome: taken, refused, or unknown when no readable
// answer came (a change may then have been made: the caller reads what the
// store holds before it tells the cashier).
//
//   GoodsApi().goodsPriceInfoGet({.storeId = id, .goodsId = goods.id, .channel = 0})
//       .then(this, [this](const auto& r) { if (const auto* a = r.taken(); a && a->data) show(a->data->data.storeSpec);
//       });
#include "pages/goods/api/goods_models.h"
#include "request/api_outcome.h"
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
    Future<ApiOutcome<goods::StoreGoodsCateInterface>> storeGoodsCateGet(qint64 channel, qint64 storeId) const;
    // Silent: its caller reads 314004 as an empty page and toasts the rest.
    Future<ApiOutcome<goods::StoreGoodsListInterface>> storeGoodsGet(const Json::Object& query) const;
    // Silent: its caller answers 314009 with the forced-change confirmation.
    // {"channels", "ids", "status", "storeId", "force"}.
    Future<ApiOutcome<BaseApiModel>> goodsStatusChange(const Json::Object& body) const;
    // {"storeId", "batchGoodsIds": ["goodsId:specId", ...], "channels", "sellOff"}.
    Future<ApiOutcome<BaseApiModel>> goodsSellOffNew(const Json::Object& body) const;
    Future<ApiOutcome<goods::StoreGoodsStockInfoInterface>> goodsStockInfoGet(const GoodsQuery& query) const;
    // {"data": {"storeId", "goodsId", "channel", "storeSpec", ["channels"]}}.
    Future<ApiOutcome<BaseApiModel>> goodsStockUpdate(const Json::Object& body) const;
    Future<ApiOutcome<BaseApiModel>> goodsStockBatchUpdate(const goods::GoodsStoreGoodsBatchSetStockReq& req) const;
    Future<ApiOutcome<goods::GoodsPriceInfoInterface>> goodsPriceInfoGet(const GoodsQuery& query) const;
    // {"data": {channel, goodsId, openStorePrice, storeId, storeSpec, channels}}.
    Future<ApiOutcome<BaseApiModel>> goodsPriceUpdate(const Json::Object& body) const;
    Future<ApiOutcome<goods::GoodsBookingInitialStockInterface>> goodsBookingInitialStockGet(
        const goods::GoodsBookingInitialStockGetReq& req) const;
    Future<ApiOutcome<BaseApiModel>> goodsBookingInitialStockBatchUpdate(
        const goods::GoodsSetBookingInitialStockReq& req) const;
    // No parameters: the back-end knows the store from the headers.
    Future<ApiOutcome<BaseApiModelEx<goods::GoodsBookingGetSettingResp>>> goodsBookingSettingGet() const;
    Future<ApiOutcome<goods::StoreSpecInterface>> goodsSpecListGet(qint64 storeId, qint64 channel) const;
    Future<ApiOutcome<BaseApiModel>> goodsSpecSaleStatusChange(const Json::Object& body) const;
    Future<ApiOutcome<goods::StoreAttrInterface>> goodsAttrListGet(qint64 storeId, qint64 channel) const;
    Future<ApiOutcome<BaseApiModel>> goodsAttrSaleStatusChange(const Json::Object& body) const;
    // Every add-on category, without a channel.
    Future<ApiOutcome<goods::IngredientCateInterface>> ingredientCateGet(qint64 storeId) const;
    Future<ApiOutcome<goods::IngredientListInterface>> ingredientListGet(const Json::Object& query) const;
    Future<ApiOutcome<BaseApiModel>> ingredientStatusChange(const Json::Object& body) const;
    Future<ApiOutcome<BaseApiModel>> ingredientSellOffNew(const Json::Object& body) const;
    Future<ApiOutcome<BaseApiModel>> ingredientStockSet(const Json::Object& body) const;
    Future<ApiOutcome<BaseApiModel>> ingredientPriceSet(const Json::Object& body) const;
    Future<ApiOutcome<BaseApiModel>> thirdTakeoutSyncDishStatusGet(const QList<qint64>& goodsIds,
                                                                   const QList<qint64>& ingredientIds) const;
};

}  // namespace kelo
