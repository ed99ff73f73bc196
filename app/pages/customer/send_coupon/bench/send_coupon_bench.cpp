// The coupon-sending page at the size of a large brand: 500 coupons loaded,
// 100 of them marked. Budgets (the fastest of five runs, so a shared machine
// does not decide): a quantity typed into a row's field, the page drawn
// again, <= 16 ms; the send body of the 100 built from the 500, <= 2 ms.
// With --check-budgets the program fails when a budget is exceeded (run it
// so on a quiet machine; it is no CTest case). It draws offscreen.
#include "fixture_backend/fixture_backend.h"
#include "pages/customer/send_coupon/send_coupon_page.h"
#include "request/kelo_http_manager.h"
#include "request/models/store_models.h"
#include "widgets/common/kelo_text_field.h"

#include "bench_budgets.h"

#include <QApplication>
#include <QTest>

#include <memory>

namespace {

using namespace kelo;

Json envelope(const Json& data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", data}}); }

// The page over 500 coupons from a loopback back-end, 100 marked.
struct Sending {
    Sending() {
        if (!backend.listen().ok()) std::exit(2);
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl()});
        CouponInfoResp coupons;
        for (int i = 0; i < 500; ++i) {
            AssistantCouponListItem c;
            c.id = 9000 + i;
            c.name = QStringLiteral("优惠券 %1").arg(i);
            c.couponType = 1 + i % 7;
            c.content = QStringLiteral("满30元减5元");
            c.effectiveTimeType = 1 + i % 2;
            c.effectiveDayEnd = 30;
            c.storeType = 1 + i % 3;
            c.stock = 100 + i;
            coupons.list << c;
        }
        coupons.count = 500;
        backend.addRule({.path = QStringLiteral("api/member/v1/coupon/list"), .body = envelope(coupons.toJson())});
        // The brand's stores, which the page's store filter asks for.
        AllStoreListModel stores;
        for (int i = 0; i < 20; ++i) {
            AllStoreListItem store;
            store.id = 100 + i;
            store.name = QStringLiteral("门店 %1").arg(i);
            stores.storeList << store;
        }
        Json storeData = stores.toJson();
        storeData.set(QStringLiteral("count"), 20);
        backend.addRule({.path = QStringLiteral("api/store/v1/store/get-list"), .body = envelope(storeData)});
        page = std::make_unique<SendCoupon>(1001);
        page->resize(1024, 768);
        page->show();
        while (page->list()->state().size() != 500 || !page->rowQuantity(9000))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        for (int i = 0; i < 500; i += 5) page->toggleCoupon(9000 + i);
        QCoreApplication::processEvents();
    }
    fixture::FixtureBackend backend;
    std::unique_ptr<SendCoupon> page;
};

Sending& sending() { return kelo::bench::sharedFixture<Sending>(); }

void BM_QuantityChange(benchmark::State& state) {
    Sending& f = sending();
    QWidget* editor = f.page->rowQuantity(9000)->field()->editor();
    int i = 0;
    for (auto _ : state) {
        // A digit typed, then taken back: the quantity goes 1 → 12 → 1.
        QTest::keyClick(editor, i++ % 2 ? Qt::Key_Backspace : Qt::Key_2);
        QCoreApplication::processEvents();
        f.page->repaint();
    }
    if (f.page->list()->totalOf(9000) != 1 && f.page->list()->totalOf(9000) != 12)
        state.SkipWithError("the quantity did not follow the keys");
}
BENCHMARK(BM_QuantityChange)->Apply(kelo::bench::withMin)->Iterations(20);

void BM_SendBody(benchmark::State& state) {
    Sending& f = sending();
    qsizetype sent = 0;
    for (auto _ : state) {
        const Json::Object body = f.page->marks().body(f.page->memberId(), f.page->list()->state());
        sent = Json(body)[u"coupons"].size();
        benchmark::DoNotOptimize(sent);
    }
    if (sent != 100) state.SkipWithError("the body does not hold the 100 marked coupons");
}
BENCHMARK(BM_SendBody)->Apply(kelo::bench::withMin)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_QuantityChange", 16}, {"BM_SendBody", 2}});
}
