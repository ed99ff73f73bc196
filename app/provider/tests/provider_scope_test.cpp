#include "provider/notifier.h"
#include "provider/provider_scope.h"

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

TEST(ProviderScope, overrides_survive_reset_and_missing_values_are_null) {
    ProviderScope scope;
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
    QObject::connect(&n, &Notifier::changed, &n, [&] { seen = n.state(); });
    n.setState(4);
    EXPECT_EQ(seen, 4);
}
