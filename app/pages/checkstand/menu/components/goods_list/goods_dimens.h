#pragma once
// The sizes of the goods panel, worked out from the screen width: the goods
// tile (width, tiles per row, aspect ratio against the 90-high tile) and the
// category bar (buttons per row, button width, row width and the rows used
// for a number of categories). Pure functions, shared with the search panel
// and the coupon goods lists.
//
//   auto d = goodsWidgetDimensCalc(KeloScale::screenSize().width(), settings.goodsCardType);
//   // 1024 wide: 2 picture tiles of 315, or 3 text tiles of 207
#include <QtGlobal>

namespace kelo {

inline constexpr int kBagWidth = 360;        // the shopping bag's column on the left
inline constexpr int kGoodsTileHeight = 90;
inline constexpr int kGoodsGridGap = 8;

struct GoodsItemWidthAndLineCount {
    double width = 0;
    int lineCount = 1;
    double aspectRatio = 0;
};

// goodsCardType 0: tiles with a picture (nominal 265 wide), else text tiles (185).
GoodsItemWidthAndLineCount goodsWidgetDimensCalc(double screenWidth, qint64 goodsCardType);

struct CateRowGeometry {
    bool scrollButtons = false;  // cateLine 1 and more
    double available = 0;        // width the buttons may take
    int perRow = 1;
    double slotWidth = 0;        // a button and its share of the gaps
    double buttonWidth = 0;      // slotWidth - 2
    double rowWidth = 0;         // width of the wrapping area (wider than `available` when it scrolls)
    int rows = 0;
    double rowsHeight = 2;       // rows of 40 with 8 between; 2 when none
    double sidePadding = 12;     // 50 with the scroll buttons
};

CateRowGeometry cateRowGeometry(double screenWidth, qint64 cateLine, int categoryCount);

}  // namespace kelo
