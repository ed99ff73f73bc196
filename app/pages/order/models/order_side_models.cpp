#include "pages/order/models/order_side_models.h"

#include "request/models/interface_model_def.h"

namespace kelo {

KELO_JSON_FIELDS(OrderDeliveryAddress, address, addressNumber, mobile, name, sex, tag)
KELO_JSON_FIELDS(DeliverItem, deliverName, deliverType)
KELO_JSON_FIELDS(OrderSendInfoModel, address, deliverList)
KELO_INTERFACE_DEFINE(OrderSendInfoInterface)
KELO_JSON_FIELDS(ThirdTakeoutStoreGetDeliveryInfoResp, deliveryMobile, deliveryName, deliveryPrice, deliveryType)
KELO_JSON_FIELDS(BrandPrinterTimesLog, createTime, id, orderId, printNum, templateType)

KELO_JSON_DEFINE(BrandPrinterTimesLogListResp) {
    KELO_FIELDS(count)
    KELO_DEFAULTS(list)
    KELO_FIELDS(totalPrintNum)
}

KELO_JSON_FIELDS(OrderCalculationDeliveryFeeItem, amount, name, value)
KELO_JSON_FIELDS(OrderCalculationDeliveryFeeInterface, list)

namespace {

qint64 orderTicketTemplate(qint64 deskOrderId, qint64 orderType) {
    if (deskOrderId > 0) return 4;
    switch (orderType) {
    case 1: return 1;
    case 2: return 4;
    case 5: return 18;
    case 6: return 27;
    default: return 0;
    }
}

}  // namespace

OrderPrintCount OrderPrintCount::fromBrandPrinterTimesLogs(const std::optional<BrandPrinterTimesLogListResp>& logs,
                                                           qint64 deskOrderId, qint64 orderType) {
    OrderPrintCount out;
    if (!logs) return out;
    const std::pair<qint64, qint64 OrderPrintCount::*> templates[] = {
        {19, &OrderPrintCount::preOrderPrint},
        {10, &OrderPrintCount::prePrint},
        {orderTicketTemplate(deskOrderId, orderType), &OrderPrintCount::orderPrint},
        {7, &OrderPrintCount::kitchenAllPrint},
        {2, &OrderPrintCount::kitchenPrint},
        {3, &OrderPrintCount::labelPrint},
        {21, &OrderPrintCount::weightLabelPrint},
    };
    for (const BrandPrinterTimesLog& log : logs->list) {
        for (const auto& [code, count] : templates) {
            if (code == log.templateType) {
                out.*count = log.printNum;
                break;
            }
        }
    }
    return out;
}

qint64 OrderPrintCount::countOf(QStringView key) const {
    if (key == u"preOrderPrint") return preOrderPrint;
    if (key == u"prePrint") return prePrint;
    if (key == u"orderPrint") return orderPrint;
    if (key == u"kitchenAllPrint") return kitchenAllPrint;
    if (key == u"kitchenPrint") return kitchenPrint;
    if (key == u"labelPrint") return labelPrint;
    if (key == u"weightLabelPrint") return weightLabelPrint;
    return 0;
}

QString goodsSelectAttrCalc(const std::optional<QStringList>& attributes, const std::optional<QStringList>& addOns,
                            const std::optional<QString>& optionName) {
    QStringList parts;
    if (optionName && !optionName->isEmpty()) parts << *optionName;
    if (attributes && !attributes->isEmpty()) parts << attributes->join(u'/');
    if (addOns && !addOns->isEmpty()) parts << addOns->join(u'/');
    return parts.join(u'/');
}

}  // namespace kelo
