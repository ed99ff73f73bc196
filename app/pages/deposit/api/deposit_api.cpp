#include "pages/deposit/api/deposit_api.h"

#include "i18n/translations.h"
#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;

namespace {
// Money goes back, and the deposit is any terminal's to refund: a lost
// answer reads the deposit back and tells what the store holds, never
// whose refund it was.
const StoreChange kDepositBillRefund{KeloHttpMethod::post, u"api/store/v1/deposit/refund"_s, Settle::toldUnknown,
                                     u"the deposit read back is told as the store holds it before another refund"_s};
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
