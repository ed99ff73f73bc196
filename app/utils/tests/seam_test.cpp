/*
 * Tests Seam, a named hook that is called like a std::function, and the records kept for each
 * name. The tests make, fill, move and destroy hooks, then look up the record by name with
 * seamRecord. Records outlast the hooks and are shared by the whole program, so the counting cases
 * compare a record before and after a run instead of checking absolute numbers. The last tests
 * cover hooks not yet made and StandIn objects.
 */
#include "utils/seam.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kelo;

namespace {

// Returns a copy, so a record read earlier keeps its old counts while hooks come and go. An
// unknown name gives nullopt.
std::optional<seam::Record> seamRecord(const QString& name) {
    for (const seam::Record& r : seam::records())
        if (r.name == name) return r;
    return std::nullopt;
}

struct SeamTestHooks {
    Seam<int(int), "SeamTestHooks.twice", "utils test"> twice;
    Seam<void(), "SeamTestHooks.never", "utils test"> never;
};

TEST(Seam, is_filled_and_called_as_a_std_function_and_keeps_its_name_through_designated_initialisers) {
    SeamTestHooks hooks{.twice = [](int v) { return 2 * v; }};
    ASSERT_TRUE(hooks.twice);
    EXPECT_FALSE(hooks.never);
    EXPECT_TRUE(hooks.never == nullptr);
    EXPECT_EQ(hooks.twice(21), 42);
    const std::function<int(int)>& plain = hooks.twice;
    EXPECT_EQ(plain(2), 4);

    const auto twice = seamRecord(QStringLiteral("SeamTestHooks.twice"));
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->owner, "utils test");
    EXPECT_EQ(twice->liveUnfilled, 0);
    EXPECT_FALSE(twice->waiting());
    // This hook is alive in hooks and was left out of the initialiser, so it is still unfilled and
    // its record waits.
    EXPECT_TRUE(seamRecord(QStringLiteral("SeamTestHooks.never"))->waiting());
}

// The counts a case adds to the hook's record.
struct SeamCountCase {
    const char* what;
    // A plain function pointer, so the lambdas given here can't capture anything; they reach a
    // hook that must outlive them through keptSeam().
    void (*run)();
    int live;
    int liveUnfilled;
    int diedUnfilled;
};

// The case's name in the test list, without the bytes of its pointers.
void PrintTo(const SeamCountCase& c, std::ostream* os) { *os << c.what; }

using CountedSeam = Seam<void(), "SeamTest.counted", "utils test">;

class SeamCounts : public ::testing::TestWithParam<SeamCountCase> {};

// Where a case keeps an instance alive until its counts are read.
std::optional<CountedSeam>& keptSeam() {
    // Empty between cases: follow_the_instances resets it after each run.
    static std::optional<CountedSeam> kept;
    return kept;
}

TEST_P(SeamCounts, follow_the_instances) {
    const SeamCountCase& c = GetParam();
    // The name may have no record yet, in which case counting starts from a default Record.
    const seam::Record before = seamRecord(QStringLiteral("SeamTest.counted")).value_or(seam::Record{});
    c.run();
    const seam::Record after = seamRecord(QStringLiteral("SeamTest.counted")).value();
    // Must come after the second reading, or the kept hook would no longer count as live. Its
    // destruction falls outside both readings, so it doesn't touch this case's numbers, and the
    // next case starts with nothing kept.
    keptSeam().reset();
    EXPECT_EQ(after.live - before.live, c.live) << c.what;
    EXPECT_EQ(after.liveUnfilled - before.liveUnfilled, c.liveUnfilled) << c.what;
    EXPECT_EQ(after.diedUnfilled - before.diedUnfilled, c.diedUnfilled) << c.what;
}

// Cases are named by index, case0 and so on, because the descriptions contain spaces and
// punctuation that googletest doesn't accept in test names.
INSTANTIATE_TEST_SUITE_P(
    Cases, SeamCounts,
    ::testing::Values(
        SeamCountCase{"an empty one destroyed counts as unfilled", [] { CountedSeam s; }, 0, 0, 1},
        SeamCountCase{"one filled by = and destroyed leaves nothing", [] { CountedSeam s; s = [] {}; }, 0, 0, 0},
        SeamCountCase{"one filled by set", [] { CountedSeam s; s.set([] {}); }, 0, 0, 0},
        SeamCountCase{"filled once and emptied again stays filled", [] { CountedSeam s = [] {}; s = nullptr; }, 0, 0,
                      0},
        SeamCountCase{"an empty one moved into a member: only the member counts",
                      [] {
                          // given is destroyed empty when the lambda ends, yet diedUnfilled stays
                          // 0: moving from it hands its place in the counts to the member.
                          CountedSeam given;
                          keptSeam().emplace(std::move(given));
                      },
                      1, 1, 0},
        SeamCountCase{"a kept empty one filled later",
                      [] {
                          // emplace adds one live unfilled hook and the assignment fills it, so
                          // live ends at +1 and liveUnfilled at 0.
                          keptSeam().emplace();
                          *keptSeam() = [] {};
                      },
                      1, 0, 0},
        SeamCountCase{"a copy of a filled one is filled",
                      [] {
                          CountedSeam a = [] {};
                          CountedSeam b = a;
                      },
                      0, 0, 0},
        SeamCountCase{"assigning an empty one's copy fills nothing",
                      [] {
                          // Two empty hooks: a dies with the lambda and adds 1 to diedUnfilled,
                          // while the kept one stays live and unfilled.
                          CountedSeam a;
                          keptSeam().emplace();
                          *keptSeam() = a;
                      },
                      1, 1, 1},
        SeamCountCase{"a moved-from one given a function again counts again",
                      [] {
                          CountedSeam a = [] {};
                          CountedSeam b = std::move(a);
                          a = [] {};
                      },
                      0, 0, 0}),
    [](const ::testing::TestParamInfo<SeamCountCase>& info) { return "case" + std::to_string(info.index); });

// Made only in this test, after the program started.
void makeLateSeam() { Seam<void(), "SeamTest.late", "utils test"> late = [] {}; }

TEST(Seam, a_hook_the_program_can_make_is_recorded_before_its_first_instance) {
    // Read before makeLateSeam() runs. Nothing else may make a hook of this name earlier, or
    // neverMade() would already be false.
    const auto before = seamRecord(QStringLiteral("SeamTest.late"));
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->neverMade());
    EXPECT_FALSE(before->waiting());
    makeLateSeam();
    // The hook is gone by now, but its record still tells that one was made.
    EXPECT_FALSE(seamRecord(QStringLiteral("SeamTest.late"))->neverMade());
}

TEST(Seam, a_stand_in_is_recorded_with_the_subsystem_that_replaces_it) {
    static const seam::StandIn standIn{"standin::seamTestProvider", "utils test", "the real thing"};
    const auto r = seamRecord(QStringLiteral("standin::seamTestProvider"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->standIn);
    // Waiting without any Seam behind it: declaring the StandIn is enough.
    EXPECT_TRUE(r->waiting());
    EXPECT_EQ(r->owner, "utils test");
    EXPECT_EQ(r->replacedBy, "the real thing");
}

}  // namespace
