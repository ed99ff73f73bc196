#pragma once
// The records of the back-end's printer endpoints: a store printer's full
// configuration, its list row, its goods and desk routing, the test-print
// request and the server print tasks. Integers take any JSON number, cut
// toward zero.
//
//   Result<BrandPrinterList> row = BrandPrinterList::fromJson(json);
//   Json body = printer.toJson();   // all 78 keys, absent ones as null
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// Credentials of a cloud printer; both empty for other printers.
struct BrandPrinterData {
    QString key;
    QString sn;
    KELO_JSON_MODEL(BrandPrinterData)
};

// One printer's full configuration. Print switches are 1 on / 0 off, copies
// 1..5, print scenes 0 always / 1 at checkout / 2 only on a manual reprint.
// `ipAddress` is a LAN printer's address or a USB printer's device path.
struct BrandPrinter {
    std::optional<qint64> addOrderGoodsAllNum;
    std::optional<qint64> addOrderGoodsAllPrint;
    std::optional<qint64> addOrderGoodsNum;
    std::optional<qint64> addOrderGoodsPrint;
    std::optional<qint64> dailyNum;
    std::optional<qint64> dailyPrint;
    std::optional<qint64> writeOffCouponPrintNum;
    std::optional<qint64> writeOffCouponPrint;
    std::optional<qint64> queuePrintNum;
    std::optional<qint64> queuePrint;
    std::optional<qint64> saveLiquorOrderPrintNum;
    std::optional<qint64> saveLiquorOrderPrint;
    std::optional<qint64> reservePrePrint;
    std::optional<qint64> reservePrePrintNum;
    std::optional<qint64> deviceLocation;
    std::optional<qint64> eatInNum;
    std::optional<qint64> eatInPreOrderNum;
    std::optional<qint64> eatInPreOrderPrint;
    std::optional<qint64> eatInCustomerOrderPrintNum;
    std::optional<qint64> eatInCustomerOrderPrint;
    std::optional<qint64> eatInPrint;
    std::optional<qint64> eatInPrintScene;
    std::optional<QString> equipmentNo;
    std::optional<qint64> handoverNum;
    std::optional<qint64> handoverPrint;
    std::optional<qint64> id;
    std::optional<QString> ipAddress;
    std::optional<qint64> kitchenAllNum;
    std::optional<qint64> kitchenAllPrint;
    std::optional<qint64> kitchenNum;
    std::optional<qint64> kitchenPrint;
    std::optional<qint64> kitchenRefundNum;
    std::optional<qint64> kitchenRefundPrint;
    std::optional<qint64> startCookPrintNum;
    std::optional<qint64> startCookPrint;
    QString name;
    std::optional<qint64> paperType;
    std::optional<qint64> feedLine;
    qint64 printerBrand = 0;
    BrandPrinterData printerData;
    std::optional<qint64> rechargeSuccessNum;
    std::optional<qint64> rechargeSuccessPrint;
    std::optional<qint64> memberCardCreateNum;
    std::optional<qint64> memberCardCreatePrint;
    std::optional<qint64> payCodeNum;
    std::optional<qint64> payCodePrint;
    std::optional<qint64> shopOrderPrintNum;
    std::optional<qint64> shopOrderPrint;
    std::optional<qint64> thirdTakeoutPrintNum;
    std::optional<qint64> thirdTakeoutPrint;
    std::optional<qint64> thirdSelffetchPrintNum;
    std::optional<qint64> thirdSelffetchPrint;
    std::optional<qint64> preOrderPrintNum;
    std::optional<qint64> preOrderPrint;
    std::optional<qint64> preOrderPickUpPrintNum;
    std::optional<qint64> preOrderPickUpPrint;
    std::optional<qint64> depositPrintNum;
    std::optional<qint64> depositPrint;
    std::optional<qint64> depositRefundPrintNum;
    std::optional<qint64> depositRefundPrint;
    std::optional<qint64> selffetchNum;
    std::optional<qint64> selffetchPrint;
    std::optional<qint64> selffetchPrintScene;
    qint64 status = 0;
    qint64 storeId = 0;
    std::optional<qint64> tagNum;
    std::optional<qint64> tagPrint;
    std::optional<qint64> tagPrintScene;
    std::optional<qint64> takeoutNum;
    std::optional<qint64> weightTagPrint;
    std::optional<qint64> weightTagPrintNum;
    std::optional<qint64> saveLiquorOrderTagPrint;
    std::optional<qint64> saveLiquorOrderTagPrintNum;
    std::optional<qint64> takeoutPrint;
    std::optional<qint64> takeoutPrintScene;
    std::optional<qint64> deskTransferNum;
    std::optional<qint64> deskTransferPrint;
    std::optional<qint64> type;
    KELO_JSON_MODEL(BrandPrinter)
};

// A template this printer prints, with its copies.
struct BrandPrintType {
    QString name;
    qint64 printNum = 0;
    KELO_JSON_MODEL(BrandPrintType)
};

// One row of the store's printer list.
struct BrandPrinterList {
    QString createTime;
    qint64 deviceLocation = 0;
    qint64 id = 0;
    QString ipAddress;
    QString name;
    qint64 paperType = 0;
    QString printerBrandString;
    qint64 printerBrand = -1;
    QList<QString> printerType;
    QList<BrandPrintType> printTypeLs;
    qint64 status = 0;
    qint64 type = 0;
    QString typeString;
    std::optional<qint64> waitPrintNum;
    // Not sent by the back-end: the engine's own connection state.
    std::optional<bool> isConnect;
    KELO_JSON_MODEL(BrandPrinterList)
};

struct BrandPrinterListResp {
    qint64 count = 0;
    QList<BrandPrinterList> list;
    KELO_JSON_MODEL(BrandPrinterListResp)
};

// The answer of a printer read: the printer sits at data.data.
struct BrandPrinterInfoResp {
    BrandPrinter data;
    KELO_JSON_MODEL(BrandPrinterInfoResp)
};

// The query of the printer list; every key is sent.
struct PrinterListReq {
    qint64 deviceLocation = -1;  // -1: every kind
    QString equipmentNo;
    qint64 page = 1;
    qint64 pageSize = 100;
    qint64 storeId = 0;
    KELO_JSON_MODEL(PrinterListReq)
};

// A printer's routing as read.
struct BrandPrinterConfig {
    qint64 cashierEquipment = 0;  // 0 every cashier device, 1 those listed
    QList<QString> cashierEquipmentIds;
    QList<qint64> orderChannel;
    std::optional<qint64> deskType;
    std::optional<QList<qint64>> deskValue;
    std::optional<qint64> areaCodeType;
    std::optional<QList<qint64>> areaCodeData;
    QList<qint64> goodsCateIds;
    QList<qint64> goodsIds;
    qint64 printerGoodsType = 0;
    qint64 splitMethod = 0;
    qint64 packageSplitMethod = 0;
    qint64 printTextType = 0;
    KELO_JSON_MODEL(BrandPrinterConfig)
};

// A printer's routing as saved: the routing's keys, then the printer and store.
struct BrandPrinterConfigSet : BrandPrinterConfig {
    qint64 printerId = 0;
    qint64 storeId = 0;
    static BrandPrinterConfigSet of(const BrandPrinterConfig& config, qint64 printerId, qint64 storeId);
    KELO_JSON_MODEL(BrandPrinterConfigSet)
};

struct BrandPrinterPrintTest {
    QString equipmentNo;
    QString ipAddress;
    qint64 paperType = 0;
    qint64 storeId = 0;
    qint64 type = 0;
    qint64 deviceLocation = 0;
    KELO_JSON_MODEL(BrandPrinterPrintTest)
};

// The query of the server print-task list.
struct PrinterTaskListReq {
    qint64 page = 1;
    qint64 pageSize = 20;
    qint64 printerId = 0;   // 0: every printer
    qint64 printType = -1;  // -1: every template
    qint64 status = -1;     // -1 all, 0 waiting, 1 printed, 2 failed
    std::optional<QString> orderNo;
    KELO_JSON_MODEL(PrinterTaskListReq)
    // The query keys: `orderNo` only when set.
    Json::Object toQuery() const;
};

// One server print task (`printerId`, `scheduledPrintTime` and
// `orderChannel` are checked and dropped).
struct BrandPrinterTask {
    qint64 taskId = 0;
    qint64 status = 0;  // 0 waiting, 1 printed, 2 failed
    std::optional<qint64> deviceLocation;
    QString createTime;
    QString orderChannelText;
    QString orderDisplayNo;
    QString orderNo;
    QString printerName;
    qint64 printType = -1;
    QString printTypeText;
    QString remark;
    QString statusText;
    KELO_JSON_MODEL(BrandPrinterTask)
};

struct BrandPrinterTaskListResp {
    qint64 count = 0;
    QList<BrandPrinterTask> list;
    KELO_JSON_MODEL(BrandPrinterTaskListResp)
    // The reader of answers: an absent list reads as empty and an absent
    // count as the list's length; then both are required.
    static Result<BrandPrinterTaskListResp> fromAnswer(const Json& json);
};

}  // namespace kelo
