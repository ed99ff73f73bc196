#pragma once
// A white column of a settlement page with its thin right border, laid over
// the last pixel column so the content keeps its full width.
#include <QWidget>

class QVBoxLayout;

namespace kelo {

class SettlementBorderedColumn : public QWidget {
    Q_OBJECT
public:
    static const QColor borderColor;  // #E5E6EB
    explicit SettlementBorderedColumn(QWidget* parent = nullptr);
    // Makes `host` a column of `width` filled by a bordered frame; returns
    // the frame's empty vertical layout (its widget is the frame).
    static QVBoxLayout* fill(QWidget* host, int width);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* line_;
};

}  // namespace kelo
