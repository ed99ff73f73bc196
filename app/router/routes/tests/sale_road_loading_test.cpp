// Every call of the sale road, failing in every way an answer can fail, on the
// application's navigator: afterwards no loading layer is left over the
// screen, the failure was told, and the cashier's next tap gets through.
//
// The checkout's notifiers live on the settlement page here, as in the
// application, so a failed confirm that goes back to the menu takes them with
// the page.
#include "checkout_test_support.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/goods_list/goods_item.h"
#include "router/routes/kelo_page_navigator.h"
#include "widgets/common/kelo_button.h"
#include "widget_test_util.h"

#include <QSignalSpy>

using namespace kelo;
using namespace std::chrono_literals;
using fixture::FixtureAction;
using fixture::FixtureRule;

namespace {

constexpr const char* kConfirm = "api/store/v1/assistant/order/confirm";
constexpr const char* kSubmit = "api/store/v1/assistant/order/submit";
constexpr const char* kPay = "api/store/v1/assistant/order/orderPay";
constexpr const char* kCheck = "api/store/v1/assistant/order/check-order-pay";
constexpr const char* kGoodsDetail = "api/store/v1/assistant/goods/get-one";
constexpr const char* kEmptyCart = "api/store/v1/assistant/cart/empty-cart";
constexpr const char* kCartList = "api/store/v1/assistant/cart/get-list-post";
constexpr const char* kMember = "api/store/v1/assistant/member/assistantMember";
constexpr const char* kBatchAdd = "api/store/v1/assistant/cart/batch-add";
constexpr const char* kCancel = "api/store/v1/assistant/order/cancel";
constexpr qint64 kMaxAnswer = 64 * 1024;

struct FailureKind {
    const char* name;
    std::function<FixtureRule(const QString& path)> rule;
    // The HTTP client reads an empty answer as nothing and tells nobody; the
    // screen stays usable all the same, and the calls of the checkout itself
    // (the cart post, confirm and submit) tell it.
    bool told = true;
    // Each call of this kind waits out the client's receive time-out.
    bool slow = false;
};

const std::vector<FailureKind>& failureKinds() {
    static const std::vector<FailureKind> kinds{
        {"HTTP 500", [](const QString& p) {
             return FixtureRule{.path = p, .status = 500, .rawBody = QByteArray("<html>Internal Server Error</html>"),
                                .contentType = "text/html"};
         }},
        {"HTTP 404", [](const QString& p) { return FixtureRule{.path = p, .status = 404, .rawBody = QByteArray()}; }},
        {"refusal code", [](const QString& p) {
             return FixtureRule{.path = p, .body = Json::object({{"code", 50001}, {"msg", "门店已打烊"}})};
         }},
        {"HTML", [](const QString& p) {
             return FixtureRule{.path = p, .rawBody = QByteArray("<html><body>gateway</body></html>"),
                                .contentType = "text/html"};
         }},
        {"truncated", [](const QString& p) {
             return FixtureRule{.path = p, .body = Json::object({{"code", 0}, {"msg", QString(400, u'x')}}),
                                .action = FixtureAction::Truncate};
         }},
        {"empty body", [](const QString& p) { return FixtureRule{.path = p, .rawBody = QByteArray()}; }, false},
        {"wrong types", [](const QString& p) {
             return FixtureRule{.path = p, .body = Json::object({{"code", "zero"}, {"msg", 7}, {"data", "none"}})};
         }},
        {"too large", [](const QString& p) {
             return FixtureRule{.path = p,
                                .rawBody = "{\"code\":0,\"msg\":\"" + QByteArray(int(kMaxAnswer) * 2, 'x') + "\"}"};
         }},
        // The back-end reads the request and never answers: the client's
        // receive time-out ends the call.
        {"never answering", [](const QString& p) { return FixtureRule{.path = p, .action = FixtureAction::Stall}; },
         true, true},
    };
    return kinds;
}

// The application's navigator, keeping every toast it showed (a pay poll
// outlasts the toast of its failed pay).
class ToldNavigator : public KeloPageNavigator {
public:
    using KeloPageNavigator::KeloPageNavigator;
    void showToast(const QString& text, int durationMs) override {
        told << text;
        KeloPageNavigator::showToast(text, durationMs);
    }
    QStringList told;
};

class SaleRoadTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        CheckoutTest::SetUp();
        KeloHttpManager::instance().configure({.apiBase = backend.baseUrl(),
                                               .connectTimeout = 3s,
                                               .sendTimeout = 3s,
                                               .receiveTimeout = 3s,
                                               .maxAnswerBytes = kMaxAnswer});
        nav = std::make_unique<ToldNavigator>([](const QString& route, const QVariant&) {
            auto* page = new QWidget;
            page->setObjectName(route);
            auto* button = new KeloButton({.type = KeloButtonType::primary, .text = QStringLiteral("Go on")}, page);
            button->setObjectName(QStringLiteral("goOn"));
            button->move(400, 300);
            return page;
        });
        test::showWindow(nav.get());
        nav->install();
        scope.overrideWith(checkStandNotifierRiver, std::shared_ptr<CheckStandNotifier>(
                                                        new CheckStandNotifier(&menu, CheckStandTimings{.notify = 5ms})));
        scope.attachTo(nav.get());
    }
    void TearDown() override {
        nav.reset();
        CheckoutTest::TearDown();
    }
    CheckStandNotifier* sale() { return scope.read(checkStandNotifierRiver); }

    // A fresh checkout whose notifiers live on a settlement page over the menu.
    void openSettlement() {
        resetCheckout();
        nav->pushNamedAndRemoveUntil(QStringLiteral("/checkstand/menu"));
        nav->pushNamed(QStringLiteral("/settlement"));
        QObject::connect(nav->currentPage(), &QObject::destroyed, &receiver, [this] {
            submit.reset();
            bill.reset();
            confirm.reset();
        });
    }
    // The pay road's outcome; none when the poll gave up silently (the scan
    // dialog then stays open for the cashier to close).
    std::optional<PayStatus> settlePay(const Future<PayStatus>& f) {
        std::optional<PayStatus> value;
        f.then(&receiver, [&](PayStatus v) { value = v; });
        for (int i = 0; i < 600 && !value; ++i) {
            if (!submit->poller().checking() && sent(kCheck) >= 10) break;
            runFor(500);
        }
        return value;
    }
    // After the call: no loading layer, a message, and a tap that reaches the page on top.
    void expectUsable(const std::string& what, bool told = true) {
        EXPECT_TRUE(test::waitFor([&] { return !nav->overlay()->isLoading(); })) << what << ": the loading layer stays";
        if (told) {
            EXPECT_TRUE(test::waitFor([&] { return !nav->told.isEmpty(); })) << what << ": nothing was told";
        }
        QWidget* page = nav->currentPage();
        ASSERT_NE(page, nullptr) << what;
        auto* button = page->findChild<KeloButton*>(QStringLiteral("goOn"));
        ASSERT_NE(button, nullptr) << what;
        QSignalSpy taps(button, &KeloButton::tapped);
        test::tap(button);
        EXPECT_EQ(taps.count(), 1) << what << ": the tap did not get through";
        nav->overlay()->hideToast();
        nav->told.clear();
    }

    KeloMenuDatabase menu{nullptr};
    ProviderScope scope;
    std::unique_ptr<ToldNavigator> nav;
};

}  // namespace

TEST_F(SaleRoadTest, a_failed_confirm_submit_pay_or_status_check_leaves_the_screen_usable) {
    const Json submitted = Json::object(
        {{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"orderId", 904}, {"payFinish", false}})}});
    const Json payPolled = Json::object(
        {{"code", 0}, {"msg", "ok"}, {"data", Json::object({{"needQuery", true}, {"payFinish", false}})}});
    struct Call {
        const char* name;
        const char* failing;  // the path that fails
        // The pay calls tell their failure in the pay dialog, which gets the
        // outcome; the others in a toast.
        bool inPayDialog;
        std::function<std::optional<PayStatus>()> run;
    };
    const std::vector<Call> calls{
        {"confirm", kConfirm, false,
         [this]() -> std::optional<PayStatus> {
             confirm->odrFirstConfirm({});
             return std::nullopt;
         }},
        {"submit", kSubmit, false,
         [this] {
             confirmed();
             return settle(submit->orderSubmit());
         }},
        {"pay", kPay, true,
         [&, this] {
             request->state().wechatScanned = true;
             confirmed();
             answer(kSubmit, submitted);
             return settlePay(submit->orderSubmit());
         }},
        // The scan dialog closed unpaid: the order's cancel fails; the
        // order stays the checkout's, so the cashier may give it up again.
        {"cancel", kCancel, true,
         [&, this] {
             request->state().wechatScanned = true;
             confirmed();
             answer(kSubmit, submitted);
             dialogs.closeScanWithoutResult = true;
             const std::optional<PayStatus> cancelled = settlePay(submit->orderSubmit());
             dialogs.closeScanWithoutResult = false;
             EXPECT_EQ(submit->orderId(), 904) << "the order is still to be cancelled";
             return cancelled;
         }},
        {"status", kCheck, true,
         [&, this] {
             request->state().wechatScanned = true;
             confirmed();
             answer(kSubmit, submitted);
             answer(kPay, payPolled);
             return settlePay(submit->orderSubmit());
         }},
    };
    for (const Call& call : calls)
        for (const FailureKind& kind : failureKinds()) {
            // A status check that is never answered is one more failed check
            // (the kinds above); ten of them would only wait out ten time-outs.
            if (kind.slow && call.failing == kCheck) continue;
            const std::string what = std::string(call.name) + ", " + kind.name;
            openSettlement();
            rule(kind.rule(QString::fromLatin1(call.failing)));
            const std::optional<PayStatus> outcome = call.run();
            if (call.inPayDialog && outcome) {
                EXPECT_NE(*outcome, PayStatus::succeed) << what;
            }
            if (call.inPayDialog && !outcome) {
                // A pay answer that never read is polled until the poll gives
                // up silently, the scan dialog open: the cashier closes it.
                ASSERT_TRUE(dialogs.scanOpen) << what;
                dialogs.scanOpen->resolve(std::nullopt);
                runFor(1000);
            }
            // The checkout tells every failed confirm and submit, an empty answer as well.
            expectUsable(what, !call.inPayDialog);
        }
}

TEST_F(SaleRoadTest, failed_cart_goods_and_member_calls_leave_the_menu_usable) {
    struct Call {
        const char* name;
        const char* failing;
        std::function<void()> run;
        // The checkout's own post of the bag tells an empty answer too.
        bool toldWhenEmpty = false;
    };
    const std::vector<Call> calls{
        // A goods tile with a member asks the goods' member price; the grid
        // is rebuilt (its tiles made anew) before the answer comes.
        {"goods detail", kGoodsDetail,
         [this] {
             auto* tile = new QWidget(nav->currentPage());
             GoodsListStruct goods;
             goods.id = 100;
             goodsTileAddToCart(tile, goods);
             EXPECT_TRUE(nav->overlay()->isLoading());
             delete tile;
         }},
        {"cart empty", kEmptyCart, [this] { sale()->cartGoodsEmpty({.removeOnline = true}); }},
        // The checkout's post of the bag to the server cart.
        {"cart add", kBatchAdd,
         [this] {
             answer(kEmptyCart, Json::object({{"code", 0}, {"msg", "ok"}}));
             GoodsCartStruct line;
             line.goodsId = 100;
             line.reqParams = Json::Object{{QStringLiteral("goodsId"), Json(100)}, {QStringLiteral("num"), Json(1)}};
             CartListModel cart;
             cart.list = {line};
             menu.setCartInfo(cart);
             std::optional<bool> posted;
             sale()->localizeCash().then(&receiver, [&](bool ok) { posted = ok; });
             EXPECT_TRUE(test::waitFor([&] { return posted.has_value(); }, 20s));
             EXPECT_EQ(posted, false) << "the checkout does not go on";
             menu.setCartInfo({});
         },
         true},
        {"cart list", kCartList, [this] { sale()->shoppingBagListGet(); }},
        {"member search", kMember,
         [this] { sale()->memberSearch(QStringLiteral("13800000000"), std::nullopt, std::nullopt); }},
    };
    for (const Call& call : calls)
        for (const FailureKind& kind : failureKinds()) {
            const std::string what = std::string(call.name) + ", " + kind.name;
            backend.clearRules();
            nav->pushNamedAndRemoveUntil(QStringLiteral("/checkstand/menu"));
            sale()->selectedMemberInfo.id = 77;
            FixtureRule failing = kind.rule(QString::fromLatin1(call.failing));
            failing.delay = 50ms;
            rule(std::move(failing));
            const QList<qint64> before = {qint64(menu.cartInfo().list.size())};
            call.run();
            expectUsable(what, kind.told || call.toldWhenEmpty);
            EXPECT_EQ(qint64(menu.cartInfo().list.size()), before.first()) << what << ": the bag changed";
            EXPECT_TRUE(test::waitFor([&] { return !sale()->cartGoodsEmptying; })) << what;
        }
}
