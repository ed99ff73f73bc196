// The option rules of one item: spec choice and the spec shown alone, the
// attribute choice, add-ons by tap and stepper with group, per-add-on and
// stock limits, mutual exclusion, and validation with its order, messages and
// item prefix.
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/checkstand/local/goods_utils.h"
#include "pages/checkstand/menu/components/goods_add/goods_options_editor.h"

#include <gtest/gtest.h>

namespace kelo {
namespace {

// The parent id ties the value to its group. Stock and count keep their defaults, so a test about
// either sets them itself.
GoodsExtraStruct value(qint64 id, const QString& name, qint64 group) {
    GoodsExtraStruct v;
    v.id = id;
    v.name = name;
    v.price = 1;
    v.parentId = group;
    return v;
}

// The value of required selects the add-on behaviour exercised below: 1 keeps a single choice, 2
// toggles values on and off, and 0 counts each add-on with a stepper. Attribute groups leave it
// unset and are still reported when nothing is chosen.
GoodsExtraList group(qint64 id, const QString& name, int values, std::optional<qint64> required = std::nullopt) {
    GoodsExtraList g;
    g.id = id;
    g.name = name;
    g.required = required;
    // Value ids are the group id times 10 plus the position, so group 4 holds 41, 42 and 43. The
    // tests rely on this when they write ids out, and it stays unique for up to nine values in a
    // group.
    for (int i = 1; i <= values; ++i) g.values << value(id * 10 + i, name + QString::number(i), id);
    return g;
}

GoodsDetailSpecData spec(qint64 id, double price) {
    GoodsDetailSpecData s;
    s.specId = id;
    s.price = price;
    s.name = QStringLiteral("S") + QString::number(id);
    return s;
}

// One item, nothing chosen yet.
GoodsDetailModel goods(QList<GoodsExtraList> attrs, QList<GoodsExtraList> ingreds, int items = 1) {
    GoodsDetailModel g;
    g.id = 7;
    g.name = QStringLiteral("奶茶");
    g.attributeList = attrs;
    g.ingredientList = ingreds;
    // Each item needs its own inner list, even an empty one, because the editor and the validation
    // address the choices by item index.
    g.selectedAttrs = QList<QList<GoodsExtraStruct>>(items);
    g.selectedIngreds = QList<QList<GoodsExtraStruct>>(items);
    return g;
}

// The ids keep the order of the list, so comparing them checks the order of the choices too.
QList<qint64> chosenIds(const QList<GoodsExtraStruct>& list) {
    QList<qint64> ids;
    for (const auto& v : list) ids << v.id;
    return ids;
}

// An add-on that isn't chosen and one chosen without a number both give 0.
qint64 countOf(const GoodsOptionsEditor& e, qint64 id) {
    for (const auto& v : e.chosenIngredients())
        if (v.id == id) return v.number.value_or(0);
    return 0;
}

class GoodsOptionsEditorTest : public ::testing::Test {
protected:
    // The toasts are compared as Chinese text and the locale is shared by the whole process. One
    // test below switches to English, so each test sets the language again.
    void SetUp() override { LocaleSettings::instance().setLocale(AppLocale::zh); }
};

TEST_F(GoodsOptionsEditorTest, a_goods_without_groups_always_validates) {
    GoodsDetailModel g = goods({}, {});
    g.hasSpec = 0;
    EXPECT_TRUE(GoodsOptionsEditor::invalidOptionKeys(g, 0).isEmpty());
    EXPECT_EQ(GoodsOptionsEditor::firstInvalidGoodsOptionsIndex(g), std::nullopt);
}

TEST_F(GoodsOptionsEditorTest, attribute_groups_are_reported_before_add_on_groups_in_list_order) {
    // With required at 0, this group is reported just because its minimum of 1 isn't met.
    GoodsExtraList least = group(3, QStringLiteral("小料"), 2, 0);
    least.ingredientMin = 1;
    GoodsDetailModel g = goods({group(1, QStringLiteral("甜度"), 2), group(2, QStringLiteral("温度"), 2)},
                               {group(4, QStringLiteral("加料"), 2, 1), least});
    // A key is the kind of group followed by the group id. Within the add-ons the list order
    // decides, not the id: 4 stands before 3 because it was listed first.
    EXPECT_EQ(GoodsOptionsEditor::invalidOptionKeys(g, 0),
              (QStringList{"attr_1", "attr_2", "ingredient_4", "ingredient_3"}));
    // The wording depends on why the group is incomplete: an attribute without a choice, a
    // required add-on group, or a minimum that isn't reached.
    EXPECT_EQ(GoodsOptionsEditor::missingOptionToast(g, 0, QStringLiteral("attr_1")), u"请选择\"甜度\"后加购");
    EXPECT_EQ(GoodsOptionsEditor::missingOptionToast(g, 0, QStringLiteral("ingredient_4")),
              u"\"加料\"为必选小料，请选择后加购");
    EXPECT_EQ(GoodsOptionsEditor::missingOptionToast(g, 0, QStringLiteral("ingredient_3")), u"\"小料\"最少选择1件");
    // A key that matches no group gives an empty message.
    EXPECT_EQ(GoodsOptionsEditor::missingOptionToast(g, 0, QStringLiteral("attr_99")), u"");
    // Choosing clears the group from the report.
    GoodsOptionsEditor e(g, 0);
    // The editor writes into the goods it was built on, so the static check on g below sees this
    // choice. The value is 12, the second of group 1, and clearedKey names the group that has just
    // been filled.
    const OptionEdit edit = e.selectAttribute(g.attributeList->at(0).values.at(1), 1);
    EXPECT_TRUE(edit.changed);
    EXPECT_EQ(edit.clearedKey, u"attr_1");
    EXPECT_EQ(GoodsOptionsEditor::invalidOptionKeys(g, 0).first(), u"attr_2");
}

TEST_F(GoodsOptionsEditorTest, the_item_prefix_shows_from_two_items_and_the_first_incomplete_item_is_found) {
    GoodsDetailModel one = goods({group(1, QStringLiteral("甜度"), 2)}, {});
    EXPECT_EQ(GoodsOptionsEditor::missingOptionToast(one, 0, QStringLiteral("attr_1")), u"请选择\"甜度\"后加购");
    GoodsDetailModel three = goods({group(1, QStringLiteral("甜度"), 2)}, {}, 3);
    // Items 0 and 2 get a choice through short-lived editors, and the choices remain in the goods.
    // That leaves index 1 as the first incomplete item, which the message counts from one and
    // calls item 2.
    GoodsOptionsEditor(three, 0).selectAttribute(three.attributeList->at(0).values.at(0), 1);
    GoodsOptionsEditor(three, 2).selectAttribute(three.attributeList->at(0).values.at(0), 1);
    EXPECT_EQ(GoodsOptionsEditor::firstInvalidGoodsOptionsIndex(three), 1);
    EXPECT_EQ(GoodsOptionsEditor::missingOptionToast(three, 1, QStringLiteral("attr_1")), u"请选择商品2的\"甜度\"后加购");
    LocaleSettings::instance().setLocale(AppLocale::en);
    // The text is looked up at the time of the call, so the same goods now gives the English
    // sentence, while the group's name stays as stored.
    EXPECT_EQ(GoodsOptionsEditor::missingOptionToast(three, 1, QStringLiteral("attr_1")), u"Select Item 2 \"甜度\" first");
}

TEST_F(GoodsOptionsEditorTest, a_required_group_keeps_exactly_one_add_on) {
    GoodsDetailModel g = goods({}, {group(4, QStringLiteral("加料"), 3, 1)});
    // This is a copy of the group, so later edits to the goods don't alter the values passed to
    // the editor.
    const GoodsExtraList grp = g.ingredientList->at(0);
    GoodsOptionsEditor e(g, 0);
    e.selectIngredient(grp.values[0], grp);
    EXPECT_EQ(chosenIds(e.chosenIngredients()), (QList<qint64>{41}));
    e.selectIngredient(grp.values[0], grp);  // the chosen one again: kept
    EXPECT_EQ(chosenIds(e.chosenIngredients()), (QList<qint64>{41}));
    // Choosing 43 takes out 41 in the same step; the group doesn't have to be emptied first.
    e.selectIngredient(grp.values[2], grp);
    EXPECT_EQ(chosenIds(e.chosenIngredients()), (QList<qint64>{43}));
    EXPECT_EQ(e.chosenIngredients().first().number, 1) << "a tapped add-on counts once";
}

TEST_F(GoodsOptionsEditorTest, a_toggle_group_stops_at_its_maximum) {
    GoodsExtraList grp = group(5, QStringLiteral("小料"), 3, 2);
    grp.ingredientMax = 2;
    GoodsDetailModel g = goods({}, {grp});
    GoodsOptionsEditor e(g, 0);
    e.selectIngredient(grp.values[0], grp);
    e.selectIngredient(grp.values[1], grp);
    // At the maximum of 2 the third value is refused with a message naming the group, and the
    // first two choices stay as they were. A chosen value can still be tapped off in this state,
    // as the last step shows.
    const OptionEdit third = e.selectIngredient(grp.values[2], grp);
    EXPECT_FALSE(third.changed);
    EXPECT_EQ(third.toast, u"小料 小料最多可选 2 件");
    EXPECT_EQ(chosenIds(e.chosenIngredients()), (QList<qint64>{51, 52}));
    e.selectIngredient(grp.values[0], grp);  // a chosen one goes
    EXPECT_EQ(chosenIds(e.chosenIngredients()), (QList<qint64>{52}));
}

TEST_F(GoodsOptionsEditorTest, counted_groups_follow_the_stepper_and_their_limits) {
    GoodsExtraList grp = group(6, QStringLiteral("珍珠"), 2, 0);
    // With this flag false, the limit that applies here is the one per add-on, 3 of each. The next
    // test sets it to true and meets the limit on the group's total instead.
    grp.everyIngredientLimit = false;
    grp.everyIngredientMax = 3;
    // Stock 2 together with stock type 1 caps the second add-on below the limit of 3, so its stock
    // is what stops it.
    grp.values[1].stock = 2;
    grp.values[1].stockType = 1;
    GoodsDetailModel g = goods({}, {grp});
    GoodsOptionsEditor e(g, 0);
    // A tap adds 1, as the plus does.
    GoodsExtraStruct tapped = grp.values[0];
    for (int i = 0; i < 3; ++i) {
        // A tap works from the count carried by the tapped add-on, so it is refreshed each time:
        // 0, 1 and 2 go in, and 1, 2 and 3 come out.
        tapped.number = countOf(e, 61);
        EXPECT_TRUE(e.selectIngredient(tapped, grp).changed);
    }
    EXPECT_EQ(countOf(e, 61), 3);
    // The number passed is the count wanted after the step, not the size of the step. Asking for 4
    // exceeds 3, so the count stays at 3.
    const OptionEdit fourth = e.changeIngredientCount(QStringLiteral("add"), 4, grp.values[0], grp);
    EXPECT_EQ(fourth.toast, u"珍珠1 小料最多可选 3 件") << "the add-on's own name";
    EXPECT_EQ(countOf(e, 61), 3);
    // Stock 2: the third plus is ignored without a word.
    e.changeIngredientCount(QStringLiteral("add"), 1, grp.values[1], grp);
    e.changeIngredientCount(QStringLiteral("add"), 2, grp.values[1], grp);
    // Running out of stock is told apart from reaching a limit by the empty toast: neither changes
    // the count, but just the limit gives the cashier a message.
    const OptionEdit past = e.changeIngredientCount(QStringLiteral("add"), 3, grp.values[1], grp);
    EXPECT_FALSE(past.changed);
    EXPECT_TRUE(past.toast.isEmpty());
    EXPECT_EQ(countOf(e, 62), 2);
    // The minus at 1 takes the add-on out of the item.
    e.changeIngredientCount(QStringLiteral("minus"), 1, grp.values[1], grp);
    e.changeIngredientCount(QStringLiteral("minus"), 0, grp.values[1], grp);
    EXPECT_EQ(chosenIds(e.chosenIngredients()), (QList<qint64>{61}));
}

TEST_F(GoodsOptionsEditorTest, a_counted_group_total_stops_at_the_group_maximum) {
    // The maximum is compared with the sum over the group. Counts of 2 and 1 reach 3 exactly and
    // are accepted; raising the second to 2 would make 4, so it stays at 1 and the message names
    // the group, not the add-on.
    GoodsExtraList grp = group(8, QStringLiteral("配料"), 2, 0);
    grp.everyIngredientLimit = true;
    grp.ingredientMax = 3;
    GoodsDetailModel g = goods({}, {grp});
    GoodsOptionsEditor e(g, 0);
    e.changeIngredientCount(QStringLiteral("add"), 2, grp.values[0], grp);
    e.changeIngredientCount(QStringLiteral("add"), 1, grp.values[1], grp);
    const OptionEdit over = e.changeIngredientCount(QStringLiteral("add"), 2, grp.values[1], grp);
    EXPECT_EQ(over.toast, u"配料 小料最多可选 3 件");
    EXPECT_EQ(countOf(e, 82), 1);
}

TEST_F(GoodsOptionsEditorTest, an_add_on_stored_with_count_zero_counts_once_towards_the_minimum) {
    GoodsExtraList grp = group(9, QStringLiteral("小料"), 2, 0);
    grp.ingredientMin = 1;
    GoodsDetailModel g = goods({}, {grp});
    GoodsExtraStruct chosen = grp.values[0];
    chosen.selected = true;
    // The choice is written straight into the goods because a tap would store a count of 1. Added
    // up as it stands, the 0 would miss the minimum of 1, so the validation has to take a chosen
    // add-on with count 0 as one.
    chosen.number = 0;
    (*g.selectedIngreds)[0] = {chosen};
    EXPECT_TRUE(GoodsOptionsEditor::invalidOptionKeys(g, 0).isEmpty());
}

TEST_F(GoodsOptionsEditorTest, a_spec_shown_alone_is_chosen_and_keeps_its_mark_up_against_every_spec) {
    GoodsDetailModel g = goods({}, {});
    g.hasSpec = 1;
    g.spec = QList<GoodsDetailSpecData>{spec(1, 10), spec(2, 13), spec(3, 15)};
    // The third argument is the id of the spec to show alone. currentSpecs then returns that spec
    // by itself, already marked as selected.
    GoodsOptionsEditor e(g, 0, 2);
    const QList<GoodsDetailSpecData> shown = e.currentSpecs();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().specId, 2);
    EXPECT_EQ(shown.first().selected, true);
    // The mark-up needs the prices of all the specs: 13 against 10 gives 3, whereas against the
    // shown spec alone there would be no difference left to show.
    QList<double> prices{10, 13, 15};
    EXPECT_EQ(GoodsUtils::specMarkupPrice(prices, shown.first().price), 3.0);
    EXPECT_EQ(GoodsOptionsEditor(g, 0).currentSpecs().size(), 3);
}

TEST_F(GoodsOptionsEditorTest, exclusion_rules_block_and_release_options) {
    GoodsDetailModel g = goods({group(1, QStringLiteral("温度"), 2)}, {});
    g.hasSpec = 1;
    // The rule sets spec 1 on one side against attribute value 12 on the other.
    MutualRules rule;
    rule.mutualRulesOne.specIds = {1};
    rule.mutualRulesTwo.attributeIds = {12};
    g.mutualRules = {rule};
    GoodsDetailSpecData hot = spec(1, 10), cold = spec(2, 10);
    // The key stored on the spec points to entry 0 of the goods' rules and names the side to block
    // once this spec is chosen. The cold spec carries no key, so choosing it blocks nothing.
    hot.mutualRulesKey = QList<SelectMutualRules>{{0, QStringLiteral("mutualRulesTwo")}};
    g.spec = QList<GoodsDetailSpecData>{hot, cold};
    GoodsOptionsEditor e(g, 0);
    // The value chosen before the block stays chosen and counted.
    e.selectAttribute(g.attributeList->at(0).values.at(1), 1);
    EXPECT_FALSE(e.isBlocked(OptionKind::attribute, 12));
    e.selectSpec(hot);
    EXPECT_EQ(g.selectedSpecs->specId, 1);
    // The block falls on the listed value and not on its whole group: 12 is blocked while 11 can
    // still be chosen.
    EXPECT_TRUE(e.isBlocked(OptionKind::attribute, 12));
    EXPECT_FALSE(e.isBlocked(OptionKind::attribute, 11));
    EXPECT_EQ(chosenIds(e.chosenAttributes()), (QList<qint64>{12}));
    // The group still counts as filled, because the blocked value 12 remains its choice.
    EXPECT_TRUE(GoodsOptionsEditor::invalidOptionKeys(g, 0).isEmpty());
    // A blocked value cannot be chosen.
    EXPECT_FALSE(e.selectAttribute(g.attributeList->at(0).values.at(1), 1).changed);
    // Blocks follow the spec chosen now, so moving to the cold one frees 12 again. The selected
    // mark moves with it, and the hot spec is explicitly set to false.
    e.selectSpec(cold);
    EXPECT_FALSE(e.isBlocked(OptionKind::attribute, 12));
    EXPECT_EQ(g.spec->at(0).selected, false);
    EXPECT_EQ(g.spec->at(1).selected, true);
}

TEST_F(GoodsOptionsEditorTest, sold_out_options_are_ignored) {
    GoodsExtraList grp = group(4, QStringLiteral("加料"), 2, 0);
    // A stock of 0 with stock type 1 is what makes an option sold out here. The add-on and the
    // spec are both set up this way.
    grp.values[0].stockType = 1;
    grp.values[0].stock = 0;
    GoodsDetailModel g = goods({}, {grp});
    g.hasSpec = 1;
    GoodsDetailSpecData gone = spec(1, 10);
    gone.stockType = 1;
    gone.stock = 0;
    g.spec = QList<GoodsDetailSpecData>{gone};
    GoodsOptionsEditor e(g, 0);
    // The tap and the stepper are separate ways to add the same add-on, so each has to refuse it.
    EXPECT_FALSE(e.selectIngredient(grp.values[0], grp).changed);
    EXPECT_FALSE(e.changeIngredientCount(QStringLiteral("add"), 1, grp.values[0], grp).changed);
    EXPECT_FALSE(e.selectSpec(gone).changed);
    EXPECT_TRUE(e.chosenIngredients().isEmpty());
}

}  // namespace
}  // namespace kelo
