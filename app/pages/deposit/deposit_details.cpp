/*
 * Shows a shop's deposit bills as a filtered, paged grid, one bill in a drawer, and a dialog that
 * refunds it. The view keeps its filter in pager_.params; a fetch sends it, and each answer comes
 * back through showPage into rows_ and then the grid. Tapping a row's link puts the bill into
 * depositDetailDrawerProvider and opens the drawer, which draws whatever that provider holds. A
 * refund that ends with true raises the counter in depositDetailRefreshProvider, and the view
 * answers by reading page 1 again. Params must be set before showFilter or a fetch, since both
 * read them.
 */
#include "pages/deposit/deposit_details.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/deposit/deposit_texts.h"
#include "provider/app_wide/app_state_providers.h"
#include "router/navigator.h"
#include "utils/clock.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_calendar_filter.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_controller.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/kelo_touch_scroll.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace kelo {

using namespace Qt::StringLiterals;

namespace {

constexpr int kRefundWidth = 440;
constexpr int kRefundHeight = 250;
// Added to the dialog's height only for a bill with payType 4, which gets one more label: 250 + 44
// = 294. Other bills keep 250.
constexpr int kCashNoticeHeight = 44;

// Reads a date with a time first, then a bare day, which is taken as midnight. Empty or unreadable
// text gives an invalid QDateTime, and depositParamsFromQuery then drops the whole query.
QDateTime depositQueryDate(const QString& text) {
    QDateTime d = QDateTime::fromString(text, Qt::ISODate);
    if (d.isValid()) return d;
    const QDate day = QDate::fromString(text, Qt::ISODate);
    return day.isValid() ? QDateTime(day, QTime(0, 0)) : QDateTime();
}

// Two elided lines: the contact's name over the phone.
QWidget* contactCell(const QString& contact, const QString& mobile) {
    auto* cell = new QWidget;
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(2);
    // An empty name or phone still takes its line, as depositEmptyDash fills it, so the cell keeps
    // two lines in each row.
    for (const QString& text : {depositEmptyDash(contact), depositEmptyDash(mobile)}) {
        auto* line = new KeloElidedLabel(text, KeloTheme::font(14), KeloColor::text, cell);
        line->setProperty("keloElides", true);
        column->addWidget(line);
    }
    return cell;
}

// A white box of label and value rows; a bill is shown on the rows there are.
class DetailGroup : public QWidget {
public:
    // The number of rows is fixed here. showBill later writes into these labels and makes no new
    // ones, so a group needs as many lines as its list there has entries.
    DetailGroup(int lines, QWidget* parent) : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(12, 10, 12, 10);
        column->setSpacing(8);
        for (int i = 0; i < lines; ++i) {
            auto* row = new QHBoxLayout;
            row->setSpacing(8);
            QLabel* l = keloLabel(QString(), 14, 400, KeloColor::secondaryText, this);
            l->setFixedWidth(96);
            l->setWordWrap(true);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            row->addWidget(l, 0, Qt::AlignTop);
            QLabel* v = keloLabel(QString(), 14, 400, KeloColor::text, this);
            // Values come from the bill, so they are shown letter for letter; a remark such as
            // "<b>" must not be read as rich text.
            v->setTextFormat(Qt::PlainText);
            v->setWordWrap(true);
            v->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            row->addWidget(v, 1);
            column->addLayout(row);
            lines_.push_back({l, v});
        }
    }
    int size() const { return int(lines_.size()); }
    // The caller keeps i below size(); there is no check here. Only a text or colour that differs
    // is set, so showing the same bill again leaves the labels untouched.
    void setLine(int i, const QString& label, const QString& value, const QColor& color) {
        auto [l, v] = lines_[i];
        if (l->text() != label) l->setText(label);
        if (v->text() != value) v->setText(value);
        QPalette pal = v->palette();
        if (pal.color(QPalette::WindowText) != color) {
            pal.setColor(QPalette::WindowText, color);
            v->setPalette(pal);
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KeloTheme::fillRounded(p, QRectF(rect()), 4, KeloColor::pageGrey);
    }

private:
    // Label and value of each row, in order from the top. The labels are children of this widget,
    // which deletes them; the list only points at them.
    QList<std::pair<QLabel*, QLabel*>> lines_;
};

}  // namespace

// Gives no filter when there is no query or its date can't be read, so the constructor falls back
// to the defaults and applySummaryQuery leaves the list alone.
std::optional<DepositDetailsReq> depositParamsFromQuery(const std::optional<DepositDetailQuery>& query) {
    if (!query) return std::nullopt;
    const QDateTime date = depositQueryDate(query->date);
    if (!date.isValid()) return std::nullopt;
    DepositDetailsReq r;
    // A query names one day, so both ends are that day: "2026-12-19" gives the time texts
    // {"2026-12-19", "2026-12-19"}, while timeSpan holds the same day as dates for the calendar.
    r.time = {query->date, query->date};
    r.timeSpan = {date, date};
    // A query without a type becomes -1, the value the type select uses for "all".
    r.depositType = query->depositType.value_or(-1);
    r.storeId = query->storeId;
    return r;
}

DepositDetailsReq depositDetailDefaults() {
    const QDateTime now = kelo::Clock::now();
    DepositDetailsReq r;
    r.timeSpan = {now, now};
    // The sent text is derived from timeSpan, so the calendar and the request can't name different
    // days. chooseDates keeps the two in step the same way.
    r.time = depositTimeParam(r.timeSpan);
    return r;
}

// Three conditions must hold: the right to refund, state 1, and, for type 1 only, that the store
// has deposits open. With the right and state 1, a type 0 bill is offered while deposits are
// closed, but a type 1 bill is not.
bool depositRefundOffered(const DepositDetailsItem& bill, bool canRefund, bool storeDepositOpen) {
    return canRefund && bill.state == 1 && (bill.depositType != 1 || storeDepositOpen);
}

// ---- DepositDetailView

DepositDetailView::DepositDetailView(QWidget* parent)
    : QWidget(parent),
      pager_(
          this, [](const DepositDetailsReq& r) { return DepositApi().detailsGet(r); },
          [this](const std::optional<DepositDetailsResp>& data, bool first) { showPage(data, first); }),
      gridSlot_(new QVBoxLayout),
      grid_(this, gridSlot_) {
    setObjectName(u"DepositDetailView"_s);
    // Made before buildFilter, which hands it to the phone field. The view reads and clears the
    // number through this controller.
    phone_ = new KeloTextController({}, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 0);
    column->setSpacing(12);
    filter_ = new QWidget(this);
    new KeloFlowLayout(filter_, 8, 8);
    column->addWidget(filter_);
    column->addLayout(gridSlot_, 1);

    ProviderScope* scope = ProviderScope::of(parent);
    std::optional<DepositDetailQuery> query;
    if (scope) query = scope->read(depositDetailQueryProvider)->state();
    // Set before buildFilter, because the calendar and the selects take their first values from
    // these params. A summary query that is already waiting wins over today's date.
    pager_.params = depositParamsFromQuery(query).value_or(depositDetailDefaults());
    buildFilter();
    refreshGrid();
    if (scope) {
        // The number in the provider doesn't matter, only that it changed: the drawer raises it
        // after a refund, and the list starts again from page 1 with the filter as it stands.
        connect(scope->read(depositDetailRefreshProvider), &Notifier::changed, this, [this] { fetch(1); });
        DepositDetailQueryRp* q = scope->read(depositDetailQueryProvider);
        connect(q, &Notifier::changed, this, [this, q] {
            // A query that was cleared is passed over, so clearing it doesn't disturb the filter
            // in use.
            if (q->state()) applySummaryQuery(q->state());
        });
    }
    onLocaleChanged(this, [this](const Translations&) { retext(); });
    fetch(1);
}

void DepositDetailView::retext() {
    const auto& tr = t().deposit;
    calendar_->setTimeTypeOptions(depositTimeTypeOptions());
    type_->setOptions(depositTypeOptions());
    state_->setOptions(depositStateOptions());
    phoneField_->setHintText(tr.filter.mobileSuffixHint);
    search_->setText(tr.common.search);
    reset_->setText(tr.common.reset);
    // The cells hold texts already translated by rowMap, such as the state and the type, so each
    // row has to be built again in the new language. The headings are renewed separately by
    // retitle below.
    refreshGrid();
    grid_.retitle();
}

void DepositDetailView::fetch(std::optional<qint64> page) { pager_.fetch(page); }

// Receives the pager's answers. A first page replaces rows_, later ones are added behind it: with
// 20 rows held, a second page of 20 makes 40. No data counts as an empty page, so it empties the
// list on a first page and adds nothing on a later one.
void DepositDetailView::showPage(const std::optional<DepositDetailsResp>& data, bool firstPage) {
    const QList<DepositDetailsItem> page = data ? data->list : QList<DepositDetailsItem>{};
    if (firstPage) rows_ = page;
    else rows_.append(page);
    // rows_ must be up to date before this call, as refreshGrid compares its size with what the
    // grid already shows.
    refreshGrid(!firstPage);
}

void DepositDetailView::reset() {
    // The new params hold no phone number, so the field has to be emptied too; otherwise the next
    // search would take the old number back in.
    phone_->clear();
    pager_.params = depositDetailDefaults();
    showFilter();
    fetch(1);
}

void DepositDetailView::applySummaryQuery(const std::optional<DepositDetailQuery>& query) {
    std::optional<DepositDetailsReq> r = depositParamsFromQuery(query);
    // An unreadable query changes nothing: the filter, the phone and the rows stay as they are.
    if (!r) return;
    phone_->clear();
    pager_.params = *r;
    showFilter();
    fetch(1);
}

// The typed number enters the filter only here, on a search or a choice of dates, type or state.
// Loading further pages doesn't call it, so a half-typed number can't mix bills of two filters in
// one list.
void DepositDetailView::takePhone() { pager_.params.contactMobile = phone_->text().trimmed(); }

void DepositDetailView::buildFilter() {
    auto* flow = filter_->layout();
    const auto& tr = t().deposit;
    // A reference to the live params, used only while the widgets are made. The handlers connected
    // below go through the view's own methods instead.
    const DepositDetailsReq& p = pager_.params;
    calendar_ = new KeloCalendarFilter({.dates = p.timeSpan,
                                        .noFuture = true,
                                        .width = 340,
                                        .timeTypeOptions = depositTimeTypeOptions(),
                                        .timeTypeValue = QVariant::fromValue(p.timeType),
                                        .dateOnly = true},
                                       filter_);
    calendar_->setObjectName(u"depositDetailCalendar"_s);
    connect(calendar_, &KeloCalendarFilter::changed, this, &DepositDetailView::chooseDates);
    // A new time type is stored without a fetch, unlike the other choices; it takes effect with
    // the next one.
    connect(calendar_, &KeloCalendarFilter::timeTypeChanged, this,
            [this](const QVariant& v) { chooseTimeType(v.toLongLong()); });
    flow->addWidget(calendar_);
    // The selects show what the filter holds: a query or a reset sets them.
    type_ = new KeloFormSelect({.options = depositTypeOptions(), .value = QVariant::fromValue(p.depositType.value_or(-1)),
                                .size = {130, 38}, .allValue = -1, .resetOnValueChange = true},
                               filter_);
    type_->setObjectName(u"depositDetailType"_s);
    connect(type_, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) { chooseType(v.toLongLong()); });
    flow->addWidget(type_);
    state_ = new KeloFormSelect({.options = depositStateOptions(), .value = QVariant::fromValue(p.state.value_or(-1)),
                                 .size = {130, 38}, .allValue = -1, .resetOnValueChange = true},
                                filter_);
    state_->setObjectName(u"depositDetailState"_s);
    connect(state_, &KeloFormSelect::changed, this, [this](const QVariant& v, const QVariant&) { chooseState(v.toLongLong()); });
    flow->addWidget(state_);
    // The border is the box's: a field draws no style-sheet border of its own.
    auto* phoneBox = new QWidget(filter_);
    phoneBox->setObjectName(u"depositDetailPhoneBox"_s);
    phoneBox->setFixedSize(200, 38);
    phoneBox->setStyleSheet(u"#depositDetailPhoneBox { border: 1px solid #E5E6EB; border-radius: 4px; background: white; }"_s);
    auto* phoneRow = new QHBoxLayout(phoneBox);
    // One pixel on each side keeps the field off the box's border, leaving it 198 x 36 of the 200
    // x 38.
    phoneRow->setContentsMargins(1, 1, 1, 1);
    phoneField_ = new KeloTextField({.controller = phone_,
                                     .decoration = {.hintText = tr.filter.mobileSuffixHint, .contentPadding = {10, 0, 10, 0}},
                                     .textInputAction = KeloInputAction::search},
                                    phoneBox);
    phoneField_->setObjectName(u"depositDetailPhone"_s);
    phoneRow->addWidget(phoneField_);
    // The keyboard's search key does the same as the Search button.
    connect(phoneField_, &KeloTextField::submitted, this, [this](const QString&) { tapSearch(); });
    flow->addWidget(phoneBox);
    search_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.common.search, .size = {80, 38}, .fontSize = 14},
                             filter_);
    search_->setObjectName(u"depositDetailSearch"_s);
    connect(search_, &KeloTapArea::tapped, this, &DepositDetailView::tapSearch);
    flow->addWidget(search_);
    reset_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.common.reset, .size = {80, 38}, .fontSize = 14},
                            filter_);
    reset_->setObjectName(u"depositDetailReset"_s);
    connect(reset_, &KeloTapArea::tapped, this, &DepositDetailView::reset);
    flow->addWidget(reset_);
}

// Copies the params back to the widgets after they were replaced as a whole. It leaves the phone
// to its callers, which clear it themselves.
void DepositDetailView::showFilter() {
    // On the fields there are: an open select, a press on Search or the
    // phone field's focus outlive a query or a reset.
    const DepositDetailsReq& p = pager_.params;
    calendar_->setDates(p.timeSpan);
    // The calendar may have no time type select, hence the null test. One that already shows the
    // right type is left alone. The select is set by position, so the value is first looked up in
    // the options; if choose reports a change, chooseTimeType merely stores the value the params
    // already hold.
    if (KeloFormSelect* timeType = calendar_->timeTypeSelect(); timeType && timeType->selected().value.toLongLong() != p.timeType) {
        const QList<KeloFormSelectOption> options = depositTimeTypeOptions();
        for (int i = 0; i < options.size(); ++i)
            if (options[i].value.toLongLong() == p.timeType) timeType->choose(i);
    }
    type_->setValue(QVariant::fromValue(p.depositType.value_or(-1)));
    state_->setValue(QVariant::fromValue(p.state.value_or(-1)));
}

void DepositDetailView::chooseDates(const QList<QDateTime>& dates) {
    // A range needs both ends; a choice of none or one date is ignored and the last range stays in
    // force.
    if (dates.size() != 2) return;
    pager_.params.timeSpan = dates;
    pager_.params.time = depositTimeParam(dates);
    calendar_->setDates(dates);
    takePhone();
    fetch(1);
}

void DepositDetailView::chooseTimeType(qint64 value) { pager_.params.timeType = value; }

void DepositDetailView::chooseType(qint64 value) {
    // Stored first, then shown and fetched, so the request carries the new type. Picking "all"
    // stores -1 rather than removing the value.
    pager_.params.depositType = value;
    type_->setValue(QVariant::fromValue(value));
    takePhone();
    fetch(1);
}

void DepositDetailView::chooseState(qint64 value) {
    pager_.params.state = value;
    state_->setValue(QVariant::fromValue(value));
    takePhone();
    fetch(1);
}

void DepositDetailView::tapSearch() {
    takePhone();
    fetch(1);
}

void DepositDetailView::openBill(int row) {
    // The index comes from a cell built earlier and rows_ may have become shorter since, so it is
    // checked at the tap. A row that is gone opens nothing.
    if (row < 0 || row >= rows_.size()) return;
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    // The bill is set before the drawer opens, as the drawer draws from this provider when it is
    // first shown.
    scope->read(depositDetailDrawerProvider)->setState(rows_[row]);
    if (KeloScaffold* page = KeloScaffold::of(this)) page->openEndDrawer();
}

// Turns bill i into the values the columns look up by key; i must be a valid index of rows_. Money
// and texts are formatted here, while the number in state goes along beside stateText because the
// cell's colour is chosen by it. contact and contactMobile have no column of their own: the
// contactInfo cell reads both.
QVariantMap DepositDetailView::rowMap(int i) const {
    const DepositDetailsItem& r = rows_[i];
    // The row's key is its place in rows_. Appended rows continue the count, so keys stay unique
    // even if the store sends the same bill on two pages.
    return QVariantMap{{u"key"_s, i},
                       {u"orderNo"_s, r.orderNo},
                       {u"depositTypeText"_s, depositTypeText(r.depositType)},
                       {u"state"_s, r.state},
                       {u"stateText"_s, depositStateText(r.state)},
                       {u"contact"_s, r.contact},
                       {u"contactMobile"_s, r.contactMobile},
                       {u"payTypeText"_s, depositPayTypeText(r.payType, r.payTypeText)},
                       {u"payPrice"_s, depositMoney(this, r.payPrice)},
                       {u"payTime"_s, r.payTime},
                       {u"consumePrice"_s, depositMoney(this, r.consumePrice)},
                       {u"consumeTime"_s, r.consumeTime},
                       {u"refundPrice"_s, depositMoney(this, r.refundPrice)},
                       {u"refundTime"_s, r.refundTime},
                       {u"availablePrice"_s, depositMoney(this, r.availablePrice)},
                       {u"settlementPrice"_s, depositMoney(this, r.settlementPrice)},
                       {u"linkOrderNo"_s, r.linkOrderNo},
                       {u"operate"_s, t().deposit.common.view}};
}

void DepositDetailView::refreshGrid(bool appendedPage) {
    // A later page only adds its own rows.
    const int shown = grid_.shownRows();
    // Appending needs a grid that exists and at least as many bills as it shows. With 40 rows
    // shown and rows_ grown to 60, only bills 40 to 59 are converted and handed over; otherwise
    // all rows are built anew.
    const bool appended = appendedPage && grid_.grid() && rows_.size() >= shown;
    QList<QVariantMap> rows;
    for (int i = appended ? shown : 0; i < rows_.size(); ++i) rows << rowMap(i);
    // The grid keeps callbacks that can run after this call, so they hold a QPointer and do
    // nothing once the view is gone.
    QPointer<DepositDetailView> self(this);
    grid_.show(
        rows, appended,
        [self] {
            const auto& tr = t().deposit;
            auto col = [](const QString& key, qreal width, const QString& title) {
                return KeloTableColumn{.key = key, .width = width, .title = title};
            };
            // The builders below find their columns by position: 2 is the state, 3 the contact and
            // the last one the link. Moving or inserting a column means changing those indexes
            // too.
            QList<KeloTableColumn> columns{col(u"orderNo"_s, 170, tr.fields.depositNo),
                                           col(u"depositTypeText"_s, 110, tr.fields.depositType),
                                           col(u"stateText"_s, 120, tr.fields.depositState),
                                           col(u"contactInfo"_s, 130, tr.fields.contactInfo),
                                           col(u"payTypeText"_s, 110, tr.fields.payType),
                                           col(u"payPrice"_s, 110, tr.fields.payAmount),
                                           col(u"payTime"_s, 170, tr.fields.payTime),
                                           col(u"consumePrice"_s, 110, tr.fields.consumeAmount),
                                           col(u"consumeTime"_s, 170, tr.fields.consumeTime),
                                           col(u"refundPrice"_s, 110, tr.fields.refundAmount),
                                           col(u"refundTime"_s, 170, tr.fields.refundTime),
                                           col(u"availablePrice"_s, 110, tr.fields.availableBalance),
                                           col(u"settlementPrice"_s, 110, tr.fields.settlementAmount),
                                           col(u"linkOrderNo"_s, 150, tr.fields.linkOrderNo),
                                           col(u"operate"_s, 100, tr.common.operate)};
            // The title is copied into the builder. Capturing c by reference would leave it
            // dangling once this local list is gone.
            for (KeloTableColumn& c : columns) c.titleBuilder = [text = c.title] { return depositGridLabel(text); };
            columns[2].cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
                const qint64 state = row.value(u"state"_s).toLongLong();
                return depositTextCell(row.value(u"stateText"_s).toString(), depositStateColor(state));
            };
            columns[3].cellBuilder = [](const KeloTableRow& row, int) -> QWidget* {
                return contactCell(row.value(u"contact"_s).toString(), row.value(u"contactMobile"_s).toString());
            };
            // The link keeps the row's index, not the bill, so a tap opens whatever rows_ holds at
            // that place then.
            columns.last().cellBuilder = [self](const KeloTableRow& row, int index) -> QWidget* {
                return depositLinkCell(row.value(u"operate"_s).toString(), [self, index] {
                    if (self) self->openBill(index);
                });
            };
            columns.last().cellUpdater = [](QWidget* cell, const KeloTableRow& row, int) {
                return depositCellSetText(cell, row.value(u"operate"_s).toString());
            };
            // The columns add up to 1950, wider than the table's 1000, so they scroll sideways.
            // The bill number (170) and the link (100) are frozen at the two ends and stay in
            // sight.
            return KeloTableSpec{.columns = columns, .rowKey = u"key"_s, .headerHeight = kHeaderHeight,
                                 .rowHeight = kRowHeight, .horizontalScroll = true, .width = 1000,
                                 .frozenColumns = 1, .frozenTrailingColumns = 1};
        },
        [self] { return self && self->pager_.more(); }, [self] {
            // Asked without a page number, which leaves it to pager_ to say which page follows.
            if (self) self->fetch();
        });
    if (grid_.grid()) grid_.grid()->setObjectName(u"depositDetailGrid"_s);
}

// ---- DepositDetailDrawer

DepositDetailDrawer::DepositDetailDrawer(QWidget* parent) : QWidget(parent) {
    setObjectName(u"DepositDetailDrawer"_s);
    setFixedWidth(kWidth);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Made once: a bill, a change of rights or a language is shown on the
    // widgets there are, so the scroll place and a press on Close stay.
    content_ = new QWidget(this);
    // Nothing is drawn until showBill finds a bill.
    content_->hide();
    outer->addWidget(content_);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new KeloDrawerHeader(
        {.title = t().deposit.common.depositDetail, .centerTitle = true, .showClose = true, .showBorder = true,
         .width = kWidth, .height = 60},
        content_);
    connect(header_, &KeloDrawerHeader::closeTapped, this, &DepositDetailDrawer::closeDrawer);
    column->addWidget(header_);

    auto* scroll = new QScrollArea(content_);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    keloTouchScroll(scroll);
    auto* groups = new QWidget;
    auto* groupColumn = new QVBoxLayout(groups);
    groupColumn->setContentsMargins(12, 12, 12, 12);
    groupColumn->setSpacing(12);
    // These counts match the four lists in showBill, in the same order. A line added there needs
    // one more row here, or it is left out.
    for (int lines : {6, 5, 5, 4}) {
        auto* box = new DetailGroup(lines, groups);
        groups_ << box;
        groupColumn->addWidget(box);
    }
    groupColumn->addStretch(1);
    scroll->setWidget(groups);
    column->addWidget(scroll, 1);

    auto* footer = new QWidget(content_);
    footer->setFixedHeight(68);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    close_ = new KeloButton({.type = KeloButtonType::outline, .size = {kWidth - 24, 44}, .fontSize = 14}, footer);
    close_->setObjectName(u"depositDrawerClose"_s);
    connect(close_, &KeloTapArea::tapped, this, &DepositDetailDrawer::closeDrawer);
    row->addWidget(close_);
    refund_ = new KeloButton({.type = KeloButtonType::primary, .size = {(kWidth - 36) / 2, 44}, .fontSize = 14}, footer);
    refund_->setObjectName(u"depositDrawerRefund"_s);
    refund_->hide();
    connect(refund_, &KeloTapArea::tapped, this, &DepositDetailDrawer::refundDeposit);
    row->addWidget(refund_);
    column->addWidget(footer);
    // Bound last, because showBill writes to the header, the groups and both buttons, which must
    // all exist by then.
    bindTexts(this, [this](const Translations&) { showBill(); });
}

void DepositDetailDrawer::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The signals are connected once, however often the drawer is shown. The scope is looked up
    // here because it depends on where the drawer sits among its parents. If none is found,
    // watching_ stays false and the next show tries again.
    if (watching_) return;
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope) return;
    watching_ = true;
    connect(scope->read(depositDetailDrawerProvider), &Notifier::changed, this, &DepositDetailDrawer::showBill);
    connect(scope->read(accountPermRpProvider), &Notifier::changed, this, &DepositDetailDrawer::showBill);
    showBill();
}

// Tests isHidden rather than isVisible, so the answer is about the button's own state and holds
// while the drawer itself is off screen.
KeloButton* DepositDetailDrawer::refundButton() const { return refund_->isHidden() ? nullptr : refund_; }

// The lines as last written by showBill, one "label: value" each; empty when no bill is shown.
QStringList DepositDetailDrawer::lineTexts() const {
    QStringList out;
    for (const auto& [label, value] : lines_) out << label + u": "_s + value;
    return out;
}

void DepositDetailDrawer::closeDrawer() {
    if (KeloScaffold* page = KeloScaffold::of(this)) page->closeEndDrawer();
}

// Draws the whole drawer from the providers, whether the bill, the account's rights or the
// language changed. lines_ is emptied first, so it never keeps lines of an earlier bill.
void DepositDetailDrawer::showBill() {
    lines_.clear();
    ProviderScope* scope = ProviderScope::of(this);
    const std::optional<DepositDetailsItem> shown =
        scope ? scope->read(depositDetailDrawerProvider)->state() : std::optional<DepositDetailsItem>();
    content_->setVisible(shown.has_value());
    // Past this point scope is not null, since a bill can only have come from it; the reads
    // further down rely on that.
    if (!shown) return;
    const DepositDetailsItem& b = *shown;
    const auto& tr = t().deposit;
    header_->setTitle(tr.common.depositDetail);
    const QList<QList<std::tuple<QString, QString, QColor>>> data{
        {{tr.common.businessDate, b.date, {}},
         {tr.fields.depositNo, b.orderNo, {}},
         {tr.fields.depositType, depositTypeText(b.depositType), {}},
         {tr.fields.depositState, depositStateText(b.state), depositStateColor(b.state)},
         {tr.fields.contact, depositEmptyDash(b.contact), {}},
         {tr.fields.contactMobile, depositEmptyDash(b.contactMobile), {}}},
        {{tr.fields.payAmount, depositMoney(this, b.payPrice), {}},
         {tr.fields.payType, depositPayTypeText(b.payType, b.payTypeText), {}},
         {tr.fields.payTime, b.payTime, {}},
         {tr.fields.operatorPay, depositOperatorText(b.userName, b.userMobile), {}},
         {tr.fields.depositRemark, b.remark, {}}},
        {{tr.fields.consumeAmount, depositMoney(this, b.consumePrice), {}},
         {tr.fields.consumeTime, b.consumeTime, {}},
         {tr.fields.refundAmount, depositMoney(this, b.refundPrice), {}},
         {tr.fields.refundTime, b.refundTime, {}},
         {tr.fields.operatorRefund, depositOperatorText(b.refundUserName, b.refundUserMobile), {}}},
        {{tr.fields.availableBalance, depositMoney(this, b.availablePrice), {}},
         {tr.fields.settlementAmount, depositMoney(this, b.settlementPrice), {}},
         {tr.fields.linkOrderNo, b.linkOrderNo, {}},
         {tr.fields.customerInfo, depositOperatorText(b.memberName, b.memberMobile), {}}},
    };
    for (int g = 0; g < data.size() && g < groups_.size(); ++g) {
        // The constructor puts only DetailGroup objects into groups_, which is what makes this
        // cast valid.
        auto* group = static_cast<DetailGroup*>(groups_[g]);
        for (int i = 0; i < data[g].size() && i < group->size(); ++i) {
            const auto& [label, value, color] = data[g][i];
            // Entries written with {} carry an invalid QColor and get the normal text colour; the
            // state is the one line with a colour of its own.
            group->setLine(i, label, value, color.isValid() ? color : KeloColor::text);
            lines_.push_back({label, value});
        }
    }
    const bool canRefund = scope->read(accountPermRpProvider)->has(u"CheckstandDepositBill.refund"_s);
    // A store that doesn't say whether deposits are open counts as closed.
    const bool depositOpen = scope->read(storeInfoRpProvider)->state().depositOpen.value_or(false);
    const bool offered = depositRefundOffered(b, canRefund, depositOpen);
    // The spec is copied and only text and size are changed, so the type, font and the rest stay
    // as the constructor set them.
    KeloButtonSpec close = close_->spec();
    close.text = tr.common.close;
    // Alone, Close fills the width less two margins of 12. Beside Refund, the gap of 12 comes off
    // too and the rest is halved: a kWidth of 400 would give 376 alone, or 182 for each of the
    // two.
    close.size = {offered ? (kWidth - 36) / 2 : kWidth - 24, 44};
    close_->setSpec(close);
    KeloButtonSpec refund = refund_->spec();
    refund.text = tr.refund.refundDeposit;
    refund_->setSpec(refund);
    refund_->setVisible(offered);
}

void DepositDetailDrawer::refundDeposit() {
    ProviderScope* scope = ProviderScope::of(this);
    if (!scope || !scope->read(depositDetailDrawerProvider)->state()) return;
    QPointer<DepositDetailDrawer> self(this);
    showDepositRefundDialog(this, *scope->read(depositDetailDrawerProvider)->state())
        .then(this, [self](const QVariant& result) {
            // Cancel pops the dialog without a result, so only true, given for a refund made or
            // found at the store, goes on to refresh the list.
            if (!self || result != QVariant(true)) return;
            if (ProviderScope* s = ProviderScope::of(self)) {
                DepositDetailRefreshRp* refresh = s->read(depositDetailRefreshProvider);
                // Any change of the number makes the view fetch, so counting up is enough to
                // signal each refund.
                refresh->setState(refresh->state() + 1);
            }
            // The drawer may have been closed while the dialog was up, so it is asked first.
            if (KeloScaffold* page = KeloScaffold::of(self); page && page->isEndDrawerOpen()) page->closeEndDrawer();
        });
}

// ---- DepositRefundDialog

DepositRefundDialog::DepositRefundDialog(const DepositDetailsItem& bill, QWidget* parent)
    : KeloDialogLayout(kRefundWidth, kRefundHeight + (bill.payType == 4 ? kCashNoticeHeight : 0), nullptr, parent),
      bill_(bill) {
    setObjectName(u"DepositRefundDialog"_s);
    const auto& tr = t().deposit;
    auto* body = new QWidget(this);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(4, 24, 4, 20);
    column->setSpacing(12);
    QLabel* title = keloLabel(tr.refund.confirmTitle, 18, 700, KeloColor::text, body);
    title->setAlignment(Qt::AlignHCenter);
    column->addWidget(title);
    QLabel* desc = keloLabel(tr.refund.desc, 14, 400, KeloColor::text, body);
    desc->setWordWrap(true);
    column->addWidget(desc);
    if (bill.payType == 4) {
        cashNotice_ = keloLabel(tr.refund.cashNotice, 14, 700, KeloColor::danger, body);
        cashNotice_->setObjectName(u"depositRefundCashNotice"_s);
        cashNotice_->setWordWrap(true);
        column->addWidget(cashNotice_);
    }
    printRow_ = new KeloTapArea(body);
    printRow_->setObjectName(u"depositRefundPrint"_s);
    auto* row = new QHBoxLayout(printRow_);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(6);
    // The box is read-only and just shows the choice; the whole row takes the tap and togglePrint
    // sets the box.
    printBox_ = new KeloCheckBox2({.checked = true, .readOnly = true}, printRow_);
    row->addWidget(printBox_);
    QLabel* label = keloLabel(tr.fields.printRefundTicket, 14, 400, KeloColor::text, printRow_);
    // Lets a tap on the words through to the row beneath, which would not get it otherwise.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(label);
    row->addStretch(1);
    connect(static_cast<KeloTapArea*>(printRow_), &KeloTapArea::tapped, this, &DepositRefundDialog::togglePrint);
    column->addWidget(printRow_);
    column->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    cancel_ = new KeloButton({.type = KeloButtonType::outline, .text = tr.common.cancel, .size = {120, 40}, .fontSize = 14},
                             body);
    cancel_->setObjectName(u"depositRefundCancel"_s);
    connect(cancel_, &KeloTapArea::tapped, this, [this] { KeloNavigator::pop(this); });
    buttons->addWidget(cancel_);
    confirm_ = new KeloButton({.type = KeloButtonType::primary, .text = tr.common.confirm, .size = {120, 40}, .fontSize = 14},
                              body);
    confirm_->setObjectName(u"depositRefundConfirm"_s);
    connect(confirm_, &KeloTapArea::tapped, this, &DepositRefundDialog::confirm);
    buttons->addWidget(confirm_);
    buttons->addStretch(1);
    column->addLayout(buttons);
    setChild(body);
}

void DepositRefundDialog::togglePrint() {
    // The choice is read when a refund is sent, so a change made after a failed try counts for the
    // next one.
    print_ = !print_;
    printBox_->setChecked(print_);
}

void DepositRefundDialog::confirm() {
    // One request at a time: a second tap is dropped until the answer has come and the button has
    // its text back.
    if (busy_) return;
    busy_ = true;
    confirm_->setText(t().deposit.common.pleaseWait);
    // A refund whose answer was lost is read back before anything goes again.
    if (unsettled_) return readBack();
    QPointer<DepositRefundDialog> self(this);
    DepositApi().refund({.orderId = bill_.depositOrderId, .needPrint = print_ ? 1 : 0})
        .then(this, [self](const ApiOutcome<BaseApiModel>& r) {
            // An unknown outcome is neither success nor refusal. busy_ stays true through the read
            // back, which clears it at its own end, so no tap gets in between the two requests.
            if (r.unknown()) {
                self->unsettled_ = true;
                self->readBack();
                return;
            }
            self->busy_ = false;
            self->confirm_->setText(t().deposit.common.confirm);
            // A refusal leaves the dialog open with Confirm ready for another try.
            if (!r.taken()) return;
            KeloNavigator::showToast(self, t().deposit.refund.success);
            // The true reaches refundDeposit, which refreshes the list and closes the drawer.
            KeloNavigator::pop(self, true);
        });
}

void DepositRefundDialog::readBack() {
    // The bill by its number on its business date, as the store holds it now.
    DepositDetailsReq req;
    req.time = {bill_.date, bill_.date};
    const QDate day = QDate::fromString(bill_.date, u"yyyy-MM-dd"_s);
    // The whole business day, from 00:00:00 to 23:59:59, beside the same date as text in time.
    req.timeSpan = {QDateTime(day, QTime(0, 0)), QDateTime(day, QTime(23, 59, 59))};
    req.orderNo = bill_.orderNo;
    QPointer<DepositRefundDialog> self(this);
    DepositApi().detailsGet(req).then(this, [self](const ApiOutcome<BaseApiModelEx<DepositDetailsResp>>& r) {
        self->busy_ = false;
        self->confirm_->setText(t().deposit.common.confirm);
        const auto& tr = t().deposit.refund;
        // Stays null when the read failed, brought no data, or the bill is not in the list. The
        // three are treated alike, as none of them tells whether the refund went through. The
        // match is by depositOrderId, the id the refund was sent with. held points into r and is
        // used only within this callback.
        const DepositDetailsItem* held = nullptr;
        if (const auto* a = r.taken(); a && a->data)
            for (const DepositDetailsItem& b : a->data->list)
                if (b.depositOrderId == self->bill_.depositOrderId) held = &b;
        if (!held) {
            // Not read: still unknown, and the next Confirm reads first.
            KeloNavigator::showToast(self, tr.lostUnknown);
            return;
        }
        // The store's answer is known now, so the next Confirm may send a refund again.
        self->unsettled_ = false;
        if (held->state == 1) {
            // Not refunded: Confirm refunds it.
            KeloNavigator::showToast(self, tr.lostNotRefunded);
            return;
        }
        // Refunded at the store, by this try or by another terminal: the
        // store's refund time and operator say which.
        const QString told = tr.lostRefunded(held->refundTime, depositOperatorText(held->refundUserName, held->refundUserMobile));
        // Ends with true just like a refund answered at once, so the list and the drawer are
        // brought up to date in the same way.
        KeloNavigator::pop(self, true);
        if (Navigator* nav = Global::navigator()) nav->showAlert({.content = told, .height = 200, .hideCancel = true});
    });
}

// The future gives true when the bill turned out refunded, and no true on Cancel.
Future<QVariant> showDepositRefundDialog(const QWidget* context, const DepositDetailsItem& bill) {
    return KeloNavigator::showDialog(context, new DepositRefundDialog(bill));
}

}  // namespace kelo

#include "moc_deposit_details.cpp"
