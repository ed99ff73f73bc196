#pragma once
// Dashed separators, and colours sent as hexadecimal text.
//
// Both lines draw a 1-pixel dashed stroke (dashes 6, gaps 4, flat ends) from
// the left end to the right end.
#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>
#include <QWidget>

#include <optional>

namespace kelo {

// A plain dashed line in #D5D6DB.
class KeloDottedLine : public QWidget {
    Q_OBJECT
public:
    explicit KeloDottedLine(int width, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

struct KeloCutLineSpec {
    int width = 0;
    QMargins margin;                 // space around the line; its top also places the caption
    QColor color;                    // invalid: #D5D6DB
    QString text;                    // the caption, centred over the line
    std::optional<QFont> textFont;   // absent: 14 pixels
    QColor textColor;                // invalid: the main text colour
};

// A dashed line that a centred caption interrupts ("退款信息").
class KeloCutLine : public QWidget {
    Q_OBJECT
public:
    explicit KeloCutLine(const KeloCutLineSpec& spec, QWidget* parent = nullptr);
    QString text() const { return spec_.text; }
    // A new caption (a language switch) on the line there is.
    void setText(const QString& text);
    // The caption's box in this widget (empty without a caption).
    QRect captionRect() const;
    // The estimated width of the caption box: the text's width plus 32.
    int captionWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QFont captionFont() const;
    KeloCutLineSpec spec_;
};

// The colour of "#5369F8", "5369f8" or "80FF0000" (alpha first). A text that is
// not 6 or 8 hexadecimal digits gives `fallback`.
QColor keloHexColor(const QString& text, const QColor& fallback = Qt::transparent);

// The same as a colour of its own, for colours that the back-end sends
// (member levels, tags): KeloHexColor(level.color). Any other text gives a
// transparent colour.
class KeloHexColor : public QColor {
public:
    explicit KeloHexColor(const QString& text) : QColor(keloHexColor(text)) {}
};

}  // namespace kelo
