#pragma once
// Taps and look-ups for widget tests. Taps go through the window, so they land
// on whatever widget is really on top at that point.
#include <QPoint>
#include <QTest>
#include <QWidget>

namespace kelo::test {

// Shows `w` as a window of `size` and waits until it is on screen.
inline void showWindow(QWidget* w, QSize size = {1024, 700}) {
    w->resize(size);
    w->show();
    (void)QTest::qWaitForWindowExposed(w);
}

// A tap at `pos` in `w`'s coordinates (the centre when omitted).
inline void tap(QWidget* w, QPoint pos = QPoint(-1, -1)) {
    if (pos.x() < 0) pos = w->rect().center();
    QWidget* top = w->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, pos));
    QCoreApplication::processEvents();
}

// Runs the deletions that deleteLater() queued (the test has no event loop of its own).
inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The colour of one pixel of the widget as drawn.
inline QColor pixel(QWidget* w, QPoint pos) { return w->grab().toImage().pixelColor(pos); }

}  // namespace kelo::test
