// Desk events through a real mosquitto broker, the real push client and its
// router into the updater's slot: the slot taken when the updater is made and
// left inert once it is gone, payloads the router refuses, and two terminals
// with different device ids sharing one broker and one fixture back-end, each
// seeing the other's change at its next reload and no notice for its own.
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/desk/desk_console/state/tests/desk_console_test_support.h"
#include "request/api/tests/api_test_support.h"
#include "services/mqtt/kelo_mqtt_router.h"
#include "services/mqtt/tests/mosquitto_broker.h"
#include "services/mqtt/tests/mqtt_test_support.h"

#include <QTimer>

#include <gtest/gtest.h>

using namespace kelo;
using namespace desk_console_test;
using namespace Qt::StringLiterals;

namespace desk_status_push_test {

const QString kDeskTopic = u"kelo-cashier-desk-12-34"_s;
const QString kPushDeskListPath = u"api/store/v1/assistant/desk/desk-list"_s;

class RecordingNavigator : public test::ToastNavigator {
public:
    QList<AlertSpec> alerts;
    Future<DialogResult> showAlert(const AlertSpec& spec) override {
        alerts << spec;
        return Future<DialogResult>::ready(std::nullopt);
    }
};

// One terminal: its push client with its own device id, its scope, updater
// and panel holders.
struct Terminal {
    Terminal(test::MosquittoBroker& broker, const QString& deviceId) : harness(broker) {
        MqttNeighbours n = harness.neighbours();
        n.deviceId = [deviceId] { return deviceId; };
        harness.client = std::make_unique<KeloMqttClient>(harness.prefs.get(), harness.backend(), n, test::fastSettings());
        // The desk topic is one of many: an event published before its own
        // subscription is taken is lost.
        QObject::connect(harness.client.get(), &KeloMqttClient::topicSubscribed, harness.client.get(),
                         [this](const QString& topic) {
                             if (topic == kDeskTopic) ++harness.subscriptions;
                         });
        client = harness.client.get();
        scope.overrideWith(keloMqttClient, std::shared_ptr<KeloMqttClient>(harness.client.release()));
        scope.overrideWith(deskStatusUpdaterHooksProvider,
                           std::make_shared<DeskStatusUpdaterHooks>(DeskStatusUpdaterHooks{
                               .deskInServiceId = [this] { return served; },
                               .reloadDeskDetail = [this] { ++detailReloads; },
                               // A mark's window ends when the test says: a loaded
                               // broker may take longer than the window to deliver.
                               .after = [this](int ms, QObject* receiver, std::function<void()> fn) {
                                   if (ms >= 3000) {
                                       windowsOpen << std::move(fn);
                                       return;
                                   }
                                   QTimer::singleShot(ms, receiver, std::move(fn));
                               }}));
        watchDeskPanel(scope, &panel);
    }
    bool connect() {
        const bool ok = test::awaitValue(client->mqttServeInit(), std::chrono::seconds(20)).value_or(false);
        return ok && test::waitFor([this] { return harness.subscriptions > 0; }, std::chrono::seconds(10));
    }
    DeskStatusUpdater* updater() { return scope.read(deskStatusUpdater); }
    DeskPanelDeskLs* desks() { return scope.read(deskPanelDeskLsProvider); }
    qint64 stateOf(qint64 id) {
        for (const DeskRecord& d : desks()->state())
            if (d->id == id) return d->state;
        return -9;
    }

    test::MqttHarness harness;
    KeloMqttClient* client = nullptr;
    ProviderScope scope;
    QObject panel;
    QObject page;
    qint64 served = 0;
    int detailReloads = 0;
    QList<std::function<void()>> windowsOpen;
};

class DeskStatusPushTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        Global::setNavigator(&alerts);
        ASSERT_TRUE(broker.start());
        // The back-end's desks: a shared state that the test's "other side" changes.
        backend.addRule({.method = "GET", .path = kPushDeskListPath, .respond = [this](const fixture::RecordedRequest&) {
                             return fixture::FixtureReply{.body = deskListAnswer(desks, {.all = qint64(desks.size())})};
                         }});
    }
    void TearDown() override {
        Global::setNavigator(nullptr);
        ApiTest::TearDown();
    }
    int loads() const { return int(backend.requestsTo(kPushDeskListPath).size()); }
    bool publish(const QByteArray& payload) { return broker.publish(kDeskTopic, payload); }

    test::MosquittoBroker broker;
    RecordingNavigator alerts;
    QList<DeskSpec> desks{{.id = 5, .state = 0}, {.id = 6, .state = 0}};
};

TEST_F(DeskStatusPushTest, the_slot_reaches_the_updater_and_refused_payloads_change_nothing) {
    Terminal a(broker, u"dev-1"_s);
    ASSERT_NE(a.updater(), nullptr);
    ASSERT_TRUE(bool(a.client->router()->targets().injectFunction.deskStatusChange)) << "the updater takes the desk slot";
    ASSERT_TRUE(a.connect());
    a.updater()->setCartType(2);
    (void)await(a.desks()->fetch(true));
    const int before = loads();
    // mosquitto_pub takes its payload as one argument, which the system caps
    // near 128 KB: 100 KB go through the broker, 1 MB straight into the router.
    const QByteArray big = "{\"desk\":5,\"type\":1,\"pad\":\"" + QByteArray(100 * 1024, 'x') + "\"}";
    const QByteArray huge = "{\"desk\":5,\"type\":1,\"pad\":\"" + QByteArray(1024 * 1024, 'x') + "\"}";
    for (const QByteArray& bad : {QByteArray("not json"), QByteArray(R"({"desk":"5","type":1})"),
                                   QByteArray(R"({"desk":5})"), QByteArray(R"({"type":1})"),
                                   QByteArray(R"({"desk":5,"type":"1"})"), QByteArray(R"({"cid":"dev-1","desk":5,"type":1})"),
                                   QByteArray(R"({"desk":5,"type":5,"autoClearDesk":1})")})
        ASSERT_TRUE(publish(bad));
    test::spin(std::chrono::milliseconds(800));
    EXPECT_EQ(loads(), before) << "refused and own events reach nothing";
    EXPECT_GE(a.harness.reports.size(), 4);
    // Then good ones: a fraction cut, unknown types, an empty cid, a big payload.
    desks[0].state = 1;
    ASSERT_TRUE(publish(R"({"cid":"","desk":5.7,"type":1})"));
    ASSERT_TRUE(test::waitFor([&] { return a.stateOf(5) == 1; }));
    // Each reloads the panel (types without a meaning too), one after the other.
    for (const QByteArray& odd : {QByteArray(R"({"desk":5,"type":0})"), QByteArray(R"({"desk":5,"type":-3})"),
                                   QByteArray(R"({"desk":5,"type":99})"), big}) {
        const int seen = loads();
        ASSERT_TRUE(publish(odd));
        ASSERT_TRUE(test::waitFor([&] { return loads() > seen && a.desks()->loadsInFlight() == 0; }, std::chrono::seconds(8)))
            << odd.left(40).toStdString();
    }
    const int seen = loads();
    a.client->router()->route(kDeskTopic, huge);
    ASSERT_TRUE(test::waitFor([&] { return loads() > seen; }, std::chrono::seconds(8)));
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(DeskStatusPushTest, an_event_after_the_updater_is_gone_does_nothing) {
    Terminal a(broker, u"dev-1"_s);
    a.updater()->setCartType(2);
    auto slot = a.client->router()->targets().injectFunction.deskStatusChange;
    ASSERT_TRUE(bool(slot));
    a.scope.overrideWith(deskStatusUpdater, std::shared_ptr<DeskStatusUpdater>());  // the updater released
    test::spin(std::chrono::milliseconds(20));
    slot(5, 2);  // a late call through the slot
    test::spin(std::chrono::milliseconds(50));
    EXPECT_TRUE(alerts.alerts.isEmpty());
}

TEST_F(DeskStatusPushTest, two_terminals_see_each_others_changes_and_no_notice_for_their_own) {
    Terminal a(broker, u"dev-1"_s);
    Terminal b(broker, u"dev-2"_s);
    ASSERT_TRUE(a.connect());
    ASSERT_TRUE(b.connect());
    for (Terminal* t : {&a, &b}) {
        t->updater()->setCartType(2);
        (void)await(t->desks()->fetch(true));
    }
    // Terminal A opens desk 5: the back-end changes and pushes the event with A's device id.
    a.updater()->selfStatusChangeMark(u"selfOpenDesk"_s, 5);
    desks[0].state = 1;
    (void)await(a.desks()->fetch());
    ASSERT_TRUE(publish(R"({"cid":"dev-1","desk":5,"type":1})"));
    ASSERT_TRUE(test::waitFor([&] { return b.stateOf(5) == 1; })) << "B reloads";
    EXPECT_EQ(a.stateOf(5), 1);

    // Both serve desk 5 on its detail; A adds an order: B gets the notice, A none.
    for (Terminal* t : {&a, &b}) {
        t->served = 5;
        t->updater()->registerPage(&t->page, u"/desk/detail"_s);
    }
    a.updater()->selfStatusChangeMark(u"selfAddDish"_s);
    desks[0].state = 2;
    ASSERT_TRUE(publish(R"({"cid":"dev-1","desk":5,"type":2})"));
    ASSERT_TRUE(test::waitFor([&] { return alerts.alerts.size() == 1; }));
    EXPECT_EQ(alerts.alerts[0].content, u"当前桌台已添加新订单，请查看"_s);
    EXPECT_EQ(b.detailReloads, 1);
    EXPECT_EQ(a.detailReloads, 0);
    ASSERT_TRUE(test::waitFor([&] { return b.stateOf(5) == 2; }));

    // A waiter's handset (no cid) adds to desk 6 while A's mark for desk 5 is up:
    // A's panel is not blind to it (marks are per desk).
    desks[1].state = 2;
    ASSERT_TRUE(publish(R"({"desk":6,"type":2})"));
    ASSERT_TRUE(test::waitFor([&] { return a.stateOf(6) == 2 && b.stateOf(6) == 2; }));
    EXPECT_EQ(alerts.alerts.size(), 1) << "desk 6 is served by nobody";
}

}  // namespace desk_status_push_test

namespace desk_status_push_test {

TEST_F(DeskStatusPushTest, a_burst_keeps_one_load_in_flight_and_one_queued_and_ends_on_the_final_state) {
    Terminal a(broker, u"dev-2"_s);
    ASSERT_TRUE(a.connect());
    a.updater()->setCartType(2);
    (void)await(a.desks()->fetch(true));
    // A slow back-end: every desk list takes 30 ms while events keep coming.
    int inFlight = 0, maxInFlight = 0;
    backend.clearRules();
    backend.addRule({.method = "GET", .path = kPushDeskListPath, .delay = std::chrono::milliseconds(30),
                     .respond = [this](const fixture::RecordedRequest&) {
                         return fixture::FixtureReply{.body = deskListAnswer(desks, {.all = qint64(desks.size())})};
                     }});
    const int before = loads();
    int maxTrailing = 0;
    for (int i = 0; i < 300; ++i) {
        desks[i % 2].state = (i / 2) % 5;  // the back-end moves on with every event
        a.client->router()->route(kDeskTopic, QByteArray(R"({"desk":)") + QByteArray::number(5 + i % 2) + R"(,"type":2})");
        inFlight = a.desks()->loadsInFlight();
        maxInFlight = std::max(maxInFlight, inFlight);
        maxTrailing = std::max(maxTrailing, a.desks()->hasTrailingLoad() ? 1 : 0);
        if (i % 10 == 0) test::spin(std::chrono::milliseconds(10));  // about 100 events a second
    }
    const qint64 final5 = desks[0].state, final6 = desks[1].state;
    ASSERT_TRUE(test::waitFor([&] { return a.desks()->loadsInFlight() == 0 && !a.desks()->hasTrailingLoad(); },
                              std::chrono::seconds(10)));
    EXPECT_EQ(a.stateOf(5), final5) << "the panel shows the back-end's final state";
    EXPECT_EQ(a.stateOf(6), final6);
    EXPECT_EQ(maxInFlight, 1);
    EXPECT_LE(maxTrailing, 1);
    EXPECT_LT(loads() - before, 300) << "reloads are merged, not one per event";
    EXPECT_GT(loads() - before, 1);
}

}  // namespace desk_status_push_test
