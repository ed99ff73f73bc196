// Device events and the printers they bring: repeated events are dropped,
// the watcher reports each USB printer node that comes or goes, and the
// engine rescans on each event: a listed printer that comes back is marked
// connected, one that goes is marked disconnected, and a new one is offered
// with the found-printer question and added as the answer says.
#include "api_test_support.h"
#include "fake_sysfs.h"
#include "services/host_channel/host_method_channel.h"
#include "services/printer/device_manager.h"
#include "services/printer/kelo_printer_api.h"
#include "services/printer/kelo_printer_manager.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

TEST(DeviceManagerTest, an_event_equal_to_the_last_is_dropped_and_others_reach_the_listeners) {
    struct Step {
        const char* method;
        qint64 value;
        bool heard;
    };
    const Step steps[] = {
        {"device_added", 3, true},
        {"device_added", 3, false},   // the same again: no rescan
        {"device_removed", 3, true},  // a removal in between ...
        {"device_added", 3, true},    // ... makes the same arrival count again
        {"device_changed", 4, false}, // not a device call
        {"device_added", 4, true},
        {"device_removed", 3, true},
    };
    // The host's calls arrive on the channel; each is answered 0.
    auto channel = std::make_shared<HostMethodChannel>(u"device_manager"_s);
    DeviceManager devices(channel);
    int heard = 0;
    QObject::connect(&devices, &DeviceManager::changed, &devices, [&] { ++heard; });
    EXPECT_FALSE(devices.lastEvent().has_value());
    auto call = [&](const QString& method, const Json& argument) {
        std::optional<Result<Json>> answer;
        QObject receiver;
        channel->receiveCall(method, argument).then(&receiver, [&](const Result<Json>& r) { answer = r; });
        EXPECT_TRUE(test::waitFor([&] { return answer.has_value(); }));
        return answer && *answer && (*answer)->isInt() ? (*answer)->toInt() : -1;
    };
    // An argument that is no integer names no device.
    EXPECT_EQ(call(u"device_added"_s, Json(u"3"_s)), 0);
    EXPECT_EQ(call(u"device_added"_s, Json()), 0);
    EXPECT_EQ(heard, 0);
    DeviceEvent last{};
    for (const Step& s : steps) {
        const int before = heard;
        EXPECT_EQ(call(QString::fromLatin1(s.method), Json(s.value)), 0) << s.method;
        EXPECT_EQ(heard - before, s.heard ? 1 : 0) << s.method << " " << s.value;
        if (s.heard) last = {s.value, QByteArray(s.method) == "device_added" ? EventType::add : EventType::remove};
        ASSERT_TRUE(devices.lastEvent().has_value());
        EXPECT_EQ(*devices.lastEvent(), last) << s.method << " " << s.value;
    }
}

TEST(UsbDeviceWatcherTest, reports_each_printer_node_that_comes_or_goes_also_when_the_usb_folder_is_new) {
    usbpipe_test::FakeSysfs sysfs;
    const QString devRoot = QString::fromStdString(sysfs.devRoot());
    // No USB printer yet: the kernel has not made /dev/usb.
    std::filesystem::remove_all(sysfs.devRoot() + "/usb");
    DeviceManager devices(std::make_shared<HostMethodChannel>(u"device_manager"_s));
    QList<DeviceEvent> events;
    QObject::connect(&devices, &DeviceManager::changed, &devices, [&] { events << *devices.lastEvent(); });
    UsbDeviceWatcher watcher(devRoot, devices.channel());
    EXPECT_TRUE(watcher.present().isEmpty());

    std::filesystem::create_directories(sysfs.devRoot() + "/usb");
    test::spin(100ms);
    EXPECT_TRUE(events.isEmpty());
    sysfs.printer("1-1", 0, 0x0483, 0x5720, "MFG:Kelo;MDL:T58;");
    ASSERT_TRUE(test::waitFor([&] { return events.size() == 1; }, 5s));
    EXPECT_EQ(events[0], (DeviceEvent{0, EventType::add}));

    sysfs.printer("1-2", 2, 0x0483, 0x5721, "MFG:Kelo;MDL:L40;");
    ASSERT_TRUE(test::waitFor([&] { return events.size() == 2; }, 5s));
    EXPECT_EQ(events[1], (DeviceEvent{2, EventType::add}));

    // Other files under /dev/usb are no printers.
    std::ofstream(sysfs.devRoot() + "/usb/hiddev0") << "";
    std::ofstream(sysfs.devRoot() + "/usb/lpx") << "";
    test::spin(200ms);
    EXPECT_EQ(events.size(), 2);

    std::filesystem::remove(sysfs.lpPath(0));
    ASSERT_TRUE(test::waitFor([&] { return events.size() == 3; }, 5s));
    EXPECT_EQ(events[2], (DeviceEvent{0, EventType::remove}));
    EXPECT_EQ(watcher.present(), QSet<qint64>{2});
}

// The engine with the built bridge over a fake sysfs, its own device events
// and the fixture back-end for the store's list and the saves.
class PrinterDevicesTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        prefs = std::move(PreferenceStore::open(dir.filePath(u"prefs.json"_s)).value());
        ASSERT_TRUE(prefs->setInt(u"KELO_BRAND_ID"_s, 12).ok());
        ASSERT_TRUE(prefs->setInt(u"KELO_STORE_ID"_s, 345).ok());
        sysfs.printer("1-1", 0, 0x0483, 0x5720, "MFG:Kelo;MDL:Listed;");
        sysfs.activate();
        answerList();
        backend.addRule({.method = "POST", .path = u"api/brand/v1/printer/store/brandPrinterSave"_s,
                         .body = Json::object({{"code", 0}, {"msg", "ok"}})});

        PrinterEnvironment env;
        env.deviceId = [] { return u"dev-7"_s; };
        env.preferences = [this] { return prefs.get(); };
        env.isInitialised = [] { return true; };
        env.printerListGet = [](const PrinterListReq& req) { return KeloPrinterApi().printerListGet(req); };
        env.usbLibrary = QStringLiteral(USBPIPE_LIBRARY);
        env.driverServer = dir.filePath(u"no-cups.sock"_s);
        env.devices = &devices;
        env.usbDevRoot = QString::fromStdString(sysfs.devRoot());
        env.connectInitDelay = 20ms;
        env.usbOfferDelay = 50ms;
        env.receiptInterval = 1h;
        env.toast = [this](const QString& text) { toasts << text; };
        env.offerUsbPrinter = [this](const KeloPrinterInstance& printer) {
            offered << printer;
            return Future<std::optional<KeloPrinterType>>::ready(answer);
        };
        manager = std::make_unique<KeloPrinterManager>(env);
        manager->setPrinterListListener([this] { ++listChanges; });
        manager->login();
        ASSERT_TRUE(test::waitFor([&] { return listChanges > 0 && listedConnected(); }, 10s));
        test::spin(100ms);  // the connections of the list are set up
    }
    void TearDown() override {
        manager.reset();
        ApiTest::TearDown();
    }

    QString lp(int n) const { return QString::fromStdString(sysfs.lpPath(n)); }
    // The store's list holds the printer on lp0.
    void answerList() {
        const Json row = Json::object({{"createTime", "2026-12-01 09:00:00"}, {"deviceLocation", 2}, {"id", 5},
                                       {"ipAddress", lp(0)}, {"name", "Listed"}, {"paperType", 0},
                                       {"printerBrandString", ""}, {"printerType", Json::array({})}, {"status", 1},
                                       {"type", 0}, {"typeString", ""}});
        backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterList"_s,
                         .body = Json::object({{"code", 0}, {"msg", "ok"},
                                               {"data", Json::object({{"count", 1}, {"list", Json::array({row})}})}})});
    }
    bool listedConnected() const {
        for (const StorePrinterRow& r : manager->printerList())
            if (r.ipAddress == lp(0)) return r.isConnect.value_or(false);
        return false;
    }
    QList<Json> saves() const {
        QList<Json> out;
        for (const auto& r : backend.requests())
            if (r.path.endsWith(u"brandPrinterSave"_s)) out << Json::parse(r.body).value()[u"data"];
        return out;
    }

    QTemporaryDir dir;
    usbpipe_test::FakeSysfs sysfs;
    DeviceManager devices{std::make_shared<HostMethodChannel>(u"device_manager"_s)};
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<KeloPrinterManager> manager;
    std::optional<KeloPrinterType> answer = KeloPrinterType::esc;
    QList<KeloPrinterInstance> offered;
    QStringList toasts;
    int listChanges = 0;
};

TEST_F(PrinterDevicesTest, a_listed_printer_going_and_coming_back_changes_only_its_connection) {
    EXPECT_TRUE(manager->isListening());
    EXPECT_TRUE(listedConnected());
    std::filesystem::remove(sysfs.lpPath(0));
    std::filesystem::remove_all(sysfs.devicesDir() + "/1-1:1.0/usbmisc");
    ASSERT_TRUE(test::waitFor([&] { return !listedConnected(); }, 5s));
    EXPECT_FALSE(manager->printerCache().contains(lp(0)));

    sysfs.printer("1-1", 0, 0x0483, 0x5720, "MFG:Kelo;MDL:Listed;");
    ASSERT_TRUE(test::waitFor([&] { return listedConnected(); }, 5s));
    test::spin(200ms);
    EXPECT_TRUE(offered.isEmpty()) << "a listed printer is not offered again";
    EXPECT_TRUE(saves().isEmpty());

    // Signed out, device events rescan nothing.
    manager->logout();
    EXPECT_FALSE(manager->isListening());
    std::filesystem::remove(sysfs.lpPath(0));
    test::spin(300ms);
    EXPECT_TRUE(listedConnected());
}

TEST_F(PrinterDevicesTest, a_new_printer_is_offered_and_added_as_the_cashier_answers) {
    struct Case {
        const char* name;
        std::optional<KeloPrinterType> answer;
        bool saveRefused;
        qint64 type;       // of the saved printer; -1: nothing saved
        qint64 paperType;
        bool addedToast;
    };
    const Case cases[] = {
        {"receipt printer", KeloPrinterType::esc, false, 0, 0, true},
        {"label printer", KeloPrinterType::tsc, false, 1, 10, true},
        {"dialog closed", std::nullopt, false, -1, 0, false},
        {"save refused", KeloPrinterType::esc, true, 0, 0, false},
    };
    int lpNumber = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        if (c.saveRefused)
            backend.addRule({.method = "POST", .path = u"api/brand/v1/printer/store/brandPrinterSave"_s,
                             .body = Json::object({{"code", 500}, {"msg", "busy"}}), .times = 1});
        const qsizetype savesBefore = saves().size();
        offered.clear();
        toasts.clear();
        const int n = lpNumber++;
        const std::string device = "1-" + std::to_string(n + 1);
        sysfs.printer(device, n, 0x0483, 0x5730 + unsigned(n), "MFG:Kelo;MDL:New " + std::to_string(n) + ";");
        ASSERT_TRUE(test::waitFor([&] { return !toasts.isEmpty(); }, 10s));
        ASSERT_EQ(offered.size(), 1);
        EXPECT_EQ(offered[0].identifier, lp(n));
        EXPECT_EQ(offered[0].printerName, u"Kelo New %1"_s.arg(n));
        const QList<Json> now = saves();
        if (c.type < 0) {
            EXPECT_EQ(now.size(), savesBefore);
        } else {
            ASSERT_EQ(now.size(), savesBefore + 1);
            const Json& saved = now.last();
            EXPECT_EQ(saved[u"deviceLocation"].toInt(), 2);
            EXPECT_EQ(saved[u"ipAddress"].toString(), lp(n));
            EXPECT_EQ(saved[u"name"].toString(), u"Kelo New %1"_s.arg(n));
            EXPECT_EQ(saved[u"equipmentNo"].toString(), u"dev-7"_s);
            EXPECT_EQ(saved[u"type"].toInt(), c.type);
            EXPECT_EQ(saved[u"paperType"].toInt(), c.paperType);
            EXPECT_EQ(saved[u"status"].toInt(), 1);
            EXPECT_EQ(saved[u"storeId"].toInt(), 0);
            EXPECT_EQ(saved[u"printerData"][u"sn"].toString(), QString());
            if (c.type == 0) {
                EXPECT_EQ(saved[u"kitchenPrint"].toInt(), 1);
                EXPECT_EQ(saved[u"deskTransferNum"].toInt(), 1);
                EXPECT_TRUE(saved[u"tagPrint"].isNull());
            } else {
                EXPECT_EQ(saved[u"tagPrint"].toInt(), 1);
                EXPECT_EQ(saved[u"weightTagPrint"].toInt(), 0);
                EXPECT_EQ(saved[u"weightTagPrintNum"].toInt(), 1);
                EXPECT_TRUE(saved[u"kitchenPrint"].isNull());
            }
        }
        // No printer service answers "connect" here: its failure text has no
        // refusal code, so a good add is announced.
        EXPECT_EQ(toasts, QStringList{c.addedToast ? t().services.printer.usbAdded(u"Kelo New %1"_s.arg(n))
                                                   : t().services.printer.addFailed});
    }
}

TEST_F(PrinterDevicesTest, two_printers_plugged_in_together_are_each_offered_once) {
    // The second event comes while the first one's rescan runs; it gets one
    // more rescan, which finds nothing new.
    sysfs.printer("1-5", 5, 0x0483, 0x5740, "MFG:Kelo;MDL:Pair A;");
    sysfs.printer("1-6", 6, 0x0483, 0x5741, "MFG:Kelo;MDL:Pair B;");
    ASSERT_TRUE(test::waitFor([&] { return toasts.size() == 2; }, 10s));
    test::spin(300ms);
    QStringList names;
    for (const KeloPrinterInstance& p : offered) names << p.printerName;
    names.sort();
    EXPECT_EQ(names, (QStringList{u"Kelo Pair A"_s, u"Kelo Pair B"_s}));
    EXPECT_EQ(saves().size(), 2);
}

TEST_F(PrinterDevicesTest, printer_connect_answers_its_text_and_marks_only_accepted_connections) {
    struct Case {
        const char* name;
        Result<Json> reply;
        QString expected;
        bool connected;
    };
    const Case cases[] = {
        {"accepted", Json(u"connect success"_s), u"connect success"_s, true},
        {"refused with 401", Json(u"401 busy"_s), u"401 busy"_s, false},
        {"401 but connected", Json(u"401 connect success"_s), u"401 connect success"_s, true},
        {"service refusal", Error::platform(u"PRINTER_CONNECT_FAILED"_s, u"no paper"_s), u"401: no paper"_s, false},
        {"other failure", Error::io(u"channel gone"_s), u"channel gone"_s, false},
    };
    const QString channel = QLatin1String(KeloPrinterManager::kPrinterChannel);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->printerLsConnectedStatusChange(lp(0), false);
        QList<Json> calls;
        // The host's side of the printer channel.
        HostMethodChannel::registerHost(channel, [&](const QString& method, const Json& args) {
            calls << Json::object({{u"method"_s, method}, {u"args"_s, args}});
            return Future<Result<Json>>::ready(c.reply);
        });
        EXPECT_EQ(await(manager->printerConnect(2, lp(0))), c.expected);
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0][u"method"].toString(), u"connect"_s);
        EXPECT_EQ(calls[0][u"args"][u"printerConnType"].toInt(), 2);
        EXPECT_EQ(calls[0][u"args"][u"identifier"].toString(), lp(0));
        EXPECT_EQ(listedConnected(), c.connected);
    }
    // Where no host serves the channel, "connect" fails with its text.
    HostMethodChannel::registerHost(channel, {});
    manager->printerLsConnectedStatusChange(lp(0), false);
    EXPECT_EQ(await(manager->printerConnect(2, lp(0))),
              u"no implementation found for method connect on channel com.velkaro.tea.checkstand/printer"_s);
    EXPECT_FALSE(listedConnected());
}

TEST_F(PrinterDevicesTest, the_hosts_calls_on_the_printer_channel_reach_the_engine_and_are_answered_with_nothing) {
    auto channel = HostMethodChannel::named(QLatin1String(KeloPrinterManager::kPrinterChannel));
    ASSERT_TRUE(listedConnected());
    std::optional<Result<Json>> answer;
    QObject receiver;
    channel->receiveCall(u"disconnected"_s, Json(lp(0))).then(&receiver, [&](const Result<Json>& r) { answer = r; });
    ASSERT_TRUE(test::waitFor([&] { return answer.has_value(); }));
    ASSERT_TRUE(answer->ok());
    EXPECT_TRUE((*answer)->isNull());
    ASSERT_TRUE(test::waitFor([&] { return !listedConnected(); }, 2s));
    // A printer record as a map (not as text) is read all the same.
    KeloPrinterInstance back;
    back.printerType = 2;
    back.identifier = lp(0);
    back.usbDevicePath = lp(0);
    channel->receiveCall(u"reconnect"_s, back.toJson());
    EXPECT_TRUE(test::waitFor([&] { return listedConnected(); }, 2s));
}

}  // namespace
