/*
 * Keeps one row per print job and follows the job through it. The row starts in add, mark moves it
 * to queued or printing, and updateAfterPrint writes the outcome; these later steps find the row
 * by id alone. The lists for the viewer, the upload and the restart first build a query from the
 * brand and store condition and then run it. Where two statements have to agree, they share one
 * database job.
 */
#include "services/db/apis/api_print_log.h"

#include "utils/clock.h"

#include <QSet>

namespace kelo {

namespace {

const QString kQueued = QStringLiteral("PRINT_QUEUED");
const QString kPrinting = QStringLiteral("PRINTING");
const QString kSuccess = QStringLiteral("PRINT_SUCCESS");

// Keeps the error and drops the row count, so an update or delete that matched no row still ends
// as a success.
Result<void> done(const Result<qint64>& r) {
    if (!r) return r.error();
    return {};
}

}  // namespace

db::Expr PrintLogApi::scope() const {
    return DbPrintLogs::brandId.equals(brandId_) && DbPrintLogs::storeId.equals(storeId_);
}

Future<Result<qint64>> PrintLogApi::add(const DbPrintLog& l) {
    DbPrintLogsCompanion c =
        DbPrintLogsCompanion::insert(l.body, l.number, l.paperType, l.printType, l.deviceLocation, l.printerIdentifier,
                                     l.printerName, storeId_, brandId_);
    c.orderNo = l.orderNo;
    c.orderChannel = l.orderChannel;
    c.orderDisplayNo = l.orderDisplayNo;
    c.clientId = l.clientId;
    c.direction = l.direction;
    c.printRes = l.printRes;
    c.isFailed = l.isFailed;
    c.code = l.code;
    c.ignored = l.ignored;
    c.createTime = Clock::now();
    return database_->insert<DbPrintLogs>(c);
}

Future<Result<std::optional<DbPrintLog>>> PrintLogApi::get(qint64 id) {
    return database_->selectSingle<DbPrintLogs>(DbPrintLogs::id.equals(id));
}

// Sets the printer text, the code and the update time; isFailed is left out, since a queued or
// printing job has no outcome yet.
Future<Result<void>> PrintLogApi::mark(const QString& printRes, const QString& code, qint64 id) {
    DbPrintLogsCompanion c;
    c.printRes = printRes;
    c.code = code;
    c.updateTime = Clock::now();
    return database_->update<DbPrintLogs>(DbPrintLogs::id.equals(id), c).map(done);
}

Future<Result<void>> PrintLogApi::markQueued(const QString& printRes, qint64 id) { return mark(printRes, kQueued, id); }

Future<Result<void>> PrintLogApi::markPrinting(const QString& printRes, qint64 id) {
    return mark(printRes, kPrinting, id);
}

Future<Result<void>> PrintLogApi::updateAfterPrint(const PrintResponse& response) {
    DbPrintLogsCompanion c;
    c.printRes = response.message;
    c.code = response.code;
    // Every code other than PRINT_SUCCESS counts as a failure, an empty one included.
    c.isFailed = response.code != kSuccess;
    c.updateTime = Clock::now();
    // The values and the id are copied into the job, which may run after this call has returned
    // and the response is gone.
    const db::ValueSet values = c.values();
    const qint64 id = response.printId;
    // The read and the update run as one job, so nothing slips in between.
    return database_->run<void>([values, id](db::SqlConnection& conn) -> Result<void> {
        auto n = db::countRows(conn, DbPrintLogs::info(), DbPrintLogs::id.equals(id));
        if (!n) return n.error();
        if (*n == 0) return {};
        return done(db::updateRows(conn, DbPrintLogs::info(), DbPrintLogs::id.equals(id), values));
    });
}

db::Query PrintLogApi::pageQuery(const DbPrintLogReq& req) const {
    db::Expr where = scope();
    if (req.printType >= 0) where = where && DbPrintLogs::printType.equals(req.printType);
    if (req.deviceLocation && *req.deviceLocation >= 0) {
        where = where && DbPrintLogs::deviceLocation.equals(*req.deviceLocation);
    }
    if (!req.orderNo.isEmpty()) where = where && DbPrintLogs::orderNo.upperContains(req.orderNo);
    where = where && DbPrintLogs::createTime.between(req.startTime, req.endTime);
    if (req.isFailed) where = where && DbPrintLogs::isFailed.equals(*req.isFailed);
    // A page below 1 is read as page 1. Page 3 skips (3 - 1) * 20 = 40 rows and gives rows 41 to
    // 60.
    const int page = std::max(1, req.page);
    // Times are stored in whole seconds, so several rows can share one. The id breaks the tie;
    // without it a row could show up on two pages or on none.
    return {where, {DbPrintLogs::createTime.desc(), DbPrintLogs::id.desc()}, kPageSize, (page - 1) * kPageSize};
}

Future<Result<DbPrintLogResp>> PrintLogApi::printLogLsGet(const DbPrintLogReq& req) {
    return database_->run<DbPrintLogResp>([query = pageQuery(req)](db::SqlConnection& c) -> Result<DbPrintLogResp> {
        // The store-and-time index gives the rows newest first, so the page
        // stops after its rows; the count reads the index alone. Both run in
        // one job, so no write comes between them.
        auto rows = db::selectAll<DbPrintLogs>(c, query);
        if (!rows) return rows.error();
        DbPrintLogResp resp;
        resp.list = std::move(*rows);
        // Counts with the filter alone, without limit and offset, so a page past the end has an
        // empty list but still the full total.
        auto total = db::countRows(c, DbPrintLogs::info(), query.where);
        if (!total) return total.error();
        resp.total = *total;
        QSet<QString> orders;
        // A missing order number and an empty one fall together: rows with A, A and NULL give an
        // orderCount of 2.
        for (const DbPrintLog& r : resp.list) orders.insert(r.orderNo.value_or(QString()));
        resp.orderCount = orders.size();
        return resp;
    });
}

db::Query PrintLogApi::uploadQuery(const QDateTime& time) const {
    // For a time of 1700000000 seconds the window starts at 1699827200.
    const db::Expr where = scope() && DbPrintLogs::createTime.between(time.addSecs(-kUploadWindowSeconds), time);
    return {where, {DbPrintLogs::createTime.desc(), DbPrintLogs::id.desc()}, std::nullopt, std::nullopt};
}

Future<Result<std::vector<DbPrintLog>>> PrintLogApi::logsForUpload(const QDateTime& time) {
    return database_->select<DbPrintLogs>(uploadQuery(time));
}

db::Query PrintLogApi::unfinishedQuery() const {
    // The two codes fill the placeholders in this order. Joined behind scope(), their values also
    // come after the brand and store values.
    const db::Expr open(DbPrintLogs::code.quoted() + QStringLiteral(" IN (?, ?)"), {kQueued, kPrinting});
    return {scope() && open, {DbPrintLogs::id.asc()}, std::nullopt, std::nullopt};
}

Future<Result<std::vector<DbPrintLog>>> PrintLogApi::unfinishedLogs() {
    return database_->select<DbPrintLogs>(unfinishedQuery());
}

Future<Result<bool>> PrintLogApi::remove(qint64 id) {
    return database_->remove<DbPrintLogs>(DbPrintLogs::id.equals(id)).map([](const Result<qint64>& n) -> Result<bool> {
        if (!n) return n.error();
        return *n > 0;
    });
}

Future<Result<void>> PrintLogApi::clear() { return database_->remove<DbPrintLogs>(scope()).map(done); }

}  // namespace kelo
