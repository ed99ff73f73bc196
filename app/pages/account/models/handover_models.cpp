/*
 * Maps the handover requests and answers to and from JSON, mostly through one field list per type.
 * The unfinished-records request is the exception: it wraps the generated functions of its fields
 * struct so that an empty start time counts as no filter in both directions. The range text that
 * such filters carry is built at the end.
 */
#include "pages/account/models/handover_models.h"

#include "utils/json/date_time_codec.h"
#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_DEFINE(HandoverShift) {
    KELO_FIELDS(endNext, name, startTime, endTime);
}

KELO_JSON_FIELDS(PadCashStoreHandoverOpenCheckResp, brandName, isOpen, loginTime, openTime, storeName, userAvatar,
                 userMobile, userName, handoverType, handoverShift)

KELO_JSON_DEFINE(PadCashStoreHandoverPreviewResp) {
    // The lists are split into runs so that the keys keep their order while some fields go through
    // KELO_DEFAULTS. Moving a name between the two macros changes how it is handled, not just
    // where it stands.
    KELO_FIELDS(handoverRecordsId, endTime, isCrossDay, notHandedNum, nowDate, startTime, storeName, temporaryOrderNum,
                totalIncomePrice);
    KELO_DEFAULTS(cashierIncomePrice, nonCashierIncomePrice);
    KELO_FIELDS(unacceptedOrderNum, unsettledOrderNum, userAvatar, userMobile, userName);
    KELO_DEFAULTS(handoverType);
}

// A row whose paid and refunded prices are set to 0.0 explicitly; the other members keep the
// values the struct gives them.
PadCashStoreHandoverPreviewDetailPayListItem PadCashStoreHandoverPreviewDetailPayListItem::empty() {
    PadCashStoreHandoverPreviewDetailPayListItem row;
    row.payPrice = 0.0;
    row.refundPrice = 0.0;
    return row;
}

KELO_JSON_DEFINE(PadCashStoreHandoverPreviewDetailPayListItem) {
    KELO_FIELDS(allPrice, balancePrice, reserveDeskPrice, cardPrice, children, name, onAccountPrice, orderPrice);
    KELO_DEFAULTS(payCodePrice);
    KELO_FIELDS(payNum, payPrice, payType, refundNum, refundPrice);
}

KELO_JSON_FIELDS(PadCashStoreHandoverPreviewDetailOutOrderListItem, payNum, payPrice, realPayPrice, refundNum,
                 refundPrice, transactionType, transactionTypeText)
KELO_JSON_FIELDS(PadCashStoreHandoverPreviewDetailOrderTypeListItem, dineNum, orderType, orderTypeText, turnoverPrice,
                 validOrderNum)
KELO_JSON_FIELDS(PadCashStoreHandoverPreviewDetailCashierListItem, payList, payTotal, userId, userName)

KELO_JSON_DEFINE(PadCashStoreHandoverPreviewDetailResp) {
    KELO_FIELDS(balancePrice, balanceRewardPrice, cashPrice, endTime, iccardPrice, onAccountPrice);
    KELO_DEFAULTS(reserveDeskPrice);
    KELO_FIELDS(orderTypeList, orderTypeTotal, outOrderList, outOrderTotal, payList, payTotal, pettyCash, startTime,
                totalIncomePrice);
    KELO_DEFAULTS(payCodeBalancePrice, payCodeBalanceRewardPrice, cashierIncomePrice, nonCashierIncomePrice,
                  cashierList, nonCashierPayList, nonCashierPayTotal);
    // Listed under KELO_FIELDS here, but under KELO_DEFAULTS in the preview and in the records
    // detail answer, so these lists are not interchangeable.
    KELO_FIELDS(handoverType);
}

KELO_JSON_FIELDS(PadCashStoreHandoverNewReq, handoverRecordsId, isPrint, pettyCash, pettyCashRemark, submitAmount,
                 submitAmountRemark)
KELO_JSON_FIELDS(HandOverNewResp, printData)
KELO_JSON_FIELDS(PadCashStoreHandoverRecordsListNewReq, date, handoverTime, page, pageSize, userId)
KELO_JSON_FIELDS(PadCashStoreHandoverUnfinishedRecordsListFields, date, startTime, page, pageSize, userId)

Result<PadCashStoreHandoverUnfinishedRecordsListReq> PadCashStoreHandoverUnfinishedRecordsListReq::fromJson(
    const Json& json) {
    Result<PadCashStoreHandoverUnfinishedRecordsListFields> fields =
        PadCashStoreHandoverUnfinishedRecordsListFields::fromJson(json);
    // A payload that the fields struct rejects is returned as its error, before any request is
    // built.
    if (!fields) return fields.error();
    PadCashStoreHandoverUnfinishedRecordsListReq out;
    // Assigns just the base part, since the generated reader yields the fields struct and not the
    // request derived from it.
    static_cast<PadCashStoreHandoverUnfinishedRecordsListFields&>(out) = std::move(fields).value();
    // An empty text becomes an unset value, so code that uses a parsed request meets a single form
    // of "no filter".
    if (out.startTime && out.startTime->isEmpty()) out.startTime.reset();
    return out;
}

Json PadCashStoreHandoverUnfinishedRecordsListReq::toJson() const {
    // The qualified call picks the generated writer of the base; a plain toJson() would call this
    // function again without end.
    Json out = PadCashStoreHandoverUnfinishedRecordsListFields::toJson();
    // Empty is tested as well as unset because the member can be assigned directly, without
    // passing through fromJson(). The key is then absent from the request, not sent as an empty
    // text.
    if (!startTime || startTime->isEmpty()) out.remove(u"startTime");
    return out;
}

KELO_JSON_DEFINE(PadCashStoreHandoverRecordsListNewItem) {
    KELO_FIELDS(duration, endTime, extremely, handoverMode);
    KELO_DEFAULTS(handoverType);
    KELO_FIELDS(id, incomePrice);
    KELO_DEFAULTS(cashierIncomePrice, nonCashierIncomePrice);
    KELO_FIELDS(isCrossDay, startTime, userAvatar, userId, userMobile, userName);
}

KELO_JSON_FIELDS(PadCashStoreHandoverUnfinishedRecordsListItem, duration, handoverMode, id, startTime, userAvatar,
                 userId, userMobile, userName, handoverType)
KELO_JSON_FIELDS(PadCashStoreHandoverRecordsListNewResp, count, list)
KELO_JSON_FIELDS(PadCashStoreHandoverUnfinishedRecordsListResp, count, list)

KELO_JSON_DEFINE(PadCashStoreHandoverRecordsDetailNewItem) {
    // Unlike the preview detail, each item carries its own date plus the submitted amount and the
    // remarks. The start and end times belong to the answer that holds the list.
    KELO_FIELDS(balancePrice, balanceRewardPrice, cashPrice, date, iccardPrice, onAccountPrice);
    KELO_DEFAULTS(reserveDeskPrice);
    KELO_FIELDS(orderTypeList, orderTypeTotal, outOrderList, outOrderTotal, payList, payTotal, pettyCash,
                pettyCashRemark, submitAmount, submitAmountRemark, totalIncomePrice);
    KELO_DEFAULTS(payCodeBalancePrice, payCodeBalanceRewardPrice, cashierIncomePrice, nonCashierIncomePrice,
                  cashierList, nonCashierPayList, nonCashierPayTotal);
}

KELO_JSON_DEFINE(PadCashStoreHandoverRecordsDetailNewResp) {
    KELO_FIELDS(endTime, list, startTime);
    KELO_DEFAULTS(handoverType);
}

KELO_JSON_FIELDS(PadCashStoreHandoverStaffListItem, userId, userMobile, userName)
KELO_JSON_FIELDS(PadCashStoreHandoverStaffListResp, list)

QString handoverRangeText(const QDate& first, const QDate& last) {
    const QString day = QStringLiteral("yyyy-MM-dd");
    // Yields a JSON array as text: 21 April to 20 May 2024 gives ["2024-04-21 00:00:00",
    // "2024-05-20 23:59:59"]. Both days are included in full. The order of the dates is not
    // checked, and an invalid date leaves its day part empty.
    return QStringLiteral("[\"%1 00:00:00\", \"%2 23:59:59\"]").arg(first.toString(day), last.toString(day));
}

}  // namespace kelo
