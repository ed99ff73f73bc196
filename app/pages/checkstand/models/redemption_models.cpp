/*
 * Binds the JSON keys of the redemption records to their members: an order holds its goods, the
 * goods hold option groups, and a group holds its values.
 */
#include "pages/checkstand/models/redemption_models.h"

#include "utils/json/model_def.h"

namespace kelo {

// The names listed are both member and key, so renaming a member changes the JSON it reads.
KELO_JSON_FIELDS(AssistantMemberCouponVerifyDetailResp, couponName, couponNum, id, memberId, memberMobile, verifyCode)
KELO_JSON_FIELDS(CreditShopVerifyDetailGoodsExtraStruct, id, name, price, recommend, stock, stockType, thumb)
KELO_JSON_FIELDS(CreditShopVerifyDetailGoodsExtraList, defaultId, everyIngredientLimit, everyIngredientMax, id,
                 ingredientMax, name, noShowPrice, required, values)
KELO_JSON_FIELDS(CreditShopVerifyDetailGoods, attributeList, id, name, specId, specName, stock, thumb)
KELO_JSON_FIELDS(CreditShopVerifyDetailResp, goods, goodsName, goodsThumb, id, memberId, memberMobile, memberNickname,
                 orderNo, payCredit, payTime, verifyCode)
KELO_JSON_FIELDS(CreditShopConfirmVerifyGoodsExtra, id, name, num)

}  // namespace kelo
