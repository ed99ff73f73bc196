// A day of trade that adds up, through the cashier's taps: the shift left
// open is handed over and the manager, whose store works in shifts, opens a
// new one with a float of 100 at the sign-in's reminder; then a tea
// paid in cash with change, a tea split between the store's voucher method
// and cash, a tea with an item discount on its line, a member top-up in
// cash, a member card paid by the QR code shown, and the split tea refunded
// in full; then the hand-over. Its figures, by method, by kind and in all,
// equal to the cent the store's records of the day and what was paid, and
// each sale's receipt agrees with its order; and today's finance reports,
// read on the finance page before the first sale and after the last, took in
// to the cent what the store recorded of it all. The other days here: a
// table's deposit, a scan sale and discounted ones, a member's sale refunded
// in part, answers lost on the way, and a sale with Meituan and Douyin
// coupons and vouchers redeemed into it.
#include "demo_seed.h"
#include "desk_steps.h"
#include "finance_steps.h"
#include "side_menu_steps.h"
#include "order_list_steps.h"
#include "redemption_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "pages/account/shift/handover_amount_sections.h"
#include "pages/account/widgets/login_card.h"
#include "pages/account/widgets/login_input.h"
#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/checkstand/menu/components/bag/bag_goods_list.h"
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "pages/checkstand/menu/components/goods_add/goods_dialog_footer.h"
#include "pages/checkstand/menu/components/goods_add/goods_price_and_count.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/finance/daily/daily_summary_page.h"
#include "pages/finance/finance.h"
#include "pages/reserve/desk_ls/reserve_desk_detail.h"
#include "pages/reserve/desk_ls/reserve_desk_ls.h"
#include "pages/reserve/state/reserve_list_state.h"
#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/page/desk_detail_page.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_pay_dialogs.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_settlement_dialog.h"
#include "pages/desk/desk_detail/widgets/open_desk_deposit_dialog.h"
#include "pages/desk/desk_detail/widgets/open_desk_dialog.h"
#include "pages/desk/widgets/desk_open_time.h"
#include "provider/app_wide/settle_cart_type.h"
#include "utils/preference_store.h"
#include "widgets/business/inlet_entries.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_keypad.h"
#include "pages/finance/business_data/business_data_page.h"
#include "pages/finance/goods/goods_summary.h"
#include "pages/finance/group_purchase_reconciliation/group_purchase_reconciliation.h"
#include "pages/finance/goods/state/goods_summary_state.h"
#include "pages/finance/overall_business/overall_business_page.h"
#include "pages/finance/overall_business/widgets/overall_business_composition_card.h"
#include "pages/finance/overall_business/widgets/overall_business_tree_table.h"
#include "pages/finance/payment/payment_reconciliation.h"
#include "pages/order/refund/full_refund_flow.h"
#include "pages/settlement/page/discount/settlement_operator_discount.h"
#include "pages/settlement/page/settlement_checkout.h"
#include "pages/settlement/page/member/member_right_dialogs.h"
#include "pages/settlement/page/member/settlement_operator_member_rights.h"
#include "pages/settlement/widgets/credit_right_dialog.h"
#include "pages/settlement/widgets/coupon_verify_dialogs.h"
#include "pages/settlement/widgets/qrcode_pay_dialog.h"
#include "pages/settlement/page/operator/settlement_operator_payment.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "pages/order/widgets/detail/order_detail_price_info.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "widgets/business/keypad_dialog_layout.h"
#include "widgets/common/kelo_dialog.h"
#include "pages/order/refund/order_refund_page.h"
#include "pages/order/refund/refund_add_minus.h"
#include "widgets/common/kelo_form_input.h"
#include "pages/order/refund/partial/partial_refund_tender_table.h"
#include "pages/order/refund/partial/order_refund_partial.h"
#include "support/test_support.h"
#include "utils/decimal.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_text_field.h"

#include <QMap>
#include <QSet>
#include <QPointer>
#include <QTest>

#include <algorithm>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// The store manager, who opens the day's shift of their own.
const QString kManager = u"13800000009"_s;

const QString kTradeDayCardPay = u"api/store/v1/assistant/member/assistantMemberCardOrderPay"_s;
const QString kTradeDayTopUp = u"api/store/v1/assistant/member/assistantMemberSubmitBalance"_s;

// The hand-over's tables as the detail page shows them, each row's cells.
struct TradeDayFigures {
    QList<QStringList> methods;  // the cashier's collections by method, the total last
    QList<QStringList> kinds;    // the other business by kind, the total last
    QList<QStringList> types;    // the sales by order type, the total last
    QStringList income;          // total, cashier, non-cashier
};

// The row named `name` of `rows` (empty when there is none).
QStringList tradeDayRow(const QList<QStringList>& rows, const QString& name) {
    for (const QStringList& r : rows)
        if (!r.isEmpty() && r.first() == name) return r;
    return {};
}

// "￥12.5" or "12.5" as a number.
double tradeDayAmount(const QString& text) {
    QString t = text;
    t.remove(u'￥');
    return t.toDouble();
}

double tradeDayAdd(double a, double b) { return Decimal::add(a, b, 2); }

// The store's name of the method a member sale was recorded paid by.
QString tradeDayMethod(qint64 payType) {
    switch (payType) {
    case 4: return u"现金"_s;
    case 2: return u"微信"_s;
    case 3: return u"支付宝"_s;
    case 8589934592: return u"云闪付"_s;
    default: return QString::number(payType);
    }
}

// The method a shown pay code's channel is recorded as (the dialog's name of it).
QString tradeDayQrMethod(qint64 qrPayType) {
    return qrPayType == 2 ? u"微信"_s : qrPayType == 8589934592 ? u"云闪付"_s : u"支付宝"_s;
}

// The finance reports of today as the finance page shows them.
struct TradeDayReports {
    OverallBusinessListItem overall;
    QList<KeloTreeTableItem> discountMix;  // the discount mix card's rows
    QMap<QString, double> custom;      // the overall business's custom methods, by name
    QMap<QString, double> reconciled;  // by method, what it took for orders
    double reconciledTotal = 0;
    QMap<QString, BusinessOverviewPayBillPayListItem> methods;  // the reconciliation's rows, by method
    BusinessOverviewPayBillPayData collected;                   // its totals by business type
    GoodsSummaryOverview goods;
};

class TradeDay : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // From the menu: the three reports of today, then back on the menu. The
    // side menu opens them first; back from there the menu's own finance
    // button stands beside its title.
    void readReports(TradeDayReports& r, bool first) {
        if (first) {
            ASSERT_NO_FATAL_FAILURE(openFinanceFromSideMenu(terminal()));
        } else {
            terminal().tapText(u"财务数据"_s);
            ASSERT_TRUE(terminal().waitRoute(u"/finance2"_s)) << terminal().route().toStdString();
        }
        Finance* finance = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (finance = terminal().findShown<Finance>()) && finance->body(); },
                                         u"the finance page"_s));
        OverallBusiness* overall = overallBusinessShown(terminal(), finance);
        ASSERT_NE(overall, nullptr);
        r.overall = overall->reply()->state().total;
        for (OverallBusinessTreeTable* row : overall->discountCard()->rows()) r.discountMix << row->item();
        for (const OverallBusinessBillPayTypeItem& type : overall->reply()->state().payTypeList)
            r.custom[type.name] = r.overall.customPriceOf(type.key);
        terminal().tap(finance->tabButton(FinancePageType::paymentReconciliation), u"the Payment Reconciliation tab"_s);
        PaymentReconciliation* recon = reconciliationShown(terminal(), finance);
        ASSERT_NE(recon, nullptr);
        for (const BusinessOverviewPayBillPayListItem& row : recon->resp()->state().payList) {
            r.reconciled[row.name] = row.orderPrice;
            r.methods[row.name] = row;
        }
        r.collected = recon->resp()->state().payData;
        r.reconciledTotal = recon->resp()->state().payListTotal.orderPrice;
        terminal().tap(finance->tabButton(FinancePageType::goodsSummary), u"the Goods Sales tab"_s);
        GoodsSummary* goods = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                goods = terminal().findShown<GoodsSummary>();
                return goods && !goods->state()->overview()->loading() &&
                       !goods->state()->overview()->updateTimeText.isEmpty();
            },
            u"the goods sales of today"_s))
            << shown().toStdString();
        r.goods = goods->state()->overview()->state();
        terminal().expectNotLoading(u"on the goods sales"_s);
        ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), kMenu));
        ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"back on the menu"_s);
    }

    // The receipts printed so far, each line with its padding run together.
    QStringList receipts() {
        QStringList found;
        for (const QString& job : store().printed())
            if (job.contains(u"收银小票"_s)) {
                QStringList lines;
                for (const QString& line : job.split(u'\n')) lines << line.simplified();
                found << lines.join(u'\n');
            }
        return found;
    }
    QStringList handoverReceipts() {
        QStringList found;
        for (const QString& job : store().printed())
            if (job.contains(u"交班单"_s)) found << job;
        return found;
    }

    // From the menu: the staff account drawer's hand-over entry.
    void openShiftPage() {
        terminal().tapText(u"员工账号"_s);
        terminal().tapText(u"交接班"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/handover/manage"_s)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on the hand-over page"_s);
    }
    // On the hand-over detail: confirmed with its receipt, the terminal signed out.
    void confirmHandover() {
        terminal().tapText(u"确认交班"_s);
        terminal().tapText(u"交班并退出"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/account/login"_s)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on the sign-in page"_s);
    }

    // The store manager signs in on the sign-in page the hand-over left.
    void signInAsManager() { ASSERT_NO_FATAL_FAILURE(signInAsTheManager(terminal())); }

    // The tables of the detail page once the shift's figures have come (the
    // lower ones shown further down its scrolling body).
    TradeDayFigures figuresShown() {
        TradeDayFigures f;
        for (QWidget* top : CashierTerminal::windows()) {
            for (auto* t : top->findChildren<HandoverCollectionComposition*>())
                if (t->isVisible() && !t->showsPlaceholder() && f.methods.isEmpty()) f.methods = t->rowTexts();
            for (auto* t : top->findChildren<HandoverOutOrderComposition*>())
                if (t->isVisible() && !t->showsPlaceholder()) f.kinds = t->rowTexts();
            for (auto* t : top->findChildren<HandoverOrderComposition*>())
                if (t->isVisible() && !t->showsPlaceholder()) f.types = t->rowTexts();
            for (auto* o : top->findChildren<HandoverIncomeOverview*>())
                if (o->isVisible()) f.income = o->amountTexts();
        }
        return f;
    }

    // The deposits the store's records say moved from `start` to `end`, by
    // the hand-over's kinds: a table's deposit and an open-table deposit bill
    // as the tables', a booking's deposit and a reserved-table bill as the
    // bookings'. Each counts once when it was paid, and once when money went
    // back of it: given back whole, or, once it paid its bill, what was left.
    // A booking's deposit paid before the store kept its time is given back
    // from the drawer all the same. Every deposit of the demo's day is the
    // signed-in cashier's: the seeded ones name no one of the staff.
    struct TradeDayDeposits {
        struct Kind {
            int in = 0, back = 0;
            double inAmount = 0, backAmount = 0;
        };
        QMap<QString, Kind> kinds;      // by the hand-over's name of the kind
        QMap<QString, double> methods;  // taken in less given back, by method
    };
    TradeDayDeposits depositsWithin(const QString& start, const QString& end) {
        TradeDayDeposits out;
        const auto within = [&](const QString& time) { return !time.isEmpty() && time >= start && time <= end; };
        const auto moved = [&](const QString& kind, qint64 payType, double amount, const QString& paidAt, double back,
                               const QString& backAt) {
            TradeDayDeposits::Kind& k = out.kinds[kind];
            double& net = out.methods[tradeDayMethod(payType)];
            if (within(paidAt)) ++k.in, k.inAmount = tradeDayAdd(k.inAmount, amount), net = tradeDayAdd(net, amount);
            if (back > 0 && within(backAt))
                ++k.back, k.backAmount = tradeDayAdd(k.backAmount, back), net = Decimal::subt(net, back, 2);
            if (k.in == 0 && k.back == 0) out.kinds.remove(kind);
        };
        const Json& tables = store().demo().area(u"deskDeposits");
        if (const Json& orders = tables[u"orders"]; orders.isObject())
            for (const auto& [id, d] : orders.toObject()) {
                if (!d[u"paid"].toBool()) continue;
                const bool whole = d[u"refunded"].toBool();
                moved(u"桌台订金"_s, d[u"payType"].toInt(), d[u"price"].toReal(), d[u"payTime"].toString(),
                      whole ? d[u"price"].toReal() : d[u"surplusPrice"].toReal(),
                      whole ? d[u"refundTime"].toString() : d[u"deductTime"].toString());
            }
        const Json& bills = store().demo().area(u"depositBills");
        for (const Json& b : bills[u"bills"].toArray()) {
            const QString backAt = b[u"refundTime"].toString().isEmpty() ? b[u"consumeTime"].toString() : b[u"refundTime"].toString();
            moved(b[u"depositType"].toInt() == 0 ? u"预订订金"_s : u"桌台订金"_s, b[u"payType"].toInt(), b[u"payPrice"].toReal(),
                  b[u"payTime"].toString(), b[u"refundPrice"].toReal(), backAt);
        }
        const Json& bookings = store().demo().area(u"reservations");
        for (const Json& b : bookings[u"bookings"].toArray())
            if (b[u"depositPaid"].toBool())
                moved(u"预订订金"_s, b[u"payType"].toInt(), b[u"deposit"].toReal(), b[u"payTime"].toString(),
                      b[u"isRefund"].toBool() ? b[u"refundPrice"].toReal() : 0.0, b[u"refundTime"].toString());
        return out;
    }

    // The hand-over's deposit figures are the ledger's: each deposit kind's
    // row (no row for a kind that did not move), each method's deposit
    // column and their total.
    void expectHandoverHolds(const TradeDayFigures& f, const TradeDayDeposits& ledger) {
        for (const QString& kind : {u"桌台订金"_s, u"预订订金"_s}) {
            const QStringList row = tradeDayRow(f.kinds, kind);
            SCOPED_TRACE(QString(kind + u": "_s + row.join(u" | ")).toStdString());
            if (!ledger.kinds.contains(kind)) {
                EXPECT_TRUE(row.isEmpty()) << "a row of a kind that did not move";
                continue;
            }
            const TradeDayDeposits::Kind k = ledger.kinds.value(kind);
            ASSERT_EQ(row.size(), 6) << row.join(u" | ").toStdString();
            EXPECT_EQ(row[1].toStdString(), std::to_string(k.in));
            EXPECT_DOUBLE_EQ(tradeDayAmount(row[2]), k.inAmount);
            EXPECT_EQ(row[3].toStdString(), std::to_string(k.back));
            EXPECT_DOUBLE_EQ(tradeDayAmount(row[4]), k.backAmount);
            EXPECT_DOUBLE_EQ(tradeDayAmount(row[5]), Decimal::subt(k.inAmount, k.backAmount, 2));
        }
        double total = 0;
        QSet<QString> shown;
        for (const QStringList& row : f.methods) {
            ASSERT_EQ(row.size(), 9) << row.join(u" | ").toStdString();
            if (row.first() == u"合计") continue;
            shown << row.first();
            EXPECT_DOUBLE_EQ(tradeDayAmount(row[6]), ledger.methods.value(row.first())) << row.join(u" | ").toStdString();
        }
        for (auto it = ledger.methods.cbegin(); it != ledger.methods.cend(); ++it) {
            total = tradeDayAdd(total, it.value());
            EXPECT_TRUE(it.value() == 0 || shown.contains(it.key())) << "no row of " << it.key().toStdString();
        }
        const QStringList sum = tradeDayRow(f.methods, u"合计"_s);
        ASSERT_EQ(sum.size(), 9) << f.methods.size();
        EXPECT_DOUBLE_EQ(tradeDayAmount(sum[6]), total) << sum.join(u" | ").toStdString();
    }

    // A clean day: the shift left open is handed over, and the store's
    // manager signs in and opens a shift with a float of 100 (with the
    // store's group-buy redemption on, when asked). The new shift's start.
    QString startCleanDay(bool redemption = false) {
        grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.accept"_s, u"CheckstandOrder.refusal"_s,
                                   u"CheckstandOrder.refund"_s, u"CheckstandPay.cashDrawer"_s,
                                   u"CheckstandFinance.businessIncome"_s, u"CheckstandFinance.goodsSummary"_s,
                                   u"CheckstandFinance.receivables"_s, u"CheckstandFinance.dailySummary"_s,
                                   u"CheckstandFinance.groupPurchaseReconciliation"_s});
        startTerminal(false);
        if (HasFatalFailure() || HasFailure()) return {};
        if (redemption) switchOnRedemption(terminal());
        terminal().signIn();
        if (HasFatalFailure() || HasFailure()) return {};
        openShiftPage();
        terminal().tapText(u"开始交班"_s);
        if (!terminal().waitRoute(u"/handover/detail"_s)) return {};
        terminal().expectNotLoading(u"on the first hand-over"_s);
        confirmHandover();
        if (HasFatalFailure()) return {};
        signInAsManager();
        if (HasFatalFailure()) return {};
        // The manager's store works in shifts: the menu asks to open one (else
        // the account drawer's own button does).
        const QString floatHint = u"无备用金时，请输入0"_s;
        if (!terminal().waitText(floatHint, std::chrono::seconds(5))) {
            terminal().tapText(u"员工账号"_s);
            terminal().tapText(u"开班"_s);
        }
        if (!terminal().waitText(floatHint)) {
            ADD_FAILURE() << shown().toStdString();
            return {};
        }
        for (const QString& key : {u"1"_s, u"0"_s, u"0"_s}) terminal().tapKey(key);
        terminal().tapText(u"开班"_s);
        const bool opened = terminal().waitUntil([&] { return !shiftStart().isEmpty(); }, u"the new shift"_s);
        if (!opened) {
            terminal().failWithScreenshot(u"trade_day_no_shift"_s, u"no shift opened: "_s + shown());
            return {};
        }
        EXPECT_DOUBLE_EQ(openShiftOpenedBy(store(), kManager)[u"pettyCash"].toReal(), 100);
        terminal().expectSettled(u"with the shift open"_s);
        return shiftStart();
    }

    // A tea paid in cash: 20 handed over for 12, 8 back; its order.
    Json sellTeaForTwenty() {
        teaToSettlement(terminal());
        if (HasFatalFailure()) return {};
        terminal().tapText(u"现金支付"_s);
        terminal().tapKey(u"2"_s);
        terminal().tapKey(u"0"_s);
        EXPECT_TRUE(terminal().waitText(u"8"_s)) << shown().toStdString();
        terminal().tapText(u"结算"_s);
        terminal().expectNotLoading(u"after the cash sale"_s);
        if (!terminal().waitRoute(kMenu)) {
            ADD_FAILURE() << terminal().route().toStdString();
            return {};
        }
        return *store().demo().allOrders().front();
    }

    // A tea whose bag line takes 2 off in the line's own dialog (its amount
    // off typed on the dialog's keypad), its 10 paid in cash; its order.
    Json sellTeaWithItemDiscount() {
        terminal().tapGoods(u"珍珠奶茶"_s);
        if (!test::waitFor([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s); })) {
            ADD_FAILURE() << terminal().bagLines().join(u'\n').toStdString();
            return {};
        }
        CsOrderGoodsItem* line = nullptr;
        terminal().waitUntil([&] {
            line = nullptr;
            for (QWidget* top : CashierTerminal::windows())
                for (auto* bag : top->findChildren<BagGoodsList*>())
                    for (auto* item : bag->findChildren<CsOrderGoodsItem*>())
                        if (CashierTerminal::shownAndReachable(item)) line = item;
            return line != nullptr;
        }, u"the bag's line"_s);
        terminal().tap(line, u"the bag's tea"_s);
        GoodsAddDialog* dialog = nullptr;
        if (!terminal().waitUntil([&] {
                dialog = terminal().findShown<GoodsAddDialog>();
                return dialog && dialog->args().mode == GoodsAddDialogMode::edit && dialog->panel() &&
                       dialog->panel()->reduceInput();
            }, u"the line's dialog"_s)) {
            ADD_FAILURE() << "the line's dialog did not open: " << shown().toStdString();
            return {};
        }
        terminal().expectNotLoading(u"in the line's dialog"_s);
        // The dialog slides in: its field is tapped once it stands still
        // (in one place for a few looks running).
        QWidget* amountOff = dialog->panel()->reduceInput()->editor();
        QPoint last(-1, -1);
        int still = 0;
        terminal().waitUntil([&] {
            const QPoint now = amountOff->mapToGlobal(amountOff->rect().center());
            still = now == last ? still + 1 : 0;
            last = now;
            return still >= 5;
        }, u"the line's dialog standing still"_s);
        // A touch on the terminal's screen gives its window the focus, which
        // the customer display's window took when it showed: only a window
        // with the focus lets a field take the keypad's keys.
        QWidget* top = amountOff->window();
        if (!top->isActiveWindow()) {
            top->activateWindow();
            terminal().waitUntil([&] { return top->isActiveWindow(); }, u"the terminal's window taking the focus"_s);
        }
        terminal().tap(amountOff, u"the line's amount off"_s);
        if (!terminal().waitUntil([&] { return dialog->panel()->activeField() == GoodsPriceAndCount::reduceField; },
                                  u"the amount off taking the keys"_s)) {
            ADD_FAILURE() << "the amount off never took the keys";
            return {};
        }
        terminal().tapKey(u"2"_s);
        if (!terminal().waitUntil([&] { return dialog->panel()->values().subtotal == 10; }, u"the line at 10"_s)) {
            ADD_FAILURE() << "the line is not at 10: " << shown().toStdString();
            return {};
        }
        terminal().tap(dialog->footer()->mainButton(), u"the dialog's Edit"_s);
        if (!terminal().waitUntil([&] { return terminal().findShown<GoodsAddDialog>() == nullptr; }, u"the dialog closes"_s)) {
            ADD_FAILURE() << "the line's dialog stays: " << shown().toStdString();
            return {};
        }
        terminal().tapText(u"收银"_s);
        if (!terminal().waitRoute(u"/settlement"_s)) {
            ADD_FAILURE() << terminal().route().toStdString();
            return {};
        }
        terminal().expectNotLoading(u"on the settlement page"_s);
        payDueInCash(terminal());
        if (HasFatalFailure()) return {};
        return *store().demo().allOrders().front();
    }

    // The member found on the bag's member pad and taken for the sale.
    void takeMember() {
        terminal().tapText(u"点击选择客户"_s);
        for (QChar digit : kMemberMobile) terminal().tapKey(QString(digit));
        terminal().tapKey(u"确定"_s);
        ASSERT_TRUE(terminal().waitText(u"取消选择"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"on the member's details"_s);
        terminal().tapText(u"选择客户"_s);
        ASSERT_TRUE(terminal().waitText(u"张小满"_s)) << shown().toStdString();
    }

    // The sale of the group-buy coupons, from the menu to its cash: a tea
    // from each platform's set coupon list and three more, the Meituan and
    // Douyin vouchers at the checkout (codes refused there first), 6 in cash.
    void sellTheCouponSale() {
        // At the menu: a tea from each platform's set coupon list, each list's
        // card counting its coupon off.
        const auto teaFromCouponList = [&](const QString& code, bool meituan) {
            ASSERT_NO_FATAL_FAILURE(redeemAtTheMenu(terminal(), code));
            CouponVerifyGoodsLs* list = couponGoodsList(terminal(), meituan);
            ASSERT_NO_FATAL_FAILURE(takeFromCouponList(terminal(), list, u"珍珠奶茶"_s, 1));
            ASSERT_NO_FATAL_FAILURE(leaveCouponList(terminal(), list));
        };
        const auto told = [&](const QString& text) {
            const bool shownToast = terminal().waitUntil([&] { return terminal().toast().contains(text); }, text);
            EXPECT_TRUE(shownToast) << text.toStdString() << ", not " << terminal().toast().toStdString();
        };
        // A Douyin link and a Meituan code the store does not know: each said,
        // and the goods grid stays.
        for (const QString& unknown : {u"https;//v.douyin.com/keloNone/"_s, u"MT20990000001"_s}) {
            ASSERT_NO_FATAL_FAILURE(redeemAtTheMenu(terminal(), unknown));
            told(u"券码无效或已核销"_s);
            EXPECT_EQ(terminal().findShown<CouponVerifyGoodsLs>(), nullptr) << unknown.toStdString();
        }
        ASSERT_NO_FATAL_FAILURE(teaFromCouponList(u"https;//v.douyin.com/keloDemo1/"_s, false));
        ASSERT_NO_FATAL_FAILURE(teaFromCouponList(u"MT20241219001"_s, true));
        for (int n = 1; n <= 3; ++n) {
            terminal().tapGoods(u"珍珠奶茶"_s);
            ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x %1"_s.arg(n)); }))
                << terminal().bagLines().join(u'\n').toStdString();
        }
        // The bag: five teas of 12, two of them paid by their coupons, 36 to pay.
        ASSERT_TRUE(terminal().waitText(u"总额：￥60"_s)) << shown().toStdString();
        EXPECT_TRUE(terminal().waitText(u"共减免：￥24"_s)) << shown().toStdString();
        CheckStandNotifier* bag = terminal().scope()->peek(checkStandNotifierRiver);
        ASSERT_NE(bag, nullptr);
        EXPECT_DOUBLE_EQ(bag->bagTotals.totalPrice, 36);
        EXPECT_DOUBLE_EQ(bag->bagTotals.preferentialAmount, 24);
        terminal().screenshot(u"trade_day_coupon_bag"_s);

        terminal().tapText(u"收银"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on the settlement page"_s);
        const auto checkout = [&]() -> const SettlementEnv* {
            for (QWidget* top : CashierTerminal::windows())
                for (SettlementCheckout* c : top->findChildren<SettlementCheckout*>())
                    if (c->env().answer()) return &c->env();
            return nullptr;
        };
        const auto dueIs = [&](double due, const QString& what) {
            const bool reached = terminal().waitUntil(
                [&] { return checkout() && !checkout()->checkout.confirm->busy() && checkout()->price().needPayPrice == due; }, what);
            EXPECT_TRUE(reached) << what.toStdString() << ": " << (checkout() ? checkout()->price().needPayPrice : -1) << " "
                                 << shown().toStdString();
        };
        dueIs(36, u"the checkout asking 36"_s);
        ASSERT_TRUE(checkout());
        EXPECT_DOUBLE_EQ(checkout()->answer()->saleMeituanVerifyInfo.discountPrice, 12);
        EXPECT_DOUBLE_EQ(checkout()->answer()->saleDouyinVerifyInfo.discountPrice, 12);

        // The Meituan tile: a set coupon is refused there, and so is a code the
        // store does not know; the checkout still asks 36.
        const auto tileScan = [&](const QString& tile, const QString& code) {
            terminal().tapText(tile);
            ASSERT_NO_FATAL_FAILURE(scanIntoWaitingDialog(terminal(), code));
        };
        ASSERT_NO_FATAL_FAILURE(tileScan(u"美团核销"_s, u"MT20241219001"_s));
        told(u"核销码错误，仅支持核销代金券"_s);
        ASSERT_NO_FATAL_FAILURE(tileScan(u"美团核销"_s, u"MT20990000000"_s));
        told(u"券码无效或已核销"_s);
        terminal().screenshot(u"trade_day_meituan_code_refused"_s);
        dueIs(36, u"the checkout still asking 36"_s);
        // The store's Meituan voucher: its dialog, confirmed; 20 off.
        const auto confirmVoucher = [&](bool meituan) {
            CouponVerifyDialog* dialog = nullptr;
            ASSERT_TRUE(terminal().waitUntil(
                [&] {
                    dialog = meituan ? static_cast<CouponVerifyDialog*>(terminal().findShown<MeituanCouponVerifyDialog>())
                                     : terminal().findShown<TiktokCouponVerifyDialog>();
                    return dialog && dialog->useNum() == 1;
                },
                u"the voucher's dialog"_s))
                << shown().toStdString();
            terminal().tap(dialog->footer()->confirmButton(), u"the voucher's Confirm"_s);
            ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<CouponVerifyDialog>() == nullptr; },
                                             u"the voucher's dialog closes"_s));
            terminal().expectNotLoading(u"after the voucher"_s);
        };
        ASSERT_NO_FATAL_FAILURE(tileScan(u"美团核销"_s, u"MT20241219002"_s));
        ASSERT_NO_FATAL_FAILURE(confirmVoucher(true));
        dueIs(16, u"the checkout asking 16 after the Meituan voucher"_s);
        ASSERT_TRUE(terminal().waitText(u"美团代金券"_s)) << shown().toStdString();
        // The Douyin tile: its set coupon is refused there, then its ¥10 voucher.
        ASSERT_NO_FATAL_FAILURE(tileScan(u"抖音核销"_s, u"https;//v.douyin.com/keloDemo1/"_s));
        told(u"核销码错误，仅支持核销代金券"_s);
        dueIs(16, u"the checkout still asking 16"_s);
        ASSERT_NO_FATAL_FAILURE(tileScan(u"抖音核销"_s, u"https;//v.douyin.com/keloDemo2/"_s));
        ASSERT_NO_FATAL_FAILURE(confirmVoucher(false));
        dueIs(6, u"the checkout asking 6 after the Douyin voucher"_s);
        EXPECT_DOUBLE_EQ(checkout()->answer()->saleMeituanVerifyVoucherCoupon.totalDiscountPrice, 20);
        EXPECT_DOUBLE_EQ(checkout()->answer()->saleDouyinVoucherVerifyInfo.discountPrice, 10);
        terminal().screenshot(u"trade_day_coupon_checkout"_s);
        ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    }

    // From the menu: the order's detail in the order list, then its refund
    // page with the whole of its first line chosen and a preset reason.
    OrderRefundPage* refundPageOfFirstLine(qint64 orderId, const QString& orderNo) {
        terminal().tapText(u"订单管理"_s);
        terminal().expectNotLoading(u"on the order list"_s);
        selectListedOrder(terminal(), orderId);
        if (HasFatalFailure()) return nullptr;
        if (!terminal().waitText(orderNo)) {
            ADD_FAILURE() << shown().toStdString();
            return nullptr;
        }
        terminal().expectNotLoading(u"on the order's detail"_s);
        terminal().tapText(u"退款"_s);
        OrderRefundPage* page = nullptr;
        if (!terminal().waitUntil([&] {
                page = terminal().findShown<OrderRefundPage>();
                return page && page->flow()->splitCurrent() && page->stepperOf(orderId * 100 + 1);
            }, u"the refund page"_s)) {
            ADD_FAILURE() << shown().toStdString();
            return nullptr;
        }
        terminal().tap(page->stepperOf(orderId * 100 + 1)->plusButton(), u"the line's plus"_s);
        if (!terminal().waitUntil([&] { return page->flow()->splitCurrent() && page->flow()->selectedTotal() == 1; },
                                  u"the split of the line"_s))
            return nullptr;
        terminal().tapText(u"顾客不想要了"_s);
        return page;
    }

    // From the order list: the menu, by the title bar's page.
    void backToMenu() {
        terminal().tapText(u"点单收银"_s);
        ASSERT_TRUE(terminal().waitText(u"员工账号"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"back on the menu"_s);
    }

    // The hand-over detail from the order list (or the menu), once its figures have come.
    // The menu's title bar page takes the order list's place; its route carries no name.
    // Without `otherKinds` the shift took no top-up, card or deposit: the
    // table of the other business shows its placeholder.
    // `method` names a method the shift took (its row is waited for).
    TradeDayFigures handoverFigures(const QString& step, bool otherKinds = true, const QString& method = QStringLiteral("现金")) {
        TradeDayFigures f;
        if (terminal().route() != kMenu) backToMenu();
        if (HasFatalFailure()) return f;
        openShiftPage();
        if (HasFatalFailure()) return f;
        terminal().tapText(u"开始交班"_s);
        if (!terminal().waitRoute(u"/handover/detail"_s)) return f;
        const bool loaded = terminal().waitUntil(
            [&] {
                f = figuresShown();
                return !tradeDayRow(f.methods, method).isEmpty() && (!otherKinds || !f.kinds.isEmpty()) && !f.types.isEmpty();
            },
            step);
        if (!loaded) terminal().failWithScreenshot(u"trade_day_figures"_s, u"the shift's figures did not show: "_s + shown());
        terminal().expectNotLoading(u"on the hand-over detail"_s);
        return f;
    }

    // The day's trade in today's finance reports: between `before` and
    // `after` they took in what the store's records of `sales` (their
    // lines, tenders and refund records) and of the top-ups and cards sold
    // since `start` say, by method and business type; and the reports agree
    // with each other on the whole day.
    void expectReportsTookIn(const TradeDayReports& before, const TradeDayReports& after, const QList<Json>& sales,
                             const QString& start) {
        double sold = 0, refunded = 0;
        QMap<QString, double> net;  // the sales' tenders by method, less their refunds
        qint64 units = 0, unitsBack = 0, wholeRefunds = 0;
        for (const Json& o : sales) {
            sold = tradeDayAdd(sold, o[u"goodsPrice"].toReal());
            net[u"现金"_s] = tradeDayAdd(net[u"现金"_s], Decimal::subt(o[u"cashPrice"].toReal(), o[u"giveChangePrice"].toReal(), 2));
            for (const auto& [key, method] : {std::pair{u"wechatPrice", u"微信"}, std::pair{u"alipayPrice", u"支付宝"},
                                              std::pair{u"unionPrice", u"云闪付"}})
                if (o[QStringView(key)].toReal() > 0)
                    net[QString::fromUtf16(method)] = tradeDayAdd(net[QString::fromUtf16(method)], o[QStringView(key)].toReal());
            for (const Json& c : o[u"customPayData"].toArray())
                net[c[u"customPayName"].toString()] = tradeDayAdd(net[c[u"customPayName"].toString()], c[u"customPayPrice"].toReal());
            for (const Json& g : o[u"goods"].toArray()) units += g[u"total"].toInt();
            for (const Json& record : o[u"refundInfo"][u"refundDetail"].toArray()) {
                // Goods given back with their return are sold no more; a refund only keeps them sold.
                if (record[u"refundType"].toInt() == 2)
                    for (const Json& g : record[u"refundGoods"].toArray()) unitsBack += g[u"refundTotal"].toInt();
                const Json& p = record[u"refundPrice"];
                refunded = tradeDayAdd(refunded, p[u"refundPayPrice"].toReal());
                net[u"现金"_s] = Decimal::subt(net[u"现金"_s], p[u"refundCashPrice"].toReal(), 2);
                for (const Json& c : p[u"refundCustomData"].toArray())
                    net[c[u"refundCustomType"].toString()] =
                        Decimal::subt(net[c[u"refundCustomType"].toString()], c[u"refundCustomPrice"].toReal(), 2);
            }
            wholeRefunds += o[u"state"].toInt() == -10 ? 1 : 0;
        }
        double revenue = 0;
        for (double v : net) revenue = tradeDayAdd(revenue, v);
        // The top-ups and cards sold, by method.
        QMap<QString, double> topUps, cards;
        for (const Json& sale : store().demo().area(u"memberSales")[u"orders"].toArray()) {
            if (!sale[u"paid"].toBool() || sale[u"payTime"].toString() < start) continue;
            QMap<QString, double>& into = sale[u"kind"].toString() == u"card" ? cards : topUps;
            const QString method = tradeDayMethod(sale[u"payType"].toInt());
            into[method] = tradeDayAdd(into[method], sale[u"amount"].toReal());
        }
        double topUpTotal = 0, cardTotal = 0;
        for (double v : topUps) topUpTotal = tradeDayAdd(topUpTotal, v);
        for (double v : cards) cardTotal = tradeDayAdd(cardTotal, v);
        const auto grew = [](double a, double b) { return Decimal::subt(b, a, 2); };
        const auto row = [](const TradeDayReports& r, const QString& name) { return r.methods.value(name); };
        struct Growth {
            std::string figure;
            double before, after, expected;
        };
        QList<Growth> growths{
            {"overall sales", before.overall.turnover, after.overall.turnover, sold},
            {"overall revenue", before.overall.income, after.overall.income, revenue},
            {"overall discount", before.overall.discount, after.overall.discount, Decimal::subt(sold, revenue, 2)},
            {"overall refunds", before.overall.orderExpend, after.overall.orderExpend, refunded},
            {"overall cash", before.overall.cashPrice, after.overall.cashPrice, net.value(u"现金"_s)},
            {"overall WeChat", before.overall.wechatPrice, after.overall.wechatPrice, net.value(u"微信"_s)},
            {"overall Alipay", before.overall.aliPrice, after.overall.aliPrice, net.value(u"支付宝"_s)},
            {"overall paid orders", double(before.overall.payOrderCount), double(after.overall.payOrderCount),
             double(sales.size())},
            {"overall valid orders", double(before.overall.validOrderCount), double(after.overall.validOrderCount),
             double(sales.size() - wholeRefunds)},
            {"goods sales", before.goods.sellPrice, after.goods.sellPrice, sold},
            {"goods revenue", before.goods.payPrice, after.goods.payPrice, revenue},
            {"goods discount", before.goods.discountPrice, after.goods.discountPrice, Decimal::subt(sold, revenue, 2)},
            {"goods refunds", before.goods.refundPrice, after.goods.refundPrice, refunded},
            {"goods units", double(before.goods.sellCount), double(after.goods.sellCount), double(units - unitsBack)},
            {"reconciled sales", before.collected.orderPrice, after.collected.orderPrice, revenue},
            {"reconciled top-ups", before.collected.balancePrice, after.collected.balancePrice, topUpTotal},
            {"reconciled cards", before.collected.cardPrice, after.collected.cardPrice, cardTotal},
            {"reconciled pay codes", before.collected.codePrice, after.collected.codePrice, 0},
            {"reconciled deposits", before.methods.value(u"现金"_s).reserveDeskPrice, after.methods.value(u"现金"_s).reserveDeskPrice, 0},
            {"reconciled in all", before.collected.allPrice, after.collected.allPrice,
             tradeDayAdd(revenue, tradeDayAdd(topUpTotal, cardTotal))},
            {"reconciled besides the sales", before.collected.unOrderPrice, after.collected.unOrderPrice,
             tradeDayAdd(topUpTotal, cardTotal)},
        };
        for (auto it = net.cbegin(); it != net.cend(); ++it) {
            growths.append({"reconciled sales by " + it.key().toStdString(), row(before, it.key()).orderPrice,
                            row(after, it.key()).orderPrice, it.value()});
            if (it.key() != u"现金" && it.key() != u"微信" && it.key() != u"支付宝" && it.key() != u"云闪付")
                growths.append({"overall custom " + it.key().toStdString(), before.custom.value(it.key()),
                                after.custom.value(it.key()), it.value()});
        }
        for (auto it = topUps.cbegin(); it != topUps.cend(); ++it)
            growths.append({"reconciled top-ups by " + it.key().toStdString(), row(before, it.key()).balancePrice,
                            row(after, it.key()).balancePrice, it.value()});
        for (auto it = cards.cbegin(); it != cards.cend(); ++it)
            growths.append({"reconciled cards by " + it.key().toStdString(), row(before, it.key()).cardPrice,
                            row(after, it.key()).cardPrice, it.value()});
        for (const Growth& g : growths) EXPECT_DOUBLE_EQ(grew(g.before, g.after), g.expected) << g.figure;

        // On the whole day the collections besides the sales are the day's
        // records: every top-up and card sold today, and the pay-code orders
        // paid today (the pay-code page's), net of their refunds.
        const QString today = store().demo().now().date().toString(u"yyyy-MM-dd"_s);
        double topUpsToday = 0, cardsToday = 0, codesToday = 0;
        for (const Json& sale : store().demo().area(u"memberSales")[u"orders"].toArray()) {
            if (!sale[u"paid"].toBool() || !sale[u"payTime"].toString().startsWith(today)) continue;
            double& into = sale[u"kind"].toString() == u"card" ? cardsToday : topUpsToday;
            into = tradeDayAdd(into, sale[u"amount"].toReal());
        }
        for (const Json& o : demo::demoPayCodeOrders(store().demo())) {
            if (!o[u"isPaid"].toBool() || !o[u"payTime"].toString().startsWith(today)) continue;
            codesToday = tradeDayAdd(codesToday, o[u"payPrice"].toReal());
            for (const Json& record : o[u"refundInfo"][u"refundDetail"].toArray())
                codesToday = Decimal::subt(codesToday, record[u"refundPrice"][u"refundPayPrice"].toReal(), 2);
        }
        EXPECT_DOUBLE_EQ(after.collected.balancePrice, topUpsToday);
        EXPECT_DOUBLE_EQ(after.collected.cardPrice, cardsToday);
        EXPECT_DOUBLE_EQ(after.collected.codePrice, codesToday);
        EXPECT_GT(codesToday, 0) << "the store holds a paid pay-code order of today";

        // And on the whole day the reports agree with each other.
        EXPECT_DOUBLE_EQ(after.overall.income, Decimal::subt(after.overall.turnover, after.overall.discount, 2));
        EXPECT_DOUBLE_EQ(after.goods.payPrice, Decimal::subt(after.goods.sellPrice, after.goods.discountPrice, 2));
        EXPECT_DOUBLE_EQ(after.goods.sellPrice, after.overall.goodsTurnover);
        EXPECT_DOUBLE_EQ(after.goods.payPrice, after.overall.goodsIncome);
        EXPECT_DOUBLE_EQ(after.reconciledTotal, after.overall.income);
        EXPECT_DOUBLE_EQ(after.reconciled.value(u"现金"_s), after.overall.cashPrice);
        EXPECT_DOUBLE_EQ(after.collected.allPrice, tradeDayAdd(after.collected.orderPrice, after.collected.unOrderPrice));
    }

    // The store's answer's data to a POST of `body` to `path`, which it takes.
    Json storeAnswer(const QString& path, const Json& body) {
        fixture::RecordedRequest r;
        r.method = "POST";
        r.path = path;
        r.body = Json::write(body);
        const auto reply = store().demo().respond(r);
        EXPECT_TRUE(reply && reply->body[u"code"].toInt() == 0) << path.toStdString();
        return reply ? reply->body[u"data"] : Json();
    }

    // Today's overall business and payment reconciliation as the store
    // answers the requests their pages send (all channels and types, every
    // business type, spending counted in as the store's setting is at first).
    struct TradeDayAnswers {
        Json overall, reconciliation;
    };
    TradeDayAnswers todaysAnswers() {
        const QString today = store().demo().now().date().toString(u"yyyy-MM-dd"_s);
        const Json days = Json::array({today, today});
        const auto post = [this](const QString& path, const Json& body) { return storeAnswer(path, body); };
        return {post(u"api/brand/v1/finance/business-turnover-list"_s,
                     Json::object({{"discountType", Json()}, {"expendType", Json()}, {"requestExport", Json()},
                                   {"incomeType", Json()}, {"isBrand", false}, {"isMonth", false}, {"orderChannel", -1},
                                   {"orderType", -1}, {"organizationIds", Json()}, {"page", 1}, {"pageSize", 9999999},
                                   {"storeIds", Json()}, {"time", days}}))[u"total"],
                post(u"api/brand/v1/finance/business-overview-pay-bill"_s,
                     Json::object({{"balanceAndIccard", true}, {"date", days}, {"isBrand", false},
                                   {"organizationIds", Json::array()}, {"storeIds", Json::array()}, {"transactionType", -1}}))};
    }
    // A figure of a payment type's row of the reconciliation (0 without the row).
    static double reconciled(const Json& reconciliation, const QString& method, QStringView figure) {
        for (const Json& row : reconciliation[u"payList"].toArray())
            if (row[u"name"].toString() == method) return row[figure].toReal();
        return 0;
    }

    // The new shift's start, as the store keeps it.
    QString shiftStart() { return openShiftOpenedBy(store(), kManager)[u"startTime"].toString(); }

    // The checkout's last confirm, as the store got it.
    Json lastConfirm() { return demo::DemoStore::body(store().sent(u"api/store/v1/assistant/order/confirm"_s).last()); }
    // The checkout's tile of the member's right `kind`, once shown.
    KeloIconButton* memberRightTile(EquityType kind) {
        auto* rights = terminal().findShown<SettlementOperatorMemberRights>();
        return rights ? rights->tile(kind) : nullptr;
    }
    // On the checkout: the member's coupon `title` (hers by `couponId`)
    // chosen on the coupons tile, and the sale confirmed with it.
    void useMemberCoupon(const QString& title, qint64 couponId) {
        ASSERT_TRUE(terminal().waitUntil([&] { return memberRightTile(EquityType::coupon) != nullptr; }, u"the member's rights"_s));
        terminal().tap(memberRightTile(EquityType::coupon), u"the coupons tile"_s);
        CouponsRightDialog* coupons = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return (coupons = terminal().findShown<CouponsRightDialog>()) && !coupons->tiles().isEmpty(); }, u"the coupons dialog"_s));
        RightTile* chosen = nullptr;
        for (RightTile* tile : coupons->tiles())
            if (tile->content().title == title) chosen = tile;
        ASSERT_TRUE(chosen) << title.toStdString() << " not offered: " << shown().toStdString();
        terminal().tap(chosen, u"the coupon "_s + title);
        terminal().tap(coupons->footer()->confirmButton(), u"the coupons' Confirm"_s);
        const QByteArray id = QByteArray::number(couponId);
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return lastConfirm()[u"couponId"].toInt() == couponId || Json::write(lastConfirm()[u"couponIds"]).contains(id); },
            u"the sale confirmed with the coupon"_s))
            << Json::write(lastConfirm()).toStdString();
        terminal().expectNotLoading(u"after the coupon"_s);
    }
    // The coupons the member holds unused, by id.
    QList<qint64> memberCouponIds() {
        QList<qint64> ids;
        const Json held = *store().demo().findMember(kMemberId);
        for (const Json& c : held[u"coupons"].toArray()) ids << c[u"id"].toInt();
        return ids;
    }

    // Today's daily close as its page shows it: the summary, and the
    // payments tab's rows by method and its total row.
    struct TradeDayDailyClose {
        AssistantDailySettlementDataSummaryResp summary;
        QMap<QString, AssistantDailySettlementDataCollectionItem> pays;
        AssistantDailySettlementDataCollectionItem total;
    };
    // From the menu: the finance page by the menu's button, on the report `tab`.
    void openFinanceTab(FinancePageType tab, Finance*& finance, const QString& name) {
        terminal().tapText(u"财务数据"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/finance2"_s)) << terminal().route().toStdString();
        // The page opens on the report shown last, then turns to the first one: the tap waits for that.
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                finance = terminal().findShown<Finance>();
                OverallBusiness* first = terminal().findShown<OverallBusiness>();
                return finance && finance->bodySettled() && first && !first->reply()->isFetching() &&
                       !first->reply()->refreshTime().isEmpty();
            },
            u"the finance page's first report"_s))
            << shown().toStdString();
        ASSERT_TRUE(finance->tabButton(tab)) << name.toStdString() << " is not offered";
        terminal().tap(finance->tabButton(tab), name);
    }
    // From a report: back on the menu.
    void financeToMenu() {
        ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), kMenu));
        ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"back on the menu"_s);
    }
    // From the menu: today's group-buy reconciliation, then back on the menu.
    void readGroupBuy(AssistantVerifyCouponBillResp& bill) {
        Finance* finance = nullptr;
        ASSERT_NO_FATAL_FAILURE(openFinanceTab(FinancePageType::groupPurchaseReconciliation, finance, u"the Group-Buy tab"_s));
        GroupPurchaseReconciliation* report = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                report = terminal().findShown<GroupPurchaseReconciliation>();
                return finance->bodySettled() && report && !report->resp()->busy() && !report->resp()->updateTime.isEmpty();
            },
            u"the group-buy reconciliation of today"_s))
            << shown().toStdString();
        bill = report->resp()->state();
        terminal().expectNotLoading(u"on the group-buy reconciliation"_s);
        ASSERT_NO_FATAL_FAILURE(financeToMenu());
    }
    // From the menu: the daily close of today on its payments tab, then back on the menu.
    void readDailyClose(TradeDayDailyClose& d) {
        Finance* finance = nullptr;
        ASSERT_NO_FATAL_FAILURE(openFinanceTab(FinancePageType::dailySummary, finance, u"the Daily Close tab"_s));
        DailySummary* daily = dailyCloseShown(terminal(), finance);
        ASSERT_NE(daily, nullptr);
        ASSERT_NO_FATAL_FAILURE(showDailyPayments(terminal(), daily));
        d.summary = daily->report()->summary()->state();
        for (const AssistantDailySettlementDataCollectionItem& row : daily->report()->collection()->state().payList)
            d.pays[row.name] = row;
        d.total = daily->report()->collection()->state().payListTotal;
        terminal().expectNotLoading(u"on the daily close"_s);
        ASSERT_NO_FATAL_FAILURE(financeToMenu());
    }
    // What the daily close took in between `before` and `after`, by method:
    // the sales' money, the top-ups and the cards sold; its total row and its
    // summary's other collections are their sums.
    struct TradeDayDailyTakes {
        QMap<QString, double> sales, topUps, cards;
    };
    void expectDailyCloseTookIn(const TradeDayDailyClose& before, const TradeDayDailyClose& after, const TradeDayDailyTakes& took) {
        const auto grew = [](double a, double b) { return Decimal::subt(b, a, 2); };
        QSet<QString> methods;
        for (const QString& m : after.pays.keys()) methods << m;
        for (const QString& m : before.pays.keys()) methods << m;
        double sales = 0, others = 0;
        for (const QString& m : methods) {
            SCOPED_TRACE(m.toStdString());
            const AssistantDailySettlementDataCollectionItem was = before.pays.value(m), is = after.pays.value(m);
            EXPECT_DOUBLE_EQ(grew(was.orderPrice, is.orderPrice), took.sales.value(m)) << "sales";
            EXPECT_DOUBLE_EQ(grew(was.balancePrice, is.balancePrice), took.topUps.value(m)) << "top-ups";
            EXPECT_DOUBLE_EQ(grew(was.cardPrice, is.cardPrice), took.cards.value(m)) << "cards";
        }
        for (const QMap<QString, double>* kind : {&took.sales, &took.topUps, &took.cards})
            for (auto it = kind->cbegin(); it != kind->cend(); ++it) {
                EXPECT_TRUE(methods.contains(it.key())) << it.key().toStdString() << " has no row of the daily close";
                if (kind == &took.sales) sales = tradeDayAdd(sales, it.value());
                else others = tradeDayAdd(others, it.value());
            }
        EXPECT_DOUBLE_EQ(grew(before.total.orderPrice, after.total.orderPrice), sales) << "the total row's sales";
        EXPECT_DOUBLE_EQ(grew(before.total.allPrice, after.total.allPrice), tradeDayAdd(sales, others)) << "the total row";
        EXPECT_DOUBLE_EQ(grew(before.summary.turnoverOtherCollectionPrice, after.summary.turnoverOtherCollectionPrice), others)
            << "the other collections";
    }
    // The top-ups and the cards sold since `start`, by the method the store recorded them paid by.
    std::pair<QMap<QString, double>, QMap<QString, double>> memberSalesByMethod(const QString& start) {
        QMap<QString, double> topUps, cards;
        for (const Json& sale : store().demo().area(u"memberSales")[u"orders"].toArray()) {
            if (!sale[u"paid"].toBool() || sale[u"payTime"].toString() < start) continue;
            QMap<QString, double>& into = sale[u"kind"].toString() == u"card" ? cards : topUps;
            const QString method = tradeDayMethod(sale[u"payType"].toInt());
            into[method] = tradeDayAdd(into[method], sale[u"amount"].toReal());
        }
        return {topUps, cards};
    }

    // What the store's records of the shift took in and gave back, net, by
    // method name: the sales paid since `start` (cash less change, the
    // store's own methods, WeChat), their refund records, and the top-ups
    // and cards sold.
    QMap<QString, double> recordsByMethod(const QString& start) {
        QMap<QString, double> net;
        for (const Json* order : store().demo().allOrders()) {
            const Json& o = *order;
            if (!o[u"isPaid"].toBool() || o[u"payTime"].toString() < start) continue;
            net[u"现金"_s] = tradeDayAdd(net[u"现金"_s], Decimal::subt(o[u"cashPrice"].toReal(), o[u"giveChangePrice"].toReal(), 2));
            for (const Json& c : o[u"customPayData"].toArray())
                net[c[u"customPayName"].toString()] = tradeDayAdd(net[c[u"customPayName"].toString()], c[u"customPayPrice"].toReal());
            for (const auto& [key, method] : {std::pair{u"wechatPrice", u"微信"}, std::pair{u"alipayPrice", u"支付宝"},
                                              std::pair{u"unionPrice", u"云闪付"}})
                if (o[QStringView(key)].toReal() > 0)
                    net[QString::fromUtf16(method)] = tradeDayAdd(net[QString::fromUtf16(method)], o[QStringView(key)].toReal());
            for (const Json& record : o[u"refundInfo"][u"refundDetail"].toArray()) {
                const Json& p = record[u"refundPrice"];
                net[u"现金"_s] = Decimal::subt(net[u"现金"_s], p[u"refundCashPrice"].toReal(), 2);
                for (const Json& c : p[u"refundCustomData"].toArray())
                    net[c[u"refundCustomType"].toString()] =
                        Decimal::subt(net[c[u"refundCustomType"].toString()], c[u"refundCustomPrice"].toReal(), 2);
            }
        }
        for (const Json& sale : store().demo().area(u"memberSales")[u"orders"].toArray()) {
            if (!sale[u"paid"].toBool() || sale[u"payTime"].toString() < start) continue;
            const QString method = tradeDayMethod(sale[u"payType"].toInt());
            net[method] = tradeDayAdd(net[method], sale[u"amount"].toReal());
        }
        return net;
    }
};

TEST_F(TradeDay, a_day_of_sales_top_ups_a_card_and_a_refund_adds_up_in_the_hand_over_and_the_receipts) {
    const QString start = startCleanDay();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(start.isEmpty());
    // Today's finance reports before the day's trade.
    TradeDayReports before;
    ASSERT_NO_FATAL_FAILURE(readReports(before, true));
    TradeDayDailyClose dailyBefore;
    ASSERT_NO_FATAL_FAILURE(readDailyClose(dailyBefore));

    // A tea in cash: 20 handed over for 12, 8 back.
    const Json cashSale = sellTeaForTwenty();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(terminal().waitUntil([&] { return receipts().size() == 1; }, u"the cash sale's receipt"_s))
        << store().printed().join(u"\n---\n").toStdString();

    // A tea split: 5 by the voucher method, the 7 left in cash.
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    terminal().tapText(u"代金券"_s);
    terminal().tapKey(u"5"_s);
    terminal().tapText(u"确定"_s);
    terminal().expectNotLoading(u"after the voucher"_s);
    ASSERT_TRUE(terminal().waitText(u"-￥5"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    ASSERT_TRUE(terminal().waitUntil([&] { return receipts().size() == 2; }, u"the split sale's receipt"_s))
        << store().printed().join(u"\n---\n").toStdString();
    const qint64 splitId = (*store().demo().allOrders().front())[u"id"].toInt();
    const QString splitNo = (*store().demo().allOrders().front())[u"orderNo"].toString();

    // Each receipt says what its order was paid, by what, and the change:
    // paid is what its tenders brought in (cash less change, the store's methods).
    const Json splitSale = *store().demo().findOrder(splitId);
    const auto money = [](double v) -> QString { return u"￥"_s + QString::number(v, 'f', 2); };
    const auto cashIn = [](const Json& o) { return Decimal::subt(o[u"cashPrice"].toReal(), o[u"giveChangePrice"].toReal(), 2); };
    const double voucher = splitSale[u"customPayData"].at(0)[u"customPayPrice"].toReal();
    const QList<QStringList> sold{
        {u"实收 "_s + money(cashIn(cashSale)), u"现金 "_s + money(cashSale[u"cashPrice"].toReal()),
         u"找零 "_s + money(cashSale[u"giveChangePrice"].toReal())},
        {u"实收 "_s + money(tradeDayAdd(cashIn(splitSale), voucher)), u"现金 "_s + money(cashIn(splitSale)),
         u"代金券 "_s + money(voucher)},
    };
    EXPECT_EQ(sold[0], (QStringList{u"实收 ￥12.00"_s, u"现金 ￥20.00"_s, u"找零 ￥8.00"_s}));
    EXPECT_EQ(sold[1], (QStringList{u"实收 ￥12.00"_s, u"现金 ￥7.00"_s, u"代金券 ￥5.00"_s}));
    for (int i = 0; i < 2; ++i)
        for (const QString& line : sold[i])
            EXPECT_TRUE(receipts()[i].split(u'\n').contains(line)) << line.toStdString() << " not in\n" << receipts()[i].toStdString();

    // A tea with 2 off its line in the bag's item dialog, its 10 in cash.
    const Json itemSale = sellTeaWithItemDiscount();
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(terminal().waitUntil([&] { return receipts().size() == 3; }, u"the item discount sale's receipt"_s))
        << store().printed().join(u"\n---\n").toStdString();
    // Its receipt: the goods at their price, the line's 2 off, 10 received in cash.
    const QStringList itemLines{u"商品金额 "_s + money(itemSale[u"goodsPrice"].toReal()),
                                u"优惠 -"_s + money(itemSale[u"discountPrice"].toReal()),
                                u"实收 "_s + money(cashIn(itemSale)), u"现金 "_s + money(itemSale[u"cashPrice"].toReal())};
    EXPECT_EQ(itemLines, (QStringList{u"商品金额 ￥12.00"_s, u"优惠 -￥2.00"_s, u"实收 ￥10.00"_s, u"现金 ￥10.00"_s}));
    for (const QString& line : itemLines)
        EXPECT_TRUE(receipts()[2].split(u'\n').contains(line)) << line.toStdString() << " not in\n" << receipts()[2].toStdString();

    // The member's top-up of the first tier, 100 in cash (its bonus of 20 is no cash).
    ASSERT_NO_FATAL_FAILURE(takeMember());
    const Json memberBefore = *store().demo().findMember(kMemberId);
    const auto sheetsOf = [&](const Json& member, const QString& name) {
        qint64 n = 0;
        for (const Json& c : member[u"coupons"].toArray()) n += c[u"name"].toString() == name ? 1 : 0;
        return n;
    };
    terminal().tapText(u"储值"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/customer/member-deposit"_s)) << terminal().route().toStdString();
    // The page promises the first top-up's rewards: its bonus, its points and its coupons.
    for (const QString& promised : {u"储值满减券"_s, u"饮品八五折券"_s})
        ASSERT_TRUE(terminal().waitText(promised)) << promised.toStdString() << ": " << shown().toStdString();
    terminal().expectNotLoading(u"on the top-up page"_s);
    terminal().tapText(u"现金支付"_s);
    ASSERT_TRUE(terminal().waitText(u"找零"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"after the top-up"_s);
    // Its ticket says what the store recorded of it.
    const Json topUp = store().demo().area(u"memberSales")[u"orders"].toArray().back();
    EXPECT_EQ(topUp[u"kind"].toString(), u"deposit"_s);
    const auto topUpTicket = [&] {
        for (const QString& job : store().printed())
            if (job.contains(u"储值小票"_s)) return job;
        return QString();
    };
    ASSERT_TRUE(terminal().waitUntil([&] { return !topUpTicket().isEmpty(); }, u"the top-up's ticket"_s))
        << store().printed().join(u"\n---\n").toStdString();
    for (const QString& line : QStringList{u"充值金额: "_s + QString::number(topUp[u"amount"].toReal(), 'f', 2), u"支付方式: 现金"_s})
        EXPECT_TRUE(topUpTicket().contains(line)) << line.toStdString() << " not in\n" << topUpTicket().toStdString();
    EXPECT_DOUBLE_EQ(topUp[u"amount"].toReal(), 100);
    // The member got all the page promised: 100 and its bonus of 20, 200 points, the coupons.
    {
        const Json memberAfter = *store().demo().findMember(kMemberId);
        EXPECT_DOUBLE_EQ(Decimal::subt(memberAfter[u"balance"].toReal(), memberBefore[u"balance"].toReal(), 2), 120);
        EXPECT_EQ(memberAfter[u"credit"].toInt() - memberBefore[u"credit"].toInt(), 200);
        EXPECT_EQ(sheetsOf(memberAfter, u"储值满减券"_s) - sheetsOf(memberBefore, u"储值满减券"_s), 2);
        EXPECT_EQ(sheetsOf(memberAfter, u"饮品八五折券"_s) - sheetsOf(memberBefore, u"饮品八五折券"_s), 1);
        for (const QString& line : {u"赠送: 20.00"_s, u"赠送积分: 200"_s, u"赠送券: 储值满减券 x2"_s})
            EXPECT_TRUE(topUpTicket().contains(line)) << line.toStdString() << " not in\n" << topUpTicket().toStdString();
        // Once the payment has ended, the menu's member card holds her new
        // balance and points (its assets show them wherever it unfolds them).
        MemberInfoCard* card = nullptr;
        EXPECT_TRUE(terminal().waitUntil(
            [&] {
                card = terminal().findShown<MemberInfoCard>();
                return card && card->member().balance == memberAfter[u"balance"].toReal() &&
                       card->member().credit == memberAfter[u"credit"].toInt();
            },
            u"the member card's new balance and points"_s))
            << (card ? Json::write(card->member().toJson()).toStdString() : std::string("no member card"));
    }

    // The gold card (199) paid by the QR code shown: paid at the store's third check.
    terminal().tapText(u"开卡"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/customer/member-card"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitText(u"黄金权益卡"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the card page"_s);
    terminal().tapText(u"出示收款码"_s);
    ASSERT_TRUE(test::waitFor([&] { return !store().sent(kTradeDayCardPay).isEmpty(); }, kPatience)) << shown().toStdString();
    // The dialog tells the customer which wallet to scan with: the card is
    // recorded paid by that one.
    QString cardMethod;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            auto* qr = terminal().findShown<QrcodePayDialog>();
            if (qr && !qr->instruction().isEmpty()) {
                cardMethod = tradeDayQrMethod(qr->qrPayType());
                EXPECT_TRUE(qr->instruction().contains(cardMethod)) << qr->instruction().toStdString();
            }
            return !cardMethod.isEmpty() || terminal().route() == kMenu;
        },
        u"the card's pay code"_s));
    ASSERT_FALSE(cardMethod.isEmpty()) << "the card's pay code was never shown";
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"after the card"_s);
    const Json card = store().demo().area(u"memberSales")[u"orders"].toArray().back();
    EXPECT_EQ(card[u"kind"].toString(), u"card"_s);
    EXPECT_EQ(tradeDayMethod(card[u"payType"].toInt()), cardMethod) << Json::write(card).toStdString();
    // Its ticket names the card and the wallet it was paid by.
    const auto cardTicket = [&] {
        for (const QString& job : store().printed())
            if (job.contains(u"权益卡小票"_s)) return job;
        return QString();
    };
    ASSERT_TRUE(terminal().waitUntil([&] { return !cardTicket().isEmpty(); }, u"the card's ticket"_s))
        << store().printed().join(u"\n---\n").toStdString();
    for (const QString& line : QStringList{u"权益卡: 黄金权益卡"_s, u"权益卡金额: 199.00"_s, u"支付方式: "_s + cardMethod})
        EXPECT_TRUE(cardTicket().contains(line)) << line.toStdString() << " not in\n" << cardTicket().toStdString();

    // The split tea refunded in full, each tender in its own row.
    OrderRefundPage* page = refundPageOfFirstLine(splitId, splitNo);
    ASSERT_TRUE(page);
    ASSERT_FALSE(HasFailure());
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; }, u"the refund page closes"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return (*store().demo().findOrder(splitId))[u"state"].toInt() == -10; },
                                     u"the split sale refunded"_s));
    const Json& refund = (*store().demo().findOrder(splitId))[u"refundInfo"][u"refundDetail"].at(0)[u"refundPrice"];
    EXPECT_DOUBLE_EQ(refund[u"refundCashPrice"].toReal(), 7);
    EXPECT_DOUBLE_EQ(refund[u"refundCustomData"].at(0)[u"refundCustomPrice"].toReal(), 5);

    // Today's finance reports after it: each grew by what the store's
    // records of the day's trade say, to the cent.
    TradeDayReports after;
    ASSERT_NO_FATAL_FAILURE(backToMenu());
    ASSERT_NO_FATAL_FAILURE(readReports(after, false));
    ASSERT_NO_FATAL_FAILURE(expectReportsTookIn(before, after, {cashSale, *store().demo().findOrder(splitId), itemSale}, start));
    // The daily close took the same: the sales' 22 in cash (the voucher's 5
    // given back), the top-up's 100 in cash, the card's 199 by its wallet;
    // and on the whole day it agrees with the reports.
    TradeDayDailyClose dailyAfter;
    ASSERT_NO_FATAL_FAILURE(readDailyClose(dailyAfter));
    expectDailyCloseTookIn(dailyBefore, dailyAfter,
                           {.sales = {{u"现金"_s, 22}, {u"代金券"_s, 0}}, .topUps = {{u"现金"_s, 100}}, .cards = {{cardMethod, 199}}});
    EXPECT_DOUBLE_EQ(Decimal::subt(dailyAfter.summary.turnoverIncome, dailyBefore.summary.turnoverIncome, 2), 22);
    EXPECT_DOUBLE_EQ(dailyAfter.summary.turnoverIncome, after.overall.income);
    // Its sales collected are the revenue less what spent money collected
    // before (the reconciliation counts that spending in, as the store's
    // setting asks).
    EXPECT_DOUBLE_EQ(dailyAfter.total.orderPrice, dailyAfter.summary.turnoverCollectionPrice);
    EXPECT_DOUBLE_EQ(dailyAfter.total.orderPrice, Decimal::subt(after.reconciledTotal, dailyAfter.summary.nonCollectionPrice, 2));
    EXPECT_DOUBLE_EQ(dailyAfter.total.balancePrice, after.collected.balancePrice);
    EXPECT_DOUBLE_EQ(dailyAfter.total.cardPrice, after.collected.cardPrice);

    // The hand-over of the day, from the menu.
    const TradeDayFigures f = handoverFigures(u"the shift's figures"_s);
    ASSERT_FALSE(HasFailure());
    terminal().screenshot(u"trade_day_handover"_s);

    // By method: the collections, the pays and refunds, and of them the
    // sales, top-ups and card sales (pay code, on account and deposits none).
    // Cash took the 12, the 7, the item discount sale's 10 and the top-up's
    // 100 and gave the 7 back; the voucher took its 5 and gave it back;
    // the wallet its pay code was shown for took the card's 199.
    struct MethodCase {
        QString name;
        QString count;
        double all, sales, topUps, cards;
    } const methods[] = {
        {u"现金"_s, u"4/1"_s, 122, 22, 100, 0},
        {u"代金券"_s, u"1/1"_s, 0, 0, 0, 0},
        {cardMethod, u"1/0"_s, 199, 0, 0, 199},
        {u"合计"_s, u"6/2"_s, 321, 22, 100, 199},
    };
    for (const MethodCase& c : methods) {
        SCOPED_TRACE(c.name.toStdString());
        const QStringList row = tradeDayRow(f.methods, c.name);
        ASSERT_EQ(row.size(), 9) << row.join(u" | ").toStdString();
        EXPECT_EQ(row[1], c.count);
        EXPECT_DOUBLE_EQ(tradeDayAmount(row[2]), c.all);
        EXPECT_DOUBLE_EQ(tradeDayAmount(row[3]), c.sales);
        for (int cell : {4, 5, 6}) EXPECT_DOUBLE_EQ(tradeDayAmount(row[cell]), 0) << cell;
        EXPECT_DOUBLE_EQ(tradeDayAmount(row[7]), c.topUps);
        EXPECT_DOUBLE_EQ(tradeDayAmount(row[8]), c.cards);
    }
    EXPECT_EQ(f.methods.size(), 4) << "no other method took anything";
    // The store's records of the day, by method, give the same collections.
    const QMap<QString, double> records = recordsByMethod(start);
    double recorded = 0;
    for (auto it = records.cbegin(); it != records.cend(); ++it) {
        EXPECT_DOUBLE_EQ(tradeDayAmount(tradeDayRow(f.methods, it.key()).value(2)), it.value()) << it.key().toStdString();
        recorded = tradeDayAdd(recorded, it.value());
    }
    EXPECT_DOUBLE_EQ(recorded, 321);
    // All of it the cashier's.
    EXPECT_EQ(f.income, (QStringList{u"￥321"_s, u"￥321"_s, u"￥0"_s}));
    // By kind: the top-up and the card apart from the sales.
    EXPECT_EQ(tradeDayRow(f.kinds, u"储值"_s), (QStringList{u"储值"_s, u"1"_s, u"￥100"_s, u"0"_s, u"￥0"_s, u"￥100"_s}));
    EXPECT_EQ(tradeDayRow(f.kinds, u"权益卡"_s), (QStringList{u"权益卡"_s, u"1"_s, u"￥199"_s, u"0"_s, u"￥0"_s, u"￥199"_s}));
    EXPECT_EQ(f.kinds.value(f.kinds.size() - 1), (QStringList{u"合计"_s, u"2"_s, u"￥299"_s, u"0"_s, u"￥0"_s, u"￥299"_s}));
    // The sales: two valid orders (the split given back whole), 22 of
    // revenue, what the receipts of the two say was received.
    ASSERT_FALSE(f.types.isEmpty());
    const QStringList sales = f.types.last();
    ASSERT_EQ(sales.size(), 4) << sales.join(u" | ").toStdString();
    EXPECT_EQ(sales[1], u"2"_s);
    EXPECT_DOUBLE_EQ(tradeDayAmount(sales[3]), tradeDayAdd(cashIn(cashSale), cashIn(itemSale)));
    EXPECT_DOUBLE_EQ(tradeDayAmount(sales[3]), 22);

    // The hand-over's receipt: each method, the takings, the float and the
    // cash handed in (the float and the cash taken).
    ASSERT_NO_FATAL_FAILURE(confirmHandover());
    ASSERT_TRUE(terminal().waitUntil([&] { return handoverReceipts().size() == 2; }, u"the day's hand-over receipt"_s))
        << store().printed().join(u"\n---\n").toStdString();
    const QString receipt = handoverReceipts().last();
    for (const QString& line : QStringList{u"现金：122.00"_s, u"代金券：0.00"_s, cardMethod + u"：199.00"_s, u"收款合计：321.00"_s, u"备用金：100.00"_s,
                                u"上交金额：222.00"_s})
        EXPECT_TRUE(receipt.contains(line)) << line.toStdString() << " not in\n" << receipt.toStdString();
    // It names the manager who handed over, and its total collected is the sum of its
    // tender lines (those between the times and that total), as the store
    // recorded the hand-over.
    EXPECT_TRUE(receipt.contains(u"收银员：店长"_s)) << receipt.toStdString();
    const Json::Array& handedOver = store().demo().area(u"shift")[u"records"].toArray();
    ASSERT_FALSE(handedOver.empty());
    EXPECT_EQ(handedOver.front()[u"userMobile"].toString(), u"13800000009"_s);
    {
        double lines = 0;
        bool tenders = false;
        for (const QString& printedLine : receipt.split(u'\n')) {
            const QString line = printedLine.simplified();
            if (line.startsWith(u"收款合计："_s)) {
                EXPECT_DOUBLE_EQ(line.mid(5).toDouble(), lines) << receipt.toStdString();
                break;
            }
            if (tenders && line.contains(u'：') && !line.endsWith(u'：'))
                lines = tradeDayAdd(lines, line.mid(line.indexOf(u'：') + 1).toDouble());
            if (line.startsWith(u"结束时间："_s)) tenders = true;
        }
        EXPECT_DOUBLE_EQ(lines, 321);
    }
    terminal().expectSettled(u"on the sign-in page"_s);
}

// Bad input: a top-up and a refund whose answers are lost after the store
// took them. The terminal reads again what each would have changed and
// tells the outcome unknown with it; the cashier tries again, is shown the
// records and declines. The store holds one top-up and one refund, and the
// hand-over counts each once.
TEST_F(TradeDay, a_top_up_and_a_refund_whose_answers_are_lost_are_taken_once_after_the_cashiers_retry) {
    const QString start = startCleanDay();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(start.isEmpty());
    const Json sale = sellTeaForTwenty();
    ASSERT_FALSE(HasFailure());
    const qint64 saleId = sale[u"id"].toInt();

    // The top-up of the first tier in cash (100 and its bonus of 20): the
    // store records it and its answer is lost.
    ASSERT_NO_FATAL_FAILURE(takeMember());
    const Json* held = store().demo().findMember(kMemberId);
    ASSERT_TRUE(held);
    const double balance = (*held)[u"balance"].toReal();
    const qint64 points = (*held)[u"credit"].toInt();
    const auto sheets = [&] {
        qint64 n = 0;
        for (const Json& c : (*store().demo().findMember(kMemberId))[u"coupons"].toArray())
            n += c[u"name"].toString() == u"储值满减券" ? 1 : 0;
        return n;
    };
    const qint64 sheetsBefore = sheets();
    terminal().tapText(u"储值"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/customer/member-deposit"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitText(u"储值满减券"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the top-up page"_s);
    injectFault(store(), "POST", kTradeDayTopUp, StoreFault::dropped, {.storeActs = true});
    const auto payTopUpInCash = [&](const QString& what) {
        if (!terminal().findText(u"找零"_s)) {
            terminal().tapText(u"现金支付"_s);
            ASSERT_TRUE(terminal().waitText(u"找零"_s)) << shown().toStdString();
        }
        terminal().tapText(u"结算"_s);
        terminal().expectNotLoading(what);
    };
    ASSERT_NO_FATAL_FAILURE(payTopUpInCash(u"after the top-up whose answer is lost"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kTradeDayTopUp).size() == 1; }, u"the top-up sent"_s));
    // A lost answer settles nothing: the cashier is told the outcome is
    // unknown, with the top-up the store's records now show.
    ASSERT_TRUE(terminal().waitText(t().customer.memberSalePay.lostUnknownTitle)) << shown().toStdString();
    const auto paidTopUps = [&] {
        int n = 0;
        for (const Json& o : store().demo().area(u"memberSales")[u"orders"].toArray())
            n += o[u"kind"].toString() == u"deposit" && o[u"paid"].toBool() ? 1 : 0;
        return n;
    };
    terminal().screenshot(u"trade_day_top_up_answer_lost"_s);
    const auto answerAlert = [&](bool confirm, const QString& what) {
        KeloAlertCustom* alert = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (alert = terminal().findShown<KeloAlertCustom>()) != nullptr; }, what));
        terminal().tap(confirm ? alert->footer()->confirmButton() : alert->footer()->cancelButton(), what);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<KeloAlertCustom>() == nullptr; }, what));
    };
    ASSERT_NO_FATAL_FAILURE(answerAlert(true, u"the unknown outcome read"_s));
    // The cashier tries again: the orders are read first, the one taken is
    // shown once more, and the cashier does not collect again.
    ASSERT_NO_FATAL_FAILURE(payTopUpInCash(u"after the top-up's retry"_s));
    ASSERT_TRUE(terminal().waitText(t().customer.memberSalePay.collectAgain)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(answerAlert(false, u"not collected again"_s));
    terminal().expectNotLoading(u"after declining"_s);
    EXPECT_EQ(store().sent(kTradeDayTopUp).size(), 1) << "sent once";
    terminal().closeDialog(u"找零"_s, u"取消"_s);
    auto* header = terminal().findShown<KeloDrawerHeader>();
    ASSERT_NE(header, nullptr);
    terminal().tap(header->backArea(), u"the top-up page's back arrow"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString() << " " << shown().toStdString();
    terminal().expectNotLoading(u"after the top-up"_s);
    EXPECT_EQ(paidTopUps(), 1) << Json::write(store().demo().area(u"memberSales")).toStdString();
    EXPECT_DOUBLE_EQ((*store().demo().findMember(kMemberId))[u"balance"].toReal(), balance + 120);
    // Its 200 points and its two coupons came once too.
    EXPECT_EQ((*store().demo().findMember(kMemberId))[u"credit"].toInt(), points + 200);
    EXPECT_EQ(sheets() - sheetsBefore, 2);

    // The tea refunded whole in cash: the store records the refund and its
    // answer is lost; the cashier confirms again while the page is there.
    OrderRefundPage* page = refundPageOfFirstLine(saleId, sale[u"orderNo"].toString());
    ASSERT_TRUE(page);
    ASSERT_FALSE(HasFailure());
    const QString refundPath = u"api/order/v1/refund/submit-refund-data"_s;
    injectFault(store(), "POST", refundPath, StoreFault::dropped, {.storeActs = true});
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(refundPath).size() == 1; }, u"the refund sent"_s));
    terminal().expectNotLoading(u"after the refund whose answer is lost"_s);
    const QPointer<OrderRefundPage> open(page);
    // A record like it proves nothing (the same cashier's other checkstand
    // leaves the same): told unknown; Confirm again reads the records and
    // asks, the cashier declines and leaves.
    ASSERT_TRUE(terminal().waitText(u"退款结果未知"_s)) << shown().toStdString();
    terminal().screenshot(u"trade_day_refund_answer_lost"_s);
    ASSERT_NO_FATAL_FAILURE(answerAlert(true, u"the unknown refund read"_s));
    ASSERT_TRUE(open && CashierTerminal::shownAndReachable(open));
    terminal().tap(open->confirmButton(), u"Confirm again"_s);
    ASSERT_TRUE(terminal().waitText(u"再次提交"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(answerAlert(false, u"not sent again"_s));
    terminal().expectNotLoading(u"after the refund's retry"_s);
    EXPECT_EQ(store().sent(refundPath).size(), 1) << "sent once";
    terminal().tap(open->cancelButton(), u"Cancel"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; }, u"the refund page closes"_s))
        << shown().toStdString();
    const Json refunded = *store().demo().findOrder(saleId);
    EXPECT_EQ(refunded[u"state"].toInt(), -10);
    ASSERT_EQ(refunded[u"refundInfo"][u"refundDetail"].size(), 1) << Json::write(refunded[u"refundInfo"]).toStdString();
    EXPECT_DOUBLE_EQ(refunded[u"refundInfo"][u"refundDetail"].at(0)[u"refundPrice"][u"refundCashPrice"].toReal(), 12);

    // The hand-over: cash took the 12 and the top-up's 100 and gave the 12 back, once each.
    const TradeDayFigures f = handoverFigures(u"the shift's figures"_s);
    ASSERT_FALSE(HasFailure());
    const QStringList cash = tradeDayRow(f.methods, u"现金"_s);
    ASSERT_EQ(cash.size(), 9) << cash.join(u" | ").toStdString();
    EXPECT_EQ(cash[1], u"2/1"_s);
    EXPECT_DOUBLE_EQ(tradeDayAmount(cash[2]), 100);
    EXPECT_DOUBLE_EQ(tradeDayAmount(cash[3]), 0);
    EXPECT_DOUBLE_EQ(tradeDayAmount(cash[7]), 100);
    const QMap<QString, double> records = recordsByMethod(start);
    EXPECT_DOUBLE_EQ(records.value(u"现金"_s), 100);
    EXPECT_EQ(tradeDayRow(f.kinds, u"储值"_s), (QStringList{u"储值"_s, u"1"_s, u"￥100"_s, u"0"_s, u"￥0"_s, u"￥100"_s}));
    EXPECT_EQ(f.income, (QStringList{u"￥100"_s, u"￥100"_s, u"￥0"_s}));
    terminal().expectSettled(u"on the hand-over detail"_s);
}


// The day's sales by a scanned code, with the store's discount of the day
// and with an item discount on a line: the finance reports of today, read
// before and after them, take in to the cent what the store recorded of
// them, and agree with each other.
TEST_F(TradeDay, a_scan_sale_and_a_discounted_sale_reach_todays_finance_reports_to_the_cent) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    TradeDayReports before;
    ASSERT_NO_FATAL_FAILURE(readReports(before, true));

    // A tea paid by the customer's code, read by the scan gun.
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    terminal().tapText(u"扫码支付"_s);
    ASSERT_TRUE(terminal().waitText(u"请使用扫码枪/小白盒扫描付款码"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"in the scan dialog"_s);
    KeloCodeScanner* scanner = readingCodeScanner();
    if (!scanner) terminal().failWithScreenshot(u"trade_day_scanner"_s, u"the scan dialog's scanner has no focus"_s);
    ASSERT_TRUE(scanner);
    QTest::keyClicks(scanner, u"130000000000000001"_s);
    QTest::keyClick(scanner, Qt::Key_Return);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"after the scan sale"_s);
    const Json scanSale = *store().demo().allOrders().front();
    EXPECT_DOUBLE_EQ(scanSale[u"wechatPrice"].toReal(), 12) << Json::write(scanSale).toStdString();

    // A tea with the store's discount of the day (5 % off), its 11.4 in cash.
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    ASSERT_NO_FATAL_FAILURE(takeStoreDiscount(terminal(), u"会员日九五折"_s, u"-￥0.6"_s));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    const Json discounted = *store().demo().allOrders().front();
    ASSERT_NE(discounted[u"id"].toInt(), scanSale[u"id"].toInt());
    const double discountedCash = Decimal::subt(discounted[u"cashPrice"].toReal(), discounted[u"giveChangePrice"].toReal(), 2);
    EXPECT_DOUBLE_EQ(discountedCash, 11.4);

    // A tea with 2 off its line in the bag's item dialog, its 10 in cash.
    const Json itemSale = sellTeaWithItemDiscount();
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(itemSale[u"id"].toInt(), discounted[u"id"].toInt());
    const double itemCash = Decimal::subt(itemSale[u"cashPrice"].toReal(), itemSale[u"giveChangePrice"].toReal(), 2);
    EXPECT_DOUBLE_EQ(itemCash, 10);
    const double cash = tradeDayAdd(discountedCash, itemCash);

    TradeDayReports after;
    ASSERT_NO_FATAL_FAILURE(readReports(after, false));
    const auto grew = [](double a, double b) { return Decimal::subt(b, a, 2); };
    // What the three sales were, by the store's records: goods sold for 36,
    // 0.6 off the order and 2 off the line, 12 by WeChat and 21.4 in cash.
    const double wechat = scanSale[u"wechatPrice"].toReal();
    const double paid = tradeDayAdd(wechat, cash);
    double sold = 0;
    for (const Json* o : {&scanSale, &discounted, &itemSale}) sold = tradeDayAdd(sold, (*o)[u"goodsPrice"].toReal());
    EXPECT_DOUBLE_EQ(sold, 36);
    EXPECT_DOUBLE_EQ(paid, 33.4);
    struct Growth {
        const char* figure;
        double before, after, expected;
    } const growths[] = {
        {"overall turnover", before.overall.turnover, after.overall.turnover, sold},
        {"overall revenue", before.overall.income, after.overall.income, paid},
        {"overall discount", before.overall.discount, after.overall.discount, Decimal::subt(sold, paid, 2)},
        {"overall cash", before.overall.cashPrice, after.overall.cashPrice, cash},
        {"overall WeChat", before.overall.wechatPrice, after.overall.wechatPrice, wechat},
        {"overall valid orders", double(before.overall.validOrderCount), double(after.overall.validOrderCount), 3},
        {"overall goods sales", before.overall.goodsTurnover, after.overall.goodsTurnover, sold},
        {"overall goods revenue", before.overall.goodsIncome, after.overall.goodsIncome, paid},
        {"reconciled cash", before.reconciled.value(u"现金"_s), after.reconciled.value(u"现金"_s), cash},
        {"reconciled WeChat", before.reconciled.value(u"微信"_s), after.reconciled.value(u"微信"_s), wechat},
        {"reconciled total", before.reconciledTotal, after.reconciledTotal, paid},
        {"goods units", double(before.goods.sellCount), double(after.goods.sellCount), 3},
        {"goods sales", before.goods.sellPrice, after.goods.sellPrice, sold},
        {"goods revenue", before.goods.payPrice, after.goods.payPrice, paid},
        {"goods discount", before.goods.discountPrice, after.goods.discountPrice, Decimal::subt(sold, paid, 2)},
    };
    for (const Growth& g : growths) EXPECT_DOUBLE_EQ(grew(g.before, g.after), g.expected) << g.figure;

    // The order discounts by their kind: the day's 0.6 off the order and 2
    // off the line, and the kinds of the whole day add up to its order discount.
    EXPECT_DOUBLE_EQ(grew(before.overall.shopDiscountOf(u"discount12"_s), after.overall.shopDiscountOf(u"discount12"_s)), 0.6);
    EXPECT_DOUBLE_EQ(grew(before.overall.shopDiscountOf(u"discount13"_s), after.overall.shopDiscountOf(u"discount13"_s)), 2);
    double slotSum = 0;
    for (const auto& [key, value] : after.overall.shopDiscountList) slotSum = tradeDayAdd(slotSum, after.overall.shopDiscountOf(key));
    EXPECT_DOUBLE_EQ(slotSum, after.overall.shopDiscount) << Json::write(Json(after.overall.shopDiscountList)).toStdString();
    // The discount mix shows them: the order discounts with the cashier's among them.
    const auto mixRow = [](const QList<KeloTreeTableItem>& items, const QString& name) -> const KeloTreeTableItem* {
        for (const KeloTreeTableItem& item : items)
            if (item.name == name) return &item;
        return nullptr;
    };
    const KeloTreeTableItem* orderDiscounts = mixRow(after.discountMix, u"订单优惠"_s);
    ASSERT_NE(orderDiscounts, nullptr);
    EXPECT_DOUBLE_EQ(orderDiscounts->value, after.overall.shopDiscount);
    const KeloTreeTableItem* cashier = mixRow(orderDiscounts->children, u"收银优惠"_s);
    ASSERT_NE(cashier, nullptr);
    EXPECT_GE(cashier->value, 2.6);
    ASSERT_NE(mixRow(cashier->children, u"订单折扣/立减"_s), nullptr);
    ASSERT_NE(mixRow(cashier->children, u"商品折扣/立减"_s), nullptr);
    EXPECT_DOUBLE_EQ(grew(mixRow(before.discountMix, u"订单优惠"_s) ? mixRow(before.discountMix, u"订单优惠"_s)->value : 0.0,
                          orderDiscounts->value),
                     2.6);

    // And the reports agree with each other on the whole day.
    EXPECT_DOUBLE_EQ(after.goods.payPrice, Decimal::subt(after.goods.sellPrice, after.goods.discountPrice, 2));
    EXPECT_DOUBLE_EQ(after.reconciledTotal, after.overall.income);
    EXPECT_DOUBLE_EQ(after.reconciled.value(u"现金"_s), after.overall.cashPrice);
    EXPECT_DOUBLE_EQ(after.reconciled.value(u"微信"_s), after.overall.wechatPrice);
    terminal().expectSettled(u"back on the menu"_s);
}

// A table of the restaurant's terminal: opened with a cash deposit of 50
// collected, two dishes sent and billed, and paid at the checkout by the
// deposit, whose 20 over is handed back. The store holds the deposit taken
// off the bill and what was left of it; the hand-over counts the deposit's
// cash in and its change out, once each, beside the day's other deposits.
TEST_F(TradeDay, a_tables_cash_deposit_pays_its_bill_and_the_hand_over_counts_it_in_and_its_change_out) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    const QString start = openShiftOpenedBy(store(), u"13800000000"_s)[u"startTime"].toString();
    ASSERT_FALSE(start.isEmpty()) << "the day's shift is open";
    const TradeDayAnswers before = todaysAnswers();

    // A01 opened with a deposit: 50 in cash.
    const auto tile = [&](const QString& title) {
        DeskItem* found = nullptr;
        for (QWidget* top : CashierTerminal::windows())
            for (DeskItem* item : top->findChildren<DeskItem*>())
                if (item->desk()->title == title && CashierTerminal::shownAndReachable(item)) found = item;
        return found;
    };
    DeskItem* a01 = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (a01 = tile(u"A01"_s)) != nullptr; }, u"the tile of A01"_s));
    terminal().tap(a01, u"the tile of A01"_s);
    OpenDeskDialog* dialog = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (dialog = terminal().findShown<OpenDeskDialog>()) != nullptr; },
                                     u"the open dialog"_s));
    ASSERT_TRUE(dialog->depositButton()) << "the store takes deposits";
    terminal().tap(dialog->depositButton(), u"Open Collect Deposit"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    OpenDeskDepositDialog* form = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (form = terminal().findShown<OpenDeskDepositDialog>()) != nullptr; },
                                     u"the deposit form"_s));
    for (const QString& key : {u"5"_s, u"0"_s}) terminal().tap(form->keypad()->keyFor(key), u"the amount key "_s + key);
    terminal().tap(form->mobileRow(), u"the deposit's mobile row"_s);
    for (QChar digit : u"13800138000"_s) terminal().tap(form->keypad()->keyFor(QString(digit)), u"the mobile key"_s);
    terminal().tap(form->collectButton(), u"Collect Deposit"_s);
    DeskDepositSettlementDialog* pay = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return (pay = terminal().findShown<DeskDepositSettlementDialog>()) != nullptr && pay->tile(u"cash"_s); },
        u"the deposit's pay methods"_s));
    terminal().tap(pay->tile(u"cash"_s), u"the deposit's cash"_s);
    DeskDepositCashPayDialog* cash = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (cash = terminal().findShown<DeskDepositCashPayDialog>()) != nullptr; },
                                     u"the deposit's cash dialog"_s));
    terminal().tap(cash->confirmButton(), u"the deposit's cash Confirm"_s);
    const QString depositPath = u"api/store/v1/deposit/submit"_s;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            return !store().sent(depositPath).isEmpty() && !terminal().findShown<DeskDepositSettlementDialog>() &&
                   !terminal().findShown<OpenDeskDepositDialog>();
        },
        u"the deposit taken and its dialogs closed"_s));
    terminal().expectNotLoading(u"on the menu serving A01"_s);
    const qint64 tableOrder = (*store().demo().findDesk(kHallTable))[u"deskOrderId"].toInt();
    const auto depositOfTable = [&]() -> Json {
        const Json* orders = store().demo().area(u"deskDeposits").find(u"orders");
        if (orders && orders->isObject())
            for (const auto& [id, record] : orders->toObject())
                if (record[u"deskOrderId"].toInt() == tableOrder) return record;
        return Json();
    };
    ASSERT_TRUE(depositOfTable()[u"paid"].toBool()) << Json::write(store().demo().area(u"deskDeposits")).toStdString();
    EXPECT_DOUBLE_EQ(depositOfTable()[u"price"].toReal(), 50);

    // Two dishes sent once the menu serves the table and its goods are synced.
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            DeskOpenTime* line = terminal().findShown<DeskOpenTime>();
            return line && !line->openTimeText().isEmpty();
        },
        u"the menu serving A01"_s));
    terminal().tapText(u"数据同步"_s);
    GoodsDataSyncResDialog* sync = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return (sync = terminal().findShown<GoodsDataSyncResDialog>()) != nullptr && sync->status() != u"loading"; },
        u"the goods sync"_s));
    terminal().tap(sync->backButton(), u"the goods sync's back"_s);
    terminal().expectNotLoading(u"after the goods sync"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<GoodsDataSyncResDialog>() == nullptr; },
                                     u"the goods sync closed"_s));
    for (const QString& dish : {u"珍珠奶茶"_s, u"茉莉奶绿"_s}) {
        terminal().tapGoods(dish);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(dish + u" |  | x 1"_s); }, dish))
            << terminal().bagLines().join(u'\n').toStdString();
    }
    terminal().tapText(u"下单"_s);
    terminal().expectNotLoading(u"after sending the dishes"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    const auto onScreen = [&](const QString& name) -> QWidget* {
        DeskDetailPage* page = terminal().findShown<DeskDetailPage>();
        if (!page) return nullptr;
        for (QWidget* w : page->findChildren<QWidget*>(name))
            if (CashierTerminal::shownAndReachable(w)) return w;
        return nullptr;
    };
    // Bill is refused while the table's order loads: tapped once it has.
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            return onScreen(u"deskBill"_s) != nullptr &&
                   !terminal().scope()->read(deskDetailRepositoryProvider)->isLoading();
        },
        u"the table's Bill"_s));
    terminal().tap(onScreen(u"deskBill"_s), u"Bill"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return onScreen(u"deskCheckout"_s) != nullptr; }, u"the table's Checkout"_s));
    terminal().tap(onScreen(u"deskCheckout"_s), u"Checkout"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);

    // The deposit pays the bill: nothing is due and its change is told.
    ASSERT_TRUE(terminal().waitText(u"结账（找零￥20）"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(settleWithNothingDue(terminal()));
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return onScreen(u"deskClear"_s) != nullptr; }, u"the table paid"_s));
    terminal().expectNotLoading(u"on the paid table"_s);
    const Json sale = *store().demo().allOrders().front();
    EXPECT_TRUE(sale[u"isPaid"].toBool());
    EXPECT_DOUBLE_EQ(sale[u"reserveDeskDepositDeductPrice"].toReal(), 30) << Json::write(sale).toStdString();
    EXPECT_DOUBLE_EQ(sale[u"cashPrice"].toReal(), 0);
    EXPECT_DOUBLE_EQ(depositOfTable()[u"surplusPrice"].toReal(), 20) << Json::write(depositOfTable()).toStdString();

    // Today's reports took in the table's sale and its deposit: the sale's
    // goods and fees, paid by the deposit; the deposit's cash less what was
    // handed back of it, collected as a deposit; its share of the bill
    // spent from it.
    {
        const TradeDayAnswers after = todaysAnswers();
        const auto grew = [](const Json& a, const Json& b, QStringView key) { return Decimal::subt(b[key].toReal(), a[key].toReal(), 2); };
        const double deducted = sale[u"reserveDeskDepositDeductPrice"].toReal();
        const double sales = tradeDayAdd(tradeDayAdd(sale[u"goodsPrice"].toReal(), sale[u"packPrice"].toReal()),
                                         sale[u"servicePrice"].toReal());
        const double kept = Decimal::subt(depositOfTable()[u"price"].toReal(), depositOfTable()[u"surplusPrice"].toReal(), 2);
        const struct {
            const char* figure;
            double grown, expected;
        } growths[] = {
            {"overall sales", grew(before.overall, after.overall, u"turnover"), sales},
            {"overall revenue", grew(before.overall, after.overall, u"income"), deducted},
            {"overall deposit spent", grew(before.overall, after.overall, u"reserveDeskDepositDeductPrice"), deducted},
            {"overall cash", grew(before.overall, after.overall, u"cashPrice"), 0},
            {"reconciled deposits in cash",
             Decimal::subt(reconciled(after.reconciliation, u"现金"_s, u"reserveDeskPrice"),
                           reconciled(before.reconciliation, u"现金"_s, u"reserveDeskPrice"), 2),
             kept},
            {"reconciled deposit spending",
             Decimal::subt(reconciled(after.reconciliation, u"订金"_s, u"orderPrice"),
                           reconciled(before.reconciliation, u"订金"_s, u"orderPrice"), 2),
             deducted},
            {"reconciled deposit spent", grew(before.reconciliation, after.reconciliation, u"reserveDeskDepositDeductPrice"), deducted},
            {"reconciled in all", grew(before.reconciliation[u"payData"], after.reconciliation[u"payData"], u"allPrice"),
             tradeDayAdd(kept, deducted)},
        };
        for (const auto& g : growths) EXPECT_DOUBLE_EQ(g.grown, g.expected) << g.figure;
        EXPECT_DOUBLE_EQ(deducted, 30);
        EXPECT_DOUBLE_EQ(kept, 30);
    }

    // The hand-over of the shift: its deposit rows and each method's deposit
    // column say what the store's deposit records of the shift took in and
    // gave back, ours among them.
    const TradeDayDeposits ledger = depositsWithin(start, store().demo().now().toString(u"yyyy-MM-dd HH:mm:ss"_s));
    const TradeDayDeposits::Kind ours = ledger.kinds.value(u"桌台订金"_s);
    EXPECT_GE(ours.inAmount, 50);
    EXPECT_GE(ours.backAmount, 20);
    terminal().tap(onScreen(u"deskDetailBack"_s), u"the table screen's Back"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the desk panel"_s);
    ASSERT_NO_FATAL_FAILURE(openShiftPage());
    terminal().tapText(u"开始交班"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/handover/detail"_s)) << terminal().route().toStdString();
    TradeDayFigures f;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            f = figuresShown();
            return !tradeDayRow(f.methods, u"现金"_s).isEmpty() && !f.kinds.isEmpty() && !f.types.isEmpty();
        },
        u"the shift's figures"_s));
    terminal().expectNotLoading(u"on the hand-over detail"_s);
    terminal().screenshot(u"trade_day_table_handover"_s);
    ASSERT_NO_FATAL_FAILURE(expectHandoverHolds(f, ledger));
    terminal().expectSettled(u"on the hand-over detail"_s);
}

// A member's sale of two teas with the member's 10 %-off coupon and points,
// the rest from the stored balance; then one of the two teas refunded. The
// refund gives back its share of the balance and of the points, and the
// member's balance and points are what the sale took less what came back.
TEST_F(TradeDay, a_member_sale_with_a_coupon_and_points_is_refunded_in_part_with_its_share_of_points_and_balance) {
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.refund"_s, u"CheckstandPay.cashDrawer"_s});
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    const auto member = [&] { return *store().demo().findMember(kMemberId); };
    const double balance = member()[u"balance"].toReal();
    const qint64 points = member()[u"credit"].toInt();
    ASSERT_NO_FATAL_FAILURE(takeMember());
    for (int n : {1, 2}) {
        terminal().tapGoods(u"珍珠奶茶"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x %1"_s.arg(n)); }, u"the teas"_s))
            << terminal().bagLines().join(u'\n').toStdString();
    }
    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);

    // The coupon: 全场9折.
    ASSERT_NO_FATAL_FAILURE(useMemberCoupon(u"全场9折"_s, 7002));

    // The points: 1000 of them typed on the dialog's keypad (10 off).
    terminal().tap(memberRightTile(EquityType::credit), u"the points tile"_s);
    CreditRightDialog* credit = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (credit = terminal().findShown<CreditRightDialog>()) != nullptr; },
                                     u"the points dialog"_s));
    for (const QString& key : {u"1"_s, u"0"_s, u"0"_s, u"0"_s}) terminal().tapKey(key);
    ASSERT_TRUE(terminal().waitUntil([&] { return credit->points() > 0; }, u"the points typed"_s)) << shown().toStdString();
    terminal().tap(credit->confirmButton(), u"the points' Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return lastConfirm()[u"usedCredit"].toBool(); }, u"the sale confirmed with points"_s))
        << Json::write(lastConfirm()).toStdString();
    terminal().expectNotLoading(u"after the points"_s);

    // The rest from the balance, after the member's pay password; the
    // checkout takes the tap once its bill has stood for a moment.
    ASSERT_NO_FATAL_FAILURE(takeFromTheBalance(terminal()));
    terminal().tapText(u"结账"_s);
    terminal().expectNotLoading(u"after the checkout"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    const Json sale = *store().demo().allOrders().front();
    const qint64 saleId = sale[u"id"].toInt();
    const double paidByBalance = Decimal::subt(balance, member()[u"balance"].toReal(), 2);
    const qint64 pointsSpent = points - member()[u"credit"].toInt();
    EXPECT_GT(paidByBalance, 0) << Json::write(sale).toStdString();
    EXPECT_GT(pointsSpent, 0) << Json::write(sale).toStdString();
    // The coupon is used up: it is no more among the member's unused ones.
    EXPECT_FALSE(memberCouponIds().contains(7002)) << Json::write(member()[u"coupons"]).toStdString();
    EXPECT_TRUE(memberCouponIds().contains(7001));

    // Its receipt adds up: its lines come to its goods amount, the member
    // price, the coupon (named) and the points each have their line, and
    // the goods less them are what the balance paid.
    ASSERT_TRUE(terminal().waitUntil([&] { return !receipts().isEmpty() && receipts().last().contains(sale[u"orderNo"].toString()); },
                                     u"the member sale's receipt"_s))
        << store().printed().join(u"\n---\n").toStdString();
    {
        const QStringList receipt = receipts().last().split(u'\n');
        const auto money = [](double v) -> QString { return u"￥"_s + QString::number(v, 'f', 2); };
        const auto amountOf = [](const QString& line) {
            QString last = line.section(u' ', -1);
            return last.remove(u'￥').toDouble();
        };
        double lines = 0, off = 0;
        int rules = 0;
        for (const QString& line : receipt) {
            if (!line.isEmpty() && line.count(u'-') == line.size()) ++rules;
            else if (rules == 1 && !line.startsWith(u"- ") && !line.startsWith(u"备注")) lines = tradeDayAdd(lines, amountOf(line));
        }
        const double goods = sale[u"goodsPrice"].toReal();
        const double memberPrice = sale[u"memberPriceDiscountInfo"][u"discountPrice"].toReal();
        ASSERT_EQ(sale[u"coupon"][u"coupons"].size(), 1) << Json::write(sale[u"coupon"]).toStdString();
        const double coupon = sale[u"coupon"][u"coupons"].at(0)[u"discountPrice"].toReal();
        const double byPoints = sale[u"credit"][u"discountPrice"].toReal();
        EXPECT_DOUBLE_EQ(lines, goods) << receipts().last().toStdString();
        QStringList expected{u"商品金额 "_s + money(goods), u"优惠券 -"_s + money(coupon), u"全场9折 -"_s + money(coupon),
                             u"积分抵扣 (%1积分) -"_s.arg(sale[u"credit"][u"credit"].toInt()) + money(byPoints),
                             u"余额 "_s + money(paidByBalance)};
        if (memberPrice > 0) expected << u"会员价优惠 -"_s + money(memberPrice);
        for (const QString& line : expected)
            EXPECT_TRUE(receipt.contains(line)) << line.toStdString() << " not in\n" << receipts().last().toStdString();
        for (double v : {memberPrice, coupon, byPoints}) off = tradeDayAdd(off, v);
        EXPECT_DOUBLE_EQ(Decimal::subt(goods, off, 2), paidByBalance);
        EXPECT_FALSE(std::any_of(receipt.begin(), receipt.end(), [](const QString& l) { return l.startsWith(u"优惠 "); }))
            << receipts().last().toStdString();
    }

    // One of the two teas refunded.
    OrderRefundPage* page = refundPageOfFirstLine(saleId, sale[u"orderNo"].toString());
    ASSERT_TRUE(page);
    ASSERT_FALSE(HasFailure());
    terminal().screenshot(u"trade_day_member_refund"_s);
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; }, u"the refund page closes"_s))
        << shown().toStdString();
    const Json refunded = *store().demo().findOrder(saleId);
    ASSERT_EQ(refunded[u"refundInfo"][u"refundDetail"].size(), 1) << Json::write(refunded[u"refundInfo"]).toStdString();
    const Json& record = refunded[u"refundInfo"][u"refundDetail"].at(0);
    const double balanceBack = record[u"refundPrice"][u"refundBalancePrice"].toReal();
    const qint64 pointsBack = record[u"refundCredit"].toInt();
    // Half the sale: half of what each of the member's tenders paid.
    EXPECT_DOUBLE_EQ(balanceBack, Decimal::div(paidByBalance, 2, 2)) << Json::write(record).toStdString();
    EXPECT_EQ(pointsBack, pointsSpent / 2) << Json::write(record).toStdString();
    EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), Decimal::add(Decimal::subt(balance, paidByBalance, 2), balanceBack, 2));
    EXPECT_EQ(member()[u"credit"].toInt(), points - pointsSpent + pointsBack);
    EXPECT_FALSE(memberCouponIds().contains(7002)) << "a refund gives no used coupon back";
    terminal().expectSettled(u"after the refund"_s);
}

// A member's tea with her 90 % coupon paid by the code the checkout shows.
// The first code shown is given up (the cashier cancels the collection):
// its order is closed and the coupon is hers again. The second is switched
// to the other wallet the store takes before she pays: the order, its
// receipt, today's reports and the hand-over book the sale under the wallet
// the dialog named at the end, none under the first, and the coupon is used up.
TEST_F(TradeDay, a_show_qr_sale_switched_to_another_wallet_is_booked_under_it_and_a_cancelled_one_gives_its_coupon_back) {
    const QString start = startCleanDay();
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(start.isEmpty());
    TradeDayReports before;
    ASSERT_NO_FATAL_FAILURE(readReports(before, true));
    TradeDayDailyClose dailyBefore;
    ASSERT_NO_FATAL_FAILURE(readDailyClose(dailyBefore));
    ASSERT_TRUE(memberCouponIds().contains(7002));
    ASSERT_NO_FATAL_FAILURE(takeMember());
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s); }, u"the tea"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    ASSERT_NO_FATAL_FAILURE(useMemberCoupon(u"全场9折"_s, 7002));

    // The code shown, as the dialog names its wallet.
    const auto showCode = [&]() -> QrcodePayDialog* {
        // The pay tiles take a tap once the last pay road has ended.
        EXPECT_TRUE(terminal().waitUntil(
            [&] {
                auto* panel = terminal().findShown<SettlementOperatorPayment>();
                return panel && !panel->isPaying();
            },
            u"the pay tiles free"_s));
        terminal().tapText(u"出示收款码"_s);
        QrcodePayDialog* qr = nullptr;
        const bool shownCode = terminal().waitUntil(
            [&] { return (qr = terminal().findShown<QrcodePayDialog>()) && !qr->instruction().isEmpty(); }, u"the pay code"_s);
        EXPECT_TRUE(shownCode) << shown().toStdString();
        if (!shownCode) return nullptr;
        EXPECT_TRUE(qr->instruction().contains(tradeDayQrMethod(qr->qrPayType()))) << qr->instruction().toStdString();
        return qr;
    };
    QrcodePayDialog* first = showCode();
    ASSERT_TRUE(first);
    const qint64 given = (*store().demo().allOrders().front())[u"id"].toInt();
    EXPECT_FALSE(memberCouponIds().contains(7002)) << "the waiting order holds the coupon";
    terminal().tap(first->cancelButton(), u"the code's Cancel"_s);
    KeloAlertCustom* alert = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (alert = terminal().findShown<KeloAlertCustom>()) != nullptr; }, u"the cancel question"_s));
    terminal().tap(alert->footer()->cancelButton(), u"Cancel Collection"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<QrcodePayDialog>() == nullptr; }, u"the code gone"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return (*store().demo().findOrder(given))[u"state"].toInt() == -10; }, u"the order closed"_s));
    terminal().expectNotLoading(u"after the cancel"_s);
    EXPECT_TRUE(memberCouponIds().contains(7002)) << "the closed order gave the coupon back";
    EXPECT_EQ(terminal().route(), u"/settlement"_s);

    // Shown again and switched to the other wallet, then paid.
    QrcodePayDialog* second = showCode();
    ASSERT_TRUE(second);
    const QString firstWallet = tradeDayQrMethod(second->qrPayType());
    ASSERT_FALSE(second->switchButtons().isEmpty()) << "the dialog offers another wallet: " << second->instruction().toStdString();
    const auto [toOther, otherType] = second->switchButtons().front();
    const QString wallet = tradeDayQrMethod(otherType);
    ASSERT_NE(wallet, firstWallet);
    terminal().tap(toOther, u"the switch to "_s + wallet);
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            auto* qr = terminal().findShown<QrcodePayDialog>();
            return !qr || (qr->qrPayType() == otherType && qr->instruction().contains(wallet));
        },
        u"the code for "_s + wallet));
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString() << " " << shown().toStdString();
    terminal().expectNotLoading(u"after the sale"_s);
    const Json sale = *store().demo().allOrders().front();
    ASSERT_NE(sale[u"id"].toInt(), given);
    EXPECT_TRUE(sale[u"isPaid"].toBool());
    const double paid = sale[u"shouldPrice"].toReal();
    // The wallets by the order's keys and the receipt's names.
    const struct {
        QString method, key, onReceipt;
    } wallets[] = {{u"微信"_s, u"wechatPrice"_s, u"微信支付"_s}, {u"支付宝"_s, u"alipayPrice"_s, u"支付宝"_s},
                   {u"云闪付"_s, u"unionPrice"_s, u"云闪付"_s}};
    QString onReceipt;
    for (const auto& w : wallets) {
        EXPECT_DOUBLE_EQ(sale[QStringView(w.key)].toReal(), w.method == wallet ? paid : 0.0) << w.key.toStdString();
        if (w.method == wallet) onReceipt = w.onReceipt;
    }
    EXPECT_FALSE(memberCouponIds().contains(7002)) << "the paid sale used the coupon up";
    ASSERT_TRUE(terminal().waitUntil([&] { return !receipts().isEmpty() && receipts().last().contains(sale[u"orderNo"].toString()); },
                                     u"the sale's receipt"_s))
        << store().printed().join(u"\n---\n").toStdString();
    const QStringList receipt = receipts().last().split(u'\n');
    for (const QString& line : QStringList{onReceipt + u" ￥"_s + QString::number(paid, 'f', 2), u"全场9折 -￥"_s + QString::number(
                                               sale[u"coupon"][u"coupons"].at(0)[u"discountPrice"].toReal(), 'f', 2)})
        EXPECT_TRUE(receipt.contains(line)) << line.toStdString() << " not in\n" << receipts().last().toStdString();

    // Today's reports: the wallet paid took the sale, the first one nothing.
    TradeDayReports after;
    ASSERT_NO_FATAL_FAILURE(readReports(after, false));
    const auto grew = [](double a, double b) { return Decimal::subt(b, a, 2); };
    const auto overallOf = [](const TradeDayReports& r, const QString& method) {
        return method == u"微信" ? r.overall.wechatPrice : method == u"支付宝" ? r.overall.aliPrice : r.overall.unionPrice;
    };
    EXPECT_DOUBLE_EQ(grew(overallOf(before, wallet), overallOf(after, wallet)), paid);
    EXPECT_DOUBLE_EQ(grew(overallOf(before, firstWallet), overallOf(after, firstWallet)), 0);
    EXPECT_DOUBLE_EQ(grew(before.reconciled.value(wallet), after.reconciled.value(wallet)), paid);
    EXPECT_DOUBLE_EQ(grew(before.reconciled.value(firstWallet), after.reconciled.value(firstWallet)), 0);
    EXPECT_DOUBLE_EQ(grew(double(before.overall.payOrderCount), double(after.overall.payOrderCount)), 1) << "the closed order is none";
    // And so does the daily close.
    TradeDayDailyClose dailyAfter;
    ASSERT_NO_FATAL_FAILURE(readDailyClose(dailyAfter));
    expectDailyCloseTookIn(dailyBefore, dailyAfter, {.sales = {{wallet, paid}}});
    EXPECT_DOUBLE_EQ(grew(dailyBefore.pays.value(firstWallet).orderPrice, dailyAfter.pays.value(firstWallet).orderPrice), 0);

    // The hand-over: the wallet took it, once; the closed order nowhere.
    const TradeDayFigures f = handoverFigures(u"the shift's figures"_s, false, wallet);
    ASSERT_FALSE(HasFailure());
    const QStringList row = tradeDayRow(f.methods, wallet);
    ASSERT_EQ(row.size(), 9) << row.join(u" | ").toStdString();
    EXPECT_EQ(row[1], u"1/0"_s);
    EXPECT_DOUBLE_EQ(tradeDayAmount(row[2]), paid);
    EXPECT_DOUBLE_EQ(tradeDayAmount(row[3]), paid);
    EXPECT_TRUE(tradeDayRow(f.methods, firstWallet).isEmpty());
    ASSERT_FALSE(f.types.isEmpty());
    EXPECT_EQ(f.types.last().value(1), u"1"_s);
    EXPECT_DOUBLE_EQ(tradeDayAmount(f.types.last().value(3)), paid);
    terminal().screenshot(u"trade_day_show_qr_handover"_s);
    terminal().expectSettled(u"on the hand-over detail"_s);
}

// A sale with group-buy coupons, with the store's redemption on: a tea
// taken on a Douyin set coupon and one on a Meituan set coupon at the menu
// (each unit paid whole by its coupon; a Douyin link and a Meituan code
// the store does not know refused there first), three teas more; at the checkout
// the Meituan tile takes the store's ¥20 Meituan voucher (after a set coupon
// it refuses there and a code the store does not know) and the Douyin tile
// the ¥10 Douyin voucher (after its set coupon, refused there too); the 6 left
// in cash. The bag, the checkout, the order's detail, its receipt, the
// hand-over and today's finance reports agree to the cent with what the
// coupons paid: each platform's set coupons and vouchers are revenue by
// what their customers paid the platform (the rest of what they took off a
// discount), the cash the counter's only collection.
TEST_F(TradeDay, a_meituan_and_a_douyin_coupon_redeemed_into_a_sale_agree_in_the_bag_checkout_detail_receipt_hand_over_and_reports) {
    const QString start = startCleanDay(true);
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(start.isEmpty());
    TradeDayReports before;
    ASSERT_NO_FATAL_FAILURE(readReports(before, true));
    TradeDayDailyClose dailyBefore;
    ASSERT_NO_FATAL_FAILURE(readDailyClose(dailyBefore));
    AssistantVerifyCouponBillResp groupBefore;
    ASSERT_NO_FATAL_FAILURE(readGroupBuy(groupBefore));

    ASSERT_NO_FATAL_FAILURE(sellTheCouponSale());

    // The store's order: 60 of goods, 12 + 12 by the set coupons, 20 + 10 by
    // the vouchers, 6 in cash.
    const Json sale = *store().demo().allOrders().front();
    const double cash = Decimal::subt(sale[u"cashPrice"].toReal(), sale[u"giveChangePrice"].toReal(), 2);
    // Its revenue, as every page books it: the cash and what each coupon's
    // customer paid the platform for a unit (Meituan's set coupon 22.9 for
    // two, its voucher 18; Douyin's set coupon 19.9 for two, its voucher
    // 8.8); the rest of what they took off is a discount.
    const double revenue = 6 + 11.45 + 18 + 9.95 + 8.8;
    const struct {
        const char* figure;
        double is, expected;
    } recorded[] = {
        {"goods", sale[u"goodsPrice"].toReal(), 60},
        {"Meituan set coupons", sale[u"saleMeituanVerifyInfo"][u"discountPrice"].toReal(), 12},
        {"Douyin set coupons", sale[u"saleDouyinVerifyInfo"][u"discountPrice"].toReal(), 12},
        {"Meituan vouchers", sale[u"saleMeituanVoucherVerifyInfo"][u"discountPrice"].toReal(), 20},
        {"Douyin vouchers", sale[u"saleDouyinVoucherVerifyInfo"][u"discountPrice"].toReal(), 10},
        {"discount", sale[u"discountPrice"].toReal(), 54},
        {"due", sale[u"shouldPrice"].toReal(), 6},
        {"cash", cash, 6},
    };
    for (const auto& r : recorded) EXPECT_DOUBLE_EQ(r.is, r.expected) << r.figure << ": " << Json::write(sale).toStdString();

    // Its receipt: the goods, each coupon named under its platform's
    // heading with what it took off (as the detail names them), the 6 in
    // cash; no discount left unnamed.
    ASSERT_TRUE(terminal().waitUntil([&] { return receipts().size() == 1; }, u"the coupon sale's receipt"_s))
        << store().printed().join(u"\n---\n").toStdString();
    const QStringList couponReceipt = receipts()[0].split(u'\n');
    for (const QString& line : {u"商品金额 ￥60.00"_s, u"美团/点评团购 -￥12.00"_s, u"美团招牌奶茶套餐 -￥12.00"_s, u"美团代金券 -￥20.00"_s,
                                u"美团20元代金券 -￥20.00"_s, u"抖音团购 -￥12.00"_s, u"抖音双人奶茶套餐 -￥12.00"_s,
                                u"抖音代金券 -￥10.00"_s, u"抖音10元代金券 -￥10.00"_s, u"实收 ￥6.00"_s, u"现金 ￥6.00"_s})
        EXPECT_TRUE(couponReceipt.contains(line)) << line.toStdString() << " not in\n" << receipts()[0].toStdString();
    EXPECT_FALSE(std::any_of(couponReceipt.begin(), couponReceipt.end(), [](const QString& l) { return l.startsWith(u"优惠 "); }))
        << receipts()[0].toStdString();

    // Its detail opens on its revenue: the sales, the discount and under it
    // each platform's coupons and vouchers with each coupon, what they took
    // off beyond what they were sold for, then the revenue, the cash, and
    // what each coupon was sold for. The rows under the discount add up to
    // it, the revenue is the sales less the discount, and the cash and the
    // coupons' selling prices are the revenue.
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), sale[u"id"].toInt()));
    ASSERT_TRUE(terminal().waitText(sale[u"orderNo"].toString())) << shown().toStdString();
    terminal().expectNotLoading(u"on the order's detail"_s);
    ASSERT_TRUE(showPriceTab(terminal(), PriceInfoType::businessIncome)) << shown().toStdString();
    const auto priceRows = [&] { return priceRowTexts(); };
    const QString revenueTitle = t().order.priceInfo.businessIncome;
    ASSERT_TRUE(terminal().waitUntil([&] { return priceRows().contains(revenueTitle + u" = ￥54.2"_s); }, u"the revenue"_s))
        << priceRows().join(u" | ").toStdString();
    ASSERT_DOUBLE_EQ(revenue, 54.2);
    {
        const QList<ShownPriceRow> rows = shownPriceRows();
        qsizetype discountAt = -1, revenueAt = -1;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (rows[i].title == t().order.priceInfo.discountAmount && discountAt < 0) discountAt = i;
            if (rows[i].title == revenueTitle && revenueAt < 0) revenueAt = i;
        }
        ASSERT_TRUE(discountAt > 0 && revenueAt > discountAt) << priceRows().join(u" | ").toStdString();
        ASSERT_EQ(rows[0].title, t().order.priceInfo.turnover) << priceRows().join(u" | ").toStdString();
        const double sales = rows[0].amount(), discount = -rows[discountAt].amount(), shownRevenue = rows[revenueAt].amount();
        // The discount's rows (no refund on this order: all of them are its discounts), each coupon under its platform's.
        double discountRows = 0;
        QMap<QString, double> platformRows, couponRows;
        QString platform;
        for (qsizetype i = discountAt + 1; i < revenueAt; ++i) {
            const double off = -rows[i].amount();
            if (rows[i].sub) {
                couponRows[platform] = Decimal::add(couponRows.value(platform), off, 2);
                continue;
            }
            platform = rows[i].title;
            platformRows[platform] = off;
            discountRows = Decimal::add(discountRows, off, 2);
        }
        // After the revenue: the tenders and what each coupon was sold for, under its platform's heading.
        double brought = 0;
        for (qsizetype i = revenueAt + 1; i < rows.size(); ++i)
            if (!rows[i].sub) brought = Decimal::add(brought, rows[i].amount(), 2);
        const struct {
            const char* figure;
            double shown, expected;
        } pane[] = {
            {"sales", sales, 60},
            {"revenue: what the reports book", shownRevenue, revenue},
            {"discount", discount, Decimal::subt(60, shownRevenue, 2)},
            {"the discount's rows", discountRows, discount},
            {"revenue: sales less discount", shownRevenue, Decimal::subt(sales, discount, 2)},
            {"revenue: the cash and the coupons' selling prices", brought, shownRevenue},
            // What each kind took off beyond its selling price, as the reports book its discount.
            {"Meituan set coupons' discount", platformRows.value(u"美团/点评团购"_s), 0.55},
            {"Meituan vouchers' discount", platformRows.value(u"美团代金券"_s), 2},
            {"Douyin set coupons' discount", platformRows.value(u"抖音团购"_s), 2.05},
            {"Douyin vouchers' discount", platformRows.value(u"抖音代金券"_s), 1.2},
        };
        for (const auto& f : pane) EXPECT_DOUBLE_EQ(f.shown, f.expected) << f.figure << ": " << priceRows().join(u" | ").toStdString();
        // Each platform's coupons add up to its row.
        for (auto it = couponRows.cbegin(); it != couponRows.cend(); ++it)
            EXPECT_DOUBLE_EQ(it.value(), platformRows.value(it.key())) << it.key().toStdString();
        EXPECT_EQ(couponRows.size(), 4) << priceRows().join(u" | ").toStdString();
        for (const QString& row : {u"现金 = ￥6"_s, u"美团/点评团购 = ￥11.45"_s, u"美团招牌奶茶套餐 = ￥11.45"_s, u"美团代金券 = ￥18"_s,
                                   u"抖音团购 = ￥9.95"_s, u"抖音代金券 = ￥8.8"_s})
            EXPECT_TRUE(priceRows().contains(row)) << row.toStdString() << " not in " << priceRows().join(u" | ").toStdString();
    }
    terminal().screenshot(u"trade_day_coupon_order_revenue"_s);
    // Its payment: what each coupon took off the order.
    ASSERT_TRUE(showPriceTab(terminal(), PriceInfoType::payInfo)) << shown().toStdString();
    for (const QString& row : {u"美团/点评团购 = -￥12"_s, u"美团招牌奶茶套餐 = -￥12"_s, u"美团代金券 = -￥20"_s,
                               u"美团20元代金券 = -￥20"_s, u"抖音团购 = -￥12"_s, u"抖音双人奶茶套餐 = -￥12"_s,
                               u"抖音代金券 = -￥10"_s, u"抖音10元代金券 = -￥10"_s}) {
        const bool there = terminal().waitUntil([&] { return priceRows().contains(row); }, row);
        EXPECT_TRUE(there) << row.toStdString() << " not in " << priceRows().join(u" | ").toStdString();
    }
    terminal().screenshot(u"trade_day_coupon_order_detail"_s);
    ASSERT_NO_FATAL_FAILURE(backToMenu());

    // Today's reports: the sale's 60, its cash, and each coupon kind's
    // revenue and discount, as its detail showed them.
    TradeDayReports after;
    ASSERT_NO_FATAL_FAILURE(readReports(after, false));
    const auto grew = [](double a, double b) { return Decimal::subt(b, a, 2); };
    const struct {
        const char* figure;
        double before, after, expected;
    } growths[] = {
        {"sales", before.overall.turnover, after.overall.turnover, 60},
        {"revenue", before.overall.income, after.overall.income, revenue},
        {"discount", before.overall.discount, after.overall.discount, Decimal::subt(60, revenue, 2)},
        {"cash", before.overall.cashPrice, after.overall.cashPrice, cash},
        {"Meituan set coupons", before.overall.mtGroupPrice, after.overall.mtGroupPrice, 11.45},
        {"their discount", before.overall.mtGroupDiscount, after.overall.mtGroupDiscount, 0.55},
        {"Meituan vouchers", before.overall.mtVoucherGroupPrice, after.overall.mtVoucherGroupPrice, 18},
        {"their discount", before.overall.mtVoucherGroupDiscount, after.overall.mtVoucherGroupDiscount, 2},
        {"Douyin set coupons", before.overall.dyGroupPrice, after.overall.dyGroupPrice, 9.95},
        {"their discount", before.overall.dyGroupDiscount, after.overall.dyGroupDiscount, 2.05},
        {"Douyin vouchers", before.overall.dyVoucherGroupPrice, after.overall.dyVoucherGroupPrice, 8.8},
        {"their discount", before.overall.dyVoucherGroupDiscount, after.overall.dyVoucherGroupDiscount, 1.2},
        {"reconciled sales", before.reconciledTotal, after.reconciledTotal, revenue},
        {"reconciled cash", before.reconciled.value(u"现金"_s), after.reconciled.value(u"现金"_s), cash},
        {"goods sales", before.goods.sellPrice, after.goods.sellPrice, 60},
        {"goods revenue", before.goods.payPrice, after.goods.payPrice, revenue},
        {"goods units", double(before.goods.sellCount), double(after.goods.sellCount), 5},
    };
    for (const auto& g : growths) EXPECT_DOUBLE_EQ(grew(g.before, g.after), g.expected) << g.figure;

    // The reconciliation books each coupon kind's revenue under its heading.
    const struct {
        QString heading;
        double revenue;
    } kinds[] = {{u"美团/点评团购券"_s, 11.45}, {u"美团/点评代金券"_s, 18}, {u"抖音团购券"_s, 9.95}, {u"抖音代金券"_s, 8.8}};
    for (const auto& k : kinds)
        EXPECT_DOUBLE_EQ(grew(before.reconciled.value(k.heading), after.reconciled.value(k.heading)), k.revenue)
            << k.heading.toStdString();

    // The daily close books them alike, beside the cash.
    TradeDayDailyClose dailyAfter;
    ASSERT_NO_FATAL_FAILURE(readDailyClose(dailyAfter));
    {
        TradeDayDailyTakes took{.sales = {{u"现金"_s, cash}}};
        for (const auto& k : kinds) took.sales[k.heading] = k.revenue;
        expectDailyCloseTookIn(dailyBefore, dailyAfter, took);
        EXPECT_DOUBLE_EQ(grew(dailyBefore.summary.turnoverIncome, dailyAfter.summary.turnoverIncome), revenue);
    }

    // The group-buy reconciliation lists each coupon with what it took off
    // the sale (as its receipt line) and its revenue (as its kind's heading above).
    AssistantVerifyCouponBillResp groupAfter;
    ASSERT_NO_FATAL_FAILURE(readGroupBuy(groupAfter));
    const auto couponRow = [](const AssistantVerifyCouponBillResp& bill, const QString& name) {
        for (const AssistantVerifyCouponBillListItem& row : bill.list)
            if (row.couponName == name) return row;
        return AssistantVerifyCouponBillListItem{};
    };
    const struct {
        QString coupon;
        double off, revenue;
    } redeemed[] = {{u"美团招牌奶茶套餐"_s, 12, 11.45}, {u"美团20元代金券"_s, 20, 18}, {u"抖音双人奶茶套餐"_s, 12, 9.95},
                    {u"抖音10元代金券"_s, 10, 8.8}};
    double couponsOff = 0, couponsRevenue = 0;
    for (const auto& c : redeemed) {
        SCOPED_TRACE(c.coupon.toStdString());
        const AssistantVerifyCouponBillListItem was = couponRow(groupBefore, c.coupon), is = couponRow(groupAfter, c.coupon);
        EXPECT_EQ(is.couponName, c.coupon) << "the coupon has its row";
        EXPECT_DOUBLE_EQ(grew(was.orderDiscountPrice, is.orderDiscountPrice), c.off);
        EXPECT_DOUBLE_EQ(grew(was.income, is.income), c.revenue);
        EXPECT_EQ(is.verifyNum - was.verifyNum, 1);
        couponsOff = tradeDayAdd(couponsOff, c.off);
        couponsRevenue = tradeDayAdd(couponsRevenue, c.revenue);
    }
    EXPECT_DOUBLE_EQ(grew(groupBefore.total.orderDiscountPrice, groupAfter.total.orderDiscountPrice), couponsOff);
    EXPECT_DOUBLE_EQ(grew(groupBefore.total.income, groupAfter.total.income), couponsRevenue);
    EXPECT_DOUBLE_EQ(couponsRevenue, Decimal::subt(revenue, cash, 2)) << "the coupons' revenue is the sale's but its cash";

    // The hand-over books each coupon kind as the reports do, under the same
    // heading and amount, beside the counter's cash: the shift's one sale,
    // its revenue what the day's reports took in of it.
    const TradeDayFigures f = handoverFigures(u"the shift's figures"_s, false);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(f.kinds.isEmpty()) << "no top-up, card or deposit";
    const QStringList cashRow = tradeDayRow(f.methods, u"现金"_s);
    ASSERT_EQ(cashRow.size(), 9) << cashRow.join(u" | ").toStdString();
    EXPECT_EQ(cashRow[1], u"1/0"_s);
    EXPECT_DOUBLE_EQ(tradeDayAmount(cashRow[2]), cash);
    EXPECT_DOUBLE_EQ(tradeDayAmount(cashRow[3]), cash);
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.heading.toStdString());
        const QStringList row = tradeDayRow(f.methods, k.heading);
        ASSERT_EQ(row.size(), 9) << row.join(u" | ").toStdString();
        EXPECT_EQ(row[1], u"1/0"_s);
        EXPECT_DOUBLE_EQ(tradeDayAmount(row[2]), k.revenue);
        EXPECT_DOUBLE_EQ(tradeDayAmount(row[3]), k.revenue);
        EXPECT_DOUBLE_EQ(tradeDayAmount(row[3]), grew(before.reconciled.value(k.heading), after.reconciled.value(k.heading)));
    }
    EXPECT_EQ(f.methods.size(), 6) << "cash, the four coupon kinds and the total";
    EXPECT_EQ(f.income, (QStringList{u"￥54.2"_s, u"￥54.2"_s, u"￥0"_s}));
    ASSERT_FALSE(f.types.isEmpty());
    EXPECT_EQ(f.types.last().value(1), u"1"_s);
    EXPECT_DOUBLE_EQ(tradeDayAmount(f.types.last().value(3)), revenue);
    terminal().screenshot(u"trade_day_coupon_handover"_s);
    terminal().expectSettled(u"on the hand-over detail"_s);
}

// The coupon sale refunded in full through the refund page: it offers the
// 6 the customer paid the store, all of it cash, and nothing for the teas
// the set coupons paid; the vouchers' and coupons' part stays with the
// platforms. The store's record and the order's refunds say the same.
TEST_F(TradeDay, the_coupon_sale_refunded_in_full_gives_back_only_the_cash_paid_to_the_store) {
    const QString start = startCleanDay(true);
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(start.isEmpty());
    ASSERT_NO_FATAL_FAILURE(sellTheCouponSale());
    const Json sale = *store().demo().allOrders().front();
    const qint64 saleId = sale[u"id"].toInt();
    ASSERT_DOUBLE_EQ(sale[u"shouldPrice"].toReal(), 6);

    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), saleId));
    ASSERT_TRUE(terminal().waitText(sale[u"orderNo"].toString())) << shown().toStdString();
    terminal().expectNotLoading(u"on the order's detail"_s);
    terminal().tapText(u"退款"_s);
    OrderRefundPage* page = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (page = terminal().findShown<OrderRefundPage>()) && page->flow()->splitCurrent(); },
                                     u"the refund page"_s))
        << shown().toStdString();
    // Every unit of every line, one plus at a time.
    const QList<CanRefundGoods> lines = page->flow()->info().refundGoods;
    ASSERT_EQ(lines.size(), qsizetype(sale[u"goods"].size()));
    for (const CanRefundGoods& line : lines)
        for (int n = 1; n <= FullRefundFlow::refundableUnits(line); ++n) {
            ASSERT_TRUE(terminal().waitUntil([&] { return page->stepperOf(line.id) != nullptr; }, u"the line's stepper"_s));
            terminal().tap(page->stepperOf(line.id)->plusButton(), u"the line's plus"_s);
            ASSERT_TRUE(terminal().waitUntil(
                [&] { return page->flow()->quantityOf(line.id) == n && page->flow()->splitCurrent(); }, u"the split of the line"_s))
                << line.goodsName.toStdString() << " " << n;
        }
    ASSERT_EQ(page->flow()->selectedTotal(), 5);
    // The offer: the 6 of cash, no other tender, the coupons' teas nothing.
    const OrderRefundDataCalcModel& offer = page->flow()->calc();
    EXPECT_DOUBLE_EQ(offer.refundPrice, 6);
    EXPECT_DOUBLE_EQ(offer.refundablePrice, 6);
    EXPECT_DOUBLE_EQ(offer.refundCash, 6);
    EXPECT_DOUBLE_EQ(offer.canRefundCashPrice, 6);
    for (double other : {offer.refundWechat, offer.refundAlipay, offer.refundBalance, offer.refundDouyin, offer.refundIccard,
                         offer.refundOnAccount, offer.refundReserveDeskDepositDeduct})
        EXPECT_DOUBLE_EQ(other, 0);
    QSet<QString> couponLines;
    for (const Json* entries : {&sale[u"saleMeituanVerifyInfo"][u"meituanVerifyCouponInfo"],
                                &sale[u"saleDouyinVerifyInfo"][u"douyinVerifyCouponInfo"]})
        for (const Json& e : entries->toArray()) couponLines << e[u"md5"].toString();
    double linesOffered = 0;
    for (qsizetype i = 0; i < sale[u"goods"].size(); ++i) {
        const qint64 id = saleId * 100 + qint64(i) + 1;
        linesOffered = Decimal::add(linesOffered, page->flow()->lineRefund(id), 2);
        if (couponLines.contains(sale[u"goods"].at(i)[u"md5"].toString())) {
            EXPECT_DOUBLE_EQ(page->flow()->lineRefund(id), 0) << "a tea its set coupon paid";
        }
    }
    EXPECT_DOUBLE_EQ(linesOffered, 6);
    EXPECT_TRUE(terminal().waitText(u"当前退款数量 5件，当前退款金额： ￥6"_s)) << shown().toStdString();
    terminal().screenshot(u"trade_day_coupon_refund"_s);

    terminal().tapText(u"顾客不想要了"_s);
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; }, u"the refund page closes"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return (*store().demo().findOrder(saleId))[u"state"].toInt() == -10; },
                                     u"the coupon sale refunded"_s));
    const Json refunded = *store().demo().findOrder(saleId);
    ASSERT_EQ(refunded[u"refundInfo"][u"refundDetail"].size(), 1) << Json::write(refunded[u"refundInfo"]).toStdString();
    const Json& back = refunded[u"refundInfo"][u"refundDetail"].at(0)[u"refundPrice"];
    EXPECT_DOUBLE_EQ(back[u"refundPayPrice"].toReal(), 6) << Json::write(back).toStdString();
    EXPECT_DOUBLE_EQ(back[u"refundCashPrice"].toReal(), 6);
    EXPECT_DOUBLE_EQ(back[u"refundCustomPrice"].toReal(), 0);
    // The order's refunds: 6, all of it cash.
    EXPECT_DOUBLE_EQ(refunded[u"refundPriceInfo"][u"refundPrice"].toReal(), 6);
    EXPECT_DOUBLE_EQ(refunded[u"refundPriceInfo"][u"cashPrice"].toReal(), 6);
    terminal().expectSettled(u"after the refund"_s);
}

// ---- Today's reports against the test's own ledger ------------------------

// Today's reports as the store answers the finance pages' requests: the
// overall business's total, the hourly sales, the business data, the goods
// overview, the goods report's tea row and total row, the area and table
// summary by table.
struct TradeDayLedgerReports {
    Json overall, hourly, business, goods, tea, goodsTotal, tables;
};

// Today's daily close, its Goods tab as shown: the goods summary's rows
// (the goods sold with their ordered, returned and refunded-only units
// under them) and the goods given back with their return, by goods.
struct TradeDayDailyGoods {
    QList<KeloTreeSerialTableItem> summary, refundReturn;
    // The summary's figure named `name`, among the rows or under them.
    double figure(const QString& name) const {
        for (const KeloTreeSerialTableItem& row : summary) {
            if (row.name == name) return row.value;
            for (const KeloTreeSerialTableItem& child : row.children)
                if (child.name == name) return child.value;
        }
        ADD_FAILURE() << "no " << name.toStdString() << " on the goods tab";
        return 0;
    }
    // What the goods `name` gave back with its return, and its units (0 and 0 when not listed).
    std::pair<double, qint64> returned(const QString& name) const {
        for (const KeloTreeSerialTableItem& row : refundReturn)
            if (row.name == name) return {row.value, row.subValueText.value_or(QString()).toLongLong()};
        return {0, 0};
    }
};

class TradeDayLedger : public TradeDay {
protected:
    // From the menu: the daily close (the one report the cashier may see
    // besides the orders) on its Goods tab, then back on the menu.
    void readDailyGoods(TradeDayDailyGoods& out, const QString& shot) {
        ASSERT_NO_FATAL_FAILURE(openFinanceFromSideMenu(terminal()));
        Finance* finance = terminal().findShown<Finance>();
        ASSERT_NE(finance, nullptr);
        DailySummary* daily = dailyCloseShown(terminal(), finance);
        ASSERT_NE(daily, nullptr);
        ASSERT_NO_FATAL_FAILURE(showDailyGoods(terminal(), daily));
        out.summary = daily->cards().at(0)->breakdown().rows;
        out.refundReturn = daily->cards().at(3)->breakdown().rows;
        terminal().screenshot(shot);
        terminal().expectNotLoading(u"on the daily close's goods"_s);
        ASSERT_NO_FATAL_FAILURE(financeToMenu());
    }
    TradeDayLedgerReports todaysReports() {
        const QString today = store().demo().now().date().toString(u"yyyy-MM-dd"_s);
        const Json days = Json::array({today, today});
        const auto post = [this](const QString& path, const Json& body) { return storeAnswer(path, body); };
        const Json range = Json::object({{"date", days}, {"orderChannel", -1}, {"orderType", -1}});
        TradeDayLedgerReports out;
        out.overall = post(u"api/brand/v1/finance/business-turnover-list"_s,
                           Json::object({{"isBrand", false}, {"isMonth", false}, {"orderChannel", -1}, {"orderType", -1},
                                         {"page", 1}, {"pageSize", 9999999}, {"time", days}}))[u"total"];
        out.hourly = post(u"api/store/v1/assistant/data/goodsTimeTurnover"_s, range);
        out.business = post(u"api/store/v1/assistant/data/assistantBusinessData"_s, range)[u"turnover"];
        out.goods = post(u"api/store/v1/assistant/data/goodsTurnoverData"_s, range);
        const auto goodsReport = [&](const Json& goodsIds) {
            return post(u"api/brand/v1/report/report-goods-sale-data-goods-comprehensive-aggregate"_s,
                        Json::object({{"startTime", today}, {"endTime", today}, {"goodsId", goodsIds}, {"isBrand", 0},
                                      {"optionMarge", 1}, {"orderChannel", Json::array()}, {"orderType", Json::array()},
                                      {"page", 1}, {"pageSize", 20}, {"saleType", 4}, {"sort", ""}, {"sortType", 0},
                                      {"storeId", Json::array()}}));
        };
        out.goodsTotal = goodsReport(Json::array())[u"total"];
        // The tea's row: the report of the tea alone (goods 1).
        const Json tea = goodsReport(Json::array({1}));
        if (!tea[u"list"].toArray().empty()) out.tea = tea[u"list"].at(0);
        out.tables = post(u"api/brand/v1/finance/area-desk-turnover-list"_s,
                          Json::object({{"storeId", kStoreId}, {"time", days}, {"deskIds", Json::array()}, {"page", 1},
                                        {"pageSize", 30}, {"dimension", 1}, {"timeType", 3}}));
        return out;
    }

    // Teas in the bag, paid in cash at the checkout: the order.
    Json sellTeas(int n) {
        for (int i = 1; i <= n; ++i) {
            terminal().tapGoods(u"珍珠奶茶"_s);
            if (!terminal().waitUntil([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x %1"_s.arg(i)); }, u"the teas"_s)) {
                ADD_FAILURE() << terminal().bagLines().join(u'\n').toStdString();
                return {};
            }
        }
        bagToSettlement(terminal());
        if (!HasFatalFailure()) payDueInCash(terminal());
        return HasFatalFailure() ? Json() : *store().demo().allOrders().front();
    }

    // The refund page closed after its Confirm: the order as the store keeps it.
    Json confirmRefund(OrderRefundPage* page, qint64 orderId, qsizetype records) {
        terminal().tap(page->confirmButton(), u"Confirm"_s);
        if (!terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; }, u"the refund page closes"_s))
            ADD_FAILURE() << store().sent(u"api/order/v1/refund/submit-refund-data"_s).size() << " submits; toast "
                          << terminal().toast().toStdString() << "; " << shown().toStdString();
        terminal().waitUntil([&] { return (*store().demo().findOrder(orderId))[u"refundInfo"][u"refundDetail"].size() == records; },
                             u"the refund recorded"_s);
        terminal().expectNotLoading(u"after the refund"_s);
        return *store().demo().findOrder(orderId);
    }

};

// ---- The table booked with a deposit, seated and served from it ----------

// Tonight's booking of V01 (its deposit of 100 paid in cash, two teas and
// half a kilo of nuts pre-ordered) seated from the bookings page: the bag
// totals the pre-order and the table's service fee, the dishes go to the
// kitchen as they are sent, the checkout lists them and the deposit pays
// them, its change given back; the booking then shows its deposit used and
// no kitchen ticket is printed again at the checkout.
TEST_F(TradeDayLedger, a_seated_booking_is_served_from_its_deposit_with_its_goods_in_bag_kitchen_checkout_and_booking) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
    constexpr qint64 booking = 1;
    const auto bookingRecord = [&]() -> Json {
        for (const Json& b : store().demo().area(u"reservations")[u"bookings"].toArray())
            if (b[u"id"].toInt() == booking) return b;
        return Json();
    };
    ASSERT_DOUBLE_EQ(bookingRecord()[u"deposit"].toReal(), 100);
    const auto kitchenTickets = [&] {
        QStringList found;
        for (const QString& job : store().printed())
            if (job.contains(u"厨打总单"_s) || job.contains(u"加菜总单"_s) || job.contains(u"厨房总单"_s)) found << job;
        return found;
    };

    // The panel's Reserve, tonight's booking, Seat & Serve.
    QWidget* reserve = waitNamedIn(terminal(), terminal().window(), u"deskReserveEntry"_s);
    ASSERT_NE(reserve, nullptr);
    terminal().tap(reserve, u"the panel's Reserve"_s);
    ASSERT_TRUE(terminal().waitRoute(u"reserve/desk-list"_s)) << terminal().route().toStdString();
    ReserveDeskLs* page = waitShownOf<ReserveDeskLs>(terminal(), u"the bookings page"_s);
    ASSERT_NE(page, nullptr);
    QWidget* card = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        card = page->cardOf(booking);
        return card && CashierTerminal::shownAndReachable(card) &&
               !page->scope()->read(reserveDeskDetailRpProvider)->loading();
    }, u"tonight's booking"_s));
    terminal().expectNotLoading(u"on the bookings page"_s);
    terminal().tap(card, u"tonight's booking"_s);
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return page->scope()->read(reserveDeskDetailRpProvider)->orderId == booking &&
                     page->operatorBar()->findChild<KeloButton*>(u"reserveSeat"_s); },
        u"the booking shown"_s));
    terminal().tap(page->operatorBar()->findChild<KeloButton*>(u"reserveSeat"_s), u"Seat & Serve"_s);
    ASSERT_TRUE(terminal().waitText(u"确认要开台吗？"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << shown().toStdString();
    terminal().expectNotLoading(u"on the menu serving V01"_s);

    // The bag: the pre-order's lines, 24 and 44, and the table's service
    // fee of 5; its total is theirs, once the pre-order's cart is read back.
    CheckStandNotifier* sale = terminal().scope()->peek(checkStandNotifierRiver);
    ASSERT_NE(sale, nullptr);
    const auto bagSum = [&] {
        double sum = 0;
        for (const GoodsCartStruct& line : sale->shoppingBagList) sum = tradeDayAdd(sum, CsOrderGoodsItem::lineAmount(line, u"checkstand"_s));
        return sum;
    };
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            const QString lines = terminal().bagLines().join(u'\n');
            return lines.contains(u"珍珠奶茶"_s) && lines.contains(u"每日坚果"_s) && bagSum() == 68;
        },
        u"the pre-order in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    terminal().expectNotLoading(u"with the pre-order in the bag"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return sale->bagTotals.totalPrice == 73; }, u"the bag's total of 73"_s))
        << sale->bagTotals.totalPrice << " | " << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"总额：￥73"_s)) << shown().toStdString();
    EXPECT_TRUE(kitchenTickets().isEmpty()) << kitchenTickets().join(u"\n---\n").toStdString();

    // Bad input: the store refuses the first Send Order. Nothing went to the
    // kitchen; the bag keeps its lines and the cashier sends again.
    const QString sendPath = u"api/store/v1/assistant/order/add-desk-order"_s;
    injectFault(store(), "POST", sendPath, StoreFault::refusal);
    terminal().tapText(u"下单"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(sendPath).size() == 1; }, u"the refused Send Order"_s));
    terminal().expectNotLoading(u"after the refused Send Order"_s);
    EXPECT_TRUE(kitchenTickets().isEmpty()) << kitchenTickets().join(u"\n---\n").toStdString();
    ASSERT_EQ(terminal().route(), kMenu) << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            const QString lines = terminal().bagLines().join(u'\n');
            return lines.contains(u"珍珠奶茶"_s) && lines.contains(u"每日坚果"_s);
        },
        u"the pre-order still in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();

    // Send Order: the dishes go to the kitchen now, on the table's kitchen ticket.
    const TradeDayLedgerReports before = todaysReports();
    terminal().tapText(u"下单"_s);
    terminal().expectNotLoading(u"after sending the pre-order"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return kitchenTickets().size() == 1; }, u"the kitchen ticket of V01"_s))
        << store().printed().join(u"\n---\n").toStdString();
    const QStringList kitchen = printedJobLines(kitchenTickets().first());
    for (const QString& line : {u"厨打总单"_s, u"桌台: V01"_s, u"珍珠奶茶 x2"_s})
        EXPECT_TRUE(kitchen.contains(line)) << line.toStdString() << " not in\n" << kitchen.join(u'\n').toStdString();
    EXPECT_TRUE(kitchenTickets().first().contains(u"每日坚果"_s)) << kitchenTickets().first().toStdString();

    // Bill, Checkout: the checkout lists the goods, the deposit pays them, 27 back.
    const auto onScreen = [&](const QString& name) { return shownOnTheTableScreen(terminal(), name); };
    ASSERT_NO_FATAL_FAILURE(billAndCheckoutTheTable(terminal()));
    ASSERT_TRUE(terminal().waitText(u"结账（找零￥27）"_s)) << shown().toStdString();
    for (const QString& goods : {u"珍珠奶茶"_s, u"每日坚果"_s})
        EXPECT_TRUE(terminal().waitText(goods)) << goods.toStdString() << " not on the checkout: " << shown().toStdString();
    terminal().screenshot(u"trade_day_booking_checkout"_s);
    ASSERT_NO_FATAL_FAILURE(settleTheTableWithNothingDue(terminal()));
    const Json paid = *store().demo().allOrders().front();
    EXPECT_TRUE(paid[u"isPaid"].toBool());
    EXPECT_DOUBLE_EQ(paid[u"reserveDeskDepositDeductPrice"].toReal(), 73) << Json::write(paid).toStdString();
    EXPECT_EQ(paid[u"goods"].toArray().size(), 2u) << Json::write(paid).toStdString();
    // Its dishes were in the kitchen already: the checkout printed no kitchen ticket.
    ASSERT_TRUE(terminal().waitUntil([&] { return receipts().size() == 1; }, u"the table's receipt"_s))
        << store().printed().join(u"\n---\n").toStdString();
    EXPECT_EQ(kitchenTickets().size(), 1) << kitchenTickets().join(u"\n---\n").toStdString();

    // Today's reports took the table's sale in: one valid order of 73 in the
    // overall business, the hourly sales and the business data alike, paid
    // by the deposit; the table summary's V01 with its sale and its six guests.
    {
        const TradeDayLedgerReports after = todaysReports();
        const auto grew = [](const Json& a, const Json& b, QStringView key) { return Decimal::subt(b[key].toReal(), a[key].toReal(), 2); };
        const auto v01 = [](const TradeDayLedgerReports& r) {
            for (const Json& row : r.tables[u"list"].toArray())
                if (row[u"deskName"].toString() == u"V01") return row;
            return Json::object();
        };
        const struct {
            const char* figure;
            double grown, expected;
        } growths[] = {
            {"overall sales", grew(before.overall, after.overall, u"turnover"), 73},
            {"overall revenue", grew(before.overall, after.overall, u"income"), 73},
            {"overall deposit spent", grew(before.overall, after.overall, u"reserveDeskDepositDeductPrice"), 73},
            {"overall valid orders", grew(before.overall, after.overall, u"validOrderCount"), 1},
            {"hourly valid orders", grew(before.hourly, after.hourly, u"orderNum"), 1},
            {"hourly sales", grew(before.hourly, after.hourly, u"salesAmount"), 73},
            {"business data valid orders", grew(before.business, after.business, u"validOrderCount"), 1},
            {"business data revenue", grew(before.business, after.business, u"turnover"), 73},
            {"V01's sales", grew(v01(before), v01(after), u"turnover"), 73},
            {"V01's revenue", grew(v01(before), v01(after), u"actualIncome"), 73},
            {"V01's orders", grew(v01(before), v01(after), u"orderCount"), 1},
            {"V01's guests", grew(v01(before), v01(after), u"diningNum"), 6},
            {"the tables' sales", grew(before.tables[u"total"], after.tables[u"total"], u"turnover"), 73},
        };
        for (const auto& g : growths) EXPECT_DOUBLE_EQ(g.grown, g.expected) << g.figure;
        EXPECT_EQ(after.hourly[u"orderNum"].toInt(), after.overall[u"validOrderCount"].toInt());
        EXPECT_EQ(after.business[u"validOrderCount"].toInt(), after.overall[u"validOrderCount"].toInt());
    }

    // The booking: its deposit used on the bill, the rest given back.
    EXPECT_DOUBLE_EQ(bookingRecord()[u"depositDeductPrice"].toReal(), 73) << Json::write(bookingRecord()).toStdString();
    EXPECT_DOUBLE_EQ(bookingRecord()[u"refundPrice"].toReal(), 27);
    EXPECT_DOUBLE_EQ(bookingRecord()[u"surplusDeposit"].toReal(), 0);
    // The table screen's Back: the bookings it was seated from.
    terminal().tap(onScreen(u"deskDetailBack"_s), u"the table screen's Back"_s);
    ASSERT_TRUE(terminal().waitRoute(u"reserve/desk-list"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"back on the bookings"_s);
    page = waitShownOf<ReserveDeskLs>(terminal(), u"the bookings page again"_s);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(terminal().waitUntil([&] {
        card = page->cardOf(booking);
        return card && CashierTerminal::shownAndReachable(card) &&
               !page->scope()->read(reserveDeskDetailRpProvider)->loading();
    }, u"the seated booking"_s));
    terminal().tap(card, u"the seated booking"_s);
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            ReserveDeskDetailRp* rp = page->scope()->read(reserveDeskDetailRpProvider);
            return rp->orderId == booking && rp->detail && !rp->loading();
        },
        u"the seated booking shown"_s));
    const ReserveDeskDetailRp* shownBooking = page->scope()->read(reserveDeskDetailRpProvider);
    EXPECT_DOUBLE_EQ(shownBooking->detail->depositDeductPrice, 73);
    EXPECT_DOUBLE_EQ(shownBooking->detail->surplusDeposit, 0);
    EXPECT_TRUE(terminal().waitText(u"订金抵扣"_s)) << shown().toStdString();
    terminal().screenshot(u"trade_day_booking_used"_s);
    terminal().expectSettled(u"on the seated booking"_s);
}

// Four cash sales of the tea (12 each), each refunded its own way on the
// order page: one tea of two given back with its return, a one-tea sale
// given back whole, one tea of two refunded only (the money, not the goods)
// and 12 of a 24 sale refunded as an amount. Today's reports grew by what
// the test's own ledger of the four says: the overall business, the hourly
// sales and the business data count the same valid orders; the goods
// overview, the goods report's row and total row count a returned tea no
// more, a tea refunded only still sold and among the refund-only units, and
// every share of the goods overview is of its sums; the daily close's goods
// tab counts the units ordered, sold, returned and refunded only, and lists
// with the goods given back with their return only what went back with the
// tea returned. The order refunded in part reads the same revenue as the
// cash it kept.
TEST_F(TradeDayLedger, a_line_a_whole_a_refund_only_and_a_partial_refund_reach_todays_reports_each_as_its_kind) {
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.refund"_s, u"CheckstandOrder.refundPart"_s,
                               u"CheckstandPay.cashDrawer"_s, u"CheckstandFinance.dailySummary"_s});
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    const TradeDayLedgerReports before = todaysReports();
    TradeDayDailyGoods goodsBefore;
    ASSERT_NO_FATAL_FAILURE(readDailyGoods(goodsBefore, u"trade_day_daily_goods_before"_s));

    const Json returned = sellTeas(2);
    ASSERT_FALSE(HasFailure());
    const Json whole = sellTeas(1);
    ASSERT_FALSE(HasFailure());
    const Json refundOnly = sellTeas(2);
    ASSERT_FALSE(HasFailure());
    const Json part = sellTeas(2);
    ASSERT_FALSE(HasFailure());

    // One tea of two, with its return.
    const qint64 returnedId = returned[u"id"].toInt();
    OrderRefundPage* page = refundPageOfFirstLine(returnedId, returned[u"orderNo"].toString());
    ASSERT_TRUE(page);
    ASSERT_FALSE(HasFailure());
    terminal().tapText(u"退款退货，回补商品库存"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->flow()->refundType() == 2; }, u"the refund with the return"_s));
    // Bad input: the store refuses the first Confirm; nothing is given back
    // and the page stays for the cashier to confirm again.
    const QString refundPath = u"api/order/v1/refund/submit-refund-data"_s;
    injectFault(store(), "POST", refundPath, StoreFault::refusal);
    terminal().tap(page->confirmButton(), u"Confirm, refused"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(refundPath).size() == 1; }, u"the refused refund"_s));
    terminal().expectNotLoading(u"after the refused refund"_s);
    // The page has read the order's records again and knows it was not taken.
    ASSERT_TRUE(terminal().waitUntil([&] { return !page->flow()->submitting(); }, u"the refusal settled"_s));
    ASSERT_TRUE(terminal().findShown<OrderRefundPage>() == page) << shown().toStdString();
    EXPECT_TRUE((*store().demo().findOrder(returnedId))[u"refundInfo"][u"refundDetail"].toArray().empty());
    Json done = confirmRefund(page, returnedId, 1);
    EXPECT_EQ(done[u"refundInfo"][u"refundDetail"].at(0)[u"refundType"].toInt(), 2) << Json::write(done[u"refundInfo"]).toStdString();

    // The one-tea sale whole, refunded only.
    ASSERT_NO_FATAL_FAILURE(backToMenu());
    const qint64 wholeId = whole[u"id"].toInt();
    page = refundPageOfFirstLine(wholeId, whole[u"orderNo"].toString());
    ASSERT_TRUE(page);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(page->flow()->refundType(), 1) << "a refund only, as the store's rule proposes";
    done = confirmRefund(page, wholeId, 1);
    EXPECT_EQ(done[u"state"].toInt(), -10) << "refunded whole: closed";

    // One tea of two refunded only.
    ASSERT_NO_FATAL_FAILURE(backToMenu());
    const qint64 onlyId = refundOnly[u"id"].toInt();
    page = refundPageOfFirstLine(onlyId, refundOnly[u"orderNo"].toString());
    ASSERT_TRUE(page);
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(page->flow()->refundType(), 1);
    done = confirmRefund(page, onlyId, 1);
    EXPECT_EQ(done[u"refundInfo"][u"refundDetail"].at(0)[u"refundType"].toInt(), 1);

    // 12 of the last sale's 24, as an amount, in cash; the page opened and
    // cancelled once first (bad input: nothing is given back by it).
    ASSERT_NO_FATAL_FAILURE(backToMenu());
    const qint64 partId = part[u"id"].toInt();
    store().demo().findOrder(partId)->set(u"canRefundPartPrice"_s, true);
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), partId));
    ASSERT_TRUE(terminal().waitText(part[u"orderNo"].toString())) << shown().toStdString();
    terminal().expectNotLoading(u"on the order's detail"_s);
    OrderRefundPartial* partial = nullptr;
    const auto openPartial = [&] {
        terminal().tapText(u"退款"_s);
        terminal().tapText(u"部分退款"_s);
        return terminal().waitUntil([&] {
            partial = terminal().findShown<OrderRefundPartial>();
            return partial && partial->calcSucceeded() && partial->tenderTable()->input(u"refundCash"_s);
        }, u"the partial refund page"_s);
    };
    ASSERT_TRUE(openPartial()) << shown().toStdString();
    terminal().tap(partial->cancelButton(), u"the partial refund's Cancel"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPartial>() == nullptr; },
                                     u"the cancelled partial refund page closes"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"after the cancelled partial refund"_s);
    EXPECT_TRUE(store().sent(u"api/order/v1/refund/submit-part-refund-data"_s).isEmpty());
    ASSERT_TRUE(openPartial()) << shown().toStdString();
    ASSERT_EQ(partial->partRefundType(), 0) << "an amount";
    KeloFormInput* cash = partial->tenderTable()->input(u"refundCash"_s);
    terminal().tap(cash, u"the cash amount"_s);
    terminal().press(cash, Qt::Key_End);
    for (qsizetype i = cash->text().size(); i > 0; --i) terminal().press(cash, Qt::Key_Backspace);
    terminal().type(cash, u"12"_s);
    terminal().press(Qt::Key_Return);
    ASSERT_TRUE(terminal().waitUntil([&] { return partial->amounts().total == 12; }, u"the amount of 12"_s));
    terminal().tapText(u"上错菜"_s);
    terminal().tap(partial->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPartial>() == nullptr; },
                                     u"the partial refund page closes"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return (*store().demo().findOrder(partId))[u"refundInfo"][u"refundDetail"].size() == 1; },
                                     u"the partial refund recorded"_s));
    terminal().expectNotLoading(u"after the partial refund"_s);
    // Its detail, reloaded: the revenue is what the cash kept, 12.
    EXPECT_TRUE(terminal().waitUntil([&] {
        const QStringList rows = priceRowTexts();
        return rows.contains(u"营业收入 = ￥12"_s) && rows.contains(u"现金 = ￥12"_s);
    }, u"the revenue and the cash of the order refunded in part"_s))
        << priceRowTexts().join(u" | ").toStdString();
    terminal().screenshot(u"trade_day_partial_refund_revenue"_s);

    // The test's ledger of the four sales: what they sold, kept and gave back.
    const QList<Json> sales{*store().demo().findOrder(returnedId), *store().demo().findOrder(wholeId),
                            *store().demo().findOrder(onlyId), *store().demo().findOrder(partId)};
    double sold = 0, kept = 0, refunded = 0, returnedMoney = 0;
    qint64 ordered = 0, back = 0, onlyBack = 0, valid = 0;
    for (const Json& o : sales) {
        sold = tradeDayAdd(sold, o[u"goodsPrice"].toReal());
        double given = 0;
        for (const Json& g : o[u"goods"].toArray()) ordered += g[u"total"].toInt();
        for (const Json& record : o[u"refundInfo"][u"refundDetail"].toArray()) {
            given = tradeDayAdd(given, record[u"refundPrice"][u"refundPayPrice"].toReal());
            // With the goods returned (2) or the money only (1); an amount (3) gives no units back.
            const qint64 kind = record[u"refundType"].toInt();
            // Given back with its goods returned: no sale any more, rather than an order expense.
            if (kind == 2) returnedMoney = tradeDayAdd(returnedMoney, record[u"refundPrice"][u"refundPayPrice"].toReal());
            for (const Json& g : record[u"refundGoods"].toArray()) {
                if (kind == 2) back += g[u"refundTotal"].toInt();
                if (kind == 1) onlyBack += g[u"refundTotal"].toInt();
            }
        }
        const double paid = Decimal::subt(o[u"cashPrice"].toReal(), o[u"giveChangePrice"].toReal(), 2);
        refunded = tradeDayAdd(refunded, given);
        kept = tradeDayAdd(kept, Decimal::subt(paid, given, 2));
        if (given < paid) ++valid;
    }
    EXPECT_DOUBLE_EQ(sold, 84);
    EXPECT_DOUBLE_EQ(refunded, 48);
    EXPECT_DOUBLE_EQ(returnedMoney, 12);
    const double soldKept = Decimal::subt(sold, returnedMoney, 2);  // the sales that stayed
    const double expense = Decimal::subt(refunded, returnedMoney, 2);
    EXPECT_EQ(ordered, 7);
    EXPECT_EQ(back, 1);
    EXPECT_EQ(onlyBack, 2);
    EXPECT_EQ(valid, 3);

    const TradeDayLedgerReports after = todaysReports();
    const auto grew = [](const Json& a, const Json& b, QStringView key) { return Decimal::subt(b[key].toReal(), a[key].toReal(), 2); };
    const struct {
        const char* figure;
        double grown, expected;
    } growths[] = {
        {"overall sales", grew(before.overall, after.overall, u"turnover"), soldKept},
        {"overall revenue", grew(before.overall, after.overall, u"income"), kept},
        {"overall order expense", grew(before.overall, after.overall, u"orderExpend"), expense},
        {"overall cash", grew(before.overall, after.overall, u"cashPrice"), kept},
        {"overall paid orders", grew(before.overall, after.overall, u"payOrderCount"), 4},
        {"overall valid orders", grew(before.overall, after.overall, u"validOrderCount"), double(valid)},
        {"overall items sold", grew(before.overall, after.overall, u"goodsCount"), double(ordered - back)},
        {"hourly valid orders", grew(before.hourly, after.hourly, u"orderNum"), double(valid)},
        {"hourly sales", grew(before.hourly, after.hourly, u"salesAmount"), soldKept},
        {"hourly revenue", grew(before.hourly, after.hourly, u"salesIncome"), kept},
        {"hourly items sold", grew(before.hourly, after.hourly, u"salesQuantity"), double(ordered - back)},
        {"business data valid orders", grew(before.business, after.business, u"validOrderCount"), double(valid)},
        {"business data paid orders", grew(before.business, after.business, u"payCount"), 4},
        {"business data revenue", grew(before.business, after.business, u"turnover"), kept},
        {"business data refunds", grew(before.business, after.business, u"refundPrice"), refunded},
        // The business data's orders as paid: no discount on them, so all they came to was paid.
        {"business data original amount", grew(before.business, after.business, u"sellPrice"), sold},
        {"business data discount", grew(before.business, after.business, u"discountPrice"), 0},
        {"business data paid", grew(before.business, after.business, u"payPrice"), sold},
        {"goods sales", grew(before.goods, after.goods, u"sellPrice"), soldKept},
        {"goods items sold", grew(before.goods, after.goods, u"sellCount"), double(ordered - back)},
        {"goods returned", grew(before.goods, after.goods, u"refundGoodsCount"), double(back)},
        {"goods refunded only", grew(before.goods, after.goods, u"refundOnlyCount"), double(onlyBack)},
        {"goods refunded units", grew(before.goods, after.goods, u"refundCount"), double(back + onlyBack)},
        {"goods refund-only amount", grew(before.goods, after.goods, u"refundOnlyPrice"), 24},
        {"the tea's items sold", grew(before.tea, after.tea, u"saleNum"), double(ordered - back)},
        {"the tea's units ordered", grew(before.tea, after.tea, u"total"), double(ordered)},
        {"the tea's returns", grew(before.tea, after.tea, u"refundTotal"), double(back)},
        {"the tea's refunds only", grew(before.tea, after.tea, u"refundOnlyTotal"), double(onlyBack)},
        {"the tea's sales", grew(before.tea, after.tea, u"salePrice"), soldKept},
    };
    for (const auto& g : growths) EXPECT_DOUBLE_EQ(g.grown, g.expected) << g.figure;
    // The reports agree with each other on the whole day.
    EXPECT_EQ(after.hourly[u"orderNum"].toInt(), after.overall[u"validOrderCount"].toInt());
    EXPECT_EQ(after.business[u"validOrderCount"].toInt(), after.overall[u"validOrderCount"].toInt());
    EXPECT_DOUBLE_EQ(after.goodsTotal[u"salePrice"].toReal(), after.goods[u"sellPrice"].toReal());
    EXPECT_EQ(after.goodsTotal[u"saleNum"].toInt(), after.goods[u"sellCount"].toInt());
    EXPECT_DOUBLE_EQ(after.goodsTotal[u"revenuePrice"].toReal(), after.goods[u"payPrice"].toReal());
    EXPECT_GT(after.tea[u"salePriceRate"].toReal(), 0);
    const double typed = after.goods[u"eatinCount"].toReal() + after.goods[u"selffetchCount"].toReal() +
                         after.goods[u"takeoutCount"].toReal() + after.goods[u"thirdTakeoutCount"].toReal() +
                         after.goods[u"thirdSelffetchCount"].toReal();
    EXPECT_DOUBLE_EQ(typed, after.goods[u"sellCount"].toReal()) << "every unit sold is of an order type";
    EXPECT_GT(after.goods[u"goodsPayPriceRate"].toReal(), 0);
    EXPECT_GT(after.goods[u"refundOnlyCountRate"].toReal(), 0);

    // The daily close's goods, as the cashier reads them: the units ordered
    // (each of a line of two counted), sold, returned and refunded only; and
    // among the goods given back with their return only the tea returned,
    // with what went back with it: neither the money of the teas kept (the
    // refunds only) nor the amount refunded in part.
    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), kMenu));
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    TradeDayDailyGoods goodsAfter;
    ASSERT_NO_FATAL_FAILURE(readDailyGoods(goodsAfter, u"trade_day_daily_goods_after"_s));
    const auto& names = t().finance.daily.goodsSummary.items;
    const QString orderedQty = names.goodsSales.children.orderedQty.name, soldQty = names.goodsSales.name,
                  returnedQty = names.goodsSales.children.refundReturn.name, onlyQty = names.goodsSales.children.onlyRefund.name;
    const auto grown = [&](const QString& name) { return goodsAfter.figure(name) - goodsBefore.figure(name); };
    const struct {
        QString figure;
        double grown, expected;
    } closed[] = {
        {orderedQty, grown(orderedQty), double(ordered)},
        {soldQty, grown(soldQty), double(ordered - back)},
        {returnedQty, grown(returnedQty), double(back)},
        {onlyQty, grown(onlyQty), double(onlyBack)},
        {u"the tea given back with its return"_s,
         Decimal::subt(goodsAfter.returned(u"珍珠奶茶"_s).first, goodsBefore.returned(u"珍珠奶茶"_s).first, 2), returnedMoney},
        {u"the teas returned"_s, double(goodsAfter.returned(u"珍珠奶茶"_s).second - goodsBefore.returned(u"珍珠奶茶"_s).second),
         double(back)},
    };
    for (const auto& c : closed) EXPECT_DOUBLE_EQ(c.grown, c.expected) << c.figure.toStdString();
    // On the whole day: the goods sold are those ordered less those returned.
    EXPECT_DOUBLE_EQ(goodsAfter.figure(soldQty), goodsAfter.figure(orderedQty) - goodsAfter.figure(returnedQty));
    terminal().expectSettled(u"after the refunds"_s);
}

// ---- Today's goods sales and coupons as the finance pages show them -------

// What the finance pages show of today: the goods sales' card and the first
// page of its goods table (its total row first), the group-buy
// reconciliation and the business data.
struct TradeDayFinancePages {
    GoodsSummaryOverview card;
    QList<Json::Object> goodsRows;
    AssistantVerifyCouponBillResp coupons;
    BusinessDataResp business;
};

class TradeDayPages : public TradeDayLedger {
protected:
    // From the menu: the three pages of today, then back on the menu. The
    // shell opens the first report the account may see by itself, the
    // group-buy reconciliation; the other two tabs are tapped once it is in.
    void readPages(TradeDayFinancePages& out) {
        ASSERT_NO_FATAL_FAILURE(openFinanceFromSideMenu(terminal()));
        Finance* finance = nullptr;
        GroupPurchaseReconciliation* coupons = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                finance = terminal().findShown<Finance>();
                coupons = terminal().findShown<GroupPurchaseReconciliation>();
                return finance && coupons && !coupons->resp()->updateTime.isEmpty() && !coupons->resp()->busy();
            },
            u"the group-buy reconciliation of today"_s))
            << shown().toStdString();
        terminal().expectNotLoading(u"on the group-buy reconciliation"_s);
        out.coupons = coupons->resp()->state();

        terminal().tap(finance->tabButton(FinancePageType::goodsSummary), u"the Goods Sales tab"_s);
        GoodsSummary* goods = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                goods = terminal().findShown<GoodsSummary>();
                return goods && !goods->state()->overview()->loading() &&
                       !goods->state()->overview()->updateTimeText.isEmpty() && !goods->state()->detail()->loading() &&
                       goods->state()->detail()->rowCount() > 1;
            },
            u"the goods sales of today"_s))
            << shown().toStdString();
        terminal().expectNotLoading(u"on the goods sales"_s);
        out.card = goods->state()->overview()->state();
        for (int i = 0; i < goods->state()->detail()->rowCount(); ++i) out.goodsRows << goods->state()->detail()->rowObject(i);

        BusinessData* business = openBusinessDataTab(terminal(), finance);
        ASSERT_NE(business, nullptr);
        out.business = business->report()->reply()->state();
        ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), kMenu));
        ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"back on the menu"_s);
    }
};

// The sale of five teas with a Meituan and a Douyin set coupon and voucher
// (the rest in cash), read on the finance pages before and after. The goods
// table's first page lists every goods sold today: its rows' units add up
// to its total row, and the total row is the card's items sold, sales and
// revenue; the teas' row grew by the five and its shares are of the day's
// sums. The group-buy reconciliation counts each coupon the sale redeemed
// (its units, what it took off, what its customer paid the platform), and
// the day's coupons bring in what the business data lists under the
// platforms' coupons, Meituan's among them.
TEST_F(TradeDayPages, todays_goods_sales_list_the_goods_sold_and_the_group_buy_reconciliation_the_coupons_the_business_data_lists) {
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandFinance.goodsSummary"_s, u"CheckstandFinance.businessData"_s,
                               u"CheckstandFinance.groupPurchaseReconciliation"_s});
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(switchOnRedemption(terminal()));
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    TradeDayFinancePages before;
    ASSERT_NO_FATAL_FAILURE(readPages(before));
    ASSERT_NO_FATAL_FAILURE(sellTheCouponSale());
    TradeDayFinancePages after;
    ASSERT_NO_FATAL_FAILURE(readPages(after));

    // The goods table: its first page, the total row first.
    const auto row = [](const TradeDayFinancePages& p, const QString& name) -> Json {
        for (qsizetype i = 1; i < p.goodsRows.size(); ++i)
            if (Json(p.goodsRows[i])[u"goodsName"].toString() == name) return Json(p.goodsRows[i]);
        return Json::object();
    };
    for (const TradeDayFinancePages* p : {&before, &after}) {
        SCOPED_TRACE(p == &before ? "before the sale" : "after the sale");
        ASSERT_GT(p->goodsRows.size(), 1);
        const Json total(p->goodsRows.first());
        qint64 units = 0, ordered = 0;
        double shares = 0;
        for (qsizetype i = 1; i < p->goodsRows.size(); ++i) {
            const Json r(p->goodsRows[i]);
            units += r[u"saleNum"].toInt();
            ordered += r[u"total"].toInt();
            shares += r[u"salePriceRate"].toReal();
        }
        QStringList names;
        for (qsizetype i = 1; i < p->goodsRows.size(); ++i) names << Json(p->goodsRows[i])[u"goodsName"].toString();
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size()) << "a goods listed twice: "
                                                                                  << names.join(u" | ").toStdString();
        EXPECT_EQ(units, total[u"saleNum"].toInt()) << "every goods sold is on the first page";
        EXPECT_EQ(ordered, total[u"total"].toInt());
        EXPECT_NEAR(shares, 100, 0.1) << "the first page holds every share of the sales";
        EXPECT_EQ(total[u"saleNum"].toInt(), p->card.sellCount);
        EXPECT_DOUBLE_EQ(total[u"salePrice"].toReal(), p->card.sellPrice);
        EXPECT_DOUBLE_EQ(total[u"revenuePrice"].toReal(), p->card.payPrice);
    }
    const Json teaBefore = row(before, u"珍珠奶茶"_s), teaAfter = row(after, u"珍珠奶茶"_s);
    EXPECT_EQ(teaAfter[u"saleNum"].toInt() - teaBefore[u"saleNum"].toInt(), 5);
    EXPECT_DOUBLE_EQ(Decimal::subt(teaAfter[u"salePrice"].toReal(), teaBefore[u"salePrice"].toReal(), 2), 60);
    EXPECT_EQ(after.card.sellCount - before.card.sellCount, 5);
    EXPECT_GT(teaAfter[u"salePriceRate"].toReal(), 0);
    EXPECT_GT(teaAfter[u"saleRate"].toReal(), 0);

    // The group-buy reconciliation: each coupon the sale redeemed, once.
    const auto coupon = [](const TradeDayFinancePages& p, const QString& name) {
        for (const AssistantVerifyCouponBillListItem& c : p.coupons.list)
            if (c.couponName == name) return c;
        return AssistantVerifyCouponBillListItem{};
    };
    const struct {
        const char* name;
        double off, income;
    } redeemed[] = {{"美团招牌奶茶套餐", 12, 11.45}, {"美团20元代金券", 20, 18}, {"抖音双人奶茶套餐", 12, 9.95}, {"抖音10元代金券", 10, 8.8}};
    double income = 0;
    for (const auto& c : redeemed) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        const AssistantVerifyCouponBillListItem was = coupon(before, name), is = coupon(after, name);
        ASSERT_EQ(is.couponName, name);
        EXPECT_EQ(is.verifySheetNum - was.verifySheetNum, 1);
        EXPECT_DOUBLE_EQ(Decimal::subt(is.orderDiscountPrice, was.orderDiscountPrice, 2), c.off);
        EXPECT_DOUBLE_EQ(Decimal::subt(is.income, was.income, 2), c.income);
        income = tradeDayAdd(income, c.income);
    }
    EXPECT_EQ(after.coupons.verifySheetNum - before.coupons.verifySheetNum, 4);
    EXPECT_DOUBLE_EQ(Decimal::subt(after.coupons.income, before.coupons.income, 2), income);

    // The business data's coupon rows, by platform: what the day's coupons brought in.
    const auto listed = [](const TradeDayFinancePages& p, const QString& prefix) {
        double sum = 0;
        for (const AssistantTurnoverPayList& pay : p.business.payTurnover)
            if (pay.name.startsWith(prefix) && (pay.name.endsWith(u"团购券"_s) || pay.name.endsWith(u"代金券"_s)))
                sum = tradeDayAdd(sum, pay.turnover);
        return sum;
    };
    EXPECT_DOUBLE_EQ(Decimal::subt(listed(after, u"美团"_s), listed(before, u"美团"_s), 2), 11.45 + 18);
    EXPECT_DOUBLE_EQ(Decimal::subt(listed(after, u"抖音"_s), listed(before, u"抖音"_s), 2), tradeDayAdd(9.95, 8.8));
    for (const TradeDayFinancePages* p : {&before, &after}) {
        SCOPED_TRACE(p == &before ? "before the sale" : "after the sale");
        EXPECT_DOUBLE_EQ(p->coupons.income, tradeDayAdd(listed(*p, u"美团"_s), listed(*p, u"抖音"_s)))
            << "the reconciliation brings in what the business data lists of the coupons";
    }
    terminal().expectSettled(u"back on the menu"_s);
}

}  // namespace
}  // namespace kelo::scenario
