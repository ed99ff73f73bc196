// The record grid of a long list: 20 rows of a next page appended to a grid
// of 2,000 rows on screen, from the list's announcement to the grid laid out
// with its new end (the rows on screen stay built), <= 5 ms.
// With --check-budgets the program fails when a budget is exceeded (run it
// so on a quiet machine; it is no CTest case).
#include "pages/customer/customer_info/widgets/member_record_tab.h"
#include "provider/notifier.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

struct BenchRow {
    qint64 id;
    QString text;
};

void BM_GridAppendTwentyToTwoThousand(benchmark::State& s) {
    for (auto _ : s) {
        s.PauseTiming();
        QList<BenchRow> rows;
        for (int i = 0; i < 2000; ++i) rows.append({i + 1, QStringLiteral("消费 %1").arg(i)});
        kelo::Notifier list;
        kelo::MemberRecordTabSpec spec;
        spec.name = QStringLiteral("benchGrid");
        spec.list = &list;
        spec.rowCount = [&] { return int(rows.size()); };
        spec.row = [&](int i) {
            return QVariantMap{{QStringLiteral("rowKey"), rows[i].id},
                               {QStringLiteral("a"), rows[i].text},
                               {QStringLiteral("b"), QStringLiteral("2026-12-18 10:00:00")},
                               {QStringLiteral("c"), QStringLiteral("200.0 / 150.0 / 50.0")}};
        };
        spec.columns = [] {
            return QList<kelo::KeloTableColumn>{{.key = QStringLiteral("a"), .width = 220, .title = QStringLiteral("A")},
                                                {.key = QStringLiteral("b"), .width = 176, .title = QStringLiteral("B")},
                                                {.key = QStringLiteral("c"), .width = 220, .title = QStringLiteral("C")}};
        };
        spec.hasMore = [] { return true; };
        auto* tab = new kelo::MemberRecordTab(spec);
        tab->resize(652, 640);
        tab->show();
        QCoreApplication::processEvents();
        for (int i = 0; i < 20; ++i) rows.append({5000 + i, QStringLiteral("充值 %1").arg(i)});
        s.ResumeTiming();
        emit list.changed();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(tab->shownRows());
        s.PauseTiming();
        delete tab;
        s.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_GridAppendTwentyToTwoThousand)->Apply(kelo::bench::withMin);

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_GridAppendTwentyToTwoThousand", 5.0}});
}
