#pragma once
// The floor manager: the store's floors as an editable table. Deleting a saved
// floor goes to the back-end at once (after a question); new floors and new
// numbers are sent together on Confirm, which closes the dialog with 1 once
// every call succeeded. Cancel and the close icon close it without a result,
// after which the opener drops the rows added and not saved:
//
//   DeskNoFloorLs* floors = scope->read(deskNoFloorLsProvider);
//   floors->fetch().then(this, [this, floors](bool) {
//       DeskFloorManagerDialog::show(this).then(this, [floors](DialogResult r) {
//           if (r != 1) floors->invalidDataDrop();
//       });
//   });
#include "pages/desk/deskno/state/deskno_floor_ls.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>

namespace kelo {

class KeloButton;
class KeloTable;
class KeloTableModel;
class ProviderScope;

class DeskFloorManagerDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 780;
    static constexpr int dialogHeight = 580;

    explicit DeskFloorManagerDialog(ProviderScope& scope, QWidget* parent = nullptr);
    // Opens the dialog over the page of `context`; 1 after a successful confirm.
    static Future<DialogResult> show(const QWidget* context);

    KeloTable* table() const { return table_; }
    KeloButton* addButton() const { return add_; }
    KeloDialogFooter* footer() const { return footer_; }
    // The Delete link of row `index`: a saved floor is asked about first.
    void deleteRow(int index);
    // What Confirm does.
    void confirm();

private:
    void rebuild();
    // The texts of the widgets there are, in the language now shown.
    void retext();

    ProviderScope& scope_;
    QPointer<DeskNoFloorLs> floors_;
    KeloTableModel* rows_ = nullptr;
    KeloTable* table_ = nullptr;
    KeloButton* add_ = nullptr;
    KeloDialogHeader* header_ = nullptr;
    KeloDialogFooter* footer_ = nullptr;
    bool confirming_ = false;
};

}  // namespace kelo
