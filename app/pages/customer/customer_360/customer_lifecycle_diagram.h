#pragma once
// The lifecycle stage diagram: two arrows for the entry stages (potential,
// then new) leading into a ring of five arrow segments running clockwise
// (active, loyal, silent, lost, returning). The member's stage is filled in
// its colour and every other in light grey; each stage carries its label in
// white and the ring's centre a caption. Drawn on a design canvas of
// 312 × 234 scaled uniformly and centred into the box it is given; the
// outlines are built once for the life of the process.
//
//   paintCustomerLifecycleDiagram(painter, size, 3, lifecycleChartLabels(), t()...currentStage);
//   auto* chart = new CustomerLifecycleChart(3, labels, caption, parent);  // 4:3, at most 312 × 234
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;

namespace kelo {

inline constexpr double kLifecycleDiagramWidth = 312;
inline constexpr double kLifecycleDiagramHeight = 234;

// Paints the diagram into (0, 0, size); nothing for an empty size. A stage
// outside 0…6 highlights nothing.
void paintCustomerLifecycleDiagram(QPainter& painter, const QSizeF& size, qint64 currentStage,
                                   const QStringList& labels, const QString& caption);

class CustomerLifecycleChart : public QWidget {
    Q_OBJECT
public:
    CustomerLifecycleChart(qint64 stage, const QStringList& labels, const QString& caption, QWidget* parent = nullptr);
    // Repaints only when the stage, the labels or the caption change.
    void setContent(qint64 stage, const QStringList& labels, const QString& caption);
    qint64 stage() const { return stage_; }
    // The 4:3 box the diagram is drawn in, centred, at most 312 × 234.
    QRectF diagramRect() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override { return {312, 234}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    qint64 stage_;
    QStringList labels_;
    QString caption_;
};

}  // namespace kelo
