#pragma once
// The records of the order operation endpoints: the pay-later collect
// information and its answer, the whole-order refund amounts, the delivery
// state with its rider log, the delivery fee quotes, the remark history, the
// area pickup-code points, the address regions, and the request bodies of
// the address update, the booking-date update and the mall shipment.
#include "pages/order/models/order_detail_lines.h"
#include "pages/order/models/order_side_models.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct OrderAfterPayBalanceData {
    bool balanceOpen = false;
    bool canDiscount = false;
    double canDiscountPrice = 0;
    bool canUseBalanceAll = false;
    double memberFrozenBalance = 0;
    double memberFrozenStoreBalance = 0;
    double price = 0;
    bool priorityBalance = false;
    QString reason;
    QString text;
    double usedBalanceVal = 0;
    KELO_JSON_MODEL(OrderAfterPayBalanceData)
};

struct OrderAfterPayInfoResp {
    qint64 orderId = 0;
    QString orderNo;
    bool canCollect = false;
    double payPrice = 0;
    qint64 memberId = 0;
    QString memberName;
    QString memberMobile;
    std::optional<OrderAfterPayBalanceData> balanceData;
    QList<qint64> paymentWay;
    QList<qint64> payments;
    KELO_JSON_MODEL(OrderAfterPayInfoResp)
};

struct OrderCollectResp {
    qint64 orderId = 0;
    bool payFinish = false;  // false: still to be finished online
    KELO_JSON_MODEL(OrderCollectResp)
};

struct GetFullRefundInfoItem {
    double refundPayPrice = 0;
    QString refundPayTypeText;
    KELO_JSON_MODEL(GetFullRefundInfoItem)
};

struct OrderFullRefundInfoResp {
    double refundDeliveryPrice = 0;
    QList<GetFullRefundInfoItem> refundDetails;
    qint64 refundGoodsTotal = 0;
    double refundPrice = 0;
    qint64 refundRuleFullRefund = 0;
    double refundServicePrice = 0;
    KELO_JSON_MODEL(OrderFullRefundInfoResp)
};

struct OrderDeliveryLog {
    QString createTime;
    qint64 deliveryState = 0;  // checked
    QString deliveryStateText;
    QString dmMobile = QStringLiteral("-");  // absent or null read as "-"
    QString dmName;
    QString reason;  // default ""
    KELO_JSON_MODEL(OrderDeliveryLog)
};

struct OrderDeliveryInfoModel {
    QString code;
    QList<OrderDeliveryLog> deliveryLog;  // default empty
    QString deliveryNo;                   // default ""
    QString deliveryOrderNo;              // default ""
    double deliveryPrice = 0;
    qint64 deliveryState = 0;  // checked
    QString deliveryStateText;
    qint64 deliveryType = 0;
    QString deliveryTypeText;
    KELO_JSON_MODEL(OrderDeliveryInfoModel)
};

struct OrderDeliveryInfoInterface {
    qint64 code = 0;
    QString msg;
    std::optional<OrderDeliveryInfoModel> data;
    KELO_JSON_MODEL(OrderDeliveryInfoInterface)
};

struct OrderCalculationRodazurededarDeliveryFeeItem {
    double amount = 0;
    QString name;
    qint64 deliveryCode = 0;
    // The quote as the delivery dialog lists it: value is the code's decimal text.
    OrderCalculationDeliveryFeeItem toDeliveryFeeItem() const;
    KELO_JSON_MODEL(OrderCalculationRodazurededarDeliveryFeeItem)
};

struct OrderCalculationRodazurededarDeliveryFeeResp {
    QList<OrderCalculationRodazurededarDeliveryFeeItem> list;
    KELO_JSON_MODEL(OrderCalculationRodazurededarDeliveryFeeResp)
};

struct OrderRemarkItem {
    QString content;
    QString createTime;
    QString operator_;  // keyed "operator"
    KELO_JSON_MODEL(OrderRemarkItem)
};

struct OrderRemarkModel {
    qint64 count = 0;  // checked
    QList<OrderRemarkItem> list;
    KELO_JSON_MODEL(OrderRemarkModel)
};

struct OrderRemarkInterface {
    std::optional<OrderRemarkModel> data;
    qint64 code = 0;
    QString msg;
    KELO_JSON_MODEL(OrderRemarkInterface)
};

// Sent as the query; every key goes, nulls as bare keys.
struct AreaPickupCodeListReq {
    qint64 page = 1;
    qint64 pageSize = 999;
    std::optional<qint64> storeId;
    std::optional<QString> name;
    std::optional<qint64> status;
    KELO_JSON_MODEL(AreaPickupCodeListReq)
};

struct AreaPickupCodeItem {
    qint64 id = 0;
    QString name;
    QString provinceCityArea;  // default ""
    QString mapAddress;        // default ""
    QString address;           // default ""
    qint64 status = 0;         // default 0
    KELO_JSON_MODEL(AreaPickupCodeItem)
};

struct AreaPickupCodeListResp {
    qint64 count = 0;  // checked
    QList<AreaPickupCodeItem> list;
    KELO_JSON_MODEL(AreaPickupCodeListResp)
};

struct AddressRegionItem {
    qint64 code = 0;  // six-digit region code
    QString name;
    KELO_JSON_MODEL(AddressRegionItem)
};

// The regions arrive as the "data" inside the envelope's "data".
struct AddressRegionListResp {
    QList<AddressRegionItem> data;
    KELO_JSON_MODEL(AddressRegionListResp)
};

struct OrderUpdateAddressReq {
    QString address;
    qint64 addressArea = 0;  // region code of the district
    QString addressNumber;
    QString mobile;
    QString name;
    qint64 orderId = 0;
    qint64 sex = 0;  // 1 or 2
    qint64 tag = 0;
    KELO_JSON_MODEL(OrderUpdateAddressReq)
};

struct OrderUpdateGoodsBookingDateReq {
    QString goodsBookingDate;  // yyyy-MM-dd
    QString goodsBookingTimeInterval;
    qint64 orderId = 0;
    KELO_JSON_MODEL(OrderUpdateGoodsBookingDateReq)
};

struct OrderExpressSendItem {
    std::optional<qint64> expressId;
    qint64 id = 0;
    QString logisticsNo;
    qint64 needLogistics = 0;  // 1: by courier
    QString sendRemark;
    KELO_JSON_MODEL(OrderExpressSendItem)
};

struct OrderExpressSendReq {
    QList<OrderExpressSendItem> expressData;
    KELO_JSON_MODEL(OrderExpressSendReq)
};

}  // namespace kelo
