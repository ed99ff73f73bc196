// The checkout's hooks over a real cart engine against the fixture back-end:
// what the submit reads of the sale, and the sale's clean-up after a paid and
// after a failed payment (plate numbers, coupons, discounts, member, server cart).
#include "api_test_support.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/settlement/flow/wiring/checkout_app_services.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "provider/providers.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

using namespace kelo;
using namespace std::chrono_literals;

namespace {

using namespace Qt::StringLiterals;

constexpr const char* kEmptyCart = "api/store/v1/assistant/cart/empty-cart";

class CheckoutAppServicesTest : public test::ApiTest {
protected:
    void SetUp() override {
        test::ApiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(u"prefs.json"_s));
        ASSERT_TRUE(opened);
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened.value()));
        scope.overrideWith(sharedPreferencesProvider, prefs);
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
        sale()->selectedMemberInfo.id = 55;
        sale()->goodsPanelKey = u"memberCard"_s;
        menu()->tiktokVerifyGoodsMap.push_back({u"md5-a"_s, TiktokVerifySelectedCoupon{}});
        menu()->meituanVerifyGoodsMap.push_back({u"md5-b"_s, AssistantSaleMeituanVerifyReqSelectedCouponInfo{}});
        AssistantCashierDiscountJoinOrder discount = AssistantCashierDiscountJoinOrder::none();
        discount.cashierDiscountId = 3;
        menu()->cashierDiscountJoinOrder = discount;
    }

    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    ProviderScope scope;
    CheckoutServices services;
    QStringList counters;  // automatic plate numbers taken
};

}  // namespace

TEST_F(CheckoutAppServicesTest, the_submit_reads_the_sale_as_the_cart_engine_holds_it) {
    sale()->orderType = 1;
    sale()->eatInPlateNumber = u"0007"_s;
    sale()->selfFetchPlateNumber = u"-1"_s;
    sale()->deskInService.id = 14;
    sale()->selectedMemberInfo.id = 55;
    sale()->selectedMemberInfo.openPayPassword = 1;
    GoodsCartStruct printed;
    printed.goodsId = 301;
    printed.printerId = 9;
    GoodsCartStruct unprinted;
    unprinted.goodsId = 302;
    unprinted.printerId = 0;
    sale()->shoppingBagList = {printed, unprinted};

    ASSERT_TRUE(services.sale);
    const CheckoutSale s = services.sale();
    EXPECT_TRUE(s.dineIn);
    EXPECT_EQ(s.eatInPlateNumber, u"0007");
    EXPECT_EQ(s.selfFetchPlateNumber, u"-1");
    EXPECT_EQ(s.deskInServiceId, 14);
    EXPECT_EQ(s.memberId, 55);
    EXPECT_EQ(s.memberOpenPayPassword, 1);
    ASSERT_EQ(s.goodsPrinters.size(), 1);
    EXPECT_EQ(s.goodsPrinters.front().printerId, 9);
    EXPECT_EQ(s.goodsPrinters.front().goodsId, 301);
    // Every hook of the running application is filled.
    EXPECT_TRUE(services.display && services.openCashBox && services.insertCashOkNotice && services.reportError &&
                services.breadcrumb && services.cashierEquipmentId && services.deskSelfStatusChangeMark &&
                services.clearSale && services.saleRouteBack);
}

TEST_F(CheckoutAppServicesTest, a_paid_sale_is_cleared_and_the_plate_number_handed_on) {
    struct Case {
        const char* name;
        qint64 orderType;     // 1 dine-in, 0 takeout
        PaySituation situation;
        qint64 autoCode;      // the cash setting eatInOrderCodeType / selfFetchOrderCodeType
        QString putAside;     // a plate number kept aside by a recalled parked order
        const char* plate;    // the plate number afterwards
        const char* counter;  // the automatic counter advanced, none: nullptr
    };
    const Case cases[] = {
        {"dine-in, normal pay, automatic numbers", 1, PaySituation::normalPay, 1, QString(), "-1", "KELO_EAT_IN_AUTO_CODE"},
        {"dine-in, quick pay, automatic numbers", 1, PaySituation::quickPay, 1, QString(), "0042", "KELO_EAT_IN_AUTO_CODE"},
        {"takeout, quick pay, automatic numbers", 0, PaySituation::quickPay, 1, QString(), "0042", "KELO_SELF_FETCH_AUTO_CODE"},
        {"manual numbers", 1, PaySituation::quickPay, 0, QString(), "-1", nullptr},
        {"a number put aside comes back", 1, PaySituation::quickPay, 1, u"0031"_s, "0031", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saleWithEverything();
        counters.clear();
        sale()->orderType = c.orderType;
        QString& plate = c.orderType == 1 ? sale()->eatInPlateNumber : sale()->selfFetchPlateNumber;
        QString& saved = c.orderType == 1 ? sale()->eatInPlateNumberSaved : sale()->selfFetchPlateNumberSaved;
        plate = u"0012"_s;
        saved = c.putAside;
        global()->cashSettings.eatInOrderCodeType = c.autoCode;
        global()->cashSettings.selfFetchOrderCodeType = c.autoCode;

        services.clearSale(true, c.situation);

        EXPECT_EQ(plate, QString::fromLatin1(c.plate));
        EXPECT_TRUE(saved.isEmpty());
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
    ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(QString::fromLatin1(kEmptyCart)).isEmpty(); }));
    test::spin(50ms);
    EXPECT_EQ(menu()->cartInfo().list.size(), 1) << "the lines stay on the terminal";

    // With a member nothing is emptied, but the member goes.
    backend.clearRequests();
    sale()->selectedMemberInfo.id = 55;
    services.clearSale(false, PaySituation::normalPay);
    test::spin(100ms);
    EXPECT_TRUE(backend.requestsTo(QString::fromLatin1(kEmptyCart)).isEmpty());
    EXPECT_EQ(sale()->selectedMemberInfo.id, 0);
}
