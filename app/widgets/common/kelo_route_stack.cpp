/*
 * Keeps a stack of full-size surfaces, each a page or a barrier with a dialog in it, under one
 * overlay that shows toasts and the loading box. Pushes go through add(), which notes the focus,
 * stacks the route and hands out a future; that future resolves when the route is popped, removed,
 * replaced or destroyed with the stack. restack() decides what shows, and guardFocus() brings
 * stray keyboard focus back to the loading layer or the top dialog. The stack also remembers which
 * surface a loading was shown over, so closing that route ends the loading.
 */
#include "widgets/common/kelo_route_stack.h"

#include "router/navigator.h"
#include "widgets/common/kelo_floating.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcRoutes, "kelo.widgets.routes")

namespace kelo {

namespace {

// A page names the part of itself where its messages belong.
constexpr const char* kToastAreaProperty = "keloToastArea";

// What holds the keyboard in `w`'s window, to be given back when a dialog or
// the loading layer over it goes: the window's own focus, kept also while
// another window (the customer display) is the active one, when the
// application's focus is elsewhere or nowhere.
QWidget* focusInWindowOf(const QWidget* w) {
    QWidget* top = w->window();
    return top ? top->focusWidget() : nullptr;
}

// Room kept between a toast and the focused field above or below it.
constexpr int kToastFieldGap = 24;

// The dimmed layer behind a dialog. It takes every tap, so nothing below
// reacts; a notice's layer is the notice alone (its mask), so a tap beside
// the notice lands on what is under it.
class DialogBarrier : public QWidget {
public:
    DialogBarrier(QWidget* dialog, const KeloDialogOptions& options, QWidget* parent)
        : QWidget(parent), dialog_(dialog), options_(options) {
        markKeloSurface(this);
        setFocusPolicy(options.letsTapsBeside ? Qt::NoFocus : Qt::ClickFocus);  // holds the focus when the dialog has no field
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(dialog, 0, options.alignment);
        if (options.letsTapsBeside) {
            // The mask is a copy of the notice's geometry, so it has to be cut again whenever the
            // layout moves or resizes the notice.
            dialog->installEventFilter(this);
            fitMask();
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_ && (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
                                   event->type() == QEvent::Show))
            fitMask();
        return QWidget::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent*) override {
        if (options_.letsTapsBeside) fitMask();
    }
    void fitMask() {
        // An empty mask would be none at all: the whole layer would take taps.
        const QRect r = dialog_ ? dialog_->geometry() : QRect();
        setMask(r.isEmpty() ? QRegion(0, 0, 1, 1) : QRegion(r));
    }
    void paintEvent(QPaintEvent*) override {
        if (options_.letsTapsBeside) return;  // the page shows as it is around the notice
        QPainter p(this);
        p.fillRect(rect(), options_.barrierColor.isValid() ? options_.barrierColor : KeloColor::barrier);
    }
    // Accepting the press keeps it from travelling on to the parent widgets and brings the
    // matching release here.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override {
        event->accept();
        if (!options_.barrierDismissible || !dialog_) return;
        // The release point decides, so a press that starts on the barrier and ends over the
        // dialog closes nothing. The test also covers clicks that the dialog itself ignored and
        // that reach the barrier as its parent.
        if (dialog_->geometry().contains(event->position().toPoint())) return;
        if (auto* stack = KeloRouteStack::of(this)) stack->removeRouteOf(dialog_);
    }

private:
    QPointer<QWidget> dialog_;
    KeloDialogOptions options_;
};

// The dark rounded box of the toast and of the loading indicator.
class DarkBox : public QWidget {
public:
    using QWidget::QWidget;
    // Painted over the box with the same painter; the loading box draws its spinner here.
    std::function<void(QPainter&)> extra;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        KeloTheme::fillRounded(p, QRectF(rect()), 6, KeloColor::toast);
        if (extra) extra(p);
    }
};

constexpr int kSpinnerSize = 36;

}  // namespace

// ---- KeloOverlayLayer

KeloOverlayLayer::KeloOverlayLayer(QWidget* parent) : QWidget(parent) {
    // The layer covers the whole stack, so it must let the mouse through; only a blocking loading
    // turns this off.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);

    auto* toast = new DarkBox(this);
    toast_ = toast;
    auto* toastLayout = new QVBoxLayout(toast_);
    toastLayout->setContentsMargins(20, 10, 20, 10);
    toastLabel_ = new QLabel(toast_);
    toastLabel_->setWordWrap(true);
    toastLabel_->setAlignment(Qt::AlignCenter);
    toastLabel_->setFont(KeloTheme::font(14));
    toastLabel_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    toastLayout->addWidget(toastLabel_);
    toast_->hide();
    toastTimer_ = new QTimer(this);
    toastTimer_->setSingleShot(true);
    connect(toastTimer_, &QTimer::timeout, this, &KeloOverlayLayer::hideToast);

    auto* box = new DarkBox(this);
    loadingBox_ = box;
    auto* loadingLayout = new QVBoxLayout(loadingBox_);
    // The top margin of 20 + 36 + 10 = 66 keeps the label clear of the ring, which is painted and
    // takes no part in the layout.
    loadingLayout->setContentsMargins(20, 20 + kSpinnerSize + 10, 20, 16);
    loadingLabel_ = new QLabel(loadingBox_);
    loadingLabel_->setAlignment(Qt::AlignCenter);
    loadingLabel_->setFont(KeloTheme::font(14));
    loadingLabel_->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    loadingLayout->addWidget(loadingLabel_);
    box->extra = [this, box](QPainter& p) {
        const QRectF ring((box->width() - kSpinnerSize) / 2.0, 20, kSpinnerSize, kSpinnerSize);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 60), 3));
        p.drawEllipse(ring);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        // drawArc() counts in sixteenths of a degree, counter-clockwise. The negative start makes
        // the arc turn clockwise: at angle 30 it starts at -480 and spans 1440, a quarter circle.
        p.drawArc(ring, -spinAngle_ * 16, 90 * 16);
    };
    loadingBox_->hide();
    spinTimer_ = new QTimer(this);
    spinTimer_->setInterval(50);
    connect(spinTimer_, &QTimer::timeout, this, [this] {
        // 30 degrees every 50 ms is one turn in 600 ms.
        spinAngle_ = (spinAngle_ + 30) % 360;
        loadingBox_->update();
    });
}

// There is one toast box: a new message replaces the text of the old one and restarts its time.
// The text must be set before place(), which measures it. A negative duration counts as 0, so the
// toast goes on the next pass of the event loop.
void KeloOverlayLayer::showToast(const QString& text, int durationMs, KeloToastPosition position) {
    toastLabel_->setText(text);
    toastPosition_ = position;
    toast_->show();
    place();
    raise();
    toastTimer_->start(std::max(0, durationMs));
}

void KeloOverlayLayer::hideToast() {
    toastTimer_->stop();
    toast_->hide();
}

// Asks for isHidden(), not isVisible(), so a toast also counts as showing while the window around
// it is hidden.
bool KeloOverlayLayer::isToastVisible() const { return !toast_->isHidden(); }
QString KeloOverlayLayer::toastText() const { return isToastVisible() ? toastLabel_->text() : QString(); }

void KeloOverlayLayer::showLoading(const QString& text) {
    // Noted only when the layer does not block yet. On a second call the layer itself holds the
    // focus, and the widget to return to would be lost.
    if (!blocksInput()) focusBefore_ = focusInWindowOf(this);
    showLoadingBox(text, true);
    // Comes after showLoadingBox() has made the layer blocking. Earlier, with a dialog on top,
    // guardFocus() would still see the dialog as the owner and pull the focus back into it.
    setFocus(Qt::OtherFocusReason);
}

int KeloOverlayLayer::showPassingLoading(const QString& text) {
    // A passing loading never replaces a blocking one; 0 tells the caller that it has nothing to
    // hide.
    if (blocksInput()) return 0;
    // The box shows; a tap, a key and the focus stay with what lies below.
    showLoadingBox(text, false);
    return mark_;
}

void KeloOverlayLayer::showLoadingBox(const QString& text, bool blocking) {
    // Each showing, blocking or not, gets a new mark, which makes the marks handed out before it
    // stale.
    ++mark_;
    loading_ = true;
    blocking_ = blocking;
    loadingLabel_->setText(text);
    loadingLabel_->setVisible(!text.isEmpty());
    setAttribute(Qt::WA_TransparentForMouseEvents, !blocking);
    setFocusPolicy(blocking ? Qt::StrongFocus : Qt::NoFocus);
    loadingBox_->show();
    spinTimer_->start();
    place();
    raise();
    update();
}

// Hides only the showing that `mark` stands for. If one caller got 4 and a later loading raised
// the mark to 5, a call with 4 returns false and the newer box stays.
bool KeloOverlayLayer::hidePassingLoading(int mark) {
    if (!loading_ || blocking_ || mark == 0 || mark != mark_) return false;
    hideLoading();
    return true;
}

// Ends either kind of loading. The flags are cleared before the focus moves, so guardFocus() no
// longer takes this layer for the owner and lets the focus return. A passing loading noted no
// focus, so nothing is given back for it.
void KeloOverlayLayer::hideLoading() {
    if (!loading_) return;
    loading_ = false;
    blocking_ = false;
    spinTimer_->stop();
    loadingBox_->hide();
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    setFocusPolicy(Qt::NoFocus);
    clearFocus();
    if (focusBefore_ && focusBefore_->isVisible()) focusBefore_->setFocus(Qt::PopupFocusReason);
    focusBefore_ = nullptr;
    update();
}

QString KeloOverlayLayer::loadingText() const { return loading_ ? loadingLabel_->text() : QString(); }

// Paints nothing, so the pages show undimmed around the boxes.
void KeloOverlayLayer::paintEvent(QPaintEvent*) {}

void KeloOverlayLayer::resizeEvent(QResizeEvent*) { place(); }

bool KeloOverlayLayer::event(QEvent* event) {
    // While loading, the layer swallows every input meant for what lies below.
    if (blocksInput()) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
                event->accept();
                return true;
            default:
                break;
        }
    }
    return QWidget::event(event);
}

// The page's named area, clipped to this layer. The whole layer serves instead when the page names
// none, or when the area is hidden, in another window or clipped to nothing. Positions go through
// global coordinates because the area is no child of this layer.
QRect KeloOverlayLayer::toastArea() const {
    auto* stack = qobject_cast<KeloRouteStack*>(parentWidget());
    QWidget* page = stack ? stack->currentPage() : nullptr;
    auto* area = page ? qobject_cast<QWidget*>(page->property(kToastAreaProperty).value<QObject*>()) : nullptr;
    if (!area || !area->isVisible() || area->window() != window()) return rect();
    const QRect r = QRect(mapFromGlobal(area->mapToGlobal(QPoint())), area->size()) & rect();
    return r.isEmpty() ? rect() : r;
}

// Stored as a QObject pointer because toastArea() reads that same type back. A null `area` returns
// the page to the whole layer.
void KeloOverlayLayer::setToastArea(QWidget* page, QWidget* area) {
    if (page) page->setProperty(kToastAreaProperty, QVariant::fromValue<QObject*>(area));
}

void KeloOverlayLayer::place() {
    // One line as long as it fits into three fifths of the screen, then wrapped.
    const int maxWidth = std::max(120, width() * 3 / 5);
    // With a layer 1000 wide the box may take 600 and the label 560, the layout margins taking 20
    // on each side. A text 300 wide gets a label of 302; one of 900 gets 560 and wraps.
    toastLabel_->setFixedWidth(std::min(keloTextWidth(toastLabel_->font(), toastLabel_->text()) + 2, maxWidth - 40));
    toast_->adjustSize();
    const QSize t = toast_->size();
    const QRect area = toastArea();
    // QRect::bottom() is the last row inside, hence the + 1. In an area from 0 with height 800, a
    // toast 40 high goes to 800 - 40 - 80 = 680 at the bottom, or to 380 in the middle.
    int y = toastPosition_ == KeloToastPosition::bottom ? area.bottom() + 1 - t.height() - area.height() / 10
                                                      : area.top() + (area.height() - t.height()) / 2;
    // The message never hides the field that the cashier is correcting: it
    // moves below the field, or above it when there is no room below.
    if (QWidget* f = QApplication::focusWidget(); f && f->isVisible() && parentWidget() &&
                                                 parentWidget()->isAncestorOf(f) && f->window() == window()) {
        // The gap is made part of the field's rectangle, so the tests below need no further
        // allowance. A field at 400, 40 high, becomes rows 376 to 463; a toast that would overlap
        // it moves to 464, which is 24 below the field's end.
        const QRect field = QRect(mapFromGlobal(f->mapToGlobal(QPoint())), f->size()).adjusted(0, -kToastFieldGap, 0,
                                                                                                 kToastFieldGap);
        // A field too tall for either (a dialog's barrier holds the focus when
        // the dialog has no field of its own) leaves it where it was, on screen.
        if (QRect(area.left(), y, area.width(), t.height()).intersects(field)) {
            if (field.bottom() + 1 + t.height() <= area.bottom())
                y = field.bottom() + 1;
            else if (field.top() - t.height() >= area.top())
                y = field.top() - t.height();
        }
    }
    toast_->move(area.left() + (area.width() - t.width()) / 2, y);

    loadingLabel_->setFixedWidth(
        std::min(keloTextWidth(loadingLabel_->font(), loadingLabel_->text()) + 2, maxWidth - 40));
    loadingBox_->adjustSize();
    // At least 100 by 100, however short the text, and centred on the whole layer rather than on
    // the toast area.
    const QSize l = loadingBox_->size().expandedTo(QSize(100, 100));
    loadingBox_->resize(l);
    loadingBox_->move((width() - l.width()) / 2, (height() - l.height()) / 2);
}

// ---- KeloRouteStack

KeloRouteStack::KeloRouteStack(QWidget* parent) : QWidget(parent), overlay_(new KeloOverlayLayer(this)) {
    // The signal reports focus changes in the whole application; guardFocus() drops those outside
    // this stack.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { guardFocus(now); });
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KeloColor::white);
    setPalette(pal);
    overlay_->setGeometry(rect());
}

KeloRouteStack::~KeloRouteStack() {
    // Whoever waits on a route hears that it ended.
    std::vector<Route> routes;
    // Emptied before anything is resolved, so a waiter that calls back into the stack does not
    // disturb the loop.
    routes.swap(routes_);
    for (Route& r : routes) r.done.resolve(QVariant());
}

Future<QVariant> KeloRouteStack::add(Route route) {
    // setParent() hides the widget; restack() below shows it.
    route.surface->setParent(this);
    route.surface->setGeometry(rect());
    // Read before restack() and focusInto(), which may move the focus that is to be restored
    // later.
    route.focusBefore = focusInWindowOf(this);
    Future<QVariant> f = route.done.future();
    // A notice that lets taps beside it leaves the keyboard where it was.
    const bool dialog = route.dialog && !route.tapsBeside;
    // Taken, like the future above, before the route is moved into the list.
    QWidget* surface = route.surface;
    routes_.push_back(std::move(route));
    restack();
    if (dialog) focusInto(surface);
    emit routesChanged();
    return f;
}

Future<QVariant> KeloRouteStack::pushPage(QWidget* page, const QString& name, const QVariant& arguments) {
    // A null page is replaced by an empty one, so a page route starts out with a surface.
    if (!page) page = new QWidget;
    markKeloSurface(page);
    return add(Route{page, page, name, arguments, false, {}});
}

// The old routes are taken out first, so restack() handles the new page alone, and are discarded
// only once it is in place. Their waiters get an empty QVariant and find the new page as the
// current one.
Future<QVariant> KeloRouteStack::pushPageAndRemoveAll(QWidget* page, const QString& name,
                                                      const QVariant& arguments) {
    std::vector<Route> old;
    old.swap(routes_);
    Future<QVariant> f = pushPage(page, name, arguments);
    for (Route& r : old) discard(r, QVariant());
    return f;
}

Future<QVariant> KeloRouteStack::pushDialog(QWidget* dialog, const KeloDialogOptions& options) {
    auto* barrier = new DialogBarrier(dialog, options, this);
    // The barrier is the surface that is shown and deleted; the dialog is the content inside it.
    return add(Route{barrier, dialog, {}, {}, true, options.letsTapsBeside, {}});
}

bool KeloRouteStack::canPop() const { return routes_.size() > 1; }

// Expects a route already taken out of routes_. It is hidden at once but deleted later, because
// the call can come from an event handler of the surface itself, as when a tap on the barrier
// closes its dialog.
void KeloRouteStack::discard(Route& route, const QVariant& result) {
    if (loadingOwner_ && route.surface == loadingOwner_) hideLoading();
    if (route.surface) {
        route.surface->hide();
        route.surface->deleteLater();
    }
    route.done.resolve(result);
}

// Refuses when one route is left, so the stack is never popped empty.
bool KeloRouteStack::pop(const QVariant& result) {
    if (!canPop()) return false;
    Route r = std::move(routes_.back());
    routes_.pop_back();
    discard(r, result);
    restack();
    // Only after restack(): a page covered by the popped one was hidden until then, and
    // isVisible() would have refused it.
    if (r.focusBefore && r.focusBefore->isVisible()) r.focusBefore->setFocus(Qt::PopupFocusReason);
    emit routesChanged();
    return true;
}

// Finds the route whose surface is `w` or contains it, so a widget inside a dialog can name its
// own route, at whatever depth.
bool KeloRouteStack::removeRouteOf(const QWidget* w, const QVariant& result) {
    for (auto it = routes_.begin(); it != routes_.end(); ++it) {
        const QWidget* s = it->surface;
        if (!s || !(s == w || s->isAncestorOf(w))) continue;
        if (routes_.size() == 1) return false;  // the last page stays
        // Worked out before erase() makes the iterator invalid. The focus goes back only from the
        // top route; closing a covered one must not take it from the routes above.
        const bool wasTop = std::next(it) == routes_.end();
        Route r = std::move(*it);
        routes_.erase(it);
        discard(r, result);
        restack();
        if (wasTop && r.focusBefore && r.focusBefore->isVisible()) r.focusBefore->setFocus(Qt::PopupFocusReason);
        emit routesChanged();
        return true;
    }
    return false;
}

// Closes the dialog around `w` only while some route, even a notice, lies above it. A page or the
// top route is left alone and gives false.
bool KeloRouteStack::closeCoveredDialogOf(const QWidget* w, const QVariant& result) {
    for (auto it = routes_.begin(); it != routes_.end(); ++it) {
        const QWidget* s = it->surface;
        if (!s || !(s == w || s->isAncestorOf(w))) continue;
        if (!it->dialog || std::next(it) == routes_.end()) return false;
        return removeRouteOf(w, result);
    }
    return false;
}

int KeloRouteStack::dialogCount() const {
    return int(std::count_if(routes_.begin(), routes_.end(), [](const Route& r) { return r.dialog; }));
}

// Dialogs are pushed without a name, so the nearest page below them answers here, as in the two
// lookups that follow.
QString KeloRouteStack::currentRouteName() const {
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it)
        if (!it->dialog) return it->name;
    return {};
}

QVariant KeloRouteStack::currentRouteArguments() const {
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it)
        if (!it->dialog) return it->arguments;
    return {};
}

QWidget* KeloRouteStack::currentPage() const {
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it)
        if (!it->dialog) return it->content;
    return nullptr;
}

// Unlike currentPage() this counts dialogs too, and returns the dialog itself rather than its
// barrier.
QWidget* KeloRouteStack::topRoute() const { return routes_.empty() ? nullptr : routes_.back().content.data(); }

void KeloRouteStack::restack() {
    // Everything from the top page upwards shows; the pages below it wait hidden.
    int topPage = -1;
    for (int i = int(routes_.size()) - 1; i >= 0; --i)
        if (!routes_[i].dialog) {
            topPage = i;
            break;
        }
    for (int i = 0; i < int(routes_.size()); ++i) {
        QWidget* s = routes_[i].surface;
        if (!s) continue;
        // For page, dialog, page, dialog the top page is 2: routes 0 and 1 hide, 2 and 3 show.
        // With no page the index stays -1 and all of them show. Raising them from the bottom up
        // rebuilds the order on screen.
        s->setVisible(i >= topPage);
        s->raise();
    }
    // Last, so that toasts and loading stay above the newest route.
    overlay_->raise();
}

// The widget that must keep the keyboard, or null when the focus may go where it likes: over a
// bare page, or a page with nothing but notices above it.
QWidget* KeloRouteStack::focusOwner() const {
    if (overlay_->blocksInput()) return overlay_;
    // The top dialog below any notices that let the page go on taking input.
    for (auto it = routes_.rbegin(); it != routes_.rend(); ++it) {
        if (!it->dialog) return nullptr;
        if (!it->tapsBeside) return it->surface;
    }
    return nullptr;
}

void KeloRouteStack::focusInto(QWidget* area) {
    // The first widget of the area that takes focus, else the area itself.
    for (QWidget* w = area->nextInFocusChain(); w && w != area; w = w->nextInFocusChain()) {
        // The focus chain is a ring through the whole window, so the search ends at the first
        // widget outside the area.
        if (!area->isAncestorOf(w)) break;
        // Widgets that take focus by click alone are passed over.
        if (w->focusPolicy() & Qt::TabFocus && w->isVisibleTo(area) && w->isEnabled()) {
            w->setFocus(Qt::PopupFocusReason);
            return;
        }
    }
    area->setFocus(Qt::PopupFocusReason);
}

// Focus lost altogether or gone to another window is left alone. focusInto() sets off this handler
// again, which then stops at the second test because the focus is inside the owner.
void KeloRouteStack::guardFocus(QWidget* now) {
    QWidget* owner = focusOwner();
    if (!owner || !now || !isAncestorOf(now)) return;
    if (now == owner || owner->isAncestorOf(now)) return;
    focusInto(owner);
}

void KeloRouteStack::resizeEvent(QResizeEvent*) {
    // No layout holds the surfaces, so each is sized by hand, hidden pages included, and has the
    // right size when it shows again.
    for (const Route& r : routes_)
        if (r.surface) r.surface->setGeometry(rect());
    overlay_->setGeometry(rect());
}

void KeloRouteStack::showToast(const QString& text, int durationMs, KeloToastPosition position) {
    overlay_->showToast(text, durationMs, position);
}

void KeloRouteStack::showLoading(const QString& text) {
    // The surface on top now owns the loading; discard() compares against it.
    loadingOwner_ = routes_.empty() ? nullptr : routes_.back().surface.data();
    overlay_->showLoading(text);
}

void KeloRouteStack::hideLoading() {
    loadingOwner_ = nullptr;
    overlay_->hideLoading();
}

int KeloRouteStack::showPassingLoading(const QString& text) {
    const int mark = overlay_->showPassingLoading(text);
    // With mark 0 a blocking loading is already up and keeps its owner.
    if (mark) loadingOwner_ = routes_.empty() ? nullptr : routes_.back().surface.data();
    return mark;
}

void KeloRouteStack::hidePassingLoading(int mark) {
    // A stale mark hides nothing, so the owner of the loading still showing is kept.
    if (overlay_->hidePassingLoading(mark)) loadingOwner_ = nullptr;
}

// Starts at `w` itself and returns the nearest stack upwards, or null when there is none.
KeloRouteStack* KeloRouteStack::of(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (auto* s = qobject_cast<KeloRouteStack*>(const_cast<QWidget*>(p))) return s;
    return nullptr;
}

// Null when the global navigator is not a KeloRouteStack.
KeloRouteStack* KeloRouteStack::primary() { return dynamic_cast<KeloRouteStack*>(Global::navigator()); }

}  // namespace kelo

#include "moc_kelo_route_stack.cpp"
