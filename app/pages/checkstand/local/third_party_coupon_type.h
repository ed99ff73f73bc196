#pragma once
// The kind a group-buy coupon dialog was opened for: the platform, and set
// coupons, every kind or vouchers.
namespace kelo {

enum class ThirdPartyCouponType { tiktok, tiktokAll, tiktokVoucher, meituan, meituanAll, meituanVoucher };

}  // namespace kelo
