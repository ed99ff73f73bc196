// The area and table summary against the fixture back-end: the body it
// sends, the totals row and 30 rows a page appended, the columns by
// dimension, the cell texts, the newest filter winning, and screenshots in
// both languages.
#include "pages/desk/api/desk_no_manage_api.h"
#include "pages/desk/deskno/state/deskno_page_state.h"
#include "pages/finance/desk/desk_summary.h"
#include "pages/finance/tests/finance_report_test.h"
#include "provider/app_wide/app_state_providers.h"
#include "pages/finance/widgets/finance_filter.h"
#include "support/cashier.h"
#include "widgets/business/small_business_widgets.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_table.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

using finance_test::envelope;

// Starts from an empty item so that every field is present, then sets those the tests look at. Odd
// numbers get an area and even ones an empty one, which the grid must show as unassigned. serve()
// uses number 0 for the totals.
Json desk(qint64 i) {
    Json::Object o;
    AreaDeskTurnoverListItem item;
    Json e = item.toJson();
    e.set(u"deskName"_s, Json(u"A%1"_s.arg(i)));
    e.set(u"areaName"_s, Json(i % 2 ? u"大厅"_s : u""_s));
    e.set(u"floorName"_s, Json(u"一楼"_s));
    e.set(u"turnover"_s, Json(120.0));
    e.set(u"actualIncome"_s, Json(88.5));
    e.set(u"openTableRate"_s, Json(50.0));
    e.set(u"turnoverRate"_s, Json(33.25));
    e.set(u"openTableNum"_s, Json(i));
    return e;
}

// The store's desks, which the report asks for as it opens.
const QString kStoreDeskListPath = u"api/store/v1/desk/store-desk-list"_s;

// Areas alternate as in desk(), and a count of 0 gives a valid answer with an empty list.
Json storeDesks(qint64 count) {
    BrandStoreDeskList desks{.count = count, .storeName = u"门店"_s};
    for (qint64 i = 1; i <= count; ++i)
        desks.list << BrandStoreDeskListItem{.areaId = i % 2, .areaText = i % 2 ? u"大厅"_s : QString(), .holdNum = 4,
                                             .id = i, .status = 1, .title = u"A%1"_s.arg(i)};
    return envelope(desks.toJson());
}

class DeskSummaryTest : public finance_test::FinanceReportTest {
protected:
    void SetUp() override {
        FinanceReportTest::SetUp();
        // Must be set before a page opens, as the page reads the store id once in its constructor.
        // The 12 comes back in the expected body and query.
        scope.read(storeIdProvider)->setState(12);
        backend.addRule({.path = kStoreDeskListPath, .body = storeDesks(31)});
    }
    // Answers by the page number in the body, or page 1 when there is no body. With a count of 31,
    // page 1 holds desks 1 to 30, page 2 holds desk 31, and a page beyond that is empty.
    void serve(qint64 count, std::chrono::milliseconds delay = {}, int times = -1) {
        backend.addRule({.path = kDeskSummaryPath, .delay = delay, .times = times, .respond = [count](const fixture::RecordedRequest& r) {
                             const qint64 page = r.bodyJson() ? (*r.bodyJson())[u"page"].toInt() : 1;
                             Json::Array list;
                             for (qint64 i = (page - 1) * 30 + 1; i <= std::min(count, page * 30); ++i)
                                 list.push_back(desk(i));
                             return fixture::FixtureReply{.body = envelope(Json::object(
                                                              {{"count", count}, {"list", Json(std::move(list))},
                                                               {"total", desk(0)}, {"totalDeskNum", count}}))};
                         }});
    }
    // Both conditions are needed: loading() is also false before the first fetch, so without the
    // request count the wait could end before anything was asked.
    DeskSummary* open() {
        return openPage<DeskSummary>(page_, [&](DeskSummary* p) {
            return backend.requestsTo(kDeskSummaryPath).size() >= 1 && !p->resp()->loading();
        });
    }
    QPointer<DeskSummary> page_;
};

}  // namespace

TEST_F(DeskSummaryTest, thirty_one_tables_load_in_two_pages_under_the_totals_row) {
    serve(31);
    DeskSummary* page = open();
    // The whole body is compared, so a new, missing or reordered field fails here.
    EXPECT_EQ(backend.requestsTo(kDeskSummaryPath).first().body,
              R"({"storeId":12,"time":["2024-03-07","2024-03-07"],"deskIds":[],"page":1,"pageSize":30,"dimension":1,"timeType":3})");
    ASSERT_TRUE(page->grid());
    // The totals row and the 30 desks of page 1.
    EXPECT_EQ(page->grid()->rowCount(), 31);
    EXPECT_EQ(page->grid()->value(0, u"sn"_s).toString(), t().finance.shared.table.total);
    EXPECT_EQ(page->grid()->value(0, u"deskName"_s).toString(), u"—"_s);
    // Row 2 is desk 2, since the totals take row 0; its even number means an empty area.
    EXPECT_EQ(page->grid()->value(2, u"areaName"_s).toString(), t().desk.common.unassignedArea);
    // The signal is sent by hand, so the test does not depend on how far the grid must scroll to
    // send it.
    emit page->grid()->loadMore();
    ASSERT_TRUE(test::waitFor([&] { return page->grid()->rowCount() == 32; }));
    // The numbering goes on over the page border: the last row has index 31 and number 31, the
    // totals row making up for counting from 0.
    EXPECT_EQ(page->grid()->value(31, u"sn"_s).toLongLong(), 31);
    EXPECT_FALSE(page->resp()->more());
    // Opening the report asked for the store's desks once too.
    EXPECT_TRUE(test::waitFor([&] { return backend.requestsTo(kStoreDeskListPath).size() == 1; }));
    EXPECT_EQ(backend.requestsTo(kStoreDeskListPath).first().query, u"areaId=-1&page=1&pageSize=9999&storeId=12"_s);
}

TEST_F(DeskSummaryTest, the_columns_follow_the_dimension_and_the_cells_their_kind) {
    // Each wider grouping loses one name column: first the desk, then the area.
    EXPECT_EQ(DeskSummary::columnKeys(1).size(), 19);
    EXPECT_EQ(DeskSummary::columnKeys(2).size(), 18);
    EXPECT_EQ(DeskSummary::columnKeys(3).size(), 17);
    EXPECT_FALSE(DeskSummary::columnKeys(3).contains(u"areaName"_s));
    struct Case {
        QString column;
        QVariant value;
        QString text;
    };
    // The type of each value is part of the case: the doubles pass through the number format,
    // while the qint64 4 goes out as plain text.
    for (const Case& c : {Case{u"openTableRate"_s, 50.0, u"50%"_s}, Case{u"turnoverRate"_s, 33.25, u"33.25%"_s},
                          Case{u"turnover"_s, 120.0, u"120"_s}, Case{u"actualIncome"_s, 88.5, u"88.5"_s},
                          Case{u"deskName"_s, u""_s, u"—"_s}, Case{u"diningNum"_s, qint64(4), u"4"_s},
                          Case{u"deskName"_s, QVariant(), u"—"_s}})
        EXPECT_EQ(deskSummaryCellText(c.column, c.value), c.text) << c.column.toStdString();
}

TEST_F(DeskSummaryTest, a_dimension_chosen_while_a_page_loads_shows_its_own_first_page) {
    // The delay keeps each answer on its way long enough for the next change to overtake it.
    serve(31, std::chrono::milliseconds(250));
    DeskSummary* page = open();
    // Forgets the request made on opening, so the counts and the index below start with dimension
    // 2.
    backend.clearRequests();
    EXPECT_TRUE(page->req()->set(u"dimension"_s, 2));
    // Waits until the request for dimension 2 has gone out, so that the change to 3 really meets a
    // load in flight.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kDeskSummaryPath).size() == 1; }));
    EXPECT_TRUE(page->req()->set(u"dimension"_s, 3));
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kDeskSummaryPath).size() == 2; }));
    // An overtaken answer returns before it clears the loading flag, so this can only come true
    // through the answer for dimension 3.
    ASSERT_TRUE(test::waitFor([&] { return !page->resp()->loading(); }));
    EXPECT_TRUE(backend.requestsTo(kDeskSummaryPath)[1].body.contains(R"("dimension":3)"));
    // Text is refused even when it reads as a number; the dimension must be an integer.
    EXPECT_FALSE(page->req()->set(u"dimension"_s, u"2"_s));
}

// Answers arriving while the cashier works the grid: a press on a column's
// tip, the grid scrolled sideways and down, the dimension select open. The
// grid, its header and the select stay; the rows take the answer in place.
TEST_F(DeskSummaryTest, answers_keep_the_grid_its_scroll_places_a_press_on_a_tip_and_an_open_dimension_select) {
    serve(31);
    DeskSummary* page = open();
    // A QPointer turns null when its object is deleted, which is how the checks below notice a
    // grid made anew.
    QPointer<KeloTable> grid = page->grid();
    ASSERT_TRUE(grid);
    // Builds the condition to wait for: more requests than the given number, and none still
    // loading. The number is taken as the argument is evaluated, before the reload starts, so an
    // earlier answer can't satisfy it.
    const auto answered = [&](qsizetype asked) {
        return [&, asked] { return backend.requestsTo(kDeskSummaryPath).size() > asked && !page->resp()->loading(); };
    };
    const auto asked = [&] { return backend.requestsTo(kDeskSummaryPath).size(); };
    TableHeaderTitle* tip = nullptr;
    // Takes the first tip that is visible, since a press needs a header on the screen.
    for (auto* t : grid->findChildren<TableHeaderTitle*>())
        if (t->hasTip() && t->isVisible() && !tip) tip = t;
    ASSERT_TRUE(tip);
    // The press begins before the reload and ends after its answer, so a header replaced in
    // between would lose the tap.
    const test::Pressed pressed =
        test::pressAcross<KeloTapArea>(tip, [&] { page->resp()->fetch(true); }, answered(asked()));
    EXPECT_TRUE(pressed.kept) << "the header was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1) << "the tip opens once";
    // The tap has opened the tip, which would otherwise lie over the grid in the steps that
    // follow.
    closeDialogs();
    ASSERT_TRUE(grid) << "the grid was made anew";

    QScrollBar* sideways = grid->horizontalArea()->horizontalScrollBar();
    // A scroll bar clamps its value to its maximum, so without this room the position of 300 could
    // never be reached, let alone kept.
    ASSERT_GT(sideways->maximum(), 300);
    const test::Scrolled across =
        test::scrollThenReload(sideways, 300, [&] { page->resp()->fetch(true); }, answered(asked()));
    ASSERT_TRUE(across.arrived);
    EXPECT_EQ(across.after, 300);
    QScrollBar* down = grid->scrollController();
    ASSERT_GT(down->maximum(), 150);
    const test::Scrolled scrolled =
        test::scrollThenReload(down, 150, [&] { page->resp()->fetch(true); }, answered(asked()));
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.after, 150);
    EXPECT_EQ(page->grid(), grid.data()) << "the grid was made anew";
    // The reloads fetched page 1 again and put its 30 rows in place of the old ones, not behind
    // them.
    EXPECT_EQ(grid->rowCount(), 31);

    QPointer<KeloFormSelect> dimension = page->findChild<KeloFormSelect*>(u"deskSummaryDimension"_s);
    ASSERT_TRUE(dimension);
    // A quick date choice alters the request but not the dimension, so the answer must leave both
    // the columns and the open select alone.
    const bool stays = test::selectStaysOpen(
        dimension, [&] { return dimension && dimension->isOpen(); },
        [&] { page->findChild<FinanceFilter*>()->quickTimeChange(1); }, answered(asked()));
    EXPECT_TRUE(stays);
    ASSERT_TRUE(dimension) << "the select was made anew";
    dimension->closeMenu();
    EXPECT_EQ(page->grid(), grid.data());
}

TEST_F(DeskSummaryTest, screenshots_by_table_and_empty) {
    // The report as the cashier sees it: the store's desks came, no toast.
    const auto opened = [&](qsizetype desks) {
        // ASSERT_TRUE returns from the function it stands in, so it needs a lambda without a
        // result; a failure ends only this lambda.
        return [&, desks] {
            open();
            // The desks come by a request of their own, which open() does not wait for.
            ASSERT_TRUE(test::waitFor([&] { return scope.read(storeDeskNoLsProvider)->state().size() == desks; }));
            test::settleInput();
            EXPECT_EQ(toast(), QString());
        };
    };
    serve(31);
    inBothLanguages(u"finance_desk_summary"_s, opened(31));
    // This also drops the desk list rule from SetUp(), so each round below has to add it again.
    backend.clearRules();
    backend.addRule({.path = kStoreDeskListPath, .body = storeDesks(0)});
    serve(0);
    inBothLanguages(u"finance_desk_summary_empty"_s, opened(0));
    // The load-more row while the next page is on its way (it never comes).
    backend.clearRules();
    backend.addRule({.path = kStoreDeskListPath, .body = storeDesks(31)});
    backend.addRule({.path = kDeskSummaryPath, .action = fixture::FixtureAction::Stall});
    inBothLanguages(u"finance_desk_summary_load_more"_s, [&] {
        // Answers a single request, so page 1 arrives and the request for page 2 falls to the
        // stalled rule. It stands inside the lambda because each language needs a fresh one.
        serve(31, {}, 1);
        DeskSummary* page = open();
        QScrollBar* down = page->grid()->scrollController();
        down->setValue(down->maximum());
        emit page->grid()->loadMore();
        ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kDeskSummaryPath).size() >= 2 && page->resp()->loading(); }));
        // open() and the wait above count requests from zero, so the run in the next language must
        // not find those of this one.
        backend.clearRequests();
    });
}
