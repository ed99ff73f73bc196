#pragma once
// The strip under the goods grid: the quick-pay bar, then the store's order
// discounts as coloured buttons (the Custom button first when the store
// allows custom discounts), arrows that page the row when it is wider than
// the room it has, and "All", which opens the store-discount panel. In desk
// mode it offers discounts only while the desk's order is empty or open.
//
//   auto* strip = new CashDiscountSlider(panel);
#include "pages/checkstand/models/cashier_discount_models.h"
#include "utils/future.h"
#include "widgets/common/kelo_tap_area.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;
class QScrollArea;
class QSpacerItem;

namespace kelo {

class CashDiscountItem;
class CheckStandNotifier;
class KeloButton;
class KeloKeyedChildren;
class QuickCashWidget;

// The buttons of the order discounts valid now, in list order, and the
// width they want: each button's estimate (at least 80) plus 8, whether or
// not `btnWidth` fixes the drawn width. No gaps are made: the caller's row
// spaces them. A tap asks `check` first (false cancels), then applies the
// button's discount (to the local cart, or staged on the desk order's
// discount cart) and hands the answer to `afterAdd`.
struct OrderDiscountButtons {
    QList<CashDiscountItem*> buttons;
    int totalWidth = 0;
};
struct OrderDiscountButtonOptions {
    int btnHeight = 44;
    std::optional<int> btnWidth;
    std::function<void(bool)> afterAdd;
    bool isFromDeskOrderDiscount = false;
    // How a tap that passed the check applies the discount; empty:
    // orderCashDiscountConfig(from, discount, isFromDeskOrderDiscount). The
    // settlement page gives its own, which knows the reverse checkout.
    std::function<Future<bool>(QWidget* from, const StoreCashierDiscountItem& discount)> apply;
};
OrderDiscountButtons orderCashDiscountBtnGet(QWidget* parent, const QList<StoreCashierDiscountItem>& discounts,
                                            std::function<Future<bool>(const StoreCashierDiscountItem&)> check,
                                            const OrderDiscountButtonOptions& options = {});

// One button for each item discount valid now, in list order, `height` high
// and `width` wide, showing the discount's text and name in its colour; a tap
// hands the button's discount to `onTap`. No gaps, no width estimate.
QList<CashDiscountItem*> singleCashDiscountBtnGet(QWidget* parent, const QList<StoreCashierDiscountItem>& discounts,
                                                  std::function<void(const StoreCashierDiscountItem&)> onTap, int height,
                                                  int width);

// Brings a button of either builder up to date in place with `discount` as
// it is now: its text, name and colour, and the discount a tap acts on; its
// size stays. A keyed row keeps the button of a discount that stays so.
void cashDiscountBtnUpdate(CashDiscountItem* button, const StoreCashierDiscountItem& discount);

class CashDiscountSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr int stripHeight = 64;
    static constexpr int arrowWidth = 30;
    static constexpr int allWidth = 84;
    static constexpr int pageStep = 360;

    explicit CashDiscountSlider(QWidget* parent = nullptr);

    // Builds again when what the strip shows changed (or when forced).
    void rebuild(bool force = false);
    // The parts while they show (nullptr when hidden).
    QuickCashWidget* quickPayBar() const;
    KeloButton* customButton() const;
    QList<CashDiscountItem*> discountButtons() const { return discounts_; }
    QWidget* allButton() const;
    QWidget* leftArrow() const;
    QWidget* rightArrow() const;
    // The width the discount part wants (W).
    int discountWidth() const { return width_; }
    bool hasArrows() const;
    // Pages the row by `dx` points, animated.
    void scrollBy(int dx);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void checkOverflow();

    QPointer<CheckStandNotifier> sale_;
    QHBoxLayout* outer_;
    QScrollArea* scroll_;
    QWidget* content_ = nullptr;
    QHBoxLayout* row_ = nullptr;
    QuickCashWidget* quickPay_ = nullptr;
    QSpacerItem* tiktokGap_ = nullptr;  // room for the coupon entry
    KeloButton* custom_ = nullptr;
    QSpacerItem* customGap_ = nullptr;
    QWidget* discountBox_ = nullptr;
    KeloKeyedChildren* discountKeys_ = nullptr;
    QList<CashDiscountItem*> discounts_;
    KeloTapArea* left_ = nullptr;
    KeloTapArea* right_ = nullptr;
    QWidget* all_ = nullptr;
    QLabel* allLabel_ = nullptr;
    QSpacerItem* allRoom_ = nullptr;  // All's room, kept while discounts are not offered
    int width_ = 0;
    QByteArray shownKey_;
    bool showArrowsAllowed_ = false;
};

}  // namespace kelo
