// The app-wide state of the signed-in store against the fixture back-end.
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "dualview_plugin.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/app_wide/settle_cart_type.h"
#include "request/api/tests/api_test_support.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>
#include <QUrlQuery>
#include <QWidget>

namespace kelo::test {
namespace {

using namespace std::chrono_literals;

// Runs the account-wide notifiers and the cart type against a fake back-end, with a preference
// file in a temporary directory. The notifiers come from one scope per test, so a fetch on one can
// be checked through another, as a fetched store fills the brand. Tests set an endpoint's answer
// first, then call the notifier and await its future, and last compare its state and the requests
// the back-end recorded. Work that a call starts without waiting for it is polled with waitFor.
Json ok(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

class AppStateTest : public ApiTest {
protected:
    // The preference store is put into the scope before a test reads its first notifier, because
    // some notifiers read it while they are being made. A failed ASSERT here keeps the test body
    // from running.
    void SetUp() override {
        ApiTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        auto opened = PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened.ok());
        // The fixture shares ownership with the scope, so a test can seed or check saved values
        // directly, past the notifiers.
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened).value());
        scope.overrideWith(sharedPreferencesProvider, prefs);
        // The folder answers the endpoints for which a test sets no answer of its own, such as the
        // user with id 3001.
        ASSERT_TRUE(backend.loadFolder(QStringLiteral(KELO_DEMO_FIXTURES)).ok());
    }
    // A later answer for the same path wins over an earlier one and over the fixture folder, so a
    // test changes the back-end's mind by calling this again.
    void answer(const char* path, Json body, std::chrono::milliseconds delay = {}) {
        backend.addRule({.path = QString::fromLatin1(path), .body = std::move(body), .delay = delay});
    }
    // The demo store's answer with some of its data changed.
    Json storeAnswer(std::initializer_list<Json::Member> changes) {
        // The base leaves out depositOpen, reserveDeskOpen and brandLogo, so a test that doesn't
        // add them covers their absence. Its modifyStoreGoods is false, the opposite of the
        // initial store's, which shows whether the answer was taken.
        auto read = Json::parse(R"({"store": {"address": "a", "addressLat": 1.0, "addressLng": 2.0, "areaCode": "1",
            "businessRules": 0, "businessStatus": 1, "code": "S", "contactName": "c", "contactPhone": "p",
            "distributionRules": 0, "id": 2001, "mapAddress": "m", "name": "演示门店", "openingHoursType": 0,
            "operateStatus": 1, "provinceCityArea": "x", "storePhone": "t", "douyinStoreId": "", "isPauseBusiness": 0,
            "restoreTime": "", "storePerm": {"modifyStoreGoods": false, "manageBrandGoods": true}},
            "brandName": "演示品牌", "brandIndustry": "茶饮"})");
        Json body = read.value();
        // Changes land at the top level, beside "store". A key inside the store object can't be
        // changed alone this way.
        for (const auto& [key, value] : changes) body.set(key, value);
        return ok(body);
    }
    int count(const char* path) const { return int(backend.requestsTo(QString::fromLatin1(path)).size()); }

    // Members are destroyed in reverse order: the scope and the preference store go before the
    // directory that holds their file.
    QTemporaryDir dir;
    std::shared_ptr<PreferenceStore> prefs;
    ProviderScope scope;
};

// One notifier goes through all the cases in order, so what a failed answer must keep is what the
// case before it left.
TEST_F(AppStateTest, the_store_takes_the_answers_switches_and_brand_and_keeps_its_value_on_failure) {
    StoreInfoRp* store = scope.read(storeInfoRpProvider);
    // Checked before any fetch, so that the false at the end proves the answer's permissions
    // replaced the initial ones.
    EXPECT_TRUE(store->state().storePerm.modifyStoreGoods);
    // An id of 0 completes without an error and without a request.
    EXPECT_TRUE(await(store->storeInfoGet(0)).ok());
    EXPECT_TRUE(backend.requests().isEmpty());

    struct Case {
        Json answer;
        bool fails;
        bool depositOpen;
    };
    // Deposit 1 reads as on and 2 as off. Code 5001 is no error of the future, and the value stays
    // off from the second case. Code 0 with null data does fail the future, and again the value
    // stays.
    const std::vector<Case> cases{
        {storeAnswer({{"depositOpen", 1}, {"reserveDeskOpen", true}}), false, true},
        {storeAnswer({{"depositOpen", 2}}), false, false},
        {Json::object({{"code", 5001}, {"msg", "no"}}), false, false},
        {ok(Json()), true, false},
    };
    for (const Case& c : cases) {
        answer("api/store/v1/store/get", c.answer);
        EXPECT_EQ(!await(store->storeInfoGet(2001)).ok(), c.fails);
        EXPECT_EQ(store->state().depositOpen, c.depositOpen);
    }
    EXPECT_EQ(QUrlQuery(backend.requests().last().query).queryItemValue(QStringLiteral("id")), QStringLiteral("2001"));
    // The first answer set the reservation switch; a failure kept what was there.
    EXPECT_EQ(store->state().name, QStringLiteral("演示门店"));
    EXPECT_FALSE(store->state().storePerm.modifyStoreGoods);
    const BrandInfo brand = scope.read(brandInfoRpProvider)->state();
    EXPECT_EQ(brand.value(QStringLiteral("brandName")), QStringLiteral("演示品牌"));
    // The answer has no logo. QMap gives an empty string for a missing key and Qt compares null
    // and empty strings as equal, so this holds whether the key is there or not.
    EXPECT_EQ(brand.value(QStringLiteral("brandLogo")), QString());
}

TEST_F(AppStateTest, a_saved_property_fetches_the_store_of_the_saved_store_id_again) {
    // The update call takes no store id, so the id for the second fetch has to be saved
    // beforehand; a fetch for id 0 would send nothing.
    ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_STORE_ID"), 2001).ok());
    answer("api/store/v1/store/store-save-type", Json::object({{"code", 0}, {"msg", "ok"}}));
    auto saved = await(scope.read(storeInfoRpProvider)->storeInfoUpdate(QStringLiteral("name"), QStringLiteral("新名")));
    ASSERT_TRUE(saved.ok());
    // The awaited future covers the save alone. The fetch that follows it may not have reached the
    // back-end yet, hence the polling.
    EXPECT_TRUE(waitFor([&] { return count("api/store/v1/store/get") == 1; }));
}

TEST_F(AppStateTest, an_answer_for_an_account_that_signed_out_is_dropped) {
    // The delay keeps the answer under way while the scope is reset below.
    answer("api/store/v1/store/get", storeAnswer({}), 100ms);
    scope.read(storeInfoRpProvider)->storeInfoGet(2001);
    // The reset changes the scope's generation, so current() turns false for the notifier that
    // sent the request.
    scope.reset();
    EXPECT_TRUE(waitFor([&] { return count("api/store/v1/store/get") == 1; }));
    // Nothing signals a dropped answer, so the test waits a fixed time: 250 ms is well past the
    // 100 ms delay.
    spin(250ms);
    // This read makes a new notifier for the next account. The brand is checked too, because a
    // store answer also writes there and could otherwise reach the new account.
    EXPECT_EQ(scope.read(storeInfoRpProvider)->state().name, QString());
    EXPECT_EQ(scope.read(brandInfoRpProvider)->state().value(QStringLiteral("brandName")), QString());
}

TEST_F(AppStateTest, user_permissions_and_customer_service) {
    ASSERT_TRUE(await(scope.read(usrInfoRpProvider)->userInfoGet()).ok());
    EXPECT_EQ(prefs->getInt(QStringLiteral("KELO_U_ID")), 3001);

    AccountPermRp* perms = scope.read(accountPermRpProvider);
    ASSERT_TRUE(await(perms->fetch()).ok());
    EXPECT_TRUE(perms->has(QStringLiteral("CheckstandOrder.view")));
    EXPECT_EQ(perms->checkstandOrderSources(), QList<QString>{QStringLiteral("checkstand")});
    // Null data on code 0 is a valid answer here and clears both lists, whereas for the store it
    // fails the fetch.
    answer("api/brand/v1/manage/managerPrem", ok(Json()));
    ASSERT_TRUE(await(perms->fetch()).ok());
    EXPECT_TRUE(perms->state().isEmpty());
    EXPECT_TRUE(perms->checkstandOrderSources().isEmpty());
    // A permission key that is a number instead of a string can't be read, and that fails the
    // fetch.
    answer("api/brand/v1/manage/managerPrem", ok(Json::object({{"prem", Json::array({1})}})));
    EXPECT_FALSE(await(perms->fetch()).ok());

    CustomerServiceInfoRp* service = scope.read(customerServiceInfoRpProvider);
    // Until the first fetch the phone is a placeholder of dashes.
    EXPECT_EQ(service->state().phone, QStringLiteral("------------"));
    auto info = await(service->getCustomerInfo());
    ASSERT_TRUE(info.ok());
    EXPECT_EQ(info->phone, QStringLiteral("400-000-0000"));
}

TEST_F(AppStateTest, temporary_goods_are_enabled_by_the_limit_of_the_store) {
    // The limit is judged against the current store, so store 2001 has to be fetched before the
    // setting.
    answer("api/store/v1/store/get", storeAnswer({}));
    ASSERT_TRUE(await(scope.read(storeInfoRpProvider)->storeInfoGet(2001)).ok());
    // A closed setting is off whatever its limit. When open, type 1 admits every store, type 2
    // only the listed ones, type 3 all but the listed ones, and the unknown type 4 none. So {2001}
    // turns type 2 on and type 3 off for store 2001.
    struct Case {
        bool isOpen;
        qint64 limitType;
        QList<qint64> stores;
        bool enabled;
    } const cases[] = {
        {true, 1, {}, true},      {false, 1, {}, false},    {true, 2, {}, false},  {true, 2, {2001}, true},
        {true, 3, {}, true},      {true, 3, {2001}, false}, {true, 4, {}, false},
    };
    TemporaryGoodsSettingRp* temporary = scope.read(temporaryGoodsSettingRpProvider);
    for (const Case& c : cases) {
        Json stores = Json::array();
        for (qint64 id : c.stores) stores.append(id);
        answer("api/brand/v1/setting/checkstandTemporaryGoodsSettingGet",
               ok(Json::object({{"defaultRemark", ""}, {"isOpen", c.isOpen}, {"limitType", c.limitType},
                                {"remarkOpen", false}, {"storeId", stores}})));
        ASSERT_TRUE(await(temporary->fetch()).ok());
        EXPECT_EQ(temporary->state().isTempDishEnabled, c.enabled) << c.limitType << " " << c.stores.size();
    }
}

// The switch comes from the store's saved-liquor settings, the endpoint the
// saved-liquor screens read: served, it is on; refused or unreadable, off,
// and the cashier is shown nothing of it.
TEST_F(AppStateTest, the_saved_liquor_switch_is_on_while_the_store_serves_its_saved_liquor_settings) {
    SaveLiquorSwitchRp* rp = scope.read(saveLiquorSwitchRpProvider);
    EXPECT_EQ(rp->state(), 0);
    const char* path = "api/store/v1/assistant/saveLiquor/getSetting";
    struct Case {
        const char* what;
        Json answer;
        qint64 on;
    } cases[] = {
        {"served", ok(Json::object({{"defaultSell", 1}, {"openVerify", 0}})), 1},
        {"refused", Json::object({{"code", 50001}, {"msg", "未开通存酒"}}), 0},
        {"served again", ok(Json::object({{"defaultSell", 0}, {"openVerify", 1}})), 1},
        {"without its settings", ok(Json::object({{"defaultSell", 0}})), 0},
    };
    // The expected values run 1, 0, 1, 0 on one notifier, so each row must change the switch.
    // Unlike the store's value, it doesn't survive a refused answer.
    for (const Case& c : cases) {
        answer(path, c.answer);
        // The last row lacks the required openVerify and can't be read, so the outcome of the
        // fetch is left aside and only the switch is judged.
        static_cast<void>(await(rp->fetch()));
        EXPECT_EQ(rp->state(), c.on) << c.what;
    }
    EXPECT_EQ(backend.requestsTo(QString::fromLatin1(path)).size(), 4);
    EXPECT_TRUE(backend.requestsTo(QStringLiteral("api/store/v1/assistant/setting/saveLiquorSetting")).isEmpty());
    // Two of the rows fail, and neither may raise a toast.
    EXPECT_TRUE(nav.toasts.isEmpty()) << nav.toasts.join(QStringLiteral(", ")).toStdString();
}

TEST_F(AppStateTest, stored_pay_settings_that_do_not_read_keep_the_value) {
    PaySettingsRp* pay = scope.read(paySettingsRpProvider);
    // Among these are JSON cut short, an array where an object belongs, and a switch given as text
    // instead of a bool. Each must leave the default, true, in place.
    for (const char* text : {"", "{", "[true]", R"({"isScanPayEnabled": "no"})"}) {
        ASSERT_TRUE(prefs->setString(QStringLiteral("KELO_PAY_SETTING"), QString::fromUtf8(text)).ok());
        pay->paySettingsInfoGet();
        EXPECT_TRUE(pay->state().isScanPayEnabled) << text;
    }
    PaySettings off;
    off.isScanPayEnabled = false;
    pay->setState(off);
    pay->paySettingsInfoSet();
    // Back to the defaults in memory, so the false read below can only come from the preference
    // store.
    pay->setState(PaySettings{});
    pay->paySettingsInfoGet();
    EXPECT_FALSE(pay->state().isScanPayEnabled);
}

TEST_F(AppStateTest, general_settings_tell_the_customer_display_the_currency) {
    QVariantList sent;
    // A plugin whose display is up and ready, recording what reaches it.
    dualview::Messenger messenger;
    const QVariantMap up{{QStringLiteral("available"), true}, {QStringLiteral("enabled"), true}, {QStringLiteral("ready"), true}};
    // Every call gets a reply, also those the test doesn't look at, so the client isn't left
    // waiting for one.
    messenger.setHandler(dualview::Side::platform, QString::fromLatin1(dualview::kMainChannel),
                         [&sent, up](const dualview::MethodCall& call, const dualview::MethodReply& reply) {
                             if (call.method == QLatin1StringView("getStatus")) return reply.success(up);
                             if (call.method == QLatin1StringView("text")) sent << call.arguments;
                             reply.success({});
                         });
    messenger.setStreamHandler(QString::fromLatin1(dualview::kStatusChannel),
                               [&messenger, up] { messenger.sendEvent(QString::fromLatin1(dualview::kStatusChannel), up); }, {});
    DualviewClient client(&messenger);
    SecondScreenUtils* display = scope.read(secondScreenUtils);
    display->setClient(&client);
    ASSERT_TRUE(await(display->initialize(true)).ok());
    ASSERT_TRUE(test::waitFor([&] { return display->ready(); }));
    // Becoming ready makes the display send messages of its own. They get a moment to arrive and
    // are then cleared, so that the count of 1 below is the fetch's message alone.
    test::spin(std::chrono::milliseconds(20));
    sent.clear();  // the display's own synchronisation on becoming ready
    // The symbol has a space on either side; the display is expected to receive it trimmed, as
    // "$".
    auto demo = Json::parse(R"({"currencySetting": {"currencySymbol": " $ ", "currencyType": 1},
        "orderSetting": {"bookSelfFinish": false, "bookSelfFinishTime": 0, "bookSelfMake": false, "bookSelfMakeTime": 0,
        "bookTakeoutFinish": false, "bookTakeoutFinishTime": 0, "bookTakeoutMake": false, "bookTakeoutMakeTime": 0,
        "eatInFinish": false, "eatInFinishTime": 0, "eatInRemark": [], "eatInRemarkDefault": "", "eatInRemarkOpen": false,
        "payTimeoutClose": false, "payTimeoutCloseTime": 0, "promptlySelfFinish": false, "promptlySelfFinishTime": 0,
        "promptlySelfMake": false, "promptlySelfMakeTime": 0, "promptlyTakeoutFinish": false,
        "promptlyTakeoutFinishTime": 0, "promptlyTakeoutMake": false, "promptlyTakeoutMakeTime": 0,
        "receiveTimeoutClose": false, "receiveTimeoutCloseTime": 0, "selfRemark": [], "selfRemarkDefault": "",
        "selfRemarkOpen": false, "takeoutRemark": [], "takeoutRemarkDefault": "", "takeoutRemarkOpen": false}})");
    ASSERT_TRUE(demo.ok());
    // A refused answer keeps the setting and tells the display nothing.
    answer("api/brand/v1/setting/get", Json::object({{"code", 5001}, {"msg", "no"}}));
    ASSERT_TRUE(await(scope.read(generalSettingRpProvider)->generalSettingGet()).ok());
    EXPECT_TRUE(sent.isEmpty());
    answer("api/brand/v1/setting/get", ok(*demo));
    ASSERT_TRUE(await(scope.read(generalSettingRpProvider)->generalSettingGet()).ok());
    // No polling is needed, since the fetch completes only after the display has been told.
    ASSERT_EQ(sent.size(), 1);
    const QVariantMap message = sent.first().toMap();
    EXPECT_EQ(message.value(QStringLiteral("key")), QStringLiteral("runtimeSettingsChanged"));
    EXPECT_EQ(message.value(QStringLiteral("value")).toMap().value(QStringLiteral("currencySymbol")), QStringLiteral("$"));
}

TEST_F(AppStateTest, the_cart_type_is_saved_per_store_and_a_temporary_switch_keeps_the_saved_one) {
    ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_BRAND_ID"), 1001).ok());
    ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_STORE_ID"), 2001).ok());
    const QString key = SettleCartType::key(1001, 2001);
    EXPECT_EQ(key, QStringLiteral("KELO_SETTLE_CART_TYPE_1001_2001"));
    // Saved before the first read of the cart type, whose constructor takes the saved value; the
    // brand and store ids come first because the key is built from them.
    ASSERT_TRUE(prefs->setInt(key, 2).ok());
    answer("api/store/v1/assistant/cart/empty-cart", Json::object({{"code", 0}, {"msg", "ok"}}));

    SettleCartType* cart = scope.read(settleCartTypeProvider);
    EXPECT_EQ(cart->state(), 2);
    EXPECT_EQ(cart->savedType(), 2);
    EXPECT_EQ(scope.read(keloMenuDatabaseProvider)->channel(), KeloMenuDatabase::kDineInChannel);

    int counterModes = 0;
    QObject::connect(cart, &SettleCartType::counterModeForNow, &receiver, [&] { ++counterModes; });
    // A desk in service makes the cart a shared table cart. The switch empties the cart before it
    // clears the desk, so the emptying still sees desk 9.
    scope.read(checkStandNotifierRiver)->deskInService.id = 9;
    cart->set(0, true);
    EXPECT_EQ(prefs->getInt(key), 2) << "a counter sale for now leaves the saved mode for the next start";
    EXPECT_EQ(cart->savedType(), 2);
    EXPECT_EQ(counterModes, 1);
    EXPECT_FALSE(scope.read(checkStandNotifierRiver)->menuInitialized);
    EXPECT_EQ(scope.read(checkStandNotifierRiver)->deskInService.id, 0);  // counter mode for now: no desk
    EXPECT_EQ(scope.read(menuDrawerKeyRpProvider)->state(), MenuDrawerKeys::member);
    EXPECT_EQ(scope.read(keloMenuDatabaseProvider)->channel(), KeloMenuDatabase::kTakeAwayChannel);
    // Emptying goes on after set() returns. Waiting for its end makes the zero count below
    // meaningful and lets the next switch start clean.
    EXPECT_TRUE(waitFor([&] { return !scope.read(checkStandNotifierRiver)->cartGoodsEmptying; }));
    // Desk 9, still in service, shares its server cart with the other
    // terminals serving it: nothing of this terminal's was there, so nothing
    // of it is emptied.
    EXPECT_EQ(count("api/store/v1/assistant/cart/empty-cart"), 0);

    // The desk was cleared by the temporary switch, so this time the server cart is emptied as
    // well.
    cart->set(2);
    EXPECT_EQ(prefs->getInt(key), 2);
    EXPECT_EQ(cart->savedType(), 2);
    EXPECT_TRUE(scope.read(checkStandNotifierRiver)->menuInitialized);
    EXPECT_EQ(counterModes, 1);
    // No desk in service: the cart, with its server lines.
    EXPECT_TRUE(waitFor([&] { return count("api/store/v1/assistant/cart/empty-cart") == 1; }));
    EXPECT_TRUE(waitFor([&] { return !scope.read(checkStandNotifierRiver)->cartGoodsEmptying; }));

    // A lasting switch is remembered.
    cart->set(0);
    // getInt gives an optional, so this passes only if 0 was really written, not if the key is
    // absent.
    EXPECT_EQ(prefs->getInt(key), 0);
    EXPECT_EQ(cart->savedType(), 0);
    EXPECT_EQ(counterModes, 1);
}

TEST_F(AppStateTest, without_the_preference_store_or_the_root_view_there_is_nothing_to_read) {
    // A scope without the fixture's override, so the preference provider gives null.
    ProviderScope bare;
    EXPECT_EQ(bare.read(sharedPreferencesProvider), nullptr);
    EXPECT_FALSE(screenSize(&bare).ok());
    QWidget root;
    root.resize(1024, 700);
    // Attaching the widget gives the scope its root view, whose size is then read without the
    // window being shown.
    bare.attachTo(&root);
    auto size = screenSize(&bare);
    ASSERT_TRUE(size.ok());
    EXPECT_EQ(*size, QSize(1024, 700));
}

}  // namespace
}  // namespace kelo::test
