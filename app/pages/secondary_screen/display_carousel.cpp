/*
 * Keeps one image widget per picture stacked in a fixed box and moves them sideways. A single-shot
 * timer and an animation take turns: the timer's end starts the slide, and the slide's end moves
 * index_ on and starts the timer again. Pages are positioned in place() alone, which reads index_
 * and animating_, so both must be set before it runs.
 */
#include "pages/secondary_screen/display_carousel.h"

#include "widgets/common/kelo_image.h"

#include <QEasingCurve>
#include <QVariantAnimation>

namespace kelo {

namespace {

QEasingCurve fastOutSlowIn() {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.2, 1.0), QPointF(1.0, 1.0));
    return curve;
}

}  // namespace

DisplayCarousel::DisplayCarousel(const QList<QString>& pictures, const QString& defaultPicture, int switchSeconds,
                                 QSize size, QWidget* parent)
    : QWidget(parent), pictures_(pictures), slide_(new QVariantAnimation(this)) {
    setFixedSize(size);
    // An empty list still gives one page, so the modulo by pages_.size() never divides by zero.
    const QList<QString> shown = pictures.isEmpty() ? QList<QString>{defaultPicture} : pictures;
    for (const QString& picture : shown) {
        auto* page = new KeloImage({.thumb = picture,
                                    .defaultImg = defaultPicture,
                                    .width = size.width(),
                                    .height = size.height(),
                                    .fit = KeloBoxFit::cover,
                                    .exactSize = true},
                                   this);
        pages_ << page;
    }
    timer_.setSingleShot(true);
    // Zero or a negative switch time falls back to 3 seconds.
    timer_.setInterval((switchSeconds > 0 ? switchSeconds : 3) * 1000);
    connect(&timer_, &QTimer::timeout, this, &DisplayCarousel::advance);
    slide_->setDuration(800);
    slide_->setEasingCurve(fastOutSlowIn());
    slide_->setStartValue(0.0);
    slide_->setEndValue(1.0);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) { place(v.toReal()); });
    connect(slide_, &QVariantAnimation::finished, this, [this] {
        // Both changes come before place(0), which then hides the old page and leaves the new one
        // at x = 0. With three pages, index 2 wraps to 0.
        animating_ = false;
        index_ = (index_ + 1) % int(pages_.size());
        place(0);
        timer_.start();
    });
    place(0);
    if (pages_.size() >= 2) timer_.start();
}

void DisplayCarousel::advance() {
    if (pages_.size() < 2) return;
    animating_ = true;
    slide_->start();
}

void DisplayCarousel::place(qreal progress) {
    const int w = width();
    const int next = (index_ + 1) % int(pages_.size());
    for (int i = 0; i < pages_.size(); ++i) {
        KeloImage* page = pages_[i];
        if (i == index_) {
            // Halfway through a slide in a 1024 px box this page stands at -512 and the next at
            // 512, edge to edge.
            page->move(int(-progress * w), 0);
            page->show();
        } else if (animating_ && i == next) {
            page->move(int((1 - progress) * w), 0);
            page->show();
        } else {
            page->hide();
        }
    }
}

}  // namespace kelo

#include "moc_display_carousel.cpp"
