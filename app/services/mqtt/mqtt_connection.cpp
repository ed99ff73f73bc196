#include "services/mqtt/mqtt_connection.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>

#include <mosquitto.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <mutex>

Q_LOGGING_CATEGORY(lcMqttConnection, "kelo.mqtt.connection")

namespace kelo {

namespace {

void initLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { mosquitto_lib_init(); });
}

QByteArray orNull(const QString& s) { return s.trimmed().toUtf8(); }

}  // namespace

QString MqttConnection::errorText(int rc) {
    if (rc == MOSQ_ERR_ERRNO) return QString::fromLocal8Bit(std::strerror(errno));
    return QString::fromUtf8(mosquitto_strerror(rc));
}

QString MqttConnection::connackText(int code) { return QString::fromUtf8(mosquitto_connack_string(code)); }

MqttConnection::MqttConnection(MqttConnectOptions options, QObject* parent)
    : QObject(parent), options_(std::move(options)), autoReconnect_(options_.autoReconnect) {
    initLibrary();
    const QByteArray id = options_.clientId.toUtf8();
    mosq_ = mosquitto_new(id.constData(), options_.cleanSession, this);
    if (!mosq_) {
        qCWarning(lcMqttConnection) << "the MQTT library could not make a client";
    } else {
        mosquitto_int_option(mosq_, MOSQ_OPT_PROTOCOL_VERSION, MQTT_PROTOCOL_V311);
        // Every packet is queued and written by the write notifier, never inside
        // the library's read step: a QoS 2 release whose completion cannot be
        // written at once (the connection just went) would otherwise be dropped
        // without being delivered.
        mosquitto_threaded_set(mosq_, true);
        // The library sends a password only with a user name, and neither when
        // it is empty.
        const QByteArray user = orNull(options_.username);
        const QByteArray pass = orNull(options_.password);
        if (!user.isEmpty()) {
            mosquitto_username_pw_set(mosq_, user.constData(), pass.isEmpty() ? nullptr : pass.constData());
        }
        if (!options_.willTopic.isEmpty()) {
            const QByteArray topic = options_.willTopic.toUtf8();
            mosquitto_will_set(mosq_, topic.constData(), int(options_.willMessage.size()),
                               options_.willMessage.constData(), options_.willQos, options_.willRetain);
        }
        mosquitto_connect_with_flags_callback_set(mosq_, &MqttConnection::onConnectCb);
        mosquitto_disconnect_callback_set(mosq_, &MqttConnection::onDisconnectCb);
        mosquitto_subscribe_callback_set(mosq_, &MqttConnection::onSubscribeCb);
        mosquitto_message_callback_set(mosq_, &MqttConnection::onMessageCb);
        // Only to see pings and their answers; the library's lines are not printed.
        mosquitto_log_callback_set(mosq_, &MqttConnection::onLogCb);
    }

    tick_ = new QTimer(this);
    tick_->setInterval(500);
    connect(tick_, &QTimer::timeout, this, &MqttConnection::onTick);

    connectTimer_ = new QTimer(this);
    connectTimer_->setSingleShot(true);
    connect(connectTimer_, &QTimer::timeout, this, [this] {
        if (state_ != State::connecting) return;
        qCDebug(lcMqttConnection) << "connect attempt timed out";
        timedOut_ = true;
        dropSocket();
    });

    retryTimer_ = new QTimer(this);
    retryTimer_->setSingleShot(true);
    connect(retryTimer_, &QTimer::timeout, this, &MqttConnection::startAttempt);

    pingTimer_ = new QTimer(this);
    pingTimer_->setSingleShot(true);
    connect(pingTimer_, &QTimer::timeout, this, [this] {
        if (state_ != State::connected) return;
        qCDebug(lcMqttConnection) << "no ping response: dropping the connection";
        dropSocket();
    });

    graceTimer_ = new QTimer(this);
    graceTimer_->setSingleShot(true);
    connect(graceTimer_, &QTimer::timeout, this, [this] {
        if (state_ == State::disconnecting) dropSocket();
    });
}

MqttConnection::~MqttConnection() {
    if (!mosq_) return;
    blockSignals(true);
    retryTimer_->stop();
    connectTimer_->stop();
    if (lookupId_ >= 0) QHostInfo::abortHostLookup(lookupId_);
    const int fd = mosquitto_socket(mosq_);
    if (fd >= 0 && !halfClosed_ && (state_ == State::connected || state_ == State::disconnecting)) {
        // A client ended by its owner says DISCONNECT, so the broker drops the
        // will; a short bounded wait lets the broker read it before the close.
        state_ = State::disconnecting;
        for (int i = 0; i < 50 && mosquitto_want_write(mosq_); ++i) {
            pollfd p{fd, POLLOUT, 0};
            if (::poll(&p, 1, 10) > 0) mosquitto_loop_write(mosq_, 1);
        }
        if (!mosquitto_want_write(mosq_)) sendDisconnectAndHalfClose();
    }
    if (halfClosed_ && mosquitto_socket(mosq_) >= 0) {
        for (int i = 0; i < 30; ++i) {
            pollfd p{mosquitto_socket(mosq_), POLLIN, 0};
            if (::poll(&p, 1, 10) > 0 && drainToEnd()) break;
        }
    }
    unwatchSocket();
    mosquitto_destroy(mosq_);
    mosq_ = nullptr;
}

QString MqttConnection::stateName() const {
    switch (state_) {
    case State::disconnected: return QStringLiteral("disconnected");
    case State::connecting: return QStringLiteral("connecting");
    case State::connected: return QStringLiteral("connected");
    case State::disconnecting: return QStringLiteral("disconnecting");
    }
    return QStringLiteral("disconnected");
}

void MqttConnection::connectToBroker() {
    if (state_ != State::disconnected) return;
    autoReconnect_ = options_.autoReconnect;
    reconnecting_ = false;
    attempt_ = 0;
    state_ = State::connecting;
    retryPending_ = true;
    retryTimer_->start(0);
}

void MqttConnection::beginReconnect() {
    if (!autoReconnect_ || state_ != State::disconnected) return;
    state_ = State::connecting;
    reconnecting_ = true;
    attempt_ = 0;
    emit autoReconnectStarted();
    retryPending_ = true;
    retryTimer_->start(0);  // never from inside a library callback
}

void MqttConnection::reconnectNow() { beginReconnect(); }

void MqttConnection::disconnectFromBroker() {
    autoReconnect_ = false;
    reconnecting_ = false;
    retryPending_ = false;
    retryTimer_->stop();
    connectTimer_->stop();
    pingTimer_->stop();
    if (lookupId_ >= 0) {
        QHostInfo::abortHostLookup(lookupId_);
        lookupId_ = -1;
    }
    if (!mosq_) {
        state_ = State::disconnected;
        return;
    }
    if (state_ == State::connected) {
        state_ = State::disconnecting;
        disconnectPending_ = true;
        graceTimer_->start(2000);
        // From inside a library callback the queue is written by the notifier.
        QTimer::singleShot(0, this, &MqttConnection::tryFinishDisconnect);
    } else if (state_ == State::connecting) {
        if (mosquitto_socket(mosq_) >= 0) {
            state_ = State::disconnecting;
            QTimer::singleShot(0, this, &MqttConnection::dropSocket);
        } else {
            state_ = State::disconnected;
            emit disconnected(true);
        }
    }
}

void MqttConnection::startAttempt() {
    retryPending_ = false;
    if (state_ != State::connecting || !mosq_) return;
    ++attempt_;
    refusal_ = 0;
    timedOut_ = false;
    qCDebug(lcMqttConnection) << "connect attempt" << attempt_ << "to" << options_.host << options_.port;
    if (QHostAddress(options_.host).isNull()) {
        // A host name: looked up without blocking the loop.
        lookupId_ = QHostInfo::lookupHost(options_.host, this, [this](const QHostInfo& info) {
            lookupId_ = -1;
            if (state_ != State::connecting) return;
            if (info.error() != QHostInfo::NoError || info.addresses().isEmpty()) {
                attemptFailed(Failure::socket, info.errorString());
                return;
            }
            const auto& all = info.addresses();
            auto v4 = std::find_if(all.begin(), all.end(),
                                   [](const QHostAddress& a) { return a.protocol() == QAbstractSocket::IPv4Protocol; });
            connectTo((v4 != all.end() ? *v4 : all.front()).toString());
        });
        return;
    }
    connectTo(options_.host);
}

void MqttConnection::connectTo(const QString& address) {
    const QByteArray host = address.toUtf8();
    const int rc = mosquitto_connect_async(mosq_, host.constData(), options_.port, options_.keepAliveSeconds);
    if (rc != MOSQ_ERR_SUCCESS) {
        // Options the library refuses (a keep-alive under 5 s ...) stay refused.
        attemptFailed(Failure::socket, errorText(rc), rc == MOSQ_ERR_INVAL);
        return;
    }
    watchSocket();
    connectTimer_->start(options_.connectTimeout);
    updateWriteInterest();
}

void MqttConnection::attemptFailed(Failure failure, const QString& error, bool hopeless) {
    if (state_ != State::connecting) return;
    qCDebug(lcMqttConnection) << "connect attempt" << attempt_ << "failed:" << error;
    // A refusal for the client's identity or credentials will not change by
    // asking again; "server unavailable" may.
    hopeless = hopeless || (failure == Failure::refused && refusal_ != 3);
    // A connect ends after its attempts. A reconnection goes on, at the
    // longest wait, until the broker is back or it is called off: giving up
    // would leave a terminal that stays online without pushes for good.
    const bool final = hopeless || (!reconnecting_ && attempt_ >= options_.maxConnectionAttempts);
    if (final) {
        state_ = State::disconnected;
        reconnecting_ = false;
        emit connectFailed(failure, error);
        return;
    }
    // A reconnection tries at a steady short pace: a broker restart lasts
    // seconds, and a wait grown to half a minute would keep the terminal
    // away from its print jobs long after the broker is back.
    const auto base = options_.retryDelay.count();
    const int doublings = std::min(attempt_ - 1, 20);
    const qint64 delay = reconnecting_ ? qint64(options_.reconnectDelay.count())
                                       : std::min<qint64>(base << doublings, options_.maxRetryDelay.count());
    retryPending_ = true;
    retryTimer_->start(int(delay));
}

void MqttConnection::watchSocket() {
    unwatchSocket();
    const int fd = mosquitto_socket(mosq_);
    if (fd < 0) return;
    readNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(readNotifier_, &QSocketNotifier::activated, this, &MqttConnection::onReadable);
    writeNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Write, this);
    connect(writeNotifier_, &QSocketNotifier::activated, this, &MqttConnection::onWritable);
    tick_->start();
}

void MqttConnection::unwatchSocket() {
    // The library closes the socket right after its disconnect callback, so the
    // notifiers stop now and go away later.
    for (QSocketNotifier** n : {&readNotifier_, &writeNotifier_}) {
        if (*n) {
            (*n)->setEnabled(false);
            (*n)->deleteLater();
            *n = nullptr;
        }
    }
    tick_->stop();
}

void MqttConnection::updateWriteInterest() {
    if (writeNotifier_ && mosq_) writeNotifier_->setEnabled(mosquitto_want_write(mosq_));
}

void MqttConnection::onReadable() {
    if (!mosq_ || mosquitto_socket(mosq_) < 0) return;
    if (halfClosed_) {
        if (drainToEnd()) dropSocket();
        return;
    }
    mosquitto_loop_read(mosq_, 1);
    updateWriteInterest();
    tryFinishDisconnect();
}

void MqttConnection::onWritable() {
    if (!mosq_ || mosquitto_socket(mosq_) < 0 || halfClosed_) return;
    mosquitto_loop_write(mosq_, 1);
    updateWriteInterest();
    tryFinishDisconnect();
}

void MqttConnection::onTick() {
    if (!mosq_ || mosquitto_socket(mosq_) < 0 || state_ == State::disconnecting) return;
    // The library's keep-alive step drops a connection whose ping has gone
    // unanswered for one keep-alive period (45 s); while a ping waits, the
    // no-response bound (50 s) decides instead.
    if (pingTimer_->isActive()) return;
    mosquitto_loop_misc(mosq_);
    updateWriteInterest();
}

void MqttConnection::tryFinishDisconnect() {
    if (!disconnectPending_ || !mosq_ || state_ != State::disconnecting) return;
    if (mosquitto_socket(mosq_) < 0) {
        disconnectPending_ = false;
        return;
    }
    if (mosquitto_want_write(mosq_)) {
        updateWriteInterest();  // the queue first: DISCONNECT must not split a packet
        return;
    }
    disconnectPending_ = false;
    if (!sendDisconnectAndHalfClose()) dropSocket();
}

bool MqttConnection::sendDisconnectAndHalfClose() {
    const int fd = mosquitto_socket(mosq_);
    if (fd < 0) return false;
    // MQTT 3.1.1 DISCONNECT: packet type 14, no flags, no payload. The library
    // would close the socket right after it, which turns unread input into a
    // reset that can cost the broker the DISCONNECT itself.
    static const char kDisconnect[2] = {char(0xE0), 0x00};
    if (::send(fd, kDisconnect, sizeof kDisconnect, MSG_NOSIGNAL) != qsizetype(sizeof kDisconnect)) return false;
    ::shutdown(fd, SHUT_WR);
    halfClosed_ = true;
    if (writeNotifier_) writeNotifier_->setEnabled(false);
    return true;
}

bool MqttConnection::drainToEnd() {
    const int fd = mosquitto_socket(mosq_);
    if (fd < 0) return true;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::recv(fd, buf, sizeof buf, MSG_DONTWAIT);
        if (n > 0) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return false;
        return true;  // end of stream, or an error: nothing more will come
    }
}

void MqttConnection::dropSocket() {
    if (!mosq_) return;
    graceTimer_->stop();
    const int fd = mosquitto_socket(mosq_);
    if (fd < 0) {
        if (state_ == State::disconnecting) {
            state_ = State::disconnected;
            emit disconnected(true);
        }
        return;
    }
    ::shutdown(fd, SHUT_RDWR);
    // The read now fails; the library closes the socket and reports the loss.
    mosquitto_loop_read(mosq_, 1);
}

int MqttConnection::subscribe(const QString& topic, int qos) {
    if (!mosq_) return -1;
    int mid = 0;
    const QByteArray t = topic.toUtf8();
    const int rc = mosquitto_subscribe(mosq_, &mid, t.constData(), qos);
    updateWriteInterest();
    if (rc != MOSQ_ERR_SUCCESS) return -1;
    pendingSubscriptions_.insert(mid, topic);
    return mid;
}

int MqttConnection::publish(const QString& topic, const QByteArray& payload, int qos, bool retain) {
    if (!mosq_) return -1;
    int mid = 0;
    const QByteArray t = topic.toUtf8();
    const int rc = mosquitto_publish(mosq_, &mid, t.constData(), int(payload.size()), payload.constData(), qos, retain);
    updateWriteInterest();
    return rc == MOSQ_ERR_SUCCESS ? mid : -1;
}

// --- library callbacks (run inside the library's read, write and misc steps) ---

void MqttConnection::onConnectCb(mosquitto*, void* obj, int rc, int flags) {
    auto* self = static_cast<MqttConnection*>(obj);
    self->connectTimer_->stop();
    if (self->state_ != State::connecting) return;  // a disconnect was asked for meanwhile
    if (rc != 0) {
        self->refusal_ = rc;  // the library reports the disconnect next
        return;
    }
    // A broker without our session (a first connect, a session it lost) has
    // nothing to send again, and numbers its messages afresh: a message id
    // seen before is a new message now.
    if (!(flags & 1)) self->recentDeliveries_.clear();
    self->state_ = State::connected;
    self->attempt_ = 0;
    const bool wasReconnect = self->reconnecting_;
    self->reconnecting_ = false;
    emit self->connected();
    if (wasReconnect) emit self->autoReconnected();
}

void MqttConnection::onDisconnectCb(mosquitto*, void* obj, int rc) {
    auto* self = static_cast<MqttConnection*>(obj);
    self->unwatchSocket();
    self->connectTimer_->stop();
    self->pingTimer_->stop();
    self->graceTimer_->stop();
    self->halfClosed_ = false;
    self->disconnectPending_ = false;
    self->pendingSubscriptions_.clear();
    switch (self->state_) {
    case State::disconnecting:
        self->state_ = State::disconnected;
        emit self->disconnected(true);
        break;
    case State::connecting:
        if (self->refusal_ != 0) {
            self->attemptFailed(Failure::refused, connackText(self->refusal_));
        } else {
            self->attemptFailed(Failure::noAcknowledge,
                                self->timedOut_ ? QStringLiteral("connect time-out") : errorText(rc));
        }
        break;
    case State::connected:
        self->state_ = State::disconnected;
        emit self->disconnected(rc == 0);
        if (rc != 0) self->beginReconnect();
        break;
    case State::disconnected: break;
    }
}

void MqttConnection::onSubscribeCb(mosquitto*, void* obj, int mid, int count, const int* granted) {
    auto* self = static_cast<MqttConnection*>(obj);
    const QString topic = self->pendingSubscriptions_.take(mid);
    if (count < 1 || granted[0] == 0x80) {
        emit self->subscribeFailed(topic);
    } else {
        emit self->subscribed(topic, granted[0]);
    }
}

void MqttConnection::onMessageCb(mosquitto*, void* obj, const mosquitto_message* m) {
    auto* self = static_cast<MqttConnection*>(obj);
    const QString topic = QString::fromUtf8(m->topic);
    const QByteArray payload(static_cast<const char*>(m->payload), m->payloadlen);
    if (m->qos > 0) {
        // A message whose acknowledgement did not reach the broker comes
        // again on the next connection of the session, under its first
        // message id (at QoS 1 the library hands it over again; at QoS 2 it
        // can hold it twice and release it twice). A new message gets a new
        // id, which comes back only after thousands of others; so the same
        // id, topic and payload as a recent delivery is that delivery again
        // and is not handed over: the subscriptions ask for exactly once.
        const QString key = QString::number(m->mid) + QLatin1Char('|') + topic + QLatin1Char('|') +
                            QString::number(qHash(payload)) + QLatin1Char('|') + QString::number(payload.size());
        if (self->recentDeliveries_.contains(key)) {
            qCInfo(lcMqttConnection) << "dropping a message delivered again" << m->mid << "on" << topic;
            return;
        }
        self->recentDeliveries_.append(key);
        if (self->recentDeliveries_.size() > 64) self->recentDeliveries_.removeFirst();
    }
    emit self->messageReceived(topic, payload, m->qos, m->retain);
}

void MqttConnection::onLogCb(mosquitto*, void* obj, int, const char* text) {
    auto* self = static_cast<MqttConnection*>(obj);
    if (std::strstr(text, "sending PINGREQ")) {
        if (!self->pingTimer_->isActive()) self->pingTimer_->start(self->options_.noResponseDisconnect);
    } else if (std::strstr(text, "received PINGRESP")) {
        self->pingTimer_->stop();
        emit self->pong();
    }
}

}  // namespace kelo

#include "moc_mqtt_connection.cpp"
