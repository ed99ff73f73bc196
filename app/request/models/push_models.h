#pragma once
// The payloads the back-end pushes over MQTT: a new order or booking (also
// the entry of the voice and visual notice queue), an order-calling event, a
// change of goods and a change of stock.
//
// A payload arrives as bytes; readPushPayload() decodes and reads it in one
// step and gives an error value for text that is not JSON or a payload that
// fails its reader, never a half-read model:
//
//   auto update = readPushPayload<MqttGoodsUpdate>(message.payload);
//   if (!update) {
//       const PushPayloadFailure f = pushPayloadFailure(message, update.error());
//       sentryCaptureError(f.message, f.error, f.hint);  // and drop the message
//       return;
//   }
//
// Reading as in store_models.h.
#include "utils/json/model.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// One notice. The push client makes one from every new-order payload; the
// global state and the push client make local ones too, with the negative
// order types below, which go into the same queue. A notice can be created
// empty and filled field by field.
struct MqttNoticeInfo {
    // Local order types; "isBook" is false in every local notice.
    static constexpr qint64 kCashReceived = -1;  // "price": the amount text to announce
    static constexpr qint64 kOffline = -2;       // no further fields
    static constexpr qint64 kOrderCalled = -3;   // "orderId", "price" (the calling code), "vazovevSource"

    std::optional<qint64> orderId;
    qint64 orderType = 0;  // the back-end's order type (0 self-fetch, 1 take-out, 2 eat-in, 3 pay-code, 5 and 6 outside take-out), or a local one
    bool isBook = false;   // a booked (scheduled) order
    std::optional<QString> bookTime;
    std::optional<QString> price;  // the amount as text; in local notices the text to speak
    std::optional<qint64> createTime;         // milliseconds since the epoch
    std::optional<QString> createTimeText;    // the same moment as yyyy-MM-dd HH:mm:ss
    std::optional<QString> code;              // the order's code as customers see it
    std::optional<qint64> channel;
    std::optional<qint64> deliveryType;       // delivery state of a take-out order
    std::optional<qint64> status;
    std::optional<qint64> vazovevSource;      // outside platform: 9 Meituan, 10 Ele.me, 18 JD
    std::optional<qint64> isGoodsBooking;

    // Reads a pushed new-order payload and stamps it with the moment it was
    // received, whatever the payload held.
    static Result<MqttNoticeInfo> fromPush(QByteArrayView payload, const QDateTime& receivedAt);
    void stampReceipt(const QDateTime& receivedAt);
    KELO_JSON_MODEL(MqttNoticeInfo)
};

struct MqttOrderCallingInfo {
    qint64 type = 0;  // the kind of event; positive ones reach the calling hooks, 0 and 2 are spoken
    qint64 orderType = 0;
    qint64 orderChannel = 0;
    qint64 total = 0;  // default
    qint64 id = 0;     // the order id
    QString code;      // the calling code
    QString bookTime;
    QString createTime;  // a date-time text
    QString orderNo;
    QString mobile;
    std::optional<qint64> vazovevSource;
    KELO_JSON_MODEL(MqttOrderCallingInfo)
};

// Goods were changed. "allUpdate" is required and checked, not kept.
struct MqttGoodsUpdate {
    // In goodsIds: the name of the un-numbered goods changed.
    static constexpr qint64 kUnNumberedGoodsId = -100;

    std::optional<QList<qint64>> goodsIds;  // the goods whose details changed
    bool categoryUpdate = false;            // default
    bool goodsListUpdate = false;           // default
    KELO_JSON_MODEL(MqttGoodsUpdate)
};

// One changed stock. "stock" is required and checked as any number (a real:
// a stock too large for an integer still reads), not kept: the menu
// refetches the goods rather than applying the number.
struct MqttGoodsStockItem {
    qint64 goodsId = 0;
    qint64 specId = 0;
    KELO_JSON_MODEL(MqttGoodsStockItem)
};

struct MqttGoodsStockUpdate {
    std::optional<QList<MqttGoodsStockItem>> goodsStock;
    std::optional<qint64> channel;  // the sales channel whose stock changed; none: every channel
    KELO_JSON_MODEL(MqttGoodsStockUpdate)
};

// Decodes a payload's text as JSON (a parse error for text that is not) and
// reads it with T's reader (a type error for a payload that fails it).
Result<Json> decodePushPayload(QByteArrayView payload);
template <typename T>
Result<T> readPushPayload(QByteArrayView payload) {
    Result<Json> json = decodePushPayload(payload);
    if (!json) return json.error();
    return T::fromJson(*json);
}

// A pushed message as its handler sees it.
struct PushMessage {
    QString topic;
    QByteArray payload;
    qint64 messageCount = 1;  // messages in the batch it came with
    qint64 storeId = 0;
};

// What the handler reports to the crash reporter for a message it drops:
// "MQTT消息处理异常", the error, and the hint {"message": the payload text,
// "topic", "messageCount", "storeId"}.
struct PushPayloadFailure {
    QString message;
    Error error;
    Json hint;
};
PushPayloadFailure pushPayloadFailure(const PushMessage& message, const Error& error);

}  // namespace kelo
