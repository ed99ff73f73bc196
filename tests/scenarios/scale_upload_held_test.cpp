// A store owner loads the front scale while it takes connections and answers
// none (switched off behind a switch that still takes them, or hung): the
// label that an edit sends and the goods uploaded right after go to it side
// by side, each line on a connection of its own, and while the scale holds
// them the till goes on: the goods dialog closes under its "上传中...", and
// a sale is rung up while the label is still going in. The scale answers
// nothing, so each upload ends failed on its own: the goods at their first
// line, told ("上传失败"), the label after all its lines, untold.
#include "scale_steps.h"
#include "scenario_test.h"

#include "pages/settings/hardware/barcode_scale/barcode_scale_manage.h"
#include "support/test_support.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_route_stack.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class ScaleUploadHeld : public WithLoopbackScale<> {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    static qsizetype firstLine(const QList<QByteArray>& lines, const char* start) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (lines[i].startsWith(start)) return i;
        return -1;
    }
};

TEST_F(ScaleUploadHeld, a_scale_that_answers_nothing_holds_its_own_uploads_and_not_the_till) {
    sink.setBehaviour([](int) { return loopback::ScaleSink::Hang; });
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openBarcodeScales(terminal()));

    // The front scale saved as it stands: its label goes to the scale,
    // whose first line the scale holds.
    terminal().tap(scaleCardButton(u"前台条码秤"_s, u"BarcodeScaleEdit"_s), u"the front scale's Edit"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<BarcodeScaleEditor>() != nullptr; },
                                     u"the editor"_s));
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return sink.held() == 1; }, u"the label's first line held"_s))
        << sink.lines().size();
    ASSERT_TRUE(sink.lines().first().startsWith("!0Z01A")) << sink.lines().first().toStdString();
    EXPECT_EQ(store().sent(u"api/application/v1/barcodeScale/editDevice"_s).size(), 1);

    // Its goods uploaded meanwhile: the first goods line reaches the scale
    // beside the label's, under "上传中...".
    terminal().tap(scaleCardButton(u"前台条码秤"_s, u"BarcodeScaleGoods"_s), u"the front scale's Goods"_s);
    ASSERT_TRUE(terminal().waitText(u"上传商品至条码秤"_s)) << shown().toStdString();
    terminal().tapText(u"上传商品至条码秤"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return firstLine(sink.lines(), "!0V") >= 0; },
                                     u"a goods line in the scale"_s))
        << QString::fromLatin1(sink.lines().join(' ')).toStdString();
    auto* layer = terminal().window()->findChild<KeloOverlayLayer*>();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->loadingText(), u"上传中..."_s);
    terminal().screenshot(u"goods_uploading_to_a_silent_scale"_s);

    // The till is not held: the dialog closes under the mark, whose upload
    // goes on and ends at its unanswered line, told.
    auto* dialog = terminal().findShown<BarcodeScaleGoodsDialog>();
    ASSERT_TRUE(dialog);
    KeloGlyphButton* close = nullptr;
    for (KeloGlyphButton* b : dialog->findChildren<KeloGlyphButton*>())
        if (CashierTerminal::shownAndReachable(b)) close = b;
    terminal().tap(close, u"the goods dialog's close icon under 上传中..."_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<BarcodeScaleGoodsDialog>() == nullptr; },
                                     u"the goods dialog closed"_s));
    EXPECT_FALSE(layer->isLoading()) << "the mark goes with its dialog";
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"上传失败"_s; }, u"the goods upload failed"_s));
    const QList<QByteArray> sent = sink.lines();
    EXPECT_EQ(std::count_if(sent.cbegin(), sent.cend(), [](const QByteArray& l) { return l.startsWith("!0V"); }), 1)
        << "the goods after the unanswered one are not sent";

    // A sale while the label's lines are still going in: back from the
    // scales' page to the settings, then the menu.
    auto* scales = terminal().findShown<BarcodeScaleManage>();
    ASSERT_TRUE(scales);
    auto* header = scales->findChild<KeloDrawerHeader*>(u"BarcodeScaleHeader"_s);
    ASSERT_TRUE(header);
    terminal().tap(header->backArea(), u"the scales page's back arrow"_s);
    ASSERT_NO_FATAL_FAILURE(menuFromTitleBar(terminal()));
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().size() == 1; }, u"the line in the bag"_s));

    // The label ends after all its lines, which went on around the goods
    // line: each waits out the scale's silence, so this takes their time.
    ASSERT_TRUE(terminal().waitUntil([&] { return sink.lines().size() == 5 && sink.openConnections() == 0; },
                                     u"the label's four lines, all ended"_s, 2 * kPatience))
        << QString::fromLatin1(sink.lines().join(' ')).toStdString();
    const QList<QByteArray> lines = sink.lines();
    EXPECT_GT(firstLine(lines, "!0Z21A"), firstLine(lines, "!0V")) << "the label's last line came after the goods line";
    EXPECT_EQ(terminal().bagLines().size(), 1);
    terminal().expectSettled(u"after the uploads"_s);
}

}  // namespace
}  // namespace kelo::scenario
