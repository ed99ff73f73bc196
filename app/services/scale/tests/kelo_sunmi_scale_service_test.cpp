// The Sunmi scale over the host's scale channel, played by a fake host.
#include "services/scale/kelo_sunmi_scale_service.h"
#include "support/test_support.h"

#include <QElapsedTimer>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

namespace kelo {
namespace {

using namespace std::chrono_literals;

// The host's side of one channel: records each call with the time it came
// and answers with `answer`, or with an error when it is empty.
class FakeScaleHost {
public:
    // The registered lambda holds `this`, so the fake has to stay where it was built for as long
    // as the channel name points to it.
    explicit FakeScaleHost(QString name) : name_(std::move(name)) {
        HostMethodChannel::registerHost(name_, [this](const QString& method, const Json&) {
            calls << method;
            at << clock.elapsed();
            // Refusing the connect while `connectAnswer` is empty also protects the dereference of
            // the optional further down, which a connect reaches only with a value.
            if (method == u"scaleConnect" && !connectAnswer) {
                return Future<Result<Json>>::ready(Error::io(QStringLiteral("scale service not running")));
            }
            if (method == u"scaleDisconnect" && failDisconnect) {
                return Future<Result<Json>>::ready(Error::io(QStringLiteral("scale busy")));
            }
            // Only a connect is answered with a text; a disconnect that works gets a null Json.
            return Future<Result<Json>>::ready(method == u"scaleConnect" ? Json(*connectAnswer) : Json());
        });
        clock.start();
    }
    // Replaces the lambda before the lists it writes to are destroyed.
    ~FakeScaleHost() { HostMethodChannel::registerHost(name_, {}); }

    QString name_;
    QStringList calls;
    QList<qint64> at;
    QElapsedTimer clock;
    std::optional<QString> connectAnswer = QStringLiteral("connected");
    bool failDisconnect = false;
};

// Turns the asynchronous answer into a plain result by running the event loop until it comes.
// `receiver` is declared after `out` and so destroyed first, since the callback writes to `out` by
// reference. After 3 s without an answer the caller gets an error, not an empty value.
Result<void> await(const Future<Result<void>>& f) {
    std::optional<Result<void>> out;
    QObject receiver;
    f.then(&receiver, [&](const Result<void>& r) { out = r; });
    test::waitFor([&] { return out.has_value(); }, 3s);
    return out.value_or(Error::io(QStringLiteral("no answer")));
}

// The opposite direction of FakeScaleHost: here the host calls into the service, as it does to
// deliver a weight or a change of connection.
Result<Json> hostCalls(KeloSunmiScaleService& s, const char* method, const Json& argument = {}) {
    std::optional<Result<Json>> out;
    QObject receiver;
    s.channel()->receiveCall(QLatin1String(method), argument).then(&receiver, [&](const Result<Json>& r) { out = r; });
    test::waitFor([&] { return out.has_value(); }, 1s);
    return out.value_or(Error::io(QStringLiteral("no answer")));
}

// Each test uses a channel name of its own, so no host leaks into another.
QString channelFor(const char* test) {
    return QLatin1String(KeloSunmiScaleService::channelName) + QLatin1Char('/') + QLatin1String(test);
}

TEST(SunmiScaleService, weights_arrive_in_kilograms_until_dispose) {
    FakeScaleHost host(channelFor("weights"));
    KeloSunmiScaleService scale(HostMethodChannel::named(host.name_), 50ms);
    QList<double> weights;
    ASSERT_TRUE(await(scale.sunmiScaleInit([&](double kg) { weights << kg; })));
    EXPECT_TRUE(scale.connected());
    EXPECT_EQ(host.calls, QStringList{QStringLiteral("scaleConnect")});

    // The host sends grams and the handler gets kilograms: 1250 becomes 1.25 and the fractional
    // 12.5 becomes 0.0125.
    ASSERT_TRUE(hostCalls(scale, "scaleNetRes", Json(1250)));
    ASSERT_TRUE(hostCalls(scale, "scaleNetRes", Json(12.5)));
    ASSERT_TRUE(hostCalls(scale, "scaleNetRes", Json(QStringLiteral("heavy"))));  // answered, not passed on
    auto other = hostCalls(scale, "somethingElse");
    ASSERT_TRUE(other);
    EXPECT_TRUE(other->isNull());
    EXPECT_EQ(weights, (QList<double>{1.25, 0.0125}));

    ASSERT_TRUE(await(scale.sunmiScaleDispose()));
    EXPECT_FALSE(scale.connected());
    // The call is still answered after the dispose, so success here says nothing about delivery;
    // the unchanged count of 2 does.
    ASSERT_TRUE(hostCalls(scale, "scaleNetRes", Json(2000)));
    EXPECT_EQ(weights.size(), 2) << "the handler is the do-nothing one after dispose";
}

TEST(SunmiScaleService, init_while_connected_disconnects_first_and_connects_after_the_pause) {
    FakeScaleHost host(channelFor("reinit"));
    KeloSunmiScaleService scale(HostMethodChannel::named(host.name_), 80ms);
    ASSERT_TRUE(await(scale.sunmiScaleInit([](double) {})));
    // Drops the first init's connect, so that entries 0 and 1 below are the disconnect and connect
    // of the second init.
    host.calls.clear();
    host.at.clear();
    ASSERT_TRUE(await(scale.sunmiScaleInit([](double) {})));
    ASSERT_EQ(host.calls, (QStringList{QStringLiteral("scaleDisconnect"), QStringLiteral("scaleConnect")}));
    // The pause is 80 ms; the bound of 75 leaves room for timer accuracy and for elapsed()
    // counting whole milliseconds.
    EXPECT_GE(host.at[1] - host.at[0], 75);

    // The service's own calls move the flag; a disconnect drops the handler.
    ASSERT_TRUE(hostCalls(scale, "scaleDisconnected"));
    EXPECT_FALSE(scale.connected());
    EXPECT_FALSE(scale.hasWeightHandler());
    ASSERT_TRUE(hostCalls(scale, "scaleConnected"));
    EXPECT_TRUE(scale.connected());

    // An answer other than "connected" leaves the flag as it was.
    host.connectAnswer = QStringLiteral("busy");
    // The flag has to be false before this init: were it still true, an answer that left it alone
    // could not be told from one that set it.
    ASSERT_TRUE(hostCalls(scale, "scaleDisconnected"));
    // The init itself succeeds with "busy", because the channel did answer; only the flag tells
    // that the scale is not connected.
    ASSERT_TRUE(await(scale.sunmiScaleInit([](double) {})));
    EXPECT_FALSE(scale.connected());
}

TEST(SunmiScaleService, channel_failures_end_the_call_and_change_nothing_else) {
    {
        // Nothing serves the channel.
        KeloSunmiScaleService scale(HostMethodChannel::named(channelFor("nohost")), 10ms);
        const auto r = await(scale.sunmiScaleInit([](double) {}));
        ASSERT_FALSE(r);
        EXPECT_TRUE(r.error().message.contains(QStringLiteral("scaleConnect")));
        EXPECT_FALSE(scale.connected());
        EXPECT_TRUE(scale.hasWeightHandler()) << "stored before the call";
        // A dispose gives up the handler only once the host has answered the disconnect, so a
        // failed one leaves it in place.
        EXPECT_FALSE(await(scale.sunmiScaleDispose()));
        EXPECT_TRUE(scale.hasWeightHandler());
    }
    FakeScaleHost host(channelFor("failures"));
    KeloSunmiScaleService scale(HostMethodChannel::named(host.name_), 10ms);
    ASSERT_TRUE(await(scale.sunmiScaleInit([](double) {})));
    host.failDisconnect = true;
    EXPECT_FALSE(await(scale.sunmiScaleDispose()));
    EXPECT_TRUE(scale.connected());
    EXPECT_TRUE(scale.hasWeightHandler());
    host.connectAnswer.reset();
    // The service still counts as connected, so the next init disconnects first. That step must
    // work again for the init to get as far as the connect that is meant to fail.
    host.failDisconnect = false;
    EXPECT_FALSE(await(scale.sunmiScaleInit([](double) {})));
    // The disconnect within this init was answered, yet the flag stays true: inside an init
    // neither that answer nor the failed connect clears it.
    EXPECT_TRUE(scale.connected()) << "a failed connect leaves the flag";
}

}  // namespace
}  // namespace kelo
