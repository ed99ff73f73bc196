/*
 * Manages a store's areas floor by floor: a tap on a floor tells the repository which floor to
 * show, and the table follows the repository's rows. The constructor makes fresh state in the
 * scope, builds the widgets once and fills them through rebuildFloors and rebuildTable, which run
 * again on later change signals. Names typed in the table go straight to the repository by area
 * id, and confirm saves them. The destructor drops the shared state unless a newer dialog has
 * replaced it.
 */
#include "pages/desk/deskno/widgets/area_manager_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/deskno/state/deskno_reload.h"
#include "pages/desk/deskno/widgets/deskno_dialog_parts.h"
#include "provider/provider_scope.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// The columns take 270 + 160 + 140 = 570 of this. With the floor column (148) and the gap (22) it
// makes 742 of the dialog's 782.
constexpr int kAreaTableWidth = 572;

// One floor of the left column; the current one on a tint, in semibold.
// Kept while its floor stays and shown anew in place.
class DeskAreaFloorCell : public KeloTapArea {
public:
    // The label starts at weight 400 to agree with current_ being false: setFloor leaves the font
    // alone while the flag is unchanged, so the two must match from the start.
    explicit DeskAreaFloorCell(QWidget* parent) : KeloTapArea(parent) {
        setFixedSize(148, 50);
        label_ = keloLabel(QString(), 14, 400, KeloColor::text, this);
        label_->setAlignment(Qt::AlignCenter);
        auto* l = new QHBoxLayout(this);
        l->setContentsMargins(8, 0, 8, 0);
        l->addWidget(label_);
    }
    // The text is set before the early return, because a language switch changes the text of a
    // cell whose flag stays the same.
    void setFloor(const QString& text, bool current) {
        if (label_->text() != text) label_->setText(text);
        if (current == current_) return;
        current_ = current;
        label_->setFont(KeloTheme::font(14, current ? 600 : 400));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!current_) return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        p.fillPath(path, KeloColor::accentLight);
    }

private:
    QLabel* label_;
    bool current_ = false;
};

}  // namespace

DeskAreaManagerDialog::DeskAreaManagerDialog(ProviderScope& scope, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), scope_(scope) {
    setObjectName(u"DeskAreaManagerDialog"_s);
    // Made afresh for each opening, from the floors and areas as they are now.
    scope_.invalidate(deskAreaManageRepositoryProvider);
    // Both providers are invalidated before either is read; otherwise the dialog could take over
    // the objects of an earlier opening. The QPointers they are kept in can turn null, hence the
    // checks in the methods below.
    scope_.invalidate(currentFloorIdProvider);
    repo_ = scope_.read(deskAreaManageRepositoryProvider);
    floorId_ = scope_.read(currentFloorIdProvider);
    const auto& tr = t().desk.deskno.areaManager;
    DeskNoDialogFrame frame = deskNoDialogFrame(this, tr.title, [this] { confirm(); }, 20);
    footer_ = frame.footer;
    header_ = frame.header;

    auto* split = new QWidget;
    auto* h = new QHBoxLayout(split);
    h->setContentsMargins(0, 4, 0, 0);
    h->setSpacing(22);
    auto* floorScroll = new QScrollArea(split);
    floorScroll->setObjectName(u"areaFloorColumn"_s);
    floorScroll->setFrameShape(QFrame::NoFrame);
    floorScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    floorScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    floorScroll->setWidgetResizable(true);
    floorScroll->setFixedSize(148, 420);
    keloTouchScroll(floorScroll);
    auto* floorBox = new QWidget;
    floorColumn_ = new QVBoxLayout(floorBox);
    floorColumn_->setContentsMargins(0, 0, 0, 0);
    floorColumn_->setSpacing(0);
    floorColumn_->addStretch(1);
    floorKeyed_ = new KeloKeyedChildren(floorColumn_, this);
    floorScroll->setWidget(floorBox);
    h->addWidget(floorScroll, 0, Qt::AlignTop);

    auto* right = new QWidget(split);
    auto* rv = new QVBoxLayout(right);
    rv->setContentsMargins(0, 0, 0, 0);
    rv->setSpacing(0);
    rows_ = new KeloTableModel(this);
    QPointer<DeskAreaManagerDialog> self(this);
    // Looks a name up by id, as the model's rows carry just the id and the desk count. Typing a
    // name therefore does not change the row data. An id that is gone gives an empty text.
    auto nameOf = [self](qint64 id) {
        if (self && self->repo_)
            for (const DeskAreaManageItem& row : self->repo_->state())
                if (row.id == id) return row.name;
        return QString();
    };
    const QList<KeloTableColumn> columns{
        {.key = u"name"_s, .width = 270, .title = tr.areaName,
         .cellBuilder = [self, nameOf](const KeloTableRow& row, int) -> QWidget* {
             // The edit keeps the id and not the row index, since pinning or deleting moves rows
             // while their ids stay.
             const qint64 id = row.value(u"id"_s).toLongLong();
             auto* input = new KeloFormInput({.value = nameOf(id), .size = {220, 38}, .maxLength = 9999});
             input->setObjectName(u"areaNameInput"_s);
             connect(input, &KeloFormInput::changed, input, [self, id](const QString& text) {
                 if (self && self->repo_ && self->floorId_) self->repo_->edit(self->floorId_->state(), id, text);
             });
             return input;
         }},
        {.key = u"deskNum"_s, .width = 160, .title = tr.deskCount,
         .cellBuilder = [](const KeloTableRow& row, int) -> QWidget* { return deskNoTextCell(row.value(u"deskNum"_s).toString()); }},
        {.key = KeloTableColumn::operateKey, .width = 140, .title = tr.operate, .align = u"end"_s,
         .cellBuilder = [self](const KeloTableRow&, int index) -> QWidget* {
             const auto& a = t().desk.deskno.areaManager;
             QList<std::pair<QString, std::function<void()>>> links;
             // Row 0 is already at the top, so it gets Delete alone. retext sets the link texts by
             // position, so a link added or moved here needs the same change there.
             if (index > 0) links.append({a.top, [self, index] { if (self) self->pinRow(index); }});
             links.append({a.delete_, [self, index] { if (self) self->deleteRow(index); }});
             return deskNoLinks(links);
         }}};
    // The header takes 50 of the 360 px, which leaves 310: five rows of 60 and a little of a
    // sixth.
    table_ = new KeloTable({.columns = columns, .data = rows_, .rowKey = u"id"_s, .headerHeight = 50, .rowHeight = 60,
                            .onScrollControllerReady = [self](QScrollBar* bar) {
                                if (self && self->repo_) self->repo_->setScrollController(bar);
                            },
                            .height = 360, .width = kAreaTableWidth},
                           right);
    table_->setObjectName(u"areaTable"_s);
    rv->addWidget(table_);
    rv->addSpacing(16);
    add_ = deskNoAddButton(tr.addArea, kAreaTableWidth, right);
    add_->setObjectName(u"areaAdd"_s);
    connect(add_, &KeloButton::tapped, this, [this] {
        // A new area belongs to a floor, so without floors there is a toast and no row. The list
        // is read at the tap, so floors that arrived after opening count.
        if (scope_.read(deskNoFloorLsProvider)->state().isEmpty()) {
            KeloNavigator::showToast(this, t().desk.deskno.feedback.pleaseAddFloor);
            return;
        }
        if (repo_ && floorId_) repo_->add(floorId_->state());
    });
    rv->addWidget(add_);
    rv->addStretch(1);
    h->addWidget(right, 0, Qt::AlignTop);
    frame.body->addWidget(split);
    frame.body->addStretch(1);

    // The table follows the repository; the floor column follows both the chosen floor and the
    // list of floors. Signals report later changes only, so both rebuilds are also called by hand
    // at the end.
    if (repo_) connect(repo_, &Notifier::changed, this, &DeskAreaManagerDialog::rebuildTable);
    if (floorId_) connect(floorId_, &Notifier::changed, this, &DeskAreaManagerDialog::rebuildFloors);
    connect(scope_.read(deskNoFloorLsProvider), &Notifier::changed, this, &DeskAreaManagerDialog::rebuildFloors);
    // A language switch sets the texts of the widgets there are (the floors'
    // labels, the title, the headings, Add Area and the rows' links): the
    // rows, the names typed in them and the scroll place stay.
    onLocaleChanged(this, [this](const Translations&) {
        rebuildFloors();
        retext();
    });
    rebuildFloors();
    rebuildTable();
}

DeskAreaManagerDialog::~DeskAreaManagerDialog() {
    // The rows and the chosen floor go with the dialog (not those of a newer opening).
    if (repo_ && scope_.peek(deskAreaManageRepositoryProvider) == repo_) scope_.invalidate(deskAreaManageRepositoryProvider);
    // If a second dialog is constructed before this one is destroyed, its constructor has already
    // replaced both objects, so the comparison fails and the new state survives.
    if (floorId_ && scope_.peek(currentFloorIdProvider) == floorId_) scope_.invalidate(currentFloorIdProvider);
}

Future<DialogResult> DeskAreaManagerDialog::show(const QWidget* context) {
    return toDialogResult(KeloNavigator::showDialog(context, new DeskAreaManagerDialog(*ProviderScope::of(context))));
}

void DeskAreaManagerDialog::rebuildFloors() {
    // The cells of the floors that stay are kept (a press on one lasts across
    // an answer, and a cell chooses its floor from inside its own tap).
    const QList<AreaFloorListItem> floors = scope_.read(deskNoFloorLsProvider)->state();
    const qint64 current = floorId_ ? floorId_->state() : -1;
    QStringList keys;
    for (const AreaFloorListItem& f : floors) keys << QString::number(f.id);
    QWidget* box = floorColumn_->parentWidget();
    // Fills new and kept cells alike. It refers to the local `floors`, so it must not be used
    // after this call returns. A floor without a number reads as floor 0.
    const auto showFloor = [&floors, current](QWidget* w, int i) {
        static_cast<DeskAreaFloorCell*>(w)->setFloor(
            t().desk.deskno.areaManager.floorOption(QString::number(floors[i].name.value_or(0))), floors[i].id == current);
    };
    floorKeyed_->update(
        keys,
        [&](int i) -> QWidget* {
            auto* cell = new DeskAreaFloorCell(box);
            cell->setObjectName(u"areaFloorCell"_s);
            // The id is captured by value, since the cell can outlast this list and move to
            // another index. The tap only tells the repository; the highlight moves when
            // rebuildFloors next runs.
            connect(cell, &KeloTapArea::tapped, this, [this, id = floors[i].id] {
                if (repo_) repo_->set(id);
            });
            showFloor(cell, i);
            return cell;
        },
        showFloor);
    // Collected anew from the keyed children, so floorCells() follows their order and keeps no
    // pointer to a dropped cell.
    floorCells_.clear();
    for (QWidget* w : floorKeyed_->children()) floorCells_ << static_cast<KeloTapArea*>(w);
}

void DeskAreaManagerDialog::rebuildTable() {
    QList<QVariantMap> rows;
    if (repo_)
        for (const DeskAreaManageItem& a : repo_->state()) rows << QVariantMap{{u"id"_s, a.id}, {u"deskNum"_s, a.deskNum}};
    // The rows of another floor, or in another order: every row anew.
    if (repo_ && rows_->property("floor").toLongLong() != repo_->shownFloor()) rows_->setRows({});
    // The model itself remembers its floor. Going from floor 3 to floor 5, the property still says
    // 3, so the old rows are cleared and their inputs are not reused; then 5 is stored and the new
    // rows go in.
    rows_->setProperty("floor", repo_ ? repo_->shownFloor() : -1);
    deskNoSyncRows(rows_, rows);
}

void DeskAreaManagerDialog::retext() {
    const auto& tr = t().desk.deskno.areaManager;
    if (header_) header_->setTitle(tr.title);
    deskNoRetitle(table_, {tr.areaName, tr.deskCount, tr.operate});
    add_->setText(tr.addArea.trimmed());
    // A row's links are Pin (but on the first row) and Delete, in that order.
    for (int i = 0; i < table_->rowCount(); ++i) deskNoSetLinkTexts(table_->rowWidget(i), {tr.top, tr.delete_});
}

void DeskAreaManagerDialog::pinRow(int index) {
    if (!repo_ || index < 0 || index >= repo_->state().size()) return;
    // The id is fixed before the question, because the rows can change while it is open. The
    // QPointers are checked again in the answer, as they may have turned null by then.
    const qint64 id = repo_->state()[index].id;
    deskNoAsk(this, t().desk.deskno.areaManager.topConfirmTitle).then(this, [this, id, index](bool yes) {
        if (yes && repo_ && floorId_) (void)repo_->setTop(floorId_->state(), id, index);
    });
}

void DeskAreaManagerDialog::deleteRow(int index) {
    if (!repo_ || !floorId_ || index < 0 || index >= repo_->state().size()) return;
    const qint64 id = repo_->state()[index].id;
    // An area with a negative id is removed without a question; ids from 0 up ask first.
    if (id < 0) {
        (void)repo_->deleteRow(floorId_->state(), id);
        return;
    }
    const auto& tr = t().desk.deskno.areaManager;
    deskNoAsk(this, tr.deleteConfirmTitle, tr.deleteConfirmContent).then(this, [this, id](bool yes) {
        if (yes && repo_ && floorId_) (void)repo_->deleteRow(floorId_->state(), id);
    });
}

void DeskAreaManagerDialog::confirm() {
    if (!repo_ || confirming_) return;
    // Blocks a second tap while a save is running. The flag is cleared on success and failure
    // alike, so after a failed save the dialog stays open and Confirm works again.
    confirming_ = true;
    repo_->editConfirm().then(this, [this](bool ok) {
        confirming_ = false;
        if (ok) KeloNavigator::pop(this);
    });
}

}  // namespace kelo

#include "moc_area_manager_dialog.cpp"
