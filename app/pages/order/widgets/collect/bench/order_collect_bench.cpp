// Opening the collect dialog of an order of 100 goods lines, each with
// options and a set-meal part: built, shown, both customer-display messages
// made and sent, and its collect information loaded from a loopback
// back-end and applied. Budget: <= 100 ms (the fastest of five runs, so a
// shared machine does not decide). With --check-budgets the program fails
// when the budget is exceeded (run it so on a quiet machine; it is no CTest
// case). It draws offscreen.
#include "fixture_backend/fixture_backend.h"
#include "pages/order/widgets/collect/order_collect_dialog.h"
#include "request/kelo_http_manager.h"

#include "bench_budgets.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

using namespace kelo;

OrderDetailModel bigOrder() {
    OrderDetailModel o;
    o.id = 77;
    o.shouldPrice = 1288.5;
    o.goodsPrice = 1300;
    o.discountPrice = 11.5;
    for (int i = 0; i < 100; ++i) {
        OrderDetailGoodsItem g;
        g.goodsId = 1000 + i;
        g.goodsName = QStringLiteral("招牌奶茶 %1").arg(i);
        g.total = 1 + i % 3;
        g.unitPrice = 12.5;
        g.subtotal = 12.5 * double(g.total);
        g.optionName = QStringLiteral("大杯");
        g.attribute = {QStringLiteral("少冰"), QStringLiteral("七分糖")};
        g.ingredient = {QStringLiteral("珍珠")};
        g.md5 = QStringLiteral("md5-%1").arg(i);
        OrderDetailGoodsItem part;
        part.goodsName = QStringLiteral("小料 %1").arg(i);
        part.total = 1;
        g.subGoods = QList<OrderDetailGoodsItem>{part};
        o.goods << g;
    }
    return o;
}

struct Fixture {
    Fixture() {
        if (!backend.listen().ok()) std::exit(2);
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl()});
        backend.addRule({.method = "GET", .path = QStringLiteral("api/store/v1/assistant/order/after-pay-info"),
                         .body = Json::object({{"code", 0}, {"msg", "ok"},
                                               {"data", Json::object({{"orderId", 77}, {"orderNo", "A77"}, {"canCollect", true},
                                                                      {"payPrice", 1288.5}, {"memberId", 0},
                                                                      {"memberName", ""}, {"memberMobile", ""},
                                                                      {"paymentWay", Json::array({1, 2, 3})},
                                                                      {"payments", Json::array({4, 2})}})}})});
        backend.addRule({.method = "GET", .path = QStringLiteral("api/store/v1/assistant/payment/storeCustomPaymentAvailable"),
                         .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"list", Json::array({})}})}})});
    }
    fixture::FixtureBackend backend;
    CustomPaymentListRp customs;
    ManualTimerSource clock;
    int messages = 0;
};

void BM_OpenCollectDialog(benchmark::State& state) {
    static Fixture f;
    const OrderDetailModel order = bigOrder();
    for (auto _ : state) {
        OrderCollectEnv env;
        env.services.display = [](const QString&, const QVariantMap&) { ++f.messages; };
        env.timers = &f.clock;
        env.customPayments = &f.customs;
        auto* dialog = new OrderCollectDialog(order, env);
        dialog->show();
        QElapsedTimer waited;
        waited.start();
        while (!dialog->loaded() && waited.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        dialog->repaint();
        if (!dialog->loaded()) state.SkipWithError("the collect information did not load");
        delete dialog;
    }
}
BENCHMARK(BM_OpenCollectDialog)->Apply(kelo::bench::withMin)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_OpenCollectDialog", 100}});
}
