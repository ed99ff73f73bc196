// The region dialog opened with its lists loaded at the sizes a large city
// reaches: 34 provinces, 60 cities and 3,500 districts, built, laid out and
// painted offscreen, within 100 ms (the fastest of five runs, so a shared
// machine does not decide). With --check-budgets the program fails when the
// budget is exceeded (run it so on a quiet machine; it is no CTest case).
#include "pages/order/widgets/address/address_region_dialog.h"
#include "widgets/common/kelo_theme.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>

namespace {

using namespace kelo;

QList<AddressRegionItem> regionItems(int count, qint64 base, qint64 step, const QString& name) {
    QList<AddressRegionItem> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) out.append({.code = base + i * step, .name = name.arg(i + 1)});
    return out;
}

void BM_RegionDialogOpen(benchmark::State& state) {
    KeloScale::setScreenSize({1024, 700});
    const auto provinces = regionItems(34, 110000, 10000, QStringLiteral("省份%1"));
    const auto cities = regionItems(60, 330100, 100, QStringLiteral("城市%1"));
    const auto districts = regionItems(3500, 330101, 1, QStringLiteral("区县%1"));
    QPixmap target(AddressRegionDialog::kWidth, AddressRegionDialog::kHeight);
    for (auto _ : state) {
        AddressRegionDialog dialog(provinces, cities, districts, {.province = 330000, .city = 330100, .district = 333600});
        dialog.show();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        dialog.render(&target);
        benchmark::DoNotOptimize(target);
    }
}
BENCHMARK(BM_RegionDialogOpen)->Apply(kelo::bench::withMin)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_RegionDialogOpen", 100}});
}
