/*
 * Turns the back-end's JSON for a member's 360 figures, tags, smart coupon and remarks, and for
 * the brand's rules, into structs and back. Most models only list their members, and the macros
 * build the reader and writer from that list. Two need code of their own: the RFM windows, which
 * flatten a nested day through a Codec, and CustomerOperationDetail, whose fromJson settles
 * operationReady before the common reader runs. The Codec has to stand ahead of
 * CustomerSegmentationRuleConfig, whose two members are read through it.
 */
#include "pages/customer/apis/customer_360_models.h"

#include "utils/json/model_def.h"

namespace kelo {

namespace {

// The window's day at frequency.low.day (or transactionAmount.low.day): a
// step that is not an object, or a null day, gives the default; a day of
// another kind than a number fails the read.
bool readRfmWindowDays(const Json& value, RfmWindowDays& out, Error& error) {
    // Each step is checked to be an object before the next find. {"low":{"day":7}} gives 7,
    // {"low":5} gives the default 30, and {"low":{"day":"7"}} is an error.
    const Json* low = value.isObject() ? value.find(u"low") : nullptr;
    const Json* day = low && low->isObject() ? low->find(u"day") : nullptr;
    if (!day || day->isNull()) {
        // Assigns a whole fresh value, so a window that out held before the read does not survive.
        out = RfmWindowDays{};
        return true;
    }
    return json::Codec<qint64>::read(*day, out.days, error);
}

}  // namespace

}  // namespace kelo

// An explicit specialization must be declared before its first use, and namespace kelo is closed
// around it so that the qualified name can be written from the global scope.
template <>
struct kelo::json::Codec<kelo::RfmWindowDays> {
    static constexpr bool nullable = false;
    static bool read(const Json& v, RfmWindowDays& out, Error& error) { return readRfmWindowDays(v, out, error); }
    // Written in the nested form it is read from, so a written rule reads back.
    static Json write(const RfmWindowDays& v) {
        // A window of 7 days is written as {"low":{"day":7}}.
        return Json::object({{QStringLiteral("low"), Json::object({{QStringLiteral("day"), v.days}})}});
    }
};

namespace kelo {

KELO_JSON_DEFINE(CustomerOperationRemark) {
    KELO_DEFAULTS(id, memberId, remark, createTime, userId, operatorName, operatorMobile);
}

KELO_JSON_DEFINE(CustomerOperationNonOperatingReceiptItem) {
    KELO_DEFAULTS(transactionType, transactionTypeLabel, receiptAmount);
}

KELO_JSON_DEFINE(CustomerOperationTransactionSummary) {
    KELO_DEFAULTS(turnover, orderDiscount, payDiscount, orderExpenditure, operatingIncome, discountRatio, incomeRatio,
                  validOrderCount, beforeDiscountAverage, afterDiscountAverage, refundAmount, refundCount,
                  totalReceipt, operatingReceipt, nonOperatingReceipt, nonOperatingReceiptItems, statisticsDays,
                  statisticsStartTime, statisticsEndTime);
}

KELO_JSON_DEFINE(CustomerOperationRecentConsume) {
    KELO_DEFAULTS(orderId, orderState, orderStateText, consumeTime, consumeStoreName, orderTypeText,
                  orderChannelText, consumeAmount);
}

KELO_JSON_DEFINE(CustomerLifecycleLog) {
    KELO_FIELDS(fromLifeCycle, fromLifeCycleLabel, toLifeCycle, toLifeCycleLabel, changeTime);
    KELO_DEFAULTS(isLatest, displayTime);
}

KELO_JSON_DEFINE(CustomerRecommendedAction) {
    KELO_DEFAULTS(actionCode, actionType, balance, baseAmount, canExecute, channels, content, currentDays,
                  discountAmount, discountRate, giftAmount, goodsId, goodsName, goodsOrderId, goodsConsumeTime,
                  monthlyConsume, priority, purpose, rechargeAmount, sourceLifeCycle, storedValueTier,
                  thresholdAmount, thresholdCoefficient, title, triggerDays, triggerKey, triggerNode, validDays);
}

// The reader is written out (not KELO_JSON_DEFINE) for operationReady, which
// depends on the whole answer: a boolean there is taken as it is; anything
// else (absent, null, a text) gives way to whether calculatedAt is a non-empty
// text.
const json::ModelInfo& CustomerOperationDetail::jsonModel() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const json::ModelInfo info =
        json::Builder<CustomerOperationDetail>::build("CustomerOperationDetail", &CustomerOperationDetail::describeJson);
    return info;
}

Result<CustomerOperationDetail> CustomerOperationDetail::fromJson(const Json& json) {
    const Json* ready = json.find(u"operationReady");
    // An answer that is not an object also goes straight to the common reader, which decides its
    // result.
    if (!json.isObject() || (ready && ready->isBool())) return json::read<CustomerOperationDetail>(json);
    const Json* calculatedAt = json.find(u"calculatedAt");
    // The flag is set on a copy because the caller's answer is const; calculatedAt points into the
    // original, so the set cannot disturb it. An operationReady of "true" as text with a null
    // calculatedAt becomes false.
    Json withReady = json;
    withReady.set(QStringLiteral("operationReady"),
                  Json(calculatedAt && calculatedAt->isString() && !calculatedAt->toString().isEmpty()));
    return json::read<CustomerOperationDetail>(withReady);
}

Json CustomerOperationDetail::toJson() const { return json::writeFrom(jsonModel(), this); }

// The macros are given no builder, so the parameter has to keep this name. Members under
// KELO_FIELDS are the optional ones here; those under KELO_DEFAULTS are plain values or lists.
void CustomerOperationDetail::describeJson(json::Builder<CustomerOperationDetail>& kelo_json_b) {
    KELO_FIELDS(memberId, lifeCycle, lifeCycleLabel, lifeCycleRatio, lifeCycleTime, isPotential, isInvalidPotential,
                rDays, fCount, mAmount, rLevel, fLevel, mLevel, rScore, fScore, mScore, rWeight, fWeight, mWeight,
                rfmScore, rfmGrade, rfmGradeLabel, rfmPercentile, historyClv, predictedClv, totalClv, balance,
                totalOrderCount, totalOrderIncome, firstOrderIncome, lastOrderIncome, orderCount90, orderIncome90,
                monthlyFrequency, monthlyConsume, retentionMonths, firstConsumeTime, lastConsumeTime, firstVisitTime,
                lastVisitTime, futureValueLevel, importanceLevel, matrixCode, matrixFeature, matrixStrategy);
    KELO_DEFAULTS(hasRemark);
    KELO_FIELDS(latestRemark);
    KELO_DEFAULTS(recommendedActions);
    KELO_FIELDS(calculatedAt);
    KELO_DEFAULTS(lifecycleLogs);
    KELO_FIELDS(recentConsume, transactionSummary);
    KELO_DEFAULTS(operationReady);
}

KELO_JSON_FIELDS(MemberTagItem, id, name)

KELO_JSON_DEFINE(MemberTagGroup) {
    KELO_FIELDS(id, name);
    KELO_DEFAULTS(label);
}

KELO_JSON_DEFINE(MemberTagDetail) {
    KELO_FIELDS(registrationMonths);
    // The wire key comes from the member's name, so correcting the spelling of the member would
    // change the key that is read.
    KELO_DEFAULTS(behaviorDiyLacels);
}

KELO_JSON_DEFINE(CustomerOperationCoupon) {
    KELO_DEFAULTS(enabled);
    // No struct member stands behind this key, hence a check with a type instead of a field.
    KELO_CHECK(Number, couponId);
    KELO_FIELDS(actionCode, title);
    KELO_DEFAULTS(purpose);
    KELO_FIELDS(couponPrice, thresholdPrice, validDays);
}

KELO_JSON_DEFINE(CustomerOperationCouponPreview) {
    KELO_DEFAULTS(enabled, hasRecommendation);
    KELO_FIELDS(coupon);
    KELO_DEFAULTS(subscribeNoticeOpen, smsNoticeOpen);
}

KELO_JSON_DEFINE(CustomerOperationCouponSendResult) {
    KELO_FIELDS(ok);
    KELO_DEFAULTS(notificationWarning);
    KELO_CHECK(std::optional<Number>, memberCouponId);
}

KELO_JSON_DEFINE(CustomerOperationRemarkListData) { KELO_DEFAULTS(count, list); }
KELO_JSON_FIELDS(CustomerOperationRemarkAddData, remark)

KELO_JSON_DEFINE(CustomerBehaviorRuleConfig) { KELO_DEFAULTS(lifeCycleLoyal, lifeCycleInactive, lifeCycleLoss); }

KELO_JSON_DEFINE(CustomerSegmentationRuleConfig) {
    // The key is given apart because the member's name differs from the name on the wire.
    KELO_DEFAULT_KEY(frequencyDays, "frequency");
    KELO_DEFAULT_KEY(transactionAmountDays, "transactionAmount");
}

}  // namespace kelo
