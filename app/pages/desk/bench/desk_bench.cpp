// The desk console at the sizes a large restaurant reaches, each against its
// budget (the fastest of five runs, so a shared machine does not decide):
//   - a desk-list answer of 300 desks with the counts per state and the
//     unpaid totals, read (parse and model) <= 5 ms;
//   - priceCalc with all five fee types over a 200-line cart <= 2 ms, the
//     timed fee's timer request excluded (a reverse checkout without a paid
//     order asks for none).
// With --check-budgets the program fails when a budget is exceeded (run it
// so on a quiet machine; it is no CTest case).
#include "pages/desk/api/desk_models.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "request/models/base_api_model.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using kelo::Json;

// Builds the answer as text, so the benchmark pays for parsing as well as for the model. The
// remainders vary the desks without randomness, which keeps the text the same on each run: desk
// 77, for example, has state 2, is marked merged (77 % 7 is 0) and carries a merge target id (77 %
// 11 is 0), while desk 78 has null in both fields.
QByteArray deskListAnswer() {
    Json::Array desks;
    for (int i = 0; i < 300; ++i) {
        Json d = Json::object({{"deskOrderId", 90000 + i},
                               {"diningNum", i % 9},
                               {"floorName", 1 + i % 3},
                               {"holdNum", 4 + i % 6},
                               {"id", 1000 + i},
                               {"name", QStringLiteral("大厅 %1").arg(i % 12)},
                               {"orderGoodsNum", i % 17},
                               {"price", 12.5 * (i % 40)},
                               {"refundGoodsNum", i % 2},
                               {"state", i % 5},
                               {"isMerge", i % 7 == 0 ? Json(1) : Json()},
                               {"title", QStringLiteral("A%1").arg(i)},
                               {"forbid", false},
                               {"mergeDeskAimOrderId", Json()},
                               {"mergeDeskAimDeskId", i % 11 == 0 ? Json(1001) : Json()},
                               {"mergeDeskAimTitle", Json()},
                               {"mergeDeskFromTitle", Json()},
                               {"isPreOrder", Json()},
                               {"preOrderCartId", Json()}});
        desks.push_back(std::move(d));
    }
    // The counts agree with the desks above: i % 5 spreads 300 desks over five states, 60 in each.
    Json data = Json::object({{"list", Json(std::move(desks))},
                              {"stateList", Json::object({{"all", 300}, {"closed", 60}, {"empty", 60}, {"waitEmpty", 60},
                                                          {"waitOrder", 60}, {"waitPay", 60}})},
                              {"noPayDeskNum", 180},
                              {"diningNum", 800},
                              {"orderPay", 23456.75}});
    return Json::write(Json::object({{"code", 0}, {"msg", "成功"}, {"data", std::move(data)}}));
}

// Shared set-up of both benchmarks. The lambda receives one value per repetition, five here, and
// reports the smallest as "min"; the unit is milliseconds, as in kBudgetMs.
void withMin(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });
}

void BM_DeskListRead(benchmark::State& state) {
    // Static, so the text is built once and outside the timed loop, however often the function is
    // called for its repetitions.
    static const QByteArray text = deskListAnswer();
    for (auto _ : state) {
        auto json = Json::parse(text);
        auto list = kelo::BaseApiModelEx<kelo::DeskListForConsole>::fromJson(*json);
        // Guards the measurement: an answer that fails to read, or reads short, would otherwise
        // count as a very fast run.
        if (!list || !list->data || list->data->list.size() != 300) state.SkipWithError("the desk list does not read");
        benchmark::DoNotOptimize(list);
    }
    // Thousands of bytes, not units of 1024.
    state.counters["KB"] = double(text.size()) / 1e3;
}
BENCHMARK(BM_DeskListRead)->Apply(withMin);

QList<kelo::GoodsCartStruct> bigCart() {
    QList<kelo::GoodsCartStruct> lines;
    for (int i = 0; i < 200; ++i) {
        kelo::GoodsCartStruct l;
        l.goodsId = 100 + i;
        l.goodsName = QStringLiteral("招牌菜 %1").arg(i);
        l.number = 1 + i % 3;
        l.unitPrice = 9.9 + i % 13;
        l.totalPrice = l.unitPrice * double(l.number);
        l.goodsType = i % 10 == 0 ? 2 : 0;
        l.weightValue = i % 10 == 0 ? 0.35 : 0;
        l.uuid = QStringLiteral("u-%1").arg(i);
        l.md5 = QStringLiteral("m-%1").arg(i);
        lines.append(l);
    }
    return lines;
}

// Fills all five fee slots with join set; the benchmark checks that five fees come out of it.
kelo::DeskServiceFeeResp allFees() {
    kelo::DeskServiceFeeResp r;
    // A chosen fee of a base price, per order or per guest.
    auto flat = [](qint64 id, double basePrice, qint64 cashierDiscount, const QString& name) {
        kelo::AssistantDeskServiceType0 fee;
        fee.basePrice = basePrice;
        fee.cashierDiscount = cashierDiscount;
        fee.id = id;
        fee.join = true;
        fee.name = name;
        return fee;
    };
    r.serviceType0 = flat(1, 5, 1, QStringLiteral("每单"));
    r.serviceType1 = flat(2, 2.35, 0, QStringLiteral("每人"));
    kelo::AssistantDeskServiceType2 rate;
    rate.baseRate = 10;
    rate.goodsType = 2;
    rate.goodsIds = {101, 150, 199};
    rate.id = 3;
    rate.join = true;
    rate.serviceLimit = 200;
    rate.serviceLimitHas = 1;
    r.serviceType2 = rate;
    kelo::AssistantDeskServiceType3 min;
    min.basePrice = 5000;
    min.goodsType = 1;
    // The even ids from 100 to 298, so half of the cart's 200 lines are in this list. The long
    // list makes the goods lookup part of the measured work.
    for (int i = 0; i < 100; ++i) min.goodsIds.append(100 + 2 * i);
    min.id = 4;
    min.join = true;
    r.serviceType3 = min;
    kelo::AssistantDeskServiceType4 timed;
    timed.id = 5;
    timed.join = true;
    timed.price = 12.5;
    r.serviceType4 = timed;
    return r;
}

void BM_PriceCalcAllFiveFees(benchmark::State& state) {
    kelo::ProviderScope scope;
    auto env = std::make_shared<kelo::DeskServiceFeeEnv>();
    const QList<kelo::GoodsCartStruct> cart = bigCart();
    // The environment stands in for the application: no desk in service, and the cart lines come
    // from the lambda's own copy of the list.
    env->deskInService = [] { return kelo::AssistantDeskItem::none(); };
    env->settleCartType = [] { return qint64(0); };
    env->orderReverseLines = [cart] { return cart; };
    env->money = [](double v) { return QString::number(v); };
    // The override has to be in place before the fee providers are read, since they work from this
    // environment.
    scope.overrideWith(kelo::deskServiceFeeEnvProvider, env);
    // Resolving the fees comes before the timed loop, so only priceCalc is measured. The
    // "orderReverse" route goes with the orderReverseLines set above.
    scope.read(kelo::deskServiceFeeInfoRpProvider)->serviceFeeResolve(allFees(), 4, QStringLiteral("orderReverse"));
    kelo::SelectedDeskServiceFeeRp* selected = scope.read(kelo::selectedDeskServiceFeeRpProvider);
    // With fewer fees the calculation would be cheaper and the budget would prove nothing, so the
    // run is marked as an error before the loop starts.
    if (selected->state().size() != 5) state.SkipWithError("the five fees are not there");
    for (auto _ : state) {
        kelo::ServiceFeeMap totals = selected->priceCalc();
        benchmark::DoNotOptimize(totals);
    }
}
BENCHMARK(BM_PriceCalcAllFiveFees)->Apply(withMin);

// The keys are the function names as BENCHMARK registers them; renaming a benchmark means changing
// its key too.
const std::map<std::string, double> kBudgetMs = {{"BM_DeskListRead", 5}, {"BM_PriceCalcAllFiveFees", 2}};

}  // namespace

int main(int argc, char** argv) {
    // Created before the benchmarks run and alive until they end; no window is needed, so the core
    // application is enough.
    QCoreApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, kBudgetMs);
}
