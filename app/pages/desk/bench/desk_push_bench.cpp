// A store of 300 tables under a burst of desk events: 100 events a second
// for 10 s published through a real mosquitto broker (one mosquitto_pub
// reading lines), received by the real push client and router, handed to
// the desk updater, which reloads the panel's desk list from the fixture
// back-end while the grid of 300 tiles follows every answer. Measured, as
// the manual time of each run: the 99th percentile of the UI thread's frame
// gaps (a 4 ms tick that records how late each turn of the event loop comes),
// budget 16 ms. A run fails when more than one desk-list request was in
// flight or more than one queued, or when the panel does not show the
// back-end's final state within 500 ms after the burst.
// With --check-budgets the program fails when a budget is exceeded (run it
// so on a quiet machine, pinned to a core of its own; it is no CTest case).
#include "fixture_backend/fixture_backend.h"
#include "pages/desk/desk_console/desk_panel.h"
#include "pages/desk/desk_console/state/desk_panel_state.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/desk/desk_console/state/tests/desk_console_test_support.h"
#include "pages/reserve/api/reserve_models.h"
#include "request/kelo_http_manager.h"
#include "services/mqtt/kelo_mqtt_client.h"
#include "services/mqtt/kelo_mqtt_router.h"
#include "services/mqtt/mqtt_notice_queue.h"
#include "services/mqtt/tests/mosquitto_broker.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_theme.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using namespace kelo;
using namespace desk_console_test;

// With 300 desks and a step of 7, which shares no factor with 300, any 300 events in a row touch
// each desk once. The 1000 events of a burst therefore change each desk three or four times.
constexpr int kDesks = 300;
constexpr int kEventsPerSecond = 100;
constexpr int kBurstSeconds = 10;
// Must stay the same string as the topic the client subscribes to: the constructor waits for
// exactly this one, and the burst is published on it. The 12 and 34 match the brand and store ids
// written to the preferences below.
const QString kBenchDeskTopic = QStringLiteral("kelo-cashier-desk-12-34");
const QString kBenchDeskList = QStringLiteral("api/store/v1/assistant/desk/desk-list");

class QuietSound final : public NoticeSound {
public:
    using NoticeSound::NoticeSound;
    Result<void> playAsset(const QString&, double) override { return {}; }
    Result<void> playFile(const QString&, double) override { return {}; }
    void stop() override {}
};

// Member order matters, since destruction runs backwards: the grid goes before the scope it reads,
// the scope before the preferences the client points into, and the broker last. `client` is a bare
// pointer; the scope's override holds the shared ownership.
struct PushBench {
    test::MosquittoBroker broker;
    fixture::FixtureBackend backend;
    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> prefs;
    ProviderScope scope;
    QObject watcher;
    std::unique_ptr<DeskGrid> grid;
    KeloMqttClient* client = nullptr;
    QList<DeskSpec> desks;
    int subscriptions = 0;
    QString failure;

    PushBench() {
        KeloScale::setScreenSize({1024, 700});
        // Ids run from 1 to 300 and states cycle through 0 to 4, so index 0 is an empty desk at
        // price 0 and index 1 has state 1 at 88.5.
        for (int i = 0; i < kDesks; ++i) desks.append({.id = i + 1, .state = i % 5, .price = i % 5 ? 88.5 : 0});
        if (!broker.start()) {
            failure = QStringLiteral("no broker");
            return;
        }
        if (!backend.listen().ok()) {
            failure = QStringLiteral("no fixture back-end");
            return;
        }
        // The answer is built from `desks` when the request comes in, not when the rule is added,
        // so every reload sees the changes the burst has made up to then.
        backend.addRule({.method = "GET", .path = kBenchDeskList, .respond = [this](const fixture::RecordedRequest&) {
                             return fixture::FixtureReply{.body = deskListAnswer(desks, {.all = qint64(desks.size())})};
                         }});
        // The bookings of the desks on screen, which the grid asks for: none.
        backend.addRule({.method = "POST", .path = QStringLiteral("api/application/v1/reserveDesk/reserveDeskStoreDeskList"),
                         .body = Json::object({{QStringLiteral("code"), Json(0)}, {QStringLiteral("msg"), Json(QStringLiteral("ok"))},
                                               {QStringLiteral("data"), ReserveDeskStoreDeskListResp{}.toJson()}})});
        using namespace std::chrono_literals;
        // Needs the port from listen(), so it follows it, and it precedes everything below that
        // asks for a list.
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl(), .connectTimeout = 3s, .sendTimeout = 3s, .receiveTimeout = 3s});
        auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        if (!opened.ok()) {
            failure = QStringLiteral("no preference store");
            return;
        }
        prefs = std::move(opened).value();
        (void)prefs->setInt(QStringLiteral("KELO_BRAND_ID"), 12);
        (void)prefs->setInt(QStringLiteral("KELO_STORE_ID"), 34);
        (void)prefs->setInt(QStringLiteral("KELO_U_ID"), 56);
        MqttBackend mqttBackend;
        const quint16 port = broker.port();
        // The connection details come back as an already finished future and point the client at
        // the local broker, so only the MQTT traffic itself is real. The port is captured by
        // value.
        mqttBackend.serveInfoGet = [port] {
            MqttInfoInterface answer;
            answer.code = 0;
            answer.data = MqttInfoModel{QLatin1String(test::MosquittoBroker::password), QStringLiteral("127.0.0.1"),
                                        QString::number(port)};
            return Future<Result<MqttInfoInterface>>::ready(answer);
        };
        mqttBackend.mqttConnectable = [](const QString&) {
            return Future<std::optional<Json>>::ready(Json::object({{QStringLiteral("code"), Json(0)}}));
        };
        mqttBackend.logCollect = [](const Json&) {
            return Future<std::optional<Json>>::ready(Json::object({{QStringLiteral("code"), Json(0)}}));
        };
        MqttNeighbours n;
        n.deviceId = [] { return QStringLiteral("dev-bench"); };
        n.cashierEquipmentId = [] { return QStringLiteral("EQ-9"); };
        n.clearMenuData = [] {};
        n.showToast = [](const QString&) {};
        n.reportError = [](const QString&, const QString&, const Json&) {};
        n.reportWarning = [](const Json&, const QString&) {};
        // Created with the given parent, which owns it under Qt's rules.
        n.noticeSound = [](QObject* parent) -> NoticeSound* { return new QuietSound(parent); };
        KeloMqttSettings settings;
        // Short retries, 100 ms up to 400 ms, leave room for several connection attempts within
        // the 20 s wait below.
        settings.retryDelay = std::chrono::milliseconds(100);
        settings.maxRetryDelay = std::chrono::milliseconds(400);
        settings.connectTimeout = std::chrono::seconds(3);
        auto owned = std::make_shared<KeloMqttClient>(prefs.get(), mqttBackend, n, settings);
        client = owned.get();
        // Events go to the desk topic only once it, of all the topics, is taken.
        QObject::connect(client, &KeloMqttClient::topicSubscribed, client, [this](const QString& topic) {
            if (topic == kBenchDeskTopic) ++subscriptions;
        });
        // Both overrides go in before deskStatusUpdater is first read here and before the grid is
        // built on the scope.
        scope.overrideWith(keloMqttClient, owned);
        scope.overrideWith(deskStatusUpdaterHooksProvider,
                           std::make_shared<DeskStatusUpdaterHooks>(DeskStatusUpdaterHooks{
                               .deskInServiceId = [] { return qint64(0); }, .reloadDeskDetail = [] {}}));
        watchDeskPanel(scope, &watcher);
        scope.read(deskStatusUpdater)->setCartType(2);
        grid = std::make_unique<DeskGrid>(scope);
        grid->resize(1024, 480);
        grid->show();
        std::optional<bool> connected;
        client->mqttServeInit().then(&watcher, [&](bool ok) { connected = ok; });
        // Connecting alone is not enough: events published before the desk topic is subscribed
        // would not reach the client. *connected is read only when the wait succeeded, which means
        // it holds a value.
        if (!test::waitFor([&] { return connected.has_value() && subscriptions > 0; }, std::chrono::seconds(20)) || !*connected) {
            failure = QStringLiteral("the push client did not connect");
            return;
        }
        std::optional<DeskRecords> first;
        // The burst has to start from a full grid, so the setup counts as failed unless this first
        // answer holds all 300 desks.
        desksHolder()->fetch(true).then(&watcher, [&](const DeskRecords& r) { first = r; });
        if (!test::waitFor([&] { return first.has_value() && first->size() == kDesks; })) failure = QStringLiteral("no first list");
    }
    // Runs before any member is destroyed, so the HTTP manager is dropped while the back-end it
    // talks to still exists.
    ~PushBench() { KeloHttpManager::resetInstance(); }

    DeskPanelDeskLs* desksHolder() { return scope.read(deskPanelDeskLsProvider); }
    // Compares by position, id and state only; the same desks in another order do not match, and
    // prices are ignored. The size check comes first because the loop indexes both lists.
    bool panelShows(const QList<DeskSpec>& expected) {
        const DeskRecords& shown = desksHolder()->state();
        if (shown.size() != expected.size()) return false;
        for (int i = 0; i < expected.size(); ++i)
            if (shown[i]->id != expected[i].id || shown[i]->state != expected[i].state) return false;
        return true;
    }
};

// Built on the first run and kept for later ones, desk states included. main() ends it while the
// QApplication still lives.
std::unique_ptr<PushBench> pushBench;

void BM_DeskEventBurstOverBroker(benchmark::State& state) {
    if (!pushBench) pushBench = std::make_unique<PushBench>();
    PushBench& b = *pushBench;
    // The failed bench is kept, so a later run reports the same reason instead of repeating the
    // setup.
    if (!b.failure.isEmpty()) {
        state.SkipWithError(b.failure.toStdString().c_str());
        return;
    }
    int round = 0;
    for (auto _ : state) {
        // One publisher for the whole burst: a process per event could not keep 100 a second.
        QStringList args{QStringLiteral("-h"), QStringLiteral("127.0.0.1"), QStringLiteral("-p"), QString::number(b.broker.port()),
                         QStringLiteral("-u"), QLatin1String(test::MosquittoBroker::user), QStringLiteral("-P"),
                         QLatin1String(test::MosquittoBroker::password), QStringLiteral("-t"), kBenchDeskTopic,
                         QStringLiteral("-q"), QStringLiteral("1"), QStringLiteral("-l")};
        QProcess publisher;
        publisher.start(QStringLiteral("mosquitto_pub"), args);
        if (!publisher.waitForStarted(5000)) {
            state.SkipWithError("mosquitto_pub did not start");
            return;
        }
        std::vector<double> gaps;
        // A 10 s burst plus up to 2 s of settling gives about 3000 ticks at 4 ms, so the vector
        // need not reallocate while it is being measured.
        gaps.reserve(4000);
        int maxInFlight = 0, maxTrailing = 0;
        QElapsedTimer clock;
        clock.start();
        qint64 lastTick = 0;
        QTimer tick;
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, &tick, [&] {
            const qint64 now = clock.nsecsElapsed();
            // The first tick has no predecessor and records nothing. A gap includes the timer's
            // own interval: a punctual loop gives about 4 ms, and a 20 ms stall shows up as a gap
            // of at least 20 ms.
            if (lastTick) gaps.push_back(double(now - lastTick) / 1e6);
            lastTick = now;
            maxInFlight = std::max(maxInFlight, b.desksHolder()->loadsInFlight());
            maxTrailing = std::max(maxTrailing, b.desksHolder()->hasTrailingLoad() ? 1 : 0);
        });
        tick.start(4);
        const int events = kEventsPerSecond * kBurstSeconds;
        int sent = 0;
        QTimer feed;
        feed.setTimerType(Qt::PreciseTimer);
        QObject::connect(&feed, &QTimer::timeout, &feed, [&] {
            // Keep to the schedule: events due by now go out, the back-end moving on with each.
            const qint64 due = std::min<qint64>(events, clock.elapsed() * kEventsPerSecond / 1000 + 1);
            QByteArray lines;
            // A late turn catches up here: 250 ms into the burst `due` is 26, so events 0 to 25
            // are out, however many timer turns were missed. The min() stops it at 1000.
            for (; sent < due; ++sent) {
                const int desk = (sent * 7 + round) % kDesks;
                // The back-end state changes before the event is written, so a reload caused by
                // the event already finds the new state.
                b.desks[desk].state = (b.desks[desk].state + 1) % 5;
                // One line is one message for mosquitto_pub -l, so the newline is what separates
                // the events. The id is the index plus 1, as in the constructor.
                lines += "{\"desk\":" + QByteArray::number(desk + 1) + ",\"type\":2}\n";
            }
            if (!lines.isEmpty()) publisher.write(lines);
        });
        feed.start(10);
        // The schedule takes about 10 s; the limit of 15 s leaves slack for a slow loop.
        test::waitFor([&] { return sent >= events; }, std::chrono::seconds(kBurstSeconds + 5));
        feed.stop();
        // End of input lets mosquitto_pub finish once it has sent the lines it read.
        publisher.closeWriteChannel();
        // Taken after the feed has stopped, so nothing changes the desks any more and this is the
        // state the panel has to reach.
        const QList<DeskSpec> finalState = b.desks;
        QElapsedTimer settle;
        settle.start();
        // All three conditions are needed, as the panel may already match while another reload is
        // running or waiting. The wait is longer than the 500 ms allowed, so a slow run still
        // reports its real settle_ms.
        const bool caughtUp = test::waitFor([&] { return b.desksHolder()->loadsInFlight() == 0 && !b.desksHolder()->hasTrailingLoad() &&
                                                         b.panelShows(finalState); },
                                            std::chrono::milliseconds(2000));
        const double settleMs = double(settle.nsecsElapsed()) / 1e6;
        // The tick has run through the settling too, so frames of the last reloads count. It ends
        // before the blocking wait for the publisher, which is no part of the measurement.
        tick.stop();
        publisher.waitForFinished(5000);
        std::sort(gaps.begin(), gaps.end());
        // With 3000 sorted gaps this picks index 2970, leaving the 29 longest above it.
        const double p99 = gaps.empty() ? 0 : gaps[std::min(gaps.size() - 1, size_t(double(gaps.size()) * 0.99))];
        // The library takes seconds, so a percentile of 12 ms is passed as 0.012. The reported
        // time of a run is this gap, not how long the burst lasted.
        state.SetIterationTime(p99 / 1000.0);
        state.counters["p99_frame_ms"] = p99;
        state.counters["max_frame_ms"] = gaps.empty() ? 0 : gaps.back();
        state.counters["max_in_flight"] = maxInFlight;
        state.counters["max_queued"] = maxTrailing;
        state.counters["settle_ms"] = settleMs;
        // Counts since the last clearRequests(), so the first round includes the list fetched
        // during setup.
        state.counters["desk_list_loads"] = double(b.backend.requestsTo(kBenchDeskList).size());
        if (!caughtUp || settleMs > 500) state.SkipWithError("the panel did not show the final state within 500 ms");
        else if (maxInFlight > 1 || maxTrailing > 1) state.SkipWithError("more than one desk list in flight or queued");
        b.backend.clearRequests();
        ++round;
    }
}
// One iteration is one whole burst. Manual time makes the library report the percentile set above
// instead of the ten-odd seconds of wall clock.
BENCHMARK(BM_DeskEventBurstOverBroker)->Apply(kelo::bench::withMin)->Iterations(1)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while QApplication is constructed, so this has to be set before
    // it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rc = kelo::bench::runWithBudgets(argc, argv, {{"BM_DeskEventBurstOverBroker", 16}});
    // The grid is a widget and must be gone before the QApplication is destroyed at the end of
    // main().
    pushBench.reset();
    return rc;
}
