#pragma once
// The group-buy reconciliation's records: the filter, the coupons verified
// in the store with their totals, and the back-end call.
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/json/model.h"
#include "utils/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace kelo {

struct AssistantVerifyCouponBillReq {
    std::optional<QString> startTime;  // filled only on the wire
    std::optional<QString> endTime;
    QList<QDateTime> date;             // first and last business day
    qint64 orderChannel = -1;
    qint64 orderType = -1;
    qint64 thirdparty = -1;            // -1 all, 1 Douyin, 2 Meituan
    KELO_JSON_MODEL(AssistantVerifyCouponBillReq)
};

struct AssistantVerifyCouponBillListItem {
    double counterPrice = 0;
    double couponDiscountPrice = 0;
    QString couponName;
    double couponRealPrice = 0;
    double couponSellPrice = 0;
    double endPrice = 0;
    double income = 0;
    double merchantTicketAmount = 0;
    double orderDiscountPrice = 0;
    double orderPayPrice = 0;
    double platformSubsidy = 0;
    double servicePrice = 0;
    qint64 verifyNum = 0;
    qint64 verifySheetNum = 0;
    KELO_JSON_MODEL(AssistantVerifyCouponBillListItem)
};

struct AssistantVerifyCouponBillResp {
    double couponDiscountPrice = 0;
    double couponRealPrice = 0;
    double couponSellPrice = 0;
    double endPrice = 0;
    double income = 0;
    QList<AssistantVerifyCouponBillListItem> list;
    double merchantTicketAmount = 0;
    double orderDiscountPrice = 0;
    double orderPayPrice = 0;
    double platformSubsidy = 0;
    double servicePrice = 0;
    AssistantVerifyCouponBillListItem total;
    qint64 verifyNum = 0;
    double verifyNumLast = 0;
    double verifyNumYes = 0;
    qint64 verifySheetNum = 0;
    double verifySheetNumLast = 0;
    double verifySheetNumYes = 0;
    KELO_JSON_MODEL(AssistantVerifyCouponBillResp)
};

inline const QString kGroupPurchaseBillPath = QStringLiteral("api/store/v1/assistant/data/assistantVerifyCouponBill");

// {"startTime", "endTime" (day texts), "orderChannel", "orderType",
// "thirdparty", "storeId": [the store id, null when none]}; no "date".
Json groupDataBody(const AssistantVerifyCouponBillReq& req, std::optional<qint64> storeId);
Future<ApiOutcome<BaseApiModelEx<AssistantVerifyCouponBillResp>>> groupDataGet(const Json& body);

}  // namespace kelo
