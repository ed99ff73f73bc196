#include "services/db/scheme/scheme_print_log.h"

#include "services/db/db_row.h"
#include "utils/clock.h"

namespace kelo {

namespace {

using db::field;
using db::holder;

// Field and value-holder tables, in table order.
struct PrintLogFields {
    static constexpr auto fields() {
        using R = DbPrintLog;
        return std::make_tuple(field("id", &R::id), field("orderNo", &R::orderNo), field("orderChannel", &R::orderChannel),
                               field("orderDisplayNo", &R::orderDisplayNo), field("body", &R::body),
                               field("number", &R::number), field("clientId", &R::clientId),
                               field("paperType", &R::paperType), field("direction", &R::direction),
                               field("printType", &R::printType), field("deviceLocation", &R::deviceLocation),
                               field("printerIdentifier", &R::printerIdentifier), field("printRes", &R::printRes),
                               field("isFailed", &R::isFailed), field("code", &R::code),
                               field("printerName", &R::printerName), field("ignored", &R::ignored),
                               field("storeId", &R::storeId), field("brandId", &R::brandId),
                               field("createTime", &R::createTime), field("updateTime", &R::updateTime));
    }
};

struct PrintLogHolders {
    static constexpr auto fields() {
        using C = DbPrintLogsCompanion;
        return std::make_tuple(
            holder("id", "id", &C::id), holder("orderNo", "order_no", &C::orderNo),
            holder("orderChannel", "order_channel", &C::orderChannel),
            holder("orderDisplayNo", "order_code", &C::orderDisplayNo), holder("body", "body", &C::body),
            holder("number", "number", &C::number), holder("clientId", "client_id", &C::clientId),
            holder("paperType", "paper_type", &C::paperType), holder("direction", "direction", &C::direction),
            holder("printType", "print_type", &C::printType),
            holder("deviceLocation", "device_location", &C::deviceLocation),
            holder("printerIdentifier", "printer_identifier", &C::printerIdentifier),
            holder("printRes", "print_res", &C::printRes), holder("isFailed", "is_failed", &C::isFailed),
            holder("code", "code", &C::code), holder("printerName", "printer_name", &C::printerName),
            holder("ignored", "ignored", &C::ignored), holder("storeId", "store_id", &C::storeId),
            holder("brandId", "brand_id", &C::brandId), holder("createTime", "create_time", &C::createTime),
            holder("updateTime", "update_time", &C::updateTime));
    }
};

}  // namespace

KELO_DB_ROW_DEFINE(DbPrintLog, PrintLogFields, DbPrintLogsCompanion, PrintLogHolders)

QString DbPrintLog::toMapText() const { return db::jsonMapText(toJson()); }

DbPrintLogsCompanion DbPrintLogsCompanion::insert(QString body, qint64 number, qint64 paperType, qint64 printType,
                                                  qint64 deviceLocation, QString printerIdentifier,
                                                  QString printerName, qint64 storeId, qint64 brandId) {
    DbPrintLogsCompanion c;
    c.body = std::move(body);
    c.number = number;
    c.paperType = paperType;
    c.printType = printType;
    c.deviceLocation = deviceLocation;
    c.printerIdentifier = std::move(printerIdentifier);
    c.printerName = std::move(printerName);
    c.storeId = storeId;
    c.brandId = brandId;
    return c;
}

const db::TableInfo& DbPrintLogs::info() {
    using db::SqlType;
    // name, type, nullable, autoincrement key, required on insert
    static const db::TableInfo table{
        "db_print_logs",
        {
            {"id", SqlType::Integer, false, true, false},
            {"order_no", SqlType::Text, true, false, false},
            {"order_channel", SqlType::Text, true, false, false},
            {"order_code", SqlType::Text, true, false, false},
            {"body", SqlType::Text, false, false, true},
            {"number", SqlType::Integer, false, false, true},
            {"client_id", SqlType::Text, true, false, false},
            {"paper_type", SqlType::Integer, false, false, true},
            {"direction", SqlType::Integer, true, false, false},
            {"print_type", SqlType::Integer, false, false, true},
            {"device_location", SqlType::Integer, false, false, true},
            {"printer_identifier", SqlType::Text, false, false, true},
            {"print_res", SqlType::Text, true, false, false},
            {"is_failed", SqlType::Boolean, true, false, false},
            {"code", SqlType::Text, true, false, false},
            {"printer_name", SqlType::Text, false, false, true},
            {"ignored", SqlType::Boolean, true, false, false},
            {"store_id", SqlType::Integer, false, false, true},
            {"brand_id", SqlType::Integer, false, false, true},
            // NOT NULL, but an insert without it gets the current time (applyInsertDefaults).
            {"create_time", SqlType::DateTime, false, false, false},
            {"update_time", SqlType::DateTime, true, false, false},
        },
        {
            // The viewer's page and the upload take one store's rows of a time
            // range, newest first: the store, the time and the id give them in
            // that order, so a page stops after its rows. The viewer's filters
            // follow, so its count and a rare filter read the index alone.
            // Without it every page is two reads of the whole table on the one
            // database worker (about a second at a million rows), and every
            // print job's row waits behind them.
            {"db_print_logs_store_time",
             {"brand_id", "store_id", "create_time", "id", "print_type", "device_location", "is_failed", "order_no"}},
        }};
    return table;
}

void DbPrintLogs::applyInsertDefaults(db::ValueSet& values) {
    if (!values.find("create_time")) {
        values.columns.emplace_back("create_time", db::toSql(std::optional<QDateTime>(kelo::Clock::now())));
    }
}

Result<DbPrintLog> DbPrintLogs::read(const db::RowReader& r) { return db::rowRead<PrintLogFields, DbPrintLog>(r); }

}  // namespace kelo
