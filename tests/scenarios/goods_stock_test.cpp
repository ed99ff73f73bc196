// A goods' stock set from the goods sale control, through the real start-up
// against the demo store. On the sales tab a stock below 0 goes to the
// store as the dialog closes at Confirm; the store refuses it with its word
// (in English, asked in English) and keeps the stock it had, which the row
// still shows. A stock too long to be held is refused by the dialog before
// anything goes. Then the stock dialog limits the jasmine milk green to 5 of a base of
// 20, refilled the next day: the store reads the whole spec row, the list
// shows 5/20. A store price above the store's range is refused and the
// dialog keeps it; 14.5 is saved, and the menu's tile shows "Left 5" at 14.5.
// Set to 0 it is sold out on the menu. On the booking tab the booking stock
// dialog sets one date's stock to 7 (the store keeps that date's figure and
// the dialog shows it) and the goods' initial booking stock to 30.
#include "scenario_test.h"

#include "support/goods_steps.h"
#include "support/settings_steps.h"

#include "pages/checkstand/menu/components/goods_list/goods_item.h"
#include "pages/goods/manage/widgets/goods_booking_stock_dialog.h"
#include "pages/goods/manage/widgets/goods_dialogs.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_text_field.h"

#include <QLabel>
#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kSetStock = u"api/goods/v1/store/goods/set-stock"_s;
const QString kJasmine = u"茉莉奶绿"_s;

class GoodsStock : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    Json bodyOf(const QString& path, qsizetype at) {
        const auto sent = store().sent(path);
        if (at >= sent.size()) return Json();
        auto body = sent[at].bodyJson();
        return body ? *body : Json();
    }
    bool sentTimes(const QString& path, qsizetype count) {
        return terminal().waitUntil([&] { return store().sent(path).size() == count; },
                                    path + u" sent "_s + QString::number(count) + u" times"_s);
    }
    // The menu's tile of `name` (nullptr when none is on screen).
    static GoodsItem* tileOf(const QString& name) {
        for (QWidget* top : CashierTerminal::windows())
            for (GoodsItem* t : top->findChildren<GoodsItem*>())
                if (t->goods().name == name && CashierTerminal::shownAndReachable(t)) return t;
        return nullptr;
    }
    // The jasmine milk green's one spec as the store keeps it on `channel`.
    Json heldSpec(qint64 channel) {
        for (const Json& g : store().demo().area(u"goodsSale")[QString::number(channel)][u"goods"].toArray())
            if (g[u"goodsId"].toInt() == 2) return g[u"allSpec"].at(0);
        return Json();
    }
    // The sales tab's price dialog of the jasmine milk green with `price`
    // typed as its store price and confirmed; the dialog is returned.
    QWidget* setPrice(const QString& price) {
        QWidget* dialog = shownNamed(u"DialogGoodsPriceEditor"_s);
        if (!dialog) {
            [&] {
                ASSERT_NO_FATAL_FAILURE(tapWhenShown(terminal(), [&] { return widgetOnRow(terminal(), kJasmine, u"goodsPriceCell"_s); },
                                                     u"the price cell of "_s + kJasmine));
            }();
        }
        KeloButton* confirm = nullptr;
        const bool came = terminal().waitUntil([&] {
            dialog = shownNamed(u"DialogGoodsPriceEditor"_s);
            confirm = dialog ? dialog->findChild<KeloButton*>(u"goodsDialogConfirm"_s) : nullptr;
            return confirm && !confirm->isButtonDisabled();
        }, u"the price dialog"_s);
        EXPECT_TRUE(came) << shown().toStdString();
        if (!came) return nullptr;
        KeloTextField* field = storePriceField(terminal(), dialog);
        EXPECT_NE(field, nullptr);
        if (!field) return nullptr;
        typeOver(terminal(), field, price);
        EXPECT_EQ(field->text(), price);
        terminal().screenshot(u"goods_price_dialog_"_s + price);
        terminal().tap(confirm, u"the price dialog's Confirm"_s);
        return dialog;
    }
    bool toastSays(const QString& text) {
        return terminal().waitUntil([&] { return terminal().toast().contains(text); }, u"the toast "_s + text);
    }
    // On the sales tab: the jasmine milk green's stock set to -3 of 20 and
    // confirmed; the dialog closes at once, the store refuses the stock with
    // `told`, and the row still shows the stock the store holds.
    void refusedBelowZero(const QString& told) {
        DialogGoodsStockEditor* dialog = nullptr;
        ASSERT_NO_FATAL_FAILURE(fillSaleStock(terminal(), kJasmine, u"-3"_s, u"20"_s, dialog));
        QPointer<DialogGoodsStockEditor> open(dialog);
        const qsizetype sent = store().sent(kSetStock).size();
        terminal().tapText(t().common.confirm);
        ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, u"the stock dialog closed at Confirm"_s));
        ASSERT_TRUE(sentTimes(kSetStock, sent + 1));
        EXPECT_EQ(bodyOf(kSetStock, sent)[u"data"][u"storeSpec"].at(0)[u"stock"].toInt(), -3);
        ASSERT_TRUE(toastSays(told)) << terminal().toast().toStdString();
        terminal().expectNotLoading(u"after the refused stock"_s);
        EXPECT_EQ(terminal().findShown<DialogGoodsStockEditor>(), nullptr);
        EXPECT_EQ(terminal().findText(u"-3/20"_s), nullptr) << shown().toStdString();
        terminal().screenshot(u"goods_stock_below_zero_refused"_s);
    }
};

// Asked in English, the store refuses the stock below 0 in English, as a
// bilingual back-end does; the dialog has closed at Confirm.
TEST_F(GoodsStock, a_stock_refused_in_english_reads_the_stores_english_after_the_dialog_closed) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(chooseLanguage(terminal(), u"English"_s, AppLocale::en));
    ASSERT_NO_FATAL_FAILURE(tapTitleBarEntry(terminal(), u"/goods/manage"_s));
    ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal(), GoodsType::sale, u"the sales tab"_s));
    ASSERT_TRUE(terminal().waitText(kJasmine)) << shown().toStdString();
    terminal().expectNotLoading(u"on the sales tab"_s);
    ASSERT_NO_FATAL_FAILURE(refusedBelowZero(u"[40001] Stock cannot be below 0"_s));
    EXPECT_TRUE(store().sent(kSetStock).last().header("X-Lang").value_or(QByteArray()).startsWith("en"));
    terminal().expectSettled(u"after the refused stock"_s);
}

TEST_F(GoodsStock, a_set_stock_reaches_the_list_and_the_menu_and_a_booking_date_and_initial_stock_are_kept) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal(), GoodsType::sale, u"the sales tab"_s));
    ASSERT_TRUE(terminal().waitText(kJasmine)) << shown().toStdString();
    terminal().expectNotLoading(u"on the sales tab"_s);

    const Json before = heldSpec(0);
    ASSERT_TRUE(before.isObject());
    const auto heldAsBefore = [&] {
        const Json now = heldSpec(0);
        for (const char16_t* k : {u"stock", u"defaultStock", u"stockType", u"isFullOfNextDay"})
            EXPECT_EQ(now[k], before[k]) << "the store changed " << QString::fromUtf16(k).toStdString();
    };

    // A stock below 0 goes as typed as the dialog closes; the store refuses
    // it and says why, and keeps its stock.
    ASSERT_NO_FATAL_FAILURE(refusedBelowZero(u"[40001] 库存不能小于0"_s));
    heldAsBefore();

    // A stock too long to be held: the dialog refuses it, sends nothing and stays.
    DialogGoodsStockEditor* dialog = nullptr;
    ASSERT_NO_FATAL_FAILURE(fillSaleStock(terminal(), kJasmine, u"1"_s, u"20"_s, dialog));
    ASSERT_NO_FATAL_FAILURE(typeOver(terminal(), dialog->findChildren<QWidget*>(u"goodsStockInput"_s).value(0),
                                     u"12345678901234567890"_s));
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(toastSays(u"库存不能超过999999999"_s)) << terminal().toast().toStdString();
    terminal().screenshot(u"goods_stock_too_long_refused"_s);
    EXPECT_EQ(terminal().findShown<DialogGoodsStockEditor>(), dialog) << "the refused dialog closed";
    EXPECT_EQ(store().sent(kSetStock).size(), 1) << "a stock too long was sent";
    heldAsBefore();
    terminal().tapText(u"取消"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DialogGoodsStockEditor>() == nullptr; },
                                     u"the stock dialog cancelled"_s));

    // Limited to 5 of 20, refilled the next day.
    ASSERT_NO_FATAL_FAILURE(setSaleStock(terminal(), kJasmine, u"5"_s, u"20"_s));
    ASSERT_TRUE(sentTimes(kSetStock, 2));
    const Json set = bodyOf(kSetStock, 1);
    // The whole spec row goes, every key as the store reads it.
    const Json data = set[u"data"];
    EXPECT_EQ(data[u"storeId"].toInt(), 2001);
    EXPECT_EQ(data[u"goodsId"].toInt(), 2);
    EXPECT_EQ(data[u"channel"].toInt(), 0);
    EXPECT_EQ(data[u"channels"], Json::array({0}));
    ASSERT_EQ(data[u"storeSpec"].size(), 1) << Json::write(set).toStdString();
    const Json row = data[u"storeSpec"].at(0);
    const QList<std::pair<QString, double>> figures{{u"defaultStock"_s, 20}, {u"isFullOfNextDay"_s, 1}, {u"sellOff"_s, 0},
                                                    {u"specId"_s, 20},       {u"stock"_s, 5},           {u"stockType"_s, 1},
                                                    {u"price"_s, 13}};
    for (const auto& [key, value] : figures) EXPECT_EQ(row[key].toReal(), value) << key.toStdString();
    EXPECT_EQ(row[u"name"], Json(u""_s));
    EXPECT_EQ(row[u"bookingDate"], Json(u""_s));
    EXPECT_EQ(row.size(), 9) << Json::write(row).toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"操作成功"); }, u"the done toast"_s));
    EXPECT_TRUE(terminal().waitUntil([&] {
        QWidget* cell = widgetOnRow(terminal(), kJasmine, u"goodsStockCell"_s);
        return cell && terminal().findText(u"5/20"_s) && cell->isAncestorOf(terminal().findText(u"5/20"_s));
    }, u"the row showing 5/20"_s)) << shown().toStdString();
    const Json spec = heldSpec(0);
    EXPECT_EQ(spec[u"stock"].toInt(), 5);
    EXPECT_EQ(spec[u"defaultStock"].toInt(), 20);
    EXPECT_EQ(spec[u"isFullOfNextDay"].toInt(), 1);

    // A store price above the store's range: refused, told, the dialog kept
    // with what was typed; the store keeps its price.
    const double priceBefore = heldSpec(0)[u"price"].toReal();
    QPointer<QWidget> priced = setPrice(u"100000"_s);
    ASSERT_TRUE(priced);
    ASSERT_TRUE(toastSays(u"[40001] 商品价格需在0~99999.99之间"_s)) << terminal().toast().toStdString();
    terminal().screenshot(u"goods_price_out_of_range_refused"_s);
    EXPECT_TRUE(priced && priced->isVisible()) << "the refused price dialog closed";
    EXPECT_EQ(heldSpec(0)[u"price"].toReal(), priceBefore);
    terminal().expectNotLoading(u"after the refused price"_s);
    // 14.5 is taken.
    ASSERT_EQ(setPrice(u"14.5"_s), priced.data());
    ASSERT_TRUE(terminal().waitUntil([&] { return !priced || !priced->isVisible(); }, u"the price saved"_s));
    const auto prices = store().sent(u"api/goods/v1/store/goods/set-price"_s);
    ASSERT_EQ(prices.size(), 2);
    EXPECT_DOUBLE_EQ(prices[1].bodyJson()->find(u"data")->find(u"storeSpec")->at(0)[u"storePrice"].toReal(), 14.5);
    EXPECT_DOUBLE_EQ(heldSpec(0)[u"price"].toReal(), 14.5);

    // The menu's tile shows what is left, at the store's price.
    ASSERT_NO_FATAL_FAILURE(menuSynced(terminal()));
    GoodsItem* tile = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        tile = tileOf(kJasmine);
        return tile && tile->goods().showStock != 0 && tile->goods().stock.toReal() == 5 && tile->extraText() == u"剩5杯"_s &&
               tile->goods().minPrice == 14.5;
    }, u"the tile showing 5 left at 14.5"_s)) << (tile ? tile->extraText().toStdString() : std::string("no tile"));
    EXPECT_FALSE(tile->isSoldOut());
    terminal().screenshot(u"goods_stock_on_the_menu"_s);

    // Nothing left: sold out on the menu.
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal(), GoodsType::sale, u"the sales tab"_s));
    ASSERT_TRUE(terminal().waitText(u"5/20"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(setSaleStock(terminal(), kJasmine, u"0"_s, u"20"_s));
    ASSERT_TRUE(sentTimes(kSetStock, 3));
    EXPECT_EQ(bodyOf(kSetStock, 2)[u"data"][u"storeSpec"].at(0)[u"stock"].toInt(), 0);
    EXPECT_EQ(bodyOf(kSetStock, 2)[u"data"][u"storeSpec"].at(0)[u"stockType"].toInt(), 1);
    ASSERT_TRUE(terminal().waitText(u"0/20"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(menuSynced(terminal()));
    ASSERT_TRUE(terminal().waitUntil([&] {
        tile = tileOf(kJasmine);
        return tile && tile->goods().stock.toReal() == 0 && tile->isSoldOut();
    }, u"the tile sold out"_s)) << shown().toStdString();
    // A finger on it adds nothing (nothing changes on screen to wait for).
    QTest::mouseClick(tile->window()->windowHandle(), Qt::LeftButton, {}, tile->mapTo(tile->window(), tile->rect().center()));
    QCoreApplication::processEvents();
    EXPECT_TRUE(terminal().bagLines().isEmpty()) << "a sold-out goods went into the bag: " << terminal().bagLines().join(u'\n').toStdString();
    terminal().screenshot(u"goods_stock_sold_out_on_the_menu"_s);

    // ---- the booking stock of one date, then the initial booking stock.
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    ASSERT_NO_FATAL_FAILURE(openGoodsPageTab(terminal(), GoodsType::booking, u"the booking tab"_s));
    ASSERT_TRUE(terminal().waitText(kJasmine)) << shown().toStdString();
    terminal().expectNotLoading(u"on the booking tab"_s);
    ASSERT_NO_FATAL_FAILURE(tapWhenShown(terminal(), [&] { return widgetOnRow(terminal(), kJasmine, u"goodsStockCell"_s); },
                                         u"the booking stock cell"_s));
    DialogGoodsBookingStockEditor* booking = nullptr;
    QList<QWidget*> cells;
    ASSERT_TRUE(terminal().waitUntil([&] {
        booking = terminal().findShown<DialogGoodsBookingStockEditor>();
        if (booking) cells = booking->findChildren<QWidget*>(u"bookingDateCell"_s);
        return booking && cells.size() == 6;
    }, u"the booking stock dialog with six dates"_s)) << shown().toStdString();
    const QString tomorrow = store().demo().now().date().addDays(1).toString(u"yyyy-MM-dd"_s);
    QWidget* cell = nullptr;
    for (QWidget* c : cells)
        for (QLabel* l : c->findChildren<QLabel*>())
            if (l->text() == tomorrow) cell = c;
    ASSERT_NE(cell, nullptr) << "no cell of " << tomorrow.toStdString() << ": " << shown().toStdString();
    terminal().tap(cell, u"tomorrow's stock"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return booking->view() == DialogGoodsBookingStockEditor::View::date; }, u"the date view"_s));
    terminal().tapText(u"自定义"_s);
    ASSERT_NO_FATAL_FAILURE(typeOver(terminal(), shownNamed(u"bookingStockInput"_s), u"7"_s));
    terminal().screenshot(u"goods_booking_stock_date"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(sentTimes(kSetStock, 4));
    const Json dated = bodyOf(kSetStock, 3)[u"data"];
    EXPECT_EQ(dated[u"channel"].toInt(), 3);
    EXPECT_EQ(dated[u"goodsId"].toInt(), 2);
    EXPECT_EQ(dated[u"storeId"].toInt(), 2001);
    EXPECT_EQ(dated.find(u"channels"), nullptr) << "the booking save names no channels";
    ASSERT_EQ(dated[u"storeSpec"].size(), 6) << "every date of the spec is sent";
    for (const Json& row : dated[u"storeSpec"].toArray()) {
        const bool chosen = row[u"bookingDate"].toString() == tomorrow;
        EXPECT_EQ(row[u"stockType"].toInt(), chosen ? 1 : 0) << row[u"bookingDate"].toString().toStdString();
        if (chosen) {
            EXPECT_EQ(row[u"stock"].toInt(), 7);
        }
    }
    const Json kept = store().demo().area(u"goodsSale")[u"3"][u"bookingStock"][QString(u"2:20:"_s + tomorrow)];
    EXPECT_EQ(kept[u"stock"].toInt(), 7);
    EXPECT_EQ(kept[u"stockType"].toInt(), 1);
    ASSERT_TRUE(terminal().waitUntil([&] { return booking->view() == DialogGoodsBookingStockEditor::View::overview; },
                                     u"back to the dates"_s));
    EXPECT_TRUE(terminal().waitUntil([&] {
        for (QLabel* l : cell->findChildren<QLabel*>())
            if (l->text() == u"7") return true;
        return false;
    }, u"tomorrow's cell showing 7"_s)) << shown().toStdString();

    // The initial booking stock: custom 30.
    const qsizetype fetched = store().sent(u"api/goods/v1/store/goods/get-stock"_s).size();
    terminal().tapText(u"初始库存"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return booking->view() == DialogGoodsBookingStockEditor::View::initialStock; },
                                     u"the initial stock view"_s)) << shown().toStdString();
    terminal().tapText(u"自定义"_s);
    ASSERT_NO_FATAL_FAILURE(typeOver(terminal(), shownNamed(u"bookingInitialStockInput"_s), u"30"_s));
    terminal().tapText(u"确定"_s);
    const QString kInitial = u"api/goods/v1/store/goods/set-booking-initial-stock"_s;
    ASSERT_TRUE(sentTimes(kInitial, 1));
    EXPECT_EQ(bodyOf(kInitial, 0), Json::object({{u"bookingInitialStock"_s, Json(30)}, {u"bookingIsFullOfNextDay"_s, Json(0)},
                                                 {u"bookingStockType"_s, Json(1)}, {u"goodsIds"_s, Json::array({2})},
                                                 {u"remark"_s, Json()}, {u"storeId"_s, Json(2001)}}))
        << Json::write(bodyOf(kInitial, 0)).toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"操作成功"); }, u"the done toast"_s));
    // The stock shown is fetched again once the initial stock is saved.
    ASSERT_TRUE(terminal().waitUntil([&] {
        return store().sent(u"api/goods/v1/store/goods/get-stock"_s).size() > fetched && !booking->isBusy() && !booking->needsReload();
    }, u"the stock fetched again"_s));
    EXPECT_EQ(booking->view(), DialogGoodsBookingStockEditor::View::overview);
    EXPECT_EQ(store().demo().area(u"goodsSale")[u"3"][u"initialStock"][u"bookingInitialStock"].toInt(), 30);
    terminal().screenshot(u"goods_booking_stock_saved"_s);
    terminal().tap(booking->findChild<KeloDialogHeader*>()->closeButton(), u"the dialog's close icon"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DialogGoodsBookingStockEditor>() == nullptr; },
                                     u"the booking dialog closed"_s));
    terminal().expectSettled(u"after the stock dialogs"_s);
}

}  // namespace
}  // namespace kelo::scenario
