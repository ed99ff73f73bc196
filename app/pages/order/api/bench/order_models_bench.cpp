// The order records at the sizes the order centre reaches, each against its
// budget (the fastest of five runs, so a shared machine does not decide):
//   - an order-list page of 100 rows with three goods lines each, parsed and
//     read: <= 15 ms;
//   - an order detail with 100 goods lines, 20 log lines and both
//     breakdowns, parsed and read: <= 10 ms.
// With --check-budgets the program fails when a budget is exceeded (run it
// so on a quiet machine; it is no CTest case).
#include "pages/order/models/order_detail_models.h"
#include "pages/order/models/order_list_models.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

using kelo::Json;

Json fixture(const char* name) {
    QFile file(QStringLiteral(KELO_MODEL_FIXTURES "/") + QLatin1StringView(name) + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no fixture %s\n", name);
        std::exit(2);
    }
    return *Json::parse(file.readAll());
}

QByteArray listPage() {
    Json page = fixture("OrderListInterface");
    Json* data = page.find(u"data");
    const Json row = data->find(u"list")->at(0);
    Json::Array rows;
    for (int i = 0; i < 100; ++i) {
        Json r = row;
        r.set(QStringLiteral("id"), qint64(80000 + i));
        Json::Array goods = r.find(u"goodsList")->toArray();
        goods.push_back(goods.front());
        r.set(QStringLiteral("goodsList"), Json(std::move(goods)));
        rows.push_back(std::move(r));
    }
    data->set(QStringLiteral("list"), Json(std::move(rows)));
    return Json::write(page);
}

QByteArray bigDetail() {
    Json detail = fixture("OrderDetailInterface");
    Json* data = detail.find(u"data");
    const Json line = data->find(u"goods")->at(0);
    const Json log = data->find(u"orderLog")->at(0);
    Json::Array goods, logs;
    for (int i = 0; i < 100; ++i) goods.push_back(line);
    for (int i = 0; i < 20; ++i) logs.push_back(log);
    data->set(QStringLiteral("goods"), Json(std::move(goods)));
    data->set(QStringLiteral("orderLog"), Json(std::move(logs)));
    return Json::write(detail);
}

void BM_ReadOrderListPage(benchmark::State& state) {
    static const QByteArray text = listPage();
    for (auto _ : state) {
        auto page = kelo::OrderListInterface::fromJson(*Json::parse(text));
        if (!page || page->data->list.size() != 100) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(page);
    }
    state.counters["json_bytes"] = double(text.size());
}
BENCHMARK(BM_ReadOrderListPage)->Apply(kelo::bench::withMin);

void BM_ReadOrderDetail(benchmark::State& state) {
    static const QByteArray text = bigDetail();
    for (auto _ : state) {
        auto detail = kelo::OrderDetailInterface::fromJson(*Json::parse(text));
        if (!detail || detail->data->goods.size() != 100) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(detail);
    }
    state.counters["json_bytes"] = double(text.size());
}
BENCHMARK(BM_ReadOrderDetail)->Apply(kelo::bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_ReadOrderListPage", 15.0}, {"BM_ReadOrderDetail", 10.0}});
}
