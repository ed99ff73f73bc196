#pragma once
// The activity tickets' back-end calls. No state: make one wherever needed.
// Every call comes back taken, refused or unknown (request/api_outcome.h)
// and lets the HTTP client toast a refusal; a lost answer of a read is
// toasted too, a lost redemption or cancel is its caller's to settle.
//
// The redemption's count travels as "varifyNum" (so spelt by the back-end),
// while the answers name redeemed uses "verifyNum".
#include "pages/verify/api/verify_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/json/json.h"

namespace kelo {

class VerifyApi {
public:
    static inline const QString kBase = QStringLiteral("api/application/v1/activityReservation/");

    Future<ApiOutcome<BaseApiModelEx<TicketVerifyDetailModel>>> ticketVerifyDetailGet(const QString& ticketNumber) const;
    Future<ApiOutcome<BaseApiModel>> ticketConfirmVerify(qint64 id, qint64 count) const;
    // The query given, with "page" and "pageSize" 20.
    Future<ApiOutcome<BaseApiModelEx<TicketVerifyRecordModel>>> ticketRecordListGet(qint64 page,
                                                                               Json::Object query = {}) const;
    Future<ApiOutcome<BaseApiModelEx<TicketRecordDetailModel>>> ticketRecordDetailGet(qint64 id) const;
    Future<ApiOutcome<BaseApiModel>> ticketCancelVerify(qint64 id) const;
};

}  // namespace kelo
