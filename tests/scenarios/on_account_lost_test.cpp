// The credit customers' changes whose answers are lost, through the real
// start-up against the demo store, a second terminal of the store doing the
// same meanwhile where money moves (its requests reach the store over HTTP
// as that terminal sends them):
// - 50 of 张会计's account repaid in cash, the store taking it and its answer
//   lost, alone or while the other terminal repays the same: nothing reads
//   as paid, the cashier is shown the holder's repayment records new since,
//   and the next tap reads them again and asks before it takes the cash; the
//   cashier declines and the account is 50 down for each 50 in a drawer;
// - the same repayment lost before the store took it while the other
//   terminal repays the same: the other's record is shown, not read as this
//   one's; the cashier, asked, takes the cash once;
// - a holder added, the answer lost after the store made it: the one holder
//   new since with all that was sent settles it, the holder listed once; the
//   other terminal adding the same holder meanwhile leaves it unknown and
//   nothing is sent again;
// - a holder's limit edited, the answer lost: the holder read back shows it
//   saved;
// - a collected repayment refunded, the answer lost after the store refunded
//   it, or after the other terminal refunded it first: the repayment read
//   back is told refunded with the store's time, refunded once.
#include "another_terminal.h"
#include "scenario_test.h"
#include "side_menu_steps.h"
#include "store_faults.h"
#include "support/back_office_steps.h"
#include "support/lost_answers.h"

#include "loopback_printer/loopback_printer.h"
#include "pages/customer/member_deposit/member_sale_widgets.h"
#include "pages/on_account/on_account.h"
#include "pages/on_account/order/order_list.h"
#include "pages/on_account/repayment/repayment.h"
#include "pages/on_account/widgets/dialog_person_editor.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_field.h"

#include <QPointer>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

const QString kLostRepaymentSubmit = u"api/store/v1/onAccount/repayment-submit"_s;
const QString kLostRepaymentRecords = u"api/store/v1/onAccount/details"_s;
const QString kLostPersonCreate = u"api/store/v1/onAccount/person-create"_s;
const QString kLostPersonEdit = u"api/store/v1/onAccount/person-edit"_s;
const QString kLostRepaymentRefund = u"api/store/v1/onAccount/repayment-order-refund"_s;
constexpr qint64 kLostHolder = 601;  // 张会计

class OnAccountLost : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // The store answers the next request to `path` only after `delay`, then
    // loses the answer; with `storeActs` it does the request first.
    void loseNext(const QString& path, bool storeActs, std::chrono::milliseconds delay = 0ms) {
        injectFault(store(), "POST", path, StoreFault::dropped, {.storeActs = storeActs, .delay = delay});
    }
    // This terminal's requests to `path`.
    qsizetype ours(const QString& path) {
        qsizetype n = 0;
        for (const auto& r : store().sent(path)) n += fromTheOtherTerminal(r) ? 0 : 1;
        return n;
    }
    // The store's repayments of the holder.
    QList<Json> repaymentsOf(qint64 personId) {
        QList<Json> out;
        for (const Json& r : store().demo().area(u"onAccount")[u"repayments"].toArray())
            if (r[u"personId"].toInt() == personId) out << r;
        return out;
    }
    // What the holder owes at the store.
    double owed(qint64 personId) {
        double sum = 0;
        for (const Json& c : store().demo().area(u"onAccount")[u"charges"].toArray())
            if (c[u"personId"].toInt() == personId) sum += c[u"price"].toReal() - c[u"repaymentPrice"].toReal();
        return std::round(sum * 100) / 100;
    }
    int drawers() {
        return int(std::count(store().printed().cbegin(), store().printed().cend(), loopback::drawerOpenedText()));
    }
    OnAccountPersonList* persons() { return terminal().findShown<OnAccountPersonList>(); }
    // The repayment page, shown under a dialog or not.
    OnAccountRepayment* repaymentPage() {
        for (QWidget* top : CashierTerminal::windows())
            for (OnAccountRepayment* p : top->findChildren<OnAccountRepayment*>())
                if (p->isVisible()) return p;
        return nullptr;
    }
    void openHolders() {
        ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), u"/on_account"_s));
        ASSERT_TRUE(terminal().waitRoute(u"/on_account"_s)) << terminal().route().toStdString();
        ASSERT_TRUE(terminal().waitUntil([&] { return rowButton(u"张会计"_s, u"onAccountRepay"_s) != nullptr; },
                                         u"the holders listed"_s));
        terminal().expectNotLoading(u"on the holders"_s);
    }
    // The row's button named `name` of the holder `holder`.
    QWidget* rowButton(const QString& holder, const QString& name) {
        OnAccountPersonList* list = persons();
        if (!list || !list->grid()) return nullptr;
        for (int i = 0; i < list->rows().size(); ++i) {
            if (list->rows()[i].name != holder) continue;
            QWidget* row = list->grid()->rowWidget(i);
            if (!row) return nullptr;
            for (QWidget* b : row->findChildren<QWidget*>(name))
                if (CashierTerminal::shownAndReachable(b)) return b;
        }
        return nullptr;
    }
    // 张会计's repayment page, 50 of the account to repay.
    void repayFiftyOfTheAccount() {
        ASSERT_NO_FATAL_FAILURE(openHolders());
        terminal().tap(rowButton(u"张会计"_s, u"onAccountRepay"_s), u"张会计's Repay"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/on_account/repayment"_s)) << terminal().route().toStdString();
        ASSERT_TRUE(terminal().waitText(u"手机号：13800001000"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"on the repayment"_s);
        QWidget* amount = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] {
            auto* page = terminal().findShown<OnAccountRepayment>();
            amount = page ? page->findChild<QWidget*>(u"onAccountRepayAmount"_s) : nullptr;
            return amount && CashierTerminal::shownAndReachable(amount);
        }, u"the repayment's amount"_s));
        terminal().tap(amount, u"the amount to repay"_s);
        ASSERT_TRUE(terminal().waitText(u"全部还款"_s)) << shown().toStdString();
        terminal().tapKey(u"5"_s);
        terminal().tapKey(u"0"_s);
        terminal().tapText(u"确定"_s);
        auto* page = repaymentPage();
        ASSERT_TRUE(terminal().waitUntil([&] { return page && page->state().params.state().repaymentPrice == 50.0; },
                                         u"50 to repay"_s));
    }
    // Cash for the repayment: the cash dialog (still open after a try that
    // did not end), then its Settle.
    void payInCash() {
        if (terminal().findText(u"找零"_s)) {
            ASSERT_TRUE(terminal().waitUntil([&] {
                auto* page = repaymentPage();
                return page && !page->state().submit.submitting();
            }, u"the last try settled"_s));
            terminal().tapText(u"结算"_s);
            return;
        }
        OnAccountRepayment* page = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] {
            page = terminal().findShown<OnAccountRepayment>();
            return page && !page->state().submit.submitting() && page->tiles()->kinds().contains(MemberSaleTile::cash);
        }, u"the repayment's pay tiles"_s));
        terminal().tap(page->tiles()->tiles().at(int(page->tiles()->kinds().indexOf(MemberSaleTile::cash))),
                       u"the cash tile"_s);
        ASSERT_TRUE(terminal().waitText(u"找零"_s)) << shown().toStdString();
        terminal().tapText(u"结算"_s);
    }
    // The other terminal repays 50 of the holder's account in cash, as this one sends it.
    void repaidElsewhere() {
        const Json answer = fromAnotherTerminal(
            store(), "POST", kLostRepaymentSubmit,
            Json::object({{u"discountPrice"_s, 0.0}, {u"orderIds"_s, Json::array()}, {u"payType"_s, 4},
                          {u"personId"_s, kLostHolder}, {u"remark"_s, u""_s}, {u"repaymentPrice"_s, 50.0},
                          {u"repaymentType"_s, 1}}),
            kAnotherTerminalDevice);
        EXPECT_EQ(answer[u"code"].toInt(), 0) << Json::write(answer).toStdString();
    }
    QString readAlert(const QString& title, const QString& button, const QString& picture = {}) {
        return kelo::scenario::readAlert(terminal(), title, button, picture);
    }
    // The holder's repayment numbers the store made after the first `from`.
    QStringList repaymentNumbersSince(qsizetype from) {
        QStringList out;
        const QList<Json> all = repaymentsOf(kLostHolder);
        for (qsizetype i = from; i < all.size(); ++i) out << all[i][u"orderNo"].toString();
        return out;
    }
};

// 50 of the account in cash, taken by the store with its answer lost; with
// `elsewhere` the other terminal repays the same 50 while the answer is on
// its way. The cashier is shown each new record, is asked before a second
// try, and declines.
class LostRepayment : public OnAccountLost, public ::testing::WithParamInterface<bool> {};

KELO_LOSES_ANSWERS(LostRepayment, is_shown_with_the_new_records_and_not_taken_twice,
                   {"POST", u"api/store/v1/onAccount/repayment-submit"});
TEST_P(LostRepayment, is_shown_with_the_new_records_and_not_taken_twice) {
    const bool elsewhere = GetParam();
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    const double owedBefore = owed(kLostHolder);
    const qsizetype repaymentsBefore = repaymentsOf(kLostHolder).size();
    ASSERT_GT(owedBefore, 100.0) << "room for two repayments of 50";
    ASSERT_NO_FATAL_FAILURE(repayFiftyOfTheAccount());
    const int drawersBefore = drawers();

    loseNext(kLostRepaymentSubmit, true, elsewhere ? 2s : 0ms);
    ASSERT_NO_FATAL_FAILURE(payInCash());
    if (elsewhere) {
        ASSERT_TRUE(terminal().waitUntil([&] { return ours(kLostRepaymentSubmit) == 1; }, u"the repayment sent"_s));
        ASSERT_NO_FATAL_FAILURE(repaidElsewhere());
    }
    const QString told =
        readAlert(t().customer.memberSalePay.lostUnknownTitle, u"确定"_s, u"on_account_lost_repayment_told"_s);
    // Every repayment new since the try is named to the cashier, none read as paid.
    const QStringList made = repaymentNumbersSince(repaymentsBefore);
    ASSERT_EQ(made.size(), elsewhere ? 2 : 1) << made.join(u", "_s).toStdString();
    for (const QString& number : made) EXPECT_TRUE(told.contains(number)) << told.toStdString() << " lacks " << number.toStdString();
    EXPECT_EQ(terminal().route(), u"/on_account/repayment"_s) << "the page stays";
    EXPECT_NE(terminal().toast(), t().onAccount.paymentFlow.paySuccess);
    EXPECT_EQ(drawers(), drawersBefore) << "no cash taken for an unknown repayment";

    // The next tap reads the records first and asks; the cashier declines.
    const qsizetype reads = store().sent(kLostRepaymentRecords).size();
    ASSERT_NO_FATAL_FAILURE(payInCash());
    const QString asked = readAlert(t().customer.memberSalePay.lostUnknownTitle, u"取消"_s);
    EXPECT_GT(store().sent(kLostRepaymentRecords).size(), reads) << "the records read before anything is sent";
    for (const QString& number : made) EXPECT_TRUE(asked.contains(number)) << asked.toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] {
        auto* page = repaymentPage();
        return page && !page->state().submit.submitting();
    }, u"the question settled"_s));
    EXPECT_EQ(ours(kLostRepaymentSubmit), 1) << "sent once";
    EXPECT_EQ(repaymentsOf(kLostHolder).size(), repaymentsBefore + (elsewhere ? 2 : 1));
    EXPECT_DOUBLE_EQ(owed(kLostHolder), owedBefore - (elsewhere ? 100.0 : 50.0)) << "50 off for each 50 taken";
    EXPECT_EQ(drawers(), drawersBefore);
    // What the page shows is the store's.
    auto* page = repaymentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(terminal().waitUntil([&] { return page->state().preview.dueAmount == owed(kLostHolder); },
                                     u"the due read again"_s))
        << page->state().preview.dueAmount;
    // The cashier puts the cash dialog away.
    terminal().closeDialog(u"找零"_s, u"取消"_s);
    terminal().expectSettled(u"after the lost repayment"_s);
}

INSTANTIATE_TEST_SUITE_P(Alone, LostRepayment, ::testing::Values(false));
INSTANTIATE_TEST_SUITE_P(WhileAnotherTerminalRepays, LostRepayment, ::testing::Values(true));

// Lost before the store took it while the other terminal repays the same
// 50: the other's record is shown as possibly this one, nothing reads as
// paid; asked on the next tap, the cashier takes the cash, once.
TEST_F(OnAccountLost, a_repayment_lost_untaken_while_another_terminal_repays_the_same_is_taken_once_when_the_cashier_says) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    const double owedBefore = owed(kLostHolder);
    const qsizetype repaymentsBefore = repaymentsOf(kLostHolder).size();
    ASSERT_NO_FATAL_FAILURE(repayFiftyOfTheAccount());
    const int drawersBefore = drawers();
    loseNext(kLostRepaymentSubmit, false, 2s);
    ASSERT_NO_FATAL_FAILURE(payInCash());
    ASSERT_TRUE(terminal().waitUntil([&] { return ours(kLostRepaymentSubmit) == 1; }, u"the repayment sent"_s));
    ASSERT_NO_FATAL_FAILURE(repaidElsewhere());
    const QString told = readAlert(t().customer.memberSalePay.lostUnknownTitle, u"确定"_s);
    const QStringList made = repaymentNumbersSince(repaymentsBefore);
    ASSERT_EQ(made.size(), 1) << "the other terminal's";
    EXPECT_TRUE(told.contains(made.first())) << told.toStdString();
    EXPECT_EQ(terminal().route(), u"/on_account/repayment"_s) << "another terminal's record is no proof of this one";
    EXPECT_EQ(drawers(), drawersBefore);

    // The page shows what the store holds now: the other's 50 off.
    auto* page = repaymentPage();
    ASSERT_TRUE(terminal().waitUntil([&] { return page && page->state().preview.dueAmount == owedBefore - 50.0; },
                                     u"the due read again"_s));
    EXPECT_EQ(page->state().params.state().repaymentPrice, 50.0) << "the amount being taken stays";
    ASSERT_NO_FATAL_FAILURE(payInCash());
    readAlert(t().customer.memberSalePay.lostUnknownTitle, t().customer.memberSalePay.collectAgain);
    ASSERT_TRUE(terminal().waitRoute(u"/on_account"_s)) << terminal().route().toStdString() << " " << shown().toStdString();
    EXPECT_EQ(ours(kLostRepaymentSubmit), 2);
    EXPECT_EQ(repaymentsOf(kLostHolder).size(), repaymentsBefore + 2) << "the other terminal's and this one";
    EXPECT_DOUBLE_EQ(owed(kLostHolder), owedBefore - 100.0) << "50 off for each 50 taken";
    EXPECT_TRUE(terminal().waitUntil([&] { return drawers() == drawersBefore + 1; }, u"the drawer opened once"_s));
    terminal().expectSettled(u"after the repayment"_s);
}

// 50 of the account paid by the customer's code scanned, the store taking
// the payment and its answer lost: the repayment order it created is polled
// by its id as a customer still paying, never paid again, and ends paid once.
KELO_LOSES_ANSWERS(OnAccountLost, a_scanned_repayment_whose_pay_answer_is_lost_is_polled_and_paid_once,
                   {"POST", u"api/store/v1/assistant/onAccount/order-pay"});
TEST_F(OnAccountLost, a_scanned_repayment_whose_pay_answer_is_lost_is_polled_and_paid_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    const double owedBefore = owed(kLostHolder);
    const qsizetype repaymentsBefore = repaymentsOf(kLostHolder).size();
    ASSERT_NO_FATAL_FAILURE(repayFiftyOfTheAccount());
    const QString pay = u"api/store/v1/assistant/onAccount/order-pay"_s;
    loseNext(pay, true);
    OnAccountRepayment* page = repaymentPage();
    ASSERT_NE(page, nullptr);
    terminal().tap(page->tiles()->tiles().at(int(page->tiles()->kinds().indexOf(MemberSaleTile::scan))), u"the scan tile"_s);
    // Not a failure: the payment is looked for as for a customer still paying.
    ASSERT_NO_FATAL_FAILURE(scanPayCodeLookedFor(terminal(), u"134567890123456789"_s));
    ASSERT_TRUE(terminal().waitRoute(u"/on_account"_s)) << terminal().route().toStdString() << " " << shown().toStdString();
    EXPECT_EQ(store().sent(pay).size(), 1) << "the code was charged once";
    EXPECT_EQ(ours(kLostRepaymentSubmit), 1);
    const QList<Json> made = repaymentsOf(kLostHolder).mid(repaymentsBefore);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first()[u"state"].toInt(), 1) << "paid";
    // The pay status asked of the order the submit made, by its id.
    const auto checks = store().sent(u"api/store/v1/assistant/onAccount/check-order-pay"_s);
    ASSERT_FALSE(checks.isEmpty());
    for (const auto& c : checks)
        EXPECT_EQ(c.queryValue(u"orderId").value_or(QString()), QString::number(made.first()[u"id"].toInt()));
    EXPECT_DOUBLE_EQ(owed(kLostHolder), owedBefore - 50.0);
    terminal().expectSettled(u"after the scanned repayment"_s);
}

// The Add Holder editor filled with a new holder and confirmed.
class LostHolderAdd : public OnAccountLost {
protected:
    qsizetype holdersNamed(const QString& name) {
        qsizetype n = 0;
        for (const Json& p : store().demo().area(u"onAccount")[u"persons"].toArray()) n += p[u"name"].toString() == name ? 1 : 0;
        return n;
    }
    PersonEditorDialog* addHolder() {
        terminal().tapText(u"添加挂账人"_s);
        PersonEditorDialog* editor = nullptr;
        EXPECT_TRUE(terminal().waitUntil([&] { return (editor = terminal().findShown<PersonEditorDialog>()) != nullptr; },
                                         u"the editor"_s));
        if (!editor) return nullptr;
        terminal().type(editor->nameInput()->field(), u"Chen Wei"_s);
        terminal().type(editor->mobileInput()->field(), u"13900001111"_s);
        terminal().type(editor->amountInput()->field(), u"500"_s);
        terminal().tapText(u"确定"_s);
        return editor;
    }
    // The other terminal adds the same holder.
    void addedElsewhere() {
        const Json answer = fromAnotherTerminal(
            store(), "POST", kLostPersonCreate,
            Json::object({{u"amount"_s, 500.0}, {u"id"_s, 0}, {u"mobile"_s, u"13900001111"_s}, {u"name"_s, u"Chen Wei"_s},
                          {u"openPayPassword"_s, 0}, {u"payPassword"_s, u""_s}, {u"confirmPassword"_s, u""_s},
                          {u"remark"_s, u""_s}}),
            kAnotherTerminalDevice);
        EXPECT_EQ(answer[u"code"].toInt(), 0) << Json::write(answer).toStdString();
    }
};

KELO_LOSES_ANSWERS(LostHolderAdd, the_one_new_holder_with_all_that_was_sent_settles_it_and_it_is_listed_once,
                   {"POST", u"api/store/v1/onAccount/person-create"});
TEST_F(LostHolderAdd, the_one_new_holder_with_all_that_was_sent_settles_it_and_it_is_listed_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openHolders());
    loseNext(kLostPersonCreate, true);
    QPointer<PersonEditorDialog> editor = addHolder();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(terminal().waitUntil([&] { return !editor; }, u"the editor closed as saved"_s)) << shown().toStdString();
    EXPECT_EQ(ours(kLostPersonCreate), 1);
    EXPECT_EQ(holdersNamed(u"Chen Wei"_s), 1);
    // The list read again shows the holder once.
    terminal().type(persons()->searchField(), u"Chen Wei"_s);
    terminal().tapText(u"搜索"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return persons() && persons()->rows().size() == 1 && persons()->rows()[0].name == u"Chen Wei"; },
                                     u"the new holder listed once"_s))
        << shown().toStdString();
    terminal().expectSettled(u"after the lost add"_s);
}

KELO_LOSES_ANSWERS(LostHolderAdd, the_same_holder_added_elsewhere_meanwhile_leaves_it_unknown_and_nothing_goes_again,
                   {"POST", u"api/store/v1/onAccount/person-create"});
TEST_F(LostHolderAdd, the_same_holder_added_elsewhere_meanwhile_leaves_it_unknown_and_nothing_goes_again) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openHolders());
    loseNext(kLostPersonCreate, true, 2s);
    QPointer<PersonEditorDialog> editor = addHolder();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(terminal().waitUntil([&] { return ours(kLostPersonCreate) == 1; }, u"the add sent"_s));
    ASSERT_NO_FATAL_FAILURE(addedElsewhere());
    const QString told =
        readAlert(t().onAccount.personEditor.lostUnknownTitle, u"确定"_s, u"on_account_lost_holder_told"_s);
    EXPECT_EQ(told.count(u"Chen Wei"_s), 2) << told.toStdString();
    ASSERT_TRUE(editor) << "the editor stays";
    // Confirm again: the holders read, still two alike, nothing sent.
    terminal().tapText(u"确定"_s);
    readAlert(t().onAccount.personEditor.lostUnknownTitle, u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return editor && !editor->saving(); }, u"the read settled"_s));
    EXPECT_EQ(ours(kLostPersonCreate), 1) << "nothing sent again";
    EXPECT_EQ(holdersNamed(u"Chen Wei"_s), 2) << "this terminal's and the other's";
    // The cashier leaves the editor to look at the list.
    terminal().tapText(u"取消"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !editor; }, u"the editor closed"_s));
    terminal().expectSettled(u"after the unknown add"_s);
}

// A holder's add left unknown, the editor put away, then another holder
// added: that one is a holder of its own, sent and saved as told, while the
// lost add waits for its own second try. Left unknown because the read after
// it failed (the store had made it), or because the other terminal added
// the same holder in the window (two alike).
class LostHolderThenAnother : public LostHolderAdd, public ::testing::WithParamInterface<bool> {};

KELO_LOSES_ANSWERS(LostHolderThenAnother, another_holder_added_next_is_sent_and_saved_on_its_own,
                   {"POST", u"api/store/v1/onAccount/person-create"});
TEST_P(LostHolderThenAnother, another_holder_added_next_is_sent_and_saved_on_its_own) {
    const bool unread = GetParam();
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openHolders());
    if (unread) {
        loseNext(kLostPersonCreate, true);
        // The holders read before the add is answered; the one after it is not.
        injectFault(store(), "GET", u"api/store/v1/onAccount/person-list"_s, StoreFault::http500, {.after = 1});
    } else {
        loseNext(kLostPersonCreate, true, 2s);
    }
    QPointer<PersonEditorDialog> editor = addHolder();
    ASSERT_TRUE(editor);
    if (!unread) {
        ASSERT_TRUE(terminal().waitUntil([&] { return ours(kLostPersonCreate) == 1; }, u"the add sent"_s));
        ASSERT_NO_FATAL_FAILURE(addedElsewhere());
    }
    readAlert(t().onAccount.personEditor.lostUnknownTitle, u"确定"_s);
    ASSERT_TRUE(editor) << "the editor stays";
    ASSERT_TRUE(terminal().waitUntil([&] { return editor && !editor->saving(); }, u"the add settled"_s));
    terminal().tapText(u"取消"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !editor; }, u"the editor put away"_s));
    terminal().expectNotLoading(u"on the holders"_s);
    ASSERT_EQ(holdersNamed(u"Chen Wei"_s), unread ? 1 : 2);

    // Another holder.
    terminal().tapText(u"添加挂账人"_s);
    PersonEditorDialog* next = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (next = terminal().findShown<PersonEditorDialog>()) != nullptr; },
                                     u"the editor"_s));
    const QPointer<PersonEditorDialog> open(next);
    terminal().type(next->nameInput()->field(), u"Li Na"_s);
    terminal().type(next->mobileInput()->field(), u"13900002222"_s);
    terminal().type(next->amountInput()->field(), u"300"_s);
    terminal().tapText(u"确定"_s);
    terminal().waitUntil([&] { return !open || terminal().findShown<KeloAlertCustom>() != nullptr; },
                         u"the editor closed or something told"_s);
    EXPECT_EQ(holdersNamed(u"Li Na"_s), 1) << "Li Na saved; shown: " << shown().toStdString();
    EXPECT_EQ(open.isNull(), holdersNamed(u"Li Na"_s) == 1) << "closed as saved only when saved";
    EXPECT_EQ(holdersNamed(u"Chen Wei"_s), unread ? 1 : 2) << "the lost add not sent again";
    if (terminal().findShown<KeloAlertCustom>()) readAlert(t().onAccount.personEditor.lostUnknownTitle, u"确定"_s);
    if (open) {
        terminal().tapText(u"取消"_s);
        terminal().waitUntil([&] { return !open; }, u"the editor put away"_s);
    }
    terminal().expectSettled(u"after the second holder"_s);
}

INSTANTIATE_TEST_SUITE_P(ReadFailing, LostHolderThenAnother, ::testing::Values(true));
INSTANTIATE_TEST_SUITE_P(TwoAlike, LostHolderThenAnother, ::testing::Values(false));

KELO_LOSES_ANSWERS(OnAccountLost, a_lost_limit_edit_is_read_back_as_saved,
                   {"POST", u"api/store/v1/onAccount/person-edit"});
TEST_F(OnAccountLost, a_lost_limit_edit_is_read_back_as_saved) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openHolders());
    terminal().tap(rowButton(u"李经理"_s, u"onAccountEdit"_s), u"李经理's Edit"_s);
    PersonEditorDialog* editor = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (editor = terminal().findShown<PersonEditorDialog>()) != nullptr; },
                                     u"the editor"_s));
    QPointer<PersonEditorDialog> open(editor);
    QWidget* limitField = editor->amountInput()->field();
    terminal().tap(limitField, u"the limit"_s);
    for (int i = 0; i < 12; ++i) terminal().press(limitField, Qt::Key_Backspace);
    terminal().type(limitField, u"1500"_s);
    loseNext(kLostPersonEdit, true);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !open; }, u"the editor closed as saved"_s)) << shown().toStdString();
    EXPECT_EQ(ours(kLostPersonEdit), 1);
    double limit = 0;
    for (const Json& p : store().demo().area(u"onAccount")[u"persons"].toArray())
        if (p[u"name"].toString() == u"李经理") limit = p[u"amount"].toReal();
    EXPECT_DOUBLE_EQ(limit, 1500.0);
    terminal().expectSettled(u"after the lost edit"_s);
}

// 张会计's collected 20.00 refunded from its detail drawer, the answer lost:
// after the store refunded it, or after the other terminal refunded it
// first (this one then refused by the store). Either way the repayment read
// back is told refunded, with the store's refund time, and it is refunded
// once.
class LostRepaymentRefund : public OnAccountLost {
protected:
    Json repayment(qint64 id) {
        for (const Json& o : store().demo().area(u"onAccount")[u"repayments"].toArray())
            if (o[u"id"].toInt() == id) return o;
        return {};
    }
    void refundTwenty(bool elsewhereFirst) {
        ASSERT_NO_FATAL_FAILURE(startTerminal());
        ASSERT_NO_FATAL_FAILURE(openHolders());
        terminal().tapText(u"挂账收款"_s);
        OnAccountOrderList* orders = nullptr;
        int row = -1;
        qint64 repaymentId = 0;
        ASSERT_TRUE(terminal().waitUntil([&] {
            orders = terminal().findShown<OnAccountOrderList>();
            row = -1;
            if (orders && !orders->rp()->busy())
                for (int i = 0; i < orders->rp()->orders().size(); ++i) {
                    const auto& o = orders->rp()->orders()[i];
                    if (o.personId == kLostHolder && o.state == 1 && o.price == 20.0) {
                        row = i;
                        repaymentId = o.id;
                    }
                }
            QWidget* r = row >= 0 && orders->grid() ? orders->grid()->rowWidget(row) : nullptr;
            return r && r->findChild<QWidget*>(u"onAccountOrderViewDetail"_s);
        }, u"the collected payments"_s))
            << shown().toStdString();
        terminal().tap(orders->grid()->rowWidget(row)->findChild<QWidget*>(u"onAccountOrderViewDetail"_s), u"View Details"_s);
        ASSERT_TRUE(terminal().waitText(u"收款详情"_s)) << shown().toStdString();
        terminal().tapText(u"退款"_s);
        DialogOnAccountRefund* dialog = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (dialog = terminal().findShown<DialogOnAccountRefund>()) != nullptr; },
                                         u"the refund dialog"_s));
        terminal().type(dialog->findChild<KeloTextField*>(u"onAccountRefundRemark"_s), u"paid twice"_s);
        if (elsewhereFirst) {
            // While the dialog is open the other terminal refunds it: this
            // one's refund is refused by the store, and that answer is lost.
            const Json other = fromAnotherTerminal(store(), "POST", kLostRepaymentRefund,
                                                   Json::object({{u"orderId"_s, repaymentId}, {u"remark"_s, u"elsewhere"_s}}),
                                                   kAnotherTerminalDevice);
            ASSERT_EQ(other[u"code"].toInt(), 0) << Json::write(other).toStdString();
        }
        loseNext(kLostRepaymentRefund, true);
        terminal().tap(dialog->findChild<KeloDialogFooter*>()->confirmButton(), u"the refund's Confirm"_s);
        const QString told = confirmAlert(terminal(), u"on_account_lost_refund_told"_s);
        const Json held = repayment(repaymentId);
        EXPECT_EQ(held[u"state"].toInt(), 2) << "refunded";
        EXPECT_TRUE(told.contains(held[u"refundTime"].toString())) << told.toStdString();
        EXPECT_EQ(ours(kLostRepaymentRefund), 1) << "sent once from here";
        EXPECT_EQ(held[u"refundRemark"].toString(), elsewhereFirst ? u"elsewhere"_s : u"paid twice"_s) << "refunded once";
        EXPECT_EQ(terminal().findShown<DialogOnAccountRefund>(), nullptr);
        // The list reads the repayment as refunded.
        ASSERT_TRUE(terminal().waitUntil([&] {
            for (const auto& o : orders->rp()->orders())
                if (o.id == repaymentId) return o.state == 2;
            return false;
        }, u"the repayment refunded in the list"_s));
        terminal().expectSettled(u"after the lost refund"_s);
    }
};

KELO_LOSES_ANSWERS(LostRepaymentRefund, taken_here_it_is_read_back_and_told_refunded,
                   {"POST", u"api/store/v1/onAccount/repayment-order-refund"});
TEST_F(LostRepaymentRefund, taken_here_it_is_read_back_and_told_refunded) { refundTwenty(false); }

TEST_F(LostRepaymentRefund, refunded_first_by_another_terminal_it_is_read_back_and_told_refunded_once) { refundTwenty(true); }

}  // namespace
}  // namespace kelo::scenario
