#pragma once
// The area manager: the floors on the left, the areas of the chosen floor on
// the right as an editable table. Deleting and pinning a saved area go to the
// back-end at once (after a question); new areas and new names, of every
// floor, are sent together on Confirm. The dialog always closes without a
// result; the opener reloads what it shows:
//
//   DeskAreaManagerDialog::show(this).then(this, [this](DialogResult) { reloadAreas(); });
#include "pages/desk/deskno/state/deskno_area_manage.h"
#include "pages/desk/deskno/state/deskno_floor_ls.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QList>
#include <QPointer>

class QVBoxLayout;

namespace kelo {

class KeloButton;
class KeloKeyedChildren;
class KeloTable;
class KeloTableModel;
class KeloTapArea;
class ProviderScope;

class DeskAreaManagerDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 782;
    static constexpr int dialogHeight = 580;

    explicit DeskAreaManagerDialog(ProviderScope& scope, QWidget* parent = nullptr);
    ~DeskAreaManagerDialog() override;
    // Opens the dialog over the page of `context`; it closes without a result.
    static Future<DialogResult> show(const QWidget* context);

    DeskAreaManageRepository* repository() const { return repo_; }
    KeloTable* table() const { return table_; }
    KeloButton* addButton() const { return add_; }
    KeloDialogFooter* footer() const { return footer_; }
    const QList<KeloTapArea*>& floorCells() const { return floorCells_; }
    // The links of row `index`.
    void pinRow(int index);
    void deleteRow(int index);
    void confirm();

private:
    void rebuildFloors();
    void rebuildTable();
    // A language switch: the rows' links and the header in the new texts,
    // on the widgets there are.
    void retext();

    ProviderScope& scope_;
    QPointer<DeskAreaManageRepository> repo_;
    QPointer<CurrentFloorId> floorId_;
    QVBoxLayout* floorColumn_ = nullptr;
    KeloKeyedChildren* floorKeyed_ = nullptr;  // a cell per floor, keyed by its id
    QList<KeloTapArea*> floorCells_;
    KeloTableModel* rows_ = nullptr;
    KeloTable* table_ = nullptr;
    KeloButton* add_ = nullptr;
    KeloDialogHeader* header_ = nullptr;
    KeloDialogFooter* footer_ = nullptr;
    bool confirming_ = false;
};

}  // namespace kelo
