#include "widgets/common/kelo_tap_area.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QStyleHints>

namespace kelo {

void KeloTapArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    held_ = true;
    pressed_ = true;
    pressedAt_ = event->globalPosition().toPoint();
    update();
}

bool KeloTapArea::underFinger(const QMouseEvent* event) const {
    if (rect().contains(event->position().toPoint())) return true;
    if (!holdsAcrossRelayout_) return false;
    // A press let go far away (a scroller or a drag that took the finger) is
    // neither.
    const int still = QGuiApplication::styleHints()->startDragDistance();
    return (event->globalPosition().toPoint() - pressedAt_).manhattanLength() < still;
}

void KeloTapArea::mouseMoveEvent(QMouseEvent* event) {
    const bool inside = underFinger(event);
    // Only the press that is held: one let go (a scroller that took the
    // finger for a drag) does not come back as the finger moves on.
    if (held_ && pressed_ != inside && (event->buttons() & Qt::LeftButton)) {
        pressed_ = inside;
        update();
    }
}

void KeloTapArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const bool hit = pressed_ && underFinger(event);
    held_ = false;
    pressed_ = false;
    update();
    if (!hit || !acceptsTap()) return;
    onTap();
    emit tapped();
}

}  // namespace kelo

#include "moc_kelo_tap_area.cpp"
