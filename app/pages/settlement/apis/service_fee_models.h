#pragma once
// Service fees of a desk order in both directions: the fee set that a
// reverse checkout sends back with its confirm and submit
// (AssistantConfirmOrderServiceFeeNew, each fee with its "join" switch), and
// the fees that the confirm answer reports with the back-end's amounts
// (AppConfirmOrderServiceGoods). The time-charged kind carries its charging
// periods, which convert one to one into the desk console's records (the
// conversion is the desk record's own).
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct AppConfirmOrderServiceLadderRule {
    double unitPrice = 0;
    qint64 unitTime = 0;
    bool operator==(const AppConfirmOrderServiceLadderRule&) const = default;
    KELO_JSON_MODEL(AppConfirmOrderServiceLadderRule)
};

// One charging period of the time-charged fee: 0 unit rate, 1 ladder, 2 flat rate.
struct AppConfirmOrderServiceChargingRule {
    qint64 chargingRule = 0;
    QString endTime;
    double exceedPrice = 0;
    qint64 exceedRule = 0;
    qint64 exceedTime = 0;
    double fixedPrice = 0;
    QList<AppConfirmOrderServiceLadderRule> ladderRule;
    QString startTime;
    double unitPrice = 0;
    qint64 unitTime = 0;

    bool operator==(const AppConfirmOrderServiceChargingRule&) const = default;
    KELO_JSON_MODEL(AppConfirmOrderServiceChargingRule)
};

// --- Request side -----------------------------------------------------------

// Kinds 0 (per order) and 1 (per guest).
struct AssistantConfirmOrderServiceFeeNewServiceType0 {
    qint64 autoAddOrder = 0;
    double basePrice = 0;
    qint64 cashierDiscount = 0;
    qint64 creditDiscount = 0;
    qint64 id = 0;
    bool join = false;
    QString name;
    qint64 serviceDiscount = 0;
    KELO_JSON_MODEL(AssistantConfirmOrderServiceFeeNewServiceType0)
};
using AssistantConfirmOrderServiceFeeNewServiceType1 = AssistantConfirmOrderServiceFeeNewServiceType0;

// Kind 2: a percentage of the listed goods, optionally capped.
struct AssistantConfirmOrderServiceFeeNewServiceType2 {
    qint64 autoAddOrder = 0;
    qint64 baseRate = 0;
    qint64 cashierDiscount = 0;
    qint64 creditDiscount = 0;
    QList<qint64> goodsIds;
    qint64 goodsType = 0;
    qint64 id = 0;
    bool join = false;
    QString name;
    qint64 serviceDiscount = 0;
    double serviceLimit = 0;
    qint64 serviceLimitHas = 0;
    KELO_JSON_MODEL(AssistantConfirmOrderServiceFeeNewServiceType2)
};

// Kind 3: a minimum spend on the listed goods.
struct AssistantConfirmOrderServiceFeeNewServiceType3 {
    qint64 autoAddOrder = 0;
    double basePrice = 0;
    qint64 cashierDiscount = 0;
    qint64 creditDiscount = 0;
    QList<qint64> goodsIds;
    qint64 goodsType = 0;
    qint64 id = 0;
    bool join = false;
    QString name;
    qint64 serviceDiscount = 0;
    KELO_JSON_MODEL(AssistantConfirmOrderServiceFeeNewServiceType3)
};

// Kind 4: charged by time.
struct AssistantConfirmOrderServiceFeeNewServiceType4 {
    qint64 autoAddOrder = 0;
    qint64 cashierDiscount = 0;
    QList<AppConfirmOrderServiceChargingRule> chargingRule;
    qint64 creditDiscount = 0;
    qint64 id = 0;
    bool join = false;
    QString name;
    qint64 serviceDiscount = 0;
    double serviceLimit = 0;
    qint64 serviceLimitHas = 0;
    qint64 timeEndCharging = 0;
    qint64 timeRule = 0;  // 0 from opening, 1 timeRuleOpenAfter minutes later, 2 manual start
    qint64 timeRuleOpenAfter = 0;
    qint64 timeStartCharging = 0;
    KELO_JSON_MODEL(AssistantConfirmOrderServiceFeeNewServiceType4)
};

struct AssistantConfirmOrderServiceFeeNew {
    std::optional<AssistantConfirmOrderServiceFeeNewServiceType0> serviceType0;
    std::optional<AssistantConfirmOrderServiceFeeNewServiceType1> serviceType1;
    std::optional<AssistantConfirmOrderServiceFeeNewServiceType2> serviceType2;
    std::optional<AssistantConfirmOrderServiceFeeNewServiceType3> serviceType3;
    std::optional<AssistantConfirmOrderServiceFeeNewServiceType4> serviceType4;
    KELO_JSON_MODEL(AssistantConfirmOrderServiceFeeNew)
};

// --- Response side ----------------------------------------------------------

struct AppConfirmOrderServiceType0 {
    qint64 autoAddOrder = 0;
    double basePrice = 0;
    qint64 cashierDiscount = 0;
    qint64 creditDiscount = 0;
    qint64 id = 0;
    QString name;
    double price = 0;
    qint64 serviceDiscount = 0;
    qint64 total = 0;
    std::optional<bool> invalid;
    KELO_JSON_MODEL(AppConfirmOrderServiceType0)
};
using AppConfirmOrderServiceType1 = AppConfirmOrderServiceType0;

struct AppConfirmOrderServiceType2 {
    qint64 autoAddOrder = 0;
    qint64 baseRate = 0;
    qint64 cashierDiscount = 0;
    qint64 creditDiscount = 0;
    QList<qint64> goodsIds;  // absent reads as []
    qint64 goodsType = 0;
    qint64 id = 0;
    QString name;
    double price = 0;
    qint64 serviceDiscount = 0;
    double serviceLimit = 0;
    qint64 serviceLimitHas = 0;
    qint64 total = 0;
    std::optional<bool> invalid;
    KELO_JSON_MODEL(AppConfirmOrderServiceType2)
};

struct AppConfirmOrderServiceType3 {
    qint64 autoAddOrder = 0;
    double basePrice = 0;
    qint64 cashierDiscount = 0;
    qint64 creditDiscount = 0;
    QList<qint64> goodsIds;  // absent reads as []
    qint64 goodsType = 0;
    qint64 id = 0;
    bool invalid = false;
    QString name;
    double price = 0;
    qint64 serviceDiscount = 0;
    qint64 total = 0;
    KELO_JSON_MODEL(AppConfirmOrderServiceType3)
};

struct AppConfirmOrderServiceType4 {
    qint64 autoAddOrder = 0;
    qint64 cashierDiscount = 0;
    QList<AppConfirmOrderServiceChargingRule> chargingRule;
    qint64 chargingTime = 0;
    qint64 creditDiscount = 0;
    qint64 id = 0;
    bool invalid = false;
    QString name;
    double price = 0;
    qint64 serviceDiscount = 0;
    double serviceLimit = 0;
    qint64 serviceLimitHas = 0;
    qint64 timeEndCharging = 0;
    qint64 timeRule = 0;
    qint64 timeRuleOpenAfter = 0;
    qint64 timeStartCharging = 0;
    qint64 total = 0;
    KELO_JSON_MODEL(AppConfirmOrderServiceType4)
};

struct AppConfirmOrderServiceGoods {
    std::optional<AppConfirmOrderServiceType0> serviceType0;
    std::optional<AppConfirmOrderServiceType1> serviceType1;
    std::optional<AppConfirmOrderServiceType2> serviceType2;
    std::optional<AppConfirmOrderServiceType3> serviceType3;
    std::optional<AppConfirmOrderServiceType4> serviceType4;
    KELO_JSON_MODEL(AppConfirmOrderServiceGoods)
};

}  // namespace kelo
