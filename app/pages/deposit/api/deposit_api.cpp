#include "pages/deposit/api/deposit_api.h"

#include "i18n/translations.h"
#include "request/api_call.h"
#include "request/store_change.h"

namespace kelo {

namespace {
// A refund gives money back, and the deposit it names is any terminal's to
// refund: a lost one is told unknown with the deposit read again.
const StoreChange kDepositRefundChange{KeloHttpMethod::post, QStringLiteral("api/store/v1/deposit/refund"), Settle::toldUnknown,
                                       QStringLiteral("gives the deposit back: what holds it is read again and the "
                                                      "outcome told unknown before another refund")};
}  // namespace

Future<Result<BaseApiModelEx<DepositSummaryResp>>> DepositApi::summaryGet(const DepositSummaryReq& req) const {
    return legacyApiCall<BaseApiModelEx<DepositSummaryResp>>(kSummaryPath, KeloHttpMethod::get, {}, req.toJson().toObject());
}

Future<Result<BaseApiModelEx<DepositDetailsResp>>> DepositApi::detailsGet(const DepositDetailsReq& req) const {
    return legacyApiCall<BaseApiModelEx<DepositDetailsResp>>(kDetailsPath, KeloHttpMethod::get, {}, req.toJson().toObject());
}

Future<ApiOutcome<BaseApiModel>> DepositApi::refund(const DepositRefundReq& req) const {
    return apiChange<BaseApiModel>(kDepositRefundChange, req.toJson());
}

QString depositTypeText(qint64 depositType) {
    return depositType == 0 ? t().deposit.common.reserveDesk : t().deposit.common.openDeskDeposit;
}

}  // namespace kelo
