#pragma once
// What the title bar, the side menu and the new-order notice share when they
// leave a page.
class QWidget;

namespace kelo {

// True (after the toast) when the cart holds a Douyin coupon selection, which
// keeps the cashier on the sale screen until those lines are removed.
bool douyinCouponBlocksLeaving(const QWidget* context);

// Ends a temporary counter sale (the desk panel's Quick Pay) as its page is
// left: the group-buy coupons redeemed into it are dropped and the cart type
// is the terminal's own again (which empties the cart), so that the page
// opened next, and the way back from it, are in the terminal's own mode.
// False, changing nothing, when no such sale runs.
bool endTemporaryCartType(const QWidget* context);

}  // namespace kelo
