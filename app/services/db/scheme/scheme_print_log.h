#pragma once
// The print-log table `db_print_logs`: one row per print job the print engine
// queues. Its row record, its insert/update value set and its declaration.
#include "services/db/db_query.h"
#include "utils/json/json.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace kelo {

// One print-log row. `createTime` and `updateTime` hold whole seconds when read
// from the file.
struct DbPrintLog {
    qint64 id = 0;
    std::optional<QString> orderNo;
    std::optional<QString> orderChannel;
    std::optional<QString> orderDisplayNo;  // column order_code
    QString body;
    qint64 number = 0;
    std::optional<QString> clientId;
    qint64 paperType = 0;
    std::optional<qint64> direction;
    qint64 printType = -1;
    qint64 deviceLocation = -1;
    QString printerIdentifier;
    std::optional<QString> printRes;
    std::optional<bool> isFailed;
    std::optional<QString> code;
    QString printerName;
    std::optional<bool> ignored;
    qint64 storeId = 0;
    qint64 brandId = 0;
    QDateTime createTime;
    std::optional<QDateTime> updateTime;

    bool operator==(const DbPrintLog& o) const;
    bool operator!=(const DbPrintLog& o) const { return !(*this == o); }
    // "DbPrintLog(id: 1, orderNo: ..., ...)", every field in table order.
    QString toString() const;
    // Keys are the camel-case field names in table order; date-times as
    // epoch milliseconds.
    Json toJson() const;
    static Result<DbPrintLog> fromJson(const Json& json);
    // The text form of the toJson map that the print engine uploads and the
    // print-log viewer copies: "{id: 1, orderNo: A1, ..., createTime: 1700000000000, ...}".
    QString toMapText() const;
};

size_t qHash(const DbPrintLog& row, size_t seed = 0);

// The insert / update value set of `db_print_logs`.
struct DbPrintLogsCompanion {
    db::Value<qint64> id;
    db::Value<QString> orderNo;
    db::Value<QString> orderChannel;
    db::Value<QString> orderDisplayNo;
    db::Value<QString> body;
    db::Value<qint64> number;
    db::Value<QString> clientId;
    db::Value<qint64> paperType;
    db::Value<qint64> direction;
    db::Value<qint64> printType;
    db::Value<qint64> deviceLocation;
    db::Value<QString> printerIdentifier;
    db::Value<QString> printRes;
    db::Value<bool> isFailed;
    db::Value<QString> code;
    db::Value<QString> printerName;
    db::Value<bool> ignored;
    db::Value<qint64> storeId;
    db::Value<qint64> brandId;
    db::Value<QDateTime> createTime;
    db::Value<QDateTime> updateTime;

    // The required columns as plain values; every other column absent.
    static DbPrintLogsCompanion insert(QString body, qint64 number, qint64 paperType, qint64 printType,
                                       qint64 deviceLocation, QString printerIdentifier, QString printerName,
                                       qint64 storeId, qint64 brandId);
    db::ValueSet values() const;
    QString toString() const;
};

// The declaration of `db_print_logs`: its columns and how a result row reads.
struct DbPrintLogs {
    using Row = DbPrintLog;
    using Companion = DbPrintLogsCompanion;
    static const db::TableInfo& info();
    static Result<DbPrintLog> read(const db::RowReader& r);
    // Fills the application-side default of an insert (create_time = now).
    static void applyInsertDefaults(db::ValueSet& values);

    static constexpr db::Column<qint64> id{"id"};
    static constexpr db::Column<QString> orderNo{"order_no"};
    static constexpr db::Column<QString> orderChannel{"order_channel"};
    static constexpr db::Column<QString> orderDisplayNo{"order_code"};
    static constexpr db::Column<qint64> printType{"print_type"};
    static constexpr db::Column<qint64> deviceLocation{"device_location"};
    static constexpr db::Column<bool> isFailed{"is_failed"};
    static constexpr db::Column<QString> code{"code"};
    static constexpr db::Column<qint64> storeId{"store_id"};
    static constexpr db::Column<qint64> brandId{"brand_id"};
    static constexpr db::Column<QDateTime> createTime{"create_time"};
};

}  // namespace kelo
