// The member list answers and filters at the sizes the member screens meet,
// each against its budget (the fastest of five runs):
//   - a stored-value order page of 20 orders with 50 custom payment methods,
//     read (parse and model) <= 1 ms;
//   - a brand-coupon page of 500 coupons (the top-up's reward coupons), read
//     <= 5 ms;
//   - each of the ten list filters written and read back (the copy every
//     filter change makes) <= 20 µs.
// With --check-budgets the program fails when a budget is exceeded (run it
// so on a quiet machine; it is no CTest case).
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/apis/member_list_filters.h"
#include "pages/customer/send_coupon/apis/send_coupon_models.h"
#include "request/models/base_api_model.h"

#include "bench_budgets.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

using kelo::Json;

// A fixture that can't be opened ends the program with code 2 before anything is measured, so a
// wrong folder can't pass for a fast run.
Json benchFixture(const char* folder, const char* name) {
    QFile file(QLatin1StringView(folder) + u'/' + QLatin1StringView(name) + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no fixture %s\n", name);
        std::exit(2);
    }
    return *Json::parse(file.readAll());
}

// Wraps the value in the envelope of code, message and data that BaseApiModelEx unpacks in the
// read benchmarks.
Json answerOf(Json data) { return Json::object({{"code", 0}, {"msg", "成功"}, {"data", std::move(data)}}); }

// Grows the golden page to its full size by repeating its first two orders and first two payment
// methods, so the fixture needs two of each. New ids and names keep the entries distinct.
QByteArray storedOrderPage() {
    const Json golden = benchFixture(KELO_CUSTOMER_FIXTURES, "StoredOrderListModel");
    Json::Array orders;
    for (int i = 0; i < 20; ++i) {
        Json o = golden[u"list"].at(i % 2);
        o.set(QStringLiteral("id"), 100000 + i);
        // The index is padded to two digits: order 7 becomes SO202612170007.
        o.set(QStringLiteral("orderNo"), QStringLiteral("SO2026121700%1").arg(i, 2, 10, QChar(u'0')));
        orders.push_back(std::move(o));
    }
    Json::Array methods;
    for (int i = 0; i < 50; ++i) {
        Json m = golden[u"customPaymentList"].at(i % 2);
        m.set(QStringLiteral("id"), 500 + i);
        m.set(QStringLiteral("name"), QStringLiteral("自定义支付 %1").arg(i));
        methods.push_back(std::move(m));
    }
    // Starts from a copy of the golden page, so the keys not replaced here keep the fixture's
    // values.
    Json page = golden;
    page.set(QStringLiteral("customPaymentList"), Json(std::move(methods)));
    page.set(QStringLiteral("list"), Json(std::move(orders)));
    return Json::write(answerOf(std::move(page)));
}

// Same method as the order page: coupons 0 and 1 of the fixture alternate, with ids 10000 to
// 10499.
QByteArray couponPage() {
    const Json golden = benchFixture(KELO_SEND_COUPON_FIXTURES, "CouponInfoResp");
    Json::Array coupons;
    for (int i = 0; i < 500; ++i) {
        Json c = golden[u"list"].at(i % 2);
        c.set(QStringLiteral("id"), 10000 + i);
        c.set(QStringLiteral("name"), QStringLiteral("满减券 %1").arg(i));
        coupons.push_back(std::move(c));
    }
    Json page = golden;
    // Set along with the list, so that the count agrees with the 500 entries.
    page.set(QStringLiteral("count"), 500);
    page.set(QStringLiteral("list"), Json(std::move(coupons)));
    return Json::write(answerOf(std::move(page)));
}

void BM_StoredOrderPageRead(benchmark::State& state) {
    // Static, because the library may call this function several times; the page is built once and
    // stays out of the timed loop.
    static const QByteArray text = storedOrderPage();
    for (auto _ : state) {
        // Parsing the text is inside the loop on purpose, as the budget covers both the parse and
        // the model.
        auto json = Json::parse(text);
        auto page = kelo::BaseApiModelEx<kelo::StoredOrderListModel>::fromJson(*json);
        // The size is checked too, so a page that reads but loses entries is reported as an error
        // and not as a good time.
        if (!page || !page->data || page->data->customPaymentList.size() != 50)
            state.SkipWithError("the page does not read");
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_StoredOrderPageRead)->Apply(kelo::bench::withMin);

void BM_CouponPageRead(benchmark::State& state) {
    static const QByteArray text = couponPage();
    for (auto _ : state) {
        auto json = Json::parse(text);
        auto page = kelo::BaseApiModelEx<kelo::CouponInfoResp>::fromJson(*json);
        if (!page || !page->data || page->data->list.size() != 500) state.SkipWithError("the page does not read");
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_CouponPageRead)->Apply(kelo::bench::withMin);

// A fixed moment gives the filters the same dates, and so the same amount of text, in each run.
const QDateTime kBenchNow(QDate(2026, 12, 17), QTime(10, 30));

template <typename Filter>
void filterCopy(benchmark::State& state, const Filter& filter) {
    // The filter is built by the caller and passed by reference, so the loop times the copy alone
    // and not the making of the initial filter.
    for (auto _ : state) {
        auto copy = kelo::json::copy(filter);
        if (!copy) state.SkipWithError("the filter does not read back");
        // Keeps the optimiser from dropping a copy that nothing else reads.
        benchmark::DoNotOptimize(copy);
    }
}

void BM_StoredOrderListReqCopy(benchmark::State& s) {
    filterCopy(s, kelo::StoredOrderListReq::initial(kBenchNow, QStringLiteral("13800000000")));
}
void BM_MemberCardOrderListReqCopy(benchmark::State& s) {
    filterCopy(s, kelo::MemberCardOrderListReq::initial(kBenchNow));
}
void BM_GiftCardOrderListReqCopy(benchmark::State& s) { filterCopy(s, kelo::GiftCardOrderListReq::initial(kBenchNow)); }
void BM_CouponLogReqCopy(benchmark::State& s) { filterCopy(s, kelo::CouponLogReq::initial(kBenchNow, 77)); }
void BM_BalanceLogReqCopy(benchmark::State& s) { filterCopy(s, kelo::BalanceLogReq::initial(kBenchNow)); }
void BM_CreditLogReqCopy(benchmark::State& s) { filterCopy(s, kelo::CreditLogReq::initial(kBenchNow)); }
void BM_MemberCouponListReqCopy(benchmark::State& s) { filterCopy(s, kelo::MemberCouponListReq::initial(77)); }
void BM_MemberCardManageListReqCopy(benchmark::State& s) { filterCopy(s, kelo::MemberCardManageListReq::initial(77)); }
void BM_MemberGiftManageListReqCopy(benchmark::State& s) { filterCopy(s, kelo::MemberGiftManageListReq::initial(77)); }
void BM_CouponListReqCopy(benchmark::State& s) { filterCopy(s, kelo::CouponListReq::forCouponSending()); }

}  // namespace

// The ten filters are registered one by one, so that each is held to its own entry in the budget
// table.
BENCHMARK(BM_StoredOrderListReqCopy)->Apply(kelo::bench::withMin);
BENCHMARK(BM_MemberCardOrderListReqCopy)->Apply(kelo::bench::withMin);
BENCHMARK(BM_GiftCardOrderListReqCopy)->Apply(kelo::bench::withMin);
BENCHMARK(BM_CouponLogReqCopy)->Apply(kelo::bench::withMin);
BENCHMARK(BM_BalanceLogReqCopy)->Apply(kelo::bench::withMin);
BENCHMARK(BM_CreditLogReqCopy)->Apply(kelo::bench::withMin);
BENCHMARK(BM_MemberCouponListReqCopy)->Apply(kelo::bench::withMin);
BENCHMARK(BM_MemberCardManageListReqCopy)->Apply(kelo::bench::withMin);
BENCHMARK(BM_MemberGiftManageListReqCopy)->Apply(kelo::bench::withMin);
BENCHMARK(BM_CouponListReqCopy)->Apply(kelo::bench::withMin);

int main(int argc, char** argv) {
    // Budgets are in milliseconds: 0.020 is the 20 µs allowed for a filter.
    constexpr double kFilterMs = 0.020;
    // The strings repeat the registered function names. A renamed or added benchmark needs its
    // entry here changed with it.
    return kelo::bench::runWithBudgets(argc, argv,
                                       {{"BM_StoredOrderPageRead", 1.0},
                                        {"BM_CouponPageRead", 5.0},
                                        {"BM_StoredOrderListReqCopy", kFilterMs},
                                        {"BM_MemberCardOrderListReqCopy", kFilterMs},
                                        {"BM_GiftCardOrderListReqCopy", kFilterMs},
                                        {"BM_CouponLogReqCopy", kFilterMs},
                                        {"BM_BalanceLogReqCopy", kFilterMs},
                                        {"BM_CreditLogReqCopy", kFilterMs},
                                        {"BM_MemberCouponListReqCopy", kFilterMs},
                                        {"BM_MemberCardManageListReqCopy", kFilterMs},
                                        {"BM_MemberGiftManageListReqCopy", kFilterMs},
                                        {"BM_CouponListReqCopy", kFilterMs}});
}
