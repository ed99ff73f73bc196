/*
 * Maps the printer endpoints' records to and from JSON by listing their members, and adds the few
 * steps that a plain listing cannot express. PrinterTaskListReq turns into a query without an
 * unset order number, BrandPrinterConfigSet is built from a routing that was read, and fromAnswer
 * fills gaps in a task list before the strict reader sees it. The records share no state.
 */
#include "services/printer/model/kelo_printer_api_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(BrandPrinterData, key, sn)

KELO_JSON_DEFINE(BrandPrinter) {
    // Nine rows of eight names and one of six give the 78 keys; each member of the struct appears
    // once, in the struct's order.
    KELO_FIELDS(addOrderGoodsAllNum, addOrderGoodsAllPrint, addOrderGoodsNum, addOrderGoodsPrint, dailyNum, dailyPrint, writeOffCouponPrintNum, writeOffCouponPrint);
    KELO_FIELDS(queuePrintNum, queuePrint, saveLiquorOrderPrintNum, saveLiquorOrderPrint, reservePrePrint, reservePrePrintNum, deviceLocation, eatInNum);
    KELO_FIELDS(eatInPreOrderNum, eatInPreOrderPrint, eatInCustomerOrderPrintNum, eatInCustomerOrderPrint, eatInPrint, eatInPrintScene, equipmentNo, handoverNum);
    KELO_FIELDS(handoverPrint, id, ipAddress, kitchenAllNum, kitchenAllPrint, kitchenNum, kitchenPrint, kitchenRefundNum);
    KELO_FIELDS(kitchenRefundPrint, startCookPrintNum, startCookPrint, name, paperType, feedLine, printerBrand, printerData);
    KELO_FIELDS(rechargeSuccessNum, rechargeSuccessPrint, memberCardCreateNum, memberCardCreatePrint, payCodeNum, payCodePrint, shopOrderPrintNum, shopOrderPrint);
    KELO_FIELDS(thirdTakeoutPrintNum, thirdTakeoutPrint, thirdSelffetchPrintNum, thirdSelffetchPrint, preOrderPrintNum, preOrderPrint, preOrderPickUpPrintNum, preOrderPickUpPrint);
    KELO_FIELDS(depositPrintNum, depositPrint, depositRefundPrintNum, depositRefundPrint, selffetchNum, selffetchPrint, selffetchPrintScene, status);
    KELO_FIELDS(storeId, tagNum, tagPrint, tagPrintScene, takeoutNum, weightTagPrint, weightTagPrintNum, saveLiquorOrderTagPrint);
    KELO_FIELDS(saveLiquorOrderTagPrintNum, takeoutPrint, takeoutPrintScene, deskTransferNum, deskTransferPrint, type);
}

KELO_JSON_FIELDS(BrandPrintType, name, printNum)

KELO_JSON_DEFINE(BrandPrinterList) {
    // The groups alternate so that the names stay in the struct's order.
    KELO_FIELDS(createTime, deviceLocation, id, ipAddress, name, paperType, printerBrandString);
    KELO_DEFAULTS(printerBrand);
    KELO_FIELDS(printerType);
    KELO_DEFAULTS(printTypeLs);
    KELO_FIELDS(status, type, typeString, waitPrintNum, isConnect);
}

KELO_JSON_FIELDS(BrandPrinterListResp, count, list)
KELO_JSON_FIELDS(BrandPrinterInfoResp, data)
KELO_JSON_FIELDS(PrinterListReq, deviceLocation, equipmentNo, page, pageSize, storeId)

KELO_JSON_DEFINE(BrandPrinterConfig) {
    KELO_DEFAULTS(cashierEquipment, cashierEquipmentIds, orderChannel);
    KELO_FIELDS(deskType, deskValue, areaCodeType, areaCodeData, goodsCateIds, goodsIds, printerGoodsType, splitMethod,
                packageSplitMethod, printTextType);
}

KELO_JSON_DEFINE(BrandPrinterConfigSet) {
    KELO_BASE(BrandPrinterConfig);
    KELO_FIELDS(printerId, storeId);
}

BrandPrinterConfigSet BrandPrinterConfigSet::of(const BrandPrinterConfig& config, qint64 printerId, qint64 storeId) {
    BrandPrinterConfigSet set;
    // Assigns the whole base part at once, so a member added to the routing is carried over
    // without a change here.
    static_cast<BrandPrinterConfig&>(set) = config;
    set.printerId = printerId;
    set.storeId = storeId;
    return set;
}

KELO_JSON_FIELDS(BrandPrinterPrintTest, equipmentNo, ipAddress, paperType, storeId, type, deviceLocation)

KELO_JSON_FIELDS(PrinterTaskListReq, page, pageSize, printerId, printType, status, orderNo)

Json::Object PrinterTaskListReq::toQuery() const {
    Json query = toJson();
    // An unset number would otherwise stay in the query as null. A default request thus has five
    // keys, with `printerId` 0 and `status` -1 still sent; an order number set to an empty string
    // is kept.
    if (!orderNo) query.remove(u"orderNo");
    return std::move(query.toObject());
}

KELO_JSON_DEFINE(BrandPrinterTask) {
    KELO_FIELDS(taskId);
    // The type is spelled out because the struct has no member of this name to take it from.
    KELO_CHECK(qint64, printerId);
    KELO_FIELDS(status, deviceLocation);
    KELO_DEFAULTS(createTime);
    KELO_CHECK(std::optional<QString>, scheduledPrintTime);
    KELO_CHECK(std::optional<qint64>, orderChannel);
    KELO_DEFAULTS(orderChannelText, orderDisplayNo, orderNo, printerName, printType, printTypeText, remark, statusText);
}

KELO_JSON_FIELDS(BrandPrinterTaskListResp, count, list)

Result<BrandPrinterTaskListResp> BrandPrinterTaskListResp::fromAnswer(const Json& json) {
    // The steps below look up keys, so anything but an object goes straight to the reader.
    if (!json.isObject()) return fromJson(json);
    Json filled = json;
    const Json* list = filled.find(u"list");
    // Filled before the count, which is taken from it: {} becomes an empty list with count 0.
    if (!list || list->isNull()) filled.set(QStringLiteral("list"), Json(Json::Array{}));
    const Json* count = filled.find(u"count");
    if (!count || count->isNull()) {
        // Looked up again because the list may just have been set. Three tasks without a count
        // give 3, whereas a count that was sent is kept even if it differs, as with one page of a
        // longer list. A list that is not an array counts as 0 and is left for fromJson to judge.
        const Json* now = filled.find(u"list");
        filled.set(QStringLiteral("count"), Json(qint64(now->isArray() ? now->toArray().size() : 0)));
    }
    return fromJson(filled);
}

}  // namespace kelo
