// The barcode scales' changes whose answers are lost after the store took
// them, through the real start-up against the demo store and its loopback
// scale:
// - a scale added: told unknown with the scales the store holds; Confirm
//   again reads the scales first, finds it and adds nothing: listed once;
// - goods added to the front scale while its list cannot be read again:
//   told unknown; the same goods asked again read the scale's goods first,
//   are found on it and go no more: each on the scale once;
// - an edit, the label upload after it, a goods entry deleted, the goods
//   upload, a key bound, a key cleared, the keys' upload and a scale
//   deleted: each told not confirmed (an upload brought no lines, so none
//   went to the scale), the list read again shows what the store holds, and
//   a second try does no harm.
#include "scale_steps.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "support/lost_answers.h"

#include "pages/settings/hardware/barcode_scale/barcode_scale_manage.h"
#include "widgets/business/goods_selector.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_table.h"

#include <QPointer>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

QString scaleCall(QStringView name) { return u"api/application/v1/barcodeScale/"_s + name.toString(); }

class ScaleLost : public WithLoopbackScale<> {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    Json& scales() { return store().demo().area(u"settings"_s); }
    int scalesNamed(const QString& name) {
        int n = 0;
        for (const Json& s : scales()[u"scales"].toArray()) n += s[u"name"].toString() == name;
        return n;
    }
    // The goods entries of scale `id`, by goods id.
    QList<qint64> goodsOn(qint64 id) {
        QList<qint64> out;
        for (const Json& g : scales()[u"scaleGoods"][QString::number(id)].toArray()) out << g[u"goodsId"].toInt();
        return out;
    }
    void lose(const QString& call) {
        injectFault(store(), "POST", scaleCall(call), StoreFault::dropped, {.storeActs = true});
    }
    void toast(const QString& text) {
        EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(text); }, text))
            << terminal().toast().toStdString();
    }
    // The dialog's close icon tapped; done once it has gone.
    template <typename Dialog>
    void closeByIcon() {
        auto* dialog = terminal().findShown<Dialog>();
        ASSERT_TRUE(dialog);
        KeloGlyphButton* close = nullptr;
        for (KeloGlyphButton* b : dialog->template findChildren<KeloGlyphButton*>())
            if (CashierTerminal::shownAndReachable(b)) close = b;
        ASSERT_TRUE(close);
        terminal().tap(close, u"the dialog's close icon"_s);
        ASSERT_TRUE(
            terminal().waitUntil([&] { return terminal().findShown<Dialog>() == nullptr; }, u"the dialog closed"_s));
    }
    // In the goods chooser shown, the first goods row that is not on the
    // scale ticked, then Confirm; its goods id.
    qint64 chooseFirstGoods() {
        GoodsSelector* chooser = nullptr;
        EXPECT_TRUE(terminal().waitUntil(
            [&] {
                chooser = terminal().findShown<GoodsSelector>();
                return chooser && !chooser->loading() && chooser->total() > 0 && chooser->table() &&
                       chooser->table()->rowWidget(0);
            },
            u"the chooser's goods"_s));
        if (!chooser) return 0;
        KeloCheckbox* box = chooser->table()->rowWidget(0)->findChild<KeloCheckbox*>();
        EXPECT_TRUE(box);
        if (!box) return 0;
        terminal().tap(box, u"the first goods"_s);
        EXPECT_TRUE(terminal().waitUntil([&] { return chooser->selected().size() == 1; }, u"the goods chosen"_s));
        const qint64 id = chooser->selected().value(0);
        terminal().tapText(u"确定"_s);
        return id;
    }
};

KELO_LOSES_ANSWERS(ScaleLost, a_scale_and_its_goods_added_with_lost_answers_are_told_and_never_added_twice,
                   {"POST", u"api/application/v1/barcodeScale/addDevice"},
                   {"POST", u"api/application/v1/barcodeScale/addGoods"});
TEST_F(ScaleLost, a_scale_and_its_goods_added_with_lost_answers_are_told_and_never_added_twice) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openBarcodeScales(terminal()));
    auto& t = terminal();

    // A scale added: the store makes it, its answer is lost.
    lose(u"addDevice"_s);
    t.tapText(u"添加条码秤"_s);
    BarcodeScaleEditor* editor = nullptr;
    ASSERT_TRUE(
        t.waitUntil([&] { return (editor = t.findShown<BarcodeScaleEditor>()) != nullptr; }, u"the scale editor"_s));
    t.type(editor->findChild<KeloFormInput*>(u"BarcodeScaleName"_s), u"Counter Scale"_s);
    t.type(editor->findChild<KeloFormInput*>(u"BarcodeScaleAddress"_s), u"127.0.0.1"_s);
    t.tapText(u"确定"_s);
    ASSERT_TRUE(t.waitText(u"添加结果未知"_s)) << shown().toStdString();
    EXPECT_TRUE(shown().contains(u"条码秤「Counter Scale」是否已添加"_s)) << shown().toStdString();
    t.screenshot(u"scale_add_lost"_s);
    t.closeDialog(u"添加结果未知"_s, u"确定"_s);
    EXPECT_EQ(scalesNamed(u"Counter Scale"_s), 1);
    ASSERT_EQ(t.findShown<BarcodeScaleEditor>(), editor) << "the editor stays on what was typed";
    // Confirm again: the scales read first, the scale there, nothing added.
    QPointer<BarcodeScaleEditor> open(editor);
    t.tapText(u"确定"_s);
    toast(u"条码秤「Counter Scale」已在列表中，未再次添加"_s);
    ASSERT_TRUE(t.waitUntil([&] { return !open || !open->isVisible(); }, u"the editor closed"_s));
    ASSERT_TRUE(t.waitText(u"Counter Scale"_s)) << shown().toStdString();
    EXPECT_EQ(store().sent(scaleCall(u"addDevice")).size(), 1) << "the scale was added twice";
    EXPECT_EQ(scalesNamed(u"Counter Scale"_s), 1);

    // Goods added to the front scale: made, the answer lost, and the scale's
    // goods cannot be read just then.
    t.tap(scaleCardButton(u"前台条码秤"_s, u"BarcodeScaleGoods"_s), u"the front scale's Goods"_s);
    ASSERT_TRUE(t.waitText(u"添加商品"_s)) << shown().toStdString();
    const QList<qint64> before = goodsOn(1);
    t.tapText(u"添加商品"_s);
    lose(u"addGoods"_s);
    injectFault(store(), "GET", scaleCall(u"goodsList"), StoreFault::http500);
    const qint64 goodsId = chooseFirstGoods();
    ASSERT_GT(goodsId, 0);
    ASSERT_TRUE(t.waitText(u"添加结果未知"_s)) << shown().toStdString();
    EXPECT_TRUE(shown().contains(u"未能确认商品是否已加入条码秤"_s)) << shown().toStdString();
    t.closeDialog(u"添加结果未知"_s, u"确定"_s);
    EXPECT_EQ(goodsOn(1).count(goodsId), 1);
    // The same goods again (the chooser still offers it: the list was not read).
    t.tapText(u"添加商品"_s);
    ASSERT_EQ(chooseFirstGoods(), goodsId);
    toast(u"所选商品已在条码秤上，未再次添加"_s);
    t.expectNotLoading(u"after the goods asked again"_s);
    EXPECT_EQ(store().sent(scaleCall(u"addGoods")).size(), 1) << "the goods were added twice";
    EXPECT_EQ(goodsOn(1).count(goodsId), 1);
    EXPECT_EQ(goodsOn(1).size(), before.size() + 1);
    ASSERT_NO_FATAL_FAILURE(closeByIcon<BarcodeScaleGoodsDialog>());
    t.expectSettled(u"after the scale's adds"_s);
}

KELO_LOSES_ANSWERS(ScaleLost, every_lost_scale_change_is_told_and_the_list_read_again,
                   {"POST", u"api/application/v1/barcodeScale/editDevice"},
                   {"POST", u"api/application/v1/barcodeScale/uploadLabel"},
                   {"POST", u"api/application/v1/barcodeScale/goodsDelete"},
                   {"POST", u"api/application/v1/barcodeScale/uploadGoods"},
                   {"POST", u"api/application/v1/barcodeScale/addHotkey"},
                   {"POST", u"api/application/v1/barcodeScale/hotkeyDelete"},
                   {"POST", u"api/application/v1/barcodeScale/uploadHotkeys"},
                   {"POST", u"api/application/v1/barcodeScale/deviceDelete"});
TEST_F(ScaleLost, every_lost_scale_change_is_told_and_the_list_read_again) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openBarcodeScales(terminal()));
    auto& t = terminal();
    const QString changeTold = u"未能确认操作是否完成，列表已显示门店现有的数据"_s;
    const QString uploadTold = u"未收到要下发的数据，未上传至条码秤，可再次上传"_s;

    // The front scale renamed: told; Save sets it again, and the label follows.
    lose(u"editDevice"_s);
    t.tap(scaleCardButton(u"前台条码秤"_s, u"BarcodeScaleEdit"_s), u"the front scale's Edit"_s);
    BarcodeScaleEditor* editor = nullptr;
    ASSERT_TRUE(t.waitUntil([&] { return (editor = t.findShown<BarcodeScaleEditor>()) != nullptr; }, u"the editor"_s));
    auto* name = editor->findChild<KeloFormInput*>(u"BarcodeScaleName"_s);
    t.tap(name, u"the name field"_s);
    t.press(name, Qt::Key_End);
    t.type(name, u"A"_s);
    t.tapText(u"确定"_s);
    toast(u"未能确认是否已保存，可再次保存"_s);
    EXPECT_EQ(scales()[u"scales"].toArray()[0][u"name"].toString(), u"前台条码秤A"_s);
    ASSERT_EQ(t.findShown<BarcodeScaleEditor>(), editor);
    // The label's upload after the edit taken: lost, no lines, told.
    lose(u"uploadLabel"_s);
    sink.clear();
    QPointer<BarcodeScaleEditor> open(editor);
    t.tapText(u"确定"_s);
    ASSERT_TRUE(t.waitUntil([&] { return !open || !open->isVisible(); }, u"the edit saved again"_s));
    EXPECT_EQ(store().sent(scaleCall(u"editDevice")).size(), 2);
    toast(uploadTold);
    EXPECT_TRUE(sink.lines().isEmpty()) << "lines the terminal never had went to the scale";
    ASSERT_TRUE(t.waitText(u"前台条码秤A"_s)) << shown().toStdString();

    // Its goods: an entry deleted, lost; the goods upload, lost.
    t.tap(scaleCardButton(u"前台条码秤A"_s, u"BarcodeScaleGoods"_s), u"the scale's Goods"_s);
    ASSERT_TRUE(t.waitText(u"上传商品至条码秤"_s)) << shown().toStdString();
    const qsizetype entries = scales()[u"scaleGoods"][u"1"].size();
    QWidget* del = nullptr;
    ASSERT_TRUE(t.waitUntil(
        [&] {
            for (QWidget* top : CashierTerminal::windows())
                for (QWidget* b : top->findChildren<QWidget*>(u"BarcodeScaleGoodsDelete"_s))
                    if (!del && CashierTerminal::shownAndReachable(b)) del = b;
            return del != nullptr;
        },
        u"a goods entry's Delete"_s));
    lose(u"goodsDelete"_s);
    t.tap(del, u"a goods entry's Delete"_s);
    ASSERT_TRUE(t.waitText(u"确定要删除该商品吗？"_s)) << shown().toStdString();
    t.tapText(u"确定"_s);
    toast(changeTold);
    EXPECT_EQ(scales()[u"scaleGoods"][u"1"].size(), entries - 1);
    ASSERT_TRUE(
        t.waitUntil([&] { return store().sent(scaleCall(u"goodsList")).size() >= 2; }, u"the goods read again"_s));
    lose(u"uploadGoods"_s);
    sink.clear();
    t.tapText(u"上传商品至条码秤"_s);
    toast(uploadTold);
    EXPECT_TRUE(sink.lines().isEmpty());
    ASSERT_NO_FATAL_FAILURE(closeByIcon<BarcodeScaleGoodsDialog>());

    // Its keys: one bound, lost; one cleared, lost; the keys' upload, lost.
    t.tap(scaleCardButton(u"前台条码秤A"_s, u"BarcodeScaleHotkeys"_s), u"the scale's Hotkeys"_s);
    auto keyButton = [&](const QString& shape) {
        KeloButton* found = nullptr;
        t.waitUntil(
            [&] {
                for (QWidget* top : CashierTerminal::windows())
                    for (KeloButton* b : top->findChildren<KeloButton*>())
                        if (b->property("hotkeyShown").toString() == shape && CashierTerminal::shownAndReachable(b))
                            found = b;
                return found != nullptr;
            },
            u"the key row "_s + shape);
        return found;
    };
    lose(u"addHotkey"_s);
    t.tap(keyButton(u"free|A4"_s), u"A4's Choose Items"_s);
    GoodsSelector* chooser = nullptr;
    ASSERT_TRUE(t.waitUntil(
        [&] { return (chooser = t.findShown<GoodsSelector>()) && !chooser->loading() && chooser->total() > 0; },
        u"the chooser"_s));
    QWidget* pick = nullptr;
    for (KeloRadioCircle* mark : chooser->table()->findChildren<KeloRadioCircle*>())
        if (CashierTerminal::shownAndReachable(mark) &&
            (!pick || mark->mapToGlobal(QPoint()).y() < pick->mapToGlobal(QPoint()).y()))
            pick = mark;
    ASSERT_TRUE(pick);
    t.tap(pick->parentWidget(), u"the first weighed goods"_s);
    ASSERT_TRUE(t.waitUntil([&] { return chooser->selected().size() == 1; }, u"the goods chosen"_s));
    t.tapText(u"确定"_s);
    toast(changeTold);
    EXPECT_NE(keyButton(u"bound|A4"_s), nullptr) << "the keys read again show A4 bound";
    lose(u"hotkeyDelete"_s);
    t.tap(keyButton(u"bound|A1"_s), u"A1's Delete"_s);
    ASSERT_TRUE(t.waitText(u"确定要删除该商品吗？"_s)) << shown().toStdString();
    t.tapText(u"确定"_s);
    toast(changeTold);
    EXPECT_NE(keyButton(u"free|A1"_s), nullptr) << "the keys read again show A1 free";
    lose(u"uploadHotkeys"_s);
    sink.clear();
    t.tapText(u"上传热键至条码秤"_s);
    toast(uploadTold);
    EXPECT_TRUE(sink.lines().isEmpty());
    ASSERT_NO_FATAL_FAILURE(closeByIcon<BarcodeScaleHotkeysDialog>());

    // The scale deleted, lost: told, and the scales read again show it gone.
    lose(u"deviceDelete"_s);
    t.tap(scaleCardButton(u"前台条码秤A"_s, u"BarcodeScaleDelete"_s), u"the scale's Delete"_s);
    ASSERT_TRUE(t.waitText(u"确认要删除该设备吗？"_s)) << shown().toStdString();
    t.tapText(u"确定"_s);
    toast(changeTold);
    ASSERT_TRUE(
        t.waitUntil([&] { return t.findText(u"前台条码秤A"_s) == nullptr; }, u"the scale gone from the list"_s));
    EXPECT_EQ(scalesNamed(u"前台条码秤A"_s), 0);
    t.expectSettled(u"after the scale's changes"_s);
}

}  // namespace
}  // namespace kelo::scenario
