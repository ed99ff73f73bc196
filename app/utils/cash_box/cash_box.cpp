#include "utils/cash_box/cash_box.h"

#include "provider/app_wide/app_state_providers.h"
#include "services/printer/kelo_printer_manager.h"

#include <QLoggingCategory>

#include <exception>

Q_LOGGING_CATEGORY(lcCashBox, "kelo.cashbox")

namespace kelo {

namespace {

void cashBoxFailed(const QString& error) { qCWarning(lcCashBox).noquote() << "openDrawerError:" << error; }

}  // namespace

void openCashBox(ProviderScope* ref) {
    try {
        ProviderScope* scope = ref ? ref : ProviderScope::root();
        if (!scope) return cashBoxFailed(QStringLiteral("no app-wide state"));
        if (!scope->read(accountPermRpProvider)->has(kCashDrawerPermission)) return;
        PrintTaskProcessor* tasks = scope->read(keloPrinterManager)->printTaskProcessor();
        if (!tasks) return cashBoxFailed(QStringLiteral("the print engine is not started"));
        tasks->newTask({}, {.cashDrawerOpen = true}).then(tasks, [](const Result<void>& queued) {
            if (!queued) cashBoxFailed(queued.error().message);
        });
    } catch (const std::exception& e) {
        cashBoxFailed(QString::fromUtf8(e.what()));
    }
}

}  // namespace kelo
