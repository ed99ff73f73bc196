// The demo store's pushes reach the application's own push client through a
// real broker: the credential call hands out the broker, a paid sale's
// tickets are printed by the print engine on the loopback printer (receipt
// and kitchen ticket, GBK decoded, with the sale's lines) and on a USB label
// printer (a FIFO the built bridge writes to), and the order, desk and calling
// events reach their reactions.
#include "api_test_support.h"
#include "demo_store/demo_push.h"
#include "loopback_engine.h"
#include "loopback_printer/loopback_printer.h"
#include "mqtt_test_support.h"
#include "request/api/base_api.h"
#include "services/db/kelo_db.h"
#include "services/printer/kelo_printer_manager.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kelo;
using namespace kelo::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A paid counter sale as the orders area stores it (the order detail's keys):
// a plain item, a spec item with options, a weighed item and a set meal.
Json paidOrder() {
    // The figures hang together: the lines add up to 12.0 + 30.0 + 9.5 + 10.0 = 61.5 goodsPrice,
    // less 3.5 discount gives 58.0 payPrice, and 100.0 cash less 58.0 gives 42.0 change. The
    // expected receipt and label texts below are written out by hand from these values, so a
    // change here has to be carried into them.
    auto parsed = Json::parse(R"({
      "id": 7012, "orderNo": "2026121800012", "code": "A012", "orderType": 0, "orderChannel": 2, "status": 40,
      "createTime": "2026-12-18 10:15:02", "goodsPrice": 61.5, "discountPrice": 3.5, "payPrice": 58.0,
      "cashPrice": 100.0, "giveChangePrice": 42.0, "remark": "",
      "goods": [
        {"goodsName": "柠檬茶", "optionName": "", "attribute": [], "total": 1, "goodsType": 0, "subtotal": 12.0},
        {"goodsName": "拿铁", "optionName": "大杯", "attribute": ["少冰"], "total": 2, "goodsType": 0, "subtotal": 30.0,
         "remark": "分开装"},
        {"goodsName": "称重坚果", "total": 1, "goodsType": 2, "weightValue": 0.25, "weightUnitText": "kg", "subtotal": 9.5},
        {"goodsName": "双人套餐", "total": 1, "goodsType": 0, "subtotal": 10.0,
         "subGoods": [{"goodsName": "鸡翅", "total": 2}, {"goodsName": "可乐", "total": 1}]}
      ]})");
    return parsed.value();
}

// The lines of a printed text, spaces run together, empty lines left out.
QStringList linesOf(const QString& text) {
    QStringList out;
    for (const QString& line : text.split(u'\n')) {
        // Column padding differs with the length of a name and its price, so it is collapsed
        // before comparing: a padded line reads as "柠檬茶 x1 ￥12.00".
        const QString s = line.simplified();
        if (!s.isEmpty()) out << s;
    }
    return out;
}

// The separator survives linesOf() as a line of its own, so its width of 48 dashes is part of what
// the receipt test compares.
const QString kRule = QString(48, u'-');

// A test emits a store signal; DemoPush publishes it to the broker, the push client receives it,
// and the router's targets hand print jobs to the printer manager and record the other events in
// the lists below. Tests look at both ends and poll with waitFor(), since all the steps between
// are asynchronous.
class DemoPushTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // The broker comes up first because its port goes into the store's options, from which
        // both the publisher and the push client get their connection.
        ASSERT_TRUE(broker.start()) << broker.log().toStdString();
        // Port 0 leaves the choice of a free port to the system; printer.port() passes the chosen
        // one to the print engine below.
        ASSERT_TRUE(printer.listen(0).ok());
        ASSERT_TRUE(labelPrinter.watchDevice(labelDevice()).ok());
        QObject::connect(&labelPrinter, &loopback::LoopbackPrinter::jobWritten,
                         [this](const QString&, const QString& text) { labels << text; });

        store = std::make_unique<demo::DemoStore>(
            backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir(),
                                            .brokerPort = broker.port(),
                                            .brokerUser = QLatin1String(MosquittoBroker::user),
                                            .brokerPassword = QLatin1String(MosquittoBroker::password)});
        ASSERT_TRUE(store->install().ok());
        // The broker's test account is brand 12, store 34.
        publisher = std::make_unique<demo::DemoPush>(
            *store, demo::DemoPushOptions{.brandId = 12, .storeId = 34, .usbDevice = labelDevice()});
        publisher->start();
        // The tests emit store signals straight after set-up, so the publisher has to be connected
        // by then.
        ASSERT_TRUE(waitFor([&] { return publisher->connected(); }, 10s));

        auto opened = PreferenceStore::open(dir.filePath(u"prefs.json"_s));
        ASSERT_TRUE(opened.ok());
        prefs = std::move(opened).value();
        // Brand 12 and store 34 repeat the publisher's options above. The two sides have to name
        // the same store, so change them together.
        ASSERT_TRUE(prefs->setInt(u"KELO_BRAND_ID"_s, 12).ok());
        ASSERT_TRUE(prefs->setInt(u"KELO_STORE_ID"_s, 34).ok());
        ASSERT_TRUE(prefs->setInt(u"KELO_U_ID"_s, 56).ok());
        ASSERT_TRUE(prefs->setString(u"KELO_USR_TOKEN"_s, u"tok"_s).ok());

        db = std::make_unique<KeloDatabase>(dir.filePath(u"print.sqlite"_s));
        // The environment gets functions that look up the database and preferences when called,
        // not the objects themselves. The fixture keeps ownership, so both have to outlive the
        // manager.
        PrinterEnvironment env = loopbackPrinterEnvironment([this] { return db.get(); },
                                                            [this] { return prefs.get(); }, printer.port(), 100ms);
        env.usbLibrary = QStringLiteral(USBPIPE_LIBRARY);
        manager = std::make_unique<KeloPrinterManager>(env);
        manager->login();
        // The processor appears some time after login() returns. The newPrintTask target below
        // uses it without a null check, so no push may arrive before this wait has succeeded.
        ASSERT_TRUE(waitFor([&] { return manager->printTaskProcessor() != nullptr; }));

        MqttNeighbours n;
        n.deviceId = [] { return u"dev-1"_s; };
        // This is the same id that submit() puts into a sale, which is how a job is recognised as
        // meant for this terminal.
        n.cashierEquipmentId = [this] { return manager->cashierEquipmentId(); };
        n.clearMenuData = [] {};
        n.showToast = [](const QString&) {};
        // Errors are collected instead of shown; most tests end by asserting that the list is
        // empty and print its text when it is not.
        n.reportError = [this](const QString& message, const QString& error, const Json&) { errors << message + u' ' + error; };
        n.reportWarning = [](const Json&, const QString&) {};
        n.noticeSound = [](QObject* parent) -> NoticeSound* { return new SilentSound(parent); };
        // The application's push client with the application's credential call.
        client = std::make_unique<KeloMqttClient>(prefs.get(), MqttBackend::http(), n, fastSettings());
        // The counters are connected before mqttServeInit() runs, so the first subscriptions are
        // counted too.
        QObject::connect(client.get(), &KeloMqttClient::topicSubscribed, client.get(), [this] { ++subscriptions; });
        QObject::connect(client.get(), &KeloMqttClient::messageReceived, client.get(),
                         [this](const QString& topic, const QByteArray&) { topics << topic; });
        MqttRouteTargets& t = client->router()->targets();
        t.newPrintTask = [this](const QString& job) { return manager->printTaskProcessor()->newTask(job); };
        t.injectFunction.deskStatusChange = [this](qint64 desk, qint64 type) { deskEvents << qMakePair(desk, type); };
        t.orderCallingCount = [this] { ++callingRefreshes; };
        // Calls that are no push, or carry no info, are left out. A push lacking its order id or
        // price is still recorded, as 0 or an empty string, so it shows up as a wrong value and
        // not as a timeout.
        client->setUpdateNewOrderFn([this](bool isPush, const std::optional<MqttNoticeInfo>& info) {
            if (!isPush || !info) return;
            newOrders << info->orderId.value_or(0);
            newOrderPrices << info->price.value_or(QString());
        });
        ASSERT_TRUE(awaitValue(client->mqttServeInit(), 20s).value_or(false));
        // A broker does not hand an ordinary message to a client that subscribes after it was
        // published, so a test that emitted earlier could lose its push.
        ASSERT_TRUE(waitFor([&] { return subscriptions >= 21; }, 10s));
    }
    void TearDown() override {
        // The push client goes before the manager because its router's targets call into the
        // manager; with it gone, no new job can arrive while the queue empties.
        client.reset();
        // The engine finishes what it took first: a job's log row that is
        // written after its processor went would be written into nothing.
        if (manager && manager->printTaskProcessor()) {
            // EXPECT is used so that a timeout here is reported and the resets below still run.
            // The surrounding null check covers a SetUp() that stopped early, since TearDown()
            // runs after that as well.
            EXPECT_TRUE(waitFor([&] { return manager->printTaskProcessor()->idle(); }, 30s));
        }
        manager.reset();
        publisher.reset();
        ApiTest::TearDown();
    }

    QString labelDevice() const { return dir.filePath(u"lp0"_s); }
    // An empty payPrint leaves the key out, and the sale then prints its receipt as well as the
    // kitchen ticket; 0 suppresses the receipt. The flapper value comes back on both tickets as
    // "牌号: 18".
    Json submit(std::optional<qint64> payPrint) const {
        Json s = Json::object({{u"cashierEquipmentId"_s, manager->cashierEquipmentId()}, {u"flapper"_s, u"18"_s}});
        if (payPrint) s.set(u"payPrint"_s, *payPrint);
        return s;
    }
    MosquittoBroker broker;
    // Declared ahead of the two printers, whose folders are built from it in their initialisers,
    // and removed after them.
    QTemporaryDir dir;
    loopback::LoopbackPrinter printer{dir.filePath(u"receipts"_s)};
    // The USB label printer: a FIFO the bridge writes each label to.
    loopback::LoopbackPrinter labelPrinter{dir.filePath(u"labels"_s)};
    QStringList labels;
    // Declared before the publisher, which is built on a reference to it, so that the store is the
    // one destroyed later.
    std::unique_ptr<demo::DemoStore> store;
    std::unique_ptr<demo::DemoPush> publisher;
    std::unique_ptr<PreferenceStore> prefs;
    std::unique_ptr<KeloDatabase> db;
    std::unique_ptr<KeloPrinterManager> manager;
    std::unique_ptr<KeloMqttClient> client;
    int subscriptions = 0;
    QStringList topics;
    QStringList errors;
    QList<QPair<qint64, qint64>> deskEvents;
    QList<qint64> newOrders;
    QStringList newOrderPrices;
    int callingRefreshes = 0;
};

// Follows one sale through to the text on paper and on the labels, then repeats it without the
// receipt and as a reprint. The counts in texts run on through the whole test: 2, then 3, then 4.
TEST_F(DemoPushTest, a_paid_sale_prints_its_receipt_kitchen_ticket_and_labels_with_its_lines) {
    QStringList texts;
    QObject::connect(&printer, &loopback::LoopbackPrinter::jobWritten,
                     [&](const QString&, const QString& text) { texts << text; });
    emit store->orderPaid(paidOrder(), submit(std::nullopt));

    ASSERT_TRUE(waitFor([&] { return texts.size() == 2; }, 30s)) << texts.size() << errors.join(u'\n').toStdString();
    // These lines are common to both tickets. Each ticket puts its own title after the store name,
    // which is why the name is written again and head.mid(1) supplies the rest.
    const QStringList head{u"演示门店"_s, u"取餐号: A012"_s, u"牌号: 18"_s, u"订单号: 2026121800012"_s,
                           u"下单时间: 2026-12-18 10:15:02"_s, kRule};
    QStringList receipt{u"演示门店"_s, u"收银小票"_s};
    receipt << head.mid(1);
    // The weighed line shows its weight, 0.25 with unit kg becoming "0.250kg", in place of a
    // count. The parts of the set meal follow it with counts and no prices, because the price
    // belongs to the meal.
    receipt << QStringList{u"柠檬茶 x1 ￥12.00"_s, u"拿铁(大杯,少冰) x2 ￥30.00"_s, u"备注: 分开装"_s,
                           u"称重坚果 0.250kg ￥9.50"_s, u"双人套餐 x1 ￥10.00"_s, u"- 鸡翅 x2"_s, u"- 可乐 x1"_s, kRule,
                           u"商品金额 ￥61.50"_s, u"优惠 -￥3.50"_s, u"实收 ￥58.00"_s, u"现金 ￥100.00"_s,
                           u"找零 ￥42.00"_s, u"谢谢惠顾"_s};
    EXPECT_EQ(linesOf(texts[0]), receipt);
    QStringList kitchen{u"演示门店"_s, u"厨房总单"_s};
    kitchen << head.mid(1);
    // The kitchen ticket has the same lines without prices, closing rule or payment block; the
    // comparison is of the whole list, so an extra price line would fail it.
    kitchen << QStringList{u"柠檬茶 x1"_s, u"拿铁(大杯,少冰) x2"_s, u"备注: 分开装"_s, u"称重坚果 0.250kg"_s,
                           u"双人套餐 x1"_s, u"- 鸡翅 x2"_s, u"- 可乐 x1"_s};
    EXPECT_EQ(linesOf(texts[1]), kitchen);

    // One label a cup: two lattes, the weighed line once.
    const QStringList expectedLabels{
        u"演示门店\n柠檬茶\nA012 1/1"_s,         u"演示门店\n拿铁\n(大杯,少冰)\nA012 1/2"_s,
        u"演示门店\n拿铁\n(大杯,少冰)\nA012 2/2"_s, u"演示门店\n称重坚果\nA012 1/1"_s,
        u"演示门店\n双人套餐\nA012 1/1"_s};
    ASSERT_TRUE(waitFor([&] { return labels.size() == 5; }, 30s)) << labels.join(u'|').toStdString();
    EXPECT_EQ(labels, expectedLabels);
    // The sale gives a single new-order push, however many jobs it printed.
    EXPECT_EQ(newOrders, QList<qint64>{7012});

    // Without the receipt asked for, the kitchen ticket alone.
    emit store->orderPaid(paidOrder(), submit(0));
    ASSERT_TRUE(waitFor([&] { return texts.size() == 3; }, 30s));
    EXPECT_EQ(linesOf(texts[2]).mid(0, 2), (QStringList{u"演示门店"_s, u"厨房总单"_s}));
    // An order reprint: the receipt again, marked so.
    emit store->orderPrintAsked(paidOrder(), Json::object());
    ASSERT_TRUE(waitFor([&] { return texts.size() == 4; }, 30s));
    EXPECT_EQ(linesOf(texts[3]).at(1), u"收银小票(补打)"_s);
    // Two prints from the first sale, one from the second and one from the reprint: the reprint
    // brings no further kitchen ticket.
    EXPECT_EQ(printer.files().size(), 4);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(DemoPushTest, a_job_for_another_terminal_is_not_printed) {
    Json other = submit(std::nullopt);
    other.set(u"cashierEquipmentId"_s, u"another-terminal"_s);
    emit store->orderPaid(paidOrder(), other);
    // With payPrint 0 this sale puts one ticket on the receipt printer, so a single print is the
    // whole expected output of both sales.
    emit store->orderPaid(paidOrder(), submit(0));
    // The jobs take one queue in order: once the second sale's kitchen ticket
    // is printed, the first sale's jobs were dropped before it.
    QStringList texts;
    QObject::connect(&printer, &loopback::LoopbackPrinter::jobWritten,
                     [&](const QString&, const QString& text) { texts << text; });
    ASSERT_TRUE(waitFor([&] { return texts.size() == 1; }, 30s));
    EXPECT_EQ(linesOf(texts[0]).at(1), u"厨房总单"_s);
    // Counting the stored files also catches a job printed before the listener above was
    // connected.
    EXPECT_EQ(printer.files().size(), 1);
}

TEST_F(DemoPushTest, a_usb_label_printers_test_print_goes_to_the_label_device_as_its_labels_do) {
    // The printer names its own node; the job goes to the bridge's test device all the same.
    fixture::RecordedRequest ask;
    // The request is handed straight to the store's handler, without HTTP; the print itself then
    // travels through the broker like a sale's.
    ask.method = "POST";
    ask.path = u"/api/brand/v1/printer/store/BrandPrinterLocalTest"_s;
    ask.headers = {{"Content-Type", "application/json"}};
    ask.body = Json::write(Json::object({{u"equipmentNo"_s, manager->cashierEquipmentId()},
                                         {u"ipAddress"_s, u"/dev/usb/lp7"_s},
                                         {u"paperType"_s, 10},
                                         {u"storeId"_s, 34},
                                         {u"type"_s, 1},
                                         {u"deviceLocation"_s, 2}}));
    const auto answer = store->respond(ask);
    // An empty answer would mean that the store does not handle this path. The printed label is
    // checked apart from it, because it arrives later.
    ASSERT_TRUE(answer.has_value());
    ASSERT_TRUE(waitFor([&] { return labels.size() == 1; }, 30s)) << errors.join(u'\n').toStdString();
    EXPECT_TRUE(labels[0].contains(u"打印测试"_s)) << labels[0].toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// The new-order push names the order's amount, whatever paid it: cash less
// its change, the store's own methods, the balance, a deposit taken off.
TEST_F(DemoPushTest, a_paid_orders_push_names_what_the_order_was_paid) {
    // Each case is laid over a bare order, and price is the text the push has to carry. Change is
    // not taken off again: 58.0 stays 58.00 although 100.0 was handed over. The voucher appears
    // both as customPayPrice and inside customPayData but counts once: 7.0 + 5.0 = 12.00, not
    // 17.00.
    const struct {
        const char* what;
        const char* tenders;
        const char* price;
    } cases[] = {
        {"cash with change", R"({"payPrice": 58.0, "cashPrice": 100.0, "giveChangePrice": 42.0})", "58.00"},
        {"cash and a voucher", R"({"payPrice": 7.0, "cashPrice": 7.0, "customPayName": "代金券", "customPayPrice": 5.0,
           "customPayData": [{"customPayType": 100001, "customPayName": "代金券", "customPayPrice": 5.0}]})", "12.00"},
        {"balance and cash", R"({"payPrice": 2.0, "cashPrice": 2.0, "balancePrice": 10.0})", "12.00"},
        {"a deposit and cash", R"({"payPrice": 10.0, "cashPrice": 10.0, "reserveDeskDepositDeductPrice": 30.0})", "40.00"},
    };
    qint64 id = 7100;
    QStringList expected;
    for (const auto& c : cases) {
        // The id is raised before use, so the orders are 7101 to 7104 and no two pushes concern
        // the same order.
        Json order = Json::object({{u"id"_s, ++id}, {u"orderType"_s, 0}, {u"orderChannel"_s, 3}, {u"status"_s, 10},
                                   {u"code"_s, u"A100"_s}, {u"goods"_s, Json::array()}});
        const Json tenders = Json::parse(QByteArray(c.tenders)).value();
        for (const auto& [key, value] : tenders.toObject()) order.set(key, value);
        emit store->orderPaid(order, submit(0));
        expected << QString::fromLatin1(c.price);
    }
    ASSERT_TRUE(waitFor([&] { return newOrderPrices.size() >= expected.size(); }, 20s)) << newOrderPrices.size();
    // The orders were all emitted before the wait, so matching by index relies on the pushes
    // arriving in the order of the cases.
    for (qsizetype i = 0; i < expected.size(); ++i) EXPECT_EQ(newOrderPrices[i], expected[i]) << cases[i].what;
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(DemoPushTest, order_desk_and_calling_changes_reach_their_reactions) {
    Json desk = Json::object({{u"id"_s, 301}, {u"state"_s, 0}, {u"orderGoodsNum"_s, 0}});
    struct Step {
        qint64 state;
        qint64 goods;
        qint64 event;  // expected push type, 0 none
    };
    // Open, add, start and cancel the checkout, pay and clear.
    const QList<Step> steps{{1, 0, 1}, {2, 3, 2}, {2, 3, 0}, {3, 3, 4}, {2, 3, 8}, {4, 3, 5}, {0, 0, 6}};
    QList<QPair<qint64, qint64>> expected;
    for (const Step& s : steps) {
        desk.set(u"state"_s, s.state);
        desk.set(u"orderGoodsNum"_s, s.goods);
        emit store->deskChanged(desk);
        // A step with event 0 adds nothing here. Should it push after all, the extra entry would
        // shift the later ones and fail the comparison.
        if (s.event) expected << qMakePair(qint64(301), s.event);
    }
    ASSERT_TRUE(waitFor([&] { return deskEvents.size() >= expected.size(); }, 20s)) << deskEvents.size();
    EXPECT_EQ(deskEvents, expected);

    emit store->callingChanged();
    ASSERT_TRUE(waitFor([&] { return callingRefreshes == 1; }, 20s));
    Json order = paidOrder();
    order.set(u"status"_s, 30);
    emit store->orderChanged(order);
    // No target is set for a status change in this fixture, so its arrival is checked by topic.
    // The publisher builds the full name from the prefix, which keeps the test free of the topic's
    // layout.
    const QString statusTopic = publisher->topic(u"kelo-brand-order-status-change-push-");
    ASSERT_TRUE(waitFor([&] { return topics.contains(statusTopic); }, 20s));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(DemoPushTest, the_credential_call_hands_out_the_broker_of_the_options) {
    // The call goes through the application's own API class; the values expected below are those
    // SetUp() gave the store.
    auto answer = answered(BaseApi().mqttServeInfoGet());
    ASSERT_TRUE(answer.ok());
    ASSERT_TRUE(answer->data.has_value());
    EXPECT_EQ(answer->data->url, u"127.0.0.1"_s);
    EXPECT_EQ(answer->data->port, QString::number(broker.port()));
    EXPECT_EQ(answer->data->accessToken, QLatin1String(MosquittoBroker::password));

    // Without a broker: no access, and no refusal for the terminal to show.
    fixture::FixtureBackend bare;
    ASSERT_TRUE(bare.listen().ok());
    demo::DemoStore none(bare, {.seedFolder = kelo::demo::seedDir()});
    ASSERT_TRUE(none.install().ok());
    demo::DemoPush quiet(none);
    // The HTTP manager is shared by the whole process. From here on requests go to the second
    // backend, so checks on the first store have to come before this line.
    KeloHttpManager::instance().configure({.apiBase = bare.baseUrl(), .connectTimeout = 3s, .sendTimeout = 3s, .receiveTimeout = 3s});
    auto nothing = answered(BaseApi().mqttServeInfoGet());
    ASSERT_TRUE(nothing.ok());
    // Having no broker is answered as a success without data. An error code could raise a toast,
    // which the last line rules out.
    EXPECT_EQ(nothing->code, 0);
    EXPECT_FALSE(nothing->data.has_value());
    EXPECT_TRUE(nav.toasts.isEmpty());
}

TEST(DemoPushJobs, label_jobs_go_to_usb_printers_only_with_a_device_to_send_them_to) {
    // One receipt printer that is on, one USB label printer, and one receipt printer with status
    // 0. Between them they cover both reasons for a printer to be passed over.
    const Json printers = Json::parse(R"([
      {"id": 1, "ipAddress": "127.0.0.1", "deviceLocation": 1, "type": 0, "paperType": 1, "status": 1,
       "printTypeLs": [{"name": "收银小票", "printNum": 2}]},
      {"id": 2, "ipAddress": "/dev/usb/lp0", "deviceLocation": 2, "type": 1, "paperType": 10, "status": 1,
       "printTypeLs": [{"name": "杯贴", "printNum": 1}]},
      {"id": 3, "ipAddress": "127.0.0.2", "deviceLocation": 1, "type": 0, "paperType": 1, "status": 0,
       "printTypeLs": [{"name": "收银小票", "printNum": 1}]}])")
                              .value();
    const Json submit = Json::object({{u"cashierEquipmentId"_s, u"EQ-1"_s}});
    const auto without = demo::saleJobs(paidOrder(), submit, printers, {});
    ASSERT_EQ(without.size(), 1);  // the receipt on the one printer that is on
    EXPECT_EQ(without[0].ip, u"127.0.0.1"_s);
    // The printer's printNum of 2 becomes the copy count of one job, not two jobs.
    EXPECT_EQ(without[0].num, 2);
    EXPECT_EQ(without[0].clientId, u"EQ-1"_s);
    EXPECT_EQ(without[0].printType, KeloPrintTemplate::code(KeloPrintTplType::selfFetch));
    EXPECT_EQ(without[0].orderDisplayNo, u"A012"_s);

    const auto with = demo::saleJobs(paidOrder(), submit, printers, {.usbDevice = u"/tmp/demo-lp0"_s});
    // The receipt plus five labels, one for each cup: 1 + 2 + 1 + 1.
    ASSERT_EQ(with.size(), 6);
    for (qsizetype i = 1; i < with.size(); ++i) {
        // The job carries the device from the options, not the printer's own /dev/usb/lp0. The
        // loop starts at 1 because the receipt is at index 0.
        EXPECT_EQ(with[i].ip, u"/tmp/demo-lp0"_s);
        EXPECT_EQ(with[i].type, 1);
        EXPECT_EQ(with[i].deviceLocation, 2);
        EXPECT_EQ(with[i].printType, KeloPrintTemplate::code(KeloPrintTplType::cupStick));
    }
    // Each job reads back as the engine reads a pushed one.
    for (const PrintInfoFromMqtt& j : with) {
        auto back = PrintInfoFromMqtt::fromJson(Json::parse(json::toText(j)).value());
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back->body, j.body);
    }
}

}  // namespace

// A table's bill paid in part by its deposit, in cash and by one of the
// store's methods: the receipt lists its service fee and every tender.
TEST(DemoPushJobs, a_receipt_lists_the_service_fee_and_every_tender) {
    const Json printers = Json::parse(R"([{"id": 1, "ipAddress": "127.0.0.1", "deviceLocation": 1, "type": 0,
      "paperType": 1, "status": 1, "printTypeLs": [{"name": "收银小票", "printNum": 1}]}])")
                              .value();
    // The bill adds up: 61.5 goods less 3.5 discount plus 5.0 service fee is 63.0, paid by 20.0
    // deposit, 20.0 voucher and 23.0 cash.
    Json order = paidOrder();
    order.set(u"orderType"_s, 2);
    order.set(u"servicePrice"_s, 5.0);
    order.set(u"shouldPrice"_s, 63.0);
    order.set(u"cashPrice"_s, 23.0);
    order.set(u"giveChangePrice"_s, 0.0);
    order.set(u"reserveDeskDepositDeductPrice"_s, 20.0);
    const Json custom = Json::parse(R"([{"customPayType": 1024, "customPayName": "代金券", "customPayPrice": 20.0}])").value();
    order.set(u"customPayData"_s, custom);
    const auto jobs = demo::saleJobs(order, Json::object({{u"cashierEquipmentId"_s, u"EQ-1"_s}}), printers, {});
    ASSERT_EQ(jobs.size(), 1);
    QStringList texts;
    // A job's body is itself JSON text, an array of print items, so the lines are read from the
    // items' values without printing anything.
    const Json items = Json::parse(jobs[0].body.toUtf8()).value();
    for (const Json& item : items.toArray()) texts << item[u"value"].toString().simplified();
    // payPrice is still 58.0 from paidOrder(), so "实收 ￥63.00" shows that the receipt does not
    // simply print that field.
    for (const QString& expected : {u"服务费 ￥5.00"_s, u"实收 ￥63.00"_s, u"现金 ￥23.00"_s, u"代金券 ￥20.00"_s, u"订金 ￥20.00"_s})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString() << " in " << texts.join(u'|').toStdString();
}
