// The settlement goods column: the lines it shows the customer display, made
// from the confirm answer and the cart's lines, and the way back to the menu.
#include "settlement_page_test_support.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/desk/desk_detail/desk_order_goods_ls_for_render.h"
#include "pages/desk/desk_detail/desk_order_shopping_bag_ls.h"
#include "i18n/locale_settings.h"
#include "utils/format/currency_format.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include "provider/app_wide/settle_cart_type.h"
#include "widgets/common/kelo_button.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/settlement/page/discount/single_cashier_discount_config.h"
#include "pages/settlement/page/goods/settlement_goods_column.h"
#include "pages/settlement/page/order_settlement.h"
#include "pages/settlement/page/settlement_checkout.h"
#include "pages/settlement/flow/checkout_services.h"

using namespace kelo;
using namespace Qt::StringLiterals;

namespace settlement_goods_column_test {

// Starts from the sale's blank line, so that the fields not set here keep its defaults. The count
// of 1 matters: where a test confirms another count, a shown 2 or 3 can only have come from the
// answer.
GoodsCartStruct cartLine(qint64 id, const char* md5, const char* name) {
    GoodsCartStruct line = CheckStandNotifier::pureCartGoods();
    line.id = id;
    line.md5 = QString::fromLatin1(md5);
    line.goodsName = QString::fromUtf8(name);
    line.number = 1;
    line.unitPrice = 12.5;
    return line;
}

// Gives no discount price and no confirmed unit price; a test that needs them sets them itself.
// The default price equals that of cartLine, so the two sides differ in price only where a test
// asks for it.
AssistantConfirmOrderGoods confirmed(const char* md5, const char* name, qint64 total, double price = 12.5) {
    AssistantConfirmOrderGoods g;
    g.md5 = QString::fromLatin1(md5);
    g.name = QString::fromUtf8(name);
    g.total = total;
    g.price = price;
    return g;
}

// One line as "name xcount unit-price", with the confirmed figures when set.
std::string summary(const QList<GoodsCartStruct>& lines) {
    QStringList out;
    for (const GoodsCartStruct& l : lines) {
        // QString::number writes a double without trailing zeros, so 12.5 reads "12.5" and 11.0
        // reads "11"; the expected texts rely on that.
        QString s = l.goodsName + u" x" + QString::number(l.number) + u" @" + QString::number(l.unitPrice);
        // The two optional figures are written only when set. An expected "Milk tea x1 @12.5"
        // therefore also proves that neither was filled in.
        if (l.discountPrice) s += u" -" + QString::number(*l.discountPrice);
        if (l.goodsUnitPrice) s += u" u" + QString::number(*l.goodsUnitPrice);
        out << s;
    }
    return out.join(u" | ").toStdString();
}

// The answer decides which lines are shown, in which order and with which count; the cart only
// supplies the line an md5 belongs to. With m9 and m2 confirmed, m9 finds nothing and drops out,
// and m2 gives "Latte x1 @12.5".
TEST(SettlementDisplayLines, each_confirmed_goods_takes_the_cart_line_of_its_md5_or_is_left_out) {
    AssistantConfirmOrderGoods priced = confirmed("m1", "Milk tea", 3);
    priced.discountPrice = 1.5;
    priced.goodsUnitPrice = 11;
    // The deal has an empty md5, so no cart line can be found for it. The isExchangeGoods flag of
    // 1 is what gets it a line built from the answer alone, where other unmatched goods disappear.
    AssistantConfirmOrderGoods deal = confirmed("", "Egg tart", 2, 3.5);
    deal.isExchangeGoods = 1;
    deal.goodsId = 77;
    deal.optionName = u"Small"_s;
    deal.unit = u"pc"_s;
    // The third line has id 0. Its md5 does match the confirmed m0, so the case that leaves it out
    // tests the id and not a failed lookup.
    const QList<GoodsCartStruct> cart = {cartLine(1, "m1", "Milk tea"), cartLine(2, "m2", "Latte"), cartLine(0, "m0", "Unsaved")};
    const struct {
        const char* name;
        QList<AssistantConfirmOrderGoods> goods;
        const char* shown;
    } cases[] = {
        {"a line takes the confirmed count and prices", {priced}, "Milk tea x3 @12.5 -1.5 u11"},
        {"an md5 twice is shown twice, each with its count", {confirmed("m1", "Milk tea", 1), confirmed("m1", "Milk tea", 2)},
         "Milk tea x1 @12.5 | Milk tea x2 @12.5"},
        {"goods without a cart line are left out", {confirmed("m9", "Gone", 1), confirmed("m2", "Latte", 1)}, "Latte x1 @12.5"},
        {"a line without an id is left out", {confirmed("m0", "Unsaved", 1)}, ""},
        {"an add-on deal goods is made from the answer", {deal}, "Egg tart x2 @3.5"},
        {"no answer goods, no lines", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<GoodsCartStruct> shown = settlementDisplayLines(c.goods, cart);
        EXPECT_EQ(summary(shown), c.shown);
    }
    // Checks the fields the summary does not print. The answer's price fills originalPrice as well
    // as the unit price, and optionName becomes specName. The id stays 0 and the line is still
    // shown, so the rule that drops lines without an id holds for cart lines only.
    const QList<GoodsCartStruct> made = settlementDisplayLines({deal}, cart);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].goodsId, 77);
    EXPECT_EQ(made[0].originalPrice, 3.5);
    EXPECT_EQ(made[0].specName, u"Small"_s);
    EXPECT_EQ(made[0].unit, u"pc"_s);
    EXPECT_EQ(made[0].weightUnit, 3);
    EXPECT_EQ(made[0].id, 0);
    // One cart list serves all the cases, and the confirmed counts of 2 and 3 must land in copies.
    // A count written through to the list would show here.
    EXPECT_EQ(summary(cart), "Milk tea x1 @12.5 | Latte x1 @12.5 | Unsaved x1 @12.5") << "the cart's lines are not changed";
}


// The map is filled in reading order, a meal before its parts, and a later entry replaces an
// earlier one with the same uuid. In the last case u1 is first "first" and then, from the part,
// "part", which stays.
TEST(ServerRemarkMap, each_uuid_gets_its_non_blank_remark_parts_after_their_meal) {
    auto goods = [](const char* uuid, const char* remark, QList<AssistantConfirmOrderGoods> parts = {}) {
        AssistantConfirmOrderGoods g;
        g.uuid = QString::fromLatin1(uuid);
        g.remark = QString::fromUtf8(remark);
        g.subOrderGoods = parts;
        return g;
    };
    const struct {
        const char* name;
        QList<AssistantConfirmOrderGoods> goods;
        // QHash compares without regard to order, so a case proves which remark each uuid ends up
        // with. Blank remarks must be missing from the map altogether: an entry with an empty text
        // would make the comparison fail.
        QHash<QString, QString> map;
    } cases[] = {
        {"a remark is kept untrimmed", {goods("u1", " less ice ")}, {{u"u1"_s, u" less ice "_s}}},
        {"a blank remark is left out", {goods("u1", "  "), goods("u2", "")}, {}},
        {"a set meal's parts are read", {goods("u1", "", {goods("p1", "no sugar")})}, {{u"p1"_s, u"no sugar"_s}}},
        {"a later uuid wins, parts after their meal",
         {goods("u1", "first", {goods("u1", "part")}), goods("u2", "b")},
         {{u"u1"_s, u"part"_s}, {u"u2"_s, u"b"_s}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(serverRemarkMapFromConfirmGoods(c.goods), c.map);
    }
}

// Stands in for the customer display: what the page sends is recorded here, so a test can read it
// back in the form the display gets. It also holds the sale, through which the tests fill the cart
// before a page is opened.
class SettlementGoodsColumnTest : public test::SettlementScreenTest {
protected:
    void SetUp() override {
        SettlementScreenTest::SetUp();
        // The link records the key of each message in the order sent, but keeps the payload only
        // for the goods. A test can thus ask whether some other message, such as closeBusy, was
        // sent at all.
        scope.read(secondScreenUtils)->setLink([this](const QString& key, const QVariantMap& value) {
            if (key == u"settlementGoods") goodsMessages << value;
            keys << key;
        });
        // The pointer is borrowed from the scope; the fixture never deletes it.
        sale = scope.read(checkStandNotifierRiver);
    }
    // The lines of the last goods message, as the display reads them.
    QList<GoodsCartStruct> displayedLines() const {
        QList<GoodsCartStruct> out;
        // QList::last needs a non-empty list, so a page that has sent nothing yields no lines
        // here.
        if (goodsMessages.isEmpty()) return out;
        // The lines travel as JSON text under "data", not as a nested value, so the text is parsed
        // first and each element is then read back into a cart line.
        const Json lines = Json::parse(goodsMessages.last().value(u"data"_s).toString().toUtf8()).value();
        for (const Json& line : lines.toArray()) out << GoodsCartStruct::fromJson(line).value();
        return out;
    }

    CheckStandNotifier* sale = nullptr;
    QList<QVariantMap> goodsMessages;
    QStringList keys;
};

TEST_F(SettlementGoodsColumnTest, the_display_gets_the_sales_lines_with_the_confirmed_figures_once_there_are_any) {
    answer(test::kConfirmPath, confirmAnswer());  // Milk tea x2 (md5-1)
    for (bool inCart : {false, true}) {
        SCOPED_TRACE(inCart);
        // Both the messages and the cart are emptied for each round, so that what a round finds
        // was sent by its own page.
        goodsMessages.clear();
        sale->shoppingBagList.clear();
        if (inCart) sale->shoppingBagList = {cartLine(1, "md5-1", "Milk tea")};
        OrderSettlement* page = openSettlementPage();
        // That nothing was sent can only be seen by giving a message time to arrive; an immediate
        // check would pass even if one were on its way.
        test::spin(std::chrono::milliseconds(50));
        if (!inCart) {
            EXPECT_TRUE(goodsMessages.isEmpty()) << "no line of the sale: nothing is sent";
        } else {
            ASSERT_FALSE(goodsMessages.isEmpty());
            EXPECT_EQ(goodsMessages.last().keys(), QStringList{u"data"_s});
            // The cart line has count 1 and no confirmed figures. The count of 2, the discount of
            // 1 and the unit price of 12.5 all come from the answer for md5-1.
            EXPECT_EQ(summary(displayedLines()), "Milk tea x2 @12.5 -1 u12.5") << "the count and prices of the answer";
            EXPECT_EQ(sale->shoppingBagList.first().number, 1) << "the cart keeps its own line";
        }
        // The page is taken down before the next round changes the cart, so two pages never listen
        // to the same sale.
        stack.removeRouteOf(page);
        test::flushDeletes();
    }
}

// The rows are the cart line views of the shown lines: the amount is the
// unit price times the confirmed count (or the weight), or the line's own
// price once an item discount holds it; a line priced twice shows twice.
TEST_F(SettlementGoodsColumnTest, each_row_shows_its_line_with_the_amount_of_its_kind) {
    GoodsCartStruct plain = cartLine(1, "m1", "Milk tea");
    // The amount follows the weight: 10 × 1.5 = 15. The confirmed count of 1 plays no part in it.
    GoodsCartStruct weighed = cartLine(2, "m2", "Nuts");
    weighed.goodsType = 2;
    weighed.weightValue = 1.5;
    weighed.weightUnit = 1;
    weighed.unitPrice = 10;
    // The meal's own price of 30 is the amount. Its parts cost 12.5 each by cartLine's default,
    // and adding them would give 55.
    GoodsCartStruct meal = cartLine(3, "m3", "Lunch set");
    meal.goodsType = 1;
    meal.unitPrice = 30;
    meal.subCartItem = QList<GoodsCartStruct>{cartLine(31, "m31", "Rice"), cartLine(32, "m32", "Soup")};
    // Holds a total of 25 and a real price of 20 at once, so the amount shown tells which of them
    // is taken: 20, while there is a real price.
    GoodsCartStruct discounted = cartLine(4, "m4", "Latte");
    discounted.goodsCashDiscountInfo = AssistantCashierDiscountJoinGoods{};
    discounted.goodsCashDiscountInfo->discountType = 1;
    discounted.goodsCashDiscountInfo->discountValue = 5;
    discounted.totalPrice = 25;
    discounted.realPrice = 20;
    // The same line with the real price unset, which makes the row fall back to the total.
    GoodsCartStruct discountedNoReal = discounted;
    discountedNoReal.realPrice.reset();
    // The coupon's discount of 4 must not lower the row's amount: 2 × 12.5 = 25 is shown, not 21,
    // and the coupon appears as a tag.
    GoodsCartStruct coupon = cartLine(5, "m5", "Cake");
    coupon.tiktokCouponInfo = TiktokVerifySelectedCoupon{};
    coupon.tiktokCouponInfo->title = u"Cake voucher"_s;
    coupon.thirdCouponDiscount = 4;
    const struct {
        const char* name;
        GoodsCartStruct line;
        QList<AssistantConfirmOrderGoods> goods;
        const char* amounts;  // one per row
        const char* counts;
        const char* extra;    // an object that must show in the row
    } cases[] = {
        {"plain: unit price times the confirmed count", plain, {settlement_goods_column_test::confirmed("m1", "Milk tea", 2)}, "25", "x 2", "lineName"},
        {"weighed: unit price times the weight", weighed, {settlement_goods_column_test::confirmed("m2", "Nuts", 1)}, "15", "", "thumbBadge"},
        {"set meal: with its parts", meal, {settlement_goods_column_test::confirmed("m3", "Lunch set", 1)}, "30", "x 1", "setMealPart"},
        {"item discount: the line's real price", discounted, {settlement_goods_column_test::confirmed("m4", "Latte", 2)}, "20", "x 2", "cashDiscountTag"},
        {"item discount without a real price: its total", discountedNoReal, {settlement_goods_column_test::confirmed("m4", "Latte", 2)}, "25", "x 2",
         "cashDiscountAmount"},
        {"own coupon: unit price times count, with the coupon", coupon, {settlement_goods_column_test::confirmed("m5", "Cake", 2)}, "25", "x 2",
         "tiktokCouponTag"},
        {"md5 twice: each row with its own count", plain, {settlement_goods_column_test::confirmed("m1", "Milk tea", 1), settlement_goods_column_test::confirmed("m1", "Milk tea", 2)},
         "12.5 | 25", "x 1 | x 2", "lineAmount"},
    };
    // The symbol is cut off each amount before comparing, so the expected texts hold only the
    // figures, whatever symbol the scope's currency has.
    const QString symbol = CurrencyFormat::symbolByRef(&scope);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the shared answer and swaps only its goods, so the rest of it remains an answer
        // the page can read.
        OrderConfirmInterface a = OrderConfirmInterface::fromJson(confirmAnswer()).value();
        a.data->goods = c.goods;
        answer(test::kConfirmPath, a.toJson());
        // The answer and the cart are both in place before the page opens, because the rows are
        // read right after opening, with no wait.
        sale->shoppingBagList = {c.line};
        OrderSettlement* page = openSettlementPage();
        QStringList amounts, counts;
        for (CsOrderGoods* row : page->goods()->rows()) {
            // A row and its view are two objects. The view is checked first because the lookups
            // below go through it.
            ASSERT_NE(row->item(), nullptr);
            EXPECT_TRUE(row->isVisible());
            QString amount = row->item()->findChild<QLabel*>(u"lineAmount"_s)->text();
            EXPECT_TRUE(amount.startsWith(symbol)) << amount.toStdString();
            amounts << amount.mid(symbol.size());
            counts << row->item()->findChild<QLabel*>(u"lineCount"_s)->text();
            EXPECT_TRUE(row->item()->findChild<QWidget*>(QString::fromLatin1(c.extra))) << c.extra;
        }
        EXPECT_EQ(amounts.join(u" | ").toStdString(), c.amounts);
        // An empty expected text means the count is not compared, as for the weighed line, whose
        // amount does not depend on it.
        if (*c.counts) {
            EXPECT_EQ(counts.join(u" | ").toStdString(), c.counts);
        }
        EXPECT_EQ(sale->shoppingBagList.first().number, 1) << "the cart's line keeps its own count";
        // Rice and Soup must each have a row of their own; the check in the loop above would be
        // content with one.
        if (c.line.goodsType == 1) {
            EXPECT_EQ(page->goods()->rows().first()->item()->findChildren<QWidget*>(u"setMealPart"_s).size(), 2);
        }
        stack.removeRouteOf(page);
        test::flushDeletes();
    }
}

// The row of the line being edited is highlighted; an add-on deal goods,
// which is no cart line, never is.
TEST_F(SettlementGoodsColumnTest, the_row_of_the_edited_line_is_highlighted) {
    AssistantConfirmOrderGoods deal = settlement_goods_column_test::confirmed("", "Egg tart", 1, 3.5);
    deal.isExchangeGoods = 1;
    OrderConfirmInterface a = OrderConfirmInterface::fromJson(confirmAnswer()).value();
    a.data->goods = {settlement_goods_column_test::confirmed("m1", "Milk tea", 1), settlement_goods_column_test::confirmed("m2", "Latte", 1), deal};
    answer(test::kConfirmPath, a.toJson());
    sale->shoppingBagList = {cartLine(1, "m1", "Milk tea"), cartLine(2, "m2", "Latte")};
    OrderSettlement* page = openSettlementPage();
    const struct {
        qint64 editing;
        const char* lit;
    } cases[] = {{-1, "000"}, {0, "100"}, {1, "010"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.editing);
        // The index is a plain field and setting it announces nothing, so the signal is sent by
        // hand. The rows are read straight afterwards, which means the highlight must be updated
        // while the signal is handled. An index of -1 stands for no line.
        sale->currentEditingCartIndex = c.editing;
        emit sale->changed();
        QString lit;
        for (CsOrderGoods* row : page->goods()->rows()) lit += row->item()->highlighted() ? u'1' : u'0';
        EXPECT_EQ(lit.toStdString(), c.lit);
    }
    stack.removeRouteOf(page);
    test::flushDeletes();
}

// After each confirm the first line that can take an item discount is
// opened for it: lines with a group-buy coupon, open items and add-on deal
// goods are passed over; with none left nothing is opened.
TEST_F(SettlementGoodsColumnTest, each_confirm_opens_the_first_line_that_can_take_an_item_discount) {
    GoodsCartStruct coupon = cartLine(1, "m1", "Cake");
    coupon.tiktokCouponInfo = TiktokVerifySelectedCoupon{};
    GoodsCartStruct open = cartLine(2, "m2", "Open item");
    // This goodsId is what makes the line an open item; it has no coupon, so the case shows that
    // the id alone rules it out.
    open.goodsId = -100;
    GoodsCartStruct tea = cartLine(3, "m3", "Milk tea");
    tea.goodsId = 7;
    AssistantConfirmOrderGoods deal = settlement_goods_column_test::confirmed("", "Egg tart", 1, 3.5);
    deal.isExchangeGoods = 1;
    // The name is a filler: a row finds its cart line by md5 alone.
    const auto priced = [](const char* md5) { return settlement_goods_column_test::confirmed(md5, "x", 1); };
    const struct {
        const char* name;
        QList<AssistantConfirmOrderGoods> goods;
        qint64 opened;  // the bag index, -1 none
        const char* lit;  // the highlighted rows
    } cases[] = {
        {"a plain first line", {priced("m3"), priced("m1")}, 2, "10"},
        {"past a coupon and an open item", {deal, priced("m1"), priced("m2"), priced("m3")}, 2, "0001"},
        {"none qualifies", {priced("m1"), priced("m2"), deal}, -1, "000"},
    };
    const auto lit = [](OrderSettlement* page) {
        std::string out;
        for (CsOrderGoods* row : page->goods()->rows()) out += row->item()->highlighted() ? '1' : '0';
        return out;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OrderConfirmInterface a = OrderConfirmInterface::fromJson(confirmAnswer()).value();
        a.data->goods = c.goods;
        answer(test::kConfirmPath, a.toJson());
        sale->shoppingBagList = {coupon, open, tea};
        OrderSettlement* page = openSettlementPage();
        // The discount panel's state belongs to this page's checkout, so it is fetched anew for
        // each page and not used once the page is removed.
        SingleCashierDiscountConfig* config = page->checkout()->env().singleDiscount;
        ASSERT_NE(config, nullptr);
        if (c.opened >= 0) {
            // The line is opened some time after the page, so index and highlight are waited for.
            // Comparing the md5 as well shows that the panel holds the line itself and not merely
            // its number.
            EXPECT_TRUE(test::waitFor([&] { return config->index() == c.opened; })) << config->index();
            EXPECT_EQ(config->line().md5, sale->shoppingBagList[c.opened].md5);
            EXPECT_TRUE(test::waitFor([&] { return lit(page) == c.lit; })) << lit(page);
        } else {
            // With no line to open there is no event to wait for. The pause gives a wrong choice
            // time to show before the index is checked.
            test::spin(std::chrono::milliseconds(100));
            EXPECT_EQ(config->index(), -1);
            EXPECT_EQ(lit(page), c.lit);
        }
        stack.removeRouteOf(page);
        test::flushDeletes();
    }
}

// The cashier's line stays through the sale's own changes; a build from
// what the lines are made from (new add-on offers or a choice among them, a
// new answer) starts the choice again at the first line.
TEST_F(SettlementGoodsColumnTest, every_build_of_the_lines_starts_the_choice_again_at_the_first_line) {
    OrderConfirmInterface a = OrderConfirmInterface::fromJson(confirmAnswer()).value();
    a.data->goods = {settlement_goods_column_test::confirmed("m1", "Milk tea", 1),
                     settlement_goods_column_test::confirmed("m2", "Latte", 1)};
    answer(test::kConfirmPath, a.toJson());
    sale->shoppingBagList = {cartLine(1, "m1", "Milk tea"), cartLine(2, "m2", "Latte")};
    OrderSettlement* page = openSettlementPage();
    SingleCashierDiscountConfig* config = page->checkout()->env().singleDiscount;
    ASSERT_NE(config, nullptr);
    // The page's own first choice must be finished before the cases start, or it could arrive
    // after the tap and undo it.
    ASSERT_TRUE(test::waitFor([&] { return config->index() == 0 && sale->currentEditingCartIndex == 0; }));
    const struct {
        const char* name;
        // The changes run on one page and build on each other. Choosing an offer writes to
        // exchangeOffers[0], which exists only because the case before it put the offer there, so
        // the order of the cases must be kept.
        std::function<void()> change;
        bool startsAgain;
    } cases[] = {
        {"the sale's count changes", [&] { emit sale->changed(); }, false},
        {"the add-on offers arrive",
         [&] {
             SaleExchangeGoodsListItem offer;
             offer.goodsId = 31;
             offer.goodsName = u"Egg tart"_s;
             page->checkout()->side().exchangeOffers = {offer};
             emit page->checkout()->env().saleChanged->changed();
         },
         true},
        {"an offer is chosen",
         [&] {
             page->checkout()->side().exchangeOffers[0].num = 1;
             emit page->checkout()->env().saleChanged->changed();
         },
         true},
        {"a new answer", [&] { emit page->checkout()->env().checkout.confirm->changed(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cashier takes the second line.
        test::tap(page->goods()->rows().at(1));
        ASSERT_TRUE(test::waitFor([&] { return config->index() == 1 && sale->currentEditingCartIndex == 1; }));
        c.change();
        // The sale signals often for reasons that leave the lines alone, and the cashier's choice
        // must survive that. The check is made at once, since a fresh start would already have set
        // the edited index to -1.
        if (!c.startsAgain) {
            // A start again would have let go of the line at once.
            EXPECT_EQ(sale->currentEditingCartIndex, 1);
            EXPECT_EQ(config->index(), 1);
            continue;
        }
        // Starting again has two steps: the old line is let go of during the signal, giving -1,
        // and the first line is opened later, giving 0. Without the first check, a panel that
        // jumped straight from 1 to 0 would pass too.
        EXPECT_EQ(sale->currentEditingCartIndex, -1) << "let go of at once";
        EXPECT_TRUE(test::waitFor([&] { return config->index() == 0 && sale->currentEditingCartIndex == 0; }))
            << config->index();
    }
    stack.removeRouteOf(page);
    test::flushDeletes();
}

// A long order builds a screenful of rows first and the rest as the list
// is scrolled to its end; a new answer keeps the rows of unchanged lines.
TEST_F(SettlementGoodsColumnTest, a_long_order_builds_its_rows_as_the_list_is_scrolled) {
    OrderConfirmInterface a = OrderConfirmInterface::fromJson(confirmAnswer()).value();
    a.data->goods.clear();
    sale->shoppingBagList.clear();
    for (int i = 0; i < 40; ++i) {
        const QByteArray md5 = "m" + QByteArray::number(i);
        // The ids begin at 1 because a line with id 0 is left out of the shown lines.
        sale->shoppingBagList << cartLine(i + 1, md5.constData(), "Milk tea");
        a.data->goods << settlement_goods_column_test::confirmed(md5.constData(), "Milk tea", 1);
    }
    answer(test::kConfirmPath, a.toJson());
    OrderSettlement* page = openSettlementPage();
    SettlementGoodsList* column = page->goods();
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(column->lineCount(), 40);
    const qsizetype first = column->rows().size();
    EXPECT_GE(first, 5) << "the view is filled";
    EXPECT_LT(first, 40) << "not every row at once";
    // A QPointer turns null when its widget is deleted, so the comparison after the rebuild fails
    // cleanly if the row was replaced.
    QPointer<CsOrderGoods> top = column->rows().first();
    auto* scroll = column->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    // Adding rows makes the content longer and moves the scroll bar's maximum. The bar is
    // therefore sent to the current maximum on every poll until all 40 rows exist.
    EXPECT_TRUE(test::waitFor([&] {
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        return column->rows().size() == 40;
    })) << column->rows().size();
    // Nothing has changed, so the rebuild must keep the first row's widget and also all 40 rows;
    // it may not fall back to the first screenful.
    column->rebuild();
    EXPECT_EQ(column->rows().first(), top.data()) << "an unchanged line keeps its row";
    EXPECT_EQ(column->rows().size(), 40);
    stack.removeRouteOf(page);
    test::flushDeletes();
}

// A new answer with other figures for every line writes them into the rows
// there are: the list stays where the cashier scrolled it, and a press on a
// row that spans the answer ends as the tap it began.
TEST_F(SettlementGoodsColumnTest, a_new_answer_keeps_the_rows_the_scroll_and_a_press_on_a_row) {
    sale->shoppingBagList.clear();
    // Makes an answer with the same 30 md5s and a chosen count for all of them. Going from 1 to 2
    // changes the figures of every row while each row still stands for the same line.
    const auto priced = [&](qint64 total) {
        OrderConfirmInterface a = OrderConfirmInterface::fromJson(confirmAnswer()).value();
        a.data->goods.clear();
        for (int i = 0; i < 30; ++i) {
            const QByteArray md5 = "m" + QByteArray::number(i);
            a.data->goods << settlement_goods_column_test::confirmed(md5.constData(), "Milk tea", total);
        }
        return a;
    };
    for (int i = 0; i < 30; ++i) {
        const QByteArray md5 = "m" + QByteArray::number(i);
        GoodsCartStruct line = cartLine(i + 1, md5.constData(), "Milk tea");
        line.uuid = u"uuid-"_s + QString::number(i);
        sale->shoppingBagList << line;
    }
    answer(test::kConfirmPath, priced(1).toJson());
    OrderSettlement* page = openSettlementPage();
    SettlementGoodsList* column = page->goods();
    auto* scroll = column->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    // All 30 rows are built before anything is compared. Otherwise the list could still be growing
    // when the answer arrives, and the scroll range would shift for that reason.
    ASSERT_TRUE(test::waitFor([&] {
        bar->setValue(bar->maximum());
        return column->rows().size() == 30;
    }));
    QList<QPointer<CsOrderGoods>> rows;
    for (CsOrderGoods* row : column->rows()) rows << row;
    // True only once every row shows the given count, so it doubles as the sign that an answer has
    // reached the whole list.
    const auto counts = [&](const char* text) {
        for (CsOrderGoods* row : column->rows())
            if (row->item()->findChild<QLabel*>(u"lineCount"_s)->text() != QString::fromLatin1(text)) return false;
        return true;
    };
    OrderConfirmRp* confirmRp = page->checkout()->env().checkout.confirm;
    ASSERT_NE(confirmRp, nullptr);
    // The answer is set on the confirm state directly, so it reaches the open page without a
    // request. Half the maximum leaves room both ways, so a jump to the top or to the end would be
    // noticed.
    const auto scrolled = test::scrollThenReload(
        bar, bar->maximum() / 2, [&] { confirmRp->setState(priced(2)); }, [&] { return counts("x 2"); });
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.after, scrolled.before) << "the list stays where it was scrolled";
    for (int i = 0; i < rows.size(); ++i)
        ASSERT_EQ(column->rows().value(i), rows[i].data()) << "row " << i << " is kept";

    // The first row wholly in view is pressed while the next answer arrives.
    CsOrderGoods* target = nullptr;
    // Row positions are taken in the coordinates of the scrolled content, the same scale as the
    // bar's value. A row that begins above the value is cut off at the top and is skipped, so the
    // press lands on a visible part.
    for (CsOrderGoods* row : column->rows())
        if (row->mapTo(scroll->widget(), QPoint()).y() >= bar->value()) {
            target = row;
            break;
        }
    ASSERT_NE(target, nullptr);
    QPointer<CsOrderGoodsItem> item = target->item();
    QSignalSpy taps(item.data(), &KeloTapArea::tapped);
    // The callback runs while the press is held. It waits until the rows show "x 3", so the new
    // figures are in place before the release. A failed ASSERT inside it leaves only the callback,
    // not the test.
    pressAcross(item, [&] {
        confirmRp->setState(priced(3));
        ASSERT_TRUE(test::waitFor([&] { return counts("x 3"); }));
        EXPECT_FALSE(item.isNull()) << "the view under the finger is kept";
    });
    // The tap opens the line, whose row is then lit (a view of its own).
    EXPECT_EQ(taps.size(), 1) << "the press ends as its tap";
    stack.removeRouteOf(page);
    test::flushDeletes();
}

// The footer counts the sale's items (the table order's at a desk), not the
// rows shown; in English the count opens the text, since there is no prefix.
TEST_F(SettlementGoodsColumnTest, the_footer_counts_the_sales_items_beside_back_to_menu) {
    answer(test::kConfirmPath, confirmAnswer());  // one row: Milk tea x2
    const struct {
        const char* name;
        bool desk;
        AppLocale locale;
        const char* text;
    } cases[] = {
        {"counter", false, AppLocale::zh, "共 3 件商品"},
        {"counter in English", false, AppLocale::en, " 3 items"},
        {"desk", true, AppLocale::zh, "共 5 件商品"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LocaleSettings::instance().setLocale(c.locale);
        scope.read(settleCartTypeProvider)->set(c.desk ? 2 : 0);
        // Changing the cart type empties the cart in the background. Filling it before that has
        // finished could lose the line and the count set below.
        ASSERT_TRUE(test::waitFor([&] { return !sale->cartGoodsEmptying; }));
        sale->cartCount = 3;
        sale->shoppingBagList = {fixtureSaleLine()};
        // The table order is filled at the counter too, and the sale's count at a desk, so the
        // footer has to choose by cart type and cannot simply take whichever is there.
        scope.read(deskOrderGoodsLsForRenderProvider)->setState({fixtureSaleLine()});
        scope.read(deskOrderShoppingBagLsProvider)->count = 5;
        OrderSettlement* page = openSettlementPage();
        EXPECT_EQ(page->goods()->lineCount(), 1);
        EXPECT_EQ(page->goods()->itemCountText(), QString::fromUtf8(c.text));
        KeloButton* back = page->goods()->backButton();
        EXPECT_EQ(back->size(), QSize(124, 44));
        EXPECT_EQ(back->text(), t().settlement.goodsList.backToMenu);
        EXPECT_EQ(back->mapTo(page->goods(), QPoint()).x(), 12);
        // Clears the recorded routes so that the one counted after the tap is the button's own.
        routes.routes.clear();
        test::tap(back);
        EXPECT_EQ(routes.routes.size(), 1) << "Back to Menu leaves";
        stack.removeRouteOf(page);
        test::flushDeletes();
    }
    // The locale settings are one shared instance, so the language is put back for the tests that
    // follow.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// Leaving without paying, by the back arrow or Back to Menu: a walk-in's
// server cart is emptied (a member's stays), an order already submitted
// with group-buy coupons in the cart is cancelled at once and the coupons
// freed; at the counter the menu replaces every route, at a desk the page
// goes back to the table, gives up the table's pay state and tells the
// display to stop showing the sale.
TEST_F(SettlementGoodsColumnTest, leaving_without_paying_frees_what_the_visit_held) {
    const QString emptyCart = u"api/store/v1/assistant/cart/empty-cart"_s;
    const QString cancel = u"api/store/v1/assistant/order/cancel"_s;
    const QString deskPayFail = u"api/store/v1/assistant/desk/order-pay-fail"_s;
    const struct {
        const char* name;
        bool desk, member, submittedWithCoupon;
        const char* route;
        bool cartEmptied, cancelled;
    } cases[] = {
        {"a walk-in at the counter", false, false, false, "replace:/checkstand/menu", true, false},
        {"a member at the counter", false, true, false, "replace:/checkstand/menu", false, false},
        {"a submitted order holding a coupon", false, false, true, "replace:/checkstand/menu", true, true},
        // The table's server cart is shared with the other terminals serving
        // it, and nothing this terminal posted waits there.
        {"at a desk", true, false, false, "pop", false, false},
    };
    KeloMenuDatabase* menu = scope.read(keloMenuDatabaseProvider);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRules();
        backend.clearRequests();
        routes.routes.clear();
        keys.clear();
        answer(test::kConfirmPath, confirmAnswer());
        // The submit answer gives order 908 with payFinish false: the order exists but is unpaid,
        // which is the state in which leaving has to cancel it.
        answer(test::kSubmitPath, ok(Json::object({{"orderId", 908}, {"payFinish", false}})));
        for (const QString& path : {emptyCart, cancel, deskPayFail}) backend.addRule({.path = path, .body = ok(Json())});
        scope.read(settleCartTypeProvider)->set(c.desk ? 2 : 0);
        // The sale is shared by the rounds, so table and member are reset to blank ones before the
        // case sets its own. Without that, a member with id 5001 would still be there in the next
        // round.
        sale->deskInService = AssistantDeskItem{};
        if (c.desk) {
            sale->deskInService.id = 7;
            sale->deskInService.state = 2;
        }
        sale->selectedMemberInfo = pureMemberInfo();
        if (c.member) sale->selectedMemberInfo.id = 5001;
        sale->backFromSettlement = !c.desk;  // the opposite of what leaving sets
        // Set to a line on purpose, so that the -1 expected afterwards shows that leaving cleared
        // it.
        sale->currentEditingCartIndex = 0;
        // A new cart type empties the cart by itself; only what the leaving sends counts.
        ASSERT_TRUE(test::waitFor([&] { return !sale->cartGoodsEmptying; }));
        backend.clearRequests();
        TiktokVerifySelectedCoupon coupon;
        coupon.md5 = u"md5-1"_s;
        coupon.certificateId = 4101;
        menu->tiktokVerifyGoodsMap.clear();
        if (c.submittedWithCoupon) menu->tiktokVerifyGoodsSet(coupon);
        OrderSettlement* page = openSettlementPage();
        if (c.submittedWithCoupon) {
            // The order is submitted before leaving, and its id is waited for: the cancel request
            // has to name 908, and until the submit answer is in there is no id to send.
            page->checkout()->env().checkout.request->state().cash = true;
            page->checkout()->env().checkout.submit->orderSubmit();
            ASSERT_TRUE(test::waitFor([&] { return page->checkout()->env().checkout.submit->orderId() == 908; }));
        }

        test::spin(std::chrono::milliseconds(50));
        EXPECT_EQ(backend.requestsTo(emptyCart).size(), 0) << "nothing emptied before leaving";
        // The coupon must still be held after the submit; only then does the empty map checked
        // further down show that leaving freed it.
        ASSERT_EQ(menu->tiktokVerifyGoodsMap.size(), c.submittedWithCoupon ? 1u : 0u);
        page->leave();
        // The route change takes the page and its checkout away at once.
        stack.removeRouteOf(page);
        test::flushDeletes();
        EXPECT_EQ(routes.routes, QStringList{QString::fromLatin1(c.route)});
        EXPECT_EQ(sale->backFromSettlement, !c.desk) << "the menu page sends the display's closeBusy itself only after a desk";
        EXPECT_EQ(sale->currentEditingCartIndex, -1);
        EXPECT_FALSE(menu->cartInfo().onPaying.value_or(false));
        // Where no request is expected, this wait is over at once and proves little. The count is
        // therefore checked again at the end of the round, when the emptying has finished.
        ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(emptyCart).size() == (c.cartEmptied ? 1 : 0); }))
            << "the server cart: " << backend.requestsTo(emptyCart).size();
        ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(cancel).size() == (c.cancelled ? 1 : 0); }))
            << "cancelled without waiting for the page, which is gone";
        if (c.cancelled) {
            const Json body = *backend.requestsTo(cancel).last().bodyJson();
            EXPECT_EQ(body[u"id"].toInt(), 908);
            EXPECT_EQ(body[u"closeType"].toInt(), 8) << "the checkout's unpaid order";
            EXPECT_TRUE(menu->tiktokVerifyGoodsMap.empty()) << "the coupons are free again";
        }
        // The keys were cleared at the start of the round, so a closeBusy found here was sent
        // during this visit.
        EXPECT_EQ(keys.contains(u"closeBusy"_s), c.desk);
        EXPECT_TRUE(test::waitFor([&] { return backend.requestsTo(deskPayFail).size() == (c.desk ? 1 : 0); }))
            << "the table's pay state: " << backend.requestsTo(deskPayFail).size();
        ASSERT_TRUE(test::waitFor([&] { return !sale->cartGoodsEmptying; }));
        // A request that came late, or a second one, would raise the count after the earlier wait
        // had passed; this check catches both.
        EXPECT_EQ(backend.requestsTo(emptyCart).size(), c.cartEmptied ? 1 : 0) << "the server cart emptied";
    }
    menu->tiktokVerifyGoodsMap.clear();
}

}  // namespace settlement_goods_column_test
