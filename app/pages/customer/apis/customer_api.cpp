/*
 * Sends the customer requests: looking up and registering members, editing their profile and
 * assets, refunds, and the customer-operation calls. Each method builds a body or query and
 * returns the Future of one call, with the answer read into the model named in the template
 * argument. Requests that only ask go through apiCall; those that change the store go through
 * apiChange with a StoreChange constant, which holds the HTTP method, the path and how a lost
 * answer is settled. A new changing request therefore needs its own constant first. The reads
 * matter to the changes too, since most notes on the constants rely on reading the member, cards,
 * points or remarks back.
 */
#include "pages/customer/apis/customer_api.h"

#include "request/api_call.h"
#include "utils/preference_store.h"

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

// Names the member list as a Json::Object, the form apiCall takes for its query; bodies are built
// with Json::object instead. Used by the gets that have no request struct.
Json::Object customerQuery(std::initializer_list<Json::Member> members) { return Json::Object(members); }

// The default nickname: data's defaultNickname (a text or null) trimmed.
Result<QString> readDefaultNickname(const Json& data) {
    // A null data is not an object either, so it is an error, unlike a null defaultNickname inside
    // an object.
    if (!data.isObject()) return Error::type(QStringLiteral("defaultNickname: expected an object"));
    const Json* name = data.find(u"defaultNickname");
    // No nickname set is a valid answer: the read succeeds with an empty text, so callers test for
    // empty and not for an error.
    if (!name || name->isNull()) return QString();
    if (!name->isString()) return Error::type(QStringLiteral("defaultNickname: expected a text"));
    // "  Guest " becomes "Guest", and a name of spaces alone becomes empty, the same to isEmpty()
    // as no name at all.
    return name->toString().trimmed();
}

// The nickname's envelope, read with its own reader of the data.
struct DefaultNicknameAnswer {
    // Gives apiCall a type whose fromJson puts readDefaultNickname in charge of the data. The data
    // is an object holding the name, while the envelope's payload is a bare QString, so the two do
    // not match without this reader.
    BaseApiModelEx<QString> envelope;
    static Result<DefaultNicknameAnswer> fromJson(const Json& answer) {
        auto read = BaseApiModelEx<QString>::fromJson(answer, &readDefaultNickname);
        // An error in the envelope or in the nickname is handed on as it is, so value() is reached
        // only after a successful read.
        if (!read) return read.error();
        return DefaultNicknameAnswer{std::move(read).value()};
    }
};

// --- What the member's requests that change the store do with a lost answer.

const StoreChange kCustomerMemberAdd{
    KeloHttpMethod::post, u"api/store/v1/assistant/member/assistantMemberAdd"_s, Settle::byRecordRead,
    u"the member looked up by the mobile sent, with the name, sex, birthday and level sent: a mobile is one "
    u"member's, the store refuses a second registration of it; else told unknown and looked up before Add sends again"_s};
// Safe to resend speaks of the effect on the store, not of the same body: the picture code is part
// of the request, so another try is a new memberRegisterVerifyCodeSend with a new captchaId and
// captchaCode.
const StoreChange kCustomerRegisterCode{
    KeloHttpMethod::post, u"api/member/v1/member/brandMemberRegisterVerifyCodeSend"_s, Settle::safeToResend,
    u"one more text message with a code; each send takes a fresh picture code, so a lost one is never sent again as "
    u"it was, and the cashier is told the code may have gone"_s};
// This and the next edits up to the blacklist state send the value to hold, not a difference.
// Setting a level to 3 twice leaves 3, which is why a repeat does no harm; a request that adds or
// takes must not copy this settling.
const StoreChange kCustomerEditBirthday{KeloHttpMethod::post, u"api/member/v1/member/edit-birthday"_s,
                                        Settle::safeToResend,
                                        u"sets the member's birthday; the member is read back to show what it holds"_s};
const StoreChange kCustomerEditName{KeloHttpMethod::post, u"api/member/v1/member/edit-name"_s, Settle::safeToResend,
                                    u"sets the member's name; the member is read back to show what it holds"_s};
const StoreChange kCustomerEditSex{KeloHttpMethod::post, u"api/member/v1/member/edit-sex"_s, Settle::safeToResend,
                                   u"sets the member's sex; the member is read back to show what it holds"_s};
const StoreChange kCustomerSetLevel{KeloHttpMethod::post, u"api/member/v1/member/set-level"_s, Settle::safeToResend,
                                    u"sets the member's level; the member is read back to show what it holds"_s};
const StoreChange kCustomerChangeMobile{
    KeloHttpMethod::post, u"api/member/v1/member/brandMemberChangeMobile"_s, Settle::safeToResend,
    u"sets the member's mobile; the member is read back to show the mobile it holds"_s};
const StoreChange kCustomerBlacklist{KeloHttpMethod::post, u"api/member/v1/member/blacklist-change"_s,
                                     Settle::safeToResend,
                                     u"sets the member's blacklist state; the member is read back to show it"_s};
// Binding and unbinding are settled differently: a repeated bind may count as a renewal, while an
// unbind names one card record by its id and can take effect only once.
const StoreChange kCustomerCardBind{
    KeloHttpMethod::post, u"api/application/v1/memberCard/manualBindMember"_s, Settle::toldUnknown,
    u"a binding or a renewal that another terminal could make the same way: told unknown with the member's cards "
    u"as the store lists them, which are read again before the next bind or renewal goes"_s};
const StoreChange kCustomerCardUnbind{
    KeloHttpMethod::post, u"api/application/v1/memberCard/deleteBindMember"_s, Settle::safeToResend,
    u"the store refuses to delete a deleted card again; the cards are read back to show what it holds"_s};
const StoreChange kCustomerCouponDelete{
    KeloHttpMethod::post, u"api/member/v1/member/coupon-delete"_s, Settle::safeToResend,
    u"the store refuses to delete a coupon the member no longer holds; the coupons are read back to show them"_s};
// Differs from deleting a coupon, though both name a single thing: here value may reach the
// balance, so the outcome is looked at before another redemption goes.
const StoreChange kCustomerGiftExchange{
    KeloHttpMethod::post, u"api/application/v1/giftCard/memberCardExchange"_s, Settle::toldUnknown,
    u"a redemption (a cash card adds to the balance): told unknown with the gift cards as the store lists them, "
    u"read again before the next redemption goes"_s};
// The amount is a difference, so sending twice counts twice: 50 points added and sent again after
// a lost answer would make 100. The same holds for the balance and the collect points below.
const StoreChange kCustomerCreditSend{
    KeloHttpMethod::post, u"api/member/v1/member/credit-send"_s, Settle::toldUnknown,
    u"points added or taken: told unknown with the member's points, read again before the next Confirm sends"_s};
const StoreChange kCustomerBalanceRecharge{
    KeloHttpMethod::post, u"api/member/v1/member/balance-recharge"_s, Settle::toldUnknown,
    u"balance added or taken: told unknown with the account's balance, read again before the next Confirm sends"_s};
const StoreChange kCustomerCollectAdjust{
    KeloHttpMethod::post, u"api/sale/v1/collectionPoint/member/adjust"_s, Settle::toldUnknown,
    u"collect points added or taken: told unknown with the member's collect points, read again before the next "
    u"Confirm sends"_s};
// The three refunds have a constant each because their paths differ, although the gift card and
// member card refunds share one request struct. Swapping those two constants would still compile
// and would send the refund to the other path.
const StoreChange kCustomerBalanceRefund{
    KeloHttpMethod::post, u"api/member/v1/balance/refund"_s, Settle::toldUnknown,
    u"money given back that another terminal could give back the same way: told unknown with the order as the "
    u"store shows it, read again before the next refund goes"_s};
const StoreChange kCustomerGiftRefund{
    KeloHttpMethod::post, u"api/application/v1/giftCard/refund"_s, Settle::toldUnknown,
    u"money given back that another terminal could give back the same way: told unknown with the order as the "
    u"store shows it, read again before the next refund goes"_s};
const StoreChange kCustomerCardRefund{
    KeloHttpMethod::post, u"api/application/v1/memberCard/memberCardRefund"_s, Settle::toldUnknown,
    u"money given back that another terminal could give back the same way: told unknown with the order as the "
    u"store shows it, read again before the next refund goes"_s};
// The request holds only the member and the actionCode, so a resend looks just like a second
// coupon given on purpose.
const StoreChange kCustomerSmartCouponSend{
    KeloHttpMethod::post, u"api/member/v1/operation/customerOperationCouponSend"_s, Settle::toldUnknown,
    u"a coupon given to the member: told unknown with the recommendation as the store shows it, read again before "
    u"the next send"_s};
// The request holds only the member and the text, with nothing to tell a resend from a second
// equal remark; deleting names a remark's id and has no such doubt.
const StoreChange kCustomerRemarkAdd{
    KeloHttpMethod::post, u"api/member/v1/operation/customerOperationRemarkAdd"_s, Settle::toldUnknown,
    u"a remark another terminal could add the same way: told unknown with the remarks as the store lists them, "
    u"read again before the next add"_s};
const StoreChange kCustomerRemarkDelete{
    KeloHttpMethod::post, u"api/member/v1/operation/customerOperationRemarkDelete"_s, Settle::safeToResend,
    u"deletes one remark by its id; the remarks are read back to show what the store holds"_s};

}  // namespace

// The request struct is turned into JSON and its members become the query of the get, as the body
// stays empty. The caller chooses showMsg here, whereas the list search below leaves it at
// apiCall's default.
Future<ApiOutcome<BaseApiModelEx<MemberSearchModel>>> CustomerApi::memberSearch(const AssistantMemberReq& req,
                                                                                bool showMsg) const {
    return apiCall<BaseApiModelEx<MemberSearchModel>>(u"api/store/v1/assistant/member/assistantMember"_s,
                                                      KeloHttpMethod::get, {}, req.toJson().toObject(), showMsg);
}

Future<ApiOutcome<BaseApiModelEx<MemberListSearchModel>>> CustomerApi::memberListSearch(
    const AssistantMemberReq& req) const {
    return apiCall<BaseApiModelEx<MemberListSearchModel>>(u"api/store/v1/assistant/member/assistantMemberList"_s,
                                                          KeloHttpMethod::get, {}, req.toJson().toObject());
}

// A lost answer is settled by looking the member up by mobile, so req has to carry the mobile
// being registered along with the other values that are compared.
Future<ApiOutcome<BaseApiModel>> CustomerApi::memberAdd(const AssistantMemberAddReq& req) const {
    return apiChange<BaseApiModel>(kCustomerMemberAdd, req.toJson());
}

Future<ApiOutcome<BaseApiModel>> CustomerApi::memberRegisterVerifyCodeSend(const QString& mobile,
                                                                           const QString& captchaId,
                                                                           const QString& captchaCode) const {
    // The captcha pair belongs together: captchaId says which picture captchaCode answers.
    return apiChange<BaseApiModel>(kCustomerRegisterCode, Json::object({{u"mobile"_s, mobile},
                                                                        {u"captchaId"_s, captchaId},
                                                                        {u"captchaCode"_s, captchaCode}}));
}

// Asks the store for a fresh authorisation code to show: nothing of the
// store's changes that a second ask would do twice.
Future<ApiOutcome<BaseApiModelEx<AssistantMemberAuthQrcodeResp>>> CustomerApi::assistantMemberAuthQrcodeGet() const {
    // A post through apiCall and not apiChange, so no StoreChange constant goes with it; the login
    // check below is the only other one.
    return apiCall<BaseApiModelEx<AssistantMemberAuthQrcodeResp>>(
        u"api/store/v1/assistant/member/assistantMemberAuthQrcode"_s, KeloHttpMethod::post);
}

// Only asks whether the member has authorised (polled).
Future<ApiOutcome<BaseApiModelEx<AssistantMemberCheckLoginInfoResp>>> CustomerApi::assistantMemberCheckLoginInfo(
    const QString& uniqueKey) const {
    // The uniqueKey goes in the body, the query stays empty, and showMsg is off because the
    // question is repeated while the member is expected to authorise.
    return apiCall<BaseApiModelEx<AssistantMemberCheckLoginInfoResp>>(
        u"api/store/v1/assistant/member/assistantMemberCheckLoginInfo"_s, KeloHttpMethod::post,
        Json::object({{u"uniqueKey"_s, uniqueKey}}), {}, false);
}

// Reads through DefaultNicknameAnswer and then unwraps it, so callers see the same envelope type
// as with the other calls and never meet the helper struct.
Future<ApiOutcome<BaseApiModelEx<QString>>> CustomerApi::customerDefaultNicknameGet() const {
    return apiCall<DefaultNicknameAnswer>(u"api/brand/v1/setting/getLoginDefaultMemberInfo"_s, KeloHttpMethod::get, {},
                                          {}, false)
        .map([](const ApiOutcome<DefaultNicknameAnswer>& r) {
            // mapAnswer changes only the answer inside the outcome. The envelope is copied because
            // the outcome arrives by const reference.
            return r.mapAnswer([](const DefaultNicknameAnswer& a) { return a.envelope; });
        });
}

// --- Profile and asset edits --------------------------------------------------

Future<ApiOutcome<BaseApiModel>> CustomerApi::editMemberBirthday(const BrandMemberSetBirthdayReq& req) const {
    // The answer is a plain BaseApiModel without the member's data, here and in the other profile
    // edits, so the page learns the stored value only from a separate read.
    return apiChange<BaseApiModel>(kCustomerEditBirthday, req.toJson(), {}, false);
}

Future<ApiOutcome<BaseApiModel>> CustomerApi::editMemberName(const BrandMemberSetNameReq& req) const {
    return apiChange<BaseApiModel>(kCustomerEditName, req.toJson(), {}, false);
}

Future<ApiOutcome<BaseApiModel>> CustomerApi::editMemberSex(const BrandMemberSetSexReq& req) const {
    return apiChange<BaseApiModel>(kCustomerEditSex, req.toJson(), {}, false);
}

Future<ApiOutcome<BaseApiModel>> CustomerApi::setMemberLevel(const BrandMemberSetLevelReq& req) const {
    return apiChange<BaseApiModel>(kCustomerSetLevel, req.toJson(), {}, false);
}

Future<ApiOutcome<BaseApiModel>> CustomerApi::brandMemberChangeMobile(const BrandMemberChangeMobileReq& req) const {
    return apiChange<BaseApiModel>(kCustomerChangeMobile, req.toJson());
}

// No saved brand sends brand 0: the back-end, not the terminal, decides what that means.
Future<ApiOutcome<BaseApiModel>> CustomerApi::memberBlacklistChange(qint64 memberId, qint64 state) const {
    // Read at each call and not kept, so a brand saved later counts from the next call. A null
    // prefs_ and a key that was never saved both end as 0.
    const qint64 brand = prefs_ ? prefs_->getInt(u"KELO_BRAND_ID"_s).value_or(0) : 0;
    // The state is passed on as given, without a check of its range.
    return apiChange<BaseApiModel>(
        kCustomerBlacklist, Json::object({{u"brandId"_s, brand}, {u"memberId"_s, memberId}, {u"state"_s, state}}));
}

Future<ApiOutcome<BaseApiModel>> CustomerApi::memberCardManualBind(const MemberCardManualBindReq& req) const {
    return apiChange<BaseApiModel>(kCustomerCardBind, req.toJson());
}

Future<ApiOutcome<BaseApiModel>> CustomerApi::memberCardDeleteMember(qint64 id, qint64 memberId) const {
    // Here id is the card record and memberId its holder. Both are qint64, so swapped arguments
    // would compile without a warning; the gift card exchange below has the same order.
    return apiChange<BaseApiModel>(kCustomerCardUnbind, Json::object({{u"id"_s, id}, {u"memberId"_s, memberId}}));
}

Future<ApiOutcome<BaseApiModel>> CustomerApi::memberCouponDelete(const BrandMemberCouponDeleteReq& req) const {
    return apiChange<BaseApiModel>(kCustomerCouponDelete, req.toJson(), {}, false);
}

Future<ApiOutcome<BaseApiModel>> CustomerApi::memberGiftCardExchange(qint64 id, qint64 memberId) const {
    return apiChange<BaseApiModel>(kCustomerGiftExchange, Json::object({{u"id"_s, id}, {u"memberId"_s, memberId}}),
                                   {}, false);
}

Future<ApiOutcome<BaseApiModel>> CustomerApi::creditSend(const BrandCreditSendReq& req) const {
    // The request must hold the points to add or take, not the total the member should end with;
    // its constant is settled on that footing.
    return apiChange<BaseApiModel>(kCustomerCreditSend, req.toJson());
}

Future<ApiOutcome<BaseApiModel>> CustomerApi::balanceRecharge(const BrandBalanceRechargeReq& req) const {
    return apiChange<BaseApiModel>(kCustomerBalanceRecharge, req.toJson());
}

Future<ApiOutcome<BaseApiModel>> CustomerApi::memberCollectAdjust(const MemberCollectAdjustReq& req) const {
    return apiChange<BaseApiModel>(kCustomerCollectAdjust, req.toJson());
}

Future<ApiOutcome<BaseApiModel>> CustomerApi::balanceRefund(qint64 id) const {
    // The order's id is the whole request: no amount is sent, so this call cannot ask for a part
    // of the money.
    return apiChange<BaseApiModel>(kCustomerBalanceRefund, Json::object({{u"id"_s, id}}), {}, false);
}

Future<ApiOutcome<BaseApiModel>> CustomerApi::giftCardRefund(const MemberCardRefundReq& req) const {
    // Takes the same MemberCardRefundReq as memberCardRefund, so only the method chosen by the
    // caller decides which kind of order is refunded.
    return apiChange<BaseApiModel>(kCustomerGiftRefund, req.toJson(), {}, false);
}

Future<ApiOutcome<BaseApiModel>> CustomerApi::memberCardRefund(const MemberCardRefundReq& req) const {
    return apiChange<BaseApiModel>(kCustomerCardRefund, req.toJson(), {}, false);
}

// --- Level, store balance, mobile log, collect points --------------------------

Future<ApiOutcome<BaseApiModelEx<MemberLevelListModel>>> CustomerApi::memberLevelListGet() const {
    // Takes neither body nor query, so the list is not narrowed to a member.
    return apiCall<BaseApiModelEx<MemberLevelListModel>>(u"api/member/v1/level/list"_s, KeloHttpMethod::get);
}

Future<ApiOutcome<BaseApiModelEx<MemberStoreBalanceListModel>>> CustomerApi::memberStoreBalanceListGet(
    const MemberStoreBalanceListReq& req) const {
    // Like the member search, sends the request struct as the query, so a member added to the
    // struct's JSON also shows up in the address of the get.
    return apiCall<BaseApiModelEx<MemberStoreBalanceListModel>>(u"api/member/v1/storeBalance/member-balance"_s,
                                                                KeloHttpMethod::get, {}, req.toJson().toObject());
}

Future<ApiOutcome<BaseApiModelEx<BrandMemberChangeMobileLogResp>>> CustomerApi::brandMemberChangeMobileLogGet(
    qint64 memberId) const {
    // The member's id goes under the key "id" here, while the collect point calls below use
    // "memberId".
    return apiCall<BaseApiModelEx<BrandMemberChangeMobileLogResp>>(
        u"api/member/v1/member/brandMemberChangeMobileLog"_s, KeloHttpMethod::get, {},
        customerQuery({{u"id"_s, memberId}}));
}

Future<ApiOutcome<BaseApiModelEx<MemberCollectInfoResp>>> CustomerApi::memberCollectInfoGet(qint64 memberId) const {
    return apiCall<BaseApiModelEx<MemberCollectInfoResp>>(u"api/sale/v1/collectionPoint/member/current"_s,
                                                          KeloHttpMethod::get, {},
                                                          customerQuery({{u"memberId"_s, memberId}}), false);
}

Future<ApiOutcome<BaseApiModelEx<MemberCollectRecordListModel>>> CustomerApi::memberCollectRecordGet(
    qint64 memberId, qint64 page) const {
    // The page size is fixed at 20, so 45 records come as pages of 20, 20 and 5. A caller that
    // works out whether more pages follow has to count with the same 20.
    return apiCall<BaseApiModelEx<MemberCollectRecordListModel>>(
        u"api/sale/v1/collectionPoint/member/record"_s, KeloHttpMethod::get, {},
        customerQuery({{u"memberId"_s, memberId}, {u"page"_s, page}, {u"pageSize"_s, 20}}), false);
}

// --- Customer 360 and customer operations ---------------------------------------

Future<ApiOutcome<BaseApiModelEx<CustomerOperationDetail>>> CustomerApi::customerOperationDetailGet(
    qint64 memberId, qint64 scene) const {
    // The days value is sent as 0 on each call and callers cannot set it; only scene varies.
    // CustomerOperationDetail has its own fromJson, which derives operationReady when the answer
    // holds no boolean for it.
    return apiCall<BaseApiModelEx<CustomerOperationDetail>>(
        u"api/member/v1/operation/customerOperationDetail"_s, KeloHttpMethod::get, {},
        customerQuery({{u"memberId"_s, memberId}, {u"days"_s, 0}, {u"scene"_s, scene}}), false);
}

Future<ApiOutcome<BaseApiModelEx<MemberTagDetail>>> CustomerApi::memberTagDetailGet(qint64 id) const {
    // Another call that names the member by "id". Of the member's detail, MemberTagDetail
    // describes only the registration months and the tag groups.
    return apiCall<BaseApiModelEx<MemberTagDetail>>(u"api/member/v1/member/detail"_s, KeloHttpMethod::get, {},
                                                    customerQuery({{u"id"_s, id}}), false);
}

Future<ApiOutcome<BaseApiModelEx<CustomerOperationCouponPreview>>> CustomerApi::customerOperationCouponPreviewGet(
    qint64 memberId) const {
    // This is also the read that settles a lost coupon send: the recommendation is fetched again
    // before the next one goes.
    return apiCall<BaseApiModelEx<CustomerOperationCouponPreview>>(
        u"api/member/v1/operation/customerOperationCouponPreview"_s, KeloHttpMethod::get, {},
        customerQuery({{u"memberId"_s, memberId}}), false);
}

Future<ApiOutcome<BaseApiModelEx<CustomerOperationCouponSendResult>>> CustomerApi::customerOperationCouponSend(
    qint64 memberId, const QString& actionCode) const {
    // The coupon is named by the actionCode from the preview, as its couponId is not kept. The
    // answer carries its own ok and notificationWarning, so a coupon can be given while the notice
    // to the member failed.
    return apiChange<BaseApiModelEx<CustomerOperationCouponSendResult>>(
        kCustomerSmartCouponSend, Json::object({{u"memberId"_s, memberId}, {u"actionCode"_s, actionCode}}), {}, false);
}

Future<ApiOutcome<BaseApiModelEx<CustomerOperationRemarkListData>>> CustomerApi::customerOperationRemarkListGet(
    qint64 memberId, qint64 page) const {
    // Remarks come 10 to a page, not 20 as the collect records do: 25 remarks take three pages.
    // The answer's count stands beside the list of the page.
    return apiCall<BaseApiModelEx<CustomerOperationRemarkListData>>(
        u"api/member/v1/operation/customerOperationRemarkList"_s, KeloHttpMethod::get, {},
        customerQuery({{u"memberId"_s, memberId}, {u"page"_s, page}, {u"pageSize"_s, 10}}));
}

Future<ApiOutcome<BaseApiModelEx<CustomerOperationRemarkAddData>>> CustomerApi::customerOperationRemarkAdd(
    qint64 memberId, const QString& remark) const {
    // The answer holds the added remark itself, including the id that
    // customerOperationRemarkDelete needs.
    return apiChange<BaseApiModelEx<CustomerOperationRemarkAddData>>(
        kCustomerRemarkAdd, Json::object({{u"memberId"_s, memberId}, {u"remark"_s, remark}}));
}

Future<ApiOutcome<BaseApiModel>> CustomerApi::customerOperationRemarkDelete(qint64 id) const {
    // The remark's id alone is sent, without the member, so the caller must take it from a remark
    // that was read and not from the member.
    return apiChange<BaseApiModel>(kCustomerRemarkDelete, Json::object({{u"id"_s, id}}));
}

Future<ApiOutcome<BaseApiModelEx<CustomerBehaviorRuleConfig>>> CustomerApi::customerBehaviorRuleGet() const {
    // The rules belong to the brand and not to a member, so no id is sent. The struct starts with
    // 4 purchases, 30 days and 60 days as its defaults.
    return apiCall<BaseApiModelEx<CustomerBehaviorRuleConfig>>(
        u"api/member/v1/behaviorLabel/brandMemberBehaviorSettingsGet"_s, KeloHttpMethod::get, {}, {}, false);
}

Future<ApiOutcome<BaseApiModelEx<CustomerSegmentationRuleConfig>>> CustomerApi::customerSegmentationRuleGet() const {
    // Its two windows come nested under low.day and are flattened by the RfmWindowDays codec,
    // which gives 30 days where the brand has set none.
    return apiCall<BaseApiModelEx<CustomerSegmentationRuleConfig>>(
        u"api/member/v1/member/CustomerSegmentationGetSetting"_s, KeloHttpMethod::get, {}, {}, false);
}

}  // namespace kelo
