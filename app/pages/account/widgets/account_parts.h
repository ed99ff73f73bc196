#pragma once
// Small pieces the sign-in cards share: a tappable text in the link colour,
// the centred column of every card, the title and subtitle that head it and
// the look of its primary button.
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_tap_area.h"

#include <QColor>
#include <QString>

class QLabel;
class QVBoxLayout;

namespace kelo {

class AccountLink : public KeloTapArea {
    Q_OBJECT
public:
    AccountLink(const QString& text, qreal fontSize, QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    void setColor(const QColor& color);
    QColor color() const { return color_; }
    void setWeight(int weight);
    int weight() const { return weight_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    qreal fontSize_;
    int weight_ = 400;
    QColor color_;
};

// A label of `fontSize` pixels in `color` and CSS weight.
QLabel* accountLabel(qreal fontSize, const QColor& color, int weight = 400, QWidget* parent = nullptr);

// The title (24, semibold) and the grey subtitle (16) under it.
struct AccountHeading {
    QLabel* title;
    QLabel* subtitle;
};
// The heading added to `column`: title, 8 pixels, subtitle.
AccountHeading addAccountHeading(QVBoxLayout* column);

// A column `width` wide centred in `card` (which it lays out), `top` and
// `bottom` pixels from its edges.
QVBoxLayout* accountColumn(QWidget* card, int width, int top = 0, int bottom = 0);

// The cards' primary button, `width` × `height`: the accent colour when
// `ready`, its light shade otherwise (it stays tappable).
KeloButtonSpec accountPrimarySpec(bool ready, const QString& text, QSize size);

}  // namespace kelo
