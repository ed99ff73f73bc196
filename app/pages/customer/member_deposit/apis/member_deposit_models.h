#pragma once
// The records of a stored-value top-up: a member's top-up tiers with their
// rewards and the rule for a custom amount, the rewards the cashier sets by
// hand, the pay-status answer (shared with the member-card sale) and the
// online payments a top-up or a card sale may use.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct AssistantBalanceReward {
    bool open = false;  // the bonus balance is given
    double value = 0;
    KELO_JSON_MODEL(AssistantBalanceReward)
};

struct AssistantCreditReward {
    bool open = false;  // the bonus points are given
    qint64 value = 0;
    KELO_JSON_MODEL(AssistantCreditReward)
};

// One coupon given as a reward; the top-up lists only those with total > 0.
struct AssistantCouponRewardItem {
    QString content;
    qint64 couponLimitHas = 0;
    qint64 couponLimitPrice = 0;
    qint64 couponPrice = 0;
    qint64 couponType = 0;
    qint64 effectiveDayEnd = 0;
    qint64 effectiveDayStart = 0;
    QString effectiveTimeEnd;
    QString effectiveTimeStart;
    qint64 effectiveTimeType = 0;
    qint64 freightType = 0;
    qint64 id = 0;
    QString name;
    QString remark;
    qint64 sendType = 0;
    qint64 thresholdDeliveryJoin = 0;
    qint64 thresholdMaterialJoin = 0;
    qint64 thresholdPackJoin = 0;
    qint64 thresholdPrice = 0;
    qint64 thresholdType = 0;
    qint64 total = 0;
    KELO_JSON_MODEL(AssistantCouponRewardItem)
};

struct AssistantCouponReward {
    bool open = false;
    std::optional<QList<AssistantCouponRewardItem>> value;  // absent: no coupons listed
    KELO_JSON_MODEL(AssistantCouponReward)
};

struct AssistantBalanceStoredReward {
    AssistantBalanceReward balanceReward;
    std::optional<AssistantBalanceReward> frozenBalanceReward;
    AssistantCouponReward couponReward;
    AssistantCreditReward creditReward;
    KELO_JSON_MODEL(AssistantBalanceStoredReward)
};

// One top-up tier; also the answer for a custom amount.
struct AssistantBalanceStoredItem {
    QString explain;  // carried only
    AssistantBalanceStoredReward firstReward;
    qint64 id = 0;             // the top-up page adds -1 for its custom entry
    bool joinFirst = false;    // the first-top-up rewards apply
    bool openExplain = false;  // carried only
    double price = 0;
    double frozenPrice = 0;  // 0 when absent or null
    QString name;            // "" when absent or null
    AssistantBalanceStoredReward reward;
    KELO_JSON_MODEL(AssistantBalanceStoredItem)
};

// The rule for a custom top-up amount.
struct AssistantBalanceCustomRule {
    qint64 open = 0;             // 1: a custom amount is offered
    qint64 rechargeSection = 0;  // 1: it must lie in [minPrice, maxPrice]
    double minPrice = 0;
    double maxPrice = 0;
    qint64 isMatchRule = 0;    // 1: it may earn the stored-value rules' rewards
    QList<qint64> rewardType;  // set by hand: 1 points, 2 bonus balance, 3 coupons
    KELO_JSON_MODEL(AssistantBalanceCustomRule)
};

struct MemberDepositInfoResp {
    qint64 balanceOpen = 0;  // carried only
    QList<AssistantBalanceStoredItem> list;
    AssistantBalanceCustomRule balanceCustomRule;
    KELO_JSON_MODEL(MemberDepositInfoResp)
};

// The rewards the cashier sets by hand for a custom amount (sent only).
struct CustomCouponRewardItem {
    qint64 id = 0;  // the coupon
    qint64 total = 0;
    KELO_JSON_MODEL(CustomCouponRewardItem)
};

struct CustomCouponReward {
    bool open = false;  // true exactly when value is not empty
    QList<CustomCouponRewardItem> value;
    KELO_JSON_MODEL(CustomCouponReward)
};

struct CustomBalanceDiyReward {
    AssistantBalanceReward balanceReward;  // open exactly when value > 0
    CustomCouponReward couponReward;
    AssistantCreditReward creditReward;  // open exactly when value > 0
    KELO_JSON_MODEL(CustomBalanceDiyReward)
};

// The answer of a pay-status check, for top-up and member-card orders alike.
struct DepositOrderStatusCheck {
    bool payFinish = false;
    KELO_JSON_MODEL(DepositOrderStatusCheck)
};

// The online payments a top-up, a card sale or a table deposit may use.
struct SupportPaymentMethod {
    QList<qint64> payments;    // online pay types; the first is a QR payment's default
    QList<qint64> paymentWay;  // 1 cash, 2 the store's QR code, 3 scanning the customer's code
    KELO_JSON_MODEL(SupportPaymentMethod)
};

}  // namespace kelo
