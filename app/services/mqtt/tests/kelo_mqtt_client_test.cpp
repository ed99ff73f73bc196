// The push client against a real mosquitto broker on loopback.
#include "i18n/translations.h"
#include "mqtt_test_support.h"
#include "router_recorder.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace kelo {
namespace {

using test::MosquittoBroker;
using test::MqttHarness;
using test::waitFor;

// The topic list is compared in full and in order, because a topic's place matters: the tests
// further down pick topics by index, and the device topic is expected at place 15.
TEST(MqttClientIds, client_id_and_the_21_topics) {
    // Without a device id the three numbers joined by underscores are the whole client id, and the
    // second argument leaves no trace in it.
    EXPECT_EQ(KeloMqttClient::clientIdFor(QString(), 1700000000000000, 12, 34, 56), QStringLiteral("12_34_56"));
    const QString md5 = KeloMqttClient::clientIdFor(QStringLiteral("dev-1"), 1700000000000000, 12, 34, 56);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(md5).hasMatch());
    // The hash input is put together by hand here: device id, two slashes, second argument.
    // Changing any part of it would give a terminal a different client id, so the exact digest is
    // pinned and not just its 32 hex digits.
    EXPECT_EQ(md5, QString::fromLatin1(QCryptographicHash::hash("dev-1//1700000000000000", QCryptographicHash::Md5).toHex()));

    const QStringList topics = KeloMqttClient::topicsFor(12, 34, QStringLiteral("dev-1"));
    // Most names end in 12-34 and a few in 12 alone. The second-screen setting comes twice, once
    // with 0 in the last place and once with 34.
    EXPECT_EQ(topics, (QStringList{
                          QStringLiteral("kelo-order-12-34"),
                          QStringLiteral("kelo-print-12-34"),
                          QStringLiteral("kelo-application-vazovev-apply-refund-12-34"),
                          QStringLiteral("kelo-goodsStockUpdate-12-34"),
                          QStringLiteral("kelo-goodsUpdate-12-34"),
                          QStringLiteral("kelo-cshierDiscount-12-34"),
                          QStringLiteral("kelo-cashier-desk-12-34"),
                          QStringLiteral("kelo-meal-screen-12-34"),
                          QStringLiteral("kelo-printer-log-12-34"),
                          QStringLiteral("kelo-second-screen-set-12-0"),
                          QStringLiteral("kelo-second-screen-set-12-34"),
                          QStringLiteral("kelo-brand-common-setting-12"),
                          QStringLiteral("kelo-brand-store-role-edit-12"),
                          QStringLiteral("kelo-brand-store-manager-edit-12-34"),
                          QStringLiteral("kelo-dev-1-12"),
                          QStringLiteral("kelo-brand-order-delivery-12-34"),
                          QStringLiteral("kelo-brand-order-status-change-push-12-34"),
                          QStringLiteral("kelo-brand-application-reserve-desk-order-12-34"),
                          QStringLiteral("kelo-brand-application-barcode-scale-push-goods-12-34"),
                          QStringLiteral("kelo-brand-application-barcode-scale-push-hotkeys-12-34"),
                          QStringLiteral("kelo-brand-application-barcode-scale-push-label-12-34"),
                      }));
}

TEST(MqttClientIds, broker_access_carries_the_port_as_text) {
    auto ok = MqttInfoInterface::fromJson(
        Json::parse(R"({"code":0,"msg":"","data":{"accessToken":"t","url":"10.0.0.2","port":"1883"}})").value());
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(ok->data->port, QStringLiteral("1883"));
    // The same answer with the port as a JSON number fails as a whole; nothing turns 1883 into
    // text on the way in.
    EXPECT_FALSE(MqttInfoInterface::fromJson(
                     Json::parse(R"({"code":0,"msg":"","data":{"accessToken":"t","url":"h","port":1883}})").value())
                     .ok());
    // An answer without data still parses, so a caller has to look at data as well: ok() alone
    // does not mean that access was granted.
    auto none = MqttInfoInterface::fromJson(Json::parse(R"({"code":500,"msg":"no"})").value());
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(none->data.has_value());
}

// Each test has a broker of its own, so the counts taken from the log belong to that test alone.
// The broker is a member of the fixture and the harness a local of the test body, so the harness
// is gone before the broker is torn down.
class MqttClientTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on without its
    // broker.
    void SetUp() override { ASSERT_TRUE(broker.start()); }
    MosquittoBroker broker;
};

TEST_F(MqttClientTest, connects_with_the_parameters_and_receives_every_topic) {
    MqttHarness h(broker);
    ASSERT_TRUE(h.serveInit());
    EXPECT_TRUE(h.client->isConnected());
    EXPECT_FALSE(h.client->isConnecting());
    // Being connected says nothing about the subscriptions, which are waited for apart. The wait
    // accepts 21 or more, so that the exact check after it can show a topic subscribed twice.
    ASSERT_TRUE(waitFor([&] { return h.subscriptions >= 21; }));
    EXPECT_EQ(h.subscriptions, 21);
    // Each topic asked and granted at QoS 2.
    EXPECT_EQ(broker.countInLog(QStringLiteral(" (QoS 2)")), 21);

    // Protocol 3.1.1 (p2), clean session off (c0), 45 s keep-alive, the user name.
    const QString id = h.client->clientId();
    EXPECT_EQ(h.prefs->getInt(QStringLiteral("clientIdTimeStamp")).value_or(0) > 0, true);
    // One log text pins all the connection parameters at once, and exactly one match also means
    // that the client connected once under this id.
    EXPECT_EQ(broker.countInLog(QStringLiteral("as %1 (p2, c0, k45, u'kelo-12-34')").arg(id)), 1) << broker.log().toStdString();

    const QStringList topics = h.client->topics();
    // i % 3 runs through QoS 0, 1 and 2, so index 3 is sent at QoS 0 again. The payload is the
    // index as text, which ties a received message to its topic below.
    for (int i = 0; i < topics.size(); ++i) ASSERT_TRUE(broker.publish(topics[i], QByteArray::number(i), i % 3));
    ASSERT_TRUE(waitFor([&] { return h.received.size() >= topics.size(); }));
    // Looked up by content and not by position, since messages of different topics and QoS levels
    // may arrive in another order than they were sent.
    for (int i = 0; i < topics.size(); ++i) EXPECT_TRUE(h.received.contains(topics[i] + QLatin1Char(' ') + QString::number(i)));
    EXPECT_EQ(h.client->lastTestMessage(), QStringLiteral("14"));  // the device topic is the 15th

    // The same terminal keeps its client id across restarts of the application.
    KeloMqttClient again(h.prefs.get(), h.backend(), h.neighbours(), test::fastSettings());
    // This client takes the preferences of the first one, which has not been disconnected. Under
    // MQTT a broker drops the older connection when its id connects again, so from here on only
    // the second client is looked at.
    ASSERT_TRUE(test::awaitValue(again.mqttServeInit()).value_or(false));
    EXPECT_EQ(again.clientId(), id);
    again.mqttDisConnect();
}

TEST_F(MqttClientTest, one_message_per_topic_through_the_broker_reaches_its_handler) {
    MqttHarness h(broker);
    test::Recorder rec;
    // Handlers and voice settings are swapped before connecting, so the first push already meets
    // the recorder.
    h.client->router()->targets() = rec.targets();
    h.client->router()->voice = rec.router.voice;
    ASSERT_TRUE(h.serveInit());
    ASSERT_TRUE(waitFor([&] { return h.subscriptions >= 21; }));
    const QStringList topics = h.client->topics();
    // Each topic and the reaction that shows it arrived (none for the two
    // second-screen settings and the device topic, which only must not fail).
    const QStringList firstReaction{
        QStringLiteral("newOrder 5"), QStringLiteral("print "), QStringLiteral("refund"), QStringLiteral("stock 2"),
        QStringLiteral("goods 0"), QStringLiteral("cashierDiscount"), QStringLiteral("desk 17 3"),
        QStringLiteral("callingCount"), QStringLiteral("printLogUpload"), QString(), QString(),
        QStringLiteral("generalSetting"), QStringLiteral("perm"), QStringLiteral("perm"), QString(),
        QStringLiteral("queue type=1 status=0 delivery=1"), QStringLiteral("queue type=0 status=40"),
        QStringLiteral("queue type=-5 status=10"), QStringLiteral("scale 10.0.0.5 g1"),
        QStringLiteral("scale 10.0.0.5 h1 close"), QStringLiteral("scale 10.0.0.5 !0Z01A"),
    };
    for (int n = 1; n <= 21; ++n) {
        rec.calls.clear();
        ASSERT_TRUE(broker.publish(topics[n - 1], test::samplePayload(n), 2));
        // Received messages add up over the loop, so after topic n the count must be exactly n. A
        // push delivered twice would carry the count too far and make a wait fail.
        ASSERT_TRUE(waitFor([&] { return h.received.size() == n; })) << "topic " << n;
        // The wait above ends when the message is received, not when its reactions are done; the
        // spin gives the event loop time for those that follow.
        test::spin(std::chrono::milliseconds(5));
        if (!firstReaction[n - 1].isEmpty()) {
            EXPECT_TRUE(!rec.calls.isEmpty() && rec.calls.front().startsWith(firstReaction[n - 1]))
                << "topic " << n << ": " << rec.calls.join(QStringLiteral("; ")).toStdString();
        }
    }
    EXPECT_TRUE(rec.reports.isEmpty()) << rec.reports.join(QLatin1Char(',')).toStdString();
    // Six more topics have gone through since the device topic, and none of them changed the
    // stored test message.
    EXPECT_EQ(h.client->lastTestMessage(), QStringLiteral("any text"));
}

TEST_F(MqttClientTest, refused_credentials_end_the_attempt_and_report_it) {
    MqttHarness h(broker, test::fastSettings(), QStringLiteral("wrong"));
    EXPECT_FALSE(h.serveInit());
    EXPECT_FALSE(h.client->isConnected());
    EXPECT_FALSE(h.client->isConnecting());
    // Ends the test when there is no report, since the hint read below comes with it.
    ASSERT_EQ(h.reports, QStringList{QStringLiteral("MQTT连接失败")});
    for (const char* key : {"clientId", "storeId", "brandId", "url", "port", "connectionState"}) {
        EXPECT_NE(h.lastHint.find(QString::fromLatin1(key)), nullptr) << key;
    }
    EXPECT_EQ(h.lastHint.find(u"brandId")->toInt(), 12);
    // A refusal of the credentials is not asked again. The broker logs the
    // refusal when it drops the socket, which can be after the client has
    // read the answer.
    EXPECT_TRUE(waitFor([&] { return broker.countInLog(QStringLiteral("not authorised")) >= 1; }))
        << broker.log().toStdString();
    // The wait above is content with one refusal or more; this check rules out a second one so
    // far.
    EXPECT_EQ(broker.countInLog(QStringLiteral("not authorised")), 1) << broker.log().toStdString();
    const QByteArray secret = "wrong";
    // The hint is written out whole, so the credential would be found under any key and at any
    // depth.
    EXPECT_FALSE(Json::write(h.lastHint).contains(secret));
}

TEST_F(MqttClientTest, an_absent_broker_ends_after_the_attempts) {
    broker.stop();
    KeloMqttSettings s = test::fastSettings();
    // Three failed attempts make one failed init and one report, not three.
    s.maxConnectionAttempts = 3;
    MqttHarness h(broker, s);
    EXPECT_FALSE(h.serveInit());
    EXPECT_FALSE(h.client->isConnecting());
    EXPECT_EQ(h.reports, QStringList{QStringLiteral("MQTT连接失败")});
    // Nothing keeps trying: a broker that comes up later sees no client.
    ASSERT_TRUE(broker.start());
    // Gives a leftover retry the time to reach the broker; without the spin a count of 0 would
    // only show that none had come yet.
    test::spin(std::chrono::milliseconds(800));
    EXPECT_EQ(broker.countInLog(QStringLiteral("New client connected")), 0);
}

TEST_F(MqttClientTest, a_port_that_is_no_number_is_reported_and_connects_nothing) {
    MqttHarness h(broker);
    MqttInfoModel access = h.access();
    // A parser that stops at the first bad character would read 18 here and go on to connect, so
    // the whole text has to be a number.
    access.port = QStringLiteral("18x3");
    auto c = test::awaitValue(h.client->mqttConnect(access));
    // Two things are told apart: the future has to complete, and the value it completes with has
    // to be a null client.
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(*c, nullptr);
    EXPECT_EQ(h.reports, QStringList{QStringLiteral("MQTT连接失败")});
    EXPECT_EQ(h.client->client(), nullptr);
}

TEST_F(MqttClientTest, serve_init_runs_once_at_a_time_and_stops_on_a_refused_access) {
    MqttHarness h(broker);
    // Holding the access request open keeps the first init in the middle of its work until
    // heldServeInfo is resolved.
    h.holdServeInfo = true;
    auto first = h.client->mqttServeInit();
    EXPECT_TRUE(h.client->isConnecting());
    auto second = test::awaitValue(h.client->mqttServeInit());
    // The second call ends with false while the first still waits, and makes no request of its
    // own. An init that did not complete would leave the optional empty, which is not equal to
    // false.
    EXPECT_EQ(second, false);
    EXPECT_EQ(h.serveInfoCalls, 1);
    MqttInfoInterface refused;
    refused.code = 500;
    h.heldServeInfo.resolve(refused);
    EXPECT_EQ(test::awaitValue(first), false);
    EXPECT_FALSE(h.client->isConnecting());
    EXPECT_EQ(h.client->client(), nullptr);
    // A refused access ends quietly, unlike an unusable port or a broker that cannot be reached,
    // which are reported.
    EXPECT_TRUE(h.reports.isEmpty());
}

TEST_F(MqttClientTest, a_sign_out_during_serve_init_connects_nothing) {
    MqttHarness h(broker);
    h.holdServeInfo = true;
    auto init = h.client->mqttServeInit();
    // The order matters: the sign-out falls while the access request is open, and a usable answer
    // comes afterwards. An init that did not notice this after its wait would connect a terminal
    // that has signed out.
    h.client->mqttDisConnect();
    MqttInfoInterface ok;
    ok.data = h.access();
    h.heldServeInfo.resolve(ok);
    EXPECT_EQ(test::awaitValue(init), false);
    EXPECT_EQ(h.client->client(), nullptr);
    EXPECT_EQ(broker.countInLog(QStringLiteral("New client connected")), 0);
}

TEST_F(MqttClientTest, a_lost_connection_is_announced_and_repaired_once) {
    // A broker away for longer than the attempts of one connect: the
    // reconnection keeps trying.
    KeloMqttSettings s = test::fastSettings();
    // Two attempts at most 200 ms apart fit well into the one-second spin below, so a reconnection
    // bound by this limit would have given up before the broker returns.
    s.maxConnectionAttempts = 2;
    s.maxRetryDelay = std::chrono::milliseconds(200);
    MqttHarness h(broker, s);
    ASSERT_TRUE(h.serveInit());
    broker.stop();
    ASSERT_TRUE(waitFor([&] { return !h.client->isConnected(); }));
    EXPECT_EQ(h.toasts, QStringList{t().services.mqtt.reconnecting});
    EXPECT_TRUE(h.client->isReconnecting());
    test::spin(std::chrono::milliseconds(1000));
    // Failed tries during a reconnection are not reported, while a first connection that fails is.
    EXPECT_TRUE(h.reports.isEmpty()) << h.reports.join(QLatin1Char(',')).toStdString();
    ASSERT_TRUE(broker.start());
    ASSERT_TRUE(waitFor([&] { return h.client->isConnected(); }, std::chrono::seconds(10)));
    // The whole list is compared, so the tries that failed in between must not have added a toast
    // of their own.
    EXPECT_EQ(h.toasts, (QStringList{t().services.mqtt.reconnecting, t().services.mqtt.reconnectSuccess}));

    // A disconnect at the client's wish shows nothing and clears the menu cache.
    h.client->mqttDisConnect();
    EXPECT_FALSE(h.client->isConnected());
    EXPECT_EQ(h.toasts.size(), 2);
    EXPECT_EQ(h.menuClears, 1);
    // mosquitto logs this line for a client that leaves with a DISCONNECT packet; a socket that
    // just drops is logged in other words.
    EXPECT_TRUE(waitFor([&] { return broker.countInLog(QStringLiteral("Client %1 disconnected.").arg(h.client->clientId())) == 1; }))
        << broker.log().toStdString();
}

TEST_F(MqttClientTest, health_check_uploads_only_when_the_test_push_is_missing) {
    // One check's wait ends well before the next check starts, as with the
    // real five minutes and thirty seconds; a push has most of the wait to
    // come through the broker, even on a loaded machine.
    KeloMqttSettings s = test::fastSettings();
    s.healthCheckInterval = std::chrono::milliseconds(1500);
    // A check that starts at 0 ms ends its wait at 1000 ms and the next starts at 1500 ms, so two
    // checks do not overlap.
    s.testPushWait = std::chrono::milliseconds(1000);
    MqttHarness h(broker, s);
    ASSERT_TRUE(h.serveInit());
    const QString deviceTopic = h.client->deviceTopic();
    const QString expected = QStringLiteral(R"({"logs":["MQTT EXCEPTION[12-34-56]: EQ-9"]})");

    // The back-end answers with a push after the request completed: nothing is
    // uploaded. By the third request the first two checks have ended.
    h.onTestPushRequest = [&] {
        // The client is the timer's context object, so the shot is dropped if the client is
        // destroyed first.
        QTimer::singleShot(50, h.client.get(), [&] { broker.publish(deviceTopic, "ping"); });
    };
    ASSERT_TRUE(waitFor([&] { return h.testPushRequests >= 3; }, std::chrono::seconds(20)));
    EXPECT_TRUE(h.uploads.isEmpty());
    EXPECT_EQ(h.requestedDevice, QStringLiteral("dev-1"));

    // A push that came before the answer does not count.
    h.onTestPushRequest = [&] {
        broker.publish(deviceTopic, "early");
        // Waiting inside the request handler means that the push has arrived before the handler
        // returns, and so before the request can be answered.
        test::waitFor([&] { return h.client->lastTestMessage() == QStringLiteral("early"); });
    };
    ASSERT_TRUE(waitFor([&] { return !h.uploads.isEmpty(); }, std::chrono::seconds(20)));
    EXPECT_EQ(h.uploads.front(), expected);

    // Not while disconnected: two more requests, so at least one whole check
    // ran without the broker.
    h.onTestPushRequest = {};
    broker.stop();
    ASSERT_TRUE(waitFor([&] { return !h.client->isConnected(); }));
    // Taken once the loss has been noticed, so an upload made while still connected is not counted
    // against the checks that follow.
    const qsizetype uploaded = h.uploads.size();
    const int requests = h.testPushRequests;
    // The test push is still requested without a broker; only the upload is held back.
    ASSERT_TRUE(waitFor([&] { return h.testPushRequests >= requests + 2; }, std::chrono::seconds(20)));
    EXPECT_EQ(h.uploads.size(), uploaded);
}

TEST_F(MqttClientTest, a_scale_push_reaches_the_lan_scale_command_by_command) {
    // The scale on loopback refuses the first command and takes the others.
    QTcpServer scale;
    ASSERT_TRUE(scale.listen(QHostAddress(QStringLiteral("127.0.0.1"))));
    QList<QByteArray> commands;
    QObject::connect(&scale, &QTcpServer::newConnection, &scale, [&] {
        QTcpSocket* s = scale.nextPendingConnection();
        // Each command comes on a connection of its own, and the index ties the socket to its
        // entry. An index is kept and not a reference, because a later append() may move the
        // elements.
        const qsizetype index = commands.size();
        commands.append(QByteArray());
        QObject::connect(s, &QTcpSocket::readyRead, s, [&, s, index] {
            // TCP may deliver a command in pieces, so the bytes are gathered and the answer goes
            // out only after the end mark has come.
            commands[index] += s->readAll();
            if (commands[index].endsWith("\r\n\x03")) s->write(index == 0 ? "E1" : "0");
        });
    });
    KeloMqttSettings settings = test::fastSettings();
    // listen() was given no port, so the system picked a free one, which is read back here.
    settings.barcodeScale.port = scale.serverPort();
    settings.barcodeScale.closeDelay = std::chrono::milliseconds(100);
    settings.barcodeScale.answerTimeout = std::chrono::milliseconds(700);
    MqttHarness h(broker, settings);
    ASSERT_TRUE(h.serveInit());
    ASSERT_TRUE(waitFor([&] { return h.subscriptions >= 21; }));

    // Index 18 is topic 19, the goods push.
    const QString goodsTopic = h.client->topics().at(18);
    ASSERT_TRUE(broker.publish(goodsTopic, R"({"ipAddress":"127.0.0.1","goods":["g1","g2","g3"]})", 2));
    // The size is tested first, so last() is not called on an empty list. An entry is added on
    // connection, before its bytes, which is why the end mark is tested too.
    ASSERT_TRUE(waitFor([&] { return commands.size() == 3 && commands.last().endsWith("\x03"); }));
    // The answer E1 to g1 did not keep g2 and g3 from being sent.
    EXPECT_EQ(commands, (QList<QByteArray>{QByteArray("g1\r\n\x03"), QByteArray("g2\r\n\x03"), QByteArray("g3\r\n\x03")}));
    test::spin(std::chrono::milliseconds(200));
    // The spin outlasts the close delay of 100 ms, so a report made while closing would show up
    // here. A command that the scale refuses is not reported as an error.
    EXPECT_TRUE(h.reports.isEmpty()) << h.reports.join(QLatin1Char(',')).toStdString();
}

}  // namespace
}  // namespace kelo
