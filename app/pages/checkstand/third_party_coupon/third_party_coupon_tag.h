#pragma once
// The ticket-shaped label that names a group-buy coupon: on the bag's rows
// (Meituan yellow, Douyin near black), in the add-goods dialog's header
// while a coupon goods list is shown, and on the order detail's goods rows.
// 12 per character plus 20 wide, at most `maxWidth`; 22 high; the text cut
// with an ellipsis; two round notches on its sides in the colour of the row
// behind it. An empty text shows nothing and takes no space.
//
//   new ThirdPartyCouponTag({.text = coupon.title, .maxWidth = 180, .bgColor = kMeituanTag,
//                            .textColor = kMeituanTagText, .selected = rowSelected});
#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace kelo {

struct ThirdPartyCouponTagSpec {
    QString text;
    int maxWidth = 140;
    std::optional<QColor> bgColor;    // none: #FF1C0B1B
    std::optional<QColor> textColor;  // none: white at 90 %
    std::optional<bool> selected;     // the notches take the selected row's colour
};

class ThirdPartyCouponTag : public QWidget {
    Q_OBJECT
public:
    static constexpr int tagHeight = 22;
    static constexpr int notch = 6;
    inline static const QColor defaultBackground = QColor::fromRgba(0xFF1C0B1B);
    inline static const QColor defaultText = QColor::fromRgba(0xE6FFFFFF);
    inline static const QColor selectedRow = QColor::fromRgba(0xFFEEF0FE);
    inline static const QColor meituanBackground = QColor::fromRgba(0xFFFFC300);
    inline static const QColor meituanText = QColor::fromRgba(0xFF272E3B);

    explicit ThirdPartyCouponTag(const ThirdPartyCouponTagSpec& spec, QWidget* parent = nullptr);
    QString text() const { return spec_.text; }
    QColor background() const { return spec_.bgColor.value_or(defaultBackground); }
    QColor notchColor() const { return spec_.selected.value_or(false) ? selectedRow : QColor(Qt::white); }
    // 12 per character plus 20, at most the maximum; 0 for an empty text.
    static int widthFor(const QString& text, int maxWidth);
    QSize sizeHint() const override;
    // The row behind it was selected or let go: only the notches change.
    void setSelected(bool selected);
    // Another name for the coupon on the tag there is (its width follows).
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThirdPartyCouponTagSpec spec_;
};

}  // namespace kelo
