#include "pages/desk/deskno/widgets/batch_add_dialog.h"

#include "pages/desk/deskno/state/deskno_batch_add.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_navigator.h"

using namespace Qt::StringLiterals;

namespace kelo {

DeskNoBatchAddDialog::DeskNoBatchAddDialog(ProviderScope& scope, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), scope_(scope) {
    setObjectName(u"DeskNoBatchAddDialog"_s);
}

DeskNoBatchAddDialog::~DeskNoBatchAddDialog() = default;

Future<DialogResult> DeskNoBatchAddDialog::show(const QWidget* context) {
    return toDialogResult(KeloNavigator::showDialog(context, new DeskNoBatchAddDialog(*ProviderScope::of(context))));
}

void DeskNoBatchAddDialog::confirm() {}
void DeskNoBatchAddDialog::goBack() {}
void DeskNoBatchAddDialog::showPage(const QString& page) { page_ = page; }

}  // namespace kelo
