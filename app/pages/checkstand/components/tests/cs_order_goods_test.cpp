/*
 * Checks how one cart line is worded, priced and drawn, first through the static functions of
 * CsOrderGoodsItem and then through real widgets in a host window. The rule tests build a line in
 * code, change one field at a time and compare the returned text, amount, width or colour. The
 * widget tests find parts by object name, read the visible texts and sample pixels, and drive
 * changes through the sale state, showLine or the language setting. Several of them also require
 * that the same view object survives a change, because a press in progress would be lost with it.
 * The language is application-wide state, so tests that depend on it set it first.
 */
#include "pages/goods/remark/goods_remark.h"
#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "pages/checkstand/third_party_coupon/third_party_coupon_tag.h"
#include "support/cashier.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_label.h"

#include <QLabel>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;
using bag_test::extra;
using bag_test::line;

namespace {

// Visibility is asked relative to w, so a part that the view keeps but has hidden is left out,
// even when w itself is not on screen. The plain labels come first and the elided ones after them,
// so the order is not the order on screen; callers look texts up or sort them.
QStringList shownTexts(QWidget* w) {
    QStringList out;
    for (auto* l : w->findChildren<QLabel*>()) if (l->isVisibleTo(w)) out << l->text();
    for (auto* l : w->findChildren<KeloElidedLabel*>()) if (l->isVisibleTo(w)) out << l->text();
    return out;
}

// Adds nothing to the shared fixture but gives the widget tests their own suite name. The rule
// tests use plain TEST because the static functions need no window, and so they get no TearDown
// that sets the language back.
class LineViewTest : public bag_test::BagScreenTest {};

TEST(LineViewRules, option_text_joins_spec_attributes_and_add_ons) {
    struct Case {
        QString spec;
        std::optional<QList<GoodsCartExtra>> attrs;
        std::optional<QList<GoodsCartExtra>> addOns;
        QString want;
    };
    // An absent list and an empty one both add nothing, and without a spec the text starts at the
    // first attribute with no slash before it. Attributes never show a number, add-ons do: 2 gives
    // "x2", and a number of 0 is written as "x1".
    const QList<Case> cases{
        {u"大杯"_s, QList<GoodsCartExtra>{extra(u"少冰"_s), extra(u"半糖"_s)}, QList<GoodsCartExtra>{extra(u"珍珠"_s, 2)},
         u"大杯/少冰/半糖/珍珠 x2"_s},
        {u""_s, QList<GoodsCartExtra>{extra(u"Hot"_s), extra(u"Less sugar"_s)}, std::nullopt, u"Hot/Less sugar"_s},
        {u""_s, std::nullopt, std::nullopt, u""_s},
        {u""_s, QList<GoodsCartExtra>{}, QList<GoodsCartExtra>{extra(u"Pearl"_s, 0)}, u"Pearl x1"_s},
        {u"L"_s, std::nullopt, std::nullopt, u"L"_s},
    };
    for (const Case& c : cases) {
        GoodsCartStruct g = line(1, u"Tea"_s, 10);
        g.specName = c.spec;
        g.attrStruct = c.attrs;
        g.ingredientStruct = c.addOns;
        // The expected text is streamed as well, so a failure names the case of the table it came
        // from.
        EXPECT_EQ(CsOrderGoodsItem::optionText(g), c.want) << c.want.toStdString();
    }
}

TEST(LineViewRules, amount_takes_the_last_usable_price_unless_an_item_discount_holds) {
    // The steps below build on each other: each changes one price on this same line and leaves the
    // earlier ones set.
    GoodsCartStruct g = line(1, u"Tea"_s, 10, 2);  // total 20
    g.realPrice = 18;
    // The real price of 18 wins over the total of 20 as soon as it is present.
    EXPECT_DOUBLE_EQ(CsOrderGoodsItem::lineAmount(g, u"menu"_s), 18);
    g.memberPrice = {.memberPrice = 16, .memberPriceUsable = true};
    g.memberCardPrice = {.memberCardPrice = 15, .memberCardPriceUsable = true};
    EXPECT_DOUBLE_EQ(CsOrderGoodsItem::lineAmount(g, u"menu"_s), 15);  // the card price comes last
    // The card price of 15 is still stored, but without its usable flag it is passed over and the
    // member price of 16 counts again.
    g.memberCardPrice.memberCardPriceUsable = false;
    EXPECT_DOUBLE_EQ(CsOrderGoodsItem::lineAmount(g, u"menu"_s), 16);
    // On the settlement pages: unit price × quantity, whatever member price applies.
    g.selfUnitPrice = 9.5;
    // 9.5 × 2 units = 19, although the usable member price of 16 is lower.
    EXPECT_DOUBLE_EQ(CsOrderGoodsItem::lineAmount(g, u"settlement"_s), 19);
    // For a weighed line (goodsType 2) the quantity is the weight and not the count: 12.5 × 1.5 =
    // 18.75, while the count of 1 would give 12.5.
    GoodsCartStruct weighed = line(2, u"Apple"_s, 12.5);
    weighed.goodsType = 2;
    weighed.weightValue = 1.5;
    EXPECT_DOUBLE_EQ(CsOrderGoodsItem::lineAmount(weighed, u"settlementReverse"_s), 18.75);
    // A line with an item cash discount keeps its real (or total) price everywhere.
    g.goodsCashDiscountInfo = AssistantCashierDiscountJoinGoods::none();
    // The mere presence of the discount info switches the rule, even with the values of none(). In
    // the bag the real price of 18 now beats the member price of 16, and on the settlement page it
    // beats the 19 worked out above.
    EXPECT_DOUBLE_EQ(CsOrderGoodsItem::lineAmount(g, u"menu"_s), 18);
    EXPECT_DOUBLE_EQ(CsOrderGoodsItem::lineAmount(g, u"settlement"_s), 18);
    // With the real price gone the line falls back to its total, 10 × 2 = 20.
    g.realPrice.reset();
    EXPECT_DOUBLE_EQ(CsOrderGoodsItem::lineAmount(g, u"menu"_s), 20);
}

TEST(LineViewRules, count_text_by_kind_unit_and_setting) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    struct Case {
        qint64 type;
        double weight;
        qint64 unit;
        QString unitWord;
        bool interactive;
        bool orderUnit;
        QString want;
    };
    // Weighed lines (type 2) ignore both the count of 3 and the unit setting. A whole weight keeps
    // one decimal, so 1 reads "1.0", while 0.25 keeps both of its digits. For counted lines the
    // unit word needs an interactive line, the setting switched on and a type other than set meal;
    // an empty word then becomes "ea". Without a unit the text still ends in a space.
    const QList<Case> cases{
        {2, 1, 1, {}, true, false, u"x 1.0kg"_s},
        {2, 0.25, 0, {}, true, false, u"x 0.25g"_s},
        {2, 2, 2, {}, false, false, u"x 2.0jin (500g)"_s},
        {2, 1.5, 9, {}, true, false, u"x 1.5"_s},  // unknown unit: bare weight
        {0, 0, 0, u"cup"_s, true, true, u"x 3 cup"_s},
        {0, 0, 0, {}, true, true, u"x 3 ea"_s},
        {0, 0, 0, u"cup"_s, false, true, u"x 3 "_s},  // display-only lines never show the unit
        {0, 0, 0, u"cup"_s, true, false, u"x 3 "_s},
        {1, 0, 0, u"cup"_s, true, true, u"x 3 "_s},  // set meals neither
    };
    for (const Case& c : cases) {
        GoodsCartStruct g = line(1, u"X"_s, 1, 3);
        g.goodsType = c.type;
        g.weightValue = c.weight;
        g.weightUnit = c.unit;
        g.unit = c.unitWord;
        EXPECT_EQ(CsOrderGoodsItem::countText(g, c.interactive, c.orderUnit), c.want) << c.want.toStdString();
    }
    // Covers the Chinese unit word, and also leaves the application in Chinese for the tests that
    // follow, since a plain TEST has no TearDown to do so.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    GoodsCartStruct g = line(1, u"X"_s, 1);
    g.goodsType = 2;
    g.weightValue = 1;
    g.weightUnit = 2;
    EXPECT_EQ(CsOrderGoodsItem::countText(g, true, false), u"x 1.0斤"_s);
}

TEST(LineViewRules, discount_tag_label_width_and_colour) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    AssistantCashierDiscountJoinGoods d = AssistantCashierDiscountJoinGoods::none();
    // Kind 0 is a rate out of ten, so 8.5 reads "Pay 8.5/10" in English and "8.5折" in Chinese.
    // Kind 2 further down reads "Free" although the value of 8.5 is still set.
    d.discountType = 0;
    d.discountValue = 8.5;
    EXPECT_EQ(CsOrderGoodsItem::cashDiscountLabel(d), u"Pay 8.5/10"_s);
    // Seven letters and digits and three other characters outside the bag.
    EXPECT_EQ(CsOrderGoodsItem::cashDiscountTagWidth(u"Pay 8.5/10"_s, u"settlement"_s), 102);
    d.discountType = 2;
    EXPECT_EQ(CsOrderGoodsItem::cashDiscountLabel(d), u"Free"_s);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    d.discountType = 0;
    EXPECT_EQ(CsOrderGoodsItem::cashDiscountLabel(d), u"8.5折"_s);
    // Four wide characters take 4 × 12 = 48. The bag adds 36, which makes 84, and the parked-order
    // drawer adds 10, which makes 58.
    EXPECT_EQ(CsOrderGoodsItem::cashDiscountTagWidth(u"会员折扣"_s, u"menu"_s), 84);
    EXPECT_EQ(CsOrderGoodsItem::cashDiscountTagWidth(u"会员折扣"_s, u"stash"_s), 58);
    EXPECT_EQ(CsOrderGoodsItem::discountColor(u"FF0000"_s), QColor(0xFF, 0, 0));
    EXPECT_EQ(CsOrderGoodsItem::discountColor(u""_s), QColor(0x53, 0x69, 0xF8));
    EXPECT_EQ(CsOrderGoodsItem::discountColor(u"red"_s), QColor(0x53, 0x69, 0xF8));
    // This one has the right length and fails on the last character alone, so a check of the
    // length would not be enough.
    EXPECT_EQ(CsOrderGoodsItem::discountColor(u"12345G"_s), QColor(0x53, 0x69, 0xF8));
}

TEST_F(LineViewTest, tags_follow_the_screen_and_the_line) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    // One line carries all four marks, so any difference between the cases comes from the screen
    // key and the interactive flag.
    GoodsCartStruct g = line(1, u"Tea"_s, 10);
    g.isRequired = true;
    g.isTempGoods = true;
    g.isTimePriceGoods = 1;
    g.saleMethod = 2;
    struct Case {
        QString from;
        bool interactive;
        QStringList shown;
        QStringList hidden;
    };
    // A tag that stands in neither list of a case is not checked there: the interactive settlement
    // case, for instance, says nothing about "Mkt" or "Excl".
    const QList<Case> cases{
        {u"menu"_s, true, {u"Req'd"_s, u"Temp"_s, u"Mkt"_s, u"Excl"_s}, {}},
        {u"stash"_s, true, {u"Mkt"_s, u"Excl"_s}, {u"Req'd"_s, u"Temp"_s}},
        {u"settlement"_s, true, {u"Temp"_s}, {u"Req'd"_s}},
        {u"settlement"_s, false, {u"Mkt"_s}, {u"Temp"_s, u"Req'd"_s}},  // the customer display
    };
    for (const Case& c : cases) {
        // orderUnit is given so that the line does not read the setting from the global state.
        auto* item = place(new CsOrderGoodsItem(g, {.from = c.from, .orderUnit = false}, c.interactive, 0, host));
        const QStringList texts = shownTexts(item);
        for (const QString& s : c.shown) EXPECT_TRUE(texts.contains(s)) << c.from.toStdString() << " " << s.toStdString();
        for (const QString& s : c.hidden) EXPECT_FALSE(texts.contains(s)) << c.from.toStdString() << " " << s.toStdString();
        // Deleting the view also takes it out of the host's layout, so the next case is laid out
        // alone.
        delete item;
    }
}

TEST_F(LineViewTest, set_meal_lists_its_parts_and_no_options_of_its_own) {
    GoodsCartStruct meal = line(5, u"午市套餐"_s, 38);
    meal.goodsType = 1;
    // The meal gets a spec on purpose: without one, the missing option label below would prove
    // nothing.
    meal.specName = u"标准"_s;
    GoodsCartStruct a = line(51, u"鸡腿饭"_s, 0);
    a.specName = u"大份"_s;
    a.uuid = u"part-a"_s;
    GoodsCartStruct b = line(52, u"柠檬茶"_s, 0);
    b.attrStruct = QList<GoodsCartExtra>{extra(u"少冰"_s)};
    b.uuid = u"part-b"_s;
    meal.subCartItem = QList<GoodsCartStruct>{a, b};
    // The remark map has a text for part b and one for the meal itself, but none for part a. With
    // remarks shown and read-only, part b gets a remark, part a has nothing to show, and the
    // meal's own text is not drawn as a row.
    auto* row = place(new CsOrderGoods(meal, {.from = u"settlement"_s, .showRemark = true,
                                              .remarkMap = QHash<QString, QString>{{u"part-b"_s, u"去冰"_s}, {meal.uuid, u"整单"_s}},
                                              .remarkEditable = false},
                                       host));
    EXPECT_EQ(row->findChildren<QWidget*>(u"setMealPart"_s).size(), 2);
    EXPECT_TRUE(row->findChildren<QLabel*>(u"lineOptions"_s).isEmpty());
    EXPECT_TRUE(row->findChildren<GoodsRemark*>(u"lineRemark"_s).isEmpty());  // no remark row of its own
    const auto partRemarks = row->findChildren<GoodsRemark*>(u"partRemark"_s);
    ASSERT_EQ(partRemarks.size(), 1);  // only the part with a text, the map being read-only
    EXPECT_EQ(partRemarks[0]->shownText(), u"去冰"_s);
}

TEST_F(LineViewTest, remark_row_rules) {
    GoodsCartStruct g = line(1, u"Tea"_s, 10);
    struct Case {
        CsOrderGoodsArgs args;
        bool interactive;
        bool shown;
    };
    // Keyed by the line's uuid, with a text of two spaces, to show that white space alone counts
    // as no remark.
    const QHash<QString, QString> blank{{g.uuid, u"  "_s}};
    // The row needs showRemark, an interactive line and a line that was not returned. A blank
    // remark hides it only when it is read-only; an editable one stays so that a text can be
    // entered.
    const QList<Case> cases{
        {{.from = u"settlement"_s, .showRemark = true}, true, true},
        {{.from = u"settlement"_s, .showRemark = false}, true, false},
        {{.from = u"settlement"_s, .showRemark = true}, false, false},
        {{.from = u"settlementReverse"_s, .showRemark = true, .reverseStatus = -1}, true, false},
        {{.from = u"settlement"_s, .showRemark = true, .remarkMap = blank, .remarkEditable = false}, true, false},
        {{.from = u"settlement"_s, .showRemark = true, .remarkMap = blank, .remarkEditable = true}, true, true},
    };
    for (const Case& c : cases) {
        auto* item = place(new CsOrderGoodsItem(g, c.args, c.interactive, 0, host));
        // Each view here is new and makes a part only when it first shows it, so finding no such
        // child is enough to say that the row is absent.
        EXPECT_EQ(!item->findChildren<GoodsRemark*>(u"lineRemark"_s).isEmpty(), c.shown);
        delete item;
    }
}

TEST_F(LineViewTest, highlight_follows_the_line_being_edited_and_a_tap_runs_once) {
    int taps = 0;
    auto* row = place(new CsOrderGoods(line(1, u"Tea"_s, 10),
                                       {.from = u"deskDiscount"_s, .onTap = [&] { ++taps; }, .selectable = true, .index = 2},
                                       host));
    EXPECT_FALSE(row->item()->highlighted());
    // Setting the index alone tells nobody; the row hears of it through the notification. That one
    // is debounced, by 1 ms in this fixture, so the result has to be waited for and cannot be read
    // on the next line.
    sale->currentEditingCartIndex = 2;
    sale->notifyListenersDebounced();
    ASSERT_TRUE(test::waitFor([&] { return row->item()->highlighted(); }));
    EXPECT_EQ(test::pixel(row->item(), {300, 4}), QColor(0xEE, 0xF0, 0xFE));
    test::tap(row->item(), {200, 20});
    EXPECT_EQ(taps, 1);
    // In the bag lines are never selectable.
    auto* bagRow = place(new CsOrderGoods(line(2, u"Milk"_s, 10), {.from = u"menu"_s, .index = 2}, host));
    // Its index of 2 equals the line being edited, so it is the absent selectable flag that keeps
    // it unlit.
    EXPECT_FALSE(bagRow->item()->highlighted());
}

// The settlement's goods column and the desk's discount page highlight the
// line being edited; a cashier's finger on a line while another line is
// picked (or this one) stays on the same view, and ends as one tap.
TEST_F(LineViewTest, a_press_on_a_line_outlives_its_highlight_changing) {
    int taps = 0;
    GoodsCartStruct tea = line(1, u"Tea"_s, 10);
    // The coupon is there for its notches, which are painted in the row's background colour and so
    // must change together with the highlight.
    tea.tiktokCouponInfo = TiktokVerifySelectedCoupon{};
    tea.tiktokCouponInfo->title = u"团购券"_s;
    auto* row = place(new CsOrderGoods(tea, {.from = u"settlement"_s, .onTap = [&] { ++taps; }, .selectable = true, .index = 2},
                                       host));
    // A QPointer turns null when its object is deleted, so the comparison below fails for a
    // replaced view even if the new one were to get the same address.
    QPointer<CsOrderGoodsItem> view = row->item();
    ASSERT_FALSE(view->highlighted());
    // The row has index 2, so the rounds light it, put it out and light it again, which covers
    // both directions of the change under a press.
    for (const qint64 editing : {qint64(2), qint64(0), qint64(2)}) {
        // The first function is the change made during the press, the second the condition that
        // shows the change has reached the row.
        const test::Pressed pressed = test::pressAcross(
            row->item(),
            [&] {
                sale->currentEditingCartIndex = editing;
                sale->notifyListenersDebounced();
            },
            [&] { return row->item()->highlighted() == (editing == 2); });
        EXPECT_TRUE(pressed.kept) << "the view was made anew under the finger (editing " << editing << ")";
        EXPECT_EQ(pressed.taps, 1);
        EXPECT_EQ(row->item(), view.data());
        ASSERT_EQ(row->item()->highlighted(), editing == 2);
        const QColor behind = editing == 2 ? QColor(0xEE, 0xF0, 0xFE) : QColor(Qt::white);
        EXPECT_EQ(test::pixel(row->item(), {300, 4}), behind);
        auto* coupon = row->findChild<ThirdPartyCouponTag*>(u"tiktokCouponTag"_s);
        ASSERT_NE(coupon, nullptr);
        EXPECT_EQ(coupon->notchColor(), editing == 2 ? ThirdPartyCouponTag::selectedRow : QColor(Qt::white));
    }
    // One tap from each of the three rounds; a press that was lost or counted twice would change
    // the sum.
    EXPECT_EQ(taps, 3);
}

// What a line view shows, whatever order its parts were made in: the texts
// and named parts it shows, sorted, and its height.
QStringList shownParts(QWidget* w) {
    QStringList out = shownTexts(w);
    // The prefixes #, @ and $ keep object names, picture paths and coupon texts apart from label
    // texts once everything is sorted into one list.
    for (auto* part : w->findChildren<QWidget*>())
        if (!part->objectName().isEmpty() && part->isVisibleTo(w)) out << u'#' + part->objectName();
    for (auto* image : w->findChildren<KeloImage*>()) out << u'@' + image->resolvedPath();
    for (auto* coupon : w->findChildren<ThirdPartyCouponTag*>())
        if (coupon->isVisibleTo(w)) out << u'$' + coupon->text();
    // A view that has been through several looks made its parts in another order than a new one,
    // so the lists are comparable only when sorted. The height is added after the sort and so
    // stays the last entry.
    out.sort();
    out << QString::number(w->sizeHint().height());
    return out;
}

// One view walked through the looks a line takes (a picture, tags, a hold,
// the item discount, a coupon, the remark, a set meal's parts, and back
// again): after each it shows what a view made for that look shows, and it
// is the same view throughout.
TEST_F(LineViewTest, a_view_taking_a_new_look_shows_what_a_new_view_of_it_shows) {
    GoodsCartStruct plain = line(1, u"Tea"_s, 10);
    plain.specName = u"大杯"_s;
    // A look is a change to the line together with the arguments it is shown with. The changes add
    // up, since each is applied to the line as the previous look left it.
    struct Look {
        const char* what;
        std::function<void(GoodsCartStruct&)> change;
        CsOrderGoodsArgs args;
    };
    const CsOrderGoodsArgs bag{.from = u"menu"_s, .orderUnit = false};
    const CsOrderGoodsArgs settle{.from = u"settlement"_s, .showRemark = true, .selectable = true, .orderUnit = false};
    const auto discount = [](GoodsCartStruct& g) {
        AssistantCashierDiscountJoinGoods d;
        d.cashierDiscountId = 3;
        d.discountType = 1;
        d.discountValue = 2;
        d.color = u"ED7B2F"_s;
        g.goodsCashDiscountInfo = d;
        g.cashDiscountPrice = 2;
    };
    // The order matters: parts have to appear and later leave again, because a part that was shown
    // and should now be hidden is what a reused view can get wrong and a new one cannot.
    const QList<Look> looks{
        {"a picture", [](GoodsCartStruct& g) { g.goodsThumb = u"assets/images/order/empty.order.png"_s; }, bag},
        {"tags and a hold", [](GoodsCartStruct& g) {
             g.isRequired = true;
             g.isTimePriceGoods = 1;
             g.ndiscountInfo.isJoin = true;
             g.ndiscountInfo.label = u"第2件半价"_s;
             g.waitCall = 1;
         }, bag},
        {"options and an exchange badge", [](GoodsCartStruct& g) {
             g.attrStruct = QList<GoodsCartExtra>{extra(u"少冰"_s), extra(u"半糖"_s)};
             g.isExchangeGoods = 1;
         }, bag},
        {"an item discount", discount, bag},
        {"the tags leave", [](GoodsCartStruct& g) {
             g.isRequired = false;
             g.ndiscountInfo = {};
             g.waitCall = 0;
         }, bag},
        {"at the settlement with a remark", [](GoodsCartStruct&) {}, settle},
        {"the discount leaves, a coupon comes", [](GoodsCartStruct& g) {
             g.goodsCashDiscountInfo.reset();
             g.tiktokCouponInfo = TiktokVerifySelectedCoupon{};
             g.tiktokCouponInfo->title = u"团购券"_s;
             g.thirdCouponDiscount = 5;
         }, settle},
        {"weighed", [](GoodsCartStruct& g) {
             g.tiktokCouponInfo.reset();
             g.goodsType = 2;
             g.weightValue = 1.5;
             g.weightUnit = 1;
         }, settle},
        {"a set meal of two parts", [](GoodsCartStruct& g) {
             // The spec and the attributes of the earlier looks are still on the line, so the view
             // has to hide the option text it was showing, as a set meal has none of its own.
             g.goodsType = 1;
             GoodsCartStruct a = line(51, u"鸡腿饭"_s, 0);
             a.uuid = u"part-a"_s;
             GoodsCartStruct b = line(52, u"柠檬茶"_s, 0);
             b.uuid = u"part-b"_s;
             g.subCartItem = QList<GoodsCartStruct>{a, b};
         }, settle},
        {"one part left", [](GoodsCartStruct& g) { g.subCartItem->removeLast(); }, settle},
        {"plain again in the bag", [&plain](GoodsCartStruct& g) { g = plain; }, bag},
    };
    auto* row = place(new CsOrderGoods(plain, bag, host));
    QPointer<CsOrderGoodsItem> view = row->item();
    GoodsCartStruct g = plain;
    for (const Look& look : looks) {
        SCOPED_TRACE(look.what);
        look.change(g);
        row->showLine(g, look.args);
        // The reference view stands in the same host under the same conditions, and is deleted at
        // the end of the round so that it does not take room from the next one.
        auto* fresh = place(new CsOrderGoods(g, look.args, host));
        test::settleInput();
        EXPECT_EQ(row->item(), view.data()) << "the view was made anew";
        EXPECT_EQ(shownParts(row->item()), shownParts(fresh->item()));
        delete fresh;
    }
}

// A switch of the language sets the line's texts in the views there are.
TEST_F(LineViewTest, a_language_switch_sets_the_texts_of_the_line_there_is) {
    GoodsCartStruct apple = line(2, u"苹果"_s, 12.8);
    apple.goodsType = 2;
    apple.weightValue = 1.25;
    apple.weightUnit = 1;
    apple.isTimePriceGoods = 1;
    apple.isRequired = true;
    apple.goodsCashDiscountInfo = AssistantCashierDiscountJoinGoods::none();
    apple.goodsCashDiscountInfo->discountType = 2;
    auto* row = place(new CsOrderGoods(apple, {.from = u"menu"_s}, host));
    QPointer<CsOrderGoodsItem> view = row->item();
    // Read before the switch: these texts prove that the line really was in Chinese, without which
    // the check after it could pass on a line that never changed.
    const QStringList zh = shownTexts(row);
    EXPECT_TRUE(zh.contains(u"x 1.25千克"_s)) << zh.join(u" | ").toStdString();
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    EXPECT_EQ(row->item(), view.data()) << "the line was made anew";
    const QStringList en = shownTexts(row);
    // Looks for characters from U+4E00 to U+9FFF in each visible text. The goods name is exempt,
    // because it is data of the line and not a translated word.
    for (const QString& text : en)
        for (const QChar c : text)
            EXPECT_FALSE(c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF && text != u"苹果"_s)
                << "still in Chinese: " << text.toStdString();
    EXPECT_TRUE(en.contains(t().checkstand.goodsItem.requiredTag)) << en.join(u" | ").toStdString();
    EXPECT_TRUE(en.contains(t().checkstand.goodsItem.marketPriceTag)) << en.join(u" | ").toStdString();
    EXPECT_TRUE(en.contains(CsOrderGoodsItem::countText(apple, true, false).trimmed())) << en.join(u" | ").toStdString();
}

// A held line's hold badge takes a language switch on the badge there is
// ("等" becomes "H" in the picture's corner), and a press on the line
// across the switch is one tap.
TEST_F(LineViewTest, the_hold_badge_takes_a_language_switch_in_place_under_a_press) {
    LocaleSettings::instance().setLocale(AppLocale::zh);
    int taps = 0;
    GoodsCartStruct fish = line(3, u"清蒸鱼"_s, 68);
    fish.waitCall = 1;
    auto* row = place(new CsOrderGoods(fish, {.from = u"menu"_s, .onTap = [&] { ++taps; }}, host));
    QPointer<CsOrderGoodsItem> view = row->item();
    QPointer<GoodsTag> badge = row->findChild<GoodsTag*>(u"waitCallTag"_s);
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->text(), u"等"_s);
    // The two badge texts differ in width, so the position is kept here to show that the badge
    // stays in its corner when its text changes.
    const QPoint corner = badge->pos();
    const test::Pressed pressed =
        test::pressAcross(row->item(), [] { LocaleSettings::instance().setLocale(AppLocale::en); });
    EXPECT_TRUE(pressed.kept) << "the line was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(taps, 1);
    test::settleInput();
    ASSERT_TRUE(badge) << "the badge was made anew";
    // A second badge beside the first would leave the pointer above valid, so the number is
    // checked too.
    EXPECT_EQ(row->findChildren<GoodsTag*>(u"waitCallTag"_s).size(), 1);
    EXPECT_EQ(badge->text(), u"H"_s);
    EXPECT_TRUE(badge->isVisibleTo(row));
    EXPECT_EQ(badge->pos(), corner);
    EXPECT_EQ(row->item(), view.data());
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(LineViewTest, item_discount_shows_unless_a_coupon_was_chosen_and_its_close_icon_clears_it) {
    // A line of the local cart carrying an item discount.
    GoodsDetailModel goods = test::cartGoods(7, test::cartSpec(70, 12));
    // The discount is put on the goods before they are added, and the same one is recorded as the
    // selection for the line's md5 after that, so that there is something to clear in both places.
    StoreCashierDiscountItem item;
    item.id = 3;
    item.discountType = 1;
    item.discountValue = 2;
    item.color = u"ED7B2F"_s;
    goods.selectedDiscount = item;
    ASSERT_TRUE(test::addToCart(*menu, goods).ok());
    // This is a copy of the cart's line: the colour set on it below does not reach the cart. For
    // an empty list value(0) returns a default-made line instead of reading out of range, and the
    // assertion on the discount info then stops the test.
    GoodsCartStruct cartLine = menu->cartInfo().list.value(0);
    menu->selectedGoodsDiscountSet(item, 1, cartLine.md5);
    ASSERT_TRUE(cartLine.goodsCashDiscountInfo.has_value());
    cartLine.goodsCashDiscountInfo->color = item.color;
    AssistantCashierDiscountJoinGoods d = *cartLine.goodsCashDiscountInfo;

    // One coupon chosen at checkout is enough to suppress the discount tag, even though the line
    // itself still carries the discount.
    auto* withCoupon = place(new CsOrderGoods(cartLine, {.from = u"settlement"_s,
                                                         .chosenTiktok = {TiktokVerifySelectedCoupon{}}},
                                              host));
    EXPECT_EQ(withCoupon->findChild<QWidget*>(u"cashDiscountTag"_s), nullptr);
    delete withCoupon;

    auto* row = place(new CsOrderGoods(cartLine, {.from = u"menu"_s}, host));
    QWidget* tag = row->findChild<QWidget*>(u"cashDiscountTag"_s);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->width(), CsOrderGoodsItem::cashDiscountTagWidth(CsOrderGoodsItem::cashDiscountLabel(d), u"menu"_s));
    EXPECT_EQ(test::pixel(tag, {10, 2}), QColor(0xED, 0x7B, 0x2F));
    // 12 pixels in from the right edge lies in the room that the bag's tag keeps for its close
    // icon.
    test::tap(tag, {tag->width() - 12, 11});
    // No onCashDiscountRemove was passed, so the default removal runs. The line is read from the
    // cart again because the copy above would not show it; both the line's discount and the
    // selection kept under its md5 must be gone.
    const GoodsCartStruct after = menu->cartInfo().list.value(0);
    EXPECT_FALSE(after.goodsCashDiscountInfo.has_value());
    EXPECT_TRUE(menu->selectedGoodsDiscountGet(cartLine.md5).isEmpty());
}

TEST_F(LineViewTest, screenshot_of_line_kinds) {
    auto* column = place(new QWidget(host));
    column->setFixedWidth(360);
    auto* v = new QVBoxLayout(column);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);
    const auto build = [&] {
        // The function runs once per language, so the rows of the previous run go first. A layout
        // item does not own its widget, so both are deleted; for the stretch at the end widget()
        // is null, and deleting null does nothing.
        while (auto* item = v->takeAt(0)) { delete item->widget(); delete item; }
        GoodsCartStruct tea = line(1, u"珍珠奶茶 Pearl Milk Tea"_s, 16, 2);
        tea.specName = u"大杯"_s;
        tea.attrStruct = QList<GoodsCartExtra>{extra(u"少冰"_s), extra(u"半糖"_s)};
        tea.ingredientStruct = QList<GoodsCartExtra>{extra(u"椰果"_s, 2)};
        tea.isRequired = true;
        v->addWidget(new CsOrderGoods(tea, {.from = u"menu"_s, .showRemark = false}, column));
        GoodsCartStruct apple = line(2, u"红富士苹果"_s, 12.8);
        apple.goodsType = 2;
        apple.weightValue = 1.25;
        apple.weightUnit = 1;
        apple.isTimePriceGoods = 1;
        apple.waitCall = 1;  // on hold: the badge in the picture's corner
        v->addWidget(new CsOrderGoods(apple, {.from = u"menu"_s}, column));
        GoodsCartStruct meal = line(3, u"双人套餐"_s, 88);
        meal.goodsType = 1;
        GoodsCartStruct chicken = line(31, u"宫保鸡丁"_s, 0);
        chicken.attrStruct = QList<GoodsCartExtra>{extra(u"微辣"_s)};
        meal.subCartItem = QList<GoodsCartStruct>{chicken, line(32, u"米饭"_s, 0, 2)};
        meal.goodsCashDiscountInfo = AssistantCashierDiscountJoinGoods::none();
        meal.goodsCashDiscountInfo->discountType = 0;
        meal.goodsCashDiscountInfo->discountValue = 8.5;
        // Matches the rate above: paying 8.5 out of 10 on 88 takes off 88 × 0.15 = 13.2.
        meal.cashDiscountPrice = 13.2;
        v->addWidget(new CsOrderGoods(meal, {.from = u"menu"_s}, column));
        GoodsCartStruct lemon = line(4, u"柠檬茶"_s, 12, 2);
        lemon.meituanCouponInfo = AssistantSaleMeituanVerifyReqSelectedCouponInfo{};
        lemon.meituanCouponInfo->title = u"美团双人券"_s;
        lemon.meituanCouponInfo->meituanCouponId = 61;
        // The coupon covers the whole line, 12 × 2 = 24.
        lemon.thirdCouponDiscount = 24;
        v->addWidget(new CsOrderGoods(lemon, {.from = u"menu"_s}, column));
        // Takes up the spare height, so the rows keep their own heights at the top of the column.
        v->addStretch(1);
    };
    // Builds the rows anew after each language switch and saves line_view_zh.png and
    // line_view_en.png, each followed by the layout check.
    inBothLanguages(u"line_view"_s, build);
}

}  // namespace
