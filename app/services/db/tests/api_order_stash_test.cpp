// The parked-order store over a real database file.
#include "db_test_support.h"
#include "services/db/apis/api_order_stash.h"

#include <QRegularExpression>

namespace kelo {
namespace {

using test::awaitOk;

// Runs the parked-order store against a temporary database file, with a new file for each test.
// The api helper makes a new store object per call, but they share one KeloDatabase, so a row
// added through one is seen by the next and just the brand and store differ. The sample row
// carries -1 as id, store and brand; when it comes back with 34 and 12, the store has written its
// own scope over them. awaitOk lets a statement finish before the next is sent.
class DbOrderStashApiTest : public test::TempDatabase {
protected:
    DbOrderStashApi api(qint64 brand = 12, qint64 store = 34) { return DbOrderStashApi(brand, store, &db()); }

    static DbOrderStash stash(const QString& number, const QString& createTime = {}) {
        DbOrderStash s;
        s.id = -1;
        s.storeId = -1;
        s.brandId = -1;
        s.number = number;
        s.channel = 2;
        s.memberId = 9;
        s.remark = QStringLiteral("少冰");
        s.totalPrice = 23.5;
        s.body = QStringLiteral(R"({"lines":[]})");
        s.createTime = createTime;
        return s;
    }
};

TEST_F(DbOrderStashApiTest, add_scopes_the_row_and_fills_an_empty_create_time) {
    const QString before = DbOrderStashApi::nowText();
    const qint64 a = awaitOk(api().add(stash(QStringLiteral("1"))));
    const qint64 b = awaitOk(api().add(stash(QStringLiteral("2"), QStringLiteral("not a date, kept as given"))));
    const QString after = DbOrderStashApi::nowText();
    auto list = awaitOk(api().getAll()).list;
    ASSERT_EQ(list.size(), 2u);
    // Newest first, even within one second.
    EXPECT_EQ(list[0].id, b);
    EXPECT_EQ(list[1].id, a);
    EXPECT_EQ(list[0].createTime, QStringLiteral("not a date, kept as given"));
    const QString filled = list[1].createTime;
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$")).match(filled).hasMatch());
    // The text runs from year down to second with padded fields, so comparing strings compares
    // times, and the two readings enclose the add.
    EXPECT_GE(filled, before);
    EXPECT_LE(filled, after);
    EXPECT_EQ(list[1].storeId, 34);
    EXPECT_EQ(list[1].brandId, 12);
    EXPECT_EQ(list[1].remark, QStringLiteral("少冰"));
    EXPECT_EQ(list[1].totalPrice, 23.5);
    EXPECT_EQ(list[1].body, QStringLiteral(R"({"lines":[]})"));
}

TEST_F(DbOrderStashApiTest, list_count_and_clear_see_only_their_brand_and_store) {
    EXPECT_TRUE(awaitOk(api().getAll()).list.empty());
    EXPECT_EQ(awaitOk(api().getCount()), 0);
    awaitOk(api().add(stash(QStringLiteral("mine"))));
    // Each foreign row differs from 12 and 34 in one key, so a filter that lost either key would
    // count 2, not 1.
    const qint64 otherStore = awaitOk(api(12, 35).add(stash(QStringLiteral("other store"))));
    awaitOk(api(13, 34).add(stash(QStringLiteral("other brand"))));
    EXPECT_EQ(awaitOk(api().getCount()), 1);

    test::awaitOk(api().clear());
    EXPECT_EQ(awaitOk(api().getCount()), 0);
    EXPECT_EQ(awaitOk(api(12, 35).getCount()), 1);
    EXPECT_EQ(awaitOk(api(13, 34).getCount()), 1);

    // Delete goes by id, whatever the store; a second delete finds nothing.
    EXPECT_TRUE(awaitOk(api().remove(otherStore)));
    EXPECT_FALSE(awaitOk(api().remove(otherStore)));
    EXPECT_EQ(awaitOk(api(12, 35).getCount()), 0);
}

TEST_F(DbOrderStashApiTest, ids_are_never_reused_after_a_delete) {
    const qint64 first = awaitOk(api().add(stash(QStringLiteral("1"))));
    EXPECT_TRUE(awaitOk(api().remove(first)));
    const qint64 second = awaitOk(api().add(stash(QStringLiteral("2"))));
    // The table's AUTOINCREMENT key remembers the highest id given, so even an emptied table
    // counts on from there.
    EXPECT_GT(second, first);
}

}  // namespace
}  // namespace kelo
