// The demo store's confirm of a 200-line cart (plain, spec, weighed and
// set-meal lines, a store discount and wipe-zero), from the request body to
// the answer's text, within 20 ms (the fastest of five runs, so a shared
// machine does not decide). With --check-budgets the program fails when the
// budget is exceeded (run it so on a quiet machine; it is no CTest case).
#include "demo_store/demo_store.h"
#include "pages/settlement/apis/order_confirm_req.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

using kelo::Json;

kelo::fixture::RecordedRequest post(const QString& path, const Json& body) {
    kelo::fixture::RecordedRequest r;
    r.method = "POST";
    r.path = path;
    r.headers = {{"X-Device", "bench"}};
    r.body = Json::write(body);
    return r;
}

Json line(int i) {
    // goods, spec, type: plain, a large latte, weighed nuts, the set meal
    static const qint64 kinds[][3] = {{1, 10, 0}, {9, 92, 0}, {16, 160, 2}, {18, 180, 1}};
    const auto& k = kinds[i % 4];
    Json req = Json::object({{u"channel"_s, 0},
                             {u"goodsId"_s, k[0]},
                             {u"num"_s, 1 + i % 3},
                             {u"weightValue"_s, k[2] == 2 ? 0.35 : 0.0},
                             {u"specId"_s, k[1]},
                             {u"uuid"_s, u"101:%1:%2"_s.arg(k[0]).arg(k[1])},
                             {u"attrStruct"_s, Json::array()},
                             {u"ingredientStruct"_s, Json::array()},
                             {u"type"_s, k[2]},
                             {u"price"_s, 10.0},
                             {u"md5"_s, u"md5-%1"_s.arg(i)},
                             {u"uuidStrForMd5"_s, u"101:%1:%2"_s.arg(k[0]).arg(k[1])},
                             {u"randomSalt"_s, u""_s},
                             {u"number"_s, 0}});
    if (k[2] == 1)
        req.set(u"fixedGoodsCart"_s, Json::array({Json::object({{u"goodsId"_s, 13},
                                                                {u"specId"_s, 130},
                                                                {u"num"_s, 1},
                                                                {u"channel"_s, 0},
                                                                {u"price"_s, 0.0},
                                                                {u"originPrice"_s, 0.0},
                                                                {u"uuid"_s, u"13:130"_s},
                                                                {u"goodsKey"_s, u"13:130"_s},
                                                                {u"name"_s, u"part"_s},
                                                                {u"attrStruct"_s, Json::array()},
                                                                {u"ingredientStruct"_s, Json::array()}})}));
    return req;
}

void BM_Confirm200Lines(benchmark::State& state) {
    kelo::fixture::FixtureBackend backend;
    kelo::demo::DemoStore store(backend, {.seedFolder = kelo::demo::seedDir()});
    if (!store.install()) std::exit(2);
    Json goods = Json::array();
    for (int i = 0; i < 200; ++i) goods.append(line(i));
    const auto added =
        store.respond(post(u"api/store/v1/assistant/cart/batch-add"_s, Json::object({{u"goodsList"_s, goods}})));
    if (!added || added->body[u"code"].toInt() != 0) {
        std::fprintf(stderr, "the cart refused the 200 lines: %s\n",
                     added ? Json::write(added->body).constData() : "no answer");
        std::exit(2);
    }
    // The body the checkout sends: a new checkout's request with the store
    // discount on the order and wipe-zero taken.
    kelo::OrderConfirmReq req = kelo::OrderConfirmReq::initial();
    req.cashierDiscountJoinOrder =
        kelo::AssistantCashierDiscountJoinOrder{.cashierDiscountId = 41, .discountType = 0, .discountValue = 9.5};
    req.priceSmall = kelo::AssistantPriceSmall{true};
    const auto confirm = post(u"api/store/v1/assistant/order/confirm"_s, req.toJson());
    for (auto _ : state) {
        auto reply = store.respond(confirm);
        if (!reply || reply->body[u"code"].toInt() != 0 || reply->body[u"data"][u"goods"].size() != 200) {
            std::fprintf(stderr, "the confirm did not price 200 lines\n");
            std::exit(2);
        }
        QByteArray text = Json::write(reply->body);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_Confirm200Lines)->Apply(kelo::bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_Confirm200Lines", 20.0}});
}
