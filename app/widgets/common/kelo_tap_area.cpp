#include "widgets/common/kelo_tap_area.h"

#include <QMouseEvent>

namespace kelo {

void KeloTapArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    held_ = true;
    pressed_ = true;
    pressedAt_ = QRect(mapToGlobal(QPoint(0, 0)), size());
    update();
}

bool KeloTapArea::underFinger(const QMouseEvent* event) const {
    // A press let go far away (a scroller or a drag that took the finger)
    // is outside both.
    return rect().contains(event->position().toPoint()) || pressedAt_.contains(event->globalPosition().toPoint());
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
