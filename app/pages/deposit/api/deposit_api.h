#pragma once
// The deposit bills' back-end calls: the summary by business date, the bill
// list and the refund of one deposit (also the desk's and the booking's). No
// state: make one wherever it is needed.
//
// Every call comes back taken, refused or unknown (request/api_outcome.h) and
// lets the HTTP client toast a refusal; a lost answer of a read is toasted
// too, a lost refund is its caller's to settle (it may have gone through).
// An answer row that lacks a required key leaves the call unknown.
#include "pages/deposit/api/deposit_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"

#include <QString>

namespace kelo {

class DepositApi {
public:
    static inline const QString kSummaryPath = QStringLiteral("/api/brand/v1/finance/deposit-bill-summary");
    static inline const QString kDetailsPath = QStringLiteral("/api/brand/v1/finance/deposit-bill-list");
    static inline const QString kRefundPath = QStringLiteral("api/store/v1/deposit/refund");

    // GET the summary with the request's keys as query parameters.
    Future<ApiOutcome<BaseApiModelEx<DepositSummaryResp>>> summaryGet(const DepositSummaryReq& req) const;
    // GET the bills with the request's keys as query parameters.
    Future<ApiOutcome<BaseApiModelEx<DepositDetailsResp>>> detailsGet(const DepositDetailsReq& req) const;
    // POST {orderId, needPrint}.
    Future<ApiOutcome<BaseApiModel>> refund(const DepositRefundReq& req) const;
};

// 0 a reserved table's deposit; any other type an open-table deposit.
QString depositTypeText(qint64 depositType);

}  // namespace kelo
