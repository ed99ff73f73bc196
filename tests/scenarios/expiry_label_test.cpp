// Expiry labels through the real start-up on the demo store: from the side
// menu's expiry-label entry Start Print is refused with nothing ticked and
// then with no printer chosen, a goods is ticked, the LAN label printer
// chosen and one label printed; the store receives the print request and the
// loopback printer the label. With the store's USB label printer on this
// machine, a label chosen for it prints on that device.
#include "scenario_test.h"

#include "services/printer/kelo_printer_manager.h"

#include "pages/expiry_label/expiry_label_page.h"
#include "pages/expiry_label/state/expiry_label_state.h"
#include "support/side_menu_steps.h"
#include "support/test_support.h"
#include "utils/clock.h"
#include "widgets/business/global_menu.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"

#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

class ExpiryLabelScenario : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // The page from the side menu, its goods and its template loaded.
    void openPage() {
        ASSERT_NO_FATAL_FAILURE(tapSideMenuEntry(terminal(), u"/expiry-label"_s));
        ASSERT_TRUE(terminal().waitRoute(u"/expiry-label"_s)) << terminal().route().toStdString();
        ASSERT_TRUE(terminal().waitUntil([&] {
            page = terminal().findShown<ExpiryLabelPage>();
            return page && page->listState()->state().list.size() == 20 && page->printState()->state().templ;
        }, u"the goods and the template"_s));
    }
    // The tick of the table's first goods (3001) tapped.
    void tickFirstGoods() {
        KeloCheckbox* firstRow = nullptr;
        for (KeloCheckbox* box : page->table()->findChildren<KeloCheckbox*>())
            if (CashierTerminal::shownAndReachable(box) && box->mapTo(page->table(), QPoint()).y() > 40 &&
                (!firstRow || box->mapTo(page->table(), QPoint()).y() < firstRow->mapTo(page->table(), QPoint()).y()))
                firstRow = box;
        ASSERT_NE(firstRow, nullptr);
        terminal().tap(firstRow, u"the first goods' tick"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return page->listState()->state().selectedIds.contains(3001); },
                                         u"the first goods ticked"_s));
    }
    // The printer `name` (id `id`) chosen in the printer selector; `shot` names its picture.
    void choosePrinter(const QString& name, qint64 id, const QString& shot = {}) {
        terminal().tap(page->printerRow(), u"the printer row"_s);
        ASSERT_TRUE(terminal().waitText(name)) << shown().toStdString();
        if (!shot.isEmpty()) terminal().screenshot(shot);
        terminal().tapText(name);
        terminal().tapText(u"确定"_s);
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return page->printState()->state().selectedPrinter && page->printState()->state().selectedPrinter->id == id; },
            u"the printer chosen"_s));
    }
    ExpiryLabelPage* page = nullptr;
};

TEST_F(ExpiryLabelScenario, a_ticked_goods_is_printed_on_the_loopback_label_printer) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openPage());
    terminal().screenshot(u"expiry_label_page"_s);
    const QString call = u"api/goods/v1/goods/expiry-label-print"_s;

    // Start Print with nothing ticked, then with no printer: each told, nothing asked of the store.
    terminal().tap(page->startButton(), u"Start Print with nothing ticked"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"请选择商品"_s; }, u"the goods asked for"_s))
        << terminal().toast().toStdString();
    EXPECT_TRUE(store().sent(call).isEmpty());

    ASSERT_NO_FATAL_FAILURE(tickFirstGoods());
    terminal().tap(page->startButton(), u"Start Print with no printer"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"请选择打印机"_s; }, u"the printer asked for"_s))
        << terminal().toast().toStdString();
    EXPECT_TRUE(store().sent(call).isEmpty());
    EXPECT_TRUE(page->listState()->state().selectedIds.contains(3001)) << "the tick was lost";

    ASSERT_NO_FATAL_FAILURE(choosePrinter(u"效期标签机"_s, 9005, u"expiry_label_printer_selector"_s));

    // The store renders the label when it is asked: made now on the
    // scenario's clock, expiring after the goods' four hours.
    const QDateTime before = Clock::now();
    terminal().tap(page->startButton(), u"Start Print"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(call).size() == 1; }, u"the print request"_s));
    const Json asked = store().sent(call).first().bodyJson().value();
    EXPECT_EQ(Json::write(asked[u"ids"]), "[3001]");
    EXPECT_EQ(asked[u"printerId"].toInt(), 9005);
    EXPECT_EQ(asked[u"paperType"].toInt(), 10);
    EXPECT_EQ(asked[u"number"].toInt(), 1);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"打印任务已加入队列"_s; }, u"the queued toast"_s));
    const auto labels = [&] {
        QStringList out;
        for (const QString& job : store().printed())
            if (job.contains(u"招牌珍珠奶茶"_s)) out << job;
        return out;
    };
    const bool printed = test::waitFor([&] { return !labels().isEmpty(); }, kPatience);
    if (!printed) terminal().failWithScreenshot(u"expiry_label_not_printed"_s, store().printed().join(u"\n---\n"));
    ASSERT_TRUE(printed);
    const QDateTime after = Clock::now();
    const QString label = labels().first();
    const auto stamped = [&](const QString& prefix, qint64 offsetSecs) {
        for (QDateTime at = before; at <= after.addSecs(60); at = at.addSecs(60))
            if (label.contains(prefix + at.addSecs(offsetSecs).toString(u"MM-dd HH:mm"_s))) return true;
        return false;
    };
    EXPECT_TRUE(stamped(u"制作:"_s, 0)) << label.toStdString();
    EXPECT_TRUE(stamped(u"到期:"_s, 4 * 3600)) << label.toStdString();
    EXPECT_TRUE(label.contains(u"保质期:4小时"_s)) << label.toStdString();
    terminal().screenshot(u"expiry_label_printed"_s);
    terminal().expectSettled(u"after the label"_s);
}

class UsbExpiryLabel : public ExpiryLabelScenario {
protected:
    ScenarioStoreOptions storeOptions() const override { return {.usbLabelPrinter = true}; }
};

// The store's USB label printer ("饮品标签机", found at the bridge's test
// device): a goods' label chosen for it reaches that device, as its test
// print and its reprints do.
TEST_F(UsbExpiryLabel, a_label_for_the_usb_label_printer_prints_on_its_device) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    // The print engine has found the USB printer and reads it connected.
    KeloPrinterManager* engine = terminal().scope()->read(keloPrinterManager);
    ASSERT_TRUE(terminal().waitUntil([&] {
        for (const StorePrinterRow& row : engine->printerList())
            if (row.id == 9002) return row.isConnect.value_or(false);
        return false;
    }, u"the USB label printer connected"_s));
    ASSERT_NO_FATAL_FAILURE(openPage());
    ASSERT_NO_FATAL_FAILURE(tickFirstGoods());
    ASSERT_NO_FATAL_FAILURE(choosePrinter(u"饮品标签机"_s, 9002));

    const QString call = u"api/goods/v1/goods/expiry-label-print"_s;
    terminal().tap(page->startButton(), u"Start Print"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(call).size() == 1; }, u"the print request"_s));
    EXPECT_EQ(store().sent(call).first().bodyJson().value()[u"printerId"].toInt(), 9002);
    const auto labels = [&] {
        QStringList out;
        for (const QString& job : store().usbPrinted())
            if (job.contains(u"招牌珍珠奶茶"_s)) out << job;
        return out;
    };
    const bool printed = test::waitFor([&] { return !labels().isEmpty(); }, kPatience);
    if (!printed)
        terminal().failWithScreenshot(u"usb_expiry_label_not_printed"_s,
                                      terminal().toast() + u"\n"_s + store().usbPrinted().join(u"\n---\n"));
    ASSERT_TRUE(printed);
    EXPECT_TRUE(labels().first().contains(u"保质期:4小时"_s)) << labels().first().toStdString();
    EXPECT_FALSE(terminal().toast().contains(u"打印异常"_s)) << terminal().toast().toStdString();
    terminal().expectSettled(u"after the USB label"_s);
}

}  // namespace
}  // namespace kelo::scenario
