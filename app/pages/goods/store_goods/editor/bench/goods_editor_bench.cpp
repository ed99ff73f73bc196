// The goods editor against its budgets (the fastest of the runs): a record
// of 30 specs, 20 × 20 attribute values, 20 × 20 add-ons and 30 fixed items
// normalised, copied through its JSON form and written as the save's body
// <= 20 ms; ticking a parent of 100 children in the category picker over a
// tree of 2,000 categories <= 16 ms; the attribute and add-on pickers over a
// group of 9,999 values from a loopback back-end, from their opening to
// their first frame, <= 300 ms each; a frame of their values' panel
// scrolled by a flick (a screenful, its rows made as they come in) <= 16 ms.
// With --check-budgets
// the program fails when a budget is exceeded (run it so on a quiet machine;
// it is no CTest case).
#include "fixture_backend/fixture_backend.h"
#include "pages/goods/store_goods/editor/kit/goods_cate_selector.h"
#include "pages/goods/store_goods/editor/state/store_goods_editor_notifier.h"
#include "pages/goods/store_goods/editor/widgets/goods_option_selectors.h"
#include "provider/providers.h"
#include "request/kelo_http_manager.h"
#include "utils/json/model.h"

#include "bench_budgets.h"
#include "bench_event_loop.h"

#include <QApplication>
#include <QScrollBar>

#include <memory>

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

// A loopback back-end whose attribute catalogue is one group of 9,999
// values and whose add-on catalogue is one category of 9,999 add-ons.
constexpr int kPickerValues = 9999;

Json pickerEnvelope(const Json& list) {
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"count", 1}, {"list", Json::array({list})}})}});
}

struct PickerBackend {
    PickerBackend() {
        if (!backend.listen().ok()) std::exit(2);
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl()});
        GoodsAttributeListStruct attrs{.children = QList<GoodsAttributeListStruct>{}, .id = 900, .name = u"口味"_s};
        GoodsIngredientCategoryListStruct addOns{.goodsIngredientList = QList<GoodsIngredientCategoryIngredientListStruct>{},
                                                 .id = 800, .name = u"小料"_s};
        for (int i = 0; i < kPickerValues; ++i) {
            attrs.children->append({.id = 10000 + i, .name = u"口味"_s + QString::number(i), .parentId = 900});
            addOns.goodsIngredientList->append({.id = 20000 + i, .name = u"小料"_s + QString::number(i), .price = 1.5});
        }
        backend.addRule({.path = u"api/goods/v1/attribute/get-list"_s, .body = pickerEnvelope(attrs.toJson())});
        Json category = addOns.toJson();
        category.set(u"updateTime"_s, Json(u"2026-01-01 00:00:00"_s));
        backend.addRule({.path = u"api/goods/v1/ingredient-category/get-list"_s, .body = pickerEnvelope(category)});
    }
    fixture::FixtureBackend backend;
};

PickerBackend& pickerBackend() {
    static PickerBackend b;
    return b;
}

GoodsSelectorLazyList* valuesPanel(GoodsSelectorDialog* picker) {
    GoodsSelectorPanel* middle = picker->panel(1);
    return middle ? qobject_cast<GoodsSelectorLazyList*>(middle->body()) : nullptr;
}

// Opened, answered and drawn once: the picker's first frame with its values.
template <typename Picker>
std::unique_ptr<Picker> openPicker() {
    auto picker = std::make_unique<Picker>(QList<GoodsExtraList>{}, [](const QList<GoodsExtraList>&) {});
    picker->resize(920, 620);
    picker->show();
    const bool shown = kelo::bench::spinUntil([&] {
        GoodsSelectorLazyList* list = valuesPanel(picker.get());
        return picker->isLoaded() && list && list->builtCount() > 0;
    });
    if (!shown) return nullptr;
    picker->repaint();
    return picker;
}

template <typename Picker>
void pickerFirstFrame(benchmark::State& state) {
    pickerBackend();
    for (auto _ : state) {
        auto picker = openPicker<Picker>();
        if (!picker) {
            state.SkipWithError("the picker showed no values");
            return;
        }
        GoodsSelectorLazyList* list = valuesPanel(picker.get());
        if (list->count() != kPickerValues || list->builtCount() > 60) state.SkipWithError("every value was built at once");
        state.PauseTiming();
        picker.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_AttrPickerFirstFrame(benchmark::State& state) { pickerFirstFrame<GoodsAttrSelector>(state); }
BENCHMARK(BM_AttrPickerFirstFrame)->Apply(kelo::bench::withMin)->Iterations(5);

void BM_IngredientPickerFirstFrame(benchmark::State& state) { pickerFirstFrame<GoodsIngredientSelector>(state); }
BENCHMARK(BM_IngredientPickerFirstFrame)->Apply(kelo::bench::withMin)->Iterations(5);

void BM_ValuesScrollFrame(benchmark::State& state) {
    pickerBackend();
    auto picker = openPicker<GoodsAttrSelector>();
    GoodsSelectorLazyList* list = picker ? valuesPanel(picker.get()) : nullptr;
    if (!list) {
        state.SkipWithError("the picker showed no values");
        return;
    }
    QScrollBar* bar = list->verticalScrollBar();
    const int step = list->viewport()->height();
    for (auto _ : state) {
        // A screenful further on each frame, back to the top at the end.
        bar->setValue(bar->value() + step >= bar->maximum() ? 0 : bar->value() + step);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        list->repaint();
    }
    if (list->builtCount() > 60) state.SkipWithError("rows out of view were kept");
}
BENCHMARK(BM_ValuesScrollFrame)->Apply(kelo::bench::withMin)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv,
                                       {{"BM_RecordNormaliseCopyWrite", 20},
                                        {"BM_CategoryParentTick100", 16},
                                        {"BM_AttrPickerFirstFrame", 300},
                                        {"BM_IngredientPickerFirstFrame", 300},
                                        {"BM_ValuesScrollFrame", 16}});
}
