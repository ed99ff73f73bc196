/*
 * Keeps a report page's filter values on screen and turns what the user does into calls of the
 * page's callbacks. The values go round in a circle: setInputs() stores them and build() puts them
 * on the controls; a tap or pick calls the page, which hands its updated request back through
 * setInputs(). The first setInputs() creates the controls, and later ones change them in place.
 * The marked quick button is the bar's own state, kept in quick_, which setInputs() leaves alone.
 * The free functions supply the options and date spans, and take the time as a parameter where a
 * result depends on it alone.
 */
#include "pages/finance/widgets/finance_filter.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "utils/clock.h"
#include "utils/format/date_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>

namespace kelo {

using namespace Qt::StringLiterals;

QList<KeloFormSelectOption> orderTypeList(bool withThirdParty) {
    const auto& o = t().finance.filter.orderTypes;
    // The entry for all has to keep -1, the value build() gives the selects as their allValue.
    QList<KeloFormSelectOption> out{{o.all, -1}, {o.pickup, 0}, {o.delivery, 1}, {o.dineIn, 2}};
    if (withThirdParty) out << KeloFormSelectOption{o.thirdPartyDelivery, 5} << KeloFormSelectOption{o.thirdPartyPickup, 6};
    return out;
}

QList<KeloFormSelectOption> orderChannelList() {
    const auto& c = t().finance.filter.channels;
    return {{c.all, -1},          {c.wechatMiniProgram, 1}, {c.assistant, 2},
            {c.cashierPos, 3},    {c.ruzuva, 4},            {c.alipayMiniProgram, 5}};
}

QList<KeloFormSelectOption> financeChannelOptions(bool withThirdParty) {
    const auto& c = t().finance.filter.channels;
    // Starts from orderChannelList(), so a channel added there appears here too, ahead of the ones
    // appended below.
    QList<KeloFormSelectOption> out = orderChannelList();
    out << KeloFormSelectOption{c.wechatH5, 8} << KeloFormSelectOption{c.alipayH5, 9};
    if (withThirdParty)
        out << KeloFormSelectOption{c.meituanDelivery, 10} << KeloFormSelectOption{c.elemeDelivery, 11}
            << KeloFormSelectOption{c.jdDelivery, 12};
    return out;
}

// On Wednesday 12 March 2025, w is 3: this week runs from Monday the 10th at 0:00 to Sunday the
// 16th at 23:59:59.999, and last week is the same span seven days earlier. This month is 1 to 31
// March and last month 1 to 28 February. The current week and month are whole, so their end can
// lie after now.
QList<PreSetTimeSpan> financePresetSpansAt(const QDateTime& now) {
    const auto& q = t().finance.filter.quick;
    const QDate today = now.date();
    const int w = today.dayOfWeek();
    const QTime endOfDay(23, 59, 59, 999);
    const QDateTime weekStart(today.addDays(-(w - 1)), QTime(0, 0));
    const QDateTime weekEnd(today.addDays(7 - w), endOfDay);
    // Months are counted from the 1st, a day every month has, so addMonths() has no day to
    // shorten; the last day of a month is the day before the next 1st.
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate lastMonthStart = monthStart.addMonths(-1);
    return {{q.thisWeek, {weekStart, weekEnd}, 0},
            {q.lastWeek, {weekStart.addDays(-7), weekEnd.addDays(-7)}, 1},
            {q.thisMonth, {QDateTime(monthStart, QTime(0, 0)), QDateTime(monthStart.addMonths(1).addDays(-1), endOfDay)}, 2},
            {q.lastMonth, {QDateTime(lastMonthStart, QTime(0, 0)), QDateTime(monthStart.addDays(-1), endOfDay)}, 3}};
}

const Provider<FinancePresetSpans> preSetTimeSpanForFinance{
    "preSetTimeSpanForFinance",
    [](ProviderScope&) { return std::make_shared<FinancePresetSpans>(financePresetSpansAt(Clock::now())); },
    ProviderLife::process};

// The ids are the buttons' values and must differ within a mode, because quickTimeChange() finds
// the dates by id. Both ends of a span count, so on 10 March the last 7 days start 6 days back, on
// the 4th.
QList<PreSetTimeSpan> financeQuickOptions(bool isDaily, const QDateTime& now) {
    const auto& q = t().finance.filter.quick;
    const auto day = [&now](int n) { return dateTimeFromNowGet(n, now); };
    QList<PreSetTimeSpan> out{{q.today, {now, now}, 0}, {q.yesterday, {day(1), day(1)}, 1}};
    if (isDaily) out << PreSetTimeSpan{q.dayBeforeYesterday, {day(2), day(2)}, 2};
    else out << PreSetTimeSpan{q.last7Days, {day(6), now}, 7} << PreSetTimeSpan{q.last30Days, {day(29), now}, 30};
    return out;
}

// Compares calendar days, since the options carry the time of now while a picked range may carry
// other times. On 10 March, a range from the 4th to the 10th gives 7, and one from the 3rd to the
// 10th gives -1.
int financeQuickValueOf(const QList<QDateTime>& range, bool isDaily, const QDateTime& now) {
    if (range.size() < 2) return -1;
    for (const PreSetTimeSpan& s : financeQuickOptions(isDaily, now))
        if (dayTimeGet(s.dates[0]) == dayTimeGet(range[0]) && dayTimeGet(s.dates[1]) == dayTimeGet(range[1]))
            return s.id;
    return -1;
}

namespace {

// The presets of the date field: the four week and month spans for a range,
// today to three days ago for one day.
QList<PreSetTimeSpan> financeCalendarPresets(const FinanceFilter* filter, bool isDaily) {
    // Three days ago has no quick button of its own, so picking it here makes calendarChange() set
    // quick_ to -1.
    if (isDaily) {
        const auto& q = t().finance.filter.quick;
        const QDateTime now = Clock::now();
        const auto day = [&now](int n) { return dateTimeFromNowGet(n, now); };
        return {{q.today, {now, now}, 0},
                {q.yesterday, {day(1), day(1)}, 1},
                {q.dayBeforeYesterday, {day(2), day(2)}, 2},
                {q.threeDaysAgo, {day(3), day(3)}, 3}};
    }
    if (ProviderScope* scope = ProviderScope::of(filter)) {
        // Computed once; the labels follow the language of now.
        QList<PreSetTimeSpan> spans = scope->read(preSetTimeSpanForFinance)->state();
        // Labels are matched by position, which works because both lists come from
        // financePresetSpansAt() in the same order. Only the local list is changed, so the shared
        // spans keep their dates and first labels.
        const QList<PreSetTimeSpan> named = financePresetSpansAt(Clock::now());
        for (int i = 0; i < spans.size() && i < named.size(); ++i) spans[i].label = named[i].label;
        return spans;
    }
    // A filter outside any provider scope has no shared spans to read and computes its own.
    return financePresetSpansAt(Clock::now());
}

}  // namespace

// Sets up only the empty row; the controls wait for the first setInputs(), because their form
// depends on what the page asks for.
FinanceFilter::FinanceFilter(QWidget* parent) : QWidget(parent) {
    setObjectName(u"FinanceFilter"_s);
    setFixedHeight(kHeight);
    setAttribute(Qt::WA_StyledBackground, false);
    row_ = new QHBoxLayout(this);
    row_->setContentsMargins(12, 0, 8, 0);
    row_->setSpacing(0);
    onLocaleChanged(this, [this](const Translations&) { retext(); });
}

// Called once, from the first build(). The single-day mode, business-date form, width and type are
// read only here, so a page has to settle them in its first setInputs(); the label, dates and
// presets can still change later.
void FinanceFilter::makeCalendar() {
    calendar_ = new KeloCalendarFilter({.label = dateLabel(),
                                        .dates = in_.dateRange,
                                        .presets = financeCalendarPresets(this, in_.isDaily),
                                        .singleSelection = in_.isDaily,
                                        .hasValue = true,
                                        .noFuture = true,
                                        .width = in_.isBusinessDate ? 270 : 336,
                                        .type = in_.calendarType,
                                        .dateOnly = in_.isBusinessDate},
                                       this);
    calendar_->setObjectName(u"financeCalendar"_s);
    connect(calendar_, &KeloCalendarFilter::changed, this, &FinanceFilter::calendarChange);
}

QList<KeloButtonRadioGroupOption> FinanceFilter::quickOptions() const {
    QList<KeloButtonRadioGroupOption> options;
    for (const PreSetTimeSpan& s : financeQuickOptions(in_.isDaily, Clock::now())) options.push_back({s.label, s.id, {}});
    return options;
}

// A label given by the page wins over the translated ones, and a language switch leaves it as it
// is until the page hands in another.
QString FinanceFilter::dateLabel() const {
    const auto& tr = t().finance.filter;
    return in_.dateLabel.value_or(in_.isBusinessDate ? tr.businessDate : tr.date);
}

// stripBox_ must exist before this runs, as it becomes the buttons' parent.
void FinanceFilter::makeQuickButtons() {
    quickButtons_ = new KeloButtonRadioGroup(
        {.options = quickOptions(),
         .value = quick_,
         .itemSize = {80, 38},
         // 80, or the label with a little room where it needs more (the
         // English ones), so that a page's own select still fits beside Reset.
         .widthOf = KeloButtonRadioGroup::fitLabels(80, 5, KeloTheme::font(14))},
        stripBox_);
    quickButtons_->setObjectName(u"financeQuickButtons"_s);
    connect(quickButtons_, &KeloButtonRadioGroup::changed, this,
            [this](const KeloButtonRadioGroupOption& o) { quickTimeChange(o.value.toInt()); });
}

// The date field and the quick buttons take the new labels on the widgets
// there are, so a press on a quick button and an open date dialog outlive
// the switch; the selects take the options of the new language in place.
void FinanceFilter::retext() {
    // Before the first setInputs() there is nothing to relabel, and build() will read the language
    // current at that time.
    if (!built_) return;
    calendar_->setLabel(dateLabel());
    calendar_->setPresets(financeCalendarPresets(this, in_.isDaily));
    quickButtons_->setOptions(quickOptions());
    reset_->setText(t().finance.filter.reset);
    // Brings the selects into the new language: their option keys contain the labels, so build()
    // sees them as changed.
    build();
}

void FinanceFilter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), KeloColor::white);
}

// The generations count value changes coming from the page, and build() writes to a select only
// when its count has moved. With channel 3 shown, a reset to -1 raises channelGen_ from 0 to 1, so
// build() sets -1 and records 1. The comparison has to come before in_ is overwritten. Before the
// first build no count is needed, since a new select starts with the current value.
void FinanceFilter::setInputs(FinanceFilterInputs inputs) {
    if (built_) {
        if (inputs.orderChannel != in_.orderChannel) ++channelGen_;
        if (inputs.orderType != in_.orderType) ++typeGen_;
    }
    in_ = std::move(inputs);
    build();
}

// The refused values never reached in_, so the generations have not moved and build() alone would
// leave the selects on the refused pick. It does put the dates and the quick button back, which is
// why quick_ is worked out first.
void FinanceFilter::showInputsAgain() {
    quick_ = financeQuickValueOf(in_.dateRange, in_.isDaily, Clock::now());
    // A select shows a value it is given only when it differs from the one it
    // was given last, which the refused pick did not change: another first.
    const auto showAgain = [](KeloFormSelect* select, const std::optional<int>& value) {
        if (!select || !value || select->selected().value == QVariant(*value)) return;
        select->setValue(QVariant());
        select->setValue(QVariant(*value));
    };
    showAgain(channel_, in_.orderChannel);
    showAgain(type_, in_.orderType);
    build();
}

// Creates the fixed controls on the first call; every call then brings the controls into line with
// in_ and quick_. It can run again from inside a control's own signal, when the page answers a
// callback with setInputs(), so controls are updated or deleted later, not destroyed on the spot.
void FinanceFilter::build() {
    const auto& tr = t().finance.filter;
    if (!built_) {
        built_ = true;
        makeCalendar();
        row_->addWidget(calendar_);
        row_->addSpacing(8);

        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Lets the strip fill the scroll area when there is room, while a strip that needs more
        // width scrolls.
        scroll->setWidgetResizable(true);
        scroll->setFixedHeight(kHeight);
        keloTouchScroll(scroll);
        stripScroll_ = scroll;
        stripBox_ = new QWidget;
        stripBox_->setAutoFillBackground(false);
        // The controls 8 apart, left-aligned, with no gap after the last one.
        auto* packed = new QHBoxLayout(stripBox_);
        packed->setContentsMargins(0, 0, 0, 0);
        packed->setSpacing(0);
        strip_ = new QHBoxLayout;
        strip_->setContentsMargins(0, 0, 0, 0);
        strip_->setSpacing(8);
        packed->addLayout(strip_);
        packed->addStretch(1);
        makeQuickButtons();
        strip_->addWidget(quickButtons_);
        scroll->setWidget(stripBox_);
        // The stretch gives the strip all the width left over, which holds Reset at the right end.
        row_->addWidget(scroll, 1);

        reset_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.reset, .size = {80, 38}, .fontSize = 14,
                                 .isOutlineLight = true},
                                this);
        reset_->setObjectName(u"financeReset"_s);
        connect(reset_, &KeloTapArea::tapped, this, &FinanceFilter::tapReset);
        row_->addWidget(reset_);
    }
    calendar_->setLabel(dateLabel());
    calendar_->setDates(in_.dateRange);
    quickButtons_->setValue(quick_);

    // Selects sit after the quick buttons, in order; each is made once and
    // then takes a value moved from outside (Reset, a query put back) and
    // its options in place, so a menu open on it stays open.
    int at = 1;
    // Position 0 in the strip belongs to the quick buttons. With both selects shown, the channel
    // takes 1, the type 2 and the page's controls start at 3; without a channel the type moves to
    // 1.
    const auto placeSelect = [&](QPointer<KeloFormSelect>& slot, int& builtGen, QStringList& shownOptions, int gen,
                                 const std::optional<int>& value, const QList<KeloFormSelectOption>& options, int width,
                                 const QString& name, const std::function<void(int)>& onChange) {
        QStringList optionKeys;
        for (const KeloFormSelectOption& o : options) optionKeys << o.label + u'|' + o.value.toString();
        if (!value) {
            if (slot) slot->deleteLater();
            slot = nullptr;
            // Generations start at 0 and only rise, so -1 matches none of them.
            builtGen = -1;
            return;
        }
        if (slot) {
            ++at;
            // Options go in before the value, because a value such as channel 10 may exist only in
            // the new list.
            if (shownOptions != optionKeys) slot->setOptions(options);
            shownOptions = optionKeys;
            if (builtGen != gen) slot->setValue(QVariant(*value));
            builtGen = gen;
            return;
        }
        slot = new KeloFormSelect({.options = options,
                                   .value = QVariant(*value),
                                   .size = {width, 38},
                                   .menuWidth = 150,
                                   .allValue = -1,
                                   .resetOnValueChange = true},
                                  stripBox_);
        slot->setObjectName(name);
        builtGen = gen;
        shownOptions = optionKeys;
        // The lambda holds its own copy of the callback, as the one in in_ is replaced by every
        // setInputs().
        connect(slot, &KeloFormSelect::changed, this, [onChange](const QVariant& v, const QVariant&) {
            if (onChange) onChange(v.toInt());
        });
        strip_->insertWidget(at++, slot);
    };
    placeSelect(channel_, builtChannelGen_, channelOptions_, channelGen_, in_.orderChannel, financeChannelOptions(in_.withThirdParty), 98,
                u"financeChannelSelect"_s, in_.onOrderChannelChange);
    placeSelect(type_, builtTypeGen_, typeOptions_, typeGen_, in_.orderType, orderTypeList(in_.withThirdParty), 108,
                u"financeTypeSelect"_s, in_.onOrderTypeChange);

    // The page's own controls, taken over once each.
    QList<QPointer<QWidget>> kept;
    // Extras the page has dropped are deleted here, since the bar owns them. One that was already
    // destroyed elsewhere reads as null and is skipped.
    for (const QPointer<QWidget>& w : std::as_const(shownExtras_))
        if (w && !in_.extras.contains(w.data())) w->deleteLater();
    for (QWidget* w : in_.extras) {
        if (!w) continue;
        // Inserting makes stripBox_ the parent, so a control handed in again is recognised and not
        // inserted twice. It also keeps its place if only the order of extras changes.
        if (w->parentWidget() != stripBox_) strip_->insertWidget(at, w);
        ++at;
        kept << w;
    }
    shownExtras_ = kept;
    // Compared by pointer: the same widget handed in again stays untouched, while another one, or
    // none, removes the former.
    if (shownTrailing_ != in_.trailing) {
        if (shownTrailing_) shownTrailing_->deleteLater();
        shownTrailing_ = in_.trailing;
        if (in_.trailing) {
            row_->addSpacing(8);
            row_->addWidget(in_.trailing);
        }
    }
}

// The dates are worked out at the tap, so today means the day of the tap even if the bar was built
// the day before. A value that no button of the mode has does nothing.
void FinanceFilter::quickTimeChange(int value) {
    for (const PreSetTimeSpan& s : financeQuickOptions(in_.isDaily, Clock::now())) {
        if (s.id != value) continue;
        // Set before the callback, because a page that answers with setInputs() makes build()
        // write quick_ to the buttons.
        quick_ = value;
        if (quickButtons_) quickButtons_->setValue(quick_);
        if (in_.onDateRangeChange) in_.onDateRangeChange(s.dates);
        return;
    }
}

void FinanceFilter::calendarChange(const QList<QDateTime>& range) {
    if (range.size() < 2) return;
    // A picked range that equals a button's dates marks that button; any other gives -1, which no
    // button carries.
    quick_ = financeQuickValueOf(range, in_.isDaily, Clock::now());
    if (quickButtons_) quickButtons_->setValue(quick_);
    if (in_.onDateRangeChange) in_.onDateRangeChange(range);
}

void FinanceFilter::tapReset() {
    // 0 is the id of today in both modes. Only the quick button changes here; the dates and
    // selects follow once the page hands in its reset request.
    quick_ = 0;
    if (quickButtons_) quickButtons_->setValue(quick_);
    if (in_.onReset) in_.onReset();
}

}  // namespace kelo

#include "moc_finance_filter.cpp"
