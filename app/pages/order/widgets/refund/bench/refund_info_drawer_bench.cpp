// The refund records drawer of an order with 50 refund records of 20 goods
// each. BM_RecordsDrawer50x20: the answer drawn and laid out as the drawer
// first shows it (the goods table, the summary cards and the first record
// cards with their goods and tender tables), within 50 ms (the fastest of
// the runs, so a shared machine does not decide); the other cards follow
// a few at a time in the next passes of the event loop.
// BM_RecordsDrawer50x20Whole: until all 50 cards are in (no budget: the
// loop stays free between the slices). With --check-budgets the program
// fails when the budget is exceeded (run it so on a quiet machine; it is no
// CTest case).
#include "pages/order/models/order_refund_record_models.h"
#include "pages/order/widgets/refund/refund_info_drawer.h"
#include "widgets/common/kelo_theme.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace {

using namespace kelo;

OrderRefundInfoModel answerOf(int records, int lines) {
    OrderRefundInfoModel m;
    m.id = 81001;
    m.payInfo.payGoodsTotal = records * lines;
    m.payInfo.payPrice = 10.0 * records * lines;
    m.payInfo.wechatPrice = m.payInfo.payPrice;
    for (int i = 0; i < lines; ++i) {
        RefundOrderDetailNewGoodsItem g;
        g.goodsName = QStringLiteral("商品 %1").arg(i);
        g.attribute = {QStringLiteral("大杯")};
        g.unitPrice = 10;
        g.total = records;
        g.refundTotal = records;
        g.subtotal = 10.0 * records;
        g.refundPrice = g.subtotal;
        m.goods << g;
    }
    for (int r = 0; r < records; ++r) {
        BrandOrderRefundDetailsNewItem rec;
        rec.refundType = 1;
        rec.refundNo = QStringLiteral("TK20261218%1").arg(r, 4, 10, QChar(u'0'));
        rec.status = 2;
        rec.createTime = QStringLiteral("2026-12-18 10:00:00");
        rec.refundTime = QStringLiteral("2026-12-18 10:01:00");
        rec.refundChannelText = QStringLiteral("收银台");
        rec.storeName = QStringLiteral("演示门店");
        rec.manager = QStringLiteral("演示收银员");
        rec.refundReason = QStringLiteral("顾客不想要了");
        for (int i = 0; i < lines; ++i)
            rec.refundGoods << BrandOrderRefundDetailsNewItemGoodsItem{
                {QStringLiteral("大杯")}, QStringLiteral("商品 %1").arg(i), {}, QString(), 10, 1};
        rec.refundPrice.refundWechatPrice = 10.0 * lines;
        rec.refundPrice.refundCashPrice = 0;
        rec.refundPrice.refundPayPrice = 10.0 * lines;
        m.refundDetail << rec;
    }
    m.refundGoodsTotal = records * lines;
    m.refundPrice = 10.0 * records * lines;
    m.refundWechat = m.refundPrice;
    return m;
}

void drawRecords(benchmark::State& state, bool whole) {
    KeloScale::setScreenSize({1024, 768});
    const OrderRefundInfoModel answer = answerOf(50, 20);
    for (auto _ : state) {
        state.PauseTiming();
        auto* drawer = new RefundInfoDrawer(0);
        drawer->resize(RefundInfoDrawer::kWidth, 768);
        drawer->show();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        drawer->showInfo(answer);
        QCoreApplication::sendPostedEvents();  // the layout of what was built
        if (whole)
            while (!drawer->loaded()) QCoreApplication::processEvents();
        state.PauseTiming();
        while (!drawer->loaded()) QCoreApplication::processEvents();
        if (drawer->recordCards().size() != 50) state.SkipWithError("the records were not drawn");
        delete drawer;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
void BM_RecordsDrawer50x20(benchmark::State& state) { drawRecords(state, false); }
void BM_RecordsDrawer50x20Whole(benchmark::State& state) { drawRecords(state, true); }
BENCHMARK(BM_RecordsDrawer50x20)->Apply(kelo::bench::withMin)->Iterations(10);
BENCHMARK(BM_RecordsDrawer50x20Whole)->Apply(kelo::bench::withMin)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_RecordsDrawer50x20", 50}});
}
