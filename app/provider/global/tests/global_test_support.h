#pragma once
// The global state's tests run against the fixture back-end with the demo
// store, a real push client on an anonymous mosquitto broker on loopback, a
// network observer whose connectivity the test switches, a navigator that
// records routes and the push tests' silent sound.
#include "pages/checkstand/local/kelo_menu_database.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/providers.h"
#include "request/api/tests/api_test_support.h"
#include "services/mqtt/kelo_mqtt_client.h"
#include "services/mqtt/tests/mqtt_test_support.h"
#include "services/network/kelo_network_observer.h"
#include "services/printer/kelo_printer_manager.h"
#include "utils/preference_store.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace kelo::test {

// mosquitto on a free loopback port that lets anyone in, so the push client
// may sign in for any store.
class AnonymousBroker {
public:
    AnonymousBroker();
    ~AnonymousBroker();
    bool start();
    quint16 port() const { return port_; }
    // mosquitto_pub; true when it exited with 0.
    bool publish(const QString& topic, const QByteArray& payload) const;

private:
    QTemporaryDir dir_;
    quint16 port_ = 0;
    QProcess process_;
};

class RouteNavigator : public ToastNavigator {
public:
    QStringList routes;
    void pushNamedAndRemoveUntil(const QString& route, const QVariant&) override { routes << route; }
};

// Connectivity the test switches with setOnline().
class SwitchedConnectivity : public ConnectivitySource {
public:
    Future<ConnectivityReport> checkConnectivity() override { return Future<ConnectivityReport>::ready(report_); }
    void setOnline(bool online) {
        report_ = {online ? ConnectivityResult::ethernet : ConnectivityResult::none};
        emit connectivityChanged(report_);
    }

private:
    ConnectivityReport report_{ConnectivityResult::ethernet};
};

class GlobalTest : public ApiTest {
protected:
    static constexpr qint64 kBrand = 1001;
    static constexpr qint64 kStore = 2001;
    static constexpr const char* kToken = "demo-token-0001";

    void SetUp() override;
    void TearDown() override;

    // The back-end answers as the demo store, the broker access pointing at the test broker.
    void useDemoStore();
    // The saved sign-in of a terminal.
    void saveSignIn(qint64 brand = kBrand, qint64 store = kStore, const char* token = kToken);
    // Runs init and gives its outcome.
    Result<bool> signIn(const QString& from = QStringLiteral("login"));
    // The back-end answers `path` with `body` from now on.
    void answer(const char* path, Json body, std::chrono::milliseconds delay = {});
    // The paths of the recorded requests, in order, without leading slashes.
    QStringList paths() const;
    int count(const char* path) const { return int(backend.requestsTo(QString::fromLatin1(path)).size()); }

    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    ProviderScope scope;
    AnonymousBroker broker;
    RouteNavigator routes;
    SwitchedConnectivity* connectivity = nullptr;
    std::unique_ptr<KeloNetworkObserver> network;
    KeloMqttClient* push = nullptr;
    GlobalNotifier* global = nullptr;
    // Every notice whose sound started: its order type.
    QList<qint64> played;
};

}  // namespace kelo::test
