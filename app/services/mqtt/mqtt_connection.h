#pragma once
// One MQTT 3.1.1 connection over plain TCP, through libmosquitto, driven by
// the Qt event loop: socket notifiers call the library's read and write steps
// and a timer its keep-alive step, so every callback runs on the thread that
// owns this object (the UI thread) and no library thread exists.
//
// Beyond the library it adds what the push client needs: a connect time-out
// per attempt, at most N attempts per connect with a growing wait between
// them, automatic reconnection at a short steady pace (which keeps trying
// until the broker is back, and is back on it within a second), a drop
// when a ping gets no answer, and each QoS 1 or 2 message handed over once:
// one that the broker sends again because our acknowledgement was lost (the
// same message id, topic and payload within the session) is not handed over
// a second time, while a new message of the same text is.
//
//   auto* c = new MqttConnection(options, this);
//   connect(c, &MqttConnection::connected, this, [c] { c->subscribe(topic, 2); });
//   c->connectToBroker();
#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>

class QSocketNotifier;
class QTimer;
struct mosquitto;
struct mosquitto_message;

namespace kelo {

struct MqttConnectOptions {
    QString host;
    quint16 port = 1883;
    QString clientId;
    QString username;  // empty: not sent
    QString password;  // empty: not sent
    QString willTopic;  // empty: no will
    QByteArray willMessage;
    int willQos = 1;
    bool willRetain = false;
    bool cleanSession = false;
    int keepAliveSeconds = 45;
    std::chrono::milliseconds connectTimeout{20000};
    // A ping without an answer for this long drops the connection. The
    // library's own check, which would give up after one keep-alive period,
    // is held back while a ping waits, so this bound decides.
    std::chrono::milliseconds noResponseDisconnect{50000};
    int maxConnectionAttempts = 99;
    bool autoReconnect = true;
    // The wait before the second attempt of a connect; it doubles up to maxRetryDelay.
    std::chrono::milliseconds retryDelay{1000};
    std::chrono::milliseconds maxRetryDelay{30000};
    // The wait between the attempts of an automatic reconnection: a broker
    // that restarts is rejoined, and the store's topics subscribed again,
    // within about this long of its return.
    std::chrono::milliseconds reconnectDelay{500};
};

class MqttConnection : public QObject {
    Q_OBJECT
public:
    enum class State { disconnected, connecting, connected, disconnecting };
    // Why a connect ended without a connection.
    enum class Failure {
        refused,        // the broker answered the CONNECT with a refusal
        noAcknowledge,  // no answer to the CONNECT (time-out, socket lost before the answer)
        socket,         // the socket could not be set up (refused, unreachable, name unknown)
        // connectFailed reports the kind of the last attempt.
    };

    explicit MqttConnection(MqttConnectOptions options, QObject* parent = nullptr);
    // A connection still up is ended with a DISCONNECT (so the broker does not
    // publish the will) and without signals.
    ~MqttConnection() override;

    const MqttConnectOptions& options() const { return options_; }
    State state() const { return state_; }
    // "disconnected", "connecting", "connected", "disconnecting".
    QString stateName() const;
    bool autoReconnect() const { return autoReconnect_; }
    void setAutoReconnect(bool on) { autoReconnect_ = on; }

    // Starts a connect of at most maxConnectionAttempts attempts.
    void connectToBroker();
    // Ends the connection at the client's wish; automatic reconnection is
    // switched off and a pending attempt or wait is cancelled. A live
    // connection ends gracefully: what is queued goes out, then DISCONNECT and
    // a half close, and the socket closes once the broker has closed its side
    // (bounded by a grace period), so the broker never mistakes the end for a
    // lost client and publishes the will. disconnected(true) follows.
    void disconnectFromBroker();
    // Starts a reconnection now, when automatic reconnection is on and the
    // connection is neither up nor being set up.
    void reconnectNow();

    // The message id, or -1 when the library refused the request.
    int subscribe(const QString& topic, int qos);
    int publish(const QString& topic, const QByteArray& payload, int qos, bool retain = false);

    int attempt() const { return attempt_; }
    static QString errorText(int mosquittoError);
    static QString connackText(int code);

signals:
    void connected();
    void connectFailed(kelo::MqttConnection::Failure failure, const QString& error);
    void disconnected(bool solicited);
    void subscribed(const QString& topic, int grantedQos);
    void subscribeFailed(const QString& topic);
    void autoReconnectStarted();
    void autoReconnected();
    void pong();
    void messageReceived(const QString& topic, const QByteArray& payload, int qos, bool retained);

private:
    static void onConnectCb(mosquitto*, void* self, int rc, int flags);
    static void onDisconnectCb(mosquitto*, void* self, int rc);
    static void onSubscribeCb(mosquitto*, void* self, int mid, int count, const int* granted);
    static void onMessageCb(mosquitto*, void* self, const mosquitto_message* msg);
    static void onLogCb(mosquitto*, void* self, int level, const char* text);

    void startAttempt();
    void connectTo(const QString& address);
    // `hopeless`: asking again cannot help, even in a reconnection.
    void attemptFailed(Failure failure, const QString& error, bool hopeless = false);
    void beginReconnect();
    void watchSocket();
    void unwatchSocket();
    void onReadable();
    void onWritable();
    void onTick();
    void updateWriteInterest();
    // Closes the socket under the library, which then reports the loss.
    void dropSocket();
    // The graceful end: DISCONNECT once nothing else is queued, then a half
    // close; what the broker still sends is read and dropped until it closes.
    void tryFinishDisconnect();
    bool sendDisconnectAndHalfClose();
    // Reads and drops input; true at the broker's end of stream.
    bool drainToEnd();

    MqttConnectOptions options_;
    mosquitto* mosq_ = nullptr;
    State state_ = State::disconnected;
    bool autoReconnect_ = true;
    bool reconnecting_ = false;
    bool retryPending_ = false;
    bool timedOut_ = false;
    bool disconnectPending_ = false;  // DISCONNECT waits for the queued packets
    bool halfClosed_ = false;         // DISCONNECT sent; waiting for the broker's close
    int attempt_ = 0;
    int refusal_ = 0;  // the CONNACK code of the current attempt, 0 for none
    int lookupId_ = -1;
    QSocketNotifier* readNotifier_ = nullptr;
    QSocketNotifier* writeNotifier_ = nullptr;
    QTimer* tick_ = nullptr;
    QTimer* connectTimer_ = nullptr;
    QTimer* retryTimer_ = nullptr;
    QTimer* pingTimer_ = nullptr;
    QTimer* graceTimer_ = nullptr;
    QHash<int, QString> pendingSubscriptions_;
    QStringList recentDeliveries_;  // message id, topic and payload of the last QoS 1 and 2 deliveries of the session
};

}  // namespace kelo
