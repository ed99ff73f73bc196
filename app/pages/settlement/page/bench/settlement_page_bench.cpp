// The settlement screen at the sizes a busy store reaches, each against its
// budget (the fastest of five runs):
//   - rebuilding the goods column, the bill and the pay tiles after a confirm
//     answer of 200 lines (each with a new count) and 30 discount rows <= 50 ms;
//   - one keypad key in the override dialog to the redrawn amount <= 16 ms;
//   - opening the coupon dialog with 500 coupons <= 100 ms.
// With --check-budgets the program fails when a budget is exceeded (run it
// so on a quiet machine; it is no CTest case). It draws offscreen.
#include "pages/settlement/page/bill/settlement_order_info.h"
#include "pages/settlement/page/discount/price_change_dialog.h"
#include "pages/settlement/page/member/member_right_dialogs.h"
#include "pages/settlement/page/operator/settlement_operator_payment.h"
#include "pages/settlement/page/order_settlement.h"
#include "pages/settlement/flow/timer_source.h"
#include "widgets/common/kelo_text_field.h"

#include "bench_budgets.h"

#include <QApplication>

namespace {

using namespace kelo;

struct Checkout {
    ManualTimerSource clock;
    CheckoutSideState side;
    OrderConfirmReqRp request;
    CheckoutServices services;
    std::unique_ptr<OrderConfirmRp> confirm;
    ComputedOdrPriceRp bill{clock};
    SettlementEnv env;
    QList<GoodsCartStruct> bag;

    Checkout() {
        // The sale's lines that the big answer prices.
        for (int i = 0; i < 200; ++i) {
            GoodsCartStruct line;
            line.id = i + 1;
            line.md5 = QStringLiteral("md5-%1").arg(i);
            line.goodsName = QStringLiteral("招牌奶茶 %1").arg(i);
            line.specName = QStringLiteral("大杯");
            line.attrStruct = QList<GoodsCartExtra>{GoodsCartExtra{.name = QStringLiteral("少冰")}};
            line.unitPrice = 20;
            line.number = 1;
            bag << line;
        }
        env.shoppingList = [this] { return bag; };
        services.side = [this] { return &side; };
        confirm = std::make_unique<OrderConfirmRp>(request, services);
        env.checkout = {&request, confirm.get(), &bill, nullptr, nullptr};
        env.services = services;
        env.customPayments = [] {
            return QList<CustomPayment>{{.id = 1, .name = QStringLiteral("转账"), .payType = 7},
                                        {.id = 2, .name = QStringLiteral("支票"), .payType = 8}};
        };
    }
    // 200 lines and 30 discount rows.
    OrderConfirmInterface bigAnswer() const {
        OrderConfirmInterface a;
        a.data = OrderConfirmModel{};
        OrderConfirmModel& m = *a.data;
        m.price.goodsPrice = 4000;
        m.paymentWay = {1, 2, 3};
        for (int i = 0; i < 200; ++i) {
            AssistantConfirmOrderGoods g;
            g.md5 = QStringLiteral("md5-%1").arg(i);
            g.name = QStringLiteral("招牌奶茶 %1").arg(i);
            g.optionName = QStringLiteral("大杯/少冰");
            g.price = 20;
            g.total = 1;
            m.goods.append(g);
        }
        for (int i = 0; i < 28; ++i)
            m.cashierDiscountGoods.append({.discountPrice = 1, .id = i + 1, .name = QStringLiteral("单品优惠 %1").arg(i)});
        m.priceSmall = {.discountPrice = 0.5, .join = true};
        m.limitedTimeDiscountInfo = LimitedTimeDiscountInfo{.discountPrice = 3, .join = true};
        return a;
    }
};

void BM_RebuildColumns(benchmark::State& state) {
    Checkout c;
    QWidget page;
    auto* goods = new SettlementGoodsList(c.env, {}, &page);
    auto* bill = new SettlementOrderInfo(c.env, nullptr, &page);
    auto* pay = new SettlementOperatorPayment(c.env, &page);
    pay->setFixedWidth(320);
    page.resize(1024, 700);
    page.show();
    // Every confirm changes every line's count, so no row can be kept.
    OrderConfirmInterface answers[2] = {c.bigAnswer(), c.bigAnswer()};
    for (AssistantConfirmOrderGoods& g : answers[1].data->goods) g.total = 2;
    int turn = 0;
    for (auto _ : state) {
        c.confirm->setState(answers[turn++ % 2]);
        c.bill.recompute(c.request.state(), c.confirm->answer());
        goods->rebuild();
        bill->rebuild();
        pay->rebuild();
        // The rest of the UI turn: layouts, the deferred rebuilds and the redraw.
        QCoreApplication::processEvents();
        page.repaint();
    }
    if (goods->lineCount() != 200) state.SkipWithError("the lines were not built");
}
BENCHMARK(BM_RebuildColumns)->Apply(kelo::bench::withMin)->Iterations(5);

void BM_OverrideKey(benchmark::State& state) {
    PriceChangeDialog dialog(QStringLiteral("0.0"), 0, 99999);
    dialog.show();
    int i = 0;
    for (auto _ : state) {
        const bool del = (i++ % 8) == 7;
        emit dialog.key(del ? KeloKeyText::del : QStringLiteral("7"),
                        del ? KeloKeyboardKeyType::delete_ : KeloKeyboardKeyType::singleNum);
        dialog.amountField()->field()->repaint();
    }
}
BENCHMARK(BM_OverrideKey)->Apply(kelo::bench::withMin)->Iterations(50);

void BM_OpenCouponDialog(benchmark::State& state) {
    Checkout c;
    OrderConfirmInterface a;
    a.data = OrderConfirmModel{};
    AssistantConfirmOrderGoods g;
    g.goodsId = 2;
    g.specId = 20;
    g.total = 50;
    a.data->goods = {g};
    for (int i = 1; i <= 500; ++i) {
        AssistantOrderCoupon coupon;
        coupon.id = i;
        coupon.couponId = i;
        coupon.name = QStringLiteral("满30减5 %1").arg(i);
        coupon.couponType = 1 + i % 2;
        coupon.couponPrice = 5;
        coupon.endTime = QStringLiteral("2026-12-31 23:59:59");
        coupon.isOverlying = i % 2;
        coupon.applyGoodsOptionData = {{.goodsId = 2, .optionId = 20}};
        a.data->couponList.append(coupon);
    }
    c.confirm->setState(a);
    for (auto _ : state) {
        CouponsRightDialog dialog(c.env.checkout);
        dialog.show();
        QCoreApplication::processEvents();
        dialog.repaint();
    }
}
BENCHMARK(BM_OpenCouponDialog)->Apply(kelo::bench::withMin)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return kelo::bench::runWithBudgets(argc, argv, {{"BM_RebuildColumns", 50}, {"BM_OverrideKey", 16}, {"BM_OpenCouponDialog", 100}});
}
