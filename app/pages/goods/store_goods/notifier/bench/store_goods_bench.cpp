// The goods library's state over large lists, against its budgets (the
// fastest of five runs): reading a sort-mode answer of 10,000 goods and
// taking it as the list <= 300 ms; one move among them <= 5 ms; moving the
// off-sale rows down <= 10 ms; finding a row by name <= 20 ms; the rows of a
// category table of 500 first-level categories with 10 sub-categories each
// <= 50 ms; a 20-row page appended to 10,000 loaded rows <= 5 ms. With
// --check-budgets the program fails when a budget is exceeded (run it so on
// a quiet machine; it is no CTest case).
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "provider/providers.h"

#include "bench_budgets.h"

#include <QCoreApplication>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;
using store_goods::GoodsCategoryListStruct;

// The row is a plain list of key and value pairs, in the shape the list answer carries, so the
// load, move and search benchmarks handle the same kind of row as the notifier does.
Json::Object benchGoodsRow(qint64 id) {
    return {{u"id"_s, Json(id)}, {u"name"_s, Json(u"商品"_s + QString::number(id))}, {u"thumb"_s, Json(u""_s)},
            {u"type"_s, Json(0)}, {u"hasSpec"_s, Json(id % 5 == 0 ? 1 : 0)}, {u"minPrice"_s, Json(12.5)},
            {u"maxPrice"_s, Json(18.0)}, {u"isTimePriceGoods"_s, Json(0)}, {u"saleMethod"_s, Json(0)},
            {u"status"_s, Json(id % 4 == 0 ? 0 : 1)}};
}

// Called before the timed loop, so the load benchmark pays for parsing, reading and taking the
// answer but not for building the text.
QByteArray benchAnswer(qint64 n) {
    Json list = Json::array();
    for (qint64 id = 1; id <= n; ++id) list.append(Json(benchGoodsRow(id)));
    return Json::write(Json::object({{u"code"_s, Json(0)}, {u"msg"_s, Json(u"ok"_s)},
                                     {u"data"_s, Json::object({{u"count"_s, Json(n)},
                                                               {u"statusNum"_s, Json::object({{u"putawayNum"_s, Json(n)}, {u"soldOutNum"_s, Json(0)}})},
                                                               {u"list"_s, std::move(list)}})}}));
}

// The override has to come before the read, because the notifier asks this scope for its
// preferences. The empty pointer makes brandScope() false, so the benchmarks run on the store's
// own catalogue without a settings file.
struct BenchState {
    ProviderScope scope;
    StoreGoodsNotifier* goods = nullptr;
    BenchState() {
        scope.overrideWith(sharedPreferencesProvider, std::shared_ptr<PreferenceStore>());
        goods = scope.read(storeGoodsNotifierProvider);
        goods->goodsPageSize = StoreGoodsNotifier::kSortPageSize;
    }
};

void BM_SortLoad10000(benchmark::State& state) {
    const QByteArray text = benchAnswer(10000);
    BenchState s;
    for (auto _ : state) {
        auto read = store_goods::StoreBrandGoodsInterface::fromJson(Json::parse(text).value());
        if (!read || !read->data) state.SkipWithError("unreadable");
        // Page 1 makes takeGoodsPage() replace the rows. On a later page it would append them, and
        // the check for exactly 10,000 rows would fail.
        s.goods->goodsPage = 1;
        s.goods->takeGoodsPage(std::move(read->data->list), 10000);
        if (s.goods->goodsLs.size() != 10000) state.SkipWithError("rows missing");
    }
}
BENCHMARK(BM_SortLoad10000)->Apply(kelo::bench::withMin)->Iterations(5);

// Writes the rows straight into goodsLs and leaves page, total and goodsHasMore alone; a benchmark
// that depends on those sets them itself.
void fill(StoreGoodsNotifier* goods, qint64 n) {
    goods->goodsLs.clear();
    goods->goodsLs.reserve(n);
    for (qint64 id = 1; id <= n; ++id) goods->goodsLs.append(benchGoodsRow(id));
}

void BM_SortMove10000(benchmark::State& state) {
    BenchState s;
    fill(s.goods, 10000);
    s.goods->categoryId = 3;
    qsizetype i = 0;
    for (auto _ : state) {
        // Taking the row at index 5000 or 5001 to the front shifts about 5,000 rows. From the
        // second run on the list is also held by sortMap under category 3, so a copy of the shared
        // rows would show up in the time.
        s.goods->setGoodsSort(1, 5000 + (i++ % 2));
        benchmark::DoNotOptimize(s.goods->goodsLs);
    }
}
BENCHMARK(BM_SortMove10000)->Apply(kelo::bench::withMin)->Iterations(100);

void BM_SortBottom10000(benchmark::State& state) {
    BenchState s;
    for (auto _ : state) {
        state.PauseTiming();
        // Rebuilt outside the timed part, so each run starts with the rows in id order and
        // setBottom() is not charged for building them.
        fill(s.goods, 10000);
        state.ResumeTiming();
        s.goods->setBottom();
    }
}
BENCHMARK(BM_SortBottom10000)->Apply(kelo::bench::withMin)->Iterations(20);

void BM_SortPosition10000(benchmark::State& state) {
    BenchState s;
    fill(s.goods, 10000);
    // The name belongs to the last row but one, so the search passes 9,998 others first. No scroll
    // bar is set here, so scrollTo() returns early.
    for (auto _ : state) s.goods->goodsPosition(u"商品9999"_s);
}
BENCHMARK(BM_SortPosition10000)->Apply(kelo::bench::withMin)->Iterations(50);

void BM_CategoryRows500x10(benchmark::State& state) {
    QList<GoodsCategoryListStruct> tree;
    for (qint64 i = 1; i <= 500; ++i) {
        GoodsCategoryListStruct c;
        c.id = i;
        c.name = u"分类"_s + QString::number(i);
        c.level = 1;
        for (qint64 j = 1; j <= 10; ++j) {
            GoodsCategoryListStruct child;
            // Category 5 gets the children 501 to 510 and category 6 starts at 601, so no two
            // children share an id.
            child.id = i * 100 + j;
            child.name = u"子分类"_s + QString::number(j);
            child.level = 2;
            child.parentId = i;
            c.children.append(child);
        }
        tree.append(c);
    }
    for (auto _ : state) {
        auto rows = StoreGoodsNotifier::categoryRows(tree);
        // 500 first-level rows plus 500 times 10 children.
        if (rows.size() != 5500) state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_CategoryRows500x10)->Apply(kelo::bench::withMin)->Iterations(20);

void BM_AppendPage(benchmark::State& state) {
    BenchState s;
    s.goods->goodsPageSize = 20;
    QList<Json::Object> page;
    for (qint64 id = 1; id <= 20; ++id) page.append(benchGoodsRow(100000 + id));
    for (auto _ : state) {
        state.PauseTiming();
        fill(s.goods, 10000);
        // 10,000 rows are 500 pages of 20, so the next is 501. Taking it moves goodsPage on to
        // 502, since 20 * 501 = 10,020 is below 20,000; hence it is set again for each run.
        s.goods->goodsPage = 501;
        state.ResumeTiming();
        s.goods->takeGoodsPage(page, 20000);
        benchmark::DoNotOptimize(s.goods->goodsLs);
    }
}
BENCHMARK(BM_AppendPage)->Apply(kelo::bench::withMin)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The names must match the benchmark functions' names; the numbers are the budgets in
    // milliseconds.
    return kelo::bench::runWithBudgets(argc, argv,
                                       {{"BM_SortLoad10000", 300}, {"BM_SortMove10000", 5}, {"BM_SortBottom10000", 10},
                                        {"BM_SortPosition10000", 20}, {"BM_CategoryRows500x10", 50}, {"BM_AppendPage", 5}});
}
