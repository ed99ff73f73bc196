// The tool bars' entries: the entry button's styles, the network status and
// its dialog over a test connectivity source, the new-order notice, the goods
// sync and the contact dialog against the fixture back-end, and the small
// widgets (ticket scanner, table header tip, discount tag).
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/order/state/order_list_state.h"
#include "utils/validators.h"
#include "widgets/business/account_info.h"
#include "widgets/business/cs_inlet_button.h"
#include "widgets/business/inlet_entries.h"
#include "widgets/business/kelo_dialog_contact_us.h"
#include "widgets/business/network_checker.h"
#include "widgets/business/new_order_notice.h"
#include "widgets/business/small_business_widgets.h"
#include "widgets/business/state/network_status.h"
#include "widgets/business/tests/business_test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_code_scanner.h"
#include "support/layout_check.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <QSignalSpy>

using namespace kelo;
using namespace business_test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Connectivity the test switches; every check is counted.
class TestConnectivity : public ConnectivitySource {
public:
    // The count includes checks made before the event under test, so a test notes it first and
    // compares the difference afterwards.
    int checks = 0;
    Future<ConnectivityReport> checkConnectivity() override {
        ++checks;
        // The future is already complete and carries whatever report holds at the time of the
        // call, so a test must set the field before it triggers a check.
        return Future<ConnectivityReport>::ready(report);
    }
    // The report is stored before the signal goes out, so a listener that calls
    // checkConnectivity() from its slot gets the new value and not the previous one. Assigning the
    // field directly changes the answer to later checks without raising an event.
    void report_(ConnectivityReport r) {
        report = std::move(r);
        emit connectivityChanged(report);
    }
    ConnectivityReport report{ConnectivityResult::ethernet};
};

// Gives each test its own connectivity source and observer, put in place through the scope so that
// widgets reading the provider get them. Tests steer the link through connectivity and wait for
// the effect on the notifier, since checks answer through futures.
class EntriesTest : public BusinessTest {
protected:
    void SetUp() override {
        BusinessTest::SetUp();
        auto source = std::make_unique<TestConnectivity>();
        // The bare pointer is taken before the unique_ptr is moved into the observer on the next
        // line. From then on the observer owns the source, so connectivity must not be used after
        // the observer is gone.
        connectivity = source.get();
        observer = std::make_shared<KeloNetworkObserver>(std::move(source));
        scope.overrideWith(networkObserverProvider, observer);
    }
    // The network status over the test source, with the given addresses.
    NetworkNotifier* network(QStringList ips = {}) {
        auto notifier = std::make_shared<NetworkNotifier>(observer.get());
        // The connection query goes through the observer's checker and so ends in the counted
        // checkConnectivity(), while the addresses come straight from the list given here. Both
        // lambdas capture the fixture, so the notifier must not run a query after the fixture is
        // destroyed.
        notifier->setQueries({.connected = [this] {
                                  return observer->checker().map([](bool c) { return Result<bool>(c); });
                              },
                              .addresses = [this, ips] {
                                  ++addressQueries;
                                  // failAddresses is read at each query and not when the notifier
                                  // is built, so a test can let the first query succeed and make a
                                  // later one fail.
                                  return Future<Result<QStringList>>::ready(failAddresses ? Result<QStringList>(Error::io(QStringLiteral("down")))
                                                                                          : Result<QStringList>(ips));
                              }});
        scope.overrideWith(networkProvider, notifier);
        // The local shared_ptr ends here, so callers rely on the scope's override to keep the
        // notifier alive.
        return notifier.get();
    }
    // Shows a single widget on a new page pushed as the checkstand menu route. The page becomes
    // the widget's parent and owns it, so the returned pointer dies with that page.
    template <typename W>
    W* place(W* w) {
        auto* page = new QWidget;
        w->setParent(page);
        // The move comes after setParent because reparenting puts a widget back at (0, 0).
        w->move(20, 20);
        navigator->pushPage(page, QStringLiteral("/checkstand/menu"));
        // Delivers the events that the push left pending, so the caller finds the widget shown and
        // can tap it or read it.
        QCoreApplication::processEvents();
        return w;
    }

    TestConnectivity* connectivity = nullptr;
    // network() hands this object to its notifiers as a bare pointer, so it has to outlive them.
    std::shared_ptr<KeloNetworkObserver> observer;
    int addressQueries = 0;
    bool failAddresses = false;
};

}  // namespace

TEST(CsInletButton, styles_only_change_the_colours) {
    struct Case {
        const char* type;
        QColor background;
        QColor foreground;
    };
    // The "other" row stands for a type the button does not know, which must fall back to the
    // light colours. The dark foreground is written with its alpha first: 0xE6 is 230 of 255,
    // about 90 % opaque white.
    const Case cases[] = {
        {"dark", QColor(0x53, 0x69, 0xF8), QColor::fromRgba(0xE6FFFFFF)},
        {"light", QColor(0xDA, 0xDE, 0xFF), QColor(0x53, 0x69, 0xF8)},
        {"disabled", QColor(0xC9, 0xCD, 0xD4), QColor(0x86, 0x90, 0x9C)},
        {"other", QColor(0xDA, 0xDE, 0xFF), QColor(0x53, 0x69, 0xF8)},
    };
    for (const Case& c : cases) {
        // A new host for each case: it owns the button and takes it along at the end of the round,
        // so no tap or pixel comes from an earlier style.
        QWidget host;
        auto* b = new CsInletButton(KeloIcon::wifi, QString::fromLatin1(c.type), QStringLiteral("x"), &host);
        test::showWindow(&host, {100, 100});
        EXPECT_EQ(b->size(), QSize(40, 40));
        EXPECT_EQ(b->background(), c.background) << c.type;
        EXPECT_EQ(b->foreground(), c.foreground) << c.type;
        // The point lies two pixels from the left edge at half height, where the background shows
        // with neither icon nor caption over it. It proves that the colour is really painted,
        // beyond what background() returns.
        EXPECT_EQ(test::pixel(b, {2, 20}), c.background) << c.type;
        int taps = 0;
        QObject::connect(b, &KeloTapArea::tapped, &host, [&] { ++taps; });
        test::tap(b);
        EXPECT_EQ(taps, 1) << c.type << ": every style runs its action";
    }
}

// The entries stay on the tool bars across a language switch: the same
// widgets paint the new language's captions.
TEST(CsInletButton, kept_entries_take_the_new_language_s_captions) {
    QWidget host;
    auto* row = new QHBoxLayout(&host);
    const QList<CsInletButton*> entries{new GoodsSearchWidget, new GoodsManageWidget, new FinanceWidget,
                                        new GoodsDataSyncWidget, new AccountInfoWidget};
    // The layout is installed on host, so adding an entry makes host its parent. The entries are
    // therefore deleted with host and need no delete here.
    for (CsInletButton* entry : entries) row->addWidget(entry);
    test::showWindow(&host, {400, 60});
    // Both lists follow the order of entries and are compared by index, so a new entry needs its
    // caption at the same place in each.
    const QStringList zh{u"搜索"_s, u"商品管理"_s, u"财务数据"_s, u"数据同步"_s, u"员工账号"_s};
    const QStringList en{u"Search"_s, u"Goods"_s, u"Finance"_s, u"Sync"_s, u"Staff"_s};
    for (int i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i]->caption(), zh[i]);
    // No widget is rebuilt and no event loop is run by the test between this switch and the first
    // caption check, so caption() must already answer in the new language.
    LocaleSettings::instance().setLocale(AppLocale::en);
    for (int i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i]->caption(), en[i]) << entries[i]->objectName().toStdString();
        EXPECT_TRUE(test::showsText(entries[i], en[i]));
    }
    // The locale belongs to a process-wide singleton. It goes back to Chinese both to check the
    // way back and because other tests in the same run compare Chinese captions.
    LocaleSettings::instance().setLocale(AppLocale::zh);
    for (int i = 0; i < entries.size(); ++i) EXPECT_EQ(entries[i]->caption(), zh[i]);
}

TEST_F(EntriesTest, network_status_follows_each_link_event_with_one_check) {
    NetworkNotifier* net = network({"192.168.1.20", "10.0.0.5"});
    EXPECT_EQ(net->state().networkType, KeloNetworkType::online) << "online, no addresses, until the first check";
    NetworkCheckerWidget* entry = place(new NetworkCheckerWidget);
    // The state starts as online, so waiting for the network type would prove nothing. The two
    // addresses appear only once a check has completed.
    ASSERT_TRUE(test::waitFor([&] { return net->state().ips.size() == 2; }));
    EXPECT_EQ(entry->type(), "light");
    EXPECT_EQ(entry->caption(), "连接成功");
    // The widget registers under the same name for both directions, so it hears of the link coming
    // up as well as going down.
    EXPECT_EQ(observer->registeredNames(KeloNetworkType::online), QStringList{"networkCheckerWidget"});
    EXPECT_EQ(observer->registeredNames(KeloNetworkType::offline), QStringList{"networkCheckerWidget"});

    // A VPN alone counts as a change to online for the observer, yet the check finds no connection.
    const int before = connectivity->checks;
    connectivity->report_({ConnectivityResult::vpn});
    ASSERT_TRUE(test::waitFor([&] { return net->state().networkType == KeloNetworkType::offline; }));
    // The address query would still return both addresses, so the empty list shows that an offline
    // state does not carry them.
    EXPECT_TRUE(net->state().ips.isEmpty());
    EXPECT_EQ(connectivity->checks - before, 1) << "one check per event";
    EXPECT_EQ(entry->type(), "disabled");
    EXPECT_EQ(entry->caption(), "连接失败");

    test::tap(entry);
    auto* dialog = top<NetworkInfoDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(360, 358));
    EXPECT_EQ(dialog->stateText(), "未连接");
    EXPECT_EQ(dialog->detailText(), "网络连接异常，请连接网络");
    // The dialog stays open while the link returns, so its text must change in place. The detail
    // line then holds both addresses again, joined by " | ".
    connectivity->report_({ConnectivityResult::wifi});
    ASSERT_TRUE(test::waitFor([&] { return dialog->stateText() == "连接正常"; })) << "the dialog follows the link";
    EXPECT_EQ(dialog->detailText(), "本地服务IP：192.168.1.20 | 10.0.0.5");
}

TEST_F(EntriesTest, a_failed_query_keeps_the_previous_state_and_leaves_no_overlay) {
    NetworkNotifier* net = network({"192.168.1.20"});
    // A good state must be in place before the failure, or there would be nothing to keep. The
    // notifier gets there on its own, as no widget is placed and update() has not been called yet.
    ASSERT_TRUE(test::waitFor([&] { return !net->state().ips.isEmpty(); }));
    failAddresses = true;
    bool replaced = true;
    bool done = false;
    // The future yields whether the state was replaced. replaced starts as true so that the later
    // check for false passes only if the callback really delivered it.
    net->update(false).then(&receiver, [&](bool r) {
        replaced = r;
        done = true;
    });
    // Read straight after the call and before the event loop runs again: the loading overlay goes
    // up at once and must come down on the failure path too.
    EXPECT_TRUE(navigator->overlay()->isLoading());
    ASSERT_TRUE(test::waitFor([&] { return done; }));
    EXPECT_FALSE(replaced);
    EXPECT_FALSE(navigator->overlay()->isLoading());
    EXPECT_EQ(net->state().ips, QStringList{"192.168.1.20"});
}

TEST(NetworkIps, are_joined_in_one_line) {
    EXPECT_EQ(joinedNetworkIps({}), "");
    QStringList twenty;
    for (int i = 0; i < 20; ++i) twenty << QStringLiteral("10.0.%1.1").arg(i);
    // Twenty addresses give nineteen separators, so none is dropped and none is set apart by a
    // line break instead.
    EXPECT_EQ(joinedNetworkIps(twenty).count(QStringLiteral(" | ")), 19);
    // Only IPv4 addresses are listed; link-local and loopback ones never.
    EXPECT_EQ(KeloNetworkObserver::ipv4Addresses({{QHostAddress("fe80::1"), QHostAddress("2001:db8::1")},
                                                  {QHostAddress("127.0.0.1"), QHostAddress("169.254.0.9")}}),
              QStringList{});
}

TEST_F(EntriesTest, new_order_notice_shows_the_counters_and_the_latest_order) {
    // Signed in without any permission: the notice still shows counters and orders, and only a tap
    // asks for the order permission.
    signIn({});
    GlobalNotifier* global = scope.read(globalNotifierRiver);
    NewOrderNoticeWidget* wide = place(new NewOrderNoticeWidget(false));
    EXPECT_EQ(wide->size(), QSize(150, 40));
    EXPECT_EQ(wide->noticeText(), "暂无新订单");
    EXPECT_FALSE(wide->showsDot());
    // The field is written directly, which notifies nobody, so the signal is emitted by hand for
    // the widget to pick up the count.
    global->newOrderCount = 2;
    emit global->changed();
    EXPECT_TRUE(wide->showsDot()) << "a dot beside 暂无新订单";
    EXPECT_EQ(wide->noticeText(), "暂无新订单");

    struct Case {
        qint64 type;
        std::optional<QString> code;
        QString letter;
        QColor colour;
        QString text;
    };
    // The text is the type's letter followed by the code, so type 1 with B3 gives 外B3. Type 3 has
    // no letter and an invalid colour and shows the bare code, while a missing code leaves the
    // letter alone.
    const Case cases[] = {
        {0, QStringLiteral("A12"), "自", QColor(0x00, 0xA8, 0x70), "自A12"},
        {1, QStringLiteral("B3"), "外", QColor(0xED, 0x7B, 0x2F), "外B3"},
        {2, QStringLiteral("C1"), "堂", QColor(0x47, 0x87, 0xF0), "堂C1"},
        {10, QStringLiteral("R9"), "预", QColor(0xFE, 0xF3, 0xE6), "预R9"},
        {3, QStringLiteral("Q1"), "", QColor(), "Q1"},
        {2, std::nullopt, "堂", QColor(0x47, 0x87, 0xF0), "堂"},
    };
    for (const Case& c : cases) {
        // No signal is emitted in this loop, so the three getters must read the notifier at each
        // call and not keep a copy from the last change.
        global->latestOrderNotice.orderType = c.type;
        global->latestOrderNotice.code = c.code;
        EXPECT_EQ(wide->typeLetter(), c.letter) << c.type;
        EXPECT_EQ(wide->typeColour(), c.colour) << c.type;
        EXPECT_EQ(wide->noticeText(), c.text) << c.type;
    }
}

TEST_F(EntriesTest, new_order_tap_checks_permission_and_coupons_then_opens_the_list) {
    GlobalNotifier* global = scope.read(globalNotifierRiver);
    global->newOrderCount = 3;
    NewOrderNoticeWidget* button = place(new NewOrderNoticeWidget(true));
    OrderListHolders orderPage(&scope);  // an order page's query, still alive
    // The fetch counter before any tap, used as the baseline because the living order page may
    // already have fetched.
    const int fetches = orderPage.list()->fetchSeq();

    signIn({});
    // The checks run in a fixed order: permission first, then the held coupon, then the route
    // change. Each tap below gets one step further than the one before.
    test::tap(button);
    EXPECT_EQ(navigator->overlay()->toastText(), "您暂无订单管理权限");
    EXPECT_TRUE(button->showsDot()) << "the dot stays";

    signIn({"CheckstandOrderMall.view"});
    holdDouyinCoupon(true);
    test::tap(button);
    EXPECT_EQ(navigator->overlay()->toastText(), "存在抖音券核销商品，请删除后再切换页面");
    // A blocked tap must leave no trace: the order query is not reset and the new orders do not
    // count as seen.
    EXPECT_EQ(orderPage.req()->resetCount(), 0);
    EXPECT_EQ(global->seenOrderCount, 0);
    holdDouyinCoupon(false);

    const int routes = navigator->routeCount();
    // The allowed tap replaces the route that holds the button, and flushing the deletes destroys
    // its page. The button pointer must not be used after this.
    test::tap(button);
    test::flushDeletes();
    EXPECT_EQ(orderPage.req()->resetCount(), 1);
    EXPECT_GT(orderPage.list()->fetchSeq(), fetches) << "the list is fetched again";
    // Opening the list takes over the current new-order count of 3 as the seen count.
    EXPECT_EQ(global->seenOrderCount, 3);
    EXPECT_EQ(navigator->currentRouteName(), "/order-list");
    EXPECT_EQ(navigator->routeCount(), routes) << "the current route is replaced";
}

TEST_F(EntriesTest, search_turns_the_sale_screen_to_the_goods_search) {
    CheckStandNotifier* sale = scope.read(checkStandNotifierRiver);
    // Starts from another panel, so the key found after the tap can only come from the entry.
    sale->setGoodsPanelKey(QStringLiteral("goodsList"));
    test::tap(place(new GoodsSearchWidget));
    EXPECT_EQ(sale->goodsPanelKey, QStringLiteral("searchList"));
}

TEST_F(EntriesTest, goods_sync_reports_the_reload_and_finishes_after_the_dialog_closed) {
    const QString path = QStringLiteral("api/store/v1/assistant/goods/get-list");
    (void)prefs->setInt(QStringLiteral("KELO_BRAND_ID"), 1);
    (void)prefs->setInt(QStringLiteral("KELO_STORE_ID"), 2);
    KeloMenuDatabase* menu = scope.read(keloMenuDatabaseProvider);
    // A cart line of goods that the reloaded menu no longer offers.
    const auto putGoneLine = [menu] {
        // The line is put back before a reload because a successful one empties the cart. Goods 77
        // are in neither answer, so the line survives only if the cart is not re-priced.
        CartListModel cart;
        GoodsCartStruct line;
        line.goodsId = 77;
        line.goodsName = QStringLiteral("gone");
        cart.list = {line};
        menu->setCartInfo(cart);
    };
    struct Case {
        const char* name;
        Json body;
        QString status;
        int height;
    };
    const Case cases[] = {
        {"success", envelope(Json::object({{"count", 0}, {"discountRights", 0}, {"cateList", Json::array({})}, {"list", Json::array({})},
                                        {"canOrder", true}, {"canNotOrderTip", ""}, {"orderUnit", false}})), "success", 326},
        {"refused", Json::object({{"code", 500}, {"msg", "门店已停止营业"}}), "fail", 358},
    };
    for (const Case& c : cases) {
        // Both cases answer the same path, and the second relies on the newer rule taking over
        // from the older one.
        backend.addRule({.path = path, .body = c.body});
        putGoneLine();
        GoodsDataSyncWidget* entry = place(new GoodsDataSyncWidget);
        test::tap(entry);
        auto* dialog = top<GoodsDataSyncResDialog>();
        ASSERT_NE(dialog, nullptr) << c.name;
        // Read before the test lets the event loop run again, so the answer has not been handled
        // and the dialog must still show the loading text.
        EXPECT_EQ(dialog->statusText(), "数据同步中，请稍后...") << c.name;
        ASSERT_TRUE(test::waitFor([&] { return dialog->status() != "loading"; })) << c.name;
        EXPECT_EQ(dialog->status(), c.status) << c.name;
        EXPECT_EQ(dialog->height(), c.height) << c.name;
        // Only a good reload re-prices the cart, dropping what left the menu.
        EXPECT_EQ(menu->cartInfo().list.size(), c.status == "success" ? 0 : 1) << c.name;
        // A refused sync leaves the channel's menu empty, taking no orders,
        // with the back-end's reason for the pay button's notice; the cart stays.
        const GoodsAndCateInterface* held = menu->goodsList(menu->channel());
        ASSERT_NE(held, nullptr) << c.name;
        ASSERT_TRUE(held->data.has_value()) << c.name;
        const bool refused = c.status == "fail";
        EXPECT_EQ(held->code, refused ? 500 : 0) << c.name;
        EXPECT_EQ(held->data->canOrder, !refused) << c.name;
        EXPECT_EQ(held->data->canNotOrderTip, refused ? u"门店已停止营业"_s : QString()) << c.name;
        EXPECT_TRUE(held->data->list.isEmpty()) << c.name;
        // Looks at the last request of any kind, so the reload must also be the latest thing sent
        // to the back-end.
        EXPECT_EQ(backend.requests().last().queryValue(u"desk"), "0") << c.name << ": no desk in service";
        EXPECT_EQ(navigator->overlay()->isToastVisible(), false) << c.name << ": the reload shows no toast";
        // Closes the dialog and destroys it before the next round, so that top() there finds the
        // new dialog and not this one.
        test::tap(dialog->backButton());
        test::flushDeletes();
    }
    // In desk mode the served desk's goods are asked for.
    scope.read(checkStandNotifierRiver)->deskInService.id = 7;
    // The first case's body is used again because only the desk parameter matters here: desk 7 in
    // service must be sent as "7", where no desk was sent as "0".
    backend.addRule({.path = path, .body = cases[0].body});
    test::tap(place(new GoodsDataSyncWidget));
    ASSERT_TRUE(test::waitFor([&] { return top<GoodsDataSyncResDialog>()->status() != "loading"; }));
    EXPECT_EQ(backend.requestsTo(path).last().queryValue(u"desk"), "7");
    test::tap(top<GoodsDataSyncResDialog>()->backButton());
    test::flushDeletes();
    // Leaves desk mode, so the last part runs under the same conditions as the cases above.
    scope.read(checkStandNotifierRiver)->deskInService.id = 0;
    // Closing at once still reloads and re-prices the cart.
    backend.addRule({.path = path, .body = cases[0].body, .delay = 200ms});
    putGoneLine();
    // The path has been requested several times by now, so the count is compared with this value.
    // Exactly one more means that closing the dialog neither stops the reload nor starts another.
    const qsizetype sent = backend.requestsTo(path).size();
    test::tap(place(new GoodsDataSyncWidget));
    test::tap(top<GoodsDataSyncResDialog>()->backButton());
    test::flushDeletes();
    // Checked before the wait: the answer is held back for 200 ms, so the cart is emptied when the
    // dialog is already gone and must not depend on it.
    EXPECT_EQ(navigator->dialogCount(), 0);
    ASSERT_TRUE(test::waitFor([&] { return menu->cartInfo().list.isEmpty(); }));
    EXPECT_EQ(backend.requestsTo(path).size(), sent + 1);
}

TEST_F(EntriesTest, contact_dialog_shows_the_back_end_contact_or_the_placeholder) {
    const QString path = QStringLiteral("api/common/v1/customer/customer-info");
    backend.addRule({.path = path, .body = Json::object({{"code", 500}, {"msg", "x"}})});
    navigator->pushPage(new QWidget, QStringLiteral("/page"));
    showKeloDialogContactUs(navigator->currentPage());
    auto* dialog = top<KeloDialogContactUs>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->size(), QSize(400, 370));
    ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(path).isEmpty(); }));
    // A refused answer changes nothing visible that could be waited for. The test waits until the
    // request has gone out, then gives the answer 100 ms to be handled before it checks that the
    // placeholder is still there.
    test::spin(100ms);
    EXPECT_EQ(dialog->hotlineText(), "客服热线：------------");
    navigator->pop();
    test::flushDeletes();

    backend.addRule({.path = path, .body = envelope(Json::object({{"image", "https://127.0.0.1:1/qr.png"}, {"phone", "400-800-1234"}}))});
    // A second dialog is opened because the first one made its request under the failing rule; the
    // new one asks again and gets the contact.
    showKeloDialogContactUs(navigator->currentPage());
    dialog = top<KeloDialogContactUs>();
    ASSERT_TRUE(test::waitFor([&] { return dialog->hotlineText() == "客服热线：400-800-1234"; }));
    EXPECT_EQ(dialog->imageAddress(), "https://127.0.0.1:1/qr.png");
}

TEST_F(EntriesTest, ticket_scanner_advances_the_order_of_a_ticket_code) {
    const QString path = QStringLiteral("api/application/v1/mealScreen/incrementOrderStatus");
    backend.addRule({.path = path, .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    struct Case {
        const char* code;
        bool callback;
        std::optional<QByteArray> body;
    };
    // The parameter name matches in any case, and OrderId=123 is sent as the number 123, not as a
    // string. An empty value or a plain barcode does nothing. The value 12ab still runs the
    // callback with "success" but sends no request, since it is not a number.
    const Case cases[] = {
        {"https://t.example/ticket?OrderId=123&x=1", true, QByteArray(R"({"orderId":123})")},
        {"https://t.example/ticket?orderid=", false, std::nullopt},
        {"https://t.example/ticket?ORDERID=12ab", true, std::nullopt},
        {"6901234567890", false, std::nullopt},
    };
    for (const Case& c : cases) {
        int called = 0;
        QString said;
        // The callback writes to called and said by reference; both are declared before the
        // scanner and so outlive it.
        TicketQrCodeScanner scanner([&](const QString& s) {
            ++called;
            said = s;
        });
        const qsizetype before = backend.requestsTo(path).size();
        scanner.scanned(QString::fromLatin1(c.code));
        // The callback has run by the time scanned() returns, before the test waits for the
        // request, so its "success" does not report the back-end's answer.
        EXPECT_EQ(called, c.callback ? 1 : 0) << c.code;
        if (c.callback) {
            EXPECT_EQ(said, "success") << c.code;
        }
        if (c.body) {
            ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(path).size() == before + 1; })) << c.code;
            EXPECT_EQ(backend.requestsTo(path).last().body, *c.body);
        } else {
            // A request that must not happen cannot be waited for, so the loop runs for 50 ms and
            // the count has to stay the same.
            test::spin(50ms);
            EXPECT_EQ(backend.requestsTo(path).size(), before) << c.code;
        }
    }
}

TEST(SmallWidgets, tip_heights_and_discount_labels) {
    // The step lies between 36 and 37 characters: 36 give 180 and one more gives 230. A height
    // passed by the caller wins over both, as the two lines with 260 show.
    EXPECT_EQ(TableHeaderTitle::tipDialogHeight(QString(36, u'字'), std::nullopt), 180);
    EXPECT_EQ(TableHeaderTitle::tipDialogHeight(QString(37, u'字'), std::nullopt), 230);
    EXPECT_EQ(TableHeaderTitle::tipDialogHeight(QString(36, u'字'), 260), 260);
    EXPECT_EQ(TableHeaderTitle::tipDialogHeight(QString(37, u'字'), 260), 260);
    struct Case {
        AppLocale locale;
        qint64 type;
        double value;
        QString label;
    };
    // Type 0 is a rate out of ten and changes its wording with the language, type 2 is a gift
    // whose value is ignored, and type 1 is an amount behind the currency sign. Trailing zeros go:
    // 8.0 becomes 8 and 2.50 becomes 2.5.
    const Case cases[] = {
        {AppLocale::zh, 0, 8.8, "8.8折"}, {AppLocale::en, 0, 8.8, "Pay 8.8/10"}, {AppLocale::zh, 0, 8.0, "8折"},
        {AppLocale::zh, 2, 0, "赠送"},    {AppLocale::en, 2, 0, "Free"},       {AppLocale::zh, 1, 5, "￥5"},
        {AppLocale::en, 1, 2.50, "￥2.5"},
    };
    for (const Case& c : cases) {
        LocaleSettings::instance().setLocale(c.locale);
        EXPECT_EQ(CashierDiscountTag::singleCashierDiscountNameGet(QStringLiteral("￥"), c.type, c.value), c.label);
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
    CashierDiscountTag tag(QStringLiteral("8.8折"));
    EXPECT_EQ(tag.height(), 22);
    // The width follows the text, so it is measured with the same 12 font plus 20 for the padding.
    // A fixed number would break wherever the font's metrics differ.
    EXPECT_EQ(tag.width(), QFontMetrics(KeloTheme::font(12)).horizontalAdvance(QStringLiteral("8.8折")) + 20);
}

TEST_F(EntriesTest, screens_of_the_entries_and_their_dialogs) {
    (void)prefs->setInt(QStringLiteral("KELO_BRAND_ID"), 1);
    (void)prefs->setInt(QStringLiteral("KELO_STORE_ID"), 2);
    for (AppLocale locale : {AppLocale::zh, AppLocale::en}) {
        // Set before the page is built, so all widgets and dialogs of this round start in the
        // language that the suffix of the saved pictures names.
        LocaleSettings::instance().setLocale(locale);
        const QString suffix = locale == AppLocale::zh ? QStringLiteral("_zh") : QStringLiteral("_en");
        signIn({"CheckstandOrder.view", "CheckstandFinanceReport.view"});
        GlobalNotifier* global = scope.read(globalNotifierRiver);
        global->newOrderCount = 3;
        global->latestOrderNotice.orderType = 1;
        global->latestOrderNotice.code = QStringLiteral("B12");
        // Each round builds a new notifier over the same observer and overrides the previous one,
        // so the wait for two addresses below is about this round.
        NetworkNotifier* net = network({"192.168.1.20", "10.0.0.5"});

        // The tool bar's entries in a row, as the checkstand screen puts them.
        auto* page = new QWidget;
        auto* row = new QHBoxLayout;
        row->setContentsMargins(20, 20, 20, 20);
        row->setSpacing(12);
        row->addWidget(new NetworkCheckerWidget);
        row->addWidget(new NewOrderNoticeWidget(false));
        row->addWidget(new NewOrderNoticeWidget(true));
        row->addWidget(new GoodsSearchWidget);
        row->addWidget(new GoodsManageWidget);
        row->addWidget(new FinanceWidget);
        row->addWidget(new GoodsDataSyncWidget);
        row->addWidget(new AccountInfoWidget);
        row->addStretch(1);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        // The row was created without a parent; adding it here hands it to the column, and its
        // widgets become children of page.
        column->addLayout(row);
        column->addStretch(1);
        navigator->pushPage(page, QStringLiteral("/checkstand/menu"));
        // The previous language's round ended with no connection. The field is set without an
        // event, and the update() that follows reads it, so both rounds start online.
        connectivity->report = {ConnectivityResult::ethernet};
        (void)net->update();
        ASSERT_TRUE(test::waitFor([&] { return net->state().ips.size() == 2; }));
        test::expectLayoutClean(navigator.get(), QStringLiteral("tool bar entries"));
        // findChild returns the first match, which is the wide notice because it was added before
        // the narrow one.
        auto* wide = page->findChild<NewOrderNoticeWidget*>();
        ASSERT_NE(wide, nullptr);
        // The point is close to the right edge of the 40-wide tile, so a tile painted too narrow
        // would miss it.
        EXPECT_EQ(test::pixel(wide, QPoint(36, 30)), KeloColor::accent) << "the whole 40-wide tile is blue";
        saveShot(u"tool_bar_entries" + suffix);

        for (bool online : {true, false}) {
            connectivity->report_({online ? ConnectivityResult::wifi : ConnectivityResult::none});
            // Comparing with online serves both turns: the first waits for the online state, the
            // second for leaving it. The dialog is opened only afterwards, so its picture shows
            // the settled state.
            ASSERT_TRUE(test::waitFor([&] { return (net->state().networkType == KeloNetworkType::online) == online; }));
            test::tap(page->findChild<NetworkCheckerWidget*>());
            auto* dialog = top<NetworkInfoDialog>();
            ASSERT_NE(dialog, nullptr);
            test::expectLayoutClean(navigator.get(), QStringLiteral("network dialog"));
            saveShot((online ? u"network_dialog_online" : u"network_dialog_offline") + suffix);
            KeloNavigator::pop(dialog);
            test::flushDeletes();
        }

        // The loading case delays its answer by three seconds so that the dialog can be checked
        // and saved before the status changes. Its refusal body never appears in the picture.
        struct SyncCase {
            const char* name;
            Json body;
            std::chrono::milliseconds delay;
        } syncs[] = {
            {"sync_dialog_loading", Json::object({{"code", 500}, {"msg", "fail"}}), 3000ms},
            {"sync_dialog_success",
             envelope(Json::object({{"count", 0}, {"discountRights", 0}, {"cateList", Json::array({})}, {"list", Json::array({})},
                                    {"canOrder", true}, {"canNotOrderTip", ""}, {"orderUnit", false}})),
             0ms},
            {"sync_dialog_fail", Json::object({{"code", 500}, {"msg", "服务繁忙"}}), 0ms},
        };
        for (const SyncCase& c : syncs) {
            backend.addRule({.path = QStringLiteral("api/store/v1/assistant/goods/get-list"), .body = c.body, .delay = c.delay});
            test::tap(page->findChild<GoodsDataSyncWidget*>());
            auto* dialog = top<GoodsDataSyncResDialog>();
            ASSERT_NE(dialog, nullptr) << c.name;
            // Only the undelayed cases wait for a result; waiting in the loading case would lose
            // the very state it is there to show.
            if (c.delay == 0ms) {
                ASSERT_TRUE(test::waitFor([&] { return dialog->status() != "loading"; })) << c.name;
            }
            test::expectLayoutClean(navigator.get(), QString::fromLatin1(c.name));
            saveShot(QString::fromLatin1(c.name) + suffix);
            KeloNavigator::pop(dialog);
            test::flushDeletes();
            if (c.delay > 0ms) test::spin(c.delay);  // the slow reload ends before the next one
        }

        backend.addRule({.path = QStringLiteral("api/common/v1/customer/customer-info"),
                         .body = envelope(Json::object({{"image", ""}, {"phone", "400-800-1234"}}))});
        showKeloDialogContactUs(navigator->currentPage());
        auto* contact = top<KeloDialogContactUs>();
        ASSERT_NE(contact, nullptr);
        // Looks for the number alone, since the text around it depends on the language of the
        // round.
        ASSERT_TRUE(test::waitFor([&] { return contact->hotlineText().contains(u"400-800-1234"); }));
        test::expectLayoutClean(navigator.get(), QStringLiteral("contact dialog"));
        saveShot(u"contact_dialog" + suffix);
        KeloNavigator::pop(contact);
        test::flushDeletes();
        // The navigator is used again in the next round, so the page is taken off it and
        // destroyed. It has to live until here, because the entries are looked up on it throughout
        // the round.
        navigator->removeRouteOf(page);
        test::flushDeletes();
    }
    // The loop ends in English, and the shared locale has to be Chinese again for tests that run
    // after this one.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}
