#pragma once
// The charging periods of a desk's time-charged service fee, as the desk
// console keeps them. Only what the checkout converts to and from its own
// confirm records lives here so far; the desk console adds the rest.
#include "utils/json/model.h"

#include <QList>
#include <QString>

namespace kelo {

// One step of a ladder: `unitPrice` for the next `unitTime` minutes.
struct AssistantDeskServiceLadderRule {
    double unitPrice = 0;
    qint64 unitTime = 0;
    bool operator==(const AssistantDeskServiceLadderRule&) const = default;
    KELO_JSON_MODEL(AssistantDeskServiceLadderRule)
};

// One charging period: 0 unit rate, 1 ladder, 2 flat rate.
struct AssistantDeskServiceChargingRule {
    qint64 chargingRule = 0;
    QString endTime;
    double exceedPrice = 0;
    qint64 exceedRule = 0;
    qint64 exceedTime = 0;
    double fixedPrice = 0;
    QList<AssistantDeskServiceLadderRule> ladderRule;
    QString startTime;
    double unitPrice = 0;
    qint64 unitTime = 0;
    bool operator==(const AssistantDeskServiceChargingRule&) const = default;
    KELO_JSON_MODEL(AssistantDeskServiceChargingRule)
};

}  // namespace kelo
