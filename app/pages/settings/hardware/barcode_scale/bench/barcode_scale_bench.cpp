// The barcode-scale uploads against their budget (the fastest of five runs):
// 5,000 goods lines to a loopback scale that answers at once, one connection
// each, <= 5,000 ms, every worker thread ended afterwards. With
// --check-budgets the program fails when the budget is exceeded (run it so on
// a quiet machine; it is no CTest case).
#include "pages/settings/hardware/barcode_scale/state/barcode_scale_notifiers.h"
#include "scale_sink/scale_sink.h"

#include "bench_budgets.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

void BM_FiveThousandGoodsLines(benchmark::State& state) {
    loopback::ScaleSink sink;
    if (!sink.listen(0)) return state.SkipWithError("no loopback port");
    qputenv("KELO_SCALE_PORT", QByteArray::number(sink.port()));
    QStringList lines;
    for (int i = 0; i < 5000; ++i) lines << u"!0V%1A69%2B1250"_s.arg(i, 4, 10, QChar(u'0')).arg(1000000 + i);
    for (auto _ : state) {
        sink.clear();
        bool done = false;
        QObject guard;
        barcodeScaleSendLines(u"127.0.0.1"_s, lines, true).then(&guard, [&](const BarcodeScaleLinesOutcome&) { done = true; });
        while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (sink.lines().size() != 5000) return state.SkipWithError("lines were lost");
    }
    // Each line's worker has ended with its line.
    QCoreApplication::processEvents();
    if (sink.openConnections() > 1) state.SkipWithError("connections were left open");
}
BENCHMARK(BM_FiveThousandGoodsLines)->Apply(kelo::bench::withMin)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_FiveThousandGoodsLines", 5000}});
}
