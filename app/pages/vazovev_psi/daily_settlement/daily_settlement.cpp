/*
 * Shows one day's figures, closes that day behind a confirmation and lists the closes already run
 * in a paged dialog. In the page, build() makes the widgets once and refresh() fills them from
 * day_ and data_. The alert is handed to confirmClose(), which pops it with 1 once the day is
 * closed, and that result pops the page in turn. In the dialog, resetAndReload() starts a range
 * over and loadMore() adds a page at a time, called back by the grid. fetchDailyData() and
 * loadMore() number what they ask for, so an answer that has been overtaken is dropped.
 */
#include "pages/vazovev_psi/daily_settlement/daily_settlement.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "provider/provider_scope.h"
#include "utils/clock.h"
#include "utils/format/currency_format.h"
#include "utils/format/date_format.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// Plain text keeps markup-like characters in a translation or a server's time text from being read
// as rich text. color.name() yields "#rrggbb", so an alpha value in the color is lost. The label
// has no parent until a layout or a form row takes it.
QLabel* dailyLabel(const QString& text, int size, const QColor& color, int weight = 400) {
    auto* l = new QLabel(text);
    l->setTextFormat(Qt::PlainText);
    l->setFont(KeloTheme::font(size, weight));
    l->setStyleSheet(u"color: %1;"_s.arg(color.name()));
    return l;
}

}  // namespace

// 5 March 2024, at whatever hour, gives "2024-03-05"; an invalid date gives an empty text.
// confirmClose() also compares days by this text, so two times of one day count as the same day.
QString vazovevDayText(const QDateTime& day) { return day.date().toString(u"yyyy-MM-dd"_s); }

VazovevDailySettlement::VazovevDailySettlement(QWidget* parent) : QWidget(parent) {
    setObjectName(u"VazovevDailySettlement"_s);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    main_ = new QVBoxLayout(this);
    main_->setContentsMargins(0, 0, 0, 0);
    main_->setSpacing(0);
    // Has to run before anything that leads to refresh(), which writes through the label, row and
    // button pointers that are set only here.
    build();
    bindTexts(this, [this](const Translations&) { refresh(); });
    fetchDailyData(day_);
}

// Each call takes the next number and its answer counts only while that number is the newest. If
// asks 2 and 3 are both out, the answer to 2 finds asked_ at 3 and is dropped, in whichever order
// the two come.
void VazovevDailySettlement::fetchDailyData(const QDateTime& day) {
    const quint64 ask = ++asked_;
    api_.getVazovevPsiDailyData(vazovevDayText(day)).then(this, [this, ask](const auto& r) {
        // An earlier day's answer that comes late changes nothing.
        const auto* a = r.taken();
        // taken() gives null for a refused or unknown call, and a taken answer may still lack its
        // data, so both are tested before the dereference below.
        if (ask != asked_ || !a || !a->data) return;
        data_ = *a->data;
        refresh();
    });
}

void VazovevDailySettlement::chooseDay(const QDateTime& day) {
    day_ = day;
    refresh();
    fetchDailyData(day_);
}

// Stacks the app bar, the banner, the content and the action row. Only the content has a stretch,
// so it takes the height the others leave and the buttons stay at the bottom edge.
void VazovevDailySettlement::build() {
    auto* bar = new QWidget(this);
    bar->setFixedHeight(56);
    bar->setObjectName(u"vazovevAppBar"_s);
    // The #name selector keeps the border off the widgets inside the bar, and WA_StyledBackground
    // below has the style sheet painted on a widget with no painting of its own. The banner and
    // the action row do the same.
    bar->setStyleSheet(u"#vazovevAppBar{border-bottom:1px solid #E9ECF0;}"_s);
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* br = new QHBoxLayout(bar);
    br->setContentsMargins(8, 0, 16, 0);
    auto* back = new KeloGlyphButton(KeloIcon::navBack, 22, KeloColor::text, bar);
    back->setObjectName(u"vazovevBack"_s);
    back->setFixedSize(48, 48);
    connect(back, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    br->addWidget(back);
    title_ = dailyLabel(QString(), 18, KeloColor::text, 600);
    br->addWidget(title_);
    br->addStretch(1);
    main_->addWidget(bar);
    auto* banner = new QWidget(this);
    banner->setObjectName(u"vazovevBanner"_s);
    banner->setStyleSheet(u"#vazovevBanner{background:#FEF3E6;}"_s);
    banner->setAttribute(Qt::WA_StyledBackground);
    auto* bl = new QHBoxLayout(banner);
    bl->setContentsMargins(16, 10, 16, 10);
    banner_ = dailyLabel(QString(), 14, QColor(0xFF, 0x8D, 0x1A));
    bl->addWidget(banner_);
    main_->addWidget(banner);

    auto* content = new QVBoxLayout;
    content->setContentsMargins(24, 24, 24, 24);
    content->setSpacing(0);
    auto* dateBox = new QWidget;
    auto* dl = new QVBoxLayout(dateBox);
    dl->setContentsMargins(0, 0, 0, 0);
    dl->setSpacing(4);
    auto* pick = new KeloTapArea(dateBox);
    pick->setObjectName(u"vazovevDate"_s);
    pick->setMinimumHeight(40);
    auto* pl = new QHBoxLayout(pick);
    pl->setContentsMargins(0, 0, 0, 0);
    pl->setSpacing(8);
    dayText_ = dailyLabel(QString(), 16, KeloColor::text, 600);
    pl->addWidget(dayText_);
    pl->addWidget(new KeloIconView(KeloIcon::remarkEdit, 18, KeloColor::accent, pick));
    pl->addStretch(1);
    connect(pick, &KeloTapArea::tapped, this, &VazovevDailySettlement::openDatePicker);
    dl->addWidget(pick);
    settled_ = dailyLabel(QString(), 12, KeloColor::secondaryText);
    settled_->setObjectName(u"vazovevSettled"_s);
    dl->addWidget(settled_);
    // Wraps a value in a form row and returns the row, so that refresh() can set its label in the
    // current language; until then the label is empty.
    const auto item = [&](QWidget* value, int height) {
        auto* row = new KeloFormItem({.label = QString(), .width = 600, .height = height, .labelWidth = 140}, value);
        content->addWidget(row);
        return row;
    };
    // Taller for its two lines: the day takes at least 40 and the gap 4, which leaves 20 of the 64
    // for the size 12 line under it.
    dateItem_ = item(dateBox, 64);
    total_ = dailyLabel(QString(), 16, KeloColor::text, 600);
    total_->setObjectName(u"vazovevTotal"_s);
    // Takes the form row's own default height, so the two amounts follow it if it changes.
    totalItem_ = item(total_, KeloFormItemSpec{}.height);
    cost_ = dailyLabel(QString(), 16, KeloColor::text, 600);
    cost_->setObjectName(u"vazovevCost"_s);
    costItem_ = item(cost_, KeloFormItemSpec{}.height);
    content->addStretch(1);
    main_->addLayout(content, 1);

    auto* actions = new QWidget(this);
    actions->setObjectName(u"vazovevActions"_s);
    actions->setStyleSheet(u"#vazovevActions{border-top:1px solid #E9ECF0;}"_s);
    actions->setAttribute(Qt::WA_StyledBackground);
    actions->setFixedHeight(76);
    auto* ar = new QHBoxLayout(actions);
    ar->setContentsMargins(24, 0, 24, 0);
    ar->setSpacing(16);
    ar->addStretch(1);
    // tap is generic because each lambda passed has a type of its own. The stretch added before
    // the buttons pushes them to the right, in the order of the calls below.
    auto add = [&](KeloButtonType type, const QString& name, auto tap) {
        auto* b = new KeloButton({.type = type, .size = {134, 44}, .fontSize = 16}, actions);
        b->setObjectName(name);
        connect(b, &KeloTapArea::tapped, this, tap);
        ar->addWidget(b);
        return b;
    };
    cancel_ = add(KeloButtonType::outline, u"vazovevCancel"_s, [this] { KeloNavigator::pop(this); });
    records_ = add(KeloButtonType::outline, u"vazovevRecords"_s, [this] { openRecords(); });
    confirm_ = add(KeloButtonType::primary, u"vazovevConfirm"_s, [this] { runDailyClose(); });
    main_->addWidget(actions);
}

void VazovevDailySettlement::refresh() {
    // The page is built once: an answer, a day chosen or a language switch
    // sets what it shows, so a press on its buttons survives them.
    const auto& tr = t().vazovevPsi.dailySettlement;
    title_->setText(tr.title);
    banner_->setText(tr.infoBanner);
    dayText_->setText(vazovevDayText(day_));
    // A day still open has no closing time, so its line is emptied as well as hidden.
    settled_->setText(data_.settledDaily ? tr.settledAt(data_.createTime) : QString());
    settled_->setVisible(data_.settledDaily);
    ProviderScope* scope = ProviderScope::of(this);
    total_->setText(CurrencyFormat::formatByRef(scope, data_.total));
    cost_->setText(CurrencyFormat::formatByRef(scope, data_.cost));
    dateItem_->setLabel(tr.dateLabel);
    totalItem_->setLabel(tr.orderReceivable);
    costItem_->setLabel(tr.orderReceived);
    const auto& common = t().common;
    cancel_->setText(common.cancel);
    records_->setText(tr.records);
    confirm_->setText(common.confirm);
}

void VazovevDailySettlement::openDatePicker() {
    // The picker takes a pair of dates, so one day is passed as a range that starts and ends on
    // it. The latest date is read at each opening, so a page left open past midnight gets the new
    // day as its limit.
    auto* picker = new DatePicker({.dates = {day_, day_}, .singleSelection = true, .maxDate = kelo::Clock::now(),
                                   .type = u"single"_s});
    connect(picker, &DatePicker::confirmed, this, [this](const QList<QDateTime>& dates) {
        // front() needs a non-empty list; an empty choice keeps the day as it is.
        if (!dates.isEmpty()) chooseDay(dates.front());
    });
    KeloNavigator::showDialog(this, new KeloDialogLayout(DatePicker::dialogWidth, DatePicker::dialogHeight, picker));
}

void VazovevDailySettlement::openRecords() { KeloNavigator::showDialog(this, new VazovevDailySettlementRecordsDialog); }

void VazovevDailySettlement::runDailyClose() {
    QPointer<VazovevDailySettlement> self(this);
    // onConfirm needs the alert, which does not exist yet while its callbacks are being written.
    // The callback captures this shared holder empty, and it is filled right after construction.
    // The QPointer in it turns null if the alert is destroyed.
    auto alert = std::make_shared<QPointer<KeloAlertCustom>>();
    auto* dialog = new KeloAlertCustom(
        {.height = 152, .width = 320, .titleKey = {QStringLiteral("vazovevPsi.dailySettlement.confirmSettlement")}},
        {.onConfirm = [self, alert] {
            if (self && *alert) self->confirmClose(*alert);
        }});
    dialog->setObjectName(u"vazovevConfirmAlert"_s);
    *alert = dialog;
    // Only a result of 1 closes the page too. An alert dismissed without a result gives an empty
    // QVariant, which reads as 0, and the page stays.
    KeloNavigator::showDialog(this, dialog).then(this, [self](const QVariant& r) {
        if (self && r.toInt() == 1) KeloNavigator::pop(self);
    });
}

// busy_ is set before the request goes out and cleared once the outcome is settled: at once for a
// taken or refused close, after the read-back for an unknown one. A further tap in between returns
// at the first line.
void VazovevDailySettlement::confirmClose(QWidget* alert) {
    if (busy_) return;
    busy_ = true;
    QPointer<QWidget> guard(alert);
    QPointer<VazovevDailySettlement> self(this);
    // Fixed here because day_ may change while the call is out; the read-back must ask about the
    // day that was sent.
    const QString day = vazovevDayText(day_);
    api_.setVazovevPsiDaily(day).then(this, [self, guard, day](const ApiOutcome<BaseApiModel>& r) {
        if (!r.unknown()) {
            self->busy_ = false;
            // A refused close leaves the alert up with busy_ already cleared, so Confirm can be
            // tapped again. The guard covers an alert destroyed before the answer came.
            if (r.taken() && guard) KeloNavigator::pop(guard, 1);
            return;
        }
        // Its answer lost, the day may be closed: the store's figures of the
        // day tell (a second close does no harm: the store refuses it).
        self->api_.getVazovevPsiDailyData(day).then(self, [self, guard, day](const auto& read) {
            // Cleared only now, so no second close can start from this page while the fate of the
            // first is still being read.
            self->busy_ = false;
            const auto& tr = t().vazovevPsi.dailySettlement;
            const auto* a = read.taken();
            if (!a || !a->data) return KeloNavigator::showToast(self, tr.lostUnknown);
            // The figures are shown only if the page is still on the day they belong to. If
            // "2024-03-04" was sent and the cashier has since chosen "2024-03-05", they only
            // decide the steps below.
            if (vazovevDayText(self->day_) == day) {
                self->data_ = *a->data;
                self->refresh();
            }
            // Asks the figures just read, not data_, which may hold another day's by now.
            if (!a->data->settledDaily) return KeloNavigator::showToast(self, tr.lostNotSettled);
            if (guard) KeloNavigator::pop(guard, 1);
        });
    });
}

// ---- The closes run

VazovevDailySettlementRecordsDialog::VazovevDailySettlementRecordsDialog(QWidget* parent)
    : KeloDialogLayout(800, 620, nullptr, parent), gridSlot_(new QVBoxLayout), grid_(this, gridSlot_) {
    setObjectName(u"VazovevDailySettlementRecordsDialog"_s);
    // Given as a function, so the translation is looked up when it is called, not fixed here.
    grid_.setEndText([] { return t().widgets.listNoMore; });
    const QDateTime now = kelo::Clock::now();
    // Today alone, as a range with equal ends. It must be set before the two calls at the end: the
    // filter shows it, and loadMore() takes front() and back(), which need a non-empty list.
    range_ = {now, now};
    setPadding(QMargins());
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 16);
    column->setSpacing(12);
    column->addWidget(new KeloDialogHeader({.title = t().vazovevPsi.dailySettlement.recordsDialog.title}));
    filter_ = new QWidget(box);
    filter_->setFixedHeight(40);
    column->addWidget(filter_);
    auto* grid = new QVBoxLayout;
    grid->setContentsMargins(20, 0, 20, 0);
    // gridSlot_ is made in the initialiser list because grid_ is given it there; only here does it
    // get its place in the dialog.
    grid->addLayout(gridSlot_, 1);
    column->addLayout(grid, 1);
    setChild(box);
    rebuildFilter();
    resetAndReload();
}

void VazovevDailySettlementRecordsDialog::rebuildFilter() {
    // Made once; a quick range chosen sets the calendar's dates and the
    // quick choice in place (the tapped choice is not made anew under the finger).
    if (calendar_) {
        calendar_->setDates(range_);
        quick_->setValue(quickDays_);
        return;
    }
    const auto& tr = t();
    auto* row = new QHBoxLayout(filter_);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(12);
    calendar_ = new KeloCalendarFilter({.label = tr.vazovevPsi.dailySettlement.recordsDialog.dateFilter,
                                        .dates = range_, .width = 340, .dateOnly = true},
                                       filter_);
    calendar_->setObjectName(u"vazovevRecordsCalendar"_s);
    connect(calendar_, &KeloCalendarFilter::changed, this, [this](const QList<QDateTime>& dates) {
        // Only a full pair, first and last day, is taken as a range; a list of another size
        // changes nothing.
        if (dates.size() == 2) setRange(dates);
    });
    row->addWidget(calendar_);
    // quickDays_ starts at -1, which matches neither 7 nor 30, so no quick range is marked when
    // the dialog opens.
    quick_ = new KeloButtonRadioGroup({.options = {{tr.widgets.calendarFilter.presets.last7Days, 7, {}},
                                                   {tr.widgets.calendarFilter.presets.last30Days, 30, {}}},
                                       .value = quickDays_,
                                       .itemSize = {80, 38}},
                                      filter_);
    quick_->setObjectName(u"vazovevRecordsQuick"_s);
    connect(quick_, &KeloButtonRadioGroup::changed, this,
            [this](const KeloButtonRadioGroupOption& o) { chooseQuick(o.value.toInt()); });
    row->addWidget(quick_);
    row->addStretch(1);
}

void VazovevDailySettlementRecordsDialog::setRange(const QList<QDateTime>& range) {
    range_ = range;
    resetAndReload();
}

// Both ends belong to the range, so one day less is taken back: 7 on 2024-03-10 gives 2024-03-04
// to 2024-03-10. range_ and quickDays_ are set first because the filter and the reload read them.
void VazovevDailySettlementRecordsDialog::chooseQuick(int days) {
    const QDateTime now = kelo::Clock::now();
    quickDays_ = days;
    range_ = {now.addDays(-(days - 1)), now};
    rebuildFilter();
    resetAndReload();
}

void VazovevDailySettlementRecordsDialog::resetAndReload() {
    // A load of the former range still out is dropped when it answers.
    ++generation_;
    // Must be cleared here: the answer of a dropped load returns before it would clear the flag,
    // and loadMore() asks for nothing while it is set. more_ is put back for the same guard, as
    // the former range may have reached its end.
    loading_ = false;
    nextPage_ = 1;
    more_ = true;
    records_.clear();
    // The first page is asked for before the grid shows the emptied records:
    // while it loads the grid stays with its loading row, "No data" only
    // once an answer says there is none.
    loadMore();
    refreshGrid();
}

// Appends one page to records_. With a count of 45 and pages of 20, it holds 20, then 40, and asks
// on; at 45 the test 45 < 45 fails and the paging ends.
void VazovevDailySettlementRecordsDialog::loadMore() {
    if (loading_ || !more_) return;
    loading_ = true;
    const quint64 generation = generation_;
    api_.getVazovevPsiDailyRecord(nextPage_, vazovevDayText(range_.front()), vazovevDayText(range_.back()))
        .then(this, [this, generation](const auto& outcome) {
            // Has to come before any change: by now loading_, records_ and nextPage_ belong to the
            // newer range's load.
            if (generation != generation_) return;
            loading_ = false;
            const auto* r = outcome.taken();
            if (!r) {
                // A page refused or unknown ends the paging, so the grid does not ask for it over
                // and over. Rows already loaded stay, and a range set anew starts again.
                more_ = false;
                refreshGrid();
                return;
            }
            if (r->data) records_.append(r->data->list);
            // count is the total over the pages, so it is compared with the rows held so far, not
            // with those of this page. An answer without data also ends the paging.
            more_ = r->data && records_.size() < r->data->count;
            if (more_) ++nextPage_;
            refreshGrid();
        });
}

void VazovevDailySettlementRecordsDialog::refreshGrid() {
    QList<QVariantMap> rows;
    for (int i = 0; i < records_.size(); ++i) {
        const auto& r = records_[i];
        // The row's id is its place in records_, which is unique within the list, and not the
        // record's own id.
        rows << QVariantMap{{u"id"_s, i},
                            {u"dailyDate"_s, r.dailyDate},
                            {u"createTime"_s, r.createTime.value_or(QString())},
                            {u"operatorName"_s, QString(r.operatorName + u" "_s + r.operatorMobile)}};
    }
    // The grid is handed callbacks that use the dialog; through this pointer they do nothing once
    // it is gone.
    QPointer<VazovevDailySettlementRecordsDialog> self(this);
    // Emptied for another range while its first page loads: the grid there is
    // shows no rows and its loading row (kept, not made anew).
    const bool loadingAnew = rows.isEmpty() && loading_;
    if (loadingAnew) grid_.model()->setRows({});
    grid_.show(
        rows, loadingAnew,
        [] {
            const auto& c = t().vazovevPsi.dailySettlement.recordsDialog.columns;
            auto col = [](const QString& key, qreal width, const QString& title) {
                KeloTableColumn k{.key = key, .width = width, .title = title};
                // Captures by copy, because the builder outlives this call and references to title
                // and width would dangle.
                k.titleBuilder = [title, width] { return labelWidgetGet(title, int(width), 44); };
                return k;
            };
            // The widths add up to 760, the dialog's 800 less the margins of 20 on either side.
            return KeloTableSpec{.columns = {col(u"dailyDate"_s, 240, c.date), col(u"createTime"_s, 240, c.settlementTime),
                                             col(u"operatorName"_s, 280, c.operator_)},
                                 .headerHeight = 44, .rowHeight = 48};
        },
        [self] { return self && self->more_; },
        [self] {
            if (self) self->loadMore();
        });
    // Set after show(), which may have made the grid just now; the pointer is tested because there
    // may be none.
    if (grid_.grid()) grid_.grid()->setObjectName(u"vazovevRecordsGrid"_s);
}

}  // namespace kelo

#include "moc_daily_settlement.cpp"
