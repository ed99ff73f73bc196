#include "pages/desk/desk_detail/desk_detail_repository.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/settlement/flow/timer_source.h"

namespace kelo {

DeskDetailRepository::DeskDetailRepository(ProviderScope& scope) : scope_(scope) {}

Future<bool> DeskDetailRepository::fetch(FetchArgs args) {
    DeskServiceFeeEnv* env = scope_.read(deskServiceFeeEnvProvider);
    if (!env || loading_) return Future<bool>::ready(false);
    const qint64 deskId = env->deskInService ? env->deskInService().id : 0;
    if (deskId < 1) return Future<bool>::ready(false);
    if (!args.notClearMember)
        if (CheckStandNotifier* sale = scope_.read(checkStandNotifierRiver)) (void)sale->memberClear();
    loading_ = true;
    Promise<bool> done;
    QPointer<ProviderScope> scopeRef(&scope_);
    env->api().deskOrderDetail(deskId).then(this, [this, args, done, scopeRef](const Result<BaseApiModelEx<DeskOrderDetail>>& r) {
        loading_ = false;
        if (!r || r->code != 0 || !r->data) {
            done.resolve(false);
            return;
        }
        setState(*r->data);
        if (args.fetchServiceFee && state().servicePrice > 0) {
            TimerSource& clock = timers ? *timers : QtTimerSource::shared();
            clock.singleShot(kServiceFeeDelayMs, this, [scopeRef] {
                if (!scopeRef) return;
                if (DeskServiceFeeInfoRp* info = scopeRef->read(deskServiceFeeInfoRpProvider))
                    (void)info->fetch({.situation = service_fee_situation::deskDetail});
            });
        }
        done.resolve(true);
    });
    return done.future();
}

}  // namespace kelo
