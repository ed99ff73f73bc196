#pragma once
// The small doughnut of the mix cards: 120 × 120, one slice per part whose
// value is not 0 (negative values stay), in list order and colour from
// twelve o'clock clockwise, no labels, legend or built-in tooltip. A tap on a
// slice shows the part's colour, name, value (two decimals) and share ("占比",
// no decimals when whole); a tap outside the chart hides it.
//
//   auto* chart = new KeloDoughnutChart({{u"微信"_s, 30, c0}, {u"现金"_s, 10, c1}}, this);
#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class QChartView;
class QPieSeries;
class QLabel;

namespace kelo {

struct KeloDoughnutChartItem {
    QString name;
    double value = 0;
    QColor color;
};

// "75%", "33.33%"; a total of 0 (or not a number) gives "0%".
QString doughnutShareText(double value, double total);

// The tooltip box, 160 × 62, that lets taps through.
class KeloDoughnutTooltip : public QWidget {
    Q_OBJECT
public:
    KeloDoughnutTooltip(const KeloDoughnutChartItem& item, double total, QWidget* parent = nullptr);
    QString valueText() const;
    QString shareText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* value_;
    QLabel* share_;
};

class KeloDoughnutChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 120;

    explicit KeloDoughnutChart(const QList<KeloDoughnutChartItem>& items, QWidget* parent = nullptr);
    ~KeloDoughnutChart() override;

    // New parts; the selected index stays.
    void setItems(const QList<KeloDoughnutChartItem>& items);
    const QList<KeloDoughnutChartItem>& segments() const { return segments_; }
    double total() const { return total_; }
    std::optional<int> selected() const { return selected_; }
    KeloDoughnutTooltip* tooltip() const { return tooltip_; }
    QChartView* view() const { return view_; }
    // What a tap on a slice does.
    void selectSegment(int index);
    void clearSelection();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void rebuild();
    void placeTooltip();

    QList<KeloDoughnutChartItem> segments_;
    double total_ = 0;
    std::optional<int> selected_;
    QChartView* view_ = nullptr;
    QPieSeries* series_ = nullptr;
    QPointer<KeloDoughnutTooltip> tooltip_;
};

}  // namespace kelo
