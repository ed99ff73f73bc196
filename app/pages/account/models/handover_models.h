#pragma once
// The shift area's answers and requests (endpoints under
// api/store/v1/assistant/handover/): the open-shift check, the preview of the
// current shift and its figures, the hand-over, the handed-over and
// unfinished records with their queries, a record's detail and the staff list.
//
// Reading: required keys must be there with their JSON type, else the whole
// answer is rejected; integers take any number cut toward zero; amounts take
// any number. Fields with an initial value below keep it when the key is
// absent or null; std::optional fields stay empty.
#include "services/printer/model/kelo_printer_model.h"
#include "utils/json/model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// One configured shift of the store; times of day as HH:mm:ss.
struct HandoverShift {
    std::optional<bool> endNext;  // true: ends on the next day; empty: does not
    QString name;
    QString startTime;
    QString endTime;
    KELO_JSON_MODEL(HandoverShift)
};

struct PadCashStoreHandoverOpenCheckResp {
    QString brandName;
    bool isOpen = true;  // until a check answers, behave as if a shift were open
    QString loginTime;
    QString openTime;
    QString storeName;
    QString userAvatar;
    QString userMobile;
    QString userName;
    std::optional<qint64> handoverType;  // 1: by shift, else by cashier
    std::optional<QList<HandoverShift>> handoverShift;
    KELO_JSON_MODEL(PadCashStoreHandoverOpenCheckResp)
};

struct PadCashStoreHandoverPreviewResp {
    qint64 handoverRecordsId = 0;  // 0: no shift started
    QString endTime;
    bool isCrossDay = true;
    qint64 notHandedNum = 0;
    QString nowDate;
    QString startTime;
    QString storeName;
    qint64 temporaryOrderNum = 0;
    double totalIncomePrice = 0;
    double cashierIncomePrice = 0;     // 0 if absent
    double nonCashierIncomePrice = 0;  // 0 if absent
    qint64 unacceptedOrderNum = 0;
    qint64 unsettledOrderNum = 0;
    QString userAvatar;
    QString userMobile;
    QString userName;
    qint64 handoverType = 0;  // 0 if absent
    KELO_JSON_MODEL(PadCashStoreHandoverPreviewResp)
};

// One payment-method row, also the total rows.
struct PadCashStoreHandoverPreviewDetailPayListItem {
    double allPrice = 0;
    double balancePrice = 0;
    double reserveDeskPrice = 0;
    double cardPrice = 0;
    QList<PadCashStoreHandoverPreviewDetailPayListItem> children;
    QString name;
    double onAccountPrice = 0;
    double orderPrice = 0;
    double payCodePrice = 0;  // 0 if absent
    qint64 payNum = 0;
    std::optional<double> payPrice;
    qint64 payType = 0;
    qint64 refundNum = 0;
    std::optional<double> refundPrice;

    // Every amount 0 (payPrice and refundPrice too), no children, no name.
    static PadCashStoreHandoverPreviewDetailPayListItem empty();
    KELO_JSON_MODEL(PadCashStoreHandoverPreviewDetailPayListItem)
};

// One row of other (non-sales) business.
struct PadCashStoreHandoverPreviewDetailOutOrderListItem {
    qint64 payNum = 0;
    double payPrice = 0;
    double realPayPrice = 0;
    qint64 refundNum = 0;
    double refundPrice = 0;
    qint64 transactionType = 0;
    QString transactionTypeText;
    KELO_JSON_MODEL(PadCashStoreHandoverPreviewDetailOutOrderListItem)
};

struct PadCashStoreHandoverPreviewDetailOrderTypeListItem {
    qint64 dineNum = 0;
    qint64 orderType = 0;
    QString orderTypeText;
    double turnoverPrice = 0;
    qint64 validOrderNum = 0;
    KELO_JSON_MODEL(PadCashStoreHandoverPreviewDetailOrderTypeListItem)
};

struct PadCashStoreHandoverPreviewDetailCashierListItem {
    QList<PadCashStoreHandoverPreviewDetailPayListItem> payList;
    PadCashStoreHandoverPreviewDetailPayListItem payTotal;
    qint64 userId = 0;
    QString userName;
    KELO_JSON_MODEL(PadCashStoreHandoverPreviewDetailCashierListItem)
};

// The figures of one open shift record.
struct PadCashStoreHandoverPreviewDetailResp {
    double balancePrice = 0;
    double balanceRewardPrice = 0;
    double cashPrice = 0;
    QString endTime;
    double iccardPrice = 0;
    double onAccountPrice = 0;
    double reserveDeskPrice = 0;  // 0 if absent
    QList<PadCashStoreHandoverPreviewDetailOrderTypeListItem> orderTypeList;
    PadCashStoreHandoverPreviewDetailOrderTypeListItem orderTypeTotal;
    QList<PadCashStoreHandoverPreviewDetailOutOrderListItem> outOrderList;
    PadCashStoreHandoverPreviewDetailOutOrderListItem outOrderTotal;
    QList<PadCashStoreHandoverPreviewDetailPayListItem> payList;
    PadCashStoreHandoverPreviewDetailPayListItem payTotal;
    double pettyCash = 0;
    QString startTime;
    double totalIncomePrice = 0;
    double payCodeBalancePrice = 0;        // 0 if absent
    double payCodeBalanceRewardPrice = 0;  // 0 if absent
    double cashierIncomePrice = 0;         // 0 if absent
    double nonCashierIncomePrice = 0;      // 0 if absent
    QList<PadCashStoreHandoverPreviewDetailCashierListItem> cashierList;  // empty if absent
    QList<PadCashStoreHandoverPreviewDetailPayListItem> nonCashierPayList;  // empty if absent
    PadCashStoreHandoverPreviewDetailPayListItem nonCashierPayTotal =
        PadCashStoreHandoverPreviewDetailPayListItem::empty();  // the empty row if absent
    qint64 handoverType = 0;  // required here
    KELO_JSON_MODEL(PadCashStoreHandoverPreviewDetailResp)
};

// The body of the hand-over (written only).
struct PadCashStoreHandoverNewReq {
    qint64 handoverRecordsId = 0;
    bool isPrint = true;
    double pettyCash = 0;
    QString pettyCashRemark;
    double submitAmount = 0;
    QString submitAmountRemark;
    KELO_JSON_MODEL(PadCashStoreHandoverNewReq)
};

// The hand-over's answer: the handover receipt jobs for the print engine.
struct HandOverNewResp {
    QList<PrintInfoFromMqtt> printData;
    KELO_JSON_MODEL(HandOverNewResp)
};

// The query of the handed-over records. `date` is written as local ISO
// date-times with milliseconds (yyyy-MM-ddTHH:mm:ss.zzz) and sent as one key
// repeated per element; `handoverTime` is the back-end's range text
// (handoverRangeText).
struct PadCashStoreHandoverRecordsListNewReq {
    QList<QDateTime> date;
    QString handoverTime;
    qint64 page = 1;
    qint64 pageSize = 10;
    qint64 userId = 0;  // 0: all cashiers
    KELO_JSON_MODEL(PadCashStoreHandoverRecordsListNewReq)
};

// The fields of the unfinished-records query, as the layer reads and writes them.
struct PadCashStoreHandoverUnfinishedRecordsListFields {
    QList<QDateTime> date;
    std::optional<QString> startTime;
    qint64 page = 1;
    qint64 pageSize = 10;
    qint64 userId = 0;
    KELO_JSON_MODEL(PadCashStoreHandoverUnfinishedRecordsListFields)
};

// The query of the records not yet handed over: the writer leaves out
// `startTime` when it is empty (no filter on the shift start); the reader
// takes a missing or null one as empty.
struct PadCashStoreHandoverUnfinishedRecordsListReq : PadCashStoreHandoverUnfinishedRecordsListFields {
    static Result<PadCashStoreHandoverUnfinishedRecordsListReq> fromJson(const Json& json);
    Json toJson() const;
};

struct PadCashStoreHandoverRecordsListNewItem {
    QString duration;
    QString endTime;
    QString extremely;
    qint64 handoverMode = 0;  // 0 blind, else open hand-over
    qint64 handoverType = 0;  // 0 if absent
    qint64 id = 0;
    double incomePrice = 0;
    double cashierIncomePrice = 0;     // 0 if absent
    double nonCashierIncomePrice = 0;  // 0 if absent
    bool isCrossDay = false;
    QString startTime;
    QString userAvatar;
    qint64 userId = 0;
    QString userMobile;
    QString userName;
    KELO_JSON_MODEL(PadCashStoreHandoverRecordsListNewItem)
};

struct PadCashStoreHandoverUnfinishedRecordsListItem {
    QString duration;
    qint64 handoverMode = 0;
    qint64 id = 0;
    QString startTime;
    QString userAvatar;
    qint64 userId = 0;
    QString userMobile;
    QString userName;
    std::optional<qint64> handoverType;  // empty: the store's type applies
    KELO_JSON_MODEL(PadCashStoreHandoverUnfinishedRecordsListItem)
};

struct PadCashStoreHandoverRecordsListNewResp {
    qint64 count = 0;
    QList<PadCashStoreHandoverRecordsListNewItem> list;
    KELO_JSON_MODEL(PadCashStoreHandoverRecordsListNewResp)
};

struct PadCashStoreHandoverUnfinishedRecordsListResp {
    qint64 count = 0;
    QList<PadCashStoreHandoverUnfinishedRecordsListItem> list;
    KELO_JSON_MODEL(PadCashStoreHandoverUnfinishedRecordsListResp)
};

// The figures of one settlement day of a handed-over record.
struct PadCashStoreHandoverRecordsDetailNewItem {
    double balancePrice = 0;
    double balanceRewardPrice = 0;
    double cashPrice = 0;
    QString date;
    double iccardPrice = 0;
    double onAccountPrice = 0;
    double reserveDeskPrice = 0;  // 0 if absent
    QList<PadCashStoreHandoverPreviewDetailOrderTypeListItem> orderTypeList;
    PadCashStoreHandoverPreviewDetailOrderTypeListItem orderTypeTotal;
    QList<PadCashStoreHandoverPreviewDetailOutOrderListItem> outOrderList;
    PadCashStoreHandoverPreviewDetailOutOrderListItem outOrderTotal;
    QList<PadCashStoreHandoverPreviewDetailPayListItem> payList;
    PadCashStoreHandoverPreviewDetailPayListItem payTotal;
    double pettyCash = 0;
    QString pettyCashRemark;
    double submitAmount = 0;
    QString submitAmountRemark;
    double totalIncomePrice = 0;
    double payCodeBalancePrice = 0;
    double payCodeBalanceRewardPrice = 0;
    double cashierIncomePrice = 0;
    double nonCashierIncomePrice = 0;
    QList<PadCashStoreHandoverPreviewDetailCashierListItem> cashierList;
    QList<PadCashStoreHandoverPreviewDetailPayListItem> nonCashierPayList;
    PadCashStoreHandoverPreviewDetailPayListItem nonCashierPayTotal =
        PadCashStoreHandoverPreviewDetailPayListItem::empty();
    KELO_JSON_MODEL(PadCashStoreHandoverRecordsDetailNewItem)
};

struct PadCashStoreHandoverRecordsDetailNewResp {
    QString endTime;
    QList<PadCashStoreHandoverRecordsDetailNewItem> list;
    QString startTime;
    qint64 handoverType = 0;  // 0 if absent
    KELO_JSON_MODEL(PadCashStoreHandoverRecordsDetailNewResp)
};

struct PadCashStoreHandoverStaffListItem {
    qint64 userId = 0;
    QString userMobile;
    QString userName;
    KELO_JSON_MODEL(PadCashStoreHandoverStaffListItem)
};

struct PadCashStoreHandoverStaffListResp {
    QList<PadCashStoreHandoverStaffListItem> list;
    KELO_JSON_MODEL(PadCashStoreHandoverStaffListResp)
};

// The back-end's range text of the record filters for the days first..last:
// ["yyyy-MM-dd 00:00:00", "yyyy-MM-dd 23:59:59"].
QString handoverRangeText(const QDate& first, const QDate& last);

}  // namespace kelo
