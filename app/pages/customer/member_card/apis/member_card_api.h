#pragma once
// The member-card sale calls: the cards a member may buy or renew, one
// card's detail, the purchase order, its online payment and the pay-status
// poll. No state: make one wherever it is needed.
//
// cardOrderPay is silent (its caller shows the refusal); the others let the
// HTTP client toast a refusal. Each comes back taken, refused or unknown (no
// readable answer); the submit and the payment say in the .cpp how an
// unknown one is settled.
#include "pages/customer/member_card/apis/member_card_models.h"
#include "pages/customer/member_deposit/apis/member_deposit_models.h"
#include "pages/settlement/apis/order_submit_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"

namespace kelo {

class MemberCardApi {
public:
    Future<ApiOutcome<BaseApiModelEx<MemberCardInfoResp>>> memberCardListGet(qint64 memberId) const;
    Future<ApiOutcome<BaseApiModelEx<AssistantMemberCardDetailResp>>> memberCardDetailGet(qint64 id, qint64 memberId) const;
    // Taken with the new order's id (above 0); refused made none. isRenew and isPrint
    // travel as the numbers 1/0, cash as a boolean.
    Future<ApiOutcome<qint64>> cardOrderSubmit(qint64 memberId, qint64 memberCardId, bool cash, bool isRenew, bool isPrint,
                                           qint64 customPayType) const;
    // params: orderId, payMethod, payType (and authCode from the scan dialog), sent as they are.
    Future<ApiOutcome<OrderPayInterface>> cardOrderPay(const Json::Object& params) const;
    // params: memberId, orderId, isQuery, sent as the query as they are.
    Future<ApiOutcome<BaseApiModelEx<DepositOrderStatusCheck>>> cardOrderPayCheck(const Json::Object& params) const;
};

}  // namespace kelo
