#pragma once
// The small records an order carries and that the list row, the detail and
// the refund records share: delivery address, store, pay-later table data,
// mall shipping, delivery fee data, bookable days, the buying member and the
// delivery-platform data.
//
// Keys a reader only has to find well-typed are kept as fields too, so every
// record reads back what it writes.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct OrderDetailAddressInfo {
    QString address;
    QString addressNumber;
    QString mobile = QStringLiteral("-");  // absent or null read as "-"
    QString name = QStringLiteral("-");    // absent or null read as "-"
    qint64 sex = 0;
    qint64 tag = 0;
    QString provinceCityArea;
    qint64 addressArea = 0;                // default 0
    KELO_JSON_MODEL(OrderDetailAddressInfo)
};

struct OrderListStoreInfo {
    qint64 id = 0;
    QString name;
    KELO_JSON_MODEL(OrderListStoreInfo)
};

// The table of a pay-later order.
struct OrderAfterPayInfo {
    QString areaName;
    QString deskTitle;
    qint64 floorName = 0;
    QString managerMobile;
    QString managerName;
    qint64 openMemberType = 0;
    KELO_JSON_MODEL(OrderAfterPayInfo)
};

// How a mall order was shipped: deliveryType 0 without logistics, 1 by the
// carrier expressName under logisticsNo.
struct OrderDetailExpressInfo {
    qint64 deliveryType = 0;
    QString expressCode;
    QString expressName;
    QString logisticsNo;
    QString sendRemark;
    KELO_JSON_MODEL(OrderDetailExpressInfo)
};

struct OrderDetailDeliveryInfo {
    QString deliveryTypeText;
    double discountPrice = 0;
    double income = 0;
    double platformPrice = 0;
    double price = 0;
    double subPrice = 0;
    KELO_JSON_MODEL(OrderDetailDeliveryInfo)
};

// One day a booking can be moved to, with its time slots.
struct OrderDetailGoodsBookingTime {
    QString bookingDate;
    QList<QString> bookingTimeInterval;
    KELO_JSON_MODEL(OrderDetailGoodsBookingTime)
};

struct OrderDetailMemberInfo {
    qint64 id = 0;
    QString mobile;
    QString nickname;
    std::optional<QString> name;
    std::optional<qint64> effectiveOrderNum;
    KELO_JSON_MODEL(OrderDetailMemberInfo)
};

// What a delivery-platform order brings from its platform.
struct VazovevOrderInfoModel {
    std::optional<qint64> vazovevSource;
    std::optional<QString> vazovevOutOrderId;
    std::optional<QString> vazovevEcoOrderId;
    std::optional<qint64> vazovevOrderApplyRefund;
    std::optional<qint64> vazovevToSelfDelivery;  // 1: switched to the store's own delivery
    std::optional<QString> vazovevOrderApplyRefundTime;
    std::optional<QString> vazovevOrderApplyRefundReason;
    double vazovevOrderShopRate = 0;
    double vazovevOrderPlatformRate = 0;
    double vazovevOrderPlatformServiceFee = 0;
    double vazovevOrderOtherFee = 0;
    double vazovevOrderEndPrice = 0;
    double deliveryExpense = 0;
    double deliveryServiceFee = 0;
    std::optional<qint64> deliveryType;
    double expectIncome = 0;
    double merchantDeliverySubsidy = 0;
    double merchantOrderSubsidy = 0;
    double merchantSubsidy = 0;
    double otherExpense = 0;
    double platformCommission = 0;
    KELO_JSON_MODEL(VazovevOrderInfoModel)
};

}  // namespace kelo
