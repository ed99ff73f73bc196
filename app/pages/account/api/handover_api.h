#pragma once
// The shift area's client of the back-end (api/store/v1/assistant/handover/):
// the open-shift check and the opening, the preview of the current shift and
// its figures, the hand-over, the handed-over records with their detail and
// reprint, the records not yet handed over, the staff list and the
// terminal's sign-out. The cashier, brand and store are the HTTP client's
// headers, never parameters.
//
// Stateless; make one for each call. Outcomes and toasts as AccountApi
// (account_api.h): the opening, the hand-over, the reprint and the sign-out
// change the store, and their lost answer is the caller's to tell.
#include "pages/account/models/handover_models.h"
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "utils/future.h"

#include <QString>

namespace kelo {

class HandoverApi {
public:
    // GET padCashStoreHandoverOpenCheck.
    Future<ApiOutcome<BaseApiModelEx<PadCashStoreHandoverOpenCheckResp>>> padCashStoreHandoverOpenCheck() const;
    // POST padCashStoreHandoverOpen {pettyCash}.
    Future<ApiOutcome<BaseApiModel>> padCashStoreHandoverOpen(double pettyCash) const;
    // GET padCashStoreHandoverPreview.
    Future<ApiOutcome<BaseApiModelEx<PadCashStoreHandoverPreviewResp>>> padCashStoreHandoverPreview() const;
    // GET padCashStoreHandoverPreviewDetail {handoverRecordsId}.
    Future<ApiOutcome<BaseApiModelEx<PadCashStoreHandoverPreviewDetailResp>>> padCashStoreHandoverPreviewDetailGet(
        qint64 handoverRecordsId) const;
    // POST padCashStoreHandoverNew with the request as the body.
    Future<ApiOutcome<BaseApiModelEx<HandOverNewResp>>> padCashStoreHandoverNew(
        const PadCashStoreHandoverNewReq& request) const;
    // GET padCashStoreHandoverRecordsListNew with the query (date=first&date=last...).
    Future<ApiOutcome<BaseApiModelEx<PadCashStoreHandoverRecordsListNewResp>>> padCashStoreHandoverRecordsListNewGet(
        const PadCashStoreHandoverRecordsListNewReq& request) const;
    // GET padCashStoreHandoverRecordsDetailNew {recordId}.
    Future<ApiOutcome<BaseApiModelEx<PadCashStoreHandoverRecordsDetailNewResp>>> padCashStoreHandoverRecordsDetailNewGet(
        qint64 recordId, bool showMsg = true) const;
    // POST padCashStoreHandoverRecordsPrintNew {recordId, cashierEquipmentId}: the back-end prints the
    // record again on this terminal's printers.
    Future<ApiOutcome<BaseApiModel>> padCashStoreHandoverRecordsPrintNew(qint64 recordId,
                                                                     const QString& cashierEquipmentId) const;
    // GET padCashStoreHandoverUnfinishedRecordsList with the query (no startTime key when it is empty).
    Future<ApiOutcome<BaseApiModelEx<PadCashStoreHandoverUnfinishedRecordsListResp>>>
    padCashStoreHandoverUnfinishedRecordsListGet(const PadCashStoreHandoverUnfinishedRecordsListReq& request) const;
    // GET padCashStoreHandoverStaffList.
    Future<ApiOutcome<BaseApiModelEx<PadCashStoreHandoverStaffListResp>>> padCashStoreHandoverStaffListGet() const;
    // POST padCashStoreLoginOut, no body: signs the terminal's cashier out at the back-end.
    Future<ApiOutcome<BaseApiModel>> padCashStoreLoginOut() const;
};

}  // namespace kelo
