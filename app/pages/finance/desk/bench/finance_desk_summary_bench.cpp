// The area and table summary at the size of a large store, against its
// budget (the fastest of five runs): with the report's grid showing, each
// further page of 30 tables is appended (its rows numbered on and drawn) in
// <= 5 ms, 100 pages one after the other up to 3,000 tables. The first two
// pages come from a loopback back-end, so the grid is the one the page
// builds; the later pages are handed to its holder as their answers. With
// --check-budgets the program fails when the budget is exceeded (run it so
// on a quiet machine; it is no CTest case). It draws offscreen.
#include "fixture_backend/fixture_backend.h"
#include "pages/finance/desk/desk_summary.h"
#include "provider/provider_scope.h"
#include "request/kelo_http_manager.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_table.h"

#include "bench_budgets.h"

#include <QApplication>
#include <QScrollArea>

#include <cstdlib>
#include <memory>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

AreaDeskTurnoverListItem benchDesk(qint64 i) {
    AreaDeskTurnoverListItem d;
    d.deskName = u"A%1"_s.arg(i);
    d.areaName = i % 3 ? u"大厅"_s : QString();
    d.floorName = u"一楼"_s;
    d.turnover = 120;
    d.actualIncome = 88.5;
    d.openTableRate = 50;
    d.openTableNum = i % 9;
    return d;
}

Json benchPage(qint64 page) {
    AreaDeskTurnoverListResp r;
    r.count = 3000;
    for (qint64 i = (page - 1) * 30 + 1; i <= page * 30; ++i) r.list << benchDesk(i);
    r.total = benchDesk(0);
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", r.toJson()}});
}

struct DeskFixture {
    DeskFixture() {
        if (!backend.listen().ok()) std::exit(2);
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl()});
        backend.addRule({.path = kDeskSummaryPath, .respond = [](const fixture::RecordedRequest& r) {
                             const qint64 page = r.bodyJson() ? (*r.bodyJson())[u"page"].toInt() : 1;
                             return fixture::FixtureReply{.body = benchPage(page)};
                         }});
        scope.attachTo(&window);
        window.resize(1024, 768);
        page = new DeskSummary(&window);
        page->setGeometry(0, 0, 1024, 708);
        window.show();
        const auto waitRows = [this](int rows) {
            for (int i = 0; i < 4000 && !(page->grid() && page->grid()->rowCount() == rows && !page->resp()->loading()); ++i)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        };
        waitRows(31);
        if (page->grid()) emit page->grid()->loadMore();
        waitRows(61);
    }
    fixture::FixtureBackend backend;
    ProviderScope scope;
    QWidget window;
    DeskSummary* page = nullptr;
};

// One page for every run, ended before the application.
std::unique_ptr<DeskFixture> benchFixture;

DeskFixture& deskFixture() {
    if (!benchFixture) benchFixture = std::make_unique<DeskFixture>();
    return *benchFixture;
}

void BM_DeskAppendPage(benchmark::State& state) {
    DeskFixture& f = deskFixture();
    if (!f.page->grid() || f.page->grid()->rowCount() < 61) {
        return state.SkipWithError("the first two pages were not shown");
    }
    qint64 next = 3;
    for (auto _ : state) {
        state.PauseTiming();
        // 100 pages, then the grid starts again from its first two.
        if (next > 100 || f.page->resp()->state().list.size() != (next - 1) * 30) {
            AreaDeskTurnoverListResp two = f.page->resp()->state();
            two.list = two.list.mid(0, 60);
            f.page->resp()->setState(two);
            next = 3;
        }
        AreaDeskTurnoverListResp more = f.page->resp()->state();
        for (qint64 i = (next - 1) * 30 + 1; i <= next * 30; ++i) more.list << benchDesk(i);
        ++next;
        state.ResumeTiming();
        f.page->resp()->setState(std::move(more));
        f.page->grid()->body()->viewport()->repaint();
    }
    if (f.page->grid()->rowCount() != f.page->resp()->state().list.size() + 1) state.SkipWithError("pages not appended");
}
BENCHMARK(BM_DeskAppendPage)->Apply(kelo::bench::withMin)->Iterations(98);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rc = kelo::bench::runWithBudgets(argc, argv, {{"BM_DeskAppendPage", 5}});
    benchFixture.reset();
    return rc;
}
