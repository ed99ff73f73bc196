#include "pages/goods/api/goods_api.h"

#include "request/kelo_http_manager.h"
#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_DEFINE(GoodsStoreGoodsPriceData) {
    KELO_FIELDS(name, price, specId, storePrice);
    KELO_DEFAULTS(openStorePrice, sellOff);
    KELO_FIELDS(priceGroup);
}

KELO_JSON_DEFINE(GoodsStorePriceInfo) {
    KELO_DEFAULTS(channel, goodsId, openStorePrice, storeId, storeSpec);
}

KELO_JSON_DEFINE(GoodsStorePriceResp) { KELO_FIELDS(data); }

Future<Result<BaseApiModelEx<GoodsStorePriceResp>>> GoodsApi::goodsPriceInfoGet(const GoodsPriceQuery& q) const {
    const Json::Object query{{QStringLiteral("storeId"), Json(q.storeId)},
                             {QStringLiteral("goodsId"), Json(q.goodsId)},
                             {QStringLiteral("channel"), Json(q.channel)}};
    return KeloHttpManager::instance()
        .request(QStringLiteral("api/goods/v1/store/goods/get-price"), KeloHttpMethod::get, {}, query)
        .map([](const std::optional<Json>& answer) {
            return BaseApiModelEx<GoodsStorePriceResp>::fromJson(answer, &GoodsStorePriceResp::fromJson);
        });
}

Future<Result<BaseApiModel>> GoodsApi::goodsPriceUpdate(const Json::Object& body) const {
    return KeloHttpManager::instance()
        .request(QStringLiteral("api/goods/v1/store/goods/set-price"), KeloHttpMethod::post, Json(body), {})
        .map([](const std::optional<Json>& answer) { return BaseApiModel::fromJson(answer); });
}

}  // namespace kelo
