// The order centre page and its list column against the fixture back-end.
#include "order_list_test_support.h"

#include "support/cashier.h"

#include "pages/order/detail/order_child_page_drawer.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/order/dialogs/order_nullify_dialog.h"
#include "pages/order/widgets/operator/order_operator.h"
#include "pages/order/print/order_print_dialog.h"
#include "widgets/business/small_business_widgets.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_image.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_scaffold.h"

#include <QBuffer>
#include <QSignalSpy>
#include <QScrollBar>

using namespace kelo;
using namespace order_list_test;

using namespace Qt::StringLiterals;

namespace {

// Helpers shared by the tests below. The fixture replies have to be registered before a page is
// pushed, because the page sends its first list request as it opens.
class OrderListPageTest : public OrderPageTest {
protected:
    // Registers the reply on both list paths, then opens the page and returns once the first load
    // has had time to show. `count` is the total the back-end reports and is independent of how
    // many rows are sent; the result is null if another page type came up.
    OrderLs* openList(const QList<OrderListItem>& rows, qint64 count, const QVariant& args = {}) {
        answerList(listReply(rows, count));
        return open<OrderLs>(QStringLiteral("/order-list"), args);
    }
    // Gives null when the column has no row for `id`. Look the card up again after a reload or a
    // tap instead of keeping the pointer, since rows can be rebuilt.
    static OrderItemCard* card(OrderLs* page, qint64 id) {
        OrderSwipeRow* row = page->list()->rowFor(id);
        return row ? row->card() : nullptr;
    }
};

TEST_F(OrderListPageTest, opens_on_todays_orders_and_selects_the_first_one) {
    OrderLs* page = openList(sampleRows(), 5);
    ASSERT_NE(page, nullptr);
    // The store id comes from the preference file, where SetUp stored 77 under KELO_STORE_ID.
    EXPECT_EQ(lastParam("storeId"), QStringLiteral("77"));
    EXPECT_EQ(lastParam("page"), QStringLiteral("1"));
    EXPECT_EQ(lastParam("timeType"), QStringLiteral("5"));
    EXPECT_EQ(lastParam("orderType"), QStringLiteral("-999"));
    EXPECT_EQ(page->holders()->detail()->orderId(), 70001);
    ASSERT_NE(card(page, 70001), nullptr);
    EXPECT_TRUE(card(page, 70001)->isSelected());
    // The card is 336 wide in a column of 360, which leaves 24 pixels beside it. The same 336 is
    // the base of the swipe action's width further down.
    EXPECT_EQ(card(page, 70001)->size(), QSize(336, 127));
    EXPECT_EQ(card(page, 70001)->borderColor(), QColor(0x53, 0x69, 0xF8));
    EXPECT_EQ(card(page, 70001)->fillColor(), QColor(0xF6, 0xF7, 0xFF));
    ASSERT_NE(card(page, 70002), nullptr);
    EXPECT_EQ(card(page, 70002)->borderColor(), QColor(0xE5, 0xE6, 0xEB));
    EXPECT_EQ(page->list()->width(), 360);
    // A tap selects another order once the first order's detail has arrived
    // (a tap while a detail loads is ignored).
    ASSERT_TRUE(test::waitFor([&] { return !page->holders()->detail()->loading(); }));
    tapNow(card(page, 70002));
    // The detail takes the new id within the tap itself, so it is read at once. The card's
    // selected look may follow later, which is why the next check polls and fetches the card anew
    // on each try.
    EXPECT_EQ(page->holders()->detail()->orderId(), 70002);
    ASSERT_TRUE(test::waitFor([&] { return card(page, 70002) && card(page, 70002)->isSelected(); }));
    // Five rows were loaded against a reported count of 5, so no further page is left and the
    // footer says so.
    EXPECT_EQ(page->list()->footerText(), QStringLiteral("没有更多了"));
}

TEST_F(OrderListPageTest, the_detail_drawer_keys_open_their_drawers) {
    OrderLs* page = openList(sampleRows(), 5);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return !page->holders()->detail()->loading(); }));
    struct Case {
        QStringView key;
        const char* cls;
    };
    // className() gives the qualified name of the most derived class that has its own Q_OBJECT. A
    // drawer without that macro would report its base class and fail here even if the right one
    // was opened.
    for (const Case& c : {Case{orderDrawerKey::delivery, "kelo::DeliveryInfoDrawer"},
                          Case{orderDrawerKey::addressEditor, "kelo::OrderAddressEditorDrawer"},
                          Case{orderDrawerKey::express, "kelo::ExpressInfoDrawer"},
                          Case{orderDrawerKey::thirdDelivery, "kelo::ThirdDeliveryInfoDrawer"},
                          Case{orderDrawerKey::log, "kelo::OrderOperateLogDrawer"}}) {
        page->holders()->drawerKey()->open(c.key);
        ASSERT_NE(page->scaffold()->endDrawer(), nullptr) << c.cls;
        EXPECT_STREQ(page->scaffold()->endDrawer()->metaObject()->className(), c.cls);
        // Closed after each case so that the next key starts from a shut drawer and cannot pass on
        // the one before it.
        page->scaffold()->closeEndDrawer();
    }
}

TEST_F(OrderListPageTest, permissions_and_arguments_choose_store_or_mall_orders) {
    struct Case {
        QStringList perms;
        QVariant args;
        const char* isShop;
        const char* timeType;
    };
    const QVariantMap mall{{QStringLiteral("isShop"), true}};
    // With one permission the permission decides: mall only gives isShop 1 without being asked,
    // and store only gives 0 although the argument asks for the mall. With both, the argument
    // decides. The time type follows that choice, 1 for the mall and 5 for the store, unless an
    // argument names one, as the 3 in the last case does.
    const QList<Case> cases = {
        {{QStringLiteral("CheckstandOrderMall.view")}, {}, "1", "1"},
        {{QStringLiteral("CheckstandOrder.view")}, mall, "0", "5"},
        {kAllPermissions, mall, "1", "1"},
        {kAllPermissions, QVariantMap{{QStringLiteral("timeType"), 3}}, "0", "3"},
    };
    // One registration serves the whole loop, as it covers both list paths and the cases need not
    // know which one their page asks.
    answerList(listReply({}, 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.perms.join(u',').toStdString());
        // Has to come before the page is opened, since the checks read the request the page sends
        // while opening.
        setPermissions(c.perms);
        open<OrderLs>(QStringLiteral("/order-list"), c.args);
        EXPECT_EQ(lastParam("isShop"), QLatin1StringView(c.isShop));
        EXPECT_EQ(lastParam("timeType"), QLatin1StringView(c.timeType));
        EXPECT_EQ(lastParam("orderType"), QStringLiteral("-999"));
        // The page is taken down before the next case because lastParam() reads the latest list
        // request of any page, so one left alive could answer for its successor.
        navigator->pop();
        test::flushDeletes();
    }
}

TEST_F(OrderListPageTest, an_order_number_argument_searches_it_in_one_load) {
    answerList(listReply({orderRow(1)}, 1));
    // Both ends of the span are midnight of the same day. The time text still covers the whole
    // day: 2 November to 2 November becomes 00:00:00 up to 23:59:59.
    const QDateTime day(QDate(2026, 11, 2), QTime(0, 0));
    open<OrderLs>(QStringLiteral("/order-list"),
                  QVariantMap{{QStringLiteral("orderNoMobile"), QStringLiteral("202611020001")},
                              {QStringLiteral("time"), orderListTimeText(day.date(), day.date())},
                              {QStringLiteral("timeSpan"), QVariantList{day, day}},
                              {QStringLiteral("timeType"), 1}});
    // A second wait on top of the one in open(), so that an extra request, sent for instance
    // because the arguments were applied one after another, would be counted below.
    settle();
    EXPECT_EQ(listRequests().size(), 1);
    EXPECT_EQ(lastParam("orderNoMobile"), QStringLiteral("202611020001"));
    // Compared as exact text, including the space after the comma, because the range travels as
    // one string parameter.
    EXPECT_EQ(lastParam("time"), QStringLiteral(R"(["2026-11-02 00:00:00", "2026-11-02 23:59:59"])"));
}

TEST_F(OrderListPageTest, the_batch_banner_shows_for_a_one_day_range_only) {
    OrderLs* page = openList({orderRow(1)}, 1);
    EXPECT_TRUE(page->list()->showsBanner());
    // The list knows that it wants a banner before the widget need exist, so the widget is waited
    // for.
    ASSERT_TRUE(test::waitFor([&] { return page->findChild<OrderBatchPrintBanner*>() != nullptr; }));
    // The first five characters are the label with its full-width colon; what follows depends on
    // the day the test runs and is left out of the comparison.
    EXPECT_EQ(page->findChild<OrderBatchPrintBanner*>()->text().left(5), QStringLiteral("营业日期："));
    navigator->pop();
    // The first page is gone after this, so `page` must not be used until it is assigned again.
    test::flushDeletes();
    // 2 and 3 November are two different days, the shortest range that has to go without the
    // banner.
    const QDateTime a(QDate(2026, 11, 2), QTime(0, 0)), b(QDate(2026, 11, 3), QTime(0, 0));
    page = open<OrderLs>(QStringLiteral("/order-list"), QVariantMap{{QStringLiteral("timeSpan"), QVariantList{a, b}}});
    EXPECT_FALSE(page->list()->showsBanner());
    EXPECT_EQ(page->findChild<OrderBatchPrintBanner*>(), nullptr);
}

TEST_F(OrderListPageTest, an_empty_day_shows_the_empty_picture) {
    OrderLs* page = openList({}, 0);
    // isVisible() is true only if every ancestor is shown too, so this check depends on the window
    // that SetUp puts on the screen.
    EXPECT_TRUE(page->list()->emptyView()->isVisible());
    EXPECT_FALSE(page->list()->listView()->isVisible());
    EXPECT_EQ(page->list()->emptyView()->text(), QStringLiteral("暂无订单"));
    EXPECT_EQ(page->list()->emptyView()->picture()->size(), QSize(90, 100));
    // With no rows there is no first order to select, and the detail keeps the id 0, which stands
    // for no order.
    EXPECT_EQ(page->holders()->detail()->orderId(), 0);
}

TEST_F(OrderListPageTest, reason_texts_follow_their_order) {
    struct Case {
        std::optional<qint64> abnormal;
        qint64 reverse;
        qint64 platform;
        qint64 applyRefund;
        const char* expected;
    };
    // The first match wins. An abnormal type of 1 beats everything else set in the first case;
    // with 0 in its place the same row falls through to the reverse type and reads 旧单. The refund
    // request counts only together with platform 9: with platform 0 the last case ends at the
    // order's own reason text.
    for (const Case& c : {Case{1, 1, 9, 1, "退款中"}, Case{3, 0, 0, 0, "退款异常"}, Case{0, 1, 9, 1, "旧单"},
                          Case{std::nullopt, 2, 0, 0, "新单"}, Case{0, 0, 9, 1, "申请退款"}, Case{0, 0, 0, 1, "原因"}}) {
        OrderListItem row = orderRow(1);
        row.abnormalType = c.abnormal;
        row.reverseCheckoutOrderType = c.reverse;
        row.vazovevSource = c.platform;
        row.vazovevOrderApplyRefund = c.applyRefund;
        // Set on every row, so a case that wrongly falls through all the special texts shows this
        // one and fails.
        row.stateReasonText = QStringLiteral("原因");
        // The expected texts are UTF-8 literals; a Latin-1 conversion would garble the Chinese.
        EXPECT_EQ(orderReasonText(row), QString::fromUtf8(c.expected)) << c.expected;
    }
}

TEST_F(OrderListPageTest, the_void_action_only_where_an_order_may_be_voided) {
    struct Case {
        bool permission;
        qint64 state;
        qint64 canNullify;
        qint64 isNullify;
        // Optional because a missing platform differs from 0: the last case leaves it out and is
        // refused, while the first has 0 and is offered.
        std::optional<qint64> platform;
        bool offered;
    };
    // The first case meets every condition and the refused ones each spoil a single one:
    // permission, state 0, neither void flag set, platform 9, platform missing. The fifth case is
    // offered with canNullify 0 because isNullify is 1, so a voided order keeps its action.
    for (const Case& c : {Case{true, 20, 1, 0, 0, true}, Case{false, 20, 1, 0, 0, false}, Case{true, 0, 1, 0, 0, false},
                          Case{true, 20, 0, 0, 0, false}, Case{true, 20, 0, 1, 0, true},
                          Case{true, 20, 1, 0, 9, false}, Case{true, 20, 1, 0, std::nullopt, false}}) {
        OrderListItem row = orderRow(1);
        row.state = c.state;
        row.canNullify = c.canNullify;
        row.isNullify = c.isNullify;
        row.vazovevSource = c.platform;
        EXPECT_EQ(orderCanOfferNullify(row, c.permission), c.offered)
            << c.permission << " " << c.state << " " << c.canNullify << " " << c.isNullify;
    }
}

TEST_F(OrderListPageTest, a_voided_order_is_marked_in_place_without_a_reload) {
    // The second row is voided from the start, which gives it an action as well, so two rows can
    // be swiped open against each other.
    OrderListItem done = orderRow(2);
    done.isNullify = 1;
    OrderLs* page = openList({orderRow(1), done}, 2);
    OrderSwipeRow* row = page->list()->rowFor(1);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->action(), nullptr);
    ASSERT_NE(page->list()->rowFor(2)->action(), nullptr) << "the grey Voided";
    row->setOpen(true);
    EXPECT_TRUE(row->isOpen());
    // The action takes 24 percent of the card's width in integer arithmetic: 336 * 24 / 100 is
    // 8064 / 100, so 80 pixels.
    EXPECT_EQ(row->action()->width(), 336 * 24 / 100);
    page->list()->rowFor(2)->setOpen(true);
    EXPECT_FALSE(row->isOpen()) << "one open row at a time";
    // Registered before the dialog is confirmed, since the confirmation sends the request at once.
    // Code 0 is the reply that lets the order be marked.
    backend.addRule({.method = "POST", .path = "api/order/v1/order/nullify",
                     .body = Json::object({{"code", 0}, {"msg", "ok"}})});
    // The argument is a position in the list, not an order id: position 0 holds order 1, which is
    // the id expected in the request body below.
    page->list()->nullifyRow(0);
    auto* dialog = qobject_cast<OrderNullifyDialog*>(navigator->topRoute());
    ASSERT_NE(dialog, nullptr);
    tapNow(dialog->footer()->confirmButton());
    // The mark is read from the list's state and not from a widget, so it is the stored row that
    // has changed.
    ASSERT_TRUE(test::waitFor([&] { return page->holders()->list()->state()[0].isNullify == 1; }));
    ASSERT_EQ(backend.requestsTo(u"api/order/v1/order/nullify").size(), 1);
    EXPECT_EQ(Json::parse(backend.requestsTo(u"api/order/v1/order/nullify").last().body).value()[u"id"].toInt(), 1);
    EXPECT_EQ(page->holders()->list()->state()[0].canNullify, 0);
    // The one request counted is the load that opened the page.
    EXPECT_EQ(listRequests().size(), 1) << "the list is not reloaded";
}

TEST_F(OrderListPageTest, an_open_row_slides_open_and_closes_when_the_list_moves) {
    // Twelve cards of 127 pixels come to at least 1524, well over the 700 of the window. The list
    // has to be taller than its view, or the scroll to 40 below would have nowhere to go and the
    // row would stay open.
    QList<OrderListItem> rows;
    for (int i = 1; i <= 12; ++i) rows << orderRow(i);
    OrderLs* page = openList(rows, 12);
    OrderSwipeRow* row = page->list()->rowFor(1);
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->action(), nullptr);
    row->setOpen(true);
    // The card moves left by the width of the action, hence the negative x below. The slide is
    // animated, so its end is waited for, while isOpen() changes at once.
    const int pane = row->width() * 24 / 100;
    EXPECT_TRUE(test::waitFor([&] { return row->card()->x() == -pane; })) << "slides to the action";
    page->list()->listView()->scrollController()->setValue(40);
    EXPECT_FALSE(row->isOpen()) << "closed by the scroll";
    EXPECT_TRUE(test::waitFor([&] { return row->card()->x() == 0; }));
}

// Holds the mouse button down on a card, lets a change of the list arrive, then releases. If the
// card were rebuilt in between, press and release would fall on different widgets and no tap would
// come of it.
TEST_F(OrderListPageTest, a_press_on_a_card_lands_while_a_reload_a_patch_or_a_new_query_arrives) {
    QList<OrderListItem> rows;
    for (int i = 1; i <= 6; ++i) rows << orderRow(i);
    OrderLs* page = openList(rows, 6);
    struct Case {
        const char* what;
        qint64 pressed;
        std::function<void()> arrive;
    };
    // Orders 2, 3 and 4 are pressed, not order 1, because a first page selects its first order by
    // itself. With 1 the final check on the detail could pass without any tap.
    const QList<Case> cases = {
        {"a reload of page one", 2, [&] { (void)page->holders()->list()->reFetch(); }},
        {"a patch of another order", 3, [&] { page->holders()->list()->orderUpdate(std::nullopt, 5, 40); }},
        {"a new query", 4, [&] { page->holders()->req()->set(QStringLiteral("state"), 40); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A tap while a detail loads is ignored, so the load left by the previous case has to end
        // first.
        ASSERT_TRUE(test::waitFor([&] { return !page->holders()->detail()->loading(); }));
        // A QPointer turns null when the card is deleted, so a rebuilt card shows up as a mismatch
        // below and not as a dangling pointer.
        QPointer<OrderItemCard> pressed = card(page, c.pressed);
        ASSERT_NE(pressed, nullptr);
        QWidget* top = pressed->window();
        const QPoint at = pressed->mapTo(top, pressed->rect().center());
        test::settleInput();
        // Sent to the window and not to the card, so that the ordinary mouse routing picks the
        // widget under the point, both for the press and for the release.
        QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, at);
        test::settleInput();
        // The spy is set up before the change is started, so a notification sent during the call
        // itself is counted. Without it the wait below could end before the request has even
        // begun, when nothing is loading yet.
        QSignalSpy arrived(page->holders()->list(), &Notifier::changed);
        c.arrive();
        // Until the answer of any request it made is shown (a first page
        // selects its first order: that detail too).
        ASSERT_TRUE(test::waitFor([&] {
            return !arrived.isEmpty() && !page->holders()->list()->loading() && !page->holders()->detail()->loading();
        }));
        test::settleInput();
        // Released at the same point as the press, since a shift could turn the tap into a drag.
        QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, at);
        test::settleInput();
        EXPECT_EQ(card(page, c.pressed), pressed.data()) << "the card under the finger is kept";
        EXPECT_EQ(page->holders()->detail()->orderId(), c.pressed) << "the press became a tap";
    }
}

TEST_F(OrderListPageTest, cards_show_codes_and_short_texts_whole) {
    OrderListItem pay = orderRow(1);
    pay.orderType = 3;
    pay.payCodeName = QStringLiteral("收款码A");
    OrderListItem mall = orderRow(2);
    mall.orderType = 4;
    mall.code = QString();
    OrderListItem shortTexts = orderRow(3);
    shortTexts.orderNo = QStringLiteral("123");
    shortTexts.createTime = QStringLiteral("10:00");
    // A copy that differs only in its code, so the difference in the number of texts can come only
    // from the code cell.
    OrderListItem mallWithCode = mall;
    mallWithCode.code = QStringLiteral("M1");
    OrderItemCard a(pay, false), b(mall, false), c(shortTexts, false), d(mallWithCode, false);
    EXPECT_EQ(a.texts().first(), QStringLiteral("收款码A"));
    EXPECT_EQ(d.texts().first(), QStringLiteral("M1"));
    EXPECT_EQ(b.texts().size(), d.texts().size() - 1) << "no code cell";
    // The order number and the time are shorter than usual ones; both have to come out whole, the
    // time after its two leading spaces.
    EXPECT_TRUE(c.texts().contains(QStringLiteral("单号：123")));
    EXPECT_TRUE(c.texts().contains(QStringLiteral("  10:00")));
    OrderListItem booked = orderRow(4);
    booked.takeType = 1;
    booked.bookTime = QStringLiteral("-");
    // A booking time too short to lose a year is shown unchanged. A full one loses it: 2026-12-17
    // 12:30:00 becomes 12-17 12:30:00.
    EXPECT_EQ(orderBookingLineText(booked), QStringLiteral("-"));
    booked.bookTime = QStringLiteral("2026-12-17 12:30:00");
    EXPECT_EQ(orderBookingLineText(booked), QStringLiteral("12-17 12:30:00"));
    // The goods booking takes precedence, although bookTime is still set: the date 2026-12-20
    // turns into 12/20 and the interval follows it.
    booked.isGoodsBooking = 1;
    booked.goodsBookingDate = QStringLiteral("2026-12-20");
    booked.goodsBookingTimeInterval = QStringLiteral("10:00-11:00");
    EXPECT_EQ(orderBookingLineText(booked), QStringLiteral("12/20 10:00-11:00"));
}

// An order reads what it was paid once it is paid; before that, what is
// due: a pay-later table's order being made (state 20) is not paid yet.
TEST_F(OrderListPageTest, a_card_reads_paid_only_for_a_paid_order_and_due_for_an_unpaid_one) {
    struct Case {
        const char* what;
        qint64 state;
        bool paid;
        QString label;
    } const cases[] = {
        {"a paid order being made", 20, true, QStringLiteral("支付金额：")},
        {"a pay-later order being made, unpaid", 20, false, QStringLiteral("应付金额：")},
        {"an order waiting for its payment", 0, false, QStringLiteral("应付金额：")},
        {"a completed order", 40, true, QStringLiteral("支付金额：")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrderListItem row = orderRow(1);
        row.state = c.state;
        // The first two cases share state 20 and differ only here, so a label chosen by state
        // would fail one of them.
        row.isPaid = c.paid;
        const OrderItemCard card(row, false);
        const QStringList texts = card.texts();
        EXPECT_TRUE(texts.contains(c.label)) << texts.join(u" | ").toStdString();
    }
}

TEST_F(OrderListPageTest, a_buyer_s_picture_is_fetched_once_and_drawn_round_in_place_of_the_default) {
    // A single flat colour survives any scaling, and PNG is lossless, so the drawn pixels can be
    // compared exactly.
    QImage red(40, 40, QImage::Format_ARGB32);
    red.fill(QColor(0xE0, 0x10, 0x10));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    int fetches = 0;
    // The image backend is shared by the whole process. The replacement refers to local variables
    // of this test, so it must be taken out again before they go out of scope.
    const KeloImageBackend before = KeloImage::backend();
    KeloImage::setBackend({.fetch = [&](const QUrl&) {
        ++fetches;
        return Future<Result<QByteArray>>::ready(Result<QByteArray>(png));
    }});
    OrderListItem row = orderRow(7);
    row.buyInfo.memberId = 3;
    row.buyInfo.avatar = QStringLiteral("http://127.0.0.1:9/buyer-7.png");
    // Two cards with the same picture address: the single fetch counted below shows that they
    // share it.
    OrderItemCard a(row, false), b(row, false);
    // The cards stand in no layout, so they get their size by hand before grab() paints them.
    a.resize(OrderItemCard::kSize);
    b.resize(OrderItemCard::kSize);
    (void)a.grab();
    (void)b.grab();
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(fetches, 1);
    const QImage drawn = a.grab().toImage();
    // The point is (22, 103), ten pixels in from the corner of the picture's square at (12, 93).
    // Pixels of the grabbed image are device pixels, so the coordinates hold for a pixel ratio of
    // 1.
    EXPECT_EQ(drawn.pixelColor(12 + 10, 91 + 2 + 10), QColor(0xE0, 0x10, 0x10));
    // Outside the circle, within its square, the card's white stays.
    EXPECT_NE(drawn.pixelColor(12 + 1, 91 + 2 + 1), QColor(0xE0, 0x10, 0x10));
    // Only EXPECT checks stand between the swap and this line. They do not leave the function, so
    // the old backend comes back after a failed check too; an ASSERT above would skip it.
    KeloImage::setBackend(before);
}

TEST_F(OrderListPageTest, a_pull_past_the_top_reloads_page_one_and_a_short_pull_does_not) {
    OrderLs* page = openList(sampleRows(), 5);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::waitFor([&] { return !page->holders()->detail()->loading(); }));
    settle();
    QWidget* viewport = page->list()->listView()->viewport();
    // Counted after the page has settled, so that a late request of the opening is not mistaken
    // for a reload.
    const qsizetype before = listRequests().size();
    test::drag(viewport, {150, 40}, {150, 40 + OrderList::kPullDistance / 2});
    // The absence of a request cannot be waited for, so the test gives a stray one 600 ms to show
    // itself.
    test::spin(std::chrono::milliseconds(600));
    EXPECT_EQ(listRequests().size(), before) << "a short pull";
    // This drag covers 300 pixels, from 40 down to 340, against half the pull distance before.
    test::drag(viewport, {150, 40}, {150, 340});
    EXPECT_TRUE(test::waitFor([&] { return listRequests().size() > before; })) << "the pull reloads";
    EXPECT_EQ(lastParam("page"), QStringLiteral("1"));
    EXPECT_TRUE(test::waitFor([&] { return !page->list()->isRefreshing(); }));
    EXPECT_FALSE(page->list()->refreshIndicator()->isVisible());
    test::spin(std::chrono::milliseconds(600));
    EXPECT_EQ(listRequests().size(), before + 1) << "one reload per pull";
}

TEST_F(OrderListPageTest, a_scanned_ticket_restarts_the_list_with_the_order_type_kept) {
    OrderLs* page = openList({orderRow(1)}, 1);
    page->holders()->req()->set(QStringLiteral("orderType"), 1);
    ASSERT_TRUE(test::waitFor([&] { return listRequests().size() == 2; }));
    settle();
    // Written straight into the current query and not through set(). The scan then has to bring
    // the state back to -999 within the one further request that the wait below counts.
    page->holders()->req()->current().state = 40;
    auto* scanner = page->findChild<TicketQrCodeScanner*>();
    ASSERT_NE(scanner, nullptr);
    // Called directly with the text of a ticket, so no scanning device is needed.
    scanner->scanned(QStringLiteral("https://x.example/t?OrderId=9&a=1"));
    ASSERT_TRUE(test::waitFor([&] { return listRequests().size() == 3; }));
    EXPECT_EQ(lastParam("orderType"), QStringLiteral("1"));
    EXPECT_EQ(lastParam("state"), QStringLiteral("-999"));
}

TEST_F(OrderListPageTest, the_operator_bar_reprints_through_the_back_end) {
    struct Case {
        qint64 orderType;
        bool dialog;
        const char* path;
        qint64 shopOrderPrint;
    };
    for (const Case& c : {Case{0, true, "api/order/v1/order/orderPrint", 0},
                          Case{4, false, "api/order/v1/order/orderPrint", 1}}) {
        SCOPED_TRACE(c.orderType);
        // The rules and requests of the previous case would otherwise remain: its recorded print
        // request would end the wait below before this case had sent its own.
        backend.clearRules();
        backend.clearRequests();
        answerSideRules();
        // Comes after the plain detail rule that answerSideRules() has just added and has to win
        // over it, so the order of the two calls matters.
        backend.addRule(detailRule({{QStringLiteral("orderType"), Json(c.orderType)},
                                    {QStringLiteral("isAfterPay"), Json(false)},
                                    {QStringLiteral("isGoodsBooking"), Json(qint64(0))}}));
        backend.addRule({.method = "POST", .path = QString::fromLatin1(c.path),
                         .body = Json::object({{"code", 0}, {"msg", "ok"}})});
        OrderLs* page = openList({orderRow(1)}, 1);
        auto* bar = page->findChild<OrderOperator*>();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(test::waitFor([&] { return page->holders()->detail()->orderDetail().has_value(); }));
        bar->print();
        // Order type 0 asks through the print dialog first and sends shopOrderPrint 0; type 4
        // sends its request straight away with 1.
        if (c.dialog) {
            auto* dialog = qobject_cast<OrderPrintDialog*>(navigator->topRoute());
            ASSERT_NE(dialog, nullptr);
            ASSERT_TRUE(test::waitFor([&] { return dialog->settled(); }));
            dialog->confirm();
        }
        ASSERT_TRUE(test::waitFor([&] { return !backend.requestsTo(QString::fromLatin1(c.path)).isEmpty(); }));
        const Json body = Json::parse(backend.requestsTo(QString::fromLatin1(c.path)).last().body).value();
        EXPECT_EQ(body[u"id"].toInt(), 1);
        EXPECT_EQ(body[u"shopOrderPrint"].toInt(), c.shopOrderPrint);
        // Only the presence of the field is checked, not its value.
        EXPECT_NE(body.find(u"cashierEquipmentId"), nullptr);
        ASSERT_TRUE(test::waitFor([&] { return navigator->overlay()->toastText() == t().order.operator_.printCommandSent; }));
        navigator->pop();
        test::flushDeletes();
    }
}

TEST_F(OrderListPageTest, screenshots_of_the_list_with_its_detail_and_of_an_empty_day) {
    shootBothLanguages(QStringLiteral("order_list"), [this] {
        // This callback runs once per language, so it sets up its rules afresh each time.
        backend.clearRules();
        answerSideRules();
        OrderLs* page = openList(sampleRows(), 5);
        // An ASSERT in a lambda leaves only the lambda; the helper still takes its screenshot and
        // goes on to the next language.
        ASSERT_NE(page, nullptr);
        // The cards from the first on (the column builds those in sight),
        // the first one chosen with its detail beside them.
        ASSERT_NE(card(page, 70001), nullptr);
        EXPECT_TRUE(card(page, 70001)->isSelected());
        EXPECT_NE(card(page, 70002), nullptr);
        EXPECT_TRUE(test::waitFor([&] { return page->holders()->detail()->orderId() == 70001; }));
        EXPECT_TRUE(test::showsText(page, u"070001"_s)) << "the first card's order number";
    }, [this] { navigator->pop(); });
    shootBothLanguages(QStringLiteral("order_list_empty"), [this] {
        backend.clearRules();
        answerSideRules();
        OrderLs* page = openList({}, 0);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->list()->emptyView()->isVisible());
        // The text is read from the view and not spelled out, as it differs between the two
        // languages.
        EXPECT_TRUE(test::showsText(page, page->list()->emptyView()->text()));
    }, [this] { navigator->pop(); });
}

}  // namespace
