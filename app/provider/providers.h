#pragma once
// Providers of the application core. More join them as their subsystems land.
#include "provider/provider_scope.h"
#include "utils/preference_store.h"

namespace kelo {

// The preference store; start-up overrides it with the opened store.
inline const Provider<PreferenceStore> sharedPreferencesProvider{"sharedPreferences", nullptr};

}  // namespace kelo
