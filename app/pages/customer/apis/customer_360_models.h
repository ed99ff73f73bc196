#pragma once
// The customer 360 records (lifecycle, RFM, value, remarks, recommended
// actions, recent order, transaction summary), the member's tags, and the
// answers of the customer-operation calls (smart coupon, remarks, the brand's
// lifecycle and RFM rules).
//
// Lifecycle stage codes: 0 potential, 1 new, 2 returning, 3 active, 4 loyal,
// 5 silent, 6 lost, any other value pending.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct CustomerOperationRemark {
    qint64 id = 0;
    qint64 memberId = 0;
    QString remark;
    QString createTime;
    qint64 userId = 0;  // the staff user who wrote it
    QString operatorName;
    QString operatorMobile;
    KELO_JSON_MODEL(CustomerOperationRemark)
};

struct CustomerOperationNonOperatingReceiptItem {
    qint64 transactionType = 0;
    QString transactionTypeLabel;
    double receiptAmount = 0;
    KELO_JSON_MODEL(CustomerOperationNonOperatingReceiptItem)
};

struct CustomerOperationTransactionSummary {
    double turnover = 0;
    double orderDiscount = 0;
    double payDiscount = 0;
    double orderExpenditure = 0;
    double operatingIncome = 0;
    double discountRatio = 0;
    double incomeRatio = 0;
    qint64 validOrderCount = 0;
    double beforeDiscountAverage = 0;
    double afterDiscountAverage = 0;
    double refundAmount = 0;
    qint64 refundCount = 0;
    double totalReceipt = 0;
    double operatingReceipt = 0;
    double nonOperatingReceipt = 0;
    QList<CustomerOperationNonOperatingReceiptItem> nonOperatingReceiptItems;
    qint64 statisticsDays = 0;
    QString statisticsStartTime;
    QString statisticsEndTime;
    KELO_JSON_MODEL(CustomerOperationTransactionSummary)
};

struct CustomerOperationRecentConsume {
    qint64 orderId = 0;
    qint64 orderState = 0;
    QString orderStateText;
    QString consumeTime;
    QString consumeStoreName;
    QString orderTypeText;
    QString orderChannelText;
    double consumeAmount = 0;
    KELO_JSON_MODEL(CustomerOperationRecentConsume)
};

struct CustomerLifecycleLog {
    qint64 fromLifeCycle = 0;
    QString fromLifeCycleLabel;
    qint64 toLifeCycle = 0;
    QString toLifeCycleLabel;
    QString changeTime;
    bool isLatest = false;
    QString displayTime;
    KELO_JSON_MODEL(CustomerLifecycleLog)
};

// One action the back-end recommends for the member (actionType
// "stored_value" or "hint", actionCode naming the strategy).
struct CustomerRecommendedAction {
    QString actionCode;
    QString actionType;
    double balance = 0;
    double baseAmount = 0;
    bool canExecute = false;
    QList<QString> channels;
    QString content;
    qint64 currentDays = 0;
    double discountAmount = 0;
    double discountRate = 0;
    double giftAmount = 0;
    qint64 goodsId = 0;
    QString goodsName;
    qint64 goodsOrderId = 0;
    QString goodsConsumeTime;
    double monthlyConsume = 0;
    qint64 priority = 0;
    QString purpose;
    double rechargeAmount = 0;
    qint64 sourceLifeCycle = 0;
    QString storedValueTier;
    double thresholdAmount = 0;
    double thresholdCoefficient = 0;
    QString title;
    qint64 triggerDays = 0;
    QString triggerKey;
    QString triggerNode;
    qint64 validDays = 0;
    KELO_JSON_MODEL(CustomerRecommendedAction)
};

// The member's 360 figures; every figure stays null when the back-end has none.
struct CustomerOperationDetail {
    std::optional<qint64> memberId;
    std::optional<qint64> lifeCycle;
    std::optional<QString> lifeCycleLabel;
    std::optional<double> lifeCycleRatio;
    std::optional<QString> lifeCycleTime;
    std::optional<bool> isPotential;  // true: treated as stage 0
    std::optional<bool> isInvalidPotential;
    std::optional<qint64> rDays;
    std::optional<qint64> fCount;
    std::optional<double> mAmount;
    std::optional<qint64> rLevel;
    std::optional<qint64> fLevel;
    std::optional<qint64> mLevel;
    std::optional<qint64> rScore;
    std::optional<qint64> fScore;
    std::optional<qint64> mScore;
    std::optional<qint64> rWeight;
    std::optional<qint64> fWeight;
    std::optional<qint64> mWeight;
    std::optional<qint64> rfmScore;
    std::optional<qint64> rfmGrade;
    std::optional<QString> rfmGradeLabel;
    std::optional<double> rfmPercentile;
    std::optional<double> historyClv;
    std::optional<double> predictedClv;
    std::optional<double> totalClv;
    std::optional<double> balance;
    std::optional<qint64> totalOrderCount;
    std::optional<double> totalOrderIncome;
    std::optional<double> firstOrderIncome;
    std::optional<double> lastOrderIncome;
    std::optional<qint64> orderCount90;
    std::optional<double> orderIncome90;
    std::optional<double> monthlyFrequency;
    std::optional<double> monthlyConsume;
    std::optional<double> retentionMonths;
    std::optional<QString> firstConsumeTime;
    std::optional<QString> lastConsumeTime;
    std::optional<QString> firstVisitTime;
    std::optional<QString> lastVisitTime;
    std::optional<qint64> futureValueLevel;
    std::optional<qint64> importanceLevel;
    std::optional<qint64> matrixCode;
    std::optional<QString> matrixFeature;
    std::optional<QString> matrixStrategy;
    bool hasRemark = false;
    std::optional<CustomerOperationRemark> latestRemark;
    QList<CustomerRecommendedAction> recommendedActions;
    std::optional<QString> calculatedAt;
    QList<CustomerLifecycleLog> lifecycleLogs;
    std::optional<CustomerOperationRecentConsume> recentConsume;
    std::optional<CustomerOperationTransactionSummary> transactionSummary;
    // Whether the figures are ready to show: the answer's boolean when it
    // sends one, otherwise whether calculatedAt is a non-empty text.
    bool operationReady = false;
    KELO_JSON_MODEL(CustomerOperationDetail)
};

struct MemberTagItem {
    qint64 id = 0;
    QString name;
    KELO_JSON_MODEL(MemberTagItem)
};

struct MemberTagGroup {
    qint64 id = 0;
    QString name;
    QList<MemberTagItem> label;
    KELO_JSON_MODEL(MemberTagGroup)
};

struct MemberTagDetail {
    std::optional<double> registrationMonths;
    QList<MemberTagGroup> behaviorDiyLacels;  // spelt so on the wire
    KELO_JSON_MODEL(MemberTagDetail)
};

// --- Customer operation calls ----------------------------------------------

// The recommended smart coupon; couponId is checked but not kept (the send
// names the coupon by actionCode).
struct CustomerOperationCoupon {
    bool enabled = true;
    QString actionCode;
    QString title;
    QString purpose;
    double couponPrice = 0;
    double thresholdPrice = 0;
    qint64 validDays = 0;
    KELO_JSON_MODEL(CustomerOperationCoupon)
};

struct CustomerOperationCouponPreview {
    bool enabled = true;
    bool hasRecommendation = false;
    std::optional<CustomerOperationCoupon> coupon;
    bool subscribeNoticeOpen = false;
    bool smsNoticeOpen = false;
    KELO_JSON_MODEL(CustomerOperationCouponPreview)
};

// ok: sent; notificationWarning: sent, but the member's notice was not.
struct CustomerOperationCouponSendResult {
    bool ok = false;
    bool notificationWarning = false;
    KELO_JSON_MODEL(CustomerOperationCouponSendResult)
};

struct CustomerOperationRemarkListData {
    qint64 count = 0;
    QList<CustomerOperationRemark> list;
    KELO_JSON_MODEL(CustomerOperationRemarkListData)
};

struct CustomerOperationRemarkAddData {
    CustomerOperationRemark remark;
    KELO_JSON_MODEL(CustomerOperationRemarkAddData)
};

struct CustomerBehaviorRuleConfig {
    qint64 lifeCycleLoyal = 4;     // purchases that make a customer loyal
    qint64 lifeCycleInactive = 30; // days without purchase: inactive
    qint64 lifeCycleLoss = 60;     // days without purchase: lost
    KELO_JSON_MODEL(CustomerBehaviorRuleConfig)
};

// The days over which F and M are counted, read from frequency.low.day and
// transactionAmount.low.day; 30 wherever a step is not an object or the day
// is null.
struct RfmWindowDays {
    qint64 days = 30;
    bool operator==(const RfmWindowDays&) const = default;
};

struct CustomerSegmentationRuleConfig {
    RfmWindowDays frequencyDays;
    RfmWindowDays transactionAmountDays;
    KELO_JSON_MODEL(CustomerSegmentationRuleConfig)
};

}  // namespace kelo
