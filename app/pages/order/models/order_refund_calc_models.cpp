#include "pages/order/models/order_refund_calc_models.h"

#include "request/models/interface_model_def.h"

namespace kelo {

KELO_JSON_FIELDS(CanRefundDelivery, deliveryTypeText, discountPrice, price, refundPrice, subPrice)
KELO_JSON_FIELDS(CanRefundServiceFee, discountPrice, name, orderGoodsId, price, refundPrice, ruleText, serviceType,
                 subtotal, timerRule)
KELO_JSON_FIELDS(CanRefundGoods, attribute, discountPrice, goodsImage, goodsName, goodsType, id, ingredient,
                 onceRefundPrice, optionName, packPrice, refundNum, refundPrice, subtotal, total, unitPrice,
                 weightUnitText, weightValue)
KELO_JSON_FIELDS(OrderCanRefundInfoModel, deliveryPrice, id, orderNo, orderType, refundDeliveryInfo, refundGoods,
                 refundRemark, refundRemarkDefault, refundServiceFee, servicePrice)

KELO_JSON_DEFINE(RefundCustomPayItem) {
    KELO_DEFAULTS(customPayType, payTypeText, payPrice, canRefundPrice, refundCustomPayPrice)
}

KELO_JSON_FIELDS(CalcRefundGoods, orderGoodsId, refundPrice)
KELO_JSON_FIELDS(CalcRefundDataRespRefundDetailsItem, payPrice, payTypeText, refundedPrice)

KELO_JSON_DEFINE(OrderRefundDataCalcModel) {
    KELO_FIELDS(canRefundReserveDeskDepositDeductPrice, refundReserveDeskDepositDeduct, canRefundAlipayPrice,
                canRefundBalancePrice, canRefundCashPrice, canRefundOnAccountPrice, canRefundCustomPayPrice,
                canRefundDouyinPrice)
    KELO_DEFAULTS(canRefundUnionPrice)
    KELO_FIELDS(canRefundIccardPrice)
    KELO_DEFAULTS(canRefundWechatPrice)
    KELO_FIELDS(channelText, customPayName, canRefundCustomPayData, deliveryPrice, orderNo, orderTypeText, payPrice,
                refundablePrice, refundAlipay, refundBalance, refundCash, refundCredit, refundCreditPrice,
                refundCustom, refundCustomPayData, refundDouyin)
    KELO_DEFAULTS(refundUnion)
    KELO_FIELDS(refundOnAccount, refundDetails, refundedPrice, refundGoodsData, refundIccard, refundPrice,
                refundRuleGoodsRefund, refundWechat, servicePrice)
    KELO_DEFAULTS(hasService)
}

KELO_INTERFACE_DEFINE(OrderRefundDataCalcInterface)

}  // namespace kelo
