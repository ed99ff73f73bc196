/*
 * Drives the plugin through its public channels on a platform with two screens, OFF-1 for the
 * cashier and OFF-2 for the customer. The fixture plays the application on main_, while
 * buildDisplay() plays the host and installs a fake display engine that records calls and can
 * withhold its answers. Replies and statuses arrive through the event loop, so the tests start a
 * call, wait for a condition and then compare. Screen changes are simulated by plugging,
 * unplugging and moving the main window.
 */
#include "dualview_plugin.h"
#include "screen_test_util.h"

#include "support/test_support.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace dualview {
namespace {

using namespace std::chrono_literals;
using kelo::test::waitFor;

// ok stays false both for an error and for "not implemented"; the two differ by code.
struct Answer {
    bool done = false;
    bool ok = false;
    QVariant value;
    QString code;
    QString message;
    std::chrono::steady_clock::time_point at;
};

// Collects one reply.
MethodReply collect(std::shared_ptr<Answer> a) {
    return {[a](const QVariant& v) {
                a->done = a->ok = true;
                a->value = v;
                a->at = std::chrono::steady_clock::now();
            },
            [a](const QString& code, const QString& message, const QVariant&) {
                a->done = true;
                a->code = code;
                a->message = message;
                a->at = std::chrono::steady_clock::now();
            },
            [a] {
                a->done = true;
                a->code = QStringLiteral("NOT_IMPLEMENTED");
            }};
}

// The display engine the host would build: a widget in the display window
// that records the calls it receives and reports ready when told to.
struct FakeDisplay {
    // Counts runs of the registrant callback, and so tells a kept display from a rebuilt one.
    int built = 0;
    // Becomes null when the display window is deleted; the tests use that to see the display
    // close.
    QPointer<QWidget> view;
    QPointer<Messenger> messenger;
    QList<MethodCall> received;
    bool answer = true;             // false: never acknowledges
    std::optional<MethodReply> held;  // the last unanswered call
    bool registerPluginAgain = true;
    Registrar* registrar = nullptr;
};
// The registrant is a plain function pointer without a context argument, so the current fake is
// reached through this global.
FakeDisplay* display = nullptr;

// Runs inside the plugin's createDisplay(), before doubleScreenShow is answered.
void buildDisplay(EngineRegistry* registry) {
    Registrar* r = DualviewEngineRegistryGetRegistrar(registry, "DualviewBridge");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(DualviewEngineRegistryGetRegistrar(registry, "Other"), nullptr);
    // A host's registrant registers every plugin, this one too.
    if (display->registerPluginAgain) DualviewPluginRegisterWithRegistrar(r);
    display->registrar = r;
    ++display->built;
    // Made a direct child of the display window because the plugin takes such a child as proof
    // that an engine was built.
    display->view = new QWidget(r->view);
    display->messenger = r->messenger;
    r->messenger->setHandler(Side::app, QString::fromLatin1(kSubChannel),
                             [](const MethodCall& call, const MethodReply& reply) {
                                 display->received << call;
                                 if (display->answer) {
                                     reply.success({});
                                 } else {
                                     // Keeps a copy of the reply, which remains usable after the
                                     // handler has returned.
                                     display->held = reply;
                                 }
                             });
}

class DualviewPluginTest : public ::testing::Test {
protected:
    // The order matters: the main window is shown first so that it has a native handle the plugin
    // can watch, and the callback is set before any show request. Subscribing after the
    // registration starts the status stream, which queues the first status.
    void SetUp() override {
        ASSERT_GE(QGuiApplication::screens().size(), 2) << "needs the two-screen platform configuration";
        fake_ = FakeDisplay{};
        display = &fake_;
        window_ = std::make_unique<QWidget>();
        window_->setScreen(test::screenNamed(QStringLiteral("OFF-1")));
        window_->setGeometry(0, 0, 1024, 700);
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
        registrar_ = std::make_unique<Registrar>(&main_, window_.get());
        DualviewPluginSetRegistrantCallback(&buildDisplay);
        DualviewPluginRegisterWithRegistrar(registrar_.get());
        statusSubscription_ = main_.listen(QString::fromLatin1(kStatusChannel),
                                           [this](const QVariant& v) { statuses_ << v.toMap(); });
    }
    void TearDown() override {
        main_.cancel(QString::fromLatin1(kStatusChannel), statusSubscription_);
        // Destroys the plugin, and with it an open display, while main_ and the main window still
        // exist.
        registrar_.reset();
        window_.reset();
        // Cleared last, as the fake engine's handler reads it until the engine is gone.
        display = nullptr;
    }

    // Returns before the call is delivered; the shared answer is filled in later by the event
    // loop.
    std::shared_ptr<Answer> call(const QString& method, const QVariant& args = {}) {
        auto a = std::make_shared<Answer>();
        main_.invoke(Side::platform, QString::fromLatin1(kMainChannel), {method, args}, collect(a));
        return a;
    }
    std::shared_ptr<Answer> callAndWait(const QString& method, const QVariant& args = {}) {
        auto a = call(method, args);
        EXPECT_TRUE(waitFor([&] { return a->done; })) << method.toStdString();
        return a;
    }
    static QVariantMap status(bool available, bool enabled, bool ready) {
        return {{QStringLiteral("available"), available}, {QStringLiteral("enabled"), enabled}, {QStringLiteral("ready"), ready}};
    }
    // Opens the display and lets it report ready, as the display screen does after its first frame.
    void openReady() {
        ASSERT_TRUE(callAndWait(QStringLiteral("doubleScreenShow"))->ok);
        auto ready = std::make_shared<Answer>();
        // Sent over the display's own messenger to the plugin's end of the sub channel, which is
        // how the plugin learns that this engine may receive calls.
        display->messenger->invoke(Side::platform, QString::fromLatin1(kSubChannel), {QStringLiteral("__subscreen_ready"), {}},
                                   collect(ready));
        ASSERT_TRUE(waitFor([&] { return ready->done; }));
        ASSERT_TRUE(ready->ok);
    }
    // Null while no display is open, so waits on the window can use it directly.
    QWidget* displayWindow() const { return display->view ? display->view->window() : nullptr; }

    FakeDisplay fake_;
    Messenger main_;
    std::unique_ptr<QWidget> window_;
    std::unique_ptr<Registrar> registrar_;
    QList<QVariantMap> statuses_;
    int statusSubscription_ = 0;
};

TEST_F(DualviewPluginTest, status_comes_at_once_and_names_are_matched_whole) {
    // No request is needed: subscribing alone makes the plugin send its state.
    ASSERT_TRUE(waitFor([&] { return !statuses_.isEmpty(); }));
    EXPECT_EQ(statuses_.first(), status(true, false, false));
    EXPECT_EQ(callAndWait(QStringLiteral("getStatus"))->value.toMap(), status(true, false, false));
    EXPECT_EQ(callAndWait(QStringLiteral("supportDoubleScreen"))->value, QVariant(true));
    EXPECT_EQ(callAndWait(QStringLiteral("checkOverlayPermission"))->value, QVariant(true));
    EXPECT_TRUE(callAndWait(QStringLiteral("requestOverlayPermission"))->ok);
    // One name differs in case, one is unknown and one ends in a space. None equals a built-in
    // name, so all three are treated as calls for the display, which is closed.
    for (const char* name : {"GetStatus", "text", "getStatus "}) {
        auto a = callAndWait(QString::fromLatin1(name));
        EXPECT_EQ(a->code, QStringLiteral("SUBSCREEN_NOT_READY")) << name;
        EXPECT_EQ(a->message, QStringLiteral("Secondary screen is closed, unavailable, or not ready"));
    }
    EXPECT_EQ(display->built, 0);  // nothing is shown before "doubleScreenShow"
}

TEST_F(DualviewPluginTest, show_opens_the_display_on_the_other_screen_and_forwards_once_ready) {
    ASSERT_TRUE(callAndWait(QStringLiteral("doubleScreenShow"))->ok);
    ASSERT_EQ(display->built, 1);
    QWidget* w = displayWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->screen()->name(), QStringLiteral("OFF-2"));
    // OFF-2 begins where the 1024 pixels of OFF-1 end, and the window covers all of it.
    EXPECT_EQ(w->geometry(), QRect(1024, 0, 1024, 768));
    const Qt::WindowFlags flags = w->windowFlags();
    for (Qt::WindowType f : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus,
                             Qt::WindowTransparentForInput})
        EXPECT_TRUE(flags.testFlag(f)) << int(f);
    // Qt::Tool includes the Qt::Window bit, so the masked type is Tool although both were given.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    // The fake set no geometry on its widget; the plugin stretched it over the window.
    EXPECT_EQ(display->view->geometry(), QRect(0, 0, 1024, 768));
    // The registrant's own registration made no plugin object on the display engine.
    EXPECT_TRUE(display->registrar->plugins.empty());

    // Open but not ready: nothing is forwarded.
    EXPECT_EQ(callAndWait(QStringLiteral("text"), QVariantMap{})->code, QStringLiteral("SUBSCREEN_NOT_READY"));
    EXPECT_TRUE(display->received.isEmpty());

    auto ready = std::make_shared<Answer>();
    display->messenger->invoke(Side::platform, QString::fromLatin1(kSubChannel), {QStringLiteral("__subscreen_ready"), {}},
                               collect(ready));
    // Waits for the status rather than the reply, since the event is posted after the ready call
    // was accepted.
    ASSERT_TRUE(waitFor([&] { return !statuses_.isEmpty() && statuses_.last() == status(true, true, true); }));

    // One real and one integer, to show that forwarding keeps the number types apart.
    const QVariantMap message{{QStringLiteral("key"), QStringLiteral("cardPrice")},
                              {QStringLiteral("value"), QVariantMap{{QStringLiteral("goodsPrice"), 12.0},
                                                                    {QStringLiteral("count"), 3}}}};
    auto sent = callAndWait(QStringLiteral("text"), message);
    EXPECT_TRUE(sent->ok);
    ASSERT_EQ(display->received.size(), 1);
    EXPECT_EQ(display->received[0].method, QStringLiteral("text"));
    const QVariantMap value = display->received[0].arguments.toMap().value(QStringLiteral("value")).toMap();
    EXPECT_EQ(value.value(QStringLiteral("goodsPrice")).typeId(), QMetaType::Double);
    EXPECT_EQ(value.value(QStringLiteral("count")).typeId(), QMetaType::Int);

    // Shown twice on an unchanged machine: the same display, a status each time.
    const int before = int(statuses_.size());
    ASSERT_TRUE(callAndWait(QStringLiteral("doubleScreenShow"))->ok);
    // The sync finds the display already on its target screen and keeps it, but still sends a
    // status.
    EXPECT_EQ(display->built, 1);
    EXPECT_TRUE(waitFor([&] { return statuses_.size() > before; }));
}

// Two calls are held unanswered one second apart. The first runs into its limit at about 5 s; the
// second, due at about 6 s, is answered before that and must still succeed.
TEST_F(DualviewPluginTest, an_unacknowledged_call_times_out_after_five_seconds_and_late_answers_change_nothing) {
    openReady();
    display->answer = false;
    auto first = call(QStringLiteral("text"), QVariantMap{{QStringLiteral("key"), QStringLiteral("a")}});
    ASSERT_TRUE(waitFor([&] { return display->held.has_value(); }));
    // Taken when the fake has received the call, slightly after the plugin started the deadline;
    // the lower bound below therefore allows 50 ms less than five seconds.
    const auto forwarded = std::chrono::steady_clock::now();
    // Empties held, so that the next wait sees the second call and not the first.
    std::optional<MethodReply> firstHeld = std::exchange(display->held, std::nullopt);
    kelo::test::spin(1000ms);
    auto second = call(QStringLiteral("text"), QVariantMap{{QStringLiteral("key"), QStringLiteral("b")}});
    ASSERT_TRUE(waitFor([&] { return display->held.has_value(); }));
    ASSERT_TRUE(waitFor([&] { return first->done; }, 6s));
    EXPECT_EQ(first->code, QStringLiteral("SUBSCREEN_TIMEOUT"));
    EXPECT_EQ(first->message, QStringLiteral("Receiver did not acknowledge within five seconds"));
    const auto waited = first->at - forwarded;
    EXPECT_GE(waited, 4950ms);
    // The deadline is checked by a 100 ms timer, so the error may come up to a tick late; another
    // 50 ms is left for scheduling.
    EXPECT_LE(waited, 5150ms);
    EXPECT_FALSE(second->done);  // its own deadline, a second later
    firstHeld->success({});     // late: dropped
    display->held->success({});  // in time: reaches its caller
    ASSERT_TRUE(waitFor([&] { return second->done; }));
    EXPECT_TRUE(second->ok);
    // The late success changed neither the code nor the outcome the caller had already received.
    EXPECT_EQ(first->code, QStringLiteral("SUBSCREEN_TIMEOUT"));
}

TEST_F(DualviewPluginTest, cancel_fails_the_pending_calls_and_closes_the_display) {
    openReady();
    display->answer = false;
    auto a = call(QStringLiteral("text"), QVariantMap{});
    auto b = call(QStringLiteral("text"), QVariantMap{});
    // Both calls must have reached the display first; otherwise the cancel would not find them
    // pending.
    ASSERT_TRUE(waitFor([&] { return display->received.size() == 2; }));
    auto cancel = callAndWait(QStringLiteral("doubleScreenCancel"));
    EXPECT_TRUE(cancel->ok);
    for (const auto& pending : {a, b}) {
        // Checked without waiting: the pending calls are failed before the cancel call itself is
        // answered.
        EXPECT_TRUE(pending->done);
        EXPECT_EQ(pending->code, QStringLiteral("SUBSCREEN_CLOSED"));
        EXPECT_EQ(pending->message, QStringLiteral("Secondary screen was closed"));
    }
    EXPECT_TRUE(waitFor([&] { return display->view.isNull(); }));
    EXPECT_TRUE(waitFor([&] { return statuses_.last() == status(true, false, false); }));
}

// Closing and showing again must give a second engine that inherits nothing from the first, above
// all not its ready state.
TEST_F(DualviewPluginTest, a_closed_display_engine_is_released_and_a_new_one_starts_not_ready) {
    openReady();
    QPointer<Messenger> old = display->messenger;
    ASSERT_TRUE(callAndWait(QStringLiteral("doubleScreenCancel"))->ok);
    // The old messenger is deleted later from the event loop, so it may outlive the cancel reply
    // for a moment.
    EXPECT_TRUE(waitFor([&] { return old.isNull(); }));
    ASSERT_TRUE(callAndWait(QStringLiteral("doubleScreenShow"))->ok);
    EXPECT_EQ(display->built, 2);
    // Enabled but not ready: the new engine has not sent its own ready call yet.
    EXPECT_EQ(callAndWait(QStringLiteral("getStatus"))->value.toMap(), status(true, true, false));
    EXPECT_EQ(callAndWait(QStringLiteral("text"), QVariantMap{})->code, QStringLiteral("SUBSCREEN_NOT_READY"));
}

TEST_F(DualviewPluginTest, screens_coming_and_going_move_close_and_reopen_the_display) {
    openReady();
    QScreen* off2 = test::screenNamed(QStringLiteral("OFF-2"));
    // A third screen with a smaller name does not move an open display.
    auto* extra = test::plugScreen(QStringLiteral("OFF-0"), QRect(2048, 0, 800, 600));
    // Gives the sync queued by the new screen time to run, so that an unwanted move would show.
    kelo::test::spin(50ms);
    EXPECT_EQ(displayWindow()->screen(), off2);
    EXPECT_EQ(display->built, 1);

    // The main window moves onto the display's screen: the display is rebuilt
    // on the smallest other name.
    window_->windowHandle()->setScreen(off2);
    // The main window now occupies OFF-2, which rules out the display's current screen. OFF-0 and
    // OFF-1 remain, and OFF-0 has the smaller name.
    ASSERT_TRUE(waitFor([&] { return display->built == 2 && displayWindow(); }));
    EXPECT_EQ(displayWindow()->screen()->name(), QStringLiteral("OFF-0"));
    // Ready falls back to false, as the rebuilt engine has to report for itself.
    EXPECT_TRUE(waitFor([&] { return statuses_.last() == status(true, true, false); }));

    // Unplugging it: the display goes to the remaining other screen.
    test::unplugScreen(extra);
    // With OFF-0 gone and the main window on OFF-2, OFF-1 is the one candidate left.
    ASSERT_TRUE(waitFor([&] { return display->built == 3 && displayWindow(); }));
    EXPECT_EQ(displayWindow()->screen()->name(), QStringLiteral("OFF-1"));

    // Back on OFF-1 with only OFF-2 left as the other screen.
    window_->windowHandle()->setScreen(test::screenNamed(QStringLiteral("OFF-1")));
    // The main window has taken the display's screen again, so a fourth build follows, on OFF-2.
    ASSERT_TRUE(waitFor([&] { return display->built == 4 && displayWindow(); }));
    EXPECT_EQ(displayWindow()->screen(), off2);
}

TEST_F(DualviewPluginTest, a_close_request_switches_the_display_off) {
    openReady();
    ASSERT_NE(displayWindow(), nullptr);
    // The window refuses this close; the plugin clears its enabled state and deletes the window in
    // a later turn of the event loop, hence the wait.
    displayWindow()->close();
    ASSERT_TRUE(waitFor([&] { return display->view.isNull(); }));
    EXPECT_TRUE(waitFor([&] { return statuses_.last() == status(true, false, false); }));
}

// Creation stops before a window is made, and the reason reaches the caller as the error message.
TEST_F(DualviewPluginTest, show_without_the_host_callback_fails_with_the_create_error) {
    DualviewPluginSetRegistrantCallback(nullptr);
    auto a = callAndWait(QStringLiteral("doubleScreenShow"));
    EXPECT_EQ(a->code, QStringLiteral("SUBSCREEN_CREATE_FAILED"));
    EXPECT_EQ(a->message, QStringLiteral("Host must register its secondary-engine plugin callback"));
    // The request stays in force after the failure: enabled is true while ready is false.
    EXPECT_EQ(callAndWait(QStringLiteral("getStatus"))->value.toMap(), status(true, true, false));
    // The callback is shared by the whole process and not part of the fixture, so it is put back.
    DualviewPluginSetRegistrantCallback(&buildDisplay);
}

}  // namespace
}  // namespace dualview
