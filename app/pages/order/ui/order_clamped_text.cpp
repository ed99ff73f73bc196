/*
 * Lays plain text out into a limited number of lines and paints them one under another. The height
 * calculation and the painting both go through linesAt, so the height asked for at a width matches
 * what is drawn at that width. No lines are stored between calls: each call lays the text out
 * again with the current font.
 */
#include "pages/order/ui/order_clamped_text.h"

#include "widgets/common/kelo_label.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>

namespace kelo {

// A limit of 0 or less becomes 1, so linesAt has a last line to cut.
OrderClampedText::OrderClampedText(const QString& text, const QFont& font, const QColor& color, int maxLines,
                                   QWidget* parent)
    : QWidget(parent), text_(text), color_(color), maxLines_(std::max(1, maxLines)) {
    setFont(font);
    // The last line is cut on purpose when the text runs longer.
    setProperty("keloElides", true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void OrderClampedText::setText(const QString& text) {
    if (text == text_) return;
    text_ = text;
    updateGeometry();
    update();
}

QStringList OrderClampedText::linesAt(int width) const {
    QStringList out;
    if (text_.isEmpty()) return out;
    // Order, payment and platform numbers are one long word: they break
    // between digits rather than lose their end on the first line.
    QTextLayout layout(text_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const qreal w = std::max(1, width);
    layout.beginLayout();
    for (int n = 0; n < maxLines_; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(w);
        // The last line takes the whole rest of the text, not just the part that fits, so that
        // elidedText sees the overflow and marks it. A rest that fits comes back unchanged.
        if (n == maxLines_ - 1 || line.textStart() + line.textLength() >= text_.size()) {
            const QString rest = text_.mid(line.textStart()).replace(u'\n', u' ');
            out << QFontMetricsF(font()).elidedText(rest, Qt::ElideRight, w);
            break;
        }
        out << text_.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

int OrderClampedText::heightForWidth(int width) const {
    // Empty text has no lines but still takes the height of one.
    const int lines = std::max<qsizetype>(1, linesAt(width).size());
    return lines * QFontMetrics(font()).height();
}

QSize OrderClampedText::sizeHint() const {
    // Text 700 px wide asks for 600 px and the height of its lines at 600.
    const int width = std::min(keloTextWidth(font(), text_), 600);
    return {width, heightForWidth(std::max(1, width))};
}

QSize OrderClampedText::minimumSizeHint() const { return {0, QFontMetrics(font()).height()}; }

void OrderClampedText::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(color_);
    const QFontMetrics fm(font());
    int y = 0;
    for (const QString& line : linesAt(width())) {
        p.drawText(QRect(0, y, width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += fm.height();
    }
}

}  // namespace kelo

#include "moc_order_clamped_text.cpp"
