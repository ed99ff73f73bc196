#include "request/api/base_api.h"

#include "request/kelo_http_manager.h"
#include "utils/preference_store.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcBaseApi, "kelo.base_api")

namespace kelo {

namespace {

// Reads an answer with T's reader; an answer without a body is an error of the call.
template <typename T>
Future<Result<T>> readAnswer(const QString& path, const Future<std::optional<Json>>& answer) {
    return answer.map([path](const std::optional<Json>& body) {
        if (!body) return Result<T>(Error::type(QStringLiteral("no answer from ") + path));
        return T::fromJson(*body);
    });
}

template <typename T>
Future<Result<T>> call(const QString& path, KeloHttpMethod method, const Json& data = {},
                       const Json::Object& query = {}) {
    return readAnswer<T>(path, KeloHttpManager::instance().request(path, method, data, query));
}

Json identifyValue(const QString& identify, const QString& value) {
    return Json::object({{"identify", identify}, {"value", value}});
}

}  // namespace

Future<Result<BaseApiModelEx<CheckstandTemporaryGoodsSettingSetReq>>> BaseApi::checkstandTemporaryGoodsSettingGet() const {
    return call<BaseApiModelEx<CheckstandTemporaryGoodsSettingSetReq>>(
        QStringLiteral("//api/brand/v1/setting/checkstandTemporaryGoodsSettingGet"), KeloHttpMethod::get);
}

Future<Result<BaseApiModelEx<CashDiscountModel>>> BaseApi::cashDiscountInfoGet() const {
    return call<BaseApiModelEx<CashDiscountModel>>(QStringLiteral("api/store/v1/assistant/order/getStoreCashierDiscount"),
                                                   KeloHttpMethod::get);
}

Future<std::optional<Json>> BaseApi::mqttConnectable(const QString& deviceId) const {
    return KeloHttpManager::instance().request(QStringLiteral("api/store/v1/store/storeMqttTest"), KeloHttpMethod::post,
                                               Json::object({{"deviceId", deviceId}}));
}

Future<Result<StorePermInterface>> BaseApi::storePermGet() const {
    return call<StorePermInterface>(QStringLiteral("api/store/v1/store/getPerm"), KeloHttpMethod::get);
}

Future<Result<BaseApiModel>> BaseApi::storePermSet(const StorePermModel& model) const {
    return call<BaseApiModel>(QStringLiteral("api/store/v1/store/setPerm"), KeloHttpMethod::post, model.toJson());
}

Future<Result<BaseApiModelEx<IsSingleStoreModel>>> BaseApi::isSingleStoreGet() const {
    return call<BaseApiModelEx<IsSingleStoreModel>>(QStringLiteral("api/store/v1/assistant/user/is-single-store"),
                                                    KeloHttpMethod::get);
}

Future<Result<BaseApiModelEx<GeneralSettingInterfaceModel>>> BaseApi::generalSettingGet() const {
    return call<BaseApiModelEx<GeneralSettingInterfaceModel>>(QStringLiteral("/api/brand/v1/setting/get"),
                                                              KeloHttpMethod::get);
}

Future<Result<GoodsSettingInterface>> BaseApi::getGoodsSetting() const {
    return call<GoodsSettingInterface>(QStringLiteral("api/brand/v1/setting/getGoodsSetting"), KeloHttpMethod::get);
}

Future<Result<UsrInfoInterface>> BaseApi::usrInfoGet() const {
    return call<UsrInfoInterface>(QStringLiteral("api/store/v1/assistant/user/get-info"), KeloHttpMethod::get);
}

Future<Result<StoreInfoInterface>> BaseApi::storeInfoGet(const Json::Object& query) const {
    return call<StoreInfoInterface>(QStringLiteral("api/store/v1/store/get"), KeloHttpMethod::get, {}, query);
}

Future<Result<BaseApiModel>> BaseApi::storeInfoSave(const QString& identify, const QString& value) const {
    return call<BaseApiModel>(QStringLiteral("api/store/v1/store/store-save-type"), KeloHttpMethod::post,
                              identifyValue(identify, value));
}

Future<Result<BaseApiModel>> BaseApi::brandInfoSave(const QString& identify, const QString& value) const {
    return call<BaseApiModel>(QStringLiteral("api/brand/v1/brand/save-type"), KeloHttpMethod::post,
                              identifyValue(identify, value));
}

Future<Result<PadCashStoreLoginInterface>> BaseApi::padCashStoreLogin() const {
    return call<PadCashStoreLoginInterface>(QStringLiteral("api/store/v1/assistant/handover/padCashStoreLogin"),
                                            KeloHttpMethod::post);
}

Future<Result<BaseApiModelEx<AllStoreListModel>>> BaseApi::allStoreListGet() const {
    return call<BaseApiModelEx<AllStoreListModel>>(QStringLiteral("/api/store/v1/store/get-list"), KeloHttpMethod::get,
                                                   {}, {{QStringLiteral("pageSize"), Json(999999)}});
}

Future<Result<BaseApiModelEx<BrandExpressListResp>>> BaseApi::brandExpressListGet() const {
    return call<BaseApiModelEx<BrandExpressListResp>>(QStringLiteral("/api/brand/v1/brandExpressList"),
                                                      KeloHttpMethod::get);
}

Future<Result<CustomerInfoInterface>> BaseApi::customerInfoGet() const {
    Json::Object query;
    if (!prefs_) {
        qCWarning(lcBaseApi) << "customer info asked without a preference store: no brand id sent";
    } else if (std::optional<qint64> brand = prefs_->getInt(QStringLiteral("KELO_CURRENT_BRAND_ID"))) {
        query.emplace_back(QStringLiteral("brandId"), Json(*brand));
    }
    return call<CustomerInfoInterface>(QStringLiteral("api/common/v1/customer/customer-info"), KeloHttpMethod::get, {},
                                       query);
}

Future<Result<BaseApiModelEx<PriceSmallSettingInterfaceModel>>> BaseApi::priceSmallGet() const {
    return call<BaseApiModelEx<PriceSmallSettingInterfaceModel>>(
        QStringLiteral("/api/store/v1/assistant/setting/priceSmallSetting"), KeloHttpMethod::get);
}

Future<Result<BaseApiModelEx<OrderGoodsBookingOrderCountResp>>> BaseApi::goodsBookingOrderCountGet() const {
    return call<BaseApiModelEx<OrderGoodsBookingOrderCountResp>>(
        QStringLiteral("/api/order/v1/order/goodsBookingOrderCount"), KeloHttpMethod::get);
}

Future<Result<BaseApiModelEx<FileUploadResp>>> BaseApi::globalUpload(const MultipartForm& formData,
                                                                       UploadProgress progress) const {
    const QString path = QStringLiteral("api/common/v1/attach/global-upload");
    return readAnswer<BaseApiModelEx<FileUploadResp>>(
        path, KeloHttpManager::instance().request(path, KeloHttpMethod::post, formData.body(), std::move(progress)));
}

}  // namespace kelo
