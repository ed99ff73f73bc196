// The print-log store over a real database file.
#include "db_test_support.h"
#include "support/clock_guard.h"
#include "services/db/apis/api_print_log.h"

#include <algorithm>
#include <functional>
#include <set>

namespace kelo {
namespace {

using test::awaitOk;

// Runs the print-log store over a temporary database file: adding rows, marking the course of a
// job, listing by page and filter, choosing rows for upload, clearing and deleting. Rows mostly
// come from seed, which inserts through KeloDatabase so that a test picks time, outcome and scope
// itself; the store object then reads or changes them. Seeded times are counted in seconds from
// one fixed moment, so results don't depend on the day of the run. One test reads SQLite's query
// plans instead of rows, to hold the queries to their index.
constexpr qint64 kT0 = 1700000000;

class PrintLogApiTest : public test::TempDatabase {
protected:
    PrintLogApi api(qint64 brand = 12, qint64 store = 34) { return PrintLogApi(brand, store, &db()); }

    // The tests fill this by position, as in {order number, print type, location, failed, time,
    // brand, store}, so a field moved or put in between changes what their rows mean. An unset
    // order number or outcome is stored as NULL.
    struct Seed {
        std::optional<QString> orderNo;
        qint64 printType = 1;
        qint64 deviceLocation = 1;
        std::optional<bool> isFailed;
        qint64 createdAt = kT0;
        qint64 brand = 12;
        qint64 store = 34;
    };
    // Goes beneath the store's add, which would stamp the current time and its own scope over the
    // row. The insert call takes the store before the brand, the reverse of the api helper.
    qint64 seed(const Seed& s) {
        DbPrintLogsCompanion c = DbPrintLogsCompanion::insert(QStringLiteral("body"), 1, 58, s.printType,
                                                              s.deviceLocation, QStringLiteral("10.0.0.8"),
                                                              QStringLiteral("Bar"), s.store, s.brand);
        c.orderNo = s.orderNo;
        c.isFailed = s.isFailed;
        c.createTime = QDateTime::fromSecsSinceEpoch(s.createdAt);
        return awaitOk(db().insert<DbPrintLogs>(c));
    }
    // The window reaches 100000 seconds to both sides of kT0, so the time range drops none of the
    // rows seeded near it and a case sees the effect of its own filter.
    DbPrintLogReq wideReq() const {
        DbPrintLogReq r;
        r.startTime = QDateTime::fromSecsSinceEpoch(kT0 - 100000);
        r.endTime = QDateTime::fromSecsSinceEpoch(kT0 + 100000);
        return r;
    }
    // A set drops the order of the rows; the paging test checks the order on its own.
    static std::set<qint64> ids(const DbPrintLogResp& r) {
        std::set<qint64> out;
        for (const DbPrintLog& l : r.list) out.insert(l.id);
        return out;
    }
};

TEST_F(PrintLogApiTest, add_scopes_the_row_and_stamps_it_now) {
    DbPrintLog l;
    // The id, scope and times given here are all wrong on purpose: add has to replace them, and
    // the checks below look for the new values.
    l.id = 999;
    l.storeId = -1;
    l.brandId = -1;
    l.orderNo = QStringLiteral("");
    l.orderDisplayNo = QStringLiteral("#7");
    l.body = QStringLiteral("ticket");
    l.number = 2;
    l.paperType = 80;
    l.printType = 5;
    l.deviceLocation = 2;
    l.printerIdentifier = QStringLiteral("usb:1");
    l.printRes = QStringLiteral("等待打印");
    l.code = QStringLiteral("PRINT_QUEUED");
    l.printerName = QStringLiteral("-");
    l.createTime = QDateTime::fromSecsSinceEpoch(1);
    l.updateTime = QDateTime::fromSecsSinceEpoch(2);
    // The row is stamped with the application's clock, not the time it was given.
    const QDateTime at(QDate(2026, 3, 1), QTime(0, 0, 30));
    // The guard must live until add has finished, since the row takes its time from the clock it
    // sets.
    const test::ClockGuard clock(at);
    const qint64 id = awaitOk(api().add(l));
    auto row = awaitOk(api().get(id));
    ASSERT_TRUE(row.has_value());
    EXPECT_NE(row->id, 999);
    EXPECT_EQ(row->storeId, 34);
    EXPECT_EQ(row->brandId, 12);
    EXPECT_EQ(row->orderNo, QStringLiteral(""));  // an empty text stays a text, not NULL
    EXPECT_EQ(row->orderDisplayNo, QStringLiteral("#7"));
    EXPECT_EQ(row->isFailed, std::nullopt);
    EXPECT_EQ(row->updateTime, std::nullopt);
    EXPECT_EQ(row->createTime.toSecsSinceEpoch(), at.toSecsSinceEpoch());
    // An unknown id is an empty optional inside a successful result, not an error.
    EXPECT_FALSE(awaitOk(api().get(id + 1)).has_value());
}

TEST_F(PrintLogApiTest, marks_and_results_follow_the_jobs_course) {
    const qint64 id = seed({});
    awaitOk(api().markPrinting(QStringLiteral("正在打印，尚未收到结果"), id));
    auto row = *awaitOk(api().get(id));
    EXPECT_EQ(row.code, QStringLiteral("PRINTING"));
    EXPECT_EQ(row.printRes, QStringLiteral("正在打印，尚未收到结果"));
    EXPECT_EQ(row.isFailed, std::nullopt);
    EXPECT_TRUE(row.updateTime.has_value());

    struct Case {
        QString code;
        bool failed;
    };
    // The code is compared exactly, case included, so "print_success" counts as failed, and so
    // does an empty code. The rounds reuse one row and overwrite its outcome; the last leaves it
    // failed, which the check after markQueued relies on.
    for (const Case& c : {Case{QStringLiteral("PRINT_SUCCESS"), false}, Case{QStringLiteral("print_success"), true},
                          Case{QString(), true}, Case{QStringLiteral("PRINTER_OFFLINE"), true}}) {
        awaitOk(api().updateAfterPrint({c.code, QStringLiteral("msg ") + c.code, id}));
        row = *awaitOk(api().get(id));
        // Qt treats a null and an empty QString as equal, so the round with the null code accepts
        // either text, but a NULL read back as nullopt would not match.
        EXPECT_EQ(row.code, c.code);
        EXPECT_EQ(row.isFailed, c.failed) << c.code.toStdString();
        EXPECT_EQ(row.printRes, QStringLiteral("msg ") + c.code);
    }
    // Queued again: the earlier outcome stays.
    awaitOk(api().markQueued(QStringLiteral("等待打印"), id));
    row = *awaitOk(api().get(id));
    EXPECT_EQ(row.code, QStringLiteral("PRINT_QUEUED"));
    EXPECT_EQ(row.isFailed, true);

    // A result or a mark for a row that is gone changes nothing and is no error.
    awaitOk(api().updateAfterPrint({QStringLiteral("PRINT_SUCCESS"), QString(), id + 100}));
    awaitOk(api().markPrinting(QStringLiteral("x"), id + 100));
    // A count without a filter shows that the updates for the absent id inserted no row either.
    EXPECT_EQ(awaitOk(db().count<DbPrintLogs>({})), 1);
}

TEST_F(PrintLogApiTest, pages_are_twenty_newest_first_with_the_total) {
    // 45 rows: three per second, so rows of one second are ordered by id.
    for (int i = 0; i < 45; ++i) seed({QStringLiteral("N%1").arg(i), 1, 1, std::nullopt, kT0 + i / 3});
    std::vector<qint64> all;
    for (int page = 1; page <= 4; ++page) {
        DbPrintLogReq req = wideReq();
        req.page = page;
        DbPrintLogResp r = awaitOk(api().printLogLsGet(req));
        EXPECT_EQ(r.total, 45);
        // 45 rows make pages of 20, 20 and 5. Page 4 lies past the end: it is empty, yet still
        // reports the total of 45.
        EXPECT_EQ(r.list.size(), size_t(page <= 2 ? 20 : page == 3 ? 5 : 0));
        // The order numbers N0 to N44 are all different, so here the distinct count equals the
        // rows on the page.
        EXPECT_EQ(r.orderCount, qint64(r.list.size()));
        for (const DbPrintLog& l : r.list) all.push_back(l.id);
    }
    ASSERT_EQ(all.size(), 45u);
    // Ids rise together with the seeded times, so falling ids across the joined pages prove both
    // rules at once: newer seconds first, and the higher id first within a second.
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end(), std::greater<>()));
}

TEST_F(PrintLogApiTest, filters_match_as_the_viewer_expects) {
    const qint64 upper = seed({QStringLiteral("TAKEOUT-ABC123-X"), 0, 1, true});
    const qint64 lower = seed({QStringLiteral("ab_c"), 1, 2, false});
    const qint64 noOrder = seed({std::nullopt, 1, 3, std::nullopt});
    const qint64 early = seed({QStringLiteral("E1"), 2, 1, false, kT0 - 50});
    // Both foreign rows would pass many of the filters below, so a query that lost its store or
    // brand condition would bring in an id that is not expected.
    seed({QStringLiteral("abc other store"), 0, 1, true, kT0, 12, 99});
    seed({QStringLiteral("abc other brand"), 0, 1, true, kT0, 99, 34});

    struct Case {
        const char* name;
        std::function<void(DbPrintLogReq&)> edit;
        std::set<qint64> expected;
    };
    // The search is an SQL LIKE with "%" put around the text, and "_" stands for exactly one
    // character. "b_c" therefore fits "ab_c" but not "ABC123", where nothing lies between B and C,
    // while "a_c" fits "ABC" but not "ab_c", which has two characters there. A NULL order number
    // matches no pattern, so even "%" leaves that row out. Likewise a failed filter of false
    // passes over NULL outcomes. In the case of equal ends, the extra 700 ms are dropped, or the
    // start would lie after the stored second.
    const std::vector<Case> cases{
        {"everything of the store", [](DbPrintLogReq&) {}, {upper, lower, noOrder, early}},
        {"print type 0 is a filter", [](DbPrintLogReq& r) { r.printType = 0; }, {upper}},
        {"negative print type is any", [](DbPrintLogReq& r) { r.printType = -5; }, {upper, lower, noOrder, early}},
        {"device none is any", [](DbPrintLogReq& r) { r.deviceLocation.reset(); }, {upper, lower, noOrder, early}},
        {"device 2", [](DbPrintLogReq& r) { r.deviceLocation = 2; }, {lower}},
        {"device 3", [](DbPrintLogReq& r) { r.deviceLocation = 3; }, {noOrder}},
        {"order search is a case-insensitive contains", [](DbPrintLogReq& r) { r.orderNo = QStringLiteral("abc1"); }, {upper}},
        // "%" and "_" typed into the search keep their wildcard meaning.
        {"an underscore matches itself", [](DbPrintLogReq& r) { r.orderNo = QStringLiteral("b_c"); }, {lower}},
        {"an underscore matches any one character", [](DbPrintLogReq& r) { r.orderNo = QStringLiteral("a_c"); }, {upper}},
        {"a percent matches any run", [](DbPrintLogReq& r) { r.orderNo = QStringLiteral("t%x"); }, {upper}},
        {"a lone percent matches every order number", [](DbPrintLogReq& r) { r.orderNo = QStringLiteral("%"); },
         {upper, lower, early}},
        {"failed true", [](DbPrintLogReq& r) { r.isFailed = true; }, {upper}},
        {"failed false leaves out rows still waiting", [](DbPrintLogReq& r) { r.isFailed = false; }, {lower, early}},
        {"equal start and end find that second",
         [](DbPrintLogReq& r) { r.startTime = r.endTime = QDateTime::fromMSecsSinceEpoch((kT0 - 50) * 1000 + 700); },
         {early}},
        {"range ends are inclusive",
         [](DbPrintLogReq& r) {
             // The start is the early row's own second, and the end stops one second short of the
             // other three, which sit at kT0.
             r.startTime = QDateTime::fromSecsSinceEpoch(kT0 - 50);
             r.endTime = QDateTime::fromSecsSinceEpoch(kT0 - 1);
         },
         {early}},
    };
    for (const Case& c : cases) {
        DbPrintLogReq req = wideReq();
        c.edit(req);
        DbPrintLogResp r = awaitOk(api().printLogLsGet(req));
        EXPECT_EQ(ids(r), c.expected) << c.name;
        // The total covers the matches of all pages; it equals the list here because four rows fit
        // on the first page.
        EXPECT_EQ(r.total, qint64(c.expected.size())) << c.name;
    }
}

TEST_F(PrintLogApiTest, page_count_and_upload_read_the_store_and_time_index_without_sorting) {
    seed({});  // the file is open and at the current version
    // Asks SQLite how it would run a statement without running it. Column 3 of a plan row holds
    // the readable step, and the steps are joined into one text to search in.
    auto plan = [&](const QString& sql, const QVariantList& binds) {
        QStringList details;
        for (const QVariantList& row : awaitOk(db().customSelect(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, binds)))
            details << row.value(3).toString();
        return details.join(QStringLiteral("; "));
    };
    // This is SQLite's own wording: two columns fixed by equality, then a range on the third.
    // Changing the order of the index columns or the form of the time condition changes this text.
    const QString index = QStringLiteral("INDEX db_print_logs_store_time (brand_id=? AND store_id=? AND create_time>? AND create_time<?)");
    auto expectIndexed = [&](const QString& detail, const char* what) {
        // A range of the index: no scan of the table, and no sort of every
        // matching row before the first of a page is known.
        EXPECT_TRUE(detail.contains(index)) << what << ": " << detail.toStdString();
        // SQLite names a temporary B-tree when it has to sort, which means the index order did not
        // serve the ORDER BY.
        EXPECT_FALSE(detail.contains(QStringLiteral("TEMP B-TREE"))) << what << ": " << detail.toStdString();
    };
    struct Case {
        const char* name;
        std::function<void(DbPrintLogReq&)> edit;
    };
    const std::vector<Case> cases{
        {"no filter", [](DbPrintLogReq&) {}},
        {"every filter",
         [](DbPrintLogReq& r) {
             r.printType = 0;
             r.deviceLocation = 2;
             r.orderNo = QStringLiteral("ab");
             r.isFailed = true;
         }},
        {"a print type", [](DbPrintLogReq& r) { r.printType = 3; }},
        {"a location", [](DbPrintLogReq& r) { r.deviceLocation = 1; }},
        {"an order number", [](DbPrintLogReq& r) { r.orderNo = QStringLiteral("A1"); }},
        {"failed only", [](DbPrintLogReq& r) { r.isFailed = true; }},
        {"a later page", [](DbPrintLogReq& r) { r.page = 4; }},
    };
    for (const Case& c : cases) {
        DbPrintLogReq req = wideReq();
        c.edit(req);
        const db::Query q = api().pageQuery(req);
        QVariantList binds;
        // selectStatement fills binds as it builds the text, so it has to run before the plan is
        // asked for.
        const QString page = db::selectStatement(DbPrintLogs::info(), q, binds);
        expectIndexed(plan(page, binds), c.name);
        const QString count = plan(db::countStatement(DbPrintLogs::info(), q.where), q.where.binds());
        // Covering means the count is answered from the index alone, without reading table rows.
        // It holds for each filter here because the index also carries print type, location,
        // outcome and order number; a filter on a column outside the index would lose it.
        EXPECT_TRUE(count.contains(QStringLiteral("COVERING ") + index)) << c.name << ": " << count.toStdString();
    }
    const db::Query upload = api().uploadQuery(QDateTime::fromSecsSinceEpoch(kT0));
    QVariantList binds;
    const QString sql = db::selectStatement(DbPrintLogs::info(), upload, binds);
    expectIndexed(plan(sql, binds), "upload");

    // The restart's read has no index of its own: it reads the store's rows
    // through the store-and-time index, never the other stores'.
    binds.clear();
    // One argument fills binds while the other passes it. This works in either order of evaluation
    // because plan takes the list by reference and reads it after both are done.
    const QString waiting = plan(db::selectStatement(DbPrintLogs::info(), api().unfinishedQuery(), binds), binds);
    EXPECT_TRUE(waiting.contains(QStringLiteral("INDEX db_print_logs_store_time (brand_id=? AND store_id=?)")))
        << waiting.toStdString();
    EXPECT_FALSE(waiting.contains(QStringLiteral("SCAN db_print_logs"))) << waiting.toStdString();
}

TEST_F(PrintLogApiTest, order_count_counts_distinct_order_numbers_of_the_page) {
    seed({QStringLiteral("A")});
    seed({QStringLiteral("A")});
    seed({std::nullopt});
    seed({QStringLiteral("")});
    DbPrintLogResp r = awaitOk(api().printLogLsGet(wideReq()));
    EXPECT_EQ(r.list.size(), 4u);
    EXPECT_EQ(r.orderCount, 2);  // "A", and the empty text with NULL

    DbPrintLogReq beyond = wideReq();
    beyond.page = 9;
    r = awaitOk(api().printLogLsGet(beyond));
    EXPECT_TRUE(r.list.empty());
    EXPECT_EQ(r.total, 4);
    // Orders are counted among the rows of the page, so an empty page gives 0 although the total
    // stays 4.
    EXPECT_EQ(r.orderCount, 0);
}

TEST_F(PrintLogApiTest, upload_selects_the_last_48_hours_of_the_store) {
    const qint64 t = kT0 + 200000;
    const qint64 atT = seed({QStringLiteral("now"), 1, 1, std::nullopt, t});
    // 172800 seconds are 48 hours, and the bound is included: this row is taken, and the next one,
    // a second older, is not.
    const qint64 edge = seed({QStringLiteral("edge"), 1, 1, std::nullopt, t - 172800});
    seed({QStringLiteral("too old"), 1, 1, std::nullopt, t - 172801});
    seed({QStringLiteral("future"), 1, 1, std::nullopt, t + 1});
    seed({QStringLiteral("other store"), 1, 1, std::nullopt, t, 12, 35});
    seed({QStringLiteral("other brand"), 1, 1, std::nullopt, t, 13, 34});
    // The 400 ms are dropped before the range is made. Kept, they would move the lower bound past
    // the edge row's whole second and lose it.
    auto rows = awaitOk(api().logsForUpload(QDateTime::fromMSecsSinceEpoch(t * 1000 + 400)));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].id, atT);
    EXPECT_EQ(rows[1].id, edge);
}

TEST_F(PrintLogApiTest, clear_keeps_other_stores_and_delete_reaches_any_row) {
    seed({});
    const qint64 other = seed({QStringLiteral("o"), 1, 1, std::nullopt, kT0, 12, 35});
    awaitOk(api().clear());
    // Counts the table without a scope, so the 1 is the other store's row that clear left alone.
    EXPECT_EQ(awaitOk(db().count<DbPrintLogs>({})), 1);
    EXPECT_TRUE(awaitOk(api().remove(other)));
    EXPECT_FALSE(awaitOk(api().remove(other)));
    EXPECT_EQ(awaitOk(db().count<DbPrintLogs>({})), 0);
}

}  // namespace
}  // namespace kelo
