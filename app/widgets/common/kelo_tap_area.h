#pragma once
// A widget that reports taps: a press and a release of the left button inside
// it. While pressed it repaints, so subclasses can draw their pressed look.
//
// A press held while the area is laid out again (new texts of a language
// switch, new widths, a neighbour that grew) stays on the area: the finger is
// on it while it is inside the area or still where it went down (within the
// drag start distance), so a finger that did not move taps what it pressed,
// however the area moved under it, and never the neighbour now under it. The
// same holds for a press a scroller hands on a moment late, after the area
// moved.
#include <QPoint>
#include <QWidget>

namespace kelo {

class KeloTapArea : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    bool isPressed() const { return pressed_; }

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
    QPoint pressedAt_;      // where the finger went down, on screen
    bool pressed_ = false;  // held, and the finger over the area
};

}  // namespace kelo
