/*
 * Runs a real mosquitto process for the push client and builds the whole global state around it
 * for each test. SetUp starts the broker, opens a preference file in a temporary folder, puts both
 * the store and the push client into the provider scope, and only then reads the global state from
 * that scope. A test then usually saves a sign-in, runs signIn(), and checks the outcome through
 * the recorded requests, routes and notices.
 */
#include "global_test_support.h"

#include <QFile>
#include <QTcpSocket>

namespace kelo::test {

using namespace std::chrono_literals;

AnonymousBroker::AnonymousBroker() : port_(freeLoopbackPort()) {
    QFile conf(dir_.filePath(QStringLiteral("anonymous.conf")));
    // A file that can't be opened goes unreported here; it shows up in start(), where mosquitto
    // exits for lack of its configuration.
    if (conf.open(QIODevice::WriteOnly))
        conf.write(QStringLiteral("listener %1 127.0.0.1\nallow_anonymous true\npersistence false\nuser root\n")
                       .arg(port_)
                       .toUtf8());
}

AnonymousBroker::~AnonymousBroker() {
    if (process_.state() == QProcess::NotRunning) return;
    // The broker keeps nothing on disk, so it needs no orderly stop. The wait lets it end before
    // the members, its folder among them, are destroyed.
    process_.kill();
    process_.waitForFinished(5000);
}

bool AnonymousBroker::start() {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QStringLiteral("mosquitto"), {QStringLiteral("-c"), dir_.filePath(QStringLiteral("anonymous.conf"))});
    if (!process_.waitForStarted(5000)) return false;
    // The wait ends on either outcome: the port accepts a connection, or the process has exited.
    // An early exit thus doesn't use up the 10 s, and the state check afterwards turns it into
    // false.
    return waitFor(
               [&] {
                   QTcpSocket probe;
                   probe.connectToHost(QStringLiteral("127.0.0.1"), port_);
                   return process_.state() == QProcess::NotRunning || probe.waitForConnected(50);
               },
               10s) &&
           process_.state() == QProcess::Running;
}

bool AnonymousBroker::publish(const QString& topic, const QByteArray& payload) const {
    QProcess pub;
    pub.start(QStringLiteral("mosquitto_pub"), {QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"),
                                                QString::number(port_), QStringLiteral("-q"), QStringLiteral("1"),
                                                QStringLiteral("-t"), topic, QStringLiteral("-m"), QString::fromUtf8(payload)});
    // With QoS 1, exit code 0 means the broker has acknowledged the message, not that the push
    // client has received it, so tests still have to wait for the effect.
    return pub.waitForFinished(10000) && pub.exitStatus() == QProcess::NormalExit && pub.exitCode() == 0;
}

void GlobalTest::SetUp() {
    ApiTest::SetUp();
    Global::setNavigator(&routes);
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(broker.start());
    auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
    ASSERT_TRUE(opened.ok());
    prefs = std::shared_ptr<PreferenceStore>(std::move(opened).value());
    scope.overrideWith(sharedPreferencesProvider, prefs);
    KeloHttpManager::instance().setPreferenceStore(prefs.get());
    useDemoStore();

    MqttNeighbours neighbours = MqttNeighbours::defaults();
    neighbours.deviceId = [] { return QStringLiteral("dev-test"); };
    neighbours.reportError = [](const QString&, const QString&, const Json&) {};
    neighbours.reportWarning = [](const Json&, const QString&) {};
    neighbours.noticeSound = [](QObject* parent) -> NoticeSound* { return new SilentSound(parent); };
    KeloMqttSettings settings = fastSettings();
    settings.notices.gap = 1ms;
    auto client = std::make_shared<KeloMqttClient>(prefs.get(), MqttBackend::http(), std::move(neighbours), settings);
    scope.overrideWith(keloMqttClient, client);
    push = client.get();
    QObject::connect(push->notices(), &MqttNoticeQueue::noticeStarted, &receiver,
                     [this](const MqttNoticeInfo& n, const QString&, double) { played << n.orderType; });

    auto source = std::make_unique<SwitchedConnectivity>();
    // Taken before the move, because the observer owns the source afterwards; the pointer is good
    // only as long as network lives.
    connectivity = source.get();
    network = std::make_unique<KeloNetworkObserver>(std::move(source));
    scope.read(keloPrinterManager);  // made before the global state, as at start-up
    global = scope.read(globalNotifierRiver);
    global->setNetworkObserver(network.get());
    global->setDelays(20ms, 150ms);
}

void GlobalTest::TearDown() {
    // push is still null when an assertion ended SetUp early, as TearDown runs even then.
    if (push) push->mqttDisConnect();
    ApiTest::TearDown();
}

void GlobalTest::useDemoStore() {
    backend.clearRules();
    ASSERT_TRUE(backend.loadFolder(QStringLiteral(KELO_DEMO_FIXTURES)).ok());
    // The port was fixed when the broker was constructed: if it is 40123, mosquitto listens there
    // and the client is told "40123", as a string.
    answer("api/store/v1/store/get-mqtt-key",
           Json::object({{"code", 0}, {"msg", "ok"},
                         {"data", Json::object({{"accessToken", "t"}, {"url", "127.0.0.1"},
                                                {"port", QString::number(broker.port())}})}}));
}

void GlobalTest::saveSignIn(qint64 brand, qint64 store, const char* token) {
    ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_BRAND_ID"), brand).ok());
    ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_STORE_ID"), store).ok());
    ASSERT_TRUE(prefs->setString(QStringLiteral("KELO_USR_TOKEN"), QString::fromLatin1(token)).ok());
}

// Failures come back in the result rather than failing the test, so a test can expect them.
Result<bool> GlobalTest::signIn(const QString& from) { return await(global->init({.from = from})); }

void GlobalTest::answer(const char* path, Json body, std::chrono::milliseconds delay) {
    backend.addRule({.path = QString::fromLatin1(path), .body = std::move(body), .delay = delay});
}

QStringList GlobalTest::paths() const {
    QStringList out;
    for (const auto& r : backend.requests()) out << fixture::normalizedPath(r.path);
    return out;
}

}  // namespace kelo::test
