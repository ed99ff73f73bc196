#pragma once
// The member area's client of the back-end: member lookup and registration,
// profile and asset edits, level, balance and collect-point queries, the
// customer 360 calls, and the member log, asset and order lists.
//
// Stateless; make instances freely. Each method sends one request through
// KeloHttpManager and completes with the answer read by its model's reader.
// A non-zero code is no error here: the envelope carries it (104401 from the
// lookup means no such member), and so does a transport failure, as the
// client's local code and text. The future fails only when the client gave
// no body or the answer cannot be read; nothing retries, caches or catches.
//
//   CustomerApi().memberSearch(req, false).then(this, [this](const Result<BaseApiModelEx<MemberSearchModel>>& r) {
//       if (!r || r->code != 0 || !r->data) return;
//       ...
//   });
#include "pages/customer/apis/customer_360_models.h"
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/apis/customer_models.h"
#include "pages/customer/apis/member_list_filters.h"
#include "pages/customer/apis/member_search_model.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/result.h"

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
    Future<Result<BaseApiModelEx<MemberSearchModel>>> memberSearch(const AssistantMemberReq& req,
                                                                   bool showMsg = true) const;
    // GET member/assistantMemberList; the keyword in req.mobile.
    Future<Result<BaseApiModelEx<MemberListSearchModel>>> memberListSearch(const AssistantMemberReq& req) const;
    // POST member/assistantMemberAdd; the answer carries no member.
    Future<Result<BaseApiModel>> memberAdd(const AssistantMemberAddReq& req) const;
    // POST the registration's SMS code {"mobile", "captchaId", "captchaCode"}.
    Future<Result<BaseApiModel>> memberRegisterVerifyCodeSend(const QString& mobile, const QString& captchaId,
                                                              const QString& captchaCode) const;
    // POST member/assistantMemberAuthQrcode with no body.
    Future<Result<BaseApiModelEx<AssistantMemberAuthQrcodeResp>>> assistantMemberAuthQrcodeGet() const;
    // POST member/assistantMemberCheckLoginInfo {"uniqueKey"}; silent (polled).
    Future<Result<BaseApiModelEx<AssistantMemberCheckLoginInfoResp>>> assistantMemberCheckLoginInfo(
        const QString& uniqueKey) const;
    // GET the brand's default member nickname: data's defaultNickname trimmed,
    // "" when missing or null; no data when the answer's data is null. Silent.
    Future<Result<BaseApiModelEx<QString>>> customerDefaultNicknameGet() const;

    // --- Profile and asset edits (POST) --------------------------------------
    // Silent: the edit dialogs show their own message.
    Future<Result<BaseApiModel>> editMemberBirthday(const BrandMemberSetBirthdayReq& req) const;
    Future<Result<BaseApiModel>> editMemberName(const BrandMemberSetNameReq& req) const;
    Future<Result<BaseApiModel>> editMemberSex(const BrandMemberSetSexReq& req) const;
    Future<Result<BaseApiModel>> setMemberLevel(const BrandMemberSetLevelReq& req) const;
    Future<Result<BaseApiModel>> brandMemberChangeMobile(const BrandMemberChangeMobileReq& req) const;
    // {"brandId", "memberId", "state"} (state 1 puts the member on the
    // brand's blacklist, 0 takes it off). The brand is the saved one, 0
    // when none is saved.
    Future<Result<BaseApiModel>> memberBlacklistChange(qint64 memberId, qint64 state) const;
    Future<Result<BaseApiModel>> memberCardManualBind(const MemberCardManualBindReq& req) const;
    // {"id": the card-manage row, "memberId"}.
    Future<Result<BaseApiModel>> memberCardDeleteMember(qint64 id, qint64 memberId) const;
    Future<Result<BaseApiModel>> memberCouponDelete(const BrandMemberCouponDeleteReq& req) const;
    // {"id": the gift-card row, "memberId"}; silent.
    Future<Result<BaseApiModel>> memberGiftCardExchange(qint64 id, qint64 memberId) const;
    // A refusal is told by the client; a lost answer is an error left to the
    // dialog (the adjustment may have been made), told there as unknown.
    Future<Result<BaseApiModel>> creditSend(const BrandCreditSendReq& req) const;
    Future<Result<BaseApiModel>> balanceRecharge(const BrandBalanceRechargeReq& req) const;
    Future<Result<BaseApiModel>> memberCollectAdjust(const MemberCollectAdjustReq& req) const;
    // The three refunds are silent. {"id": the stored-value order}.
    Future<Result<BaseApiModel>> balanceRefund(qint64 id) const;
    Future<Result<BaseApiModel>> giftCardRefund(const MemberCardRefundReq& req) const;
    Future<Result<BaseApiModel>> memberCardRefund(const MemberCardRefundReq& req) const;

    // --- Level, store balance, mobile log, collect points (GET) --------------
    Future<Result<BaseApiModelEx<MemberLevelListModel>>> memberLevelListGet() const;
    // `showMsg` false: a failure is the caller's to tell.
    Future<Result<BaseApiModelEx<MemberStoreBalanceListModel>>> memberStoreBalanceListGet(
        const MemberStoreBalanceListReq& req, bool showMsg = true) const;
    // {"id": the member}.
    Future<Result<BaseApiModelEx<BrandMemberChangeMobileLogResp>>> brandMemberChangeMobileLogGet(
        qint64 memberId) const;
    // Silent; a null data is a valid answer (no activity).
    Future<Result<BaseApiModelEx<MemberCollectInfoResp>>> memberCollectInfoGet(qint64 memberId) const;
    // Silent; always 20 to a page.
    Future<Result<BaseApiModelEx<MemberCollectRecordListModel>>> memberCollectRecordGet(qint64 memberId,
                                                                                      qint64 page) const;

    // --- Customer 360 and customer operations --------------------------------
    // GET {"memberId", "days": 0, "scene"} (scene 0 the customer page, 1 the
    // drawer and member cards); silent.
    Future<Result<BaseApiModelEx<CustomerOperationDetail>>> customerOperationDetailGet(qint64 memberId,
                                                                                     qint64 scene) const;
    // GET member/detail {"id"}; silent.
    Future<Result<BaseApiModelEx<MemberTagDetail>>> memberTagDetailGet(qint64 id) const;
    // The smart coupon: preview and send are silent.
    Future<Result<BaseApiModelEx<CustomerOperationCouponPreview>>> customerOperationCouponPreviewGet(
        qint64 memberId) const;
    Future<Result<BaseApiModelEx<CustomerOperationCouponSendResult>>> customerOperationCouponSend(
        qint64 memberId, const QString& actionCode) const;
    // Staff remarks, 10 to a page.
    Future<Result<BaseApiModelEx<CustomerOperationRemarkListData>>> customerOperationRemarkListGet(qint64 memberId,
                                                                                                 qint64 page) const;
    Future<Result<BaseApiModelEx<CustomerOperationRemarkAddData>>> customerOperationRemarkAdd(
        qint64 memberId, const QString& remark) const;
    Future<Result<BaseApiModel>> customerOperationRemarkDelete(qint64 id) const;
    // The brand's lifecycle and RFM rules; silent.
    Future<Result<BaseApiModelEx<CustomerBehaviorRuleConfig>>> customerBehaviorRuleGet() const;
    Future<Result<BaseApiModelEx<CustomerSegmentationRuleConfig>>> customerSegmentationRuleGet() const;

    // Member log, asset and order list queries
    // GET, the toast on; the filters go out as written, the dated ones
    // without timeSpan (the filter keeps it), the details as {"id"}.
    Future<Result<BaseApiModelEx<BalanceLogModel>>> balanceLogGet(const BalanceLogReq& req) const;
    Future<Result<BaseApiModelEx<CouponLogModel>>> couponLogGet(const CouponLogReq& req) const;
    Future<Result<BaseApiModelEx<CreditLogModel>>> creditLogGet(const CreditLogReq& req) const;
    Future<Result<BaseApiModelEx<MemberCardManageListModel>>> memberCardManageListGet(
        const MemberCardManageListReq& req) const;
    Future<Result<BaseApiModelEx<MemberCouponListModel>>> memberCouponListGet(const MemberCouponListReq& req) const;
    Future<Result<BaseApiModelEx<MemberGiftManageListModel>>> memberGiftCardListGet(
        const MemberGiftManageListReq& req) const;
    // The brand's cards that can be bound to the member (the card selector).
    Future<Result<BaseApiModelEx<MemberCardListModel>>> memberCardListGet(const MemberCardListReq& req) const;
    Future<Result<BaseApiModelEx<GiftCardOrderListModel>>> giftCardOrderListGet(const GiftCardOrderListReq& req) const;
    Future<Result<BaseApiModelEx<GiftCardOrderDetailModel>>> giftCardOrderDetailGet(qint64 id) const;
    Future<Result<BaseApiModelEx<MemberCardOrderListModel>>> memberCardOrderListGet(
        const MemberCardOrderListReq& req) const;
    Future<Result<BaseApiModelEx<MemberCardOrderDetailModel>>> memberCardOrderDetailGet(qint64 id) const;
    Future<Result<BaseApiModelEx<StoredOrderListModel>>> storedOrderListGet(const StoredOrderListReq& req) const;
    Future<Result<BaseApiModelEx<BalanceOrderDetailResp>>> balanceOrderDetail(qint64 id) const;

    // (end of the list queries)

private:
    const PreferenceStore* prefs_ = nullptr;
};

}  // namespace kelo
