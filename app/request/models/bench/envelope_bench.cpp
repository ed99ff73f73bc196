// Reading a large list answer: an envelope whose "data" is a page of 10,000
// goods-like records (about 2 MB of JSON) into typed models.
#include "request/models/base_api_model.h"

#include "utils/json/model_def.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QJsonDocument>

#include <algorithm>

namespace envelope_bench {

// makePage never writes memberPrice for a spec, so each Spec read takes the absent path for that
// field.
struct Spec {
    qint64 specId = 0;
    QString specName;
    double price = 0;
    std::optional<double> memberPrice;
    qint64 stock = 0;
    KELO_JSON_MODEL(Spec)
};

// Mixes plain and optional fields with a list of models and a list of numbers, so one record
// exercises each of those reads.
struct Goods {
    qint64 goodsId = 0;
    QString goodsName;
    std::optional<QString> goodsThumb;
    double price = 0;
    std::optional<double> memberPrice;
    int goodsType = 0;
    qint64 categoryId = 0;
    bool sellOut = false;
    QString unit;
    QList<Spec> specList;
    QList<qint64> tagIds;
    std::optional<QString> remark;
    int sort = 0;
    KELO_JSON_MODEL(Goods)
};

KELO_JSON_FIELDS(Spec, specId, specName, price, memberPrice, stock)
KELO_JSON_DEFINE(Goods) {
    KELO_FIELDS(goodsId, goodsName, goodsThumb, price, memberPrice, goodsType, categoryId, sellOut, unit, specList, tagIds,
                remark);
    KELO_DEFAULTS(sort);
}

}  // namespace envelope_bench

namespace {

using envelope_bench::Goods;

// Indexed with i % 8, and kSpecs with (i + s) % 4, so shortening either array needs the matching
// divisor changed. The names are multi-byte UTF-8, which makes text decoding part of the cost.
const char* const kNames[] = {"宫保鸡丁", "鱼香肉丝", "麻婆豆腐", "水煮牛肉", "酸辣土豆丝", "红烧茄子", "蛋炒饭", "珍珠奶茶"};
const char* const kSpecs[] = {"大份", "中份", "小份", "加辣"};

// Builds the JSON text by hand with no randomness, so each run measures the same bytes. Record 12
// has all the optional parts: price 10 + 12 * 0.5 + 0.9 = 16.9, memberPrice 15.9, a thumb, a
// remark, and two specs with ids 48 and 49 priced 16.9 and 17.9.
QByteArray makePage(int records) {
    QByteArray out;
    out.reserve(records * 220);
    // The count is three times the list length, as for one page of a longer list: 30,000 against
    // 10,000.
    out += R"({"code":0,"msg":"成功","data":{"count":)" + QByteArray::number(records * 3) + R"(,"list":[)";
    for (int i = 0; i < records; ++i) {
        if (i) out += ',';
        // Repeats after 97 records, running from 10.9 up to 58.9.
        const double price = 10 + (i % 97) * 0.5 + 0.9;
        out += R"({"goodsId":)" + QByteArray::number(100000 + i);
        out += R"(,"goodsName":")" + QByteArray(kNames[i % 8]) + QByteArray::number(i) + '"';
        if (i % 4 == 0) out += R"(,"goodsThumb":"g/)" + QByteArray::number(i) + R"(.png")";
        out += R"(,"price":)";
        kelo::appendNumberText(out, price);
        if (i % 3 == 0) {
            out += R"(,"memberPrice":)";
            kelo::appendNumberText(out, price - 1);
        }
        out += R"(,"goodsType":)" + QByteArray::number(i % 3);
        out += R"(,"categoryId":)" + QByteArray::number(i % 40);
        out += R"(,"sellOut":)" + QByteArray(i % 11 == 0 ? "true" : "false");
        out += R"(,"unit":"份","specList":[)";
        const int specs = i % 4 == 0 ? 2 : 1;
        for (int s = 0; s < specs; ++s) {
            if (s) out += ',';
            // At most two specs against a step of four keeps specId unique across the page.
            out += R"({"specId":)" + QByteArray::number(i * 4 + s) + R"(,"specName":")" + kSpecs[(i + s) % 4] + R"(","price":)";
            kelo::appendNumberText(out, price + s);
            out += R"(,"stock":)" + QByteArray::number(i % 50) + '}';
        }
        out += R"(],"tagIds":[)" + QByteArray::number(i % 5) + ']';
        if (i % 4 == 0) out += R"(,"remark":"少盐")";
        out += R"(,"sort":)" + QByteArray::number(i) + '}';
    }
    out += "]}}";
    return out;
}

// The machine is shared: the fastest of several runs tells the code's cost.
void withMin(benchmark::internal::Benchmark* b) {
    // v holds one value per repetition, five here, so min_element has an element to point at.
    b->Repetitions(5)->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

const QByteArray& page() {
    // Built on the first call and kept; the benchmarks call page() before their loops, so building
    // stays out of the timings.
    static const QByteArray p = makePage(10'000);
    return p;
}

void BM_ParseOnly(benchmark::State& state) {
    const QByteArray& text = page();
    for (auto _ : state) {
        auto json = kelo::Json::parse(text);
        // Keeps the compiler from dropping a result that nothing reads.
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * text.size());
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond)->Apply(withMin);

void BM_QtParseForComparison(benchmark::State& state) {
    const QByteArray& text = page();
    for (auto _ : state) {
        auto doc = QJsonDocument::fromJson(text);
        benchmark::DoNotOptimize(doc);
    }
}
BENCHMARK(BM_QtParseForComparison)->Unit(benchmark::kMillisecond)->Apply(withMin);

// The budget: parse and model read together under 20 ms.
void BM_ParseAndReadPage(benchmark::State& state) {
    const QByteArray& text = page();
    for (auto _ : state) {
        auto json = kelo::Json::parse(text);
        auto envelope = kelo::BaseApiModelEx<kelo::BaseListModel<Goods>>::fromJson(*json);
        // Testing envelope first keeps the size check from reaching into a failed result.
        if (!envelope || envelope->data->list.size() != 10'000) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(envelope);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * text.size());
    state.counters["json_bytes"] = double(text.size());
}
BENCHMARK(BM_ParseAndReadPage)->Unit(benchmark::kMillisecond)->Apply(withMin);

void BM_ReadOnly(benchmark::State& state) {
    // Parsed once ahead of the loop, leaving only the model reading in the timing.
    const auto json = kelo::Json::parse(page());
    for (auto _ : state) {
        auto envelope = kelo::BaseApiModelEx<kelo::BaseListModel<Goods>>::fromJson(*json);
        benchmark::DoNotOptimize(envelope);
    }
}
BENCHMARK(BM_ReadOnly)->Unit(benchmark::kMillisecond)->Apply(withMin);

void BM_WritePage(benchmark::State& state) {
    // The models are read up front; the loop times toJson for each record plus writing the text.
    // Only the list is written, without its envelope.
    auto envelope = kelo::BaseApiModelEx<kelo::BaseListModel<Goods>>::fromJson(*kelo::Json::parse(page()));
    for (auto _ : state) {
        kelo::Json::Array items;
        items.reserve(size_t(envelope->data->list.size()));
        for (const Goods& g : envelope->data->list) items.push_back(g.toJson());
        QByteArray text = kelo::Json::write(kelo::Json(std::move(items)));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_WritePage)->Unit(benchmark::kMillisecond)->Apply(withMin);

}  // namespace

// The key must stay equal to the benchmark's registered name, which is its function's name.
int main(int argc, char** argv) { return kelo::bench::runWithBudgets(argc, argv, {{"BM_ParseAndReadPage", 20.0}}); }
