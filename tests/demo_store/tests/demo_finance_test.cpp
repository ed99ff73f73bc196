// The demo store's finance reports of a day with orders: every report sums
// the same orders (what went back with its goods returned off the sales, any
// other refund an order expense), so they agree to the cent, and a sale made
// now raises each by exactly its amount.
#include "demo_store/demo_refunds.h"
#include "demo_store/demo_store.h"
#include "fixture_backend/fixture_backend.h"
#include "utils/decimal.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <cmath>

#include <cmath>

#include <memory>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace demo_finance {

const QString kToday = u"2026-12-18"_s;

// The report requests as the terminal sends them, for the days of `range`.
Json overallBody(const Json& range) {
    return Json::object({{"isBrand", false}, {"isMonth", false}, {"orderChannel", -1}, {"orderType", -1}, {"page", 1},
                         {"pageSize", 9999999}, {"time", range}});
}
Json dayRangeBody(const Json& range) { return Json::object({{"date", range}, {"orderChannel", -1}, {"orderType", -1}}); }
Json billBody(const Json& range, bool included) {
    return Json::object({{"balanceAndIccard", included}, {"date", range}, {"isBrand", false},
                         {"organizationIds", Json::array()}, {"storeIds", Json::array()}, {"transactionType", -1}});
}

Json line(qint64 goodsId, const char* name, qint64 units, double subtotal) {
    return Json::object({{"goodsId", goodsId}, {"goodsName", name}, {"total", units}, {"subtotal", subtotal}});
}

// A paid counter sale of today: its lines, packaging and tenders.
Json sale(const QString& time, Json lines, double goods, double pack, const Json::Object& tenders) {
    double paid = 0;
    Json order = Json::object({{"isPaid", true}, {"isShop", 0}, {"state", 40}, {"orderType", 0}, {"orderChannel", 1},
                               {"payTime", time}, {"createTime", time}, {"goods", lines}, {"goodsList", lines},
                               {"goodsPrice", goods}, {"packPrice", pack}, {"servicePrice", 0.0}, {"deliveryPrice", 0.0}});
    for (const auto& [key, value] : tenders) {
        order.set(key, value);
        paid += key == u"giveChangePrice" ? -value.toReal() : value.toReal();
    }
    order.set(u"payPrice"_s, paid);
    return order;
}

// A figure of the reports before and after a sale, and what the sale adds to it.
struct Raise {
    const char* what;
    double before, after, raise;
};
void expectRaises(std::initializer_list<Raise> raises) {
    for (const Raise& r : raises) EXPECT_DOUBLE_EQ(r.after - r.before, r.raise) << r.what;
}

class DemoFinanceTest : public ::testing::Test {
protected:
    // The store with its seed, at 15:00 of the day.
    void installStore() {
        store = std::make_unique<demo::DemoStore>(
            backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir(),
                                            .now = [] { return QDateTime(QDate(2026, 12, 18), QTime(15, 0)); }});
        ASSERT_TRUE(store->install().ok());
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(installStore());
        // A small day in place of the seed's: 2 milk teas (28) with packaging
        // 2 paid 27 in cash (50 handed over, 23 back: a discount of 3), and a
        // lemon tea of 20 paid by WeChat and refunded whole.
        store->area(u"orders").set(u"list"_s, Json::array());
        store->area(u"depositBills").set(u"bills"_s, Json::array());
        store->addOrder(sale(kToday + u" 10:00:00"_s, Json::array({line(11, "招牌奶茶", 2, 28)}), 28, 2,
                             {{u"cashPrice"_s, Json(50.0)}, {u"giveChangePrice"_s, Json(23.0)}}));
        Json refunded = sale(kToday + u" 11:00:00"_s, Json::array({line(12, "柠檬茶", 1, 20)}), 20, 0,
                             {{u"wechatPrice"_s, Json(20.0)}});
        refunded.set(u"refundState"_s, 2);
        refunded.set(u"state"_s, -10);
        refunded.set(u"refundTime"_s, QString(kToday + u" 11:05:00"_s));
        store->addOrder(refunded);
        // An order of yesterday and an unpaid one count in no report of today.
        store->addOrder(sale(u"2026-12-17 18:00:00"_s, Json::array({line(11, "招牌奶茶", 1, 14)}), 14, 0,
                             {{u"cashPrice"_s, Json(14.0)}}));
        Json unpaid = sale(kToday + u" 12:00:00"_s, Json::array({line(11, "招牌奶茶", 1, 14)}), 14, 0, {});
        unpaid.set(u"isPaid"_s, false);
        store->addOrder(unpaid);
    }

    Json post(const QString& path, const Json& body, const QByteArray& lang = {}) {
        fixture::RecordedRequest r;
        r.method = "POST";
        r.path = path;
        r.body = Json::write(body);
        if (!lang.isEmpty()) r.headers << qMakePair(QByteArrayLiteral("X-Lang"), lang);
        const auto reply = store->respond(r);
        EXPECT_TRUE(reply.has_value()) << path.toStdString();
        if (!reply) return Json();
        EXPECT_EQ(reply->body[u"code"].toInt(), 0) << path.toStdString() << " " << reply->body[u"msg"].toString().toStdString();
        return reply->body[u"data"];
    }

    Json get(const QString& path, const QList<std::pair<QString, QString>>& query = {}) {
        fixture::RecordedRequest r;
        r.method = "GET";
        r.path = path;
        QStringList parts;
        for (const auto& [k, v] : query) parts << k + u'=' + v;
        r.query = parts.join(u'&');
        const auto reply = store->respond(r);
        EXPECT_TRUE(reply.has_value()) << path.toStdString();
        return reply ? reply->body[u"data"] : Json();
    }

    // Today's figures of every report that shows the day's money.
    struct Day {
        double turnover, discount, expense, income, cash, goodsTurnover, goodsIncome, itemsSold;
        double mixSales, mixDiscount, mixPaid, mixRefund, mixRevenue, mixPayTotal;
        double closeTurnover, closeIncome, closeDiscount, closeGoodsIncome, closeCollected, closeGoodsSales;
        double goodsSale, goodsRevenue, goodsUnits, overviewSell, overviewPay;
        double reconciled;
    };
    Day today() {
        const Json range = Json::array({kToday, kToday});
        const Json overall = post(u"api/brand/v1/finance/business-turnover-list"_s, overallBody(range))[u"total"];
        const Json mix = post(u"api/store/v1/assistant/data/assistantBusinessData"_s, dayRangeBody(range));
        const Json close = Json::object({{"date", kToday}, {"orderChannel", -1}});
        const Json summary = post(u"api/store/v1/assistant/data/dailySettlementDataSummary"_s, close);
        const Json turnover = post(u"api/store/v1/assistant/data/dailySettlementDataTurnover"_s, close);
        const Json collection = post(u"api/store/v1/assistant/data/dailySettlementDataCollection"_s, close);
        Json goodsBody = close;
        for (const char* k : {"goodsRankSortType", "goodsOnlyRefundSortType", "goodsRefundReturnSortType"}) goodsBody.set(QString::fromLatin1(k), 1);
        const Json closeGoods = post(u"api/store/v1/assistant/data/dailySettlementDataGoods"_s, goodsBody);
        const Json goods = post(u"api/brand/v1/report/report-goods-sale-data-goods-comprehensive-aggregate"_s,
                                Json::object({{"startTime", kToday}, {"endTime", kToday}, {"goodsId", Json::array()},
                                              {"isBrand", 0}, {"optionMarge", 1}, {"orderChannel", Json::array()},
                                              {"orderType", Json::array()}, {"page", 1}, {"pageSize", 20},
                                              {"saleType", 0}, {"sort", ""}, {"sortType", 0}, {"storeId", Json::array()}}))[u"total"];
        const Json overview = post(u"api/store/v1/assistant/data/goodsTurnoverData"_s, dayRangeBody(range));
        const Json bill = post(u"api/brand/v1/finance/business-overview-pay-bill"_s, billBody(range, true));
        const auto n = [](const Json& v) { return v.toReal(); };
        return Day{n(overall[u"turnover"]), n(overall[u"discount"]), n(overall[u"orderExpend"]), n(overall[u"income"]),
                   n(overall[u"cashPrice"]), n(overall[u"goodsTurnover"]), n(overall[u"goodsIncome"]), n(overall[u"goodsCount"]),
                   n(mix[u"turnover"][u"sellPrice"]), n(mix[u"turnover"][u"discountPrice"]), n(mix[u"turnover"][u"payPrice"]),
                   n(mix[u"turnover"][u"refundPrice"]), n(mix[u"turnover"][u"turnover"]), n(mix[u"payTurnoverTotal"][u"turnover"]),
                   n(summary[u"turnoverTotal"]), n(summary[u"turnoverIncome"]), n(summary[u"turnoverDiscount"]),
                   n(turnover[u"salesItemCompose"][u"goodsIncome"]), n(collection[u"payListTotal"][u"orderPrice"]),
                   n(closeGoods[u"goodsSummary"][u"goodsSalesPrice"]),
                   n(goods[u"salePrice"]), n(goods[u"revenuePrice"]), n(goods[u"saleNum"]),
                   n(overview[u"sellPrice"]), n(overview[u"payPrice"]), n(bill[u"payListTotal"][u"orderPrice"])};
    }

    fixture::FixtureBackend backend;
    std::unique_ptr<demo::DemoStore> store;
};

TEST_F(DemoFinanceTest, every_report_of_today_sums_the_same_orders) {
    const Day d = today();
    // Sales 30 (goods 28, packaging 2: the lemon tea given back with its
    // goods is no sale); discount 3, no order expense; revenue 27, all cash.
    EXPECT_DOUBLE_EQ(d.turnover, 30);
    EXPECT_DOUBLE_EQ(d.discount, 3);
    EXPECT_DOUBLE_EQ(d.expense, 0);
    EXPECT_DOUBLE_EQ(d.income, 27);
    EXPECT_DOUBLE_EQ(d.cash, 27);
    EXPECT_DOUBLE_EQ(d.goodsTurnover, 28);
    EXPECT_DOUBLE_EQ(d.goodsIncome, 25);
    EXPECT_DOUBLE_EQ(d.itemsSold, 2);
    // The business data: the paid orders as paid (the refunded one too), 50
    // less their discount of 3 is the 47 paid; less the 20 refunded the revenue.
    EXPECT_DOUBLE_EQ(d.mixSales, 50);
    EXPECT_DOUBLE_EQ(d.mixDiscount, 3);
    EXPECT_DOUBLE_EQ(d.mixPaid, 47);
    EXPECT_DOUBLE_EQ(d.mixRefund, 20);
    // The daily close and the goods reports say what the overall business says.
    EXPECT_DOUBLE_EQ(d.mixRevenue, d.income);
    EXPECT_DOUBLE_EQ(d.mixPayTotal, d.income);
    EXPECT_DOUBLE_EQ(d.closeTurnover, d.turnover);
    EXPECT_DOUBLE_EQ(d.closeIncome, d.income);
    EXPECT_DOUBLE_EQ(d.closeDiscount, d.discount);
    EXPECT_DOUBLE_EQ(d.closeGoodsIncome, d.goodsIncome);
    EXPECT_DOUBLE_EQ(d.closeCollected, d.income);
    EXPECT_DOUBLE_EQ(d.closeGoodsSales, d.goodsTurnover);
    EXPECT_DOUBLE_EQ(d.goodsSale, d.goodsTurnover);
    EXPECT_DOUBLE_EQ(d.goodsRevenue, d.goodsIncome);
    EXPECT_DOUBLE_EQ(d.goodsUnits, d.itemsSold);
    EXPECT_DOUBLE_EQ(d.overviewSell, d.goodsTurnover);
    EXPECT_DOUBLE_EQ(d.overviewPay, d.goodsIncome);
    EXPECT_DOUBLE_EQ(d.reconciled, d.income);
}

// The hourly, spec, add-on, category, refund and table reports of today sum
// the same orders as the day's overall business: the hours the sales were
// paid in, the specs, attributes and add-ons their lines carried, the
// categories the menu files their goods under, the line given back, and the
// table's order with its guests.
TEST_F(DemoFinanceTest, the_hourly_option_refund_and_table_reports_of_today_sum_its_orders) {
    Json cup = line(1, "珍珠奶茶", 1, 30);  // the menu files it under 奶茶 / 经典奶茶
    cup.set(u"optionName"_s, u"大杯"_s);
    cup.set(u"attribute"_s, Json::array({u"少冰"_s}));
    cup.set(u"ingredient"_s, Json::array({u"珍珠"_s}));
    Json table = sale(kToday + u" 14:10:00"_s, Json::array({cup}), 30, 0, {{u"cashPrice"_s, Json(30.0)}});
    for (const auto& [key, value] : {std::pair{u"orderType"_s, Json(qint64(2))}, {u"deskId"_s, Json(qint64(101))},
                                     {u"diningNum"_s, Json(qint64(3))}, {u"storeDeskTitle"_s, Json(u"A01"_s)},
                                     {u"storeAreaName"_s, Json(u"大厅"_s)}, {u"storeFloorName"_s, Json(qint64(1))}})
        table.set(key, value);
    store->addOrder(table);
    const Json range = Json::array({kToday, kToday});
    const Json overall = post(u"api/brand/v1/finance/business-turnover-list"_s,
                              Json::object({{"time", range}, {"isBrand", false}, {"isMonth", false}, {"orderChannel", -1},
                                            {"orderType", -1}, {"page", 1}, {"pageSize", 20}}))[u"total"];

    const Json hourly = post(u"api/store/v1/assistant/data/goodsTimeTurnover"_s,
                             Json::object({{"date", range}, {"orderChannel", -1}, {"orderType", -1}}));
    // The cash sale at 10 (30 less 3), the one given back with its goods at 11 (no valid order, no sale), the table at 14.
    const struct {
        int hour;
        qint64 orders, units;
        double sales, revenue;
    } hours[] = {{9, 0, 0, 0, 0}, {10, 1, 2, 30, 27}, {11, 0, 0, 0, 0}, {14, 1, 1, 30, 30}, {21, 0, 0, 0, 0}, {1, 0, 0, 0, 0}};
    ASSERT_EQ(hourly[u"list"].toArray().size(), 24u);
    for (const auto& h : hours) {
        SCOPED_TRACE(h.hour);
        const Json& slot = hourly[u"list"].at(h.hour);
        EXPECT_EQ(slot[u"orderNum"].toInt(), h.orders);
        EXPECT_EQ(slot[u"salesQuantity"].toInt(), h.units);
        EXPECT_DOUBLE_EQ(slot[u"salesAmount"].toReal(), h.sales);
        EXPECT_DOUBLE_EQ(slot[u"salesIncome"].toReal(), h.revenue);
    }
    EXPECT_DOUBLE_EQ(hourly[u"salesAmount"].toReal(), overall[u"turnover"].toReal());
    EXPECT_DOUBLE_EQ(hourly[u"salesIncome"].toReal(), overall[u"income"].toReal());
    EXPECT_EQ(hourly[u"orderNum"].toInt(), 2);
    EXPECT_EQ(hourly[u"orderNum"].toInt(), overall[u"validOrderCount"].toInt());

    auto goodsBody = [&](qint64 method) {
        return Json::object({{"startTime", kToday}, {"endTime", kToday}, {"orderChannel", Json::array()},
                             {"orderType", Json::array()}, {"page", 1}, {"pageSize", 20}, {"saleType", 0}, {"sort", ""},
                             {"sortType", 0}, {"statisticalMethod", method}, {"statisticalPeriod", 1}, {"subGoodsOption", 0}});
    };
    const Json specs = post(u"api/brand/v1/report/report-goods-sale-data-goods-option-aggregate"_s, goodsBody(1));
    QMap<QString, double> bySpec;
    for (const Json& row : specs[u"list"].toArray()) bySpec[row[u"optionValue"].toString()] = row[u"salePrice"].toReal();
    EXPECT_EQ(bySpec, (QMap<QString, double>{{u"大杯"_s, 30}, {u"少冰"_s, 30}}));
    const Json addOns = post(u"api/brand/v1/report/report-goods-sale-data-goods-ingredient"_s, goodsBody(1));
    ASSERT_EQ(addOns[u"list"].toArray().size(), 1u);
    EXPECT_EQ(addOns[u"list"].at(0)[u"ingredientName"].toString(), u"珍珠"_s);
    EXPECT_EQ(addOns[u"list"].at(0)[u"saleNum"].toInt(), 1);

    const Json refunds = post(u"api/brand/v1/report/report-goods-sale-data-goods-refund"_s, goodsBody(2));
    ASSERT_EQ(refunds[u"list"].toArray().size(), 1u);
    const Json& back = refunds[u"list"].at(0);
    EXPECT_EQ(back[u"goodsName"].toString(), u"柠檬茶"_s);
    EXPECT_EQ(back[u"refundTotal"].toInt(), 1);
    EXPECT_EQ(back[u"refundGoodsTotal"].toInt(), 1);
    EXPECT_DOUBLE_EQ(back[u"refundTotalPrice"].toReal(), 20);
    EXPECT_DOUBLE_EQ(back[u"refundTotalRate"].toReal(), 100);

    // The categories: the cup in its category and sub-category, nothing else.
    for (const qint64 level : {1, 2}) {
        SCOPED_TRACE(level);
        const Json cats = post(u"api/brand/v1/report/report-goods-sale-data-category-aggregate"_s,
                               Json::object({{"time", range}, {"categoryType", level},
                                             {"orderChannel", Json::array()}, {"orderType", Json::array()}, {"page", 1},
                                             {"pageSize", 50}, {"by", 0}, {"sortField", 0}}));
        double sales = 0;
        for (const Json& row : cats[u"list"].toArray()) {
            sales += row[u"saleTotalPrice"].toReal();
            const bool filed = level == 1 ? row[u"categoryId"].toInt() == 1 : row[u"categoryId2"].toInt() == 11;
            EXPECT_DOUBLE_EQ(row[u"saleTotalPrice"].toReal(), filed ? 30 : 0) << row[u"categoryName"].toString().toStdString();
            EXPECT_EQ(row[u"goodsSaleNum"].toInt(), filed ? 1 : 0);
            EXPECT_DOUBLE_EQ(row[u"saleTotalPriceRate"].toReal(), filed ? 100 : 0);
        }
        EXPECT_DOUBLE_EQ(sales, 30);
    }

    for (const qint64 dimension : {1, 2, 3}) {
        SCOPED_TRACE(dimension);
        const Json desks = post(u"api/brand/v1/finance/area-desk-turnover-list"_s,
                                Json::object({{"storeId", 1}, {"time", range}, {"deskIds", Json::array()}, {"dimension", dimension},
                                              {"page", 1}, {"pageSize", 30}, {"timeType", 3}}));
        ASSERT_EQ(desks[u"list"].toArray().size(), 1u);
        const Json& row = desks[u"list"].at(0);
        EXPECT_EQ(row[dimension == 1 ? u"deskName" : dimension == 2 ? u"areaName" : u"floorName"].toString(),
                  dimension == 1 ? u"A01"_s : dimension == 2 ? u"大厅"_s : u"1楼"_s);
        EXPECT_EQ(row[u"diningNum"].toInt(), 3);
        EXPECT_EQ(row[u"openTableNum"].toInt(), 1);
        EXPECT_DOUBLE_EQ(row[u"turnover"].toReal(), 30);
        EXPECT_DOUBLE_EQ(row[u"actualIncome"].toReal(), 30);
        EXPECT_DOUBLE_EQ(row[u"beforeDiscountDiningUnitPrice"].toReal(), 10);
        EXPECT_EQ(desks[u"total"][u"diningNum"].toInt(), 3);
        EXPECT_DOUBLE_EQ(desks[u"total"][u"turnover"].toReal(), 30);
    }
}

// The kinds the daily close reports are the store's own names: in the
// language the terminal asks for.
TEST_F(DemoFinanceTest, the_daily_close_names_its_kinds_of_collection_and_discount_in_the_language_asked) {
    const Json close = Json::object({{"date", kToday}, {"orderChannel", -1}});
    const auto names = [](const Json& list) {
        QStringList out;
        for (const Json& row : list.toArray()) {
            out << row[u"name"].toString();
            for (const Json& child : row[u"children"].toArray()) out << child[u"name"].toString();
        }
        return out;
    };
    const Json zh = post(u"api/store/v1/assistant/data/dailySettlementDataTurnover"_s, close, "zh-CN");
    const Json en = post(u"api/store/v1/assistant/data/dailySettlementDataTurnover"_s, close, "en-US");
    EXPECT_TRUE(names(zh[u"turnoverIncomeCompose"]).contains(u"现金"_s)) << names(zh[u"turnoverIncomeCompose"]).join(u", ").toStdString();
    EXPECT_TRUE(names(en[u"turnoverIncomeCompose"]).contains(u"Cash"_s)) << names(en[u"turnoverIncomeCompose"]).join(u", ").toStdString();
    EXPECT_EQ(names(zh[u"discountCompose"]), (QStringList{u"订单优惠"_s, u"支付优惠"_s, u"订单支出"_s}));
    EXPECT_EQ(names(en[u"discountCompose"]), (QStringList{u"Order Discounts"_s, u"Payment Discounts"_s, u"Order Expenses"_s}));
    // The figures are the same in both.
    EXPECT_EQ(en[u"salesItemCompose"][u"goodsIncome"].toReal(), zh[u"salesItemCompose"][u"goodsIncome"].toReal());
    const Json zhPays = post(u"api/store/v1/assistant/data/dailySettlementDataCollection"_s, close, "zh-CN");
    const Json enPays = post(u"api/store/v1/assistant/data/dailySettlementDataCollection"_s, close, "en-US");
    EXPECT_TRUE(names(zhPays[u"payList"]).contains(u"现金"_s)) << names(zhPays[u"payList"]).join(u", ").toStdString();
    EXPECT_TRUE(names(enPays[u"payList"]).contains(u"Cash"_s)) << names(enPays[u"payList"]).join(u", ").toStdString();
    EXPECT_EQ(enPays[u"payListTotal"][u"orderPrice"].toReal(), zhPays[u"payListTotal"][u"orderPrice"].toReal());
}

TEST_F(DemoFinanceTest, a_sale_made_now_raises_each_report_by_its_amount) {
    const Day before = today();
    store->addOrder(sale(kToday + u" 14:59:00"_s, Json::array({line(13, "柠檬水", 1, 12)}), 12, 0,
                         {{u"cashPrice"_s, Json(20.0)}, {u"giveChangePrice"_s, Json(8.0)}}));
    const Day after = today();
    expectRaises({
        {"overall sales", before.turnover, after.turnover, 12},     {"overall revenue", before.income, after.income, 12},
        {"overall cash", before.cash, after.cash, 12},             {"overall discount", before.discount, after.discount, 0},
        {"sales mix revenue", before.mixRevenue, after.mixRevenue, 12},
        {"daily close revenue", before.closeIncome, after.closeIncome, 12},
        {"daily close collected", before.closeCollected, after.closeCollected, 12},
        {"goods sales", before.goodsSale, after.goodsSale, 12},    {"goods revenue", before.goodsRevenue, after.goodsRevenue, 12},
        {"goods units", before.goodsUnits, after.goodsUnits, 1},   {"goods overview", before.overviewSell, after.overviewSell, 12},
        {"payment reconciliation", before.reconciled, after.reconciled, 12},
    });
}

// A line with its own discount: the detail's line is after the discount, the
// goods sales count it before, so they say what the overall business says.
TEST_F(DemoFinanceTest, an_item_discounted_line_is_sold_before_its_discount_in_the_goods_sales) {
    const Day before = today();
    Json line12 = line(13, "柠檬水", 1, 10);
    line12.set(u"discountPrice"_s, 2.0);
    Json listLine = line(13, "柠檬水", 1, 12);
    Json order = sale(kToday + u" 14:30:00"_s, Json::array({line12}), 12, 0, {{u"cashPrice"_s, Json(10.0)}});
    order.set(u"goodsList"_s, Json::array({listLine}));
    store->addOrder(order);
    const Day after = today();
    expectRaises({
        {"overall sales", before.turnover, after.turnover, 12},      {"overall revenue", before.income, after.income, 10},
        {"overall discount", before.discount, after.discount, 2},    {"goods sales", before.goodsSale, after.goodsSale, 12},
        {"goods revenue", before.goodsRevenue, after.goodsRevenue, 10}, {"goods overview", before.overviewSell, after.overviewSell, 12},
        {"goods overview paid", before.overviewPay, after.overviewPay, 10},
        {"daily close goods sales", before.closeGoodsSales, after.closeGoodsSales, 12},
    });
    EXPECT_DOUBLE_EQ(after.goodsSale, after.goodsTurnover);
    EXPECT_DOUBLE_EQ(after.goodsRevenue, after.goodsIncome);
}

TEST_F(DemoFinanceTest, an_earlier_day_with_orders_answers_from_them) {
    const Json day = Json::object({{"date", u"2026-12-17"_s}, {"orderChannel", -1}});
    const Json summary = post(u"api/store/v1/assistant/data/dailySettlementDataSummary"_s, day);
    EXPECT_DOUBLE_EQ(summary[u"turnoverTotal"].toReal(), 14);
    EXPECT_DOUBLE_EQ(summary[u"turnoverIncome"].toReal(), 14);
    EXPECT_EQ(summary[u"validOrderCount"].toInt(), 1);
}

TEST_F(DemoFinanceTest, a_deposit_taken_off_the_bill_pays_its_share_without_being_a_discount) {
    // A dish of 40: a booking's deposit of 30 taken off, 10 in cash.
    Json booked = sale(kToday + u" 13:00:00"_s, Json::array({line(14, "套餐", 1, 40)}), 40, 0, {{u"cashPrice"_s, Json(10.0)}});
    booked.set(u"reserveDeskDepositDeductPrice"_s, 30.0);
    const Day before = today();
    store->addOrder(booked);
    const Day after = today();
    EXPECT_DOUBLE_EQ(after.turnover - before.turnover, 40);
    EXPECT_DOUBLE_EQ(after.discount - before.discount, 0);
    EXPECT_DOUBLE_EQ(after.income - before.income, 40);
    EXPECT_DOUBLE_EQ(after.cash - before.cash, 10);
    const Json range = Json::array({kToday, kToday});
    const Json overall = post(u"api/brand/v1/finance/business-turnover-list"_s, overallBody(range))[u"total"];
    EXPECT_DOUBLE_EQ(overall[u"reserveDeskDepositDeductPrice"].toReal(), 30);
    const Json summary = post(u"api/store/v1/assistant/data/dailySettlementDataSummary"_s,
                              Json::object({{"date", kToday}, {"orderChannel", -1}}));
    EXPECT_DOUBLE_EQ(summary[u"reserveDeskDepositDeductPrice"].toReal(), 30);
    EXPECT_DOUBLE_EQ(summary[u"nonCollectionPrice"].toReal(), 30);
    // Counted into the collections only while the setting says so.
    for (const bool included : {true, false}) {
        const Json bill = post(u"api/brand/v1/finance/business-overview-pay-bill"_s, billBody(range, included));
        EXPECT_DOUBLE_EQ(bill[u"reserveDeskDepositDeductPrice"].toReal(), 30);
        EXPECT_DOUBLE_EQ(bill[u"payListTotal"][u"orderPrice"].toReal(), included ? 67 : 37) << included;
    }
}

// The stock-management close of a day reads that day's paid orders: what
// they were due (the cash sale 27 after its discount of 3, the WeChat tea
// 20), what they brought in (the tea refunded whole brought nothing) and
// how many they were; an unpaid order and another day's count in none. A
// day the reports make up from its history reads as the daily close reports
// it, a day after today has no orders, and a close run keeps what it closed.
TEST_F(DemoFinanceTest, the_stock_close_of_a_day_is_what_its_orders_were_due_and_brought_in) {
    const QString psi = u"api/store/v1/assistant/vazovevPsi/"_s;
    const struct {
        const char16_t* day;
        double due, received;
        qint64 orders;
    } days[] = {{u"2026-12-18", 47, 27, 2}, {u"2026-12-17", 14, 14, 1}, {u"2026-12-19", 0, 0, 0}};
    for (const auto& d : days) {
        const QString day = QString::fromUtf16(d.day);
        const Json figures = get(psi + u"vazovevPsiDailyGet"_s, {{u"date"_s, day}});
        EXPECT_DOUBLE_EQ(figures[u"total"].toReal(), d.due) << day.toStdString();
        EXPECT_DOUBLE_EQ(figures[u"cost"].toReal(), d.received) << day.toStdString();
        EXPECT_EQ(figures[u"oidcount"].toInt(), d.orders) << day.toStdString();
        EXPECT_EQ(figures[u"date"].toString(), day);
    }
    // Either day, what it brought in is the daily close's revenue; a day made
    // up from its history was due that with its order expense.
    for (const QString& day : {u"2026-12-10"_s, kToday}) {
        const Json figures = get(psi + u"vazovevPsiDailyGet"_s, {{u"date"_s, day}});
        const Json close = Json::object({{"date", day}, {"orderChannel", -1}});
        const Json summary = post(u"api/store/v1/assistant/data/dailySettlementDataSummary"_s, close);
        EXPECT_GT(figures[u"cost"].toReal(), 0) << day.toStdString();
        EXPECT_DOUBLE_EQ(figures[u"cost"].toReal(), summary[u"turnoverIncome"].toReal()) << day.toStdString();
        if (day == kToday) continue;
        const Json turnover = post(u"api/store/v1/assistant/data/dailySettlementDataTurnover"_s, close);
        double expense = -1;
        for (const Json& part : turnover[u"discountCompose"].toArray())
            if (part[u"name"].toString() == u"订单支出"_s) expense = part[u"price"].toReal();
        ASSERT_GE(expense, 0);
        EXPECT_DOUBLE_EQ(figures[u"total"].toReal(), Decimal::add(summary[u"turnoverIncome"].toReal(), expense, 2));
        EXPECT_EQ(figures[u"oidcount"].toInt(),
                  post(u"api/brand/v1/finance/business-turnover-list"_s, overallBody(Json::array({day, day})))[u"total"][u"payOrderCount"].toInt());
    }
    // Closed, the day's record keeps its figures, and a later sale leaves them.
    post(psi + u"vazovevPsiDaily"_s, Json::object({{"date", kToday}}));
    store->addOrder(sale(kToday + u" 14:00:00"_s, Json::array({line(11, "招牌奶茶", 1, 14)}), 14, 0, {{u"cashPrice"_s, Json(14.0)}}));
    const Json records =
        get(psi + u"vazovevPsiDailyRecord"_s,
            {{u"page"_s, u"1"_s}, {u"pageSize"_s, u"20"_s}, {u"startTime"_s, kToday}, {u"endTime"_s, kToday}})[u"list"];
    ASSERT_EQ(records.toArray().size(), 1u);
    EXPECT_DOUBLE_EQ(records.at(0)[u"orderTotal"].toReal(), 47);
    EXPECT_DOUBLE_EQ(records.at(0)[u"orderCost"].toReal(), 27);
    EXPECT_EQ(records.at(0)[u"orderOidcount"].toInt(), 2);
    EXPECT_DOUBLE_EQ(get(psi + u"vazovevPsiDailyGet"_s, {{u"date"_s, kToday}})[u"total"].toReal(), 61);
    // A seeded close of an earlier day: the figures of that day.
    const Json earlier = get(psi + u"vazovevPsiDailyRecord"_s, {{u"page"_s, u"1"_s}, {u"pageSize"_s, u"20"_s},
                                                                 {u"startTime"_s, u"2026-12-17"_s}, {u"endTime"_s, u"2026-12-17"_s}})[u"list"];
    ASSERT_EQ(earlier.toArray().size(), 1u);
    EXPECT_DOUBLE_EQ(earlier.at(0)[u"orderTotal"].toReal(), 14);
    EXPECT_EQ(earlier.at(0)[u"orderOidcount"].toInt(), 1);
}

// The seeded day as it stands: every report of today equals the sum of the
// seed's orders to the cent, read from each order's own record: what its
// lines and fees came to, every tender it was paid with (a delivery
// platform's order paid whole to the platform), and what its detail says was
// refunded, which its refund records add up to.
class DemoSeededDayTest : public DemoFinanceTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(installStore()); }


    struct Sums {
        double sales = 0, goods = 0, fees = 0, paid = 0, refunded = 0, spent = 0;
        double returned = 0;  // of the refunds, what went back with the goods returned
        qint64 orders = 0;
        double revenue() const { return std::round((paid - refunded) * 100) / 100; }
    };
    static double n(const Json& o, QStringView key) { return o[key].isNumber() ? o[key].toReal() : 0.0; }
    static double cents(double v) { return std::round(v * 100) / 100; }

    Sums seededDay() {
        Sums s;
        for (const Json* o : store->allOrders()) {
            const Json& order = *o;
            if (!order[u"isPaid"].toBool() || order[u"isShop"].toInt() == 1 ||
                !order[u"payTime"].toString().startsWith(kToday))
                continue;
            SCOPED_TRACE(order[u"orderNo"].toString().toStdString());
            ++s.orders;
            const double goods = n(order, u"goodsPrice");
            const double fees = n(order, u"packPrice") + n(order, u"servicePrice") + n(order, u"deliveryPrice");
            s.goods += goods, s.fees += fees, s.sales += goods + fees;
            double custom = n(order, u"customPayPrice");
            if (order[u"customPayData"].isArray()) {
                custom = 0;
                for (const Json& c : order[u"customPayData"].toArray()) custom += n(c, u"customPayPrice");
            }
            const double spending = n(order, u"balancePrice") + n(order, u"iccardPrice") + n(order, u"onAccountPrice") +
                                    n(order, u"reserveDeskDepositDeductPrice");
            double paid = n(order, u"cashPrice") - n(order, u"giveChangePrice") + n(order, u"wechatPrice") +
                          n(order, u"alipayPrice") + n(order, u"douyinPrice") + n(order, u"unionPrice") + custom + spending;
            // A delivery platform's order names no tender of the store's.
            if (order[u"vazovevSource"].toInt() > 0) {
                EXPECT_DOUBLE_EQ(paid, 0);
                paid = n(order, u"payPrice");
            }
            EXPECT_GT(paid, 0);
            s.paid += paid;
            s.spent += spending;
            const double refunded = n(order[u"refundPriceInfo"], u"refundPrice");
            // What the refund records gave back is what the detail says.
            double recorded = 0;
            for (const Json& r : order[u"refundInfo"][u"refundDetail"].toArray()) recorded += n(r[u"refundPrice"], u"refundPayPrice");
            if (!order[u"refundInfo"][u"refundDetail"].toArray().empty()) {
                EXPECT_DOUBLE_EQ(cents(recorded), refunded);
            }
            // Refunded whole or in part, the order says so; and nothing refunded without it.
            EXPECT_EQ(refunded > 0, order[u"refundState"].toInt() == 2);
            s.refunded += refunded;
            // An order's own split: a refund only and an amount given back are
            // not returns; one refunded without records gave its goods back whole.
            const Json& split = order[u"refundPriceInfo"];
            s.returned += order[u"refundInfo"][u"refundDetail"].toArray().empty()
                              ? refunded
                              : std::max(0.0, refunded - demo::refundKindTotalOf(split, demo::kOnlyRefundKeys) -
                                                  demo::refundKindTotalOf(split, demo::kPartRefundKeys));
        }
        for (double* v : {&s.sales, &s.goods, &s.fees, &s.paid, &s.refunded, &s.spent, &s.returned}) *v = cents(*v);
        return s;
    }
};

TEST_F(DemoSeededDayTest, every_report_of_the_seeded_day_equals_the_sum_of_its_orders) {
    const Sums s = seededDay();
    ASSERT_GT(s.orders, 5);
    const Json range = Json::array({kToday, kToday});
    const Json overall = post(u"api/brand/v1/finance/business-turnover-list"_s, overallBody(range));
    const Json& total = overall[u"total"];
    ASSERT_GT(s.returned, 0);
    EXPECT_DOUBLE_EQ(total[u"turnover"].toReal(), cents(s.sales - s.returned));
    EXPECT_DOUBLE_EQ(total[u"income"].toReal(), s.revenue());
    EXPECT_DOUBLE_EQ(total[u"orderExpend"].toReal(), cents(s.refunded - s.returned));
    EXPECT_EQ(total[u"payOrderCount"].toInt(), s.orders);
    // The revenue mix: every means of payment, the store's own ones, the
    // group-buy coupons and the delivery platforms add up to the revenue.
    double mix = 0;
    for (const char* key : {"wechatPrice", "aliPrice", "douyinPrice", "unionPrice", "cashPrice", "balancePrice",
                            "iccardPrice", "onAccountPrice", "reserveDeskDepositDeductPrice", "dyGroupPrice",
                            "dyVoucherGroupPrice", "mtGroupPrice", "mtVoucherGroupPrice", "thirdTakeoutMtPrice",
                            "thirdTakeoutElmPrice", "thirdTakeoutJdPrice"})
        mix += total[QString::fromLatin1(key)].toReal();
    for (const Json& type : overall[u"payTypeList"].toArray()) mix += total[u"customPrice"][type[u"key"].toString()].toReal();
    EXPECT_DOUBLE_EQ(cents(mix), s.revenue());
    // The sources and the order types each share out the whole revenue.
    double channels = 0, types = 0;
    for (const int c : {10, 11, 12, 1, 2, 3, 5, 13}) channels += total[u"channel%1Income"_s.arg(c)].toReal();
    for (const int t : {0, 1, 2, 5, 6}) types += total[u"type%1Income"_s.arg(t)].toReal();
    EXPECT_DOUBLE_EQ(cents(channels), s.revenue());
    EXPECT_DOUBLE_EQ(cents(types), s.revenue());
    // The sales mix: goods and fees, each net of its discounts and refunds.
    // (The seed gives back goods alone with their goods returned, no fee.)
    EXPECT_DOUBLE_EQ(total[u"goodsTurnover"].toReal(), cents(s.goods - s.returned));
    EXPECT_DOUBLE_EQ(cents(total[u"goodsIncome"].toReal() + total[u"packIncome"].toReal() +
                           total[u"deliveryIncome"].toReal() + total[u"serviceIncome"].toReal()),
                     s.revenue());

    // The payment reconciliation: the sales collected, spending counted in.
    const Json bill = post(u"api/brand/v1/finance/business-overview-pay-bill"_s, billBody(range, true));
    EXPECT_DOUBLE_EQ(bill[u"payListTotal"][u"orderPrice"].toReal(), s.revenue());
    double rows = 0;
    for (const Json& row : bill[u"payList"].toArray()) rows += row[u"orderPrice"].toReal();
    EXPECT_DOUBLE_EQ(cents(rows), s.revenue());

    // The goods sales: the goods' sales and revenue, as the overall report's.
    const Json goods = post(u"api/brand/v1/report/report-goods-sale-data-goods-comprehensive-aggregate"_s,
                            Json::object({{"startTime", kToday}, {"endTime", kToday}, {"goodsId", Json::array()},
                                          {"isBrand", 0}, {"optionMarge", 1}, {"orderChannel", Json::array()},
                                          {"orderType", Json::array()}, {"page", 1}, {"pageSize", 20},
                                          {"saleType", 0}, {"sort", ""}, {"sortType", 0}, {"storeId", Json::array()}}))[u"total"];
    EXPECT_DOUBLE_EQ(goods[u"salePrice"].toReal(), cents(s.goods - s.returned));
    EXPECT_DOUBLE_EQ(goods[u"revenuePrice"].toReal(), total[u"goodsIncome"].toReal());

    // The hand-over of the shift open since the day began: what the cashiers
    // and the online channels took, and the spending that took no money in.
    const Json preview = get(u"api/store/v1/assistant/handover/padCashStoreHandoverPreview"_s);
    const Json day = get(u"api/store/v1/assistant/handover/padCashStoreHandoverPreviewDetail"_s,
                         {{u"handoverRecordsId"_s, QString::number(preview[u"handoverRecordsId"].toInt())}});
    const double other = day[u"outOrderTotal"][u"realPayPrice"].toReal();
    EXPECT_DOUBLE_EQ(cents(day[u"totalIncomePrice"].toReal() - other + s.spent), s.revenue());
    EXPECT_DOUBLE_EQ(cents(day[u"balancePrice"].toReal() + day[u"iccardPrice"].toReal() + day[u"onAccountPrice"].toReal() +
                           day[u"reserveDeskPrice"].toReal()),
                     s.spent);
    EXPECT_DOUBLE_EQ(day[u"orderTypeTotal"][u"turnoverPrice"].toReal(), s.revenue());
}

// The seeded day's stock-management close, read from each order's own
// record: what the day's paid orders were due, what they brought in net of
// their refunds, and how many they were.
TEST_F(DemoSeededDayTest, the_stock_close_of_the_seeded_day_is_the_sum_of_its_orders) {
    const Sums s = seededDay();
    ASSERT_GT(s.orders, 5);
    ASSERT_GT(s.refunded, 0);
    const Json figures = get(u"api/store/v1/assistant/vazovevPsi/vazovevPsiDailyGet"_s, {{u"date"_s, kToday}});
    EXPECT_DOUBLE_EQ(figures[u"total"].toReal(), s.paid);
    EXPECT_DOUBLE_EQ(figures[u"cost"].toReal(), s.revenue());
    EXPECT_EQ(figures[u"oidcount"].toInt(), s.orders);
}

// The seeded day's valid orders, its paid ones less those refunded whole,
// are one count in the overall business, the hourly sales (whose slots add
// up to it), the business data and the daily close.
TEST_F(DemoSeededDayTest, every_report_of_the_seeded_day_counts_the_same_valid_orders) {
    const Json range = Json::array({kToday, kToday});
    const qint64 overall = post(u"api/brand/v1/finance/business-turnover-list"_s, overallBody(range))[u"total"][u"validOrderCount"].toInt();
    const Json hourly = post(u"api/store/v1/assistant/data/goodsTimeTurnover"_s, dayRangeBody(range));
    qint64 bySlot = 0;
    for (const Json& slot : hourly[u"list"].toArray()) bySlot += slot[u"orderNum"].toInt();
    const Json mix = post(u"api/store/v1/assistant/data/assistantBusinessData"_s, dayRangeBody(range));
    const Json close = post(u"api/store/v1/assistant/data/dailySettlementDataSummary"_s,
                            Json::object({{"date", kToday}, {"orderChannel", -1}}));
    ASSERT_GT(overall, 5);
    EXPECT_EQ(hourly[u"orderNum"].toInt(), overall);
    EXPECT_EQ(bySlot, overall);
    EXPECT_EQ(mix[u"turnover"][u"validOrderCount"].toInt(), overall);
    EXPECT_EQ(close[u"validOrderCount"].toInt(), overall);
}

}  // namespace demo_finance

namespace demo_finance {

// The change of `now` against `before` the reports show: (now − before) /
// before kept to four fraction digits by the decimal arithmetic, in
// percent; 0 against 0.
double compareRate(double now, double before) {
    if (before == 0) return 0;
    return std::round(Decimal::div(Decimal::subt(now, before, 2), before, 4) * 10000) / 100;
}

double roundCents(double v) { return std::round(v * 100) / 100; }

class DemoCollectionsTest : public DemoFinanceTest {
protected:
    // A member top-up or card sale of the store, paid by `payType` at `time`.
    void memberSale(const char* kind, qint64 payType, double amount, const QString& time) {
        Json& area = store->area(u"memberSales");
        Json orders = area[u"orders"].isArray() ? area[u"orders"] : Json::array();
        orders.append(Json::object({{"orderId", qint64(880001 + orders.toArray().size())}, {"kind", kind}, {"memberId", 1001},
                                    {"amount", amount}, {"bonus", 0.0}, {"paid", true}, {"payType", payType},
                                    {"payTime", time}}));
        area.set(u"orders"_s, orders);
    }
    Json bill(const Json& range, bool included, qint64 type = -1) {
        Json body = billBody(range, included);
        body.set(u"transactionType"_s, type);
        return post(u"api/brand/v1/finance/business-overview-pay-bill"_s, body);
    }
    Json groupBuy(const QString& from, const QString& to, qint64 platform = -1) {
        return post(u"api/store/v1/assistant/data/assistantVerifyCouponBill"_s,
                    Json::object({{"startTime", from}, {"endTime", to}, {"orderChannel", -1}, {"orderType", -1},
                                  {"thirdparty", platform}, {"storeId", Json::array({1})}}));
    }
    // The open shift's figures, as the hand-over page reads them (null when none answers).
    Json openShift(const QByteArray& lang = {}) {
        fixture::RecordedRequest get;
        get.method = "GET";
        if (!lang.isEmpty()) get.headers << qMakePair(QByteArrayLiteral("X-Lang"), lang);
        get.path = u"api/store/v1/assistant/handover/padCashStoreHandoverPreview"_s;
        const auto preview = store->respond(get);
        if (!preview) return Json();
        get.path = u"api/store/v1/assistant/handover/padCashStoreHandoverPreviewDetail"_s;
        get.query = u"handoverRecordsId=%1"_s.arg(preview->body[u"data"][u"handoverRecordsId"].toInt());
        const auto detail = store->respond(get);
        return detail ? detail->body[u"data"] : Json();
    }
    static const Json* row(const Json& list, const QString& name) {
        for (const Json& r : list.toArray())
            if (r[u"name"].toString() == name || r[u"couponName"].toString() == name) return &r;
        return nullptr;
    }
};

// The hand-over and the business data name the tenders, the order types
// and the other business in the language the terminal asks for, with the
// same figures; asked in English, no name they give is Chinese.
TEST_F(DemoCollectionsTest, the_hand_over_and_the_business_data_name_their_rows_in_the_language_asked) {
    memberSale("deposit", 4, 100, kToday + u" 12:00:00"_s);  // a top-up in cash
    store->area(u"deskDeposits").set(
        u"orders"_s, Json::object({{"7", Json::object({{"paid", true}, {"payType", 4}, {"price", 50.0}, {"payTime", QString(kToday + u" 13:00:00"_s)},
                                                        {"refunded", false}, {"surplusPrice", 0.0}})}}));
    store->area(u"reservations")
        .set(u"bookings"_s, Json::array({Json::object({{"depositPaid", true}, {"payType", 2}, {"deposit", 30.0},
                                                       {"payTime", QString(kToday + u" 09:00:00"_s)}})}));
    const auto names = [](const Json& list, QStringView key) {
        QStringList out;
        for (const Json& row : list.toArray()) {
            out << row[key].toString();
            for (const Json& child : row[u"children"].toArray()) out << child[key].toString();
        }
        return out;
    };
    struct Named {
        QStringList pays, types, business, dataPays;
    };
    const auto read = [&](const QByteArray& lang) {
        const Json day = openShift(lang);
        const Json data = post(u"api/store/v1/assistant/data/assistantBusinessData"_s,
                               dayRangeBody(Json::array({kToday, kToday})), lang);
        return std::pair{Named{names(day[u"payList"], u"name"), names(day[u"orderTypeList"], u"orderTypeText"),
                               names(day[u"outOrderList"], u"transactionTypeText"), names(data[u"payTurnover"], u"name")},
                         std::pair{day[u"totalIncomePrice"].toReal(), data[u"payTurnoverTotal"][u"turnover"].toReal()}};
    };
    const auto [zh, zhFigures] = read("zh-CN");
    const auto [en, enFigures] = read("en-US");
    const struct {
        const char* what;
        QStringList zhNames, enNames, zhHas, enHas;
    } cases[] = {
        {"hand-over tenders", zh.pays, en.pays, {u"现金"_s}, {u"Cash"_s}},
        {"hand-over order types", zh.types, en.types, {u"自提"_s}, {u"Pickup"_s}},
        {"hand-over other business", zh.business, en.business, {u"储值"_s, u"桌台订金"_s, u"预订订金"_s},
         {u"Top-up"_s, u"Table Deposit"_s, u"Booking Deposit"_s}},
        {"business data tenders", zh.dataPays, en.dataPays, {u"现金"_s}, {u"Cash"_s}},
    };
    static const QRegularExpression chinese(u"[\\x{3400}-\\x{9fff}]"_s);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.enNames.size(), c.zhNames.size());
        for (const QString& name : c.zhHas) EXPECT_TRUE(c.zhNames.contains(name)) << c.zhNames.join(u", ").toStdString();
        for (const QString& name : c.enHas) EXPECT_TRUE(c.enNames.contains(name)) << c.enNames.join(u", ").toStdString();
        for (const QString& name : c.enNames) EXPECT_FALSE(chinese.match(name).hasMatch()) << name.toStdString();
    }
    EXPECT_EQ(enFigures, zhFigures);
}

// The day's collections by payment type: the sales net of their refunds,
// the top-ups, the card sales and the deposits (less what was given back of
// them) each in its own business type; a business type chosen keeps its own.
TEST_F(DemoCollectionsTest, the_reconciliation_counts_top_ups_card_sales_and_deposits_by_payment_and_business_type) {
    memberSale("deposit", 4, 100, kToday + u" 12:00:00"_s);   // a top-up in cash
    memberSale("card", 2, 99, kToday + u" 12:30:00"_s);       // a card by WeChat
    memberSale("deposit", 4, 60, u"2026-12-17 12:00:00"_s);   // yesterday's: not today's
    // A table's deposit of 50 in cash; a booking's of 30 by WeChat, 10 of it given back.
    store->area(u"deskDeposits").set(
        u"orders"_s, Json::object({{"7", Json::object({{"paid", true}, {"payType", 4}, {"price", 50.0}, {"payTime", QString(kToday + u" 13:00:00"_s)},
                                                        {"refunded", false}, {"surplusPrice", 0.0}})}}));
    store->area(u"reservations")
        .set(u"bookings"_s, Json::array({Json::object({{"depositPaid", true}, {"payType", 2}, {"deposit", 30.0},
                                                       {"payTime", QString(kToday + u" 09:00:00"_s)}, {"isRefund", true},
                                                       {"refundTime", QString(kToday + u" 14:00:00"_s)}, {"refundPrice", 10.0}})}));
    const Json range = Json::array({kToday, kToday});
    const Json all = bill(range, true);
    struct Amounts {
        double order, topUp, card, deposit, all;
    };
    const auto amounts = [](const Json& item) {
        return Amounts{item[u"orderPrice"].toReal(), item[u"balancePrice"].toReal(), item[u"cardPrice"].toReal(),
                       item[u"reserveDeskPrice"].toReal(), item[u"allPrice"].toReal()};
    };
    const struct {
        const char* what;
        const Json* item;
        Amounts expected;
    } rows[] = {
        {"cash", row(all[u"payList"], u"现金"_s), {27, 100, 0, 50, 177}},
        // Beside them the seed's pay-code order of 36 by WeChat.
        {"WeChat (its sale refunded whole)", row(all[u"payList"], u"微信"_s), {0, 0, 99, 20, 155}},
        {"total", &all[u"payListTotal"], {27, 100, 99, 70, 332}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(r.item);
        const Amounts a = amounts(*r.item);
        EXPECT_DOUBLE_EQ(a.order, r.expected.order);
        EXPECT_DOUBLE_EQ(a.topUp, r.expected.topUp);
        EXPECT_DOUBLE_EQ(a.card, r.expected.card);
        EXPECT_DOUBLE_EQ(a.deposit, r.expected.deposit);
        EXPECT_DOUBLE_EQ(a.all, r.expected.all);
    }
    const Json& pay = all[u"payData"];
    EXPECT_DOUBLE_EQ(pay[u"allPrice"].toReal(), 332);
    EXPECT_DOUBLE_EQ(pay[u"orderPrice"].toReal(), 27);
    EXPECT_DOUBLE_EQ(pay[u"unOrderPrice"].toReal(), 305);
    EXPECT_DOUBLE_EQ(pay[u"codePrice"].toReal(), 36);
    EXPECT_DOUBLE_EQ(pay[u"balancePrice"].toReal(), 100);
    EXPECT_DOUBLE_EQ(pay[u"cardPrice"].toReal(), 99);
    // The business types offered, and each one chosen.
    QMap<qint64, QString> offered;
    for (const Json& t : all[u"transactionTypeList"].toArray()) offered[t[u"key"].toInt()] = t[u"name"].toString();
    EXPECT_EQ(offered, (QMap<qint64, QString>{{1, u"营业收款"_s}, {2, u"储值收款"_s}, {3, u"权益卡收款"_s},
                                               {5, u"收款码收款"_s}, {10, u"订金收款"_s}}));
    const struct {
        qint64 type;
        double all, cash;
    } types[] = {{1, 27, 27}, {2, 100, 100}, {3, 99, 0}, {5, 36, 0}, {10, 70, 50}};
    for (const auto& t : types) {
        SCOPED_TRACE(t.type);
        const Json chosen = bill(range, true, t.type);
        EXPECT_DOUBLE_EQ(chosen[u"payListTotal"][u"allPrice"].toReal(), t.all);
        const Json* cash = row(chosen[u"payList"], u"现金"_s);
        EXPECT_DOUBLE_EQ(cash ? (*cash)[u"allPrice"].toReal() : 0.0, t.cash);
    }
}

// The daily close counts the day's collections as the reconciliation and
// the open shift do: beside the sales' the top-ups, card sales, pay codes
// and table and booking deposits (less what went back of them) are its
// other collected, in its total and in its cash, and in its collections by
// pay type; the shift's other business is the same, the pay codes among it
// as collections no cashier took.
TEST_F(DemoCollectionsTest, the_daily_close_collects_the_top_ups_card_sales_and_deposits_the_shift_and_the_reconciliation_count) {
    memberSale("deposit", 4, 100, kToday + u" 12:00:00"_s);  // a top-up in cash
    memberSale("card", 2, 99, kToday + u" 12:30:00"_s);      // a card by WeChat
    memberSale("deposit", 4, 60, u"2026-12-17 12:00:00"_s);  // yesterday's: not today's
    store->area(u"deskDeposits").set(
        u"orders"_s, Json::object({{"7", Json::object({{"paid", true}, {"payType", 4}, {"price", 50.0}, {"payTime", QString(kToday + u" 13:00:00"_s)},
                                                        {"refunded", false}, {"surplusPrice", 0.0}})}}));
    store->area(u"reservations")
        .set(u"bookings"_s, Json::array({Json::object({{"depositPaid", true}, {"payType", 2}, {"deposit", 30.0},
                                                       {"payTime", QString(kToday + u" 09:00:00"_s)}, {"isRefund", true},
                                                       {"refundTime", QString(kToday + u" 14:00:00"_s)}, {"refundPrice", 10.0}})}));
    // A deposit bill of 80 in cash, 30 of it refunded on the deposit bills page.
    store->area(u"depositBills").set(
        u"bills"_s, Json::array({Json::object({{"id", 1}, {"depositType", 1}, {"payType", 4}, {"payPrice", 80.0},
                                               {"payTime", QString(kToday + u" 11:00:00"_s)}, {"state", 4}, {"refundPrice", 30.0},
                                               {"refundTime", QString(kToday + u" 14:30:00"_s)}, {"consumeTime", ""}})}));
    // The ledger: the sales collected 27 in cash (the WeChat sale refunded whole);
    // besides them 100 + 50 + 50 in cash, 99 + 20 + 36 (the seed's pay code) by WeChat.
    const double sales = 27, other = 355, cash = 227, payCode = 36;
    const Json close = Json::object({{"date", kToday}, {"orderChannel", -1}});
    const Json summary = post(u"api/store/v1/assistant/data/dailySettlementDataSummary"_s, close);
    EXPECT_DOUBLE_EQ(summary[u"turnoverCollectionPrice"].toReal(), sales);
    EXPECT_DOUBLE_EQ(summary[u"turnoverOtherCollectionPrice"].toReal(), other);
    EXPECT_DOUBLE_EQ(summary[u"totalCollectionPrice"].toReal(), sales + other);
    EXPECT_DOUBLE_EQ(summary[u"cashRealPrice"].toReal(), cash);
    EXPECT_DOUBLE_EQ(Decimal::subt(summary[u"cashPrice"].toReal(), summary[u"cashRefundPrice"].toReal(), 2), cash);
    const Json collection = post(u"api/store/v1/assistant/data/dailySettlementDataCollection"_s, close);
    EXPECT_DOUBLE_EQ(collection[u"payListTotal"][u"allPrice"].toReal(), sales + other);
    const Json* cashRow = row(collection[u"payList"], u"现金"_s);
    ASSERT_TRUE(cashRow);
    EXPECT_DOUBLE_EQ((*cashRow)[u"allPrice"].toReal(), cash);
    EXPECT_DOUBLE_EQ((*cashRow)[u"balancePrice"].toReal(), 100);
    EXPECT_DOUBLE_EQ((*cashRow)[u"reserveDeskPrice"].toReal(), 100);
    // The reconciliation of the day says the same.
    const Json reconciled = bill(Json::array({kToday, kToday}), true);
    EXPECT_DOUBLE_EQ(reconciled[u"payListTotal"][u"allPrice"].toReal(), sales + other);
    // One channel's close has only its sales.
    const Json oneChannel = post(u"api/store/v1/assistant/data/dailySettlementDataSummary"_s,
                                 Json::object({{"date", kToday}, {"orderChannel", 1}}));
    EXPECT_DOUBLE_EQ(oneChannel[u"turnoverOtherCollectionPrice"].toReal(), 0);
    // The open shift (since the day began) counts the same other business,
    // the pay code a collection of no cashier; its cash is the cashiers' and
    // the mini-program's sale's.
    const Json shift = openShift();
    ASSERT_TRUE(shift.isObject());
    EXPECT_DOUBLE_EQ(shift[u"outOrderTotal"][u"realPayPrice"].toReal(), other);
    double appCash = 0, appCode = 0;
    for (const Json& r : shift[u"nonCashierPayList"].toArray()) {
        if (r[u"payType"].toInt() == 4) appCash = r[u"allPrice"].toReal();
        appCode = Decimal::add(appCode, r[u"payCodePrice"].toReal(), 2);
    }
    EXPECT_DOUBLE_EQ(appCash, sales);
    EXPECT_DOUBLE_EQ(appCode, payCode);
    EXPECT_DOUBLE_EQ(shift[u"cashPrice"].toReal(), cash - sales);
}

// Every comparison a report shows is its figure against the same report of
// the period before and, for a single day, of the same day a week before:
// (now − before) / before in percent, 0 when the earlier period had none.
TEST_F(DemoCollectionsTest, comparison_rates_are_the_change_against_the_earlier_periods_own_figures) {
    memberSale("deposit", 4, 100, kToday + u" 12:00:00"_s);
    memberSale("deposit", 4, 50, u"2026-12-17 12:00:00"_s);
    // A week before: one sale of 54 in cash.
    store->addOrder(sale(u"2026-12-11 12:00:00"_s, Json::array({line(11, "招牌奶茶", 4, 54)}), 54, 0,
                         {{u"cashPrice"_s, Json(54.0)}}));
    const Json range = Json::array({kToday, kToday});
    const Json pay = bill(range, true)[u"payData"];
    const Json data = post(u"api/store/v1/assistant/data/assistantBusinessData"_s, dayRangeBody(range))[u"turnover"];
    const Json goods = post(u"api/store/v1/assistant/data/goodsTurnoverData"_s, dayRangeBody(range));
    const struct {
        const char* what;
        const Json& block;
        double yesterdayRate, weekRate;
    } cases[] = {
        // Sales collected 27 against 14 yesterday and 54 a week before.
        {"sales collected", pay[u"orderPriceCompare"], 92.86, -50},
        // Top-ups 100 against 50, and none a week before.
        {"top-ups", pay[u"balancePriceCompare"], 100, 0},
        {"card sales, none before", pay[u"cardPriceCompare"], 0, 0},
        // Everything collected, the seed's pay-code order of 36 today among
        // it and the seed's booking deposit of 50 given back today off it:
        // 113 against 64 (0.765625, kept as 0.7656) and, a week before, the
        // sale and the seed's repayment of 20 in cash, 74 (0.527).
        {"total collected", pay[u"allPriceCompare"], 76.56, 52.7},
        // Business data: revenue 27 against 14 and 54; two paid orders against one and one.
        {"revenue", data[u"turnoverCompare"], 92.86, -50},
        {"paid orders", data[u"payCountCompare"], 100, 100},
        {"valid orders", data[u"validOrderCountCompare"], 0, 0},
        // Goods sales 28 (the lemon tea returned is none) against 14 and 54.
        {"goods sales", goods[u"sellPriceCompare"], 100, -48.15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(c.block[u"yesterdayRate"].toReal(), c.yesterdayRate);
        EXPECT_DOUBLE_EQ(c.block[u"weekRate"].toReal(), c.weekRate);
    }
    EXPECT_DOUBLE_EQ(pay[u"orderPriceCompare"][u"yesterdayPrice"].toReal(), 14);
    EXPECT_DOUBLE_EQ(pay[u"orderPriceCompare"][u"weekPrice"].toReal(), 54);

    // Two days against the two before (whatever those answer), no week.
    const Json two = bill(Json::array({u"2026-12-17"_s, kToday}), true)[u"payData"];
    const Json before = bill(Json::array({u"2026-12-15"_s, u"2026-12-16"_s}), true)[u"payData"];
    for (const char* key : {"allPrice", "orderPrice", "balancePrice", "unOrderPrice"}) {
        SCOPED_TRACE(key);
        const QString k = QString::fromLatin1(key);
        const Json& block = two[QString(k + u"Compare"_s)];
        EXPECT_DOUBLE_EQ(block[u"yesterdayRate"].toReal(), compareRate(two[k].toReal(), before[k].toReal()));
        EXPECT_DOUBLE_EQ(block[u"yesterdayPrice"].toReal(), before[k].toReal());
        EXPECT_DOUBLE_EQ(block[u"weekRate"].toReal(), 0);
    }
}

// The group-buy reconciliation sums the coupons the day's sales redeemed:
// by coupon, their units, what they took off the lines, the list and
// selling prices the store knows them by, the platforms' fee; by platform;
// the verified units against yesterday's and a week before's.
TEST_F(DemoCollectionsTest, group_buy_reconciliation_sums_the_coupons_the_sales_redeemed) {
    const auto withCoupons = [](Json order, const Json& meituan, const Json& douyin) {
        order.set(u"saleMeituanVerifyInfo"_s, Json::object({{"discountPrice", 0.0}, {"meituanVerifyCouponInfo", meituan}}));
        order.set(u"saleDouyinVerifyInfo"_s, Json::object({{"discountPrice", 0.0}, {"douyinVerifyCouponInfo", douyin}}));
        return order;
    };
    const auto mt = [](double off) {
        return Json::object({{"code", "MT20241219001"}, {"title", "美团招牌奶茶套餐"}, {"discountPrice", off}, {"md5", "m"}});
    };
    const Json dy = Json::object({{"couponId", 8201}, {"title", "抖音10元代金券"}, {"discountPrice", 10.0}, {"payAmount", 8.8}, {"md5", "d"}});
    // Today: both units of the Meituan set (14 off each) and the Douyin voucher (10 off), paid 4 in cash.
    store->addOrder(withCoupons(sale(kToday + u" 13:00:00"_s, Json::array({line(11, "招牌奶茶", 3, 42)}), 42, 0,
                                     {{u"cashPrice"_s, Json(4.0)}}),
                                Json::array({mt(14), mt(14)}), Json::array({dy})));
    // Yesterday one unit; a week before a sale without coupons.
    store->addOrder(withCoupons(sale(u"2026-12-17 13:00:00"_s, Json::array({line(11, "招牌奶茶", 1, 14)}), 14, 0, {}),
                                Json::array({mt(14)}), Json::array()));
    store->addOrder(sale(u"2026-12-11 12:00:00"_s, Json::array({line(11, "招牌奶茶", 1, 14)}), 14, 0, {{u"cashPrice"_s, Json(14.0)}}));

    const Json day = groupBuy(kToday, kToday);
    struct Figures {
        qint64 sheets;
        double counter, sell, offset, income, discount, fee, net;
    };
    const auto figures = [](const Json& r) {
        return Figures{r[u"verifySheetNum"].toInt(), r[u"counterPrice"].toReal(), r[u"couponSellPrice"].toReal(),
                       r[u"orderDiscountPrice"].toReal(), r[u"income"].toReal(), r[u"couponDiscountPrice"].toReal(),
                       r[u"servicePrice"].toReal(), r[u"couponRealPrice"].toReal()};
    };
    const struct {
        const char* what;
        const Json* item;
        Figures expected;
    } rows[] = {
        // Two units of a 28 set sold at 22.90: 22.90 of the 28 off is revenue; the fee 3 % of 22.90.
        {"Meituan", row(day[u"list"], u"美团招牌奶茶套餐"_s), {2, 28, 22.9, 28, 22.9, 5.1, 0.69, 22.21}},
        // A voucher of 10 sold at 8.80; the fee 2.5 %.
        {"Douyin", row(day[u"list"], u"抖音10元代金券"_s), {1, 10, 8.8, 10, 8.8, 1.2, 0.22, 8.58}},
        {"total", &day[u"total"], {3, 38, 31.7, 38, 31.7, 6.3, 0.91, 30.79}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(r.item);
        const Figures f = figures(*r.item);
        EXPECT_EQ(f.sheets, r.expected.sheets);
        for (const auto& [got, want] : {std::pair{f.counter, r.expected.counter}, {f.sell, r.expected.sell},
                                        {f.offset, r.expected.offset}, {f.income, r.expected.income},
                                        {f.discount, r.expected.discount}, {f.fee, r.expected.fee}, {f.net, r.expected.net}})
            EXPECT_DOUBLE_EQ(got, want);
    }
    EXPECT_EQ(day[u"verifySheetNum"].toInt(), 3);
    EXPECT_DOUBLE_EQ(day[u"couponRealPrice"].toReal(), 30.79);
    EXPECT_DOUBLE_EQ(day[u"orderPayPrice"].toReal(), 31.7);
    // Three units against one yesterday; none a week before.
    EXPECT_DOUBLE_EQ(day[u"verifySheetNumYes"].toReal(), 200);
    EXPECT_DOUBLE_EQ(day[u"verifySheetNumLast"].toReal(), 0);
    // By platform: 1 Douyin, 2 Meituan.
    const struct {
        qint64 platform;
        qint64 sheets;
        QStringList names;
    } platforms[] = {{1, 1, {u"抖音10元代金券"_s}}, {2, 2, {u"美团招牌奶茶套餐"_s}}};
    for (const auto& p : platforms) {
        SCOPED_TRACE(p.platform);
        const Json only = groupBuy(kToday, kToday, p.platform);
        QStringList names;
        for (const Json& r : only[u"list"].toArray()) names << r[u"couponName"].toString();
        EXPECT_EQ(names, p.names);
        EXPECT_EQ(only[u"verifySheetNum"].toInt(), p.sheets);
    }
    // The payment reconciliation's coupon totals are the same.
    const Json verified = bill(Json::array({kToday, kToday}), true)[u"verifyCoupon"];
    EXPECT_EQ(verified[u"verifySheetNum"].toInt(), 3);
    EXPECT_DOUBLE_EQ(verified[u"orderDiscountPrice"].toReal(), 38);
    EXPECT_DOUBLE_EQ(verified[u"couponRealPrice"].toReal(), 30.79);
}


// A sale paid in part by group-buy coupons: what their customers paid the
// platform for them is revenue, in the coupon's own slot of the overall
// business (a set coupon or a voucher, Meituan or Douyin), the rest of what
// they took off a discount of the payment beside the points; the order
// discount keeps only its own. Every report's revenue by means of payment
// still adds up to the revenue.
TEST_F(DemoCollectionsTest, group_buy_coupons_are_revenue_in_their_own_slots_and_their_rest_a_pay_discount) {
    const Json range = Json::array({kToday, kToday});
    const auto overall = [&] { return post(u"api/brand/v1/finance/business-turnover-list"_s, overallBody(range))[u"total"]; };
    const Json before = overall();
    const Day dayBefore = today();
    // Three teas of 42: both units of the Meituan set (14 off each, sold at
    // 11.45 a unit), the Douyin voucher (10 off, sold at 8.80), 100 points
    // (1 off) and 3 in cash.
    Json order = sale(kToday + u" 13:00:00"_s, Json::array({line(11, "招牌奶茶", 3, 42)}), 42, 0, {{u"cashPrice"_s, Json(3.0)}});
    const auto mt = Json::object({{"code", "MT20241219001"}, {"title", "美团招牌奶茶套餐"}, {"discountPrice", 14.0}, {"payAmount", 11.45}, {"md5", "m"}});
    order.set(u"saleMeituanVerifyInfo"_s, Json::object({{"discountPrice", 28.0}, {"meituanVerifyCouponInfo", Json::array({mt, mt})}}));
    order.set(u"saleDouyinVerifyInfo"_s,
              Json::object({{"discountPrice", 10.0},
                            {"douyinVerifyCouponInfo",
                             Json::array({Json::object({{"couponId", 8201}, {"title", "抖音10元代金券"}, {"discountPrice", 10.0}, {"payAmount", 8.8}, {"md5", "d"}})})}}));
    order.set(u"credit"_s, Json::object({{"discountPrice", 1.0}, {"credit", 100}, {"join", true}}));
    order.set(u"discountPrice"_s, 39.0);  // all the sale took off, as the store records it
    const Json added = store->addOrder(order);
    const Json after = overall();
    const Day dayAfter = today();
    const auto raise = [&](const char* key) {
        const QString k = QString::fromLatin1(key);
        return Decimal::subt(after[k].toReal(), before[k].toReal(), 2);
    };
    const struct {
        const char* key;
        double raise;
    } cases[] = {
        {"turnover", 42}, {"income", 34.7}, {"discount", 7.3}, {"cashPrice", 3},
        // 22.90 of the set's 28 and 8.80 of the voucher's 10 came in through the platforms.
        {"mtGroupPrice", 22.9}, {"mtGroupDiscount", 5.1}, {"mtVoucherGroupPrice", 0}, {"mtVoucherGroupDiscount", 0},
        {"dyGroupPrice", 0}, {"dyGroupDiscount", 0}, {"dyVoucherGroupPrice", 8.8}, {"dyVoucherGroupDiscount", 1.2},
        {"groupDiscount", 7.3}, {"creditDiscount", 1}, {"shopDiscount", 0},
        {"goodsTurnover", 42}, {"goodsIncome", 34.7}, {"goodsDiscount", 7.3}, {"validOrderCount", 1},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(raise(c.key), c.raise) << c.key;
    // The discount is its three families; the revenue mix adds up to the revenue.
    EXPECT_DOUBLE_EQ(after[u"discount"].toReal(),
                     roundCents(after[u"shopDiscount"].toReal() + after[u"groupDiscount"].toReal() + after[u"orderExpend"].toReal()));
    double mix = 0;
    for (const char* key : {"wechatPrice", "aliPrice", "douyinPrice", "unionPrice", "cashPrice", "balancePrice", "iccardPrice",
                            "onAccountPrice", "reserveDeskDepositDeductPrice", "dyGroupPrice", "dyVoucherGroupPrice",
                            "mtGroupPrice", "mtVoucherGroupPrice", "thirdTakeoutMtPrice", "thirdTakeoutElmPrice",
                            "thirdTakeoutJdPrice"})
        mix += after[QString::fromLatin1(key)].toReal();
    for (const auto& [key, v] : after[u"customPrice"].toObject()) mix += v.toReal();
    EXPECT_DOUBLE_EQ(roundCents(mix), after[u"income"].toReal());
    // The other reports take in the same revenue and still agree.
    expectRaises({
        {"business data revenue", dayBefore.mixRevenue, dayAfter.mixRevenue, 34.7},
        {"daily close revenue", dayBefore.closeIncome, dayAfter.closeIncome, 34.7},
        {"daily close collections", dayBefore.closeCollected, dayAfter.closeCollected, 34.7},
        {"goods revenue", dayBefore.goodsRevenue, dayAfter.goodsRevenue, 34.7},
        {"reconciled", dayBefore.reconciled, dayAfter.reconciled, 34.7},
    });
    EXPECT_DOUBLE_EQ(dayAfter.reconciled, dayAfter.income);
    EXPECT_DOUBLE_EQ(dayAfter.goodsRevenue, dayAfter.goodsIncome);
    // The daily close's discount mix: the pay discount is the coupons' rest and the points.
    const Json turnover = post(u"api/store/v1/assistant/data/dailySettlementDataTurnover"_s,
                               Json::object({{"date", kToday}, {"orderChannel", -1}}));
    double payDiscount = -1;
    for (const Json& part : turnover[u"discountCompose"].toArray())
        if (part[u"name"].toString() == u"支付优惠") payDiscount = part[u"price"].toReal();
    EXPECT_DOUBLE_EQ(payDiscount, 7.3);
    // The order's own income pane books it alike: revenue what the reports
    // count, the discount only what the coupons took off beyond it, in its
    // headline and in its rows, which add up to it (the coupons' rest and
    // the points); each coupon's payAmount what it was sold for. The order
    // itself (its payment pane) keeps what each coupon took off.
    const Json detail = get(u"api/order/v1/order/detail"_s, {{u"id"_s, QString::number(added[u"id"].toInt())},
                                                           {u"notCheckStoreId"_s, u"false"_s}});
    const Json& income = detail[u"incomePriceInfo"];
    EXPECT_DOUBLE_EQ(income[u"turnoverPrice"].toReal(), 42);
    EXPECT_DOUBLE_EQ(income[u"incomePrice"].toReal(), 34.7);
    EXPECT_DOUBLE_EQ(income[u"discountPrice"].toReal(), 7.3);
    EXPECT_DOUBLE_EQ(income[u"saleMeituanVerifyInfo"][u"discountPrice"].toReal(), 5.1);
    EXPECT_DOUBLE_EQ(income[u"saleDouyinVerifyInfo"][u"discountPrice"].toReal(), 1.2);
    EXPECT_DOUBLE_EQ(roundCents(income[u"saleMeituanVerifyInfo"][u"discountPrice"].toReal() +
                                income[u"saleDouyinVerifyInfo"][u"discountPrice"].toReal() +
                                income[u"credit"][u"discountPrice"].toReal()),
                     income[u"discountPrice"].toReal());
    double entries = 0, sold = 0;
    for (const Json& unit : income[u"saleMeituanVerifyInfo"][u"meituanVerifyCouponInfo"].toArray()) {
        EXPECT_DOUBLE_EQ(unit[u"discountPrice"].toReal(), 2.55);
        EXPECT_DOUBLE_EQ(unit[u"payAmount"].toReal(), 11.45);
        entries += unit[u"discountPrice"].toReal(), sold += unit[u"payAmount"].toReal();
    }
    EXPECT_DOUBLE_EQ(roundCents(entries), 5.1);
    EXPECT_DOUBLE_EQ(roundCents(sold), 22.9);
    EXPECT_DOUBLE_EQ(detail[u"saleMeituanVerifyInfo"][u"discountPrice"].toReal(), 28);
    EXPECT_DOUBLE_EQ(detail[u"saleDouyinVerifyInfo"][u"discountPrice"].toReal(), 10);
}

// The pay-code orders' collections (收款码收款) are the pay-code orders the
// store holds, paid on the report's days, by how they were paid and net of
// what was refunded of them; one waiting for payment or closed counts
// nothing; one paid from the balance counts in only while the setting says
// so, and is told apart as the balance spent on the pay codes.
TEST_F(DemoCollectionsTest, the_pay_code_collections_are_the_pay_code_orders_paid_net_of_their_refunds) {
    const Json range = Json::array({kToday, kToday});
    // The seed's: 36 paid by WeChat, 18.50 waiting for payment, 12 closed.
    const Json::Array& seeded = demo::demoPayCodeOrders(*store);
    ASSERT_EQ(seeded.size(), 3u);
    const auto code = [&](const Json& answer, const QString& name) {
        const Json* r = row(answer[u"payList"], name);
        return r ? (*r)[u"codePrice"].toReal() : 0.0;
    };
    {
        const Json all = bill(range, true);
        EXPECT_DOUBLE_EQ(code(all, u"微信"_s), 36);
        EXPECT_DOUBLE_EQ(all[u"payListTotal"][u"codePrice"].toReal(), 36);
        EXPECT_DOUBLE_EQ(all[u"payData"][u"codePrice"].toReal(), 36);
        EXPECT_DOUBLE_EQ(all[u"payData"][u"unOrderPrice"].toReal(),
                         Decimal::subt(all[u"payData"][u"allPrice"].toReal(), all[u"payData"][u"orderPrice"].toReal(), 2));
        EXPECT_DOUBLE_EQ(all[u"payCodeBalancePrice"].toReal(), 0);
    }
    // 6 of the WeChat one refunded; one of 20 paid from a member's balance, and one of yesterday.
    Json::Array& orders = store->area(u"memberOrders").find(u"payCodeOrders")->toArray();
    Json refund = Json::object({{"refundPrice", Json::object({{demo::refundRecordKeyOf(2), 6.0}, {"refundPayPrice", 6.0}})}});
    orders[0].set(u"refundInfo"_s, Json::object({{"refundDetail", Json::array({refund})}}));
    Json byBalance = orders[0];
    byBalance.set(u"id"_s, qint64(79101));
    byBalance.set(u"payType"_s, 1);
    byBalance.set(u"wechatPrice"_s, 0.0);
    byBalance.set(u"balancePrice"_s, 20.0);
    byBalance.set(u"payPrice"_s, 20.0);
    byBalance.set(u"refundInfo"_s, Json::object({{"refundDetail", Json::array()}}));
    orders.push_back(byBalance);
    Json yesterday = byBalance;
    yesterday.set(u"id"_s, qint64(79102));
    yesterday.set(u"payTime"_s, u"2026-12-17 10:00:00"_s);
    orders.push_back(yesterday);
    const struct {
        bool included;
        qint64 type;
        double wechat, balance, total;
    } cases[] = {{true, -1, 30, 20, 50}, {false, -1, 30, 0, 30}, {true, 5, 30, 20, 50}, {true, 1, 0, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "included " << c.included << " type " << c.type);
        const Json answer = bill(range, c.included, c.type);
        EXPECT_DOUBLE_EQ(code(answer, u"微信"_s), c.wechat);
        EXPECT_DOUBLE_EQ(code(answer, u"余额"_s), c.balance);
        EXPECT_DOUBLE_EQ(answer[u"payListTotal"][u"codePrice"].toReal(), c.total);
        EXPECT_DOUBLE_EQ(answer[u"payData"][u"codePrice"].toReal(), c.total);
        // The balance spent on the pay codes, whichever the setting.
        EXPECT_DOUBLE_EQ(answer[u"payCodeBalancePrice"].toReal(), c.type == 1 ? 0 : 20);
    }
    // Yesterday's answers from its records: its pay-code order.
    const Json day = bill(Json::array({u"2026-12-17"_s, u"2026-12-17"_s}), true);
    EXPECT_DOUBLE_EQ(day[u"payListTotal"][u"codePrice"].toReal(), 20);
}

// The day as the open shift (since the day began), the daily close and the
// finance pages read it agree: cash, total collected, WeChat and the party
// size; an on-account repayment in cash is collected cash of the day; the
// close's collection rows add up to its total, which is the summary's (a
// balance sale spends what was collected at its top-up); the guests are
// those of the valid orders; an amount refunded on no line comes off the
// goods, so the sales mix's shares add up to 100 % with no fee below 0.
TEST_F(DemoCollectionsTest, the_shift_the_daily_close_and_the_finance_pages_agree_on_the_day) {
    const Json close = Json::object({{"date", kToday}, {"orderChannel", -1}});
    const auto summary = [&] { return post(u"api/store/v1/assistant/data/dailySettlementDataSummary"_s, close); };
    const Json before = summary();
    // A dine-in tea of 15 for two paid from the balance.
    Json balance = sale(kToday + u" 12:10:00"_s, Json::array({line(12, "柠檬茶", 1, 15)}), 15, 0, {{u"balancePrice"_s, Json(15.0)}});
    balance.set(u"orderType"_s, 2);
    balance.set(u"diningNum"_s, 2);
    store->addOrder(balance);
    // A dine-in table of three paid 18 by WeChat and refunded whole: no guests of the day.
    Json gone = sale(kToday + u" 12:20:00"_s, Json::array({line(12, "柠檬茶", 1, 18)}), 18, 0, {{u"wechatPrice"_s, Json(18.0)}});
    for (const auto& [key, value] : {std::pair{u"orderType", Json(2)}, std::pair{u"diningNum", Json(3)},
                                     std::pair{u"refundState", Json(2)}, std::pair{u"state", Json(-10)},
                                     std::pair{u"refundTime", Json(QString(kToday + u" 12:40:00"_s))}})
        gone.set(QString::fromUtf16(key), value);
    store->addOrder(gone);
    // Two teas of 28 in cash, 4 of it given back as an amount, on no line.
    Json part = sale(kToday + u" 13:30:00"_s, Json::array({line(11, "招牌奶茶", 2, 28)}), 28, 0, {{u"cashPrice"_s, Json(28.0)}});
    part.set(u"refundState"_s, 2);
    part.set(u"refundInfo"_s,
             Json::object({{"refundDetail", Json::array({Json::object(
                                                {{"createTime", QString(kToday + u" 13:40:00"_s)},
                                                 {"refundTime", QString(kToday + u" 13:40:00"_s)}, {"refundType", 3},
                                                 {"refundPartType", 0}, {"refundGoods", Json::array()},
                                                 {"refundPrice", Json::object({{"refundCashPrice", 4.0}, {"refundPayPrice", 4.0}})},
                                                 {"userId", 3001}})})}}));
    part.set(u"refundPriceInfo"_s, Json::object({{"refundPrice", 4.0}, {"refundPartPrice", 4.0}}));
    store->addOrder(part);
    // A repayment of 32.50 in cash.
    Json& onAccount = store->area(u"onAccount");
    Json repayments = onAccount[u"repayments"].isArray() ? onAccount[u"repayments"] : Json::array();
    repayments.append(Json::object({{"id", 9901}, {"payPrice", 32.5}, {"payTime", QString(kToday + u" 14:00:00"_s)},
                                    {"payType", 4}, {"state", 1}, {"refundTime", "0000-00-00 00:00:00"}}));
    onAccount.set(u"repayments"_s, repayments);

    const Json after = summary();
    // The cash of the day: 28 - 4 of the teas and the repayment.
    EXPECT_DOUBLE_EQ(Decimal::subt(after[u"cashRealPrice"].toReal(), before[u"cashRealPrice"].toReal(), 2), 56.5);
    EXPECT_DOUBLE_EQ(Decimal::subt(after[u"turnoverOtherCollectionPrice"].toReal(), before[u"turnoverOtherCollectionPrice"].toReal(), 2),
                     32.5);
    EXPECT_DOUBLE_EQ(Decimal::subt(after[u"totalCollectionPrice"].toReal(), before[u"totalCollectionPrice"].toReal(), 2), 56.5);
    EXPECT_DOUBLE_EQ(Decimal::subt(after[u"nonCollectionPrice"].toReal(), before[u"nonCollectionPrice"].toReal(), 2), 15);

    // The close's collections: its rows add up to its total, which is the summary's.
    const Json collection = post(u"api/store/v1/assistant/data/dailySettlementDataCollection"_s, close);
    double rows = 0;
    for (const Json& r : collection[u"payList"].toArray()) rows = Decimal::add(rows, r[u"allPrice"].toReal(), 2);
    EXPECT_DOUBLE_EQ(rows, collection[u"payListTotal"][u"allPrice"].toReal());
    EXPECT_DOUBLE_EQ(collection[u"payListTotal"][u"allPrice"].toReal(), after[u"totalCollectionPrice"].toReal());
    EXPECT_EQ(row(collection[u"payList"], u"余额"_s), nullptr) << "a balance spent is no collection of the day";
    const Json* cash = row(collection[u"payList"], u"现金"_s);
    ASSERT_TRUE(cash);
    EXPECT_DOUBLE_EQ((*cash)[u"allPrice"].toReal(), after[u"cashRealPrice"].toReal());
    EXPECT_DOUBLE_EQ((*cash)[u"onAccountPrice"].toReal(), 32.5);

    // The open shift says the same of the day.
    const Json shift = openShift();
    ASSERT_TRUE(shift.isObject());
    const auto shiftMethod = [&shift](qint64 payType) {
        double v = 0;
        for (const char16_t* list : {u"payList", u"nonCashierPayList"})
            for (const Json& r : shift[QStringView(list)].toArray())
                if (r[u"payType"].toInt() == payType) v = Decimal::add(v, r[u"allPrice"].toReal(), 2);
        return v;
    };
    const Json overall = post(u"api/brand/v1/finance/business-turnover-list"_s, overallBody(Json::array({kToday, kToday})))[u"total"];
    const Json* wechat = row(collection[u"payList"], u"微信"_s);
    ASSERT_TRUE(wechat);
    const struct {
        const char* what;
        double shift, day;
    } agree[] = {
        {"total collected", shift[u"totalIncomePrice"].toReal(), after[u"totalCollectionPrice"].toReal()},
        {"cash", shiftMethod(4), after[u"cashRealPrice"].toReal()},
        {"WeChat", shiftMethod(2), (*wechat)[u"allPrice"].toReal()},
        {"party size", shift[u"orderTypeTotal"][u"dineNum"].toReal(), overall[u"diningNum"].toReal()},
        {"valid orders", shift[u"orderTypeTotal"][u"validOrderNum"].toReal(), overall[u"validOrderCount"].toReal()},
    };
    for (const auto& a : agree) EXPECT_DOUBLE_EQ(a.shift, a.day) << a.what;
    // The guests: one at the counter's cash sale, two at the balance's table,
    // one at the teas refunded in part; none of the tables given back whole.
    EXPECT_EQ(overall[u"diningNum"].toInt(), 4);

    // The sales mix: what was given back on no line came off the goods.
    const Json mix = post(u"api/store/v1/assistant/data/dailySettlementDataTurnover"_s, close)[u"salesItemCompose"];
    const double goods = mix[u"goodsIncome"].toReal(), pack = mix[u"packIncome"].toReal();
    const double total = Decimal::add(Decimal::add(goods, pack, 2), Decimal::add(mix[u"deliveryIncome"].toReal(), mix[u"serviceIncome"].toReal(), 2), 2);
    EXPECT_DOUBLE_EQ(pack, 2) << "the packaging of the day, none of it given back";
    EXPECT_GE(goods, 0);
    EXPECT_LE(goods, total);
    EXPECT_DOUBLE_EQ(total, overall[u"income"].toReal());
}

// The seeded day as a fresh store starts it, at any hour: the shift open
// since the day began holds every collection the daily close counts, its
// total, its cash paid in and given back and each method's row. No seeded
// collection or refund of today lies ahead of the store's clock, where the
// close would count it and no hand-over up to now could hold it.
TEST(DemoFreshDayTest, the_shift_open_since_the_day_began_holds_what_the_daily_close_counts_at_any_hour) {
    for (const QTime at : {QTime(0, 5), QTime(9, 0), QTime(10, 30), QTime(15, 0), QTime(23, 58)}) {
        SCOPED_TRACE(at.toString().toStdString());
        fixture::FixtureBackend backend;
        demo::DemoStore store(backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir(),
                                                              .now = [at] { return QDateTime(QDate(2026, 12, 18), at); }});
        ASSERT_TRUE(store.install().ok());
        const auto data = [&store](const char* method, const QString& path, const QString& query, const Json& body) {
            fixture::RecordedRequest r{.method = method, .path = path, .query = query};
            if (body.isObject()) r.body = Json::write(body);
            const auto reply = store.respond(r);
            EXPECT_TRUE(reply && (*reply).body[u"code"].toInt() == 0) << path.toStdString();
            return reply ? reply->body[u"data"] : Json();
        };
        const QString handover = u"api/store/v1/assistant/handover/"_s;
        const qint64 id = data("GET", handover + u"padCashStoreHandoverPreview"_s, {}, {})[u"handoverRecordsId"].toInt();
        const Json shift = data("GET", handover + u"padCashStoreHandoverPreviewDetail"_s, u"handoverRecordsId=%1"_s.arg(id), {});
        const Json close = Json::object({{"date", kToday}, {"orderChannel", -1}});
        const Json summary = data("POST", u"api/store/v1/assistant/data/dailySettlementDataSummary"_s, {}, close);
        const Json collection = data("POST", u"api/store/v1/assistant/data/dailySettlementDataCollection"_s, {}, close);
        ASSERT_EQ(shift[u"startTime"].toString(), kToday + u" 00:00:00"_s);
        // The shift's rows by method, the cashiers' and the others' together.
        QMap<QString, double> held, closed;
        double cashIn = 0, cashBack = 0;
        for (const char16_t* list : {u"payList", u"nonCashierPayList"})
            for (const Json& r : shift[QStringView(list)].toArray()) {
                held[r[u"name"].toString()] = Decimal::add(held.value(r[u"name"].toString()), r[u"allPrice"].toReal(), 2);
                if (r[u"payType"].toInt() == 4)
                    cashIn = Decimal::add(cashIn, r[u"payPrice"].toReal(), 2), cashBack = Decimal::add(cashBack, r[u"refundPrice"].toReal(), 2);
            }
        for (const Json& r : collection[u"payList"].toArray())
            closed[r[u"name"].toString()] = Decimal::add(closed.value(r[u"name"].toString()), r[u"allPrice"].toReal(), 2);
        EXPECT_DOUBLE_EQ(shift[u"totalIncomePrice"].toReal(), summary[u"totalCollectionPrice"].toReal()) << "total collected";
        EXPECT_DOUBLE_EQ(cashIn, summary[u"cashPrice"].toReal()) << "cash paid in";
        EXPECT_DOUBLE_EQ(cashBack, summary[u"cashRefundPrice"].toReal()) << "cash given back";
        EXPECT_DOUBLE_EQ(held.value(u"现金"_s), summary[u"cashRealPrice"].toReal()) << "cash collected";
        for (const QString& method : QSet<QString>(held.keyBegin(), held.keyEnd()) + QSet<QString>(closed.keyBegin(), closed.keyEnd()))
            EXPECT_DOUBLE_EQ(held.value(method), closed.value(method)) << method.toStdString();
    }
}

}  // namespace demo_finance
