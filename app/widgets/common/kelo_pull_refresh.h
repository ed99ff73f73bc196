#pragma once
// Pull-to-refresh for the kit's drag-scrolled areas (a KeloListview, a
// QScrollArea): the cashier drags the content down past its top, a round
// indicator slides in above it, and letting go once the content is pulled
// `threshold` pixels past the top runs the refresh. While the refresh runs the
// indicator spins; its answer ends it as completed (true) or failed (false),
// shown for a moment before the indicator goes.
//
//   auto* list = new KeloListview(spec, this);
//   new KeloPullRefresh(list, [rp] { return rp->reFetch(); });   // Future<bool>
//
// The refresher is a child of the area and lives with it; an answer that comes
// after the area went does nothing. It takes the area's drag scrolling
// (keloTouchScroll, added when missing) and lets a short list be pulled too; a
// pull while a refresh runs does nothing. Taps pass through the indicator.
#include "utils/future.h"

#include <QWidget>

#include <functional>

class QAbstractScrollArea;
class QTimer;

namespace kelo {

class KeloSpinningPicture;

class KeloPullRefresh : public QWidget {
    Q_OBJECT
public:
    enum class State {
        idle,        // nothing shows
        pulling,     // pulled, not far enough yet
        armed,       // letting go now refreshes
        refreshing,  // the refresh runs
        completed,   // its answer was true (shown for a moment)
        failed,      // its answer was false (shown for a moment)
    };
    using Refresh = std::function<Future<bool>()>;

    static constexpr int defaultThreshold = 60;  // pixels past the top
    static constexpr int discSize = 40;
    static constexpr int restTop = 12;            // the disc's top while it refreshes
    static constexpr int resultMs = 600;          // how long the end shows

    KeloPullRefresh(QAbstractScrollArea* area, Refresh refresh, int threshold = defaultThreshold);

    State state() const { return state_; }
    int threshold() const { return threshold_; }
    // How far the content is pulled past its top now.
    int pullDistance() const { return pull_; }

signals:
    void stateChanged(kelo::KeloPullRefresh::State state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setState(State state);
    void pulled(int distance);
    void released();
    void start();
    void finish(bool ok);
    void place();

    QAbstractScrollArea* area_;
    Refresh refresh_;
    int threshold_;
    int pull_ = 0;
    bool dragging_ = false;
    State state_ = State::idle;
    KeloSpinningPicture* spinner_;
    QTimer* resultTimer_;
};

}  // namespace kelo
