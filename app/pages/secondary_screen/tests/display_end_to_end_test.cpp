// A scripted sale end to end: the cashier's controller sends through the
// plugin client and the plugin to the display engine on the second screen,
// which takes each message, draws it and acknowledges it.
#include "dualview_plugin.h"
#include "tests/screen_test_util.h"  // dualview_plugin/tests
#include "pages/secondary_screen/api/dualview_client.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "pages/secondary_screen/display_cart_row.h"
#include "pages/secondary_screen/display_engine.h"
#include "pages/secondary_screen/secondary_screen_app.h"
#include "support/test_support.h"
#include "utils/json/json.h"
#include "widgets/common/kelo_qr_code_view.h"
#include "widgets/common/tests/qr_decode_util.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

namespace kelo {
namespace {

using namespace std::chrono_literals;

// Travels as text under "data", the form in which the display reads a screenSetting message.
// startReady waits until the display's settings show isFirst as false, the value given here.
const QString kSettings = QStringLiteral(
    R"({"busyShowPayQrcode": 1, "busyShowShoppingList": 1, "busyStyle": 1, "buysImages": null,
        "buysImagesSwitchTime": 3, "idleImages": null, "idleImagesSwitchTime": 3, "isDefault": 1,
        "isFirst": false, "storeType": 1, "storeTypeStoreId": null})");

// Runs the real controller, client, plugin and display in one process over a shared messenger. The
// hooks stand in for the rest of the cashier's application, and the flags and counters below let a
// test steer and observe them.
class DisplayEndToEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GE(QGuiApplication::screens().size(), 2) << "needs the two-screen platform configuration";
        window_ = std::make_unique<QWidget>();
        // The main window takes OFF-1, which leaves OFF-2 for the display; the screen names
        // expected in the tests rest on this.
        window_->setScreen(dualview::test::screenNamed(QStringLiteral("OFF-1")));
        window_->setGeometry(0, 0, 1024, 700);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        registrar_ = std::make_unique<dualview::Registrar>(&messenger_, window_.get());
        DualviewPluginRegisterWithRegistrar(registrar_.get());
        DualviewPluginSetRegistrantCallback(&buildDisplayEngine);
        client_ = std::make_unique<DualviewClient>(&messenger_);
        controller_.setClient(client_.get());
        SecondScreenHooks hooks;
        // Keeps each reported value, so a test can ask whether the display was ever announced as
        // available.
        hooks.availabilityChanged = [this](bool available) { availability_ << available; };
        hooks.loadSettings = [] { return Future<Result<void>>::ready(Result<void>()); };
        hooks.switchedOn = [this] { return switchedOn_; };
        hooks.payCodeHidden = [this] { return payCodeHidden_; };
        hooks.screenSetting = [] { return QVariantMap{{QStringLiteral("data"), kSettings}}; };
        // Sends through the controller itself, so this synchronisation takes the same way to the
        // display as the messages of a sale.
        hooks.syncRuntimeSettings = [this] {
            return controller_.sendDataToSecondScreen(QStringLiteral("runtimeSettingsChanged"),
                                                      {{QStringLiteral("currencySymbol"), QStringLiteral("￥")}});
        };
        // Sends no message and just counts the call; startReady and the screen change test read
        // the count to learn that a synchronisation has run.
        hooks.syncLocale = [this] {
            ++localeSyncs_;
            return Future<bool>::ready(true);
        };
        controller_.setHooks(std::move(hooks));
    }
    // The controller goes first, while the client it was given still exists. Registrar and client
    // follow before the window, whose pointer the registrar was given.
    void TearDown() override {
        controller_.dispose();
        registrar_.reset();
        client_.reset();
        window_.reset();
        // Objects handed to deleteLater are deleted here, so no display window of this test is
        // left for engine() to find in the next one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Searches afresh on each call because the display can be closed or rebuilt during a test. A
    // hidden window does not count, so the result is null as soon as no display is visible.
    DisplayEngine* engine() const {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* e = w->findChild<DisplayEngine*>(); e && w->isVisible()) return e;
        }
        return nullptr;
    }
    SecondaryScreenApp* display() const { return engine() ? engine()->app() : nullptr; }
    // Returns what the controller reports: true when the message was sent, false when it was
    // dropped. `hidden` is passed on as it is, and nullopt leaves the choice to the payCodeHidden
    // hook.
    bool send(const char* key, const QVariantMap& value = {}, std::optional<bool> hidden = std::nullopt) {
        std::optional<bool> sent;
        QObject context;
        controller_.sendDataToSecondScreen(QString::fromLatin1(key), value, hidden).then(&context, [&](bool ok) { sent = ok; });
        EXPECT_TRUE(test::waitFor([&] { return sent.has_value(); })) << key;
        // The display takes what it acknowledged a moment later.
        EXPECT_TRUE(test::waitFor([&] { return !engine() || engine()->client()->queuedViceCalls() == 0; })) << key;
        QCoreApplication::processEvents();
        // The redraw may have posted layout requests; delivering them now lets a test measure and
        // grab finished widgets.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // A send that timed out has already failed the expectation above and counts as not sent.
        return sent.value_or(false);
    }
    void startReady() {
        std::optional<Result<void>> started;
        QObject context;
        controller_.initialize(true).then(&context, [&](const Result<void>& r) { started = r; });
        ASSERT_TRUE(test::waitFor([&] { return started.has_value(); }));
        ASSERT_TRUE(started->ok()) << started->error().code.toStdString();
        ASSERT_TRUE(test::waitFor([&] { return controller_.ready(); })) << "the display never reported ready";
        // The synchronisation of a display that became ready.
        ASSERT_TRUE(test::waitFor([&] { return localeSyncs_ > 0; }));
        // Readiness comes before the settings have necessarily arrived, so the display's own state
        // is checked last.
        ASSERT_TRUE(test::waitFor([&] { return display() && display()->state().settings.isFirst == false; }));
    }
    // Builds the lines with the same model the display reads them into. Each costs 18.0, so three
    // lines give the 54.0 used as the goods price in the scripted sale.
    static QString cart(int lines) {
        Json::Array list;
        for (int i = 0; i < lines; ++i) {
            GoodsCartStruct line;
            line.goodsName = QStringLiteral("美式咖啡 %1").arg(i + 1);
            line.number = 1;
            line.totalPrice = 18.0;
            list.push_back(line.toJson());
        }
        return QString::fromUtf8(Json::write(Json(std::move(list))));
    }

    // Declared before the registrar and the client, which hold its address, so it is destroyed
    // after them.
    dualview::Messenger messenger_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<dualview::Registrar> registrar_;
    std::unique_ptr<DualviewClient> client_;
    SecondScreenUtils controller_;
    QList<bool> availability_;
    bool switchedOn_ = true;
    bool payCodeHidden_ = false;
    int localeSyncs_ = 0;
};

TEST_F(DisplayEndToEndTest, a_scripted_sale_reaches_the_display_on_the_second_screen) {
    // Nothing goes out before the display is there.
    EXPECT_FALSE(send("cardGoods", {{QStringLiteral("data"), cart(1)}}));
    startReady();
    EXPECT_EQ(engine()->window()->screen()->name(), QStringLiteral("OFF-2"));
    EXPECT_TRUE(availability_.contains(true));

    EXPECT_TRUE(send("cardGoods", {{QStringLiteral("data"), cart(3)}}));
    EXPECT_TRUE(send("cardPrice", {{QStringLiteral("goodsPrice"), 54.0}, {QStringLiteral("discountPrice"), 4.0},
                                   {QStringLiteral("needPayPrice"), 50.0}}));
    ASSERT_EQ(display()->state().goodsList.size(), 3);
    EXPECT_EQ(display()->state().view(), SecondaryScreenState::View::cart);
    // Ten pixels above the lower edge of the 768 high display lies the accent band at the foot of
    // the cart column.
    EXPECT_EQ(display()->grab().toImage().pixelColor(100, 768 - 10), QColor(0x53, 0x69, 0xF8));

    // The pay code: dropped while hidden, shown otherwise, and read by a phone.
    const QVariantMap pay{{QStringLiteral("qrType"), QStringLiteral("wechat")},
                          {QStringLiteral("qrCodeUrl"), QStringLiteral("weixin://wxpay/bizpayurl?pr=E2e9")},
                          {QStringLiteral("payPrice"), QStringLiteral("50.0")}};
    // The third argument decides first: true drops the code although the hook says it is not
    // hidden. Without it the hook's true drops the code, and an explicit false overrides that same
    // hook.
    EXPECT_FALSE(send("settlementPaying", pay, true));
    EXPECT_EQ(display()->state().view(), SecondaryScreenState::View::cart);
    payCodeHidden_ = true;
    EXPECT_FALSE(send("settlementPaying", pay));
    EXPECT_TRUE(send("settlementPaying", pay, false));
    EXPECT_EQ(display()->state().view(), SecondaryScreenState::View::payment);
    auto* qr = display()->findChild<KeloQrCodeView*>(QStringLiteral("payQrCode"));
    ASSERT_NE(qr, nullptr);
    // Decodes the whole window rather than the code widget, so the list also shows that exactly
    // one readable code is on the display.
    EXPECT_EQ(test::decodeQrCodes(engine()->window()->grab().toImage()),
              QStringList{QStringLiteral("weixin://wxpay/bizpayurl?pr=E2e9")});

    EXPECT_TRUE(send("settlementPaySuccess"));
    EXPECT_EQ(display()->state().view(), SecondaryScreenState::View::idle);
    // The text need not be a picture here, as just the change of view is checked.
    EXPECT_TRUE(send("userAuthorization", {{QStringLiteral("authQrCodeUrl"), QStringLiteral("AAAA")}}));
    EXPECT_EQ(display()->state().view(), SecondaryScreenState::View::authorization);
    EXPECT_TRUE(send("userAuthorizationClose"));

    // Switched off in the cash settings: nothing goes out.
    switchedOn_ = false;
    EXPECT_FALSE(send("closeBusy"));
}

TEST_F(DisplayEndToEndTest, a_cart_of_several_megabytes_is_acknowledged_and_shown_without_holding_up_the_next_message) {
    startReady();
    const QString big = cart(2600);
    // Keeps the test meaningful: 2600 lines must come to 5,000,000 bytes or more, about 1,900 for
    // each line.
    ASSERT_GE(big.toUtf8().size(), 5'000'000);
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(send("cardGoods", {{QStringLiteral("data"), big}}));
    // The time covers the whole of send, so both the acknowledgement and the emptying of the
    // display's queue fall within the 5000 ms.
    EXPECT_LT(clock.elapsed(), 5000) << "acknowledged well within the display's time-out";
    ASSERT_EQ(display()->state().goodsList.size(), 2600);
    EXPECT_EQ(display()->state().view(), SecondaryScreenState::View::cart);
    // Only the rows the column shows are built.
    EXPECT_LT(display()->findChildren<DisplayCartRow*>().size(), 30);
    EXPECT_TRUE(send("cardGoods", {{QStringLiteral("data"), cart(1)}}));
    EXPECT_EQ(display()->state().goodsList.size(), 1);
}

TEST_F(DisplayEndToEndTest, switching_off_closes_the_display_and_drops_messages_at_once) {
    startReady();
    std::optional<Result<void>> off;
    QObject context;
    controller_.setEnabled(false).then(&context, [&](const Result<void>& r) { off = r; });
    // Has to stand before the next send, which runs the event loop and could let the plugin's
    // answer in.
    EXPECT_FALSE(controller_.ready());  // before the plugin confirms
    EXPECT_FALSE(send("cardGoods", {{QStringLiteral("data"), cart(1)}}));
    ASSERT_TRUE(test::waitFor([&] { return off.has_value(); }));
    EXPECT_TRUE(off->ok());
    EXPECT_TRUE(test::waitFor([&] { return engine() == nullptr; }));
}

TEST_F(DisplayEndToEndTest, the_main_window_moving_onto_the_display_rebuilds_it_elsewhere_and_resyncs) {
    startReady();
    auto* third = dualview::test::plugScreen(QStringLiteral("OFF-3"), QRect(2048, 0, 1024, 768));
    // Turns null when the first engine is deleted, which tells a rebuilt display from the old one
    // still standing.
    QPointer<DisplayEngine> first = engine();
    // startReady has already raised the count, so the resynchronisation shows as a rise above this
    // value.
    const int syncs = localeSyncs_;
    // With the main window on OFF-2, the screens OFF-1 and OFF-3 are left for the display.
    window_->windowHandle()->setScreen(dualview::test::screenNamed(QStringLiteral("OFF-2")));
    ASSERT_TRUE(test::waitFor([&] { return first.isNull() && engine() != nullptr; }));
    EXPECT_EQ(engine()->window()->screen()->name(), QStringLiteral("OFF-1"));  // the smallest other name
    ASSERT_TRUE(test::waitFor([&] { return controller_.ready() && localeSyncs_ > syncs; }));
    EXPECT_TRUE(send("cardGoods", {{QStringLiteral("data"), cart(2)}}));
    EXPECT_EQ(display()->state().goodsList.size(), 2);
    // Back on OFF-1 and without the third screen, OFF-2 is the one place left for the display.
    // This also restores the two-screen layout for the tests that follow.
    window_->windowHandle()->setScreen(dualview::test::screenNamed(QStringLiteral("OFF-1")));
    dualview::test::unplugScreen(third);
    ASSERT_TRUE(test::waitFor([&] { return engine() && engine()->window()->screen()->name() == QStringLiteral("OFF-2"); }));
}

}  // namespace
}  // namespace kelo
