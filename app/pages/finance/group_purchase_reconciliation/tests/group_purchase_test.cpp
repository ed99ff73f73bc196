// The group-buy reconciliation against the fixture back-end: the body it
// sends (day texts, no "date", the store id as a one-element list), the
// coupon table with its totals row, the newest filter winning over an answer
// in flight, an unreadable answer, and screenshots in both languages.
#include "pages/finance/group_purchase_reconciliation/group_purchase_reconciliation.h"
#include "pages/finance/tests/finance_report_test.h"
#include "provider/app_wide/app_state_providers.h"
#include "pages/finance/widgets/finance_filter.h"
#include "widgets/common/kelo_dialog.h"
#include "i18n/locale_settings.h"
#include "support/cashier.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"

#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

using finance_test::envelope;

// Builds one coupon row of the answer. Only the name and the sheet count vary, and the count fills
// both verifyNum and verifySheetNum, so a test can tell two answers apart by their sheets while
// the money stays the same.
Json coupon(const char* name, qint64 sheets) {
    return Json::object({{"counterPrice", 39}, {"couponDiscountPrice", 2.5}, {"couponName", name},
                         {"couponRealPrice", 25.0}, {"couponSellPrice", 29.9}, {"endPrice", 0}, {"income", 27.4},
                         {"merchantTicketAmount", 1}, {"orderDiscountPrice", 29.9}, {"orderPayPrice", 28.9},
                         {"platformSubsidy", 0}, {"servicePrice", 3.9}, {"verifyNum", sheets},
                         {"verifySheetNum", sheets}});
}

// Wraps the rows in a full answer. The outer figures are fixed at those of two coupons, such as 2
// x 29.9 = 59.8 for couponSellPrice, and do not follow the length of the list. The total is itself
// a coupon with an empty name, which lets a test see that the totals row gets its label from the
// page and not from the data.
Json answer(Json::Array list) {
    Json::Object o{{"couponDiscountPrice", 5.0}, {"couponRealPrice", 50.0}, {"couponSellPrice", 59.8},
                   {"endPrice", 0}, {"income", 54.8}, {"list", Json(std::move(list))}, {"merchantTicketAmount", 2},
                   {"orderDiscountPrice", 59.8}, {"orderPayPrice", 57.8}, {"platformSubsidy", 0},
                   {"servicePrice", 7.8}, {"total", coupon("", 2)}, {"verifyNum", 2}, {"verifyNumLast", 0},
                   {"verifyNumYes", 0}, {"verifySheetNum", 2}, {"verifySheetNumLast", -50}, {"verifySheetNumYes", 100}};
    return envelope(Json(std::move(o)));
}

class GroupPurchaseTest : public finance_test::FinanceReportTest {
protected:
    // The store id is set before a test opens the page, so the first request already carries it:
    // 12 here becomes "storeId":[12] in the body.
    void SetUp() override {
        FinanceReportTest::SetUp();
        scope.read(storeIdProvider)->setState(12);
    }
    // Returns once the page's response has an update time, so a caller may read the table straight
    // away. A test that counts requests has to clear them after this call, because opening sends
    // one of its own.
    GroupPurchaseReconciliation* open() {
        return openPage<GroupPurchaseReconciliation>(page_, [](auto* p) { return !p->resp()->updateTime.isEmpty(); });
    }
    QList<QByteArray> bodies() const { return bodiesTo(kGroupPurchaseBillPath); }
    QPointer<GroupPurchaseReconciliation> page_;
};

}  // namespace

TEST_F(GroupPurchaseTest, the_report_sends_day_texts_and_the_store_and_shows_the_totals_row_first) {
    backend.addRule({.path = kGroupPurchaseBillPath, .body = answer({coupon("双人套餐", 1), coupon("", 1)})});
    GroupPurchaseReconciliation* page = open();
    // The whole body is compared as text, so the order of the keys counts as well as their values.
    // The key sent is "thirdparty", while the filter's field is set as "thirdParty". With no
    // request recorded, value(0) yields an empty array and the check fails without reading out of
    // range.
    EXPECT_EQ(bodies().value(0),
              R"({"startTime":"2024-03-07","endTime":"2024-03-07","orderChannel":-1,"orderType":-1,"thirdparty":-1,"storeId":[12]})");
    KeloTable* table = page->table();
    ASSERT_TRUE(table);
    // Two coupons and the totals row make three rows. The height below follows from the same
    // count: 3 x 36 + 42 = 150.
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->height(), 3 * 36 + 42);
    // Row 0 and row 2 both come with an empty couponName. The totals row shows the translated
    // label in its place, an ordinary row shows "-".
    EXPECT_EQ(table->value(0, u"couponName"_s).toString(), t().finance.shared.table.total);
    EXPECT_EQ(table->value(1, u"counterPrice"_s).toString(), u"39"_s);
    EXPECT_EQ(table->value(2, u"couponName"_s).toString(), u"-"_s) << "an empty name";
    struct Case {
        QString text;
        bool total;
        QString shown;
    };
    // A percentage is blanked to "-" in the totals row alone, and an empty text in an ordinary row
    // becomes "-" too. A plain number such as "3" passes through even in the totals row.
    for (const Case& c : {Case{u""_s, false, u"-"_s}, Case{u"12%"_s, true, u"-"_s}, Case{u"12%"_s, false, u"12%"_s},
                          Case{u"3"_s, true, u"3"_s}})
        EXPECT_EQ(groupPurchaseCellText(c.text, c.total), c.shown);
    // The two lengths sit on either side of the limit: 36 characters still take the low dialog,
    // the 37th moves to the high one.
    EXPECT_EQ(GroupPurchaseReconciliation::tipHeight(QString(36, u'x')), 160);
    EXPECT_EQ(GroupPurchaseReconciliation::tipHeight(QString(37, u'x')), 220);
}

TEST_F(GroupPurchaseTest, the_newest_platform_wins_and_an_unreadable_answer_keeps_the_report) {
    // The 250 ms delay keeps the first platform's answer on its way while the second platform is
    // chosen. Without it the first could be finished before the second is asked for, and nothing
    // would overlap.
    backend.addRule({.path = kGroupPurchaseBillPath, .body = answer({coupon("双人套餐", 1)}),
                     .delay = std::chrono::milliseconds(250)});
    GroupPurchaseReconciliation* page = open();
    backend.clearRequests();
    EXPECT_TRUE(page->req()->set(u"thirdParty"_s, 1));
    // Waiting for the first request to be recorded before changing the filter again makes sure
    // there really are two requests, the older one still unanswered.
    ASSERT_TRUE(test::waitFor([&] { return bodies().size() == 1; }));
    EXPECT_TRUE(page->req()->set(u"thirdParty"_s, 2));
    ASSERT_TRUE(test::waitFor([&] { return bodies().size() == 2; }));
    ASSERT_TRUE(test::waitFor([&] { return !page->resp()->busy(); }));
    EXPECT_TRUE(bodies()[1].contains(R"("thirdparty":2)"));
    // The field holds a number, so the text "1" is refused and set returns false.
    EXPECT_FALSE(page->req()->set(u"thirdParty"_s, u"1"_s));

    backend.clearRules();
    // This answer has a list but none of the figures beside it. The list is empty on purpose: had
    // the page taken the answer, the row count checked below would be 0 and not the 1 left from
    // the earlier report.
    backend.addRule({.path = kGroupPurchaseBillPath, .body = envelope(Json::object({{"list", Json::array({})}}))});
    page->resp()->fetch();
    ASSERT_TRUE(test::waitFor([&] { return bodies().size() == 3; }));
    ASSERT_TRUE(test::waitFor([&] { return !page->resp()->busy(); }));
    EXPECT_EQ(page->resp()->state().list.size(), 1);
}

// Answers arriving while the cashier is at work on the report: a press on a
// column's tip, the table scrolled sideways and the page scrolled down, the
// platform select open. Each answer sets the figures and the rows on the
// widgets there are.
TEST_F(GroupPurchaseTest, answers_keep_the_table_its_scroll_places_a_press_on_a_tip_and_an_open_platform_select) {
    // Counts the answers given. Each answer is built with 1 + served sheets before the count goes
    // up, so afterwards served equals the sheets in the newest answer. The rule holds a reference
    // to it, so it has to outlive the rule's use in this test.
    int served = 0;
    backend.addRule({.path = kGroupPurchaseBillPath, .respond = [&served](const fixture::RecordedRequest&) {
                         Json::Array list;
                         for (int i = 0; i < 24; ++i) list.push_back(coupon(i % 2 ? "双人套餐" : "单人下午茶", 1 + served));
                         ++served;
                         return fixture::FixtureReply{.body = answer(std::move(list))};
                     }});
    GroupPurchaseReconciliation* page = open();
    // A QPointer turns null when its widget is deleted, which is how the later checks notice a
    // table that was replaced.
    QPointer<KeloTable> table = page->table();
    ASSERT_TRUE(table);
    // Waits for the answer to what is asked after this call.
    const auto answered = [&] {
        // The count is copied when answered() is called, and as an argument it is evaluated before
        // the helper starts its reload. Testing busy() alone could succeed before the new request
        // has even gone out.
        const qsizetype asked = bodies().size();
        return std::function<bool()>([&, asked] { return bodies().size() > asked && !page->resp()->busy(); });
    };

    const QList<QWidget*> heads = table->findChildren<QWidget*>(u"groupPurchaseHeader"_s);
    ASSERT_GT(heads.size(), 1);
    navigator->alerts.clear();
    const test::Pressed pressed = test::pressAcross<KeloTapArea>(static_cast<KeloTapArea*>(heads[1]),
                                                                  [&] { page->resp()->fetch(); }, answered());
    EXPECT_TRUE(pressed.kept) << "the header cell was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(navigator->alerts.size(), 1) << "the tip opens once";
    closeDialogs();
    ASSERT_TRUE(table) << "the table was made anew";

    QScrollBar* sideways = table->horizontalArea()->horizontalScrollBar();
    // A scroll bar clamps values to its maximum, so with a shorter range the 200 set next would
    // not be reached and the comparison would prove little. The same goes for the 100 on the
    // vertical bar.
    ASSERT_GT(sideways->maximum(), 200);
    const test::Scrolled across = test::scrollThenReload(sideways, 200, [&] { page->resp()->fetch(); }, answered());
    ASSERT_TRUE(across.arrived);
    EXPECT_EQ(across.before, 200);
    EXPECT_EQ(across.after, across.before);
    auto* scroll = page->findChild<QScrollArea*>(u"groupPurchaseScroll"_s);
    ASSERT_TRUE(scroll);
    QScrollBar* down = scroll->verticalScrollBar();
    ASSERT_GT(down->maximum(), 100);
    const test::Scrolled scrolled = test::scrollThenReload(down, 100, [&] { page->resp()->fetch(); }, answered());
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.after, 100);
    EXPECT_EQ(page->table(), table.data()) << "the table was made anew";
    EXPECT_EQ(table->rowCount(), 25);
    // Row 1 is the first coupon. Row 0 would not do, since the total's sheet count is fixed at 2
    // in every answer.
    EXPECT_EQ(table->cellText(1, u"verifySheetNum"_s), QString::number(served)) << "the last answer's figures";

    // An open platform select stays open while another filter's answer comes.
    down->setValue(0);
    QPointer<QWidget> platform = page->findChild<KeloFormSelect*>(u"groupPurchasePlatform"_s);
    ASSERT_TRUE(platform);
    const bool stays = test::selectStaysOpen(
        platform, [&] { return platform && static_cast<KeloFormSelect*>(platform.data())->isOpen(); },
        [&] { page->req()->set(u"orderChannel"_s, 3); }, answered());
    EXPECT_TRUE(stays);
    ASSERT_TRUE(platform) << "the select was made anew";
    static_cast<KeloFormSelect*>(platform.data())->closeMenu();
    page->filter()->tapReset();
    ASSERT_TRUE(test::waitFor([&] { return !page->resp()->busy(); }));
    EXPECT_EQ(static_cast<KeloFormSelect*>(platform.data())->selected().value.toInt(), -1);

    // A new language reaches the report it shows, the comparison labels too.
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    EXPECT_EQ(finance_test::chineseOf(test::paintedTexts(page->filter())), QStringList{});
    // The texts are collected while the page is in English and compared only after the locale is
    // back to Chinese. The two coupon names are taken out first because they are data from the
    // answer and are not translated.
    const QStringList shown = test::paintedTexts(page);
    saveShot(u"finance_group_purchase_switched_en"_s);  // laid out in English without being reopened
    LocaleSettings::instance().setLocale(AppLocale::zh);
    QStringList left = finance_test::chineseOf(shown);
    left.removeAll(u"双人套餐"_s);
    left.removeAll(u"单人下午茶"_s);
    EXPECT_EQ(left, QStringList{});
}

TEST_F(GroupPurchaseTest, screenshots_of_the_report_and_its_empty_state) {
    backend.addRule({.path = kGroupPurchaseBillPath, .body = answer({coupon("双人套餐", 1), coupon("单人下午茶", 1)})});
    inBothLanguages(u"finance_group_purchase"_s, [&] {
        GroupPurchaseReconciliation* page = open();
        // The platform select fits beside Reset, not cut at the strip's end.
        QCoreApplication::processEvents();
        EXPECT_EQ(finance_test::outsideWidthOf(page->filter()->strip()->viewport()), QStringList{});
    });
    // The rule with two coupons is dropped so that the next pages get an answer with an empty
    // list.
    backend.clearRules();
    backend.addRule({.path = kGroupPurchaseBillPath, .body = answer({})});
    inBothLanguages(u"finance_group_purchase_empty"_s, [&] { open(); });
    // A column's tip in its own dialog (160 high for a short tip, 220 for a long one).
    for (int column : {1, 3}) {
        inBothLanguages(u"finance_group_purchase_tip_%1"_s.arg(column), [&] {
            // The dialog opened in the previous language or for the previous column has to go
            // first, or it would still be up when this header is tapped.
            closeDialogs();
            GroupPurchaseReconciliation* page = open();
            navigator->alerts.clear();
            const QList<QWidget*> heads = page->table()->findChildren<QWidget*>(u"groupPurchaseHeader"_s);
            ASSERT_GT(heads.size(), column);
            test::tap(heads[column]);
            ASSERT_EQ(navigator->alerts.size(), 1) << heads[column]->isVisible() << " " << heads[column]->width()
                                                   << " " << (Global::navigator() == navigator.get());
            // The expected height is worked out from the content that was really shown, so the
            // check holds in both languages, where the same tip may differ in length.
            EXPECT_EQ(navigator->alerts[0].height, GroupPurchaseReconciliation::tipHeight(navigator->alerts[0].content));
            drawLastAlert(page);
        });
    }
    closeDialogs();
}
