#include "widgets/common/kelo_scaffold.h"

#include "widgets/common/kelo_floating.h"
#include "widgets/common/kelo_theme.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVBoxLayout>
#include <QWindow>

namespace kelo {

namespace {

constexpr int kSlideMs = 250;

// The dimmed layer under an open drawer; a tap on it closes the drawer.
class Scrim : public QWidget {
public:
    explicit Scrim(KeloScaffold* scaffold) : QWidget(scaffold), scaffold_(scaffold) { hide(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), KeloColor::barrier);
    }
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        scaffold_->closeDrawer();
        scaffold_->closeEndDrawer();
    }

private:
    KeloScaffold* scaffold_;
};

// The swipe from the left edge that opens the left drawer, and the swipe
// back that closes it. It watches the window's own mouse events, ahead of
// the widgets and the scrolling areas under the finger (a list's touch
// scroller would otherwise hold the press back or take the drag): a press
// at the edge that then moves to the right past the touch slop, more across
// than up or down, opens the drawer; a press on the open drawer or the
// dimmed page beside it that moves so to the left closes it. The widget
// under the press then gets its release far outside itself, so it takes no
// tap, and the rest of that drag goes nowhere.
class DrawerEdgeSwipe : public QObject {
public:
    DrawerEdgeSwipe(KeloScaffold* scaffold, QWidget* scrim) : QObject(scaffold), scaffold_(scaffold), scrim_(scrim) {}

    void watch(QWindow* window) {
        if (window == window_) return;
        if (window_) window_->removeEventFilter(this);
        window_ = window;
        state_ = State::idle;
        if (window) window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (sending_) return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(event);
            state_ = State::idle;
            if (e->button() != Qt::LeftButton || e->buttons() != Qt::LeftButton) return false;
            const QPoint at = e->globalPosition().toPoint();
            if (atEdge(at)) state_ = State::opening;
            else if (onOpenDrawer(at)) state_ = State::closing;
            start_ = at;
            return false;
        }
        case QEvent::MouseMove: {
            if (state_ == State::taken) return true;
            if (state_ == State::idle) return false;
            auto* e = static_cast<QMouseEvent*>(event);
            const QPoint d = e->globalPosition().toPoint() - start_;
            // Along the swipe's own direction: to the right opens, to the left closes.
            const int along = state_ == State::opening ? d.x() : -d.x();
            if (along > KeloScaffold::touchSlop && along > qAbs(d.y())) {
                const bool open = state_ == State::opening;
                state_ = State::taken;
                cancelPress(e);
                if (open) scaffold_->openDrawer();
                else scaffold_->closeDrawer();
                return true;
            }
            if (qAbs(d.y()) > KeloScaffold::touchSlop || along < -KeloScaffold::touchSlop) state_ = State::idle;
            return false;
        }
        case QEvent::MouseButtonRelease: {
            const bool swallow = state_ == State::taken;
            state_ = State::idle;
            return swallow;
        }
        default: return false;
        }
    }

private:
    enum class State { idle, opening, closing, taken };

    // Where this page is what the finger touches: not under a page above
    // it, a dialog's barrier or the loading layer.
    QWidget* pageHit(QPoint global) const {
        QWidget* top = scaffold_->window();
        QWidget* hit = top->childAt(top->mapFromGlobal(global));
        return hit && (hit == scaffold_ || scaffold_->isAncestorOf(hit)) ? hit : nullptr;
    }

    bool onOpenDrawer(QPoint global) const {
        QWidget* drawer = scaffold_->drawer();
        if (!drawer || !scaffold_->isDrawerOpen() || !scaffold_->isVisible()) return false;
        // The drawer itself or the dimmed page beside it, which lies over the body.
        QWidget* hit = pageHit(global);
        return hit && (hit == drawer || drawer->isAncestorOf(hit) || hit == scrim_);
    }

    bool atEdge(QPoint global) const {
        if (!scaffold_->drawer() || scaffold_->isDrawerOpen() || !scaffold_->isVisible()) return false;
        const QPoint local = scaffold_->mapFromGlobal(global);
        if (local.x() < 0 || local.x() >= KeloScaffold::edgeSwipeWidth || !scaffold_->rect().contains(local))
            return false;
        QWidget* hit = pageHit(global);
        if (!hit) return false;
        // A frame with a drawer inside this one takes its own edge.
        for (QWidget* w = hit; w && w != scaffold_; w = w->parentWidget())
            if (auto* inner = qobject_cast<KeloScaffold*>(w); inner && inner->drawer()) return false;
        return true;
    }

    // The press goes on as a release far away: no tap, no scroll left held.
    void cancelPress(const QMouseEvent* e) {
        const QPointF away(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
        QMouseEvent release(QEvent::MouseButtonRelease, away, away, away, Qt::LeftButton, Qt::NoButton,
                            e->modifiers(), e->pointingDevice());
        sending_ = true;
        QCoreApplication::sendEvent(window_, &release);
        sending_ = false;
    }

    KeloScaffold* scaffold_;
    QWidget* scrim_;
    QPointer<QWindow> window_;
    State state_ = State::idle;
    QPoint start_;
    bool sending_ = false;
};

}  // namespace

KeloScaffold::KeloScaffold(QWidget* body, QWidget* parent)
    : QWidget(parent), column_(new QVBoxLayout(this)), scrim_(new Scrim(this)) {
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    // The badges and tips of the page inside live in the frame, under the
    // drawers and their dimmed layer, which slide over them.
    markKeloSurface(this);
    markKeloCompanionCover(scrim_);
    setBody(body);
}

void KeloScaffold::setBody(QWidget* body) {
    if (body_ == body) return;
    if (body_) body_->deleteLater();
    body_ = body;
    if (body) column_->addWidget(body, 1);
    scrim_->raise();
    // A body set while a drawer shows (a page rebuilt under its drawer) stays below it.
    for (QWidget* d : {drawer_.data(), endDrawer_.data()})
        if (d && d->isVisible()) d->raise();
}

void KeloScaffold::setAppBar(QWidget* appBar) {
    if (appBar_ == appBar) return;
    if (appBar_) appBar_->deleteLater();
    appBar_ = appBar;
    if (appBar) column_->insertWidget(0, appBar, 0);
}

void KeloScaffold::setBackgroundColor(const QColor& color) {
    background_ = color;
    update();
}

void KeloScaffold::install(QPointer<QWidget>& slot, bool& open, QWidget* drawer) {
    if (slot && slot != drawer) slot->deleteLater();
    slot = drawer;
    open = false;
    if (drawer) {
        drawer->setParent(this);
        markKeloCompanionCover(drawer);
        drawer->hide();
    }
}

void KeloScaffold::setDrawer(QWidget* drawer) { install(drawer_, drawerOpen_, drawer); }
void KeloScaffold::setEndDrawer(QWidget* endDrawer) { install(endDrawer_, endDrawerOpen_, endDrawer); }

void KeloScaffold::openDrawer() { slide(false, true); }
void KeloScaffold::closeDrawer() { slide(false, false); }
void KeloScaffold::openEndDrawer() { slide(true, true); }
void KeloScaffold::closeEndDrawer() { slide(true, false); }

QRect KeloScaffold::drawerRect(bool end, bool open) const {
    QWidget* d = end ? endDrawer_ : drawer_;
    if (!d) return {};
    const int w = std::min(width(), d->sizeHint().width() > 0 ? d->sizeHint().width() : d->width());
    const int x = end ? (open ? width() - w : width()) : (open ? 0 : -w);
    return QRect(x, 0, w, height());
}

void KeloScaffold::slide(bool end, bool open) {
    QWidget* d = end ? endDrawer_ : drawer_;
    bool& state = end ? endDrawerOpen_ : drawerOpen_;
    if (!d || state == open) return;
    state = open;
    QPropertyAnimation*& anim = end ? endDrawerAnim_ : drawerAnim_;
    if (!anim) {
        anim = new QPropertyAnimation(d, "geometry", this);
        anim->setDuration(kSlideMs);
        anim->setEasingCurve(QEasingCurve::OutCubic);
        connect(anim, &QPropertyAnimation::finished, this, [this, end] {
            const bool isOpen = end ? endDrawerOpen_ : drawerOpen_;
            QWidget* w = end ? endDrawer_ : drawer_;
            if (!isOpen && w) w->hide();
            scrim_->setVisible(drawerOpen_ || endDrawerOpen_);
            if (!isOpen && !end) emit drawerClosed();
        });
    }
    anim->stop();
    anim->setTargetObject(d);
    if (open) {
        d->setGeometry(drawerRect(end, false));
        scrim_->setGeometry(rect());
        scrim_->show();
        scrim_->raise();
        d->show();
        d->raise();
    }
    anim->setStartValue(d->geometry());
    anim->setEndValue(drawerRect(end, open));
    anim->start();
    if (end)
        emit endDrawerChanged(open);
    else
        emit drawerChanged(open);
}

void KeloScaffold::placeDrawers() {
    scrim_->setGeometry(rect());
    if (drawer_ && drawer_->isVisible() && !(drawerAnim_ && drawerAnim_->state() == QAbstractAnimation::Running))
        drawer_->setGeometry(drawerRect(false, drawerOpen_));
    if (endDrawer_ && endDrawer_->isVisible() &&
        !(endDrawerAnim_ && endDrawerAnim_->state() == QAbstractAnimation::Running))
        endDrawer_->setGeometry(drawerRect(true, endDrawerOpen_));
}

void KeloScaffold::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window a page is shown in exists only once it shows.
    if (!edgeSwipe_) edgeSwipe_ = new DrawerEdgeSwipe(this, scrim_);
    static_cast<DrawerEdgeSwipe*>(edgeSwipe_)->watch(window()->windowHandle());
}

void KeloScaffold::resizeEvent(QResizeEvent*) { placeDrawers(); }

void KeloScaffold::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), background_.isValid() ? background_ : KeloColor::white);
}

KeloScaffold* KeloScaffold::of(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto* s = qobject_cast<KeloScaffold*>(const_cast<QWidget*>(p))) return s;
    return nullptr;
}

}  // namespace kelo

#include "moc_kelo_scaffold.cpp"
