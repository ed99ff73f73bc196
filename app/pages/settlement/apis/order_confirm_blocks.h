#pragma once
// The small records of a confirm answer: one per promotion, member right,
// member coupon result, cashier discount, manual adjustment, payment block
// and group-buy result. `join` says the item applies to this order,
// `discountPrice` what it takes off; a `limitBalance` of 1 marks a promotion
// given up when the member pays by stored balance.
#include "pages/checkstand/models/group_buy_coupon_models.h"
#include "pages/settlement/apis/order_confirm_req.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// --- Promotions ---

struct LimitedTimeDiscountInfo {
    double discountPrice = 0;
    qint64 discountType = 0;
    bool join = false;
    QString tagColor;
    QString tagName;
    QString tagTextColor;
    qint64 limitBalance = 0;
    KELO_JSON_MODEL(LimitedTimeDiscountInfo)
};

struct AssistantConfirmOrderNdiscountInfo {
    qint64 activityType = 0;
    double discountPrice = 0;
    std::optional<QList<std::optional<qint64>>> goodsId;  // elements may be null
    bool join = false;
    QString label;
    qint64 limitBalance = 0;
    // Unused by the terminal, kept so that a written answer reads back.
    double discount = 0;
    qint64 goodsNum = 0;
    KELO_JSON_MODEL(AssistantConfirmOrderNdiscountInfo)
};

// fullReduceType 1 to 4: spend to save, spend & discount, buy more save more, quantity discount.
struct AppConfirmOrderPluginFullReduceResp {
    qint64 fullReduceType = 0;
    double reduce = 0;
    qint64 limitBalance = 0;
    KELO_JSON_MODEL(AppConfirmOrderPluginFullReduceResp)
};

// --- Member prices and rights ---

// What special goods prices take off, and whether they apply.
struct AppConfirmOrderGoodsPriceInfo {
    double discountPrice = 0;
    bool joinDiscount = false;
    KELO_JSON_MODEL(AppConfirmOrderGoodsPriceInfo)
};
using AppConfirmOrderMemberPriceInfoResp = AppConfirmOrderGoodsPriceInfo;
using AppConfirmOrderMemberCardPriceInfoResp = AppConfirmOrderGoodsPriceInfo;
using AppConfirmOrderFriendsPriceInfoResp = AppConfirmOrderGoodsPriceInfo;
using AppConfirmOrderBalanceEquityResp = AppConfirmOrderGoodsPriceInfo;

// A right that may grant a discount: member day, birthday, friend price.
struct AppOrderEquityDiscount {
    bool discount = false;
    double discountPrice = 0;
    bool join = false;
    KELO_JSON_MODEL(AppOrderEquityDiscount)
};
using AppOrderMemberDayEquityDiscount = AppOrderEquityDiscount;
using AppOrderMemberBirthdayEquityDiscount = AppOrderEquityDiscount;
using AppOrderFriendsPriceEquityDiscount = AppOrderEquityDiscount;

struct AppOrderMemberCardEquityDiscount {
    bool discount = false;
    double discountPrice = 0;
    bool freeFreight = false;
    qint64 id = 0;  // the rights card
    bool join = false;
    QString name;
    KELO_JSON_MODEL(AppOrderMemberCardEquityDiscount)
};

struct AssistantOrderMemberEquityDiscount {
    bool discount = false;
    double discountPrice = 0;
    bool freeFreight = false;
    qint64 id = 0;
    bool join = false;
    QString name;        // the level's name
    qint64 payType = 0;  // 1 and 2 tie a joined privilege to a balance payment
    KELO_JSON_MODEL(AssistantOrderMemberEquityDiscount)
};

struct AppOrderBalanceEquityDiscount {
    bool discount = false;
    double discountPrice = 0;
    bool join = false;
    QString name;
    std::optional<bool> hasBalanceEquity;
    KELO_JSON_MODEL(AppOrderBalanceEquityDiscount)
};

struct AssistantOrderBalanceEquityDiscount {
    double discountPrice = 0;
    bool join = false;
    KELO_JSON_MODEL(AssistantOrderBalanceEquityDiscount)
};

// --- Member coupons ---

struct AssistantOrderCouponDiscount {
    qint64 discountType = 0;  // "discount_type"
    qint64 discountId = 0;    // below 1: none
    QList<qint64> discountIds;
    double discountPrice = 0;
    qint64 freightId = 0;
    bool joinDiscount = false;
    bool joinFreight = false;
    KELO_JSON_MODEL(AssistantOrderCouponDiscount)
};

// --- Cashier discounts ---

struct AssistantOrderCashierDiscountOrder {
    double discountPrice = 0;
    qint64 id = 0;
    QString name;
    std::optional<qint64> discountType;
    double discount = 0;
    std::optional<QString> reason;
    KELO_JSON_MODEL(AssistantOrderCashierDiscountOrder)
};

struct AssistantOrderCashierDiscountJoinOrder {
    qint64 cashierDiscountId = 0;
    std::optional<QString> color;
    qint64 discountType = 0;
    double discountValue = 0;
    std::optional<QString> name;
    QString reason;
    KELO_JSON_MODEL(AssistantOrderCashierDiscountJoinOrder)
};

struct AssistantOrderCashierDiscountGoodsDiscountPrice {
    QString md5;
    double discountPrice = 0;
    qint64 num = 0;
    KELO_JSON_MODEL(AssistantOrderCashierDiscountGoodsDiscountPrice)
};

struct AssistantOrderCashierDiscountGoods {
    double discountPrice = 0;
    qint64 id = 0;
    QString name;
    QList<AssistantOrderCashierDiscountGoodsDiscountPrice> goodsDiscountPrice;
    KELO_JSON_MODEL(AssistantOrderCashierDiscountGoods)
};

// --- Manual adjustments ---

struct AssistantPriceChangeConfirm {
    double discountPrice = 0;
    bool join = false;
    bool open = false;
    KELO_JSON_MODEL(AssistantPriceChangeConfirm)
};

struct AssistantPriceSmallConfirm {
    double discountPrice = 0;
    bool join = false;
    bool open = false;
    qint64 priceType = 0;  // 0 wipes the whole fraction, else only the second decimal
    KELO_JSON_MODEL(AssistantPriceSmallConfirm)
};

// --- Payment blocks ---

struct AssistantOrderCreditData {
    double canDiscountPrice = 0;
    qint64 credit = 0;
    bool creditOpen = false;
    QString name;
    qint64 usedCredit = 0;
    double usedCreditDiscountPrice = 0;
    qint64 usedCreditVal = 0;
    qint64 discountRate = 0;  // points per unit of money
    bool canUse = false;
    QString cannotUseTip;
    KELO_JSON_MODEL(AssistantOrderCreditData)
};

struct AssistantOrderBalanceData {
    bool balanceOpen = false;
    bool canUseBalanceAll = false;
    bool canDiscount = false;
    double canDiscountPrice = 0;
    double memberFrozenBalance = 0;
    double memberFrozenStoreBalance = 0;
    double price = 0;
    bool priorityBalance = false;
    QString reason;
    QString text;
    double usedBalanceVal = 0;
    KELO_JSON_MODEL(AssistantOrderBalanceData)
};

struct AssistantIcCardData {
    QString cardNo;
    QString cardChipId;
    double availableDenom = 0;
    qint64 cardId = 0;
    double usedDenom = 0;
    KELO_JSON_MODEL(AssistantIcCardData)
};

struct AssistantOrderOnAccountData {
    bool canDiscount = false;
    double canDiscountPrice = 0;
    qint64 personId = 0;
    QString remark;
    KELO_JSON_MODEL(AssistantOrderOnAccountData)
};

struct AssistantOrderReserveDeskDepositInfo {
    double discountPrice = 0;
    bool join = false;
    double surplusPrice = 0;
    qint64 reserveDeskOrderId = 0;
    qint64 depositOrderId = 0;
    std::optional<qint64> payType;
    KELO_JSON_MODEL(AssistantOrderReserveDeskDepositInfo)
};

// --- Group-buy results ---

struct AssistantConfirmOrderSaleMeituanVerify {
    double discountPrice = 0;
    QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo> selectedCouponInfo;
    KELO_JSON_MODEL(AssistantConfirmOrderSaleMeituanVerify)
};

struct AssistantConfirmOrderMeituanVerifyVoucherCouponReturnInfoCouponInfo {
    QString code;
    double discountPrice = 0;
    qint64 meituanCouponId = 0;
    qint64 num = 0;
    QString title;
    KELO_JSON_MODEL(AssistantConfirmOrderMeituanVerifyVoucherCouponReturnInfoCouponInfo)
};

struct AssistantConfirmOrderMeituanVerifyVoucherCouponReturnInfo {
    QList<AssistantConfirmOrderMeituanVerifyVoucherCouponReturnInfoCouponInfo> couponInfo;
    double totalDiscountPrice = 0;
    double maitonPayPrice = 0;  // one-click pay balance
    KELO_JSON_MODEL(AssistantConfirmOrderMeituanVerifyVoucherCouponReturnInfo)
};

// Douyin coupons and vouchers share this layout.
struct AssistantConfirmOrderSaleDouyinVerify {
    double discountPrice = 0;
    std::optional<QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>> selectedCouponInfo;
    KELO_JSON_MODEL(AssistantConfirmOrderSaleDouyinVerify)
};
using AssistantConfirmOrderSaleDouyinVoucherVerify = AssistantConfirmOrderSaleDouyinVerify;

}  // namespace kelo
