#pragma once
// Scrolling as on a touch terminal, for every scrolling area of the kit and
// the screens: the content follows a dragging finger (or mouse) and keeps
// moving after a flick, the wheel still scrolls, and no desktop scroll bar
// with arrows is ever shown; while the content moves, a thin bar over its
// edge shows where it is.
//
//   auto* scroll = new QScrollArea(page);
//   keloTouchScroll(scroll);
//
// Taps on the content still reach its buttons: a press is handed on at once
// (the button shows its pressed look as it is touched); when it turns into a
// drag the press is let go off the button, so the drag clicks nothing.
#include <QColor>
#include <QWidget>

class QAbstractScrollArea;
class QScrollBar;
class QTimer;

namespace kelo {

// An area that holds another scrolling area (a page around a table) needs
// nothing more: its press is handed on at once too, so it reaches the inner
// area's content.
void keloTouchScroll(QAbstractScrollArea* area);

// The thin position bar that keloTouchScroll() lays over one edge of an area.
class KeloScrollIndicator : public QWidget {
    Q_OBJECT
public:
    KeloScrollIndicator(QAbstractScrollArea* area, Qt::Orientation orientation);
    // Shown while the content moves, for a moment after it stopped.
    bool isShowing() const { return isVisible(); }
    static constexpr int thickness = 4;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void place();
    void flash();
    QScrollBar* bar() const;

    QAbstractScrollArea* area_;
    Qt::Orientation orientation_;
    QTimer* hideTimer_;
};

// A row that scrolls sideways and says so at rest: a thin line along the
// bottom of its viewport shows which part of the row is in view, as long as
// the row is wider than its area (a row of tabs or buttons that runs past the
// screen). It takes no taps.
class KeloRowPosition : public QWidget {
    Q_OBJECT
public:
    KeloRowPosition(QAbstractScrollArea* area, const QColor& color);
    // Along the viewport's bottom edge, shown only while the row overflows.
    void place();
    static constexpr int thickness = 3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QAbstractScrollArea* area_;
    QColor color_;
};

}  // namespace kelo
