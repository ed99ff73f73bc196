#include "pages/checkstand/menu/components/discount/goods_cash_discount_slider.h"

namespace kelo {

GoodsCashDiscountSlider::GoodsCashDiscountSlider(const QList<StoreCashierDiscountItem>& discounts,
                                                 std::optional<qint64> chosenId, TapFn onTap, QWidget* parent)
    : QWidget(parent), discounts_(discounts), chosenId_(chosenId), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("goodsCashDiscountSlider"));
    if (discounts_.isEmpty()) setFixedHeight(0);
}

}  // namespace kelo
