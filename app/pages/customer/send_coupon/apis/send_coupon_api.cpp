/*
 * Turns each coupon call into one request and hands back its future outcome. The two lookups are
 * GETs through apiCall with their arguments in the query, while sending goes through apiChange
 * with a StoreChange that also says how a lost send is settled.
 */
#include "pages/customer/send_coupon/apis/send_coupon_api.h"

#include "request/api_call.h"

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

const QString kCouponList = u"api/member/v1/coupon/list"_s;
const QString kCouponListById = u"api/member/v1/coupon/list-by-id"_s;
// Coupons given to the member: another terminal could give the same ones
// the same way, so no record read proves a lost send.
const StoreChange kCouponSend{KeloHttpMethod::post, u"api/member/v1/member/coupon-send"_s, Settle::toldUnknown,
                              u"told unknown with the member's coupons as the store shows them, read again before "
                              u"the next send"_s};

}  // namespace

Future<ApiOutcome<BaseApiModelEx<CouponInfoResp>>> SendCouponApi::couponListGet(const CouponListReq& req) const {
    const Json query = req.toJson();
    return apiCall<BaseApiModelEx<CouponInfoResp>>(kCouponList, KeloHttpMethod::get, {}, query.toObject());
}

// Ids go out in the order given, duplicates included, as one array under a single key. An empty
// list still makes a request, with an empty array.
Future<ApiOutcome<BaseApiModelEx<BrandCouponListByIdsResp>>> SendCouponApi::getCouponListById(
    const QList<qint64>& ids) const {
    Json::Array list;
    list.reserve(size_t(ids.size()));
    for (qint64 id : ids) list.push_back(Json(id));
    return apiCall<BaseApiModelEx<BrandCouponListByIdsResp>>(kCouponListById, KeloHttpMethod::get, {},
                                                             {{u"ids[]"_s, Json(std::move(list))}});
}

// The body is not checked here, so the caller must have it complete.
Future<ApiOutcome<BaseApiModel>> SendCouponApi::couponSend(const Json::Object& body) const {
    return apiChange<BaseApiModel>(kCouponSend, Json(body));
}

}  // namespace kelo
