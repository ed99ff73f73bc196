// A fresh day of the store that hands over by shift, as a new user walks
// it: 晚班收银员 hands over the shift open since the start of the day (the
// store's business of the day so far), opens the next, sells a tea in cash
// with change and one by the customer's WeChat code, refunds the cash tea,
// sells two teas in cash with the store's 5 % off the whole order and
// refunds one of them, which gives back its share of what was paid;
// 前台收银员 takes a booking's deposit in cash at the tables and hands the
// shift over. The daily close, read back at the counter, is then what the
// two hand-overs hold, method by method, to the cent: they cover the day
// from its start to the second hand-over, and nothing was collected after
// it, so nothing of the day is collected outside them. The second
// hand-over holds what the day's own tickets say, and so do the refund
// page, the refund slip and the order's detail of the discounted sale.
#include "account_steps.h"
#include "booking_steps.h"
#include "demo_seed.h"
#include "desk_steps.h"
#include "finance_steps.h"
#include "order_list_steps.h"
#include "refund_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "side_menu_steps.h"

#include "pages/account/shift/handover_amount_sections.h"
#include "pages/account/shift/handover_detail.h"
#include "pages/finance/daily/daily_summary_page.h"
#include "pages/order/refund/full_refund_flow.h"
#include "pages/order/refund/order_refund_page.h"
#include "pages/order/refund/refund_add_minus.h"
#include "pages/reserve/desk_ls/reserve_booking_form.h"
#include "pages/reserve/desk_ls/reserve_desk_ls.h"
#include "pages/settings/printer/print_tasks.h"
#include "provider/app_wide/settle_cart_type.h"
#include "support/test_support.h"
#include "utils/decimal.h"
#include "utils/preference_store.h"
#include "widgets/business/feature_entries.h"
#include "widgets/business/global_menu.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_radio_group.h"

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kDayLateCashier = u"13833330004"_s;   // 晚班收银员
const QString kDayFrontCashier = u"13833330006"_s;  // 前台收银员
const QString kDayCash = u"现金"_s;
const QString kDayWechat = u"微信"_s;  // the wallet of a payment code beginning with 13
const QString kDayTotalRow = u"合计"_s;
constexpr qint64 kDayBookedRoom = 203;  // V03, free

double dayPlus(double a, double b) { return Decimal::add(a, b, 2); }
double dayMinus(double a, double b) { return Decimal::subt(a, b, 2); }

// The amount a shown cell or ticket text stands for: "￥12.00", "-8.5",
// "112(2)" (its amount before the count) give 12, -8.5, 112; "-" gives 0.
double dayMoneyIn(const QString& text) {
    static const QRegularExpression number(u"-?[0-9][0-9,]*(?:\\.[0-9]+)?"_s);
    const QString before = text.left(text.indexOf(u'('));
    QString last;
    for (QRegularExpressionMatchIterator it = number.globalMatch(before); it.hasNext();) last = it.next().captured();
    return last.remove(u',').toDouble();
}

// A hand-over as its detail shows it.
struct DayHandoverRead {
    double total = 0;                 // 本班次收款总额
    QMap<QString, double> collected;  // by method, the cashiers' and the others' together
    double cashIn = 0, cashOut = 0;   // the cash lines of each cashier: paid in, given back
};

class DayCloseHandovers : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // The print tasks that failed (the kitchen's printers are not there) are
    // told by a notice; the cashier closes it before going on.
    void closePrintNotice() {
        PrinterFailedLogNotice* notice = terminal().findShown<PrinterFailedLogNotice>();
        if (!notice) return;
        ASSERT_NE(notice->header()->closeButton(), nullptr);
        terminal().tap(notice->header()->closeButton(), u"the notice's close mark"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<PrinterFailedLogNotice>() == nullptr; },
                                         u"the notice closed"_s));
    }
    // The ticket titled `title` printed from `from` on, its lines simplified.
    QStringList ticketFrom(qsizetype from, const QString& title) {
        QStringList lines;
        terminal().waitUntil(
            [&] {
                const QStringList printed = store().printed();
                for (qsizetype i = from; i < printed.size() && lines.isEmpty(); ++i)
                    if (printed[i].contains(title)) lines = printedJobLines(printed[i]);
                return !lines.isEmpty();
            },
            u"the ticket "_s + title);
        if (lines.isEmpty()) ADD_FAILURE() << title.toStdString() << " not printed:\n" << store().printed().join(u"\n---\n").toStdString();
        return lines;
    }
    static double lineAmount(const QStringList& lines, const QString& label) {
        for (const QString& l : lines)
            if (l.startsWith(label)) return dayMoneyIn(l.mid(label.size()));
        ADD_FAILURE() << "no " << label.toStdString() << " in\n" << lines.join(u'\n').toStdString();
        return 0;
    }

    // The hand-over detail of the open shift, from the side menu, once its figures are in.
    HandoverDetail* openHandoverDetail() {
        closePrintNotice();
        GlobalMenu* menu = openSideMenu(terminal());
        if (!menu || !terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(menu->handoverButton()); },
                                           u"the hand-over button"_s)) {
            ADD_FAILURE() << "no hand-over in the side menu: " << shown().toStdString();
            return nullptr;
        }
        terminal().tap(menu->handoverButton(), u"the side menu's hand-over"_s);
        if (!terminal().waitRoute(u"/handover/manage"_s)) return nullptr;
        terminal().expectNotLoading(u"on the shift page"_s);
        terminal().tapText(u"开始交班"_s);
        if (!terminal().waitRoute(u"/handover/detail"_s)) return nullptr;
        HandoverDetail* detail = nullptr;
        const bool loaded = terminal().waitUntil(
            [&] {
                detail = terminal().findShown<HandoverDetail>();
                HandoverPaymentSections* s = detail ? detail->paymentSections() : nullptr;
                return s && s->cashierTable() && !s->cashierTable()->rowTexts().isEmpty();
            },
            u"the shift's figures"_s);
        if (!loaded) terminal().failWithScreenshot(u"day_close_no_figures"_s, shown());
        terminal().expectNotLoading(u"on the hand-over detail"_s);
        return loaded ? detail : nullptr;
    }
    // What the detail shows: its total, each cashier's cash lines, and the
    // collections by method of both sections (the by-business-type view).
    DayHandoverRead readHandover(HandoverDetail* detail, const QString& shot) {
        DayHandoverRead read;
        HandoverPaymentSections* sections = detail->paymentSections();
        for (auto* overview : detail->findChildren<HandoverIncomeOverview*>())
            if (overview->isVisible()) read.total = dayMoneyIn(overview->amountTexts().value(0));
        // By cashier: cashier, method, collected, paid in (count), given back (count); the total row last.
        for (const QStringList& row : sections->cashierTable()->rowTexts())
            if (row.size() >= 5 && row.value(0) != kDayTotalRow && row.value(1) == kDayCash)
                read.cashIn = dayPlus(read.cashIn, dayMoneyIn(row[3])), read.cashOut = dayPlus(read.cashOut, dayMoneyIn(row[4]));
        terminal().screenshot(shot);
        KeloButtonRadioGroup* modes = sections->modeSwitch();
        if (!modes) {
            ADD_FAILURE() << "a hand-over by shift has no switch of the statistics";
            return read;
        }
        QTest::mouseClick(modes, Qt::LeftButton, {}, modes->segmentRect(1).center());
        if (!terminal().waitUntil([&] { return sections->cashierCollectionTable() != nullptr; }, u"the business types"_s))
            return read;
        // By method: method, pays/refunds, collected, ...; the total row last.
        for (HandoverCollectionComposition* table : {sections->cashierCollectionTable(), sections->nonCashierTable()})
            for (const QStringList& row : table ? table->rowTexts() : QList<QStringList>())
                if (row.value(0) != kDayTotalRow) read.collected[row.value(0)] = dayPlus(read.collected.value(row.value(0)), dayMoneyIn(row.value(2)));
        return read;
    }
    void handOver() {
        terminal().tapText(u"确认交班"_s);
        terminal().tapText(u"交班并退出"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/account/login"_s)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"after the hand-over"_s);
    }
};

TEST_F(DayCloseHandovers, the_days_close_is_what_its_two_hand_overs_hold_method_by_method) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_FALSE(HasFailure());

    // ---- 晚班收银员 hands over the shift open since the start of the day.
    ASSERT_NO_FATAL_FAILURE(signInWith(terminal(), kDayLateCashier));
    HandoverDetail* detail = openHandoverDetail();
    ASSERT_NE(detail, nullptr);
    const DayHandoverRead first = readHandover(detail, u"day_close_first_handover"_s);
    ASSERT_NO_FATAL_FAILURE(handOver());

    // ---- The next shift, opened with no float.
    ASSERT_NO_FATAL_FAILURE(signInWith(terminal(), kDayLateCashier));
    terminal().tapText(u"员工账号"_s);
    terminal().tapText(u"开班"_s);
    ASSERT_TRUE(terminal().waitText(u"无备用金时，请输入0"_s)) << shown().toStdString();
    terminal().tapKey(u"0"_s);
    terminal().tapText(u"开班"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return storesOpenShift(store()).isObject(); }, u"the next shift"_s));
    terminal().expectNotLoading(u"after the opening"_s);

    // The day's own ledger, from its tickets: what each method took in and gave back.
    QMap<QString, std::pair<double, double>> ledger;  // method → in, back
    const auto took = [&](const QString& method, double v) { ledger[method].first = dayPlus(ledger[method].first, v); };
    const auto gaveBack = [&](const QString& method, double v) { ledger[method].second = dayPlus(ledger[method].second, v); };

    // A tea paid in cash: 20 handed over, the change given.
    qsizetype from = store().printed().size();
    const QSet<qint64> before = orderIds(store());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    terminal().tapText(u"现金支付"_s);
    terminal().tapKey(u"2"_s);
    terminal().tapKey(u"0"_s);
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"after the cash tea"_s);
    const QStringList cashReceipt = ticketFrom(from, u"收银小票"_s);
    const double cashTea = dayMinus(lineAmount(cashReceipt, u"现金 "_s), lineAmount(cashReceipt, u"找零 "_s));
    EXPECT_GT(cashTea, 0) << cashReceipt.join(u'\n').toStdString();
    took(kDayCash, cashTea);
    Json* cashOrder = newOrder(store(), before);
    ASSERT_NE(cashOrder, nullptr);
    const qint64 cashOrderId = (*cashOrder)[u"id"].toInt();
    const QString cashOrderNo = (*cashOrder)[u"orderNo"].toString();

    // A tea paid by the customer's WeChat code at the scan gun.
    from = store().printed().size();
    ASSERT_NO_FATAL_FAILURE(closePrintNotice());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    terminal().tapText(u"扫码支付"_s);
    ASSERT_TRUE(terminal().waitText(u"请使用扫码枪/小白盒扫描付款码"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(scanWithTheGun(terminal(), u"130000000000000001"_s));
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << shown().toStdString();
    terminal().expectNotLoading(u"after the scanned tea"_s);
    // The receipt names the tender in full (微信支付); the hand-over and the close by its wallet.
    took(kDayWechat, lineAmount(ticketFrom(from, u"收银小票"_s), kDayWechat + u"支付 "_s));

    // The cash tea refunded whole.
    ASSERT_NO_FATAL_FAILURE(closePrintNotice());
    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), kOrderListRoute));
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), cashOrderId));
    ASSERT_TRUE(terminal().waitText(cashOrderNo)) << shown().toStdString();
    terminal().expectNotLoading(u"on the order's detail"_s);
    OrderRefundPage* refund = openItemRefund(terminal());
    ASSERT_NE(refund, nullptr) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseUnits(terminal(), refund, cashOrderId * 100 + 1, 1));
    terminal().tapText(u"顾客不想要了"_s);
    terminal().tap(refund->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; }, u"the refund page closes"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return (*store().demo().findOrder(cashOrderId))[u"state"].toInt() == -10; },
                                     u"the cash tea refunded"_s));
    // What went back, as the order's refund record holds it: all in cash.
    const Json& refunded = (*store().demo().findOrder(cashOrderId))[u"refundInfo"][u"refundDetail"].at(0)[u"refundPrice"];
    EXPECT_DOUBLE_EQ(refunded[u"refundCashPrice"].toReal(), cashTea);
    gaveBack(kDayCash, refunded[u"refundCashPrice"].toReal());

    // Two teas on one line, the store's discount of the day (5 % off the
    // whole order) taken at the checkout, paid in cash.
    ASSERT_NO_FATAL_FAILURE(closePrintNotice());
    ASSERT_NO_FATAL_FAILURE(menuFromTitleBar(terminal()));
    ASSERT_TRUE(terminal().waitText(u"珍珠奶茶"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"back on the menu"_s);
    from = store().printed().size();
    const QSet<qint64> beforeTwo = orderIds(store());
    for (int n = 1; n <= 2; ++n) {
        terminal().tapGoods(u"珍珠奶茶"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x %1"_s.arg(n)); },
                                         u"the teas in the bag"_s))
            << terminal().bagLines().join(u'\n').toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(bagToSettlement(terminal()));
    ASSERT_NO_FATAL_FAILURE(takeStoreDiscount(terminal(), u"会员日九五折"_s, u"-￥1.2"_s));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    const QStringList twoReceipt = ticketFrom(from, u"收银小票"_s);
    const double twoPaid = lineAmount(twoReceipt, u"实收 "_s);
    EXPECT_DOUBLE_EQ(lineAmount(twoReceipt, u"现金 "_s), twoPaid) << "the due handed over exactly";
    EXPECT_DOUBLE_EQ(twoPaid, 22.8) << twoReceipt.join(u'\n').toStdString();
    took(kDayCash, twoPaid);
    Json* twoOrder = newOrder(store(), beforeTwo);
    ASSERT_NE(twoOrder, nullptr);
    const qint64 twoId = (*twoOrder)[u"id"].toInt();
    const QString twoNo = (*twoOrder)[u"orderNo"].toString();

    // One of the two given back with its return: the page offers its share
    // of what was paid (half of it, the discount taken off with it), not
    // its price.
    const double share = Decimal::div(twoPaid, 2, 2);
    ASSERT_NO_FATAL_FAILURE(closePrintNotice());
    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), kOrderListRoute));
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), twoId));
    ASSERT_TRUE(terminal().waitText(twoNo)) << shown().toStdString();
    terminal().expectNotLoading(u"on the discounted order's detail"_s);
    refund = openItemRefund(terminal());
    ASSERT_NE(refund, nullptr) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseUnits(terminal(), refund, twoId * 100 + 1, 1));
    const QString offered = u"当前退款数量 1件，当前退款金额： ￥"_s + QString::number(share);
    EXPECT_TRUE(terminal().waitText(offered)) << offered.toStdString() << " not in " << shown().toStdString();
    EXPECT_DOUBLE_EQ(refund->flow()->calc().refundCash, share);
    // The tea comes back to the shelf: a refund with its return.
    terminal().tapText(u"退款退货，回补商品库存"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return refund->flow()->refundType() == 2; }, u"the refund with the return"_s));
    EXPECT_DOUBLE_EQ(refund->flow()->calc().refundCash, share);
    terminal().screenshot(u"day_close_discounted_refund"_s);
    from = store().printed().size();
    terminal().tapText(u"顾客不想要了"_s);
    terminal().tap(refund->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<OrderRefundPage>() == nullptr; }, u"the refund page closes"_s))
        << shown().toStdString();
    // The refund slip: what went back, all of it cash.
    const QStringList slip = ticketFrom(from, u"厨打退款小票"_s);
    const double slipBack = lineAmount(slip, u"退款金额: "_s);
    EXPECT_DOUBLE_EQ(slipBack, share) << slip.join(u'\n').toStdString();
    EXPECT_DOUBLE_EQ(lineAmount(slip, u"现金: "_s), share) << slip.join(u'\n').toStdString();
    gaveBack(kDayCash, slipBack);
    // The order's detail, reloaded: its refund is the slip's, its revenue
    // what the cash kept. The tea went back at its price (12) with its share
    // of the discount (0.6): the order keeps the other tea's sale and share.
    ASSERT_TRUE(terminal().waitText(u"退款详情"_s)) << shown().toStdString();
    ASSERT_TRUE(showPriceTab(terminal(), PriceInfoType::refundInfo)) << shown().toStdString();
    const QString refundRow = u"退款金额 = ￥"_s + QString::number(share);
    EXPECT_TRUE(terminal().waitUntil([&] { return priceRowTexts().contains(refundRow); }, refundRow))
        << priceRowTexts().join(u" | ").toStdString();
    for (const QString& row : {u"退款原价 = ￥12"_s, u"退款退货 = ￥12"_s, u"退款优惠 = -￥0.6"_s, u"会员日九五折 = -￥0.6"_s})
        EXPECT_TRUE(priceRowTexts().contains(row)) << row.toStdString() << " not in " << priceRowTexts().join(u" | ").toStdString();
    terminal().screenshot(u"day_close_discounted_refund_info"_s);
    ASSERT_TRUE(showPriceTab(terminal(), PriceInfoType::businessIncome)) << shown().toStdString();
    const QString revenueRow = u"营业收入 = ￥"_s + QString::number(dayMinus(twoPaid, share));
    EXPECT_TRUE(terminal().waitUntil([&] { return priceRowTexts().contains(revenueRow); }, revenueRow))
        << priceRowTexts().join(u" | ").toStdString();
    for (const QString& row : {u"营业额 = ￥12"_s, u"优惠金额 = -￥0.6"_s, u"会员日九五折 = -￥0.6"_s})
        EXPECT_TRUE(priceRowTexts().contains(row)) << row.toStdString() << " not in " << priceRowTexts().join(u" | ").toStdString();
    terminal().screenshot(u"day_close_discounted_refund_income"_s);
    terminal().expectNotLoading(u"on the refunded order's detail"_s);
    ASSERT_NO_FATAL_FAILURE(closePrintNotice());
    ASSERT_NO_FATAL_FAILURE(signOutByCloseButton(terminal()));

    // ---- 前台收银员 at the tables: a booking of V03 tonight, its deposit of 50 in cash.
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(signInWith(terminal(), kDayFrontCashier, kDeskPanel));
    ASSERT_NO_FATAL_FAILURE(closePrintNotice());
    QWidget* reserve = waitNamedIn(terminal(), terminal().window(), u"deskReserveEntry"_s);
    ASSERT_NE(reserve, nullptr);
    terminal().tap(reserve, u"the panel's Reserve"_s);
    ASSERT_TRUE(terminal().waitRoute(u"reserve/desk-list"_s)) << terminal().route().toStdString();
    ASSERT_NE(waitShownOf<ReserveDeskLs>(terminal(), u"the bookings page"_s), nullptr);
    terminal().expectNotLoading(u"on the bookings page"_s);
    terminal().tapText(u"新增预订"_s);
    ReserveDeskAdd* form = waitShownOf<ReserveDeskAdd>(terminal(), u"the booking form"_s);
    ASSERT_NE(form, nullptr);
    ASSERT_NO_FATAL_FAILURE(fillBookingForm(terminal(), form, u"4"_s, u"18:30"_s, kDayBookedRoom, u"Lin"_s));
    terminal().type(waitNamedIn(terminal(), form, u"reservePhoneInput"_s), u"13812345678"_s);
    terminal().type(waitNamedIn(terminal(), form, u"reserveDepositInput"_s), u"50"_s);
    ASSERT_TRUE(terminal().waitText(u"确定（￥50）"_s)) << shown().toStdString();
    terminal().tap(form->confirmButton(), u"the form's Confirm"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement-reserve-order"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the deposit's settlement"_s);
    from = store().printed().size();
    terminal().tapText(u"现金支付"_s);
    ASSERT_TRUE(terminal().waitText(u"结算"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitRoute(u"reserve/desk-list"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"back on the bookings"_s);
    const double deposit = lineAmount(ticketFrom(from, u"订金小票"_s), u"订金: "_s);
    EXPECT_DOUBLE_EQ(deposit, 50);
    took(kDayCash, deposit);

    // ---- 前台收银员 hands the shift over: it holds the day's own trade.
    detail = openHandoverDetail();
    ASSERT_NE(detail, nullptr);
    const DayHandoverRead second = readHandover(detail, u"day_close_second_handover"_s);
    {
        SCOPED_TRACE("the second hand-over against the day's tickets");
        double total = 0;
        for (auto it = ledger.cbegin(); it != ledger.cend(); ++it) {
            const double net = dayMinus(it->first, it->second);
            EXPECT_DOUBLE_EQ(second.collected.value(it.key()), net) << it.key().toStdString();
            total = dayPlus(total, net);
        }
        EXPECT_EQ(second.collected.size(), ledger.size()) << QStringList(second.collected.keys()).join(u", ").toStdString();
        EXPECT_DOUBLE_EQ(second.total, total);
        EXPECT_DOUBLE_EQ(second.cashIn, ledger.value(kDayCash).first);
        EXPECT_DOUBLE_EQ(second.cashOut, ledger.value(kDayCash).second);
    }
    ASSERT_NO_FATAL_FAILURE(handOver());

    // ---- 晚班收银员 back at the counter reads the day's close.
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), 0).ok());
    ASSERT_NO_FATAL_FAILURE(signInWith(terminal(), kDayLateCashier));
    ASSERT_NO_FATAL_FAILURE(closePrintNotice());
    ASSERT_NO_FATAL_FAILURE(openFinanceFromSideMenu(terminal()));
    Finance* finance = terminal().findShown<Finance>();
    ASSERT_NE(finance, nullptr);
    // The page slides in over the last one: a tab tapped before its first report shows is tapped on that picture.
    ASSERT_NE(overallBusinessShown(terminal(), finance), nullptr);
    ASSERT_NO_FATAL_FAILURE(tapFinanceTab(terminal(), finance, FinancePageType::dailySummary, u"the Daily Close tab"_s));
    DailySummary* daily = dailyCloseShown(terminal(), finance);
    ASSERT_NE(daily, nullptr);
    const AssistantDailySettlementDataSummaryResp summary = daily->report()->summary()->state();
    terminal().screenshot(u"day_close_summary"_s);
    ASSERT_NO_FATAL_FAILURE(showDailyPayments(terminal(), daily));
    const AssistantDailySettlementDataCollectionResp collection = daily->report()->collection()->state();
    terminal().screenshot(u"day_close_payments"_s);

    // The close against the two hand-overs; what neither holds is the
    // collections after the second (none were made) or before the first
    // shift's start (the start of the day): nothing.
    const double outsideTheShifts = 0;
    struct Figure {
        std::string what;
        double close, handedOver;
    };
    QList<Figure> figures{
        {"total collected", summary.totalCollectionPrice, dayPlus(dayPlus(first.total, second.total), outsideTheShifts)},
        {"the payments' total row", collection.payListTotal.allPrice, dayPlus(first.total, second.total)},
        {"cash collected", summary.cashRealPrice, dayPlus(first.collected.value(kDayCash), second.collected.value(kDayCash))},
        {"cash in", summary.cashPrice, dayPlus(first.cashIn, second.cashIn)},
        {"cash given back", summary.cashRefundPrice, dayPlus(first.cashOut, second.cashOut)},
    };
    QMap<QString, double> handedOver;
    for (const DayHandoverRead* h : {&first, &second})
        for (auto it = h->collected.cbegin(); it != h->collected.cend(); ++it)
            handedOver[it.key()] = dayPlus(handedOver.value(it.key()), it.value());
    QMap<QString, double> closed;
    for (const auto& row : collection.payList) closed[row.name] = dayPlus(closed.value(row.name), row.allPrice);
    for (const QString& method : QSet<QString>(handedOver.keyBegin(), handedOver.keyEnd()) + QSet<QString>(closed.keyBegin(), closed.keyEnd()))
        figures << Figure{"the method " + method.toStdString(), closed.value(method), handedOver.value(method)};
    for (const Figure& f : figures) EXPECT_DOUBLE_EQ(f.close, f.handedOver) << f.what;
    terminal().expectNotLoading(u"on the daily close"_s);
}

}  // namespace
}  // namespace kelo::scenario
