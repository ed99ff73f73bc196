#pragma once
// A desk order's service fees, one set of records for every place that
// carries them: the desk console's fee set (pages/desk/models), the fee set
// that a reverse checkout sends back with its confirm and submit
// (AssistantConfirmOrderServiceFeeNew, each fee with its "join" switch), and
// the fees that the confirm answer reports with the back-end's amounts
// (AppConfirmOrderServiceGoods).
//
// A fee kind's settings are one record (ServiceFeeSettings0 … 4) that each
// side's record extends with what that side adds; each side's reader and
// writer keep their own keys, order and key rules. The time-charged kind's
// charging period is one record under both of its names.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// One ladder step: `unitPrice` for the next `unitTime` minutes.
struct AppConfirmOrderServiceLadderRule {
    double unitPrice = 0;
    qint64 unitTime = 0;
    bool operator==(const AppConfirmOrderServiceLadderRule&) const = default;
    KELO_JSON_MODEL(AppConfirmOrderServiceLadderRule)
};
using AssistantDeskServiceLadderRule = AppConfirmOrderServiceLadderRule;

// One charging period of the time-charged fee: 0 unit rate, 1 ladder, 2 flat
// rate. Every key is required, `ladderRule` too (it may be empty).
struct AppConfirmOrderServiceChargingRule {
    qint64 chargingRule = 0;
    QString endTime;
    double exceedPrice = 0;
    qint64 exceedRule = 0;  // after the ladder: 0 nothing more, else exceedPrice per exceedTime
    qint64 exceedTime = 0;
    double fixedPrice = 0;
    QList<AppConfirmOrderServiceLadderRule> ladderRule;
    QString startTime;
    double unitPrice = 0;
    qint64 unitTime = 0;

    // The desk's period and the checkout's are the same record; these name
    // the copy where a desk rule goes into a checkout request or back.
    AppConfirmOrderServiceChargingRule toAppConfirmOrderServiceChargingRule() const { return *this; }
    AppConfirmOrderServiceChargingRule toAssistantDeskServiceChargingRule() const { return *this; }
    bool operator==(const AppConfirmOrderServiceChargingRule&) const = default;
    KELO_JSON_MODEL(AppConfirmOrderServiceChargingRule)
};
using AssistantDeskServiceChargingRule = AppConfirmOrderServiceChargingRule;

// --- The settings of each kind, shared by the three sides -------------------

// Kinds 0 (basePrice per order) and 1 (basePrice per guest).
struct ServiceFeeSettings0 {
    qint64 autoAddOrder = 0;
    double basePrice = 0;
    qint64 cashierDiscount = 0;  // 1: an order's cashier discount may reduce it
    qint64 creditDiscount = 0;
    qint64 id = 0;
    QString name;
    qint64 serviceDiscount = 0;
};

// Kind 2: baseRate % of the suitable goods' original price, capped at
// serviceLimit when serviceLimitHas is 1. goodsType: 0 all goods, 1 those in
// goodsIds, 2 those not in goodsIds.
struct ServiceFeeSettings2 {
    qint64 autoAddOrder = 0;
    qint64 baseRate = 0;
    qint64 cashierDiscount = 0;
    qint64 creditDiscount = 0;
    QList<qint64> goodsIds;
    qint64 goodsType = 0;
    qint64 id = 0;
    QString name;
    qint64 serviceDiscount = 0;
    double serviceLimit = 0;
    qint64 serviceLimitHas = 0;
};

// Kind 3: tops the suitable goods' original price up to basePrice.
struct ServiceFeeSettings3 {
    qint64 autoAddOrder = 0;
    double basePrice = 0;
    qint64 cashierDiscount = 0;
    qint64 creditDiscount = 0;
    QList<qint64> goodsIds;
    qint64 goodsType = 0;
    qint64 id = 0;
    QString name;
    qint64 serviceDiscount = 0;
};

// Kind 4: charged by time over its periods.
struct ServiceFeeSettings4 {
    qint64 autoAddOrder = 0;
    qint64 cashierDiscount = 0;
    QList<AppConfirmOrderServiceChargingRule> chargingRule;
    qint64 creditDiscount = 0;
    qint64 id = 0;
    QString name;
    qint64 serviceDiscount = 0;
    double serviceLimit = 0;
    qint64 serviceLimitHas = 0;
    qint64 timeEndCharging = 0;  // free minutes of the later billing
    qint64 timeRule = 0;         // 0 from opening, 1 timeRuleOpenAfter minutes later, 2 manual start
    qint64 timeRuleOpenAfter = 0;
    qint64 timeStartCharging = 0;  // free minutes at the start
};

// --- Request side: the settings and whether the fee is charged --------------

struct AssistantConfirmOrderServiceFeeNewServiceType0 : ServiceFeeSettings0 {
    bool join = false;
    KELO_JSON_MODEL(AssistantConfirmOrderServiceFeeNewServiceType0)
};
using AssistantConfirmOrderServiceFeeNewServiceType1 = AssistantConfirmOrderServiceFeeNewServiceType0;

struct AssistantConfirmOrderServiceFeeNewServiceType2 : ServiceFeeSettings2 {
    bool join = false;
    KELO_JSON_MODEL(AssistantConfirmOrderServiceFeeNewServiceType2)
};

struct AssistantConfirmOrderServiceFeeNewServiceType3 : ServiceFeeSettings3 {
    bool join = false;
    KELO_JSON_MODEL(AssistantConfirmOrderServiceFeeNewServiceType3)
};

struct AssistantConfirmOrderServiceFeeNewServiceType4 : ServiceFeeSettings4 {
    bool join = false;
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

// --- Response side: the settings and the back-end's result ------------------

struct AppConfirmOrderServiceType0 : ServiceFeeSettings0 {
    double price = 0;
    qint64 total = 0;
    std::optional<bool> invalid;
    KELO_JSON_MODEL(AppConfirmOrderServiceType0)
};
using AppConfirmOrderServiceType1 = AppConfirmOrderServiceType0;

struct AppConfirmOrderServiceType2 : ServiceFeeSettings2 {  // goodsIds: absent reads as []
    double price = 0;
    qint64 total = 0;
    std::optional<bool> invalid;
    KELO_JSON_MODEL(AppConfirmOrderServiceType2)
};

struct AppConfirmOrderServiceType3 : ServiceFeeSettings3 {  // goodsIds: absent reads as []
    bool invalid = false;
    double price = 0;
    qint64 total = 0;
    KELO_JSON_MODEL(AppConfirmOrderServiceType3)
};

struct AppConfirmOrderServiceType4 : ServiceFeeSettings4 {
    qint64 chargingTime = 0;
    bool invalid = false;
    double price = 0;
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
