// The goods report's goods picker over a catalogue of 5,000 goods (the
// store's own and deleted ones tagged), against its budget (the fastest of
// five runs): once the catalogue is loaded, the picker opens, that is its
// dialog built with every option and drawn, in <= 300 ms. With
// --check-budgets the program fails when the budget is exceeded (run it so
// on a quiet machine; it is no CTest case). It draws offscreen.
#include "pages/finance/goods/widgets/finance_goods_selectors.h"
#include "widgets/common/kelo_multi_picker.h"

#include "bench_budgets.h"

#include <QApplication>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

// The field with its catalogue already loaded, as after its first tap.
class LoadedGoodsSelector : public finance::GoodsSelector {
public:
    explicit LoadedGoodsSelector(QWidget* parent) : GoodsSelector({}, {}, parent) {
        QList<KeloMultiPickerOption> options;
        for (int i = 1; i <= 5000; ++i)
            options << KeloMultiPickerOption{.id = i,
                                             .name = u"招牌奶茶 %1"_s.arg(i),
                                             .payload = QVariantMap{{u"storeId"_s, i % 3 == 0 ? 12 : 0},
                                                                     {u"delState"_s, i % 10 == 0}}};
        finishLoad(std::move(options));
        setShowDel(true);
    }
    using GoodsSelector::pickerArgs;
};

void BM_GoodsPickerOpen(benchmark::State& state) {
    QWidget window;
    window.resize(1024, 768);
    auto* field = new LoadedGoodsSelector(&window);
    window.show();
    QCoreApplication::processEvents();
    if (field->options().size() != 5000) return state.SkipWithError("the catalogue was not loaded");
    for (auto _ : state) {
        auto* dialog = new KeloMultiPickerDialog(field->pickerArgs(), &window);
        dialog->setGeometry(112, 84, 800, 600);
        dialog->show();
        dialog->repaint();
        state.PauseTiming();
        if (dialog->currentOptions().size() != 5000) state.SkipWithError("not every goods listed");
        delete dialog;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GoodsPickerOpen)->Apply(kelo::bench::withMin)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_GoodsPickerOpen", 300}});
}
