// A record list that has grown long: the next page of 20 rows appended to
// 2,000 rows already loaded, from the answer in hand to the new list
// announced (network excluded), <= 5 ms.
// With --check-budgets the program fails when a budget is exceeded (run it
// so on a quiet machine; it is no CTest case).
#include "pages/customer/lists/member_list_rp.h"
#include "pages/customer/apis/member_list_filters.h"
#include "pages/customer/apis/customer_list_models.h"
#include "request/models/base_api_model.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

namespace {

using Envelope = kelo::BaseApiModelEx<kelo::BalanceLogModel>;
using List = kelo::MemberPagedListRp<kelo::BalanceLogReq, Envelope>;

kelo::BalanceLogItem benchRow(qint64 id) {
    kelo::BalanceLogItem row;
    row.id = id;
    row.consumeText = QStringLiteral("消费");
    row.createTime = QStringLiteral("2026-12-17 10:30:00");
    row.remark = QStringLiteral("门店收银");
    row.storeBalanceData.name = QStringLiteral("会员储值卡");
    return row;
}

Envelope benchPage(int rows, qint64 firstId) {
    Envelope e;
    e.code = 0;
    e.data = kelo::BalanceLogModel{.count = 100000, .list = {}};
    for (int i = 0; i < rows; ++i) e.data->list.append(benchRow(firstId + i));
    return e;
}

void benchLoad(List& list) {
    bool done = false;
    QObject receiver;
    list.fetch().then(&receiver, [&](bool) { done = true; });
    while (!done) QCoreApplication::processEvents();
}

void BM_AppendTwentyToTwoThousand(benchmark::State& s) {
    const Envelope first = benchPage(2000, 1);
    const Envelope next = benchPage(20, 5000);
    for (auto _ : s) {
        s.PauseTiming();
        kelo::BalanceLogReq initial = kelo::BalanceLogReq::initial(QDateTime::currentDateTime());
        initial.pageSize = 2000;
        kelo::MemberListReqRp<kelo::BalanceLogReq> req(initial);
        bool firstDone = false;
        List list(&req, [&](kelo::BalanceLogReq& q) {
            const Envelope& page = firstDone ? next : first;
            firstDone = true;
            q.pageSize = 20;
            return kelo::Future<kelo::ApiOutcome<Envelope>>::ready(kelo::ApiOutcome<Envelope>::taken(page));
        });
        benchLoad(list);
        // The next page is the 101st of 20: 2,000 rows in, more to come.
        req.current().page = 101;
        s.ResumeTiming();
        benchLoad(list);
        benchmark::DoNotOptimize(list.state().size());
    }
}

}  // namespace

BENCHMARK(BM_AppendTwentyToTwoThousand)->Apply(kelo::bench::withMin);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_AppendTwentyToTwoThousand", 5.0}});
}
