#pragma once
// The desk editor: adds one desk ("add", from the page's Add Table tile) or
// edits or deletes one ("edit", from a tile's edit icon). Its entries are the
// DeskNoEditor request, which outlives the dialog; the opener fills it first:
//
//   scope->read(deskNoEditorProvider)->reset();          // or ->set(deskNoEditorOf(desk))
//   DeskNoEditorDialog::show(this, DeskNoEditorDialog::Mode::add);
#include "router/navigator.h"
#include "utils/future.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>

class QLabel;

namespace kelo {

class DeskNoEditor;
class KeloButton;
class KeloFormInput;
class KeloFormItem;
class KeloFormSelect;
class KeloRadioCircle;
class ProviderScope;
class StoreDeskAreaLs;

class DeskNoEditorDialog : public KeloDialogLayout {
    Q_OBJECT
public:
    enum class Mode { add, edit };
    static constexpr int dialogWidth = 780;
    static constexpr int dialogHeight = 466;

    DeskNoEditorDialog(ProviderScope& scope, Mode mode, QWidget* parent = nullptr);
    static Future<DialogResult> show(const QWidget* context, Mode mode);

    Mode mode() const { return mode_; }
    KeloFormInput* nameInput() const { return name_; }
    KeloFormSelect* areaSelect() const { return area_; }
    KeloButton* addAreaButton() const { return addArea_; }
    KeloButton* refreshButton() const { return refresh_; }
    KeloFormInput* capacityInput() const { return capacity_; }
    KeloRadioCircle* enabledRadio() const { return enabled_; }
    KeloRadioCircle* disabledRadio() const { return disabled_; }
    QWidget* enabledChoice() const { return enabledChoice_; }
    QWidget* disabledChoice() const { return disabledChoice_; }
    KeloButton* deleteButton() const { return delete_; }
    KeloDialogFooter* footer() const { return footer_; }

    void confirm();
    void askDelete();

private:
    void build();
    // A new language on the widgets there are: what is typed, the focus and
    // an open area menu stay.
    void retext();
    void rebuildAreas();
    void showStatus();

    ProviderScope& scope_;
    Mode mode_;
    QPointer<DeskNoEditor> editor_;
    QPointer<StoreDeskAreaLs> areas_;
    KeloDialogHeader* header_ = nullptr;
    KeloFormItem* nameItem_ = nullptr;
    KeloFormItem* areaItem_ = nullptr;
    KeloFormItem* capacityItem_ = nullptr;
    KeloFormItem* statusItem_ = nullptr;
    QLabel* capacityNote_ = nullptr;
    QLabel* statusNote_ = nullptr;
    KeloFormInput* name_ = nullptr;
    KeloFormSelect* area_ = nullptr;
    KeloButton* addArea_ = nullptr;
    KeloButton* refresh_ = nullptr;
    KeloFormInput* capacity_ = nullptr;
    KeloRadioCircle* enabled_ = nullptr;
    KeloRadioCircle* disabled_ = nullptr;
    QWidget* enabledChoice_ = nullptr;
    QWidget* disabledChoice_ = nullptr;
    KeloButton* delete_ = nullptr;
    KeloDialogFooter* footer_ = nullptr;
};

}  // namespace kelo
