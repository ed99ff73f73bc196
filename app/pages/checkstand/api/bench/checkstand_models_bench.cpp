// The checkstand models at the sizes a busy store reaches, each against its
// budget (the fastest of five runs, so a shared machine does not decide):
//   - a goods-list answer of 2,000 goods in 150 categories: read (parse and
//     model) <= 40 ms, written back (model and text) <= 30 ms;
//   - a deep copy (write, encode, decode, read) of a cart of 200 lines with
//     set-meal parts <= 15 ms, shown at 20 and 2,000 lines too with the growth:
//     2,000 lines at most 11 times 200 (the copy takes the lines one by one,
//     as the whole 10 MB text and its tree of 2,000 lines did not stay in the
//     caches);
//   - a batch detail answer of 50 full goods details with specs, options and
//     set-meal groups, read <= 20 ms.
// With --check-budgets the program fails when a budget is exceeded (run it
// so on a quiet machine; it is no CTest case).
#include "pages/checkstand/models/cart_list_model.h"
#include "pages/checkstand/models/checkstand_interfaces.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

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

Json envelopeOf(Json data) { return Json::object({{"code", 0}, {"msg", "成功"}, {"data", std::move(data)}}); }

// 2,000 tiles (the golden ones with new ids, names and prices), 150
// categories of 10 to 20 goods each, a tenth with sub-categories.
QByteArray goodsListAnswer() {
    const Json golden = fixture("GoodsAndCateInterface");
    const Json& data = golden[u"data"];
    Json::Array tiles;
    for (int i = 0; i < 2000; ++i) {
        Json t = data[u"list"].at(i % 3);
        t.set(QStringLiteral("id"), 100000 + i);
        t.set(QStringLiteral("name"), QStringLiteral("招牌奶茶 %1").arg(i));
        t.set(QStringLiteral("minPrice"), 10 + (i % 97) * 0.5);
        t.set(QStringLiteral("cateIds"), Json::array({i % 150 + 1}));
        tiles.push_back(std::move(t));
    }
    Json::Array cates;
    const Json cate = data[u"cateList"].at(1);
    for (int c = 0; c < 150; ++c) {
        Json node = cate;
        node.set(QStringLiteral("id"), c + 1);
        node.set(QStringLiteral("name"), QStringLiteral("分类 %1").arg(c));
        Json::Array ids;
        for (int g = c; g < 2000; g += 150) ids.push_back(Json(100000 + g));
        node.set(QStringLiteral("goodsIdsSort"), Json(std::move(ids)));
        if (c % 10 == 0)
            node.set(QStringLiteral("children"), Json::array({data[u"cateList"].at(0)[u"children"].at(0)}));
        cates.push_back(std::move(node));
    }
    Json out = data;
    out.set(QStringLiteral("count"), 2000);
    out.set(QStringLiteral("cateList"), Json(std::move(cates)));
    out.set(QStringLiteral("list"), Json(std::move(tiles)));
    return Json::write(envelopeOf(std::move(out)));
}

// Golden lines (a set meal with two parts, and a plain line), new ids.
kelo::CartListModel bigCart(int size) {
    Json cart = fixture("CartListModel");
    const Json::Array golden = cart[u"list"].toArray();
    Json::Array lines;
    for (int i = 0; i < size; ++i) {
        Json line = golden[size_t(i % golden.size())];
        line.set(QStringLiteral("id"), qint64(1715000000000000) + i);
        line.set(QStringLiteral("uuid"), QStringLiteral("88:%1:11").arg(1000 + i));
        lines.push_back(std::move(line));
    }
    cart.set(QStringLiteral("list"), Json(std::move(lines)));
    return *kelo::CartListModel::fromJson(cart);
}

QByteArray batchAnswer() {
    const Json detail = fixture("GoodsDetailModel");
    Json::Array entries;
    for (int i = 0; i < 50; ++i) {
        Json goods = detail;
        goods.set(QStringLiteral("id"), 5000 + i);
        entries.push_back(Json::object({{"code", 0}, {"id", 5000 + i}, {"goods", std::move(goods)}}));
    }
    return Json::write(envelopeOf(Json::object({{"goodsList", Json(std::move(entries))}})));
}

void withMin(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });
}

void BM_GoodsListRead(benchmark::State& state) {
    static const QByteArray text = goodsListAnswer();
    for (auto _ : state) {
        auto json = Json::parse(text);
        auto menu = kelo::GoodsAndCateInterface::fromJson(*json);
        if (!menu || !menu->data) state.SkipWithError("the goods list does not read");
        benchmark::DoNotOptimize(menu);
    }
    state.counters["MB"] = double(text.size()) / 1e6;
}
BENCHMARK(BM_GoodsListRead)->Apply(withMin);

void BM_GoodsListWrite(benchmark::State& state) {
    static const kelo::GoodsAndCateInterface menu =
        *kelo::GoodsAndCateInterface::fromJson(*Json::parse(goodsListAnswer()));
    for (auto _ : state) {
        QByteArray text = kelo::json::toText(menu);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_GoodsListWrite)->Apply(withMin);

void BM_CartDeepCopy(benchmark::State& state) {
    const int size = int(state.range(0));
    const kelo::CartListModel cart = bigCart(size);
    for (auto _ : state) {
        auto copy = kelo::json::copy(cart);
        if (!copy || copy->list.size() != size) state.SkipWithError("the copy does not read");
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CartDeepCopy)->Arg(20)->Arg(200)->Arg(2000)->Apply(withMin);

void BM_GoodsDetailBatchRead(benchmark::State& state) {
    static const QByteArray text = batchAnswer();
    for (auto _ : state) {
        auto batch = kelo::GoodsDetailBatchInterface::fromJson(*Json::parse(text));
        if (!batch || !batch->data) state.SkipWithError("the batch does not read");
        benchmark::DoNotOptimize(batch);
    }
    state.counters["MB"] = double(text.size()) / 1e6;
}
BENCHMARK(BM_GoodsDetailBatchRead)->Apply(withMin);

const std::map<std::string, double> kBudgetMs = {
    {"BM_GoodsListRead", 40}, {"BM_GoodsListWrite", 30}, {"BM_CartDeepCopy/200", 15}, {"BM_GoodsDetailBatchRead", 20}};

const std::vector<kelo::bench::Growth> kGrowth = {{"BM_CartDeepCopy", "20", "200"},
                                                  {"BM_CartDeepCopy", "200", "2000", 11}};

}  // namespace

int main(int argc, char** argv) { return kelo::bench::runWithBudgets(argc, argv, kBudgetMs, kGrowth); }
