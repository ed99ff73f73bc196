#include "pages/desk/deskno/widgets/area_manager_dialog.h"

#include "pages/desk/deskno/state/deskno_area_manage.h"
#include "pages/desk/deskno/state/deskno_floor_ls.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_navigator.h"

using namespace Qt::StringLiterals;

namespace kelo {

DeskAreaManagerDialog::DeskAreaManagerDialog(ProviderScope& scope, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), scope_(scope) {
    setObjectName(u"DeskAreaManagerDialog"_s);
}

DeskAreaManagerDialog::~DeskAreaManagerDialog() = default;

Future<DialogResult> DeskAreaManagerDialog::show(const QWidget* context) {
    return toDialogResult(KeloNavigator::showDialog(context, new DeskAreaManagerDialog(*ProviderScope::of(context))));
}

void DeskAreaManagerDialog::pinRow(int) {}
void DeskAreaManagerDialog::deleteRow(int) {}
void DeskAreaManagerDialog::confirm() {}
void DeskAreaManagerDialog::rebuildFloors() {}
void DeskAreaManagerDialog::rebuildTable() {}

}  // namespace kelo
