// The printer manager's store list and found printers: the list fetched for
// this terminal without Bluetooth printers, the connections set up once per
// sign-in (an old "usb" row takes its device back and the back-end's record
// follows), the cache of found printers with its rules, and the printer
// channel's calls.
#include "api_test_support.h"
#include "services/printer/kelo_printer_api.h"
#include "services/printer/kelo_printer_manager.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// In these tests type 1 goes with a network address and type 2 with a USB device path. The
// instance counts as not connected unless the caller says otherwise, which the channel checks
// further down rely on.
KeloPrinterInstance instance(qint64 type, QString id, QString path = {}, bool connected = false) {
    return {.printerType = type, .identifier = id, .printerName = u"P "_s + id, .usbDevicePath = path,
            .isConnected = connected};
}

// Runs a real manager against the fake back-end. The environment's callbacks capture this fixture
// and read its members at each call, so a test can change lan or initialised while the manager
// lives.
class PrinterManagerTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        prefs = std::move(PreferenceStore::open(dir.filePath(u"prefs.json"_s)).value());
        ASSERT_TRUE(prefs->setInt(u"KELO_BRAND_ID"_s, 12).ok());
        ASSERT_TRUE(prefs->setInt(u"KELO_STORE_ID"_s, 345).ok());
        PrinterEnvironment env;
        env.deviceId = [] { return u"dev-7"_s; };
        env.preferences = [this] { return prefs.get(); };
        env.isInitialised = [this] { return initialised; };
        // Goes through the real API class, so the fetch becomes an HTTP request that the
        // back-end's rules answer and the tests can inspect.
        env.printerListGet = [](const PrinterListReq& req) { return KeloPrinterApi().printerListGet(req); };
        env.scanNetwork = [this] {
            ++scans;
            return Future<QList<KeloPrinterInstance>>::ready(lan);
        };
        // Neither a bridge nor a print system: both listings come back empty.
        env.usbLibrary = dir.filePath(u"no-bridge.so"_s);
        env.driverServer = dir.filePath(u"no-cups.sock"_s);
        // Short, so that the set-up after a sign-in comes within a test. A wait of 100 ms is five
        // of these delays, enough to show that no second set-up was due.
        env.connectInitDelay = 20ms;
        // Longer than a test runs, so nothing timed by this interval comes in between.
        env.receiptInterval = 1h;
        manager = std::make_unique<KeloPrinterManager>(env);
        manager->setPrinterListListener([this] { ++listChanges; });
    }
    void TearDown() override {
        // The manager goes first: its callbacks use the fixture's members, and its requests need
        // the back-end that the base class set up.
        manager.reset();
        ApiTest::TearDown();
    }

    // One row of the back-end's printer list, as it sends every field.
    static Json printerRow(qint64 id, qint64 location, const char* address, const char* name, qint64 type) {
        return Json::object({{"createTime", "2026-12-01 09:00:00"}, {"deviceLocation", location}, {"id", id},
                             {"ipAddress", address}, {"name", name}, {"paperType", 0}, {"printerBrandString", ""},
                             {"printerType", Json::array({})}, {"status", 1}, {"type", type}, {"typeString", ""}});
    }
    // The count is taken before the rows are moved out. A braced list is evaluated from left to
    // right, so putting "list" before "count" would read the size of a moved-from array.
    void answerList(Json::Array rows) {
        backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterList"_s,
                         .body = Json::object({{"code", 0}, {"msg", "ok"},
                                               {"data", Json::object({{"count", qint64(rows.size())},
                                                                      {"list", Json(std::move(rows))}})}})});
    }
    QList<QString> addresses() const {
        QList<QString> out;
        for (const StorePrinterRow& row : manager->printerList()) out << row.ipAddress;
        return out;
    }
    // Gives the first row with this address, or null. The pointer goes into the manager's own
    // list, so use it at once and look the row up again after a fetch.
    const StorePrinterRow* row(const QString& address) const {
        for (const StorePrinterRow& r : manager->printerList())
            if (r.ipAddress == address) return &r;
        return nullptr;
    }

    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<KeloPrinterManager> manager;
    QList<KeloPrinterInstance> lan;
    bool initialised = true;
    int scans = 0;
    int listChanges = 0;
};

// The order is sign-in, fetch, set-up of the connections, listener, then the save to the back-end.
// The test waits at the listener and again at the save, since the save may come after the list has
// changed.
TEST_F(PrinterManagerTest, the_list_leaves_out_bluetooth_and_an_old_usb_row_takes_its_device_back_once) {
    // The second number is the device location: 1 for LAN, 2 for USB, 3 for Bluetooth. The last is
    // the type, which picks the cache for an old "usb" row: row 9 has type 0 and looks in the
    // ticket cache, row 10 has type 1 and looks in the label cache.
    answerList({printerRow(1, 1, "127.0.70.5", "Front", 0), printerRow(2, 3, "AA:BB", "Pocket", 0),
                printerRow(9, 2, "usb", "Counter", 0), printerRow(10, 2, "usb", "Labels", 1)});
    // The back-end's record for row 9 still has the old address and carries neither terminal nor
    // store. The save checked below must fill in all three.
    BrandPrinter stored;
    stored.id = 9;
    stored.name = u"Counter"_s;
    stored.ipAddress = u"usb"_s;
    stored.deviceLocation = 2;
    backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterGet"_s,
                     .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"data", stored.toJson()}})}})});
    backend.addRule({.method = "POST", .path = u"api/brand/v1/printer/store/brandPrinterSave"_s,
                     .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    // The receipt printer's device was kept by an older version; the label
    // printer's cache names no device.
    ASSERT_TRUE(prefs->setString(u"KELO_USB_TICKET_PRINTER_CACHE"_s,
                                 uR"({"type":"esc","name":"T58","status":true,"productId":22339,"identifier":"/dev/usb/lp3"})"_s)
                    .ok());
    // Without an identifier there is no device to take back, so row 10 must keep the address "usb"
    // and stay unconnected.
    ASSERT_TRUE(prefs->setString(u"KELO_USB_LABEL_PRINTER_CACHE"_s, uR"({"type":"tsc","name":"L"})"_s).ok());
    lan = {instance(1, u"127.0.70.5"_s, {}, true)};

    manager->login();
    ASSERT_TRUE(test::waitFor([&] { return listChanges > 0; }));
    // Four rows came and three remain: Bluetooth row 2 is gone, row 9 has its device path, and the
    // order is the back-end's.
    EXPECT_EQ(addresses(), (QList<QString>{u"127.0.70.5"_s, u"/dev/usb/lp3"_s, u"usb"_s}));
    EXPECT_TRUE(row(u"/dev/usb/lp3"_s)->isConnect.value_or(false));
    EXPECT_FALSE(row(u"usb"_s)->isConnect.value_or(false));
    // The cache was empty when the list came; the scan found the LAN printer after.
    EXPECT_FALSE(row(u"127.0.70.5"_s)->isConnect.value_or(false));
    // Asking with -1 sets no type filter. Only the scanned LAN printer is there: taking a device
    // back changes the row but adds no found printer.
    EXPECT_EQ(manager->printerInstanceLsGet(-1).size(), 1);

    const auto& rs = backend.requests();
    // Finds the first recorded request whose path ends this way, or null. The cast on the null
    // gives both returns the same pointer type, which the deduced return type needs.
    auto sent = [&](const char* path) {
        for (const auto& r : rs)
            if (r.path.endsWith(QLatin1StringView(path))) return &r;
        return static_cast<const fixture::RecordedRequest*>(nullptr);
    };
    ASSERT_TRUE(sent("brandPrinterList"));
    const QUrlQuery list(sent("brandPrinterList")->query);
    EXPECT_EQ(list.queryItemValue(u"equipmentNo"_s), u"dev-7");
    EXPECT_EQ(list.queryItemValue(u"storeId"_s), u"345");
    EXPECT_EQ(list.queryItemValue(u"deviceLocation"_s), u"-1");
    // The record is read before it is saved, so once the save is there the read can be looked up
    // without a null check.
    ASSERT_TRUE(test::waitFor([&] { return sent("brandPrinterSave") != nullptr; }));
    EXPECT_EQ(QUrlQuery(sent("brandPrinterGet")->query).queryItemValue(u"id"_s), u"9");
    const Json saved = Json::parse(sent("brandPrinterSave")->body).value()[u"data"];
    EXPECT_EQ(saved[u"ipAddress"].toString(), u"/dev/usb/lp3");
    EXPECT_EQ(saved[u"equipmentNo"].toString(), u"dev-7");
    EXPECT_EQ(saved[u"storeId"].toInt(), 345);

    // Later fetches in the same sign-in set nothing up again; a new sign-in does.
    const int changes = listChanges;
    // This fetch replaces the list but must not call the listener, so both the scan count and the
    // change count stay as they were.
    ASSERT_TRUE(await(manager->printerLsGet()));
    test::spin(100ms);
    EXPECT_EQ(scans, 1);
    EXPECT_EQ(listChanges, changes);
    // Now the cache knows the LAN printer, so the fetched row is connected.
    EXPECT_TRUE(row(u"127.0.70.5"_s)->isConnect.value_or(false));
    // Signing out is what allows the set-up to run again, so the next sign-in brings the second
    // scan.
    manager->logout();
    manager->login();
    ASSERT_TRUE(test::waitFor([&] { return scans == 2; }));
}

TEST_F(PrinterManagerTest, a_refused_or_failed_fetch_keeps_the_old_list) {
    manager->printerList() = {StorePrinterRow{.deviceLocation = 1, .ipAddress = u"127.0.70.9"_s, .name = u"Old"_s}};
    backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterList"_s,
                     .body = Json::object({{"code", 500}, {"msg", "busy"}}), .times = 1});
    // True says that the fetch ran, not that the list was renewed: the answer's code 500 is a
    // refusal, and the old row stays.
    ASSERT_TRUE(await(manager->printerLsGet()));
    EXPECT_EQ(addresses(), QList<QString>{u"127.0.70.9"_s});
    // A second fetch while one runs does nothing.
    backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterList"_s,
                     .body = Json::parse(R"({"code":0,"msg":"ok","data":{"count":0,"list":[]}})").value(),
                     .delay = 300ms});
    // The answer is held for 300 ms, so the next call meets a running fetch and gets false at
    // once, without disturbing the first.
    Future<bool> first = manager->printerLsGet();
    EXPECT_FALSE(await(manager->printerLsGet()));
    EXPECT_TRUE(await(first));
    // An accepted answer with no rows does empty the list, unlike a refusal.
    EXPECT_TRUE(manager->printerList().isEmpty());
}

TEST_F(PrinterManagerTest, found_printers_one_entry_per_usb_device_and_the_channel_calls) {
    manager->printerList() = {StorePrinterRow{.deviceLocation = 2, .ipAddress = u"usb-a"_s, .name = u"Listed"_s},
                              StorePrinterRow{.deviceLocation = 3, .ipAddress = u"bt-1"_s, .name = u"Pocket"_s,
                                              .isConnect = true}};
    manager->discoveredPrinterInstanceCache(instance(2, u"usb-a"_s, u"/dev/usb/lp0"_s), true);
    manager->discoveredPrinterInstanceCache(instance(2, u"usb-b"_s, u"/dev/usb/lp1"_s), true);
    manager->discoveredPrinterInstanceCache(instance(1, u"127.0.70.7"_s), true);
    // Back under a new identifier on the same device: one entry.
    manager->discoveredPrinterInstanceCache(instance(2, u"usb-b2"_s, u"/dev/usb/lp1"_s), true);
    // Four discoveries leave three entries: usb-a, the LAN printer and usb-b2, which took the
    // place of usb-b because both name /dev/usb/lp1.
    EXPECT_EQ(manager->printerInstanceLsGet(-1).size(), 3);
    QStringList notListed;
    // With a type given, printers already in the store's list are left out too: usb-a is listed
    // and the LAN printer has type 1, so only usb-b2 remains.
    for (const KeloPrinterInstance& p : manager->printerInstanceLsGet(2)) notListed << p.identifier;
    EXPECT_EQ(notListed, QStringList{u"usb-b2"_s});

    // A discovery keeps the state already known; a reconnect sets it.
    manager->printerLsConnectedStatusChange(u"usb-a"_s, true);
    // This discovery says "not connected", but the status change just before set usb-a to
    // connected in both cache and list, and that must win.
    manager->discoveredPrinterInstanceCache(instance(2, u"usb-a"_s, u"/dev/usb/lp0"_s, false), true);
    EXPECT_TRUE(manager->printerCache()[u"usb-a"_s].isConnected);
    EXPECT_TRUE(manager->printerList()[0].isConnect.value_or(false));

    const QString json = QString::fromUtf8(Json::write(instance(2, u"usb-c"_s, u"/dev/usb/lp2"_s).toJson()));
    initialised = false;  // before the global state is up, the channel is ignored
    manager->methodInvokeProcessor(u"printerDiscover"_s, json);
    EXPECT_FALSE(manager->printerCache().contains(u"usb-c"_s));
    initialised = true;
    manager->methodInvokeProcessor(u"printerDiscover"_s, json);
    // The JSON itself says isConnected is false; a printer newly announced by the channel counts
    // as connected all the same.
    EXPECT_TRUE(manager->printerCache()[u"usb-c"_s].isConnected);
    // This call takes the bare identifier, while "printerDiscover" and "reconnect" take the
    // printer as JSON.
    manager->methodInvokeProcessor(u"disconnected"_s, u"usb-a"_s);
    // The fallback is the opposite of what is expected, so an unset state fails too: the row must
    // have been set to false.
    EXPECT_FALSE(manager->printerList()[0].isConnect.value_or(true));
    EXPECT_FALSE(manager->printerCache()[u"usb-a"_s].isConnected);
    manager->methodInvokeProcessor(u"reconnect"_s, QString::fromUtf8(Json::write(instance(2, u"usb-a"_s, u"/dev/usb/lp0"_s).toJson())));
    EXPECT_TRUE(manager->printerList()[0].isConnect.value_or(false));
    // Power off reaches the row with location 3, which began as connected, so the change can be
    // seen.
    manager->methodInvokeProcessor(u"bluetoothPower"_s, u"false"_s);
    EXPECT_FALSE(manager->printerList()[1].isConnect.value_or(true));
    // Unreadable arguments and unknown calls change nothing.
    const auto before = manager->printerInstanceLsGet(-1).size();
    manager->methodInvokeProcessor(u"printerDiscover"_s, u"{not json"_s);
    manager->methodInvokeProcessor(u"printerDiscover"_s, u"[1,2]"_s);
    // The argument is valid here, so it is the unknown name alone that makes the call do nothing.
    manager->methodInvokeProcessor(u"selfDestruct"_s, json);
    EXPECT_EQ(manager->printerInstanceLsGet(-1).size(), before);
}

}  // namespace

namespace {

// The list is the first page of 100, whatever count the answer gives.
TEST_F(PrinterManagerTest, the_list_reads_page_1_of_100) {
    backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterList"_s,
                     .respond = [](const fixture::RecordedRequest& r) {
                         const qint64 page = r.queryValue(u"page").value_or(u"1"_s).toLongLong();
                         Json::Array rows;
                         // The back-end holds 150 rows: page 1 gives rows 1 to 100 and page 2
                         // would give 101 to 150. A client that followed the count would end with
                         // 150 rows and two requests.
                         for (qint64 i = (page - 1) * 100 + 1; i <= std::min<qint64>(page * 100, 150); ++i)
                             rows.push_back(printerRow(i, 1, qPrintable(u"10.0.%1.%2"_s.arg(i / 100).arg(i % 100)), "P", 0));
                         return fixture::FixtureReply{.body = Json::object(
                                                          {{"code", 0}, {"msg", "ok"},
                                                           {"data", Json::object({{"count", 150}, {"list", Json(std::move(rows))}})}})};
                     }});
    ASSERT_TRUE(await(manager->printerLsGet()));
    const auto sent = backend.requestsTo(u"api/brand/v1/printer/store/brandPrinterList");
    ASSERT_EQ(sent.size(), 1) << "no second page";
    EXPECT_EQ(sent[0].queryValue(u"page"), u"1"_s);
    EXPECT_EQ(sent[0].queryValue(u"pageSize"), u"100"_s);
    EXPECT_EQ(manager->printerList().size(), 100);
}

TEST_F(PrinterManagerTest, the_demo_store_lists_its_printers) {
    ASSERT_TRUE(backend.loadFolder(QStringLiteral(KELO_DEMO_FIXTURES)).ok());
    ASSERT_TRUE(await(manager->printerLsGet()));
    // The receipt printer, the USB label printer, a cloud printer, a driver
    // queue and the LAN expiry-label printer.
    EXPECT_EQ(addresses(), (QList<QString>{u"127.0.0.1"_s, u"/dev/usb/lp0"_s, u""_s, u"DriverName:Kitchen_Raw"_s,
                                           u"127.0.0.1"_s}));
    EXPECT_EQ(manager->printerList()[1].type, 1);
}

}  // namespace
