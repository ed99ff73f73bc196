// The sign-in sequence of the global state (terminal sign-in, shift check,
// the four loads, then permissions, cash and pay settings, push set-up, print
// engine, cashier discounts, open item, temporary goods, cart type) against
// the demo store of the fixture back-end on loopback. The back-end runs on a
// thread of its own, so the real time is what the terminal waits for and the
// CPU time is the terminal's own work. The budget is 300 ms.
#include "fixture_backend/fixture_backend.h"
#include "i18n/locale_settings.h"
#include "provider/global/global_notifier.h"
#include "provider/providers.h"
#include "request/kelo_http_manager.h"
#include "services/mqtt/kelo_mqtt_client.h"
#include "utils/preference_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

class SignInBench {
public:
    SignInBench() {
        backend_.moveToThread(&serverThread_);
        serverThread_.start();
        QMetaObject::invokeMethod(
            &backend_,
            [this] {
                (void)backend_.loadFolder(QStringLiteral(KELO_DEMO_FIXTURES));
                // No broker here: the push client's set-up asks and stops.
                backend_.addRule({.path = QStringLiteral("api/store/v1/store/get-mqtt-key"),
                                  .body = kelo::Json::object({{"code", 5001}, {"msg", "no broker"}})});
                (void)backend_.listen();
            },
            Qt::BlockingQueuedConnection);
        kelo::LocaleSettings::instance().setLocale(kelo::AppLocale::zh);
        kelo::KeloHttpManager::instance().configure({.apiBase = QStringLiteral("http://127.0.0.1:") +
                                                                QString::number(backend_.port())});
        auto opened = kelo::PreferenceStore::open(dir_.filePath(QStringLiteral("prefs.json")));
        prefs_ = std::shared_ptr<kelo::PreferenceStore>(std::move(opened).value());
        (void)prefs_->setInt(QStringLiteral("KELO_BRAND_ID"), 1001);
        (void)prefs_->setInt(QStringLiteral("KELO_STORE_ID"), 2001);
        (void)prefs_->setString(QStringLiteral("KELO_USR_TOKEN"), QStringLiteral("demo-token-0001"));
        kelo::KeloHttpManager::instance().setPreferenceStore(prefs_.get());
        scope_.overrideWith(kelo::sharedPreferencesProvider, prefs_);
        global_ = scope_.read(kelo::globalNotifierRiver);
        global_->setDelays(std::chrono::minutes(10), 6s);
    }
    ~SignInBench() {
        scope_.read(kelo::keloMqttClient)->mqttDisConnect();
        QMetaObject::invokeMethod(&backend_, [this] { backend_.moveToThread(QCoreApplication::instance()->thread()); },
                                  Qt::BlockingQueuedConnection);
        serverThread_.quit();
        serverThread_.wait();
    }

    // One sign-in, from init to its answer; false when it did not sign in.
    bool signIn() {
        std::optional<kelo::Result<bool>> done;
        QObject receiver;
        global_->init({.from = QStringLiteral("login")}).then(&receiver, [&](const kelo::Result<bool>& r) { done = r; });
        QElapsedTimer clock;
        clock.start();
        while (!done && clock.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        return done && done->ok() && **done;
    }

private:
    QThread serverThread_;
    kelo::fixture::FixtureBackend backend_;
    QTemporaryDir dir_;
    std::shared_ptr<kelo::PreferenceStore> prefs_;
    kelo::ProviderScope scope_;
    kelo::GlobalNotifier* global_ = nullptr;
};

SignInBench* g_bench = nullptr;

void BM_GlobalSignIn(benchmark::State& state) {
    for (auto _ : state) {
        if (!g_bench->signIn()) {
            state.SkipWithError("the sign-in did not finish");
            break;
        }
    }
}
BENCHMARK(BM_GlobalSignIn)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    SignInBench bench;
    g_bench = &bench;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_bench = nullptr;
    return 0;
}
