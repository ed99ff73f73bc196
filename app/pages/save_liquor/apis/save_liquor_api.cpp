/*
 * Turns each saved-liquor endpoint into one method that sends a single request and hands its
 * future back untouched. Reads and the take-out check go through apiCall; a deposit, a take-out, a
 * postponement and the sending of a code go through apiChange with a StoreChange, which fixes the
 * method, the path and how a lost answer is settled. No order of calls is kept here: the caller
 * reads the settings, asks for a code when openVerify is 1, and puts that code into the take-out's
 * request.
 */
#include "pages/save_liquor/apis/save_liquor_api.h"

#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;

namespace {
// An add cannot simply be repeated: the first send may have been taken although its answer was
// lost, and a second would store another deposit.
const StoreChange kSaveLiquorAddOrder{
    KeloHttpMethod::post, u"api/store/v1/assistant/saveLiquor/addOrder"_s, Settle::toldUnknown,
    u"the member's deposits are read back and told; no record names this deposit apart from another terminal's"_s};
// The request carries quantities to take, not a final stock, so a repeat could take them out
// twice.
const StoreChange kSaveLiquorGetLiquor{
    KeloHttpMethod::post, u"api/store/v1/assistant/saveLiquor/getLiquor"_s, Settle::toldUnknown,
    u"the order is read back and what is left told; a new take-out starts from the store's quantities"_s};
const StoreChange kSaveLiquorVerifyCode{
    KeloHttpMethod::post, u"api/store/v1/assistant/saveLiquor/getLiquorVerifyCode"_s, Settle::safeToResend,
    u"sends the member the take-out code once more"_s};
// Repeating this is harmless only because the body holds final dates: 2027-01-17 sent twice is
// still 2027-01-17. A body that said "so many days more" would need another Settle.
const StoreChange kSaveLiquorPostpone{
    KeloHttpMethod::post, u"api/store/v1/assistant/saveLiquor/postpone"_s, Settle::safeToResend,
    u"sets the lines' expiry dates to the dates sent; the order is read back"_s};
}  // namespace

Future<ApiOutcome<BaseApiModelEx<SaveLiquorOrderListResp>>> SaveLiquorApi::saveLiquorOrderListGet(
    const SaveLiquorOrderListReq& req) const {
    // The third argument is the body, as the POST below uses it; a GET leaves it empty and passes
    // its parameters in the fourth.
    return apiCall<BaseApiModelEx<SaveLiquorOrderListResp>>(kBase + u"orderList"_s, KeloHttpMethod::get, {},
                                                            req.toJson().toObject());
}

Future<ApiOutcome<BaseApiModelEx<SaveLiquorOrderDetailResp>>> SaveLiquorApi::saveLiquorOrderListDetail(qint64 id) const {
    return apiCall<BaseApiModelEx<SaveLiquorOrderDetailResp>>(kBase + u"orderDetail"_s, KeloHttpMethod::get, {},
                                                              Json::Object{{u"id"_s, Json(id)}});
}

Future<ApiOutcome<BaseApiModel>> SaveLiquorApi::saveLiquorOrderCreate(const SaveLiquorOrderCreateReq& req) const {
    return apiChange<BaseApiModel>(kSaveLiquorAddOrder, req.toJson());
}

// Takes the same request type as saveLiquorGetLiquor, so a caller can check a take-out and then
// send the very same one.
Future<ApiOutcome<BaseApiModel>> SaveLiquorApi::saveLiquorGetLiquorCheck(const SaveLiquorGetLiquorReq& req) const {
    // Only asks whether the take-out may be done.
    return apiCall<BaseApiModel>(kBase + u"getLiquorCheck"_s, KeloHttpMethod::post, req.toJson());
}

Future<ApiOutcome<BaseApiModel>> SaveLiquorApi::getLiquorVerifyCode(qint64 memberId, const QString& captchaId,
                                                                const QString& captchaCode) const {
    return apiChange<BaseApiModel>(
        kSaveLiquorVerifyCode,
        Json::object({{"memberId", memberId}, {"captchaId", captchaId}, {"captchaCode", captchaCode}}));
}

Future<ApiOutcome<BaseApiModel>> SaveLiquorApi::saveLiquorGetLiquor(const SaveLiquorGetLiquorReq& req) const {
    return apiChange<BaseApiModel>(kSaveLiquorGetLiquor, req.toJson());
}

Future<ApiOutcome<BaseApiModel>> SaveLiquorApi::saveLiquorPostpone(const SaveLiquorPostponeReq& req) const {
    return apiChange<BaseApiModel>(kSaveLiquorPostpone, req.toJson());
}

Future<ApiOutcome<BaseApiModelEx<SaveLiquorGetSettingResp>>> SaveLiquorApi::getSaveLiquorSetting() const {
    return apiCall<BaseApiModelEx<SaveLiquorGetSettingResp>>(kBase + u"getSetting"_s, KeloHttpMethod::get);
}

// One call reads one kind of record, 1 for take-outs or 2 for postponements; the log drawer
// therefore fetches for each tab.
Future<ApiOutcome<BaseApiModelEx<SaveLiquorOrderRecordResp>>> SaveLiquorApi::orderRecordGet(qint64 orderId,
                                                                                       qint64 recordType) const {
    return apiCall<BaseApiModelEx<SaveLiquorOrderRecordResp>>(
        kBase + u"orderRecord"_s, KeloHttpMethod::get, {},
        Json::Object{{u"orderId"_s, Json(orderId)}, {u"recordType"_s, Json(recordType)}});
}

Future<ApiOutcome<BaseApiModelEx<SaveLiquorCabinetListResp>>> SaveLiquorApi::cabinetListGet(qint64 storeId) const {
    return apiCall<BaseApiModelEx<SaveLiquorCabinetListResp>>(
        kAppBase + u"cabinetList"_s, KeloHttpMethod::get, {},
        Json::Object{{u"storeId"_s, Json(storeId)}, {u"isPop"_s, Json(qint64(1))}});
}

// Asks for one page of 9999 rows in place of paging, and only for numbers in state 1. The answer
// is not followed by a further page.
Future<ApiOutcome<BaseApiModelEx<SaveLiquorCabinetNumberListResp>>> SaveLiquorApi::cabinetNumberListGet(
    qint64 storeId, qint64 cabinetId) const {
    return apiCall<BaseApiModelEx<SaveLiquorCabinetNumberListResp>>(
        kAppBase + u"cabinetNumberList"_s, KeloHttpMethod::get, {},
        Json::Object{{u"storeId"_s, Json(storeId)},
                     {u"cabinetId"_s, Json(cabinetId)},
                     {u"pageSize"_s, Json(qint64(9999))},
                     {u"state"_s, Json(qint64(1))}});
}

}  // namespace kelo
