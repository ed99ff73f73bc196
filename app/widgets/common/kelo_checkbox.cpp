/*
 * Draws check boxes, radio marks and a switch by hand with QPainter, sharing one box, one check
 * mark and one way of animating. Setters store the new state and ask for a repaint, and each
 * paintEvent() draws from that state alone. The animated controls also hold a progress from 0 to
 * 1, which the animation writes and painting turns into colours, opacity or a position.
 */
#include "widgets/common/kelo_checkbox.h"

#include "widgets/common/kelo_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>

namespace kelo {

namespace {

constexpr int kAnimMs = 200;

// A box with a 1-pixel border inside `rect`.
void drawBox(QPainter& p, const QRectF& rect, qreal radius, const QColor& fill, const QColor& border) {
    p.setPen(QPen(border, 1));
    p.setBrush(fill);
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    // Caps the radius at half the shorter side, so any large radius gives a circle or a pill. A
    // box of 16 leaves 15 inside the border, and a radius of 16 becomes 7.5.
    if (radius >= std::min(r.width(), r.height()) / 2) {
        const qreal rr = std::min(r.width(), r.height()) / 2;
        p.drawRoundedRect(r, rr, rr);
    } else {
        p.drawRoundedRect(r, radius, radius);
    }
}

QRectF centred(const QRectF& in, qreal size) {
    return QRectF(in.center().x() - size / 2, in.center().y() - size / 2, size, size);
}

// The slot keeps a reference to `value`, which must therefore live as long as `owner`. The callers
// pass a member of the owner, and the animation is the owner's child.
QVariantAnimation* progressAnimation(QObject* owner, qreal& value, QWidget* repaint) {
    auto* anim = new QVariantAnimation(owner);
    anim->setDuration(kAnimMs);
    anim->setEasingCurve(QEasingCurve::InOutCubic);
    QObject::connect(anim, &QVariantAnimation::valueChanged, owner, [&value, repaint](const QVariant& v) {
        value = v.toReal();
        repaint->update();
    });
    return anim;
}

void animateTo(QVariantAnimation* anim, qreal& value, qreal to, QWidget* w) {
    // Stopped first, or a running animation would overwrite the value set by the jump below.
    anim->stop();
    if (!w->isVisible()) {  // nothing to watch: jump
        value = to;
        w->update();
        return;
    }
    // Starts from the present progress, so a change reversed at 0.6 runs back from 0.6 without a
    // jump.
    anim->setStartValue(value);
    anim->setEndValue(to);
    anim->start();
}

}  // namespace

// The outline is built once, in units of the box (0 to 1), and mapped to the box on each call: in
// a box of 12 at the origin, the grid point (9, 19) lands on (4.5, 9.5). The caller's pen, brush
// and hints are restored.
void paintKeloCheckMark(QPainter& p, const QRectF& box, const QColor& color) {
    // Material's "check" on its 24-unit grid.
    static const QPolygonF mark = [] {
        QPolygonF m;
        for (auto [x, y] : {std::pair{9.0, 16.17}, {4.83, 12.0}, {3.41, 13.41}, {9.0, 19.0}, {21.0, 7.0}, {19.59, 5.59}})
            m << QPointF(x / 24, y / 24);
        return m;
    }();
    QTransform t;
    // QTransform applies the operation added last first, so points are scaled and then moved; the
    // other way round the offset would be scaled as well.
    t.translate(box.left(), box.top());
    t.scale(box.width(), box.height());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(t.map(mark));
    p.restore();
}

// --- KeloCheckbox -----------------------------------------------------------

KeloCheckbox::KeloCheckbox(const KeloCheckboxSpec& spec, QWidget* parent) : KeloTapArea(parent), spec_(spec) {
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void KeloCheckbox::setSpec(const KeloCheckboxSpec& spec) {
    spec_ = spec;
    // Padding and minWidth both enter the size, so it is fixed anew with each spec.
    setFixedSize(sizeHint());
    update();
}

void KeloCheckbox::setChecked(bool checked) {
    if (spec_.checked == checked) return;
    spec_.checked = checked;
    update();
}

void KeloCheckbox::setIndeterminate(bool indeterminate) {
    spec_.indeterminate = indeterminate;
    update();
}

void KeloCheckbox::setCheckboxDisabled(bool disabled) {
    spec_.disabled = disabled;
    setCursor(disabled ? Qt::ArrowCursor : Qt::PointingHandCursor);
    update();
}

QSize KeloCheckbox::sizeHint() const {
    const int w = boxSize + spec_.padding.left() + spec_.padding.right();
    // minWidth can only widen the control; boxRect() splits the extra width evenly on both sides
    // of the box.
    return QSize(std::max(w, spec_.minWidth), boxSize + spec_.padding.top() + spec_.padding.bottom());
}

QRect KeloCheckbox::boxRect() const {
    const QRect inner = rect().marginsRemoved(spec_.padding);
    return QRect(inner.left() + (inner.width() - boxSize) / 2, inner.top() + (inner.height() - boxSize) / 2, boxSize,
                 boxSize);
}

void KeloCheckbox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = spec_.checked || spec_.indeterminate;
    QColor fill = on ? KeloColor::accent : KeloColor::white;
    const QColor border = on ? KeloColor::accent : KeloColor::controlBorder;
    // Disabled changes the fill only: the border and the mark still tell whether the box is on.
    if (spec_.disabled) fill = KeloColor::disabledFill;
    const QRectF box(boxRect());
    drawBox(p, box, 2, fill, border);
    const QRectF mark = centred(box, 13);
    // When both flags are set, the check mark wins over the bar.
    if (spec_.checked) {
        paintKeloCheckMark(p, mark, Qt::white);
    } else if (spec_.indeterminate) {
        // Material's "remove": a bar across the middle, on whole pixels so that
        // it stays crisp at this size.
        const int h = std::max(1, qRound(mark.height() * 2 / 24));
        // A mark of 13 gives h = round(1.08) = 1, and the maximum keeps smaller ones from
        // vanishing. The two edges are rounded, not the width, which is about 7.6 pixels before
        // rounding.
        const int left = qRound(mark.left() + mark.width() * 5 / 24);
        const int right = qRound(mark.left() + mark.width() * 19 / 24);
        const int top = qRound(mark.center().y() - h / 2.0);
        p.fillRect(QRect(left, top, right - left, h), Qt::white);
    }
}

// --- KeloCheckBox2 ----------------------------------------------------------

KeloCheckBox2::KeloCheckBox2(const KeloCheckBox2Spec& spec, QWidget* parent)
    : KeloTapArea(parent), spec_(spec), on_(spec.checked ? 1 : 0) {
    anim_ = progressAnimation(this, on_, this);
    setFixedSize(spec_.size);
    if (!spec_.readOnly) setCursor(Qt::PointingHandCursor);
    // A read-only box lets clicks through to the widget it sits on.
    if (spec_.readOnly) setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KeloCheckBox2::setChecked(bool checked) {
    // Setting the same state again neither restarts nor disturbs a running animation.
    if (spec_.checked == checked) return;
    spec_.checked = checked;
    animateTo(anim_, on_, checked ? 1 : 0, this);
    update();
}

// Leaves 3/16 of the width free: a box of 16 gets a mark of 13, one of 32 a mark of 26.
qreal KeloCheckBox2::markSize() const { return spec_.size.width() - 3.0 * spec_.size.width() / 16; }

void KeloCheckBox2::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(0, 0), QSizeF(spec_.size));
    drawBox(p, box, spec_.radius, KeloTheme::blend(KeloColor::white, KeloColor::accent, on_),
            KeloTheme::blend(KeloColor::controlBorder, KeloColor::accent, on_));
    if (on_ > 0) {
        QColor white = Qt::white;
        // The mark fades in along with the fill, so halfway through both are at half strength.
        white.setAlphaF(on_);
        paintKeloCheckMark(p, centred(box, markSize()), white);
    }
}

// --- KeloRadio --------------------------------------------------------------

KeloRadio::KeloRadio(bool checked, bool disabled, QWidget* parent)
    : QWidget(parent), checked_(checked), disabled_(disabled) {
    setFixedSize(size, size);
    // Only shows a state; presses go to the widget around it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KeloRadio::setChecked(bool checked) {
    checked_ = checked;
    update();
}

void KeloRadio::setRadioDisabled(bool disabled) {
    disabled_ = disabled;
    update();
}

void KeloRadio::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor control = disabled_ ? KeloColor::placeholder : KeloColor::accent;
    const QRectF box(0, 0, size, size);
    // Passing the full size as radius exceeds half the side, so drawBox() makes a circle.
    drawBox(p, box, size, checked_ ? control : KeloColor::white, control);
    if (checked_) paintKeloCheckMark(p, centred(box, 16), Qt::white);
}

// --- KeloRadioCircle --------------------------------------------------------

KeloRadioCircle::KeloRadioCircle(bool selected, std::optional<qreal> dotSize, QWidget* parent)
    : QWidget(parent), selected_(selected), dotSize_(dotSize) {
    // Rounded up so that a fractional ring is not cut off: a dotSize of 4.3 gives a ring of 8.6 in
    // a widget of 9.
    const int d = qCeil(diameter());
    setFixedSize(d, d);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void KeloRadioCircle::setSelected(bool selected) {
    selected_ = selected;
    update();
}

// The ring is twice the dot in both cases: a dotSize of 5 gives 10 and 5, none gives 16 and 8.
qreal KeloRadioCircle::diameter() const { return dotSize_ ? 2 * *dotSize_ : 16; }
qreal KeloRadioCircle::dotDiameter() const { return dotSize_ ? *dotSize_ : 8; }

void KeloRadioCircle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring(0, 0, diameter(), diameter());
    p.setPen(QPen(selected_ ? KeloColor::accent : KeloColor::controlBorder, 1));
    p.setBrush(KeloColor::white);
    p.drawEllipse(ring.adjusted(0.5, 0.5, -0.5, -0.5));
    if (selected_) {
        p.setPen(Qt::NoPen);
        p.setBrush(KeloColor::accent);
        p.drawEllipse(centred(ring, dotDiameter()));
    }
}

// --- KeloSwitch -------------------------------------------------------------


KeloSwitch::KeloSwitch(const KeloSwitchSpec& spec, QWidget* parent)
    : KeloTapArea(parent), spec_(spec), position_(spec.value ? 1 : 0) {
    anim_ = progressAnimation(this, position_, this);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize KeloSwitch::sizeHint() const { return trackSize; }

void KeloSwitch::setValue(bool value) {
    if (spec_.value == value) return;
    spec_.value = value;
    animateTo(anim_, position_, value ? 1 : 0, this);
    update();
}

void KeloSwitch::setSwitchDisabled(bool disabled) {
    spec_.disabled = disabled;
    update();
}

QColor KeloSwitch::knobColor() const { return spec_.disabled ? KeloColor::placeholder : KeloColor::white; }

QRectF KeloSwitch::trackRect() const {
    // Scaled about the alignment point of the unscaled box, as a transform
    // would: the widget keeps its unscaled size.
    const QSizeF full(trackSize);
    const QSizeF scaled = full * spec_.scale;
    qreal x = 0, y = 0;
    // Without a matching flag the track stays at the left or top edge. At a scale of 0.8, centring
    // puts a tenth of the full size free on each side.
    if (spec_.alignment & Qt::AlignHCenter) x = (full.width() - scaled.width()) / 2;
    if (spec_.alignment & Qt::AlignRight) x = full.width() - scaled.width();
    if (spec_.alignment & Qt::AlignVCenter) y = (full.height() - scaled.height()) / 2;
    if (spec_.alignment & Qt::AlignBottom) y = full.height() - scaled.height();
    return QRectF(QPointF(x, y), scaled);
}

void KeloSwitch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    const qreal r = track.height() / 2;
    p.setPen(Qt::NoPen);
    p.setBrush(KeloTheme::blend(KeloColor::switchOffTrack, KeloColor::accent, position_));
    p.drawRoundedRect(track, r, r);
    const qreal inset = 2 * spec_.scale;
    const qreal knob = track.height() - 2 * inset;
    // The knob travels the track's width less both insets and its own size. On an unscaled track
    // of 40 × 20 the inset is 2 and the knob 16, so its left edge moves from 2 to 22.
    const qreal left = track.left() + inset + (track.width() - 2 * inset - knob) * position_;
    const QRectF knobRect(left, track.top() + inset, knob, knob);
    // A soft shadow under the knob.
    p.setBrush(QColor(0, 0, 0, 28));
    // Drawn before the knob, which covers all but the rim: half a pixel larger on each side and
    // one pixel lower.
    p.drawEllipse(knobRect.translated(0, 1).adjusted(-0.5, -0.5, 0.5, 0.5));
    p.setBrush(knobColor());
    p.drawEllipse(knobRect);
}

}  // namespace kelo

#include "moc_kelo_checkbox.cpp"
