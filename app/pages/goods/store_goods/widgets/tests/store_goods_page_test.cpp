// The goods library page and its tabs against the demo store: the tabs of
// each scope, what a right-less account sees, the goods tab's sort mode by
// taps, the spec tab's values creator, the category editor's checks, the
// kind dialog of each scope; and the screenshots of every tab and dialog in
// Chinese and English, each with the layout check.
#include "demo_store/demo_store.h"
#include "pages/goods/store_goods/notifier/notifier_store_goods.h"
#include "pages/goods/store_goods/store_goods_manage.h"
#include "pages/goods/store_goods/widgets/dialog_goods_add.h"
#include "request/api/image_uploader.h"
#include "pages/goods/store_goods/widgets/dialog_goods_combination_editor.h"
#include "pages/goods/store_goods/widgets/dialog_goods_combination_selector.h"
#include "pages/goods/store_goods/widgets/store_goods_category.h"
#include "pages/goods/store_goods/widgets/store_goods_combination.h"
#include "pages/goods/store_goods/widgets/store_goods_ingredient.h"
#include "pages/goods/store_goods/widgets/store_goods_kit.h"
#include "pages/goods/store_goods/widgets/store_goods_spec.h"
#include "pages/goods/store_goods/widgets/store_goods_values_creator.h"
#include "pages/goods/store_goods/widgets/store_normal_goods.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/business/tests/business_test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_pagination.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_field.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

namespace kelo::test {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using business_test::BusinessTest;

// Returns twelve names, two scopes times six areas, from "CheckstandGoodsBrand.add" to
// "CheckstandGoodsStore.optional". SetUp signs in with the whole list, so a test about missing
// rights has to empty the account's rights itself before it opens the library.
QStringList allGoodsRights() {
    QStringList out;
    for (const char* scope : {"Brand", "Store"})
        for (const char* area : {"add", "edit", "delete", "category", "attribute", "optional"})
            out << u"CheckstandGoods%1.%2"_s.arg(QLatin1String(scope), QLatin1String(area));
    return out;
}

// Typed into a field as a keyboard sends it (QTest's key clicks take no Chinese).
void typeInto(QWidget* field, const QString& text) {
    // The whole text travels as the text of a single key press, which a QLineEdit inserts at its
    // cursor, so "甜度" goes in with one event. Text already in the field stays: a caller who wants
    // a fresh value clears it first.
    QLineEdit* line = field->findChild<QLineEdit*>();
    // ASSERT leaves this helper, not the test that called it: with no line edit inside the field
    // the failure is recorded, nothing is typed and the caller goes on.
    ASSERT_NE(line, nullptr);
    line->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QCoreApplication::sendEvent(line, &press);
    // sendEvent has delivered the key by now; this turn of the loop runs what the edit queued, so
    // that the caller can read the result right after.
    QCoreApplication::processEvents();
}

// The fixture puts a demo store behind the fake back-end and keeps the notifier that the pages
// listen to. A test can therefore act on the widgets and read the result in `goods` or in the
// recorded requests, or change `goods` and look at what the widgets made of it. Answers arrive
// through the event loop, hence the waits between an action and its check.
class StoreGoodsPageTest : public BusinessTest {
protected:
    // The order matters: the base comes first because backend, scope and navigator are its
    // members, then the store's rules, the sign-in and the store id, and pages last. Opening the
    // goods tab loads at once, so a rule added after that would come too late for the first
    // requests.
    void SetUp() override {
        BusinessTest::SetUp();
        // The demo store's goods library alone: the other areas are not this page's.
        store = std::make_unique<demo::DemoStore>(backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir()});
        demo::installGoodsLibraryRules(*store);
        // The store's goods permissions and the brand's goods setting, as the seed holds them.
        backend.addRule({.path = u"api/store/v1/store/getPerm"_s, .body = Json::parse(
            R"({"code":0,"msg":"ok","data":{"channelGoodsData":[],"systemChannelGoodsData":[],"channelGoodsDataType":null,"manageBrandGoods":true,"modifyStoreGoods":true}})").value()});
        backend.addRule({.path = u"api/brand/v1/setting/getGoodsSetting"_s, .body = Json::parse(R"({"code":0,"msg":"ok","data":null})").value()});
        signIn(allGoodsRights());
        // `s` is a copy, so setting createStoreGoodsOpen on it changes nothing by itself; the
        // changed copy has to go back through setState before the pages can see it.
        Store s = scope.read(storeInfoRpProvider)->state();
        s.createStoreGoodsOpen = true;
        scope.read(storeInfoRpProvider)->setState(s);
        scope.read(globalNotifierRiver)->storeId = 2001;
        goods = scope.read(storeGoodsNotifierProvider);
        // The page the goods page was opened from.
        navigator->pushPage(business_test::routePage(u"/checkstand/menu"_s), u"/checkstand/menu"_s);
    }
    void TearDown() override {
        // The navigator goes first, and with it the pages and dialogs it holds, while the store
        // and the back-end they talk to still exist. The demo store follows, before the base takes
        // down the back-end it was made with.
        navigator.reset();
        store.reset();
        BusinessTest::TearDown();
    }
    // The library as the goods page hosts it: right of the page's 216-wide tab column.
    StoreGoods* openLibrary(bool brand) {
        // The scope is set before StoreGoods is made, so the library builds its tabs for the
        // wanted scope from the start: five for the store, six for the brand.
        scope.read(globalNotifierRiver)->modifyBrandStatus(brand);
        auto* page = new QWidget;
        page->setObjectName(u"route:/goods/manage"_s);
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(216, 0, 0, 0);
        // The library is a child of the page, and the page is what the navigator receives. Callers
        // close it with KeloNavigator::pop(library) and do not delete it themselves.
        auto* library = new StoreGoods(page);
        row->addWidget(library);
        navigator->pushPage(page, u"/goods/manage"_s);
        // EXPECT and not ASSERT, because a function that returns a value cannot use gtest's
        // ASSERT. After a timeout the failure is on record but the library is still returned, and
        // its panel may be null.
        EXPECT_TRUE(waitFor([&] { return library->isVisible() && library->panel(); }));
        return library;
    }
    // A tap where the cashier's finger lands: through the window, as the
    // touch scrolling of lists sees it.
    void tap(QWidget* w) {
        ASSERT_NE(w, nullptr);
        // A widget may exist before it is shown, so the tap waits for it to become visible. If
        // that does not happen, the ASSERT ends this helper alone and the test continues without
        // the tap.
        ASSERT_TRUE(waitFor([&] { return w->isVisible(); }));
        QWidget* top = w->window();
        // The click is given to the window, in the window's coordinates, so whatever lies on top
        // at that point receives it. A widget of 100 by 40 at (300, 80) has its centre at (49, 19)
        // and is clicked at (349, 99).
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
    }
    void idle() {
        EXPECT_TRUE(waitFor([&] {
            // Goods, add-ons and product groups have a loading flag each. Loads without a flag
            // here, such as the categories, need a condition of their own when a test depends on
            // their result.
            return !goods->goodsLoading && !goods->ingredientLoading && !goods->combinationLoading &&
                   backend.requests().size() == requestCount();
        }));
    }
    qsizetype requestCount() {
        // Settled when no request came during a few loop turns.
        const qsizetype n = backend.requests().size();
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        return n;
    }
    void shot(const QString& name) {
        // mkpath also succeeds when the folder is already there, so each shot can call it and none
        // depends on an earlier one.
        QDir().mkpath(QStringLiteral(KELO_STORE_GOODS_SCREENSHOTS));
        test::flushDeletes();
        // The 400 ms are longer than the 300 ms of a panel slide, so a shot taken right after a
        // tab change shows the new panel at rest.
        test::spin(400ms);  // pictures and menus settle
        // The layout check looks at the same settled screen that is saved next, and `name` labels
        // both, so a reported layout problem can be looked up in the picture of that name.
        expectLayoutClean(navigator.get(), name);
        ASSERT_TRUE(navigator->grab().save(QStringLiteral(KELO_STORE_GOODS_SCREENSHOTS "/") + name + u".png"));
    }
    // Waits for a visible T anywhere under the navigator and returns the last one found, or null
    // after the timeout without recording a failure, so callers check the pointer themselves.
    // Dialogs waiting for deletion are flushed first. One that is still closing may be visible all
    // the same; a test that opens a second dialog of the same type has to tell the two apart.
    template <typename T>
    T* topDialog() {
        test::flushDeletes();
        T* found = nullptr;
        waitFor([&] {
            found = nullptr;
            for (T* d : navigator->findChildren<T*>())
                if (d->isVisible()) found = d;
            return found != nullptr;
        });
        return found;
    }
    // The goods tab once its column (All, then 奶茶 with three sub-categories,
    // 咖啡, 甜品, 套餐 and 季节限定) and its footer show and nothing loads.
    StoreNormalGoodsLs* settledGoodsTab(StoreGoods* library) {
        // The cast gives null when another tab is showing, and a timeout below leads to null as
        // well, so the callers need a single ASSERT_NE before they use the tab.
        auto* tab = qobject_cast<StoreNormalGoodsLs*>(library->panel());
        // Six entries are "All" and the five first-level categories with 奶茶 closed; opening 奶茶
        // adds its three sub-categories and makes nine. The footer is checked for its sort button
        // too, as it belongs to what the tests press next.
        const bool shown = tab && waitFor([&] {
            return tab->categoryEntries().size() == 6 && tab->footer()->button(u"goodsSortButton"_s);
        });
        idle();
        return shown ? tab : nullptr;
    }
    // Holds `button` while `answer` runs: whether the same button is still
    // there and pressed once it is answered; then lets go off it (no tap).
    bool holdAcross(KeloButton* button, const std::function<void()>& answer) {
        // Pending layout work is finished before the button's position is measured; a button that
        // moved afterwards would not be under the press.
        test::settleInput();
        const QPointer<KeloButton> held(button);
        // The window is fetched while the button surely exists. After `answer` the button may be
        // gone, so the rest works with the window and with `held`, which turns null when its
        // button is deleted.
        QWidget* window = button->window();
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, button->mapTo(window, button->rect().center()));
        QCoreApplication::processEvents();
        if (!button->isPressed()) return false;
        answer();
        idle();
        test::settleInput();
        const bool kept = held && held->isPressed();
        // The pointer leaves the button before it lets go, since a release over the button would
        // count as a tap and run its action. (2, 2) is the window's corner, away from the controls
        // being held.
        QTest::mouseMove(window->windowHandle(), QPoint(2, 2));
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, QPoint(2, 2));
        test::settleInput();
        return kept;
    }
    // Drops the first 15 characters of the type's text; what is left becomes the tab's part of a
    // screenshot's file name.
    static QString tabName(StoreGoodsType type) { return storeGoodsTypeText(type).mid(15); }

    // Made in SetUp and given up in TearDown between the navigator and the base. `goods` below is
    // not owned here: it points to the notifier that the scope holds.
    std::unique_ptr<demo::DemoStore> store;
    StoreGoodsNotifier* goods = nullptr;
};

TEST_F(StoreGoodsPageTest, store_scope_shows_five_tabs_and_brand_scope_six) {
    const struct {
        bool brand;
        QList<StoreGoodsType> tabs;
    } cases[] = {{false, {StoreGoodsType::normal, StoreGoodsType::specification, StoreGoodsType::attribute,
                          StoreGoodsType::ingredient, StoreGoodsType::category}},
                 {true, {StoreGoodsType::normal, StoreGoodsType::specification, StoreGoodsType::attribute,
                         StoreGoodsType::ingredient, StoreGoodsType::combination, StoreGoodsType::category}}};
    for (const auto& c : cases) {
        StoreGoods* library = openLibrary(c.brand);
        // QList compares element by element, so the order is checked along with the set: in the
        // brand's scope the product groups stand between the add-ons and the categories.
        EXPECT_EQ(library->shownTabs(), c.tabs);
        EXPECT_EQ(library->currentTab(), StoreGoodsType::normal);
        // The page of this round is closed and its deletion carried out before the next scope is
        // opened, so the two libraries do not react to the same global state.
        KeloNavigator::pop(library);
        test::flushDeletes();
    }
}

TEST_F(StoreGoodsPageTest, a_tab_switch_slides_to_a_panel_that_is_current_at_once) {
    StoreGoods* library = openLibrary(true);
    idle();
    // Kept as an address to compare with and not used to reach the panel: the switch may delete
    // the old one.
    QWidget* before = library->panel();
    library->mainTabChange(StoreGoodsType::specification);
    ASSERT_NE(library->panel(), before);
    // No loop turn lies between the switch and this check, so mainTabChange has to exchange the
    // panel within the call itself. An exchange at the end of the slide would leave the old panel
    // current for 300 ms.
    EXPECT_TRUE(qobject_cast<StoreGoodsSpec*>(library->panel())) << "the chosen tab's panel takes the taps at once";
    EXPECT_EQ(library->findChildren<PanelTransition*>().size(), 1) << "a slide plays over the switch";
    EXPECT_EQ(PanelTransition::kDurationMs, 300);
    EXPECT_TRUE(waitFor([&] { return library->findChildren<PanelTransition*>().isEmpty(); })) << "and ends";
    // The attribute panel is also a StoreGoodsSpec, as the casts in the side column test show, so
    // a cast to StoreGoodsSpec cannot tell the two tabs apart. Going the other way, the spec tab's
    // panel must not be a StoreGoodsAttr.
    EXPECT_EQ(dynamic_cast<StoreGoodsAttr*>(library->panel()), nullptr);
    library->mainTabChange(StoreGoodsType::attribute);
    auto* attributes = dynamic_cast<StoreGoodsAttr*>(library->panel());
    ASSERT_NE(attributes, nullptr) << "the attribute tab's panel";
    EXPECT_EQ(attributes->type(), StoreGoodsValueCreatorType::attribute);
}

// The bar answers every change of the global state: a tab held while one
// comes stays under the finger and its tap counts; the tabs stay across it.
TEST_F(StoreGoodsPageTest, a_tab_held_across_a_global_change_stays_and_taps_and_the_tabs_are_kept) {
    StoreGoods* library = openLibrary(true);
    idle();
    const QList<KeloTapArea*> tabs = library->tabs();
    ASSERT_GT(tabs.size(), 1);
    auto* global = scope.read(globalNotifierRiver);
    // The signal is sent with nothing changed in the state. That is enough to make the bar go
    // through its update while the second tab is held down.
    const test::Pressed pressed = test::pressAcross(tabs[1], [&] { emit global->changed(); });
    EXPECT_TRUE(pressed.kept) << "the held tab was made anew";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(library->currentTab(), StoreGoodsType::specification);
    test::settleInput();
    // The lists hold pointers, so equality means the very same widgets in the same order, and not
    // just as many tabs with the same titles.
    EXPECT_EQ(library->tabs(), tabs) << "a tab change marks the tabs there are";
    // Out of the brand's scope the product groups' tab goes; the others stay.
    global->modifyBrandStatus(false);
    emit global->changed();
    test::settleInput();
    // The expected bar is built from the old pointers less the one at index 4. Comparing with it
    // shows both that the right tab went and that the five others are the widgets from before.
    QList<KeloTapArea*> left = tabs;
    left.removeAt(4);  // normal, spec, attribute, add-on, product group, category
    EXPECT_EQ(library->shownTabs().size(), 5);
    EXPECT_EQ(library->tabs(), left);
}

TEST_F(StoreGoodsPageTest, the_search_bar_keeps_what_is_typed_while_the_list_answers) {
    StoreGoods* library = openLibrary(true);
    auto* tab = qobject_cast<StoreNormalGoodsLs*>(library->panel());
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(waitFor([&] { return tab->table() && tab->table()->rowCount() > 0 && !goods->goodsLoading; }));
    idle();
    QPointer<StoreGoodsSearchBox> search = tab->searchBox();
    ASSERT_TRUE(search);
    // Between the keys the list and the categories answer again.
    const auto typed = test::typeWhileBusy(search->field(), u"cola"_s, [&](int key) {
        if (key % 2 == 0) goods->goodsCateGet();
        else emit goods->changed();
        // Lets a running goods load end before the next key, so the answers fall between the keys
        // and not after the last one.
        waitFor([&] { return !goods->goodsLoading; });
    });
    // The QPointer is null if an update replaced the box. ASSERT stops here because the checks
    // below would otherwise go through a null pointer.
    ASSERT_TRUE(search) << "the search bar was made anew";
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(search->text(), u"cola"_s);
}

// A language switch while a search is being typed: the bar's box keeps its
// text and focus and shows the new hint; the column's entries, its button
// and the footer's are the same widgets showing the new language. Before,
// the switch made the bar anew (the typing lost) and the entries too.
TEST_F(StoreGoodsPageTest, a_language_switch_keeps_the_goods_tabs_widgets_and_shows_their_new_texts) {
    StoreNormalGoodsLs* tab = settledGoodsTab(openLibrary(true));
    ASSERT_NE(tab, nullptr);
    const QPointer<StoreGoodsSearchBox> search = tab->searchBox();
    const auto typed = test::typeWhileBusy(search->field(), u"co"_s);
    ASSERT_TRUE(typed.focusKept);
    const QPointer<SubMenuItem> all = tab->categoryEntries()[0];
    const QPointer<KeloButton> manage = tab->categoryButton();
    // Looked up by object name. The name does not depend on the language, so the same lookup works
    // before and after the switch, which the text would not.
    const QPointer<KeloButton> sort = tab->footer()->button(u"goodsSortButton"_s);
    const QPointer<KeloButton> reset = tab->resetButton();
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    ASSERT_TRUE(search) << "the search box was made anew";
    EXPECT_EQ(search->text(), u"co"_s);
    EXPECT_TRUE(typed.focused && typed.focused->hasFocus()) << "the field lost its focus";
    // t() gives the texts of the language in force, and the switch came before this line, so the
    // expected hint is the English one.
    EXPECT_EQ(search->field()->findChild<QLineEdit*>()->placeholderText(), t().goods.shared.search.nameOrPinyinBarcodeCode);
    ASSERT_TRUE(all && manage && sort && reset) << "a widget of the column, the bar or the footer was made anew";
    EXPECT_EQ(all->title(), u"All"_s);
    EXPECT_EQ(manage->text(), t().goods.storeGoods.shared.actions.categoryManage);
    EXPECT_EQ(sort->text(), t().goods.storeGoods.shared.actions.goodsSort);
    EXPECT_EQ(reset->text(), t().goods.storeGoods.shared.actions.reset);
    // A guard for the comparisons above: if t() itself had stayed Chinese, expected and shown text
    // would still agree, and this line would be the one to fail.
    EXPECT_NE(sort->text(), u"商品排序"_s);
    // LocaleSettings is one instance for the whole program, so the language would carry over into
    // the tests that follow, and several of them compare with Chinese toasts.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

// A language switch retitles the goods table in place: the same table and
// row widgets, scrolled where the cashier left them, with English titles,
// statuses and row buttons. Before, the table kept its Chinese titles.
TEST_F(StoreGoodsPageTest, a_language_switch_retitles_the_goods_table_and_keeps_its_rows_and_scroll) {
    StoreGoods* library = openLibrary(true);
    auto* tab = qobject_cast<StoreNormalGoodsLs*>(library->panel());
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(waitFor([&] { return tab->table() && tab->table()->rowCount() > 8; }));
    idle();
    const QPointer<KeloTable> table = tab->table();
    QScrollBar* bar = table->scrollController();
    // A scroll bar limits setValue to its maximum. With a shorter table the value would not reach
    // 120, and the later check would fail for a reason that has nothing to do with the language.
    ASSERT_GT(bar->maximum(), 120);
    bar->setValue(120);
    settleInput();
    // Rows are remembered as QPointers so that a deleted one can be told from a kept one. The loop
    // passes over rows without a widget and rows that are not visible.
    QList<QPointer<QWidget>> rows;
    for (int r = 0; r < table->rowCount(); ++r)
        if (QWidget* w = table->rowWidget(r); w && w->isVisible()) rows << w;
    ASSERT_FALSE(rows.isEmpty());

    LocaleSettings::instance().setLocale(AppLocale::en);
    settleInput();
    ASSERT_EQ(tab->table(), table.data()) << "the table was made anew";
    EXPECT_EQ(bar->value(), 120);
    for (const QPointer<QWidget>& row : rows) EXPECT_TRUE(row) << "a row was made anew";
    QStringList titles;
    // The titles are read from the table's spec, which holds the columns, while the loop over the
    // rows further down reads what the labels and buttons display. A switch has to reach both.
    for (const KeloTableColumn& c : table->spec().columns) titles << c.title;
    const auto& tr = t().goods.shared.table;
    EXPECT_EQ(titles.first(), tr.goodsName);
    EXPECT_TRUE(titles.contains(tr.status));
    EXPECT_TRUE(titles.contains(tr.operate));
    EXPECT_FALSE(titles.contains(u"商品名称"_s));
    QStringList shown;
    for (const QPointer<QWidget>& row : rows) {
        if (!row) continue;
        for (const QLabel* l : row->findChildren<QLabel*>()) shown << l->text();
        for (const KeloButton* b : row->findChildren<KeloButton*>()) shown << b->text();
    }
    EXPECT_TRUE(shown.contains(t().goods.storeGoods.shared.actions.edit)) << shown.join(u", ").toStdString();
    EXPECT_FALSE(shown.contains(u"编辑"_s)) << "a row button kept its Chinese text";
    // 上架 and 在售 are two Chinese wordings for goods on sale; neither may be left in the rows that
    // were kept.
    EXPECT_FALSE(shown.contains(u"上架"_s) || shown.contains(u"在售"_s)) << shown.join(u", ").toStdString();
    expectLayoutClean(navigator.get(), u"store_goods_after_language_switch"_s);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    settleInput();
    // The same table goes back to Chinese, so the titles follow a switch in both directions and
    // not just the first one.
    EXPECT_EQ(table->spec().columns.first().title, u"商品名称"_s);
}

TEST_F(StoreGoodsPageTest, an_account_without_the_rights_sees_dashes_and_no_buttons) {
    // The rights are emptied before the library is opened, so the tab is built for this account
    // from the beginning. SetUp had signed in with the full list.
    scope.read(accountPermRpProvider)->setState({});
    StoreGoods* library = openLibrary(true);
    auto* tab = qobject_cast<StoreNormalGoodsLs*>(library->panel());
    ASSERT_NE(tab, nullptr);
    // The row's widget is waited for along with the count, because the check of the row's buttons
    // below goes through rowWidget(0).
    ASSERT_TRUE(waitFor([&] { return tab->table() && tab->table()->rowCount() > 0 && tab->table()->rowWidget(0); }));
    EXPECT_EQ(tab->footer()->findChildren<KeloButton*>().size(), 0);
    EXPECT_TRUE(tab->table()->rowWidget(0)->findChildren<KeloButton*>().isEmpty());
    library->mainTabChange(StoreGoodsType::specification);
    auto* spec = qobject_cast<StoreGoodsSpec*>(library->panel());
    ASSERT_NE(spec, nullptr);
    ASSERT_TRUE(waitFor([&] { return !spec->entries().isEmpty(); }));
    // Null, not merely invisible: without the rights the spec tab has no such buttons, so code
    // that uses these getters must allow for null.
    EXPECT_EQ(spec->newGroupButton(), nullptr);
    EXPECT_EQ(spec->addValueButton(), nullptr);
    EXPECT_TRUE(spec->entryIcons(1).isEmpty());
}

TEST_F(StoreGoodsPageTest, goods_sort_mode_moves_rows_by_taps_and_saves_in_order) {
    StoreGoods* library = openLibrary(true);
    auto* tab = qobject_cast<StoreNormalGoodsLs*>(library->panel());
    ASSERT_TRUE(waitFor([&] {
        return goods->goodsCateOpts.size() > 1 && tab->footer() && tab->footer()->findChild<QWidget*>(u"goodsSortButton"_s);
    }));
    tap(tab->footer()->findChild<QWidget*>(u"goodsSortButton"_s));
    // The first category has sub-categories: its first one is chosen and loaded whole.
    ASSERT_TRUE(waitFor([&] { return goods->categoryId == 11 && !goods->goodsLoading && goods->goodsLs.size() == 5; }))
        << goods->categoryId << " " << goods->goodsLs.size() << " " << goods->sortState << " "
        << backend.requests().last().path.toStdString() << "?" << backend.requests().last().query.toStdString();
    // The page size is large enough to bring the category in one page. Positions and the saved
    // order concern the whole category, so a list loaded in part could not be sorted.
    EXPECT_EQ(backend.requests().last().queryValue(u"pageSize"), u"99999");
    ASSERT_TRUE(waitFor([&] { return tab->table() && tab->table()->rowWidget(1); }));
    // Row 1 is the second row, goods 5002. Its button moves it to the top and leaves one entry in
    // sortMap, which the next wait uses to know that the tap has arrived.
    tap(tab->table()->rowWidget(1)->findChild<QWidget*>(u"sortTop"_s));
    ASSERT_TRUE(waitFor([&] { return goods->sortMap.size() == 1; }));
    // Moves the off-sale goods behind the others. 5003 and 5004 keep their order among themselves,
    // and so do the goods left on sale, which gives 5002, 5001, 5005, 5003, 5004.
    tap(tab->bottomButton());
    ASSERT_TRUE(waitFor([&] { return tab->footer() && tab->footer()->findChild<QWidget*>(u"sortSave"_s); }));
    tap(tab->footer()->findChild<QWidget*>(u"sortSave"_s));
    // Sort mode ends by itself once the save has gone through, so the request is looked up after
    // that and not right after the tap.
    ASSERT_TRUE(waitFor([&] { return !goods->sortState; }));
    const auto saved = backend.requestsTo(u"api/goods/v1/category/updateGoodsIdsSort");
    // Exactly one request: the two moves before it stayed in the notifier and nothing was sent
    // until Save.
    ASSERT_EQ(saved.size(), 1);
    // 5002 to the top, then the two off-sale rows (5003, 5004) at the end.
    EXPECT_EQ(Json::parse(saved[0].body).value(), Json::parse(R"({"id":11,"goodsIds":[5002,5001,5005,5003,5004]})").value());
}

// Sort mode: a row's position drop-down opened by the cashier stays open
// while the list answers, and rows that moved keep their drop-downs, which
// show their new places and move the goods they now stand for.
TEST_F(StoreGoodsPageTest, in_sort_mode_an_open_position_drop_down_stays_open_across_an_answer_and_follows_its_row) {
    StoreGoods* library = openLibrary(true);
    auto* tab = qobject_cast<StoreNormalGoodsLs*>(library->panel());
    ASSERT_TRUE(waitFor([&] {
        return goods->goodsCateOpts.size() > 1 && tab->footer() && tab->footer()->findChild<QWidget*>(u"goodsSortButton"_s);
    }));
    tap(tab->footer()->findChild<QWidget*>(u"goodsSortButton"_s));
    ASSERT_TRUE(waitFor([&] { return goods->categoryId == 11 && !goods->goodsLoading && goods->goodsLs.size() == 5; }));
    ASSERT_TRUE(waitFor([&] { return tab->table() && tab->table()->rowWidget(3); }));
    test::settleInput();
    // Finds the drop-down anew in whatever row widget stands at that index now. Comparing its
    // result with a pointer kept from before shows whether a drop-down moved along with its goods.
    auto selectOf = [&](int row) { return tab->table()->rowWidget(row)->findChild<KeloFormSelect*>(u"sortPosition"_s); };
    QPointer<KeloFormSelect> fourth = selectOf(3);
    ASSERT_TRUE(fourth);
    // The drop-down is opened, the notifier announces a change, and the menu must still be open.
    // The QPointer is tested inside the callback because a rebuilt row would have deleted the
    // drop-down.
    EXPECT_TRUE(test::selectStaysOpen(fourth, [&] { return fourth && fourth->isOpen(); }, [&] { emit goods->changed(); }))
        << "the answer closed the open drop-down";
    ASSERT_TRUE(fourth);
    fourth->closeMenu();
    test::settleInput();

    // The second row to the top: the first two swap, keeping their drop-downs.
    auto idAt = [&](int row) -> qint64 {
        // A goods row is a JSON object, searched here key by key. A row beyond the end gives an
        // empty object, so idAt answers 0 both for a missing row and for a row without an id.
        for (const auto& [key, value] : goods->goodsLs.value(row))
            if (key == u"id") return value.toInt();
        return 0;
    };
    // The ids are noted before the move. Row numbers change their meaning with it, and the goods
    // can be followed by id alone.
    const qint64 first = idAt(0), second = idAt(1);
    QPointer<KeloFormSelect> secondSelect = selectOf(1);
    tap(tab->table()->rowWidget(1)->findChild<QWidget*>(u"sortTop"_s));
    ASSERT_TRUE(waitFor([&] { return idAt(0) == second; }));
    test::settleInput();
    ASSERT_TRUE(secondSelect) << "the moved row's drop-down was made anew";
    // The drop-down formerly in row 1 is now found in row 0: it travelled with its goods, and was
    // not left behind to be filled with other data.
    EXPECT_EQ(selectOf(0), secondSelect.data());
    // The labels count from 1 and the rows from 0, so row 0 reads "1" and row 1 reads "2".
    EXPECT_EQ(secondSelect->selected().label, u"1"_s);
    EXPECT_EQ(selectOf(1)->selected().label, u"2"_s);
    // The kept drop-down now moves the goods it stands for: the top one to the end.
    secondSelect->openMenu();
    // Choices count from 0, so 4 is the fifth and last place of the five goods. The goods leaves
    // row 0 for row 4 and the others move up by one, which brings `first` back to row 0.
    secondSelect->choose(4);
    ASSERT_TRUE(waitFor([&] { return idAt(4) == second; })) << idAt(4);
    EXPECT_EQ(idAt(0), first);
}

// Every table of the library while a finger holds a row's button and the
// library's state changes (an answer, a push): the table and the button stay,
// and the button is still pressed. Before, the category, spec, add-on and
// product group tables were made anew, or their buttons were.
TEST_F(StoreGoodsPageTest, a_state_change_while_a_rows_button_is_held_keeps_the_button_pressed_in_every_table) {
    struct Case {
        // Pairs a tab with a way to get its table. The tables belong to unrelated panel classes,
        // and each accessor gives null when the panel is of another class, so the wait below can
        // call it at any moment.
        StoreGoodsType tab;
        std::function<KeloTable*(QWidget*)> table;
    };
    const Case cases[] = {
        {StoreGoodsType::normal, [](QWidget* p) { auto* t = qobject_cast<StoreNormalGoodsLs*>(p); return t ? t->table() : nullptr; }},
        {StoreGoodsType::specification, [](QWidget* p) { auto* t = qobject_cast<StoreGoodsSpec*>(p); return t ? t->table() : nullptr; }},
        {StoreGoodsType::category, [](QWidget* p) { auto* t = qobject_cast<StoreGoodsCategory*>(p); return t ? t->table() : nullptr; }},
        {StoreGoodsType::ingredient, [](QWidget* p) { auto* t = qobject_cast<StoreGoodsIngredient*>(p); return t ? t->table() : nullptr; }},
        {StoreGoodsType::combination, [](QWidget* p) { auto* t = qobject_cast<StoreGoodsCombination*>(p); return t ? t->table() : nullptr; }},
    };
    StoreGoods* library = openLibrary(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tab));
        // The library opens on the goods tab, so the first round has nothing to switch.
        if (c.tab != StoreGoodsType::normal) library->mainTabChange(c.tab);
        KeloTable* table = nullptr;
        KeloButton* button = nullptr;
        ASSERT_TRUE(waitFor([&] {
            // Table, row and button are fetched again on every try, after pending deletes have
            // run. A pointer from an earlier try could belong to a table that was replaced while
            // the tab was loading.
            test::flushDeletes();
            table = c.table(library->panel());
            QWidget* row = table ? table->rowWidget(0) : nullptr;
            button = row ? row->findChild<KeloButton*>() : nullptr;
            return button && button->isVisible();
        }));
        idle();
        test::settleInput();
        const QPointer<KeloTable> keptTable(table);
        const QPointer<KeloButton> held(button);
        QWidget* window = button->window();
        const QPoint at = button->mapTo(window, button->rect().center());
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        ASSERT_TRUE(button->isPressed());
        // Sent between press and release, at the moment when a replaced row would take the pressed
        // button away from under the finger.
        emit goods->changed();
        test::settleInput();
        EXPECT_TRUE(keptTable) << "the table was made anew";
        ASSERT_TRUE(held) << "the held button was deleted";
        EXPECT_TRUE(held->isPressed()) << "the press was lost";
        // Let go off the button: no tap.
        QTest::mouseMove(window->windowHandle(), QPoint(2, 2));
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, QPoint(2, 2));
        test::settleInput();
    }
}

// The goods tab's category column, its Category Management button and its
// footer across state changes: each stays the same widget, a press on an
// entry or a footer button that spans an answer ends as a tap, and a parent
// category opens in place. Before, all of them were made anew on every change.
TEST_F(StoreGoodsPageTest, the_goods_tabs_category_column_and_footer_keep_their_widgets_and_a_press_across_an_answer_taps) {
    StoreNormalGoodsLs* tab = settledGoodsTab(openLibrary(true));
    ASSERT_NE(tab, nullptr);
    QList<QPointer<SubMenuItem>> entries;
    // Held as QPointers in display order, so the checks below can tell a deleted entry from one
    // that merely changed its place.
    for (SubMenuItem* e : tab->categoryEntries()) entries << e;
    const QPointer<KeloButton> manage = tab->categoryButton();
    const QPointer<KeloButton> sortButton = tab->footer()->button(u"goodsSortButton"_s);
    const QPointer<KeloButton> newButton = tab->footer()->button(u"newGoodsButton"_s);
    ASSERT_TRUE(manage && sortButton && newButton);
    ASSERT_EQ(entries[2]->title(), u"咖啡"_s);

    // 咖啡 pressed while the categories answer again.
    const auto coffee = test::pressAcross<KeloTapArea>(entries[2], [&] { goods->goodsCateGet(); }, [&] {
        idle();
        return true;
    });
    EXPECT_TRUE(coffee.kept) << "the pressed entry was made anew";
    EXPECT_EQ(coffee.taps, 1) << "the press did not end as a tap";
    EXPECT_EQ(goods->categoryId, 2);
    idle();
    for (int i = 0; i < entries.size(); ++i) {
        ASSERT_TRUE(entries[i]) << "entry " << i << " was made anew";
        // The entry must be alive and also stand at its old index; a kept widget that was put back
        // in another place would fail here.
        EXPECT_EQ(tab->categoryEntries().value(i), entries[i].data());
        EXPECT_EQ(entries[i]->isSelected(), i == 2) << i;
    }
    EXPECT_TRUE(manage && sortButton && newButton) << "the column's button or the footer's were made anew";

    // 奶茶 opens in place: its three sub-categories come in under it, its arrow turns.
    auto* arrow = entries[1]->findChild<QLabel*>(u"categoryArrow"_s);
    // The arrow is a label inside the entry. It is fetched once and read again after the tap,
    // since opening the category changes its text and not the label.
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->text(), KeloIcon::arrowDownS.text());
    tap(entries[1]);
    ASSERT_TRUE(waitFor([&] { return tab->categoryEntries().size() == 9; }));
    EXPECT_EQ(arrow->text(), KeloIcon::arrowUpS.text());
    EXPECT_EQ(tab->categoryEntries()[2]->title(), u"经典奶茶"_s);
    for (int i = 0; i < entries.size(); ++i) {
        ASSERT_TRUE(entries[i]) << "entry " << i << " was made anew";
        // The three sub-categories come in after index 1. "All" and 奶茶 keep 0 and 1, and the rest
        // move by three: 咖啡 goes from 2 to 5, the last entry from 5 to 8.
        EXPECT_EQ(tab->categoryEntries().value(i < 2 ? i : i + 3), entries[i].data());
    }

    // Sort pressed while the list answers: sort mode, the column's button kept with its other text.
    const auto sort = test::pressAcross<KeloButton>(sortButton, [&] { emit goods->changed(); });
    EXPECT_TRUE(sort.kept);
    EXPECT_EQ(sort.taps, 1);
    ASSERT_TRUE(waitFor([&] { return goods->sortState && tab->footer()->button(u"sortSave"_s); }));
    idle();
    ASSERT_TRUE(manage) << "the column's button was made anew";
    // The column's button is the same widget in both modes and changes its text, while the footer
    // exchanges its buttons: the sort button is gone below.
    EXPECT_EQ(manage->text(), t().goods.storeGoods.shared.actions.categorySort);
    EXPECT_EQ(tab->categoryButton(), manage.data());
    test::settleInput();
    // Checked after settleInput so that a deferred delete has had its turn. A non-null pointer
    // would mean that the footer still keeps the filter mode's button.
    EXPECT_FALSE(sortButton) << "a button of the other mode stays behind";
    const QPointer<KeloButton> save = tab->footer()->button(u"sortSave"_s);
    emit goods->changed();
    test::settleInput();
    // Here the same lookup must give the same widget: a change within one mode leaves the footer's
    // buttons alone, and a change of mode is what replaces them.
    EXPECT_EQ(tab->footer()->button(u"sortSave"_s), save.data()) << "the sort mode's footer was made anew";
    goods->setSortState(false);
}

// The side column and the footers of the other tabs while a finger holds one
// of their buttons or entries and the state changes: the same widgets stay,
// a held button stays pressed and a pressed entry's press ends as a tap that
// chooses it. Before, the entries and the footers were made anew each change.
TEST_F(StoreGoodsPageTest, the_side_columns_and_footers_of_every_tab_keep_their_widgets_across_a_state_change) {
    struct Case {
        StoreGoodsType tab;
        std::function<QList<SubMenuItem*>(QWidget*)> entries;
        std::function<QList<StoreGoodsFooter*>(QWidget*)> footers;
        std::function<void()> answer;
        // -1 stands for a tab without a side column. The wait and the press check for it before
        // they use it as an index.
        int pressed;  // the entry pressed across the answer
    };
    const Case cases[] = {
        {StoreGoodsType::specification,
         [](QWidget* p) { return qobject_cast<StoreGoodsSpec*>(p)->entries(); },
         [](QWidget* p) { auto* t = qobject_cast<StoreGoodsSpec*>(p); return QList<StoreGoodsFooter*>{t->groupFooter(), t->footer()}; },
         [this] { goods->goodsSpecLsGet(); }, 1},
        {StoreGoodsType::attribute,
         [](QWidget* p) { return qobject_cast<StoreGoodsSpec*>(p)->entries(); },
         [](QWidget* p) { auto* t = qobject_cast<StoreGoodsSpec*>(p); return QList<StoreGoodsFooter*>{t->groupFooter(), t->footer()}; },
         [this] { goods->goodsAttributeLsGet(); }, 2},
        {StoreGoodsType::ingredient,
         [](QWidget* p) { return qobject_cast<StoreGoodsIngredient*>(p)->entries(); },
         [](QWidget* p) { auto* t = qobject_cast<StoreGoodsIngredient*>(p); return QList<StoreGoodsFooter*>{t->columnFooter(), t->footer()}; },
         [this] { goods->goodsIngredientCateGet(); }, 1},
        {StoreGoodsType::combination, [](QWidget*) { return QList<SubMenuItem*>{}; },
         [](QWidget* p) { return QList<StoreGoodsFooter*>{qobject_cast<StoreGoodsCombination*>(p)->footer()}; },
         [this] { emit goods->changed(); }, -1},
    };
    StoreGoods* library = openLibrary(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.tab));
        library->mainTabChange(c.tab);
        ASSERT_TRUE(waitFor([&] {
            test::flushDeletes();
            QWidget* panel = library->panel();
            if (!panel || !panel->isVisible()) return false;
            // Ready means that the entry to be pressed exists, so its index must be below the
            // count, and that every footer of the tab has at least one button. With pressed = 2
            // three entries are needed.
            bool ready = c.pressed < 0 || c.entries(panel).size() > c.pressed;
            for (StoreGoodsFooter* f : c.footers(panel)) ready = ready && !f->buttons().isEmpty();
            return ready;
        }));
        idle();
        QWidget* panel = library->panel();
        QList<QPointer<QWidget>> kept;
        for (SubMenuItem* e : c.entries(panel)) kept << e;
        QList<QPointer<KeloButton>> buttons;
        for (StoreGoodsFooter* f : c.footers(panel))
            for (KeloButton* b : f->buttons()) buttons << b;
        // A footer button held while the answer comes.
        EXPECT_TRUE(holdAcross(buttons.last(), c.answer)) << "the held footer button was made anew or let go";
        if (c.pressed >= 0) {
            auto* entry = c.entries(panel)[c.pressed];
            const auto pressed = test::pressAcross<KeloTapArea>(entry, c.answer, [&] {
                idle();
                return true;
            });
            EXPECT_TRUE(pressed.kept) << "the pressed entry was made anew";
            EXPECT_EQ(pressed.taps, 1);
            // value() gives null beyond the end and is tested first, so the wait also copes with a
            // column that is short for a moment while it is being updated.
            EXPECT_TRUE(waitFor([&] { return c.entries(panel).value(c.pressed) && c.entries(panel)[c.pressed]->isSelected(); }))
                << "the tapped entry is not the chosen one";
        }
        idle();
        for (int i = 0; i < kept.size(); ++i) {
            ASSERT_TRUE(kept[i]) << "entry " << i << " was made anew";
            EXPECT_EQ(c.entries(panel).value(i), kept[i].data());
        }
        for (int i = 0; i < buttons.size(); ++i) EXPECT_TRUE(buttons[i]) << "footer button " << i << " was made anew";
    }
}

// The category tab's sort mode: entered by a press on its footer button that
// spans an answer; the side tabs, Move Disabled Down and the footer then stay
// the same widgets across changes, and a side tab pressed across one is chosen.
TEST_F(StoreGoodsPageTest, the_category_tabs_sort_mode_keeps_its_side_tabs_bar_button_and_footer) {
    StoreGoods* library = openLibrary(true);
    library->mainTabChange(StoreGoodsType::category);
    StoreGoodsCategory* tab = nullptr;
    ASSERT_TRUE(waitFor([&] {
        tab = qobject_cast<StoreGoodsCategory*>(library->panel());
        return tab && tab->isVisible() && tab->table() && tab->footer()->button(u"categorySortButton"_s);
    }));
    idle();
    const QPointer<KeloButton> bottom = tab->bottomButton();
    ASSERT_TRUE(bottom);
    // The button exists outside sort mode and is hidden. Code that uses bottomButton() therefore
    // cannot take a non-null pointer as a sign of sort mode.
    EXPECT_FALSE(bottom->isVisible());
    const auto sort = test::pressAcross<KeloButton>(tab->footer()->button(u"categorySortButton"_s), [&] { emit goods->changed(); });
    EXPECT_TRUE(sort.kept);
    EXPECT_EQ(sort.taps, 1);
    // All first-level categories, then 奶茶 and 甜品, which have sub-categories.
    ASSERT_TRUE(waitFor([&] { return goods->sortState && tab->sideEntries().size() == 3; }));
    idle();
    ASSERT_TRUE(bottom) << "Move Disabled Down was made anew";
    EXPECT_TRUE(bottom->isVisible());
    QList<QPointer<SubMenuItem>> side;
    for (SubMenuItem* e : tab->sideEntries()) side << e;
    const QPointer<KeloButton> save = tab->footer()->button(u"categorySortSave"_s);
    ASSERT_TRUE(save);
    // Index 2 is 甜品, the second category with sub-categories. Choosing it puts its id 3 into
    // categoryId.
    const auto chosen = test::pressAcross<KeloTapArea>(side[2], [&] { emit goods->changed(); });
    EXPECT_TRUE(chosen.kept);
    EXPECT_EQ(chosen.taps, 1);
    EXPECT_EQ(goods->categoryId, 3);
    test::settleInput();
    for (int i = 0; i < side.size(); ++i) {
        ASSERT_TRUE(side[i]) << "side tab " << i << " was made anew";
        EXPECT_EQ(side[i]->isSelected(), i == 2);
    }
    EXPECT_TRUE(bottom && save) << "the bar's or the footer's button was made anew";
    EXPECT_TRUE(holdAcross(bottom, [&] { emit goods->changed(); }));
    // Leaves sort mode through the notifier without saving. The bar has to follow the state by
    // itself, whichever way the mode ended.
    goods->setCateSortState(false);
    ASSERT_TRUE(waitFor([&] { return !goods->sortState && !bottom->isVisible(); }));
    EXPECT_TRUE(bottom) << "out of sort mode the bar's button is hidden, not dropped";
}

// A category without goods in sort mode: the list gives way to the empty
// state, which fills the space under the tool bar, and the bar stays on top.
TEST_F(StoreGoodsPageTest, an_empty_category_in_sort_mode_shows_the_empty_state_under_the_tool_bar) {
    StoreGoods* library = openLibrary(true);
    auto* tab = qobject_cast<StoreNormalGoodsLs*>(library->panel());
    ASSERT_TRUE(waitFor([&] {
        return goods->goodsCateOpts.size() > 1 && tab->footer() && tab->footer()->findChild<QWidget*>(u"goodsSortButton"_s);
    }));
    tap(tab->footer()->findChild<QWidget*>(u"goodsSortButton"_s));
    // The first category has sub-categories: its first one is chosen on the
    // next turn of the loop and loaded; an answer landing after the list is
    // emptied below would bring the table back.
    ASSERT_TRUE(waitFor([&] { return goods->categoryId == 11 && !goods->goodsLoading && tab->table() && tab->bottomButton(); }));
    // The chosen category answers no goods.
    goods->goodsLs.clear();
    // The empty state needs both: no goods in the list and no further page to come. The signal
    // after it makes the tab look at the two fields, as writing to them announces nothing.
    goods->goodsHasMore = false;
    emit goods->changed();
    QPointer<KeloNoData> empty;
    ASSERT_TRUE(waitFor([&] {
        test::flushDeletes();
        empty = tab->findChild<KeloNoData*>();
        // The height belongs to the wait because the empty state may appear before the layout has
        // given it its space; more than half of the tab shows that it was stretched.
        return empty && empty->isVisible() && tab->table() == nullptr && empty->height() > tab->height() / 2;
    })) << "no empty state in sort mode";
    ASSERT_TRUE(empty);
    QWidget* bar = tab->bottomButton()->parentWidget();
    QWidget* column = bar->parentWidget();
    // mapTo below needs `column` to be an ancestor of the widget it maps, so that is asserted
    // first.
    ASSERT_TRUE(column->isAncestorOf(empty));
    const QRect barBox = bar->geometry();
    // bar->geometry() is already in the column's coordinates, as the column is the bar's parent.
    // The empty state may sit deeper, so its corner is mapped to the column before the two are
    // compared.
    const QRect emptyBox(empty->mapTo(column, QPoint(0, 0)), empty->size());
    EXPECT_EQ(barBox.top(), 0) << "the tool bar left its place at the top";
    EXPECT_GT(emptyBox.top(), barBox.bottom());
    EXPECT_GT(emptyBox.height(), column->height() / 2) << "the empty state fills the list's place";
    for (QWidget* w : tab->findChildren<KeloTable*>()) EXPECT_FALSE(w->isVisible()) << "the former list is still drawn";
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        shot(u"library_store_goods_sort_empty_%1"_s.arg(locale == AppLocale::zh ? u"zh"_s : u"en"_s));
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(StoreGoodsPageTest, the_values_creator_hands_over_a_name_and_every_value_or_refuses) {
    QList<QString> got;
    int calls = 0;
    StoreGoodsValuesCreator::show(navigator.get(), StoreGoodsValueCreatorType::spec, [&](const QList<QString>& texts) {
        got = texts;
        ++calls;
    });
    auto* creator = topDialog<StoreGoodsValuesCreator>();
    ASSERT_NE(creator, nullptr);
    // A confirm with nothing filled in stops at the name, so the toast asks for the name though
    // the value is missing too.
    creator->confirm();
    EXPECT_EQ(navigator->overlay()->toastText(), u"请输入规格");
    typeInto(creator->nameInput(), u"Size"_s);
    creator->addRow();
    creator->addRow();
    // Rows are removed by key, not by position. The creator starts with one row, two more make
    // three, and without the middle one two are left for S and M.
    creator->removeRow(creator->rows()[1].key);
    ASSERT_EQ(creator->valueInputs().size(), 2);
    typeInto(creator->valueInputs()[0], u"S"_s);
    creator->confirm();
    EXPECT_EQ(navigator->overlay()->toastText(), u"请输入规格值");
    // Two confirms have been refused by now. A refusal shows its toast without calling back, so
    // the caller gets no half-filled list.
    EXPECT_EQ(calls, 0);
    typeInto(creator->valueInputs()[1], u"M"_s);
    creator->confirm();
    EXPECT_EQ(calls, 1);
    // The callback gets one flat list: the name first, then the values in the order of their rows.
    EXPECT_EQ(got, (QList<QString>{u"Size"_s, u"S"_s, u"M"_s}));
}

// A value typed while rows are added and removed between the keys, then a
// language switch: the field, its focus and its text stay; the labels follow.
TEST_F(StoreGoodsPageTest, the_values_creator_keeps_the_field_typed_in_while_rows_come_and_go) {
    StoreGoodsValuesCreator::show(navigator.get(), StoreGoodsValueCreatorType::spec, [](const QList<QString>&) {});
    auto* creator = topDialog<StoreGoodsValuesCreator>();
    ASSERT_NE(creator, nullptr);
    const QPointer<KeloFormInput> first = creator->valueInputs().value(0);
    ASSERT_TRUE(first);
    const test::Typed typed = test::typeWhileBusy(first->field(), u"Large"_s, [&](int i) {
        // Five letters, counted from 0, give add, remove, add, remove, add, so the rows go 2, 1,
        // 2, 1, 2. As an add comes before each removal, the last row is not the first one, which
        // holds the field in use.
        if (i % 2 == 0) creator->addRow();
        else creator->removeRow(creator->rows().last().key);
    });
    ASSERT_TRUE(first) << "the value field was made anew";
    EXPECT_TRUE(typed.focusKept) << "the focus went after key " << typed.lostAt;
    EXPECT_EQ(first->text(), u"Large"_s);
    // The text is checked in the row's data as well as in the field, since confirm works from what
    // the creator has stored.
    EXPECT_EQ(creator->rows().first().text, u"Large"_s);
    ASSERT_EQ(creator->valueInputs().size(), 2);
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    QStringList labels;
    for (KeloFormInput* input : creator->valueInputs())
        for (QLabel* l : input->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) labels << l->text();
    const auto& tr = t().goods.storeGoods.valueCreator.common;
    EXPECT_EQ(labels, (QStringList{tr.valueLabel(t().goods.storeGoods.spec.type, u"1"_s),
                                   tr.valueLabel(t().goods.storeGoods.spec.type, u"2"_s)}));
    EXPECT_EQ(creator->valueInputs().value(0), first.data());
    QStringList shown;
    for (QLabel* l : creator->findChildren<QLabel*>()) shown << l->text();
    EXPECT_EQ(creator->findChild<KeloDialogHeader*>()->titleLabel()->text(), tr.createTitle(t().goods.storeGoods.spec.type));
    EXPECT_TRUE(shown.contains(tr.nameLabel(t().goods.storeGoods.spec.type))) << shown.join(u'|').toStdString();
    LocaleSettings::instance().setLocale(AppLocale::zh);
    KeloNavigator::pop(creator);
}

// Two rows added in one go (a fast double tap) are two rows with keys of
// their own: each keeps its own field when the other goes.
TEST_F(StoreGoodsPageTest, the_values_creator_keys_two_rows_added_at_once_apart) {
    StoreGoodsValuesCreator::show(navigator.get(), StoreGoodsValueCreatorType::spec, [](const QList<QString>&) {});
    auto* creator = topDialog<StoreGoodsValuesCreator>();
    ASSERT_NE(creator, nullptr);
    creator->addRow();
    creator->addRow();
    test::settleInput();
    // One row is there from the beginning, so two adds make three. No loop turn lies between the
    // adds, and so a key that depended on the time or on a finished update could come out the same
    // twice.
    ASSERT_EQ(creator->rows().size(), 3);
    EXPECT_NE(creator->rows()[1].key, creator->rows()[2].key);
    EXPECT_NE(creator->rows()[0].key, creator->rows()[1].key);
    const QList<KeloFormInput*> inputs = creator->valueInputs();
    ASSERT_EQ(inputs.size(), 3);
    EXPECT_NE(inputs[1], inputs[2]) << "each row its own field";
    const QPointer<KeloFormInput> third = inputs[2];
    const test::Typed typed = test::typeWhileBusy(third->field(), u"XL"_s);
    EXPECT_TRUE(typed.focusKept);
    EXPECT_EQ(creator->rows()[1].text, QString());
    EXPECT_EQ(creator->rows()[2].text, u"XL"_s);
    // The first row has no delete button, so button 0 belongs to the second row, the empty one
    // between the first and the row holding "XL".
    test::tapThroughWindow(creator->deleteButtons().value(0));
    test::settleInput();
    ASSERT_TRUE(third) << "the field of the row that stays was made anew";
    ASSERT_EQ(creator->valueInputs().size(), 2);
    // The third field is now at index 1 and is still the same widget; the data row at that index
    // holds its "XL" too.
    EXPECT_EQ(creator->valueInputs()[1], third.data());
    EXPECT_EQ(third->text(), u"XL"_s);
    EXPECT_EQ(creator->rows()[1].text, u"XL"_s);
    KeloNavigator::pop(creator);
}

TEST_F(StoreGoodsPageTest, removing_a_value_row_renumbers_the_rows_after_it_and_keeps_their_texts) {
    QList<QString> got;
    StoreGoodsValuesCreator::show(navigator.get(), StoreGoodsValueCreatorType::attribute,
                                  [&](const QList<QString>& texts) { got = texts; });
    auto* creator = topDialog<StoreGoodsValuesCreator>();
    ASSERT_NE(creator, nullptr);
    typeInto(creator->nameInput(), u"甜度"_s);
    // Three more rows besides the first make four inputs and three delete buttons.
    for (int i = 0; i < 3; ++i) creator->addRow();
    ASSERT_EQ(creator->valueInputs().size(), 4);
    EXPECT_EQ(creator->deleteButtons().size(), 3) << "the first row has no delete button";
    const QStringList typed{u"全糖"_s, u"半糖"_s, u"少糖"_s, u"无糖"_s};
    for (int i = 0; i < 4; ++i) typeInto(creator->valueInputs()[i], typed[i]);
    // Takes out 半糖. The labels then count 1 to 3 again, while 少糖 and 无糖 keep their inputs and move
    // up by one place.
    creator->removeRow(creator->rows()[1].key);
    test::flushDeletes();
    // The labels count by position; each input keeps its own text.
    QStringList labels, texts;
    for (KeloFormInput* input : creator->valueInputs()) {
        texts << input->text();
        for (QLabel* l : input->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) labels << l->text();
    }
    EXPECT_EQ(labels, (QStringList{u"做法值1"_s, u"做法值2"_s, u"做法值3"_s}));
    EXPECT_EQ(texts, (QStringList{u"全糖"_s, u"少糖"_s, u"无糖"_s}));
    creator->confirm();
    EXPECT_EQ(got, (QList<QString>{u"甜度"_s, u"全糖"_s, u"少糖"_s, u"无糖"_s}));
}

// The category editor's two-choice rows: a tap marks the chosen one in
// place, the same widgets stay (a second tap right after lands on a live
// choice), and a press across an answer of the library ends as a tap.
// Before, every tap deleted and made all four choices anew.
TEST_F(StoreGoodsPageTest, the_category_editors_choices_are_marked_in_place) {
    StoreGoods* library = openLibrary(true);
    library->mainTabChange(StoreGoodsType::category);
    auto* tab = qobject_cast<StoreGoodsCategory*>(library->panel());
    ASSERT_TRUE(waitFor([&] { return tab->table() && !goods->goodsCateLs.isEmpty(); }));
    idle();
    tab->newCategory();
    auto* editor = topDialog<StoreGoodsCategoryEditor>();
    ASSERT_NE(editor, nullptr);
    // Required yes / no, then enabled / disabled.
    QList<QPointer<QWidget>> choices;
    for (QWidget* c : editor->choices()) choices << c;
    ASSERT_EQ(choices.size(), 4);
    const auto marks = [&] {
        // Reads the marks in the order of the four choices. A deleted choice counts as not
        // selected, so the lambda can run whatever an update has done.
        QList<bool> out;
        for (const auto& c : choices) out << (c && c->property("selected").toBool());
        return out;
    };
    // A new category starts as not required and enabled: the second choice of the first pair and
    // the first of the second pair are marked.
    EXPECT_EQ(marks(), (QList<bool>{false, true, true, false}));
    const auto required = test::pressAcross<KeloTapArea>(static_cast<KeloTapArea*>(choices[0].data()),
                                                         [&] { goods->goodsCateGet(true); }, [&] {
                                                             idle();
                                                             return true;
                                                         });
    EXPECT_TRUE(required.kept);
    EXPECT_EQ(required.taps, 1);
    test::settleInput();
    for (int i = 0; i < choices.size(); ++i) ASSERT_TRUE(choices[i]) << "choice " << i << " was made anew";
    EXPECT_EQ(marks(), (QList<bool>{true, false, true, false}));
    // The tap must reach the category being edited, since that is what a submit sends; a mark on
    // the screen alone would not be saved.
    EXPECT_EQ(goods->goodsCategory.isMustSelect, 1);
    tap(choices[3]);
    test::settleInput();
    for (int i = 0; i < choices.size(); ++i) ASSERT_TRUE(choices[i]) << "choice " << i << " was made anew";
    // The pairs are independent: choosing "disabled" moves the mark in the second pair and leaves
    // "required" as it was.
    EXPECT_EQ(marks(), (QList<bool>{true, false, false, true}));
    EXPECT_EQ(goods->goodsCategory.status, 0);
    EXPECT_TRUE(choices[3]->findChild<KeloRadioCircle*>()->isSelected());
    KeloNavigator::pop(editor);
}

TEST_F(StoreGoodsPageTest, the_category_picture_comes_from_the_picked_file_and_a_failed_upload_keeps_the_former_one) {
    StoreGoods* library = openLibrary(true);
    library->mainTabChange(StoreGoodsType::category);
    auto* tab = qobject_cast<StoreGoodsCategory*>(library->panel());
    ASSERT_TRUE(waitFor([&] { return tab->table() && !goods->goodsCateLs.isEmpty(); }));
    tab->newCategory();
    auto* editor = topDialog<StoreGoodsCategoryEditor>();
    ASSERT_NE(editor, nullptr);
    QTemporaryDir files;
    const QString picture = files.filePath(u"cup.png"_s), text = files.filePath(u"notes.txt"_s);
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    QFile notes(text);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture");
    notes.close();
    QString chosen;  // what the cashier picks; empty: the choice was cancelled
    // The uploader asks this function for a file on each tap. It captures `chosen` by reference,
    // so setting the variable decides what the next tap picks.
    ImageUploader uploader([&] { return chosen; });
    editor->setUploader(&uploader);
    const QString uploadPath = u"api/common/v1/attach/global-upload"_s;

    tap(editor->imageBand());
    idle();
    EXPECT_TRUE(backend.requestsTo(uploadPath).isEmpty()) << "a cancelled choice sends nothing";
    // The editor's path is still empty after a cancelled choice: there was no picture before, and
    // cancelling does not bring one in.
    EXPECT_TRUE(editor->imagePath().isEmpty());

    chosen = picture;
    tap(editor->imageBand());
    ASSERT_TRUE(waitFor([&] { return !editor->imagePath().isEmpty(); }));
    const QString stored = editor->imagePath();
    // The prefix alone is compared, because the rest of the address is made up by the store. The
    // full value is kept in `stored` and serves as the former picture from here on.
    EXPECT_TRUE(stored.startsWith(u"demo/images/goods-library/upload-"_s)) << stored.toStdString();
    EXPECT_EQ(goods->goodsCategory.thumb.value_or(QString()), stored);
    ASSERT_EQ(backend.requestsTo(uploadPath).size(), 1);
    EXPECT_TRUE(backend.requestsTo(uploadPath)[0].body.contains("filename=\"cup.png\""));
    EXPECT_TRUE(backend.requestsTo(uploadPath)[0].body.contains("convertWebp"));

    chosen = text;
    tap(editor->imageBand());
    ASSERT_TRUE(waitFor([&] { return navigator->overlay()->toastText().contains(u"仅支持上传图片"_s); }));
    // The count rises to 2, so the text file did go out and the back-end is the one that refused
    // it.
    EXPECT_EQ(backend.requestsTo(uploadPath).size(), 2);
    EXPECT_EQ(editor->imagePath(), stored) << "a refused upload keeps the former picture";
    EXPECT_EQ(goods->goodsCategory.thumb.value_or(QString()), stored);

    // A 20 MB picture, refused by the back-end: its message shows.
    const QString large = files.filePath(u"poster.png"_s);
    {
        // The block closes both files at its end and so writes out what is buffered. The upload
        // that follows reads the file from disk and must find it at full length.
        QFile f(large);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QFile small(picture);
        ASSERT_TRUE(small.open(QIODevice::ReadOnly));
        // A real picture comes first and zeros follow, so the file still begins as a PNG. That
        // leaves its size, a little over 20,971,520 bytes, as the ground for refusal.
        f.write(small.readAll());
        f.write(QByteArray(20 * 1024 * 1024, '\0'));
    }
    chosen = large;
    tap(editor->imageBand());
    ASSERT_TRUE(waitFor([&] { return navigator->overlay()->toastText().contains(u"图片大小不能超过10M"_s); }));
    EXPECT_EQ(backend.requestsTo(uploadPath).size(), 3);
    EXPECT_EQ(editor->imagePath(), stored) << "a refused large picture keeps the former one";

    // A file gone before it is read, and an answer without the stored
    // address: the former picture stays (never the local path) and the toast says why.
    chosen = files.filePath(u"gone.png"_s);
    tap(editor->imageBand());
    ASSERT_TRUE(waitFor([&] { return navigator->overlay()->toastText().contains(u"无效的文件地址"_s); }));
    EXPECT_EQ(backend.requestsTo(uploadPath).size(), 3) << "nothing to send";
    // The answer reports success with an empty path and url, and with times = 1 it serves a single
    // upload. This covers an answer that looks good by its code but brings nothing to store.
    backend.addRule({.method = "POST", .path = uploadPath,
                     .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"ext", "png"}, {"height", 8}, {"md5", ""}, {"name", "cup.png"},
                                                                           {"path", ""}, {"size", 70}, {"url", ""}, {"width", 8}})}}),
                     .times = 1});
    chosen = picture;
    tap(editor->imageBand());
    // The request is awaited before the toast, so the message checked next belongs to this fourth
    // upload.
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(uploadPath).size() == 4; }));
    ASSERT_TRUE(waitFor([&] { return navigator->overlay()->toastText().contains(u"未知错误"_s); }));
    EXPECT_EQ(editor->imagePath(), stored);
    EXPECT_EQ(goods->goodsCategory.thumb.value_or(QString()), stored);

    typeInto(editor->nameInput(), u"甜品站"_s);
    editor->submit();
    ASSERT_TRUE(waitFor([&] { return !backend.requestsTo(u"api/goods/v1/category/create"_s).isEmpty(); }));
    // The category is created with the address from the one upload that succeeded, after a
    // cancelled choice and four failed attempts around it.
    EXPECT_EQ(backend.requestsTo(u"api/goods/v1/category/create"_s).last().bodyJson().value()[u"data"][u"thumb"].toString(), stored);
}

TEST_F(StoreGoodsPageTest, the_product_group_editor_checks_in_order) {
    using store_goods::GoodsCombinationGoodsInfo;
    const auto& v = t().goods.storeGoods.combination.validation;
    const struct Case {
        const char* name;
        int goods;
        qint64 rule;
        const char* fixed;
        const char* min;
        const char* max;
        std::optional<QString> refusal;
    } cases[] = {
        {"   ", 2, 0, "1", "1", "2", v.enterGroupName},  // the name first, even with no goods
        {"", 0, 0, "1", "1", "2", v.enterGroupName},
        {"套餐小食", 0, 0, "1", "1", "2", v.selectItems},
        {" 套餐小食 ", 2, 0, "2", "1", "2", std::nullopt},
        {"套餐小食", 2, 0, "3", "1", "2", v.requiredCountInvalid},  // above the entries
        {"套餐小食", 2, 0, "0", "1", "2", v.requiredCountInvalid},
        {"套餐小食", 2, 0, "", "1", "2", v.requiredCountInvalid},
        {"套餐小食", 2, 0, "1.5", "1", "2", v.requiredCountInvalid},
        {"套餐小食", 2, 0, "-1", "1", "2", v.requiredCountInvalid},
        {"套餐小食", 2, 1, "9", "0", "1", std::nullopt},  // the fixed count is not checked under the range rule
        {"套餐小食", 2, 1, "1", "3", "2", v.optionalRangeInvalid},
        {"套餐小食", 2, 1, "1", "0", "0", v.optionalRangeInvalid},
        {"套餐小食", 2, 1, "1", "-1", "2", v.optionalRangeInvalid},
        {"套餐小食", 2, 1, "1", "", "2", v.optionalRangeInvalid},
        {"套餐小食", 2, 1, "1", "1", "1.5", v.optionalRangeInvalid},
        {"套餐小食", 2, 1, "1", "1", "5", std::nullopt},  // the largest count may pass the entries
    };
    for (const Case& c : cases) {
        // The editor is made directly and not shown: validate() works on the public fields set
        // below, so no navigator is needed. A new one for each case keeps what validate() writes
        // from reaching the next.
        DialogGoodsCombinationEditor editor(goods, {});
        editor.name = QString::fromUtf8(c.name);
        // num starts at 3 so that the later check for 1 proves that validate() set it. A start
        // value of 1 would pass without that.
        editor.goodsInfo = QList<GoodsCombinationGoodsInfo>(c.goods, GoodsCombinationGoodsInfo{.goodsId = 5001, .num = 3});
        // The entries share one goods id, so the option id is what makes them two different specs
        // and not the same one twice.
        for (int i = 0; i < c.goods; ++i) editor.goodsInfo[i].optionId = i + 1;
        editor.rule = c.rule;
        editor.rule0Num = QString::fromUtf8(c.fixed);
        editor.rule1MinNum = QString::fromUtf8(c.min);
        editor.rule1MaxNum = QString::fromUtf8(c.max);
        // With two goods the fixed count "2" passes and "3" is refused. Under the range rule "3"
        // to "2" is refused as reversed and "0" to "0" as well, while "1" to "5" passes with two
        // goods.
        const std::optional<QString> got = editor.validate();
        EXPECT_EQ(got, c.refusal) << c.name << " goods " << c.goods << " rule " << c.rule << " " << c.fixed << " " << c.min
                                  << "-" << c.max;
        // validate() also puts the entries in order for sending, so a case that passes checks its
        // side effects too. A refused case makes no claim about them.
        if (!got)
            for (const GoodsCombinationGoodsInfo& g : std::as_const(editor.goodsInfo)) {
                EXPECT_EQ(g.num, 1) << "each goods counts once";
                EXPECT_EQ(g.priceMarkup, 0.0) << "an absent extra price becomes 0";
            }
    }
}

// The group's name typed while goods are picked, a rule is chosen and an
// extra price is typed across a pick: each field stays with its text.
TEST_F(StoreGoodsPageTest, the_product_group_editor_keeps_its_fields_while_goods_and_rules_change) {
    using store_goods::GoodsSpecMapList;
    DialogGoodsCombinationEditor::show(navigator.get(), {});
    auto* editor = topDialog<DialogGoodsCombinationEditor>();
    ASSERT_NE(editor, nullptr);
    test::settleInput();
    auto picked = [](int n) {
        QList<GoodsSpecMapList> out;
        for (int i = 0; i < n; ++i) {
            GoodsSpecMapList m;
            m.goodsId = 5001 + i;
            m.goodsName = u"商品%1"_s.arg(i + 1);
            out << m;
        }
        return out;
    };
    const QPointer<KeloFormInput> name = editor->findChild<KeloFormInput*>(u"combinationName"_s);
    ASSERT_TRUE(name);
    const test::Typed typed = test::typeWhileBusy(name->field(), u"Tops"_s, [&](int i) {
        // Four keys, counted from 0: the group grows from one to four goods and the rule goes 0,
        // 1, 0, 1, so both shapes of the form are drawn while the name is being typed.
        editor->takeGoods(picked(i + 1));
        editor->rule = i % 2;
        editor->refresh();
    });
    ASSERT_TRUE(name) << "the name field was made anew";
    EXPECT_TRUE(typed.focusKept) << "the focus went after key " << typed.lostAt;
    EXPECT_EQ(name->text(), u"Tops"_s);
    EXPECT_EQ(editor->name, u"Tops"_s);
    // The price field's object name is made from the goods and its option, so it can be found
    // wherever its row stands. Option 0 is a goods without options.
    const QString key = store_goods::goodsSpecKey(5001, 0);
    const QPointer<KeloFormInput> price = editor->findChild<KeloFormInput*>(key + u"_price"_s);
    ASSERT_TRUE(price);
    // The field may already show a price, and typed keys are inserted into what is there; it is
    // emptied so that the result is exactly "25".
    price->controller()->clear();
    // The picks made between the keys hold four and then five goods, and 5001 is in both, so its
    // row has to survive each pick with the half-typed price in it.
    const test::Typed priced = test::typeWhileBusy(price->field(), u"25"_s, [&](int i) { editor->takeGoods(picked(4 + i)); });
    ASSERT_TRUE(price) << "the extra price field was made anew";
    EXPECT_TRUE(priced.focusKept) << "the focus went after key " << priced.lostAt;
    EXPECT_EQ(price->text(), u"25"_s);
    EXPECT_EQ(editor->goodsInfo.first().priceMarkup, 25.0);
    KeloNavigator::pop(editor);
}

TEST_F(StoreGoodsPageTest, a_product_group_is_sent_trimmed_and_the_range_follows_the_goods_picked) {
    using store_goods::GoodsSpecMapList;
    DialogGoodsCombinationEditor::show(navigator.get(), {});
    auto* editor = topDialog<DialogGoodsCombinationEditor>();
    ASSERT_NE(editor, nullptr);
    auto picked = [](int n) {
        QList<GoodsSpecMapList> out;
        for (int i = 0; i < n; ++i) {
            GoodsSpecMapList m;
            m.goodsId = 5001 + i;
            m.optionId = 0;
            m.goodsName = u"商品%1"_s.arg(i + 1);
            out << m;
        }
        return out;
    };
    editor->rule = 1;
    editor->takeGoods(picked(5));
    EXPECT_EQ(editor->rule1MaxNum, u"5") << "the range's largest count follows the goods picked";
    // Index 2 is goods 5003. Once 5002 is taken out it stands at index 1 with the same extra
    // price, so entries are matched by goods and not by position.
    editor->goodsInfo[2].priceMarkup = 1.5;
    editor->goodsInfo[2].additionalPackingCharges = true;
    QList<GoodsSpecMapList> fewer = picked(5);
    fewer.removeAt(1);
    editor->takeGoods(fewer);
    ASSERT_EQ(editor->goodsInfo.size(), 4);
    EXPECT_EQ(editor->goodsInfo[1].goodsId, 5003);
    EXPECT_EQ(editor->goodsInfo[1].priceMarkup, 1.5) << "a goods that stays keeps its extra price";
    EXPECT_EQ(editor->goodsInfo[1].additionalPackingCharges, true);
    editor->rule = 0;
    editor->takeGoods(picked(3));
    // The pick of four made under the range rule had set the count to 4. The pick of three came
    // under rule 0 and leaves it there.
    EXPECT_EQ(editor->rule1MaxNum, u"4") << "under the fixed count the counts stay";
    editor->name = u"  加料组  "_s;
    editor->remark = u"   "_s;
    editor->rule0Num = u"2"_s;
    editor->submit();
    const QString create = u"/api/goods/v1/combination/create"_s;
    ASSERT_TRUE(waitFor([&] { return !backend.requestsTo(create).isEmpty(); }));
    const Json body = backend.requestsTo(create).last().bodyJson().value()[u"data"];
    EXPECT_EQ(body[u"name"].toString(), u"加料组");
    // A remark of blanks is sent without a string value. The name is trimmed as well, but an empty
    // name would have been refused by the checks.
    EXPECT_FALSE(body[u"remark"].isString()) << "a note of blanks is no note";
    EXPECT_EQ(body[u"status"].toInt(), 1);
    EXPECT_EQ(body[u"rule0Num"].toInt(), 2);
    EXPECT_EQ(body[u"goodsInfo"].toArray().size(), 3);
}

// The checks keep the editor open with their word; once they pass, the save
// starts and the editor closes at once, before the store answers: a name the
// store refuses is told by the library, and the list keeps what it held.
TEST_F(StoreGoodsPageTest, the_category_editor_checks_in_order_and_closes_once_they_pass) {
    StoreGoods* library = openLibrary(true);
    library->mainTabChange(StoreGoodsType::category);
    auto* tab = qobject_cast<StoreGoodsCategory*>(library->panel());
    ASSERT_TRUE(waitFor([&] { return tab->table() && !goods->goodsCateLs.isEmpty(); }));
    // 0 means that no parent is given, so the dialog opens as a sub-category whose first-level
    // category still has to be chosen.
    tab->newSubCategory(0);
    auto* editor = topDialog<StoreGoodsCategoryEditor>();
    ASSERT_NE(editor, nullptr);
    editor->submit();
    EXPECT_EQ(navigator->overlay()->toastText(), u"请选择一级分类") << "the parent is checked before the name";
    EXPECT_TRUE(editor->isVisible());
    KeloNavigator::pop(editor);
    test::flushDeletes();
    tab->newCategory();
    editor = topDialog<StoreGoodsCategoryEditor>();
    editor->submit();
    EXPECT_EQ(navigator->overlay()->toastText(), u"请填写分类名称");
    EXPECT_TRUE(editor->isVisible());
    // Counts the categories of that name; each comparison adds 0 or 1. A count, unlike a search,
    // would also show a name listed twice.
    const auto listed = [&](const QString& name) {
        int n = 0;
        for (const auto& c : goods->goodsCateLs) n += c.name == name;
        return n;
    };
    // A name the catalogue already has: the editor closes at Confirm, the store refuses it.
    typeInto(editor->nameInput(), u"咖啡"_s);
    QPointer<StoreGoodsCategoryEditor> open(editor);
    const qsizetype creates = backend.requestsTo(u"api/goods/v1/category/create"_s).size();
    // Two submits without a loop turn between them, like a fast double tap. The second must send
    // nothing, which the count of creates shows below.
    editor->submit();
    editor->submit();
    ASSERT_TRUE(waitFor([&] { return !open || !open->isVisible(); })) << "the editor waited for the store";
    ASSERT_TRUE(waitFor([&] { return navigator->overlay()->toastText().contains(u"分类名称已存在"_s); }));
    EXPECT_EQ(backend.requestsTo(u"api/goods/v1/category/create"_s).size(), creates + 1) << "one Confirm, one create";
    // Still the one 咖啡 from the start: the refused name was not put into the list in advance.
    EXPECT_EQ(listed(u"咖啡"_s), 1);
    // A new name: made, and the list read again shows it.
    test::flushDeletes();
    tab->newCategory();
    editor = topDialog<StoreGoodsCategoryEditor>();
    ASSERT_NE(editor, nullptr);
    typeInto(editor->nameInput(), u"果茶"_s);
    open = editor;
    editor->submit();
    ASSERT_TRUE(waitFor([&] { return !open || !open->isVisible(); }));
    // The editor has closed without waiting for the answer, so the new name turns up in the list
    // some time later and has to be waited for.
    ASSERT_TRUE(waitFor([&] { return listed(u"果茶"_s) == 1; }));
}

TEST_F(StoreGoodsPageTest, the_kind_dialog_offers_the_kinds_of_its_scope_and_sets_the_scope) {
    const struct {
        bool brand;
        int kinds;
        int height;
    } cases[] = {{false, 3, 325}, {true, 4, 405}};
    for (const auto& c : cases) {
        // The scope is first set to the opposite of what the dialog is given, so the dialog has to
        // take its scope from its arguments and not from the global state.
        scope.read(globalNotifierRiver)->modifyBrandStatus(!c.brand);
        DialogGoodsAdd::show(navigator.get(), {.isStoreAddBrand = c.brand, .brandSync = 0, .categoryId = 11});
        auto* dialog = topDialog<DialogGoodsAdd>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->kindRows().size(), c.kinds);
        // The fourth kind in the brand's scope makes the dialog 80 higher, 405 against 325.
        EXPECT_EQ(dialog->height(), c.height);
        // Opening the dialog stores the scope in the preferences as well, before any kind is
        // chosen.
        EXPECT_EQ(prefs->getBool(u"isStoreAddBrand"_s), c.brand);
        KeloNavigator::pop(dialog);
        test::flushDeletes();
    }
}

TEST(ProductGroupRule, the_rule_line_reads_the_counts_with_their_defaults) {
    using store_goods::GoodsCombinationGoodsInfo;
    // Three entries with default values: their number alone matters, as it is the largest count
    // when the group has none of its own.
    const QList<GoodsCombinationGoodsInfo> three(3);
    const struct {
        qint64 rule;
        // The order is fixed, max, min, so {2, none, 5, 2} reads as at most 5 and at least 2.
        // Without values the fixed count becomes 1, the largest the number of goods and the
        // smallest 0.
        std::optional<qint64> fixed, max, min;
        AppLocale locale;
        const char16_t* text;
    } cases[] = {
        {0, std::nullopt, std::nullopt, std::nullopt, AppLocale::en, u"Rule: must choose 1 item(s); each item can be bought 1 item(s)"},
        {0, 2, std::nullopt, std::nullopt, AppLocale::zh, u"规则：组内商品必须选择2件，单个商品只能购买1件"},
        {1, std::nullopt, std::nullopt, std::nullopt, AppLocale::en,
         u"Rule: choose up to 3 item(s), at least 0 item(s); each item can be bought multiple"},
        {1, std::nullopt, std::nullopt, std::nullopt, AppLocale::zh, u"规则：组内商品最多可选3件，最少可选0件，单个商品可购买多件"},
        {2, std::nullopt, 5, 2, AppLocale::en, u"Rule: choose up to 5 item(s), at least 2 item(s); each item can be bought multiple"},
    };
    for (const auto& c : cases) {
        LocaleSettings::instance().setLocale(c.locale);
        store_goods::GoodsCombinationStruct g;
        g.rule = c.rule;
        g.rule0Num = c.fixed;
        g.rule1MaxNum = c.max;
        g.rule1MinNum = c.min;
        g.goodsInfo = three;
        QString text;
        QStringList accented;
        // The line comes in parts, each with a mark for whether it stands out. Joined they must
        // give the full sentence, with nothing lost between the parts.
        for (const auto& [part, accent] : combinationRuleParts(g)) {
            text += part;
            if (accent) accented << part;
        }
        EXPECT_EQ(text, QString::fromUtf16(c.text));
        // Rule 0 has one count and the closing word, which makes two accented parts; a range has
        // two counts and the closing word, which makes three.
        EXPECT_EQ(accented.size(), c.rule == 0 ? 2 : 3) << "the counts and the closing word stand out";
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(StoreGoodsPageTest, the_product_group_detail_shows_the_group_or_no_data) {
    openLibrary(true);
    DialogGoodsCombinationDetail::show(navigator.get(), 72);
    auto* detail = topDialog<DialogGoodsCombinationDetail>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(waitFor([&] { return !detail->isLoading(); }));
    ASSERT_TRUE(detail->detail().has_value());
    // The table and the loaded group are compared with each other, so the check holds whatever
    // number of goods the demo store gives to group 72.
    EXPECT_EQ(detail->table()->rowCount(), int(detail->detail()->goodsInfo.size()));
    EXPECT_EQ(goods->combinationGoodsMap.at(72).size(), detail->detail()->goodsInfo.size()) << "the state keeps the group's goods";
    KeloNavigator::pop(detail);
    test::flushDeletes();
    // A group the store does not have: the spinner ends with No data.
    DialogGoodsCombinationDetail::show(navigator.get(), 999);
    detail = topDialog<DialogGoodsCombinationDetail>();
    ASSERT_TRUE(waitFor([&] { return !detail->isLoading(); }));
    EXPECT_FALSE(detail->detail());
    // The table is still there for a group that was not found, but hidden. Callers look at
    // detail() to learn whether there is data.
    EXPECT_FALSE(detail->table()->isVisible());
}

// The detail is made once: a language switch sets the texts of the widgets
// there are (the goods table and its rows stay) and leaves no Chinese but
// the group's own names.
TEST_F(StoreGoodsPageTest, a_language_switch_keeps_the_product_group_detail_and_sets_its_texts) {
    openLibrary(true);
    DialogGoodsCombinationDetail::show(navigator.get(), 72);
    auto* detail = topDialog<DialogGoodsCombinationDetail>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(waitFor([&] { return !detail->isLoading(); }));
    ASSERT_TRUE(detail->detail().has_value());
    test::settleInput();
    const QPointer<KeloTable> table = detail->table();
    ASSERT_TRUE(table);
    // The rows are taken after the load and after things have settled, so a widget that is missing
    // later was lost to the language switch and not to the first fill.
    const QPointer<QWidget> firstRow = table->rowWidget(0);
    ASSERT_TRUE(firstRow);
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    ASSERT_TRUE(table) << "the goods table was made anew";
    EXPECT_EQ(detail->table(), table.data());
    EXPECT_EQ(table->rowWidget(0), firstRow.data()) << "the rows stay";
    // These names come from the store's data and are the same in both languages, so they may stay
    // Chinese. Goods and option names are optional, and an absent one adds an empty string.
    QStringList names{detail->detail()->name};
    for (const auto& g : detail->detail()->goodsInfo) names << g.goodsName.value_or(QString()) << g.optionName.value_or(QString());
    // The range covers the common Chinese characters, so one of them anywhere in a visible label
    // is enough to report it.
    const QRegularExpression chinese(u"[\\x{4e00}-\\x{9fff}]"_s);
    QStringList left;
    for (QLabel* l : detail->findChildren<QLabel*>())
        if (l->isVisible() && l->text().contains(chinese) && !names.contains(l->text())) left << l->text();
    EXPECT_TRUE(left.isEmpty()) << left.join(u'|').toStdString();
    EXPECT_EQ(detail->findChild<KeloDialogHeader*>()->titleLabel()->text(), t().goods.storeGoods.combination.detail.title);
    shot(u"combination_detail_switched_en"_s);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    KeloNavigator::pop(detail);
}

TEST_F(StoreGoodsPageTest, the_product_group_selector_keeps_its_ticks_across_filters_and_allows_ten) {
    openLibrary(true);
    QList<qint64> handed;
    int calls = 0;
    DialogGoodsCombinationSelector::show(navigator.get(), {.selectedIds = {71}, .onSelected = [&](const auto& groups) {
                                                               ++calls;
                                                               for (const auto& g : groups) handed << g.id;
                                                           }});
    auto* selector = topDialog<DialogGoodsCombinationSelector>();
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(waitFor([&] { return !selector->isLoading() && !selector->list().isEmpty(); }));
    const auto first = backend.requestsTo(u"/api/goods/v1/combination/get-list"_s).last();
    EXPECT_EQ(first.queryValue(u"status"), u"1") << "it opens on the enabled groups";
    EXPECT_EQ(first.queryValue(u"pageSize"), u"10");
    for (const auto& g : selector->list()) EXPECT_EQ(g.status, 1);
    EXPECT_EQ(selector->selectedIds(), (QList<qint64>{71})) << "an attached group shows ticked once listed";
    // -1 asks for groups of any status. The request then carries no status at all, which the check
    // after the wait confirms.
    selector->chooseStatus(-1);
    ASSERT_TRUE(waitFor([&] { return !selector->isLoading() && selector->list().size() == 3; }));
    EXPECT_FALSE(backend.requestsTo(u"/api/goods/v1/combination/get-list"_s).last().queryValue(u"status"));
    // The ticks start as 71; 72 is added and then 71 is taken away, so 72 is the one left for the
    // search and for the callback.
    selector->selectedChange(selector->list()[1]);
    selector->selectedChange(selector->list()[0]);  // unticks the attached one
    selector->search(u"不存在"_s);
    ASSERT_TRUE(waitFor([&] { return !selector->isLoading() && selector->list().isEmpty(); }));
    // The pager is null while nothing is found, so code that uses pagination() after a search has
    // to allow for that.
    EXPECT_EQ(selector->pagination(), nullptr) << "no pages for nothing found";
    EXPECT_EQ(selector->selectedIds(), (QList<qint64>{72})) << "ticks stay through a search that hides them";
    // Watched while it lives: the deletes flushed after the confirm free it,
    // and a QPointer made from the raw pointer then would read freed memory.
    const QPointer<DialogGoodsCombinationSelector> closed(selector);
    selector->confirm();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(handed, (QList<qint64>{72}));
    test::flushDeletes();

    // 25 groups: three pages; the eleventh tick is refused.
    Json::Array many;
    for (int i = 1; i <= 25; ++i)
        many.push_back(Json::object({{"id", 100 + i}, {"name", u"组%1"_s.arg(i)}, {"rule", 0}, {"status", 1}, {"version", 1}}));
    // This rule gives the same ten groups whichever page is asked for, with a count of 25. Three
    // pages follow from the count: two of ten and one of five. The page number is what the checks
    // below rely on, not the lists.
    backend.addRule({.path = u"api/goods/v1/combination/get-list"_s,
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", Json::object({{"count", 25}, {"list", Json(Json::Array(many.begin(), many.begin() + 10))}})}})});
    DialogGoodsCombinationSelector::show(navigator.get(), {});
    // The new selector, not the confirmed one while it closes on a loaded machine.
    ASSERT_TRUE(waitFor([&] {
        selector = topDialog<DialogGoodsCombinationSelector>();
        return selector && selector != closed.data();
    }));
    ASSERT_TRUE(waitFor([&] { return !selector->isLoading() && selector->list().size() == 10; }));
    EXPECT_EQ(selector->pageCount(), 3);
    ASSERT_NE(selector->pagination(), nullptr);
    for (const auto& g : selector->list()) selector->selectedChange(g);
    EXPECT_EQ(selector->selectedIds().size(), 10);
    // Made by hand with an id outside 101 to 125: the selector takes any group it is handed, so
    // the limit can be tried without loading another page.
    store_goods::GoodsCombinationListItem eleventh;
    eleventh.id = 200;
    selector->selectedChange(eleventh);
    EXPECT_EQ(selector->selectedIds().size(), 10);
    EXPECT_EQ(navigator->overlay()->toastText(), u"最多选择10个商品组");
    // Unticking 101 leaves nine, and so 200 becomes the tenth. The limit counts what is ticked
    // now, not the ticks made so far.
    selector->selectedChange(selector->list()[0]);
    selector->selectedChange(eleventh);
    EXPECT_TRUE(selector->selectedIds().contains(200)) << "after unticking one another may be ticked";

    // On page 2, a press held on "3" while a search's first page arrives:
    // the pager there is goes back to page 1 and the press asks for page 3.
    selector->combinationListGet(2);
    ASSERT_TRUE(waitFor([&] { return !selector->isLoading() && selector->page() == 2; }));
    settleInput();
    const QPointer<KeloPagination> pager = qobject_cast<KeloPagination*>(selector->pagination());
    ASSERT_TRUE(pager);
    ASSERT_EQ(pager->pageButtons().size(), 3);
    // Noted before the press, so the wait inside it can tell the search's new request from the
    // earlier ones; isLoading() alone could still be false before the search has begun.
    const qsizetype asked = backend.requestsTo(u"/api/goods/v1/combination/get-list"_s).size();
    const Pressed pressed = pressAcross(
        pager->pageButtons().at(2), [&] { selector->search(u"组"_s); },
        [&] { return backend.requestsTo(u"/api/goods/v1/combination/get-list"_s).size() > asked && !selector->isLoading(); });
    EXPECT_TRUE(pressed.kept) << "the pager was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(waitFor([&] { return !selector->isLoading() && selector->page() == 3; }));
    // Still the same pager after the search has set it to page 1 and the tap has taken it to page
    // 3: the pages are updated in place.
    EXPECT_EQ(selector->pagination(), pager.data());
    EXPECT_EQ(pager->currentPage(), 3);
}

TEST_F(StoreGoodsPageTest, the_product_group_add_dialog_offers_picking_and_creating_up_to_ten) {
    openLibrary(true);
    const struct {
        bool canCreate;
        int height, choices;
    } shapes[] = {{false, 162, 1}, {true, 250, 2}};
    for (const auto& c : shapes) {
        DialogGoodsCombinationAdd::show(navigator.get(), {.canCreate = c.canCreate});
        auto* add = topDialog<DialogGoodsCombinationAdd>();
        ASSERT_NE(add, nullptr);
        EXPECT_EQ(add->height(), c.height);
        EXPECT_EQ(add->choices().size(), c.choices);
        KeloNavigator::pop(add);
        test::flushDeletes();
    }
    const QList<qint64> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    DialogGoodsCombinationAdd::show(navigator.get(), {.selectedIds = ten, .canCreate = true});
    auto* add = topDialog<DialogGoodsCombinationAdd>();
    add->create();
    EXPECT_EQ(navigator->overlay()->toastText(), u"最多选择10个商品组");
    test::flushDeletes();
    // The delete flush before this line would have removed a dialog that was closing, so finding
    // it visible means that the refusal left it open.
    EXPECT_TRUE(add->isVisible()) << "the add dialog stays";
    add->pick();
    EXPECT_NE(topDialog<DialogGoodsCombinationSelector>(), nullptr) << "picking does not look at the count";
    KeloNavigator::pop(topDialog<DialogGoodsCombinationSelector>());
    test::flushDeletes();
    // mid(1) drops the first id and leaves nine, one below the limit, so creating another group is
    // allowed.
    DialogGoodsCombinationAdd::show(navigator.get(), {.selectedIds = ten.mid(1), .canCreate = true});
    topDialog<DialogGoodsCombinationAdd>()->create();
    EXPECT_NE(topDialog<DialogGoodsCombinationEditor>(), nullptr) << "nine attached: the editor opens";
}

TEST_F(StoreGoodsPageTest, screens_of_every_tab_and_dialog) {
    // Two languages times two scopes: every round opens its own library and closes it at the end,
    // and the names of the pictures carry the language, so no round overwrites the other
    // language's.
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        LocaleSettings::instance().setLocale(locale);
        const QString lang = locale == AppLocale::zh ? u"zh"_s : u"en"_s;
        for (const bool brand : {false, true}) {
            StoreGoods* library = openLibrary(brand);
            const QString scopeName = brand ? u"brand"_s : u"store"_s;
            for (StoreGoodsType type : library->shownTabs()) {
                library->mainTabChange(type);
                // The tab's data is waited for before the shot; the pause inside shot() covers
                // movement and pictures but does not wait for a load of unknown length.
                idle();
                shot(u"library_%1_%2_%3"_s.arg(scopeName, tabName(type), lang));
            }
            if (brand) {
                library->mainTabChange(StoreGoodsType::normal);
                idle();
                // Sort mode is entered through the notifier here, not by a tap: the way in by the
                // buttons has tests of its own, and these rounds are about the pictures.
                goods->setSortState(true);
                idle();
                shot(u"library_brand_goods_sort_%1"_s.arg(lang));
                library->mainTabChange(StoreGoodsType::category);
                idle();
                goods->setCateSortState(true);
                idle();
                shot(u"library_brand_category_sort_%1"_s.arg(lang));
                goods->categoryId = 1;
                static_cast<StoreGoodsCategory*>(library->panel())->update();
                goods->setCateSort(1, 1, [] {});
                goods->setCateSortState(false);
                idle();
                auto* category = static_cast<StoreGoodsCategory*>(library->panel());
                category->newCategory();
                shot(u"category_editor_new_%1"_s.arg(lang));
                KeloNavigator::pop(topDialog<StoreGoodsCategoryEditor>());
                // The sub-category editor is shown in two forms, with 0 for no parent given and
                // then with category 3, the parent it would have when opened from that row.
                category->newSubCategory(0);
                shot(u"category_editor_new_sub_%1"_s.arg(lang));
                KeloNavigator::pop(topDialog<StoreGoodsCategoryEditor>());
                category->newSubCategory(3);
                shot(u"category_editor_row_sub_%1"_s.arg(lang));
                KeloNavigator::pop(topDialog<StoreGoodsCategoryEditor>());
                category->editCategory(31, 3, 2);
                ASSERT_NE(topDialog<StoreGoodsCategoryEditor>(), nullptr);
                shot(u"category_editor_edit_%1"_s.arg(lang));
                KeloNavigator::pop(topDialog<StoreGoodsCategoryEditor>());
                category->deleteCategory(5, u"季节限定"_s);
                shot(u"category_delete_alert_%1"_s.arg(lang));
                // The alert is closed without an answer, so nothing is deleted and the later
                // pictures show the full list. findChild takes the first alert it finds, so this
                // one has to be flushed before the next is looked up.
                KeloNavigator::pop(navigator->findChild<KeloAlertCustom*>());
                test::flushDeletes();
                library->mainTabChange(StoreGoodsType::specification);
                idle();
                auto* spec = static_cast<StoreGoodsSpec*>(library->panel());
                spec->newGroup();
                shot(u"values_creator_spec_%1"_s.arg(lang));
                KeloNavigator::pop(topDialog<StoreGoodsValuesCreator>());
                test::flushDeletes();
                spec->addValue();
                shot(u"value_editor_add_%1"_s.arg(lang));
                KeloNavigator::pop(topDialog<KeloFormValueEditor>());
                test::flushDeletes();
                spec->deleteValue(22, u"中杯"_s);
                shot(u"spec_value_delete_alert_%1"_s.arg(lang));
                KeloNavigator::pop(navigator->findChild<KeloAlertCustom*>());
                test::flushDeletes();
                library->mainTabChange(StoreGoodsType::attribute);
                idle();
                static_cast<StoreGoodsSpec*>(library->panel())->newGroup();
                shot(u"values_creator_attribute_%1"_s.arg(lang));
                KeloNavigator::pop(topDialog<StoreGoodsValuesCreator>());
                test::flushDeletes();
            }
            if (brand) {
                // Group 71 has the fixed count and 72 the range, so the two pictures cover both
                // forms of the editor.
                for (const auto& [id, name] : {std::pair{qint64(71), u"fixed"_s}, std::pair{qint64(72), u"range"_s}}) {
                    DialogGoodsCombinationEditor::show(library, {.id = id});
                    auto* editor = topDialog<DialogGoodsCombinationEditor>();
                    ASSERT_NE(editor, nullptr);
                    ASSERT_TRUE(waitFor([&] { return !editor->isLoading(); }));
                    shot(u"combination_editor_%1_%2"_s.arg(name, lang));
                    KeloNavigator::pop(editor);
                    test::flushDeletes();
                }
                DialogGoodsCombinationAdd::show(library, {.canCreate = true});
                shot(u"combination_add_%1"_s.arg(lang));
                KeloNavigator::pop(topDialog<DialogGoodsCombinationAdd>());
                test::flushDeletes();
                DialogGoodsCombinationSelector::show(library, {.selectedIds = {71}});
                auto* selector = topDialog<DialogGoodsCombinationSelector>();
                ASSERT_TRUE(waitFor([&] { return !selector->isLoading() && !selector->list().isEmpty(); }));
                shot(u"combination_selector_%1"_s.arg(lang));
                // Opened from the selector and so on top of it. The two are closed in reverse
                // order, each flushed before the next goes.
                DialogGoodsCombinationDetail::show(selector, 71);
                auto* detail = topDialog<DialogGoodsCombinationDetail>();
                ASSERT_TRUE(waitFor([&] { return !detail->isLoading(); }));
                shot(u"combination_detail_%1"_s.arg(lang));
                KeloNavigator::pop(detail);
                test::flushDeletes();
                KeloNavigator::pop(selector);
                test::flushDeletes();
            } else {
                library->mainTabChange(StoreGoodsType::normal);
                idle();
                auto* list = static_cast<StoreNormalGoodsLs*>(library->panel());
                ASSERT_FALSE(goods->goodsLs.isEmpty());
                // The alert is given the id and name of a goods that is really listed, whichever
                // comes first. ASSERT above makes sure there is one.
                const Json row(goods->goodsLs.first());
                list->deleteGoods(row[u"id"].toInt(), row[u"name"].toString());
                shot(u"library_store_goods_delete_alert_%1"_s.arg(lang));
                KeloNavigator::pop(navigator->findChild<KeloAlertCustom*>());
                test::flushDeletes();
                goods->setSortState(true);
                idle();
                shot(u"library_store_goods_sort_%1"_s.arg(lang));
                // Back to filtering before the kind dialog is shown, so the page behind it is the
                // tab's usual one.
                goods->setSortState(false);
                idle();
            }
            DialogGoodsAdd::show(library, {.isStoreAddBrand = brand, .brandSync = 1, .categoryId = 11});
            shot(u"kind_dialog_%1_%2"_s.arg(scopeName, lang));
            KeloNavigator::pop(topDialog<DialogGoodsAdd>());
            test::flushDeletes();
            // Closes this round's page, so the next openLibrary does not put its page on top of a
            // library that still listens to the notifier.
            KeloNavigator::pop(library);
            test::flushDeletes();
        }
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

}  // namespace
}  // namespace kelo::test
