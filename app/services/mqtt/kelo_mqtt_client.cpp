/*
 * Keeps the terminal's one connection to the message broker and passes what is pushed to the
 * router, the notice queue and the installed callbacks. mqttServeInit reads the account's ids and
 * fetches the broker access, mqttConnect replaces the old connection with a new one, and
 * handleConnected subscribes and lets messages through to handleMessage. A periodic check asks the
 * back-end for a test push and reports when none arrives. Answers can come late, so session_ and
 * checkGeneration_ are raised to void those of an ended sign-in or check; mqttDisConnect ends the
 * session and drops its callbacks.
 */
#include "services/mqtt/kelo_mqtt_client.h"

#include "i18n/translations.h"
#include "provider/providers.h"
#include "request/api/base_api.h"
#include "request/kelo_http_manager.h"
#include "router/navigator.h"
#include "utils/crash/sentry.h"
#include "utils/device_id.h"
#include "utils/freed_memory.h"
#include "utils/preference_store.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <chrono>

Q_LOGGING_CATEGORY(lcMqtt, "kelo.mqtt")

namespace kelo {

namespace {

// Without noquote, QDebug would print the line in quotation marks.
void log(const QString& line) { qCDebug(lcMqtt).noquote() << line; }

// The prefix brings its own trailing hyphen: "kelo-order-" with brand 12 and store 34 gives
// "kelo-order-12-34". The broker user name is built the same way.
QString storeTopic(const char* prefix, qint64 brandId, qint64 storeId) {
    return QLatin1String(prefix) + QString::number(brandId) + QLatin1Char('-') + QString::number(storeId);
}

}  // namespace

// For the life of the process: a sign-out's reset keeps it, so the one
// connection, its notice queue and the installed callbacks outlive accounts.
const Provider<KeloMqttClient> keloMqttClient{
    "keloMqttClient",
    [](ProviderScope& scope) { return std::make_shared<KeloMqttClient>(scope.read(sharedPreferencesProvider)); },
    ProviderLife::process};

// --- neighbours and back-end ---------------------------------------------------

MqttBackend MqttBackend::http() {
    MqttBackend b;
    // The broker access: what was read, or why there is none (a lost answer
    // as the error its text names, told by the client).
    b.serveInfoGet = [] {
        // Three outcomes become two: an answer and a refusal both arrive as an MqttInfoInterface,
        // and a lost answer as an Error. mqttServeInit connects for none but an answer with code 0
        // and data.
        return BaseApi().mqttServeInfoGet().map([](const ApiOutcome<MqttInfoInterface>& r) -> Result<MqttInfoInterface> {
            if (const MqttInfoInterface* a = r.answer()) return *a;
            if (const Refusal* refused = r.refusal()) {
                MqttInfoInterface no;
                no.code = refused->code;
                no.msg = refused->message;
                return no;
            }
            return Error::io(r.unknown()->told);
        });
    };
    // The client's usual toast for a refused test push, and for a lost
    // answer its word for the failure: one more test push does no harm, so
    // nothing is read back, and the health check asks again at its next tick.
    b.mqttConnectable = [](const QString& deviceId) {
        // healthTick ignores the value and waits just for its arrival, so an answer, a refusal and
        // a loss all lead to the same wait for the test push.
        return BaseApi().mqttConnectable(deviceId).map([](const ApiOutcome<BaseApiModel>& r) -> std::optional<Json> {
            if (const BaseApiModel* a = r.answer()) return Json::object({{"code", a->code}, {"msg", a->msg}});
            if (const Unknown* lost = r.unknown())
                if (Navigator* nav = Global::navigator()) nav->showToast(lost->told);
            return std::nullopt;
        });
    };
    // The push client's own report; silent, it is no news for the cashier.
    b.logCollect = [](const Json& body) {
        return KeloHttpManager::instance().request(QStringLiteral("api/common/v1/log/logPrinterCollect"),
                                                   KeloHttpMethod::post, body, {}, false);
    };
    return b;
}

// The hooks for a running terminal; tests and benchmarks can pass their own. The equipment id is
// empty here, so the health report ends after its "]: ".
MqttNeighbours MqttNeighbours::defaults() {
    MqttNeighbours n;
    n.deviceId = [] { return KeloDeviceId::getDeviceId(); };
    n.cashierEquipmentId = [] { return QString(); };
    n.clearMenuData = [] {};
    n.showToast = [](const QString& text) {
        // The navigator may not exist or have no state yet when a push event comes; the toast is
        // then dropped.
        if (Navigator* nav = Global::navigator(); nav && nav->hasState()) nav->showToast(text, 2000);
    };
    n.reportError = [](const QString& message, const QString& error, const Json& hint) {
        sentryCaptureError(message, error, hint);
    };
    n.reportWarning = [](const Json& data, const QString& message) { sentryCaptureWarning(data, message); };
    n.noticeSound = voiceNoticeSound();
    return n;
}

// --- the client ---------------------------------------------------------------

KeloMqttClient::KeloMqttClient(PreferenceStore* preferences, MqttBackend backend, MqttNeighbours neighbours,
                               KeloMqttSettings settings, QObject* parent)
    : QObject(parent),
      prefs_(preferences),
      backend_(std::move(backend)),
      neighbours_(std::move(neighbours)),
      settings_(settings) {
    // The timers are created idle. Their intervals are given when they are started, by
    // mqttConnectableCheck and startUpdateNewOrderCountLoop.
    connectableCheckTimer_ = new QTimer(this);
    connect(connectableCheckTimer_, &QTimer::timeout, this, &KeloMqttClient::healthTick);

    newOrderCountTimer_ = new QTimer(this);
    // The callback serves two callers: false without a notice is this periodic tick, true with a
    // notice is an order just pushed.
    connect(newOrderCountTimer_, &QTimer::timeout, this, [this] {
        if (updateNewOrderFn_) updateNewOrderFn_(false, std::nullopt);
    });

    MqttNoticeQueue::Hooks hooks;
    // Set only when a sound is given, so that an empty function does not replace what Hooks starts
    // with.
    if (neighbours_.noticeSound) hooks.sound = neighbours_.noticeSound;
    hooks.reportWarning = neighbours_.reportWarning;
    notices_ = new MqttNoticeQueue(settings_.notices, std::move(hooks), this);

    // The ids are read through this at the time of each call, not copied, because they are still
    // unset here and change with a later sign-in.
    MqttRouteTargets targets;
    targets.deviceId = [this] { return deviceId_; };
    targets.storeId = [this] { return storeId_; };
    targets.reportError = neighbours_.reportError;
    targets.queueNotice = [this](const MqttNoticeInfo& info, bool booked) { notices_->append(info, booked); };
    targets.startNotice = [this] { notices_->startNotice(); };
    // A scale's refusal is its answer, not a failure of the message: the
    // push's next command goes out all the same.
    targets.barcodeScaleUpload = [this](const QString& ip, const QString& command, bool close) {
        return barcodeScaleNetUpload(ip, command, close, settings_.barcodeScale)
            .map([](const BarcodeScaleResponse&) { return Result<void>(); });
    };
    router_ = new KeloMqttRouter(std::move(targets), this);
}

// The router gets a wrapper that looks up updateNewOrderFn_ on each call, so the timer and the
// router use the same callback and both see a replacement. Installing it also starts the count
// loop.
void KeloMqttClient::setUpdateNewOrderFn(UpdateNewOrderFn fn) {
    updateNewOrderFn_ = std::move(fn);
    router_->targets().updateNewOrder = [this](const MqttNoticeInfo& info) {
        if (updateNewOrderFn_) updateNewOrderFn_(true, info);
    };
    startUpdateNewOrderCountLoop();
}

// Starting a timer that already runs restarts its interval, so repeated calls do not add a second
// loop.
void KeloMqttClient::startUpdateNewOrderCountLoop() {
    newOrderCountTimer_->start(settings_.newOrderCountInterval);
}

void KeloMqttClient::stopUpdateNewOrderCountLoop() {
    newOrderCountTimer_->stop();
}

bool KeloMqttClient::newOrderCountLoopRunning() const {
    return newOrderCountTimer_->isActive();
}

bool KeloMqttClient::connectableCheckRunning() const { return connectableCheckTimer_->isActive(); }

void KeloMqttClient::setUpdateRefundRequestFn(std::function<void()> fn) {
    router_->targets().updateRefundRequest = std::move(fn);
}

// The queue and the router each have their own voice settings; setting just one would let them
// disagree.
void KeloMqttClient::setVoiceSettings(const PushVoiceSettings& voice) {
    notices_->voice = voice;
    router_->voice = voice;
}

// Signals to this object are cut first, so that no handler here runs for a connection that ends
// while the client is being torn down.
KeloMqttClient::~KeloMqttClient() {
    // Children: a live connection ends with DISCONNECT in its destructor.
    if (client_) client_->disconnect(this);
    if (retiring_) retiring_->disconnect(this);
}

// With a device id the result is 32 hex digits, the MD5 of "dev-1//" and the time stamp. It holds
// neither brand, store nor user, so it stays the same across accounts on one terminal. Without a
// device id it is made of those three, such as "12_34_56", and changes with them.
QString KeloMqttClient::clientIdFor(const QString& deviceId, qint64 timeStamp, qint64 brandId, qint64 storeId,
                                    qint64 userId) {
    if (deviceId.isEmpty()) {
        return QString::number(brandId) + QLatin1Char('_') + QString::number(storeId) + QLatin1Char('_') +
               QString::number(userId);
    }
    const QByteArray text = (deviceId + QStringLiteral("//") + QString::number(timeStamp)).toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Md5).toHex());
}

// The order is part of the contract: the benchmark picks topics by index, 0 for orders and 6 for
// desk events, so an insertion in the middle shifts them. The second-screen topic is there twice,
// once for the whole brand with store 0 ("-12-0") and once for the store ("-12-34").
QStringList KeloMqttClient::topicsFor(qint64 brandId, qint64 storeId, const QString& deviceId) {
    const QString brand = QString::number(brandId);
    return {
        storeTopic("kelo-order-", brandId, storeId),
        storeTopic("kelo-print-", brandId, storeId),
        storeTopic("kelo-application-vazovev-apply-refund-", brandId, storeId),
        storeTopic("kelo-goodsStockUpdate-", brandId, storeId),
        storeTopic("kelo-goodsUpdate-", brandId, storeId),
        storeTopic("kelo-cshierDiscount-", brandId, storeId),
        storeTopic("kelo-cashier-desk-", brandId, storeId),
        storeTopic("kelo-meal-screen-", brandId, storeId),
        storeTopic("kelo-printer-log-", brandId, storeId),
        storeTopic("kelo-second-screen-set-", brandId, 0),
        storeTopic("kelo-second-screen-set-", brandId, storeId),
        QStringLiteral("kelo-brand-common-setting-") + brand,
        QStringLiteral("kelo-brand-store-role-edit-") + brand,
        storeTopic("kelo-brand-store-manager-edit-", brandId, storeId),
        QStringLiteral("kelo-") + deviceId + QLatin1Char('-') + brand,
        storeTopic("kelo-brand-order-delivery-", brandId, storeId),
        storeTopic("kelo-brand-order-status-change-push-", brandId, storeId),
        storeTopic("kelo-brand-application-reserve-desk-order-", brandId, storeId),
        storeTopic("kelo-brand-application-barcode-scale-push-goods-", brandId, storeId),
        storeTopic("kelo-brand-application-barcode-scale-push-hotkeys-", brandId, storeId),
        storeTopic("kelo-brand-application-barcode-scale-push-label-", brandId, storeId),
    };
}

// Must be spelled as the device entry in topicsFor, for example "kelo-dev-1-12". If the two
// differed, handleMessage would not recognise test pushes and the health check would report a
// working connection.
QString KeloMqttClient::deviceTopic() const {
    return QStringLiteral("kelo-") + deviceId_ + QLatin1Char('-') + QString::number(brandId_);
}

// An id may be stored as a number or as text: 34 and "34" both give 34. No preferences, a missing
// key and a text that is no number give 0.
qint64 KeloMqttClient::readId(const char* key) const {
    if (!prefs_) return 0;
    const QString k = QLatin1String(key);
    if (auto v = prefs_->getInt(k)) return *v;
    if (auto s = prefs_->getString(k)) return s->toLongLong();
    return 0;
}

// A stored value other than 0 wins; 0 counts as not set. Without preferences the value lives in
// timeStamp_, which the callers fill from this result, so it lasts as long as the client.
qint64 KeloMqttClient::clientIdTimeStamp() {
    const QString key = QLatin1String(clientIdTimeStampKey);
    if (prefs_) {
        if (auto v = prefs_->getInt(key); v && *v != 0) return *v;
    } else if (timeStamp_ != 0) {
        return timeStamp_;
    }
    // Made once and kept, so the client id stays the same on this terminal.
    const qint64 now = std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
    if (prefs_) (void)prefs_->setInt(key, now);
    return now;
}

// The future gives true once the broker has accepted the connection and false for each failure on
// the way. A call during a running attempt gives false at once and leaves that attempt alone. The
// ids are read anew each time, because the account may have changed since the last call.
Future<bool> KeloMqttClient::mqttServeInit() {
    if (isConnecting_) return Future<bool>::ready(false);
    isConnecting_ = true;
    // Remembered before the request goes out; mqttDisConnect raises session_, so an answer for a
    // signed-out account is recognised below.
    const int session = session_;
    storeId_ = readId("KELO_STORE_ID");
    brandId_ = readId("KELO_BRAND_ID");
    userId_ = readId("KELO_U_ID");
    timeStamp_ = clientIdTimeStamp();
    deviceId_ = neighbours_.deviceId ? neighbours_.deviceId() : QString();

    Promise<bool> done;
    backend_.serveInfoGet().then(this, [this, session, done](const Result<MqttInfoInterface>& answer) {
        if (session != session_) {
            // Signed out while the access was fetched.
            isConnecting_ = false;
            done.resolve(false);
            return;
        }
        // The test of the result itself has to come first, since the other two look inside it.
        if (!answer || answer->code != 0 || !answer->data) {
            if (!answer) log(QStringLiteral("KELO MQTT:: broker access unreadable - ") + answer.error().message);
            isConnecting_ = false;
            done.resolve(false);
            return;
        }
        // A failed or replaced connection resolves to null, so the caller gets its false and is
        // not left waiting.
        mqttConnect(*answer->data).then(this, [done](MqttConnection* c) { done.resolve(c != nullptr); });
    });
    return done.future();
}

// Builds the connection from the access just read and resolves to it once connected, or to null.
// Order matters: the client id and topics are settled first, then the old client is disposed of,
// then the new one is made, wired and started.
Future<MqttConnection*> KeloMqttClient::mqttConnect(const MqttInfoModel& info) {
    info_ = info;
    // Filled in here as well, for a call that did not come through mqttServeInit.
    if (deviceId_.isEmpty() && neighbours_.deviceId) deviceId_ = neighbours_.deviceId();
    if (timeStamp_ == 0) timeStamp_ = clientIdTimeStamp();
    clientId_ = clientIdFor(deviceId_, timeStamp_, brandId_, storeId_, userId_);
    router_->setTopics(topics());

    bool portOk = false;
    // The port comes as text: " 1883 " gives 1883, while an empty or non-numeric text leaves
    // portOk false.
    const int port = info.port.trimmed().toInt(&portOk);
    // The old client goes before a new one exists: two clients with one id
    // would throw each other off the broker.
    disposeClient();
    // The range must be checked before the cast to quint16 below, where 70000 would wrap to 4464.
    // By now the old client is gone, so a bad port leaves no connection at all.
    if (!portOk || port <= 0 || port > 65535) {
        log(QStringLiteral("KELO MQTT:: client exception - the broker port is not a number: ") + info.port);
        isConnecting_ = false;
        isConnected_ = false;
        reportConnectFailure(QStringLiteral("disconnected"));
        return Future<MqttConnection*>::ready(nullptr);
    }

    MqttConnectOptions o;
    o.host = info.url.trimmed();
    o.port = quint16(port);
    o.clientId = clientId_;
    o.username = storeTopic("kelo-", brandId_, storeId_);
    o.password = info.accessToken;
    // The broker publishes this message itself when the connection breaks without a DISCONNECT.
    o.willTopic = QLatin1String(willTopic);
    o.willMessage = QByteArray(willMessage);
    o.willQos = 1;
    o.willRetain = false;
    // The broker keeps the session of this client id, with its subscriptions and undelivered
    // messages, while the terminal is away. This works only because the id stays the same between
    // connections.
    o.cleanSession = false;
    o.keepAliveSeconds = settings_.keepAliveSeconds;
    o.connectTimeout = settings_.connectTimeout;
    o.noResponseDisconnect = settings_.noResponseDisconnect;
    o.maxConnectionAttempts = settings_.maxConnectionAttempts;
    o.autoReconnect = true;
    o.retryDelay = settings_.retryDelay;
    o.maxRetryDelay = settings_.maxRetryDelay;
    o.reconnectDelay = settings_.reconnectDelay;

    // Copies of a promise share one future: the caller gets it from p, and the handlers resolve it
    // through pendingConnect_.
    Promise<MqttConnection*> p;
    pendingConnect_ = p;
    client_ = new MqttConnection(o, this);
    // Wired before connecting, so that no signal of the attempt is missed.
    wire(client_);
    if (retiring_) {
        // Two clients with one id would throw each other off the broker.
        MqttConnection* next = client_;
        // The new client is the context of this connection: if it is itself disposed of while
        // waiting, the call goes with it. It is captured as next because client_ may point
        // elsewhere by then.
        connect(retiring_.data(), &QObject::destroyed, next, [next] { next->connectToBroker(); });
    } else {
        client_->connectToBroker();
    }
    return p.future();
}

// All these connections have this as receiver, so the single old->disconnect(this) in
// disposeClient removes them together.
void KeloMqttClient::wire(MqttConnection* c) {
    // Every handler checks that its client is still the current one.
    connect(c, &MqttConnection::connected, this, [this, c] { handleConnected(c); });
    connect(c, &MqttConnection::connectFailed, this,
            [this, c](MqttConnection::Failure f, const QString& e) { handleConnectFailed(c, f, e); });
    connect(c, &MqttConnection::disconnected, this, [this, c](bool solicited) {
        if (c == client_) onDisconnected(solicited);
    });
    connect(c, &MqttConnection::subscribed, this, [this, c](const QString& topic, int) {
        if (c == client_) onSubscribed(topic);
    });
    // One refused topic is only logged; the other subscriptions and the connection stay.
    connect(c, &MqttConnection::subscribeFailed, this, [this, c](const QString& topic) {
        if (c == client_) log(QStringLiteral("KELO MQTT::订阅主题失败 ") + topic);
    });
    connect(c, &MqttConnection::autoReconnectStarted, this, [this, c] {
        if (c == client_) log(QStringLiteral("KELO MQTT::开始重新连接"));
    });
    connect(c, &MqttConnection::autoReconnected, this, [this, c] {
        if (c == client_) log(QStringLiteral("KELO MQTT::重新连接成功"));
    });
    connect(c, &MqttConnection::pong, this, [this, c] {
        if (c == client_) pong();
    });
}

// Retires the current client, if there is one, and can be called without one. A caller still
// waiting for a connection gets null first.
void KeloMqttClient::disposeClient() {
    if (pendingConnect_) {
        pendingConnect_->resolve(nullptr);
        pendingConnect_.reset();
    }
    QObject::disconnect(updatesSubscription_);
    updatesSubscription_ = {};
    if (!client_) return;
    MqttConnection* old = client_;
    // Cleared before the old client is closed, so that the checks against client_ in the handlers
    // turn away anything it still reports.
    client_ = nullptr;
    old->disconnect(this);
    // The old client ends gracefully and goes away once it has; a new one
    // connects only after that (see mqttConnect).
    connect(old, &MqttConnection::disconnected, old, [this, old](bool) {
        log(QStringLiteral("KELO MQTT::OnDisconnected callback is solicited, this is correct"));
        log(QStringLiteral("KELO MQTT:: Pong count ") + QString::number(pongCount_));
        old->deleteLater();
    });
    old->disconnectFromBroker();
    // The end may already be reached when disconnectFromBroker returns. Otherwise the disconnected
    // signal deletes the client, and the timer does so after 3 seconds if that signal does not
    // come; without it the next client, which waits for the deletion, might never connect.
    if (old->state() == MqttConnection::State::disconnected) {
        old->deleteLater();
    } else {
        QTimer::singleShot(3000, old, [old] { old->deleteLater(); });
    }
    retiring_ = old;
}

// Runs for the first connection and again after each automatic reconnection. pendingConnect_ tells
// them apart, as it is set only until the first success.
void KeloMqttClient::handleConnected(MqttConnection* c) {
    if (c != client_) return;
    // Set again after every automatic reconnection, not only the first connect.
    isConnected_ = true;
    // Messages are hooked up once per client, since a second hook after a reconnection would
    // handle each message twice. It is done before subscribing, so that messages arriving right
    // after it are not lost.
    if (pendingConnect_) {
        isConnecting_ = false;
        updatesSubscription_ = connect(c, &MqttConnection::messageReceived, this,
                                       [this](const QString& topic, const QByteArray& payload, int, bool) {
                                           handleMessage(topic, payload);
                                       });
    }
    // The library does not re-subscribe by itself.
    subscribeAll();
    onConnected();
    if (pendingConnect_) {
        // Taken out and reset before resolving, so that a continuation that starts another connect
        // does not have its new promise wiped here.
        auto p = *pendingConnect_;
        pendingConnect_.reset();
        p.resolve(c);
    }
}

// Ends the attempt: flags down, failure reported, waiting caller given null. The client object
// stays in client_ until the next mqttConnect or mqttDisConnect disposes of it.
void KeloMqttClient::handleConnectFailed(MqttConnection* c, MqttConnection::Failure failure, const QString& error) {
    if (c != client_) return;
    isConnected_ = false;
    if (failure == MqttConnection::Failure::socket) {
        log(QStringLiteral("KELO MQTT:: socket exception - ") + error);
    } else {
        log(QStringLiteral("KELO MQTT:: client exception - ") + error);
    }
    isConnecting_ = false;
    // Read before disconnecting, which would change the state that the report is meant to show.
    const QString state = c->stateName();
    log(QStringLiteral("KELO MQTT::ERROR 连接失败 - disconnecting, status is ") + state);
    c->disconnectFromBroker();
    reportConnectFailure(state);
    if (pendingConnect_) {
        auto p = *pendingConnect_;
        pendingConnect_.reset();
        p.resolve(nullptr);
    }
}

// Also used when the port is unusable and no connection exists, which is why the state comes in as
// text. The hint names broker, store and client id but not the access token.
void KeloMqttClient::reportConnectFailure(const QString& state) {
    if (!neighbours_.reportError) return;
    const Json hint = Json::object({
        {QStringLiteral("clientId"), Json(clientId_)},
        {QStringLiteral("storeId"), Json(storeId_)},
        {QStringLiteral("brandId"), Json(brandId_)},
        {QStringLiteral("url"), Json(info_.url)},
        {QStringLiteral("port"), Json(info_.port)},
        {QStringLiteral("connectionState"), Json(state)},
    });
    neighbours_.reportError(QStringLiteral("MQTT连接失败"), QStringLiteral("MQTT连接失败"), hint);
}

// Asks for QoS 2, delivery exactly once, on the whole list after each connection. Repeating a
// subscription the broker still has replaces it and does not double the messages.
void KeloMqttClient::subscribeAll() {
    if (!client_) return;
    for (const QString& topic : topics()) client_->subscribe(topic, 2);
}

void KeloMqttClient::handleMessage(const QString& topic, const QByteArray& payload) {
    // The arrival of a text on the device topic is what healthTick looks for. An empty payload
    // leaves the field empty and so counts as no arrival.
    if (topic == deviceTopic()) lastTestMessage_ = QString::fromUtf8(payload);
    emit messageReceived(topic, payload);
    router_->route(topic, payload);
    // A push of megabytes (a big print job, or junk) leaves its copies and
    // texts freed but kept by the allocator; a run of them would leave the
    // terminal the larger for each.
    if (payload.size() >= kReturnFreedMemoryFrom) returnFreedMemory();
}

// The health check starts afresh here, so its first tick comes a full interval after connecting.
// The success toast follows only a loss that onDisconnected announced; a first connection is
// silent.
void KeloMqttClient::onConnected() {
    log(QStringLiteral("KELO MQTT::连接成功 :: onConnected"));
    notices_->startBookOrderNoticeLoop();
    mqttConnectableCheck();
    if (isReconnecting_ && neighbours_.showToast) neighbours_.showToast(t().services.mqtt.reconnectSuccess);
    isReconnecting_ = false;
}

void KeloMqttClient::onSubscribed(const QString& topic) {
    log(QStringLiteral("KELO MQTT::成功订阅主题 ") + topic);
    emit topicSubscribed(topic);
}

// An unsolicited end tells the cashier, marks the reconnection so that onConnected can announce
// its success, and asks for a new attempt at once. A solicited one is just logged.
void KeloMqttClient::onDisconnected(bool solicited) {
    if (solicited) {
        log(QStringLiteral("KELO MQTT::OnDisconnected callback is solicited, this is correct"));
    } else {
        log(QStringLiteral("KELO MQTT::OnDisconnected callback is unsolicited or none, this is incorrect - exiting"));
        if (neighbours_.showToast) neighbours_.showToast(t().services.mqtt.reconnecting);
        isReconnecting_ = true;
        if (client_) client_->reconnectNow();
    }
    log(QStringLiteral("KELO MQTT:: Pong count ") + QString::number(pongCount_));
    isConnected_ = false;
}

void KeloMqttClient::pong() {
    log(QStringLiteral("KELO MQTT::Ping response client callback invoked::") + QString::number(pongCount_));
    ++pongCount_;
}

// Restarts the check from zero: the pending tick, the waits under way and the remembered test
// message are all dropped.
void KeloMqttClient::mqttConnectableCheck() {
    connectableCheckTimer_->stop();
    ++checkGeneration_;  // waits of an earlier check end with it
    lastTestMessage_.clear();
    connectableCheckTimer_->start(settings_.healthCheckInterval);
}

// One round: ask the back-end for a test push, wait for its answer, then give the push
// testPushWait to arrive through the broker. If nothing came although the client believes it is
// connected, the fault is reported to the back-end; the connection itself is left as it is.
void KeloMqttClient::healthTick() {
    const int generation = checkGeneration_;
    backend_.mqttConnectable(deviceId_).then(this, [this, generation](const std::optional<Json>&) {
        if (generation != checkGeneration_) return;
        // A test push that came before the answer does not count.
        lastTestMessage_.clear();
        QTimer::singleShot(settings_.testPushWait, this, [this, generation] {
            if (generation != checkGeneration_) return;
            // A client known to be disconnected is not reported, as the missing push is then
            // expected.
            if (!lastTestMessage_.isEmpty() || !isConnected_) {
                lastTestMessage_.clear();
                return;
            }
            const QString equipment = neighbours_.cashierEquipmentId ? neighbours_.cashierEquipmentId() : QString();
            // For brand 12, store 34 and user 56 the line starts "MQTT EXCEPTION[12-34-56]: ".
            const QString line = QStringLiteral("MQTT EXCEPTION[") + QString::number(brandId_) + QLatin1Char('-') +
                                 QString::number(storeId_) + QLatin1Char('-') + QString::number(userId_) +
                                 QStringLiteral("]: ") + equipment;
            const Json body = Json::object({{QStringLiteral("logs"), Json::array({Json(line)})}});
            backend_.logCollect(body).then(this, [this](const std::optional<Json>&) { lastTestMessage_.clear(); });
        });
    });
}

// Ends the account's session. The new-order and refund callbacks are dropped too, so they must be
// installed again for the next one, while the notice queue object and the stored client id stay.
void KeloMqttClient::mqttDisConnect() {
    // Raised first, so that a broker access still being fetched is discarded on arrival and does
    // not connect after the sign-out.
    ++session_;
    disposeClient();
    connectableCheckTimer_->stop();
    // Stopping the timer does not end a round already waiting for its answer or test push; the new
    // generation does.
    ++checkGeneration_;
    // The notice lists stay: booked orders are announced after the next connection.
    notices_->stopBookOrderNoticeLoop();
    newOrderCountTimer_->stop();
    updateNewOrderFn_ = {};
    router_->targets().updateNewOrder = {};
    router_->targets().updateRefundRequest = {};
    isConnected_ = false;
    isConnecting_ = false;
    isReconnecting_ = false;
    if (neighbours_.clearMenuData) neighbours_.clearMenuData();
}

}  // namespace kelo

#include "moc_kelo_mqtt_client.cpp"
