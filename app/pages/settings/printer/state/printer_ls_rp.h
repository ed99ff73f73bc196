#pragma once
// The store's printers as this terminal sees them, and the one way in which
// a printer is changed on the back-end: rename, enable or disable, add, edit,
// delete and clear a cloud printer's queue. It mirrors the print engine's
// list; a rename or status change edits the engine's own row, so printing
// uses it at once, and the other changes have the engine reload its list.
//
//   PrinterLsRp* printers = scope.read(printerLsRpProvider);
//   printers->handlePrinterOperate(PrinterOperateType::status, qint64(0), row).then(this, [](bool ok) { ... });
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "services/printer/kelo_printer_api.h"
#include "services/printer/kelo_printer_manager.h"
#include "services/printer/model/kelo_printer_api_models.h"
#include "utils/future.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>
#include <variant>

namespace kelo {

// `delete_` is the delete operation (a keyword in C++).
enum class PrinterOperateType { reName, status, add, edit, delete_, clearQueue };

// What an operation takes: the new name (reName), the new status (status),
// the configuration (add, edit) or nothing (delete, clearQueue).
using PrinterOperateValue = std::variant<std::monostate, QString, qint64, BrandPrinter>;

class PrinterLsRp : public StateNotifier<QList<BrandPrinterList>> {
public:
    // Installs update() as the engine's list listener and starts a fetch.
    explicit PrinterLsRp(ProviderScope& scope);

    // Has the engine load its list (every page) and publishes it.
    Future<bool> fetch();
    // Publishes the engine's current list.
    void update();

    // True when the operation succeeded. A call while another runs returns
    // false at once and sends nothing. The row is required for reName,
    // status, delete and clearQueue.
    Future<bool> handlePrinterOperate(PrinterOperateType type, const PrinterOperateValue& value,
                                      const std::optional<BrandPrinterList>& printer = std::nullopt);
    bool operating() const { return operating_; }

    // A printer's full configuration; none on a refusal or without data.
    Future<std::optional<BrandPrinter>> printerConfigGet(qint64 id);
    // Set while an edit fetches its configuration (the edit flow's guard).
    bool configFetching() const { return configFetching_; }
    void setConfigFetching(bool on) { configFetching_ = on; }

    qint64 storeId() const { return storeId_; }
    KeloPrinterManager* manager() const { return manager_; }

private:
    // A save (an add or an edit) whose answer was lost is read back: the
    // printer new since the send (an edit: the printer itself) holding all it
    // sent says it was saved; else the cashier is told it is unknown, and the
    // same save asked again reads first and goes only when it is not there.
    Future<bool> printerSave(BrandPrinter printer);
    Future<bool> sendSave(const BrandPrinter& printer);
    Future<bool> reloadManager();
    // A change whose answer was lost sets what it names: the list read again
    // settles it when it `shows` the change on the printer `id` (its row, or
    // none when gone); else the cashier is told it is not confirmed.
    void settleByList(qint64 id, std::function<bool(const BrandPrinterList*)> shows, std::function<void(bool)> finish);
    void editRow(qint64 id, const std::function<void(BrandPrinterList&)>& edit);

    QPointer<KeloPrinterManager> manager_;
    KeloPrinterApi api_;
    qint64 storeId_ = 0;
    bool operating_ = false;
    bool configFetching_ = false;
    struct LostSave {
        BrandPrinter printer;                // as sent, its store set
        std::optional<QSet<qint64>> before;  // the printers listed when it was sent (none for Bluetooth)
    };
    std::optional<LostSave> lostSave_;
};

inline const Provider<PrinterLsRp> printerLsRpProvider{
    "printerLsRpProvider", [](ProviderScope& s) { return std::make_shared<PrinterLsRp>(s); }};

}  // namespace kelo
