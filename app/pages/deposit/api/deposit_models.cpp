/*
 * Ties the deposit structs to JSON by naming the members each one reads or writes. The member name
 * doubles as the wire key, so renaming a member changes what the back end receives or must send.
 */
#include "pages/deposit/api/deposit_models.h"

#include "utils/json/date_time_codec.h"
#include "utils/json/model_def.h"

namespace kelo {

// The request fields stand in the order the API test expects: it compares the whole query string
// and body, so moving one, say page ahead of dimension, needs the test moved with it.
KELO_JSON_FIELDS(DepositSummaryReq, time, timeSpan, depositType, dimension, institutionId, page, pageSize, storeId)
KELO_JSON_FIELDS(DepositDetailsReq, time, timeSpan, timeType, depositType, state, orderNo, linkOrderNo, payType,
                 institutionId, page, pageSize, storeId, contactMobile)
KELO_JSON_FIELDS(DepositRefundReq, orderId, needPrint)
KELO_JSON_FIELDS(DepositSummaryItem, availablePrice, consumePrice, date, depositCount, organizationName, payPrice,
                 refundPrice, settlementPrice, storeCode, storeId, storeName)
KELO_JSON_FIELDS(DepositSummaryResp, count, list, totalData)
KELO_JSON_FIELDS(DepositDetailsItem, availablePrice, consumePrice, consumeTime, contact, contactMobile, date,
                 depositOrderId, depositType, depositTypeText, id, linkOrderNo, memberMobile, memberName, orderChannel,
                 orderChannelText, orderNo, organizationName, payPrice, payTime, payType, payTypeText,
                 refundOrderChannel, refundOrderChannelText, refundPrice, refundTime, refundUserId, refundUserMobile,
                 refundUserName, remark, settlementPrice, state, stateText, storeCode, storeId, storeName, tradeNo,
                 userId, userMobile, userName)
KELO_JSON_FIELDS(DepositDetailsResp, count, list, totalData)

}  // namespace kelo
