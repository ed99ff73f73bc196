/*
 * Puts the desk request held by deskNoEditorProvider on screen and writes entries back to its
 * draft as they are made. build() makes the widgets from the draft; afterwards retext(),
 * rebuildAreas() and showStatus() update them in place, driven by the language, the area list and
 * the request's own signal. confirm() reads the text fields once more and submits the request,
 * while askDelete() hands the draft's id to the desk list. Both close the dialog only when the
 * call succeeds, so a failed one leaves the entries in view.
 */
#include "pages/desk/deskno/deskno_editor_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/deskno/deskno_dialog_box.h"
#include "pages/desk/deskno/state/deskno_page_state.h"
#include "pages/desk/deskno/widgets/area_manager_dialog.h"
#include "pages/desk/deskno/widgets/deskno_dialog_parts.h"
#include "pages/desk/texts/desk_i18n.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// The dialog is 780 wide and the form keeps 40 free at each side, which leaves 700 for a row.
// Change one of these and the others must follow.
constexpr int kDeskNoEditorRowWidth = 700;
constexpr int kDeskNoEditorLabelWidth = 116;
// In the 700 row the label takes 116 and the field 312, so about 272 remain for the Add Area and
// Refresh buttons beside the area select.
constexpr QSize kDeskNoEditorField{312, 38};

// A field with its grey note underneath (the note handed back in `noteLabel`).
QWidget* deskNoEditorNoted(QWidget* field, const QString& note, QWidget* parent, QLabel** noteLabel) {
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The layout already belongs to the box, so adding the field also moves it under the box,
    // whatever parent it was made with.
    column->addWidget(field);
    auto* label = keloLabel(note, 12, 400, KeloColor::secondaryText, box);
    label->setObjectName(u"DeskNoEditorNote"_s);
    // Shows the note exactly as translated; by default QLabel guesses the format and could read a
    // note with tags as rich text.
    label->setTextFormat(Qt::PlainText);
    column->addWidget(label);
    *noteLabel = label;
    return box;
}

}  // namespace

// The request must be filled before this runs: build() copies the draft into the name and capacity
// fields once, and nothing reloads them later.
DeskNoEditorDialog::DeskNoEditorDialog(ProviderScope& scope, Mode mode, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), scope_(scope), mode_(mode) {
    setObjectName(u"DeskNoEditorDialog"_s);
    setPadding({});
    editor_ = scope_.read(deskNoEditorProvider);
    areas_ = scope_.read(storeDeskAreaLsProvider);
    // The dialog keeps the page's holders while it shows (it may outlive a page closed under it).
    watchDeskNoPage(scope_, this);
    connect(areas_, &Notifier::changed, this, &DeskNoEditorDialog::rebuildAreas);
    connect(editor_, &Notifier::changed, this, &DeskNoEditorDialog::showStatus);
    build();
    // Registered after build(), because retext() uses the widgets without null checks, apart from
    // delete_, which exists in edit mode alone.
    onLocaleChanged(this, [this](const Translations&) { retext(); });
}

void DeskNoEditorDialog::build() {
    const auto& tr = t().desk.deskno.editor;
    // A reference to the live draft, not a copy. Fields take their values at construction, before
    // their signals are connected, so filling them does not write back through the handlers.
    const DeskNoSaveReq& req = editor_->draft();
    QVBoxLayout* column = nullptr;
    QWidget* box = deskNoDialogBox(this, dialogWidth, dialogHeight, mode_ == Mode::add ? tr.addTitle : tr.editTitle,
                                   &column, &header_);

    auto* form = new QWidget(box);
    auto* fl = new QVBoxLayout(form);
    fl->setContentsMargins(40, 16, 40, 0);
    fl->setSpacing(0);

    name_ = new KeloFormInput({.value = req.title, .size = kDeskNoEditorField, .placeholder = tr.deskNamePlaceholder,
                               .maxLength = 10, .showCounter = true},
                              form);
    name_->setObjectName(u"DeskNoEditorName"_s);
    // Stored without forceUpdate(), since nothing else in the dialog is drawn from the name.
    connect(name_, &KeloFormInput::changed, this, [this](const QString& v) {
        if (editor_) editor_->draft().title = v;
    });
    nameItem_ = new KeloFormItem({.label = tr.deskName, .required = true, .width = kDeskNoEditorRowWidth, .height = 38,
                                  .labelWidth = kDeskNoEditorLabelWidth, .margin = QMargins(0, 0, 0, 16)},
                                 name_, form);
    fl->addWidget(nameItem_);

    // The select with Add Area and Refresh, as the batch add has them.
    DeskNoSelectRow areaRow = deskNoSelectRow(tr.addArea, 116, true, tr.refresh);
    areaRow.row->setParent(form);
    // The area id travels as a qint64 variant here, in the options and in the fallback of
    // rebuildAreas(), so that values are compared in one type.
    area_ = new KeloFormSelect({.value = QVariant::fromValue(req.areaId), .size = kDeskNoEditorField,
                                .placeholder = tr.floorArea, .resetOnValueChange = true},
                               areaRow.row);
    area_->setObjectName(u"DeskNoEditorArea"_s);
    connect(area_, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) {
        if (editor_) editor_->draft().areaId = v.toLongLong();
    });
    areaRow.slot->addWidget(area_);
    addArea_ = areaRow.manage;
    addArea_->setObjectName(u"DeskNoEditorAddArea"_s);
    connect(addArea_, &KeloButton::tapped, this, [this] { (void)DeskAreaManagerDialog::show(this); });
    refresh_ = areaRow.refresh;
    refresh_->setObjectName(u"DeskNoEditorRefresh"_s);
    connect(refresh_, &KeloButton::tapped, this, [this] {
        if (areas_) (void)areas_->fetch();
    });
    areaItem_ = new KeloFormItem({.label = tr.floorArea, .width = kDeskNoEditorRowWidth, .height = 38,
                                  .labelWidth = kDeskNoEditorLabelWidth, .margin = QMargins(0, 0, 0, 16)},
                                 areaRow.row, form);
    fl->addWidget(areaItem_);

    // An unset capacity shows as an empty field, a set one as its digits: 4 gives "4", and a set 0
    // still gives "0".
    capacity_ = new KeloFormInput({.value = req.holdNum ? QString::number(*req.holdNum) : QString(),
                                   .size = kDeskNoEditorField, .placeholder = tr.capacityPlaceholder,
                                   .keyboardType = KeloInputType::number},
                                  form);
    capacity_->setObjectName(u"DeskNoEditorCapacity"_s);
    connect(capacity_, &KeloFormInput::changed, this, [this](const QString& v) {
        if (!editor_) return;
        // toLongLong() returns 0 both for "0" and for text it can't read, so only ok tells them
        // apart: "0" stores 0, an empty field stores nullopt.
        bool ok = false;
        const qint64 n = v.toLongLong(&ok);
        editor_->draft().holdNum = ok ? std::optional<qint64>(n) : std::nullopt;
    });
    capacityItem_ = new KeloFormItem({.label = tr.capacity, .width = kDeskNoEditorRowWidth, .height = 60,
                                      .labelWidth = kDeskNoEditorLabelWidth, .margin = QMargins(0, 0, 0, 12),
                                      .alignTop = true},
                                     deskNoEditorNoted(capacity_, tr.capacityHint, form, &capacityNote_), form);
    fl->addWidget(capacityItem_);

    auto* statusRow = new QWidget(form);
    auto* sr = new QHBoxLayout(statusRow);
    sr->setContentsMargins(0, 0, 0, 0);
    sr->setSpacing(24);
    enabled_ = new KeloRadioCircle(false);
    enabledChoice_ = deskNoChoice(enabled_, tr.enabled, statusRow);
    enabledChoice_->setObjectName(u"DeskNoEditorEnabled"_s);
    disabled_ = new KeloRadioCircle(false);
    disabledChoice_ = deskNoChoice(disabled_, tr.disabled, statusRow);
    disabledChoice_->setObjectName(u"DeskNoEditorDisabled"_s);
    for (auto [choice, value] : {std::pair{enabledChoice_, 1}, std::pair{disabledChoice_, 0}}) {
        // deskNoChoice() is held as a plain QWidget; the cast relies on the choice being a
        // KeloTapArea. The value is captured by copy, 1 for enabled and 0 for disabled.
        connect(static_cast<KeloTapArea*>(choice), &KeloTapArea::tapped, this, [this, value] {
            if (!editor_) return;
            editor_->draft().status = value;
            // Announces the change so that showStatus() moves the mark; assigning the status alone
            // would leave the earlier radio selected.
            editor_->forceUpdate();
        });
        sr->addWidget(choice);
    }
    sr->addStretch(1);
    statusItem_ = new KeloFormItem({.label = tr.status, .required = true, .width = kDeskNoEditorRowWidth, .height = 80,
                                    .labelWidth = kDeskNoEditorLabelWidth, .margin = QMargins(0, 0, 0, 0),
                                    .alignTop = true},
                                   deskNoEditorNoted(statusRow, tr.statusHint, form, &statusNote_), form);
    fl->addWidget(statusItem_);
    fl->addStretch(1);
    column->addWidget(form, 1);

    footer_ = new KeloDialogFooter({.onConfirm = [this] { confirm(); }}, box);
    footer_->layout()->setContentsMargins(20, 0, 20, 0);  // the frame has no padding of its own
    // A desk being added has nothing to delete yet, so delete_ stays null in add mode and its
    // users must check it.
    if (mode_ == Mode::edit) {
        delete_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.delete_, .size = {96, 38}, .fontSize = 14,
                                  .isOutlineLight = true, .textColor = KeloColor::danger},
                                 footer_);
        delete_->setObjectName(u"DeskNoEditorDelete"_s);
        connect(delete_, &KeloButton::tapped, this, &DeskNoEditorDialog::askDelete);
        // At the footer's left end, the standard buttons at its right.
        auto* leading = new QWidget(footer_);
        auto* lr = new QHBoxLayout(leading);
        lr->setContentsMargins(0, 0, 0, 0);
        lr->addWidget(delete_);
        lr->addStretch(1);
        delete_->setParent(leading);
        footer_->setLeading(leading);
    }
    column->addWidget(footer_);
    setChild(box);
    // Both run once by hand at the end, when the select and radios exist: the first showing then
    // has the areas already held and the draft's status, without waiting for a signal.
    rebuildAreas();
    showStatus();
}

// The future gives 1 after a successful save. The scope comes from the caller's place in the
// widget tree, or the root scope if none is found there, and the dialog keeps it by reference.
Future<DialogResult> DeskNoEditorDialog::show(const QWidget* context, Mode mode) {
    ProviderScope* scope = ProviderScope::of(context);
    if (!scope) scope = ProviderScope::root();
    return toDialogResult(KeloNavigator::showDialog(context, new DeskNoEditorDialog(*scope, mode)));
}

// Sets texts only and never reads the draft's name or capacity back into the fields, so typing in
// progress survives a change of language.
void DeskNoEditorDialog::retext() {
    const auto& tr = t().desk.deskno.editor;
    header_->setTitle(mode_ == Mode::add ? tr.addTitle : tr.editTitle);
    nameItem_->setLabel(tr.deskName);
    name_->setPlaceholder(tr.deskNamePlaceholder);
    areaItem_->setLabel(tr.floorArea);
    area_->setPlaceholder(tr.floorArea);
    addArea_->setText(tr.addArea.trimmed());
    refresh_->setText(tr.refresh);
    capacityItem_->setLabel(tr.capacity);
    capacity_->setPlaceholder(tr.capacityPlaceholder);
    capacityNote_->setText(tr.capacityHint);
    statusItem_->setLabel(tr.status);
    deskNoSetChoiceText(enabledChoice_, tr.enabled);
    deskNoSetChoiceText(disabledChoice_, tr.disabled);
    statusNote_->setText(tr.statusHint);
    if (delete_) delete_->setText(tr.delete_);
    // The areas' labels (the floor reads as the language writes it).
    rebuildAreas();
}

void DeskNoEditorDialog::rebuildAreas() {
    // The holders may be gone by the time a signal or a language change arrives, and area_ is null
    // until build() has made it.
    if (!areas_ || !editor_ || !area_) return;
    QList<KeloFormSelectOption> options;
    for (const AreaDeskListItem& a : areas_->state().areaDeskList)
        options.append({.label = deskAreaNameValueText(a.id, a.floorName, a.name), .value = QVariant::fromValue(a.id)});
    // Set in place: a menu open while Refresh answers stays open, and the
    // area chosen stays while it is among the areas; one removed leaves the
    // desk in no area (as saved).
    qint64& chosen = editor_->draft().areaId;
    // When the select ends on another value than the draft's, the draft is brought to 0, no area.
    // With areas 3 and 5 left and 7 chosen, the fallback 0 is shown and areaId becomes 0, so a
    // save does not send the missing 7.
    if (deskNoShowChoices(area_, options, QVariant::fromValue(chosen), QVariant::fromValue(qint64(0))).toLongLong() != chosen)
        chosen = 0;
}

// The two radios have no link between them; both are set from the draft's status on each change. A
// status other than 0 or 1 leaves both unmarked.
void DeskNoEditorDialog::showStatus() {
    if (!editor_) return;
    const qint64 status = editor_->draft().status;
    enabled_->setSelected(status == 1);
    disabled_->setSelected(status == 0);
}

// Status and area need no second reading here, as their handlers and rebuildAreas() keep them in
// the draft.
void DeskNoEditorDialog::confirm() {
    if (!editor_) return;
    // What the fields show now, also when set without typing.
    editor_->draft().title = name_->text();
    bool ok = false;
    const qint64 n = capacity_->text().toLongLong(&ok);
    editor_->draft().holdNum = ok ? std::optional<qint64>(n) : std::nullopt;
    // The answer comes later, when the dialog may already be closed, so it is reached through a
    // QPointer. On failure nothing is popped and the user can correct the entries and confirm
    // again.
    QPointer<DeskNoEditorDialog> self(this);
    editor_->submit().then(this, [self](bool ok) {
        if (ok && self) KeloNavigator::pop(self, 1);
    });
}

// Two waits follow one another, the user's answer and then the delete call, and the dialog or its
// request may vanish during either. Hence the checks at both steps.
void DeskNoEditorDialog::askDelete() {
    QPointer<DeskNoEditorDialog> self(this);
    showKeloAlert(this, {.titleKey = {QStringLiteral("desk.deskno.editor.deleteConfirmTitle")},
                         .contentKey = {QStringLiteral("desk.deskno.editor.deleteConfirmContent")}})
        .then(this, [self](DialogResult r) {
            // Only the result 1 goes on to delete; any other way of closing the alert leaves the
            // desk and the dialog as they are.
            if (r != 1 || !self || !self->editor_) return;
            StoreDeskNoLs* desks = self->scope_.read(storeDeskNoLsProvider);
            desks->deleteDesk(self->editor_->draft().id).then(self, [self](bool ok) {
                // Pops without naming a result, unlike confirm(), which hands back 1 for a save.
                if (ok && self) KeloNavigator::pop(self);
            });
        });
}

}  // namespace kelo

#include "moc_deskno_editor_dialog.cpp"
