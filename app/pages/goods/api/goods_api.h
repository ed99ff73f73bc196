#pragma once
// The store price endpoints of a goods: its store price entries per channel,
// and setting them. Stateless; each method maps to one endpoint, sends through
// KeloHttpManager (whose toast reports a non-zero code) and completes with
// the answer read by its model's reader; an answer that cannot be read, or
// none, is the call's error.
//
//   GoodsApi().goodsPriceInfoGet({.storeId = id, .goodsId = goods.id, .channel = 0})
//       .then(this, [this](const auto& r) { if (r && r->code == 0 && r->data) show(r->data->data.storeSpec); });
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// One spec's store price entry.
struct GoodsStoreGoodsPriceData {
    QString name;
    qint64 openStorePrice = 0;
    double price = 0;
    std::optional<qint64> priceGroup;
    qint64 sellOff = 0;
    qint64 specId = 0;
    double storePrice = 0;
    KELO_JSON_MODEL(GoodsStoreGoodsPriceData)
};

struct GoodsStorePriceInfo {
    qint64 channel = 0;
    qint64 goodsId = 0;
    qint64 openStorePrice = 0;
    qint64 storeId = 0;
    QList<GoodsStoreGoodsPriceData> storeSpec;
    KELO_JSON_MODEL(GoodsStorePriceInfo)
};

// The answer's `data`, which wraps the price info once more.
struct GoodsStorePriceResp {
    GoodsStorePriceInfo data;
    KELO_JSON_MODEL(GoodsStorePriceResp)
};

struct GoodsPriceQuery {
    qint64 storeId = 0;
    qint64 goodsId = 0;
    qint64 channel = 0;
};

class GoodsApi {
public:
    Future<Result<BaseApiModelEx<GoodsStorePriceResp>>> goodsPriceInfoGet(const GoodsPriceQuery& query) const;
    // `body` = {"data": {channel, goodsId, openStorePrice, storeId, storeSpec, channels}}.
    Future<Result<BaseApiModel>> goodsPriceUpdate(const Json::Object& body) const;
};

}  // namespace kelo
