// A store that hands over by shift, blind (an account of the demo store of
// its own): its cashier sells in the shift 演示收银员 opened, the shift page
// shows the type and yesterday's shift still pending, the hand-over shows
// the collections of each cashier and switches to the business types, and
// the record is kept as a blind hand-over by shift. The bad-input case: a
// refused preview is told and the shift is found again, still open.
#include "account_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "pages/account/api/handover_open.h"
#include "pages/account/shift/handover_amount_sections.h"
#include "pages/account/shift/handover_record.h"
#include "widgets/common/kelo_table.h"
#include "provider/provider_scope.h"
#include "support/test_support.h"
#include "utils/clock.h"
#include "widgets/common/kelo_radio_group.h"

#include <QTest>
#include <QTime>

#include <algorithm>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kShiftCashier = u"13833330004"_s;

class ShiftByShift : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    void openShiftPage() {
        terminal().tapText(u"员工账号"_s);
        terminal().tapText(u"交接班"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/handover/manage"_s)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on the hand-over page"_s);
    }
    // The by-cashier table's rows (empty while it is not shown; its rows run
    // on below the fold of the page).
    static HandoverCashierComposition* cashierTable() {
        for (QWidget* top : CashierTerminal::windows())
            for (auto* t : top->findChildren<HandoverCashierComposition*>())
                if (t->isVisible()) return t;
        return nullptr;
    }
    static QList<QStringList> cashierRows() {
        auto* table = cashierTable();
        return table ? table->rowTexts() : QList<QStringList>();
    }
    static bool hasRowOf(const QList<QStringList>& rows, const QString& cashier) {
        return std::any_of(rows.begin(), rows.end(), [&](const QStringList& r) { return !r.isEmpty() && r.first() == cashier; });
    }
};

TEST_F(ShiftByShift, a_shift_is_handed_over_by_shift_with_each_cashiers_collections_and_kept_as_blind) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(signInWith(terminal(), kShiftCashier));
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));

    // The shift page: the type, and yesterday's late shift still pending.
    ASSERT_NO_FATAL_FAILURE(openShiftPage());
    for (const QString& text : {u"交班类型：按班次交班"_s, u"未交班（1）"_s, u"查看交班记录（1个班次未交班）"_s})
        EXPECT_TRUE(terminal().waitText(text)) << text.toStdString() << " not shown: " << shown().toStdString();
    terminal().screenshot(u"shift_by_shift"_s);

    // The hand-over: each cashier's collections, then the business types.
    terminal().tapText(u"开始交班"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/handover/detail"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the hand-over detail"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return hasRowOf(cashierRows(), u"晚班收银员"_s); }, u"the by-cashier table"_s))
        << shown().toStdString();
    const QList<QStringList> rows = cashierRows();
    EXPECT_TRUE(hasRowOf(rows, u"演示收银员"_s)) << shown().toStdString();
    const auto tea = std::find_if(rows.begin(), rows.end(), [](const QStringList& r) { return r.value(0) == u"晚班收银员"; });
    ASSERT_NE(tea, rows.end());
    // 晚班收银员 took the tea in cash: 12, one payment.
    EXPECT_EQ(tea->mid(1), (QStringList{u"现金"_s, u"12"_s, u"12(1)"_s, u"0(0)"_s})) << tea->join(u" | ").toStdString();
    EXPECT_TRUE(terminal().waitText(u"交班类型：按班次交班"_s)) << shown().toStdString();
    terminal().screenshot(u"handover_by_cashier"_s);
    HandoverPaymentSections* sections = nullptr;
    for (QWidget* top : CashierTerminal::windows())
        for (auto* p : top->findChildren<HandoverPaymentSections*>())
            if (p->isVisible()) sections = p;
    ASSERT_NE(sections, nullptr);
    KeloButtonRadioGroup* modes = sections->modeSwitch();
    ASSERT_NE(modes, nullptr) << "a hand-over by shift has no switch of the statistics";
    ASSERT_EQ(modes->options().size(), 2);
    EXPECT_EQ(modes->options().at(1).label, u"按业务类型统计"_s);
    QTest::mouseClick(modes, Qt::LeftButton, {}, modes->segmentRect(1).center());
    ASSERT_TRUE(terminal().waitUntil([&] { return cashierTable() == nullptr; }, u"the business-type table"_s));

    terminal().tapText(u"确认交班"_s);
    terminal().tapText(u"交班并退出"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/account/login"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the sign-in page"_s);

    // The store kept a blind hand-over by shift, with both cashiers' collections.
    const Json::Array& records = store().demo().area(u"shift")[u"records"].toArray();
    ASSERT_FALSE(records.empty());
    const Json& record = records.front();
    EXPECT_EQ(record[u"handoverType"].toInt(), 1);
    EXPECT_EQ(record[u"handoverMode"].toInt(), 0);
    EXPECT_EQ(record[u"userMobile"].toString(), kShiftCashier);
    const Json& cashiers = record[u"figures"][u"cashierList"];
    ASSERT_EQ(cashiers.size(), 2) << Json::write(cashiers).toStdString();
    EXPECT_EQ(cashiers.at(1)[u"userName"].toString(), u"晚班收银员"_s);
    EXPECT_DOUBLE_EQ(cashiers.at(1)[u"payTotal"][u"allPrice"].toReal(), 12.0);

    // The next shift opens in the store's shift of the hour, and the record
    // of the last reads as a blind hand-over.
    ASSERT_NO_FATAL_FAILURE(signInWith(terminal(), kShiftCashier));
    terminal().tapText(u"员工账号"_s);
    terminal().tapText(u"开班"_s);
    ASSERT_TRUE(terminal().waitText(u"无备用金时，请输入0"_s)) << shown().toStdString();
    const QString shiftName = kelo::Clock::now().time() < QTime(15, 0) ? u"早班"_s : u"晚班"_s;
    EXPECT_TRUE(terminal().waitUntil(
        [&] {
            const QStringList texts = terminal().shownTexts();
            return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t == u"班次："_s + shiftName; });
        },
        u"the shift of the hour"_s))
        << shiftName.toStdString() << " not in: " << shown().toStdString();
    terminal().tapKey(u"0"_s);
    terminal().tapText(u"开班"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return storesOpenShift(store()).isObject(); }, u"the next shift"_s));
    terminal().expectNotLoading(u"after the opening"_s);
    // The terminal reads the open shift again before its account drawer offers the hand-over.
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return terminal().scope() && terminal().scope()->read(handoverOpenProvider)->state().isOpen; },
        u"the shift open on the terminal"_s));
    ASSERT_NO_FATAL_FAILURE(openShiftPage());
    terminal().tapText(u"交班记录"_s);
    HandoverRecord* list = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return (list = terminal().findShown<HandoverRecord>()) != nullptr && list->table() && list->table()->rowCount() > 0; },
        u"the records"_s))
        << shown().toStdString();
    EXPECT_EQ(list->table()->cellText(0, u"handoverMode"_s), u"暗交班"_s);
    EXPECT_EQ(list->table()->cellText(0, u"handoverType"_s), u"按班次交班"_s);
    terminal().screenshot(u"blind_record"_s);
    terminal().expectSettled(u"on the records"_s);
}

// Bad input: the store refuses the shift's preview. The cashier reads why,
// and the shift, still open at the store, is there again on the next look.
TEST_F(ShiftByShift, a_refused_preview_is_told_and_the_open_shift_found_again) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(signInWith(terminal(), kShiftCashier));
    injectFault(store(), "GET", u"api/store/v1/assistant/handover/padCashStoreHandoverPreview"_s, StoreFault::refusal);
    ASSERT_NO_FATAL_FAILURE(openShiftPage());
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙，请稍后再试"_s); },
                                     u"the refused preview told"_s))
        << terminal().toast().toStdString();
    EXPECT_TRUE(storesOpenShift(store()).isObject()) << "the refused look closed the shift";
    terminal().tapText(u"交班记录"_s);
    terminal().tapText(u"交接班"_s);
    EXPECT_TRUE(terminal().waitText(u"开始交班"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitText(u"交班类型：按班次交班"_s)) << shown().toStdString();
    terminal().expectSettled(u"on the hand-over page"_s);
}

}  // namespace
}  // namespace kelo::scenario
