#pragma once
// The goods cell of the order and refund tables: a 50 × 50 picture cropped to
// fill (left out with `noThumb`), then the name in semi-bold on one line and
// under it the option text in grey on at most two lines, both cut with "…".
//
//   table->setCell(row, 0, goodsCellWidgetGet(goodsSelectAttrCalc(...), line.goodsImage, line.goodsName));
#include <QString>

class QWidget;

namespace kelo {

struct GoodsCellOptions {
    bool noThumb = false;
};

QWidget* goodsCellWidgetGet(const QString& text, const QString& image, const QString& name,
                            GoodsCellOptions options = {}, QWidget* parent = nullptr);

}  // namespace kelo
