// The finance reports through the real start-up on the demo store: the side
// menu's finance entry, the Goods Sales tab with the goods table paged to
// its second page and sorted by a header tap, the category table filtered by
// one category from its picker, and the Hourly Sales tab drawing its line
// chart of the day's slots, switched to revenue, and Payment Reconciliation
// with the included-in-total setting switched off after its confirmation,
// and Area / Table paged by table over the last 30 days, then by area.
// A member's top-up in cash made at the menu afterwards shows in the
// reconciliation's top-up collections when it is read again.
#include "finance_steps.h"
#include "member_steps.h"
#include "scenario_test.h"

#include "pages/finance/desk/desk_summary.h"
#include "pages/finance/finance.h"
#include "pages/finance/goods/goods_summary.h"
#include "pages/finance/goods/widgets/finance_goods_selectors.h"
#include "pages/finance/goods/widgets/goods_summary_tables.h"
#include "pages/finance/overall_business/overall_business_page.h"
#include "pages/finance/overall_business/widgets/overall_business_composition_card.h"
#include "pages/finance/payment/payment_reconciliation.h"
#include "pages/finance/timespan/time_span_summary.h"
#include "pages/finance/widgets/finance_filter.h"
#include "support/test_support.h"
#include "utils/clock.h"
#include "utils/decimal.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_multi_picker.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_tap_area.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

const QString kGoodsReport = u"api/brand/v1/report/report-goods-sale-data-goods-comprehensive-aggregate"_s;
const QString kCateReport = u"api/brand/v1/report/report-goods-sale-data-category-aggregate"_s;

class GoodsAndHourlySales : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    KeloMultiPickerDialog* picker() { return terminal().findShown<KeloMultiPickerDialog>(); }
};

TEST_F(GoodsAndHourlySales, goods_sales_pages_sorts_and_filters_by_a_category_and_hourly_sales_draws_its_chart) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    terminal().signIn();
    ASSERT_NO_FATAL_FAILURE(openFinanceFromSideMenu(terminal()));
    Finance* finance = terminal().findShown<Finance>();
    // The shell picks its first permitted report by itself first.
    ASSERT_TRUE(terminal().waitUntil([&] { return finance->body() != nullptr; }, u"the first report"_s));
    terminal().tap(finance->tabButton(FinancePageType::goodsSummary), u"the Goods Sales tab"_s);
    GoodsSummary* goods = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            goods = terminal().findShown<GoodsSummary>();
            return goods && goods->state()->detail()->rowCount() == 21;
        },
        u"the goods table's first page"_s))
        << shown().toStdString();
    terminal().expectNotLoading(u"on the goods sales"_s);
    const auto first = store().sent(kGoodsReport);
    ASSERT_EQ(first.size(), 1);
    const Json body = first[0].bodyJson().value();
    EXPECT_EQ(body[u"page"].toInt(), 1);
    EXPECT_EQ(Json::write(body[u"orderType"]), "[]");

    // The page scrolled to the table, the table to its end: page 2.
    goods->scrollArea()->verticalScrollBar()->setValue(goods->tables()->y());
    ASSERT_TRUE(terminal().waitText(u"合计"_s)) << shown().toStdString();
    auto* table = qobject_cast<GoodsReportTable*>(goods->tables()->table());
    ASSERT_NE(table, nullptr);
    QScrollBar* rows = table->grid()->scrollController();
    ASSERT_NE(rows, nullptr);
    rows->setValue(rows->maximum());
    ASSERT_TRUE(terminal().waitUntil([&] { return goods->state()->detail()->rowCount() == 41; }, u"page 2"_s));
    EXPECT_EQ(store().sent(kGoodsReport).last().bodyJson().value()[u"page"].toInt(), 2);
    terminal().screenshot(u"goods_table_page_two"_s);

    // Items sold, by a tap on its sort marker: page 1 again, ascending.
    auto* marker = table->grid()->findChild<QWidget*>(u"goodsSort_saleNum"_s);
    ASSERT_NE(marker, nullptr);
    const auto before = store().sent(kGoodsReport).size();
    terminal().tap(marker, u"the Items Sold sort marker"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kGoodsReport).size() > before; }, u"the sorted page"_s));
    const Json sorted = store().sent(kGoodsReport).last().bodyJson().value();
    EXPECT_EQ(sorted[u"sort"].toString(), u"sale_num"_s);
    EXPECT_EQ(sorted[u"sortType"].toInt(), 1);
    EXPECT_EQ(sorted[u"page"].toInt(), 1);

    // The category table, filtered by one category of its picker.
    terminal().tap(goods->tables()->tabs()->items().at(3), u"the Categories tab"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kCateReport).size() == 1; }, u"the category report"_s));
    // The table shows once the tab's slide has played over it.
    finance::GoodsCateSelector* cateField = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return (cateField = terminal().findShown<finance::GoodsCateSelector>()) != nullptr; },
        u"the category table's picker"_s))
        << shown().toStdString();
    terminal().tap(cateField, u"the category picker"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return picker() != nullptr; }, u"the category dialog"_s)) << shown().toStdString();
    KeloMultiPickerDialog* dialog = picker();
    const KeloMultiPickerOption firstTop = dialog->currentOptions().first();
    const KeloMultiPickerOption leaf = firstTop.hasChildren() ? firstTop.children->first() : firstTop;
    terminal().tapText(u"全选"_s);  // every category starts chosen: none now
    ASSERT_TRUE(terminal().waitUntil([&] { return picker()->selectedIds().isEmpty(); }, u"nothing chosen"_s));
    // The leaf's row of the dialog's list (its names are painted).
    const QStringList rowTexts = picker()->rowTexts();
    int leafRow = -1;
    for (int i = 0; i < rowTexts.size(); ++i)
        if (rowTexts[i].trimmed() == leaf.name) leafRow = i;
    ASSERT_GE(leafRow, 0) << rowTexts.join(u" | "_s).toStdString();
    QWidget* leafWidget = picker()->list()->itemWidget(leafRow);
    ASSERT_NE(leafWidget, nullptr);
    terminal().tap(leafWidget, u"the category's row"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return picker()->selectedIds().size() == 1; }, u"one category"_s))
        << shown().toStdString();
    terminal().screenshot(u"category_picker"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kCateReport).size() == 2; }, u"the filtered report"_s));
    const Json filtered = store().sent(kCateReport).last().bodyJson().value();
    EXPECT_EQ(Json::write(filtered[u"categoryId"]), "[" + QByteArray::number(leaf.id.toLongLong()) + "]");
    ASSERT_TRUE(terminal().waitText(leaf.name)) << shown().toStdString();
    terminal().screenshot(u"category_filtered"_s);

    // Hourly sales: the day's 24 slots as a line, switched to revenue.
    terminal().tap(finance->tabButton(FinancePageType::timeSpanSummary), u"the Hourly Sales tab"_s);
    TimeSpanSummary* hourly = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            hourly = terminal().findShown<TimeSpanSummary>();
            return hourly && hourly->chart()->points().size() == 24;
        },
        u"the hourly chart"_s))
        << shown().toStdString();
    EXPECT_EQ(hourly->chart()->axisLabels().first(), u"00:00"_s);
    EXPECT_EQ(store().sent(u"api/store/v1/assistant/data/goodsTimeTurnover"_s).size(), 1);
    KeloButtonRadioGroup* metric = hourly->chart()->metricChoice();
    QTest::mouseClick(metric, Qt::LeftButton, {}, metric->segmentRect(2).center());
    ASSERT_TRUE(terminal().waitUntil([&] { return hourly->chart()->metric() == 3; }, u"revenue chosen"_s));
    // The hour whose refunds outweigh its sales is drawn at 0.
    EXPECT_EQ(hourly->chart()->points().at(21).y(), 0.0);
    terminal().screenshot(u"hourly_revenue"_s);

    // Payment reconciliation: the remembered setting read, then the report
    // with it; switched off after the confirmation, then fetched again.
    const QString payBill = u"api/brand/v1/finance/business-overview-pay-bill"_s;
    const QString setting = u"api/brand/v1/finance/report-statistics-setting"_s;
    terminal().tap(finance->tabButton(FinancePageType::paymentReconciliation), u"the Payment Reconciliation tab"_s);
    PaymentReconciliation* recon = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            recon = terminal().findShown<PaymentReconciliation>();
            return recon && !recon->resp()->updateTimeText.isEmpty();
        },
        u"the reconciliation report"_s))
        << shown().toStdString();
    ASSERT_EQ(store().sent(payBill).size(), 1);
    EXPECT_EQ(store().sent(payBill).first().bodyJson().value()[u"balanceAndIccard"_s], Json(true));
    EXPECT_TRUE(terminal().waitText(u"改为不计入"_s)) << shown().toStdString();
    // The picture once the body paints for itself: the fade over, both mixes drawn.
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            return finance->bodySettled() && !recon->businessTypeCard()->content().segments.isEmpty() &&
                   !recon->paymentTypeCard()->content().segments.isEmpty();
        },
        u"the reconciliation body painted"_s));
    terminal().screenshot(u"payment_reconciliation"_s);
    terminal().tap(recon->overview()->switchButton(), u"the included-in-total switch"_s);
    ASSERT_TRUE(terminal().waitText(u"报表统计提醒"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(payBill).size() == 2 && !recon->overview()->busy(); },
                                     u"the report fetched again"_s));
    QList<fixture::RecordedRequest> writes;
    for (const auto& r : store().sent(setting))
        if (r.method == "POST") writes << r;
    ASSERT_EQ(writes.size(), 1);
    EXPECT_EQ(writes.first().body, R"({"includeConsumption":false})");
    EXPECT_EQ(store().sent(payBill).last().bodyJson().value()[u"balanceAndIccard"_s], Json(false));
    EXPECT_TRUE(terminal().waitText(u"改为计入"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"after the setting switched"_s);
    EXPECT_DOUBLE_EQ(recon->resp()->state().payListTotal.balancePrice, 0);

    // Area / Table: today's tables first, then the last 30 days by table,
    // 30 rows a page and the rest on scrolling to the end; then by area,
    // whose columns drop the table and whose area-less row reads Unassigned.
    const QString deskTurnover = u"api/brand/v1/finance/area-desk-turnover-list"_s;
    terminal().tap(finance->tabButton(FinancePageType::deskSummary), u"the Area / Table tab"_s);
    DeskSummary* desks = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            desks = terminal().findShown<DeskSummary>();
            return desks && store().sent(deskTurnover).size() == 1 && !desks->resp()->loading() && desks->grid();
        },
        u"the area and table summary"_s))
        << shown().toStdString();
    const QString today = kelo::Clock::today().toString(u"yyyy-MM-dd"_s);
    const Json firstDesks = store().sent(deskTurnover).first().bodyJson().value();
    EXPECT_EQ(Json::write(firstDesks[u"time"]), ("[\"" + today + "\",\"" + today + "\"]").toUtf8());
    EXPECT_EQ(Json::write(firstDesks[u"deskIds"]), "[]");
    EXPECT_EQ(firstDesks[u"page"].toInt(), 1);
    EXPECT_EQ(firstDesks[u"pageSize"].toInt(), 30);
    EXPECT_EQ(firstDesks[u"dimension"].toInt(), 1);
    EXPECT_EQ(firstDesks[u"timeType"].toInt(), 3);
    EXPECT_EQ(desks->grid()->cellText(0, u"sn"_s), u"合计"_s);
    KeloButtonRadioGroup* range = desks->findChild<FinanceFilter*>()->quickButtons();
    QTest::mouseClick(range, Qt::LeftButton, {}, range->segmentRect(3).center());
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return store().sent(deskTurnover).size() == 2 && !desks->resp()->loading() && desks->grid()->rowCount() == 31; },
        u"the last 30 days' first page"_s))
        << shown().toStdString();
    const Json month = store().sent(deskTurnover).last().bodyJson().value();
    EXPECT_EQ(month[u"time"].at(0).toString(), kelo::Clock::today().addDays(-29).toString(u"yyyy-MM-dd"_s));
    EXPECT_EQ(month[u"time"].at(1).toString(), today);
    // The store's table A5 has no area.
    const auto rowOf = [&](const QString& desk) {
        for (int i = 1; i < desks->grid()->rowCount(); ++i)
            if (desks->grid()->cellText(i, u"deskName"_s) == desk) return i;
        return -1;
    };
    ASSERT_GT(rowOf(u"A5"_s), 0) << shown().toStdString();
    EXPECT_EQ(desks->grid()->cellText(rowOf(u"A5"_s), u"areaName"_s), u"未分区域"_s);
    EXPECT_EQ(desks->grid()->cellText(rowOf(u"A5"_s), u"sn"_s), QString::number(rowOf(u"A5"_s)));
    const qint64 tables = desks->resp()->state().count;
    ASSERT_GT(tables, 30);
    QScrollBar* deskRows = desks->grid()->scrollController();
    ASSERT_NE(deskRows, nullptr);
    deskRows->setValue(deskRows->maximum());
    ASSERT_TRUE(terminal().waitUntil([&] { return desks->grid()->rowCount() == tables + 1 && !desks->resp()->loading(); },
                                     u"the second page"_s))
        << shown().toStdString();
    EXPECT_EQ(store().sent(deskTurnover).last().bodyJson().value()[u"page"].toInt(), 2);
    EXPECT_EQ(desks->grid()->cellText(31, u"sn"_s), u"31"_s);
    // The totals row is the store's total: the sum of every table's sales.
    double sales = 0;
    for (const AreaDeskTurnoverListItem& row : desks->resp()->state().list) sales = Decimal::add(sales, row.turnover, 2);
    EXPECT_EQ(desks->grid()->cellText(0, u"turnover"_s), deskSummaryCellText(u"turnover"_s, QVariant(sales)));
    deskRows->setValue(deskRows->maximum());
    ASSERT_TRUE(terminal().waitText(u"已经到底了"_s)) << shown().toStdString();
    EXPECT_EQ(store().sent(deskTurnover).size(), 3u) << "no page after the last";
    // The picture once the tab's fade is over and the body paints for itself.
    ASSERT_TRUE(terminal().waitUntil([&] { return finance->bodySettled(); }, u"the summary's body painted"_s));
    terminal().screenshot(u"area_table_by_table"_s);
    auto* dimension = desks->findChild<KeloFormSelect*>(u"deskSummaryDimension"_s);
    ASSERT_NE(dimension, nullptr);
    terminal().tap(dimension, u"the dimension select"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return dimension->menu() != nullptr; }, u"the dimensions' menu"_s));
    ASSERT_EQ(dimension->menuTexts(), (QStringList{u"按桌台"_s, u"按区域"_s, u"按楼层"_s}));
    const QList<KeloTapArea*> dimensions = dimension->menu()->findChildren<KeloTapArea*>();
    ASSERT_EQ(dimensions.size(), 3);
    terminal().tap(dimensions.at(1), u"By Area"_s);
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            return store().sent(deskTurnover).size() == 4 && !desks->resp()->loading() && desks->grid() &&
                   desks->grid()->rowCount() == desks->resp()->state().list.size() + 1;
        },
        u"the summary by area"_s))
        << shown().toStdString();
    EXPECT_EQ(store().sent(deskTurnover).last().bodyJson().value()[u"dimension"].toInt(), 2);
    EXPECT_EQ(store().sent(deskTurnover).last().bodyJson().value()[u"page"].toInt(), 1);
    EXPECT_EQ(DeskSummary::columnKeys(2).mid(0, 3), (QStringList{u"sn"_s, u"areaName"_s, u"floorName"_s}));
    QStringList areas;
    for (int i = 1; i < desks->grid()->rowCount(); ++i) areas << desks->grid()->cellText(i, u"areaName"_s);
    EXPECT_TRUE(areas.contains(u"大厅"_s) && areas.contains(u"包间"_s) && areas.contains(u"未分区域"_s))
        << areas.join(u", ").toStdString();
    EXPECT_TRUE(desks->grid()->cellText(1, u"deskName"_s).isEmpty()) << "no table column by area";
    terminal().expectNotLoading(u"on the area summary"_s);
    terminal().screenshot(u"area_table_by_area"_s);

    // A member's top-up in cash, made at the menu meanwhile: the report read
    // again takes it in among today's top-up collections, in cash.
    ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), u"/checkstand/menu"_s));
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"back on the menu"_s);
    ASSERT_NO_FATAL_FAILURE(takeMemberByMobile(terminal()));
    ASSERT_NO_FATAL_FAILURE(topUpFirstTierInCash(terminal()));
    const Json::Array topUps = store().demo().area(u"memberSales")[u"orders"].toArray();
    ASSERT_EQ(topUps.size(), 1u);
    ASSERT_TRUE(topUps.front()[u"paid"].toBool());
    const double topUp = topUps.front()[u"amount"].toReal();
    terminal().tapText(u"财务数据"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/finance2"_s)) << terminal().route().toStdString();
    // The shell opens its first report by itself, then the tab is chosen.
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            finance = terminal().findShown<Finance>();
            auto* first = finance ? terminal().findShown<OverallBusiness>() : nullptr;
            return first && !first->reply()->isFetching() && !first->reply()->refreshTime().isEmpty();
        },
        u"the finance page's first report again"_s));
    terminal().tap(finance->tabButton(FinancePageType::paymentReconciliation), u"the Payment Reconciliation tab"_s);
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            recon = terminal().findShown<PaymentReconciliation>();
            return recon && !recon->resp()->updateTimeText.isEmpty() && !recon->resp()->busy();
        },
        u"the reconciliation with the top-up"_s))
        << shown().toStdString();
    EXPECT_DOUBLE_EQ(recon->resp()->state().payListTotal.balancePrice, topUp);
    EXPECT_DOUBLE_EQ(recon->resp()->state().payData.balancePrice, topUp);
    const auto& paidBy = recon->resp()->state().payList;
    const auto cash = std::find_if(paidBy.begin(), paidBy.end(), [](const auto& row) { return row.name == u"现金"_s; });
    ASSERT_NE(cash, paidBy.end());
    EXPECT_DOUBLE_EQ(cash->balancePrice, topUp);
    terminal().expectSettled(u"after the reports"_s);
}

}  // namespace
}  // namespace kelo::scenario
