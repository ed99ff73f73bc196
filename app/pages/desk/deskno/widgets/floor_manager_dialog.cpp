/*
 * Shows the floor list held by a shared notifier as table rows and sends what the user does back
 * to that notifier, keeping no copy of the numbers. A typed number goes to the notifier's edit(),
 * its changed signal runs rebuild(), and the table is brought into line with the state by id.
 * Added and deleted rows come back the same way, so nothing here touches the table's rows
 * directly. The notifier is held weakly, so its users check it for null first.
 */
#include "pages/desk/deskno/widgets/floor_manager_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/deskno/widgets/deskno_dialog_parts.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// The dialog's 780 less the frame's 24 on both sides: 780 - 48 = 732. The four columns take 270 +
// 160 + 160 + 140 = 730 of it.
constexpr int kFloorTableWidth = 732;

// Gives nothing both for a null notifier and for an id no longer in the list; the number cell then
// starts empty.
std::optional<AreaFloorListItem> floorRowOf(const DeskNoFloorLs* floors, qint64 id) {
    if (!floors) return std::nullopt;
    for (const AreaFloorListItem& row : floors->state())
        if (row.id == id) return row;
    return std::nullopt;
}

}  // namespace

DeskFloorManagerDialog::DeskFloorManagerDialog(ProviderScope& scope, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), scope_(scope) {
    setObjectName(u"DeskFloorManagerDialog"_s);
    floors_ = scope_.read(deskNoFloorLsProvider);
    const auto& tr = t().desk.deskno.floorManager;
    DeskNoDialogFrame frame = deskNoDialogFrame(this, tr.title, [this] { confirm(); });
    header_ = frame.header;
    footer_ = frame.footer;
    rows_ = new KeloTableModel(this);
    // The table keeps the callbacks below, so they hold a guarded pointer that turns null with the
    // dialog instead of a bare `this`.
    QPointer<DeskFloorManagerDialog> self(this);
    const QList<KeloTableColumn> columns{
        {.key = u"name"_s, .width = 270, .title = tr.floor,
         .cellBuilder = [self](const KeloTableRow& row, int) -> QWidget* {
             const qint64 id = row.value(u"id"_s).toLongLong();
             // The row map carries no number, so a cell built again takes the number typed so far
             // from the state.
             const std::optional<AreaFloorListItem> floor = floorRowOf(self ? self->floors_.data() : nullptr, id);
             auto* cell = new QWidget;
             auto* h = new QHBoxLayout(cell);
             h->setContentsMargins(0, 0, 0, 0);
             h->setSpacing(4);
             auto* input = deskNoNumberInput(floor ? floor->name : std::nullopt, {100, 38}, [self, id](std::optional<qint64> n) {
                 if (self && self->floors_) self->floors_->edit(id, n);
             });
             input->setObjectName(u"floorNumberInput"_s);
             h->addWidget(input);
             // Asks t() when the cell is built, not the constructor's `tr`: that reference is a
             // local gone by then, and a row added after a language switch needs the new text.
             auto* suffix = keloLabel(t().desk.deskno.floorManager.floorSuffix.trimmed(), 14, 400, KeloColor::text, cell);
             suffix->setObjectName(u"floorSuffix"_s);
             h->addWidget(suffix);
             h->addStretch(1);
             return cell;
         }},
        {.key = u"areaNum"_s, .width = 160, .title = tr.areaCount,
         .cellBuilder = [](const KeloTableRow& row, int) -> QWidget* { return deskNoTextCell(row.value(u"areaNum"_s).toString()); }},
        {.key = u"deskNum"_s, .width = 160, .title = tr.deskCount,
         .cellBuilder = [](const KeloTableRow& row, int) -> QWidget* { return deskNoTextCell(row.value(u"deskNum"_s).toString()); }},
        {.key = KeloTableColumn::operateKey, .width = 140, .title = tr.operate, .align = u"end"_s,
         .cellBuilder = [self](const KeloTableRow&, int index) -> QWidget* {
             return deskNoLinks({{t().desk.deskno.floorManager.delete_, [self, index] {
                                      if (self) self->deleteRow(index);
                                  }}});
         }}};
    frame.body->addSpacing(4);
    table_ = new KeloTable({.columns = columns, .data = rows_, .rowKey = u"id"_s, .headerHeight = 50, .rowHeight = 60,
                            .onScrollControllerReady = [self](QScrollBar* bar) {
                                if (self && self->floors_) self->floors_->setScrollController(bar);
                            },
                            .height = 366, .width = kFloorTableWidth});
    table_->setObjectName(u"floorTable"_s);
    frame.body->addWidget(table_);
    frame.body->addSpacing(16);
    add_ = deskNoAddButton(tr.addFloor, kFloorTableWidth);
    add_->setObjectName(u"floorAdd"_s);
    connect(add_, &KeloButton::tapped, this, [this] {
        if (floors_) floors_->add();
    });
    frame.body->addWidget(add_);
    frame.body->addStretch(1);
    if (floors_) connect(floors_, &Notifier::changed, this, &DeskFloorManagerDialog::rebuild);
    // Connecting does not replay the current state, so the first fill is made by hand.
    rebuild();
    // A language switch sets the texts of the widgets there are: the rows,
    // the numbers typed in them and the scroll place stay.
    onLocaleChanged(this, [this](const Translations&) { retext(); });
}

void DeskFloorManagerDialog::retext() {
    const auto& tr = t().desk.deskno.floorManager;
    header_->setTitle(tr.title);
    deskNoRetitle(table_, {tr.floor, tr.areaCount, tr.deskCount, tr.operate});
    for (int i = 0; i < table_->rowCount(); ++i) {
        QWidget* row = table_->rowWidget(i);
        // A row without a widget has no texts to set.
        if (!row) continue;
        if (auto* suffix = row->findChild<QLabel*>(u"floorSuffix"_s)) suffix->setText(tr.floorSuffix.trimmed());
        deskNoSetLinkTexts(row, {tr.delete_});
    }
    add_->setText(tr.addFloor.trimmed());
}

// The scope found from `context` is dereferenced at once, so `context` must lie under a
// ProviderScope.
Future<DialogResult> DeskFloorManagerDialog::show(const QWidget* context) {
    return toDialogResult(KeloNavigator::showDialog(context, new DeskFloorManagerDialog(*ProviderScope::of(context))));
}

// Leaves the number out of the row maps on purpose. Typing 4 into a new row changes only the
// floor's name, so the maps equal the old ones and the field keeps its focus; adding a fourth
// floor to three only appends one map.
void DeskFloorManagerDialog::rebuild() {
    QList<QVariantMap> rows;
    if (floors_)
        for (const AreaFloorListItem& f : floors_->state())
            rows << QVariantMap{{u"id"_s, f.id}, {u"areaNum"_s, f.areaNum}, {u"deskNum"_s, f.deskNum}};
    deskNoSyncRows(rows_, rows);
}

void DeskFloorManagerDialog::deleteRow(int index) {
    if (!floors_ || index < 0 || index >= floors_->state().size()) return;
    // The id is taken before the question is asked: the list may change while it is open, and the
    // index could then mean another floor.
    const qint64 id = floors_->state()[index].id;
    // A negative id marks a row added here and not yet saved, so it goes without a question.
    if (id < 0) {
        (void)floors_->deleteRow(id);
        return;
    }
    const auto& tr = t().desk.deskno.floorManager;
    deskNoAsk(this, tr.deleteConfirmTitle, tr.deleteConfirmContent).then(this, [this, id](bool yes) {
        if (yes && floors_) (void)floors_->deleteRow(id);
    });
}

void DeskFloorManagerDialog::confirm() {
    // A second tap while the calls are still running is ignored, otherwise the same new floors
    // could be sent twice.
    if (!floors_ || confirming_) return;
    confirming_ = true;
    floors_->editConfirm().then(this, [this](bool ok) {
        // Cleared on failure too: the dialog then stays open with its rows, and Confirm can be
        // tried again after a correction.
        confirming_ = false;
        if (ok) KeloNavigator::pop(this, 1);
    });
}

}  // namespace kelo

#include "moc_floor_manager_dialog.cpp"
