// The member sales' speed. Budgets (the fastest of five runs, so a shared
// machine does not decide): with 50 tiers a tier change (the tier list and
// the rewards), a print change (the footer alone), a payment tile chosen (no
// section) or a bonus of the cashier's own (the rewards alone) in <= 8 ms,
// each failing when it rebuilt another section; the bonus-coupon dialog
// with 500 coupons opens in <= 200 ms and toggles one in <= 16 ms; one
// pay-status check of a running poll, answer handled, in <= 1 ms. With
// --check-budgets the program fails when a budget is exceeded (run it so on
// a quiet machine; it is no CTest case). It draws offscreen.
#include "pages/customer/member_deposit/member_deposit_page.h"
#include "pages/customer/member_deposit/member_deposit_rewards.h"
#include "pages/customer/member_deposit/state/member_deposit_notifier.h"
#include "fixture_backend/fixture_backend.h"
#include "request/kelo_http_manager.h"
#include "utils/json/json.h"

#include "bench_budgets.h"

#include <QApplication>

#include <memory>

namespace {

using namespace kelo;

AssistantBalanceStoredItem tier(int i) {
    AssistantBalanceStoredItem t;
    t.id = 100 + i;
    t.price = 100.0 * (i + 1);
    t.name = QStringLiteral("充%1送%2").arg(100 * (i + 1)).arg(10 * (i + 1));
    t.reward.couponReward.value = QList<AssistantCouponRewardItem>{};
    t.firstReward.couponReward.value = QList<AssistantCouponRewardItem>{};
    t.reward.balanceReward = {.open = true, .value = 10.0 * (i + 1)};
    return t;
}

Json envelope(const Json& data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", data}}); }

// The top-up's state with 50 tiers and 500 coupons from a loopback back-end,
// its three sections built over it.
struct TopUp {
    TopUp() : deposit({}, clock) {
        if (!backend.listen().ok()) std::exit(2);
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl()});
        MemberDepositInfoResp info;
        for (int i = 0; i < 50; ++i) info.list << tier(i);
        info.balanceCustomRule = {.open = 1, .rechargeSection = 0, .minPrice = 1, .maxPrice = 1, .isMatchRule = 1,
                                  .rewardType = {1, 2, 3}};
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/member/assistantMemberBalance"),
                         .body = envelope(info.toJson())});
        CouponInfoResp coupons;
        for (int i = 0; i < 500; ++i) {
            AssistantCouponListItem c;
            c.id = 9000 + i;
            c.name = QStringLiteral("优惠券 %1").arg(i);
            c.couponType = 1 + i % 3;
            c.couponPrice = 500 + i;
            coupons.list << c;
        }
        coupons.count = 500;
        backend.addRule({.path = QStringLiteral("api/member/v1/coupon/list"), .body = envelope(coupons.toJson())});
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/member/assistantMemberCustomBalanceReward"),
                         .body = envelope(tier(0).toJson())});
        bool loaded = false;
        deposit.handleMemberDepositLsGet().then(&deposit, [&loaded](bool) { loaded = true; });
        while (!loaded) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        list = std::make_unique<MemberDepositCategoryList>(&deposit);
        rewards = std::make_unique<MemberDepositRewardList>(&deposit);
        footer = std::make_unique<MemberDepositFooter>(&deposit);
        list->resize(360, 700);
        rewards->resize(279, 700);
        list->show();
        rewards->show();
        footer->show();
        QCoreApplication::processEvents();
    }
    fixture::FixtureBackend backend;
    ManualTimerSource clock;
    MemberDepositNotifier deposit;
    std::unique_ptr<MemberDepositCategoryList> list;
    std::unique_ptr<MemberDepositRewardList> rewards;
    std::unique_ptr<MemberDepositFooter> footer;
};

TopUp& topUp() { return kelo::bench::sharedFixture<TopUp>(); }

void BM_TierChange(benchmark::State& state) {
    TopUp& f = topUp();
    int i = 0;
    for (auto _ : state) {
        const auto& tiers = f.deposit.memberDepositLs();
        f.deposit.handleDepositSelect(tiers[1 + i++ % (tiers.size() - 1)]);
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TierChange)->Apply(kelo::bench::withMin)->Iterations(20);

// The print choice leaves the tiers and the rewards alone.
void BM_PrintChange(benchmark::State& state) {
    TopUp& f = topUp();
    for (auto _ : state) {
        f.deposit.handlePrintDepositChoose();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PrintChange)->Apply(kelo::bench::withMin)->Iterations(20);

// A payment tile chosen: no section is built again.
void BM_TileChange(benchmark::State& state) {
    TopUp& f = topUp();
    const int tiers = f.list->builds(), rewards = f.rewards->builds();
    int i = 0;
    for (auto _ : state) {
        f.deposit.handleSelectedCustomPaymentUpdate(101 + i++ % 2);
        QCoreApplication::processEvents();
    }
    if (f.list->builds() != tiers || f.rewards->builds() != rewards) state.SkipWithError("a tile change rebuilt a section");
}
BENCHMARK(BM_TileChange)->Apply(kelo::bench::withMin)->Iterations(20);

// The cashier's own bonus points for a custom amount: the rewards alone.
void BM_RewardChange(benchmark::State& state) {
    TopUp& f = topUp();
    bool priced = false;
    f.deposit.handleDepositCustomPrice(88).then(&f.deposit, [&priced](bool) { priced = true; });
    while (!priced) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    f.deposit.handleRewardModeUpdate(1);
    QCoreApplication::processEvents();
    const int tiers = f.list->builds(), rewards = f.rewards->builds();
    int i = 0;
    for (auto _ : state) {
        f.deposit.handleCustomCreditUpdate(100 + i++);
        QCoreApplication::processEvents();
    }
    if (f.list->builds() != tiers) state.SkipWithError("a reward change rebuilt the tiers");
    if (f.rewards->builds() == rewards) state.SkipWithError("a reward change left the rewards as they were");
    // Back to a tier for the benchmarks after it.
    f.deposit.handleDepositSelect(f.deposit.memberDepositLs()[1]);
    QCoreApplication::processEvents();
}
BENCHMARK(BM_RewardChange)->Apply(kelo::bench::withMin)->Iterations(20);

void BM_CouponDialogOpen(benchmark::State& state) {
    TopUp& f = topUp();
    for (auto _ : state) {
        auto* dialog = new GiftCouponDialog(&f.deposit);
        dialog->show();
        // Its one request of 500 coupons, answered on loopback, then drawn.
        while (dialog->cards().size() != 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        dialog->repaint();
        state.PauseTiming();
        delete dialog;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CouponDialogOpen)->Apply(kelo::bench::withMin)->Iterations(3);

void BM_CouponToggle(benchmark::State& state) {
    TopUp& f = topUp();
    auto* dialog = new GiftCouponDialog(&f.deposit);
    dialog->show();
    while (dialog->cards().size() != 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    int i = 0;
    for (auto _ : state) {
        dialog->toggle(9000 + (i++ % 500));
        QCoreApplication::processEvents();
        dialog->repaint();
    }
    delete dialog;
}
BENCHMARK(BM_CouponToggle)->Apply(kelo::bench::withMin)->Iterations(20);

// The pay flow over a status check that answers at once, never paid.
struct Polling {
    ManualTimerSource clock;
    int answered = 0;
    MemberSalePayFlow flow{{.pay = {},
                            .check =
                                [this](const Json::Object&) {
                                    ++answered;
                                    BaseApiModelEx<DepositOrderStatusCheck> r;
                                    r.code = 0;
                                    r.data = DepositOrderStatusCheck{.payFinish = false};
                                    return Future<ApiOutcome<BaseApiModelEx<DepositOrderStatusCheck>>>::ready(
                                        ApiOutcome<BaseApiModelEx<DepositOrderStatusCheck>>::taken(r));
                                }},
                           {},
                           clock};
};

void BM_PollCheck(benchmark::State& state) {
    Polling& p = kelo::bench::sharedFixture<Polling>();
    ManualTimerSource& clock = p.clock;
    int& answered = p.answered;
    MemberSalePayFlow& flow = p.flow;
    for (auto _ : state) {
        // A fresh poll each time, so the 31-check limit never ends it.
        flow.statusCheck({{QStringLiteral("orderId"), Json(qint64(1))}}, [](const PayResult&) {});
        const int before = answered;
        clock.advance(3000);
        while (answered == before || flow.poller().checking()) QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_PollCheck)->Apply(kelo::bench::withMin)->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv,
                                       {{"BM_TierChange", 8}, {"BM_PrintChange", 8}, {"BM_TileChange", 8}, {"BM_RewardChange", 8},
                                        {"BM_CouponDialogOpen", 200}, {"BM_CouponToggle", 16},
                                        {"BM_PollCheck", 1}});
}
