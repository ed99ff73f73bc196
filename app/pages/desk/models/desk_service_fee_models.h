#pragma once
// A desk's service fees as the back-end keeps them: the configured fees of
// the five types with their selection (`join`), the running state of the
// timed fee, the save request of the selection, and the terminal's own
// record of one fee as shown, selected and priced (ServiceFeeForRender).
//
// Types: 0 per order, 1 per guest, 2 a rate on the original price of the
// suitable goods, 3 a top-up to a minimum spend, 4 timed (priced by the
// back-end). A desk's fee is the checkout's request record of its kind (the
// fee's settings and `join`, pages/settlement/apis/service_fee_models.h)
// with what the desk adds; the charging periods are the checkout's too.
#include "pages/settlement/apis/service_fee_models.h"
#include "utils/json/model.h"

#include <QList>
#include <QString>

#include <optional>

namespace kelo {

// Types 0 (basePrice per order) and 1 (basePrice per guest).
struct AssistantDeskServiceType0 : AssistantConfirmOrderServiceFeeNewServiceType0 {
    std::optional<bool> invalid;
    KELO_JSON_MODEL(AssistantDeskServiceType0)
};

using AssistantDeskServiceType1 = AssistantDeskServiceType0;

// Type 2; goodsIds absent reads as [].
struct AssistantDeskServiceType2 : AssistantConfirmOrderServiceFeeNewServiceType2 {
    std::optional<bool> invalid;
    KELO_JSON_MODEL(AssistantDeskServiceType2)
};

// Type 3; goodsIds absent reads as [].
struct AssistantDeskServiceType3 : AssistantConfirmOrderServiceFeeNewServiceType3 {
    std::optional<bool> invalid;
    KELO_JSON_MODEL(AssistantDeskServiceType3)
};

// Type 4: charged by time; the back-end prices it. chargingRule absent reads as [].
struct AssistantDeskServiceType4 : AssistantConfirmOrderServiceFeeNewServiceType4 {
    qint64 chargingState = 0;  // 0 not started, 1 running, 2 paused, 3 stopped
    qint64 chargingTime = 0;   // minutes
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

// The live state of a desk's timed fee: its settings and the timer.
struct DeskServiceFeeTimerInfo : ServiceFeeSettings4 {
    QString chargingEndTime;    // "0000…": not ended
    QString chargingStartTime;  // "0000…": not started
    qint64 chargingState = 0;   // 1 running, 2 paused, 3 stopped, else not started
    qint64 chargingTime = 0;
    QString openTime;
    double price = 0;
    QList<QString> priceDetail;  // "label||value" or a value alone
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
    qint64 chargingTime = 0;  // minutes the timed fee has run, as last read
    std::optional<bool> invalid;
    bool operator==(const ServiceFeeForRender&) const = default;
};

}  // namespace kelo
