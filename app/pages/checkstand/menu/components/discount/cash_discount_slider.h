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
class QScrollArea;

namespace kelo {

class CashDiscountItem;
class CheckStandNotifier;
class KeloButton;
class QuickCashWidget;

// The buttons of the order discounts valid now, in list order, and the
// width they want: each button's estimate (at least 80) plus 8, whether or
// not `btnWidth` fixes the drawn width. A tap asks `check` first (false
// cancels), then applies the discount and hands the answer to `afterAdd`.
struct OrderDiscountButtons {
    QList<CashDiscountItem*> buttons;
    int totalWidth = 0;
};
struct OrderDiscountButtonOptions {
    int btnHeight = 44;
    std::optional<int> btnWidth;
    std::function<void(bool)> afterAdd;
};
OrderDiscountButtons orderCashDiscountBtnGet(QWidget* parent, const QList<StoreCashierDiscountItem>& discounts,
                                            std::function<Future<bool>(const StoreCashierDiscountItem&)> check,
                                            const OrderDiscountButtonOptions& options = {});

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
    QuickCashWidget* quickPayBar() const { return quickPay_; }
    KeloButton* customButton() const { return custom_; }
    QList<CashDiscountItem*> discountButtons() const { return discounts_; }
    QWidget* allButton() const { return all_; }
    QWidget* leftArrow() const { return left_; }
    QWidget* rightArrow() const { return right_; }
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
    QuickCashWidget* quickPay_ = nullptr;
    KeloButton* custom_ = nullptr;
    QList<CashDiscountItem*> discounts_;
    KeloTapArea* left_ = nullptr;
    KeloTapArea* right_ = nullptr;
    QWidget* all_ = nullptr;
    int width_ = 0;
    QByteArray shownKey_;
    bool showArrowsAllowed_ = false;
};

}  // namespace kelo
