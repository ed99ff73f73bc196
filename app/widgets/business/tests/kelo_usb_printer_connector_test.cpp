// The found-printer dialog: the answer for each way of using it, its look in
// both languages and a name too long for its line.
#include "widgets/business/kelo_usb_printer_connector.h"

#include "i18n/translations.h"
#include "services/printer/kelo_printer_api.h"
#include "services/printer/kelo_printer_manager.h"
#include "support/layout_check.h"
#include "widgets/business/tests/business_test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"

#include <gtest/gtest.h>

namespace business_test {
namespace {

using kelo::KeloPrinterInstance;
using kelo::KeloPrinterType;
using kelo::KeloUsbPrinterConnector;

// Each test here opens the dialog through showKeloUsbPrinterConnector, taps its buttons as a
// cashier would, and reads the outcome from an `answer` variable of its own, because the outcome
// arrives through a future after the tap.
class UsbPrinterConnectorTest : public BusinessTest {
protected:
    // The outer optional says whether the dialog has answered, the inner one what it answered.
    // Assigning an empty inner optional still fills the outer one, so "closed without a choice"
    // and "still open" stay apart. The callback writes through the pointer, so `answer` must
    // outlive the dialog.
    KeloUsbPrinterConnector* open(const QString& name, std::optional<std::optional<KeloPrinterType>>* answer) {
        // The engine offers the printer over whatever page is shown; a dialog
        // alone on the stack could not be popped.
        if (!navigator->currentPage()) navigator->pushNamed(QStringLiteral("/checkstand/menu"), {});
        KeloPrinterInstance printer;
        printer.printerType = 2;
        printer.printerName = name;
        printer.identifier = QStringLiteral("/dev/usb/lp0");
        kelo::showKeloUsbPrinterConnector(nullptr, printer)
            .then(navigator.get(), [answer](std::optional<KeloPrinterType> type) { *answer = type; });
        // The event loop has to turn for the dialog to come up before it is looked up. The lookup
        // gives null when there is no dialog, which is why callers assert on the result first.
        kelo::test::spin(std::chrono::milliseconds(50));
        return navigator->findChild<KeloUsbPrinterConnector*>();
    }
};

TEST_F(UsbPrinterConnectorTest, answers_the_chosen_type_and_nothing_when_closed) {
    enum Tap { receipt, label, confirm, closeIcon };
    struct Case {
        const char* name;
        QList<Tap> taps;
        std::optional<KeloPrinterType> expected;
    };
    // Confirming untouched gives esc, so that type is the one selected at the start. The third
    // case goes to label and back, so the last tap must count, and the last case closes after
    // choosing label, so a choice without confirm must be dropped.
    const Case cases[] = {
        {"confirm at once", {confirm}, KeloPrinterType::esc},
        {"label", {label, confirm}, KeloPrinterType::tsc},
        {"label then receipt", {label, receipt, confirm}, KeloPrinterType::esc},
        {"close icon", {label, closeIcon}, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<std::optional<KeloPrinterType>> answer;
        KeloUsbPrinterConnector* dialog = open(QStringLiteral("Xprinter XP-58"), &answer);
        ASSERT_NE(dialog, nullptr) << c.name;
        for (Tap t : c.taps) {
            // The casts give the confirm and close buttons one common pointer type, without which
            // the conditional could not join them.
            QWidget* target = t == receipt ? dialog->typeButton(KeloPrinterType::esc)
                              : t == label ? dialog->typeButton(KeloPrinterType::tsc)
                              : t == confirm ? static_cast<QWidget*>(dialog->confirmButton())
                                             : static_cast<QWidget*>(dialog->header()->closeButton());
            kelo::test::tap(target);
            // A type tap only moves the selection; the answer waits for confirm or close.
            if (t == receipt || t == label) {
                EXPECT_TRUE(dialog->isVisible()) << c.name << ": a type tap keeps it open";
            }
        }
        // This has to be an assertion that stops the test, as the next line dereferences `answer`.
        ASSERT_TRUE(kelo::test::waitFor([&] { return answer.has_value(); })) << c.name;
        EXPECT_EQ(*answer, c.expected) << c.name;
        // The old dialog must be gone before the next case, or findChild in open() could return it
        // instead of the new one.
        kelo::test::flushDeletes();
    }
}

TEST_F(UsbPrinterConnectorTest, looks_as_drawn_in_both_languages) {
    for (const auto locale : {kelo::AppLocale::zh, kelo::AppLocale::en}) {
        // The language is set before the dialog is built, and `texts` below is read under the same
        // language.
        kelo::LocaleSettings::instance().setLocale(locale);
        std::optional<std::optional<KeloPrinterType>> answer;
        KeloUsbPrinterConnector* dialog = open(QStringLiteral("Xprinter XP-58"), &answer);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->size(), QSize(500, 468));
        const auto& texts = kelo::t().widgets.usbPrinterConnector;
        EXPECT_EQ(dialog->printerLine()->text(), texts.detectedPrinter(QStringLiteral("Xprinter XP-58")));
        EXPECT_EQ(dialog->confirmButton()->size(), QSize(170, 44));
        QWidget* esc = dialog->typeButton(KeloPrinterType::esc);
        QWidget* tsc = dialog->typeButton(KeloPrinterType::tsc);
        EXPECT_EQ(esc->size(), QSize(170, 44));
        // QRect::right() is the last column inside the rectangle, one less than x plus width. With
        // esc at x 0 and 170 wide it is 169, so a tsc at x 182 gives 182 - 169 - 1 = 12 free
        // columns. Both positions are relative to the parent, so the two buttons must share one.
        EXPECT_EQ(tsc->x() - esc->geometry().right() - 1, 12);
        // The selected button's border is the accent, the other's grey.
        const QImage shot = dialog->grab().toImage();
        // The probe is the middle of the button's top row, where the border is drawn, mapped to
        // the dialog because the picture is of the whole dialog. Widget and picture coordinates
        // agree only at a pixel ratio of 1.
        EXPECT_EQ(shot.pixelColor(esc->mapTo(dialog, QPoint(esc->width() / 2, 0))), QColor(0x53, 0x69, 0xF8));
        EXPECT_EQ(shot.pixelColor(tsc->mapTo(dialog, QPoint(tsc->width() / 2, 0))), QColor(0xD5, 0xD6, 0xDB));
        kelo::test::expectLayoutClean(navigator.get(), QStringLiteral("usb printer connector"));
        saveShot(locale == kelo::AppLocale::zh ? QStringLiteral("usb_printer_connector_zh")
                                               : QStringLiteral("usb_printer_connector_en"));
        // The dialog is closed inside the loop because its callback points at this round's
        // `answer`, and the next round needs findChild to meet only its own dialog.
        kelo::test::tap(static_cast<QWidget*>(dialog->header()->closeButton()));
        ASSERT_TRUE(kelo::test::waitFor([&] { return answer.has_value(); }));
        kelo::test::flushDeletes();
    }
    // The locale setting is one shared instance, so it goes back to Chinese for the tests that run
    // after this one.
    kelo::LocaleSettings::instance().setLocale(kelo::AppLocale::zh);
}

TEST_F(UsbPrinterConnectorTest, a_long_printer_name_stays_on_one_line_with_an_ellipsis) {
    std::optional<std::optional<KeloPrinterType>> answer;
    KeloUsbPrinterConnector* dialog =
        open(QStringLiteral("Thermal Receipt Printer Model XP-58IIH with Cutter and Serial Interface 2024"), &answer);
    ASSERT_NE(dialog, nullptr);
    // shownText() is what is left after shortening, while text() is compared with the full
    // sentence in the other tests. The mark looked for is the single character "…", not three
    // dots.
    const QString shown = dialog->printerLine()->shownText();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("…"))) << shown.toStdString();
    // A name that wrapped instead of being cut would make the label taller than one line, which
    // this bound catches.
    EXPECT_LE(dialog->printerLine()->height(), 30);
    saveShot(QStringLiteral("usb_printer_connector_long_name"));
}

// The engine's offer of a printer plugged in, through this dialog in the
// route stack, to the printer saved on the back-end.
TEST_F(UsbPrinterConnectorTest, a_printer_plugged_in_is_offered_and_saved_as_the_type_tapped) {
    using namespace std::chrono_literals;
    navigator->pushNamed(QStringLiteral("/checkstand/menu"), {});
    // The engine runs on these preferences, handed over by env.preferences below, so both ids are
    // stored before login().
    ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_BRAND_ID"), 12).ok());
    ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_STORE_ID"), 345).ok());
    backend.addRule({.method = "GET", .path = QStringLiteral("api/brand/v1/printer/store/brandPrinterList"),
                     .body = envelope(Json::object({{"count", 0}, {"list", Json::array({})}}))});
    backend.addRule({.method = "POST", .path = QStringLiteral("api/brand/v1/printer/store/brandPrinterSave"),
                     .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    QTemporaryDir dir;
    QStringList toasts;
    kelo::PrinterEnvironment env;
    env.deviceId = [] { return QStringLiteral("dev-7"); };
    env.preferences = [this] { return prefs.get(); };
    env.isInitialised = [] { return true; };
    // The test reports the plugged-in printer itself through methodInvokeProcessor, so the engine
    // must not look at the USB devices of the machine it runs on.
    env.watchUsbDevices = false;
    // Both paths lie in a fresh temporary directory where nothing creates them, so no bridge
    // library and no driver server can be found.
    env.usbLibrary = dir.filePath(QStringLiteral("no-bridge.so"));
    env.driverServer = dir.filePath(QStringLiteral("no-cups.sock"));
    // The two delays are cut to milliseconds to keep the test quick, while the receipt interval is
    // an hour so that it does not come round during the test.
    env.connectInitDelay = 20ms;
    env.usbOfferDelay = 50ms;
    env.receiptInterval = 1h;
    env.toast = [&toasts](const QString& text) { toasts << text; };
    // The printer list and the offer use the real code: the first reaches the rules of the fixture
    // back-end, the second opens the dialog under test.
    env.printerListGet = [](const kelo::PrinterListReq& req) { return kelo::KeloPrinterApi().printerListGet(req); };
    env.offerUsbPrinter = [](const KeloPrinterInstance& p) { return kelo::showKeloUsbPrinterConnector(nullptr, p); };
    // The plugged-in printer answers the connection (there is no device
    // behind /dev/usb/lp4 here): the add is announced only then.
    env.invokeHost = [](const QString&, const Json&) {
        return kelo::Future<kelo::Result<Json>>::ready(Json(QStringLiteral("connect success")));
    };
    // The engine is declared after everything the hooks refer to, so it is destroyed before the
    // toast list and the directory.
    kelo::KeloPrinterManager engine(env);
    engine.login();

    KeloPrinterInstance plugged;
    plugged.printerType = 2;
    plugged.identifier = QStringLiteral("/dev/usb/lp4");
    plugged.usbDevicePath = plugged.identifier;
    plugged.printerName = QStringLiteral("Xprinter XP-58");
    engine.methodInvokeProcessor(QStringLiteral("printerAttached"), QString::fromUtf8(Json::write(plugged.toJson())));
    KeloUsbPrinterConnector* dialog = nullptr;
    // Being found is not enough: the taps below need the dialog on screen, so the wait asks for
    // visibility as well.
    ASSERT_TRUE(kelo::test::waitFor([&] {
        dialog = navigator->findChild<KeloUsbPrinterConnector*>();
        return dialog && dialog->isVisible();
    }));
    EXPECT_EQ(dialog->printerLine()->text(),
              kelo::t().widgets.usbPrinterConnector.detectedPrinter(QStringLiteral("Xprinter XP-58")));
    kelo::test::tap(dialog->typeButton(KeloPrinterType::tsc));
    kelo::test::tap(dialog->confirmButton());
    // The toast is the sign that the offer has run its course, so the recorded requests are read
    // only after it.
    ASSERT_TRUE(kelo::test::waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList{kelo::t().services.printer.usbAdded(QStringLiteral("Xprinter XP-58"))});
    const kelo::fixture::RecordedRequest* save = nullptr;
    for (const auto& r : backend.requests())
        if (r.path.endsWith(QStringLiteral("brandPrinterSave"))) save = &r;
    ASSERT_NE(save, nullptr);
    // The saved record sits under "data" in the posted body. The device path travels in its
    // ipAddress field, and the numbers checked are those that go with a tap on tsc.
    const Json saved = Json::parse(save->body).value()[u"data"];
    EXPECT_EQ(saved[u"ipAddress"].toString(), QStringLiteral("/dev/usb/lp4"));
    EXPECT_EQ(saved[u"type"].toInt(), 1);
    EXPECT_EQ(saved[u"paperType"].toInt(), 10);
    EXPECT_EQ(saved[u"tagPrint"].toInt(), 1);
    kelo::test::flushDeletes();
    EXPECT_EQ(navigator->findChild<KeloUsbPrinterConnector*>(), nullptr);
}

}  // namespace
}  // namespace business_test
