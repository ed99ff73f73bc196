#include "pages/order/models/order_operation_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(OrderAfterPayBalanceData, balanceOpen, canDiscount, canDiscountPrice, canUseBalanceAll,
                 memberFrozenBalance, memberFrozenStoreBalance, price, priorityBalance, reason, text, usedBalanceVal)
KELO_JSON_FIELDS(OrderAfterPayInfoResp, orderId, orderNo, canCollect, payPrice, memberId, memberName, memberMobile,
                 balanceData, paymentWay, payments)
KELO_JSON_FIELDS(OrderCollectResp, orderId, payFinish)
KELO_JSON_FIELDS(GetFullRefundInfoItem, refundPayPrice, refundPayTypeText)
KELO_JSON_FIELDS(OrderFullRefundInfoResp, refundDeliveryPrice, refundDetails, refundGoodsTotal, refundPrice,
                 refundRuleFullRefund, refundServicePrice)

KELO_JSON_DEFINE(OrderDeliveryLog) {
    KELO_FIELDS(createTime, deliveryState, deliveryStateText)
    KELO_DEFAULTS(dmMobile)
    KELO_FIELDS(dmName)
    KELO_DEFAULTS(reason)
}

KELO_JSON_DEFINE(OrderDeliveryInfoModel) {
    KELO_FIELDS(code)
    KELO_DEFAULTS(deliveryLog, deliveryNo, deliveryOrderNo)
    KELO_FIELDS(deliveryPrice, deliveryState, deliveryStateText, deliveryType, deliveryTypeText)
}

KELO_JSON_DEFINE(OrderDeliveryInfoInterface) {
    KELO_FIELDS(code, msg, data)
    KELO_READ_FIRST(data)
}

KELO_JSON_FIELDS(OrderCalculationRodazurededarDeliveryFeeItem, amount, name, deliveryCode)
KELO_JSON_FIELDS(OrderCalculationRodazurededarDeliveryFeeResp, list)

OrderCalculationDeliveryFeeItem OrderCalculationRodazurededarDeliveryFeeItem::toDeliveryFeeItem() const {
    return {.amount = amount, .name = name, .value = QString::number(deliveryCode)};
}

KELO_JSON_DEFINE(OrderRemarkItem) {
    KELO_FIELDS(content, createTime)
    KELO_FIELD_KEY(operator_, "operator")
}

KELO_JSON_FIELDS(OrderRemarkModel, count, list)

KELO_JSON_DEFINE(OrderRemarkInterface) {
    KELO_FIELDS(data, code, msg)
}

KELO_JSON_FIELDS(AreaPickupCodeListReq, page, pageSize, storeId, name, status)

KELO_JSON_DEFINE(AreaPickupCodeItem) {
    KELO_FIELDS(id, name)
    KELO_DEFAULTS(provinceCityArea, mapAddress, address, status)
}

KELO_JSON_FIELDS(AreaPickupCodeListResp, count, list)
KELO_JSON_FIELDS(AddressRegionItem, code, name)
KELO_JSON_FIELDS(AddressRegionListResp, data)
KELO_JSON_FIELDS(OrderUpdateAddressReq, address, addressArea, addressNumber, mobile, name, orderId, sex, tag)
KELO_JSON_FIELDS(OrderUpdateGoodsBookingDateReq, goodsBookingDate, goodsBookingTimeInterval, orderId)
KELO_JSON_FIELDS(OrderExpressSendItem, expressId, id, logisticsNo, needLogistics, sendRemark)
KELO_JSON_FIELDS(OrderExpressSendReq, expressData)

}  // namespace kelo
