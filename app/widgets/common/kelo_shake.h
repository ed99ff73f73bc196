#pragma once
// Makes its content wobble by rotating it back and forth about its centre (the
// new order-calling notice).
//
//   auto* ctl = new ShakeAnimationController(this);
//   auto* bell = new ShakeAnimationWidget(icon, 0.1, ShakeAnimationType::rotateShake, 3, ctl, this);
//   ctl->start();   // four swings of 400 ms, then rests
#include <QObject>
#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace kelo {

class ShakeAnimationWidget;

enum class ShakeAnimationType { rotateShake };

class ShakeAnimationController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool isShaking() const { return shaking_; }
    // Both do nothing before a shaking widget is attached, or after dispose().
    void start();
    void stop();
    // Forgets the attached widget.
    void dispose();

private:
    friend class ShakeAnimationWidget;
    QPointer<ShakeAnimationWidget> widget_;
    bool shaking_ = false;
};

class ShakeAnimationWidget : public QWidget {
    Q_OBJECT
public:
    ShakeAnimationWidget(QWidget* child, qreal shakeRange, ShakeAnimationType type, int shakeCount,
                         ShakeAnimationController* controller, QWidget* parent = nullptr);
    ~ShakeAnimationWidget() override;

    // The current angle in radians.
    qreal angle() const { return angle_; }
    // The angle at `t` (0 to 1) of one forward run: 0 → +range → 0 → −range → 0,
    // in the time ratio 1 : 2 : 3 : 4.
    static qreal angleAt(qreal t, qreal range);
    static constexpr int runMs = 200;

private:
    friend class ShakeAnimationController;
    void startShake(int repeats);
    void stopShake();
    void onFinished();

    QWidget* child_;
    qreal range_;
    int shakeCount_;
    QPointer<ShakeAnimationController> controller_;
    QVariantAnimation* animation_;
    int repeats_;
    int done_ = 0;
    qreal angle_ = 0;
};

}  // namespace kelo
