// The customer display's two timed paths with a 200-line cart: a message from
// the cashier's side through the plugin to the display engine and its
// acknowledgement back, and the display's redraw after it.
#include "dualview_plugin.h"
#include "pages/secondary_screen/api/dualview_client.h"
#include "pages/secondary_screen/display_engine.h"
#include "pages/secondary_screen/secondary_screen_app.h"
#include "utils/json/json.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>

#include <benchmark/benchmark.h>

#include <algorithm>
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

    Rig() {
        window.setScreen(QGuiApplication::screens().first());
        window.setGeometry(0, 0, 1024, 700);
        window.show();
        registrar = std::make_unique<dualview::Registrar>(&messenger, &window);
        DualviewPluginRegisterWithRegistrar(registrar.get());
        DualviewPluginSetRegistrantCallback(&buildDisplayEngine);
        client = std::make_unique<DualviewClient>(&messenger);
        std::optional<Result<void>> shown;
        QObject context;
        client->doubleScreenShow().then(&context, [&](const Result<void>& r) { shown = r; });
        waitUntil([&] { return shown.has_value(); });
        // Ready once the display drew its first frame.
        bool ready = false;
        while (!ready) {
            std::optional<Result<SubScreenStatus>> s;
            client->status().then(&context, [&](const Result<SubScreenStatus>& r) { s = r; });
            waitUntil([&] { return s.has_value(); });
            ready = *s && (*s)->ready;
        }
    }
    template <typename F>
    static void waitUntil(F&& done) {
        while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    SecondaryScreenApp* display() const {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* e = w->findChild<DisplayEngine*>(); e && w->isVisible()) return e->app();
        }
        return nullptr;
    }
};

Rig& rig() {
    static Rig r;
    return r;
}

void cartRoundTrip(benchmark::State& state) {
    Rig& r = rig();
    const QVariantMap message = cartMessage(200);
    QObject context;
    std::vector<double> samples;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        bool acknowledged = false;
        r.client->sendMsgToViceScreen(message).then(&context, [&](const Result<void>&) { acknowledged = true; });
        Rig::waitUntil([&] { return acknowledged; });
        samples.push_back(clock.nsecsElapsed() / 1e6);
        state.PauseTiming();
        QCoreApplication::processEvents();  // the display handles it outside the timed part
        state.ResumeTiming();
    }
    std::sort(samples.begin(), samples.end());
    if (!samples.empty()) state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
}
BENCHMARK(cartRoundTrip)->Unit(benchmark::kMillisecond)->Iterations(200);

void cartRedraw(benchmark::State& state) {
    SecondaryScreenApp* display = rig().display();
    const QVariantMap message = cartMessage(200);
    for (auto _ : state) {
        display->handleCall(message);
        display->repaint();
    }
}
BENCHMARK(cartRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelo

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" KELO_TWO_SCREENS);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
