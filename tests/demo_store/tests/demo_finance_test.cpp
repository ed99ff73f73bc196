// The demo store's finance reports of a day with orders: every report sums
// the same orders (a refund taken off as an order expense), so they agree to
// the cent, and a sale made now raises each by exactly its amount.
#include "demo_store/demo_store.h"
#include "fixture_backend/fixture_backend.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QStringList>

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
            backend, demo::DemoStoreOptions{.seedFolder = QStringLiteral(KELO_DEMO_SEED_DIR),
                                            .now = [] { return QDateTime(QDate(2026, 12, 18), QTime(15, 0)); }});
        ASSERT_TRUE(store->install().ok());
    }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(installStore());
        // A small day in place of the seed's: 2 milk teas (28) with packaging
        // 2 paid 27 in cash (50 handed over, 23 back: a discount of 3), and a
        // lemon tea of 20 paid by WeChat and refunded whole.
        store->area(u"orders").set(u"list"_s, Json::array());
        store->addOrder(sale(kToday + u" 10:00:00"_s, Json::array({line(11, "招牌奶茶", 2, 28)}), 28, 2,
                             {{u"cashPrice"_s, Json(50.0)}, {u"giveChangePrice"_s, Json(23.0)}}));
        Json refunded = sale(kToday + u" 11:00:00"_s, Json::array({line(12, "柠檬茶", 1, 20)}), 20, 0,
                             {{u"wechatPrice"_s, Json(20.0)}});
        refunded.set(u"refundState"_s, 2);
        refunded.set(u"state"_s, -10);
        store->addOrder(refunded);
        // An order of yesterday and an unpaid one count in no report of today.
        store->addOrder(sale(u"2026-12-17 18:00:00"_s, Json::array({line(11, "招牌奶茶", 1, 14)}), 14, 0,
                             {{u"cashPrice"_s, Json(14.0)}}));
        Json unpaid = sale(kToday + u" 12:00:00"_s, Json::array({line(11, "招牌奶茶", 1, 14)}), 14, 0, {});
        unpaid.set(u"isPaid"_s, false);
        store->addOrder(unpaid);
    }

    Json post(const QString& path, const Json& body) {
        fixture::RecordedRequest r;
        r.method = "POST";
        r.path = path;
        r.body = Json::write(body);
        const auto reply = store->respond(r);
        EXPECT_TRUE(reply.has_value()) << path.toStdString();
        if (!reply) return Json();
        EXPECT_EQ(reply->body[u"code"].toInt(), 0) << path.toStdString() << " " << reply->body[u"msg"].toString().toStdString();
        return reply->body[u"data"];
    }

    // Today's figures of every report that shows the day's money.
    struct Day {
        double turnover, discount, income, cash, goodsTurnover, goodsIncome, itemsSold;
        double mixSales, mixRevenue, mixPayTotal;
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
        return Day{n(overall[u"turnover"]), n(overall[u"discount"]), n(overall[u"income"]), n(overall[u"cashPrice"]),
                   n(overall[u"goodsTurnover"]), n(overall[u"goodsIncome"]), n(overall[u"goodsCount"]),
                   n(mix[u"turnover"][u"sellPrice"]), n(mix[u"turnover"][u"turnover"]), n(mix[u"payTurnoverTotal"][u"turnover"]),
                   n(summary[u"turnoverTotal"]), n(summary[u"turnoverIncome"]), n(summary[u"turnoverDiscount"]),
                   n(turnover[u"salesItemCompose"][u"goodsIncome"]), n(collection[u"payListTotal"][u"allPrice"]),
                   n(closeGoods[u"goodsSummary"][u"goodsSalesPrice"]),
                   n(goods[u"salePrice"]), n(goods[u"revenuePrice"]), n(goods[u"saleNum"]),
                   n(overview[u"sellPrice"]), n(overview[u"payPrice"]), n(bill[u"payListTotal"][u"orderPrice"])};
    }

    fixture::FixtureBackend backend;
    std::unique_ptr<demo::DemoStore> store;
};

TEST_F(DemoFinanceTest, every_report_of_today_sums_the_same_orders) {
    const Day d = today();
    // Sales 50 (goods 48, packaging 2); discount 3 plus the refund of 20; revenue 27, all cash.
    EXPECT_DOUBLE_EQ(d.turnover, 50);
    EXPECT_DOUBLE_EQ(d.discount, 23);
    EXPECT_DOUBLE_EQ(d.income, 27);
    EXPECT_DOUBLE_EQ(d.cash, 27);
    EXPECT_DOUBLE_EQ(d.goodsTurnover, 48);
    EXPECT_DOUBLE_EQ(d.goodsIncome, 25);
    EXPECT_DOUBLE_EQ(d.itemsSold, 2);
    // The sales mix, the daily close and the goods reports say the same.
    EXPECT_DOUBLE_EQ(d.mixSales, d.turnover);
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
    // The cash sale at 10 (30 less 3), the refunded one at 11, the table at 14.
    const struct {
        int hour;
        qint64 orders, units;
        double sales, revenue;
    } hours[] = {{9, 0, 0, 0, 0}, {10, 1, 2, 30, 27}, {11, 1, 0, 20, 0}, {14, 1, 1, 30, 30}, {21, 0, 0, 0, 0}, {1, 0, 0, 0, 0}};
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
    EXPECT_EQ(hourly[u"orderNum"].toInt(), 3);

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

// The seeded day as it stands: every report of today equals the sum of the
// seed's orders to the cent, read from each order's own record: what its
// lines and fees came to, every tender it was paid with (a delivery
// platform's order paid whole to the platform), and what its detail says was
// refunded, which its refund records add up to.
class DemoSeededDayTest : public DemoFinanceTest {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(installStore()); }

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

    struct Sums {
        double sales = 0, goods = 0, fees = 0, paid = 0, refunded = 0, spent = 0;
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
        }
        for (double* v : {&s.sales, &s.goods, &s.fees, &s.paid, &s.refunded, &s.spent}) *v = cents(*v);
        return s;
    }
};

TEST_F(DemoSeededDayTest, every_report_of_the_seeded_day_equals_the_sum_of_its_orders) {
    const Sums s = seededDay();
    ASSERT_GT(s.orders, 5);
    const Json range = Json::array({kToday, kToday});
    const Json overall = post(u"api/brand/v1/finance/business-turnover-list"_s, overallBody(range));
    const Json& total = overall[u"total"];
    EXPECT_DOUBLE_EQ(total[u"turnover"].toReal(), s.sales);
    EXPECT_DOUBLE_EQ(total[u"income"].toReal(), s.revenue());
    EXPECT_DOUBLE_EQ(total[u"orderExpend"].toReal(), s.refunded);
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
    EXPECT_DOUBLE_EQ(total[u"goodsTurnover"].toReal(), s.goods);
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
    EXPECT_DOUBLE_EQ(goods[u"salePrice"].toReal(), s.goods);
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

}  // namespace demo_finance
