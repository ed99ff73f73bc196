// The desk panel's grid at the size of a large restaurant, against one
// frame's budget (the fastest of five runs, so a shared machine does not
// decide):
//   - relaying out a grid of 300 tiles for a new width and painting the
//     frame <= 16 ms;
//   - rebuilding it from a reloaded list of 300 desks (the tiles reused by
//     position, their records replaced), laying it out and painting <= 16 ms.
// With --check-budgets the program fails when a budget is exceeded (run it
// so on a quiet machine; it is no CTest case).
#include "pages/desk/bench/desk_grid_fixture.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <memory>

namespace {

using namespace kelo;

DeskRecords desks300(int salt) {
    DeskRecords list;
    for (int i = 0; i < 300; ++i) {
        auto d = std::make_shared<AssistantDeskItem>();
        d->id = i + 1;
        d->title = QStringLiteral("A%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        d->state = (i + salt) % 5;
        d->price = d->state ? 88.5 + i : 0;
        d->diningNum = d->state ? 1 + i % 6 : 0;
        d->holdNum = 2 + i % 8;
        d->orderGoodsNum = d->state ? i % 17 : 0;
        if (i % 40 == 7) d->mergeDeskAimTitle = QStringLiteral("A%1").arg(i);
        list << d;
    }
    return list;
}

struct GridFixture : kelo::bench::DeskGridFixture {
    GridFixture() : DeskGridFixture({1024, 480}, desks300(0)) {}
};

// Made on first use and ended in main(), while the application still lives.
std::unique_ptr<GridFixture> gridFixture;
GridFixture& fixture() {
    if (!gridFixture) gridFixture = std::make_unique<GridFixture>();
    return *gridFixture;
}

void BM_DeskGridRelayout(benchmark::State& state) {
    GridFixture& f = fixture();
    int round = 0;
    for (auto _ : state) {
        f.grid->resize(++round % 2 ? 1000 : 1024, 480);
        f.grid->relayout();
        f.grid->repaint();  // and the frame that shows it
    }
    if (f.grid->tiles().size() != 300) state.SkipWithError("not 300 tiles");
}
BENCHMARK(BM_DeskGridRelayout)->Apply(kelo::bench::withMin);

void BM_DeskGridRebuild(benchmark::State& state) {
    GridFixture& f = fixture();
    f.grid->resize(1024, 480);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.scope.read(deskPanelDeskLsProvider)->setState(desks300(++round));
        state.ResumeTiming();
        f.grid->rebuild();
        f.grid->repaint();
    }
}
BENCHMARK(BM_DeskGridRebuild)->Apply(kelo::bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rc = kelo::bench::runWithBudgets(argc, argv, {{"BM_DeskGridRelayout", 16}, {"BM_DeskGridRebuild", 16}});
    gridFixture.reset();
    return rc;
}
