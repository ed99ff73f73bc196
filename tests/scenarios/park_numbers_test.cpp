// The numbers of parked sales when the terminal's clock is set back over
// midnight: a sale parked a few minutes after midnight, then the clock set
// back to the evening before and another parked, then the clock right again
// and a third: no two of the sales waiting in the park drawer share a number.
#include "demo_seed.h"
#include "scenario_test.h"

#include "services/db/apis/api_order_stash.h"
#include "services/db/kelo_db.h"
#include "support/test_support.h"
#include "utils/clock.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class ParkNumbers : public ScenarioTest {
protected:
    // A tea in the bag, parked through the bag's park dialog without a
    // number of the cashier's own.
    void parkATea(int parkedBefore) {
        terminal().tapGoods(u"珍珠奶茶"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().bagLines().isEmpty(); }, u"the tea in the bag"_s));
        terminal().tapText(u"挂单"_s);
        terminal().tapText(u"添加"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().isEmpty(); }, u"the bag parked"_s));
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().parkedCount() == parkedBefore + 1; }, u"the park stored"_s));
    }
    // The numbers of the store's parked sales, oldest first.
    QStringList parkedNumbers() {
        KeloDatabase* db = terminal().scope()->read(keloDatabaseProvider);
        std::optional<Result<DbOrderStashResp>> rows;
        QObject receiver;
        DbOrderStashApi(kBrandId, kStoreId, db).getAll().then(&receiver, [&](const Result<DbOrderStashResp>& r) {
            rows = r;
        });
        EXPECT_TRUE(test::waitFor([&] { return rows.has_value(); }, kPatience));
        QStringList out;
        if (rows && *rows)
            for (const DbOrderStash& row : (*rows)->list) out.prepend(row.number);
        return out;
    }
};

TEST_F(ParkNumbers, no_two_parked_sales_share_a_number_when_the_clock_is_set_back_over_midnight) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu"_s);
    const QDate day = Clock::now().date();
    const struct {
        QDateTime at;
        const char* when;
    } parks[] = {
        {QDateTime(day, QTime(0, 5)), "five past midnight"},
        {QDateTime(day.addDays(-1), QTime(23, 58)), "the clock set back to the evening before"},
        {QDateTime(day, QTime(0, 10)), "the clock right again"},
    };
    int parked = 0;
    for (const auto& park : parks) {
        SCOPED_TRACE(park.when);
        Clock::startAt(park.at);
        ASSERT_NO_FATAL_FAILURE(parkATea(parked));
        ++parked;
    }
    const QStringList numbers = parkedNumbers();
    ASSERT_EQ(numbers.size(), 3) << numbers.join(u", ").toStdString();
    EXPECT_EQ(numbers.first(), u"0001"_s);
    EXPECT_EQ(QSet<QString>(numbers.cbegin(), numbers.cend()).size(), 3) << numbers.join(u", ").toStdString();
}

}  // namespace
}  // namespace kelo::scenario
