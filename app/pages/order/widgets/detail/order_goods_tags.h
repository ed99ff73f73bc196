#pragma once
// The chips of an order's goods line, to the interfaces the checkstand and
// the redemption screens publish for them, until those screens bring their
// own (then these go and the line uses theirs, keeping the names):
// - CartGoodsTag: a 16-high tag, corners of radius 4 except the lower left.
// The line's remark is the goods remark line (pages/goods/remark).
#include "pages/checkstand/third_party_coupon/third_party_coupon_tag.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

namespace kelo {

struct CartGoodsTagSpec {
    std::optional<QString> text;  // none: the "Temp" text
    QColor background{0x47, 0x87, 0xF0};
    QColor textColor{0xFF, 0xFF, 0xFF};
    int width = 0;  // 0: as wide as its text
};

class CartGoodsTag : public QWidget {
    Q_OBJECT
public:
    static constexpr int tagHeight = 16;
    explicit CartGoodsTag(const CartGoodsTagSpec& spec, QWidget* parent = nullptr);
    QString text() const;
    QColor background() const { return spec_.background; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CartGoodsTagSpec spec_;
};

}  // namespace kelo
