// The batch add against its budgets (the fastest of five runs): the largest
// run the form allows, 1,000 numbers with the digits 4, 7 and 13 skipped,
// generated within 100 ms (and 1,000 desks without skips, too); the preview of
// 1,000 desks drawn for the first time within 300 ms of Generate. With
// --check-budgets the program fails when a budget is exceeded (run it so on
// a quiet machine; it is no CTest case). It draws offscreen.
#include "pages/desk/deskno/state/deskno_batch.h"
#include "pages/desk/deskno/state/deskno_batch_add.h"
#include "pages/desk/deskno/widgets/batch_add_dialog.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_table.h"

#include "bench_budgets.h"

#include <QApplication>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

DeskNoBatchForm thousand(QList<qint64> skip) {
    DeskNoBatchForm form;
    form.areaId = 11;
    form.areaName = u"1楼｜大厅"_s;
    form.prefix = u"A"_s;
    form.holdNum = 4;
    form.startNum = 1;
    form.endNum = kDeskNoBatchMax;
    form.excludeDigits = std::move(skip);
    return form;
}

void BM_ThousandNumbersSkippingDigits(benchmark::State& state) {
    for (auto _ : state) {
        DeskNoBatchForm form = thousand({4, 7, 13});
        DeskNoBatchRun run = deskNoBatchCreate(form);
        benchmark::DoNotOptimize(run.rows.size());
        if (run.rows.isEmpty()) state.SkipWithError("no rows");
    }
}
BENCHMARK(BM_ThousandNumbersSkippingDigits)->Apply(kelo::bench::withMin)->Iterations(20);

void BM_ThousandDesks(benchmark::State& state) {
    for (auto _ : state) {
        DeskNoBatchForm form = thousand({});
        DeskNoBatchRun run = deskNoBatchCreate(form);
        if (run.rows.size() != kDeskNoBatchMax) state.SkipWithError("not 1,000 rows");
    }
}
BENCHMARK(BM_ThousandDesks)->Apply(kelo::bench::withMin)->Iterations(20);

// From the tap on Generate to the first frame of the preview.
void BM_PreviewOfThousandDesksFirstFrame(benchmark::State& state) {
    ProviderScope scope;
    QWidget window;
    scope.attachTo(&window);
    window.resize(1024, 768);
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        state.PauseTiming();
        auto* dialog = new DeskNoBatchAddDialog(scope, &window);
        dialog->move(122, 94);
        dialog->QWidget::show();
        DeskNoBatchForm& form = dialog->batch()->form();
        form = thousand({});
        QCoreApplication::processEvents();
        state.ResumeTiming();
        dialog->confirm();
        QCoreApplication::sendPostedEvents();
        window.repaint();
        state.PauseTiming();
        if (!dialog->table() || dialog->table()->rowCount() != kDeskNoBatchMax) state.SkipWithError("no preview");
        delete dialog;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PreviewOfThousandDesksFirstFrame)->Apply(kelo::bench::withMin)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv,
                                       {{"BM_ThousandNumbersSkippingDigits", 100},
                                        {"BM_ThousandDesks", 100},
                                        {"BM_PreviewOfThousandDesksFirstFrame", 300}});
}
