// The network observer over an injected connectivity source.
#include "services/network/kelo_network_observer.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <optional>

namespace kelo {
namespace {

using R = ConnectivityResult;

// A source driven by hand: report() sets the answer and announces it, while assigning now alone
// would change the answer without a signal.
class FakeSource : public ConnectivitySource {
public:
    ConnectivityReport now{R::ethernet};
    Future<ConnectivityReport> checkConnectivity() override { return Future<ConnectivityReport>::ready(now); }
    void report(const ConnectivityReport& r) {
        // Stored before the signal, so a checker() call made while the signal is handled already
        // gets the new report.
        now = r;
        emit connectivityChanged(r);
    }
};

class NetworkObserverTest : public ::testing::Test {
protected:
    NetworkObserverTest() {
        auto s = std::make_unique<FakeSource>();
        // The raw pointer is taken before ownership moves to the observer; it stays valid only as
        // long as the observer lives.
        source = s.get();
        observer = std::make_unique<KeloNetworkObserver>(std::move(s));
    }
    void track(const QString& name, KeloNetworkType type) {
        // Each run adds "name/type" to calls, so a test sees which table ran and in what order.
        observer->functionRegister([this, name, type] { calls << name + QLatin1Char('/') + keloNetworkTypeText(type); },
                                   name, type);
    }
    bool check() {
        std::optional<bool> out;
        QObject receiver;
        observer->checker().then(&receiver, [&](bool v) { out = v; });
        // The answer may need the event loop to arrive, so the wait comes before the read. Without
        // an answer the expectation fails and the result falls back to false.
        EXPECT_TRUE(test::waitFor([&] { return out.has_value(); }));
        return out.value_or(false);
    }

    FakeSource* source = nullptr;
    std::unique_ptr<KeloNetworkObserver> observer;
    QStringList calls;
};

TEST_F(NetworkObserverTest, transitions_run_their_tables_once_per_changed_report) {
    EXPECT_TRUE(observer->isOnline());
    track(QStringLiteral("mqttOff"), KeloNetworkType::offline);
    track(QStringLiteral("mqttOn"), KeloNetworkType::online);
    track(QStringLiteral("networkCheckerWidget"), KeloNetworkType::online);
    // The same name goes into both tables to show that they are separate: each transition below
    // must list it once, with its own type.
    track(QStringLiteral("networkCheckerWidget"), KeloNetworkType::offline);

    source->report({R::none});
    EXPECT_FALSE(observer->isOnline());
    EXPECT_EQ(calls, (QStringList{QStringLiteral("mqttOff/KeloNetworkType.offline"),
                                  QStringLiteral("networkCheckerWidget/KeloNetworkType.offline")}));
    calls.clear();
    // This equals the last report, so onReport returns early; otherwise both offline functions
    // would be in calls again.
    source->report({R::none});  // the same report again
    EXPECT_TRUE(calls.isEmpty());

    source->report({R::wifi});
    EXPECT_TRUE(observer->isOnline());
    EXPECT_EQ(calls, (QStringList{QStringLiteral("mqttOn/KeloNetworkType.online"),
                                  QStringLiteral("networkCheckerWidget/KeloNetworkType.online")}));
}

// Runs each report through both readings. They part on {vpn}, {bluetooth} and {none, vpn}: these
// count as online because a kind other than none is present, yet checker() finds no Wi-Fi,
// Ethernet or mobile in them.
TEST_F(NetworkObserverTest, report_kinds_read_differently_for_changes_and_checker) {
    struct Case {
        const char* name;
        ConnectivityReport report;
        bool online;     // counts as online when reported
        bool connected;  // checker()
    };
    const std::vector<Case> cases{
        {"wifi", {R::wifi}, true, true},
        {"ethernet", {R::ethernet}, true, true},
        {"mobile", {R::mobile}, true, true},
        {"vpn only", {R::vpn}, true, false},
        {"bluetooth only", {R::bluetooth}, true, false},
        {"none", {R::none}, false, false},
        {"empty", {}, false, false},
        {"none and vpn", {R::none, R::vpn}, true, false},
    };
    for (const Case& c : cases) {
        // This list equals none of the cases. It also puts the state back to online, so the two
        // offline cases have to switch it.
        source->report({R::other, R::mobile});  // a different report first, so each case is a change
        source->report(c.report);
        EXPECT_EQ(observer->isOnline(), c.online) << c.name;
        // check() asks the source anew and gets the list that report() stored, not the observer's
        // last state.
        EXPECT_EQ(check(), c.connected) << c.name;
    }
}

TEST_F(NetworkObserverTest, register_replaces_in_place_and_unregister_prefers_online) {
    track(QStringLiteral("a"), KeloNetworkType::online);
    track(QStringLiteral("mqttOn"), KeloNetworkType::online);
    int second = 0;
    // Takes the place of the tracking function under mqttOn. After one run second is 1 and calls
    // holds only the entry for a, so the old function is gone, while the names keep their order.
    observer->functionRegister([&] { ++second; }, QStringLiteral("mqttOn"), KeloNetworkType::online);
    EXPECT_EQ(observer->registeredNames(KeloNetworkType::online), (QStringList{QStringLiteral("a"), QStringLiteral("mqttOn")}));
    observer->onlineFnOperate();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(calls, QStringList{QStringLiteral("a/KeloNetworkType.online")});

    track(QStringLiteral("both"), KeloNetworkType::online);
    track(QStringLiteral("both"), KeloNetworkType::offline);
    // The first call takes the name out of the online table only; the same call repeated below
    // then reaches the offline one.
    observer->functionUnRegister(QStringLiteral("both"));
    EXPECT_FALSE(observer->registeredNames(KeloNetworkType::online).contains(QStringLiteral("both")));
    EXPECT_TRUE(observer->registeredNames(KeloNetworkType::offline).contains(QStringLiteral("both")));
    observer->functionUnRegister(QStringLiteral("both"));
    EXPECT_FALSE(observer->registeredNames(KeloNetworkType::offline).contains(QStringLiteral("both")));
}

TEST_F(NetworkObserverTest, a_failing_or_self_removing_function_does_not_stop_the_others) {
    int ran = 0;
    // Registered first, so the two functions after it run only if the exception is caught inside
    // the loop.
    observer->functionRegister([] { throw std::runtime_error("broken"); }, QStringLiteral("bad"), KeloNetworkType::offline);
    // Erases its own entry from the live table in the middle of the run and then still uses its
    // captures. That works because runAll calls the functions of its copy, which also keeps the
    // function after it from being skipped.
    observer->functionRegister([&] { observer->functionUnRegister(QStringLiteral("menuInitOnline")); ++ran; },
                               QStringLiteral("menuInitOnline"), KeloNetworkType::offline);
    observer->functionRegister([&] { ++ran; }, QStringLiteral("last"), KeloNetworkType::offline);
    source->report({R::none});
    // One count each from menuInitOnline and last; bad throws without counting.
    EXPECT_EQ(ran, 2);
}

TEST(NetworkObserverIp, lists_ipv4_of_every_interface_without_loopback_or_link_local) {
    const std::vector<QList<QHostAddress>> interfaces{
        {QHostAddress(QStringLiteral("127.0.0.1")), QHostAddress(QStringLiteral("::1"))},
        {QHostAddress(QStringLiteral("192.168.1.20")), QHostAddress(QStringLiteral("fe80::1"))},  // Ethernet
        {QHostAddress(QStringLiteral("169.254.3.4")), QHostAddress(QStringLiteral("10.0.0.7"))},   // Wi-Fi
    };
    EXPECT_EQ(KeloNetworkObserver::ipv4Addresses(interfaces),
              (QStringList{QStringLiteral("192.168.1.20"), QStringLiteral("10.0.0.7")}));

    std::optional<QStringList> real;
    QObject receiver;
    KeloNetworkObserver::ip().then(&receiver, [&](const QStringList& l) { real = l; });
    ASSERT_TRUE(test::waitFor([&] { return real.has_value(); }));
    // The machine's real addresses vary, so only the absence of the loopback address can be
    // checked.
    EXPECT_FALSE(real->contains(QStringLiteral("127.0.0.1")));
}

TEST(NetworkObserverSystem, system_source_reports_a_connection_on_this_machine) {
    SystemConnectivitySource source;
    std::optional<ConnectivityReport> report;
    QObject receiver;
    source.checkConnectivity().then(&receiver, [&](const ConnectivityReport& r) { report = r; });
    ASSERT_TRUE(test::waitFor([&] { return report.has_value(); }));
    // Asks only for a list that is not empty, so {none} passes too and the test does not depend on
    // a network.
    EXPECT_FALSE(report->isEmpty());
}

}  // namespace
}  // namespace kelo
