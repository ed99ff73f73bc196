// The order detail page against the fixture back-end: the placeholder
// without an order, the panes and sections of a dine-in, a delivery, a group,
// a mall and a refunded order (zh/en screenshots under the layout check),
// the sizes and colours of the panes, the drawer links and the copy action,
// a participant's share opened by a tap, and the price tab kept for a
// refetch of the same order but chosen again for another.
#include "api_test_support.h"
#include "order_detail_test_support.h"
#include "pages/order/detail/order_child_page_drawer.h"
#include "pages/desk/widgets/desk_service_fee_timer_info_dialog.h"
#include "pages/order/detail/order_detail_rp.h"
#include "pages/order/models/order_code_tables.h"
#include "pages/order/widgets/delivery/goods_booking_dialog.h"
#include "pages/order/widgets/detail/order_detail.h"
#include "pages/order/widgets/detail/order_detail_goods.h"
#include "pages/order/widgets/detail/order_detail_info.h"
#include "pages/order/widgets/detail/order_info_item.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "provider/app_wide/app_state_providers.h"
#include "provider/provider_scope.h"
#include "support/cashier.h"
#include "support/layout_check.h"
#include "utils/guards.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_radio_group.h"
#include "widgets/common/kelo_route_stack.h"
#include "widgets/common/kelo_tap_area.h"
#include "widgets/common/kelo_theme.h"
#include "widgets/common/tests/widget_test_util.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace kelo;
using namespace kelo::test;
using namespace std::chrono_literals;

namespace order_detail_page_test {

// Wraps a payload in the envelope the fixture replies here share: code 0, a message, and the
// payload under data. The payload is taken by value and moved in, so a caller that hands over a
// temporary copies nothing more.
Json okAnswer(Json data) { return Json::object({{"code", 0}, {"msg", "ok"}, {"data", std::move(data)}}); }

// Used twice: as the path of the fixture rule, and as the suffix by which detailRequests() counts
// the fetches of an order.
constexpr const char* kDetailPath = "api/order/v1/order/detail";
constexpr const char* kLogsPath = "api/brand/v1/printer/store/brandPrinterTimesLogList";
constexpr const char* kRiderPath = "api/application/v1/thirdTakeout/thirdTakeoutStoreGetDeliveryInfo";

// Edits laid over the base order. A dotted key reaches into a nested object. Floor 2, the area and
// the desk title give the head "F2 | 大厅 | A08", and effectiveOrderNum 3 gives "3 orders". The desk
// opens at 10:00 and is paid at 11:05, and the second fee carries a chargingTime of 65, so both
// agree with the expected "1h 5m"; change them together. That timed fee is also the one whose
// details open the timer dialog.
const JsonEdits kDineIn = {
    {"orderType", Json(2)}, {"isSpliceOrder", Json(0)}, {"storeFloorName", Json(2)}, {"storeAreaName", Json("大厅")},
    {"storeDeskTitle", Json("A08")}, {"deskId", Json(8)}, {"afterOpenTime", Json("2026-12-17 10:00:00")},
    {"payTime", Json("2026-12-17 11:05:00")}, {"vazovevOrder.vazovevSource", Json(0)}, {"remark", Json("多放辣椒，少盐")},
    {"memberInfo", jsonOf(R"({"id":5,"mobile":"13800001234","nickname":"Li","name":null,"effectiveOrderNum":3})")},
    {"serviceFee", jsonOf(R"([{"discountPrice":0,"isRefund":0,"name":"Table fee","price":6,"ruleText":"","serviceType":0,"subtotal":6,
        "timerRule":{"chargingEndTime":"","chargingStartTime":"","chargingTime":0,"openTime":"","price":0,"serviceLimit":0,
        "serviceLimitHas":0,"timeEndCharging":0,"timeRule":0,"timeRuleOpenAfter":0,"timeStartCharging":0}},
        {"discountPrice":0,"isRefund":0,"name":"Billiards","price":30,"ruleText":"","serviceType":4,"subtotal":30,
        "timerRule":{"chargingEndTime":"","chargingStartTime":"2026-12-17 10:00:00","chargingTime":65,"openTime":"2026-12-17 10:00:00",
        "price":30,"serviceLimit":0,"serviceLimitHas":0,"timeEndCharging":0,"timeRule":0,"timeRuleOpenAfter":0,"timeStartCharging":0}}])")}};

// A platform order, with source 9 and type 5. The refund request needs its flag, time and reason
// here to have something to show. The delivery type and state texts come out joined as
// "商家自配送(配送中)". The trade number is the text pressed in the last test, which searches for it by
// value.
const JsonEdits kDelivery = {
    {"orderType", Json(5)}, {"isSpliceOrder", Json(0)}, {"state", Json(30)}, {"deliveryPrice", Json(4)},
    {"packPrice", Json(1)}, {"vazovevOrder.vazovevSource", Json(9)}, {"vazovevOrder.deliveryType", Json(-1)},
    {"vazovevOrder.vazovevToSelfDelivery", Json(1)}, {"vazovevOrder.merchantDeliverySubsidy", Json(2)},
    {"vazovevOrder.vazovevOrderApplyRefund", Json(1)}, {"vazovevOrder.vazovevOrderApplyRefundTime", Json("2026-12-17 10:30:00")},
    {"vazovevOrder.vazovevOrderApplyRefundReason", Json("Arrived cold")}, {"deliveryTypeText", Json("商家自配送")},
    {"deliveryStateText", Json("配送中")}, {"outTradeNo", Json("420000123456")},
    {"addressInfo", jsonOf(R"({"address":"文三路 100 号","addressNumber":"3 楼","mobile":"13900001111","name":"王先生","sex":1,"tag":0,
        "provinceCityArea":"浙江省杭州市西湖区","addressArea":330106})")}};

// A mall order whose address may be edited. The edit link needs canEditAddress 1 from the order as
// well as the right that SetUp grants, and the last test takes that right away to see the link go.
const JsonEdits kMall = {
    {"orderType", Json(4)}, {"isSpliceOrder", Json(0)}, {"state", Json(35)}, {"deliveryPrice", Json(6)},
    {"vazovevOrder.vazovevSource", Json(0)}, {"canEditAddress", Json(1)}, {"code", Json("M2001")},
    {"addressInfo", jsonOf(R"({"address":"文三路 100 号","addressNumber":"3 楼","mobile":"13900001111","name":"王先生","sex":1,"tag":0,
        "provinceCityArea":"浙江省杭州市西湖区","addressArea":330106})")}};

// The refund parts add up: goods 45.42, packing 1 and delivery 3 make the 49.42 of
// refundSellPrice. The amount paid back is 47.92, which is 1.50 less, and all of it is cash. Keep
// the sums in step when a figure changes.
const JsonEdits kRefunded = {
    {"orderType", Json(1)}, {"isSpliceOrder", Json(0)}, {"state", Json(-10)}, {"refundState", Json(2)}, {"closeType", Json(5)},
    {"refundTime", Json("2026-12-17 11:00:00")}, {"vazovevOrder.vazovevSource", Json(0)},
    {"refundPriceInfo.refundSellPrice", Json(49.42)}, {"refundPriceInfo.refundGoodsPrice", Json(45.42)},
    {"refundPriceInfo.refundGoodsPack", Json(1)}, {"refundPriceInfo.refundGoodsDelivery", Json(3)},
    {"refundPriceInfo.refundPrice", Json(47.92)}, {"refundPriceInfo.cashPrice", Json(47.92)}};

// A dine-in order with goods booked for a day and an hour range; this is what puts the booking
// edit link on the page.
const JsonEdits kBooking = {
    {"orderType", Json(2)}, {"isSpliceOrder", Json(0)}, {"state", Json(20)}, {"isGoodsBooking", Json(1)},
    {"goodsBookingDate", Json("2026-12-18")}, {"goodsBookingTimeInterval", Json("10:00-11:00")},
    {"vazovevOrder.vazovevSource", Json(0)}};

// Stands the detail page in a window laid out like the order screen and feeds it from the fixture
// back-end. A test sets the edits, fetches through rp, lets the page settle and then reads the
// widgets. The page, the rp and the drawer key are the same objects throughout a test, so state
// kept between two loads can be checked.
class OrderDetailPageTest : public ApiTest {
protected:
    // The rules are added before the page is built, so a request has its answer from the start. No
    // order is fetched here: a test begins with the placeholder until it calls load().
    void SetUp() override {
        ApiTest::SetUp();
        Global::setNavigator(nullptr);  // toasts go to the route stack
        backend.addRule({.method = "GET", .path = kLogsPath, .body = okAnswer(jsonOf(R"({"list":[]})"))});
        backend.addRule({.method = "POST", .path = kRiderPath,
                         .body = okAnswer(jsonOf(R"({"deliveryMobile":"139","deliveryName":"李骑手","deliveryPrice":5,"deliveryType":9})"))});
        // The reply is built when the request comes, from whatever edits holds at that moment. A
        // test changes the next answer by assigning edits before it fetches; no new rule is
        // needed.
        backend.addRule({.method = "GET", .path = kDetailPath, .respond = [this](const fixture::RecordedRequest& r) {
                             const qint64 id = r.queryValue(u"id")->toLongLong();
                             Json data = orderDetailJson(edits);
                             // The id asked for replaces the one in the base order. Fetching 70001
                             // and then 70002 with the same edits therefore gives two different
                             // orders with the same content, which the tests use to tell a refetch
                             // from a change of order.
                             data.set(QStringLiteral("id"), id);
                             return fixture::FixtureReply{.body = okAnswer(std::move(data))};
                         }});
        // The same size as the window shown at the end of SetUp. The exact pixel sizes expected in
        // the tests hold for this pair, so change both together.
        KeloScale::setScreenSize({1024, 700});
        // Starts from the initial settings, so the one switch set below is the only difference
        // from them.
        GeneralSettingInterfaceModel setting = GeneralSettingRp::initialSetting();
        setting.orderSetting.orderGoodsRemarkOpen = true;
        scope.read(generalSettingRpProvider)->setState(setting);
        // The right the address edit link depends on. The list replaces the whole set of rights,
        // so no other is held.
        scope.read(accountPermRpProvider)->setState({QStringLiteral("CheckstandOrderMall.editAddress")});
        scope.attachTo(&stack);
        // The instance the scope hands out is also the one given to the page, so a test that
        // listens to it sees what the page's links write.
        drawerKey = scope.read(orderChildPageDrawerProvider);
        host = new QWidget;
        auto* row = new QHBoxLayout(host);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto* list = new QWidget(host);  // where the order list stands
        // Takes 360 of the 1024 pixels, which leaves 664 for the page. With the left pane at its
        // fixed 304, the right pane and any gap share the other 360.
        list->setFixedWidth(360);
        row->addWidget(list);
        auto* column = new QVBoxLayout;
        column->setSpacing(0);
        page = new OrderDetail(&rp, drawerKey, std::nullopt, host);
        column->addWidget(page, 1);
        auto* bar = new QWidget(host);  // where the operator bar stands
        bar->setFixedHeight(68);
        column->addWidget(bar);
        row->addLayout(column, 1);
        stack.pushPage(host, QStringLiteral("/order-list"));
        showWindow(&stack, {1024, 700});
    }
    // Dialogs are popped and pending deletions run first, while the page and the back-end still
    // stand. The locale is held by a process-wide instance, so without the reset a test that ended
    // in English would hand English to the next one.
    void TearDown() override {
        while (stack.dialogCount() > 0) stack.pop();
        flushDeletes();
        LocaleSettings::instance().setLocale(AppLocale::zh);
        ApiTest::TearDown();
    }
    // Loads an order and waits until the page shows it. The default id makes two plain calls a
    // refetch of the same order; pass another id to load a different one. A failed assertion here
    // leaves this function and marks the test failed, but the calling test runs on.
    void load(const JsonEdits& e, qint64 id = 70001) {
        edits = e;
        ASSERT_TRUE(await(rp.fetch(id)));
        settle();
    }
    // Runs the event loop for 50 ms so that queued updates reach the page, then carries out
    // deferred deletions. Without the second step a replaced widget could still be found by name,
    // and a QPointer to it would not yet be null.
    void settle() {
        spin(50ms);
        flushDeletes();
    }
    // Searches the page's descendants by type and object name and returns null when none matches,
    // which the tests use to show that a section is absent. Call it again after a load or a change
    // of language, because the widget may have been replaced.
    template <typename T>
    T* find(const QString& name) const {
        return page->findChild<T*>(name);
    }
    // Labels count when they are not hidden within the page, even if they are scrolled out of
    // sight. Clamped texts are added whether hidden or not, so a test that cares about their
    // visibility has to ask the widget itself, as shownText does further down.
    QList<QString> texts() const {
        QList<QString> out;
        for (QLabel* l : page->findChildren<QLabel*>())
            if (l->isVisibleTo(page)) out << l->text();
        for (OrderClampedText* c : page->findChildren<OrderClampedText*>()) out << c->text();
        return out;
    }
    // Saves a picture and checks the layout in Chinese and then in English. The callback runs once
    // per language, after the page has settled, because a change of language may replace the
    // widgets it works on. The page is left in Chinese, so a test that goes on to read English
    // texts must set the locale again.
    void shoot(const QString& name, const std::function<void()>& prepare = {}) {
        const QString dir = screenshotDir(QStringLiteral(KELO_ORDER_SCREENSHOTS));
        for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
            LocaleSettings::instance().setLocale(locale);
            settle();
            if (prepare) prepare();
            spin(300ms);
            const QString file = name + u'_' + QLatin1StringView(suffix);
            EXPECT_TRUE(stack.grab().save(dir + u'/' + file + u".png"));
            expectLayoutClean(&stack, file);
        }
        LocaleSettings::instance().setLocale(AppLocale::zh);
        settle();
    }

    // Counts over all requests recorded so far, earlier loads included, so the number alone says
    // little. Take it before an action and compare afterwards: a greater count shows that a new
    // fetch went out.
    int detailRequests() const {
        int n = 0;
        for (const fixture::RecordedRequest& r : backend.requests()) n += r.path.endsWith(QLatin1StringView(kDetailPath));
        return n;
    }

    JsonEdits edits;
    ProviderScope scope;
    KeloRouteStack stack;
    OrderDetailRp rp;
    OrderChildPageDrawer* drawerKey = nullptr;
    QWidget* host = nullptr;
    OrderDetail* page = nullptr;
};

TEST_F(OrderDetailPageTest, without_an_order_shows_the_placeholder) {
    settle();
    // A guarded pointer turns null when its widget is deleted. The comparison below then fails for
    // a replaced widget even if the new one happened to be created at the same address.
    const QPointer<KeloNoData> before = page->findChild<KeloNoData*>();
    ASSERT_TRUE(before);
    LocaleSettings::instance().setLocale(AppLocale::en);
    // Makes the page refresh without a request; rp still holds no order, so the placeholder has to
    // stay and take the new language.
    emit rp.changed();  // an answer that leaves no order chosen
    settle();
    auto* empty = page->findChild<KeloNoData*>();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty, before.data()) << "the picture is kept; its caption follows the language";
    EXPECT_EQ(page->findChildren<KeloNoData*>().size(), 1);
    EXPECT_EQ(empty->text(), QStringLiteral("No orders"));
    QWidget* picture = empty->picture();
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size(), QSize(130, 130));
    // Counts the pixels darker than a lightness of 230. At one device pixel per point the picture
    // has 130 x 130 = 16,900 of them, so more than 500 means about 3 percent is drawn on: enough
    // to tell a drawing from a blank area without fixing its exact shape.
    const QImage drawn = picture->grab().toImage();
    int inked = 0;  // the clipboard's grey strokes
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) inked += drawn.pixelColor(x, y).lightness() < 230 ? 1 : 0;
    EXPECT_GT(inked, 500);
    EXPECT_FALSE(page->leftPane());
    shoot(QStringLiteral("order_detail_empty"));
}

// Reads the texts and colours in English, then goes back to Chinese for the exact size of the
// band, since the height of that band depends on how its header texts break.
TEST_F(OrderDetailPageTest, dine_in_order_shows_desk_customer_fees_and_panes_of_the_set_sizes) {
    load(kDineIn);
    LocaleSettings::instance().setLocale(AppLocale::en);
    settle();
    EXPECT_EQ(find<QLabel>(QStringLiteral("orderDeskTitle"))->text(), QStringLiteral("F2 | 大厅 | A08"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("orderHeadline"))->text(), QStringLiteral("Pickup #: A001"));
    EXPECT_EQ(find<OrderCountTag>(QStringLiteral("orderCountTag"))->text(), QStringLiteral("3 orders"));
    EXPECT_TRUE(find<QWidget>(QStringLiteral("serviceFeeDetails")));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("deskElapsed")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("deskElapsed"))->text(), QStringLiteral("Elapsed: 1h 5m"));
    EXPECT_EQ(page->leftScroll()->width(), 304);
    // Of the 174 pixels taken off the window height, 68 are the operator bar set up in the
    // fixture; the other 106 lie outside the right scroll area. That leaves 526 for it.
    EXPECT_EQ(page->rightScroll()->height(), 700 - 174);
    EXPECT_FALSE(page->leftScroll()->verticalScrollBar()->isVisible());
    auto* band = page->findChild<QWidget*>(QStringLiteral("orderDetailBand"));
    ASSERT_TRUE(band);
    // The English header breaks "Unit / Qty" and "Order Amount" onto two
    // lines in their narrow columns, and the band grows to hold them.
    EXPECT_EQ(band->width(), 304);
    EXPECT_GT(band->height(), 40);
    // Sampled two pixels in from the corner, to read the background and not a header text.
    EXPECT_EQ(pixel(band, {2, 2}), QColor(0xF2, 0xF5, 0xF8));
    auto* paid = find<QLabel>(QStringLiteral("orderPaidAmount"));
    EXPECT_EQ(paid->palette().color(QPalette::WindowText), QColor(0xE3, 0x4D, 0x59));
    ASSERT_TRUE(page->priceInfo());
    // The tab an order opens with when no one has chosen one. Later tests rely on this default to
    // tell a kept choice from a new one.
    EXPECT_EQ(page->priceInfo()->shownType(), PriceInfoType::businessIncome);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    settle();
    // Looked up again because the change of language may have replaced the widget found before.
    band = page->findChild<QWidget*>(QStringLiteral("orderDetailBand"));
    ASSERT_TRUE(band);
    EXPECT_EQ(band->size(), QSize(304, 40));
    shoot(QStringLiteral("order_detail_dine_in"));
}

TEST_F(OrderDetailPageTest, platform_delivery_order_shows_the_refund_request_and_the_three_column_delivery) {
    load(kDelivery);
    LocaleSettings::instance().setLocale(AppLocale::en);
    settle();
    auto* box = find<QWidget>(QStringLiteral("refundRequestBox"));
    ASSERT_TRUE(box);
    EXPECT_EQ(pixel(box, {2, 2}), QColor(0xFD, 0xEC, 0xEE));
    EXPECT_EQ(find<QLabel>(QStringLiteral("orderHeadline"))->text(), QStringLiteral("Receipt #: A001"));
    const QList<QString> shown = texts();
    EXPECT_TRUE(shown.contains(QStringLiteral("Merchant Self-delivery")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Merchant delivery subsidy to customer")));
    // Both parts come ready-made from the back-end, so they stay Chinese while the labels around
    // them are English.
    EXPECT_TRUE(shown.contains(QStringLiteral("商家自配送(配送中)")));
    shoot(QStringLiteral("order_detail_delivery"));
}

TEST_F(OrderDetailPageTest, an_own_order_has_no_refund_box_and_a_two_column_delivery) {
    // The appended entries come after those of kDelivery for the same keys and win over them:
    // source 9 becomes 0 and type 5 becomes 1. The refund request fields stay in the answer, so
    // the missing box shows that the flag alone does not bring it up.
    JsonEdits own = kDelivery;
    own.append({{"vazovevOrder.vazovevSource", Json(0)}, {"orderType", Json(1)}});
    load(own);
    LocaleSettings::instance().setLocale(AppLocale::en);
    settle();
    EXPECT_FALSE(find<QWidget>(QStringLiteral("refundRequestBox")));
    const QList<QString> shown = texts();
    EXPECT_FALSE(shown.contains(QStringLiteral("Merchant delivery subsidy to customer")));
    // An exact match on a whole text: here the delivery type stands without the state in brackets
    // that the platform order shows.
    EXPECT_TRUE(shown.contains(QStringLiteral("商家自配送")));
}

TEST_F(OrderDetailPageTest, group_order_lists_each_guest_and_opens_a_share_on_a_tap) {
    // The number in the path is an index into the array, so this marks the first guest as the
    // host, and the host chip appears.
    load({{"isSpliceOrder", Json(1)}, {"spliceOrderDish.0.isCreater", Json(1)}});
    LocaleSettings::instance().setLocale(AppLocale::en);
    settle();
    auto* chip = find<QLabel>(QStringLiteral("hostChip"));
    ASSERT_TRUE(chip);
    EXPECT_EQ(chip->size(), QSize(32, 20));
    // Counted before the tap, so the test needs to know only that opening a share adds rows, not
    // how many.
    const int rowsClosed = int(page->findChildren<SettlementInfoItem*>().size());
    auto* head = find<KeloTapArea>(QStringLiteral("splitSubtotalHead"));
    ASSERT_TRUE(head);
    clickLockRelease();
    tap(head);
    spin(300ms);
    settle();
    ASSERT_TRUE(rp.orderDetail());
    // Whether a share is open is kept in the order held by rp, not in the widget. The field may be
    // unset, which counts as closed.
    EXPECT_TRUE(rp.orderDetail()->spliceOrderDish[0].isExpanded.value_or(false));
    EXPECT_GT(int(page->findChildren<SettlementInfoItem*>().size()), rowsClosed);
    shoot(QStringLiteral("order_detail_group"));
}

TEST_F(OrderDetailPageTest, mall_order_shows_state_pickup_code_address_links_and_no_cashier) {
    load(kMall);
    LocaleSettings::instance().setLocale(AppLocale::en);
    settle();
    EXPECT_EQ(find<QLabel>(QStringLiteral("mallPickupCode"))->text(), QStringLiteral("Pickup Code: M2001"));
    EXPECT_FALSE(find<QLabel>(QStringLiteral("orderCashier")));
    EXPECT_FALSE(find<QWidget>(QStringLiteral("deliveryInfoSection")));
    QStringList links;
    for (ChildPageInlet* l : page->findChildren<ChildPageInlet*>()) links << l->text();
    EXPECT_TRUE(links.contains(QStringLiteral("Edit Address")));
    EXPECT_TRUE(links.contains(QStringLiteral("Delivery Info")));
    shoot(QStringLiteral("order_detail_mall"));
}

// A mall order without a recipient or an address (picked up at the store)
// has no empty brackets: the parts the back-end gave show, and with none
// the row shows only for a link it offers.
TEST_F(OrderDetailPageTest, a_mall_order_without_an_address_shows_only_what_it_has) {
    // Takes name, mobile and street, while the template holds the street as %1, the mobile as %2
    // and the name as %3; mind the order when editing. The texts go into the JSON as they are, so
    // they must not contain quotes or backslashes.
    const auto addressOf = [](const char* name, const char* mobile, const char* street) {
        return jsonOf(QStringLiteral(R"({"address":"%1","addressNumber":"","mobile":"%2","name":"%3","sex":1,"tag":0,)"
                                     R"("provinceCityArea":"","addressArea":0})")
                          .arg(QString::fromUtf8(street), QString::fromUtf8(mobile), QString::fromUtf8(name))
                          .toUtf8()
                          .constData());
    };
    // One address and what must come of it. The state and canEdit decide whether a link is
    // offered: with no address at all, state 40 still shows the row for the delivery link, and
    // canEdit 1 shows it for the edit link, while state 30 with canEdit 0 hides it. A dash counts
    // as no value, so "-" with a mobile shows the mobile alone.
    struct Case {
        const char* name;
        Json address;
        qint64 state;
        qint64 canEdit;
        bool row;  // the address row shows
        QString recipient;
        QString street;
    } cases[] = {
        {"empty texts, nothing to offer", addressOf("", "", ""), 30, 0, false, {}, {}},
        {"no recipient sent, no address, sent: the delivery link",
         jsonOf(R"({"address":"","addressNumber":"","sex":0,"tag":0,"provinceCityArea":""})"),
         40,
         0,
         true,
         {},
         {}},
        {"none, editable: the edit link", addressOf("-", "-", ""), 30, 1, true, {}, {}},
        {"a name only", addressOf("王先生", "", ""), 30, 0, true, QStringLiteral("王先生"), {}},
        {"a mobile only", addressOf("-", "13900001111", ""), 30, 0, true, QStringLiteral("13900001111"), {}},
        {"a street only", addressOf("", "", "文三路 100 号"), 30, 0, true, {}, QStringLiteral("文三路 100 号")},
        {"both", addressOf("王先生", "13900001111", "文三路 100 号"), 30, 0, true,
         QStringLiteral("王先生(13900001111)"), QStringLiteral("文三路 100 号")},
    };
    // Gives an empty text both for a widget that is missing and for one that is hidden, so an
    // expected empty text accepts either.
    const auto shownText = [this](const char* name) {
        auto* w = find<OrderClampedText>(QString::fromLatin1(name));
        return w && w->isVisibleTo(page) ? w->text() : QString();
    };
    // Counts up so that each case loads as an order of its own and takes nothing over from the
    // case before.
    qint64 id = 70001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JsonEdits mall = kMall;
        // Appended after the entry from kMall, so this address replaces that one; the state and
        // canEditAddress below work the same way.
        mall.append({"addressInfo", c.address});
        mall.append({"state", Json(c.state)});
        mall.append({"canEditAddress", Json(c.canEdit)});
        load(mall, id++);
        const QList<QString> all = texts();
        // The label is read from the texts of the current language, so the check does not depend
        // on which one is set.
        EXPECT_EQ(all.contains(t().order.detail.deliveryAddress), c.row);
        // Catches brackets left around a missing mobile, "()", and a dash used as a name in front
        // of them, "-(".
        for (const QString& text : all) {
            EXPECT_FALSE(text.contains(QStringLiteral("()"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("-("))) << text.toStdString();
        }
        EXPECT_EQ(shownText("mallRecipient"), c.recipient);
        EXPECT_EQ(shownText("mallAddress"), c.street);
    }
    JsonEdits pickedUp = kMall;
    pickedUp.append({"addressInfo", addressOf("", "", "")});
    pickedUp.append({"state", Json(40)});
    load(pickedUp, id++);
    shoot(QStringLiteral("order_detail_mall_no_address"));
}

TEST_F(OrderDetailPageTest, info_row_labels_end_in_the_colon_of_the_language) {
    load(kRefunded);
    struct Case {
        AppLocale locale;
        QString colon;
        QString foreign;
        QString pickupType;
    };
    // Each language also names the colon of the other, so a label that mixes the two fails even
    // when it ends correctly.
    for (const Case& c : {Case{AppLocale::zh, QStringLiteral("\uFF1A"), QStringLiteral(": "),
                               QStringLiteral("\u9884\u7EA6\u8BA2\u5355(2026-12-17 12:30)")},
                          Case{AppLocale::en, QStringLiteral(": "), QStringLiteral("\uFF1A"),
                               QStringLiteral("Scheduled (2026-12-17 12:30)")}}) {
        LocaleSettings::instance().setLocale(c.locale);
        settle();
        const auto rows = page->findChildren<OrderInfoItem*>();
        ASSERT_FALSE(rows.isEmpty());
        for (OrderInfoItem* row : rows) {
            EXPECT_TRUE(row->labelText().endsWith(c.colon)) << row->labelText().toStdString();
            EXPECT_FALSE(row->labelText().contains(c.foreign)) << row->labelText().toStdString();
        }
        QStringList values;
        for (OrderInfoItem* row : rows)
            if (row->labelText().startsWith(t().order.detail.pickupType)) values << row->valueText();
        // Comparing whole lists also checks that exactly one pickup type row stands on the page:
        // none or two would fail.
        EXPECT_EQ(values, QStringList{c.pickupType});
    }
}

TEST_F(OrderDetailPageTest, links_set_the_drawer_key_and_the_order_number_is_copied) {
    load(kRefunded);
    LocaleSettings::instance().setLocale(AppLocale::en);
    settle();
    QStringList keys;
    // Records the key at each change, so the check below covers the order of the links as well as
    // what they write.
    QObject::connect(drawerKey, &Notifier::changed, &receiver, [&] { keys << drawerKey->state(); });
    for (ChildPageInlet* l : page->findChildren<ChildPageInlet*>()) l->tap();
    EXPECT_EQ(keys, (QStringList{QStringLiteral("refund"), QStringLiteral("log"), QStringLiteral("delivery")}));
    auto* copy = find<KeloTapArea>(QStringLiteral("orderNoCopy"));
    ASSERT_TRUE(copy);
    // Puts a known text in first; a copy that did nothing then leaves "before" and cannot pass on
    // an old clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    tap(copy);
    spin(100ms);
    // The number comes from the base order, since kRefunded does not set one.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("202612171002130001"));
}

TEST_F(OrderDetailPageTest, refund_tab_is_kept_for_a_refetch_and_chosen_again_for_another_order) {
    load(kRefunded);
    LocaleSettings::instance().setLocale(AppLocale::en);
    settle();
    ASSERT_TRUE(page->priceInfo());
    EXPECT_EQ(page->priceInfo()->shownType(), PriceInfoType::businessIncome);
    // Picks a tab other than the default, so that both outcomes can be told apart: kept after the
    // same id 70001 is loaded again, back to the default after 70002. The two orders have the same
    // content, so the id alone makes the difference.
    page->priceInfo()->select(PriceInfoType::refundInfo);
    settle();
    EXPECT_EQ(page->priceInfo()->shownType(), PriceInfoType::refundInfo);
    shoot(QStringLiteral("order_detail_refund_tab"));
    load(kRefunded);
    EXPECT_EQ(page->priceInfo()->shownType(), PriceInfoType::refundInfo);
    load(kRefunded, 70002);
    EXPECT_EQ(page->priceInfo()->shownType(), PriceInfoType::businessIncome);
}

TEST_F(OrderDetailPageTest, a_refund_coming_adds_its_tab_to_the_kept_strip_and_a_press_across_it_ends_as_a_tap) {
    load(kDineIn);
    LocaleSettings::instance().setLocale(AppLocale::en);
    settle();
    ASSERT_TRUE(page->priceInfo() && page->priceInfo()->tabs());
    // Guarded, so that a strip deleted and built anew during the refetch shows up as null.
    const QPointer<KeloRadioGroup> tabs = page->priceInfo()->tabs();
    // Revenue and Payment Info before the refund, in English 80 and 100 wide.
    ASSERT_EQ(tabs->width(), 80 + 100);
    // The strip must stand in sight before its position is used for mouse events, and the scroll
    // value is noted after this, so the move made here is not taken for a jump later.
    page->rightScroll()->ensureWidgetVisible(tabs, 0, 0);
    settleInput();
    QScrollBar* bar = page->rightScroll()->verticalScrollBar();
    const int scrolled = bar->value();
    QWidget* top = tabs->window();
    // Works out the centre of a box in window coordinates at each call, so it stays right when the
    // strip grows. Box 0 is Revenue, 1 is Payment Info and 2 is the refund tab once it has come.
    const auto boxAt = [&](int i) { return tabs->mapTo(top, tabs->boxRect(i).center()); };
    // The cashier is on Payment Info.
    clickLockRelease();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, boxAt(1));
    settleInput();
    ASSERT_EQ(page->priceInfo()->shownType(), PriceInfoType::payInfo);
    // A finger on Revenue while the refund arrives, let go once it shows.
    int taps = 0;
    QObject::connect(tabs, &KeloRadioGroup::changed, &receiver, [&] { ++taps; });
    // Changes the next answer without fetching yet: the press has to come first.
    edits = kDineIn + JsonEdits{{"refundState", Json(2)}, {"refundPriceInfo.refundPrice", Json(5)}};
    clickLockRelease();
    // The press is sent to the window and processed before the fetch starts, so the strip already
    // holds it when the new tab arrives.
    QTest::mousePress(top->windowHandle(), Qt::LeftButton, {}, boxAt(0));
    QCoreApplication::processEvents();
    const int requests = detailRequests();
    (void)rp.fetch(70001);
    // Waits for both signs: a greater count shows that the request went out, and loading() being
    // false that its answer is in. Either alone could be true too early.
    ASSERT_TRUE(waitFor([&] { return detailRequests() > requests && !rp.loading(); }));
    settleInput();
    ASSERT_TRUE(tabs) << "the tab strip was made anew";
    EXPECT_EQ(page->priceInfo()->tabs(), tabs.data());
    // From 180 to 270 pixels. The refund tab comes last, so Revenue keeps its place and the
    // release below still lands on the pressed box.
    EXPECT_EQ(tabs->width(), 80 + 100 + 90) << "the refund's tab joins the two";
    // A press alone does not switch the tab; the choice moves when the finger is let go.
    EXPECT_EQ(tabs->value().toInt(), int(PriceInfoType::payInfo)) << "the tab the cashier is on stays chosen";
    QTest::mouseRelease(top->windowHandle(), Qt::LeftButton, {}, boxAt(0));
    settleInput();
    EXPECT_EQ(taps, 1) << "the press ended as one tap";
    EXPECT_EQ(page->priceInfo()->shownType(), PriceInfoType::businessIncome);
    EXPECT_EQ(bar->value(), scrolled);
    // The new tab answers a tap like the others.
    clickLockRelease();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, boxAt(2));
    settleInput();
    EXPECT_EQ(page->priceInfo()->shownType(), PriceInfoType::refundInfo);
    EXPECT_EQ(page->priceInfo()->tabs(), tabs.data());
    shoot(QStringLiteral("order_detail_refund_tab_added"));
}

TEST_F(OrderDetailPageTest, booking_edit_opens_the_booking_dialog_and_only_a_saved_change_loads_the_order_again) {
    // The result the dialog closes with decides: 1 leads to one new fetch, while 0 and an empty
    // value, as when it is closed without an answer, lead to none.
    for (auto [result, refetches] : {std::pair{QVariant(1), 1}, std::pair{QVariant(0), 0}, std::pair{QVariant(), 0}}) {
        load(kBooking);
        auto* edit = find<KeloTapArea>(QStringLiteral("bookingEdit"));
        ASSERT_TRUE(edit);
        tap(edit);
        settle();
        ASSERT_TRUE(stack.findChild<GoodsBookingDialog*>()) << result.toString().toStdString();
        // Taken after the dialog is open, so the fetch made by load() is not counted in the
        // difference.
        const int before = detailRequests();
        stack.pop(result);
        spin(100ms);
        EXPECT_EQ(detailRequests() - before, refetches) << result.toString().toStdString();
        settle();
    }
}

TEST_F(OrderDetailPageTest, a_timed_fee_s_details_open_the_desk_timer_dialog_read_only) {
    load(kDineIn);
    auto* details = find<KeloTapArea>(QStringLiteral("serviceFeeDetails"));
    ASSERT_TRUE(details);
    tap(details);
    settle();
    // Searched under the route stack, not the page, because dialogs are shown there.
    auto* dialog = stack.findChild<DeskServiceFeeTimerInfoDialog*>();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->editAction());
    // The rows are joined before the search, so the opening time may stand in any of them.
    EXPECT_TRUE(dialog->rowTexts().join(u'\n').contains(QStringLiteral("2026-12-17 10:00:00")))
        << dialog->rowTexts().join(u'\n').toStdString();
}

TEST_F(OrderDetailPageTest, the_goods_stay_where_they_were_scrolled_when_the_order_loads_again_or_a_guest_opens) {
    // A group order of many guests: a long left pane.
    Json::Array guests;
    // Takes one guest of the base order as a pattern for 40 copies. Each gets its own dishId, from
    // 1 to 40, and the first alone is the host.
    const Json guest = orderDetailJson().find(u"spliceOrderDish")->toArray().front();
    for (int i = 0; i < 40; ++i) {
        Json g = guest;
        g.set(QStringLiteral("dishId"), i + 1);
        g.set(QStringLiteral("isCreater"), i == 0 ? 1 : 0);
        g.set(QStringLiteral("nickname"), QStringLiteral("Guest %1").arg(i));
        guests.push_back(g);
    }
    load({{"isSpliceOrder", Json(1)}, {"spliceOrderDish", Json(std::move(guests))}});
    // The rows of a long list are added in steps. The list is looked up at each call, and a
    // missing one counts as not complete, so this can be polled safely while the page changes.
    auto complete = [&] {
        auto* list = find<OrderDetailGoods>(QStringLiteral("orderDetailGoods"));
        return list && list->complete();
    };
    ASSERT_TRUE(waitFor(complete));
    QPointer<QScrollArea> pane = page->leftScroll();
    ASSERT_TRUE(pane);
    QScrollBar* bar = pane->verticalScrollBar();
    // The range must exceed 400, or the bar would stop short of the 400 asked for below and the
    // comparison would say less.
    ASSERT_TRUE(waitFor([&] {
        settleInput();
        return bar->maximum() > 400;
    }));

    // A reprint loads the same order again.
    const int requests = detailRequests();
    // Scrolls to 400, starts the fetch and waits until a new request has gone out, rp is idle and
    // the goods list is complete. Waiting for the last part matters: while rows are missing, the
    // range may be too short to hold the old place.
    const auto reloaded = scrollThenReload(
        bar, 400, [&] { (void)rp.fetch(70001); },
        [&] { return detailRequests() > requests && !rp.loading() && complete(); });
    ASSERT_TRUE(reloaded.arrived);
    EXPECT_EQ(page->leftScroll(), pane.data()) << "the pane is kept";
    EXPECT_EQ(reloaded.after, reloaded.before);

    // A guest opened by a tap.
    const auto heads = page->leftPane()->findChildren<KeloTapArea*>(QStringLiteral("splitSubtotalHead"));
    // Guards the access to index 20 below.
    ASSERT_GT(heads.size(), 20);
    KeloTapArea* head = heads[20];
    // Scrolled so that the guest's head stands near the top of the pane.
    bar->setValue(head->mapTo(pane->widget(), QPoint(0, 0)).y() - 10);
    settleInput();
    const int at = bar->value();
    // At 0 the pane could have jumped to its top unnoticed.
    ASSERT_GT(at, 0);
    clickLockRelease();
    tapThroughWindow(head);
    ASSERT_TRUE(waitFor([&] { return rp.orderDetail() && rp.orderDetail()->spliceOrderDish[20].isExpanded.value_or(false); }));
    ASSERT_TRUE(waitFor(complete));
    settleInput();
    EXPECT_EQ(page->leftScroll(), pane.data());
    EXPECT_EQ(pane->verticalScrollBar()->value(), at);
}

TEST_F(OrderDetailPageTest, a_reprint_and_an_opened_guest_keep_the_rows_that_show_the_same) {
    Json::Array guests;
    const Json guest = orderDetailJson().find(u"spliceOrderDish")->toArray().front();
    for (int i = 0; i < 30; ++i) {
        Json g = guest;
        g.set(QStringLiteral("dishId"), i + 1);
        g.set(QStringLiteral("isCreater"), i == 0 ? 1 : 0);
        g.set(QStringLiteral("nickname"), QStringLiteral("Guest %1").arg(i));
        guests.push_back(g);
    }
    load({{"isSpliceOrder", Json(1)}, {"spliceOrderDish", Json(std::move(guests))}});
    auto* goods = find<OrderDetailGoods>(QStringLiteral("orderDetailGoods"));
    ASSERT_TRUE(goods);
    ASSERT_TRUE(waitFor([&] { return goods->complete(); }));
    // These guarded pointers show which widgets live through the updates: one that is replaced
    // turns null once its deletion has run.
    const QPointer<OrderDetailGoods> keptGoods = goods;
    const QPointer<QWidget> pane = page->leftPane();
    const QPointer<OrderDetailPriceInfo> price = page->priceInfo();
    const auto heads = [&] { return page->leftPane()->findChildren<KeloTapArea*>(QStringLiteral("splitSubtotalHead")); };
    ASSERT_GT(heads().size(), 20);
    QList<QPointer<KeloTapArea>> kept;
    for (KeloTapArea* h : heads()) kept << h;
    // Direct children only, so a line nested inside another row is not mixed in with the lines of
    // the list itself.
    const auto lines = goods->findChildren<OrderDetailGoodsLine*>(Qt::FindDirectChildrenOnly);
    ASSERT_GT(lines.size(), 20);
    const QPointer<QWidget> line = lines[20];
    QScrollBar* bar = page->leftScroll()->verticalScrollBar();
    ASSERT_TRUE(waitFor([&] {
        settleInput();
        return bar->maximum() > 400;
    }));

    // A reprint loads the same order again: every row stays the same widget.
    const int requests = detailRequests();
    const auto reloaded = scrollThenReload(
        bar, 400, [&] { (void)rp.fetch(70001); }, [&] { return detailRequests() > requests && !rp.loading(); });
    ASSERT_TRUE(reloaded.arrived);
    settleInput();
    ASSERT_TRUE(keptGoods && pane && line) << "the goods list was made anew";
    EXPECT_EQ(page->leftPane(), pane.data());
    // lastMade() tells how many rows the last update had to build. The same answer again must give
    // 0.
    EXPECT_EQ(goods->lastMade(), 0) << "no row made anew for the same order";
    for (int i = 0; i < kept.size(); ++i) EXPECT_TRUE(kept[i]) << "guest " << i << " made anew";
    EXPECT_TRUE(price) << "the price panel showing the same stays";
    EXPECT_EQ(reloaded.after, reloaded.before);
    // Another price tab chosen: the tabs under the finger stay.
    ASSERT_TRUE(page->priceInfo() && page->priceInfo()->tabs());
    const QPointer<KeloRadioGroup> tabs = page->priceInfo()->tabs();
    page->priceInfo()->select(PriceInfoType::payInfo);
    // Carries out deferred deletions now; a strip that had been replaced would otherwise still
    // look alive in the check below.
    flushDeletes();
    EXPECT_TRUE(tabs) << "the price tabs were made anew";

    // A guest opened by a tap: only that guest's share is made again.
    bar->setValue(kept[20]->mapTo(page->leftScroll()->widget(), QPoint(0, 0)).y() - 10);
    settleInput();
    clickLockRelease();
    tapThroughWindow(kept[20]);
    ASSERT_TRUE(waitFor([&] { return rp.orderDetail() && rp.orderDetail()->spliceOrderDish[20].isExpanded.value_or(false); }));
    settleInput();
    ASSERT_TRUE(keptGoods && line);
    // One row built again: the share of guest 20. The loop below leaves that guest out, because
    // its head may be replaced with it, and asks that all the others are still the same widgets.
    EXPECT_EQ(goods->lastMade(), 1);
    for (int i = 0; i < kept.size(); ++i) {
        if (i != 20) {
            EXPECT_TRUE(kept[i]) << "guest " << i << " made anew";
        }
    }
    EXPECT_TRUE(price) << "a share opened on the left leaves the right pane";
}

TEST_F(OrderDetailPageTest, a_long_order_is_painted_with_its_first_lines_and_the_rest_follow_in_order) {
    Json::Array goods;
    const Json line = orderDetailJson().find(u"goods")->toArray().front();
    constexpr int count = 60;
    for (int i = 0; i < count; ++i) {
        Json g = line;
        g.set(QStringLiteral("goodsName"), QStringLiteral("Line %1").arg(i));
        g.set(QStringLiteral("goodsType"), 0);
        g.set(QStringLiteral("total"), 1);
        goods.push_back(g);
    }
    JsonEdits long_ = kDineIn;
    long_.append({"goods", Json(std::move(goods))});
    // Set by hand instead of through load(), which would also settle the page and so give the list
    // time to finish before it can be seen half built.
    edits = long_;
    // Right after the order arrives only the first lines stand; the page is shown.
    bool seen = false;
    // This and the count below start at the values that fail, so the checks cannot pass unless the
    // handler has really looked at the list.
    bool completeAtChange = true;
    int linesAtChange = count;
    // Qt runs handlers in the order they were connected, so this one comes after any connected to
    // the same signal during SetUp.
    const auto watch = QObject::connect(&rp, &Notifier::changed, &rp, [&] {
        // Ignores changes before the 60 lines are in, and everything after the first look. When
        // the list widget is not there yet, seen stays false and the next change is tried.
        if (seen || !rp.orderDetail() || rp.orderDetail()->goods.size() != count) return;
        auto* shown = find<OrderDetailGoods>(QStringLiteral("orderDetailGoods"));
        if (!shown) return;
        seen = true;
        completeAtChange = shown->complete();
        linesAtChange = int(shown->findChildren<OrderDetailGoodsLine*>(Qt::FindDirectChildrenOnly).size());
    });
    ASSERT_TRUE(await(rp.fetch(70001)));
    QObject::disconnect(watch);
    ASSERT_TRUE(seen);
    EXPECT_FALSE(completeAtChange);
    EXPECT_LT(linesAtChange, count);
    auto* list = find<OrderDetailGoods>(QStringLiteral("orderDetailGoods"));
    ASSERT_TRUE(list);
    EXPECT_TRUE(waitFor([&] { return list->complete(); }));
    QStringList names;
    for (OrderDetailGoodsLine* l : list->findChildren<OrderDetailGoodsLine*>(Qt::FindDirectChildrenOnly))
        names << l->findChild<OrderClampedText*>(QStringLiteral("goodsName"))->text();
    // The count is checked first, so the loop below does not read past the end; the loop then
    // shows that the lines added later follow the first ones in order.
    ASSERT_EQ(names.size(), count);
    for (int i = 0; i < count; ++i) EXPECT_EQ(names[i], QStringLiteral("Line %1").arg(i));
}

TEST_F(OrderDetailPageTest, the_right_pane_keeps_its_place_a_tip_and_a_press_across_a_change_of_the_order) {
    // A shorter window, so the right pane scrolls.
    stack.window()->resize(1024, 500);
    settle();
    // An expected income on the platform order brings up the row with the help bubble that the
    // cases open.
    JsonEdits platform = kDelivery;
    platform.append({"vazovevOrder.expectIncome", Json(30)});
    // The mall order has no trade number of its own, and the press in each case needs one to hold.
    JsonEdits mall = kMall;
    mall.append({"outTradeNo", Json("420000123456")});
    const QStringList allowed{QStringLiteral("CheckstandOrderMall.editAddress")};
    struct Case {
        const char* name;
        bool platformOrder;  // a platform order, with the tip of its expected income
        JsonEdits base;
        JsonEdits change;   // the next answer for the same order
        bool dropRights;    // the address right taken away instead of an answer
        std::function<void(OrderDetail*)> check;
    };
    // False when the widget is missing as well as when it is hidden, so a section may do either to
    // count as gone.
    const auto visible = [](OrderDetail* page, const char* name) {
        auto* w = page->rightPane()->findChild<QWidget*>(QString::fromLatin1(name));
        return w && w->isVisibleTo(page->rightPane());
    };
    // Four ways the shown order can change under the cashier: nothing new, a new state, a refund,
    // and a right withdrawn without any answer. Each has a check of its own besides the common
    // ones in the loop.
    const Case cases[] = {
        {"the same answer again", true, platform, {}, false,
         [](OrderDetail* page) { EXPECT_EQ(qobject_cast<OrderDetailRight*>(page->rightPane())->lastMade(), 0); }},
        {"a state change", true, platform, {{"state", Json(40)}}, false,
         [](OrderDetail* page) {
             auto* summary = page->findChild<OrderClampedText*>(QStringLiteral("orderSummary"));
             ASSERT_TRUE(summary);
             // Type 5 is the one kDelivery sets and 40 the state in the change, so the summary
             // must end in the text for the new state.
             EXPECT_TRUE(summary->text().endsWith(orderStateText(5, 40))) << summary->text().toStdString();
         }},
        {"a refund", true, platform, {{"refundState", Json(2)}, {"refundPriceInfo.refundPrice", Json(5)}}, false,
         [visible](OrderDetail* page) { EXPECT_TRUE(visible(page, "aftersaleLink")); }},
        {"the address right taken away", false, mall, {}, true,
         [visible](OrderDetail* page) {
             EXPECT_FALSE(visible(page, "addressEditLink"));
             EXPECT_TRUE(visible(page, "expressLink"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Given back at the start of each case, since a case may take it away.
        scope.read(accountPermRpProvider)->setState(allowed);
        load(c.base, 70001);
        load(c.base, 70002);  // each case starts from another order: the pane at its top
        ASSERT_TRUE(c.platformOrder || visible(page, "addressEditLink"));
        const QPointer<QWidget> pane = page->rightPane();
        QScrollBar* bar = page->rightScroll()->verticalScrollBar();
        ASSERT_TRUE(waitFor([&] {
            settleInput();
            return bar->maximum() > 0;
        }));
        // The tip of the expected income opened (a platform order has one).
        QPointer<KeloPopup> tip = page->findChild<KeloPopup*>(QStringLiteral("expectedIncomeTip"));
        if (c.platformOrder) {
            ASSERT_TRUE(tip);
            // Set to a minute, so the bubble does not close by itself while the case runs and get
            // mistaken for one closed by the update.
            tip->setHideAfter(60000);
            // Below the pane's fold: tapped where it stands.
            QTest::mouseClick(tip, Qt::LeftButton, {}, tip->rect().center());
            ASSERT_TRUE(waitFor([&] { return tip->isBubbleShown(); }));
        }
        // Scrolled a little, the trade number pressed while the change comes.
        const int at = std::min(bar->maximum(), 40);
        bar->setValue(at);
        settleInput();
        KeloTapArea* trade = nullptr;
        // Several texts on the pane may carry this object name, so the one wanted is picked by
        // what it shows.
        for (KeloTapArea* area : pane->findChildren<KeloTapArea*>(QStringLiteral("copyableText")))
            if (area->findChild<OrderClampedText*>()->text() == u"420000123456") trade = area;
        ASSERT_TRUE(trade);
        // The centre of the number as a one-pixel rectangle in viewport coordinates; the check
        // below makes sure the press falls on a part that is in sight.
        const QRect inView(trade->mapTo(page->rightScroll()->viewport(), trade->rect().center()), QSize(1, 1));
        ASSERT_TRUE(page->rightScroll()->viewport()->rect().contains(inView)) << "the number stands in sight";
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // The change comes after the base, so it wins where both set a key. With an empty change
        // the answer is the same as before.
        edits = c.base + c.change;
        const int requests = detailRequests();
        // Holds the number down while the change is made, and lets go once the last function says
        // it has arrived. Withdrawing the right sends no request, so that case has nothing to wait
        // for; the others wait for a new request and an idle rp.
        const auto pressed = pressAcross(
            trade,
            [&] {
                if (c.dropRights)
                    scope.read(accountPermRpProvider)->setState({});
                else
                    (void)rp.fetch(70002);
            },
            [&] { return c.dropRights || (detailRequests() > requests && !rp.loading()); });
        EXPECT_TRUE(pressed.kept) << "the pressed number was made anew";
        EXPECT_EQ(pressed.taps, 1);
        // The tap must still do its work after the update, not merely be counted.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("420000123456"));
        EXPECT_EQ(page->rightPane(), pane.data());
        EXPECT_EQ(bar->value(), at);
        if (c.platformOrder) {
            EXPECT_TRUE(tip && tip->isBubbleShown()) << "the open tip closed";
        }
        c.check(page);
        if (tip) QTest::mouseClick(tip, Qt::LeftButton, {}, tip->rect().center());  // closed for the next case
        settle();
    }
    stack.window()->resize(1024, 700);
}

}  // namespace order_detail_page_test
