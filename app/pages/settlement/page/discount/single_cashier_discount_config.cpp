/*
 * Holds a copy of the opened line and tells listeners through changed() whenever the line, its
 * discounts or the choice is replaced. The two static helpers decide beforehand whether a line may
 * be opened and which discounts to pass to open().
 */
#include "pages/settlement/page/discount/single_cashier_discount_config.h"

#include "i18n/translations.h"

namespace kelo {

namespace {

constexpr qint64 kOpenItemGoods = -100;

}  // namespace

// The first matching reason wins, so a coupon line that is also an add-on reports the coupon. A
// missing add-on flag counts as 0.
QString SingleCashierDiscountConfig::editRefusal(const GoodsCartStruct& line) {
    const auto& tr = t().checkstand.feedback;
    if (line.tiktokCouponInfo) return tr.tiktokReadonly;
    if (line.meituanCouponInfo) return tr.meituanReadonly;
    if (line.goodsId == kOpenItemGoods) return tr.unnumberedReadonly;
    if (line.isExchangeGoods.value_or(0) == 1) return tr.exchangeReadonly;
    return {};
}

// A discount without a goods list matches nothing; the matches keep the store's order.
QList<StoreCashierDiscountItem> SingleCashierDiscountConfig::matching(const QList<StoreCashierDiscountItem>& goodsDiscounts,
                                                                      qint64 goodsId, const QDateTime& now) {
    QList<StoreCashierDiscountItem> out;
    for (const StoreCashierDiscountItem& d : goodsDiscounts)
        if (d.goodsIds.value_or(QList<qint64>{}).contains(goodsId) && d.isValidAt(now)) out << d;
    return out;
}

void SingleCashierDiscountConfig::open(qint64 index, const GoodsCartStruct& line, QList<StoreCashierDiscountItem> items,
                                       bool isStoreGoods) {
    index_ = index;
    line_ = line;
    items_ = std::move(items);
    isStoreGoods_ = isStoreGoods;
    // Starts from the choice already on the line, or none.
    selected_ = line.goodsCashDiscountInfo ? line.goodsCashDiscountInfo->selectedDiscount : std::nullopt;
    emit changed();
}

void SingleCashierDiscountConfig::setSelectedDiscount(std::optional<StoreCashierDiscountItem> item) {
    selected_ = std::move(item);
    emit changed();
}

void SingleCashierDiscountConfig::clearMatchedGoodsCashDiscountList() {
    // Already closed and empty: no signal, so repeated calls don't wake listeners.
    if (index_ < 0 && items_.isEmpty()) return;
    index_ = -1;
    items_.clear();
    line_ = GoodsCartStruct{};
    selected_.reset();
    emit changed();
}

}  // namespace kelo

#include "moc_single_cashier_discount_config.cpp"
