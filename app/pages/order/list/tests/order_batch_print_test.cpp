// The batch print banner and page against the fixture back-end.
#include "order_list_test_support.h"

#include "support/cashier.h"

#include "pages/order/print/order_print_dialog.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_table.h"

using namespace kelo;
using namespace order_list_test;

namespace {

// Checks the batch print banner and page against canned back-end replies. The shared path runs
// through openBatch, which queues a list reply, opens the page with a query and waits for the load
// to end, so that a test starts from settled rows. From there the tests untick rows, open the
// print dialog or call print, then compare the selection, the button state and the body that was
// posted. Replies have to be queued before the page is opened, because opening it starts the load.
class OrderBatchPrintTest : public OrderPageTest {
protected:
    // Queues the rows with their own number as the total, then opens the page. The wait uses
    // EXPECT because a gtest ASSERT cannot return from a function that has a result. Testing page
    // first in the condition turns a failed open into a timeout instead of a null access.
    OrderBatchPrintLs* openBatch(const QList<OrderListItem>& rows, const OrderListReq& query) {
        answerList(listReply(rows, rows.size()));
        auto* page = open<OrderBatchPrintLs>(QStringLiteral("/order-batch-print"), QVariant::fromValue(query));
        EXPECT_TRUE(test::waitFor([&] { return page && !page->isLoading(); }));
        settle();
        return page;
    }
    // Builds the request through OrderListReqRp and then overrides the span and the page. Page 3
    // is set on purpose: the page under test must send 1 whatever the incoming query says.
    static OrderListReq query(const QDate& first, const QDate& last) {
        OrderListReqRp rp(77, QDateTime(first, QTime(8, 0)));
        OrderListReq q = rp.current();
        q.timeSpan = QList<QDateTime>{QDateTime(first, QTime(8, 0)), QDateTime(last, QTime(8, 0))};
        q.page = 3;
        return q;
    }
    // Gives an empty Json when nothing was posted, so the checks on the body fail without calling
    // last() on an empty list.
    Json lastPrintBody() const {
        const auto sent = backend.requestsTo(kBatchPrintPath);
        return sent.isEmpty() ? Json() : Json::parse(sent.last().body).value();
    }
};

TEST_F(OrderBatchPrintTest, the_banner_names_the_time_type_and_opens_the_page_with_a_copy) {
    struct Case {
        qint64 timeType;
        const char* label;
    };
    // Types 5 and 7 share one label. The text is label, full-width colon and date, and an empty
    // query is enough because the link is not used here.
    for (const Case& c : {Case{1, "下单时间"}, Case{2, "支付时间"}, Case{3, "退款时间"}, Case{4, "预约时间"},
                          Case{5, "营业日期"}, Case{7, "营业日期"}})
        EXPECT_EQ(OrderBatchPrintBanner(c.timeType, QStringLiteral("2026-12-17"), OrderListReq{}).text(),
                  QString::fromUtf8(c.label) + QStringLiteral("：2026-12-17"));
    answerList(listReply({}, 0));
    OrderBatchPrintBanner banner(5, QStringLiteral("2026-12-17"), query(QDate(2026, 12, 17), QDate(2026, 12, 17)));
    // Calls tapped() directly, so the banner needs neither a window nor a layout to be tapped.
    banner.link()->tapped();
    ASSERT_TRUE(test::waitFor([&] { return navigator->pushed.contains(QStringLiteral("/order-batch-print")); }));
}

TEST_F(OrderBatchPrintTest, loads_the_first_day_silently_and_chooses_every_row) {
    QList<OrderListItem> rows = {orderRow(11), orderRow(12), orderRow(13)};
    // Row 1 is the one pay-later order. The dialog must lack prePrint while row 1 is out of the
    // selection and offer it once the row is back.
    rows[1].isAfterPay = true;
    OrderBatchPrintLs* page = openBatch(rows, query(QDate(2026, 12, 1), QDate(2026, 12, 3)));
    // The incoming query asks for page 3 of 1 to 3 December. The request has to go out as page 1
    // of 1 December with a page size large enough for the whole day.
    EXPECT_EQ(lastParam("pageSize"), QStringLiteral("9999999"));
    EXPECT_EQ(lastParam("page"), QStringLiteral("1"));
    EXPECT_EQ(lastParam("time"), QStringLiteral(R"(["2026-12-01", "2026-12-01"])")) << "the first day only";
    EXPECT_EQ(page->selection(), (QList<int>{0, 1, 2}));
    EXPECT_EQ(page->selectedText(), QStringLiteral("已选择：3个订单"));
    EXPECT_FALSE(page->printButton()->isButtonDisabled());
    EXPECT_EQ(page->printButton()->size(), QSize(114, 44));
    // Two rows out, the first of them back: it comes last.
    page->toggleRow(0);
    page->toggleRow(1);
    page->toggleRow(0);
    // The selection keeps the order of ticking and is not sorted by row: 0,1,2 becomes 1,2, then
    // 2, then 2,0.
    EXPECT_EQ(page->selection(), (QList<int>{2, 0}));
    page->openPrintDialog();
    auto* dialog = qobject_cast<OrderPrintDialog*>(navigator->topRoute());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->setDefaultButton(), nullptr);
    EXPECT_FALSE(dialog->shownKeys().contains(QStringLiteral("prePrint"))) << "no pay-later order chosen";
    navigator->pop();
    page->toggleRow(1);
    page->openPrintDialog();
    dialog = qobject_cast<OrderPrintDialog*>(navigator->topRoute());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->shownKeys().contains(QStringLiteral("prePrint")));
    navigator->pop();
}

TEST_F(OrderBatchPrintTest, prints_the_choice_once_at_a_time_with_the_equipment_id) {
    // The delayed answer keeps the first print running while the second call and the isPrinting
    // check happen.
    backend.addRule({.method = "POST", .path = kBatchPrintPath, .body = Json::object({{"code", 0}, {"msg", "ok"}}),
                     .delay = std::chrono::milliseconds(200)});
    OrderBatchPrintLs* page = openBatch({orderRow(11), orderRow(12)}, query(QDate(2026, 12, 1), QDate(2026, 12, 1)));
    Json::Object choice = initialOrderPrintChoice();
    // The ids are given in the reverse of the row order, so the body check proves that the choice
    // is sent as it stands and is not rebuilt from the page's rows.
    setOrderPrintFlag(choice, QStringLiteral("orderIds"), Json(Json::Array{Json(qint64(12)), Json(qint64(11))}));
    page->print(choice);
    page->print(choice);
    EXPECT_TRUE(page->isPrinting());
    ASSERT_TRUE(test::waitFor([&] { return !page->isPrinting(); }));
    EXPECT_EQ(backend.requestsTo(kBatchPrintPath).size(), 1) << "a second print while one runs sends nothing";
    const Json body = lastPrintBody();
    EXPECT_EQ(body[u"id"].toInt(), 0);
    EXPECT_EQ(Json::write(body[u"orderIds"]), QByteArray("[12,11]"));
    // Checks that the key is present and leaves its value open.
    ASSERT_NE(body.find(u"cashierEquipmentId"), nullptr);
    ASSERT_TRUE(test::waitFor([&] { return navigator->overlay()->toastText() == t().order.operator_.printCommandSent; }));
}

// Scrolled down a long day, the cashier unticks an order on screen and
// prints: the tick and the print's answer keep the rows and the place.
TEST_F(OrderBatchPrintTest, a_tick_and_a_print_keep_the_rows_where_they_were_scrolled) {
    backend.addRule({.method = "POST", .path = kBatchPrintPath, .body = Json::object({{"code", 0}, {"msg", "ok"}}),
                     .delay = std::chrono::milliseconds(200)});
    QList<OrderListItem> rows;
    // Forty rows make the table long enough to scroll past 600, which the assertion on the bar's
    // maximum confirms before the test relies on it.
    for (int i = 0; i < 40; ++i) rows.append(orderRow(100 + i));
    OrderBatchPrintLs* page = openBatch(rows, query(QDate(2026, 12, 1), QDate(2026, 12, 1)));
    QScrollBar* bar = page->table()->scrollController();
    ASSERT_NE(bar, nullptr);
    ASSERT_GT(bar->maximum(), 600);
    QPointer<QWidget> row;
    int ticked = -1;
    const test::Scrolled scrolled = test::scrollThenReload(
        bar, 600,
        [&] {
            for (int i = 0; i < page->table()->rowCount() && !row; ++i) {
                QWidget* w = page->table()->rowWidget(i);
                // A negative y means that the row's top lies above the visible body. Skipping such
                // rows leaves the first one whose checkbox can be tapped on screen.
                if (!w || !w->isVisible() || w->mapTo(page->table()->body(), QPoint()).y() < 0) continue;
                row = w;
                ticked = i;
            }
            ASSERT_TRUE(row);
            auto* box = row->findChild<KeloCheckbox*>();
            ASSERT_NE(box, nullptr);
            test::tapThroughWindow(box);
            page->print(initialOrderPrintChoice());
        },
        [&] { return !page->isPrinting(); });
    EXPECT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.after, scrolled.before);
    // The QPointer turns null if the row widget is destroyed, which is how a rebuild of the rows
    // shows up even when the scroll position happens to match.
    EXPECT_FALSE(row.isNull()) << "the tick made the rows anew";
    // All 40 rows start chosen, so one tick leaves 39.
    EXPECT_EQ(page->selection().size(), 39);
    EXPECT_FALSE(page->selection().contains(ticked));
}

TEST_F(OrderBatchPrintTest, an_empty_day_ticks_the_header_and_disables_printing) {
    OrderBatchPrintLs* page = openBatch({}, query(QDate(2026, 12, 1), QDate(2026, 12, 1)));
    EXPECT_TRUE(page->orders().isEmpty());
    EXPECT_EQ(page->selectedText(), QStringLiteral("已选择：0个订单"));
    EXPECT_TRUE(page->printButton()->isButtonDisabled());
    ASSERT_NE(page->table(), nullptr);
    // With no rows the header still reads as ticked, although nothing is chosen. A table without a
    // header checkbox skips this check.
    if (KeloCheckbox* box = page->table()->headerCheckbox()) {
        EXPECT_TRUE(box->isChecked());
    }
}

TEST_F(OrderBatchPrintTest, screenshots_of_the_batch_page) {
    QList<OrderListItem> rows = {orderRow(11), orderRow(12), orderRow(13)};
    rows[0].takeType = 1;
    rows[0].bookTime = QStringLiteral("2026-12-01 12:00");
    rows[1].isGoodsBooking = 1;
    rows[1].goodsBookingDate = QStringLiteral("2026-12-03");
    rows[1].goodsBookingTimeInterval = QStringLiteral("10:00-12:00");
    shootBothLanguages(QStringLiteral("order_batch_print"), [&] {
        // The steps run once per language, so the rules of the previous run are cleared first. The
        // side replies are put back before openBatch adds the list reply.
        backend.clearRules();
        answerSideRules();
        OrderBatchPrintLs* page = openBatch(rows, query(QDate(2026, 12, 1), QDate(2026, 12, 1)));
        page->toggleRow(2);
        // Two of the three rows chosen, and the count says so.
        EXPECT_EQ(page->selection(), (QList<int>{0, 1}));
        EXPECT_TRUE(page->selectedText().contains(u'2')) << page->selectedText().toStdString();
        EXPECT_TRUE(test::showsText(page, page->selectedText()));
        EXPECT_FALSE(page->printButton()->isButtonDisabled());
    }, [&] { navigator->pop(); });
}

}  // namespace
