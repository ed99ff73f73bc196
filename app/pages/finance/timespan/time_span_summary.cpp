/*
 * Keeps the hourly report's filter and its answer in two notifiers and shows them as four total
 * cards and a line chart with a tap tooltip. A filter change is stored first and then fetched; a
 * good answer becomes the response holder's state, whose change signal refreshes cards and chart
 * together. Choosing a metric only replots the list already there, without a request. The metric
 * codes 0 to 3 tie the buttons, the plotted values and the labels together, so a new metric has to
 * be added to each of them.
 */
#include "pages/finance/timespan/time_span_summary.h"

#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_filter.h"
#include "pages/finance/widgets/finance_report_request.h"
#include "pages/finance/widgets/finance_title.h"
#include "provider/provider_scope.h"
#include "utils/clock.h"
#include "utils/decimal.h"
#include "utils/format/currency_format.h"
#include "utils/format/date_format.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_form_item.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_theme.h"

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QMetaType>
#include <QScatterSeries>
#include <QScrollArea>
#include <QValueAxis>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelo {

namespace {

const QColor kTimeSpanLine{0x53, 0x69, 0xF8};

// At most this many axis labels, so 96 or 1,440 slots stay readable.
constexpr int kTimeSpanMaxLabels = 12;

}  // namespace

// Both ends are the same moment, which the request turns into the same day twice: today only.
TimeSpanSummaryReq timeSpanSummaryDefaultReq() {
    const QDateTime now = Clock::now();
    return {.date = {now, now}, .orderChannel = -1, .orderType = -1};
}

// Codes 1 to 3 pick amount, quantity and revenue; 0 and any unknown code fall back to the order
// count, as in timeSpanMetricLabel, so value and caption agree.
double timeSpanMetricValue(const AssistantGoodsTimeTurnoverItem& item, int code) {
    switch (code) {
    case 1: return item.salesAmount;
    case 2: return double(item.salesQuantity);
    case 3: return item.salesIncome;
    default: return double(item.orderNum);
    }
}

QString timeSpanMetricLabel(int code) {
    const auto& m = t().finance.shared.metrics;
    switch (code) {
    case 1: return m.turnover;
    case 2: return m.goodsSales;
    case 3: return m.turnoverIncome;
    default: return m.validOrderCount;
    }
}

// "09:00 - 10:00" gives "09:00"; a name without the spaced dash is kept whole.
QString timeSpanAxisLabel(const QString& timeBucket) {
    const qsizetype cut = timeBucket.indexOf(u" - "_s);
    return cut < 0 ? timeBucket : timeBucket.left(cut);
}

// ---- Holders -----------------------------------------------------------------

TimeSpanSummaryRespRp::TimeSpanSummaryRespRp(std::function<TimeSpanSummaryReq()> req) : req_(std::move(req)) {}

// The filter is read through req_ at the moment of the call, so a repeated fetch picks up the
// newest one. The future yields true only when an answer was stored.
Future<bool> TimeSpanSummaryRespRp::fetch() {
    const Json body = timeSpanSummaryBody(req_());
    // A false here means this call sent nothing itself, not that the back-end failed.
    if (!latest_.begin(body)) return Future<bool>::ready(false);
    Promise<bool> done;
    timeSpanSummaryGet(body).then(this, [this, done](const ApiOutcome<BaseApiModelEx<TimeSpanSummaryResp>>& outcome) {
        const auto* r = outcome.taken();
        if (!latest_.end()) {
            // The filter changed meanwhile: this answer is the old filter's.
            fetch().then(this, [done](bool ok) { done.resolve(ok); });
            // The outer future stays open until the repeated load ends and then takes its result,
            // so whoever waits on the first call learns how the newest filter fared.
            return;
        }
        // A failed call, a non-zero code or missing data leaves the last good figures and their
        // update time standing.
        if (!r || r->code != 0 || !r->data) {
            done.resolve(false);
            return;
        }
        // Must come before setState: the page reads updateTime while handling the change signal
        // and would otherwise show the previous load's time.
        updateTime = dayTimeGet(Clock::now(), {.h = true, .m = true, .s = true});
        setState(*r->data);
        done.resolve(true);
    });
    return done.future();
}

TimeSpanSummaryReqRp::TimeSpanSummaryReqRp() : StateNotifier(timeSpanSummaryDefaultReq()) {}

// Changes one field of the filter and reloads. A value of the wrong type returns false before
// anything is stored or sent; the text "5" for orderType, for example, is refused where the number
// 5 is taken.
bool TimeSpanSummaryReqRp::set(const QString& key, const QVariant& value) {
    TimeSpanSummaryReq changed = state();
    if (key == u"date") {
        const std::optional<QList<QDateTime>> dates = financeDateRange(value);
        if (!dates) return false;
        changed.date = *dates;
    } else if (key == u"orderChannel" || key == u"orderType") {
        qint64 v = 0;
        if (!financeIntValue(value, v)) return false;
        (key == u"orderChannel" ? changed.orderChannel : changed.orderType) = v;
    }
    Result<TimeSpanSummaryReq> copy = json::copy(changed);
    setState(copy ? *copy : changed);
    // Without an attached response holder the filter is stored but nothing is loaded.
    if (!resp_) return true;
    busy_ = true;
    resp_->fetch().then(this, [this](bool) { busy_ = false; });
    return true;
}

void TimeSpanSummaryReqRp::reset() {
    setState(timeSpanSummaryDefaultReq());
    if (resp_) resp_->fetch();
}

// ---- Chart -------------------------------------------------------------------

TimeSpanSummaryChart::TimeSpanSummaryChart(QWidget* parent) : QWidget(parent) {
    setObjectName(u"timeSpanSummaryChart"_s);
    // A plain widget paints its palette's Window colour only with auto fill on; the white below
    // depends on it.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    choice_ = new KeloButtonRadioGroup({.options = metricOptions(),
                                        .value = 0,
                                        .itemSize = {96, 36},
                                        .widthOf = [](const KeloButtonRadioGroupOption& o) {
                                            // At least 96 wide, more for a long label: a text of
                                            // 60 stays at 96, one of 80 gets 104.
                                            return std::max(96, QFontMetrics(QFont()).horizontalAdvance(o.label) + 24);
                                        }});
    choice_->setObjectName(u"timeSpanMetric"_s);
    // The option's value is the metric code, not the button's position: the third button carries
    // code 3.
    connect(choice_, &KeloButtonRadioGroup::changed, this,
            [this](const KeloButtonRadioGroupOption& o) { setMetric(o.value.toInt()); });
    metricRow_ = new KeloFormItem({.label = t().finance.timespan.chart.metricDimension, .width = 560, .height = 38,
                                   .labelWidth = 68, .margin = QMargins()},
                                  choice_, this);
    column->addWidget(metricRow_);

    chart_ = new QChart;
    chart_->legend()->hide();
    chart_->setMargins(QMargins(0, 0, 0, 0));
    chart_->setBackgroundRoundness(0);
    line_ = new QLineSeries;
    line_->setPen(QPen(kTimeSpanLine, 2));
    markers_ = new QScatterSeries;
    markers_->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    markers_->setMarkerSize(10);
    markers_->setBrush(KeloColor::white);
    markers_->setPen(QPen(kTimeSpanLine, 2));
    chart_->addSeries(line_);
    chart_->addSeries(markers_);
    auto* x = new QCategoryAxis;
    // Puts each label at its category's end value, which plot() sets to the slot's index, so the
    // label stands right under its point.
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    auto* y = new QValueAxis;
    y->setLabelFormat(u"%g"_s);
    chart_->addAxis(x, Qt::AlignBottom);
    chart_->addAxis(y, Qt::AlignLeft);
    // Both series share the two axes, so each marker sits on its corner of the line. The axes have
    // to be in the chart before a series can attach to them.
    for (QAbstractSeries* s : {static_cast<QAbstractSeries*>(line_), static_cast<QAbstractSeries*>(markers_)}) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
    view_ = new QChartView(chart_, this);
    view_->setObjectName(u"timeSpanChartView"_s);
    view_->setRenderHint(QPainter::Antialiasing);
    view_->setMinimumHeight(320);
    column->addWidget(view_);
    // A point's x is its slot's index in list_, as points() builds it.
    connect(markers_, &QScatterSeries::clicked, this, [this](const QPointF& p) { showTooltip(qRound(p.x())); });

    // The dark box of a tapped point: the slot, then the metric's value.
    tooltip_ = new QWidget(view_);
    tooltip_->setObjectName(u"timeSpanTooltip"_s);
    // The fixed size lets showTooltip place the box by its width and height before it was ever
    // laid out.
    tooltip_->setFixedSize(172, 60);
    // The selector goes by the object name set above and keeps the dark background off the labels
    // inside.
    tooltip_->setStyleSheet(u"#timeSpanTooltip { background: rgba(0,0,0,0.75); border-radius: 4px; }"_s);
    auto* grid = new QGridLayout(tooltip_);
    grid->setContentsMargins(10, 6, 10, 6);
    grid->setSpacing(2);
    tipCaption_ = keloLabel(t().finance.timespan.chart.timeBucketLabel, 12, 400, KeloColor::white, tooltip_);
    grid->addWidget(tipCaption_, 0, 0);
    tipSlot_ = keloLabel({}, 12, 400, KeloColor::white, tooltip_);
    tipSlot_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(tipSlot_, 0, 1);
    tipMetric_ = keloLabel({}, 12, 400, KeloColor::white, tooltip_);
    grid->addWidget(tipMetric_, 1, 0);
    tipValue_ = keloLabel({}, 12, 400, KeloColor::white, tooltip_);
    tipValue_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(tipValue_, 1, 1);
    tooltip_->hide();
    onLocaleChanged(this, [this](const Translations&) { retext(); });
}

QList<KeloButtonRadioGroupOption> TimeSpanSummaryChart::metricOptions() {
    const auto& m = t().finance.shared.metrics;
    return {{m.validOrderCount, 0}, {m.turnover, 1}, {m.turnoverIncome, 3}, {m.goodsSales, 2}};
}

// A language switch: the metric buttons, their row's label and an open
// tooltip's captions on the widgets there are, so the chosen metric, a press
// on a button and the tooltip stay.
void TimeSpanSummaryChart::retext() {
    choice_->setOptions(metricOptions());
    metricRow_->setLabel(t().finance.timespan.chart.metricDimension);
    tipCaption_->setText(t().finance.timespan.chart.timeBucketLabel);
    // The slot's name comes from the back-end and the value is a number, so neither needs new
    // text.
    tipMetric_->setText(timeSpanMetricLabel(metric_));
}

// labels_ runs parallel to list_, one entry per slot, and plot() relies on that. An open tooltip
// belongs to the old list and is closed.
void TimeSpanSummaryChart::setList(const QList<AssistantGoodsTimeTurnoverItem>& list) {
    list_ = list;
    labels_.clear();
    for (const auto& item : list_) labels_ << timeSpanAxisLabel(item.timeBucket);
    tooltip_->hide();
    plot();
}

void TimeSpanSummaryChart::setMetric(int code) {
    metric_ = code;
    choice_->setValue(code);
    tooltip_->hide();
    plot();
}

// One point per slot, x being its index. A negative value is drawn at 0: revenue of -36.5 gives y
// 0, while the tooltip still shows -36.5.
QList<QPointF> TimeSpanSummaryChart::points() const {
    QList<QPointF> out;
    out.reserve(list_.size());
    for (qsizetype i = 0; i < list_.size(); ++i)
        out << QPointF(double(i), std::max(0.0, timeSpanMetricValue(list_[i], metric_)));
    return out;
}

void TimeSpanSummaryChart::plot() {
    const QList<QPointF> pts = points();
    // Every point anew: the line, the markers and the Y axis follow the metric.
    line_->replace(pts);
    markers_->replace(pts);
    auto* x = qobject_cast<QCategoryAxis*>(chart_->axes(Qt::Horizontal).value(0));
    auto* y = qobject_cast<QValueAxis*>(chart_->axes(Qt::Vertical).value(0));
    if (x) {
        // The old categories go first, since the axis ignores a label it already has and an end
        // value not above the last one.
        for (const QString& l : x->categoriesLabels()) x->remove(l);
        const int n = int(labels_.size());
        // Rounds up, so the labels never exceed the limit: 5 slots give step 1, 13 give step 2 and
        // 7 labels, 96 give step 8 and 12 labels.
        const int step = std::max(1, (n + kTimeSpanMaxLabels - 1) / kTimeSpanMaxLabels);
        // The first category ends at 0, so its start has to lie below that.
        x->setStartValue(-0.5);
        QSet<QString> used;
        for (int i = 0; i < n; i += step) {
            QString label = labels_[i];
            // The axis takes each label once: a repeated slot name gets an invisible mark.
            while (used.contains(label)) label += QChar(0x200B);
            // The marked form is remembered too, so a third slot of the same name ends up with two
            // marks.
            used.insert(label);
            x->append(label, i);
        }
        // Half a slot of room on both sides: 5 slots span -0.5 to 4.5. An empty list still gets a
        // range of width 1.
        x->setRange(-0.5, std::max(0.5, n - 0.5));
    }
    if (y) {
        double top = 0;
        for (const QPointF& p : pts) top = std::max(top, p.y());
        // A tenth of headroom above the highest point, 320 giving 352, before the ends are rounded
        // to even ticks. With nothing above 0 the axis runs from 0 to 1, as a range of no height
        // could not be drawn.
        y->setRange(0, top > 0 ? top * 1.1 : 1);
        y->applyNiceNumbers();
    }
}

// An index outside the list changes nothing; a tooltip already open stays as it is.
void TimeSpanSummaryChart::showTooltip(int index) {
    if (index < 0 || index >= list_.size()) return;
    const QString bucket = list_[index].timeBucket;
    // The values of the first slot of that name, negative ones as they are.
    AssistantGoodsTimeTurnoverItem item;
    for (const auto& it : list_)
        if (it.timeBucket == bucket) {
            // A match is certain, because the tapped slot itself carries the name.
            item = it;
            break;
        }
    tipSlot_->setText(bucket);
    tipMetric_->setText(timeSpanMetricLabel(metric_));
    tipValue_->setText(Decimal::dropZero(Number(timeSpanMetricValue(item, metric_))));
    // The point goes from series values to chart, then scene, then view coordinates, since the
    // tooltip is a child of the view. The value is held at 0 or above as in points().
    const QPointF at = chart_->mapToPosition(QPointF(index, std::max(0.0, timeSpanMetricValue(item, metric_))), markers_);
    QPoint pos = view_->mapFromScene(chart_->mapToScene(at));
    pos += QPoint(8, -tooltip_->height() - 8);
    // Near an edge the box is pushed back inside the view. The inner max keeps the upper bound
    // from falling below 0 in a view smaller than the box, which std::clamp does not allow.
    pos.setX(std::clamp(pos.x(), 0, std::max(0, view_->width() - tooltip_->width())));
    pos.setY(std::clamp(pos.y(), 0, std::max(0, view_->height() - tooltip_->height())));
    tooltip_->move(pos);
    tooltip_->show();
    tooltip_->raise();
}

// Empty also while the page around the tooltip is not on screen, because isVisible takes the
// parents into account.
QString TimeSpanSummaryChart::tooltipText() const {
    if (!tooltip_->isVisible()) return {};
    return t().finance.timespan.chart.timeBucketLabel + u" "_s + tipSlot_->text() + u"\n"_s + tipMetric_->text() +
           u" "_s + tipValue_->text();
}

// ---- Page --------------------------------------------------------------------

TimeSpanSummary::TimeSpanSummary(QWidget* parent) : QWidget(parent) {
    setObjectName(u"TimeSpanSummary"_s);
    req_ = new TimeSpanSummaryReqRp;
    req_->setParent(this);
    // Reads the filter when called instead of keeping a copy, which is what lets a repeated fetch
    // send the newest one.
    resp_ = new TimeSpanSummaryRespRp([this] { return req_->state(); });
    resp_->setParent(this);
    // The holders need each other, so the link back is made once both exist; set and reset load
    // nothing before it.
    req_->attach(resp_);
    filter_ = new FinanceFilter(this);
    auto* scroll = financeReportColumn(this, filter_, u"timeSpanScroll"_s);
    auto* inner = new QWidget;
    auto* stack = new QVBoxLayout(inner);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(0);
    auto* topBox = new QWidget(inner);
    top_ = new QVBoxLayout(topBox);
    top_->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(topBox);
    stack->addSpacing(20);
    chart_ = new TimeSpanSummaryChart(inner);
    stack->addWidget(chart_);
    stack->addStretch(1);
    scroll->setWidget(inner);
    connect(req_, &Notifier::changed, this, &TimeSpanSummary::applyFilter);
    connect(resp_, &Notifier::changed, this, [this] {
        rebuildBody();
        chart_->setList(resp_->state().list);
    });
    // No change signal has come yet, so the filter bar and the cards get their first contents
    // here.
    applyFilter();
    rebuildBody();
    onLocaleChanged(this, [this](const Translations&) { rebuildBody(); });
}

// Runs after each change of the filter's state, so the bar shows what is stored, also after a
// reset.
void TimeSpanSummary::applyFilter() {
    const TimeSpanSummaryReq& r = req_->state();
    TimeSpanSummaryReqRp* rp = req_;
    FinanceFilterInputs in = financeReportFilterInputs(
        r.date, r.orderChannel, r.orderType, rp, [rp](const QString& k, const QVariant& v) { return rp->set(k, v); },
        [rp] { rp->reset(); });
    in.withThirdParty = true;
    filter_->setInputs(std::move(in));
}

// The title and the four cards are made once; an answer or a language switch
// sets their texts, so a press on a card's hint or the refresher and the
// report's scroll place outlive it.
void TimeSpanSummary::rebuildBody() {
    if (!head_) {
        head_ = new QWidget;
        top_->addWidget(head_);
        auto* box = new QVBoxLayout(head_);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(8);
        // The guarded pointer turns null once the holder is deleted; a tap on the refresher then
        // does nothing.
        QPointer<TimeSpanSummaryRespRp> resp(resp_);
        title_ = new FinanceTitleWithRefresher(QString(), QString(), [resp] {
            if (resp) resp->fetch();
        }, head_);
        title_->setObjectName(u"timeSpanTitle"_s);
        box->addWidget(title_);
        auto* cards = new QWidget(head_);
        auto* flow = new KeloFlowLayout(cards, 8, 8);
        for (int i = 0; i < 4; ++i) {
            // Made without texts; the code below fills them by position, so the count and order
            // here must match the four calls at the end.
            cards_ << new FinanceSimpleDataCard(QString(), QString(), QString(), cards);
            flow->addWidget(cards_.last());
        }
        box->addWidget(cards);
    }
    title_->setTitle(t().finance.timespan.overview.title);
    title_->setUpdateTime(resp_->updateTime);
    // The cards show the answer's own totals, not a sum over the slots, so the two may differ.
    const TimeSpanSummaryResp& s = resp_->state();
    const auto& m = t().finance.shared.metrics;
    const auto& tips = t().finance.timespan.overview.cards;
    cards_[0]->set(m.validOrderCount, tips.validOrders.tips, QString::number(s.orderNum));
    cards_[1]->set(m.turnoverYuan, tips.turnover.tips, Decimal::dropZero(Number(s.salesAmount)));
    cards_[2]->set(m.turnoverIncomeYuan, tips.turnoverIncome.tips, Decimal::dropZero(Number(s.salesIncome)));
    cards_[3]->set(m.goodsSales, tips.goodsSales.tips, QString::number(s.salesQuantity));
}

void TimeSpanSummary::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first showing loads; coming back to the page later keeps the figures until the
    // filter or the refresher asks again.
    if (!started_) {
        started_ = true;
        resp_->fetch();
    }
}

}  // namespace kelo

#include "moc_time_span_summary.cpp"
