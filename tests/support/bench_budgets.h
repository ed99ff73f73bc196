#pragma once
// Speed budgets of a benchmark program: every benchmark runs five times in
// milliseconds and its fastest run is compared with its budget, so a shared
// machine does not decide. With --check-budgets the program fails when a
// budget is exceeded (run it so on a quiet machine; it is no CTest case).
//
//   BENCHMARK(BM_BillCompute)->Apply(kelo::bench::withMin);
//   int main(int argc, char** argv) { return kelo::bench::runWithBudgets(argc, argv, {{"BM_BillCompute", 0.5}}); }
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace kelo::bench {

inline void withMin(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });
}

// Shows the runs as usual and keeps the "min" of each benchmark.
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> minMs;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
                minMs[run.run_name.function_name] = run.GetAdjustedRealTime();  // in the benchmark's unit (ms)
    }
};

// Takes --check-budgets out of the arguments and initialises the library
// with the rest; true when the budgets are to be checked.
inline bool initializeWithBudgets(int argc, char** argv) {
    bool check = false;
    static std::vector<char*> args;
    args.clear();
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check-budgets") == 0) check = true;
        else args.push_back(argv[i]);
    }
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    return check;
}

inline int runWithBudgets(int argc, char** argv, const std::map<std::string, double>& budgetMs) {
    const bool check = initializeWithBudgets(argc, argv);
    BudgetReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    int over = 0;
    for (const auto& [name, ms] : reporter.minMs) {
        const auto budget = budgetMs.find(name);
        if (budget == budgetMs.end()) continue;
        const bool ok = ms <= budget->second;
        std::printf("%-26s %8.3f ms  budget %5.1f ms  %s\n", name.c_str(), ms, budget->second, ok ? "ok" : "OVER");
        over += ok ? 0 : 1;
    }
    return check && over > 0 ? 1 : 0;
}

}  // namespace kelo::bench
