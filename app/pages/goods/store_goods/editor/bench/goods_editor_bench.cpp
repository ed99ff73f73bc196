// The goods editor against its budgets (the fastest of the runs): a record
// of 30 specs, 20 × 20 attribute values, 20 × 20 add-ons and 30 fixed items
// normalised, copied through its JSON form and written as the save's body
// <= 20 ms; ticking a parent of 100 children in the category picker over a
// tree of 2,000 categories <= 16 ms. With --check-budgets
// the program fails when a budget is exceeded (run it so on a quiet machine;
// it is no CTest case).
#include "pages/goods/store_goods/editor/kit/goods_cate_selector.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "provider/providers.h"
#include "utils/json/model.h"

#include "bench_budgets.h"

#include <QApplication>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace store_goods;

GoodsStruct benchRecord() {
    GoodsStruct g = StoreGoodsEditorNotifier::emptyGoods(true);
    g.hasSpec = 1;
    g.spec = QList<GoodsDetailSpecData>{};
    GoodsExtraList specGroup{.id = 1, .name = u"杯型"_s};
    for (qint64 i = 1; i <= 30; ++i) {
        GoodsDetailSpecData row = StoreGoodsEditorNotifier::emptySpecRow();
        row.optionId = i;
        row.name = u"规格"_s + QString::number(i);
        row.price = Json(12.5);
        g.spec->append(row);
        specGroup.values.append({.id = i, .name = *row.name});
    }
    g.specStruct = {specGroup};
    auto groups = [](qint64 base, bool priced) {
        QList<GoodsExtraList> out;
        for (qint64 gi = 1; gi <= 20; ++gi) {
            GoodsExtraList group{.id = base + gi, .ingredientMax = 0, .name = u"组"_s + QString::number(gi), .required = 0};
            for (qint64 vi = 1; vi <= 20; ++vi)
                group.values.append({.id = base * 100 + gi * 20 + vi, .parentId = base + gi, .name = u"值"_s,
                                     .price = priced ? std::optional(2.5) : std::nullopt, .recommend = 0});
            out << group;
        }
        return out;
    };
    g.attributeList = groups(1000, false);
    g.ingredientList = groups(2000, true);
    g.fixedGoods = QList<std::optional<GoodsDetailFixedGoods>>{};
    for (qint64 i = 1; i <= 30; ++i) g.fixedGoods->append(GoodsDetailFixedGoods{.goodsId = i, .num = 1, .optionId = i});
    return g;
}

struct EditorBenchState {
    ProviderScope scope;
    StoreGoodsEditorNotifier* editor = nullptr;
    EditorBenchState() {
        scope.overrideWith(sharedPreferencesProvider, std::shared_ptr<PreferenceStore>());
        editor = scope.read(storeGoodsEditorNotifierProvider);
    }
};

void BM_RecordNormaliseCopyWrite(benchmark::State& state) {
    EditorBenchState s;
    const GoodsStruct record = benchRecord();
    for (auto _ : state) {
        s.editor->goodsInfo = record;
        s.editor->goodsInfoUpdater();
        const QByteArray body = json::toText(s.editor->submitRequest(false));
        if (body.isEmpty()) state.SkipWithError("no body");
    }
}
BENCHMARK(BM_RecordNormaliseCopyWrite)->Apply(kelo::bench::withMin)->Iterations(20);

QList<GoodsCategoryListStruct> benchTree() {
    // 20 parents of 99 children each: 2,000 categories.
    QList<GoodsCategoryListStruct> tree;
    for (qint64 p = 1; p <= 20; ++p) {
        GoodsCategoryListStruct parent{.id = p, .name = u"分类"_s + QString::number(p), .status = 1, .level = 1};
        for (qint64 c = 1; c <= (p == 1 ? 100 : 99); ++c)
            parent.children.append({.id = p * 1000 + c, .name = u"子类"_s + QString::number(c), .status = 1, .level = 2, .parentId = p});
        tree << parent;
    }
    return tree;
}

void BM_CategoryParentTick100(benchmark::State& state) {
    GoodsCateSelector picker({.createRow = false});
    picker.setCategories(benchTree());
    picker.toggleExpand(1);
    bool on = true;
    for (auto _ : state) {
        picker.toggle(1, on);
        on = !on;
    }
}
BENCHMARK(BM_CategoryParentTick100)->Apply(kelo::bench::withMin)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_RecordNormaliseCopyWrite", 20}, {"BM_CategoryParentTick100", 16}});
}
