// Decimal operations on money-like operands; the budget is 5 million
// operations a second.
#include "utils/decimal.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

using kelo::Decimal;
using kelo::DecimalMethod;

// Prices with up to two fraction digits, rates and quantities, and 4-digit
// amounts as multiplications leave them.
struct Operands {
    std::vector<double> prices, factors, amounts;
};

const Operands& operands() {
    static const Operands v = [] {
        std::mt19937_64 rng(1);
        const double factors[] = {0.85, 0.9, 0.5, 1.5, 2, 3, 0.95, 0.88};
        Operands out;
        for (int i = 0; i < 4096; ++i) {
            out.prices.push_back(double(rng() % 1'000'000) / 100.0);  // 0.00 .. 9999.99
            out.factors.push_back(factors[rng() % 8]);
            out.amounts.push_back(double(rng() % 100'000'000) / 10000.0);  // 0.0000 .. 9999.9999
        }
        return out;
    }();
    return v;
}

void withMin(benchmark::internal::Benchmark* b) {
    b->Repetitions(5)->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

template <typename Op>
void run(benchmark::State& state, Op op) {
    const Operands& v = operands();
    size_t i = 0;
    for (auto _ : state) {
        const size_t k = i & 4095;
        benchmark::DoNotOptimize(op(v.prices[k], v.prices[(i + 1) & 4095], v.factors[k], v.amounts[k]));
        ++i;
    }
    state.SetItemsProcessed(qint64(state.iterations()));
}

void BM_Add(benchmark::State& s) { run(s, [](double a, double b, double, double) { return Decimal::add(a, b); }); }
void BM_Subt(benchmark::State& s) { run(s, [](double a, double b, double, double) { return Decimal::subt(a, b); }); }
void BM_Multi(benchmark::State& s) { run(s, [](double a, double, double f, double) { return Decimal::multi(a, f); }); }
void BM_Div(benchmark::State& s) { run(s, [](double a, double b, double, double) { return Decimal::div(a, b + 1); }); }
void BM_ToFixed(benchmark::State& s) { run(s, [](double, double, double, double x) { return *Decimal::toFixed(x, 2); }); }
void BM_GetNumMulti(benchmark::State& s) {
    run(s, [](double a, double, double f, double) { return *Decimal::getNum(DecimalMethod::multi, a, f); });
}
void BM_Truncate(benchmark::State& s) {
    run(s, [](double, double, double, double x) { return Decimal::truncate(x, 2).toReal(); });
}
// Operands with floating-point noise take the text path.
void BM_AddNoisy(benchmark::State& s) {
    run(s, [](double a, double b, double, double) { return Decimal::add(a * 0.1, b); });
}

// A cart line as the screens price it: price times quantity, a discount
// rate, the sum with the running total and the result to 2 digits; each
// iteration counts as its five operations.
void BM_CartLineMix(benchmark::State& state) {
    const Operands& v = operands();
    size_t i = 0;
    double total = 0;
    for (auto _ : state) {
        const size_t k = i & 4095;
        const double line = Decimal::multi(v.prices[k], double(1 + (i & 7)));
        const double discounted = Decimal::multi(line, v.factors[k]);
        const double share = Decimal::div(discounted, double(1 + (i & 3)));
        total = Decimal::add(total, share);
        if ((i & 63) == 63) total = 0;  // a new cart
        benchmark::DoNotOptimize(*Decimal::toFixed(Decimal::subt(total, v.prices[(i + 7) & 4095]), 2));
        ++i;
    }
    state.SetItemsProcessed(qint64(state.iterations()) * 6);
}

BENCHMARK(BM_CartLineMix)->Apply(withMin);
BENCHMARK(BM_Add)->Apply(withMin);
BENCHMARK(BM_Subt)->Apply(withMin);
BENCHMARK(BM_Multi)->Apply(withMin);
BENCHMARK(BM_Div)->Apply(withMin);
BENCHMARK(BM_ToFixed)->Apply(withMin);
BENCHMARK(BM_GetNumMulti)->Apply(withMin);
BENCHMARK(BM_Truncate)->Apply(withMin);
BENCHMARK(BM_AddNoisy)->Apply(withMin);

}  // namespace

// The budget is a rate (items a second, shown with each run), so there is no
// time budget to check; --check-budgets is taken as every program takes it.
int main(int argc, char** argv) { return kelo::bench::runWithBudgets(argc, argv, {}); }
