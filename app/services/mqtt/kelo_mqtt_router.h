#pragma once
// The push router: turns each message the push client receives into the
// terminal's reaction, by the topic it came on. New orders feed the counters
// and the voice notices, print jobs go to the print engine, desk events to the
// desk status updater, goods and stock changes to the local menu cache,
// setting changes to the global state, order-calling events to the calling
// screen, scale pushes to the LAN barcode scales.
//
// What it reaches in other areas is a set of functions (MqttRouteTargets), so
// each area plugs in where it lands and tests plug in recorders. A payload
// that is not JSON where JSON is read, or lacks a required key, ends that
// message's handling with the crash report "MQTT消息处理异常"; it never stops
// the router.
//
//   KeloMqttRouter router(targets);
//   router.setTopics(client->topics());  // at every connect
//   router.route(topic, payload);
#include "request/models/push_models.h"
#include "services/mqtt/push_voice_settings.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"
#include "utils/seam.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace kelo {

// The callbacks of the pushes other areas handle, installed by them at run
// time: the global state reloads the cashier discounts and reads the open
// item's configured name, the desk status updater takes the desk events.
struct MqttInjectFunction {
    Seam<void(), "MqttInjectFunction.cashierDiscount", "services/mqtt"> cashierDiscount;
    Seam<Future<Result<QString>>(), "MqttInjectFunction.unNumberedGoodsName", "services/mqtt"> unNumberedGoodsName;
    Seam<void(qint64 deskId, qint64 type), "MqttInjectFunction.deskStatusChange", "services/mqtt"> deskStatusChange;
};

struct MqttRouteTargets {
    // The global state: new-order and refund-request counters.
    Seam<void(const MqttNoticeInfo& info), "MqttRouteTargets.updateNewOrder", "services/mqtt"> updateNewOrder;
    Seam<void(), "MqttRouteTargets.updateRefundRequest", "services/mqtt"> updateRefundRequest;
    // The voice notices: a booked order waits in its own list.
    Seam<void(const MqttNoticeInfo& info, bool booked), "MqttRouteTargets.queueNotice", "services/mqtt"> queueNotice;
    Seam<void(), "MqttRouteTargets.startNotice", "services/mqtt"> startNotice;
    // The print engine: a pushed job (awaited), and the print-log upload.
    Seam<Future<Result<void>>(const QString& job), "MqttRouteTargets.newPrintTask", "services/mqtt"> newPrintTask;
    Seam<void(), "MqttRouteTargets.printLogUpload", "services/mqtt"> printLogUpload;
    // The local menu cache (channel 0 the takeaway menu, 2 the dine-in menu).
    Seam<void(const MqttGoodsStockUpdate& update, int channel), "MqttRouteTargets.goodsStockSync", "services/mqtt">
        goodsStockSync;
    Seam<void(const MqttGoodsUpdate& update, int channel), "MqttRouteTargets.goodsDetailSync", "services/mqtt">
        goodsDetailSync;
    // The open item: the cart's rename once its configured name is read.
    Seam<void(const QString& name), "MqttRouteTargets.renameOpenItems", "services/mqtt"> renameOpenItems;
    // The global state's reloads.
    Seam<void(), "MqttRouteTargets.generalSettingGet", "services/mqtt"> generalSettingGet;
    Seam<void(), "MqttRouteTargets.accountPermFetch", "services/mqtt"> accountPermFetch;
    // The cashier discounts, the open item's name and the desk events.
    MqttInjectFunction injectFunction;
    // The order-calling screen.
    Seam<void(), "MqttRouteTargets.orderCallingCount", "services/mqtt"> orderCallingCount;
    Seam<void(), "MqttRouteTargets.orderCallingList", "services/mqtt"> orderCallingList;  // refresh because of a push
    // One command to a LAN barcode scale (awaited); `close` ends the scale's session.
    Seam<Future<Result<void>>(const QString& ip, const QString& command, bool close),
         "MqttRouteTargets.barcodeScaleUpload", "services/mqtt">
        barcodeScaleUpload;
    // What the router needs to know of the terminal.
    Seam<QString(), "MqttRouteTargets.deviceId", "services/mqtt"> deviceId;
    Seam<QString(), "MqttRouteTargets.storeName", "services/mqtt"> storeName;
    Seam<qint64(), "MqttRouteTargets.storeId", "services/mqtt"> storeId;
    // The crash reporter.
    Seam<void(const QString& message, const QString& error, const Json& hint), "MqttRouteTargets.reportError",
         "services/mqtt">
        reportError;
};

class KeloMqttRouter : public QObject {
    Q_OBJECT
public:
    explicit KeloMqttRouter(MqttRouteTargets targets, QObject* parent = nullptr);

    // The subscribed topic names in subscription order (the push client's
    // topics()); a message on any other topic is ignored.
    void setTopics(const QStringList& topics);

    PushVoiceSettings voice;
    // Where each reaction goes; areas install their functions as they start.
    MqttRouteTargets& targets() { return t_; }

    // Handles one received message. Steps that wait (a print job, the
    // open-item name, scale commands) continue later on the UI thread; the
    // next message does not wait for them.
    void route(const QString& topic, const QByteArray& payload, qint64 messageCount = 1);
    // Every message of a batch, in order.
    void routeBatch(const QList<PushMessage>& batch);

    // Messages whose handling failed (reported), for the curious.
    int failures() const { return failures_; }

private:
    Result<void> handle(int row, const PushMessage& m, const QString& text);
    Result<void> onOrder(const PushMessage& m);
    Result<void> onPrint(const PushMessage& m, const QString& text);
    Result<void> onStock(const PushMessage& m);
    Result<void> onGoods(const PushMessage& m);
    Result<void> onDesk(const PushMessage& m);
    Result<void> onMealScreen(const PushMessage& m);
    Result<void> onDelivery(const PushMessage& m);
    Result<void> onStatus(const PushMessage& m, bool reservation);
    Result<void> onScale(const PushMessage& m, const char* listKey, bool label);
    // The commands one after another, each after the answer to the one before.
    void uploadNext(const PushMessage& m, QString ip, QList<std::pair<QString, bool>> commands, int index);
    void notice(MqttNoticeInfo info);
    void fail(const PushMessage& m, const Error& e);

    MqttRouteTargets t_;
    QHash<QString, int> rows_;
    int failures_ = 0;
};

}  // namespace kelo
