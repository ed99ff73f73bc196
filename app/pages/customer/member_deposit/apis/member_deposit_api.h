#pragma once
// The stored-value top-up calls: a member's top-up tiers and custom-amount
// rule, what a custom amount earns, the order submit, its online payment and
// the pay-status poll, and the online payments a top-up, a card sale or a
// table deposit may use. No state: make one wherever it is needed.
//
// memberCustomBalanceRewardGet and depositOrderPay are silent (the top-up
// page words their failures itself); the others let the HTTP client toast a
// refusal. Each comes back taken, refused or unknown (no readable answer);
// the submit and the payment say in the .cpp how an unknown one is settled.
#include "pages/customer/member_deposit/apis/member_deposit_models.h"
#include "pages/settlement/apis/order_submit_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"

#include <optional>

namespace kelo {

class MemberDepositApi {
public:
    Future<ApiOutcome<BaseApiModelEx<MemberDepositInfoResp>>> memberDepositInfoGet(qint64 memberId) const;
    Future<ApiOutcome<BaseApiModelEx<AssistantBalanceStoredItem>>> memberCustomBalanceRewardGet(
        qint64 memberId, double customBalancePrice) const;
    // Taken with the new order's id (above 0); refused made none. `id` is the tier, 0
    // for the custom amount; the hand-set rewards travel as {} when absent.
    Future<ApiOutcome<qint64>> depositOrderSubmit(
        qint64 memberId, qint64 id, bool cash, bool print, qint64 customPayType, double customBalancePrice,
        qint64 customRewardMode, const std::optional<CustomBalanceDiyReward>& customBalanceDiyReward) const;
    // params: orderId, payMethod, payType (and authCode from the scan dialog), sent as they are.
    Future<ApiOutcome<OrderPayInterface>> depositOrderPay(const Json::Object& params) const;
    // params: memberId, orderId, isQuery, sent as the query as they are.
    Future<ApiOutcome<BaseApiModelEx<DepositOrderStatusCheck>>> depositOrderPayCheck(const Json::Object& params) const;
    // `from` 1 for the top-up page; 0 for the card sale and the table deposit.
    Future<ApiOutcome<BaseApiModelEx<SupportPaymentMethod>>> supportPaymentMethodGet(qint64 from = 0) const;
};

}  // namespace kelo
