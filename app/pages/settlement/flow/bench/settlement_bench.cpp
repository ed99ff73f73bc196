// The checkout's speed budgets (fastest of five runs):
//   - reading a confirm answer of 200 goods lines with every discount block <= 20 ms;
//   - building and writing the 54-key submit body <= 2 ms;
//   - recomputing the client-side bill <= 0.5 ms;
//   - allocating a Douyin coupon of 50 certificates over 200 lines (check and attach) <= 5 ms.
#include "bench_budgets.h"
#include "pages/settlement/flow/order_submit_rp.h"
#include "pages/settlement/flow/settlement_third_party_coupon.h"

#include <QFile>

#include <cstdlib>

namespace {

using kelo::Json;

// Times four steps of the checkout and holds each to a budget in milliseconds. The golden confirm
// answer, blown up to 200 lines, feeds the read benchmark directly and the submit and bill
// benchmarks through a Checkout object; the coupon benchmark makes its own lines. Costly setup
// sits in statics or before the timed loop, so only the step itself is measured. The fixtures are
// needed at run time, and a missing one ends the program with exit code 2.
Json fixture(const char* name) {
    QFile file(QStringLiteral(KELO_MODEL_FIXTURES "/") + QLatin1StringView(name) + QStringLiteral(".json"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "no fixture %s\n", name);
        std::exit(2);
    }
    return *Json::parse(file.readAll());
}

// The golden answer (every block filled) with 200 goods lines, each with a set-meal part.
QByteArray bigConfirmAnswer() {
    Json golden = fixture("OrderConfirmInterface");
    // A reference into golden, so the lines added below are part of what is written at the end.
    Json::Array& goods = golden.find(u"data")->find(u"goods")->toArray();
    // Has to be a copy: the clear() on the next line destroys the element it came from.
    const Json line = goods.front();
    goods.clear();
    for (int i = 0; i < 200; ++i) {
        Json l = line;
        // cartId runs from 1 to 200 and md5 from md5-0 to md5-199, so no two lines share a key.
        // The names hold non-ASCII text, which makes the reader decode multi-byte characters as
        // well.
        l.set(QStringLiteral("cartId"), i + 1);
        l.set(QStringLiteral("md5"), QStringLiteral("md5-%1").arg(i));
        l.set(QStringLiteral("name"), QStringLiteral("招牌奶茶 %1").arg(i));
        goods.push_back(std::move(l));
    }
    return Json::write(golden);
}

void BM_ConfirmAnswerRead(benchmark::State& state) {
    // Built once, outside the timing, even though the benchmark function may be entered several
    // times. Parsing the text and filling the records both happen inside the loop and count
    // together.
    static const QByteArray text = bigConfirmAnswer();
    for (auto _ : state) {
        auto answer = kelo::OrderConfirmInterface::fromJson(*Json::parse(text));
        // Without this check an answer that fails early would pass as a very fast read.
        if (!answer || !answer->data || answer->data->goods.size() != 200) state.SkipWithError("the answer does not read");
        benchmark::DoNotOptimize(answer);
    }
    state.counters["KB"] = double(text.size()) / 1e3;
}
BENCHMARK(BM_ConfirmAnswerRead)->Apply(kelo::bench::withMin);

// The order of members matters: they are destroyed in reverse, so submit goes before the request,
// services, dialogs, confirm and bill it was built with.
struct Checkout {
    kelo::ManualTimerSource clock;
    kelo::OrderConfirmReqRp request;
    kelo::CheckoutServices services;
    kelo::CheckoutSideState side;
    std::unique_ptr<kelo::OrderConfirmRp> confirm;
    std::unique_ptr<kelo::ComputedOdrPriceRp> bill;
    // OrderSubmitRp cannot be built without dialogs. Default futures are enough, since the
    // benchmarks only build the body and never start a payment.
    struct NoDialogs : kelo::PayDialogs {
        kelo::Future<std::optional<kelo::PayStatus>> scanPay(kelo::ScanPayRequest) override { return {}; }
        kelo::Future<std::optional<kelo::PayStatus>> qrPay(kelo::QrPayRequest) override { return {}; }
        kelo::Future<std::optional<kelo::PayStatus>> payResult(double, kelo::PayStatus, kelo::PaySituation) override { return {}; }
    } dialogs;
    std::unique_ptr<kelo::OrderSubmitRp> submit;
    Checkout() {
        request.state() = *kelo::OrderConfirmReq::fromJson(fixture("OrderConfirmReq"));
        // Captures this, so a Checkout must not be copied or moved; the benchmarks keep it as a
        // static object that stays in place.
        services.side = [this] { return &side; };
        services.cashierEquipmentId = [] { return QStringLiteral("EQ-1"); };
        confirm = std::make_unique<kelo::OrderConfirmRp>(request, services);
        // Gives the submit and bill benchmarks a full 200-line answer to work on, with no request
        // sent.
        confirm->setState(*kelo::OrderConfirmInterface::fromJson(*Json::parse(bigConfirmAnswer())));
        bill = std::make_unique<kelo::ComputedOdrPriceRp>(clock);
        // Comes last because it dereferences confirm and bill, which must both exist by then.
        submit = std::make_unique<kelo::OrderSubmitRp>(request, *confirm, *bill, services, dialogs, clock);
    }
};

void BM_SubmitBodyWrite(benchmark::State& state) {
    static Checkout checkout;
    for (auto _ : state) {
        // Building the record and writing it as text are timed together, as the budget covers
        // both.
        QByteArray text = kelo::json::toText(checkout.submit->buildSubmitBody(0));
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SubmitBodyWrite)->Apply(kelo::bench::withMin);

void BM_BillCompute(benchmark::State& state) {
    static Checkout checkout;
    for (auto _ : state) {
        // Calls the calculation directly and not through checkout.bill, so nothing but the
        // computing is timed.
        auto bill = kelo::computeOrderPrice(checkout.request.state(), checkout.confirm->answer());
        benchmark::DoNotOptimize(bill);
    }
}
BENCHMARK(BM_BillCompute)->Apply(kelo::bench::withMin);

void BM_DouyinCouponAllocate(benchmark::State& state) {
    QList<kelo::GoodsCartStruct> lines;
    for (int i = 0; i < 200; ++i) {
        kelo::GoodsCartStruct l;
        l.md5 = QStringLiteral("md5-%1").arg(i);
        // Goods ids run from 100 to 119, so each is found on ten of the 200 lines, with 1 to 3
        // units a line.
        l.goodsId = 100 + i % 20;
        l.goodsUnitPrice = 10 + i % 37;
        l.number = 1 + i % 3;
        lines.append(l);
    }
    kelo::TiktokVerifyGoodsLsModel coupon;
    coupon.couponNum = 50;
    coupon.certificateId = 1;
    QList<kelo::SaleDouyinVerifyCertificatePrepareItem> map;
    // Uses the same 20 ids as the lines: 100 to 109 get three certificates each and 110 to 119
    // two, 50 in all. Every id has at least ten units on the lines, so all certificates can find a
    // place.
    for (int i = 0; i < 50; ++i) map.append({QStringLiteral("enc-%1").arg(i), 100 + i % 20, QStringLiteral("sku"), 1000 + i});
    coupon.goodsMap = map;
    for (auto _ : state) {
        // A new object for each pass, because attaching the coupon changes its state and a second
        // pass would not start from free lines. Creating it and setting the lines is therefore
        // part of the measured time.
        kelo::SettlementThirdPartyCoupon coupons{[] {}};
        coupons.goodsLsSet(lines);
        // The check comes first, as its result is the number of units handed to
        // tiktokCouponVerify.
        const qint64 n = coupons.checkIfTiktokCouponCanUse(coupon);
        coupons.tiktokCouponVerify(coupon, n);
        auto shown = coupons.goodsLsSet(coupons.goodsLs);
        // Makes sure the full work was done; a coupon attached only in part would look faster than
        // it is.
        if (coupons.tiktokCouponLs.size() != 50) state.SkipWithError("not all units were attached");
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_DouyinCouponAllocate)->Apply(kelo::bench::withMin);

}  // namespace

int main(int argc, char** argv) {
    // The budgets are found by name, so a renamed benchmark needs its entry here changed too.
    return kelo::bench::runWithBudgets(argc, argv,
                                       {{"BM_ConfirmAnswerRead", 20},
                                        {"BM_SubmitBodyWrite", 2},
                                        {"BM_BillCompute", 0.5},
                                        {"BM_DouyinCouponAllocate", 5}});
}
