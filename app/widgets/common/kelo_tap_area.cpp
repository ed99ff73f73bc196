#include "widgets/common/kelo_tap_area.h"

#include <QMouseEvent>

namespace kelo {

void KeloTapArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    held_ = true;
    pressed_ = true;
    update();
}

void KeloTapArea::mouseMoveEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    // Only the press that is held: one let go (a scroller that took the
    // finger for a drag) does not come back as the finger moves on.
    if (held_ && pressed_ != inside && (event->buttons() & Qt::LeftButton)) {
        pressed_ = inside;
        update();
    }
}

void KeloTapArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const bool hit = pressed_ && rect().contains(event->position().toPoint());
    held_ = false;
    pressed_ = false;
    update();
    if (!hit || !acceptsTap()) return;
    onTap();
    emit tapped();
}

}  // namespace kelo

#include "moc_kelo_tap_area.cpp"
