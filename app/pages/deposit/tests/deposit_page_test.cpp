// The deposit bills page against the fixture back-end: the tabs by
// permission, the summary's paging, cards and jump, the bills' filters, the
// drawer's refund offer and the refund itself, and screenshots of every view
// in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/deposit/deposit_details.h"
#include "pages/deposit/deposit_page.h"
#include "pages/deposit/deposit_texts.h"
#include "pages/finance/widgets/finance_cards.h"
#include "provider/app_wide/app_state_providers.h"
#include "support/cashier.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_controller.h"

#include <QApplication>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// The back-end's frame for a success: code 0 and the data, which may be null as for the refund.
Json envelope(Json data) { return Json::object({{"code", 0}, {"msg", ""}, {"data", std::move(data)}}); }

// Row i falls on day i % 28 + 1, which keeps every date valid: row 3 is 2024-05-04. The amounts
// are shares of `pay`: 12.5 gives 6.25 available and 3.125 for the consumed, refunded and settled
// sums, a value that needs rounding on screen.
Json summaryRow(int i, double pay) {
    return Json::object({{"availablePrice", pay / 2}, {"consumePrice", pay / 4}, {"date", QStringLiteral("2024-05-%1").arg(i % 28 + 1, 2, 10, QChar(u'0'))},
                         {"depositCount", i}, {"organizationName", "总部"}, {"payPrice", pay}, {"refundPrice", pay / 4},
                         {"settlementPrice", pay / 4}, {"storeCode", "S12"}, {"storeId", 12}, {"storeName", "一店"}});
}

// The state decides which sums and times are filled: 1 leaves the 100 available, 2 has it refunded
// at 13:00, 3 has it consumed at 19:00 with a linked order. Bill 1 has an empty contact and a
// blank mobile, to be shown as dashes. The deposit order's id is 900 + id, so that it can't be
// mistaken for the bill's own id.
Json bill(qint64 id, qint64 state, qint64 type, qint64 payType) {
    return Json::object({{"availablePrice", state == 1 ? 100.0 : 0.0}, {"consumePrice", state == 3 ? 100.0 : 0.0},
                         {"consumeTime", state == 3 ? "2024-05-01 19:00:00" : ""}, {"contact", id == 1 ? "" : "林女士"},
                         {"contactMobile", id == 1 ? "  " : "13800001234"}, {"date", "2024-05-01"},
                         {"depositOrderId", 900 + id}, {"depositType", type}, {"depositTypeText", "x"}, {"id", id},
                         {"linkOrderNo", state == 3 ? "SO202405010001" : ""}, {"memberMobile", "-"},
                         {"memberName", "-"}, {"orderChannel", 5}, {"orderChannelText", "收银台"},
                         {"orderNo", QStringLiteral("DJ2024050100%1").arg(id)}, {"organizationName", "总部"},
                         {"payPrice", 100.0}, {"payTime", "2024-05-01 12:00:00"}, {"payType", payType},
                         {"payTypeText", payType == 4 ? "现金支付" : "微信支付"}, {"refundOrderChannel", 0},
                         {"refundOrderChannelText", ""}, {"refundPrice", state == 2 ? 100.0 : 0.0},
                         {"refundTime", state == 2 ? "2024-05-01 13:00:00" : ""}, {"refundUserId", 0},
                         {"refundUserMobile", "-"}, {"refundUserName", "-"}, {"remark", "靠窗"},
                         {"settlementPrice", state == 3 ? 100.0 : 0.0}, {"state", state}, {"stateText", ""},
                         {"storeCode", "S12"}, {"storeId", 12}, {"storeName", "一店"}, {"tradeNo", ""},
                         {"userId", 1}, {"userMobile", "13900000000"}, {"userName", "王"}});
}

// The first two rights open the summary and the bills tab, the third lets a bill be refunded.
const QStringList kAll{u"CheckstandDepositTurnover.view"_s, u"CheckstandDepositBill.view"_s,
                       u"CheckstandDepositBill.refund"_s};

class DepositPageTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        // The size is fixed because the summary test reads pixels at set places of the grid.
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        scope.read(accountPermRpProvider)->setState(kAll);
        answerSummary(45);
        // Row 0 is a collected cash deposit for a reserved table, the one the refund tests open;
        // row 1 is refunded and row 2 used.
        answerBills({bill(1, 1, 0, 4), bill(2, 2, 1, 2), bill(3, 3, 0, 2)});
        backend.addRule({.path = DepositApi::kRefundPath, .body = envelope(Json())});
    }
    void answerSummary(int count) {
        fixture::FixtureRule rule;
        rule.path = DepositApi::kSummaryPath;
        // Answers by the page asked for, 20 rows each: a count of 45 gives rows 1 to 20, 21 to 40
        // and 41 to 45. A request without a page gets page 1. The totals come with every page.
        rule.respond = [count](const fixture::RecordedRequest& r) {
            const int page = r.queryValue(u"page").value_or(u"1"_s).toInt();
            Json::Array rows;
            for (int i = (page - 1) * 20; i < std::min(count, page * 20); ++i) rows.push_back(summaryRow(i + 1, 12.5));
            return fixture::FixtureReply{.body = envelope(Json::object(
                                             {{"count", count}, {"list", Json(std::move(rows))}, {"totalData", summaryRow(0, 12.5)}}))};
        };
        backend.addRule(rule);
    }
    void answerBills(Json::Array rows) {
        // The count is read before the rows are moved away, as a braced list is evaluated from
        // left to right.
        backend.addRule({.path = DepositApi::kDetailsPath,
                         .body = envelope(Json::object({{"count", qint64(rows.size())}, {"list", Json(std::move(rows))}}))});
    }
    DepositPage* open() {
        // A test may open the page several times, so dialogs left on top are closed first. The
        // limit of three ends the loop even if a dialog does not go.
        for (int i = 0; i < 3 && qobject_cast<KeloDialogLayout*>(navigator->topRoute()); ++i) {
            navigator->pop();
            test::spin(std::chrono::milliseconds(250));
        }
        // Null on the first call, and null again if the page has been deleted elsewhere; deleting
        // null does nothing.
        delete page_;
        auto* page = new DepositPage(host);
        page_ = page;
        place(page, true);
        page_->setFixedSize(1024, 768);
        // Gives the page time to settle and its first requests time to be answered.
        test::spin(std::chrono::milliseconds(350));
        return page_;
    }
    DepositDetailView* openBills(DepositPage* page) {
        page->tapTab(DepositTab::detail);
        // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void.
        // After a failed wait the view returned may be null or without rows.
        EXPECT_TRUE(test::waitFor([&] { return page->details() && !page->details()->rows().isEmpty(); }));
        return page->details();
    }
    QList<fixture::RecordedRequest> sent(const QString& path) const { return backend.requestsTo(path); }
    QPointer<DepositPage> page_;
};

}  // namespace

TEST_F(DepositPageTest, the_tabs_follow_the_permissions) {
    struct Case {
        QStringList perms;
        bool summaryButton, detailButton;
        bool summaryShown, detailShown;
    };
    // With the bills' right alone the page shows the bills, although the summary is the tab chosen
    // at first. Without either right there are no buttons and no tab content.
    const Case cases[] = {
        {kAll, true, true, true, false},
        {{u"CheckstandDepositBill.view"_s}, false, true, false, true},
        {{u"CheckstandDepositTurnover.view"_s}, true, false, true, false},
        {{}, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Set before the page is made, so that each case is built from its own rights.
        scope.read(accountPermRpProvider)->setState(c.perms);
        DepositPage* page = open();
        EXPECT_EQ(page->tabButton(DepositTab::summary) != nullptr, c.summaryButton) << c.perms.join(u',').toStdString();
        EXPECT_EQ(page->tabButton(DepositTab::detail) != nullptr, c.detailButton);
        EXPECT_EQ(page->summary() != nullptr, c.summaryShown);
        EXPECT_EQ(page->details() != nullptr, c.detailShown);
        if (c.detailButton && !c.summaryButton) {
            // The highlighted button has to follow the tab shown and not the one chosen at first,
            // which has no button here.
            EXPECT_EQ(page->tabButton(DepositTab::detail)->spec().type, KeloButtonType::primary);
        }
        if (!c.summaryShown && !c.detailShown) {
            // With neither tab allowed the no-data view takes the place of the content.
            EXPECT_NE(qobject_cast<KeloNoData*>(page->content()), nullptr);
        }
    }
}

// Follows one summary from its first request to the bills of a day: paging, totals, the lines of
// the grid, the type filter and the jump, each checked by what is shown or sent.
TEST_F(DepositPageTest, the_summary_pages_to_the_count_shows_its_totals_and_jumps_to_a_days_bills) {
    DepositPage* page = open();
    DepositSummaryView* summary = page->summary();
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return !summary->rows().isEmpty(); }));
    const auto first = sent(DepositApi::kSummaryPath).first();
    EXPECT_EQ(first.queryValue(u"dimension"), u"1"_s);
    // Looked for in the raw query, where a key without a value can be told from one with an empty
    // value.
    EXPECT_TRUE(first.query.contains(u"&depositType&"_s)) << "no type chosen: the bare key";
    // With a count of 45 more rows are due after page 1 (45 > 20) and page 2 (45 > 40), but not
    // after page 3 (45 > 60 is false), so the loop ends at three requests.
    while (summary->more()) {
        const auto n = summary->rows().size();
        summary->fetch();
        // The next fetch has to wait for the rows: the pager ignores a fetch without a page while
        // a request runs.
        ASSERT_TRUE(test::waitFor([&] { return summary->rows().size() > n; }));
    }
    EXPECT_EQ(summary->rows().size(), 45);
    EXPECT_EQ(sent(DepositApi::kSummaryPath).size(), 3);
    EXPECT_EQ(summary->grid()->cellText(44, u"no"_s), u"45"_s);
    // From totalData, which is summaryRow(0, 12.5): a count of 0, 12.5 paid, 6.25 available and
    // 3.125 rounded to 3.13 for the rest. Trailing zeros are dropped, so 12.50 reads 12.5.
    const QStringList values{u"0"_s, u"￥12.5"_s, u"￥3.13"_s, u"￥3.13"_s, u"￥6.25"_s, u"￥3.13"_s};
    ASSERT_EQ(summary->cards().size(), 6);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(summary->cards()[i]->value(), values[i]) << i;
    EXPECT_EQ(summary->cards()[1]->label(), u"收款金额（￥）"_s);
    {
        // Lines between all cells, in the header and the first row: the frozen columns' edges (70,
        // 200) stay put, the line after the third column (320) scrolls with it, and the one before
        // the trailing column (880 in the 1000 of the grid) stays at the right; none inside a cell.
        KeloTable* grid = summary->grid();
        auto lineAt = [&](const QImage& shot, int x) {
            // Half the header's height of 42, and the middle of the first row, which begins at 42
            // and is 52 high.
            const int header = 21, row = 42 + 26;
            // x is the column's right edge, so the line is the last pixel before it.
            return shot.pixelColor(x - 1, header) == KeloColor::separator &&
                   shot.pixelColor(x - 1, row) == KeloColor::separator;
        };
        // Scrolled by 60, the line at 320 has to be found at 260 while the three fixed ones stay.
        for (int scrolled : {0, 60}) {
            grid->horizontalArea()->horizontalScrollBar()->setValue(scrolled);
            // Waits until the scrolled grid has been drawn; the checks below then read one fresh
            // picture.
            ASSERT_TRUE(test::waitFor([&] { return lineAt(grid->grab().toImage(), 320 - scrolled); })) << scrolled;
            const QImage shot = grid->grab().toImage();
            for (int x : {70, 200, 880}) EXPECT_TRUE(lineAt(shot, x)) << x << " scrolled " << scrolled;
            // Places within a column: 135 in the second frozen one, 385 in one that scrolls along
            // (325 after 60), 940 in the trailing one.
            for (int x : {135, 385 - scrolled, 940}) EXPECT_FALSE(lineAt(shot, x)) << x << " scrolled " << scrolled;
        }
        grid->horizontalArea()->horizontalScrollBar()->setValue(0);
    }

    // Type 0 is the reserved table and has to be sent as "0", not taken for no choice.
    summary->chooseType(0);
    ASSERT_TRUE(test::waitFor([&] { return sent(DepositApi::kSummaryPath).last().queryValue(u"depositType") == u"0"_s; }));
    // The request is recorded before its answer is shown. The pause lets the new rows arrive,
    // since openDetail() takes its row by index.
    test::spin(std::chrono::milliseconds(100));
    // Index 2 is the third row, summaryRow(3, ...), and so 2024-05-04.
    summary->openDetail(2);
    ASSERT_TRUE(test::waitFor([&] { return page->details() != nullptr; }));
    ASSERT_TRUE(test::waitFor([&] { return !sent(DepositApi::kDetailsPath).isEmpty(); }));
    const auto bills = sent(DepositApi::kDetailsPath).last();
    EXPECT_EQ(bills.queryValue(u"time"), u"2024-05-04"_s);
    EXPECT_EQ(bills.queryValue(u"storeId"), u"12"_s);
    EXPECT_EQ(bills.queryValue(u"depositType"), u"0"_s);
    // A summary row stands for a business date, so the bills have to be asked for by time type 1.
    EXPECT_EQ(bills.queryValue(u"timeType"), u"1"_s);
}

TEST_F(DepositPageTest, the_bills_filters_send_what_they_show) {
    DepositDetailView* bills = openBills(open());
    // Drops the requests made while opening, so that the counts below start at zero.
    backend.clearRequests();
    bills->chooseTimeType(3);
    test::spin(std::chrono::milliseconds(100));
    EXPECT_TRUE(sent(DepositApi::kDetailsPath).isEmpty()) << "a time type waits for the next search";
    // The spaces around the digits must not reach the query.
    bills->phone()->setText(u" 1234 "_s);
    // The state searches at once and takes the waiting time type and digits along in the same
    // request.
    bills->chooseState(2);
    ASSERT_TRUE(test::waitFor([&] { return !sent(DepositApi::kDetailsPath).isEmpty(); }));
    const auto r = sent(DepositApi::kDetailsPath).last();
    EXPECT_EQ(r.queryValue(u"contactMobile"), u"1234"_s) << "the digits the box shows";
    EXPECT_EQ(r.queryValue(u"state"), u"2"_s);
    EXPECT_EQ(r.queryValue(u"timeType"), u"3"_s);
    // Reset drops the store and the digits.
    bills->reset();
    // Two requests in all, one for the state and one for the reset; the time type added none.
    ASSERT_TRUE(test::waitFor([&] { return sent(DepositApi::kDetailsPath).size() == 2; }));
    EXPECT_EQ(sent(DepositApi::kDetailsPath).last().queryValue(u"contactMobile"), u""_s);
    EXPECT_EQ(bills->phone()->text(), u""_s);
}

TEST_F(DepositPageTest, the_refund_is_offered_for_a_collected_bill_and_its_texts_follow_the_rules) {
    struct Offer {
        qint64 state, type;
        bool perm, open, offered;
    };
    // Only a collected bill (state 1) can be refunded, and only with the right. Type 0 needs no
    // more than that, while type 1 also needs the last flag: {1, 1, true, false} is refused and
    // {1, 1, true, true} is offered.
    const Offer offers[] = {{1, 0, true, false, true}, {1, 1, true, false, false}, {1, 1, true, true, true},
                            {2, 0, true, true, false}, {3, 0, true, true, false}, {1, 0, false, true, false}};
    for (const Offer& o : offers) {
        DepositDetailsItem b;
        b.state = o.state;
        b.depositType = o.type;
        EXPECT_EQ(depositRefundOffered(b, o.perm, o.open), o.offered) << o.state << o.type << o.perm << o.open;
    }
    EXPECT_EQ(depositOperatorText(u"A"_s, u"138"_s), u"A（138）"_s);
    EXPECT_EQ(depositOperatorText(u"A"_s, u"-"_s), u"A"_s);
    EXPECT_EQ(depositOperatorText(u"-"_s, u"-"_s), u"-"_s);
    // A mobile without a name keeps the dash in the name's place.
    EXPECT_EQ(depositOperatorText(u"-"_s, u"138"_s), u"-（138）"_s);
    EXPECT_EQ(depositEmptyDash(u"   "_s), u"-"_s);
    // Only a blank text becomes a dash; the spaces around any other text stay.
    EXPECT_EQ(depositEmptyDash(u" 林 "_s), u" 林 "_s);
    // The cash text comes from the translations and not from the bill, which says "现金支付".
    EXPECT_EQ(depositPayTypeText(4, u"现金支付"_s), u"现金"_s);
    EXPECT_EQ(depositPayTypeText(2, u"微信支付"_s), u"微信支付"_s);
    // A state outside 1 to 3 falls back to the text for all.
    EXPECT_EQ(depositStateText(5), u"全部"_s);
    // A date that can't be read gives no filter at all, not one with a date put in its place.
    EXPECT_EQ(depositParamsFromQuery(DepositDetailQuery{.date = u"not a date"_s}), std::nullopt);
}

// Runs a refund through drawer and dialog, then checks the one request sent, the drawer closing
// and the reload of the bills.
TEST_F(DepositPageTest, a_refund_without_printing_sends_zero_reloads_the_bills_and_closes_the_drawer) {
    DepositPage* page = open();
    DepositDetailView* bills = openBills(page);
    bills->openBill(0);
    auto* drawer = qobject_cast<DepositDetailDrawer*>(page->scaffold()->endDrawer());
    // The open drawer alone is not enough, as the refund button is needed for the next step.
    ASSERT_TRUE(test::waitFor([&] { return page->scaffold()->isEndDrawerOpen() && drawer->refundButton(); }));
    EXPECT_TRUE(drawer->lineTexts().contains(u"支付方式: 现金"_s));
    // Bill 1 comes with an empty contact and a mobile of two spaces, so the line holds only the
    // dash.
    EXPECT_TRUE(drawer->lineTexts().contains(u"联系人: -"_s));
    drawer->refundButton()->tapped();
    DepositRefundDialog* dialog = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (dialog = this->dialog<DepositRefundDialog>()) != nullptr; }));
    EXPECT_NE(dialog->cashNotice(), nullptr) << "a cash deposit's note";
    // One toggle switches printing off, which is the needPrint 0 checked below.
    dialog->togglePrint();
    // Taken before the refund, so that the reload shows as exactly one more request.
    const auto before = sent(DepositApi::kDetailsPath).size();
    dialog->confirm();
    dialog->confirm();  // a second tap while the first runs sends nothing
    // Read before the event loop runs again, so the refund is still on its way and the button
    // shows its waiting text.
    EXPECT_EQ(dialog->confirmButton()->text(), u"请稍后..."_s);
    ASSERT_TRUE(test::waitFor([&] { return !page->scaffold()->isEndDrawerOpen(); }));
    ASSERT_EQ(sent(DepositApi::kRefundPath).size(), 1);
    // Compared as raw text, so the order of the keys counts too. 901 is the deposit order's id
    // (900 + 1), not the bill's id 1.
    EXPECT_EQ(sent(DepositApi::kRefundPath).first().body.toStdString(), R"({"orderId":901,"needPrint":0})");
    ASSERT_TRUE(test::waitFor([&] { return sent(DepositApi::kDetailsPath).size() == before + 1; }));
    // The reload starts from page 1 and so replaces the rows.
    EXPECT_EQ(sent(DepositApi::kDetailsPath).last().queryValue(u"page"), u"1"_s);
}

TEST_F(DepositPageTest, a_bad_answer_keeps_the_rows_and_says_network_error) {
    DepositDetailView* bills = openBills(open());
    const auto rows = bills->rows().size();
    // The code says success but the list is absent, so the answer can't be read as a page. This is
    // a malformed answer and not a refusal by the back-end.
    backend.addRule({.path = DepositApi::kDetailsPath, .body = envelope(Json::object({{"count", 1}}))});
    bills->tapSearch();
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"网络异常，请稍后"_s; }));
    // The toast is waited for first: by then the answer has been handled, and the rows must still
    // be the old ones.
    EXPECT_EQ(bills->rows().size(), rows);
}

// The summary's cards are kept while pages and new totals arrive: an open
// hint stays up, and the figures are the newest answer's.
TEST_F(DepositPageTest, the_summary_cards_and_an_open_hint_outlive_pages_and_new_totals) {
    DepositPage* page = open();
    DepositSummaryView* summary = page->summary();
    ASSERT_NE(summary, nullptr);
    // Exactly one page, so that the growth to 40 below can only come from the next fetch.
    ASSERT_TRUE(test::waitFor([&] { return summary->rows().size() == 20; }));
    test::settleInput();
    ASSERT_EQ(summary->cards().size(), 6);
    // Guarded pointers turn null when a card is deleted, so a new card at the same address can't
    // pass for the old one.
    QList<QPointer<QWidget>> cards;
    for (auto* c : summary->cards()) cards << c;
    KeloPopup* hint = summary->cards()[1]->hint();
    test::tapThroughWindow(hint);
    ASSERT_TRUE(hint->isBubbleShown());
    summary->fetch();  // the next page, as the grid's end row asks
    ASSERT_TRUE(test::waitFor([&] { return summary->rows().size() == 40; }));
    // Another type: other totals.
    fixture::FixtureRule other;
    other.path = DepositApi::kSummaryPath;
    // Gives the same single row whatever page is asked for, with totals unlike the first ones: a
    // count of 3 and 50 paid.
    other.respond = [](const fixture::RecordedRequest&) {
        return fixture::FixtureReply{.body = envelope(Json::object(
                                         {{"count", 1}, {"list", Json::array({summaryRow(1, 50)})}, {"totalData", summaryRow(3, 50)}}))};
    };
    backend.addRule(other);
    // A filter change asks for page 1 again, so the 40 rows shown give way to the one row of the
    // new answer.
    summary->chooseType(0);
    ASSERT_TRUE(test::waitFor([&] { return summary->rows().size() == 1; }));
    test::settleInput();
    ASSERT_EQ(summary->cards().size(), 6);
    // The same widgets in the same order; only their figures may have changed.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(summary->cards()[i], cards[i].data()) << "card " << i << " was made anew";
    EXPECT_TRUE(summary->cards()[1]->hint()->isBubbleShown()) << "the open hint closed";
    EXPECT_EQ(summary->cards()[0]->value(), u"3"_s);
    EXPECT_EQ(summary->cards()[1]->value(), u"￥50"_s);
    EXPECT_EQ(summary->cards()[1]->label(), u"收款金额（￥）"_s);
}

// The bills' filter is kept while a day's bills are asked for and a reset
// comes: an open select stays open, Search held across the answer is one
// tap, and the fields show the query.
TEST_F(DepositPageTest, the_bills_filter_outlives_a_days_query_and_a_reset) {
    DepositPage* page = open();
    DepositDetailView* bills = openBills(page);
    test::settleInput();
    auto* query = scope.read(depositDetailQueryProvider);
    const QPointer<KeloFormSelect> state = bills->stateSelect();
    // Not const: it is set again before each step and read by the lambdas through their reference.
    qsizetype before = sent(DepositApi::kDetailsPath).size();
    // The day's query is set while the menu is open, and the menu must still be open once the
    // bills have been asked for. Setting the provider is what a jump from a summary row does too.
    const bool open = test::selectStaysOpen(
        state, [&] { return state && state->isOpen(); },
        [&] { query->setState(DepositDetailQuery{.date = u"2024-05-04"_s, .storeId = 12, .depositType = 0}); },
        [&] { return sent(DepositApi::kDetailsPath).size() > before; });
    EXPECT_TRUE(open) << "the state's menu closed under the answer";
    ASSERT_TRUE(state);
    // Closed so that the menu is out of the way of the press on Search below.
    state->closeMenu();
    // Type 0 came with the query and must show in the select as a choice, not as none.
    EXPECT_EQ(bills->typeSelect()->selected().value.toLongLong(), 0);
    // A single day still fills both ends of the date range.
    ASSERT_EQ(bills->calendar()->dates().size(), 2);
    EXPECT_EQ(bills->calendar()->dates().first().date(), QDate(2024, 5, 4));
    EXPECT_EQ(sent(DepositApi::kDetailsPath).last().queryValue(u"depositType"), u"0"_s);

    // Sets values other than the defaults, so that the reset has something to undo.
    bills->chooseState(2);
    bills->chooseTimeType(3);
    // Waits for the state's request; the time type sends none of its own.
    ASSERT_TRUE(test::waitFor([&] { return sent(DepositApi::kDetailsPath).last().queryValue(u"state") == u"2"_s; }));
    test::settleInput();
    const QPointer<KeloButton> search = bills->searchButton();
    before = sent(DepositApi::kDetailsPath).size();
    // The reset comes while Search is held down. If the button were replaced meanwhile, the
    // release would have nothing to tap.
    const auto pressed = test::pressAcross(search.data(), [&] { bills->reset(); },
                                           [&] { return sent(DepositApi::kDetailsPath).size() > before; });
    EXPECT_TRUE(pressed.kept) << "Search was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    // One request from the reset and one from the tap that was completed.
    ASSERT_TRUE(test::waitFor([&] { return sent(DepositApi::kDetailsPath).size() >= before + 2; }));
    // The reset shows the defaults on the fields there are.
    EXPECT_EQ(bills->stateSelect(), state.data());
    // The defaults are -1 for state and type, and 1, the business date, for the time type.
    EXPECT_EQ(bills->stateSelect()->selected().value.toLongLong(), -1);
    EXPECT_EQ(bills->typeSelect()->selected().value.toLongLong(), -1);
    EXPECT_EQ(bills->calendar()->timeTypeSelect()->selected().value.toLongLong(), 1);
    EXPECT_EQ(sent(DepositApi::kDetailsPath).last().queryValue(u"timeType"), u"1"_s);
    EXPECT_FALSE(sent(DepositApi::kDetailsPath).last().query.contains(u"state=2"_s));
}

// The bill drawer is kept while the rights are read again: the place
// scrolled to stays, the refund comes and goes in the footer there is, and
// Close held across such an answer closes the drawer.
TEST_F(DepositPageTest, the_bill_drawer_keeps_its_place_and_a_press_across_a_rights_answer) {
    DepositPage* page = open();
    DepositDetailView* bills = openBills(page);
    bills->openBill(0);
    auto* drawer = qobject_cast<DepositDetailDrawer*>(page->scaffold()->endDrawer());
    ASSERT_TRUE(test::waitFor([&] { return page->scaffold()->isEndDrawerOpen() && drawer->refundButton(); }));
    // Lets the drawer finish opening before its scroll range is read.
    test::spin(std::chrono::milliseconds(400));
    // Looked up anew at each use: had the drawer's content been replaced, a kept pointer would be
    // dangling.
    auto bar = [&] {
        auto* scroll = drawer->findChild<QScrollArea*>();
        return scroll ? scroll->verticalScrollBar() : nullptr;
    };
    // The content has to be taller than the drawer, or there would be no scroll place to lose.
    ASSERT_TRUE(bar() && bar()->maximum() > 0);
    bar()->setValue(bar()->maximum());
    test::settleInput();
    const int before = bar()->value();
    EXPECT_GT(before, 0);
    auto* perms = scope.read(accountPermRpProvider);
    // A right that does not touch the refund: the rights change, the drawer should not.
    perms->setState(kAll + QStringList{u"CheckstandDepositBill.print"_s});
    test::settleInput();
    EXPECT_EQ(bar()->value(), before) << "the drawer was made anew";
    // Takes only the refund right away. Both tab rights stay, so the bills and their drawer
    // remain.
    perms->setState({u"CheckstandDepositTurnover.view"_s, u"CheckstandDepositBill.view"_s});
    test::settleInput();
    EXPECT_EQ(drawer->refundButton(), nullptr) << "no refund without its right";
    EXPECT_EQ(bar()->value(), before);
    const QPointer<KeloButton> close = drawer->closeButton();
    ASSERT_TRUE(close);
    perms->setState(kAll);
    // The refund button is put in again after this, beside a Close button that has to be the same
    // one as before.
    test::settleInput();
    EXPECT_NE(drawer->refundButton(), nullptr) << "the refund back with its right";
    EXPECT_TRUE(drawer->lineTexts().contains(u"支付方式: 现金"_s));
    // An answer that leaves the offer as it was, under the finger on Close.
    const auto pressed =
        test::pressAcross(close.data(), [&] { perms->setState(kAll + QStringList{u"CheckstandDepositBill.print"_s}); });
    EXPECT_TRUE(pressed.kept) << "Close was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    // The one tap counted above has to do its work as well, which is to close the drawer.
    ASSERT_TRUE(test::waitFor([&] { return !page->scaffold()->isEndDrawerOpen(); }));
}

// The texts `root` paints that hold Chinese, the bills' own data aside.
QStringList chineseShown(QWidget* root) {
    static const QRegularExpression han(u"\\p{Han}"_s);
    // The contact, tender and remark from bill(); these are data and stay Chinese in any language.
    static const QStringList data{u"林女士"_s, u"微信支付"_s, u"靠窗"_s};
    QStringList left;
    for (QString text : test::paintedTexts(root)) {
        // Only the data is cut out and not the whole text, so an untranslated label drawn together
        // with it is still found.
        for (const QString& d : data) text.remove(d);
        if (text.contains(han)) left << text;
    }
    return left;
}

// A language switch sets the new texts on the widgets there are: the tab's
// content, an open select, the grid and its scroll place, and a field the
// cashier types in (its text and focus) all stay.
TEST_F(DepositPageTest, a_language_switch_sets_the_texts_of_the_widgets_there_are) {
    DepositPage* page = open();
    // Guarded pointers, here and below, so that a widget that was replaced shows as null and not
    // as a stale address.
    const QPointer<DepositSummaryView> summary = page->summary();
    ASSERT_TRUE(summary);
    ASSERT_TRUE(test::waitFor([&] { return summary->rows().size() == 20; }));
    test::settleInput();
    const QPointer<KeloTable> grid = summary->grid();
    const QPointer<KeloButtonRadioGroup> spans = summary->quickSpans();
    const QPointer<KeloFormSelect> type = summary->typeSelect();
    ASSERT_TRUE(grid && spans && type);
    QScrollBar* bar = grid->scrollController();
    ASSERT_TRUE(bar && bar->maximum() > 0);
    // Half way, so that a jump to either end would be noticed.
    bar->setValue(bar->maximum() / 2);
    test::settleInput();
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    // Opened before the switch, as a select that was rebuilt would come back closed.
    type->openMenu();
    test::settleInput();
    ASSERT_TRUE(type->isOpen());

    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    ASSERT_EQ(page->summary(), summary.data()) << "the summary was made anew";
    EXPECT_EQ(summary->grid(), grid.data());
    EXPECT_EQ(summary->quickSpans(), spans.data());
    EXPECT_EQ(summary->typeSelect(), type.data());
    EXPECT_TRUE(type && type->isOpen()) << "the open select closed";
    EXPECT_EQ(bar->value(), scrolled) << "the grid lost its place";
    ASSERT_TRUE(spans);
    // Compared with the translations of the language now set, so no English text is written out
    // here.
    EXPECT_EQ(spans->options().first().label, t().finance.filter.quick.today);
    // Only the beginning is compared, since the label goes on with the currency symbol in
    // brackets.
    EXPECT_TRUE(summary->cards()[1]->label().startsWith(t().deposit.fields.collectionAmount));
    type->closeMenu();
    test::settleInput();
    // No Chinese may be left on the summary, apart from the data that chineseShown() removes.
    EXPECT_EQ(chineseShown(page->content()), QStringList());

    DepositDetailView* bills = openBills(page);
    ASSERT_NE(bills, nullptr);
    test::settleInput();
    const QPointer<QWidget> phone = bills->findChild<QWidget*>(u"depositDetailPhone"_s);
    ASSERT_TRUE(phone);
    // The language changes at the first key while the field has the focus, and the second key has
    // to land in the same field.
    const auto typed = test::typeWhileBusy(phone, u"12"_s, [&](int key) {
        if (key == 0) LocaleSettings::instance().setLocale(AppLocale::zh);
    });
    EXPECT_TRUE(typed.focusKept) << "the phone field lost its focus at key " << typed.lostAt;
    EXPECT_EQ(page->details(), bills) << "the bills were made anew";
    EXPECT_EQ(bills->phone()->text(), u"12"_s);
    EXPECT_EQ(bills->searchButton()->text(), u"搜索"_s);
    // Bill 1 is collected, so the list has to show that state in Chinese again.
    EXPECT_TRUE(test::showsText(bills, u"已收款"_s));
    // A second switch with the field still focused: neither the focus nor the digits may go.
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    EXPECT_EQ(page->details(), bills);
    EXPECT_EQ(QApplication::focusWidget(), typed.focused.data());
    EXPECT_EQ(bills->phone()->text(), u"12"_s);
    EXPECT_EQ(chineseShown(page->content()), QStringList());
    // The locale is shared by the whole process, and the other tests compare Chinese texts, so it
    // is set back.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(DepositPageTest, screenshots_of_the_summary_the_bills_the_drawer_and_the_refund_dialog) {
    // Each view is built by its own callback, which opens a fresh page and so does not depend on
    // the picture before.
    inBothLanguages(u"deposit_summary"_s, [&] {
        DepositPage* page = open();
        ASSERT_TRUE(test::waitFor([&] { return page->summary() && !page->summary()->rows().isEmpty(); }));
    });
    inBothLanguages(u"deposit_details"_s, [&] { openBills(open()); });
    inBothLanguages(u"deposit_drawer"_s, [&] {
        DepositPage* page = open();
        openBills(page)->openBill(0);
        // Leaves time for the drawer to slide in, so that the picture shows it fully open.
        test::spin(std::chrono::milliseconds(400));
    });
    inBothLanguages(u"deposit_refund_dialog"_s, [&] {
        DepositPage* page = open();
        openBills(page)->openBill(0);
        // The refund button is tapped next, so the drawer must be open and filled by then.
        test::spin(std::chrono::milliseconds(400));
        qobject_cast<DepositDetailDrawer*>(page->scaffold()->endDrawer())->refundButton()->tapped();
        // The dialog needs its own pause before the picture is taken. It stays open afterwards,
        // and the next open() closes it.
        test::spin(std::chrono::milliseconds(400));
    });
}
