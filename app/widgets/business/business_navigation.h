#pragma once
// What the title bar, the side menu and the new-order notice share when they
// leave a page.
class QWidget;

namespace kelo {

// True (after the toast) when the cart holds a Douyin coupon selection, which
// keeps the cashier on the sale screen until those lines are removed.
bool douyinCouponBlocksLeaving(const QWidget* context);

}  // namespace kelo
