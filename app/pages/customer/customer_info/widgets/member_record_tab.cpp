/*
 * Builds a tab of paged records from a spec of callbacks: a filter bar above a stack that holds
 * either a placeholder or a table. When the row source announces a change, syncRows reads rows
 * through the callbacks into one long-lived table model and then picks the stack page from the row
 * count. Requests go the other way: the table's loadMore and the bar's controls only run
 * callbacks, and new rows come back through the source's next announcement. The control functions
 * after the class return descriptions, a make and a show function under a key, which
 * MemberRecordBar applies to the widgets it already has. The tab and its bar each subscribe to
 * language changes on their own.
 */
#include "pages/customer/customer_info/widgets/member_record_tab.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "utils/clock.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_keyboard.h"
#include "widgets/common/kelo_keyed_children.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// The hint a search button reads at its tap: a language sets it on the button there is.
constexpr const char* kHintKey = "memberRecordHint";

}  // namespace

// The model, the stack and the placeholder must exist before the closing syncRows(), which uses
// all three. The callbacks in the spec are optional except row, which is called without a test as
// soon as rowCount gives more than 0. Without spec_.list, the tab reads its rows here and again
// only on a language change or an outside syncRows().
MemberRecordTab::MemberRecordTab(MemberRecordTabSpec spec, QWidget* parent) : QWidget(parent), spec_(std::move(spec)) {
    setObjectName(spec_.name);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 12, 0);
    column->setSpacing(kGap);

    barHost_ = new QWidget(this);
    // A scrolling bar gets a host of 38 + 8 = 46 pixels: the bar itself stays 38 high and the 8
    // below it leave room for the horizontal scroll bar.
    barHost_->setFixedHeight(spec_.scrollingBar ? kBarHeight + 8 : kBarHeight);
    auto* hostLayout = new QVBoxLayout(barHost_);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    // Made without a parent, because the branch below decides it: the scroll area takes the bar
    // over in setWidget(), otherwise the host's layout gives it barHost_ as parent.
    bar_ = new QWidget;
    bar_->setObjectName(u"memberRecordBar"_s);
    bar_->setFixedHeight(kBarHeight);
    auto* row = new QHBoxLayout(bar_);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(8);
    auto* lead = new QHBoxLayout;
    lead->setSpacing(8);
    auto* trail = new QHBoxLayout;
    // Both boxes are nested in the row before a control exists. MemberRecordBar takes the parent
    // of new controls from the box's parentWidget(), which is bar_ only once the box sits in
    // bar_'s layout.
    row->addLayout(lead);
    // Reset, the last control, keeps to the bar's right end; in a bar that
    // scrolls it follows the others.
    if (spec_.scrollingBar) row->addSpacing(4);
    else row->addStretch(1);
    row->addLayout(trail);
    if (spec_.scrollingBar) {
        // Takes up the spare width when the visible area is wider than the controls, so they stay
        // together at the left.
        row->addStretch(1);
        // Wider than the tab in either language: the controls scroll sideways
        // under a thin position bar.
        barScroll_ = new QScrollArea(barHost_);
        barScroll_->setObjectName(u"memberRecordBarScroll"_s);
        barScroll_->setFrameShape(QFrame::NoFrame);
        // Lets the bar grow to the visible width when there is room. When its controls need more,
        // it keeps their minimum width and the area scrolls.
        barScroll_->setWidgetResizable(true);
        barScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        keloTouchScroll(barScroll_);
        barScroll_->setWidget(bar_);
        hostLayout->addWidget(barScroll_);
    } else {
        hostLayout->addWidget(bar_);
    }
    column->addWidget(barHost_);
    auto controls = spec_.controls;
    // The bar object belongs to bar_ and goes with it. It holds a copy of the controls function
    // rather than a pointer to the tab, and a spec without controls gives an empty bar. The 1
    // sends the last described control to the right-hand box.
    new MemberRecordBar([controls] { return controls ? controls() : QList<MemberRecordControl>(); }, spec_.request, lead,
                        trail, 1, bar_);

    stack_ = new QStackedWidget(this);
    noData_ = new KeloNoData({}, stack_);
    stack_->addWidget(noData_);
    // One model serves the tab for its whole life. A rebuilt table is given the same model, so the
    // rows need no second reading.
    model_ = new KeloTableModel(this);
    column->addWidget(stack_, 1);

    if (spec_.list) connect(spec_.list, &Notifier::changed, this, [this] { syncRows(); });
    onLocaleChanged(this, [this](const Translations&) {
        // Reached only by a language callback that comes before the first syncRows() has made the
        // table, since nothing sets table_ back to null afterwards.
        if (!table_) return rebuildTable();
        // The grid there is: new titles, and its rows read again in the new
        // language (kept by key, their place and scroll too).
        table_->retitle(tableColumns());
        // A language change leaves the first key and the count as they were, which a plain
        // syncRows() would take for an append of no rows. The cells would then keep their old
        // texts, so a full read is forced.
        syncRows(true);
    });
    // Makes the table even when there are no rows yet. The placeholder is then in front, and the
    // table is ready for the first page.
    syncRows();
}

// The second test keeps a null table_ from counting as a shown grid.
bool MemberRecordTab::showsGrid() const { return stack_->currentWidget() == table_ && table_; }

int MemberRecordTab::shownRows() const { return model_->rowCount(); }

// Reads the model and not the label on screen, so it also answers for rows scrolled out of sight.
// A row out of range or an unknown key gives an empty text.
QString MemberRecordTab::cellText(int row, const QString& key) const {
    if (row < 0 || row >= model_->rowCount()) return {};
    return model_->row(row).value(key).toString();
}

// Asks the spec for its columns anew on each call, which is how the titles come in the current
// language. A column with its own builder passes through untouched, its updater included; the
// others get a matching pair of builder and updater.
QList<KeloTableColumn> MemberRecordTab::tableColumns() const {
    QList<KeloTableColumn> columns = spec_.columns ? spec_.columns() : QList<KeloTableColumn>();
    // Text cells are labels: outside data shown as plain text, readable by
    // whatever reads the screen. Only the rows on screen are built.
    for (KeloTableColumn& c : columns) {
        if (c.cellBuilder) continue;
        const QString key = c.key;
        // The label is 24 pixels narrower than its column: a column of 120 gives 96. A column
        // under 24 would give a negative width, which the max below holds at 0.
        const int width = int(c.width) - 24;
        c.cellBuilder = [key, width](const KeloTableRow& row, int) -> QWidget* {
            auto* label = keloLabel(row.value(key).toString(), 14, 400, KeloColor::text, nullptr);
            label->setObjectName(u"memberRecordCell"_s);
            label->setFixedWidth(std::max(0, width));
            label->setWordWrap(true);
            return label;
        };
        // Sets the new text on a label that exists already, so changed rows need no new widgets. A
        // cell that is not a QLabel is left alone and reported with false.
        c.cellUpdater = [key](QWidget* cell, const KeloTableRow& row, int) {
            auto* label = qobject_cast<QLabel*>(cell);
            if (!label) return false;
            label->setText(row.value(key).toString());
            return true;
        };
    }
    return columns;
}

// Swaps in a new table over the same model and carries the vertical scroll position across; the
// first call has no table and starts from 0. The old table leaves the stack at once but is deleted
// later, so it still exists until control is back in the event loop, even if one of its own
// signals led here.
void MemberRecordTab::rebuildTable() {
    const int scrolled = table_ && table_->scrollController() ? table_->scrollController()->value() : 0;
    if (table_) {
        stack_->removeWidget(table_);
        table_->deleteLater();
    }
    const QList<KeloTableColumn> columns = tableColumns();
    KeloTableSpec ts{.columns = columns,
                     .data = model_,
                     .rowKey = u"rowKey"_s,
                     .headerHeight = kHeaderHeight,
                     .headerColor = KeloColor::gridHeader,
                     .headerFont = KeloTheme::font(14, 600),
                     .headerTextColor = KeloColor::text,
                     .rowHeight = kRowHeight,
                     .showFooter = true,
                     .horizontalScroll = true,
                     .frozenColumns = spec_.frozenColumns,
                     .slimFooter = true,
                     .footerEndText = spec_.endText};
    ts.loadMoreThreshold = 0;
    table_ = new KeloTable(ts, stack_);
    table_->setObjectName(u"memberRecordGrid"_s);
    // The end row shows its loading state while more pages exist. syncRows() sets this again after
    // each read, because the answer changes when the last page arrives.
    table_->setLoading(spec_.hasMore && spec_.hasMore());
    connect(table_, &KeloTable::loadMore, this, [this] {
        // The end row is in sight: the next page while there is one (the
        // list keeps it to one load at a time).
        if (spec_.hasMore && spec_.hasMore() && spec_.fetchNext) spec_.fetchNext();
    });
    stack_->addWidget(table_);
    if (table_->scrollController()) table_->scrollController()->setValue(scrolled);
    stack_->setCurrentWidget(model_->rowCount() > 0 ? static_cast<QWidget*>(table_) : noData_);
}

// Chooses between adding and replacing. With 20 rows shown, 21 in the source and the same first
// key, only row 20 is read and appended. A different first key, or fewer rows than shown, reads
// the whole list. An empty source also takes the replacing path and clears the model.
void MemberRecordTab::syncRows(bool readAll) {
    const int count = spec_.rowCount ? spec_.rowCount() : 0;
    const int shown = model_->rowCount();
    // Row 0 is asked for only when there is one; an empty source leaves an invalid QVariant as
    // first key.
    const QVariant first = count > 0 ? spec_.row(0).value(u"rowKey"_s) : QVariant();
    // The test rests on the count and the first row's key alone, so rows already shown are not
    // read again on this path. Use readAll when their contents may have changed. Nothing shown yet
    // also means a full read.
    const bool appends = !readAll && shown > 0 && count >= shown && first == firstKey_;
    if (appends) {
        QList<QVariantMap> added;
        added.reserve(count - shown);
        for (int i = shown; i < count; ++i) added << spec_.row(i);
        model_->appendRows(added);
    } else {
        QList<QVariantMap> rows;
        rows.reserve(count);
        for (int i = 0; i < count; ++i) rows << spec_.row(i);
        model_->setRows(std::move(rows));
    }
    firstKey_ = first;
    if (!table_) rebuildTable();
    table_->setLoading(spec_.hasMore && spec_.hasMore());
    // The count decides, not the loading state: an empty source shows the placeholder even while
    // its first page is still on the way.
    stack_->setCurrentWidget(count > 0 ? static_cast<QWidget*>(table_) : noData_);
}

// --- Filter bar controls --------------------------------------------------------

namespace {

// A select's entries and the width its longest label needs.
std::pair<QList<KeloFormSelectOption>, int> memberRecordSelectEntries(const QList<MemberRecordOption>& options) {
    QList<KeloFormSelectOption> entries;
    int width = 100;
    const QFont font = KeloTheme::font(14);
    for (const MemberRecordOption& o : options) {
        entries << KeloFormSelectOption{o.label, QVariant(o.value)};
        // The width is the longest label plus 48 pixels, with 100 as the least: a label of 70
        // gives 118, one of 40 gives 88 and so stays at 100.
        width = std::max(width, keloTextWidth(font, o.label) + 48);
    }
    return {entries, width};
}

// The first and last day a range field shows for `span` (today for a day
// it lacks, as the field fills it).
std::pair<QDate, QDate> memberRecordDays(const QList<QDateTime>& span) {
    const QDate today = kelo::Clock::now().date();
    // An empty span gives today twice, and a single entry counts as a range of that one day. Both
    // sides of the comparison in the date control go through here, so times of day play no part in
    // it.
    const QDate first = span.isEmpty() ? today : span[0].date();
    return {first, span.size() < 2 ? first : span[1].date()};
}

}  // namespace

MemberRecordControl memberRecordDateControl(const QString& label, const QList<QDateTime>& span,
                                            std::function<void(QDate first, QDate last)> onConfirm) {
    return {.key = u"date"_s,
            .make = [label, span, onConfirm](QWidget* parent) -> QWidget* {
                auto* field = new KeloCalendarFilter({.label = label, .dates = span, .noFuture = true}, parent);
                field->setObjectName(u"memberRecordDate"_s);
                QObject::connect(field, &KeloCalendarFilter::changed, field, [onConfirm](const QList<QDateTime>& dates) {
                    // A report with other than two dates is dropped. Of the two, only the days are
                    // passed on.
                    if (dates.size() == 2 && onConfirm) onConfirm(dates[0].date(), dates[1].date());
                });
                return field;
            },
            .show = [label, span](QWidget* control) {
                auto* field = qobject_cast<KeloCalendarFilter*>(control);
                if (!field) return;
                field->setLabel(label);
                // The days the field shows; a confirmed range comes back as
                // its days, which the field already shows.
                if (memberRecordDays(field->dates()) != memberRecordDays(span)) field->setDates(span);
            }};
}

MemberRecordControl memberRecordSelectControl(const QString& key, const QList<MemberRecordOption>& options, qint64 value,
                                              std::function<void(qint64 value)> onChange) {
    // The prefix keeps several selects of one bar apart by their request key and stops such a key
    // from colliding with "date", "search" or "reset".
    return {.key = u"select:"_s + key,
            .make = [options, value, onChange](QWidget* parent) -> QWidget* {
                const auto [entries, width] = memberRecordSelectEntries(options);
                // The value of the first option becomes the "all" value, narrowed to int, so it
                // has to fit one. An empty option list gives no such value, which also avoids
                // calling first() on an empty list.
                auto* select = new KeloFormSelect(
                    {.options = entries,
                     .value = QVariant(value),
                     .size = {width, 38},
                     .allValue = options.isEmpty() ? std::nullopt : std::optional<int>(int(options.first().value)),
                     .resetOnValueChange = true},
                    parent);
                select->setObjectName(u"memberRecordSelect"_s);
                QObject::connect(select, &KeloFormSelect::changed, select, [onChange](const QVariant& v, const QVariant&) {
                    if (onChange) onChange(v.toLongLong());
                });
                return select;
            },
            .show = [options, value](QWidget* control) {
                auto* select = qobject_cast<KeloFormSelect*>(control);
                if (!select) return;
                // The options first (a language's labels; the choice stays,
                // an open menu shows them), then the request's value.
                const auto [entries, width] = memberRecordSelectEntries(options);
                select->setOptions(entries);
                select->setWidth(width);
                // The select re-selects only for a value other than the one
                // it was given last; a pick since then may differ from both.
                if (select->selected().value != QVariant(value)) select->setValue(QVariant());
                // Example: the select was given 1, the cashier picks 2, and the request comes back
                // as 1. Setting 1 directly would look like no change and leave 2 showing; the
                // empty value set just before makes this call take effect.
                select->setValue(QVariant(value));
            }};
}

// The current keyword is passed as a function, because the button is made once and outlives many
// requests. The sheet asks for the keyword when it opens and again when a search is confirmed.
MemberRecordControl memberRecordSearchControl(const QString& placeholder, std::function<QString()> current,
                                              std::function<void(const QString& text)> onSearch) {
    return {.key = u"search"_s,
            .make = [placeholder, current, onSearch](QWidget* parent) {
                return memberRecordSearchButton(placeholder, current, onSearch, parent);
            },
            .show = [placeholder](QWidget* control) { memberRecordSearchSetHint(control, placeholder); }};
}

MemberRecordControl memberRecordResetControl(const QString& text, std::function<void()> onReset) {
    return {.key = u"reset"_s,
            .make = [text, onReset](QWidget* parent) { return memberRecordResetButton(text, onReset, parent); },
            .show = [text](QWidget* control) {
                auto* button = qobject_cast<KeloButton*>(control);
                // Comparing first leaves the button untouched when a refresh comes from the
                // request and not from a language.
                if (button && button->text() != text) button->setText(text);
            }};
}

// An empty text is accepted while a keyword holds, since that is how the keyword is cleared: ""
// over "ab" is true, "" over "" is false. Text is not trimmed, so a blank counts as typed.
bool memberRecordSearchAccepts(const QString& typed, const QString& current) {
    return !(typed.isEmpty() && current.isEmpty());
}

QWidget* memberRecordSearchButton(const QString& placeholder, std::function<QString()> current,
                                  std::function<void(const QString& text)> onSearch, QWidget* parent) {
    auto* button = new KeloTapArea(parent);
    button->setObjectName(u"memberRecordSearch"_s);
    button->setFixedSize(38, 38);
    auto* v = new QVBoxLayout(button);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(new KeloIconView(KeloIcon::search, 18, KeloColor::text, button), 0, Qt::AlignCenter);
    button->setStyleSheet(u"#memberRecordSearch{border:1px solid #E5E6EB;border-radius:4px;}"_s);
    // A plain QWidget subclass does not paint the border from its style sheet without this
    // attribute.
    button->setAttribute(Qt::WA_StyledBackground);
    button->setProperty(kHintKey, placeholder);
    QObject::connect(button, &KeloTapArea::tapped, button, [button, current, onSearch] {
        const QString placeholder = button->property(kHintKey).toString();
        auto* sheet = new KeloKeyboard({.keywords = current ? current() : QString(), .placeholder = placeholder});
        sheet->setObjectName(u"memberRecordSearchSheet"_s);
        // Turns null when the sheet is deleted, which a raw pointer in the lambda would not show.
        // The sheet is also the context of the connection, so its deletion ends the handler too.
        QPointer<KeloKeyboard> guard(sheet);
        QObject::connect(sheet, &KeloKeyboard::search, sheet, [guard, placeholder, current, onSearch](const QString& text) {
            if (!guard) return;
            if (!memberRecordSearchAccepts(text, current ? current() : QString())) {
                KeloNavigator::showToast(guard, placeholder);
                return;
            }
            // The search runs before the sheet closes. A refused text has returned above, so the
            // sheet then stays open with what was typed.
            if (onSearch) onSearch(text);
            KeloNavigator::pop(guard);
        });
        KeloNavigator::showDialog(button, sheet, {.barrierDismissible = true, .alignment = Qt::AlignBottom});
    });
    return button;
}

void memberRecordSearchSetHint(QWidget* search, const QString& placeholder) {
    if (search) search->setProperty(kHintKey, placeholder);
}

QWidget* memberRecordResetButton(const QString& text, std::function<void()> onReset, QWidget* parent) {
    auto* reset = new KeloButton({.type = KeloButtonType::outline, .text = text, .size = {80, 38}, .fontSize = 14},
                                 parent);
    reset->setObjectName(u"memberRecordReset"_s);
    QObject::connect(reset, &KeloTapArea::tapped, reset, [onReset] {
        if (onReset) onReset();
    });
    return reset;
}

MemberRecordBar::MemberRecordBar(Describe describe, Notifier* request, QBoxLayout* lead, QBoxLayout* trail,
                                 int trailing, QObject* parent)
    : QObject(parent), describe_(std::move(describe)), leadLayout_(lead), trailLayout_(trail), trailing_(trail ? trailing : 0) {
    // Without a trail box trailing_ was set to 0 above. Otherwise the last controls would be split
    // off from the lead and shown nowhere.
    lead_ = new KeloKeyedChildren(lead, this);
    if (trail) trail_ = new KeloKeyedChildren(trail, this);
    // Queued: a reset announces its request before its counter rises, and
    // a control may read the counter (the coupon name box empties itself).
    if (request) connect(request, &Notifier::changed, this, &MemberRecordBar::refresh, Qt::QueuedConnection);
    onLocaleChanged(this, [this](const Translations&) { refresh(); });
    refresh();
}

// Describes the controls afresh and matches them by key to the widgets there are. Both boxes are
// updated on each call, so a key that has gone is dropped even when the new description is empty.
void MemberRecordBar::refresh() {
    const QList<MemberRecordControl> all = describe_ ? describe_() : QList<MemberRecordControl>();
    // Four controls with one trailing give a split at 3: the first three lead and the last trails.
    // An empty description would give -1 and is held at 0.
    const qsizetype split = std::max<qsizetype>(0, all.size() - trailing_);
    const auto showIn = [](KeloKeyedChildren* keyed, const QList<MemberRecordControl>& controls, QLayout* layout) {
        QStringList keys;
        for (const MemberRecordControl& c : controls) keys << c.key;
        QWidget* parent = layout ? layout->parentWidget() : nullptr;
        // The two functions borrow the list by reference, and the list ends with this call, so
        // they must not be kept beyond it. New widgets go through make and then show; how often
        // show runs is up to the keyed list.
        keyed->update(
            keys, [&controls, parent](int i) { return controls[i].make ? controls[i].make(parent) : nullptr; },
            [&controls](QWidget* w, int i) {
                if (controls[i].show) controls[i].show(w);
            });
    };
    showIn(lead_, all.mid(0, split), leadLayout_);
    if (trail_) showIn(trail_, all.mid(split), trailLayout_);
}

// The link is made without a parent, so the caller has to place it in a widget or otherwise own
// it, as a table does with its cells.
QWidget* memberRecordOrderLink(const QString& orderNo, std::function<void()> open) {
    auto* link = new KeloTapArea;
    link->setObjectName(u"memberRecordOrderLink"_s);
    auto* h = new QHBoxLayout(link);
    h->setContentsMargins(0, 0, 0, 0);
    auto* label = keloLabel(orderNo, 14, 400, KeloColor::accent, link);
    h->addWidget(label);
    QObject::connect(link, &KeloTapArea::tapped, link, [open] {
        if (open) open();
    });
    return link;
}

}  // namespace kelo

#include "moc_member_record_tab.cpp"
