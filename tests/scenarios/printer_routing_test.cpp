// A printer's routing chosen through its selectors, through the real start-up
// on the demo store: the store's receipt printer set to some goods, then to
// two categories, and to one area of desks, each chosen in its selector; the
// first save refused by a busy back-end (the editor says so and keeps every
// choice), the second saved, and the editor opened again reads the choices.
#include "scenario_test.h"
#include "printer_steps.h"

#include "pages/settings/printer/printer_config_editor.h"
#include "pages/settings/printer/printer_manage.h"
#include "support/store_faults.h"
#include "widgets/business/goods_selector.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_table.h"

#include <QCoreApplication>
#include <QScrollArea>

#include <algorithm>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// The one path serves both to arm the refusal and to count saves in `store().sent`, so the fault
// and the counts concern the same call.
const QString kRoutingSet = u"api/brand/v1/printer/store/brandPrinterGoodsSet"_s;
// `openRouting` compares this with the card's record name, so it must match the demo store's
// printer exactly.
const QString kReceiptPrinter = u"前台小票机"_s;

// The ids keep the order of the JSON array, so comparing the result with a selection checks order
// as well as content. An empty array gives an empty list.
QList<qint64> routingIds(const Json& list) {
    QList<qint64> out;
    for (qsizetype i = 0; i < list.size(); ++i) out << list.at(i).toInt();
    return out;
}

// The helpers look widgets up again on each poll instead of holding on to them, since a pointer
// from an earlier poll may belong to a widget that has since been replaced.
class PrinterRouting : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // `w` scrolled into view in every scroll area that holds it.
    static void inView(QWidget* w) {
        // Pending layout work is delivered first, because scrolling by old geometry could leave
        // the widget out of view once the layout settles.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // The walk goes on to the topmost parent, as one scroll area may sit inside another and
        // each has to move. A null `w` ends it at once, so callers may pass a failed lookup.
        for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(w, 0, 0);
    }

    // The shown child of `root` named `name`, in view.
    QWidget* named(QWidget* root, const QString& name) {
        QWidget* found = nullptr;
        terminal().waitUntil([&] {
            found = nullptr;
            for (QWidget* w : root->findChildren<QWidget*>(name))
                if (w->isVisibleTo(terminal().window())) found = w;
            // Scrolling comes before the check below: a widget outside the visible part of its
            // scroll area is not reachable until it is brought in.
            inView(found);
            return found && CashierTerminal::shownAndReachable(found);
        }, u"\""_s + name + u"\" in view"_s);
        return found;
    }

    // The boxes of a selector's rows, in order (the header's select-all box left out).
    static QList<KeloCheckbox*> rowBoxes(QWidget* table) {
        // Just the boxes now reachable on screen count, so an index into the result is a place
        // among the visible rows, not among all rows of the table.
        QList<KeloCheckbox*> out;
        for (KeloCheckbox* box : table->findChildren<KeloCheckbox*>())
            if (CashierTerminal::shownAndReachable(box)) out << box;
        // The header stands above every row.
        std::stable_sort(out.begin(), out.end(), [](QWidget* a, QWidget* b) {
            // `findChildren` gives no screen order, and each box's own position is relative to its
            // parent, so heights are compared in global coordinates.
            return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
        });
        // Drops the topmost box: boxes at heights 100, 140 and 180 leave those at 140 and 180.
        // This relies on the header's box being reachable too. With the header alone the result is
        // empty, which is why callers wait for rows before indexing.
        if (!out.isEmpty()) out.removeFirst();
        return out;
    }

    // The option `text` of the editor's group `group`, tapped.
    void choose(PrinterConfigEditor* editor, const QString& group, const QString& text) {
        // This lookup is what scrolls the group into view; the tap afterwards goes by text alone.
        // A failed assertion leaves just this method, so callers wrap it in
        // `ASSERT_NO_FATAL_FAILURE` to stop the test as well.
        QWidget* g = named(editor, group);
        ASSERT_NE(g, nullptr);
        terminal().tapText(text);
    }

    // Needs the printer list on screen. It reports failure by returning null, since a fatal
    // assertion cannot be used in a function that returns a value; the caller asserts on the
    // result.
    PrinterConfigEditor* openRouting() {
        PrinterCard* card = nullptr;
        QWidget* settings = nullptr;
        terminal().waitUntil([&] {
            card = nullptr;
            for (PrinterCard* c : terminal().window()->findChildren<PrinterCard*>())
                if (c->record().name == kReceiptPrinter && c->isVisibleTo(terminal().window())) card = c;
            // The button is scrolled to, not just its card, because a card partly in view can
            // still have its button cut off.
            settings = card ? card->part(u"PrinterCardSettings"_s) : nullptr;
            inView(settings);
            return settings && CashierTerminal::shownAndReachable(settings);
        }, u"the receipt printer's Print Settings"_s);
        if (!settings) return nullptr;
        terminal().tap(settings, u"Print Settings"_s);
        PrinterConfigEditor* editor = nullptr;
        // The assignment inside the condition keeps the latest shown editor, and `&&` keeps
        // `loaded()` from being called on null.
        terminal().waitUntil([&] { return (editor = terminal().findShown<PrinterConfigEditor>()) && editor->loaded(); },
                             u"the routing loaded"_s);
        // Checked again because a wait that ran out can leave `editor` pointing at one that is
        // still loading.
        return editor && editor->loaded() ? editor : nullptr;
    }
};

// The steps build on each other: `chosenCategories` and `chosenArea` are taken from the selectors
// and compared with the config after the refusal, with the saved body and with the reopened
// editor. The number of routing requests goes from 1 after the refusal to 2 after the save, and
// must stay 2 after Cancel.
TEST_F(PrinterRouting, goods_categories_and_an_area_are_chosen_a_refused_save_keeps_them_and_the_next_saves) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s));
    terminal().expectNotLoading(u"on the menu"_s);

    // The title bar's "Printer".
    ASSERT_NO_FATAL_FAILURE(openPrinterSettings(terminal()));
    terminal().expectNotLoading(u"on the printer list"_s);

    PrinterConfigEditor* editor = openRouting();
    ASSERT_NE(editor, nullptr) << shown().toStdString();
    // Starting from 0 shows that the later values 2 and 1 come from the taps.
    EXPECT_EQ(editor->config().printerGoodsType, 0);

    // Some goods: one ticked in the goods picker.
    ASSERT_NO_FATAL_FAILURE(choose(editor, u"PrinterConfigGoodsGroup"_s, u"指定商品"_s));
    // The config is awaited before the row is looked up, as the row's name ends in the chosen
    // type: `goods2` here, `goods1` for categories, `desk2` for areas.
    ASSERT_TRUE(terminal().waitUntil([&] { return editor->config().printerGoodsType == 2; }, u"the goods choice"_s));
    QWidget* row = named(editor, u"PrinterConfigSelector_goods2"_s);
    ASSERT_NE(row, nullptr) << shown().toStdString();
    // Seeing 0 first proves that the 1 read after the picker closes comes from this pick.
    ASSERT_TRUE(terminal().waitText(u"已选择 0 个商品"_s)) << shown().toStdString();
    terminal().tap(row, u"Choose Goods"_s);
    GoodsSelector* goods = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        goods = terminal().findShown<GoodsSelector>();
        // Goods may have arrived before their rows are laid out, so a reachable box is awaited as
        // well as the data.
        return goods && !goods->loading() && goods->total() > 0 && rowBoxes(goods->table()).size() > 0;
    }, u"the goods picker's goods"_s)) << shown().toStdString();
    terminal().tap(rowBoxes(goods->table()).first(), u"the first goods"_s);
    // The tick counts whether the picker reports it in its overall selection or in that of page 1.
    ASSERT_TRUE(terminal().waitUntil([&] { return goods->selected().size() == 1 || goods->pageSelection(1).size() == 1; },
                                     u"the goods ticked"_s));
    terminal().tapText(u"确定"_s);
    // The picker must be gone before the test goes on, because the editor has a "确定" of its own
    // and taps go by text.
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<GoodsSelector>() == nullptr; }, u"the picker closed"_s));
    ASSERT_TRUE(terminal().waitText(u"已选择 1 个商品"_s)) << shown().toStdString();
    ASSERT_EQ(editor->config().goodsIds.size(), 1);

    // Then two categories instead.
    ASSERT_NO_FATAL_FAILURE(choose(editor, u"PrinterConfigGoodsGroup"_s, u"指定商品分类"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return editor->config().printerGoodsType == 1; }, u"the category choice"_s));
    row = named(editor, u"PrinterConfigSelector_goods1"_s);
    ASSERT_NE(row, nullptr) << shown().toStdString();
    terminal().tap(row, u"Choose Category"_s);
    PrinterGoodsCateSelector* categories = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        categories = terminal().findShown<PrinterGoodsCateSelector>();
        // Two reachable rows are needed, since boxes 0 and 1 are both tapped below.
        return categories && categories->rowCount() >= 2 && rowBoxes(categories).size() >= 2;
    }, u"the categories"_s)) << shown().toStdString();
    terminal().screenshot(u"category_selector"_s);
    // Every category the menu sells from (the brand's) is offered beside the store's own.
    const auto asked = store().sent(u"api/goods/v1/category/selector-list"_s);
    ASSERT_FALSE(asked.isEmpty());
    // A missing parameter reads as an empty string and fails the comparison.
    EXPECT_EQ(asked.last().queryValue(u"showBrand").value_or(QString()), u"true"_s);
    QList<qint64> offered;
    for (const QVariantMap& c : categories->rows()) offered << c.value(u"id"_s).toLongLong();
    for (qint64 menuCategory : {1, 11, 12, 2, 3, 4, 5})
        EXPECT_TRUE(offered.contains(menuCategory)) << "category " << menuCategory << " is not offered";
    for (qint64 storeCategory : {101, 111, 112, 102}) EXPECT_TRUE(offered.contains(storeCategory)) << storeCategory;
    terminal().tap(rowBoxes(categories).at(0), u"the first category"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return categories->selection().size() == 1; }, u"one category ticked"_s));
    // The boxes are collected anew after the first tick has registered, so the second tap uses the
    // rows as they stand now.
    terminal().tap(rowBoxes(categories).at(1), u"the second category"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return categories->selection().size() == 2; }, u"two categories ticked"_s));
    ASSERT_TRUE(terminal().waitText(u"已选择 2 个分类"_s)) << shown().toStdString();
    // Copied while the selector is still open, as the selector is not there to ask once it is
    // confirmed.
    const QList<qint64> chosenCategories = categories->selection();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<PrinterGoodsCateSelector>() == nullptr; },
                                     u"the category selector closed"_s));
    // The selector showed these same words; with it closed, they can only be the editor's row.
    ASSERT_TRUE(terminal().waitText(u"已选择 2 个分类"_s)) << shown().toStdString();
    EXPECT_EQ(editor->config().goodsCateIds, chosenCategories);

    // One area of desks.
    ASSERT_NO_FATAL_FAILURE(choose(editor, u"PrinterConfigDeskGroup"_s, u"按区域设置"_s));
    // An unset desk type reads as 0 and so keeps the wait going.
    ASSERT_TRUE(terminal().waitUntil([&] { return editor->config().deskType.value_or(0) == 2; }, u"the area choice"_s));
    row = named(editor, u"PrinterConfigSelector_desk2"_s);
    ASSERT_NE(row, nullptr) << shown().toStdString();
    terminal().tap(row, u"Choose Area"_s);
    PrinterDeskSelector* areas = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        areas = terminal().findShown<PrinterDeskSelector>();
        return areas && !areas->rows().isEmpty() && !rowBoxes(areas).isEmpty();
    }, u"the areas"_s)) << shown().toStdString();
    terminal().screenshot(u"area_selector"_s);
    terminal().tap(rowBoxes(areas).first(), u"the first area"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return areas->selection().size() == 1; }, u"the area ticked"_s));
    const qint64 chosenArea = areas->selection().first();
    // Confirms that the topmost box belongs to the first row of data, so `rowBoxes` and `rows()`
    // agree in order.
    EXPECT_EQ(chosenArea, areas->rows().first().value(u"id"_s).toLongLong());
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<PrinterDeskSelector>() == nullptr; },
                                     u"the area selector closed"_s));
    ASSERT_TRUE(terminal().waitText(u"已选择 1 个区域"_s)) << shown().toStdString();

    // The first save meets a busy back-end: the editor says so and stays,
    // with every choice, ready for another try.
    injectFault(store(), "POST", kRoutingSet, StoreFault::refusal);
    terminal().tapText(u"确定"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙，请稍后再试"_s); },
                                     u"the refusal shown"_s)) << terminal().toast().toStdString();
    // A refused request is recorded too, so this is 1 here and 2 after the next save.
    ASSERT_EQ(store().sent(kRoutingSet).size(), 1);
    // The toast does not by itself show that the save has ended, and the second tap on "确定" needs
    // an editor that is no longer saving.
    ASSERT_TRUE(terminal().waitUntil([&] { return !editor->saving(); }, u"the save over"_s));
    terminal().expectNotLoading(u"after the refused save"_s);
    // Comparing pointers tells the same editor from one closed and opened again.
    EXPECT_EQ(terminal().findShown<PrinterConfigEditor>(), editor) << "the refused save closed the editor";
    EXPECT_EQ(editor->config().goodsCateIds, chosenCategories);
    EXPECT_EQ(editor->config().deskValue.value_or(QList<qint64>{}), QList<qint64>{chosenArea});
    // Brings the category row back into view, since the last choice was made in the desk group.
    ASSERT_NE(named(editor, u"PrinterConfigSelector_goods1"_s), nullptr);
    EXPECT_TRUE(terminal().waitText(u"已选择 2 个分类"_s)) << shown().toStdString();
    terminal().screenshot(u"routing_refused"_s);

    // The second goes through.
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kRoutingSet).size() == 2; }, u"the second save"_s));
    // `findChild` also finds hidden widgets, so this waits until the editor is gone from the
    // window, not just out of sight. From here the old `editor` pointer must not be used until it
    // is assigned again.
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().window()->findChild<PrinterConfigEditor*>() == nullptr; },
                                     u"the routing editor closed"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"设置成功"_s; }, u"the success toast"_s))
        << terminal().toast().toStdString();
    // The last request is the second save, so the checks below read what was sent, not what the
    // editor shows.
    const Json saved = store().sent(kRoutingSet).last().bodyJson().value();
    EXPECT_EQ(saved[u"printerGoodsType"].toInt(), 1);
    EXPECT_EQ(routingIds(saved[u"goodsCateIds"]), chosenCategories);
    EXPECT_EQ(saved[u"deskType"].toInt(), 2);
    EXPECT_EQ(routingIds(saved[u"deskValue"]), QList<qint64>{chosenArea});
    EXPECT_EQ(saved[u"storeId"].toInt(), 2001);

    // Opened again, the editor reads what was saved.
    terminal().expectNotLoading(u"after the save"_s);
    // A new editor has to load its config, so matching values below show that the choices outlived
    // the first one.
    editor = openRouting();
    ASSERT_NE(editor, nullptr) << shown().toStdString();
    EXPECT_EQ(editor->config().printerGoodsType, 1);
    EXPECT_EQ(editor->config().goodsCateIds, chosenCategories);
    EXPECT_EQ(editor->config().deskType.value_or(0), 2);
    EXPECT_EQ(editor->config().deskValue.value_or(QList<qint64>{}), QList<qint64>{chosenArea});
    ASSERT_NE(named(editor, u"PrinterConfigSelector_goods1"_s), nullptr);
    EXPECT_TRUE(terminal().waitText(u"已选择 2 个分类"_s)) << shown().toStdString();
    ASSERT_NE(named(editor, u"PrinterConfigSelector_desk2"_s), nullptr);
    EXPECT_TRUE(terminal().waitText(u"已选择 1 个区域"_s)) << shown().toStdString();
    terminal().screenshot(u"routing_saved"_s);
    terminal().tapText(u"取消"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().window()->findChild<PrinterConfigEditor*>() == nullptr; },
                                     u"the routing editor closed"_s));
    // Still the refused save and the accepted one, with nothing added by the second visit.
    EXPECT_EQ(store().sent(kRoutingSet).size(), 2) << "Cancel saved";
    terminal().expectSettled(u"after the routing"_s);
}

}  // namespace
}  // namespace kelo::scenario
