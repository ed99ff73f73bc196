#pragma once
// The saved-liquor back-end calls, one per endpoint. No state: make one
// wherever it is needed. The HTTP client toasts a non-zero code; callers test
// `code` (a transport failure comes as such an envelope too).
#include "pages/save_liquor/apis/save_liquor_models.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QString>

namespace kelo {

class SaveLiquorApi {
public:
    static inline const QString kBase = QStringLiteral("/api/store/v1/assistant/saveLiquor/");
    static inline const QString kAppBase = QStringLiteral("/api/application/v1/saveLiquor/");

    Future<Result<BaseApiModelEx<SaveLiquorOrderListResp>>> saveLiquorOrderListGet(const SaveLiquorOrderListReq& req) const;
    Future<Result<BaseApiModelEx<SaveLiquorOrderDetailResp>>> saveLiquorOrderListDetail(qint64 id) const;
    Future<Result<BaseApiModel>> saveLiquorOrderCreate(const SaveLiquorOrderCreateReq& req) const;
    Future<Result<BaseApiModel>> saveLiquorGetLiquorCheck(const SaveLiquorGetLiquorReq& req) const;
    Future<Result<BaseApiModel>> getLiquorVerifyCode(qint64 memberId, const QString& captchaId,
                                                     const QString& captchaCode) const;
    Future<Result<BaseApiModel>> saveLiquorGetLiquor(const SaveLiquorGetLiquorReq& req) const;
    Future<Result<BaseApiModel>> saveLiquorPostpone(const SaveLiquorPostponeReq& req) const;
    Future<Result<BaseApiModelEx<SaveLiquorGetSettingResp>>> getSaveLiquorSetting() const;
    Future<Result<BaseApiModelEx<SaveLiquorOrderRecordResp>>> orderRecordGet(qint64 orderId, qint64 recordType) const;
    Future<Result<BaseApiModelEx<SaveLiquorCabinetListResp>>> cabinetListGet(qint64 storeId) const;
    Future<Result<BaseApiModelEx<SaveLiquorCabinetNumberListResp>>> cabinetNumberListGet(qint64 storeId,
                                                                                        qint64 cabinetId) const;
};

// The code of a call: its envelope's, or -1 when no envelope could be read.
template <typename T>
qint64 saveLiquorCode(const Result<T>& r) {
    return r ? qint64(r->code) : -1;
}

}  // namespace kelo
