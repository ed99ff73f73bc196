#include "pages/deposit/api/deposit_api.h"

#include "i18n/translations.h"
#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;

namespace {
const StoreChange kDepositBillRefund{KeloHttpMethod::post, u"api/store/v1/deposit/refund"_s, Settle::safeToResend,
                                     u"the store refuses a deposit refunded already; a lost answer reads the deposit back"_s};
}  // namespace

Future<ApiOutcome<BaseApiModelEx<DepositSummaryResp>>> DepositApi::summaryGet(const DepositSummaryReq& req) const {
    return apiCall<BaseApiModelEx<DepositSummaryResp>>(kSummaryPath, KeloHttpMethod::get, {}, req.toJson().toObject());
}

Future<ApiOutcome<BaseApiModelEx<DepositDetailsResp>>> DepositApi::detailsGet(const DepositDetailsReq& req) const {
    return apiCall<BaseApiModelEx<DepositDetailsResp>>(kDetailsPath, KeloHttpMethod::get, {}, req.toJson().toObject());
}

Future<ApiOutcome<BaseApiModel>> DepositApi::refund(const DepositRefundReq& req) const {
    return apiChange<BaseApiModel>(kDepositBillRefund, req.toJson());
}

QString depositTypeText(qint64 depositType) {
    return depositType == 0 ? t().deposit.common.reserveDesk : t().deposit.common.openDeskDeposit;
}

}  // namespace kelo
