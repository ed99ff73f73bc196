#pragma once
// The "Item" section of the operator column, shown while a cart line is
// opened for editing: the custom item discount (store goods, or any goods
// while the store's reduce switch is on; never a weighed line) and the
// store's item discounts that apply to the line. Every choice passes the
// order-discount gate, then goes onto the line and the order is confirmed
// again; one application runs at a time.
#include "pages/settlement/page/settlement_env.h"

#include <QWidget>

namespace kelo {

class CashDiscountItem;
class KeloButton;
class KeloKeyedChildren;

// The item discount a line gets from a store or custom discount item.
AssistantCashierDiscountJoinGoods singleGoodsDiscountJoin(const StoreCashierDiscountItem& item, const GoodsCartStruct& line);

class SettlementOperatorSingleGoodsDiscount : public QWidget {
    Q_OBJECT
public:
    static constexpr int pauseMs = 100;  // before the confirm, for the cart calls' echo

    SettlementOperatorSingleGoodsDiscount(SettlementEnv env, int width, QWidget* parent = nullptr);
    KeloButton* customButton() const { return custom_; }
    const QList<CashDiscountItem*>& itemButtons() const { return items_; }
    bool busy() const { return busy_; }

    void rebuild();
    void openCustom();
    void itemTap(const StoreCashierDiscountItem& item);
    void handleDiscountItemClick(const StoreCashierDiscountItem& item);

private:
    SettlementEnv env_;
    int width_;
    bool busy_ = false;
    QWidget* section_ = nullptr;
    QWidget* buttonsHost_ = nullptr;
    KeloKeyedChildren* buttons_ = nullptr;  // custom, then "item:<id>" in the line's order
    QList<StoreCashierDiscountItem> shownItems_;
    KeloButton* custom_ = nullptr;
    QList<CashDiscountItem*> items_;
};

}  // namespace kelo
