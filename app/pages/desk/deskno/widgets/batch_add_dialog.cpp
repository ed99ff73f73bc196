/*
 * Adds many desks at once in two steps: a form describes the run of desks, then a table shows the
 * generated desks to adjust before they are sent. Both steps work on one batch object from the
 * scope. Inputs write into its form or its rows, and its change signal runs showForm and showRows,
 * which bring the widgets into line. confirm generates on the form page and sends on the preview;
 * goBack returns to the form. Widgets are made once and updated in place, so typed text and scroll
 * places stay.
 */
#include "pages/desk/deskno/widgets/batch_add_dialog.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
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
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

constexpr int kBatchRowWidth = 730;
constexpr int kBatchTableWidth = 732;
constexpr int kBatchTableMaxHeight = 440;

// Shared by the form rows and the notes under them, so that both line up on the same left edge.
int batchLabelWidth() { return 120; }

// No number gives an empty text and not 0, so a field left blank stays blank.
QString batchNumberText(const std::optional<qint64>& n) { return n ? QString::number(*n) : QString(); }

// A grey note under a field, its label handed back in `label`.
QWidget* batchHint(const QString& text, QLabel** noteLabel) {
    auto* row = new QWidget;
    auto* h = new QHBoxLayout(row);
    // The left margin is the label's width plus the gap after it, which puts the note under the
    // field and not under the label.
    h->setContentsMargins(batchLabelWidth() + KeloFormItem::labelGap, 0, 0, 16);
    auto* label = keloLabel(text, 12, 400, KeloColor::secondaryText, row);
    label->setWordWrap(true);
    h->addWidget(label, 1);
    *noteLabel = label;
    return row;
}

// The default of 20 px is for rows that stand alone. A row with a note under it passes 6, and the
// note brings its own 16 px below.
KeloFormItem* batchRow(const QString& label, bool required, QWidget* field, int bottom = 20) {
    return new KeloFormItem({.label = label, .required = required, .width = kBatchRowWidth, .height = 38,
                             .labelWidth = batchLabelWidth(), .margin = QMargins(0, 0, 0, bottom)},
                            field);
}

}  // namespace

DeskNoBatchAddDialog::DeskNoBatchAddDialog(ProviderScope& scope, QWidget* parent)
    : KeloDialogLayout(dialogWidth, dialogHeight, nullptr, parent), scope_(scope) {
    setObjectName(u"DeskNoBatchAddDialog"_s);
    // Each opening starts from an empty form in the page's current area.
    scope_.invalidate(deskNoBatchAddProvider);
    batch_ = scope_.read(deskNoBatchAddProvider);
    const auto& tr = t().desk.deskno.batchAdd;
    DeskNoDialogFrame frame = deskNoDialogFrame(this, tr.title, [this] { confirm(); }, 24, 20);
    header_ = frame.header;
    footer_ = frame.footer;
    footer_->confirmButton()->setObjectName(u"batchConfirm"_s);

    // The title with the back arrow of the preview before it.
    auto* title = new QWidget;
    auto* th = new QHBoxLayout(title);
    th->setContentsMargins(0, 0, 0, 0);
    th->setSpacing(8);
    back_ = new KeloGlyphButton(KeloIcon::navBack, 20, KeloColor::secondaryText, title);
    back_->setObjectName(u"batchBack"_s);
    back_->setFixedSize(28, 28);
    connect(back_, &KeloTapArea::tapped, this, &DeskNoBatchAddDialog::goBack);
    th->addWidget(back_);
    title_ = keloLabel(tr.title, 20, 600, KeloColor::text, title);
    th->addWidget(title_);
    th->addStretch(1);
    header_->setTitleWidget(title);

    // Page 0 is the scroll area around info_, page 1 the table page. showPage reaches the form as
    // widget(0), so the order of the two addWidget calls matters.
    pages_ = new QStackedWidget;
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    info_ = new QWidget;
    info_->setObjectName(u"info"_s);
    scroll->setWidget(info_);
    pages_->addWidget(scroll);
    tablePage_ = new QWidget;
    tablePage_->setObjectName(u"table"_s);
    tableColumn_ = new QVBoxLayout(tablePage_);
    tableColumn_->setContentsMargins(0, 4, 0, 0);
    tableColumn_->setSpacing(0);
    pages_->addWidget(tablePage_);
    frame.body->addWidget(pages_, 1);

    // The fields are built before the batch's signal is connected: showForm uses the inputs, boxes
    // and marks without checking them, and rebuildAreas, run inside buildInfo, already calls into
    // the batch.
    buildInfo();
    // A signal refreshes form and rows, whichever page is shown. The table can thus be made,
    // without rows, before Generate is tapped, for instance when a status is chosen.
    if (batch_) connect(batch_, &Notifier::changed, this, [this] {
        showForm();
        showRows();
    });
    connect(scope_.read(storeDeskAreaLsProvider), &Notifier::changed, this, &DeskNoBatchAddDialog::rebuildAreas);
    showPage(u"info"_s);
    // A language switch sets the texts of the widgets there are (the areas'
    // labels, the rows' among them): the fields, what is typed in them, the
    // page shown and the preview's place stay.
    onLocaleChanged(this, [this](const Translations&) { retext(); });
}

DeskNoBatchAddDialog::~DeskNoBatchAddDialog() {
    // The form goes with the dialog (not that of a newer opening).
    if (batch_ && scope_.peek(deskNoBatchAddProvider) == batch_) scope_.invalidate(deskNoBatchAddProvider);
}

Future<DialogResult> DeskNoBatchAddDialog::show(const QWidget* context) {
    return toDialogResult(KeloNavigator::showDialog(context, new DeskNoBatchAddDialog(*ProviderScope::of(context))));
}

// Builds the form page from the batch's starting values. Rows are appended to items_ in the order
// shown and retext sets their labels by that order, so a row added or moved here needs the same
// place in its list. Text inputs write into batch_->form() directly, which by itself signals
// nothing, so typing does not refresh the widgets.
void DeskNoBatchAddDialog::buildInfo() {
    const auto& tr = t().desk.deskno.batchAdd;
    const auto& ed = t().desk.deskno.editor;
    DeskNoBatchForm& form = batch_->form();
    auto* column = new QVBoxLayout(info_);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(0);

    DeskNoSelectRow areaRow = deskNoSelectRow(ed.addArea, 116, true, ed.refresh);
    areaSlot_ = areaRow.slot;
    addArea_ = areaRow.manage;
    addArea_->setObjectName(u"batchAddArea"_s);
    // Not awaited and nothing reloaded after it: Refresh brings its areas.
    connect(addArea_, &KeloButton::tapped, this, [this] { DeskAreaManagerDialog::show(this); });
    refresh_ = areaRow.refresh;
    refresh_->setObjectName(u"batchRefresh"_s);
    connect(refresh_, &KeloButton::tapped, this, [this] { (void)scope_.read(storeDeskAreaLsProvider)->fetch(); });
    items_ << batchRow(ed.floorArea, false, areaRow.row);
    column->addWidget(items_.back());
    // The slot must be set by now, since rebuildAreas puts the select into it.
    rebuildAreas();

    prefix_ = new KeloFormInput({.value = form.prefix, .size = {312, 38}, .placeholder = tr.prefixPlaceholder, .maxLength = 6,
                                 .showCounter = true});
    prefix_->setObjectName(u"batchPrefix"_s);
    connect(prefix_, &KeloFormInput::changed, this, [this](const QString& text) { batch_->form().prefix = text; });
    items_ << batchRow(tr.prefix, true, prefix_);
    column->addWidget(items_.back());

    auto* range = new QWidget;
    auto* rh = new QHBoxLayout(range);
    rh->setContentsMargins(0, 0, 0, 0);
    rh->setSpacing(12);
    start_ = deskNoNumberInput(form.startNum, {140, 38}, [this](std::optional<qint64> n) { batch_->form().startNum = n; });
    end_ = deskNoNumberInput(form.endNum, {140, 38}, [this](std::optional<qint64> n) { batch_->form().endNum = n; });
    start_->setObjectName(u"batchStart"_s);
    end_->setObjectName(u"batchEnd"_s);
    // The start is adjusted when the field loses focus and not on each key, so a number half
    // typed, such as the 1 of 15, is not corrected too early. The end field does the same.
    connect(start_, &KeloFormInput::focusChanged, this, [this](bool has) {
        if (!has) batch_->adjustStartNum();
    });
    connect(end_, &KeloFormInput::focusChanged, this, [this](bool has) {
        if (!has) batch_->adjustEndNum();
    });
    rh->addWidget(start_);
    rangeTo_ = keloLabel(tr.rangeTo, 14, 400, KeloColor::text, range);
    rh->addWidget(rangeTo_);
    rh->addWidget(end_);
    rh->addStretch(1);
    items_ << batchRow(tr.deskNoRange, true, range);
    column->addWidget(items_.back());

    auto* skips = new QWidget;
    auto* sh = new QHBoxLayout(skips);
    sh->setContentsMargins(0, 0, 0, 0);
    sh->setSpacing(24);
    // Boxes are stored in the order of kDeskNoSkipChoices; showForm and retext find a box's digit
    // by that shared index.
    for (qint64 digit : kDeskNoSkipChoices) {
        auto* box = new KeloCheckbox({.checked = form.excludeDigits.contains(digit)});
        auto* choice = deskNoChoice(box, tr.excludeDigit(QString::number(digit)), skips);
        choice->setObjectName(u"batchSkip"_s + QString::number(digit));
        // The box and the area around it both toggle the digit in the batch. The box's own new
        // value is ignored, as showForm sets the check mark from the form.
        connect(box, &KeloCheckbox::changed, this, [this, digit](bool) { batch_->toggleExcludeDigit(digit); });
        connect(choice, &KeloTapArea::tapped, this, [this, digit] { batch_->toggleExcludeDigit(digit); });
        skipBoxes_ << box;
        skipChoices_ << choice;
        sh->addWidget(choice);
    }
    sh->addStretch(1);
    items_ << batchRow(tr.excludeDigits, false, skips);
    column->addWidget(items_.back());

    capacity_ = deskNoNumberInput(form.holdNum, {312, 38}, [this](std::optional<qint64> n) { batch_->form().holdNum = n; },
                                  ed.capacityPlaceholder);
    capacity_->setObjectName(u"batchCapacity"_s);
    items_ << batchRow(ed.capacity, false, capacity_, 6);
    column->addWidget(items_.back());
    column->addWidget(batchHint(ed.capacityHint, &capacityHint_));

    auto* status = new QWidget;
    auto* st = new QHBoxLayout(status);
    st->setContentsMargins(0, 0, 0, 0);
    st->setSpacing(24);
    // This order fixes the places other methods rely on: index 0 of statusMarks_ and
    // statusChoices_ is enabled (1), index 1 is disabled (0).
    for (qint64 value : {qint64(1), qint64(0)}) {
        auto* mark = new KeloRadioCircle(form.status == value);
        auto* choice = deskNoChoice(mark, value == 1 ? ed.enabled : ed.disabled, status);
        choice->setObjectName(value == 1 ? u"batchEnabled"_s : u"batchDisabled"_s);
        connect(choice, &KeloTapArea::tapped, this, [this, value] { chooseStatus(value); });
        statusMarks_ << mark;
        statusChoices_ << choice;
        st->addWidget(choice);
    }
    st->addStretch(1);
    items_ << batchRow(ed.status, true, status, 6);
    column->addWidget(items_.back());
    column->addWidget(batchHint(ed.statusHint, &statusHint_));
    column->addStretch(1);
}

// Runs when the form is built, when the areas change and on a language switch. followAreas comes
// before the select is touched, so a removed area has already left the form when areaId is read.
void DeskNoBatchAddDialog::rebuildAreas() {
    const QList<AreaDeskListItem>& areas = scope_.read(storeDeskAreaLsProvider)->state().areaDeskList;
    QList<KeloFormSelectOption> options;
    for (const AreaDeskListItem& a : areas) options.append({.label = deskAreaNameValueText(a.id, a.floorName, a.name), .value = a.id});
    // An area removed leaves the choice and the preview's rows in no area
    // (as sent); the labels kept read as the areas do now.
    batch_->followAreas(areas);
    // Made once: an answer of the areas sets its options in place, so a menu
    // open while Refresh answers stays open and the choice stays while it is
    // offered.
    if (areaSelect_) {
        (void)deskNoShowChoices(areaSelect_, options, batch_->form().areaId, qint64(0));
        return;
    }
    areaSelect_ = new KeloFormSelect(
        {.options = options, .value = batch_->form().areaId, .size = {312, 38}, .resetOnValueChange = true});
    areaSelect_->setObjectName(u"batchArea"_s);
    // The batch gets the chosen label along with the id, because its rows carry an area name for
    // the preview to show.
    connect(areaSelect_, &KeloFormSelect::changed, this, [this](const QVariant& value, const QVariant&) {
        if (areaSelect_) batch_->setArea(value.toLongLong(), areaSelect_->selected().label);
    });
    areaSlot_->addWidget(areaSelect_);
}

// Writing the field alone would leave both circles as they were; forceUpdate makes the batch
// signal, and showForm then sets them.
void DeskNoBatchAddDialog::chooseStatus(qint64 status) {
    batch_->form().status = status;
    batch_->forceUpdate();
}

// Brings the range, the skipped digits and the status back from the form into their widgets.
// Prefix and capacity are not touched here.
void DeskNoBatchAddDialog::showForm() {
    const DeskNoBatchForm& form = batch_->form();
    // The corrected numbers show in their fields; a field being typed in keeps its text.
    for (auto [input, n] : {std::pair{start_, form.startNum}, std::pair{end_, form.endNum}})
        if (deskNoNumberOf(input->text()) != n) input->controller()->setText(batchNumberText(n));
    for (int i = 0; i < skipBoxes_.size(); ++i) skipBoxes_[i]->setChecked(form.excludeDigits.contains(kDeskNoSkipChoices[i]));
    statusMarks_[0]->setSelected(form.status == 1);
    statusMarks_[1]->setSelected(form.status == 0);
}

void DeskNoBatchAddDialog::buildTable() {
    const auto& tr = t().desk.deskno.batchAdd;
    // A row takes 60 px, and another 60 hold the 50 px header with a little to spare. Three rows
    // give 240 and six give 420; seven would give 480 and are held at 440, where the table has to
    // scroll.
    const qreal height = std::min<qreal>(qreal(batch_->rows().size()) * 60 + 60, kBatchTableMaxHeight);
    // Made once: a new run or a deleted row reaches it through its model
    // (rows keyed by their id keep their widgets, the table its place).
    if (table_) {
        table_->setFixedHeight(int(std::lround(height)));
        return;
    }
    // The callbacks hold the dialog weakly and keep a row's id, not its index. When the first of
    // three desks is deleted, the third moves from index 2 to 1, and its kept inputs still edit
    // the right desk.
    QPointer<DeskNoBatchAddDialog> self(this);
    // A row's place now: a deletion above it moves it.
    auto indexOf = [self](qint64 id) -> int {
        // The result -1 means that the row, the batch or the dialog is gone; callers check it
        // before they touch self->batch_.
        if (!self || !self->batch_) return -1;
        const QList<DeskNoSaveReq>& rows = self->batch_->rows();
        for (int i = 0; i < rows.size(); ++i)
            if (rows[i].id == id) return i;
        return -1;
    };
    // Gives a copy of the desk, or nothing when its id has left the batch, and the input is then
    // built empty. A found index also proves that the dialog and its batch are there.
    auto rowAt = [self, indexOf](const KeloTableRow& row, int) -> std::optional<DeskNoSaveReq> {
        const int i = indexOf(row.value(u"id"_s).toLongLong());
        if (i < 0) return std::nullopt;
        return self->batch_->rows()[i];
    };
    const QList<KeloTableColumn> columns{
        {.key = u"title"_s, .width = 270, .title = tr.tableName,
         .cellBuilder = [self, rowAt, indexOf](const KeloTableRow& row, int index) -> QWidget* {
             const auto desk = rowAt(row, index);
             // Typing stops at 10; a longer generated name shows and goes whole.
             auto* input = new KeloFormInput({.value = desk ? desk->title : QString(), .size = {200, 38}, .maxLength = 10,
                                              .showCounter = true});
             input->setObjectName(u"batchTitleInput"_s);
             connect(input, &KeloFormInput::changed, input, [self, indexOf, id = row.value(u"id"_s).toLongLong()](const QString& text) {
                 if (const int at = indexOf(id); at >= 0) self->batch_->deskNoEdit(at, u"title"_s, text);
             });
             return input;
         },
         // A run generated again keeps its ids: the kept row shows its new
         // name; a name being typed is what the row holds, and stays.
         .cellUpdater = [](QWidget* cell, const KeloTableRow& row, int) {
             // The text is compared before it is set, so an input that already shows the title is
             // left alone, cursor and all.
             auto* input = qobject_cast<KeloFormInput*>(cell);
             const QString title = row.value(u"title"_s).toString();
             if (input && input->text() != title) input->controller()->setText(title);
             return input != nullptr;
         }},
        {.key = u"areaName"_s, .width = 160, .title = tr.area,
         .cellBuilder = [](const KeloTableRow& row, int) -> QWidget* { return deskNoTextCell(row.value(u"areaName"_s).toString()); },
         .cellUpdater = [](QWidget* cell, const KeloTableRow& row, int) {
             // Relies on deskNoTextCell returning a QLabel; for another kind of widget the updater
             // answers false.
             auto* label = qobject_cast<QLabel*>(cell);
             if (label) label->setText(row.value(u"areaName"_s).toString());
             return label != nullptr;
         }},
        {.key = u"holdNum"_s, .width = 160, .title = tr.capacity,
         .cellBuilder = [self, rowAt, indexOf](const KeloTableRow& row, int index) -> QWidget* {
             const auto desk = rowAt(row, index);
             auto* input = deskNoNumberInput(desk ? desk->holdNum : std::nullopt, {100, 38},
                                             [self, indexOf, id = row.value(u"id"_s).toLongLong()](std::optional<qint64> n) {
                                                 // deskNoEdit takes text for either field, so the
                                                 // number becomes text again, and an emptied input is
                                                 // passed on as an empty text.
                                                 if (const int at = indexOf(id); at >= 0)
                                                     self->batch_->deskNoEdit(at, u"holdNum"_s, batchNumberText(n));
                                             });
             input->setObjectName(u"batchCapacityInput"_s);
             return input;
         },
         .cellUpdater = [](QWidget* cell, const KeloTableRow& row, int) {
             auto* input = qobject_cast<KeloFormInput*>(cell);
             // showRows stores a missing capacity as a null QVariant; without this check
             // toLongLong would turn it into 0.
             const QVariant hold = row.value(u"holdNum"_s);
             const std::optional<qint64> n = hold.isNull() ? std::nullopt : std::optional<qint64>(hold.toLongLong());
             if (input && deskNoNumberOf(input->text()) != n) input->controller()->setText(batchNumberText(n));
             return input != nullptr;
         }},
        {.key = KeloTableColumn::operateKey, .width = 140, .title = tr.operate, .align = u"end"_s,
         .cellBuilder = [self](const KeloTableRow& row, int) -> QWidget* {
             return deskNoLinks({{t().desk.deskno.batchAdd.delete_, [self, id = row.value(u"id"_s).toLongLong()] {
                                      if (self && self->batch_) self->batch_->deskNoDelete(id);
                                  }}});
         },
         // The link finds its row by the id it was made for, which a kept row keeps.
         .cellUpdater = [](QWidget*, const KeloTableRow&, int) { return true; }}};
    rows_ = rows_ ? rows_ : new KeloTableModel(this);
    table_ = new KeloTable({.columns = columns, .data = rows_, .rowKey = u"id"_s, .headerHeight = 50, .rowHeight = 60,
                            .height = height, .width = kBatchTableWidth},
                           tablePage_);
    table_->setObjectName(u"batchTable"_s);
    tableColumn_->insertWidget(0, table_, 0, Qt::AlignTop);
}

// Puts the batch's desks into the table's model. When a typed name is signalled, the rows differ
// from the model by that name, so setRows runs; the title's updater then finds the input already
// showing it and leaves it.
void DeskNoBatchAddDialog::showRows() {
    QList<QVariantMap> rows;
    rows.reserve(batch_->rows().size());
    // The names and capacities too: a run generated again with the same
    // count keeps the ids, and its kept rows must show what will be sent.
    for (const DeskNoSaveReq& r : batch_->rows())
        rows << QVariantMap{{u"id"_s, r.id},
                            {u"title"_s, r.title},
                            {u"holdNum"_s, r.holdNum ? QVariant(*r.holdNum) : QVariant()},
                            {u"areaName"_s, r.areaName.value_or(QString())}};
    // Same rows: the inputs keep what is typed in them.
    if (rows_ && rows_->rows() == rows) return;
    // The model is filled before buildTable, so a new table starts with its rows, and an existing
    // one just gets the height for the new count.
    if (!rows_) rows_ = new KeloTableModel(this);
    rows_->setRows(rows);
    buildTable();
}

// Switches between the form ("info") and the preview ("table"). confirm, goBack and retext decide
// by page_, not by the stack's current widget, so page changes have to go through here.
void DeskNoBatchAddDialog::showPage(const QString& page) {
    page_ = page;
    const bool table = page == u"table";
    back_->setVisible(table);
    const auto& tr = t().desk.deskno.batchAdd;
    footer_->setTexts({}, table ? tr.confirm : tr.generate);
    QWidget* next = table ? tablePage_ : pages_->widget(0);
    // Skips the animation when the page is already current, as on the constructor's call. Going
    // back to the form runs it in reverse.
    if (pages_->currentWidget() != next)
        PanelTransition::switchTo(pages_, next, PanelTransition::SharedAxis{.reverse = !table});
}

void DeskNoBatchAddDialog::retext() {
    const auto& tr = t().desk.deskno.batchAdd;
    const auto& ed = t().desk.deskno.editor;
    title_->setText(tr.title);
    footer_->setTexts({}, page_ == u"table" ? tr.confirm : tr.generate);
    // One label for each row of items_, in the order buildInfo added them; with fewer labels than
    // rows the loop would read past the end.
    const QStringList labels{ed.floorArea, tr.prefix, tr.deskNoRange, tr.excludeDigits, ed.capacity, ed.status};
    for (int i = 0; i < items_.size(); ++i) items_[i]->setLabel(labels[i]);
    addArea_->setText(ed.addArea.trimmed());
    refresh_->setText(ed.refresh);
    prefix_->setPlaceholder(tr.prefixPlaceholder);
    rangeTo_->setText(tr.rangeTo);
    for (int i = 0; i < skipChoices_.size(); ++i)
        deskNoSetChoiceText(skipChoices_[i], tr.excludeDigit(QString::number(kDeskNoSkipChoices[i])));
    capacity_->setPlaceholder(ed.capacityPlaceholder);
    capacityHint_->setText(ed.capacityHint);
    deskNoSetChoiceText(statusChoices_[0], ed.enabled);
    deskNoSetChoiceText(statusChoices_[1], ed.disabled);
    statusHint_->setText(ed.statusHint);
    // The areas' labels, on the form and in the preview's rows.
    rebuildAreas();
    // The table is made on the batch's first change signal, so it may not exist yet. What the form
    // needs must stay above this return.
    if (!table_) return;
    deskNoRetitle(table_, {tr.tableName, tr.area, tr.capacity, tr.operate});
    for (int i = 0; i < table_->rowCount(); ++i) deskNoSetLinkTexts(table_->rowWidget(i), {tr.delete_});
}

// On the form, the button generates the desks and moves on just when batchListCreate returns true;
// otherwise the form stays. On the preview it sends them.
void DeskNoBatchAddDialog::confirm() {
    if (!batch_) return;
    if (page_ == u"info") {
        if (batch_->batchListCreate()) showPage(u"table"_s);
        return;
    }
    if (sending_) return;
    // Held until the answer comes, so a second tap does not send the desks twice. A failed send
    // clears it too and leaves the preview open for another try.
    sending_ = true;
    batch_->deskNoSubmit().then(this, [this](bool ok) {
        sending_ = false;
        if (ok) KeloNavigator::pop(this);
    });
}

// Changes just the page and resets nothing in the batch, so the form still shows what was entered.
// On the form itself the call does nothing.
void DeskNoBatchAddDialog::goBack() {
    if (page_ == u"table") showPage(u"info"_s);
}

}  // namespace kelo

#include "moc_batch_add_dialog.cpp"
