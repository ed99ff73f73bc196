#include "pages/customer/member_deposit/apis/member_deposit_api.h"

#include "pages/customer/member_deposit/apis/submitted_order.h"
#include "request/api_call.h"

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

const QString kDepositInfo = u"api/store/v1/assistant/member/assistantMemberBalance"_s;
const QString kCustomReward = u"api/store/v1/assistant/member/assistantMemberCustomBalanceReward"_s;
const QString kDepositSubmit = u"api/store/v1/assistant/member/assistantMemberSubmitBalance"_s;
const QString kDepositPay = u"api/store/v1/assistant/member/assistantBalanceOrderPay"_s;
const QString kDepositPayCheck = u"api/store/v1/assistant/member/assistantCheckBalanceOrder"_s;
const QString kSupportPayment = u"api/store/v1/assistant/member/assistantPayBalancePayment"_s;

}  // namespace

Future<Result<BaseApiModelEx<MemberDepositInfoResp>>> MemberDepositApi::memberDepositInfoGet(qint64 memberId) const {
    return legacyApiCall<BaseApiModelEx<MemberDepositInfoResp>>(kDepositInfo, KeloHttpMethod::get, {},
                                                          {{u"memberId"_s, Json(memberId)}});
}

Future<Result<BaseApiModelEx<AssistantBalanceStoredItem>>> MemberDepositApi::memberCustomBalanceRewardGet(
    qint64 memberId, double customBalancePrice) const {
    return legacyApiCall<BaseApiModelEx<AssistantBalanceStoredItem>>(
        kCustomReward, KeloHttpMethod::get, {},
        {{u"memberId"_s, Json(memberId)}, {u"customBalancePrice"_s, Json(customBalancePrice)}}, false);
}

Future<Result<qint64>> MemberDepositApi::depositOrderSubmit(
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

Future<Result<OrderPayInterface>> MemberDepositApi::depositOrderPay(const Json::Object& params) const {
    // Sent once: a resend would charge twice; a lost answer fails the call.
    return payMemberSaleOnce(kDepositPay, Json(params));
}

Future<Result<BaseApiModelEx<DepositOrderStatusCheck>>> MemberDepositApi::depositOrderPayCheck(
    const Json::Object& params) const {
    return legacyApiCall<BaseApiModelEx<DepositOrderStatusCheck>>(kDepositPayCheck, KeloHttpMethod::get, {}, params);
}

Future<Result<BaseApiModelEx<SupportPaymentMethod>>> MemberDepositApi::supportPaymentMethodGet(qint64 from) const {
    return legacyApiCall<BaseApiModelEx<SupportPaymentMethod>>(kSupportPayment, KeloHttpMethod::get, {},
                                                         {{u"from"_s, Json(from)}});
}

}  // namespace kelo
