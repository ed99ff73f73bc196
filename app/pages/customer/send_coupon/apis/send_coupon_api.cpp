#include "pages/customer/send_coupon/apis/send_coupon_api.h"

#include "request/api_call.h"
#include "request/kelo_http_manager.h"

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

const QString kCouponList = u"api/member/v1/coupon/list"_s;
const QString kCouponListById = u"api/member/v1/coupon/list-by-id"_s;
const QString kCouponSend = u"api/member/v1/member/coupon-send"_s;

}  // namespace

Future<Result<BaseApiModelEx<CouponInfoResp>>> SendCouponApi::couponListGet(const CouponListReq& req) const {
    const Json query = req.toJson();
    return legacyApiCall<BaseApiModelEx<CouponInfoResp>>(kCouponList, KeloHttpMethod::get, {}, query.toObject());
}

Future<Result<BaseApiModelEx<BrandCouponListByIdsResp>>> SendCouponApi::getCouponListById(
    const QList<qint64>& ids) const {
    Json::Array list;
    list.reserve(size_t(ids.size()));
    for (qint64 id : ids) list.push_back(Json(id));
    return legacyApiCall<BaseApiModelEx<BrandCouponListByIdsResp>>(kCouponListById, KeloHttpMethod::get, {},
                                                             {{u"ids[]"_s, Json(std::move(list))}});
}

Future<Result<BaseApiModel>> SendCouponApi::couponSend(const Json::Object& body) const {
    // Sent once: Qt would send it again by itself when the connection drops
    // before the answer, and the member would get the coupons twice.
    return readApiAnswer<BaseApiModel>(kCouponSend,
                                       KeloHttpManager::instance()
                                           .requestOutcome(kCouponSend, KeloHttpMethod::post, Json(body), {}, true)
                                           .map([](const HttpOutcome& outcome) { return outcome.body; }));
}

}  // namespace kelo
