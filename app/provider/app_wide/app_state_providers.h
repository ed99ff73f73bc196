#pragma once
// The signed-in store's data that many screens share: app-wide state
// notifiers in the provider scope, filled by the sign-in sequence (the global
// state) and refreshed or saved by the settings screens.
//
// Each notifier starts from its initial value and replaces it with a fetch.
// A failed answer (code not 0) leaves the value as it was; a successful
// answer without its data fails the fetch (the future holds the error).
// Values belong to one signed-in account: sign-out resets the scope, so the
// next account starts from the initial values, and an answer that arrives
// for an account that has signed out is dropped.
//
//   auto* store = kelo::ProviderScope::of(this)->read(kelo::storeInfoRpProvider);
//   connect(store, &kelo::Notifier::changed, this, &Page::rebuild);
//   store->storeInfoGet(storeId);
#include "pages/settings/models/cash_settings.h"
#include "provider/app_wide/account_permission.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "request/models/base_api_model.h"
#include "request/models/settings_models.h"
#include "request/models/store_models.h"
#include "utils/future.h"
#include "utils/json/model.h"
#include "utils/result.h"

#include <QList>
#include <QMap>
#include <QSize>
#include <QString>

namespace kelo {

class PreferenceStore;

// A state notifier of the signed-in account: it knows its scope and whether
// that scope has been reset since it was made (the account signed out).
template <typename T>
class AccountStateNotifier : public StateNotifier<T> {
public:
    AccountStateNotifier(ProviderScope& scope, T initial)
        : StateNotifier<T>(std::move(initial)), scope_(scope), generation_(scope.generation()) {}
    // False once the account this value belongs to has signed out.
    bool current() const { return scope_.generation() == generation_; }
    ProviderScope& scope() const { return scope_; }

private:
    ProviderScope& scope_;
    quint64 generation_;
};

// "KELO_STORE_ID" of the preference store, following its changes; 0 when absent.
class StoreId : public StateNotifier<qint64> {
public:
    explicit StoreId(PreferenceStore* preferences);
};

class StoreInfoRp : public AccountStateNotifier<Store> {
public:
    explicit StoreInfoRp(ProviderScope& scope);
    // The empty store the terminal starts with.
    static Store initialStore();
    // Nothing happens for an id that is not above 0. On code 0: the value is
    // the answer's store with the reservation, stock-service and deposit
    // switches of the answer, and the brand value is its brand.
    Future<Result<void>> storeInfoGet(qint64 storeId);
    // Saves one property ("name", "mobile"); on code 0 the store is fetched
    // again, without waiting.
    Future<Result<BaseApiModel>> storeInfoUpdate(const QString& identify, const QString& value);
};

// {"brandName", "brandLogo", "brandIndustry"}, each "" until known.
using BrandInfo = QMap<QString, QString>;

class BrandInfoRp : public AccountStateNotifier<BrandInfo> {
public:
    explicit BrandInfoRp(ProviderScope& scope);
    static BrandInfo initialBrand();
    // Saves one property ("name", "logo"); on code 0 the store (and with it
    // the brand) is fetched again, without waiting.
    Future<Result<BaseApiModel>> brandInfoUpdate(const QString& identify, const QString& value);
};

class UsrInfoRp : public AccountStateNotifier<UsrInfoModel> {
public:
    explicit UsrInfoRp(ProviderScope& scope);
    // On code 0 the value is the user; a user id above 0 is saved as "KELO_U_ID".
    Future<Result<void>> userInfoGet();
};

class GeneralSettingRp : public AccountStateNotifier<GeneralSettingInterfaceModel> {
public:
    explicit GeneralSettingRp(ProviderScope& scope);
    static GeneralSettingInterfaceModel initialSetting();
    // On code 0 the value is the answer; then the customer display is told
    // the currency symbol, and the fetch completes after that. A refused
    // answer tells the display nothing.
    Future<Result<void>> generalSettingGet();
};

class AccountPermRp : public AccountStateNotifier<QList<QString>> {
public:
    explicit AccountPermRp(ProviderScope& scope);
    // GET "api/brand/v1/manage/managerPrem": on code 0 the permission keys and
    // the checkstand's order sources (both empty when the answer has none).
    Future<Result<void>> fetch();
    const QList<QString>& checkstandOrderSources() const { return checkstandOrderSources_; }
    bool has(const QString& permission) const { return state().contains(permission); }

private:
    QList<QString> checkstandOrderSources_;
};

class StorePermsRp : public AccountStateNotifier<StorePermModel> {
public:
    explicit StorePermsRp(ProviderScope& scope);
    // No channel goods, channel type 0, store goods not modifiable.
    static StorePermModel initialPerm();
    Future<Result<void>> getStorePerm();
    // Sends the current value; the answer is not read.
    void setStorePerm();
};

class PaySettingsRp : public AccountStateNotifier<PaySettings> {
public:
    explicit PaySettingsRp(ProviderScope& scope);
    // "KELO_PAY_SETTING" of the preference store; a stored value that does
    // not read keeps the switches held and is logged.
    void paySettingsInfoGet();
    void paySettingsInfoSet();
};

class IsSingleStoreRp : public AccountStateNotifier<bool> {
public:
    explicit IsSingleStoreRp(ProviderScope& scope);
    // On code 0 the answer's flag (false without one); gives the value, also
    // after a failed answer.
    Future<Result<bool>> fetch();
};

class TemporaryGoodsSettingRp : public AccountStateNotifier<CheckstandTemporaryGoodsSettingSetReq> {
public:
    explicit TemporaryGoodsSettingRp(ProviderScope& scope);
    // On code 0 the value is the answer, with isTempDishEnabled for the
    // current store.
    Future<Result<void>> fetch();
};

// The store's saved-liquor settings as the saved-liquor screens read them
// (both keys required): a store that keeps saved liquor serves them.
struct SaveLiquorSettingModel {
    qint64 defaultSell = 0;
    qint64 openVerify = 0;
    KELO_JSON_MODEL(SaveLiquorSettingModel)
};

// The store's saved-liquor switch (1 on), read at sign-in from the store's
// saved-liquor settings: on when the store serves them, off (0) until then
// and when it refuses them. The read is silent: a store without saved
// liquor is no fault to show the cashier.
class SaveLiquorSwitchRp : public AccountStateNotifier<qint64> {
public:
    explicit SaveLiquorSwitchRp(ProviderScope& scope);
    // GET assistant/saveLiquor/getSetting.
    Future<Result<void>> fetch();
};

class CustomerServiceInfoRp : public AccountStateNotifier<CustomerInfoModel> {
public:
    explicit CustomerServiceInfoRp(ProviderScope& scope);
    Future<Result<CustomerInfoModel>> getCustomerInfo();
};

// Whether an on-screen keyboard takes room at the bottom of the window.
class KeyboardShow : public StateNotifier<bool> {
public:
    KeyboardShow() : StateNotifier(false) {}
};

// The logical size of the root view; an error while there is none.
Result<QSize> screenSize(const ProviderScope* ref);

inline const Provider<StoreId> storeIdProvider{"storeIdProvider", [](ProviderScope& s) {
                                                   return std::make_shared<StoreId>(s.read(sharedPreferencesProvider));
                                               }};
inline const Provider<StoreInfoRp> storeInfoRpProvider{
    "storeInfoRpProvider", [](ProviderScope& s) { return std::make_shared<StoreInfoRp>(s); }};
inline const Provider<BrandInfoRp> brandInfoRpProvider{
    "brandInfoRpProvider", [](ProviderScope& s) { return std::make_shared<BrandInfoRp>(s); }};
inline const Provider<UsrInfoRp> usrInfoRpProvider{
    "usrInfoRpProvider", [](ProviderScope& s) { return std::make_shared<UsrInfoRp>(s); }};
inline const Provider<GeneralSettingRp> generalSettingRpProvider{
    "generalSettingRpProvider", [](ProviderScope& s) { return std::make_shared<GeneralSettingRp>(s); }};
inline const Provider<AccountPermRp> accountPermRpProvider{
    "accountPermRpProvider", [](ProviderScope& s) { return std::make_shared<AccountPermRp>(s); }};
inline const Provider<StorePermsRp> storePermsRpProvider{
    "storePermsRpProvider", [](ProviderScope& s) { return std::make_shared<StorePermsRp>(s); }};
inline const Provider<PaySettingsRp> paySettingsRpProvider{
    "paySettingsRpProvider", [](ProviderScope& s) { return std::make_shared<PaySettingsRp>(s); }};
inline const Provider<IsSingleStoreRp> isSingleStoreRpProvider{
    "isSingleStoreRpProvider", [](ProviderScope& s) { return std::make_shared<IsSingleStoreRp>(s); }};
inline const Provider<TemporaryGoodsSettingRp> temporaryGoodsSettingRpProvider{
    "temporaryGoodsSettingRpProvider", [](ProviderScope& s) { return std::make_shared<TemporaryGoodsSettingRp>(s); }};
inline const Provider<SaveLiquorSwitchRp> saveLiquorSwitchRpProvider{
    "saveLiquorSwitchRpProvider", [](ProviderScope& s) { return std::make_shared<SaveLiquorSwitchRp>(s); }};
inline const Provider<CustomerServiceInfoRp> customerServiceInfoRpProvider{
    "customerServiceInfoRpProvider", [](ProviderScope& s) { return std::make_shared<CustomerServiceInfoRp>(s); }};
// The window's, not an account's.
inline const Provider<KeyboardShow> keyboardShowProvider{
    "keyboardShowProvider", [](ProviderScope&) { return std::make_shared<KeyboardShow>(); }, ProviderLife::process};

}  // namespace kelo
