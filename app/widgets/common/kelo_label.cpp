#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_theme.h"

#include <QLabel>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kelo {

namespace {

// The start of `text` that a room of `width` pixels in `lines` lines can
// show, with room to spare: every character drawn takes a pixel at least,
// so no character after it can be seen. Laid out or elided whole, a name of
// ten thousand characters is shaped whole, some milliseconds a name, for the
// few dozen characters a tile shows. A pair of surrogates stays whole.
QString shownStart(const QString& text, qreal width, int lines) {
    const qsizetype room = qsizetype(std::max(lines, 1)) * (qsizetype(std::ceil(std::max(width, qreal(0)))) + 2);
    if (text.size() <= room) return text;
    return text.left(text.at(room - 1).isHighSurrogate() ? room + 1 : room);
}

// The lines as keloWrapLines gives them; `reachedEnd` tells whether a line
// took the text up to its end.
QStringList wrapLines(const QFont& font, const QString& text, qreal width, int maxLines, bool& reachedEnd) {
    QStringList out;
    reachedEnd = true;
    if (text.isEmpty() || width <= 0 || maxLines < 1) return out;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (int n = 0; n < maxLines; ++n) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        reachedEnd = line.textStart() + line.textLength() >= text.size();
        if (n == maxLines - 1 || reachedEnd) {
            const QString rest = text.mid(line.textStart()).replace(QLatin1Char('\n'), QLatin1Char(' '));
            out << QFontMetricsF(font).elidedText(rest, Qt::ElideRight, width);
            break;
        }
        out << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return out;
}

}  // namespace

QStringList keloWrapLines(const QFont& font, const QString& text, qreal width, int maxLines) {
    bool reachedEnd = false;
    const QString start = shownStart(text, width, maxLines);
    if (start.size() < text.size()) {
        // The lines of the start are those of the text while the start goes
        // on past its last line (its rest, wider than the line, is cut the
        // same way); lines that took all of it (characters drawn with no
        // width) are laid out from the whole text.
        QStringList lines = wrapLines(font, start, width, maxLines, reachedEnd);
        if (!reachedEnd) return lines;
    }
    return wrapLines(font, text, width, maxLines, reachedEnd);
}

int keloSmallestPixelSize(int pixelSize) { return std::max(11, pixelSize * 4 / 5); }

KeloFittedLines keloFitLines(const QFont& font, const QString& text, int width, int maxLines) {
    KeloFittedLines out{font, {}, false};
    // Whole when the lines hold every character (a Chinese text breaks
    // between characters, an English one at its blanks).
    const auto letters = [](QString t) { return t.remove(u' ').remove(u'\n'); };
    const QString whole = letters(text);
    const int floor = std::min(font.pixelSize(), keloSmallestPixelSize(font.pixelSize()));
    for (int px = font.pixelSize();; --px) {
        out.font.setPixelSize(px);
        out.lines = keloWrapLines(out.font, text, width, maxLines);
        const bool linesFit = std::all_of(out.lines.cbegin(), out.lines.cend(),
                                          [&](const QString& line) { return keloTextWidth(out.font, line) <= width; });
        if (linesFit && letters(out.lines.join(QString())) == whole) return out;
        if (px <= floor) break;
    }
    // A word wider than the line is cut where it ends; the last line ends
    // with "…" already when the text went on.
    for (QString& line : out.lines) line = keloElide(out.font, line, width);
    out.cut = true;
    return out;
}

int keloTextWidth(const QFont& font, const QString& text) {
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

QString keloElide(const QFont& font, const QString& text, int width) {
    // A start that does not fit is cut where the whole text would be.
    const QString start = shownStart(text, width, 1);
    if (start.size() < text.size() && keloTextWidth(font, start) > width)
        return QFontMetricsF(font).elidedText(start, Qt::ElideRight, width);
    if (keloTextWidth(font, text) <= width) return text;
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, width);
}

QFont keloFitFont(const QFont& font, const QString& text, int width, int floorPixelSize) {
    QFont f = font;
    for (int px = f.pixelSize(); px > floorPixelSize && keloTextWidth(f, text) > width;) f.setPixelSize(--px);
    return f;
}

QLabel* keloLabel(const QString& text, qreal size, int weight, const QColor& color, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(KeloTheme::font(size, weight));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    // On a scroll area's viewport (base background) a label would take the
    // palette's text role and draw black; it draws in its own colour.
    label->setForegroundRole(QPalette::WindowText);
    label->setText(text);
    return label;
}

KeloElidedLabel::KeloElidedLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent)
    : QWidget(parent), text_(text), color_(color) {
    setFont(font);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void KeloElidedLabel::setText(const QString& text) {
    if (text != text_) hint_ = QSize();
    text_ = text;
    updateGeometry();
    update();
}

void KeloElidedLabel::setColor(const QColor& color) {
    color_ = color;
    update();
}

void KeloElidedLabel::setAlignment(Qt::Alignment alignment) {
    if (!(alignment & Qt::AlignVertical_Mask)) alignment |= Qt::AlignVCenter;
    alignment_ = alignment;
    update();
}

void KeloElidedLabel::setMaxLines(int lines) {
    lines = std::max(1, lines);
    if (lines == maxLines_) return;
    maxLines_ = lines;
    update();
}

QString KeloElidedLabel::shownText() const {
    if (maxLines_ > 1) return keloWrapLines(font(), text_, contentsRect().width(), maxLines_).join(QLatin1Char('\n'));
    return keloElide(font(), text_, contentsRect().width());
}

QSize KeloElidedLabel::sizeHint() const {
    if (!hint_.isValid()) hint_ = QSize(keloTextWidth(font(), text_), fontMetrics().height());
    return hint_;
}

// Without the text's width: measuring it shapes the text, which loads its
// fonts for labels whose width nothing asks for.
QSize KeloElidedLabel::minimumSizeHint() const { return QSize(0, fontMetrics().height()); }

void KeloElidedLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) hint_ = QSize();
    QWidget::changeEvent(event);
}

void KeloElidedLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(color_);
    const QRect box = contentsRect();
    if (maxLines_ <= 1) {
        p.drawText(box, int(alignment_) | Qt::TextSingleLine, shownText());
        return;
    }
    // The lines as one block, placed in the box as one line would be.
    const QStringList lines = keloWrapLines(font(), text_, box.width(), maxLines_);
    const int lineHeight = fontMetrics().height();
    const int blockHeight = int(lines.size()) * lineHeight;
    int y = box.top();
    if (alignment_.testFlag(Qt::AlignVCenter)) y += (box.height() - blockHeight) / 2;
    else if (alignment_.testFlag(Qt::AlignBottom)) y += box.height() - blockHeight;
    const int horizontal = (alignment_ & Qt::AlignHorizontal_Mask).toInt() | Qt::AlignVCenter | Qt::TextSingleLine;
    for (const QString& line : lines) {
        p.drawText(QRect(box.left(), y, box.width(), lineHeight), horizontal, line);
        y += lineHeight;
    }
}

KeloParagraph::KeloParagraph(const QString& text, const QFont& font, const QColor& color, qreal lineHeight,
                             QWidget* parent)
    : QWidget(parent), text_(text), color_(color), lineHeight_(lineHeight) {
    setFont(font);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void KeloParagraph::setText(const QString& text) {
    text_ = text;
    updateGeometry();
    update();
}

void KeloParagraph::setAlignment(Qt::Alignment alignment) {
    alignment_ = alignment & Qt::AlignHorizontal_Mask;
    update();
}

template <typename F>
int KeloParagraph::layOut(int width, F&& perLine) const {
    // Each paragraph of the text is broken into lines; every line takes exactly
    // lineHeight_ pixels, the glyphs centred in it.
    int lines = 0;
    const QStringList paragraphs = text_.split(QLatin1Char('\n'));
    for (const QString& para : paragraphs) {
        QTextLayout layout(para, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setAlignment(alignment_);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1, width));
            const qreal top = lines * lineHeight_ + (lineHeight_ - line.height()) / 2;
            line.setPosition(QPointF(0, top));
            ++lines;
        }
        layout.endLayout();
        perLine(layout);
    }
    return lines;
}

int KeloParagraph::lineCount(int width) const {
    return layOut(width, [](const QTextLayout&) {});
}

int KeloParagraph::heightForWidth(int width) const { return int(std::ceil(lineCount(width) * lineHeight_)); }

QSize KeloParagraph::sizeHint() const {
    const int w = std::max(1, keloTextWidth(font(), text_));
    return QSize(w, heightForWidth(w));
}

void KeloParagraph::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setPen(color_);
    layOut(width(), [&](const QTextLayout& layout) { layout.draw(&p, QPointF(0, 0)); });
}

}  // namespace kelo

#include "moc_kelo_label.cpp"
