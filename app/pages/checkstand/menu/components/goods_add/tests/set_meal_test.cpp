// The set-meal panel and the part options dialog: group rules (rule 0 and 1,
// single choice), the records handed to the sale state, the check before
// adding that leads to the first incomplete group or part, and the part
// dialog's private copy with its item-by-item check.
#include "goods_dialog_test_support.h"
#include "pages/checkstand/menu/components/goods_add/goods_add_dialog.h"
#include "pages/checkstand/menu/components/goods_add/goods_attr_ingredients_dialog.h"
#include "pages/checkstand/menu/components/goods_add/goods_dialog_footer.h"
#include "pages/checkstand/menu/components/goods_add/goods_options_wrapper.h"
#include "pages/checkstand/menu/components/goods_add/set_meal_layout.h"
#include "support/cashier.h"
#include "widgets/common/kelo_add_minus.h"
#include "widgets/common/kelo_button.h"

#include <QScrollArea>
#include <QScrollBar>

namespace goods_dialog_test {
namespace {

// Option ids are built from the part's id, and the tests below rely on that: part 61 gets the
// group 6100 with the values 6101 (热) and 6102 (冰), so its second button is found as "attr_6102".
// A part made without options never sets attributeList here, so it has no temperature to miss.
GoodsDetailModel part(qint64 id, const QString& name, bool withOptions = false) {
    GoodsDetailModel p = plainGoods(id, name, 0);
    p.storeStatus = 1;
    if (withOptions)
        p.attributeList = QList<GoodsExtraList>{optionGroup(
            id * 100, QStringLiteral("温度"), {optionValue(id * 100 + 1, QStringLiteral("热")), optionValue(id * 100 + 2, QStringLiteral("冰"))})};
    return p;
}

// The meaning of `a` and `b` depends on `rule`. With rule 0, `a` is the exact count and `b` is
// dropped, so callers pass 0 for it; otherwise `a` is the minimum and `b` the maximum. For example
// (0, 2, 0) over five parts is titled 5选2, and (1, 1, 3) reads as at least 1, at most 3.
GoodsCombinationStruct combo(qint64 id, const QString& name, qint64 rule, qint64 a, qint64 b, QList<GoodsDetailModel> parts) {
    GoodsCombinationStruct g;
    g.id = id;
    g.name = name;
    g.rule = rule;
    if (rule == 0) g.rule0Num = a;
    else {
        g.rule1MinNum = a;
        g.rule1MaxNum = b;
    }
    g.status = 1;
    g.goodsInfo = parts;
    return g;
}

// Both lists are set even when empty. The panel is expected to make no fixed group for an empty
// `fixed`, so tests about optional groups simply pass {}.
GoodsDetailModel setMeal(QList<GoodsDetailModel> fixed, QList<GoodsCombinationStruct> groups) {
    GoodsDetailModel g = plainGoods(50, QStringLiteral("双人套餐"), 58);
    g.type = 1;
    g.fixedGoods = fixed;
    g.appOptionalGoods = groups;
    return g;
}

// Opens a set meal through the whole add-goods dialog, so that what the groups report can be
// checked in the `sale` state and not just in the widgets.
class SetMealTest : public GoodsDialogTest {
protected:
    // The goods must be configured before the dialog opens. A missing dialog is recorded with
    // EXPECT and a null return, because ASSERT cannot be used in a function that returns a value;
    // the caller therefore has to check the result before using it.
    SetMealLayout* openSetMeal(const GoodsDetailModel& g) {
        configure(g);
        openGoodsAddDialog(page(), {});
        dialog = topDialog<GoodsAddDialog>();
        EXPECT_NE(dialog, nullptr);
        test::spin(150ms);  // every group's first report
        return dialog ? dialog->setMeal() : nullptr;
    }
    // Reads the key from the group's present list at each call, so a test holds no key across a
    // change of the list. A part without a key gives an empty string; `i` must be a valid index.
    static QString key(const SetMealGroupView* g, int i) { return g->goodsList().at(i).goodsKey.value_or(QString()); }
    // Points at the dialog of the latest openSetMeal() call and is replaced by the next one. It is
    // null until the first call.
    GoodsAddDialog* dialog = nullptr;
};

// Walks a 5选2 group to its limit and then tries to pass it in two ways: one more item of a chosen
// part, and a third part. Each is refused with its own message, and the records must still show
// the two picks.
TEST_F(SetMealTest, a_rule_zero_group_takes_exactly_its_count_of_different_parts) {
    SetMealLayout* layout = openSetMeal(setMeal(
        {}, {combo(1, QStringLiteral("主食"), 0, 2, 0,
                   {part(11, QStringLiteral("汉堡")), part(12, QStringLiteral("鸡卷")), part(13, QStringLiteral("薯条")),
                    part(14, QStringLiteral("鸡块")), part(15, QStringLiteral("沙拉"))})}));
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->fixedGroup(), nullptr) << "no fixed parts, no fixed group";
    SetMealGroupView* g = layout->optionalGroups().first();
    EXPECT_EQ(g->title(), u"主食（5选2）");
    g->handleGoodsChoose(key(g, 0));
    g->handleGoodsChoose(key(g, 1));
    EXPECT_TRUE(g->matchesOptionalGoodsRule());
    // The group holds 2 of 2 here, one item each of parts 11 and 12. Rule 0 counts different
    // parts, so a second item of part 11 is refused with the message about the same goods, not the
    // one about the full group.
    g->handleGoodsNumChange(key(g, 0), QStringLiteral("add"));
    EXPECT_EQ(toastShown(), u"同一商品只能选1件");
    // A full group with a count above 1 refuses a new part instead of dropping an older one. Only
    // the single-choice case further down moves its choice.
    g->handleGoodsChoose(key(g, 2));
    EXPECT_EQ(toastShown(), u"已选中2件商品，请先调整数量再选择");
    test::spin(20ms);
    // Two records, one for each chosen part, show that neither refused action left anything
    // behind. They are read after a short run of the event loop, which gives the groups' reports
    // time to reach the sale state.
    ASSERT_EQ(sale->optionalGoodsCart.size(), 2);
    for (const SetMealSelectedInfo& r : sale->optionalGoodsCart) {
        EXPECT_EQ(r.optionalId, 1);
        EXPECT_EQ(r.combineId, 1);
    }
    ASSERT_EQ(sale->optionalGroupStatus.size(), 1);
    EXPECT_TRUE(sale->optionalGroupStatus.first().status);
}

// Under rule 1 the limit is on items, so one part may fill the group alone: the choice gives 1,
// two additions give 3, and the fourth item is refused because the maximum is 3.
TEST_F(SetMealTest, a_rule_one_group_counts_items_up_to_its_maximum_and_merges_plain_ones) {
    SetMealLayout* layout = openSetMeal(
        setMeal({}, {combo(2, QStringLiteral("饮料"), 1, 1, 3, {part(21, QStringLiteral("可乐")), part(22, QStringLiteral("雪碧"))})}));
    ASSERT_NE(layout, nullptr);
    SetMealGroupView* g = layout->optionalGroups().first();
    EXPECT_EQ(g->title(), u"饮料（最少1件，最多3件）");
    g->handleGoodsChoose(key(g, 0));
    g->handleGoodsNumChange(key(g, 0), QStringLiteral("add"));
    g->handleGoodsNumChange(key(g, 0), QStringLiteral("add"));
    EXPECT_TRUE(g->matchesOptionalGoodsRule());
    g->handleGoodsNumChange(key(g, 0), QStringLiteral("add"));
    EXPECT_EQ(toastShown(), u"已选中3件商品，请先调整数量再选择");
    test::spin(20ms);
    // Three items of a part without options: one record of 3.
    ASSERT_EQ(sale->optionalGoodsCart.size(), 1);
    // Still 3 after the refused addition. The count also has to appear in the record's name, as
    // the ending " x 3".
    EXPECT_EQ(sale->optionalGoodsCart.first().number, 3);
    EXPECT_TRUE(sale->optionalGoodsCart.first().name.endsWith(u" x 3"));
}

// Rule 0 with a count of 1 makes the group single choice: choosing part 32 while 31 is chosen
// gives no message about a full group but deselects 31.
TEST_F(SetMealTest, a_single_choice_group_moves_its_choice_and_shows_the_parts_options) {
    SetMealLayout* layout = openSetMeal(setMeal(
        {}, {combo(3, QStringLiteral("咖啡"), 0, 1, 0, {part(31, QStringLiteral("拿铁"), true), part(32, QStringLiteral("美式"), true)})}));
    ASSERT_NE(layout, nullptr);
    SetMealGroupView* g = layout->optionalGroups().first();
    g->handleGoodsChoose(key(g, 0));
    g->handleGoodsChoose(key(g, 1));
    EXPECT_NE(g->goodsList().at(0).selected, true);
    EXPECT_EQ(g->goodsList().at(1).selected, true);
    // The inline options must follow the choice, so they belong to part 32 and not to 31, which
    // was chosen first.
    ASSERT_NE(g->inlineOptions(), nullptr);
    EXPECT_EQ(g->inlineOptions()->goods().id, 32);
    // The inline panel misses its temperature: the check marks it there.
    EXPECT_FALSE(layout->validateRequiredSelection());
    // The group's own count is met (1 of 1), so the message names the part's option group 温度 and
    // not the set-meal group 咖啡.
    EXPECT_EQ(toastShown(), u"请选择\"温度\"后加购");
}

// Two things are incomplete at once: the group has 1 of its 2 items, and the fixed part's three
// items have no temperature. The first check must name only the group; the fixed part's turn comes
// once the group is filled.
TEST_F(SetMealTest, the_check_names_a_short_group_before_any_missing_option) {
    GoodsDetailModel fixedPart = part(41, QStringLiteral("鸡翅"), true);
    fixedPart.fixedGoodsNum = 3;
    SetMealLayout* layout = openSetMeal(
        setMeal({fixedPart}, {combo(4, QStringLiteral("小食"), 1, 2, 2, {part(42, QStringLiteral("薯条")), part(43, QStringLiteral("玉米"))})}));
    ASSERT_NE(layout, nullptr);
    SetMealGroupView* g = layout->optionalGroups().first();
    g->handleGoodsChoose(key(g, 0));
    EXPECT_FALSE(layout->validateRequiredSelection());
    EXPECT_EQ(toastShown(), u"请选择\"小食\"后加购");
    EXPECT_TRUE(g->hintShown());
    g->handleGoodsChoose(key(g, 1));
    EXPECT_FALSE(g->hintShown()) << "a selecting tap hides the red Select";
    // Then the fixed part's items, of which none has its temperature.
    QList<std::pair<qint64, bool>> opened;
    // Replacing the callback keeps the part dialog from opening and records the request instead.
    // It has to be in place before the second check, which is the one that asks for the options.
    layout->fixedGroup()->openOptions = [&](const GoodsDetailModel& p, bool validate) { opened.push_back({p.id, validate}); };
    EXPECT_FALSE(layout->validateRequiredSelection());
    // Zero is a position here, the first entry with an option missing, and not a sign that nothing
    // is missing: the check has just failed.
    EXPECT_EQ(layout->fixedGroup()->firstSelectedGoodsWithMissingOptions(), 0);
    ASSERT_TRUE(test::waitFor([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened.first(), (std::pair<qint64, bool>{41, true})) << "the part dialog opens 300 ms later, checking";
}

// Three items, of which the first two already have 热 and the third has nothing. Confirm must stop
// at the third, and succeed only after it gets its option.
TEST_F(SetMealTest, the_part_dialog_edits_a_copy_and_confirms_only_complete_items) {
    GoodsDetailModel p = part(61, QStringLiteral("热狗"), true);
    // The outer list has one entry for each item of the part and the inner list holds that item's
    // chosen options. Three empty entries therefore make three items with nothing chosen.
    p.selectedAttrs = QList<QList<GoodsExtraStruct>>(3);
    p.selectedIngreds = QList<QList<GoodsExtraStruct>>(3);
    GoodsExtraStruct hot = p.attributeList->at(0).values.at(0);
    hot.selected = true;
    (*p.selectedAttrs)[0] = {hot};
    (*p.selectedAttrs)[1] = {hot};
    std::optional<GoodsDetailModel> confirmed;
    // The item index lives in a shared notifier, outside the dialog, so it is set to the first
    // item before the dialog is built. The other part-dialog tests do the same.
    scope.read(goodsNotifierProvider)->setGoodsOptionsIndex(0);
    // With false as the last argument the dialog opens without marking incomplete groups; the
    // marks wait for confirm().
    auto* d = new GoodsAttrIngredientsDialog(&scope, p, [&](const GoodsDetailModel& g) { confirmed = g; }, false);
    KeloNavigator::showDialog(page(), d);
    test::spin(50ms);
    EXPECT_EQ(d->itemCount(), 3);
    EXPECT_TRUE(d->options()->invalidOptionKeys().isEmpty()) << "nothing marked before confirm";
    d->confirm();
    ASSERT_TRUE(test::waitFor([&] { return !toastShown().isEmpty(); }));
    // The index counts from 0 and the message from 1, so item 2 is shown to the cashier as 商品3.
    EXPECT_EQ(d->selectedItem(), 2);
    EXPECT_EQ(toastShown(), u"请选择商品3的\"温度\"后加购");
    EXPECT_FALSE(confirmed);
    // The failed confirm has moved the dialog to the third item, so this tap fills that item
    // without a tap on its tile first.
    test::tap(d->options()->optionButton(QStringLiteral("attr_6102")));
    EXPECT_NE(d->workingCopy().selectedAttrs->at(2).size(), 0);
    EXPECT_TRUE(p.selectedAttrs->at(2).isEmpty()) << "the opener's part is untouched";
    d->confirm();
    // Nothing waits between confirm() and this line, so the callback has to run before confirm()
    // returns.
    ASSERT_TRUE(confirmed);
    EXPECT_EQ(confirmed->selectedAttrs->at(2).first().id, 6102);
}

TEST_F(SetMealTest, the_part_dialog_keeps_its_tiles_and_buttons_across_picks_and_quick_taps_all_land) {
    GoodsDetailModel p = part(62, QStringLiteral("套餐饮品"));
    QList<GoodsExtraList> attrs;
    // Seven groups make the options taller than the dialog. Values are numbered group * 10 + 1 and
    // + 2, so "attr_72" is the second option of the last group, "attr_61" the first of group 6 and
    // "attr_52" the second of group 5.
    for (qint64 group = 1; group <= 7; ++group)
        attrs << optionGroup(group, QStringLiteral("口味%1").arg(group),
                             {optionValue(group * 10 + 1, QStringLiteral("选项%1甲").arg(group)),
                              optionValue(group * 10 + 2, QStringLiteral("选项%1乙").arg(group))});
    p.attributeList = attrs;
    p.selectedAttrs = QList<QList<GoodsExtraStruct>>(2);
    p.selectedIngreds = QList<QList<GoodsExtraStruct>>(2);
    scope.read(goodsNotifierProvider)->setGoodsOptionsIndex(0);
    auto* d = new GoodsAttrIngredientsDialog(&scope, p, {}, false);
    KeloNavigator::showDialog(page(), d);
    test::spin(50ms);
    test::settleInput();
    auto* area = d->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    // Without something to scroll, the later comparison of scroll positions would pass at 0 and
    // prove nothing.
    ASSERT_GT(bar->maximum(), 0) << "the part's options scroll";
    bar->setValue(bar->maximum());
    test::settleInput();
    const int scrolled = bar->value();
    // A QPointer turns null when its widget is deleted. A rebuilt tile thus fails the comparison
    // below even if the new widget happens to get the old one's address.
    QPointer<QWidget> tile = d->itemTile(1);
    QPointer<QWidget> pick = d->options()->optionButton(QStringLiteral("attr_72"));
    ASSERT_TRUE(tile && pick);
    test::tapThroughWindow(pick);
    // value(0) gives a default-made entry when nothing was picked, so a lost tap shows as a failed
    // comparison and not as an access outside the list.
    EXPECT_EQ(d->workingCopy().selectedAttrs->at(0).value(0).id, 72);
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(d->itemTile(1), tile.data()) << "the item tiles stay";
    EXPECT_EQ(d->options()->optionButton(QStringLiteral("attr_72")), pick.data()) << "the option buttons stay";
    // Two quick taps on options of two groups, with no redraw between: both land.
    QWidget* a = d->options()->optionButton(QStringLiteral("attr_61"));
    QWidget* b = d->options()->optionButton(QStringLiteral("attr_52"));
    ASSERT_TRUE(a && b);
    twoQuickTaps(a, b);
    test::settleInput();
    QList<qint64> chosen;
    for (const GoodsExtraStruct& v : d->workingCopy().selectedAttrs->at(0)) chosen << v.id;
    // Sorted because only the set of picks matters, not the order in which they are stored. 72 is
    // from the earlier tap, which the two quick ones must not undo.
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(chosen, (QList<qint64>{52, 61, 72}));
    // A press on the second item's tile begun before a pick redraws the tiles
    // ends as one tap.
    bar->setValue(0);
    test::settleInput();
    auto* second_tile = qobject_cast<KeloTapArea*>(d->itemTile(1));
    ASSERT_NE(second_tile, nullptr);
    // The changed signal is sent between press and release, with the working copy as it stands.
    // The pressed tile must survive that redraw, otherwise the release would have no widget to
    // complete the tap on.
    const test::Pressed pressed =
        test::pressAcross(second_tile, [&] { emit d->options()->changed(d->workingCopy()); });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(d->selectedItem(), 1);
}

// In the part dialog: Confirm with the second item's temperature left empty
// (the dialog goes to that item and marks the group), the pick that fills
// it, and a tap on the first item's tile. None makes a widget of the dialog
// anew: the tiles, the groups and their title lines stay.
TEST_F(SetMealTest, the_part_dialogs_check_picks_and_item_taps_make_no_widget_anew) {
    GoodsDetailModel p = part(62, QStringLiteral("热狗"), true);
    p.selectedAttrs = QList<QList<GoodsExtraStruct>>(2);
    p.selectedIngreds = QList<QList<GoodsExtraStruct>>(2);
    GoodsExtraStruct hot = p.attributeList->at(0).values.at(0);
    hot.selected = true;
    (*p.selectedAttrs)[0] = {hot};
    scope.read(goodsNotifierProvider)->setGoodsOptionsIndex(0);
    auto* d = new GoodsAttrIngredientsDialog(&scope, p, {}, false);
    KeloNavigator::showDialog(page(), d);
    test::spin(50ms);
    test::settleInput();
    // A function rather than a value, because the mark comes and goes: Confirm sets it on group
    // 6200 and the pick of 6202 clears it.
    const auto marked = [&] { return showsSelectMark(d->options(), QStringLiteral("attr_6200"), d); };
    struct Step {
        const char* what;
        std::function<void()> act;
        std::function<bool()> shows;
    };
    // The order matters. Confirm moves the dialog to the second item, so the pick in the next step
    // fills that item, and the last step then has another item to return from.
    const Step steps[] = {
        {"Confirm with the second item short", [&] { d->confirm(); }, [&] { return d->selectedItem() == 1 && marked(); }},
        {"the pick that fills it", [&] { test::tapThroughWindow(d->options()->optionButton(QStringLiteral("attr_6202"))); },
         [&] { return !marked() && !d->workingCopy().selectedAttrs->at(1).isEmpty(); }},
        {"the first item's tile", [&] { test::tapThroughWindow(d->itemTile(0)); }, [&] { return d->selectedItem() == 0; }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        test::settleInput();
        // Taken anew for each step, after the input has settled, so a widget that is replaced
        // counts against the step that replaced it.
        const test::HeldWidgets held(d);
        step.act();
        ASSERT_TRUE(test::waitFor(step.shows));
        test::spin(400ms);  // a scroll to the item settles
        test::settleInput();
        EXPECT_EQ(held.gone(), 0) << "widgets of the part dialog were made anew";
    }
}

TEST_F(SetMealTest, a_pick_in_a_lower_group_keeps_the_scroll_and_the_tiles_and_quick_taps_all_land) {
    QList<GoodsCombinationStruct> groups;
    for (qint64 n = 1; n <= 4; ++n)
        groups << combo(70 + n, QStringLiteral("分组%1").arg(n), 1, 1, 3,
                        {part(700 + n * 10 + 1, QStringLiteral("单品%1甲").arg(n)),
                         part(700 + n * 10 + 2, QStringLiteral("单品%1乙").arg(n)),
                         part(700 + n * 10 + 3, QStringLiteral("单品%1丙").arg(n))});
    SetMealLayout* layout = openSetMeal(setMeal({}, groups));
    ASSERT_NE(layout, nullptr);
    QScrollBar* bar = dialog->optionsArea()->verticalScrollBar();
    test::settleInput();
    ASSERT_GT(bar->maximum(), 0) << "the groups scroll";
    bar->setValue(bar->maximum());
    test::settleInput();
    const int scrolled = bar->value();
    // The body is scrolled to its end, so the last group's tiles are the ones in view for taps
    // that go through the window.
    SetMealGroupView* g = layout->optionalGroups().last();
    QPointer<QWidget> first = g->tile(0);
    QPointer<QWidget> second = g->tile(1);
    ASSERT_TRUE(first && second);
    test::tapThroughWindow(first);
    ASSERT_TRUE(test::waitFor([&] { return g->goodsList().at(0).selected == true; }));
    test::settleInput();
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(g->tile(0), first.data()) << "the part tiles stay";
    EXPECT_EQ(g->tile(1), second.data());
    // Two quick taps on two parts, with no redraw between them: both land.
    twoQuickTaps(g->tile(1), g->tile(2));
    // The earlier pick and these two make 3 items, exactly the group's maximum. With a lower
    // maximum the last tap would be refused and look like a lost one.
    ASSERT_TRUE(test::waitFor([&] { return g->goodsList().at(2).selected == true; }));
    EXPECT_EQ(g->goodsList().at(1).selected, true);
    EXPECT_EQ(bar->value(), scrolled);
    // A press on a part's minus begun before another group's pick redraws
    // the panel ends as one tap.
    auto* minus = qobject_cast<KeloTapArea*>(g->tile(1)->findChild<KeloAddAndMinus*>(QStringLiteral("stepper"))->minusButton());
    ASSERT_NE(minus, nullptr);
    SetMealGroupView* upper = layout->optionalGroups().first();
    // While minus is held down, another group takes a pick and this group collects its choices
    // again, so both cause updates before the release.
    const test::Pressed pressed = test::pressAcross(minus, [&] {
        upper->handleGoodsChoose(key(upper, 0));
        g->handleSelectedGoodsInfoCollect();
    });
    EXPECT_TRUE(pressed.kept);
    // The part had a single item, so the one tap on minus brings it to none and deselects it.
    ASSERT_TRUE(test::waitFor([&] { return g->goodsList().at(1).selected != true; }));
}

// The cashier's own steps in the set-meal panel, tapped through the window
// with the body scrolled: a part picked in a lower group, its count raised,
// a part of a single-choice group picked (its options open under it), an
// option of that part picked, Add with a group short (its "请选择" shows),
// and the pick that fills it. None makes a widget of the dialog anew (the
// other groups' tiles, a group's title, the chosen part's options), and a
// pick leaves the body where it was.
TEST_F(SetMealTest, picks_counts_and_the_check_make_no_widget_of_the_panel_anew) {
    QList<GoodsCombinationStruct> groups;
    groups << combo(81, QStringLiteral("咖啡"), 0, 1, 0,
                    {part(811, QStringLiteral("拿铁"), true), part(812, QStringLiteral("美式"), true)});
    for (qint64 n = 2; n <= 4; ++n)
        groups << combo(80 + n, QStringLiteral("分组%1").arg(n), 1, 1, 3,
                        {part(800 + n * 10 + 1, QStringLiteral("单品%1甲").arg(n)),
                         part(800 + n * 10 + 2, QStringLiteral("单品%1乙").arg(n)),
                         part(800 + n * 10 + 3, QStringLiteral("单品%1丙").arg(n))});
    SetMealLayout* layout = openSetMeal(setMeal({}, groups));
    ASSERT_NE(layout, nullptr);
    QScrollBar* bar = dialog->optionsArea()->verticalScrollBar();
    test::settleInput();
    ASSERT_GT(bar->maximum(), 0) << "the groups scroll";
    SetMealGroupView* coffee = layout->optionalGroups().first();
    SetMealGroupView* lowest = layout->optionalGroups().last();
    // No earlier step touches this group, so it still lacks its minimum of 1 when the check runs.
    // The third group is short as well, but this one comes first and gets the hint.
    SetMealGroupView* second = layout->optionalGroups().at(1);
    // Brings `w` into the body's view, as the cashier's finger scrolls to it.
    const auto scrollTo = [&](QWidget* w) {
        // With margins of 0 the area scrolls only as far as needed, and not at all for a widget
        // already in view.
        dialog->optionsArea()->ensureWidgetVisible(w, 0, 0);
        test::settleInput();
    };
    const auto plus = [](QWidget* tile) {
        return tile->findChild<KeloAddAndMinus*>(QStringLiteral("stepper"))->plusButton();
    };
    struct Step {
        const char* what;
        // A function, since its widget may not exist when the table is built: the inline options
        // appear only after the step that picks a coffee.
        std::function<QWidget*()> under;  // brought into view before the step
        std::function<void()> act;
        std::function<bool()> shows;
        // False only for the failed Add, where the check itself scrolls the body to the short
        // group.
        bool keepsScroll;
    };
    const Step steps[] = {
        {"a part picked in the lowest group", [&] { return lowest->tile(0); },
         [&] { test::tapThroughWindow(lowest->tile(0)); },
         [&] { return lowest->goodsList().at(0).selected == true; }, true},
        {"its count raised", [&] { return lowest->tile(0); }, [&] { test::tapThroughWindow(plus(lowest->tile(0))); },
         [&] { return lowest->goodsList().at(0).addNum.value_or(0) == 2; }, true},
        {"a part of the single-choice group picked", [&] { return coffee->tile(0); },
         [&] { test::tapThroughWindow(coffee->tile(0)); },
         [&] { return coffee->inlineOptions() != nullptr; }, true},
        {"an option of the chosen part", [&] { return coffee->inlineOptions()->optionButton(QStringLiteral("attr_81101")); },
         [&] { test::tapThroughWindow(coffee->inlineOptions()->optionButton(QStringLiteral("attr_81101"))); },
         [&] { return !coffee->goodsList().at(0).selectedAttrs.value_or(QList<QList<GoodsExtraStruct>>{}).value(0).isEmpty(); },
         true},
        {"Add with a group short", [&] { return second->tile(0); },
         [&] {
             EXPECT_FALSE(layout->validateRequiredSelection());
             test::spin(400ms);  // the body scrolls to the group
         },
         [&] { return second->hintShown(); }, false},
        {"the pick that fills it", [&] { return second->tile(1); }, [&] { test::tapThroughWindow(second->tile(1)); },
         [&] { return !second->hintShown(); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        QWidget* under = step.under();
        ASSERT_NE(under, nullptr);
        scrollTo(under);
        // Read after the step's target was brought into view, so the test's own scrolling is not
        // taken for movement caused by the step.
        const int scrolled = bar->value();
        const test::HeldWidgets held(dialog);
        step.act();
        ASSERT_TRUE(test::waitFor(step.shows));
        test::spin(30ms);  // the sale state reprices the set meal
        test::settleInput();
        EXPECT_EQ(held.gone(), 0) << "widgets of the dialog were made anew";
        if (step.keepsScroll) {
            EXPECT_EQ(bar->value(), scrolled);
        }
    }
}

TEST_F(SetMealTest, screenshots) {
    GoodsDetailModel fixedPart = part(41, QStringLiteral("香辣鸡翅"), true);
    fixedPart.fixedGoodsNum = 2;
    (*fixedPart.spec)[0].price = 9;
    GoodsDetailModel extra = part(43, QStringLiteral("甜玉米"));
    extra.priceMarkup = 2;
    GoodsDetailModel gone = part(44, QStringLiteral("洋葱圈"));
    // Overrides the 1 set by part(), so the picture also shows a part whose store status is 0,
    // next to a plain one and one with a markup.
    gone.storeStatus = 0;
    const GoodsDetailModel meal = setMeal(
        {fixedPart}, {combo(4, QStringLiteral("小食"), 1, 1, 2, {part(42, QStringLiteral("薯条")), extra, gone}),
                      combo(5, QStringLiteral("饮料"), 0, 1, 0, {part(51, QStringLiteral("可乐"), true), part(52, QStringLiteral("橙汁"))})});
    shootBothLanguages(QStringLiteral("goods_add_set_meal"), [&] {
        SetMealLayout* layout = openSetMeal(meal);
        SetMealGroupView* g = layout->optionalGroups().first();
        g->handleGoodsChoose(key(g, 0));
        // Two items of the first part reach this group's maximum of 2, so the picture shows a full
        // group.
        g->handleGoodsNumChange(key(g, 0), QStringLiteral("add"));
        SetMealGroupView* drinks = layout->optionalGroups().at(1);
        // The first drink has options and its group is single choice, so this pick also opens the
        // inline options for the picture.
        drinks->handleGoodsChoose(key(drinks, 0));
    });
    shootBothLanguages(QStringLiteral("set_meal_part_dialog"), [&] {
        // Works on a copy, so the part used for the set meal keeps its state. Its two empty
        // entries match the fixed count of 2.
        GoodsDetailModel p = fixedPart;
        p.selectedAttrs = QList<QList<GoodsExtraStruct>>(2);
        p.selectedIngreds = QList<QList<GoodsExtraStruct>>(2);
        scope.read(goodsNotifierProvider)->setGoodsOptionsIndex(0);
        KeloNavigator::showDialog(page(), new GoodsAttrIngredientsDialog(&scope, p, {}, true));
    });
}

}  // namespace
}  // namespace goods_dialog_test
