/*
 * Gives each answer envelope of the checkstand calls its JSON code through one shared macro, with
 * no handling per type.
 */
#include "pages/checkstand/models/checkstand_interfaces.h"

#include "request/models/interface_model_def.h"

namespace kelo {

KELO_INTERFACE_DEFINE(GoodsAndCateInterface)
KELO_INTERFACE_DEFINE(GoodsDetailInterface)
KELO_INTERFACE_DEFINE(GoodsDetailBatchInterface)
KELO_INTERFACE_DEFINE(CartListInterface)
KELO_INTERFACE_DEFINE(CartGoodsCheckInterface)
KELO_INTERFACE_DEFINE(TiktokVerifyGoodsLsInterface)

}  // namespace kelo
