// The saved-liquor detail against its budget (the fastest of five runs): a
// detail of 50 goods lines shown and drawn within 50 ms of its answer. With
// --check-budgets the program fails when the budget is exceeded (run it so
// on a quiet machine; it is no CTest case). It draws offscreen.
#include "pages/save_liquor/save_liquor_order_ls.h"
#include "pages/save_liquor/state/save_liquor_state.h"
#include "provider/provider_scope.h"

#include "bench_budgets.h"

#include <QApplication>

namespace {

using namespace kelo;
using namespace Qt::StringLiterals;

SaveLiquorOrderDetailResp fiftyLines(qint64 id) {
    SaveLiquorOrderDetailResp d;
    d.id = id;
    d.orderNo = u"SL20261219%1"_s.arg(id);
    d.memberId = 1001;
    d.memberName = u"张小满"_s;
    d.memberMobile = u"13800000001"_s;
    d.createTime = u"2026-12-19 10:00:00"_s;
    for (int i = 0; i < 50; ++i) {
        SaveLiquorOrderGoods g;
        g.goodsId = 8000 + i;
        g.goodsName = u"茅台飞天 53度 %1"_s.arg(i);
        g.optionId = i % 3 == 0 ? 0 : 8100 + i;
        g.optionName = u"500ml"_s;
        g.num = 6;
        g.surplusNum = i % 4;
        g.expireDate = i % 5 == 0 ? u"0000-00-00"_s : u"2027-01-17"_s;
        g.isExpired = i % 7 == 0;
        g.canSell = i % 2;
        d.orderGoods << g;
    }
    return d;
}

void BM_DetailOfFiftyLines(benchmark::State& state) {
    ProviderScope scope;
    QWidget window;
    scope.attachTo(&window);
    window.resize(664, 700);
    SaveLiquorDetailRp detail;
    auto* panel = new SaveLiquorOrderDetail(&detail, &window);
    panel->setGeometry(0, 0, 664, 700);
    window.show();
    QCoreApplication::processEvents();
    qint64 id = 1;
    for (auto _ : state) {
        detail.showDetail(fiftyLines(id++));
        QCoreApplication::sendPostedEvents();
        window.repaint();
    }
}
BENCHMARK(BM_DetailOfFiftyLines)->Apply(kelo::bench::withMin)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_DetailOfFiftyLines", 50}});
}
