#pragma once
// Another process holding a database file's write lock, as a long write or a
// copy tool does: the sqlite3 program inside BEGIN EXCLUSIVE, until release().
// Every write of this process then fails with "database is locked" once its
// busy wait runs out.
//
//   SqliteLockHolder lock(dir.filePath(u"kelo.sqlite"_s));
//   if (!lock.available()) GTEST_SKIP() << "no sqlite3 program here";
//   ASSERT_TRUE(lock.hold());
//   ... lock.release();
#include "support/test_support.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <chrono>

namespace kelo::test {

class SqliteLockHolder {
public:
    explicit SqliteLockHolder(QString path) : path_(std::move(path)) {}
    ~SqliteLockHolder() { release(); }

    static bool available() { return !QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty(); }
    // True once the lock is held.
    bool hold() {
        process_.setProcessChannelMode(QProcess::MergedChannels);
        process_.start(QStringLiteral("sqlite3"), {path_});
        if (!process_.waitForStarted()) return false;
        process_.write("BEGIN EXCLUSIVE;\nSELECT 'held';\n");
        QByteArray said;
        waitFor(
            [&] {
                said += process_.readAll();
                return said.contains("held") || process_.state() != QProcess::Running;
            },
            std::chrono::seconds(10));
        return said.contains("held") && process_.state() == QProcess::Running;
    }
    void release() {
        if (process_.state() != QProcess::Running) return;
        process_.write("COMMIT;\n.quit\n");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000)) process_.kill();
        process_.waitForFinished();
    }

private:
    QString path_;
    QProcess process_;
};

}  // namespace kelo::test
