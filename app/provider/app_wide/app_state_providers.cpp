/*
 * Implements the notifiers that hold the signed-in account's state, from store and brand to
 * permissions and single switches. A fetch either goes through applyAnswer(), which sorts the
 * outcome and hands the data to a callback that sets the state, or handles the outcome itself
 * where missing data is not an error. Saves of the store and the brand share one helper that
 * fetches the store again; as the store's answer carries the brand too, that refreshes both. The
 * store id and the pay settings come from the preference store and need no request.
 */
#include "provider/app_wide/app_state_providers.h"

#include "pages/secondary_screen/api/second_screen_utils.h"
#include "request/api/base_api.h"
#include "request/api_call.h"
#include "router/navigator.h"
#include "utils/format/currency_format.h"
#include "utils/json/model_def.h"
#include "utils/preference_store.h"

#include <QLoggingCategory>
#include <QWidget>

#include <memory>

Q_LOGGING_CATEGORY(lcAppState, "kelo.app_state")

namespace kelo {

namespace {

// Treated as possibly null: the code here that uses the preferences directly checks them first.
PreferenceStore* prefsOf(ProviderScope& scope) { return scope.read(sharedPreferencesProvider); }

Error signedOutError() { return Error{Error::Kind::Other, QStringLiteral("the account signed out")}; }

// The outcome of one fetch: an unreadable answer or one without its data
// fails; a refusal or a lost answer (told by the client) changes nothing;
// otherwise `apply` takes the data. Answers that arrive after the account
// signed out are dropped.
template <typename Rp, typename Envelope, typename Apply>
Future<Result<void>> applyAnswer(Rp* rp, const Future<ApiOutcome<Envelope>>& answer, const char* what, Apply apply) {
    Promise<Result<void>> done;
    answer.then(rp, [rp, done, what, apply](const ApiOutcome<Envelope>& outcome) {
        // Asked before the outcome is looked at, so no state is set for an account that has gone;
        // the caller gets an error, not an ok result.
        if (!rp->current()) return done.resolve(signedOutError());
        if (const Unknown* lost = outcome.unknown(); lost && lost->answerUnread) {
            qCWarning(lcAppState).noquote() << what << "unreadable";
            return done.resolve(Error::type(QString::fromLatin1(what) + QStringLiteral(": the answer does not read")));
        }
        const Envelope* r = outcome.taken();
        // An ok result does not prove that `apply` ran: a refusal or a lost answer ends here with
        // the state unchanged. A caller that must know has to note it inside `apply`, as
        // generalSettingGet() does.
        if (!r) return done.resolve(Result<void>());
        if (!r->data) {
            qCWarning(lcAppState).noquote() << what << "answered without data";
            return done.resolve(Error::type(QString::fromLatin1(what) + QStringLiteral(": no data in the answer")));
        }
        // Runs before the promise is resolved, so whoever waits on the future finds the new state
        // in place.
        apply(*r->data);
        done.resolve(Result<void>());
    });
    return done.future();
}

// Saves with `save`; once taken the store is fetched again, without
// waiting. A lost answer is told, and the caller reads the store back (a
// second save sets the same).
Future<Result<BaseApiModel>> saveThenRefetchStore(ProviderScope& scope, QObject* receiver,
                                                  const Future<ApiOutcome<BaseApiModel>>& save) {
    Promise<Result<BaseApiModel>> done;
    // The scope is captured by reference and must still exist when the answer arrives.
    save.then(receiver, [&scope, done](const ApiOutcome<BaseApiModel>& r) {
        if (r.taken()) {
            // The future of this fetch is dropped, so its failure does not reach the caller of the
            // save. With a store id of 0 no request is made.
            scope.read(storeInfoRpProvider)->storeInfoGet(scope.read(storeIdProvider)->state());
            return done.resolve(BaseApiModel{0, QString()});
        }
        // A refusal comes back as a value with its code and message, not as an error. Callers have
        // to look at the code, since an ok Result alone does not mean saved.
        if (const Refusal* refused = r.refusal()) return done.resolve(BaseApiModel{refused->code, refused->message});
        // Neither taken nor refused leaves only the unknown outcome, so unknown() is used without
        // a check from here on.
        if (Navigator* nav = Global::navigator()) nav->showToast(r.unknown()->told);
        done.resolve(Error::io(r.unknown()->told));
    });
    return done.future();
}

}  // namespace

// --- store id -------------------------------------------------------------------

StoreId::StoreId(PreferenceStore* preferences)
    : StateNotifier(preferences ? preferences->getInt(QStringLiteral("KELO_STORE_ID")).value_or(0) : 0) {
    // Without preferences, or with the key unset, the id is 0, which storeInfoGet() takes as no
    // store.
    if (!preferences) return;
    QObject::connect(preferences, &PreferenceStore::changed, this, [this, preferences](const QString& key) {
        if (key != QLatin1StringView("KELO_STORE_ID")) return;
        const qint64 id = preferences->getInt(key).value_or(0);
        // Writing the same id again, 12 over 12 for example, sets no state.
        if (id != state()) setState(id);
    });
}

// --- store and brand ---------------------------------------------------------------

Store StoreInfoRp::initialStore() {
    // What holds until the first answer: store goods may be modified, brand goods may not be
    // managed.
    Store store;
    store.storePerm.modifyStoreGoods = true;
    store.storePerm.manageBrandGoods = false;
    return store;
}

StoreInfoRp::StoreInfoRp(ProviderScope& scope) : AccountStateNotifier(scope, initialStore()) {}

Future<Result<void>> StoreInfoRp::storeInfoGet(qint64 storeId) {
    // No store chosen yet counts as success: nothing is requested and the state stays.
    if (storeId <= 0) return Future<Result<void>>::ready(Result<void>());
    auto answer = BaseApi(prefsOf(scope())).storeInfoGet({{QStringLiteral("id"), Json(storeId)}});
    return applyAnswer(this, answer, "store", [this](const StoreInfoModel& data) {
        // Some switches arrive beside the store rather than in it and are copied in here. A
        // missing reserveDeskOpen becomes false; depositOpen is a number of which only 1 means
        // open, so 2 would read as closed.
        Store store = data.store;
        store.reserveDeskOpen = data.reserveDeskOpen.value_or(false);
        store.vazovevPsiOpen = data.vazovevPsiOpen;
        store.depositOpen = data.depositOpen == 1;
        setState(std::move(store));
        // Replaces the whole map. Missing values become empty strings, so the three keys set by
        // initialBrand() stay present for readers.
        scope().read(brandInfoRpProvider)->setState({{QStringLiteral("brandName"), data.brandName.value_or(QString())},
                                                     {QStringLiteral("brandLogo"), data.brandLogo.value_or(QString())},
                                                     {QStringLiteral("brandIndustry"), data.brandIndustry.value_or(QString())}});
    });
}

// Does not touch the state itself: a saved value shows once the fetch that follows has answered.
Future<Result<BaseApiModel>> StoreInfoRp::storeInfoUpdate(const QString& identify, const QString& value) {
    return saveThenRefetchStore(scope(), this, BaseApi(prefsOf(scope())).storeInfoSave(identify, value));
}

BrandInfo BrandInfoRp::initialBrand() {
    return {{QStringLiteral("brandName"), QString()},
            {QStringLiteral("brandLogo"), QString()},
            {QStringLiteral("brandIndustry"), QString()}};
}

BrandInfoRp::BrandInfoRp(ProviderScope& scope) : AccountStateNotifier(scope, initialBrand()) {}

// Fetches the store again, not the brand, because the brand's name, logo and industry come with
// the store's answer.
Future<Result<BaseApiModel>> BrandInfoRp::brandInfoUpdate(const QString& identify, const QString& value) {
    return saveThenRefetchStore(scope(), this, BaseApi(prefsOf(scope())).brandInfoSave(identify, value));
}

// --- user, settings, permissions ---------------------------------------------------------

UsrInfoRp::UsrInfoRp(ProviderScope& scope)
    : AccountStateNotifier(scope, UsrInfoModel{QString(), QString(), QString(), qint64(0), std::nullopt, std::nullopt}) {}

Future<Result<void>> UsrInfoRp::userInfoGet() {
    return applyAnswer(this, BaseApi(prefsOf(scope())).usrInfoGet(), "user", [this](const UsrInfoModel& user) {
        setState(user);
        // Only an id above 0 is saved, so an answer without one leaves the stored id as it was. A
        // failed write is logged and the fetch still succeeds.
        if (user.id.value_or(0) > 0) {
            if (PreferenceStore* prefs = prefsOf(scope()); prefs) {
                if (auto saved = prefs->setInt(QStringLiteral("KELO_U_ID"), *user.id); !saved)
                    qCWarning(lcAppState).noquote() << "the user id is not saved:" << saved.error().message;
            }
        }
    });
}

GeneralSettingInterfaceModel GeneralSettingRp::initialSetting() {
    GeneralSettingInterfaceModel setting;
    setting.orderSetting.orderGoodsRemarkOpen = false;
    setting.orderSetting.orderGoodsRemarkDefault = QString();
    setting.orderSetting.orderGoodsRemark = QList<QString>();
    return setting;
}

GeneralSettingRp::GeneralSettingRp(ProviderScope& scope) : AccountStateNotifier(scope, initialSetting()) {}

Future<Result<void>> GeneralSettingRp::generalSettingGet() {
    Promise<Result<void>> done;
    // Only a new setting is told to the customer display.
    auto applied = std::make_shared<bool>(false);
    // The flag is shared by two callbacks: the first sets it when data was applied, the second
    // reads it, because applyAnswer() also resolves ok when nothing changed.
    applyAnswer(this, BaseApi(prefsOf(scope())).generalSettingGet(), "general settings",
                [this, applied](const GeneralSettingInterfaceModel& data) {
                    setState(data);
                    *applied = true;
                })
        .then(this, [this, done, applied](const Result<void>& r) {
            // The account is checked again, as it may have signed out between the two callbacks.
            if (!r || !*applied || !current()) return done.resolve(r);
            const QVariantMap runtime{
                {QStringLiteral("currencySymbol"), CurrencyFormat::symbolFromSetting(state().currencySetting)}};
            // The fetch resolves after the display call has ended, and the outcome of that call is
            // ignored, so a display that does not answer true cannot fail the fetch.
            scope().read(secondScreenUtils)
                ->sendDataToSecondScreen(QStringLiteral("runtimeSettingsChanged"), runtime)
                .then(this, [done](bool) { done.resolve(Result<void>()); });
        });
    return done.future();
}

AccountPermRp::AccountPermRp(ProviderScope& scope) : AccountStateNotifier(scope, QList<QString>()) {}

// Does not use applyAnswer(), because an answer without data is no error here: it empties both the
// permissions and the order sources. A refusal or a lost answer keeps them.
Future<Result<void>> AccountPermRp::fetch() {
    Promise<Result<void>> done;
    apiCall<BaseApiModelEx<AccountPermission>>(QStringLiteral("api/brand/v1/manage/managerPrem"), KeloHttpMethod::get)
        .then(this, [this, done](const ApiOutcome<BaseApiModelEx<AccountPermission>>& outcome) {
            if (!current()) return done.resolve(signedOutError());
            if (const Unknown* lost = outcome.unknown(); lost && lost->answerUnread) {
                qCWarning(lcAppState).noquote() << "permissions unreadable";
                return done.resolve(Error::type(QStringLiteral("permissions: the answer does not read")));
            }
            const BaseApiModelEx<AccountPermission>* r = outcome.taken();
            if (!r) return done.resolve(Result<void>());
            // A plain member that notifies nobody, so it is set before setState(): a listener
            // woken by the new permissions then reads the sources of the same answer.
            checkstandOrderSources_ = r->data ? r->data->orderSource.checkstand : QList<QString>();
            setState(r->data ? r->data->prem : QList<QString>());
            done.resolve(Result<void>());
        });
    return done.future();
}

StorePermModel StorePermsRp::initialPerm() {
    StorePermModel perm;
    perm.channelGoodsDataType = 0;
    return perm;
}

StorePermsRp::StorePermsRp(ProviderScope& scope) : AccountStateNotifier(scope, initialPerm()) {}

Future<Result<void>> StorePermsRp::getStorePerm() {
    return applyAnswer(this, BaseApi(prefsOf(scope())).storePermGet(), "store permissions",
                       [this](const StorePermModel& perm) { setState(perm); });
}

void StorePermsRp::setStorePerm() {
    // Setting them again sets the same: a lost answer is told, and what the
    // store holds is read back and shown.
    BaseApi(prefsOf(scope())).storePermSet(state()).then(this, [this](const ApiOutcome<BaseApiModel>& r) {
        const Unknown* lost = r.unknown();
        // Taken and refused answers both end here; only a lost one leads to the message and the
        // read back.
        if (!lost || !current()) return;
        if (Navigator* nav = Global::navigator()) nav->showToast(lost->told);
        getStorePerm();
    });
}

// --- pay settings -------------------------------------------------------------------

PaySettingsRp::PaySettingsRp(ProviderScope& scope) : AccountStateNotifier(scope, PaySettings{}) {}

void PaySettingsRp::paySettingsInfoGet() {
    PreferenceStore* prefs = prefsOf(scope());
    const std::optional<QString> text = prefs ? prefs->getString(QStringLiteral("KELO_PAY_SETTING")) : std::nullopt;
    // With nothing stored the switches keep their present values, at first those of a default
    // PaySettings.
    if (!text || text->isEmpty()) return;
    // A stored value that does not read leaves the switches held as they are.
    Result<PaySettings> read = json::readModel<PaySettings>(text->toUtf8());
    if (!read) {
        qCWarning(lcAppState).noquote() << "the stored pay settings do not read, the switches held stay:"
                                        << read.error().message;
        return;
    }
    setState(std::move(read).value());
}

// Writes all the switches as one JSON text under the key that paySettingsInfoGet() reads, so the
// two must keep to the same key and form.
void PaySettingsRp::paySettingsInfoSet() {
    PreferenceStore* prefs = prefsOf(scope());
    if (!prefs) return;
    if (auto saved = prefs->setString(QStringLiteral("KELO_PAY_SETTING"), QString::fromUtf8(Json::write(state().toJson())));
        !saved)
        qCWarning(lcAppState).noquote() << "the pay settings are not saved:" << saved.error().message;
}

// --- single store, temporary goods, customer service ---------------------------------------

IsSingleStoreRp::IsSingleStoreRp(ProviderScope& scope) : AccountStateNotifier(scope, false) {}

Future<Result<bool>> IsSingleStoreRp::fetch() {
    Promise<Result<bool>> done;
    BaseApi(prefsOf(scope())).isSingleStoreGet().then(this, [this, done](const ApiOutcome<BaseApiModelEx<IsSingleStoreModel>>& outcome) {
        if (!current()) return done.resolve(signedOutError());
        if (const Unknown* lost = outcome.unknown(); lost && lost->answerUnread)
            return done.resolve(Error::type(QStringLiteral("single store: the answer does not read")));
        // Data sets its flag and an answer without data sets false, while a refusal or a lost
        // answer keeps the flag held. Each of these resolves with the state, so the value a caller
        // gets may be an earlier one.
        if (const auto* r = outcome.taken()) setState(r->data ? r->data->isSingleStore : false);
        done.resolve(state());
    });
    return done.future();
}

TemporaryGoodsSettingRp::TemporaryGoodsSettingRp(ProviderScope& scope)
    : AccountStateNotifier(scope, [] {
          // Built in a lambda because the base class needs the finished value before the
          // constructor's body could set a field.
          CheckstandTemporaryGoodsSettingSetReq initial;
          initial.isTempDishEnabled = false;
          return initial;
      }()) {}

Future<Result<void>> TemporaryGoodsSettingRp::fetch() {
    // Read before the request goes out, so the answer is judged for the store that was current
    // when it was asked for, even if the store changes meanwhile. An unknown id counts as 0.
    const qint64 store = scope().read(storeInfoRpProvider)->state().id.value_or(0);
    return applyAnswer(this, BaseApi(prefsOf(scope())).checkstandTemporaryGoodsSettingGet(), "temporary goods setting",
                       [this, store](const CheckstandTemporaryGoodsSettingSetReq& data) {
                           CheckstandTemporaryGoodsSettingSetReq setting = data;
                           // Replaces the received flag with the result for this store, so readers
                           // need to look at this one field only.
                           setting.isTempDishEnabled = setting.enabledForStore(store);
                           setState(std::move(setting));
                       });
}

KELO_JSON_FIELDS(SaveLiquorSettingModel, defaultSell, openVerify)

SaveLiquorSwitchRp::SaveLiquorSwitchRp(ProviderScope& scope) : AccountStateNotifier(scope, 0) {}

Future<Result<void>> SaveLiquorSwitchRp::fetch() {
    Promise<Result<void>> done;
    apiCall<BaseApiModelEx<SaveLiquorSettingModel>>(QStringLiteral("/api/store/v1/assistant/saveLiquor/getSetting"),
                                                    KeloHttpMethod::get, {}, {}, false)
        .then(this, [this, done](const ApiOutcome<BaseApiModelEx<SaveLiquorSettingModel>>& outcome) {
            if (!current()) return done.resolve(signedOutError());
            if (const Unknown* lost = outcome.unknown(); lost && lost->answerUnread) {
                qCWarning(lcAppState).noquote() << "saved-liquor settings unreadable";
                // An unreadable answer switches this off, whereas the other fetches keep the state
                // they held.
                setState(0);
                return done.resolve(Error::type(QStringLiteral("saved-liquor settings: the answer does not read")));
            }
            const auto* r = outcome.taken();
            // The presence of data alone decides: 1 with data, 0 without. A refusal or a lost
            // answer also gives 0, so an earlier 1 does not survive it.
            setState(r && r->data ? 1 : 0);
            done.resolve(Result<void>());
        });
    return done.future();
}

CustomerServiceInfoRp::CustomerServiceInfoRp(ProviderScope& scope)
    : AccountStateNotifier(scope, CustomerInfoModel{QString(), QStringLiteral("------------")}) {}

Future<Result<CustomerInfoModel>> CustomerServiceInfoRp::getCustomerInfo() {
    Promise<Result<CustomerInfoModel>> done;
    applyAnswer(this, BaseApi(prefsOf(scope())).customerInfoGet(), "customer service",
                [this](const CustomerInfoModel& info) { setState(info); })
        .then(this, [this, done](const Result<void>& r) {
            // After a refusal or a lost answer this is the information held before, at first the
            // empty text and the dashes.
            done.resolve(r ? Result<CustomerInfoModel>(state()) : Result<CustomerInfoModel>(r.error()));
        });
    return done.future();
}

// --- window --------------------------------------------------------------------------

Result<QSize> screenSize(const ProviderScope* ref) {
    // A null scope, a root not set yet and a root that is no widget all end as null here and give
    // the same error.
    const auto* root = ref ? qobject_cast<const QWidget*>(ref->rootObject()) : nullptr;
    if (!root) return Error{Error::Kind::Other, QStringLiteral("the root view is not mounted")};
    // The size of the root widget, which need not fill the physical screen.
    return root->size();
}

}  // namespace kelo
