/*
 * Joins a filter holder, an answer holder and a grid. A change in the filter bar goes to
 * req_->set(), which stores the request and then has resp_ fetch page 1; resp_ reads the request
 * back through a callback at that moment. Each stored answer signals onAnswer(), which either
 * appends rows or has deskSummaryTable() lay the rows out again. The constructor draws a grid with
 * only the totals row, and the first fetch waits for the first showEvent(). The column keys tie it
 * together, naming the JSON field, the translation entry and the cell format at once.
 */
#include "pages/finance/desk/desk_summary.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/desk/deskno/state/deskno_page_state.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_filter.h"
#include "pages/finance/widgets/finance_report_request.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "utils/clock.h"
#include "utils/number_text.h"
#include "widgets/business/small_business_widgets.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

// Decides in fetch() whether more pages follow, so it must equal the pageSize the request body
// carries.
constexpr int kDeskPage = 30;

// The clock is read once for both ends of the range, so they can't fall on two days around
// midnight. The dimension keeps the default of the request type.
DeskSummaryReq deskDefaultReq(qint64 storeId) {
    const QDateTime now = Clock::now();
    DeskSummaryReq r;
    r.storeId = storeId;
    r.time = {now, now};
    return r;
}

// Without a scope above the widget the root scope is asked; with no scope or no store id the
// result is 0.
qint64 deskStoreId(const QWidget* w) {
    ProviderScope* s = ProviderScope::of(w);
    if (!s) s = ProviderScope::root();
    StoreId* id = s ? s->read(storeIdProvider) : nullptr;
    return id ? id->state() : 0;
}

// A grid row: the item's values by column, the names of the totals row as
// dashes, an empty area or floor as "Unassigned".
QVariantMap deskRowOf(const AreaDeskTurnoverListItem& item, const QVariant& sn, bool total, const QStringList& keys) {
    // The item goes through JSON so that a value can be looked up by column key. A key in
    // columnKeys() must therefore be spelled as its JSON field.
    const Json e = item.toJson();
    QVariantMap row{{u"sn"_s, sn}};
    for (const QString& key : keys) {
        if (key == u"sn") continue;
        const Json& v = e[key];
        // The type kept here matters later: deskSummaryCellText() formats only a Double as an
        // amount or a rate, while integers and strings go out as their plain text. What is neither
        // string nor integer is read as a real.
        QVariant value = v.isString() ? QVariant(v.toString()) : v.isInt() ? QVariant(v.toInt()) : QVariant(v.toReal());
        // An empty deskName is left empty here and becomes a dash in deskSummaryCellText(); only
        // area and floor get the "Unassigned" text.
        if (key == u"deskName" || key == u"areaName" || key == u"floorName") {
            if (total) value = u"—"_s;
            else if (key != u"deskName" && v.toString().isEmpty()) value = t().desk.common.unassignedArea;
        }
        row.insert(key, value);
    }
    return row;
}

// A value that survives the trip through qint64 is whole: 120.0 gives "120", while 88.5 fails the
// test and goes to numberText().
QString deskNumber(double v) {
    if (v == double(qint64(v))) return QString::number(qint64(v));
    return numberText(v);
}

}  // namespace

QString deskSummaryCellText(const QString& column, const QVariant& value) {
    const QString raw = value.toString();
    // The literal text "null" counts as nothing too, so it never reaches the cashier.
    if (!value.isValid() || raw.isEmpty() || raw == u"null") return u"—"_s;
    const bool rate = column == u"openTableRate" || column == u"turnoverRate" || column == u"tableOccupancyRate";
    // For example 33.25 under turnoverRate gives "33.25%", and 120.0 under turnover gives "120"
    // with no sign.
    if (value.metaType().id() == QMetaType::Double) return deskNumber(value.toDouble()) + (rate ? u"%"_s : QString());
    return raw;
}

// The order of the keys is the order of the columns, and "sn" must stay first because the grid
// freezes one column. Dimension 1 gives 19 keys, 2 drops deskName for 18, and 3, like any other
// value, drops areaName as well for 17.
QStringList DeskSummary::columnKeys(qint64 dimension) {
    QStringList keys{u"sn"_s};
    if (dimension == 1) keys << u"deskName"_s;
    if (dimension == 1 || dimension == 2) keys << u"areaName"_s;
    keys << u"floorName"_s << u"standardDiningNum"_s << u"turnover"_s << u"actualIncome"_s << u"orderDiscountPrice"_s
         << u"openTableNum"_s << u"diningNum"_s << u"beforeDiscountDiningUnitPrice"_s
         << u"afterDiscountDiningUnitPrice"_s << u"beforeDiscountDeskUnitPrice"_s << u"afterDiscountDeskUnitPrice"_s
         << u"serviceFeeIncome"_s << u"openTableRate"_s << u"turnoverRate"_s << u"tableOccupancyRate"_s
         << u"avgDiningDuration"_s;
    return keys;
}

// ---- Holders -----------------------------------------------------------------

DeskSummaryRespRp::DeskSummaryRespRp(std::function<DeskSummaryReq()> req) : req_(std::move(req)) {}

// The future gives false when nothing was asked, when the answer was overtaken by a reset and when
// the request failed. It gives true once an answer is stored, even one with an empty list.
Future<bool> DeskSummaryRespRp::fetch(bool isReset) {
    if (isReset) {
        // A new filter: its page 1, whatever was on its way.
        page_ = 1;
        more_ = true;
        ++generation_;
        if (loading_) {
            loading_ = false;  // the answer in flight is dropped when it comes
        }
    }
    // A reset always passes this test, since it has just cleared loading_ and set more_. Without a
    // reset, a second call during a load or after the last page asks for nothing.
    if (loading_ || !more_) return Future<bool>::ready(false);
    loading_ = true;
    // Generation and page are copied into the callback because a reset may change both members
    // before the answer comes.
    const quint64 generation = generation_;
    const qint64 page = page_;
    Promise<bool> done;
    deskSummaryGet(deskSummaryBody(req_(), page)).then(this, [this, generation, page, done](const auto& outcome) {
        const auto* r = outcome.taken();
        // This test must come before loading_ is cleared: after a reset the flag belongs to the
        // newer request, and an old answer clearing it would let a further fetch start beside that
        // one.
        if (generation != generation_) {
            done.resolve(false);
            return;
        }
        loading_ = false;
        // A failure leaves the rows, page_ and more_ as they were, so the next call asks for the
        // same page again. No change is signalled, so callers that show a loading state must end
        // it themselves.
        if (!r || r->code != 0 || !r->data) {
            done.resolve(false);
            return;
        }
        AreaDeskTurnoverListResp data = *r->data;
        // The state holds the rows of all pages so far. Later pages are put behind them, while the
        // totals and the count come from the newest answer.
        if (page > 1) {
            QList<AreaDeskTurnoverListItem> rows = state().list;
            rows << data.list;
            data.list = rows;
        }
        // With 31 items, page 1 gives 30 < 31, so page_ moves to 2; page 2 gives 60 < 31, which is
        // false, so page_ stays at 2 and loading ends. Both members are set before setState(),
        // because its listeners read them.
        more_ = kDeskPage * page < data.count;
        if (more_) page_ = page + 1;
        setState(std::move(data));
        done.resolve(true);
    });
    return done.future();
}

DeskSummaryReqRp::DeskSummaryReqRp(qint64 storeId) : StateNotifier(deskDefaultReq(storeId)), storeId_(storeId) {}

bool DeskSummaryReqRp::set(const QString& key, const QVariant& value) {
    // The change is made on a copy, so a refused value returns with the state untouched.
    DeskSummaryReq changed = state();
    if (key == u"time") {
        const std::optional<QList<QDateTime>> dates = financeDateRange(value);
        if (!dates) return false;
        changed.time = *dates;
    } else if (key == u"dimension") {
        if (!financeIntValue(value, changed.dimension)) return false;
    }
    Result<DeskSummaryReq> copy = json::copy(changed);
    // The request is stored before the fetch, since resp_ reads it through its callback; the other
    // way round the old filter would be sent.
    setState(copy ? *copy : changed);
    if (resp_) resp_->fetch(true);
    return true;
}

// The store id is the one given at construction, but the dates are taken from the clock anew, so a
// reset after midnight moves to the new day.
void DeskSummaryReqRp::reset() {
    setState(deskDefaultReq(storeId_));
    if (resp_) resp_->fetch(true);
}

// ---- Page --------------------------------------------------------------------

DeskSummary::DeskSummary(QWidget* parent) : QWidget(parent) {
    setObjectName(u"DeskSummary"_s);
    // The store id is read only here. A later change of storeIdProvider does not reach a page that
    // is already built.
    req_ = new DeskSummaryReqRp(deskStoreId(parent));
    req_->setParent(this);
    // The request is read when a fetch starts, not now, so every page is asked for with the filter
    // then in force. The attach() below closes the circle by letting req_ start those fetches.
    resp_ = new DeskSummaryRespRp([this] { return req_->state(); });
    resp_->setParent(this);
    req_->attach(resp_);
    model_ = new KeloTableModel(this);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(12);
    filter_ = new FinanceFilter(this);
    column_->addWidget(filter_);
    // A change of dates leaves the rows until the answer comes, but a change of dimension needs
    // other columns and so lays the grid out with the rows still held.
    connect(req_, &Notifier::changed, this, [this] {
        applyFilter();
        if (req_->state().dimension != shownDimension_) deskSummaryTable();  // the columns at once
    });
    connect(resp_, &Notifier::changed, this, &DeskSummary::onAnswer);
    applyFilter();
    deskSummaryTable();
    onLocaleChanged(this, [this](const Translations&) {
        applyFilter();
        deskSummaryTable();
    });
}

namespace {

// The values 1, 2 and 3 are the dimension numbers columnKeys() tests for and the request sends.
QList<KeloFormSelectOption> deskDimensionOptions() {
    const auto& f = t().finance.desk.filter;
    return {{f.byDesk, 1}, {f.byArea, 2}, {f.byFloor, 3}};
}

}  // namespace

void DeskSummary::applyFilter() {
    const DeskSummaryReq& r = req_->state();
    DeskSummaryReqRp* rp = req_;
    // The dimension select is made once and takes a value put back from
    // outside (Reset) and a new language's options in place.
    if (!dimension_) {
        dimension_ = new KeloFormSelect({.options = deskDimensionOptions(),
                                         .value = int(r.dimension),
                                         .size = {108, 38},
                                         .resetOnValueChange = true});
        dimension_->setObjectName(u"deskSummaryDimension"_s);
        connect(dimension_, &KeloFormSelect::changed, dimension_,
                [rp](const QVariant& v, const QVariant&) { rp->set(u"dimension"_s, v.toInt()); });
    } else {
        dimension_->setOptions(deskDimensionOptions());
        dimension_->setValue(int(r.dimension));
    }
    // The shared filter calls its date range "date" while this request calls it "time". Without
    // the renaming, set() would not recognise the key and the chosen dates would be lost.
    FinanceFilterInputs in = financeReportFilterInputs(
        r.time, std::nullopt, std::nullopt, rp,
        [rp](const QString& k, const QVariant& v) { return rp->set(k == u"date" ? u"time"_s : k, v); },
        [rp] { rp->reset(); });
    in.extras = {dimension_};
    in.isBusinessDate = true;
    filter_->setInputs(std::move(in));
}

void DeskSummary::onAnswer() {
    const AreaDeskTurnoverListResp& s = resp_->state();
    // A later page: append its rows, numbered on.
    if (grid_ && s.list.size() > shownRows_ && shownRows_ > 0 && shownDimension_ == req_->state().dimension &&
        resp_->page() > 1) {
        QList<QVariantMap> added;
        const QStringList keys = columnKeys(shownDimension_);
        // The index counts from 0 and the number from 1, so the row at 30 is numbered 31. The
        // totals row has no part in this count.
        for (qsizetype i = shownRows_; i < s.list.size(); ++i) added << deskRowOf(s.list[i], qint64(i + 1), false, keys);
        model_->appendRows(added);
        // Counts the list rows only, without the totals row, to compare with the size of the list
        // next time.
        shownRows_ = int(s.list.size());
        grid_->setLoading(false);
        return;
    }
    deskSummaryTable();
}

QList<KeloTableColumn> DeskSummary::columns(const QStringList& keys) const {
    QList<KeloTableColumn> out;
    QFont probe;
    probe.setPixelSize(12);
    probe.setWeight(QFont::DemiBold);
    for (const QString& key : keys) {
        const qreal width = key == u"sn" ? 80 : key == u"standardDiningNum" ? 140 : key == u"avgDiningDuration" ? 150
                            : (key == u"floorName" || key == u"turnover" || key == u"openTableNum" ||
                               key == u"openTableRate" || key == u"turnoverRate")
                                ? 100
                                : 120;
        // Titles and tips are looked up by the column key at run time; a key with no entry gives
        // an empty title or no tip.
        const QString title = key == u"sn" ? t().finance.shared.table.index
                                           : [&] {
                                                 auto v = t()[QString(u"finance.desk.table.columns."_s + key)];
                                                 return v ? v->text() : QString();
                                             }();
        auto tipValue = t()[QString(u"finance.desk.table.tips."_s + key)];
        const QString tip = tipValue ? tipValue->text() : QString();
        // The width above is a minimum that a long title can exceed. A title of 100 pixels with a
        // tip needs 100 + 24 + 18 + 4 = 146, so a column of 120 becomes 146.
        const int need = QFontMetrics(probe).horizontalAdvance(title) + 24 + (tip.isEmpty() ? 0 : 18) + 4;
        KeloTableColumn col{.key = key, .width = std::max<qreal>(width, need), .title = title};
        // The builders run after this function has returned, so they hold the key and texts by
        // value.
        col.titleBuilder = [title, tip] {
            return new TableHeaderTitle(title, std::nullopt, tip.isEmpty() ? std::nullopt : std::optional<QString>(tip));
        };
        // Index 0 is the totals row, which is set heavier than the rest.
        col.cellBuilder = [key](const KeloTableRow& row, int index) -> QWidget* {
            return keloLabel(deskSummaryCellText(key, row.value(key)), 12, index == 0 ? 600 : 400, KeloColor::text,
                             nullptr);
        };
        // A kept row takes its new values in place (the totals row stays first).
        col.cellUpdater = [key](QWidget* cell, const KeloTableRow& row, int) {
            return financeSetCellText(cell, deskSummaryCellText(key, row.value(key)));
        };
        out << col;
    }
    return out;
}

void DeskSummary::deskSummaryTable() {
    const AreaDeskTurnoverListResp& s = resp_->state();
    const qint64 dimension = req_->state().dimension;
    const QStringList keys = columnKeys(dimension);
    // The totals row carries its label in "sn", the row key of the grid. The other rows carry
    // numbers there, so the label can't clash with them.
    QList<QVariantMap> rows{deskRowOf(s.total, t().finance.shared.table.total, true, keys)};
    for (qsizetype i = 0; i < s.list.size(); ++i) rows << deskRowOf(s.list[i], qint64(i + 1), false, keys);
    const QList<KeloTableColumn> cols = columns(keys);
    QList<qreal> widths;
    QStringList titles;
    for (const KeloTableColumn& c : cols) {
        widths << c.width;
        titles << c.title;
    }
    // The same dimension keeps the grid: a new language sets its widths and
    // titles on it, so its rows and scroll down and sideways stay.
    const bool keep = grid_ && dimension == shownDimension_;
    // Compared before shownWidths_ is overwritten below; afterwards a change of width could no
    // longer be seen.
    const bool newWidths = widths != shownWidths_;
    shownDimension_ = dimension;
    shownWidths_ = widths;
    model_->setRows(rows);
    shownRows_ = int(s.list.size());
    if (keep) {
        if (newWidths) grid_->setColumnWidths(cols);
        // Only a new language gives new titles: an answer leaves the header
        // cells (and a press on one) alone.
        if (titles != shownTitles_ || newWidths) grid_->retitle(cols);
        shownTitles_ = titles;
        grid_->setLoading(resp_->loading() && resp_->more());
        return;
    }
    shownTitles_ = titles;

    if (grid_) {
        // deleteLater() waits for the event loop, so the old grid is hidden first or it would show
        // beside its successor in the same layout.
        grid_->hide();
        grid_->deleteLater();
    }
    // The new grid takes the same model, already filled above. The one frozen column keeps the row
    // numbers in view while the others scroll sideways.
    grid_ = new KeloTable({.columns = cols,
                           .data = model_,
                           .rowKey = u"sn"_s,
                           .headerHeight = 40,
                           .rowHeight = 36,
                           .showFooter = true,
                           .horizontalScroll = true,
                           .width = 1024 - 24,
                           .frozenColumns = 1},
                          this);
    grid_->setObjectName(u"deskSummaryGrid"_s);
    grid_->setLoading(resp_->loading() && resp_->more());
    // An answer can come after the page is gone, so the callbacks test this pointer before they
    // touch anything.
    QPointer<DeskSummary> self(this);
    connect(grid_, &KeloTable::loadMore, this, [self] {
        if (!self || !self->resp_->more() || self->resp_->loading()) return;
        self->grid_->setLoading(true);
        // Clears the loading row after a failure too, when resp_ signals no change and onAnswer()
        // does not run.
        self->resp_->fetch().then(self, [self](bool) {
            if (self && self->grid_) self->grid_->setLoading(false);
        });
    });
    column_->addWidget(grid_, 1);
    column_->setContentsMargins(0, 0, 0, 0);
}

void DeskSummary::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing loads; hiding the page and showing it again keeps its rows and
    // filter.
    if (!started_) {
        started_ = true;
        resp_->fetch(true);
        // The store's desks, kept while this report shows.
        ProviderScope* scope = ProviderScope::of(this);
        if (!scope) scope = ProviderScope::root();
        if (scope) {
            watchDeskNoPage(*scope, this);
            (void)scope->read(storeDeskNoLsProvider)->fetch();
        }
    }
}

}  // namespace kelo

#include "moc_desk_summary.cpp"
