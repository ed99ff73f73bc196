// The operator bar's decision over 10,000 generated orders and permission
// sets (every state, type, pay mode, abnormal type, platform, booking and
// fallback combination, cycled): all of them within 50 ms (the fastest of
// five runs, so a shared machine does not decide). With --check-budgets the
// program fails when the budget is exceeded (run it so on a quiet machine;
// it is no CTest case).
#include "pages/order/widgets/operator/order_operator_decision.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <vector>

namespace {

using namespace kelo;

struct BenchCase {
    OrderDetailModel order;
    QSet<QString> perms;
    bool fallback = false;
};

std::vector<BenchCase> generatedCases() {
    const qint64 states[] = {0, 10, 20, 30, 35, 40, -10};
    const qint64 types[] = {0, 1, 2, 3, 4, 5, 6};
    const QStringList keys = {"CheckstandOrder.refund",        "CheckstandOrder.refundOrder",
                              "CheckstandOrder.refundPart",    "CheckstandOrder.accept",
                              "CheckstandOrder.refusal",       "CheckstandOrder.reverseCheckout",
                              "CheckstandOrderMall.refund",    "CheckstandOrderMall.send",
                              "CheckstandOrderMall.finish",    "CheckstandOrderBooking.refund",
                              "CheckstandCustomerPayCode.refund"};
    std::vector<BenchCase> out;
    out.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        BenchCase c;
        OrderDetailModel& o = c.order;
        o.id = i + 1;
        o.state = states[i % 7];
        o.orderType = types[(i / 7) % 7];
        o.payMode = (i / 49) % 2;
        o.abnormalType = qint64((i / 98) % 4);
        o.vazovevOrder.vazovevSource = (i / 392) % 2 ? 9 : 0;
        o.isGoodsBooking = (i / 784) % 2;
        o.isAfterPay = (i / 3) % 5 == 0;
        o.canRefund = i % 2;
        o.canRefundOrder = (i / 2) % 2;
        o.canRefundPartPrice = (i / 4) % 2;
        o.canReverseCheckout = (i / 8) % 2;
        o.refundLogId = i % 3;
        o.deliveryType = i % 11 == 0 ? -1 : 7;
        for (int k = 0; k < keys.size(); ++k)
            if ((i >> (k % 12)) & 1) c.perms.insert(keys[k]);
        c.fallback = (i / 1568) % 2;
        out.push_back(std::move(c));
    }
    return out;
}

void BM_OperatorDecision10k(benchmark::State& state) {
    static const std::vector<BenchCase> cases = generatedCases();
    for (auto _ : state) {
        int buttons = 0;
        for (const BenchCase& c : cases) {
            const OrderOperatorDecision d = decideOrderOperator(
                c.order, {.permissions = &c.perms, .cashierAccountAuth = c.fallback, .showPrintCount = true});
            buttons += int(d.left.size() + d.right.size());
        }
        benchmark::DoNotOptimize(buttons);
    }
}
BENCHMARK(BM_OperatorDecision10k)->Apply(kelo::bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_OperatorDecision10k", 50}});
}
