// The printer settings screens against a fixture back-end and a print
// engine of their own: the cards' fallbacks, the editor's defaults, checks
// and line spacing, the pickers' hook and selection, the tester's outcomes
// (a refusal, a late result, none at all), the task list's paging and
// stale answers, the notice's one reprint, the routing editor's rules and
// the device list; screenshots of every screen in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "support/cashier.h"
#include "support/clock_guard.h"
#include "support/layout_check.h"

#include <QScrollArea>
#include "pages/settings/printer/print_tasks.h"
#include "pages/settings/printer/printer_config_editor.h"
#include "pages/settings/printer/printer_dialogs.h"
#include "pages/settings/printer/printer_editor.h"
#include "pages/settings/printer/printer_manage.h"
#include "pages/settings/printer/state/printer_ls_rp.h"
#include "provider/app_wide/app_state_providers.h"
#include "services/printer/kelo_printer_api.h"
#include "services/printer/kelo_printer_manager.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_text_controller.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Wraps data in the back-end's success answer. A default Json() is passed where a change is
// accepted without returning anything.
Json printerEnvelope(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

// Builds one printer as the back-end lists it. Without further arguments it is brand 0 and type 0
// with no queue length, which is enough for a LAN printer in most tests.
Json printerRowJson(qint64 id, qint64 location, const QString& address, const QString& name, qint64 brand = 0,
                    std::optional<qint64> waiting = std::nullopt, qint64 type = 0) {
    Json row = Json::object({{"createTime", "2026-12-01 09:00:00"}, {"deviceLocation", location}, {"id", id},
                             {"ipAddress", address}, {"name", name}, {"paperType", 0}, {"printerBrandString", ""},
                             {"printerBrand", brand}, {"printerType", Json::array({})},
                             {"printTypeLs", Json::array({Json::object({{"name", "外卖订单小票"}, {"printNum", 2}}),
                                                          Json::object({{"name", "堂食订单小票"}, {"printNum", 1}})})},
                             {"status", 1}, {"type", type}, {"typeString", ""}});
    // The queue length is left out when not given, because a missing value and a value of 0 are
    // separate inputs for the card.
    if (waiting) row.set(u"waitPrintNum"_s, *waiting);
    return row;
}

// Builds one print task. Status 2 also gets a remark, as a failed task has a reason to show, and
// the location is left out when it is not given.
Json printerTaskJson(qint64 id, qint64 status, std::optional<qint64> location, const QString& orderNo = u"SO1"_s) {
    Json t = Json::object({{"taskId", id}, {"status", status}, {"createTime", "2026-12-18 10:00:00"},
                           {"orderChannelText", "收银台"}, {"orderDisplayNo", "101"}, {"orderNo", orderNo},
                           {"printerName", "前台小票机"}, {"printType", 4}, {"printTypeText", "堂食订单小票"},
                           {"remark", status == 2 ? "缺纸" : ""}, {"statusText", ""}, {"printerId", 1},
                           {"scheduledPrintTime", ""}, {"orderChannel", 3}});
    if (location) t.set(u"deviceLocation"_s, *location);
    return t;
}

// Puts a real print engine behind the screens, with its list answered by the fixture back-end and
// its host calls recorded. Tests drive widgets through the navigator and then check the requests
// sent, the toast, the open dialogs and the engine's rows.
class PrinterSettingsTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        // The scale is given the same size as the window shown next, so the pixel figures in the
        // tests below belong to a 1024 by 768 screen.
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        PrinterEnvironment env;
        env.deviceId = [] { return u"dev-7"_s; };
        env.preferences = [this] { return prefs.get(); };
        env.isInitialised = [] { return true; };
        // The list request goes through the real API class to the fixture back-end, which is what
        // makes it countable with sent().
        env.printerListGet = [](const PrinterListReq& req) { return KeloPrinterApi().printerListGet(req); };
        // Neither file exists in the temporary directory, so no USB bridge or driver server of the
        // machine running the tests is used.
        env.usbLibrary = dir.filePath(u"no-bridge.so"_s);
        env.driverServer = dir.filePath(u"no-cups.sock"_s);
        env.connectInitDelay = 1ms;
        env.receiptInterval = 1h;
        // Each host call is recorded as the method, a space and its arguments, and answered at
        // once with hostReply. The reply is read at the time of the call, so a test can set a
        // refusal just before it.
        env.invokeHost = [this](const QString& method, const Json& args) {
            hostCalls << method + u' ' + QString::fromUtf8(Json::write(args));
            return Future<Result<Json>>::ready(Json(hostReply));
        };
        manager = std::make_shared<KeloPrinterManager>(env);
        // The override must come before the first read of printerLsRpProvider, whose notifier
        // takes its manager from the scope when it is created.
        scope.overrideWith(keloPrinterManager, manager);
        // The default list has one LAN, one cloud and one driver printer, in that order. Tests
        // rely on first() being the LAN printer with id 1, and on the cloud printer having 3 jobs
        // waiting.
        answerPrinters({printerRowJson(1, 1, u"127.0.0.9"_s, u"前台小票机"_s), printerRowJson(2, 0, u""_s, u"外卖云打印机"_s, 0, 3),
                        printerRowJson(3, 2, u"DriverName:Kitchen"_s, u"后厨驱动打印机"_s, 3)});
    }
    void TearDown() override {
        while (navigator->dialogCount() > 0) navigator->pop();
        // Popped dialogs are deleted here, while the scope and the engine still exist. The engine
        // is released last, after the screens that use it are gone.
        test::flushDeletes();
        BagScreenTest::TearDown();
        manager.reset();
    }
    void answerPrinters(Json::Array rows) {
        // Braced initialisers run from left to right, so the size is read before rows is moved
        // from; with the two entries swapped, count would be taken from a moved-from list.
        backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterList"_s,
                         .body = printerEnvelope(Json::object({{"count", qint64(rows.size())}, {"list", Json(std::move(rows))}}))});
    }
    // A printer's routing that shows every selector row and the set-meal cut.
    void answerRoutingWithEveryRow() {
        // The values are picked for the rows they bring up: deskType 2 with one area, areaCodeType
        // 1 with one point, and splitMethod 3, which lets packageSplitMethod stay at 1. Order
        // channels 1 and 3 leave room for a test to add another.
        backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterGoodsGet"_s,
                         .body = printerEnvelope(Json::object({{"cashierEquipment", 1}, {"cashierEquipmentIds", Json::array({"dev-7"})},
                                                               {"orderChannel", Json::array({1, 3})}, {"deskType", 2},
                                                               {"deskValue", Json::array({11})}, {"areaCodeType", 1},
                                                               {"areaCodeData", Json::array({1})}, {"goodsCateIds", Json::array()},
                                                               {"goodsIds", Json::array()}, {"printerGoodsType", 0},
                                                               {"splitMethod", 3}, {"packageSplitMethod", 1}, {"printTextType", 0}}))});
    }
    // The first read creates the notifier and starts its fetch; later reads return the same one.
    // It waits for a non-empty list, so it isn't for a store without printers.
    PrinterLsRp* loaded() {
        PrinterLsRp* rp = scope.read(printerLsRpProvider);
        EXPECT_TRUE(test::waitFor([&] { return !rp->state().isEmpty(); }));
        return rp;
    }
    template <typename W>
    W* openDialog(W* dialog) {
        // The 300 ms after showing let the dialog open and lay itself out before a test taps in
        // it. The pointer is handed back with its own type and is good until the dialog is popped.
        KeloNavigator::showDialog(host, dialog);
        test::spin(300ms);
        return dialog;
    }
    QString toast() const { return navigator->overlay()->toastText(); }
    // Confirms the alert on top (a real dialog of the kit).
    bool confirmTop() {
        // The alert may open a little after the call that asks for it, hence the wait. On a
        // time-out the result is false, so a caller's ASSERT_TRUE stops the test instead of
        // tapping a null dialog.
        if (!test::waitFor([&] { return qobject_cast<KeloAlertCustom*>(navigator->topRoute()) != nullptr; })) return false;
        auto* alert = qobject_cast<KeloAlertCustom*>(navigator->topRoute());
        test::tap(alert->footer()->confirmButton());
        test::spin(50ms);
        return true;
    }
    QList<fixture::RecordedRequest> sent(const QString& path) const { return backend.requestsTo(path); }
    void shot(const QString& name, QWidget* what = nullptr) { saveShot(name, what); }
    static QList<AppLocale> locales() { return {AppLocale::zh, AppLocale::en}; }
    static QString lang(AppLocale l) { return l == AppLocale::en ? u"en"_s : u"zh"_s; }

    std::shared_ptr<KeloPrinterManager> manager;
    QStringList hostCalls;
    // The reply counts as a connection made. The USB picker test replaces it to see what a refusal
    // does.
    QString hostReply = u"connect success"_s;
};

}  // namespace

TEST_F(PrinterSettingsTest, cards_follow_the_rows_fallbacks) {
    struct Case {
        qint64 location, brand;
        QString address;
        std::optional<qint64> waiting;
        QString key;
        bool driver, clear, test, connect;
    };
    // The first two rows differ in the queue alone: 3 waiting jobs bring the clear button, 0 does
    // not. The fourth has 3 waiting too but is on the LAN, so it gets no clear button. An address
    // that begins with the driver prefix is a driver printer, while the same prefix after "usb:"
    // is not. Location 9 with brand -1 falls back to "other" and the test button alone.
    const Case cases[] = {
        {0, 0, u""_s, 3, u"feie"_s, false, true, false, false},
        {0, 0, u""_s, 0, u"feie"_s, false, false, false, false},
        {0, 1, u""_s, std::nullopt, u"xy"_s, false, false, false, false},
        {1, 0, u"10.0.0.2"_s, 3, u"other"_s, false, false, true, false},
        {1, 3, u"10.0.0.2"_s, std::nullopt, u"yly"_s, false, false, true, false},
        {2, 7, u"DriverName:Q"_s, std::nullopt, u"other"_s, true, false, true, true},
        {2, 0, u"usb:DriverName:Q"_s, std::nullopt, u"other"_s, false, false, true, true},
        {9, -1, u""_s, std::nullopt, u"other"_s, false, false, true, false},
    };
    PrinterLsRp* rp = loaded();
    for (const Case& c : cases) {
        const Result<BrandPrinterList> row =
            BrandPrinterList::fromJson(printerRowJson(5, c.location, c.address, u"P"_s, c.brand, c.waiting));
        // A row that fails to parse would make every check after it read an empty result, so the
        // test stops here.
        ASSERT_TRUE(row);
        EXPECT_EQ(printerCardBrandKey(*row), c.key) << c.location << ' ' << c.brand;
        EXPECT_EQ(printerCardTypeLine(*row).startsWith(t().settings.printer.list.driverPrefix), c.driver) << c.address.toStdString();
        // The card is built on its own, outside a list. part() gives null for a button the card
        // does not have, so the three checks are about existence and not about visibility.
        PrinterCard card(*row, rp);
        EXPECT_EQ(card.part(u"PrinterCardClearQueue"_s) != nullptr, c.clear);
        EXPECT_EQ(card.part(u"PrinterCardTest"_s) != nullptr, c.test);
        EXPECT_EQ(card.part(u"PrinterCardConnect"_s) != nullptr, c.connect);
    }
}

// A store without printers is told so in the list's own words; the end row
// ("No more orders") follows cards only, in either language.
TEST_F(PrinterSettingsTest, an_empty_printer_list_says_it_has_no_printer_and_the_end_row_follows_cards_only) {
    for (AppLocale locale : locales()) {
        SCOPED_TRACE(lang(locale).toStdString());
        LocaleSettings::instance().setLocale(locale);
        for (bool none : {true, false}) {
            if (none) answerPrinters({});
            else answerPrinters({printerRowJson(1, 1, u"127.0.0.9"_s, u"前台小票机"_s)});
            // The count is taken before the page is built, because the notifier in the scope may
            // still hold the previous round's list. A newer request together with the right number
            // of cards shows that this round's answer is on screen.
            const qsizetype asked = sent(u"api/brand/v1/printer/store/brandPrinterList"_s).size();
            auto* page = place(new SettingsPrinterManage(host), true);
            page->setFixedSize(1024, 768);
            auto* list = page->findChild<PrinterList*>();
            ASSERT_NE(list, nullptr);
            ASSERT_TRUE(test::waitFor([&] {
                return sent(u"api/brand/v1/printer/store/brandPrinterList"_s).size() > asked && list->cards().size() == (none ? 0 : 1);
            }));
            test::spin(100ms);
            QWidget* empty = list->findChild<QWidget*>(u"PrinterListEmpty"_s);
            ASSERT_NE(empty, nullptr);
            // The empty text's widget exists in both rounds, as the assertion above requires, so
            // its visibility is what has to follow the list.
            EXPECT_EQ(empty->isVisible(), none);
            EXPECT_EQ(bool(test::showsText(list, t().settings.printer.list.empty)), none);
            EXPECT_EQ(bool(test::showsText(list, t().settings.printer.list.noMore)), !none) << "the end row under the cards only";
            if (none) shot(u"printer_list_empty_"_s + lang(locale));
            // The page is deleted within the round, so the next one starts with a list and a
            // request of its own.
            delete page;
            test::flushDeletes();
        }
    }
}

TEST_F(PrinterSettingsTest, a_status_change_edits_its_card_without_a_reload_and_a_second_tap_sends_nothing) {
    LocaleSettings::instance().setLocale(AppLocale::en);
    auto* list = place(new PrinterList(host), true);
    list->setFixedSize(1024, 700);
    PrinterLsRp* rp = loaded();
    ASSERT_TRUE(test::waitFor([&] { return list->cards().size() == 3; }));
    // This pointer is kept to compare with the card found after the change; the same address means
    // that the card was updated and not replaced.
    PrinterCard* first = list->card(1);
    // The state line reads the state; the toggle reads as its table row words it ("Disabled" / "Enable").
    auto texts = [&] {
        // The card is looked up again on each call, so a replaced card would be read as well. If a
        // part is missing the result is a pair of empty strings, which matches none of the
        // expected texts.
        auto* status = qobject_cast<QLabel*>(list->card(1)->part(u"PrinterCardStatus"_s));
        auto* toggle = qobject_cast<KeloButton*>(list->card(1)->part(u"PrinterCardToggle"_s));
        return status && toggle ? std::pair{status->text(), toggle->text()} : std::pair<QString, QString>{};
    };
    EXPECT_EQ(texts(), std::pair(u"Enabled"_s, u"Disabled"_s));
    // confirmTop() spins for 50 ms after its tap, so the answer takes 100 ms. With a quicker one
    // the first change could be over before the second is confirmed, and both would be sent.
    backend.addRule({.method = "POST", .path = u"api/brand/v1/printer/store/brandPrinterChangeStatus"_s,
                     .body = printerEnvelope(Json()), .delay = 100ms});
    const qsizetype loads = sent(u"api/brand/v1/printer/store/brandPrinterList"_s).size();
    first->tapStatus();
    ASSERT_TRUE(confirmTop());
    // The second change is asked for and confirmed like the first. It is turned away by the
    // notifier's busy flag, not by the card or the alert.
    first->tapStatus();
    ASSERT_TRUE(confirmTop());
    ASSERT_TRUE(test::waitFor([&] { return list->card(1)->record().status == 0; }));
    // The extra 200 ms give a wrongly sent second request time to arrive before the requests are
    // counted.
    test::spin(200ms);
    EXPECT_EQ(sent(u"api/brand/v1/printer/store/brandPrinterChangeStatus"_s).size(), 1);
    // No further list request means that the card took its new status from the edited row.
    EXPECT_EQ(sent(u"api/brand/v1/printer/store/brandPrinterList"_s).size(), loads);
    EXPECT_EQ(list->card(1), first) << "the same card, rebuilt in place";
    EXPECT_EQ(texts(), std::pair(u"Disabled"_s, u"Enable"_s));
    // The engine's row is checked besides the card, because printing reads the engine's list and
    // not the screen.
    EXPECT_EQ(manager->printerList().first().status, 0);
    EXPECT_FALSE(rp->operating());
}

// A card's buttons are kept across a new record of its printer: Print
// Settings held while the printer list answers with the printer's queue and
// name changed opens the routing once, and the card shows the new record.
TEST_F(PrinterSettingsTest, a_card_button_held_while_its_printer_changes_lands_once) {
    auto* list = place(new PrinterList(host), true);
    list->setFixedSize(1024, 700);
    PrinterLsRp* rp = loaded();
    ASSERT_TRUE(test::waitFor([&] { return list->cards().size() == 3; }));
    test::settleInput();
    PrinterCard* card = list->card(1);
    auto* settings = qobject_cast<KeloButton*>(card->part(u"PrinterCardSettings"_s));
    ASSERT_NE(settings, nullptr);
    // Printer 1 comes back with a new name and 4 waiting jobs, while the other two stay as they
    // were. The changed name is also how the test knows that the new list has reached the card.
    answerPrinters({printerRowJson(1, 1, u"127.0.0.9"_s, u"前台小票机二号"_s, 0, 4), printerRowJson(2, 0, u""_s, u"外卖云打印机"_s, 0, 3),
                    printerRowJson(3, 2, u"DriverName:Kitchen"_s, u"后厨驱动打印机"_s, 3)});
    // The button is pressed, the list is fetched, and the release follows once the card shows the
    // new name. A card that rebuilt its buttons on a new record would lose the press.
    const test::Pressed pressed = test::pressAcross(settings, [&] { rp->fetch(); }, [&] {
        return list->card(1) && list->card(1)->record().name == u"前台小票机二号"_s;
    });
    EXPECT_TRUE(pressed.kept) << "the button under the finger was made anew";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(list->card(1), card);
    EXPECT_TRUE(qobject_cast<PrinterConfigEditor*>(navigator->topRoute())) << "the held Print Settings opens the routing";
}

// Checks the records an editor starts from and then the validation messages, both without opening
// a dialog.
TEST_F(PrinterSettingsTest, the_editor_starts_with_the_defaults_and_checks_in_order) {
    BrandPrinter receipt = newPrinterRecord(KeloPrinterDeviceLocation::net, KeloPrinterType::esc, u"A"_s, u"dev-7"_s);
    int on = 0;
    // Each template row names two members of the printer record, its print flag and its number of
    // copies. The sum counts the rows with both at 1; an unset flag is read as 0 and would lower
    // it below 28.
    for (const PrinterTemplateRow& row : printerReceiptTemplates()) on += (receipt.*row.print).value_or(0) == 1 && (receipt.*row.copies) == 1;
    EXPECT_EQ(printerReceiptTemplates().size(), 28);
    EXPECT_EQ(on, 28);
    EXPECT_EQ(receipt.paperType, 0);
    EXPECT_EQ(receipt.eatInPrintScene, 0);
    // A label printer starts from other defaults than a receipt printer: paper type 10 instead of
    // 0, the tag on and the weight tag off.
    const BrandPrinter label = newPrinterRecord(KeloPrinterDeviceLocation::usb, KeloPrinterType::tsc, u""_s, u"dev-7"_s);
    EXPECT_EQ(label.paperType, 10);
    EXPECT_EQ(label.tagPrint, 1);
    EXPECT_EQ(label.weightTagPrint, 0);

    const auto& tr = t().settings.printer.editor;
    struct Case {
        KeloPrinterDeviceLocation location;
        KeloPrinterType type;
        QString name, ip, sn, key;
        qint64 brand;
        bool orderTypes;
        std::optional<QString> message;
    };
    // The cases show the order of the checks. A missing name is reported although the address is
    // good. Then a LAN address must have four numeric parts up to 255, so 256, three parts and
    // letters are turned down. For a cloud printer the serial number comes next, worded as a
    // terminal number for brand 3, and then the KEY, which brands 0 and 2 need and brands 1 and 3
    // do not.
    const Case cases[] = {
        {KeloPrinterDeviceLocation::net, KeloPrinterType::esc, u""_s, u"1.2.3.4"_s, {}, {}, 0, true, tr.nameRequired},
        {KeloPrinterDeviceLocation::net, KeloPrinterType::esc, u"A"_s, u"256.1.1.1"_s, {}, {}, 0, true, tr.invalidIp},
        {KeloPrinterDeviceLocation::net, KeloPrinterType::esc, u"A"_s, u"1.1.1"_s, {}, {}, 0, true, tr.invalidIp},
        {KeloPrinterDeviceLocation::net, KeloPrinterType::esc, u"A"_s, u"a.b.c.d"_s, {}, {}, 0, true, tr.invalidIp},
        {KeloPrinterDeviceLocation::net, KeloPrinterType::esc, u"A"_s, u"192.168.1.20"_s, {}, {}, 0, true, std::nullopt},
        {KeloPrinterDeviceLocation::online, KeloPrinterType::esc, u"A"_s, {}, u""_s, {}, 3, true, tr.terminalNoRequired},
        {KeloPrinterDeviceLocation::online, KeloPrinterType::esc, u"A"_s, {}, u""_s, {}, 0, true, tr.snRequired},
        {KeloPrinterDeviceLocation::online, KeloPrinterType::esc, u"A"_s, {}, u"SN"_s, u""_s, 0, true, tr.keyRequired},
        {KeloPrinterDeviceLocation::online, KeloPrinterType::esc, u"A"_s, {}, u"SN"_s, u""_s, 2, true, tr.keyRequired},
        {KeloPrinterDeviceLocation::online, KeloPrinterType::esc, u"A"_s, {}, u"SN"_s, u""_s, 1, true, std::nullopt},
        {KeloPrinterDeviceLocation::online, KeloPrinterType::esc, u"A"_s, {}, u"SN"_s, u""_s, 3, true, std::nullopt},
        // The label printer's order types replace any earlier message.
        {KeloPrinterDeviceLocation::usb, KeloPrinterType::tsc, u""_s, {}, {}, {}, 0, false, tr.orderTypeRequired},
        {KeloPrinterDeviceLocation::usb, KeloPrinterType::tsc, u""_s, {}, {}, {}, 0, true, tr.nameRequired},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh default record, so the fields written below are the ones
        // that decide its message.
        BrandPrinter p = newPrinterRecord(c.location, c.type, c.name, u"dev-7"_s);
        // A null string keeps the default address and an empty one would replace it. The cloud and
        // label cases pass null because their checks are not about an address.
        if (!c.ip.isNull()) p.ipAddress = c.ip;
        p.printerData = {.key = c.key, .sn = c.sn};
        p.printerBrand = c.brand;
        // Clearing all three order types is what triggers the label printer's message. The name is
        // empty in that case too, so the result shows which of the two messages wins.
        if (!c.orderTypes) p.selffetchPrint = p.takeoutPrint = p.eatInPrint = 0;
        EXPECT_EQ(printerEditorCheck(p, c.location, c.type), c.message) << c.name.toStdString() << ' ' << c.ip.toStdString();
    }
}

TEST_F(PrinterSettingsTest, the_editor_keeps_the_line_spacing_per_address_and_follows_the_brand) {
    struct Stored {
        std::optional<QString> text;
        std::optional<qint64> number;
        int shown;
    };
    // With nothing stored the spacing is 10, a stored 60 is used as it is, 9999 is cut to 240, and
    // text in place of a number gives 10 again. The key is removed before each case, so no value
    // is carried over from the one before.
    for (const Stored& s : {Stored{std::nullopt, std::nullopt, 10}, Stored{std::nullopt, 60, 60}, Stored{std::nullopt, 9999, 240},
                            Stored{u"wide"_s, std::nullopt, 10}}) {
        (void)prefs->remove(printerLineSpacingKey(u"10.0.0.5"_s));
        if (s.number) (void)prefs->setInt(printerLineSpacingKey(u"10.0.0.5"_s), *s.number);
        if (s.text) (void)prefs->setString(printerLineSpacingKey(u"10.0.0.5"_s), *s.text);
        EXPECT_EQ(printerLineSpacingOf(prefs.get(), u"10.0.0.5"_s), s.shown);
    }
    // An optional tells "not called" from "called with a default printer".
    std::optional<BrandPrinter> saved;
    auto* editor = openDialog(new PrinterEditor({.deviceLocation = KeloPrinterDeviceLocation::net,
                                                 .printerType = KeloPrinterType::esc,
                                                 .identifier = u"10.0.0.6"_s,
                                                 .onSave = [&](const BrandPrinter& p) { saved = p; }},
                                                prefs.get(), u"dev-7"_s));
    // The identifier the editor is opened with becomes the printer's address, and the line spacing
    // is stored under that address. The spacing written for the other address above does not show
    // here.
    EXPECT_EQ(editor->info().ipAddress, u"10.0.0.6"_s);
    EXPECT_EQ(editor->lineSpacing(), 10);
    editor->setName(u"Bar"_s);
    editor->setLineSpacing(70);
    // confirm() runs onSave directly in this test, so both the saved printer and the stored
    // spacing can be checked right after it.
    editor->confirm();
    ASSERT_TRUE(saved);
    EXPECT_EQ(prefs->getInt(printerLineSpacingKey(u"10.0.0.6"_s)), 70) << "stored before the save";
    // The callback above just records the printer, so the test closes the editor itself.
    navigator->pop();

    // A cloud receipt printer: Daqu forces 58 mm; Xprinter hides the KEY row; no spacing row.
    auto* cloud = openDialog(new PrinterEditor({.deviceLocation = KeloPrinterDeviceLocation::online,
                                                .printerType = KeloPrinterType::esc},
                                               prefs.get(), u"dev-7"_s));
    // A cloud printer has no spacing row at all, so row() returns null. The KEY row further down
    // is different: it exists and is hidden.
    EXPECT_EQ(cloud->row(u"PrinterEditorLineSpacing"_s), nullptr);
    // Paper type 1 is set first so that the change back to 0 can be seen to come from choosing
    // brand 2.
    cloud->setPaperType(1);
    cloud->setBrand(2);
    EXPECT_EQ(cloud->info().paperType, 0);
    ASSERT_NE(cloud->row(u"PrinterEditorPaperGroup"_s), nullptr);
    // isVisibleTo() asks whether a button would show if the editor did, so the count does not
    // depend on the editor's own window being visible.
    const auto widthsShown = [&] {
        int n = 0;
        for (KeloButton* b : static_cast<KeloButtonGroup*>(cloud->row(u"PrinterEditorPaperGroup"_s))->buttons())
            n += b->isVisibleTo(cloud);
        return n;
    };
    EXPECT_EQ(widthsShown(), 1) << "Daqu prints on 58 mm only";
    cloud->setBrand(1);
    EXPECT_FALSE(cloud->row(u"PrinterEditorKey"_s)->isVisibleTo(cloud));
    // Switching a category off clears its ticks and leaves the number of copies at 1, so the two
    // values are kept apart.
    cloud->setCategory(u"kitchenReceipt"_s, 0);
    EXPECT_EQ(cloud->categoryState(u"kitchenReceipt"_s), 0);
    EXPECT_EQ(cloud->info().kitchenAllNum, 1) << "copies untouched";
    cloud->setTemplate(printerReceiptTemplates()[22], 0);  // one of the two Ops rows
    // A category's state is 0 with no row ticked, 1 with some and 2 with all. This category has
    // two rows and one has just been switched off, which gives 1.
    EXPECT_EQ(cloud->categoryState(u"operationReceipt"_s), 1);
}

// The editor's form is made once and the cashier's choices show in it: a
// name typed through a tap on its field keeps every key while brands, paper
// widths and ticks change between the keys; an open select stays open across
// a brand chosen; a tick tapped scrolled down keeps the scroll and its box;
// a brand held while a tick changes is chosen on letting go.
TEST_F(PrinterSettingsTest, the_editor_keeps_a_typed_name_an_open_select_the_scroll_and_a_press_across_choices) {
    auto* editor = openDialog(new PrinterEditor({.deviceLocation = KeloPrinterDeviceLocation::online,
                                                 .printerType = KeloPrinterType::esc},
                                                prefs.get(), u"dev-7"_s));
    // No row of the form is shown before it has its place in the form (it
    // would open as a window of its own and take the window's activation,
    // so the next tap on a field gave it no focus).
    EXPECT_TRUE(navigator->isActiveWindow());
    // A QPointer turns null when its widget is deleted. Comparing it with form() afterwards
    // therefore catches a form that was rebuilt, even if the new one got the same address.
    const QPointer<QWidget> form = editor->form();
    auto* name = editor->row(u"PrinterEditorNameInput"_s);
    ASSERT_NE(name, nullptr);
    const QList<PrinterTemplateRow>& rows = printerReceiptTemplates();
    // There are six choices and the typed name has six characters, so with key % 6 each choice
    // runs after one key. The order matters for the checks below: the kitchen category is switched
    // off by the fourth choice, and the last one leaves the printer on brand 0.
    const std::function<void()> choices[] = {
        [&] { editor->setBrand(3); },
        [&] { editor->setPaperType(1); },
        [&] { editor->setTemplate(rows[3], 0); },
        [&] { editor->setCategory(u"kitchenReceipt"_s, 0); },
        [&] { editor->setBrand(1); },
        [&] { editor->setBrand(0); },
    };
    const test::Typed typed = test::typeWhileBusy(name, u"Bar 2A"_s, [&](int key) { choices[key % 6](); });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(static_cast<KeloFormInput*>(name)->text(), u"Bar 2A"_s);
    // The text is checked in the field and in the record, because a choice that refilled the form
    // from an older record could leave the two different.
    EXPECT_EQ(editor->info().name, u"Bar 2A"_s);
    EXPECT_EQ(editor->form(), form.data()) << "the form was made anew";
    // What the choices changed shows in the form there is.
    auto* kitchen = static_cast<KeloCheckbox*>(editor->row(u"PrinterTableHeaderBox_kitchenReceipt"_s));
    // The fourth choice switched the whole category off, so the header's box and the box of a row
    // below it must both be clear.
    EXPECT_FALSE(kitchen->isChecked());
    EXPECT_FALSE(static_cast<KeloCheckbox*>(editor->row(u"PrinterTemplateBox_kitchenTotal"_s))->isChecked());
    EXPECT_TRUE(editor->row(u"PrinterEditorKey"_s)->isVisibleTo(editor)) << "Feie asks for its KEY";

    // The feed select open while a brand is chosen.
    auto* feed = static_cast<KeloFormSelect*>(editor->row(u"PrinterEditorFeedSelect"_s));
    ASSERT_NE(feed, nullptr);
    // The select has to lie inside the visible part of the form before it can be opened by a tap.
    editor->scroll()->ensureWidgetVisible(feed);
    // The first callback tells whether the menu is open and the second makes the change while it
    // is. Brand 2 is chosen because it also changes the paper width elsewhere in the form.
    EXPECT_TRUE(test::selectStaysOpen(feed, [&] { return feed->isOpen(); }, [&] { editor->setBrand(2); }));
    // Brand 2 puts the paper type back to 0, after a choice above had set it to 1.
    EXPECT_EQ(editor->info().paperType, 0);
    // The menu is closed before the next part, so that the following taps go to the form and not
    // to an open list.
    feed->closeMenu();

    // Scrolled down, a tap on the kitchen category's box ticks its rows.
    QScrollBar* bar = editor->scroll()->verticalScrollBar();
    const QPointer<KeloCheckbox> held(kitchen);
    // Bringing the box into view may move the bar inside this step, so the position to compare
    // with is read after that, in at. For the same reason the check below uses the bar's present
    // value and not the one from before the step.
    const test::Scrolled ticked = test::scrollThenReload(bar, bar->maximum() / 2, [&] {
        editor->scroll()->ensureWidgetVisible(kitchen, 0, 100);
        test::settleInput();
        const int at = bar->value();
        test::tapThroughWindow(kitchen);
        EXPECT_EQ(bar->value(), at) << "the tick moved the scroll";
    });
    EXPECT_EQ(ticked.after, bar->value());
    // The category was off, so one tap on its header ticks every row in it and the state goes from
    // 0 to 2.
    EXPECT_EQ(editor->categoryState(u"kitchenReceipt"_s), 2);
    ASSERT_TRUE(held) << "the box under the finger was made anew";
    EXPECT_TRUE(held->isChecked());

    // A brand held while a tick changes: the same button, one tap, chosen.
    auto* yilianyun = editor->row(u"PrinterEditorBrand3"_s);
    editor->scroll()->ensureWidgetVisible(yilianyun);
    // Another row's tick is changed between press and release. If the form rebuilt its buttons on
    // that change, the release would reach a new button and no tap would be counted.
    const test::Pressed pressed = test::pressAcross(static_cast<KeloButton*>(yilianyun), [&] { editor->setTemplate(rows[0], 0); });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(editor->info().printerBrand, 3);
    // The label follows brand 3, which calls the serial number a terminal number, in the same way
    // as the validation message does.
    EXPECT_EQ(static_cast<QLabel*>(editor->row(u"PrinterEditorSn"_s)->findChild<QLabel*>(u"PrinterFormRowLabel"_s))->text(),
              t().settings.printer.editor.terminalNoLabel);
}

// The routing editor's form is made once: a choice tapped scrolled down keeps
// the scroll and the button under the finger, the rows it brings show in
// place, and a press held across another choice lands.
TEST_F(PrinterSettingsTest, the_routing_editor_keeps_its_scroll_and_a_press_across_choices) {
    answerRoutingWithEveryRow();
    auto* editor = openDialog(new PrinterConfigEditor(1, u"前台小票机"_s, KeloPrinterType::esc));
    ASSERT_TRUE(test::waitFor([&] { return editor->loaded(); }));
    test::settleInput();
    // One row stands for the whole form here: if the form were built again, this pointer would be
    // null at the end.
    const QPointer<QWidget> form = editor->row(u"PrinterConfigOrderSource"_s);
    auto* scroll = editor->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    // The form has to be taller than the dialog, or there would be no scroll position to lose.
    ASSERT_GT(bar->maximum(), 0);
    auto* split = static_cast<KeloButtonGroup*>(editor->row(u"PrinterConfigSplitGroup"_s));
    // The button at index 1 stands for splitMethod 1, while the loaded routing has 3, so the tap
    // makes a real change.
    const QPointer<KeloButton> perDish = split->buttons().at(1);
    bar->setValue(bar->maximum());
    scroll->ensureWidgetVisible(split);
    // Showing the group may have scrolled back from the bottom, so the step starts from where the
    // bar is now.
    const test::Scrolled scrolled = test::scrollThenReload(bar, bar->value(), [&] { test::tapThroughWindow(perDish); });
    // A position of 0 would be kept even by a form that jumps to its top, so the comparison needs
    // a start above 0.
    EXPECT_GT(scrolled.before, 0);
    EXPECT_EQ(scrolled.after, scrolled.before);
    EXPECT_EQ(editor->config().splitMethod, 1);
    ASSERT_TRUE(perDish) << "the button under the finger was made anew";
    EXPECT_TRUE(form) << "the form was made anew";
    // The group's own value is checked besides the record, as the button must show the choice
    // without being rebuilt.
    EXPECT_EQ(split->value(), (QList<int>{1}));
    auto* packages = static_cast<KeloButtonGroup*>(editor->row(u"PrinterConfigPackageSplitGroup"_s));
    ASSERT_NE(packages, nullptr);
    EXPECT_TRUE(packages->isVisibleTo(editor));
    // Changing the split method also rewords the set-meal choices in the widgets that are already
    // there.
    EXPECT_EQ(packages->buttons().at(0)->text(), t().settings.printer.config.options.perDish);

    // The desk rule by floor held while the order sources change (a rule
    // above that shows or hides a row would move the button from under the
    // finger, on a terminal too).
    auto* desk = static_cast<KeloButtonGroup*>(editor->row(u"PrinterConfigDeskGroup"_s));
    scroll->ensureWidgetVisible(desk);
    // Index 1 chooses deskType 1 in place of the loaded 2. The order channels grow from two to
    // three while the button is held.
    const test::Pressed pressed = test::pressAcross(desk->buttons().at(1), [&] { editor->setOrderChannel({1, 3, 5}); });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(editor->config().deskType, 1);
    // Both changes must be in the record. A press that wrote back a copy taken when it began would
    // lose the added channel 5.
    EXPECT_EQ(editor->config().orderChannel, (QList<qint64>{1, 3, 5}));
    QWidget* floors = editor->row(u"PrinterConfigSelectorRow_desk1"_s);
    ASSERT_NE(floors, nullptr);
    EXPECT_TRUE(floors->isVisibleTo(editor));
    // The goods row appears with type 1 and is hidden again with type 0. It is looked up without a
    // null check, so it has to exist while it is hidden.
    editor->setPrinterGoodsType(1);
    EXPECT_TRUE(editor->row(u"PrinterConfigSelectorRow_goods1"_s)->isVisibleTo(editor));
    editor->setPrinterGoodsType(0);
    EXPECT_FALSE(editor->row(u"PrinterConfigSelectorRow_goods1"_s)->isVisibleTo(editor));
}

TEST_F(PrinterSettingsTest, a_picker_lists_found_printers_hooked_while_open_and_keeps_its_selection) {
    PrinterLsRp* rp = loaded();
    // The first of the two found printers has the address of printer 1 in the store's list, so the
    // picker leaves it out and offers one row.
    manager->discoveredPrinterInstanceCache({.printerType = 1, .identifier = u"127.0.0.9"_s, .printerName = u"127.0.0.9"_s}, true);
    manager->discoveredPrinterInstanceCache({.printerType = 1, .identifier = u"127.0.0.2"_s, .printerName = u"127.0.0.2"_s}, true);
    auto* picker = openDialog(new NetPrinterSelector(rp));
    ASSERT_EQ(picker->printers().size(), 1) << "the listed printer is not offered again";
    EXPECT_EQ(picker->rowText(0), u"127.0.0.2"_s);
    // The row is chosen before another printer is found, so the check on the identifier shows that
    // the selection survives a longer list.
    picker->toggle(0, true);
    manager->discoveredPrinterInstanceCache({.printerType = 1, .identifier = u"127.0.0.3"_s, .printerName = u"127.0.0.3"_s}, true);
    EXPECT_EQ(picker->printers().size(), 2) << "found through the hook";
    EXPECT_EQ(picker->selectedIdentifier(), u"127.0.0.2"_s);
    QVariant result;
    // Another dialog opens over the picker and closes again. next() must then still work on the
    // picker and close it, which leaves no dialog open.
    KeloNavigator::showDialog(host, new QWidget);  // replaced below
    navigator->pop();
    picker->next();
    test::spin(100ms);
    EXPECT_EQ(navigator->dialogCount(), 0);
    // The picker has to be really deleted before the next printer is announced. If its hook were
    // still installed, the announcement would reach a deleted object.
    test::flushDeletes();
    // Closed: a later discovery reaches nobody.
    manager->discoveredPrinterInstanceCache({.printerType = 1, .identifier = u"127.0.0.4"_s}, true);

    // USB: the connection first; a refusal keeps the picker open with the reply.
    manager->discoveredPrinterInstanceCache({.printerType = 2, .identifier = u"usb-1"_s, .printerName = u"Label"_s}, true);
    // The host answers the next connection with this text in place of the success reply.
    hostReply = u"401: device busy"_s;
    auto* usb = openDialog(new UsbPrinterSelector(rp));
    // With no row chosen, next() shows a message and stops; no connection is tried yet.
    usb->next();
    EXPECT_EQ(toast(), t().settings.printer.selectors.common.selectPrinter);
    usb->toggle(0, true);
    usb->next();
    // The host's own reply is what the cashier gets to read, word for word.
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"401: device busy"_s; }));
    EXPECT_EQ(navigator->dialogCount(), 1);
    ASSERT_FALSE(hostCalls.isEmpty());
    // The recorded text starts with the method name, so this shows that the host was asked to
    // connect before the picker could go on.
    EXPECT_TRUE(hostCalls.last().startsWith(u"connect "_s));
}

// The picker's list is made once: scrolled down, a printer found through the
// hook keeps the scroll and the rows; a row tapped through the window ticks
// in place (the row under the finger is not deleted by its own tap).
TEST_F(PrinterSettingsTest, the_picker_keeps_its_rows_and_scroll_as_printers_are_found) {
    PrinterLsRp* rp = loaded();
    // The loop runs from 10 to 21, which makes 12 printers: enough rows to scroll and none with
    // the address of a listed printer.
    for (int i = 10; i < 22; ++i)
        manager->discoveredPrinterInstanceCache({.printerType = 1, .identifier = u"10.0.0.%1"_s.arg(i), .printerName = u"P%1"_s.arg(i)}, true);
    auto* picker = openDialog(new NetPrinterSelector(rp));
    ASSERT_EQ(picker->printers().size(), 12);
    auto* scroll = picker->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    // The step below scrolls to 200, so the list must reach further than that or the bar would
    // stop early.
    ASSERT_GT(bar->maximum(), 200);
    // Pointers to all rows are kept from before the thirteenth printer is found, to see afterwards
    // whether one of them was deleted.
    QList<QPointer<KeloTapArea>> rows;
    for (KeloTapArea* r : picker->rows()) rows << r;
    const test::Scrolled found = test::scrollThenReload(bar, 200, [&] {
        manager->discoveredPrinterInstanceCache({.printerType = 1, .identifier = u"10.0.0.30"_s, .printerName = u"P30"_s}, true);
    }, [&] { return picker->printers().size() == 13; });
    // Without this check an announcement that got lost would pass, as a list that doesn't change
    // also keeps its place.
    ASSERT_TRUE(found.arrived);
    EXPECT_EQ(found.after, found.before);
    for (const QPointer<KeloTapArea>& r : rows) EXPECT_TRUE(r) << "a row was made anew";
    // The row in the middle of the view, tapped.
    QPointer<KeloTapArea> tapped;
    // This takes the first row whose top is more than 60 below the edge of the view, so a row
    // partly hidden at the top isn't the one tapped.
    for (KeloTapArea* r : picker->rows())
        if (r->mapTo(scroll->viewport(), QPoint(0, 0)).y() > 60 && !tapped) tapped = r;
    ASSERT_TRUE(tapped);
    // The index is taken before the tap. It is then used in printers(), which relies on rows and
    // printers being in the same order.
    const int at = int(picker->rows().indexOf(tapped.data()));
    test::tapThroughWindow(tapped);
    ASSERT_TRUE(tapped) << "the tapped row was deleted";
    EXPECT_EQ(picker->selectedIdentifier(), picker->printers().at(at).identifier);
    EXPECT_EQ(bar->value(), found.after);
}

TEST_F(PrinterSettingsTest, the_flows_fetch_once_put_the_picked_address_in_and_keep_the_editor_after_a_failed_save) {
    PrinterLsRp* rp = loaded();
    // Edit: two quick taps fetch the configuration once and open one editor.
    BrandPrinter stored = newPrinterRecord(KeloPrinterDeviceLocation::net, KeloPrinterType::esc, u"前台小票机"_s, u"dev-7"_s);
    stored.id = 1;
    stored.ipAddress = u"127.0.0.9"_s;
    // The 100 ms answer leaves the first fetch still running when the second tap comes.
    backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterGet"_s,
                     .body = printerEnvelope(Json::object({{"data", stored.toJson()}})), .delay = 100ms});
    // Both calls are made before the event loop runs again, as close together as two taps can be.
    handlePrinterEdit(host, rp, rp->state().first());
    handlePrinterEdit(host, rp, rp->state().first());
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<PrinterEditor*>(navigator->topRoute()) != nullptr; }));
    // A second editor would open once a second answer came, so the test waits for longer than the
    // answer's 100 ms before it counts.
    test::spin(200ms);
    EXPECT_EQ(sent(u"api/brand/v1/printer/store/brandPrinterGet"_s).size(), 1);
    EXPECT_EQ(navigator->dialogCount(), 1);
    auto* editor = qobject_cast<PrinterEditor*>(navigator->topRoute());
    EXPECT_TRUE(editor->isEdit());
    EXPECT_EQ(editor->info().ipAddress, u"127.0.0.9"_s);
    // A refused save keeps the editor with the input; the next one closes it.
    backend.addRule({.method = "POST", .path = u"api/brand/v1/printer/store/brandPrinterSave"_s,
                     .body = Json::object({{"code", 40001}, {"msg", "no"}})});
    editor->setName(u"改名"_s);
    editor->confirm();
    // It waits for the request and also for the operation to end, because a second save during a
    // running one would be refused without being sent.
    ASSERT_TRUE(test::waitFor([&] { return sent(u"api/brand/v1/printer/store/brandPrinterSave"_s).size() == 1 && !rp->operating(); }));
    test::spin(100ms);
    // The same editor is still on top with the typed name in it, so the cashier can try again
    // without entering anything twice.
    EXPECT_EQ(navigator->topRoute(), editor);
    EXPECT_EQ(editor->info().name, u"改名"_s);
    backend.addRule({.method = "POST", .path = u"api/brand/v1/printer/store/brandPrinterSave"_s, .body = printerEnvelope(Json())});
    // Nothing is changed in the editor before this second try. What differs is the back-end's
    // answer, and with success the flow closes the dialog.
    editor->confirm();
    ASSERT_TRUE(test::waitFor([&] { return navigator->dialogCount() == 0; }));

    // Add: LAN, a picked printer; its address wins over the one typed.
    manager->discoveredPrinterInstanceCache({.printerType = 1, .identifier = u"127.0.0.2"_s, .printerName = u"127.0.0.2"_s}, true);
    handlePrinterAdd(host, rp);
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<PrinterTypeSelector*>(navigator->topRoute()) != nullptr; }));
    auto* type = qobject_cast<PrinterTypeSelector*>(navigator->topRoute());
    // The type dialog leads to the picker, and the picker to the editor. Each step waits for the
    // next dialog to be on top, since it opens after the one before has closed.
    type->chooseDeviceLocation(KeloPrinterDeviceLocation::net);
    test::tap(type->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<PrinterPicker*>(navigator->topRoute()) != nullptr; }));
    auto* picker = qobject_cast<PrinterPicker*>(navigator->topRoute());
    picker->toggle(0, true);
    picker->next();
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<PrinterEditor*>(navigator->topRoute()) != nullptr; }));
    auto* added = qobject_cast<PrinterEditor*>(navigator->topRoute());
    EXPECT_FALSE(added->isEdit());
    EXPECT_EQ(added->info().name, u"127.0.0.2"_s) << "the picked printer's name";
    // This address differs from the picked one, so the saved request shows which of the two was
    // used.
    added->setIpAddress(u"10.9.9.9"_s);
    added->confirm();
    ASSERT_TRUE(test::waitFor([&] { return navigator->dialogCount() == 0; }));
    const Json data = sent(u"api/brand/v1/printer/store/brandPrinterSave"_s).last().bodyJson().value()[u"data"];
    EXPECT_EQ(data[u"ipAddress"].toString(), u"127.0.0.2"_s);
    // The editor isn't given a store id; printerSave() puts in the store of the notifier before
    // sending.
    EXPECT_EQ(data[u"storeId"].toInt(), 107);

    // "Add Manually": on to the editor with nothing picked, the typed address saved.
    handlePrinterAdd(host, rp);
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<PrinterTypeSelector*>(navigator->topRoute()) != nullptr; }));
    type = qobject_cast<PrinterTypeSelector*>(navigator->topRoute());
    type->chooseDeviceLocation(KeloPrinterDeviceLocation::net);
    test::tap(type->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<PrinterPicker*>(navigator->topRoute()) != nullptr; }));
    qobject_cast<PrinterPicker*>(navigator->topRoute())->addManually();
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<PrinterEditor*>(navigator->topRoute()) != nullptr; }));
    auto* manual = qobject_cast<PrinterEditor*>(navigator->topRoute());
    // With nothing picked there is no name to start from, unlike the picked printer above, so the
    // test has to type one to pass the check.
    EXPECT_TRUE(manual->info().name.isEmpty());
    manual->setName(u"手动"_s);
    manual->setIpAddress(u"10.9.9.8"_s);
    manual->confirm();
    ASSERT_TRUE(test::waitFor([&] { return navigator->dialogCount() == 0; }));
    // The typed address is saved here because no picked printer takes its place. last() is needed,
    // as earlier steps of this test have sent saves too.
    EXPECT_EQ(sent(u"api/brand/v1/printer/store/brandPrinterSave"_s).last().bodyJson().value()[u"data"][u"ipAddress"].toString(),
              u"10.9.9.8"_s);

    // Bluetooth: its card leads to the Bluetooth picker, and its Next asks for a printer first.
    handlePrinterAdd(host, rp);
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<PrinterTypeSelector*>(navigator->topRoute()) != nullptr; }));
    type = qobject_cast<PrinterTypeSelector*>(navigator->topRoute());
    // The card must exist before it is tapped, since the tap helper is given the pointer as it is.
    ASSERT_NE(type->card(u"locationBt"_s), nullptr);
    test::tap(type->card(u"locationBt"_s));
    EXPECT_EQ(type->deviceLocation(), KeloPrinterDeviceLocation::bt);
    test::tap(type->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<BluetoothPrinterSelector*>(navigator->topRoute()) != nullptr; }));
    navigator->pop();
    ASSERT_TRUE(test::waitFor([&] { return navigator->dialogCount() == 0; }));
}

TEST_F(PrinterSettingsTest, the_tester_sends_once_shows_connected_only_for_a_printed_result_and_waits_for_it) {
    PrinterLsRp* rp = loaded();
    backend.addRule({.method = "POST", .path = u"api/brand/v1/printer/store/BrandPrinterLocalTest"_s, .body = printerEnvelope(Json())});
    const BrandPrinterList row = rp->state().first();
    struct Case {
        QString code, status;
    };
    // PRINT_SUCCESS leads to success. A known failure and a code that means nothing both lead to
    // fail, so an unexpected code isn't shown as connected.
    for (const Case& c : {Case{u"PRINT_SUCCESS"_s, u"success"_s}, Case{u"PRINTER_PRINT_FAILED"_s, u"fail"_s}, Case{u"x"_s, u"fail"_s}}) {
        auto* tester = openDialog(new PrinterConnTester(row, rp));
        EXPECT_EQ(tester->status(), u"loading"_s);
        // The result is handed to the tester directly, in the way a result from the engine would
        // reach it, so the test needs no printer.
        tester->testStatusChange({.code = c.code});
        EXPECT_EQ(tester->status(), c.status);
        EXPECT_EQ(tester->title(), c.status == u"success" ? t().settings.printer.selectors.connTester.success
                                                         : t().settings.printer.selectors.connTester.fail);
        // Each tester is closed and deleted before the next opens, so one result can't reach two
        // of them.
        navigator->pop();
        test::flushDeletes();
    }
    const auto tests = sent(u"api/brand/v1/printer/store/BrandPrinterLocalTest"_s);
    // Three testers have been opened and three requests were sent. Neither showing a result nor
    // closing the dialog sent another.
    ASSERT_EQ(tests.size(), 3) << "one request per tester";
    const Json body = tests.first().bodyJson().value();
    // The request names the printer's address and this terminal's own id.
    EXPECT_EQ(body[u"ipAddress"].toString(), u"127.0.0.9"_s);
    EXPECT_EQ(body[u"equipmentNo"].toString(), manager->cashierEquipmentId());

    // No result yet: the request answered, the tester keeps turning with no
    // time-out armed, and a result however late still shows.
    auto* silent = openDialog(new PrinterConnTester(row, rp));
    // This is the fourth request overall, after the three testers above.
    ASSERT_TRUE(test::waitFor([&] { return sent(u"api/brand/v1/printer/store/BrandPrinterLocalTest"_s).size() == 4; }));
    test::flushDeletes();
    EXPECT_EQ(silent->status(), u"loading"_s);
    // An accepted request says nothing about the print itself. No running timer among the tester's
    // children means that it keeps waiting and doesn't turn to fail by itself.
    for (const QTimer* timer : silent->findChildren<QTimer*>()) EXPECT_FALSE(timer->isActive());
    silent->testStatusChange({.code = u"PRINT_SUCCESS"_s});
    EXPECT_EQ(silent->status(), u"success"_s);
    navigator->pop();
    test::flushDeletes();
    // A refusal: "fail", and a result that still comes sets the state again.
    backend.addRule({.method = "POST", .path = u"api/brand/v1/printer/store/BrandPrinterLocalTest"_s,
                     .body = Json::object({{"code", 50001}, {"msg", "busy"}})});
    auto* refused = openDialog(new PrinterConnTester(row, rp));
    ASSERT_TRUE(test::waitFor([&] { return refused->status() == u"fail"_s; }));
    // The print result has the last word, so it replaces a fail that came from the refused
    // request.
    refused->testStatusChange({.code = u"PRINT_SUCCESS"_s});
    EXPECT_EQ(refused->status(), u"success"_s);
}

TEST_F(PrinterSettingsTest, the_task_list_pages_by_count_drops_stale_answers_and_sends_ids_once) {
    // Answers 45 tasks, 20 to a page. The rows mix statuses and locations, with every fourth one
    // having no location, so the table also has to draw rows with missing data.
    backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterTaskList"_s,
                     .respond = [](const fixture::RecordedRequest& r) {
                         const qint64 page = r.queryValue(u"page").value_or(u"1"_s).toLongLong();
                         Json::Array rows;
                         const qint64 status = r.queryValue(u"status").value_or(u"-1"_s).toLongLong();
                         // Page 1 covers indexes 0 to 19 and page 3 covers 40 to 44, because the
                         // end is cut at 45. A request for page 4 would get no rows.
                         for (qint64 i = (page - 1) * 20; i < std::min<qint64>(45, page * 20); ++i)
                             rows.push_back(printerTaskJson(i + 1, status == 2 ? 2 : i % 3, i % 4 == 0 ? std::nullopt : std::optional<qint64>(i % 2)));
                         return fixture::FixtureReply{.body = printerEnvelope(Json::object({{"count", 45}, {"list", Json(std::move(rows))}}))};
                     }});
    auto* tasks = place(new PrintTasks(false, host), true);
    tasks->setFixedSize(1024, 700);
    ASSERT_TRUE(test::waitFor([&] { return tasks->tasks().size() == 20; }));
    EXPECT_TRUE(tasks->hasMore());
    // Each call asks for the following page and appends it: 20 rows, then 40, then 45. When the
    // number of rows has reached the count, hasMore() turns false.
    tasks->loadTasks();
    ASSERT_TRUE(test::waitFor([&] { return tasks->tasks().size() == 40; }));
    tasks->loadTasks();
    ASSERT_TRUE(test::waitFor([&] { return tasks->tasks().size() == 45; }));
    EXPECT_FALSE(tasks->hasMore());
    // A filter change while a page loads: the older answer is dropped.
    backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterTaskList"_s, .delay = 150ms,
                     .respond = [](const fixture::RecordedRequest&) {
                         return fixture::FixtureReply{.body = printerEnvelope(Json::object(
                                                          {{"count", 1}, {"list", Json::array({printerTaskJson(900, 2, 1)})}}))};
                     }});
    // The filter is changed twice without a pause, so the answer for status 2 is still on its way
    // when status 1 is asked for.
    tasks->setStatusFilter(2);
    tasks->setStatusFilter(1);
    ASSERT_TRUE(test::waitFor([&] { return !tasks->tasks().isEmpty() && !tasks->loading(); }));
    // The wait is twice the answer's 150 ms, so that the older answer has come in before the rows
    // are counted.
    test::spin(300ms);
    // Both answers hold one task. If the older one were taken as well and appended, there would be
    // two rows here.
    EXPECT_EQ(tasks->tasks().size(), 1);
    EXPECT_EQ(sent(u"api/brand/v1/printer/store/brandPrinterTaskList"_s).last().queryValue(u"status"), u"1"_s);
    // Duplicated ids go once; queued or cloud tasks are never deleted.
    backend.addRule({.method = "POST", .path = u"api/brand/v1/printer/store/brandPrinterTaskReprint"_s, .body = printerEnvelope(Json())});
    const BrandPrinterTask twice = BrandPrinterTask::fromJson(printerTaskJson(7, 2, 1)).value();
    // The same task is passed twice. The request goes out after the cashier confirms the alert,
    // with the repeated id sent once.
    tasks->submitTasks({twice, twice}, false);
    ASSERT_TRUE(confirmTop());
    ASSERT_TRUE(test::waitFor([&] { return sent(u"api/brand/v1/printer/store/brandPrinterTaskReprint"_s).size() == 1; }));
    // The whole body is compared, so an additional field would fail the check as well as a second
    // id.
    EXPECT_EQ(QString::fromUtf8(sent(u"api/brand/v1/printer/store/brandPrinterTaskReprint"_s).first().body), u"{\"taskIds\":[7]}"_s);
    // Four cases for deleting a failed or queued task: cloud location 0 no, no location no, status
    // 1 no, and a failed task at location 2 yes. A task whose location isn't known is treated like
    // a cloud task here.
    EXPECT_FALSE(printTaskCanDelete(BrandPrinterTask::fromJson(printerTaskJson(8, 2, 0)).value()));
    EXPECT_FALSE(printTaskCanDelete(BrandPrinterTask::fromJson(printerTaskJson(8, 2, std::nullopt)).value()));
    EXPECT_FALSE(printTaskCanDelete(BrandPrinterTask::fromJson(printerTaskJson(8, 1, 1)).value()));
    EXPECT_TRUE(printTaskCanDelete(BrandPrinterTask::fromJson(printerTaskJson(8, 2, 2)).value()));
    // The failed-only list asks for status 2 whatever the filter.
    auto* failed = place(new PrintTasks(true, host), true);
    ASSERT_TRUE(test::waitFor([&] { return !failed->tasks().isEmpty(); }));
    // No filter is set on this list, yet the request carries status 2, which comes from the true
    // passed to the constructor.
    EXPECT_EQ(sent(u"api/brand/v1/printer/store/brandPrinterTaskList"_s).last().queryValue(u"status"), u"2"_s);
    // Order links: booking types to the goods-booking list, 16 in shop mode.
    const QDateTime now(QDate(2026, 12, 19), QTime(10, 0));
    BrandPrinterTask booking = twice;
    booking.printType = 20;
    // The route comes back as an optional pair of path and arguments, which is why the refused
    // case further down can be tested as false.
    EXPECT_EQ(printTaskOrderRoute(booking, now)->first, u"/order-booking"_s);
    booking.printType = 16;
    EXPECT_TRUE(printTaskOrderRoute(booking, now)->second.value(u"isShop"_s).toBool());
    // The range is seven days with today included: from the 19th back to the 13th, starting at
    // midnight and ending at the last second of today.
    EXPECT_EQ(printTaskOrderRoute(booking, now)->second.value(u"time"_s).toString(),
              u"[\"2026-12-13 00:00:00\", \"2026-12-19 23:59:59\"]"_s);
    // The spaces around the word show that the number is trimmed before it is compared. A test
    // print has no order behind it, so no route is given.
    booking.orderNo = u" test "_s;
    EXPECT_FALSE(printTaskOrderRoute(booking, now));
}

TEST_F(PrinterSettingsTest, a_task_row_is_as_tall_as_its_printer_name_needs_in_both_languages) {
    struct Named {
        const char* what;
        QString name;
        bool taller;  // than the table's 82
    };
    // The names cover both sides of the limit. A blank and a short name stay at the usual height
    // of 82, and the two long ones must wrap to more lines, one without spaces and one with them.
    const QList<Named> names{
        {"blank", u"  "_s, false},
        {"short", u"前台小票机"_s, false},
        {"long Chinese", u"二楼后厨热菜档口一号网口打印机备用机（靠窗）"_s, true},
        {"long English", u"Second floor kitchen hot dishes station spare printer by the window"_s, true},
    };
    Json::Array rows;
    for (int i = 0; i < names.size(); ++i) {
        Json task = printerTaskJson(i + 1, 2, 2);
        task.set(u"printerName"_s, names[i].name);
        rows.push_back(std::move(task));
    }
    backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterTaskList"_s,
                     .body = printerEnvelope(Json::object({{"count", qint64(names.size())}, {"list", Json(std::move(rows))}}))});
    for (AppLocale locale : locales()) {
        LocaleSettings::instance().setLocale(locale);
        SCOPED_TRACE(lang(locale).toStdString());
        auto* tasks = place(new PrintTasks(false, host), true);
        tasks->setFixedSize(1024, 700);
        ASSERT_TRUE(test::waitFor([&] { return tasks->tasks().size() == names.size() && tasks->table(); }));
        // The table is there before its rows may be, so the test waits for the last row before it
        // measures.
        ASSERT_TRUE(test::waitFor([&] { return tasks->table()->rowWidget(names.size() - 1) != nullptr; }));
        test::spin(100ms);
        for (int i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i].what);
            // The expected height comes from the same static function that the list offers. The
            // check against the flag keeps the test useful if that function itself went wrong and
            // returned 82 for everything.
            const int expected = PrintTasks::printerNameRowHeight(names[i].name);
            EXPECT_EQ(expected > 82, names[i].taller) << expected;
            QWidget* row = tasks->table()->rowWidget(i);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->height(), expected);
            // The name's cell shows it whole: its wrapped lines fit the row.
            QLabel* cell = nullptr;
            // A blank name is shown as a dash, so the dash is the text to look for in that row.
            for (QLabel* l : row->findChildren<QLabel*>())
                if (l->text() == (names[i].name.trimmed().isEmpty() ? u"-"_s : names[i].name)) cell = l;
            ASSERT_NE(cell, nullptr);
            // heightForWidth() gives the height the wrapped text needs at the cell's present
            // width. If it is more than the row's height, the last lines are cut off.
            EXPECT_LE(cell->heightForWidth(cell->width()), row->height());
        }
        // Rows follow one another without overlapping.
        for (int i = 1; i < names.size(); ++i)
            EXPECT_EQ(tasks->table()->rowWidget(i)->y(),
                      tasks->table()->rowWidget(i - 1)->y() + tasks->table()->rowWidget(i - 1)->height());
        test::expectLayoutClean(tasks, u"print tasks with long printer names "_s + lang(locale));
        // The picture shows the names' column, scrolled into view.
        if (auto* area = tasks->table()->findChild<QScrollArea*>()) area->horizontalScrollBar()->setValue(520);
        test::spin(50ms);
        shot(u"print_tasks_long_printer_names_"_s + lang(locale), tasks);
        // The list is removed before the next language is set, so it isn't drawn again in the
        // other language.
        tasks->deleteLater();
        test::flushDeletes();
    }
}

TEST_F(PrinterSettingsTest, the_task_table_stays_where_it_was_scrolled_across_a_tick_and_a_page) {
    // All 45 tasks are failed ones at location 2, so the rows differ in their ids alone and have
    // the same height.
    backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterTaskList"_s,
                     .respond = [](const fixture::RecordedRequest& r) {
                         const qint64 page = r.queryValue(u"page").value_or(u"1"_s).toLongLong();
                         Json::Array rows;
                         for (qint64 i = (page - 1) * 20; i < std::min<qint64>(45, page * 20); ++i)
                             rows.push_back(printerTaskJson(i + 1, 2, 2));
                         return fixture::FixtureReply{.body = printerEnvelope(Json::object({{"count", 45}, {"list", Json(std::move(rows))}}))};
                     }});
    auto* tasks = place(new PrintTasks(false, host), true);
    tasks->setFixedSize(1024, 700);
    ASSERT_TRUE(test::waitFor([&] { return tasks->tasks().size() == 20; }));
    // Index 20 is the first row of the second page, so two pages must be loaded before it can be
    // ticked.
    tasks->loadTasks();
    ASSERT_TRUE(test::waitFor([&] { return tasks->tasks().size() == 40 && !tasks->loading(); }));
    QPointer<KeloTable> table = tasks->table();
    ASSERT_TRUE(table);
    // Scrolled to task 21, the cashier ticks its box.
    const auto ticked = test::scrollThenReload(table->scrollController(), 82 * 20, [&] {
        QWidget* row = table->rowWidget(20);
        ASSERT_NE(row, nullptr);
        test::tapThroughWindow(row->findChild<KeloCheckbox*>(u"PrintTasksRowBox"_s));
    });
    EXPECT_EQ(tasks->selectedTasks().size(), 1);
    // The pointer is checked before the table is compared, because a rebuilt table would leave it
    // null.
    ASSERT_TRUE(table) << "the table was made anew";
    EXPECT_EQ(tasks->table(), table.data());
    EXPECT_EQ(ticked.after, ticked.before);
    // Load More brings the last page.
    const auto paged = test::scrollThenReload(table->scrollController(), table->scrollController()->value(),
                                              [&] { test::tapThroughWindow(tasks->loadMoreButton()); },
                                              [&] { return tasks->tasks().size() == 45 && !tasks->loading(); });
    ASSERT_TRUE(paged.arrived);
    ASSERT_TRUE(table);
    EXPECT_EQ(paged.after, paged.before);
    // The tick is read again from the row's box after the last page was added, which shows that
    // appending rows doesn't reset the ones before.
    EXPECT_TRUE(table->rowWidget(20)->findChild<KeloCheckbox*>(u"PrintTasksRowBox"_s)->isChecked()) << "the tick stays";
}

// The filter bar is made once: an order number typed while the printer list
// answers between the keys keeps every key and the focus, and the printer
// filter open across a new printer list stays open and lists it. Reset shows
// the first choices in the same widgets.
TEST_F(PrinterSettingsTest, the_task_filters_keep_a_typed_order_number_and_an_open_select_across_printer_lists) {
    auto* tasks = place(new PrintTasks(false, host), true);
    tasks->setFixedSize(1024, 700);
    PrinterLsRp* rp = loaded();
    // The list's first load has to end before the typing starts, or its answer could fall between
    // the keys and blur what is being tested.
    ASSERT_TRUE(test::waitFor([&] { return !tasks->loading(); }));
    const QPointer<QWidget> bar = tasks->filterBar();
    auto* order = bar->findChild<KeloFormInput*>(u"PrintTasksOrderNo"_s);
    ASSERT_NE(order, nullptr);
    // After each key a new printer list is loaded and waited for, so the change falls between two
    // keys and not after the last one.
    const test::Typed typed = test::typeWhileBusy(order, u"SO12"_s, [&](int key) {
        // The name holds the number of the key, so the wait can't be satisfied by the list from
        // the key before.
        const QString name = u"前台 %1"_s.arg(key);
        answerPrinters({printerRowJson(1, 1, u"127.0.0.9"_s, name)});
        rp->fetch();
        EXPECT_TRUE(test::waitFor([&] { return !rp->state().isEmpty() && rp->state().first().name == name; }));
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    EXPECT_EQ(order->text(), u"SO12"_s);
    EXPECT_EQ(tasks->filterBar(), bar.data()) << "the filters were made anew";

    auto* printer = bar->findChild<KeloFormSelect*>(u"PrintTasksPrinter"_s);
    ASSERT_NE(printer, nullptr);
    // The condition below needs both a newer request and two rows, so it isn't met by a list that
    // was there before the menu opened.
    const qsizetype reads = sent(u"api/brand/v1/printer/store/brandPrinterList"_s).size();
    answerPrinters({printerRowJson(1, 1, u"127.0.0.9"_s, u"前台小票机"_s), printerRowJson(4, 1, u"127.0.0.4"_s, u"新打印机"_s)});
    EXPECT_TRUE(test::selectStaysOpen(printer, [&] { return printer->isOpen(); }, [&] { rp->fetch(); }, [&] {
        return sent(u"api/brand/v1/printer/store/brandPrinterList"_s).size() > reads && rp->state().size() == 2;
    }));
    // The menu is read while it is still open: the new printer has to be in the list the cashier
    // is looking at, not just in the next one opened.
    EXPECT_TRUE(printer->menuTexts().contains(u"新打印机"_s));
    // Index 0 is the choice without a filter, so the two printers are 1 and 2, and the new one is
    // at 2.
    printer->choose(2);
    EXPECT_EQ(printer->selected().label, u"新打印机"_s);
    tasks->reset();
    EXPECT_EQ(tasks->filterBar(), bar.data());
    // After a reset the select shows its first choice again, whose label is the filter's own
    // title.
    EXPECT_EQ(printer->selected().label, t().settings.printer.printTask.printerFilter);
    EXPECT_TRUE(order->text().isEmpty());
}

TEST_F(PrinterSettingsTest, loading_shows_the_kits_spinner_first_in_the_table_then_in_the_load_more_row) {
    // The delay applies to both pages that this test loads. All checks made while loading, and the
    // picture, have to be done within these 800 ms.
    backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterTaskList"_s, .delay = 800ms,
                     .respond = [](const fixture::RecordedRequest& r) {
                         const qint64 page = r.queryValue(u"page").value_or(u"1"_s).toLongLong();
                         Json::Array rows;
                         for (qint64 i = (page - 1) * 20; i < std::min<qint64>(45, page * 20); ++i)
                             rows.push_back(printerTaskJson(i + 1, 2, 2));
                         return fixture::FixtureReply{.body = printerEnvelope(Json::object({{"count", 45}, {"list", Json(std::move(rows))}}))};
                     }});
    // Each page is answered late enough for the picture of the spinner row to be taken.
    for (AppLocale locale : locales()) {
        SCOPED_TRACE(lang(locale).toStdString());
        LocaleSettings::instance().setLocale(locale);
        auto* tasks = place(new PrintTasks(false, host), true);
        tasks->setFixedSize(1024, 700);
        ASSERT_TRUE(test::waitFor([&] { return tasks->loading(); }));
        // The first page: the table's place holds the turning picture, no caption.
        auto* first = qobject_cast<KeloSpinningPicture*>(tasks->emptyView());
        ASSERT_NE(first, nullptr);
        // Both checks are needed: a picture can be in its place and not turn, or turn while it is
        // hidden.
        EXPECT_TRUE(first->isVisible());
        EXPECT_TRUE(first->isSpinning());
        // Hidden labels are skipped, because a text that isn't on screen doesn't count as a
        // caption.
        for (QLabel* l : tasks->findChildren<QLabel*>()) {
            if (l->isVisible()) {
                EXPECT_NE(l->text(), t().common.pleaseWait);
            }
        }
        ASSERT_TRUE(test::waitFor([&] { return tasks->tasks().size() == 20 && !tasks->loading(); }));
        // The spinner's view is gone once there are rows, and the row below the table offers the
        // button with its own spinner hidden.
        EXPECT_EQ(tasks->emptyView(), nullptr);
        EXPECT_TRUE(tasks->loadMoreButton()->isVisible());
        EXPECT_FALSE(tasks->loadMoreSpinner()->isVisible());
        // A further page: the load-more row turns into the spinner, and back.
        test::tapThroughWindow(tasks->loadMoreButton());
        // This is asserted right after the tap and without a wait, so the loading state has to be
        // set by the tap itself and not by a later event.
        ASSERT_TRUE(tasks->loading());
        EXPECT_FALSE(tasks->loadMoreButton()->isVisible());
        ASSERT_TRUE(tasks->loadMoreSpinner()->isVisible());
        auto* more = tasks->loadMoreSpinner()->findChild<KeloSpinningPicture*>();
        ASSERT_NE(more, nullptr);
        EXPECT_TRUE(more->isSpinning());
        // The spinner row has a height of its own, which keeps it from collapsing when the button
        // in its place is hidden.
        EXPECT_EQ(tasks->loadMoreSpinner()->height(), 36);
        // One pass of the event loop lets the changed row be laid out before the layout is checked
        // and the picture taken.
        QCoreApplication::processEvents();
        test::expectLayoutClean(tasks, u"print tasks loading more"_s);
        shot(u"print_tasks_loading_more_"_s + lang(locale));
        ASSERT_TRUE(test::waitFor([&] { return tasks->tasks().size() == 40 && !tasks->loading(); }));
        EXPECT_TRUE(tasks->loadMoreButton()->isVisible());
        EXPECT_FALSE(tasks->loadMoreSpinner()->isVisible());
        EXPECT_EQ(tasks->loadMoreButton()->text(), t().settings.printer.printTask.loadMore);
        delete tasks;
    }
    // The language setting is shared by the whole process, so it is put back for the tests that
    // follow.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(PrinterSettingsTest, the_tabs_slide_on_the_shared_axis_for_300_ms_the_way_they_were_chosen) {
    // The task list is empty because this test is about the change of tabs and not about rows.
    backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterTaskList"_s,
                     .body = printerEnvelope(Json::object({{"count", 0}, {"list", Json::array()}}))});
    loaded();
    auto* page = place(new SettingsPrinterManage(host), true);
    page->setFixedSize(1024, 768);
    auto* stack = page->findChild<QStackedWidget*>();
    ASSERT_NE(stack, nullptr);
    // A slide needs a tab to leave, so none may play when the page is first shown.
    EXPECT_TRUE(stack->findChildren<PanelTransition*>().isEmpty()) << "the first tab shows without a slide";
    EXPECT_EQ(PanelTransition::kDurationMs, 300);
    // The first two steps go forward through the tabs and the last goes back to the first one, so
    // it is the one that must slide in reverse.
    struct Step {
        const char* tab;
        const char* shows;
        bool reverse;
    } steps[] = {{"printTask", "PrintTasks", false}, {"printLog", "PrinterFailedLog", false}, {"printer", "PrinterList", true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.tab);
        // The old content is held by a QPointer, which turns null when the tab is really deleted
        // and so can be tested after the slide.
        QPointer<QWidget> before = page->content();
        page->chooseTab(QString::fromLatin1(step.tab));
        ASSERT_TRUE(page->content());
        EXPECT_EQ(page->content()->objectName(), QString::fromLatin1(step.shows));
        // The stack already points to the new tab while the slide still plays above it, so the
        // cashier needn't wait for the animation.
        EXPECT_EQ(stack->currentWidget(), page->content()) << "the new tab takes taps at once";
        QPointer<PanelTransition> slide = stack->findChild<PanelTransition*>();
        ASSERT_TRUE(slide) << "a slide plays over the switch";
        EXPECT_EQ(slide->reversed(), step.reverse);
        // The slide may delete itself when it ends, so a null pointer counts as finished just as
        // the flag does.
        ASSERT_TRUE(test::waitFor([&] { return !slide || slide->finished(); }));
        test::flushDeletes();
        EXPECT_FALSE(before) << "the tab left is dropped";
        // The next step looks up a slide with findChild(), which could return this one if it were
        // still there.
        ASSERT_TRUE(test::waitFor([&] { return stack->findChildren<PanelTransition*>().isEmpty(); }));
    }
}

TEST_F(PrinterSettingsTest, print_now_reprints_every_failed_task_in_one_request) {
    backend.addRule({.method = "POST", .path = u"api/brand/v1/printer/store/brandPrinterTaskReprint"_s, .body = printerEnvelope(Json())});
    // 150 ids are more than one page of a list would hold, so a reprint sent page by page would
    // show as several requests.
    QSet<qint64> ids;
    for (qint64 i = 1; i <= 150; ++i) ids.insert(i);
    auto* notice = openDialog(new PrinterFailedLogNotice(ids));
    // The second call comes before the first is answered and must not send anything.
    notice->reprint();
    notice->reprint();
    ASSERT_TRUE(test::waitFor([&] { return navigator->dialogCount() == 0; }));
    const auto sentReprints = sent(u"api/brand/v1/printer/store/brandPrinterTaskReprint"_s);
    ASSERT_EQ(sentReprints.size(), 1);
    // The size is checked as well as the number of requests, so ids that were dropped to fit would
    // be noticed.
    EXPECT_EQ(sentReprints.first().bodyJson().value()[u"taskIds"].size(), 150);
}

TEST_F(PrinterSettingsTest, a_reprinted_task_stays_listed_until_a_load_finds_it_printed) {
    // The back-end still lists both as failed (the reprint has not printed yet).
    backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterTaskList"_s,
                     .body = printerEnvelope(Json::object(
                         {{"count", 2}, {"list", Json::array({printerTaskJson(11, 2, 1), printerTaskJson(12, 2, 1)})}}))});
    backend.addRule({.method = "POST", .path = u"api/brand/v1/printer/store/brandPrinterTaskReprint"_s, .body = printerEnvelope(Json())});
    // Both kinds of list go through the same steps, as the failed-only one might be expected to
    // drop a task that was sent again.
    for (const bool failedOnly : {true, false}) {
        auto* tasks = place(new PrintTasks(failedOnly, host), true);
        tasks->setFixedSize(1024, 700);
        ASSERT_TRUE(test::waitFor([&] { return tasks->tasks().size() == 2 && !tasks->loading(); }));
        // The counts are taken again in each round, because the requests of the round before are
        // still in the record.
        const qsizetype loads = sent(u"api/brand/v1/printer/store/brandPrinterTaskList"_s).size();
        const qsizetype reprints = sent(u"api/brand/v1/printer/store/brandPrinterTaskReprint"_s).size();
        // The last round's dialog has gone: Confirm is tapped on this one.
        ASSERT_TRUE(test::waitFor([&] { return qobject_cast<KeloAlertCustom*>(navigator->topRoute()) == nullptr; }));
        // One of the two tasks is chosen, so the check on the list can tell a removed task 11 from
        // a list that was emptied.
        tasks->toggleTask(11, true);
        tasks->submitTasks(tasks->selectedTasks(), false);
        ASSERT_TRUE(confirmTop());
        // Until the reprint has gone out the submission may not have begun yet.
        ASSERT_TRUE(test::waitFor([&] {
            return sent(u"api/brand/v1/printer/store/brandPrinterTaskReprint"_s).size() > reprints && !tasks->submitting();
        })) << failedOnly;
        QList<qint64> left;
        for (const BrandPrinterTask& task : tasks->tasks()) left << task.taskId;
        // Sent again is not printed: both lists keep it, the selection is emptied.
        EXPECT_EQ(left, (QList<qint64>{11, 12})) << failedOnly;
        EXPECT_TRUE(tasks->selectedTasks().isEmpty()) << failedOnly;
        // The table is compared with the list behind it, so a row removed from the screen alone
        // would be found.
        EXPECT_EQ(tasks->table()->rowCount(), left.size()) << failedOnly;
        // Without a new load the two tasks are there because they were kept, not because the
        // back-end listed them again.
        EXPECT_EQ(sent(u"api/brand/v1/printer/store/brandPrinterTaskList"_s).size(), loads) << "no reload";
        delete tasks;
    }
}

TEST_F(PrinterSettingsTest, the_failed_print_notice_waits_until_no_dialog_is_open) {
    // The engine's two hooks are replaced: one says which tasks have failed and the other shows
    // the real notice, so the waiting under test is that of the notice.
    manager->environment().failedTaskIds = [] { return Future<std::optional<QSet<qint64>>>::ready(QSet<qint64>{31, 32}); };
    manager->environment().showFailedNotice = [](const QSet<qint64>& ids) { return showPrinterFailedLogNotice(ids); };
    // A dialog the cashier is typing a price into.
    auto* editor = new QWidget;
    editor->setFixedSize(400, 200);
    auto* price = new QLineEdit(editor);
    price->setObjectName(u"price"_s);
    openDialog(editor);
    price->setFocus();
    // The keys are sent to whatever has the focus, so the field must have it before the first key.
    ASSERT_TRUE(test::waitFor([&] { return QApplication::focusWidget() == price; }));
    QTest::keyClicks(QApplication::focusWidget(), u"12"_s);
    manager->printFailedLogNoticeLoop();
    bool shown = false;
    // The receiver is declared after shown and is destroyed before it, so a late answer can't
    // write to a variable that is gone.
    QObject receiver;
    manager->handlePrintFailedLogNotice().then(&receiver, [&](bool r) { shown = r; });
    // The notice would have 300 ms to appear wrongly. After that, the keys are sent to the focused
    // widget and not to the price field by name, so a stolen focus would lose them.
    test::spin(300ms);
    // Keys typed while the check runs still reach the price.
    QTest::keyClicks(QApplication::focusWidget(), u".50"_s);
    // The first two keys came before the check and the other three during it. All five have to be
    // in the field.
    EXPECT_EQ(price->text(), u"12.50"_s);
    EXPECT_EQ(navigator->dialogCount(), 1);
    EXPECT_EQ(navigator->topRoute(), editor);
    // A later check does nothing while the first one waits.
    bool second = true;
    manager->handlePrintFailedLogNotice().then(&receiver, [&](bool r) { second = r; });
    test::spin(50ms);
    // The variable starts as true, so it is the second check's own answer that makes it false.
    EXPECT_FALSE(second);
    // The cashier closes his dialog: the notice comes, a dialog over the
    // page: a tap beside it reaches nothing under it and does not close it.
    auto* under = new KeloButton({.type = KeloButtonType::primary, .text = u"Tab"_s}, host);
    under->move(20, 20);
    under->show();
    // The spy counts the taps that reach a button of the page lying under the notice.
    QSignalSpy pageTaps(under, &KeloButton::tapped);
    // Closing the dialog is the event that the waiting notice needs; the check isn't asked for
    // again.
    navigator->pop();
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<PrinterFailedLogNotice*>(navigator->topRoute()) != nullptr; }));
    // The notice shows the ids found by the first check, although it had to wait before it could
    // open.
    EXPECT_EQ(qobject_cast<PrinterFailedLogNotice*>(navigator->topRoute())->taskIds(), (QSet<qint64>{31, 32}));
    EXPECT_EQ(navigator->dialogCount(), 1);
    test::tap(under);
    test::spin(50ms);
    // Two separate things are checked: the tap didn't go through to the page, and it didn't close
    // the notice either.
    EXPECT_EQ(pageTaps.count(), 0) << "a tap beside the notice reached the page";
    EXPECT_NE(qobject_cast<PrinterFailedLogNotice*>(navigator->topRoute()), nullptr) << "a tap beside it closed the notice";
    navigator->pop();
    // The first check's future is still open until now. It has to give true, as this check did
    // show the notice.
    ASSERT_TRUE(test::waitFor([&] { return shown; }));
    manager->printFailedLogNoticeStop();
}

// Besides a dialog, the notice waits while the cashier enters work on a
// page (a goods item, a refund, a top-up), types into a field of the page,
// has a sale on screen, or has just touched the till; it comes once that is
// over, with nothing he typed lost.
TEST_F(PrinterSettingsTest, the_failed_print_notice_waits_for_work_on_the_page_and_a_sale_on_screen) {
    bool sale = false;
    // With a quiet time of 0, a recent touch doesn't hold the notice back in the first rounds, so
    // each is held by its own reason.
    std::chrono::milliseconds quiet{0};
    // Each round a task more has failed.
    QSet<qint64> failed;
    manager->environment().failedTaskIds = [&failed] { return Future<std::optional<QSet<qint64>>>::ready(failed); };
    manager->environment().showFailedNotice = [&](const QSet<qint64>& ids) {
        // quiet is read when the notice is asked for, so a round can change it beforehand. The
        // short recheck of 20 ms lets the notice come soon after the reason for waiting is gone.
        return showPrinterFailedLogNotice(ids, {.saleOnScreen = [&sale] { return sale; }, .quiet = quiet, .recheck = 20ms});
    };
    const auto noticeUp = [&] { return qobject_cast<PrinterFailedLogNotice*>(navigator->topRoute()) != nullptr; };
    QObject receiver;
    manager->printFailedLogNoticeLoop();
    // One check held back by `hold`, then let go by `release`: the notice
    // comes only then, and closes again.
    const auto heldUntil = [&](const char* what, const std::function<void()>& hold, const std::function<void()>& release) {
        SCOPED_TRACE(what);
        // The first round adds 41 and the next 42, as the set has grown by one in between. Each
        // round therefore has a failed task that the rounds before didn't have.
        failed.insert(41 + failed.size());
        hold();
        bool shown = false;
        manager->handlePrintFailedLogNotice().then(&receiver, [&](bool r) { shown = r; });
        // 300 ms are about 15 rechecks of 20 ms, so the notice had many chances to come too early.
        test::spin(300ms);
        EXPECT_FALSE(noticeUp());
        release();
        ASSERT_TRUE(test::waitFor([&] { return noticeUp(); }));
        navigator->pop();
        // The round doesn't end before its check has answered, so that the next one isn't refused
        // as a second check at the same time.
        ASSERT_TRUE(test::waitFor([&] { return shown; }));
    };

    auto* entry = new QWidget;
    // The property marks the page as one where work is entered. The widget is otherwise empty, so
    // the mark is what holds the notice.
    entry->setProperty(kKeloEntryPageProperty, true);
    heldUntil("an entry page", [&] { navigator->pushPage(entry); }, [&] { navigator->pop(); });

    // This page doesn't carry the mark. The notice is held by the focus in its text field, and
    // moving the focus to the other widget ends that while the page stays open.
    auto* form = new QWidget;
    auto* name = new QLineEdit(form);
    auto* other = new QWidget(form);
    other->setFocusPolicy(Qt::StrongFocus);
    other->move(0, 40);
    heldUntil(
        "a field typed in",
        [&] {
            navigator->pushPage(form);
            name->setFocus();
            ASSERT_TRUE(test::waitFor([&] { return QApplication::focusWidget() == name; }));
            QTest::keyClicks(name, u"Tea"_s);
        },
        [&] {
            // The text is read just before the notice may come, so a key lost while waiting would
            // show.
            EXPECT_EQ(name->text(), u"Tea"_s);
            other->setFocus();
        });
    // The form is still open after this round, because its release moved the focus and didn't
    // close it.
    navigator->pop();

    heldUntil("a sale on screen", [&] { sale = true; }, [&] { sale = false; });

    quiet = 2000ms;
    // A Shift key counts as a touch and types nothing. Nothing is done to release it: the notice
    // comes when the 2000 ms have run out, well after the 300 ms in which it must not show.
    heldUntil("the till just touched", [&] { QTest::keyClick(navigator.get(), Qt::Key_Shift); }, [] {});
    manager->printFailedLogNoticeStop();
}

TEST_F(PrinterSettingsTest, the_routing_editor_keeps_its_rules_and_saves_once) {
    // The first call starts with no order channels and gets 1, 2, 3 and 5. It also has splitMethod
    // 4, with which a packageSplitMethod of 1 goes back to 0; in the second call splitMethod 3
    // lets it stay.
    BrandPrinterConfig empty;
    empty.splitMethod = 4;
    empty.packageSplitMethod = 1;
    normalizePrinterConfig(empty, true);
    EXPECT_EQ(empty.orderChannel, (QList<qint64>{1, 2, 3, 5}));
    EXPECT_EQ(empty.packageSplitMethod, 0);
    EXPECT_EQ(empty.areaCodeType, 0);
    BrandPrinterConfig three;
    three.splitMethod = 3;
    three.packageSplitMethod = 1;
    normalizePrinterConfig(three, false);
    EXPECT_EQ(three.packageSplitMethod, 1);

    // The loaded routing has an empty channel list, a null desk value and two chosen goods under
    // goods type 2, so it exercises the clean-up on loading and the clearing on a change of type.
    backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterGoodsGet"_s,
                     .body = printerEnvelope(Json::object({{"cashierEquipment", 0}, {"orderChannel", Json::array()},
                                                           {"deskType", 0}, {"deskValue", Json()}, {"goodsCateIds", Json::array()},
                                                           {"goodsIds", Json::array({5, 6})}, {"printerGoodsType", 2},
                                                           {"splitMethod", 0}, {"packageSplitMethod", 0}, {"printTextType", 0}}))});
    backend.addRule({.method = "POST", .path = u"api/brand/v1/printer/store/brandPrinterGoodsSet"_s, .body = printerEnvelope(Json()),
                     .delay = 100ms});
    auto* editor = openDialog(new PrinterConfigEditor(1, u"前台小票机"_s, KeloPrinterType::esc));
    ASSERT_TRUE(test::waitFor([&] { return editor->loaded(); }));
    // The empty list from the back-end has already been filled in by the time the editor shows it.
    EXPECT_EQ(editor->config().orderChannel, (QList<qint64>{1, 2, 3, 5}));
    // Goods 5 and 6 were chosen under type 2. They are dropped with the change to type 3, so that
    // ids of one kind aren't sent as another.
    editor->setPrinterGoodsType(3);
    EXPECT_TRUE(editor->config().goodsIds.isEmpty());
    // Type 3 needs a choice and there is none left, so the save stops with a message and sends
    // nothing.
    editor->handlePrinterGoodsAndDeskConfSet();
    EXPECT_EQ(toast(), t().settings.printer.config.validation.selectGoods);
    // Goods type 0 needs no choice, so the next refusal can come from the desk rule alone.
    editor->setPrinterGoodsType(0);
    editor->setDeskType(1);
    editor->handlePrinterGoodsAndDeskConfSet();
    EXPECT_EQ(toast(), t().settings.printer.config.validation.selectDesk(t().settings.printer.config.selectorTypes.floor));
    editor->setDeskType(0);
    // The save is asked for twice while the 100 ms answer is pending; one request must go out, and
    // the dialog closes on its answer.
    editor->handlePrinterGoodsAndDeskConfSet();
    editor->handlePrinterGoodsAndDeskConfSet();
    ASSERT_TRUE(test::waitFor([&] { return navigator->dialogCount() == 0; }));
    const auto saves = sent(u"api/brand/v1/printer/store/brandPrinterGoodsSet"_s);
    ASSERT_EQ(saves.size(), 1);
    const QString body = QString::fromUtf8(saves.first().body);
    // The printer and store ids come last in the body, after the fields of the routing.
    EXPECT_TRUE(body.endsWith(u"\"printerId\":1,\"storeId\":107}"_s)) << body.toStdString();
}

TEST_F(PrinterSettingsTest, the_device_list_counts_filled_rows_and_refuses_an_empty_confirm) {
    QList<QString> handed;
    // The flag tells a callback that wasn't called from one that was handed an empty list.
    bool called = false;
    auto* devices = openDialog(new PrinterDeviceManager({u"A1"_s, u""_s}, u"dev-7"_s, [&](const QList<QString>& ids) {
        handed = ids;
        called = true;
    }));
    EXPECT_EQ(devices->devices().size(), 2);
    // Rows from the given list are numbered from 1, so the second has id 2. The calls below use
    // these ids and not the index.
    EXPECT_EQ(devices->devices()[1].id, 2);
    // The empty second row is listed and not counted.
    EXPECT_EQ(devices->validCount(), 1);
    devices->type(1, QString());
    EXPECT_EQ(devices->validCount(), 0);
    // The count itself changes at once, while the number shown in the footer waits a moment, so
    // the two differ here.
    EXPECT_EQ(devices->shownCount(), 1) << "the footer follows a second later";
    ASSERT_TRUE(test::waitFor([&] { return devices->shownCount() == 0; }));
    // With no filled row the confirm is refused with a message, and the callback stays uncalled.
    devices->confirm();
    EXPECT_EQ(toast(), t().settings.printer.deviceManager.pleaseAddDevice);
    EXPECT_FALSE(called);
    // This puts the terminal's own id, given as the second argument above, into the empty row 2.
    devices->addCurrent(2);
    EXPECT_EQ(devices->input(2)->text(), u"dev-7"_s);
    devices->confirm();
    EXPECT_TRUE(called);
    // Every row in its order, the one left empty too.
    EXPECT_EQ(handed, (QList<QString>{QString(), u"dev-7"_s}));
}

// A row added is keyed by the clock's time in milliseconds, with an empty
// id that leaves the count alone; a second added within the same
// millisecond keeps a key of its own, so typing fills only its own row.
TEST_F(PrinterSettingsTest, an_added_device_row_is_keyed_by_the_time_and_keeps_a_key_of_its_own) {
    // The clock is held at one time, so the two rows below are added within the same millisecond.
    const test::ClockGuard clock(QDateTime(QDate(2027, 3, 14), QTime(10, 30, 0, 250)));
    const qint64 now = Clock::now().toMSecsSinceEpoch();
    auto* devices = openDialog(new PrinterDeviceManager({u"A1"_s}, u"dev-7"_s, {}));
    devices->add();
    devices->add();
    ASSERT_EQ(devices->devices().size(), 3);
    EXPECT_EQ(devices->devices()[0].id, 1);
    // The first added row takes the time itself as its key. For the second that key is taken, so
    // it gets the time plus one.
    EXPECT_EQ(devices->devices()[1].id, now);
    EXPECT_EQ(devices->devices()[2].id, now + 1);
    EXPECT_EQ(devices->validCount(), 1);
    // The row is addressed by its key. With two equal keys this text could land in the wrong row
    // or in both.
    devices->type(now + 1, u"B2"_s);
    EXPECT_EQ(devices->devices()[1].deviceId, QString());
    EXPECT_EQ(devices->devices()[2].deviceId, u"B2"_s);
    // The row counts as soon as it has an id, which makes two with the one given at the start.
    EXPECT_EQ(devices->validCount(), 2);
    // The field of the first added row is still there and still empty.
    ASSERT_NE(devices->input(now), nullptr);
    EXPECT_EQ(devices->input(now)->text(), QString());
}

TEST_F(PrinterSettingsTest, a_device_id_typed_across_the_footer_catching_up_keeps_its_field_and_every_key) {
    auto* devices = openDialog(new PrinterDeviceManager({u"A1"_s, u""_s}, u"dev-7"_s, {}));
    // The second row is empty at first, so typing into it changes the count that the footer shows.
    QPointer<KeloFormInput> field = devices->input(2);
    ASSERT_TRUE(field);
    // The footer and the row links catch up a second after a key: let that
    // happen between the keys, as it does when the cashier pauses.
    const auto typed = test::typeWhileBusy(field, u"d9x"_s, [&](int key) {
        // The wait comes after the first key. By then two rows are filled, so a footer showing 2
        // has caught up while the remaining keys are still to come.
        if (key == 0) {
            ASSERT_TRUE(test::waitFor([&] { return devices->shownCount() == 2; }));
        }
    });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    ASSERT_TRUE(field);
    // The same field must still belong to row 2, so it was neither rebuilt nor handed to another
    // row.
    EXPECT_EQ(field.data(), devices->input(2));
    EXPECT_EQ(field->text(), u"d9x"_s);
    ASSERT_TRUE(test::waitFor([&] { return devices->devices()[1].deviceId == u"d9x"_s && devices->shownCount() == 2; }));
    // A filled row no longer offers this device's id.
    auto* row = field->parentWidget();
    auto* current = row->findChild<QWidget*>(u"PrinterDeviceAddCurrent"_s);
    // Both ways of not offering the link are accepted: it may be missing or just hidden.
    EXPECT_TRUE(current == nullptr || current->isHidden());
}

TEST_F(PrinterSettingsTest, a_pickup_code_ticked_scrolled_down_keeps_its_row_its_place_and_the_tick) {
    // 40 points make a list long enough to scroll. Every third one, such as point 3, has status 0,
    // so the selection is tried on points of both kinds.
    Json::Array points;
    for (int i = 1; i <= 40; ++i)
        points.push_back(Json::object({{"id", i}, {"name", QStringLiteral("自提点 %1").arg(i)}, {"provinceCityArea", "上海市"},
                                       {"mapAddress", "人民路"}, {"address", QStringLiteral("%1号").arg(i)}, {"status", i % 3 ? 1 : 0}}));
    backend.addRule({.method = "GET", .path = u"api/application/v1/araeSelfCode/areaSelfCodeList"_s,
                     .body = printerEnvelope(Json::object({{"count", 40}, {"list", Json(std::move(points))}}))});
    QList<qint64> handed;
    // Point 3 is chosen from the start, so the later checks can see whether a tick elsewhere
    // disturbs an earlier choice.
    auto* codes = openDialog(new PrinterAreaCodeSelector({3}, [&](const QList<qint64>& ids) { handed = ids; }));
    ASSERT_TRUE(test::waitFor([&] { return codes->rowCount() == 40; }));
    test::settleInput();
    // The table is looked up anew on each call, to compare the one on screen with the one
    // remembered.
    const auto tableOf = [&] { return codes->findChild<KeloTable*>(u"PrinterAreaCodeTable"_s); };
    QPointer<KeloTable> table = tableOf();
    ASSERT_TRUE(table);
    QScrollBar* bar = table->scrollController();
    // A row is 54 high. The bar must reach beyond 20 rows, or scrolling to point 21 would stop
    // short of it.
    ASSERT_TRUE(test::waitFor([&] {
        test::settleInput();
        return bar->maximum() > 54 * 20;
    }));
    QPointer<QWidget> row;
    QPointer<KeloCheckbox> box;
    // Scrolled to point 21, the cashier ticks its box.
    const auto ticked = test::scrollThenReload(bar, 54 * 20, [&] {
        // The row and its box are fetched after scrolling and held by pointers that turn null on
        // deletion, since the tap is made on the box itself.
        row = table->rowWidget(20);
        ASSERT_TRUE(row);
        box = row->findChild<KeloCheckbox*>();
        ASSERT_TRUE(box);
        test::tapThroughWindow(box);
    });
    ASSERT_TRUE(table) << "the table was made anew";
    EXPECT_EQ(tableOf(), table.data());
    EXPECT_EQ(ticked.after, ticked.before);
    ASSERT_TRUE(row && box) << "the ticked row was dropped under the finger";
    EXPECT_EQ(table->rowWidget(20), row.data());
    EXPECT_TRUE(box->isChecked());
    // The new point is added behind the one chosen at the start.
    EXPECT_EQ(codes->selection(), (QList<qint64>{3, 21}));
    EXPECT_EQ(codes->countText(), t().settings.printer.config.areaCodeSelector.selectedCount(2));
    // Ticked again: off, in the same box.
    test::tapThroughWindow(box);
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isChecked());
    // Taking the tick off removes point 21 alone and leaves the first choice as it was.
    EXPECT_EQ(codes->selection(), (QList<qint64>{3}));
    EXPECT_EQ(bar->value(), ticked.before);
    // The header's box chooses every point, the rows and the place staying.
    auto* all = table->findChild<KeloCheckbox*>(u"PrinterAreaCodeAll"_s);
    ASSERT_TRUE(all);
    const QPointer<KeloCheckbox> allKept = all;
    test::tapThroughWindow(all);
    ASSERT_TRUE(allKept && row && box);
    EXPECT_TRUE(all->isChecked());
    EXPECT_TRUE(box->isChecked());
    // All 40 are chosen, so the header's box includes the points with status 0.
    EXPECT_EQ(codes->selection().size(), 40);
    EXPECT_EQ(bar->value(), ticked.before);
    test::tapThroughWindow(all);
    ASSERT_TRUE(allKept && box);
    EXPECT_FALSE(all->isChecked());
    EXPECT_FALSE(box->isChecked());
    // The header's box clears everything, including point 3, which was chosen when the dialog
    // opened.
    EXPECT_TRUE(codes->selection().isEmpty());
    test::tapThroughWindow(box);
    codes->confirm();
    // After the clearing one box is ticked again, so the callback gets point 21 and nothing left
    // over from before.
    EXPECT_EQ(handed, (QList<qint64>{21}));
}

TEST_F(PrinterSettingsTest, screenshots_of_every_screen_in_both_languages) {
    // The three tasks have status 2, 1 and 0, so each state is in the picture, and the last one
    // has the order number of a test print.
    backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterTaskList"_s,
                     .body = printerEnvelope(Json::object({{"count", 3}, {"list", Json::array({printerTaskJson(1, 2, 1), printerTaskJson(2, 1, 1),
                                                                                              printerTaskJson(3, 0, 0, u"test"_s)})}}))});
    answerRoutingWithEveryRow();
    // The two categories have status 1 and 0, so both ways of showing one are in the picture.
    backend.addRule({.method = "GET", .path = u"api/goods/v1/category/selector-list"_s,
                     .body = printerEnvelope(Json::object({{"list", Json::array({Json::object({{"createTime", ""}, {"id", 21}, {"isMustSelect", 0},
                                                                                               {"name", "奶茶"}, {"status", 1}}),
                                                                                 Json::object({{"createTime", ""}, {"id", 22}, {"isMustSelect", 0},
                                                                                               {"name", "停售小食"}, {"status", 0}})})}}))});
    backend.addRule({.method = "GET", .path = u"api/store/v1/desk/area-desk"_s,
                     .body = printerEnvelope(Json::object(
                         {{"allNum", 0},
                          {"areaDeskList", Json::array({Json::object({{"deskNum", 0}, {"floorId", 1}, {"floorName", 1}, {"id", 11}, {"name", "大厅"}}),
                                                         Json::object({{"deskNum", 0}, {"floorId", 2}, {"floorName", 2}, {"id", 12}, {"name", "包间"}})})},
                          {"notNum", 0}}))});
    backend.addRule({.method = "GET", .path = u"api/application/v1/araeSelfCode/areaSelfCodeList"_s,
                     .body = printerEnvelope(Json::object({{"count", 1}, {"list", Json::array({Json::object(
                                                              {{"id", 1}, {"name", "南门自提点"}, {"provinceCityArea", "上海市"},
                                                               {"mapAddress", "人民路"}, {"address", "1号"}, {"status", 1}})})}}))});
    PrinterLsRp* rp = loaded();
    // One found printer that isn't in the store's list gives the LAN picker a row to show.
    manager->discoveredPrinterInstanceCache({.printerType = 1, .identifier = u"127.0.0.2"_s, .printerName = u"127.0.0.2"_s}, true);
    for (AppLocale locale : locales()) {
        LocaleSettings::instance().setLocale(locale);
        const QString l = lang(locale);
        auto* page = place(new SettingsPrinterManage(host), true);
        page->setFixedSize(1024, 768);
        // The waits of 400 ms are longer than the 300 ms for which a change of tab slides, so no
        // picture is taken in the middle of one.
        test::spin(400ms);
        shot(u"printer_list_"_s + l);
        page->chooseTab(u"printTask"_s);
        test::spin(400ms);
        shot(u"print_tasks_"_s + l);
        page->chooseTab(u"printLog"_s);
        test::spin(400ms);
        shot(u"failed_prints_"_s + l);
        // The table is there when the list has rows, so it is checked before its side bar is used.
        if (auto* failed = page->findChild<PrintTasks*>(u"PrinterFailedLog"_s); failed && failed->table()) {
            QScrollBar* side = failed->table()->horizontalArea()->horizontalScrollBar();
            side->setValue(side->maximum());
            test::spin(200ms);
            shot(u"failed_prints_right_"_s + l);
            // The bar goes back to the left after the picture of the right-hand columns.
            side->setValue(0);
        }
        openDialog(new PrinterTypeSelector);
        shot(u"type_selector_"_s + l);
        navigator->pop();
        openDialog(new NetPrinterSelector(rp));
        shot(u"lan_picker_"_s + l);
        navigator->pop();
        openDialog(new BluetoothPrinterSelector(rp));
        shot(u"bluetooth_picker_"_s + l);
        navigator->pop();
        openDialog(new PrinterEditor({.deviceLocation = KeloPrinterDeviceLocation::net, .printerType = KeloPrinterType::esc,
                                      .identifier = u"127.0.0.2"_s},
                                     prefs.get(), u"dev-7"_s));
        shot(u"editor_lan_receipt_"_s + l);
        navigator->pop();
        openDialog(new PrinterEditor({.deviceLocation = KeloPrinterDeviceLocation::online, .printerType = KeloPrinterType::tsc},
                                     prefs.get(), u"dev-7"_s));
        shot(u"editor_cloud_label_"_s + l);
        navigator->pop();
        auto* tester = openDialog(new PrinterConnTester(rp->state().first(), rp));
        shot(u"tester_loading_"_s + l);
        // The result is set by hand, since no printer answers in this test.
        tester->testStatusChange({.code = u"PRINT_SUCCESS"_s});
        shot(u"tester_success_"_s + l);
        navigator->pop();
        openDialog(new PrinterNameEditor(u"前台小票机"_s, {}));
        shot(u"name_editor_"_s + l);
        navigator->pop();
        auto* config = openDialog(new PrinterConfigEditor(1, u"前台小票机"_s, KeloPrinterType::esc));
        // The rows are drawn from the loaded routing, so a picture taken earlier would show an
        // empty dialog.
        ASSERT_TRUE(test::waitFor([&] { return config->loaded(); }));
        test::spin(200ms);
        shot(u"routing_editor_"_s + l);
        navigator->pop();
        // Area 11 is among the answered ones and 99 is not. The list shows two rows, and the count
        // below says 2 because the area that is gone still counts as chosen.
        auto* desks = openDialog(new PrinterDeskSelector({11, 99}, 2, {}));
        ASSERT_TRUE(test::waitFor([&] { return desks->rows().size() == 2; }));
        test::spin(200ms);
        EXPECT_EQ(desks->countText(), t().settings.printer.config.selectorSummary(t().settings.printer.config.actions.selected, 2,
                                                                                  t().settings.printer.config.selectorTypes.area));
        shot(u"desk_selector_"_s + l);
        navigator->pop();
        auto* cates = openDialog(new PrinterGoodsCateSelector({21, 404}, {}));
        ASSERT_TRUE(test::waitFor([&] { return cates->rowCount() == 2; }));
        test::spin(200ms);
        // The table has the two answered categories and no row for 404, yet its id has to stay in
        // the selection, so that opening and confirming the dialog doesn't drop it.
        EXPECT_EQ(cates->selection(), (QList<qint64>{21, 404})) << "a category gone since stays chosen";
        shot(u"category_selector_"_s + l);
        navigator->pop();
        auto* codes = openDialog(new PrinterAreaCodeSelector({1}, {}));
        ASSERT_TRUE(test::waitFor([&] { return codes->rowCount() == 1; }));
        test::spin(200ms);
        shot(u"pickup_code_selector_"_s + l);
        navigator->pop();
        openDialog(new PrinterDeviceManager({u"dev-7"_s, u""_s}, u"dev-7"_s, {}));
        shot(u"device_manager_"_s + l);
        navigator->pop();
        openDialog(new PrinterFailedLogNotice({1, 2, 3}));
        shot(u"failed_notice_"_s + l);
        navigator->pop();
        // The page was made for one language and is deleted before the next is set.
        delete page;
        test::flushDeletes();
    }
}
