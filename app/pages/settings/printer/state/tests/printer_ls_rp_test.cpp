// The printer list state against a fixture back-end: the one busy flag (a
// second operation refused and nothing sent, the flag cleared after a
// failure), rename and status editing the engine's own row without a
// reload, a delete's "Done" when the server confirms and again after the
// reload, a refused queue clearing that still
// reloads, every page of a long list, and a saved configuration sent as it
// stands.
#include "api_test_support.h"
#include "pages/settings/printer/state/printer_ls_rp.h"
#include "provider/app_wide/app_state_providers.h"
#include "services/printer/kelo_printer_api.h"
#include "services/printer/kelo_printer_manager.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Status is fixed at 1, so a test that sets 0 can see the change. The callers pair location 1 with
// an address and location 0 with an empty one.
Json printerLsRow(qint64 id, qint64 location, const QString& address, const QString& name) {
    return Json::object({{"createTime", "2026-12-01 09:00:00"}, {"deviceLocation", location}, {"id", id},
                         {"ipAddress", address}, {"name", name}, {"paperType", 0}, {"printerBrandString", ""},
                         {"printerType", Json::array({})}, {"status", 1}, {"type", 0}, {"typeString", ""}});
}

Json printerLsOk() { return Json::object({{"code", 0}, {"msg", "ok"}}); }
Json printerLsRefused() { return Json::object({{"code", 40001}, {"msg", "refused"}}); }

// Runs the real notifier, print engine and API classes against the fixture back-end, so a test can
// compare three things after an operation: the requests sent, the engine's own rows and the
// notifier's state.
class PrinterLsRpTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // The preferences are opened first because the store id and the engine's environment both
        // read them. Store 345 is the number the tests later look for in request bodies and
        // queries.
        prefs = std::move(PreferenceStore::open(dir.filePath(u"prefs.json"_s)).value());
        ASSERT_TRUE(prefs->setInt(u"KELO_BRAND_ID"_s, 12).ok());
        ASSERT_TRUE(prefs->setInt(u"KELO_STORE_ID"_s, 345).ok());
        PrinterEnvironment env;
        env.deviceId = [] { return u"dev-7"_s; };
        env.preferences = [this] { return prefs.get(); };
        env.isInitialised = [] { return true; };
        // The engine's list load goes through the real API class, so it reaches the fixture
        // back-end and is counted by sent().
        env.printerListGet = [](const PrinterListReq& req) { return KeloPrinterApi().printerListGet(req); };
        // Both paths lie in the empty temporary directory, so the engine finds neither a USB
        // bridge nor a driver server on the machine that runs the tests.
        env.usbLibrary = dir.filePath(u"no-bridge.so"_s);
        env.driverServer = dir.filePath(u"no-cups.sock"_s);
        env.connectInitDelay = 1ms;
        env.receiptInterval = 1h;
        manager = std::make_shared<KeloPrinterManager>(env);
        // Both overrides have to be in place before printerLsRpProvider is first read: the
        // notifier's constructor reads them and starts its fetch straight away.
        scope.overrideWith(keloPrinterManager, manager);
        scope.overrideWith(storeIdProvider, std::make_shared<StoreId>(prefs.get()));
    }
    void TearDown() override {
        // The scope goes first because it holds the notifier, which works on the manager; the
        // manager follows while the base fixture still stands.
        scope.reset();
        manager.reset();
        ApiTest::TearDown();
    }
    // The list the back-end answers, paged as asked.
    void answerList(const Json::Array& rows, std::chrono::milliseconds delay = {}) {
        // A rule added later for the same path answers in place of the earlier one. The delete
        // test uses this to change the list between two loads.
        backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterList"_s, .delay = delay,
                         .respond = [rows](const fixture::RecordedRequest& r) {
                             const qint64 page = r.queryValue(u"page").value_or(u"1"_s).toLongLong();
                             const qint64 size = r.queryValue(u"pageSize").value_or(u"100"_s).toLongLong();
                             Json list = Json::array();
                             // Page 1 of size 100 covers indexes 0 to 99. For 230 rows page 3
                             // would run from 200 to 229, and a page past the end gives an empty
                             // list, while count stays the full number.
                             for (qint64 i = (page - 1) * size; i < std::min<qint64>(page * size, rows.size()); ++i)
                                 list.append(rows[i]);
                             return fixture::FixtureReply{.body = Json::object(
                                                              {{"code", 0},
                                                               {"msg", "ok"},
                                                               {"data", Json::object({{"count", qint64(rows.size())},
                                                                                      {"list", list}})}})};
                         }});
    }
    void answer(const char* path, Json body) {
        backend.addRule({.method = "POST", .path = QString::fromLatin1(path), .body = std::move(body)});
    }
    // Reading the provider creates the notifier, whose constructor fetches. The wait is for a
    // non-empty state, so this helper doesn't suit a test with an empty list.
    PrinterLsRp* built() {
        PrinterLsRp* rp = scope.read(printerLsRpProvider);
        EXPECT_TRUE(test::waitFor([&] { return !rp->state().isEmpty(); })) << "the list never arrived";
        return rp;
    }
    qsizetype sent(QStringView path) const { return backend.requestsTo(path).size(); }
    int doneToasts() const { return int(nav.toasts.count(t().settings.printer.operationSuccess)); }

    QTemporaryDir dir;
    std::unique_ptr<PreferenceStore> prefs;
    std::shared_ptr<KeloPrinterManager> manager;
    ProviderScope scope;
};

TEST_F(PrinterLsRpTest, a_second_operation_while_one_runs_is_refused_and_sends_nothing) {
    answerList({printerLsRow(1, 1, u"127.0.0.9"_s, u"Front"_s)});
    PrinterLsRp* rp = built();
    const qsizetype listLoads = sent(u"api/brand/v1/printer/store/brandPrinterList");
    // The 150 ms answer keeps the first change running while the second is asked for.
    backend.addRule({.method = "POST", .path = u"api/brand/v1/printer/store/brandPrinterChangeStatus"_s,
                     .body = printerLsOk(), .delay = 150ms});
    const BrandPrinterList row = rp->state().first();
    // The first future is kept and not awaited here. The busy flag is set inside the call itself,
    // so the second call finds it set and gets false without sending.
    const Future<bool> first = rp->handlePrinterOperate(PrinterOperateType::status, qint64(0), row);
    EXPECT_FALSE(await(rp->handlePrinterOperate(PrinterOperateType::status, qint64(0), row)));
    EXPECT_TRUE(await(first));
    EXPECT_EQ(sent(u"api/brand/v1/printer/store/brandPrinterChangeStatus"), 1);
    const Json body = backend.requestsTo(u"api/brand/v1/printer/store/brandPrinterChangeStatus").first().bodyJson().value();
    EXPECT_EQ(body[u"status"].toInt(), 0);
    EXPECT_EQ(body[u"storeId"].toInt(), 345);
    EXPECT_EQ(doneToasts(), 1);
    // The engine's own row changed, without a reload.
    EXPECT_EQ(manager->printerList().first().status, 0);
    EXPECT_EQ(rp->state().first().status, 0);
    // An unchanged count of list requests shows that the new status came from editing the row, not
    // from loading the list again.
    EXPECT_EQ(sent(u"api/brand/v1/printer/store/brandPrinterList"), listLoads);
    EXPECT_FALSE(rp->operating());
}

TEST_F(PrinterLsRpTest, a_refused_rename_leaves_the_row_and_clears_the_flag) {
    answerList({printerLsRow(1, 1, u"127.0.0.9"_s, u"Front"_s)});
    PrinterLsRp* rp = built();
    answer("/api/brand/v1/printer/store/brandPrinterNameChange", printerLsRefused());
    const BrandPrinterList row = rp->state().first();
    // A refusal ends in finish(false) before editRow is reached, so the engine's row keeps its old
    // name and no toast appears.
    EXPECT_FALSE(await(rp->handlePrinterOperate(PrinterOperateType::reName, u"Bar"_s, row)));
    EXPECT_EQ(manager->printerList().first().name, u"Front"_s);
    EXPECT_EQ(doneToasts(), 0);
    answer("/api/brand/v1/printer/store/brandPrinterNameChange", printerLsOk());
    // This second rename could not succeed if the refused one had left the busy flag set.
    EXPECT_TRUE(await(rp->handlePrinterOperate(PrinterOperateType::reName, u"Bar"_s, row)));
    EXPECT_EQ(manager->printerList().first().name, u"Bar"_s) << "printing uses the new name at once";
    EXPECT_EQ(rp->state().first().name, u"Bar"_s);
}

TEST_F(PrinterLsRpTest, a_delete_says_done_when_confirmed_and_again_after_the_reload_and_a_refused_clear_still_reloads) {
    answerList({printerLsRow(1, 1, u"127.0.0.9"_s, u"Front"_s), printerLsRow(2, 0, u""_s, u"Cloud"_s)});
    PrinterLsRp* rp = built();
    answer("api/brand/v1/printer/store/brandPrinterDelete", printerLsOk());
    const BrandPrinterList front = rp->state().first();
    const qsizetype loads = sent(u"api/brand/v1/printer/store/brandPrinterList");
    // The reload answers late: the first "Done" is the server's confirmation.
    answerList({printerLsRow(2, 0, u""_s, u"Cloud"_s)}, 300ms);
    const Future<bool> deleted = rp->handlePrinterOperate(PrinterOperateType::delete_, {}, front);
    // The first "Done" is shown just before the reload is asked for, so once the reload request is
    // recorded the toast must be there, while the 300 ms answer still holds back the shorter list.
    ASSERT_TRUE(test::waitFor([&] { return sent(u"api/brand/v1/printer/store/brandPrinterList") == loads + 1; }));
    EXPECT_EQ(doneToasts(), 1) << "said when the server confirmed";
    EXPECT_EQ(rp->state().size(), 2) << "the list is not reloaded yet";
    EXPECT_TRUE(await(deleted));
    EXPECT_EQ(doneToasts(), 2) << "and again once the list is reloaded";
    ASSERT_EQ(rp->state().size(), 1);
    EXPECT_EQ(rp->state().first().id, 2);

    answer("api/brand/v1/printer/store/brandPrinterClear", printerLsRefused());
    const qsizetype clearLoads = sent(u"api/brand/v1/printer/store/brandPrinterList");
    // A refused clear reloads the list and then finishes with false, so there is one more list
    // request and the toast count stays at 2.
    EXPECT_FALSE(await(rp->handlePrinterOperate(PrinterOperateType::clearQueue, {}, rp->state().first())));
    EXPECT_EQ(sent(u"api/brand/v1/printer/store/brandPrinterList"), clearLoads + 1);
    EXPECT_EQ(doneToasts(), 2);
    EXPECT_FALSE(rp->operating());
}

TEST_F(PrinterLsRpTest, the_list_is_the_first_page_of_100_of_a_long_list) {
    Json::Array rows;
    // Number 130 gets the host part 0.130, number 200 gets 1.0 and number 230 gets 1.30. The last
    // is the address used below for a printer beyond the first page.
    for (qint64 i = 1; i <= 230; ++i) rows.push_back(printerLsRow(i, 1, u"10.0.%1.%2"_s.arg(i / 200).arg(i % 200), u"P"_s));
    answerList(rows);
    // The provider is read directly because this test waits for exactly 100 rows, not just for a
    // non-empty list.
    PrinterLsRp* rp = scope.read(printerLsRpProvider);
    ASSERT_TRUE(test::waitFor([&] { return rp->state().size() == 100; })) << rp->state().size();
    const auto asked = backend.requestsTo(u"api/brand/v1/printer/store/brandPrinterList");
    // One request is enough proof that the load stops after page 1, although the answer's count
    // says 230.
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().queryValue(u"page").value_or(QString()), u"1"_s);
    EXPECT_EQ(asked.first().queryValue(u"pageSize").value_or(QString()), u"100"_s);
    // A printer beyond the first page is not among the terminal's printers, so it is offered as found.
    manager->discoveredPrinterInstanceCache({.printerType = 1, .identifier = u"10.0.1.30"_s}, true);
    EXPECT_FALSE(manager->printerInstanceLsGet(1).isEmpty());
}

TEST_F(PrinterLsRpTest, a_saved_printer_carries_the_store_and_its_key_for_every_brand) {
    answerList({printerLsRow(1, 1, u"127.0.0.9"_s, u"Front"_s)});
    PrinterLsRp* rp = built();
    answer("api/brand/v1/printer/store/brandPrinterSave", printerLsOk());
    for (qint64 brand : {0, 1, 2, 3}) {
        BrandPrinter cloud;
        cloud.name = u"Cloud"_s;
        cloud.deviceLocation = 0;
        cloud.printerBrand = brand;
        cloud.printerData = {.key = u"secret"_s, .sn = u"SN1"_s};
        // The test leaves storeId unset, so the 345 found in the request was put in by
        // printerSave().
        EXPECT_TRUE(await(rp->handlePrinterOperate(PrinterOperateType::add, cloud)));
        const Json data = backend.requestsTo(u"api/brand/v1/printer/store/brandPrinterSave").last().bodyJson().value()[u"data"];
        EXPECT_EQ(data[u"storeId"].toInt(), 345);
        EXPECT_EQ(data[u"printerData"][u"key"].toString(), u"secret"_s) << brand;
    }
    // Refused: false, no "Done", the flag cleared.
    answer("api/brand/v1/printer/store/brandPrinterSave", printerLsRefused());
    const int before = doneToasts();
    // An edit needs no row, just a BrandPrinter in the value, so a default one gets as far as the
    // back-end and is refused there.
    EXPECT_FALSE(await(rp->handlePrinterOperate(PrinterOperateType::edit, BrandPrinter{})));
    EXPECT_EQ(doneToasts(), before);
    EXPECT_FALSE(rp->operating());
}

TEST_F(PrinterLsRpTest, a_configuration_the_back_end_does_not_return_is_none) {
    answerList({printerLsRow(1, 1, u"127.0.0.9"_s, u"Front"_s)});
    PrinterLsRp* rp = built();
    backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterGet"_s,
                     .body = Json::object({{"code", 40407}, {"msg", "no"}})});
    // A refused answer carries no data, and printerConfigGet() turns that into an empty optional
    // instead of a default printer.
    EXPECT_FALSE(await(rp->printerConfigGet(99)).has_value());
    BrandPrinter stored;
    stored.id = 1;
    stored.name = u"Front"_s;
    backend.addRule({.method = "GET", .path = u"api/brand/v1/printer/store/brandPrinterGet"_s,
                     .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"data", stored.toJson()}})}})});
    const std::optional<BrandPrinter> got = await(rp->printerConfigGet(1));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->name, u"Front"_s);
    // The store id travels as a query parameter here, since the request is a GET without a body.
    EXPECT_EQ(backend.requests().last().queryValue(u"storeId"), u"345"_s);
}

}  // namespace
