#pragma once
// The saved-liquor back-end calls, one per endpoint. No state: make one
// wherever it is needed. Every call comes back taken, refused or unknown
// (request/api_outcome.h); the HTTP client toasts a refusal, and a lost
// answer of a read. A deposit, a take-out, a postponement or a code's send
// whose answer was lost is its caller's to settle, as its declaration
// beside it in the .cpp says.
#include "pages/save_liquor/apis/save_liquor_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"

#include <QString>

namespace kelo {

class SaveLiquorApi {
public:
    static inline const QString kBase = QStringLiteral("/api/store/v1/assistant/saveLiquor/");
    static inline const QString kAppBase = QStringLiteral("/api/application/v1/saveLiquor/");

    Future<ApiOutcome<BaseApiModelEx<SaveLiquorOrderListResp>>> saveLiquorOrderListGet(const SaveLiquorOrderListReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<SaveLiquorOrderDetailResp>>> saveLiquorOrderListDetail(qint64 id) const;
    Future<ApiOutcome<BaseApiModel>> saveLiquorOrderCreate(const SaveLiquorOrderCreateReq& req) const;
    Future<ApiOutcome<BaseApiModel>> saveLiquorGetLiquorCheck(const SaveLiquorGetLiquorReq& req) const;
    Future<ApiOutcome<BaseApiModel>> getLiquorVerifyCode(qint64 memberId, const QString& captchaId,
                                                     const QString& captchaCode) const;
    Future<ApiOutcome<BaseApiModel>> saveLiquorGetLiquor(const SaveLiquorGetLiquorReq& req) const;
    Future<ApiOutcome<BaseApiModel>> saveLiquorPostpone(const SaveLiquorPostponeReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<SaveLiquorGetSettingResp>>> getSaveLiquorSetting() const;
    Future<ApiOutcome<BaseApiModelEx<SaveLiquorOrderRecordResp>>> orderRecordGet(qint64 orderId, qint64 recordType) const;
    Future<ApiOutcome<BaseApiModelEx<SaveLiquorCabinetListResp>>> cabinetListGet(qint64 storeId) const;
    Future<ApiOutcome<BaseApiModelEx<SaveLiquorCabinetNumberListResp>>> cabinetNumberListGet(qint64 storeId,
                                                                                        qint64 cabinetId) const;
};

// The code of a call: 0 taken, the refusal's, or -1 when no answer was read.
template <typename T>
qint64 saveLiquorCode(const ApiOutcome<T>& r) {
    if (r.taken()) return 0;
    if (const Refusal* no = r.refusal()) return no->code;
    return -1;
}

}  // namespace kelo
