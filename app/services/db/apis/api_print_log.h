#pragma once
// Data access of the print logs. The print engine adds a row per queued job,
// marks it queued or printing, stores the printer's result and selects the
// last 48 hours for upload; the print-log viewer pages through the store's
// rows with filters, deletes rows and clears the store's log. Page, upload and
// clear are scoped to this object's brand and store; the operations by row id
// reach a row of any store.
#include "services/db/apis/print_response.h"
#include "services/db/kelo_db.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace kelo {

// The viewer's query.
struct DbPrintLogReq {
    int page = 1;       // from 1
    int pageSize = 20;  // pages are always 20 rows; not read
    qint64 printType = -1;                      // negative: any
    QString orderNo;                            // empty: any; else a case-insensitive contains
    std::optional<qint64> deviceLocation = -1;  // none or negative: any
    QDateTime startTime;                        // inclusive
    QDateTime endTime;                          // inclusive
    std::optional<bool> isFailed;               // none: any
};

struct DbPrintLogResp {
    std::vector<DbPrintLog> list;  // newest first
    qint64 total = 0;              // rows matching over all pages
    qint64 orderCount = 0;         // distinct order numbers of this page (NULL as "")
};

class PrintLogApi {
public:
    static constexpr int kPageSize = 20;
    static constexpr qint64 kUploadWindowSeconds = 172800;  // 48 hours

    PrintLogApi(qint64 brandId, qint64 storeId, KeloDatabase* database)
        : brandId_(brandId), storeId_(storeId), database_(database) {}

    // Inserts the row under this object's brand and store with the current
    // time; the result is the new id (the job's print id).
    Future<Result<qint64>> add(const DbPrintLog& newLog);
    Future<Result<std::optional<DbPrintLog>>> get(qint64 id);
    Future<Result<void>> markQueued(const QString& printRes, qint64 id);
    Future<Result<void>> markPrinting(const QString& printRes, qint64 id);
    // Stores a job's result on its row; nothing happens when the row is gone.
    Future<Result<void>> updateAfterPrint(const PrintResponse& response);
    Future<Result<DbPrintLogResp>> printLogLsGet(const DbPrintLogReq& req);
    // The filters, order and page of the viewer's query and of the upload
    // (their plans are tested).
    db::Query pageQuery(const DbPrintLogReq& req) const;
    db::Query uploadQuery(const QDateTime& time) const;
    db::Query unfinishedQuery() const;
    // The scoped rows still queued or printing, oldest first: after a start,
    // the jobs an earlier run of the application did not finish.
    Future<Result<std::vector<DbPrintLog>>> unfinishedLogs();
    // The scoped rows created in the 48 hours up to `time`, newest first.
    Future<Result<std::vector<DbPrintLog>>> logsForUpload(const QDateTime& time);
    Future<Result<bool>> remove(qint64 id);
    Future<Result<void>> clear();

    qint64 brandId() const { return brandId_; }
    qint64 storeId() const { return storeId_; }

private:
    db::Expr scope() const;
    Future<Result<void>> mark(const QString& printRes, const QString& code, qint64 id);
    qint64 brandId_;
    qint64 storeId_;
    KeloDatabase* database_;
};

}  // namespace kelo
