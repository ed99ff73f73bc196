// The desk-number page with 500 desks in one area, against one frame's budget
// (the fastest of five runs, so a shared machine does not decide):
//   - entering sort mode: the order taken, the tiles made anew and the frame
//     painted <= 16 ms;
//   - one frame of a drag: the lifted tile moved, the drop place found and
//     the frame painted <= 16 ms;
//   - the drop and the 500-id sort body written as it is sent <= 1 ms.
// With --check-budgets the program fails when a budget is exceeded (run it
// so on a quiet machine; it is no CTest case).
#include "pages/desk/deskno/deskno_page.h"
#include "pages/desk/deskno/deskno_tile_grid.h"
#include "pages/desk/deskno/state/deskno_page_state.h"
#include "provider/providers.h"
#include "request/kelo_http_manager.h"
#include "utils/json/json.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_theme.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

using namespace kelo;

QList<BrandStoreDeskListItem> desks500() {
    QList<BrandStoreDeskListItem> list;
    for (int i = 0; i < 500; ++i) {
        BrandStoreDeskListItem d;
        d.id = 1000 + i;
        d.areaId = 5;
        d.title = QStringLiteral("B%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        d.holdNum = i % 9;
        d.status = i % 23 == 0 ? 0 : 1;
        list << d;
    }
    return list;
}

struct SortFixture {
    QTemporaryDir dir;
    ProviderScope scope;
    QWidget host;
    DeskNoManage* page = nullptr;
    SortFixture() {
        KeloScale::setScreenSize({1024, 768});
        auto prefs = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        if (prefs) scope.overrideWith(sharedPreferencesProvider, std::shared_ptr<PreferenceStore>(std::move(prefs.value())));
        scope.attachTo(&host);
        host.resize(1024, 768);
        page = new DeskNoManage(&host);
        page->resize(1024, 768);
        host.show();
        QCoreApplication::processEvents();
        scope.read(currentDeskNoAreaProvider)->replace({.deskNum = 500, .floorId = 1, .floorName = 1, .id = 5, .name = QStringLiteral("Hall")});
        scope.read(storeDeskNoLsProvider)->setState(desks500());
        QCoreApplication::processEvents();
    }
    DeskNoSortStatus* sorting() { return scope.read(deskNoSortStatusProvider); }
};

// Made on first use and ended in main(), while the application still lives.
std::unique_ptr<SortFixture> sortFixture;
SortFixture& fixture() {
    if (!sortFixture) sortFixture = std::make_unique<SortFixture>();
    return *sortFixture;
}

void BM_DeskNoEnterSortMode(benchmark::State& state) {
    SortFixture& f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.sorting()->set(false);
        state.ResumeTiming();
        f.sorting()->set(true);
        f.page->grid()->repaint();
    }
    if (f.page->grid()->tiles().size() != 500) state.SkipWithError("not 500 tiles");
}
BENCHMARK(BM_DeskNoEnterSortMode)->Apply(kelo::bench::withMin);

void BM_DeskNoDragFrame(benchmark::State& state) {
    SortFixture& f = fixture();
    f.sorting()->set(true);
    DeskNoTileGrid* grid = f.page->grid();
    grid->beginDrag(0, grid->tileRect(0).center());
    int round = 0;
    for (auto _ : state) {
        // Back and forth over the first rows, a frame each.
        const int to = ++round % 12;
        grid->moveDrag(grid->tileRect(to).center());
        grid->repaint();
    }
    if (!grid->dragging()) state.SkipWithError("no drag");
    grid->endDrag();
}
BENCHMARK(BM_DeskNoDragFrame)->Apply(kelo::bench::withMin);

void BM_DeskNoSortBody(benchmark::State& state) {
    SortFixture& f = fixture();
    f.sorting()->set(true);
    qsizetype size = 0;
    int round = 0;
    for (auto _ : state) {
        // The drop, then the body as deskNoSortSave writes it.
        f.sorting()->sort(++round % 500, 0);
        Json ids = Json::array();
        for (qint64 id : f.sorting()->current()) ids.append(id);
        const QByteArray body = Json::write(Json::object({{QStringLiteral("deskId"), std::move(ids)}}));
        size = body.size();
        benchmark::DoNotOptimize(size);
    }
    if (f.sorting()->current().size() != 500) state.SkipWithError("not 500 ids");
}
BENCHMARK(BM_DeskNoSortBody)->Apply(kelo::bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The pages' own first fetches go to a closed loopback port, never a host outside.
    kelo::KeloHttpManager::instance().configure({.apiBase = QStringLiteral("http://127.0.0.1:9")});
    const int rc = kelo::bench::runWithBudgets(
        argc, argv, {{"BM_DeskNoEnterSortMode", 16}, {"BM_DeskNoDragFrame", 16}, {"BM_DeskNoSortBody", 1}});
    sortFixture.reset();
    return rc;
}
