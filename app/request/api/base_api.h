#pragma once
// The back-end operations of the application core that no feature area owns:
// what the global state loads at sign-in (store, user, brand settings,
// permissions, the single-store flag, the cashier discounts, the
// temporary-goods setting, the shift login), shared questions (all stores
// of the brand, express companies, the customer-service contact, the
// price-rounding switch, the goods-booking count), saves of single store and
// brand properties, file uploads, and the push client's broker access and
// test push.
//
// Each method maps to one path of the back-end and leaves transport, headers,
// envelope toasts and local error codes to KeloHttpManager. It completes with
// the answer read by its model's reader, or with an error when the client
// handed back no body or the reader rejected it; a non-zero code is no error
// here (the answer carries it, after the client's toast).
//
//   BaseApi(prefs).storeInfoGet({{"id", storeId}}).then(this, [this](const Result<StoreInfoInterface>& r) {
//       if (!r || r->code != 0 || !r->data) return;  // keep what we had
//       ...
//   });
#include "pages/checkstand/models/cashier_discount_models.h"
#include "request/api/multipart_form.h"
#include "request/models/base_api_model.h"
#include "request/models/mqtt_info_model.h"
#include "request/models/settings_models.h"
#include "request/models/store_models.h"
#include "utils/future.h"
#include "utils/json/json.h"

#include <QString>

#include <optional>

namespace kelo {

class PreferenceStore;

class BaseApi {
public:
    // `preferences` (not owned) is read by customerInfoGet at the time of the
    // call; without it that call names no brand.
    explicit BaseApi(const PreferenceStore* preferences = nullptr) : prefs_(preferences) {}

    // GET "//api/brand/v1/setting/checkstandTemporaryGoodsSettingGet" (the two slashes are the back-end's).
    Future<Result<BaseApiModelEx<CheckstandTemporaryGoodsSettingSetReq>>> checkstandTemporaryGoodsSettingGet() const;
    // The store's cashier discounts.
    Future<Result<BaseApiModelEx<CashDiscountModel>>> cashDiscountInfoGet() const;
    // GET "api/store/v1/store/get-mqtt-key": the push broker's host, port and password.
    Future<Result<MqttInfoInterface>> mqttServeInfoGet() const;
    // POST "api/store/v1/store/storeMqttTest" {"deviceId"}: the back-end answers with a test push;
    // the body comes back unread.
    Future<std::optional<Json>> mqttConnectable(const QString& deviceId) const;
    Future<Result<StorePermInterface>> storePermGet() const;
    // POST "api/store/v1/store/setPerm" with the permissions as the body.
    Future<Result<BaseApiModel>> storePermSet(const StorePermModel& model) const;
    Future<Result<BaseApiModelEx<IsSingleStoreModel>>> isSingleStoreGet() const;
    Future<Result<BaseApiModelEx<GeneralSettingInterfaceModel>>> generalSettingGet() const;
    Future<Result<GoodsSettingInterface>> getGoodsSetting() const;
    Future<Result<UsrInfoInterface>> usrInfoGet() const;
    // GET "api/store/v1/store/get" with the given query ({"id": storeId}); an empty one sends none.
    Future<Result<StoreInfoInterface>> storeInfoGet(const Json::Object& query) const;
    // Saves one store property ("name", "mobile").
    Future<Result<BaseApiModel>> storeInfoSave(const QString& identify, const QString& value) const;
    // Saves one brand property ("name", "logo" with the uploaded file's address).
    Future<Result<BaseApiModel>> brandInfoSave(const QString& identify, const QString& value) const;
    // POST "api/store/v1/assistant/handover/padCashStoreLogin", no body.
    Future<Result<PadCashStoreLoginInterface>> padCashStoreLogin() const;
    // The whole store list of the brand in one page (page size 999999).
    Future<Result<BaseApiModelEx<AllStoreListModel>>> allStoreListGet() const;
    Future<Result<BaseApiModelEx<BrandExpressListResp>>> brandExpressListGet() const;
    // With {"brandId"} when the preference "KELO_CURRENT_BRAND_ID" holds an integer, else no query.
    Future<Result<CustomerInfoInterface>> customerInfoGet() const;
    Future<Result<BaseApiModelEx<PriceSmallSettingInterfaceModel>>> priceSmallGet() const;
    Future<Result<BaseApiModelEx<OrderGoodsBookingOrderCountResp>>> goodsBookingOrderCountGet() const;
    // POST "api/common/v1/attach/global-upload" with the form (ImageUploader builds it).
    Future<Result<BaseApiModelEx<FileUploadResp>>> globalUpload(const MultipartForm& formData,
                                                                UploadProgress progress = {}) const;

private:
    const PreferenceStore* prefs_;
};

}  // namespace kelo
