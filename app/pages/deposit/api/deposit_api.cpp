#include "pages/deposit/api/deposit_api.h"

#include "i18n/translations.h"
#include "request/api_call.h"

namespace kelo {

using namespace Qt::StringLiterals;

Future<Result<BaseApiModel>> DepositApi::refund(const DepositRefundReq& req) const {
    const Json body(Json::Object{{u"orderId"_s, Json(req.orderId)}, {u"needPrint"_s, Json(req.needPrint ? 1 : 0)}});
    return apiCall<BaseApiModel>(u"api/store/v1/deposit/refund"_s, KeloHttpMethod::post, body);
}

QString depositTypeText(qint64 depositType) {
    return depositType == 0 ? t().deposit.common.reserveDesk : t().deposit.common.openDeskDeposit;
}

}  // namespace kelo
