#pragma once
// The store's printer list as the custom item dialog watches it. The printer
// settings area replaces this file and keeps the names; until then the list
// is whatever its owner set (empty at start).
#include "provider/notifier.h"
#include "provider/provider_scope.h"
#include "services/printer/model/kelo_printer_api_models.h"
#include "utils/seam.h"

#include <QList>

namespace kelo {

class PrinterLsRp : public StateNotifier<QList<BrandPrinterList>> {
public:
    PrinterLsRp() : StateNotifier(QList<BrandPrinterList>{}) {}
    void set(const QList<BrandPrinterList>& printers) { setState(printers); }
};

inline const seam::StandIn printerLsRpStandIn{"printerLsRpProvider", "pages/checkstand", "printer settings"};

inline const Provider<PrinterLsRp> printerLsRpProvider{
    "printerLsRpProvider", [](ProviderScope&) { return std::make_shared<PrinterLsRp>(); }};

}  // namespace kelo
