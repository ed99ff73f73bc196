// The order detail's speed: the group-buy coupon tags dealt over 500 goods
// lines and 200 coupons within 5 ms, and the detail page of an order of 200
// goods lines, 30 group-order guests and 20 tenders rebuilt on its
// controller's change and painted at 1024 × 700 within 50 ms, the fastest
// of five runs. With --check-budgets the program fails when a budget is
// exceeded (run it so on a quiet machine; it is no CTest case). It draws
// offscreen.
#include "fixture_backend/fixture_backend.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/order/widgets/detail/order_detail.h"
#include "pages/order/widgets/detail/order_detail_values.h"
#include "request/kelo_http_manager.h"
#include "widgets/common/kelo_theme.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QPixmap>

namespace {

using namespace kelo;

OrderDetailGoodsItem benchLine(int i) {
    OrderDetailGoodsItem line;
    line.goodsId = 100 + i;
    line.goodsName = QStringLiteral("Goods %1").arg(i);
    line.goodsType = i % 7 == 0 ? 2 : 0;
    line.unitPrice = 12.8;
    line.total = 1 + i % 3;
    line.weightValue = 0.355;
    line.weightUnitText = QStringLiteral("kg");
    line.subtotal = 25.6;
    line.md5 = QStringLiteral("md5-%1").arg(i % 50);
    line.attribute = {QStringLiteral("Less ice")};
    line.remark = i % 5 == 0 ? QStringLiteral("No onion") : QString();
    return line;
}

OrderDetailModel benchOrder(int lines, int guests, int tenders) {
    OrderDetailModel o;
    o.id = 1;
    o.orderType = 2;
    o.state = 40;
    o.code = QStringLiteral("A001");
    o.storeName = QStringLiteral("Store");
    o.storeDeskTitle = QStringLiteral("A08");
    o.orderNo = QStringLiteral("202612171002130001");
    o.vazovevOrder.vazovevSource = 0;
    for (int i = 0; i < lines; ++i) o.goods.append(benchLine(i));
    o.customPayData.emplace();
    for (int i = 0; i < tenders; ++i)
        o.customPayData->append({.customPayType = i, .customPayPrice = 1.5, .customPayName = QStringLiteral("Tender %1").arg(i)});
    o.incomePriceInfo.customPayData = o.customPayData;
    o.isSpliceOrder = guests > 0 ? 1 : 0;
    for (int g = 0; g < guests; ++g) {
        OrderDetailSpliceOrderDish dish;
        dish.dishId = g + 1;
        dish.nickname = QStringLiteral("Guest %1").arg(g);
        dish.subtotal = 30;
        dish.isExpanded = g % 2 == 0;
        dish.packPrice = 1;
        for (int i = 0; i < lines / std::max(1, guests); ++i) dish.goodsList.append(benchLine(g * 10 + i));
        o.spliceOrderDish.append(dish);
    }
    return o;
}

void BM_CouponDealer(benchmark::State& state) {
    QList<OrderDetailGoodsItem> lines;
    for (int i = 0; i < 500; ++i) lines.append(benchLine(i));
    OrderDetailSaleDouyinVerifyInfo douyin;
    douyin.douyinVerifyCouponInfo.emplace();
    OrderDetailSaleMeituanVerifyInfo meituan;
    for (int i = 0; i < 100; ++i) {
        OrderDetailSaleDouyinVerifyInfoCouponInfo d;
        d.md5 = QStringLiteral("md5-%1").arg(i % 50);
        d.skuId = QStringLiteral("sku-%1").arg(i);
        d.title = QStringLiteral("Coupon");
        douyin.douyinVerifyCouponInfo->append(d);
        OrderDetailSaleMeituanVerifyInfoCouponInfo m;
        m.md5 = d.md5;
        m.meituanCouponId = i;
        m.title = QStringLiteral("Deal");
        meituan.meituanVerifyCouponInfo.append(m);
    }
    for (auto _ : state) benchmark::DoNotOptimize(thirdCouponVerifyGoodsDealer(lines, &douyin, &meituan));
}
BENCHMARK(BM_CouponDealer)->Apply(kelo::bench::withMin);

// The detail page as the order list shows it, at 1024 × 700: the fixture
// back-end answers the order once; each run is the controller's change
// signal, the page rebuilt, laid out and painted as the window shows it.
struct PageFixture {
    PageFixture() {
        if (!backend.listen().ok()) std::exit(2);
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl()});
        const Json order = benchOrder(200, 30, 20).toJson();
        backend.addRule({.method = "GET", .path = QStringLiteral("api/order/v1/order/detail"),
                         .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", order}})});
        backend.addRule({.method = "GET", .path = QStringLiteral("api/brand/v1/printer/store/brandPrinterTimesLogList"),
                         .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"list", Json::array({})}})}})});
        window.resize(1024, 700);
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* list = new QWidget(&window);  // where the order list stands
        list->setFixedWidth(360);
        row->addWidget(list);
        page = new OrderDetail(&rp, nullptr, std::nullopt, &window);
        row->addWidget(page, 1);
        window.show();
        bool done = false;
        QObject receiver;
        rp.fetch(1).then(&receiver, [&](bool) { done = true; });
        QElapsedTimer waited;
        waited.start();
        while (!done && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        loaded = rp.orderDetail().has_value();
    }
    fixture::FixtureBackend backend;
    OrderDetailRp rp;
    QWidget window;
    OrderDetail* page = nullptr;
    bool loaded = false;
};

void BM_DetailBuildAndPaint(benchmark::State& state) {
    KeloScale::setScreenSize({1024, 700});
    // Never destroyed: its widgets must not outlive the application object.
    static PageFixture& f = *new PageFixture;
    if (!f.loaded) {
        state.SkipWithError("the order detail did not load");
        return;
    }
    QPixmap canvas(f.window.size());
    if (qEnvironmentVariableIsSet("KELO_BENCH_COUNT_WIDGETS")) {
        std::fprintf(stderr, "widgets %d left %d right %d\n", int(f.page->findChildren<QWidget*>().size()),
                     int(f.page->leftPane()->findChildren<QWidget*>().size()),
                     int(f.page->rightPane()->findChildren<QWidget*>().size()));
    }
    for (auto _ : state) {
        emit f.rp.changed();
        // What the event loop does before the next frame: the new widgets'
        // polish and layout, the old page's deletion.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        f.window.render(&canvas);
        benchmark::DoNotOptimize(canvas.cacheKey());
    }
}
BENCHMARK(BM_DetailBuildAndPaint)->Apply(kelo::bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_CouponDealer", 5.0}, {"BM_DetailBuildAndPaint", 50.0}});
}
