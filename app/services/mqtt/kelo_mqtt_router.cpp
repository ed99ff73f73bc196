#include "services/mqtt/kelo_mqtt_router.h"

#include "utils/area_code.h"
#include "utils/clock.h"
#include "utils/crash/log_redaction.h"
#include "utils/format/date_format.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QStringDecoder>

Q_DECLARE_LOGGING_CATEGORY(lcMqtt)

namespace kelo {

namespace {

// Topic rows in the order of the push client's subscriptions (topicsFor):
// setTopics() numbers the names in that order, so this order must match it.
enum Row {
    kOrder = 0,
    kPrint,
    kRefund,
    kStock,
    kGoods,
    kCashierDiscount,
    kCashierDesk,
    kMealScreen,
    kPrinterLog,
    kSecondScreenBrand,
    kSecondScreenStore,
    kBrandCommonSetting,
    kRoleEdit,
    kManagerEdit,
    kDevice,
    kDelivery,
    kStatusChange,
    kReserveDesk,
    kScaleGoods,
    kScaleHotkeys,
    kScaleLabel,
};

template <typename F>
void call(const F& f) {
    if (f) f();
}

Result<Json> object(const PushMessage& m) {
    auto json = decodePushPayload(m.payload);
    if (!json) return json.error();
    if (!json->isObject()) return Error::type(QStringLiteral("the payload is not a JSON object"));
    return json;
}

// A number key kept as an integer (a fraction is dropped); absent or null: none.
Result<std::optional<qint64>> optInt(const Json& o, const char* key) {
    const Json* v = o.find(QString::fromLatin1(key));
    if (!v || v->isNull()) return std::optional<qint64>();
    if (!v->isNumber()) return Error::type(QStringLiteral("%1 is not a number").arg(QLatin1String(key)));
    return std::optional<qint64>(v->toInt());
}

Result<qint64> reqInt(const Json& o, const char* key) {
    auto v = optInt(o, key);
    if (!v) return v.error();
    if (!*v) return Error::type(QStringLiteral("%1 is missing").arg(QLatin1String(key)));
    return **v;
}

Result<std::optional<QString>> optText(const Json& o, const char* key) {
    const Json* v = o.find(QString::fromLatin1(key));
    if (!v || v->isNull()) return std::optional<QString>();
    if (!v->isString()) return Error::type(QStringLiteral("%1 is not a text").arg(QLatin1String(key)));
    return std::optional<QString>(v->toString());
}

Result<QStringList> reqTexts(const Json& o, const char* key) {
    const Json* v = o.find(QString::fromLatin1(key));
    if (!v || !v->isArray()) return Error::type(QStringLiteral("%1 is not a list").arg(QLatin1String(key)));
    QStringList out;
    for (const Json& item : v->toArray()) {
        if (!item.isString()) return Error::type(QStringLiteral("%1 holds a value that is not a text").arg(QLatin1String(key)));
        out << item.toString();
    }
    return out;
}

MqttNoticeInfo localNotice(qint64 orderType) {
    MqttNoticeInfo n;
    n.orderType = orderType;
    n.isBook = false;
    return n;
}

constexpr qint64 kReserveNotice = -5;

}  // namespace

KeloMqttRouter::KeloMqttRouter(MqttRouteTargets targets, QObject* parent) : QObject(parent), t_(std::move(targets)) {}

void KeloMqttRouter::setTopics(const QStringList& topics) {
    rows_.clear();
    // The first equal name decides.
    for (int i = 0; i < topics.size(); ++i) {
        if (!rows_.contains(topics[i])) rows_.insert(topics[i], i);
    }
}

void KeloMqttRouter::routeBatch(const QList<PushMessage>& batch) {
    for (const PushMessage& m : batch) route(m.topic, m.payload, qint64(batch.size()));
}

void KeloMqttRouter::route(const QString& topic, const QByteArray& payload, qint64 messageCount) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(payload);
    if (utf8.hasError()) {
        qCDebug(lcMqtt).noquote() << "KELO MQTT:: a message that is not UTF-8 on" << topic;
        return;
    }
    const auto found = rows_.constFind(topic);
    if (found == rows_.constEnd()) return;
    const int row = *found;
    const PushMessage m{topic, payload, messageCount, t_.storeId ? t_.storeId() : 0};
    Result<void> done;
    try {
        done = handle(row, m, text);
    } catch (const std::exception& e) {
        done = Error::io(QString::fromUtf8(e.what()));
    } catch (...) {
        done = Error::io(QStringLiteral("unknown exception"));
    }
    if (!done) fail(m, done.error());
}

void KeloMqttRouter::fail(const PushMessage& m, const Error& e) {
    ++failures_;
    PushPayloadFailure f = pushPayloadFailure(m, e);
    // The payload may be a whole print job with the customer's phone and address.
    if (Json* payload = f.hint.find(u"message"); payload && payload->isString())
        *payload = redactForLog(payload->toString());
    qCDebug(lcMqtt).noquote() << "KELO MQTT::" << f.message << m.topic << e.message;
    if (t_.reportError) t_.reportError(f.message, e.message, f.hint);
}

void KeloMqttRouter::notice(MqttNoticeInfo info) {
    if (t_.queueNotice) t_.queueNotice(info, false);
    call(t_.startNotice);
}

Result<void> KeloMqttRouter::handle(int row, const PushMessage& m, const QString& text) {
    switch (row) {
    case kOrder: return onOrder(m);
    case kRefund: call(t_.updateRefundRequest); return {};
    case kPrint: return onPrint(m, text);
    case kStock: return onStock(m);
    case kGoods: return onGoods(m);
    case kCashierDiscount: call(t_.injectFunction.cashierDiscount); return {};
    case kCashierDesk: return onDesk(m);
    case kMealScreen: return onMealScreen(m);
    case kPrinterLog: call(t_.printLogUpload); return {};
    case kSecondScreenBrand:
    case kSecondScreenStore: {
        auto json = decodePushPayload(m.payload);
        if (!json) return json.error();
        return {};
    }
    case kBrandCommonSetting: call(t_.generalSettingGet); return {};
    case kRoleEdit:
    case kManagerEdit: call(t_.accountPermFetch); return {};
    case kDevice: return {};  // the push client keeps it as the last test message
    case kDelivery: return onDelivery(m);
    case kStatusChange: return onStatus(m, false);
    case kReserveDesk: return onStatus(m, true);
    case kScaleGoods: return onScale(m, "goods", false);
    case kScaleHotkeys: return onScale(m, "hotkeys", false);
    case kScaleLabel: return onScale(m, "label", true);
    default: return {};
    }
}

Result<void> KeloMqttRouter::onOrder(const PushMessage& m) {
    auto info = MqttNoticeInfo::fromPush(m.payload, kelo::Clock::now());
    if (!info) return info.error();
    if (t_.updateNewOrder) t_.updateNewOrder(*info);
    const bool mini = info->channel == 1;
    bool announce = false;
    switch (info->orderType) {
    case 0: announce = voice.selfFetchOrderVoiceTips && mini; break;
    case 1: announce = voice.takeOutOrderVoiceTips && mini; break;
    case 2: announce = voice.eatInOrderVoiceTips && mini; break;
    case 3: announce = voice.paycodeOrderVoiceTips && mini; break;
    case 5:
    case 6: announce = voice.thirdPartyTakeOutOrderVoiceTips; break;
    default: break;
    }
    if (announce && t_.queueNotice) t_.queueNotice(*info, info->isBook);
    call(t_.startNotice);
    return {};
}

Result<void> KeloMqttRouter::onPrint(const PushMessage& m, const QString& text) {
    qCDebug(lcMqtt).noquote() << "printtt:" + redactForLog(text);
    if (!t_.newPrintTask) return {};
    t_.newPrintTask(text).then(this, [this, m](const Result<void>& r) {
        if (!r) fail(m, r.error());
    });
    return {};
}

Result<void> KeloMqttRouter::onStock(const PushMessage& m) {
    auto update = readPushPayload<MqttGoodsStockUpdate>(m.payload);
    if (!update) return update.error();
    if (!t_.goodsStockSync) return {};
    if (update->channel == 0 || update->channel == 2) {
        t_.goodsStockSync(*update, int(*update->channel));
    } else {
        t_.goodsStockSync(*update, 0);
        t_.goodsStockSync(*update, 2);
    }
    return {};
}

Result<void> KeloMqttRouter::onGoods(const PushMessage& m) {
    auto update = readPushPayload<MqttGoodsUpdate>(m.payload);
    if (!update) return update.error();
    if (update->goodsIds.value_or(QList<qint64>()).contains(MqttGoodsUpdate::kUnNumberedGoodsId)) {
        // The open item's name changed: only the cart's open-item lines follow.
        if (!t_.injectFunction.unNumberedGoodsName) return {};
        t_.injectFunction.unNumberedGoodsName().then(this, [this, m](const Result<QString>& name) {
            if (!name) {
                fail(m, name.error());
                return;
            }
            if (t_.renameOpenItems) t_.renameOpenItems(*name);
        });
        return {};
    }
    if (t_.goodsDetailSync) {
        t_.goodsDetailSync(*update, 0);
        t_.goodsDetailSync(*update, 2);
    }
    return {};
}

Result<void> KeloMqttRouter::onDesk(const PushMessage& m) {
    auto o = object(m);
    if (!o) return o.error();
    auto cid = optText(*o, "cid");
    if (!cid) return cid.error();
    auto type = reqInt(*o, "type");
    if (!type) return type.error();
    auto autoClear = optInt(*o, "autoClearDesk");
    if (!autoClear) return autoClear.error();
    auto desk = reqInt(*o, "desk");
    if (!desk) return desk.error();
    const QString self = t_.deviceId ? t_.deviceId() : QString();
    // A change this terminal made, or a desk cleared by itself after payment.
    if (!cid->value_or(QString()).isEmpty() && **cid == self) return {};
    if (*type == 5 && *autoClear == 1) return {};
    if (t_.injectFunction.deskStatusChange) t_.injectFunction.deskStatusChange(*desk, *type);
    return {};
}

Result<void> KeloMqttRouter::onMealScreen(const PushMessage& m) {
    auto info = readPushPayload<MqttOrderCallingInfo>(m.payload);
    if (!info) return info.error();
    if (info->type > 0) {
        call(t_.orderCallingCount);
        auto today = DateHelper::isSameDay(info->createTime);
        if (!today) return today.error();
        if (*today) call(t_.orderCallingList);
    }
    if ((info->type == 0 || info->type == 2) && voice.orderCallingVoiceTips) {
        MqttNoticeInfo n = localNotice(MqttNoticeInfo::kOrderCalled);
        n.orderId = info->id;
        n.price = info->code;
        n.vazovevSource = info->vazovevSource;
        for (qint64 i = 0; i < voice.orderCallingCount; ++i) {
            if (t_.queueNotice) t_.queueNotice(n, false);
        }
        call(t_.startNotice);
    }
    return {};
}

Result<void> KeloMqttRouter::onDelivery(const PushMessage& m) {
    auto o = object(m);
    if (!o) return o.error();
    auto delivery = optInt(*o, "deliveryType");
    if (!delivery) return delivery.error();
    auto orderType = optInt(*o, "orderType");
    if (!orderType) return orderType.error();
    const qint64 type = orderType->value_or(1);
    if (type != 1 && type != 5) return {};
    const bool own = type == 1;
    bool on = false;
    if (*delivery == 1) {
        on = own ? voice.ridersFetchOrderVoiceTips : voice.thirdPartyRidersFetchOrderVoiceTips;
    } else if (*delivery == 2 || *delivery == 3) {
        on = own ? voice.deliveryErrorOrderVoiceTips : voice.thirdPartyDeliveryErrorOrderVoiceTips;
    }
    if (!on) return {};
    MqttNoticeInfo n = localNotice(type);
    n.deliveryType = *delivery;
    notice(n);
    return {};
}

Result<void> KeloMqttRouter::onStatus(const PushMessage& m, bool reservation) {
    auto o = object(m);
    if (!o) return o.error();
    auto status = optInt(*o, "status");
    if (!status) return status.error();
    // A table reservation placed (10) or cancelled (-1), a pickup order finished (40).
    const bool on = reservation ? (*status == 10 && voice.deskOrderSuccessVoiceTips) ||
                                      (*status == -1 && voice.deskOrderCancelVoiceTips)
                                : *status == 40 && voice.selfFetchOrderFinishVoiceTips;
    if (on) {
        MqttNoticeInfo n = localNotice(reservation ? kReserveNotice : 0);
        n.status = *status;
        notice(n);
    }
    return {};
}

Result<void> KeloMqttRouter::onScale(const PushMessage& m, const char* listKey, bool label) {
    auto o = object(m);
    if (!o) return o.error();
    const Json* ip = o->find(u"ipAddress");
    if (!ip || !ip->isString()) return Error::type(QStringLiteral("ipAddress is missing or not a text"));
    auto texts = reqTexts(*o, listKey);
    if (!texts) return texts.error();
    QList<std::pair<QString, bool>> commands;
    if (label) {
        // The label head: the store's name and the date caption, as area codes.
        const QString store = t_.storeName ? t_.storeName() : QString();
        commands.append({QStringLiteral("!0Z01A") + ToAreaCode::getAreaCodes(store) + QStringLiteral("0000B"), false});
        commands.append({QStringLiteral("!0Z14A") + ToAreaCode::getAreaCodes(u"日期") + QStringLiteral("0000B"), false});
    }
    for (qsizetype i = 0; i < texts->size(); ++i) commands.append({texts->at(i), i == texts->size() - 1});
    if (texts->isEmpty()) return {};  // nothing to send, not even the label head
    uploadNext(m, ip->toString(), std::move(commands), 0);
    return {};
}

void KeloMqttRouter::uploadNext(const PushMessage& m, QString ip, QList<std::pair<QString, bool>> commands, int index) {
    if (index >= commands.size() || !t_.barcodeScaleUpload) return;
    const auto& [command, close] = commands.at(index);
    t_.barcodeScaleUpload(ip, command, close)
        .then(this, [this, m, ip, commands, index](const Result<void>& r) {
            if (!r) {
                fail(m, r.error());
                return;
            }
            uploadNext(m, ip, commands, index + 1);
        });
}

}  // namespace kelo

#include "moc_kelo_mqtt_router.cpp"
