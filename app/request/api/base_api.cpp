#include "request/api/base_api.h"

#include "request/api_call.h"
#include "utils/preference_store.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBaseApi, "kelo.base_api")

namespace kelo {

namespace {

Json identifyValue(const QString& identify, const QString& value) {
    return Json::object({{"identify", identify}, {"value", value}});
}

}  // namespace

Future<Result<BaseApiModelEx<CheckstandTemporaryGoodsSettingSetReq>>> BaseApi::checkstandTemporaryGoodsSettingGet() const {
    return legacyApiCall<BaseApiModelEx<CheckstandTemporaryGoodsSettingSetReq>>(
        QStringLiteral("//api/brand/v1/setting/checkstandTemporaryGoodsSettingGet"), KeloHttpMethod::get);
}

Future<Result<BaseApiModelEx<CashDiscountModel>>> BaseApi::cashDiscountInfoGet() const {
    return legacyApiCall<BaseApiModelEx<CashDiscountModel>>(QStringLiteral("api/store/v1/assistant/order/getStoreCashierDiscount"),
                                                   KeloHttpMethod::get);
}

Future<Result<MqttInfoInterface>> BaseApi::mqttServeInfoGet() const {
    return legacyApiCall<MqttInfoInterface>(QStringLiteral("api/store/v1/store/get-mqtt-key"), KeloHttpMethod::get);
}

Future<std::optional<Json>> BaseApi::mqttConnectable(const QString& deviceId) const {
    return KeloHttpManager::instance().request(QStringLiteral("api/store/v1/store/storeMqttTest"), KeloHttpMethod::post,
                                               Json::object({{"deviceId", deviceId}}));
}

Future<Result<StorePermInterface>> BaseApi::storePermGet() const {
    return legacyApiCall<StorePermInterface>(QStringLiteral("api/store/v1/store/getPerm"), KeloHttpMethod::get);
}

Future<Result<BaseApiModel>> BaseApi::storePermSet(const StorePermModel& model) const {
    return legacyApiCall<BaseApiModel>(QStringLiteral("api/store/v1/store/setPerm"), KeloHttpMethod::post, model.toJson());
}

Future<Result<BaseApiModelEx<IsSingleStoreModel>>> BaseApi::isSingleStoreGet() const {
    return legacyApiCall<BaseApiModelEx<IsSingleStoreModel>>(QStringLiteral("api/store/v1/assistant/user/is-single-store"),
                                                    KeloHttpMethod::get);
}

Future<Result<BaseApiModelEx<GeneralSettingInterfaceModel>>> BaseApi::generalSettingGet() const {
    return legacyApiCall<BaseApiModelEx<GeneralSettingInterfaceModel>>(QStringLiteral("/api/brand/v1/setting/get"),
                                                              KeloHttpMethod::get);
}

Future<Result<GoodsSettingInterface>> BaseApi::getGoodsSetting() const {
    return legacyApiCall<GoodsSettingInterface>(QStringLiteral("api/brand/v1/setting/getGoodsSetting"), KeloHttpMethod::get);
}

Future<Result<UsrInfoInterface>> BaseApi::usrInfoGet() const {
    return legacyApiCall<UsrInfoInterface>(QStringLiteral("api/store/v1/assistant/user/get-info"), KeloHttpMethod::get);
}

Future<Result<StoreInfoInterface>> BaseApi::storeInfoGet(const Json::Object& query) const {
    return legacyApiCall<StoreInfoInterface>(QStringLiteral("api/store/v1/store/get"), KeloHttpMethod::get, {}, query);
}

Future<Result<BaseApiModel>> BaseApi::storeInfoSave(const QString& identify, const QString& value) const {
    return legacyApiCall<BaseApiModel>(QStringLiteral("api/store/v1/store/store-save-type"), KeloHttpMethod::post,
                              identifyValue(identify, value));
}

Future<Result<BaseApiModel>> BaseApi::brandInfoSave(const QString& identify, const QString& value) const {
    return legacyApiCall<BaseApiModel>(QStringLiteral("api/brand/v1/brand/save-type"), KeloHttpMethod::post,
                              identifyValue(identify, value));
}

Future<Result<PadCashStoreLoginInterface>> BaseApi::padCashStoreLogin() const {
    return legacyApiCall<PadCashStoreLoginInterface>(QStringLiteral("api/store/v1/assistant/handover/padCashStoreLogin"),
                                            KeloHttpMethod::post);
}

Future<Result<BaseApiModelEx<AllStoreListModel>>> BaseApi::allStoreListGet() const {
    return legacyApiCall<BaseApiModelEx<AllStoreListModel>>(QStringLiteral("/api/store/v1/store/get-list"), KeloHttpMethod::get,
                                                   {}, {{QStringLiteral("pageSize"), Json(999999)}});
}

Future<Result<BaseApiModelEx<BrandExpressListResp>>> BaseApi::brandExpressListGet() const {
    return legacyApiCall<BaseApiModelEx<BrandExpressListResp>>(QStringLiteral("/api/brand/v1/brandExpressList"),
                                                      KeloHttpMethod::get);
}

Future<Result<CustomerInfoInterface>> BaseApi::customerInfoGet() const {
    Json::Object query;
    if (!prefs_) {
        qCWarning(lcBaseApi) << "customer info asked without a preference store: no brand id sent";
    } else if (std::optional<qint64> brand = prefs_->getInt(QStringLiteral("KELO_CURRENT_BRAND_ID"))) {
        query.emplace_back(QStringLiteral("brandId"), Json(*brand));
    }
    return legacyApiCall<CustomerInfoInterface>(QStringLiteral("api/common/v1/customer/customer-info"), KeloHttpMethod::get, {},
                                       query);
}

Future<Result<BaseApiModelEx<PriceSmallSettingInterfaceModel>>> BaseApi::priceSmallGet() const {
    return legacyApiCall<BaseApiModelEx<PriceSmallSettingInterfaceModel>>(
        QStringLiteral("/api/store/v1/assistant/setting/priceSmallSetting"), KeloHttpMethod::get);
}

Future<Result<BaseApiModelEx<OrderGoodsBookingOrderCountResp>>> BaseApi::goodsBookingOrderCountGet() const {
    return legacyApiCall<BaseApiModelEx<OrderGoodsBookingOrderCountResp>>(
        QStringLiteral("/api/order/v1/order/goodsBookingOrderCount"), KeloHttpMethod::get);
}

Future<Result<BaseApiModelEx<FileUploadResp>>> BaseApi::globalUpload(const MultipartForm& formData,
                                                                       UploadProgress progress) const {
    const QString path = QStringLiteral("api/common/v1/attach/global-upload");
    return readApiAnswer<BaseApiModelEx<FileUploadResp>>(
        path, KeloHttpManager::instance().request(path, KeloHttpMethod::post, formData.body(), std::move(progress)));
}

}  // namespace kelo
