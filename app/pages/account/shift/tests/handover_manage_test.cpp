// The shift page and its record tabs, through the route table, against the
// fixture back-end's demo store.
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/account/api/handover_state.h"
#include "pages/account/shift/handover_amount_sections.h"
#include "pages/account/shift/handover_manage.h"
#include "pages/account/shift/handover_record.h"
#include "shift_test_support.h"
#include "widgets/business/start_work_dialog.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"

#include "support/cashier.h"
#include "widgets/common/kelo_radio_group.h"

#include <QAbstractScrollArea>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <functional>

using namespace kelo;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace shift_test {

namespace {

// Builds a successful preview answer: the defaults describe an open shift with record id 12, no
// cross-day flag and every count at 0, and each pair in `changes` replaces one field. A test thus
// names just the fields it is about.
Json previewWith(std::initializer_list<std::pair<const char*, Json>> changes) {
    Json::Object data{{"handoverRecordsId", 12},   {"endTime", ""},          {"isCrossDay", false},
                      {"notHandedNum", 0},         {"nowDate", ""},          {"startTime", "2026-03-05 08:00:00"},
                      {"storeName", ""},           {"temporaryOrderNum", 0}, {"totalIncomePrice", 0},
                      {"unacceptedOrderNum", 0},   {"unsettledOrderNum", 0}, {"userAvatar", ""},
                      {"userMobile", ""},          {"userName", ""},         {"handoverType", 2}};
    // A key that is already in the defaults has its value replaced in place, so the object never
    // holds it twice. {"handoverRecordsId", 0} turns the 12 into 0.
    for (const auto& [key, value] : changes) {
        bool found = false;
        for (auto& [k, v] : data)
            if (k == QLatin1StringView(key)) {
                v = value;
                found = true;
            }
        // A key without a default is appended instead. "cashierIncomePrice" takes this way, as the
        // defaults hold just "totalIncomePrice" for the takings.
        if (!found) data.push_back({QString::fromLatin1(key), value});
    }
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json(data)}});
}

// The handed-over records' answer: the demo record with `income` and `duration`.
Json recordsWith(double income, const char* duration = "8小时30分") {
    // The record keeps id 4001 whatever the arguments are, so two answers built here describe the
    // same shift with other figures. `income` goes into both the total and the cashier part with
    // the non-cashier part at 0, which keeps the sum right: 250.5 = 250.5 + 0.
    return Json::object(
        {{"code", 0}, {"msg", "ok"},
         {"data", Json::object({{"count", 1},
                                {"list", Json::array({Json::object(
                                             {{"duration", duration}, {"endTime", "2024-05-19 17:30:00"}, {"extremely", ""},
                                              {"handoverMode", 1}, {"handoverType", 0}, {"id", 4001}, {"incomePrice", income},
                                              {"cashierIncomePrice", income}, {"nonCashierIncomePrice", 0}, {"isCrossDay", true},
                                              {"startTime", "2024-05-19 09:00:00"}, {"userAvatar", ""}, {"userId", 3001},
                                              {"userMobile", "13800000000"}, {"userName", "演示收银员"}})})}})}});
}

// `n` handed-over records, ids 4001 on, enough to scroll the page's column.
Json recordsOf(int n) {
    // The rows differ in id, income and the cross-day flag, so a row can be told from its
    // neighbours. Row 12, for example, has id 4013, income 112 and, 12 being even, isCrossDay
    // true.
    Json::Array rows;
    for (int i = 0; i < n; ++i)
        rows.push_back(Json::object({{"duration", "8小时30分"}, {"endTime", "2024-05-19 17:30:00"}, {"extremely", ""},
                                     {"handoverMode", 1}, {"handoverType", 0}, {"id", qint64(4001 + i)},
                                     {"incomePrice", 100.0 + i}, {"cashierIncomePrice", 100.0 + i},
                                     {"nonCashierIncomePrice", 0}, {"isCrossDay", i % 2 == 0},
                                     {"startTime", "2024-05-19 09:00:00"}, {"userAvatar", ""}, {"userId", 3001},
                                     {"userMobile", "13800000000"}, {"userName", "演示收银员"}}));
    // `count` is the same `n` as the number of rows, so the list reads as complete on one page.
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"count", qint64(n)}, {"list", Json(rows)}})}});
}

// Puts the terminal back into Chinese when the test ends, however it ends.
struct BackToChinese {
    // A destructor also runs when a failed ASSERT returns early from the test body, which a plain
    // call on the last line would not. The locale is held by a singleton, so a language left
    // behind would reach the tests that follow.
    ~BackToChinese() { LocaleSettings::instance().setLocale(AppLocale::zh); }
};

// Common ground of the tests below. A back-end rule or a session has to be set before the page is
// opened, or before the tab that asks for it is tapped, because the first request goes out then.
// The helpers keep that order themselves.
class HandoverManageTest : public ShiftScreenTest {
protected:
    // May be called again within a test: the later body answers the requests that follow, while
    // the state already fetched stays until preview()->fetch() asks again.
    void answerPreview(const Json& body) {
        backend.addRule({.path = endpoint("padCashStoreHandoverPreview"), .body = body});
    }
    // The provider object the page itself watches, read from the same scope, so a fetch() called
    // here reaches the open page as its own would.
    HandoverPreview* preview() { return scope.read(handoverPreviewProvider); }
    // The unfinished tab of a store that hands over by shift, once its table
    // is there; null when it does not come.
    NotHandover* openUnfinishedByShift() {
        // The store's type 1 means handing over by shift. The records of the unfinished list carry
        // no type of their own, so this value decides what their type column shows.
        useSession({.store = [] { return HandoverSessionStore{.handoverType = 1}; }});
        auto* page = open<HandoverManage>(QStringLiteral("/handover/manage"));
        test::tap(page->tabButtons().at(2));
        // The tap makes the tab the page's current component before it returns, so the cast can
        // follow at once. It gives null when another tab is showing.
        auto* tab = qobject_cast<NotHandover*>(page->current());
        // The tab exists before its list has been answered, and its table does not, so the table
        // has to be waited for.
        const bool shown = tab && test::waitFor([&] { return tab->table() != nullptr; });
        // ASSERT macros need a function that returns void, so the failure is recorded with EXPECT
        // and passed on as null. Callers then stop with their own ASSERT_NE.
        EXPECT_TRUE(shown) << "the unfinished tab's table";
        return shown ? tab : nullptr;
    }
    // Null while another tab is showing. The tests read it again after steps that may have
    // replaced the component rather than hold on to an old pointer.
    AccountHandover* overview(HandoverManage* page) { return qobject_cast<AccountHandover*>(page->current()); }
    // The handed-over records' tab with `answer` as its list.
    // The View Details link of record `row` of `rows` and the area that
    // scrolls the table sideways to it, once both are there; nulls when not.
    static std::pair<KeloTapArea*, QAbstractScrollArea*> viewDetailOf(HandoverRecord* records, int row, int rows) {
        KeloTapArea* link = nullptr;
        QAbstractScrollArea* area = nullptr;
        // Everything is looked up afresh on each poll, because the table, its rows and the scroll
        // area come at different moments after the answer.
        const bool there = test::waitFor([&] {
            KeloTable* table = records->table();
            // The row count is compared before the row is asked for, so a table that still shows a
            // list of another length is not taken for the expected one.
            QWidget* w = table && table->rowCount() == rows ? table->rowWidget(row) : nullptr;
            link = w ? w->findChild<KeloTapArea*>(QStringLiteral("viewDetail")) : nullptr;
            // Assigns `area` within the condition: the wait goes on until the link is found and
            // also has an area that scrolls it sideways.
            return link && (area = sideways(link)) != nullptr;
        });
        // On a timeout `link` may already be set while `area` is not, so a fresh pair of nulls is
        // returned rather than half a result.
        return there ? std::pair{link, area} : std::pair<KeloTapArea*, QAbstractScrollArea*>{};
    }
    HandoverRecord* openRecordsOf(const Json& answer) {
        // The rule goes in before the page opens, so the tab's first request already gets
        // `answer`. The table may not be there yet on return; viewDetailOf() or a wait in the test
        // takes care of that.
        backend.addRule({.path = endpoint("padCashStoreHandoverRecordsListNew"), .body = answer});
        auto* page = open<HandoverManage>(QStringLiteral("/handover/manage"));
        test::tap(page->tabButtons().at(1));
        return qobject_cast<HandoverRecord*>(page->current());
    }
};

}  // namespace

// Uses the fixture's own preview answer, shift 5001 handed over by person with one shift pending,
// and checks the page both before and after that answer arrives.
TEST_F(HandoverManageTest, the_page_opens_on_the_overview_of_the_open_shift) {
    auto* page = open<HandoverManage>(QStringLiteral("/handover/manage"));
    ASSERT_NE(page, nullptr);
    // Before the preview: no shift, the pending count 0, even though the initial preview crosses days.
    EXPECT_EQ(page->tabButtons().at(2)->text(), "未交班（0）");
    ASSERT_NE(overview(page), nullptr);
    EXPECT_TRUE(overview(page)->showsNoShift());
    EXPECT_TRUE(overview(page)->reminderTitles().isEmpty());

    // The id is the sign that the answer is in. The page is read without a wait up to here, so the
    // checks above see the initial state and those below the fetched one.
    ASSERT_TRUE(test::waitFor([&] { return preview()->state().handoverRecordsId == 5001; }));
    EXPECT_EQ(page->tabButtons().at(0)->spec().type, KeloButtonType::primary);
    EXPECT_EQ(page->tabButtons().at(1)->spec().type, KeloButtonType::outline);
    EXPECT_EQ(page->tabButtons().at(2)->text(), "未交班（1）");
    AccountHandover* o = overview(page);
    EXPECT_FALSE(o->showsNoShift());
    EXPECT_EQ(o->typeLine(), "交班类型：按人交班");
    EXPECT_EQ(o->dateLine(), "2026年3月5日");
    EXPECT_EQ(o->endTimeText(), "2026/03/05 09:04:07");
    EXPECT_EQ(o->recordButton()->text(), "查看交班记录（1个班次未交班）");
    EXPECT_EQ(o->actionButton()->text(), "开始交班");
    // This test sets up no session of its own. The button's visible case is in the tabs test,
    // which opens the store's vazovevPsiOpen and grants the daily settlement permission.
    EXPECT_FALSE(page->dailyButton()->isVisible());
    saveShot(QStringLiteral("shift_page"));

    test::tap(o->actionButton());
    EXPECT_EQ(navigator->currentRouteName(), "/handover/detail");
    // The detail page gets the record id as its bare argument, a qint64 in a QVariant, and it is
    // the id the preview answered with.
    EXPECT_EQ(navigator->currentRouteArguments(), QVariant(qint64(5001)));
}

TEST_F(HandoverManageTest, reminders_follow_their_order_and_their_links_open_routes_over_the_page) {
    // Every reminder has its cause here: the cross-day flag, 2 unsettled and 3 unaccepted orders
    // from the preview, and parked orders from the session below. Type 1 gives the by-shift
    // wording.
    answerPreview(previewWith({{"isCrossDay", true}, {"unsettledOrderNum", 2}, {"unacceptedOrderNum", 3},
                               {"notHandedNum", 3}, {"handoverType", 1}}));
    // The session's callback holds `stash` by reference, so the test can change the count later
    // without setting up a second session.
    int stash = 4;
    useSession({.orderStashCount = [&stash] { return stash; }});
    auto* page = open<HandoverManage>(QStringLiteral("/handover/manage"));
    // 12 is the default id of previewWith(), not the demo store's 5001, so this wait also shows
    // that the rule's answer was the one used.
    ASSERT_TRUE(test::waitFor([&] { return preview()->state().handoverRecordsId == 12; }));
    AccountHandover* o = overview(page);
    EXPECT_EQ(o->reminderTitles(), (QStringList{"跨结算日交班提醒", "未结算订单提醒", "未接单订单提醒", "未处理挂单提醒"}));
    EXPECT_EQ(o->typeLine(), "交班类型：按班次交班");
    EXPECT_EQ(o->recordButton()->text(), "查看交班记录（3个班次未交班）");
    EXPECT_EQ(page->tabButtons().at(2)->text(), "未交班（3）");
    // The texts are read right after the switch, with no wait: a language change has to reach the
    // tab, the button and both lines at once, with the fetched count of 3 kept in them.
    LocaleSettings::instance().setLocale(AppLocale::en);
    EXPECT_EQ(page->tabButtons().at(2)->text(), "Pending (3)");
    EXPECT_EQ(overview(page)->recordButton()->text(), "View Records (3 pending)");
    EXPECT_EQ(overview(page)->typeLine(), "Handover type: By shift");
    EXPECT_EQ(overview(page)->dateLine(), "2026/3/5");
    LocaleSettings::instance().setLocale(AppLocale::zh);
    // Read again after the two switches, as the loop below taps links that must belong to the
    // overview now showing.
    o = overview(page);
    // The cross-day reminder comes first in the list but takes no part here; the three routes
    // belong to the unsettled, unaccepted and parked orders, in that order.
    for (const QString route : {"/desk/panel", "/order-list", "/checkstand/menu"}) {
        ASSERT_NE(o->reminderLink(route), nullptr) << route.toStdString();
        tapShown(o->reminderLink(route));
        EXPECT_EQ(navigator->currentRouteName(), route);
        // The route was pushed over the shift page, so a pop uncovers the same page and `o` can
        // serve the next round.
        navigator->pop();
        ASSERT_EQ(navigator->currentRouteName(), "/handover/manage");
    }

    // The defaults clear the preview's three causes but not the parked orders, which come from the
    // session. So publish() has to announce the new stash of 0 and fetch() has to bring the new
    // preview before all the cards can go.
    answerPreview(previewWith({}));
    stash = 0;
    scope.read(handoverSessionProvider)->publish();
    preview()->fetch();
    // The flag was true in the first answer, so its change to false marks the arrival of the
    // second.
    ASSERT_TRUE(test::waitFor([&] { return !preview()->state().isCrossDay; }));
    EXPECT_TRUE(overview(page)->reminderTitles().isEmpty());
    // With nothing pending the bracketed count is dropped altogether, where the tab's own label
    // shows a 0.
    EXPECT_EQ(overview(page)->recordButton()->text(), "查看交班记录");
}

TEST_F(HandoverManageTest, an_answer_while_a_reminder_link_is_pressed_keeps_the_cards_and_the_press_opens_its_route) {
    // This first answer and a stash of 4 raise all four reminders, so each link the cases press
    // exists from the start.
    answerPreview(previewWith({{"isCrossDay", true}, {"unsettledOrderNum", 2}, {"unacceptedOrderNum", 3}}));
    int stash = 4;
    useSession({.orderStashCount = [&stash] { return stash; }});
    auto* page = open<HandoverManage>(QStringLiteral("/handover/manage"));
    ASSERT_TRUE(test::waitFor([&] { return preview()->state().unsettledOrderNum == 2; }));
    AccountHandover* o = overview(page);
    // Each change reaches the overview while the finger is on a link; the
    // cards stay and take the new figures, and the lifted finger taps.
    struct Case {
        const char* what;
        std::function<void()> change;
        QString route;
        QString reminderText;  // what the link's reminder says then ("": unchanged)
    };
    // The cases build on one another. The first raises the unsettled count from 2 to 5, the second
    // leaves the preview alone and moves the stash from 4 to 6, and the third repeats the 5 and
    // adds takings of 88, so that nothing but the income changes.
    const Case cases[] = {
        {"another unsettled count", [&] {
             // The new rule must be in place before fetch(), or the request would get the old
             // figures again.
             answerPreview(previewWith({{"isCrossDay", true}, {"unsettledOrderNum", 5}, {"unacceptedOrderNum", 3}}));
             preview()->fetch();
         }, QStringLiteral("/desk/panel"), t().account.handover.manage.unsettledOrderReminderContent(5)},
        {"another parked count", [&] {
             stash = 6;
             scope.read(handoverSessionProvider)->publish();
         }, QStringLiteral("/checkstand/menu"), t().account.handover.manage.stashReminderContent(6)},
        {"the takings", [&] {
             answerPreview(previewWith({{"isCrossDay", true}, {"unsettledOrderNum", 5}, {"unacceptedOrderNum", 3},
                                        {"cashierIncomePrice", 88}}));
             preview()->fetch();
         }, QStringLiteral("/order-list"), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A QPointer turns null when its widget is deleted, which is how a link made anew under
        // the press would show itself.
        QPointer<QWidget> link = o->reminderLink(c.route);
        ASSERT_NE(link, nullptr);
        // Walks all the way up and scrolls each scroll area on the path, so the link is in view
        // even when areas are nested.
        for (QWidget* p = link->parentWidget(); p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(link, 0, 0);
        // Lets the scrolling take effect before the link's position is worked out.
        QCoreApplication::processEvents();
        QPointer<QWidget> shift = o->findChild<QWidget*>(QStringLiteral("handoverShiftCard"));
        // Counted before the press, so that a request sent by the change can be told from the
        // earlier ones.
        const int sentBefore = int(sent("padCashStoreHandoverPreview").size());
        QWidget* top = link->window();
        const QPoint at = link->mapTo(top, link->rect().center());
        // The press goes to the window rather than to the link, so Qt finds the widget under the
        // point as it does for a real pointer. The release uses the same point and lands wherever
        // the widgets then are.
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
        c.change();
        // The result is not checked on purpose. The parked count is just published by the session
        // and needs no new preview; when none is sent, the wait ends after 300ms and the case goes
        // on.
        test::waitFor([&] { return int(sent("padCashStoreHandoverPreview").size()) > sentBefore; }, 300ms);
        // A request being sent does not mean its answer has been shown, so the widgets get a
        // little time to take it.
        test::spin(50ms);
        // An ASSERT, since the lines below use the link.
        ASSERT_TRUE(link) << "the pressed link was made anew";
        EXPECT_EQ(o->reminderLink(c.route), link.data());
        EXPECT_TRUE(shift) << "the shift card was made anew";
        if (!c.reminderText.isEmpty()) {
            // The text is searched from the link's parent, which keeps it to the reminder that the
            // link belongs to.
            auto* text = link->parentWidget()->findChild<KeloParagraph*>(QStringLiteral("reminderText"));
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(), c.reminderText);
        }
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        EXPECT_EQ(navigator->currentRouteName(), c.route) << "the press that spanned the answer is a tap";
        // Back to the shift page, where the next case looks for its own link.
        navigator->pop();
        ASSERT_EQ(navigator->currentRouteName(), "/handover/manage");
    }
    EXPECT_EQ(o->reminderTitles(), (QStringList{"跨结算日交班提醒", "未结算订单提醒", "未接单订单提醒", "未处理挂单提醒"}));
    auto* incomes = o->findChild<HandoverIncomeOverview*>();
    ASSERT_NE(incomes, nullptr);
    // The total is still 0 in the last answer and 88 is sent as the cashier income alone, so
    // finding it here proves that the third case reached the income card.
    EXPECT_TRUE(incomes->amountTexts().at(1).contains(u"88")) << incomes->amountTexts().join(u',').toStdString();
}

TEST_F(HandoverManageTest, without_a_shift_open_shift_asks_the_preview_again_only_after_a_confirmed_dialog) {
    // The delay is static and thus shared by all instances. 50ms keeps the wait after a confirmed
    // dialog short.
    AccountHandover::setStartWorkRefetchDelay(50ms);
    // Record id 0 is how the preview says that no shift is open.
    answerPreview(previewWith({{"handoverRecordsId", 0}}));
    auto* page = open<HandoverManage>(QStringLiteral("/handover/manage"));
    ASSERT_TRUE(test::waitFor([&] { return sent("padCashStoreHandoverPreview").size() == 1; }));
    // The page shows no shift before the answer as well as after it, so there is no change in the
    // view to wait for. The request is awaited above, and this pause leaves time for its answer.
    test::spin(50ms);
    AccountHandover* o = overview(page);
    EXPECT_TRUE(o->showsNoShift());
    EXPECT_EQ(o->actionButton()->text(), "开班");

    test::tap(o->actionButton());
    auto* dialog = qobject_cast<StartWorkDialog*>(navigator->topRoute());
    ASSERT_NE(dialog, nullptr);
    test::tap(dialog->cancelButton());
    // Three times the shortened delay: a second request caused by the cancelled dialog would have
    // gone out by now, and the count below would be 2.
    test::spin(150ms);
    EXPECT_EQ(sent("padCashStoreHandoverPreview").size(), 1);

    test::tap(overview(page)->actionButton());
    dialog = qobject_cast<StartWorkDialog*>(navigator->topRoute());
    ASSERT_NE(dialog, nullptr);
    test::tap(dialog->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return sent("padCashStoreHandoverPreview").size() == 2; }));
    // One open request in all, so it came from the confirmed dialog and the cancelled one sent
    // nothing.
    EXPECT_EQ(sent("padCashStoreHandoverOpen").size(), 1);
    // Put back to the class's constant, since the static value would otherwise stay at 50ms for
    // the rest of the process.
    AccountHandover::setStartWorkRefetchDelay(AccountHandover::kStartWorkRefetchDelay);
}

TEST_F(HandoverManageTest, tabs_switch_the_component_and_every_visit_starts_on_the_overview) {
    // The daily button needs both parts: the store's vazovevPsiOpen and the permission, which is
    // granted for this one key and refused for others.
    useSession({.store = [] { return HandoverSessionStore{.name = QStringLiteral("演示门店"), .vazovevPsiOpen = true}; },
                .hasPermission = [](const QString& key) { return key == HandoverSession::kDailySettlementPermission; }});
    auto* page = open<HandoverManage>(QStringLiteral("/handover/manage"));
    ASSERT_TRUE(page->dailyButton()->isVisible());
    test::tap(page->tabButtons().at(1));
    ASSERT_NE(qobject_cast<HandoverRecord*>(page->current()), nullptr);
    EXPECT_EQ(page->tabButtons().at(1)->spec().type, KeloButtonType::primary);
    test::tap(page->tabButtons().at(2));
    ASSERT_NE(qobject_cast<NotHandover*>(page->current()), nullptr);
    test::tap(page->dailyButton());
    EXPECT_EQ(navigator->currentRouteName(), "/account/daily_settlement");
    // Takes off the daily settlement page; the pop that follows takes off the shift page itself.
    navigator->pop();

    navigator->pop();  // leave the shift page, then come back
    // Runs the pending deletions, so the first page is really gone before the second one opens and
    // nothing of it can be mistaken for the new page.
    test::flushDeletes();
    page = open<HandoverManage>(QStringLiteral("/handover/manage"));
    ASSERT_NE(page, nullptr);
    EXPECT_NE(overview(page), nullptr);
    // The first visit ended on the unfinished tab. The key is read from the scope, which outlives
    // the page, so a fresh visit has to put it back to "handover".
    EXPECT_EQ(scope.read(handoverPageKeyProvider)->state(), "handover");
}

TEST_F(HandoverManageTest, records_tab_filters_by_range_and_cashier_and_resets_to_today) {
    auto* page = open<HandoverManage>(QStringLiteral("/handover/manage"));
    test::tap(page->tabButtons().at(1));
    auto* tab = qobject_cast<HandoverRecord*>(page->current());
    ASSERT_NE(tab, nullptr);
    // The list comes from the fixture's demo store here, as no rule is added: one record, id 4001,
    // with an income of 250.5.
    ASSERT_TRUE(test::waitFor([&] { return tab->table() != nullptr; }));
    EXPECT_EQ(tab->filter()->quickValue(), 0);
    // Quick value 0 stands for today. The clock is fixed at 2026-03-05, so both ends of the range
    // show that day.
    EXPECT_EQ(tab->filter()->calendar()->fieldText(), "交班时间：2026-03-05 - 2026-03-05");
    EXPECT_EQ(tab->table()->cellText(0, QStringLiteral("handoverType")), "按人交班");
    EXPECT_EQ(tab->table()->cellText(0, QStringLiteral("handoverMode")), "明交班");
    EXPECT_EQ(tab->table()->cellText(0, QStringLiteral("incomePrice")), "￥250.5");
    EXPECT_EQ(tab->staffTable()->cellText(0, QStringLiteral("userName")), "演示收银员（13800000000）");
    EXPECT_EQ(tab->staffSelect()->selected().label, "交班人");
    auto* detailLink = tab->table()->findChild<KeloTapArea*>(QStringLiteral("viewDetail"));
    ASSERT_NE(detailLink, nullptr);
    // The signal is emitted directly, as this part is about the route and its argument. Real
    // presses on the link are tried in tests further down.
    emit detailLink->tapped();
    EXPECT_EQ(navigator->currentRouteName(), "/record/detail");
    EXPECT_EQ(navigator->currentRouteArguments(), QVariant(qint64(4001)));
    navigator->pop();

    // A calendar pick of yesterday marks "yesterday"; three days ending today mark nothing.
    const QDateTime now = fixedNow();
    // Both ends are the same moment, 2026-03-04 09:04:07. The filter widens it to the whole day
    // for handoverTime, 00:00:00 to 23:59:59, and recognises the range as quick value 1.
    tab->filter()->calendarChange({now.addDays(-1), now.addDays(-1)});
    EXPECT_EQ(tab->filter()->quickValue(), 1);
    ASSERT_TRUE(test::waitFor([&] { return sent("padCashStoreHandoverRecordsListNew").size() == 2; }));
    // The request carries the new range text with the dates as they were
    // before the change; the dates follow, for the next request.
    const QString query = sent("padCashStoreHandoverRecordsListNew").last().query;
    EXPECT_TRUE(query.startsWith(u"date=2026-03-05T09%3A04%3A07.000&date=2026-03-05T09%3A04%3A07.000"
                                 u"&handoverTime=%5B%222026-03-04%2000%3A00%3A00%22%2C%20%222026-03-04%2023%3A59%3A59%22%5D"))
        << query.toStdString();
    // The next change waits until this list is no longer busy, so the two requests do not overlap
    // and the counts stay exact.
    ASSERT_TRUE(test::waitFor([&] { return !scope.read(handoverRecordRespRpProvider)->busy(); }));
    // From 2026-03-03 to 2026-03-05. It ends today but spans three days, so it matches none of the
    // quick ranges and the filter shows quickNone.
    tab->filter()->calendarChange({now.addDays(-2), now});
    EXPECT_EQ(tab->filter()->quickValue(), HandoverFilter::quickNone);
    ASSERT_TRUE(test::waitFor([&] { return sent("padCashStoreHandoverRecordsListNew").size() == 3; }));
    // The date pair now holds 2026-03-04, the range of the previous pick, while handoverTime
    // already covers 03-03 to 03-05.
    const QString next = sent("padCashStoreHandoverRecordsListNew").last().query;
    EXPECT_TRUE(next.startsWith(u"date=2026-03-04T09%3A04%3A07.000&date=2026-03-04T09%3A04%3A07.000"
                                u"&handoverTime=%5B%222026-03-03%2000%3A00%3A00%22%2C%20%222026-03-05%2023%3A59%3A59%22%5D"))
        << next.toStdString();

    ASSERT_TRUE(test::waitFor([&] { return sent("padCashStoreHandoverStaffList").size() == 1; }));
    // The staff request has been sent at this point; the pause lets its names reach the select
    // before the menu opens.
    test::spin(50ms);
    tab->staffSelect()->openMenu();
    // The first entry repeats the field's caption and stands for no choice of cashier; the staff
    // follow it.
    EXPECT_EQ(tab->staffSelect()->menuTexts(), (QStringList{"交班人", "演示收银员"}));
    // Tapped in its menu, as the cashier does: the choice makes the select anew from inside that tap.
    const QList<KeloTapArea*> entries = tab->staffSelect()->menu()->findChildren<KeloTapArea*>();
    ASSERT_EQ(entries.size(), 2);
    test::tap(entries.at(1));
    // The cashier's id 3001 goes out as the last part of the query. The wait checks the latest
    // request, as the earlier ones carry no such ending.
    ASSERT_TRUE(test::waitFor([&] { return sent("padCashStoreHandoverRecordsListNew").last().query.endsWith(u"userId=3001"); }));
    EXPECT_EQ(tab->staffSelect()->selected().label, "演示收银员");

    const int before = int(sent("padCashStoreHandoverRecordsListNew").size());
    // Reset changes two things at once, the range and the cashier, and must still ask for the list
    // just once.
    tab->filter()->resetTapped();
    ASSERT_TRUE(test::waitFor([&] { return sent("padCashStoreHandoverRecordsListNew").size() > before; }));
    // Without this pause a second request, sent a moment later, could be missed by the exact count
    // below.
    test::spin(100ms);
    EXPECT_EQ(sent("padCashStoreHandoverRecordsListNew").size(), before + 1);
    // userId=0 asks for every cashier, which matches the select going back to its caption.
    EXPECT_TRUE(sent("padCashStoreHandoverRecordsListNew").last().query.endsWith(u"userId=0"));
    EXPECT_EQ(tab->filter()->quickValue(), 0);
    EXPECT_EQ(tab->staffSelect()->selected().label, "交班人");
    // The text is compared in the exact form in which it is sent, including the space after the
    // comma.
    EXPECT_EQ(scope.read(handoverRecordNewReqRpProvider)->state().handoverTime,
              R"(["2026-03-05 00:00:00", "2026-03-05 23:59:59"])");
}

TEST_F(HandoverManageTest, unfinished_tab_offers_unlimited_and_reads_the_store_type_when_a_shift_has_none) {
    NotHandover* tab = openUnfinishedByShift();
    ASSERT_NE(tab, nullptr);
    // Thirty days counted with today: 25 days from 4 to 28 February 2026 and 5 in March give the
    // range 2026-02-04 to 2026-03-05 checked below.
    EXPECT_EQ(tab->filter()->quickValue(), 30);
    EXPECT_EQ(tab->filter()->quickOptions().at(0).label, "不限");
    EXPECT_EQ(tab->filter()->calendar()->fieldText(), "开班时间：2026-02-04 - 2026-03-05");
    // The record has no handover type, so the column falls back on the store's type 1, set in
    // openUnfinishedByShift().
    EXPECT_EQ(tab->table()->cellText(0, QStringLiteral("handoverType")), "按班次交班");
    EXPECT_EQ(tab->table()->cellText(0, QStringLiteral("userName")), "演示收银员（13800000000）");
    EXPECT_EQ(tab->staffSelect()->selected().label, "开班人");

    // No limit is sent by leaving startTime out of the query, not by sending an empty or very wide
    // range, and the field shows a bare dash.
    tab->filter()->quickTimeChange(HandoverFilter::quickUnlimited);
    EXPECT_EQ(tab->filter()->calendar()->fieldText(), "开班时间：-");
    // The first request was the one made on opening the tab, so the second belongs to this change.
    ASSERT_TRUE(test::waitFor([&] { return sent("padCashStoreHandoverUnfinishedRecordsList").size() == 2; }));
    EXPECT_FALSE(sent("padCashStoreHandoverUnfinishedRecordsList").last().query.contains(u"startTime"));
    tab->filter()->quickTimeChange(0);
    ASSERT_TRUE(test::waitFor([&] { return sent("padCashStoreHandoverUnfinishedRecordsList").size() == 3; }));
    EXPECT_TRUE(sent("padCashStoreHandoverUnfinishedRecordsList").last().query.contains(u"startTime="));
    EXPECT_EQ(tab->filter()->calendar()->fieldText(), "开班时间：2026-03-05 - 2026-03-05");
}

// The range field is made once: a quick range, no limit, a range picked in
// the calendar and Reset show in the same field while their answers arrive.
TEST_F(HandoverManageTest, the_range_field_stays_itself_through_every_range_and_its_answer) {
    NotHandover* tab = openUnfinishedByShift();
    ASSERT_NE(tab, nullptr);
    // Held as a QPointer, so that a field deleted and replaced during any of the steps is noticed.
    QPointer<KeloCalendarFilter> field = tab->filter()->calendar();
    ASSERT_TRUE(field);
    // Each case has the action to run and the text the field must show afterwards.
    struct Case {
        const char* what;
        std::function<void()> act;
        QString text;
    } cases[] = {
        {"no limit", [&] { tab->filter()->quickTimeChange(HandoverFilter::quickUnlimited); }, u"开班时间：-"_s},
        {"today", [&] { tab->filter()->quickTimeChange(0); }, u"开班时间：2026-03-05 - 2026-03-05"_s},
        {"picked",
         [&] {
             tab->filter()->calendarChange(
                 {QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 3), QTime(23, 59, 59))});
         },
         u"开班时间：2026-03-01 - 2026-03-03"_s},
        {"reset", [&] { tab->filter()->resetTapped(); }, u"开班时间：2026-02-04 - 2026-03-05"_s},
    };
    // The order matters: every case starts from the range the one before it left. Reset, for one,
    // has to lead from the picked 1 to 3 March back to the default thirty days.
    for (const Case& c : cases) {
        const qsizetype asked = sent("padCashStoreHandoverUnfinishedRecordsList").size();
        c.act();
        EXPECT_TRUE(test::waitFor([&] { return sent("padCashStoreHandoverUnfinishedRecordsList").size() > asked; })) << c.what;
        // Deferred deletions are carried out here. A replaced field would otherwise still be
        // alive, and the check of the pointer below would pass wrongly.
        test::flushDeletes();
        ASSERT_TRUE(field) << c.what << ": the range field is the same";
        // The old field being alive is not enough: the filter must also still be using it.
        EXPECT_EQ(tab->filter()->calendar(), field.data()) << c.what;
        EXPECT_EQ(field->fieldText(), c.text) << c.what;
        // Visibility is asked relative to the tab, so the check is about the field itself and not
        // about the windows around it.
        EXPECT_TRUE(field->isVisibleTo(tab)) << c.what;
    }
}

TEST_F(HandoverManageTest, an_answer_of_the_unfinished_tab_keeps_its_table_and_the_rows_that_stay) {
    // Makes a list answer with one row per id. The id is also the user id and part of the name, so
    // a cell's text tells which record it shows.
    const auto listOf = [](std::initializer_list<qint64> ids) {
        Json::Array rows;
        for (qint64 id : ids)
            rows.push_back(Json::object({{"duration", "2天"}, {"handoverMode", 1}, {"id", id}, {"startTime", "2024-05-18 09:00:00"},
                                         {"userAvatar", ""}, {"userId", id}, {"userMobile", "13800000000"},
                                         {"userName", QStringLiteral("收银员%1").arg(id)}}));
        return Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"count", qint64(ids.size())}, {"list", Json(rows)}})}});
    };
    backend.addRule({.path = endpoint("padCashStoreHandoverUnfinishedRecordsList"), .body = listOf({1, 2})});
    auto* page = open<HandoverManage>(QStringLiteral("/handover/manage"));
    test::tap(page->tabButtons().at(2));
    auto* tab = qobject_cast<NotHandover*>(page->current());
    ASSERT_NE(tab, nullptr);
    // The rows' widgets are made after the model takes the answer, so wait for them too.
    ASSERT_TRUE(test::waitFor([&] { return tab->table() && tab->table()->rowCount() == 2 && tab->table()->rowWidget(1); }));
    QPointer<KeloTable> table = tab->table();
    QPointer<QWidget> second = table->rowWidget(1);
    ASSERT_NE(second, nullptr);

    // Shift 1 goes, shift 2 stays and moves from row 1 to row 0, and 3 and 4 are new. This covers
    // a removal, a move and additions in one answer.
    backend.addRule({.path = endpoint("padCashStoreHandoverUnfinishedRecordsList"), .body = listOf({2, 3, 4})});
    // Changing a request parameter makes the list ask again. The value 7 has no effect on the
    // rows, as the rule answers by path alone.
    scope.read(handoverUnfinishedRecordsReqRpProvider)->set(QStringLiteral("userId"), 7);
    // `table` is checked first because it is a QPointer and would be null if the tab had replaced
    // its table.
    ASSERT_TRUE(test::waitFor([&] { return table && table->rowCount() == 3 && table->rowWidget(2); }));
    EXPECT_EQ(tab->table(), table.data()) << "the table stays";
    EXPECT_TRUE(second) << "the row of a shift that stays keeps its widget";
    // Being alive is checked above; here the widget must also stand at the new place of its
    // record.
    EXPECT_EQ(table->rowWidget(0), second.data());
    EXPECT_EQ(table->cellText(2, QStringLiteral("userName")), "收银员4（13800000000）");
    // 3 * 36 + 42 = 150 is a lower limit, with 3 the number of rows. It is waited for, as the
    // layout follows the new rows later.
    EXPECT_TRUE(test::waitFor([&] { return table->height() >= 3 * 36 + 42; })) << "the table grew with its rows";
}

TEST_F(HandoverManageTest, empty_lists_show_the_placeholder_and_a_failed_list_keeps_its_rows) {
    const Json empty = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"count", 0}, {"list", Json::array()}})}});
    backend.addRule({.path = endpoint("padCashStoreHandoverUnfinishedRecordsList"), .body = empty});
    auto* page = open<HandoverManage>(QStringLiteral("/handover/manage"));
    test::tap(page->tabButtons().at(2));
    auto* pending = qobject_cast<NotHandover*>(page->current());
    ASSERT_TRUE(test::waitFor([&] { return sent("padCashStoreHandoverUnfinishedRecordsList").size() == 1; }));
    // The wait above sees the request alone, so the empty answer gets a moment to reach the tab.
    test::spin(50ms);
    EXPECT_TRUE(pending->showsPlaceholder());

    test::tap(page->tabButtons().at(1));
    auto* records = qobject_cast<HandoverRecord*>(page->current());
    ASSERT_TRUE(test::waitFor([&] { return records->table() != nullptr; }));
    // A nonzero code makes the answer a failure, and its msg is what the toast must show. The
    // records tab has already loaded its one demo row by now.
    backend.addRule({.path = endpoint("padCashStoreHandoverRecordsListNew"),
                     .body = Json::object({{"code", 5001}, {"msg", "查询失败"}})});
    scope.read(handoverRecordNewReqRpProvider)->set(QStringLiteral("userId"), 7);
    // The toast marks the moment the failure was handled. Checking the rows before it would prove
    // nothing, as they could not have changed yet.
    ASSERT_TRUE(test::waitFor([&] { return navigator->overlay()->toastText().contains(u"查询失败"); }));
    EXPECT_EQ(records->table()->rowCount(), 1);
    EXPECT_FALSE(records->showsPlaceholder());
}

// A press on View Detail held while an answer changes the record's figures
// ends as one tap of the link there is: the row's cells are set in place.
TEST_F(HandoverManageTest, a_press_on_view_detail_held_across_an_answer_that_changes_its_row_opens_the_record) {
    // recordsWith() gives the same record id before and after, so the answer is an update of the
    // row and not a new row.
    HandoverRecord* records = openRecordsOf(recordsWith(250.5));
    ASSERT_NE(records, nullptr);
    const auto [link, area] = viewDetailOf(records, 0, 1);
    ASSERT_TRUE(link && area);
    // Dragged to the links at the far end, once the columns are laid out.
    ASSERT_TRUE(scrolledToTheEnd(area->horizontalScrollBar()));
    // A label in the duration cell, there because the record has isCrossDay set. It serves as a
    // witness that the cell next to the changed figure is kept too.
    const QPointer<QWidget> crossDay = records->table()->findChild<QLabel*>(QStringLiteral("crossDayTag"));
    ASSERT_TRUE(crossDay);
    backend.addRule({.path = endpoint("padCashStoreHandoverRecordsListNew"), .body = recordsWith(300.25)});
    auto* list = scope.read(handoverRecordRespRpProvider);
    // The press is held while the first callback fetches the list, and until the second sees the
    // new income of 300.25 in the table; then it is released.
    const auto pressed = test::pressAcross(link, [&] { list->fetch(); }, [&] {
        return records->table()->cellText(0, QStringLiteral("incomePrice")).contains(u"300.25");
    });
    EXPECT_TRUE(pressed.kept) << "the links were made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_TRUE(crossDay) << "the duration cell was made anew";
    EXPECT_TRUE(test::waitFor([&] { return navigator->currentRouteName() == "/record/detail"; }));
}

// A language switch on the unfinished tab sets the texts of the filter and
// the table there are.
TEST_F(HandoverManageTest, a_language_switch_keeps_the_unfinished_tabs_filter_and_table) {
    NotHandover* tab = openUnfinishedByShift();
    ASSERT_NE(tab, nullptr);
    // The helper waits for the table; its first row can come later and is needed below.
    ASSERT_TRUE(test::waitFor([&] { return tab->table()->rowCount() > 0 && tab->table()->rowWidget(0); }));
    const QPointer<KeloTable> table = tab->table();
    const QPointer<QWidget> row = table->rowWidget(0);
    const QPointer<KeloButtonRadioGroup> quick = tab->filter()->findChild<KeloButtonRadioGroup*>();
    ASSERT_TRUE(quick);
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    EXPECT_TRUE(table && row) << "the table or its row was made anew";
    EXPECT_TRUE(quick) << "the quick ranges were made anew";
    // The EXPECTs above let the test go on, so each pointer is checked before it is used. An
    // ASSERT would return before the last line, which puts the language back to Chinese.
    if (quick) {
        EXPECT_EQ(quick->options().at(0).label, t().account.handover.filter.unlimited);
    }
    if (table) {
        EXPECT_EQ(table->spec().columns.at(0).title, t().account.handover.pendingRecord.user);
        // The store's type supplies this text, as the record has none, and it too must be in the
        // new language without a new request from the test.
        EXPECT_EQ(table->cellText(0, QStringLiteral("handoverType")), t().account.handover.common.handoverByShift);
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// Without a shift, a language switch names the empty card on the picture
// and caption there are, and Start Work on the button there is.
TEST_F(HandoverManageTest, a_language_switch_keeps_the_overview_without_a_shift) {
    answerPreview(previewWith({{"handoverRecordsId", 0}}));
    auto* page = open<HandoverManage>(QStringLiteral("/handover/manage"));
    AccountHandover* o = overview(page);
    // The overview shows no shift even before the preview is answered, so the empty card's widget
    // is awaited as well.
    ASSERT_TRUE(test::waitFor([&] { return o->showsNoShift() && o->findChild<KeloNoData*>(); }));
    const QPointer<KeloNoData> none = o->findChild<KeloNoData*>();
    const QPointer<KeloButton> action = o->actionButton();
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    EXPECT_TRUE(none) << "the empty card's picture and caption were made anew";
    EXPECT_TRUE(action);
    // Guarded rather than asserted, so that the test still reaches the line that restores Chinese.
    if (none) {
        EXPECT_EQ(none->text(), t().account.handover.manage.notStarted);
    }
    if (action) {
        EXPECT_EQ(action->text(), t().account.handover.manage.startWork);
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// A sideways drag begun on a record's cells, held while an answer changes
// them, goes on: the cell under the finger is set in place.
TEST_F(HandoverManageTest, a_sideways_drag_on_the_records_held_across_an_answer_goes_on) {
    HandoverRecord* records = openRecordsOf(recordsWith(250.5));
    ASSERT_NE(records, nullptr);
    QLabel* duration = nullptr;
    QAbstractScrollArea* area = nullptr;
    ASSERT_TRUE(test::waitFor([&] {
        if (!records->table()) return false;
        // The label is found by its text. The list has one record, so the text leads to the
        // duration cell of that row.
        for (QLabel* l : records->table()->findChildren<QLabel*>())
            if (l->text() == u"8小时30分") duration = l;
        // More than 200 of scrolling room is asked for, so the drag cannot stop short at the end
        // before the 150 checked below.
        return duration && (area = sideways(duration)) != nullptr && area->horizontalScrollBar()->maximum() > 200;
    }));
    const QPointer<QScrollBar> bar = area->horizontalScrollBar();
    ASSERT_EQ(bar->value(), 0);
    // The duration alone changes, and it is the very cell under the finger: "8小时30分" becomes "9小时"
    // on the same record.
    backend.addRule({.path = endpoint("padCashStoreHandoverRecordsListNew"), .body = recordsWith(250.5, "9小时")});
    auto* list = scope.read(handoverRecordRespRpProvider);
    // Taken in the viewport's coordinates, since the drag is sent to the viewport and not to the
    // label.
    const QPoint from = duration->mapTo(area->viewport(), duration->rect().center());
    // Moves 300 to the left, which scrolls the table to the right. The list is fetched while the
    // drag is held, until the new duration shows.
    const auto dragged = test::dragAcross(area->viewport(), from, from - QPoint(300, 0), [&] { list->fetch(); }, [&] {
        return records->table()->cellText(0, QStringLiteral("duration")) == u"9小时";
    });
    EXPECT_TRUE(dragged.kept) << "the cell under the finger was made anew";
    ASSERT_TRUE(bar);
    // Half of the 300 is enough to show that the drag was not cut off by the answer. It is a wait,
    // as the bar may still be moving.
    EXPECT_TRUE(test::waitFor([&] { return bar->value() > 150; })) << "scrolled to " << bar->value();
}

// A language switch widens the links' column of the handed-over records; the
// tables there are take the new widths and titles: a press held on a row's
// View Details across the switch opens that record once, and the page's
// column and the table keep the place they were scrolled to.
TEST_F(HandoverManageTest, a_language_switch_under_a_press_on_a_records_link_keeps_the_table_and_the_place) {
    HandoverRecord* records = openRecordsOf(recordsOf(20));
    ASSERT_NE(records, nullptr);
    // Row 12 of 20 lies well down the list, so the page has to be scrolled to reach it and has a
    // position that could be lost.
    const auto [link, area] = viewDetailOf(records, 12, 20);
    ASSERT_TRUE(link && area);
    const QPointer<KeloTable> table = records->table();
    const QPointer<KeloTable> staff = records->staffTable();
    const QPointer<QWidget> row = table->rowWidget(12);
    const QPointer<KeloTapArea> held = link;
    // The page's column, scrolled down to the row, and the table sideways to its links.
    QScrollArea* column = nullptr;
    ASSERT_TRUE(test::waitFor([&] {
        // Climbs from the table and stops at the nearest scroll area that has something to scroll
        // vertically. An area whose content fits has a maximum of 0 and is passed over.
        for (QWidget* p = table->parentWidget(); p && !column; p = p->parentWidget())
            if (auto* s = qobject_cast<QScrollArea*>(p); s && s->verticalScrollBar()->maximum() > 0) column = s;
        return column != nullptr;
    })) << "20 records scroll the page";
    // Sideways near the end, the links in view: a page laid out again for the
    // new language may widen the table's view by a few points for a moment,
    // which would pull a table scrolled to its very end back. Placed again
    // until the page's layout has settled.
    QScrollBar* bar = area->horizontalScrollBar();
    ASSERT_TRUE(scrolledToTheEnd(bar));
    ASSERT_TRUE(test::waitFor([&] {
        column->ensureWidgetVisible(link, 0, 100);
        bar->setValue(bar->maximum() - 20);
        test::settleInput();
        // Both viewports are compared in global coordinates, because the link's centre must be
        // inside the table's sideways view and the page's column at the same time. A link cut off
        // by either could not be pressed.
        const QRect shown(area->viewport()->mapToGlobal(QPoint()), area->viewport()->size());
        const QRect page(column->viewport()->mapToGlobal(QPoint()), column->viewport()->size());
        const QPoint centre = link->mapToGlobal(link->rect().center());
        // The column must also have left its top: a kept position of 0 would not tell a kept place
        // from a reset one.
        return column->verticalScrollBar()->value() > 0 && shown.contains(centre) && page.contains(centre);
    })) << "the link is in view";
    const int down = column->verticalScrollBar()->value();
    const int across = bar->value();
    // The width under the Chinese texts, kept to show later that the switch really changed the
    // column.
    const qreal linksWidth = table->spec().columns.last().width;

    const BackToChinese back;
    // The finger goes down on the link, the language changes, and the release waits until the last
    // column's title is the English one. t() is read at each poll and so gives the text of the
    // language then set.
    const test::Pressed pressed = test::pressAcross(held.data(), [] { LocaleSettings::instance().setLocale(AppLocale::en); }, [&] {
        KeloTable* now = records->table();
        return now && now->spec().columns.last().title == t().account.handover.record.operate;
    });
    EXPECT_TRUE(pressed.kept) << "the link was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    // An ASSERT, because the checks below go through both tables. The language is still restored
    // on an early return, by `back`.
    ASSERT_TRUE(table && staff) << "the tables were made anew";
    EXPECT_EQ(records->table(), table.data());
    EXPECT_EQ(records->staffTable(), staff.data());
    EXPECT_TRUE(row) << "the row was made anew";
    EXPECT_EQ(table->rowWidget(12), row.data());
    // Guards the test itself: with an unchanged width the layout would have had nothing to do, and
    // the kept positions would prove little.
    EXPECT_NE(table->spec().columns.last().width, linksWidth) << "the links' column keeps its width: nothing was tried";
    // The column as laid out must have the width the new spec asks for, not just the spec.
    EXPECT_EQ(table->columnWidth(int(table->spec().columns.size()) - 1), table->spec().columns.last().width);
    if (held) {
        EXPECT_EQ(held->findChild<QLabel*>()->text(), t().account.handover.common.viewDetail);
        // The links' cell is laid out in its column's new width.
        const QWidget* cell = held->parentWidget()->parentWidget();
        // The spec's width is a qreal and the widget's an int, hence the rounding before they are
        // compared.
        EXPECT_EQ(cell->width(), int(std::lround(table->spec().columns.last().width)));
    }
    // Both positions must be exactly as before the switch, though widths and titles changed in
    // between.
    EXPECT_EQ(column->verticalScrollBar()->value(), down);
    EXPECT_EQ(bar->value(), across);
    // The tap was delivered after the switch and opens the record's page once the release has been
    // handled.
    EXPECT_TRUE(test::waitFor([&] { return navigator->currentRouteName() == "/record/detail"; }));
}

}  // namespace shift_test
