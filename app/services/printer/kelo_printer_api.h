#pragma once
// The back-end's printer endpoints of a store: its printers (list, read,
// save, rename, enable, delete, clear), their routing, test prints, the
// server print tasks (list, reprint, delete, the failed ones' ids), the
// report of each back-end task the terminal printed and the print log's
// upload. Stateless: any caller may make its own. A request comes back
// taken, refused (the client has shown the back-end's words, where the call
// shows them) or unknown: a change whose answer was lost is the caller's to
// settle as its declaration beside it says.
//
//   KeloPrinterApi api;
//   api.printerListGet({.equipmentNo = id, .storeId = store}).then(this, [](const auto& r) { ... });
//   api.failedPrinterTaskIdsGet().then(this, [](const std::optional<QSet<qint64>>& ids) { ... });
#include "request/api_outcome.h"
#include "request/models/base_api_model.h"
#include "services/printer/model/kelo_printer_api_models.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

namespace kelo {

class PreferenceStore;

// What a read back says of a printer save whose answer was lost.
struct SavedPrinterRead {
    enum class State { made, notMade, unread };
    State state = State::unread;
    qint64 id = 0;  // the printer it made or changed
};

class KeloPrinterApi {
public:
    Future<ApiOutcome<BaseApiModelEx<BrandPrinterListResp>>> printerListGet(const PrinterListReq& req) const;
    Future<ApiOutcome<BaseApiModelEx<BrandPrinterInfoResp>>> printerInfoGet(qint64 id, qint64 storeId) const;
    Future<ApiOutcome<BaseApiModel>> printerSave(const BrandPrinter& printer) const;
    Future<ApiOutcome<BaseApiModel>> printerDelete(qint64 id, qint64 storeId) const;
    Future<ApiOutcome<BaseApiModel>> printerStatusChange(qint64 id, qint64 status, qint64 storeId) const;
    Future<ApiOutcome<BaseApiModel>> printerNameChange(qint64 id, const QString& name, qint64 storeId) const;
    Future<ApiOutcome<BaseApiModel>> printerClearQueue(qint64 id, qint64 storeId) const;
    Future<ApiOutcome<BaseApiModelEx<BrandPrinterConfig>>> printerGoodsGet(qint64 printerId, qint64 storeId) const;
    Future<ApiOutcome<BaseApiModel>> printerGoodsSet(const BrandPrinterConfigSet& config) const;
    Future<ApiOutcome<BaseApiModel>> printerTest(const BrandPrinterPrintTest& req) const;
    // The query carries this terminal's device id as `equipmentNo`.
    Future<ApiOutcome<BaseApiModelEx<BrandPrinterTaskListResp>>> printerTaskListGet(const PrinterTaskListReq& req,
                                                                                    bool showMsg = true) const;
    Future<ApiOutcome<BaseApiModel>> printerTaskReprint(const QList<qint64>& taskIds) const;
    Future<ApiOutcome<BaseApiModel>> printerTaskDelete(const QList<qint64>& taskIds) const;
    // The ids of every failed server task, paged silently; nothing when a
    // page is refused or carries no data. Stops once the set reaches the
    // count or a page adds no new id (a back-end repeating its page).
    Future<std::optional<QSet<qint64>>> failedPrinterTaskIdsGet() const;
    // Reports one printed back-end task (status 1 printed, 2 failed with its
    // remark). Sent only while `prefs` holds a sign-in of the receipt's brand
    // and store; fails otherwise, and on any outcome but taken: the caller
    // keeps the receipt for its next flush either way, so a lost answer is
    // no different from a refusal here.
    Future<Result<void>> localPrinterNotify(qint64 taskId, qint64 status, const std::optional<QString>& remark,
                                            qint64 brandId, qint64 storeId, PreferenceStore* prefs) const;
    // Reads back the printer that `sent` saved, when its answer was lost: an
    // edit (with its id) by that printer's configuration; an add by the
    // printers listed for its equipment (this terminal: no other sends its
    // device) that are new since the send (`before`: the ids listed then),
    // each read whole. Made when one holds every value it sent.
    Future<SavedPrinterRead> savedPrinterRead(const BrandPrinter& sent, const QSet<qint64>& before) const;
    // The print log's upload ({"logs": [...]}); silent.
    Future<ApiOutcome<BaseApiModel>> printLogCollect(const Json& body) const;
};

}  // namespace kelo
