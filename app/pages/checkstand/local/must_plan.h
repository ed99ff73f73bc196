#pragma once
// Whether the store's required items are still missing from the sale: the
// checkout paths (the bag's pay button, quick pay, a parked order taken to
// checkout) go on only while this is false.
#include "provider/notifier.h"
#include "provider/provider_scope.h"

namespace kelo {

class MustPlanRequire : public StateNotifier<bool> {
public:
    MustPlanRequire() : StateNotifier(false) {}
};

inline const Provider<MustPlanRequire> mustPlanRequireProvider{
    "mustPlanRequireProvider", [](ProviderScope&) { return std::make_shared<MustPlanRequire>(); },
    ProviderLife::process};

}  // namespace kelo
