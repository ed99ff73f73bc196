#include "pages/desk/deskno/widgets/current_area_dialog.h"

#include "pages/desk/deskno/state/deskno_floor_ls.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_navigator.h"

using namespace Qt::StringLiterals;

namespace kelo {

CurrentAreaEditorDialog::CurrentAreaEditorDialog(ProviderScope& scope, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), scope_(scope) {
    setObjectName(u"CurrentAreaEditorDialog"_s);
    floors_ = scope_.read(deskNoFloorLsProvider);
}

Future<DialogResult> CurrentAreaEditorDialog::show(const QWidget* context) {
    return toDialogResult(KeloNavigator::showDialog(context, new CurrentAreaEditorDialog(*ProviderScope::of(context))));
}

void CurrentAreaEditorDialog::confirm() {}
void CurrentAreaEditorDialog::rebuildFloors() {}

}  // namespace kelo
