#include "widgets/business/state/neighbours.h"

#include "request/api_call.h"
#include "request/models/interface_model_def.h"
#include "utils/json/model_def.h"

namespace kelo::standin {

KELO_JSON_DEFINE(StatusNum) { KELO_DEFAULTS(putawayNum, soldOutNum) }

KELO_JSON_DEFINE(StoreBrandGoodsLs) { KELO_DEFAULTS(count, statusNum, list) }

KELO_INTERFACE_DEFINE(StoreBrandGoodsInterface)

KELO_JSON_DEFINE(GetSpecListReq) {
    KELO_FIELDS(categoryId, categoryIds, containStoreGoods, goodsIds, goodsOptionIds, goodsOptionIdsString, name,
                notIsTimePriceGoods, page, pageSize, productSn, shopSell, specIds, status, storeId, type, isSaveLiquor)
}

KELO_JSON_DEFINE(GoodsSpecMapList) {
    KELO_DEFAULTS(categoryName, costPrice, goodsCode)
    KELO_FIELDS(goodsId)
    KELO_DEFAULTS(goodsName, goodsType, hasSpec, isFullOfNextDay, name)
    KELO_FIELDS(optionId)
    KELO_DEFAULTS(packingFee, price, productSn, shopSell, status, stock, stockType, thumb, weight)
    KELO_FIELDS(id)
    KELO_DEFAULTS(depositExpireDay)
}

KELO_JSON_DEFINE(GoodsSpecMapListResp) { KELO_DEFAULTS(count, list) }

Future<Result<StoreBrandGoodsInterface>> StoreGoodsApi::storeBrandGoodsListGet(const Json::Object& query) const {
    return apiCall<StoreBrandGoodsInterface>(QStringLiteral("api/goods/v1/goods/get-list"), KeloHttpMethod::get, {},
                                             query);
}

Future<Result<BaseApiModelEx<GoodsSpecMapListResp>>> StoreGoodsApi::specListGet(const GetSpecListReq& query) const {
    return apiCall<BaseApiModelEx<GoodsSpecMapListResp>>(QStringLiteral("api/goods/v1/goods/getSpecList"),
                                                         KeloHttpMethod::get, {}, query.toJson().toObject());
}


QString menuDrawerKeyText(MenuDrawerKeys key) {
    switch (key) {
    case MenuDrawerKeys::global: return QStringLiteral("MenuDrawerKeys.global");
    case MenuDrawerKeys::orderStash: return QStringLiteral("MenuDrawerKeys.orderStash");
    case MenuDrawerKeys::member: return QStringLiteral("MenuDrawerKeys.member");
    case MenuDrawerKeys::orderCallingNotice: return QStringLiteral("MenuDrawerKeys.orderCallingNotice");
    }
    return {};
}

}  // namespace kelo::standin
