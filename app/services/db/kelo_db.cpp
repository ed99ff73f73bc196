#include "services/db/kelo_db.h"

#include <QAtomicInteger>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QThread>

Q_LOGGING_CATEGORY(lcDb, "kelo.db")

namespace kelo {

namespace db {

Error exceptionError(const char* what) {
    return Error::io(QStringLiteral("database job failed: ") + QString::fromUtf8(what));
}

namespace {

// SQLite's directory for temporary files is set once per process, before the
// first connection opens.
QAtomicInteger<int> g_tempDirectorySet{0};
QAtomicInteger<int> g_connectionSerial{0};

QString quoted(const char* name) { return QLatin1Char('"') + QLatin1String(name) + QLatin1Char('"'); }

Error sqlError(const QString& what, const QSqlError& e) {
    return Error::io(what + QStringLiteral(": ") + e.text());
}

class QtSqlConnection final : public SqlConnection {
public:
    explicit QtSqlConnection(QSqlDatabase db) : db_(std::move(db)) {}

    Result<void> exec(const QString& sql, const QVariantList& binds,
                      const std::function<Result<void>(const QSqlQuery&)>& onRow) override {
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        if (!q.prepare(sql)) return sqlError(QStringLiteral("prepare failed"), q.lastError());
        for (const QVariant& b : binds) q.addBindValue(b);
        if (!q.exec()) return sqlError(QStringLiteral("statement failed"), q.lastError());
        rowsAffected_ = q.numRowsAffected();
        lastInsertId_ = q.lastInsertId().toLongLong();
        if (onRow) {
            while (q.next()) {
                if (auto ok = onRow(q); !ok) return ok;
            }
            if (q.lastError().isValid()) return sqlError(QStringLiteral("reading rows failed"), q.lastError());
        }
        return {};
    }

    qint64 rowsAffected() const override { return rowsAffected_; }
    qint64 lastInsertId() const override { return lastInsertId_; }

    Result<void> transaction(const std::function<Result<void>()>& fn) override {
        if (auto ok = exec(QStringLiteral("BEGIN IMMEDIATE"), {}, {}); !ok) return ok;
        auto r = fn();
        if (!r) {
            (void)exec(QStringLiteral("ROLLBACK"), {}, {});
            return r;
        }
        if (auto ok = exec(QStringLiteral("COMMIT"), {}, {}); !ok) {
            (void)exec(QStringLiteral("ROLLBACK"), {}, {});
            return ok;
        }
        return {};
    }

private:
    QSqlDatabase db_;
    qint64 rowsAffected_ = 0;
    qint64 lastInsertId_ = 0;
};

Result<qint64> scalarInt(SqlConnection& c, const QString& sql) {
    qint64 v = 0;
    auto ok = c.exec(sql, {}, [&](const QSqlQuery& q) -> Result<void> {
        v = q.value(0).toLongLong();
        return {};
    });
    if (!ok) return ok.error();
    return v;
}

// The print log's index that an earlier build of this terminal made for the
// restart after a sign-in; the restart reads the store's rows through the
// store-and-time index instead.
constexpr const char* kRetiredCodeIndex = "db_print_logs_store_code";

// The steps from a file's version to this one, inside the opening's
// transaction. From version 1: the order channel and order display number
// columns of the print log, added only when absent. A file marked 3 or 4 was
// written by an earlier build with these very tables (and its rows stay as
// they are): it loses the index it alone had and is marked 2 again. Either way
// the print log's store-and-time index is there afterwards.
Result<void> upgrade(SqlConnection& c, int from) {
    if (from < 2) {
        QSet<QString> names;
        auto ok = c.exec(QStringLiteral("PRAGMA table_info(db_print_logs)"), {}, [&](const QSqlQuery& q) -> Result<void> {
            names.insert(q.value(QStringLiteral("name")).toString());
            return {};
        });
        if (!ok) return ok;
        const TableInfo& logs = DbPrintLogs::info();
        for (const char* added : {"order_channel", "order_code"}) {
            if (names.contains(QLatin1String(added))) continue;
            const QString sql = QStringLiteral("ALTER TABLE ") + quoted(logs.name) + QStringLiteral(" ADD COLUMN ") +
                                columnDefinition(*logs.column(added));
            if (auto r = c.exec(sql, {}, {}); !r) return r;
        }
    } else {
        if (auto r = c.exec(QStringLiteral("DROP INDEX IF EXISTS ") + quoted(kRetiredCodeIndex), {}, {}); !r) return r;
    }
    for (const QString& sql : DbPrintLogs::info().indexStatements())
        if (auto r = c.exec(sql, {}, {}); !r) return r;
    return {};
}

Result<void> migrate(SqlConnection& c) {
    auto version = scalarInt(c, QStringLiteral("PRAGMA user_version"));
    if (!version) return version.error();
    if (*version == KeloDatabase::schemaVersion) return {};
    const int from = int(*version);
    return c.transaction([&]() -> Result<void> {
        if (from == 0) {
            for (const TableInfo* t : KeloDatabase::allTables()) {
                if (auto ok = c.exec(t->createStatement(), {}, {}); !ok) return ok;
                for (const QString& index : t->indexStatements())
                    if (auto ok = c.exec(index, {}, {}); !ok) return ok;
            }
        } else {
            if (auto ok = upgrade(c, from); !ok) return ok;
        }
        return c.exec(QStringLiteral("PRAGMA user_version = %1").arg(KeloDatabase::schemaVersion), {}, {});
    });
}

}  // namespace

// Lives on the database thread and owns the connection.
class DbWorker {
public:
    explicit DbWorker(QString path)
        : path_(std::move(path)), name_(QStringLiteral("kelo_db_%1").arg(g_connectionSerial.fetchAndAddRelaxed(1))) {}

    void runJob(const std::function<void(SqlConnection*, const Error*)>& job) {
        if (!conn_) {
            auto ok = open();
            if (!ok) {
                qCWarning(lcDb) << "opening the local database failed:" << ok.error().message;
                job(nullptr, &ok.error());
                return;
            }
        }
        job(conn_.get(), nullptr);
    }

    void shutdown() {
        conn_.reset();
        if (QSqlDatabase::contains(name_)) {
            {
                QSqlDatabase db = QSqlDatabase::database(name_, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(name_);
        }
    }

private:
    Result<void> open() {
        QString tempDir;
        if (g_tempDirectorySet.testAndSetOrdered(0, 1)) {
            tempDir = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
        }
        const QFileInfo info(path_);
        if (!QDir().mkpath(info.absolutePath())) {
            return Error::io(QStringLiteral("cannot create the folder of ") + path_);
        }
        Result<void> result;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
            db.setDatabaseName(path_);
            if (!db.open()) {
                result = sqlError(QStringLiteral("cannot open ") + path_, db.lastError());
            } else {
                auto conn = std::make_unique<QtSqlConnection>(db);
                if (!tempDir.isEmpty()) {
                    // A process-wide setting of SQLite; a build without it only
                    // keeps its own default, so a failure is not an error.
                    QString escaped = tempDir;
                    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
                    (void)conn->exec(QStringLiteral("PRAGMA temp_store_directory = '%1'").arg(escaped), {}, {});
                }
                // SQLite's own journal and sync: a rollback journal, and every
                // commit on the disk before it returns (FULL), so a power cut
                // right after a park or a print job keeps it.
                result = migrate(*conn);
                if (result) conn_ = std::move(conn);
            }
        }
        if (!result) {
            // The next statement tries again.
            {
                QSqlDatabase db = QSqlDatabase::database(name_, false);
                db.close();
            }
            QSqlDatabase::removeDatabase(name_);
        }
        return result;
    }

    QString path_;
    QString name_;
    std::unique_ptr<QtSqlConnection> conn_;
};

// --- statement builders -------------------------------------------------------

Result<qint64> insertRow(SqlConnection& c, const TableInfo& table, const ValueSet& values) {
    QStringList names;
    QStringList marks;
    QVariantList binds;
    for (const ColumnInfo& col : table.columns) {
        if (const QVariant* v = values.find(col.name)) {
            names << quoted(col.name);
            marks << QStringLiteral("?");
            binds << *v;
        }
    }
    QString sql = QStringLiteral("INSERT INTO ") + quoted(table.name);
    if (names.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        sql += QStringLiteral(" (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
               marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    if (auto ok = c.exec(sql, binds); !ok) return ok.error();
    return c.lastInsertId();
}

Result<qint64> updateRows(SqlConnection& c, const TableInfo& table, const Expr& where, const ValueSet& values) {
    if (values.columns.empty()) return qint64(0);
    QStringList sets;
    QVariantList binds;
    for (const auto& [name, value] : values.columns) {
        sets << quoted(name) + QStringLiteral(" = ?");
        binds << value;
    }
    binds += where.binds();
    const QString sql = QStringLiteral("UPDATE ") + quoted(table.name) + QStringLiteral(" SET ") +
                        sets.join(QStringLiteral(", ")) + where.whereClause();
    if (auto ok = c.exec(sql, binds); !ok) return ok.error();
    return c.rowsAffected();
}

Result<qint64> deleteRows(SqlConnection& c, const TableInfo& table, const Expr& where) {
    const QString sql = QStringLiteral("DELETE FROM ") + quoted(table.name) + where.whereClause();
    if (auto ok = c.exec(sql, where.binds()); !ok) return ok.error();
    return c.rowsAffected();
}

QString countStatement(const TableInfo& table, const Expr& where) {
    return QStringLiteral("SELECT COUNT(*) FROM ") + quoted(table.name) + where.whereClause();
}

QString selectStatement(const TableInfo& table, const Query& query, QVariantList& binds) {
    return QStringLiteral("SELECT ") + table.selectList() + QStringLiteral(" FROM ") + quoted(table.name) +
           query.clauses(binds);
}

Result<qint64> countRows(SqlConnection& c, const TableInfo& table, const Expr& where) {
    qint64 n = 0;
    auto ok = c.exec(countStatement(table, where), where.binds(), [&](const QSqlQuery& q) -> Result<void> {
        n = q.value(0).toLongLong();
        return {};
    });
    if (!ok) return ok.error();
    return n;
}

Result<void> selectRows(SqlConnection& c, const TableInfo& table, const Query& query,
                        const std::function<Result<void>(const RowReader&)>& onRow) {
    QVariantList binds;
    const QString sql = selectStatement(table, query, binds);
    return c.exec(sql, binds, [&](const QSqlQuery& q) { return onRow(RowReader(q, table)); });
}

}  // namespace db

// --- KeloDatabase ----------------------------------------------------------------

QString KeloDatabase::defaultFilePath() {
    // The application-support directory, which also holds the preference store.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(QLatin1String(fileName));
}

KeloDatabase::KeloDatabase(QString filePath, QObject* parent) : QObject(parent), filePath_(std::move(filePath)) {}

KeloDatabase::~KeloDatabase() { close(); }

std::vector<const db::TableInfo*> KeloDatabase::allTables() {
    return {&DbPrintLogs::info(), &DbOrderStashs::info()};
}

bool KeloDatabase::post(Job job) {
    if (closed_) return false;
    if (!thread_) {
        // Started by the first statement: creating the instance touches nothing.
        worker_ = new db::DbWorker(filePath_);
        thread_ = new QThread();
        thread_->setObjectName(QStringLiteral("kelo-db"));
        target_ = new QObject();
        target_->moveToThread(thread_);
        thread_->start();
    }
    db::DbWorker* w = worker_;
    // The thread's event loop runs the jobs one after another, in the order
    // they were sent.
    QMetaObject::invokeMethod(target_, [w, job = std::move(job)] { w->runJob(job); }, Qt::QueuedConnection);
    return true;
}

void KeloDatabase::deliver(std::function<void()> fn) {
    if (QCoreApplication* app = QCoreApplication::instance()) {
        QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
    }
}

Future<Result<std::vector<QVariantList>>> KeloDatabase::customSelect(QString sql, QVariantList binds) {
    using Rows = std::vector<QVariantList>;
    return run<Rows>([sql = std::move(sql), binds = std::move(binds)](db::SqlConnection& c) -> Result<Rows> {
        Rows rows;
        auto ok = c.exec(sql, binds, [&](const QSqlQuery& q) -> Result<void> {
            QVariantList row;
            const int n = q.record().count();
            for (int i = 0; i < n; ++i) row << q.value(i);
            rows.push_back(std::move(row));
            return {};
        });
        if (!ok) return ok.error();
        return rows;
    });
}

void KeloDatabase::close() {
    if (closed_) return;
    closed_ = true;
    if (!thread_) return;
    db::DbWorker* w = worker_;
    QMetaObject::invokeMethod(target_, [w] { w->shutdown(); }, Qt::BlockingQueuedConnection);
    thread_->quit();
    thread_->wait();
    delete target_;
    target_ = nullptr;
    delete thread_;
    thread_ = nullptr;
    delete worker_;
    worker_ = nullptr;
}

}  // namespace kelo

#include "moc_kelo_db.cpp"
