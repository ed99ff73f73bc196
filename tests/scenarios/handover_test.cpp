// The shift hand-over after a sale: from the staff account button through
// the hand-over page to the sign-in page, with the hand-over receipt printed
// once on the store's receipt printer; a cash out beyond what the store
// keeps is refused first, told, and the page stays to be put right.
#include "account_steps.h"
#include "sale_steps.h"
#include "demo_seed.h"
#include "desk_steps.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "support/lost_answers.h"

#include "pages/account/api/handover_open.h"
#include "pages/account/shift/handover_detail.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_text_field.h"

#include <algorithm>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class Handover : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // From the menu: the staff account drawer's hand-over, and Start Hand-over: the shift's detail.
    void openHandoverDetail() {
        terminal().tapText(u"员工账号"_s);
        terminal().tapText(u"交接班"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/handover/manage"_s)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on the hand-over page"_s);
        terminal().tapText(u"开始交班"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/handover/detail"_s)) << terminal().route().toStdString();
    }
};

TEST_F(Handover, after_a_sale_the_shift_is_handed_over_and_its_receipt_printed_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    ASSERT_FALSE(HasFailure());

    // The staff account drawer, its hand-over entry, and the hand-over of
    // this shift with the day's figures.
    ASSERT_NO_FATAL_FAILURE(openHandoverDetail());
    const bool loaded = test::waitFor(
        [&] {
            const QStringList texts = terminal().shownTexts();
            return std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(u"开班时间：2"); }) &&
                   texts.contains(u"现金"_s);
        },
        kPatience);
    if (!loaded) terminal().failWithScreenshot(u"handover_not_loaded"_s, u"the shift's figures did not load: "_s + shown());
    ASSERT_TRUE(loaded);
    terminal().expectNotLoading(u"on the hand-over detail"_s);
    const QStringList texts = terminal().shownTexts();
    const qsizetype at = texts.indexOf(u"本班次收款总额"_s);
    ASSERT_GE(at, 0) << shown().toStdString();
    const QString total = texts.value(at + 1);  // "￥98.5"
    ASSERT_TRUE(total.startsWith(u"￥"_s)) << shown().toStdString();
    const double shiftTotal = total.mid(1).toDouble();
    // The sale just made is among the shift's takings.
    EXPECT_GE(shiftTotal, 12.0) << shown().toStdString();
    // The cash among them (the store's mini-program orders are paid by WeChat).
    const auto cashAt = std::find_if(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(u"现金收款"); });
    ASSERT_NE(cashAt, texts.end()) << shown().toStdString();
    const QString cashText = *std::next(cashAt);  // "￥98.5"
    ASSERT_TRUE(cashText.startsWith(u"￥"_s)) << shown().toStdString();
    const double shiftCash = cashText.mid(1).toDouble();
    EXPECT_GE(shiftCash, 12.0) << shown().toStdString();
    terminal().screenshot(u"handover_detail"_s);

    // A cash out of a thousand million, with its note: the store refuses
    // it, the cashier reads why, and the page stays with what was entered.
    auto* detail = terminal().findShown<HandoverDetail>();
    ASSERT_NE(detail, nullptr);
    const auto enterCashOut = [&](const QString& amount) {
        terminal().tap(detail->submitAmountBox(), u"the cash-out box"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<PettyCashDialog>() != nullptr; }, u"the cash-out keypad"_s));
        for (QChar key : amount) terminal().tapKey(QString(key));
        terminal().tapText(u"确定"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<PettyCashDialog>() == nullptr; }, u"the keypad closed"_s));
    };
    ASSERT_NO_FATAL_FAILURE(enterCashOut(u"1000000000"_s));
    HandoverPriceRemarkDialog* note = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (note = terminal().findShown<HandoverPriceRemarkDialog>()) != nullptr; },
                                     u"the cash-out note"_s));
    terminal().tap(note->field(), u"the note field"_s);
    terminal().type(u"盘点"_s);
    terminal().tap(note->footer()->confirmButton(), u"the note's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<HandoverPriceRemarkDialog>() == nullptr; }, u"the note closed"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return detail->cardAmounts().join(u" ").contains(u"1,000,000,000"_s) ||
                                                  detail->cardAmounts().join(u" ").contains(u"1000000000"_s); },
                                     u"the cash out shown"_s)) << detail->cardAmounts().join(u" | ").toStdString();
    const QString handoverPath = u"api/store/v1/assistant/handover/padCashStoreHandoverNew"_s;
    terminal().tapText(u"确认交班"_s);
    terminal().tapText(u"交班并退出"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"上交金额超出范围"_s); }, u"the refusal told"_s))
        << terminal().toast().toStdString();
    terminal().screenshot(u"handover_cash_out_refused"_s);
    terminal().expectNotLoading(u"after the refused hand-over"_s);
    EXPECT_EQ(terminal().route(), u"/handover/detail"_s);
    ASSERT_EQ(terminal().findShown<HandoverDetail>(), detail);
    ASSERT_EQ(store().sent(handoverPath).size(), 1);
    const Json refused = bodyOf(store().sent(handoverPath).first());
    EXPECT_DOUBLE_EQ(refused[u"submitAmount"].toReal(), 1000000000.0);
    EXPECT_EQ(refused[u"submitAmountRemark"].toString(), u"盘点"_s);
    EXPECT_TRUE(openShiftOpenedBy(store(), u"13800000000"_s).isObject()) << "the shift stays open";

    // Put right: the cash taken in, as the shift counts it.
    ASSERT_NO_FATAL_FAILURE(enterCashOut(QString::number(shiftCash)));
    EXPECT_EQ(terminal().findShown<HandoverPriceRemarkDialog>(), nullptr) << "the amount expected needs no note";
    terminal().tapText(u"确认交班"_s);
    terminal().tapText(u"交班并退出"_s);
    terminal().expectNotLoading(u"after the hand-over"_s);
    const bool signedOut = terminal().waitRoute(u"/account/login"_s);
    if (!signedOut) terminal().failWithScreenshot(u"not_signed_out"_s, u"the hand-over did not end on the sign-in page"_s);
    ASSERT_TRUE(signedOut);
    EXPECT_TRUE(terminal().waitText(u"立即登录"_s)) << shown().toStdString();

    // One hand-over reached the back-end, with its receipt asked for; the
    // receipt printed once with the shift's figures.
    const auto handovers = store().sent(u"api/store/v1/assistant/handover/padCashStoreHandoverNew");
    ASSERT_EQ(handovers.size(), 2);
    EXPECT_TRUE(handovers.last().body.contains(R"("isPrint":true)")) << handovers.last().body.toStdString();
    EXPECT_DOUBLE_EQ(bodyOf(handovers.last())[u"submitAmount"].toReal(), shiftCash);
    const auto handoverReceipts = [&] {
        QStringList found;
        for (const QString& job : store().printed())
            if (job.contains(u"交班单"_s)) found << job;
        return found;
    };
    const bool printed = test::waitFor([&] { return !handoverReceipts().isEmpty(); }, kPatience);
    if (!printed) terminal().failWithScreenshot(u"handover_not_printed"_s, store().printed().join(u"\n---\n"));
    ASSERT_TRUE(printed);
    const QString receipt = handoverReceipts().first();
    const QString amount = QString::number(shiftTotal, 'f', 2);
    const QString cash = QString::number(shiftCash, 'f', 2);
    // No float was kept back, so the whole cash is handed in.
    for (const QString& line : QStringList{u"收银员：演示收银员"_s, u"收款合计："_s + amount, u"现金："_s + cash, u"上交金额："_s + cash})
        EXPECT_TRUE(receipt.contains(line)) << line.toStdString() << " not in\n" << receipt.toStdString();
    // Printed once: the sale's own tickets came first, and nothing printed the hand-over again.
    EXPECT_EQ(handoverReceipts().size(), 1) << store().printed().join(u"\n---\n").toStdString();
}

// The cashier hands the shift over with an unpaid tea in the bag; the
// store refuses the first try, which leaves the shift and its bag as they
// were; the hand-over that goes through empties the saved bag, and the
// cashier who signs in next starts with an empty bag: the egg tart they add
// is the only line. (A sign-out through the close button is the restart
// scenario's quit.)
TEST_F(Handover, the_bag_of_the_cashier_handing_over_is_not_found_by_the_next_cashier) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().size() == 1; }, u"the tea in the bag"_s));

    ASSERT_NO_FATAL_FAILURE(openHandoverDetail());
    terminal().expectNotLoading(u"on the hand-over detail"_s);
    // The store refuses the first hand-over: the cashier reads why, the shift
    // and its bag stay (the saved bag still holds the tea).
    const QString savedBag = u"KELO_LOCALIZE_CARTINFO_%1&%2"_s.arg(kBrandId).arg(kStoreId);
    const auto bagSaved = [&] { return terminal().preferences()->getString(savedBag).value_or(QString()); };
    ASSERT_TRUE(terminal().waitUntil([&] { return bagSaved().contains(u"珍珠奶茶"_s); }, u"the tea in the saved bag"_s))
        << bagSaved().toStdString();
    injectFault(store(), "POST", u"api/store/v1/assistant/handover/padCashStoreHandoverNew"_s, StoreFault::refusal);
    terminal().tapText(u"确认交班"_s);
    terminal().tapText(u"交班并退出"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙，请稍后再试"_s); },
                                     u"the refused hand-over told"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the refused hand-over"_s);
    EXPECT_EQ(terminal().route(), u"/handover/detail"_s);
    EXPECT_TRUE(bagSaved().contains(u"珍珠奶茶"_s)) << "the bag went with a hand-over that did not happen";
    if (!terminal().findText(u"交班并退出"_s)) terminal().tapText(u"确认交班"_s);
    terminal().tapText(u"交班并退出"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/account/login"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the sign-in page"_s);
    EXPECT_FALSE(bagSaved().contains(u"珍珠奶茶"_s)) << bagSaved().toStdString();

    terminal().signIn();
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu"_s);
    terminal().tapText(u"烘焙"_s);
    terminal().tapGoods(u"葡式蛋挞"_s);
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            const QStringList lines = terminal().bagLines();
            return std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(u"葡式蛋挞"); });
        },
        u"the egg tart in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    EXPECT_EQ(terminal().bagLines().size(), 1) << terminal().bagLines().join(u'\n').toStdString();
    terminal().expectSettled(u"on the next cashier's menu"_s);
}

// A day of counter sales that must add up: a tea paid in cash, the 20
// handed over typed on the keypad over the amount proposed (the first key
// replaces it), and a tea split between the store's voucher method and cash.
// Each receipt lists its tenders and change to the cent, and the hand-over
// counts the voucher apart from the cash on its receipt.
TEST_F(Handover, a_day_of_counter_sales_adds_up_in_the_receipts_and_the_hand_over) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    // The receipts printed, each line with its padding run together.
    const auto receipts = [&] {
        QStringList found;
        for (const QString& job : store().printed())
            if (job.contains(u"收银小票"_s)) {
                QStringList lines;
                for (const QString& line : job.split(u'\n')) lines << line.simplified();
                found << lines.join(u'\n');
            }
        return found;
    };

    // Cash with change: 20 for a 12.00 tea, 8 back.
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    terminal().tapText(u"现金支付"_s);
    terminal().tapKey(u"2"_s);
    terminal().tapKey(u"0"_s);
    EXPECT_TRUE(terminal().waitText(u"8"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    terminal().expectNotLoading(u"after the cash payment"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return receipts().size() == 1; }, u"the first receipt"_s))
        << store().printed().join(u"\n---\n").toStdString();
    for (const QString& line : {u"实收 ￥12.00"_s, u"现金 ￥20.00"_s, u"找零 ￥8.00"_s})
        EXPECT_TRUE(receipts()[0].split(u'\n').contains(line)) << line.toStdString() << " not in\n" << receipts()[0].toStdString();

    // Split: 5 by the voucher method, the 7 left in cash.
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    terminal().tapText(u"代金券"_s);
    terminal().tapKey(u"5"_s);
    terminal().tapText(u"确定"_s);
    terminal().expectNotLoading(u"after the voucher"_s);
    ASSERT_TRUE(terminal().waitText(u"-￥5"_s)) << shown().toStdString();
    terminal().tapText(u"现金支付"_s);
    terminal().tapText(u"结算"_s);
    terminal().expectNotLoading(u"after the split payment"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return receipts().size() == 2; }, u"the second receipt"_s))
        << store().printed().join(u"\n---\n").toStdString();
    for (const QString& line : {u"实收 ￥12.00"_s, u"现金 ￥7.00"_s, u"代金券 ￥5.00"_s})
        EXPECT_TRUE(receipts()[1].split(u'\n').contains(line)) << line.toStdString() << " not in\n" << receipts()[1].toStdString();

    // The hand-over: the voucher is a method of its own on its receipt.
    ASSERT_NO_FATAL_FAILURE(openHandoverDetail());
    terminal().expectNotLoading(u"on the hand-over detail"_s);
    terminal().screenshot(u"day_of_trade_handover"_s);
    terminal().tapText(u"确认交班"_s);
    terminal().tapText(u"交班并退出"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/account/login"_s)) << terminal().route().toStdString();
    const auto handover = [&] {
        for (const QString& job : store().printed())
            if (job.contains(u"交班单"_s)) return job;
        return QString();
    };
    ASSERT_TRUE(terminal().waitUntil([&] { return !handover().isEmpty(); }, u"the hand-over receipt"_s));
    EXPECT_TRUE(handover().contains(u"代金券：5.00"_s)) << handover().toStdString();
    terminal().expectSettled(u"on the sign-in page"_s);
}

// The seeded mini-program order of the day (25 paid by WeChat in the
// customer's app), the seeded Meituan delivery order (paid to the platform)
// and the seeded pay-code order (the store's code scanned by its customer)
// are no cashier collections: the hand-over's income card counts them among
// the other collections, and the shift's total is both.
TEST_F(Handover, an_order_paid_in_the_mini_program_is_counted_apart_from_the_cashiers_collections) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    ASSERT_FALSE(HasFailure());
    double miniProgram = 0, platform = 0, payCode = 0;
    for (const Json* o : store().demo().allOrders()) {
        if (!(*o)[u"isPaid"].toBool() || (*o)[u"isShop"].toInt() == 1) continue;
        if ((*o)[u"orderChannel"].toInt() == 1) miniProgram += (*o)[u"wechatPrice"].toReal();
        if ((*o)[u"vazovevSource"].toInt() > 0) platform += (*o)[u"payPrice"].toReal();
    }
    // The pay-code orders: the customer scanned the store's code, no cashier took it.
    for (const Json& o : demo::demoPayCodeOrders(store().demo()))
        if (o[u"isPaid"].toBool()) payCode += o[u"payPrice"].toReal();
    ASSERT_GT(miniProgram, 0) << "the seed has a paid mini-program order";
    ASSERT_GT(platform, 0) << "the seed has a paid delivery platform's order";
    ASSERT_GT(payCode, 0) << "the seed has a paid pay-code order";

    ASSERT_NO_FATAL_FAILURE(openHandoverDetail());
    // Loaded once the shift's start and its cash row show.
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            const QStringList texts = terminal().shownTexts();
            return std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(u"开班时间：2"); }) &&
                   texts.contains(u"现金"_s);
        },
        u"the shift's figures"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the hand-over detail"_s);
    // The card: the total, "=", the cashiers' amount, "+", the others'.
    const QStringList texts = terminal().shownTexts();
    auto amountAfter = [&](const QString& label) {
        const qsizetype at = texts.indexOf(label);
        const QString amount = at >= 0 ? texts.value(at + 1) : QString();
        return amount.startsWith(u"￥"_s) ? amount.mid(1).toDouble() : -1.0;
    };
    const double total = amountAfter(u"本班次收款总额"_s), cashier = amountAfter(u"收银员收款"_s),
                 others = amountAfter(u"非收银员收款"_s);
    EXPECT_DOUBLE_EQ(others, miniProgram + platform + payCode) << shown().toStdString();
    EXPECT_GE(cashier, 12.0) << shown().toStdString();
    EXPECT_NEAR(total, cashier + others, 0.001) << shown().toStdString();
    terminal().screenshot(u"handover_non_cashier"_s);
    terminal().expectSettled(u"on the hand-over detail"_s);
}

// The hand-over's answer lost, twice over: once before the store got it
// (the shift stays open, the cashier is told, and the tap again hands it
// over with its receipt), once after the store took it (the shift's record
// read back shows it handed over as sent: the terminal signs out, and the
// receipt the lost answer carried is asked of the store once, as the
// records' reprint asks it). The cashier taps Hand Over again only when
// the detail page stays; the shift is handed over once either way.
KELO_LOSES_ANSWERS(Handover, a_hand_over_whose_answer_is_lost_is_handed_over_once_and_its_receipt_asked_for,
                   {"POST", u"api/store/v1/assistant/handover/padCashStoreHandoverNew"});
TEST_F(Handover, a_hand_over_whose_answer_is_lost_is_handed_over_once_and_its_receipt_asked_for) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const QString handoverPath = u"api/store/v1/assistant/handover/padCashStoreHandoverNew"_s;
    const QString readPath = u"api/store/v1/assistant/handover/padCashStoreHandoverRecordsDetailNew"_s;
    const QString reprintPath = u"api/store/v1/assistant/handover/padCashStoreHandoverRecordsPrintNew"_s;
    const auto receipts = [&] {
        qsizetype n = 0;
        for (const QString& job : store().printed()) n += job.contains(u"交班单"_s) ? 1 : 0;
        return n;
    };
    const struct {
        const char* name;
        bool storeTakes;
    } cases[] = {{"the store never got it", false}, {"the store took it", true}};
    // The open shift of the cashier signed in (each cashier works a shift of their own).
    QString cashier = u"13800000000"_s;
    const auto openShift = [&]() -> Json {
        for (const Json& open : store().demo().area(u"shift"_s)[u"openShifts"].toArray())
            if (!open[u"byShift"].toBool() && open[u"userMobile"].toString() == cashier) return open;
        return Json();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The next shift is the store manager's.
        if (terminal().route() == u"/account/login"_s) {
            ASSERT_NO_FATAL_FAILURE(signInAsTheManager(terminal()));
            cashier = u"13800000009"_s;
        }
        terminal().expectNotLoading(u"on the menu"_s);
        // After a hand-over the manager opens the next shift with no float,
        // as the sign-in asks (else through the account drawer's Open Shift).
        const auto shiftOpen = [&] { return terminal().scope()->read(handoverOpenProvider)->state().isOpen; };
        if (!openShift().isObject()) {
            const QString floatHint = u"无备用金时，请输入0"_s;
            if (!terminal().waitText(floatHint, std::chrono::seconds(5))) {
                terminal().tapText(u"员工账号"_s);
                terminal().tapText(u"开班"_s);
            }
            ASSERT_TRUE(terminal().waitText(floatHint)) << shown().toStdString();
            terminal().tapKey(u"0"_s);
            terminal().tapText(u"开班"_s);
            ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findText(floatHint) == nullptr; }, u"the float dialog closed"_s));
        }
        // The account drawer offers the hand-over once the terminal knows the shift is open.
        ASSERT_TRUE(terminal().waitUntil(shiftOpen, u"the shift known open"_s));
        ASSERT_NO_FATAL_FAILURE(openHandoverDetail());
        terminal().expectNotLoading(u"on the hand-over detail"_s);
        const qint64 shift = openShift()[u"id"].toInt();
        ASSERT_GT(shift, 0) << "no shift open";
        const qsizetype sent = store().sent(handoverPath).size(), printed = receipts();
        const qsizetype reprinted = store().sent(reprintPath).size();
        injectFault(store(), "POST", handoverPath, StoreFault::truncated, {.storeActs = c.storeTakes});
        bool told = false;
        const auto handOver = [&] {
            if (!terminal().findText(u"交班并退出"_s)) terminal().tapText(u"确认交班"_s);
            terminal().tapText(u"交班并退出"_s);
            terminal().waitUntil([&] {
                told = told || !terminal().toast().isEmpty();
                return terminal().route() == u"/account/login"_s || !terminal().toast().isEmpty();
            }, u"the hand-over answered"_s);
            terminal().expectNotLoading(u"after the hand-over"_s);
        };
        handOver();
        const bool firstSignedOut = terminal().route() == u"/account/login"_s;
        if (!firstSignedOut) {
            ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the toast gone"_s));
            handOver();
        }
        const bool signedOut = terminal().waitRoute(u"/account/login"_s);
        if (!signedOut) terminal().failWithScreenshot(u"lost_hand_over_not_signed_out"_s, shown());
        ASSERT_TRUE(signedOut);
        EXPECT_EQ(firstSignedOut, c.storeTakes);
        EXPECT_EQ(store().sent(handoverPath).size(), sent + (c.storeTakes ? 1 : 2));
        if (!c.storeTakes) {
            EXPECT_TRUE(told) << "the hand-over that did not happen was not told";
        }
        // The shift handed over, once, as the terminal sent it.
        const Json records = store().demo().area(u"shift"_s)[u"records"];
        qsizetype handedOver = 0;
        for (const Json& r : records.toArray()) handedOver += r[u"id"].toInt() == shift ? 1 : 0;
        EXPECT_EQ(handedOver, 1);
        if (c.storeTakes) {
            // Taken and lost: read back by the shift's record before anything
            // went again, and its receipt, which came in the lost answer,
            // asked of the store as the records' reprint asks it.
            EXPECT_FALSE(store().sent(readPath).isEmpty());
            const auto reprints = store().sent(reprintPath);
            ASSERT_EQ(reprints.size(), reprinted + 1);
            EXPECT_EQ(bodyOf(reprints.last())[u"recordId"].toInt(), shift);
            EXPECT_EQ(receipts(), printed) << "nothing came to print at once";
        } else {
            // Never got: the hand-over again carried its receipt, printed once.
            const bool receipt = terminal().waitUntil([&] { return receipts() > printed; }, u"the hand-over receipt"_s);
            if (!receipt) terminal().failWithScreenshot(u"lost_hand_over_not_printed"_s, store().printed().join(u"\n---\n"));
            EXPECT_TRUE(receipt);
            EXPECT_EQ(receipts(), printed + 1) << store().printed().join(u"\n---\n").toStdString();
            EXPECT_EQ(store().sent(reprintPath).size(), reprinted);
        }
        ASSERT_FALSE(HasFailure());
    }
    terminal().expectSettled(u"on the sign-in page"_s);
}

}  // namespace
}  // namespace kelo::scenario
