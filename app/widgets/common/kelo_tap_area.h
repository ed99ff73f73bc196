#pragma once
// A widget that reports taps: a press and a release of the left button inside
// it. While pressed it repaints, so subclasses can draw their pressed look.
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
    bool held_ = false;     // between a press and its release
    bool pressed_ = false;  // held, and the finger over the area
};

}  // namespace kelo
