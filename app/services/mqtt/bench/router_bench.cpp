// 1,000 pushed messages through the router, as they come from the broker: new
// orders, desk events, stock changes and calling events, with the reactions
// recorded (the cost of the reactions themselves belongs to their areas); and
// the same through the push client, whose notices fill its voice queue.
#include "services/mqtt/kelo_mqtt_client.h"
#include "services/mqtt/kelo_mqtt_router.h"

#include <QCoreApplication>
#include <QDateTime>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Declared ahead of its definition below because both benchmarks call it; the two of them route
// the same messages.
QList<std::pair<QString, QByteArray>> benchMessages(const QStringList& topics);

// The messages are built before the timed loop, so a round measures route() alone. The targets do
// nothing but count, which keeps the work of real reactions out of the figure.
void BM_Route1000(benchmark::State& state) {
    const QStringList topics = kelo::KeloMqttClient::topicsFor(12, 34, QStringLiteral("dev-1"));
    int reactions = 0;
    kelo::MqttRouteTargets t;
    t.updateNewOrder = [&](const kelo::MqttNoticeInfo&) { ++reactions; };
    t.queueNotice = [&](const kelo::MqttNoticeInfo&, bool) { ++reactions; };
    t.startNotice = [&] { ++reactions; };
    t.injectFunction.deskStatusChange = [&](qint64, qint64) { ++reactions; };
    t.goodsStockSync = [&](const kelo::MqttGoodsStockUpdate&, int) { ++reactions; };
    t.orderCallingCount = [&] { ++reactions; };
    t.orderCallingList = [&] { ++reactions; };
    // The desk messages carry the cid dev-9, so none of them names this device as its sender.
    t.deviceId = [] { return QStringLiteral("dev-1"); };
    kelo::KeloMqttRouter router(t);
    router.setTopics(topics);
    const auto messages = benchMessages(topics);
    for (auto _ : state) {
        for (const auto& [topic, payload] : messages) router.route(topic, payload);
    }
    // The count runs on over all rounds and grows with the number of iterations; it is not a
    // figure per round.
    state.counters["reactions"] = reactions;
    state.counters["failures"] = router.failures();
}
// One iteration routes 1,000 messages, so a result of 2 ms means 2 µs a message.
BENCHMARK(BM_Route1000)->Unit(benchmark::kMillisecond);

// A sound that never plays: the notices stay queued behind the first.
class BenchSilentSound final : public kelo::NoticeSound {
public:
    using NoticeSound::NoticeSound;
    // Reports success at once and signals no end of play.
    kelo::Result<void> playAsset(const QString&, double) override { return {}; }
    kelo::Result<void> playFile(const QString&, double) override { return {}; }
    void stop() override {}
};

// The same messages through the push client's own router, whose notices go
// into the client's voice queue (a fresh client for each round).
void BM_ClientRoute1000(benchmark::State& state) {
    const QStringList topics = kelo::KeloMqttClient::topicsFor(12, 34, QStringLiteral("dev-1"));
    const auto messages = benchMessages(topics);
    kelo::MqttNeighbours n;
    n.deviceId = [] { return QStringLiteral("dev-1"); };
    n.noticeSound = [](QObject* parent) -> kelo::NoticeSound* { return new BenchSilentSound(parent); };
    // An empty hook keeps warnings raised during the run inside the process.
    n.reportWarning = [](const kelo::Json&, const QString&) {};
    qint64 queued = 0;
    for (auto _ : state) {
        // Building the client, with its timers, queue and router, stays out of the measured time.
        state.PauseTiming();
        auto client = std::make_unique<kelo::KeloMqttClient>(nullptr, kelo::MqttBackend{}, n);
        // Topics are normally set by mqttConnect; no connection is made here, so they are handed
        // to the router directly.
        client->router()->setTopics(topics);
        client->setUpdateNewOrderFn([](bool, const std::optional<kelo::MqttNoticeInfo>&) {});
        state.ResumeTiming();
        for (const auto& [topic, payload] : messages) client->router()->route(topic, payload);
        state.PauseTiming();
        // The queue must be read before the client that owns it goes. The value is overwritten in
        // each round, so the counter shows the last one.
        queued = client->notices()->noticeQueue().size();
        client.reset();
        // The clock has to run again when the round ends, since the next round begins by pausing
        // it.
        state.ResumeTiming();
    }
    state.counters["queued"] = double(queued);
}
BENCHMARK(BM_ClientRoute1000)->Unit(benchmark::kMillisecond);

// Gives 250 messages of each of four kinds, taking turns by i % 4: i = 4 is order 4 with code A4,
// i = 5 is an event for desk 5. The topics are picked by their position in topicsFor, so a change
// of order there changes what is measured.
QList<std::pair<QString, QByteArray>> benchMessages(const QStringList& topics) {
    const QByteArray today = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toUtf8();
    QList<std::pair<QString, QByteArray>> messages;
    for (int i = 0; i < 1000; ++i) {
        switch (i % 4) {
        case 0:
            messages.append({topics[0], R"({"orderId":)" + QByteArray::number(i) +
                                            R"(,"orderType":1,"isBook":false,"bookTime":null,"price":"23.50","code":"A)" +
                                            QByteArray::number(i) + R"(","channel":1,"status":20,"vazovevSource":null})"});
            break;
        case 1: messages.append({topics[6], R"({"cid":"dev-9","type":3,"autoClearDesk":0,"desk":)" + QByteArray::number(i) + "}"}); break;
        case 2:
            messages.append({topics[3], R"({"goodsStock":[{"goodsId":1,"specId":2,"stock":3},{"goodsId":4,"specId":5,"stock":0}],"channel":0})"});
            break;
        default:
            messages.append({topics[7], R"({"type":2,"orderType":0,"orderChannel":1,"id":9,"code":"A09","bookTime":"","createTime":")" +
                                            today + R"(","orderNo":"N1","mobile":"13800000000"})"});
            break;
        }
    }
    return messages;
}

}  // namespace

// The application object comes first, as the client's timers are Qt objects that need it. No event
// loop is run, so those timers do not fire during the benchmarks.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
