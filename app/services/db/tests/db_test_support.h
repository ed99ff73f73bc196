#pragma once
// Shared pieces of the database tests: awaiting a future on the event loop and
// a database over a temporary file.
#include "services/db/kelo_db.h"
#include "support/test_support.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace kelo::test {

template <typename T>
T await(const Future<T>& f, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    std::optional<T> out;
    QObject receiver;
    f.then(&receiver, [&](const T& v) { out = v; });
    const bool done = waitFor([&] { return out.has_value(); }, timeout);
    if (!done) {
        ADD_FAILURE() << "future did not resolve";
        std::abort();
    }
    return *out;
}

// The value of an awaited Result, failing the test on an error.
template <typename T>
T awaitOk(const Future<Result<T>>& f) {
    Result<T> r = await(f);
    if (!r) {
        ADD_FAILURE() << r.error().message.toStdString();
        return T{};
    }
    return std::move(r).value();
}

inline void awaitOk(const Future<Result<void>>& f) {
    Result<void> r = await(f);
    ASSERT_TRUE(r.ok()) << r.error().message.toStdString();
}

// A direct connection to a database file, for checking what is on disk and
// for building old files. Used only while no KeloDatabase has the file open.
class RawSqlite {
public:
    explicit RawSqlite(const QString& path) : name_(QStringLiteral("raw_%1").arg(quintptr(this))) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
    }
    ~RawSqlite() {
        {
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(name_);
    }
    void exec(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    // Every row of a query, columns joined by "|".
    QStringList rows(const QString& sql) {
        QSqlQuery q(QSqlDatabase::database(name_));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        QStringList out;
        while (q.next()) {
            QStringList cols;
            for (int i = 0; i < q.record().count(); ++i) cols << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
            out << cols.join(QLatin1Char('|'));
        }
        return out;
    }
    QString scalar(const QString& sql) {
        const QStringList r = rows(sql);
        return r.isEmpty() ? QString() : r.front();
    }

private:
    QString name_;
};

class TempDatabase : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString path() const { return dir_.filePath(QStringLiteral("kelo_database.sqlite")); }
    KeloDatabase& db() {
        if (!db_) db_ = std::make_unique<KeloDatabase>(path());
        return *db_;
    }
    void closeDb() { db_.reset(); }

    QTemporaryDir dir_;
    std::unique_ptr<KeloDatabase> db_;
};

}  // namespace kelo::test
