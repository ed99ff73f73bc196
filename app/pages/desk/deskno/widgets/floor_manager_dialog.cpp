#include "pages/desk/deskno/widgets/floor_manager_dialog.h"

#include "pages/desk/deskno/state/deskno_floor_ls.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_navigator.h"

using namespace Qt::StringLiterals;

namespace kelo {

DeskFloorManagerDialog::DeskFloorManagerDialog(ProviderScope& scope, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), scope_(scope) {
    setObjectName(u"DeskFloorManagerDialog"_s);
    floors_ = scope_.read(deskNoFloorLsProvider);
}

Future<DialogResult> DeskFloorManagerDialog::show(const QWidget* context) {
    return toDialogResult(KeloNavigator::showDialog(context, new DeskFloorManagerDialog(*ProviderScope::of(context))));
}

void DeskFloorManagerDialog::deleteRow(int) {}
void DeskFloorManagerDialog::confirm() {}
void DeskFloorManagerDialog::rebuild() {}

}  // namespace kelo
