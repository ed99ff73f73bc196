// The goods library's creates whose answers are lost after the store made
// the record, through the real start-up against the demo store. A create
// names only what the cashier typed, so nothing read back proves it was this
// terminal's: each one lost (a spec with its values, an option, a category,
// an add-on category, an add-on, a product group, a goods item) is told
// unknown with the list the store holds, and the same create asked again
// reads that list first, finds the record and sends nothing: the store holds
// it once.
#include "scenario_test.h"

#include "store_faults.h"
#include "support/goods_steps.h"
#include "support/lost_answers.h"

#include "pages/goods/store_goods/editor/widgets/goods_ingredient_creator.h"
#include "pages/goods/store_goods/editor/widgets/store_goods_spec_editor.h"
#include "pages/goods/store_goods/widgets/dialog_goods_combination_editor.h"
#include "pages/goods/store_goods/widgets/store_goods_category.h"
#include "pages/goods/store_goods/widgets/store_goods_spec.h"
#include "pages/goods/store_goods/widgets/store_goods_values_creator.h"
#include "widgets/business/spec_goods_selector.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_table.h"

#include <QPointer>

#include <functional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// sentTo and loseNext put this before a short path, so "spec/create" becomes
// "api/goods/v1/spec/create". The KELO_LOSES_ANSWERS lists spell the whole path out, so a change
// of prefix has to be made there too.
const QString kLibraryCalls = u"api/goods/v1/"_s;

// Steps shared by both tests. An ASSERT_ inside a helper returns from that helper alone, so
// callers wrap these calls in ASSERT_NO_FATAL_FAILURE to stop the test as well.
class GoodsLibraryLost : public ScenarioTest {
protected:
    // Serves both as the text searched for a message and as the output of a failed check. The
    // separator means a match has to lie within one shown text, not across two.
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // The count runs from the start of the test and includes a create whose answer was lost. A
    // test that uses one path several times has to compare with a count taken beforehand.
    qsizetype sentTo(const QString& path) { return store().sent(QString(kLibraryCalls + path)).size(); }
    // The library's records of `list` named `name`, at the top or one level down.
    int held(const QString& list, const QString& name) {
        // Counts matches instead of stopping at the first, so a record made twice shows as 2. The
        // comparison adds 0 or 1, and children of children are not looked at.
        int n = 0;
        for (const Json& top : store().demo().area(u"goodsLibrary")[list].toArray()) {
            n += top[u"name"].toString() == name;
            for (const Json& child : top[u"children"].toArray()) n += child[u"name"].toString() == name;
        }
        return n;
    }
    // The next create sent to `path` is made by the store and its answer lost.
    void loseNext(const QString& path) {
        // With storeActs the store carries out the create before the answer is dropped, so held()
        // goes from 0 to 1 while the terminal gets no reply. Call it before the tap that sends the
        // create.
        injectFault(store(), "POST", QString(kLibraryCalls + path), StoreFault::dropped, {.storeActs = true});
    }
    // The told-unknown alert of the create of `name`, closed.
    void toldUnknown(const QString& name) {
        // The brackets tie the alert to this one record: for Size the text looked for is
        // 「Size」是否已创建, so an alert about another name does not match.
        const QString told = u"「"_s + name + u"」是否已创建"_s;
        ASSERT_TRUE(terminal().waitUntil([&] { return shown().contains(told); }, u"the create told unknown"_s))
            << shown().toStdString();
        // The picture is taken while the alert is still up; closing it then frees the page for the
        // next step.
        terminal().screenshot(u"create_lost_"_s + name);
        terminal().closeDialog(u"创建结果未知"_s, u"确定"_s);
    }
    // The message is looked for in the toast, not in an alert. The check is an EXPECT, so when it
    // fails the counts of sent creates and held records are still reported.
    void toldThere(const QString& name) {
        const QString told = u"「"_s + name + u"」已在列表中，未再次创建"_s;
        EXPECT_TRUE(
            terminal().waitUntil([&] { return terminal().toast().contains(told); }, u"the record found there"_s))
            << terminal().toast().toStdString();
    }
    // The values creator of the shown spec or option tab: `name` and its values, confirmed.
    void createGroup(const QString& name, const QStringList& values) {
        // Set inside the wait below, which ends once a creator is on screen; the pointer is valid
        // only after that wait has passed.
        StoreGoodsValuesCreator* creator = nullptr;
        ASSERT_TRUE(
            terminal().waitUntil([&] { return (creator = terminal().findShown<StoreGoodsValuesCreator>()) != nullptr; },
                                 u"the values creator"_s));
        terminal().type(creator->nameInput(), name);
        for (qsizetype i = 0; i < values.size(); ++i) {
            // The first value goes into the row the creator opens with, and each later one needs a
            // new row. For S and M: i=0 types S into row 0, i=1 taps add, waits until there are
            // more than 1 inputs, then types M into row 1. Without the wait the index could run
            // past the end.
            if (i > 0) {
                terminal().tap(creator->addButton(), u"another value row"_s);
                ASSERT_TRUE(terminal().waitUntil([&] { return creator->valueInputs().size() > i; }, u"a value row"_s));
            }
            terminal().type(creator->valueInputs()[i], values[i]);
        }
        // Taken before Confirm because the creator may be destroyed when it closes. QPointer turns
        // null then, so both a hidden and a deleted creator count as closed, where a plain pointer
        // would dangle.
        QPointer<StoreGoodsValuesCreator> open(creator);
        terminal().tapText(u"确定"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, u"the creator closed"_s));
    }
    // A new single-spec store goods (门店桂花冻) of 门店小食 at 9, typed in its editor (not created yet).
    void newGoodsAtNine(StoreGoodsEditor*& page, KeloFormInput*& price, const QString& name = u"门店桂花冻"_s) {
        auto& t = terminal();
        // Both pointers are handed back through reference parameters: page here, price by the wait
        // further down. Callers may use them only when this helper ended without a fatal failure.
        ASSERT_NO_FATAL_FAILURE(openNewStoreGoods(t, u"单规格商品"_s, page));
        ASSERT_NO_FATAL_FAILURE(typeNameAndCategory(t, page, name, 102, u"门店小食"_s));
        auto* specs = page->form()->findChild<StoreGoodsSpecEditor*>();
        ASSERT_NE(specs, nullptr);
        ASSERT_TRUE(t.waitUntil(
            [&] {
                // The cell and its input are looked up afresh on each pass, and price is
                // overwritten each time. The wait ends only when the input exists and can be
                // reached, so typing does not go to a field still being laid out.
                QWidget* cell = specs->cell(0, u"price"_s);
                return cell && (price = cell->findChild<KeloFormInput*>()) && CashierTerminal::shownAndReachable(price);
            },
            u"the price field"_s));
        t.type(price, u"9"_s);
    }
    // The editor's Create, and Confirm on its question.
    void create(StoreGoodsEditor* page) {
        auto& t = terminal();
        t.tap(page->saveButton(), u"Create"_s);
        // The question has to be on screen before the alert is looked up, since the next line uses
        // the result of findShown without a null check. Nothing here waits for the outcome: the
        // caller decides whether to expect the unknown alert or the return to the goods page.
        ASSERT_TRUE(t.waitText(u"您确定创建当前门店商品吗？"_s)) << shown().toStdString();
        t.tap(t.findShown<KeloAlertCustom>()->footer()->confirmButton(), u"the alert's Confirm"_s);
    }
    // The one-field editor titled `title`: `text` typed, then Confirm.
    void confirmValueEditor(const QString& title, const QString& text) {
        KeloFormValueEditor* editor = nullptr;
        ASSERT_TRUE(terminal().waitText(title)) << shown().toStdString();
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return (editor = terminal().findShown<KeloFormValueEditor>()) != nullptr; }, title));
        // Types over what the field holds, so the name sent is exactly `text`.
        ASSERT_NO_FATAL_FAILURE(typeOver(terminal(), editor->input(), text));
        QPointer<KeloFormValueEditor> open(editor);
        terminal().tap(editor->footer()->confirmButton(), title + u"'s Confirm"_s);
        // The editor is expected to close at its Confirm whether the answer is lost or the record
        // is found, which is why the first and the second ask can share this helper.
        ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, title + u" closed"_s));
    }
};

// One create of the library: where it goes, the record it makes, and how the
// cashier asks for it (`open` the first time; `again` on what the first left
// on screen); `list` names the store's list that holds it.
struct LibraryCreate {
    // Shown by SCOPED_TRACE, so a failure inside a shared helper names the case it belongs to.
    const char* what;
    // The part after kLibraryCalls. The first test expects exactly one send per path, so two of
    // its cases cannot share one.
    QString path;
    QString list;
    // Has to equal what `first` and `again` type, because the alert, the toast and the store's
    // list are all searched for it.
    QString name;
    // Ends once the create is confirmed, without waiting for success, as its answer is going to be
    // lost.
    std::function<void()> first;
    // Runs after the unknown alert is closed, and has to ask for the same record under the same
    // name.
    std::function<void()> again;
};

// The seven calls here are the seven paths of the `creates` table below, in another order; keep
// the two in step.
KELO_LOSES_ANSWERS(GoodsLibraryLost, every_create_whose_answer_is_lost_is_told_and_the_same_again_makes_nothing_twice,
                   {"POST", u"api/goods/v1/spec/create"}, {"POST", u"api/goods/v1/attribute/create"},
                   {"POST", u"api/goods/v1/category/create"}, {"POST", u"api/goods/v1/ingredient-category/create"},
                   {"POST", u"api/goods/v1/ingredient/create"}, {"POST", u"api/goods/v1/combination/create"},
                   {"POST", u"api/goods/v1/goods/create"});
TEST_F(GoodsLibraryLost, every_create_whose_answer_is_lost_is_told_and_the_same_again_makes_nothing_twice) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    // ASSERT_NO_FATAL_FAILURE lets plain EXPECT failures through, so this stops the test when the
    // start-up recorded one of those.
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    auto& t = terminal();
    // The add-on creator of 门店小料: a name and a price, confirmed (it stays open on a lost answer).
    auto addOnCreator = [this] {
        auto& t = terminal();
        t.tapText(u"门店小料"_s);
        ASSERT_NO_FATAL_FAILURE(tapWhenShown(
            t, [&] { return shownNamed(u"newIngredientButton"_s); }, u"New Item"_s));
        ASSERT_TRUE(t.waitUntil(
            [&] {
                // The creator can be on screen while still loading, so the wait also asks for the
                // end of loading and for the name field that is typed into next.
                auto* c = t.findShown<GoodsIngredientCreator>();
                return c && !c->isLoading() && shownNamed(u"ingredientCreatorName"_s);
            },
            u"the add-on creator"_s));
        t.type(shownNamed(u"ingredientCreatorName"_s), u"门店仙草"_s);
        ASSERT_NO_FATAL_FAILURE(typeOver(t, shownNamed(u"ingredientCreatorPrice"_s), u"3.5"_s));
        t.tapText(u"确定"_s);
    };
    // Opens the editor, names the group, picks two goods and confirms. It does not wait for the
    // editor to close, because groupAgain goes on from the one left open.
    auto groupEditor = [this] {
        auto& t = terminal();
        ASSERT_NO_FATAL_FAILURE(tapWhenShown(
            t, [&] { return shownNamed(u"newProductGroup"_s); }, u"New Product Group"_s));
        DialogGoodsCombinationEditor* editor = nullptr;
        ASSERT_TRUE(t.waitUntil([&] { return (editor = t.findShown<DialogGoodsCombinationEditor>()) != nullptr; },
                                u"the group editor"_s));
        t.type(shownNamed(u"combinationName"_s), u"午后加购"_s);
        t.tap(shownNamed(u"combinationAddItems"_s), u"Add Items"_s);
        SpecGoodsSelector* picker = nullptr;
        ASSERT_TRUE(t.waitUntil(
            [&] {
                picker = t.findShown<SpecGoodsSelector>();
                // Rows 0 and 1 are ticked next, so at least two rows must be there and the widget
                // of row 1 must already exist.
                return picker && picker->table() && picker->table()->rowCount() >= 2 && picker->table()->rowWidget(1);
            },
            u"the goods picker"_s));
        for (int row : {0, 1}) t.tap(picker->table()->rowWidget(row)->findChild<KeloCheckbox*>(), u"a goods' box"_s);
        QPointer<SpecGoodsSelector> open(picker);
        t.tap(picker->footer()->confirmButton(), u"the picker's Confirm"_s);
        // The picker lies over the group editor, so it has to be gone before the group's own
        // Confirm is tapped.
        ASSERT_TRUE(t.waitUntil([&] { return !open || !open->isVisible(); }, u"the picker closed"_s));
        t.tap(editor->findChild<KeloDialogFooter*>()->confirmButton(), u"the group's Confirm"_s);
    };
    // Types nothing: the name and the two goods are still in the editor, so one more Confirm asks
    // for the same group.
    auto groupAgain = [this] {
        auto& t = terminal();
        auto* editor = t.findShown<DialogGoodsCombinationEditor>();
        ASSERT_NE(editor, nullptr) << "the editor stays on what was typed";
        QPointer<DialogGoodsCombinationEditor> open(editor);
        t.tap(editor->findChild<KeloDialogFooter*>()->confirmButton(), u"the group's Confirm again"_s);
        ASSERT_TRUE(
            t.waitUntil([&] { return !open || !open->isVisible(); }, u"the editor closed on the group found"_s));
    };
    auto newGoods = [this] {
        StoreGoodsEditor* page = nullptr;
        KeloFormInput* price = nullptr;
        ASSERT_NO_FATAL_FAILURE(newGoodsAtNine(page, price));
        ASSERT_NO_FATAL_FAILURE(create(page));
    };
    // Finds the editor anew, since the pointers in newGoods were local to that step. The route
    // check shows that finding the goods ends the page as a successful create would.
    auto goodsAgain = [this] {
        auto* page = terminal().findShown<StoreGoodsEditor>();
        ASSERT_NE(page, nullptr) << "the editor stays on what was typed";
        ASSERT_NO_FATAL_FAILURE(create(page));
        ASSERT_TRUE(terminal().waitRoute(u"/goods/manage"_s)) << "the page closes on the goods found";
    };
    // The order matters, because the cases run in one session and each starts where the one before
    // ended. The product group relies on the page tab the spec opened, the cases from the option
    // on rely on the store goods tab, and the add-on relies on the add-on tab opened for its
    // category.
    const LibraryCreate creates[] = {
        {"a spec with two values", u"spec/create"_s, u"specs"_s, u"Size"_s,
         [this] {
             ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal(), GoodsType::brand, u"Brand Goods"_s));
             ASSERT_NO_FATAL_FAILURE(openLibraryTab(terminal(), StoreGoodsType::specification, u"the spec tab"_s));
             // Waits for an entry the demo store already has, so the list is loaded before
             // anything is created. The other cases that open a tab wait for an entry of their own
             // in the same way.
             ASSERT_TRUE(terminal().waitText(u"杯型"_s)) << shown().toStdString();
             terminal().tap(terminal().findShown<StoreGoodsSpec>()->newGroupButton(), u"New Spec"_s);
             ASSERT_NO_FATAL_FAILURE(createGroup(u"Size"_s, {u"S"_s, u"M"_s}));
         },
         [this] {
             // createGroup waited for the creator to close the first time, so nothing typed is
             // left and the name and both values are entered again.
             terminal().tap(terminal().findShown<StoreGoodsSpec>()->newGroupButton(), u"New Spec again"_s);
             ASSERT_NO_FATAL_FAILURE(createGroup(u"Size"_s, {u"S"_s, u"M"_s}));
         }},
        {"a product group", u"combination/create"_s, u"combinations"_s, u"午后加购"_s,
         [this, groupEditor] {
             ASSERT_NO_FATAL_FAILURE(
                 openLibraryTab(terminal(), StoreGoodsType::combination, u"the product group tab"_s));
             ASSERT_TRUE(terminal().waitText(u"饮品任选"_s)) << shown().toStdString();
             ASSERT_NO_FATAL_FAILURE(groupEditor());
         },
         groupAgain},
        {"an option", u"attribute/create"_s, u"attributes"_s, u"辣度"_s,
         [this] {
             ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal(), GoodsType::store, u"Store Goods"_s));
             ASSERT_NO_FATAL_FAILURE(openLibraryTab(terminal(), StoreGoodsType::attribute, u"the options tab"_s));
             ASSERT_TRUE(terminal().waitText(u"门店做法"_s)) << shown().toStdString();
             terminal().tap(terminal().findShown<StoreGoodsAttr>()->newGroupButton(), u"New Option"_s);
             // One value only, so createGroup fills the row already there and adds none.
             ASSERT_NO_FATAL_FAILURE(createGroup(u"辣度"_s, {u"微辣"_s}));
         },
         [this] {
             terminal().tap(terminal().findShown<StoreGoodsAttr>()->newGroupButton(), u"New Option again"_s);
             ASSERT_NO_FATAL_FAILURE(createGroup(u"辣度"_s, {u"微辣"_s}));
         }},
        {"a category", u"category/create"_s, u"categories"_s, u"门店甜点"_s,
         [this] {
             ASSERT_NO_FATAL_FAILURE(openLibraryTab(terminal(), StoreGoodsType::category, u"the category tab"_s));
             ASSERT_TRUE(terminal().waitText(u"门店冷饮"_s)) << shown().toStdString();
             terminal().tapText(u"新建分类"_s);
             StoreGoodsCategoryEditor* editor = nullptr;
             ASSERT_TRUE(terminal().waitUntil(
                 [&] { return (editor = terminal().findShown<StoreGoodsCategoryEditor>()) != nullptr; },
                 u"the category editor"_s));
             ASSERT_NO_FATAL_FAILURE(typeOver(terminal(), editor->nameInput(), u"门店甜点"_s));
             terminal().tap(editor->footer()->confirmButton(), u"the editor's Confirm"_s);
         },
         [this] {
             // The editor closed at its Confirm: the same category is asked for anew.
             EXPECT_EQ(terminal().findShown<StoreGoodsCategoryEditor>(), nullptr) << "the editor stayed";
             terminal().tapText(u"新建分类"_s);
             StoreGoodsCategoryEditor* editor = nullptr;
             ASSERT_TRUE(terminal().waitUntil(
                 [&] { return (editor = terminal().findShown<StoreGoodsCategoryEditor>()) != nullptr; },
                 u"the category editor again"_s));
             // The second ask waits for the editor to close; the first leaves that to the check at
             // the start of this step.
             QPointer<StoreGoodsCategoryEditor> open(editor);
             ASSERT_NO_FATAL_FAILURE(typeOver(terminal(), editor->nameInput(), u"门店甜点"_s));
             terminal().tap(editor->footer()->confirmButton(), u"the editor's Confirm again"_s);
             ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, u"the editor closed"_s));
         }},
        {"an add-on category", u"ingredient-category/create"_s, u"ingredientCategories"_s, u"门店配料"_s,
         [this] {
             ASSERT_NO_FATAL_FAILURE(openLibraryTab(terminal(), StoreGoodsType::ingredient, u"the add-on tab"_s));
             ASSERT_TRUE(terminal().waitText(u"门店红豆"_s)) << shown().toStdString();
             ASSERT_NO_FATAL_FAILURE(tapWhenShown(
                 terminal(), [] { return shownNamed(u"addIngredientCategory"_s); }, u"Add Category"_s));
             ASSERT_NO_FATAL_FAILURE(confirmValueEditor(u"添加分类"_s, u"门店配料"_s));
         },
         [this] {
             ASSERT_NO_FATAL_FAILURE(tapWhenShown(
                 terminal(), [] { return shownNamed(u"addIngredientCategory"_s); }, u"Add Category again"_s));
             ASSERT_NO_FATAL_FAILURE(confirmValueEditor(u"添加分类"_s, u"门店配料"_s));
         }},
        {"an add-on", u"ingredient/create"_s, u"ingredients"_s, u"门店仙草"_s, addOnCreator,
         [this] {
             // The creator kept the name and the price 3.5, so Confirm alone repeats the create,
             // and this time it has to close.
             auto* creator = terminal().findShown<GoodsIngredientCreator>();
             ASSERT_NE(creator, nullptr) << "the creator stays on what was typed";
             QPointer<GoodsIngredientCreator> open(creator);
             terminal().tapText(u"确定"_s);
             ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, u"the creator closed"_s));
         }},
        {"a goods item", u"goods/create"_s, u"goods"_s, u"门店桂花冻"_s, newGoods, goodsAgain},
    };
    for (const LibraryCreate& c : creates) {
        SCOPED_TRACE(c.what);
        // The name must be absent at the start, otherwise the count of 1 further down would not
        // prove that this create made the record.
        ASSERT_EQ(held(c.list, c.name), 0);
        loseNext(c.path);
        ASSERT_NO_FATAL_FAILURE(c.first());
        // Going on only once the request has reached the store keeps a create that was never sent
        // apart from one whose answer was lost.
        ASSERT_TRUE(t.waitUntil([&] { return sentTo(c.path) == 1; }, c.name + u" sent"_s));
        ASSERT_NO_FATAL_FAILURE(toldUnknown(c.name));
        EXPECT_EQ(held(c.list, c.name), 1) << "the store made it";
        ASSERT_NO_FATAL_FAILURE(c.again());
        ASSERT_NO_FATAL_FAILURE(toldThere(c.name));
        // Any call still running has to end before the counts are read, or a second create on its
        // way could be missed.
        t.expectNotLoading(u"after the create asked again"_s);
        EXPECT_EQ(sentTo(c.path), 1) << "the same create went twice";
        EXPECT_EQ(held(c.list, c.name), 1) << "the store holds it twice";
        // The six other cases end on the list that should now show the record. The goods case ends
        // on the goods page instead, where goodsAgain has already checked the route.
        if (c.list != u"goods") {
            EXPECT_NE(t.findText(c.name), nullptr) << "the list shows what the store holds: " << shown().toStdString();
        }
    }
    // The spec's values never went: its id was not known.
    for (const Json& g : store().demo().area(u"goodsLibrary")[u"specs"].toArray())
        if (g[u"name"].toString() == u"Size") {
            // Both asks typed S and M, yet the spec keeps 0 children: finding the record the
            // second time sends no values either.
            EXPECT_EQ(g[u"children"].size(), 0);
        }
    t.expectSettled(u"after the lost creates"_s);
}


// A goods item's create lost after the store made it, told unknown, then the
// same goods asked for again: after the cashier puts the price right in the
// editor that stayed (9 to 10), or after leaving the editor and creating
// another goods (taken) in between. Either way it is the same goods: the
// catalogue is read first, the goods found there and nothing made twice.
KELO_LOSES_ANSWERS(GoodsLibraryLost, a_lost_goods_create_asked_again_later_makes_nothing_twice,
                   {"POST", u"api/goods/v1/goods/create"});
TEST_F(GoodsLibraryLost, a_lost_goods_create_asked_again_later_makes_nothing_twice) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    auto& t = terminal();
    // Shared by the loop and the `between` steps, which capture them by reference. Each
    // newGoodsAtNine points them at the new editor, so `between` has to leave `page` on the editor
    // that is to be confirmed next.
    StoreGoodsEditor* page = nullptr;
    KeloFormInput* price = nullptr;
    struct Case {
        const char* what;
        // Differs from case to case, as the store keeps the records of earlier cases and each name
        // is expected there exactly once.
        QString name;
        // From the told editor to the same goods' editor again, ready to create; the other creates it made.
        std::function<void()> between;
        // Added to the number of creates expected. In the second case `sent` starts at 1, the lost
        // create makes 2 and the other goods 3, which is 1 + 1 + 1; a fourth would be the same
        // goods sent again.
        qsizetype others;
    };
    // In the first case the store made the goods at 9 while the editor now says 10, so the goods
    // must be found although the price differs. In the second the editor is a new one, so what was
    // lost has to be remembered beyond the editor it was typed in.
    const Case cases[] = {
        {"the price put right", u"门店桂花冻"_s, [&] { ASSERT_NO_FATAL_FAILURE(typeOver(t, price, u"10"_s)); }, 0},
        {"another goods created in between", u"门店双皮奶"_s,
         [&] {
             // Leaving the editor ends the use of this `page`; it is not touched again until
             // newGoodsAtNine has set it to the next one.
             t.tap(page->cancelButton(), u"the editor's Cancel"_s);
             ASSERT_TRUE(t.waitRoute(u"/goods/manage"_s)) << t.route().toStdString();
             t.expectNotLoading(u"back on the goods"_s);
             ASSERT_NO_FATAL_FAILURE(newGoodsAtNine(page, price, u"门店杏仁豆腐"_s));
             ASSERT_NO_FATAL_FAILURE(create(page));
             ASSERT_TRUE(t.waitRoute(u"/goods/manage"_s)) << "the other goods created: " << shown().toStdString();
             t.expectNotLoading(u"after the other goods"_s);
             // The other goods must really be created: the loss was spent on the create before it,
             // and its name is not one that was lost.
             ASSERT_EQ(held(u"goods"_s, u"门店杏仁豆腐"_s), 1);
             ASSERT_NO_FATAL_FAILURE(newGoodsAtNine(page, price, u"门店双皮奶"_s));
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qsizetype sent = sentTo(u"goods/create"_s);
        ASSERT_NO_FATAL_FAILURE(newGoodsAtNine(page, price, c.name));
        // Set up after the typing and just before the create, so that it meets this request.
        loseNext(u"goods/create"_s);
        ASSERT_NO_FATAL_FAILURE(create(page));
        ASSERT_TRUE(t.waitUntil([&] { return sentTo(u"goods/create"_s) == sent + 1; }, u"the goods sent"_s));
        ASSERT_NO_FATAL_FAILURE(toldUnknown(c.name));
        ASSERT_EQ(held(u"goods"_s, c.name), 1) << "the store made it";
        // The same widget must still be on screen, because `between` goes on with its price field
        // or its Cancel button through the pointers held here.
        ASSERT_EQ(t.findShown<StoreGoodsEditor>(), page) << "the editor stays on what was typed";
        ASSERT_NO_FATAL_FAILURE(c.between());
        ASSERT_NO_FATAL_FAILURE(create(page));
        // Ends on either outcome: the page closed on the goods found, or one create too many was
        // sent. The result is not checked here, so the counts below tell which of the two it was.
        t.waitUntil([&] { return t.route() == u"/goods/manage"_s || sentTo(u"goods/create"_s) > sent + 1 + c.others; },
                    u"the create asked again settled"_s);
        t.expectNotLoading(u"after the create asked again"_s);
        EXPECT_EQ(sentTo(u"goods/create"_s), sent + 1 + c.others) << "the same goods created again";
        EXPECT_EQ(held(u"goods"_s, c.name), 1) << "the store holds the goods twice";
        // The next case opens its editor from the goods page, so the loop goes on only from there.
        ASSERT_TRUE(t.waitRoute(u"/goods/manage"_s)) << t.route().toStdString();
        t.expectNotLoading(u"back on the goods"_s);
    }
}

}  // namespace
}  // namespace kelo::scenario
