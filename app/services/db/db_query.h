#pragma once
// The small relational layer under the local database: table declarations,
// value holders for inserts and updates, and filter expressions whose values
// are always bound as parameters (never pasted into the SQL text).
//
//   auto where = DbPrintLogs::storeId.equals(12) && DbPrintLogs::brandId.equals(3);
//   db.select<DbPrintLogs>({where, {DbPrintLogs::createTime.desc(), DbPrintLogs::id.desc()}, 20, 0});
#include "utils/result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <utility>
#include <vector>

class QSqlQuery;

namespace kelo::db {

// How a value kind is stored (see the schema's mapping table): booleans as 0/1
// integers with a CHECK, date-times as whole epoch seconds.
enum class SqlType { Integer, Text, Real, Boolean, DateTime };

struct ColumnInfo {
    const char* name;      // snake-case SQL name
    SqlType type;
    bool nullable;
    bool autoIncrementKey;  // the INTEGER PRIMARY KEY AUTOINCREMENT id
    bool required;          // an insert must give it (NOT NULL without a default)
};

// A secondary index of a table: its columns, in index order.
struct IndexInfo {
    const char* name;
    std::vector<const char*> columns;
};

struct TableInfo {
    const char* name;
    std::vector<ColumnInfo> columns;  // in table order
    std::vector<IndexInfo> indexes;   // besides the primary key

    // "CREATE TABLE IF NOT EXISTS ..." with every column in table order.
    QString createStatement() const;
    // "CREATE INDEX IF NOT EXISTS ..." for each index, in order.
    QStringList indexStatements() const;
    // The comma-separated quoted column list, in table order, for selects.
    QString selectList() const;
    const ColumnInfo* column(const char* name) const;
};

// A column definition as written in CREATE TABLE and ADD COLUMN: quoted name,
// SQL type, NULL / NOT NULL, then the constraint after a blank.
QString columnDefinition(const ColumnInfo& c);

// One present-or-absent value of an insert or update value set. A present
// value may be null (std::nullopt) for a nullable column.
template <typename T>
class Value {
public:
    Value() = default;                                   // absent
    Value(T v) : present_(true), v_(std::move(v)) {}     // NOLINT: implicit by design
    Value(std::optional<T> v) : present_(true), v_(std::move(v)) {}  // NOLINT
    Value(std::nullopt_t) : present_(true) {}            // NOLINT: present null
    static Value absent() { return {}; }
    bool present() const { return present_; }
    const std::optional<T>& value() const { return v_; }

private:
    bool present_ = false;
    std::optional<T> v_;
};

// Converts a typed value to what SQLite stores (date-times to whole seconds,
// booleans to 0/1); a null gives a null QVariant of the column's kind.
QVariant toSql(const std::optional<qint64>& v);
QVariant toSql(const std::optional<QString>& v);
QVariant toSql(const std::optional<double>& v);
QVariant toSql(const std::optional<bool>& v);
QVariant toSql(const std::optional<QDateTime>& v);
QVariant toSql(const std::optional<int>& v);

// The text forms of field values in rows' and value sets' text forms: texts
// as they are, null as "null", booleans true/false, reals in the number text,
// date-times as "yyyy-MM-dd HH:mm:ss.zzz" in local time.
QString fieldText(qint64 v);
QString fieldText(const QString& v);
QString fieldText(double v);
QString fieldText(bool v);
QString fieldText(const QDateTime& v);
template <typename T>
QString fieldText(const std::optional<T>& v) {
    return v ? fieldText(*v) : QStringLiteral("null");
}

// The text form of a value holder: "Value(x)" or "Value.absent()".
template <typename T>
QString holderText(const Value<T>& h) {
    if (!h.present()) return QStringLiteral("Value.absent()");
    return QStringLiteral("Value(") + fieldText(h.value()) + QLatin1Char(')');
}

// The present columns of a value set, in table order, as stored values.
struct ValueSet {
    std::vector<std::pair<const char*, QVariant>> columns;
    template <typename T>
    void add(const char* name, const Value<T>& v) {
        if (v.present()) columns.emplace_back(name, toSql(v.value()));
    }
    const QVariant* find(const char* name) const;
};

// Checks an insert against the table: every required column present, no null
// in a NOT NULL column. The error names the column.
Result<void> validateInsert(const TableInfo& table, const ValueSet& values);
// Checks an update: no null written into a NOT NULL column.
Result<void> validateUpdate(const TableInfo& table, const ValueSet& values);

// A boolean SQL expression with its bound values, in order of appearance.
class Expr {
public:
    Expr() = default;  // matches every row
    Expr(QString sql, QVariantList binds) : sql_(std::move(sql)), binds_(std::move(binds)) {}
    bool empty() const { return sql_.isEmpty(); }
    const QString& sql() const { return sql_; }
    const QVariantList& binds() const { return binds_; }
    // " WHERE ..." or nothing.
    QString whereClause() const;
    friend Expr operator&&(const Expr& a, const Expr& b);

private:
    QString sql_;
    QVariantList binds_;
};

struct OrderTerm {
    const char* column;
    bool descending;
};

// A column of a declared table, with its filter and ordering builders.
template <typename T>
struct Column {
    const char* name;
    Expr equals(const T& v) const { return Expr(quoted() + QStringLiteral(" = ?"), {toSql(std::optional<T>(v))}); }
    Expr between(const T& low, const T& high) const {
        return Expr(quoted() + QStringLiteral(" BETWEEN ? AND ?"),
                    {toSql(std::optional<T>(low)), toSql(std::optional<T>(high))});
    }
    Expr isNull() const { return Expr(quoted() + QStringLiteral(" IS NULL"), {}); }
    // UPPER(column) LIKE '%' || UPPER(text) || '%': a case-insensitive contains
    // in which % and _ of the text keep their wildcard meaning.
    Expr upperContains(const QString& text) const {
        return Expr(QStringLiteral("UPPER(") + quoted() + QStringLiteral(") LIKE ?"),
                    {QVariant(QLatin1Char('%') + text.toUpper() + QLatin1Char('%'))});
    }
    OrderTerm asc() const { return {name, false}; }
    OrderTerm desc() const { return {name, true}; }
    QString quoted() const { return QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"'); }
};

struct Query {
    Expr where;
    std::vector<OrderTerm> orderBy;
    std::optional<int> limit;
    std::optional<int> offset;
    // " WHERE ... ORDER BY ... LIMIT ? OFFSET ?" with the binds appended to `binds`.
    QString clauses(QVariantList& binds) const;
};

// Reading a result row: typed access to column i of the current row of a
// query; a type error names the column.
class RowReader {
public:
    RowReader(const QSqlQuery& q, const TableInfo& table) : q_(q), table_(table) {}
    Result<qint64> integer(int i) const;
    Result<std::optional<qint64>> optInteger(int i) const;
    Result<QString> text(int i) const;
    Result<std::optional<QString>> optText(int i) const;
    Result<double> real(int i) const;
    Result<std::optional<bool>> optBoolean(int i) const;
    Result<QDateTime> dateTime(int i) const;
    Result<std::optional<QDateTime>> optDateTime(int i) const;

private:
    QVariant raw(int i) const;
    Error nullError(int i) const;
    const QSqlQuery& q_;
    const TableInfo& table_;
};

}  // namespace kelo::db
