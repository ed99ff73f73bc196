// The business data page against the fixture back-end: the range limit, the
// cards and their comparison labels, the pay/refund table's rows, the newest
// request winning, and screenshots in both languages.
#include "pages/finance/business_data/business_data_page.h"
#include "pages/finance/tests/finance_report_test.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_filter.h"
#include "utils/clock.h"
#include "utils/format/date_format.h"

#include "widgets/common/kelo_dialog.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

using finance_test::envelope;

BusinessDataResp day(double pay) {
    BusinessDataResp r;
    r.turnover.sellPrice = 1500;
    r.turnover.discountPrice = 219.5;
    r.turnover.payPrice = pay;
    r.turnover.turnoverPrice = pay - 20;
    r.turnover.refundPrice = 20;
    r.turnover.payCount = 38;
    r.turnover.payCountCompare = {.weekRate = -2.5, .yesterdayRate = 12.50};
    r.turnover.eatinPrice = 900;
    r.turnover.eatinRate = 70.3;
    r.payTurnoverTotal = {.name = u""_s, .turnover = pay - 20, .turnoverRate = 100, .payPrice = pay, .payCount = 38,
                          .refundPrice = 20, .refundCount = 1};
    r.payTurnover = {{.name = u"微信支付"_s, .turnover = 600, .turnoverRate = 48.6, .payPrice = 620, .payCount = 20,
                      .refundPrice = 20, .refundCount = 1},
                     {.name = u"银联"_s},
                     {.name = u"现金"_s, .turnover = 180.5, .turnoverRate = 14.6, .payPrice = 180.5, .payCount = 8}};
    return r;
}

class BusinessDataPageTest : public finance_test::FinanceReportTest {
protected:
    BusinessDataPageTest() { day_ = QDateTime(QDate(2025, 1, 1), QTime(9, 0)); }
    void SetUp() override {
        FinanceReportTest::SetUp();
        fixture::FixtureRule rule;
        rule.path = BusinessDataApi::kPath;
        rule.respond = [](const fixture::RecordedRequest& r) {
            const bool pos = (*r.bodyJson())[u"orderChannel"].toInt() == 3;
            return fixture::FixtureReply{.body = envelope(day(pos ? 300 : 1234.5).toJson())};
        };
        backend.addRule(rule);
    }
    void TearDown() override {
        delete page_;
        FinanceReportTest::TearDown();
    }
    BusinessData* open() {
        // A dialog of the last picture goes first.
        closeDialogs();
        BusinessData* page = openPage<BusinessData>(page_, [](BusinessData* p) { return !p->report()->loading(); });
        QCoreApplication::processEvents();
        return page;
    }
    QPointer<BusinessData> page_;
};

}  // namespace

TEST(BusinessDataRange, more_than_365_whole_days_is_too_long) {
    const auto at = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
    struct Case {
        QDateTime a, b;
        bool tooLong;
    };
    const Case cases[] = {
        {at(2025, 1, 1), at(2026, 1, 1), false},   // 365 days after a 365-day year
        {at(2024, 1, 1), at(2025, 1, 1), true},    // 366 after a leap year
        {at(2024, 3, 1), at(2025, 2, 28), false},
        {at(2024, 2, 29), at(2025, 2, 28), false},  // 365
        {at(2024, 2, 29), at(2025, 3, 1), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(businessDataRangeTooLong({c.a, c.b}), c.tooLong) << c.a.toString().toStdString();
}

TEST_F(BusinessDataPageTest, the_cards_the_table_and_a_refused_range) {
    BusinessData* page = open();
    const auto body = backend.requestsTo(BusinessDataApi::kPath).last().bodyJson();
    EXPECT_EQ(Json::write(*body), QByteArray(R"({"date":["2025-01-01","2025-01-01"],"orderChannel":-1,"orderType":-1})"));
    ASSERT_EQ(page->cards().size(), 4);
    auto* compare = qobject_cast<FinanceDataCompareCard*>(page->cards()[2]);
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->value(), u"38"_s);
    ASSERT_EQ(compare->rows().size(), 2);
    EXPECT_EQ(compare->rows()[0]->rateText(), u"12.5%"_s);
    const QList<QStringList> rows = businessDataPayRows(page->report()->reply()->state());
    ASSERT_EQ(rows.size(), 3) << "the total, then WeChat and cash; the all-zero row left out";
    EXPECT_EQ(rows[0], (QStringList{u"总计"_s, u"1214.5"_s, u"-"_s, u"1234.5"_s, u"38"_s, u"20"_s, u"1"_s}));
    EXPECT_EQ(rows[2][2], u"14.6%"_s);
    // Before any answer (or for a day without sales) the total row has no figures: dashes.
    EXPECT_EQ(businessDataPayRows(BusinessDataResp{}).value(0),
              (QStringList{u"总计"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s, u"-"_s}));
    EXPECT_EQ(page->payTable()->height(), 3 * 36 + 42);
    // A year and a day is refused with its toast; the request stays.
    const qsizetype sent = backend.requestsTo(BusinessDataApi::kPath).size();
    page->filter()->calendarChange({QDateTime(QDate(2024, 1, 1), QTime(0, 0)), QDateTime(QDate(2025, 1, 1), QTime(0, 0))});
    EXPECT_EQ(toast(), u"选择日期范围不能超过366天"_s);
    EXPECT_EQ(backend.requestsTo(BusinessDataApi::kPath).size(), sent);
    EXPECT_EQ(dayTimeGet(page->report()->request()->state().date[0]), u"2025-01-01"_s);
    // A channel chosen during a fetch is fetched; the newest reply shows.
    page->report()->fetch();
    page->filter()->channelSelect()->choose(3);
    ASSERT_TRUE(test::waitFor([&] { return !page->report()->loading(); }));
    EXPECT_EQ(page->report()->reply()->state().turnover.payPrice, 300);
    EXPECT_EQ(page->report()->request()->state().orderChannel, 3);
}

TEST_F(BusinessDataPageTest, screenshots_of_the_page_and_its_order_type_select) {
    inBothLanguages(u"business_data"_s, [&] { open(); });
    inBothLanguages(u"business_data_types"_s, [&] { open()->filter()->typeSelect()->openMenu(); });
}
