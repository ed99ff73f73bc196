// The business data page against the fixture back-end: the range limit, the
// cards and their comparison labels, the pay/refund table's rows, the newest
// request winning, and screenshots in both languages.
#include "pages/finance/business_data/business_data_page.h"
#include "pages/finance/tests/finance_report_test.h"
#include "pages/finance/widgets/finance_cards.h"
#include "pages/finance/widgets/finance_filter.h"
#include "support/cashier.h"
#include "utils/clock.h"
#include "utils/format/date_format.h"
#include "widgets/common/kelo_calendar.h"
#include "widgets/common/kelo_calendar_filter.h"

#include "widgets/common/kelo_dialog.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

using finance_test::envelope;

// Builds one reply in which the pay price is the sole input. The turnover is that price less the
// refund of 20, so 1234.5 gives 1214.5 and 300 gives 280. The other figures are the same whatever
// the price, so a test can tell two replies apart by the pay price and the turnover.
BusinessDataResp day(double pay) {
    BusinessDataResp r;
    r.turnover.sellPrice = 1500;
    r.turnover.discountPrice = 219.5;
    r.turnover.payPrice = pay;
    r.turnover.turnoverPrice = pay - 20;
    r.turnover.refundPrice = 20;
    r.turnover.payCount = 38;
    // The two rates differ in sign and size, so a card that mixed up the week's and yesterday's
    // rate would fail the check for 12.5%.
    r.turnover.payCountCompare = {.weekRate = -2.5, .yesterdayRate = 12.50};
    r.turnover.eatinPrice = 900;
    r.turnover.eatinRate = 70.3;
    r.payTurnoverTotal = {.name = u""_s, .payCount = 38, .payPrice = pay, .refundCount = 1, .refundPrice = 20,
                          .turnover = pay - 20, .turnoverRate = 100};
    // The middle row has a name and no figures. It is there to be dropped by the table's source,
    // which is why the tests expect three rows (the total and two methods) and not four.
    r.payTurnover = {{.name = u"微信支付"_s, .payCount = 20, .payPrice = 620, .refundCount = 1, .refundPrice = 20,
                      .turnover = 600, .turnoverRate = 48.6},
                     {.name = u"银联"_s},
                     {.name = u"现金"_s, .payCount = 8, .payPrice = 180.5, .turnover = 180.5, .turnoverRate = 14.6}};
    return r;
}

class BusinessDataPageTest : public finance_test::FinanceReportTest {
protected:
    // The constructor runs before SetUp, so the date is already in place when the base class sets
    // itself up. The request body and the refused range tests count on this day.
    BusinessDataPageTest() { day_ = QDateTime(QDate(2025, 1, 1), QTime(9, 0)); }
    void SetUp() override {
        FinanceReportTest::SetUp();
        fixture::FixtureRule rule;
        rule.path = BusinessDataApi::kPath;
        // The reply depends on the channel in the request: 3 is answered with a pay price of 300,
        // anything else with 1234.5. A test that sees 300 on the page therefore knows which
        // request was answered.
        rule.respond = [](const fixture::RecordedRequest& r) {
            const bool pos = (*r.bodyJson())[u"orderChannel"].toInt() == 3;
            return fixture::FixtureReply{.body = envelope(day(pos ? 300 : 1234.5).toJson())};
        };
        backend.addRule(rule);
    }
    void TearDown() override {
        // The page goes before the base class takes down what it set up. The pointer is a
        // QPointer, so it is null when a test opened no page or the page is already gone, and
        // deleting null does nothing.
        delete page_;
        FinanceReportTest::TearDown();
    }
    BusinessData* open() {
        // A dialog of the last picture goes first.
        closeDialogs();
        // Waits until the first fetch has ended, so a test starts with the figures of 1234.5
        // already in the report. The events handled afterwards let queued work, such as layouts,
        // finish before sizes are read.
        BusinessData* page = openPage<BusinessData>(page_, [](BusinessData* p) { return !p->report()->loading(); });
        QCoreApplication::processEvents();
        return page;
    }
    QPointer<BusinessData> page_;
};

}  // namespace

// The reply's records with every key the back-end sends, in its order.
TEST(BusinessDataReply, every_key_is_required_read_into_its_field_and_written_back_in_order) {
    const QStringList compare{u"weekRate"_s, u"yesterdayRate"_s};
    const QStringList pay{u"name"_s, u"payCount"_s, u"payPrice"_s, u"refundCount"_s, u"refundPrice"_s, u"turnover"_s,
                          u"turnoverRate"_s};
    const QStringList figures{
        u"deliveryPrice"_s, u"deliveryPriceRate"_s, u"discountAfterUnit"_s, u"discountBeforeUnit"_s,
        u"discountPrice"_s, u"discountPriceCompare"_s, u"eatinPrice"_s, u"eatinRate"_s, u"thirdTakeoutPrice"_s,
        u"thirdTakeoutRate"_s, u"thirdSelffetchPrice"_s, u"thirdSelffetchRate"_s, u"goodsPrice"_s,
        u"goodsPriceRate"_s, u"orderDiscountPrice"_s, u"orderDiscountRate"_s, u"packPrice"_s, u"packPriceRate"_s,
        u"payCount"_s, u"payCountCompare"_s, u"payPrice"_s, u"refundCount"_s, u"refundOrderCount"_s,
        u"refundOrderCountCompare"_s, u"refundPrice"_s, u"refundPriceCount"_s, u"selffetchPrice"_s,
        u"selffetchRate"_s, u"sellPrice"_s, u"servePrice"_s, u"servePriceRate"_s, u"takeoutPrice"_s,
        u"takeoutRate"_s, u"turnover"_s, u"turnoverCompare"_s, u"turnoverPrice"_s, u"turnoverReceipts"_s,
        u"turnoverReceiptsCompare"_s, u"validOrderCount"_s, u"validOrderCountCompare"_s};
    // The values below are made from each key's place in this list, so a key added or dropped here
    // moves the expected 26, -38 and 12.5.
    ASSERT_EQ(figures.size(), 40);
    // These keys get a whole number in the test row. payCountCompare and its like are not meant:
    // they are caught by their ending before this list is looked at.
    const QStringList integers{u"payCount"_s, u"refundCount"_s, u"refundOrderCount"_s, u"refundPriceCount"_s,
                               u"validOrderCount"_s};
    // Each key its own value: a comparison {i, -i}, an integer i, a decimal i + 0.5.
    Json::Object row;
    // Counted up before use, so the first key has 1. refundPriceCount is the 26th key and gets 26,
    // turnoverReceiptsCompare the 38th with -38 for yesterday, and thirdSelffetchRate the 12th
    // with 12.5.
    int i = 0;
    for (const QString& k : figures) {
        ++i;
        row.emplace_back(k, k.endsWith(u"Compare") ? Json::object({{"weekRate", double(i)}, {"yesterdayRate", -double(i)}})
                            : integers.contains(k) ? Json(qint64(i))
                                                   : Json(i + 0.5));
    }
    auto data = AssistantTurnoverData::fromJson(Json(row));
    ASSERT_TRUE(data.ok()) << data.error().message.toStdString();
    // One sample of each kind: an integer, a comparison and a decimal. As no two keys share a
    // value, a field read from its neighbour's key would show here.
    EXPECT_EQ(data->refundPriceCount, 26);
    EXPECT_EQ(data->turnoverReceiptsCompare.yesterdayRate, -38);
    EXPECT_EQ(data->thirdSelffetchRate, 12.5);
    // Writing back is compared place by place, so the order counts as well as the values. The
    // sizes are asserted first, which keeps the index within both objects.
    const Json back = data->toJson();
    ASSERT_EQ(back.toObject().size(), row.size());
    for (size_t k = 0; k < row.size(); ++k) {
        EXPECT_EQ(back.toObject()[k].first, row[k].first);
        EXPECT_EQ(back.toObject()[k].second, row[k].second) << row[k].first.toStdString();
    }
    // For each key in turn a fresh copy of the full row loses that key, then another copy has it
    // set to null. Both must fail to parse, so a missing figure can't pass for a zero.
    for (const QString& k : figures) {
        Json::Object less = row;
        std::erase_if(less, [&k](const auto& kv) { return kv.first == k; });
        EXPECT_FALSE(AssistantTurnoverData::fromJson(Json(less)).ok()) << k.toStdString() << " absent";
        Json::Object null = row;
        for (auto& [key, v] : null)
            if (key == k) v = Json();
        EXPECT_FALSE(AssistantTurnoverData::fromJson(Json(null)).ok()) << k.toStdString() << " null";
    }
    // The pay method rows and the comparisons: their keys in order, each required.
    const auto keysOf = [](const Json& written) {
        QStringList order;
        for (const auto& [k, v] : written.toObject()) order << k;
        return order;
    };
    const auto lessOne = [](const Json& written, const QString& k) {
        Json::Object less = written.toObject();
        std::erase_if(less, [&k](const auto& kv) { return kv.first == k; });
        return Json(less);
    };
    // A default record written out has its full set of keys, which gives a valid starting row
    // without listing values by hand.
    const Json payRow = AssistantTurnoverPayList{}.toJson(), compareRow = AssistantTurnoverCompare{}.toJson();
    EXPECT_EQ(keysOf(payRow), pay);
    EXPECT_EQ(keysOf(compareRow), compare);
    for (const QString& k : pay) EXPECT_FALSE(AssistantTurnoverPayList::fromJson(lessOne(payRow, k)).ok()) << k.toStdString();
    for (const QString& k : compare)
        EXPECT_FALSE(AssistantTurnoverCompare::fromJson(lessOne(compareRow, k)).ok()) << k.toStdString();
}

TEST(BusinessDataRange, more_than_365_whole_days_is_too_long) {
    const auto at = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); };
    struct Case {
        QDateTime a, b;
        bool tooLong;
    };
    // The cases on both sides of the limit: 365 days pass and 366 don't, whatever the calendar
    // year. 1 March 2024 to 28 February 2025 is 364 days. From 29 February 2024 the last allowed
    // day is 28 February 2025, and 1 March is one too many.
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
    // The untouched filter asks for the fixture's day as both start and end, with -1 for the
    // channel and the order type. The text is compared whole, so the order of the keys matters
    // too.
    EXPECT_EQ(Json::write(*body), QByteArray(R"({"date":["2025-01-01","2025-01-01"],"orderChannel":-1,"orderType":-1})"));
    ASSERT_EQ(page->cards().size(), 4);
    auto* compare = qobject_cast<FinanceDataCompareCard*>(page->cards()[2]);
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->value(), u"38"_s);
    ASSERT_EQ(compare->rows().size(), 2);
    // The first comparison row shows yesterday's rate, 12.50, without its trailing zero.
    EXPECT_EQ(compare->rows()[0]->rateText(), u"12.5%"_s);
    const QList<QStringList> rows = assistantTurnoverPayListSource(page->report()->reply()->state());
    ASSERT_EQ(rows.size(), 3) << "the total, then WeChat and cash; the all-zero row left out";
    // The total row takes its figures from payTurnoverTotal: 1234.5 paid less 20 refunded is
    // 1214.5. Its share stays a dash even though the reply carries 100 for it.
    EXPECT_EQ(rows[0], (QStringList{u"总计"_s, u"1214.5"_s, u"-"_s, u"1234.5"_s, u"38"_s, u"20"_s, u"1"_s}));
    // Cash is third in the reply as well as here, since the total row comes in at the front and
    // the empty method falls out.
    EXPECT_EQ(rows[2][2], u"14.6%"_s);
    // Before any answer (or for a day without sales) the total row has no figures: dashes.
    EXPECT_EQ(assistantTurnoverPayListSource(BusinessDataResp{}).value(0),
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
    // The fetch just started is for the old channel and is still under way. Both replies could
    // arrive, and 300 can only come from the later one, so the check fails if the earlier answer
    // ends up on the page.
    page->filter()->channelSelect()->choose(3);
    ASSERT_TRUE(test::waitFor([&] { return !page->report()->loading(); }));
    EXPECT_EQ(page->report()->reply()->state().turnover.payPrice, 300);
    EXPECT_EQ(page->report()->request()->state().orderChannel, 3);
}

// A year and a day picked in the date dialog: refused, and the date field
// and the quick buttons show the request's day again, which the figures
// below are still of.
TEST_F(BusinessDataPageTest, a_refused_range_picked_in_the_calendar_leaves_the_field_on_the_request) {
    BusinessData* page = open();
    KeloCalendarFilter* field = page->filter()->calendar();
    ASSERT_TRUE(field);
    // The field's text is kept from before the dialog, to compare with what it shows after the
    // refusal.
    const QString before = field->datesText();
    const qsizetype sent = backend.requestsTo(BusinessDataApi::kPath).size();
    field->openPicker();
    QPointer<DatePicker> picker = field->picker();
    ASSERT_TRUE(picker);
    picker->calendar()->showMonth(2024, 1);
    picker->calendar()->tapDay(QDate(2024, 1, 1));
    picker->calendar()->showMonth(2025, 1);
    picker->calendar()->tapDay(QDate(2025, 1, 1));
    // Makes sure the dialog really holds the early start date before it is confirmed. Otherwise
    // the checks below could pass on a range that was never too long.
    ASSERT_EQ(keloDayText(picker->dates().value(0)), u"2024-01-01"_s);
    picker->confirm();
    EXPECT_EQ(toast(), u"选择日期范围不能超过366天"_s);
    EXPECT_EQ(backend.requestsTo(BusinessDataApi::kPath).size(), sent);
    EXPECT_EQ(dayTimeGet(page->report()->request()->state().date[0]), u"2025-01-01"_s);
    // The field itself must be put back, not just the request: the dialog had already accepted
    // 2024-01-01 as its start.
    EXPECT_EQ(keloDayText(field->dates().value(0)), u"2025-01-01"_s);
    EXPECT_EQ(field->datesText(), before);
    EXPECT_EQ(page->filter()->quickValue(), 0) << "today's quick button, as the request is today";
    EXPECT_EQ(page->filter()->quickButtons()->selectedIndex(), 0);
}

// A channel's answer arriving while the cashier has scrolled down: the
// cards and the table's cells stay and take the new figures, the body stays
// where it was.
TEST_F(BusinessDataPageTest, an_answer_keeps_the_cards_the_table_cells_and_the_scroll_place) {
    BusinessData* page = open();
    const QList<QWidget*> cards = page->cards();
    ASSERT_EQ(cards.size(), 4);
    // Guarded pointers turn null when their widget is deleted, so a card or cell that was replaced
    // is noticed and not read through a dangling pointer.
    QList<QPointer<QWidget>> held(cards.begin(), cards.end());
    QList<QPointer<QLabel>> cells;
    for (QLabel* l : page->payTable()->findChildren<QLabel*>()) cells << l;
    // Four lines of seven labels, the three rows of the source among them. The count also keeps
    // the later loop over the cells from passing on an empty list.
    ASSERT_EQ(cells.size(), 4 * 7);
    // A shorter page, so that the body scrolls.
    page->setFixedSize(1024, 360);
    test::settleInput();
    QScrollBar* bar = page->scroller()->verticalScrollBar();
    // Without anything to scroll, the position would be 0 before and after, and the test would
    // prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    // Scrolls to 120, or to the end if that is nearer, then chooses channel 3 and waits for its
    // answer. The wait asks for the new pay price as well as an idle report, since the report is
    // also idle before the fetch begins.
    const test::Scrolled scrolled = test::scrollThenReload(
        bar, std::min(bar->maximum(), 120), [&] { page->filter()->channelSelect()->choose(3); },
        [&] { return page->report()->reply()->state().turnover.payPrice == 300 && !page->report()->loading(); });
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_GT(scrolled.before, 0);
    EXPECT_EQ(scrolled.after, scrolled.before);
    for (int i = 0; i < held.size(); ++i) EXPECT_EQ(held[i].data(), page->cards().value(i)) << i;
    for (const QPointer<QLabel>& cell : cells) EXPECT_TRUE(cell) << "a cell was made anew";
    auto* first = qobject_cast<FinanceDataCard*>(page->cards()[0]);
    ASSERT_TRUE(first);
    // Of the three values only the pay price differs between the two replies, so 300 here shows
    // that the kept card took the new figures.
    EXPECT_EQ(first->values(), (QStringList{u"1500"_s, u"219.5"_s, u"300"_s}));
    const QList<QStringList> rows = assistantTurnoverPayListSource(page->report()->reply()->state());
    QStringList shown;
    for (QLabel* l : page->payTable()->findChildren<QLabel*>()) shown << l->text();
    // The total row is now 280 turnover and 300 paid. Looking for its texts among the labels shows
    // that the kept cells were refilled.
    for (const QString& text : rows[0]) EXPECT_TRUE(shown.contains(text)) << text.toStdString();
    EXPECT_EQ(page->payTable()->height(), 3 * 36 + 42);
}

TEST_F(BusinessDataPageTest, screenshots_of_the_page_and_its_order_type_select) {
    // The page is opened inside the callback, so a picture is taken after the fetch has ended. The
    // second one also unfolds the order type menu.
    inBothLanguages(u"business_data"_s, [&] { open(); });
    inBothLanguages(u"business_data_types"_s, [&] { open()->filter()->typeSelect()->openMenu(); });
}
