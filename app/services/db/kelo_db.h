#pragma once
// The terminal's local SQLite database: parked orders and print logs.
//
// One background thread owns the only connection; the UI thread only sends
// statements and receives their results as futures, so no SQLite work ever
// runs on the UI thread. The file is opened (and created or upgraded to the
// schema version) by the first statement, not by the constructor.
//
//   KeloDatabase* db = scope.read(keloDatabaseProvider);
//   db->count<DbOrderStashs>(DbOrderStashs::storeId.equals(12))
//       .then(this, [](const Result<qint64>& n) { ... });
#include "provider/provider_scope.h"
#include "services/db/db_query.h"
#include "services/db/scheme/scheme_order_stash.h"
#include "services/db/scheme/scheme_print_log.h"
#include "utils/future.h"
#include "utils/result.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QThread;

namespace kelo {

namespace db {

class DbWorker;

// The worker side of the connection. Only jobs running on the database thread
// see it; they must not keep it.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    // Runs one statement with its values bound in order. `onRow` is called for
    // every result row; returning an error stops the statement.
    virtual Result<void> exec(const QString& sql, const QVariantList& binds = {},
                              const std::function<Result<void>(const QSqlQuery&)>& onRow = {}) = 0;
    // The number of rows the last exec changed, and the id it inserted.
    virtual qint64 rowsAffected() const = 0;
    virtual qint64 lastInsertId() const = 0;
    // Runs fn inside BEGIN IMMEDIATE / COMMIT; an error rolls the group back.
    virtual Result<void> transaction(const std::function<Result<void>()>& fn) = 0;
};

// Statement builders over a declared table; they run on the worker.
Result<qint64> insertRow(SqlConnection& c, const TableInfo& table, const ValueSet& values);
Result<qint64> updateRows(SqlConnection& c, const TableInfo& table, const Expr& where, const ValueSet& values);
Result<qint64> deleteRows(SqlConnection& c, const TableInfo& table, const Expr& where);
Result<qint64> countRows(SqlConnection& c, const TableInfo& table, const Expr& where);
// The statements countRows and selectRows run (a query's binds are appended
// to `binds`), for a look at their plans.
QString countStatement(const TableInfo& table, const Expr& where);
QString selectStatement(const TableInfo& table, const Query& query, QVariantList& binds);
Result<void> selectRows(SqlConnection& c, const TableInfo& table, const Query& query,
                        const std::function<Result<void>(const RowReader&)>& onRow);

// Every row a query selects, read as the table's row records.
template <typename Table>
Result<std::vector<typename Table::Row>> selectAll(SqlConnection& c, const Query& query) {
    std::vector<typename Table::Row> rows;
    auto ok = selectRows(c, Table::info(), query, [&](const RowReader& r) -> Result<void> {
        auto row = Table::read(r);
        if (!row) return row.error();
        rows.push_back(std::move(*row));
        return {};
    });
    if (!ok) return ok.error();
    return rows;
}

}  // namespace db

class KeloDatabase : public QObject {
    Q_OBJECT
public:
    static constexpr int schemaVersion = 2;
    static constexpr const char* fileName = "kelo_database.sqlite";
    // "kelo_database.sqlite" in the application-support directory, beside the
    // preference store's file.
    static QString defaultFilePath();

    explicit KeloDatabase(QString filePath = defaultFilePath(), QObject* parent = nullptr);
    ~KeloDatabase() override;

    const QString& filePath() const { return filePath_; }

    // The schema's tables, in schema order.
    static std::vector<const db::TableInfo*> allTables();

    // Inserts a value set; the result is the new row's id. A missing required
    // column or a null in a NOT NULL column is refused before any SQL runs.
    template <typename Table>
    Future<Result<qint64>> insert(const typename Table::Companion& values);
    template <typename Table>
    Future<Result<std::vector<typename Table::Row>>> select(db::Query query);
    template <typename Table>
    Future<Result<std::optional<typename Table::Row>>> selectSingle(db::Expr where);
    template <typename Table>
    Future<Result<qint64>> count(db::Expr where);
    // Writes the present columns of `values` into the matching rows; the
    // result is the number of rows changed.
    template <typename Table>
    Future<Result<qint64>> update(db::Expr where, const typename Table::Companion& values);
    // The result is the number of rows deleted.
    template <typename Table>
    Future<Result<qint64>> remove(db::Expr where);

    // A raw select; every row as its column values.
    Future<Result<std::vector<QVariantList>>> customSelect(QString sql, QVariantList binds = {});

    // Runs a group of statements on the worker, in one transaction when
    // `transaction` is set.
    template <typename T>
    Future<Result<T>> run(std::function<Result<T>(db::SqlConnection&)> job, bool transaction = false);

    // Ends the connection and stops the worker after the statements already
    // sent. Later statements fail at once.
    void close();
    bool isClosed() const { return closed_; }

private:
    using Job = std::function<void(db::SqlConnection*, const Error*)>;
    bool post(Job job);
    static void deliver(std::function<void()> fn);
    template <typename T>
    static Result<T> guarded(const std::function<Result<T>(db::SqlConnection&)>& job, db::SqlConnection& c,
                             bool transaction);

    QString filePath_;
    QThread* thread_ = nullptr;
    QObject* target_ = nullptr;  // lives on thread_; jobs are posted to it
    db::DbWorker* worker_ = nullptr;
    bool closed_ = false;
};

// The app-wide database: created on first read, closed when its scope drops it.
inline const Provider<KeloDatabase> keloDatabaseProvider{
    "keloDatabase", [](ProviderScope&) { return std::make_shared<KeloDatabase>(); }};

// --- templates ---------------------------------------------------------------

namespace db {
Error exceptionError(const char* what);
}

template <typename T>
Result<T> KeloDatabase::guarded(const std::function<Result<T>(db::SqlConnection&)>& job, db::SqlConnection& c,
                                bool transaction) {
    try {
        if (!transaction) return job(c);
        std::optional<Result<T>> out;
        auto ok = c.transaction([&]() -> Result<void> {
            out.emplace(job(c));
            if (!*out) return out->error();
            return {};
        });
        if (!ok) return ok.error();
        return std::move(*out);
    } catch (const std::exception& e) {
        return db::exceptionError(e.what());
    } catch (...) {
        return db::exceptionError("unknown exception");
    }
}

template <typename T>
Future<Result<T>> KeloDatabase::run(std::function<Result<T>(db::SqlConnection&)> job, bool transaction) {
    Promise<Result<T>> p;
    const bool accepted = post([p, job = std::move(job), transaction](db::SqlConnection* c, const Error* openError) {
        Result<T> r = openError ? Result<T>(*openError) : guarded<T>(job, *c, transaction);
        deliver([p, r = std::move(r)] { p.resolve(r); });
    });
    if (!accepted) p.resolve(Error::io(QStringLiteral("the local database is closed")));
    return p.future();
}

template <typename Table>
Future<Result<qint64>> KeloDatabase::insert(const typename Table::Companion& values) {
    db::ValueSet v = values.values();
    Table::applyInsertDefaults(v);
    if (auto ok = db::validateInsert(Table::info(), v); !ok) return Future<Result<qint64>>::ready(ok.error());
    return run<qint64>([v = std::move(v)](db::SqlConnection& c) { return db::insertRow(c, Table::info(), v); });
}

template <typename Table>
Future<Result<std::vector<typename Table::Row>>> KeloDatabase::select(db::Query query) {
    using Rows = std::vector<typename Table::Row>;
    return run<Rows>([query = std::move(query)](db::SqlConnection& c) { return db::selectAll<Table>(c, query); });
}

template <typename Table>
Future<Result<std::optional<typename Table::Row>>> KeloDatabase::selectSingle(db::Expr where) {
    using One = std::optional<typename Table::Row>;
    return run<One>([where = std::move(where)](db::SqlConnection& c) -> Result<One> {
        auto rows = db::selectAll<Table>(c, db::Query{where, {}, 2, std::nullopt});
        if (!rows) return rows.error();
        if (rows->size() > 1) return Error::range(QStringLiteral("more than one row matches"));
        if (rows->empty()) return One();
        return One(std::move(rows->front()));
    });
}

template <typename Table>
Future<Result<qint64>> KeloDatabase::count(db::Expr where) {
    return run<qint64>([where = std::move(where)](db::SqlConnection& c) { return db::countRows(c, Table::info(), where); });
}

template <typename Table>
Future<Result<qint64>> KeloDatabase::update(db::Expr where, const typename Table::Companion& values) {
    db::ValueSet v = values.values();
    if (auto ok = db::validateUpdate(Table::info(), v); !ok) return Future<Result<qint64>>::ready(ok.error());
    return run<qint64>([where = std::move(where), v = std::move(v)](db::SqlConnection& c) {
        return db::updateRows(c, Table::info(), where, v);
    });
}

template <typename Table>
Future<Result<qint64>> KeloDatabase::remove(db::Expr where) {
    return run<qint64>([where = std::move(where)](db::SqlConnection& c) { return db::deleteRows(c, Table::info(), where); });
}

}  // namespace kelo
