// The goods-booking list against the fixture back-end.
#include "order_list_test_support.h"

#include "pages/order_booking/order_booking_ls.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_scaffold.h"

using namespace kelo;
using namespace order_list_test;
using namespace Qt::StringLiterals;

namespace {

class OrderBookingTest : public OrderPageTest {
protected:
    QWidget* buildRoute(const QString& route, const QVariant& args) override {
        if (route == u"/order-booking") return new OrderBookingLs(args, navigator.get());
        return OrderPageTest::buildRoute(route, args);
    }
    static QStringList tabTexts(OrderFilter* f) {
        QStringList out;
        for (KeloButton* b : f->tabs()) out << b->text();
        return out;
    }
};

TEST_F(OrderBookingTest, shows_booking_orders_of_every_type_by_business_date) {
    answerList(listReply({orderRow(1)}, 1));
    auto* page = open<OrderBookingLs>(QStringLiteral("/order-booking"));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(lastParam("isGoodsBooking"), QStringLiteral("1"));
    EXPECT_EQ(lastParam("orderType"), QStringLiteral("-999"));
    EXPECT_EQ(lastParam("timeType"), QStringLiteral("5"));
    EXPECT_EQ(lastParam("areaCodeId"), QStringLiteral("<absent>"));
    EXPECT_EQ(tabTexts(page->filter()), (QStringList{"全部", "自提", "外卖"}));
    EXPECT_EQ(page->filter()->controlKeys(), (QStringList{"orderStatus0", "abnormalType", "calendar"}));
    EXPECT_TRUE(page->list()->showsBanner());
}

TEST_F(OrderBookingTest, an_order_number_fills_the_search_and_loads_once) {
    answerList(listReply({orderRow(1)}, 1));
    open<OrderBookingLs>(QStringLiteral("/order-booking"),
                         QVariantMap{{QStringLiteral("orderNoMobile"), QStringLiteral("2026121700001")}});
    settle();
    EXPECT_EQ(listRequests().size(), 1);
    EXPECT_EQ(lastParam("orderNoMobile"), QStringLiteral("2026121700001"));
}

TEST_F(OrderBookingTest, the_notice_counts_booking_orders_and_keeps_them_after_leaving) {
    answerList(listReply({}, 0));
    auto* page = open<OrderBookingLs>(QStringLiteral("/order-booking"));
    ASSERT_NE(page->filter()->notice(), nullptr);
    global()->goodsBookingCount = 2;
    global()->noticeNewOrderCount = 7;
    EXPECT_EQ(page->filter()->notice()->count(), 2);
    navigator->pop();
    test::flushDeletes();
    EXPECT_EQ(global()->goodsBookingCount, 2);
    EXPECT_EQ(global()->noticeNewOrderCount, 0);
}

TEST_F(OrderBookingTest, only_the_booking_drawers_open) {
    answerList(listReply({orderRow(1)}, 1));
    auto* page = open<OrderBookingLs>(QStringLiteral("/order-booking"));
    struct Case {
        const char* key;
        bool opens;
    };
    for (const Case& c : {Case{"log", true}, Case{"refund", true}, Case{"delivery", true}, Case{"express", true},
                          Case{"refundApply", false}, Case{"thirdDelivery", false}, Case{"addressEditor", false}}) {
        page->scaffold()->closeEndDrawer();
        page->scaffold()->setEndDrawer(nullptr);
        page->holders()->drawerKey()->setState(QString::fromLatin1(c.key));
        EXPECT_EQ(page->scaffold()->endDrawer() != nullptr, c.opens) << c.key;
        page->holders()->drawerKey()->setState(QString());
    }
}

TEST_F(OrderBookingTest, screenshots_of_the_booking_list) {
    QList<OrderListItem> rows = sampleRows();
    for (auto& r : rows) {
        r.isGoodsBooking = 1;
        r.goodsBookingDate = QStringLiteral("2026-12-20");
        r.goodsBookingTimeInterval = QStringLiteral("10:00-12:00");
    }
    shootBothLanguages(QStringLiteral("order_booking"), [&] {
        backend.clearRules();
        answerSideRules();
        answerList(listReply(rows, rows.size()));
        auto* page = open<OrderBookingLs>(QStringLiteral("/order-booking"));
        ASSERT_NE(page, nullptr);
        EXPECT_NE(page->list()->rowFor(rows.first().id), nullptr) << "the first booking's card";
        EXPECT_TRUE(page->list()->showsBanner());
        EXPECT_TRUE(test::showsText(page, u"10:00-12:00"_s)) << "the booked time of the rows";
    }, [&] { navigator->pop(); });
}

}  // namespace
