// The goods sales report on screen against the fixture back-end: the tables
// page, sort by a header tap and load on their tab, their columns follow the
// modes, the refund labels read in the current language, the pickers hand
// over what was chosen, and screenshots of every tab and picker in both
// languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/finance/goods/goods_summary.h"
#include "pages/finance/goods/widgets/finance_goods_selectors.h"
#include "pages/finance/goods/widgets/goods_summary_tables.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/tests/finance_report_test.h"
#include "pages/finance/widgets/finance_filter.h"
#include "provider/app_wide/app_state_providers.h"
#include "support/cashier.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_multi_picker.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_theme.h"

#include <QScrollArea>
#include <QScrollBar>
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tabs.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Both the fixed answers and the computed goods pages below are wrapped here. The argument is
// taken by value and moved in, so a caller can pass a large list without a second copy.
Json envelope(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

// Builds one goods row whose name and whole-number fields carry n, so rows can be told apart,
// while amounts and rates are a fixed 12.5. goodsRow(7) is named "奶茶 7" with saleNum 7 and
// salePrice 12.5. The table test relies on 12.5 being shown as "12.5" for an amount and "12.5%"
// for a rate.
Json goodsRow(qint64 n) {
    Json::Object o;
    for (const char* k : {"categoryName", "organizationText", "storeCode", "storeName", "tagName"})
        o.emplace_back(QString::fromLatin1(k), Json(u"x"_s));
    o.emplace_back(u"goodsName"_s, Json(u"奶茶 %1"_s.arg(n)));
    o.emplace_back(u"optionName"_s, Json(u"大杯"_s));
    for (const char* k : {"goodsId", "refundAllTotalNum", "refundOnlyTotal", "refundTotal", "relevanceOrderNum",
                          "saleNum", "saleType", "total"})
        o.emplace_back(QString::fromLatin1(k), Json(n));
    for (const char* k : {"discountAfterAveragePrice", "discountBeforeAveragePrice", "discountPrice",
                          "discountPriceRate", "orderRate", "refundAllTotalNumRate", "refundAllTotalRate",
                          "refundOnlyNumRate", "refundOnlyRate", "refundTotalNumRate", "refundTotalRate",
                          "revenuePrice", "revenuePriceRate", "salePrice", "salePriceRate", "saleRate", "salesKCount",
                          "totalRate"})
        o.emplace_back(QString::fromLatin1(k), Json(12.5));
    return Json(std::move(o));
}

// Fills the overview with one value per key, so a card's expected text needs no lookup: the first
// card must read "12".
Json overview() {
    Json::Object o;
    for (const char* k :
         {"discountPrice", "discountPriceCompare", "discountRate", "discountRateCompare", "eatinCount", "eatinRate",
          "goodsPayPrice", "goodsPayPriceRate", "ingredientPayPrice", "ingredientPayPriceRate", "packagePayPrice",
          "packagePayPriceRate", "payPrice", "payPriceCompare", "refundCount", "refundCountCompare",
          "refundCountRate", "refundGoodsCount", "refundGoodsCountRate", "refundOnlyCount", "refundOnlyCountRate",
          "refundOnlyPrice", "refundOnlyOriginalPrice", "refundPrice", "refundPriceCompare", "selffetchCount",
          "selffetchRate", "sellCount", "sellCountCompare", "sellPrice", "sellPriceCompare", "takeoutCount",
          "takeoutRate", "thirdTakeoutCount", "thirdTakeoutRate", "thirdSelffetchCount", "thirdSelffetchRate"}) {
        const QString key = QString::fromLatin1(k);
        // Keys ending in "Compare" hold an object with two rates instead of a number. One rate is
        // negative and one positive, so the comparison rows have both a fall and a rise to draw.
        o.emplace_back(key, key.endsWith(u"Compare") ? Json::object({{"weekRate", -2.5}, {"yesterdayRate", 12.5}})
                                                     : Json(qint64(12)));
    }
    return Json(std::move(o));
}

// Wraps a list that fits on one page, with count equal to its length. The entries of a braced list
// are evaluated left to right, so count is read before the list is moved from; "count" has to stay
// ahead of "list".
Json smallReport(Json::Array list) {
    return envelope(Json::object({{"count", qint64(list.size())}, {"list", Json(std::move(list))},
                                  {"total", Json::object({{"saleTypeText", ""}, {"storeId", 12}})}}));
}

// On the reports' fixed day, so the filter's dates and the pictures never
// read the day the suite runs.
class GoodsSummaryPageTest : public finance_test::FinanceReportTest {
protected:
    // The base SetUp runs first because the scope and the back-end used here belong to it. Store
    // 12 is the current store for the whole suite, and the category picker test expects that
    // number in its query.
    void SetUp() override {
        FinanceReportTest::SetUp();
        scope.read(storeIdProvider)->setState(12);
        backend.addRule({.path = GoodsSummaryApi::kOverviewPath, .body = envelope(overview())});
        // Computes each page of a 45-row goods list from the page number in the request, 20 rows a
        // page. A request without a JSON body is answered as page 1.
        backend.addRule({.path = GoodsSummaryApi::kGoodsPath, .respond = [](const fixture::RecordedRequest& r) {
                             const qint64 page = r.bodyJson() ? (*r.bodyJson())[u"page"].toInt() : 1;
                             Json::Array list;
                             // Page 1 gives rows 1 to 20, page 2 rows 21 to 40 and page 3 rows 41
                             // to 45, where the cap of 45 cuts it short. A page past the third
                             // gives an empty list.
                             for (qint64 i = (page - 1) * 20 + 1; i <= std::min<qint64>(45, page * 20); ++i)
                                 list.push_back(goodsRow(i));
                             // The totals row comes with every page and is counted by the report's
                             // rowCount. This is why the tests wait for 21, 41 and 46 rows rather
                             // than 20, 40 and 45.
                             return fixture::FixtureReply{.body = envelope(Json::object(
                                                              {{"count", 45}, {"list", Json(std::move(list))},
                                                               {"total", goodsRow(0)}}))};
                         }});
        // The four smaller reports answer with a single row each. One row is enough for the tests
        // that wait for rowCount to rise above 0 after a tab change.
        backend.addRule({.path = GoodsSummaryApi::kSpecPath,
                         .body = smallReport({Json::object({{"optionName", "杯型"}, {"optionValue", "大杯"},
                                                            {"saleNum", 3}, {"salePrice", 36.0},
                                                            {"saleTypeText", "单品"}, {"storeId", 12}})})});
        backend.addRule({.path = GoodsSummaryApi::kIngredientPath,
                         .body = smallReport({Json::object({{"ingredientCategoryName", "小料"},
                                                            {"ingredientName", "珍珠"}, {"goodsId", 7},
                                                            {"saleNum", 4}, {"saleRate", 40.0}})})});
        backend.addRule({.path = GoodsSummaryApi::kCatePath,
                         .body = smallReport({Json::object({{"categoryName", "奶茶"}, {"categoryName2", "经典"},
                                                            {"goodsSaleNum", 9}, {"income", 88.5}})})});
        // Here categoryName is an array of two names, where the goods and category rows carry a
        // plain string, so the refund table is fed the other form of that field.
        backend.addRule({.path = GoodsSummaryApi::kRefundPath,
                         .body = smallReport({Json::object({{"goodsName", "奶茶"}, {"goodsId", 7}, {"refundType", 2},
                                                            {"refundTypeText", "退款退货"}, {"saleType", 1},
                                                            {"categoryName", Json::array({"奶茶", "经典"})},
                                                            {"refundTotal", 1}, {"refundRate", 5.0}})})});
        // Three goods that differ in what the picker looks at: a plain one, one that belongs to
        // store 12 and one marked deleted through delState. The picker test counts 3 with the
        // deleted one and 2 without it.
        backend.addRule({.path = u"api/goods/v1/goods/get-list"_s,
                         .body = envelope(Json::object(
                             {{"count", 3},
                              {"statusNum", Json::object({{"putawayNum", 3}, {"soldOutNum", 0}})},
                              {"list", Json::array({Json::object({{"id", 1}, {"name", "珍珠奶茶"}}),
                                                    Json::object({{"id", 2}, {"name", "门店特调"}, {"storeId", 12}}),
                                                    Json::object({{"id", 3}, {"name", "旧款"}, {"delState", true}})})}}))});
        // An empty catalogue by default, which the no-data toast test depends on. The picker
        // screenshots replace it with a filled one.
        backend.addRule({.path = u"api/goods/v1/category/get-list"_s,
                         .body = envelope(Json::object({{"count", 0}, {"list", Json::array({})}}))});
    }
    // Gives a fresh page with its first rows in, and may be called several times in one test.
    // Pointers from an earlier call are dead afterwards, since the old page is deleted here. The
    // wait uses EXPECT because a fatal gtest assertion can only stand in a function returning
    // void, so after a timeout the caller still gets the page.
    GoodsSummary* open() {
        // Dialogs left open by an earlier run are closed first, each with 250 ms to go away. The
        // limit of three keeps a dialog that refuses to close from hanging the test, and the cast
        // keeps any other kind of route from being popped.
        for (int i = 0; i < 3 && qobject_cast<KeloDialogLayout*>(navigator->topRoute()); ++i) {
            navigator->pop();
            test::spin(std::chrono::milliseconds(250));
        }
        // On the first call the QPointer is null and the delete does nothing.
        delete page_;
        page_ = new GoodsSummary(host);
        place(page_.data(), true);
        // A fixed size makes wrapping, scroll ranges and pictures repeatable. Several tests need
        // the content to be larger than this, or there would be nothing to scroll.
        page_->setFixedSize(1024, 768 - 60);
        EXPECT_TRUE(test::waitFor([&] { return page_->state()->detail()->rowCount() > 0; }));
        return page_;
    }
    // Returns the open picker or null. Pending deletions are carried out first, so that a dialog
    // already closed but not yet destroyed is not taken for the open one.
    KeloMultiPickerDialog* pickerDialog() {
        test::flushDeletes();
        return navigator->findChild<KeloMultiPickerDialog*>();
    }
    // Looks the table up at each call instead of keeping it, because a tab change puts another
    // table in its place. It is null when the current widget is not a GoodsReportTable.
    GoodsReportTable* table() const { return qobject_cast<GoodsReportTable*>(page_->tables()->table()); }
    // Turns null by itself when the page is destroyed, which lets open() delete it without
    // tracking who did so before.
    QPointer<GoodsSummary> page_;
};

}  // namespace

// The overview's answer to a new channel arriving while the cashier has
// scrolled down with a card's hint open: the cards stay, the hint stays up
// and the report stays where it was.
TEST_F(GoodsSummaryPageTest, an_overview_answer_keeps_the_cards_an_open_hint_and_the_scroll_place) {
    GoodsSummary* page = open();
    auto* preview = page->findChild<GoodsSummaryPreview*>();
    ASSERT_TRUE(preview);
    // Collects the comparison cards first and the table cards after them. The order matters: the
    // test later reads index 0 as a comparison card and index 5 as a table card, and compares card
    // by card at the same index.
    const auto shownCards = [preview] {
        QList<QWidget*> out;
        for (auto* c : preview->findChildren<FinanceDataCompareCard*>()) out << c;
        for (auto* c : preview->findChildren<FinanceTableCard*>()) out << c;
        return out;
    };
    const QList<QWidget*> cards = shownCards();
    ASSERT_EQ(cards.size(), 8);
    // Guarded pointers turn null when a card is destroyed. Raw ones could not show this, and a new
    // card might even be given the old address.
    QList<QPointer<QWidget>> held(cards.begin(), cards.end());
    auto* sales = qobject_cast<FinanceDataCompareCard*>(cards[0]);
    ASSERT_TRUE(sales);
    test::tapThroughWindow(sales->hint());
    ASSERT_TRUE(sales->hint()->isBubbleShown());
    QScrollBar* bar = page->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The count from before the change tells the new answer from the old state. Checking only that
    // nothing is loading would already hold before the request has gone out.
    const qsizetype asked = backend.requestsTo(GoodsSummaryApi::kOverviewPath).size();
    // The target is capped at the bar's maximum, since a larger value would be clamped by the
    // scroll bar anyway. Choosing a channel is the change that makes the overview load again.
    const test::Scrolled scrolled = test::scrollThenReload(
        bar, std::min(bar->maximum(), 120), [&] { page->filter()->channelSelect()->choose(3); },
        [&] { return backend.requestsTo(GoodsSummaryApi::kOverviewPath).size() > asked && !page->state()->overview()->loading(); });
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_GT(scrolled.before, 0);
    EXPECT_EQ(scrolled.after, scrolled.before);
    // value(i) gives null instead of failing when fewer cards are left, so a lost card shows up as
    // a mismatch at its index.
    for (int i = 0; i < held.size(); ++i) EXPECT_EQ(held[i].data(), shownCards().value(i)) << i;
    // Two nulls would have passed the comparison above. This check also has to come before the
    // next lines, which use the raw pointer to the same card.
    ASSERT_TRUE(held[0]) << "the card was made anew";
    EXPECT_TRUE(sales->hint()->isBubbleShown());
    EXPECT_EQ(sales->value(), u"12"_s);
    EXPECT_EQ(qobject_cast<FinanceTableCard*>(shownCards().value(5))->texts().size(), 4 * 3);
    // A language switch keeps the cards too.
    for (AppLocale locale : {AppLocale::en, AppLocale::zh}) {
        // English comes first and Chinese last, so the loop ends in the language it began with.
        // The expected title is read through t() after the switch and so follows it.
        LocaleSettings::instance().setLocale(locale);
        test::settleInput();
        for (int i = 0; i < held.size(); ++i) EXPECT_TRUE(held[i]) << i;
        EXPECT_EQ(qobject_cast<FinanceDataCompareCard*>(shownCards().value(0))->label(),
                  t().finance.goodsSummary.preview.cards.goodsSales.title);
    }
    // The overview as it opens, in both languages.
    inBothLanguages(u"finance_goods_summary_overview"_s, [&] { open(); });
    // The locale sits in a shared instance that outlives the page, so it is put back to Chinese
    // explicitly.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(GoodsSummaryPageTest, the_goods_table_shows_the_totals_row_pages_on_and_sorts_by_a_header_tap) {
    GoodsSummary* page = open();
    GoodsReportTable* goods = table();
    ASSERT_TRUE(goods);
    EXPECT_EQ(goods->rowTexts(0).first(), t().finance.shared.table.total);
    // The fixture sends 0 for this field in the totals row, yet the cell must show a dash. The
    // column is found by its key, so a change in column order does not break the check; a key that
    // is missing gives an empty text and fails.
    EXPECT_EQ(goods->rowTexts(0).value(goods->columnKeys().indexOf(u"relevanceOrderNum"_s)), u"-"_s);
    // Row 0 is the totals row, so the first goods is row 1. The same 12.5 gets a percent sign in a
    // rate column and none in an amount column.
    EXPECT_EQ(goods->rowTexts(1).value(goods->columnKeys().indexOf(u"saleRate"_s)), u"12.5%"_s);
    EXPECT_EQ(goods->rowTexts(1).value(goods->columnKeys().indexOf(u"salePrice"_s)), u"12.5"_s);
    EXPECT_EQ(goods->grid()->spec().frozenColumns, 2);
    EXPECT_TRUE(goods->grid()->spec().columnDividers) << "grid lines in both directions";
    EXPECT_EQ(goods->grid()->height(), 496) << "21 rows capped at 768 − 272";
    // The grid's signal is raised directly, which tests the paging without depending on scroll
    // positions. The report then holds 1 + 40 rows, while the grid itself counts just the 40
    // goods.
    emit goods->grid()->loadMore();
    ASSERT_TRUE(test::waitFor([&] { return page->state()->detail()->rowCount() == 41; }));
    EXPECT_EQ(goods->grid()->rowCount(), 40) << "page 2 appended under the totals row";

    // From here the exact number of requests is checked, so the two page loads so far must not be
    // in the list.
    backend.clearRequests();
    goods->tapHeader(u"salePrice"_s);
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(GoodsSummaryApi::kGoodsPath).size() == 1; }));
    Json body = *backend.requestsTo(GoodsSummaryApi::kGoodsPath).first().bodyJson();
    // The column key salePrice is sent as sale_price. The first tap gives sortType 1 and a second
    // tap on the same header gives 2, and the list starts over at page 1 although two pages were
    // already loaded.
    EXPECT_EQ(body[u"sort"].toString(), u"sale_price"_s);
    EXPECT_EQ(body[u"sortType"].toInt(), 1);
    EXPECT_EQ(body[u"page"].toInt(), 1);
    // The request is counted as soon as it is sent, which may be before its answer is in. The
    // second tap waits for that answer, so it acts on a settled table.
    ASSERT_TRUE(test::waitFor([&] { return !page->state()->detail()->loading(); }));
    table()->tapHeader(u"salePrice"_s);
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(GoodsSummaryApi::kGoodsPath).size() == 2; }));
    EXPECT_EQ((*backend.requestsTo(GoodsSummaryApi::kGoodsPath)[1].bodyJson())[u"sortType"].toInt(), 2);
}

// Answers of the goods table arriving while the cashier works it: a press on
// a sort mark held across an answer, the grid scrolled sideways and down
// while the same report is read again (the title's refresher) or its next
// page comes. The grid, its header and its scroll places stay; a new sort
// shows its first page from the grid's top, the same grid, still sideways.
TEST_F(GoodsSummaryPageTest, answers_to_the_same_report_keep_the_goods_grid_its_scroll_places_a_new_sort_its_top) {
    GoodsSummary* page = open();
    // Stays valid for as long as the grid lives and turns null if an answer replaces it, which the
    // checks below look at.
    QPointer<KeloTable> grid = table()->grid();
    ASSERT_TRUE(grid);
    GoodsReportRpBase* rp = page->state()->detail();
    const auto asked = [&] { return backend.requestsTo(GoodsSummaryApi::kGoodsPath).size(); };
    // Makes a condition that holds once a request newer than the given count has gone out and its
    // load has ended. The argument asked() is evaluated when the condition is made, before the
    // reload starts, so an idle report is not mistaken for an answered one.
    const auto answered = [&](qsizetype before) {
        return [&, before] { return asked() > before && !rp->loading(); };
    };
    // Reads the same report again with unchanged parameters, so nothing about the rows gives the
    // grid a reason to move.
    const auto reload = [&] { page->state()->req()->dataFetch(); };
    auto* mark = grid->findChild<KeloTapArea*>(u"goodsSort_saleNum"_s);
    ASSERT_TRUE(mark);
    // The press begins before the reload and is released after its answer. If the header were
    // rebuilt in between, the release would reach another widget and no tap would be counted.
    const test::Pressed pressed = test::pressAcross<KeloTapArea>(mark, reload, answered(asked()));
    EXPECT_TRUE(pressed.kept) << "the header was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    // The tap that was just counted starts a load of its own. It has to be over before the scroll
    // steps take their request counts.
    ASSERT_TRUE(test::waitFor([&] { return !rp->loading(); }));
    EXPECT_EQ(rp->sortColumn(), u"saleNum"_s) << "the tap sorted";
    ASSERT_TRUE(grid) << "the grid was made anew";

    QScrollBar* sideways = grid->horizontalArea()->horizontalScrollBar();
    // The bar must reach beyond 300, or the value would be clamped and the comparison with 300
    // below would fail for the wrong reason.
    ASSERT_GT(sideways->maximum(), 300);
    const test::Scrolled across = test::scrollThenReload(sideways, 300, reload, answered(asked()));
    ASSERT_TRUE(across.arrived);
    EXPECT_EQ(across.after, 300);
    QScrollBar* down = grid->scrollController();
    ASSERT_GT(down->maximum(), 120);
    const test::Scrolled scrolled = test::scrollThenReload(down, 120, reload, answered(asked()));
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.after, 120);
    // Down to the grid's end: its next page comes under the place scrolled to.
    const test::Scrolled paged = test::scrollThenReload(down, down->maximum(), {}, [&] {
        return rp->rowCount() == 41 && !rp->loading();
    });
    ASSERT_TRUE(paged.arrived);
    // Shows that the grid really moved on from the 120 of the step before. Equal positions alone
    // would also hold if the scroll had done nothing.
    EXPECT_GT(paged.before, 120);
    EXPECT_EQ(paged.after, paged.before);
    EXPECT_EQ(sideways->value(), 300);

    // A new sort, tapped on a mark in view: its first page, from the top.
    auto* amount = grid->findChild<KeloTapArea*>(u"goodsSort_salePrice"_s);
    ASSERT_TRUE(amount);
    const qsizetype before = asked();
    test::tapThroughWindow(amount);
    ASSERT_TRUE(test::waitFor(answered(before)));
    test::settleInput();
    EXPECT_EQ(rp->sortColumn(), u"salePrice"_s) << "the tap sorted";
    // The totals row and 20 goods: the rows of page 2 are gone and the new order does not get
    // appended to the old list.
    EXPECT_EQ(rp->rowCount(), 21);
    EXPECT_EQ(down->value(), 0);
    EXPECT_EQ(sideways->value(), 300);
    EXPECT_EQ(table()->grid(), grid.data());
    EXPECT_EQ(grid->rowCount(), 20);
    EXPECT_EQ(table()->rowTexts(0).first(), t().finance.shared.table.total);
}

// The cashier at the end of the whole goods list (every page in) makes a new
// list: a sort mark tapped, a sale type of the table's filter, a channel of
// the report's filter. The new list's page 1 shows from the grid's top, and
// no page 2 is asked for before the cashier scrolls to it.
TEST_F(GoodsSummaryPageTest, a_new_sort_or_filter_at_the_goods_grid_s_end_asks_for_page_1_only_and_shows_it_from_the_top) {
    struct Case {
        const char* what;
        // Carries out one action of the cashier that changes the list. It gets both the page and
        // the table because the filters sit in different places.
        std::function<void(GoodsSummary*, GoodsReportTable*)> make;
    };
    const Case cases[] = {
        {"a sort mark tapped",
         [](GoodsSummary*, GoodsReportTable* goods) {
             test::tapThroughWindow(goods->grid()->findChild<KeloTapArea*>(u"goodsSort_saleNum"_s));
         }},
        {"a sale type of the table's filter",
         [](GoodsSummary*, GoodsReportTable* goods) {
             // The first radio group in the table is the row of sale types. The wait further down
             // needs the query to change, so the segment clicked must not be the one already
             // chosen.
             KeloButtonRadioGroup* types = goods->findChildren<KeloButtonRadioGroup*>().value(0);
             QTest::mouseClick(types, Qt::LeftButton, {}, types->segmentRect(0).center());
         }},
        {"a channel of the report's filter",
         [](GoodsSummary* page, GoodsReportTable*) { page->filter()->channelSelect()->choose(3); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with a new page, so the sort or filter of the case before has no
        // influence and the paging below begins at 21 rows.
        GoodsSummary* page = open();
        GoodsReportTable* goods = table();
        ASSERT_TRUE(goods);
        QPointer<KeloTable> grid = goods->grid();
        GoodsReportRpBase* rp = page->state()->detail();
        QScrollBar* down = grid->scrollController();
        // Two trips to the end bring in the remaining pages: 1 + 40 rows, then 1 + 45. Input is
        // settled before each trip so that the maximum already covers the rows last added.
        for (int rows : {41, 46}) {
            test::settleInput();
            down->setValue(down->maximum());
            ASSERT_TRUE(test::waitFor([&] { return rp->rowCount() == rows && !rp->loading(); })) << rows;
        }
        test::settleInput();
        // The last page made the grid longer, so its end has to be reached once more. Now there is
        // nothing left to load and the position is as far down as it can be.
        down->setValue(down->maximum());
        ASSERT_GT(down->value(), 0);
        ASSERT_FALSE(rp->hasMore());
        // The query of the rows on show serves as their mark. Waiting for it to differ avoids
        // accepting the old list, which is also not loading at the moment the action is made.
        const QByteArray shown = rp->rowsQuery();
        backend.clearRequests();
        c.make(page, goods);
        ASSERT_TRUE(test::waitFor([&] { return rp->rowsQuery() != shown && !rp->loading(); }));
        test::settleInput();  // what the shown page queued
        EXPECT_FALSE(rp->loading()) << "the next page was asked for at once";
        const QList<fixture::RecordedRequest> sent = backend.requestsTo(GoodsSummaryApi::kGoodsPath);
        // Exactly one request may go out. If the new list kept the old position at the end, its
        // page 2 would follow at once and make this two.
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ((*sent.first().bodyJson())[u"page"].toInt(), 1);
        EXPECT_EQ(rp->rowCount(), 21);
        EXPECT_EQ(down->value(), 0);
        EXPECT_EQ(table()->grid(), grid.data()) << "the grid was made anew";
    }
}

// A language switch while the report shows: the filter bar and the overview
// (the comparison rows' labels too) read in the new language at once.
TEST_F(GoodsSummaryPageTest, a_language_switch_leaves_no_chinese_in_the_filter_bar_or_the_overview) {
    GoodsSummary* page = open();
    auto* preview = page->findChild<GoodsSummaryPreview*>();
    ASSERT_TRUE(preview);
    // Without this check the test could pass on a bar that never showed Chinese, for example one
    // whose texts were not found at all.
    ASSERT_FALSE(finance_test::chineseOf(test::paintedTexts(page->filter())).isEmpty()) << "it reads Chinese first";
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    // The painted texts are collected while English is on and judged after the switch back, so the
    // expectations work on copies.
    const QStringList bar = test::paintedTexts(page->filter());
    const QStringList overview = test::paintedTexts(preview);
    saveShot(u"finance_goods_summary_switched_en"_s);  // laid out in English without being reopened
    LocaleSettings::instance().setLocale(AppLocale::zh);
    // An empty list contains no Chinese either, so the bar must have painted something. For the
    // overview, the check for the English "yesterday" label does the same job.
    EXPECT_FALSE(bar.isEmpty());
    EXPECT_EQ(finance_test::chineseOf(bar), QStringList{});
    EXPECT_EQ(finance_test::chineseOf(overview), QStringList{});
    EXPECT_TRUE(overview.contains(AppLocale::en.translations().finance.shared.compare.yesterday))
        << overview.join(u'|').toStdString();
}

// A language switch on every tab: the table's own filter rows (sale types,
// modes, a picker's placeholder and their labels) read in the new language on
// the rows there are, and a chosen mode stays chosen.
TEST_F(GoodsSummaryPageTest, a_language_switch_leaves_no_chinese_in_the_tables_filter_rows) {
    GoodsSummary* page = open();
    for (int tab = 0; tab < 5; ++tab) {
        // Tab 0 is what a new page shows, so only the other tabs need a change and a wait for
        // their rows.
        if (tab) {
            page->tables()->tabs()->changed(tab);
            ASSERT_TRUE(test::waitFor([&] { return page->state()->detail()->rowCount() > 0; })) << tab;
        }
        test::flushDeletes();
        // Reads the texts anew at each call, so the same function serves before and after the
        // switch.
        const auto filterRows = [&] {
            QStringList out;
            for (KeloFormItem* row : page->tables()->table()->findChildren<KeloFormItem*>())
                out << test::paintedTexts(row);
            return out;
        };
        const QList<KeloButtonRadioGroup*> bars = page->tables()->table()->findChildren<KeloButtonRadioGroup*>();
        ASSERT_FALSE(bars.isEmpty()) << tab;
        // Guarded pointers show at the end whether the bars were updated in place or replaced.
        QList<QPointer<KeloButtonRadioGroup>> held(bars.begin(), bars.end());
        // Chooses the last option of the last bar by raising its signal. The value is remembered
        // rather than the label, because the label changes with the language while the value must
        // not.
        emit bars.last()->changed(bars.last()->options().last());
        const QVariant chosen = bars.last()->options().last().value;
        ASSERT_TRUE(test::waitFor([&] { return !page->state()->detail()->loading(); })) << tab;
        ASSERT_FALSE(finance_test::chineseOf(filterRows()).isEmpty()) << tab << ": it reads Chinese first";
        LocaleSettings::instance().setLocale(AppLocale::en);
        test::settleInput();
        const QStringList shown = filterRows();
        // The rows still hold their fields, the wider English labels and buttons too.
        QStringList outside;
        for (KeloFormItem* row : page->tables()->table()->findChildren<KeloFormItem*>())
            outside << finance_test::outsideWidthOf(row);
        page->scrollArea()->verticalScrollBar()->setValue(page->tables()->y());
        saveShot(u"finance_goods_tables_switched_en_%1"_s.arg(tab));  // laid out in English without being reopened
        // Chinese is put back before the assertions that follow, since a fatal one ends the test
        // and would otherwise leave English on.
        LocaleSettings::instance().setLocale(AppLocale::zh);
        test::settleInput();
        EXPECT_FALSE(shown.isEmpty()) << tab;
        EXPECT_EQ(finance_test::chineseOf(shown), QStringList{}) << tab;
        for (const auto& bar : held) ASSERT_TRUE(bar) << tab << ": a filter bar was made anew";
        // By now the bar has been through two language switches, and its selected index must still
        // lead to the value chosen before them.
        EXPECT_EQ(held.last()->options().value(held.last()->selectedIndex()).value, chosen) << tab;
        EXPECT_EQ(outside, QStringList{}) << tab;
    }
}

TEST_F(GoodsSummaryPageTest, a_tab_loads_its_first_page_and_its_columns_follow_the_mode) {
    GoodsSummary* page = open();
    // Each case sets one parameter of a tab's report and states how many columns the table must
    // then have. On tab 0, optionMarge 1 gives 26 columns and 0 gives 27.
    struct Case {
        int tab;
        QString key;
        qint64 mode;
        int columns;
    };
    // Cases for the same tab stand together, so a tab is loaded once for its group. Tab 1 comes
    // last although it is shown first for the transition check, so the first case also covers the
    // way back to tab 0.
    const Case cases[] = {
        {0, u"optionMarge"_s, 1, 26},       {0, u"optionMarge"_s, 0, 27},      {2, u"statisticalMethod"_s, 1, 12},
        {2, u"statisticalMethod"_s, 2, 14}, {2, u"statisticalMethod"_s, 3, 15}, {3, u"categoryType"_s, 1, 10},
        {3, u"categoryType"_s, 2, 11},      {4, u"statisticalMethod"_s, 1, 11}, {4, u"statisticalMethod"_s, 2, 14},
        {4, u"statisticalMethod"_s, 3, 15}, {4, u"statisticalMethod"_s, 4, 15}, {4, u"statisticalMethod"_s, 5, 16},
        {1, u"saleType"_s, 5, 12},
    };
    // A tab swaps its table with the shared axis played in reverse; the old table goes.
    QPointer<QWidget> first = page->tables()->table();
    page->tables()->tabs()->changed(1);
    ASSERT_TRUE(page->tables()->transition());
    EXPECT_TRUE(page->tables()->transition()->reversed());
    // Waits for both the old table's destruction and the end of the animation. Deletion in Qt can
    // be deferred, so pending deletions are flushed on each try; the transition may have ended or
    // already be gone.
    ASSERT_TRUE(test::waitFor([&] {
        test::flushDeletes();
        return !first && (!page->tables()->transition() || page->tables()->transition()->finished());
    }));
    for (const Case& c : cases) {
        if (page->state()->tab()->state() != c.tab) {
            page->tables()->tabs()->changed(c.tab);
            ASSERT_TRUE(test::waitFor([&] { return page->state()->detail()->rowCount() > 0; })) << c.tab;
        }
        // A mode is set on a report at rest, so a load still running for the previous case does
        // not mix with this one.
        ASSERT_TRUE(test::waitFor([&] { return !page->state()->detail()->loading(); }));
        ASSERT_TRUE(page->state()->detail()->set(c.key, c.mode));
        // The table can be null for a moment during a swap, so it is tested before its columns are
        // counted.
        ASSERT_TRUE(test::waitFor([&] { return table() && table()->columnKeys().size() == c.columns; }))
            << c.tab << " " << c.key.toStdString() << " " << c.mode << ": " << table()->columnKeys().size();
    }
}

TEST_F(GoodsSummaryPageTest, refund_and_sale_types_read_in_the_current_language_whatever_form_they_came_in) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    // The labels map a code to the current language, here English. The aliases go the other way,
    // from a text in Chinese or English to its code, which is how a Chinese text from the back-end
    // ends up in English.
    const QHash<qint64, QString> labels = goodsRefundTypeLabels(t());
    const QHash<QString, qint64> aliases = goodsBuildTypeAliases(goodsRefundTypeLabels(AppLocale::zh.translations()), labels);
    const QHash<qint64, QString> saleLabels = goodsSaleTypeLabels(t());
    const QHash<QString, qint64> saleAliases =
        goodsBuildTypeAliases(goodsSaleTypeLabels(AppLocale::zh.translations()), saleLabels);
    // Either the code or the text may be absent, as in real rows. The sale flag picks which pair
    // of maps is used, since the same code means different things in the two.
    struct Case {
        std::optional<qint64> code;
        std::optional<QString> text;
        bool sale;
        QString shown;
    };
    // A known code gives its label, and a text is matched regardless of case and extra spaces: "
    // REFUND   only " becomes "Refund Only". An unknown code falls back to the text as it came, so
    // 9 with "其他" stays "其他", and with no text the result is empty, as for sale type 7.
    const Case cases[] = {
        {2, std::nullopt, false, u"Refund + Return"_s},
        {std::nullopt, u"退款退货"_s, false, u"Refund + Return"_s},
        {std::nullopt, u"  REFUND   only "_s, false, u"Refund Only"_s},
        {std::nullopt, u"refund + return"_s, false, u"Refund + Return"_s},
        {9, u"其他"_s, false, u"其他"_s},
        {std::nullopt, std::nullopt, false, u""_s},
        {1, u"单品"_s, true, u"Item"_s},
        {std::nullopt, u"单品+套餐"_s, true, u"Item+Set"_s},
        {7, u"组合"_s, true, u"组合"_s},
        {7, std::nullopt, true, u""_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(goodsTranslateType(c.code, c.text, c.sale ? saleLabels : labels, c.sale ? saleAliases : aliases),
                  c.shown)
            << c.text.value_or(u"-"_s).toStdString();
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(GoodsSummaryPageTest, the_goods_picker_delivers_every_visible_goods_and_the_switch_hides_the_deleted) {
    QList<qint64> delivered;
    auto* picker = new finance::GoodsSelector({}, [&](const QList<qint64>& ids) { delivered = ids; }, host);
    place(picker);
    picker->show();
    picker->open();
    ASSERT_TRUE(test::waitFor([&] { return pickerDialog() != nullptr; }));
    auto* dlg = pickerDialog();
    EXPECT_EQ(dlg->selectedIds().size(), 3) << "an empty selection opens with every goods chosen";
    // The switch is changed while the dialog is open, so both its options and its selection must
    // shrink from 3 to 2 on the spot.
    picker->setShowDel(false);
    EXPECT_EQ(dlg->currentOptions().size(), 2);
    EXPECT_EQ(dlg->selectedIds().size(), 2) << "the deleted goods left the selection";
    // Confirming hands the two remaining ids to the callback given to the picker, and the closed
    // field then shows the choice.
    dlg->confirm();
    ASSERT_TRUE(test::waitFor([&] { return delivered.size() == 2; }));
    // The field names the first goods chosen and counts the rest: two chosen give the first name
    // and "+1".
    EXPECT_EQ(picker->displayText(), u"珍珠奶茶"_s);
    EXPECT_EQ(picker->countText(), u"+1"_s);
    EXPECT_EQ(backend.requestsTo(u"api/goods/v1/goods/get-list"_s).size(), 1);
    // The large page size brings the whole catalogue in one request, which is why a single request
    // is enough for the list and for opening the picker again.
    EXPECT_TRUE(backend.requestsTo(u"api/goods/v1/goods/get-list"_s).first().query.contains(u"pageSize=99999"_s));
    picker->open();
    ASSERT_TRUE(test::waitFor([&] { return pickerDialog() != nullptr; }));
    EXPECT_EQ(backend.requestsTo(u"api/goods/v1/goods/get-list"_s).size(), 1) << "the catalogue loads once";
}

TEST_F(GoodsSummaryPageTest, a_category_picker_without_categories_ends_in_its_no_data_toast) {
    auto* picker = new finance::GoodsCateSelector({}, [](const QList<qint64>&) {}, host);
    place(picker);
    picker->open();
    // With an empty list the picker raises a toast, so the toast is the sign to wait for here
    // instead of a dialog.
    ASSERT_TRUE(test::waitFor([&] { return !toast().isEmpty(); }));
    EXPECT_EQ(toast(), t().finance.goodsSelectors.common.noData(t().finance.goodsSelectors.names.category));
    // value(0) yields a default request when none was sent, so the test then fails on an empty
    // query and does not crash. The 12 is the store set in SetUp.
    const auto query = backend.requestsTo(u"api/goods/v1/category/get-list"_s).value(0).query;
    EXPECT_TRUE(query.contains(u"otherStoreIds=12"_s)) << query.toStdString();
}

TEST_F(GoodsSummaryPageTest, screenshots_of_the_spec_add_on_and_category_pickers) {
    // Removes the suite's rules, the empty category answer among them, so the filled catalogues
    // below are what the pickers get. No report page is opened in this test, so the report rules
    // are not needed.
    backend.clearRules();
    auto spec = [](qint64 id, const char* name, qint64 parent) {
        return Json::object({{"id", id}, {"name", name}, {"parentId", parent}, {"saleStatus", true}, {"storeId", 12},
                             {"updateTime", ""}, {"version", 1}});
    };
    // One group with two values and one without any. The leaves are 中杯, 大杯 and the childless 温度,
    // which makes the 3 expected below.
    Json cup = spec(1, "杯型", 0);
    cup.set(u"children"_s, Json::array({spec(11, "中杯", 1), spec(12, "大杯", 1)}));
    backend.addRule({.path = u"api/goods/v1/spec/get-list"_s,
                     .body = envelope(Json::object({{"count", 2}, {"list", Json::array({cup, spec(2, "温度", 0)})}}))});
    auto addOn = [](qint64 id, const char* name) { return Json::object({{"id", id}, {"name", name}, {"price", 2.0}}); };
    // Add-ons sit in goodsIngredientList inside their category, not in children. One category with
    // two add-ons gives 2 leaves.
    backend.addRule({.path = u"api/goods/v1/ingredient-category/get-list"_s,
                     .body = envelope(Json::object(
                         {{"count", 1},
                          {"list", Json::array({Json::object({{"id", 5}, {"name", "小料"}, {"storeId", 12}, {"updateTime", ""},
                                                              {"goodsIngredientList",
                                                               Json::array({addOn(51, "珍珠"), addOn(52, "椰果")})}})})}}))});
    // The level follows from the parent: parent 0 gives level 1, any other parent level 2. The
    // children array is always present and is filled afterwards where needed.
    auto cate = [](qint64 id, const char* name, qint64 parent) {
        return Json::object({{"createTime", ""}, {"describe", ""}, {"displayOrder", 0}, {"goodsNum", 3}, {"id", id},
                             {"isMustSelect", 0}, {"name", name}, {"status", 1}, {"storeId", 12}, {"thumb", ""},
                             {"level", parent ? 2 : 1}, {"parentId", parent}, {"children", Json::array({})}});
    };
    Json tea = cate(1, "奶茶", 0);
    tea.set(u"children"_s, Json::array({cate(11, "经典奶茶", 1), cate(12, "鲜果茶", 1)}));
    backend.addRule({.path = u"api/goods/v1/category/get-list"_s,
                     .body = envelope(Json::object({{"count", 2}, {"list", Json::array({tea, cate(2, "小食", 0)})}}))});
    // The field comes from a function rather than being stored, because the body runs once for
    // each language and needs a new field each time.
    struct Picker {
        QString name;
        std::function<finance::FinancePickerField*()> make;
        int leaves;  // a group without values is a leaf too
    };
    const QList<Picker> pickers{
        {u"spec"_s, [&] { return new finance::GoodsSpecSelector({}, [](const QList<qint64>&) {}, host); }, 3},
        {u"ingredient"_s, [&] { return new finance::GoodsIngredientSelector({}, [](const QList<qint64>&) {}, host); }, 2},
        {u"category"_s, [&] { return new finance::GoodsCateSelector({}, [](const QList<qint64>&) {}, host); }, 3}};
    // The lambda captures names from a structured binding, which standard C++ allows from C++20
    // on.
    for (const auto& [name, make, leaves] : pickers)
        inBothLanguages(u"finance_goods_picker_"_s + name, [&] {
            // The run before this one leaves its dialog open for the picture. It is closed first,
            // or the wait below would find the old dialog and pass at once.
            for (int i = 0; i < 3 && pickerDialog(); ++i) {
                navigator->pop();
                test::spin(std::chrono::milliseconds(250));
            }
            finance::FinancePickerField* field = make();
            place(field);
            field->show();
            field->open();
            // A fatal assertion inside a lambda leaves only the lambda. The pickers and languages
            // that follow are still run.
            ASSERT_TRUE(test::waitFor([&] { return pickerDialog() != nullptr; })) << name.toStdString();
            EXPECT_EQ(pickerDialog()->selectedIds().size(), leaves) << "every leaf chosen at first";
        });
}

TEST_F(GoodsSummaryPageTest, filter_buttons_keep_their_chinese_widths_and_give_longer_english_labels_room) {
    struct Row {
        int width;  // of each button, as laid out for the Chinese labels
        std::function<QStringList()> labels;
    };
    // Turns codes counted from 1 into a function that gives their labels: {1, 3, 5} picks entries
    // 0, 2 and 4 of the list. The labels are looked up when the function is called, so one table
    // of rows serves both languages.
    auto saleTypes = [](QList<int> codes) {
        return [codes] {
            const auto& s = t().finance.goodsSummary.common.saleTypes;
            const QStringList all{s.single, s.package, s.packageItem, s.singleAndPackage, s.singleAndPackageItem};
            QStringList out;
            for (int c : codes) out << all[c - 1];
            return out;
        };
    };
    // The rows must stand in the order in which the radio groups are found on the page, because
    // group g is compared with row g.
    const QList<std::pair<int, QList<Row>>> tabs{
        {0,
         {{114, saleTypes({1, 2, 3, 4, 5})},
          {90, [] {
               const auto& m = t().finance.goodsSummary.common.summaryModes;
               return QStringList{m.goodsName, m.goodsAndSpec};
           }}}},
        {2,
         {{114, saleTypes({1, 3, 5})},
          {114, [] {
               const auto& m = t().finance.goodsSummary.common.ingredientModes;
               return QStringList{m.byIngredient, m.byGoods, m.byGoodsAndSpec};
           }}}}};
    // The expected English widths are computed with this font, so it has to be the one the buttons
    // draw with.
    const QFontMetrics metrics(KeloTheme::font(14));
    for (auto locale : {AppLocale::zh, AppLocale::en})
        for (const auto& [tab, rows] : tabs) {
            // The language is set before the page is opened, so the widths checked are those of a
            // first layout and not of a later switch.
            LocaleSettings::instance().setLocale(locale);
            GoodsSummary* page = open();
            if (tab) {
                page->tables()->tabs()->changed(tab);
                ASSERT_TRUE(test::waitFor([&] { return page->state()->detail()->rowCount() > 0; }));
            }
            // The groups are searched under the whole tables widget, which can still hold the
            // previous tab's table after a change. Its leftover groups would spoil the count.
            test::flushDeletes();
            const auto groups = page->tables()->findChildren<KeloButtonRadioGroup*>();
            ASSERT_EQ(groups.size(), rows.size()) << "tab " << tab;
            for (int g = 0; g < groups.size(); ++g) {
                const QStringList labels = rows[g].labels();
                const QString where = u"tab %1 row %2 "_s.arg(tab).arg(g);
                int total = 0;
                for (int i = 0; i < labels.size(); ++i) {
                    const int width = groups[g]->segmentWidth(i);
                    total += width;
                    // The Chinese as laid out; an English label keeps 10 on each side.
                    const int wanted = locale == AppLocale::zh
                                           ? rows[g].width
                                           : std::max(rows[g].width, metrics.horizontalAdvance(labels[i]) + 20);
                    EXPECT_EQ(width, wanted) << QString(where + labels[i]).toStdString();
                    // For Chinese the check above only compares with a fixed number. This one
                    // shows that the label really fits into it.
                    EXPECT_GE(width, metrics.horizontalAdvance(labels[i])) << QString(where + labels[i]).toStdString();
                }
                // The bar is 2 wider than its segments together, so a change in segment widths
                // must reach the bar's own width too.
                EXPECT_EQ(groups[g]->width(), total + 2) << where.toStdString();
                // The row still holds the whole bar.
                EXPECT_LE(groups[g]->geometry().right(), groups[g]->parentWidget()->width() - 1) << where.toStdString();
            }
        }
}

TEST_F(GoodsSummaryPageTest, screenshots_of_every_tab_and_the_goods_picker) {
    // The position in this list is the tab number, and the name goes into the picture's name.
    // Reordering the tabs means reordering this list.
    const char* names[] = {"goods", "spec", "ingredient", "category", "refund"};
    for (int tab = 0; tab < 5; ++tab)
        inBothLanguages(u"finance_goods_summary_"_s + QString::fromLatin1(names[tab]), [&] {
            // The page is built inside the lambda, so each picture shows a page laid out in its
            // own language.
            GoodsSummary* page = open();
            if (tab) {
                page->tables()->tabs()->changed(tab);
                ASSERT_TRUE(test::waitFor([&] { return page->state()->detail()->rowCount() > 0; }));
            }
            // The tables are under the overview: scroll to them.
            test::spin(std::chrono::milliseconds(100));
            page->scrollArea()->verticalScrollBar()->setValue(page->tables()->y());
        });
    inBothLanguages(u"finance_goods_picker"_s, [&] {
        GoodsSummary* page = open();
        // Takes the selector that sits on the page itself, so the picture shows the dialog over
        // the report and not over a bare field.
        auto* picker = page->findChild<finance::GoodsSelector*>();
        ASSERT_TRUE(picker);
        picker->open();
        ASSERT_TRUE(test::waitFor([&] { return pickerDialog() != nullptr; }));
    });
}

TEST_F(GoodsSummaryPageTest, screenshot_of_the_goods_table_loading_its_next_page) {
    inBothLanguages(u"finance_goods_summary_load_more"_s, [&] {
        GoodsSummary* page = open();
        // The next page is on its way and never comes.
        backend.addRule({.path = GoodsSummaryApi::kGoodsPath, .action = fixture::FixtureAction::Stall, .times = 1});
        GoodsReportTable* goods = table();
        ASSERT_TRUE(goods);
        QScrollBar* outer = page->scrollArea()->verticalScrollBar();
        outer->setValue(outer->maximum());
        QScrollBar* down = goods->grid()->scrollController();
        down->setValue(down->maximum());
        // The signal is raised as well, so the request does not depend on the scroll being
        // noticed. With the answer held back, loading stays true for the picture.
        emit goods->grid()->loadMore();
        ASSERT_TRUE(test::waitFor([&] { return page->state()->detail()->loading(); }));
        // The page's column scrolled to the grid's end, its waiting row in view.
        QCoreApplication::processEvents();
        // The maximum is read again here because the waiting row can make the content taller than
        // it was at the first scroll.
        outer->setValue(outer->maximum());
    });
}
