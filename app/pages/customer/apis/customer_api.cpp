#include "pages/customer/apis/customer_api.h"

#include "request/api_call.h"
#include "utils/preference_store.h"

namespace kelo {

namespace {

Json::Object customerQuery(std::initializer_list<Json::Member> members) { return Json::Object(members); }

// The default nickname: data's defaultNickname (a text or null) trimmed.
Result<QString> readDefaultNickname(const Json& data) {
    if (!data.isObject()) return Error::type(QStringLiteral("defaultNickname: expected an object"));
    const Json* name = data.find(u"defaultNickname");
    if (!name || name->isNull()) return QString();
    if (!name->isString()) return Error::type(QStringLiteral("defaultNickname: expected a text"));
    return name->toString().trimmed();
}

}  // namespace

Future<Result<BaseApiModelEx<MemberSearchModel>>> CustomerApi::memberSearch(const AssistantMemberReq& req,
                                                                            bool showMsg) const {
    return legacyApiCall<BaseApiModelEx<MemberSearchModel>>(QStringLiteral("api/store/v1/assistant/member/assistantMember"),
                                                      KeloHttpMethod::get, {}, req.toJson().toObject(), showMsg);
}

Future<Result<BaseApiModelEx<MemberListSearchModel>>> CustomerApi::memberListSearch(
    const AssistantMemberReq& req) const {
    return legacyApiCall<BaseApiModelEx<MemberListSearchModel>>(
        QStringLiteral("api/store/v1/assistant/member/assistantMemberList"), KeloHttpMethod::get, {},
        req.toJson().toObject());
}

Future<Result<BaseApiModel>> CustomerApi::memberAdd(const AssistantMemberAddReq& req) const {
    return legacyApiCall<BaseApiModel>(QStringLiteral("api/store/v1/assistant/member/assistantMemberAdd"),
                                 KeloHttpMethod::post, req.toJson());
}

Future<Result<BaseApiModel>> CustomerApi::memberRegisterVerifyCodeSend(const QString& mobile, const QString& captchaId,
                                                                       const QString& captchaCode) const {
    return legacyApiCall<BaseApiModel>(QStringLiteral("api/member/v1/member/brandMemberRegisterVerifyCodeSend"),
                                 KeloHttpMethod::post,
                                 Json::object({{QStringLiteral("mobile"), mobile},
                                               {QStringLiteral("captchaId"), captchaId},
                                               {QStringLiteral("captchaCode"), captchaCode}}));
}

Future<Result<BaseApiModelEx<AssistantMemberAuthQrcodeResp>>> CustomerApi::assistantMemberAuthQrcodeGet() const {
    return legacyApiCall<BaseApiModelEx<AssistantMemberAuthQrcodeResp>>(
        QStringLiteral("api/store/v1/assistant/member/assistantMemberAuthQrcode"), KeloHttpMethod::post);
}

Future<Result<BaseApiModelEx<AssistantMemberCheckLoginInfoResp>>> CustomerApi::assistantMemberCheckLoginInfo(
    const QString& uniqueKey) const {
    return legacyApiCall<BaseApiModelEx<AssistantMemberCheckLoginInfoResp>>(
        QStringLiteral("api/store/v1/assistant/member/assistantMemberCheckLoginInfo"), KeloHttpMethod::post,
        Json::object({{QStringLiteral("uniqueKey"), uniqueKey}}), {}, false);
}

Future<Result<BaseApiModelEx<QString>>> CustomerApi::customerDefaultNicknameGet() const {
    const QString path = QStringLiteral("api/brand/v1/setting/getLoginDefaultMemberInfo");
    return KeloHttpManager::instance()
        .request(path, KeloHttpMethod::get, Json(), Json::Object(), false)
        .map([path](const std::optional<Json>& answer) {
            auto read = BaseApiModelEx<QString>::fromJson(answer, &readDefaultNickname);
            if (!read) logUnreadableAnswer(path, read.error());
            return read;
        });
}

// --- Profile and asset edits --------------------------------------------------

namespace {
Future<Result<BaseApiModel>> memberEdit(const char* path, Json body, bool showMsg) {
    return legacyApiCall<BaseApiModel>(QString::fromLatin1(path), KeloHttpMethod::post, std::move(body), {}, showMsg);
}
}  // namespace

Future<Result<BaseApiModel>> CustomerApi::editMemberBirthday(const BrandMemberSetBirthdayReq& req) const {
    return memberEdit("api/member/v1/member/edit-birthday", req.toJson(), false);
}

Future<Result<BaseApiModel>> CustomerApi::editMemberName(const BrandMemberSetNameReq& req) const {
    return memberEdit("api/member/v1/member/edit-name", req.toJson(), false);
}

Future<Result<BaseApiModel>> CustomerApi::editMemberSex(const BrandMemberSetSexReq& req) const {
    return memberEdit("api/member/v1/member/edit-sex", req.toJson(), false);
}

Future<Result<BaseApiModel>> CustomerApi::setMemberLevel(const BrandMemberSetLevelReq& req) const {
    return memberEdit("api/member/v1/member/set-level", req.toJson(), false);
}

Future<Result<BaseApiModel>> CustomerApi::brandMemberChangeMobile(const BrandMemberChangeMobileReq& req) const {
    return memberEdit("api/member/v1/member/brandMemberChangeMobile", req.toJson(), true);
}

// No saved brand sends brand 0: the back-end, not the terminal, decides what that means.
Future<Result<BaseApiModel>> CustomerApi::memberBlacklistChange(qint64 memberId, qint64 state) const {
    const qint64 brand = prefs_ ? prefs_->getInt(QStringLiteral("KELO_BRAND_ID")).value_or(0) : 0;
    return memberEdit("api/member/v1/member/blacklist-change",
                      Json::object({{QStringLiteral("brandId"), brand},
                                    {QStringLiteral("memberId"), memberId},
                                    {QStringLiteral("state"), state}}),
                      true);
}

Future<Result<BaseApiModel>> CustomerApi::memberCardManualBind(const MemberCardManualBindReq& req) const {
    return memberEdit("api/application/v1/memberCard/manualBindMember", req.toJson(), true);
}

Future<Result<BaseApiModel>> CustomerApi::memberCardDeleteMember(qint64 id, qint64 memberId) const {
    return memberEdit("api/application/v1/memberCard/deleteBindMember",
                      Json::object({{QStringLiteral("id"), id}, {QStringLiteral("memberId"), memberId}}), true);
}

Future<Result<BaseApiModel>> CustomerApi::memberCouponDelete(const BrandMemberCouponDeleteReq& req) const {
    return memberEdit("api/member/v1/member/coupon-delete", req.toJson(), false);
}

Future<Result<BaseApiModel>> CustomerApi::memberGiftCardExchange(qint64 id, qint64 memberId) const {
    return memberEdit("api/application/v1/giftCard/memberCardExchange",
                      Json::object({{QStringLiteral("id"), id}, {QStringLiteral("memberId"), memberId}}), false);
}

Future<Result<BaseApiModel>> CustomerApi::creditSend(const BrandCreditSendReq& req) const {
    return legacyAnsweredCall<BaseApiModel>(QStringLiteral("api/member/v1/member/credit-send"), KeloHttpMethod::post, req.toJson(), {}, true,
                                      LostAnswerTold::byCaller);
}

Future<Result<BaseApiModel>> CustomerApi::balanceRecharge(const BrandBalanceRechargeReq& req) const {
    return legacyAnsweredCall<BaseApiModel>(QStringLiteral("api/member/v1/member/balance-recharge"), KeloHttpMethod::post, req.toJson(), {},
                                      true, LostAnswerTold::byCaller);
}

Future<Result<BaseApiModel>> CustomerApi::memberCollectAdjust(const MemberCollectAdjustReq& req) const {
    return memberEdit("api/sale/v1/collectionPoint/member/adjust", req.toJson(), true);
}

Future<Result<BaseApiModel>> CustomerApi::balanceRefund(qint64 id) const {
    return memberEdit("api/member/v1/balance/refund", Json::object({{QStringLiteral("id"), id}}), false);
}

Future<Result<BaseApiModel>> CustomerApi::giftCardRefund(const MemberCardRefundReq& req) const {
    return memberEdit("api/application/v1/giftCard/refund", req.toJson(), false);
}

Future<Result<BaseApiModel>> CustomerApi::memberCardRefund(const MemberCardRefundReq& req) const {
    return memberEdit("api/application/v1/memberCard/memberCardRefund", req.toJson(), false);
}

// --- Level, store balance, mobile log, collect points --------------------------

Future<Result<BaseApiModelEx<MemberLevelListModel>>> CustomerApi::memberLevelListGet() const {
    return legacyApiCall<BaseApiModelEx<MemberLevelListModel>>(QStringLiteral("api/member/v1/level/list"),
                                                         KeloHttpMethod::get);
}

Future<Result<BaseApiModelEx<MemberStoreBalanceListModel>>> CustomerApi::memberStoreBalanceListGet(
    const MemberStoreBalanceListReq& req, bool showMsg) const {
    return legacyApiCall<BaseApiModelEx<MemberStoreBalanceListModel>>(
        QStringLiteral("api/member/v1/storeBalance/member-balance"), KeloHttpMethod::get, {}, req.toJson().toObject(),
        showMsg);
}

Future<Result<BaseApiModelEx<BrandMemberChangeMobileLogResp>>> CustomerApi::brandMemberChangeMobileLogGet(
    qint64 memberId) const {
    return legacyApiCall<BaseApiModelEx<BrandMemberChangeMobileLogResp>>(
        QStringLiteral("api/member/v1/member/brandMemberChangeMobileLog"), KeloHttpMethod::get, {},
        customerQuery({{QStringLiteral("id"), memberId}}));
}

Future<Result<BaseApiModelEx<MemberCollectInfoResp>>> CustomerApi::memberCollectInfoGet(qint64 memberId) const {
    return legacyApiCall<BaseApiModelEx<MemberCollectInfoResp>>(
        QStringLiteral("api/sale/v1/collectionPoint/member/current"), KeloHttpMethod::get, {},
        customerQuery({{QStringLiteral("memberId"), memberId}}), false);
}

Future<Result<BaseApiModelEx<MemberCollectRecordListModel>>> CustomerApi::memberCollectRecordGet(qint64 memberId,
                                                                                              qint64 page) const {
    return legacyApiCall<BaseApiModelEx<MemberCollectRecordListModel>>(
        QStringLiteral("api/sale/v1/collectionPoint/member/record"), KeloHttpMethod::get, {},
        customerQuery({{QStringLiteral("memberId"), memberId},
                       {QStringLiteral("page"), page},
                       {QStringLiteral("pageSize"), 20}}),
        false);
}

// --- Customer 360 and customer operations ---------------------------------------

Future<Result<BaseApiModelEx<CustomerOperationDetail>>> CustomerApi::customerOperationDetailGet(qint64 memberId,
                                                                                             qint64 scene) const {
    return legacyApiCall<BaseApiModelEx<CustomerOperationDetail>>(
        QStringLiteral("api/member/v1/operation/customerOperationDetail"), KeloHttpMethod::get, {},
        customerQuery({{QStringLiteral("memberId"), memberId},
                       {QStringLiteral("days"), 0},
                       {QStringLiteral("scene"), scene}}),
        false);
}

Future<Result<BaseApiModelEx<MemberTagDetail>>> CustomerApi::memberTagDetailGet(qint64 id) const {
    return legacyApiCall<BaseApiModelEx<MemberTagDetail>>(QStringLiteral("api/member/v1/member/detail"),
                                                    KeloHttpMethod::get, {},
                                                    customerQuery({{QStringLiteral("id"), id}}), false);
}

Future<Result<BaseApiModelEx<CustomerOperationCouponPreview>>> CustomerApi::customerOperationCouponPreviewGet(
    qint64 memberId) const {
    return legacyApiCall<BaseApiModelEx<CustomerOperationCouponPreview>>(
        QStringLiteral("api/member/v1/operation/customerOperationCouponPreview"), KeloHttpMethod::get, {},
        customerQuery({{QStringLiteral("memberId"), memberId}}), false);
}

Future<Result<BaseApiModelEx<CustomerOperationCouponSendResult>>> CustomerApi::customerOperationCouponSend(
    qint64 memberId, const QString& actionCode) const {
    return legacyApiCall<BaseApiModelEx<CustomerOperationCouponSendResult>>(
        QStringLiteral("api/member/v1/operation/customerOperationCouponSend"), KeloHttpMethod::post,
        Json::object({{QStringLiteral("memberId"), memberId}, {QStringLiteral("actionCode"), actionCode}}), {},
        false);
}

Future<Result<BaseApiModelEx<CustomerOperationRemarkListData>>> CustomerApi::customerOperationRemarkListGet(
    qint64 memberId, qint64 page) const {
    return legacyApiCall<BaseApiModelEx<CustomerOperationRemarkListData>>(
        QStringLiteral("api/member/v1/operation/customerOperationRemarkList"), KeloHttpMethod::get, {},
        customerQuery({{QStringLiteral("memberId"), memberId},
                       {QStringLiteral("page"), page},
                       {QStringLiteral("pageSize"), 10}}));
}

Future<Result<BaseApiModelEx<CustomerOperationRemarkAddData>>> CustomerApi::customerOperationRemarkAdd(
    qint64 memberId, const QString& remark) const {
    return legacyApiCall<BaseApiModelEx<CustomerOperationRemarkAddData>>(
        QStringLiteral("api/member/v1/operation/customerOperationRemarkAdd"), KeloHttpMethod::post,
        Json::object({{QStringLiteral("memberId"), memberId}, {QStringLiteral("remark"), remark}}));
}

Future<Result<BaseApiModel>> CustomerApi::customerOperationRemarkDelete(qint64 id) const {
    return memberEdit("api/member/v1/operation/customerOperationRemarkDelete",
                      Json::object({{QStringLiteral("id"), id}}), true);
}

Future<Result<BaseApiModelEx<CustomerBehaviorRuleConfig>>> CustomerApi::customerBehaviorRuleGet() const {
    return legacyApiCall<BaseApiModelEx<CustomerBehaviorRuleConfig>>(
        QStringLiteral("api/member/v1/behaviorLabel/brandMemberBehaviorSettingsGet"), KeloHttpMethod::get, {}, {},
        false);
}

Future<Result<BaseApiModelEx<CustomerSegmentationRuleConfig>>> CustomerApi::customerSegmentationRuleGet() const {
    return legacyApiCall<BaseApiModelEx<CustomerSegmentationRuleConfig>>(
        QStringLiteral("api/member/v1/member/CustomerSegmentationGetSetting"), KeloHttpMethod::get, {}, {}, false);
}

}  // namespace kelo
