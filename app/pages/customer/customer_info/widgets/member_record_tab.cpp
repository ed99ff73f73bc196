#include "pages/customer/customer_info/widgets/member_record_tab.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/customer/apis/member_list_filters.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_keyboard.h"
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

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// What a fresh control shows that the kept one takes from it.
constexpr const char* kLabelKey = "memberRecordLabel";      // a date field's label, a search's hint
constexpr const char* kOptionsKey = "memberRecordOptions";  // a select's options, [label, value] each

}  // namespace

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
    barHost_->setFixedHeight(spec_.scrollingBar ? kBarHeight + 8 : kBarHeight);
    auto* hostLayout = new QVBoxLayout(barHost_);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    if (spec_.scrollingBar) {
        // Wider than the tab in either language: the controls scroll sideways
        // under a thin position bar.
        barScroll_ = new QScrollArea(barHost_);
        barScroll_->setObjectName(u"memberRecordBarScroll"_s);
        barScroll_->setFrameShape(QFrame::NoFrame);
        barScroll_->setWidgetResizable(true);
        barScroll_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        keloTouchScroll(barScroll_);
        hostLayout->addWidget(barScroll_);
    }
    column->addWidget(barHost_);

    stack_ = new QStackedWidget(this);
    noData_ = new KeloNoData({}, stack_);
    stack_->addWidget(noData_);
    model_ = new KeloTableModel(this);
    column->addWidget(stack_, 1);

    if (spec_.list) connect(spec_.list, &Notifier::changed, this, [this] { syncRows(); });
    if (spec_.request)
        connect(spec_.request, &Notifier::changed, this, [this] {
            if (spec_.resetCount && spec_.resetCount() != barResetCount_) rebuildBar();
        });
    bindTexts(this, [this](const Translations&) {
        rebuildBar();
        if (!table_) return rebuildTable();
        // The grid there is: new titles, and its rows read again in the new
        // language (kept by key, their place and scroll too).
        table_->retitle(tableColumns());
        syncRows(true);
    });
    syncRows();
}

bool MemberRecordTab::showsGrid() const { return stack_->currentWidget() == table_ && table_; }

int MemberRecordTab::shownRows() const { return model_->rowCount(); }

QString MemberRecordTab::cellText(int row, const QString& key) const {
    if (row < 0 || row >= model_->rowCount()) return {};
    return model_->row(row).value(key).toString();
}

void MemberRecordTab::rebuildBar() {
    barResetCount_ = spec_.resetCount ? spec_.resetCount() : 0;
    auto* bar = new QWidget;
    bar->setObjectName(u"memberRecordBar"_s);
    bar->setFixedHeight(kBarHeight);
    const QList<QWidget*> controls = spec_.controls ? spec_.controls(bar) : QList<QWidget*>();
    // The bar there is takes what the fresh controls show (a Reset's values,
    // a language's texts): an open select, the sideways scroll stay.
    if (bar_ && memberRecordControlsTakeFrom(controls_, controls)) {
        delete bar;
        return;
    }
    if (bar_) bar_->deleteLater();
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 12, 0);
    row->setSpacing(8);
    for (int i = 0; i < controls.size(); ++i) {
        // Reset, the last control, keeps to the bar's right end.
        if (i == controls.size() - 1 && !spec_.scrollingBar) row->addStretch(1);
        else if (i == controls.size() - 1) row->addSpacing(4);
        row->addWidget(controls[i]);
    }
    if (spec_.scrollingBar) {
        row->addStretch(1);
        barScroll_->setWidget(bar);
    } else {
        barHost_->layout()->addWidget(bar);
    }
    bar_ = bar;
    controls_ = controls;
}

QList<KeloTableColumn> MemberRecordTab::tableColumns() const {
    QList<KeloTableColumn> columns = spec_.columns ? spec_.columns() : QList<KeloTableColumn>();
    // Text cells are labels: outside data shown as plain text, readable by
    // whatever reads the screen. Only the rows on screen are built.
    for (KeloTableColumn& c : columns) {
        if (c.cellBuilder) continue;
        const QString key = c.key;
        const int width = int(c.width) - 24;
        c.cellBuilder = [key, width](const KeloTableRow& row, int) -> QWidget* {
            auto* label = keloLabel(row.value(key).toString(), 14, 400, KeloColor::text, nullptr);
            label->setObjectName(u"memberRecordCell"_s);
            label->setFixedWidth(std::max(0, width));
            label->setWordWrap(true);
            return label;
        };
        c.cellUpdater = [key](QWidget* cell, const KeloTableRow& row, int) {
            auto* label = qobject_cast<QLabel*>(cell);
            if (!label) return false;
            label->setText(row.value(key).toString());
            return true;
        };
    }
    return columns;
}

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

void MemberRecordTab::syncRows(bool readAll) {
    const int count = spec_.rowCount ? spec_.rowCount() : 0;
    const int shown = model_->rowCount();
    const QVariant first = count > 0 ? spec_.row(0).value(u"rowKey"_s) : QVariant();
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
    stack_->setCurrentWidget(count > 0 ? static_cast<QWidget*>(table_) : noData_);
}

// --- Filter bar controls --------------------------------------------------------

QWidget* memberRecordDateField(const QString& label, const QList<QDateTime>& span,
                               std::function<void(QDate first, QDate last)> onConfirm, QWidget* parent) {
    auto* field = new KeloCalendarFilter({.label = label, .dates = span, .noFuture = true}, parent);
    field->setObjectName(u"memberRecordDate"_s);
    field->setProperty(kLabelKey, label);
    QObject::connect(field, &KeloCalendarFilter::changed, field, [onConfirm](const QList<QDateTime>& dates) {
        if (dates.size() == 2 && onConfirm) onConfirm(dates[0].date(), dates[1].date());
    });
    return field;
}

namespace {

// A select's entries and the width its longest label needs.
std::pair<QList<KeloFormSelectOption>, int> memberRecordSelectEntries(const QList<MemberRecordOption>& options) {
    QList<KeloFormSelectOption> entries;
    int width = 100;
    const QFont font = KeloTheme::font(14);
    for (const MemberRecordOption& o : options) {
        entries << KeloFormSelectOption{o.label, QVariant(o.value)};
        width = std::max(width, keloTextWidth(font, o.label) + 48);
    }
    return {entries, width};
}

}  // namespace

void memberRecordSelectSetOptions(QWidget* select, const QList<MemberRecordOption>& options) {
    auto* field = qobject_cast<KeloFormSelect*>(select);
    if (!field) return;
    QVariantList kept;
    for (const MemberRecordOption& o : options) kept << QVariant(QVariantList{o.label, o.value});
    field->setProperty(kOptionsKey, kept);
    const auto [entries, width] = memberRecordSelectEntries(options);
    field->setOptions(entries);
    field->setWidth(width);
}

QWidget* memberRecordSelect(const QList<MemberRecordOption>& options, qint64 value,
                            std::function<void(qint64 value)> onChange, QWidget* parent) {
    const auto [entries, width] = memberRecordSelectEntries(options);
    auto* select = new KeloFormSelect({.options = entries,
                                       .value = QVariant(value),
                                       .size = {width, 38},
                                       .allValue = options.isEmpty() ? std::nullopt
                                                                     : std::optional<int>(int(options.first().value)),
                                       // a Reset shows the restored value on the select there is
                                       .resetOnValueChange = true},
                                      parent);
    select->setObjectName(u"memberRecordSelect"_s);
    QVariantList kept;
    for (const MemberRecordOption& o : options) kept << QVariant(QVariantList{o.label, o.value});
    select->setProperty(kOptionsKey, kept);
    QObject::connect(select, &KeloFormSelect::changed, select, [onChange](const QVariant& v, const QVariant&) {
        if (onChange) onChange(v.toLongLong());
    });
    return select;
}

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
    button->setAttribute(Qt::WA_StyledBackground);
    // The hint is read at the tap: a language switch sets it on the button there is.
    button->setProperty(kLabelKey, placeholder);
    QObject::connect(button, &KeloTapArea::tapped, button, [button, current, onSearch] {
        const QString placeholder = button->property(kLabelKey).toString();
        auto* sheet = new KeloKeyboard({.keywords = current ? current() : QString(), .placeholder = placeholder});
        sheet->setObjectName(u"memberRecordSearchSheet"_s);
        QPointer<KeloKeyboard> guard(sheet);
        QObject::connect(sheet, &KeloKeyboard::search, sheet, [guard, placeholder, current, onSearch](const QString& text) {
            if (!guard) return;
            if (!memberRecordSearchAccepts(text, current ? current() : QString())) {
                KeloNavigator::showToast(guard, placeholder);
                return;
            }
            if (onSearch) onSearch(text);
            KeloNavigator::pop(guard);
        });
        KeloNavigator::showDialog(button, sheet, {.barrierDismissible = true, .alignment = Qt::AlignBottom});
    });
    return button;
}

void memberRecordSearchSetHint(QWidget* search, const QString& placeholder) {
    if (search) search->setProperty(kLabelKey, placeholder);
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

bool memberRecordControlsTakeFrom(const QList<QWidget*>& shown, const QList<QWidget*>& fresh) {
    if (shown.size() != fresh.size()) return false;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (!shown[i] || !fresh[i] || shown[i]->metaObject() != fresh[i]->metaObject() ||
            shown[i]->objectName() != fresh[i]->objectName())
            return false;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        QWidget* to = shown[i];
        const QWidget* from = fresh[i];
        if (auto* date = qobject_cast<KeloCalendarFilter*>(to)) {
            const auto* twin = static_cast<const KeloCalendarFilter*>(from);
            date->setLabel(twin->property(kLabelKey).toString());
            date->setProperty(kLabelKey, twin->property(kLabelKey));
            if (date->dates() != twin->dates()) date->setDates(twin->dates());
        } else if (auto* select = qobject_cast<KeloFormSelect*>(to)) {
            QList<MemberRecordOption> options;
            for (const QVariant& o : from->property(kOptionsKey).toList())
                options << MemberRecordOption{o.toList().value(0).toString(), o.toList().value(1).toLongLong()};
            memberRecordSelectSetOptions(select, options);
            const QVariant value = static_cast<const KeloFormSelect*>(from)->selected().value;
            if (select->selected().value != value) {
                // Re-selects only on a value that differs from the one it was given last.
                select->setValue(QVariant());
                select->setValue(value);
            }
        } else if (auto* button = qobject_cast<KeloButton*>(to)) {
            button->setText(static_cast<const KeloButton*>(from)->text());
        } else {
            memberRecordSearchSetHint(to, from->property(kLabelKey).toString());
        }
    }
    return true;
}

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
