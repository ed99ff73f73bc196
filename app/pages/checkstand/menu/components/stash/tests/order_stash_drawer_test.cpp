/*
 * Runs the drawer against a sale, a menu and a local database from the fixture. Each test parks
 * one or more sales with park(), opens the drawer with open() and then acts by taps or by direct
 * calls. Because loading, selecting and recalling finish later, the tests poll with waitFor before
 * they look at the result. They cover the order of the list, refused and accepted payment, recall
 * into the cart, and widgets and scroll position that must survive a rebuild.
 */
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/checkstand/local/order_stash.h"
#include "widgets/common/kelo_navigator.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "pages/checkstand/menu/components/stash/order_stash_drawer.h"
#include "services/db/apis/api_order_stash.h"
#include "widgets/common/kelo_button.h"
#include "support/cashier.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Offers three goods, and park() names them by index into `goods`, so index 0 is the goods with id
// 1. Brand 35 and store 107 have to match the DbOrderStashApi(35, 107, ...) calls in the tests,
// which read the parked rows straight from the database.
class StashDrawerTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        menu->setBrandId(35);
        menu->setStoreId(107);
        for (qint64 id : {1, 2, 3}) {
            // The spec ids come out as 10, 20 and 30, with the amounts 8.5, 17 and 25.5.
            GoodsDetailModel g = test::cartGoods(id, test::cartSpec(id * 10, 8.5 * double(id)));
            g.name = QStringList{u"珍珠奶茶"_s, u"牛肉饭"_s, u"柠檬茶"_s}[int(id - 1)];
            menu->setGoodsDetail(menu->channel(), g);
            GoodsListStruct tile;
            tile.id = id;
            tile.name = g.name;
            sale->allGoodsList.append(tile);
            goods << g;
        }
    }
    // Parks a sale of the given goods with a note.
    void park(const QList<int>& which, const QString& remark) {
        sale->orderType = 0;  // takeout, as the bag's header sets it
        // A failed ASSERT returns from park() itself, not from the test that called it, and needs
        // a void function.
        for (int i : which) ASSERT_TRUE(test::addToCart(*menu, goods[i]).ok());
        // The bag is read again after the goods are added and before the sale is parked.
        await(sale->shoppingBagListGet());
        ASSERT_TRUE(await(scope.read(orderStashRpProvider)->handleOrderStash(std::nullopt, remark, std::nullopt, std::nullopt)).ok());
    }
    // Returns null when no drawer shows up in time. The EXPECT records that but goes on, so
    // callers test the pointer before using it.
    OrderStashDrawer* open() {
        showOrderStashDrawer(host);
        OrderStashDrawer* d = nullptr;
        EXPECT_TRUE(test::waitFor([&] { return (d = dialog<OrderStashDrawer>()) != nullptr; }));
        return d;
    }
    QList<GoodsDetailModel> goods;
};

TEST_F(StashDrawerTest, lists_parked_orders_newest_first_with_the_selected_ones_lines) {
    park({0, 1}, u"靠窗"_s);
    park({2}, QString());
    auto* drawer = open();
    ASSERT_NE(drawer, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return drawer->items().size() == 2; }));
    EXPECT_EQ(drawer->width(), 720);
    // The newest is selected and its lines shown.
    ASSERT_TRUE(test::waitFor([&] { return drawer->goodsColumn()->findChildren<CsOrderGoods*>().size() == 1; }));
    // Selecting the older one shows its two lines and its note.
    test::tap(drawer->items()[1], {40, 30});
    ASSERT_TRUE(test::waitFor([&] { return drawer->goodsColumn()->findChildren<CsOrderGoods*>().size() == 2; }));
    EXPECT_NE(drawer->items()[1]->findChild<QWidget*>(u"stashOrderNote"_s), nullptr);
}

TEST_F(StashDrawerTest, pay_while_orders_are_refused_keeps_the_order_and_add_more_recalls_it) {
    park({0}, QString());
    auto* drawer = open();
    ASSERT_NE(drawer, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return drawer->items().size() == 1; }));
    ASSERT_TRUE(test::waitFor([&] { return drawer->goodsColumn()->findChildren<CsOrderGoods*>().size() == 1; }));
    sale->canOrder = false;
    sale->canNotOrderTip = u"门店已打烊"_s;
    // Setting the two fields sends no notification, so the button turns grey through this direct
    // call.
    drawer->rebuild();
    EXPECT_EQ(drawer->payButton()->spec().fillColor, QColor(0xCF, 0xCF, 0xCF));
    drawer->cashOut();
    EXPECT_EQ(toast(), u"门店已打烊"_s);
    // The refusal must leave both sides alone: the order is still parked and nothing has reached
    // the cart.
    EXPECT_EQ(scope.read(orderStashRpProvider)->state().size(), 1u);
    EXPECT_TRUE(menu->cartInfo().list.isEmpty());
    sale->canOrder = true;
    drawer->addMore();
    ASSERT_TRUE(test::waitFor([&] { return menu->cartInfo().list.size() == 1; }));
    // Polled separately from the cart, because the parked row may leave the database later than
    // the lines arrive.
    ASSERT_TRUE(test::waitFor([&] { return await(DbOrderStashApi(35, 107, db.get()).getAll())->list.empty(); }));
}

// Pay as the application wires the park store: the drawer closes, the
// recalled lines go to the server cart and the settlement page takes the
// menu's place.
TEST_F(StashDrawerTest, pay_recalls_the_order_and_the_settlement_page_replaces_the_menu) {
    park({0, 1}, QString());
    auto* drawer = open();
    ASSERT_NE(drawer, nullptr);
    // The lines show that an order is selected; without one, cashOut() would return and the tap
    // would do nothing.
    ASSERT_TRUE(test::waitFor([&] { return drawer->goodsColumn()->findChildren<CsOrderGoods*>().size() == 2; }));
    test::tap(drawer->payButton());
    ASSERT_TRUE(test::waitFor([&] { return navigator->currentRoute() == u"/settlement"_s; }));
    EXPECT_EQ(navigator->dialogCount(), 0) << "the drawer is closed";
    EXPECT_EQ(menu->cartInfo().list.size(), 2);
    EXPECT_TRUE(await(DbOrderStashApi(35, 107, db.get()).getAll())->list.empty());
}

TEST_F(StashDrawerTest, an_order_tapped_scrolled_down_and_the_bag_ticking_keep_the_orders_and_the_place) {
    // The goods run 0, 1, 2, 0, 1, 2, 0, 1, and the odd rounds carry a note. items()[7] is thus
    // the first sale parked, and items()[0] the last.
    for (int i = 0; i < 8; ++i) park({i % 3}, i % 2 ? u"靠窗"_s : QString());
    auto* drawer = open();
    ASSERT_NE(drawer, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return drawer->items().size() == 8; }));
    // From a row upwards the parents are the column, the viewport and the scroll area.
    auto* area = qobject_cast<QScrollArea*>(drawer->items()[0]->parentWidget()->parentWidget()->parentWidget());
    ASSERT_TRUE(area);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(test::waitFor([&] {
        test::settleInput();
        return bar->maximum() > 100;
    }));
    // A QPointer turns null when its widget is deleted, so a row that was made anew shows up
    // below.
    QList<QPointer<QWidget>> kept;
    for (QWidget* w : drawer->items()) kept << w;
    auto* current = scope.read(currentStashedOrderRpProvider);
    const qint64 newest = current->state().id.value_or(-1);
    // Scrolled to the bottom, the cashier taps the oldest order.
    const auto tapped = test::scrollThenReload(bar, bar->maximum(), [&] { test::tapThroughWindow(drawer->items()[7]); },
                                               [&] { return current->state().id.value_or(-1) != newest; });
    ASSERT_TRUE(tapped.arrived);
    for (int i = 0; i < kept.size(); ++i) {
        ASSERT_TRUE(kept[i]) << "order " << i << " made anew";
        EXPECT_EQ(drawer->items()[i], kept[i].data());
    }
    EXPECT_EQ(tapped.after, tapped.before);
    ASSERT_TRUE(test::waitFor([&] { return drawer->goodsColumn()->findChildren<CsOrderGoods*>().size() == 1; }));
    const QPointer<CsOrderGoods> line = drawer->goodsColumn()->findChild<CsOrderGoods*>();
    // The bag ticks (the sale notifies) while the drawer is open.
    const auto ticked = test::scrollThenReload(bar, bar->value(), [&] { emit sale->changed(); });
    for (int i = 0; i < kept.size(); ++i) EXPECT_TRUE(kept[i]) << "order " << i << " made anew by the sale";
    EXPECT_TRUE(line) << "the line was made anew by the sale";
    EXPECT_EQ(ticked.after, ticked.before);
}

TEST_F(StashDrawerTest, screenshot_of_the_drawer) {
    park({0, 1}, u"少辣，靠窗"_s);
    park({2}, QString());
    inBothLanguages(u"recall_drawer"_s, [&] {
        // A drawer left from the pass before is closed and its deletion carried out first, or
        // open() could find the old one.
        if (auto* d = dialog<OrderStashDrawer>()) KeloNavigator::pop(d);
        test::flushDeletes();
        auto* drawer = open();
        ASSERT_NE(drawer, nullptr);
        test::waitFor([&] { return drawer->items().size() == 2; });
        navigator->overlay()->hideToast();  // the park toast
    });
}

}  // namespace
