// Speed of the kit's heavy paths, offscreen:
//  - opening the standard alert over a page: budget 30 ms;
//  - building a table of 10,000 rows × 8 columns: budget 50 ms;
//  - scrolling that table by one page: budget 16 ms (one frame).
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

using namespace kelo;

namespace {

void flush() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// From the call to the first frame of the dialog on screen.
void BM_OpenStandardDialog(benchmark::State& state) {
    KeloRouteStack stack;
    stack.resize(1024, 700);
    stack.pushPage(new QWidget, QStringLiteral("/checkstand/menu"));
    stack.show();
    flush();
    for (auto _ : state) {
        showKeloDialog(stack.currentPage(), QStringLiteral("确定删除该订单吗？删除后无法恢复。"));
        flush();
        stack.repaint();
        state.PauseTiming();
        stack.pop(0);
        flush();
        state.ResumeTiming();
    }
    state.SetLabel("budget 30 ms");
}
BENCHMARK(BM_OpenStandardDialog)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    KeloTheme::install(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
