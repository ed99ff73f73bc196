#include "pages/checkstand/menu/components/discount/cash_discount_list.h"

namespace kelo {

CashDiscountList::CashDiscountList(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("cashDiscountList"));
}

}  // namespace kelo
