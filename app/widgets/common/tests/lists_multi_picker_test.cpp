/*
 * Checks the picker dialog's chosen ids, listed rows, parent box states and the value it hands
 * back on closing. Two small builders supply the options, one flat and one a tree. Most tests
 * build the dialog directly and call its methods with no window shown. The last one opens it
 * through the route stack over a page, so that confirming, the toast and a tap outside run as they
 * do for a user. Tests that compare count or toast texts set the Chinese locale first.
 */
#include "i18n/locale_settings.h"
#include "widgets/common/kelo_multi_picker.h"
#include "widgets/common/kelo_route_stack.h"

#include "support/test_support.h"
#include "widget_test_util.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

using Opt = KeloMultiPickerOption;

QList<Opt> flat() { return {{1, "可乐"}, {2, "雪碧"}, {3, "橙汁"}}; }

// Entry 30 has no children and so counts as a leaf itself: the leaf ids are 11, 12, 13, 21, 22 and
// 30, while 10 and 20 only group others and are not among the chosen ids.
QList<Opt> tree() {
    return {{10, "饮品", {}, QList<Opt>{{11, "可乐"}, {12, "雪碧"}, {13, "热可可"}}},
            {20, "小吃", {}, QList<Opt>{{21, "薯条"}, {22, "鸡翅"}}},
            {30, "赠品"}};
}

}  // namespace

TEST(KeloMultiPicker, flat_list_opens_with_everything_when_asked_and_counts) {
    LocaleSettings::instance().setLocale(AppLocale::zh);
    KeloMultiPickerDialog d({.optName = "项", .options = flat(), .autoSelectAllOnOpenWhenEmpty = true});
    EXPECT_FALSE(d.isTree());
    EXPECT_EQ(d.selectedIds(), QVariantList({1, 2, 3}));
    EXPECT_EQ(d.countText(), "已选 3 项");
    EXPECT_TRUE(d.allVisibleSelected());
    d.toggleSelectAll();
    EXPECT_TRUE(d.selectedIds().isEmpty());
    d.toggleLeaf(3);
    d.toggleLeaf(1);
    EXPECT_EQ(d.selectedIds(), QVariantList({3, 1}));  // in the order chosen
    // Only id 3 matches, yet id 1 stays chosen while hidden. The toggle that follows acts on
    // listed rows alone, so {3, 1} becomes {1}.
    d.search("汁");
    EXPECT_EQ(d.rowTexts(), QStringList({"橙汁"}));
    d.toggleSelectAll();  // all that shows is chosen: unchoose it
    EXPECT_EQ(d.selectedIds(), QVariantList({1}));

    // The count's wording depends on the noun: "项" follows the number directly, while "商品" gets
    // the measure word "个" before it.
    KeloMultiPickerDialog named({.optName = "商品", .options = flat(), .selectedIds = {2}});
    EXPECT_EQ(named.countText(), "已选 1 个商品");
}

TEST(KeloMultiPicker, tree_search_shows_matching_children_under_unfolded_parents) {
    KeloMultiPickerDialog d({.options = tree()});
    EXPECT_TRUE(d.isTree());
    EXPECT_TRUE(d.isExpanded(10));
    EXPECT_EQ(d.rowTexts(), QStringList({"饮品", "  可乐", "  雪碧", "  热可可", "小吃", "  薯条", "  鸡翅", "赠品"}));
    EXPECT_EQ(KeloMultiPickerDialog::allLeafIds(tree()), QVariantList({11, 12, 13, 21, 22, 30}));

    // Parents start unfolded, so this folds 20.
    d.toggleExpand(20);
    d.search("可乐");
    EXPECT_EQ(d.rowTexts(), QStringList({"饮品", "  可乐"}));
    d.toggleSelectAll();
    EXPECT_EQ(d.selectedIds(), QVariantList({11}));
    // During a search the parent counts only the listed children.
    EXPECT_EQ(d.parentState(d.filteredOptions()[0]), KeloTriState{.checked = true});
    // Clearing the search leaves both parents folded, even 10, which was unfolded at the start and
    // never toggled. Only the three top rows remain.
    d.search("");
    EXPECT_FALSE(d.isExpanded(10));
    EXPECT_EQ(d.rowTexts(), QStringList({"饮品", "小吃", "赠品"}));
    // A parent whose name matches brings all its children.
    d.search("小吃");
    EXPECT_EQ(d.rowTexts(), QStringList({"小吃", "  薯条", "  鸡翅"}));
}

TEST(KeloMultiPicker, parent_boxes_are_tri_state_and_fill_up_their_children) {
    KeloMultiPickerDialog d({.options = tree(), .selectedIds = {11, 12}});
    const Opt drinks = d.filteredOptions()[0];
    EXPECT_EQ(d.parentState(drinks), KeloTriState{.indeterminate = true});
    // A partly filled parent fills up first: 13 is added after 11 and 12. Only a full one is
    // emptied by the next toggle.
    d.toggleParent(10);
    EXPECT_EQ(d.selectedIds(), QVariantList({11, 12, 13}));
    EXPECT_EQ(d.parentState(d.filteredOptions()[0]), KeloTriState{.checked = true});
    d.toggleParent(10);
    EXPECT_TRUE(d.selectedIds().isEmpty());
    EXPECT_EQ(d.parentState(d.filteredOptions()[0]), KeloTriState{});
    d.toggleParent(30);  // no children: nothing
    EXPECT_TRUE(d.selectedIds().isEmpty());
}

TEST(KeloMultiPicker, replaced_options_drop_ids_that_are_gone) {
    // Declared before the dialog because the callback stores the dialog's update function here
    // while the dialog is being constructed; the assertion right after construction relies on
    // that.
    std::function<void(const QList<Opt>&)> update;
    KeloMultiPickerDialog d({.options = tree(), .selectedIds = {11, 21, 30},
                             .optionInjectCb = [&](auto fn) { update = std::move(fn); }});
    ASSERT_TRUE(update);
    update({{10, "饮品", {}, QList<Opt>{{11, "可乐"}}}, {30, "赠品"}});
    EXPECT_EQ(d.selectedIds(), QVariantList({11, 30}));
    EXPECT_EQ(d.rowTexts(), QStringList({"饮品", "  可乐", "赠品"}));
}

TEST(KeloMultiPicker, confirm_returns_the_ids_and_refuses_an_empty_choice) {
    LocaleSettings::instance().setLocale(AppLocale::zh);
    KeloRouteStack stack;
    auto* page = new QWidget;
    stack.pushPage(page, "/report");
    test::showWindow(&stack);

    // The outer optional tells whether the callback has run, the inner one whether ids were
    // confirmed. A dismissed dialog therefore gives an outer value holding an empty inner one.
    std::optional<std::optional<QVariantList>> result;
    KeloMultiPicker::show(page, {.optName = "项", .options = flat(), .title = "选择"})
        .then(&stack, [&](const std::optional<QVariantList>& ids) { result = ids; });
    auto* d = stack.topRoute()->findChild<KeloMultiPickerDialog*>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(stack.topRoute()->height(), 490);  // 70 % of the screen
    // With nothing chosen, confirm shows a toast and leaves the dialog open, so the same dialog
    // can be confirmed again below.
    d->confirm();
    EXPECT_EQ(stack.overlay()->toastText(), "请选择");
    EXPECT_EQ(stack.dialogCount(), 1);
    d->toggleLeaf(2);
    d->confirm();
    ASSERT_TRUE(test::waitFor([&] { return result.has_value(); }, 1s));
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ(**result, QVariantList({2}));

    // Closed without confirming: nothing.
    result.reset();
    KeloMultiPicker::show(page, {.optName = "商品", .options = {}, .title = "选择"})
        .then(&stack, [&](const std::optional<QVariantList>& ids) { result = ids; });
    auto* empty = stack.topRoute()->findChild<KeloMultiPickerDialog*>();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->rowTexts().isEmpty());
    empty->confirm();
    EXPECT_EQ(stack.overlay()->toastText(), "请选择商品");
    test::tap(&stack, {20, 20});  // outside the dialog
    ASSERT_TRUE(test::waitFor([&] { return result.has_value(); }, 1s));
    EXPECT_FALSE(result->has_value());
}
