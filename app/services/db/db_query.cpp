/*
 * Builds SQLite text from table descriptions, filters and queries, and converts values on their
 * way into and out of the database. Placeholders are matched by position, so an expression carries
 * its values along with its text, and whatever joins or extends the text must add the values in
 * the same order. toSql and RowReader are two halves of one storage format: booleans are 0 or 1
 * and times are whole seconds since 1970, so a change to one half needs the same change in the
 * other.
 */
#include "services/db/db_query.h"

#include "utils/number_text.h"

#include <QSqlQuery>

namespace kelo::db {

namespace {

const char* sqlTypeName(SqlType t) {
    switch (t) {
    case SqlType::Text: return "TEXT";
    case SqlType::Real: return "REAL";
    // SQLite has no storage type for booleans or times, so both are kept as integers.
    case SqlType::Integer:
    case SqlType::Boolean:
    case SqlType::DateTime: return "INTEGER";
    }
    return "INTEGER";
}

QString quote(const char* name) { return QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"'); }

}  // namespace

QString columnDefinition(const ColumnInfo& c) {
    QString def = quote(c.name) + QLatin1Char(' ') + QLatin1String(sqlTypeName(c.type)) +
                  (c.nullable ? QStringLiteral(" NULL") : QStringLiteral(" NOT NULL"));
    if (c.autoIncrementKey) {
        // AUTOINCREMENT keeps SQLite from giving a deleted row's id to a later row, which code
        // that sorts by id to find the newest row depends on. SQLite accepts it only on an INTEGER
        // PRIMARY KEY.
        def += QStringLiteral(" PRIMARY KEY AUTOINCREMENT");
    } else if (c.type == SqlType::Boolean) {
        // A nullable boolean still takes NULL: the check then yields NULL, which SQLite does not
        // count as a violation.
        def += QStringLiteral(" CHECK (") + quote(c.name) + QStringLiteral(" IN (0, 1))");
    }
    return def;
}

// A table that already exists is left as it is, so a changed column list does not reach it through
// this statement.
QString TableInfo::createStatement() const {
    QStringList defs;
    for (const ColumnInfo& c : columns) defs << columnDefinition(c);
    return QStringLiteral("CREATE TABLE IF NOT EXISTS ") + quote(name) + QStringLiteral(" (") +
           defs.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QStringList TableInfo::indexStatements() const {
    QStringList out;
    for (const IndexInfo& index : indexes) {
        QStringList names;
        for (const char* c : index.columns) names << quote(c);
        out << QStringLiteral("CREATE INDEX IF NOT EXISTS ") + quote(index.name) + QStringLiteral(" ON ") + quote(name) +
                   QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    return out;
}

// Names the columns in the order of the table description. RowReader looks up names by the same
// index, so the two orders have to stay equal.
QString TableInfo::selectList() const {
    QStringList names;
    for (const ColumnInfo& c : columns) names << quote(c.name);
    return names.join(QStringLiteral(", "));
}

// The pointer leads into columns and holds only while that list is unchanged; an unknown name
// gives nullptr.
const ColumnInfo* TableInfo::column(const char* n) const {
    for (const ColumnInfo& c : columns) {
        if (qstrcmp(n, c.name) == 0) return &c;
    }
    return nullptr;
}

// A missing value becomes a null QVariant that still has a type. Its isNull() is what the two
// validate functions test.
QVariant toSql(const std::optional<qint64>& v) { return v ? QVariant(*v) : QVariant(QMetaType::fromType<qint64>()); }
QVariant toSql(const std::optional<int>& v) { return v ? QVariant(qint64(*v)) : QVariant(QMetaType::fromType<qint64>()); }
QVariant toSql(const std::optional<QString>& v) {
    if (!v) return QVariant(QMetaType::fromType<QString>());
    // A null QString is bound as SQL NULL; a present empty text stays ''.
    if (v->isNull()) return QVariant(QString(QStringLiteral("")));
    return QVariant(*v);
}
QVariant toSql(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(QMetaType::fromType<double>()); }
QVariant toSql(const std::optional<bool>& v) {
    return v ? QVariant(qint64(*v ? 1 : 0)) : QVariant(QMetaType::fromType<qint64>());
}
QVariant toSql(const std::optional<QDateTime>& v) {
    // Whole seconds: the fraction of a second is dropped (rounded toward the past).
    if (!v) return QVariant(QMetaType::fromType<qint64>());
    const qint64 ms = v->toMSecsSinceEpoch();
    // Plain division rounds toward zero, which is wrong before 1970: -1500 ms would give -1. Here
    // (1500 + 999) / 1000 = 2 gives -2, while 1500 ms gives 1.
    return QVariant(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
}

QString fieldText(qint64 v) { return QString::number(v); }
QString fieldText(const QString& v) { return v; }
QString fieldText(double v) { return kelo::numberText(v); }
QString fieldText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
QString fieldText(const QDateTime& v) { return v.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }

// nullptr means the column was not set at all, which differs from a column set to a null value.
const QVariant* ValueSet::find(const char* n) const {
    for (const auto& [name, value] : columns) {
        if (qstrcmp(n, name) == 0) return &value;
    }
    return nullptr;
}

// Checks before any SQL runs, so the error names the table and column. A column that is neither
// required nor set passes.
Result<void> validateInsert(const TableInfo& table, const ValueSet& values) {
    for (const ColumnInfo& c : table.columns) {
        const QVariant* v = values.find(c.name);
        if (c.required && !v) {
            return Error::argument(QStringLiteral("%1.%2 is required for an insert")
                                       .arg(QLatin1String(table.name), QLatin1String(c.name)));
        }
        if (v && v->isNull() && !c.nullable) {
            return Error::argument(QStringLiteral("%1.%2 may not be null")
                                       .arg(QLatin1String(table.name), QLatin1String(c.name)));
        }
    }
    return {};
}

// Goes through the given values instead of the table's columns, because an update may leave out
// any column, even a required one.
Result<void> validateUpdate(const TableInfo& table, const ValueSet& values) {
    for (const auto& [name, value] : values.columns) {
        const ColumnInfo* c = table.column(name);
        if (!c) return Error::argument(QStringLiteral("%1 has no column %2").arg(QLatin1String(table.name), QLatin1String(name)));
        if (value.isNull() && !c->nullable) {
            return Error::argument(QStringLiteral("%1.%2 may not be null")
                                       .arg(QLatin1String(table.name), QLatin1String(name)));
        }
    }
    return {};
}

QString Expr::whereClause() const { return empty() ? QString() : QStringLiteral(" WHERE ") + sql_; }

Expr operator&&(const Expr& a, const Expr& b) {
    // An empty side means no condition and drops out, so no empty brackets reach the SQL.
    if (a.empty()) return b;
    if (b.empty()) return a;
    QVariantList binds = a.binds_;
    binds += b.binds_;
    // The brackets keep an OR inside one side together: without them, a OR b joined with c would
    // be read as a OR (b AND c).
    return Expr(QLatin1Char('(') + a.sql_ + QStringLiteral(") AND (") + b.sql_ + QLatin1Char(')'), std::move(binds));
}

QString Query::clauses(QVariantList& binds) const {
    QString sql = where.whereClause();
    // The filter's values go in first because WHERE stands before LIMIT and OFFSET. Page 3 of the
    // print log then adds 20 and 40.
    binds += where.binds();
    if (!orderBy.empty()) {
        QStringList terms;
        for (const OrderTerm& t : orderBy) terms << quote(t.column) + (t.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        sql += QStringLiteral(" ORDER BY ") + terms.join(QStringLiteral(", "));
    }
    if (limit) {
        sql += QStringLiteral(" LIMIT ?");
        binds << qint64(*limit);
        // SQLite's grammar takes OFFSET only as part of LIMIT, so an offset is looked at only when
        // a limit is set.
        if (offset) {
            sql += QStringLiteral(" OFFSET ?");
            binds << qint64(*offset);
        }
    }
    return sql;
}

QVariant RowReader::raw(int i) const { return q_.value(i); }

Error RowReader::nullError(int i) const {
    return Error::type(QStringLiteral("%1.%2 is null in a NOT NULL column")
                           .arg(QLatin1String(table_.name), QLatin1String(table_.columns[size_t(i)].name)));
}

Result<std::optional<qint64>> RowReader::optInteger(int i) const {
    const QVariant v = raw(i);
    if (v.isNull()) return std::optional<qint64>();
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    // Text that is no number ends here as a type error instead of passing as 0.
    if (!ok) {
        return Error::type(QStringLiteral("%1.%2 holds no integer")
                               .arg(QLatin1String(table_.name), QLatin1String(table_.columns[size_t(i)].name)));
    }
    return std::optional<qint64>(n);
}

Result<qint64> RowReader::integer(int i) const {
    auto v = optInteger(i);
    if (!v) return v.error();
    // The outer result holds a read error, the inner optional a NULL; both have to be ruled out
    // before the value is taken.
    if (!*v) return nullError(i);
    return **v;
}

Result<std::optional<QString>> RowReader::optText(int i) const {
    const QVariant v = raw(i);
    if (v.isNull()) return std::optional<QString>();
    return std::optional<QString>(v.toString());
}

Result<QString> RowReader::text(int i) const {
    const QVariant v = raw(i);
    if (v.isNull()) return nullError(i);
    return v.toString();
}

Result<double> RowReader::real(int i) const {
    const QVariant v = raw(i);
    if (v.isNull()) return nullError(i);
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok) {
        return Error::type(QStringLiteral("%1.%2 holds no number")
                               .arg(QLatin1String(table_.name), QLatin1String(table_.columns[size_t(i)].name)));
    }
    return d;
}

Result<std::optional<bool>> RowReader::optBoolean(int i) const {
    auto v = optInteger(i);
    if (!v) return v.error();
    if (!*v) return std::optional<bool>();
    // Any number other than 0 reads as true.
    return std::optional<bool>(**v != 0);
}

Result<std::optional<QDateTime>> RowReader::optDateTime(int i) const {
    auto v = optInteger(i);
    if (!v) return v.error();
    if (!*v) return std::optional<QDateTime>();
    // Gives a local-time value. A time written with 1500 ms comes back as 1000 ms, since toSql
    // dropped the fraction.
    return std::optional<QDateTime>(QDateTime::fromSecsSinceEpoch(**v));
}

Result<QDateTime> RowReader::dateTime(int i) const {
    auto v = optDateTime(i);
    if (!v) return v.error();
    if (!*v) return nullError(i);
    return **v;
}

}  // namespace kelo::db
