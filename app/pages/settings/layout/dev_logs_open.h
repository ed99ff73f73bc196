#pragma once
// Whether the developer logs are unlocked: never saved, false at every start.
// The about page sets it; the settings menu shows its Logs entry while it
// holds true.
#include "provider/notifier.h"
#include "provider/provider_scope.h"

#include <memory>

namespace kelo {

class DevLogsOpen : public StateNotifier<bool> {
    Q_OBJECT
public:
    DevLogsOpen() : StateNotifier(false) {}
};

inline const Provider<DevLogsOpen> devLogsOpenProvider{
    "devLogsOpenProvider", [](ProviderScope&) { return std::make_shared<DevLogsOpen>(); }};

}  // namespace kelo
