// Saved liquor whose answers are lost after the store acted, through the
// real start-up against the demo store:
// - a member's bottles deposited: the member's deposits new since are shown,
//   the deposit is not stored twice, and a second Confirm reads them again
//   and asks before it sends (the cashier declines);
// - a take-out: its code's send lost (the code may be on its way, said so;
//   the member's code then takes it out), the take-out itself lost: the
//   order read again tells the cashier what is left, the quantities start
//   from it, and nothing is taken out twice;
// - an extension to a new date: the order read back holds the date, and the
//   extension is told done, once.
#include "scenario_test.h"
#include "store_faults.h"
#include "support/back_office_steps.h"
#include "support/lost_answers.h"
#include "support/save_liquor_steps.h"

#include "pages/account/graphical_code_dialog.h"
#include "pages/save_liquor/save_liquor_operations.h"
#include "pages/save_liquor/save_liquor_order_add.h"
#include "utils/clock.h"
#include "widgets/business/spec_goods_selector.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_field.h"

#include <QPointer>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// Ends in a slash because sent and loseNext append a bare call name to it. The KELO_LOSES_ANSWERS
// lists spell the same paths out in full, so a change here has to be made there as well.
const QString kLostLiquor = u"api/store/v1/assistant/saveLiquor/"_s;
constexpr qint64 kLostLiquorMember = 1001;
// The take-out and the extension are tapped without choosing an order first, so they act on
// whichever one the list has selected. The checks on the store look at this id, and both must be
// the same order.
constexpr qint64 kLostLiquorOrder = 3026;  // the member's showcase deposit, listed first

// The helpers compare two sides: what the terminal shows and sends, and what the demo store really
// holds. A lost answer makes these differ for a while, so the tests count requests and stored
// records rather than trust the screen alone.
class SaveLiquorLost : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // Counts the requests that reached the store, including one whose answer was dropped, so a
    // silent resend would show as 2.
    qsizetype sent(const QString& call) { return store().sent(QString(kLostLiquor + call)).size(); }
    // With storeActs the store carries the call out and only its answer is dropped. Each use comes
    // just before the tap that sends the call, so that no earlier step uses the fault up.
    void loseNext(const QString& call) {
        injectFault(store(), "POST", kLostLiquor + call, StoreFault::dropped, {.storeActs = true});
    }
    Json& area() { return store().demo().area(u"saveLiquor"_s); }
    QStringList depositsOfTheMember() {
        QStringList out;
        const Json orders = area()[u"orders"];
        for (const Json& o : orders.toArray())
            if (o[u"memberId"].toInt() == kLostLiquorMember) out << o[u"orderNo"].toString();
        return out;
    }
    // An id that is not found gives a default Json instead of a failure here, so the caller's own
    // comparison has to notice it.
    Json order(qint64 id) {
        const Json orders = area()[u"orders"];
        for (const Json& o : orders.toArray())
            if (o[u"id"].toInt() == id) return o;
        return {};
    }
    Json line(qint64 orderId, qint64 goodsId) {
        // Kept in a local because order returns by value; the loop must not refer into that
        // temporary.
        const Json goods = order(orderId)[u"orderGoods"];
        for (const Json& g : goods.toArray())
            if (g[u"goodsId"].toInt() == goodsId) return g;
        return {};
    }
    // Type 1 is a take-out and 2 a postponement. Records are grouped in entries with an order id
    // and a list, and the matches of all the order's entries are added up.
    qsizetype recordsOf(qint64 orderId, qint64 type) {
        qsizetype n = 0;
        const Json records = area()[u"records"];
        for (const Json& entry : records.toArray()) {
            const Json list = entry[u"list"];
            if (entry[u"orderId"].toInt() == orderId)
                for (const Json& r : list.toArray()) n += r[u"recordType"].toInt() == type ? 1 : 0;
        }
        return n;
    }
    QString readAlert(const QString& title, const QString& button, const QString& picture = {}) {
        // The qualified name is needed: inside the class, this member hides the free function it
        // calls.
        return kelo::scenario::readAlert(terminal(), title, button, picture);
    }
    // The deposit page's Confirm and its question confirmed.
    void confirmDeposit() {
        terminal().tap(shownNamed<KeloButton>(terminal(), u"saveLiquorAddConfirm"_s), u"Confirm"_s);
        // A failed ASSERT leaves only this helper, not the test, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_TRUE(terminal().waitText(u"确认要存酒吗? "_s)) << shown().toStdString();
        terminal().tapText(u"确定"_s);
    }
};

KELO_LOSES_ANSWERS(SaveLiquorLost, a_deposit_stored_with_its_answer_lost_is_shown_and_not_stored_twice,
                   {"POST", u"api/store/v1/assistant/saveLiquor/addOrder"});
TEST_F(SaveLiquorLost, a_deposit_stored_with_its_answer_lost_is_shown_and_not_stored_twice) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    // ASSERT_NO_FATAL_FAILURE lets EXPECT failures through; this stops the test on those too.
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openSavedLiquor(terminal()));
    // Taken before anything is deposited, since the demo member already has orders and the new one
    // is found by difference.
    const QStringList before = depositsOfTheMember();
    terminal().tapText(u"新增存酒"_s);
    ASSERT_TRUE(terminal().waitText(u"储存商品"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(chooseDepositMember(terminal(), u"13800000001"_s, u"小满  13800000001"_s));
    terminal().tap(shownNamed<KeloButton>(terminal(), u"saveLiquorSelectGoods"_s), u"Choose Items"_s);
    SpecGoodsSelector* picker = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        picker = terminal().findShown<SpecGoodsSelector>();
        // The row's widget is waited for as well as the row count, because the tap below
        // dereferences it.
        return picker && picker->table() && picker->table()->rowCount() >= 1 && picker->table()->rowWidget(0);
    }, u"the goods picker"_s));
    terminal().tap(picker->table()->rowWidget(0)->findChild<KeloCheckbox*>(), u"a liquor's box"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitText(u"茅台飞天 53度"_s)) << shown().toStdString();

    loseNext(u"addOrder"_s);
    ASSERT_NO_FATAL_FAILURE(confirmDeposit());
    const QString told = readAlert(t().saveLiquor.add.lostUnknownTitle, u"确定"_s, u"save_liquor_lost_deposit_told"_s);
    QStringList made = depositsOfTheMember();
    // Removes one occurrence for each earlier number, so with N deposits before and N + 1 after
    // exactly the new one remains. A second copy would leave two and fail the size check.
    for (const QString& o : before) made.removeOne(o);
    ASSERT_EQ(made.size(), 1) << "stored once";
    EXPECT_TRUE(told.contains(made.first())) << told.toStdString();
    // Kept to compare later: the same pointer after the second Confirm shows the page was neither
    // closed nor rebuilt.
    auto* page = terminal().findShown<SaveLiquorOrderAdd>();
    ASSERT_NE(page, nullptr) << "the deposit stays, its lines kept";
    EXPECT_TRUE(terminal().findText(u"茅台飞天 53度"_s));

    // A second Confirm reads the member's deposits and asks; the cashier declines.
    const qsizetype reads = store().sent(QString(kLostLiquor + u"orderList"_s)).size();
    ASSERT_NO_FATAL_FAILURE(confirmDeposit());
    // Same title as the first alert, but answered with Cancel, so addOrder must still stand at one
    // request afterwards.
    const QString asked = readAlert(t().saveLiquor.add.lostUnknownTitle, u"取消"_s);
    EXPECT_TRUE(asked.contains(made.first())) << asked.toStdString();
    EXPECT_GT(store().sent(QString(kLostLiquor + u"orderList"_s)).size(), reads) << "read before anything is sent";
    EXPECT_EQ(sent(u"addOrder"_s), 1) << "sent once";
    EXPECT_EQ(depositsOfTheMember().size(), before.size() + 1);
    EXPECT_EQ(terminal().findShown<SaveLiquorOrderAdd>(), page);
    terminal().expectSettled(u"after the lost deposit"_s);
}

KELO_LOSES_ANSWERS(SaveLiquorLost, a_take_out_its_code_and_an_extension_lost_are_read_back_and_not_done_twice,
                   {"POST", u"api/store/v1/assistant/saveLiquor/getLiquorVerifyCode"},
                   {"POST", u"api/store/v1/assistant/saveLiquor/getLiquor"},
                   {"POST", u"api/store/v1/assistant/saveLiquor/postpone"});
TEST_F(SaveLiquorLost, a_take_out_its_code_and_an_extension_lost_are_read_back_and_not_done_twice) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openSavedLiquor(terminal()));
    constexpr qint64 kMoutai = 8001;
    const qint64 leftBefore = line(kLostLiquorOrder, kMoutai)[u"surplusNum"].toInt();
    // The scenario needs two bottles: one is taken out and the other must be left to extend.
    ASSERT_EQ(leftBefore, 2);
    // Later checks compare against these counts plus one, so records the demo order already holds
    // do not matter.
    const qsizetype takeoutsBefore = recordsOf(kLostLiquorOrder, 1), extensionsBefore = recordsOf(kLostLiquorOrder, 2);

    // One bottle out with the member's code; the code's send answer lost.
    terminal().tapText(u"取酒"_s);
    ASSERT_TRUE(terminal().waitText(u"取出到桌台"_s)) << shown().toStdString();
    auto* takeout = terminal().findShown<SaveLiquorOrderTakeout>();
    ASSERT_NE(takeout, nullptr);
    terminal().tap(takeout->quantityField(0)->field(), u"the first quantity"_s);
    terminal().type(takeout->quantityField(0)->field(), u"1"_s);
    SaveLiquorSmsCodeDialog* sms = openTakeoutCodeWithCaptcha(terminal(), takeout);
    ASSERT_NE(sms, nullptr);
    // The dialog is destroyed when it closes, which would leave sms dangling. The QPointer turns
    // null then, and the wait after the code's Confirm relies on that.
    const QPointer<SaveLiquorSmsCodeDialog> smsShown(sms);
    // Set only once the captcha is filled in, as the next tap is what sends the code request.
    loseNext(u"getLiquorVerifyCode"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return sms->errorText() == t().saveLiquor.dialogs.smsCode.sendUnknown; },
                                     u"the code's send told unknown"_s))
        << sms->errorText().toStdString() << ": " << shown().toStdString();
    terminal().screenshot(u"save_liquor_lost_code_told"_s);
    EXPECT_EQ(terminal().findShown<GraphicalCodeDialog>(), nullptr) << "the captcha closed";
    // The label offers a resend at once, and the count of one below shows that the terminal did
    // not repeat the send by itself.
    EXPECT_EQ(sms->sendText(), t().saveLiquor.dialogs.smsCode.resend) << "sending again is the cashier's";
    EXPECT_EQ(sent(u"getLiquorVerifyCode"_s), 1);

    // The code arrived: the take-out goes, its answer lost.
    loseNext(u"getLiquor"_s);
    for (const char* key : {"1", "2", "3", "4"}) terminal().tapKey(QString::fromLatin1(key));
    terminal().tap(sms->confirmButton(), u"the code's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !smsShown; }, u"the code dialog closed"_s)) << shown().toStdString();
    const QString told = readAlert(t().saveLiquor.takeout.lostUnknownTitle, u"确定"_s, u"save_liquor_lost_takeout_told"_s);
    // Read from the store, not the page: 2 bottles less 1 leaves 1, while a repeated take-out
    // would leave 0.
    EXPECT_EQ(line(kLostLiquorOrder, kMoutai)[u"surplusNum"].toInt(), leftBefore - 1) << "taken out once";
    EXPECT_TRUE(told.contains(t().saveLiquor.takeout.lostLine(u"茅台飞天 53度 500ml"_s, u"1"_s))) << told.toStdString();
    EXPECT_EQ(recordsOf(kLostLiquorOrder, 1), takeoutsBefore + 1);
    ASSERT_EQ(terminal().findShown<SaveLiquorOrderTakeout>(), takeout) << "the take-out page stays";
    // The field held the 1 typed earlier. If it stayed, the next Confirm would ask for a second
    // bottle; it is waited for because the page may refill it after the alert closes.
    EXPECT_TRUE(terminal().waitUntil([&] { return takeout->quantityField(0)->text() == u"0"_s; }, u"the quantities from the store"_s))
        << takeout->quantityField(0)->text().toStdString();
    // Confirm now takes out nothing: no quantity is asked.
    terminal().tap(takeout->confirmButton(), u"Confirm"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == t().saveLiquor.takeout.enterTakeoutQty; },
                                     u"no quantity told"_s));
    // Still the one request from before, so the Confirm with a zero quantity stopped at the toast
    // and sent nothing.
    EXPECT_EQ(sent(u"getLiquor"_s), 1);
    terminal().tap(takeout->findChild<KeloDrawerHeader*>()->backArea(), u"the take-out's back"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<SaveLiquorOrderTakeout>() == nullptr; }, u"back"_s));
    // The orders page must have finished loading before the next tap, which acts on the selected
    // order.
    terminal().expectNotLoading(u"back on the orders"_s);

    // The bottle left extended to a week ahead, the answer lost.
    terminal().tapText(u"延期"_s);
    ASSERT_TRUE(terminal().waitText(u"延期商品"_s)) << shown().toStdString();
    const QDate today = kelo::Clock::today();
    // A week ahead, or the last day of the month when that would cross into the next: the 10th
    // gives the 17th, while the 28th of a 31-day month gives the 31st. The chosen day thus stays
    // in the current month.
    const QDate until = today.addDays(7).month() == today.month() ? today.addDays(7) : QDate(today.year(), today.month(), today.daysInMonth());
    ASSERT_GT(until, today);
    KeloCalendarFilter* date = shownNamed<KeloCalendarFilter>(terminal(), u"saveLiquorPostponeDate_80018101"_s);
    ASSERT_NE(date, nullptr) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(pickDay(terminal(), date, until));
    loseNext(u"postpone"_s);
    terminal().tapText(u"确认延期"_s);
    ASSERT_TRUE(terminal().waitText(u"确认延期吗? "_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    // No alert is answered here, unlike the deposit and the take-out: the page has to close by
    // itself although the postpone answer never came.
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<SaveLiquorOrderPostpone>() == nullptr; },
                                     u"the extension read back as done"_s))
        << shown().toStdString();
    // The ordinary success message, since the order read back settles the outcome.
    EXPECT_EQ(terminal().toast(), t().saveLiquor.postpone.postponeSuccess);
    // The store keeps the date as ISO text, year-month-day, so the expected day is formatted the
    // same way before comparing.
    EXPECT_EQ(line(kLostLiquorOrder, kMoutai)[u"expireDate"].toString(), until.toString(Qt::ISODate));
    EXPECT_EQ(sent(u"postpone"_s), 1);
    // Checked besides the date because extending twice to the same day would leave the date
    // unchanged but add a second record.
    EXPECT_EQ(recordsOf(kLostLiquorOrder, 2), extensionsBefore + 1) << "extended once";
    terminal().expectSettled(u"after the lost extension"_s);
}

}  // namespace
}  // namespace kelo::scenario
