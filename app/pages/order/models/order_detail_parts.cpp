#include "pages/order/models/order_detail_parts.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_DEFINE(OrderDetailAddressInfo) {
    KELO_FIELDS(address, addressNumber)
    KELO_DEFAULTS(mobile, name)
    KELO_FIELDS(sex, tag, provinceCityArea)
    KELO_DEFAULTS(addressArea)
}

KELO_JSON_FIELDS(OrderListStoreInfo, id, name)
KELO_JSON_FIELDS(OrderAfterPayInfo, areaName, deskTitle, floorName, managerMobile, managerName, openMemberType)
KELO_JSON_FIELDS(OrderDetailExpressInfo, deliveryType, expressCode, expressName, logisticsNo, sendRemark)
KELO_JSON_FIELDS(OrderDetailDeliveryInfo, deliveryTypeText, discountPrice, income, platformPrice, price, subPrice)
KELO_JSON_FIELDS(OrderDetailGoodsBookingTime, bookingDate, bookingTimeInterval)
KELO_JSON_FIELDS(OrderDetailMemberInfo, id, mobile, nickname, name, effectiveOrderNum)

KELO_JSON_DEFINE(VazovevOrderInfoModel) {
    KELO_FIELDS(vazovevSource, vazovevOutOrderId, vazovevEcoOrderId, vazovevOrderApplyRefund, vazovevToSelfDelivery,
                vazovevOrderApplyRefundTime, vazovevOrderApplyRefundReason, vazovevOrderShopRate,
                vazovevOrderPlatformRate, vazovevOrderPlatformServiceFee, vazovevOrderOtherFee, vazovevOrderEndPrice)
    KELO_DEFAULTS(deliveryExpense, deliveryServiceFee)
    KELO_FIELDS(deliveryType)
    KELO_DEFAULTS(expectIncome, merchantDeliverySubsidy, merchantOrderSubsidy, merchantSubsidy, otherExpense,
                  platformCommission)
}

}  // namespace kelo
