// CustomerApi's member log, asset and order list queries.
#include "pages/customer/apis/customer_api.h"

#include "request/api_call.h"

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

// Relative paths, with no host and no leading slash. Member card and gift card queries live under
// api/application, while balance, credit, coupon and stored-order queries live under api/member,
// so a method's name alone does not tell its prefix.
const QString kBalanceLog = u"api/member/v1/balance/log"_s;
const QString kCouponLog = u"api/member/v1/member/coupon-log"_s;
const QString kCreditLog = u"api/member/v1/credit/log"_s;
const QString kCardManageList = u"api/application/v1/memberCard/manageList"_s;
const QString kMemberCouponList = u"api/member/v1/member/coupon"_s;
const QString kMemberGiftCardList = u"api/application/v1/giftCard/memberCard"_s;
const QString kBindableCardList = u"api/application/v1/memberCard/list"_s;
const QString kGiftCardOrderList = u"api/application/v1/giftCard/orderList"_s;
const QString kGiftCardOrderDetail = u"api/application/v1/giftCard/orderDetail"_s;
const QString kMemberCardOrderList = u"api/application/v1/memberCard/orderList"_s;
const QString kMemberCardOrderDetail = u"api/application/v1/memberCard/orderDetail"_s;
const QString kStoredOrderList = u"api/member/v1/balance/order"_s;
const QString kStoredOrderDetail = u"api/member/v1/balance/order-detail"_s;

// Each query below ends here, so verb, envelope and toast are settled once. T is the model
// expected as the answer's data; the caller must name it, because neither argument lets the
// compiler deduce it. The parameters travel in the query, and the last argument turns the toast
// on.
template <typename T>
Future<ApiOutcome<BaseApiModelEx<T>>> listGet(const QString& path, const Json::Object& query) {
    return apiCall<BaseApiModelEx<T>>(path, KeloHttpMethod::get, {}, query, true);
}

// Requests without a period go out whole.
template <typename Req>
Json::Object wholeQuery(const Req& req) {
    // Relies on toJson writing an object, since its keys become the query's keys. The result is
    // returned by value, so nothing refers to this local after the return.
    Json written = req.toJson();
    return std::move(written.toObject());
}

// The outer braces build the object and the inner pair is its single entry: idQuery(42) gives
// {"id": 42}.
Json::Object idQuery(qint64 id) { return {{u"id"_s, Json(id)}}; }

}  // namespace

// Goes through memberListQuery because the filter carries a timeSpan that must stay behind;
// wholeQuery would send whatever toJson writes.
Future<ApiOutcome<BaseApiModelEx<BalanceLogModel>>> CustomerApi::balanceLogGet(const BalanceLogReq& req) const {
    return listGet<BalanceLogModel>(kBalanceLog, memberListQuery(req));
}

Future<ApiOutcome<BaseApiModelEx<CouponLogModel>>> CustomerApi::couponLogGet(const CouponLogReq& req) const {
    return listGet<CouponLogModel>(kCouponLog, memberListQuery(req));
}

Future<ApiOutcome<BaseApiModelEx<CreditLogModel>>> CustomerApi::creditLogGet(const CreditLogReq& req) const {
    return listGet<CreditLogModel>(kCreditLog, memberListQuery(req));
}

// This filter has no period to strip, so wholeQuery sends it as written.
Future<ApiOutcome<BaseApiModelEx<MemberCardManageListModel>>> CustomerApi::memberCardManageListGet(
    const MemberCardManageListReq& req) const {
    return listGet<MemberCardManageListModel>(kCardManageList, wholeQuery(req));
}

Future<ApiOutcome<BaseApiModelEx<MemberCouponListModel>>> CustomerApi::memberCouponListGet(
    const MemberCouponListReq& req) const {
    return listGet<MemberCouponListModel>(kMemberCouponList, wholeQuery(req));
}

Future<ApiOutcome<BaseApiModelEx<MemberGiftManageListModel>>> CustomerApi::memberGiftCardListGet(
    const MemberGiftManageListReq& req) const {
    return listGet<MemberGiftManageListModel>(kMemberGiftCardList, wholeQuery(req));
}

// Takes the card selector's filter (title, state, memberId, page and pageSize), unlike
// memberCardManageListGet, which has a request type and path of its own.
Future<ApiOutcome<BaseApiModelEx<MemberCardListModel>>> CustomerApi::memberCardListGet(const MemberCardListReq& req) const {
    return listGet<MemberCardListModel>(kBindableCardList, wholeQuery(req));
}

Future<ApiOutcome<BaseApiModelEx<GiftCardOrderListModel>>> CustomerApi::giftCardOrderListGet(
    const GiftCardOrderListReq& req) const {
    return listGet<GiftCardOrderListModel>(kGiftCardOrderList, memberListQuery(req));
}

// The id goes out under the key "id", as in the other two detail queries.
Future<ApiOutcome<BaseApiModelEx<GiftCardOrderDetailModel>>> CustomerApi::giftCardOrderDetailGet(qint64 id) const {
    return listGet<GiftCardOrderDetailModel>(kGiftCardOrderDetail, idQuery(id));
}

Future<ApiOutcome<BaseApiModelEx<MemberCardOrderListModel>>> CustomerApi::memberCardOrderListGet(
    const MemberCardOrderListReq& req) const {
    return listGet<MemberCardOrderListModel>(kMemberCardOrderList, memberListQuery(req));
}

Future<ApiOutcome<BaseApiModelEx<MemberCardOrderDetailModel>>> CustomerApi::memberCardOrderDetailGet(qint64 id) const {
    return listGet<MemberCardOrderDetailModel>(kMemberCardOrderDetail, idQuery(id));
}

// A dated filter again, hence memberListQuery.
Future<ApiOutcome<BaseApiModelEx<StoredOrderListModel>>> CustomerApi::storedOrderListGet(
    const StoredOrderListReq& req) const {
    return listGet<StoredOrderListModel>(kStoredOrderList, memberListQuery(req));
}

// Its id is that of a stored-value order; the gift-card and member-card details have separate
// paths, so ids are not interchangeable between the three.
Future<ApiOutcome<BaseApiModelEx<BalanceOrderDetailResp>>> CustomerApi::balanceOrderDetail(qint64 id) const {
    return listGet<BalanceOrderDetailResp>(kStoredOrderDetail, idQuery(id));
}

}  // namespace kelo
