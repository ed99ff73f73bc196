#pragma once
// The light bulb in front of a recommended strategy: a bulb in a blue
// gradient (darker on the right), its base below and a white gleam, drawn on
// a 14 × 14 design box that fills the painted size (a non-square size
// stretches it).
#include <QSizeF>
#include <QWidget>

class QPainter;

namespace kelo {

void paintCustomerStrategyIcon(QPainter& painter, const QSizeF& size);

class KeloCustomerStrategyIcon : public QWidget {
    Q_OBJECT
public:
    explicit KeloCustomerStrategyIcon(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kelo
