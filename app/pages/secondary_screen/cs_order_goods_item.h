#pragma once
// The cart row of the checkstand in its settlement form, as the customer
// display draws its lines: the name with its spec and options, the count or
// weight and the prices, without any control.
//
// This is the least form of the checkstand's row (the checkstand screen
// builds the full one); it takes the same arguments, so the display keeps
// its call when the full row arrives.
#include "pages/checkstand/models/goods_cart_struct.h"

#include <QWidget>

namespace kelo {

struct CsOrderGoodsItemSpec {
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

class CsOrderGoodsItem : public QWidget {
    Q_OBJECT
public:
    CsOrderGoodsItem(const GoodsCartStruct& line, const CsOrderGoodsItemSpec& spec, QWidget* parent = nullptr);

    // The options line: spec, attributes and add-ons joined by "/".
    static QString optionsText(const GoodsCartStruct& line);
    // "x2", or the weight with its unit for weighed goods.
    static QString quantityText(const GoodsCartStruct& line);
};

}  // namespace kelo
