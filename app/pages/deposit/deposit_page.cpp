/*
 * Builds the deposit page: a row of tabs over a stack that holds the day totals, the bills or an
 * empty notice, as the cashier's permissions allow. In the totals view each filter action writes
 * into the pager's params and ends in fetch(1); the pager's answer fills rows_ and totals_, from
 * which the cards and the grid are drawn. A row's link travels back through onOpenDetail_ to the
 * page, which stores the query in depositDetailQueryProvider before rebuild() swaps the content.
 */
#include "pages/deposit/deposit_page.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/deposit/deposit_details.h"
#include "pages/deposit/deposit_texts.h"
#include "pages/finance/widgets/finance_cards.h"
#include "provider/app_wide/app_state_providers.h"
#include "utils/clock.h"
#include "utils/format/currency_format.h"
#include "utils/format/date_format.h"
#include "widgets/business/global_menu.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_tab_button_row.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

// kTurnoverView decides whether the summary tab exists; kBillView decides the same for the bills
// tab and also whether a summary row gets a link or a plain "-".
const QString kTurnoverView = u"CheckstandDepositTurnover.view"_s;
const QString kBillView = u"CheckstandDepositBill.view"_s;

// Today, yesterday, the last 7 and the last 30 days, built from now.
QList<PreSetTimeSpan> depositQuickSpans() {
    // Labels and dates are taken afresh on each call, so callers must not keep the list for later.
    // Both ends of a span count: on the 10th, six days back is the 4th, and the 4th to the 10th
    // are seven dates. The last number is the id that quickSpan_ holds.
    const auto& q = t().finance.filter.quick;
    const QDateTime now = kelo::Clock::now();
    return {{q.today, {now, now}, 0},
            {q.yesterday, {dateTimeFromNowGet(1, now), dateTimeFromNowGet(1, now)}, 1},
            {q.last7Days, {dateTimeFromNowGet(6, now), now}, 7},
            {q.last30Days, {dateTimeFromNowGet(29, now), now}, 30}};
}

DepositSummaryItem emptySummary() { return DepositSummaryItem{}; }

}  // namespace

// ---- DepositSummaryView

DepositSummaryView::DepositSummaryView(bool canViewDetail, std::function<void(const DepositDetailQuery&)> onOpenDetail,
                                       QWidget* parent)
    : QWidget(parent),
      canViewDetail_(canViewDetail),
      onOpenDetail_(std::move(onOpenDetail)),
      pager_(
          this, [](const DepositSummaryReq& r) { return DepositApi().summaryGet(r); },
          [this](const std::optional<DepositSummaryResp>& data, bool first) {
              // The totals are replaced by every answer, also by that of a later page. An answer
              // without data sets them to the empty item, and it clears the rows only when it is
              // for page 1.
              totals_ = data ? data->totalData : emptySummary();
              const QList<DepositSummaryItem> page = data ? data->list : QList<DepositSummaryItem>{};
              if (first) rows_ = page;
              else rows_.append(page);
              refreshCards();
              refreshGrid();
          }),
      gridSlot_(new QVBoxLayout),
      grid_(this, gridSlot_) {
    setObjectName(u"DepositSummaryView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(12);
    filterRow_ = new QWidget(this);
    filterRow_->setFixedHeight(40);
    column->addWidget(filterRow_);
    cardBox_ = new QWidget(this);
    auto* flow = new KeloFlowLayout(cardBox_, 8, 8);
    flow->setContentsMargins(0, 0, 0, 0);
    column->addWidget(cardBox_);
    // Adding the layout also hands gridSlot_, made without a parent, to the column that will own
    // it.
    column->addLayout(gridSlot_, 1);

    // Must precede buildFilter(), which reads the calendar's first dates from the params. timeSpan
    // is for the widgets and time for the request; whoever changes one has to change the other.
    const QDateTime now = kelo::Clock::now();
    pager_.params.timeSpan = {now, now};
    pager_.params.time = depositTimeParam(pager_.params.timeSpan);
    auto* row = new QHBoxLayout(filterRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    buildFilter(row);
    // The six cards take their content by position from the list in refreshCards(); a new figure
    // needs an entry there and one more card here.
    for (int i = 0; i < 6; ++i) {
        // One figure each, as high as the finance pages' simple cards; the
        // figures are set in place, so an open hint outlives an answer.
        auto* card = new FinanceDataCompareCard({.height = FinanceSimpleDataCard::kHeight}, cardBox_);
        cardBox_->layout()->addWidget(card);
        cards_ << card;
    }
    refreshCards();
    refreshGrid();
    onLocaleChanged(this, [this](const Translations&) { retext(); });
    // Comes last because the answer's callback draws into the cards and the grid.
    fetch(1);
}

// Works on the existing widgets, so the filter and the loaded rows survive a language switch and
// nothing is fetched. The spans are rebuilt because their labels are fixed when the list is made;
// the rows because their operate cell holds translated text.
void DepositSummaryView::retext() {
    const auto& tr = t();
    const QList<PreSetTimeSpan> spans = depositQuickSpans();
    calendar_->setLabel(tr.deposit.common.businessDate);
    calendar_->setPresets(spans);
    QList<KeloButtonRadioGroupOption> options;
    for (const PreSetTimeSpan& s : spans) options.push_back({s.label, s.id, {}});
    spans_->setOptions(options);
    type_->setOptions(depositTypeOptions());
    reset_->setText(tr.finance.filter.reset);
    refreshCards();
    refreshGrid();
    grid_.retitle();
}

// Without a page the choice is left to the pager, as when the grid asks for more; the filter
// actions pass 1.
void DepositSummaryView::fetch(std::optional<qint64> page) { pager_.fetch(page); }

// Puts the dates to today and drops the type. It does not set quickSpan_, only shows it, so the
// caller has to set it to 0 beforehand, as tapReset() does.
void DepositSummaryView::reset() {
    const QDateTime now = kelo::Clock::now();
    pager_.params.timeSpan = {now, now};
    pager_.params.time = depositTimeParam(pager_.params.timeSpan);
    pager_.params.depositType.reset();
    // On the fields there are: a press on Reset or a span goes on.
    calendar_->setDates(pager_.params.timeSpan);
    spans_->setValue(quickSpan_);
    // -1 is the select's "all" entry, matching the depositType emptied above.
    type_->setValue(QVariant::fromValue(qint64(-1)));
    fetch(1);
}

// Expects pager_.params and quickSpan_ to hold their starting values, since the widgets are
// created from them. Reset is placed outside the scrolled strip and so stays in view on a narrow
// page.
void DepositSummaryView::buildFilter(QHBoxLayout* row) {
    const auto& tr = t();
    QList<PreSetTimeSpan> spans = depositQuickSpans();
    calendar_ = new KeloCalendarFilter({.label = tr.deposit.common.businessDate,
                                        .dates = pager_.params.timeSpan,
                                        .presets = spans,
                                        .noFuture = true,
                                        .width = 300,
                                        .dateOnly = true},
                                       filterRow_);
    calendar_->setObjectName(u"depositSummaryCalendar"_s);
    connect(calendar_, &KeloCalendarFilter::changed, this, &DepositSummaryView::chooseDates);
    row->addWidget(calendar_);

    // Takes the width left between the calendar and Reset; spans and type that do not fit are
    // scrolled, with both bars hidden.
    auto* strip = new QScrollArea(filterRow_);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidgetResizable(true);
    keloTouchScroll(strip);
    // Needs no parent here: setWidget() below makes the scroll area its owner.
    auto* inner = new QWidget;
    auto* innerRow = new QHBoxLayout(inner);
    innerRow->setContentsMargins(0, 0, 0, 0);
    innerRow->setSpacing(8);
    QList<KeloButtonRadioGroupOption> options;
    for (const PreSetTimeSpan& s : spans) options.push_back({s.label, s.id, {}});
    spans_ = new KeloButtonRadioGroup({.options = options, .value = quickSpan_, .itemSize = {88, 38}}, inner);
    spans_->setObjectName(u"depositQuickSpans"_s);
    connect(spans_, &KeloButtonRadioGroup::changed, this,
            [this](const KeloButtonRadioGroupOption& o) { chooseQuickSpan(o.value.toInt()); });
    innerRow->addWidget(spans_);
    // An unset depositType is shown as -1, the value named by allValue; chooseType() turns it back
    // into an unset one.
    type_ = new KeloFormSelect({.options = depositTypeOptions(),
                                .value = QVariant::fromValue(pager_.params.depositType.value_or(-1)),
                                .size = {150, 38},
                                .allValue = -1,
                                .resetOnValueChange = true},
                               inner);
    type_->setObjectName(u"depositSummaryType"_s);
    connect(type_, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) { chooseType(v.toLongLong()); });
    innerRow->addWidget(type_);
    innerRow->addStretch(1);
    strip->setWidget(inner);
    row->addWidget(strip, 1);

    reset_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.finance.filter.reset, .size = {80, 38},
                             .fontSize = 14},
                            filterRow_);
    reset_->setObjectName(u"depositSummaryReset"_s);
    connect(reset_, &KeloTapArea::tapped, this, &DepositSummaryView::tapReset);
    row->addWidget(reset_);
}

// Builds the spans at the moment of the tap, so "today" is right even when the view has been open
// since yesterday. An id that no span has changes nothing and sends no request.
void DepositSummaryView::chooseQuickSpan(int value) {
    for (const PreSetTimeSpan& s : depositQuickSpans()) {
        if (s.id != value) continue;
        quickSpan_ = value;
        spans_->setValue(value);
        pager_.params.timeSpan = s.dates;
        pager_.params.time = depositTimeParam(s.dates);
        calendar_->setDates(s.dates);
        fetch(1);
        return;
    }
}

void DepositSummaryView::chooseDates(const QList<QDateTime>& dates) {
    // A start and an end are required; any other count leaves the filter as it was.
    if (dates.size() != 2) return;
    pager_.params.timeSpan = dates;
    pager_.params.time = depositTimeParam(dates);
    // Finds the button that fits dates picked by hand. The request params are compared, not the
    // QDateTimes, because the spans carry the clock's time of the call. Dates with the same param
    // as the yesterday span give 1; dates that fit none leave -1, an id no button has.
    quickSpan_ = -1;
    for (const PreSetTimeSpan& s : depositQuickSpans())
        if (depositTimeParam(s.dates) == pager_.params.time) {
            quickSpan_ = s.id;
            break;
        }
    spans_->setValue(quickSpan_);
    calendar_->setDates(dates);
    fetch(1);
}

void DepositSummaryView::chooseType(qint64 value) {
    // The request knows no -1: "all" becomes an empty optional, while a value such as 2 is passed
    // on as it is.
    pager_.params.depositType = value == -1 ? std::nullopt : std::optional<qint64>(value);
    type_->setValue(QVariant::fromValue(value));
    fetch(1);
}

void DepositSummaryView::tapReset() {
    // Set before reset(), which shows this value on the span buttons.
    quickSpan_ = 0;
    reset();
}

void DepositSummaryView::openDetail(int row) {
    // The index comes from a cell's tap handler, so it is checked against the rows held now.
    if (row < 0 || row >= rows_.size() || !onOpenDetail_) return;
    // Date and store come from the row, the type from the filter, so the bills opened are narrowed
    // the same way as the totals.
    onOpenDetail_({.date = rows_[row].date, .storeId = rows_[row].storeId, .depositType = pager_.params.depositType});
}

void DepositSummaryView::refreshCards() {
    const auto& tr = t().deposit;
    // Adds the currency unit in full-width brackets before the currency formatting; the deposit
    // count is no amount and goes without it.
    auto money = [&](const QString& label) {
        return CurrencyFormat::runtimeCurrencyTextByRef(ProviderScope::of(this),
                                                         label + u"（"_s + tr.common.currencyUnit + u"）"_s);
    };
    const DepositSummaryItem& s = totals_;
    // The order here is the order of the cards on screen. The hints of the amounts are the
    // summary's own texts, not those of the grid's columns.
    const QList<std::tuple<QString, QString, QString>> data{
        {tr.fields.depositCount, tr.tips.depositCount, QString::number(s.depositCount)},
        {money(tr.fields.collectionAmount), tr.tips.summaryCollectionAmount, depositMoney(this, s.payPrice)},
        {money(tr.fields.consumeAmount), tr.tips.summaryConsumeAmount, depositMoney(this, s.consumePrice)},
        {money(tr.fields.refundAmount), tr.tips.summaryRefundAmount, depositMoney(this, s.refundPrice)},
        {money(tr.fields.availableBalance), tr.tips.summaryAvailableBalance, depositMoney(this, s.availablePrice)},
        {money(tr.fields.settlementAmount), tr.tips.summarySettlementAmount, depositMoney(this, s.settlementPrice)},
    };
    // Bounded by both lists, so a call with no cards yet does nothing.
    for (int i = 0; i < data.size() && i < cards_.size(); ++i) {
        const auto& [title, tip, value] = data[i];
        cards_[i]->setSpec({.label = title, .hint = tip, .value = value, .height = FinanceSimpleDataCard::kHeight});
    }
}

void DepositSummaryView::refreshGrid() {
    QList<QVariantMap> rows;
    for (int i = 0; i < rows_.size(); ++i) {
        const DepositSummaryItem& r = rows_[i];
        // The serial number runs on over appended pages: with 20 rows loaded, the next page starts
        // at 21. It is also the grid's rowKey and must stay unique.
        rows << QVariantMap{{u"no"_s, i + 1},
                            {u"date"_s, r.date},
                            {u"depositCount"_s, r.depositCount},
                            {u"payPrice"_s, depositMoney(this, r.payPrice)},
                            {u"consumePrice"_s, depositMoney(this, r.consumePrice)},
                            {u"refundPrice"_s, depositMoney(this, r.refundPrice)},
                            {u"availablePrice"_s, depositMoney(this, r.availablePrice)},
                            {u"settlementPrice"_s, depositMoney(this, r.settlementPrice)},
                            {u"operate"_s, canViewDetail_ ? t().deposit.common.viewDetail : u"-"_s}};
    }
    // The callbacks below can run later, on a tap or when more rows are wanted; once the view is
    // gone the pointer is null and they do nothing.
    QPointer<DepositSummaryView> self(this);
    grid_.show(
        rows, false,
        [self, can = canViewDetail_] {
            // Texts are read inside the builder, so a spec built after a language switch carries
            // the new titles.
            const auto& tr = t().deposit;
            auto col = [](const QString& key, qreal width, const QString& title) {
                return KeloTableColumn{.key = key, .width = width, .title = title};
            };
            QList<KeloTableColumn> columns{col(u"no"_s, 70, tr.common.serialNo),
                                           col(u"date"_s, 130, tr.common.businessDate),
                                           col(u"depositCount"_s, 120, tr.fields.depositCount),
                                           col(u"payPrice"_s, 130, tr.fields.collectionAmount),
                                           col(u"consumePrice"_s, 130, tr.fields.consumeAmount),
                                           col(u"refundPrice"_s, 130, tr.fields.refundAmount),
                                           col(u"availablePrice"_s, 130, tr.fields.availableBalance),
                                           col(u"settlementPrice"_s, 130, tr.fields.settlementAmount),
                                           col(u"operate"_s, 120, tr.common.operate)};
            // Matched to the columns by index, with empty entries for number, date and operate. A
            // column inserted above needs its hint at the same place here, or the later hints
            // shift.
            const QStringList tips{{}, {}, tr.tips.depositCount, tr.tips.collectionAmount, tr.tips.consumeAmount,
                                   tr.tips.refundAmount, tr.tips.availableBalance, tr.tips.settlementAmount, {}};
            // Title and hint are copied into each builder because the local lists are gone when it
            // runs.
            for (int i = 0; i < columns.size(); ++i)
                columns[i].titleBuilder = [text = columns[i].title, tip = tips.value(i)] { return depositGridLabel(text, tip); };
            // Attached to the last column, so operate has to stay at the end;
            // frozenTrailingColumns = 1 counts on that too.
            columns.last().cellBuilder = [self, can](const KeloTableRow& row, int index) -> QWidget* {
                const QString text = row.value(u"operate"_s).toString();
                if (!can) return depositTextCell(text);
                return depositLinkCell(text, [self, index] {
                    if (self) self->openDetail(index);
                });
            };
            // Changes the text of a cell already built and leaves its tap handler alone.
            columns.last().cellUpdater = [](QWidget* cell, const KeloTableRow& row, int) {
                return depositCellSetText(cell, row.value(u"operate"_s).toString());
            };
            return KeloTableSpec{.columns = columns, .rowKey = u"no"_s, .headerHeight = kHeaderHeight,
                                 .rowHeight = kRowHeight, .horizontalScroll = true, .width = 1000,
                                 .columnDividers = true, .frozenColumns = 2, .frozenTrailingColumns = 1};
        },
        [self] { return self && self->pager_.more(); }, [self] {
            if (self) self->fetch();
        });
    if (grid_.grid()) grid_.grid()->setObjectName(u"depositSummaryGrid"_s);
}

// ---- DepositPage

DepositPage::DepositPage(QWidget* parent) : QWidget(parent) {
    // Only the lasting parts are made here; the content is left to rebuild(), which is bound at
    // the very end because it uses tabs_ and stack_.
    setObjectName(u"DepositPage"_s);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tabs_ = new KeloTabButtonRow({.size = {140, 38}, .fontSize = 14}, body);
    tabs_->onTap = [this](int tab) { tapTab(DepositTab(tab)); };
    column->addWidget(tabs_);
    stack_ = new QStackedWidget(body);
    column->addWidget(stack_, 1);

    scaffold_ = new KeloScaffold(body, this);
    scaffold_->setBackgroundColor(KeloColor::white);
    scaffold_->setAppBar(new WindowsTitleBarContainer(u"/deposit"_s));
    scaffold_->setDrawer(new GlobalMenu);
    // Belongs to the scaffold, not to the bills view, so it outlives a change of tabs.
    scaffold_->setEndDrawer(new DepositDetailDrawer);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scaffold_);
    // The tab buttons' texts; the content sets its own on the widgets there are.
    bindTexts(this, [this](const Translations&) { rebuild(); });
}

KeloButton* DepositPage::tabButton(DepositTab tab) const {
    // These names must equal the ones rebuild() gives the tabs.
    return tabs_->button(tab == DepositTab::summary ? u"depositTabSummary"_s : u"depositTabDetail"_s);
}

// At most one of these two is non-null: the cast yields nullptr for the other view, for the empty
// notice and before any content exists.
DepositSummaryView* DepositPage::summary() const { return qobject_cast<DepositSummaryView*>(content_.data()); }
DepositDetailView* DepositPage::details() const { return qobject_cast<DepositDetailView*>(content_.data()); }

void DepositPage::tapTab(DepositTab tab) {
    // Drops the query left by a summary row, so bills reached by the tab are not tied to that
    // row's date and store.
    if (tab == DepositTab::detail)
        if (ProviderScope* scope = ProviderScope::of(this)) scope->read(depositDetailQueryProvider)->setState(std::nullopt);
    chosen_ = tab;
    rebuild();
}

void DepositPage::openDetail(const DepositDetailQuery& query) {
    // Stored before rebuild(), so that it is in place when the bills view is created.
    if (ProviderScope* scope = ProviderScope::of(this)) scope->read(depositDetailQueryProvider)->setState(query);
    chosen_ = DepositTab::detail;
    rebuild();
}

// Safe to repeat: tabs are renewed on each run, the content only when its kind changes.
void DepositPage::rebuild() {
    ProviderScope* scope = ProviderScope::of(this);
    // Without a scope there are no permissions, which leads to the empty notice.
    const AccountPermRp* perms = scope ? scope->read(accountPermRpProvider) : nullptr;
    const bool s = perms && perms->has(kTurnoverView);
    const bool d = perms && perms->has(kBillView);
    DepositTab shown = chosen_;
    // Keeps the chosen tab if it is permitted, else takes summary, then bills. With chosen_ on
    // summary and only the bill permission, s is false and d true, so bills are shown. chosen_
    // itself is untouched and counts again on the next run.
    if (!((chosen_ == DepositTab::summary && s) || (chosen_ == DepositTab::detail && d)))
        shown = s ? DepositTab::summary : d ? DepositTab::detail : chosen_;
    shown_ = shown;

    const auto& tr = t().deposit.common;
    QList<KeloTabButtonRow::Tab> tabs;
    if (s) tabs << KeloTabButtonRow::Tab{int(DepositTab::summary), tr.depositSummary, u"depositTabSummary"_s};
    if (d) tabs << KeloTabButtonRow::Tab{int(DepositTab::detail), tr.depositDetail, u"depositTabDetail"_s};
    // Runs before the early return below, so new texts reach the tabs even when the content stays.
    tabs_->setTabs(tabs, int(shown));

    // 2 marks the empty notice and the other values are those of DepositTab, so no tab may have
    // the value 2.
    const int kind = !s && !d ? 2 : int(shown);
    // Keeping the widget keeps its filter, its rows and any open hint.
    if (kind == shownKind_) return;
    shownKind_ = kind;
    QWidget* next = nullptr;
    if (kind == 2) next = new KeloNoData({}, stack_);
    else if (shown == DepositTab::detail) next = new DepositDetailView(stack_);
    else
        next = new DepositSummaryView(d, [this](const DepositDetailQuery& q) { openDetail(q); }, stack_);
    // Null on the first run. content_ is switched before the transition starts, so summary() and
    // details() already answer for the new widget while the old one is being replaced.
    QWidget* old = content_;
    content_ = next;
    PanelTransition::replace(stack_, old, next);
}

}  // namespace kelo

#include "moc_deposit_page.cpp"
