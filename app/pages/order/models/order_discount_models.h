#pragma once
// How an order's price came about: one record per kind of discount or
// special tender, with what it took off, whether it took part and its name.
// The detail, its breakdowns and each participant of a spliced order are made
// of these; the list row carries the two group-buy redemption records.
//
// Keys a reader only has to find well-typed are kept as fields too, so every
// record reads back what it writes.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// The shape shared by the simple discounts (recharge, member price, member
// day, member card, birthday, friends price, exchange goods, delivery fee,
// stored-value equity).
struct OrderDetailDiscountShare {
    double discountPrice = 0;
    qint64 joinDiscount = 0;  // 1: took part
    QString name;
    KELO_JSON_MODEL(OrderDetailDiscountShare)
};
using AppOrderDetailRechargeDiscountInfo = OrderDetailDiscountShare;
using AppOrderDetailMemberPriceInfo = OrderDetailDiscountShare;
using AppOrderDetailMemberDayInfo = OrderDetailDiscountShare;
using AppOrderDetailMemberCardInfo = OrderDetailDiscountShare;
using AppOrderDetailMemberBirthdayInfo = OrderDetailDiscountShare;
using AppOrderDetailFriendsPriceInfo = OrderDetailDiscountShare;
using AppOrderDetailExchangeGoodsInfo = OrderDetailDiscountShare;
using AppOrderDetailDeliveryDiscountInfo = OrderDetailDiscountShare;
using AppOrderDetailBalanceEquityInfo = OrderDetailDiscountShare;

struct AppOrderDetailCreditShopInfo {
    QString creditShopOrderNo;
    double discountPrice = 0;
    qint64 joinDiscount = 0;
    QString name;
    KELO_JSON_MODEL(AppOrderDetailCreditShopInfo)
};

struct OrderDetailMemberEquity {
    double equityFreightPrice = 0;
    double equityPrice = 0;
    bool joinDiscount = false;
    bool joinFreight = false;
    QString name;
    KELO_JSON_MODEL(OrderDetailMemberEquity)
};

struct OrderDetailCouponInfo {
    double discountPrice = 0;
    QString name;
    KELO_JSON_MODEL(OrderDetailCouponInfo)
};

struct OrderDetailCoupon {
    OrderDetailCouponInfo coupon;
    QList<OrderDetailCouponInfo> coupons;  // default empty
    OrderDetailCouponInfo freight;
    bool joinCoupon = false;
    bool joinFreight = false;
    KELO_JSON_MODEL(OrderDetailCoupon)
};

struct OrderDetailCredit {
    double discountPrice = 0;
    bool join = false;
    QString name;
    qint64 credit = 0;  // points used
    KELO_JSON_MODEL(OrderDetailCredit)
};

struct OrderDetailBalance {
    double balance = 0;        // from the principal
    double balanceReward = 0;  // from the bonus
    double discountPrice = 0;  // the total
    bool joinBalance = false;
    QString name;
    KELO_JSON_MODEL(OrderDetailBalance)
};

struct AppOrderDetailIccardInfo {
    QString name;
    double price = 0;
    KELO_JSON_MODEL(AppOrderDetailIccardInfo)
};

struct CashierGoodsDiscount {
    double discount = 0;
    QString name;
    KELO_JSON_MODEL(CashierGoodsDiscount)
};

struct CashierOrderDiscount {
    double discount = 0;
    QString name;
    KELO_JSON_MODEL(CashierOrderDiscount)
};

struct OrderDetailFullReduceInfo {
    double discountprice = 0;  // spelled so by the back-end
    qint64 fullReduceType = 0;  // 1 to 4, see orderFullTypeText
    KELO_JSON_MODEL(OrderDetailFullReduceInfo)
};

struct OrderDetailPayCodeFullReduceInfo {
    qint64 fullReduceId = 0;
    QString fullReduceName;
    double fullReducePrice = 0;
    KELO_JSON_MODEL(OrderDetailPayCodeFullReduceInfo)
};

struct OrderDetailLimitedTimeDiscountInfo {
    double discountPrice = 0;
    qint64 discountType = 0;
    qint64 joinDiscount = 0;
    QString tagName;
    KELO_JSON_MODEL(OrderDetailLimitedTimeDiscountInfo)
};

struct OrderDetailSaleNdiscountInfo {
    qint64 activityType = 0;
    double discount = 0;
    double discountPrice = 0;
    qint64 goodsNum = 0;
    qint64 joinDiscount = 0;
    QString label;
    KELO_JSON_MODEL(OrderDetailSaleNdiscountInfo)
};

struct OrderDetailPromotionOrderInfo {
    qint64 memberId = 0;
    QString memberName;
    QString mobile;
    double rewardBalance = 0;
    qint64 rewardCredit = 0;
    qint64 rewardState = 0;
    KELO_JSON_MODEL(OrderDetailPromotionOrderInfo)
};

struct OrderDetailSaleMeituanVerifyInfoCouponInfo {
    QString code;
    double discountPrice = 0;
    double payAmount = 0;
    QString md5;  // the goods line it paid
    qint64 meituanCouponId = 0;
    QString title;
    KELO_JSON_MODEL(OrderDetailSaleMeituanVerifyInfoCouponInfo)
};

struct OrderDetailSaleMeituanVerifyInfo {
    double discountPrice = 0;
    QList<OrderDetailSaleMeituanVerifyInfoCouponInfo> meituanVerifyCouponInfo;  // default empty
    qint64 meituanVerifyType = 0;
    KELO_JSON_MODEL(OrderDetailSaleMeituanVerifyInfo)
};

struct OrderDetailSaleMeituanVoucherVerifyInfoCouponInfo {
    QString code;
    qint64 meituanCouponId = 0;
    qint64 num = 0;
    QString title;
    double discountPrice = 0;
    double payAmount = 0;
    KELO_JSON_MODEL(OrderDetailSaleMeituanVoucherVerifyInfoCouponInfo)
};

struct OrderDetailSaleMeituanVoucherVerifyInfo {
    double discountPrice = 0;
    QList<OrderDetailSaleMeituanVoucherVerifyInfoCouponInfo> meituanVerifyCouponInfo;  // default empty
    KELO_JSON_MODEL(OrderDetailSaleMeituanVoucherVerifyInfo)
};

struct OrderDetailSaleDouyinVerifyInfoCouponInfo {
    qint64 couponId = 0;
    QString md5;  // the goods line it paid
    QString skuId;
    QString title;
    std::optional<double> discountPrice;
    std::optional<double> payAmount;
    KELO_JSON_MODEL(OrderDetailSaleDouyinVerifyInfoCouponInfo)
};

// Douyin group-buy coupons or cash vouchers. Unlike the Meituan records the
// coupon list stays absent when the back-end sends none.
struct OrderDetailSaleDouyinVerifyInfo {
    double discountPrice = 0;
    std::optional<QList<OrderDetailSaleDouyinVerifyInfoCouponInfo>> douyinVerifyCouponInfo;
    qint64 douyinVerifyType = 0;
    KELO_JSON_MODEL(OrderDetailSaleDouyinVerifyInfo)
};

}  // namespace kelo
