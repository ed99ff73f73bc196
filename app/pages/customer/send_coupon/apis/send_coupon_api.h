#pragma once
// The brand-coupon calls of the member-sale screens: a page of the brand's
// coupons under a filter, coupons looked up by their ids, and sending chosen
// coupons to a member. No state: make one wherever it is needed. All three
// let the HTTP client toast a refusal; a lost send is its caller's to tell.
#include "pages/customer/apis/member_list_filters.h"
#include "pages/customer/send_coupon/apis/send_coupon_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"

#include <QList>

namespace kelo {

class SendCouponApi {
public:
    // The filter's writing is the query, empty fields as bare keys.
    Future<ApiOutcome<BaseApiModelEx<CouponInfoResp>>> couponListGet(const CouponListReq& req) const;
    // The query repeats "ids[]" once per id.
    Future<ApiOutcome<BaseApiModelEx<BrandCouponListByIdsResp>>> getCouponListById(const QList<qint64>& ids) const;
    // body: {"memberId", "coupons": [{"couponId", "total"}, ...]}, sent as it is.
    Future<ApiOutcome<BaseApiModel>> couponSend(const Json::Object& body) const;
};

}  // namespace kelo
