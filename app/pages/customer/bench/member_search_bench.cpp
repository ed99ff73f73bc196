// The member record at the rate the sale and the member screens read it:
// 1,000 lookups' members (the golden one with new ids, names and balances)
// each read from its answer's value and written back as JSON text, <= 10 ms,
// that is at least 100,000 records a second on one core (the fastest of
// five runs). Parsing the answer's text is the HTTP client's and is left out.
// With --check-budgets the program fails when the budget is exceeded (run it
// so on a quiet machine; it is no CTest case).
#include "pages/customer/apis/member_search_model.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using kelo::Json;

std::vector<Json> memberValues() {
    QFile file(QStringLiteral(KELO_MODEL_FIXTURES "/MemberSearchModel.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no MemberSearchModel fixture\n");
        std::exit(2);
    }
    const Json golden = *Json::parse(file.readAll());
    std::vector<Json> members;
    for (int i = 0; i < 1000; ++i) {
        Json member = golden;
        member.set(QStringLiteral("id"), 100000 + i);
        member.set(QStringLiteral("name"), QStringLiteral("会员 %1").arg(i));
        member.set(QStringLiteral("mobile"), QStringLiteral("138%1").arg(i, 8, 10, QChar(u'0')));
        member.set(QStringLiteral("balance"), 10 + i * 0.25);
        members.push_back(std::move(member));
    }
    return members;
}

void BM_MemberReadWrite1000(benchmark::State& state) {
    static const std::vector<Json> members = memberValues();
    for (auto _ : state) {
        qsizetype bytes = 0;
        for (const Json& value : members) {
            auto member = kelo::MemberSearchModel::fromJson(value);
            if (!member) {
                state.SkipWithError("a member does not read");
                break;
            }
            bytes += kelo::json::toText(*member).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["records"] = benchmark::Counter(double(members.size()) * double(state.iterations()),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MemberReadWrite1000)->Apply(kelo::bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_MemberReadWrite1000", 10}});
}
