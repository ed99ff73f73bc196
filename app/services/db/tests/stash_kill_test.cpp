// A process writing parked orders is killed in the middle of its writes, again
// and again: the file opens every time, passes SQLite's integrity check, holds
// every row the writer saw committed, and no row is torn.
#include "db_test_support.h"
#include "services/db/apis/api_order_stash.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <set>

namespace kelo {
namespace {

using test::awaitOk;

class StashKillTest : public test::TempDatabase {};

// Each round writes to the same database file, and `committed` carries over, so a later kill that
// damaged an earlier round's rows is caught too.
TEST_F(StashKillTest, killed_writer_leaves_a_sound_file_twenty_times) {
    const QString writer = QCoreApplication::applicationDirPath() + QStringLiteral("/db_stash_writer");
    ASSERT_TRUE(QFile::exists(writer)) << writer.toStdString();
    std::set<qint64> committed;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        QProcess child;
        child.start(writer, {path()});
        ASSERT_TRUE(child.waitForStarted());
        // Waiting for the first printed line puts the kill after the writer has opened the file
        // and finished at least one add, not during its startup.
        ASSERT_TRUE(test::waitFor([&] { return child.canReadLine(); }, std::chrono::seconds(10)));
        // A random delay of 5 to 119 ms (the upper bound is exclusive) makes the kill fall at a
        // different point of the writes.
        QThread::msleep(QRandomGenerator::global()->bounded(5, 120));
        child.kill();  // SIGKILL
        ASSERT_TRUE(child.waitForFinished());
        for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
            if (line.startsWith("id ")) committed.insert(line.mid(3).toLongLong());
            EXPECT_FALSE(line.startsWith("error")) << line.toStdString();
        }

        auto check = awaitOk(db().customSelect(QStringLiteral("PRAGMA integrity_check")));
        ASSERT_EQ(check.size(), 1u);
        EXPECT_EQ(check[0].value(0).toString(), QStringLiteral("ok"));
        auto rows = awaitOk(DbOrderStashApi(1, 1, &db()).getAll()).list;
        std::set<qint64> present;
        for (const DbOrderStash& s : rows) {
            present.insert(s.id);
            const QString md5 =
                QString::fromLatin1(QCryptographicHash::hash(s.body.toUtf8(), QCryptographicHash::Md5).toHex());
            ASSERT_EQ(s.remark, md5) << "torn row " << s.id;
            // Checks the body against another column: number 7 needs a body starting with {"n":7,
            // and the comma keeps 70 from passing as 7.
            ASSERT_TRUE(s.body.startsWith(QStringLiteral("{\"n\":") + s.number + QLatin1Char(',')));
        }
        // Checked one way only: the writer may die after a commit but before printing its id, so
        // `present` may hold more than `committed`.
        for (qint64 id : committed) ASSERT_TRUE(present.count(id)) << "committed row " << id << " lost";
        closeDb();
    }
    EXPECT_GT(committed.size(), 20u);
}

}  // namespace
}  // namespace kelo
