/*
 * Plays a rotation wobble on a widget through one 0-to-1 animation. The controller starts a run,
 * angleAt() turns each animation value into an angle, and a graphics effect repaints the widget
 * tilted by it. A swing is one forward run and the same run backwards; onFinished() chains the
 * swings and clears the controller's flag after the last. Controller and widget hold guarded
 * pointers to each other, so either may be destroyed first.
 */
#include "widgets/common/kelo_shake.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kelo {

namespace {

// Draws the widget rotated about its centre by the current angle.
class RotateEffect : public QGraphicsEffect {
public:
    explicit RotateEffect(QObject* parent) : QGraphicsEffect(parent) {}
    void setAngle(qreal radians) {
        angle_ = radians;
        updateBoundingRect();
        update();
    }
    QRectF boundingRectFor(const QRectF& rect) const override {
        // Room for the corners of the rotated content.
        const qreal d = std::hypot(rect.width(), rect.height());
        // The diagonal is the widest extent at any angle: 30 by 40 content gets a 50 by 50 square
        // about its centre.
        return QRectF(rect.center().x() - d / 2, rect.center().y() - d / 2, d, d);
    }

protected:
    void draw(QPainter* painter) override {
        if (angle_ == 0) {
            drawSource(painter);
            return;
        }
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        // Logical size, since size() counts device pixels and would shift the centre of rotation
        // on a high-density screen.
        const QRectF r(offset, pixmap.deviceIndependentSize());
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(r.center());
        painter->rotate(angle_ * 180.0 / std::numbers::pi);
        painter->translate(-r.center());
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    qreal angle_ = 0;
};

}  // namespace

void ShakeAnimationController::start() {
    if (!widget_) return;
    shaking_ = true;
    widget_->startShake(3);
}

void ShakeAnimationController::stop() {
    if (!widget_) return;
    // Stopping the animation emits no finished(), so onFinished() won't clear this flag.
    shaking_ = false;
    widget_->stopShake();
}

// Cuts only this direction of the link: a swing under way plays on, and its end still clears
// shaking_ through controller_.
void ShakeAnimationController::dispose() { widget_ = nullptr; }

ShakeAnimationWidget::ShakeAnimationWidget(QWidget* child, qreal shakeRange, ShakeAnimationType, int shakeCount,
                                           ShakeAnimationController* controller, QWidget* parent)
    : QWidget(parent),
      child_(child),
      range_(shakeRange),
      shakeCount_(shakeCount),
      controller_(controller),
      animation_(new QVariantAnimation(this)),
      repeats_(shakeCount) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) layout->addWidget(child);
    auto* effect = new RotateEffect(this);
    setGraphicsEffect(effect);

    animation_->setDuration(runMs);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this, effect](const QVariant& v) {
        angle_ = angleAt(v.toReal(), range_);
        effect->setAngle(angle_);
    });
    connect(animation_, &QVariantAnimation::finished, this, &ShakeAnimationWidget::onFinished);
    if (controller) controller->widget_ = this;
}

ShakeAnimationWidget::~ShakeAnimationWidget() {
    animation_->stop();
    // A widget built later with the same controller has taken its place there, and must stay
    // attached.
    if (controller_ && controller_->widget_ == this) controller_->widget_ = nullptr;
}

qreal ShakeAnimationWidget::angleAt(qreal t, qreal range) {
    // Segments of weights 1, 2, 3, 4 over the run.
    t = std::clamp(t, 0.0, 1.0);
    // In a 200 ms run the legs take 20, 40, 60 and 80 ms. With range 0.1, t = 0.2 gives 0.05 and t
    // = 0.45 gives -0.05; neighbouring legs meet at the same angle, so nothing jumps.
    if (t < 0.1) return range * (t / 0.1);
    if (t < 0.3) return range * (1 - (t - 0.1) / 0.2);
    if (t < 0.6) return -range * ((t - 0.3) / 0.3);
    return -range * (1 - (t - 0.6) / 0.4);
}

void ShakeAnimationWidget::startShake(int repeats) {
    done_ = 0;
    repeats_ = repeats;
    animation_->stop();
    animation_->setDirection(QAbstractAnimation::Forward);
    animation_->start();
}

void ShakeAnimationWidget::stopShake() {
    repeats_ = shakeCount_;
    done_ = 0;
    animation_->stop();  // where it is: stop() keeps the current value
}

// Runs at the end of each half swing. done_ is compared before it is raised, so repeats_ counts
// the swings after the first: with 3, the checks see 0, 1, 2 and then 3, which ends it after four.
void ShakeAnimationWidget::onFinished() {
    if (animation_->direction() == QAbstractAnimation::Forward) {
        animation_->setDirection(QAbstractAnimation::Backward);
        animation_->start();
        return;
    }
    // Back at the start: swing again until the repeats are made.
    const bool again = done_ < repeats_;
    ++done_;
    if (again) {
        animation_->setDirection(QAbstractAnimation::Forward);
        animation_->start();
    } else if (controller_) {
        controller_->shaking_ = false;
    }
}

}  // namespace kelo

#include "moc_kelo_shake.cpp"
