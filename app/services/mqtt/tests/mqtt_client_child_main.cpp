// A push client in a process of its own: connects to the broker on the port
// given as the argument, prints "connected" and runs until it is killed.
#include "services/mqtt/kelo_mqtt_client.h"

#include "mosquitto_broker.h"

#include "utils/preference_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The exit codes tell a parent process what went wrong: 2 for a missing port, 3 for
    // preferences that cannot be opened.
    if (argc < 2) return 2;
    kelo::MqttBackend backend;
    const QString port = QString::fromLocal8Bit(argv[1]);
    // The answer is ready at once and carries the test broker's own password, so the client signs
    // in without any back-end. `port` is captured by value.
    backend.serveInfoGet = [port] {
        kelo::MqttInfoInterface answer;
        answer.data = kelo::MqttInfoModel{QLatin1String(kelo::test::MosquittoBroker::password),
                                          QStringLiteral("127.0.0.1"), port};
        return kelo::Future<kelo::Result<kelo::MqttInfoInterface>>::ready(answer);
    };
    backend.mqttConnectable = [](const QString&) { return kelo::Future<std::optional<kelo::Json>>::ready(std::nullopt); };
    backend.logCollect = [](const kelo::Json&) { return kelo::Future<std::optional<kelo::Json>>::ready(std::nullopt); };
    kelo::MqttNeighbours n;
    n.deviceId = [] { return QStringLiteral("child-device"); };
    QTemporaryDir dir;
    auto prefs = kelo::PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
    if (!prefs) return 3;
    (void)(*prefs)->setInt(QStringLiteral("KELO_BRAND_ID"), 12);
    (void)(*prefs)->setInt(QStringLiteral("KELO_STORE_ID"), 34);
    // The brand 12 and store 34 set above match the numbers in the broker's account name,
    // `kelo-12-34`.
    kelo::KeloMqttClient client(prefs->get(), backend, n);
    client.mqttServeInit().then(&app, [](bool connected) {
        std::fprintf(stdout, connected ? "connected\n" : "failed\n");
        // Output to a pipe is buffered, and a killed process never flushes it: without this line a
        // reader would not see the word.
        std::fflush(stdout);
    });
    return app.exec();
}
