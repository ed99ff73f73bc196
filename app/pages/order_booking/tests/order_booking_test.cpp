// The goods-booking list against the fixture back-end.
#include "order_list_test_support.h"

#include "i18n/locale_settings.h"
#include "pages/order/list/order_search.h"
#include "pages/order_booking/order_booking_ls.h"
#include "support/cashier.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_keyboard.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_text_field.h"

using namespace kelo;
using namespace order_list_test;
using namespace Qt::StringLiterals;

namespace {

// Adds the booking route and a paged back-end answer to the shared order page fixture.
class OrderBookingTest : public OrderPageTest {
protected:
    // Only the booking route is built here, with the navigator as its parent; another route falls
    // through to the base fixture, so pages opened from the list still resolve.
    QWidget* buildRoute(const QString& route, const QVariant& args) override {
        if (route == u"/order-booking") return new OrderBookingLs(args, navigator.get());
        return OrderPageTest::buildRoute(route, args);
    }
    // Forty booking orders, twenty a page, the page asked answered.
    void answerTwoPages() {
        backend.addRule({.method = "GET", .path = kListPath, .respond = [](const fixture::RecordedRequest& r) {
                             // A request without a page parameter counts as page 1, so the first
                             // load is answered whether or not it names its page.
                             const int page = r.queryValue(u"page").value_or(u"1"_s).toInt();
                             QList<OrderListItem> rows;
                             for (int i = 1; i <= 20; ++i) {
                                 // Numbers run on across pages: page 1 gives 1 to 20, page 2 gives
                                 // (2 - 1) * 20 + 1 = 21 to 40, so no row of the second page
                                 // repeats one of the first.
                                 OrderListItem row = orderRow((page - 1) * 20 + i);
                                 row.isGoodsBooking = 1;
                                 row.goodsBookingDate = QStringLiteral("2026-12-20");
                                 row.goodsBookingTimeInterval = QStringLiteral("10:00-12:00");
                                 rows << row;
                             }
                             // The total of 40 goes with 20 rows a page, which leaves one more
                             // page to load after the first.
                             return fixture::FixtureReply{.body = listReply(rows, 40)};
                         }});
    }
    static QStringList tabTexts(OrderFilter* f) {
        QStringList out;
        for (KeloButton* b : f->tabs()) out << b->text();
        return out;
    }
};

TEST_F(OrderBookingTest, shows_booking_orders_of_every_type_by_business_date) {
    answerList(listReply({orderRow(1)}, 1));
    auto* page = open<OrderBookingLs>(QStringLiteral("/order-booking"));
    ASSERT_NE(page, nullptr);
    // lastParam reads the latest list request, so these checks prove what was sent to the back-end
    // and not merely what the request object holds.
    EXPECT_EQ(lastParam("isGoodsBooking"), QStringLiteral("1"));
    EXPECT_EQ(lastParam("orderType"), QStringLiteral("-999"));
    EXPECT_EQ(lastParam("timeType"), QStringLiteral("5"));
    EXPECT_EQ(lastParam("areaCodeId"), QStringLiteral("<absent>"));
    EXPECT_EQ(tabTexts(page->filter()), (QStringList{"全部", "自提", "外卖"}));
    EXPECT_EQ(page->filter()->controlKeys(), (QStringList{"orderStatus0", "abnormalType", "calendar"}));
    EXPECT_TRUE(page->list()->showsBanner());
}

TEST_F(OrderBookingTest, an_order_number_fills_the_search_and_loads_once) {
    answerList(listReply({orderRow(1)}, 1));
    open<OrderBookingLs>(QStringLiteral("/order-booking"),
                         QVariantMap{{QStringLiteral("orderNoMobile"), QStringLiteral("2026121700001")}});
    settle();
    // The arguments are written without a fetch, so opening with an order number must cost one
    // request; a second would mean the page loaded once before the number was in place.
    EXPECT_EQ(listRequests().size(), 1);
    EXPECT_EQ(lastParam("orderNoMobile"), QStringLiteral("2026121700001"));
}

TEST_F(OrderBookingTest, the_notice_counts_booking_orders_and_keeps_them_after_leaving) {
    answerList(listReply({}, 0));
    auto* page = open<OrderBookingLs>(QStringLiteral("/order-booking"));
    ASSERT_NE(page->filter()->notice(), nullptr);
    // The two counters get different values so the check can tell them apart: a notice reading the
    // general counter would show 7 here, not 2.
    global()->goodsBookingCount = 2;
    global()->noticeNewOrderCount = 7;
    EXPECT_EQ(page->filter()->notice()->count(), 2);
    navigator->pop();
    // Pending deletions are run before the counters are read, so whatever the page does on its way
    // out has already happened. Leaving must clear the general counter yet keep the booking count.
    test::flushDeletes();
    EXPECT_EQ(global()->goodsBookingCount, 2);
    EXPECT_EQ(global()->noticeNewOrderCount, 0);
}

TEST_F(OrderBookingTest, only_the_booking_drawers_open) {
    answerList(listReply({orderRow(1)}, 1));
    auto* page = open<OrderBookingLs>(QStringLiteral("/order-booking"));
    struct Case {
        const char* key;
        bool opens;
    };
    // The first four keys are those the booking page hands to its frame; the last three are left
    // out there and must leave the scaffold without a drawer.
    for (const Case& c : {Case{"log", true}, Case{"refund", true}, Case{"delivery", true}, Case{"express", true},
                          Case{"refundApply", false}, Case{"thirdDelivery", false}, Case{"addressEditor", false}}) {
        page->scaffold()->closeEndDrawer();
        // The drawer of the case before is removed first; otherwise a key that opens nothing would
        // still find the old drawer and look as if it had opened one.
        page->scaffold()->setEndDrawer(nullptr);
        page->holders()->drawerKey()->setState(QString::fromLatin1(c.key));
        EXPECT_EQ(page->scaffold()->endDrawer() != nullptr, c.opens) << c.key;
        // Emptying the key makes the next case a real change of state, starting from no drawer
        // chosen.
        page->holders()->drawerKey()->setState(QString());
    }
}

// The booking list scrolled down when its next page comes and a new booking
// is counted by a push: the cards stay where the cashier scrolled them.
TEST_F(OrderBookingTest, the_list_keeps_its_place_while_a_page_and_a_new_booking_arrive) {
    answerTwoPages();
    auto* page = open<OrderBookingLs>(QStringLiteral("/order-booking"));
    ASSERT_NE(page, nullptr);
    OrderListRp* list = page->holders()->list();
    // Both the list and the detail beside it must be finished, so that no late answer from opening
    // the page mixes with the scrolling measured below.
    ASSERT_TRUE(test::waitFor([&] { return list->state().size() == 20 && !page->holders()->detail()->loading(); }));
    settle();
    QScrollBar* bar = page->list()->listView()->scrollController();
    // A scroll bar clamps its value to its maximum, so a shorter list could never stand at 600 and
    // the checks below would measure nothing.
    ASSERT_GT(bar->maximum(), 600);
    // The second page is asked for directly, and counts as arrived only when 40 rows are there and
    // loading has ended.
    const test::Scrolled paged = test::scrollThenReload(bar, 600, [&] { (void)list->fetch(); },
                                                        [&] { return list->state().size() == 40 && !list->loading(); });
    ASSERT_TRUE(paged.arrived) << "the second page";
    EXPECT_EQ(paged.before, 600);
    EXPECT_EQ(paged.after, 600) << "the next page moved the list";
    // The start moves to 900 so that this part has its own position to keep. The counter is a
    // plain value, so changed() is emitted by hand to make the page react as it would to a push.
    const test::Scrolled pushed = test::scrollThenReload(bar, 900, [&] {
        global()->goodsBookingCount = 3;
        emit global()->changed();
    }, [&] { return page->filter()->notice()->count() == 3; });
    ASSERT_TRUE(pushed.arrived);
    EXPECT_EQ(pushed.after, 900) << "a new booking moved the list";
}

// The first page of bookings comes late: a status select opened meanwhile
// stays open when it arrives.
TEST_F(OrderBookingTest, an_open_select_stays_while_the_first_page_arrives) {
    answerList(listReply({orderRow(1)}, 1, 0, Json::array({Json::object({{"name", "现金"}, {"payType", 4}})})),
               std::chrono::milliseconds(1500));
    auto* page = open<OrderBookingLs>(QStringLiteral("/order-booking"));
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->holders()->list()->state().isEmpty()) << "the first page is still on its way";
    // A QPointer turns null when the select is destroyed, so the checks below can ask whether it
    // is still open without touching a deleted widget.
    QPointer<KeloFormSelect> select = qobject_cast<KeloFormSelect*>(page->filter()->control(QStringLiteral("orderStatus0")));
    ASSERT_NE(select, nullptr);
    EXPECT_TRUE(test::selectStaysOpen(
        select, [&] { return select && select->isOpen(); }, {},
        [&] { return !page->holders()->list()->state().isEmpty() && !page->holders()->list()->loading(); }));
    // Comparing pointers catches a filter bar that was rebuilt: a new select under the same key
    // would be another object, even if it looked alike.
    EXPECT_EQ(page->filter()->control(QStringLiteral("orderStatus0")), select.data());
    if (select) select->closeMenu();
}

// An order number typed on the booking list's search sheet while the list
// answers a new status, a new booking is counted and the language changes:
// the keyboard keeps the focus and every digit.
TEST_F(OrderBookingTest, the_search_sheet_takes_every_key_while_the_list_answers) {
    answerTwoPages();
    auto* page = open<OrderBookingLs>(QStringLiteral("/order-booking"));
    ASSERT_NE(page, nullptr);
    page->filter()->openSearch();
    settle();
    auto* sheet = qobject_cast<OrderSearchKeyboard*>(navigator->topRoute());
    ASSERT_NE(sheet, nullptr);
    const QPointer<KeloKeyboard> keyboard = sheet->keyboard();
    // One step for each digit of "2026", picked by the key's index, so the array must hold as many
    // entries as the text has characters. The last step does nothing.
    const std::function<void()> between[] = {
        [&] {
            // The count is taken before the status changes, so the wait can end only on a request
            // sent after it, once the list has stopped loading. A failed ASSERT in here leaves
            // just this lambda, not the test.
            const qsizetype before = listRequests().size();
            page->holders()->req()->set(QStringLiteral("state"), 40);
            ASSERT_TRUE(test::waitFor([&] { return listRequests().size() > before && !page->holders()->list()->loading(); }));
        },
        [&] {
            global()->goodsBookingCount = 1;
            emit global()->changed();
        },
        [&] { LocaleSettings::instance().setLocale(AppLocale::en); },
        [] {},
    };
    const test::Typed typed = test::typeWhileBusy(keyboard->field(), QStringLiteral("2026"), [&](int key) { between[key](); });
    EXPECT_TRUE(typed.focusKept) << "lost after key " << typed.lostAt;
    ASSERT_FALSE(keyboard.isNull()) << "the keyboard was made anew";
    EXPECT_EQ(keyboard->text(), QStringLiteral("2026"));
    sheet->search(keyboard->text());
    ASSERT_TRUE(test::waitFor([&] { return lastParam("orderKeyword") == u"2026"; }));
    // The search adds its keyword to the booking request; losing the flag would widen the search
    // to orders that are not bookings.
    EXPECT_EQ(lastParam("isGoodsBooking"), QStringLiteral("1"));
}

TEST_F(OrderBookingTest, screenshots_of_the_booking_list) {
    QList<OrderListItem> rows = sampleRows();
    for (auto& r : rows) {
        r.isGoodsBooking = 1;
        r.goodsBookingDate = QStringLiteral("2026-12-20");
        r.goodsBookingTimeInterval = QStringLiteral("10:00-12:00");
    }
    shootBothLanguages(QStringLiteral("order_booking"), [&] {
        // Rules are cleared and added again on each call, so a pass starts from the same answers
        // and not from those left behind by an earlier one.
        backend.clearRules();
        answerSideRules();
        // The total equals the number of rows, so the list is complete with one page and no
        // loading row waits in the picture.
        answerList(listReply(rows, rows.size()));
        auto* page = open<OrderBookingLs>(QStringLiteral("/order-booking"));
        ASSERT_NE(page, nullptr);
        EXPECT_NE(page->list()->rowFor(rows.first().id), nullptr) << "the first booking's card";
        EXPECT_TRUE(page->list()->showsBanner());
        EXPECT_TRUE(test::showsText(page, u"10:00-12:00"_s)) << "the booked time of the rows";
    }, [&] { navigator->pop(); });
}

}  // namespace
