/*
 * Ties the on-account request and answer structs to their JSON keys and builds the date ranges
 * that the queries carry. A range travels in two forms side by side, a text of whole days and a
 * list of two date-times. Both range builders fill the pair from the same two moments through
 * onAccountRangeText, so the two forms agree on their dates.
 */
#include "pages/on_account/api/on_account_apis_model.h"

#include "utils/json/model_def.h"
#include "utils/json/date_time_codec.h"

namespace kelo {

// A member added to a struct has to be listed here too, or it stays out of the JSON. For an
// answer, each key listed is one the back-end must then send.
KELO_JSON_FIELDS(OnAccountPersonLsReq, keywords, page, pageSize)
KELO_JSON_FIELDS(OnAccountPersonEditReq, amount, id, mobile, name, openPayPassword, payPassword, confirmPassword, remark)
KELO_JSON_FIELDS(OnAccountDetailsReq, orderType, page, pageSize, personId, time, timeSpan)
KELO_JSON_FIELDS(OnAccountOrderLsReq, timeType, orderNo, time, timeSpan, state, page, pageSize)
KELO_JSON_FIELDS(OnAccountRepaymentPreviewReq, orderNo, personId, repaymentType, time, timeSpan)
KELO_JSON_FIELDS(OnAccountRepaymentSubmitReq, discountPrice, orderIds, payType, personId, remark, repaymentPrice,
                 repaymentType)
KELO_JSON_FIELDS(OnAccountPersonListItem, amount, id, mobile, name, openPayPassword, remark, surplusAmount, usedAmount)
KELO_JSON_FIELDS(OnAccountPersonLsResp, count, list, personOnAccount)
KELO_JSON_FIELDS(OnAccountPersonDetailResp, amount, id, mobile, name, remark, surplusAmount, usedAmount)
KELO_JSON_FIELDS(OnAccountDetailsItem, channel, channelText, createTime, discountPrice, id, orderId, orderNo, orderType,
                 orderTypeText, payType, payTypeText, price, remark, storeWaitPayPrice, uid, userMobile, userName)
KELO_JSON_FIELDS(OnAccountDetailsResp, count, list)
KELO_JSON_FIELDS(OnAccountOrderListItem, channel, channelText, discountPrice, id, orderNo, payPrice, payTime, payType,
                 payTypeText, personId, personMobile, personName, price, refundChannel, refundChannelText, refundRemark,
                 refundTime, refundUid, refundUserMobile, refundUserName, remark, state, storeId, storeName, uid,
                 userMobile, userName)
KELO_JSON_FIELDS(OnAccountOrderListResp, count, list)
KELO_JSON_FIELDS(OnAccountOrderDetailResp, channel, channelText, discountPrice, id, orderNo, payPrice, payTime, payType,
                 payTypeText, personId, personCode, personMobile, personName, price, refundChannel, refundChannelText,
                 refundRemark, refundUid, refundUserMobile, refundUserName, refundTime, remark, state, stateText, storeId,
                 storeName, uid, userMobile, userName)
KELO_JSON_FIELDS(OnAccountRepaymentPreviewOrderItem, createTime, id, orderId, orderNo, price, remark, repaymentPrice,
                 waitPayPrice)
KELO_JSON_FIELDS(OnAccountRepaymentPreviewResp, amount, orderList, paymentWay, payments)
KELO_JSON_FIELDS(OnAccountRepaymentOrderDetailsItem, createTime, id, orderNo, price, repaymentPrice, storeId, storeName,
                 totalRepaymentPrice, waitPayPrice)
KELO_JSON_FIELDS(OnAccountRepaymentOrderDetailsResp, list)
KELO_JSON_FIELDS(OnAccountOrderSubmitResp, orderId)
KELO_JSON_FIELDS(AssistantOnAccountOrderCheckPayResp, payFinish)

QString onAccountRangeText(const QDate& first, const QDate& last) {
    // The dates are put in as given, with no check that first comes before last.
    return QStringLiteral("[\"%1 00:00:00\", \"%2 23:59:59\"]")
        .arg(first.toString(QStringLiteral("yyyy-MM-dd")), last.toString(QStringLiteral("yyyy-MM-dd")));
}

OnAccountRange onAccountDefaultRange(const QDateTime& now) {
    // 29 days back, since today counts as the 30th: from 2026-12-30 10:00 the start is 2026-12-01
    // 10:00, and the text runs from 2026-12-01 00:00:00 to 2026-12-30 23:59:59. The date-times
    // keep their 10:00.
    const QDateTime start = now.addSecs(-29LL * 24 * 3600);
    return {onAccountRangeText(start.date(), now.date()), {start, now}};
}

OnAccountRange onAccountRangeOf(const QList<QDateTime>& picked) {
    // No pick gives an empty text and an empty list. One pick is both ends, so its whole day; of a
    // longer list the ends alone count, so it has to come in time order.
    if (picked.isEmpty()) return {};
    const QDateTime first = picked.front();
    const QDateTime last = picked.back();
    return {onAccountRangeText(first.date(), last.date()), {first, last}};
}

}  // namespace kelo
