/*
 * Turns pushed bytes into typed messages, and a failed read into a report. The template
 * readPushPayload parses through decodePushPayload here, then runs the model's own reader;
 * fromPush adds the receipt time to a successful read, and pushPayloadFailure packs an error with
 * the message it came from.
 */
#include "request/models/push_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(MqttNoticeInfo, orderId, orderType, isBook, bookTime, price, createTime, createTimeText, code, channel,
                 deliveryType, status, vazovevSource, isGoodsBooking)

Result<MqttNoticeInfo> MqttNoticeInfo::fromPush(QByteArrayView payload, const QDateTime& receivedAt) {
    Result<MqttNoticeInfo> notice = readPushPayload<MqttNoticeInfo>(payload);
    if (notice) notice->stampReceipt(receivedAt);
    return notice;
}

void MqttNoticeInfo::stampReceipt(const QDateTime& receivedAt) {
    // The text shows the machine's local time, while the milliseconds name the same instant in any
    // zone. Both come from one value, so they agree.
    const QDateTime local = receivedAt.toLocalTime();
    createTime = local.toMSecsSinceEpoch();
    createTimeText = local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

KELO_JSON_DEFINE(MqttOrderCallingInfo) {
    KELO_FIELDS(type, orderType, orderChannel)
    KELO_DEFAULTS(total)
    KELO_FIELDS(id, code, bookTime, createTime, orderNo, mobile, vazovevSource)
}

KELO_JSON_DEFINE(MqttGoodsUpdate) {
    KELO_CHECK(bool, allUpdate)
    KELO_FIELDS(goodsIds)
    KELO_DEFAULTS(categoryUpdate, goodsListUpdate)
}

KELO_JSON_DEFINE(MqttGoodsStockItem) {
    KELO_FIELDS(goodsId, specId)
    KELO_CHECK(double, stock)
}

KELO_JSON_FIELDS(MqttGoodsStockUpdate, goodsStock, channel)

Result<Json> decodePushPayload(QByteArrayView payload) {
    return Json::parse(payload);
}

PushPayloadFailure pushPayloadFailure(const PushMessage& message, const Error& error) {
    return {QStringLiteral("MQTT消息处理异常"), error,
            Json::object({{"message", QString::fromUtf8(message.payload)},
                          {"topic", message.topic},
                          {"messageCount", message.messageCount},
                          {"storeId", message.storeId}})};
}

}  // namespace kelo
