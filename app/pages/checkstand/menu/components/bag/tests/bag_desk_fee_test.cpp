// The bag in desk mode with the desk console's pieces: the served desk's
// opening line under the header and the Service Fee button, whose confirmed
// choice reprices the bag; neither outside desk mode, and only where a
// reverse checkout or a booking's pre-order allows them. Screenshots in both
// languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "support/cashier.h"
#include "support/clock_guard.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "pages/checkstand/menu/components/bag/bag_desk_slots.h"
#include "pages/checkstand/menu/components/bag/bag_goods_list.h"
#include "pages/checkstand/menu/components/bag/bag_swipe.h"
#include "pages/checkstand/menu/components/bag/shopping_bag.h"
#include "pages/checkstand/menu/components/bag/desk_headers.h"
#include "pages/checkstand/local/must_plan.h"
#include "pages/reserve/state/reserve_desk_state.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/widgets/consumer_num_selector_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_dining_num_editor.h"
#include "pages/desk/desk_detail/widgets/desk_dish_hold_on_dialog.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/desk/widgets/desk_service_fee_in_shopping_bag.h"
#include "pages/desk/widgets/desk_open_time.h"
#include "pages/desk/widgets/desk_service_fee_btn.h"
#include "pages/desk/widgets/desk_service_fee_selector.h"
#include "provider/app_wide/settle_cart_type.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_navigator.h"

#include <QPointer>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace bag_desk_test {

const QString kFeesPath = u"api/store/v1/assistant/desk/getServiceFee"_s;
const QString kSavePath = u"api/store/v1/assistant/desk/saveServiceFee"_s;

// Wraps a payload as a successful reply: "null" becomes {"code":0,"msg":"ok","data":null}. A
// payload that does not parse fails the test and yields an empty Json.
Json envelope(const char* data) {
    QByteArray text(R"({"code":0,"msg":"ok","data":)");
    text.append(data).append('}');
    Result<Json> j = Json::parse(text);
    EXPECT_TRUE(j);
    return j ? *j : Json();
}

// One fee per order, 5 a table, not yet chosen for this order.
const char* kOrderFee =
    R"({"serviceType0":{"autoAddOrder":0,"basePrice":5,"cashierDiscount":0,"creditDiscount":0,"id":1,"join":false,"name":"Table charge","serviceDiscount":0}})";

// Fixture for a bag at desk 7, "A12". SetUp answers the required-items plan, the fee list and the
// fee save. A test that needs other fees adds a second rule for the fee path before the fees are
// loaded and counts on that one being answered.
class BagDeskTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        backend.addRule({.path = u"api/store/v1/assistant/cart/get-store-must-plan"_s, .body = bag_test::okBody()});
        backend.addRule({.path = kFeesPath, .body = envelope(kOrderFee)});
        backend.addRule({.path = kSavePath, .body = envelope("null")});
    }
    // A desk opened at 09:05 for three guests, waiting for its first order.
    void serveDesk(qint64 state = 1) {
        // The mode changes first, and the wait lets any emptying of the cart finish before the
        // desk's fields are written.
        scope.read(settleCartTypeProvider)->set(2);
        ASSERT_TRUE(test::waitFor([&] { return !sale->cartGoodsEmptying; }));
        // The desk is described twice, in the sale and in the desk detail repository. State and
        // party size go into both, so the widgets agree whichever of the two they read.
        sale->deskInService.id = 7;
        sale->deskInService.title = u"A12"_s;
        sale->deskInService.state = state;
        sale->deskInService.diningNum = 3;
        DeskOrderDetail order;
        order.deskOrderId = 70;
        order.state = state;
        order.diningNum = 3;
        order.deskInfo.holdNum = 4;
        order.deskInfo.name = u"A12"_s;
        // Passed on as text, the way the order carries it: "2026-02-28 23:15:00" with the
        // fixture's clock.
        order.createTime = opened.toString(u"yyyy-MM-dd HH:mm:ss"_s);
        scope.read(kelo::deskDetailRepositoryProvider)->setState(order);
    }
    // Puts goods in the cart through the menu's own path: the detail is set on the current
    // channel, a tile is listed in allGoodsList, then the goods are added and the bag is fetched.
    // The spec id is ten times the goods id, so goods 2 has spec 20.
    void add(qint64 id, double price, int count) {
        GoodsDetailModel g = test::cartGoods(id, test::cartSpec(id * 10, price), 0);
        g.name = u"商品 "_s + QString::number(id);
        menu->setGoodsDetail(menu->channel(), g);
        GoodsListStruct tile;
        tile.id = id;
        tile.name = g.name;
        sale->allGoodsList.append(tile);
        ASSERT_TRUE(test::addToCart(*menu, g, {.num = count}).ok());
        refresh();
    }
    // Awaits the fetch of the bag, then runs the event loop for 30 ms so that the widgets can
    // follow the new list.
    void refresh() {
        await(sale->shoppingBagListGet());
        test::spin(std::chrono::milliseconds(30));
    }
    // The bag of an open desk with one line of two units at 10.
    void openDeskBagWithOneLine() {
        // The desk is served before bag() builds the column, so the constructor already meets desk
        // mode. A failed ASSERT leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        serveDesk();
        bag();
        // Past the fee holder's first-run refresh of the bag.
        test::spin(std::chrono::milliseconds(700));
        add(1, 10, 2);
        // Fetches again on each poll until the line is there; a single refresh is not relied on.
        ASSERT_TRUE(test::waitFor([&] {
            refresh();
            return sale->shoppingBagList.size() == 1;
        })) << menu->cartInfo().list.size() << " refreshing " << sale->bagRefreshing;
    }
    ShoppingBag* bag() {
        // Built on the first call and reused afterwards, so the sale state at a test's first call
        // is what the constructor sees. Helpers such as shownFeeButton() and openTime() may be
        // that first call.
        if (!bag_) {
            bag_ = place(new ShoppingBag(host), true);
            test::spin(std::chrono::milliseconds(30));
        }
        return bag_;
    }
    // The Service Fee button on screen (footer or empty bar), once it has loaded.
    DeskServiceFeeBtn* shownFeeButton() {
        // The empty bag's bar and the footer can each hold such a button, so visibility decides
        // which one counts; null when none is visible.
        for (auto* b : bag()->findChildren<DeskServiceFeeBtn*>())
            if (b->isVisible()) return b;
        return nullptr;
    }
    DeskOpenTime* openTime() { return bag()->findChild<DeskOpenTime*>(); }
    double lastNeedPay() const {
        // Searches from the newest message back to the last "cardPrice" one. With none sent the
        // result is -1, which no expected total equals.
        for (auto it = messages.rbegin(); it != messages.rend(); ++it)
            if (it->key == u"cardPrice") return it->value.value(u"needPayPrice"_s).toDouble();
        return -1;
    }
    ShoppingBag* bag_ = nullptr;
    // Half an hour into the 1st; the desk was opened an hour and a quarter
    // before, in the month that just ended.
    const test::ClockGuard clock{QDateTime(QDate(2026, 3, 1), QTime(0, 30))};
    // 00:30 on 1 March 2026 less 4500 seconds is 23:15:00 on 28 February. Members are initialised
    // in order of declaration, so this must stay below the clock guard to read the fixed time.
    const QDateTime opened = Clock::now().addSecs(-75 * 60);
};

// Follows one fee from button to totals: two units at 10 make 20, the confirmed table charge adds
// 5, and both the sale and the totals message must reach 25.
TEST_F(BagDeskTest, confirmed_fee_choice_reprices_the_bag) {
    ASSERT_NO_FATAL_FAILURE(openDeskBagWithOneLine());
    DeskServiceFeeBtn* fee = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (fee = shownFeeButton()) != nullptr; })) << "the footer's button loads and shows";
    // The streamed lambda is evaluated only on failure; it prints the button's chain of parents,
    // the number of lines and whether the empty view was showing.
    EXPECT_TRUE(bag()->goodsList()->footer()->isAncestorOf(fee)) << [&] {
        std::string chain;
        for (QWidget* w = fee; w; w = w->parentWidget()) chain += w->objectName().toStdString() + "<";
        return chain + " lines " + std::to_string(sale->shoppingBagList.size()) + " empty shown " +
               std::to_string(bag()->goodsList()->emptyView()->isVisible());
    }();
    EXPECT_EQ(backend.requestsTo(kFeesPath).size(), 2) << "one load by the empty bar's button, one by the footer's";
    EXPECT_DOUBLE_EQ(sale->bagTotals.totalPrice, 20);

    test::tap(fee->button());
    DeskServiceFeeSelector* selector = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (selector = dialog<DeskServiceFeeSelector>()) != nullptr; }));
    ASSERT_EQ(selector->items().size(), 1);
    test::spin(std::chrono::milliseconds(250));
    // The fee may lie below the fold of the selector; a tap outside the viewport would miss its
    // toggle.
    if (auto* scroll = selector->findChild<QScrollArea*>()) scroll->ensureWidgetVisible(selector->items().first(), 0, 0);
    test::tap(selector->items().first()->toggleArea());
    // Cleared just before confirming, so the 25 awaited below can only come from a message sent
    // after this point.
    messages.clear();
    test::tap(selector->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kSavePath).size() == 1; }));
    // Polled because the save and the repricing arrive later than the tap.
    ASSERT_TRUE(test::waitFor([&] { return sale->bagTotals.totalPrice == 25; })) << sale->bagTotals.totalPrice;
    ASSERT_TRUE(test::waitFor([&] { return lastNeedPay() == 25; })) << "the totals bar shows the fee: " << lastNeedPay();
    EXPECT_EQ((*backend.requestsTo(kSavePath).last().bodyJson())[u"deskId"].toInt(), 7);
}

// One bag passes through the modes in turn, so each row also tests the change from the row before.
// Opening line and fee button are separate columns because a booking's pre-order has the button
// without the line.
TEST_F(BagDeskTest, opening_line_and_fee_button_by_mode) {
    struct Case {
        const char* what;
        qint64 cartType;
        bool reverse;
        bool preOrder;
        bool openLine;
        bool feeButton;
    } cases[] = {
        {"counter mode", 0, false, false, false, false},
        {"desk mode", 2, false, false, true, true},
        {"desk mode, reverse checkout", 2, true, false, false, false},
        {"desk mode, a booking's pre-order", 2, false, true, false, true},
        {"counter mode, reverse checkout", 0, true, false, false, false},
    };
    serveDesk();
    bag();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scope.read(settleCartTypeProvider)->set(c.cartType);
        sale->isSettlementReverse = c.reverse;
        sale->deskInService.isPreOrder = c.preOrder;
        // The fields above are written directly and announce nothing themselves. The notification
        // is debounced, hence the wait before looking.
        sale->notifyListenersDebounced();
        test::spin(std::chrono::milliseconds(80));
        const DeskOpenTime* line = openTime();
        EXPECT_EQ(line && line->isVisible(), c.openLine);
        if (c.openLine && line) {
            // The text keeps month and day, here "02-28 23:15:00", so a desk opened before
            // midnight still reads correctly the next day.
            EXPECT_EQ(line->openTimeText(), opened.toString(u"MM-dd HH:mm:ss"_s));
        }
        if (c.feeButton) {
            // The button shows only after its fees have loaded, so its presence is polled, while
            // its absence is checked right after the wait.
            EXPECT_TRUE(test::waitFor([&] { return shownFeeButton() != nullptr; }));
        } else {
            EXPECT_EQ(shownFeeButton(), nullptr);
        }
        // The empty bag's bar takes room only where its button belongs.
        auto* bar = bag()->findChild<BagDeskFeeSlot*>(u"bagEmptyDeskFee"_s);
        // The bar must exist in each mode; only its visibility changes.
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->isVisible(), c.feeButton);
    }
}

// With the desk in state 2 and a line already in the cart, shownFeeButton() builds the bag here.
// The empty request list shows that the fees were not even asked for, rather than loaded and
// hidden.
TEST_F(BagDeskTest, a_desk_with_an_order_shows_no_fee_button_in_the_bag) {
    serveDesk(2);
    add(1, 10, 1);
    test::spin(std::chrono::milliseconds(200));
    EXPECT_EQ(shownFeeButton(), nullptr);
    EXPECT_TRUE(backend.requestsTo(kFeesPath).isEmpty()) << "fees are chosen in the bag only before the first order";
    ASSERT_TRUE(openTime());
    EXPECT_TRUE(openTime()->isVisible());
}

// The desk's fees as the back-end keeps them: two chosen for this order (the
// minimum spend does not apply to it) and one left out.
const char* kChosenFees =
    R"({"serviceType0":{"autoAddOrder":0,"basePrice":5,"cashierDiscount":0,"creditDiscount":0,"id":1,"join":true,"name":"Table charge","serviceDiscount":0},)"
    R"("serviceType1":{"autoAddOrder":0,"basePrice":2,"cashierDiscount":0,"creditDiscount":0,"id":2,"join":false,"name":"Cover","serviceDiscount":0},)"
    R"("serviceType3":{"autoAddOrder":0,"basePrice":100,"cashierDiscount":0,"creditDiscount":0,"goodsIds":[],"goodsType":0,"id":3,"join":true,"name":"Minimum spend","serviceDiscount":0,"invalid":true}})";

// Lists the names in row order and skips rows that are themselves hidden. isVisibleTo judges a row
// relative to the list, so the result does not depend on the window being shown.
QStringList feeNames(BagGoodsList* list) {
    QStringList out;
    for (DeskServiceFeeInShoppingBag* row : list->feeRows())
        if (row->isVisibleTo(list)) out << row->fee().name;
    return out;
}

// Of the three fees served, "Cover" has join false and must never be listed. Going back to state 1
// in the fourth row shows that the rows return after the other desk states.
TEST_F(BagDeskTest, chosen_fees_follow_the_lines_only_at_a_desk_waiting_for_its_first_order) {
    // Added before the bag opens, because its fee button loads the fees as soon as it appears.
    backend.addRule({.path = kFeesPath, .body = envelope(kChosenFees)});
    struct Case {
        const char* what;
        qint64 cartType;
        qint64 deskState;
        QStringList rows;
    } cases[] = {
        {"desk mode, open without an order", 2, 1, {u"Table charge"_s, u"Minimum spend"_s}},
        {"desk mode, waiting to be paid", 2, 2, {}},
        {"desk mode, pre-billed", 2, 3, {}},
        {"desk mode, open again", 2, 1, {u"Table charge"_s, u"Minimum spend"_s}},
        // Last: leaving desk mode empties the cart.
        {"counter mode", 0, 1, {}},
    };
    ASSERT_NO_FATAL_FAILURE(openDeskBagWithOneLine());
    BagGoodsList* list = bag()->goodsList();
    ASSERT_TRUE(test::waitFor([&] { return !list->feeRows().isEmpty(); })) << "the fees load with the bag's fee button";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set only when it differs, so the desk-mode rows change nothing but the desk's state.
        if (scope.read(settleCartTypeProvider)->state() != c.cartType) scope.read(settleCartTypeProvider)->set(c.cartType);
        sale->deskInService.state = c.deskState;
        sale->notifyListenersDebounced();
        test::spin(std::chrono::milliseconds(60));
        EXPECT_EQ(feeNames(list), c.rows);
        // The checks below need fee rows and one goods line; the last case has neither.
        if (c.rows.isEmpty()) continue;
        ASSERT_EQ(list->rows().size(), 1);
        // After the lines, in the fees' order; the one that does not apply stays listed.
        const DeskServiceFeeInShoppingBag* first = list->feeRows().first();
        // Both positions are mapped into the list, so they compare even if the rows have different
        // parents.
        EXPECT_GT(first->mapTo(list, QPoint()).y(), list->rows().last()->mapTo(list, QPoint()).y());
        EXPECT_FALSE(first->isInvalid());
        EXPECT_EQ(first->priceText(), u"5"_s);
        // The last row is "Minimum spend", served with "invalid":true: it is marked but not
        // dropped.
        EXPECT_TRUE(list->feeRows().last()->isInvalid());
    }
}

// No goods are added, so the two chosen fees alone decide whether the bag counts as empty.
TEST_F(BagDeskTest, chosen_fees_alone_fill_the_bag_and_go_with_the_choice) {
    backend.addRule({.path = kFeesPath, .body = envelope(kChosenFees)});
    serveDesk();
    bag();
    BagGoodsList* list = bag()->goodsList();
    ASSERT_TRUE(test::waitFor([&] { return feeNames(list).size() == 2; }))
        << scope.read(selectedDeskServiceFeeRpProvider)->state().size();
    EXPECT_TRUE(list->rows().isEmpty());
    EXPECT_FALSE(list->emptyView()->isVisible()) << "fees without lines are not an empty bag";
    EXPECT_TRUE(list->footer()->isVisible());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(keys().last(), u"closeBusy"_s) << "the display shows goods only";

    // Taking the fees out of the choice empties the bag again.
    QList<ServiceFeeForRender> none = scope.read(selectedDeskServiceFeeRpProvider)->state();
    // Works on a copy and writes it back through setState, which is what tells the bag. All fees
    // stay in the list with join false, so the rows must follow the choice and not the length of
    // the list.
    for (auto& fee : none) fee.join = false;
    scope.read(selectedDeskServiceFeeRpProvider)->setState(none);
    EXPECT_TRUE(test::waitFor([&] { return feeNames(list).isEmpty(); }));
    EXPECT_TRUE(test::waitFor([&] { return list->emptyView()->isVisible(); }));
}

// A new pricing of the chosen fees (the table's party grew, a fee was
// re-priced) arriving while a finger rests on a fee row: every fee row stays
// the same widget and shows its new figures; only a fee that came is made.
TEST_F(BagDeskTest, a_new_pricing_of_the_fees_keeps_the_fee_rows_under_the_finger_and_shows_the_new_figures) {
    backend.addRule({.path = kFeesPath, .body = envelope(kChosenFees)});
    ASSERT_NO_FATAL_FAILURE(openDeskBagWithOneLine());
    BagGoodsList* list = bag()->goodsList();
    ASSERT_TRUE(test::waitFor([&] { return feeNames(list).size() == 2; }));
    // Lets pending input work finish, so the row pointers taken next are those of a settled list.
    test::settleInput();
    const QList<DeskServiceFeeInShoppingBag*> before = list->feeRows();
    ASSERT_EQ(before.size(), 2);
    const QPointer<DeskServiceFeeInShoppingBag> touched(before.first());

    QWidget* window = touched->window();
    const QPoint at = touched->mapTo(window, touched->rect().center());
    // A press without its release keeps the row held down while the fees change.
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();

    SelectedDeskServiceFeeRp* chosen = scope.read(selectedDeskServiceFeeRpProvider);
    QList<ServiceFeeForRender> repriced = chosen->state();
    ASSERT_FALSE(repriced.isEmpty());
    // Only this price changes, from 5 to 7; names, order and choice stay the same, so no row has a
    // reason to be added or removed.
    for (ServiceFeeForRender& fee : repriced)
        if (fee.name == u"Table charge") fee.price = 7;
    chosen->setState(repriced);
    ASSERT_TRUE(test::waitFor([&] { return !list->feeRows().isEmpty() && list->feeRows().first()->priceText() == u"7"_s; }))
        << (list->feeRows().isEmpty() ? std::string("no rows") : list->feeRows().first()->priceText().toStdString());
    test::settleInput();
    // The guarded pointer turns null if the row was deleted, so this is checked before the lists
    // are compared.
    ASSERT_TRUE(touched) << "the fee row under the finger was deleted";
    // Compares widget addresses, not contents: the same rows in the same order must have taken the
    // new figures.
    EXPECT_EQ(list->feeRows(), before) << "the fee rows were made anew";
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    // Checked again after the release, in case a replacement was only put off while the button was
    // down.
    EXPECT_EQ(list->feeRows(), before);
}

TEST_F(BagDeskTest, the_desk_header_shows_the_party_size_except_at_a_booking_pre_order) {
    serveDesk();
    // The cast succeeds only if the bag chose the desk header for cart type 2.
    auto* header = qobject_cast<DeskNoInfo*>(bag()->header());
    ASSERT_TRUE(header);
    DeskDiningNumEditor* guests = header->guestsEditor();
    EXPECT_TRUE(guests->isVisible());
    EXPECT_EQ(guests->size(), QSize(134, 42));
    // Three guests at a desk whose holdNum is 4; the spaces are part of the label.
    EXPECT_EQ(guests->labelText(), u" 3/4  "_s);

    test::tap(guests->button());
    auto* editor = dialog<ConsumerNumSelectorDialog>();
    // The dialog may open after the tap has returned, so the wait looks it up afresh and stores it
    // in editor.
    ASSERT_TRUE(test::waitFor([&] { return (editor = dialog<ConsumerNumSelectorDialog>()) != nullptr; }));
    EXPECT_EQ(editor->partySize(), 3);
    KeloNavigator::pop(editor);
    test::spin(std::chrono::milliseconds(100));

    // A pre-order does not change the header's kind, so buildHeader keeps the same DeskNoInfo and
    // guests still points to a live widget.
    sale->deskInService.isPreOrder = true;
    sale->notifyListenersDebounced();
    test::spin(std::chrono::milliseconds(30));
    EXPECT_FALSE(guests->isVisible());
}

// Each case makes a new desk header, since creating it is what loads or resets the plan. A stale
// plan with id 9 is planted first, so a header that left the held plan alone would be noticed.
TEST_F(BagDeskTest, the_desk_header_loads_the_required_items_plan_only_for_a_desk_without_goods) {
    const QString planPath = u"api/store/v1/assistant/cart/get-store-must-plan"_s;
    serveDesk();
    struct Case {
        const char* name;
        qint64 goodsOnOrder;
        bool preOrder;
        bool loads;
    };
    const Case cases[] = {
        {"a new desk", 0, false, true},
        {"a desk whose order has goods", 3, false, false},
        {"a booking's pre-order", 0, true, false},
    };
    MustPlanRp* held = scope.read(mustPlanRpProvider);
    for (const Case& c : cases) {
        // Starts from the order set by serveDesk and changes only its goods count, so desk id and
        // party size stay as they were.
        DeskOrderDetail order = scope.read(kelo::deskDetailRepositoryProvider)->state();
        order.allGoodsNum = c.goodsOnOrder;
        scope.read(kelo::deskDetailRepositoryProvider)->setState(order);
        sale->deskInService.isPreOrder = c.preOrder;
        GetStoreMustPlanResp stale;
        stale.planId = 9;
        held->setState(stale);
        // Requests pile up over the cases, so each one is measured against the count just before
        // its header is made.
        const qsizetype asked = backend.requestsTo(planPath).size();
        auto* header = place(new DeskNoInfo(false, host));
        if (c.loads) {
            // The plan of the served desk, for dine-in.
            ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(planPath).size() == asked + 1; })) << c.name;
            const QString query = backend.requestsTo(planPath).last().query;
            EXPECT_TRUE(query.contains(u"deskId=7"_s)) << query.toStdString();
            EXPECT_TRUE(query.contains(u"orderType=2"_s)) << query.toStdString();
        } else {
            // Waiting for the stale 9 to become 0 also gives the header time to act before the
            // request count is compared.
            ASSERT_TRUE(test::waitFor([&] { return held->state().planId == 0; })) << c.name << ": the plan starts afresh";
            EXPECT_EQ(backend.requestsTo(planPath).size(), asked) << c.name;
        }
        EXPECT_FALSE(scope.read(mustPlanRequireProvider)->state()) << c.name;
        // Deleted within its own case, so an earlier header cannot react to the next case's state
        // and add a request.
        delete header;
    }
}

TEST_F(BagDeskTest, leaving_the_desk_goes_back_where_it_was_opened_from) {
    serveDesk();
    IsReserveDeskOpenData* openedFrom = scope.read(isReserveDeskOpenDataProvider);
    struct Case {
        int marker;
        const char* lands;
        int routes;
    };
    // From the booking list: the desk panel, with nothing behind it; from a
    // reserved desk's tile or a plain opening: one route back.
    for (const Case& c : {Case{1, "/desk/panel", 1}, Case{2, "/order/reserve-list", 1}, Case{0, "/order/reserve-list", 1}}) {
        // Resets the navigator to a single known route; the order page is pushed on top of it, so
        // one step back leaves one route.
        navigator->pushNamedAndRemoveUntil(u"/order/reserve-list"_s, {});
        auto* page = new QWidget;
        navigator->pushPage(page, u"/checkstand/menu"_s);
        // The page is the header's parent and takes it along when it goes.
        auto* header = new DeskNoInfo(false, page);
        // Set after the header is made, so leaving has to go by the marker as it stands at that
        // moment.
        openedFrom->set(c.marker);
        header->back();
        // Carries out the pending deletions of the page that was left before the routes are read.
        test::flushDeletes();
        EXPECT_EQ(navigator->currentRouteName(), QString::fromLatin1(c.lands)) << c.marker;
        EXPECT_EQ(navigator->routeCount(), c.routes) << c.marker;
        // Leaving must also clear the marker, or the next desk would be left by the way of this
        // one.
        EXPECT_EQ(openedFrom->openFrom(), 0) << c.marker;
    }
}

TEST_F(BagDeskTest, hold_is_offered_at_a_desk_in_place_of_park_and_marks_the_bag) {
    ASSERT_NO_FATAL_FAILURE(openDeskBagWithOneLine());
    add(2, 6.5, 1);
    QWidget* footer = bag()->goodsList()->footer();
    auto* hold = footer->findChild<KeloButton*>(u"bagHold"_s);
    auto* park = footer->findChild<KeloButton*>(u"bagPark"_s);
    // Both buttons exist in the footer in either mode; the mode decides which one is visible.
    ASSERT_TRUE(hold && park);
    EXPECT_TRUE(hold->isVisible());
    EXPECT_FALSE(park->isVisible());
    EXPECT_EQ(hold->text(), t().checkstand.shoppingBag.waitCall);
    // 12 after Clear.
    auto* clear = footer->findChild<KeloButton*>(u"bagClear"_s);
    EXPECT_EQ(hold->x() - (clear->x() + clear->width()), 12);

    test::tap(hold);
    DeskDishHoldOnDialog* d = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (d = dialog<DeskDishHoldOnDialog>()) != nullptr; }));
    ASSERT_EQ(d->rows().size(), 2) << "the bag's lines";
    // Only the first of the two lines is chosen, so the checks below can tell a hold on one line
    // from a hold on the whole bag.
    test::tap(d->rows().first());
    test::tap(d->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return dialog<DeskDishHoldOnDialog>() == nullptr; }));
    ASSERT_TRUE(test::waitFor([&] {
        refresh();
        // The list is tested for emptiness first because first() must not be called on an empty
        // list; a waitCall that is not set counts as not held.
        return !sale->shoppingBagList.isEmpty() && sale->shoppingBagList.first().waitCall.value_or(0) == 1;
    })) << "the bag shows the hold after its refresh";
    EXPECT_EQ(sale->shoppingBagList.last().waitCall.value_or(0), 0);

    // Counter sales park instead.
    scope.read(settleCartTypeProvider)->set(0);
    test::spin(std::chrono::milliseconds(30));
    EXPECT_FALSE(hold->isVisible());
}

// Goes from the empty bag to lines, chosen fees and the hold dialog on one column; each stage
// builds on the state left by the one before.
TEST_F(BagDeskTest, screenshots_of_the_desk_bag) {
    serveDesk();
    bag();
    inBothLanguages(u"bag_desk_empty"_s, [&] {
        refresh();
        ASSERT_TRUE(test::waitFor([&] { return shownFeeButton() != nullptr; }));
    });
    // Waits out the fee holder's first refresh of the bag before goods are added, as
    // openDeskBagWithOneLine does.
    test::spin(std::chrono::milliseconds(700));
    add(1, 18, 2);
    add(2, 6.5, 1);
    inBothLanguages(u"bag_desk_lines"_s, [&] {
        refresh();
        ASSERT_TRUE(test::waitFor([&] { return shownFeeButton() != nullptr; }));
    });
    backend.addRule({.path = kFeesPath, .body = envelope(kChosenFees)});
    // A new state of the desk makes the fee button load the fees again.
    sale->deskInService.state = 2;
    sale->notifyListenersDebounced();
    // Long enough for the debounced notification of state 2 to go out. Without the pause the two
    // changes could merge, and the button would see state 1 throughout and not load again.
    test::spin(std::chrono::milliseconds(60));
    sale->deskInService.state = 1;
    sale->notifyListenersDebounced();
    inBothLanguages(u"bag_desk_fees"_s, [&] {
        refresh();
        // Two rows for three served fees, since "Cover" is not chosen.
        ASSERT_TRUE(test::waitFor([&] { return bag()->goodsList()->feeRows().size() == 2; }));
    });
    inBothLanguages(u"bag_desk_hold_dialog"_s, [&] {
        // Closes the dialog left by the previous language, and the flush removes it, so the wait
        // below cannot be met by the old one.
        if (auto* open = dialog<DeskDishHoldOnDialog>()) KeloNavigator::pop(open);
        test::flushDeletes();
        bag()->goodsList()->holdDishes();
        ASSERT_TRUE(test::waitFor([&] { return dialog<DeskDishHoldOnDialog>() != nullptr; }));
    });
    if (auto* open = dialog<DeskDishHoldOnDialog>()) KeloNavigator::pop(open);
    // Time for the closed dialog to go before the row is drawn.
    test::spin(std::chrono::milliseconds(300));
    // The fee that does not apply is struck through across the middle of its row.
    DeskServiceFeeInShoppingBag* invalid = bag()->goodsList()->feeRows().last();
    // Drawn from the widget itself, so the pixel position is relative to the row: half its height,
    // 30 pixels left of its centre, where the grey line must pass.
    const QImage drawn = invalid->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(invalid->width() / 2 - 30, invalid->height() / 2), QColor(0xC9, 0xCD, 0xD4));
}

}  // namespace bag_desk_test
