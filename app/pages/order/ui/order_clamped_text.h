#pragma once
// Plain text wrapped to at most a number of lines, the last one cut with "…";
// as high as its lines at the width it is given.
#include <QColor>
#include <QFont>
#include <QString>
#include <QWidget>

namespace kelo {

class OrderClampedText : public QWidget {
    Q_OBJECT
public:
    OrderClampedText(const QString& text, const QFont& font, const QColor& color, int maxLines,
                     QWidget* parent = nullptr);
    QString text() const { return text_; }
    void setText(const QString& text);
    // The lines as drawn at `width`, the last one cut when the text runs longer.
    QStringList linesAt(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QColor color_;
    int maxLines_;
};

}  // namespace kelo
