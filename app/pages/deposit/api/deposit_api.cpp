#include "pages/deposit/api/deposit_api.h"

#include "i18n/translations.h"
#include "request/api_call.h"

namespace kelo {

Future<Result<BaseApiModelEx<DepositSummaryResp>>> DepositApi::summaryGet(const DepositSummaryReq& req) const {
    return legacyApiCall<BaseApiModelEx<DepositSummaryResp>>(kSummaryPath, KeloHttpMethod::get, {}, req.toJson().toObject());
}

Future<Result<BaseApiModelEx<DepositDetailsResp>>> DepositApi::detailsGet(const DepositDetailsReq& req) const {
    return legacyApiCall<BaseApiModelEx<DepositDetailsResp>>(kDetailsPath, KeloHttpMethod::get, {}, req.toJson().toObject());
}

Future<Result<BaseApiModel>> DepositApi::refund(const DepositRefundReq& req) const {
    return legacyApiCall<BaseApiModel>(kRefundPath, KeloHttpMethod::post, req.toJson());
}

QString depositTypeText(qint64 depositType) {
    return depositType == 0 ? t().deposit.common.reserveDesk : t().deposit.common.openDeskDeposit;
}

}  // namespace kelo
