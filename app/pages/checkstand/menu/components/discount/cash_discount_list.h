#pragma once
// The store-discount panel the menu page shows in place of the goods panel
// while the sale's goods panel key is "cashDiscount": the order-level store
// discounts with an "Apply" button each, the Douyin coupon redemption and the
// custom discount above them. It reads everything it needs from the scope.
#include <QWidget>

namespace kelo {

class CashDiscountList : public QWidget {
    Q_OBJECT
public:
    explicit CashDiscountList(QWidget* parent = nullptr);
};

}  // namespace kelo
