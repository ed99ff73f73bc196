#pragma once
// The table in service, app-wide: the desk panel's tile, a reservation's
// table or the last load of the table's order. set() keeps a copy of its own
// and hands the sale another, so a caller changing its record afterwards
// changes neither; reset() empties both one event later, so whoever resets
// and reads in the same event still sees the table it left.
#include "pages/desk/api/desk_models.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"

#include <QPointer>

#include <memory>

namespace kelo {

class DeskServiceFeeEnv;

class DeskInService : public StateNotifier<AssistantDeskItem> {
    Q_OBJECT
public:
    explicit DeskInService(ProviderScope& scope);

    void set(const AssistantDeskItem& item);
    void reset();

private:
    void handToSale(const AssistantDeskItem& item);
    QPointer<ProviderScope> scope_;
};

inline const Provider<DeskInService> deskInServiceProvider{
    "deskInService", [](ProviderScope& s) { return std::make_shared<DeskInService>(s); }};

// The service-fee holders' surroundings with this holder as their desk in
// service. The sale's copy, which their own module reads by default, is
// emptied when the menu page closes while the table is still served: its
// screen, the fee button and the timer would then ask about no table.
// Start-up installs it, since the fee module cannot link this one.
std::shared_ptr<DeskServiceFeeEnv> deskServiceFeeEnvOfDeskInService(ProviderScope& scope);

}  // namespace kelo
