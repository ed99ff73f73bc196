#include "pages/customer/member_card/apis/member_card_api.h"

#include "pages/customer/member_deposit/apis/submitted_order.h"
#include "request/api_call.h"

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

const QString kCardList = u"api/store/v1/assistant/member/assistantMemberCardList"_s;
const QString kCardDetail = u"api/store/v1/assistant/member/assistantMemberCardDetail"_s;
const QString kCardSubmit = u"api/store/v1/assistant/member/assistantMemberCardSubmitOrder"_s;
const QString kCardPay = u"api/store/v1/assistant/member/assistantMemberCardOrderPay"_s;
const QString kCardPayCheck = u"api/store/v1/assistant/member/assistantMemberCardCheckOrderPay"_s;

}  // namespace

Future<Result<BaseApiModelEx<MemberCardInfoResp>>> MemberCardApi::memberCardListGet(qint64 memberId) const {
    return legacyApiCall<BaseApiModelEx<MemberCardInfoResp>>(kCardList, KeloHttpMethod::get, {},
                                                       {{u"memberId"_s, Json(memberId)}});
}

Future<Result<BaseApiModelEx<AssistantMemberCardDetailResp>>> MemberCardApi::memberCardDetailGet(
    qint64 id, qint64 memberId) const {
    return legacyApiCall<BaseApiModelEx<AssistantMemberCardDetailResp>>(
        kCardDetail, KeloHttpMethod::get, {}, {{u"id"_s, Json(id)}, {u"memberId"_s, Json(memberId)}});
}

Future<Result<qint64>> MemberCardApi::cardOrderSubmit(qint64 memberId, qint64 memberCardId, bool cash, bool isRenew,
                                                      bool isPrint, qint64 customPayType) const {
    // The back-end reads the two switches as numbers, the cash flag as a boolean.
    const Json body(Json::Object{
        {u"memberId"_s, Json(memberId)},
        {u"memberCardId"_s, Json(memberCardId)},
        {u"cash"_s, Json(cash)},
        {u"isRenew"_s, Json(isRenew ? 1 : 0)},
        {u"isPrint"_s, Json(isPrint ? 1 : 0)},
        {u"customPayType"_s, Json(customPayType)},
    });
    return submitMemberSaleOrder(kCardSubmit, body);
}

Future<Result<OrderPayInterface>> MemberCardApi::cardOrderPay(const Json::Object& params) const {
    // Sent once: a resend would charge twice; a lost answer fails the call.
    return payMemberSaleOnce(kCardPay, Json(params));
}

Future<Result<BaseApiModelEx<DepositOrderStatusCheck>>> MemberCardApi::cardOrderPayCheck(
    const Json::Object& params) const {
    return legacyApiCall<BaseApiModelEx<DepositOrderStatusCheck>>(kCardPayCheck, KeloHttpMethod::get, {}, params);
}

}  // namespace kelo
