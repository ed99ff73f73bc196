// The stock-management daily close against the fixture back-end: the day's
// figures, one close however often Confirm is tapped, the closes run in
// pages of 20, and screenshots of the page, its records and its
// confirmation in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/vazovev_psi/daily_settlement/daily_settlement.h"
#include "support/cashier.h"
#include "utils/clock.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_table.h"

#include <QLabel>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Wraps a payload in the reply the back-end gives: code 0, an empty message and the payload under
// "data".
Json envelope(Json data) { return Json::object({{"code", 0}, {"msg", ""}, {"data", std::move(data)}}); }

// Gives each test a window of 1024 by 768 and one page at a time, on top of the back-end,
// navigator and host that the base class provides.
class DailySettlementTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
    }
    // Puts w up as the page under test in place of the former one, and returns it so that a test
    // can make and keep it in one line.
    template <typename W>
    W* show(W* w) {
        // Closes dialogs left open by an earlier step, such as the confirmation alert. The bound
        // of three keeps a dialog that will not close from hanging the test.
        for (int i = 0; i < 3 && qobject_cast<KeloDialogLayout*>(navigator->topRoute()); ++i) {
            navigator->pop();
            test::spin(250ms);
        }
        // A page that was already destroyed has turned this QPointer null, and deleting null does
        // nothing.
        delete shown_;
        shown_ = w;
        place(w, true);
        w->setFixedSize(1024, 768);
        test::spin(350ms);
        return w;
    }
    QList<fixture::RecordedRequest> sent(const QString& path) const { return backend.requestsTo(path); }
    QPointer<QWidget> shown_;
};

}  // namespace

// Goes from the three screenshot passes to the double Confirm and then to the paging. The order
// matters for the counts: the passes open the confirmation without confirming it, so they send no
// close, but they do ask for pages of records.
TEST_F(DailySettlementTest, the_daily_close_runs_once_and_its_records_page_and_screenshots) {
    backend.addRule({.path = u"api/store/v1/assistant/vazovevPsi/vazovevPsiDailyGet"_s,
                     .body = envelope(Json::object({{"cost", 920.5}, {"date", "2024-05-01"}, {"createTime", "2024-05-02 01:00:00"},
                                                    {"oidcount", 12}, {"settledDaily", true}, {"total", 1000.0}}))});
    fixture::FixtureRule records;
    records.path = u"api/store/v1/assistant/vazovevPsi/vazovevPsiDailyRecord"_s;
    records.respond = [](const fixture::RecordedRequest& r) {
        // A request without a page number counts as the first page.
        const int page = r.queryValue(u"page").value_or(u"1"_s).toInt();
        Json::Array rows;
        // Page 1 gives ids 0 to 19, page 2 gives 20 to 39, and page 3 is cut by min() to 40 to 44.
        for (int i = (page - 1) * 20; i < std::min(45, page * 20); ++i)
            rows.push_back(Json::object({{"dailyDate", "2024-05-01"}, {"id", i}, {"operatorMobile", "139"},
                                         {"operatorName", "王"}, {"orderCost", 1.0}, {"orderOidcount", 1},
                                         {"orderTotal", 1.0}, {"storeId", 1}}));
        // Each page reports the full 45, which the dialog compares with the rows it holds to know
        // whether to go on.
        return fixture::FixtureReply{.body = envelope(Json::object({{"count", 45}, {"list", Json(std::move(rows))}}))};
    };
    backend.addRule(records);
    // The delay keeps the first close out long enough for the second confirmClose() to find it
    // still running.
    backend.addRule({.path = u"api/store/v1/assistant/vazovevPsi/vazovevPsiDaily"_s, .body = envelope(Json()), .delay = 300ms});
    inBothLanguages(u"daily_close"_s, [&] {
        auto* page = show(new VazovevDailySettlement);
        // The total starts at 0, so 1000.0 proves that the answer has reached the page before the
        // pass goes on.
        ASSERT_TRUE(test::waitFor([&] { return page->data().total == 1000.0; }));
    });
    inBothLanguages(u"daily_close_records"_s, [&] {
        // A blank page behind the dialog; show() also closes the dialog that the pass in the other
        // language left open.
        show(new QWidget);
        auto* d = new VazovevDailySettlementRecordsDialog;
        KeloNavigator::showDialog(host, d);
        ASSERT_TRUE(test::waitFor([&] { return d->records().size() == 20; }));
    });
    inBothLanguages(u"daily_close_confirm"_s, [&] {
        auto* page = show(new VazovevDailySettlement);
        page->runDailyClose();
    });
    // One close however often Confirm is tapped.
    auto* page = show(new VazovevDailySettlement);
    // confirmClose() takes any widget as its alert, so a bare one will do. It has no parent, so
    // the test deletes it at the end.
    auto* alert = new QWidget;
    page->confirmClose(alert);
    page->confirmClose(alert);
    ASSERT_TRUE(test::waitFor([&] { return !page->busy(); }));
    // Exactly one: the second call returned on busy_ without sending anything.
    EXPECT_EQ(sent(u"api/store/v1/assistant/vazovevPsi/vazovevPsiDaily"_s).size(), 1);
    delete alert;
    // 45 records in three pages, each asked for when the cashier scrolls to
    // the end of the rows shown.
    backend.clearRequests();
    auto* d = new VazovevDailySettlementRecordsDialog;
    KeloNavigator::showDialog(host, d);
    ASSERT_TRUE(test::waitFor([&] { return d->records().size() == 20; }));
    EXPECT_TRUE(d->more());
    auto* grid = d->findChild<KeloTable*>(u"vazovevRecordsGrid"_s);
    ASSERT_NE(grid, nullptr);
    // The row counts after the second and the third page. The scroll bar's maximum is read anew on
    // each round because the added rows move it.
    for (const qsizetype shown : {40, 45}) {
        QScrollBar* bar = grid->scrollController();
        bar->setValue(bar->maximum());
        ASSERT_TRUE(test::waitFor([&] { return d->records().size() == shown && !d->loading(); })) << shown;
    }
    EXPECT_FALSE(d->more());
    // Holds only what was asked since clearRequests(), without the pages the screenshot passes
    // loaded.
    QStringList pages;
    for (const auto& r : sent(u"api/store/v1/assistant/vazovevPsi/vazovevPsiDailyRecord"_s))
        pages << r.queryValue(u"page").value_or(u"?"_s);
    EXPECT_EQ(pages, (QStringList{u"1"_s, u"2"_s, u"3"_s})) << "each page once, in order";
    // Ids start at 0, so the last of 45 records is 44.
    EXPECT_EQ(d->records().last().id, 44);
    // At the end nothing more is asked for.
    grid->scrollController()->setValue(grid->scrollController()->maximum());
    // Painting and pending events get their turn first, so a load that they set off would show in
    // the two checks below.
    d->repaint();
    QCoreApplication::processEvents();
    EXPECT_FALSE(d->loading());
    EXPECT_EQ(sent(u"api/store/v1/assistant/vazovevPsi/vazovevPsiDailyRecord"_s).size(), 3);
}

// Holds a press on Confirm across an answer, then chooses a quick range. QPointers to the widgets
// tell whether they were kept, as they turn null if the page or the filter makes them anew.
TEST_F(DailySettlementTest, an_answer_and_a_quick_range_keep_the_widgets_under_the_finger) {
    const QString dayPath = u"api/store/v1/assistant/vazovevPsi/vazovevPsiDailyGet"_s;
    // An open day to begin with, so the settled line starts hidden and the second answer has to
    // bring it up.
    backend.addRule({.path = dayPath, .body = envelope(Json::object({{"cost", 1.0}, {"date", "2024-05-01"}, {"createTime", ""},
                                                                      {"oidcount", 1}, {"settledDaily", false}, {"total", 2.0}}))});
    auto* page = show(new VazovevDailySettlement);
    ASSERT_TRUE(test::waitFor([&] { return page->data().total == 2.0; }));
    const QPointer<QWidget> confirm = page->findChild<QWidget*>(u"vazovevConfirm"_s);
    const QPointer<QLabel> total = page->findChild<QLabel*>(u"vazovevTotal"_s);
    const QPointer<QWidget> day = page->findChild<QWidget*>(u"vazovevDate"_s);
    ASSERT_TRUE(confirm && total && day);
    // Another day's figures arrive while the cashier holds Confirm.
    backend.addRule({.path = dayPath, .body = envelope(Json::object({{"cost", 3.0}, {"date", "2024-05-01"},
                                                                      {"createTime", "2024-05-02 01:00:00"}, {"oidcount", 2},
                                                                      {"settledDaily", true}, {"total", 4.5}}))});
    QWidget* top = confirm->window();
    const QPoint at = confirm->mapTo(top, confirm->rect().center());
    // Sent to the window at the button's place, so the press is delivered the way a cashier's
    // would be, and it stays down until the release below.
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
    page->fetchDailyData(page->day());
    ASSERT_TRUE(test::waitFor([&] { return page->data().total == 4.5; }));
    // Runs deletions put off with deleteLater() now; without this a replaced widget could still be
    // alive and the check below would pass wrongly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(confirm && total && day) << "the page was made anew under the finger";
    EXPECT_TRUE(total->text().contains(u"4.5"_s)) << total->text().toStdString();
    auto* settled = page->findChild<QLabel*>(u"vazovevSettled"_s);
    ASSERT_TRUE(settled);
    EXPECT_TRUE(settled->isVisibleTo(page));
    // Released at the point of the press, so the button has to take both as one tap and open the
    // alert.
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<KeloAlertCustom*>(navigator->topRoute()) != nullptr; }))
        << "the press that spanned the answer still taps";
    navigator->pop();

    // A quick range keeps the filter's widgets and shows its dates.
    auto* d = new VazovevDailySettlementRecordsDialog;
    KeloNavigator::showDialog(host, d);
    const QPointer<QWidget> quick = d->findChild<QWidget*>(u"vazovevRecordsQuick"_s);
    const QPointer<KeloCalendarFilter> calendar = d->findChild<KeloCalendarFilter*>(u"vazovevRecordsCalendar"_s);
    ASSERT_TRUE(quick && calendar);
    d->chooseQuick(7);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(quick && calendar) << "the filter was made anew under the finger";
    // Seven days including today start six days back.
    EXPECT_TRUE(calendar->datesText().contains(keloDayText(kelo::Clock::now().addDays(-6))))
        << calendar->datesText().toStdString();
}

// Another range empties the records and asks for its first page: the grid
// there is stays, empty with its loading row, until that page answers.
// "No daily records" is for a range that has none, once its answer came.
TEST_F(DailySettlementTest, a_new_range_keeps_the_grid_while_it_loads_and_says_no_records_only_once_answered) {
    const QString path = u"api/store/v1/assistant/vazovevPsi/vazovevPsiDailyRecord"_s;
    fixture::FixtureRule records;
    records.path = path;
    records.respond = [](const fixture::RecordedRequest& r) {
        // The days of the year 2000 had no closes.
        const bool none = r.queryValue(u"startTime").value_or(QString()).startsWith(u"2000"_s);
        Json::Array rows;
        // A range from 2000 gets no rows and a count of 0; other ranges get a full page of 20 out
        // of 45.
        for (int i = 0; i < (none ? 0 : 20); ++i)
            rows.push_back(Json::object({{"dailyDate", "2024-05-01"}, {"id", i}, {"operatorMobile", "139"}, {"operatorName", "王"},
                                         {"orderCost", 1.0}, {"orderOidcount", 1}, {"orderTotal", 1.0}, {"storeId", 1}}));
        return fixture::FixtureReply{.body = envelope(Json::object({{"count", none ? 0 : 45}, {"list", Json(std::move(rows))}}))};
    };
    backend.addRule(records);
    show(new QWidget);
    auto* d = new VazovevDailySettlementRecordsDialog;
    KeloNavigator::showDialog(host, d);
    ASSERT_TRUE(test::waitFor([&] { return d->records().size() == 20; }));
    test::settleInput();
    const QPointer<KeloTable> grid = d->findChild<KeloTable*>(u"vazovevRecordsGrid"_s);
    ASSERT_TRUE(grid);
    // Looks at visibility and not mere presence, since an empty-state widget may exist while
    // hidden.
    auto noRecordsShown = [&] {
        for (KeloNoData* none : d->findChildren<KeloNoData*>())
            if (none->isVisibleTo(d)) return true;
        return false;
    };
    EXPECT_FALSE(noRecordsShown());
    // The next range's first page does not come yet: the cashier taps "Last 7 Days".
    backend.addRule({.path = path, .action = fixture::FixtureAction::Stall, .times = 1});
    auto* quick = d->findChild<KeloButtonRadioGroup*>(u"vazovevRecordsQuick"_s);
    ASSERT_NE(quick, nullptr);
    QWidget* top = quick->window();
    // The middle of the first segment, which is the 7-day choice.
    const QPoint at = quick->mapTo(top, QPoint(quick->segmentWidth(0) / 2, quick->height() / 2));
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
    test::settleInput();
    // The first range's page and the new range's; the second is the one that stalls, so the checks
    // below see the dialog in the middle of its load.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(path).size() == 2; }));
    test::settleInput();
    EXPECT_TRUE(d->loading());
    EXPECT_TRUE(d->records().isEmpty());
    EXPECT_FALSE(noRecordsShown()) << "no records claimed while the page loads";
    ASSERT_TRUE(grid) << "the grid was made anew for the new range";
    EXPECT_TRUE(grid->isVisibleTo(d));
    // records_ being empty is not enough: the kept grid must have dropped its rows too.
    EXPECT_EQ(grid->rowCount(), 0) << "the former range's rows are gone";
    // A range without closes: once its answer came, the empty state.
    d->setRange({QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2000, 1, 2), QTime(0, 0))});
    // setRange() has set loading_ again before it returns, so this waits for the new range's
    // answer. The stalled load belongs to an earlier generation and can no longer clear the flag.
    ASSERT_TRUE(test::waitFor([&] { return !d->loading(); }));
    test::settleInput();
    EXPECT_TRUE(noRecordsShown());
}
