#pragma once
// The desk detail holder: the open order of the desk in service. fetch()
// loads it (nothing while a load runs or when no desk is served), drops the
// sale's member first unless told not to, and after a load with a service
// fee loads the desk's fees for the desk detail 200 ms later.
#include "pages/desk/api/desk_models.h"
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "utils/future.h"

#include <QPointer>

#include <functional>

namespace kelo {

class TimerSource;

class DeskDetailRepository : public StateNotifier<DeskOrderDetail> {
    Q_OBJECT
public:
    explicit DeskDetailRepository(ProviderScope& scope);

    static constexpr int kServiceFeeDelayMs = 200;

    struct FetchArgs {
        bool fetchServiceFee = false;
        bool notClearMember = false;
    };
    // True when the detail was loaded.
    Future<bool> fetch(FetchArgs args);
    Future<bool> fetch() { return fetch(FetchArgs{}); }
    bool isLoading() const { return loading_; }

    TimerSource* timers = nullptr;  // nullptr: the shared Qt timers

private:
    ProviderScope& scope_;
    bool loading_ = false;
};

inline const Provider<DeskDetailRepository> deskDetailRepositoryProvider{
    "deskDetailRepository", [](ProviderScope& s) { return std::make_shared<DeskDetailRepository>(s); }};

}  // namespace kelo
