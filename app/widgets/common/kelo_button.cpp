/*
 * Turns a button spec into size, layout and paint. The setters write into spec_ and then run the
 * steps the change calls for: applySize() before layoutContent(), which places things inside the
 * current rect(), and updateBadge() for the count. layoutContent() leaves the label's place in
 * labelRect_, which painting and label fitting both read, so a change of text, font or side widget
 * has to pass through it. Colours are worked out from spec_ at each paint. The button group
 * derives a spec for each option and refreshes its buttons through setSpec().
 */
#include "widgets/common/kelo_button.h"

#include "widgets/common/kelo_floating.h"
#include "widgets/common/kelo_flow_layout.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace kelo {

// The match is exact and case-sensitive, so "Primary" or an empty name gives the text button too.
KeloButtonType keloButtonTypeFromName(const QString& name) {
    if (name == u"outline") return KeloButtonType::outline;
    if (name == u"primary") return KeloButtonType::primary;
    if (name == u"dotted") return KeloButtonType::dotted;
    return KeloButtonType::text;
}

namespace {

// The red count badge that overlaps a button's top-right corner.
class KeloBadge : public QWidget {
public:
    KeloBadge() {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFont(KeloTheme::font(12, 600));
    }
    // Both fields are stored before sizeHint() is asked, because the fixed size is computed from
    // them.
    void setup(const QString& text, const KeloBadgeConstraints& c) {
        text_ = text;
        c_ = c;
        setFixedSize(sizeHint());
        update();
    }
    // The 12 is the 6 pixels a side that paintEvent() keeps free of text. std::clamp needs its
    // lower bound not above its upper one, so a maximum below the minimum is raised to it: the
    // minimum wins. With the default limits a text 7 pixels wide gives 19, which becomes 20.
    QSize sizeHint() const override {
        const QFontMetrics fm(font());
        const int w = keloTextWidth(font(), text_) + 12;
        const int h = fm.height();
        return QSize(std::clamp(w, c_.minWidth, std::max(c_.minWidth, c_.maxWidth)),
                     std::clamp(h, c_.minHeight, std::max(c_.minHeight, c_.maxHeight)));
    }
    const QString& text() const { return text_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        // The radius is half of the default minimum height of 20, so a badge of that height has
        // fully round ends.
        KeloTheme::fillRounded(p, QRectF(rect()), 10, KeloColor::danger);
        p.setPen(Qt::white);
        p.drawText(rect().adjusted(6, 0, -6, 0), Qt::AlignCenter, text_);
    }

private:
    QString text_;
    KeloBadgeConstraints c_;
};

constexpr int kTextButtonPadding = 8;  // each side, when a text button's content outgrows its size

}  // namespace

KeloButton::KeloButton(const KeloButtonSpec& spec, QWidget* parent) : KeloTapArea(parent), spec_(spec) {
    setAttribute(Qt::WA_Hover, false);
    // Only the outlined button (or one told to fit) shortens its label with "…".
    setProperty("keloElides", fitsLabel());
    setCursor(Qt::PointingHandCursor);
    applySize();
    updateBadge();
    // A filled button with an icon scales its label with the window.
    connect(KeloScale::instance(), &KeloScale::changed, this, [this] {
        // The same condition as in labelFont(): for other buttons the scale does not enter the
        // label font, so there is nothing to redo. The side widgets are looked at when the signal
        // comes, so an icon set after construction counts.
        if (spec_.type != KeloButtonType::primary || spec_.fontSize || !(prefix_ || suffix_)) return;
        applySize();
        layoutContent();
        update();
    });
}

KeloButton::~KeloButton() = default;

// Replaces the whole spec, including a text, badge count or disabled state set through the single
// setters. The prefix and suffix are not part of the spec and stay.
void KeloButton::setSpec(const KeloButtonSpec& spec) {
    spec_ = spec;
    setProperty("keloElides", fitsLabel());
    applySize();
    layoutContent();
    updateBadge();
    update();
}

void KeloButton::setText(const QString& text) {
    spec_.text = text;
    applySize();
    // Needed even though resizeEvent() lays out too: when the size stays the same no resize event
    // comes, and labelRect_ would keep the width of the old text.
    layoutContent();
    update();
}

// Only the colours and acceptsTap() depend on this flag, so a repaint is enough.
void KeloButton::setButtonDisabled(bool disabled) {
    spec_.disabled = disabled;
    update();
}

void KeloButton::setBadgeCount(int count) {
    spec_.badgeCount = count;
    updateBadge();
}

// Shared by prefix and suffix. Passing the widget already in place keeps it, passing nullptr
// removes it, and a replaced widget is deleted once control is back in the event loop. The
// QPointer turns null if the widget is destroyed elsewhere, so the layout then simply leaves it
// out.
void KeloButton::setSide(QPointer<QWidget>& side, QWidget* w) {
    if (side && side != w) side->deleteLater();
    side = w;
    if (w) {
        w->setParent(this);
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        // setParent() hides a widget, so it has to be shown again.
        w->show();
    }
    applySize();
    layoutContent();
    update();
}

void KeloButton::setPrefix(QWidget* prefix) { setSide(prefix_, prefix); }
void KeloButton::setSuffix(QWidget* suffix) { setSide(suffix_, suffix); }

// Each dimension falls back on its own: a size of 96 × -1 becomes 96 × 54. A 0 is kept as given.
QSize KeloButton::designSize() const {
    return QSize(spec_.size.width() >= 0 ? spec_.size.width() : KeloMetric::buttonWidth,
                 spec_.size.height() >= 0 ? spec_.size.height() : KeloMetric::buttonHeight);
}

QFont KeloButton::labelFont() const {
    qreal size = spec_.fontSize.value_or(KeloMetric::buttonFontSize);
    // Only a filled button with an icon scales its default label size.
    if (!spec_.fontSize && spec_.type == KeloButtonType::primary && (prefix_ || suffix_))
        size = KeloScale::sp(KeloMetric::buttonFontSize);
    return KeloTheme::font(size, spec_.fontWeight);
}

// The room is the width of labelRect_, so the result is right only after layoutContent() has run
// for the current text and size. A labelLines below 1 counts as 1.
KeloFittedLines KeloButton::fittedLabel() const {
    return keloFitLines(labelFont(), spec_.text, labelRect_.width(), std::max(1, spec_.labelLines));
}

QFont KeloButton::shownLabelFont() const {
    if (!fitsLabel()) return labelFont();
    return fittedLabel().font;
}

QString KeloButton::shownLabel() const {
    if (!fitsLabel()) return spec_.text;
    return fittedLabel().lines.join(u'\n');
}

// The natural size with the label on one line in its full font, before any fitting. Each side
// widget present adds its width and one gap: a 40-pixel label with a 16-pixel prefix and the gap
// of 3 gives 59.
QSize KeloButton::contentSize() const {
    const QFontMetrics fm(labelFont());
    int w = keloTextWidth(labelFont(), spec_.text);
    int h = fm.height();
    for (const QWidget* side : {prefix_.data(), suffix_.data()}) {
        if (!side) continue;
        const QSize s = side->sizeHint().isValid() ? side->sizeHint() : side->size();
        w += s.width() + KeloMetric::iconGap;
        h = std::max(h, s.height());
    }
    return QSize(w, h);
}

// Only the text button grows with its content; the other types keep the design size and the label
// has to cope. At 120 × 54, a text button with 130 pixels of content asks for 130 + 16 = 146 × 54.
QSize KeloButton::sizeHint() const {
    const QSize d = designSize();
    if (spec_.type != KeloButtonType::text) return d;
    const QSize c = contentSize() + QSize(2 * kTextButtonPadding, 0);
    return d.expandedTo(c);
}

void KeloButton::applySize() {
    if (spec_.type == KeloButtonType::text) {
        setMinimumSize(designSize());
        // setSpec() can turn a fixed-size type into a text button, so the old maximum has to be
        // lifted or the button could not grow.
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        updateGeometry();
        // With a layout on the parent, the layout applies the size hint; without one nobody would,
        // so the button resizes itself.
        if (!parentWidget() || !parentWidget()->layout()) resize(sizeHint());
    } else {
        setFixedSize(designSize());
    }
}

void KeloButton::resizeEvent(QResizeEvent*) { layoutContent(); }

// Centres prefix, label and suffix as one group, moving x from left to right. A fitted label is
// held inside the padded area, while any other keeps its full width and hangs over both edges
// alike: a 120-pixel label on a 100-pixel button starts at -10.
void KeloButton::layoutContent() {
    QRect area = rect();
    const bool fits = fitsLabel();
    if (fits) area = area.marginsRemoved(spec_.padding);
    const QSize c = contentSize();
    const int width = std::min(c.width(), area.width());
    int x = area.x() + (area.width() - width) / 2;
    if (!fits) x = area.x() + (area.width() - c.width()) / 2;
    auto place = [&](QWidget* w) {
        // The same choice of size as in contentSize(); if the two differed, the group would sit
        // off centre.
        const QSize s = w->sizeHint().isValid() ? w->sizeHint() : w->size();
        w->setGeometry(x, area.y() + (area.height() - s.height()) / 2, s.width(), s.height());
        x += s.width() + KeloMetric::iconGap;
    };
    if (prefix_) place(prefix_);
    int labelWidth = keloTextWidth(labelFont(), spec_.text);
    if (fits) {
        // The side widgets and their gaps keep their width and the label alone gives way, down to
        // 0. With 100 pixels of room, a 16-pixel prefix and a 120-pixel label, sides is 19 and the
        // label gets 81.
        const int sides = c.width() - labelWidth;
        labelWidth = std::max(0, std::min(labelWidth, area.width() - sides));
    }
    labelRect_ = QRect(x, area.y(), labelWidth, area.height());
    x += labelWidth + KeloMetric::iconGap;
    if (suffix_) place(suffix_);
}

// The disabled state goes before a given colour. A given colour counts for one type only,
// backgroundColor for outline and fillColor for primary; dotted takes neither.
QColor KeloButton::fillColorInEffect() const {
    const bool off = spec_.disabled;
    switch (spec_.type) {
        case KeloButtonType::outline:
            return off ? KeloColor::disabledFill : (spec_.backgroundColor.isValid() ? spec_.backgroundColor : KeloColor::white);
        case KeloButtonType::primary:
            return off ? KeloColor::primaryDisabledFill : (spec_.fillColor.isValid() ? spec_.fillColor : KeloColor::accent);
        case KeloButtonType::dotted:
            return off ? KeloColor::disabledFill : KeloColor::white;
        case KeloButtonType::text:
            break;
    }
    return Qt::transparent;
}

// A given textColor has no effect on a dotted button, nor on an outline unless isOutlineLight is
// set.
QColor KeloButton::labelColorInEffect() const {
    const bool off = spec_.disabled;
    const QColor given = spec_.textColor;
    switch (spec_.type) {
        case KeloButtonType::outline:
            if (off) return KeloColor::secondaryText;
            if (spec_.isOutlineLight) return given.isValid() ? given : KeloColor::accent;
            return KeloColor::text;
        case KeloButtonType::primary:
            if (off) return KeloColor::onPrimary;
            return given.isValid() ? given : KeloColor::onPrimary;
        case KeloButtonType::dotted:
            if (off) return KeloColor::secondaryText;
            return spec_.isOutlineLight ? KeloColor::accent : KeloColor::text;
        case KeloButtonType::text:
            if (off) return KeloColor::secondaryText;
            return given.isValid() ? given : KeloColor::text;
    }
    return KeloColor::text;
}

// For an outline the order is disabled, then borderColor, then the light look, then the standard
// border. A light outline with a textColor and no borderColor therefore has a border in its
// label's colour.
QColor KeloButton::borderColorInEffect() const {
    const bool off = spec_.disabled;
    switch (spec_.type) {
        case KeloButtonType::outline: {
            if (off) return KeloColor::controlBorder;
            if (spec_.borderColor.isValid()) return spec_.borderColor;
            if (spec_.isOutlineLight) return spec_.textColor.isValid() ? spec_.textColor : KeloColor::accent;
            return KeloColor::controlBorder;
        }
        case KeloButtonType::dotted:
            return spec_.isOutlineLight && !off ? KeloColor::accent : KeloColor::controlBorder;
        case KeloButtonType::primary:
        case KeloButtonType::text:
            break;
    }
    return Qt::transparent;
}

void KeloButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 1-pixel pen is centred on its path, so the path is moved in by half a pixel; on the bare
    // edge half of the line would fall outside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = std::max<qreal>(0, spec_.radius);
    const QColor fill = fillColorInEffect();
    const QColor border = borderColorInEffect();

    if (fill.alpha()) KeloTheme::fillRounded(p, QRectF(rect()), radius, fill);
    if (border.alpha()) {
        QPen pen(border, 1);
        if (spec_.type == KeloButtonType::dotted) {
            // Dash lengths are counted in pen widths, which equal pixels at width 1. The flat cap
            // keeps the gaps at full length, as the default square cap lengthens each dash at both
            // ends.
            pen.setDashPattern({qreal(KeloMetric::dashLength), qreal(KeloMetric::dashGap)});
            pen.setCapStyle(Qt::FlatCap);
        }
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, radius, radius);
    }
    if (isPressed()) {
        // Pressed feedback, also on a disabled button: a veil of the label colour.
        QColor veil = labelColorInEffect();
        // The veil is painted before the label, so it tints fill and border but leaves the text at
        // full strength.
        veil.setAlphaF(spec_.type == KeloButtonType::primary ? 0.24 : 0.12);
        KeloTheme::fillRounded(p, QRectF(rect()), radius, veil);
    }

    p.setPen(labelColorInEffect());
    if (!fitsLabel()) {
        p.setFont(labelFont());
        p.drawText(labelRect_, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine | Qt::TextDontClip, spec_.text);
        return;
    }
    // A shrunk or broken label is centred in the room it has, line by line.
    const KeloFittedLines label = fittedLabel();
    p.setFont(label.font);
    const qreal lineHeight = QFontMetricsF(label.font).height();
    // The block of lines is centred as a whole: two lines of 20 in a height of 54 start at 7 and
    // 27.
    const qreal top = labelRect_.y() + (labelRect_.height() - lineHeight * label.lines.size()) / 2.0;
    for (qsizetype i = 0; i < label.lines.size(); ++i)
        p.drawText(QRectF(labelRect_.x(), top + i * lineHeight, labelRect_.width(), lineHeight),
                   Qt::AlignVCenter | Qt::AlignHCenter | Qt::TextSingleLine | Qt::TextDontClip, label.lines[i]);
}

QString KeloButton::badgeText() const {
    if (spec_.badgeCount < 1) return {};
    return spec_.badgeCount >= 100 ? QStringLiteral("99+") : QString::number(spec_.badgeCount);
}

QWidget* KeloButton::badgeWidget() const { return badge_ ? badge_->companion() : nullptr; }

// The badge is made at the first count above 0 and then kept: a later count below 1 only makes it
// inactive, and badgeWidget() still returns it.
void KeloButton::updateBadge() {
    const QString text = badgeText();
    if (text.isEmpty()) {
        if (badge_) badge_->setActive(false);
        return;
    }
    if (!badge_) {
        // The badge sits 8 pixels above the top edge and 8 right of the right edge.
        badge_ = new KeloFloatingAnchor(this, new KeloBadge, [](const QRect& a, const QSize& s) {
            return QPoint(a.x() + a.width() + 8 - s.width(), a.y() - 8);
        });
    }
    // The cast holds because the companion handed to the anchor above is a KeloBadge. The text is
    // set first, so the badge has its new size when it becomes active.
    static_cast<KeloBadge*>(badge_->companion())->setup(text, spec_.badgeConstraints);
    badge_->setActive(true);
}

// ---- KeloButtonGroup

KeloButtonGroup::KeloButtonGroup(const KeloButtonGroupSpec& spec, QWidget* parent)
    : QWidget(parent), spec_(spec), flow_(new KeloFlowLayout(this, 12, 0)) {
    rebuild();
}

// With single, a tap on the selected option selects it again, so a tap cannot empty the selection.
// With multi, {1, 3} becomes {1} after a tap on 3 and {1, 3, 2} after a tap on 2: the order is
// that of the taps, not of the options.
QList<int> KeloButtonGroup::toggled(const QList<int>& value, int option, KeloButtonGroupSelectType type) {
    QList<int> next = value;
    if (type == KeloButtonGroupSelectType::single) return {option};
    if (next.contains(option))
        next.removeAll(option);
    else
        next.append(option);
    return next;
}

// Buttons and options are matched by index, which rebuild() sets up. A badge count or disabled
// state set directly on a button is overwritten here.
void KeloButtonGroup::setValue(const QList<int>& value) {
    spec_.value = value;
    for (int i = 0; i < buttons_.size(); ++i) buttons_[i]->setSpec(optionSpec(spec_.options[i]));
}

void KeloButtonGroup::setOptions(const QList<KeloButtonGroupOption>& options) {
    // Compared before the new options are stored, as afterwards the two counts would be equal.
    const bool same = options.size() == spec_.options.size();
    spec_.options = options;
    if (!same) {
        rebuild();
        return;
    }
    for (int i = 0; i < buttons_.size(); ++i) buttons_[i]->setSpec(optionSpec(spec_.options[i]));
}

// An option's size counts only when both dimensions are 0 or more; 80 × -1 is invalid and gives
// way to the group's size. An unselected option is a plain outline, so a selected one whose
// activeType is outline too needs the light look and fill to stand out.
KeloButtonSpec KeloButtonGroup::optionSpec(const KeloButtonGroupOption& option) const {
    KeloButtonSpec s{.type = KeloButtonType::outline, .text = option.label};
    s.size = option.size.isValid() ? option.size : spec_.size;
    s.fontSize = spec_.fontSize;
    if (spec_.value.contains(option.value)) {
        s.type = spec_.activeType;
        if (spec_.activeType == KeloButtonType::outline) {
            s.isOutlineLight = true;
            s.backgroundColor = KeloColor::accentLight;
        }
    }
    return s;
}

void KeloButtonGroup::rebuild() {
    qDeleteAll(buttons_);
    buttons_.clear();
    for (int i = 0; i < spec_.options.size(); ++i) {
        auto* b = new KeloButton(optionSpec(spec_.options[i]), this);
        // The option's value when tapped: new options set in place may bring others.
        connect(b, &KeloButton::tapped, this, [this, i] {
            // spec_.value is read and not written: with multi and {1} selected, two taps on 2
            // without a setValue() between them both report {1, 2}.
            if (i < spec_.options.size()) emit changed(toggled(spec_.value, spec_.options[i].value, spec_.selectType));
        });
        flow_->addWidget(b);
        buttons_.append(b);
    }
}

// ---- KeloIconButton

KeloIconButton::KeloIconButton(int width, int height, const QColor& color, QWidget* icon, QWidget* label,
                               QWidget* parent)
    : KeloTapArea(parent), color_(color) {
    setFixedSize(width, height);
    setCursor(Qt::PointingHandCursor);
    // The stretches above and below keep icon and label centred in height. A null icon or label is
    // left out, and those given become children of the tile.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch();
    for (QWidget* w : {icon, label}) {
        if (!w) continue;
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(w, 0, Qt::AlignHCenter);
    }
    column->addStretch();
}

void KeloIconButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    KeloTheme::fillRounded(p, QRectF(rect()), KeloMetric::buttonRadius, color_);
}

}  // namespace kelo

#include "moc_kelo_button.cpp"
