// The discount strip under the goods grid and the item discounts of the
// add-goods dialog, over a sale state of its own: which buttons the strip
// offers (custom, the discounts valid now, All) by the settings and the
// desk, applying and replacing an order discount from it, its width total,
// its arrows; the item-discount row's choice, drop and reason; screenshots.
#include "../../goods_add/tests/goods_dialog_test_support.h"
#include "pages/checkstand/menu/components/discount/cash_discount_dialogs.h"
#include "pages/checkstand/menu/components/discount/cash_discount_rules.h"
#include "pages/checkstand/menu/components/discount/cash_discount_slider.h"
#include "pages/checkstand/menu/components/discount/goods_cash_discount_slider.h"
#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "pages/checkstand/menu/components/quick_pay/quick_pay_bar.h"
#include "provider/app_wide/settle_cart_type.h"
#include "utils/format/currency_format.h"
#include "support/cashier.h"
#include "widgets/common/kelo_button.h"

#include <QScrollArea>
#include <QScrollBar>

#include <QVBoxLayout>

namespace goods_dialog_test {
namespace {

// Makes a discount with no sale period and no goods ids; tests that need either set it afterwards.
// Type 0 with 8.5 is drawn as 8.5折, type 1 with 5 as ￥5.
StoreCashierDiscountItem storeDiscount(qint64 id, qint64 type, double value, const QString& name) {
    StoreCashierDiscountItem d;
    d.id = id;
    d.discountType = type;
    d.discountValue = value;
    d.name = name;
    d.color = QStringLiteral("F53F3F");
    d.goodsType = 1;
    return d;
}

// Gives each test three order discounts, of which two are valid now. Tests change the settings or
// the desk first and then call place, so the strip is built from the state they want.
class DiscountStripTest : public GoodsDialogTest {
protected:
    void SetUp() override {
        GoodsDialogTest::SetUp();
        GlobalNotifier* g = scope.read(globalNotifierRiver);
        // Its only sale period ended in 2020, so the time check rejects it on any run. Tests that
        // count buttons rely on this: three discounts in the list, two on the strip.
        StoreCashierDiscountItem expired = storeDiscount(9, 0, 9, QStringLiteral("过期"));
        expired.saleTime = 1;
        expired.saleTimeArr = QList<QString>{QStringLiteral("2020-01-01"), QStringLiteral("2020-01-02")};
        g->orderDiscountList = {storeDiscount(1, 0, 8.5, QStringLiteral("八五折")), storeDiscount(2, 1, 5, QStringLiteral("立减")),
                                expired};
        g->cashDiscountCustom.reduceOpen = true;
        g->cashSettings.quickBuyTypeList = {0, 2, 4};
    }
    // Puts a new strip at the bottom of the page, 664 wide and 64 high, and lets the event loop
    // run so that the layout settles. The page owns the holder, so a second call adds another
    // strip and leaves the earlier one where it is.
    CashDiscountSlider* place() {
        auto* holder = new QWidget(page());
        holder->setGeometry(360, 700 - 64, 664, 64);
        auto* col = new QVBoxLayout(holder);
        col->setContentsMargins(0, 0, 0, 0);
        auto* strip = new CashDiscountSlider(holder);
        col->addWidget(strip);
        holder->show();
        strip->rebuild(true);
        test::spin(30ms);
        return strip;
    }
    // Puts one line in the cart through the sale's own add call, then copies the cart into the bag
    // list by hand. An ASSERT that fails in here leaves only this helper, not the test, which is
    // why the caller checks the bag again.
    void bagWithOneLine() {
        configure(plainGoods(1, QStringLiteral("奶茶"), 12));
        bool added = false;
        (void)sale->handleAddToShoppingBag({.cb = [&](const BaseApiModel&) { added = true; }});
        // Waits for both the callback and the cart line, since the copy below needs the line to be
        // there.
        ASSERT_TRUE(test::waitFor([&] { return added && menu.cartInfo().list.size() == 1; }));
        GoodsListStruct tile;
        tile.id = 1;
        tile.name = QStringLiteral("奶茶");
        sale->allGoodsList = {tile};  // the bag shows lines of goods on the menu
        sale->shoppingBagList = menu.cartInfo().list;  // the bag as a refresh shows it
    }
};

TEST_F(DiscountStripTest, offers_custom_the_valid_discounts_and_all) {
    CashDiscountSlider* strip = place();
    ASSERT_NE(strip->quickPayBar(), nullptr);
    ASSERT_NE(strip->customButton(), nullptr);
    EXPECT_EQ(strip->customButton()->size(), QSize(112, 44));
    ASSERT_EQ(strip->discountButtons().size(), 2) << "the expired discount is left out";
    // The custom button's 120 is its width of 112 plus a gap of 8, so the sum is 120 + 88 + 88 =
    // 296.
    EXPECT_EQ(strip->discountWidth(), 120 + (80 + 8) + (80 + 8)) << "custom 120, 8.5折 80, ￥5 80";
    ASSERT_NE(strip->allButton(), nullptr);
    test::tap(strip->allButton());
    test::spin(20ms);
    EXPECT_EQ(sale->goodsPanelKey, u"cashDiscount");
}

TEST_F(DiscountStripTest, the_width_total_counts_estimates_even_with_a_fixed_width) {
    QWidget host;
    // The check is left empty, as no button is tapped here. The fixed width of 100 differs from
    // the estimate on purpose: two estimates of 80 plus 8 each give 176, while the drawn widths
    // would give 216.
    const OrderDiscountButtons b = orderCashDiscountBtnGet(
        &host, scope.read(globalNotifierRiver)->orderDiscountList, {}, {.btnHeight = 38, .btnWidth = 100});
    ASSERT_EQ(b.buttons.size(), 2);
    EXPECT_EQ(b.buttons.first()->width(), 100);
    const QString symbol = CurrencyFormat::symbolByRef(&scope);
    int expected = 0;
    // These repeat the two valid discounts of the fixture. Their names can stay empty because the
    // estimate is taken from the option text, which comes from the type and the value.
    for (const auto& d : {storeDiscount(1, 0, 8.5, {}), storeDiscount(2, 1, 5, {})})
        expected += orderCashDiscountButtonWidth(getCashDiscountOptionName(d, symbol)) + 8;
    EXPECT_EQ(b.totalWidth, expected);
}

TEST_F(DiscountStripTest, a_desk_order_past_open_gets_no_discounts_and_an_empty_strip_hides) {
    scope.read(settleCartTypeProvider)->setState(SettleCartType::kDesk);
    sale->deskInService.id = 3;
    sale->deskInService.state = 2;
    CashDiscountSlider* strip = place();
    EXPECT_TRUE(strip->discountButtons().isEmpty());
    EXPECT_EQ(strip->customButton(), nullptr);
    EXPECT_EQ(strip->allButton(), nullptr);
    EXPECT_FALSE(strip->isVisible()) << "no buttons and no custom items: nothing at all";
    // The state is set without a signal, so the strip learns of it only through the forced
    // rebuild. This also shows that a strip that hid itself can fill again.
    sale->deskInService.state = 1;
    strip->rebuild(true);
    EXPECT_EQ(strip->discountButtons().size(), 2) << "an open desk order still takes store discounts";
    EXPECT_EQ(strip->quickPayBar(), nullptr) << "no quick pay at a desk without custom items";
}

TEST_F(DiscountStripTest, a_tap_applies_the_discount_to_a_filled_bag_and_the_next_replaces_it) {
    CashDiscountSlider* strip = place();
    // The buttons sit in the drag-scrolled row: a tap arrives as the button's own signal.
    emit strip->discountButtons().first()->tapped();
    // A fixed wait, because there is no condition to wait for when nothing should happen.
    test::spin(50ms);
    EXPECT_EQ(menu.cashierDiscountJoinOrder.cashierDiscountId, -1) << "an empty bag takes nothing";
    bagWithOneLine();
    // The strip is placed anew now that the bag has a line; the taps below go to this one.
    strip = place();
    ASSERT_FALSE(sale->shoppingBagList.isEmpty());
    emit strip->discountButtons().first()->tapped();
    ASSERT_TRUE(test::waitFor([&] { return menu.cashierDiscountJoinOrder.cashierDiscountId == 1; }));
    test::spin(600ms);  // the click lock of the strip's neighbours does not hold discounts
    // The order holds a single discount id, so the second tap must turn 1 into 2 rather than add
    // to it.
    emit strip->discountButtons().last()->tapped();
    ASSERT_TRUE(test::waitFor([&] { return menu.cashierDiscountJoinOrder.cashierDiscountId == 2; }));
}

TEST_F(DiscountStripTest, many_discounts_show_the_arrows) {
    GlobalNotifier* g = scope.read(globalNotifierRiver);
    // With the fixture's two this makes ten valid discounts. At 88 or more each they want at least
    // 880, well past the strip's 664.
    for (int i = 0; i < 8; ++i) g->orderDiscountList.append(storeDiscount(20 + i, 0, 7.5, QStringLiteral("折扣")));
    CashDiscountSlider* strip = place();
    // Waited for rather than read at once, as the overflow may be known only after a layout pass.
    ASSERT_TRUE(test::waitFor([&] { return strip->hasArrows(); }));
    EXPECT_TRUE(sale->cashDiscountOverflow);
    ASSERT_NE(strip->rightArrow(), nullptr);
}

// The strip answers the sale, the settings and the language: a finger on a
// discount button and the row paged along outlive each of them, and the
// texts there are take the new language.
TEST_F(DiscountStripTest, a_press_and_the_rows_place_outlive_a_push_a_new_list_and_a_language_switch) {
    GlobalNotifier* g = scope.read(globalNotifierRiver);
    for (int i = 0; i < 8; ++i) g->orderDiscountList.append(storeDiscount(20 + i, 0, 7.5, QStringLiteral("折扣")));
    CashDiscountSlider* strip = place();
    ASSERT_TRUE(test::waitFor([&] { return strip->hasArrows(); }));
    test::settleInput();
    // Raw pointers kept for comparing identity: equal lists later on mean that the very same
    // widgets are still in the row, in the same order.
    const QList<CashDiscountItem*> before = strip->discountButtons();
    ASSERT_EQ(before.size(), 10);
    // Guarded, so it turns null if the button is deleted. Two nulls would compare equal further
    // down, hence the separate check there that the custom button exists.
    QPointer<QWidget> custom = strip->customButton();
    // A push: the desk's order changed state while the first discount is pressed.
    const test::Pressed pressed = test::pressAcross(before.first(), [&] {
        sale->deskInService.state = 1;
        emit sale->changed();
    });
    EXPECT_TRUE(pressed.kept) << "the pressed discount was made anew";
    EXPECT_EQ(pressed.taps, 1);
    // The row paged along, a discount renamed in the settings' answer.
    auto* scroll = strip->findChild<QScrollArea*>(QStringLiteral("discountStripScroll"));
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->horizontalScrollBar();
    // The row must be able to scroll beyond 150, or the bar would clamp the value and the place
    // checked below would prove nothing.
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 150; })) << bar->maximum();
    const test::Scrolled scrolled = test::scrollThenReload(bar, 150, [&] {
        // Only the name changes while the id stays 2, so the discount must keep its button and
        // show the new name on it.
        g->orderDiscountList[1].name = QStringLiteral("立减五元");
        emit g->changed();
    });
    EXPECT_EQ(scrolled.after, 150);
    EXPECT_EQ(strip->discountButtons(), before);
    EXPECT_EQ(before[1]->spec().name, QStringLiteral("立减五元"));
    // English: the same buttons, their texts in English.
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    EXPECT_EQ(strip->discountButtons(), before) << "the switch made the buttons anew";
    EXPECT_EQ(strip->customButton(), custom.data());
    ASSERT_NE(strip->customButton(), nullptr);
    EXPECT_EQ(strip->customButton()->spec().text, t().checkstand.cashDiscount.customName);
    EXPECT_EQ(before.first()->spec().optionText,
              getCashDiscountOptionName(g->orderDiscountList.first(), CurrencyFormat::symbolByRef(&scope)));
    // The new texts may change the widths of the buttons, yet the row must not jump back to its
    // start.
    EXPECT_EQ(bar->value(), 150);
}

class ItemDiscountRowTest : public DiscountStripTest {
protected:
    // Opens the add-goods dialog for these goods. The goods discount list has to be filled before
    // the call, as the tests below do.
    GoodsAddDialog* openFor(const GoodsDetailModel& g) {
        configure(g);
        openGoodsAddDialog(page(), {});
        auto* d = topDialog<GoodsAddDialog>();
        // An EXPECT, since ASSERT cannot be used in a function that returns a value. On failure
        // the caller gets a null pointer.
        EXPECT_NE(d, nullptr);
        test::spin(30ms);
        return d;
    }
};

TEST_F(ItemDiscountRowTest, offers_the_goods_discounts_and_chooses_drops_and_asks_reasons) {
    GlobalNotifier* g = scope.read(globalNotifierRiver);
    StoreCashierDiscountItem mine = storeDiscount(11, 0, 9, QStringLiteral("单品九折"));
    // Discounts are matched to goods by id: the dialog below is for goods 1, so 11 and 13 are
    // offered and 12, meant for goods 99, is not.
    mine.goodsIds = QList<qint64>{1};
    StoreCashierDiscountItem other = storeDiscount(12, 1, 2, QStringLiteral("别的"));
    other.goodsIds = QList<qint64>{99};
    StoreCashierDiscountItem reasoned = storeDiscount(13, 2, 0, QStringLiteral("赠送"));
    reasoned.goodsIds = QList<qint64>{1};
    reasoned.reasonOpen = 1;
    reasoned.reason = QList<QString>{QStringLiteral("老顾客")};
    g->goodsDiscountList = {mine, other, reasoned};

    GoodsAddDialog* d = openFor(plainGoods(1, QStringLiteral("奶茶"), 12));
    ASSERT_EQ(d->offeredItemDiscounts().size(), 2);
    auto* row = d->findChild<GoodsCashDiscountSlider*>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isVisible());

    // Calls the dialog's handler directly, so this test covers the rules of choosing and not the
    // way from button to dialog.
    d->onItemDiscountTapped(mine);
    ASSERT_TRUE(test::waitFor([&] { return sale->goodsDetail.selectedDiscount.has_value(); }));
    EXPECT_EQ(sale->goodsDetail.selectedDiscount->id, 11);
    d->onItemDiscountTapped(mine);
    ASSERT_TRUE(test::waitFor([&] { return !sale->goodsDetail.selectedDiscount.has_value(); })) << "the same again drops it";

    d->onItemDiscountTapped(reasoned);
    auto* reason = topDialog<CashDiscountReasonDialog>();
    ASSERT_NE(reason, nullptr) << "a discount with reasons asks first";
    // Nothing may be chosen while the reason dialog is still open.
    EXPECT_FALSE(sale->goodsDetail.selectedDiscount.has_value());
    navigator->pop();  // cancelled: the old choice stays
    test::spin(30ms);
    EXPECT_FALSE(sale->goodsDetail.selectedDiscount.has_value());
}

// The buttons are the shared item-discount buttons, brought up to date in
// place: a tap chooses its discount and the same button (under the finger)
// takes the mark and the chosen width; a tap on the mark drops it again.
TEST_F(ItemDiscountRowTest, a_tapped_button_stays_and_takes_the_mark_in_place) {
    GlobalNotifier* g = scope.read(globalNotifierRiver);
    StoreCashierDiscountItem a = storeDiscount(11, 0, 8.5, QStringLiteral("单品八五折"));
    a.goodsIds = QList<qint64>{1};
    StoreCashierDiscountItem b = storeDiscount(12, 1, 2, QStringLiteral("立减两元"));
    b.goodsIds = QList<qint64>{1};
    g->goodsDiscountList = {a, b};
    // The language setting is shared by the whole process and another test switches it to English,
    // while the option text checked here is Chinese.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    GoodsAddDialog* d = openFor(plainGoods(1, QStringLiteral("奶茶"), 12));
    auto* row = d->findChild<GoodsCashDiscountSlider*>();
    ASSERT_NE(row, nullptr);
    const QList<CashDiscountItem*> buttons = row->findChildren<CashDiscountItem*>();
    ASSERT_EQ(buttons.size(), 2);
    // Guarded pointers, so a button that was deleted and replaced shows up as null instead of
    // dangling.
    QPointer<CashDiscountItem> first = buttons[0];
    QPointer<CashDiscountItem> second = buttons[1];
    EXPECT_EQ(first->discount().id, 11);
    EXPECT_EQ(first->spec().optionText, QStringLiteral("8.5折"));
    EXPECT_EQ(first->width(), 82);

    emit first->tapped();
    ASSERT_TRUE(test::waitFor([&] { return sale->goodsDetail.selectedDiscount.has_value(); }));
    EXPECT_EQ(sale->goodsDetail.selectedDiscount->id, 11);
    // The dialog's choice is set before the row is redrawn, so the row's own change needs a wait
    // of its own. The object name tells a chosen button from a plain one.
    ASSERT_TRUE(test::waitFor([&] { return first && first->objectName() == u"chosenGoodsDiscount"; }));
    EXPECT_EQ(row->findChildren<CashDiscountItem*>(), (QList<CashDiscountItem*>{first, second}))
        << "the same buttons, none made anew";
    // The plain 82 plus 19, the same 19 that the button gets as right padding for its mark.
    EXPECT_EQ(first->width(), 101) << "the chosen width";
    EXPECT_EQ(first->spec().rightPadding, 19);
    auto* mark = first->findChild<KeloTapArea*>(QStringLiteral("goodsDiscountCheck"));
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->isVisible());

    // The mark covers part of the button and would take the tap itself, so it passes it on as the
    // button's. The id is already chosen, so this drops it.
    emit mark->tapped();
    ASSERT_TRUE(test::waitFor([&] { return !sale->goodsDetail.selectedDiscount.has_value(); }));
    ASSERT_TRUE(test::waitFor([&] { return first && first->objectName() == u"goodsDiscount"; }));
    EXPECT_EQ(first->width(), 82);
    // The mark is hidden and not deleted, so the pointer taken above is still good.
    EXPECT_FALSE(mark->isVisible());
    EXPECT_TRUE(second) << "the other button stays too";
}

TEST_F(ItemDiscountRowTest, screenshots) {
    GlobalNotifier* g = scope.read(globalNotifierRiver);
    StoreCashierDiscountItem a = storeDiscount(11, 0, 8.5, QStringLiteral("单品八五折"));
    a.goodsIds = QList<qint64>{1};
    StoreCashierDiscountItem b = storeDiscount(12, 1, 2, QStringLiteral("立减两元"));
    b.goodsIds = QList<qint64>{1};
    // A second colour, so that the shot shows each button in its own.
    b.color = QStringLiteral("00B42A");
    g->goodsDiscountList = {a, b};
    shootBothLanguages(QStringLiteral("goods_add_item_discounts"), [&] {
        GoodsAddDialog* d = openFor(plainGoods(1, QStringLiteral("奶茶"), 12));
        // Choosing one discount puts the mark and the wider button in the shot, next to a plain
        // one.
        d->onItemDiscountTapped(a);
    });
    shootBothLanguages(QStringLiteral("discount_strip"), [&] {
        place();
        // The strip is no dialog: the shot's dialog count stays 0.
    });
}

}  // namespace
}  // namespace goods_dialog_test
