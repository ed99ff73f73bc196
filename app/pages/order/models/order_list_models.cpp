#include "pages/order/models/order_list_models.h"

#include "request/models/interface_model_def.h"
#include "utils/json/date_time_codec.h"

namespace kelo {

KELO_JSON_DEFINE(OrderListReq) {
    KELO_FIELDS(activityType, allBalanceRefund, balancePay, balanceRefund, cardId, deliveryType, goodsName, id,
                institutionCode, memberId, memberKeyword, memberMobile, no, noType, onlinePay, orderChannel,
                orderNoMobile, orderKeyword, orderKeywordType, orderType, page, pageSize)
    KELO_DEFAULTS(areaCodeId)
    KELO_FIELDS(payType, receiveKeyword, refundState, abnormalType, state, storeBalanceId, storeBalancePay,
                storeBalanceRefund, storeId, storeUid, takeType, time, timeSpan, timeType, notCheckStoreId, isShop,
                vazovevOrderApplyRefund, vazovevSource, vazovevOutOrderId, vazovevEcoOrderId, isGoodsBooking,
                payAndNoClose)
}

KELO_JSON_FIELDS(PayItem, name, payType)
KELO_JSON_FIELDS(DeliveryItem, name, key)
KELO_JSON_FIELDS(OrderListBuyInfo, addressName, memberId, memberName, mobile, avatar)
KELO_JSON_FIELDS(OrderListGoodsItem, goodsImage, goodsName, goodsType, subtotal, total, unitPrice, md5, packPrice,
                 thirdCouponTitle)

KELO_JSON_DEFINE(OrderListItem) {
    KELO_FIELDS(afterPayInfo, alipayPrice, alipayRefundPrice)
    KELO_DEFAULTS(douyinPrice, unionPrice, douyinRefundPrice)
    KELO_FIELDS(balancePrice, balanceRefundPrice, bookTime, buyInfo, canNullify, canRefund, canRefundOrder, cashPrice,
                code, createTime, payTime, customPayName, customPayPrice, customPayData, deliveryPrice, deliveryState,
                deliveryStateText, deliveryType, deliveryTypeText, deskId, deskOrderFinish, deskOrderId,
                discountPrice, giveChangePrice, goodsList, iccardPrice, onAccountPrice, id, isAfterPay, isGroupMeal,
                isNullify, isPaid, isShop, isSpliceOrder, meituanVoucherPrice, orderChannel, orderChannelText)
    KELO_DEFAULTS(orderIncome)
    KELO_FIELDS(orderNo, orderType, packPrice, payCodeName, payPrice, payType, payTypeText, receiveAddress,
                refundState, refundTime, remark, reverseCheckoutOrderType, saleDouyinVerifyInfo,
                saleMeituanVerifyInfo)
    KELO_DEFAULTS(servicePrice)
    KELO_FIELDS(shouldPrice, state, stateReason, stateReasonText, storeAreaName, storeDeskTitle, storeFloorName,
                storeInfo, storeMobile, storeName, takeType, wechatPrice, wechatRefundPrice, goodsCount,
                vazovevSource, vazovevOutOrderId, vazovevEcoOrderId, vazovevOrderApplyRefund, vazovevToSelfDelivery)
    KELO_DEFAULTS(isGoodsBooking, goodsBookingDate, goodsBookingTimeInterval, areaCodeTitle)
    KELO_FIELDS(abnormalReason, abnormalType)
}

KELO_JSON_FIELDS(OrderListModel, count, list, payList, deliverList)

KELO_INTERFACE_DEFINE(OrderListInterface)

}  // namespace kelo
