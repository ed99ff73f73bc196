// The shift screens with the session that start-up wires: the parked-order
// count from the local database, and a whole hand-over whose receipts reach
// the print engine. Through the route table against the fixture back-end.
#include "app_test_support.h"
#include "utils/clock.h"
#include "pages/account/api/handover_state.h"
#include "pages/account/shift/handover_detail.h"
#include "pages/account/shift/handover_manage.h"
#include "pages/account/shift/tests/shift_test_support.h"
#include "pages/checkstand/local/order_stash_count.h"
#include "services/db/apis/api_order_stash.h"
#include "services/db/apis/api_print_log.h"
#include "services/printer/kelo_printer_manager.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_label.h"

using namespace kelo;
using namespace std::chrono_literals;

namespace {

// Both tests put these ids in the preferences and also open the database APIs with them, so the
// rows a test writes or reads belong to the store the screens are signed in to.
constexpr qint64 kSessionWiringBrand = 1001;
constexpr qint64 kSessionWiringStore = 2001;

class SessionWiringTest : public shift_test::ShiftScreenTest {
protected:
    // The base set-up comes first, then the wiring. ASSERT_NO_FATAL_FAILURE ends the set-up when
    // wire() fails fatally, because a fatal assertion inside a called function returns only from
    // that function.
    void SetUp() override {
        ShiftScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(files.wire(scope));
        prefs = files.prefs.get();
        // The session is made from stored values alone, without passing through the login page.
        // The hand-over test later checks that this token is gone.
        ASSERT_TRUE(prefs->setString(QStringLiteral("KELO_USR_TOKEN"), QStringLiteral("demo-token-0001")).ok());
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_BRAND_ID"), kSessionWiringBrand).ok());
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_STORE_ID"), kSessionWiringStore).ok());
    }

    // Writes one parked order straight to the database and returns once the write is answered, so
    // calls run strictly one after another. Each call adds a row even though the number is the
    // same, which is how two calls give a count of two.
    void park(qint64 store) {
        DbOrderStash s;
        s.number = QStringLiteral("1");
        s.body = QStringLiteral("{}");
        bool done = false;
        QObject receiver;
        DbOrderStashApi(kSessionWiringBrand, store, files.database.get()).add(s).then(&receiver, [&](const Result<qint64>& r) {
            EXPECT_TRUE(r.ok());
            done = true;
        });
        ASSERT_TRUE(test::waitFor([&] { return done; }));
    }

    static QStringList paragraphs(QWidget* root) {
        QStringList out;
        for (const KeloParagraph* p : root->findChildren<KeloParagraph*>()) out << p->text();
        return out;
    }
    // The overview rebuilds when the count is published; a tap must not land
    // in the middle of that.
    void awaitFirstCount() {
        bool counted = false;
        QObject::connect(scope.read(orderStashCountProvider), &Notifier::changed, [&] { counted = true; });
        ASSERT_TRUE(test::waitFor([&] { return counted; }));
    }

    app_test::WiredScope files;
    // Borrowed from files, which keeps ownership; null until SetUp has run.
    PreferenceStore* prefs = nullptr;
};

// Only the body differs between receipts, so a test can tell them apart and check their order by
// it. The printType of 5 is the value that arrivedRows expects back from the print log.
Json sessionWiringReceipt(const char* body) {
    return Json::object({{"type", 0}, {"body", body}, {"num", 1}, {"clientId", ""}, {"ip", ""}, {"paperType", 80},
                         {"direction", 0}, {"printType", 5}});
}

TEST_F(SessionWiringTest, parked_orders_of_the_signed_in_store_show_the_stash_reminder) {
    park(kSessionWiringStore);
    park(kSessionWiringStore);
    park(kSessionWiringStore + 1);  // another store's: not counted
    auto* page = open<HandoverManage>(QStringLiteral("/handover/manage"));
    ASSERT_NE(page, nullptr);
    // Asks the page for its current widget at each use instead of holding a pointer across the
    // wait.
    auto overview = [&] { return qobject_cast<AccountHandover*>(page->current()); };
    ASSERT_TRUE(test::waitFor([&] { return overview()->reminderTitles().contains("未处理挂单提醒"); }));
    // Two orders were parked for store 2001 and one for 2002, so the text must say 2; a count that
    // ignored the store would say 3.
    EXPECT_TRUE(paragraphs(overview()).contains("有2个未处理挂单，请处理后再交班"));
    ASSERT_NE(overview()->reminderLink(QStringLiteral("/checkstand/menu")), nullptr);
}

TEST_F(SessionWiringTest, a_handover_hands_its_receipts_to_the_print_engine_once_in_order) {
    // The delay keeps the answer outstanding for 100 ms, which leaves time for the second
    // confirmation below to arrive while the first is still under way.
    backend.addRule({.method = "POST",
                     .path = shift_test::endpoint("padCashStoreHandoverNew"),
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", Json::object({{"printData", Json::array({sessionWiringReceipt("交班单"),
                                                                                              sessionWiringReceipt("按结算日")})}})}}),
                     .delay = 100ms});
    // The print engine runs as after a sign-in.
    KeloPrinterManager* printer = scope.read(keloPrinterManager);
    // Signs the engine in before its task processor is fetched; the processor is checked for null
    // before the hand-over starts.
    printer->login();
    PrintTaskProcessor* tasks = printer->printTaskProcessor();
    ASSERT_NE(tasks, nullptr);
    // The hand-over's receipts as the print log holds them, oldest first.
    const auto arrivedRows = [&] {
        DbPrintLogReq all;
        // The range runs from the epoch to one day past the present, so no row written during the
        // test falls outside it.
        all.startTime = QDateTime::fromSecsSinceEpoch(0);
        all.endTime = Clock::now().addDays(1);
        // Empty means no answer yet, while a Result inside may still be a failure; both cases end
        // in an empty list below.
        std::optional<Result<DbPrintLogResp>> page;
        QObject receiver;
        PrintLogApi(kSessionWiringBrand, kSessionWiringStore, files.database.get())
            .printLogLsGet(all)
            .then(&receiver, [&](const Result<DbPrintLogResp>& r) { page = r; });
        // EXPECT is needed here because the lambda returns a value, and the ASSERT macros only
        // work in functions returning void.
        EXPECT_TRUE(test::waitFor([&] { return page.has_value(); }));
        QStringList bodies;
        // Walks the page backwards to get the oldest row first. A row with another print type or
        // code becomes "?", so the comparison with the expected bodies fails instead of passing
        // over it.
        if (page && *page)
            for (auto it = (*page)->list.rbegin(); it != (*page)->list.rend(); ++it)
                bodies << (it->printType == 5 && it->code == u"PRINTER_PRINT_FAILED" ? it->body : QStringLiteral("?"));
        return bodies;
    };

    auto* manage = open<HandoverManage>(QStringLiteral("/handover/manage"));
    ASSERT_NE(manage, nullptr);
    awaitFirstCount();
    auto* overview = qobject_cast<AccountHandover*>(manage->current());
    ASSERT_TRUE(test::waitFor([&] { return overview->actionButton()->text() == "开始交班"; }));
    test::tap(overview->actionButton());
    ASSERT_EQ(navigator->currentRouteName(), "/handover/detail");
    // Waits for the amount to be loaded, so that the confirmation acts on filled-in hand-over
    // data.
    ASSERT_TRUE(test::waitFor([&] { return scope.read(handoverReqNewProvider)->state().submitAmount == 350.5; }));
    scope.read(handoverReqNewProvider)->setShutdownDelay(100ms);
    auto* detail = qobject_cast<HandoverDetail*>(navigator->currentPage());
    ASSERT_NE(detail, nullptr);
    test::tap(detail->confirmButton());
    auto* confirm = qobject_cast<ConfirmHandoverDialog*>(navigator->topRoute());
    ASSERT_NE(confirm, nullptr);
    test::tap(confirm->footer()->confirmButton());
    // A second confirmation before the answer hands nothing more over.
    test::tap(detail->confirmButton());
    // The second tap may or may not open another dialog. Either outcome is accepted here, and the
    // request count at the end decides.
    if (auto* again = qobject_cast<ConfirmHandoverDialog*>(navigator->topRoute())) test::tap(again->footer()->confirmButton());

    ASSERT_TRUE(test::waitFor([&] { return navigator->currentRouteName() == "/account/login"; }));
    // No printer is named for them here: logged, then failed as unsupported.
    ASSERT_TRUE(test::waitFor([&] { return arrivedRows() == QStringList{"交班单", "按结算日"}; }));
    // The sign-in is forgotten; the engine stops a little later and keeps its jobs.
    EXPECT_FALSE(prefs->getString(QStringLiteral("KELO_USR_TOKEN")).has_value());
    ASSERT_TRUE(test::waitFor([&] { return !printer->isLoggedIn(); }));
    // Keeps the event loop running past the engine's stop, so a receipt logged twice or late would
    // show up as a third row.
    test::spin(150ms);
    EXPECT_EQ(arrivedRows().size(), 2);
    EXPECT_EQ(backend.requestsTo(shift_test::endpoint("padCashStoreHandoverNew")).size(), 1);
}

}  // namespace
