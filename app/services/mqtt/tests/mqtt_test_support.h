/*
 * Runs a KeloMqttClient against a real test broker while everything around it is faked: the
 * back-end answers from plain fields, and the neighbours write down what they are asked. Building
 * MqttHarness only prepares the client; nothing here signs in until serveInit() is called. The
 * fake answers read the harness fields at the moment of each call, so a test can change them
 * between steps. What the client does comes back as lists and counters, which tests poll with
 * waitFor.
 */
#pragma once
// A push client over a test broker, with a fake back-end and recording
// neighbours.
#include "mosquitto_broker.h"
#include "services/mqtt/kelo_mqtt_client.h"
#include "support/test_support.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace kelo::test {

// Empty when no value came within the timeout. The callback writes into a local by reference, so
// receiver is declared after out and is destroyed before it.
template <typename T>
std::optional<T> awaitValue(const Future<T>& f, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::optional<T> out;
    QObject receiver;
    f.then(&receiver, [&](const T& v) { out = v; });
    waitFor([&] { return out.has_value(); }, timeout);
    return out;
}

// A notice sound that plays at once and in silence.
class SilentSound final : public NoticeSound {
public:
    using NoticeSound::NoticeSound;
    Result<void> playAsset(const QString&, double) override { return play(); }
    Result<void> playFile(const QString&, double) override { return play(); }
    void stop() override {}

private:
    Result<void> play() {
        // The zero timer puts both signals off until the event loop runs, so a caller gets its
        // Result before started arrives. With this as context, a sound deleted in between emits
        // nothing.
        QTimer::singleShot(0, this, [this] {
            emit started();
            emit finished();
        });
        return {};
    }
};

// Settings not named here, such as reconnectDelay, keep their defaults; a test that needs another
// value changes the returned copy.
inline KeloMqttSettings fastSettings() {
    KeloMqttSettings s;
    s.retryDelay = std::chrono::milliseconds(100);
    s.maxRetryDelay = std::chrono::milliseconds(400);
    s.connectTimeout = std::chrono::seconds(3);
    return s;
}

class MqttHarness {
public:
    explicit MqttHarness(MosquittoBroker& broker, KeloMqttSettings settings = fastSettings(),
                         QString password = QLatin1String(MosquittoBroker::password))
        : broker_(broker), password_(std::move(password)) {
        // A constructor cannot use the ASSERT macros, as they return from the function, so a
        // failed open is only recorded here.
        auto opened = PreferenceStore::open(dir_.filePath(QStringLiteral("prefs.json")));
        EXPECT_TRUE(opened.ok());
        prefs = std::move(opened).value();
        (void)prefs->setInt(QStringLiteral("KELO_BRAND_ID"), 12);
        (void)prefs->setInt(QStringLiteral("KELO_STORE_ID"), 34);
        (void)prefs->setInt(QStringLiteral("KELO_U_ID"), 56);
        // The ids must be stored by now. 12, 34 and the device id dev-1 are also what kTopics of
        // the router tests is built from.
        client = std::make_unique<KeloMqttClient>(prefs.get(), backend(), neighbours(), settings);
        QObject::connect(client.get(), &KeloMqttClient::messageReceived, client.get(),
                         [this](const QString& topic, const QByteArray& payload) { received << topic + QLatin1Char(' ') + QString::fromUtf8(payload); });
        // Counts signals, not distinct topics: with 21 topics it stands at 21 after the first
        // sign-in and at 42 after one full reconnection.
        QObject::connect(client.get(), &KeloMqttClient::topicSubscribed, client.get(), [this] { ++subscriptions; });
    }

    MqttInfoModel access() const {
        return {password_, QStringLiteral("127.0.0.1"), QString::number(broker_.port())};
    }

    MqttBackend backend() {
        MqttBackend b;
        b.serveInfoGet = [this] {
            ++serveInfoCalls;
            // The call stays pending until the test resolves heldServeInfo; it is counted before
            // that, so a test can wait for serveInfoCalls first.
            if (holdServeInfo) return heldServeInfo.future();
            MqttInfoInterface answer;
            answer.code = serveInfoCode;
            if (serveInfoCode == 0) answer.data = access();
            return Future<Result<MqttInfoInterface>>::ready(answer);
        };
        b.mqttConnectable = [this](const QString& deviceId) {
            ++testPushRequests;
            requestedDevice = deviceId;
            // Runs before the answer is returned, so a test can act while the request is still
            // open.
            if (onTestPushRequest) onTestPushRequest();
            return Future<std::optional<Json>>::ready(Json::object({{QStringLiteral("code"), Json(0)}}));
        };
        b.logCollect = [this](const Json& body) {
            uploads << QString::fromUtf8(Json::write(body));
            return Future<std::optional<Json>>::ready(Json::object({{QStringLiteral("code"), Json(0)}}));
        };
        return b;
    }

    MqttNeighbours neighbours() {
        MqttNeighbours n;
        n.deviceId = [] { return QStringLiteral("dev-1"); };
        n.cashierEquipmentId = [] { return QStringLiteral("EQ-9"); };
        n.clearMenuData = [this] { ++menuClears; };
        n.showToast = [this](const QString& text) { toasts << text; };
        n.reportError = [this](const QString& message, const QString&, const Json& hint) {
            reports << message;
            lastHint = hint;
        };
        n.reportWarning = [](const Json&, const QString&) {};
        n.noticeSound = [](QObject* parent) -> NoticeSound* { return new SilentSound(parent); };
        return n;
    }

    bool serveInit() {
        // A timeout and a sign-in that reports false both end as false.
        auto r = awaitValue(client->mqttServeInit(), std::chrono::seconds(20));
        return r.value_or(false);
    }

    // Only a reference: the broker has to outlive the harness.
    MosquittoBroker& broker_;
    QString password_;
    QTemporaryDir dir_;
    // Member order matters: the client is handed a raw pointer to prefs and so must be destroyed
    // first, and the directory with the file goes after both.
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<KeloMqttClient> client;

    // Any value but 0 makes serveInfoGet answer with that code and no data.
    qint64 serveInfoCode = 0;
    bool holdServeInfo = false;
    Promise<Result<MqttInfoInterface>> heldServeInfo;
    int serveInfoCalls = 0;
    int testPushRequests = 0;
    QString requestedDevice;
    std::function<void()> onTestPushRequest;
    QStringList uploads;
    QStringList toasts;
    QStringList reports;
    Json lastHint;
    int menuClears = 0;
    QStringList received;
    int subscriptions = 0;
};

}  // namespace kelo::test
