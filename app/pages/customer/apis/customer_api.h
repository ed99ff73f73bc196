#pragma once
// The member area's client of the back-end: member lookup and registration,
// profile and asset edits, level, balance and collect-point queries, the
// customer 360 calls, and the member log, asset and order lists.
//
// Stateless; make instances freely. Each method sends one request and
// completes with its outcome (request/api_outcome.h): taken, refused by the
// back-end (104401 from the lookup means no such member), or unknown (no
// readable answer). A request that changes the store says beside it, in the
// .cpp, how its unknown outcome is settled; its caller tells the cashier.
// Nothing retries, caches or catches.
//
//   CustomerApi().memberSearch(req, false).then(this, [this](const ApiOutcome<BaseApiModelEx<MemberSearchModel>>& r) {
//       const auto* a = r.taken();
//       if (!a || !a->data) return;
//       ...
//   });
#include "pages/customer/apis/customer_360_models.h"
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/apis/customer_models.h"
#include "pages/customer/apis/member_list_filters.h"
#include "pages/customer/apis/member_search_model.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"

namespace kelo {

class PreferenceStore;

class CustomerApi {
public:
    // The lookup's code for a member that does not exist.
    static constexpr qint64 kMemberNotFoundCode = 104401;

    // `preferences` (not owned) gives memberBlacklistChange the brand at the
    // time of the call; every other method does without it.
    explicit CustomerApi(const PreferenceStore* preferences = nullptr) : prefs_(preferences) {}

    // --- Lookup and registration -------------------------------------------
    // GET member/assistantMember; the query always carries the three keys.
    Future<ApiOutcome<BaseApiModelEx<MemberSearchModel>>> memberSearch(const AssistantMemberReq& req,
                                                                   bool showMsg = true) const;
    // GET member/assistantMemberList; the keyword in req.mobile.
    Future<ApiOutcome<BaseApiModelEx<MemberListSearchModel>>> memberListSearch(const AssistantMemberReq& req) const;
    // POST member/assistantMemberAdd; the answer carries no member.
    Future<ApiOutcome<BaseApiModel>> memberAdd(const AssistantMemberAddReq& req) const;
    // POST the registration's SMS code {"mobile", "captchaId", "captchaCode"}.
    Future<ApiOutcome<BaseApiModel>> memberRegisterVerifyCodeSend(const QString& mobile, const QString& captchaId,
                                                              const QString& captchaCode) const;
    // POST member/assistantMemberAuthQrcode with no body.
    Future<ApiOutcome<BaseApiModelEx<AssistantMemberAuthQrcodeResp>>> assistantMemberAuthQrcodeGet() const;
    // POST member/assistantMemberCheckLoginInfo {"uniqueKey"}; silent (polled).
    Future<ApiOutcome<BaseApiModelEx<AssistantMemberCheckLoginInfoResp>>> assistantMemberCheckLoginInfo(
        const QString& uniqueKey) const;
    // GET the brand's default member nickname: data's defaultNickname trimmed,
    // "" when missing or null; no data when the answer's data is null. Silent.
    Future<ApiOutcome<BaseApiModelEx<QString>>> customerDefaultNicknameGet() const;

    // --- Profile and asset edits (POST) --------------------------------------
    // Silent: the edit dialogs show their own message.
    Future<ApiOutcome<BaseApiModel>> editMemberBirthday(const BrandMemberSetBirthdayReq& req) const;
    Future<ApiOutcome<BaseApiModel>> editMemberName(const BrandMemberSetNameReq& req) const;
    Future<ApiOutcome<BaseApiModel>> editMemberSex(const BrandMemberSetSexReq& req) const;
    Future<ApiOutcome<BaseApiModel>> setMemberLevel(const BrandMemberSetLevelReq& req) const;
    Future<ApiOutcome<BaseApiModel>> brandMemberChangeMobile(const BrandMemberChangeMobileReq& req) const;
    // {"brandId", "memberId", "state"} (state 1 puts the member on the
    // brand's blacklist, 0 takes it off). The brand is the saved one, 0
    // when none is saved.
    Future<ApiOutcome<BaseApiModel>> memberBlacklistChange(qint64 memberId, qint64 state) const;
    Future<ApiOutcome<BaseApiModel>> memberCardManualBind(const MemberCardManualBindReq& req) const;
    // {"id": the card-manage row, "memberId"}.
    Future<ApiOutcome<BaseApiModel>> memberCardDeleteMember(qint64 id, qint64 memberId) const;
    Future<ApiOutcome<BaseApiModel>> memberCouponDelete(const BrandMemberCouponDeleteReq& req) const;
    // {"id": the gift-card row, "memberId"}; silent.
    Future<ApiOutcome<BaseApiModel>> memberGiftCardExchange(qint64 id, qint64 memberId) const;
    // A refusal is told by the client; an unknown outcome is the dialog's to
    // tell (the adjustment may have been made).
    Future<ApiOutcome<BaseApiModel>> creditSend(const BrandCreditSendReq& req) const;
    Future<ApiOutcome<BaseApiModel>> balanceRecharge(const BrandBalanceRechargeReq& req) const;
    Future<ApiOutcome<BaseApiModel>> memberCollectAdjust(const MemberCollectAdjustReq& req) const;
    // The three refunds are silent. {"id": the stored-value order}.
    Future<ApiOutcome<BaseApiModel>> balanceRefund(qint64 id) const;
    Future<ApiOutcome<BaseApiModel>> giftCardRefund(const MemberCardRefundReq& req) const;
    Future<ApiOutcome<BaseApiModel>> memberCardRefund(const MemberCardRefundReq& req) const;

    // --- Level, store balance, mobile log, collect points (GET) --------------
    Future<ApiOutcome<BaseApiModelEx<MemberLevelListModel>>> memberLevelListGet() const;
    Future<ApiOutcome<BaseApiModelEx<MemberStoreBalanceListModel>>> memberStoreBalanceListGet(
        const MemberStoreBalanceListReq& req) const;
    // {"id": the member}.
    Future<ApiOutcome<BaseApiModelEx<BrandMemberChangeMobileLogResp>>> brandMemberChangeMobileLogGet(
        qint64 memberId) const;
    // Silent; a null data is a valid answer (no activity).
    Future<ApiOutcome<BaseApiModelEx<MemberCollectInfoResp>>> memberCollectInfoGet(qint64 memberId) const;
    // Silent; always 20 to a page.
    Future<ApiOutcome<BaseApiModelEx<MemberCollectRecordListModel>>> memberCollectRecordGet(qint64 memberId,
                                                                                      qint64 page) const;

    // --- Customer 360 and customer operations --------------------------------
    // GET {"memberId", "days": 0, "scene"} (scene 0 the customer page, 1 the
    // drawer and member cards); silent.
    Future<ApiOutcome<BaseApiModelEx<CustomerOperationDetail>>> customerOperationDetailGet(qint64 memberId,
                                                                                     qint64 scene) const;
    // GET member/detail {"id"}; silent.
    Future<ApiOutcome<BaseApiModelEx<MemberTagDetail>>> memberTagDetailGet(qint64 id) const;
    // The smart coupon: preview and send are silent.
    Future<ApiOutcome<BaseApiModelEx<CustomerOperationCouponPreview>>> customerOperationCouponPreviewGet(
        qint64 memberId) const;
    Future<ApiOutcome<BaseApiModelEx<CustomerOperationCouponSendResult>>> customerOperationCouponSend(
        qint64 memberId, const QString& actionCode) const;
    // Staff remarks, 10 to a page.
    Future<ApiOutcome<BaseApiModelEx<CustomerOperationRemarkListData>>> customerOperationRemarkListGet(qint64 memberId,
                                                                                                 qint64 page) const;
    Future<ApiOutcome<BaseApiModelEx<CustomerOperationRemarkAddData>>> customerOperationRemarkAdd(
        qint64 memberId, const QString& remark) const;
    Future<ApiOutcome<BaseApiModel>> customerOperationRemarkDelete(qint64 id) const;
    // The brand's lifecycle and RFM rules; silent.
    Future<ApiOutcome<BaseApiModelEx<CustomerBehaviorRuleConfig>>> customerBehaviorRuleGet() const;
    Future<ApiOutcome<BaseApiModelEx<CustomerSegmentationRuleConfig>>> customerSegmentationRuleGet() const;

    // Member log, asset and order list queries
    // GET, the toast on; the filters go out as written, the dated ones
    // without timeSpan (the filter keeps it), the details as {"id"}.
    Future<ApiOutcome<BaseApiModelEx<BalanceLogModel>>> balanceLogGet(const BalanceLogReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<CouponLogModel>>> couponLogGet(const CouponLogReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<CreditLogModel>>> creditLogGet(const CreditLogReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<MemberCardManageListModel>>> memberCardManageListGet(
        const MemberCardManageListReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<MemberCouponListModel>>> memberCouponListGet(const MemberCouponListReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<MemberGiftManageListModel>>> memberGiftCardListGet(
        const MemberGiftManageListReq& req) const;
    // The brand's cards that can be bound to the member (the card selector).
    Future<ApiOutcome<BaseApiModelEx<MemberCardListModel>>> memberCardListGet(const MemberCardListReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<GiftCardOrderListModel>>> giftCardOrderListGet(const GiftCardOrderListReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<GiftCardOrderDetailModel>>> giftCardOrderDetailGet(qint64 id) const;
    Future<ApiOutcome<BaseApiModelEx<MemberCardOrderListModel>>> memberCardOrderListGet(
        const MemberCardOrderListReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<MemberCardOrderDetailModel>>> memberCardOrderDetailGet(qint64 id) const;
    Future<ApiOutcome<BaseApiModelEx<StoredOrderListModel>>> storedOrderListGet(const StoredOrderListReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<BalanceOrderDetailResp>>> balanceOrderDetail(qint64 id) const;

    // (end of the list queries)

private:
    const PreferenceStore* prefs_ = nullptr;
};

}  // namespace kelo
