/*
 * Checks how long values live in a ProviderScope: lazy building, overrides, resets, nested lookup
 * and teardown, and also the signal of StateNotifier. The providers are file-level constants
 * because a scope finds a value by its provider's address; the values themselves belong to the
 * scope of each test. The factories count into globals that outlive a test, so a test that
 * compares a count zeroes it first. Dropped values are released through the event loop, which is
 * why some tests call processEvents(). The widgets need a QApplication to exist before these tests
 * run.
 */
#include "provider/notifier.h"
#include "provider/provider_scope.h"

#include <QCoreApplication>
#include <QWidget>

#include <gtest/gtest.h>

using namespace kelo;

namespace {
struct Counter {
    int value = 0;
};
int g_built = 0;
const Provider<Counter> counterProvider{"counter", [](ProviderScope&) {
                                            ++g_built;
                                            return std::make_shared<Counter>();
                                        }};
// A null factory becomes an empty std::function, so read() skips the call, logs a warning and
// returns nullptr until a value is overridden.
const Provider<Counter> mustOverride{"mustOverride", nullptr};
}  // namespace

TEST(ProviderScope, value_is_built_once_and_reset_rebuilds_it) {
    ProviderScope scope;
    g_built = 0;
    scope.read(counterProvider)->value = 5;
    EXPECT_EQ(scope.read(counterProvider)->value, 5);
    EXPECT_EQ(g_built, 1);
    scope.reset();
    EXPECT_EQ(scope.read(counterProvider)->value, 0);
    EXPECT_EQ(g_built, 2);
}

TEST(ProviderScope, invalidate_rebuilds_one_value_and_leaves_overrides) {
    ProviderScope scope;
    g_built = 0;
    scope.read(counterProvider)->value = 5;
    auto c = std::make_shared<Counter>();
    c->value = 9;
    scope.overrideWith(mustOverride, c);
    scope.invalidate(counterProvider);
    scope.invalidate(mustOverride);
    // peek() is used because read() would build a new counter and hide whether the old one had
    // gone.
    EXPECT_EQ(scope.peek(counterProvider), nullptr);
    EXPECT_EQ(scope.read(counterProvider)->value, 0);
    EXPECT_EQ(g_built, 2);
    EXPECT_EQ(scope.read(mustOverride)->value, 9);
    QCoreApplication::processEvents();
}

TEST(ProviderScope, overrides_survive_reset_and_missing_values_are_null) {
    ProviderScope scope;
    // A failed read stores nothing in the scope, so a later read tries again.
    EXPECT_EQ(scope.read(mustOverride), nullptr);
    auto c = std::make_shared<Counter>();
    c->value = 9;
    scope.overrideWith(mustOverride, c);
    scope.reset();
    EXPECT_EQ(scope.read(mustOverride)->value, 9);
}

TEST(ProviderScope, widgets_find_the_nearest_scope) {
    QWidget root;
    auto* child = new QWidget(&root);
    ProviderScope scope;
    scope.attachTo(&root);
    EXPECT_EQ(ProviderScope::of(child), &scope);
}

TEST(StateNotifier, set_state_notifies) {
    StateNotifier<int> n(1);
    int seen = 0;
    // Sender and receiver share a thread, so the lambda runs inside setState() and needs no event
    // loop. It sees 4 rather than 1 because the new state is stored before changed() is emitted.
    QObject::connect(&n, &Notifier::changed, &n, [&] { seen = n.state(); });
    n.setState(4);
    EXPECT_EQ(seen, 4);
}

namespace {
// Counts living instances through the pointer it is given: plus one when built, minus one when
// destroyed. make_shared builds it in place, so no copy upsets the count.
struct Tracked {
    explicit Tracked(int* alive) : alive_(alive) { ++*alive_; }
    ~Tracked() { --*alive_; }
    int* alive_;
};
int g_trackedAlive = 0;
const Provider<Tracked> accountValue{"accountValue", [](ProviderScope&) { return std::make_shared<Tracked>(&g_trackedAlive); }};
const Provider<Tracked> processValue{"processValue", [](ProviderScope&) { return std::make_shared<Tracked>(&g_trackedAlive); },
                                     ProviderLife::process};
// Declared with the default account life, so only the keepOnReset() call in the test below carries
// it through a reset.
const Provider<Tracked> keptValue{"keptValue", [](ProviderScope&) { return std::make_shared<Tracked>(&g_trackedAlive); }};
}  // namespace

TEST(ProviderScope, a_reset_keeps_process_values_and_releases_the_others_after_the_current_task) {
    g_trackedAlive = 0;
    ProviderScope scope;
    scope.keepOnReset(keptValue);
    Tracked* dropped = scope.read(accountValue);
    Tracked* process = scope.read(processValue);
    Tracked* kept = scope.read(keptValue);
    const quint64 before = scope.generation();
    scope.reset();
    EXPECT_EQ(scope.generation(), before + 1);
    // Gone from the scope at once, alive until the event loop runs.
    EXPECT_EQ(scope.peek(accountValue), nullptr);
    // The reset moved one of the three values out of the map, but the posted task still holds it.
    // The next read builds a fourth, and processEvents() then frees the old one: 3, 4, 3.
    EXPECT_EQ(g_trackedAlive, 3);
    EXPECT_NE(scope.read(accountValue), nullptr);
    EXPECT_EQ(g_trackedAlive, 4);
    QCoreApplication::processEvents();
    EXPECT_EQ(g_trackedAlive, 3) << "the dropped value was not released";
    (void)dropped;
    EXPECT_EQ(scope.read(processValue), process);
    EXPECT_EQ(scope.read(keptValue), kept);
}

TEST(ProviderScope, the_root_object_is_the_first_one_attached) {
    QWidget root;
    QWidget other;
    ProviderScope scope;
    EXPECT_EQ(scope.rootObject(), nullptr);
    scope.attachTo(&root);
    // The second attach also marks `other` for ProviderScope::of, but leaves the remembered root
    // object alone.
    scope.attachTo(&other);
    EXPECT_EQ(scope.rootObject(), &root);
}

namespace {
// A value that unhooks itself from another value of its scope as it goes.
struct Unhooking {
    // Not owned: the scope owns this value and is still intact while its destructor empties the
    // map.
    ProviderScope* scope = nullptr;
    ~Unhooking() {
        if (scope) scope->read(counterProvider)->value = -1;
    }
};
int g_unhooked = 0;
const Provider<Unhooking> unhookingProvider{"unhooking", [](ProviderScope& s) {
                                                auto v = std::make_shared<Unhooking>();
                                                v->scope = &s;
                                                ++g_unhooked;
                                                return v;
                                            }};
}  // namespace

TEST(ProviderScope, a_value_that_reads_its_scope_while_the_scope_goes_finds_it_whole) {
    // Several values each way round, so that in the teardown some readers go
    // before and some after the value they read.
    for (int round = 0; round < 20; ++round) {
        auto scope = std::make_unique<ProviderScope>();
        g_built = 0;
        g_unhooked = 0;
        scope->read(unhookingProvider);
        scope->read(counterProvider)->value = 3;
        // This is unique_ptr's reset, which destroys the scope, not ProviderScope::reset(). The
        // map is emptied before its values go, so the read in ~Unhooking builds a second counter:
        // g_built goes from 1 to 2, and the destructor's loop clears that one in its next round.
        scope.reset();  // must neither crash nor leak: a counter rebuilt here goes too
        EXPECT_EQ(g_unhooked, 1);
        EXPECT_LE(g_built, 2);
    }
}

TEST(ProviderScope, a_nested_scope_overrides_for_its_widgets_and_reads_the_rest_from_outside) {
    ProviderScope outer;
    g_built = 0;
    outer.read(counterProvider)->value = 3;
    QWidget page;
    // Declared after its parent so that it is destroyed first; otherwise the page would try to
    // delete an object on the stack. The page also deletes the inner scope, before `outer` goes.
    QWidget child(&page);
    ProviderScope* inner = ProviderScope::nested(&outer, &page);
    inner->attachTo(&page);
    auto own = std::make_shared<Counter>();
    own->value = 7;
    inner->overrideWith(mustOverride, own);

    EXPECT_EQ(ProviderScope::of(&child), inner);
    EXPECT_EQ(inner->read(counterProvider), outer.read(counterProvider)) << "not built again inside";
    EXPECT_EQ(g_built, 1);
    EXPECT_EQ(inner->read(mustOverride)->value, 7);
    EXPECT_EQ(outer.peek(mustOverride), nullptr) << "the page's own value stays inside";
    EXPECT_EQ(outer.read(mustOverride), nullptr);
}

TEST(ProviderScope, a_nested_scope_drops_the_outer_value_and_answers_with_the_outer_root) {
    ProviderScope outer;
    QWidget rootView;
    outer.attachTo(&rootView);
    g_built = 0;
    QWidget page;
    QWidget child(&page);
    auto* inner = ProviderScope::nested(&outer, &page);
    inner->attachTo(&page);
    // The inner scope has no slot for the counter, so this read builds it in `outer`, and the
    // invalidate takes the same way out. The read after that builds the second one.
    inner->read(counterProvider)->value = 4;
    inner->invalidate(counterProvider);
    QCoreApplication::processEvents();
    EXPECT_EQ(outer.read(counterProvider)->value, 0) << "the invalidate from inside reached the value";
    EXPECT_EQ(g_built, 2);
    EXPECT_EQ(inner->rootObject(), &rootView) << "a page is no root view";
}
