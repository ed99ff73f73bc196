#pragma once
// The records of a member-card sale: the cards a member may buy or renew,
// one card's detail with its benefits, and the coupons and monthly-coupon
// rules of a card. The pay-status answer is the top-up's
// DepositOrderStatusCheck.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// One card on the card-sale page's list.
struct AssistantMemberCardListItem {
    bool canRenew = false;
    QString cardNo;
    QString desc;
    qint64 effectiveDays = 0;  // validity in days unless effectiveType is 1
    QString expireTime;
    QString fontColor;
    qint64 id = 0;  // the key of the detail request
    bool isBuy = false;
    double price = 0;
    std::optional<QString> themeColor;
    QString thumb;
    QString thumbDefault;
    qint64 thumbType = 0;
    QString title;
    qint64 effectiveType = 0;  // 1: ends on effectiveDate
    QString effectiveDate;
    KELO_JSON_MODEL(AssistantMemberCardListItem)
};

struct MemberCardInfoResp {
    QList<AssistantMemberCardListItem> list;
    KELO_JSON_MODEL(MemberCardInfoResp)
};

// One coupon granted by a card.
struct AssistantMemberCardCoupons {
    qint64 couponId = 0;
    QString couponName;
    QString desc;
    QString name;
    qint64 num = 0;
    KELO_JSON_MODEL(AssistantMemberCardCoupons)
};

// One month's rule of the monthly-coupon benefit. The card-sale state
// writes couponName from the coupon lookup.
struct GiveCouponMonthCouponRules {
    qint64 couponId = 0;  // 0: no coupon
    qint64 month = 0;
    qint64 num = 0;
    qint64 open = 0;  // 1: in force
    std::optional<QString> couponName;
    KELO_JSON_MODEL(GiveCouponMonthCouponRules)
};

// One card's detail. Each benefit has a switch (...State and the like), 1
// when the card offers it. The card-sale state replaces the monthly-coupon
// rules and their total after reading; every other field is only read.
struct AssistantMemberCardDetailResp {
    std::optional<double> allGoodsDiscount;
    qint64 bindMemberCardId = 0;
    bool canBuy = false;
    bool canRenew = false;  // the purchase is sent as a renewal when true
    QString cardNo;
    QString cycleCouponDesc;
    QString cycleCouponName;
    qint64 cycleCouponState = 0;
    QList<AssistantMemberCardCoupons> cycleCoupons;
    QString desc;
    QString discountDesc;
    QString discountName;
    qint64 effectiveDays = 0;
    QString expireTime;
    QString fontColor;
    QString freeShippingDesc;
    qint64 freeShippingEnough = 0;
    QString freeShippingName;
    qint64 freeShippingState = 0;
    qint64 freeShippingUnit = 0;
    QString giveBalanceDesc;
    QString giveBalanceName;
    qint64 giveBalanceState = 0;
    double giveBalanceValue = 0;
    qint64 giveCouponState = 0;
    QString giveCreditDesc;
    QString giveCreditName;
    qint64 giveCreditState = 0;
    qint64 giveCreditValue = 0;
    QString giveGrowthDesc;
    QString giveGrowthName;
    qint64 giveGrowthState = 0;
    qint64 giveGrowthValue = 0;
    qint64 goodsCount = 0;
    qint64 goodsDiscountState = 0;
    qint64 goodsSpecialState = 0;
    qint64 exclusiveGoodsState = 0;
    QString exclusiveGoodsName;
    QString exclusiveGoodsDesc;
    qint64 id = 0;
    bool isBind = false;
    bool isExpire = false;
    QString limitGoods;
    QString limitOrder;
    double minGoodsDiscount = 0;
    double minGoodsSpecial = 0;
    qint64 orderCount = 0;
    double price = 0;  // what the pay dialogs charge and show
    QString ruleContent;
    qint64 ruleState = 0;
    QString ruleTitle;
    double savePerOrder = 0;
    std::optional<QString> sendRuleMonth;
    std::optional<qint64> sendRuleType;
    std::optional<QString> sendRuleWeek;
    qint64 showGoodsDiscount = 0;
    qint64 showGoodsSpecial = 0;
    QString specialDesc;
    QString specialName;
    qint64 state = 0;
    QString thumb;
    QString thumbDefault;
    qint64 thumbType = 0;
    QString title;
    double totalSaveMoney = 0;
    qint64 totalUseCount = 0;
    QList<AssistantMemberCardCoupons> giveCoupons;
    qint64 giveCouponMonthCoupon = 0;
    QString giveCouponMonthCouponDesc;
    QString giveCouponMonthCouponName;
    std::optional<qint64> giveCouponMonthCouponTotal;
    std::optional<QList<GiveCouponMonthCouponRules>> giveCouponMonthCouponRules;
    KELO_JSON_MODEL(AssistantMemberCardDetailResp)
};

}  // namespace kelo
