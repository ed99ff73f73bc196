// The overall business page against the fixture back-end: the filter's
// quick buttons and reset, the overview's figures and comparison rows, the
// balance notice, the six mix cards (rows, colours, chart), the sales mix's
// cut-over, and screenshots of the page and its popups in both languages.
// The mix rows, the chart and the tree table are checked as tables of cases.
#include "pages/finance/overall_business/overall_business_mixes.h"
#include "pages/finance/overall_business/overall_business_page.h"
#include "pages/finance/overall_business/tests/overall_business_rows.h"
#include "pages/finance/tests/finance_report_test.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_data_card.h"
#include "pages/finance/widgets/finance_filter.h"
#include "pages/finance/widgets/finance_title.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_radio_group.h"
#include "support/cashier.h"
#include "support/clock_guard.h"
#include "utils/clock.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_tap_area.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QChartView>

#include "widgets/common/kelo_dialog.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Collects the top-level row names in display order and leaves children out, so one list
// comparison checks both which rows a mix has and how they are sorted.
QStringList names(const CompositionContent& c) {
    QStringList out;
    for (const KeloTreeTableItem& i : c.items) out << i.name;
    return out;
}

// A busy day: revenue in eight means of payment, discounts, channels, types.
Json busyTotal(double scale = 1) {
    // The figures fit together, so change them together: turnover 1500 less discount 219.5 gives
    // 1280.5, the discount is 150 + 40 + 29.5, and goods, packing and delivery (1200 + 50 + 30.5)
    // add up to 1280.5 again. The scale reaches the money amounts of the day, but not the counts,
    // the discount list or the type and channel figures.
    return test::totalRow(
        1280.5 * scale, 35,
        {{"turnover", Json(1500.0 * scale)}, {"discount", Json(219.5 * scale)}, {"shopDiscount", Json(150.0 * scale)},
         {"groupDiscount", Json(40.0 * scale)}, {"orderExpend", Json(29.5 * scale)}, {"wechatPrice", Json(600.0 * scale)},
         {"aliPrice", Json(200.0 * scale)}, {"cashPrice", Json(180.5 * scale)}, {"balancePrice", Json(100.0 * scale)},
         {"balanceReward", Json(20.0 * scale)}, {"iccardPrice", Json(50.0 * scale)}, {"onAccountPrice", Json(40.0 * scale)},
         {"dyGroupPrice", Json(60.0 * scale)}, {"mtGroupPrice", Json(30.0 * scale)}, {"thirdTakeoutMtPrice", Json(20.0 * scale)},
         {"diningNum", Json(qint64(48))}, {"goodsIncome", Json(1200.0 * scale)}, {"goodsTurnover", Json(1400.0 * scale)},
         {"goodsDiscount", Json(200.0 * scale)}, {"packIncome", Json(50.0 * scale)}, {"deliveryIncome", Json(30.5 * scale)},
         {"payOrderCount", Json(qint64(38))}, {"invalidOrderCount", Json(qint64(3))},
         {"refundRefusalCount", Json(qint64(1))}, {"refundRorderCount", Json(qint64(2))},
         {"shopDiscountList", Json::object({{"discount1", 80}, {"discount10", "2.5"}, {"discount12", 30},
                                            {"discount12-1", 1.5}, {"discount6", "abc"}, {"custom_7", 12}})},
         {"creditDiscount", Json(20.0 * scale)}, {"partRefundGoodsPrice", Json(29.5 * scale)},
         {"type0Income", Json(300.0)}, {"type2Income", Json(900.0)}, {"type1Income", Json(80.5)},
         {"type2Turnover", Json(1000.0)}, {"type2Discount", Json(100.0)}, {"type2ValidOrderCount", Json(20.0)},
         {"channel1Income", Json(10.5)}, {"channel5Income", Json(20.0)}, {"channel13Income", Json(0.25)},
         {"channel3Income", Json(700.0)}, {"channel2Income", Json(700.0)}, {"channel10Income", Json(-5.0)}});
}

// Opens the page on a fixed Wednesday against a rule that answers by the first day asked for.
// Tests steer it through the reply held in today and read the requests back with sent().
class OverallBusinessPageTest : public finance_test::FinanceReportTest {
protected:
    // Set in the constructor so that the day is in place before SetUp runs. The expected ranges,
    // the weekday comparison and the 10:30:00 of the update text all follow from it.
    OverallBusinessPageTest() { day_ = QDateTime(QDate(2026, 3, 18), QTime(10, 30)); }  // a Wednesday
    // The base class is set up first, then the rule is added to its back-end, and the reply the
    // rule hands out is filled in last. That order works because the rule reads the reply when a
    // request comes.
    void SetUp() override {
        FinanceReportTest::SetUp();
        fixture::FixtureRule rule;
        rule.path = OverallBusinessApi::kPath;
        // Captures this and looks at the member for each request, so a test can assign a new reply
        // to today and have the next request answered with it.
        rule.respond = [this](const fixture::RecordedRequest& r) {
            // Only the first day in the body decides. A range starting on 18 March gets today's
            // reply; other ranges, such as 12 to 18 March, get the day at 0.8, where revenue is
            // 1280.5 * 0.8 = 1024.4.
            const QString first = (*r.bodyJson())[u"time"].at(0).toString();
            return fixture::FixtureReply{.body = first == u"2026-03-18"_s ? today : test::reply(busyTotal(0.8))};
        };
        backend.addRule(rule);
        // The two lists name the store's own payment means and discounts. The totals hold an
        // amount for custom_7 but none for pos1 or other, so 员工餐 can appear in a mix while 饭卡 has
        // nothing to show there.
        today = test::reply(busyTotal(),
                            Json(Json::Array{Json::object({{"key", "pos1"}, {"name", "饭卡"}})}),
                            Json(Json::Array{Json::object({{"key", "custom_7"}, {"name", "员工餐"}}),
                                             Json::object({{"key", "other"}, {"name", "x"}})}));
    }
    // The page goes before the base class takes down what it was running against. Deleting is
    // harmless when no page was opened, as the pointer is then null.
    void TearDown() override {
        delete page_;
        FinanceReportTest::TearDown();
    }
    // Returns once the reply has stopped fetching, so a test may read figures straight away. The
    // requests of the opening are still recorded; a test that counts later ones calls
    // clearRequests first.
    OverallBusiness* open() {
        // A dialog of the last picture goes first.
        closeDialogs();
        OverallBusiness* page = openPage<OverallBusiness>(page_, [](OverallBusiness* p) { return !p->reply()->isFetching(); });
        // Runs the events still pending after the answer, before the caller looks at widgets.
        QCoreApplication::processEvents();
        return page;
    }
    // Requests to this page's path in the order they were sent, counted since the last
    // clearRequests. The list is a copy, so call it again inside a wait condition.
    QList<fixture::RecordedRequest> sent() const { return backend.requestsTo(OverallBusinessApi::kPath); }
    // The revenue mix's rows as they are now, held to see whether they stay.
    static QList<QPointer<OverallBusinessTreeTable>> heldRows(OverallBusinessCompositionCard* mix) {
        // Guarded pointers turn null when a row is deleted. A plain pointer could compare equal to
        // a new row that happened to be made at the same address.
        QList<QPointer<OverallBusinessTreeTable>> out;
        for (OverallBusinessTreeTable* r : mix->rows()) out << r;
        return out;
    }
    // The answer for ranges that start on the fixture's day. It is read at request time, so assign
    // it before the refresh or opening that should show it.
    Json today;
    // Guarded, so it reads null if the page has been destroyed by something other than TearDown.
    QPointer<OverallBusiness> page_;
};

}  // namespace

TEST(CompositionRows, values_sort_stably_with_children_and_the_palette_follows_the_order) {
    struct Case {
        Json v;
        double expected;
    };
    // A percent sign is dropped before the number is read, but a thousands comma is not
    // understood: "1,200" counts as 0, not as 1 or 1200. Null, other text and a boolean count as 0
    // too.
    for (const Case& c : {Case{Json(7), 7.0}, Case{Json(u"12.5%"_s), 12.5}, Case{Json(u"1,200"_s), 0.0},
                          Case{Json(), 0.0}, Case{Json(u"abc"_s), 0.0}, Case{Json(true), 0.0}})
        EXPECT_EQ(compositionValue(c.v), c.expected) << Json::write(c.v).toStdString();
    // The rows a and c tie at 10 on either side of b, so a sort that is not stable could swap
    // them. The children of b carry their amounts as text, one plain and one with a percent sign.
    QList<CompositionRow> rows{{.name = u"a"_s, .price = Json(10)},
                               {.name = u"b"_s, .price = Json(30), .children = {{.name = u"b1"_s, .price = Json(u"1"_s)},
                                                                                {.name = u"b2"_s, .price = Json(u"25.0%"_s)}}},
                               {.name = u"c"_s, .price = Json(10)}};
    sortCompositionDataDescending(rows);
    EXPECT_EQ(rows[0].name, u"b"_s);
    EXPECT_EQ(rows[0].children[0].name, u"b2"_s) << "children by their number, \"%\" dropped";
    EXPECT_EQ(rows[1].name, u"a"_s) << "ties keep their order";
    EXPECT_EQ(rows[2].name, u"c"_s);
    EXPECT_EQ(compositionColor(0), QColor::fromRgba(0xFF00A870));
    // The palette has six colours and wraps: position 6 gives the colour of position 0, while
    // position 5 is still the last colour of its own.
    EXPECT_EQ(compositionColor(6), QColor::fromRgba(0xFF00A870));
    EXPECT_EQ(compositionColor(5), QColor::fromRgba(0xFF48C79C));
}

TEST(CompositionRows, the_mixes_filter_sum_sort_and_colour_a_day_of_the_store) {
    // The reply is built as the back-end sends it, and only its data part is parsed. The result
    // must be checked before it is dereferenced, hence the assertion that follows.
    auto resp = OverallBusinessResp::fromJson(test::reply(busyTotal(),
                                                          Json(Json::Array{Json::object({{"key", "pos1"}, {"name", "饭卡"}})}),
                                                          Json(Json::Array{Json::object({{"key", "custom_7"}, {"name", "员工餐"}}),
                                                                           Json::object({{"key", "other"}, {"name", "x"}})}))[u"data"]);
    ASSERT_TRUE(resp.ok()) << resp.error().message.toStdString();
    const CompositionContent income = businessIncomeComposition(*resp);
    // By amount: 800, 180.5, 100, 60, 50, 40, 30 and 20. The balance row counts the principal of
    // 100; the reward of 20 has no row of its own here.
    EXPECT_EQ(names(income), (QStringList{u"在线支付"_s, u"现金"_s, u"余额本金"_s, u"抖音团购"_s, u"预付卡"_s,
                                          u"挂账"_s, u"美团/点评团购"_s, u"第三方外卖"_s}));
    EXPECT_EQ(income.items[0].value, 800) << "WeChat and Alipay";
    EXPECT_EQ(income.items[0].children.size(), 2) << "the zero parts are left out";
    // More than six slices: the seventh takes the first colour again; row and slice alike.
    EXPECT_EQ(income.colors[6], compositionColor(0));
    // Items, segments and colours are parallel lists, tied together by position alone. A sort or
    // filter applied to just one of them would give a row another slice's colour.
    for (int i = 0; i < income.items.size(); ++i) EXPECT_EQ(income.segments[i].color, income.colors[i]);
    const CompositionContent discount = discountPriceComposition(*resp);
    // Three groups come from the discount side. The first splits further into coupons and the
    // cashier's discounts, which makes this mix three levels deep.
    EXPECT_EQ(names(discount), (QStringList{u"订单优惠"_s, u"支付优惠"_s, u"订单支出"_s}));
    QStringList orderKinds;
    for (const KeloTreeTableItem& k : discount.items[0].children) orderKinds << k.name + u' ' + QString::number(k.value);
    // Coupons 80, then the cashier's 2.5 (text) + 30 + 1.5 + the custom 12; "abc" counts nothing.
    EXPECT_EQ(orderKinds, (QStringList{u"优惠券 80"_s, u"收银优惠 46"_s}));
    // The third level, sorted by amount: 30 + 1.5 = 31.5 for the two discount12 entries joined in
    // one row, then the custom 12 under the name the store gave it, then 2.5. The unreadable "abc"
    // gets no row.
    QStringList cashier;
    for (const KeloTreeTableItem& k : discount.items[0].children[1].children) cashier << k.name;
    EXPECT_EQ(cashier, (QStringList{u"订单折扣/立减"_s, u"员工餐"_s, u"抹零"_s}));
    // Order sources by revenue: the scan-to-order sum, POS before the assistant at a tie, no negative slice.
    const CompositionContent sources = orderSourceComposition(resp->total, OverallBusinessMetric::income);
    EXPECT_EQ(names(sources), (QStringList{u"收银POS"_s, u"掌上助手"_s, u"扫码点单"_s}));
    // The sum of three channels: 10.5 + 20 + 0.25 = 30.75. The channel at -5 is left out
    // altogether and does not lower another row.
    EXPECT_EQ(*sources.items[2].price, u"30.75"_s);
    const CompositionContent types = orderTypeComposition(resp->total, OverallBusinessMetric::turnover);
    // Sorting by turnover leaves one row, because type2 is the one type with a turnover in the
    // fixture. The others have revenue, which does not count for this metric.
    ASSERT_EQ(names(types), QStringList{u"堂食"_s});
    QStringList children;
    // The children list the same type's four figures, with the chosen metric first.
    for (const KeloTreeTableItem& k : types.items[0].children) children << k.name + u' ' + *k.price;
    EXPECT_EQ(children, (QStringList{u"营业额 1000"_s, u"营业收入 900"_s, u"优惠金额 100"_s, u"有效订单数 20"_s}));
    EXPECT_TRUE(orderTypeComposition(resp->total, OverallBusinessMetric::discount).items.size() == 1);
    // The fixture has no order counts per channel, so this metric leaves the mix without rows and
    // sets its empty flag. The page test on switching metrics relies on the same absence.
    EXPECT_TRUE(orderSourceComposition(resp->total, OverallBusinessMetric::orderCount).empty);
    const CompositionContent sales = saleItemComposition(resp->total);
    // The service fee has no figure in the fixture but keeps its row, unlike a payment means
    // without an amount, which is dropped.
    EXPECT_EQ(names(sales), (QStringList{u"商品销售"_s, u"包装费"_s, u"配送费"_s, u"服务费"_s}));
    // The first child of a sales row is its turnover, 1400 for goods, not the revenue of 1200 that
    // the row itself stands for.
    EXPECT_EQ(*sales.items[0].children[0].price, u"1400"_s);
    const CompositionContent valid = validOrderComposition(resp->total);
    EXPECT_EQ(names(valid), (QStringList{u"有效订单"_s, u"支付订单"_s, u"无效订单"_s}));
    // The paid orders, 38 in the fixture, are looked up by position: segments follow the order of
    // the rows, and paid orders come second.
    EXPECT_EQ(valid.segments[1].value, 38);
}

// The back-end's sums come in binary: 24.400000000000002 is 24.4 of money, in
// every kind of mix row (a numeric amount, a metric text, a sales figure).
TEST(CompositionRows, an_amount_carried_in_binary_reads_as_money) {
    // The nearest double to this literal lies just beside 24.4, so printing it at full precision
    // would show the long tail on the card.
    constexpr double binary = 24.400000000000002;
    Json total = busyTotal();
    // Replaces one amount in each kind of mix and adds a packing turnover, which the busy day does
    // not have, so that the packing row's first child has a figure to format.
    for (const char* k : {"cashPrice", "type0Income", "packIncome", "packTurnover"}) total.set(QString::fromLatin1(k), Json(binary));
    auto resp = OverallBusinessResp::fromJson(test::reply(total)[u"data"]);
    ASSERT_TRUE(resp.ok()) << resp.error().message.toStdString();
    // Row names are taken from the translations rather than written out, so the lookup matches
    // whatever language is set when the mixes are built.
    const auto& b = t().finance.overallBusiness.compositions.businessIncome;
    const auto& o = t().finance.shared.orderTypes;
    const auto& si = t().finance.overallBusiness.compositions.saleItem;
    struct Case {
        CompositionContent mix;
        QString row;
        int child;  // -1: the row itself
    };
    // The packing fee appears twice: once for the row's own amount and once for its first child,
    // the turnover, since the two texts may be formatted on different paths.
    const Case cases[] = {{businessIncomeComposition(*resp), b.cash, -1},
                          {orderTypeComposition(resp->total, OverallBusinessMetric::income), o.pickup, -1},
                          {saleItemComposition(resp->total), si.packingFee, -1},
                          {saleItemComposition(resp->total), si.packingFee, 0}};
    // Parent of the rows made in the loop. It is declared before them and so outlives each one,
    // and every row leaves it again at the end of its turn.
    QWidget host;
    for (const Case& c : cases) {
        const qsizetype i = names(c.mix).indexOf(c.row);
        // indexOf gives -1 for a missing row. Stopping here keeps that from being used as an index
        // in the next statement.
        ASSERT_GE(i, 0) << c.row.toStdString();
        const KeloTreeTableItem& item = c.child < 0 ? c.mix.items[i] : c.mix.items[i].children[c.child];
        const OverallBusinessTreeTable row({.item = item}, &host);
        // Compared as std::string so that a failure prints readable text.
        EXPECT_EQ(row.amountText().toStdString(), "24.4") << c.row.toStdString() << " " << c.child;
    }
}

TEST(CompositionRows, the_discount_share_keeps_a_fraction_and_zero_sales_give_zero) {
    struct Case {
        double discount, turnover;
        QString text;
    };
    // At least one decimal is kept and at most two are shown here: 50 / 200 reads "25.0%", 1 / 3
    // reads "33.33%". With a turnover of 0 there is no division and the text is "0.0%".
    for (const Case& c : {Case{25, 200, u"12.5%"_s}, Case{50, 200, u"25.0%"_s}, Case{1, 3, u"33.33%"_s},
                          Case{5, 0, u"0.0%"_s}})
        EXPECT_EQ(overallDiscountShareText(c.discount, c.turnover), c.text);
}

TEST(DoughnutChart, shares_and_values_of_the_tooltip_and_the_empty_chart) {
    struct Case {
        double value, total;
        QString share;
    };
    // The tooltip writes a whole share without a decimal, "75%" for 30 of 40, unlike the discount
    // share's "25.0%". A zero total, a NaN value and an infinite total each read "0%" instead of
    // "nan" or "inf".
    for (const Case& c : {Case{30, 40, u"75%"_s}, Case{1, 3, u"33.33%"_s}, Case{5, 0, u"0%"_s},
                          Case{std::nan(""), 3, u"0%"_s}, Case{1, std::numeric_limits<double>::infinity(), u"0%"_s}})
        EXPECT_EQ(doughnutShareText(c.value, c.total), c.share);
    QWidget host;
    host.resize(400, 300);
    // The zero part is dropped, so two segments remain and positions count the remaining ones.
    // Slice 0 is a with 30 of 40, which gives the 75% below. The host owns the chart.
    auto* chart = new KeloDoughnutChart({{u"a"_s, 30, Qt::red}, {u"z"_s, 0, Qt::green}, {u"b"_s, 10, Qt::blue}}, &host);
    host.show();
    EXPECT_EQ(chart->segments().size(), 2);
    chart->selectSegment(0);
    // Stops the test before the null pointer would be used; without a chosen slice there is no
    // tooltip.
    ASSERT_NE(chart->tooltip(), nullptr);
    EXPECT_EQ(chart->tooltip()->valueText(), u"30.00"_s);
    EXPECT_EQ(chart->tooltip()->shareText(), u"75%"_s);
    // A press outside the chart hides it.
    QTest::mousePress(&host, Qt::LeftButton, {}, QPoint(390, 290));
    EXPECT_EQ(chart->tooltip(), nullptr);
    // A zero and a NaN leave nothing to draw. The view may then be missing or merely hidden, so
    // the check below accepts both, and the chart keeps its size so the card's layout does not
    // jump.
    chart->setItems({{u"a"_s, 0, Qt::red}, {u"b"_s, std::nan(""), Qt::blue}});
    EXPECT_TRUE(chart->segments().isEmpty());
    EXPECT_TRUE(!chart->view() || chart->view()->isHidden()) << "no slice shows";
    EXPECT_EQ(chart->size(), QSize(120, 120));
    // A negative part and amounts 24 powers of ten apart in one set: choosing a slice must still
    // bring up its tooltip.
    chart->setItems({{u"a"_s, 5, Qt::red}, {u"b"_s, -5, Qt::blue}, {u"huge"_s, 1e15, Qt::green}, {u"tiny"_s, 1e-9, Qt::gray}});
    chart->selectSegment(1);
    ASSERT_NE(chart->tooltip(), nullptr);
}

// The mix card's report read again 200 times a second while the cashier
// holds a slice and then taps the other: the chart's view and its slices
// stay, so the held slice stays chosen and the tap lands on the slice tapped.
TEST(DoughnutChart, a_flood_of_new_parts_keeps_the_view_under_a_held_slice_and_a_tap) {
    QWidget host;
    host.resize(300, 300);
    auto* chart = new KeloDoughnutChart({{u"a"_s, 30, Qt::red}, {u"b"_s, 10, Qt::blue}}, &host);
    chart->move(90, 90);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // Guarded, to tell the same view apart from a new one after the flood of answers.
    QPointer<QChartView> view = chart->view();
    ASSERT_TRUE(view);
    int answers = 0;
    QTimer flood;
    flood.setInterval(5);
    // The chart is the context object, so the connection ends with it. The timer is declared after
    // the host and is destroyed first, so no tick can reach a chart that is gone.
    QObject::connect(&flood, &QTimer::timeout, chart, [&] {
        ++answers;
        // The first part cycles through 30, 31 and 32, so each answer differs from the last and
        // cannot be skipped as unchanged. The border between the slices only moves from 270
        // degrees (30 of 40) to about 274 (32 of 42), well short of the tapped point at 315.
        chart->setItems({{u"a"_s, 30.0 + answers % 3, Qt::red}, {u"b"_s, 10, Qt::blue}});
    });
    // The first slice runs from twelve to nine o'clock clockwise, the second
    // from nine to twelve: a point of the ring at three and one at half past ten.
    const QPoint centre = chart->mapTo(&host, chart->rect().center());
    // Both points lie about as far from the centre, 46 and roughly 45 pixels, which puts them on
    // the ring and not in its hole.
    const QPoint onFirst = centre + QPoint(46, 0), onSecond = centre + QPoint(-32, -32);
    flood.start();
    // Sent to the window and not to the chart, so that Qt finds the widget under the point itself,
    // as with a real press. A view replaced during the hold would lose the release.
    QTest::mousePress(host.windowHandle(), Qt::LeftButton, {}, onFirst);
    // At one answer every 5 ms, a hundred answers are about half a second of holding.
    ASSERT_TRUE(test::waitFor([&] { return answers >= 100; }));
    QTest::mouseRelease(host.windowHandle(), Qt::LeftButton, {}, onFirst);
    test::settleInput();
    EXPECT_TRUE(view) << "the view under the finger stays";
    EXPECT_EQ(chart->view(), view.data());
    EXPECT_EQ(chart->selected(), std::optional<int>(0)) << "the held slice is the one chosen";
    const int before = answers;
    QTest::mouseClick(host.windowHandle(), Qt::LeftButton, {}, onSecond);
    // A hundred more answers after the tap show that the new choice also survives later data, not
    // just the moment of the click.
    ASSERT_TRUE(test::waitFor([&] { return answers >= before + 100; }));
    flood.stop();
    test::settleInput();
    EXPECT_EQ(chart->selected(), std::optional<int>(1)) << "the tap between the answers lands on the other slice";
    ASSERT_NE(chart->tooltip(), nullptr);
    // The second part stays at 10 in every answer, so its text can be compared exactly even though
    // the first part keeps changing.
    EXPECT_EQ(chart->tooltip()->valueText(), u"10.00"_s);
    EXPECT_EQ(chart->view(), view.data());
}

TEST(TreeTable, opens_to_a_row_per_child_and_a_nested_row_grows_its_top_row) {
    QWidget host;
    // Three children, the first with two of its own, give two levels to open. No price text is
    // set, so the amount shown comes from the number, 12.0 as "12".
    auto* row = new OverallBusinessTreeTable(
        {.item = {u"top"_s, 12.0, std::nullopt, {{u"a"_s, 1, std::nullopt, {{u"a1"_s, 1}, {u"a2"_s, 2}}}, {u"b"_s, 2}, {u"c"_s, 3}}},
         .dotColor = Qt::red},
        &host);
    EXPECT_EQ(row->amountText(), u"12"_s);
    row->toggleSlide();
    // One line is 28 high: the row and its three children make 4 * 28 = 112. The target is checked
    // because the height itself may still be on its way there.
    EXPECT_EQ(row->targetHeight(), 112);
    row->subRows()[0]->toggleSlide();
    EXPECT_EQ(row->subRows()[0]->targetHeight(), 84);
    // The opened sub-row grows from 28 to 3 * 28 = 84, and its top row must grow by the same 56,
    // from 112 to 168. Without that the last rows would be cut off.
    EXPECT_EQ(row->targetHeight(), 168);
    row->subRows()[0]->toggleSlide();
    EXPECT_EQ(row->targetHeight(), 112);
    // The same number of children keeps it open; another number closes it.
    row->setItem({u"top"_s, 12.5, u"x"_s, {{u"a"_s, 1}, {u"b"_s, 2}, {u"c"_s, 3}}});
    EXPECT_TRUE(row->isExpanded());
    EXPECT_EQ(row->amountText(), u"x"_s);
    row->setItem({u"top"_s, 12.5, std::nullopt, {{u"a"_s, 1}}});
    EXPECT_FALSE(row->isExpanded());
    EXPECT_EQ(row->targetHeight(), 28);
    EXPECT_EQ(row->amountText(), u"12.5"_s);
}

TEST(FinanceFilterSpans, weeks_from_monday_and_months_to_their_last_day) {
    struct Case {
        QDate today;
        QDate weekStart, weekEnd, lastMonthStart, lastMonthEnd, monthEnd;
    };
    // Each day sits on an edge. For Saturday 31 January 2026 the week runs into February and last
    // month lies in the year before; for 1 March 2024 last month ends on the 29th of a leap year.
    const Case cases[] = {
        {QDate(2026, 1, 31), QDate(2026, 1, 26), QDate(2026, 2, 1), QDate(2025, 12, 1), QDate(2025, 12, 31), QDate(2026, 1, 31)},
        {QDate(2024, 3, 1), QDate(2024, 2, 26), QDate(2024, 3, 3), QDate(2024, 2, 1), QDate(2024, 2, 29), QDate(2024, 3, 31)},
        // A Sunday and a Monday.
        {QDate(2026, 3, 22), QDate(2026, 3, 16), QDate(2026, 3, 22), QDate(2026, 2, 1), QDate(2026, 2, 28), QDate(2026, 3, 31)},
        {QDate(2026, 3, 16), QDate(2026, 3, 16), QDate(2026, 3, 22), QDate(2026, 2, 1), QDate(2026, 2, 28), QDate(2026, 3, 31)},
    };
    for (const Case& c : cases) {
        // The spans come in a fixed order that the checks index into: this week, last week, this
        // month, last month. The date dialog's presets are read by position in the same way.
        const QList<PreSetTimeSpan> s = financePresetSpansAt(QDateTime(c.today, QTime(15, 0)));
        EXPECT_EQ(s[0].dates[0].date(), c.weekStart) << c.today.toString().toStdString();
        EXPECT_EQ(s[0].dates[1].date(), c.weekEnd);
        // Last week is this week moved back by seven days, so for Sunday 22 March it starts on
        // Monday 9 March.
        EXPECT_EQ(s[1].dates[0].date(), c.weekStart.addDays(-7));
        EXPECT_EQ(s[3].dates[0].date(), c.lastMonthStart);
        EXPECT_EQ(s[3].dates[1].date(), c.lastMonthEnd);
        EXPECT_EQ(s[2].dates[1].date(), c.monthEnd);
        // The end is the last millisecond of the day, so sales made on the closing day itself stay
        // inside the span.
        EXPECT_EQ(s[2].dates[1].time(), QTime(23, 59, 59, 999));
    }
    // The quick buttons matched by a calendar pick.
    const QDateTime now(QDate(2026, 3, 18), QTime(10, 0));
    const auto at = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
    // Both end days count: 12 to 18 March is seven days. For thirty, 17 to 28 February gives
    // twelve and 1 to 18 March eighteen.
    EXPECT_EQ(financeQuickValueOf({at(2026, 3, 12), at(2026, 3, 18)}, false, now), 7);
    EXPECT_EQ(financeQuickValueOf({at(2026, 2, 17), at(2026, 3, 18)}, false, now), 30);
    // This is seven days long as well but does not end today, so no quick button matches and the
    // value is -1.
    EXPECT_EQ(financeQuickValueOf({at(2026, 3, 16), at(2026, 3, 22)}, false, now), -1);
    // Here a single day is matched by its distance from now: the 16th is two days before the 18th
    // and gives 2, while the 15th is three days back and gives -1.
    EXPECT_EQ(financeQuickValueOf({at(2026, 3, 16), at(2026, 3, 16)}, true, now), 2);
    EXPECT_EQ(financeQuickValueOf({at(2026, 3, 15), at(2026, 3, 15)}, true, now), -1);
    EXPECT_EQ(financeChannelOptions(false).size(), 8);
    EXPECT_EQ(financeChannelOptions(true).size(), 11);
}

TEST(CompareLabels, by_the_kind_of_range_in_both_languages) {
    // Holds Clock::now() at a known Sunday for this test, since the weekday ends up in the label
    // ("vs. Last Sun").
    const test::ClockGuard clock(QDateTime(QDate(2026, 3, 22), QTime(12, 0)));  // a Sunday
    const QDateTime today = Clock::now(), yesterday = today.addDays(-1);
    struct Case {
        QList<QDateTime> range;
        AppLocale locale;
        QList<QString> labels;
    };
    // Today alone compares with yesterday and the same weekday last week; another single day gets
    // the two general labels. A range of several days, or one given backwards, has an empty second
    // label, which the cards take as a row to leave out.
    const Case cases[] = {
        {{today, today}, AppLocale::zh, {u"较昨天"_s, u"较上周日"_s}},
        {{today, today}, AppLocale::en, {u"vs. Yesterday"_s, u"vs. Last Sun"_s}},
        {{yesterday, yesterday}, AppLocale::zh, {u"环比上期"_s, u"同比上期"_s}},
        {{yesterday, yesterday}, AppLocale::en, {u"vs. Prev. Period"_s, u"YoY"_s}},
        {{yesterday, today}, AppLocale::zh, {u"环比上期"_s, QString()}},
        {{today, yesterday}, AppLocale::zh, {u"环比上期"_s, QString()}},
    };
    for (const Case& c : cases) {
        // The locale is one setting shared by the whole process, so it is put back to Chinese
        // after the loop; otherwise the tests after this one would look for Chinese texts on an
        // English page.
        LocaleSettings::instance().setLocale(c.locale);
        EXPECT_EQ(compareLabelCalc(c.range), c.labels);
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST(FinanceCards, comparison_rows_by_their_sign_and_left_out_without_a_label) {
    struct Case {
        QString rate, shown;
        int trend;
    };
    // The text is the rate as it came with "%" added, so "0.00" keeps its decimals. Only the trend
    // reads the number: 1 above zero, -1 below, and 0 for zero or for text that is no number.
    for (const Case& c : {Case{u"0"_s, u"0%"_s, 0}, Case{u"0.00"_s, u"0.00%"_s, 0}, Case{u"abc"_s, u"abc%"_s, 0},
                          Case{u"12.5"_s, u"12.5%"_s, 1}, Case{u"-0.01"_s, u"-0.01%"_s, -1}}) {
        FinanceCompareRow row(u"x"_s, c.rate);
        EXPECT_EQ(row.rateText(), c.shown);
        EXPECT_EQ(row.trend(), c.trend);
    }
    // Two comparisons go in, but the second has an empty label and gets no row. This is how the
    // week comparison vanishes for ranges of several days.
    FinanceDataCompareCard one({.label = u"a"_s, .value = u"1"_s, .compare = {{u"环比上期"_s, u"1"_s}, {QString(), u"2"_s}}});
    EXPECT_EQ(one.rows().size(), 1);
    EXPECT_EQ(one.height(), 135);
    FinanceTableCard table({u"a"_s, u"b"_s, u"c"_s}, {}, nullptr);
    EXPECT_EQ(table.height(), 156);
}

TEST_F(OverallBusinessPageTest, opening_shows_todays_figures_against_yesterday_and_last_wednesday) {
    OverallBusiness* page = open();
    // One request for today and one for each of the two days it is compared with.
    ASSERT_EQ(sent().size(), 3);
    const QList<QWidget*> cards = page->overview()->cards();
    ASSERT_EQ(cards.size(), 8);
    // The cards are plain widgets in the list; the cast gives null if the first one is not a
    // comparison card, and the next check stops there.
    auto* income = qobject_cast<FinanceDataCompareCard*>(cards[0]);
    ASSERT_NE(income, nullptr);
    EXPECT_EQ(income->value(), u"1280.5"_s);
    ASSERT_EQ(income->rows().size(), 2);
    // (1280.5 - 1024.4) / 1024.4 = 0.25, where 1024.4 is the revenue of the reply at 0.8.
    EXPECT_EQ(income->rows()[0]->rateText(), u"25.00%"_s) << "1280.5 against 1024.4";
    EXPECT_EQ(page->overview()->title()->updateText(), u"更新于 2026-03-18 10:30:00"_s);
    // Asks whether the notice would show within the page, which does not depend on the page's own
    // window being on screen.
    EXPECT_TRUE(page->overview()->notice()->isVisibleTo(page));
    // The balance principal of 100 and the reward of 20 together.
    EXPECT_TRUE(page->overview()->noticeText()->text().contains(u"￥120"_s));
    EXPECT_EQ(page->filter()->quickValue(), 0);
    EXPECT_TRUE(page->saleItemShown());
    // Segment and row of a mix in one colour, by position.
    OverallBusinessCompositionCard* mix = page->incomeCard();
    ASSERT_EQ(mix->rows().size(), 8);
    for (int i = 0; i < mix->rows().size(); ++i) EXPECT_EQ(mix->content().segments[i].color, compositionColor(i));
    EXPECT_EQ(mix->chart()->segments().size(), 8);
}

TEST_F(OverallBusinessPageTest, the_last_seven_days_compare_with_the_seven_before_and_reset_returns_to_today) {
    OverallBusiness* page = open();
    // Drops the requests of the opening, so that the count below is that of the new range alone.
    backend.clearRequests();
    page->filter()->quickTimeChange(7);
    // Both conditions are needed: the count shows that the requests have gone out, and the
    // fetching flag that their answers are in. The flag alone could still be false from before the
    // change.
    ASSERT_TRUE(test::waitFor([&] { return sent().size() == 2 && !page->reply()->isFetching(); }));
    const auto days = [](const fixture::RecordedRequest& r) {
        return QStringList{(*r.bodyJson())[u"time"].at(0).toString(), (*r.bodyJson())[u"time"].at(1).toString()};
    };
    // The comparison range goes out first and carries its later day in front. It covers the seven
    // days just before the chosen ones, 5 to 11 March against 12 to 18 March.
    EXPECT_EQ(days(sent()[0]), (QStringList{u"2026-03-11"_s, u"2026-03-05"_s}));
    EXPECT_EQ(days(sent()[1]), (QStringList{u"2026-03-12"_s, u"2026-03-18"_s}));
    auto* income = qobject_cast<FinanceDataCompareCard*>(page->overview()->cards()[0]);
    ASSERT_EQ(income->rows().size(), 1) << "no week comparison for several days";
    EXPECT_EQ(page->filter()->quickValue(), 7);
    // A channel, then Reset: the select shows all again.
    page->filter()->channelSelect()->choose(3);
    ASSERT_TRUE(test::waitFor([&] { return page->request()->state().orderChannel == 3; }));
    // The generation is read before Reset so that the check is on the step of one and not on an
    // absolute count.
    const int generation = page->filter()->channelGeneration();
    page->filter()->tapReset();
    // -1 stands for all channels, and the request's state has it as soon as Reset returns. The
    // select must follow as well and show its placeholder again, which the lines below check.
    EXPECT_EQ(page->request()->state().orderChannel, -1);
    EXPECT_EQ(page->filter()->channelGeneration(), generation + 1);
    EXPECT_EQ(page->filter()->channelSelect()->selected().value.toInt(), -1);
    EXPECT_EQ(page->filter()->channelSelect()->layoutField()->shownText(), u"订单来源"_s);
    EXPECT_EQ(page->filter()->quickValue(), 0);
    ASSERT_TRUE(test::waitFor([&] { return !page->reply()->isFetching(); }));
    // The day itself is the last request to go out, after its comparisons, so the last one
    // recorded shows the range that Reset returned to.
    EXPECT_EQ(days(sent().last()), (QStringList{u"2026-03-18"_s, u"2026-03-18"_s}));
}

// The filter's selects are made once: a channel put back from outside while
// the cashier has its menu open (the query set anew) shows in the same
// select, whose menu stays open, and the report for it arrives.
TEST_F(OverallBusinessPageTest, an_open_channel_select_stays_open_while_the_query_moves_its_value) {
    OverallBusiness* page = open();
    QPointer<KeloFormSelect> channel = page->filter()->channelSelect();
    QPointer<KeloFormSelect> type = page->filter()->typeSelect();
    ASSERT_TRUE(channel && type);
    backend.clearRequests();
    // The helper gets the select, a test for its open menu, the change to make and the condition
    // that ends the wait. The change goes through the request's state and not through the select,
    // as if it came from elsewhere.
    const bool open = test::selectStaysOpen(
        channel, [&] { return channel && channel->isOpen(); },
        [&] { page->request()->set(u"orderChannel"_s, 3); },
        [&] { return !sent().isEmpty() && !page->reply()->isFetching(); });
    EXPECT_TRUE(open) << "the menu stays open across the value and its answer";
    ASSERT_TRUE(channel) << "the same select";
    EXPECT_EQ(page->filter()->channelSelect(), channel.data());
    EXPECT_EQ(channel->selected().value.toInt(), 3);
    // The menu is closed by hand first, so that Reset is then checked on a select at rest.
    channel->closeMenu();
    page->filter()->tapReset();
    test::settleInput();
    ASSERT_TRUE(channel && type) << "Reset keeps both selects";
    EXPECT_EQ(channel->selected().value.toInt(), -1);
    EXPECT_EQ(channel->layoutField()->shownText(), u"订单来源"_s);
}

// A language switch while the cashier holds a quick button down, then while
// the date dialog is open: the bar keeps both (the same buttons and field),
// the press ends as its tap, the open dialog reads the new labels and its
// confirm reaches the report.
TEST_F(OverallBusinessPageTest, a_language_switch_keeps_a_press_on_a_quick_button_and_an_open_date_dialog) {
    OverallBusiness* page = open();
    FinanceFilter* filter = page->filter();
    QPointer<KeloButtonRadioGroup> quick = filter->quickButtons();
    QPointer<KeloCalendarFilter> calendar = filter->calendar();
    ASSERT_TRUE(quick && calendar);
    // Reads the range of the latest request. It needs at least one to be recorded, so it is called
    // after a wait that makes sure of that.
    const auto lastDays = [&] {
        const Json body = *sent().last().bodyJson();
        return QStringList{body[u"time"].at(0).toString(), body[u"time"].at(1).toString()};
    };
    backend.clearRequests();
    test::settleInput();
    QWidget* top = quick->window();
    // The point is worked out once, before the switch, and used for press and release alike: the
    // finger does not move even if the new labels change the button's width.
    const QPoint finger = quick->mapTo(top, quick->segmentRect(1).center());
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, finger);
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, finger);
    test::settleInput();
    ASSERT_TRUE(quick) << "the quick buttons were made anew under the finger";
    EXPECT_EQ(filter->quickButtons(), quick.data());
    EXPECT_EQ(quick->options().value(1).label, t().finance.filter.quick.yesterday);
    // Option 1 is yesterday. The press began under Chinese labels and ended under English ones,
    // and still counts as one tap.
    EXPECT_EQ(filter->quickValue(), 1) << "the press ended as a tap on yesterday";
    ASSERT_TRUE(test::waitFor([&] { return !sent().isEmpty() && !page->reply()->isFetching(); }));
    EXPECT_EQ(lastDays(), (QStringList{u"2026-03-17"_s, u"2026-03-17"_s}));
    // Nothing of the page stays in Chinese but the store's own names: the
    // section titles, the comparison labels and the mixes' metric buttons too.
    QStringList left = finance_test::chineseOf(test::paintedTexts(page));
    // These two names come from the fixture's reply and not from the translations, so they rightly
    // stay Chinese on an English page.
    for (const QString& own : {u"饭卡"_s, u"员工餐"_s}) left.removeAll(own);
    EXPECT_EQ(left, QStringList{});
    const QString englishCompare = page->reply()->periodCompareLabel();
    // Makes sure the English label is really painted now. Without this, finding it gone after the
    // switch back would prove nothing.
    ASSERT_TRUE(test::paintedTexts(page->overview()).contains(englishCompare));

    test::tapThroughWindow(calendar);
    QPointer<DatePicker> picker = calendar->picker();
    ASSERT_TRUE(picker);
    // The dialog as drawn: what the switch changes (the page under it is pictured on its own).
    const auto dialogFrame = [&picker] { return picker->parentWidget(); };
    LocaleSettings::instance().setLocale(AppLocale::zh);
    test::settleInput();
    ASSERT_TRUE(calendar) << "the date field was made anew";
    EXPECT_EQ(filter->calendar(), calendar.data());
    ASSERT_TRUE(picker) << "the open dialog went";
    EXPECT_EQ(calendar->picker(), picker.data());
    EXPECT_EQ(picker->presets().value(0).label, t().finance.filter.quick.thisWeek);
    // The comparison rows under the dialog read in Chinese again.
    EXPECT_EQ(page->reply()->periodCompareLabel(), compareLabelCalc(filter->inputs().dateRange).value(0));
    EXPECT_FALSE(test::paintedTexts(page->overview()).contains(englishCompare)) << englishCompare.toStdString();
    saveShot(u"finance_date_dialog_switched_zh"_s, dialogFrame());  // the open dialog, laid out anew in place
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->presets().value(0).label, t().finance.filter.quick.thisWeek);
    saveShot(u"finance_date_dialog_switched_en"_s, dialogFrame());
    backend.clearRequests();
    // Copied out before it is tapped, so the dates can still be compared once the dialog has been
    // confirmed. Preset 1 is last week, 9 to 15 March for this day.
    const PreSetTimeSpan lastWeek = picker->presets().value(1);
    ASSERT_EQ(lastWeek.dates.size(), 2);
    picker->tapPreset(lastWeek);
    picker->confirm();
    ASSERT_TRUE(test::waitFor([&] { return !sent().isEmpty() && !page->reply()->isFetching(); }));
    EXPECT_EQ(lastDays(), (QStringList{keloDayText(lastWeek.dates[0]), keloDayText(lastWeek.dates[1])}));
    // Last week has seven days but does not end today, so no quick button may light up.
    EXPECT_EQ(filter->quickValue(), -1);
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// The cashier has scrolled down and opened a card's hint when the answer to
// a new range arrives: the cards stay, take the new figures, the hint stays
// up and the body stays where it was.
TEST_F(OverallBusinessPageTest, an_answer_keeps_the_cards_an_open_hint_and_the_scroll_place) {
    OverallBusiness* page = open();
    const QList<QWidget*> before = page->overview()->cards();
    ASSERT_EQ(before.size(), 8);
    // The same cards as guarded pointers: one that was deleted reads null and so fails the
    // comparison with the card now in its place.
    QList<QPointer<QWidget>> held(before.begin(), before.end());
    auto* income = qobject_cast<FinanceDataCompareCard*>(before[0]);
    ASSERT_TRUE(income);
    QPointer<FinanceDataCompareCard> kept(income);
    test::tapThroughWindow(income->hint());
    ASSERT_TRUE(income->hint()->isBubbleShown());
    QScrollBar* bar = page->scroller()->verticalScrollBar();
    // With nothing to scroll, the check on the scroll place would pass without testing anything.
    ASSERT_GT(bar->maximum(), 0);
    backend.clearRequests();
    // Scrolls by up to 160, less if the body is shorter, then changes the range and waits for both
    // of its answers. The place is compared before and after.
    const test::Scrolled scrolled = test::scrollThenReload(
        bar, std::min(bar->maximum(), 160), [&] { page->filter()->quickTimeChange(7); },
        [&] { return sent().size() == 2 && !page->reply()->isFetching(); });
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_GT(scrolled.before, 0);
    EXPECT_EQ(scrolled.after, scrolled.before);
    for (int i = 0; i < held.size(); ++i) EXPECT_EQ(held[i].data(), page->overview()->cards().value(i)) << i;
    ASSERT_TRUE(kept) << "the card was made anew";
    // The new range starts on 12 March and not on the 18th, so it gets the reply at 0.8.
    EXPECT_EQ(kept->value(), u"1024.4"_s);
    EXPECT_EQ(kept->rows().size(), 1) << "no week comparison for several days";
    EXPECT_TRUE(kept->hint()->isBubbleShown());
    // Back to one day: the second comparison row shows again.
    page->filter()->quickTimeChange(0);
    // Two requests for the seven days and three for the single day, counted since the requests
    // were cleared.
    ASSERT_TRUE(test::waitFor([&] { return sent().size() == 5 && !page->reply()->isFetching(); }));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->value(), u"1280.5"_s);
    ASSERT_EQ(kept->rows().size(), 2);
    EXPECT_EQ(kept->rows()[0]->rateText(), u"25.00%"_s);
}

// A mix's answer with one part more, arriving while the cashier has scrolled
// its rows and presses one: the rows of the parts that stay are kept, the
// list stays where it was and the press ends as one tap.
TEST_F(OverallBusinessPageTest, a_mix_answer_with_another_row_count_keeps_the_rows_their_scroll_and_a_press) {
    OverallBusiness* page = open();
    OverallBusinessCompositionCard* mix = page->incomeCard();
    const QList<QPointer<OverallBusinessTreeTable>> held = heldRows(mix);
    ASSERT_EQ(held.size(), 8);
    // Found by object name, because the card's list scrolls on its own, separately from the page's
    // body.
    auto* rows = mix->findChild<QScrollArea*>(u"compositionRows"_s);
    ASSERT_TRUE(rows);
    QScrollBar* bar = rows->verticalScrollBar();
    // The list must be able to scroll by one full row of 28, or the position set next would be cut
    // down.
    ASSERT_GE(bar->maximum(), 28);
    bar->setValue(28);
    test::settleInput();
    Json total = busyTotal();
    // At 5 it sorts below the smallest part so far, 20. The eight earlier rows therefore keep
    // their positions, and the comparison by index below holds.
    total.set(u"reserveDeskDepositDeductPrice"_s, Json(5.0));  // the smallest part: a row under the others
    today = test::reply(total, Json(Json::Array{Json::object({{"key", "pos1"}, {"name", "饭卡"}})}));
    backend.clearRequests();
    // Presses the third row's line, refreshes while it is held, releases once the three answers
    // are in, and reports whether the tap area survived and how many taps it gave.
    const test::Pressed pressed = test::pressAcross<KeloTapArea>(
        held[2]->line(), [&] { page->overview()->title()->tapRefresh(); },
        [&] { return sent().size() == 3 && !page->reply()->isFetching(); });
    EXPECT_TRUE(pressed.kept) << "the row was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_EQ(mix->rows().size(), 9);
    for (int i = 0; i < held.size(); ++i) EXPECT_EQ(held[i].data(), mix->rows().value(i)) << i;
    EXPECT_EQ(mix->rows().last()->item().name, t().finance.overallBusiness.compositions.businessIncome.deposit);
    EXPECT_EQ(bar->value(), 28);
}

// A fold the cashier opened stays open across a language switch: the rows
// are kept by their part, not by its name, and only read the new language.
TEST_F(OverallBusinessPageTest, a_language_switch_keeps_the_mix_rows_and_an_open_fold) {
    OverallBusiness* page = open();
    OverallBusinessCompositionCard* mix = page->incomeCard();
    const QList<QPointer<OverallBusinessTreeTable>> held = heldRows(mix);
    ASSERT_EQ(held.size(), 8);
    // The largest part, online payment at 800, whose two children are WeChat and Alipay.
    QPointer<OverallBusinessTreeTable> online = held[0];
    ASSERT_EQ(online->item().children.size(), 2);
    // The tap goes through the window, so the row has to be scrolled into view first or the point
    // would fall outside what can be hit.
    page->scroller()->ensureWidgetVisible(online->line());
    test::settleInput();
    test::tapThroughWindow(online->line());
    ASSERT_TRUE(online->isExpanded());
    // Waits for the fold to finish opening, so that the switch meets a row at rest and the height
    // checked afterwards is its final one.
    ASSERT_TRUE(test::waitFor([&] { return online->height() == online->targetHeight(); }));
    QList<QPointer<OverallBusinessTreeTable>> subRows;
    for (OverallBusinessTreeTable* r : online->subRows()) subRows << r;

    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    ASSERT_EQ(mix->rows().size(), held.size());
    for (int i = 0; i < held.size(); ++i) EXPECT_EQ(held[i].data(), mix->rows().value(i)) << "row " << i << " was made anew";
    ASSERT_TRUE(online);
    EXPECT_TRUE(online->isExpanded()) << "the open fold closed";
    // The row itself and its two children, one line each.
    EXPECT_EQ(online->height(), 3 * OverallBusinessTreeTable::kRowHeight);
    EXPECT_EQ(online->item().name, t().finance.overallBusiness.compositions.businessIncome.onlinePayment);
    ASSERT_EQ(online->subRows().size(), subRows.size());
    for (int i = 0; i < subRows.size(); ++i) EXPECT_EQ(subRows[i].data(), online->subRows().value(i)) << "sub-row " << i;
    // No store names need removing here: 饭卡 has no amount in the fixture and so no row in this
    // mix.
    EXPECT_EQ(finance_test::chineseOf(test::paintedTexts(mix)), QStringList{});
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(OverallBusinessPageTest, a_range_before_the_cut_over_hides_the_sales_mix_and_a_metric_switch_redraws_its_card) {
    OverallBusiness* page = open();
    // The range starts in August 2025 and ends in September. The sales mix is hidden at once,
    // before the answer for the range arrives.
    page->filter()->calendarChange({QDateTime(QDate(2025, 8, 30), QTime(0, 0)), QDateTime(QDate(2025, 9, 2), QTime(0, 0))});
    EXPECT_FALSE(page->saleItemShown());
    EXPECT_EQ(page->filter()->quickValue(), -1);
    ASSERT_TRUE(test::waitFor([&] { return !page->reply()->isFetching(); }));
    page->filter()->tapReset();
    EXPECT_TRUE(page->saleItemShown());
    ASSERT_TRUE(test::waitFor([&] { return !page->reply()->isFetching(); }));
    // The names are noted before the switch, because the rows are gone afterwards. Checking them
    // at the end shows that the card had content to lose.
    QStringList before;
    for (auto* r : page->orderSourceCard()->rows()) before << r->item().name;
    // Reports the choice through the group itself instead of tapping a button. The card is checked
    // right after, with no wait: the metric is drawn from the report already held, which has no
    // order counts for channels.
    page->orderSourceMetric()->group()->changed({u"订单数"_s, int(OverallBusinessMetric::orderCount), {}});
    EXPECT_TRUE(page->orderSourceCard()->content().empty);
    EXPECT_TRUE(page->orderSourceCard()->noData()->isVisibleTo(page));
    EXPECT_EQ(before, (QStringList{u"收银POS"_s, u"掌上助手"_s, u"扫码点单"_s}));
}

TEST_F(OverallBusinessPageTest, screenshots_of_the_page_its_popups_and_its_empty_state) {
    // Each picture opens the page anew in each language, so an action such as an opened fold or
    // menu does not carry over into the next picture.
    const auto shoot = [&](const QString& name, const std::function<void(OverallBusiness*)>& act) {
        inBothLanguages(name, [&] {
            OverallBusiness* page = open();
            act(page);
            // Gives folds, popups and the chart time to come to rest before the picture is taken.
            test::spin(std::chrono::milliseconds(300));
        });
    };
    shoot(u"overall_business"_s, [](OverallBusiness*) {});
    shoot(u"overall_business_mixes"_s, [](OverallBusiness* page) {
        page->scroller()->verticalScrollBar()->setValue(360);
        // Opens the first row and chooses its slice together, so one picture shows a fold and a
        // tooltip.
        page->incomeCard()->rows()[0]->toggleSlide();
        page->incomeCard()->chart()->selectSegment(0);
    });
    shoot(u"overall_business_lower_mixes"_s, [](OverallBusiness* page) {
        page->scroller()->verticalScrollBar()->setValue(page->scroller()->verticalScrollBar()->maximum());
        page->validOrderCard()->rows()[2]->toggleSlide();
    });
    shoot(u"overall_business_hint"_s, [](OverallBusiness* page) {
        page->overview()->cards()[0]->findChild<KeloPopup*>()->tapped();
    });
    shoot(u"overall_business_channels"_s, [](OverallBusiness* page) { page->filter()->channelSelect()->openMenu(); });
    shoot(u"overall_business_calendar"_s, [](OverallBusiness* page) { page->filter()->calendar()->openPicker(); });
    // From here on the day itself has no sales, while the days it is compared with still get the
    // reply at 0.8. It comes last because the pictures above need the busy day.
    today = test::reply(test::totalRow(0, 0));
    shoot(u"overall_business_empty"_s, [](OverallBusiness* page) {
        page->scroller()->verticalScrollBar()->setValue(300);
    });
}
