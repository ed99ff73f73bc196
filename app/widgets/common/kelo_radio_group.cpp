/*
 * Paints and handles two rows of options: boxes with optional second lines and count bubbles, and
 * a segmented bar whose accent frame slides to the new choice. Neither changes its own value on a
 * tap: the release only emits changed, and the selection moves when setValue is called. Size,
 * painting and hit testing all derive from the same rectangle functions, so the fixed size has to
 * be set again whenever the options change. Options may be replaced between press and release,
 * which is why both carry a press over by value and not by index.
 */
#include "widgets/common/kelo_radio_group.h"

#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <utility>

namespace kelo {

namespace {

// A rectangle whose left and / or right corners are rounded.
QPainterPath sideRounded(const QRectF& r, qreal radius, bool left, bool right) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);  // the squares add to the rounded box
    path.addRoundedRect(r, radius, radius);
    const QRectF leftHalf(r.left(), r.top(), r.width() / 2, r.height());
    const QRectF rightHalf(r.center().x(), r.top(), r.width() / 2, r.height());
    if (!left) path.addRect(leftHalf);
    if (!right) path.addRect(rightHalf);
    // Merges the pieces into one outline; callers stroke this path, and the inner edges of the
    // added squares would show as lines.
    return path.simplified();
}

}  // namespace

// --- KeloRadioGroup ---------------------------------------------------------

KeloRadioGroup::KeloRadioGroup(const KeloRadioGroupSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

// 99 shows as it is, 100 and above as 99+.
QString KeloRadioGroup::bubbleText(int count) { return count >= 100 ? QStringLiteral("99+") : QString::number(count); }

// The boxes start bubbleRise below the top, which leaves the strip above them to the bubbles. With
// widths 80 and 100 the second box starts at x = 80.
QRect KeloRadioGroup::boxRect(int index) const {
    int x = 0;
    for (int i = 0; i < index; ++i) x += spec_.options[i].width;
    return QRect(x, bubbleRise, spec_.options[index].width, boxHeight);
}

QRect KeloRadioGroup::bubbleRect(int index) const {
    const KeloRadioOption& o = spec_.options[index];
    // No count, zero or less gives an empty rectangle, which paintEvent skips. Its right() + 1 is
    // 0, so it does not widen sizeHint either.
    if (!o.count || *o.count <= 0) return {};
    // At least as wide as high, so a single digit sits in a circle.
    const int w = std::max(16, keloTextWidth(KeloTheme::font(12), bubbleText(*o.count)) + 8);
    // Placed by position, whatever the options' widths.
    return QRect(72 + 80 * index, 0, w, 16);
}

QSize KeloRadioGroup::sizeHint() const {
    int w = 0;
    for (int i = 0; i < spec_.options.size(); ++i) {
        w += spec_.options[i].width;
        // A bubble can reach past the last box: one option 60 wide with a bubble 16 wide needs 72
        // + 16 = 88 pixels.
        w = std::max(w, bubbleRect(i).right() + 1);
    }
    return QSize(w, bubbleRise + boxHeight);
}

void KeloRadioGroup::setValue(const QVariant& value) {
    spec_.value = value;
    update();
}

void KeloRadioGroup::setOptions(const QList<KeloRadioOption>& options) {
    // pressed_ is an index into the old list, so a press under way is remembered by its value and
    // looked up again in the new one. If that value is gone, the press is dropped and the release
    // emits nothing.
    const QVariant pressedValue = pressed_ >= 0 && pressed_ < spec_.options.size() ? spec_.options[pressed_].value : QVariant();
    spec_.options = options;
    pressed_ = -1;
    if (pressedValue.isValid())
        for (int i = 0; i < spec_.options.size(); ++i)
            if (spec_.options[i].value == pressedValue) pressed_ = i;
    setFixedSize(sizeHint());
    update();
}

void KeloRadioGroup::mousePressEvent(QMouseEvent* event) {
    pressed_ = -1;
    for (int i = 0; i < spec_.options.size(); ++i)
        if (boxRect(i).contains(event->position().toPoint())) pressed_ = i;
}

void KeloRadioGroup::mouseReleaseEvent(QMouseEvent* event) {
    const int i = pressed_;
    pressed_ = -1;
    // The release counts only on the box where the press began; sliding off it cancels the tap.
    if (i >= 0 && boxRect(i).contains(event->position().toPoint())) emit changed(spec_.options[i].value);
}

void KeloRadioGroup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int n = int(spec_.options.size());
    int selected = -1;
    for (int i = 0; i < n; ++i) {
        const KeloRadioOption& o = spec_.options[i];
        const bool on = o.value == spec_.value;
        if (on) selected = i;
        // A later box has no left side of its own: it shares its neighbour's right one.
        const QRectF box = QRectF(boxRect(i)).adjusted(i == 0 ? 0.5 : -0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(KeloColor::controlBorder, 1));
        p.setBrush(on ? KeloColor::selectedFill : KeloColor::white);
        p.drawPath(sideRounded(box, 4, i == 0, i == n - 1));
        const QFont label = KeloTheme::font(spec_.fontSize, 500);
        p.setPen(KeloColor::text);
        p.setFont(label);
        if (o.subLabel.isEmpty()) {
            p.drawText(boxRect(i), Qt::AlignCenter, o.label);
        } else {
            const QRect r = boxRect(i);
            const int lh = QFontMetrics(label).height();
            const QFont sub = KeloTheme::font(12);
            const int sh = QFontMetrics(sub).height();
            // Centres the two lines as one block: in a box 50 high with lines of 20 and 14 the
            // first starts 8 pixels down.
            const int top = r.top() + (r.height() - lh - sh) / 2;
            p.drawText(QRect(r.left(), top, r.width(), lh), Qt::AlignCenter, o.label);
            p.setFont(sub);
            p.drawText(QRect(r.left(), top + lh, r.width(), sh), Qt::AlignCenter, o.subLabel);
        }
    }
    // The selected box has the accent on all four sides, over its neighbours' lines.
    if (selected >= 0) {
        p.setPen(QPen(KeloColor::accent, 1));
        p.setBrush(Qt::NoBrush);
        const QRectF box = QRectF(boxRect(selected)).adjusted(selected == 0 ? 0.5 : -0.5, 0.5, -0.5, -0.5);
        p.drawPath(sideRounded(box, 4, selected == 0, selected == n - 1));
    }
    // Bubbles come last, so that they lie over the boxes and the accent outline.
    p.setFont(KeloTheme::font(12));
    for (int i = 0; i < n; ++i) {
        const QRect b = bubbleRect(i);
        if (b.isEmpty()) continue;
        KeloTheme::fillRounded(p, QRectF(b), 8, KeloColor::danger);
        p.setPen(Qt::white);
        p.drawText(b, Qt::AlignCenter, bubbleText(*spec_.options[i].count));
    }
}

// --- KeloButtonRadioGroup ---------------------------------------------------

KeloButtonRadioGroup::KeloButtonRadioGroup(const KeloButtonRadioGroupSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec), slide_(new QVariantAnimation(this)) {
    // A font equal to the application's default counts as not set.
    if (spec_.font.family().isEmpty() || spec_.font == QFont()) spec_.font = KeloTheme::font(14);
    slide_->setDuration(200);
    slide_->setStartValue(0.0);
    slide_->setEndValue(1.0);
    slide_->setEasingCurve(QEasingCurve::OutCubic);
    connect(slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        progress_ = v.toReal();
        update();
    });
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
}

// The returned function keeps its own copy of the font metrics and can outlive the font passed in.
// With a minimum of 60 and padding 12, a label 40 wide gives 64, and one 20 wide gives 60.
std::function<int(const KeloButtonRadioGroupOption&)> KeloButtonRadioGroup::fitLabels(int minWidth, int padding,
                                                                                     const QFont& font) {
    return [minWidth, padding, metrics = QFontMetrics(font)](const KeloButtonRadioGroupOption& o) {
        return std::max(minWidth, metrics.horizontalAdvance(o.label) + 2 * padding);
    };
}

int KeloButtonRadioGroup::segmentWidth(int index) const {
    const KeloButtonRadioGroupOption& o = spec_.options[index];
    // widthOf, when set, replaces the common item width; the height is always that of itemSize.
    return spec_.widthOf ? spec_.widthOf(o) : spec_.itemSize.width();
}

QSize KeloButtonRadioGroup::sizeHint() const {
    int w = 0;
    for (int i = 0; i < spec_.options.size(); ++i) w += segmentWidth(i);
    // One pixel of outline on each side, which is also why segmentRect starts at 1, 1.
    return QSize(w + 2, spec_.itemSize.height() + 2);
}

int KeloButtonRadioGroup::indexOf(const QVariant& value) const {
    for (int i = 0; i < spec_.options.size(); ++i)
        if (spec_.options[i].value == value) return i;
    return -1;
}

int KeloButtonRadioGroup::selectedIndex() const { return indexOf(spec_.value); }

QRect KeloButtonRadioGroup::segmentRect(int index) const {
    int x = 1;
    for (int i = 0; i < index; ++i) x += segmentWidth(i);
    return QRect(x, 1, segmentWidth(index), spec_.itemSize.height());
}

// The frame covers the segment and the lines around it, so neighbouring frames share the divider's
// column. With two segments of 80, the first frame spans x 0 to 80 and the second 80 to 161; the
// last one is a pixel wider to take in the right outline.
QRect KeloButtonRadioGroup::frameFor(int index) const {
    if (index < 0) return {};
    int left = 0;
    for (int i = 0; i < index; ++i) left += segmentWidth(i);
    const bool last = index == spec_.options.size() - 1;
    return QRect(left, 0, segmentWidth(index) + (last ? 2 : 1), spec_.itemSize.height() + 2);
}

QRect KeloButtonRadioGroup::frameRect() const { return frameFor(selectedIndex()); }

void KeloButtonRadioGroup::setValue(const QVariant& value) {
    const int before = selectedIndex();
    spec_.value = value;
    const int now = selectedIndex();
    // The same segment stays selected, so a slide under way is left to finish.
    if (before == now) return update();
    previous_ = before;
    slide_->stop();
    // A slide needs a visible widget and a segment at both ends; otherwise the frame jumps into
    // place. A change in the middle of a slide starts from the segment selected until now, not
    // from where the frame was drawn.
    if (isVisible() && before >= 0 && now >= 0) {
        progress_ = 0;
        slide_->start();
    } else {
        progress_ = 1;
    }
    update();
}

void KeloButtonRadioGroup::setOptions(const QList<KeloButtonRadioGroupOption>& options) {
    const QVariant before = previous_ >= 0 && previous_ < spec_.options.size() ? spec_.options[previous_].value : QVariant();
    spec_.options = options;
    // A slide under way goes on between the same two values, where they are now.
    previous_ = before.isValid() ? indexOf(before) : -1;
    // With no segment left to slide from, the selection is shown in its final state.
    if (previous_ < 0) progress_ = 1;
    setFixedSize(sizeHint());
    update();
}

// The extra pixel on each side makes the outline and dividers tappable. Where two neighbours
// overlap, the earlier one wins.
int KeloButtonRadioGroup::indexAt(QPoint pos) const {
    for (int i = 0; i < spec_.options.size(); ++i)
        if (segmentRect(i).adjusted(-1, -1, 1, 1).contains(pos)) return i;
    return -1;
}

void KeloButtonRadioGroup::mousePressEvent(QMouseEvent* event) {
    const int i = indexAt(event->position().toPoint());
    pressed_ = i >= 0 ? spec_.options[i].value : QVariant();
    pressedAt_ = event->position().toPoint();
}

void KeloButtonRadioGroup::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    // Cleared before the signal goes out, so one press gives at most one change. An invalid value
    // stands for a press outside all segments.
    const QVariant pressed = std::exchange(pressed_, QVariant());
    if (!pressed.isValid()) return;
    // The option the press began on: the finger is still on it, or did not
    // move while new options moved it.
    const int i = indexOf(pressed);
    if (i < 0) return;
    const bool still = (at - pressedAt_).manhattanLength() < QApplication::startDragDistance();
    if (still || segmentRect(i).adjusted(-1, -1, 1, 1).contains(at)) emit changed(spec_.options[i]);
}

void KeloButtonRadioGroup::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int n = int(spec_.options.size());
    const int selected = selectedIndex();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    p.save();
    // The clip cuts the square segment fills to the rounded corners of the bar. It is lifted
    // before the outline and the accent frame are stroked.
    p.setClipPath(clip);
    for (int i = 0; i < n; ++i) {
        const QRect r = segmentRect(i);
        qreal on = 0;
        // The fills cross-fade: at progress 0.25 the new segment has a quarter of the selected
        // colour and the previous one three quarters. At 1 the previous one is plain white.
        if (i == selected) on = progress_;
        if (i == previous_ && previous_ != selected) on = 1 - progress_;
        p.fillRect(r, KeloTheme::blend(KeloColor::white, KeloColor::selectedFill, on));
        // The divider takes the segment's own last column; the last segment has none because the
        // outline follows it.
        if (i < n - 1) p.fillRect(QRect(r.right(), r.top(), 1, r.height()), KeloColor::controlBorder);
        p.setFont(spec_.font);
        p.setPen(spec_.textColor);
        p.drawText(r, Qt::AlignCenter, spec_.options[i].label);
    }
    p.restore();
    p.setPen(QPen(KeloColor::controlBorder, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    if (selected < 0) return;
    // The accent frame slides from the previous segment.
    QRectF frame = frameFor(selected);
    if (previous_ >= 0 && progress_ < 1) {
        const QRectF from = frameFor(previous_);
        // Position and width move together: from left 0, width 81 to left 80, width 82, the frame
        // at progress 0.5 has left 40 and width 81.5.
        frame = QRectF(from.left() + (frame.left() - from.left()) * progress_, frame.top(),
                       from.width() + (frame.width() - from.width()) * progress_, frame.height());
    }
    p.setPen(QPen(KeloColor::accent, 1));
    // The corners are those of the segment being slid to, from the first step of the slide on.
    p.drawPath(sideRounded(frame.adjusted(0.5, 0.5, -0.5, -0.5), 4, selected == 0, selected == n - 1));
}

}  // namespace kelo

#include "moc_kelo_radio_group.cpp"
