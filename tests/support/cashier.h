#pragma once
// What a cashier does while the program is busy, for screen tests: type into
// a field while answers, pushes and timers arrive between the keys; scroll a
// list and let a reload or a page arrive; open a select and let an answer
// arrive; press or drag across an answer. Everything goes through the window
// and the focused widget, never through the screen's state, so a screen that
// rebuilds the field, the list or the select under the finger fails here.
//
//   const auto typed = test::typeWhileBusy(qtyField, u"24"_s, [&](int) { req->setGoods(req->state().goodsData); });
//   EXPECT_TRUE(typed.focusKept);
//   EXPECT_EQ(qtyField->text(), u"24"_s);
//
// Tests that include it link Qt6::Test.
#include "support/test_support.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace kelo::test {

// Lets what the last input posted run: a layout pass, a shown child, a
// deferred delete of a widget the screen dropped.
inline void settleInput() {
    for (int round = 0; round < 4; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// A tap at the centre of `w`, through its window.
inline void tapThroughWindow(QWidget* w) {
    settleInput();
    QWidget* top = w->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, w->mapTo(top, w->rect().center()));
    settleInput();
}

struct Typed {
    QPointer<QWidget> focused;  // what took the taps' focus
    bool focusKept = false;     // it kept the focus to the last key
    int lostAt = -1;            // the key after which it had lost it
};

// Taps `field`, then types `text` one key at a time into the focused widget,
// running `between(i)` after key i (an answer, a push, a timer firing) and
// the event loop after that.
inline Typed typeWhileBusy(QWidget* field, const QString& text, const std::function<void(int key)>& between = {}) {
    Typed out;
    tapThroughWindow(field);
    out.focused = QApplication::focusWidget();
    if (!out.focused) return out;
    out.focusKept = true;
    for (int i = 0; i < text.size(); ++i) {
        QWidget* target = QApplication::focusWidget();
        if (!target) target = out.focused;
        if (target) QTest::keyClicks(target, text.mid(i, 1));
        if (between) between(i);
        settleInput();
        if (out.focusKept && QApplication::focusWidget() != out.focused) {
            out.focusKept = false;
            out.lostAt = i;
        }
    }
    return out;
}

struct Scrolled {
    int before = 0;      // where the list was scrolled to
    int after = -1;      // where it is once the reload arrived; -1 when the bar went
    bool arrived = false;
    bool barKept = false;  // the scroll bar outlived the reload
};

// Scrolls `bar` to `to` as a drag would, runs `reload` (which makes an answer
// or a page come), waits until `arrived()` and reads the position again. The
// bar is held by a guarded pointer: a screen that makes its list anew under
// the reload deletes it, and that fails here with a message rather than a
// read of freed memory.
inline Scrolled scrollThenReload(QScrollBar* bar, int to, const std::function<void()>& reload,
                                 const std::function<bool()>& arrived = {}) {
    Scrolled out;
    const QPointer<QScrollBar> held(bar);
    settleInput();
    if (!held) {
        ADD_FAILURE() << "scrollThenReload: the scroll bar was gone before the scroll";
        return out;
    }
    held->setValue(to);
    settleInput();
    if (held) out.before = held->value();
    if (reload) reload();
    out.arrived = arrived ? waitFor(arrived) : true;
    settleInput();
    out.barKept = !held.isNull();
    if (!out.barKept) {
        ADD_FAILURE() << "scrollThenReload: the reload deleted the scroll bar (the list was made anew), scrolled to "
                      << out.before;
        return out;
    }
    out.after = held->value();
    return out;
}

// Taps `select` open, runs `answer` (an answer arriving while its menu is
// open) and tells whether `isOpen()` still holds once the answer is shown.
inline bool selectStaysOpen(QWidget* select, const std::function<bool()>& isOpen, const std::function<void()>& answer,
                            const std::function<bool()>& arrived = {}) {
    tapThroughWindow(select);
    if (!isOpen()) return false;
    if (answer) answer();
    if (arrived && !waitFor(arrived)) return false;
    settleInput();
    return isOpen();
}

struct Pressed {
    bool kept = false;  // the pressed widget outlived the answer
    int taps = 0;       // the taps it sent once let go (1: the press ended as a tap)
};

// Presses `area` through its window (at `spot` in its coordinates, its
// centre when none), runs `answer` (an answer or a push arriving under the
// finger), waits for `arrived`, then lets go on the same spot of the window.
// `Area` has a `tapped` signal (a KeloTapArea, a button).
template <typename Area>
Pressed pressAcross(Area* area, const std::function<void()>& answer, const std::function<bool()>& arrived = {},
                    std::optional<QPoint> spot = std::nullopt) {
    settleInput();
    Pressed out;
    QPointer<Area> held(area);
    QWidget* top = area->window();
    const QPoint at = area->mapTo(top, spot.value_or(area->rect().center()));
    const QMetaObject::Connection counting = QObject::connect(area, &Area::tapped, area, [&out] { ++out.taps; });
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
    if (answer) answer();
    if (arrived) waitFor(arrived);
    settleInput();
    out.kept = held;
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
    settleInput();
    QObject::disconnect(counting);
    return out;
}

// Every widget under a screen, held across an answer or a language switch:
// gone() counts those deleted meanwhile (a screen that made them anew).
class HeldWidgets {
public:
    explicit HeldWidgets(QWidget* root) {
        for (QWidget* w : root->findChildren<QWidget*>()) held_.append(w);
    }
    int gone() const {
        int n = 0;
        for (const QPointer<QWidget>& w : held_) n += w.isNull() ? 1 : 0;
        return n;
    }

private:
    QList<QPointer<QWidget>> held_;
};

struct Dragged {
    bool kept = false;  // the widget the finger went down on outlived the answer
};

// Drags a finger from `from` to `to` in `w`'s coordinates, in small steps as
// a cashier's finger moves, running `answer` halfway (an answer arriving
// under the moving finger) and waiting for `arrived` before the rest of the
// way. A screen that makes the widget under the finger anew loses the drag.
inline Dragged dragAcross(QWidget* w, QPoint from, QPoint to, const std::function<void()>& answer,
                          const std::function<bool()>& arrived = {}) {
    settleInput();
    Dragged out;
    QWidget* top = w->window();
    QWindow* win = top->windowHandle();
    const QPoint a = w->mapTo(top, from), b = w->mapTo(top, to);
    const QPointer<QWidget> under = top->childAt(a);
    QTest::mousePress(win, Qt::LeftButton, {}, a);
    constexpr int steps = 12;
    for (int i = 1; i <= steps; ++i) {
        spin(std::chrono::milliseconds(10));
        QTest::mouseMove(win, a + (b - a) * i / steps);
        if (i != steps / 2) continue;
        if (answer) answer();
        if (arrived) waitFor(arrived);
    }
    spin(std::chrono::milliseconds(10));
    QTest::mouseRelease(win, Qt::LeftButton, {}, b);
    spin(std::chrono::milliseconds(50));
    out.kept = !under.isNull();
    return out;
}

}  // namespace kelo::test
