// The printer settings' changes whose answers are lost, through the real
// start-up against the demo store and its loopback printer:
// - a cloud printer added, the store saving it and its answer lost: the
//   printer read back (new since the save, of this terminal's equipment,
//   holding all it sent) settles it as added, listed once;
// - the same add lost before the store took it while another terminal adds
//   an identical printer of its own meanwhile: that printer is no proof, the
//   cashier is told the save is not confirmed, and the next Save reads the
//   printers first and adds this terminal's once;
// - a rename, a switch, a cleared queue and a delete lost after the store
//   took them: the list read again shows each made, and it is done; the
//   routing, a test print, a task reprinted and one deleted: the cashier is
//   told it is not confirmed and shown what the store holds (a setting may
//   be saved again); a printed task's report and the print log's upload go
//   again quietly with the next. Nothing is read as failed.
#include "another_terminal.h"
#include "printer_steps.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "support/lost_answers.h"

#include "pages/settings/printer/print_tasks.h"
#include "pages/settings/printer/printer_config_editor.h"
#include "pages/settings/printer/printer_dialogs.h"
#include "pages/settings/printer/printer_editor.h"
#include "pages/settings/printer/printer_manage.h"
#include "pages/settings/printer/state/printer_ls_rp.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_tap_area.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

QString printerCall(QStringView call) { return u"api/brand/v1/printer/store/"_s + call.toString(); }
const QString kPrinterSave = printerCall(u"brandPrinterSave");

class PrinterLost : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // The card of `name`, scrolled into view; null while none shows.
    PrinterCard* card(const QString& name) {
        for (PrinterCard* c : terminal().window()->findChildren<PrinterCard*>()) {
            if (c->record().name != name || !c->isVisibleTo(terminal().window())) continue;
            if (auto* list = terminal().window()->findChild<QScrollArea*>(u"PrinterListScroll"_s))
                list->ensureWidgetVisible(c, 0, 0);
            if (CashierTerminal::shownAndReachable(c)) return c;
        }
        return nullptr;
    }
    // The part `part` of the card of `name`, in view, tapped.
    void tapOnCard(const QString& name, const QString& part) {
        QWidget* w = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                PrinterCard* c = card(name);
                w = c ? c->part(part) : nullptr;
                if (!w) return false;
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                if (auto* list = terminal().window()->findChild<QScrollArea*>(u"PrinterListScroll"_s))
                    list->ensureWidgetVisible(w, 0, 0);
                return CashierTerminal::shownAndReachable(w);
            },
            part + u" of "_s + name))
            << shown().toStdString();
        terminal().tap(w, part + u" of "_s + name);
    }
    // The store's printers named `name`.
    QList<Json> printersNamed(const QString& name) {
        QList<Json> out;
        for (const Json& p : store().demo().area(u"printers"_s)[u"printers"].toArray())
            if (p[u"name"].toString() == name) out << p;
        return out;
    }
    // The configuration the store keeps of printer `id`.
    Json configOf(qint64 id) { return store().demo().area(u"printers"_s)[u"configs"][QString::number(id)]; }
    // This terminal's saves.
    qsizetype ourSaves() {
        qsizetype n = 0;
        for (const auto& r : store().sent(kPrinterSave)) n += fromTheOtherTerminal(r) ? 0 : 1;
        return n;
    }
    void openPrinters() {
        ASSERT_NO_FATAL_FAILURE(openPrinterSettings(terminal()));
        ASSERT_TRUE(terminal().waitUntil([&] { return card(u"前台小票机"_s) != nullptr; }, u"the printer cards"_s))
            << shown().toStdString();
        terminal().expectNotLoading(u"on the printer list"_s);
    }
    // Add: a cloud receipt printer named `name`, its number and key typed; Confirm.
    PrinterEditor* addCloudPrinter(const QString& name) {
        terminal().tapText(u"添加打印机"_s);
        EXPECT_TRUE(terminal().waitText(u"选择设备类型"_s)) << shown().toStdString();
        terminal().tapText(u"云打印机"_s);
        terminal().tapText(u"下一步"_s);
        PrinterEditor* editor = nullptr;
        EXPECT_TRUE(terminal().waitUntil([&] { return (editor = terminal().findShown<PrinterEditor>()) != nullptr; },
                                         u"the editor"_s));
        if (!editor) return nullptr;
        terminal().type(editor->findChild<KeloFormInput*>(u"PrinterEditorNameInput"_s), name);
        terminal().type(editor->findChild<KeloFormInput*>(u"PrinterEditorSnInput"_s), u"SN-7788"_s);
        terminal().type(editor->findChild<KeloFormInput*>(u"PrinterEditorKeyInput"_s), u"KEY-7788"_s);
        terminal().tapText(u"确定"_s);
        return editor;
    }
    // The alert asking `question`, confirmed; done once it has gone.
    void answerYes(const QString& question) {
        KeloAlertCustom* alert = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] {
                alert = terminal().findShown<KeloAlertCustom>();
                return alert && terminal().findText(question);
            },
            question))
            << shown().toStdString();
        QPointer<KeloAlertCustom> open(alert);
        terminal().tap(alert->footer()->confirmButton(), question + u" Confirm"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, question + u" gone"_s));
    }
    QString device() {
        return store().sent(kPrinterSave).isEmpty()
                   ? QString()
                   : QString::fromUtf8(store().sent(kPrinterSave).first().header("X-Device").value_or(QByteArray()));
    }
};

KELO_LOSES_ANSWERS(PrinterLost, a_printer_added_with_its_answer_lost_is_read_back_as_added_once,
                   {"POST", u"api/brand/v1/printer/store/brandPrinterSave"});
TEST_F(PrinterLost, a_printer_added_with_its_answer_lost_is_read_back_as_added_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openPrinters());
    injectFault(store(), "POST", kPrinterSave, StoreFault::dropped, {.storeActs = true});
    QPointer<PrinterEditor> editor(addCloudPrinter(u"云端小票"_s));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(terminal().waitUntil([&] { return !editor || !editor->isVisible(); },
                                     u"the editor closed on the printer read back"_s))
        << shown().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"操作成功"_s; }, u"Done"_s))
        << terminal().toast().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return card(u"云端小票"_s) != nullptr; }, u"the new printer's card"_s))
        << shown().toStdString();
    terminal().screenshot(u"printer_add_lost_read_back"_s);
    EXPECT_EQ(ourSaves(), 1) << "the add went twice";
    const QList<Json> held = printersNamed(u"云端小票"_s);
    ASSERT_EQ(held.size(), 1);
    // The proof read: the new printer itself, holding this terminal's equipment.
    const qint64 id = held[0][u"id"].toInt();
    bool readBack = false;
    for (const auto& r : store().sent(printerCall(u"brandPrinterGet")))
        readBack = readBack || r.queryValue(u"id") == QString::number(id);
    EXPECT_TRUE(readBack) << "the printer was not read back by its id";
    EXPECT_EQ(configOf(id)[u"equipmentNo"].toString(), device());
    terminal().expectSettled(u"after the printer read back"_s);
}

// Another terminal adds the same printer while this one's save is lost on
// its way: the store never took this one.
TEST_F(PrinterLost, another_terminals_identical_printer_is_no_proof_and_the_next_save_reads_first) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openPrinters());
    demo::DemoStore* demo = &store().demo();
    store().backend().addRule(
        {.method = "POST", .path = kPrinterSave, .times = 1, .respond = [demo](const fixture::RecordedRequest& r) {
             fixture::RecordedRequest other = r;
             for (auto& [name, value] : other.headers)
                 if (name.compare("X-Device", Qt::CaseInsensitive) == 0) value = kAnotherTerminalDevice;
             Json body = demo::DemoStore::body(r);
             Json data = body[u"data"];
             data.set(u"equipmentNo"_s, Json(QString::fromLatin1(kAnotherTerminalDevice)));
             body.set(u"data"_s, data);
             other.body = Json::write(body);
             (void)demo->respond(other);
             return fixture::FixtureReply{.action = fixture::FixtureAction::Drop};
         }});
    QPointer<PrinterEditor> editor(addCloudPrinter(u"云端小票"_s));
    ASSERT_TRUE(editor);
    ASSERT_TRUE(terminal().waitText(u"保存结果未知"_s)) << shown().toStdString();
    EXPECT_TRUE(shown().contains(u"门店现在没有保存下的这台打印机"_s)) << shown().toStdString();
    terminal().screenshot(u"printer_add_lost_another_terminals"_s);
    terminal().closeDialog(u"保存结果未知"_s, u"确定"_s);
    ASSERT_TRUE(editor && editor->isVisible()) << "the editor stays on what was typed";
    EXPECT_EQ(printersNamed(u"云端小票"_s).size(), 1) << "the other terminal's alone";
    // Save again: the printers read first, none of this terminal's: it goes.
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !editor || !editor->isVisible(); }, u"the editor closed"_s))
        << shown().toStdString();
    EXPECT_EQ(ourSaves(), 2);
    const QList<Json> held = printersNamed(u"云端小票"_s);
    ASSERT_EQ(held.size(), 2);
    QStringList equipment;
    for (const Json& p : held) equipment << configOf(p[u"id"].toInt())[u"equipmentNo"].toString();
    equipment.sort();
    QStringList expected{QString::fromLatin1(kAnotherTerminalDevice), device()};
    expected.sort();
    EXPECT_EQ(equipment, expected) << "one of each terminal";
    terminal().expectSettled(u"after the second save"_s);
}

KELO_LOSES_ANSWERS(PrinterLost, every_printer_change_whose_answer_is_lost_is_told_and_read_not_failed,
                   {"POST", u"api/brand/v1/printer/store/brandPrinterNameChange"},
                   {"POST", u"api/brand/v1/printer/store/brandPrinterChangeStatus"},
                   {"POST", u"api/brand/v1/printer/store/brandPrinterClear"},
                   {"POST", u"api/brand/v1/printer/store/brandPrinterGoodsSet"},
                   {"POST", u"api/brand/v1/printer/store/BrandPrinterLocalTest"},
                   {"POST", u"api/brand/v1/printer/store/brandPrinterDelete"},
                   {"POST", u"api/brand/v1/printer/store/brandPrinterTaskReprint"},
                   {"POST", u"api/brand/v1/printer/store/brandPrinterTaskDelete"},
                   {"POST", u"api/store/v1/store/local-printer-notify"},
                   {"POST", u"api/common/v1/log/logPrinterCollect"});
TEST_F(PrinterLost, every_printer_change_whose_answer_is_lost_is_told_and_read_not_failed) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openPrinters());
    auto& t = terminal();
    PrinterLsRp* printers = t.scope()->read(printerLsRpProvider);
    auto lose = [&](const QString& path) {
        injectFault(store(), "POST", path, StoreFault::dropped, {.storeActs = true});
    };
    auto toast = [&](const QString& text) {
        EXPECT_TRUE(t.waitUntil([&] { return t.toast().contains(text); }, text)) << t.toast().toStdString();
    };
    // Each change on a card: what it does, the store's record it leaves, and
    // the card the list shows afterwards.
    struct CardChange {
        const char* what;
        QString path;
        std::function<void()> ask;
        std::function<bool()> held;
        QString cardAfter;
    };
    const CardChange changes[] = {
        {"a rename", printerCall(u"brandPrinterNameChange"),
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnCard(u"前台小票机"_s, u"PrinterCardName"_s));
             KeloFormInput* input = nullptr;
             ASSERT_TRUE(t.waitUntil(
                 [&] {
                     return (input = t.window()->findChild<KeloFormInput*>(u"PrinterNameEditorInput"_s)) &&
                            CashierTerminal::shownAndReachable(input);
                 },
                 u"the name editor"_s));
             t.tap(input, u"the name field"_s);
             t.press(input, Qt::Key_End);
             t.type(input, u"A"_s);
             t.tapText(u"确定"_s);
         },
         [&] { return printersNamed(u"前台小票机A"_s).size() == 1; }, u"前台小票机A"_s},
        {"a printer switched on", printerCall(u"brandPrinterChangeStatus"),
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnCard(u"后厨驱动打印机"_s, u"PrinterCardToggle"_s));
             ASSERT_NO_FATAL_FAILURE(answerYes(u"您确定启用当前打印机吗？"_s));
         },
         [&] {
             return !printersNamed(u"后厨驱动打印机"_s).isEmpty() &&
                    printersNamed(u"后厨驱动打印机"_s)[0][u"status"].toInt() == 1;
         },
         u"后厨驱动打印机"_s},
        {"a cloud queue cleared", printerCall(u"brandPrinterClear"),
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnCard(u"外卖云打印机"_s, u"PrinterCardClearQueue"_s));
             ASSERT_NO_FATAL_FAILURE(answerYes(u"确定清空当前打印机的待打印队列吗？"_s));
         },
         [&] { return printersNamed(u"外卖云打印机"_s)[0][u"waitPrintNum"].toInt() == 0; }, u"外卖云打印机"_s},
        {"a printer deleted", printerCall(u"brandPrinterDelete"),
         [&] {
             ASSERT_NO_FATAL_FAILURE(tapOnCard(u"后厨驱动打印机"_s, u"PrinterCardEdit"_s));
             QWidget* del = nullptr;
             ASSERT_TRUE(t.waitUntil(
                 [&] {
                     return (del = t.window()->findChild<QWidget*>(u"PrinterEditorDelete"_s)) &&
                            CashierTerminal::shownAndReachable(del);
                 },
                 u"the editor's Delete"_s));
             t.tap(del, u"Delete"_s);
             ASSERT_NO_FATAL_FAILURE(answerYes(u"确定删除当前打印机吗？"_s));
         },
         [&] { return printersNamed(u"后厨驱动打印机"_s).isEmpty(); }, QString()},
    };
    for (const CardChange& c : changes) {
        SCOPED_TRACE(c.what);
        lose(c.path);
        const qsizetype before = store().sent(c.path).size();
        ASSERT_NO_FATAL_FAILURE(c.ask());
        ASSERT_TRUE(t.waitUntil([&] { return store().sent(c.path).size() == before + 1; }, u"the change sent"_s));
        // The list read again shows it made: it is done.
        ASSERT_TRUE(t.waitUntil([&] { return !printers->operating(); }, u"the change settled"_s));
        toast(u"操作成功"_s);
        EXPECT_TRUE(c.held()) << "the store did not do it";
        if (!c.cardAfter.isEmpty()) {
            EXPECT_TRUE(t.waitUntil([&] { return card(c.cardAfter) != nullptr; }, c.cardAfter + u"'s card"_s))
                << shown().toStdString();
        }
        t.expectNotLoading(u"after the lost change"_s);
        EXPECT_EQ(store().sent(c.path).size(), before + 1) << "sent again without the cashier";
    }
    // The deleted printer is gone from the list the store holds, its editor with it.
    EXPECT_TRUE(t.waitUntil([&] { return card(u"后厨驱动打印机"_s) == nullptr; }, u"the deleted card gone"_s));
    EXPECT_TRUE(t.waitUntil([&] { return t.findShown<PrinterEditor>() == nullptr; }, u"the editor closed"_s));

    // The routing: told, the editor keeps it; Confirm sets it again.
    lose(printerCall(u"brandPrinterGoodsSet"));
    ASSERT_NO_FATAL_FAILURE(tapOnCard(u"前台小票机A"_s, u"PrinterCardSettings"_s));
    PrinterConfigEditor* routing = nullptr;
    ASSERT_TRUE(t.waitUntil([&] { return (routing = t.findShown<PrinterConfigEditor>()) && routing->loaded(); },
                            u"the routing"_s));
    t.tapText(u"抖音渠道"_s);
    t.tapText(u"确定"_s);
    toast(u"未能确认打印设置是否已保存，可再次保存"_s);
    ASSERT_EQ(t.findShown<PrinterConfigEditor>(), routing) << "the routing editor stays";
    t.tapText(u"确定"_s);
    ASSERT_TRUE(t.waitUntil([&] { return store().sent(printerCall(u"brandPrinterGoodsSet")).size() == 2; },
                            u"the routing sent again"_s));
    ASSERT_TRUE(t.waitUntil([&] { return t.window()->findChild<PrinterConfigEditor*>() == nullptr; },
                            u"the routing editor closed"_s));
    EXPECT_EQ(store().demo().area(u"printers"_s)[u"routing"][u"9001"][u"orderChannel"].size(), 5);

    // A test print lost after the store sent it: told, and its print still says Connected.
    lose(printerCall(u"BrandPrinterLocalTest"));
    ASSERT_NO_FATAL_FAILURE(tapOnCard(u"前台小票机A"_s, u"PrinterCardTest"_s));
    toast(u"未能确认测试打印是否已发出，可再次测试"_s);
    ASSERT_TRUE(t.waitText(u"连接成功"_s, std::chrono::seconds(30))) << shown().toStdString();
    QTest::mouseClick(t.window()->windowHandle(), Qt::LeftButton, {}, QPoint(20, 680));
    ASSERT_TRUE(t.waitUntil([&] { return t.findShown<PrinterConnTester>() == nullptr; }, u"the tester closed"_s));

    // The failed prints: a reprint lost, told and read; its print's report lost
    // and sent again with the next; a delete lost, told and read.
    auto* page = t.findShown<SettingsPrinterManage>();
    ASSERT_NE(page, nullptr);
    t.tap(page->tabs()->findChildren<KeloTabItem*>()[2], u"the Failed Prints tab"_s);
    PrintTasks* failed = nullptr;
    ASSERT_TRUE(t.waitUntil([&] { return (failed = t.findShown<PrintTasks>()) && failed->tasks().size() >= 3; },
                            u"the failed prints"_s))
        << shown().toStdString();
    auto rowLink = [&](int row, const QString& name) {
        KeloTapArea* link = nullptr;
        EXPECT_TRUE(t.waitUntil(
            [&] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                if (QScrollArea* side = failed->table()->horizontalArea())
                    side->horizontalScrollBar()->setValue(side->horizontalScrollBar()->maximum());
                QWidget* line = failed->table()->rowWidget(row);
                link = line ? line->findChild<KeloTapArea*>(name) : nullptr;
                return link && CashierTerminal::shownAndReachable(link);
            },
            name + u" in view"_s));
        return link;
    };
    const QString notify = u"api/store/v1/store/local-printer-notify"_s;
    const qint64 first = failed->tasks()[0].taskId;
    lose(printerCall(u"brandPrinterTaskReprint"));
    lose(notify);
    t.tap(rowLink(0, u"PrintTasksRowReprint"_s), u"the first task's Reprint"_s);
    t.tapText(u"确定"_s);
    toast(u"未能确认操作是否完成，列表已显示现有的打印任务"_s);
    ASSERT_TRUE(t.waitUntil([&] { return !store().sent(notify).isEmpty(); }, u"the reprint's report"_s));
    // The next print reports both: the lost one again, the store's task printed.
    int next = -1;
    ASSERT_TRUE(t.waitUntil(
        [&] {
            for (int i = 0; i < failed->tasks().size() && next < 0; ++i)
                if (failed->tasks()[i].taskId != first && failed->table()->rowWidget(i)) next = i;
            return next >= 0;
        },
        u"another failed task"_s));
    const qint64 second = failed->tasks()[next].taskId;
    t.tap(rowLink(next, u"PrintTasksRowReprint"_s), u"the next task's Reprint"_s);
    t.tapText(u"确定"_s);
    ASSERT_TRUE(t.waitUntil(
        [&] {
            qsizetype reportsOfFirst = 0;
            for (const auto& r : store().sent(notify))
                reportsOfFirst += demo::DemoStore::body(r)[u"taskId"].toInt() == first;
            return reportsOfFirst == 2;
        },
        u"the lost report sent again"_s));
    EXPECT_NE(second, first);
    qsizetype deletable = -1;
    ASSERT_TRUE(t.waitUntil(
        [&] {
            for (int i = 0; i < failed->tasks().size() && deletable < 0; ++i)
                if (failed->table()->rowWidget(i) &&
                    failed->table()->rowWidget(i)->findChild<KeloTapArea*>(u"PrintTasksRowDelete"_s))
                    deletable = i;
            return deletable >= 0;
        },
        u"a task that may be deleted"_s));
    const qint64 gone = failed->tasks()[int(deletable)].taskId;
    lose(printerCall(u"brandPrinterTaskDelete"));
    t.tap(rowLink(int(deletable), u"PrintTasksRowDelete"_s), u"a task's Delete"_s);
    t.tapText(u"确定"_s);
    toast(u"未能确认操作是否完成，列表已显示现有的打印任务"_s);
    ASSERT_TRUE(t.waitUntil(
        [&] {
            for (const BrandPrinterTask& task : failed->tasks())
                if (task.taskId == gone) return false;
            return true;
        },
        u"the deleted task gone from the list read"_s));

    // The print log asked for by the store's push: lost, it goes again with the next ask.
    const QString logs = u"api/common/v1/log/logPrinterCollect"_s;
    lose(logs);
    ASSERT_TRUE(store().broker().publish(u"kelo-printer-log-1001-2001"_s, QByteArray("{}")));
    ASSERT_TRUE(t.waitUntil([&] { return store().sent(logs).size() == 1; }, u"the log uploaded"_s));
    // Asked again until the terminal, done with the lost one, uploads (an ask
    // while an upload runs is no second upload).
    for (int ask = 0; ask < 20 && store().sent(logs).size() < 2; ++ask) {
        ASSERT_TRUE(store().broker().publish(u"kelo-printer-log-1001-2001"_s, QByteArray("{}")));
        test::waitFor([&] { return store().sent(logs).size() == 2; }, std::chrono::milliseconds(500));
    }
    ASSERT_EQ(store().sent(logs).size(), 2) << "the log went no more after its answer was lost";
    EXPECT_EQ(store().demo().area(u"printers"_s)[u"logUploads"].size(), 2);
    t.expectSettled(u"after the lost printer changes"_s);
}

}  // namespace
}  // namespace kelo::scenario
