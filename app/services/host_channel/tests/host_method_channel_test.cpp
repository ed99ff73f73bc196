// The in-process host channels: one object per name while in use, calls to a
// host that is not there, and handlers that throw.
#include "services/host_channel/host_method_channel.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace kelo {
namespace {

using namespace Qt::StringLiterals;

// Turns a future into a plain result by waiting until its continuation has stored the answer. If
// none comes, the expectation fails and an error is returned, so callers never read an empty
// optional.
Result<Json> settle(const Future<Result<Json>>& f) {
    std::optional<Result<Json>> out;
    QObject receiver;
    f.then(&receiver, [&](const Result<Json>& r) { out = r; });
    EXPECT_TRUE(test::waitFor([&] { return out.has_value(); }));
    return out.value_or(Result<Json>(Error::io(u"never answered"_s)));
}

TEST(HostMethodChannel, one_channel_per_name_while_it_is_held) {
    // `a` has to stay held: the registry's pointer is weak, and without a holder the next call
    // would make another object.
    auto a = HostMethodChannel::named(u"test/one"_s);
    EXPECT_EQ(HostMethodChannel::named(u"test/one"_s), a);
    EXPECT_NE(HostMethodChannel::named(u"test/two"_s), a);
}

TEST(HostMethodChannel, calls_reach_the_registered_host_and_fail_without_one) {
    auto channel = HostMethodChannel::named(u"test/host"_s);
    // No host is registered under this name yet, so the answer is an error naming both method and
    // channel.
    Result<Json> none = settle(channel->invokeMethod(u"connect"_s));
    ASSERT_FALSE(none.ok());
    EXPECT_EQ(none.error().message, u"no implementation found for method connect on channel test/host"_s);

    HostMethodChannel::registerHost(u"test/host"_s, [](const QString& method, const Json& args) {
        // Echoes both inputs, so "connect" with 7 comes back as "connect:7" and shows that each
        // arrived.
        return Future<Result<Json>>::ready(Json(method + u":"_s + QString::number(args.toInt())));
    });
    Result<Json> answered = settle(channel->invokeMethod(u"connect"_s, Json(7)));
    ASSERT_TRUE(answered.ok());
    EXPECT_EQ(answered->toString(), u"connect:7"_s);

    // An empty handler removes the entry; the registry outlives this test, so this also keeps the
    // host from staying behind.
    HostMethodChannel::registerHost(u"test/host"_s, {});
    EXPECT_FALSE(settle(channel->invokeMethod(u"connect"_s)).ok());
}

TEST(HostMethodChannel, the_hosts_calls_reach_the_handler_and_a_throwing_handler_answers_an_error) {
    // Made directly rather than through named(): calls from the host use the object's own handler
    // and need no registry entry.
    HostMethodChannel channel(u"test/calls"_s);
    Result<Json> unhandled = settle(channel.receiveCall(u"device_added"_s, Json(3)));
    // Without a handler the call still succeeds, with a null value, unlike a call to a missing
    // host.
    ASSERT_TRUE(unhandled.ok());
    EXPECT_TRUE(unhandled->isNull());

    QStringList heard;
    channel.setMethodCallHandler([&](const QString& method, const Json& args) {
        // Recorded before the throw, so "boom1" in the list proves that the handler ran and the
        // error came from it.
        heard << method + QString::number(args.toInt());
        if (method == u"boom") throw std::runtime_error("handler broke");
        return Future<Result<Json>>::ready(Json(0));
    });
    Result<Json> answered = settle(channel.receiveCall(u"device_added"_s, Json(3)));
    ASSERT_TRUE(answered.ok());
    EXPECT_EQ(answered->toInt(), 0);
    Result<Json> broke = settle(channel.receiveCall(u"boom"_s, Json(1)));
    ASSERT_FALSE(broke.ok());
    EXPECT_EQ(broke.error().message, u"handler broke"_s);
    EXPECT_EQ(heard, (QStringList{u"device_added3"_s, u"boom1"_s}));
}

}  // namespace
}  // namespace kelo
