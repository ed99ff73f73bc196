// A pay-later order collected end to end with the application's own peers:
// mixed offline entries, then a scanned payment through the checkout's scan
// dialog polled until paid on a manual clock; the customer display through
// its sender's test link, the drawer kick in a loopback receipt printer, and
// the Wi-Fi card reader's port freed when the dialog closes. Also the
// screenshots of the dialog.
#include "order_collect_test_support.h"
#include "pages/order/widgets/collect/order_collect_amount_dialogs.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "pages/settlement/widgets/ic_card_pay_dialog.h"
#include "pages/settlement/widgets/scan_pay_dialog.h"
#include "provider/app_wide/app_state_providers.h"
#include "services/printer/kelo_printer_manager.h"
#include "services/printer/tests/print_sink.h"
#include "utils/cash_box/cash_box.h"

#include <QRandomGenerator>
#include <QTcpSocket>

namespace kelo::test {
namespace {



// Runs the dialog on the services orderCollectEnvOf takes from the scope, where CollectTest's
// env() puts recorders in their place. What the display's sender would send lands in messages, and
// drawer kicks go out over TCP to a PrintSink, so these tests look at drawer->jobs, not at
// drawerKicks.
class CollectFlowTest : public CollectTest {
protected:
    void SetUp() override {
        CollectTest::SetUp();
        // The drawer's printer listens on the printers' port of a loopback
        // address no other test process holds: every test of this fixture
        // has one, and they may run at once.
        for (int attempt = 0; attempt < 50 && !drawer; ++attempt) {
            const QString address = QStringLiteral("127.0.62.%1").arg(QRandomGenerator::global()->bounded(100, 250));
            // The port is fixed, so the address is what varies: bounded(100, 250) gives 100 to
            // 249, and one that is taken leaves listening() false and the next turn tries another,
            // up to 50 times.
            auto sink = std::make_unique<PrintSink>(address, 9100);
            if (!sink->listening()) continue;
            drawer = std::move(sink);
            drawerAddress = address;
        }
        ASSERT_TRUE(drawer) << "no loopback address took the drawer's printer";
        display = std::make_shared<SecondScreenUtils>();
        display->setLink([this](const QString& key, const QVariantMap& value) { messages.push_back({key, value}); });
        scope.overrideWith(secondScreenUtils, display);
        printer = std::make_shared<KeloPrinterManager>(PrinterEnvironment{
            .deviceId = [] { return QStringLiteral("dev-collect"); },
            .hasPermission = [this](const QString& key) { return scope.read(accountPermRpProvider)->has(key); },
            .toast = [](const QString&) {},
            .queueGap = std::chrono::milliseconds(20),
            .drawerWait = std::chrono::milliseconds(10)});
        scope.overrideWith(keloPrinterManager, printer);
        printer->printerList() = {{.deviceLocation = 1, .ipAddress = drawerAddress, .name = QStringLiteral("Front"), .type = 0}};
        printer->login();
        // The manager's hasPermission reads the scope when it is asked, so a permission granted
        // here, after the manager was built, still counts.
        scope.read(accountPermRpProvider)->setState({kCashDrawerPermission});
    }
    // Dialogs go first: their environment has plain pointers to clock and customs and callbacks
    // into the fixture. Their deletion may be deferred, so it is flushed before the printer is let
    // go and the base class tears down the rest.
    void TearDown() override {
        while (stack.dialogCount() > 0) stack.pop();
        flushDeletes();
        printer.reset();
        CollectTest::TearDown();
    }
    // The application's services of the scope, on the test's clock and loopback reader.
    OrderCollectEnv appEnv() {
        // Starts from the application's environment and replaces what a test has to control. The
        // port is copied here, so icCardPort must be set before openApp; nothing waiting on clock
        // fires until the test advances it.
        OrderCollectEnv e = orderCollectEnvOf(&scope);
        e.timers = &clock;
        e.customPayments = &customs;
        e.icCardReader = [] { return IcCardReaderSettings{.connType = IccardConnType::wifi}; };
        e.icCardServer.port = icCardPort;
        e.icCardServerAddress = [] { return QStringLiteral("127.0.0.1"); };
        return e;
    }
    OrderCollectDialog* openApp(const OrderDetailModel& o) {
        closed = false;
        showOrderCollectDialog(stack.currentPage(), o, appEnv()).then(&receiver, [this](const QVariant& r) {
            result = r;
            closed = true;
        });
        // The dialog may close and be deleted while it loads. The QPointer then turns null, which
        // ends the wait, and the caller gets nullptr, hence the ASSERT_NE after openApp.
        QPointer<OrderCollectDialog> d = top<OrderCollectDialog>();
        EXPECT_TRUE(waitFor([&] { return !d || d->loaded(); }));
        return d;
    }
    // Opens a real connection and drops it without sending anything, so the reader's server sees
    // no card. False means refused or not accepted within 1000 ms.
    static bool portAccepts(quint16 port) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        const bool ok = socket.waitForConnected(1000);
        socket.abort();
        return ok;
    }

    std::shared_ptr<SecondScreenUtils> display;
    std::shared_ptr<KeloPrinterManager> printer;
    std::unique_ptr<PrintSink> drawer;
    QString drawerAddress;
};

// Bill of 100: cash 50 and transfer 20 are kept as entries, and the remaining 30 goes through the
// scan dialog. The order of the requests matters: the entries are posted to the collect path
// first, then the scanned code to the pay path, and after that the check path is polled.
TEST_F(CollectFlowTest, mixed_offline_entries_then_a_polled_scan_payment) {
    ASSERT_TRUE(drawer->listening());
    icCardPort = freeLoopbackPort();
    methods({{.id = 1, .name = QStringLiteral("转账"), .payType = 7}});
    info(collectInfo(100, 0, {1, 3}, {4, 2}));
    // payFinish false tells the dialog that the entries did not settle the order, so it goes on to
    // the scanned payment; the card test answers true and ends there.
    backend.addRule({.method = "POST", .path = kCollectPath,
                     .body = okWith(Json::object({{"orderId", 77}, {"payFinish", false}}))});
    backend.addRule({.method = "POST", .path = kCollectPayPath,
                     .body = okWith(Json::object({{"codeUrl", ""}, {"needQuery", true}, {"payFinish", false}}))});
    int checks = 0;
    backend.addRule({.method = "GET", .path = kCollectCheckPath, .respond = [&checks](const fixture::RecordedRequest&) {
                         // The handler counts a check request before it answers, so the first two
                         // answers are unpaid and the third is paid.
                         ++checks;
                         return FixtureReply{.body = okWith(Json::object({{"payFinish", checks >= 3}}))};
                     }});
    OrderDetailModel o = order(100);
    o.goods = {OrderDetailGoodsItem{.goodsId = 3, .goodsName = "拿铁", .subtotal = 60, .total = 2, .unitPrice = 30},
               OrderDetailGoodsItem{.goodsId = 4, .goodsName = "赠品", .total = 0}};
    auto* d = openApp(o);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->icCardReaderServer(), nullptr);
    EXPECT_TRUE(portAccepts(icCardPort)) << "the Wi-Fi reader's server runs while the dialog is open";
    EXPECT_EQ(d->tileLabels(), (QStringList{"扫码支付", "预付卡支付", "现金支付", "转账"}));

    // Cash 30 handed over as 50, then 20 by transfer.
    tapNow(d->tile(QStringLiteral("现金支付")));
    auto* cash = top<OrderCollectCashPayDialog>();
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->amountText(), QStringLiteral("100"));
    cash->setAmountText(QStringLiteral("30"));
    tapNow(cash->confirmButton());
    flushDeletes();
    tapNow(d->tile(QStringLiteral("现金支付")));
    cash = top<OrderCollectCashPayDialog>();
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->amountText(), QStringLiteral("30")) << "the present cash entry's money";
    // Confirming replaces the cash entry of 30, it does not add to it: the rest becomes 100 - 50 -
    // 20 = 30, not 0.
    cash->setAmountText(QStringLiteral("50"));
    tapNow(cash->confirmButton());
    flushDeletes();
    tapNow(d->tile(QStringLiteral("转账")));
    auto* custom = top<OrderCollectCustomPayDialog>();
    ASSERT_NE(custom, nullptr);
    custom->setAmountText(QStringLiteral("20"));
    tapNow(custom->confirmButton());
    flushDeletes();
    EXPECT_EQ(d->rowTexts(), (QStringList{"订单应收=￥100.00", "现金=-￥50.00", "转账=-￥20.00"}));
    EXPECT_EQ(d->remainingText(), QStringLiteral("￥30.00"));

    // Scan to Pay: the collect request with both entries, then the scan dialog for the rest.
    tapNow(d->tile(QStringLiteral("扫码支付")));
    ASSERT_TRUE(waitFor([&] { return top<ScanPayDialog>() != nullptr; }));
    auto* scan = top<ScanPayDialog>();
    const auto collected = backend.requestsTo(kCollectPath);
    ASSERT_EQ(collected.size(), 1);
    // Received equals the amount of 50, so the change is 0.0. The scanned 30 is not in payData; it
    // is paid through the separate request below.
    EXPECT_EQ(Json::write(Json::parse(collected[0].body).value()),
              QByteArray(R"({"orderId":77,"payData":[{"payType":4,"price":50.0,"giveChangePrice":0.0},)"
                         R"({"payType":7,"price":20.0}],"printReceipt":true})"));
    scan->scanResGet(QStringLiteral("134567890123456789"));
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kCollectPayPath).size() == 1 && scan->step() == ScanPayStep::paying; }));
    EXPECT_EQ(Json::write(Json::parse(backend.requestsTo(kCollectPayPath)[0].body).value()),
              QByteArray(R"({"orderId":77,"payMethod":1,"payType":2,"authCode":"134567890123456789"})"));
    // Polled every 3 s until the third check finds it paid.
    for (int n = 1; n <= 3; ++n) {
        // The next timer has to be armed before the clock moves: advancing a manual clock with
        // nothing pending fires nothing, and the wait for check n would run out. pollTicks() at n
        // - 1 shows that the earlier ticks were counted once each.
        ASSERT_TRUE(waitFor([&] { return d->pollTicks() == n - 1 && clock.pending() > 0; })) << n;
        clock.advance(3000);
        ASSERT_TRUE(waitFor([&] { return checks == n; })) << n;
    }
    ASSERT_TRUE(waitFor([&] { return d->paymentSucceeded(); }));
    // The drawer kick reaches the receipt printer: cash was taken.
    ASSERT_TRUE(waitFor([&] { return drawer->jobs.size() == 1 && !drawer->jobs[0].isEmpty(); }));
    EXPECT_EQ(drawer->jobs[0], QByteArray::fromHex("1b401b700032fa"));
    // The paid scan dialog closes itself 1500 ms later, and with it the collection.
    EXPECT_FALSE(closed);
    // Real time for queued events, so that the auto-close timer is armed before the manual clock
    // jumps past it.
    spin(std::chrono::milliseconds(50));
    clock.advance(1500);
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_EQ(result.toString(), QStringLiteral("success"));
    // The order of the keys is part of the check. Goods and price are sent twice, and the second
    // price, messages[3], still gives the full 100 although 70 is entered by cash and transfer.
    EXPECT_EQ(keys(), (QStringList{"settlementGoods", "settlementPrice", "settlementGoods", "settlementPrice",
                                   "settlementPaySuccess", "closeBusy"}));
    const Result<Json> lines = Json::parse(messages[0].second.value("data").toString().toUtf8());
    ASSERT_TRUE(lines.ok());
    ASSERT_EQ(lines.value().toArray().size(), 1u) << "the free line with count 0 is left out";
    EXPECT_EQ(lines.value().toArray()[0].find(u"goodsName")->toString(), QStringLiteral("拿铁"));
    EXPECT_EQ(messages[3].second.value("needPayPrice").toDouble(), 100);
    // The server goes with the dialog object, so the port is tried after the deferred delete has
    // run.
    flushDeletes();
    EXPECT_FALSE(portAccepts(icCardPort)) << "the reader's port is free after the dialog closed";
    EXPECT_EQ(backend.requestsTo(kCollectPath).size(), 1);
    EXPECT_EQ(drawer->jobs.size(), 1);
}

// The same port is used in both rounds, so the second dialog could not listen if the first had
// left its server running. Cancelling must also leave the drawer shut, which the job count of 0
// shows.
TEST_F(CollectFlowTest, the_reader_port_is_freed_on_cancel_and_a_new_dialog_starts_it_again) {
    icCardPort = freeLoopbackPort();
    info(collectInfo(10));
    for (int round = 0; round < 2; ++round) {
        auto* d = openApp(order(10));
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(portAccepts(icCardPort)) << round;
        tapNow(d->cancelButton());
        ASSERT_TRUE(waitFor([&] { return closed; }));
        flushDeletes();
        EXPECT_FALSE(portAccepts(icCardPort)) << round;
    }
    EXPECT_EQ(drawer->jobs.size(), 0);
}

// The card's available 50 covers the 40 due, so one collect request settles the order, with no
// scan dialog and no polling. The request carries cardId 66 from the lookup, not the uid the
// reader sent.
TEST_F(CollectFlowTest, a_card_read_by_the_wifi_reader_pays_the_rest_and_settles_at_once) {
    icCardPort = freeLoopbackPort();
    info(collectInfo(40, 0, {1}, {}));
    backend.addRule({.method = "POST", .path = kCollectPath, .body = okWith(Json::object({{"orderId", 77}, {"payFinish", true}}))});
    backend.addRule({.method = "POST", .path = QStringLiteral("api/application/v1/icCard/card/get"),
                     .body = okWith(Json::object({{"hasCard", true},
                                                  {"cardData", Json::object({{"cardId", 66}, {"cardNo", "3F2A1B0C"},
                                                                             {"cardChipId", ""}, {"denom", 80.0},
                                                                             {"availableDenom", 50.0},
                                                                             {"startDate", "2020-01-01"},
                                                                             {"endDate", "2099-12-31"}, {"permanent", 0},
                                                                             {"status", 1}})}}))});
    auto* d = openApp(order(40));
    ASSERT_NE(d, nullptr);
    tapNow(d->tile(QStringLiteral("预付卡支付")));
    auto* card = top<IcCardPayDialog>();
    ASSERT_NE(card, nullptr);
    // The reader on the store's network sends the card through the dialog's server.
    QTcpSocket reader;
    // The test plays the reader: a plain TCP client that writes one JSON object. The bytes pass
    // through the event loop and then the card lookup, so hasCard() is awaited, not checked at
    // once.
    reader.connectToHost(QHostAddress::LocalHost, icCardPort);
    ASSERT_TRUE(reader.waitForConnected(2000));
    reader.write(R"({"uid":"3F2A1B0C"})");
    reader.flush();
    ASSERT_TRUE(waitFor([&] { return card->hasCard(); }));
    EXPECT_EQ(card->uid(), QStringLiteral("3F2A1B0C"));
    tapNow(card->footer()->confirmButton());
    ASSERT_TRUE(waitFor([&] { return backend.requestsTo(kCollectPath).size() == 1; }));
    EXPECT_EQ(Json::write(Json::parse(backend.requestsTo(kCollectPath)[0].body).value()),
              QByteArray(R"({"orderId":77,"payData":[{"payType":16384,"price":40.0,"iccardId":66}],"printReceipt":true})"));
    // The paid result closes itself 1500 ms later, and with it the collection.
    ASSERT_TRUE(waitFor([&] { return d->paymentSucceeded(); }));
    spin(std::chrono::milliseconds(50));
    clock.advance(1500);
    ASSERT_TRUE(waitFor([&] { return closed; }));
    EXPECT_EQ(result.toString(), QStringLiteral("success"));
    EXPECT_EQ(drawer->jobs.size(), 0) << "no cash, no drawer";
    reader.abort();
}

TEST_F(CollectFlowTest, screenshots) {
    info(collectInfo(128.8, 5, {1, 2, 3}, {4, 2}));
    backend.addRule({.method = "GET", .path = kCollectMemberPath, .body = memberWith(0)});
    methods({{.id = 1, .name = QStringLiteral("转账"), .payType = 7}, {.id = 2, .name = QStringLiteral("美团代金券"), .payType = 8}});
    shootBothLanguages(QStringLiteral("collect_dialog"), [&] {
        auto* d = openApp(order(128.8));
        ASSERT_NE(d, nullptr);
        // Entries are put in directly, without the amount dialogs. The cash name is read from t()
        // inside the callback so that it follows the language being shot, while the custom names
        // are store data and stay as they are. The rest comes to 128.8 - 50 - 20.5 = 58.3.
        d->upsertPayEntry({.kind = CollectPayKind::cash, .name = t().order.operator_.cash, .amount = 50, .payType = 4,
                           .received = 100});
        d->upsertPayEntry({.kind = CollectPayKind::custom, .name = QStringLiteral("转账"), .amount = 20.5, .payType = 7});
        EXPECT_EQ(d->size(), QSize(780, 449));
    });
}

}  // namespace
}  // namespace kelo::test
