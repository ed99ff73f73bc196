// The push client through broker restarts, lost answers, sign-outs and a
// killed client process.
#include "broker_relay.h"
#include "mqtt_test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <thread>

namespace kelo {
namespace {

using test::MosquittoBroker;
using test::MqttHarness;
using test::waitFor;

class MqttReliabilityTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(broker.start()); }
    MosquittoBroker broker;
};

TEST_F(MqttReliabilityTest, the_will_is_published_when_the_client_process_is_killed) {
    auto watcher = broker.subscribe(QStringLiteral("willTopic"), 1, 20);
    QProcess child;
    child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/mqtt_client_child"),
                {QString::number(broker.port())});
    ASSERT_TRUE(child.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return child.canReadLine(); }, std::chrono::seconds(10)));
    ASSERT_EQ(child.readLine().trimmed(), QByteArray("connected"));
    test::spin(std::chrono::milliseconds(200));
    EXPECT_EQ(watcher->state(), QProcess::Running) << "no will before the client is gone";
    child.kill();  // SIGKILL: no DISCONNECT reaches the broker
    child.waitForFinished();
    ASSERT_TRUE(watcher->waitForFinished(15000));
    EXPECT_EQ(watcher->readAllStandardOutput().trimmed(), QByteArray("willTopic My Will message"));
    // QoS 1 and no retain: a later subscriber gets nothing.
    auto late = broker.subscribe(QStringLiteral("willTopic"), 1, 1);
    ASSERT_TRUE(late->waitForFinished(5000));
    EXPECT_TRUE(late->readAllStandardOutput().isEmpty());
}

TEST_F(MqttReliabilityTest, ten_broker_restarts_reconnect_resubscribe_and_deliver_what_was_published_meanwhile) {
    KeloMqttSettings s = test::fastSettings();
    s.reconnectDelay = std::chrono::milliseconds(1500);  // a window in which the client is away
    MqttHarness h(broker, s);
    ASSERT_TRUE(h.serveInit());
    int& subscriptions = h.subscriptions;
    ASSERT_TRUE(waitFor([&] { return subscriptions == 21; }));
    const QString topic = h.client->topics().front();
    QStringList expected;
    int publishedAway = 0;
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const QString live = QStringLiteral("live-%1").arg(round);
        ASSERT_TRUE(broker.publish(topic, live.toUtf8(), 2));
        expected << topic + QLatin1Char(' ') + live;
        broker.stop();
        ASSERT_TRUE(waitFor([&] { return !h.client->isConnected(); }));
        ASSERT_TRUE(broker.start());
        for (int qos : {1, 2}) {
            const QString away = QStringLiteral("away-%1-q%2").arg(round).arg(qos);
            ASSERT_TRUE(broker.publish(topic, away.toUtf8(), qos));
            expected << topic + QLatin1Char(' ') + away;
        }
        if (!h.client->isConnected()) ++publishedAway;
        ASSERT_TRUE(waitFor([&] { return h.client->isConnected(); }, std::chrono::seconds(15)));
        ASSERT_TRUE(waitFor([&] { return subscriptions == 21 * (round + 2); })) << subscriptions;
    }
    const bool all = waitFor([&] {
        return std::all_of(expected.begin(), expected.end(), [&](const QString& m) { return h.received.contains(m); });
    }, std::chrono::seconds(10));
    QStringList missing;
    for (const QString& m : expected) {
        if (!h.received.contains(m)) missing << m;
    }
    if (!all) {
        QFile f(QStringLiteral("/tmp/mq_broker_fail.log"));
        if (f.open(QIODevice::WriteOnly)) f.write((broker.log() + QStringLiteral("\n=== received\n") + h.received.join(QLatin1Char('\n'))).toUtf8());
    }
    ASSERT_TRUE(all) << "missing: " << missing.join(QStringLiteral(", ")).toStdString();
    for (const QString& m : expected) {
        if (m.endsWith(QStringLiteral("q2")) || m.contains(QStringLiteral("live"))) {
            EXPECT_EQ(h.received.count(m), 1) << m.toStdString();  // QoS 2: exactly once
        }
    }
    EXPECT_GE(publishedAway, 8) << "the messages should mostly have waited for the client";
}

// The broker is away for some seconds (long enough for a growing wait to
// pass several seconds); once it is back, the client has every topic again
// within a second, and the QoS 1 jobs published in that second all arrive.
TEST_F(MqttReliabilityTest, a_restarted_broker_is_rejoined_and_every_topic_subscribed_within_a_second) {
    KeloMqttSettings s;  // the pace the terminal runs with
    s.connectTimeout = std::chrono::seconds(3);
    MqttHarness h(broker, s);
    ASSERT_TRUE(h.serveInit());
    ASSERT_TRUE(waitFor([&] { return h.subscriptions == 21; }));
    const QString topic = h.client->topics().front();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        broker.stop();
        ASSERT_TRUE(waitFor([&] { return h.client->isReconnecting(); }));
        test::spin(std::chrono::milliseconds(4500));  // the broker's restart takes a while
        const int before = h.subscriptions;
        ASSERT_TRUE(broker.start());
        QElapsedTimer back;
        back.start();
        qint64 subscribedAfter = -1;
        QMetaObject::Connection watch = QObject::connect(h.client.get(), &KeloMqttClient::topicSubscribed, h.client.get(), [&] {
            if (subscribedAfter < 0 && h.subscriptions >= before + 21) subscribedAfter = back.elapsed();
        });
        // Published meanwhile by another peer, while this loop keeps running.
        QStringList jobs;
        for (int i = 0; i < 5; ++i) jobs << QStringLiteral("job-%1-%2").arg(round).arg(i);
        std::atomic<int> published{0};
        std::thread publisher([&] {
            for (const QString& job : jobs) published += broker.publish(topic, job.toUtf8(), 1) ? 1 : 0;
        });
        const bool resubscribed = waitFor([&] { return subscribedAfter >= 0; }, std::chrono::seconds(20));
        publisher.join();
        QObject::disconnect(watch);
        ASSERT_TRUE(resubscribed);
        ASSERT_EQ(published.load(), 5);
        EXPECT_LT(subscribedAfter, 1000) << "subscribed again only after " << subscribedAfter << " ms";
        EXPECT_TRUE(waitFor([&] {
            return std::all_of(jobs.begin(), jobs.end(), [&](const QString& j) { return h.received.contains(topic + QLatin1Char(' ') + j); });
        }, std::chrono::seconds(5))) << h.received.join(QStringLiteral(" | ")).toStdString();
    }
}

TEST_F(MqttReliabilityTest, sign_out_after_a_broker_restart_then_sign_in_leaves_one_connection) {
    MqttHarness h(broker);
    ASSERT_TRUE(h.serveInit());
    const QString id = h.client->clientId();
    broker.stop();
    ASSERT_TRUE(broker.start());
    ASSERT_TRUE(waitFor([&] { return h.client->isConnected(); }, std::chrono::seconds(10)));
    EXPECT_TRUE(h.client->isConnected()) << "set again after the automatic reconnection";

    // Signing out at once, while the re-subscriptions are still in flight, is
    // a clean end: no will.
    auto will = broker.subscribe(QStringLiteral("willTopic"), 1, 3);
    test::spin(std::chrono::milliseconds(300));
    h.client->mqttDisConnect();
    ASSERT_TRUE(h.serveInit());
    test::spin(std::chrono::milliseconds(1500));
    const QString log = broker.log();
    EXPECT_EQ(log.count(QStringLiteral("already connected, closing old connection")), 0) << log.toStdString();
    EXPECT_EQ(log.count(QStringLiteral("as %1 (").arg(id)), 3);  // first, reconnected, signed in again

    ASSERT_TRUE(will->waitForFinished(6000));
    EXPECT_TRUE(will->readAllStandardOutput().isEmpty());
    EXPECT_EQ(log.count(QStringLiteral("Client %1 disconnected.").arg(id)), 1) << log.toStdString();

    ASSERT_TRUE(broker.publish(h.client->topics().at(1), "print-once", 2));
    test::spin(std::chrono::milliseconds(500));
    EXPECT_EQ(h.received.count(h.client->topics().at(1) + QStringLiteral(" print-once")), 1);
}

TEST_F(MqttReliabilityTest, a_sign_out_stops_a_client_that_is_reconnecting) {
    MqttHarness h(broker);
    ASSERT_TRUE(h.serveInit());
    broker.stop();
    ASSERT_TRUE(waitFor([&] { return h.client->isReconnecting(); }));
    test::spin(std::chrono::milliseconds(300));  // a few refused attempts
    h.client->mqttDisConnect();
    const int before = broker.countInLog(QStringLiteral("New client connected"));
    ASSERT_TRUE(broker.start());
    test::spin(std::chrono::milliseconds(1500));
    EXPECT_EQ(broker.countInLog(QStringLiteral("New client connected")), before) << broker.log().toStdString();
    EXPECT_FALSE(h.client->isConnected());
}

TEST_F(MqttReliabilityTest, a_broker_that_stops_answering_is_dropped_and_rejoined) {
    KeloMqttSettings s = test::fastSettings();
    s.keepAliveSeconds = 5;  // the library's least
    s.noResponseDisconnect = std::chrono::milliseconds(1500);
    s.connectTimeout = std::chrono::milliseconds(800);
    MqttHarness h(broker, s);
    ASSERT_TRUE(h.serveInit());
    ASSERT_TRUE(waitFor([&] { return h.client->pongCount() >= 1; }, std::chrono::seconds(8)));
    broker.freeze();
    QElapsedTimer frozen;
    frozen.start();
    ASSERT_TRUE(waitFor([&] { return !h.client->isConnected(); }, std::chrono::seconds(10)));
    EXPECT_LT(frozen.elapsed(), 5000 + 1500 + 1000) << "dropped by the no-response bound, before the library's own";
    EXPECT_TRUE(h.client->isReconnecting());
    test::spin(std::chrono::milliseconds(2000));  // attempts that get no answer time out
    EXPECT_FALSE(h.client->isConnected());
    broker.thaw();
    ASSERT_TRUE(waitFor([&] { return h.client->isConnected(); }, std::chrono::seconds(10)));
    EXPECT_FALSE(h.client->isReconnecting());
}

// A broker that accepts the connection and then answers nothing, so the
// client's first ping stays without a response.
TEST(MqttConnectionPing, an_unanswered_ping_is_dropped_by_the_no_response_bound_not_the_keep_alive) {
    QTcpServer broker;
    ASSERT_TRUE(broker.listen(QHostAddress(QStringLiteral("127.0.0.1"))));
    QElapsedTimer sincePing;
    bool acknowledged = false;
    QObject::connect(&broker, &QTcpServer::newConnection, &broker, [&] {
        QTcpSocket* peer = broker.nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, peer, [&, peer] {
            const QByteArray in = peer->readAll();
            if (!acknowledged && in.startsWith('\x10')) {
                acknowledged = true;
                peer->write(QByteArray("\x20\x02\x00\x00", 4));  // CONNACK, accepted
            } else if (acknowledged && in.contains(QByteArray("\xC0\x00", 2)) && !sincePing.isValid()) {
                sincePing.start();  // PINGREQ
            }
        });
    });

    MqttConnectOptions o;
    o.host = QStringLiteral("127.0.0.1");
    o.port = broker.serverPort();
    o.clientId = QStringLiteral("ping-bound");
    o.keepAliveSeconds = 5;  // the library's least; it would give up 5 s after the ping
    o.noResponseDisconnect = std::chrono::milliseconds(6500);
    o.maxConnectionAttempts = 1;
    o.autoReconnect = false;
    MqttConnection c(o);
    qint64 droppedAfterPing = -1;
    QObject::connect(&c, &MqttConnection::disconnected, &c, [&](bool solicited) {
        EXPECT_FALSE(solicited);
        droppedAfterPing = sincePing.isValid() ? sincePing.elapsed() : 0;
    });
    c.connectToBroker();
    ASSERT_TRUE(waitFor([&] { return c.state() == MqttConnection::State::connected; }));
    ASSERT_TRUE(waitFor([&] { return sincePing.isValid(); }, std::chrono::seconds(8)));
    ASSERT_TRUE(waitFor([&] { return droppedAfterPing >= 0; }, std::chrono::seconds(10)));
    EXPECT_GE(droppedAfterPing, 6200);
    EXPECT_LE(droppedAfterPing, 8000);
}

// One connection of a session (clean session off) through the relay, with
// every message it is handed: a test client of the broker.
class RelayedSession {
public:
    RelayedSession(quint16 port, const QString& topic) {
        MqttConnectOptions o;
        o.host = QStringLiteral("127.0.0.1");
        o.port = port;
        o.clientId = QStringLiteral("relayed-session");
        o.username = QLatin1String(MosquittoBroker::user);
        o.password = QLatin1String(MosquittoBroker::password);
        o.connectTimeout = std::chrono::seconds(3);
        o.reconnectDelay = std::chrono::milliseconds(200);
        connection = std::make_unique<MqttConnection>(o);
        QObject::connect(connection.get(), &MqttConnection::connected, connection.get(), [this, topic] {
            ++connects;
            connection->subscribe(topic, 2);
        });
        QObject::connect(connection.get(), &MqttConnection::subscribed, connection.get(), [this] { ++subscriptions; });
        QObject::connect(connection.get(), &MqttConnection::messageReceived, connection.get(),
                         [this](const QString&, const QByteArray& payload, int, bool) { received << payload; });
        connection->connectToBroker();
    }
    std::unique_ptr<MqttConnection> connection;
    int connects = 0;
    int subscriptions = 0;
    QList<QByteArray> received;
};

// A QoS 1 job whose acknowledgement the network lost is sent again by the
// broker on the session's next connection, under its first message id: it is
// handed over once. The same text published anew afterwards (a reprint
// asked elsewhere) is a message of its own and is handed over.
TEST_F(MqttReliabilityTest, a_message_sent_again_for_a_lost_acknowledgement_is_handed_over_once_and_the_same_text_anew_again) {
    test::BrokerRelay relay(broker.port());
    ASSERT_TRUE(relay.listen());
    const QString topic = QStringLiteral("kelo-print-12-34");
    RelayedSession s(relay.port(), topic);
    ASSERT_TRUE(waitFor([&] { return s.subscriptions == 1; }));
    relay.holdFromClients(true);
    ASSERT_TRUE(broker.publish(topic, "job-601", 1));
    ASSERT_TRUE(waitFor([&] { return s.received.count("job-601") == 1 && relay.heldBytes() > 0; }));  // its PUBACK held
    relay.cut();
    ASSERT_TRUE(waitFor([&] { return s.subscriptions == 2; }, std::chrono::seconds(10)));
    ASSERT_TRUE(waitFor([&] { return broker.countInLog(QStringLiteral("to relayed-session (d1, q1")) == 1; }))
        << broker.log().right(3000).toStdString();
    ASSERT_TRUE(broker.publish(topic, "job-601", 1));
    ASSERT_TRUE(broker.publish(topic, "probe", 1));
    ASSERT_TRUE(waitFor([&] { return s.received.contains("probe"); }));
    EXPECT_EQ(s.received.count("job-601"), 2) << QByteArrayList(s.received).join(" | ").toStdString();
}

// A broker that lost the session (its store gone) numbers its messages
// afresh: the first one after that carries the id of the first one before,
// and is handed over though its text is the same.
TEST_F(MqttReliabilityTest, a_message_of_a_new_session_is_handed_over_though_its_id_and_text_were_seen_in_the_last) {
    test::BrokerRelay relay(broker.port());
    ASSERT_TRUE(relay.listen());
    const QString topic = QStringLiteral("kelo-print-12-34");
    RelayedSession s(relay.port(), topic);
    ASSERT_TRUE(waitFor([&] { return s.subscriptions == 1; }));
    ASSERT_TRUE(broker.publish(topic, "job-602", 1));
    ASSERT_TRUE(waitFor([&] { return s.received.count("job-602") == 1; }));
    broker.stop();
    ASSERT_TRUE(QFile::remove(broker.dir() + QStringLiteral("/mosquitto.db")));
    ASSERT_TRUE(broker.start());
    ASSERT_TRUE(waitFor([&] { return s.subscriptions == 2; }, std::chrono::seconds(10)));
    ASSERT_TRUE(broker.publish(topic, "job-602", 1));
    ASSERT_TRUE(waitFor([&] { return s.received.count("job-602") == 2; }))
        << QByteArrayList(s.received).join(" | ").toStdString();
    EXPECT_EQ(broker.countInLog(QStringLiteral("to relayed-session (d0, q1, r0, m1,")), 2) << "the same id both times";
}

}  // namespace
}  // namespace kelo
