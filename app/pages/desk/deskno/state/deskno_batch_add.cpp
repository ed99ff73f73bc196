#include "pages/desk/deskno/state/deskno_batch_add.h"

#include "pages/desk/deskno/state/deskno_reload.h"

namespace kelo {

DeskNoBatchAdd::DeskNoBatchAdd(ProviderScope& scope) : scope_(scope) {}

void DeskNoBatchAdd::setArea(qint64 areaId, const QString& areaName) {
    form_.areaId = areaId;
    form_.areaName = areaName;
}

bool DeskNoBatchAdd::batchListCreate() { return false; }
void DeskNoBatchAdd::adjustStartNum() {}
void DeskNoBatchAdd::adjustEndNum() {}
void DeskNoBatchAdd::toggleExcludeDigit(qint64) {}
void DeskNoBatchAdd::deskNoEdit(int, const QString&, const QString&) {}
void DeskNoBatchAdd::deskNoDelete(qint64) {}
Future<bool> DeskNoBatchAdd::deskNoSubmit() { return Future<bool>::ready(false); }
void DeskNoBatchAdd::forceUpdate() { setState(state()); }

}  // namespace kelo
