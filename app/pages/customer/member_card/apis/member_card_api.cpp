#include "pages/customer/member_card/apis/member_card_api.h"

#include "pages/customer/member_deposit/apis/submitted_order.h"
#include "request/api_call.h"

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

const QString kCardList = u"api/store/v1/assistant/member/assistantMemberCardList"_s;
const QString kCardDetail = u"api/store/v1/assistant/member/assistantMemberCardDetail"_s;
// Only the order its answer names settles a card sold or renewed: lost, the
// member's card orders new since are listed and the sale stays unknown until
// a tap reads them again.
const StoreChange kCardSubmit{
    KeloHttpMethod::post, u"api/store/v1/assistant/member/assistantMemberCardSubmitOrder"_s, Settle::byReturnedId,
    u"the order id the answer brings; lost, the member's card orders new since are shown and read again before the "
    u"next tap sends"_s};
// Paid for the order the submit returned: its pay status, asked by that id, settles it.
const StoreChange kCardPay{KeloHttpMethod::post, u"api/store/v1/assistant/member/assistantMemberCardOrderPay"_s,
                           Settle::byReturnedId,
                           u"the pay status of the order its submit returned, polled by that id; never paid twice"_s};
const QString kCardPayCheck = u"api/store/v1/assistant/member/assistantMemberCardCheckOrderPay"_s;

}  // namespace

Future<ApiOutcome<BaseApiModelEx<MemberCardInfoResp>>> MemberCardApi::memberCardListGet(qint64 memberId) const {
    return apiCall<BaseApiModelEx<MemberCardInfoResp>>(kCardList, KeloHttpMethod::get, {},
                                                       {{u"memberId"_s, Json(memberId)}});
}

Future<ApiOutcome<BaseApiModelEx<AssistantMemberCardDetailResp>>> MemberCardApi::memberCardDetailGet(
    qint64 id, qint64 memberId) const {
    return apiCall<BaseApiModelEx<AssistantMemberCardDetailResp>>(
        kCardDetail, KeloHttpMethod::get, {}, {{u"id"_s, Json(id)}, {u"memberId"_s, Json(memberId)}});
}

Future<ApiOutcome<qint64>> MemberCardApi::cardOrderSubmit(qint64 memberId, qint64 memberCardId, bool cash, bool isRenew,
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

Future<ApiOutcome<OrderPayInterface>> MemberCardApi::cardOrderPay(const Json::Object& params) const {
    // A lost answer is unknown: the order's status tells, never a second pay call.
    return payMemberSaleOnce(kCardPay, Json(params));
}

Future<ApiOutcome<BaseApiModelEx<DepositOrderStatusCheck>>> MemberCardApi::cardOrderPayCheck(
    const Json::Object& params) const {
    return apiCall<BaseApiModelEx<DepositOrderStatusCheck>>(kCardPayCheck, KeloHttpMethod::get, {}, params);
}

}  // namespace kelo
