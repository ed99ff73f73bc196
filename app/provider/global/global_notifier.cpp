/*
 * Carries a terminal from its stored sign-in to a working session, holds the values loaded for the
 * store, and takes them down again at sign-out. init reads the stored sign-in, signIn chains the
 * terminal sign-in, the shift check and four parallel loads, and finishSignIn starts push,
 * printing, counters, discounts and the customer display without waiting for them. Answers come
 * back later through the event loop, so requests carry the value of session_ they started with,
 * and one that returns after resetAccountState raised it is dropped. The push client, the network
 * observer and the customer display call back through lambdas that hold a QPointer and test it
 * first. Sign-out clears the account at once but stops push and printing after a delay, which a
 * new sign-in can cancel.
 */
#include "provider/global/global_notifier.h"

#include "i18n/app_locale_service.h"
#include "i18n/translations.h"
#include "pages/account/api/handover_api.h"
#include "pages/account/api/handover_open.h"
#include "pages/account/api/handover_state.h"
#include "pages/checkstand/api/checkstand_api.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/order/api/order_api.h"
#include "pages/secondary_screen/api/second_screen_api.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/providers.h"
#include "request/api/base_api.h"
#include "router/navigator.h"
#include "services/mqtt/kelo_mqtt_client.h"
#include "services/mqtt/push_voice_settings.h"
#include "services/network/kelo_network_observer.h"
#include "services/printer/kelo_printer_manager.h"
#include "utils/area_code.h"
#include "utils/clock.h"
#include "utils/crash/sentry.h"
#include "utils/format/currency_format.h"
#include "utils/preference_store.h"

#include <QDate>
#include <QLoggingCategory>
#include <QTimer>

#include <memory>
#include <vector>

Q_LOGGING_CATEGORY(lcGlobal, "kelo.global")

namespace kelo {

namespace {

const QString kBrandVersionKey = QStringLiteral("KELO_BRAND_VERSION");
const QString kStoreIdKey = QStringLiteral("KELO_STORE_ID");
const QString kBrandIdKey = QStringLiteral("KELO_BRAND_ID");
// init copies the brand here. loginInfoClear removes the store, brand and token keys but leaves
// this one.
const QString kCurrentBrandIdKey = QStringLiteral("KELO_CURRENT_BRAND_ID");
const QString kTokenKey = QStringLiteral("KELO_USR_TOKEN");
// Not among the keys loginInfoClear removes, so the next init can still read which cashier was
// here last and signIn can compare.
const QString kUserIdKey = QStringLiteral("KELO_U_ID");
const QString kCashSettingKey = QStringLiteral("KELO_CASH_SETTING");
const QString kStoreAddBrandKey = QStringLiteral("isStoreAddBrand");

void goTo(const QString& route) {
    // After the current task, so a page that is being built is not replaced
    // from inside its own construction.
    detail::postToEventLoop([route] {
        // The navigator is looked up when the task runs, not when it is posted. A route that
        // arrives while there is no navigator, or one without a state, is dropped without a
        // message.
        if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->pushNamedAndRemoveUntil(route);
    });
}

// The answer for a caller whose account left while its request was on the way: the promise is
// still resolved, so nobody waits for ever.
Error signedOutError() { return Error{Error::Kind::Other, QStringLiteral("the account signed out")}; }

void warnUnsaved(const char* what, const Result<void>& saved) {
    // A failed write is only logged. The value in memory stays in use, and the caller goes on as
    // if it had been saved.
    if (!saved) qCWarning(lcGlobal).noquote() << what << "is not saved:" << saved.error().message;
}

// Completes when every future has, with the first error in list order.
Future<Result<void>> allDone(std::vector<Future<Result<void>>> futures) {
    // One slot per future, filled in whatever order they finish; an empty slot means not answered
    // yet.
    struct Join {
        std::vector<std::optional<Result<void>>> results;
        qsizetype left = 0;
    };
    // Shared with the callbacks, because they may run long after allDone has returned.
    auto join = std::make_shared<Join>();
    join->results.resize(futures.size());
    // The full count is set before the first callback is attached, so a future that is already
    // complete cannot bring it to zero while others are still to be attached.
    join->left = qsizetype(futures.size());
    Promise<Result<void>> done;
    for (size_t i = 0; i < futures.size(); ++i) {
        futures[i].map([join, i, done](const Result<void>& r) {
            join->results[i] = r;
            // The last answer does the summing up. With four futures left goes 4, 3, 2, 1, 0; if
            // the third fails first and the first fails later, the error of the first is the one
            // given, because the slots are read in list order.
            if (--join->left > 0) return 0;
            for (const auto& each : join->results) {
                if (!*each) {
                    done.resolve(*each);
                    return 0;
                }
            }
            done.resolve(Result<void>());
            return 0;
        });
    }
    // With an empty list no callback would ever run, so the promise is resolved here.
    if (futures.empty()) done.resolve(Result<void>());
    return done.future();
}

// Keeps the success or the error and drops the bool: an answer of false still counts as a finished
// load.
Future<Result<void>> asDone(const Future<Result<bool>>& f) {
    return f.map([](const Result<bool>& r) { return r ? Result<void>() : Result<void>(r.error()); });
}

// Gives the text of a JSON array with two strings, the first and the last second of today by
// Clock. It is sent as a string value inside the query, not as a nested array.
QString todayRange() {
    const QString today = kelo::Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    return QStringLiteral("[\"") + today + QStringLiteral(" 00:00:00\", \"") + today + QStringLiteral(" 23:59:59\"]");
}

}  // namespace

// Used by the constructor and by resetAccountState, so the next account starts from the same
// values as a new notifier.
GoodsSettingModel GlobalNotifier::initialGoodsSetting() {
    GoodsSettingModel s;
    s.brandSync = 0;
    s.shareDescType = 1;
    return s;
}

// The name is read from the translations at each call, so a reset takes the text they give at that
// moment and not the one from construction.
UnNumberedGoodsConfig GlobalNotifier::initialUnNumberedGoodsConfig() {
    UnNumberedGoodsConfig c;
    c.name = t().widgets.defaults.unnumberedGoods;
    return c;
}

// The order type set here is also the one mqttInsertCashOkNotice gives a real notice; in
// latestOrderNotice it stands for no order.
MqttNoticeInfo GlobalNotifier::noOrderNotice() {
    MqttNoticeInfo n;
    n.orderType = MqttNoticeInfo::kCashReceived;  // -1: no order
    n.isBook = false;
    return n;
}

GlobalNotifier::GlobalNotifier(ProviderScope& ref, QObject* parent)
    : Notifier(parent),
      goodsSetting(initialGoodsSetting()),
      latestOrderNotice(noOrderNotice()),
      cashDiscountCustom{false, false, false, QList<QString>()},
      unNumberedGoodsConfig(initialUnNumberedGoodsConfig()),
      ref_(ref) {
    // secondScreenUtils keeps the hooks and may call them after this object is gone. The hooks
    // that use the pointer then give a neutral answer: a finished success, false or an empty map.
    QPointer<GlobalNotifier> self(this);
    SecondScreenHooks hooks;
    hooks.availabilityChanged = [self](bool available) {
        if (self) self->updateSecondaryScreenAvailability(available);
    };
    hooks.loadSettings = [self] {
        return self ? self->getSecondaryScreenSetting() : Future<Result<void>>::ready(Result<void>());
    };
    hooks.switchedOn = [self] { return self && self->cashSettings.secondaryScreenSwitcher; };
    hooks.payCodeHidden = [self] { return self && self->secondScreenSetting.busyShowPayQrcode == 0; };
    hooks.screenSetting = [self] {
        if (!self) return QVariantMap();
        return QVariantMap{{QStringLiteral("data"), QString::fromUtf8(Json::write(self->secondScreenSetting.toJson()))}};
    };
    hooks.syncRuntimeSettings = [self] { return self ? self->syncViceRuntimeSettings() : Future<bool>::ready(false); };
    hooks.syncLocale = [] { return AppLocaleService::instance().syncToViceScreen(); };
    ref_.read(secondScreenUtils)->setHooks(std::move(hooks));
}

GlobalNotifier::~GlobalNotifier() { qCDebug(lcGlobal) << "global notifier dispose"; }

// The delays are read when a timer is started: the first by finishSignIn, the second by logout. A
// timer already running keeps the delay it was started with.
void GlobalNotifier::setDelays(std::chrono::milliseconds firstOrderRefresh, std::chrono::milliseconds signOutShutdown) {
    firstOrderRefreshDelay_ = firstOrderRefresh;
    signOutShutdownDelay_ = signOutShutdown;
}

// The observer is not owned and must outlive its use here; null goes back to the one of the
// process. Set it before signing in, because mqttConnect registers its handlers with whichever
// observer is current then.
void GlobalNotifier::setNetworkObserver(KeloNetworkObserver* observer) { network_ = observer; }

KeloNetworkObserver& GlobalNotifier::network() const {
    return network_ ? *network_ : KeloNetworkObserver::instance();
}

bool GlobalNotifier::shutdownPending() const { return shutdownTimer_ && shutdownTimer_->isActive(); }

// --- sign-in --------------------------------------------------------------------

Future<Result<bool>> GlobalNotifier::init(GlobalInitOptions options) {
    PreferenceStore* prefs = ref_.read(sharedPreferencesProvider);
    if (!prefs) return Future<Result<bool>>::ready(Error::argument(QStringLiteral("no preference store")));
    // The stored brand version wins; the one in the options is used only when none is stored.
    brandVer = prefs->getInt(kBrandVersionKey).value_or(options.brandVer);
    const std::optional<qint64> signedInStore = prefs->getInt(kStoreIdKey);
    brandId = prefs->getInt(kBrandIdKey).value_or(0);
    // Off the UI thread: this runs while the first page is built, and the
    // write waits for the disk.
    if (brandId != 0) prefs->setIntInBackground(kCurrentBrandIdKey, brandId);
    const std::optional<QString> token = prefs->getString(kTokenKey);
    // A missing store id, a missing token and an empty token all mean not signed in. The answer is
    // false and not an error, because the login page has already been asked for.
    if (!signedInStore || !token || token->isEmpty()) {
        goTo(QStringLiteral("/account/login"));
        return Future<Result<bool>>::ready(false);
    }
    // A sign-out shortly before must not stop this session's push and print.
    cancelPendingShutdown();
    // Values loaded for another sign-in (an expired token, another store)
    // are not this one's.
    const SignIn current{brandId, *signedInStore, *token};
    // loadedFor_ is empty on the first start and after loginInfoClear, which has done its own
    // reset, so neither resets here. The same brand, store and token as before keep the counters
    // and loaded values and leave session_ alone.
    if (loadedFor_ && !(*loadedFor_ == current)) resetAccountState();
    loadedFor_ = current;
    // The cashier signed in last, before this sign-in's user is read.
    return signIn(*signedInStore, options.from, prefs->getInt(kUserIdKey));
}

Future<Result<bool>> GlobalNotifier::signIn(qint64 signedInStoreId, const QString& from,
                                            std::optional<qint64> previousUser) {
    Promise<Result<bool>> done;
    // Taken after the reset init may have done, so it is this sign-in's own number. If it is 3 and
    // the account signs out, session_ becomes 4 and every later step of this chain ends with
    // signedOutError.
    const quint64 session = session_;
    // The bool of this step and of the shift check is ignored: a refused or unanswered one does
    // not stop the sign-in. Only an ended session or a failed load does.
    padCashStoreLogin().then(this, [this, done, signedInStoreId, from, session, previousUser](bool) {
        if (ended(session)) return done.resolve(signedOutError());
        ref_.read(handoverOpenProvider)->fetch().then(this, [this, done, signedInStoreId, from, session,
                                                             previousUser](bool) {
            if (ended(session)) return done.resolve(signedOutError());
            std::vector<Future<Result<void>>> loads;
            // The four loads run side by side. Their order here decides which error is reported
            // when several fail, with the store information first.
            loads.push_back(ref_.read(storeInfoRpProvider)->storeInfoGet(signedInStoreId));
            loads.push_back(ref_.read(usrInfoRpProvider)->userInfoGet());
            loads.push_back(ref_.read(generalSettingRpProvider)->generalSettingGet());
            loads.push_back(asDone(ref_.read(isSingleStoreRpProvider)->fetch()));
            allDone(std::move(loads)).then(this, [this, done, signedInStoreId, from, session,
                                                  previousUser](const Result<void>& loaded) {
                // A failed load gives its own error even if the session ended in the meantime;
                // only loads that succeeded are turned into the signed-out error.
                if (loaded && ended(session)) return done.resolve(signedOutError());
                if (!loaded) {
                    qCWarning(lcGlobal).noquote() << "sign-in stopped:" << loaded.error().message;
                    done.resolve(loaded.error());
                    return;
                }
                // A bag saved by another cashier (whose sign-in lapsed) is not
                // this one's to find: only the same cashier gets it back.
                const qint64 user = ref_.read(usrInfoRpProvider)->state().id.value_or(0);
                // previousUser was read in init, before userInfoGet was called. With 12 stored and
                // 12 signing in the saved bag stays; with 15 signing in, or with no user stored,
                // it is forgotten. A user without an id counts as 0.
                if (!previousUser || *previousUser != user) ref_.read(keloMenuDatabaseProvider)->forgetSavedCarts();
                ref_.read(accountPermRpProvider)->fetch();
                // Set only after the loads succeeded and before finishSignIn, whose order and
                // display requests send it and whose cart type key is built from it.
                storeId = signedInStoreId;
                finishSignIn(from, done);
            });
        });
    });
    return done.future();
}

void GlobalNotifier::finishSignIn(const QString& from, const Promise<Result<bool>>& done) {
    ref_.read(storePermsRpProvider)->getStorePerm();
    // Must come before mqttConnect, which passes the voice settings of this record to the push
    // client, and before secondaryScreenSettingGet, which reads the display switch from it.
    cashSettingsInfoGet();
    ref_.read(paySettingsRpProvider)->paySettingsInfoGet();
    ref_.read(saveLiquorSwitchRpProvider)->fetch();
    // Set before mqttConnect installs the push callbacks, because updateNewOrderCount and
    // updateRefundRequestCount return at once while it is false.
    isLogin = network().isOnline();
    mqttConnect();
    ref_.read(keloPrinterManager)->login();
    // The false asks for a refresh without counting an order. The timer is not stopped at
    // sign-out; if it fires then, updateNewOrderCount finds isLogin false and does nothing.
    QTimer::singleShot(firstOrderRefreshDelay_, this, [this] { updateNewOrderCount(false); });

    // Read only now that the loads have succeeded, so both states hold this sign-in's store and
    // cashier.
    const Store& store = ref_.read(storeInfoRpProvider)->state();
    const UsrInfoModel& user = ref_.read(usrInfoRpProvider)->state();
    sentryScopeConfig(QString::number(brandId), QString::number(storeId), store.name, QString::number(user.id.value_or(0)),
                      user.nickname);

    KeloMqttClient* push = ref_.read(keloMqttClient);
    cashDiscountInfoGet();
    QPointer<GlobalNotifier> self(this);
    // Loaded once above, and again whenever the push router calls this function.
    push->router()->targets().injectFunction.cashierDiscount = [self] {
        if (self) self->cashDiscountInfoGet();
    };
    unNumberedGoodsConfigGet();
    // Loads the setting again and answers with the name. A refusal arrives as a good result with a
    // code other than 0 and no data; the name already held is given in that case.
    push->router()->targets().injectFunction.unNumberedGoodsName = [self]() -> Future<Result<QString>> {
        if (!self) return Future<Result<QString>>::ready(Error::argument(QStringLiteral("signed out")));
        return self->unNumberedGoodsConfigGet().map([self](const Result<BaseApiModelEx<UnNumberedGoodsConfig>>& r) {
            if (!r) return Result<QString>(r.error());
            if (r->code == 0 && r->data) return Result<QString>(r->data->name);
            return Result<QString>(self ? self->unNumberedGoodsConfig.name : QString());
        });
    };
    // Goods, stock and open-item pushes reach the menu cache of the process,
    // and a lost push channel empties it; nothing once the cache is gone.
    QPointer<KeloMenuDatabase> menuCache(ref_.read(keloMenuDatabaseProvider));
    push->router()->targets().goodsDetailSync = [menuCache](const MqttGoodsUpdate& update, int channel) {
        if (menuCache) menuCache->keloGoodsDetailSync(update, channel);
    };
    push->router()->targets().goodsStockSync = [menuCache](const MqttGoodsStockUpdate& update, int channel) {
        if (menuCache) menuCache->keloGoodsStockSync(update, channel);
    };
    push->router()->targets().renameOpenItems = [menuCache](const QString& name) {
        if (menuCache) menuCache->keloCartListUnNumberedNameUpdate(name);
    };
    push->setClearMenuData([menuCache] {
        if (menuCache) menuCache->clearMenuData();
    });
    secondaryScreenSettingGet();
    ref_.read(temporaryGoodsSettingRpProvider)->fetch();

    const PreferenceStore* prefs = ref_.read(sharedPreferencesProvider);
    // The cart type is stored per brand and store, so a terminal moved to another store does not
    // take over the old choice. None stored counts as 0.
    const qint64 cartType = prefs ? prefs->getInt(SettleCartType::key(brandId, storeId)).value_or(0) : 0;
    qCInfo(lcGlobal) << "signed in to store" << storeId << "cart type" << cartType;
    if (from == QLatin1StringView("menu") && cartType == 2) {
        KeloMenuDatabase* menu = ref_.read(keloMenuDatabaseProvider);
        const quint64 session = session_;
        // Only the dine-in menu is waited for, and its result is not looked at: the desk page
        // opens after a failed load too. The take-away menu is started but not awaited.
        menu->keloLocalizeInit(KeloMenuDatabase::kDineInChannel).then(this, [this, done, menu, session](const Result<BaseApiModel>&) {
            // This test has to stay ahead of any use of menu: it is a plain pointer, and the reset
            // that ends a session also has the app-wide state built anew.
            if (ended(session)) return done.resolve(signedOutError());
            menu->keloLocalizeInit(KeloMenuDatabase::kTakeAwayChannel);
            goTo(QStringLiteral("/desk/panel"));
            // As in init when nobody is signed in, false goes with a page change that has already
            // been posted.
            done.resolve(false);
        });
        return;
    }
    done.resolve(true);
}

Future<bool> GlobalNotifier::padCashStoreLogin() {
    Promise<bool> done;
    const quint64 session = session_;
    BaseApi(ref_.read(sharedPreferencesProvider)).padCashStoreLogin().then(this, [this, done, session](const ApiOutcome<PadCashStoreLoginInterface>& r) {
        if (ended(session)) return done.resolve(false);
        // Not answered: the start-up goes on, and the next sign-in signs the
        // terminal in again (a second one does no harm).
        if (const Unknown* lost = r.unknown()) {
            qCWarning(lcGlobal).noquote() << "terminal sign-in not answered";
            if (Navigator* nav = Global::navigator()) nav->showToast(lost->told);
        }
        const PadCashStoreLoginInterface* a = r.taken();
        // An accepted answer without data clears the start time. A refused or lost one leaves the
        // time held before, and the result is false.
        if (a) handoverStartTime = a->data ? a->data->startTime : QString();
        done.resolve(a != nullptr);
    });
    return done.future();
}

// --- push ---------------------------------------------------------------------------

void GlobalNotifier::mqttConnect() {
    KeloMqttClient* push = ref_.read(keloMqttClient);
    const PreferenceStore* prefs = ref_.read(sharedPreferencesProvider);
    auto saved = [prefs](const QString& key) { return prefs ? prefs->getInt(key).value_or(0) : 0; };
    // Compares what the push client was set up for with the stored ids, the user included. If only
    // the cashier changed, a live connection is still closed and set up again.
    const bool sameSignIn = push->brandId() == saved(kBrandIdKey) && push->storeId() == saved(kStoreIdKey) &&
                            push->userId() == saved(kUserIdKey);
    if (push->isConnected() && sameSignIn) return;
    // A connection (or one being set up) for another store would keep that
    // store's topics: it ends before this store's starts.
    if ((push->isConnected() || push->isConnecting()) && !sameSignIn) push->mqttDisConnect();
    push->mqttServeInit();
    // When the record gives no voice settings, the push client keeps the ones it has.
    if (auto voice = PushVoiceSettings::fromJson(cashSettings.toJson())) push->setVoiceSettings(*voice);
    installPushCallbacks();
    QPointer<GlobalNotifier> self(this);
    network().functionRegister(
        [self] {
            if (!self) return;
            self->mqttInsertOfflineNotice();
            self->ref_.read(keloMqttClient)->stopUpdateNewOrderCountLoop();
        },
        QStringLiteral("mqttOff"), KeloNetworkType::offline);
    network().functionRegister(
        [self] {
            if (!self) return;
            // Allows the next outage to be announced again; mqttInsertOfflineNotice speaks once
            // until this is cleared.
            self->offlineNoticePlayed = false;
            self->installPushCallbacks();
        },
        QStringLiteral("mqttOn"), KeloNetworkType::online);
}

void GlobalNotifier::installPushCallbacks() {
    KeloMqttClient* push = ref_.read(keloMqttClient);
    QPointer<GlobalNotifier> self(this);
    // isPush decides the counting in updateNewOrderCount: true adds an order, false only refreshes
    // the latest one.
    push->setUpdateNewOrderFn([self](bool isPush, const std::optional<MqttNoticeInfo>& info) {
        if (self) self->updateNewOrderCount(isPush, info);
    });
    push->setUpdateRefundRequestFn([self] {
        if (self) self->updateRefundRequestCount();
    });
}

void GlobalNotifier::mqttDisconnect() {
    KeloMqttClient* push = ref_.read(keloMqttClient);
    // A connection still being set up is ended as well, or it could come up after the account has
    // left.
    if (push->isConnected() || push->isConnecting()) push->mqttDisConnect();
}

void GlobalNotifier::mqttInsertOfflineNotice() {
    // The flag is set only when the notice is really queued. If the voice tip is off, nothing is
    // marked, and it can still be given later in the same outage once the tip is switched on.
    if (!cashSettings.offlineVoiceTips || offlineNoticePlayed) return;
    offlineNoticePlayed = true;
    MqttNoticeInfo notice;
    notice.orderType = MqttNoticeInfo::kOffline;
    notice.isBook = false;
    KeloMqttClient* push = ref_.read(keloMqttClient);
    push->notices()->append(notice);
    push->startNotice();
}

void GlobalNotifier::mqttInsertCashOkNotice(const QString& price) {
    // There is no once-only flag as for the offline notice: with the tip switched on, each call
    // queues a notice with its own price.
    if (!cashSettings.receiptVoiceTips) return;
    MqttNoticeInfo notice;
    notice.orderType = MqttNoticeInfo::kCashReceived;
    notice.isBook = false;
    notice.price = price;
    KeloMqttClient* push = ref_.read(keloMqttClient);
    push->notices()->append(notice);
    push->startNotice();
}

// --- counters ---------------------------------------------------------------------------

void GlobalNotifier::updateNewOrderCount(bool increase, const std::optional<MqttNoticeInfo>& info) {
    if (!isLogin) return;
    if (increase) {
        // With 4 new orders and 1 notice, an ordinary push makes them 5 and 2 while notices are
        // active. A goods booking then raises only goodsBookingCount and skips the refresh. While
        // notices are inactive a booking is counted in newOrderCount like any other order.
        if (orderNoticeActive) {
            if (info && info->isGoodsBooking == 1) {
                ++goodsBookingCount;
                emit changed();
                return;
            }
            ++noticeNewOrderCount;
        }
        ++newOrderCount;
    }
    if (isUpdatingOrderCount) {
        // Counted above; the badge follows once the running refresh is done.
        if (increase) {
            // One flag is enough for any number of pushes: three that arrive during a refresh add
            // 3 to the count and cause a single further refresh.
            refreshAgain_ = true;
            emit changed();
        }
        return;
    }
    refreshLatestOrder();
}

void GlobalNotifier::refreshLatestOrder() {
    isUpdatingOrderCount = true;
    // The whole of today is asked for as one page, although only the first usable order of the
    // answer is kept.
    const Json::Object query{
        {QStringLiteral("page"), Json(qint64(1))},           {QStringLiteral("pageSize"), Json(qint64(99999))},
        {QStringLiteral("time"), Json(todayRange())},        {QStringLiteral("state"), Json(qint64(-999))},
        {QStringLiteral("timeType"), Json(qint64(1))},       {QStringLiteral("orderChannel"), Json(qint64(-999))},
        {QStringLiteral("deliveryType"), Json(qint64(-999))}, {QStringLiteral("activityType"), Json(qint64(-999))},
        {QStringLiteral("orderType"), Json(qint64(-999))},   {QStringLiteral("takeType"), Json(qint64(-999))},
        {QStringLiteral("payType"), Json(qint64(-999))},     {QStringLiteral("storeId"), Json(storeId)},
    };
    const quint64 session = session_;
    OrderApi().orderListGet(query).then(this, [this, session](const ApiOutcome<OrderListInterface>& r) {
        // isUpdatingOrderCount is left alone here: resetAccountState has already cleared it, and
        // it may by now belong to a refresh of the next session.
        if (ended(session)) return;
        // Cleared however the refresh ended, so counting never stops.
        isUpdatingOrderCount = false;
        // Emptied before the answer is read, so a refused, lost or empty answer shows no order
        // instead of an old one.
        latestOrderNotice = noOrderNotice();
        if (const Unknown* u = r.unknown(); u && u->answerUnread) qCWarning(lcGlobal) << "today's orders unreadable";
        if (const OrderListInterface* a = r.taken(); a && a->data) {
            for (const OrderListItem& order : a->data->list) {
                // The first order whose state is neither 0 nor -10 is taken. States 0, -10, 3, 1
                // in list order give the third order; if none qualifies, the notice stays at no
                // order.
                if (order.state == 0 || order.state == -10) continue;
                MqttNoticeInfo n;
                n.orderId = order.id;
                n.orderType = order.orderType;
                n.isBook = !order.bookTime.isEmpty();
                n.price = numberText(order.payPrice);
                n.code = order.code;
                latestOrderNotice = n;
                break;
            }
        }
        emit changed();
        if (refreshAgain_) {
            // Cleared before the new refresh starts, so a push that arrives during it can ask for
            // another one.
            refreshAgain_ = false;
            if (isLogin) refreshLatestOrder();
        }
    });
}

void GlobalNotifier::updateRefundRequestCount() {
    if (!isLogin) return;
    // Unlike the order count this starts no refresh; the number is a plain tally of the calls
    // since the last reset.
    ++refundRequestCount;
    emit changed();
}

void GlobalNotifier::newOrderNoticeCountReset() {
    // newOrderCount itself is not set back. With 7 new and 4 seen, seen becomes 7 and the
    // difference falls from 3 to 0.
    seenOrderCount = newOrderCount;
    emit changed();
}

// --- cash settings ----------------------------------------------------------------------

void GlobalNotifier::cashSettingsInfoGet() {
    const PreferenceStore* prefs = ref_.read(sharedPreferencesProvider);
    const std::optional<QString> text = prefs ? prefs->getString(kCashSettingKey) : std::nullopt;
    if (text && !text->isEmpty()) {
        // A stored record that does not read stops the load: the record held
        // stays and the stored text is left as it is until the next save
        // writes the whole record. The log says so; the cashier is not told.
        Result<CashSettings> read = json::readModel<CashSettings>(text->toUtf8());
        if (read) {
            cashSettings = std::move(read).value();
            if (auto voice = PushVoiceSettings::fromJson(cashSettings.toJson()))
                ref_.read(keloMqttClient)->setVoiceSettings(*voice);
            emit changed();
        } else {
            qCWarning(lcGlobal).noquote() << "the stored cash settings do not read, the record held stays:"
                                          << read.error().message;
        }
    }
    // Also after a record that did not read: a terminal without a camera
    // reads codes with the scanner, never with a camera it lacks.
    if (cameraNumGet() < 1) cashSettings.scanPayCodeType = 1;
}

// Callers change cashSettings first and then call this, which writes the whole record as one JSON
// text. The push client gets the voice settings even when the write failed, and changed() is not
// emitted here.
void GlobalNotifier::cashSettingsInfoSet() {
    if (PreferenceStore* prefs = ref_.read(sharedPreferencesProvider))
        warnUnsaved("the cash settings", prefs->setString(kCashSettingKey, QString::fromUtf8(Json::write(cashSettings.toJson()))));
    if (auto voice = PushVoiceSettings::fromJson(cashSettings.toJson())) ref_.read(keloMqttClient)->setVoiceSettings(*voice);
}

// --- customer display -------------------------------------------------------------------

void GlobalNotifier::secondaryScreenSettingGet() {
    ref_.read(secondScreenUtils)->initialize(cashSettings.secondaryScreenSwitcher);
}

Future<Result<void>> GlobalNotifier::getSecondaryScreenSetting() {
    Promise<Result<void>> done;
    const quint64 session = session_;
    SecondScreenApi()
        .secondScreenSettingGet({{QStringLiteral("storeId"), Json(storeId)}})
        .then(this, [this, done, session](const ApiOutcome<BaseApiModelEx<SecondScreenSettingGetModel>>& outcome) {
            if (ended(session)) return done.resolve(signedOutError());
            // Only an answer that cannot be read, or one without data, is an error. After a
            // refusal or no answer the setting held stays and the result is a success, with
            // nothing sent to the display.
            if (const Unknown* lost = outcome.unknown(); lost && lost->answerUnread)
                return done.resolve(Error::type(QStringLiteral("customer display settings unreadable")));
            const auto* r = outcome.taken();
            if (!r) return done.resolve(Result<void>());
            if (!r->data) return done.resolve(Error::type(QStringLiteral("customer display settings without data")));
            // An answer marked isFirst is replaced by the default settings, whatever else it
            // carries.
            secondScreenSetting = r->data->isFirst ? SecondScreenSettingGetModel{} : *r->data;
            const QVariantMap value{
                {QStringLiteral("data"), QString::fromUtf8(Json::write(secondScreenSetting.toJson()))}};
            // The settings, the currency symbol and the language go out one after the other, each
            // once the step before has finished. Their bool results are ignored, so the future
            // succeeds even if the display took none of them.
            ref_.read(secondScreenUtils)
                ->sendDataToSecondScreen(QStringLiteral("screenSetting"), value, secondScreenSetting.busyShowPayQrcode == 0)
                .then(this, [this, done](bool) {
                    syncViceRuntimeSettings().then(this, [this, done](bool) {
                        AppLocaleService::instance().syncToViceScreen().then(this, [done](bool) { done.resolve(Result<void>()); });
                    });
                });
        });
    return done.future();
}

Future<bool> GlobalNotifier::syncViceRuntimeSettings() {
    // Read at the moment of sending, so the symbol follows the general setting held then, not the
    // one from sign-in.
    const auto& currency = ref_.read(generalSettingRpProvider)->state().currencySetting;
    return ref_.read(secondScreenUtils)
        ->sendDataToSecondScreen(QStringLiteral("runtimeSettingsChanged"),
                                 {{QStringLiteral("currencySymbol"), CurrencyFormat::symbolFromSetting(currency)}});
}

void GlobalNotifier::updateSecondaryScreenAvailability(bool available) {
    // Without this test every repeated report of the same state would emit changed(). The new
    // value is not saved here.
    if (cashSettings.isMultipleScreen == available) return;
    cashSettings.isMultipleScreen = available;
    emit changed();
}

// --- store settings ---------------------------------------------------------------------

Future<Result<BaseApiModelEx<UnNumberedGoodsConfig>>> GlobalNotifier::unNumberedGoodsConfigGet() {
    using Answer = Result<BaseApiModelEx<UnNumberedGoodsConfig>>;
    Promise<Answer> done;
    const quint64 session = session_;
    CheckstandApi().unNumberedGoodsConfig().then(this, [this, done, session](const ApiOutcome<BaseApiModelEx<UnNumberedGoodsConfig>>& r) {
        if (ended(session)) return done.resolve(signedOutError());
        if (const auto* a = r.taken()) {
            if (!a->data) return done.resolve(Error::type(QStringLiteral("open-item setting without data")));
            // Stored before the promise is resolved, so whoever waits on the future already finds
            // the new setting in the notifier.
            unNumberedGoodsConfig = *a->data;
            emit changed();
            return done.resolve(*a);
        }
        // Refused: the envelope as the back-end wrote it; no answer: the
        // client's text of it. The setting stays as it was either way.
        if (const Refusal* refused = r.refusal()) {
            BaseApiModelEx<UnNumberedGoodsConfig> no;
            no.code = refused->code;
            no.msg = refused->message;
            return done.resolve(no);
        }
        done.resolve(Error::io(r.unknown()->told));
    });
    return done.future();
}

Future<Result<void>> GlobalNotifier::cashDiscountInfoGet() {
    Promise<Result<void>> done;
    BaseApi(ref_.read(sharedPreferencesProvider))
        .cashDiscountInfoGet()
        .then(this, [this, done, session = session_](const ApiOutcome<BaseApiModelEx<CashDiscountModel>>& answer) {
            if (ended(session)) return done.resolve(signedOutError());
            // Starts as a success and stays one after a refusal or a request without an answer.
            // The discounts held are then kept, and changed() is emitted all the same.
            Result<void> outcome;
            const auto* r = answer.taken();
            if (const Unknown* lost = answer.unknown(); lost && lost->answerUnread) {
                outcome = Error::type(QStringLiteral("cashier discounts unreadable"));
            } else if (r && !r->data) {
                outcome = Error::type(QStringLiteral("cashier discounts without data"));
            } else if (r) {
                // The four values are taken from one answer together, so the switches and the
                // lists always belong to the same load.
                cashDiscountCustom = r->data->customSetting;
                orderDiscountList = r->data->orderDiscountList;
                goodsDiscountList = r->data->goodsDiscountList;
                cashReduceOpen = r->data->reduceSetting.open;
            }
            emit changed();
            done.resolve(outcome);
        });
    return done.future();
}

Future<Result<void>> GlobalNotifier::getGoodsSettingFn() {
    Promise<Result<void>> done;
    const quint64 session = session_;
    BaseApi(ref_.read(sharedPreferencesProvider)).getGoodsSetting().then(this, [this, done, session](const ApiOutcome<GoodsSettingInterface>& outcome) {
        if (ended(session)) return done.resolve(signedOutError());
        if (const Unknown* lost = outcome.unknown(); lost && lost->answerUnread)
            return done.resolve(Error::type(QStringLiteral("goods setting unreadable")));
        const GoodsSettingInterface* r = outcome.taken();
        // The caller cannot tell this success from a real load by the result alone; goodsSetting
        // is simply unchanged and changed() is not emitted.
        if (!r) return done.resolve(Result<void>());
        if (!r->data) return done.resolve(Error::type(QStringLiteral("goods setting without data")));
        goodsSetting = *r->data;
        emit changed();
        done.resolve(Result<void>());
    });
    return done.future();
}

void GlobalNotifier::modifyBrandStatus(bool value) {
    // The switch takes effect in memory even if the write below fails; the failure only reaches
    // the log.
    isStoreAddBrand = value;
    if (PreferenceStore* prefs = ref_.read(sharedPreferencesProvider))
        warnUnsaved("the brand-goods switch", prefs->setBool(kStoreAddBrandKey, value));
    emit changed();
}

// --- sign-out ---------------------------------------------------------------------------

void GlobalNotifier::resetAccountState() {
    // The store-bound values here go back to their start, and the app-wide
    // state is built anew for the next account (dropped values are released
    // after the current task). Answers still on their way belong to the
    // account that left and are dropped.
    ++session_;
    // A refresh still running will not clear this, because its answer now counts as one of an
    // ended session. Left set, it would keep the next account from ever refreshing.
    isUpdatingOrderCount = false;
    handoverStartTime.clear();
    goodsSetting = initialGoodsSetting();
    latestOrderNotice = noOrderNotice();
    newOrderCount = seenOrderCount = noticeNewOrderCount = refundRequestCount = goodsBookingCount = 0;
    refreshAgain_ = false;
    cashDiscountCustom = StoreCashierDiscountCustom{false, false, false, QList<QString>()};
    orderDiscountList.clear();
    goodsDiscountList.clear();
    cashReduceOpen = false;
    unNumberedGoodsConfig = initialUnNumberedGoodsConfig();
    secondScreenSetting = SecondScreenSettingGetModel{};
    // Values read from ref_ before this call must not be used afterwards; read them again.
    // cashSettings is not reset above: it comes from this terminal's own preferences.
    ref_.reset();
}

void GlobalNotifier::loginInfoClear(bool toLogin) {
    if (PreferenceStore* prefs = ref_.read(sharedPreferencesProvider)) {
        // Each key is tried even if an earlier one could not be removed. Without a store id or a
        // token the next init goes to the login page.
        for (const QString& key : {kBrandIdKey, kStoreIdKey, kTokenKey}) warnUnsaved("the sign-in removal", prefs->remove(key));
    }
    storeId = 0;
    brandId = 0;
    isLogin = false;
    handoverRemindShown = false;
    // Done while the current menu cache is still the one ref_ gives; after the reset below this
    // would reach a newly built one.
    ref_.read(keloMenuDatabaseProvider)->setMenuLoaded(false);
    // Emptied so that the next init does not see a different sign-in and reset everything a second
    // time.
    loadedFor_.reset();
    resetAccountState();
    if (toLogin) goTo(QStringLiteral("/account/login"));
}

Future<bool> GlobalNotifier::logout() {
    Promise<bool> done;
    HandoverApi().padCashStoreLoginOut().then(this, [this, done](const ApiOutcome<BaseApiModel>& r) {
        // Not answered: a second sign-out does no harm, and the cashier, told
        // why, stays signed in here until one is answered.
        if (const Unknown* lost = r.unknown())
            if (Navigator* nav = Global::navigator()) nav->showToast(lost->told);
        // Refused or not answered, nothing is cleared: the sign-in stays stored and push and
        // printing go on.
        if (!r.taken()) return done.resolve(false);
        loginInfoClear(true);
        // Stops a shutdown left from an earlier sign-out, so at most one timer is pending here.
        cancelPendingShutdown();
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        // Push and printing go on until the delay has passed. With a delay of 6 seconds, a sign-in
        // after 2 seconds stops the timer through init and neither is interrupted. The push client
        // and the printer manager are read when the timer fires, not now.
        connect(timer, &QTimer::timeout, this, [this, timer] {
            mqttDisconnect();
            ref_.read(keloPrinterManager)->logout();
            timer->deleteLater();
        });
        shutdownTimer_ = timer;
        timer->start(signOutShutdownDelay_);
        done.resolve(true);
    });
    return done.future();
}

void GlobalNotifier::cancelPendingShutdown() {
    if (shutdownTimer_) {
        // deleteLater frees the timer only later, so it is stopped first and the pointer cleared,
        // and shutdownPending gives false at once.
        shutdownTimer_->stop();
        shutdownTimer_->deleteLater();
        shutdownTimer_.clear();
    }
    // Called even when no timer is held here, because HandoverReqNew has a pending shutdown of its
    // own to cancel.
    HandoverReqNew::cancelPendingShutdown();
}

}  // namespace kelo

#include "moc_global_notifier.cpp"
