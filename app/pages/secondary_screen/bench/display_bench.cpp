// The customer display's two timed paths with a 200-line cart: a message from
// the cashier's side through the plugin to the display engine and its
// acknowledgement back (<= 15 ms at the 99th percentile), and the display's
// redraw after it (<= 33 ms). The fastest of five runs counts; with
// --check-budgets the program fails when a budget is exceeded.
#include "dualview_plugin.h"
#include "pages/secondary_screen/api/dualview_client.h"
#include "pages/secondary_screen/display_engine.h"
#include "pages/secondary_screen/secondary_screen_app.h"
#include "utils/json/json.h"

#include "bench_budgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace kelo {
namespace {

QVariantMap cartMessage(int lines) {
    Json::Array list;
    for (int i = 0; i < lines; ++i) {
        GoodsCartStruct line;
        line.goodsName = QStringLiteral("美式咖啡 %1").arg(i + 1);
        line.specName = QStringLiteral("大杯");
        line.number = 1;
        line.totalPrice = 18.0;
        list.push_back(line.toJson());
    }
    return {{QStringLiteral("key"), QStringLiteral("cardGoods")},
            {QStringLiteral("value"), QVariantMap{{QStringLiteral("data"), QString::fromUtf8(Json::write(Json(std::move(list))))}}}};
}

struct Rig {
    dualview::Messenger messenger;
    QWidget window;
    std::unique_ptr<dualview::Registrar> registrar;
    std::unique_ptr<DualviewClient> client;

    // Empty once the display is up; else why it is not.
    QString failure;

    Rig() {
        window.setScreen(QGuiApplication::screens().first());
        window.setGeometry(0, 0, 1024, 700);
        window.show();
        registrar = std::make_unique<dualview::Registrar>(&messenger, &window);
        DualviewPluginRegisterWithRegistrar(registrar.get());
        DualviewPluginSetRegistrantCallback(&buildDisplayEngine);
        client = std::make_unique<DualviewClient>(&messenger);
        if (QGuiApplication::screens().size() < 2) {
            failure = QStringLiteral("the customer display needs a second screen");
            return;
        }
        std::optional<Result<void>> shown;
        QObject context;
        client->doubleScreenShow().then(&context, [&](const Result<void>& r) { shown = r; });
        if (!waitUntil([&] { return shown.has_value(); }) || !*shown) {
            failure = QStringLiteral("the display was not shown");
            return;
        }
        // Ready once the display drew its first frame.
        QElapsedTimer clock;
        clock.start();
        for (bool ready = false; !ready;) {
            std::optional<Result<SubScreenStatus>> s;
            client->status().then(&context, [&](const Result<SubScreenStatus>& r) { s = r; });
            if (!waitUntil([&] { return s.has_value(); }) || clock.elapsed() > kReadyWaitMs) {
                failure = QStringLiteral("the display never reported ready");
                return;
            }
            ready = *s && (*s)->ready;
        }
    }
    bool up() const { return failure.isEmpty(); }
    // Runs the event loop until `done`; false when it did not come within the
    // wait (a display that never answers ends the program, not hangs it).
    static constexpr qint64 kReadyWaitMs = 30000;
    template <typename F>
    static bool waitUntil(F&& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > kReadyWaitMs) return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    SecondaryScreenApp* display() const {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* e = w->findChild<DisplayEngine*>(); e && w->isVisible()) return e->app();
        }
        return nullptr;
    }
};

// Its windows must not outlive the application.
Rig& rig() { return bench::sharedFixture<Rig>(); }

// One run is 200 round trips; its time is their 99th percentile.
void BM_CartRoundTrip(benchmark::State& state) {
    constexpr int kTrips = 200;
    Rig& r = rig();
    if (!r.up()) return state.SkipWithError(r.failure.toStdString().c_str());
    if (!r.display()) return state.SkipWithError("no display engine");
    const QVariantMap message = cartMessage(200);
    QObject context;
    int handled = 0;
    QObject::connect(r.display(), &SecondaryScreenApp::messageHandled, &context, [&] { ++handled; });
    for (auto _ : state) {
        std::vector<double> samples;
        handled = 0;
        for (int i = 0; i < kTrips; ++i) {
            QElapsedTimer clock;
            clock.start();
            bool acknowledged = false;
            bool failed = false;
            r.client->sendMsgToViceScreen(message).then(&context, [&](const Result<void>& sent) {
                acknowledged = true;
                failed = !sent;
            });
            if (!Rig::waitUntil([&] { return acknowledged; })) return state.SkipWithError("no acknowledgement came");
            samples.push_back(double(clock.nsecsElapsed()) / 1e9);
            if (failed) return state.SkipWithError("the display did not acknowledge");
            // The display takes the call after its acknowledgement; its
            // rebuild and redraw stay outside the samples.
            const int expected = i + 1;
            if (!Rig::waitUntil([&] { return handled >= expected; })) return state.SkipWithError("the display did not take the call");
            QCoreApplication::processEvents();
        }
        std::sort(samples.begin(), samples.end());
        state.SetIterationTime(samples[samples.size() * 99 / 100]);
        state.counters["median_ms"] = samples[samples.size() / 2] * 1e3;
        state.counters["max_ms"] = samples.back() * 1e3;
    }
}
BENCHMARK(BM_CartRoundTrip)->UseManualTime()->Iterations(1)->Apply(bench::withMin);

void BM_CartRedraw(benchmark::State& state) {
    if (!rig().up()) return state.SkipWithError(rig().failure.toStdString().c_str());
    SecondaryScreenApp* display = rig().display();
    if (!display) return state.SkipWithError("no display engine");
    const QVariantMap message = cartMessage(200);
    for (auto _ : state) {
        display->handleCall(message);
        display->repaint();
    }
}
BENCHMARK(BM_CartRedraw)->Apply(bench::withMin);

}  // namespace
}  // namespace kelo

int main(int argc, char** argv) {
    // The display runs on the second of two screens; plain "offscreen" has one.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KELO_TWO_SCREENS);
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_CartRoundTrip", 15.0}, {"BM_CartRedraw", 33.0}});
}
