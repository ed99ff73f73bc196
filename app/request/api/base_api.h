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
// one of three outcomes (request/api_outcome.h): taken (read by its model's
// reader), refused (after the client's toast) or unknown. The saves, the
// permissions, the shift sign-in, the upload and the test push change the
// store: their lost answer is the caller's to tell.
//
//   BaseApi(prefs).storeInfoGet({{"id", storeId}}).then(this, [this](const ApiOutcome<StoreInfoInterface>& r) {
//       const StoreInfoInterface* a = r.taken();
//       if (!a || !a->data) return;  // keep what we had
//       ...
//   });
#include "pages/checkstand/models/cashier_discount_models.h"
#include "request/api/multipart_form.h"
#include "request/api_outcome.h"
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
    Future<ApiOutcome<BaseApiModelEx<CheckstandTemporaryGoodsSettingSetReq>>> checkstandTemporaryGoodsSettingGet() const;
    // The store's cashier discounts.
    Future<ApiOutcome<BaseApiModelEx<CashDiscountModel>>> cashDiscountInfoGet() const;
    // GET "api/store/v1/store/get-mqtt-key": the push broker's host, port and password.
    Future<ApiOutcome<MqttInfoInterface>> mqttServeInfoGet() const;
    // POST "api/store/v1/store/storeMqttTest" {"deviceId"}: the back-end answers with a test push.
    Future<ApiOutcome<BaseApiModel>> mqttConnectable(const QString& deviceId) const;
    Future<ApiOutcome<StorePermInterface>> storePermGet() const;
    // POST "api/store/v1/store/setPerm" with the permissions as the body.
    Future<ApiOutcome<BaseApiModel>> storePermSet(const StorePermModel& model) const;
    Future<ApiOutcome<BaseApiModelEx<IsSingleStoreModel>>> isSingleStoreGet() const;
    Future<ApiOutcome<BaseApiModelEx<GeneralSettingInterfaceModel>>> generalSettingGet() const;
    Future<ApiOutcome<GoodsSettingInterface>> getGoodsSetting() const;
    Future<ApiOutcome<UsrInfoInterface>> usrInfoGet() const;
    // GET "api/store/v1/store/get" with the given query ({"id": storeId}); an empty one sends none.
    Future<ApiOutcome<StoreInfoInterface>> storeInfoGet(const Json::Object& query) const;
    // Saves one store property ("name", "mobile").
    Future<ApiOutcome<BaseApiModel>> storeInfoSave(const QString& identify, const QString& value) const;
    // Saves one brand property ("name", "logo" with the uploaded file's address).
    Future<ApiOutcome<BaseApiModel>> brandInfoSave(const QString& identify, const QString& value) const;
    // POST "api/store/v1/assistant/handover/padCashStoreLogin", no body.
    Future<ApiOutcome<PadCashStoreLoginInterface>> padCashStoreLogin() const;
    // The whole store list of the brand in one page (page size 999999).
    Future<ApiOutcome<BaseApiModelEx<AllStoreListModel>>> allStoreListGet() const;
    Future<ApiOutcome<BaseApiModelEx<BrandExpressListResp>>> brandExpressListGet() const;
    // With {"brandId"} when the preference "KELO_CURRENT_BRAND_ID" holds an integer, else no query.
    Future<ApiOutcome<CustomerInfoInterface>> customerInfoGet() const;
    Future<ApiOutcome<BaseApiModelEx<PriceSmallSettingInterfaceModel>>> priceSmallGet() const;
    Future<ApiOutcome<BaseApiModelEx<OrderGoodsBookingOrderCountResp>>> goodsBookingOrderCountGet() const;
    // POST "api/common/v1/attach/global-upload" with the form (ImageUploader builds it).
    Future<ApiOutcome<BaseApiModelEx<FileUploadResp>>> globalUpload(const MultipartForm& formData,
                                                                UploadProgress progress = {}) const;

private:
    const PreferenceStore* prefs_;
};

}  // namespace kelo
