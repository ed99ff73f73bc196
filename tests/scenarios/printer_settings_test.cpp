// The printer settings through the real start-up on the demo store: from the
// title bar's "Printer", a LAN receipt printer that the search found on the
// store's loopback network is added through the picker and the editor (a
// name of blanks refused by the store and told, the editor kept), routed
// to Douyin orders as well, tested until "Connected" with the test print
// reaching that printer, and a failed task is reprinted from the failed
// prints tab, its job reaching the store's receipt printer. With the USB
// label printer on the bridge's device, a sale's label prints on it and its
// card reads "已连接".
#include "scenario_test.h"
#include "printer_steps.h"
#include "sale_steps.h"
#include "table_steps.h"

#include "loopback_printer/loopback_printer.h"
#include "pages/settings/printer/print_tasks.h"
#include "pages/settings/printer/printer_config_editor.h"
#include "pages/settings/printer/printer_dialogs.h"
#include "pages/settings/printer/printer_editor.h"
#include "pages/settings/printer/printer_manage.h"
#include "support/layout_check.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_tap_area.h"

#include <QRandomGenerator>
#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTemporaryDir>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

QString printerPath(const char16_t* call) { return u"api/brand/v1/printer/store/"_s + QString::fromUtf16(call); }

class PrinterSettings : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // The card of `name`, scrolled into view (the list is longer than the screen).
    PrinterCard* card(const QString& name) {
        for (PrinterCard* c : terminal().window()->findChildren<PrinterCard*>()) {
            if (c->record().name != name || !c->isVisibleTo(terminal().window())) continue;
            if (auto* list = terminal().window()->findChild<QScrollArea*>(u"PrinterListScroll"_s)) list->ensureWidgetVisible(c, 0, 0);
            if (CashierTerminal::shownAndReachable(c)) return c;
        }
        return nullptr;
    }
};

TEST_F(PrinterSettings, a_lan_printer_is_added_routed_and_tested_and_a_failed_task_is_reprinted) {
    // A printer not in the store's list yet, on the loopback network of the
    // store's own, to which the terminal's search is confined.
    const QString storeAddress = store().demo().options().printerAddress;
    const QString network = storeAddress.left(storeAddress.lastIndexOf(u'.'));
    QTemporaryDir sinkDir;
    loopback::LoopbackPrinter sink(sinkDir.path());
    QString sinkAddress;
    for (int attempt = 0; attempt < 40 && sinkAddress.isEmpty(); ++attempt) {
        const QString candidate = network + u'.' + QString::number(QRandomGenerator::global()->bounded(2, 250));
        if (candidate != storeAddress && sink.listen(9100, QHostAddress(candidate)).ok()) sinkAddress = candidate;
    }
    ASSERT_FALSE(sinkAddress.isEmpty()) << "no loopback address took the second printer";
    QStringList sinkJobs;
    QObject::connect(&sink, &loopback::LoopbackPrinter::jobWritten, [&](const QString&, const QString& text) { sinkJobs << text; });
    qputenv("KELO_PRINTER_LAN_DISCOVERY", (network + u".1"_s).toUtf8());

    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s));
    terminal().expectNotLoading(u"on the menu"_s);

    // The title bar's "Printer".
    ASSERT_NO_FATAL_FAILURE(openPrinterSettings(terminal()));
    ASSERT_TRUE(terminal().waitUntil([&] { return card(u"前台小票机"_s) != nullptr; }, u"the printer cards"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the printer list"_s);
    terminal().screenshot(u"printer_list"_s);

    // Add: LAN receipt printer, the found printer, the editor.
    terminal().tapText(u"添加打印机"_s);
    ASSERT_TRUE(terminal().waitText(u"选择设备类型"_s)) << shown().toStdString();
    terminal().tapText(u"局域网打印机"_s);
    terminal().tapText(u"下一步"_s);
    ASSERT_TRUE(terminal().waitText(u"选择局域网打印机"_s)) << shown().toStdString();
    PrinterPicker* picker = terminal().findShown<PrinterPicker>();
    ASSERT_NE(picker, nullptr);
    auto listed = [&] {
        for (int i = 0; i < picker->printers().size(); ++i)
            if (picker->rowText(i) == sinkAddress) return i;
        return -1;
    };
    // The search of the sign-in may still run: once more by "Scan Again" if need be.
    if (!test::waitFor([&] { return listed() >= 0; }, std::chrono::seconds(8))) {
        terminal().tap(terminal().window()->findChild<KeloTapArea*>(u"PrinterPickerRescan"_s), u"Scan Again"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return listed() >= 0; }, u"the found printer listed"_s)) << picker->countText().toStdString();
    }
    EXPECT_LT(picker->rowText(0).isEmpty() ? -1 : 0, picker->printers().size());
    for (int i = 0; i < picker->printers().size(); ++i) EXPECT_NE(picker->rowText(i), storeAddress) << "the listed printer is not offered";
    terminal().tapText(sinkAddress);
    terminal().tapText(u"下一步"_s);
    ASSERT_TRUE(terminal().waitText(u"添加局域网小票打印机"_s)) << shown().toStdString();
    PrinterEditor* editor = terminal().findShown<PrinterEditor>();
    ASSERT_NE(editor, nullptr);
    // The picked printer's name (its address) is the new printer's, and the
    // cashier adds to it: the tap selects the name (typing would replace it),
    // the End key puts the caret after it.
    auto* name = editor->findChild<KeloFormInput*>(u"PrinterEditorNameInput"_s);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), sinkAddress);
    // First a name of blanks: the editor lets it through, the store refuses
    // it, the cashier reads why and the editor stays with what was typed.
    const qsizetype printersBefore = store().demo().area(u"printers"_s)[u"printers"].size();
    terminal().tap(name, u"the name field"_s);
    // The name erased key by key (whether the tap selected it depends on
    // when the field took the focus), then the blanks typed.
    terminal().press(name, Qt::Key_End);
    for (qsizetype n = name->text().size(); n > 0; --n) terminal().press(name, Qt::Key_Backspace);
    ASSERT_TRUE(name->text().isEmpty()) << name->text().toStdString();
    terminal().type(name, u"   "_s);
    ASSERT_EQ(name->text(), u"   "_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"打印机名称不能为空"_s); }, u"the blank name told"_s))
        << terminal().toast().toStdString();
    terminal().screenshot(u"printer_blank_name_told"_s);
    terminal().expectNotLoading(u"after the refused printer"_s);
    ASSERT_EQ(terminal().findShown<PrinterEditor>(), editor) << shown().toStdString();
    EXPECT_EQ(name->text(), u"   "_s);
    ASSERT_EQ(store().sent(printerPath(u"brandPrinterSave")).size(), 1);
    EXPECT_EQ(store().sent(printerPath(u"brandPrinterSave"))[0].bodyJson().value()[u"data"][u"name"].toString(), u"   "_s);
    EXPECT_EQ(store().demo().area(u"printers"_s)[u"printers"].size(), printersBefore);
    // Put right: the address and " Bar2".
    terminal().press(name, Qt::Key_End);
    for (int i = 0; i < 3; ++i) terminal().press(name, Qt::Key_Backspace);
    terminal().type(name, sinkAddress + u" Bar2"_s);
    terminal().screenshot(u"printer_editor"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return card(sinkAddress + u" Bar2"_s) != nullptr; }, u"the new printer's card"_s)) << shown().toStdString();
    const auto saves = store().sent(printerPath(u"brandPrinterSave"));
    ASSERT_EQ(saves.size(), 2);
    EXPECT_EQ(store().demo().area(u"printers"_s)[u"printers"].size(), printersBefore + 1);
    const Json saved = saves[1].bodyJson().value()[u"data"];
    EXPECT_EQ(saved[u"ipAddress"].toString(), sinkAddress);
    EXPECT_EQ(saved[u"name"].toString(), sinkAddress + u" Bar2"_s);
    EXPECT_EQ(saved[u"deviceLocation"].toInt(), 1);
    EXPECT_EQ(saved[u"type"].toInt(), 0);
    EXPECT_EQ(saved[u"storeId"].toInt(), 2001);
    EXPECT_EQ(saved[u"kitchenAllPrint"].toInt(), 1);
    EXPECT_EQ(terminal().preferences()->getInt(u"KELO_PRINTER_LETTER_SPACING_"_s + sinkAddress), 10);
    PrinterCard* added = card(sinkAddress + u" Bar2"_s);
    const qint64 addedId = added->record().id;

    // Routing: Douyin orders too. The list may be made anew by a later
    // answer, so the card is looked up (and scrolled to) until its button shows.
    QWidget* settings = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        PrinterCard* c = card(sinkAddress + u" Bar2"_s);
        settings = c ? c->part(u"PrinterCardSettings"_s) : nullptr;
        if (!settings) return false;
        // The button itself in view, with the layouts the tap would settle
        // first already settled (cards above it can still grow a line).
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (auto* list = terminal().window()->findChild<QScrollArea*>(u"PrinterListScroll"_s))
            list->ensureWidgetVisible(settings, 0, 0);
        return CashierTerminal::shownAndReachable(settings);
    }, u"the new printer's Print Settings"_s));
    terminal().tap(settings, u"Print Settings"_s);
    ASSERT_TRUE(terminal().waitText(u"打印设置"_s)) << shown().toStdString();
    auto* routing = terminal().findShown<PrinterConfigEditor>();
    ASSERT_NE(routing, nullptr);
    ASSERT_TRUE(terminal().waitUntil([&] { return routing->loaded(); }, u"the routing loaded"_s));
    EXPECT_EQ(routing->config().orderChannel, (QList<qint64>{1, 2, 3, 5})) << "an empty source list loads as all but Douyin";
    terminal().tapText(u"抖音渠道"_s);
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(printerPath(u"brandPrinterGoodsSet")).isEmpty(); }, u"the routing sent"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().window()->findChild<PrinterConfigEditor*>() == nullptr; },
                                     u"the routing editor closed"_s));
    terminal().expectNotLoading(u"after the routing"_s);
    const auto routes = store().sent(printerPath(u"brandPrinterGoodsSet"));
    ASSERT_EQ(routes.size(), 1);
    const Json route = routes[0].bodyJson().value();
    EXPECT_EQ(route[u"orderChannel"].size(), 5);
    EXPECT_EQ(route[u"printerId"].toInt(), addedId);
    EXPECT_TRUE(QString::fromUtf8(routes[0].body).endsWith(u",\"storeId\":2001}"_s)) << routes[0].body.toStdString();

    // Test: the job reaches the new printer, the tester reads "Connected".
    added = card(sinkAddress + u" Bar2"_s);
    ASSERT_NE(added, nullptr);
    terminal().tap(added->part(u"PrinterCardTest"_s), u"Test"_s);
    ASSERT_TRUE(terminal().waitText(u"连接成功"_s, std::chrono::seconds(30))) << shown().toStdString();
    ASSERT_EQ(store().sent(printerPath(u"BrandPrinterLocalTest")).size(), 1);
    EXPECT_EQ(store().sent(printerPath(u"BrandPrinterLocalTest"))[0].bodyJson().value()[u"ipAddress"].toString(), sinkAddress);
    ASSERT_TRUE(terminal().waitUntil([&] { return !sinkJobs.isEmpty(); }, u"the test print on the new printer"_s));
    EXPECT_TRUE(sinkJobs.last().contains(u"打印测试"_s)) << sinkJobs.last().toStdString();
    terminal().screenshot(u"printer_tested"_s);
    // A tap beside the tester closes it.
    QTest::mouseClick(terminal().window()->windowHandle(), Qt::LeftButton, {}, QPoint(20, 680));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<PrinterConnTester>() == nullptr; }, u"the tester closed"_s));

    // A failed task of the store's label printer, reprinted: the label
    // prints, and the task leaves the failed list once the store has its
    // report, not before.
    auto* page = terminal().findShown<SettingsPrinterManage>();
    ASSERT_NE(page, nullptr);
    const auto tabs = page->tabs()->findChildren<KeloTabItem*>();
    ASSERT_EQ(tabs.size(), 3);
    terminal().tap(tabs[2], u"the Failed Prints tab"_s);
    PrintTasks* failed = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        failed = terminal().findShown<PrintTasks>();
        return failed && failed->failedOnly() && !failed->tasks().isEmpty();
    }, u"the failed prints"_s)) << shown().toStdString();
    EXPECT_EQ(store().sent(printerPath(u"brandPrinterTaskList")).last().queryValue(u"status"), u"2"_s);
    const qint64 taskId = failed->tasks().first().taskId;
    EXPECT_EQ(failed->tasks().first().printerName, u"效期标签机"_s);
    const qsizetype failedBefore = failed->tasks().size();
    // The table is wider than the screen: a finger drags it to its end,
    // where the printer's name reads whole beside the last columns.
    ASSERT_TRUE(terminal().waitUntil([&] { return failed->table()->rowWidget(0) != nullptr; }, u"the first failed task shown"_s));
    ASSERT_TRUE(dragTableToRightEnd(terminal(), failed->table())) << "the failed prints did not drag to their end";
    EXPECT_TRUE(cellReadsWhole(failed->table(), 0, u"效期标签机"_s));
    test::expectLayoutClean(failed, u"the failed prints at their end"_s);
    terminal().screenshot(u"failed_prints_dragged_to_the_end"_s);
    // The actions are the last column: the table scrolled to its end, again
    // while its layout is still widening it on a busy machine.
    KeloTapArea* reprint = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        if (QScrollArea* side = failed->table()->horizontalArea())
            side->horizontalScrollBar()->setValue(side->horizontalScrollBar()->maximum());
        QWidget* firstRow = failed->table()->rowWidget(0);
        reprint = firstRow ? firstRow->findChild<KeloTapArea*>(u"PrintTasksRowReprint"_s) : nullptr;
        return reprint && CashierTerminal::shownAndReachable(reprint);
    }, u"the first task's Reprint in view"_s));
    const qsizetype printedBefore = store().printed().size();
    terminal().tap(reprint, u"the first task's Reprint"_s);
    ASSERT_TRUE(terminal().waitText(u"确定补打当前任务吗?"_s)) << shown().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(printerPath(u"brandPrinterTaskReprint")).size() == 1; }, u"the reprint sent"_s));
    EXPECT_EQ(QString::fromUtf8(store().sent(printerPath(u"brandPrinterTaskReprint"))[0].body),
              u"{\"taskIds\":[%1]}"_s.arg(taskId));
    ASSERT_TRUE(terminal().waitUntil([&] { return store().printed().size() > printedBefore; }, u"the reprinted label"_s));
    ASSERT_FALSE(failed->tasks().isEmpty());
    EXPECT_EQ(failed->tasks().first().taskId, taskId) << "the list keeps what it loaded until it loads again";
    EXPECT_TRUE(store().printed().last().contains(u"补打标签"_s)) << store().printed().last().toStdString();
    const auto taskStatus = [&] {
        // The list's own query as the terminal sent it, for every status.
        fixture::RecordedRequest r = store().sent(printerPath(u"brandPrinterTaskList")).last();
        r.query.replace(u"status=2"_s, u"status=-1"_s).replace(QRegularExpression(u"pageSize=\\d+"_s), u"pageSize=100"_s);
        const auto reply = store().demo().respond(r);
        if (reply)
            for (const Json& task : reply->body[u"data"][u"list"].toArray())
                if (task[u"taskId"].toInt() == taskId) return task[u"status"].toInt();
        return qint64(-1);
    };
    ASSERT_TRUE(terminal().waitUntil([&] { return taskStatus() == 1; }, u"the store told it printed"_s))
        << taskStatus() << " " << [&] {
               QStringList sent;
               for (const auto& r : store().sent(u"api/store/v1/store/local-printer-notify"_s)) sent << QString::fromUtf8(r.body);
               return sent.join(u" ; ").toStdString();
           }();
    // Search loads the list again: the task printed is no longer a failed one.
    const qsizetype loads = store().sent(printerPath(u"brandPrinterTaskList")).size();
    terminal().tapText(u"搜索"_s);
    ASSERT_TRUE(terminal().waitUntil([&] {
        return store().sent(printerPath(u"brandPrinterTaskList")).size() > loads && !failed->tasks().isEmpty() &&
               failed->tasks().first().taskId != taskId;
    }, u"the failed list loaded again"_s)) << shown().toStdString();
    EXPECT_EQ(failed->tasks().size(), failedBefore - 1);
    for (const BrandPrinterTask& task : failed->tasks()) EXPECT_NE(task.taskId, taskId);
    terminal().expectSettled(u"after the printer settings"_s);
}

class UsbLabelPrinterSettings : public ScenarioTest {
protected:
    ScenarioStoreOptions storeOptions() const override { return {.usbLabelPrinter = true}; }
    QString shown() { return terminal().shownTexts().join(u" | "); }
};

TEST_F(UsbLabelPrinterSettings, the_usb_label_printer_whose_labels_print_reads_connected) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    ASSERT_NO_FATAL_FAILURE(payDueInCash(terminal()));
    ASSERT_TRUE(terminal().waitUntil([&] {
        for (const QString& label : store().usbPrinted())
            if (label.contains(u"珍珠奶茶"_s)) return true;
        return false;
    }, u"the sale's label on the USB printer"_s)) << store().usbPrinted().join(u"\n---\n").toStdString();

    // The store names the printer at the device its labels went to.
    const Json list = store().demo().printerList ? store().demo().printerList() : Json();
    QString address;
    for (const Json& p : list.toArray())
        if (p[u"name"].toString() == u"饮品标签机"_s) address = p[u"ipAddress"].toString();
    EXPECT_EQ(address, store().usbDevice());

    ASSERT_NO_FATAL_FAILURE(openPrinterSettings(terminal()));
    PrinterCard* label = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        label = nullptr;
        for (PrinterCard* c : terminal().window()->findChildren<PrinterCard*>())
            if (c->record().name == u"饮品标签机"_s && c->isVisibleTo(terminal().window())) label = c;
        return label && label->record().isConnect.value_or(false);
    }, u"the label printer connected"_s)) << shown().toStdString();
    auto* conn = label->findChild<QWidget*>(u"PrinterCardConnect"_s);
    ASSERT_NE(conn, nullptr);
    QStringList texts;
    for (QLabel* l : conn->findChildren<QLabel*>()) texts << l->text();
    if (auto* own = qobject_cast<QLabel*>(conn)) texts << own->text();
    EXPECT_TRUE(texts.contains(u"已连接"_s)) << texts.join(u", ").toStdString();
    terminal().screenshot(u"usb_label_printer_connected"_s);
    terminal().expectNotLoading(u"on the printer list"_s);
}

}  // namespace
}  // namespace kelo::scenario
