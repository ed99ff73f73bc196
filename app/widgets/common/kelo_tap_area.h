#pragma once
// A widget that reports taps: a press and a release of the left button inside
// it. While pressed it repaints, so subclasses can draw their pressed look.
//
// An area that holds its press across a relayout (a tab, a link of a row:
// setHoldsAcrossRelayout) counts the finger as on it while it is inside the
// area or still where it went down (within the drag start distance): laid
// out again under a finger that did not move (new texts of a language
// switch, new widths, a neighbour that grew), it is tapped once, never the
// neighbour now under the finger; so is a press a scroller hands on a moment
// late, after the area moved. Other areas (a grid's tiles that a reload
// moves) take a release only inside them: a tile moved away taps nothing.
#include <QPoint>
#include <QWidget>

namespace kelo {

class KeloTapArea : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    bool isPressed() const { return pressed_; }
    void setHoldsAcrossRelayout(bool holds) { holdsAcrossRelayout_ = holds; }

signals:
    void tapped();

protected:
    // False swallows the tap (the pressed look still shows).
    virtual bool acceptsTap() const { return true; }
    // Runs before tapped() is emitted.
    virtual void onTap() {}

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool underFinger(const QMouseEvent* event) const;

    bool held_ = false;     // between a press and its release
    bool holdsAcrossRelayout_ = false;
    QPoint pressedAt_;      // where the finger went down, on screen
    bool pressed_ = false;  // held, and the finger over the area
};

}  // namespace kelo
