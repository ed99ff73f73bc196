#include "widgets/common/kelo_panel_transition.h"

#include "utils/posted_call.h"

#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVariantAnimation>

namespace kelo {

PanelTransition::PanelTransition(QStackedWidget* stack, const QPixmap& from, QWidget* next, const SharedAxis& axis,
                                 bool fade)
    : QWidget(stack), from_(from), axis_(axis), fade_(fade) {
    setObjectName(QStringLiteral("panelTransition"));
    // The panel underneath is the live one: every tap goes straight to it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The picture covers the stack whole: the live panel under it is not
    // painted for nothing while it plays.
    const QColor ground = axis_.fill.isValid() ? axis_.fill : stack->palette().window().color();
    setAttribute(Qt::WA_OpaquePaintEvent, ground.alpha() == 255);
    // The new panel's picture is taken once the first frame is drawn and
    // the loop has turned, not in the turn that switched to it: that turn
    // has the panel made and its state set, and the picture, the panel's
    // first paint, would make it one turn too long. It shows from 30 % of
    // the way, long after.
    postAfterNextFrame(this, [this, next = QPointer<QWidget>(next)] {
        if (!next) return;
        to_ = next->grab();
        update();
    });
    setGeometry(stack->rect());
    // A stack that takes the new panel's height meanwhile keeps the picture over it.
    stack->installEventFilter(this);
    auto* animation = new QVariantAnimation(this);
    animation->setDuration(kDurationMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        progress_ = v.toReal();
        update();
    });
    connect(animation, &QVariantAnimation::finished, this, [this] {
        finished_ = true;
        hide();
        deleteLater();
    });
    raise();
    show();
    animation->start();
}

PanelTransition* PanelTransition::replace(QStackedWidget* stack, QWidget* old, QWidget* next,
                                          Qt::Orientation orientation) {
    return replace(stack, old, next, {.orientation = orientation});
}

PanelTransition* PanelTransition::replace(QStackedWidget* stack, QWidget* old, QWidget* next, const SharedAxis& axis) {
    stack->addWidget(next);
    PanelTransition* running = switchTo(stack, next, axis);
    if (old && old != next) {
        stack->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    return running;
}

PanelTransition* PanelTransition::switchTo(QStackedWidget* stack, QWidget* next, Qt::Orientation orientation) {
    return start(stack, next, {.orientation = orientation}, false);
}

PanelTransition* PanelTransition::switchTo(QStackedWidget* stack, QWidget* next, const SharedAxis& axis) {
    return start(stack, next, axis, false);
}

PanelTransition* PanelTransition::fadeTo(QStackedWidget* stack, QWidget* next) {
    return start(stack, next, {}, true);
}

bool PanelTransition::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

PanelTransition* PanelTransition::start(QStackedWidget* stack, QWidget* next, const SharedAxis& axis, bool fade) {
    if (!stack || !next || stack->currentWidget() == next) return nullptr;
    QWidget* old = stack->currentWidget();
    const bool animate = old && stack->isVisible() && stack->width() > 0;
    const QPixmap from = animate ? old->grab() : QPixmap();
    // A transition still running ends where it is: the new one starts from what shows.
    for (auto* running : stack->findChildren<PanelTransition*>(Qt::FindDirectChildrenOnly)) running->deleteLater();
    stack->setCurrentWidget(next);
    if (!animate) return nullptr;
    next->resize(stack->size());
    return new PanelTransition(stack, from, next, axis, fade);
}

void PanelTransition::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (axis_.fill.isValid()) p.fillRect(rect(), axis_.fill);
    else p.fillRect(rect(), palette().window());
    // The old picture is gone by 30 % of the way; the new one comes in after it.
    const qreal out = std::clamp(progress_ / 0.3, 0.0, 1.0);
    const qreal in = std::clamp((progress_ - 0.3) / 0.7, 0.0, 1.0);
    if (fade_) {
        if (out < 1) {
            p.setOpacity(1 - out);
            p.drawPixmap(0, 0, from_);
        }
        if (to_.isNull()) return;
        // The new picture grows from 92 % to its size about the centre.
        const qreal scale = 0.92 + 0.08 * in;
        p.setOpacity(in);
        p.translate(width() * (1 - scale) / 2, height() * (1 - scale) / 2);
        p.scale(scale, scale);
        p.drawPixmap(0, 0, to_);
        return;
    }
    const qreal way = axis_.reverse ? -1 : 1;
    const auto shifted = [this](qreal by) {
        return axis_.orientation == Qt::Horizontal ? QPointF(by, 0) : QPointF(0, by);
    };
    if (out < 1) {
        p.setOpacity(1 - out);
        p.drawPixmap(shifted(-way * kShift * progress_), from_);
    }
    if (to_.isNull()) return;
    p.setOpacity(in);
    p.drawPixmap(shifted(way * kShift * (1 - progress_)), to_);
}

}  // namespace kelo

#include "moc_kelo_panel_transition.cpp"
