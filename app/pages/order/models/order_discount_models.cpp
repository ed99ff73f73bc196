#include "pages/order/models/order_discount_models.h"

#include "utils/json/model_def.h"

namespace kelo {

KELO_JSON_FIELDS(OrderDetailDiscountShare, discountPrice, joinDiscount, name)
KELO_JSON_FIELDS(AppOrderDetailCreditShopInfo, creditShopOrderNo, discountPrice, joinDiscount, name)
KELO_JSON_FIELDS(OrderDetailMemberEquity, equityFreightPrice, equityPrice, joinDiscount, joinFreight, name)
KELO_JSON_FIELDS(OrderDetailCouponInfo, discountPrice, name)

KELO_JSON_DEFINE(OrderDetailCoupon) {
    KELO_FIELDS(coupon)
    KELO_DEFAULTS(coupons)
    KELO_FIELDS(freight, joinCoupon, joinFreight)
}

KELO_JSON_FIELDS(OrderDetailCredit, discountPrice, join, name, credit)
KELO_JSON_FIELDS(OrderDetailBalance, balance, balanceReward, discountPrice, joinBalance, name)
KELO_JSON_FIELDS(AppOrderDetailIccardInfo, name, price)
KELO_JSON_FIELDS(CashierGoodsDiscount, discount, name)
KELO_JSON_FIELDS(CashierOrderDiscount, discount, name)
KELO_JSON_FIELDS(OrderDetailFullReduceInfo, discountprice, fullReduceType)
KELO_JSON_FIELDS(OrderDetailPayCodeFullReduceInfo, fullReduceId, fullReduceName, fullReducePrice)
KELO_JSON_FIELDS(OrderDetailLimitedTimeDiscountInfo, discountPrice, discountType, joinDiscount, tagName)
KELO_JSON_FIELDS(OrderDetailSaleNdiscountInfo, activityType, discount, discountPrice, goodsNum, joinDiscount, label)
KELO_JSON_FIELDS(OrderDetailPromotionOrderInfo, memberId, memberName, mobile, rewardBalance, rewardCredit, rewardState)
KELO_JSON_FIELDS(OrderDetailSaleMeituanVerifyInfoCouponInfo, code, discountPrice, payAmount, md5, meituanCouponId, title)

KELO_JSON_DEFINE(OrderDetailSaleMeituanVerifyInfo) {
    KELO_FIELDS(discountPrice)
    KELO_DEFAULTS(meituanVerifyCouponInfo)
    KELO_FIELDS(meituanVerifyType)
}

KELO_JSON_FIELDS(OrderDetailSaleMeituanVoucherVerifyInfoCouponInfo, code, meituanCouponId, num, title, discountPrice,
                 payAmount)

KELO_JSON_DEFINE(OrderDetailSaleMeituanVoucherVerifyInfo) {
    KELO_FIELDS(discountPrice)
    KELO_DEFAULTS(meituanVerifyCouponInfo)
}

KELO_JSON_FIELDS(OrderDetailSaleDouyinVerifyInfoCouponInfo, couponId, md5, skuId, title, discountPrice, payAmount)
KELO_JSON_FIELDS(OrderDetailSaleDouyinVerifyInfo, discountPrice, douyinVerifyCouponInfo, douyinVerifyType)

}  // namespace kelo
