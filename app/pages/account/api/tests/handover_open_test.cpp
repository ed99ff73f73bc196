// The open-shift check and the shift matcher.
#include "account_api_test_support.h"
#include "pages/account/api/handover_open.h"

#include <QPointer>

using namespace kelo;
using namespace std::chrono_literals;

namespace account_api_test {

// Tests the matcher that finds the shift for a given time, then the HandoverOpen object that keeps
// the open-shift state. The matcher tests are pure: shift and matchAt build the input and reduce
// the result to a name. The HandoverOpen tests set answers on the fixture's back-end, call fetch
// or padCashStoreHandoverOpen, and follow the state, the busy flag and the recorded requests. A
// rule added later for the same path takes over from the earlier one, so rules must be added just
// before the call they are meant for.
HandoverShift shift(const char* name, const char* start, const char* end, std::optional<bool> endNext = std::nullopt) {
    return HandoverShift{endNext, QString::fromUtf8(name), QString::fromLatin1(start), QString::fromLatin1(end)};
}

// Places the time on a fixed day and keeps just the name of the shift found, so a test can compare
// with a plain string or check for no match.
std::optional<QString> matchAt(const QList<HandoverShift>& shifts, const char* time) {
    auto found = findCurrentHandoverShift(shifts, QDateTime(QDate(2024, 5, 20), QTime::fromString(QLatin1StringView(time))));
    return found ? std::optional<QString>(found->name) : std::nullopt;
}

TEST(FindCurrentHandoverShift, bounds_are_inclusive_and_night_shifts_cross_midnight) {
    const QList<HandoverShift> day{shift("day", "08:00:00", "16:00:00")};
    const QList<HandoverShift> night{shift("night", "22:00:00", "06:00:00", true)};
    // Starts at 08:00 and ends at 20:00 on the next day, which is longer than a day, so no time
    // falls outside it. 03:00 lies before the end and 21:00 after the start, and either is enough.
    const QList<HandoverShift> always{shift("long", "08:00:00", "20:00:00", true)};
    struct Case {
        const QList<HandoverShift>* shifts;
        const char* at;
        bool matches;
    } const cases[] = {
        {&day, "08:00:00", true},   {&day, "16:00:00", true},    {&day, "07:59:59", false},
        {&day, "16:00:01", false},  {&night, "23:30:00", true},  {&night, "00:00:00", true},
        {&night, "06:00:00", true}, {&night, "12:00:00", false}, {&always, "03:00:00", true},
        {&always, "21:00:00", true},
    };
    for (const Case& c : cases) EXPECT_EQ(matchAt(*c.shifts, c.at).has_value(), c.matches) << c.at;
}

TEST(FindCurrentHandoverShift, the_first_match_wins_and_broken_or_missing_lists_give_nothing) {
    // 11:00 lies in both shifts, so the order of the list decides.
    EXPECT_EQ(matchAt({shift("a", "08:00:00", "12:00:00"), shift("b", "10:00:00", "14:00:00")}, "11:00:00"), "a");
    // The start "8:00" is not in the hh:mm:ss form. That shift is passed over and the search goes
    // on to the next one.
    EXPECT_EQ(matchAt({shift("bad", "8:00", "12:00:00"), shift("b", "10:00:00", "14:00:00")}, "11:00:00"), "b");
    EXPECT_FALSE(matchAt({}, "11:00:00"));
    EXPECT_FALSE(findCurrentHandoverShift(std::nullopt, QDateTime(QDate(2026, 3, 1), QTime(0, 0, 30))));
}

class HandoverOpenTest : public BackendTest {
protected:
    // This path is the leading part of kCheck, so the request counts below hold only because paths
    // are matched whole.
    static constexpr const char* kOpen = "api/store/v1/assistant/handover/padCashStoreHandoverOpen";
    static constexpr const char* kCheck = "api/store/v1/assistant/handover/padCashStoreHandoverOpenCheck";
    // Only the open flag and the start time vary. The shift settings are left out, which the model
    // allows.
    Json checkAnswer(bool isOpen, const char* openTime) {
        return Json::object({{"code", 0}, {"msg", "ok"}, {"data", Json::object({
            {"brandName", "b"}, {"isOpen", isOpen}, {"loginTime", "l"}, {"openTime", openTime}, {"storeName", "s"},
            {"userAvatar", ""}, {"userMobile", "m"}, {"userName", "n"}})}});
    }
};

TEST_F(HandoverOpenTest, a_failed_or_empty_check_keeps_the_open_state) {
    HandoverOpen open;
    // Before the first answer the state says open.
    EXPECT_TRUE(open.state().isOpen);
    // A refusal and a success without data are treated alike: fetch gives false and the state
    // stays as it was.
    for (Json answer : {Json::object({{"code", 5001}, {"msg", "x"}}), Json::object({{"code", 0}, {"msg", "ok"}})}) {
        backend.addRule({.path = kCheck, .body = answer});
        EXPECT_FALSE(await(open.fetch()));
        EXPECT_TRUE(open.state().isOpen);
    }
    backend.addRule({.path = kCheck, .body = checkAnswer(false, "")});
    EXPECT_TRUE(await(open.fetch()));
    EXPECT_FALSE(open.state().isOpen);
}

TEST_F(HandoverOpenTest, two_quick_openings_send_one_request_and_the_check_follows_once) {
    // The state must first be closed. It starts out as open, so the change to open could not be
    // seen otherwise.
    backend.addRule({.path = kCheck, .body = checkAnswer(false, "")});
    HandoverOpen open;
    ASSERT_TRUE(await(open.fetch()));
    // The delay keeps the opening in flight while the second call is made.
    backend.addRule({.path = kOpen, .body = Json::object({{"code", 0}, {"msg", "ok"}}), .delay = 50ms});
    backend.addRule({.path = kCheck, .body = checkAnswer(true, "2024-05-20 09:00:00")});
    open.setRefetchDelay(100ms);
    // The opening's answer changes nothing: the first state that says open is
    // the check's, with its start (never a blank "Shift start").
    struct Seen {
        PadCashStoreHandoverOpenCheckResp state;
        qsizetype checksAsked;
    };
    // Connected after the first fetch, so that its change is not counted. Each entry copies the
    // state together with the number of checks sent by then, which tells whose answer caused the
    // change.
    QList<Seen> seen;
    QObject::connect(&open, &Notifier::changed, &open, [&] {
        seen << Seen{open.state(), backend.requestsTo(QString::fromLatin1(kCheck)).size()};
    });
    // True means the opening was started; the second call gives false because the first is still
    // running.
    EXPECT_TRUE(open.padCashStoreHandoverOpen(100));
    EXPECT_FALSE(open.padCashStoreHandoverOpen(100));
    EXPECT_FALSE(open.state().isOpen);
    ASSERT_TRUE(test::waitFor([&] { return !seen.isEmpty(); }));
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].checksAsked, 2);  // the check's answer, not the opening's
    EXPECT_TRUE(seen[0].state.isOpen);
    EXPECT_EQ(seen[0].state.openTime, "2024-05-20 09:00:00");
    EXPECT_FALSE(open.busy());
    // Waits well past the 50 ms answer and the 100 ms refetch delay, so that a second opening or
    // an extra check would show up in the counts.
    test::spin(300ms);
    EXPECT_EQ(backend.requestsTo(QString::fromLatin1(kOpen)).size(), 1);
    EXPECT_EQ(backend.requestsTo(QString::fromLatin1(kCheck)).size(), 2);
    EXPECT_EQ(backend.requestsTo(QString::fromLatin1(kOpen)).at(0).body, R"({"pettyCash":100.0})");
}

TEST_F(HandoverOpenTest, a_refused_opening_frees_the_guard_and_asks_nothing_more) {
    backend.addRule({.path = kOpen, .body = Json::object({{"code", 5002}, {"msg", "已开班"}})});
    HandoverOpen open;
    open.setRefetchDelay(10ms);
    EXPECT_TRUE(open.padCashStoreHandoverOpen(0));
    ASSERT_TRUE(test::waitFor([&] { return !open.busy(); }));
    // Ten times the refetch delay, long enough for a wrongly scheduled check to be recorded.
    test::spin(100ms);
    EXPECT_TRUE(backend.requestsTo(QString::fromLatin1(kCheck)).isEmpty());
    EXPECT_EQ(nav.toasts, QStringList{QStringLiteral("[5002] 已开班")});
}

TEST_F(HandoverOpenTest, the_check_outlives_a_sign_out_with_its_state_and_a_pending_fetch) {
    ProviderScope scope;
    backend.addRule({.path = kCheck, .body = checkAnswer(false, "")});
    // A QPointer turns null when its object is destroyed, so the later assertion can tell whether
    // the reset deleted it.
    QPointer<HandoverOpen> before = scope.read(handoverOpenProvider);
    // Closes the state first, so that open at the end can only come from the delayed answer.
    ASSERT_TRUE(await(before->fetch()));
    backend.addRule({.path = kCheck, .body = checkAnswer(true, "2024-05-20 09:00:00"), .delay = 100ms});
    std::optional<bool> answered;
    QObject receiver;
    // The delayed rule leaves this fetch pending when the scope is reset just below.
    before->fetch().then(&receiver, [&](bool replaced) { answered = replaced; });
    scope.reset();  // a sign-out
    test::spin(10ms);  // the values dropped by the reset are released after the current task
    ASSERT_TRUE(before);
    HandoverOpen* after = scope.read(handoverOpenProvider);
    // Reading the provider again gives the same object and not a fresh one in its default state.
    EXPECT_EQ(after, before.data());
    ASSERT_TRUE(test::waitFor([&] { return answered.has_value(); }));
    EXPECT_TRUE(*answered);
    EXPECT_TRUE(after->state().isOpen);
    EXPECT_EQ(after->state().openTime, "2024-05-20 09:00:00");
}

}  // namespace account_api_test
