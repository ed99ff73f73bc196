#pragma once
// The activity tickets' back-end calls. No state: make one wherever needed.
// Every call lets the HTTP client toast a non-zero code.
//
// The redemption's count travels as "varifyNum" (so spelt by the back-end),
// while the answers name redeemed uses "verifyNum".
#include "pages/verify/api/verify_models.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"
#include "utils/result.h"

namespace kelo {

class VerifyApi {
public:
    static inline const QString kBase = QStringLiteral("api/application/v1/activityReservation/");

    Future<Result<BaseApiModelEx<TicketVerifyDetailModel>>> ticketVerifyDetailGet(const QString& ticketNumber) const;
    Future<Result<BaseApiModel>> ticketConfirmVerify(qint64 id, qint64 count) const;
    // The query given, with "page" and "pageSize" 20.
    Future<Result<BaseApiModelEx<TicketVerifyRecordModel>>> ticketRecordListGet(qint64 page,
                                                                               Json::Object query = {}) const;
    Future<Result<BaseApiModelEx<TicketRecordDetailModel>>> ticketRecordDetailGet(qint64 id) const;
    Future<Result<BaseApiModel>> ticketCancelVerify(qint64 id) const;
};

}  // namespace kelo
