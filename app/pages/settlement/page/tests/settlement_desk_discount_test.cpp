// Discounts on the settlement page at a desk, against the fixture back-end:
// an item discount goes onto the desk order's discount cart and is saved to
// the desk before the order is confirmed again, the bill's close icons take
// a desk's item or order discount off the same way, and a ready-made order
// discount whose save fails is not confirmed. Every save is marked as the
// terminal's own change first.
#include "settlement_page_test_support.h"
#include "support/clock_guard.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/discount/cash_discount_dialogs.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/desk_in_service.h"
#include "pages/desk/desk_detail/desk_order_cart_ls_repo.h"
#include "pages/desk/desk_detail/desk_order_goods_ls_for_render.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/settlement/page/bill/settlement_order_info.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "pages/settlement/page/discount/settlement_operator_discount.h"
#include "pages/settlement/page/discount/settlement_operator_single_goods_discount.h"
#include "pages/settlement/page/discount/single_cashier_discount_config.h"
#include "pages/settlement/page/order_settlement.h"
#include "pages/settlement/page/settlement_checkout.h"
#include "provider/app_wide/settle_cart_type.h"
#include "provider/global/global_notifier.h"
#include "widgets/common/kelo_button.h"

using namespace kelo;
using namespace Qt::StringLiterals;

namespace settlement_desk_discount_test {

// The tests tell pricing, saving and reloading apart by these three paths: the desk cart priced
// with the discounts it is sent, the desk's discount save, and the desk order read again
// afterwards. Requests are counted and looked up by path.
const QString kCartPath = u"api/store/v1/assistant/cart/get-list-post"_s;
const QString kSavePath = u"api/store/v1/assistant/desk/order-discount-save"_s;
const QString kDetailPath = u"api/store/v1/assistant/desk/desk-order"_s;

// Only the id and name vary. The id is what the tests look for in the request bodies, 31 for the
// item discount and 12 for the order discount, so each has to differ from the ids 7 and 8 of the
// confirm fixture's discounts.
StoreCashierDiscountItem readyMade(qint64 id, const QString& name) {
    StoreCashierDiscountItem d;
    d.id = id;
    d.name = name;
    d.color = u"F53F3F"_s;
    d.discountType = 1;
    d.discountValue = 2;
    d.goodsType = 1;
    return d;
}

// Stands for an item discount already on the desk's order. The callers pass no md5 and zero units
// and hand the goods line to singleDiscountChange next to it, so the line is named by that
// argument and not by this struct.
AssistantCashierDiscountJoinGoods staffDiscount(const QString& md5, qint64 units) {
    AssistantCashierDiscountJoinGoods d;
    d.md5 = md5;
    d.goodsNum = units;
    d.cashierDiscountId = 7;  // the confirm fixture's "Staff" item discount
    d.discountType = 1;
    d.discountValue = 1;
    d.name = u"Staff"_s;
    return d;
}

// Puts the settlement page into desk mode with one served desk, id 7, whose order 70 holds a
// single line. The back-end's cart answer depends on the discounts it is sent, so a test stages a
// discount through the cart repo and then reads it back from the repo's state or from the recorded
// requests.
class SettlementDeskDiscountTest : public test::SettlementScreenTest {
protected:
    // The desk was opened 25 minutes before this instant, just past midnight.
    const test::ClockGuard clock{QDateTime(QDate(2026, 3, 1), QTime(0, 10))};
    // The base SetUp runs first because everything below uses what it prepares. The desk's state
    // must be in place before a test opens the page. Cart type 2 is desk mode.
    void SetUp() override {
        SettlementScreenTest::SetUp();
        scope.read(settleCartTypeProvider)->set(2);
        sale = scope.read(checkStandNotifierRiver);
        // The table in service, as its screen hands it on: to its holder and the sale.
        AssistantDeskItem served = sale->deskInService;
        served.id = 7;
        served.title = u"A12"_s;
        served.state = 3;
        served.diningNum = 4;
        scope.read(deskInServiceProvider)->set(served);
        // The same desk is described twice, as the table in service and as its order, so id 7,
        // state 3 and 4 guests have to agree in both.
        DeskOrderDetail order = DeskOrderDetail::empty();
        order.deskInfo.id = 7;
        order.deskOrderId = 70;
        order.state = 3;
        order.diningNum = 4;
        // With the clock held at 00:10 on 1 March 2026, 25 minutes earlier is "2026-02-28
        // 23:45:00". The opening time therefore falls on the day, and in the month, before the
        // current one.
        order.createTime = Clock::now().addSecs(-25 * 60).toString(u"yyyy-MM-dd HH:mm:ss"_s);
        scope.read(deskDetailRepositoryProvider)->setState(order);
        scope.read(deskDetailRepositoryProvider)->deskId = 7;  // the table its detail page holds
        // A reload after a successful save gets this same order back, so the desk's data stays put
        // between cases and the tests can simply count the requests to this path.
        backend.addRule({.path = kDetailPath, .body = Json::object({{"code", 0}, {"msg", ""}, {"data", order.toJson()}})});
        updater = scope.read(deskStatusUpdater);
        // The desk's order as a cart: two milk teas, with the discounts it is sent.
        backend.addRule({.path = kCartPath, .respond = [](const fixture::RecordedRequest& r) {
                             const Json req = *r.bodyJson();
                             CartListModel c = CartListModel::empty();
                             GoodsCartStruct tea;
                             tea.id = 1;
                             tea.md5 = u"md5-1"_s;
                             tea.goodsId = 7;
                             tea.goodsName = u"Milk tea"_s;
                             tea.number = 2;
                             tea.unitPrice = 12.5;
                             // The figures have to agree: 2 units at 12.5 make 25 for the line,
                             // the cart and the price before the order discount. They stay 25
                             // whatever discounts are sent, and the custom discount test works out
                             // its limit from the last of them.
                             tea.totalPrice = 25;
                             c.list = {tea};
                             c.count = 2;
                             c.totalPrice = 25;
                             c.beforeCashierDiscountOrderPrice = 25;
                             Json data = c.toJson();
                             // Echoes the discounts of the request as the cart's current ones,
                             // which is how a staged discount reaches the repo's state. Only keys
                             // that toJson wrote are replaced; the loop adds none.
                             for (auto& [key, value] : data.toObject()) {
                                 if (key == u"oldCashierDiscountJoinGoods") value = req[u"cashierDiscountJoinGoods"];
                                 if (key == u"oldCashierDiscountJoinOrder") value = req[u"cashierDiscountJoinOrder"];
                             }
                             return fixture::FixtureReply{.body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", data}})};
                         }});
        answer(test::kConfirmPath, unpaidConfirm().toJson());
    }
    // The save's answer; the mark is read when the save arrives.
    void answerSave(int code) {
        // The mark is read while the save request is being answered, so a mark set only afterwards
        // is recorded as false. Each save adds one entry, and comparing the list with {true}
        // checks both that there was one save and that the mark came first. Tests call this again
        // for each case, so the newest rule for the path has to win.
        backend.addRule({.path = kSavePath, .respond = [this, code](const fixture::RecordedRequest&) {
                             markedAtSave << updater->isMarked(u"selfDiscountChange"_s, 7);
                             return fixture::FixtureReply{.body = Json::object({{"code", code}, {"msg", code ? "busy" : "ok"}, {"data", Json()}})};
                         }});
    }
    // Reads the provider on each call instead of keeping the pointer, because the cases invalidate
    // it to start from a fresh cart. A pointer kept from before would still refer to the old one.
    DeskOrderCartLsRepo* cart() { return scope.read(deskOrderCartLsRepoProvider); }
    // After its first confirm the page opens the first line for an item
    // discount by itself, once the line's goods have loaded. A test's own open
    // comes after that, or the page's would replace it (and rebuild the panel
    // under the test's tap).
    void waitForTheFirstLineOpened(OrderSettlement* page) {
        // The index is negative while no line is open for an item discount. A timeout is recorded
        // as a failure but doesn't stop the calling test.
        EXPECT_TRUE(test::waitFor([&] { return page->checkout()->env().singleDiscount->index() >= 0; }))
            << "the page opened the first line";
    }
    // Counts since the last clearRequests. Opening the page confirms by itself, so tests note this
    // number once the page is up and compare later counts with it.
    int confirms() const { return int(backend.requestsTo(QString::fromLatin1(test::kConfirmPath)).size()); }
    // Needs at least one recorded save, since last() on an empty list is invalid. The tests wait
    // for the save request before they call this; lastCart has the same condition.
    Json lastSave() const { return *backend.requestsTo(kSavePath).last().bodyJson(); }
    Json lastCart() const { return *backend.requestsTo(kCartPath).last().bodyJson(); }
    QList<QWidget*> billRows(OrderSettlement* page, const char* key) { return page->bill()->rowWidgets(QString::fromLatin1(key)); }
    // The bill row's close icon.
    void tapClose(OrderSettlement* page, const char* key) {
        // The bill is filled from the confirm's answer, so the row may not be there yet. The rows
        // are looked up again after the wait, and exactly one is required so that the tap can't
        // land on a duplicate. A failed assertion leaves only this helper; the caller then fails
        // on its own wait for the save.
        ASSERT_TRUE(test::waitFor([&] { return billRows(page, key).size() == 1; })) << key << " shown once";
        const QList<QWidget*> rows = billRows(page, key);
        auto* row = qobject_cast<SettlementInfoItem*>(rows.first());
        ASSERT_TRUE(row && row->closeArea()) << key;
        clickLockRelease();
        test::tap(row->closeArea());
    }

    CheckStandNotifier* sale = nullptr;
    DeskStatusUpdater* updater = nullptr;
    // One entry per save request, in order of arrival: whether desk 7 was marked at that moment.
    // Cases clear it before they arm a new answer.
    QList<bool> markedAtSave;
};

TEST_F(SettlementDeskDiscountTest, an_item_discount_at_a_desk_goes_to_the_desk_order_and_is_saved_before_the_confirm) {
    // A save that succeeds and one that is refused. Both lead to another confirm, and only the
    // first reloads the desk.
    struct Case {
        int saveCode;
    } cases[] = {{0}, {1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saveCode);
        scope.invalidate(deskOrderCartLsRepoProvider);  // each case starts from a desk without discounts
        backend.clearRequests();
        markedAtSave.clear();
        answerSave(c.saveCode);
        (void)await(cart()->fetch(true));
        // A copy, so it stays usable after the goods list is loaded again. It is the line as it
        // stands without any discount.
        const GoodsCartStruct row = scope.read(deskOrderGoodsLsForRenderProvider)->goodsLs().first();
        // The key joins the line's md5 and its unit count: "md5-1" and 2 give "md5-1__2". The
        // request checked below carries the same two parts separately, as md5 "md5-1" and goodsNum
        // 2.
        ASSERT_EQ(row.md5AndNumLsForDiscountMerge, QList<QString>{u"md5-1__2"_s});
        OrderSettlement* page = openSettlementPage();
        waitForTheFirstLineOpened(page);
        // Taken once the page has opened its first line, which comes after its first confirm, so
        // that confirm is already in the number.
        const int before = confirms();
        page->checkout()->env().singleDiscount->open(0, row, {readyMade(31, u"单品减二"_s)}, true);
        SettlementOperatorSingleGoodsDiscount* panel = nullptr;
        // The panel is searched for on every poll because opening a line may replace it. The tap
        // needs a visible button, so an existing panel without buttons isn't enough.
        ASSERT_TRUE(test::waitFor([&] {
            panel = page->findChild<SettlementOperatorSingleGoodsDiscount*>();
            return panel && panel->isVisible() && !panel->itemButtons().isEmpty() &&
                   panel->itemButtons().first()->isVisible();
        }));
        clickLockRelease();
        test::tap(panel->itemButtons().first());

        ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kSavePath).size() == 1; }));
        // Read after the save has arrived. The discount is priced into the desk's cart before it
        // is saved, so the last cart request is already the one that carries it.
        const Json goods = lastCart()[u"cashierDiscountJoinGoods"];
        ASSERT_EQ(goods.size(), 1) << "the desk's cart is priced with the discount";
        EXPECT_EQ(goods.at(0)[u"md5"].toString(), u"md5-1"_s);
        EXPECT_EQ(goods.at(0)[u"goodsNum"].toInt(), 2);
        EXPECT_EQ(goods.at(0)[u"cashierDiscountId"].toInt(), 31);
        const Json saved = lastSave();
        EXPECT_EQ(saved[u"deskId"].toInt(), 7);
        ASSERT_EQ(saved[u"cashierDiscountJoinGoods"].size(), 1);
        EXPECT_EQ(saved[u"cashierDiscountJoinGoods"].at(0)[u"cashierDiscountId"].toInt(), 31);
        EXPECT_EQ(markedAtSave, QList<bool>{true}) << "marked as the terminal's own before the save";
        EXPECT_TRUE(scope.read(keloMenuDatabaseProvider)->cartInfo().list.isEmpty()) << "nothing goes onto the counter cart";
        ASSERT_TRUE(test::waitFor([&] { return confirms() == before + 1; })) << "confirmed again, saved or not";
        // Checked with no wait of its own: by the time the new confirm has arrived, the reload
        // must have been sent. The requests were cleared before the page opened, so the 0 of the
        // failed case also shows that opening the page doesn't reload the desk.
        EXPECT_EQ(backend.requestsTo(kDetailPath).size(), c.saveCode == 0 ? 1 : 0) << "only a save reloads the desk";
        // Both cases share one stack. A page left behind could still answer changes to the shared
        // state and send requests that the next case would count.
        stack.removeRouteOf(page);
        test::flushDeletes();
    }
}

TEST_F(SettlementDeskDiscountTest, the_bills_close_icons_take_a_desks_discounts_off_and_a_failed_order_save_is_not_confirmed) {
    AssistantCashierDiscountJoinOrder order;
    order.cashierDiscountId = 8;  // the confirm fixture's "Order off"
    order.discountType = 1;
    order.discountValue = 5;
    order.name = u"Order off"_s;
    struct Case {
        const char* row;
        int saveCode;
        bool confirmed;
        bool orderKept;  // the order discount still staged on the desk's cart
        // The item discounts in the save's body. Like orderKept it is compared with what was sent,
        // so it describes the cart after the removal even when the save is refused: closing the
        // item row sends 0 entries and keeps the order discount, closing the order row sends 1
        // entry and a null order discount.
        int itemEntries;
    } cases[] = {
        {"goodsCashierDiscount", 0, true, true, 0},
        {"goodsCashierDiscount", 1, true, true, 0},  // the removal confirms whatever the save says
        {"orderCashierDiscount", 0, true, false, 1},
        {"orderCashierDiscount", 1, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.saveCode));
        scope.invalidate(deskOrderCartLsRepoProvider);
        // A desk order with the staff discount on one tea and the order discount.
        (void)await(cart()->fetch(true));
        ASSERT_TRUE(await(cart()->singleDiscountChange(scope.read(deskOrderGoodsLsForRenderProvider)->goodsLs().first(),
                                                      staffDiscount(QString(), 0))));
        // One load at a time: answers of overlapping loads may come in either order.
        DeskOrderGoodsLsForRender* shown = scope.read(deskOrderGoodsLsForRenderProvider);
        // wholeDiscountChange isn't awaited, so the end of its load is recognised by the goods
        // list's revision going up. The number has to be taken before the call, or a quick answer
        // would be missed and the wait would time out.
        const qint64 revision = shown->revision();
        cart()->wholeDiscountChange(order);
        ASSERT_TRUE(test::waitFor([&] { return shown->revision() > revision; }));
        // Both discounts must have come back through the cart's answer. Without this check a
        // removal could seem to work merely because nothing had been staged.
        ASSERT_EQ(cart()->state().oldCashierDiscountJoinGoods->size(), 1);
        ASSERT_TRUE(cart()->state().oldCashierDiscountJoinOrder);
        backend.clearRequests();
        markedAtSave.clear();
        answerSave(c.saveCode);
        // Gives the counter cart the same discount id 8, so the test can see whether closing the
        // desk's order discount clears it there too. An empty one has the id -1.
        AssistantCashierDiscountJoinOrder local = AssistantCashierDiscountJoinOrder::none();
        local.cashierDiscountId = 8;
        scope.read(keloMenuDatabaseProvider)->cashierDiscountJoinOrder = local;
        OrderSettlement* page = openSettlementPage();
        const int before = confirms();

        tapClose(page, c.row);
        ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kSavePath).size() == 1; }));
        // The refused order save must lead to no confirm, and an absence can't be waited for. The
        // pause gives an unwanted confirm time to arrive before the count is compared; the
        // expected confirms have to arrive within it as well.
        test::spin(std::chrono::milliseconds(300));
        EXPECT_EQ(markedAtSave, QList<bool>{true});
        const Json saved = lastSave();
        EXPECT_EQ(!saved[u"cashierDiscountJoinOrder"].isNull(), c.orderKept);
        EXPECT_EQ(int(saved[u"cashierDiscountJoinGoods"].size()), c.itemEntries);
        EXPECT_EQ(confirms(), before + (c.confirmed ? 1 : 0));
        if (std::string(c.row) == "orderCashierDiscount") {
            EXPECT_EQ(scope.read(keloMenuDatabaseProvider)->cashierDiscountJoinOrder.cashierDiscountId, c.saveCode == 0 ? -1 : 8)
                << "the counter's order discount goes only after a save";
        }
        stack.removeRouteOf(page);
        test::flushDeletes();
    }
}

TEST_F(SettlementDeskDiscountTest, a_ready_made_order_discount_at_a_desk_is_staged_saved_and_confirmed_only_when_saved) {
    GlobalNotifier* global = scope.read(globalNotifierRiver);
    global->cashSettings.quickBuyTypeList = {4};
    // The panel's store buttons come from this list. One entry gives the single button that the
    // test taps, and its id 12 is what the requests must carry.
    global->orderDiscountList = {readyMade(12, u"周末特惠"_s)};
    scope.read(keloMenuDatabaseProvider)->cashierDiscountJoinOrder = AssistantCashierDiscountJoinOrder::none();
    // The refused save runs first. Its staged discount is dropped with the invalidated cart, so
    // the 12 found in the second case comes from that case's own tap.
    for (int code : {1, 0}) {
        SCOPED_TRACE(code);
        scope.invalidate(deskOrderCartLsRepoProvider);  // a desk without an order discount
        (void)await(cart()->fetch(true));
        // Cleared after the fetch, which itself asks for the cart. Otherwise that request would
        // satisfy the check that the cart was priced again.
        backend.clearRequests();
        markedAtSave.clear();
        answerSave(code);
        OrderSettlement* page = openSettlementPage();
        const int before = confirms();
        SettlementOperatorDiscount* panel = page->findChild<SettlementOperatorDiscount*>();
        ASSERT_TRUE(panel);
        ASSERT_EQ(panel->storeButtons().size(), 1);
        clickLockRelease();
        test::tap(panel->storeButtons().first());
        ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kSavePath).size() == 1; }));
        test::spin(std::chrono::milliseconds(300));
        ASSERT_FALSE(backend.requestsTo(kCartPath).isEmpty()) << "the desk's cart is priced with it";
        EXPECT_EQ(lastCart()[u"cashierDiscountJoinOrder"][u"cashierDiscountId"].toInt(), 12);
        EXPECT_EQ(lastSave()[u"cashierDiscountJoinOrder"][u"cashierDiscountId"].toInt(), 12);
        EXPECT_EQ(markedAtSave, QList<bool>{true});
        EXPECT_EQ(scope.read(keloMenuDatabaseProvider)->cashierDiscountJoinOrder.cashierDiscountId, -1)
            << "the counter cart keeps no order discount";
        EXPECT_EQ(confirms(), before + (code == 0 ? 1 : 0)) << "a failed save is not confirmed";
        stack.removeRouteOf(page);
        test::flushDeletes();
    }
}

TEST_F(SettlementDeskDiscountTest, a_custom_order_discount_at_a_desk_reduces_at_most_the_desk_orders_price_less_its_fixed_fees) {
    GlobalNotifier* global = scope.read(globalNotifierRiver);
    global->cashSettings.quickBuyTypeList = {4};
    global->cashDiscountCustom.reduceOpen = true;
    // Two joined fees of 5 that differ only in cashierDiscount. Exactly one of them may lower the
    // limit: 25 - 5 = 20. Taking off both would give 15, and taking off neither 25, so the
    // expected amount tells the three apart.
    ServiceFeeForRender fixed, discountable;
    fixed.price = 5;
    fixed.join = true;
    fixed.cashierDiscount = 0;  // takes no store discount: not the cashier's to reduce
    discountable = fixed;
    discountable.cashierDiscount = 1;
    scope.read(selectedDeskServiceFeeRpProvider)->setState({fixed, discountable});
    (void)await(cart()->fetch(true));
    answerSave(0);
    backend.clearRequests();
    OrderSettlement* page = openSettlementPage();
    const int before = confirms();
    SettlementOperatorDiscount* panel = page->findChild<SettlementOperatorDiscount*>();
    ASSERT_TRUE(panel && panel->customButton());
    clickLockRelease();
    test::tap(panel->customButton());
    CashDiscountCustomDialog* dialog = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (dialog = stack.findChild<CashDiscountCustomDialog*>()) != nullptr; }));
    // The two keys spell 99, well over the limit, and the entry falls back to the largest allowed
    // amount. The first 9 alone would still be within it.
    for (const char* k : {"9", "9"}) dialog->keyboardTextInsert(QString::fromLatin1(k));
    EXPECT_EQ(dialog->entryText(), u"20.0"_s) << "25 before the order discount, less the 5 of the fixed fee";
    clickLockRelease();
    dialog->confirm();
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kSavePath).size() == 1; }));
    const Json order = lastCart()[u"cashierDiscountJoinOrder"];
    // A discount typed in by hand goes out with the id 0, unlike a ready-made one, so its type and
    // value have to travel with it.
    EXPECT_EQ(order[u"cashierDiscountId"].toInt(), 0);
    EXPECT_EQ(order[u"discountType"].toInt(), 1);
    EXPECT_EQ(order[u"discountValue"].toReal(), 20.0);
    EXPECT_EQ(lastSave()[u"cashierDiscountJoinOrder"][u"discountValue"].toReal(), 20.0);
    EXPECT_EQ(scope.read(keloMenuDatabaseProvider)->cashierDiscountJoinOrder.cashierDiscountId, -1) << "not on the counter cart";
    ASSERT_TRUE(test::waitFor([&] { return confirms() == before + 1; }));
    EXPECT_EQ(markedAtSave, QList<bool>{true});
}

TEST_F(SettlementDeskDiscountTest, screenshot_of_a_desks_settlement_with_an_item_discount) {
    GlobalNotifier* global = scope.read(globalNotifierRiver);
    global->cashSettings.quickBuyTypeList = {4};
    global->cashReduceOpen = true;
    (void)await(cart()->fetch(true));
    ASSERT_TRUE(await(cart()->singleDiscountChange(scope.read(deskOrderGoodsLsForRenderProvider)->goodsLs().first(),
                                                  staffDiscount(QString(), 0))));
    // Taken after the discount is staged, so the copy handed to the panel already carries it. A
    // copy from before would open the line as undiscounted.
    const GoodsCartStruct row = scope.read(deskOrderGoodsLsForRenderProvider)->goodsLs().first();
    ASSERT_TRUE(row.goodsCashDiscountInfo) << "the desk's row carries its item discount";
    shootBothLanguages(u"page_desk_item_discount"_s, [&] {
        while (stack.routeCount() > 1) stack.pop();
        // The block runs once per language. The page of the previous run is removed and deleted
        // first, so the lookups below find only the new page; the page is left open at the end for
        // the picture.
        test::flushDeletes();
        OrderSettlement* page = openSettlementPage();
        waitForTheFirstLineOpened(page);
        page->checkout()->env().singleDiscount->open(0, row, {readyMade(31, u"单品减二"_s)}, true);
        ASSERT_TRUE(test::waitFor([&] {
            auto* panel = page->findChild<SettlementOperatorSingleGoodsDiscount*>();
            return panel && panel->isVisible();
        }));
        // The bill may rebuild its rows a moment after the panel shows.
        EXPECT_TRUE(test::waitFor([&] { return billRows(page, "goodsCashierDiscount").size() == 1; }))
            << "the bill lists the item discount";
    });
    while (stack.routeCount() > 1) stack.pop();
}

}  // namespace settlement_desk_discount_test
