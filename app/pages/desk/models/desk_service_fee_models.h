#pragma once
// A desk's service fees as the back-end keeps them: the configured fees of
// the five types with their selection (`join`), the running state of the
// timed fee, the save request of the selection, and the terminal's own
// record of one fee as shown, selected and priced (ServiceFeeForRender).
//
// Types: 0 per order, 1 per guest, 2 a rate on the original price of the
// suitable goods, 3 a top-up to a minimum spend, 4 timed (priced by the
// back-end). These are not the cart's or the checkout's fee records: their
// fields differ.
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct AppConfirmOrderServiceChargingRule;

// One step of a ladder: `unitPrice` for the next `unitTime` minutes.
struct AssistantDeskServiceLadderRule {
    double unitPrice = 0;
    qint64 unitTime = 0;
    bool operator==(const AssistantDeskServiceLadderRule&) const = default;
    KELO_JSON_MODEL(AssistantDeskServiceLadderRule)
};

// One charging period of the timed fee: 0 unit rate, 1 ladder, 2 flat rate.
// Every key is required, `ladderRule` too (it may be empty).
struct AssistantDeskServiceChargingRule {
    qint64 chargingRule = 0;
    QString endTime;
    double exceedPrice = 0;
    qint64 exceedRule = 0;  // after the ladder: 0 nothing more, else exceedPrice per exceedTime
    qint64 exceedTime = 0;
    double fixedPrice = 0;
    QList<AssistantDeskServiceLadderRule> ladderRule;
    QString startTime;
    double unitPrice = 0;
    qint64 unitTime = 0;

    // The same period as the checkout's record, for its confirm and submit
    // requests, and back.
    AppConfirmOrderServiceChargingRule toAppConfirmOrderServiceChargingRule() const;
    static AssistantDeskServiceChargingRule fromAppConfirmOrderServiceChargingRule(
        const AppConfirmOrderServiceChargingRule& rule);
    bool operator==(const AssistantDeskServiceChargingRule&) const = default;
    KELO_JSON_MODEL(AssistantDeskServiceChargingRule)
};

// Types 0 (basePrice per order) and 1 (basePrice per guest).
struct AssistantDeskServiceType0 {
    qint64 autoAddOrder = 0;
    double basePrice = 0;
    qint64 cashierDiscount = 0;  // 1: an order's cashier discount may reduce it
    qint64 creditDiscount = 0;
    qint64 id = 0;
    bool join = false;  // selected for the desk's order
    QString name;
    qint64 serviceDiscount = 0;
    std::optional<bool> invalid;
    KELO_JSON_MODEL(AssistantDeskServiceType0)
};

using AssistantDeskServiceType1 = AssistantDeskServiceType0;

// Type 2: baseRate % of the suitable goods' original price, capped at
// serviceLimit when serviceLimitHas is 1. goodsType: 0 all goods, 1 those in
// goodsIds, 2 those not in goodsIds.
struct AssistantDeskServiceType2 {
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
    std::optional<bool> invalid;
    KELO_JSON_MODEL(AssistantDeskServiceType2)
};

// Type 3: tops the suitable goods' original price up to basePrice.
struct AssistantDeskServiceType3 {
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
    std::optional<bool> invalid;
    KELO_JSON_MODEL(AssistantDeskServiceType3)
};

// Type 4: charged by time; the back-end prices it.
struct AssistantDeskServiceType4 {
    qint64 autoAddOrder = 0;
    qint64 cashierDiscount = 0;
    QList<AssistantDeskServiceChargingRule> chargingRule;
    qint64 chargingState = 0;  // 0 not started, 1 running, 2 paused, 3 stopped
    qint64 chargingTime = 0;   // minutes
    qint64 creditDiscount = 0;
    qint64 id = 0;
    bool join = false;
    QString name;
    qint64 serviceDiscount = 0;
    double serviceLimit = 0;
    qint64 serviceLimitHas = 0;
    qint64 timeEndCharging = 0;
    qint64 timeRule = 0;  // 0 from opening, 1 timeRuleOpenAfter minutes later, 2 by hand
    qint64 timeRuleOpenAfter = 0;
    qint64 timeStartCharging = 0;
    std::optional<bool> invalid;
    std::optional<double> price;  // charged so far; none counts as 0
    KELO_JSON_MODEL(AssistantDeskServiceType4)
};

// The fees configured for a desk; a type not configured is absent.
struct DeskServiceFeeResp {
    std::optional<AssistantDeskServiceType0> serviceType0;
    std::optional<AssistantDeskServiceType1> serviceType1;
    std::optional<AssistantDeskServiceType2> serviceType2;
    std::optional<AssistantDeskServiceType3> serviceType3;
    std::optional<AssistantDeskServiceType4> serviceType4;

    // All five types present with zeros, empty names, join false.
    static DeskServiceFeeResp initial();
    bool hasAny() const { return serviceType0 || serviceType1 || serviceType2 || serviceType3 || serviceType4; }
    KELO_JSON_MODEL(DeskServiceFeeResp)
};

// The live state of a desk's timed fee.
struct DeskServiceFeeTimerInfo {
    qint64 autoAddOrder = 0;
    qint64 cashierDiscount = 0;
    QString chargingEndTime;    // "0000…": not ended
    QString chargingStartTime;  // "0000…": not started
    QList<AssistantDeskServiceChargingRule> chargingRule;
    qint64 chargingState = 0;  // 1 running, 2 paused, 3 stopped, else not started
    qint64 chargingTime = 0;
    qint64 creditDiscount = 0;
    qint64 id = 0;
    QString name;
    QString openTime;
    double price = 0;
    QList<QString> priceDetail;  // "label||value" or a value alone
    qint64 serviceDiscount = 0;
    double serviceLimit = 0;
    qint64 serviceLimitHas = 0;
    qint64 timeEndCharging = 0;
    qint64 timeRule = 0;
    qint64 timeRuleOpenAfter = 0;
    qint64 timeStartCharging = 0;
    KELO_JSON_MODEL(DeskServiceFeeTimerInfo)
};

struct AssistantDeskSaveServiceType {
    bool join = false;
    KELO_JSON_MODEL(AssistantDeskSaveServiceType)
};
using AssistantDeskSaveServiceType0 = AssistantDeskSaveServiceType;
using AssistantDeskSaveServiceType1 = AssistantDeskSaveServiceType;
using AssistantDeskSaveServiceType2 = AssistantDeskSaveServiceType;
using AssistantDeskSaveServiceType3 = AssistantDeskSaveServiceType;
using AssistantDeskSaveServiceType4 = AssistantDeskSaveServiceType;

// Which fee types are selected for a desk; all six keys always written.
struct DeskServiceFeeSaveReq {
    qint64 deskId = 0;
    AssistantDeskSaveServiceType0 serviceType0;
    AssistantDeskSaveServiceType1 serviceType1;
    AssistantDeskSaveServiceType2 serviceType2;
    AssistantDeskSaveServiceType3 serviceType3;
    AssistantDeskSaveServiceType4 serviceType4;
    // The entry of a type 0…4; nullptr for any other value.
    AssistantDeskSaveServiceType* entry(qint64 serviceType);
    KELO_JSON_MODEL(DeskServiceFeeSaveReq)
};

// One configured fee as the terminal shows, selects and prices it; never
// written to JSON.
struct ServiceFeeForRender {
    qint64 id = 0;
    QString name;
    QString ruleText;
    qint64 serviceType = 0;
    QString detailText;
    double price = 0;
    qint64 diningNum = 1;
    bool join = false;      // committed: counted in the totals
    bool tempJoin = false;  // pending while the selector is open
    qint64 cashierDiscount = 0;
    std::optional<double> basePrice;
    std::optional<qint64> baseRate;
    std::optional<qint64> goodsType;
    std::optional<QList<qint64>> goodsIds;
    std::optional<double> serviceLimit;
    std::optional<qint64> serviceLimitHas;
    std::optional<qint64> chargingState;
    std::optional<QString> chargingStartTime;
    std::optional<bool> invalid;
    bool operator==(const ServiceFeeForRender&) const = default;
};

}  // namespace kelo
