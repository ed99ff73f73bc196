#include "widgets/common/kelo_tap_area.h"

#include <QMouseEvent>

namespace kelo {

void KeloTapArea::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    pressed_ = true;
    update();
}

void KeloTapArea::mouseMoveEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    if (pressed_ != inside && (event->buttons() & Qt::LeftButton)) {
        pressed_ = inside;
        update();
    }
}

void KeloTapArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(event);
    const bool hit = pressed_ && rect().contains(event->position().toPoint());
    pressed_ = false;
    update();
    if (!hit || !acceptsTap()) return;
    onTap();
    emit tapped();
}

}  // namespace kelo

#include "moc_kelo_tap_area.cpp"
