// The sign-in sequence, the counters, the voice notices and the sign-out of
// the global state, against the demo store of the fixture back-end and a real
// push client.
#include "global_test_support.h"
#include "support/clock_guard.h"

#include "pages/account/api/handover_open.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "provider/app_wide/settle_cart_type.h"

#include <QDate>
#include <QUrlQuery>

namespace kelo::test {
namespace {

using namespace std::chrono_literals;

// Wraps `data` in the answer envelope with code 0, the shape the tests use for an accepted call.
// Code 0 alone does not make a load succeed: `data` still has to read, which the unreadable-load
// test uses by passing a plain string here.
Json ok(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }
// A refusal: a code other than 0 and no `data` at all. The tests keep it apart from an answer that
// cannot be read, because sign-in goes on after a refused store load but stops with an error after
// an unreadable one.
Json failed(qint64 code) { return Json::object({{"code", code}, {"msg", "no"}}); }

// Keeps the rows in the order given. That order matters, since the badge takes the first live row
// of the page and not the highest id.
Json orderList(std::initializer_list<Json> orders) {
    Json list = Json::array();
    for (const Json& o : orders) list.append(o);
    return ok(Json::object({{"count", qint64(list.size())}, {"list", list}, {"payList", Json::array()},
                            {"deliverList", Json::array()}}));
}

// A whole row as the order list sends it: the row reader fails the page on any missing key.
Json order(qint64 id, qint64 state, const char* bookTime = "", double price = 12.5) {
    // The full row supplies the keys; the lines after it overwrite just the values the badge tests
    // look at. A key the row reader comes to require has to be added to this text, or the whole
    // page fails to read and the badge shows no order.
    Json row = Json::parse(R"({"afterPayInfo":{"areaName":"大厅","deskTitle":"A1","floorName":1,"managerMobile":"","managerName":"","openMemberType":0},"alipayPrice":0.0,"alipayRefundPrice":0.0,"douyinPrice":0.0,"unionPrice":0.0,"douyinRefundPrice":0.0,"balancePrice":0.0,"balanceRefundPrice":0.0,"bookTime":"","buyInfo":{"addressName":"","memberId":0,"memberName":"","mobile":"","avatar":""},"canNullify":1,"canRefund":true,"canRefundOrder":true,"cashPrice":18.0,"code":"A001","createTime":"2026-12-17 10:02:13","payTime":"2026-12-17 10:02:20","customPayName":"","customPayPrice":0.0,"customPayData":null,"deliveryPrice":0.0,"deliveryState":0,"deliveryStateText":"","deliveryType":0,"deliveryTypeText":"","deskId":0,"deskOrderFinish":0,"deskOrderId":0,"discountPrice":1.5,"giveChangePrice":0.0,"goodsList":[],"iccardPrice":0.0,"onAccountPrice":0.0,"id":70001,"isAfterPay":false,"isGroupMeal":0,"isNullify":0,"isPaid":true,"isShop":0,"isSpliceOrder":0,"meituanVoucherPrice":0.0,"orderChannel":1,"orderChannelText":"收银台","orderIncome":18.0,"orderNo":"202612171002130001","orderType":1,"packPrice":1.0,"payCodeName":"","payPrice":18.0,"payType":4,"payTypeText":"现金","receiveAddress":"","refundState":0,"refundTime":"","remark":"","reverseCheckoutOrderType":0,"saleDouyinVerifyInfo":{"discountPrice":0.0,"douyinVerifyCouponInfo":null,"douyinVerifyType":0},"saleMeituanVerifyInfo":{"discountPrice":0.0,"meituanVerifyCouponInfo":[],"meituanVerifyType":1},"servicePrice":0.0,"shouldPrice":19.5,"state":20,"stateReason":0,"stateReasonText":"","storeAreaName":"","storeDeskTitle":"","storeFloorName":0,"storeInfo":{"id":101,"name":"文三路店"},"storeMobile":"0571-88880000","storeName":"文三路店","takeType":0,"wechatPrice":0.0,"wechatRefundPrice":0.0,"goodsCount":null,"vazovevSource":null,"vazovevOutOrderId":null,"vazovevEcoOrderId":null,"vazovevOrderApplyRefund":null,"vazovevToSelfDelivery":null,"isGoodsBooking":0,"goodsBookingDate":"","goodsBookingTimeInterval":"","areaCodeTitle":"","abnormalReason":null,"abnormalType":null})").value();
    row.set(QStringLiteral("id"), id);
    row.set(QStringLiteral("orderType"), 1);
    row.set(QStringLiteral("bookTime"), QString::fromLatin1(bookTime));
    row.set(QStringLiteral("payPrice"), price);
    // The code follows the id, so order 5 becomes "A5" and rows built in one list stay
    // distinguishable.
    row.set(QStringLiteral("code"), QString(QStringLiteral("A") + QString::number(id)));
    row.set(QStringLiteral("state"), state);
    return row;
}

// Checks for an error before reading the value. `gives(r, false)` therefore holds for a sign-in
// that opened another page, and not for one that failed.
bool gives(const Result<bool>& r, bool value) { return r.ok() && *r == value; }

// A pushed notice as the push client hands it over. With no argument `isGoodsBooking` stays unset,
// which counts as a plain new order; `pushed(1)` marks a goods booking.
MqttNoticeInfo pushed(std::optional<qint64> goodsBooking = std::nullopt) {
    MqttNoticeInfo n;
    n.orderType = 0;
    n.isGoodsBooking = goodsBooking;
    return n;
}

// The index of every request to `path`.
QList<int> at(const QStringList& paths, const char* path) {
    // The positions come out ascending: for the paths a, b, a and the path a the result is 0, 2.
    // The size tells how often the path was called and the first entry when it was first called.
    QList<int> out;
    for (int i = 0; i < paths.size(); ++i)
        if (paths[i] == QLatin1StringView(path)) out << i;
    return out;
}

// Adds a common starting point to the shared fixture. After signedIn() the order list has been
// requested once, so the totals of `kOrders` in the tests below include that request: one further
// refresh makes 2.
class GlobalNotifierTest : public GlobalTest {
protected:
    static constexpr const char* kOrders = "api/order/v1/order/list";

    // Signed in and past the first refresh of today's orders.
    void signedIn() {
        saveSignIn();
        ASSERT_TRUE(gives(signIn(), true));
        // Sign-in answers before its first order refresh has run. Waiting for the request and for
        // the flag to fall keeps that refresh from overlapping with the pushes a test sends next.
        ASSERT_TRUE(waitFor([&] { return count(kOrders) == 1 && !global->isUpdatingOrderCount; }));
    }
};

// Runs one complete sign-in against the demo store, then checks the order of the requests, the
// query for the day's orders and the state that the answers filled.
TEST_F(GlobalNotifierTest, sign_in_sends_every_call_in_its_order_and_fills_the_state) {
    // Half a minute into the 1st: the day meant is the new one.
    const test::ClockGuard clock(QDateTime(QDate(2026, 3, 1), QTime(0, 0, 30)));
    saveSignIn();
    auto signedIn = signIn();
    ASSERT_TRUE(signedIn.ok()) << signedIn.error().message.toStdString();
    EXPECT_TRUE(*signedIn);
    // The order refresh and the push connection finish after init() has answered, so both are
    // awaited before the request log is read.
    ASSERT_TRUE(waitFor([&] { return count(kOrders) == 1 && !global->isUpdatingOrderCount && push->isConnected(); }));

    // Each phase starts once the one before has answered.
    const QStringList p = paths();
    // Calls within one inner list may arrive in any order; the lists themselves may not overlap. A
    // call moved ahead of the answer it depends on lands in an earlier phase and fails the index
    // check.
    const QList<QList<const char*>> phases{
        {"api/store/v1/assistant/handover/padCashStoreLogin"},
        {"api/store/v1/assistant/handover/padCashStoreHandoverOpenCheck"},
        {"api/store/v1/store/get", "api/store/v1/assistant/user/get-info", "api/brand/v1/setting/get",
         "api/store/v1/assistant/user/is-single-store"},
        {"api/brand/v1/manage/managerPrem", "api/store/v1/store/getPerm", "api/store/v1/store/get-mqtt-key",
         "api/store/v1/assistant/order/getStoreCashierDiscount", "api/store/v1/assistant/setting/noGoodsSetting",
         "api/brand/v1/setting/checkstandTemporaryGoodsSettingGet", kOrders},
    };
    // Starts at -1 so that the very first request, at index 0, passes the "greater than" check.
    int lastOfPhase = -1;
    // Each path must occur exactly once, and after the last request of the phase before. If the
    // third phase takes indexes 2 to 5 in whatever order, `lastOfPhase` becomes 5 and the calls of
    // the fourth must all lie above 5.
    for (const auto& phase : phases) {
        int last = -1;
        for (const char* path : phase) {
            const QList<int> i = at(p, path);
            ASSERT_EQ(i.size(), 1) << path << " in " << p.join(u' ').toStdString();
            EXPECT_GT(i.first(), lastOfPhase) << path << " came before the phase it waits for";
            last = std::max(last, i.first());
        }
        lastOfPhase = last;
    }
    // Today's newest orders, all kinds, for this store.
    const QUrlQuery query(backend.requestsTo(QString::fromLatin1(kOrders)).first().query);
    // The clock stands at 00:00:30 on 1 March, so a day worked out from even a minute earlier
    // would give 2026-02-28 and fail here.
    const QString today = QStringLiteral("2026-03-01");
    // The brackets, quotes and spaces of the range may be percent-encoded in the query; full
    // decoding makes them comparable with plain text.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("time"), QUrl::FullyDecoded),
              QStringLiteral("[\"%1 00:00:00\", \"%1 23:59:59\"]").arg(today));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("pageSize")), QStringLiteral("99999"));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("storeId")), QStringLiteral("2001"));

    EXPECT_EQ(global->storeId, kStore);
    EXPECT_EQ(global->brandId, kBrand);
    EXPECT_TRUE(global->isLogin);
    // A time in 2024 while the clock is held in 2026: the shift start comes from the back-end's
    // answer, not from the terminal's clock.
    EXPECT_EQ(global->handoverStartTime, QStringLiteral("2024-05-20 09:00:00"));
    EXPECT_EQ(prefs->getInt(QStringLiteral("KELO_CURRENT_BRAND_ID")), kBrand);
    EXPECT_EQ(prefs->getInt(QStringLiteral("KELO_U_ID")), 3001);
    EXPECT_EQ(scope.read(storeInfoRpProvider)->state().name, QStringLiteral("演示门店"));
    EXPECT_EQ(scope.read(brandInfoRpProvider)->state().value(QStringLiteral("brandName")), QStringLiteral("演示品牌"));
    EXPECT_TRUE(scope.read(isSingleStoreRpProvider)->state());
    EXPECT_TRUE(scope.read(accountPermRpProvider)->has(QStringLiteral("CheckstandPay.cashDrawer")));
    EXPECT_TRUE(scope.read(storePermsRpProvider)->state().modifyStoreGoods);
    // The request was seen above, but its answer may still be on the way when init() answers,
    // hence the wait.
    EXPECT_TRUE(waitFor([&] { return scope.read(temporaryGoodsSettingRpProvider)->state().isTempDishEnabled == true; }));
    EXPECT_TRUE(global->cashReduceOpen);
    EXPECT_EQ(global->orderDiscountList.size(), 1);
    EXPECT_EQ(global->unNumberedGoodsConfig.name, QStringLiteral("手写商品"));
    // No camera on this terminal: pay codes come from the scanner.
    EXPECT_EQ(global->cashSettings.scanPayCodeType, 1);
    // The badge: the first live order (the one in state 0 is skipped), the
    // demo's mini-program order waiting to be accepted.
    EXPECT_EQ(global->latestOrderNotice.orderId, 70007);
    // The price is carried as text with its decimal, so 25 appears as "25.0".
    EXPECT_EQ(global->latestOrderNotice.price, QStringLiteral("25.0"));
    EXPECT_EQ(global->latestOrderNotice.code, QStringLiteral("A007"));
    EXPECT_FALSE(global->latestOrderNotice.isBook);
    // Push and print for this store.
    EXPECT_EQ(push->storeId(), kStore);
    EXPECT_TRUE(push->newOrderCountLoopRunning());
    EXPECT_TRUE(scope.read(keloPrinterManager)->isLoggedIn());
    EXPECT_FALSE(scope.read(keloPrinterManager)->cashierEquipmentId().isEmpty());
}

// Both the token and the store id have to be present before sign-in sends anything. Each case
// saves an incomplete sign-in and expects false, the login page and an empty request log.
TEST_F(GlobalNotifierTest, without_a_token_or_a_store_the_login_page_opens_and_nothing_is_loaded) {
    struct Case {
        const char* name;
        std::function<void()> save;
    } const cases[] = {
        {"no token", [&] { (void)prefs->setInt(QStringLiteral("KELO_STORE_ID"), kStore); }},
        {"empty token",
         [&] {
             saveSignIn();
             (void)prefs->setString(QStringLiteral("KELO_USR_TOKEN"), QString());
         }},
        {"no store", [&] { (void)prefs->setString(QStringLiteral("KELO_USR_TOKEN"), QString::fromLatin1(kToken)); }},
    };
    // Preferences and routes are emptied for each case. Otherwise a token or store left by the
    // case before would complete the sign-in, and the route list could not equal a single login
    // page.
    for (const Case& c : cases) {
        (void)prefs->clear();
        routes.routes.clear();
        c.save();
        EXPECT_TRUE(gives(signIn(), false)) << c.name;
        // The page is opened after the answer to init(), so the route is awaited while the result
        // is checked at once.
        EXPECT_TRUE(waitFor([&] { return routes.routes == QStringList{QStringLiteral("/account/login")}; })) << c.name;
        EXPECT_TRUE(backend.requests().isEmpty()) << c.name;
    }
}

// The difference lies in whether the answer can be read. A refusal leaves the state without the
// data and sign-in continues; an answer of code 0 whose data has the wrong shape ends init() with
// an error before permissions and push are touched.
TEST_F(GlobalNotifierTest, an_unreadable_load_stops_the_sequence_and_a_refused_one_does_not) {
    struct Case {
        const char* path;
        Json body;
        bool fails;
    };
    // Accepted by its code, but a string stands where an object is expected.
    const Json unreadable = ok(Json("not an object"));
    const std::vector<Case> cases{
        {"api/store/v1/store/get", failed(5001), false},
        {"api/store/v1/store/get", unreadable, true},
        {"api/store/v1/assistant/user/get-info", unreadable, true},
        {"api/brand/v1/setting/get", ok(Json::object({{"currencySetting", Json::object()}})), true},
        {"api/store/v1/assistant/user/is-single-store", ok(Json::object({{"isSingleStore", "yes"}})), true},
    };
    for (const Case& c : cases) {
        // Puts the demo answers back, so that the broken answer of the previous case does not stop
        // this one early, and empties the log, so that the counts below belong to this case.
        useDemoStore();
        backend.clearRequests();
        answer(c.path, c.body);
        // The first case ends with the store signed in. Without this reset the failing cases would
        // find that id and could not show that a failed sequence leaves it unset.
        global->storeId = 0;
        saveSignIn();
        auto r = signIn();
        EXPECT_EQ(!r.ok(), c.fails) << c.path;
        if (c.fails) {
            // Gives a request sent by mistake time to arrive; a count of 0 read immediately would
            // prove little.
            test::spin(50ms);
            EXPECT_EQ(count("api/brand/v1/manage/managerPrem"), 0) << c.path;
            EXPECT_EQ(count("api/store/v1/store/get-mqtt-key"), 0) << c.path;
            EXPECT_EQ(global->storeId, 0) << c.path;
        } else {
            EXPECT_EQ(global->storeId, kStore) << c.path;
            // The refused case is the first of the list, so no earlier answer in this test has set
            // a store name.
            EXPECT_EQ(scope.read(storeInfoRpProvider)->state().name, QString()) << c.path;
            // Settled before the next case counts requests.
            EXPECT_TRUE(waitFor([&] { return push->isConnected() && count(kOrders) == 1; })) << c.path;
        }
    }
}

// The same stored desk setting gives two outcomes, depending on `from`: the store choice stays on
// its page with true, while the menu page gets false because the desk panel opens in its place.
TEST_F(GlobalNotifierTest, desk_mode_opens_the_desk_panel_from_the_menu_only) {
    saveSignIn();
    // The setting is stored under a key made of brand and store, so it has to be saved for the
    // pair that signs in.
    ASSERT_TRUE(prefs->setInt(SettleCartType::key(kBrand, kStore), 2).ok());
    EXPECT_TRUE(gives(signIn(QStringLiteral("login")), true));
    EXPECT_EQ(count("api/store/v1/assistant/goods/get-list"), 0);

    EXPECT_TRUE(gives(signIn(QStringLiteral("menu")), false));
    // The log is not cleared between the two sign-ins. As the first one requested no goods list,
    // both requests counted here come from the menu's sign-in.
    ASSERT_TRUE(waitFor([&] {
        return routes.routes.contains(QStringLiteral("/desk/panel")) && count("api/store/v1/assistant/goods/get-list") == 2;
    }));
    // The dine-in menu was loaded first, the take-away one started after it.
    const auto menus = backend.requestsTo(u"api/store/v1/assistant/goods/get-list");
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(QUrlQuery(menus[0].query).queryItemValue(QStringLiteral("channel")), QStringLiteral("2"));
    EXPECT_EQ(QUrlQuery(menus[1].query).queryItemValue(QStringLiteral("channel")), QStringLiteral("0"));
    EXPECT_TRUE(scope.read(keloMenuDatabaseProvider)->menuLoaded());
}

// Each case replaces the order list and pushes one order. States 0 and -10 are passed over, so the
// first case takes order 3, and its booking time makes it a booked order. With no live row, or a
// refused list, the badge goes back to order type -1 without an id.
TEST_F(GlobalNotifierTest, the_badge_takes_the_first_live_order_of_the_day) {
    signedIn();
    struct Case {
        Json answer;
        qint64 orderType;
        std::optional<qint64> orderId;
        bool isBook;
    };
    const std::vector<Case> cases{
        {orderList({order(1, 0), order(2, -10), order(3, 30, "2024-05-20 12:00:00")}), 1, 3, true},
        {orderList({order(1, 0), order(2, -10)}), -1, std::nullopt, false},
        {failed(5001), -1, std::nullopt, false},
    };
    for (const Case& c : cases) {
        answer(kOrders, c.answer);
        const qint64 before = global->newOrderCount;
        global->updateNewOrderCount(true, pushed());
        // Relies on updateNewOrderCount() raising the flag before it returns; were it raised
        // later, this wait could end before the refresh had begun.
        ASSERT_TRUE(waitFor([&] { return !global->isUpdatingOrderCount; }));
        // The push itself is counted, whatever the list answers: the count goes up by one in the
        // refused case too.
        EXPECT_EQ(global->newOrderCount, before + 1);
        EXPECT_EQ(global->latestOrderNotice.orderType, c.orderType);
        EXPECT_EQ(global->latestOrderNotice.orderId, c.orderId);
        EXPECT_EQ(global->latestOrderNotice.isBook, c.isBook);
    }
}

// Counting and refreshing are separate. Two pushes raise the count to 2 at once, and the call with
// false adds nothing to it, while the requests are gathered: one from sign-in, one for the first
// push and one for all that came during it, 3 in total.
TEST_F(GlobalNotifierTest, a_push_during_a_refresh_is_counted_and_refreshed_after_it) {
    signedIn();
    // The 100 ms delay keeps the first refresh running while the next two calls are made. With an
    // immediate answer there might be nothing to gather.
    answer(kOrders, orderList({order(5, 20)}), 100ms);
    global->updateNewOrderCount(true, pushed());
    global->updateNewOrderCount(true, pushed());
    global->updateNewOrderCount(false);
    EXPECT_EQ(global->newOrderCount, 2);
    ASSERT_TRUE(waitFor([&] { return count(kOrders) == 3 && !global->isUpdatingOrderCount; }));
    // Longer than the delayed answer, so a fourth refresh would have shown up in the count below.
    test::spin(150ms);
    // One refresh at a time: the first, then one more for the push that came meanwhile.
    EXPECT_EQ(count(kOrders), 3);
    EXPECT_EQ(global->latestOrderNotice.orderId, 5);
}

// While the order list shows its notice, a goods booking goes to its own counter and leaves the
// new-order count at 0. A plain order then raises both the notice's counter and the overall count.
TEST_F(GlobalNotifierTest, with_the_order_notice_on_screen_a_goods_booking_only_counts_as_one) {
    signedIn();
    global->orderNoticeActive = true;
    global->updateNewOrderCount(true, pushed(1));
    EXPECT_EQ(global->goodsBookingCount, 1);
    EXPECT_EQ(global->newOrderCount, 0);
    global->updateNewOrderCount(true, pushed());
    EXPECT_EQ(global->noticeNewOrderCount, 1);
    EXPECT_EQ(global->newOrderCount, 1);
    EXPECT_TRUE(waitFor([&] { return count(kOrders) == 2; }));
    global->newOrderNoticeCountReset();
    // The reset copies the present count, here 1, as what the cashier has seen; the difference
    // between the two is what is still new.
    EXPECT_EQ(global->seenOrderCount, 1);
}

// Calls made before sign-in, or after a sign-in that finished offline, are dropped and not caught
// up later: of the three refund notices in this test just the last counts, so the result is 1.
TEST_F(GlobalNotifierTest, counters_need_a_signed_in_terminal_that_was_online) {
    global->updateNewOrderCount(true, pushed());
    global->updateRefundRequestCount();
    EXPECT_EQ(global->newOrderCount, 0);
    EXPECT_EQ(global->refundRequestCount, 0);
    // Only the network observer reports offline; the fixture back-end keeps answering. Sign-in
    // therefore completes with true and still leaves `isLogin` false.
    connectivity->setOnline(false);
    saveSignIn();
    ASSERT_TRUE(gives(signIn(), true));
    EXPECT_FALSE(global->isLogin);
    global->updateRefundRequestCount();
    EXPECT_EQ(global->refundRequestCount, 0);
    connectivity->setOnline(true);
    // `isLogin` is decided when a sign-in finishes, so the terminal signs in again after coming
    // back online.
    ASSERT_TRUE(gives(signIn(), true));
    global->updateRefundRequestCount();
    EXPECT_EQ(global->refundRequestCount, 1);
}

// Offline, online, offline makes two periods and two notices. The direct call that follows falls
// into the second period and adds none. Coming back online is what allows the next notice.
TEST_F(GlobalNotifierTest, the_offline_notice_plays_once_per_offline_period_and_cash_follows_its_switch) {
    signedIn();
    connectivity->setOnline(false);
    connectivity->setOnline(true);
    connectivity->setOnline(false);
    global->mqttInsertOfflineNotice();
    ASSERT_TRUE(waitFor([&] { return played.size() == 2; }));
    EXPECT_EQ(played, (QList<qint64>{MqttNoticeInfo::kOffline, MqttNoticeInfo::kOffline}));
    // Offline, the 20 s refresh stops; back online it runs again.
    EXPECT_FALSE(push->newOrderCountLoopRunning());
    connectivity->setOnline(true);
    EXPECT_TRUE(push->newOrderCountLoopRunning());

    global->mqttInsertCashOkNotice(QStringLiteral("12.5"));
    // The switch is read when a notice is inserted. "12.5" went in while it was on and is still
    // announced; "3" comes after it was turned off and is dropped.
    global->cashSettings.receiptVoiceTips = false;
    global->mqttInsertCashOkNotice(QStringLiteral("3"));
    global->cashSettings.offlineVoiceTips = false;
    connectivity->setOnline(false);
    test::spin(100ms);
    // The third offline period passes in silence because its switch is off, which leaves two
    // offline notices and one cash notice.
    EXPECT_EQ(played, (QList<qint64>{MqttNoticeInfo::kOffline, MqttNoticeInfo::kOffline, MqttNoticeInfo::kCashReceived}));
}

// The cash record is taken whole or not at all. The stored values differ from the initial ones (3
// rows against 1, delivery notice off against on), so each case shows which record is in force.
TEST_F(GlobalNotifierTest, stored_settings_that_do_not_read_keep_the_record_held_and_readable_ones_apply) {
    // A complete record as this terminal writes it, with three rows of
    // categories and the delivery notice off.
    CashSettings stored;
    stored.cateLine = 3;
    stored.takeOutOrderVoiceTips = false;
    Json complete = stored.toJson();
    const QByteArray whole = Json::write(complete);
    complete.remove(QStringLiteral("orderStashAutoNo"));
    const QByteArray withoutRequired = Json::write(complete);
    // Built again from the settings because the lines above removed a key from it. The mistyped
    // record must have its one wrong value as its sole defect.
    complete = stored.toJson();
    complete.set(QStringLiteral("offlineVoiceTips"), Json(QStringLiteral("on")));
    const QByteArray mistyped = Json::write(complete);
    // `applied` covers both texts of a case, so each row pairs a cash record and a pay record that
    // are both readable or both not. In the last row the pay text has a single key and still
    // applies: unlike the cash record, it may leave keys out.
    struct Case {
        QByteArray cash;
        const char* pay;
        bool applied;
    } const cases[] = {
        {"not json", "[1]", false},
        {R"({"cateLine": "three"})", R"({"isOnAccountEnabled": 1})", false},
        // One required key missing, or one value of the wrong type, and the
        // record does not read at all: none of its other values is taken.
        {withoutRequired, R"({"isOnAccountEnabled": false, "isScanPayEnabled": "no"})", false},
        {mistyped, R"({"isScanPayEnabled": false, "isOnAccountEnabled": 0})", false},
        {whole, R"({"isOnAccountEnabled": false})", true},
    };
    for (const Case& c : cases) {
        // Unreadable text keeps the settings held at that moment, so cash, voice and pay settings
        // go back to their initial values before each case. Otherwise a value from an earlier case
        // could pass for a kept one.
        global->cashSettings = CashSettings{};
        push->setVoiceSettings(PushVoiceSettings{});
        scope.read(paySettingsRpProvider)->setState(PaySettings{});
        saveSignIn();
        ASSERT_TRUE(prefs->setString(QStringLiteral("KELO_CASH_SETTING"), QString::fromUtf8(c.cash)).ok());
        ASSERT_TRUE(prefs->setString(QStringLiteral("KELO_PAY_SETTING"), QString::fromUtf8(c.pay)).ok());
        auto r = signIn();
        ASSERT_TRUE(r.ok() && *r) << c.cash.constData();
        EXPECT_EQ(global->cashSettings.cateLine, c.applied ? 3 : 1) << c.cash.constData();
        // The push client gets its voice switches from the cash settings during sign-in. The
        // stored record turns this one off, so it stays on exactly where the record was not
        // applied.
        EXPECT_EQ(push->voiceSettings().takeOutOrderVoiceTips, !c.applied) << c.cash.constData();
        EXPECT_TRUE(global->cashSettings.offlineVoiceTips) << c.cash.constData();
        const PaySettings& pay = scope.read(paySettingsRpProvider)->state();
        // In the third case the text says false for this key but has a wrong type in the other
        // one. The false is not taken either, and the value stays true.
        EXPECT_EQ(pay.isOnAccountEnabled, !c.applied) << c.pay;
        EXPECT_TRUE(pay.isScanPayEnabled) << c.pay;
        // This terminal has no camera: codes come from the scanner.
        EXPECT_EQ(global->cashSettings.scanPayCodeType, 1) << c.cash.constData();
        // Sign-in sets the scanner choice in memory without writing the record back, so even text
        // that does not read is still there afterwards.
        EXPECT_EQ(prefs->getString(QStringLiteral("KELO_CASH_SETTING")), QString::fromUtf8(c.cash))
            << "the stored text is left as it is until the next save";
    }
}

// A refused sign-out changes nothing: token and store stay. An accepted one clears the sign-in at
// once, while push and print run on until the delayed stop.
TEST_F(GlobalNotifierTest, logout_signs_out_at_once_and_stops_push_and_print_later) {
    answer("api/store/v1/assistant/handover/padCashStoreLoginOut", failed(5001));
    signedIn();
    ASSERT_TRUE(waitFor([&] { return push->isConnected(); }));
    EXPECT_FALSE(await(global->logout()));
    EXPECT_EQ(prefs->getString(QStringLiteral("KELO_USR_TOKEN")), QString::fromLatin1(kToken));
    EXPECT_EQ(global->storeId, kStore);

    // Accepted without any `data`; the sign-out needs nothing but the code.
    answer("api/store/v1/assistant/handover/padCashStoreLoginOut", Json::object({{"code", 0}, {"msg", "ok"}}));
    EXPECT_TRUE(await(global->logout()));
    for (const char* key : {"KELO_USR_TOKEN", "KELO_BRAND_ID", "KELO_STORE_ID"})
        EXPECT_FALSE(prefs->containsKey(QLatin1StringView(key))) << key;
    EXPECT_EQ(global->storeId, 0);
    EXPECT_FALSE(global->isLogin);
    EXPECT_FALSE(scope.read(keloMenuDatabaseProvider)->menuLoaded());
    EXPECT_TRUE(waitFor([&] { return routes.routes.contains(QStringLiteral("/account/login")); }));
    // Checked before the delay has run out: the sign-in is gone, yet push and print are still up.
    // This gap is what lets a quick new sign-in keep them.
    EXPECT_TRUE(push->isConnected());
    EXPECT_TRUE(scope.read(keloPrinterManager)->isLoggedIn());
    ASSERT_TRUE(waitFor([&] { return !push->isConnected(); }));
    // Push and print stop together, so the print engine needs no wait of its own once the push
    // client is down.
    EXPECT_FALSE(scope.read(keloPrinterManager)->isLoggedIn());
}

// The new sign-in has to cancel the pending stop. If the timer survived, it would fire during the
// new session and take down the push and print that this session uses.
TEST_F(GlobalNotifierTest, a_sign_in_soon_after_a_sign_out_keeps_its_push_and_print) {
    signedIn();
    ASSERT_TRUE(waitFor([&] { return push->isConnected(); }));
    ASSERT_TRUE(await(global->logout()));
    EXPECT_TRUE(global->shutdownPending());
    saveSignIn();
    ASSERT_TRUE(gives(signIn(), true));
    EXPECT_FALSE(global->shutdownPending());
    // Has to outlast the stop delay the fixture sets; a shorter wait would pass even with the
    // timer still running.
    test::spin(300ms);
    EXPECT_TRUE(push->isConnected());
    EXPECT_TRUE(scope.read(keloPrinterManager)->isLoggedIn());
}

// Fills the state with values that differ from the initial ones, signs out, then lets the next
// account's loads be refused. Whatever shows afterwards can come only from the reset, not from a
// fresh answer.
TEST_F(GlobalNotifierTest, the_next_account_inherits_nothing_of_the_last_one) {
    signedIn();
    ASSERT_TRUE(waitFor([&] { return scope.read(accountPermRpProvider)->has(QStringLiteral("CheckstandPay.cashDrawer")); }));
    ASSERT_TRUE(prefs->setString(QStringLiteral("KELO_PAY_SETTING"), QStringLiteral(R"({"isScanPayEnabled": false})")).ok());
    scope.read(paySettingsRpProvider)->paySettingsInfoGet();
    ASSERT_FALSE(scope.read(paySettingsRpProvider)->state().isScanPayEnabled);
    global->loginInfoClear(false);
    // With the stored text gone, the next sign-in cannot read the false back, so the true expected
    // below has to come from the reset state.
    ASSERT_TRUE(prefs->remove(QStringLiteral("KELO_PAY_SETTING")).ok());

    // The next account's answers fail: what shows is the initial state, not the last account's.
    for (const char* path : {"api/brand/v1/manage/managerPrem", "api/store/v1/store/get", "api/store/v1/store/getPerm",
                             "api/store/v1/assistant/order/getStoreCashierDiscount",
                             "api/store/v1/assistant/setting/noGoodsSetting", kOrders})
        answer(path, failed(5001));
    saveSignIn(kBrand, 2002, "token-of-the-next-cashier");
    ASSERT_TRUE(gives(signIn(), true));
    // Several loads are still unanswered when init() answers; the pause lets their refusals arrive
    // before the state is read.
    test::spin(100ms);
    EXPECT_TRUE(scope.read(accountPermRpProvider)->state().isEmpty());
    EXPECT_EQ(scope.read(storeInfoRpProvider)->state().name, QString());
    EXPECT_FALSE(scope.read(storePermsRpProvider)->state().modifyStoreGoods);
    EXPECT_EQ(scope.read(storePermsRpProvider)->state().channelGoodsDataType, 0);
    EXPECT_TRUE(scope.read(paySettingsRpProvider)->state().isScanPayEnabled);
    EXPECT_TRUE(global->orderDiscountList.isEmpty());
    EXPECT_FALSE(global->cashReduceOpen);
    EXPECT_EQ(global->unNumberedGoodsConfig.name, GlobalNotifier::initialUnNumberedGoodsConfig().name);
    EXPECT_EQ(global->latestOrderNotice.orderType, -1);
    EXPECT_EQ(global->newOrderCount, 0);
}

// A bag left saved at the sign-in page (the sign-in of its cashier lapsed)
// is found by that cashier's next sign-in only: another cashier's sign-in
// forgets it before the menu reads it, and so does a sign-in after one that
// named no cashier.
TEST_F(GlobalNotifierTest, only_the_cashier_whose_sign_in_lapsed_finds_the_saved_bag) {
    // The bag is stored per brand and store, here 1001 and 2001, and not per cashier. Who may find
    // it is decided by comparing the user id saved before the sign-in with the one the back-end
    // gives.
    const QString bag = QStringLiteral("KELO_LOCALIZE_CARTINFO_1001&2001");
    const struct {
        const char* what;
        std::optional<qint64> lastCashier;
        bool kept;
    } cases[] = {{"the same cashier", 3001, true}, {"another cashier", 3002, false}, {"no cashier known", std::nullopt, false}};
    // The demo user is 3001 in each round; what changes is the id left from before. 3001 against
    // 3001 keeps the bag, while 3002 or a missing id removes it. The bag is written afresh each
    // time because a previous round may have removed it.
    for (const auto& c : cases) {
        ASSERT_TRUE(prefs->setString(bag, QStringLiteral(R"({"list":[]})")).ok());
        if (c.lastCashier) ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_U_ID"), *c.lastCashier).ok());
        else ASSERT_TRUE(prefs->remove(QStringLiteral("KELO_U_ID")).ok());
        saveSignIn();
        ASSERT_TRUE(gives(signIn(), true)) << c.what;
        // Sign-in overwrites the saved id, so the comparison needs the old value read before that
        // happens.
        EXPECT_EQ(prefs->getInt(QStringLiteral("KELO_U_ID")), 3001) << c.what;
        EXPECT_EQ(prefs->containsKey(bag), c.kept) << c.what;
        global->loginInfoClear(false);
    }
}

// Two situations: a sign-out while init() is still waiting, and one while a discount load and an
// order refresh are under way. In both, the answers arrive for a session that has ended and must
// not change the state.
TEST_F(GlobalNotifierTest, answers_that_come_after_a_sign_out_are_dropped) {
    // A sign-in still waiting for the terminal's store sign-in goes no further.
    saveSignIn();
    answer("api/store/v1/assistant/handover/padCashStoreLogin",
           ok(Json::object({{"startTime", "2024-05-20 09:00:00"}})), 150ms);
    auto pending = global->init({.from = QStringLiteral("login")});
    global->loginInfoClear(false);
    // The waiting caller gets an error and not false, since false would mean that another page had
    // been opened in place of its own.
    EXPECT_FALSE(await(pending).ok());
    test::spin(100ms);
    EXPECT_EQ(count("api/store/v1/store/get"), 0);
    EXPECT_EQ(count("api/store/v1/store/get-mqtt-key"), 0);
    EXPECT_EQ(global->storeId, 0);
    EXPECT_FALSE(global->isLogin);
    // The delayed answer did carry a start time; it is not kept because its session was over when
    // it came.
    EXPECT_EQ(global->handoverStartTime, QString());
    EXPECT_FALSE(scope.read(keloPrinterManager)->isLoggedIn());

    // The cashier discounts and the order refresh of the account that left.
    useDemoStore();
    // signedIn() waits for exactly one order request, so the log has to be empty again, and the
    // demo answers replace the delayed store login.
    backend.clearRequests();
    signedIn();
    answer("api/store/v1/assistant/order/getStoreCashierDiscount",
           ok(Json::object({{"customSetting", Json::object({{"discountOpen", true}, {"discountReason", false},
                                                            {"reduceOpen", true}, {"shortcutReason", Json::array()}})},
                            {"goodsDiscountList", Json::array()}, {"orderDiscountList", Json::array()},
                            {"reduceSetting", Json::object({{"open", true}})}})),
           150ms);
    answer(kOrders, orderList({order(9, 20)}), 150ms);
    global->cashDiscountInfoGet();
    global->updateNewOrderCount(true, pushed());
    global->loginInfoClear(false);
    // The flag falls with the sign-out and does not wait for the old answer. Left raised, it would
    // make the next account's first refresh queue behind a request that is no longer its own.
    EXPECT_FALSE(global->isUpdatingOrderCount);
    ASSERT_TRUE(waitFor([&] { return count(kOrders) == 2; }));
    // Twice the 150 ms of the delayed answers, so both have arrived by the time the state is
    // checked.
    test::spin(300ms);
    EXPECT_FALSE(global->cashReduceOpen);
    EXPECT_FALSE(global->cashDiscountCustom.discountOpen);
    EXPECT_EQ(global->latestOrderNotice.orderType, -1);
}

// Changing the store without a sign-out has to end the old connection and subscribe for the new
// pair, as the topic names contain brand and store.
TEST_F(GlobalNotifierTest, the_push_connection_follows_the_signed_in_store) {
    signedIn();
    ASSERT_TRUE(waitFor([&] { return push->isConnected(); }));
    const QByteArray order = R"({"orderType": 1, "isBook": false, "channel": 1})";

    // The store choice signs in to another store of the brand, without a sign-out.
    saveSignIn(kBrand, 2002);
    ASSERT_TRUE(gives(signIn(), true));
    ASSERT_TRUE(waitFor([&] { return push->isConnected() && push->storeId() == 2002; }, 10s));
    ASSERT_TRUE(waitFor([&] { return push->topics().contains(QStringLiteral("kelo-order-1001-2002")); }));
    test::spin(200ms);  // the subscriptions are confirmed

    // Published to the old store first: if it were still subscribed, the count would be 1 here and
    // the new store's push would bring it to 2.
    ASSERT_TRUE(broker.publish(QStringLiteral("kelo-order-1001-2001"), order));
    test::spin(300ms);
    EXPECT_EQ(global->newOrderCount, 0) << "a push of the store signed out of was counted";
    ASSERT_TRUE(broker.publish(QStringLiteral("kelo-order-1001-2002"), order));
    EXPECT_TRUE(waitFor([&] { return global->newOrderCount == 1; }, 5s));
}

// Follows one push through the real broker: the stock message makes the process-wide menu cache
// load the goods lists again, and the cache then calls the refresh function registered here.
TEST_F(GlobalNotifierTest, a_pushed_stock_change_reaches_the_menu_cache_of_the_process) {
    signedIn();
    KeloMenuDatabase* menu = scope.read(keloMenuDatabaseProvider);
    QList<bool> refreshes;
    menu->setCateAndGoodsGetFn([&](bool force) { refreshes << force; }, 10ms);
    const QString topic = QStringLiteral("kelo-goodsStockUpdate-1001-2001");
    ASSERT_TRUE(waitFor([&] { return push->isConnected() && push->topics().contains(topic); }, 10s));
    // A topic in the list has been asked for but perhaps not yet confirmed, and a message
    // published before that would not be delivered.
    test::spin(200ms);  // the subscriptions are confirmed
    // No channel: both channels follow; a stock far beyond any integer reads.
    ASSERT_TRUE(broker.publish(topic, R"({"goodsStock": [{"goodsId": 5, "specId": 1, "stock": 1e20}]})"));
    // One goods list for each of the two channels, since the push names none. "At least" leaves
    // room for further loads.
    ASSERT_TRUE(waitFor([&] { return count("api/store/v1/assistant/goods/get-list") >= 2; }, 5s));
    ASSERT_TRUE(waitFor([&] { return !refreshes.isEmpty(); }, 10s));
    // The first refresh after the push is a forced one, which the registered function records as
    // true.
    EXPECT_TRUE(refreshes.first());
}

}  // namespace
}  // namespace kelo::test
