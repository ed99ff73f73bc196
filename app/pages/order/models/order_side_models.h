#pragma once
// The records of the order side-queries: dispatch information, the rider of
// a platform delivery, the ticket print log with the counts per template, and
// the delivery-fee quotes; and the one-line text of a goods line's options.
#include "request/models/interface_model.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelo {

struct OrderDeliveryAddress {
    QString address;
    QString addressNumber;
    QString mobile;
    QString name;
    qint64 sex = 0;  // checked
    qint64 tag = 0;  // checked
    KELO_JSON_MODEL(OrderDeliveryAddress)
};

struct DeliverItem {
    QString deliverName;
    qint64 deliverType = 0;
    KELO_JSON_MODEL(DeliverItem)
};

struct OrderSendInfoModel {
    OrderDeliveryAddress address;
    QList<DeliverItem> deliverList;
    KELO_JSON_MODEL(OrderSendInfoModel)
};

KELO_INTERFACE_MODEL(OrderSendInfoInterface, OrderSendInfoModel)

// The rider of a platform delivery; default-made it is the empty value.
struct ThirdTakeoutStoreGetDeliveryInfoResp {
    QString deliveryMobile;
    QString deliveryName;
    qint64 deliveryPrice = 0;
    qint64 deliveryType = 0;
    KELO_JSON_MODEL(ThirdTakeoutStoreGetDeliveryInfoResp)
};

struct BrandPrinterTimesLog {
    QString createTime;
    qint64 id = 0;
    qint64 orderId = 0;
    qint64 printNum = 0;
    qint64 templateType = 0;
    KELO_JSON_MODEL(BrandPrinterTimesLog)
};

struct BrandPrinterTimesLogListResp {
    std::optional<qint64> count;
    QList<BrandPrinterTimesLog> list;  // default empty
    std::optional<qint64> totalPrintNum;
    KELO_JSON_MODEL(BrandPrinterTimesLogListResp)
};

// How often each ticket template of an order was printed. Default-made every
// count is 0.
struct OrderPrintCount {
    qint64 preOrderPrint = 0;
    qint64 prePrint = 0;
    qint64 orderPrint = 0;
    qint64 kitchenAllPrint = 0;
    qint64 kitchenPrint = 0;
    qint64 labelPrint = 0;
    qint64 weightLabelPrint = 0;

    // The counts from an order's print log: per template the last log wins
    // (counts are not added up). The order ticket's template follows the
    // order: 4 for a pay-later table order (deskOrderId > 0), else by type.
    static OrderPrintCount fromBrandPrinterTimesLogs(const std::optional<BrandPrinterTimesLogListResp>& logs,
                                                     qint64 deskOrderId, qint64 orderType);
    // The count of a template key ("orderPrint" ...); 0 for any other key.
    qint64 countOf(QStringView key) const;
    bool operator==(const OrderPrintCount&) const = default;
};

struct OrderCalculationDeliveryFeeItem {
    double amount = 0;
    QString name;
    QString value;  // the platform key
    KELO_JSON_MODEL(OrderCalculationDeliveryFeeItem)
};

struct OrderCalculationDeliveryFeeInterface {
    QList<OrderCalculationDeliveryFeeItem> list;
    KELO_JSON_MODEL(OrderCalculationDeliveryFeeInterface)
};

// The option name, the attributes and the add-ons, each part only when it is
// there, joined by "/".
QString goodsSelectAttrCalc(const std::optional<QStringList>& attributes, const std::optional<QStringList>& addOns,
                            const std::optional<QString>& optionName);

}  // namespace kelo
