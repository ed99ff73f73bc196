#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "pages/checkstand/menu/components/bag/bag_goods_price.h"
#include "pages/checkstand/menu/components/quick_pay/quick_pay_bar.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "utils/guards.h"
#include "widgets/common/kelo_button.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

TEST(QuickPayTypes, which_entries_show_and_in_what_order) {
    struct Case {
        QuickPayVisibility v;
        QList<qint64> want;
    };
    const QList<Case> cases{
        {{.types = {2, 0, 5}, .tempGoods = true}, {5, 0, 2}},  // the custom item first
        {{.types = {2, 0, 5}, .tempGoods = false}, {0, 2}},
        {{.types = {3, 1, 4}, .cashDrawer = false}, {1}},  // no drawer without the permission; 4 is no entry
        {{.types = {3, 1}, .cashDrawer = true}, {1, 3}},
        {{.types = {0, 1, 2, 5}, .deskMode = true, .tempGoods = true}, {5}},
        {{.types = {0, 1, 2, 5}, .deskMode = true, .preOrder = true, .tempGoods = true}, {}},
        {{.types = {0, 1, 2}, .deskMode = true}, {}},
        {{.types = {0, 1, 2}, .scanPay = false, .payCode = false}, {2}},
        {{.types = {}}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(quickPayTypes(c.v), c.want);
}

class QuickPayTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        clickLockRelease();
    }
    void TearDown() override {
        QuickPayBar::setPay({});
        clickLockRelease();
        BagScreenTest::TearDown();
    }
    CashSettings& cash() { return scope.read(globalNotifierRiver)->cashSettings; }
};

TEST_F(QuickPayTest, buttons_divider_and_a_click_lock) {
    cash().quickBuyTypeList = {0, 2, 4};
    auto* bar = place(new QuickPayBar(true, host));
    bar->rebuild();
    ASSERT_EQ(bar->buttons().size(), 2);
    EXPECT_EQ(bar->buttons()[0]->width(), 116);
    EXPECT_EQ(bar->buttons()[0]->height(), 44);
    ASSERT_NE(bar->divider(), nullptr);
    cash().quickBuyTypeList = {4};
    bar->rebuild();
    EXPECT_EQ(bar->divider(), nullptr);  // no entry, no divider

    // Two taps within 500 ms start one payment; an empty bag stops at the check.
    cash().quickBuyTypeList = {0, 2};
    bar->rebuild();
    QList<qint64> paid;
    QuickPayBar::setPay([&](QWidget*, qint64 type) { paid << type; });
    GoodsDetailModel g = test::cartGoods(1, test::cartSpec(10, 5));
    ASSERT_TRUE(test::addToCart(*menu, g).ok());
    sale->shoppingBagListGet();
    test::tap(bar->buttons()[0]);
    test::tap(bar->buttons()[1]);
    ASSERT_TRUE(test::waitFor([&] { return !paid.isEmpty(); }));
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(paid, QList<qint64>{0});
    test::spin(std::chrono::milliseconds(600));
    EXPECT_FALSE(QuickPayBar::quickPaying());

    (void)menu->keloCartClear(false);
    sale->shoppingBagListGet();
    test::tap(bar->buttons()[1]);
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(paid.size(), 1);
    EXPECT_EQ(toast(), t().checkstand.shoppingBag.noGoodsToast);
    EXPECT_FALSE(QuickPayBar::quickPaying());
}

TEST_F(QuickPayTest, screenshot_of_the_bar) {
    cash().quickBuyTypeList = {0, 1, 2, 5};
    auto* bar = place(new QuickPayBar(false, host));
    inBothLanguages(u"quick_pay_bar"_s, [&] {
        bar->rebuild();
        test::spin(std::chrono::milliseconds(600));  // the custom-item setting's reload has no answer here
        navigator->overlay()->hideToast();
    });
}

}  // namespace
