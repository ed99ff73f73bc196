/*
 * Accepts TCP peers, decodes their bytes as UTF-8, hands the text to `onMessage` and writes the
 * reply on the same socket when the handler succeeds. startServer opens the listener and starts a
 * timer that calls start() again while nothing listens; stopServer undoes both. Each accepted
 * socket has an entry in `clients_` with its decoder and its place in the order of activity, which
 * decides who is closed when the list is full. An entry leaves the list before its socket is
 * closed, so closing doesn't lead back into dropClient.
 */
#include "services/local_server/tcp_server.h"

#include "services/network/kelo_network_observer.h"
#include "utils/crash/sentry.h"
#include "utils/json/json.h"

#include <QLoggingCategory>
#include <QNetworkInterface>
#include <QStringDecoder>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <exception>

Q_LOGGING_CATEGORY(lcLocalServer, "kelo.local_server")

namespace kelo {

TcpServer::TcpServer(TcpServerSettings settings, QObject* parent) : QObject(parent), settings_(settings) {}

TcpServer::~TcpServer() {
    stopServer();
}

QString TcpServer::defaultReply() {
    return QString::fromUtf8(
        Json::write(Json::object({{QStringLiteral("message"), QStringLiteral("Received your data")}})));
}

QString TcpServer::lanAddress() {
    std::vector<QList<QHostAddress>> interfaces;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        QList<QHostAddress> addresses;
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) addresses << entry.ip();
        interfaces.push_back(std::move(addresses));
    }
    const QStringList all = KeloNetworkObserver::ipv4Addresses(interfaces);
    // last() needs a non-empty list, hence the test before it.
    return all.isEmpty() ? QString() : all.last();
}

bool TcpServer::isListening() const {
    return listener_ && listener_->isListening();
}

bool TcpServer::watchdogRunning() const {
    return watchdog_ && watchdog_->isActive();
}

void TcpServer::startServer(const QString& address, const std::optional<QString>& backMsg) {
    address_ = address;
    // The flag is separate from `reply_` because a first start without a text counts too: it
    // leaves `reply_` empty, and later starts keep the default reply. stopServer doesn't clear it.
    if (!replyRemembered_) {
        reply_ = backMsg;
        replyRemembered_ = true;
    }
    start();
    startHeartbeat();
}

void TcpServer::start() {
    // Both startServer and the watchdog come through here, so a listener that still works is left
    // alone.
    if (isListening()) return;
    delete listener_;
    listener_ = new QTcpServer(this);
    connect(listener_, &QTcpServer::newConnection, this, &TcpServer::onNewConnection);
    if (!listener_->listen(QHostAddress(address_), settings_.port)) {
        // Copied first, because the error text belongs to the listener deleted on the next line.
        const QString why = listener_->errorString();
        delete listener_;
        listener_ = nullptr;
        qCWarning(lcLocalServer).noquote() << "Failed to start server: " + why;
        sentryCaptureError(QStringLiteral("TCP Server启动失败"), why,
                           Json::object({{QStringLiteral("topic"), QStringLiteral("tcp server error")},
                                         {QStringLiteral("port"), int(settings_.port)}}),
                           sentryCurrentStackTrace());
        return;
    }
    qCInfo(lcLocalServer).noquote() << "Server listening on" << address_ + QLatin1Char(':') + QString::number(settings_.port);
}

void TcpServer::startHeartbeat() {
    // The timer is made and connected once; a repeated start just restarts its interval, so the
    // restart attempt isn't connected twice.
    if (!watchdog_) {
        watchdog_ = new QTimer(this);
        connect(watchdog_, &QTimer::timeout, this, [this] {
            if (!isListening()) {
                qCInfo(lcLocalServer) << "Server not running, attempting to restart...";
                start();
            } else {
                qCDebug(lcLocalServer) << "Server is running";
            }
        });
    }
    watchdog_->start(settings_.watchdogInterval);
}

void TcpServer::onNewConnection() {
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (listener_ && listener_->hasPendingConnections()) {
        QTcpSocket* socket = listener_->nextPendingConnection();
        const QString peer = socket->peerAddress().toString() + QLatin1Char(':') + QString::number(socket->peerPort());
        // A pending socket is a child of the listener. Moving it here lets the client outlive a
        // listener that start() deletes and replaces.
        socket->setParent(this);
        // Limits what Qt buffers for a peer that sends faster than it is read.
        socket->setReadBufferSize(settings_.maxChunkBytes);
        while (int(clients_.size()) >= std::max(1, settings_.maxClients)) dropToMakeRoom();
        // Connecting takes a number from the same counter as sending, so a new peer counts as the
        // most recently heard.
        clients_.push_back(Client{socket, std::make_shared<QStringDecoder>(QStringDecoder::Utf8), ++heardCount_});
        qCInfo(lcLocalServer).noquote() << "Connection from " + peer;

        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::errorOccurred, this, [this, socket](QAbstractSocket::SocketError e) {
            if (e == QAbstractSocket::RemoteHostClosedError) return;  // the end follows as a disconnect
            qCInfo(lcLocalServer).noquote() << "Error: " + socket->errorString();
            dropClient(socket);
        });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            qCInfo(lcLocalServer) << "Client disconnected";
            dropClient(socket);
        });
    }
}

void TcpServer::dropToMakeRoom() {
    // A peer that never sent goes before any that has: a reader sends as a
    // card is held, and may then be silent for hours.
    const auto it = std::min_element(clients_.begin(), clients_.end(), [](const Client& a, const Client& b) {
        // Orders never-sent before sent, then the lower `heard` first. With A sent at 2, B unsent
        // at 5 and C unsent at 7, B goes; were all three to have sent, A would.
        return a.sent != b.sent ? !a.sent : a.heard < b.heard;
    });
    if (it == clients_.end()) return;
    QTcpSocket* socket = it->socket;
    const bool neverSent = !it->sent;
    clients_.erase(it);
    // The QPointer is null if the socket was already destroyed; removing the entry was then
    // enough.
    if (!socket) return;
    qCInfo(lcLocalServer).noquote() << (neverSent ? "Closed the connection that never sent, held longest: "
                                                  : "Closed the connection silent longest: ") +
                                           socket->peerAddress().toString() + QLatin1Char(':') +
                                           QString::number(socket->peerPort());
    // Cut before abort(), which would otherwise emit disconnected and run the slot for a client
    // that is already removed.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void TcpServer::onReadyRead(QTcpSocket* socket) {
    const auto it = std::find_if(clients_.begin(), clients_.end(), [socket](const Client& c) { return c.socket == socket; });
    if (it == clients_.end()) return;
    // A counter instead of a clock: only the order matters, and no two events share a number.
    it->heard = ++heardCount_;
    it->sent = true;
    // Held here: the handler may stop the server, which drops the client.
    const std::shared_ptr<QStringDecoder> decoder = it->decoder;
    QStringDecoder& decode = *decoder;
    while (socket->bytesAvailable() > 0) {
        const QByteArray chunk = socket->read(settings_.maxChunkBytes);
        // The decoder keeps an unfinished character between calls: if a chunk ends in C3 and the
        // next starts with A9, the "é" comes with the second. A chunk holding only C3 gives empty
        // text, so the handler is skipped but the reply is still sent.
        const QString text = decode(chunk);
        if (decode.hasError()) {
            qCInfo(lcLocalServer) << "Ignored a chunk that is not UTF-8";
            // The error state would otherwise stay set and make each later chunk of this
            // connection be ignored as well.
            decode.resetState();
            continue;
        }
        bool handled = true;
        try {
            // A chunk that ends inside a character gives its text with the next one.
            if (onMessage && !text.isEmpty()) {
                if (const Result<void> r = onMessage(text); !r) {
                    handled = false;
                    qCInfo(lcLocalServer).noquote() << "Message handler failed: " + r.error().message;
                }
            }
        } catch (const std::exception& e) {
            handled = false;
            qCWarning(lcLocalServer) << "Message handler failed:" << e.what();
        } catch (...) {
            handled = false;
            qCWarning(lcLocalServer) << "Message handler failed";
        }
        // The handler may have stopped the server.
        if (!handled || socket->state() != QAbstractSocket::ConnectedState) continue;
        // Only a missing text falls back to the default; an empty one given at the first start
        // stays empty.
        socket->write(reply_.value_or(defaultReply()).toUtf8());
    }
}

void TcpServer::dropClient(QTcpSocket* socket) {
    const auto it = std::find_if(clients_.begin(), clients_.end(), [socket](const Client& c) { return c.socket == socket; });
    // Several signals may report the same socket's end; the later ones find no entry and stop
    // here.
    if (it == clients_.end()) return;
    clients_.erase(it);
    // Comes before close(), whose disconnected signal would otherwise call back into this object.
    socket->disconnect(this);
    socket->close();
    // Deferred, since this runs inside one of the socket's own signals.
    socket->deleteLater();
}

void TcpServer::stopServer() {
    if (listener_) {
        listener_->disconnect(this);
        listener_->close();
        delete listener_;
        listener_ = nullptr;
    }
    // The list is taken over and emptied first, so clientCount() is already 0 while the sockets
    // are being closed.
    auto clients = std::move(clients_);
    clients_.clear();
    for (Client& c : clients) {
        if (!c.socket) continue;
        c.socket->disconnect(this);
        c.socket->close();
        c.socket->deleteLater();
    }
    // Without this the timer would find no listener and open the server again.
    if (watchdog_) {
        watchdog_->stop();
        delete watchdog_;
        watchdog_ = nullptr;
    }
    onMessage = nullptr;
    qCInfo(lcLocalServer) << "Server stopped";
}

// Three outcomes: an error, no value for a text that isn't about a card, or a value that may be
// "". For example, "hello" gives none without being parsed, {"uid":"A1"} gives "A1", and {"uid":5}
// is an error.
Result<std::optional<QString>> icCardUidFromMessage(const QString& text) {
    // A plain substring test, not a key lookup: {"x":"uid"} passes it, has no such key and so ends
    // as "".
    if (!text.contains(QLatin1String("uid"))) return std::optional<QString>();
    const Result<Json> parsed = Json::parse(text.toUtf8());
    if (!parsed) return parsed.error();
    if (!parsed->isObject()) return Error::type(QStringLiteral("a card message is no JSON object"));
    const Json& uid = (*parsed)[u"uid"];
    if (uid.isNull()) return std::optional<QString>(QString());
    if (!uid.isString()) return Error::type(QStringLiteral("a card message's uid is no text"));
    return std::optional<QString>(uid.toString());
}

}  // namespace kelo

#include "moc_tcp_server.cpp"
