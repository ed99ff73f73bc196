// The goods page's sale controls with their answers lost after the store took
// them: each is told that the change could not be confirmed, the list is read
// again as the store holds it (where the change shows), and nothing is sent a
// second time without the cashier.
#include "scenario_test.h"
#include "store_faults.h"
#include "support/goods_steps.h"
#include "support/lost_answers.h"

#include "support/desk_number_steps.h"

#include "pages/goods/manage/widgets/goods_dialogs.h"
#include "pages/goods/state/goods_notifier.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_text_field.h"

#include <QPointer>

#include <functional>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// Arms a fault that lets the demo store act on a POST while its answer is dropped, then compares
// the recorded requests, the store's data and the screen. The first test runs nine controls from a
// table through one loop, and the second does the same with two price dialogs. The third goes step
// by step, because its second addition depends on the outcome of the first. In each of them the
// fault is armed once the page is open and before the tap that sends, and request counts are taken
// relative to that moment or from zero.
const QString kManageChangeUnknown = u"未能确认修改是否已保存，列表已显示门店现有的数据"_s;
// The price dialogs' message: they stay open, so it offers another Confirm where the message above
// points to the list.
const QString kManageSaveUnknown = u"未能确认是否已保存，可再次确定"_s;
// Rows are found on screen by this name, while the store's data is searched for the same goods by
// goodsId 2.
const QString kManageJasmine = u"茉莉奶绿"_s;

// tapOnRow holds ASSERT macros and so returns void. Its callers wrap it in ASSERT_NO_FATAL_FAILURE
// to stop when the button did not appear.
class GoodsManageLost : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // The lookup is repeated because a list that has just been read again may not have its rows
    // yet, and the button tapped is the one found in the pass that succeeded.
    void tapOnRow(const QString& rowText, const QString& button) {
        QWidget* b = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (b = buttonOnRow(terminal(), rowText, button)) != nullptr; },
                                         button + u" on the row of "_s + rowText));
        terminal().tap(b, button + u" on the row of "_s + rowText);
    }
    // The jasmine milk green's one spec as the store keeps it for pickup.
    Json heldSpec() {
        // Reads the store's own data, not the screen, so a price check does not depend on a
        // redraw. Without the goods the result is null and the comparison with a price fails.
        for (const Json& g : store().demo().area(u"goodsSale")[u"0"][u"goods"].toArray())
            if (g[u"goodsId"].toInt() == 2) return g[u"allSpec"].at(0);
        return Json();
    }
};

// The nine paths are those of the control table in the test, in the same order, so a change to one
// list belongs in the other as well.
KELO_LOSES_ANSWERS(GoodsManageLost, every_lost_sale_control_is_told_read_again_and_sent_once,
                   {"POST", u"api/goods/v1/store/goods/setSellOffNew"},
                   {"POST", u"api/goods/v1/store/ingredient/setSellOffNew"},
                   {"POST", u"api/goods/v1/store/spec/set-status"},
                   {"POST", u"api/goods/v1/store/attribute/set-status"},
                   {"POST", u"api/application/v1/thirdTakeout/thirdTakeoutSyncDishStatus"},
                   {"POST", u"api/goods/v1/store/goods/set-stock"},
                   {"POST", u"api/goods/v1/store/goods/set-status"},
                   {"POST", u"api/goods/v1/store/ingredient/set-status"},
                   {"POST", u"api/goods/v1/store/ingredient/set-stock"});
// The controls share one terminal and one store, so what one changes stays in place for the next.
// The table below is a sequence, not a set of independent cases.
TEST_F(GoodsManageLost, every_lost_sale_control_is_told_read_again_and_sent_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    ASSERT_TRUE(terminal().waitText(u"大杯"_s)) << shown().toStdString();
    // The first control has nothing to open, so the page must be quiet here before its requests
    // are counted.
    terminal().expectNotLoading(u"on the sold-out tab"_s);
    auto& t = terminal();

    // Each control: where it is, the taps that send it, the list the terminal
    // reads again, and what the store holds once it took the change.
    struct Control {
        // Goes into SCOPED_TRACE, so a failure inside the shared loop names the control it came
        // from.
        const char* what;
        QString path;
        // Brings the page to the control's list. It is empty where the control before it, or the
        // opening of the page, already left that list on screen.
        std::function<void()> open;
        // Kept apart from open because the loop arms the fault and takes its counts between the
        // two; the requests made by switching tabs must not be part of that.
        std::function<void()> send;
        QString reread;  // none for a push the store keeps nothing of
        // Must be false before the change and true after it, so each predicate names something the
        // change itself brings about.
        std::function<bool()> held;
        // The default suits the controls that read a list again. The platform push has no list to
        // show and gives its own text.
        QString told = kManageChangeUnknown;
    };
    // The lambdas capture by reference and run within this test, while t and the fixture are
    // alive. The rows rely on their order: the stock and off-sale controls, for instance, work on
    // the goods list that the push before them opened.
    const Control controls[] = {
        {"a spec sold out", u"api/goods/v1/store/goods/setSellOffNew"_s, [] {},
         [&] {
             // The button opens a dialog for the kind of sold-out, and the change is sent from
             // that dialog's Confirm with the kind it has preset.
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"大杯"_s, u"估清"_s));
             ASSERT_TRUE(t.waitText(u"估清类型"_s)) << shown().toStdString();
             t.tapText(u"确定"_s);
         },
         u"api/goods/v1/store/goods/get-list"_s,
         // The row read again shows the spec sold out: its button takes the mark off.
         [&] { return buttonOnRow(t, u"大杯"_s, u"取消估清"_s) != nullptr; }},
        {"an add-on sold out", u"api/goods/v1/store/ingredient/setSellOffNew"_s,
         [&] {
             // Switches the sold-out tab to its add-ons and waits for the list to finish loading,
             // so that its own read is not counted as the later one.
             t.tapText(u"加料"_s);
             ASSERT_TRUE(t.waitText(u"珍珠"_s)) << shown().toStdString();
             t.expectNotLoading(u"on the sold-out add-ons"_s);
         },
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"珍珠"_s, u"估清"_s));
             ASSERT_TRUE(t.waitText(u"估清类型"_s)) << shown().toStdString();
             t.tapText(u"确定"_s);
         },
         u"api/goods/v1/store/ingredient/get-list"_s,
         [&] { return buttonOnRow(t, u"珍珠"_s, u"取消估清"_s) != nullptr; }},
        {"a spec value off sale", u"api/goods/v1/store/spec/set-status"_s,
         [&] {
             // Two taps are needed: the sales tab first, then its spec list, whose button exists
             // only once that tab is shown.
             t.tapText(u"商品售卖"_s);
             ASSERT_TRUE(t.waitText(u"规格"_s)) << shown().toStdString();
             t.tapText(u"规格"_s);
             ASSERT_TRUE(t.waitText(u"中杯"_s)) << shown().toStdString();
             t.expectNotLoading(u"on the spec values"_s);
         },
         [&] {
             // The button names the action it offers. A value on sale shows 停售, so finding 在售 on
             // the row afterwards means that it is now off sale.
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"中杯"_s, u"停售"_s));
             ASSERT_TRUE(t.waitText(u"您确定停售当前规格值吗？"_s)) << shown().toStdString();
             t.tapText(u"确定"_s);
         },
         u"api/goods/v1/store/spec/get-list"_s, [&] { return buttonOnRow(t, u"中杯"_s, u"在售"_s) != nullptr; }},
        {"an option value off sale", u"api/goods/v1/store/attribute/set-status"_s,
         [&] {
             t.tapText(u"做法"_s);
             ASSERT_TRUE(t.waitText(u"少冰"_s)) << shown().toStdString();
             t.expectNotLoading(u"on the option values"_s);
         },
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"少冰"_s, u"停售"_s));
             // The question differs from the spec values' by its noun, so this wait also shows
             // that the dialog belongs to the option values.
             ASSERT_TRUE(t.waitText(u"您确定停售当前做法值吗？"_s)) << shown().toStdString();
             t.tapText(u"确定"_s);
         },
         u"api/goods/v1/store/attribute/get-list"_s, [&] { return buttonOnRow(t, u"少冰"_s, u"在售"_s) != nullptr; }},
        {"a goods pushed to the delivery platforms", u"api/application/v1/thirdTakeout/thirdTakeoutSyncDishStatus"_s,
         [&] {
             t.tapText(u"商品"_s);
             ASSERT_TRUE(t.waitText(kManageJasmine)) << shown().toStdString();
             t.expectNotLoading(u"on the goods for sale"_s);
         },
         [&] {
             // Found by object name within the row, so another goods' Update button is not tapped.
             ASSERT_NO_FATAL_FAILURE(tapWhenShown(
                 t, [&] { return widgetOnRow(t, kManageJasmine, u"goodsPlatformUpdate"_s); }, u"the row's Update"_s));
         },
         QString(),
         [&] {
             // The store keeps nothing of a push, so the recorded requests stand in for its data:
             // one must name goods 2 alone. A body that does not parse is passed over.
             for (const auto& r : store().sent(u"api/application/v1/thirdTakeout/thirdTakeoutSyncDishStatus"_s))
                 if (const auto body = r.bodyJson(); body && (*body)[u"goodsId"] == Json::array({2})) return true;
             return false;
         },
         u"未能确认是否已推送，可再次推送"_s},
        // The stock dialog has closed at Confirm: the row read again shows the stock the store took.
        {"a stock of 5 of 20", u"api/goods/v1/store/goods/set-stock"_s, [] {},
         [&] {
             // Filled by fillSaleStock through its last argument.
             DialogGoodsStockEditor* stock = nullptr;
             ASSERT_NO_FATAL_FAILURE(fillSaleStock(t, kManageJasmine, u"5"_s, u"20"_s, stock));
             t.tapText(u"确定"_s);
         },
         u"api/goods/v1/store/goods/get-list"_s,
         [&] {
             // The 5 typed as stock and the 20 typed as base stock appear as 5/20. The text must
             // lie inside this row's stock cell, as the same figures elsewhere would prove
             // nothing, and the dialog must be closed.
             QWidget* cell = widgetOnRow(t, kManageJasmine, u"goodsStockCell"_s);
             QWidget* figures = t.findText(u"5/20"_s);
             return !t.findShown<DialogGoodsStockEditor>() && cell && figures && cell->isAncestorOf(figures);
         }},
        {"a goods taken off sale", u"api/goods/v1/store/goods/set-status"_s, [] {},
         [&] {
             // Taken off sale after the stock check above, which still needed the row in its
             // earlier state.
             ASSERT_NO_FATAL_FAILURE(tapOnRow(kManageJasmine, u"下架"_s));
             ASSERT_TRUE(t.waitText(u"确定下架所选商品吗？"_s)) << shown().toStdString();
             t.tapText(u"确定"_s);
         },
         u"api/goods/v1/store/goods/get-list"_s, [&] { return buttonOnRow(t, kManageJasmine, u"上架"_s) != nullptr; }},
        {"an add-on off sale", u"api/goods/v1/store/ingredient/set-status"_s,
         [&] {
             // The goods list is on screen from the control before, so the page goes back through
             // the sales tab to reach the add-ons.
             t.tapText(u"商品售卖"_s);
             ASSERT_TRUE(t.waitText(u"规格"_s)) << shown().toStdString();
             t.tapText(u"加料"_s);
             ASSERT_TRUE(t.waitText(u"珍珠"_s)) << shown().toStdString();
             t.expectNotLoading(u"on the add-ons"_s);
         },
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnRow(u"珍珠"_s, u"停售"_s));
             ASSERT_TRUE(t.waitText(u"您确定停售当前加料商品吗？"_s)) << shown().toStdString();
             t.tapText(u"确定"_s);
         },
         u"api/goods/v1/store/ingredient/get-list"_s,
         // The row read again shows the add-on off sale: its button now puts it on sale.
         [&] { return buttonOnRow(t, u"珍珠"_s, u"在售"_s) != nullptr; }},
        // The add-on's stock dialog, like the goods', has closed at Confirm.
        {"an add-on's stock of 8 of 30", u"api/goods/v1/store/ingredient/set-stock"_s, [] {},
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapWhenShown(t, [&] { return widgetOnRow(t, u"珍珠"_s, u"ingredientStockCell"_s); },
                                                  u"the add-on's stock cell"_s));
             DialogIngredientStockEditor* stock = nullptr;
             // Its stock box and, the stock limited, its base stock box.
             QList<KeloTextField*> boxes;
             // The dialog may be shown before its second box is, so the wait ends when two are
             // there. The list is cleared on each pass; otherwise one box seen twice would pass
             // for two.
             ASSERT_TRUE(t.waitUntil([&] {
                 stock = t.findShown<DialogIngredientStockEditor>();
                 boxes.clear();
                 if (stock)
                     for (KeloTextField* f : stock->findChildren<KeloTextField*>())
                         if (CashierTerminal::shownAndReachable(f)) boxes << f;
                 return boxes.size() == 2;
             }, u"the add-on's stock dialog with its base stock"_s)) << shown().toStdString();
             ASSERT_NO_FATAL_FAILURE(typeOver(t, boxes[0], u"8"_s));
             ASSERT_NO_FATAL_FAILURE(typeOver(t, boxes[1], u"30"_s));
             KeloButton* confirm = stock->findChild<KeloButton*>(u"goodsDialogConfirm"_s);
             ASSERT_NE(confirm, nullptr);
             t.tap(confirm, u"the add-on stock's Confirm"_s);
         },
         u"api/goods/v1/store/ingredient/get-list"_s,
         [&] {
             // Checks the closed dialog first and then the store's record of add-on 701, where the
             // limited stock, the 8 and the 30 must stand together. The loop returns at the first
             // record with that id.
             if (t.findShown<DialogIngredientStockEditor>()) return false;
             for (const Json& a : store().demo().area(u"goodsSale")[u"0"][u"ingredients"].toArray())
                 if (a[u"ingredientId"].toInt() == 701)
                     return a[u"stockType"].toInt() == 1 && a[u"stock"].toInt() == 8 && a[u"defaultStock"].toInt() == 30;
             return false;
         }},
    };
    // The order inside the loop is fixed: open the list, check the state before, arm the fault,
    // count, send, and then compare.
    for (const Control& c : controls) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(c.open());
        // If the result were already there, the check after the change would pass without the
        // change having done anything.
        ASSERT_FALSE(c.held()) << "shown before the change";
        // With storeActs the store takes the change and then drops the answer, so the terminal
        // sees a failure while the store's data is already new. It is armed after open, so that
        // the page is in place first.
        injectFault(store(), "POST", c.path, StoreFault::dropped, {.storeActs = true});
        // A difference is used, not a total, so the check does not depend on what was sent to the
        // path before.
        const qsizetype before = store().sent(c.path).size();
        // Taken before the change is sent. Several controls read the same list path, so a total
        // would include the reads of earlier ones.
        const qsizetype reads = c.reread.isEmpty() ? 0 : store().sent(c.reread).size();
        ASSERT_NO_FATAL_FAILURE(c.send());
        // Separates a control that sent nothing from one that sent its change and failed to report
        // the lost answer.
        ASSERT_TRUE(t.waitUntil([&] { return store().sent(c.path).size() == before + 1; }, u"the change sent"_s));
        EXPECT_TRUE(t.waitUntil([&] { return t.toast().contains(c.told); }, u"told unknown"_s))
            << t.toast().toStdString();
        if (!c.reread.isEmpty()) {
            EXPECT_TRUE(t.waitUntil([&] { return store().sent(c.reread).size() > reads; }, u"the list read again"_s));
        }
        // A wait, not a single look, because the list may have been requested again but not yet
        // redrawn.
        EXPECT_TRUE(t.waitUntil(c.held, u"the store's change shown"_s)) << shown().toStdString();
        t.expectNotLoading(u"after the lost change"_s);
        // Counted once more after loading has ended, so that a repeat sent since the first count
        // is noticed.
        EXPECT_EQ(store().sent(c.path).size(), before + 1) << "sent again without the cashier";
    }
    t.expectSettled(u"after the lost changes"_s);
}

// A price dialog (a goods' or an add-on's) whose save is lost after the store took it stays
// open with what was typed and says it could not be confirmed; the cashier's
// second Confirm sets the same figures again and closes it, the store holding
// them once.
KELO_LOSES_ANSWERS(GoodsManageLost, a_lost_price_keeps_its_dialog_and_a_second_confirm_sets_the_same,
                   {"POST", u"api/goods/v1/store/goods/set-price"},
                   {"POST", u"api/goods/v1/store/ingredient/set-price"});
// Both dialogs set a price outright, so sending the same figure twice leaves the same result. That
// is why a plain second Confirm is acceptable here, unlike an addition to a stock.
TEST_F(GoodsManageLost, a_lost_price_keeps_its_dialog_and_a_second_confirm_sets_the_same) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal(), GoodsType::sale, u"the sales tab"_s));
    ASSERT_TRUE(terminal().waitText(kManageJasmine)) << shown().toStdString();
    // The sales list must have settled before a price cell is tapped, since a read that finishes
    // later could replace the row.
    terminal().expectNotLoading(u"on the sales tab"_s);
    auto& t = terminal();

    // Filling and confirming are separate here: fill stops before Confirm, because the loop
    // presses it twice with checks in between.
    struct Save {
        const char* what;
        QString path;
        // Hands back the dialog and its Confirm through the references. The dialog is a QPointer
        // so that the loop can still ask about it after it has closed.
        std::function<void(QPointer<QWidget>&, KeloButton*&)> fill;
        std::function<bool()> held;
    };
    const Save saves[] = {
        {"a store price of 14.5", u"api/goods/v1/store/goods/set-price"_s,
         [&](QPointer<QWidget>& dialog, KeloButton*& confirm) {
             ASSERT_NO_FATAL_FAILURE(tapWhenShown(t, [&] { return widgetOnRow(t, kManageJasmine, u"goodsPriceCell"_s); },
                                                  u"the price cell"_s));
             QWidget* shownDialog = nullptr;
             // The dialog can be on screen with Confirm still disabled, so the wait goes on until
             // the button can be used. The button is looked up again on each pass and is null
             // while there is no dialog.
             ASSERT_TRUE(t.waitUntil([&] {
                 shownDialog = shownNamed(u"DialogGoodsPriceEditor"_s);
                 confirm = shownDialog ? shownDialog->findChild<KeloButton*>(u"goodsDialogConfirm"_s) : nullptr;
                 return confirm && !confirm->isButtonDisabled();
             }, u"the price dialog"_s)) << shown().toStdString();
             dialog = shownDialog;
             KeloTextField* field = storePriceField(t, shownDialog);
             ASSERT_NE(field, nullptr);
             ASSERT_NO_FATAL_FAILURE(typeOver(t, field, u"14.5"_s));
         },
         [&] { return heldSpec()[u"price"].toReal() == 14.5; }},
        {"an add-on's store price of 2.5", u"api/goods/v1/store/ingredient/set-price"_s,
         [&](QPointer<QWidget>& dialog, KeloButton*& confirm) {
             // The first save leaves the page on the goods list, so this one moves to the add-ons
             // itself.
             t.tapText(u"加料"_s);
             ASSERT_TRUE(t.waitText(u"珍珠"_s)) << shown().toStdString();
             t.expectNotLoading(u"on the add-ons for sale"_s);
             ASSERT_NO_FATAL_FAILURE(tapWhenShown(t, [&] { return widgetOnRow(t, u"珍珠"_s, u"ingredientPriceCell"_s); },
                                                  u"the add-on's price cell"_s));
             DialogIngredientPriceEditor* price = nullptr;
             ASSERT_TRUE(t.waitUntil([&] { return (price = t.findShown<DialogIngredientPriceEditor>()) != nullptr; },
                                     u"the add-on's price dialog"_s));
             dialog = price;
             // The tap is conditional because a second tap would turn the switch off. It is needed
             // for the store price field to be shown.
             if (!price->storePriceSwitch()->value()) t.tap(price->storePriceSwitch(), u"the store price switch"_s);
             KeloTextField* field = nullptr;
             // The field may appear a moment after the switch, so the visible fields are searched
             // again until one is found.
             ASSERT_TRUE(t.waitUntil([&] {
                 for (KeloTextField* f : price->findChildren<KeloTextField*>())
                     if (f->isVisible()) field = f;
                 return field != nullptr;
             }, u"the store price field"_s));
             ASSERT_NO_FATAL_FAILURE(typeOver(t, field, u"2.5"_s));
             confirm = price->findChild<KeloButton*>(u"goodsDialogConfirm"_s);
         },
         [&] {
             // The price counts only together with its switch, so both must be set. 2.5 is exact
             // in binary, which makes the plain comparison reliable, as with the 14.5 above.
             for (const Json& a : store().demo().area(u"goodsSale")[u"0"][u"ingredients"].toArray())
                 if (a[u"ingredientId"].toInt() == 701)
                     return a[u"openStorePrice"].toInt() == 1 && a[u"storePrice"].toReal() == 2.5;
             return false;
         }},
    };
    for (const Save& s : saves) {
        SCOPED_TRACE(s.what);
        QPointer<QWidget> dialog;
        KeloButton* confirm = nullptr;
        ASSERT_NO_FATAL_FAILURE(s.fill(dialog, confirm));
        // fill may leave the button null without failing itself, and the loop taps it twice.
        ASSERT_NE(confirm, nullptr);
        // The last save's toast gone: the one this save gives is its own.
        ASSERT_TRUE(t.waitUntil([&] { return t.toast().isEmpty(); }, u"the last toast gone"_s)) << t.toast().toStdString();
        // Armed for the first Confirm. The second must get its answer, or the dialog would not
        // close at the end.
        injectFault(store(), "POST", s.path, StoreFault::dropped, {.storeActs = true});
        // Both later counts start here: one more after the first Confirm, two more after the
        // second.
        const qsizetype before = store().sent(s.path).size();
        t.tap(confirm, u"the dialog's Confirm"_s);
        ASSERT_TRUE(t.waitUntil([&] { return store().sent(s.path).size() == before + 1; }, u"the save sent"_s));
        ASSERT_TRUE(t.waitUntil([&] { return t.toast().contains(kManageSaveUnknown); }, u"told unknown"_s))
            << t.toast().toStdString();
        // Read without a wait, because the request was recorded and the terminal has already been
        // told of the lost answer.
        EXPECT_TRUE(s.held()) << "the store did not take it";
        t.expectNotLoading(u"after the lost save"_s);
        // A fatal check, because the Confirm button used next lives in this dialog.
        ASSERT_TRUE(dialog && dialog->isVisible()) << "the dialog closed on a lost answer";
        // The second Confirm sets the same figures: the store holds them once.
        t.tap(confirm, u"the dialog's Confirm again"_s);
        // Closing may hide the dialog or destroy it, and the null pointer and the invisible widget
        // are both accepted.
        ASSERT_TRUE(t.waitUntil([&] { return !dialog || !dialog->isVisible(); }, u"the dialog closed"_s));
        // One request for each Confirm; a retry by the terminal itself would make it more than
        // two.
        EXPECT_EQ(store().sent(s.path).size(), before + 2);
        // The same figures were set twice, so the store must still hold them as after the first
        // time.
        EXPECT_TRUE(s.held());
    }
    t.expectSettled(u"after the saves"_s);
}

// The booking tab's batch edits of the jasmine milk green with their answers
// lost after the store took them. The initial booking stock sets the figure
// it carries: told unknown, the list read again, the store holding it once.
// The current stock's addition of 5 adds again if sent again: told that the
// adjustment's outcome is unknown, the list read again; the same addition
// once more reads the goods' stock first and asks, and Cancel sends nothing,
// so the store holds the 5 once.
KELO_LOSES_ANSWERS(GoodsManageLost, a_lost_batch_booking_stock_is_told_and_the_same_addition_again_asks_first,
                   {"POST", u"api/goods/v1/store/goods/set-booking-initial-stock"},
                   {"POST", u"api/goods/v1/store/goods/batch-set-stock"});
// The two edits differ in what a repeat does: setting 30 twice leaves 30, while adding 5 twice
// leaves 10 more. The first is therefore told by a toast, and the second by an alert and then by a
// question.
TEST_F(GoodsManageLost, a_lost_batch_booking_stock_is_told_and_the_same_addition_again_asks_first) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    // The sold-out tab's goods read answered first: a tab chosen while a goods
    // read runs sends none of its own.
    ASSERT_TRUE(terminal().waitText(u"大杯"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal(), GoodsType::booking, u"the booking tab"_s));
    auto& t = terminal();
    ASSERT_TRUE(t.waitText(kManageJasmine)) << shown().toStdString();
    t.expectNotLoading(u"on the booking tab"_s);
    const QString initial = u"api/goods/v1/store/goods/set-booking-initial-stock"_s;
    const QString batch = u"api/goods/v1/store/goods/batch-set-stock"_s;
    const QString list = u"api/goods/v1/store/goods/get-list"_s;
    const QString stockRead = u"api/goods/v1/store/goods/get-stock"_s;
    // Gives -1 until the store's data has this goods under channel 3, which the wait below uses to
    // tell a list not yet there from a stock of 0.
    const auto heldStock = [&] {
        for (const Json& g : store().demo().area(u"goodsSale")[u"3"][u"goods"].toArray())
            if (g[u"goodsId"].toInt() == 2) return g[u"allSpec"].at(0)[u"stock"].toInt();
        return qint64(-1);
    };
    // The page's goods as the terminal holds them: a goods read answered
    // empties the ticks, so a row is ticked only once the list it shows is read.
    GoodsManageContainer* page = t.findShown<GoodsManageContainer>();
    ASSERT_NE(page, nullptr);
    // The notifier is the page's own state, read through its scope. It shows when a read is
    // running and when batch mode is on, which the text on screen does not tell reliably.
    GoodsNotifier* goods = ProviderScope::of(page)->read(goodsNotifierProvider);
    ASSERT_NE(goods, nullptr);
    // The store holds the booking channel's goods once the tab asked for them.
    ASSERT_TRUE(t.waitUntil([&] { return heldStock() >= 0 && goods->channel == 3 && !goods->isLoading; },
                            u"the booking channel's goods"_s));
    // The baseline for both later checks, taken after the channel's goods are there; before that,
    // heldStock gives -1.
    const qint64 stockBefore = heldStock();

    // Batch mode, the jasmine milk green ticked.
    ASSERT_NO_FATAL_FAILURE(tapWhenShown(t, [&] { return shownNamed(u"goodsBatchEnter"_s); }, u"Batch"_s));
    // Called before each batch edit, because the list is read again after the one before and that
    // read clears the ticks. It waits for loading to end, since a tick set during a read would be
    // lost.
    const auto tick = [&] {
        ASSERT_TRUE(t.waitUntil([&] { return goods->isBatch && !goods->isLoading; }, u"the batch list read"_s));
        KeloCheckbox* box = nullptr;
        // The row may be redrawn after the read, so the box is looked up until it is there. The
        // cast also gives null for a widget of another type.
        ASSERT_TRUE(t.waitUntil([&] {
            box = qobject_cast<KeloCheckbox*>(widgetOnRow(t, kManageJasmine, u"goodsRowCheck"_s));
            return box != nullptr;
        }, u"the row's tick box"_s)) << shown().toStdString();
        // A tap on a ticked box would clear it, so the box is tapped only when it is unticked.
        if (!box->isChecked()) t.tap(box, u"the row's tick box"_s);
        ASSERT_TRUE(t.waitUntil([&] { return box->isChecked(); }, u"the row ticked"_s));
    };
    // Waits for the title and then for the alert widget itself, which confirmAlert looks up
    // without a null check.
    const auto alert = [&](const QString& title) {
        ASSERT_TRUE(t.waitText(title)) << shown().toStdString();
        KeloAlertCustom* shownAlert = nullptr;
        ASSERT_TRUE(t.waitUntil([&] { return (shownAlert = t.findShown<KeloAlertCustom>()) != nullptr; }, title));
    };
    // Needs a shown alert, so it is called after alert has passed, or after addFive has opened one
    // through it.
    const auto confirmAlert = [&](const QString& what) {
        t.tap(t.findShown<KeloAlertCustom>()->footer()->confirmButton(), what);
    };

    // The initial booking stock set to 30, its answer lost.
    ASSERT_NO_FATAL_FAILURE(tick());
    ASSERT_NO_FATAL_FAILURE(tapWhenShown(t, [&] { return shownNamed(u"goodsBatchInitialStock"_s); }, u"Edit Initial Stock"_s));
    ASSERT_NO_FATAL_FAILURE(alert(u"批量修改初始库存"_s));
    // The custom choice has to be made first, since the 30 goes into the input that belongs to it.
    t.tapText(u"自定义"_s);
    ASSERT_NO_FATAL_FAILURE(typeOver(t, shownNamed(u"bookingInitialStockInput"_s), u"30"_s));
    injectFault(store(), "POST", initial, StoreFault::dropped, {.storeActs = true});
    // Not const, because the same variable takes a fresh count for the current stock below.
    qsizetype reads = store().sent(list).size();
    confirmAlert(u"the initial stock's Confirm"_s);
    ASSERT_TRUE(t.waitUntil([&] { return store().sent(initial).size() == 1; }, u"the initial stock sent"_s));
    // The terminal must not claim success or failure here: it cannot tell a lost request from a
    // lost answer.
    EXPECT_TRUE(t.waitUntil([&] { return t.toast().contains(kManageChangeUnknown); }, u"told unknown"_s))
        << t.toast().toStdString();
    EXPECT_TRUE(t.waitUntil([&] { return store().sent(list).size() > reads; }, u"the list read again"_s));
    // The store's record of the edit is compared with what was typed and ticked: the figure 30 and
    // goods 2 alone.
    const Json held = store().demo().area(u"goodsSale")[u"3"][u"initialStock"];
    EXPECT_EQ(held[u"bookingInitialStock"].toInt(), 30) << Json::write(held).toStdString();
    EXPECT_EQ(held[u"goodsIds"], Json::array({2})) << Json::write(held).toStdString();
    t.expectNotLoading(u"after the lost initial stock"_s);
    // Counted again after loading has ended, so a repeat sent by the terminal itself would show up
    // as 2.
    EXPECT_EQ(store().sent(initial).size(), 1) << "sent again without the cashier";

    // The current stock: 5 added, its answer lost.
    const auto addFive = [&] {
        // Used twice with the same goods and the same 5, because the question is asked when an
        // adjustment equals the one left unknown. It stops at Confirm, so each caller checks what
        // comes next.
        ASSERT_NO_FATAL_FAILURE(tick());
        ASSERT_NO_FATAL_FAILURE(
            tapWhenShown(t, [&] { return shownNamed(u"goodsBatchCurrentStock"_s); }, u"Edit Current Stock"_s));
        ASSERT_NO_FATAL_FAILURE(alert(u"批量修改当前库存"_s));
        ASSERT_NO_FATAL_FAILURE(typeOver(t, shownNamed(u"bookingCurrentStockInput"_s), u"5"_s));
        confirmAlert(u"the current stock's Confirm"_s);
    };
    // Only the first addition gets a lost answer; no fault is armed before the second.
    injectFault(store(), "POST", batch, StoreFault::dropped, {.storeActs = true});
    reads = store().sent(list).size();
    ASSERT_NO_FATAL_FAILURE(addFive());
    ASSERT_TRUE(t.waitUntil([&] { return store().sent(batch).size() == 1; }, u"the addition sent"_s));
    // The request carries the 5 as a difference and not the resulting stock, which is why sending
    // it again would add again.
    EXPECT_EQ(store().sent(batch)[0].bodyJson()->find(u"updateNum")->toInt(), 5);
    EXPECT_EQ(store().sent(batch)[0].bodyJson()->find(u"updateType")->toInt(), 0) << "not an addition";
    // An alert, not a toast, reports this one, so the cashier has to close it before going on.
    ASSERT_NO_FATAL_FAILURE(alert(u"库存调整结果未知"_s));
    EXPECT_TRUE(t.findText(u"未能确认本次库存调整是否完成。列表已显示门店现有的库存；再次做相同的调整时会先读取库存。"_s))
        << shown().toStdString();
    EXPECT_TRUE(t.waitUntil([&] { return store().sent(list).size() > reads; }, u"the list read again"_s));
    // The store did add: a stock of 40, for example, must now be 45, although the terminal got no
    // answer.
    EXPECT_EQ(heldStock(), stockBefore + 5);
    confirmAlert(u"the unknown outcome's OK"_s);
    // The old alert must be gone before the next steps, as confirmAlert and alert take whichever
    // KeloAlertCustom is shown.
    ASSERT_TRUE(t.waitUntil([&] { return t.findShown<KeloAlertCustom>() == nullptr; }, u"the alert closed"_s));

    // The same addition again: the stock is read first and the cashier asked.
    const qsizetype stockReads = store().sent(stockRead).size();
    ASSERT_NO_FATAL_FAILURE(addFive());
    // The stock read is awaited before the question, following the order in which the cashier is
    // meant to be asked.
    ASSERT_TRUE(t.waitUntil([&] { return store().sent(stockRead).size() > stockReads; }, u"the stock read first"_s));
    ASSERT_NO_FATAL_FAILURE(alert(u"再调整一次"_s));
    EXPECT_TRUE(t.findText(u"上次相同的库存调整未能确认是否完成，列表已显示门店现有的库存。仍要再调整一次吗？"_s))
        << shown().toStdString();
    // Checked while the question is still open: the count of 1 is the first addition, so the
    // second is being held back.
    EXPECT_EQ(store().sent(batch).size(), 1) << "sent before the cashier answered";
    t.tap(t.findShown<KeloAlertCustom>()->footer()->cancelButton(), u"the question's Cancel"_s);
    // Once the question is closed, the counts below cover what Cancel set off as well.
    ASSERT_TRUE(t.waitUntil([&] { return t.findShown<KeloAlertCustom>() == nullptr; }, u"the question closed"_s));
    t.expectNotLoading(u"after the question"_s);
    EXPECT_EQ(store().sent(batch).size(), 1) << "the addition went twice";
    // A second addition would leave the stock 10 above the baseline. The store's own figure is
    // checked besides the request count, so both must agree on one addition.
    EXPECT_EQ(heldStock(), stockBefore + 5) << "the store added twice";
    t.expectSettled(u"after the batch edits"_s);
}

}  // namespace
}  // namespace kelo::scenario
