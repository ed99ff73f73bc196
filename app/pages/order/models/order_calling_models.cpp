/*
 * Lists which members of the order-calling query, its listed orders and its reply take part in
 * JSON, under keys spelled as the members.
 */
#include "pages/order/models/order_calling_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(OrderCallingLsReq, endTime, page, pageSize, startTime, status, orderType, orderChannel, keywords)

KELO_JSON_FIELDS(MealScreenOrderListItem, bookTime, code, createTime, goodsTotal, id, mobile, orderChannel, orderNo,
                 orderType, payTimestamp, status, takeType, vazovevSource)

KELO_JSON_DEFINE(OrderCallingLsResp) {
    // The groups alternate to keep the struct's member order; both lists sit in KELO_DEFAULTS.
    KELO_FIELDS(count, eatinCount, thirdTakeoutCount, finishCount)
    KELO_DEFAULTS(list)
    KELO_FIELDS(makingCount, makingOrderGoodsNum)
    KELO_DEFAULTS(makingOrderId)
    KELO_FIELDS(makingOrderNum, selffetchCount, sendingCount, takeoutCount, waitOrderCount, waitSendCount)
}

}  // namespace kelo
