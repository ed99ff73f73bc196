#include "pages/desk/desk_detail/desk_in_service.h"

#include "pages/checkstand/local/check_stand_notifier.h"
#include "utils/json/model.h"

#include <QMetaObject>

namespace kelo {

namespace {

// A record written and read back, as the table's own record would come from the back-end.
AssistantDeskItem copyOf(const AssistantDeskItem& item) {
    Result<AssistantDeskItem> copy = json::copy(item);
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
    QMetaObject::invokeMethod(
        this,
        [this] {
            setState(AssistantDeskItem::none());
            handToSale(state());
        },
        Qt::QueuedConnection);
}

}  // namespace kelo

#include "moc_desk_in_service.cpp"
