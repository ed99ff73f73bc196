/*
 * Feeds push messages straight into a KeloMqttRouter, without a broker, and turns each reaction
 * into a line of text. Recorder hands the router a set of targets that append to calls and answer
 * at once with success. route() clears that list, routes one payload and returns the lines it
 * caused. Topics are addressed by their number in kTopics, and samplePayload() uses the same
 * numbering, so the order of topicsFor() ties the two together.
 */
#pragma once
// A push router whose every reaction is recorded as a line, for the router
// tests and the end-to-end test through the broker.
#include "services/mqtt/kelo_mqtt_client.h"
#include "services/mqtt/kelo_mqtt_router.h"
#include "support/clock_guard.h"
#include "support/test_support.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace kelo::test {

inline const QStringList kTopics = KeloMqttClient::topicsFor(12, 34, QStringLiteral("dev-1"));
// The recorder's clock starts a few seconds into the 1st of a month and runs
// on, so "today's" pushes never hang on the real date and one from the last
// second of the month before is another day's.
inline const QDateTime kRouterStart(QDate(2026, 3, 1), QTime(0, 0, 5));

// Records every reaction as a line "what args".
class Recorder {
public:
    // Members are initialised in the order they are declared, so calls and the guarded clock exist
    // before the router is built with targets(). Moving router above them would break that.
    Recorder() : clock(kRouterStart, ClockGuard::Runs), router(targets()) {
        router.setTopics(kTopics);
        // Every notice switch on, so each notice path can be seen.
        PushVoiceSettings& v = router.voice;
        v.eatInOrderVoiceTips = v.selfFetchOrderFinishVoiceTips = v.ridersFetchOrderVoiceTips = true;
        v.deliveryErrorOrderVoiceTips = v.thirdPartyRidersFetchOrderVoiceTips = true;
        v.thirdPartyDeliveryErrorOrderVoiceTips = v.deskOrderSuccessVoiceTips = v.deskOrderCancelVoiceTips = true;
    }

    MqttRouteTargets targets() {
        MqttRouteTargets t;
        // Each target copies add, so it stays valid after targets() returns. The copies still hold
        // this, so a Recorder must stay where it was built for as long as its targets are in use.
        auto add = [this](const QString& line) { calls << line; };
        t.updateNewOrder = [add](const MqttNoticeInfo& i) { add(QStringLiteral("newOrder %1").arg(i.orderId.value_or(0))); };
        t.updateRefundRequest = [add] { add(QStringLiteral("refund")); };
        // Missing values are written as 0 or as nothing, so a line cannot tell an absent status
        // from a status of 0. A queued notice with type 0, delivery 1 and no more gives "queue
        // type=0 status=0 delivery=1 price=".
        t.queueNotice = [add](const MqttNoticeInfo& i, bool booked) {
            add(QStringLiteral("%1 type=%2 status=%3 delivery=%4 price=%5")
                    .arg(booked ? QStringLiteral("book") : QStringLiteral("queue"))
                    .arg(i.orderType)
                    .arg(i.status.value_or(0))
                    .arg(i.deliveryType.value_or(0))
                    .arg(i.price.value_or(QString())));
        };
        t.startNotice = [add] { add(QStringLiteral("startNotice")); };
        // The future is already complete, so a step that waits for the print job is not held up by
        // it.
        t.newPrintTask = [add](const QString& job) {
            add(QStringLiteral("print ") + job);
            return Future<Result<void>>::ready(Result<void>());
        };
        t.printLogUpload = [add] { add(QStringLiteral("printLogUpload")); };
        t.goodsStockSync = [add](const MqttGoodsStockUpdate& u, int channel) {
            add(QStringLiteral("stock %1 items=%2").arg(channel).arg(u.goodsStock.value_or(QList<MqttGoodsStockItem>()).size()));
        };
        t.goodsDetailSync = [add](const MqttGoodsUpdate& u, int channel) {
            add(QStringLiteral("goods %1 ids=%2").arg(channel).arg(u.goodsIds.value_or(QList<qint64>()).size()));
        };
        // The name is fixed and distinct, so a rename line shows whether this answer is what
        // reached renameOpenItems.
        t.injectFunction.unNumberedGoodsName = [add] {
            add(QStringLiteral("openItemConfig"));
            return Future<Result<QString>>::ready(QStringLiteral("时价菜"));
        };
        t.renameOpenItems = [add](const QString& name) { add(QStringLiteral("rename ") + name); };
        t.injectFunction.cashierDiscount = [add] { add(QStringLiteral("cashierDiscount")); };
        t.generalSettingGet = [add] { add(QStringLiteral("generalSetting")); };
        t.accountPermFetch = [add] { add(QStringLiteral("perm")); };
        t.injectFunction.deskStatusChange = [add](qint64 desk, qint64 type) { add(QStringLiteral("desk %1 %2").arg(desk).arg(type)); };
        t.orderCallingCount = [add] { add(QStringLiteral("callingCount")); };
        t.orderCallingList = [add] { add(QStringLiteral("callingList")); };
        // All three values go into one arg call, which fills the places in a single pass, so a
        // percent sign followed by a digit inside command is left as it is. With close set, the
        // line ends in " close".
        t.barcodeScaleUpload = [add](const QString& ip, const QString& command, bool close) {
            add(QStringLiteral("scale %1 %2%3").arg(ip, command, close ? QStringLiteral(" close") : QString()));
            return Future<Result<void>>::ready(Result<void>());
        };
        t.deviceId = [] { return QStringLiteral("dev-1"); };
        t.storeName = [] { return QStringLiteral("店"); };
        t.storeId = [] { return qint64(34); };
        // Kept apart from calls: route() does not clear reports, so they add up over the life of
        // the Recorder, and lastHint belongs to the latest one.
        t.reportError = [this](const QString& message, const QString&, const Json& hint) {
            reports << message;
            lastHint = hint;
        };
        return t;
    }

    // Routes one message on topic number n (1-based, in subscription order) and lets
    // the waiting steps finish.
    QStringList route(int n, const QByteArray& payload) {
        // Only lines added from here until the end of the short spin are returned. A reaction that
        // takes longer would be missing from this result and, if it came later, could show up in
        // that of the next route(). n has to lie between 1 and the size of kTopics.
        calls.clear();
        router.route(kTopics.at(n - 1), payload);
        test::spin(std::chrono::milliseconds(5));
        return calls;
    }

    QStringList calls;
    QStringList reports;
    Json lastHint;
    ClockGuard clock;
    KeloMqttRouter router;
};

// Gives "2026-03-01 00:00:05". It is computed from kRouterStart and so has to stay below it.
inline const QByteArray today = kRouterStart.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();

// createTime is pasted in without escaping, so it must hold no quotes or backslashes. Passing
// "2026-02-28 23:59:59" makes a push of the day before, only six seconds older than the default.
inline QByteArray calling(int type, const QByteArray& createTime = today) {
    return R"({"type":)" + QByteArray::number(type) +
           R"(,"orderType":0,"orderChannel":1,"id":9,"code":"A09","bookTime":"","createTime":")" + createTime +
           R"(","orderNo":"N1","mobile":"13800000000","vazovevSource":9})";
}

// One valid payload for each topic, by its number in subscription order.
inline QByteArray samplePayload(int topic) {
    // Topics 3, 6, 9 and 12 to 14 have an empty payload as their valid one. A number outside 1 to
    // 21 also yields an empty array, so emptiness does not reveal a wrong number.
    switch (topic) {
    case 1: return R"({"orderId":5,"orderType":0,"isBook":false,"channel":1,"price":"12.5"})";
    case 2: return R"({"type":0,"body":"x"})";
    case 3: return "";
    case 4: return R"({"goodsStock":[{"goodsId":1,"specId":2,"stock":3}],"channel":2})";
    case 5: return R"({"allUpdate":true,"goodsIds":[5,6]})";
    case 6: return "";
    // The cid differs from dev-1, the id the deviceId target answers with, so the message reads as
    // coming from another terminal.
    case 7: return R"({"cid":"dev-2","type":3,"autoClearDesk":0,"desk":17})";
    case 8: return calling(2);
    case 9: return "";
    case 10: return "{}";
    case 11: return R"({"a":1})";
    case 12: return "";
    case 13: return "";
    case 14: return "";
    case 15: return "any text";
    case 16: return R"({"deliveryType":1})";
    case 17: return R"({"status":40})";
    case 18: return R"({"status":10})";
    case 19: return R"({"ipAddress":"10.0.0.5","goods":["g1","g2","g3"]})";
    case 20: return R"({"ipAddress":"10.0.0.5","hotkeys":["h1"]})";
    case 21: return R"({"ipAddress":"10.0.0.5","label":["L1"]})";
    default: return {};
    }
}

}  // namespace kelo::test
