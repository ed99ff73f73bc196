// The parked-order count of the signed-in store over a real database file.
#include "pages/checkstand/local/order_stash_count.h"
#include "provider/providers.h"
#include "services/db/tests/db_test_support.h"

namespace kelo {
namespace {

using test::await;
using test::awaitOk;

class OrderStashCountTest : public test::TempDatabase {
protected:
    void SetUp() override {
        TempDatabase::SetUp();
        auto opened = PreferenceStore::open(dir_.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened.ok());
        prefs = std::shared_ptr<PreferenceStore>(std::move(opened.value()));
        scope.overrideWith(sharedPreferencesProvider, prefs);
        scope.overrideWith(keloDatabaseProvider, std::shared_ptr<KeloDatabase>(&db(), [](KeloDatabase*) {}));
        signInTo(12, 34);
    }
    void signInTo(qint64 brand, qint64 store) {
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_BRAND_ID"), brand).ok());
        ASSERT_TRUE(prefs->setInt(QStringLiteral("KELO_STORE_ID"), store).ok());
    }
    void park(qint64 brand, qint64 store, int times) {
        for (int i = 0; i < times; ++i) {
            DbOrderStash s;
            s.number = QString::number(i + 1);
            s.body = QStringLiteral("{}");
            awaitOk(DbOrderStashApi(brand, store, &db()).add(s));
        }
    }

    std::shared_ptr<PreferenceStore> prefs;
    ProviderScope scope;
};

TEST_F(OrderStashCountTest, counts_the_parked_orders_of_the_saved_brand_and_store_when_asked) {
    park(12, 34, 2);
    park(12, 35, 1);
    park(13, 34, 1);
    OrderStashCount* count = scope.read(orderStashCountProvider);
    EXPECT_EQ(count->state(), 0);  // not counted yet
    int published = 0;
    QObject::connect(count, &Notifier::changed, [&] { ++published; });
    EXPECT_EQ(awaitOk(count->change()), 2);
    EXPECT_EQ(count->state(), 2);
    EXPECT_EQ(published, 1);

    park(12, 34, 1);
    EXPECT_EQ(count->state(), 2);  // parking alone does not count
    EXPECT_EQ(awaitOk(count->change()), 3);

    // The next account's count is built for the store it signed in to.
    signInTo(12, 35);
    scope.reset();
    test::spin(std::chrono::milliseconds(0));
    OrderStashCount* next = scope.read(orderStashCountProvider);
    EXPECT_EQ(next->api().storeId(), 35);
    EXPECT_EQ(awaitOk(next->change()), 1);
}

// A screen of the account that left can ask for the count after the
// sign-out and before the next sign-in; that count serves the next account.
TEST_F(OrderStashCountTest, a_count_first_asked_while_signed_out_counts_the_store_signed_in_to_next) {
    park(12, 34, 2);
    park(0, 0, 1);
    ASSERT_TRUE(prefs->remove(QStringLiteral("KELO_BRAND_ID")).ok());
    ASSERT_TRUE(prefs->remove(QStringLiteral("KELO_STORE_ID")).ok());
    OrderStashCount* count = scope.read(orderStashCountProvider);
    EXPECT_EQ(awaitOk(count->change()), 1);

    signInTo(12, 34);
    EXPECT_EQ(scope.read(orderStashCountProvider), count);  // no reset at a sign-in
    EXPECT_EQ(awaitOk(count->change()), 2);
    park(12, 34, 1);
    EXPECT_EQ(awaitOk(count->change()), 3);
}

TEST_F(OrderStashCountTest, a_failed_count_keeps_the_last_count_and_gives_the_error) {
    park(12, 34, 1);
    OrderStashCount* count = scope.read(orderStashCountProvider);
    EXPECT_EQ(awaitOk(count->change()), 1);
    db().close();
    int published = 0;
    QObject::connect(count, &Notifier::changed, [&] { ++published; });
    const Result<int> failed = await(count->change());
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(count->state(), 1);
    EXPECT_EQ(published, 0);
}

}  // namespace
}  // namespace kelo
