// The database file, its schema and upgrade, the worker, and the row records.
#include "db_test_support.h"
#include "services/db/apis/api_print_log.h"

#include <QThread>

#include <sys/stat.h>

namespace kelo {
namespace {

using test::await;
using test::awaitOk;
using test::RawSqlite;

// Tests the database file beneath the stores: its settings, mode and schema, the opening of files
// marked 1 to 4, the order and failure of statements, and the text and JSON forms of the rows.
// KeloDatabase creates or upgrades the file at its first statement, not when it is constructed. An
// upgrade test therefore builds an old file with RawSqlite, closes it, runs a statement through
// db(), calls closeDb and reads the outcome with RawSqlite again, so the two hold the file in
// turn. The record tests at the end need no file and stand outside the fixture.
class KeloDatabaseTest : public test::TempDatabase {};

// This text is compared letter by letter with what SQLite keeps in the file, so spacing, quotes
// and column order count. It also serves to build older files in the tests below.
const QString kPrintLogsV2 =
    QStringLiteral("CREATE TABLE IF NOT EXISTS \"db_print_logs\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                   "\"order_no\" TEXT NULL, \"order_channel\" TEXT NULL, \"order_code\" TEXT NULL, "
                   "\"body\" TEXT NOT NULL, \"number\" INTEGER NOT NULL, \"client_id\" TEXT NULL, "
                   "\"paper_type\" INTEGER NOT NULL, \"direction\" INTEGER NULL, \"print_type\" INTEGER NOT NULL, "
                   "\"device_location\" INTEGER NOT NULL, \"printer_identifier\" TEXT NOT NULL, "
                   "\"print_res\" TEXT NULL, \"is_failed\" INTEGER NULL CHECK (\"is_failed\" IN (0, 1)), "
                   "\"code\" TEXT NULL, \"printer_name\" TEXT NOT NULL, "
                   "\"ignored\" INTEGER NULL CHECK (\"ignored\" IN (0, 1)), \"store_id\" INTEGER NOT NULL, "
                   "\"brand_id\" INTEGER NOT NULL, \"create_time\" INTEGER NOT NULL, \"update_time\" INTEGER NULL)");

// The print log's one index besides the keys: the viewer's page and the
// upload of one store's rows by time.
const QString kPrintLogsIndex =
    QStringLiteral("CREATE INDEX \"db_print_logs_store_time\" ON \"db_print_logs\" (\"brand_id\", \"store_id\", "
                   "\"create_time\", \"id\", \"print_type\", \"device_location\", \"is_failed\", \"order_no\")");
// The index of the jobs by their code that an earlier build (versions 3 and
// 4 of the file) also made.
const QString kPrintLogsCodeIndex = QStringLiteral(
    "CREATE INDEX \"db_print_logs_store_code\" ON \"db_print_logs\" (\"brand_id\", \"store_id\", \"code\", \"id\")");

// The version-1 print-log table: the current one without the order channel
// and the order display number.
QString printLogsV1(bool withOrderChannel) {
    // The older table is cut out of the current text. A fragment that no longer matched would be
    // left in silently, and the upgrade would then try to add a column that is already there, so
    // these strings must follow the table text exactly.
    QString sql = kPrintLogsV2;
    sql.replace(QStringLiteral("\"order_code\" TEXT NULL, "), QString());
    if (!withOrderChannel) sql.replace(QStringLiteral("\"order_channel\" TEXT NULL, "), QString());
    return sql;
}

// Store comes before brand here, while PrintLogApi takes the brand first. With the defaults, the
// matching store object is PrintLogApi(2, 1).
DbPrintLogsCompanion sampleLog(qint64 store = 1, qint64 brand = 2) {
    return DbPrintLogsCompanion::insert(QStringLiteral("body"), 1, 58, 3, 1, QStringLiteral("10.0.0.9"),
                                        QStringLiteral("Kitchen"), store, brand);
}

TEST_F(KeloDatabaseTest, every_commit_of_a_sale_or_print_job_is_on_the_disk_before_it_returns) {
    // SQLite's own journal, a rollback journal, with FULL (2): a commit is
    // synced before it returns, so a power cut cannot take the last parked
    // order or print-log row with it.
    auto mode = awaitOk(db().customSelect(QStringLiteral("PRAGMA synchronous")));
    ASSERT_EQ(mode.size(), 1u);
    EXPECT_EQ(mode[0].value(0).toInt(), 2);
    auto journal = awaitOk(db().customSelect(QStringLiteral("PRAGMA journal_mode")));
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].value(0).toString(), QStringLiteral("delete"));
}

// SQLite makes the file at the first statement, with the mode it gives every
// file it creates (the process's umask applied), as a file of its own shows;
// a file already there keeps its mode, narrow or wide.
TEST_F(KeloDatabaseTest, the_file_takes_the_mode_sqlite_gives_it_and_an_existing_file_keeps_its_own) {
    // The umask belongs to the whole process and decides the mode of new files. It is fixed here
    // to make the result predictable and put back at the end for the tests that follow.
    const mode_t before = ::umask(022);
    const QString own = dir_.filePath(QStringLiteral("sqlite_made.sqlite"));
    // The temporary connection is closed at the end of this statement, so the file is complete
    // when its mode is read as the reference.
    RawSqlite(own).exec(QStringLiteral("CREATE TABLE t (x INTEGER)"));
    const QFileDevice::Permissions sqliteMode = QFile::permissions(own);
    // The count is there for its side effect: it is the first statement, and so it creates the
    // file.
    EXPECT_EQ(awaitOk(db().count<DbPrintLogs>({})), 0);
    EXPECT_EQ(QFile::permissions(path()), sqliteMode);
    closeDb();

    // Qt reports the rights of the current user next to those of the owner. Without the two user
    // flags, the comparison with QFile::permissions would fail for a file the test owns.
    constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                               QFileDevice::WriteUser;
    // The modes are 0600 and 0644, one narrower than what umask 022 commonly gives and one as
    // wide, so neither tightening nor widening on open would go unnoticed.
    for (const QFileDevice::Permissions mode : {QFileDevice::Permissions(ownerOnly),
                                                ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther}) {
        ASSERT_TRUE(QFile::setPermissions(path(), mode));
        awaitOk(db().insert<DbPrintLogs>(sampleLog()));
        EXPECT_EQ(QFile::permissions(path()), mode) << int(mode);
        // Closing makes the next round open the file anew with the other mode.
        closeDb();
    }
    ::umask(before);
}

TEST_F(KeloDatabaseTest, new_file_has_both_tables_and_the_print_log_index_at_version_2_and_nothing_else) {
    EXPECT_FALSE(QFile::exists(path())) << "creating the instance must not touch the file";
    EXPECT_EQ(awaitOk(db().count<DbPrintLogs>({})), 0);
    closeDb();

    RawSqlite raw(path());
    EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("2"));
    EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA journal_mode")), QStringLiteral("delete"));
    // Sorted by rowid, the list shows the order of creation. SQLite adds sqlite_sequence by itself
    // with the first AUTOINCREMENT table, which is why it stands right after the print logs.
    EXPECT_EQ(raw.rows(QStringLiteral("SELECT type, name FROM sqlite_master ORDER BY rowid")),
              (QStringList{QStringLiteral("table|db_print_logs"), QStringLiteral("table|sqlite_sequence"),
                           QStringLiteral("index|db_print_logs_store_time"), QStringLiteral("table|db_order_stashs")}));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'db_print_logs_store_time'")),
              kPrintLogsIndex);
    // SQLite keeps the statement's text but leaves out IF NOT EXISTS, so the expected text drops
    // it too.
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'db_print_logs'")),
              QString(kPrintLogsV2).remove(QStringLiteral("IF NOT EXISTS ")));
    EXPECT_EQ(raw.scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'db_order_stashs'")),
              QStringLiteral("CREATE TABLE \"db_order_stashs\" (\"id\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                             "\"number\" TEXT NOT NULL, \"channel\" INTEGER NOT NULL, \"member_id\" INTEGER NOT NULL, "
                             "\"remark\" TEXT NOT NULL, \"total_price\" REAL NOT NULL, \"body\" TEXT NOT NULL, "
                             "\"store_id\" INTEGER NOT NULL, \"brand_id\" INTEGER NOT NULL, "
                             "\"create_time\" TEXT NOT NULL)"));
}

TEST_F(KeloDatabaseTest, version_1_file_is_upgraded_by_appending_the_missing_columns) {
    struct Case {
        const char* name;
        bool hadOrderChannel;
        QStringList lastColumns;
    };
    // ADD COLUMN puts a column at the end of the table. The plain file gains both, in this order;
    // the file that had the order channel gains one, which then follows update_time.
    const std::vector<Case> cases{
        {"plain v1", false, {QStringLiteral("order_channel"), QStringLiteral("order_code")}},
        {"v1 with order_channel", true, {QStringLiteral("update_time"), QStringLiteral("order_code")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path());
        {
            // The inner block closes this connection before db() opens the file.
            RawSqlite raw(path());
            raw.exec(printLogsV1(c.hadOrderChannel));
            raw.exec(DbOrderStashs::info().createStatement());
            raw.exec(QStringLiteral("INSERT INTO db_print_logs (order_no, body, number, paper_type, print_type, "
                                    "device_location, printer_identifier, printer_name, store_id, brand_id, "
                                    "create_time) VALUES ('A1', 'b', 1, 58, 3, 1, 'ip', 'P', 1, 2, 1700000000)"));
            // SQLite starts a file at user_version 0, so the mark has to be written by hand for
            // the file to count as version 1.
            raw.exec(QStringLiteral("PRAGMA user_version = 1"));
        }
        auto rows = awaitOk(db().select<DbPrintLogs>({}));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].orderNo, QStringLiteral("A1"));
        // An added column holds NULL in the rows that were there before, and NULL is read as an
        // empty optional.
        EXPECT_EQ(rows[0].orderChannel, std::nullopt);
        EXPECT_EQ(rows[0].orderDisplayNo, std::nullopt);
        EXPECT_EQ(rows[0].createTime.toSecsSinceEpoch(), 1700000000);

        // Written and read by name, whatever the physical order.
        DbPrintLogsCompanion log = sampleLog();
        log.orderChannel = QStringLiteral("meituan");
        log.orderDisplayNo = QStringLiteral("#12");
        const qint64 id = awaitOk(db().insert<DbPrintLogs>(log));
        auto back = awaitOk(db().selectSingle<DbPrintLogs>(DbPrintLogs::id.equals(id)));
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->orderChannel, QStringLiteral("meituan"));
        EXPECT_EQ(back->orderDisplayNo, QStringLiteral("#12"));
        closeDb();

        RawSqlite raw(path());
        EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("2"));
        QStringList names = raw.rows(QStringLiteral("SELECT name FROM pragma_table_info('db_print_logs')"));
        EXPECT_EQ(names.mid(names.size() - 2), c.lastColumns);
        // Both ways end at 21 columns: 19 and two added, or 20 and one added.
        EXPECT_EQ(names.size(), 21);
        // Indexes that SQLite makes by itself have no SQL text, so this condition leaves the
        // declared ones.
        EXPECT_EQ(raw.rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")),
                  QStringList{kPrintLogsIndex});
    }
}

// A file of an earlier build of this terminal, marked 3 or 4, holds the same
// tables with the parked orders and print logs of its stores (and, for 4, the
// index of the jobs by their code, in its write-ahead log mode). It opens with
// every row, is marked 2 again, keeps the store-and-time index and loses the
// other; an earlier build opening it afterwards upgrades it as it did before.
TEST_F(KeloDatabaseTest, file_of_an_earlier_build_at_version_3_or_4_opens_with_every_row_and_is_marked_2) {
    for (const int version : {3, 4}) {
        SCOPED_TRACE(version);
        // The round before ends with the database open again, so it has to be closed before its
        // file is removed.
        closeDb();
        QFile::remove(path());
        {
            RawSqlite raw(path());
            // The write-ahead log mode is stored in the file itself, so it is still set when
            // KeloDatabase opens it.
            if (version == 4) raw.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
            raw.exec(kPrintLogsV2);
            raw.exec(kPrintLogsIndex);
            if (version == 4) raw.exec(kPrintLogsCodeIndex);
            raw.exec(DbOrderStashs::info().createStatement());
            // One finished job and two that are not: by position, A0 is done while A1 and A2 still
            // wait, which is what unfinishedLogs must return.
            const char* codes[] = {"PRINT_SUCCESS", "PRINT_QUEUED", "PRINTING"};
            for (int i = 0; i < 3; ++i)
                raw.exec(QStringLiteral("INSERT INTO db_print_logs (order_no, body, number, paper_type, print_type, "
                                        "device_location, printer_identifier, printer_name, store_id, brand_id, "
                                        "create_time, code) VALUES ('A%1', 'b', 1, 58, 3, 1, 'ip', 'P', 1, 2, %2, '%3')")
                             .arg(i)
                             .arg(1700000000 + i)
                             .arg(QLatin1String(codes[i])));
            // One arg call fills both places of %1, so the second order gets number 2 and a time
            // ending in 02, the value checked further down.
            for (int i = 0; i < 2; ++i)
                raw.exec(QStringLiteral("INSERT INTO db_order_stashs (number, channel, member_id, remark, total_price, "
                                        "body, store_id, brand_id, create_time) "
                                        "VALUES ('%1', 1, 0, '', 9.5, '{}', 1, 2, '2026-12-30 10:00:0%1')")
                             .arg(i + 1));
            raw.exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
        }
        // The lambda closes its connection on return, before db() opens the file. The names and
        // texts are kept to show afterwards that no table was rebuilt or altered.
        const QStringList tablesBefore = [&] {
            RawSqlite raw(path());
            return raw.rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        }();

        PrintLogApi logs(2, 1, &db());
        auto rows = awaitOk(db().select<DbPrintLogs>(
            {DbPrintLogs::brandId.equals(2) && DbPrintLogs::storeId.equals(1),
             {DbPrintLogs::createTime.desc(), DbPrintLogs::id.desc()}, std::nullopt, std::nullopt}));
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].orderNo, QStringLiteral("A2"));
        EXPECT_EQ(rows[2].orderNo, QStringLiteral("A0"));
        auto waiting = awaitOk(logs.unfinishedLogs());
        ASSERT_EQ(waiting.size(), 2u);
        // Waiting jobs come oldest first, the opposite of the viewer's order above.
        EXPECT_EQ(waiting[0].orderNo, QStringLiteral("A1"));
        EXPECT_EQ(waiting[1].orderNo, QStringLiteral("A2"));
        auto parked = awaitOk(db().select<DbOrderStashs>({}));
        ASSERT_EQ(parked.size(), 2u);
        EXPECT_EQ(parked[1].createTime, QStringLiteral("2026-12-30 10:00:02"));
        // New rows go on after the old ones.
        EXPECT_EQ(awaitOk(db().insert<DbPrintLogs>(sampleLog())), 4);
        closeDb();

        {
            RawSqlite raw(path());
            EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("2"));
            // A full check of the file's structure by SQLite, worthwhile here because an index was
            // dropped and, for version 4, the journal mode was changed.
            EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
            EXPECT_EQ(raw.rows(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name")),
                      tablesBefore);
            EXPECT_EQ(raw.rows(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL")),
                      QStringList{kPrintLogsIndex});
            // The three old rows and the one inserted above.
            EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM db_print_logs")), QStringLiteral("4"));
            EXPECT_EQ(raw.scalar(QStringLiteral("SELECT count(*) FROM db_order_stashs")), QStringLiteral("2"));
        }
        // Opened again, a file at version 2 takes no schema statement.
        EXPECT_EQ(awaitOk(db().count<DbOrderStashs>({})), 2);
    }
}

TEST_F(KeloDatabaseTest, file_at_version_2_opens_without_any_schema_statement) {
    {
        // Makes a file that has the version mark but no tables at all.
        RawSqlite raw(path());
        raw.exec(QStringLiteral("PRAGMA user_version = 2"));
    }
    // Had the tables been created, this would count 0.
    auto r = await(db().count<DbPrintLogs>({}));
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.error().message.contains(QStringLiteral("no such table"))) << r.error().message.toStdString();
}

TEST_F(KeloDatabaseTest, failed_upgrade_leaves_old_version_and_reports_to_the_caller_then_retries) {
    {
        RawSqlite raw(path());
        raw.exec(DbOrderStashs::info().createStatement());  // no print-log table: ADD COLUMN fails
        raw.exec(QStringLiteral("PRAGMA user_version = 1"));
    }
    // The parked-order table exists and could be read, yet the call fails: a failed upgrade fails
    // the opening, and the waiting statement receives that error.
    auto r = await(db().count<DbOrderStashs>({}));
    EXPECT_FALSE(r.ok());
    closeDb();
    {
        RawSqlite raw(path());
        // The mark is still 1, so the next opening tries the whole upgrade again instead of taking
        // the file for finished.
        EXPECT_EQ(raw.scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("1"));
        // Supplies the table the upgrade lacked, in its older form, so that the column can now be
        // added.
        raw.exec(printLogsV1(false));
    }
    // The next statement of a new instance opens and upgrades the repaired file.
    EXPECT_EQ(awaitOk(db().count<DbOrderStashs>({})), 0);
}

TEST_F(KeloDatabaseTest, insert_without_required_column_or_with_null_is_refused_before_sql) {
    DbPrintLogsCompanion missing = sampleLog();
    // Absent and null are different things: an absent value leaves the column out of the
    // statement, while the nullopt given to body below asks for NULL explicitly. Each is refused
    // for a required column, and the message names the column.
    missing.printerName = db::Value<QString>::absent();
    DbPrintLogsCompanion nulled = sampleLog();
    nulled.body = std::nullopt;
    for (const auto& [values, column] : {std::pair{missing, "printer_name"}, std::pair{nulled, "body"}}) {
        auto r = await(db().insert<DbPrintLogs>(values));
        ASSERT_FALSE(r.ok());
        EXPECT_TRUE(r.error().message.contains(QLatin1String(column))) << r.error().message.toStdString();
    }
    EXPECT_EQ(awaitOk(db().count<DbPrintLogs>({})), 0);
    // No row has id 1, so a plain UPDATE would succeed with nothing changed. The failure therefore
    // comes from the check of the values, not from SQLite.
    EXPECT_FALSE(await(db().update<DbPrintLogs>(DbPrintLogs::id.equals(1), nulled)).ok());
}

TEST_F(KeloDatabaseTest, date_times_are_stored_as_whole_seconds) {
    DbPrintLogsCompanion a = sampleLog();
    // With 999 ms, rounding to the nearest second would give 1700000001. Both rows must read
    // 1700000000, so the fraction is cut off.
    a.createTime = QDateTime::fromMSecsSinceEpoch(1700000000999);
    DbPrintLogsCompanion b = sampleLog();
    b.createTime = QDateTime::fromMSecsSinceEpoch(1700000000001);
    awaitOk(db().insert<DbPrintLogs>(a));
    awaitOk(db().insert<DbPrintLogs>(b));
    auto rows = awaitOk(db().select<DbPrintLogs>({}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].createTime, rows[1].createTime);
    EXPECT_EQ(rows[0].createTime.toMSecsSinceEpoch(), 1700000000000);
    EXPECT_EQ(rows[0].createTime.timeSpec(), Qt::LocalTime);
    // JSON gives times in milliseconds, but the lost fraction doesn't come back, so the last three
    // digits are zero.
    const Json* ms = rows[0].toJson().find(u"createTime");
    ASSERT_NE(ms, nullptr);
    EXPECT_EQ(ms->toInt() % 1000, 0);
}

TEST_F(KeloDatabaseTest, statements_run_on_the_worker_in_order_and_fail_after_close) {
    QThread* ui = QThread::currentThread();
    // The function runs where the statements run and reports whether that is a thread other than
    // the test's.
    auto where = awaitOk(db().run<bool>([ui](db::SqlConnection&) -> Result<bool> { return QThread::currentThread() != ui; }));
    EXPECT_TRUE(where);

    // Issued without awaiting: the count sent before the delete still sees the row.
    const qint64 id = awaitOk(db().insert<DbPrintLogs>(sampleLog()));
    // Three futures are taken before any is awaited. The values 1, 1 and 0 below come out just
    // when the worker keeps the order of sending; a count that overtook the delete, or fell behind
    // it, would change them.
    auto before = db().count<DbPrintLogs>({});
    auto removed = db().remove<DbPrintLogs>(DbPrintLogs::id.equals(id));
    auto after = db().count<DbPrintLogs>({});
    db().close();  // waits for the statements already sent
    EXPECT_EQ(awaitOk(before), 1);
    EXPECT_EQ(awaitOk(removed), 1);
    EXPECT_EQ(awaitOk(after), 0);
    // A statement sent after close still resolves, with an error, so a caller waiting on it
    // doesn't hang.
    EXPECT_FALSE(await(db().count<DbPrintLogs>({})).ok());
}

TEST_F(KeloDatabaseTest, transaction_groups_roll_back_as_a_whole) {
    // The true at the end of this call asks for a transaction around the function. Without it the
    // inserted row would stay, since the insert itself succeeds.
    auto r = await(db().run<void>(
        [](db::SqlConnection& c) -> Result<void> {
            DbPrintLogsCompanion v = sampleLog();
            db::ValueSet values = v.values();
            DbPrintLogs::applyInsertDefaults(values);
            if (auto id = db::insertRow(c, DbPrintLogs::info(), values); !id) return id.error();
            // Returning an error is what triggers the rollback; it also reaches the caller as the
            // result of run.
            return Error{Error::Kind::Other, QStringLiteral("abandon")};
        },
        true));
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(awaitOk(db().count<DbPrintLogs>({})), 0);
}

TEST(DbRowRecords, text_form_json_and_equality) {
    DbOrderStash s;
    s.id = 7;
    s.number = QStringLiteral("A-3");
    s.channel = 1;
    s.memberId = 0;
    // A null QString stands for empty text here: it prints as nothing and is written to JSON as
    // "", not as null.
    s.remark = QString();
    // A whole number in a real field keeps its ".0" in both forms, so that it reads as a real and
    // not an integer.
    s.totalPrice = 12.0;
    s.body = QStringLiteral("{}");
    s.storeId = 34;
    s.brandId = 12;
    s.createTime = QStringLiteral("2024-05-01 09:08:07");
    EXPECT_EQ(s.toString(), QStringLiteral("DbOrderStash(id: 7, number: A-3, channel: 1, memberId: 0, remark: , "
                                           "totalPrice: 12.0, body: {}, storeId: 34, brandId: 12, "
                                           "createTime: 2024-05-01 09:08:07)"));
    EXPECT_EQ(Json::write(s.toJson()),
              QByteArray(R"({"id":7,"number":"A-3","channel":1,"memberId":0,"remark":"","totalPrice":12.0,)"
                         R"("body":"{}","storeId":34,"brandId":12,"createTime":"2024-05-01 09:08:07"})"));
    auto back = DbOrderStash::fromJson(s.toJson());
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, s);
    // Equal rows must have equal hashes, or a QSet or QHash would fail to find a row by its copy.
    EXPECT_EQ(qHash(*back), qHash(s));
    DbOrderStash other = s;
    other.totalPrice = 12.5;
    EXPECT_NE(other, s);

    // A real accepts an integer; a missing non-nullable key is a type error naming it.
    Json j = s.toJson();
    j.set(QStringLiteral("totalPrice"), Json(qint64(12)));
    EXPECT_EQ(DbOrderStash::fromJson(j)->totalPrice, 12.0);
    j.remove(u"body");
    auto bad = DbOrderStash::fromJson(j);
    ASSERT_FALSE(bad.ok());
    EXPECT_TRUE(bad.error().message.contains(QStringLiteral("body")));
}

TEST(DbRowRecords, print_log_json_reads_dates_as_millis_or_iso_and_map_text) {
    DbPrintLog l;
    l.id = 3;
    l.orderNo = QStringLiteral("NO1");
    l.body = QStringLiteral("B");
    l.number = 2;
    l.paperType = 80;
    l.printType = -1;
    l.deviceLocation = 2;
    l.printerIdentifier = QStringLiteral("usb1");
    l.isFailed = false;
    l.printerName = QStringLiteral("-");
    l.storeId = 34;
    l.brandId = 12;
    l.createTime = QDateTime::fromSecsSinceEpoch(1700000000);
    // In this text a time is printed as milliseconds since 1970, so 1700000000 seconds become
    // 1700000000000, and an unset field is printed as null.
    EXPECT_EQ(l.toMapText(),
              QStringLiteral("{id: 3, orderNo: NO1, orderChannel: null, orderDisplayNo: null, body: B, number: 2, "
                             "clientId: null, paperType: 80, direction: null, printType: -1, deviceLocation: 2, "
                             "printerIdentifier: usb1, printRes: null, isFailed: false, code: null, printerName: -, "
                             "ignored: null, storeId: 34, brandId: 12, createTime: 1700000000000, updateTime: null}"));
    auto back = DbPrintLog::fromJson(l.toJson());
    ASSERT_TRUE(back.ok());
    // The round trip is exact because the sample time is a whole second and each unset field comes
    // back unset, not as empty text.
    EXPECT_EQ(*back, l);

    Json j = l.toJson();
    // The same instant as the sample's create time, written as UTC text. The Z matters: read as
    // local time, it would give another number of seconds outside UTC.
    j.set(QStringLiteral("updateTime"), Json(QStringLiteral("2023-11-14T22:13:20Z")));
    auto iso = DbPrintLog::fromJson(j);
    ASSERT_TRUE(iso.ok());
    EXPECT_EQ(iso->updateTime->toSecsSinceEpoch(), 1700000000);
    // A boolean is neither a number nor a text, so the row is refused as a whole instead of being
    // read with an unset time.
    j.set(QStringLiteral("updateTime"), Json(true));
    EXPECT_FALSE(DbPrintLog::fromJson(j).ok());
    EXPECT_TRUE(l.toString().startsWith(QStringLiteral("DbPrintLog(id: 3, orderNo: NO1, orderChannel: null,")));
}

TEST(DbRowRecords, value_set_text_form_shows_absent_and_present) {
    // insert takes no id, so the id stays absent and the database assigns it. The remark, though
    // empty, was given and prints as Value(), which tells it apart from Value.absent().
    DbOrderStashsCompanion c = DbOrderStashsCompanion::insert(QStringLiteral("1"), 0, 0, QString(), 1.5,
                                                              QStringLiteral("{}"), 3, 4, QStringLiteral("t"));
    EXPECT_EQ(c.toString(),
              QStringLiteral("DbOrderStashsCompanion(id: Value.absent(), number: Value(1), channel: Value(0), "
                             "memberId: Value(0), remark: Value(), totalPrice: Value(1.5), body: Value({}), "
                             "storeId: Value(3), brandId: Value(4), createTime: Value(t))"));
}

}  // namespace
}  // namespace kelo
