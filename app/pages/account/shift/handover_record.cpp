/*
 * Shows the handed-over records and the shifts still open as filtered tables, and reprints a
 * record after a confirmation. Both tabs share one base: the filter and the staff select write
 * into a query notifier, the list notifier brings the answer, and rebuildTable() turns it into
 * rows. The query's own notice runs back into the filter, so the controls show what the query
 * holds. Tables, cells and controls are kept through answers and language switches where they can
 * be. The order matters: setUp() comes before the first rebuildTable(), and the fetch comes last.
 */
#include "pages/account/shift/handover_record.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/account/api/handover_api.h"
#include "pages/account/api/handover_state.h"
#include "pages/account/shift/handover_amount_sections.h"
#include "provider/provider_scope.h"
#include "router/navigator.h"
#include "utils/clock.h"
#include "utils/format/currency_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <cmath>
#include <QVBoxLayout>

namespace kelo {

namespace {

// Used twice: as the width of the fixed staff column and as the part taken off the scrolling table
// beside it.
constexpr int kRecordStaffColumn = 150;
const QColor kRecordCrossDayTag{0xF5, 0x3F, 0x3F};

// Gives the calendar day only, which lets two times of the same day compare equal in
// calendarChange().
QString recordDayText(const QDateTime& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

// 1 is a hand-over by shift, any other value one by person.
QString recordTypeText(qint64 type) {
    const auto& tr = t().account.handover.common;
    return type == 1 ? tr.handoverByShift : tr.handoverByPerson;
}

// 0 is the dark mode, any other value the light one.
QString recordModeText(qint64 mode) {
    const auto& tr = t().account.handover.mode;
    return mode != 0 ? tr.light : tr.dark;
}

// Wraps content in a frameless scroll area without a background of its own. setWidget() takes
// ownership of content and turns its fill on, so the fill is turned off after it.
QWidget* recordScrolling(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(content);
    content->setAutoFillBackground(false);
    return scroll;
}

QLabel* recordCellLabel(const QString& text, qreal size, const QColor& color, QWidget* parent) {
    return keloLabel(text, size, 400, color, parent);
}

KeloTapArea* recordLink(const QString& text, QWidget* parent) {
    auto* link = new KeloTapArea(parent);
    // A new language widens the links' column under a finger on a link.
    link->setHoldsAcrossRelayout(true);
    auto* h = new QHBoxLayout(link);
    h->setContentsMargins(0, 0, 0, 0);
    QLabel* label = recordCellLabel(text, 14, KeloColor::accent, link);
    h->addWidget(label);
    return link;
}

// Sets the text of the label named `name` (or of the link of that name) in `cell`.
bool recordSetText(QWidget* cell, const QString& name, const QString& text) {
    // The cell may itself be the named widget; otherwise its children are searched. A link is not
    // a label, so the label inside it is taken.
    QWidget* named = cell->objectName() == name ? cell : cell->findChild<QWidget*>(name);
    auto* label = qobject_cast<QLabel*>(named);
    if (!label && named) label = named->findChild<QLabel*>();
    // False means that the cell has no such text. The cell updaters pass it on, which leads to a
    // new cell.
    if (!label) return false;
    if (label->text() != text) label->setText(text);
    return true;
}

QWidget* recordPlaceholder(QWidget* parent) {
    auto* box = new QWidget(parent);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 60, 0, 60);
    v->addWidget(new KeloNoData({}, box), 0, Qt::AlignHCenter);
    return box;
}

}  // namespace

// Asks first, then sends the print request and tells the outcome in a toast. Both continuations
// are bound to the application object and not to the context widget, so the request and its toast
// go on when the page is closed meanwhile. For that reason the lambdas copy plain values and do
// not hold the context.
void confirmHandoverReprint(const QWidget* context, qint64 recordId) {
    ProviderScope* scope = ProviderScope::of(context);
    // Read now, while the context is still there. Without a scope the id stays empty.
    const QString equipmentId = scope ? scope->read(handoverSessionProvider)->cashierEquipmentId() : QString();
    AlertSpec spec;
    spec.titleKey = {QStringLiteral("account.handover.common.confirmReprintTitle")};
    spec.height = 152;
    showKeloAlert(context, spec).then(QCoreApplication::instance(), [recordId, equipmentId](DialogResult r) {
        // Only the result 1 goes on; a cancelled dialog sends nothing.
        if (r != 1) return;
        // The alert is closed already; the answer only decides the toast.
        HandoverApi().padCashStoreHandoverRecordsPrintNew(recordId, equipmentId).then(
            QCoreApplication::instance(), [](const ApiOutcome<BaseApiModel>& answer) {
                // One more copy does no harm: a lost answer is told as not known,
                // and the cashier may print again after a look at the printer.
                Navigator* nav = Global::navigator();
                // A refused request gets no toast from here. Of the other answers, one that was
                // taken is told as sent and a lost one as unknown.
                if (!nav || answer.refusal()) return;
                nav->showToast(answer.taken() ? t().account.handover.common.printInstructionSent
                                              : t().account.handover.common.printUnknown);
            });
    });
}

// ---- filter

HandoverFilter::HandoverFilter(const HandoverFilterSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec), quick_(spec.initialQuick) {
    setFixedHeight(52);
    // One reading of the clock serves all options, so their ends agree. The clock of the spec
    // comes first, the app's own is the fallback.
    const QDateTime now = spec_.clock ? spec_.clock() : kelo::Clock::now();
    auto span = [&](int value, int from, int to) {
        // Both ends count days back from now, turned into seconds. If today is the 10th, span(7,
        // 6, 0) runs from the 4th to the 10th, seven days with today included, and span(1, 1, 1)
        // has the 9th at both ends, so yesterday alone.
        options_.append({{}, value, {now.addSecs(-qint64(from) * 24 * 3600), now.addSecs(-qint64(to) * 24 * 3600)}});
    };
    // The unlimited option carries no dates, which is how calendarChange() knows to pass over it.
    // Added first, it stands first in the group.
    if (spec_.unlimited) options_.append({{}, quickUnlimited, {}});
    span(0, 0, 0);
    span(1, 1, 1);
    span(7, 6, 0);
    span(30, 29, 0);

    row_ = new QHBoxLayout(this);
    // The controls are centred in the 52-high bar; the scrolling part is as
    // high as what it holds, so no border of the group or select is cut.
    row_->setContentsMargins(12, 0, 12, 0);
    row_->setSpacing(8);
    auto* scrollRow = new QWidget;
    auto* h = new QHBoxLayout(scrollRow);
    scrollRow_ = h;
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);
    // Added before the reset button, so a widget handed to setExtra() later still stands between
    // the quick options and the reset.
    extraRow_ = new QHBoxLayout;
    extraRow_->setSpacing(8);
    h->addLayout(extraRow_);
    reset_ = new KeloButton({.type = KeloButtonType::primary, .size = {80, 38}, .fontSize = 14}, scrollRow);
    connect(reset_, &KeloButton::tapped, this, &HandoverFilter::resetTapped);
    h->addWidget(reset_);
    h->addStretch(1);
    // Makes the quick group and the calendar besides setting the texts, so options_, row_,
    // scrollRow_ and reset_ must be ready. It also has to run before the height is taken below, or
    // the group would be missing from the size hint.
    relabel();
    onLocaleChanged(this, [this](const Translations&) { relabel(); });
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setWidget(scrollRow);
    scrollRow->setAutoFillBackground(false);
    // Fixed at the height the row has now. A widget added through setExtra() has to fit into it,
    // as the 38-high staff select does beside the 38-high buttons.
    scroll->setFixedHeight(scrollRow->sizeHint().height());
    row_->addWidget(scroll, 1);
}

void HandoverFilter::setExtra(QWidget* extra) { extraRow_->addWidget(extra); }

// Names the controls in the current language; the first call also makes the group and, through
// rebuildCalendar(), the calendar. A label hangs on the option's value and not on its position, so
// the list works with or without the unlimited option.
void HandoverFilter::relabel() {
    const auto& tr = t().account.handover.filter;
    for (HandoverQuickOption& o : options_) {
        switch (o.value) {
        case quickUnlimited: o.label = tr.unlimited; break;
        case 0: o.label = tr.today; break;
        case 1: o.label = tr.yesterday; break;
        case 7: o.label = tr.last7Days; break;
        // Stands for 30, the one value left.
        default: o.label = tr.last30Days; break;
        }
    }
    // The group is made once; a language switch gives it the new labels
    // (its choice and a press on it stay).
    QList<KeloButtonRadioGroupOption> labels;
    for (const HandoverQuickOption& o : options_) labels.append({o.label, o.value});
    if (quickGroup_) {
        quickGroup_->setOptions(labels);
    } else {
        quickGroup_ = new KeloButtonRadioGroup({.options = labels, .value = quick_, .font = KeloTheme::font(14), .itemSize = {80, 38}},
                                               scrollRow_->parentWidget());
        connect(quickGroup_, &KeloButtonRadioGroup::changed, this,
                [this](const KeloButtonRadioGroupOption& o) { quickTimeChange(o.value.toInt()); });
        // Index 0 puts the group ahead of the extra widget and the reset button, which were added
        // before it.
        scrollRow_->insertWidget(0, quickGroup_);
    }
    reset_->setText(tr.reset);
    rebuildCalendar();
}

// Takes the dates back from the query. The comparison saves an update when the notice was only
// about the cashier. The quick choice is not touched here, because whoever changes the dates sets
// it.
void HandoverFilter::setDates(const QList<QDateTime>& dates) {
    if (dates == spec_.dates) return;
    spec_.dates = dates;
    rebuildCalendar();
}

// Puts the current dates, label and dash into the calendar field, which is made on the first call.
void HandoverFilter::rebuildCalendar() {
    // Works on a copy: the field is given at least two dates, so missing ones are filled with now,
    // while spec_.dates keeps what the query holds.
    QList<QDateTime> dates = spec_.dates;
    while (dates.size() < 2) dates << (spec_.clock ? spec_.clock() : kelo::Clock::now());
    const QString label = spec_.label ? spec_.label() : QString();
    if (calendar_) {
        // The field stays (its picker open, a press on it) and shows the new dates.
        calendar_->setLabel(label);
        // The dash shows while the unlimited option is chosen; the field is still given its dates
        // then.
        calendar_->setShowDash(quick_ == quickUnlimited);
        calendar_->setDates(dates);
        return;
    }
    calendar_ = new KeloCalendarFilter({.label = label,
                                        .dates = dates,
                                        .noFuture = true,
                                        .width = 270,
                                        .type = QStringLiteral("range"),
                                        .dateOnly = true,
                                        .rangeLimit = 30,
                                        .showDash = quick_ == quickUnlimited},
                                       this);
    connect(calendar_, &KeloCalendarFilter::changed, this, &HandoverFilter::calendarChange);
    // At index 0 the calendar stands left of the scrolling part and does not move with it.
    row_->insertWidget(0, calendar_);
}

// Runs for a choice in the quick group. The choice is stored before the callbacks run: onChange
// changes the query, whose notice comes back through setDates(), and rebuildCalendar() then reads
// quick_ for the dash. A value that is not among the options sets the choice but calls nothing
// back.
void HandoverFilter::quickTimeChange(int value) {
    quick_ = value;
    quickGroup_->setValue(value);
    // No dates are passed on here: the calendar switches to its dash, and the owner's callback
    // clears the range.
    if (value == quickUnlimited) {
        rebuildCalendar();
        if (spec_.onUnlimited) spec_.onUnlimited();
        return;
    }
    for (const HandoverQuickOption& o : options_) {
        if (o.value != value) continue;
        rebuildCalendar();
        if (spec_.onChange) spec_.onChange(o.dates);
        return;
    }
}

// Runs for a range picked in the calendar; fewer than two dates are ignored. The range goes out as
// picked, then the quick group is matched to it, so picking exactly the last seven days by hand
// lights that button too. A range that fits no option leaves quickNone.
void HandoverFilter::calendarChange(const QList<QDateTime>& dates) {
    if (dates.size() < 2) return;
    if (spec_.onChange) spec_.onChange(dates);
    quick_ = quickNone;
    for (const HandoverQuickOption& o : options_) {
        // Compared by day, since the options carry the time at which the filter was made and the
        // picked dates may carry another. The size test keeps the unlimited option, which has no
        // dates, from being indexed.
        if (o.dates.size() == 2 && recordDayText(o.dates[0]) == recordDayText(dates[0]) &&
            recordDayText(o.dates[1]) == recordDayText(dates[1])) {
            quick_ = o.value;
            break;
        }
    }
    quickGroup_->setValue(quick_);
    // Needed again after onChange: the field may have been updated during it with the old choice,
    // and a range picked while unlimited was on would then keep the dash.
    rebuildCalendar();
}

// Returns to the initial choice without calling onChange. The owner's onReset resets the query,
// whose dates then arrive through setDates().
void HandoverFilter::resetTapped() {
    quick_ = spec_.initialQuick;
    quickGroup_->setValue(quick_);
    rebuildCalendar();
    if (spec_.onReset) spec_.onReset();
}

// ---- staff select

class HandoverStaffSelect : public QWidget {
public:
    // A drop-down of the cashiers with "all" as its first entry, under id 0. The label for "all"
    // comes as a function and not as a string, so a language switch can ask for it anew.
    HandoverStaffSelect(std::function<QString()> allLabel, std::function<void(qint64)> onChange, QWidget* parent)
        : QWidget(parent), allLabel_(std::move(allLabel)), onChange_(std::move(onChange)) {
        setFixedSize(130, 38);
        auto* h = new QHBoxLayout(this);
        h->setContentsMargins(0, 0, 0, 0);
        // Made once: the cashier's choice, an answer or a reset change what it
        // shows, so an open menu and a tap in it survive them.
        select_ = new KeloFormSelect({.options = options(), .value = QVariant::fromValue(qint64(0)), .size = {130, 38},
                                      .resetOnValueChange = true},
                                     this);
        // Reports the choice without storing it: userId_ follows when the query's notice comes
        // back through setUserId(), so the query remains the one source.
        QObject::connect(select_, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) {
            if (onChange_) onChange_(v.toLongLong());
        });
        h->addWidget(select_);
        onLocaleChanged(this, [this](const Translations&) { select_->setOptions(options()); });
        // The staff are asked once per visit of the tab; a failed answer leaves "all" alone.
        HandoverApi().padCashStoreHandoverStaffListGet().then(
            this, [this](const ApiOutcome<BaseApiModelEx<PadCashStoreHandoverStaffListResp>>& outcome) {
                const auto* r = outcome.taken();
                if (!r || !r->data) return;
                staff_ = r->data->list;
                select_->setOptions(options());
            });
    }
    KeloFormSelect* select() const { return select_; }
    // The cashiers and the "all" entry: 4 cashiers give 5, and 1 remains when there is no answer.
    int optionCount() const { return int(staff_.size()) + 1; }
    // The query's cashier: a reset shows "all" again.
    void setUserId(qint64 userId) {
        userId_ = userId;
        select_->setValue(QVariant::fromValue(userId));
    }
    qint64 userId() const { return userId_; }

private:
    // Built from staff_ on each call, so it also serves the time before the answer, when it gives
    // the "all" entry alone.
    QList<KeloFormSelectOption> options() const {
        QList<KeloFormSelectOption> out{{allLabel_ ? allLabel_() : QString(), QVariant::fromValue(qint64(0))}};
        for (const PadCashStoreHandoverStaffListItem& s : staff_) out.append({s.userName, QVariant::fromValue(s.userId)});
        return out;
    }

    std::function<QString()> allLabel_;
    std::function<void(qint64)> onChange_;
    QList<PadCashStoreHandoverStaffListItem> staff_;
    KeloFormSelect* select_ = nullptr;
    qint64 userId_ = 0;
};

// ---- the tabs

HandoverRecordTab::HandoverRecordTab(QWidget* parent) : QWidget(parent), rows_(new KeloTableModel(this)) {}

KeloFormSelect* HandoverRecordTab::staffSelect() const { return staff_->select(); }

// Wires up one tab: the controls write to the query, the list's notice rebuilds the table, and the
// query's notice updates the controls. It is a template because the tabs have query and list types
// of their own that share the members used here; the tabs that call it stand further down in this
// same source. It installs the widget's layout and makes body_, so it must run once and before
// showTable().
template <typename Query, typename List>
void HandoverRecordTab::setUp(Query* query, List* list, HandoverSession* session, const TabSpec& spec) {
    // The callbacks live as long as the filter and may outlast the query, so they hold a guarded
    // pointer and do nothing once it is gone.
    QPointer<Query> q = query;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    HandoverFilterSpec filter{
        .dates = query->state().date,
        .onChange =
            [q, key = spec.rangeKey](const QList<QDateTime>& d) {
                if (!q || d.size() < 2) return;
                // The range text fetches the list (its request still carries
                // the previous dates); the dates follow without a fetch.
                q->set(key, handoverRangeText(d[0].date(), d[1].date()));
                q->set(QStringLiteral("date"), QVariantList{d[0], d[1]}, true);
            },
        .onReset =
            [q] {
                if (!q) return;
                // The last argument keeps this change from fetching, so going back to all cashiers
                // costs no request of its own ahead of the reset.
                q->set(QStringLiteral("userId"), qint64(0), true);
                q->reset();
            },
        .label = spec.label,
        .initialQuick = spec.initialQuick,
        .unlimited = spec.unlimited,
        .clock = session->clock()};
    if (spec.unlimited)
        filter.onUnlimited = [q, key = spec.rangeKey] {
            // An empty range text lifts the limit in time. The query's dates are left as they are.
            if (q) q->set(key, QString());
        };
    filter_ = new HandoverFilter(filter, this);
    staff_ = new HandoverStaffSelect(spec.staffLabel, [q](qint64 id) {
        if (q) q->set(QStringLiteral("userId"), id);
    }, filter_);
    filter_->setExtra(staff_);
    column->addWidget(filter_);
    auto* content = new QWidget;
    body_ = new QVBoxLayout(content);
    body_->setContentsMargins(12, 0, 12, 12);
    // The stretch keeps a short table at the top; showTable() inserts above it at index 0.
    body_->addStretch(1);
    column->addWidget(recordScrolling(content, this), 1);

    connect(list, &Notifier::changed, this, &HandoverRecordTab::rebuildTable);
    // The tables take the new language's titles and cells in place.
    onLocaleChanged(this, [this](const Translations&) {
        // Raised for this one call, in which rebuildTable() gives the kept tables their new
        // titles. An ordinary answer finds it down and leaves the headers alone.
        relabel_ = true;
        rebuildTable();
        relabel_ = false;
    });
    connect(query, &Notifier::changed, this, [this, q] {
        if (!q) return;
        // The way back from the query: after a reset, for example, the controls show its state
        // again. setDates() compares for itself, while the select is compared here.
        filter_->setDates(q->state().date);
        if (staff_->userId() != q->state().userId) staff_->setUserId(q->state().userId);
    });
}

// Puts a table, or the placeholder for null, into the one slot above the stretch. The previous box
// is deleted with all it holds, so callers must not keep table pointers into it. The table passed
// in must not be the box shown now, as it would be deleted before it is inserted.
void HandoverRecordTab::showTable(QWidget* table) {
    delete tableBox_;
    placeholder_ = !table;
    tableBox_ = table ? table : recordPlaceholder(this);
    body_->insertWidget(0, tableBox_);
}

// ---- handed-over records

HandoverRecord::HandoverRecord(QWidget* parent) : HandoverRecordTab(parent) {
    setObjectName(QStringLiteral("HandoverRecord"));
    ProviderScope* scope = ProviderScope::of(parent);
    list_ = scope->read(handoverRecordRespRpProvider);
    // This tab filters by the time of the hand-over, the other one by the start of the shift.
    setUp(scope->read(handoverRecordNewReqRpProvider), list_.data(), scope->read(handoverSessionProvider),
          {.rangeKey = QStringLiteral("handoverTime"),
           .label = [] { return t().account.handover.filter.handoverTime; },
           .staffLabel = [] { return t().account.handover.filter.handoverUser; }});
    // Shows the list held so far, or the placeholder, before the fetch. The answer comes back
    // through the list's notice connected in setUp().
    rebuildTable();
    list_->fetch();
}

// Takes one of three ways: an empty list gives way to the placeholder, existing tables take the
// new rows in place, and otherwise both tables are made. Types, modes and amounts are turned into
// display texts here, so a new language reaches those cells only through another call.
void HandoverRecord::rebuildTable() {
    if (!list_) return;
    const QList<PadCashStoreHandoverRecordsListNewItem>& list = list_->state();
    if (list.isEmpty()) {
        // Both are cleared because showTable() deletes the box that holds the tables.
        staffTable_ = nullptr;
        table_ = nullptr;
        showTable(nullptr);
        return;
    }
    const auto& tr = t().account.handover;
    ProviderScope* scope = ProviderScope::of(this);
    QList<QVariantMap> rows;
    for (const PadCashStoreHandoverRecordsListNewItem& r : list) {
        // The keys are those of the staff column and of recordColumns(). id and isCrossDay have no
        // column of their own but are read by the cell functions.
        rows.append({{QStringLiteral("id"), r.id},
                     {QStringLiteral("userName"), tr.common.userWithMobile(r.userName, r.userMobile)},
                     {QStringLiteral("handoverType"), recordTypeText(r.handoverType)},
                     {QStringLiteral("handoverMode"), recordModeText(r.handoverMode)},
                     {QStringLiteral("startTime"), r.startTime},
                     {QStringLiteral("endTime"), r.endTime},
                     {QStringLiteral("duration"), r.duration},
                     {QStringLiteral("isCrossDay"), r.isCrossDay},
                     {QStringLiteral("incomePrice"), CurrencyFormat::formatByRef(scope, Number(r.incomePrice))},
                     {QStringLiteral("cashierIncomePrice"), CurrencyFormat::formatByRef(scope, Number(r.cashierIncomePrice))},
                     {QStringLiteral("nonCashierIncomePrice"),
                      CurrencyFormat::formatByRef(scope, Number(r.nonCashierIncomePrice))},
                     {QStringLiteral("extremely"), r.extremely}});
    }
    // Rows of 50 under a header of 50: 3 records give 200. Both tables get the same height, so
    // their rows line up.
    const qreal height = qreal(rows.size()) * 50 + 50;
    const QList<KeloTableColumn> staffColumns{{.key = QStringLiteral("userName"), .width = kRecordStaffColumn, .title = tr.record.user}};
    const QList<KeloTableColumn> columns = recordColumns();
    if (table_ && staffTable_) {
        // The tables stay, so a sideways drag or a press that spans the
        // answer or a language switch goes on; their rows are matched by id
        // and their cells set in place. Another language's links may need
        // another width of their column: the table there is takes it.
        if (relabel_) {
            staffTable_->retitle(staffColumns);
            table_->retitle(columns);
            table_->setColumnWidths(columns);
        }
        // Both tables read this one model, so a single call updates them together.
        rows_->setRows(rows);
        staffTable_->setFixedHeight(int(std::lround(height)));
        table_->setFixedHeight(int(std::lround(height)));
        return;
    }
    staffTable_ = nullptr;
    table_ = nullptr;
    rows_->setRows(rows);
    auto* box = new QWidget(this);
    auto* h = new QHBoxLayout(box);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(0);
    // The staff column stays in place while the others scroll sideways.
    staffTable_ = new KeloTable({.columns = staffColumns, .data = rows_, .headerHeight = 50, .rowHeight = 50, .height = height},
                                box);
    h->addWidget(staffTable_);
    // The width is what the screen leaves after the body's side margins of 12 each and the staff
    // column: 1106 on a screen 1280 wide. The columns add up to at least 1270, so there they
    // scroll.
    table_ = new KeloTable({.columns = columns,
                            .data = rows_,
                            .headerHeight = 50,
                            .rowHeight = 50,
                            .horizontalScroll = true,
                            .height = height,
                            .width = handoverScreenWidth() - 24 - kRecordStaffColumn},
                           box);
    h->addWidget(table_, 1);
    showTable(box);
}

// Describes the scrolling table's columns in the current language. Two of them build their own
// cells, each with an updater that changes a kept cell or returns false when only a new one will
// do. It runs on each rebuild with a non-empty list, as the titles and the last column's width
// depend on the language.
QList<KeloTableColumn> HandoverRecord::recordColumns() {
    const auto& tr = t().account.handover;
    const auto crossDay = [](const KeloTableRow& row, int) -> QWidget* {
        auto* cell = new QWidget;
        auto* v = new QVBoxLayout(cell);
        v->setContentsMargins(0, 0, 0, 0);
        QLabel* duration = recordCellLabel(row.value(QStringLiteral("duration")).toString(), 14, KeloColor::text, cell);
        duration->setObjectName(QStringLiteral("duration"));
        v->addWidget(duration);
        // The tag is not in the layout: it is placed by hand over the cell's top left corner, so
        // the duration keeps its place with or without it. No layout gives it a size either, hence
        // adjustSize().
        if (row.value(QStringLiteral("isCrossDay")).toBool()) {
            auto* tag = recordCellLabel(t().account.handover.common.crossSettlementDay, 10, KeloColor::white, cell);
            tag->setObjectName(QStringLiteral("crossDayTag"));
            tag->setStyleSheet(QStringLiteral("color: white; background: %1; border-radius: 2px; padding: 0 3px;")
                                   .arg(kRecordCrossDayTag.name()));
            tag->adjustSize();
            tag->move(0, 2);
        }
        return cell;
    };
    // The tag comes or goes with a new cell; the texts change in place.
    const auto crossDayUpdate = [](QWidget* cell, const KeloTableRow& row, int) {
        // The tag's presence must match the row's flag; a mismatch in either direction returns
        // false.
        const bool tagged = cell->findChild<QLabel*>(QStringLiteral("crossDayTag")) != nullptr;
        if (tagged != row.value(QStringLiteral("isCrossDay")).toBool()) return false;
        if (auto* tag = cell->findChild<QLabel*>(QStringLiteral("crossDayTag"));
            tag && tag->text() != t().account.handover.common.crossSettlementDay) {
            tag->setText(t().account.handover.common.crossSettlementDay);
            tag->adjustSize();
        }
        return recordSetText(cell, QStringLiteral("duration"), row.value(QStringLiteral("duration")).toString());
    };
    const auto operate = [this](const KeloTableRow& row, int) -> QWidget* {
        const qint64 id = row.value(QStringLiteral("id")).toLongLong();
        auto* cell = new QWidget;
        // Kept on the cell for operateUpdate(), because the two tap handlers below have captured
        // the id and cannot be given another.
        cell->setProperty("recordId", id);
        auto* lh = new QHBoxLayout(cell);
        lh->setContentsMargins(0, 0, 0, 0);
        auto* reprint = recordLink(t().account.handover.common.reprint, cell);
        reprint->setObjectName(QStringLiteral("reprint"));
        auto* detail = recordLink(t().account.handover.common.viewDetail, cell);
        detail->setObjectName(QStringLiteral("viewDetail"));
        connect(reprint, &KeloTapArea::tapped, this, [this, id] { confirmHandoverReprint(this, id); });
        connect(detail, &KeloTapArea::tapped, this, [id] {
            if (Navigator* nav = Global::navigator()) nav->pushNamed(QStringLiteral("/record/detail"), id);
        });
        lh->addWidget(reprint);
        lh->addStretch(1);
        lh->addWidget(detail);
        return cell;
    };
    // The links stay under a finger; a new language names them in place.
    const auto operateUpdate = [](QWidget* cell, const KeloTableRow& row, int) {
        // A cell made for another record must not be reused: its links would still reprint or open
        // the old id.
        if (cell->property("recordId").toLongLong() != row.value(QStringLiteral("id")).toLongLong()) return false;
        const auto& tr = t().account.handover.common;
        return recordSetText(cell, QStringLiteral("reprint"), tr.reprint) &&
               recordSetText(cell, QStringLiteral("viewDetail"), tr.viewDetail);
    };
    const auto& rec = tr.record;
    const auto& filter = tr.filter;
    // The two links of a row side by side; longer texts (English) widen the
    // column, which the table scrolls to.
    const QFontMetrics links(KeloTheme::font(14));
    // At least 140. Texts of 70 and 90 pixels give 70 + 90 + 24 + 16 = 200, while texts of up to
    // 100 together stay at 140.
    const qreal operateWidth = std::max<qreal>(140, links.horizontalAdvance(tr.common.reprint) +
                                                        links.horizontalAdvance(tr.common.viewDetail) + 2 * 12 + 16);
    return {{.key = QStringLiteral("handoverType"), .width = 110, .title = rec.type},
            {.key = QStringLiteral("handoverMode"), .width = 80, .title = rec.mode},
            {.key = QStringLiteral("startTime"), .width = 160, .title = filter.startTime},
            {.key = QStringLiteral("endTime"), .width = 160, .title = filter.handoverTime},
            {.key = QStringLiteral("duration"), .width = 140, .title = rec.duration, .cellBuilder = crossDay,
             .cellUpdater = crossDayUpdate},
            {.key = QStringLiteral("incomePrice"), .width = 110, .title = rec.incomePrice},
            {.key = QStringLiteral("cashierIncomePrice"), .width = 120, .title = rec.cashierIncomePrice},
            {.key = QStringLiteral("nonCashierIncomePrice"), .width = 130, .title = rec.nonCashierIncomePrice},
            {.key = QStringLiteral("extremely"), .width = 120, .title = rec.exception},
            {.key = KeloTableColumn::operateKey, .width = operateWidth, .title = rec.operate, .cellBuilder = operate,
             .cellUpdater = operateUpdate}};
}

// ---- shifts not yet handed over

NotHandover::NotHandover(QWidget* parent) : HandoverRecordTab(parent) {
    setObjectName(QStringLiteral("NotHandover"));
    ProviderScope* scope = ProviderScope::of(parent);
    list_ = scope->read(handoverUnfinishedRecordsRespRpProvider);
    session_ = scope->read(handoverSessionProvider);
    // The 30 only chooses the button lit at first; the filter sends no dates when it is made, so
    // the choice has to agree with the dates the query starts with.
    setUp(scope->read(handoverUnfinishedRecordsReqRpProvider), list_.data(), session_.data(),
          {.rangeKey = QStringLiteral("startTime"),
           .label = [] { return t().account.handover.filter.startTime; },
           .staffLabel = [] { return t().account.handover.filter.startUser; },
           .initialQuick = 30,
           .unlimited = true});
    // The session holds the store's hand-over type, which fills in for shifts without one, so a
    // change there rebuilds the table as well.
    connect(session_, &Notifier::changed, this, &NotHandover::rebuildTable);
    rebuildTable();
    list_->fetch();
}

// Works like the records' version, but with a single table that is itself the box shown, so table_
// is cleared whenever the placeholder replaces it.
void NotHandover::rebuildTable() {
    if (!list_ || !session_) return;
    const QList<PadCashStoreHandoverUnfinishedRecordsListItem>& list = list_->state();
    if (list.isEmpty()) {
        table_ = nullptr;
        showTable(nullptr);
        return;
    }
    const auto& tr = t().account.handover;
    // A shift without its own type is handed over as the store is.
    const qint64 storeType = session_->store().handoverType;
    QList<QVariantMap> rows;
    for (const PadCashStoreHandoverUnfinishedRecordsListItem& r : list) {
        rows.append({{QStringLiteral("id"), r.id},
                     {QStringLiteral("userName"), tr.common.userWithMobile(r.userName, r.userMobile)},
                     {QStringLiteral("handoverType"), recordTypeText(r.handoverType.value_or(storeType))},
                     {QStringLiteral("handoverMode"), recordModeText(r.handoverMode)},
                     {QStringLiteral("startTime"), r.startTime},
                     {QStringLiteral("duration"), r.duration}});
    }
    // 36 for each row on top of 42: 3 shifts give 150.
    const qreal height = qreal(rows.size()) * 36 + 42;
    const qreal width = handoverScreenWidth() - 24;
    // The five columns share the width evenly: a screen 1280 wide leaves 1256, or 251.2 for each,
    // so nothing has to scroll sideways.
    const qreal col = width / 5;
    // Makes the cell builder for one key. The key is captured by copy because the builder lives on
    // in its column after this function has returned. The label itself is the cell.
    const auto small = [](const QString& key) {
        return [key](const KeloTableRow& row, int) -> QWidget* {
            // The table pads the cell as it pads the header above it.
            return static_cast<QWidget*>(recordCellLabel(row.value(key).toString(), 12, KeloColor::text, nullptr));
        };
    };
    const auto smallUpdate = [](const QString& key) {
        return [key](QWidget* cell, const KeloTableRow& row, int) {
            // The cell should be the label that small() made; for anything else the cast gives
            // null, and the false returned leads to a new cell.
            auto* label = qobject_cast<QLabel*>(cell);
            if (label && label->text() != row.value(key).toString()) label->setText(row.value(key).toString());
            return label != nullptr;
        };
    };
    QList<KeloTableColumn> columns;
    // In display order. The keys must match those of the row maps above, as the cells look up
    // their text by them.
    const std::pair<const char*, QString> defs[] = {{"userName", tr.pendingRecord.user},
                                                    {"handoverType", tr.pendingRecord.type},
                                                    {"handoverMode", tr.record.mode},
                                                    {"startTime", tr.filter.startTime},
                                                    {"duration", tr.pendingRecord.duration}};
    for (const auto& [key, title] : defs)
        columns.append({.key = QString::fromLatin1(key), .width = col, .title = title,
                        .cellBuilder = small(QString::fromLatin1(key)), .cellUpdater = smallUpdate(QString::fromLatin1(key))});
    if (table_) {
        // The table stays, so a scroll or a press that spans the answer or a
        // language switch goes on; its rows are matched by id.
        if (relabel_) table_->retitle(columns);
        rows_->setRows(rows);
        table_->setFixedHeight(int(std::lround(height)));
        return;
    }
    rows_->setRows(rows);
    table_ = new KeloTable({.columns = columns,
                            .data = rows_,
                            .headerHeight = 40,
                            .headerFontSize = 12,
                            .rowHeight = 36,
                            .height = height,
                            .width = width},
                           this);
    // The box replaced here is the placeholder, if there is one, since an existing table has
    // returned above.
    showTable(table_);
}

}  // namespace kelo

#include "moc_handover_record.cpp"
