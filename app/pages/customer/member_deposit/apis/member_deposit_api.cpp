#include "pages/customer/member_deposit/apis/member_deposit_api.h"

#include "pages/customer/member_deposit/apis/submitted_order.h"
#include "request/api_call.h"

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

const QString kDepositInfo = u"api/store/v1/assistant/member/assistantMemberBalance"_s;
const QString kCustomReward = u"api/store/v1/assistant/member/assistantMemberCustomBalanceReward"_s;
// Only the order its answer names settles a top-up: lost, the member's
// stored orders new since are listed and the sale stays unknown until a tap
// reads them again.
const StoreChange kDepositSubmit{
    KeloHttpMethod::post, u"api/store/v1/assistant/member/assistantMemberSubmitBalance"_s, Settle::byReturnedId,
    u"the order id the answer brings; lost, the member's stored orders new since are shown and read again before "
    u"the next tap sends"_s};
// Paid for the order the submit returned: its pay status, asked by that id, settles it.
const StoreChange kDepositPay{KeloHttpMethod::post, u"api/store/v1/assistant/member/assistantBalanceOrderPay"_s,
                              Settle::byReturnedId,
                              u"the pay status of the order its submit returned, polled by that id; never paid twice"_s};
const QString kDepositPayCheck = u"api/store/v1/assistant/member/assistantCheckBalanceOrder"_s;
const QString kSupportPayment = u"api/store/v1/assistant/member/assistantPayBalancePayment"_s;

}  // namespace

Future<ApiOutcome<BaseApiModelEx<MemberDepositInfoResp>>> MemberDepositApi::memberDepositInfoGet(qint64 memberId) const {
    return apiCall<BaseApiModelEx<MemberDepositInfoResp>>(kDepositInfo, KeloHttpMethod::get, {},
                                                          {{u"memberId"_s, Json(memberId)}});
}

Future<ApiOutcome<BaseApiModelEx<AssistantBalanceStoredItem>>> MemberDepositApi::memberCustomBalanceRewardGet(
    qint64 memberId, double customBalancePrice) const {
    return apiCall<BaseApiModelEx<AssistantBalanceStoredItem>>(
        kCustomReward, KeloHttpMethod::get, {},
        {{u"memberId"_s, Json(memberId)}, {u"customBalancePrice"_s, Json(customBalancePrice)}}, false);
}

Future<ApiOutcome<qint64>> MemberDepositApi::depositOrderSubmit(
    qint64 memberId, qint64 id, bool cash, bool print, qint64 customPayType, double customBalancePrice,
    qint64 customRewardMode, const std::optional<CustomBalanceDiyReward>& customBalanceDiyReward) const {
    // Unlike the card submit, both switches travel as booleans here.
    const Json body(Json::Object{
        {u"memberId"_s, Json(memberId)},
        {u"id"_s, Json(id)},
        {u"cash"_s, Json(cash)},
        {u"print"_s, Json(print)},
        {u"customPayType"_s, Json(customPayType)},
        {u"customBalancePrice"_s, Json(customBalancePrice)},
        {u"customRewardMode"_s, Json(customRewardMode)},
        {u"customBalanceDiyReward"_s, customBalanceDiyReward ? customBalanceDiyReward->toJson() : Json(Json::Object{})},
    });
    return submitMemberSaleOrder(kDepositSubmit, body);
}

Future<ApiOutcome<OrderPayInterface>> MemberDepositApi::depositOrderPay(const Json::Object& params) const {
    // A lost answer is unknown: the order's status tells, never a second pay call.
    return payMemberSaleOnce(kDepositPay, Json(params));
}

Future<ApiOutcome<BaseApiModelEx<DepositOrderStatusCheck>>> MemberDepositApi::depositOrderPayCheck(
    const Json::Object& params) const {
    return apiCall<BaseApiModelEx<DepositOrderStatusCheck>>(kDepositPayCheck, KeloHttpMethod::get, {}, params);
}

Future<ApiOutcome<BaseApiModelEx<SupportPaymentMethod>>> MemberDepositApi::supportPaymentMethodGet(qint64 from) const {
    return apiCall<BaseApiModelEx<SupportPaymentMethod>>(kSupportPayment, KeloHttpMethod::get, {},
                                                         {{u"from"_s, Json(from)}});
}

}  // namespace kelo
