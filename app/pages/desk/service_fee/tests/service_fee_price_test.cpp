// The service-fee arithmetic through Decimal: the money table of the rate,
// minimum-charge, per-guest and weighed cases, suitable goods by goods type,
// and configured amounts as the store set them (negative ones too) or unusable.
#include "pages/desk/service_fee/service_fee_price.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kelo;

namespace {

// Fills just the fields the price code is tested on. The own prices, selfTotalPrice and
// selfUnitPrice, are left alone, so a test that needs them sets them on the returned line.
GoodsCartStruct priceLine(qint64 goodsId, double total, qint64 type = 0, double weight = 0, double unit = 0) {
    GoodsCartStruct l;
    l.goodsId = goodsId;
    l.totalPrice = total;
    l.goodsType = type;
    l.weightValue = weight;
    l.unitPrice = unit;
    l.goodsName = QStringLiteral("g%1").arg(goodsId);
    return l;
}

}  // namespace

// Rate fees are cut to whole cents, not rounded: 5 % of 12.34 is 0.617 and gives 0.61, and 12 % of
// 19.90 is 2.388 and gives 2.38. The third argument of ratePrice is an upper limit, and nullopt
// means no limit. A minimum charge gives just the shortfall, 100 - 80.50 = 19.50, and 0 once the
// minimum is reached. The row with 1.1 x 3 guards against binary noise: as doubles the product
// lies slightly above 3.3, which rounding up would turn into 3.31.
TEST(ServiceFeePrice, the_money_table) {
    struct Case {
        const char* what;
        double got;
        double expected;
    } cases[] = {
        {"10 % of 10.05", service_fee::ratePrice(10.05, 10, std::nullopt), 1.00},
        {"5 % of 12.34", service_fee::ratePrice(12.34, 5, std::nullopt), 0.61},
        {"12 % of 19.90", service_fee::ratePrice(19.90, 12, std::nullopt), 2.38},
        {"15 % of 88", service_fee::ratePrice(88, 15, std::nullopt), 13.20},
        {"10 % of 500 capped at 20", service_fee::ratePrice(500, 10, 20.0), 20},
        {"10 % of 500 uncapped", service_fee::ratePrice(500, 10, std::nullopt), 50},
        {"10 % of nothing", service_fee::ratePrice(0, 10, std::nullopt), 0},
        {"0 % of 88", service_fee::ratePrice(88, 0, std::nullopt), 0},
        {"minimum 100 on 80.50", service_fee::minChargePrice(100, 80.50), 19.50},
        {"minimum 100 on 120", service_fee::minChargePrice(100, 120), 0},
        {"minimum 100 on 100", service_fee::minChargePrice(100, 100), 0},
        {"per guest 2.35 x 3", service_fee::perGuestPrice(2.35, 3), 7.05},
        {"per guest 2.35 x 4", service_fee::perGuestPrice(2.35, 4), 9.40},
        {"per guest 1.1 x 3, never 3.31", service_fee::perGuestPrice(1.1, 3), 3.30},
        {"per guest with no guests", service_fee::perGuestPrice(2.35, 0), 0},
    };
    // The fees were already computed when the table was built. EXPECT rather than ASSERT lets the
    // later rows run after a failure, and the label tells which row failed.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.got, c.expected) << c.what;
}

TEST(ServiceFeePrice, original_price_takes_own_prices_and_weighs_weighed_lines) {
    // The line total of 0 is passed over for this type 2 line: 0.35 x 39.90 = 13.965 is what
    // counts, and here the half cent goes up, unlike in the rate fees.
    QList<GoodsCartStruct> lines{priceLine(1, 0, 2, 0.35, 39.90)};
    EXPECT_DOUBLE_EQ(service_fee::suitableGoodsOriginalPriceGet(lines), 13.97);  // 13.965 up

    GoodsCartStruct own = priceLine(2, 30);
    own.selfTotalPrice = 12.5;
    GoodsCartStruct ownWeighed = priceLine(3, 99, 2, 2, 10);
    ownWeighed.selfUnitPrice = 1.25;
    // Adds up as 12.5 + 2 x 1.25 + 0.1 + 0.2 = 15.3. The own total replaces 30, and the own unit
    // price replaces 10 before weighing, so the 99 is not used. The list has to be non-const
    // because the call writes the own prices back into it.
    QList<GoodsCartStruct> mixed{own, ownWeighed, priceLine(4, 0.1), priceLine(5, 0.2)};
    EXPECT_DOUBLE_EQ(service_fee::suitableGoodsOriginalPriceGet(mixed), 15.3);
    // The copies carry their own prices now.
    EXPECT_DOUBLE_EQ(mixed[0].totalPrice, 12.5);
    EXPECT_DOUBLE_EQ(mixed[1].unitPrice, 1.25);

    // A line whose total is NaN adds nothing, while the lines after it still count. Without that,
    // one bad line would make the whole sum NaN.
    QList<GoodsCartStruct> broken{priceLine(6, std::numeric_limits<double>::quiet_NaN()), priceLine(7, 5)};
    const double sum = service_fee::suitableGoodsOriginalPriceGet(broken);
    EXPECT_FALSE(std::isnan(sum));
    EXPECT_DOUBLE_EQ(sum, 5);
}

// Type 0 takes the whole cart and ignores the list, 1 takes the listed goods and 2 takes the rest.
TEST(ServiceFeePrice, suitable_goods_by_goods_type) {
    const QList<GoodsCartStruct> cart{priceLine(1, 10), priceLine(2, 20), priceLine(3, 30)};
    struct Case {
        const char* what;
        // Optional, so that a null list and an empty one can be tested as separate inputs.
        std::optional<QList<qint64>> ids;
        std::optional<qint64> type;
        QList<qint64> expected;
    } cases[] = {
        {"all goods", QList<qint64>{2}, 0, {1, 2, 3}},
        {"only listed", QList<qint64>{2, 3}, 1, {2, 3}},
        {"all but listed", QList<qint64>{2}, 2, {1, 3}},
        {"listed, empty list: none", QList<qint64>{}, 1, {}},
        {"all but listed, empty list: all", QList<qint64>{}, 2, {1, 2, 3}},
        {"null list counts as empty", std::nullopt, 1, {}},
        {"null type counts as 0", QList<qint64>{1}, std::nullopt, {1, 2, 3}},
        {"unknown type takes none", QList<qint64>{1}, 7, {}},
        {"negative type takes none", QList<qint64>{1}, -1, {}},
    };
    for (const Case& c : cases) {
        const QList<GoodsCartStruct> got = service_fee::suitableGoodsGet(cart, c.ids, c.type);
        QList<qint64> ids;
        for (const auto& l : got) ids.append(l.goodsId);
        // List equality is sensitive to order, so this also pins that the chosen lines keep their
        // cart order.
        EXPECT_EQ(ids, c.expected) << c.what;
    }
    // Deep copies: changing one leaves the cart alone.
    QList<GoodsCartStruct> copies = service_fee::suitableGoodsGet(cart, std::nullopt, 0);
    copies[0].totalPrice = 999;
    EXPECT_DOUBLE_EQ(cart[0].totalPrice, 10);
}

// Only non-finite amounts turn into 0; a negative one keeps its sign through the later steps. In
// the rate case 10 % of 80 is 8, and the lower of 8 and -1 is -1, so the fee itself becomes
// negative.
TEST(ServiceFeePrice, configured_amounts_count_as_set_a_negative_one_too) {
    EXPECT_DOUBLE_EQ(service_fee::configuredPrice(-5, 1), -5);
    EXPECT_DOUBLE_EQ(service_fee::configuredPrice(5.5, 1), 5.5);
    EXPECT_DOUBLE_EQ(service_fee::configuredPrice(std::numeric_limits<double>::infinity(), 1), 0);
    EXPECT_DOUBLE_EQ(service_fee::configuredPrice(std::numeric_limits<double>::quiet_NaN(), 1), 0);
    // A negative limit caps a rate fee as any limit does.
    EXPECT_DOUBLE_EQ(service_fee::ratePrice(80, 10, -1), -1);
    EXPECT_DOUBLE_EQ(service_fee::perGuestPrice(-2.35, 3), -7.05);
}
