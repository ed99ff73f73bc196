// The goods library's value tabs through the real start-up against the demo
// store, one signed-in terminal walking them all. Store Goods: the category
// tab creates a first-level category and a subcategory under it, renames a
// subcategory and deletes the new one; the options tab creates an option
// with two values, renames one and deletes the other, and will not delete
// an option that still has values; the add-on tab adds an add-on category
// and creates an add-on, the first try with a name of blanks, which the
// store refuses while the dialog keeps what was typed; then it deletes an
// add-on. Brand Goods: the product group tab disables a group and deletes
// another. Each step checks the request the store read, what it holds
// afterwards and the list the cashier sees.
#include "scenario_test.h"

#include "support/goods_steps.h"

#include "pages/goods/store_goods/editor/widgets/goods_ingredient_creator.h"
#include "pages/goods/store_goods/widgets/store_goods_category.h"
#include "pages/goods/store_goods/widgets/store_goods_spec.h"
#include "pages/goods/store_goods/widgets/store_goods_values_creator.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_item.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// Walks one terminal through the library's tabs in a single test whose steps build on one another,
// so the sections must keep their order. A change goes from a tap on a row or button, through a
// helper that fills and confirms the dialog, to sentTimes, which waits for the request to reach
// the demo store. After that, bodies gives what was sent, held and heldCount what the store keeps,
// and waitText or gone what the cashier sees. Paths passed to the helpers are tails joined to this
// prefix, and request counts run from the start of the test.
const QString kLibraryApi = u"api/goods/v1/"_s;

// The helpers that use ASSERT macros return void, and a fatal failure in one of them ends that
// helper alone. The test therefore calls them inside ASSERT_NO_FATAL_FAILURE, without which it
// would go on against a dialog that did not open or close.
class GoodsLibraryTabs : public ScenarioTest {
protected:
    // Meant for streaming after an assertion: the text is then built when that assertion fails, so
    // it shows the screen as it was at the failure.
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // A body that is not JSON is kept as a null entry, so index n still belongs to the nth request
    // sent to the path. The test waits with sentTimes before indexing; entry [1] of the category
    // creates, for example, is read after a wait for 2.
    QList<Json> bodies(const QString& path) {
        QList<Json> out;
        for (const auto& r : store().sent(QString(kLibraryApi + path))) {
            auto body = r.bodyJson();
            out << (body ? *body : Json());
        }
        return out;
    }
    // Waits for `path` to have been sent `count` times.
    bool sentTimes(const QString& path, qsizetype count) {
        // The match is exact and counts from the start of the test, so the second category create
        // is awaited with 2. A request counts once the store has it, which may be before the
        // terminal has used the answer; that is why a wait on the screen usually follows.
        return terminal().waitUntil([&] { return store().sent(QString(kLibraryApi + path)).size() == count; },
                                    path + u" sent "_s + QString::number(count) + u" times"_s);
    }
    // This passes at once when the text is not on screen, so it proves a removal only where the
    // text was seen earlier.
    bool gone(const QString& text) {
        return terminal().waitUntil([&] { return terminal().findText(text) == nullptr; }, text + u" gone"_s);
    }
    // The library's record of `list` named `name` (null when it holds none), at
    // the top level or one level down.
    Json held(const QString& list, const QString& name) {
        // A top-level record is compared before its own children, and one record's children before
        // the next record. When a name occurs twice, the first in that order is returned and the
        // second stays unnoticed.
        for (const Json& top : store().demo().area(u"goodsLibrary")[list].toArray()) {
            if (top[u"name"].toString() == name) return top;
            for (const Json& child : top[u"children"].toArray())
                if (child[u"name"].toString() == name) return child;
        }
        // After a delete the test checks for this null with isNull. After a create it guards with
        // isObject, or with an id above 0, before using the record.
        return Json();
    }
    // Looks at the top level alone and adds 1 for each match. A create the store had taken twice
    // gives 2 here, where held would return the first record and hide the second.
    int heldCount(const QString& list, const QString& name) {
        int n = 0;
        for (const Json& top : store().demo().area(u"goodsLibrary")[list].toArray()) n += top[u"name"].toString() == name;
        return n;
    }
    // The one-field editor shown: `text` typed over what it holds, then Confirm.
    void confirmValueEditor(const QString& title, const QString& text) {
        // Set inside the wait below, so the pointer used afterwards comes from the pass in which
        // the editor was found.
        KeloFormValueEditor* editor = nullptr;
        ASSERT_TRUE(terminal().waitText(title)) << shown().toStdString();
        ASSERT_TRUE(terminal().waitUntil([&] { return (editor = terminal().findShown<KeloFormValueEditor>()) != nullptr; },
                                         title));
        // The rename opens this editor with a value already in it, so the text has to replace the
        // content; plain typing could add to it.
        ASSERT_NO_FATAL_FAILURE(typeOver(terminal(), editor->input(), text));
        // Closing may hide the editor or destroy it. QPointer turns null on destruction, so the
        // wait below covers both cases without touching a dead widget.
        QPointer<KeloFormValueEditor> open(editor);
        terminal().tap(editor->footer()->confirmButton(), title + u"'s Confirm"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, title + u" closed"_s));
    }
    // The category editor shown with `title`: `name` typed over, then Confirm.
    void confirmCategoryEditor(const QString& title, const QString& name) {
        StoreGoodsCategoryEditor* editor = nullptr;
        // The title alone does not show that the editor is open: 新建分类 is also the text of the
        // button that opens it. The wait therefore asks for the editor widget and the title
        // together.
        ASSERT_TRUE(terminal().waitUntil([&] {
            editor = terminal().findShown<StoreGoodsCategoryEditor>();
            return editor && terminal().findText(title);
        }, title)) << shown().toStdString();
        ASSERT_NO_FATAL_FAILURE(typeOver(terminal(), editor->nameInput(), name));
        // Taken before Confirm, while the editor still exists, so its closing can be watched even
        // if the widget is deleted.
        QPointer<StoreGoodsCategoryEditor> open(editor);
        terminal().tap(editor->footer()->confirmButton(), title + u"'s Confirm"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, title + u" closed"_s));
    }
    // Confirm on the alert asking `question`.
    void confirmAlert(const QString& question) {
        ASSERT_TRUE(terminal().waitText(question)) << shown().toStdString();
        terminal().tapText(u"确定"_s);
        // Waiting for the question to leave keeps the next step off the closing alert, whose 确定
        // has the same text as the other dialogs' Confirm.
        ASSERT_TRUE(gone(question));
    }
};

// Records read early are used late: the ids of the new category, its subcategory and the option's
// values are given by the store, so they are looked up after the creates and compared with later
// requests. The copies in pudding and spicy outlive the deletes that remove those records from the
// store.
TEST_F(GoodsLibraryTabs, categories_options_add_ons_and_product_groups_are_kept_as_the_cashier_edits_them) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    // Stops the test on non-fatal failures too, which the ASSERT_NO_FATAL_FAILURE around the
    // start-up lets pass.
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal(), GoodsType::store, u"Store Goods"_s));

    // ---- categories: a new first-level category, a subcategory under it.
    ASSERT_NO_FATAL_FAILURE(openLibraryTab(terminal(), StoreGoodsType::category, u"the category tab"_s));
    // A category the store already has must be on screen first, so the create is made on a loaded
    // list.
    ASSERT_TRUE(terminal().waitText(u"门店冷饮"_s)) << shown().toStdString();
    terminal().tapText(u"新建分类"_s);
    ASSERT_NO_FATAL_FAILURE(confirmCategoryEditor(u"新建分类"_s, u"门店甜点"_s));
    ASSERT_TRUE(sentTimes(u"category/create"_s, 1));
    ASSERT_TRUE(terminal().waitText(u"门店甜点"_s)) << "the list after the create: " << shown().toStdString();
    // Read after the wait for one create, so entry 0 exists.
    const Json first = bodies(u"category/create"_s)[0];
    EXPECT_EQ(first[u"isStoreAddBrand"], Json(false));
    EXPECT_EQ(first[u"data"][u"name"].toString(), u"门店甜点");
    // Level and parent go together: a first-level category is sent with level 1 and parentId 0,
    // while the subcategory further down is sent with level 2 and this category's id.
    EXPECT_EQ(first[u"data"][u"level"].toInt(), 1);
    EXPECT_EQ(first[u"data"][u"parentId"].toInt(), 0);
    EXPECT_EQ(first[u"data"][u"status"].toInt(), 1);
    EXPECT_EQ(first[u"data"][u"isMustSelect"].toInt(), 0);
    // The id is the store's choice, so it is looked up by name. It must be above 0 before it can
    // serve as the parent to compare the subcategory with.
    const qint64 dessertsId = held(u"categories"_s, u"门店甜点"_s)[u"id"].toInt();
    ASSERT_GT(dessertsId, 0) << "the store does not hold the new category";

    // The button is looked up on the row that carries the new name, because other first-level rows
    // can offer the same button. The lookup is a lambda so that it can be repeated until the row
    // is there.
    ASSERT_NO_FATAL_FAILURE(tapWhenShown(terminal(), [&] { return buttonOnRow(terminal(), u"门店甜点"_s, u"新建二级分类"_s); },
                                         u"New Subcategory on the new category's row"_s));
    ASSERT_NO_FATAL_FAILURE(confirmCategoryEditor(u"新建二级分类"_s, u"门店布丁"_s));
    ASSERT_TRUE(sentTimes(u"category/create"_s, 2));
    ASSERT_TRUE(terminal().waitText(u"门店布丁"_s)) << shown().toStdString();
    // Entry 1 is the second create of the test; entry 0 was the first-level category.
    const Json sub = bodies(u"category/create"_s)[1];
    EXPECT_EQ(sub[u"data"][u"parentId"].toInt(), dessertsId) << "the subcategory goes under the row it was made on";
    EXPECT_EQ(sub[u"data"][u"level"].toInt(), 2);
    // Kept as a copy because its id is needed for the delete check, when the store no longer holds
    // the record.
    const Json pudding = held(u"categories"_s, u"门店布丁"_s);
    EXPECT_EQ(pudding[u"parentId"].toInt(), dessertsId);
    terminal().screenshot(u"library_categories_created"_s);

    // A subcategory renamed: the editor opens on what the store holds.
    ASSERT_NO_FATAL_FAILURE(tapWhenShown(terminal(), [&] { return buttonOnRow(terminal(), u"门店冷饮"_s, u"编辑"_s); },
                                         u"Edit on the row of 门店冷饮"_s));
    // Waiting for the old name in the field shows that the editor was opened on this record. It
    // must come before confirmCategoryEditor, which types over that name.
    ASSERT_TRUE(terminal().waitUntil([&] {
        auto* editor = terminal().findShown<StoreGoodsCategoryEditor>();
        return editor && editor->nameInput()->text() == u"门店冷饮";
    }, u"the editor on the category's name"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(confirmCategoryEditor(u"编辑分类"_s, u"门店冰饮"_s));
    ASSERT_TRUE(sentTimes(u"category/update"_s, 1));
    ASSERT_TRUE(terminal().waitText(u"门店冰饮"_s)) << shown().toStdString();
    EXPECT_TRUE(gone(u"门店冷饮"_s));
    const Json renamed = bodies(u"category/update"_s)[0];
    EXPECT_EQ(renamed[u"isStoreAddBrand"], Json(false));
    // The update has to carry the record's own id, parent and level along with the new name; a
    // rename that changed the last two would move the category.
    EXPECT_EQ(renamed[u"data"][u"id"].toInt(), 112);
    EXPECT_EQ(renamed[u"data"][u"name"].toString(), u"门店冰饮");
    EXPECT_EQ(renamed[u"data"][u"parentId"].toInt(), 101);
    EXPECT_EQ(renamed[u"data"][u"level"].toInt(), 2);
    // The new name is found under the same id 112, so the store changed the record and did not add
    // another.
    EXPECT_EQ(held(u"categories"_s, u"门店冰饮"_s)[u"id"].toInt(), 112);

    // The new subcategory deleted after the question.
    ASSERT_NO_FATAL_FAILURE(tapWhenShown(terminal(), [&] { return buttonOnRow(terminal(), u"门店布丁"_s, u"删除"_s); },
                                         u"Delete on the row of 门店布丁"_s));
    // The alert's title is checked while the alert is open, since confirmAlert closes it.
    ASSERT_TRUE(terminal().waitText(u"分类删除"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(confirmAlert(u"确定删除分类\"门店布丁\"吗？"_s));
    ASSERT_TRUE(sentTimes(u"category/delete"_s, 1));
    // The whole body is compared, so a field sent besides the id would fail here.
    EXPECT_EQ(bodies(u"category/delete"_s)[0], Json::object({{u"id"_s, Json(pudding[u"id"].toInt())}}));
    EXPECT_TRUE(gone(u"门店布丁"_s));
    EXPECT_TRUE(held(u"categories"_s, u"门店布丁"_s).isNull());
    // No wait is needed: gone has already seen the list without the subcategory, and the parent
    // should have been on screen throughout.
    EXPECT_NE(terminal().findText(u"门店甜点"_s), nullptr) << "its parent stays";

    // ---- options: one with two values; a value renamed, the other deleted.
    ASSERT_NO_FATAL_FAILURE(openLibraryTab(terminal(), StoreGoodsType::attribute, u"the options tab"_s));
    ASSERT_TRUE(terminal().waitText(u"门店做法"_s)) << shown().toStdString();
    // These values are shown without a tap on the option, so the tab opens with its first option
    // selected.
    ASSERT_TRUE(terminal().waitText(u"打包"_s)) << "the first option's values: " << shown().toStdString();
    // An option with values is not deleted: the cashier is told, nothing is sent.
    ASSERT_NO_FATAL_FAILURE(tapWhenShown(terminal(), [&] { return widgetOnRow(terminal(), u"门店做法"_s, u"groupDelete"_s); },
                                         u"the option's delete icon"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"请先删除做法值"); }, u"the values-first toast"_s))
        << terminal().toast().toStdString();
    // Checked after the toast, when the terminal has dealt with the tap; an empty list before that
    // would prove nothing.
    EXPECT_TRUE(store().sent(QString(kLibraryApi + u"attribute/delete"_s)).isEmpty());

    auto* options = terminal().findShown<StoreGoodsAttr>();
    ASSERT_NE(options, nullptr);
    terminal().tap(options->newGroupButton(), u"New Option"_s);
    StoreGoodsValuesCreator* creator = nullptr;
    // The creator's own pointer is needed to reach its name field, its add button and its value
    // inputs.
    ASSERT_TRUE(terminal().waitUntil([&] { return (creator = terminal().findShown<StoreGoodsValuesCreator>()) != nullptr; },
                                     u"the option creator"_s));
    terminal().type(creator->nameInput(), u"辣度"_s);
    terminal().tap(creator->addButton(), u"a second value row"_s);
    // The creator starts with one value row and the tap adds the other. Both inputs are asked for
    // again after this wait, because the second did not exist before it.
    ASSERT_TRUE(terminal().waitUntil([&] { return creator->valueInputs().size() == 2; }, u"two value rows"_s));
    terminal().type(creator->valueInputs()[0], u"微辣"_s);
    terminal().type(creator->valueInputs()[1], u"特辣"_s);
    terminal().tapText(u"确定"_s);
    // One request for the option and one for each value: 1 + 2 = 3.
    ASSERT_TRUE(sentTimes(u"attribute/create"_s, 3));
    ASSERT_TRUE(terminal().waitText(u"辣度"_s)) << shown().toStdString();
    // This copy is taken with both values in it. It supplies the parent id for the checks below
    // and, later, the id of the value that gets deleted.
    const Json spicy = held(u"attributes"_s, u"辣度"_s);
    ASSERT_TRUE(spicy.isObject()) << "the store does not hold the new option";
    const QList<Json> made = bodies(u"attribute/create"_s);
    // The order matters as much as the content. The option goes first with parentId 0, and the
    // values follow with the id the store gave it, which the terminal can know only from the first
    // answer.
    const QList<std::pair<QString, qint64>> expected{{u"辣度"_s, 0}, {u"微辣"_s, spicy[u"id"].toInt()}, {u"特辣"_s, spicy[u"id"].toInt()}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(made[i][u"data"][u"name"].toString(), expected[i].first);
        EXPECT_EQ(made[i][u"data"][u"parentId"].toInt(), expected[i].second);
        EXPECT_EQ(made[i][u"isStoreAddBrand"], Json(false));
    }
    EXPECT_EQ(spicy[u"children"].size(), 2);
    // The tab was showing another option's values, so the new one has to be selected before its
    // value rows can be edited.
    terminal().tapText(u"辣度"_s);
    ASSERT_TRUE(terminal().waitText(u"特辣"_s)) << "the new option's values: " << shown().toStdString();

    ASSERT_NO_FATAL_FAILURE(tapWhenShown(terminal(), [&] { return buttonOnRow(terminal(), u"特辣"_s, u"编辑"_s); },
                                         u"Edit on the row of 特辣"_s));
    ASSERT_NO_FATAL_FAILURE(confirmValueEditor(u"编辑做法值"_s, u"重辣"_s));
    ASSERT_TRUE(sentTimes(u"attribute/update"_s, 1));
    ASSERT_TRUE(terminal().waitText(u"重辣"_s)) << shown().toStdString();
    // The value sits one level down, under its option; held searches the children as well, so the
    // new name finds it.
    const qint64 hotId = held(u"attributes"_s, u"重辣"_s)[u"id"].toInt();
    ASSERT_GT(hotId, 0);
    // A value's rename carries its id and its name, no parent.
    EXPECT_EQ(bodies(u"attribute/update"_s)[0],
              Json::object({{u"data"_s, Json::object({{u"id"_s, Json(hotId)}, {u"storeId"_s, Json(2001)}, {u"name"_s, Json(u"重辣"_s)}})}}));

    ASSERT_NO_FATAL_FAILURE(tapWhenShown(terminal(), [&] { return buttonOnRow(terminal(), u"微辣"_s, u"删除"_s); },
                                         u"Delete on the row of 微辣"_s));
    ASSERT_NO_FATAL_FAILURE(confirmAlert(u"确定删除做法值\"微辣\"吗？"_s));
    ASSERT_TRUE(sentTimes(u"attribute/delete"_s, 1));
    // The id comes from the copy made before the delete, since the store no longer holds the
    // value. It stays 0 if no child has the name.
    qint64 mildId = 0;
    for (const Json& v : spicy[u"children"].toArray())
        if (v[u"name"].toString() == u"微辣") mildId = v[u"id"].toInt();
    EXPECT_EQ(bodies(u"attribute/delete"_s)[0], Json::object({{u"id"_s, Json(mildId)}, {u"storeId"_s, Json(2001)}}));
    EXPECT_TRUE(gone(u"微辣"_s));
    // Two values were made and one was deleted, so 2 - 1 = 1 is left; the rename of the other must
    // not have changed the count.
    EXPECT_EQ(held(u"attributes"_s, u"辣度"_s)[u"children"].size(), 1);
    terminal().screenshot(u"library_options_edited"_s);

    // ---- add-ons: a category added, an add-on made (a blank name refused first), one deleted.
    ASSERT_NO_FATAL_FAILURE(openLibraryTab(terminal(), StoreGoodsType::ingredient, u"the add-on tab"_s));
    ASSERT_TRUE(terminal().waitText(u"门店红豆"_s)) << shown().toStdString();
    // Found by object name, not by the text on it.
    ASSERT_NO_FATAL_FAILURE(tapWhenShown(terminal(), [&] { return shownNamed(u"addIngredientCategory"_s); }, u"Add Category"_s));
    ASSERT_NO_FATAL_FAILURE(confirmValueEditor(u"添加分类"_s, u"门店配料"_s));
    ASSERT_TRUE(sentTimes(u"ingredient-category/create"_s, 1));
    EXPECT_EQ(bodies(u"ingredient-category/create"_s)[0],
              Json::object({{u"data"_s, Json::object({{u"name"_s, Json(u"门店配料"_s)}, {u"storeId"_s, Json(2001)}})},
                            {u"isStoreAddBrand"_s, Json(false)}}));
    ASSERT_TRUE(terminal().waitText(u"门店配料"_s)) << "the category list after the create: " << shown().toStdString();
    // A count is used because a create taken twice would leave two categories with the same name.
    EXPECT_EQ(heldCount(u"ingredientCategories"_s, u"门店配料"_s), 1);

    // New Item in the store's add-on category: the category comes preset.
    terminal().tapText(u"门店小料"_s);
    ASSERT_NO_FATAL_FAILURE(tapWhenShown(terminal(), [&] { return shownNamed(u"newIngredientButton"_s); }, u"New Item"_s));
    GoodsIngredientCreator* addOn = nullptr;
    // The creator can be on screen while it is still loading, so the wait also asks for loading to
    // be over and the name field to be shown before anything is typed.
    ASSERT_TRUE(terminal().waitUntil([&] {
        addOn = terminal().findShown<GoodsIngredientCreator>();
        return addOn && !addOn->isLoading() && shownNamed(u"ingredientCreatorName"_s);
    }, u"the add-on creator"_s));
    // The preset is read from the creator's record before any input, and the saved request further
    // down must carry the same 8.
    EXPECT_EQ(addOn->record().categoryId, 8);
    // qobject_cast gives null both for a missing widget and for one of another type, so the single
    // assertion below covers both.
    auto* nameField = qobject_cast<KeloFormInput*>(shownNamed(u"ingredientCreatorName"_s));
    auto* priceField = qobject_cast<KeloFormInput*>(shownNamed(u"ingredientCreatorPrice"_s));
    ASSERT_TRUE(nameField && priceField);
    terminal().type(nameField, u"   "_s);
    ASSERT_NO_FATAL_FAILURE(typeOver(terminal(), priceField, u"3.5"_s));
    // Watches one dialog through two outcomes: it must still be open after the refusal and closed
    // after the second Confirm.
    QPointer<GoodsIngredientCreator> openCreator(addOn);
    terminal().tapText(u"确定"_s);
    // A refused request counts as sent too, so the corrected try below is number 2.
    ASSERT_TRUE(sentTimes(u"ingredient/create"_s, 1));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"加料名称不能为空"); }, u"the store's refusal"_s))
        << terminal().toast().toStdString();
    // The three spaces reach the store untrimmed, which shows that the refusal is the store's
    // answer and not a check made in the dialog.
    EXPECT_EQ(bodies(u"ingredient/create"_s)[0][u"data"][u"name"].toString(), u"   ") << "the name goes as typed";
    // This has to stop the test on failure, because the field pointers taken earlier are used
    // again below.
    ASSERT_TRUE(openCreator && openCreator->isVisible()) << "the creator closed on a refused create";
    EXPECT_EQ(priceField->text(), u"3.5") << "the typed price is kept";
    EXPECT_EQ(nameField->text(), u"   ") << "the typed name is kept";
    terminal().screenshot(u"library_add_on_refused"_s);
    // The price is not typed again, so the 3.5 in the second request shows that the creator kept
    // it through the refusal.
    ASSERT_NO_FATAL_FAILURE(typeOver(terminal(), nameField, u"门店仙草"_s));
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(sentTimes(u"ingredient/create"_s, 2));
    ASSERT_TRUE(terminal().waitUntil([&] { return !openCreator || !openCreator->isVisible(); }, u"the creator closed"_s));
    ASSERT_TRUE(terminal().waitText(u"门店仙草"_s)) << "the list after the create: " << shown().toStdString();
    const Json saved = bodies(u"ingredient/create"_s)[1];
    EXPECT_EQ(saved[u"isStoreAddBrand"], Json(false));
    EXPECT_EQ(saved[u"data"][u"name"].toString(), u"门店仙草");
    EXPECT_EQ(saved[u"data"][u"categoryId"].toInt(), 8);
    // The price is typed as text and compared as a number.
    EXPECT_DOUBLE_EQ(saved[u"data"][u"price"].toReal(), 3.5);
    // Two creates were sent and one was refused, so exactly one record is expected.
    EXPECT_EQ(heldCount(u"ingredients"_s, u"门店仙草"_s), 1);
    // The refused add-on would have a name of blanks, which a search by the final name cannot
    // find, so each held name is trimmed and checked.
    for (const Json& i : store().demo().area(u"goodsLibrary")[u"ingredients"].toArray())
        EXPECT_FALSE(i[u"name"].toString().trimmed().isEmpty()) << "the refused add-on was kept";

    ASSERT_NO_FATAL_FAILURE(tapWhenShown(terminal(), [&] { return buttonOnRow(terminal(), u"门店红豆"_s, u"删除"_s); },
                                         u"Delete on the row of 门店红豆"_s));
    ASSERT_TRUE(terminal().waitText(u"商品删除"_s)) << shown().toStdString();
    // The alert is confirmed directly here: its title was waited for above, and the row's
    // disappearance is checked below.
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(sentTimes(u"ingredient/delete"_s, 1));
    // An add-on's delete carries its id alone, unlike an option value's, which also names the
    // store.
    EXPECT_EQ(bodies(u"ingredient/delete"_s)[0], Json::object({{u"id"_s, Json(161)}}));
    EXPECT_TRUE(gone(u"门店红豆"_s));
    EXPECT_EQ(heldCount(u"ingredients"_s, u"门店红豆"_s), 0);
    EXPECT_NE(terminal().findText(u"门店仙草"_s), nullptr);
    terminal().screenshot(u"library_add_ons_edited"_s);

    // ---- product groups (the brand's): one disabled, one deleted.
    ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal(), GoodsType::brand, u"Brand Goods"_s));
    ASSERT_NO_FATAL_FAILURE(openLibraryTab(terminal(), StoreGoodsType::combination, u"the product group tab"_s));
    ASSERT_TRUE(terminal().waitText(u"饮品任选"_s)) << shown().toStdString();
    // The row gives its goods as one text, so this wait pins the order, the separators and the
    // +0.0 and +2.0 figures as well as the names.
    ASSERT_TRUE(terminal().waitText(u"招牌珍珠奶茶/中杯 +0.0，芋泥波波奶茶 +2.0"_s)) << "a group's goods: " << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(tapWhenShown(terminal(), [&] { return buttonOnRow(terminal(), u"饮品任选"_s, u"禁用"_s); },
                                         u"Disable on the row of 饮品任选"_s));
    // This warning belongs to the same alert as the question, so it must be read before
    // confirmAlert closes the alert.
    ASSERT_TRUE(terminal().waitText(u"禁用后，商品组将在套餐商品内不可选"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(confirmAlert(u"确定禁用商品组吗？"_s));
    ASSERT_TRUE(sentTimes(u"combination/change-status"_s, 1));
    // The id goes in an array although one group is changed, and status 0 is the value the store
    // must then hold.
    EXPECT_EQ(bodies(u"combination/change-status"_s)[0], Json::object({{u"ids"_s, Json::array({71})}, {u"status"_s, Json(0)}}));
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"禁用成功"); }, u"the disabled toast"_s));
    // The button names the action it offers, so 启用 in place of 禁用 means that the row now shows the
    // group as disabled.
    ASSERT_TRUE(terminal().waitUntil([&] { return buttonOnRow(terminal(), u"饮品任选"_s, u"启用"_s) != nullptr; },
                                     u"the row offering Enable"_s)) << shown().toStdString();
    EXPECT_EQ(held(u"combinations"_s, u"饮品任选"_s)[u"status"].toInt(), 0);

    ASSERT_NO_FATAL_FAILURE(tapWhenShown(terminal(), [&] { return buttonOnRow(terminal(), u"停用小食组"_s, u"删除"_s); },
                                         u"Delete on the row of 停用小食组"_s));
    ASSERT_NO_FATAL_FAILURE(confirmAlert(u"确定删除当前商品组吗？"_s));
    ASSERT_TRUE(sentTimes(u"combination/delete"_s, 1));
    EXPECT_EQ(bodies(u"combination/delete"_s)[0], Json::object({{u"id"_s, Json(73)}}));
    EXPECT_TRUE(gone(u"停用小食组"_s));
    EXPECT_TRUE(held(u"combinations"_s, u"停用小食组"_s).isNull());
    // A group that was not touched must stay, so the deleted row did not vanish with the whole
    // list.
    EXPECT_NE(terminal().findText(u"甜品加购"_s), nullptr);
    terminal().screenshot(u"library_product_groups_edited"_s);
    terminal().expectSettled(u"after the library's tabs"_s);
}

}  // namespace
}  // namespace kelo::scenario
