// The settlement page: its three columns, the first confirm and the way back.
#include "settlement_page_test_support.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/bag/order_type_and_code.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/settlement/page/member/settlement_operator_member_rights.h"
#include "pages/settlement/page/bill/settlement_order_info.h"
#include "pages/settlement/page/discount/price_change_dialog.h"
#include "pages/settlement/page/discount/settlement_operator_discount.h"
#include "pages/settlement/page/operator/settlement_operator.h"
#include "pages/settlement/page/operator/settlement_operator_payment.h"
#include "pages/settlement/page/order_settlement.h"
#include "pages/desk/desk_console/state/desk_status_updater.h"
#include "provider/app_wide/app_state_providers.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "pages/settlement/widgets/cash_pay_dialog.h"
#include "pages/settlement/widgets/custom_pay_dialog.h"
#include "pages/customer/member_card/state/member_card_payments.h"
#include "pages/settlement/page/settlement_checkout.h"
#include "pages/settlement/flow/exchange_goods_fetch.h"
#include "pages/settlement/flow/order_submit_rp.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_text_field.h"

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Each test scripts an answer for the confirm request before it opens the page, since opening
// already sends that request. Sale data is likewise put into the providers first when the page
// should start with it; data changed later has to be announced with the notifier's changed signal
// before the page's widgets follow.
class OrderSettlementTest : public test::SettlementScreenTest {
protected:
    OrderSettlement* openPage() { return openSettlementPage(); }
};

}  // namespace

// The checks read counts and geometry straight after opening, without a wait, so the first confirm
// must be sent, answered and laid out by the time openPage returns.
TEST_F(OrderSettlementTest, opening_asks_for_the_first_confirm_and_lays_out_the_three_columns) {
    answer(test::kConfirmPath, confirmAnswer());
    // The bag is filled before opening because the goods column is checked at once; no changed
    // signal is sent afterwards that could bring the line in late.
    scope.read(checkStandNotifierRiver)->shoppingBagList = {fixtureSaleLine()};
    OrderSettlement* page = openPage();
    EXPECT_EQ(sent(test::kConfirmPath), 1);
    EXPECT_EQ(lastBody(test::kConfirmPath)[u"isFirst"].toBool(), true);
    EXPECT_EQ(page->goods()->width(), 360);
    EXPECT_EQ(page->bill()->width(), 320);
    // Two columns are fixed and the third takes the rest of a 1024 wide window: 360 + 320 = 680,
    // which leaves 344. The x positions below follow the same sums.
    EXPECT_EQ(page->operatorColumn()->width(), 1024 - 680);
    // 1024 - 704 is 320, so the payment panel is 24 narrower than the 344 wide column that holds
    // it. A change to that column's padding shows here.
    EXPECT_EQ(page->operatorColumn()->payment()->width(), 1024 - 704);
    EXPECT_EQ(page->bill()->x(), 360);
    EXPECT_EQ(page->operatorColumn()->x(), 680);
    EXPECT_GT(page->goods()->lineCount(), 0) << "the confirmed lines are listed";
    EXPECT_FALSE(page->operatorColumn()->payment()->tiles().isEmpty());
}

TEST_F(OrderSettlementTest, the_checkout_reads_the_sales_member_with_its_pay_password_flag) {
    answer(test::kConfirmPath, confirmAnswer());
    CheckStandNotifier* sale = scope.read(checkStandNotifierRiver);
    ASSERT_NE(sale, nullptr);
    MemberSearchModel member = pureMemberInfo();
    member.id = 5001;
    member.openPayPassword = 1;
    // The member is written before the page exists, so no changed signal is needed: the checkout
    // asks the sale for its values when it is called below.
    sale->selectedMemberInfo = member;
    OrderSettlement* page = openPage();
    // The services hand out the sale through a call that returns a CheckoutSale value. Both fields
    // are then checked on that one reading, not on the notifier.
    const CheckoutSale read = page->checkout()->env().services.sale();
    EXPECT_EQ(read.memberId, 5001);
    EXPECT_EQ(read.memberOpenPayPassword, 1) << "a balance payment must ask for the password";
}

// The amounts are set directly on the checkout's bill state, so the footer is driven without the
// server. Colour and taps follow different rules: the colour turns active as soon as nothing
// remains, while a tap inside the first two seconds is still ignored.
TEST_F(OrderSettlementTest, checkout_is_grey_and_idle_until_nothing_is_left_and_the_first_two_seconds_passed) {
    answer(test::kConfirmPath, confirmAnswer());
    OrderSettlement* page = openPage();
    SettlementOperatorFooter* footer = page->operatorColumn()->footer();
    EXPECT_EQ(footer->height(), 64);
    EXPECT_EQ(footer->noteButton()->size(), QSize(100, 44));
    EXPECT_EQ(footer->checkoutButton()->size(), QSize(200, 44));
    EXPECT_EQ(footer->noteButton()->fillColorInEffect(), SettlementOperatorFooter::noteColor);
    auto* bill = page->checkout()->env().checkout.bill.data();
    // With 30 due and 30 remaining the button is grey. The tap on it has no check of its own; the
    // submit count of 0 further down covers it together with the second tap.
    bill->setState(ComputedOrderPrice{.needPayPrice = 30, .remainPayPrice = 30});
    EXPECT_EQ(footer->checkoutButton()->fillColorInEffect(), SettlementOperatorFooter::inactiveColor);
    test::tap(footer->checkoutButton());
    // Remaining falls from 30 to 0 with the amount due unchanged, which is enough for the active
    // colour even though the two seconds are still running.
    bill->setState(ComputedOrderPrice{.needPayPrice = 30, .remainPayPrice = 0});
    EXPECT_EQ(footer->checkoutButton()->fillColorInEffect(), SettlementOperatorFooter::activeColor);
    test::tap(footer->checkoutButton());
    // The short spin gives a wrongly sent submit time to show up before it is counted. It must
    // stay well below two seconds, or the tap guard would no longer be what is tested.
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(sent(test::kSubmitPath), 0) << "within 2 s of the first amounts a tap does nothing";
    // A deposit surplus of 12.5 is shown in the button's caption as change to hand back. The text
    // is read right after setState, so the footer has to update in the same call.
    bill->setState(ComputedOrderPrice{.needPayPrice = 30, .remainPayPrice = 0, .depositSurplusPrice = 12.5});
    EXPECT_EQ(footer->checkoutButton()->text(), QStringLiteral("结账（找零￥12.5）"));
}

TEST_F(OrderSettlementTest, the_back_arrow_returns_to_the_menu) {
    answer(test::kConfirmPath, confirmAnswer());
    OrderSettlement* page = openPage();
    page->leave();
    // The whole recorded list is compared, so a second navigation fails the test as well. The
    // replace prefix matters: the settlement page gives its place to the menu instead of being
    // popped.
    EXPECT_EQ(routes.routes, QStringList{"replace:/checkstand/menu"});
}

TEST_F(OrderSettlementTest, opening_takes_the_sales_route_registers_for_desk_pushes_and_fixes_the_window) {
    answer(test::kConfirmPath, confirmAnswer());
    CheckStandNotifier* sale = scope.read(checkStandNotifierRiver);
    ASSERT_NE(sale, nullptr);
    // The sale starts on the menu's route so that the value read after opening can only have been
    // written by the page.
    sale->currentRoute = u"/checkstand/menu"_s;
    QWidget* window = stack.window();
    // The size limits are opened completely first. Without this, a window that was already fixed
    // would satisfy the equal minimum and maximum below without the page doing anything.
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    OrderSettlement* page = openPage();
    EXPECT_EQ(sale->currentRoute, u"/settlement"_s) << "the menu's periodic refresh stands still";
    DeskStatusUpdater* updater = scope.read(deskStatusUpdater);
    ASSERT_NE(updater, nullptr);
    EXPECT_EQ(updater->pageContext.data(), page);
    EXPECT_EQ(updater->pageRoute, u"/settlement"_s);
    EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "not resizable while settling";
    // Equal limits alone would also hold for some other size. This ties them to the size the
    // window has, so opening the page fixes the window as it stands.
    EXPECT_EQ(window->maximumSize(), window->size());
}

// The page is opened once and the sale's flags are changed under it. The first part checks the
// flag function on its own, the second part checks that the balance payment conflict really uses
// it once cash is recorded.
TEST_F(OrderSettlementTest, balance_bound_rights_are_the_carts_balance_only_flags) {
    answer(test::kConfirmPath, confirmAnswer());
    CheckStandNotifier* sale = scope.read(checkStandNotifierRiver);
    ASSERT_NE(sale, nullptr);
    OrderSettlement* page = openPage();
    const SettlementEnv& env = page->checkout()->env();
    // balanceBoundCart is a callable that can be unset, so it is checked before the loop calls it.
    ASSERT_TRUE(env.balanceBoundCart);
    // One row holds the three sale fields and the expected answer. Apart from the first row, each
    // sets a single field, so a failure points at the rule for that field.
    struct Case {
        const char* name;
        qint64 memberPrice;
        qint64 levelDiscount;
        bool equity;
        bool bound;
    };
    // For the member price, pay types 1 and 2 bind the cart to the balance and 3 does not. The
    // level discount binds with 1 and 2, and the equity flag binds on its own while both pay types
    // are 0.
    const Case cases[] = {
        {"none", 0, 0, false, false},
        {"member price paid from the balance", 1, 0, false, true},
        {"member price with the balance", 2, 0, false, true},
        {"another member-price pay type", 3, 0, false, false},
        {"level discount paid from the balance", 0, 1, false, true},
        {"level discount with the balance", 0, 2, false, true},
        {"a balance right", 0, 0, true, true},
    };
    for (const Case& c : cases) {
        // No changed signal is sent between the rows, so the function has to read the sale's
        // fields at each call. A value remembered from opening would fail from the second row on.
        sale->memberPriceBalancePayType = c.memberPrice;
        sale->memberLevelDiscountBalancePayType = c.levelDiscount;
        sale->hasBalanceEquityDiscount = c.equity;
        EXPECT_EQ(env.balanceBoundCart(), c.bound) << c.name;
    }
    // With cash recorded, a level discount tied to the balance stops balance pay with the prompt.
    sale->memberPriceBalancePayType = 0;
    // Level discount type 2 is the one flag left set after the loop, so the prompt below comes
    // from it and not from what the last row left behind.
    sale->memberLevelDiscountBalancePayType = 2;
    sale->hasBalanceEquityDiscount = false;
    OrderConfirmInterface priced = unpaidConfirm();
    // The confirmed order is given 10 in cash by hand and set as the confirm state. Together with
    // the bound cart this makes the conflict that is asked about next.
    priced.data->cash = true;
    priced.data->cashPrice = 10;
    env.checkout.confirm->setState(priced);
    bool refused = false;
    // The future settles once the prompt is answered, and cancelling settles it with true, meaning
    // the balance payment is refused. The flag starts as false, so the wait at the end cannot pass
    // before the answer arrives.
    checkBalancePaymentConflict(page, env).then(page, [&](bool r) { refused = r; });
    // The prompt has to be the top route as soon as the call returns; there is no wait before it
    // is looked up.
    auto* alert = qobject_cast<KeloAlertCustom*>(stack.topRoute());
    ASSERT_NE(alert, nullptr) << "the conflict prompt";
    test::tap(alert->footer()->cancelButton());
    EXPECT_TRUE(test::waitFor([&] { return refused; }));
}

// The lines are built from the same fixture line and then changed, and the server's answer is
// extended to match them. A line kept in only one of the two places would leave the bag and the
// confirmed goods out of step.
TEST_F(OrderSettlementTest, screenshot_of_the_page) {
    // A plain line, a weighed one, a set meal and a line with an item discount.
    GoodsCartStruct nuts = fixtureSaleLine();
    // Each copy needs its own id and md5, since the fixture's values come along with the copy. The
    // md5 is also what is written into the confirmed goods further down to pair them with the bag.
    nuts.id = 2;
    nuts.md5 = u"md5-nuts"_s;
    nuts.goodsName = u"Roasted nuts"_s;
    nuts.goodsType = 2;
    nuts.weightValue = 0.5;
    nuts.weightUnit = 1;
    nuts.unitPrice = 36;
    // Attributes and specification copied from the fixture line are cleared, so the weighed line
    // shows its weight without options of another product.
    nuts.attrStruct.reset();
    nuts.specName.clear();
    GoodsCartStruct meal = fixtureSaleLine();
    meal.id = 3;
    meal.md5 = u"md5-meal"_s;
    meal.goodsName = u"Lunch set"_s;
    meal.goodsType = 1;
    meal.unitPrice = 32;
    // Declarators in one declaration are initialised from left to right, so rice is complete when
    // soup copies it. The names and numbers set afterwards no longer touch each other.
    GoodsCartStruct rice = CheckStandNotifier::pureCartGoods(), soup = rice;
    rice.goodsName = u"Rice"_s;
    rice.number = 1;
    soup.goodsName = u"Soup"_s;
    soup.specName = u"Small"_s;
    soup.number = 1;
    meal.subCartItem = QList<GoodsCartStruct>{rice, soup};
    GoodsCartStruct latte = fixtureSaleLine();
    latte.id = 4;
    latte.md5 = u"md5-latte"_s;
    latte.goodsName = u"Latte"_s;
    // The discount info must hold a value before its fields are written through the arrow. The
    // discount price and real price are then set by hand too, because nothing in the test computes
    // them.
    latte.goodsCashDiscountInfo = AssistantCashierDiscountJoinGoods{};
    latte.goodsCashDiscountInfo->discountType = 1;
    latte.goodsCashDiscountInfo->discountValue = 3;
    latte.goodsCashDiscountInfo->color = u"ED7B2F"_s;
    latte.cashDiscountPrice = 3;
    latte.realPrice = 22;
    OrderConfirmInterface a = OrderConfirmInterface::fromJson(confirmAnswer()).value();
    // The first confirmed line is taken by value. The loop appends to the same list, and a
    // reference into it could be left dangling when the list grows.
    AssistantConfirmOrderGoods first = a.data->goods.first();
    for (const GoodsCartStruct& line : {nuts, meal, latte}) {
        AssistantConfirmOrderGoods g = first;
        g.md5 = line.md5;
        g.name = line.goodsName;
        // The weighed line counts as one piece and the others as two: nuts with goodsType 2 gives
        // 1, while the meal and the latte give 2.
        g.total = line.goodsType == 2 ? 1 : 2;
        a.data->goods << g;
    }
    answer(test::kConfirmPath, a.toJson());
    // A sale reaches the page with its order type chosen on the menu.
    scope.read(checkStandNotifierRiver)->orderType = 0;
    scope.read(checkStandNotifierRiver)->shoppingBagList = {fixtureSaleLine(), nuts, meal, latte};
    // The page is opened inside the callback, so the helper decides when it is built. The sale and
    // the scripted answer must therefore be complete before this call.
    shootBothLanguages(QStringLiteral("page_counter"), [&] { openPage(); });
    while (stack.routeCount() > 1) stack.pop();
}

// A page built before the language switch names its three panels in the
// new language, without being opened again.
TEST_F(OrderSettlementTest, the_panel_titles_follow_a_language_switch) {
    answer(test::kConfirmPath, confirmAnswer());
    scope.read(checkStandNotifierRiver)->shoppingBagList = {fixtureSaleLine()};
    OrderSettlement* page = openPage();
    // The callback turns a set of translations into the expected titles, from the left column to
    // the right. Taking the texts from the translations keeps the test independent of their
    // wording.
    expectHeadersFollowSwitches(page, [](const Translations& tr) {
        return QStringList{tr.settlement.goodsList.title, tr.settlement.orderInfo.billTitle, tr.settlement.operator_.title};
    });
}

// One open page is led through no member, a member, the same member unchanged, the same member
// with a new balance, and no member again. Each step writes the sale first and then emits changed,
// because writing the field alone announces nothing.
TEST_F(OrderSettlementTest, the_member_card_and_rights_follow_the_sales_member) {
    answer(test::kConfirmPath, confirmAnswer());
    CheckStandNotifier* sale = scope.read(checkStandNotifierRiver);
    OrderSettlement* page = openPage();
    SettlementOperator* column = page->operatorColumn();
    ASSERT_NE(column->memberCard(), nullptr);
    EXPECT_EQ(column->memberCard()->width(), 1024 - 680);
    EXPECT_TRUE(column->memberCard()->assetTiles().isEmpty()) << "no member: the card invites a choice";
    // Unlike the card, which exists without a member too, the rights section is absent altogether,
    // and callers of memberRights have to expect null.
    EXPECT_EQ(column->memberRights(), nullptr);

    MemberSearchModel member = pureMemberInfo();
    member.id = 5001;
    member.name = QStringLiteral("李四");
    member.balance = 20;
    sale->selectedMemberInfo = member;
    emit sale->changed();
    // A QPointer becomes null when the card is deleted, so the later comparison is not made with
    // the address of a destroyed widget.
    QPointer<MemberInfoCard> first = column->memberCard();
    EXPECT_EQ(first->spec().member.id, 5001);
    EXPECT_EQ(first->assetTiles().size(), 5) << "balance, points, coupons, member cards, gift cards";
    // The pixel is taken 8 from the right and 4 from the bottom edge, close to the corner and away
    // from the card's contents, so it samples the background.
    EXPECT_EQ(test::pixel(first, {first->width() - 8, first->height() - 4}), QColor(0xEE, 0xF0, 0xFE)) << "the card's light blue";
    EXPECT_NE(column->memberRights(), nullptr) << "the rights section comes with the member";

    // The count is taken here, after the member was set, so that the confirm expected below is
    // measured from this point and not from opening.
    const int confirms = sent(test::kConfirmPath);
    emit sale->changed();
    EXPECT_EQ(column->memberCard(), first.data()) << "nothing changed: the same card";
    // Only the balance moves, from 20 to 35, while the id stays 5001. Comparing members by id
    // alone would miss this change and leave the order priced on old figures.
    sale->selectedMemberInfo.balance = 35;
    emit sale->changed();
    EXPECT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == confirms + 1; }))
        << "other asset figures of the same member: the order is confirmed again";
    EXPECT_EQ(column->memberCard()->spec().member.balance, 35);

    sale->selectedMemberInfo = pureMemberInfo();
    emit sale->changed();
    EXPECT_EQ(column->memberRights(), nullptr);
}

// The card must update its labels in place. If it were rebuilt on a member answer, the widget that
// received the press would be gone before the release and the cashier's tap would be lost.
TEST_F(OrderSettlementTest, a_member_answer_while_the_card_is_pressed_keeps_the_card_and_its_assets) {
    answer(test::kConfirmPath, confirmAnswer());
    CheckStandNotifier* sale = scope.read(checkStandNotifierRiver);
    OrderSettlement* page = openPage();
    SettlementOperator* column = page->operatorColumn();
    MemberSearchModel member = pureMemberInfo();
    member.id = 5001;
    member.name = QStringLiteral("李四");
    member.balance = 20;
    sale->selectedMemberInfo = member;
    emit sale->changed();
    QPointer<MemberInfoCard> card = column->memberCard();
    ASSERT_EQ(card->assetTiles().size(), 5);
    // A tile holds a caption and a figure as labels. The caption is recognised by its object name
    // and passed over, and a tile with no other label gives an empty string, which matches none of
    // the expected figures.
    const auto figureOf = [](QWidget* tile) {
        for (QLabel* l : tile->findChildren<QLabel*>())
            if (l->objectName() != u"memberCardAssetCaption") return l->text();
        return QString();
    };
    // The finger is on an asset when the member's new figures come: the card
    // and the asset stay, their figure changes under the finger.
    struct Case {
        const char* what;
        std::function<void(MemberSearchModel&)> change;
        int tile;
        QString figure;
    };
    // The changes add up, since the member is not reset between rows: in the last row the balance
    // is already 35.5, the points 120 and the coupons 4. Each row checks the tile it names, by its
    // index in the card.
    const Case cases[] = {
        {"the balance", [](MemberSearchModel& m) { m.balance = 35.5; }, 0, QStringLiteral("35.5")},
        {"the points", [](MemberSearchModel& m) { m.credit = 120; }, 1, QStringLiteral("120")},
        {"the coupons", [](MemberSearchModel& m) { m.couponNum = 4; }, 2, QStringLiteral("4")},
        {"the member cards", [](MemberSearchModel& m) { m.cardNum = 2; }, 3, QStringLiteral("2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPointer<KeloTapArea> tile = card->assetTiles()[c.tile];
        QWidget* top = tile->window();
        // The press is sent to the native window, so the tile's centre is translated into that
        // window's coordinates. This takes the press through Qt's normal delivery instead of
        // handing it to the tile directly.
        const QPoint at = tile->mapTo(top, tile->rect().center());
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
        c.change(sale->selectedMemberInfo);
        emit sale->changed();
        // Widgets dropped with deleteLater would still be alive here. Running the pending
        // deletions first lets the QPointers turn null, so the two checks for survival mean
        // something.
        test::flushDeletes();
        QCoreApplication::processEvents();
        ASSERT_TRUE(card) << "the card was made anew";
        EXPECT_EQ(column->memberCard(), card.data());
        ASSERT_TRUE(tile) << "the pressed asset was made anew";
        // The tile must be alive and also still hold its place in the card's list; a kept widget
        // moved to another index would show the wrong asset.
        EXPECT_EQ(card->assetTiles()[c.tile], tile.data());
        EXPECT_EQ(figureOf(tile), c.figure);
        // Lifted beside the card: no asset opens, the next case starts clean.
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, QPoint(2, 2));
        QCoreApplication::processEvents();
    }
    // Another member: the same card shows them.
    sale->selectedMemberInfo.id = 5002;
    sale->selectedMemberInfo.name = QStringLiteral("王五");
    emit sale->changed();
    ASSERT_TRUE(card);
    EXPECT_EQ(column->memberCard(), card.data());
    ASSERT_NE(card->nameLabel(), nullptr);
    EXPECT_EQ(card->nameLabel()->text(), QStringLiteral("王五"));
    EXPECT_EQ(card->member().id, 5002);
}

// The name mixes Chinese and Latin letters and the assets have different lengths, so the picture
// shows how the card copes with both. The member is set before the page is built, which makes a
// changed signal unnecessary.
TEST_F(OrderSettlementTest, screenshot_of_the_page_with_a_member) {
    answer(test::kConfirmPath, confirmAnswer());
    MemberSearchModel member = pureMemberInfo();
    member.id = 5001;
    member.name = QStringLiteral("李四 Li Si");
    member.mobile = QStringLiteral("13800000000");
    member.levelName = QStringLiteral("金卡会员");
    member.balance = 128.5;
    member.credit = 320;
    member.couponNum = 3;
    member.cardNum = 1;
    scope.read(checkStandNotifierRiver)->selectedMemberInfo = member;
    scope.read(checkStandNotifierRiver)->orderType = 1;
    shootBothLanguages(QStringLiteral("page_counter_member"), [&] { openPage(); });
    while (stack.routeCount() > 1) stack.pop();
}

// The two removal functions work on the cart kept in the menu database, and the test checks that
// cart directly. The order's discount and the goods' discounts are stored apart and removed by
// separate calls.
TEST_F(OrderSettlementTest, removing_the_cashier_discount_rows_takes_them_off_the_cart) {
    answer(test::kConfirmPath, confirmAnswer());
    KeloMenuDatabase* menu = scope.read(keloMenuDatabaseProvider);
    menu->cashierDiscountJoinOrder.cashierDiscountId = 12;
    menu->cashierDiscountJoinOrder.name = QStringLiteral("店庆");
    const StoreCashierDiscountItem item{.discountType = 1, .discountValue = 8, .id = 31, .name = QStringLiteral("八折")};
    // Discount 31 lies on two goods and discount 40 shares md5-a with it. Removing 31 therefore
    // has to match the discount as well as the goods: going by md5 alone would also take 40 away.
    menu->selectedGoodsDiscountSet(item, 2, QStringLiteral("md5-a"));
    menu->selectedGoodsDiscountSet(item, 1, QStringLiteral("md5-b"));
    menu->selectedGoodsDiscountSet({.discountValue = 5, .id = 40}, 1, QStringLiteral("md5-a"));
    OrderSettlement* page = openPage();
    const SettlementEnv& env = page->checkout()->env();
    ASSERT_TRUE(bool(env.orderCashierDiscountRemove));
    ASSERT_TRUE(bool(env.goodsCashierDiscountRemove));

    // The optional tells an outstanding answer from an answer of false. The wait ends on either
    // answer, and the cart's contents are what decide the test.
    std::optional<bool> saved;
    env.orderCashierDiscountRemove().then(&receiver, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(test::waitFor([&] { return saved.has_value(); }));
    // An id of -1 stands for no order discount in the cart; before the call it was 12.
    EXPECT_EQ(menu->cashierDiscountJoinOrder.cashierDiscountId, -1) << "the cart's order discount is gone";

    AssistantOrderCashierDiscountGoods row;
    row.id = 31;
    // The row names the goods by md5 and the discount by its id, 31. Both goods are listed, so a
    // single call must clear both entries.
    row.goodsDiscountPrice = {{.md5 = QStringLiteral("md5-a")}, {.md5 = QStringLiteral("md5-b")}};
    // The first removal left a value here. Without the reset the next wait would end at once,
    // before the second removal has finished.
    saved.reset();
    env.goodsCashierDiscountRemove(row).then(&receiver, [&](bool ok) { saved = ok; });
    ASSERT_TRUE(test::waitFor([&] { return saved.has_value(); }, std::chrono::seconds(5)));
    QList<qint64> left;
    // Three entries went in: 31 on md5-a, 31 on md5-b and 40 on md5-a. The list collected here
    // must hold just 40, so a leftover 31 fails as surely as a missing 40.
    for (const auto& [key, entry] : menu->cashierDiscountJoinGoods) left << entry.cashierDiscountId;
    EXPECT_EQ(left, QList<qint64>{40}) << "only the other discount stays";
}

// The whole path is followed: the tile opens the cash dialog, its confirmation sends the order to
// be confirmed with the cash, and the submit follows. The display link records keys alone, so the
// test checks what was announced and not the figures sent with it.
TEST_F(OrderSettlementTest, a_cash_sale_on_the_page_confirms_the_cash_submits_and_tells_the_display) {
    answer(test::kConfirmPath, confirmAnswer());
    answer(test::kSubmitPath, ok(Json::object({{"orderId", 901}, {"payFinish", true}})));
    QStringList display;
    // The link is set before the page opens, so the messages sent during opening are recorded. It
    // refers to the local list, which therefore has to outlive the messages.
    scope.read(secondScreenUtils)->setLink([&](const QString& key, const QVariantMap&) { display << key; });
    // The sale's line in the bag, the one the answer priced: the display shows it.
    GoodsCartStruct line = CheckStandNotifier::pureCartGoods();
    line.id = 1;
    line.md5 = u"md5-1"_s;
    line.goodsName = u"Milk tea"_s;
    scope.read(checkStandNotifierRiver)->shoppingBagList = {line};
    OrderSettlement* page = openPage();
    ASSERT_TRUE(test::waitFor([&] { return display.contains(u"settlementPrice"_s) && display.contains(u"settlementGoods"_s); }))
        << "the bill and the goods reach the customer display";
    // The amount is read before the tap, because recording the cash changes what remains. The
    // dialog, the confirm and the submit are all compared with this one figure.
    const double remaining = page->checkout()->env().price().remainPayPrice;
    ASSERT_GT(remaining, 0);
    SettlementOperatorBtn* cash = page->operatorColumn()->payment()->tileButton(PayTileKind::cash);
    ASSERT_NE(cash, nullptr);
    test::tap(cash);
    auto* dialog = shown<CashPayDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->due(), remaining) << "the cash dialog proposes what is left";
    confirmTap(dialog);
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kSubmitPath) == 1; }, std::chrono::seconds(5))) << "the sale is paid";
    // Read after the submit was seen, so the last confirm is the one that carried the cash and not
    // the first one from opening.
    const Json confirmed = lastBody(test::kConfirmPath);
    // The JSON text is compared, so the field must go out as a boolean; a number 1 would not pass.
    EXPECT_EQ(written(confirmed[u"cash"]), "true");
    EXPECT_EQ(confirmed[u"cashPrice"].toReal(), remaining);
    EXPECT_EQ(lastBody(test::kSubmitPath)[u"cashPrice"].toReal(), remaining);
    EXPECT_TRUE(test::waitFor([&] { return display.contains(u"settlementPaySuccess"_s); }, std::chrono::seconds(3)))
        << "the display hears of the payment";
}

// Two tiles depend on separate answers that arrive after opening, so they are waited for together.
// A tile whose answer has not come yet is reported as null.
TEST_F(OrderSettlementTest, the_store_methods_and_the_credit_customers_of_the_store_bring_their_tiles) {
    answer(test::kConfirmPath, confirmAnswer());
    answer("api/store/v1/assistant/payment/storeCustomPaymentAvailable",
           ok(Json::object({{"list", Json::array({Json::object({{"id", 1}, {"name", "转账"}, {"payType", 7}, {"state", 1},
                                                                 {"explain", ""}})})}})));
    // The count is 0 and the list empty, yet the tile is expected. It follows the personOnAccount
    // flag in the answer and not whether a customer is listed.
    answer("api/store/v1/onAccount/person-list",
           ok(Json::object({{"count", 0}, {"list", Json::array()}, {"personOnAccount", 1}})));
    // The permission is set before opening. The answer from the store is scripted as well, so
    // neither gate keeps the on-account tile away.
    scope.read(accountPermRpProvider)->setState({QStringLiteral("CheckstandPay.onAccount")});
    OrderSettlement* page = openPage();
    SettlementOperatorPayment* tiles = page->operatorColumn()->payment();
    ASSERT_TRUE(test::waitFor([&] { return tiles->tileButton(PayTileKind::onAccount) && tiles->tileButton(PayTileKind::custom); }))
        << "the on-account tile once the person list allows it, the store's own method once loaded";
    const auto persons = backend.requestsTo(u"api/store/v1/onAccount/person-list"_s);
    // One request is expected for the person list although the page confirms and lays out its
    // tiles meanwhile; a second fetch fails here.
    ASSERT_EQ(persons.size(), 1);
    EXPECT_EQ(persons.first().queryValue(u"page"), u"1"_s);
    EXPECT_EQ(persons.first().queryValue(u"pageSize"), u"10"_s);
    EXPECT_EQ(tiles->tileButton(PayTileKind::custom)->label(), u"转账"_s);
}

// The store's methods read again while a finger holds a tile: each custom
// tile stands for its method (not for its place in the list), so the held
// tile keeps its widget. Where it stays in its place the press pays with the
// method it showed; moved from under the finger (a method before it went,
// the list in another order) it takes no tap, and neither does the tile now
// there: nothing is paid with a method the cashier did not press.
TEST_F(OrderSettlementTest, a_tile_held_while_the_store_methods_come_again_pays_with_its_own_method) {
    // Calling this again replaces the scripted list for the next fetch, which is how the methods
    // change while the page is open. Each method gets a pay type derived from its id, for example
    // id 2 gives 102, so the methods stay distinct.
    const auto methodsAre = [&](const QList<std::pair<int, const char*>>& list) {
        Json::Array items;
        for (const auto& [id, name] : list)
            items.push_back(Json::object({{"id", id}, {"name", name}, {"payType", 100 + id}, {"state", 1}, {"explain", ""}}));
        answer("api/store/v1/assistant/payment/storeCustomPaymentAvailable", ok(Json::object({{"list", Json(items)}})));
    };
    struct Case {
        const char* name;
        QString held;  // the caption of the tile the finger holds
        QList<std::pair<int, const char*>> methods;  // the store's methods read again
        QStringList customs;  // the custom tiles' captions once they came
        bool lands;           // the held tile stays under the finger
    };
    const QList<Case> cases{
        {"cash while a third method came", t().settlement.payment.cashPay, {{1, "转账"}, {2, "支票"}, {3, "汇票"}},
         {u"转账"_s, u"支票"_s, u"汇票"_s}, true},
        {"a method while one after it came", u"支票"_s, {{1, "转账"}, {2, "支票"}, {3, "汇票"}},
         {u"转账"_s, u"支票"_s, u"汇票"_s}, true},
        {"a method while the one before it went", u"支票"_s, {{2, "支票"}}, {u"支票"_s}, false},
        {"a method while the methods came in another order", u"转账"_s, {{2, "支票"}, {1, "转账"}},
         {u"支票"_s, u"转账"_s}, false},
    };
    answer(test::kConfirmPath, confirmAnswer());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round starts from the same two methods, because the round before left its own list
        // as the scripted answer.
        methodsAre({{1, "转账"}, {2, "支票"}});
        OrderSettlement* page = openPage();
        SettlementOperatorPayment* panel = page->operatorColumn()->payment();
        // Kinds and buttons are read from two lists by the same index, so this relies on the panel
        // keeping them in the same order. The result holds the custom tiles' captions in the order
        // shown, which lets a changed order be noticed.
        const auto customs = [&] {
            QStringList out;
            for (int i = 0; i < panel->tiles().size(); ++i)
                if (panel->tiles()[i].kind == PayTileKind::custom) out << panel->tileButtons()[i]->label();
            return out;
        };
        ASSERT_TRUE(test::waitFor([&] { return customs() == QStringList{u"转账"_s, u"支票"_s}; }))
            << "the store's methods came after the first confirm";
        // The captions are noted with guarded pointers before the fetch. Afterwards each entry
        // tells whether that widget survived and whether it still shows the caption it had.
        QMap<QString, QPointer<SettlementOperatorBtn>> before;
        for (SettlementOperatorBtn* b : panel->tileButtons()) before.insert(b->label(), b);
        QPointer<SettlementOperatorBtn> held = before.value(c.held);
        ASSERT_TRUE(held);
        test::settleInput();  // the tiles laid out where the finger will find them
        // The rectangle is copied now, since the tile's own geometry will have changed by the time
        // the two are compared.
        const QRect place = held->geometry();

        methodsAre(c.methods);
        clickLockRelease();
        // The methods are fetched again while the press is held, and the last callback tells when
        // the new tiles are shown. The release follows only then, so the result covers a press
        // that spans the rebuild.
        const auto pressed = test::pressAcross(
            held.data(), [&] { ProviderScope::of(panel)->read(paymentCustomRpProvider)->fetch(); },
            [&] { return customs() == c.customs; });
        EXPECT_EQ(customs(), c.customs) << "the methods came while the tile was held";
        EXPECT_TRUE(pressed.kept) << "the held tile outlived the answer";
        test::flushDeletes();
        ASSERT_TRUE(held);
        // Checked in both directions. When the method before it goes, the held tile moves from the
        // second custom place to the first, so an unchanged rectangle would be an error there.
        EXPECT_EQ(held->geometry() == place, c.lands) << "the tile stays where the finger is";
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            // A tile stays if its method is in the new list or if it is not one of the two methods
            // at all. With the list reduced to the second method, the first method's tile must be
            // deleted, while the cash tile is held to the same rules as the kept method.
            const bool stays = c.customs.contains(it.key()) || !QStringList{u"转账"_s, u"支票"_s}.contains(it.key());
            if (!stays) {
                EXPECT_FALSE(it.value()) << "the tile of a method gone stays: " << it.key().toStdString();
                continue;
            }
            ASSERT_TRUE(it.value()) << "made anew: " << it.key().toStdString();
            EXPECT_EQ(it.value()->label(), it.key()) << "a kept tile shows another way";
            EXPECT_TRUE(panel->tileButtons().contains(it.value().data()));
        }
        if (!c.lands) {
            EXPECT_EQ(pressed.taps, 0) << "a tile moved from under the finger takes no tap";
            // The check for dialogs comes after the input has settled, so a dialog opened late by
            // the release would still be counted.
            test::settleInput();
            EXPECT_EQ(stack.dialogCount(), 0) << "nor does the tile now under the finger";
        } else if (c.held == t().settlement.payment.cashPay) {
            EXPECT_EQ(pressed.taps, 1);
            EXPECT_NE(shown<CashPayDialog>(), nullptr) << "the press opened the cash dialog";
        } else {
            EXPECT_EQ(pressed.taps, 1);
            auto* dialog = shown<CustomPayDialog>();
            ASSERT_NE(dialog, nullptr) << "the press opened a method's dialog";
            EXPECT_TRUE(test::showsText(dialog, c.held)) << "the held method's, not another";
        }
        while (stack.dialogCount() > 0) stack.pop();
        // The next round opens a page of its own, so this one is taken off the stack and its
        // deletion carried out first. Nothing may use the page or its panel after this.
        stack.removeRouteOf(page);
        test::flushDeletes();
    }
}

// The button, the dialog and the mark are used as a cashier would use them, and the result is
// judged by the confirm request sent at the end.
TEST_F(OrderSettlementTest, wipe_zero_on_the_page_marks_the_cents_and_asks_the_server_to_take_them_off) {
    OrderConfirmInterface plain = OrderConfirmInterface::fromJson(confirmAnswer()).value();
    // The scripted order must not have its cents taken off already: the join mark is cleared and
    // the discount set to 0, and the price of 90.34 leaves cents to remove.
    plain.data->priceSmall.join = false;
    plain.data->priceSmall.discountPrice = 0;
    plain.data->price.payPrice = 90.34;
    answer(test::kConfirmPath, plain.toJson());
    scope.read(accountPermRpProvider)->setState({QStringLiteral("CheckstandPay.zero")});
    OrderSettlement* page = openPage();
    ASSERT_GT(smallPriceDropAmount(page->checkout()->env().price().needPayPrice, 0), 0) << "cents to take off";
    KeloButton* drop = page->operatorColumn()->discount()->dropButton();
    ASSERT_NE(drop, nullptr) << "offered and permitted";
    const int before = sent(test::kConfirmPath);
    test::tap(drop);
    auto* alert = qobject_cast<KeloAlertCustom*>(stack.topRoute());
    ASSERT_NE(alert, nullptr);
    auto* mark = alert->findChild<KeloCheckbox*>();
    ASSERT_NE(mark, nullptr);
    KeloTapArea* box = nullptr;
    // The row is found as the tap area that contains the mark without being a checkbox itself. If
    // several areas enclose it, the last one found is used.
    for (KeloTapArea* area : alert->findChildren<KeloTapArea*>())
        if (!qobject_cast<KeloCheckbox*>(area) && area->isAncestorOf(mark)) box = area;
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(mark->isChecked());
    test::tap(box);
    EXPECT_TRUE(mark->isChecked()) << "the whole row toggles the mark";
    clickLockRelease();
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == before + 1; })) << "confirmed again";
    // The request carries the mark alone and no amount, so the server works out the cents. The
    // exact text is compared, which makes an added field fail too.
    EXPECT_EQ(written(lastBody(test::kConfirmPath)[u"priceSmall"]), R"({"join":true})");
    // The dialog may already be deleted here, so its pointer is compared and never followed.
    EXPECT_TRUE(test::waitFor([&] { return stack.topRoute() != alert; })) << "the dialog closes";
}

TEST_F(OrderSettlementTest, the_override_on_the_page_sends_the_typed_price_joined) {
    OrderConfirmInterface plain = OrderConfirmInterface::fromJson(confirmAnswer()).value();
    plain.data->priceSmall.join = false;
    plain.data->priceSmall.discountPrice = 0;
    answer(test::kConfirmPath, plain.toJson());
    // One permission is granted and the other left out, so the same discount section must offer
    // the price change and return null for the wipe-zero button.
    scope.read(accountPermRpProvider)->setState({QStringLiteral("CheckstandPay.changePrice")});
    OrderSettlement* page = openPage();
    KeloButton* change = page->operatorColumn()->discount()->changeButton();
    ASSERT_NE(change, nullptr) << "offered and permitted";
    EXPECT_EQ(page->operatorColumn()->discount()->dropButton(), nullptr) << "wipe-zero is not permitted";
    const int before = sent(test::kConfirmPath);
    test::tap(change);
    auto* dialog = qobject_cast<PriceChangeDialog*>(stack.topRoute());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->maximum(), page->checkout()->env().price().needPayPrice) << "no more off than is due";
    // The keys are pressed one by one and build 50.5, decimal point included. The request below
    // must carry it as a number together with the join mark.
    press(dialog, {"5", "0", ".", "5"});
    confirmTap(dialog);
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == before + 1; })) << "confirmed again";
    EXPECT_EQ(written(lastBody(test::kConfirmPath)[u"priceChange"]), R"({"changePrice":50.5,"join":true})");
}

// The first confirm has already gone out on opening. Each switch must add exactly one more, marked
// as not the first, so the server treats it as a new price for the same checkout.
TEST_F(OrderSettlementTest, switching_the_order_type_confirms_the_order_again_with_the_new_type) {
    answer(test::kConfirmPath, confirmAnswer());
    OrderSettlement* page = openPage();
    OrderTypeAndCode* header = page->goods()->orderType();
    ASSERT_NE(header, nullptr) << "a counter sale switches its order type on the page";
    EXPECT_TRUE(header->isVisible());
    // Dine-in goes out as 2, takeout as 0.
    for (auto [type, wire] : {std::pair{1, 2}, std::pair{0, 0}}) {
        const int confirms = sent(test::kConfirmPath);
        header->switchOrderType(type);
        ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == confirms + 1; })) << "type " << type;
        const Json body = lastBody(test::kConfirmPath);
        EXPECT_EQ(body[u"orderType"].toInt(), wire) << "type " << type;
        EXPECT_FALSE(body[u"isFirst"].toBool());
    }
}

// The member is searched in the drawer and later cleared, and both must price the order again. The
// counts of confirms and offers are taken after opening, so that what opening sent does not hide a
// missing request.
TEST_F(OrderSettlementTest, the_member_card_opens_the_drawer_and_a_member_taken_there_prices_the_order_again) {
    constexpr const char* kSearch = "api/store/v1/assistant/member/assistantMember";
    constexpr const char* kOffers = "api/store/v1/assistant/exchangeGoods/list";
    MemberSearchModel member = pureMemberInfo();
    member.id = 88;
    member.name = QStringLiteral("王小明");
    member.mobile = QStringLiteral("13800001111");
    // These answers are scripted before the page opens because the search sets off a chain of
    // requests: the member, the cart and the offers, before the order is confirmed.
    answer(kSearch, ok(member.toJson()));
    answer("api/store/v1/assistant/member/assistantMemberList", ok(Json::object({{"list", Json::array({Json::object({{"avatar", ""}, {"id", 88}, {"levelName", ""}, {"mobile", "13800001111"}, {"nickname", ""}})})}})));
    answer("api/store/v1/assistant/cart/get-list-post", ok(CartListModel::empty().toJson()));
    // The checkout's server cart goes before the member's post of the bag.
    answer("api/store/v1/assistant/cart/empty-cart", ok(Json()));
    answer(test::kConfirmPath, confirmAnswer());
    OrderSettlement* page = openPage();
    auto* drawer = qobject_cast<MemberDrawer*>(page->scaffold()->endDrawer());
    ASSERT_EQ(drawer, page->memberDrawer());
    EXPECT_EQ(drawer->fromPath(), QStringLiteral("/settlement"));
    test::tap(page->operatorColumn()->memberCard());
    ASSERT_TRUE(test::waitFor([&] { return page->scaffold()->isEndDrawerOpen(); }));

    const int confirms = sent(test::kConfirmPath);
    const int offers = sent(kOffers);
    // The number is typed through the drawer's keys and equals the mobile of the scripted member.
    // The search is then started by a call of its own.
    for (QChar c : QStringLiteral("13800001111")) drawer->pressKey(QString(c));
    drawer->search();
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == confirms + 1; }))
        << "the new member's order is confirmed";
    EXPECT_EQ(sent(kSearch), 1);
    EXPECT_EQ(sent("api/store/v1/assistant/cart/empty-cart"), 1) << "the lines posted at opening are not kept twice";
    // This is read as soon as the confirm was seen, with no wait, so the offers request has to be
    // out before the confirm.
    EXPECT_EQ(sent(kOffers), offers + 1) << "the member's add-on offers are fetched first";
    const Json body = lastBody(test::kConfirmPath);
    EXPECT_EQ(body[u"memberId"].toInt(), 88);
    EXPECT_TRUE(body[u"isFirst"].toBool()) << "priced afresh for the member";
    // The wait above ends at the first confirm. This pause lets a second one, caused by the same
    // member change, arrive and be counted.
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(sent(test::kConfirmPath), confirms + 1) << "once";

    drawer->cancelSelection();
    // Clearing the member is one more confirm, the second since the count was taken, and it goes
    // out with member id 0.
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == confirms + 2; }))
        << "clearing the member prices the order again";
    EXPECT_EQ(lastBody(test::kConfirmPath)[u"memberId"].toInt(), 0);
    // Here the offers are waited for, unlike after the search, so no order between them and the
    // confirm is required.
    EXPECT_TRUE(test::waitFor([&] { return sent(kOffers) == offers + 2; })) << "the walk-in's offers come with it";
}

// Widgets inside the page find the checkout through the provider scope closest to them. The test
// compares addresses: an equal copy would not do, because a change made through the provider has
// to reach the checkout itself.
TEST_F(OrderSettlementTest, what_is_inside_the_page_reaches_its_checkout_through_the_providers) {
    answer(test::kConfirmPath, confirmAnswer());
    scope.read(checkStandNotifierRiver)->shoppingBagList = {fixtureSaleLine()};
    OrderSettlement* page = openPage();
    // The bill stands for any widget inside the page; the lookup starts from it and must end at
    // the page's scope before it reaches the outer one.
    ProviderScope* inside = ProviderScope::of(page->bill());
    ASSERT_NE(inside, &scope) << "the page has its own scope";
    const SettlementEnv& env = page->checkout()->env();
    EXPECT_EQ(inside->read(orderConfirmReqRpProvider), env.checkout.request.data());
    EXPECT_EQ(inside->read(orderConfirmRpProvider), env.checkout.confirm.data());
    EXPECT_EQ(inside->read(orderSubmitRpProvider), env.checkout.submit.data());
    EXPECT_EQ(inside->read(computedOdrPriceRpProvider), env.checkout.bill.data());
    EXPECT_NE(inside->read(saleExchangeGoodsListRpProvider), nullptr);
    EXPECT_EQ(inside->read(checkStandNotifierRiver), scope.read(checkStandNotifierRiver)) << "the rest from outside";
    // The outer scope is asked with peek, and null shows that it holds no checkout of its own.
    // State kept out there would outlast the page and meet the next sale.
    EXPECT_EQ(scope.peek(orderConfirmReqRpProvider), nullptr) << "the checkout stays the page's";
    EXPECT_EQ(scope.peek(orderSubmitRpProvider), nullptr);
    EXPECT_EQ(scope.peek(computedOdrPriceRpProvider), nullptr);
    EXPECT_EQ(scope.peek(saleExchangeGoodsListRpProvider), nullptr);
    IsPrintRp* print = inside->read(isPrintRpProvider);
    ASSERT_EQ(print, page->checkout()->side().isPrint.get());
    EXPECT_EQ(print->state(), 1);
    ASSERT_NE(page->bill()->printBox(), nullptr);
    // The tap goes to the widget around the box, so the surrounding area toggles it as well. The
    // state goes from 1 to 0 on the same object that the checkout holds.
    test::tap(page->bill()->printBox()->parentWidget());
    EXPECT_EQ(print->state(), 0) << "the box toggles the choice the providers give";
}
