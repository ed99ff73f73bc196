#pragma once
// The push client: the terminal's one MQTT connection with the back-end's
// broker for the signed-in brand and store.
//
// mqttServeInit() reads the ids, fetches the broker access from the back-end
// and connects; every connection (the first and each automatic reconnection)
// subscribes the 21 topics of the store, the brand and the device at QoS 2.
// Received messages go to the message router. A periodic check asks the
// back-end for a test push and reports to its log collector when none came.
// mqttDisConnect() ends the connection, and a new connect first disposes of
// the old client, so there is never more than one client with this id.
//
// The client also owns the voice notices (notices()): the router and the
// global state append to its queue and start it; booked orders wait for
// their time in a loop that runs while connected. The global state's
// new-order callback is called for each pushed order and every 20 s.
//
//   KeloMqttClient* mqtt = scope.read(keloMqttClient);
//   mqtt->setVoiceSettings(voice);          // the cash settings' notice part
//   mqtt->setUpdateNewOrderFn([](bool isPush, const std::optional<MqttNoticeInfo>& info) { ... });
//   mqtt->mqttServeInit();      // after sign-in
//   mqtt->mqttDisConnect();     // at sign-out
#include "provider/provider_scope.h"
#include "request/models/mqtt_info_model.h"
#include "services/mqtt/kelo_mqtt_router.h"
#include "services/mqtt/mqtt_connection.h"
#include "services/mqtt/mqtt_notice_queue.h"
#include "services/scale/kelo_dh_net_scale.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"
#include "utils/seam.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

class QTimer;

namespace kelo {

class PreferenceStore;

// The back-end calls of the push client.
struct MqttBackend {
    // GET "api/store/v1/store/get-mqtt-key".
    Seam<Future<Result<MqttInfoInterface>>(), "MqttBackend.serveInfoGet", "services/mqtt"> serveInfoGet;
    // POST "api/store/v1/store/storeMqttTest" {"deviceId"}: the back-end then
    // publishes a test message on the device topic.
    Seam<Future<std::optional<Json>>(const QString& deviceId), "MqttBackend.mqttConnectable", "services/mqtt">
        mqttConnectable;
    // POST "api/common/v1/log/logPrinterCollect" without a message.
    Seam<Future<std::optional<Json>>(const Json& body), "MqttBackend.logCollect", "services/mqtt"> logCollect;

    // BaseApi's calls, and the log upload, through the application's HTTP client.
    static MqttBackend http();
};

// What the push client uses of other areas; each has a working default.
struct MqttNeighbours {
    Seam<QString(), "MqttNeighbours.deviceId", "services/mqtt"> deviceId;  // the terminal's device id
    Seam<QString(), "MqttNeighbours.cashierEquipmentId", "services/mqtt">
        cashierEquipmentId;  // the print manager's equipment id
    Seam<void(), "MqttNeighbours.clearMenuData", "services/mqtt">
        clearMenuData;  // empties the local menu cache and cart
    Seam<void(const QString&), "MqttNeighbours.showToast", "services/mqtt"> showToast;
    // The crash reporter: errors, and the warnings of the voice notices.
    Seam<void(const QString& message, const QString& error, const Json& hint), "MqttNeighbours.reportError",
         "services/mqtt">
        reportError;
    Seam<void(const Json& data, const QString& message), "MqttNeighbours.reportWarning", "services/mqtt"> reportWarning;
    // The sound of each voice notice.
    Seam<NoticeSound*(QObject* parent), "MqttNeighbours.noticeSound", "services/mqtt"> noticeSound;

    static MqttNeighbours defaults();
};

struct KeloMqttSettings {
    std::chrono::milliseconds connectTimeout{20000};
    int keepAliveSeconds = 45;
    std::chrono::milliseconds noResponseDisconnect{50000};
    int maxConnectionAttempts = 99;
    std::chrono::milliseconds retryDelay{1000};
    std::chrono::milliseconds maxRetryDelay{30000};
    std::chrono::milliseconds reconnectDelay{500};
    // The check that pushes still arrive, and its wait for the test push.
    std::chrono::milliseconds healthCheckInterval{300000};
    std::chrono::milliseconds testPushWait{30000};
    // The loop that lets the global state refresh its new-order counters.
    std::chrono::milliseconds newOrderCountInterval{20000};
    MqttNoticeSettings notices;
    // The LAN barcode scales that scale pushes are sent to.
    NetScaleSettings barcodeScale;
};

class KeloMqttClient : public QObject {
    Q_OBJECT
public:
    static constexpr const char* willTopic = "willTopic";
    static constexpr const char* willMessage = "My Will message";
    static constexpr const char* clientIdTimeStampKey = "clientIdTimeStamp";

    explicit KeloMqttClient(PreferenceStore* preferences, MqttBackend backend = MqttBackend::http(),
                            MqttNeighbours neighbours = MqttNeighbours::defaults(), KeloMqttSettings settings = {},
                            QObject* parent = nullptr);
    ~KeloMqttClient() override;

    // Reads the ids, fetches the broker access and connects; true once
    // connected. Does nothing (false) while a serve-init runs.
    Future<bool> mqttServeInit();
    // Connects with the given access, disposing of an earlier client first;
    // the client once connected and subscribing, nullptr when the connect failed.
    Future<MqttConnection*> mqttConnect(const MqttInfoModel& info);
    // Ends the connection (also one being set up or re-established), the
    // timers and the refund-request callback, and empties the menu cache.
    void mqttDisConnect();
    // Restarts the periodic check that pushes still arrive.
    void mqttConnectableCheck();
    // The periodic check runs (from the connection until a disconnect).
    bool connectableCheckRunning() const;

    // The global state's new-order callback: (true, the notice) for each
    // pushed order, (false, none) every 20 s. Setting it (re)starts the loop;
    // a disconnect stops the loop and takes the callback back.
    using UpdateNewOrderFn = std::function<void(bool isPush, const std::optional<MqttNoticeInfo>& info)>;
    void setUpdateNewOrderFn(UpdateNewOrderFn fn);
    void startUpdateNewOrderCountLoop();
    // The offline network callback stops the loop until the callback is set again.
    void stopUpdateNewOrderCountLoop();
    bool newOrderCountLoopRunning() const;
    // The global state's refund-request counter, one call per pushed request.
    void setUpdateRefundRequestFn(std::function<void()> fn);

    // The voice notices: the queue, the booked list and the player.
    MqttNoticeQueue* notices() const { return notices_; }
    void startNotice() { notices_->startNotice(); }
    void startBookOrderNoticeLoop() { notices_->startBookOrderNoticeLoop(); }
    // The cash settings' notice switches and clips, for the router and the player.
    void setVoiceSettings(const PushVoiceSettings& voice);
    const PushVoiceSettings& voiceSettings() const { return notices_->voice; }

    // The library's callbacks.
    void onConnected();
    void onSubscribed(const QString& topic);
    void onDisconnected(bool solicited);
    void pong();

    bool isConnected() const { return isConnected_; }
    bool isConnecting() const { return isConnecting_; }
    bool isReconnecting() const { return isReconnecting_; }
    int pongCount() const { return pongCount_; }
    const QString& lastTestMessage() const { return lastTestMessage_; }
    MqttConnection* client() const { return client_; }
    const QString& clientId() const { return clientId_; }
    qint64 storeId() const { return storeId_; }
    qint64 brandId() const { return brandId_; }
    qint64 userId() const { return userId_; }
    const KeloMqttSettings& settings() const { return settings_; }

    // The 21 topics in subscription order; the device topic is the 15th.
    QStringList topics() const { return topicsFor(brandId_, storeId_, deviceId_); }
    QString deviceTopic() const;
    static QStringList topicsFor(qint64 brandId, qint64 storeId, const QString& deviceId);
    // MD5 (32 lower-case hex digits) of deviceId + "//" + time stamp; without a
    // device id: brand_store_user.
    static QString clientIdFor(const QString& deviceId, qint64 timeStamp, qint64 brandId, qint64 storeId,
                               qint64 userId);

    // Every received message goes to the router (the device topic's payload
    // is kept as the last test message first). A disconnect takes back the
    // global state's counter functions from it.
    KeloMqttRouter* router() const { return router_; }
    // The menu cache's way in: what a lost connection empties (the local
    // cart and the goods lists).
    void setClearMenuData(std::function<void()> clear) { neighbours_.clearMenuData = std::move(clear); }

signals:
    void messageReceived(const QString& topic, const QByteArray& payload);
    // A subscription the broker confirmed (after every connection).
    void topicSubscribed(const QString& topic);

private:
    void wire(MqttConnection* c);
    void disposeClient();
    void handleConnected(MqttConnection* c);
    void handleConnectFailed(MqttConnection* c, MqttConnection::Failure failure, const QString& error);
    void handleMessage(const QString& topic, const QByteArray& payload);
    void subscribeAll();
    void reportConnectFailure(const QString& state);
    void healthTick();
    qint64 readId(const char* key) const;
    qint64 clientIdTimeStamp();

    PreferenceStore* prefs_;
    MqttBackend backend_;
    MqttNeighbours neighbours_;
    KeloMqttSettings settings_;
    KeloMqttRouter* router_ = nullptr;
    MqttNoticeQueue* notices_ = nullptr;
    QTimer* newOrderCountTimer_ = nullptr;
    Seam<void(bool isPush, const std::optional<MqttNoticeInfo>& info), "KeloMqttClient.updateNewOrderFn",
         "services/mqtt">
        updateNewOrderFn_;

    bool isConnected_ = false;
    bool isConnecting_ = false;
    bool isReconnecting_ = false;
    qint64 storeId_ = 0;
    qint64 brandId_ = 0;
    qint64 userId_ = 0;
    QString deviceId_;
    qint64 timeStamp_ = 0;
    QString clientId_;
    MqttInfoModel info_;
    MqttConnection* client_ = nullptr;
    QPointer<MqttConnection> retiring_;  // an old client still ending
    QMetaObject::Connection updatesSubscription_;
    std::optional<Promise<MqttConnection*>> pendingConnect_;
    int pongCount_ = 0;
    QTimer* connectableCheckTimer_ = nullptr;
    int checkGeneration_ = 0;
    int session_ = 0;  // bumped by a disconnect: answers of an earlier session are dropped
    QString lastTestMessage_;
};

// The push client of the process, created on first read.
extern const Provider<KeloMqttClient> keloMqttClient;

}  // namespace kelo
