/*
 * Holds the table now served and mirrors it into the sale. A set() replaces this holder's record
 * and then the sale's, while reset() queues the same two steps with an empty record. The last
 * function gives the service-fee code this holder through two callbacks that look it up in the
 * scope.
 */
#include "pages/desk/desk_detail/desk_in_service.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "utils/json/model.h"

#include <QMetaObject>

namespace kelo {

namespace {

// A record written and read back, as the table's own record would come from the back-end.
AssistantDeskItem copyOf(const AssistantDeskItem& item) {
    Result<AssistantDeskItem> copy = json::copy(item);
    // A record that fails the round trip is taken by plain copy instead.
    return copy ? *copy : item;
}

}  // namespace

DeskInService::DeskInService(ProviderScope& scope) : StateNotifier<AssistantDeskItem>(AssistantDeskItem::none()), scope_(&scope) {}

void DeskInService::handToSale(const AssistantDeskItem& item) {
    if (!scope_) return;
    if (CheckStandNotifier* sale = scope_->read(checkStandNotifierRiver)) {
        sale->deskInService = copyOf(item);
        emit sale->changed();
    }
}

void DeskInService::set(const AssistantDeskItem& item) {
    setState(copyOf(item));
    handToSale(item);
}

void DeskInService::reset() {
    // With this holder as context, the queued call is dropped if the holder is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            setState(AssistantDeskItem::none());
            handToSale(state());
        },
        Qt::QueuedConnection);
}

std::shared_ptr<DeskServiceFeeEnv> deskServiceFeeEnvOfDeskInService(ProviderScope& scope) {
    std::shared_ptr<DeskServiceFeeEnv> env = DeskServiceFeeEnv::fromScope(scope);
    // The callbacks may outlive the scope; they then find no holder and answer with an empty
    // table.
    QPointer<ProviderScope> ref(&scope);
    // Read at each call: a sign-out makes the holder anew.
    auto served = [ref]() -> DeskInService* { return ref ? ref->read(deskInServiceProvider) : nullptr; };
    env->deskInService = [served] {
        DeskInService* desk = served();
        return desk ? desk->state() : AssistantDeskItem::none();
    };
    env->onDeskChanged = [served](QObject* receiver, std::function<void()> fn) {
        if (DeskInService* desk = served()) QObject::connect(desk, &Notifier::changed, receiver, std::move(fn));
    };
    return env;
}

}  // namespace kelo

#include "moc_desk_in_service.cpp"
