/*
 * Toggles a tip bubble beside tapped content. The constructor hands the bubble to a floating
 * anchor, which positions it, and every later step reaches it through that anchor. Showing
 * activates the anchor and starts a single-shot timer; a second tap or the timeout hides the
 * bubble again. The flag appearing_ holds the direction wanted, so the end of a fade-out can be
 * told from the end of a fade-in.
 */
#include "widgets/common/kelo_popup.h"

#include "widgets/common/kelo_floating.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace kelo {

namespace {

constexpr int kPopupGap = 6;  // between the content and the bubble

class Bubble : public QWidget {
public:
    Bubble(const QString& tips, int width) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedWidth(width);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(10, 8, 10, 8);
        text = new KeloParagraph(tips, KeloTheme::font(12), KeloColor::onPrimary, 18, this);
        layout->addWidget(text);
        // The tip wraps to the fixed width, so the height has to be worked out from it, here and
        // again for each new text.
        setFixedHeight(layout->heightForWidth(width));
    }
    void setTips(const QString& tips) {
        text->setText(tips);
        setFixedHeight(layout()->heightForWidth(width()));
    }
    KeloParagraph* text;
    qreal growth = 1;  // the bubble grows into place from 80 % as it fades in

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRectF r(rect());
        const qreal s = growth;
        // Grows from the bottom left corner: at growth 0.8 a 100 x 40 bubble is painted 80 x 32,
        // starting 8 pixels down. Only the background scales; the text is a child widget and keeps
        // its size.
        KeloTheme::fillRounded(p, QRectF(r.left(), r.bottom() - r.height() * s, r.width() * s, r.height() * s), 4,
                               KeloColor::bubble);
    }
};

}  // namespace

KeloPopup::KeloPopup(QWidget* child, const QString& tips, int width, bool useOverlay, bool below, QWidget* parent)
    : KeloTapArea(parent), child_(child), useOverlay_(useOverlay), below_(below) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child) {
        // Mouse events pass through the child, so that this tap area gets them.
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(child);
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);

    auto* bubble = new Bubble(tips, width);
    // Without the overlay `below` has no effect and the bubble goes above.
    const bool underneath = useOverlay && below;
    anchor_ = new KeloFloatingAnchor(this, bubble, [underneath](const QRect& a, const QSize& s) {
        return underneath ? QPoint(a.x(), a.y() + a.height() + kPopupGap) : QPoint(a.x(), a.y() - kPopupGap - s.height());
    });

    fade_ = new QVariantAnimation(this);
    fade_->setStartValue(0.0);
    fade_->setEndValue(1.0);
    auto* opacity = new QGraphicsOpacityEffect(bubble);
    opacity->setOpacity(0);
    bubble->setGraphicsEffect(opacity);
    connect(fade_, &QVariantAnimation::valueChanged, bubble, [bubble, opacity](const QVariant& v) {
        const qreal x = v.toReal();
        opacity->setOpacity(x);
        bubble->growth = 0.8 + 0.2 * x;
        bubble->update();
    });
    // The anchor has to stay active while the bubble fades out, so it is released only here. A
    // fade-in ends here too, but with appearing_ true, and changes nothing.
    connect(fade_, &QVariantAnimation::finished, this, [this] {
        if (!appearing_) anchor_->setActive(false);
    });

    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(6000);
    connect(timer_, &QTimer::timeout, this, &KeloPopup::hideBubble);
}

KeloPopup::~KeloPopup() = default;

void KeloPopup::setHideAfter(int ms) { timer_->setInterval(ms); }

void KeloPopup::setTips(const QString& tips) {
    auto* b = static_cast<Bubble*>(bubble());
    if (b->text->text() != tips) b->setTips(tips);
}

QString KeloPopup::tips() const { return static_cast<Bubble*>(bubble())->text->text(); }

QWidget* KeloPopup::bubble() const { return anchor_->companion(); }

// A bubble that is fading out counts as hidden, so a tap during the fade brings it back.
bool KeloPopup::isBubbleShown() const { return anchor_->isActive() && appearing_; }

void KeloPopup::onTap() {
    if (isBubbleShown())
        hideBubble();
    else
        showBubble();
}

void KeloPopup::showBubble() {
    appearing_ = true;
    anchor_->setActive(true);
    if (useOverlay_) {
        // The top-layer bubble appears at once.
        static_cast<QGraphicsOpacityEffect*>(bubble()->graphicsEffect())->setOpacity(1);
        static_cast<Bubble*>(bubble())->growth = 1;
    } else {
        fadeTo(1.0, 150);
    }
    // Starting a running timer restarts it, so the bubble gets its full time from now.
    timer_->start();
}

void KeloPopup::hideBubble() {
    timer_->stop();
    // Already hidden or fading out: a second call must not start the fade anew.
    if (!appearing_) return;
    appearing_ = false;
    if (useOverlay_) {
        anchor_->setActive(false);
        return;
    }
    fadeTo(0.0, 75);
}

void KeloPopup::fadeTo(qreal target, int fullDurationMs) {
    // From wherever the bubble is now: a half-shown bubble takes half the time.
    const auto* opacity = static_cast<QGraphicsOpacityEffect*>(bubble()->graphicsEffect());
    const qreal from = opacity->opacity();
    fade_->stop();
    fade_->setStartValue(from);
    fade_->setEndValue(target);
    // From opacity 0.5 to 1 with 150 ms for the full way this gives 75 ms. The lower bound keeps
    // the duration above zero when the bubble is already at its target.
    fade_->setDuration(std::max(1, int(fullDurationMs * std::abs(target - from))));
    fade_->start();
}

}  // namespace kelo

#include "moc_kelo_popup.cpp"
