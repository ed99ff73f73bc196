#pragma once
// The network between the terminals and a broker, on loopback: every
// connection made to the relay is carried to the broker and back, byte for
// byte, until a test breaks it the way a network does. It can hold what the
// clients send (the broker's messages still reach them; their
// acknowledgements wait on the way) and cut every connection at once (what
// was held is lost with them), after which new connections pass again.
//
//   test::BrokerRelay relay(broker.port());
//   ASSERT_TRUE(relay.listen());
//   relay.holdFromClients(true);   // a message arrives, its acknowledgement does not
//   relay.cut();                   // the connection drops; the client comes back through it
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace kelo::test {

class BrokerRelay {
public:
    explicit BrokerRelay(quint16 brokerPort) : brokerPort_(brokerPort) {
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket* client = server_.nextPendingConnection()) carry(client);
        });
    }
    ~BrokerRelay() { cut(); }

    // A free port on 127.0.0.1.
    bool listen() { return server_.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return server_.serverPort(); }

    // While on, the clients' bytes are kept here instead of reaching the broker.
    void holdFromClients(bool hold) {
        hold_ = hold;
        if (!hold)
            for (const auto& pair : pairs_) pair->release();
    }
    qint64 heldBytes() const {
        qint64 n = 0;
        for (const auto& pair : pairs_) n += pair->held.size();
        return n;
    }
    // Drops every connection on both sides, and what was held; holding ends.
    void cut() {
        hold_ = false;
        const auto pairs = std::move(pairs_);
        pairs_.clear();
        for (const auto& pair : pairs) pair->abort();
    }
    // Connections carried now.
    int connections() const { return int(pairs_.size()); }

private:
    struct Pair {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> broker;
        QByteArray held;   // from the client, not passed on
        QByteArray early;  // from the client before the broker took the connection

        void release() {
            if (broker && !held.isEmpty()) broker->write(held);
            held.clear();
        }
        void abort() {
            held.clear();
            if (client) client->abort(), client->deleteLater();
            if (broker) broker->abort(), broker->deleteLater();
        }
    };

    void carry(QTcpSocket* client) {
        auto pair = std::make_shared<Pair>();
        pair->client = client;
        pair->broker = new QTcpSocket(&server_);
        pairs_.append(pair);
        QTcpSocket* broker = pair->broker;
        const std::weak_ptr<Pair> weak = pair;
        QObject::connect(client, &QTcpSocket::readyRead, client, [this, weak] {
            const auto p = weak.lock();
            if (!p || !p->client || !p->broker) return;
            const QByteArray bytes = p->client->readAll();
            if (hold_) p->held += bytes;
            else if (p->broker->state() != QAbstractSocket::ConnectedState) p->early += bytes;
            else p->broker->write(bytes);
        });
        QObject::connect(broker, &QTcpSocket::connected, broker, [weak] {
            const auto p = weak.lock();
            if (!p || !p->broker) return;
            p->broker->write(p->early);
            p->early.clear();
        });
        QObject::connect(broker, &QTcpSocket::readyRead, broker, [weak] {
            const auto p = weak.lock();
            if (p && p->client && p->broker) p->client->write(p->broker->readAll());
        });
        // One side gone: the other goes too, as a connection through a network does.
        auto drop = [this, weak] {
            const auto p = weak.lock();
            if (!p) return;
            pairs_.removeAll(p);
            p->abort();
        };
        QObject::connect(client, &QTcpSocket::disconnected, &server_, drop);
        QObject::connect(broker, &QTcpSocket::disconnected, &server_, drop);
        QObject::connect(broker, &QTcpSocket::errorOccurred, &server_, drop);
        broker->connectToHost(QHostAddress::LocalHost, brokerPort_);
    }

    quint16 brokerPort_;
    QTcpServer server_;
    bool hold_ = false;
    QList<std::shared_ptr<Pair>> pairs_;
};

}  // namespace kelo::test
