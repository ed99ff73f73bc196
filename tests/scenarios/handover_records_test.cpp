// The hand-over page's record tabs: before the shift is handed over the
// unfinished tab lists it and the records of today are none; the shift
// handed over, the manager who signs in next finds it among today's records, its detail
// shows its times and figures, and its receipt is reprinted from the detail:
// the first try the store refuses (the cashier reads why and the detail
// stays), the second is sent, and a third whose answer is lost is told so.
#include "demo_seed.h"
#include "desk_steps.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "support/lost_answers.h"

#include "i18n/translations.h"
#include "pages/account/api/handover_open.h"
#include "pages/account/shift/record_detail.h"
#include "pages/account/widgets/login_card.h"
#include "pages/account/widgets/login_input.h"
#include "widgets/business/account_info.h"
#include "widgets/common/kelo_button.h"

#include <QPointer>
#include <QScrollArea>

#include <algorithm>
#include <functional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kRecordsPath = u"api/store/v1/assistant/handover/padCashStoreHandoverRecordsListNew"_s;
const QString kReprintPath = u"api/store/v1/assistant/handover/padCashStoreHandoverRecordsPrintNew"_s;

class HandoverRecords : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    bool showsStartingWith(const QString& prefix) {
        const QStringList texts = terminal().shownTexts();
        return std::any_of(texts.begin(), texts.end(), [&](const QString& t) { return t.startsWith(prefix); });
    }
    QString shownStartingWith(const QString& prefix) {
        for (const QString& t : terminal().shownTexts())
            if (t.startsWith(prefix)) return t;
        return {};
    }
    void openHandoverPage() {
        terminal().tapText(u"员工账号"_s);
        terminal().tapText(u"交接班"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/handover/manage"_s)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on the hand-over page"_s);
    }
    // The shift on the hand-over detail, confirmed: the terminal signs out.
    void handOverAndSignOut() {
        terminal().tapText(u"开始交班"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/handover/detail"_s)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on the hand-over detail"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return showsStartingWith(u"开班时间：2"_s); }, u"the shift's figures"_s))
            << shown().toStdString();
        terminal().tapText(u"确认交班"_s);
        terminal().tapText(u"交班并退出"_s);
        ASSERT_TRUE(terminal().waitRoute(u"/account/login"_s)) << terminal().route().toStdString();
    }
    // The store's manager signs in next and opens a shift of their own with
    // a float of 100, as the menu asks (else through the account drawer's
    // Open Shift); back once the store has the shift and the dialog closed.
    void managerTypesTheFloat() {
        ASSERT_NO_FATAL_FAILURE(signInAsTheManager(terminal()));
        const QString floatHint = u"无备用金时，请输入0"_s;
        if (!terminal().waitText(floatHint, std::chrono::seconds(5))) {
            terminal().tapText(u"员工账号"_s);
            terminal().tapText(u"开班"_s);
        }
        ASSERT_TRUE(terminal().waitText(floatHint)) << shown().toStdString();
        for (const QString& key : {u"1"_s, u"0"_s, u"0"_s}) terminal().tapKey(key);
        terminal().tapText(u"开班"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return !openShiftOpenedBy(store(), u"13800000009"_s)[u"startTime"].toString().isEmpty(); },
                                         u"the new shift"_s));
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findText(floatHint) == nullptr; }, u"the float dialog closed"_s));
    }
    void managerOpensTheNextShift() {
        ASSERT_NO_FATAL_FAILURE(managerTypesTheFloat());
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().scope()->read(handoverOpenProvider)->state().isOpen; },
                                         u"the terminal knows the shift is open"_s));
        terminal().expectSettled(u"with the manager's shift open"_s);
    }
    // The widget named `name` in the records table, scrolled into view as a
    // finger drags the table sideways (the links stand in its last column).
    QWidget* inRecords(const QString& name) {
        for (QWidget* top : CashierTerminal::windows())
            for (QWidget* w : top->findChildren<QWidget*>(name)) {
                if (!w->isVisible()) continue;
                for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                    if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(w, 0, 0);
                if (CashierTerminal::shownAndReachable(w)) return w;
            }
        return nullptr;
    }
    static QWidget* named(const QString& name) { return shownNamed(name); }
    void openingThenTheDrawer(const std::function<void()>& beforeTheOpening);
};

KELO_LOSES_ANSWERS(HandoverRecords, the_record_tabs_list_the_shift_before_and_after_its_hand_over_and_its_detail_reprints,
                   {"POST", u"api/store/v1/assistant/handover/padCashStoreHandoverRecordsPrintNew"});
TEST_F(HandoverRecords, the_record_tabs_list_the_shift_before_and_after_its_hand_over_and_its_detail_reprints) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openHandoverPage());

    // Today's records: none yet.
    const qsizetype asked = store().sent(kRecordsPath).size();
    terminal().tapText(u"交班记录"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kRecordsPath).size() > asked; }, u"today's records asked for"_s));
    ASSERT_TRUE(terminal().waitText(u"暂无数据"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the records tab"_s);
    EXPECT_EQ(named(u"viewDetail"_s), nullptr) << "no record today yet";

    // The unfinished tab: the shift open since midnight, with its cashier.
    ASSERT_TRUE(terminal().waitUntil([&] { return showsStartingWith(u"未交班（"_s); }, u"the unfinished tab"_s)) << shown().toStdString();
    terminal().tapText(shownStartingWith(u"未交班（"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return shown().contains(u"演示收银员"_s); }, u"the open shift listed"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"on the unfinished tab"_s);
    terminal().screenshot(u"unfinished_shift"_s);

    // The shift handed over; the next sign-in.
    terminal().tapText(u"交接班"_s);
    ASSERT_NO_FATAL_FAILURE(handOverAndSignOut());
    const auto handovers = store().sent(u"api/store/v1/assistant/handover/padCashStoreHandoverNew");
    ASSERT_EQ(handovers.size(), 1);
    ASSERT_NO_FATAL_FAILURE(managerOpensTheNextShift());

    // Today's records now hold the shift handed over.
    ASSERT_NO_FATAL_FAILURE(openHandoverPage());
    terminal().tapText(u"交班记录"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return inRecords(u"viewDetail"_s) != nullptr; }, u"the record listed"_s)) << shown().toStdString();
    const Json records = store().demo().area(u"shift")[u"records"];
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.at(0)[u"userName"].toString(), u"演示收银员"_s) << "the cashier's shift handed over";
    EXPECT_TRUE(shown().contains(u"补打交班"_s)) << shown().toStdString();
    terminal().screenshot(u"todays_records"_s);
    terminal().tap(inRecords(u"viewDetail"_s), u"the record's View Details"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/record/detail"_s)) << terminal().route().toStdString();
    RecordDetail* detail = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        detail = nullptr;
        for (QWidget* top : CashierTerminal::windows())
            for (RecordDetail* d : top->findChildren<RecordDetail*>())
                if (d->isVisible()) detail = d;
        return detail && detail->timesLine().contains(u"交班时间"_s) && detail->reprintButton() &&
               CashierTerminal::shownAndReachable(detail->reprintButton());
    }, u"the record's detail"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"on the record's detail"_s);
    EXPECT_TRUE(detail->timesLine().contains(u"开班时间"_s)) << detail->timesLine().toStdString();
    EXPECT_EQ(detail->cardAmounts().size(), 3) << detail->cardAmounts().join(u", ").toStdString();
    terminal().screenshot(u"record_detail"_s);

    // The reprint: refused by a busy store once, then sent.
    injectFault(store(), "POST", kReprintPath, StoreFault::refusal);
    terminal().tap(detail->reprintButton(), u"the detail's reprint"_s);
    ASSERT_TRUE(terminal().waitText(u"您确定补打交班吗？"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙，请稍后再试"_s); }, u"the refusal"_s))
        << shown().toStdString();
    EXPECT_EQ(terminal().route(), u"/record/detail"_s);
    terminal().expectNotLoading(u"after the refused reprint"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the refusal's toast gone"_s));
    terminal().tap(detail->reprintButton(), u"the detail's reprint again"_s);
    ASSERT_TRUE(terminal().waitText(u"您确定补打交班吗？"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"已发送打印指令"_s); }, u"the reprint sent"_s))
        << shown().toStdString();
    ASSERT_EQ(store().sent(kReprintPath).size(), 2);
    const Json asked2 = bodyOf(store().sent(kReprintPath).last());
    EXPECT_GT(asked2[u"recordId"].toInt(), 0) << Json::write(asked2).toStdString();

    // A third, taken and its answer lost: told that it is not known whether
    // it went (the cashier looks at the printer), and nothing goes again.
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the toast gone"_s));
    injectFault(store(), "POST", kReprintPath, StoreFault::truncated, {.storeActs = true});
    terminal().tap(detail->reprintButton(), u"the detail's reprint a third time"_s);
    ASSERT_TRUE(terminal().waitText(u"您确定补打交班吗？"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == t().account.handover.common.printUnknown; },
                                     u"the lost reprint told"_s))
        << terminal().toast().toStdString();
    EXPECT_EQ(store().sent(kReprintPath).size(), 3);
    terminal().expectSettled(u"on the record's detail"_s);
}

// The shift handed over, the manager signs in and opens the next shift from
// the float dialog (`beforeTheOpening` done first). The terminal learns of
// the open shift from the check it asks again after the opening, which
// brings the shift's start: the account drawer then offers the hand-over of
// that shift with its start, never a blank one, and no second Open Shift.
void HandoverRecords::openingThenTheDrawer(const std::function<void()>& beforeTheOpening) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openHandoverPage());
    ASSERT_NO_FATAL_FAILURE(handOverAndSignOut());
    const auto opens = store().sent(u"api/store/v1/assistant/handover/padCashStoreHandoverOpen").size();
    beforeTheOpening();
    ASSERT_NO_FATAL_FAILURE(managerTypesTheFloat());
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().scope()->read(handoverOpenProvider)->state().isOpen; },
                                     u"the terminal knows the shift is open"_s));
    // The check asked again after the opening brought it.
    const QList<fixture::RecordedRequest>& asked = store().backend().requests();
    const auto opening = std::find_if(asked.rbegin(), asked.rend(), [](const fixture::RecordedRequest& r) {
        return r.path.endsWith(u"/padCashStoreHandoverOpen");
    });
    ASSERT_NE(opening, asked.rend());
    EXPECT_TRUE(std::any_of(asked.rbegin(), opening, [](const fixture::RecordedRequest& r) {
        return r.path.endsWith(u"/padCashStoreHandoverOpenCheck");
    }));
    const QString start = openShiftOpenedBy(store(), u"13800000009"_s)[u"startTime"].toString();
    ASSERT_FALSE(start.isEmpty());
    terminal().expectNotLoading(u"after the opening"_s);
    terminal().tapText(u"员工账号"_s);
    AccountInfoDialog* drawer = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (drawer = terminal().findShown<AccountInfoDialog>()) != nullptr; }, u"the account drawer"_s));
    terminal().screenshot(u"account_after_opening"_s);
    EXPECT_TRUE(terminal().findText(u"开班时间："_s + start) != nullptr) << shown().toStdString();
    EXPECT_EQ(terminal().findText(u"开班时间："_s), nullptr) << "a blank shift start: " << shown().toStdString();
    ASSERT_NE(drawer->secondButton(), nullptr) << shown().toStdString();
    EXPECT_EQ(drawer->secondButton()->text().toStdString(), "交接班") << "Open Shift offered again: " << shown().toStdString();
    EXPECT_EQ(store().sent(u"api/store/v1/assistant/handover/padCashStoreHandoverOpen").size(), opens + 1);
    const QPointer<AccountInfoDialog> open(drawer);
    terminal().tap(drawer->backButton(), u"the drawer's Back"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return open.isNull() || !open->isVisible(); }, u"the drawer closed"_s));
    terminal().expectSettled(u"with the manager's shift open"_s);
}

TEST_F(HandoverRecords, the_account_drawer_after_a_shift_opened_offers_its_hand_over_with_its_start) {
    openingThenTheDrawer([] {});
}

// The same when the opening's answer is lost after the store took it: the
// check read at once shows the shift open, and nothing opens it twice.
KELO_LOSES_ANSWERS(HandoverRecords, a_shift_opened_whose_answer_is_lost_is_known_open_and_opened_once,
                   {"POST", u"api/store/v1/assistant/handover/padCashStoreHandoverOpen"});
TEST_F(HandoverRecords, a_shift_opened_whose_answer_is_lost_is_known_open_and_opened_once) {
    openingThenTheDrawer([this] {
        injectFault(store(), "POST", u"api/store/v1/assistant/handover/padCashStoreHandoverOpen"_s, StoreFault::truncated,
                    {.storeActs = true});
    });
}

}  // namespace
}  // namespace kelo::scenario
