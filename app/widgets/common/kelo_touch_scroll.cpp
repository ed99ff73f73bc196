#include "widgets/common/kelo_touch_scroll.h"
#include "widgets/common/kelo_theme.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QScroller>
#include <QScrollerProperties>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace kelo {

namespace {

constexpr int kIndicatorMargin = 2;
constexpr int kIndicatorMinLength = 24;
constexpr int kIndicatorLingerMs = 700;
const QColor kIndicatorColor = QColor::fromRgba(0x66000000);

// A wheel turned over an area that cannot move in the wheel's direction (a
// table that only scrolls sideways inside a page) scrolls what holds it.
class TouchScrollWheelPassOn : public QObject {
public:
    explicit TouchScrollWheelPassOn(QAbstractScrollArea* area) : QObject(area), area_(area) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Wheel) return false;
        auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint d = wheel->angleDelta();
        QScrollBar* bar = qAbs(d.x()) > qAbs(d.y()) ? area_->horizontalScrollBar() : area_->verticalScrollBar();
        if (bar->maximum() > bar->minimum()) return false;
        // A wheel event sent on does not travel up by itself: offer it to
        // each holder in turn until one scrolls.
        for (QWidget* holder = area_->parentWidget(); holder; holder = holder->parentWidget()) {
            const QPointF at = holder->mapFromGlobal(wheel->globalPosition());
            QWheelEvent passed(at, wheel->globalPosition(), wheel->pixelDelta(), d, wheel->buttons(),
                               wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source());
            passed.setAccepted(false);
            QCoreApplication::sendEvent(holder, &passed);
            if (passed.isAccepted() || holder->isWindow()) break;
        }
        return true;
    }

private:
    QAbstractScrollArea* area_;
};

// The widget the last left press went to, for every touch-scrolled area:
// the scroller hands the press on at once and, once the finger drags, this
// takes it back from that widget.
class TouchScrollPressTracker : public QObject {
public:
    static TouchScrollPressTracker& instance() {
        static auto* tracker = [] {
            auto* t = new TouchScrollPressTracker(QCoreApplication::instance());
            QCoreApplication::instance()->installEventFilter(t);
            return t;
        }();
        return *tracker;
    }

    // A drag took over in `viewport`: a press held by a widget inside it is
    // let go far off the widget, so it shows no pressed look and no click.
    void cancelIn(QWidget* viewport) {
        QWidget* target = target_;
        if (!target || !viewport->isAncestorOf(target)) return;
        target_ = nullptr;
        const QPointF away(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
        QMouseEvent release(QEvent::MouseButtonRelease, away, away, away, Qt::LeftButton,
                            QGuiApplication::mouseButtons() & ~Qt::LeftButton, QGuiApplication::keyboardModifiers());
        // Straight to the widget: sent through the application, the
        // scroller's own gesture would take it for the finger lifting and
        // end the drag it just started.
        static_cast<QObject*>(target)->event(&release);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease) return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !watched->isWidgetType()) return false;
        if (type == QEvent::MouseButtonPress) target_ = static_cast<QWidget*>(watched);
        else if (watched == target_) target_ = nullptr;
        return false;
    }

private:
    using QObject::QObject;
    QPointer<QWidget> target_;
};

}  // namespace

void keloTouchScroll(QAbstractScrollArea* area) {
    if (!area || area->property("keloTouchScroll").toBool()) return;
    area->setProperty("keloTouchScroll", true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QScroller::grabGesture(area->viewport(), QScroller::LeftMouseButtonGesture);
    QScroller* scroller = QScroller::scroller(area->viewport());
    QScrollerProperties props = scroller->scrollerProperties();
    // A short list does not bounce sideways, and a table that fits does not
    // move at all.
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootWhenScrollable));
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootWhenScrollable));
    // A press reaches the content at once, so a button under the finger
    // looks pressed as it is touched; the scroller would otherwise hold it
    // back for a while in case it turns into a drag. A drag past the start
    // distance still takes over: the scroller then lets the press go away
    // from the button, which therefore is not clicked.
    props.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0);
    scroller->setScrollerProperties(props);
    TouchScrollPressTracker::instance();
    QWidget* viewport = area->viewport();
    // The scroller takes the area's range when the finger goes down and keeps
    // it until the list rests; content that grows meanwhile (an answer's
    // rows, a table laid out wider) would stay out of reach of this drag and
    // of every drag that catches the list still gliding. A finger that only
    // rests may still be a tap, which a fresh range would end: its range is
    // taken afresh once it drags.
    QObject::connect(scroller, &QScroller::stateChanged, viewport, [viewport, scroller](QScroller::State state) {
        if (state != QScroller::Dragging) return;
        TouchScrollPressTracker::instance().cancelIn(viewport);
        scroller->resendPrepareEvent();
    });
    auto rangeChanged = [scroller] {
        if (scroller->state() == QScroller::Dragging || scroller->state() == QScroller::Scrolling)
            scroller->resendPrepareEvent();
    };
    QObject::connect(area->horizontalScrollBar(), &QScrollBar::rangeChanged, scroller, rangeChanged);
    QObject::connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, scroller, rangeChanged);
    area->viewport()->installEventFilter(new TouchScrollWheelPassOn(area));
    new KeloScrollIndicator(area, Qt::Vertical);
    new KeloScrollIndicator(area, Qt::Horizontal);
}

KeloScrollIndicator::KeloScrollIndicator(QAbstractScrollArea* area, Qt::Orientation orientation)
    : QWidget(area), area_(area), orientation_(orientation), hideTimer_(new QTimer(this)) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
    hideTimer_->setSingleShot(true);
    hideTimer_->setInterval(kIndicatorLingerMs);
    connect(hideTimer_, &QTimer::timeout, this, &QWidget::hide);
    connect(bar(), &QScrollBar::valueChanged, this, &KeloScrollIndicator::flash);
    area->installEventFilter(this);
}

QScrollBar* KeloScrollIndicator::bar() const {
    return orientation_ == Qt::Vertical ? area_->verticalScrollBar() : area_->horizontalScrollBar();
}

bool KeloScrollIndicator::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_ && event->type() == QEvent::Resize) place();
    return false;
}

void KeloScrollIndicator::place() {
    const QRect r = area_->rect();
    if (orientation_ == Qt::Vertical)
        setGeometry(r.right() + 1 - thickness - kIndicatorMargin, r.top(), thickness, r.height());
    else
        setGeometry(r.left(), r.bottom() + 1 - thickness - kIndicatorMargin, r.width(), thickness);
}

void KeloScrollIndicator::flash() {
    if (bar()->maximum() <= bar()->minimum()) return;
    place();
    raise();
    show();
    update();
    hideTimer_->start();
}

void KeloScrollIndicator::paintEvent(QPaintEvent*) {
    QScrollBar* b = bar();
    const int range = b->maximum() - b->minimum();
    if (range <= 0) return;
    const int track = orientation_ == Qt::Vertical ? height() : width();
    const qreal page = b->pageStep();
    const int length = qBound(kIndicatorMinLength, int(track * page / (range + page)), track);
    const int start = int((track - length) * qreal(b->value() - b->minimum()) / range);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kIndicatorColor);
    const QRectF thumb = orientation_ == Qt::Vertical ? QRectF(0, start, thickness, length)
                                                      : QRectF(start, 0, length, thickness);
    p.drawRoundedRect(thumb, thickness / 2.0, thickness / 2.0);
}

KeloRowPosition::KeloRowPosition(QAbstractScrollArea* area, const QColor& color)
    : QWidget(area), area_(area), color_(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QScrollBar* bar = area->horizontalScrollBar();
    connect(bar, &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    connect(bar, &QScrollBar::rangeChanged, this, &KeloRowPosition::place);
    area->installEventFilter(this);
    place();
}

void KeloRowPosition::place() {
    const QRect vp = area_->viewport()->geometry();
    setGeometry(vp.x(), vp.bottom() + 1 - thickness, vp.width(), thickness);
    setVisible(area_->horizontalScrollBar()->maximum() > 0);
    raise();
    update();
}

bool KeloRowPosition::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_ && event->type() == QEvent::Resize) place();
    return false;
}

void KeloRowPosition::paintEvent(QPaintEvent*) {
    const QScrollBar* bar = area_->horizontalScrollBar();
    const int content = bar->maximum() + bar->pageStep();
    if (bar->maximum() <= 0 || content <= 0) return;
    const qreal length = std::max<qreal>(24, qreal(width()) * bar->pageStep() / content);
    const qreal x = (width() - length) * bar->value() / bar->maximum();
    QPainter p(this);
    KeloTheme::fillRounded(p, QRectF(x, 0, length, height()), 1.5, color_);
}

}  // namespace kelo

#include "moc_kelo_touch_scroll.cpp"
