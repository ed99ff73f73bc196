// The add-goods dialog over a sale state of its own: its frame and header,
// the stock line, the weight preset, the market-price override offered once,
// options handed to the sale state, the quantity keypad, the footer's checks
// and its roads (add, Pay Now to settlement, Delete), and screenshots.
#include "goods_dialog_test_support.h"
#include "pages/checkstand/local/must_plan.h"
#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "pages/checkstand/menu/components/goods_add/goods_dialog_footer.h"
#include "pages/checkstand/menu/components/goods_add/goods_options_wrapper.h"
#include "pages/checkstand/menu/components/goods_add/goods_price_and_count.h"
#include "pages/checkstand/menu/components/price_override/goods_price_edit_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_dish_hold_on_checkbox.h"
#include "provider/app_wide/settle_cart_type.h"
#include "support/cashier.h"
#include "utils/decimal.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_keypad.h"
#include "widgets/common/kelo_text_field.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace goods_dialog_test {
namespace {

// A goods with a spec row, a sweetness attribute group and a required add-on group.
GoodsDetailModel optionedGoods() {
    // The value ids double as button names in the tests: spec 22 is tapped as "spec_22", sweetness
    // 12 as "attr_12", add-on 31 as "ingredient_31". Changing an id here breaks the tests that
    // look the button up.
    GoodsDetailModel g = plainGoods(2, QStringLiteral("招牌奶茶"), 16);
    g.hasSpec = 1;
    g.specName = QStringLiteral("杯型");
    g.spec = QList<GoodsDetailSpecData>{spec(21, 16, QStringLiteral("中杯")), spec(22, 19, QStringLiteral("大杯"))};
    // The order of the groups counts: the refusal toast names the first one without a choice, here
    // sweetness, and the expected marks are listed in this order, attr_1, attr_2, then
    // ingredient_3.
    g.attributeList = QList<GoodsExtraList>{
        optionGroup(1, QStringLiteral("甜度"),
                    {optionValue(11, QStringLiteral("全糖")), optionValue(12, QStringLiteral("半糖")),
                     optionValue(13, QStringLiteral("无糖"))}),
        optionGroup(2, QStringLiteral("温度"), {optionValue(14, QStringLiteral("热")), optionValue(15, QStringLiteral("冰"))})};
    // The closing 1 makes the add-on group required, so Add is refused until 31 or 32 is picked.
    // manyGroupsGoods() leaves that argument out, and its add-ons stay optional.
    g.ingredientList = QList<GoodsExtraList>{optionGroup(
        3, QStringLiteral("小料"), {optionValue(31, QStringLiteral("珍珠"), 2), optionValue(32, QStringLiteral("椰果"), 2)}, 1)};
    return g;
}

// Type 2 is what makes the goods sold by weight: the footer then asks for a weight, and the stock
// line uses the weight unit. The unit sits on the first spec, so this relies on plainGoods()
// supplying a spec list with at least one entry.
GoodsDetailModel weighedGoods(qint64 unit) {
    GoodsDetailModel g = plainGoods(3, QStringLiteral("称重水果"), 30);
    g.type = 2;
    (*g.spec)[0].weightUnit = unit;
    return g;
}

// Tests open the dialog over the fixture's own sale state, act on its widgets, let the
// notification come through with settle(), then read the outcome from the sale state or the bag.
class GoodsAddDialogTest : public GoodsDialogTest {
protected:
    // gtest's ASSERT macros need a function returning void, so a missing dialog is recorded here
    // without ending the test. A test that should stop there has to assert the returned pointer
    // itself.
    GoodsAddDialog* open(GoodsAddDialogArgs args = {}) {
        openGoodsAddDialog(page(), args);
        auto* d = topDialog<GoodsAddDialog>();
        EXPECT_NE(d, nullptr);
        return d;
    }
    // The sale state's notification has reached the dialog.
    void settle() { test::spin(30ms); }
    // Counts lines, not pieces, and reads the menu's cart. The sale state's shoppingBagList is a
    // separate list, which the delete test fills by hand.
    qsizetype bagLines() const { return menu.cartInfo().list.size(); }
};

// The sale pointer is compared by identity: the dialog has to work on the caller's sale state, not
// on one of its own, or nothing chosen in it would reach the caller. Closing by the icon must also
// leave the bag empty.
TEST_F(GoodsAddDialogTest, opens_over_the_callers_sale_at_its_size_and_closes_by_its_icon) {
    configure(plainGoods(1, QStringLiteral("奶茶"), 12));
    GoodsAddDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(858, 590));
    EXPECT_EQ(dialog->sale(), sale);
    EXPECT_EQ(dialog->header()->height(), 68);
    test::tap(dialog->findChild<QWidget*>(QStringLiteral("close")));
    test::flushDeletes();
    EXPECT_EQ(navigator->dialogCount(), 0);
    EXPECT_EQ(bagLines(), 0);
}

TEST_F(GoodsAddDialogTest, the_stock_line_shows_the_remaining_stock_and_unit) {
    // Each case gets weight unit 2, yet the type 2 case alone reads "剩3斤"; type 0 keeps the goods'
    // own unit, "剩2.5杯". A whole stock shows no decimals (100, not 100.0), and either a stock of 0
    // or showStock 0 leaves the line empty.
    const struct {
        double stock;
        qint64 showStock;
        std::optional<qint64> type;
        const char* expected;
    } cases[] = {
        {100, 1, 0, "剩100杯"}, {2.5, 1, 0, "剩2.5杯"}, {0, 1, 0, ""}, {5, 0, 0, ""}, {3, 1, 2, "剩3斤"},
    };
    for (const auto& c : cases) {
        GoodsDetailModel g = plainGoods(1, QStringLiteral("奶茶"), 12);
        g.type = c.type;
        (*g.spec)[0].stock = c.stock;
        (*g.spec)[0].showStock = c.showStock;
        (*g.spec)[0].weightUnit = 2;
        configure(g);
        GoodsAddDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->stockText(), QString::fromUtf8(c.expected)) << c.stock;
        // Each round closes its dialog, so the next case opens over a bare page and the lookup
        // can't find the dialog of the case before.
        navigator->pop();
        test::flushDeletes();
    }
}

TEST_F(GoodsAddDialogTest, a_label_weight_above_zero_is_preset) {
    configure(weighedGoods(1));
    // The sale state needs a weight other than 0 beforehand: if it started at 0, a label weight of
    // 0 wrongly written over it would look the same as one left out.
    sale->goodsWeight = 0.2;
    open({.weight = 0.0});
    EXPECT_DOUBLE_EQ(sale->goodsWeight, 0.2) << "no weight from a label of 0";
    navigator->pop();
    test::flushDeletes();
    // The second opening starts from the 0.2 still held, so reading 1.25 shows that a label weight
    // above zero replaces the earlier weight and isn't added to it.
    open({.weight = 1.25});
    EXPECT_DOUBLE_EQ(sale->goodsWeight, 1.25);
}

// Covers three cases: adding offers the override once, editing doesn't offer it, and goods with
// specs but no chosen spec don't get it on opening. The counter stands in for the price edit
// dialog, so no second dialog covers the first.
TEST_F(GoodsAddDialogTest, a_market_price_goods_is_offered_the_override_once_when_added_only) {
    GoodsDetailModel g = plainGoods(4, QStringLiteral("时价海鲜"), 88);
    g.isTimePriceGoods = 1;
    configure(g);
    for (GoodsAddDialogMode mode : {GoodsAddDialogMode::add, GoodsAddDialogMode::edit}) {
        int offered = 0;
        // Built by hand instead of through open(), because the counting opener has to be in place
        // before showDialog() brings the dialog up and the offer can be made.
        auto* dialog = new GoodsAddDialog(&scope, {.mode = mode});
        dialog->setPriceOverrideOpener([&](GoodsAddDialog*) { ++offered; });
        KeloNavigator::showDialog(page(), dialog);
        // The wait serves both modes: it gives the offer time to arrive when adding, and gives a
        // wrong offer time to show itself when editing. Checking at once could pass for edit mode
        // without proving anything.
        test::spin(50ms);
        EXPECT_EQ(offered, mode == GoodsAddDialogMode::add ? 1 : 0);
        // Hiding and showing gives the same dialog a second show event. The count has to stay at 1
        // when adding, so the offer can't simply be tied to every showing.
        dialog->hide();
        dialog->show();
        test::spin(50ms);
        EXPECT_EQ(offered, mode == GoodsAddDialogMode::add ? 1 : 0) << "at most once";
        navigator->pop();
        test::flushDeletes();
    }
    // With specs and none chosen, it waits for the cashier.
    g.hasSpec = 1;
    // "None chosen" is a spec with id 0 here, not an empty selectedSpecs, so code that merely
    // checks whether the optional holds a value would take this goods as ready for the override.
    g.selectedSpecs = spec(0, 0);
    sale->goodsDetail = g;
    int offered = 0;
    auto* dialog = new GoodsAddDialog(&scope, {});
    dialog->setPriceOverrideOpener([&](GoodsAddDialog*) { ++offered; });
    KeloNavigator::showDialog(page(), dialog);
    test::spin(50ms);
    EXPECT_EQ(offered, 0);
}

// The dialog's own opener, as every caller gets it: the override offered
// for a market-price goods is the price edit dialog over the add-goods dialog.
TEST_F(GoodsAddDialogTest, the_override_a_market_price_goods_is_offered_is_the_price_edit_dialog) {
    GoodsDetailModel g = plainGoods(4, QStringLiteral("时价海鲜"), 88);
    g.isTimePriceGoods = 1;
    configure(g);
    // A QPointer turns null when its dialog is deleted, so the later check proves that the
    // add-goods dialog is still alive beneath the price dialog. No opener is set here, which
    // leaves the dialog's own in use.
    QPointer<GoodsAddDialog> dialog = new GoodsAddDialog(&scope, {});
    KeloNavigator::showDialog(page(), dialog);
    ASSERT_TRUE(test::waitFor([&] { return topDialog<GoodsPriceEditDialog>() != nullptr; }));
    EXPECT_EQ(navigator->dialogCount(), 2) << "over the add-goods dialog, which stays";
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->priceOverrideOffered());
}

// Walks from a refused Add to an accepted one. Each pick is followed into the sale state, since
// that is where the goods being added is held, and the marks are read back from the options
// widget.
TEST_F(GoodsAddDialogTest, options_change_the_goods_being_configured_and_add_needs_every_group) {
    configure(optionedGoods());
    GoodsAddDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    GoodsOptionsWrapper* options = dialog->options();
    ASSERT_NE(options, nullptr);
    // The default add-on is none: Add is refused, the first missing group marked.
    test::tap(dialog->footer()->mainButton());
    EXPECT_EQ(toastShown(), u"请选择\"甜度\"后加购");
    // Marks carry group ids while buttons carry value ids, so "attr_1" is the sweetness group and
    // "attr_12" is the half-sugar value within it. The toast names one group, but every group left
    // empty is marked.
    EXPECT_EQ(options->invalidOptionKeys(), (QStringList{"attr_1", "attr_2", "ingredient_3"}));
    EXPECT_EQ(bagLines(), 0);
    test::tap(options->optionButton(QStringLiteral("attr_12")));
    settle();
    // selectedAttrs is an optional list of lists, so it has to be checked before at(0) is read;
    // with no pick stored there would be nothing to dereference.
    ASSERT_TRUE(sale->goodsDetail.selectedAttrs);
    EXPECT_EQ(sale->goodsDetail.selectedAttrs->at(0).first().id, 12);
    EXPECT_EQ(options->invalidOptionKeys(), (QStringList{"attr_2", "ingredient_3"})) << "the chosen group's mark goes";
    test::tap(options->optionButton(QStringLiteral("spec_22")));
    settle();
    EXPECT_EQ(sale->goodsDetail.selectedSpecs->specId, 22);
    // These two picks fill the last groups, temperature and add-on. With 12 and spec 22 already
    // chosen nothing is missing, so the next tap on Add must go through.
    test::tap(options->optionButton(QStringLiteral("attr_15")));
    test::tap(options->optionButton(QStringLiteral("ingredient_31")));
    settle();
    test::tap(dialog->footer()->mainButton());
    // The line reaches the bag some time after the tap returns, so the count is waited for and not
    // read at once.
    ASSERT_TRUE(test::waitFor([&] { return bagLines() == 1; }));
    EXPECT_EQ(menu.cartInfo().list.first().goodsId, 2);
}

// A goods of many attribute groups, so the option list scrolls, and an add-on
// group the cashier may pick several of.
GoodsDetailModel manyGroupsGoods() {
    // Value ids are group * 10 + value: group 7, value 2 gives 72, so its button is "attr_72".
    // Groups end at 7, which keeps 91 and 92 free for the add-ons. With ten values or more in a
    // group the ids would run into the next group's.
    GoodsDetailModel g = plainGoods(4, QStringLiteral("多选奶茶"), 18);
    QList<GoodsExtraList> attrs;
    for (qint64 group = 1; group <= 7; ++group) {
        QList<GoodsExtraStruct> values;
        for (qint64 v = 1; v <= 3; ++v)
            values << optionValue(group * 10 + v, QStringLiteral("选项%1-%2").arg(group).arg(v));
        attrs << optionGroup(group, QStringLiteral("口味%1").arg(group), values);
    }
    g.attributeList = attrs;
    g.ingredientList = QList<GoodsExtraList>{optionGroup(
        9, QStringLiteral("小料"), {optionValue(91, QStringLiteral("珍珠"), 2), optionValue(92, QStringLiteral("椰果"), 2)})};
    return g;
}

// Guards what a rebuild of the options would lose: the scroll position, the identity of the
// buttons, a second tap arriving before a redraw, and a press in progress when the goods is handed
// back.
TEST_F(GoodsAddDialogTest, a_pick_keeps_the_scroll_and_the_buttons_and_quick_taps_all_land) {
    configure(manyGroupsGoods());
    GoodsAddDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    GoodsOptionsWrapper* options = dialog->options();
    QScrollBar* bar = dialog->optionsArea()->verticalScrollBar();
    test::settleInput();
    // Without a scroll range the bar would stay at 0 throughout, and the later comparisons of its
    // value would pass without testing anything.
    ASSERT_GT(bar->maximum(), 0) << "the option list scrolls";
    // Scrolled to the lowest groups, a pick there keeps the list where it is
    // and the buttons the same widgets.
    bar->setValue(bar->maximum());
    test::settleInput();
    const int scrolled = bar->value();
    // Held through QPointer, not a raw pointer: if a button were deleted and a new one happened to
    // get the same address, a raw pointer would still compare equal, whereas this one would be
    // null.
    QPointer<QWidget> pick = options->optionButton(QStringLiteral("attr_72"));
    QPointer<QWidget> other = options->optionButton(QStringLiteral("attr_71"));
    ASSERT_TRUE(pick && other);
    test::tapThroughWindow(pick);
    test::spin(30ms);  // the sale state reprices and hands the goods back
    test::settleInput();
    ASSERT_TRUE(sale->goodsDetail.selectedAttrs);
    // Picks from different attribute groups share the inner list at index 0; the test further down
    // finds 12 of group 1 and 23 of group 2 there. The pick in the lowest group is therefore
    // looked for at its end.
    EXPECT_EQ(sale->goodsDetail.selectedAttrs->at(0).last().id, 72);
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(options->optionButton(QStringLiteral("attr_72")), pick.data());
    EXPECT_EQ(options->optionButton(QStringLiteral("attr_71")), other.data());
    // Two quick taps on two add-ons, without a redraw between them: both land.
    QWidget* pearl = options->optionButton(QStringLiteral("ingredient_91"));
    QWidget* coconut = options->optionButton(QStringLiteral("ingredient_92"));
    ASSERT_TRUE(pearl && coconut);
    twoQuickTaps(pearl, coconut);
    test::spin(30ms);
    test::settleInput();
    // Reading through value_or() and value(0) turns "nothing chosen" into an empty list, so a lost
    // tap fails the comparison below instead of crashing the test. Both ids are expected, in the
    // order they were tapped.
    QList<qint64> chosen;
    for (const GoodsExtraStruct& v : sale->goodsDetail.selectedIngreds.value_or(QList<QList<GoodsExtraStruct>>{}).value(0))
        chosen << v.id;
    EXPECT_EQ(chosen, (QList<qint64>{91, 92}));
    EXPECT_EQ(bar->value(), scrolled);
    // A press begun before the repriced goods come back ends as one tap.
    auto* spicy = qobject_cast<KeloTapArea*>(options->optionButton(QStringLiteral("attr_73")));
    ASSERT_NE(spicy, nullptr);
    // setGoods() runs while the button is held down, as happens when an answer lands in the middle
    // of a press. Were the button replaced, the release would go to a different widget and the tap
    // would be lost.
    const test::Pressed pressed = test::pressAcross(spicy, [&] { options->setGoods(sale->goodsDetail); });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    test::spin(30ms);
    EXPECT_EQ(sale->goodsDetail.selectedAttrs->at(0).last().id, 73);
}

// The cashier's own steps in a dialog scrolled to its lowest groups: a pick,
// Add with groups left empty (their "请选择" marks show) and the pick that
// clears a group's mark. None makes a widget of
// the dialog anew (another group's buttons, a title line, the panel), and a
// pick leaves the body where it was scrolled to.
TEST_F(GoodsAddDialogTest, picks_and_the_marks_of_groups_left_empty_make_no_widget_of_the_dialog_anew) {
    // Differs from the test above by making the add-on group required, which gives the second step
    // a group to refuse and mark and the third step a mark to clear.
    GoodsDetailModel g = manyGroupsGoods();
    (*g.ingredientList)[0].required = 1;
    configure(g);
    GoodsAddDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    GoodsOptionsWrapper* options = dialog->options();
    QScrollBar* bar = dialog->optionsArea()->verticalScrollBar();
    test::settleInput();
    ASSERT_GT(bar->maximum(), 0) << "the option list scrolls";
    // The mark is looked up by its group's key, ingredient_9, not by the key of a value such as
    // ingredient_91. The same lambda serves as the second step's condition and, negated, as the
    // third's.
    const auto missingShown = [&] { return showsSelectMark(options, QStringLiteral("ingredient_9"), options); };
    // One action and the condition that tells it has taken effect. keepsScroll is false for the
    // refused Add, as that step scrolls to the missing group on purpose.
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<bool()> shows;
        bool keepsScroll;
    };
    // The steps build on each other and can't be reordered: the third clears the mark that the
    // second brings up, and its condition would hold from the start if no mark were there.
    const Step steps[] = {
        {"a pick in a lower group", [&] { test::tapThroughWindow(options->optionButton(QStringLiteral("attr_72"))); },
         [&] { return sale->goodsDetail.selectedAttrs && sale->goodsDetail.selectedAttrs->at(0).last().id == 72; }, true},
        {"Add with the required add-on missing",
         [&] {
             // Runs the check directly, without a tap on Add, so its refusal can be read from the
             // return value.
             EXPECT_FALSE(dialog->validateRequiredSelection());
             test::spin(400ms);  // the body scrolls to the group
         },
         missingShown, false},
        {"the add-on picked clears the mark",
         [&] { test::tapThroughWindow(options->optionButton(QStringLiteral("ingredient_91"))); },
         [&] { return !missingShown(); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Every step starts from the bottom again, because the refused Add moves the body away,
        // and the next step's scroll comparison needs a known position.
        bar->setValue(bar->maximum());
        test::settleInput();
        const int scrolled = bar->value();
        // Taken after scrolling has settled and just before the action, so a widget counted as
        // gone was lost to this step and not to an earlier one.
        const test::HeldWidgets held(dialog);
        step.act();
        ASSERT_TRUE(test::waitFor(step.shows));
        test::spin(30ms);  // the sale state reprices and hands the goods back
        test::settleInput();
        EXPECT_EQ(held.gone(), 0) << "widgets of the dialog were made anew";
        if (step.keepsScroll) {
            EXPECT_EQ(bar->value(), scrolled);
        }
    }
}

// A press held on one group's option while the answer to a pick in another
// group is drawn ends as one tap on the same button, and both picks hold.
TEST_F(GoodsAddDialogTest, a_press_on_an_option_outlives_the_answer_to_a_pick_in_another_group) {
    configure(manyGroupsGoods());
    GoodsAddDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    GoodsOptionsWrapper* options = dialog->options();
    test::settleInput();
    // Counts the sale state's notifications, which lets the press below be held until an answer
    // has really arrived and not for a guessed length of time.
    int answers = 0;
    QObject::connect(sale, &Notifier::changed, dialog, [&] { ++answers; });
    test::tapThroughWindow(options->optionButton(QStringLiteral("attr_12")));
    auto* other = qobject_cast<KeloTapArea*>(options->optionButton(QStringLiteral("attr_23")));
    ASSERT_NE(other, nullptr);
    // Read after the tap, so notifications sent during the tap itself don't count. The finger then
    // stays down until one more comes in, which places the redraw inside the press.
    const int before = answers;
    const test::Pressed pressed = test::pressAcross(other, {}, [&] { return answers > before; });
    EXPECT_TRUE(pressed.kept) << "the button under the finger was made anew";
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(test::waitFor([&] {
        // value_or() returns a copy, and naming it keeps begin() and end() on the same list. Two
        // separate calls would give iterators into two different temporaries.
        const auto attrs = sale->goodsDetail.selectedAttrs.value_or(QList<QList<GoodsExtraStruct>>{}).value(0);
        return std::any_of(attrs.begin(), attrs.end(), [](const GoodsExtraStruct& v) { return v.id == 23; });
    }));
    const auto attrs = sale->goodsDetail.selectedAttrs->at(0);
    // The first pick is checked again at the end: the second was pressed while the first was being
    // answered, and must not overwrite it with the older selection.
    EXPECT_TRUE(std::any_of(attrs.begin(), attrs.end(), [](const GoodsExtraStruct& v) { return v.id == 12; }));
}

// A counted add-on's stepper under a held finger while the goods comes back
// with less of that add-on in stock: the same stepper takes the new cap and
// the press ends as one step.
TEST_F(GoodsAddDialogTest, a_press_on_an_add_on_stepper_outlives_a_new_stock_of_the_add_on) {
    GoodsDetailModel g = plainGoods(5, QStringLiteral("加料奶茶"), 15);
    GoodsExtraList counted = optionGroup(
        9, QStringLiteral("小料"), {optionValue(91, QStringLiteral("珍珠"), 2), optionValue(92, QStringLiteral("椰果"), 2)}, 0);
    counted.everyIngredientLimit = false;
    counted.everyIngredientMax = 5;
    // The add-on starts with a stock of 9 and comes back with 3. The count goes from 0 to 1,
    // within either stock, so the step is valid both before and after the change.
    counted.values[0].stockType = 1;
    counted.values[0].stock = 9;
    g.ingredientList = QList<GoodsExtraList>{counted};
    configure(g);
    GoodsAddDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    GoodsOptionsWrapper* options = dialog->options();
    test::settleInput();
    auto* stepper = options->findChild<KeloAddAndMinus*>(QStringLiteral("ingredient_91_stepper"));
    ASSERT_NE(stepper, nullptr);
    auto* plus = qobject_cast<KeloTapArea*>(stepper->plusButton());
    ASSERT_NE(plus, nullptr);
    // A copy of the goods as the sale state holds it. Writing through the copy detaches its Qt
    // list, so the sale state's own goods keeps the stock of 9 and the new figure reaches the
    // options solely through setGoods().
    GoodsDetailModel fewer = sale->goodsDetail;
    (*fewer.ingredientList)[0].values[0].stock = 3;
    const test::Pressed pressed = test::pressAcross(plus, [&] { options->setGoods(fewer); });
    EXPECT_TRUE(pressed.kept) << "the stepper under the finger was made anew";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(options->findChild<KeloAddAndMinus*>(QStringLiteral("ingredient_91_stepper")), stepper);
    // Exactly 1 is expected: 0 would mean that the press was lost, 2 that it was counted twice. A
    // missing number reads as 0.
    ASSERT_TRUE(test::waitFor([&] {
        for (const GoodsExtraStruct& v : sale->goodsDetail.selectedIngreds.value_or(QList<QList<GoodsExtraStruct>>{}).value(0))
            if (v.id == 91) return v.number.value_or(0) == 1;
        return false;
    }));
}

// Follows the quantity from its starting "1", which is selected. A 0 is refused there, a 3 then
// gives 13, the point is ignored, and plus makes 14, so keypad and stepper have to work on the
// same count.
TEST_F(GoodsAddDialogTest, the_keypad_types_the_quantity_into_the_sale_state) {
    configure(plainGoods(1, QStringLiteral("奶茶"), 12));
    GoodsAddDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    GoodsPriceAndCount* panel = dialog->panel();
    EXPECT_EQ(panel->activeField(), GoodsPriceAndCount::countField);
    test::tap(panel->keypadKey(QStringLiteral("0")));  // into the selected "1": stays 1
    settle();
    EXPECT_EQ(sale->goodsCount, 1);
    // The refused 0 also ends the selection, so the 3 is appended to the 1 and gives 13 instead of
    // replacing it with 3.
    test::tap(panel->keypadKey(QStringLiteral("3")));
    test::tap(panel->keypadKey(QStringLiteral(".")));  // no point in a quantity
    settle();
    EXPECT_EQ(sale->goodsCount, 13);
    EXPECT_TRUE(panel->keypadBusy());
    test::spin(260ms);
    EXPECT_FALSE(panel->keypadBusy()) << "busy for 210 ms after a key";
    auto* subtotal = panel->findChild<QLabel*>(QStringLiteral("subtotal"));
    // A special price of -1 means there is none, and then the normal price counts. At a price of
    // 12 for one, the subtotal for 13 reads ￥156, without trailing zeros.
    const double sale13 = (sale->goodsPrice.specialPrice != -1 ? sale->goodsPrice.specialPrice : sale->goodsPrice.price) * 13;
    EXPECT_EQ(subtotal->text(), u"￥" + Decimal::dropZero(Number(sale13)));
    test::tap(panel->stepper()->plusButton());
    settle();
    EXPECT_EQ(sale->goodsCount, 14);
}

// The footer's price row is made once: an answer after each key sets the
// figures and the tags on the labels there are.
TEST_F(GoodsAddDialogTest, the_footers_price_row_follows_the_answers_on_the_labels_there_are) {
    GoodsDetailModel g = plainGoods(1, QStringLiteral("奶茶"), 12);
    g.saleMethod = 2;
    configure(g);
    GoodsAddDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // Collected before the first key. A label that is later deleted turns its QPointer null, which
    // the loop at the end of the test reports.
    QList<QPointer<QLabel>> labels;
    for (QLabel* l : dialog->footer()->findChildren<QLabel*>()) labels << l;
    ASSERT_FALSE(labels.isEmpty());
    // isVisibleTo() matters because labels are kept and hidden, not removed: a tag label can still
    // hold its text while not being shown. The text comes from the translations, so the check
    // doesn't depend on the language.
    const auto exclusiveTagShown = [&] {
        for (QLabel* l : dialog->footer()->findChildren<QLabel*>())
            if (l->text() == t().checkstand.goodsItem.exclusiveTag && l->isVisibleTo(dialog->footer())) return true;
        return false;
    };
    EXPECT_TRUE(exclusiveTagShown());
    // The 2 replaces the selected starting 1 and the 4 is appended, giving 24. settle() after each
    // key makes the footer take two separate answers.
    for (const char* key : {"2", "4"}) {
        test::tap(dialog->panel()->keypadKey(QString::fromLatin1(key)));
        settle();
    }
    test::spin(260ms);
    // Widgets dropped through deleteLater() live on until their deletion is run. Without this,
    // replaced labels could still look alive to the QPointers.
    test::flushDeletes();
    EXPECT_EQ(sale->goodsCount, 24);
    for (const QPointer<QLabel>& l : labels) EXPECT_TRUE(l) << "a label of the footer was made anew";
    EXPECT_EQ(dialog->footer()->priceText(), QStringLiteral("￥") + Decimal::dropZero(Number(sale->goodsPrice.price)));
    EXPECT_TRUE(exclusiveTagShown());
}

// The current amount off shows selected once the field has the focus, so the
// first key replaces it (3 then "2" is 2, not 23), whether the tap on the field
// or a keypad key comes first.
TEST_F(GoodsAddDialogTest, the_first_key_replaces_the_current_amount_off) {
    for (const bool tapField : {true, false}) {
        SCOPED_TRACE(tapField);
        QWidget host;
        // The figures agree with each other: 12 less 9 is the reduction of 3, which the field has
        // to show before any key is pressed. The panel belongs to host, so each round starts with
        // a fresh one.
        auto* panel = new GoodsPriceAndCount(&scope, {.plainPrice = 12, .salePrice = 9, .reduceAmount = 3, .showReduction = true}, &host);
        test::showWindow(&host, {400, 500});
        KeloTextField* field = panel->reduceInput();
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(field->controller()->text(), QStringLiteral("3"));
        if (tapField) {
            test::tap(field->editor(), {2, field->editor()->height() / 2});  // on the left of the right-aligned text
            ASSERT_TRUE(test::waitFor([&] { return panel->activeField() == GoodsPriceAndCount::reduceField; }));
        } else {
            field->editor()->setFocus();  // the press of the key's tap, whose release comes at once
        }
        test::tap(panel->keypadKey(QStringLiteral("2")));
        EXPECT_EQ(field->controller()->text(), QStringLiteral("2"));
    }
}

// The toast stands wholly on screen, over the dialog (the dialog's barrier
// holds the focus, and a toast kept off it went above the window).
void expectToastOnScreen(KeloRouteStack& nav) {
    // The asserts leave this helper alone and not the calling test, which carries on after a
    // failure here.
    KeloOverlayLayer* overlay = nav.overlay();
    const QString text = overlay->toastText();
    ASSERT_FALSE(text.isEmpty());
    QLabel* shown = nullptr;
    // The toast's label is found by its text among the visible ones, so another label of the
    // overlay can't be measured in its place.
    for (QLabel* l : overlay->findChildren<QLabel*>())
        if (l->isVisible() && l->text() == text) shown = l;
    ASSERT_NE(shown, nullptr);
    // geometry() is relative to the box's parent, so comparing it with the overlay's rect holds as
    // long as the box is a direct child of the overlay. contains() needs the whole box inside; a
    // toast cut off at an edge fails.
    QWidget* box = shown->parentWidget();
    EXPECT_TRUE(overlay->rect().contains(box->geometry())) << text.toStdString();
}

TEST_F(GoodsAddDialogTest, the_footer_refuses_short_counts_and_missing_weights) {
    GoodsDetailModel g = plainGoods(1, QStringLiteral("奶茶"), 12);
    // The limit is switched on and set to 2 while the count starts at 1, so both the main button
    // and Pay Now have to refuse. They are tapped in turn because either could lead past the
    // check.
    g.startQuantityLimit = 1;
    g.startQuantity = 2;
    configure(g);
    GoodsAddDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    for (KeloButton* b : {dialog->footer()->mainButton(), dialog->footer()->payOrDeleteButton()}) {
        // Cleared before each tap, or the message left by the first button would pass for an
        // answer from the second.
        clearToast();
        test::tap(b);
        EXPECT_EQ(toastShown(), u"商品2件起售！");
        expectToastOnScreen(*navigator);
    }
    navigator->pop();
    test::flushDeletes();
    configure(weighedGoods(1));
    dialog = open();
    ASSERT_NE(dialog, nullptr);
    for (KeloButton* b : {dialog->footer()->mainButton(), dialog->footer()->payOrDeleteButton()}) {
        clearToast();
        test::tap(b);
        EXPECT_EQ(toastShown(), u"请输入商品重量");
        expectToastOnScreen(*navigator);
    }
    EXPECT_EQ(bagLines(), 0);
    // Saving an image doesn't create missing folders, so the folder has to be there before the
    // first grab.
    QDir().mkpath(QStringLiteral(KELO_CHECKSTAND_SCREENSHOTS));
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        test::spin(100ms);
        clearToast();
        test::tap(dialog->footer()->mainButton());
        expectToastOnScreen(*navigator);
        const QString file = QStringLiteral("goods_add_weight_toast_") + QLatin1StringView(suffix);
        EXPECT_TRUE(navigator->grab().save(QStringLiteral(KELO_CHECKSTAND_SCREENSHOTS "/") + file + u".png"));
        test::expectLayoutClean(navigator.get(), file);
    }
    // The locale sits in a shared instance that outlives this test, and other tests compare
    // Chinese texts, so it has to be set back.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(GoodsAddDialogTest, pay_now_adds_the_goods_alone_and_opens_settlement) {
    // Pay Now empties the cart and then adds the goods, and both requests need an answer from the
    // test backend for the road to reach settlement.
    for (const char* path : {"api/store/v1/assistant/cart/empty-cart", "api/store/v1/assistant/cart/batch-add"})
        backend.addRule({.path = QString::fromLatin1(path), .body = business_test::envelope(Json())});
    // A different goods, id 9, goes into the bag first. Ending with one line of id 1 then proves
    // that the old line was removed; starting from an empty bag would prove nothing about that.
    configure(plainGoods(9, QStringLiteral("旧商品"), 5));
    bool done = false;
    (void)sale->handleAddToShoppingBag({.cb = [&](const BaseApiModel&) { done = true; }});
    ASSERT_TRUE(test::waitFor([&] { return done; }));
    ASSERT_EQ(bagLines(), 1);
    configure(plainGoods(1, QStringLiteral("奶茶"), 12));
    GoodsAddDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    test::tap(dialog->footer()->payOrDeleteButton());
    test::tap(dialog->footer()->payOrDeleteButton());  // a second tap while paying starts nothing
    // The route changes after the requests have been answered, so it is waited for; the dialog
    // count and the bag are read once settlement is open.
    ASSERT_TRUE(test::waitFor([&] { return navigator->currentRouteName() == u"/settlement"; }));
    EXPECT_EQ(navigator->dialogCount(), 0);
    ASSERT_EQ(bagLines(), 1) << "the bag was emptied first";
    EXPECT_EQ(menu.cartInfo().list.first().goodsId, 1);
}

TEST_F(GoodsAddDialogTest, desk_mode_and_a_reverse_checkout_have_no_pay_now_when_adding) {
    configure(plainGoods(1, QStringLiteral("奶茶"), 12));
    GoodsAddDialog* dialog = open();
    EXPECT_TRUE(dialog->footer()->payOrDeleteButton()->isVisible());
    navigator->pop();
    test::flushDeletes();
    // Set between two openings, so each dialog is built with the state it is checked for. The flag
    // is cleared again before the desk case, which shows that the desk alone hides the button.
    sale->isSettlementReverse = true;
    dialog = open();
    EXPECT_FALSE(dialog->footer()->payOrDeleteButton()->isVisible());
    navigator->pop();
    test::flushDeletes();
    sale->isSettlementReverse = false;
    scope.read(settleCartTypeProvider)->setState(SettleCartType::kDesk);
    dialog = open();
    EXPECT_FALSE(dialog->footer()->payOrDeleteButton()->isVisible());
    navigator->pop();
    test::flushDeletes();
    // The same button becomes Delete in edit mode. It shows although the cart type is still desk,
    // which hides Pay Now when adding.
    dialog = open({.mode = GoodsAddDialogMode::edit});
    EXPECT_TRUE(dialog->footer()->payOrDeleteButton()->isVisible());
    EXPECT_EQ(dialog->footer()->payOrDeleteButton()->text(), u"删除");
}

TEST_F(GoodsAddDialogTest, a_required_items_plan_in_force_offers_no_pay_now_when_adding) {
    configure(plainGoods(1, QStringLiteral("奶茶"), 12));
    // Any goods would do here: what takes Pay Now away is the plan's nonzero id in the provider,
    // set before the dialog opens.
    GetStoreMustPlanResp plan;
    plan.planId = 5;
    scope.read(mustPlanRpProvider)->setState(plan);
    GoodsAddDialog* dialog = open();
    EXPECT_FALSE(dialog->footer()->payOrDeleteButton()->isVisible());
    EXPECT_TRUE(dialog->footer()->mainButton()->isVisible());
    navigator->pop();
    test::flushDeletes();
    // Editing a line still offers Delete.
    dialog = open({.mode = GoodsAddDialogMode::edit});
    EXPECT_TRUE(dialog->footer()->payOrDeleteButton()->isVisible());
    navigator->pop();
    test::flushDeletes();
    // No plan (an id of 0): Pay Now again.
    scope.read(mustPlanRpProvider)->setState(GetStoreMustPlanResp{});
    dialog = open();
    EXPECT_TRUE(dialog->footer()->payOrDeleteButton()->isVisible());
}

TEST_F(GoodsAddDialogTest, the_hold_box_shows_at_a_desk_and_a_tap_on_its_label_holds_the_dish) {
    configure(plainGoods(1, QStringLiteral("奶茶"), 12));
    GoodsAddDialog* dialog = open();
    EXPECT_FALSE(dialog->footer()->holdBox()->isVisible());
    navigator->pop();
    test::flushDeletes();
    // The cart type is switched after the first dialog has closed, so the hidden box at the
    // counter and the visible one at a desk are seen on two separate dialogs.
    scope.read(settleCartTypeProvider)->setState(SettleCartType::kDesk);
    dialog = open();
    DeskDishHoldOnCheckbox* hold = dialog->footer()->holdBox();
    ASSERT_TRUE(hold->isVisible());
    EXPECT_FALSE(hold->isTicked());
    // The taps land 4 px from the right end and then 4 px from the left end, so the whole widget
    // has to react, label included. The first sets waitCall to 1 and the second sets it back to 0.
    test::tap(hold, QPoint(hold->width() - 4, hold->height() / 2));
    EXPECT_EQ(sale->goodsDetail.waitCall.value_or(0), 1);
    EXPECT_TRUE(hold->isTicked());
    test::tap(hold, QPoint(4, hold->height() / 2));
    EXPECT_EQ(sale->goodsDetail.waitCall.value_or(0), 0);
    EXPECT_FALSE(hold->isTicked());
}

TEST_F(GoodsAddDialogTest, the_footer_keeps_no_gap_for_a_hidden_hold_box_or_button) {
    configure(plainGoods(1, QStringLiteral("奶茶"), 12));
    GoodsAddDialog* dialog = open();
    GoodsDialogFooter* footer = dialog->footer();
    // The geometries below mean something once the layout has run, which this short wait allows
    // for.
    test::spin(30ms);
    // At the counter the summary runs up to Pay Now, which stands 12 before Add.
    const QRect summary = footer->layout()->itemAt(0)->geometry();
    const QRect pay = footer->payOrDeleteButton()->geometry();
    ASSERT_FALSE(footer->holdBox()->isVisible());
    // QRect::right() is left + width - 1, so 1 is added to get the first pixel past the summary.
    // Equality with the button's left edge means that the hidden hold box takes no space and
    // leaves no spacing behind.
    EXPECT_EQ(summary.right() + 1, pay.left());
    EXPECT_EQ(pay.right() + 1 + 12, footer->mainButton()->x());
    navigator->pop();
    test::flushDeletes();
    // At a desk Pay Now is gone and the hold box stands 24 before Add.
    scope.read(settleCartTypeProvider)->setState(SettleCartType::kDesk);
    dialog = open();
    // The footer has to be fetched again: the earlier one went with its dialog, and the old
    // pointer is no longer valid.
    footer = dialog->footer();
    test::spin(30ms);
    DeskDishHoldOnCheckbox* hold = footer->holdBox();
    ASSERT_TRUE(hold->isVisible());
    EXPECT_EQ(footer->layout()->itemAt(0)->geometry().right() + 1, hold->x());
    EXPECT_EQ(hold->geometry().right() + 1 + 24, footer->mainButton()->x());
}

TEST_F(GoodsAddDialogTest, delete_in_edit_mode_removes_the_line_being_edited) {
    configure(plainGoods(1, QStringLiteral("奶茶"), 12));
    bool added = false;
    (void)sale->handleAddToShoppingBag({.cb = [&](const BaseApiModel&) { added = true; }});
    ASSERT_TRUE(test::waitFor([&] { return added; }));
    ASSERT_EQ(bagLines(), 1);
    sale->shoppingBagList = menu.cartInfo().list;  // the bag as a refresh shows it
    // Index and goods have to describe the same line, since together they tell the sale state what
    // is being edited. They are set before the dialog opens, as a caller does when a line is
    // tapped.
    sale->currentEditingCartIndex = 0;
    sale->currentEditingCartGoods = sale->shoppingBagList.first();
    GoodsAddDialog* dialog = open({.mode = GoodsAddDialogMode::edit});
    ASSERT_NE(dialog, nullptr);
    test::tap(dialog->footer()->payOrDeleteButton());
    // The line's removal and the dialog's closing are waited for separately, so the test doesn't
    // depend on both happening in the same turn of the event loop.
    ASSERT_TRUE(test::waitFor([&] { return bagLines() == 0; }));
    ASSERT_TRUE(test::waitFor([&] { return navigator->dialogCount() == 0; }));
}

TEST_F(GoodsAddDialogTest, screenshots) {
    shootBothLanguages(QStringLiteral("goods_add_missing_group"), [&] {
        configure(optionedGoods());
        GoodsAddDialog* dialog = open();
        // Add is tapped with no option chosen, so the picture shows the marks on the groups and
        // the toast.
        test::tap(dialog->footer()->mainButton());
    });
    shootBothLanguages(QStringLiteral("goods_add_weighed"), [&] {
        GoodsDetailModel g = weighedGoods(2);
        g.isStoreGoods = true;
        configure(g);
        sale->goodsWeight = 1.5;
        open();
    });
    // A required-items plan in force: Add only, no Pay Now.
    GetStoreMustPlanResp plan;
    plan.planId = 5;
    scope.read(mustPlanRpProvider)->setState(plan);
    shootBothLanguages(QStringLiteral("goods_add_required_plan"), [&] {
        configure(plainGoods(1, QStringLiteral("奶茶"), 12));
        open();
    });
    // The plan is taken back, with a default id of 0, before the desk picture, so that the plan
    // can't affect it. The desk type comes last, since the pictures before it are taken at the
    // counter.
    scope.read(mustPlanRpProvider)->setState(GetStoreMustPlanResp{});
    scope.read(settleCartTypeProvider)->setState(SettleCartType::kDesk);
    shootBothLanguages(QStringLiteral("goods_add_desk_hold"), [&] {
        configure(optionedGoods());
        open();
    });
}

}  // namespace
}  // namespace goods_dialog_test
