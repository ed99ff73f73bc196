#pragma once
// What the title bar, the side menu and the new-order notice share when they
// leave a page.
class QWidget;

namespace kelo {

// True (after the toast) when the cart holds a Douyin coupon selection, which
// keeps the cashier on the sale screen until those lines are removed.
bool douyinCouponBlocksLeaving(const QWidget* context);

// Ends a temporary counter sale (the desk panel's Quick Pay) through the menu
// button's way back to the panel: the group-buy coupons redeemed into it are
// dropped and the cart type is the terminal's own again (which empties the
// cart). The other ways off its page (side menu, new-order notice, tool-bar
// entries) keep the sale and its lines: its page, found again through the
// POS entry, still holds them. False, changing nothing, when no such sale runs.
bool endTemporaryCartType(const QWidget* context);

}  // namespace kelo
