#pragma once
// The back-end's printer endpoints of a store: its printers (list, read,
// save, rename, enable, delete, clear), their routing, test prints, the
// server print tasks (list, reprint, delete, the failed ones' ids) and the
// report of each back-end task the terminal printed. Stateless: any caller
// may make its own.
//
//   KeloPrinterApi api;
//   api.printerListGet({.equipmentNo = id, .storeId = store}).then(this, [](const auto& r) { ... });
//   api.failedPrinterTaskIdsGet().then(this, [](const std::optional<QSet<qint64>>& ids) { ... });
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

class KeloPrinterApi {
public:
    Future<Result<BaseApiModelEx<BrandPrinterListResp>>> printerListGet(const PrinterListReq& req) const;
    Future<Result<BaseApiModelEx<BrandPrinterInfoResp>>> printerInfoGet(qint64 id, qint64 storeId) const;
    Future<Result<BaseApiModel>> printerSave(const BrandPrinter& printer) const;
    Future<Result<BaseApiModel>> printerDelete(qint64 id, qint64 storeId) const;
    Future<Result<BaseApiModel>> printerStatusChange(qint64 id, qint64 status, qint64 storeId) const;
    Future<Result<BaseApiModel>> printerNameChange(qint64 id, const QString& name, qint64 storeId) const;
    Future<Result<BaseApiModel>> printerClearQueue(qint64 id, qint64 storeId) const;
    Future<Result<BaseApiModelEx<BrandPrinterConfig>>> printerGoodsGet(qint64 printerId, qint64 storeId) const;
    Future<Result<BaseApiModel>> printerGoodsSet(const BrandPrinterConfigSet& config) const;
    Future<Result<BaseApiModel>> printerTest(const BrandPrinterPrintTest& req) const;
    // The query carries this terminal's device id as `equipmentNo`.
    Future<Result<BaseApiModelEx<BrandPrinterTaskListResp>>> printerTaskListGet(const PrinterTaskListReq& req,
                                                                               bool showMsg = true) const;
    // True exactly when the back-end answered code 0.
    Future<bool> printerTaskReprint(const QList<qint64>& taskIds) const;
    Future<bool> printerTaskDelete(const QList<qint64>& taskIds) const;
    // The ids of every failed server task, paged silently; nothing when a
    // page is refused or carries no data. Stops once the set reaches the
    // count or a page adds no new id (a back-end repeating its page).
    Future<std::optional<QSet<qint64>>> failedPrinterTaskIdsGet() const;
    // Reports one printed back-end task (status 1 printed, 2 failed with its
    // remark). Sent only while `prefs` holds a sign-in of the receipt's brand
    // and store; fails otherwise, and on any answer but code 0.
    Future<Result<void>> localPrinterNotify(qint64 taskId, qint64 status, const std::optional<QString>& remark,
                                            qint64 brandId, qint64 storeId, PreferenceStore* prefs) const;

private:
    Future<bool> submitPrinterTasks(const QString& action, const QList<qint64>& taskIds) const;
};

}  // namespace kelo
