/*
 * Names the JSON keys of the desk operations' bodies and answers. Each name is both the struct's
 * field and the key on the wire, so renaming a field changes what is sent or read.
 * DeskDepositPaymentResp has no entry because it is never turned into JSON.
 */
#include "pages/desk/api/desk_requests.h"

#include "utils/json/model_def.h"

namespace kelo {

// Adding dishes and saving discounts share this record, so a key added here appears in the bodies
// of both operations.
KELO_JSON_FIELDS(DeskOrderAddReq, cashierDiscountJoinGoods, cashierDiscountJoinOrder, deskId, orderGoodsRemark, remark,
                 saleDouyinVerifySelectedCoupon, saleMeituanVerifySelectedCoupon, cashierEquipmentId, goodsPrinter)
KELO_JSON_FIELDS(DeskDepositSubmitReq, cash, contact, contactMobile, customPayType, deskOrderId, needPrint, price,
                 remark, sex)
KELO_JSON_FIELDS(DeskDepositSubmitResp, orderId)
KELO_JSON_FIELDS(DeskDepositPaymentQueryReq, orderId, isQuery)
KELO_JSON_FIELDS(DeskDepositPaymentQueryResp, payFinish)
KELO_JSON_FIELDS(DeskOrderDishTransformReq, deskId, deskOrderId, dishId, ids)
KELO_JSON_FIELDS(DeskGoodsRefundReq, id, print, refundRemark, refundTotal, refundType, refundGoodsDiscount,
                 refundGoodsDouyinCoupon, refundGoodsMeituanCoupon)
KELO_JSON_FIELDS(AssistantDeskOrderWaitCallGoods, attrStruct, goodsId, goodsMd5, goodsName, goodsNum, goodsType,
                 ingredientStruct, specId, specName, subCartItem, totalPrice)
KELO_JSON_FIELDS(DeskOrderHoldOnDishes, waitCallGoods)
KELO_JSON_FIELDS(AssistantDeskOrderStartCook, goodsId, specId, goodsMd5)
KELO_JSON_FIELDS(DeskOrderDishesServeReq, deskOrderId, goods)
KELO_JSON_FIELDS(DeskRemarkConfig, openDeskRemark, deskClearRemark, refundGoodsRemark)

}  // namespace kelo
