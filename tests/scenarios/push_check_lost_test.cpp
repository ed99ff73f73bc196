// The push connection's health check, through the real start-up against the
// demo store and a real broker: five minutes after the terminal connected it
// asks the store for a test push; the store sends the push and its answer is
// lost on the way. The push came before the request ended, so it does not
// count: the cashier sees the client's word for the failure and nothing
// else, the missing push is reported to the store's log 30 s later, and the
// check goes on over the same connection. The test waits for the check's
// real timer, so it is the one long scenario (its own CTest time-out).
#include "demo_seed.h"
#include "lost_answers.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "table_faults.h"

#include "pages/settings/printer/print_tasks.h"
#include "services/mqtt/kelo_mqtt_client.h"
#include "services/printer/kelo_printer_manager.h"
#include "widgets/common/kelo_dialog.h"

#include <QElapsedTimer>

#include <memory>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kPushTest = u"api/store/v1/store/storeMqttTest"_s;
const QString kLogUpload = u"api/common/v1/log/logPrinterCollect"_s;
// The check's period and its wait for the test push.
constexpr std::chrono::minutes kCheckPeriod{5};
constexpr std::chrono::seconds kTestPushWait{30};

class PushCheckLost : public ScenarioTest {
protected:
    KeloMqttClient* push() { return terminal().scope()->peek(keloMqttClient); }
    // This terminal's uploads of a missing test push, as the store took them.
    QList<Json> missingPushReports() {
        QList<Json> out;
        for (const fixture::RecordedRequest& r : store().sent(kLogUpload)) {
            const Json body = bodyOf(r);
            if (Json::write(body).contains("MQTT EXCEPTION")) out << body;
        }
        return out;
    }
};

KELO_LOSES_ANSWERS(PushCheckLost, a_test_push_whose_answer_is_lost_is_told_by_the_client_reported_missing_and_checked_again,
                   {"POST", u"api/store/v1/store/storeMqttTest"});
TEST_F(PushCheckLost, a_test_push_whose_answer_is_lost_is_told_by_the_client_reported_missing_and_checked_again) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitUntil([&] { return push() && push()->isConnected(); }, u"the push connection"_s));
    MqttConnection* connection = push()->client();
    ASSERT_TRUE(push()->connectableCheckRunning());
    const QString route = terminal().route();

    // The store does what it is asked (it publishes the test push) and its
    // answer goes only once the push has reached the terminal, and then is lost.
    auto pushCame = std::make_shared<bool>(false);
    store().backend().addRule({.method = "POST",
                               .path = kPushTest,
                               .holdWhile = [pushCame] { return !*pushCame; },
                               .times = 1,
                               .respond = [this](const fixture::RecordedRequest& r) {
                                   fixture::FixtureReply reply;
                                   if (auto done = store().demo().respond(r)) reply = *done;
                                   answerLostAfterTaken(store().demo(), r, reply);
                                   reply.action = fixture::FixtureAction::Drop;
                                   return reply;
                               }});

    // The check's own tick, five minutes after the connection.
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(kPushTest).isEmpty(); }, u"the health check's request"_s,
                                     kCheckPeriod + 2 * kPatience));
    const Json asked = bodyOf(store().sent(kPushTest).first());
    ASSERT_TRUE(asked.isObject() && asked.size() == 1) << Json::write(asked).toStdString();
    const QString device = asked[u"deviceId"].toString();
    EXPECT_FALSE(device.isEmpty());
    EXPECT_EQ(push()->deviceTopic(), u"kelo-"_s + device + u'-' + QString::number(kBrandId));
    ASSERT_TRUE(terminal().waitUntil([&] { return push()->lastTestMessage() == u"test"; }, u"the test push"_s))
        << "the store's test push did not reach the terminal";
    *pushCame = true;

    // The answer lost: the push that came before it is forgotten, and the
    // cashier sees the client's word for the lost connection alone.
    QStringList toasts = toastsUntil(terminal(), [&] { return push()->lastTestMessage().isEmpty(); },
                                     u"the request ended"_s);
    QElapsedTimer sinceEnd;
    sinceEnd.start();
    toasts << toastsUntil(terminal(), [&] { return !missingPushReports().isEmpty(); }, u"the missing push reported"_s,
                          kTestPushWait + kPatience);
    EXPECT_GE(sinceEnd.elapsed(), 25'000) << "reported before the wait for the push was over";
    toasts.removeDuplicates();
    ASSERT_EQ(toasts.size(), 1) << toasts.join(u" | ").toStdString();
    EXPECT_TRUE(toasts.first().startsWith(u"[411]:: "_s) && aLostAnswerToast(toasts)) << toasts.first().toStdString();
    EXPECT_EQ(terminal().route(), route);

    // The report names the brand, store and cashier, and the terminal's equipment.
    const QString equipment = terminal().scope()->read(keloPrinterManager)->cashierEquipmentId();
    EXPECT_FALSE(equipment.isEmpty());
    EXPECT_GT(push()->userId(), 0);
    const QString line = u"MQTT EXCEPTION[%1-%2-%3]: %4"_s.arg(kBrandId).arg(kStoreId).arg(push()->userId()).arg(equipment);
    ASSERT_EQ(missingPushReports().size(), 1);
    EXPECT_EQ(missingPushReports().first(), Json::object({{u"logs"_s, Json::array({Json(line)})}}));

    // Nothing is asked again meanwhile; the check runs on over the same
    // connection, which it neither closed nor made again.
    EXPECT_EQ(store().sent(kPushTest).size(), 1);
    EXPECT_TRUE(push()->isConnected());
    EXPECT_EQ(push()->client(), connection);
    EXPECT_TRUE(push()->connectableCheckRunning());
    EXPECT_TRUE(push()->lastTestMessage().isEmpty());
    // Five minutes on, the store's failed print tasks have a notice of their
    // own (no word of the check's): the cashier closes it.
    if (PrinterFailedLogNotice* notice = terminal().findShown<PrinterFailedLogNotice>()) {
        terminal().tap(notice->header()->closeButton(), u"the failed-print notice's close mark"_s);
        EXPECT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<PrinterFailedLogNotice>(); },
                                         u"the failed-print notice closed"_s));
    }
    terminal().expectSettled(u"after the check"_s);
}

}  // namespace
}  // namespace kelo::scenario
