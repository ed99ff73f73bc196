#pragma once
// The store-discount panel the menu page shows in place of the goods panel
// while the sale's goods panel key is "cashDiscount": the order-level store
// discounts with an "Apply" button each, the Douyin coupon redemption and the
// custom discount above them. It reads everything it needs from the scope and
// rebuilds when the global state reloads the discounts.
#include <QWidget>

#include <functional>

class QVBoxLayout;

namespace kelo {

class CashDiscountList : public QWidget {
    Q_OBJECT
public:
    explicit CashDiscountList(QWidget* parent = nullptr);

    // Builds the panel from the scope's current state.
    void rebuild();
    // The Douyin redemption button's action, set by the screen that owns the
    // coupon dialogs.
    void setTiktokVerifyAction(std::function<void()> action) { tiktokAction_ = std::move(action); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* listColumn_ = nullptr;
    QWidget* buttonRow_ = nullptr;
    std::function<void()> tiktokAction_;
    bool connected_ = false;
};

}  // namespace kelo
