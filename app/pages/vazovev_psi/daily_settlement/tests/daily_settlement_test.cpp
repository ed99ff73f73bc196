// The stock-management daily close against the fixture back-end: the day's
// figures, one close however often Confirm is tapped, the closes run in
// pages of 20, and screenshots of the page, its records and its
// confirmation in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/vazovev_psi/daily_settlement/daily_settlement.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_table.h"

#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

Json envelope(Json data) { return Json::object({{"code", 0}, {"msg", ""}, {"data", std::move(data)}}); }

class DailySettlementTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
    }
    template <typename W>
    W* show(W* w) {
        for (int i = 0; i < 3 && qobject_cast<KeloDialogLayout*>(navigator->topRoute()); ++i) {
            navigator->pop();
            test::spin(250ms);
        }
        delete shown_;
        shown_ = w;
        place(w, true);
        w->setFixedSize(1024, 768);
        test::spin(350ms);
        return w;
    }
    QList<fixture::RecordedRequest> sent(const QString& path) const { return backend.requestsTo(path); }
    QPointer<QWidget> shown_;
};

}  // namespace

TEST_F(DailySettlementTest, the_daily_close_runs_once_and_its_records_page_and_screenshots) {
    backend.addRule({.path = u"api/store/v1/assistant/vazovevPsi/vazovevPsiDailyGet"_s,
                     .body = envelope(Json::object({{"cost", 920.5}, {"date", "2024-05-01"}, {"createTime", "2024-05-02 01:00:00"},
                                                    {"oidcount", 12}, {"settledDaily", true}, {"total", 1000.0}}))});
    fixture::FixtureRule records;
    records.path = u"api/store/v1/assistant/vazovevPsi/vazovevPsiDailyRecord"_s;
    records.respond = [](const fixture::RecordedRequest& r) {
        const int page = r.queryValue(u"page").value_or(u"1"_s).toInt();
        Json::Array rows;
        for (int i = (page - 1) * 20; i < std::min(45, page * 20); ++i)
            rows.push_back(Json::object({{"dailyDate", "2024-05-01"}, {"id", i}, {"operatorMobile", "139"},
                                         {"operatorName", "王"}, {"orderCost", 1.0}, {"orderOidcount", 1},
                                         {"orderTotal", 1.0}, {"storeId", 1}}));
        return fixture::FixtureReply{.body = envelope(Json::object({{"count", 45}, {"list", Json(std::move(rows))}}))};
    };
    backend.addRule(records);
    backend.addRule({.path = u"api/store/v1/assistant/vazovevPsi/vazovevPsiDaily"_s, .body = envelope(Json()), .delay = 300ms});
    inBothLanguages(u"daily_close"_s, [&] {
        auto* page = show(new VazovevDailySettlement);
        ASSERT_TRUE(test::waitFor([&] { return page->data().total == 1000.0; }));
    });
    inBothLanguages(u"daily_close_records"_s, [&] {
        show(new QWidget);
        auto* d = new VazovevDailySettlementRecordsDialog;
        KeloNavigator::showDialog(host, d);
        ASSERT_TRUE(test::waitFor([&] { return d->records().size() == 20; }));
    });
    inBothLanguages(u"daily_close_confirm"_s, [&] {
        auto* page = show(new VazovevDailySettlement);
        page->runDailyClose();
    });
    // One close however often Confirm is tapped.
    auto* page = show(new VazovevDailySettlement);
    auto* alert = new QWidget;
    page->confirmClose(alert);
    page->confirmClose(alert);
    ASSERT_TRUE(test::waitFor([&] { return !page->busy(); }));
    EXPECT_EQ(sent(u"api/store/v1/assistant/vazovevPsi/vazovevPsiDaily"_s).size(), 1);
    delete alert;
    // 45 records in three pages, each asked for when the cashier scrolls to
    // the end of the rows shown.
    backend.clearRequests();
    auto* d = new VazovevDailySettlementRecordsDialog;
    KeloNavigator::showDialog(host, d);
    ASSERT_TRUE(test::waitFor([&] { return d->records().size() == 20; }));
    EXPECT_TRUE(d->more());
    auto* grid = d->findChild<KeloTable*>(u"vazovevRecordsGrid"_s);
    ASSERT_NE(grid, nullptr);
    for (const qsizetype shown : {40, 45}) {
        QScrollBar* bar = grid->scrollController();
        bar->setValue(bar->maximum());
        ASSERT_TRUE(test::waitFor([&] { return d->records().size() == shown && !d->loading(); })) << shown;
    }
    EXPECT_FALSE(d->more());
    QStringList pages;
    for (const auto& r : sent(u"api/store/v1/assistant/vazovevPsi/vazovevPsiDailyRecord"_s))
        pages << r.queryValue(u"page").value_or(u"?"_s);
    EXPECT_EQ(pages, (QStringList{u"1"_s, u"2"_s, u"3"_s})) << "each page once, in order";
    EXPECT_EQ(d->records().last().id, 44);
    // At the end nothing more is asked for.
    grid->scrollController()->setValue(grid->scrollController()->maximum());
    d->repaint();
    QCoreApplication::processEvents();
    EXPECT_FALSE(d->loading());
    EXPECT_EQ(sent(u"api/store/v1/assistant/vazovevPsi/vazovevPsiDailyRecord"_s).size(), 3);
}
