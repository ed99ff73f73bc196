#include "widgets/common/kelo_drag_reorder.h"

#include "widgets/common/kelo_theme.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QScroller>
#include <QTimer>

#include <algorithm>

namespace kelo {

namespace {

constexpr int kDragShadow = 8;         // room around the lifted picture for its shadow
constexpr int kDragMarkerThickness = 3;
constexpr int kDragScrollStep = 16;    // most pixels per tick
constexpr int kDragScrollTickMs = 16;
const QColor kDragVeil = QColor::fromRgba(0xB3FFFFFF);  // white at 70 %

// A plain patch of colour over the list that lets every touch through.
QWidget* dragReorderPatch(QWidget* container, const QString& name, const QColor& color) {
    auto* patch = new QWidget(container);
    patch->setObjectName(name);
    patch->setAttribute(Qt::WA_TransparentForMouseEvents);
    patch->setAutoFillBackground(true);
    QPalette pal = patch->palette();
    pal.setColor(QPalette::Window, color);
    patch->setPalette(pal);
    patch->hide();
    return patch;
}

// The helper whose item took the press now. The press travels from the
// innermost widget outwards, so when reorderable lists nest, the innermost
// item's helper sees it first and the outer ones leave it.
QPointer<KeloDragReorder> dragReorderClaim;

}  // namespace

// The lifted item: its picture with a shadow, above everything in the
// window, holding the mouse until the finger lifts.
class KeloDragReorderProxy : public QWidget {
public:
    KeloDragReorderProxy(KeloDragReorder* owner, const QPixmap& picture, QWidget* window)
        : QWidget(window), owner_(owner), picture_(picture) {
        setObjectName(QStringLiteral("keloDragReorderProxy"));
        setAttribute(Qt::WA_NoSystemBackground);
        // It follows the finger, to the window's edge and past it.
        setProperty("keloOverhangs", true);
        const QSize size = picture.deviceIndependentSize().toSize();
        resize(size.width() + 2 * kDragShadow, size.height() + 2 * kDragShadow);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const QRectF body = rect().adjusted(kDragShadow, kDragShadow, -kDragShadow, -kDragShadow);
        for (int i = kDragShadow; i > 0; i -= 2) {
            p.setBrush(QColor(0, 0, 0, 10));
            p.drawRoundedRect(body.adjusted(-i, -i + 3, i, i + 3), 4 + i, 4 + i);
        }
        // Items often leave their ground to the list; the picture gets a white one.
        p.setBrush(KeloColor::white);
        p.drawRoundedRect(body, 4, 4);
        p.setOpacity(0.95);
        p.drawPixmap(body.topLeft(), picture_);
        p.setOpacity(1);
        p.setPen(QPen(KeloColor::accent, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        if (owner_) owner_->follow(event->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (owner_) owner_->drop(event->globalPosition().toPoint());
    }
    // A press while lifted (the release went astray) puts the item down there.
    void mousePressEvent(QMouseEvent* event) override {
        if (owner_) owner_->drop(event->globalPosition().toPoint());
    }

private:
    QPointer<KeloDragReorder> owner_;
    QPixmap picture_;
};

KeloDragReorder::KeloDragReorder(QWidget* container, Arrangement arrangement, Move onMove)
    : QObject(container),
      container_(container),
      arrangement_(arrangement),
      onMove_(std::move(onMove)),
      longPress_(new QTimer(this)),
      scrollTimer_(new QTimer(this)) {
    longPress_->setSingleShot(true);
    longPress_->setInterval(longPressMs);
    connect(longPress_, &QTimer::timeout, this, &KeloDragReorder::beginDrag);
    scrollTimer_->setInterval(kDragScrollTickMs);
    connect(scrollTimer_, &QTimer::timeout, this, &KeloDragReorder::autoScroll);
}

KeloDragReorder::~KeloDragReorder() {
    if (dragging_) endDrag();
    // The picture lives in the window, which outlasts the list.
    delete proxy_.data();
    if (dragReorderClaim == this) dragReorderClaim = nullptr;
}

void KeloDragReorder::addItem(QWidget* item) {
    if (!item) return;
    items_.append(item);
    item->installEventFilter(this);
}

QList<QWidget*> KeloDragReorder::items() const {
    QList<QWidget*> out;
    for (const auto& item : items_) out.append(item.data());
    return out;
}

QWidget* KeloDragReorder::proxy() const { return proxy_.data(); }

int KeloDragReorder::targetFor(Arrangement arrangement, const QList<QRect>& rects, int from, QPoint point) {
    int before = 0;
    for (int k = 0; k < rects.size(); ++k) {
        if (k == from) continue;
        const QRect& r = rects[k];
        const bool passed = arrangement == Arrangement::column
                                ? r.center().y() < point.y()
                                : point.y() > r.bottom() || (point.y() >= r.top() && point.x() > r.center().x());
        if (passed) ++before;
    }
    return before;
}

bool KeloDragReorder::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint global = mouse->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress) {
        if (dragging_ || mouse->button() != Qt::LeftButton) return false;
        // An inner list took this very press on its way out.
        if (dragReorderClaim && dragReorderClaim != this && dragReorderClaim->pressed_ &&
            dragReorderClaim->pressGlobal_ == global)
            return false;
        if (dragReorderClaim && dragReorderClaim != this) dragReorderClaim->cancelPress();
        dragReorderClaim = this;
        pressed_ = qobject_cast<QWidget*>(watched);
        pressGlobal_ = global;
        longPress_->start();
        return false;
    }
    if (!pressed_ || dragging_) return false;
    // The finger moved on (a scroll) or lifted (a tap): no long press. A
    // scroll area that takes over sends a release far away, too.
    if (type == QEvent::MouseButtonRelease || (global - pressGlobal_).manhattanLength() > pressSlop) cancelPress();
    return false;
}

void KeloDragReorder::cancelPress() {
    longPress_->stop();
    pressed_ = nullptr;
    if (dragReorderClaim == this) dragReorderClaim = nullptr;
}

QRect KeloDragReorder::rectOf(QWidget* item) const {
    if (!item || !container_) return {};
    return QRect(item->mapTo(container_, QPoint(0, 0)), item->size());
}

void KeloDragReorder::beginDrag() {
    QPointer<QWidget> item = pressed_;
    cancelPress();
    if (!item || !container_ || !item->isVisible()) return;
    from_ = -1;
    rects_.clear();
    for (int k = 0; k < items_.size(); ++k) {
        if (items_[k] == item) from_ = k;
        rects_.append(rectOf(items_[k]));
    }
    if (from_ < 0) return;
    QWidget* window = item->window();
    const QPoint inItem = item->mapFromGlobal(pressGlobal_);

    // Whatever under the finger took the press lets go of it without a tap.
    QWidget* under = item->childAt(inItem);
    QWidget* target = under ? under : item.data();
    const QPointF far(-QWIDGETSIZE_MAX, -QWIDGETSIZE_MAX);
    QMouseEvent letGo(QEvent::MouseButtonRelease, far, far, far, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &letGo);
    if (!item || !container_) return;

    // The areas around stop following this finger (they follow the next one).
    for (QWidget* w = item; w; w = w->parentWidget())
        if (QScroller::hasScroller(w)) QScroller::scroller(w)->stop();

    const QPixmap picture = item->grab();
    auto* proxy = new KeloDragReorderProxy(this, picture, window);
    proxy_ = proxy;
    grabOffset_ = inItem + QPoint(kDragShadow, kDragShadow);
    proxy->move(window->mapFromGlobal(pressGlobal_) - grabOffset_);
    proxy->show();
    proxy->raise();
    proxy->grabMouse();

    // The item's place stays, faded under a veil, until the drop.
    auto* veil = dragReorderPatch(container_, QStringLiteral("keloDragReorderVeil"), kDragVeil);
    veil->setGeometry(rects_[from_]);
    veil->show();
    veil->raise();
    veil_ = veil;
    marker_ = dragReorderPatch(container_, QStringLiteral("keloDragReorderMarker"), KeloColor::accent);

    dragging_ = true;
    to_ = from_;
    lastGlobal_ = pressGlobal_;
    scrollTimer_->start();
    emit dragStarted(from_);
}

void KeloDragReorder::follow(QPoint global) {
    if (!dragging_ || !container_) return;
    lastGlobal_ = global;
    if (proxy_) proxy_->move(proxy_->parentWidget()->mapFromGlobal(global) - grabOffset_);
    const int to = targetFor(arrangement_, rects_, from_, container_->mapFromGlobal(global));
    if (to == to_) return;
    to_ = to;
    placeMarker();
    emit targetChanged(to_);
}

void KeloDragReorder::placeMarker() {
    if (!marker_) return;
    if (to_ == from_ || to_ < 0 || to_ >= rects_.size()) {
        marker_->hide();
        return;
    }
    const QRect r = rects_[to_];
    const bool after = to_ > from_;
    // The neighbour on the side where the item goes, for the middle of the gap.
    const int other = after ? to_ + 1 : to_ - 1;
    const bool hasOther = other >= 0 && other < rects_.size() && other != from_;
    QRect bar;
    if (arrangement_ == Arrangement::column) {
        int y = after ? r.bottom() + 2 : r.top() - 2;
        if (hasOther) y = after ? (r.bottom() + rects_[other].top()) / 2 : (rects_[other].bottom() + r.top()) / 2;
        bar = QRect(r.left(), y - kDragMarkerThickness / 2, r.width(), kDragMarkerThickness);
    } else {
        const bool sameRow = hasOther && rects_[other].top() == r.top();
        int x = after ? r.right() + 2 : r.left() - 2;
        if (sameRow) x = after ? (r.right() + rects_[other].left()) / 2 : (rects_[other].right() + r.left()) / 2;
        bar = QRect(x - kDragMarkerThickness / 2, r.top(), kDragMarkerThickness, r.height());
    }
    bar.moveLeft(std::clamp(bar.left(), 0, std::max(0, container_->width() - bar.width())));
    bar.moveTop(std::clamp(bar.top(), 0, std::max(0, container_->height() - bar.height())));
    marker_->setGeometry(bar);
    marker_->show();
    marker_->raise();
}

void KeloDragReorder::autoScroll() {
    if (!dragging_ || !container_) return;
    for (QWidget* w = container_->parentWidget(); w; w = w->parentWidget()) {
        auto* area = qobject_cast<QAbstractScrollArea*>(w);
        if (!area) continue;
        QScrollBar* bar = area->verticalScrollBar();
        if (bar->maximum() <= bar->minimum()) continue;
        const int y = area->viewport()->mapFromGlobal(lastGlobal_).y();
        const int h = area->viewport()->height();
        int step = 0;
        if (y < scrollEdge) step = -std::min(kDragScrollStep, (scrollEdge - y) / 3 + 1);
        else if (y > h - scrollEdge) step = std::min(kDragScrollStep, (y - (h - scrollEdge)) / 3 + 1);
        const int before = bar->value();
        if (step) bar->setValue(before + step);
        if (bar->value() != before) follow(lastGlobal_);
        return;
    }
}

void KeloDragReorder::drop(QPoint global) {
    if (!dragging_) return;
    follow(global);
    const int from = from_;
    const int to = to_;
    // The item lifted is still the one at `from` (nothing rebuilt the list meanwhile).
    const bool intact = from >= 0 && from < items_.size() && items_[from];
    endDrag();
    if (!intact || from == to) return;
    QTimer::singleShot(0, this, [move = onMove_, from, to] {
        if (move) move(from, to);
    });
}

void KeloDragReorder::endDrag() {
    dragging_ = false;
    scrollTimer_->stop();
    if (proxy_) {
        proxy_->releaseMouse();
        proxy_->hide();
        proxy_->deleteLater();
    }
    if (marker_) marker_->deleteLater();
    if (veil_) veil_->deleteLater();
    from_ = to_ = -1;
}

}  // namespace kelo

#include "moc_kelo_drag_reorder.cpp"
