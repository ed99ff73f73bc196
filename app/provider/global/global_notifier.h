#pragma once
// The state of the signed-in terminal that the whole application shares:
// the brand and store it works for, the shift start, the terminal's cash
// settings, the brand's goods setting, the store's cashier discounts and
// open-item setting, the customer display's settings, and the counters
// behind the new-order badge and the voice notices.
//
// init() is the sign-in sequence: the menu page calls it when it opens (and
// when the network comes back), the store choice and the new-store
// registration after a sign-in. It logs the terminal in to the store, checks
// the open shift, loads the store, user, settings and permissions into the
// app-wide state, connects the push client and starts the print engine, and
// decides whether the terminal opens in desk mode. logout() and
// loginInfoClear() sign it out: the app-wide state is reset, so the next
// account inherits nothing of this one.
//
//   auto* global = kelo::ProviderScope::of(this)->read(kelo::globalNotifierRiver);
//   global->init({.from = QStringLiteral("login")}).then(this, [](const kelo::Result<bool>& r) {
//       if (r && *r) ...;  // signed in, stay on this page
//   });
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/secondary_screen/api/second_screen_models.h"
#include "pages/settings/models/cash_settings.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "request/models/base_api_model.h"
#include "request/models/push_models.h"
#include "request/models/settings_models.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

class QTimer;

namespace kelo {

class KeloNetworkObserver;

struct GlobalInitOptions {
    // The brand's version when the preference store has none ("KELO_BRAND_VERSION").
    qint64 brandVer = 0;
    // Who signs in: "menu" (the menu page), "login" (the store choice),
    // "register" (the new-store registration) or empty.
    QString from;
};

class GlobalNotifier : public Notifier {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kFirstOrderRefreshDelay{2000};
    static constexpr std::chrono::milliseconds kSignOutShutdownDelay{6000};

    explicit GlobalNotifier(ProviderScope& ref, QObject* parent = nullptr);
    ~GlobalNotifier() override;

    // The sign-in sequence. True: signed in, the caller's page stays; false:
    // the login page or the desk panel opened instead. An error when one of
    // the store, user, general-settings and single-store loads failed (the
    // rest of the sequence did not run).
    Future<Result<bool>> init(GlobalInitOptions options = {});
    // Logs the terminal in to the store and keeps the shift start time.
    Future<bool> padCashStoreLogin();

    // Connects the push client for the signed-in brand, store and user (a
    // connection for other ones is ended first) and installs the counters.
    void mqttConnect();
    // Ends the push connection, also one still being set up.
    void mqttDisconnect();

    // Voice notices: the offline warning (once per offline period) and the
    // cash-received announcement of `price` (the amount as text).
    void mqttInsertOfflineNotice();
    void mqttInsertCashOkNotice(const QString& price);

    // The push client's new-order callback: true with the pushed notice for a
    // new order, false for a refresh of the day's newest order. A push that
    // comes while a refresh runs is counted and refreshes once more after it.
    void updateNewOrderCount(bool increase, const std::optional<MqttNoticeInfo>& info = std::nullopt);
    void updateRefundRequestCount();
    void newOrderNoticeCountReset();

    // The cash settings of "KELO_CASH_SETTING" (stored text that does not
    // read keeps the current ones and is logged), and their saving.
    void cashSettingsInfoGet();
    void cashSettingsInfoSet();

    // The customer display.
    void secondaryScreenSettingGet();
    Future<Result<void>> getSecondaryScreenSetting();
    Future<bool> syncViceRuntimeSettings();
    void updateSecondaryScreenAvailability(bool available);

    // Store settings.
    Future<Result<BaseApiModelEx<UnNumberedGoodsConfig>>> unNumberedGoodsConfigGet();
    Future<Result<void>> cashDiscountInfoGet();
    Future<Result<void>> getGoodsSettingFn();
    void modifyBrandStatus(bool value);

    // Forgets the sign-in (token, brand, store), resets the app-wide state and
    // the store's data here, and with `toLogin` opens the login page.
    void loginInfoClear(bool toLogin);
    // Signs the terminal out at the back-end; on success clears the sign-in,
    // and the push client and the print engine stop a little later, unless a
    // new sign-in comes first.
    Future<bool> logout();

    // Tests shorten the timers and give their own network observer.
    void setDelays(std::chrono::milliseconds firstOrderRefresh, std::chrono::milliseconds signOutShutdown);
    void setNetworkObserver(KeloNetworkObserver* observer);
    // Whether a sign-out's delayed stop of push and print is pending.
    bool shutdownPending() const;

    // The signed-in terminal.
    qint64 storeId = 0;
    qint64 brandId = 0;
    qint64 brandVer = 0;
    bool isLogin = false;  // signed in and online when sign-in finished; the counters need it
    bool handoverRemindShown = false;
    QString handoverStartTime;
    CashSettings cashSettings;
    GoodsSettingModel goodsSetting;
    // The newest open order of the day, for the new-order badge.
    MqttNoticeInfo latestOrderNotice;
    // New orders pushed since start, and their number when the cashier last looked.
    qint64 newOrderCount = 0;
    qint64 seenOrderCount = 0;
    // Pushed while the order list's new-order notice is on screen (orderNoticeActive).
    qint64 noticeNewOrderCount = 0;
    qint64 refundRequestCount = 0;
    qint64 goodsBookingCount = 0;
    bool orderNoticeActive = false;
    bool isUpdatingOrderCount = false;
    StoreCashierDiscountCustom cashDiscountCustom;
    QList<StoreCashierDiscountItem> orderDiscountList;
    QList<StoreCashierDiscountItem> goodsDiscountList;
    bool cashReduceOpen = false;
    UnNumberedGoodsConfig unNumberedGoodsConfig;
    bool offlineNoticePlayed = false;
    bool isStoreAddBrand = false;
    SecondScreenSettingGetModel secondScreenSetting;

    static GoodsSettingModel initialGoodsSetting();
    static UnNumberedGoodsConfig initialUnNumberedGoodsConfig();
    static MqttNoticeInfo noOrderNotice();

private:
    struct SignIn {
        qint64 brandId = 0;
        qint64 storeId = 0;
        QString token;
        bool operator==(const SignIn&) const = default;
    };
    Future<Result<bool>> signIn(qint64 signedInStoreId, const QString& from, std::optional<qint64> previousUser);
    void finishSignIn(const QString& from, const Promise<Result<bool>>& done);
    void installPushCallbacks();
    void refreshLatestOrder();
    void resetAccountState();
    void cancelPendingShutdown();
    KeloNetworkObserver& network() const;
    // Whether the account of `session` has signed out (or another signed in).
    bool ended(quint64 session) const { return session != session_; }

    ProviderScope& ref_;
    QPointer<KeloNetworkObserver> network_;
    std::optional<SignIn> loadedFor_;
    bool refreshAgain_ = false;
    quint64 session_ = 0;
    QPointer<QTimer> shutdownTimer_;
    std::chrono::milliseconds firstOrderRefreshDelay_ = kFirstOrderRefreshDelay;
    std::chrono::milliseconds signOutShutdownDelay_ = kSignOutShutdownDelay;
};

// The global state of the process (provider name "global").
inline const Provider<GlobalNotifier> globalNotifierRiver{
    "global", [](ProviderScope& s) { return std::make_shared<GlobalNotifier>(s); }, ProviderLife::process};

}  // namespace kelo
