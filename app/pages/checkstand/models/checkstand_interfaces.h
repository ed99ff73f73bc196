#pragma once
// The answer envelopes of the checkstand calls with a fixed payload:
// {code, msg, data}, data absent when the key is missing or null. The other
// calls answer with BaseApiModel or BaseApiModelEx<T>.
#include "pages/checkstand/models/cart_list_model.h"
#include "pages/checkstand/models/goods_detail_model.h"
#include "pages/checkstand/models/goods_list_models.h"
#include "pages/checkstand/models/group_buy_coupon_models.h"
#include "request/models/base_api_model.h"

#include <optional>

namespace kelo {

struct GoodsAndCateInterface : BaseApiModel {
    std::optional<GoodsAndCateModel> data;
    // Not on the wire: a fingerprint of the answer this menu was read from
    // as it stands (menu_fingerprint.h), 0 when none is known; two menus of
    // equal fingerprints read alike.
    quint64 fingerprint = 0;
    KELO_JSON_MODEL(GoodsAndCateInterface)
};

struct GoodsDetailInterface : BaseApiModel {
    std::optional<GoodsDetailModel> data;
    KELO_JSON_MODEL(GoodsDetailInterface)
};

struct GoodsDetailBatchInterface : BaseApiModel {
    std::optional<GoodsDetailBatchModel> data;
    KELO_JSON_MODEL(GoodsDetailBatchInterface)
};

struct CartListInterface : BaseApiModel {
    std::optional<CartListModel> data;
    KELO_JSON_MODEL(CartListInterface)
};

struct CartGoodsCheckInterface : BaseApiModel {
    std::optional<CartgoodsCheckModel> data;
    KELO_JSON_MODEL(CartGoodsCheckInterface)
};

struct TiktokVerifyGoodsLsInterface : BaseApiModel {
    std::optional<TiktokVerifyGoodsLsModel> data;
    KELO_JSON_MODEL(TiktokVerifyGoodsLsInterface)
};

}  // namespace kelo
