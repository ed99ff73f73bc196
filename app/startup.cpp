#include "startup.h"

#include <QHostAddress>

#include "i18n/app_locale_service.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "router/navigator.h"
#include "kelo_check_stand.h"
#include "pages/account/api/handover_session.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/local/order_stash_count.h"
#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "pages/customer/customer_360/customer_strategy_actions.h"
#include "pages/customer/member_deposit/member_deposit_page.h"
#include "pages/customer/customer_info/widgets/member_record_hooks.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/goods/store_goods/editor/store_goods_editor.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/desk/desk_detail/desk_detail_hooks.h"
#include "pages/desk/desk_detail/desk_in_service.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "dualview_plugin.h"
#include "pages/secondary_screen/api/dualview_client.h"
#include "pages/settlement/page/reverse/settlement_page_extras.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "pages/secondary_screen/display_engine.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/providers.h"
#include "request/kelo_env_config.h"
#include "request/kelo_http_manager.h"
#include "request/trusted_roots.h"
#include "services/db/kelo_db.h"
#include "services/mqtt/kelo_mqtt_client.h"
#include "services/network/kelo_network_observer.h"
#include "pages/settings/printer/print_tasks.h"
#include "pages/settings/printer/state/printer_ls_rp.h"
#include "services/printer/kelo_printer_api.h"
#include "services/printer/kelo_printer_manager.h"
#include "services/printer/kelo_printer_net_scanner.h"
#include "utils/format/currency_format.h"
#include "utils/freed_memory.h"
#include "utils/crash/sentry.h"
#include "utils/preference_store.h"
#include "utils/quit_on_terminate.h"
#include "utils/text_input_binding.h"
#include "widgets/business/kelo_usb_printer_connector.h"
#include "widgets/business/state/app_update_check.h"
#include "widgets/business/state/kelo_window_service.h"
#include "widgets/business/update/kelo_update_client.h"
#include "widgets/common/image_loader/kelo_image_loader.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_theme.h"

#include <sys/resource.h>
#include <time.h>
#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QLoggingCategory>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

Q_LOGGING_CATEGORY(lcStartup, "kelo.startup")

namespace kelo {

namespace {

constexpr QSize kWindowSize{1024, 700};

// The probe's watch of the event loop: when the first goods tile is painted,
// and the longest time between two turns of the loop (a 1 ms timer ticks; a
// late tick tells how long the loop was held), over the whole run and since
// that tile.
class StartupLoopProbe : public QObject {
public:
    explicit StartupLoopProbe(QObject* parent) : QObject(parent) {
        ticks_.setTimerType(Qt::PreciseTimer);
        ticks_.setInterval(1);
        connect(&ticks_, &QTimer::timeout, this, [this] {
            const qint64 now = clock_.nsecsElapsed();
            const double atMs = double(now) / 1e6;
            wall_.take(double(now - last_) / 1e6, atMs, tileSeen_);
            last_ = now;
            // The same gap in the UI thread's own CPU time: on a busy machine
            // the wall gap holds the time other programs had the core too.
            const qint64 cpu = threadCpuNs();
            busy_.take(double(cpu - lastCpu_) / 1e6, atMs, tileSeen_);
            lastCpu_ = cpu;
        });
        clock_.start();
        lastCpu_ = threadCpuNs();
        ticks_.start();
        qApp->installEventFilter(this);
    }
    void report() const {
        wall_.print("gap");
        busy_.print("busy");
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!tileSeen_ && event->type() == QEvent::Paint && watched->inherits("kelo::GoodsItem")) {
            tileSeen_ = true;
            std::printf("first-goods-tile-epoch-ms=%lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
            std::fflush(stdout);
        }
        return false;
    }

private:
    // The longest of one kind of gap, when it was, and the longest since the first tile.
    struct Longest {
        double ms = 0;
        double atMs = 0;
        double sinceTileMs = 0;
        void take(double gapMs, double nowMs, bool tileSeen) {
            if (gapMs > ms) {
                ms = gapMs;
                atMs = nowMs;
            }
            if (tileSeen) sinceTileMs = std::max(sinceTileMs, gapMs);
        }
        void print(const char* kind) const {
            std::printf("longest-loop-%s-ms=%.1f\nlongest-loop-%s-at-ms=%.0f\nlongest-loop-%s-since-first-goods-tile-ms=%.1f\n",
                        kind, ms, kind, atMs, kind, sinceTileMs);
        }
    };

    QTimer ticks_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 lastCpu_ = 0;
    Longest wall_;
    Longest busy_;
    bool tileSeen_ = false;

    static qint64 threadCpuNs() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
    }
};

// Measurement hooks of scripts/measure-startup: print when the root view has
// opened its first route in the shown window, when the first goods tile is
// painted and, after a while, the resident memory (now and the highest), the
// CPU time so far and the longest time the event loop was held, then quit.
void reportStartupProbe(QWidget* window) {
    if (qEnvironmentVariableIsEmpty("KELO_STARTUP_PROBE")) return;
    QTimer::singleShot(0, window, [] {
        std::printf("first-window-shown-epoch-ms=%lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stdout);
    });
    auto* loop = new StartupLoopProbe(window);
    const int idleMs = qEnvironmentVariableIntValue("KELO_STARTUP_PROBE_IDLE_MS");
    QTimer::singleShot(idleMs > 0 ? idleMs : 2000, window, [loop] {
        if (const qint64 idle = processStatusKb("VmRSS:"); idle >= 0) std::printf("idle-rss=%lld kB\n", idle);
        if (const qint64 peak = processStatusKb("VmHWM:"); peak >= 0) std::printf("peak-rss=%lld kB\n", peak);
        // The whole run's CPU, every thread's (the network's and the parsers' too).
        rusage used{};
        if (getrusage(RUSAGE_SELF, &used) == 0)
            std::printf("cpu-ms=%.0f\n", (double(used.ru_utime.tv_sec + used.ru_stime.tv_sec) * 1e3 +
                                            double(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e3));
        loop->report();
        std::fflush(stdout);
        QCoreApplication::quit();
        // A dialog's own loop (a signed-in start opens some) would hold the
        // quit back; the measurement is over either way.
        QTimer::singleShot(2000, [] { std::_Exit(0); });
    });
}

int runSecondaryScreen(QApplication& app) {
    KeloTheme::install(app);
    AppLocaleService::instance().initSecondaryScreen();
    qCInfo(lcStartup).noquote() << "language" << LocaleSettings::instance().currentLocale().languageCode();
    // Started by hand: a display without the plugin, so it waits for no messages.
    auto* screen = new DisplayEngine(nullptr);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    screen->resize(kWindowSize);
    screen->show();
    qCInfo(lcStartup) << "customer display started";
    reportStartupProbe(screen);
    return app.exec();
}

// The main window: without the system's title bar (the pages draw their own,
// with the window buttons), 1024 × 700, centred on the display that holds the
// mouse cursor, not resizable, shown and focused. It stays empty until the
// root view fills it.
void windowInit(QWidget* window) {
    window->setWindowFlag(Qt::FramelessWindowHint);
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    window->setWindowState(Qt::WindowNoState);
    window->setMinimumSize(kWindowSize);
    window->setFixedSize(kWindowSize);  // not resizable
    if (screen) {
        const QRect area = screen->availableGeometry();
        window->move(area.center() - QPoint(kWindowSize.width() / 2, kWindowSize.height() / 2));
    }
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Close prevention, full screen and moving for the title bars and the
    // updater; prevention stays off until the first title bar turns it on.
    KeloWindowService::install(window);
    window->show();
    window->activateWindow();
}

// The customer display: the plugin on the main window's engine, the display
// engine it builds on the other screen, and the plugin client that the
// controller and the language service send through.
QObject* wireCustomerDisplay(QWidget* window, ProviderScope* scope) {
    auto* messenger = new dualview::Messenger(qApp);
    auto* registrar = new dualview::Registrar(messenger, window);
    QObject::connect(window, &QObject::destroyed, qApp, [registrar] { delete registrar; });
    DualviewPluginRegisterWithRegistrar(registrar);
    DualviewPluginSetRegistrantCallback(&buildDisplayEngine);
    QPointer<DualviewClient> client = new DualviewClient(messenger, messenger);
    scope->read(secondScreenUtils)->setClient(client);
    AppLocaleService::instance().setViceScreenLink(
        [client]() -> Future<Result<SubScreenStatus>> {
            if (!client) return Future<Result<SubScreenStatus>>::ready(Error::platform(QStringLiteral("MISSING_PLUGIN"), {}));
            return client->status();
        },
        [client](const QVariantMap& message) -> Future<Result<void>> {
            if (!client) return Future<Result<void>>::ready(Error::platform(QStringLiteral("MISSING_PLUGIN"), {}));
            return client->sendMsgToViceScreen(message);
        });
    return messenger;
}

// What the cashier's start-up made that lives as long as the application:
// the window, what hangs on the application object (the image loader, the
// customer display's messenger, the scope with the push client, the database
// and the print engine) and the HTTP client. Several run threads of their own
// (the network layer's, the database's worker, the answer readers) that hand
// events to the application. Qt deletes the application's children only after
// the application has let go of itself, while such a thread may still be
// delivering one; so they go at the very start of the application's end, in
// the order they were made, pages first, and the crash reporter last.
struct CashierParts {
    QPointer<QWidget> window;
    QPointer<QObject> imageLoader;
    QPointer<QObject> messenger;
    QPointer<ProviderScope> scope;
};
CashierParts* gCashierParts = nullptr;

void endCashierApplication() {
    std::unique_ptr<CashierParts> parts(std::exchange(gCashierParts, nullptr));
    if (!parts) return;
    const auto end = [](QObject* part) {
        delete part;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    end(parts->window);
    end(parts->imageLoader);
    // The HTTP client's pending requests end as cancelled to readers that
    // still stand; a new client the scope's end may ask for goes after it.
    KeloHttpManager::resetInstance();
    end(parts->messenger);
    end(parts->scope);
    KeloHttpManager::resetInstance();
    // The crash reporter's uploads have a network thread of their own too.
    sentryShutdown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void reportPrefsFailure(const QString& message, const Error& error, const Json& hint) {
    qCWarning(lcStartup).noquote() << message << error.message;
    sentryCaptureError(message, error, hint);
}

void wireHttpClient(PreferenceStore* prefs) {
    auto& http = KeloHttpManager::instance();
    http.setPreferenceStore(prefs);
    http.setErrorReporter([](const HttpErrorReport& r) { sentryCaptureError(r.message, r.error, r.hint); });
}

// The kit's network pictures come through the image loader (transport rules,
// trusted roots, disk cache); attachment paths go to the environment's storage.
QObject* wireImageLoader(QObject* owner) {
    auto* loader = new KeloImageLoader({}, owner);
    KeloImage::setBackend({.fetch = [loader](const QUrl& url) { return loader->fetch(url); },
                           .attachBase = KeloEnvConfig::instance().getEnvConfig().attachBase});
    return loader;
}

// The application, once the crash reporter runs: the language service reads
// the saved mode, the preference store goes into the app-wide state, and only
// then the root view fills the window and opens its first route.
void appRunner(QWidget* window, ProviderScope* scope, std::shared_ptr<PreferenceStore> store, bool syncVice,
               QElapsedTimer clock) {
    AppLocaleService::instance().init(store.get(), syncVice).then(window, [window, scope, store, clock](const AppLocale& locale) {
        qCInfo(lcStartup).noquote() << "language" << locale.languageCode();
        scope->overrideWith(sharedPreferencesProvider, store);
        wireAppState(scope, store.get());
        // Before the root view: it builds the first page in this turn, and
        // the probe must see this turn too.
        reportStartupProbe(window);
        auto* root = new KeloCheckStand(scope, window);
        window->layout()->addWidget(root);
        root->show();
        root->setFocus();
        qCInfo(lcStartup) << "root view open after" << clock.elapsed() << "ms";
    });
}

}  // namespace

void wireHandoverSession(ProviderScope* scope) {
    HandoverSessionHooks hooks;
    hooks.user = [scope] {
        const UsrInfoModel& user = scope->read(usrInfoRpProvider)->state();
        return HandoverSessionUser{user.avatar, user.nickname, user.mobile};
    };
    hooks.store = [scope] {
        const Store& store = scope->read(storeInfoRpProvider)->state();
        return HandoverSessionStore{store.name, store.vazovevPsiOpen.value_or(false), store.handoverMode,
                                    store.handoverType};
    };
    hooks.hasPermission = [scope](const QString& key) { return scope->read(accountPermRpProvider)->has(key); };
    hooks.orderStashCount = [scope] { return scope->read(orderStashCountProvider)->state(); };
    // Every published count reaches the shift screens; the count is the
    // account's, so each new one is connected when it is first asked.
    hooks.recountOrderStash = [scope] {
        OrderStashCount* count = scope->read(orderStashCountProvider);
        if (HandoverSession* session = scope->peek(handoverSessionProvider))
            QObject::connect(count, &Notifier::changed, session, &HandoverSession::publish, Qt::UniqueConnection);
        count->change();
    };
    hooks.openCashDrawer = [scope] {
        if (PrintTaskProcessor* tasks = scope->read(keloPrinterManager)->printTaskProcessor())
            tasks->newTask(QString(), {.cashDrawerOpen = true});
    };
    hooks.cashierEquipmentId = [scope] { return scope->read(keloPrinterManager)->cashierEquipmentId(); };
    hooks.signOut.clearSignIn = [scope] { scope->read(globalNotifierRiver)->loginInfoClear(true); };
    hooks.signOut.mqttDisconnect = [scope] { scope->read(globalNotifierRiver)->mqttDisconnect(); };
    hooks.signOut.printerLogout = [scope] { scope->read(keloPrinterManager)->logout(); };
    hooks.signOut.printHandoverJob = [scope](const PrintInfoFromMqtt& job) {
        if (PrintTaskProcessor* tasks = scope->read(keloPrinterManager)->printTaskProcessor())
            tasks->newTask(QString(), {.rePrintInfo = job, .viaHandOver = true});
    };
    scope->overrideWith(handoverSessionProvider, std::make_shared<HandoverSession>(std::move(hooks)));
}

void wireAppState(ProviderScope* scope, PreferenceStore* prefs) {
    scope->keepOnReset(keloDatabaseProvider);
    // A sign-in that lapses is no sign-out: the sign-in page it opens keeps
    // the saved bag, for the same cashier's next sign-in.
    KeloMenuDatabase* menu = scope->read(keloMenuDatabaseProvider);
    QObject::connect(&KeloHttpManager::instance(), &KeloHttpManager::signInLapsed, menu,
                     [menu] { menu->keepSavedCartThroughSignIn(); });
    // A sale kept with the bag, its submit's answer lost, found taken at the
    // next use of the bag (after a restart too): closed up as its checkout
    // would have.
    installLostSaleCloseUp(scope);
    // A save that cannot reach the disk (full, read-only) is told: what the
    // cashier entered is kept and written once it can be.
    QObject::connect(prefs, &PreferenceStore::saveFailed, prefs, [](const QString&) {
        if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->showToast(t().feedback.saveFailedKept, 4000);
    });
    KeloPrinterManager* printer = scope->read(keloPrinterManager);
    PrinterEnvironment& printing = printer->environment();
    printing.database = [scope] { return scope->read(keloDatabaseProvider); };
    printing.preferences = [prefs] { return prefs; };
    printing.hasPermission = [scope](const QString& key) { return scope->read(accountPermRpProvider)->has(key); };
    printing.isInitialised = [scope] { return scope->read(globalNotifierRiver)->isLogin; };
    printing.printFailedNotice = [scope] { return scope->read(globalNotifierRiver)->cashSettings.printFailedNotice; };
    // Finding printers probes every address of the terminal's network; the
    // demo store and the start-up tests run with KELO_PRINTER_LAN_DISCOVERY=0.
    printing.printerListGet = [](const PrinterListReq& req) { return KeloPrinterApi().printerListGet(req); };
    // A USB printer plugged in is offered with the found-printer dialog.
    printing.offerUsbPrinter = [](const KeloPrinterInstance& p) { return showKeloUsbPrinterConnector(nullptr, p); };
    // ... and saved as every printer is, through the printer list state.
    printing.addPrinter = [scope](const BrandPrinter& p) {
        return scope->read(printerLsRpProvider)->handlePrinterOperate(PrinterOperateType::add, p);
    };
    // Failed prints raise the printer settings' notice, once no sale is on
    // screen: goods in the bag (the settlement page pays from it as well).
    // A notice still held back when the terminal signs out of its store (a
    // sale went with the sign-out) is withdrawn: the sign-in page shows none.
    printing.showFailedNotice = [scope](const QSet<qint64>& ids) {
        const auto signedInStore = [scope]() -> std::optional<std::pair<qint64, qint64>> {
            const GlobalNotifier* global = scope->peek(globalNotifierRiver);
            if (!global || !global->isLogin) return std::nullopt;
            return std::pair(global->brandId, global->storeId);
        };
        const auto askedFor = signedInStore();
        return showPrinterFailedLogNotice(ids, {.saleOnScreen =
                                                    [scope] {
                                                        const CheckStandNotifier* sale = scope->peek(checkStandNotifierRiver);
                                                        return sale && !sale->shoppingBagList.isEmpty();
                                                    },
                                                .withdrawn = [signedInStore, askedFor] {
                                                    return !askedFor || signedInStore() != askedFor;
                                                }});
    };
    // A loopback address confines the search to its loopback /24 (the demo's
    // and the tests' printers); any other value but the real search is none.
    const QString discovery = qEnvironmentVariable("KELO_PRINTER_LAN_DISCOVERY");
    if (discovery.isEmpty()) {
        printing.scanNetwork = [] { return KeloPrinterNetScanner::scanNetworkPrinters(); };
    } else if (const QHostAddress loopback(discovery);
               loopback.protocol() == QAbstractSocket::IPv4Protocol && loopback.isLoopback()) {
        NetScanSettings confined;
        confined.localAddress = [discovery] { return Future<QString>::ready(discovery); };
        printing.scanNetwork = [confined] { return KeloPrinterNetScanner::scanNetworkPrinters(confined); };
    }
    MqttNeighbours neighbours = MqttNeighbours::defaults();
    QPointer<KeloPrinterManager> printerRef(printer);
    neighbours.cashierEquipmentId = [printerRef] { return printerRef ? printerRef->cashierEquipmentId() : QString(); };
    auto push = std::make_shared<KeloMqttClient>(prefs, MqttBackend::http(), std::move(neighbours));
    scope->overrideWith(keloMqttClient, push);

    MqttRouteTargets& targets = push->router()->targets();
    targets.newPrintTask = [printerRef](const QString& job) -> Future<Result<void>> {
        PrintTaskProcessor* tasks = printerRef ? printerRef->printTaskProcessor() : nullptr;
        if (!tasks) return Future<Result<void>>::ready(Error::argument(QStringLiteral("the print engine is not started")));
        return tasks->newTask(job);
    };
    targets.printLogUpload = [printerRef] {
        if (printerRef) printerRef->printLogUpload();
    };
    targets.generalSettingGet = [scope] { scope->read(generalSettingRpProvider)->generalSettingGet(); };
    targets.accountPermFetch = [scope] { scope->read(accountPermRpProvider)->fetch(); };
    targets.storeName = [scope] { return scope->read(storeInfoRpProvider)->state().name; };

    wireHandoverSession(scope);

    // The desk detail holder marks its own desk changes on the push updater
    // and opens a desk through the panel's list, which it cannot link itself.
    auto desk = DeskDetailHooks::defaults(*scope);
    desk->selfStatusChangeMark = [scope](const QString& mark) {
        if (DeskStatusUpdater* updater = scope->peek(deskStatusUpdater)) updater->selfStatusChangeMark(mark);
    };
    desk->deskOpen = [scope](qint64 diningNum, qint64 deskId, const QString& remark) {
        return scope->read(deskPanelDeskLsProvider)->deskOpen(diningNum, deskId, remark);
    };
    desk->reloadDeskPanel = [scope] {
        if (DeskPanelDeskLs* desks = scope->peek(deskPanelDeskLsProvider)) (void)desks->fetch();
    };
    scope->overrideWith(deskDetailHooksProvider, desk);
    // The service fees ask about the table in service, which stays while its
    // screen shows after the menu over it closed.
    scope->overrideWith(deskServiceFeeEnvProvider, deskServiceFeeEnvOfDeskInService(*scope));

    // A favourite goods recommended for the member that needs its options
    // chosen opens the sale's add-goods dialog.
    CustomerStrategyHooks strategy;
    strategy.goodsAddDialog = [](const QWidget* context) {
        return openGoodsAddDialog(context, {.mode = GoodsAddDialogMode::add});
    };
    scope->read(customerStrategyHooksProvider)->setState(std::move(strategy));
    // "New Card" and "Top Up" of the member card, and the top-up strategy, open the member-sale pages.
    installMemberSalePages(*scope);
    // The member detail's rows and level tag open the member edit dialogs.
    installMemberRecordDialogs(*scope);
    // The goods library's add-on list opens the goods editor's add-on creator.
    installStoreGoodsEditorHooks();

    // The update client is the screens' only way to the update service.
    AppUpdateCheck* updates = scope->read(appUpdateCheckProvider);
    (new KeloUpdateClient(KeloUpdateConfig::fromBuild(), scope))->install(updates);
    updates->setBrandSource([scope] { return scope->read(globalNotifierRiver)->brandId; });

    CurrencyFormat::setSymbolSource([](ProviderScope* ref) {
        ProviderScope* s = ref ? ref : ProviderScope::root();
        if (!s) return QString();
        return CurrencyFormat::symbolFromSetting(s->read(generalSettingRpProvider)->state().currencySetting);
    });
}

void nameApplication() {
    QApplication::setOrganizationName(QStringLiteral("kelo"));
    QApplication::setApplicationName(QStringLiteral("kelo-pos"));
    QApplication::setApplicationVersion(QStringLiteral(KELO_APP_VERSION));
}

// The first text measured in the process loads the font database (the
// system's font lists), the files of the theme's faces with the fallback for
// Chinese and the icon font: 10-15 ms. Measured here, before the window shows,
// it is not in the turn of the event loop that builds the first page.
void loadThemeFonts() {
    const QString sample = QStringLiteral("Kelo 0 \u6536\u94f6");
    for (int weight : {400, 600}) (void)QFontMetricsF(KeloTheme::font(14, weight)).horizontalAdvance(sample);
    (void)QFontMetricsF(keloIconFont(14)).height();
}

Result<CashierApplication> startCashierApplication(QApplication& app, QElapsedTimer clock) {
    nameApplication();
    // A machine shutting down ends the terminal through the event loop's
    // normal end, never in the middle of it.
    quitOnTerminate(&app);
    KeloTextInputBinding::install();
    KeloTheme::install(app);
    loadThemeFonts();
    // The network observer loads the system's network information plugin
    // (some milliseconds); the first page registers with it as it opens.
    (void)KeloNetworkObserver::instance();

    QFile cert(QStringLiteral(":/assets/certs/aaa_certificate_services.pem"));
    if (!cert.open(QIODevice::ReadOnly)) return Error::argument(QStringLiteral("the root certificate asset is missing"));
    if (auto trusted = initTrustedRoots(cert.readAll()); !trusted) return trusted.error();
    QObject* imageLoader = wireImageLoader(&app);

    QPointer<QWidget> window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    windowInit(window);

    auto prefs = safeInitPrefs(PreferenceStore::defaultFilePath(), reportPrefsFailure);
    if (!prefs) {
        delete window.data();
        return Error::argument(QStringLiteral("the preference store cannot be opened: ") + prefs.error().message);
    }
    std::shared_ptr<PreferenceStore> store(std::move(prefs.value()));
    qCInfo(lcStartup) << "preference store open";
    wireHttpClient(store.get());

    // The scope outlives the window and its pages (it is the application's).
    auto* scope = new ProviderScope(&app);
    QObject* messenger = wireCustomerDisplay(window, scope);
    if (!gCashierParts) qAddPostRoutine(&endCashierApplication);
    delete std::exchange(gCashierParts, new CashierParts{window, imageLoader, messenger, scope});
    auto started = sentryInit(SentrySettings::fromDeployment(), [=] { appRunner(window, scope, store, true, clock); });
    if (!started) qCWarning(lcStartup).noquote() << "crash reporter:" << started.error().message;
    return CashierApplication{window, scope, store};
}

int runApplication(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    mapLargeBlocksApart();
    QApplication app(argc, argv);
    nameApplication();

    if (DualviewClient::isSecondaryScreen(QCoreApplication::arguments())) return runSecondaryScreen(app);

    auto started = startCashierApplication(app, clock);
    if (!started) {
        std::fprintf(stderr, "kelo-pos: %s\n", qPrintable(started.error().message));
        return 1;
    }
    const int rc = app.exec();
    delete started->window.data();
    return rc;
}

}  // namespace kelo
