/*
 * Works out the goods tile and category bar sizes by plain arithmetic and keeps no state, so equal
 * arguments give equal results.
 */
#include "pages/checkstand/menu/components/goods_list/goods_dimens.h"

#include <algorithm>
#include <cmath>

namespace kelo {

GoodsItemWidthAndLineCount goodsWidgetDimensCalc(double screenWidth, qint64 goodsCardType) {
    const double nominal = goodsCardType == 0 ? 265 : 185;
    const double available = screenWidth - kBagWidth - 24 + 8;
    // std::round rounds halves away from zero.
    const int count = std::max(1, int(std::round(available / (8 + nominal))));
    GoodsItemWidthAndLineCount out;
    out.lineCount = count;
    // Spreads the leftover over the tiles: 1024 wide gives 648 available, two tiles of 273 use
    // 546, and 265 + 51 - 1 is 315.
    out.width = nominal + (available - (8 + nominal) * count) / count - 1;
    out.aspectRatio = out.width / kGoodsTileHeight;
    return out;
}

CateRowGeometry cateRowGeometry(double screenWidth, qint64 cateLine, int categoryCount) {
    CateRowGeometry g;
    const qint64 r = cateLine;
    g.scrollButtons = r >= 1;
    g.sidePadding = g.scrollButtons ? 50 : 12;
    const double b = screenWidth - kBagWidth - 24 - (g.scrollButtons ? 76 : 0);
    g.available = b;
    // At 1024 wide without scroll buttons b is 640, so perRow is 6 and e is 99.9.
    g.perRow = std::max(1, int(std::round((b + 8) / 110)));
    const double e = (b + 8 - 110.0 * g.perRow) / g.perRow - 0.1 + 102;
    g.slotWidth = e;
    g.buttonWidth = e - 2;

    const double L = categoryCount;
    const double rmax = double(std::max<qint64>(r, 1));
    const double f = L * e + (L - 1) * 8 - (rmax - 1) * 8;
    double h = b;
    if (r == 1) {
        h = f;
    } else if (f > rmax * b && r > 1) {
        // Too many buttons for r rows: the rows widen by whole slots and the bar scrolls.
        const double m = std::ceil(((f - rmax * b) / double(r) + b + 8) / (e + 8));
        h = m * (e + 8) - 8;
    }
    if (h <= 0) h = 100;
    g.rowWidth = h;

    const double k = std::ceil((f - std::ceil(f / b) * 8 - 8) / b);
    // Uses fewer rows than cateLine when fewer are enough.
    const bool useNeeded = r < 1 || (k < double(r) && r > 1);
    g.rows = int(useNeeded ? k : double(r));
    const double l = (g.rows - 1) * 8.0 + g.rows * 40.0;
    g.rowsHeight = l <= 0 ? 2 : l;
    return g;
}

}  // namespace kelo
