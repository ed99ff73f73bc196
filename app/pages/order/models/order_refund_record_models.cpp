#include "pages/order/models/order_refund_record_models.h"

#include "i18n/translations.h"
#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_DEFINE(BrandOrderRefundDetailsNewPayInfo) {
    KELO_FIELDS(reserveDeskDepositDeductPrice, alipayPrice, douyinPrice)
    KELO_DEFAULTS(unionPrice)
    KELO_FIELDS(balancePrice, cashPrice, customName, customPrice, customPayData, iccardPrice, onAccountPrice,
                payDeliveryPrice, payGoodsTotal, payPrice, wechatPrice)
}

KELO_JSON_FIELDS(BrandOrderRefundDetailNewVazovevOrderMergePay, payPrice, payType)
KELO_JSON_FIELDS(BrandOrderRefundDetailNewVazovevOrder, vazovevEcoOrderId, vazovevOrderMergePay, vazovevOutOrderId,
                 vazovevSource)
KELO_JSON_FIELDS(OrderServiceFeeRefundItem, discountPrice, name, orderGoodsId, price, refundPrice, ruleText,
                 serviceType, subtotal, timerRule)

KELO_JSON_DEFINE(RefundCustomDataItem) { KELO_DEFAULTS(refundCustomType, refundCustomPrice) }

KELO_JSON_DEFINE(BrandOrderRefundDetailsNewItemRefundPriceItem) {
    KELO_FIELDS(refundAlipayPrice)
    KELO_DEFAULTS(refundUnionPrice)
    KELO_FIELDS(refundBalancePrice, refundCashPrice, refundOnAccountPrice, refundCustomPrice, refundCustomType,
                refundCustomData, refundIccardPrice, refundPayDeliveryPrice, refundPayPrice, refundWechatPrice,
                refundReserveDeskDepositDeductPrice)
}

KELO_JSON_FIELDS(BrandOrderRefundDetailsNewItemServiceFeeRefundItem, name, orderGoodsId, refundPrice)

KELO_JSON_DEFINE(BrandOrderRefundDetailsNewItemGoodsItem) {
    KELO_DEFAULTS(attribute)
    KELO_FIELDS(goodsName)
    KELO_DEFAULTS(ingredient)
    KELO_FIELDS(optionName, refundPrice, refundTotal)
}

KELO_JSON_DEFINE(BrandOrderRefundDetailsNewItem) {
    KELO_FIELDS(allRefund, createTime, manager, refundChannel, refundChannelText, refundGoods, refundNo, refundPrice,
                refundReason, refundRemark, refundTime, refundType, refundPartType)
    KELO_DEFAULTS(serviceFee)
    KELO_FIELDS(status, storeId, storeName, userId)
}

QString refundAftersaleTypeText(const BrandOrderRefundDetailsNewItem& item) {
    const auto& a = t().order.common.aftersaleTypes;
    if (item.allRefund == 1) return a.fullOrderRefund;
    if (item.refundType == 3) return a.partialRefund;
    return a.goodsRefund;
}

QString refundTypeText(const BrandOrderRefundDetailsNewItem& item, bool isReverseCheckout) {
    const auto& r = t().order.common.refundTypes;
    if (isReverseCheckout) return r.reverseCheckout;
    switch (item.refundType) {
    case 3: return item.refundPartType == 0 ? r.customRefundAmount : r.specifiedRefundCategory;
    case 1: return r.refundOnlyNoRestock;
    case 2: return r.refundRestock;
    default: return {};
    }
}

KELO_JSON_DEFINE(RefundOrderDetailNewGoodsItem) {
    KELO_FIELDS(attribute, discountPrice, goodsImage, goodsName, goodsType, ingredient, isExchangeGoods, optionName,
                packPrice, refundPrice, refundTotal)
    KELO_DEFAULTS(subGoods)
    KELO_FIELDS(subtotal, total, unitPrice, weightUnitText, weightValue, remark, refundTypeText,
                reverseCheckoutRefundTotal)
    KELO_DEFAULTS(unit)
}

KELO_JSON_FIELDS(OrderRefundInfoModel, refundReserveDeskDepositDeduct, vazovevOrder, addressInfo, bookTime, code,
                 customPayName, deliveryType, deliveryTypeText, expressInfo, goods, goodsBookingDate,
                 goodsBookingTimeInterval, id, isGoodsBooking, isReverseCheckout, memberInfo, orderChannel,
                 orderChannelText, orderLog, orderNo, orderType, payInfo, payType, payTypeText, refundAlipay,
                 refundBalance, refundCash, refundCustom, refundCustomData, refundDouyin, refundDelivery, refundDetail,
                 refundGoodsTotal, refundIccard, refundLogFailReason, refundLogId, refundLogStatus, refundOnAccount,
                 refundPrice, refundWechat, remark, remarkCount, serviceFee, state, storeInfo, takeType, visitorMobile,
                 visitorName)

KELO_JSON_FIELDS(ThirdTakeoutGetRefundDataGoods, count, goodsId, orderGoodsId, name, refundCount, refundPrice,
                 ingredient)

KELO_JSON_DEFINE(ThirdTakeoutGetRefundDataResp) {
    KELO_FIELDS(vazovevEcoOrderId, vazovevOutOrderId, applyTime, code, createTime)
    KELO_DEFAULTS(goods)
    KELO_FIELDS(orderNo, reason, storeName, refundType, totalRefundAmount, vazovevSource)
}

KELO_JSON_FIELDS(RefundPartialGoodsData, orderGoodsId)
KELO_JSON_FIELDS(RefundCustomPayShare, customPayType, refundCustomPayPrice)
KELO_JSON_FIELDS(RefundPartialSubmitReq, authAccount, authPassword, orderId, partRefundType, refundAlipayPrice,
                 refundBalancePrice, refundCashPrice, refundChannel, refundCustomPrice, refundCustomPayData,
                 refundData, refundIccardPrice, refundOnAccountPrice, refundReason, refundWechatPrice,
                 refundDouyinPrice, refundUnionPrice, refundReserveDeskDepositDeductPrice)

}  // namespace kelo
