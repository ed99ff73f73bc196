#pragma once
// The order-level store discount as a chip under the bag's lines: its label
// by kind ("Pay 8.5/10", "-¥5", "Free") on the discount's colour, with a
// close icon that drops it. The desk pages and the settlement page place it
// with a discount and a removal of their own.
#include "pages/checkstand/models/cashier_discount_models.h"

#include <QWidget>

#include <functional>
#include <optional>

namespace kelo {

class OrderCashDiscountName : public QWidget {
    Q_OBJECT
public:
    // No discount: the menu cache's; no removal: the menu cache's discount is
    // reset and the bag reloaded.
    explicit OrderCashDiscountName(std::optional<AssistantCashierDiscountJoinOrder> discount = std::nullopt,
                                   std::function<void()> onRemove = {}, QWidget* parent = nullptr);

    // The chip's label, and its width: the estimate of `stringWidth` at 12
    // with the divisor 8, plus 50 (30 for a free item).
    static QString label(const AssistantCashierDiscountJoinOrder& discount, const QString& symbol);
    static int chipWidth(const AssistantCashierDiscountJoinOrder& discount, const QString& label);

    QWidget* chip() const { return chip_; }
    void refresh();
    // Another discount in force: the chip is made again only when it differs,
    // so a press on its close icon survives an answer that leaves it as it is.
    void setDiscount(std::optional<AssistantCashierDiscountJoinOrder> discount);

private:
    void remove();

    std::optional<AssistantCashierDiscountJoinOrder> discount_;
    std::function<void()> onRemove_;
    QWidget* chip_ = nullptr;
};

}  // namespace kelo
