#pragma once
// Taps and look-ups for widget tests. Taps go through the window, so they land
// on whatever widget is really on top at that point.
#include "support/test_support.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QPoint>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kelo::test {

// Screen tests draw with the theme that start-up installs in the application
// (its font families and palette). Without it every label that takes the
// application's font, or a default QFont, falls back to the platform's font
// and the pictures no longer show what the terminal shows.
class KeloThemeEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) KeloTheme::install(*app);
    }
};

inline ::testing::Environment* const keloThemeEnvironment =
    ::testing::AddGlobalTestEnvironment(new KeloThemeEnvironment);

// Shows `w` as a window of `size` and waits until it is on screen.
inline void showWindow(QWidget* w, QSize size = {1024, 700}) {
    w->resize(size);
    w->show();
    (void)QTest::qWaitForWindowExposed(w);
}

// A tap at `pos` in `w`'s coordinates (the centre when omitted).
inline void tap(QWidget* w, QPoint pos = QPoint(-1, -1)) {
    // A widget that a shown page added a moment ago is shown by its layout and
    // laid out on a later pass of the event loop; when the page's answer came
    // quickly, the tap would come first and miss it. Nested layouts post
    // further events, hence the few rounds.
    // Those events may also rebuild the screen and take `w` away: that is a
    // failure of the test's timing, reported as such rather than a crash.
    QPointer<QWidget> alive(w);
    for (int round = 0; round < 4 && alive && !w->isVisible(); ++round) QCoreApplication::sendPostedEvents();
    for (int round = 0; round < 4 && alive; ++round) QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (!alive) {
        ADD_FAILURE() << "the widget to tap was deleted before the tap";
        return;
    }
    if (pos.x() < 0) pos = w->rect().center();
    QWidget* top = w->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, pos));
    QCoreApplication::processEvents();
}

// A finger drag from `from` to `to` in `w`'s coordinates, in small steps with
// the event loop running between them, as the kit's drag scrolling needs.
inline void drag(QWidget* w, QPoint from, QPoint to) {
    QWidget* top = w->window();
    QWindow* win = top->windowHandle();
    const QPoint a = w->mapTo(top, from), b = w->mapTo(top, to);
    QTest::mousePress(win, Qt::LeftButton, {}, a);
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        spin(std::chrono::milliseconds(10));
        QTest::mouseMove(win, a + (b - a) * i / steps);
    }
    spin(std::chrono::milliseconds(10));
    QTest::mouseRelease(win, Qt::LeftButton, {}, b);
    spin(std::chrono::milliseconds(50));
}

// Runs the deletions that deleteLater() queued (the test has no event loop of its own).
inline void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The colour of one pixel of the widget as drawn.
inline QColor pixel(QWidget* w, QPoint pos) { return w->grab().toImage().pixelColor(pos); }

}  // namespace kelo::test
