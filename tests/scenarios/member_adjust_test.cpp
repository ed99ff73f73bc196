// A member's points and balance adjusted on the customer page: member 1001
// found by mobile; while the points dialog is open a sale at another
// terminal redeems 1,000 of the member's points, so the deduction of 1,200
// (within what the dialog was opened with) is refused by the store
// ("积分不足": the dialog stays), then five are added with a note; likewise
// the balance dialog's account edit: another terminal's sale paid 150 of the
// balance, the deduction of 190 is refused ("余额不足") and an addition of
// 10 taken, the accounts read again. Each step is checked on screen and at
// the store.
#include "demo_seed.h"
#include "member_steps.h"
#include "scenario_test.h"
#include "support/another_terminal.h"
#include "support/lost_answers.h"
#include "support/store_faults.h"

#include "pages/customer/customer_info/widgets/member_asset_dialogs.h"
#include "pages/customer/customer_info/widgets/member_assets/member_collect_dialogs.h"
#include "provider/provider_scope.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_text_field.h"

#include <QLabel>
#include <QPointer>

#include <cmath>
#include <functional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kCreditPath = u"api/member/v1/member/credit-send"_s;
const QString kBalancePath = u"api/member/v1/member/balance-recharge"_s;

class MemberAdjust : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    static QWidget* tile(const QString& name) { return memberAssetTile(name); }
    template <typename W>
    W* inside(QWidget* root, const QString& name) {
        W* found = nullptr;
        terminal().waitUntil([&] {
            found = nullptr;
            for (W* w : root->findChildren<W*>(name))
                if (CashierTerminal::shownAndReachable(w)) found = w;
            return found != nullptr;
        }, u"the "_s + name);
        return found;
    }
    Json member() {
        const Json* m = store().demo().findMember ? store().demo().findMember(kMemberId) : nullptr;
        return m ? *m : Json();
    }
    // What a sale at another terminal leaves of the member's `key` at the store.
    void spentElsewhere(const QString& key, double amount) {
        Json* m = store().demo().findMember ? store().demo().findMember(kMemberId) : nullptr;
        ASSERT_NE(m, nullptr);
        if (key == u"credit") m->set(key, (*m)[key].toInt() - qint64(amount));
        else m->set(key, (*m)[key].toReal() - amount);
    }
    // The adjustment's Confirm, then Confirm on its question.
    void confirmBoth(KeloDialogLayout* dialog, const QString& question) {
        auto* footer = dialog->findChild<KeloDialogFooter*>();
        ASSERT_NE(footer, nullptr);
        terminal().tap(footer->confirmButton(), u"the adjustment's Confirm"_s);
        ASSERT_TRUE(terminal().waitText(question)) << shown().toStdString();
        KeloAlertCustom* alert = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (alert = terminal().findShown<KeloAlertCustom>()) != nullptr; }, question));
        terminal().tap(alert->footer()->confirmButton(), question);
    }
    // Types `text` into the amount field `input` after emptying it.
    void enter(KeloFormInput* input, const QString& text) {
        QWidget* field = input->field();
        terminal().tap(field, u"the amount"_s);
        for (int i = 0; i < 20 && !input->text().isEmpty(); ++i) {
            terminal().press(field, Qt::Key_End);
            terminal().press(field, Qt::Key_Backspace);
        }
        terminal().type(field, text);
    }
};

TEST_F(MemberAdjust, points_and_balance_deductions_beyond_what_the_store_holds_are_refused_and_additions_taken) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openSeededMember(terminal()));
    terminal().expectNotLoading(u"on the member's detail"_s);
    const qint64 points = member()[u"credit"].toInt();
    const double balance = member()[u"balance"].toReal();
    const double bonus = member()[u"rewardBalance"].isNumber() ? member()[u"rewardBalance"].toReal() : 0.0;

    // Points: a deduction beyond the member's is refused, the dialog stays.
    ASSERT_TRUE(terminal().waitUntil([&] { return tile(u"credit"_s) != nullptr; }, u"the points tile"_s)) << shown().toStdString();
    terminal().tap(tile(u"credit"_s), u"the points tile"_s);
    DialogCreditEdit* credit = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (credit = terminal().findShown<DialogCreditEdit>()) != nullptr; }, u"the points dialog"_s))
        << shown().toStdString();
    auto* deduct = inside<KeloButton>(credit, u"adjustDeduct"_s);
    ASSERT_NE(deduct, nullptr);
    terminal().tap(deduct, u"Deduct"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return credit->mode() == 1; }, u"deducting"_s));
    ASSERT_GE(points, 1200);
    ASSERT_NO_FATAL_FAILURE(spentElsewhere(u"credit"_s, 1000));
    ASSERT_NO_FATAL_FAILURE(enter(credit->amount(), u"1200"_s));
    terminal().type(credit->remark(), u"stocktake"_s);
    ASSERT_NO_FATAL_FAILURE(confirmBoth(credit, u"您确定调整积分吗？"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"积分不足"_s); }, u"the points refusal"_s))
        << shown().toStdString();
    ASSERT_EQ(store().sent(kCreditPath).size(), 1);
    EXPECT_EQ(bodyOf(store().sent(kCreditPath).last())[u"mode"].toInt(), 1);
    EXPECT_EQ(member()[u"credit"].toInt(), points - 1000);
    ASSERT_EQ(terminal().findShown<DialogCreditEdit>(), credit) << "the dialog stays for another try";
    terminal().expectNotLoading(u"after the refused points"_s);

    // Five added with the same note.
    auto* add = inside<KeloButton>(credit, u"adjustAdd"_s);
    ASSERT_NE(add, nullptr);
    terminal().tap(add, u"Add"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return credit->mode() == 0; }, u"adding"_s));
    ASSERT_NO_FATAL_FAILURE(enter(credit->amount(), u"5"_s));
    const QPointer<DialogCreditEdit> creditOpen(credit);
    ASSERT_NO_FATAL_FAILURE(confirmBoth(credit, u"您确定调整积分吗？"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return !creditOpen || !creditOpen->isVisible(); }, u"the points dialog closed"_s))
        << shown().toStdString();
    ASSERT_EQ(store().sent(kCreditPath).size(), 2);
    const Json added = bodyOf(store().sent(kCreditPath).last());
    EXPECT_EQ(added[u"mode"].toInt(), 0);
    EXPECT_EQ(added[u"credit"].toInt(), 5);
    EXPECT_EQ(added[u"remark"].toString(), u"stocktake"_s);
    EXPECT_EQ(member()[u"credit"].toInt(), points - 1000 + 5);
    terminal().expectNotLoading(u"after the points"_s);

    // Balance: the account's edit, a deduction beyond the principal refused.
    ASSERT_TRUE(terminal().waitUntil([&] { return tile(u"balance"_s) != nullptr; }, u"the balance tile"_s)) << shown().toStdString();
    terminal().tap(tile(u"balance"_s), u"the balance tile"_s);
    DialogStoreBalance* accounts = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (accounts = terminal().findShown<DialogStoreBalance>()) != nullptr; }, u"the balance dialog"_s))
        << shown().toStdString();
    QWidget* edit = inside<QWidget>(accounts, u"storeBalanceEdit"_s);
    ASSERT_NE(edit, nullptr) << shown().toStdString();
    const qsizetype loads = store().sent(u"api/member/v1/storeBalance/member-balance"_s).size();
    terminal().tap(edit, u"the account's Edit"_s);
    DialogBalanceEdit* balanceEdit = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (balanceEdit = terminal().findShown<DialogBalanceEdit>()) != nullptr; },
                                     u"the balance edit"_s))
        << shown().toStdString();
    auto* less = inside<KeloButton>(balanceEdit, u"adjustDeduct"_s);
    ASSERT_NE(less, nullptr);
    terminal().tap(less, u"Deduct"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return balanceEdit->mode() == -1; }, u"deducting"_s));
    ASSERT_GE(balance - bonus, 190.0);
    ASSERT_NO_FATAL_FAILURE(spentElsewhere(u"balance"_s, 150));
    ASSERT_NO_FATAL_FAILURE(enter(balanceEdit->principal(), u"190"_s));
    terminal().type(balanceEdit->remark(), u"correction"_s);
    ASSERT_NO_FATAL_FAILURE(confirmBoth(balanceEdit, u"您确定调整余额吗？"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"余额不足"_s); }, u"the balance refusal"_s))
        << shown().toStdString();
    ASSERT_EQ(store().sent(kBalancePath).size(), 1);
    EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), balance - 150);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DialogBalanceEdit>() == balanceEdit && !terminal().findShown<KeloAlertCustom>(); },
                                     u"the balance edit left for another try"_s))
        << shown().toStdString();

    // Ten added to the principal: the accounts read again.
    auto* more = inside<KeloButton>(balanceEdit, u"adjustAdd"_s);
    ASSERT_NE(more, nullptr);
    terminal().tap(more, u"Add"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return balanceEdit->mode() == 1; }, u"adding"_s));
    ASSERT_NO_FATAL_FAILURE(enter(balanceEdit->principal(), u"10"_s));
    const QPointer<DialogBalanceEdit> balanceOpen(balanceEdit);
    ASSERT_NO_FATAL_FAILURE(confirmBoth(balanceEdit, u"您确定调整余额吗？"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return !balanceOpen || !balanceOpen->isVisible(); }, u"the balance edit closed"_s))
        << shown().toStdString();
    ASSERT_EQ(store().sent(kBalancePath).size(), 2);
    EXPECT_DOUBLE_EQ(bodyOf(store().sent(kBalancePath).last())[u"rechargeBalance"].toReal(), 10.0);
    EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), balance - 150 + 10);
    ASSERT_TRUE(terminal().waitUntil([&] { return accounts->accounts().totalBalance == balance - 150 + 10; }, u"the accounts read again"_s))
        << accounts->accounts().totalBalance;
    EXPECT_GT(store().sent(u"api/member/v1/storeBalance/member-balance"_s).size(), loads);
    terminal().screenshot(u"balance_after_the_adjustment"_s);
    auto* header = accounts->findChild<KeloDialogHeader*>();
    ASSERT_NE(header, nullptr);
    const QPointer<DialogStoreBalance> accountsOpen(accounts);
    terminal().tap(header->closeButton(), u"the balance dialog's close mark"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !accountsOpen || !accountsOpen->isVisible(); }, u"the balance dialog closed"_s));
    terminal().expectSettled(u"on the member's detail"_s);
}

// Each adjustment of the member's assets with its amount typed but no note:
// Confirm is refused with "请输入备注", asks nothing and sends nothing, and
// the dialog stays with what was typed; the note written, the same Confirm
// asks its question.
TEST_F(MemberAdjust, an_adjustment_without_its_note_is_refused_by_name_and_nothing_is_sent) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openSeededMember(terminal()));
    terminal().expectNotLoading(u"on the member's detail"_s);
    struct Opened {
        KeloDialogLayout* dialog = nullptr;  // the adjustment
        KeloDialogLayout* under = nullptr;   // the dialog it was opened from, if any
        KeloTextField* remark = nullptr;
    };
    struct Case {
        const char* name;
        QString path;
        QString question;
        std::function<Opened()> open;
    };
    const Case cases[] = {
        {"points", kCreditPath, u"您确定调整积分吗？"_s,
         [&]() -> Opened {
             terminal().tap(tile(u"credit"_s), u"the points tile"_s);
             DialogCreditEdit* d = nullptr;
             terminal().waitUntil([&] { return (d = terminal().findShown<DialogCreditEdit>()) != nullptr; }, u"the points dialog"_s);
             if (!d) return {};
             enter(d->amount(), u"5"_s);
             return {d, nullptr, d->remark()};
         }},
        {"balance", kBalancePath, u"您确定调整余额吗？"_s,
         [&]() -> Opened {
             terminal().tap(tile(u"balance"_s), u"the balance tile"_s);
             DialogStoreBalance* accounts = nullptr;
             terminal().waitUntil([&] { return (accounts = terminal().findShown<DialogStoreBalance>()) != nullptr; },
                                  u"the balance dialog"_s);
             QWidget* edit = accounts ? inside<QWidget>(accounts, u"storeBalanceEdit"_s) : nullptr;
             if (!edit) return {};
             terminal().tap(edit, u"the account's Edit"_s);
             DialogBalanceEdit* d = nullptr;
             terminal().waitUntil([&] { return (d = terminal().findShown<DialogBalanceEdit>()) != nullptr; }, u"the balance edit"_s);
             if (!d) return {};
             enter(d->principal(), u"10"_s);
             return {d, accounts, d->remark()};
         }},
        {"collect points", u"api/sale/v1/collectionPoint/member/adjust"_s, u"您确定调整集点吗？"_s,
         [&]() -> Opened {
             terminal().tap(tile(u"collect"_s), u"the collect-points tile"_s);
             DialogCollectManage* manage = nullptr;
             terminal().waitUntil([&] { return (manage = terminal().findShown<DialogCollectManage>()) != nullptr; },
                                  u"the collect-points record"_s);
             if (!manage || !terminal().waitText(u"调整"_s)) return {};
             terminal().tapText(u"调整"_s);
             DialogCollectEdit* d = nullptr;
             terminal().waitUntil([&] { return (d = terminal().findShown<DialogCollectEdit>()) != nullptr; }, u"the adjustment"_s);
             if (!d) return {};
             terminal().type(d->pointsInput()->field(), u"2"_s);
             return {d, manage, d->remark()};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(terminal().waitUntil([&] { return tile(u"credit"_s) != nullptr; }, u"the asset tiles"_s)) << shown().toStdString();
        // The last case's refusal still up would hide this one's: the same
        // words in the same place change nothing on the screen.
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the last refusal gone"_s));
        const qsizetype sent = store().sent(c.path).size();
        const Opened o = c.open();
        ASSERT_NE(o.dialog, nullptr) << shown().toStdString();
        auto* footer = o.dialog->findChild<KeloDialogFooter*>();
        ASSERT_NE(footer, nullptr);
        terminal().tap(footer->confirmButton(), u"Confirm without a note"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"请输入备注"_s; }, u"the note's refusal"_s))
            << terminal().toast().toStdString();
        EXPECT_EQ(terminal().findShown<KeloAlertCustom>(), nullptr) << "no question is asked";
        EXPECT_EQ(store().sent(c.path).size(), sent) << "nothing is sent";
        ASSERT_TRUE(o.dialog->isVisible()) << "the adjustment stays";
        terminal().screenshot(u"refused_without_a_note"_s);
        // The note written: the same Confirm asks.
        terminal().type(o.remark, u"note"_s);
        terminal().tap(footer->confirmButton(), u"Confirm with the note"_s);
        ASSERT_TRUE(terminal().waitText(c.question)) << shown().toStdString();
        auto* alert = terminal().findShown<KeloAlertCustom>();
        ASSERT_NE(alert, nullptr);
        terminal().tap(alert->footer()->cancelButton(), u"the question's Cancel"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<KeloAlertCustom>() == nullptr; }, u"the question closed"_s));
        EXPECT_EQ(store().sent(c.path).size(), sent) << "cancelled, nothing is sent";
        const QPointer<KeloDialogLayout> adjustment(o.dialog);
        terminal().tap(footer->cancelButton(), u"the adjustment's Cancel"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return !adjustment || !adjustment->isVisible(); }, u"the adjustment closed"_s));
        if (o.under) {
            ASSERT_NO_FATAL_FAILURE(closeByItsMark(terminal(), o.under, u"the dialog under it"_s));
        }
    }
    terminal().expectSettled(u"on the member's detail"_s);
}

// Five points added, the answer lost: taken by the store, lost before it,
// or lost before it while a second terminal adds five to the member in the
// window. The cashier is told the outcome is unknown with the points the
// store shows now, never the lost answer's failure; the next Confirm reads
// the member first: points moved from those the dialog opened with, it says
// so and sends nothing; unmoved, it asks and sends. The store ends with
// each five added once.
KELO_LOSES_ANSWERS(MemberAdjust, a_lost_points_answer_is_told_unknown_and_the_next_confirm_reads_the_member_first,
                   {"POST", u"api/member/v1/member/credit-send"});
TEST_F(MemberAdjust, a_lost_points_answer_is_told_unknown_and_the_next_confirm_reads_the_member_first) {
    struct Case {
        const char* name;
        bool storeActs;    // the store took ours before the answer was lost
        bool elsewhere;    // a second terminal adds five in the window
        qint64 sentHere;   // our adjustments sent in all
        qint64 added;      // points added at the store in all
    };
    const Case cases[] = {
        {"lost before the store", false, false, 2, 5},
        {"taken, its answer lost", true, false, 1, 5},
        {"lost before the store, five added elsewhere meanwhile", false, true, 1, 0},
    };
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openSeededMember(terminal()));
    terminal().expectNotLoading(u"on the member's detail"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 points = member()[u"credit"].toInt();
        const qsizetype sentBefore = store().sent(kCreditPath).size();
        ASSERT_TRUE(terminal().waitUntil([&] { return tile(u"credit"_s) != nullptr; }, u"the points tile"_s));
        terminal().tap(tile(u"credit"_s), u"the points tile"_s);
        DialogCreditEdit* credit = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (credit = terminal().findShown<DialogCreditEdit>()) != nullptr; },
                                         u"the points dialog"_s));
        const QPointer<DialogCreditEdit> open(credit);
        auto* current = open->findChild<QLabel*>(u"creditEditCurrent"_s);
        ASSERT_NE(current, nullptr);
        const qint64 opened = current->text().toLongLong();  // as the panel had it
        ASSERT_NO_FATAL_FAILURE(enter(credit->amount(), u"5"_s));
        terminal().type(credit->remark(), u"stocktake"_s);
        injectFault(store(), "POST", kCreditPath, StoreFault::dropped, {.storeActs = c.storeActs});
        QStringList toasts;
        const auto watch = [&] {
            if (const QString now = terminal().toast(); !now.isEmpty() && (toasts.isEmpty() || toasts.last() != now))
                toasts << now;
        };
        ASSERT_NO_FATAL_FAILURE(confirmBoth(credit, u"您确定调整积分吗？"_s));
        const QString expected = u"会员现有积分"_s + QString::number(points + (c.storeActs ? 5 : 0));
        ASSERT_TRUE(terminal().waitUntil([&] {
            watch();
            return terminal().findText(u"积分调整结果未知"_s) && shown().contains(expected);
        }, u"the unknown outcome told"_s)) << shown().toStdString();
        terminal().closeDialog(u"积分调整结果未知"_s, u"确定"_s);
        ASSERT_TRUE(open && terminal().findShown<DialogCreditEdit>() == open) << "the dialog stays";
        if (c.elsewhere) {
            const Json theirs = fromAnotherTerminal(
                store(), "POST", kCreditPath,
                Json::object({{u"credit"_s, 5}, {u"memberId"_s, kMemberId}, {u"mode"_s, 0}, {u"remark"_s, u"stocktake"_s}}),
                kAnotherTerminalDevice);
            ASSERT_EQ(theirs[u"code"].toInt(), 0);
        }
        const qint64 atStore = member()[u"credit"].toInt();

        // Confirm again: the member is read before anything goes.
        auto* footer = open->findChild<KeloDialogFooter*>();
        terminal().tap(footer->confirmButton(), u"Confirm after the lost answer"_s);
        if (atStore != opened) {
            const QString moved = u"会员积分已由"_s + QString::number(opened) + u"变为"_s + QString::number(atStore);
            ASSERT_TRUE(terminal().waitUntil([&] {
                watch();
                return shown().contains(moved);
            }, u"the change told"_s)) << shown().toStdString();
            terminal().closeDialog(u"积分调整结果未知"_s, u"确定"_s);
            EXPECT_EQ(current->text(), QString::number(atStore)) << "the store's points shown";
            terminal().closeDialog(u"调整积分"_s, u"取消"_s);
        } else {
            ASSERT_TRUE(terminal().waitText(u"您确定调整积分吗？"_s)) << shown().toStdString();
            terminal().tap(terminal().findShown<KeloAlertCustom>()->footer()->confirmButton(), u"yes"_s);
        }
        ASSERT_TRUE(terminal().waitUntil([&] {
            watch();
            return !open || !open->isVisible();
        }, u"the points dialog closed"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"after the points"_s);
        qsizetype here = 0;
        for (qsizetype i = sentBefore; i < store().sent(kCreditPath).size(); ++i)
            here += store().sent(kCreditPath)[i].header("X-Device") != kAnotherTerminalDevice ? 1 : 0;
        EXPECT_EQ(here, c.sentHere);
        EXPECT_EQ(member()[u"credit"].toInt(), points + c.added + (c.elsewhere ? 5 : 0));
        for (const QString& toast : toasts) EXPECT_FALSE(toast.contains(u"网络连接异常"_s)) << toast.toStdString();
    }
}

// Ten added to the account's principal, the answer lost, as with the points:
// taken by the store, lost before it, or lost before it while a second
// terminal adds ten to the account in the window. Told unknown with the
// account's balance as the store shows it, never the lost answer's failure;
// the next Confirm reads the account first: moved from the balance the edit
// was sent on, it says so and sends nothing; unmoved, it asks and sends. The
// store ends with each ten added once.
KELO_LOSES_ANSWERS(MemberAdjust, a_lost_balance_answer_is_told_unknown_and_the_next_confirm_reads_the_account_first,
                   {"POST", u"api/member/v1/member/balance-recharge"});
TEST_F(MemberAdjust, a_lost_balance_answer_is_told_unknown_and_the_next_confirm_reads_the_account_first) {
    struct Case {
        const char* name;
        bool storeActs;    // the store took ours before the answer was lost
        bool elsewhere;    // a second terminal adds ten in the window
        qsizetype sentHere;  // our adjustments sent in all
        double added;      // added at the store by ours in all
    };
    const Case cases[] = {
        {"lost before the store", false, false, 2, 10},
        {"taken, its answer lost", true, false, 1, 10},
        {"lost before the store, ten added elsewhere meanwhile", false, true, 1, 0},
    };
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openSeededMember(terminal()));
    terminal().expectNotLoading(u"on the member's detail"_s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double balance = member()[u"balance"].toReal();
        const qsizetype sentBefore = store().sent(kBalancePath).size();
        ASSERT_TRUE(terminal().waitUntil([&] { return tile(u"balance"_s) != nullptr; }, u"the balance tile"_s));
        terminal().tap(tile(u"balance"_s), u"the balance tile"_s);
        DialogStoreBalance* accounts = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (accounts = terminal().findShown<DialogStoreBalance>()) != nullptr; },
                                         u"the balance dialog"_s));
        const QPointer<DialogStoreBalance> accountsOpen(accounts);
        QWidget* edit = inside<QWidget>(accounts, u"storeBalanceEdit"_s);
        ASSERT_NE(edit, nullptr) << shown().toStdString();
        terminal().tap(edit, u"the account's Edit"_s);
        DialogBalanceEdit* balanceEdit = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (balanceEdit = terminal().findShown<DialogBalanceEdit>()) != nullptr; },
                                         u"the balance edit"_s));
        const QPointer<DialogBalanceEdit> open(balanceEdit);
        auto money = [&](double v) { return CurrencyFormat::formatByRef(ProviderScope::of(open), Number(v)); };
        ASSERT_NO_FATAL_FAILURE(enter(balanceEdit->principal(), u"10"_s));
        terminal().type(balanceEdit->remark(), u"stocktake"_s);
        injectFault(store(), "POST", kBalancePath, StoreFault::dropped, {.storeActs = c.storeActs});
        QStringList toasts;
        const auto watch = [&] {
            if (const QString now = terminal().toast(); !now.isEmpty() && (toasts.isEmpty() || toasts.last() != now))
                toasts << now;
        };
        ASSERT_NO_FATAL_FAILURE(confirmBoth(balanceEdit, u"您确定调整余额吗？"_s));
        const QString expected = u"此账户现有余额"_s + money(balance + (c.storeActs ? 10 : 0));
        ASSERT_TRUE(terminal().waitUntil([&] {
            watch();
            return terminal().findText(u"余额调整结果未知"_s) && shown().contains(expected);
        }, u"the unknown outcome told"_s)) << shown().toStdString();
        terminal().closeDialog(u"余额调整结果未知"_s, u"确定"_s);
        ASSERT_TRUE(open && terminal().findShown<DialogBalanceEdit>() == open) << "the edit stays";
        ASSERT_EQ(store().sent(kBalancePath).size(), sentBefore + 1);
        if (c.elsewhere) {
            // The same ten, as the other terminal sends it.
            const Json theirs = fromAnotherTerminal(store(), "POST", kBalancePath,
                                                    bodyOf(store().sent(kBalancePath)[sentBefore]), kAnotherTerminalDevice);
            ASSERT_EQ(theirs[u"code"].toInt(), 0);
        }
        const double atStore = member()[u"balance"].toReal();

        // Confirm again: the account is read before anything goes.
        auto* footer = open->findChild<KeloDialogFooter*>();
        terminal().tap(footer->confirmButton(), u"Confirm after the lost answer"_s);
        if (std::abs(atStore - balance) >= 0.005) {
            const QString moved = u"此账户余额已由"_s + money(balance) + u"变为"_s + money(atStore);
            ASSERT_TRUE(terminal().waitUntil([&] {
                watch();
                return shown().contains(moved);
            }, u"the change told"_s)) << shown().toStdString();
            terminal().closeDialog(u"余额调整结果未知"_s, u"确定"_s);
            auto* total = open->findChild<QLabel*>(u"balanceEditTotal"_s);
            ASSERT_NE(total, nullptr);
            EXPECT_TRUE(total->text().contains(Decimal::dropZero(Number(atStore)))) << "the store's balance shown: "
                                                                            << total->text().toStdString();
            terminal().closeDialog(u"调整余额"_s, u"取消"_s);
        } else {
            ASSERT_TRUE(terminal().waitText(u"您确定调整余额吗？"_s)) << shown().toStdString();
            terminal().tap(terminal().findShown<KeloAlertCustom>()->footer()->confirmButton(), u"yes"_s);
        }
        ASSERT_TRUE(terminal().waitUntil([&] {
            watch();
            return !open || !open->isVisible();
        }, u"the balance edit closed"_s)) << shown().toStdString();
        qsizetype here = 0;
        for (qsizetype i = sentBefore; i < store().sent(kBalancePath).size(); ++i)
            here += store().sent(kBalancePath)[i].header("X-Device") != kAnotherTerminalDevice ? 1 : 0;
        EXPECT_EQ(here, c.sentHere);
        EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), balance + c.added + (c.elsewhere ? 10 : 0));
        for (const QString& toast : toasts) EXPECT_FALSE(toast.contains(u"网络连接异常"_s)) << toast.toStdString();
        // Back on the member's detail for the next case.
        ASSERT_TRUE(accountsOpen);
        auto* header = accountsOpen->findChild<KeloDialogHeader*>();
        ASSERT_NE(header, nullptr);
        terminal().tap(header->closeButton(), u"the balance dialog's close mark"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return !accountsOpen || !accountsOpen->isVisible(); }, u"the balance dialog closed"_s));
        terminal().expectNotLoading(u"after the balance"_s);
    }
}


// Five points, then ten of an account's principal, added: taken by the store
// with the answer lost, told unknown, and the cashier cancels the dialog and
// opens it again. Nothing goes before the store is read: what the dialog
// opened again shows before anything is sent is the store's (five or ten
// up), and a cashier who really wants five (or ten) more, seeing it, adds
// them once more; the store ends with two, never three nor one.
KELO_LOSES_ANSWERS(MemberAdjust, an_adjustment_lost_then_its_dialog_left_and_opened_again_reads_the_store_before_a_second,
                   {"POST", u"api/member/v1/member/credit-send"}, {"POST", u"api/member/v1/member/balance-recharge"});
TEST_F(MemberAdjust, an_adjustment_lost_then_its_dialog_left_and_opened_again_reads_the_store_before_a_second) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openSeededMember(terminal()));
    terminal().expectNotLoading(u"on the member's detail"_s);
    // The balance dialog the account's edit opens from, while it is open.
    QPointer<DialogStoreBalance> accounts;
    struct Case {
        const char* name;
        QString path, question, unknownTitle, dialogTitle, step;
        std::function<KeloDialogLayout*()> open;
        std::function<KeloFormInput*(KeloDialogLayout*)> amount;
        std::function<KeloTextField*(KeloDialogLayout*)> remark;
        std::function<double()> atStore;
        std::function<bool(KeloDialogLayout*, double)> shows;  // the dialog shows this figure
    };
    const auto openPoints = [&]() -> KeloDialogLayout* {
        EXPECT_TRUE(terminal().waitUntil([&] { return tile(u"credit"_s) != nullptr; }, u"the points tile"_s));
        terminal().tap(tile(u"credit"_s), u"the points tile"_s);
        DialogCreditEdit* credit = nullptr;
        EXPECT_TRUE(terminal().waitUntil([&] { return (credit = terminal().findShown<DialogCreditEdit>()) != nullptr; },
                                         u"the points dialog"_s));
        return credit;
    };
    const auto openAccount = [&]() -> KeloDialogLayout* {
        if (!accounts || !accounts->isVisible()) {
            EXPECT_TRUE(terminal().waitUntil([&] { return tile(u"balance"_s) != nullptr; }, u"the balance tile"_s));
            terminal().tap(tile(u"balance"_s), u"the balance tile"_s);
            EXPECT_TRUE(terminal().waitUntil([&] { return (accounts = terminal().findShown<DialogStoreBalance>()) != nullptr; },
                                             u"the balance dialog"_s));
        }
        QWidget* edit = accounts ? inside<QWidget>(accounts, u"storeBalanceEdit"_s) : nullptr;
        EXPECT_NE(edit, nullptr) << shown().toStdString();
        if (!edit) return nullptr;
        terminal().tap(edit, u"the account's Edit"_s);
        DialogBalanceEdit* balanceEdit = nullptr;
        EXPECT_TRUE(terminal().waitUntil([&] { return (balanceEdit = terminal().findShown<DialogBalanceEdit>()) != nullptr; },
                                         u"the balance edit"_s));
        return balanceEdit;
    };
    const Case cases[] = {
        {"points", kCreditPath, u"您确定调整积分吗？"_s, u"积分调整结果未知"_s, u"调整积分"_s, u"5"_s, openPoints,
         [](KeloDialogLayout* d) { return static_cast<DialogCreditEdit*>(d)->amount(); },
         [](KeloDialogLayout* d) { return static_cast<DialogCreditEdit*>(d)->remark(); },
         [&] { return double(member()[u"credit"].toInt()); },
         [](KeloDialogLayout* d, double v) {
             auto* current = d->findChild<QLabel*>(u"creditEditCurrent"_s);
             return current && current->text() == QString::number(qint64(v));
         }},
        {"an account's principal", kBalancePath, u"您确定调整余额吗？"_s, u"余额调整结果未知"_s, u"调整余额"_s, u"10"_s,
         openAccount, [](KeloDialogLayout* d) { return static_cast<DialogBalanceEdit*>(d)->principal(); },
         [](KeloDialogLayout* d) { return static_cast<DialogBalanceEdit*>(d)->remark(); },
         [&] { return member()[u"balance"].toReal(); },
         [](KeloDialogLayout* d, double v) {
             auto* total = d->findChild<QLabel*>(u"balanceEditTotal"_s);
             return total && total->text().endsWith(Decimal::dropZero(Number(v)));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const double before = c.atStore();
        const double step = c.step.toDouble();
        KeloDialogLayout* first = c.open();
        ASSERT_NE(first, nullptr);
        ASSERT_NO_FATAL_FAILURE(enter(c.amount(first), c.step));
        terminal().type(c.remark(first), u"stocktake"_s);
        injectFault(store(), "POST", c.path, StoreFault::dropped, {.storeActs = true});
        ASSERT_NO_FATAL_FAILURE(confirmBoth(first, c.question));
        ASSERT_TRUE(terminal().waitText(c.unknownTitle)) << shown().toStdString();
        terminal().closeDialog(c.unknownTitle, u"确定"_s);
        ASSERT_DOUBLE_EQ(c.atStore(), before + step) << "the store took it";
        // The cashier leaves the dialog, and opens it again.
        const QPointer<KeloDialogLayout> firstOpen(first);
        terminal().closeDialog(c.dialogTitle, u"取消"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return !firstOpen || !firstOpen->isVisible(); }, u"the dialog closed"_s));
        terminal().expectNotLoading(u"after the dialog"_s);
        const QPointer<KeloDialogLayout> again(c.open());
        ASSERT_TRUE(again);
        ASSERT_NO_FATAL_FAILURE(enter(c.amount(again), c.step));
        terminal().type(c.remark(again), u"stocktake"_s);
        auto* footer = again->findChild<KeloDialogFooter*>();
        ASSERT_NE(footer, nullptr);
        terminal().tap(footer->confirmButton(), u"Confirm in the dialog opened again"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findText(c.question) || terminal().findText(c.unknownTitle); },
                                         u"asked or told"_s))
            << shown().toStdString();
        EXPECT_TRUE(c.shows(again, before + step)) << "the cashier weighs a second one on the store's figure";
        if (terminal().findText(c.unknownTitle)) {
            terminal().closeDialog(c.unknownTitle, u"确定"_s);
            terminal().tap(footer->confirmButton(), u"Confirm, seeing the store's figure"_s);
        }
        ASSERT_TRUE(terminal().waitText(c.question)) << shown().toStdString();
        terminal().tap(terminal().findShown<KeloAlertCustom>()->footer()->confirmButton(), u"yes"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return !again || !again->isVisible(); }, u"the second one taken"_s))
            << shown().toStdString();
        EXPECT_EQ(store().sent(c.path).size(), 2);
        EXPECT_DOUBLE_EQ(c.atStore(), before + 2 * step) << "two, each once";
        terminal().expectNotLoading(u"after the second one"_s);
    }
    if (accounts) {
        terminal().tap(accounts->findChild<KeloDialogHeader*>()->closeButton(), u"the balance dialog's close mark"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return !accounts || !accounts->isVisible(); }, u"the balance dialog closed"_s));
    }
    terminal().expectSettled(u"after the adjustments"_s);
}

}  // namespace
}  // namespace kelo::scenario
