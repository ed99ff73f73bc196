// A table served from opening to clearing on the demo store, as the
// restaurant's terminal runs it: a free table opened from its tile, two
// dishes sent from the menu, the table's screen with its order, Bill, the
// checkout on the settlement page paid in cash, and the paid table cleared
// from its screen, back on the panel with the table free. Every step is
// checked on screen and in what the store received.
#include "scenario_test.h"

#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/desk/desk_detail/desk_order_goods_ls_for_render.h"
#include "pages/desk/desk_detail/page/desk_detail_page.h"
#include "pages/desk/desk_detail/page/desk_order_discount_page.h"
#include "pages/desk/desk_detail/widgets/open_desk_dialog.h"
#include "pages/desk/widgets/desk_open_time.h"
#include "provider/app_wide/settle_cart_type.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/business/inlet_entries.h"
#include "widgets/common/kelo_button.h"

#include <QLabel>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

constexpr qint64 kBrandId = 1001;
constexpr qint64 kStoreId = 2001;
// A01 in the hall: free in the demo store.
constexpr qint64 kHallTable = 101;

const QString kDeskPanel = u"/desk/panel"_s;
const QString kMenu = u"/checkstand/menu"_s;
const QString kDeskDetail = u"/desk/detail"_s;
const QString kDesk = u"api/store/v1/assistant/desk/"_s;

class TableService : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    DeskItem* tile(const QString& title) {
        DeskItem* found = nullptr;
        for (QWidget* top : CashierTerminal::windows())
            for (DeskItem* item : top->findChildren<DeskItem*>())
                if (item->desk()->title == title && CashierTerminal::shownAndReachable(item)) found = item;
        return found;
    }
    Json storeDesk(qint64 id) {
        Json* desk = store().demo().findDesk ? store().demo().findDesk(id) : nullptr;
        return desk ? *desk : Json();
    }
    qint64 storeState(qint64 id) { return storeDesk(id)[u"state"].toInt(); }
    // The visible widget of the table's screen named `name`.
    template <typename W = QWidget>
    W* onScreen(const QString& name) {
        DeskDetailPage* page = terminal().findShown<DeskDetailPage>();
        if (!page) return nullptr;
        for (W* w : page->findChildren<W*>(name))
            if (CashierTerminal::shownAndReachable(w)) return w;
        return nullptr;
    }
    // The screen of the table, out of its loading phase, showing `name`.
    bool waitScreenWith(const QString& name) {
        return terminal().waitUntil([&] { return onScreen(name) != nullptr; }, u"the table's screen with "_s + name);
    }
    void tapOnScreen(const QString& name, const QString& what) {
        QWidget* w = onScreen(name);
        ASSERT_TRUE(w) << what.toStdString() << " not shown: " << shown().toStdString();
        terminal().tap(w, what);
    }
};

TEST_F(TableService, a_table_goes_from_open_through_dishes_bill_and_checkout_to_cleared) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();

    // A01 opened from its tile.
    DeskItem* a01 = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (a01 = tile(u"A01"_s)) != nullptr; }, kPatience)) << shown().toStdString();
    ASSERT_EQ(a01->desk()->state, 0);
    terminal().tap(a01, u"the tile of A01"_s);
    OpenDeskDialog* dialog = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (dialog = terminal().findShown<OpenDeskDialog>()) != nullptr; }, kPatience))
        << shown().toStdString();
    KeloButton* openButton = nullptr;
    for (KeloButton* b : dialog->findChildren<KeloButton*>())
        if (b->text() == u"开台" && CashierTerminal::shownAndReachable(b)) openButton = b;
    ASSERT_TRUE(openButton) << shown().toStdString();
    terminal().tap(openButton, u"the open dialog's Open"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu serving A01"_s);
    ASSERT_EQ(store().sent(QString(kDesk + u"order-open"_s)).size(), 1);

    // Two dishes sent to the table once the menu serves it (its opening time
    // shows): the table's screen comes up with them.
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            DeskOpenTime* line = terminal().findShown<DeskOpenTime>();
            return line && !line->openTimeText().isEmpty();
        },
        u"the menu serving A01"_s));
    // The table's goods, as the cashier syncs them before ordering.
    terminal().tapText(u"数据同步"_s);
    GoodsDataSyncResDialog* sync = nullptr;
    ASSERT_TRUE(test::waitFor(
        [&] { return (sync = terminal().findShown<GoodsDataSyncResDialog>()) != nullptr && sync->status() != u"loading"; },
        kPatience))
        << shown().toStdString();
    terminal().tap(sync->backButton(), u"the goods sync's back"_s);
    terminal().expectNotLoading(u"after the goods sync"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().findShown<GoodsDataSyncResDialog>() == nullptr; }));
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s); }))
        << terminal().bagLines().join(u'\n').toStdString();
    terminal().tapGoods(u"茉莉奶绿"_s);
    ASSERT_TRUE(test::waitFor([&] { return terminal().bagLines().contains(u"茉莉奶绿 |  | x 1"_s); }))
        << terminal().bagLines().join(u'\n').toStdString();
    terminal().tapText(u"下单"_s);
    terminal().expectNotLoading(u"after sending the dishes"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    ASSERT_EQ(store().sent(u"api/store/v1/assistant/order/add-desk-order"_s).size(), 1);
    ASSERT_TRUE(waitScreenWith(u"deskBill"_s));
    QStringList dishes;
    for (QLabel* l : terminal().findShown<DeskDetailPage>()->findChildren<QLabel*>(u"deskDishName"_s)) dishes << l->text();
    dishes.sort();
    EXPECT_EQ(dishes, (QStringList{u"珍珠奶茶"_s, u"茉莉奶绿"_s}));
    EXPECT_EQ(onScreen<QLabel>(u"deskDetailStatus"_s)->text(), u"待结账"_s);
    terminal().screenshot(u"table_with_its_dishes"_s);

    // Discount: the table's discount page lists the order's dishes; Confirm saves and returns.
    tapOnScreen(u"deskDiscount"_s, u"Discount"_s);
    DeskOrderDiscountPage* discounts = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return (discounts = terminal().findShown<DeskOrderDiscountPage>()) != nullptr && !discounts->isLoading(); },
        u"the table's discount page"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return discounts->findChild<QWidget*>(u"deskDiscountRow:1"_s) != nullptr; },
                                     u"the discount page's two rows"_s))
        << shown().toStdString();
    terminal().screenshot(u"table_discounts"_s);
    // The order's lines carry no item discount until one is chosen.
    EXPECT_EQ(discounts->findChildren<CsOrderGoods*>().size(), 2);
    for (const GoodsCartStruct& line : terminal().scope()->read(deskOrderGoodsLsForRenderProvider)->goodsLs())
        EXPECT_FALSE(line.goodsCashDiscountInfo.has_value()) << line.goodsName.toStdString();
    // The page builds its content again on every change of the table's cart, and
    // a change landing with the tap can take the tapped bar away; a cashier whose
    // tap did nothing taps again, and so does this walk, once.
    const QString save = kDesk + u"order-discount-save"_s;
    terminal().tap(discounts->findChild<QWidget*>(u"deskDiscountConfirm"_s), u"Confirm"_s);
    if (!terminal().waitUntil([&] { return !store().sent(save).isEmpty(); }, u"the discounts saved"_s) &&
        terminal().findShown<DeskOrderDiscountPage>())
        terminal().tap(terminal().findShown<DeskOrderDiscountPage>()->findChild<QWidget*>(u"deskDiscountConfirm"_s),
                       u"Confirm again"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    EXPECT_EQ(store().sent(save).size(), 1);
    // The table's order reloads after the save; its operations wait for that.
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().scope()->read(deskDetailRepositoryProvider)->isLoading(); },
                                     u"the table's order reloaded"_s));
    ASSERT_TRUE(waitScreenWith(u"deskBill"_s));

    // Bill: the order is billed at the store and the screen offers the checkout.
    tapOnScreen(u"deskBill"_s, u"Bill"_s);
    ASSERT_TRUE(waitScreenWith(u"deskCheckout"_s));
    ASSERT_EQ(store().sent(QString(kDesk + u"order-set-willCheckout"_s)).size(), 1);
    EXPECT_EQ(storeState(kHallTable), 3);
    EXPECT_EQ(onScreen<QLabel>(u"deskDetailStatus"_s)->text(), u"已预结"_s);

    // Checkout: the settlement page takes the table's order, paid in cash.
    tapOnScreen(u"deskCheckout"_s, u"Checkout"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    // The paying notice goes out beside the settlement page, not before it.
    EXPECT_TRUE(terminal().waitUntil([&] { return store().sent(QString(kDesk + u"orderPaying"_s)).size() == 1; },
                                     u"the table's paying notice"_s));
    terminal().tapText(u"现金支付"_s);
    terminal().tapText(u"结算"_s);
    terminal().expectNotLoading(u"after the cash payment"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(u"api/store/v1/assistant/order/submit"_s).isEmpty(); },
                                     u"order submitted"_s));
    const QByteArray submit = store().sent(u"api/store/v1/assistant/order/submit"_s).last().body;
    EXPECT_TRUE(submit.contains(R"("cash":true)")) << submit.toStdString();

    // Back on the table's screen, paid: Clear empties the table.
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    ASSERT_TRUE(waitScreenWith(u"deskClear"_s));
    EXPECT_EQ(storeState(kHallTable), 4);
    EXPECT_EQ(onScreen<QLabel>(u"deskDetailStatus"_s)->text(), u"待清台"_s);
    terminal().screenshot(u"table_paid"_s);
    tapOnScreen(u"deskClear"_s, u"Clear"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    const auto clears = store().sent(QString(kDesk + u"order-clear"_s));
    ASSERT_EQ(clears.size(), 1);
    EXPECT_EQ((*clears.last().bodyJson())[u"remark"].toString(), u"结账后清台"_s);
    EXPECT_EQ(storeState(kHallTable), 0);
    const bool free = terminal().waitUntil([&] { return tile(u"A01"_s) && tile(u"A01"_s)->desk()->state == 0; },
                                           u"A01 free on the panel"_s);
    EXPECT_TRUE(free);
    terminal().screenshot(u"table_cleared"_s);
    terminal().expectSettled(u"at the end"_s);
}

}  // namespace
}  // namespace kelo::scenario
