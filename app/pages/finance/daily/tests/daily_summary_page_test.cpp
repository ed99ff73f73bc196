// The daily close page against the fixture back-end: the summary cards, the
// breakdown rows (serials skipping hidden rows, shares, number forms), the
// goods sorts, the print confirmation and request, and screenshots of every
// tab and dialog in both languages.
#include "pages/finance/daily/daily_summary_page.h"
#include "pages/finance/tests/finance_report_test.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_filter.h"
#include "pages/finance/widgets/finance_title.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "utils/clock.h"
#include "utils/format/date_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_tabs.h"

#include <QFontInfo>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

#include "widgets/common/kelo_dialog.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

using finance_test::envelope;

// One day's turnover with figures picked so the expected texts can be worked out by hand,
// including zero rows at the top level and among the children, which the breakdowns treat
// differently.
AssistantDailySettlementDataTurnoverResp turnoverDay() {
    AssistantDailySettlementDataTurnoverResp t;
    // The top rows add up to 600 + 180.5 + 0 = 780.5. The second child and the last top row are
    // zero, to show which of them is hidden.
    t.turnoverIncomeCompose = {{.children = {{.name = u"微信"_s, .num = 8, .price = 600}, {.name = u"支付宝"_s, .num = 0, .price = 0}},
                                .name = u"在线支付"_s, .num = 8, .price = 600},
                               {.name = u"现金"_s, .num = 3, .price = 180.5},
                               {.name = u"挂账"_s, .num = 0, .price = 0}};
    // Three levels deep. The children's prices 20 + 0 + 30 give the parent's 50 and their rates 40
    // + 0 + 60 its 100; the zero child sits in the middle, so a gap in the serials would show.
    t.discountCompose = {{.children = {{.name = u"优惠券"_s, .price = 20, .rate = 40},
                                       {.name = u"会员价"_s, .price = 0, .rate = 0},
                                       {.children = {{.name = u"抹零"_s, .price = 0.5, .rate = 1}}, .name = u"收银优惠"_s, .price = 30, .rate = 60}},
                          .name = u"订单优惠"_s, .price = 50, .rate = 100}};
    // The incomes add up to 100, so each one reads directly as its percentage. The service figures
    // stay 0 for the case of no sales.
    t.salesItemCompose.goodsIncome = 50;
    t.salesItemCompose.packIncome = 30;
    t.salesItemCompose.deliveryIncome = 20;
    t.salesItemCompose.goodsTurnover = 70;
    t.salesItemCompose.goodsDiscount = 20;
    // Incomes of 6 and 1 make 7, which gives shares that don't come out even. The other order
    // types stay at zero.
    t.orderTypeCompose.type2 = {.income = 6, .turnover = 7, .validOrderCount = 2};
    t.orderTypeCompose.type0 = {.income = 1};
    return t;
}

// Builds the turnover reply by hand, because that struct can be read from JSON but has no toJson.
// Parts that do have one use it.
Json turnoverJson(const AssistantDailySettlementDataTurnoverResp& t) {
    Json::Array income, discount;
    for (const auto& e : t.turnoverIncomeCompose) income.push_back(e.toJson());
    for (const auto& e : t.discountCompose) discount.push_back(e.toJson());
    Json::Object types;
    // The types left at zero are written as well, since each key of a reply is required. Pointers
    // avoid copying the figures and are good as long as t is.
    for (auto [code, f] : {std::pair{0, &t.orderTypeCompose.type0}, std::pair{1, &t.orderTypeCompose.type1},
                           std::pair{2, &t.orderTypeCompose.type2}, std::pair{5, &t.orderTypeCompose.type5},
                           std::pair{6, &t.orderTypeCompose.type6}}) {
        // Puts the order type into the key: code 2 gives type2BeforeUnitPrice, type2Discount and
        // so on, six keys per type.
        const QString p = QStringLiteral("type%1").arg(code);
        types.emplace_back(p + u"BeforeUnitPrice"_s, Json(f->beforeUnitPrice));
        types.emplace_back(p + u"Discount"_s, Json(f->discount));
        types.emplace_back(p + u"Income"_s, Json(f->income));
        types.emplace_back(p + u"Turnover"_s, Json(f->turnover));
        types.emplace_back(p + u"UnitPrice"_s, Json(f->unitPrice));
        types.emplace_back(p + u"ValidOrderCount"_s, Json(f->validOrderCount));
    }
    return Json::object({{"discountCompose", Json(std::move(discount))},
                         {"orderTypeCompose", Json(std::move(types))},
                         {"salesItemCompose", t.salesItemCompose.toJson()},
                         {"turnoverIncomeCompose", Json(std::move(income))}});
}

class DailySummaryPageTest : public finance_test::FinanceReportTest {
protected:
    // The day is set in the constructor, which runs before SetUp, so the base class finds it when
    // it prepares the test.
    DailySummaryPageTest() { day_ = QDateTime(QDate(2026, 3, 18), QTime(21, 0)); }
    // Gives each endpoint of the page a default answer. A test that needs another one adds its own
    // rule for the same path.
    void SetUp() override {
        FinanceReportTest::SetUp();
        AssistantDailySettlementDataSummaryResp s;
        s.turnoverIncome = 780.5;
        s.turnoverTotal = 900;
        s.turnoverDiscount = 12.5;
        s.turnoverDiscountRate = 3;
        s.validOrderCount = 11;
        backend.addRule({.path = DailySummaryApi::kSummaryPath, .body = envelope(s.toJson())});
        backend.addRule({.path = DailySummaryApi::kTurnoverPath, .body = envelope(turnoverJson(turnoverDay()))});
        AssistantDailySettlementDataCollectionResp c;
        // One pay method with one sub-row, so the table has a single top row that can be opened.
        c.payList = {{.allPrice = 600, .children = {{.allPrice = 100, .name = u"小程序"_s, .num = 1}}, .name = u"微信"_s, .num = 8,
                      .orderPrice = 600}};
        c.payListTotal = {.reserveDeskPrice = 100, .allPrice = 600, .name = u""_s, .num = 8};
        backend.addRule({.path = DailySummaryApi::kCollectionPath, .body = envelope(c.toJson())});
        fixture::FixtureRule goods;
        goods.path = DailySummaryApi::kGoodsPath;
        // Answered per request rather than with a fixed body, because the order asked for has to
        // show in the reply.
        goods.respond = [](const fixture::RecordedRequest& r) {
            const bool byAmount = (*r.bodyJson())[u"goodsRankSortType"].toInt() == 2;
            AssistantDailySettlementDataGoodsResp g;
            for (int i = 0; i < 60; ++i)
                g.goodsRank << AssistantDailySettlementDataGoodsItem{
                    .name = (byAmount ? u"金额 "_s : u"数量 "_s) + QString::number(i + 1), .num = 60 - i, .price = 12.3};
            g.goodsSummary.goodsSalesCount = 5;
            g.goodsSummary.goodsSalesPrice = 1234.5;
            return fixture::FixtureReply{.body = envelope(g.toJson())};
        };
        backend.addRule(goods);
        backend.addRule({.path = DailySummaryApi::kPrintPath, .body = Json::object({{"code", 0}, {"msg", ""}})});
    }
    void TearDown() override {
        // The page goes before the base class takes its own parts down. Deleting a null pointer
        // does nothing, so a test without a page is fine too.
        delete page_;
        FinanceReportTest::TearDown();
    }
    DailySummary* open() {
        // A dialog of the last picture goes first.
        closeDialogs();
        // Returns once the report has nothing loading, so tests start from a page filled with the
        // default answers.
        DailySummary* page = openPage<DailySummary>(page_, [](DailySummary* p) { return !p->report()->loading(); });
        QCoreApplication::processEvents();
        return page;
    }
    // A QPointer turns null by itself when the page is destroyed elsewhere, so TearDown can't
    // delete it twice.
    QPointer<DailySummary> page_;
};

// Lists the serials parent first, then its children, in the order a reader sees the rows. A row
// without a serial adds an empty string, so it can't go unnoticed.
QStringList serials(const DailyBreakdown& b) {
    QStringList out;
    // A std::function because the walk calls itself, which a plain lambda held in auto can't do by
    // name.
    std::function<void(const QList<KeloTreeSerialTableItem>&)> walk = [&](const QList<KeloTreeSerialTableItem>& rows) {
        for (const auto& r : rows) {
            out << r.serial.value_or(QString());
            walk(r.children);
        }
    };
    walk(b.rows);
    return out;
}

}  // namespace

TEST(DailyBreakdowns, serials_skip_hidden_rows_and_shares_and_totals_take_their_forms) {
    const AssistantDailySettlementDataTurnoverResp t = turnoverDay();
    const DailyBreakdown income = dailyIncomeBreakdown(t.turnoverIncomeCompose);
    EXPECT_EQ(serials(income), (QStringList{u"1"_s, u"1.1"_s, u"1.2"_s, u"2"_s})) << "zero children stay, a zero top row goes";
    EXPECT_EQ(*income.total, u"780.5"_s);
    const DailyBreakdown discount = dailyDiscountBreakdown(t.discountCompose);
    // Among the discounts a zero child is hidden but keeps its number, so 1.1 is followed by 1.3
    // and the nested row is 1.3.1.
    EXPECT_EQ(serials(discount), (QStringList{u"1"_s, u"1.1"_s, u"1.3"_s, u"1.3.1"_s}));
    // The rate comes with the reply as 100 and is only given its form here; it isn't worked out
    // from the prices.
    EXPECT_EQ(*discount.rows[0].subValueText, u"100.0%"_s);
    EXPECT_EQ(*discount.total, u"50.0"_s);
    const DailyBreakdown sale = dailySaleBreakdown(t.salesItemCompose);
    QStringList shares;
    for (const auto& r : sale.rows) shares << *r.subValueText;
    // Each income over the sum of 100: goods 50, pack 30, delivery 20, service 0.
    EXPECT_EQ(shares, (QStringList{u"50.0%"_s, u"30.0%"_s, u"20.0%"_s, u"0.0%"_s}));
    EXPECT_EQ(*sale.total, u"100.0"_s);
    // The goods' discount over their turnover: 20 / 70 = 0.2857, shown as 28.57%.
    EXPECT_EQ(*sale.rows[0].children[3].valueText, u"28.57%"_s);
    // Service has a turnover of 0, so this guards the division by zero.
    EXPECT_EQ(*sale.rows[3].children[3].valueText, u"0.0%"_s) << "no sales: 0.0%";
    EXPECT_EQ(*sale.rows[0].children[0].valueText, u"70.0"_s);
    const DailyBreakdown types = dailyOrderTypeBreakdown(t.orderTypeCompose);
    // Type 0 has an income of 1 out of 1 + 6 = 7, and 1 / 7 = 0.142857 is rounded to 14.29%.
    EXPECT_EQ(*types.rows[0].subValueText, u"14.29%"_s) << "1 of 7";
    EXPECT_EQ(*types.rows[3].subValueText, u"0.0%"_s);
    struct Case {
        double part, whole;
        QString text;
    };
    // A share that doesn't come out even keeps two decimals, an even one is cut to one, and a
    // whole of 0 gives 0.0% instead of a division.
    for (const Case& c : {Case{1, 7, u"14.29%"_s}, Case{50, 100, u"50.0%"_s}, Case{3, 0, u"0.0%"_s}})
        EXPECT_EQ(dailyShareText(c.part, c.whole), c.text);
    // A whole number still gets one decimal, while 12.5 stays as it is.
    EXPECT_EQ(dailyPlainText(100), u"100.0"_s);
    EXPECT_EQ(dailyPlainText(12.5), u"12.5"_s);
    // Before any goods reply the list is empty, which must give no rows rather than a placeholder.
    EXPECT_EQ(dailyRankingBreakdown({}).rows.size(), 0);
}

TEST_F(DailySummaryPageTest, the_summary_cards_the_tabs_and_the_goods_sorts) {
    DailySummary* page = open();
    ASSERT_EQ(page->overview()->cards().size(), 6);
    // The cash card and the five-figure card take the taller height; the rest the cards' own.
    QList<int> heights;
    for (QWidget* c : page->overview()->cards()) heights << c->height();
    // The order matters as much as the sizes: four cards of 135 first, then the two of 155.
    EXPECT_EQ(heights, (QList<int>{135, 135, 135, 135, 155, 155}));
    EXPECT_EQ(page->filter()->quickValue(), 0);
    ASSERT_EQ(page->cards().size(), 4);
    // The card's total matches the breakdown worked out from the same reply, 600 + 180.5.
    EXPECT_EQ(page->cards()[0]->totalText(), u"780.5"_s);
    EXPECT_EQ(page->cards()[2]->totalText(), u"100.0"_s);
    // Emits the tab bar's own signal, which takes the same way through the page as a tap on the
    // tab.
    page->tabs()->changed(u"collection"_s);
    ASSERT_TRUE(test::waitFor([&] { return page->collectionTable() && page->collectionTable()->tables().size() == 1; }));
    EXPECT_NE(page->collectionTable()->totalRow(), nullptr);
    page->tabs()->changed(u"goods"_s);
    // Reads the cards anew at each call, so it doesn't hold on to a card of the tab that was open
    // before.
    const auto ranked = [&] { return page->cards()[1]->rankingList()->rows(); };
    ASSERT_TRUE(test::waitFor([&] { return page->cards().size() == 4 && ranked().size() == 60; }));
    EXPECT_EQ(ranked()[0].name, u"数量 1"_s);
    EXPECT_EQ(*ranked()[59].serial, u"60"_s);
    ASSERT_EQ(page->rankingHeaders().size(), 3);
    // The cell's number is also the sort type it asks for, so cell 2 sorts by amount.
    page->rankingHeaders()[0]->cell(2)->tapped();
    // The sort is stored in the report at once, before the reply in that order has arrived.
    EXPECT_EQ(page->report()->goodsSort()->state().goodsRankSortType, 2);
    ASSERT_TRUE(test::waitFor([&] { return !page->report()->loading(); }));
    EXPECT_EQ(ranked()[0].name, u"金额 1"_s);
    EXPECT_EQ(page->rankingHeaders()[0]->sortType(), 2);
    // Only the tapped ranking changes; the next header keeps its order by quantity.
    EXPECT_EQ(page->rankingHeaders()[1]->sortType(), 1);
}

TEST_F(DailySummaryPageTest, a_new_summary_keeps_the_cards_an_open_hint_and_the_scroll) {
    DailySummary* page = open();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->overview()->cards().size(), 6);
    // QPointers turn null when their widget is deleted, so a card that was rebuilt is found out
    // without touching freed memory.
    QList<QPointer<QWidget>> kept;
    for (QWidget* card : page->overview()->cards()) kept << card;
    const QPointer<FinanceDataCard> first = qobject_cast<FinanceDataCard*>(page->overview()->cards()[0]);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->values().value(0), u"780.5"_s);
    // The hint of the first figure open, the page scrolled a little.
    auto* hint = first->findChild<KeloPopup*>();
    // findChild returns null when the card has no hint, and the tap below needs one.
    ASSERT_NE(hint, nullptr);
    test::tap(hint);
    ASSERT_TRUE(hint->isBubbleShown());
    const QPointer<KeloPopup> keptHint = hint;
    AssistantDailySettlementDataSummaryResp s;
    s.turnoverIncome = 812;
    s.validOrderCount = 12;
    // From here on the summary answers with 812, so the next fetch brings a visible change.
    backend.addRule({.path = DailySummaryApi::kSummaryPath, .body = envelope(s.toJson())});
    QScrollBar* bar = page->scroller()->verticalScrollBar();
    // The page must be able to scroll by the 40 used below; otherwise an unchanged position would
    // prove nothing.
    ASSERT_GT(bar->maximum(), 40);
    // Opening the page already sent one summary request. Asking for at least two keeps the wait
    // from ending before the reload has gone out.
    const auto scrolled = test::scrollThenReload(
        bar, 40, [&] { page->report()->fetchSummary(); },
        [&] { return !page->report()->loading() && backend.requestsTo(DailySummaryApi::kSummaryPath).size() >= 2; });
    ASSERT_TRUE(scrolled.arrived);
    ASSERT_TRUE(first) << "the first card was made anew";
    // Waits, since the card may take the figure a little after the report has finished loading.
    EXPECT_TRUE(test::waitFor([&] { return first && first->values().value(0) == u"812"_s; }))
        << "the card that stayed shows the new figure";
    for (int i = 0; i < kept.size(); ++i) {
        ASSERT_TRUE(kept[i]) << "card " << i << " was made anew";
        // Being alive isn't enough: each card must also be at its old place in the list.
        EXPECT_EQ(page->overview()->cards()[i], kept[i].data());
    }
    ASSERT_TRUE(keptHint) << "the hint under the finger was made anew";
    EXPECT_TRUE(keptHint->isBubbleShown()) << "the open hint stays up";
    // Compares with the position read before the reload, so it holds whatever value the bar
    // actually reached.
    EXPECT_EQ(scrolled.after, scrolled.before);
}

TEST_F(DailySummaryPageTest, the_payments_answer_again_keeps_an_opened_row) {
    DailySummary* page = open();
    ASSERT_NE(page, nullptr);
    page->tabs()->changed(u"collection"_s);
    ASSERT_TRUE(test::waitFor([&] { return page->collectionTable() && !page->collectionTable()->tables().isEmpty(); }));
    // Kept as a QPointer, so a row replaced by the new answer reads as null.
    const QPointer<KeloTreeSerialTable> wechat = page->collectionTable()->tables()[0];
    wechat->toggle();
    ASSERT_TRUE(wechat->isExpanded());
    // The answer again, with one more pay method after WeChat's unchanged row.
    AssistantDailySettlementDataCollectionResp c;
    // The first row is the same as in the default answer and the new one comes after it, so the
    // opened row has no reason to be replaced.
    c.payList = {{.allPrice = 600, .children = {{.allPrice = 100, .name = u"小程序"_s, .num = 1}}, .name = u"微信"_s, .num = 8,
                  .orderPrice = 600},
                 {.allPrice = 50, .name = u"现金"_s, .num = 2, .orderPrice = 50}};
    // The total follows the rows: 600 + 50 = 650 and 8 + 2 = 10.
    c.payListTotal = {.reserveDeskPrice = 100, .allPrice = 650, .name = u""_s, .num = 10};
    backend.addRule({.path = DailySummaryApi::kCollectionPath, .body = envelope(c.toJson())});
    // Fetches directly and not through showTab, which would first empty the tab's data and so take
    // the row away.
    page->report()->fetchCollection();
    // Two tables show that the new answer has reached the page; without this wait the checks could
    // pass on the old one.
    ASSERT_TRUE(test::waitFor([&] { return page->collectionTable()->tables().size() == 2; }));
    test::settleInput();
    ASSERT_TRUE(wechat) << "the row was made anew";
    EXPECT_EQ(page->collectionTable()->tables().value(0), wechat.data());
    EXPECT_TRUE(wechat->isExpanded()) << "the opened row stays open";
    ASSERT_TRUE(page->collectionTable()->totalRow());
}

// A turnover answer with one more income type: the rows there were stay the
// same widgets, the opened one stays open, and the card keeps its scroll.
// Before, a new number of rows made every row anew, folded and at the top.
TEST_F(DailySummaryPageTest, a_turnover_answer_with_another_row_keeps_the_opened_rows_and_the_cards_scroll) {
    // Makes a reply with the given number of income rows, priced 10, 11, 12 and so on. The second
    // row alone has a child, so it is the one that can be opened.
    const auto day = [](int types) {
        AssistantDailySettlementDataTurnoverResp t = turnoverDay();
        t.turnoverIncomeCompose.clear();
        for (int i = 0; i < types; ++i) {
            AssistantDailySettlementDataTurnoverIncomeCompose e{.name = u"方式 %1"_s.arg(i + 1), .num = 1, .price = 10.0 + i};
            if (i == 1) e.children = {{.name = u"微信"_s, .num = 1, .price = 11}};
            t.turnoverIncomeCompose << e;
        }
        return envelope(turnoverJson(t));
    };
    // Added before the page opens, so the first fetch already brings ten rows.
    backend.addRule({.path = DailySummaryApi::kTurnoverPath, .body = day(10)});
    DailySummary* page = open();
    ASSERT_TRUE(test::waitFor([&] { return page->cards().size() == 4 && page->cards()[0]->tables().size() == 10; }));
    DailyBreakdownCard* income = page->cards()[0];
    // Remembers the ten row widgets in order, to compare them one by one after the next answer.
    QList<QPointer<KeloTreeSerialTable>> rows;
    for (KeloTreeSerialTable* r : income->tables()) rows << r;
    rows[1]->toggle();
    ASSERT_TRUE(rows[1]->isExpanded());
    test::settleInput();
    QScrollBar* bar = income->rowsScroll()->verticalScrollBar();
    // Ten rows have to overflow the card by more than 40, or the scroll check would be empty.
    ASSERT_GT(bar->maximum(), 40);
    backend.addRule({.path = DailySummaryApi::kTurnoverPath, .body = day(11)});
    // The eleventh row shows that the new answer is on the card, so this wait needs no count of
    // requests.
    const auto scrolled = test::scrollThenReload(bar, 40, [&] { page->report()->fetchTurnover(); },
                                                 [&] { return income->tables().size() == 11; });
    ASSERT_TRUE(scrolled.arrived);
    for (int i = 0; i < rows.size(); ++i) {
        ASSERT_TRUE(rows[i]) << "row " << i << " was made anew";
        // The old rows keep their widgets and their places; the new one follows after them.
        EXPECT_EQ(income->tables()[i], rows[i].data());
    }
    EXPECT_TRUE(rows[1]->isExpanded()) << "the opened row was folded";
    EXPECT_EQ(scrolled.after, scrolled.before);
    // Eleven rows priced 10 to 20 add up to 165, so the total was taken from the new answer too.
    EXPECT_EQ(income->totalText(), u"165.0"_s);
}

// A ranking's sort cell pressed while the goods answer: the press ends as a
// tap that sorts, and the header's order marks are the same widgets showing
// the new order. Before, every sort answer made the marks anew.
TEST_F(DailySummaryPageTest, a_ranking_sort_pressed_across_an_answer_sorts_and_keeps_the_headers_marks) {
    DailySummary* page = open();
    page->tabs()->changed(u"goods"_s);
    ASSERT_TRUE(test::waitFor([&] { return page->rankingHeaders().size() == 3 && !page->report()->loading(); }));
    test::settleInput();
    DailyRankingHeader* header = page->rankingHeaders()[0];
    // The icons are numbered like the sort types: 1 for quantity, 2 for amount.
    const QPointer<FinanceGlyph> quantity = header->icon(1);
    const QPointer<FinanceGlyph> amount = header->icon(2);
    // The arrow marks the order in use, the unfold sign the one that could be chosen.
    EXPECT_EQ(quantity->glyph(), KeloGlyph(KeloIcon::arrowDown2));
    EXPECT_EQ(amount->glyph(), KeloGlyph(KeloIcon::unfoldMore));
    // The press begins before the fetch and ends after its answer. The fetch asks for the same
    // order as before, so what is tested is the answer's effect on the pressed cell.
    const auto pressed = test::pressAcross<KeloTapArea>(header->cell(2), [&] { page->report()->fetchGoods(); },
                                                        [&] { return !page->report()->loading(); });
    EXPECT_TRUE(pressed.kept);
    // Exactly one tap: none would mean the answer broke the press off, two that it was counted
    // again.
    EXPECT_EQ(pressed.taps, 1);
    // The tap sends a request of its own, so this waits for the first name in the new order and
    // not just for the loading to end.
    ASSERT_TRUE(test::waitFor([&] {
        return !page->report()->loading() && page->cards()[1]->rankingList()->rows().value(0).name == u"金额 1"_s;
    }));
    EXPECT_EQ(page->rankingHeaders().value(0), header);
    ASSERT_TRUE(quantity && amount) << "a sort mark was made anew";
    EXPECT_EQ(header->icon(1), quantity.data());
    EXPECT_EQ(amount->glyph(), KeloGlyph(KeloIcon::arrowDown2));
    // The two marks have swapped their signs while the widgets stayed the same.
    EXPECT_EQ(quantity->glyph(), KeloGlyph(KeloIcon::unfoldMore));
}

// A change of the day fetches the summary and, once it is in, the open tab;
// a channel chosen while that runs is refused and the bar shows the request
// again; Reset with the goods tab open fetches the summary, then the goods,
// for today.
TEST_F(DailySummaryPageTest, a_change_fetches_the_summary_then_the_open_tab_and_one_made_meanwhile_is_refused) {
    DailySummary* page = open();
    ASSERT_NE(page, nullptr);
    DailySummaryReport* report = page->report();
    // Each tab request, when it arrives: was the summary still loading?
    QStringList tabWhileSummaryLoads;
    QObject::connect(&backend, &fixture::FixtureBackend::requestReceived, page, [&](const fixture::RecordedRequest& r) {
        // Drops a leading slash, as the path constants have none and the comparison would
        // otherwise never match.
        const QString path = r.path.mid(r.path.startsWith(u'/') ? 1 : 0);
        // Keeps each request other than the summary's that arrives while the summary is loading.
        // The list has to stay empty for the order to hold.
        if (path != DailySummaryApi::kSummaryPath && report->summary()->loading()) tabWhileSummaryLoads << path;
    });
    AssistantDailySettlementDataSummaryResp slow;
    slow.turnoverIncome = 99;
    // The 300 ms delay holds the refresh open, so the changes tried below surely fall within it.
    backend.addRule({.path = DailySummaryApi::kSummaryPath, .body = envelope(slow.toJson()),
                     .delay = std::chrono::milliseconds(300)});
    // Opening the page has already fetched both, so later counts are compared with these.
    const qsizetype summaries = backend.requestsTo(DailySummaryApi::kSummaryPath).size();
    const qsizetype turnovers = backend.requestsTo(DailySummaryApi::kTurnoverPath).size();

    page->filter()->quickTimeChange(1);  // yesterday
    EXPECT_TRUE(report->busy());
    // The day is taken at once and not when the reply comes: one day before the pinned 18 March.
    EXPECT_EQ(dayTimeGet(report->request()->state().date[0]), u"2026-03-17"_s);
    KeloFormSelect* channel = page->filter()->channelSelect();
    ASSERT_NE(channel, nullptr);
    // Looks the option up by its value, 2, so the test doesn't depend on its place in the list; -1
    // means it wasn't found.
    qsizetype two = -1;
    for (qsizetype i = 0; i < channel->options().size(); ++i)
        if (channel->options()[i].value.toInt() == 2) two = i;
    ASSERT_GE(two, 0);
    channel->choose(int(two));
    // set returned false and stored nothing, so the request keeps all channels.
    EXPECT_EQ(report->request()->state().orderChannel, -1) << "refused while the day loads";
    // The select had already moved to the chosen option, so the bar has to put it back; otherwise
    // it would show a channel the figures don't belong to.
    EXPECT_EQ(channel->selected().value.toInt(), -1) << "the bar shows the request's channel again";
    page->filter()->quickTimeChange(2);
    // A second change of the day is refused in the same way and leaves yesterday in place.
    EXPECT_EQ(dayTimeGet(report->request()->state().date[0]), u"2026-03-17"_s);
    EXPECT_EQ(page->filter()->quickValue(), 1) << "the bar shows the request's day again";

    // Waits on busy() rather than loading(), because the mark covers the summary and the tab as
    // one step.
    ASSERT_TRUE(test::waitFor([&] { return !report->busy(); }));
    // One more request each: the accepted change fetched once, and the refused ones sent nothing.
    EXPECT_EQ(backend.requestsTo(DailySummaryApi::kSummaryPath).size(), summaries + 1);
    ASSERT_EQ(backend.requestsTo(DailySummaryApi::kTurnoverPath).size(), turnovers + 1);
    // The tab was fetched for the new day, so summary and turnover belong together.
    EXPECT_EQ((*backend.requestsTo(DailySummaryApi::kTurnoverPath).last().bodyJson())[u"date"].toString(), u"2026-03-17"_s);
    EXPECT_TRUE(tabWhileSummaryLoads.isEmpty()) << tabWhileSummaryLoads.join(u", ").toStdString();
    EXPECT_EQ(page->overview()->cards().size(), 6);

    // Once the refresh is in, the channel is taken.
    channel->choose(int(two));
    EXPECT_EQ(report->request()->state().orderChannel, 2);
    ASSERT_TRUE(test::waitFor([&] { return !report->busy(); }));

    // Reset on the goods tab: the summary, then the goods, both for today.
    page->tabs()->changed(u"goods"_s);
    // Showing a tab doesn't set the busy mark, so here it is loading() that tells when the goods
    // are in.
    ASSERT_TRUE(test::waitFor([&] { return !report->loading(); }));
    const qsizetype goods = backend.requestsTo(DailySummaryApi::kGoodsPath).size();
    page->filter()->tapReset();
    // Reset is under the same mark as a change of the day.
    EXPECT_TRUE(report->busy());
    ASSERT_TRUE(test::waitFor([&] { return !report->busy(); }));
    ASSERT_EQ(backend.requestsTo(DailySummaryApi::kGoodsPath).size(), goods + 1);
    const Json goodsBody = *backend.requestsTo(DailySummaryApi::kGoodsPath).last().bodyJson();
    EXPECT_EQ(goodsBody[u"date"].toString(), u"2026-03-18"_s);
    // The channel chosen before, 2, is gone: Reset puts back all channels along with today.
    EXPECT_EQ(goodsBody[u"orderChannel"].toInt(), -1);
    EXPECT_EQ((*backend.requestsTo(DailySummaryApi::kSummaryPath).last().bodyJson())[u"date"].toString(), u"2026-03-18"_s);
    // The list was never cleared, so this covers the channel change and the goods tab as well as
    // the Reset.
    EXPECT_TRUE(tabWhileSummaryLoads.isEmpty()) << tabWhileSummaryLoads.join(u", ").toStdString();
}

TEST_F(DailySummaryPageTest, print_asks_first_then_sends_the_day_and_the_sorts) {
    DailySummary* page = open();
    // Moves to yesterday, so a print that ignored the chosen day and sent today's date would be
    // caught.
    page->filter()->quickTimeChange(1);
    ASSERT_TRUE(test::waitFor([&] { return !page->report()->loading(); }));
    EXPECT_EQ(page->filter()->quickValue(), 1);
    test::tap(page->printButton());
    // The question first (this navigator confirms it).
    ASSERT_EQ(navigator->alerts.size(), 1);
    // The title shows that the question asked is the one about printing the receipt.
    EXPECT_EQ(navigator->alerts[0].title, u"确定打印日结小票吗？"_s);
    EXPECT_EQ(navigator->alerts[0].height, 136);
    // The request goes out only after the question is confirmed, so the wait is for its arrival at
    // the back-end.
    ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(DailySummaryApi::kPrintPath).isEmpty(); }));
    // The turnover tab is open, so the three sorts are the defaults, with the day chosen on the
    // filter bar.
    EXPECT_EQ(backend.requestsTo(DailySummaryApi::kPrintPath).last().body,
              QByteArray(R"({"date":"2026-03-17","orderChannel":-1,"goodsRankSortType":1,"goodsOnlyRefundSortType":1,)"
                         R"("goodsRefundReturnSortType":1})"));
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"已发送打印指令，请查看打印机打印结果"_s; }));
}

TEST_F(DailySummaryPageTest, screenshots_of_every_tab_the_print_question_and_the_calendar) {
    // Opens a new page for each picture, brings it into the wanted state with act, and waits until
    // nothing is loading before it is taken.
    const auto shoot = [&](const QString& name, const std::function<void(DailySummary*)>& act) {
        // The body runs once per language, so act must not count on anything left over from an
        // earlier run.
        inBothLanguages(name, [&] {
            DailySummary* page = open();
            act(page);
            EXPECT_TRUE(test::waitFor([&] { return !page->report()->loading(); }));
            // Gives the event loop another 300 ms after the data are in, for changes on screen
            // that are still under way.
            test::spin(std::chrono::milliseconds(300));
        });
    };
    // The summary cards at the top: the two taller ones beside the others.
    shoot(u"daily_overview"_s, [](DailySummary* page) {
        QCoreApplication::processEvents();
        test::expectLayoutClean(page->overview(), u"daily overview"_s);
    });
    shoot(u"daily_turnover"_s, [](DailySummary* page) {
        page->scroller()->verticalScrollBar()->setValue(330);
        // Opens the first row of the second card, so nested rows are in the picture too.
        page->cards()[1]->tables()[0]->toggle();
    });
    shoot(u"daily_turnover_lower"_s, [](DailySummary* page) {
        // Scrolls to the end as it is before the row opens; the row then makes its card's content
        // longer.
        page->scroller()->verticalScrollBar()->setValue(page->scroller()->verticalScrollBar()->maximum());
        page->cards()[2]->tables()[0]->toggle();
    });
    shoot(u"daily_collection"_s, [](DailySummary* page) {
        page->tabs()->changed(u"collection"_s);
        test::waitFor([&] { return page->collectionTable() && !page->collectionTable()->tables().isEmpty(); });
        page->scroller()->verticalScrollBar()->setValue(330);
        // WeChat's sub-rows open inside the sideways scroll, their figures under the headers.
        KeloTreeSerialTable* wechat = page->collectionTable()->tables()[0];
        // The tap lands halfway down the row's own height, so it meets the parent row and not a
        // sub-row.
        test::tap(wechat, QPoint(60, KeloTreeSerialTable::rowHeight / 2));
        // The row has one child, so opened it is two rows high; the wait covers the time it takes
        // to unfold.
        EXPECT_TRUE(test::waitFor([&] { return wechat->height() == 2 * KeloTreeSerialTable::rowHeight; }));
        QCoreApplication::processEvents();
        // An empty list means that nothing inside the table sticks out beyond its width.
        EXPECT_EQ(finance_test::outsideWidthOf(page->collectionTable()->findChild<QWidget*>(u"collectionTable"_s)),
                  QStringList{});
        // A row's figures, the deposit column's last one too, read in one type size.
        QSet<int> sizes;
        for (KeloTreeSerialTable* table : page->collectionTable()->tables()) {
            // Figures may sit in either kind of label, so both are searched; the set keeps each
            // type size once.
            for (QLabel* l : table->findChildren<QLabel*>()) sizes << QFontInfo(l->font()).pixelSize();
            for (KeloElidedLabel* l : table->findChildren<KeloElidedLabel*>()) sizes << QFontInfo(l->font()).pixelSize();
        }
        QStringList shown;
        for (int v : sizes) shown << QString::number(v);
        // One size in the set means all labels agree; if not, the message lists the sizes found.
        EXPECT_EQ(sizes.size(), 1) << "type sizes " << shown.join(u", "_s).toStdString();
    });
    shoot(u"daily_goods"_s, [](DailySummary* page) {
        page->tabs()->changed(u"goods"_s);
        // Waits for the ranking's rows too, as the cards alone could still be empty.
        test::waitFor([&] { return page->cards().size() == 4 && !page->cards()[1]->rankingList()->rows().isEmpty(); });
        page->scroller()->verticalScrollBar()->setValue(330);
        // The goods summary's notes (long in English) leave its amounts inside the card.
        QCoreApplication::processEvents();
        EXPECT_EQ(finance_test::outsideWidthOf(page->cards()[0]), QStringList{});
    });
    // The picker stays open for the picture; open() closes it before the next page is made.
    shoot(u"daily_calendar"_s, [](DailySummary* page) { page->filter()->calendar()->openPicker(); });
}
