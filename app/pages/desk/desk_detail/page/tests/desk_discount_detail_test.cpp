// The discount detail of a table's linked order: which kinds show and with
// what, the coupon row summed as decimals, the dialog filled from the order
// detail it reads as it opens, a long list scrolled by a finger, and its
// screenshots in both languages.
#include "api_test_support.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/desk_detail/page/desk_discount_detail_dialog.h"
#include "pages/order/models/order_detail_models.h"
#include "support/layout_check.h"
#include "widgets/common/tests/recording_navigator.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace desk_discount_detail_test {

QStringList shownRows(const OrderDetailModel& o) {
    QStringList out;
    for (const DeskDiscountDetailRow& r : deskDiscountDetailRows(o))
        if (r.shown()) out << r.title + u'=' + QString::number(r.amount, 'g', 16) + (r.remark.isEmpty() ? QString() : u" (" + r.remark + u')');
    return out;
}

OrderDetailModel richOrder() {
    OrderDetailModel o;
    o.smallPriceDiscount = 0.4;
    o.cashierOrderDiscount = {2, u"Staff meal"_s};
    o.cashierGoodsDiscount = {{1.5, u"Tea 9折"_s}, {0, u"Nothing off"_s}};
    o.memberEquity.name = u"Gold"_s;
    o.memberEquity.equityPrice = 3;
    o.coupon.coupon = {3.1, u"Welcome"_s};
    o.coupon.freight = {5, u"Free delivery"_s};
    o.coupon.joinCoupon = true;
    o.coupon.joinFreight = true;
    o.credit.credit = 200;
    o.credit.discountPrice = 2;
    o.discountPrice = 17;
    return o;
}

TEST(DeskDiscountDetailRows, only_reductions_with_an_amount_and_a_title_show) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    struct Case {
        const char* what;
        std::function<OrderDetailModel()> order;
        QStringList expected;
    } cases[] = {
        {"no reductions: not even the total", [] { return OrderDetailModel{}; }, {}},
        {"every kind given, in order, the coupons summed as decimals", richOrder,
         {u"Cents Off=0.4"_s, u"Staff meal=2"_s, u"Tea 9折=1.5"_s, u"Member Tier Discount=3 (Gold)"_s,
          u"Coupon Discount=8.1 (Welcome+Free delivery)"_s, u"Points Redemption=2 (200 pts)"_s, u"Total Discount=17"_s}},
        {"a card without a name; a full reduction of an unknown type; an n-th item without a label",
         [] {
             OrderDetailModel o;
             o.memberCardDiscountInfo.discountPrice = 4;
             o.pluginFullReduceInfo = {6, 7};
             o.saleNdiscountInfo.discountPrice = 1;
             return o;
         },
         {u"Member Card Discount=4"_s}},
        {"a known full reduction; coupons not both joined",
         [] {
             OrderDetailModel o;
             o.pluginFullReduceInfo = {6, 1};
             o.coupon.coupon = {1, u"A"_s};
             o.coupon.freight = {0, u"B"_s};
             o.coupon.joinCoupon = true;
             return o;
         },
         {u"Spend to Save=6"_s, u"Coupon Discount=1 (AB)"_s}},
    };
    for (const Case& c : cases) EXPECT_EQ(shownRows(c.order()), c.expected) << c.what;
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

class DeskDiscountDetailDialogTest : public test::ApiTest {};

TEST_F(DeskDiscountDetailDialogTest, reads_the_linked_order_and_shows_its_rows_and_screenshots) {
    KeloScale::setScreenSize({1024, 768});
    Json data = richOrder().toJson();
    backend.addRule({.path = u"api/order/v1/order/detail"_s,
                     .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", data}})});
    test::RecordingNavigator nav([](const QString&, const QVariant&) { return new QWidget; });
    nav.pushPage(new QWidget, u"/desk/detail"_s);
    test::showWindow(&nav, {1024, 768});
    const QString shots = test::screenshotDir(QStringLiteral(KELO_DESK_DETAIL_SCREENSHOTS));
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        backend.clearRequests();
        (void)showDeskDiscountDetailDialog(nav.currentPage(), 5501);
        DeskDiscountDetailDialog* d = nullptr;
        ASSERT_TRUE(test::waitFor([&] { return (d = nav.findChild<DeskDiscountDetailDialog*>()) && d->isLoaded(); }));
        EXPECT_EQ(backend.requests().last().queryValue(u"id"), std::optional<QString>(u"5501"_s));
        EXPECT_EQ(d->findChildren<QWidget*>(u"deskDiscountRow"_s).size(), 6);
        ASSERT_EQ(d->findChildren<QWidget*>(u"deskDiscountTotal"_s).size(), 1);
        test::spin(std::chrono::milliseconds(300));
        const QString name = u"discount_detail_"_s + QLatin1StringView(suffix);
        EXPECT_TRUE(nav.grab().save(shots + u'/' + name + u".png"));
        test::expectLayoutClean(&nav, name);
        nav.pop();
        test::spin(std::chrono::milliseconds(300));
        test::flushDeletes();
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(DeskDiscountDetailDialogTest, a_long_list_scrolls_by_a_finger_without_a_desktop_bar) {
    KeloScale::setScreenSize({1024, 768});
    OrderDetailModel order = richOrder();
    for (int i = 0; i < 16; ++i) order.cashierGoodsDiscount.append({1, u"Dish %1 off"_s.arg(i)});
    backend.addRule({.path = u"api/order/v1/order/detail"_s,
                     .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", order.toJson()}})});
    test::RecordingNavigator nav([](const QString&, const QVariant&) { return new QWidget; });
    nav.pushPage(new QWidget, u"/desk/detail"_s);
    test::showWindow(&nav, {1024, 768});
    (void)showDeskDiscountDetailDialog(nav.currentPage(), 5501);
    DeskDiscountDetailDialog* d = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (d = nav.findChild<DeskDiscountDetailDialog*>()) && d->isLoaded(); }));
    auto* rows = d->findChild<QWidget*>(u"deskDiscountDetailRows"_s);
    ASSERT_TRUE(rows);
    auto* scroll = qobject_cast<QScrollArea*>(rows->parentWidget()->parentWidget());
    ASSERT_TRUE(scroll);
    ASSERT_TRUE(test::waitFor([&] { return scroll->isVisible() && scroll->verticalScrollBar()->maximum() > 100; }))
        << scroll->verticalScrollBar()->maximum();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    const QRect view = scroll->viewport()->rect();
    test::drag(scroll->viewport(), {view.center().x(), view.bottom() - 10}, {view.center().x(), view.top() + 10});
    EXPECT_TRUE(test::waitFor([&] { return scroll->verticalScrollBar()->value() > 40; }))
        << scroll->verticalScrollBar()->value();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "no desktop scroll bar";
    nav.pop();
    test::spin(std::chrono::milliseconds(300));
    test::flushDeletes();
}

}  // namespace desk_discount_detail_test
