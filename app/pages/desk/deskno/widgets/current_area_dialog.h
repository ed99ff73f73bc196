#pragma once
// The current-area editor: moves the area the desk-number page shows to
// another floor and renames it, saved at once on Confirm. The floor manager
// can be opened from it. It closes without a result:
//
//   CurrentAreaEditorDialog::show(this);
#include "pages/desk/deskno/state/deskno_floor_ls.h"
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_select.h"

#include <QPointer>
#include <QString>

class QHBoxLayout;

namespace kelo {

class KeloButton;
class KeloFormInput;
class KeloFormItem;
class ProviderScope;

class CurrentAreaEditorDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    static constexpr int dialogWidth = 780;
    static constexpr int dialogHeight = 270;

    explicit CurrentAreaEditorDialog(ProviderScope& scope, QWidget* parent = nullptr);
    static Future<DialogResult> show(const QWidget* context);

    KeloFormSelect* floorSelect() const { return floorSelect_.data(); }
    KeloFormInput* nameInput() const { return name_; }
    KeloButton* floorManagerButton() const { return floorManager_; }
    KeloButton* refreshButton() const { return refresh_; }
    KeloDialogFooter* footer() const { return footer_; }
    qint64 chosenFloorId() const { return floorId_; }
    // What Confirm does.
    void confirm();

private:
    void rebuildFloors();
    // The texts of the widgets there are, in the language now shown.
    void retext();

    ProviderScope& scope_;
    QPointer<DeskNoFloorLs> floors_;
    qint64 floorId_ = -1;  // -1 until a floor is chosen
    QString nameText_;  // empty until typed
    QHBoxLayout* floorSlot_ = nullptr;
    QPointer<KeloFormSelect> floorSelect_;
    KeloFormInput* name_ = nullptr;
    KeloDialogHeader* header_ = nullptr;
    KeloFormItem* floorItem_ = nullptr;
    KeloFormItem* nameItem_ = nullptr;
    KeloButton* floorManager_ = nullptr;
    KeloButton* refresh_ = nullptr;
    KeloDialogFooter* footer_ = nullptr;
    bool saving_ = false;
};

}  // namespace kelo
