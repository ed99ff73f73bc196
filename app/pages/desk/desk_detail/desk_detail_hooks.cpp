/*
 * Builds the default hooks, whose callbacks reach the desk API and the printer manager only when
 * called.
 */
#include "pages/desk/desk_detail/desk_detail_hooks.h"

#include "pages/desk/api/desk_console_api.h"
#include "services/printer/kelo_printer_manager.h"

#include <QPointer>

namespace kelo {

std::shared_ptr<DeskDetailHooks> DeskDetailHooks::defaults(ProviderScope& scope) {
    auto hooks = std::make_shared<DeskDetailHooks>();
    hooks->deskOpen = [](qint64 diningNum, qint64 deskId, const QString& remark) {
        // The API takes the desk id first, the hook the number of diners.
        return DeskConsoleApi().deskOpen(deskId, diningNum, 0, remark, 0).map([](const ApiOutcome<BaseApiModel>& r) {
            return r.taken() != nullptr;
        });
    };
    QPointer<ProviderScope> ref(&scope);
    // Without a scope or an existing printer manager the id is empty; peek creates none.
    hooks->cashierEquipmentId = [ref] {
        KeloPrinterManager* printer = ref ? ref->peek(keloPrinterManager) : nullptr;
        return printer ? printer->cashierEquipmentId() : QString();
    };
    return hooks;
}

}  // namespace kelo

#include "moc_desk_detail_hooks.cpp"
