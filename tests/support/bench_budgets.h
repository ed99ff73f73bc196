#pragma once
// Speed budgets of a benchmark program: every benchmark runs five times in
// milliseconds and its fastest run is compared with its budget, so a shared
// machine does not decide. With --check-budgets the program fails when a
// budget is exceeded (run it so on a quiet machine; it is no CTest case).
//
//   BENCHMARK(BM_BillCompute)->Apply(kelo::bench::withMin);
//   int main(int argc, char** argv) { return kelo::bench::runWithBudgets(argc, argv, {{"BM_BillCompute", 0.5}}); }
// A benchmark run at sizes (->Arg(200)->Arg(2000)) has its budgets under
// "BM_Name/200" and its growth from size to size as a Growth entry.
//
// What several benchmarks share (a page over a loopback back-end) is a
// sharedFixture: made on first use and ended when the benchmarks have run,
// inside runWithBudgets, while the application object still lives.
//
//   Page& page() { return kelo::bench::sharedFixture<Page>(); }
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelo::bench {

namespace detail {
inline std::vector<std::function<void()>>& fixtureEnds() {
    static std::vector<std::function<void()>> ends;
    return ends;
}
}  // namespace detail

// The one T of the program's benchmarks. A function-local static would end
// after main has returned, once the application object is gone: widgets,
// sockets and timers deleted then crash the program after its figures, and
// its exit status and the budget lines with it.
template <typename T>
T& sharedFixture() {
    static std::unique_ptr<T> made;
    if (!made) {
        made = std::make_unique<T>();
        detail::fixtureEnds().push_back([] { made.reset(); });
    }
    return *made;
}

// Ends the shared fixtures, the last made first.
inline void endSharedFixtures() {
    auto& ends = detail::fixtureEnds();
    while (!ends.empty()) {
        const std::function<void()> end = std::move(ends.back());
        ends.pop_back();
        end();
    }
}

inline void withMin(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("min", [](const std::vector<double>& v) {
        return *std::min_element(v.begin(), v.end());
    });
}

// Five runs whose slowest is compared with the budget: for a figure that no
// run may pass (the longest hold of the screen, the first time included).
inline void withMax(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ComputeStatistics("max", [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    });
}

// Shows the runs as usual and keeps the "min" of each benchmark, under its
// name and, for a benchmark run at sizes, under "name/size" too. Wall time
// unless the budgets are CPU time of the benchmark's thread (work that a
// helper thread takes off the UI thread does not count then). A benchmark
// whose every run must be within its budget (withMax) is kept by its "max".
class BudgetReporter : public benchmark::ConsoleReporter {
public:
    explicit BudgetReporter(bool cpuTime = false) : cpuTime_(cpuTime) {}
    std::map<std::string, double> minMs;
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || (run.aggregate_name != "min" && run.aggregate_name != "max"))
                continue;
            // In the benchmark's unit (ms).
            const double ms = cpuTime_ ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
            minMs[run.run_name.function_name] = ms;
            if (!run.run_name.args.empty()) minMs[run.run_name.function_name + "/" + run.run_name.args] = ms;
        }
    }

private:
    bool cpuTime_;
};

// How a benchmark run at sizes grows: the time at `to` over the time at
// `from` (benchmark/size names), at most `max` (0: shown, not checked).
struct Growth {
    std::string name;
    std::string from;
    std::string to;
    double max = 0;
};

// Prints each budget and growth; the number exceeded.
inline int reportBudgets(const std::map<std::string, double>& minMs, const std::map<std::string, double>& budgetMs,
                         const std::vector<Growth>& growth = {}) {
    int over = 0;
    for (const auto& [name, budget] : budgetMs) {
        const auto it = minMs.find(name);
        if (it == minMs.end()) continue;
        const bool ok = it->second <= budget;
        std::printf("%-30s %8.3f ms  budget %5.1f ms  %s\n", name.c_str(), it->second, budget, ok ? "ok" : "OVER");
        over += ok ? 0 : 1;
    }
    for (const Growth& g : growth) {
        const auto small = minMs.find(g.name + "/" + g.from);
        const auto large = minMs.find(g.name + "/" + g.to);
        if (small == minMs.end() || large == minMs.end() || small->second <= 0) continue;
        const double ratio = large->second / small->second;
        const bool ok = g.max <= 0 || ratio <= g.max;
        const std::string step = g.to + "/" + g.from;
        if (g.max > 0)
            std::printf("%-30s %-14s %6.1fx  max %5.1fx  %s\n", g.name.c_str(), step.c_str(), ratio, g.max, ok ? "ok" : "OVER");
        else
            std::printf("%-30s %-14s %6.1fx\n", g.name.c_str(), step.c_str(), ratio);
        over += ok ? 0 : 1;
    }
    return over;
}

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

// The CPU time of the whole program (every thread, user and system) while
// its benchmarks ran, at most `maxSeconds`: what a benchmark does around its
// timed part (an answer waited for, a page made again) counts too. A wait
// that turns the event loop without sleeping, or untimed work repeated as
// often as a short timed part needs to fill the library's time, burns a core
// for minutes. 0: not checked.
struct ProgramCpu {
    double maxSeconds = 0;
};

// The CPU time the process has used so far, in seconds.
inline double processCpuSeconds() {
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(used.ru_utime) + seconds(used.ru_stime);
}

inline int runWithBudgets(int argc, char** argv, const std::map<std::string, double>& budgetMs,
                          const std::vector<Growth>& growth = {}, ProgramCpu programCpu = {}) {
    const bool check = initializeWithBudgets(argc, argv);
    BudgetReporter reporter;
    const double cpuBefore = processCpuSeconds();
    const auto wallBefore = std::chrono::steady_clock::now();
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallBefore).count();
    const double cpu = processCpuSeconds() - cpuBefore;
    benchmark::Shutdown();
    endSharedFixtures();
    int over = reportBudgets(reporter.minMs, budgetMs, growth);
    if (programCpu.maxSeconds > 0) {
        const bool ok = cpu <= programCpu.maxSeconds;
        std::printf("%-30s %8.1f s  budget %5.1f s   %s (in %.1f s)\n", "program CPU", cpu, programCpu.maxSeconds,
                    ok ? "ok" : "OVER", wall);
        over += ok ? 0 : 1;
    }
    std::fflush(stdout);  // the budget lines reach a file even if the exit goes wrong
    return check && over > 0 ? 1 : 0;
}

}  // namespace kelo::bench
