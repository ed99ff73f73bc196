#pragma once
// The finance page's hourly sales report: the filter bar (dates, channel,
// order type), the title with the update time, four total cards and a line
// chart of one metric per time slot.
//
// The newest filter wins: a change while the report loads is applied at
// once, the older answer is dropped and the newer request goes out.
#include "pages/finance/timespan/apis/time_span_summary_models.h"
#include "pages/finance/widgets/finance_report_request.h"
#include "provider/notifier.h"

#include <QPointer>
#include <QWidget>

class QChart;
class QChartView;
class QLineSeries;
class QScatterSeries;
class QVBoxLayout;
class QLabel;

namespace kelo {

class FinanceFilter;
class KeloButtonRadioGroup;
struct KeloButtonRadioGroupOption;
class KeloFormItem;

class TimeSpanSummaryRespRp : public StateNotifier<TimeSpanSummaryResp> {
    Q_OBJECT
public:
    explicit TimeSpanSummaryRespRp(std::function<TimeSpanSummaryReq()> req);
    bool loading() const { return latest_.loading(); }
    QString updateTime;
    // Loads the report for the request as it stands; true when it came.
    Future<bool> fetch();

private:
    std::function<TimeSpanSummaryReq()> req_;
    FinanceLatestFetch latest_;
};

class TimeSpanSummaryReqRp : public StateNotifier<TimeSpanSummaryReq> {
    Q_OBJECT
public:
    TimeSpanSummaryReqRp();
    void attach(TimeSpanSummaryRespRp* resp) { resp_ = resp; }
    bool busy() const { return busy_; }
    // "date" (two QDateTime), "orderChannel" or "orderType" (an integer);
    // another key only reloads; a value of the wrong type fails (false).
    bool set(const QString& key, const QVariant& value);
    void reset();

private:
    QPointer<TimeSpanSummaryRespRp> resp_;
    bool busy_ = false;
};

// Today to today, all channels, all order types.
TimeSpanSummaryReq timeSpanSummaryDefaultReq();
// The metric `code` of a slot: 0 orders, 1 sales, 2 items sold, 3 revenue
// (any other code reads as orders).
double timeSpanMetricValue(const AssistantGoodsTimeTurnoverItem& item, int code);
QString timeSpanMetricLabel(int code);
// The axis label of a slot: its name before the first " - ".
QString timeSpanAxisLabel(const QString& timeBucket);

class TimeSpanSummaryChart : public QWidget {
    Q_OBJECT
public:
    explicit TimeSpanSummaryChart(QWidget* parent = nullptr);
    void setList(const QList<AssistantGoodsTimeTurnoverItem>& list);
    int metric() const { return metric_; }
    void setMetric(int code);
    // The plotted points (negative values at 0).
    QList<QPointF> points() const;
    QStringList axisLabels() const { return labels_; }
    // A tap on point `index`: the tooltip's two rows.
    void showTooltip(int index);
    QWidget* tooltip() const { return tooltip_; }
    QString tooltipText() const;
    KeloButtonRadioGroup* metricChoice() const { return choice_; }
    QChartView* view() const { return view_; }

private:
    static QList<KeloButtonRadioGroupOption> metricOptions();
    void plot();
    void retext();

    QList<AssistantGoodsTimeTurnoverItem> list_;
    QStringList labels_;
    int metric_ = 0;
    KeloButtonRadioGroup* choice_;
    KeloFormItem* metricRow_;
    QChartView* view_;
    QChart* chart_;
    QLineSeries* line_;
    QScatterSeries* markers_;
    QWidget* tooltip_;
    QLabel* tipSlot_;
    QLabel* tipValue_;
    QLabel* tipMetric_;
    QLabel* tipCaption_;
};

class TimeSpanSummary : public QWidget {
    Q_OBJECT
public:
    explicit TimeSpanSummary(QWidget* parent = nullptr);
    TimeSpanSummaryReqRp* req() const { return req_; }
    TimeSpanSummaryRespRp* resp() const { return resp_; }
    TimeSpanSummaryChart* chart() const { return chart_; }
    FinanceFilter* filter() const { return filter_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void applyFilter();
    void rebuildBody();

    TimeSpanSummaryReqRp* req_;
    TimeSpanSummaryRespRp* resp_;
    FinanceFilter* filter_;
    QVBoxLayout* top_;
    QWidget* head_ = nullptr;
    class FinanceTitleWithRefresher* title_ = nullptr;
    QList<class FinanceSimpleDataCard*> cards_;
    TimeSpanSummaryChart* chart_;
    bool started_ = false;
};

}  // namespace kelo
