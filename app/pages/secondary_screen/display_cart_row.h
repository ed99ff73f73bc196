#pragma once
// The cart row of the checkstand in its settlement form, as the customer
// display draws its lines: the name with its spec and options, the count or
// weight and the prices, without any control.
//
// The display scales its rows with its own window and shows no tags or
// controls, so it keeps this row of its own beside the checkstand's line
// view (CsOrderGoodsItem).
#include "pages/checkstand/models/goods_cart_struct.h"

#include <QWidget>

namespace kelo {

struct DisplayCartRowSpec {
    QString type = QStringLiteral("settlement");  // the list kind
    int index = 0;                                 // 0-based position in the list
    bool showIndex = false;
    bool showDiscountTag = false;
    bool showDelete = false;
    double extraWidth = 0;
    double extraPadding = 0;
    QString currencySymbol = QStringLiteral("￥");
    qreal scale = 1;  // the display's own size factor
};

class DisplayCartRow : public QWidget {
    Q_OBJECT
public:
    DisplayCartRow(const GoodsCartStruct& line, const DisplayCartRowSpec& spec, QWidget* parent = nullptr);

    // The options line: spec, attributes and add-ons joined by "/".
    static QString optionsText(const GoodsCartStruct& line);
    // "x2", or the weight with its unit for weighed goods.
    static QString quantityText(const GoodsCartStruct& line);
};

}  // namespace kelo
