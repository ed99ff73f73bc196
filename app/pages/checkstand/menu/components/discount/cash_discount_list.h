#pragma once
// The store-discount panel the menu page shows in place of the goods panel
// while the sale's goods panel key is "cashDiscount": the order-level store
// discounts with an "Apply" button each, the Douyin coupon redemption and the
// custom discount above them. It reads everything it needs from the scope;
// made once, it follows the global state in place (rows keyed by what they
// show).
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace kelo {

class KeloDrawerHeader;
class KeloKeyedChildren;
struct StoreCashierDiscountItem;

class CashDiscountList : public QWidget {
    Q_OBJECT
public:
    explicit CashDiscountList(QWidget* parent = nullptr);

    // Shows the scope's current state (the panel is made on the first call).
    void rebuild();
    // The Douyin redemption button's action, set by the screen that owns the
    // coupon dialogs.
    void setTiktokVerifyAction(std::function<void()> action) { tiktokAction_ = std::move(action); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildFrame();
    QWidget* makeButtonRow(bool tiktok, bool custom);
    QWidget* makeRow(const StoreCashierDiscountItem& d, const QString& symbol);

    KeloDrawerHeader* header_ = nullptr;
    KeloKeyedChildren* buttonRow_ = nullptr;
    QLabel* title_ = nullptr;
    QWidget* list_ = nullptr;
    KeloKeyedChildren* rows_ = nullptr;
    std::function<void()> tiktokAction_;
    bool connected_ = false;
};

}  // namespace kelo
