/*
 * Sends the application core's requests and turns the answers into typed outcomes. Plain reads
 * hand a path and a method to apiCall, while changes go through apiChange with a StoreChange
 * constant that carries both. The file upload goes straight to KeloHttpManager and sorts its
 * answer into taken, refused or unknown here. The methods share no state but the optional
 * preference pointer and need no order among themselves.
 */
#include "request/api/base_api.h"

#include "i18n/translations.h"
#include "request/api_call.h"
#include "request/store_change.h"
#include "utils/preference_store.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBaseApi, "kelo.base_api")

namespace kelo {

namespace {

using namespace Qt::StringLiterals;

// Body shared by the store and brand saves, for example {"identify": "name", "value": "Corner
// Shop"}. It does not say whose property is meant; only the path of the request does.
Json identifyValue(const QString& identify, const QString& value) {
    return Json::object({{"identify", identify}, {"value", value}});
}

// In these constants the closing text is the ground for the Settle value before it. safeToResend
// holds only as long as repeating the request does no harm, so whoever changes what an endpoint is
// used for has to check that sentence again.
const StoreChange kBaseMqttTest{KeloHttpMethod::post, u"api/store/v1/store/storeMqttTest"_s, Settle::safeToResend,
                                u"it asks for one more test push"_s};
const StoreChange kBasePermSet{KeloHttpMethod::post, u"api/store/v1/store/setPerm"_s, Settle::safeToResend,
                               u"it sets the store's permissions; they are read back after a lost answer"_s};
const StoreChange kBaseStoreSave{KeloHttpMethod::post, u"api/store/v1/store/store-save-type"_s, Settle::safeToResend,
                                 u"it sets one store property; the store is read back after a lost answer"_s};
const StoreChange kBaseBrandSave{KeloHttpMethod::post, u"api/brand/v1/brand/save-type"_s, Settle::safeToResend,
                                 u"it sets one brand property; the saved value is shown only once answered"_s};
const StoreChange kBaseShiftSignIn{KeloHttpMethod::post, u"api/store/v1/assistant/handover/padCashStoreLogin"_s,
                                   Settle::safeToResend,
                                   u"it signs the terminal's cashier in: a second one leaves them signed in"_s};
// globalUpload takes only the path from this entry. It names the POST method itself and does not
// pass the Settle value on, so changing either of them here does not change the upload.
const StoreChange kBaseUpload{KeloHttpMethod::post, u"api/common/v1/attach/global-upload"_s, Settle::safeToResend,
                              u"a second upload stores another copy and names it; only the address answered is saved"_s};

}  // namespace

// Paths in this file begin with no slash, one or two, and are handed on exactly as spelled. Making
// them uniform would change the strings that apiCall receives.
Future<ApiOutcome<BaseApiModelEx<CheckstandTemporaryGoodsSettingSetReq>>> BaseApi::checkstandTemporaryGoodsSettingGet() const {
    return apiCall<BaseApiModelEx<CheckstandTemporaryGoodsSettingSetReq>>(
        QStringLiteral("//api/brand/v1/setting/checkstandTemporaryGoodsSettingGet"), KeloHttpMethod::get);
}

Future<ApiOutcome<BaseApiModelEx<CashDiscountModel>>> BaseApi::cashDiscountInfoGet() const {
    return apiCall<BaseApiModelEx<CashDiscountModel>>(QStringLiteral("api/store/v1/assistant/order/getStoreCashierDiscount"),
                                                   KeloHttpMethod::get);
}

Future<ApiOutcome<MqttInfoInterface>> BaseApi::mqttServeInfoGet() const {
    return apiCall<MqttInfoInterface>(QStringLiteral("api/store/v1/store/get-mqtt-key"), KeloHttpMethod::get);
}

Future<ApiOutcome<BaseApiModel>> BaseApi::mqttConnectable(const QString& deviceId) const {
    return apiChange<BaseApiModel>(kBaseMqttTest, Json::object({{"deviceId", deviceId}}));
}

Future<ApiOutcome<StorePermInterface>> BaseApi::storePermGet() const {
    return apiCall<StorePermInterface>(QStringLiteral("api/store/v1/store/getPerm"), KeloHttpMethod::get);
}

// The model's JSON is the whole body, with no wrapper around it, so whatever toJson() writes or
// leaves out is what the back-end gets.
Future<ApiOutcome<BaseApiModel>> BaseApi::storePermSet(const StorePermModel& model) const {
    return apiChange<BaseApiModel>(kBasePermSet, model.toJson());
}

Future<ApiOutcome<BaseApiModelEx<IsSingleStoreModel>>> BaseApi::isSingleStoreGet() const {
    return apiCall<BaseApiModelEx<IsSingleStoreModel>>(QStringLiteral("api/store/v1/assistant/user/is-single-store"),
                                                    KeloHttpMethod::get);
}

Future<ApiOutcome<BaseApiModelEx<GeneralSettingInterfaceModel>>> BaseApi::generalSettingGet() const {
    return apiCall<BaseApiModelEx<GeneralSettingInterfaceModel>>(QStringLiteral("/api/brand/v1/setting/get"),
                                                              KeloHttpMethod::get);
}

Future<ApiOutcome<GoodsSettingInterface>> BaseApi::getGoodsSetting() const {
    return apiCall<GoodsSettingInterface>(QStringLiteral("api/brand/v1/setting/getGoodsSetting"), KeloHttpMethod::get);
}

Future<ApiOutcome<UsrInfoInterface>> BaseApi::usrInfoGet() const {
    return apiCall<UsrInfoInterface>(QStringLiteral("api/store/v1/assistant/user/get-info"), KeloHttpMethod::get);
}

// The query is the fourth argument; the empty braces hold the third place so that it does not
// slide into it.
Future<ApiOutcome<StoreInfoInterface>> BaseApi::storeInfoGet(const Json::Object& query) const {
    return apiCall<StoreInfoInterface>(QStringLiteral("api/store/v1/store/get"), KeloHttpMethod::get, {}, query);
}

Future<ApiOutcome<BaseApiModel>> BaseApi::storeInfoSave(const QString& identify, const QString& value) const {
    return apiChange<BaseApiModel>(kBaseStoreSave, identifyValue(identify, value));
}

Future<ApiOutcome<BaseApiModel>> BaseApi::brandInfoSave(const QString& identify, const QString& value) const {
    return apiChange<BaseApiModel>(kBaseBrandSave, identifyValue(identify, value));
}

Future<ApiOutcome<PadCashStoreLoginInterface>> BaseApi::padCashStoreLogin() const {
    return apiChange<PadCashStoreLoginInterface>(kBaseShiftSignIn);
}

// One request is made and no further page is asked for, so a list cut short by the back-end would
// reach the caller as it is.
Future<ApiOutcome<BaseApiModelEx<AllStoreListModel>>> BaseApi::allStoreListGet() const {
    return apiCall<BaseApiModelEx<AllStoreListModel>>(QStringLiteral("/api/store/v1/store/get-list"), KeloHttpMethod::get,
                                                   {}, {{QStringLiteral("pageSize"), Json(999999)}});
}

Future<ApiOutcome<BaseApiModelEx<BrandExpressListResp>>> BaseApi::brandExpressListGet() const {
    return apiCall<BaseApiModelEx<BrandExpressListResp>>(QStringLiteral("/api/brand/v1/brandExpressList"),
                                                      KeloHttpMethod::get);
}

// The query has three cases. Without a store it stays empty and a warning is logged; with a store
// but no integer under the key it stays empty silently; with 42 stored it becomes brandId 42. The
// null check cannot notice a store that has been destroyed, so the store must outlive this
// object's calls.
Future<ApiOutcome<CustomerInfoInterface>> BaseApi::customerInfoGet() const {
    Json::Object query;
    if (!prefs_) {
        qCWarning(lcBaseApi) << "customer info asked without a preference store: no brand id sent";
    } else if (std::optional<qint64> brand = prefs_->getInt(QStringLiteral("KELO_CURRENT_BRAND_ID"))) {
        query.emplace_back(QStringLiteral("brandId"), Json(*brand));
    }
    return apiCall<CustomerInfoInterface>(QStringLiteral("api/common/v1/customer/customer-info"), KeloHttpMethod::get, {},
                                       query);
}

Future<ApiOutcome<BaseApiModelEx<PriceSmallSettingInterfaceModel>>> BaseApi::priceSmallGet() const {
    return apiCall<BaseApiModelEx<PriceSmallSettingInterfaceModel>>(
        QStringLiteral("/api/store/v1/assistant/setting/priceSmallSetting"), KeloHttpMethod::get);
}

Future<ApiOutcome<BaseApiModelEx<OrderGoodsBookingOrderCountResp>>> BaseApi::goodsBookingOrderCountGet() const {
    return apiCall<BaseApiModelEx<OrderGoodsBookingOrderCountResp>>(
        QStringLiteral("/api/order/v1/order/goodsBookingOrderCount"), KeloHttpMethod::get);
}

// The answer arrives after this method has returned, so the continuation captures a copy of the
// path and nothing of this object. A temporary BaseApi may therefore be gone by then.
Future<ApiOutcome<BaseApiModelEx<FileUploadResp>>> BaseApi::globalUpload(const MultipartForm& formData,
                                                                           UploadProgress progress) const {
    const QString path = kBaseUpload.path();
    // A form is no JSON body: the outcome is read from the client's answer,
    // its local failure map standing for an unknown outcome.
    return KeloHttpManager::instance()
        .request(path, KeloHttpMethod::post, formData.body(), std::move(progress), true)
        .map([path](const std::optional<Json>& body) {
            using Answer = ApiOutcome<BaseApiModelEx<FileUploadResp>>;
            // An unreadable answer ends as unknown, not refused: the back-end may have stored the
            // file even though its reply could not be parsed. answerUnread tells this case from
            // the failures reported by the client.
            Result<BaseApiModelEx<FileUploadResp>> read = readAnswerBody<BaseApiModelEx<FileUploadResp>>(path, body);
            if (!read)
                return Answer::unknown({.told = t().feedback.dataParseFailed(read.error().message), .answerUnread = true});
            // The client's own map of a failure (told by the client: a form
            // goes with its messages on).
            if (KeloHttpManager::isUnansweredCode(read->code) || (read->code >= 410 && read->code <= 413))
                return Answer::unknown({.told = read->msg});
            // Must come after the check for the client's own codes, which are not zero either: 410
            // to 413, both ends included, would otherwise count as a refusal by the back-end. The
            // model is copied here because its code and message are read in the same call.
            if (read->code != 0) return Answer::refused({read->code, read->msg}, *read);
            // Code 0 is what remains. This is the last use of the result, so the model is moved
            // out instead of copied.
            return Answer::taken(std::move(read).value());
        });
}

}  // namespace kelo
