/*
 * Gives the JSON field lists of the order detail and its income and refund breakdowns, then
 * defines the interface for the detail. The detail's list names incomePriceInfo and
 * refundPriceInfo, so reading one detail runs the other two lists as well. Plain members in
 * KELO_FIELDS are required, while those in KELO_DEFAULTS may be absent or null and then take their
 * default. A member's group therefore decides whether an incomplete reply is accepted.
 */
#include "pages/order/models/order_detail_models.h"

#include "request/models/interface_model_def.h"

namespace kelo {

// Each name must match a member of the struct, and a member missing from the list would not be
// filled from the reply, so a new member needs an entry here as well as in the header.
KELO_JSON_DEFINE(OrderDetailIncomePriceInfo) {
    // The groups alternate to follow the header's member order; unionPrice and balanceReward are
    // the two with a default here. limitedTimeDiscountInfo, creditShopInfo and customPayData are
    // std::optional in the struct, which lets them hold no value without being in a default group.
    KELO_FIELDS(refundPartPrice, newcomerDiscount, limitedTimeDiscountInfo, alipayPrice, douyinPrice)
    KELO_DEFAULTS(unionPrice)
    KELO_FIELDS(balance)
    KELO_DEFAULTS(balanceReward)
    KELO_FIELDS(balanceEquityDiscountInfo, cashierGoodsDiscount, cashierOrderDiscount, cashPrice, onAccountPrice,
                changePriceDiscount, coupon, credit, customPayName, customPayPrice, customPayData,
                deliveryDiscountInfo, deliveryPrice, discountPrice, exchangeGoodsInfo, friendsPriceDiscountInfo,
                creditShopInfo, goodsPrice, groupMealDiscount, iccardInfo, incomePrice, memberBirthdayDiscountInfo,
                memberCardDiscountInfo, memberDayDiscountInfo, memberEquity, memberPriceDiscountInfo, packPrice,
                rechargeDiscountInfo, refundOnlyPrice, saleDouyinVerifyInfo, saleDouyinVoucherVerifyInfo,
                saleMeituanVerifyInfo, saleMeituanVoucherVerifyInfo, saleNdiscountInfo, pluginFullReduceInfo,
                servicePrice, smallPriceDiscount, spliceOrderDiscount, turnoverPrice, wechatPrice,
                reserveDeskDepositDeductPrice)
}

KELO_JSON_DEFINE(OrderDetailRefundPriceInfo) {
    // The key balance reads an OrderDetailBalance here, not the number that the income list reads
    // under the same name, and no balanceReward stands beside it. unionPrice alone is in a default
    // group.
    KELO_FIELDS(reserveDeskDepositDeductPrice, newcomerDiscount, limitedTimeDiscountInfo, onAccountPrice, alipayPrice,
                douyinPrice)
    KELO_DEFAULTS(unionPrice)
    KELO_FIELDS(balance, balanceEquityDiscountInfo, cashierGoodsDiscount, cashierOrderDiscount, cashPrice,
                changePriceDiscount, coupon, credit, creditShopInfo, customPayName, customPayPrice, customPayData,
                deliveryDiscountInfo, exchangeGoodsInfo, friendsPriceDiscountInfo, memberPriceDiscountInfo,
                groupMealDiscount, iccardInfo, memberBirthdayDiscountInfo, memberCardDiscountInfo,
                memberDayDiscountInfo, memberEquity, rechargeDiscountInfo, refundDiscountPrice, refundGoodsDelivery,
                refundGoodsPack, refundGoodsPrice, refundGoodsService, refundOnlyDelivery, refundOnlyPack,
                refundOnlyPrice, refundOnlyService, refundPartPrice, refundPartPack, refundPartService,
                refundPartDelivery, refundPrice, refundSellPrice, saleDouyinVerifyInfo, saleDouyinVoucherVerifyInfo,
                saleMeituanVerifyInfo, saleMeituanVoucherVerifyInfo, saleNdiscountInfo, smallPriceDiscount,
                spliceOrderDiscount, wechatPrice, pluginFullReduceInfo)
}

KELO_JSON_DEFINE(OrderDetailModel) {
    // Members the header marks as checked, such as afterPayInfo and closeTime, have to stay
    // listed: dropping one here would also drop the type check on its key. Moving a name from a
    // default group to KELO_FIELDS makes its key required; areaCodeId, for example, could then no
    // longer be absent.
    KELO_FIELDS(newcomerDiscount, reserveDeskDepositDeductPrice, addressInfo, afterOpenTime, afterPayInfo,
                alipayPrice, douyinPrice)
    KELO_DEFAULTS(unionPrice)
    KELO_FIELDS(balance, balanceEquityDiscountInfo, bookTime, canRefund)
    KELO_DEFAULTS(canEditAddress)
    KELO_FIELDS(canRefundPartPrice, canRefundOrder, canReverseCheckout, cashierGoodsDiscount, cashierOrderDiscount,
                cashPrice, onAccountPrice, changePriceDiscount, closeType, closeTime, code, coupon, createTime, credit,
                creditShopInfo, customPayName, customPayPrice, customPayData, deliveryDiscountInfo, deliveryInfo,
                deliveryPrice, deliveryState, deliveryStateText, deliveryTime, deliveryType, deliveryTypeText,
                deskConsumeTime, deskId, deskOrderFinish, deskOrderId, discountPrice, exchangeGoodsInfo, expressInfo,
                finishTime, friendsPriceDiscountInfo, giveChangePrice, goods, goodsPrice, groupMealDiscount,
                iccardInfo, id, incomePriceInfo, isAfterPay)
    KELO_DEFAULTS(payMode)
    KELO_FIELDS(isGroupMeal, isShop, isSpliceOrder, memberBirthdayDiscountInfo, memberCardDiscountInfo,
                memberDayDiscountInfo, memberEquity, memberInfo, memberPriceDiscountInfo, orderChannel,
                orderChannelText, orderLog, orderNo, orderTime, orderType, outTradeNo, packPrice, payCodeExtraPrice,
                payCodeFullReduceInfo, payCodeName, payPrice, payTime, payType, payTypeText, pluginFullReduceInfo,
                promotionOrderInfo, rechargeDiscountInfo, abnormalReason, abnormalType, refundLogFailReason,
                refundLogId, refundPayTypeText, refundLogAmount, refundLogStatus, refundPriceInfo, refundState,
                refundTime, remark, remarkCount, reverseCheckoutOrderType, reverseCheckoutReason,
                reverseCheckoutRemark, reverseCheckoutRemarkDefault, saleDouyinVerifyInfo,
                saleDouyinVoucherVerifyInfo, saleMeituanVerifyInfo, saleMeituanVoucherVerifyInfo, saleNdiscountInfo,
                limitedTimeDiscountInfo, sellPrice, serviceFee, servicePrice, shouldPrice, smallPriceDiscount,
                spliceOrderDiscount)
    KELO_DEFAULTS(spliceOrderDish)
    KELO_FIELDS(state, stateReason, stateReasonText, storeAreaName, storeDeskTitle, storeFloorName, storeInfo,
                storeMobile, storeName, storeUid, takeType, waitTime, wechatPrice, isGoodsBooking, goodsBookingDate,
                goodsBookingTimeInterval, goodsBookingTime, vazovevOrder)
    KELO_DEFAULTS(areaCodeId, areaCodeTitle, areaCodeAddress)
}

// Goes with KELO_INTERFACE_MODEL in the header, where the same name is tied to OrderDetailModel;
// rename both together.
KELO_INTERFACE_DEFINE(OrderDetailInterface)

}  // namespace kelo
