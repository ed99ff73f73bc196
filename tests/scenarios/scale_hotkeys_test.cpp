// A store owner sets the front scale's hotkeys: from the scale's card the
// hotkeys dialog lists the keys the back-end keeps, a weighed goods is bound
// to a free key in the goods chooser, a bound key is deleted after its
// question, and the keys are uploaded into the scale, one line per bound key,
// as the back-end rendered them.
#include "desk_steps.h"
#include "scale_steps.h"
#include "scenario_test.h"

#include "pages/settings/hardware/barcode_scale/barcode_scale_manage.h"
#include "support/test_support.h"
#include "widgets/business/goods_selector.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_icon_glyph.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// One of the scale endpoints, by its last name.
QString scaleApi(QStringView name) { return u"api/application/v1/barcodeScale/"_s + name.toString(); }

// The front scale (127.0.0.1) answers on a port of this run.
class ScaleHotkeys : public WithLoopbackScale<> {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // The row button of `hotKey` as the dialog draws it now ("bound|A1" or "free|A4").
    static KeloButton* hotkeyButton(const QString& shape) {
        KeloButton* found = nullptr;
        for (QWidget* top : CashierTerminal::windows())
            for (KeloButton* b : top->findChildren<KeloButton*>())
                if (b->property("hotkeyShown").toString() == shape && CashierTerminal::shownAndReachable(b)) found = b;
        return found;
    }
    // The goods a key's row shows now, as its table draws it ("" for none shown).
    static QString goodsOfKey(const QString& hotKey) {
        for (QWidget* top : CashierTerminal::windows())
            for (auto* dialog : top->findChildren<BarcodeScaleHotkeysDialog*>())
                if (CashierTerminal::shownAndReachable(dialog))
                    for (int i = 0; i < dialog->table()->rowCount(); ++i)
                        if (dialog->table()->cellText(i, u"hotKey"_s) == hotKey)
                            return dialog->table()->cellText(i, u"goodsName"_s);
        return {};
    }
    bool waitGoodsOfKey(const QString& hotKey, const QString& name) {
        return terminal().waitUntil([&] { return goodsOfKey(hotKey) == name; }, hotKey + u" showing "_s + name);
    }
    // Closed by its icon, as a store owner leaves it.
    void closeHotkeys() {
        auto* dialog = terminal().findShown<BarcodeScaleHotkeysDialog>();
        ASSERT_TRUE(dialog);
        KeloGlyphButton* close = nullptr;
        for (KeloGlyphButton* b : dialog->findChildren<KeloGlyphButton*>())
            if (CashierTerminal::shownAndReachable(b)) close = b;
        ASSERT_TRUE(close);
        terminal().tap(close, u"the hotkeys dialog's close icon"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<BarcodeScaleHotkeysDialog>() == nullptr; },
                                         u"the hotkeys dialog closed"_s));
    }
    bool waitButton(const QString& shape) {
        return terminal().waitUntil([&] { return hotkeyButton(shape) != nullptr; }, u"the hotkey row "_s + shape);
    }
};

TEST_F(ScaleHotkeys, a_key_is_bound_one_deleted_and_the_bound_keys_go_into_the_scale) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openBarcodeScales(terminal()));
    QWidget* open = scaleCardButton(u"前台条码秤"_s, u"BarcodeScaleHotkeys"_s);
    ASSERT_TRUE(open) << shown().toStdString();
    terminal().tap(open, u"the front scale's Hotkeys"_s);

    // The keys as the back-end keeps them: A1 to A3 bound, A4 to A8 free.
    ASSERT_TRUE(terminal().waitText(u"1、热键根据商品PLU码对应，未设置PLU码的商品无法上传至条码秤。"_s)) << shown().toStdString();
    ASSERT_TRUE(waitButton(u"bound|A1"_s)) << shown().toStdString();
    ASSERT_TRUE(waitButton(u"free|A4"_s)) << shown().toStdString();
    EXPECT_TRUE(waitGoodsOfKey(u"A1"_s, u"散装红茶 1"_s));
    EXPECT_EQ(store().sent(scaleApi(u"hotkeysList")).last().queryValue(u"id").value_or(QString()), u"1"_s);
    terminal().screenshot(u"hotkeys_listed"_s);

    // A weighed goods bound to A4 in the chooser.
    terminal().tap(hotkeyButton(u"free|A4"_s), u"A4's Choose Items"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return visiblePage<GoodsSelector>() != nullptr; }, u"the chooser"_s));
    GoodsSelector* chooser = visiblePage<GoodsSelector>();
    ASSERT_TRUE(terminal().waitUntil([&] { return !chooser->loading() && chooser->total() > 0; }, u"the chooser's goods"_s));
    // A key holds a weighed goods: the chooser asks for those alone.
    EXPECT_EQ(store().sent(u"api/goods/v1/goods/get-list"_s).last().queryValue(u"type[]").value_or(QString()), u"2"_s);
    QHash<qint64, QString> names;
    for (const Json::Object& g : chooser->goods()) {
        qint64 id = 0;
        QString name;
        for (const auto& [k, v] : g) {
            if (k == u"id"_s) id = v.toInt();
            if (k == u"name"_s) name = v.toString();
        }
        names.insert(id, name);
    }
    // One goods for one key: a radio mark per row, the first row's tapped.
    QWidget* pick = nullptr;
    for (KeloRadioCircle* mark : chooser->table()->findChildren<KeloRadioCircle*>())
        if (CashierTerminal::shownAndReachable(mark) &&
            (!pick || mark->mapToGlobal(QPoint()).y() < pick->mapToGlobal(QPoint()).y()))
            pick = mark;
    ASSERT_TRUE(pick);
    terminal().tap(pick->parentWidget(), u"the first weighed goods"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return chooser->selected().size() == 1; }, u"the goods chosen"_s));
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(scaleApi(u"addHotkey")).isEmpty(); }, u"the key bound"_s));
    const Json bound = store().sent(scaleApi(u"addHotkey")).last().bodyJson().value();
    EXPECT_EQ(bound[u"id"].toInt(), 1);
    EXPECT_EQ(bound[u"hotKey"].toString(), u"A4"_s);
    const qint64 goodsId = bound[u"goodsId"].toInt();
    EXPECT_GT(goodsId, 0);
    ASSERT_TRUE(waitButton(u"bound|A4"_s)) << shown().toStdString();
    // The key's row names the goods as the chooser listed it.
    EXPECT_TRUE(waitGoodsOfKey(u"A4"_s, names.value(goodsId))) << goodsOfKey(u"A4"_s).toStdString();

    // A1 deleted after its question: its row offers a goods again.
    terminal().tap(hotkeyButton(u"bound|A1"_s), u"A1's Delete"_s);
    ASSERT_TRUE(terminal().waitText(u"确定要删除该商品吗？"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(waitButton(u"free|A1"_s)) << shown().toStdString();
    ASSERT_EQ(store().sent(scaleApi(u"hotkeyDelete")).size(), 1);
    EXPECT_EQ(store().sent(scaleApi(u"hotkeyDelete")).last().bodyJson().value()[u"id"].toInt(), 701);

    // Uploaded: one line for each bound key (A2, A3, A4), each sent to the scale whole.
    sink.clear();
    terminal().tapText(u"上传热键至条码秤"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"上传成功"_s; }, u"the keys uploaded"_s));
    EXPECT_EQ(store().sent(scaleApi(u"uploadHotkeys")).last().bodyJson().value()[u"id"].toInt(), 1);
    ASSERT_TRUE(terminal().waitUntil([&] { return sink.lines().size() == 3; }, u"three lines in the scale"_s));
    EXPECT_EQ(sink.lines(), (QList<QByteArray>{"!0LA2A102B", "!0LA3A103B", "!0LA4A" + QByteArray::number(goodsId % 1000) + "B"}));
    for (const QByteArray& frame : sink.frames()) EXPECT_EQ(frame.right(3), QByteArray("\r\n\x03"));
    EXPECT_TRUE(terminal().waitUntil(
        [&] {
            const QStringList texts = terminal().shownTexts();
            return std::any_of(texts.begin(), texts.end(), [](const QString& t) { return t.startsWith(u"上次上传时间："_s); });
        },
        u"the last upload's time"_s))
        << shown().toStdString();
    terminal().screenshot(u"hotkeys_uploaded"_s);
    ASSERT_NO_FATAL_FAILURE(closeHotkeys());
}

TEST_F(ScaleHotkeys, a_scale_that_refuses_the_lines_fails_the_upload_and_says_so) {
    sink.setBehaviour([](int) { return loopback::ScaleSink::Refuse; });
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openBarcodeScales(terminal()));
    QWidget* open = scaleCardButton(u"前台条码秤"_s, u"BarcodeScaleHotkeys"_s);
    ASSERT_TRUE(open);
    terminal().tap(open, u"the front scale's Hotkeys"_s);
    ASSERT_TRUE(waitButton(u"bound|A1"_s)) << shown().toStdString();
    terminal().tapText(u"上传热键至条码秤"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"上传失败"_s; }, u"the failure told"_s))
        << terminal().toast().toStdString();
    EXPECT_TRUE(hotkeyButton(u"bound|A1"_s)) << "the list stays as it was";
    ASSERT_NO_FATAL_FAILURE(closeHotkeys());
}

}  // namespace
}  // namespace kelo::scenario
