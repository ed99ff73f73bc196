#pragma once
// One line of text that ends with an ellipsis when it does not fit (titles of
// dialogs and drawers). Where the design means the "…", the user sets the
// dynamic property `keloElides` so the screens' layout check lets it pass.
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;

namespace kelo {

// The width that `text` really takes in `font`, rounded up.
int keloTextWidth(const QFont& font, const QString& text);
// `text` as it fits into `width`: unchanged when it fits, else cut with "…".
QString keloElide(const QFont& font, const QString& text, int width);
// `font` made smaller a pixel at a time until `text` fits into `width`, but
// never below `floorPixelSize`: an English text in a place sized for the
// Chinese one is drawn a little smaller rather than cut.
QFont keloFitFont(const QFont& font, const QString& text, int width, int floorPixelSize);
// `text` wrapped into at most `maxLines` lines of `width`, the last one cut
// with "…" when the text goes on.
QStringList keloWrapLines(const QFont& font, const QString& text, qreal width, int maxLines);

// The smallest pixel size a text of `pixelSize` is taken down to so that it
// fits: four fifths of it, and never below 11.
int keloSmallestPixelSize(int pixelSize);
// `text` in at most `maxLines` lines of `width`: in `font`, or a pixel smaller
// at a time down to keloSmallestPixelSize until every line fits whole; at
// that size what still does not fit ends with "…" (`cut`).
struct KeloFittedLines {
    QFont font;
    QStringList lines;
    bool cut = false;
};
KeloFittedLines keloFitLines(const QFont& font, const QString& text, int width, int maxLines);

// The label of one text on a screen, in `size` pixels of weight `weight`.
// It shows its text as plain text whatever the text holds: names, remarks
// and messages from the back-end must never render as markup.
QLabel* keloLabel(const QString& text, qreal size, int weight, const QColor& color, QWidget* parent);

class KeloElidedLabel : public QWidget {
    Q_OBJECT
public:
    KeloElidedLabel(const QString& text, const QFont& font, const QColor& color, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    void setColor(const QColor& color);
    void setAlignment(Qt::Alignment alignment);
    // More than 1: the text wraps into up to that many lines before the last
    // one is cut (a narrow table cell whose row has the height for two).
    void setMaxLines(int lines);
    // The text as drawn at the current width, its lines joined by "\n".
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString text_;
    QColor color_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    int maxLines_ = 1;
    // The text's width and the line's height, measured once for the text and
    // font they were measured in: layouts ask for the hint many times.
    mutable QSize hint_;
};

// Wrapped text with a fixed line height in pixels (dialog messages, tip bubbles).
class KeloParagraph : public QWidget {
    Q_OBJECT
public:
    KeloParagraph(const QString& text, const QFont& font, const QColor& color, qreal lineHeight,
                  QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    // Horizontal alignment of the lines (left by default).
    void setAlignment(Qt::Alignment alignment);
    // Lines of the text at `width`.
    int lineCount(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    template <typename F>
    int layOut(int width, F&& perLine) const;

    QString text_;
    QColor color_;
    qreal lineHeight_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};

}  // namespace kelo
