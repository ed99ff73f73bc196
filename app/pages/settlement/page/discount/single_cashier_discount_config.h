#pragma once
// The cart line opened for an item discount on the settlement page, with the
// store's item discounts that apply to its goods now. The settlement goods
// list opens a line here; leaving the settlement closes it (index -1). It is
// the page's own holder until the cart engine keeps the edited line's item
// discounts itself.
#include "pages/checkstand/models/cashier_discount_models.h"
#include "pages/checkstand/models/goods_cart_struct.h"
#include "provider/notifier.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace kelo {

class SingleCashierDiscountConfig : public Notifier {
    Q_OBJECT
public:
    using Notifier::Notifier;

    qint64 index() const { return index_; }
    const GoodsCartStruct& line() const { return line_; }
    const QList<StoreCashierDiscountItem>& items() const { return items_; }
    bool isStoreGoods() const { return isStoreGoods_; }
    // The item discount now chosen for the line; a second tap on it does nothing.
    const std::optional<StoreCashierDiscountItem>& selectedDiscount() const { return selected_; }

    // Why the line cannot be opened (a redeemed coupon, an open item, an
    // add-on deal), empty when it can.
    static QString editRefusal(const GoodsCartStruct& line);
    // The store's item discounts valid at `now` whose goods hold `goodsId`.
    static QList<StoreCashierDiscountItem> matching(const QList<StoreCashierDiscountItem>& goodsDiscounts, qint64 goodsId,
                                                    const QDateTime& now);

    // Opens `line` (its index in the cart) with the discounts that match it.
    void open(qint64 index, const GoodsCartStruct& line, QList<StoreCashierDiscountItem> items, bool isStoreGoods);
    void setSelectedDiscount(std::optional<StoreCashierDiscountItem> item);
    // Empties the list and closes the line.
    void clearMatchedGoodsCashDiscountList();

private:
    qint64 index_ = -1;
    GoodsCartStruct line_;
    QList<StoreCashierDiscountItem> items_;
    bool isStoreGoods_ = false;
    std::optional<StoreCashierDiscountItem> selected_;
};

}  // namespace kelo
