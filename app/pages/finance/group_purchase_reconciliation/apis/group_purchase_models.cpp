/*
 * Turns the filter into the body the back-end takes and posts it, after naming for each record the
 * fields that make up its JSON.
 */
#include "pages/finance/group_purchase_reconciliation/apis/group_purchase_models.h"

#include "request/api_call.h"
#include "utils/format/date_format.h"
#include "utils/json/date_time_codec.h"
#include "utils/json/model_def.h"

namespace kelo {

// These names are the JSON keys as well: the coupon table later looks its cells up by the same
// words.
KELO_JSON_FIELDS(AssistantVerifyCouponBillReq, startTime, endTime, date, orderChannel, orderType, thirdparty)
KELO_JSON_FIELDS(AssistantVerifyCouponBillListItem, counterPrice, couponDiscountPrice, couponName, couponRealPrice,
                 couponSellPrice, endPrice, income, merchantTicketAmount, orderDiscountPrice, orderPayPrice,
                 platformSubsidy, servicePrice, verifyNum, verifySheetNum)
KELO_JSON_FIELDS(AssistantVerifyCouponBillResp, couponDiscountPrice, couponRealPrice, couponSellPrice, endPrice, income,
                 list, merchantTicketAmount, orderDiscountPrice, orderPayPrice, platformSubsidy, servicePrice, total,
                 verifyNum, verifyNumLast, verifyNumYes, verifySheetNum, verifySheetNumLast, verifySheetNumYes)

Json groupDataBody(const AssistantVerifyCouponBillReq& req, std::optional<qint64> storeId) {
    Json body = req.toJson();
    // The day texts come from the ends of the date list, so 1 to 3 May gives the 1st and the 3rd;
    // an empty list gives two empty texts.
    body.set(QStringLiteral("startTime"), Json(req.date.isEmpty() ? QString() : dayTimeGet(req.date.first())));
    body.set(QStringLiteral("endTime"), Json(req.date.isEmpty() ? QString() : dayTimeGet(req.date.last())));
    Json::Object out;
    // The list itself is dropped here, since its two ends already stand in the body as texts.
    for (const auto& member : body.toObject())
        if (member.first != QStringLiteral("date")) out.push_back(member);
    // The array has one element in either case, such as [7] for store 7 and [null] without a
    // store.
    out.emplace_back(QStringLiteral("storeId"), Json::array({storeId ? Json(*storeId) : Json()}));
    return Json(std::move(out));
}

Future<ApiOutcome<BaseApiModelEx<AssistantVerifyCouponBillResp>>> groupDataGet(const Json& body) {
    return apiCall<BaseApiModelEx<AssistantVerifyCouponBillResp>>(kGroupPurchaseBillPath, KeloHttpMethod::post, body);
}

}  // namespace kelo
