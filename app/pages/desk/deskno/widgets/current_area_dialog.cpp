#include "pages/desk/deskno/widgets/current_area_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/deskno/state/deskno_area_edit.h"
#include "pages/desk/deskno/state/deskno_area_manage.h"
#include "pages/desk/deskno/state/deskno_page_state.h"
#include "pages/desk/deskno/widgets/deskno_dialog_parts.h"
#include "pages/desk/deskno/widgets/floor_manager_dialog.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_navigator.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// The labels' column: the English ones are longer.
int areaEditorLabelWidth() { return LocaleSettings::instance().currentLocale() == AppLocale::en ? 100 : 90; }

}  // namespace

CurrentAreaEditorDialog::CurrentAreaEditorDialog(ProviderScope& scope, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), scope_(scope) {
    setObjectName(u"CurrentAreaEditorDialog"_s);
    floors_ = scope_.read(deskNoFloorLsProvider);
    const auto& tr = t().desk.deskno.areaEditor;
    const AreaDeskListItem area = scope_.read(currentDeskNoAreaProvider)->state();
    DeskNoDialogFrame frame = deskNoDialogFrame(this, tr.title, [this] { confirm(); });
    header_ = frame.header;
    footer_ = frame.footer;
    const int labelWidth = areaEditorLabelWidth();

    DeskNoSelectRow floorRow = deskNoSelectRow(tr.floorManager, 100, false, tr.refresh);
    floorSlot_ = floorRow.slot;
    floorManager_ = floorRow.manage;
    floorManager_->setObjectName(u"areaEditorFloors"_s);
    connect(floorManager_, &KeloButton::tapped, this, [this] {
        if (!floors_) return;
        floors_->fetch().then(this, [this](bool) {
            // Its result is not used: the select follows the floor list.
            DeskFloorManagerDialog::show(this);
        });
    });
    refresh_ = floorRow.refresh;
    refresh_->setObjectName(u"areaEditorRefresh"_s);
    connect(refresh_, &KeloButton::tapped, this, [this] {
        if (floors_) (void)floors_->fetch();
    });
    frame.body->addSpacing(12);
    floorItem_ = new KeloFormItem({.label = tr.floor, .required = true, .width = 730, .height = 38, .labelWidth = labelWidth},
                                  floorRow.row);
    frame.body->addWidget(floorItem_);

    name_ = new KeloFormInput({.value = area.name, .size = {312, 38}, .placeholder = tr.areaNamePlaceholder,
                               .maxLength = kDeskAreaNameMax, .showCounter = true});
    name_->setObjectName(u"areaEditorName"_s);
    connect(name_, &KeloFormInput::changed, this, [this](const QString& text) { nameText_ = text; });
    nameItem_ = new KeloFormItem({.label = tr.areaName, .required = true, .width = 730, .height = 38, .labelWidth = labelWidth},
                                 name_);
    frame.body->addWidget(nameItem_);
    frame.body->addStretch(1);
    if (floors_) connect(floors_, &Notifier::changed, this, &CurrentAreaEditorDialog::rebuildFloors);
    rebuildFloors();
    // A language switch sets the texts of the widgets there are (the floors'
    // labels too): the name typed, its focus and the floor chosen stay.
    onLocaleChanged(this, [this](const Translations&) { retext(); });
}

void CurrentAreaEditorDialog::retext() {
    const auto& tr = t().desk.deskno.areaEditor;
    header_->setTitle(tr.title);
    for (auto [item, label] : {std::pair{floorItem_, tr.floor}, std::pair{nameItem_, tr.areaName}}) {
        item->setLabel(label);
        item->setLabelWidth(areaEditorLabelWidth());
    }
    floorManager_->setText(tr.floorManager.trimmed());
    refresh_->setText(tr.refresh);
    name_->setPlaceholder(tr.areaNamePlaceholder);
    rebuildFloors();
}

Future<DialogResult> CurrentAreaEditorDialog::show(const QWidget* context) {
    return toDialogResult(KeloNavigator::showDialog(context, new CurrentAreaEditorDialog(*ProviderScope::of(context))));
}

void CurrentAreaEditorDialog::rebuildFloors() {
    QList<KeloFormSelectOption> options;
    if (floors_)
        for (const AreaFloorListItem& f : floors_->state())
            options.append({.label = t().desk.deskno.areaEditor.floorOption(QString::number(f.name.value_or(0))), .value = f.id});
    const qint64 own = scope_.read(currentDeskNoAreaProvider)->state().floorId;
    const qint64 shown = floorId_ > 0 ? floorId_ : own;
    // Made once: an answer of the floors sets its options in place, so a
    // menu open while Refresh or the floor manager answers stays open and
    // the floor chosen stays while it is offered; a chosen floor removed is
    // no choice (the area's own floor shows, and stays).
    if (floorSelect_) {
        if (deskNoShowChoices(floorSelect_, options, shown, own).toLongLong() != shown) floorId_ = -1;
        return;
    }
    floorSelect_ = new KeloFormSelect({.options = options, .value = shown, .size = {312, 38}, .resetOnValueChange = true});
    floorSelect_->setObjectName(u"areaEditorFloor"_s);
    connect(floorSelect_, &KeloFormSelect::changed, this, [this](const QVariant& value, const QVariant&) {
        floorId_ = value.toLongLong();
    });
    floorSlot_->addWidget(floorSelect_);
}

void CurrentAreaEditorDialog::confirm() {
    if (saving_) return;
    // Floors added in the floor manager and not saved have negative ids: no choice.
    const bool floorChosen = floorId_ > 0;
    if (nameText_.isEmpty() && !floorChosen) {
        KeloNavigator::pop(this);
        return;
    }
    CurrentDeskNoArea* area = scope_.read(currentDeskNoAreaProvider);
    const qint64 floorId = floorChosen ? floorId_ : area->state().floorId;
    const QString name = nameText_.isEmpty() ? area->state().name : nameText_;
    saving_ = true;
    deskNoCurrentAreaEdit(scope_, floorId, name).then(this, [this](bool ok) {
        saving_ = false;
        if (ok) KeloNavigator::pop(this);
    });
}

}  // namespace kelo

#include "moc_current_area_dialog.cpp"
