// The checkout's hooks over a real cart engine against the fixture back-end:
// what the submit reads of the sale, and the sale's clean-up after a paid and
// after a failed payment (plate numbers, coupons, discounts, member, server
// cart); and a cash sale through the wired checkout reaching the customer
// display's link and a loopback receipt printer's drawer.
#include "api_test_support.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "pages/settlement/flow/order_submit_rp.h"
#include "pages/settlement/flow/wiring/checkout_app_services.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "services/printer/kelo_printer_manager.h"
#include "services/printer/tests/print_sink.h"
#include "utils/cash_box/cash_box.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

using namespace Qt::StringLiterals;

// The path serves both the fixture's stubbed answer and the request counts below, so the two
// cannot drift apart.
constexpr const char* kEmptyCart = "api/store/v1/assistant/cart/empty-cart";

// Each test gets its own scope with a real cart engine and a temporary preference file, and calls
// the installed hooks directly. State is set up and checked through sale(), menu() and global(),
// which read from the same scope pointer that the hooks were given.
class CheckoutAppServicesTest : public test::ApiTest {
protected:
    void SetUp() override {
        test::ApiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(u"prefs.json"_s));
        ASSERT_TRUE(opened);
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened.value()));
        // The preference store is overridden before the first read from the scope, so whatever
        // that read builds finds this store.
        scope.overrideWith(sharedPreferencesProvider, prefs);
        // The notifier is built on the menu database of this same scope; otherwise sale() and
        // menu() would look at two different carts. The 5 ms notify timing keeps the waits in the
        // tests short.
        scope.overrideWith(checkStandNotifierRiver,
                           std::make_shared<CheckStandNotifier>(scope.read(keloMenuDatabaseProvider),
                                                                CheckStandTimings{.notify = 5ms}));
        installCheckoutAppServices(services, &scope, [this](const QString& counter) {
            counters << counter;
            return QStringLiteral("0042");
        });
        backend.addRule({.path = QString::fromLatin1(kEmptyCart),
                         .body = Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json()}})});
    }
    CheckStandNotifier* sale() { return scope.read(checkStandNotifierRiver); }
    KeloMenuDatabase* menu() { return scope.read(keloMenuDatabaseProvider); }
    GlobalNotifier* global() { return scope.read(globalNotifierRiver); }

    // A sale with a member, coupon selections and an order discount.
    void saleWithEverything() {
        // The values are chosen to differ from what a cleared sale holds: member 55 against 0,
        // panel memberCard against goodsList, discount 3 against -1. Without that difference the
        // checks after the clean-up would prove nothing.
        sale()->selectedMemberInfo.id = 55;
        sale()->goodsPanelKey = u"memberCard"_s;
        menu()->tiktokVerifyGoodsMap.push_back({u"md5-a"_s, TiktokVerifySelectedCoupon{}});
        menu()->meituanVerifyGoodsMap.push_back({u"md5-b"_s, AssistantSaleMeituanVerifyReqSelectedCouponInfo{}});
        AssistantCashierDiscountJoinOrder discount = AssistantCashierDiscountJoinOrder::none();
        discount.cashierDiscountId = 3;
        menu()->cashierDiscountJoinOrder = discount;
    }

    // Members are destroyed in reverse order, so the services go before the scope they point to,
    // and the directory goes after the preference store that has its file there.
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    ProviderScope scope;
    CheckoutServices services;
    QStringList counters;  // automatic plate numbers taken
};

}  // namespace

TEST_F(CheckoutAppServicesTest, the_submit_reads_the_sale_as_the_cart_engine_holds_it) {
    // An order type of 1 is what the submit reads as dine-in. Both plate numbers are set, to show
    // that each is passed on by itself and that -1 travels unchanged as text.
    sale()->orderType = 1;
    sale()->eatInPlateNumber = u"0007"_s;
    sale()->selfFetchPlateNumber = u"-1"_s;
    sale()->deskInService.id = 14;
    sale()->selectedMemberInfo.id = 55;
    sale()->selectedMemberInfo.openPayPassword = 1;
    // With the member the bag shows the server cart, whose lines say nothing
    // of a kitchen printer; the local cart's lines carry it in their add requests.
    GoodsCartStruct served;
    served.goodsId = 301;
    // The bag and the local cart are filled differently on purpose. If the submit read its
    // printers from the bag, the list below would come out empty.
    sale()->shoppingBagList = {served};
    GoodsCartStruct printed;
    printed.goodsId = 301;
    printed.reqParams = Json::Object{{u"goodsId"_s, Json(qint64(301))}, {u"printerId"_s, Json(qint64(9))}};
    GoodsCartStruct unprinted;
    unprinted.goodsId = 302;
    unprinted.printerId = 7;  // the line's own field is not where the submit looks
    // A printer id of 0 in the add request counts as no printer, even though the line's own field
    // says 7.
    unprinted.reqParams = Json::Object{{u"goodsId"_s, Json(qint64(302))}, {u"printerId"_s, Json(qint64(0))}};
    // This line has no add request at all, which must be passed over rather than produce an entry
    // with empty ids.
    GoodsCartStruct withoutRequest;
    withoutRequest.goodsId = 303;
    CartListModel local = CartListModel::empty();
    local.list = {printed, unprinted, withoutRequest};
    menu()->setCartInfo(local);

    // Calling an empty std::function throws, so the hook is checked before it is used.
    ASSERT_TRUE(services.sale);
    const CheckoutSale s = services.sale();
    EXPECT_TRUE(s.dineIn);
    EXPECT_EQ(s.eatInPlateNumber, u"0007");
    EXPECT_EQ(s.selfFetchPlateNumber, u"-1");
    EXPECT_EQ(s.deskInServiceId, 14);
    EXPECT_EQ(s.memberId, 55);
    EXPECT_EQ(s.memberOpenPayPassword, 1);
    // Of the three local lines only goods 301 with printer 9 remains. The size is asserted, not
    // just expected, because front() on an empty list is undefined.
    ASSERT_EQ(s.goodsPrinters.size(), 1);
    EXPECT_EQ(s.goodsPrinters.front().printerId, 9);
    EXPECT_EQ(s.goodsPrinters.front().goodsId, 301);
    // Every hook of the running application is filled.
    EXPECT_TRUE(services.display && services.openCashBox && services.insertCashOkNotice && services.reportError && services.reportWarning &&
                services.breadcrumb && services.cashierEquipmentId && services.deskSelfStatusChangeMark &&
                services.clearSale && services.saleRouteBack);
}

TEST_F(CheckoutAppServicesTest, a_paid_sale_is_cleared_and_the_plate_number_handed_on) {
    // One row gives the state before payment and what must be left afterwards. The starting plate
    // number is always 0012, so it is not repeated in the rows.
    struct Case {
        const char* name;
        qint64 orderType;     // 1 dine-in, 0 takeout
        PaySituation situation;
        qint64 autoCode;      // the cash setting eatInOrderCodeType / selfFetchOrderCodeType
        QString putAside;     // a plate number kept aside by a recalled parked order
        const char* plate;    // the plate number afterwards
        const char* counter;  // the automatic counter advanced, none: nullptr
    };
    // With automatic numbers the counter advances under both situations, but only quick pay puts
    // the drawn 0042 on the next sale; normal pay leaves -1. A number put aside takes precedence:
    // 0031 returns and no counter is touched. With manual numbers nothing is drawn and the plate
    // falls back to -1.
    const Case cases[] = {
        {"dine-in, normal pay, automatic numbers", 1, PaySituation::normalPay, 1, QString(), "-1", "KELO_EAT_IN_AUTO_CODE"},
        {"dine-in, quick pay, automatic numbers", 1, PaySituation::quickPay, 1, QString(), "0042", "KELO_EAT_IN_AUTO_CODE"},
        {"takeout, quick pay, automatic numbers", 0, PaySituation::quickPay, 1, QString(), "0042", "KELO_SELF_FETCH_AUTO_CODE"},
        {"manual numbers", 1, PaySituation::quickPay, 0, QString(), "-1", nullptr},
        {"a number put aside comes back", 1, PaySituation::quickPay, 1, u"0031"_s, "0031", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clean-up of the previous case has emptied the sale, so it is filled again, and the
        // counters are reset to keep the cases independent.
        saleWithEverything();
        counters.clear();
        sale()->orderType = c.orderType;
        // These are references into the notifier's own fields, so after clearSale they show the
        // new values without being fetched again.
        QString& plate = c.orderType == 1 ? sale()->eatInPlateNumber : sale()->selfFetchPlateNumber;
        QString& saved = c.orderType == 1 ? sale()->eatInPlateNumberSaved : sale()->selfFetchPlateNumberSaved;
        plate = u"0012"_s;
        saved = c.putAside;
        // Both settings get the same value, so the counter name recorded below depends on the
        // order type alone.
        global()->cashSettings.eatInOrderCodeType = c.autoCode;
        global()->cashSettings.selfFetchOrderCodeType = c.autoCode;

        services.clearSale(true, c.situation);

        EXPECT_EQ(plate, QString::fromLatin1(c.plate));
        EXPECT_TRUE(saved.isEmpty());
        // Comparing the whole list also catches a counter that was advanced twice or the wrong
        // counter advanced in addition.
        EXPECT_EQ(counters, c.counter ? QStringList{QString::fromLatin1(c.counter)} : QStringList{});
        EXPECT_EQ(sale()->selectedMemberInfo.id, 0) << "the member is cleared";
        EXPECT_EQ(sale()->goodsPanelKey, u"goodsList");
        EXPECT_TRUE(menu()->tiktokVerifyGoodsMap.empty());
        EXPECT_TRUE(menu()->meituanVerifyGoodsMap.empty());
        EXPECT_EQ(menu()->cashierDiscountJoinOrder.cashierDiscountId, -1);
        EXPECT_TRUE(menu()->cartInfo().list.isEmpty());
    }
    EXPECT_TRUE(backend.requestsTo(QString::fromLatin1(kEmptyCart)).isEmpty()) << "a paid cart is not emptied on the server";
}

TEST_F(CheckoutAppServicesTest, a_failed_walk_in_sale_drops_only_its_server_cart) {
    GoodsCartStruct line;
    line.goodsId = 301;
    line.number = 2;
    CartListModel cart = CartListModel::empty();
    cart.list = {line};
    menu()->setCartInfo(cart);

    services.clearSale(false, PaySituation::normalPay);
    // The request leaves asynchronously, so the test waits for it to arrive instead of checking
    // straight after the call.
    ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(QString::fromLatin1(kEmptyCart)).isEmpty(); }));
    // A little more time lets the server's answer be handled; a handler that dropped the local
    // lines on success would show up in the next check.
    test::spin(50ms);
    EXPECT_EQ(menu()->cartInfo().list.size(), 1) << "the lines stay on the terminal";

    // With a member nothing is emptied, but the member goes.
    backend.clearRequests();
    sale()->selectedMemberInfo.id = 55;
    services.clearSale(false, PaySituation::normalPay);
    // Nothing can signal that a request was not sent, so a fixed time passes before the empty list
    // is taken as proof.
    test::spin(100ms);
    EXPECT_TRUE(backend.requestsTo(QString::fromLatin1(kEmptyCart)).isEmpty());
    EXPECT_EQ(sale()->selectedMemberInfo.id, 0);
}

TEST_F(CheckoutAppServicesTest, a_failed_sale_at_a_served_table_leaves_the_tables_cart_to_the_other_terminals) {
    // The table's server cart holds what the other terminals serving it put
    // there; this terminal posted nothing that waits in it.
    sale()->deskInService.id = 101;
    services.clearSale(false, PaySituation::normalPay);
    // The request count is read only once the engine's emptying flag is down, so it is not taken
    // in the middle of an emptying.
    ASSERT_TRUE(test::waitFor([&] { return !sale()->cartGoodsEmptying; }));
    EXPECT_TRUE(backend.requestsTo(QString::fromLatin1(kEmptyCart)).isEmpty()) << "the table's whole cart emptied";
}

namespace {

// The whole 127.x.x.x range is loopback. The listening sink and the printer entry must share this
// address for the drawer job to arrive.
const QString kWiredDrawerAddress = QStringLiteral("127.0.62.47");

// The result dialog of a paid sale, answered at once.
struct ResultOnlyDialogs : PayDialogs {
    Future<std::optional<PayStatus>> scanPay(ScanPayRequest) override { return Future<std::optional<PayStatus>>::ready(std::nullopt); }
    Future<std::optional<PayStatus>> qrPay(QrPayRequest) override { return Future<std::optional<PayStatus>>::ready(std::nullopt); }
    // The status is handed back as received, so the result of startOrderPay shows what the submit
    // told the dialog.
    Future<std::optional<PayStatus>> payResult(double, PayStatus status, PaySituation) override {
        return Future<std::optional<PayStatus>>::ready(status);
    }
};

}  // namespace

TEST_F(CheckoutAppServicesTest, a_cash_sale_reaches_the_display_and_the_drawer_and_clears_the_sale) {
    test::PrintSink drawer(kWiredDrawerAddress, 9100);
    ASSERT_TRUE(drawer.listening());
    QList<QString> shown;
    auto display = std::make_shared<SecondScreenUtils>();
    // Only the message keys are kept; their data is not part of this check.
    display->setLink([&](const QString& key, const QVariantMap&) { shown << key; });
    scope.overrideWith(secondScreenUtils, display);
    auto printer = std::make_shared<KeloPrinterManager>(PrinterEnvironment{
        .deviceId = [] { return QStringLiteral("dev-checkout"); },
        .hasPermission = [this](const QString& key) { return scope.read(accountPermRpProvider)->has(key); },
        .toast = [](const QString&) {},
        .queueGap = 20ms,
        .drawerWait = 10ms});
    scope.overrideWith(keloPrinterManager, printer);
    printer->printerList() = {{.deviceLocation = 1, .ipAddress = kWiredDrawerAddress, .name = QStringLiteral("Front"), .type = 0}};
    printer->login();
    scope.read(accountPermRpProvider)->setState({kCashDrawerPermission});
    // A second set of hooks is installed after the display and printer overrides, and the submit
    // below uses this set, not the one from SetUp.
    CheckoutServices wired;
    installCheckoutAppServices(wired, &scope, [](const QString&) { return QStringLiteral("0001"); });
    sale()->selectedMemberInfo.id = 55;
    sale()->orderType = 0;
    sale()->selfFetchPlateNumber = u"0009"_s;
    global()->cashSettings.payOKAutoBack = false;  // the result dialog's Back closes up

    ManualTimerSource clock;
    OrderConfirmReqRp request;
    OrderConfirmRp confirm(request, wired);
    ComputedOdrPriceRp bill(clock);
    ResultOnlyDialogs dialogs;
    OrderSubmitRp submit(request, confirm, bill, wired, dialogs, clock);
    OrderConfirmInterface answer;
    // The figures agree with each other: 47 is due, 50 is handed over and 3 goes back, so the cash
    // covers the bill exactly.
    answer.data = OrderConfirmModel{};
    answer.data->price.payPrice = 47;
    confirm.setState(answer);
    request.state().cash = true;
    request.state().cashPrice = 50.0;
    request.state().giveChangePrice = 3.0;
    // The bill is computed from both the request and the answer, so this comes after both are
    // filled and before the payment starts.
    bill.recompute(request.state(), confirm.answer());
    backend.addRule({.path = u"api/store/v1/assistant/order/submit"_s,
                     .body = Json::object({{"code", 0}, {"msg", "ok"},
                                           {"data", Json::object({{"orderId", 940}, {"payFinish", true}})}})});

    std::optional<PayStatus> status;
    submit.startOrderPay().then(&receiver, [&](PayStatus s) { status = s; });
    // Timers on the manual clock run only when it is advanced, so each poll moves it on; waiting
    // alone would never let them fire.
    ASSERT_TRUE(test::waitFor([&] {
        clock.advance(50);
        return status.has_value();
    }));
    EXPECT_EQ(*status, PayStatus::succeed);
    const Json body = Json::parse(backend.requestsTo(u"api/store/v1/assistant/order/submit"_s).front().body).value();
    EXPECT_EQ(body[u"flapper"].toString(), u"0009") << "the sale's takeout plate number";
    EXPECT_EQ(shown, QList<QString>{u"settlementPaySuccess"_s});
    // The sink can list a job before its bytes have arrived, hence the second condition.
    ASSERT_TRUE(test::waitFor([&] { return drawer.jobs.size() == 1 && !drawer.jobs[0].isEmpty(); }));
    EXPECT_EQ(drawer.jobs[0], QByteArray::fromHex("1b401b700032fa"));
    EXPECT_EQ(sale()->selectedMemberInfo.id, 0);
    // The counter given to these hooks answers 0001, so -1 shows that no new number was put on the
    // sale.
    EXPECT_EQ(sale()->selfFetchPlateNumber, u"-1");
}
