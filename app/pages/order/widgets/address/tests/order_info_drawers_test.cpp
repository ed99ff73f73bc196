// The courier, rider and operation-log drawers and the drawer of each key.
#include "order_widgets_test_support.h"
#include "pages/order/detail/order_child_page_drawer.h"
#include "pages/order/widgets/address/order_address_editor_drawer.h"
#include "pages/order/widgets/address/order_info_drawers.h"
#include "pages/order/widgets/delivery/delivery_info_drawer.h"
#include "support/cashier.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_listview.h"
#include "widgets/common/kelo_table.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <climits>

namespace kelo::test {
namespace {

// The courier's name and the tracking number are filled in for every expressType, so a drawer that
// leaves one out does so because of the type, not for want of data. The log's second entry copies
// the first and differs only in its long explanation.
OrderDetailModel drawerOrder(qint64 expressType, const char* remark) {
    OrderDetailModel o;
    o.id = 5501;
    o.orderType = 4;
    o.addressInfo.name = QStringLiteral("钱先生");
    o.addressInfo.mobile = QStringLiteral("13600003333");
    o.addressInfo.provinceCityArea = QStringLiteral("浙江省杭州市");
    o.addressInfo.address = QStringLiteral("文一路 1 号");
    o.addressInfo.addressNumber = QStringLiteral("2单元");
    o.expressInfo.deliveryType = expressType;
    o.expressInfo.expressName = QStringLiteral("顺丰速运");
    o.expressInfo.logisticsNo = QStringLiteral("SF1234567890");
    o.expressInfo.sendRemark = QString::fromUtf8(remark);
    OrderLogItem log;
    log.createTime = QStringLiteral("2025-03-12 10:00:00");
    log.explain = QStringLiteral("顾客下单");
    log.logTypeText = QStringLiteral("下单");
    log.operator_ = QStringLiteral("系统");
    OrderLogItem longer = log;
    longer.explain = QStringLiteral("顾客申请退款，原因：商品与描述不符，已联系顾客并同意退款，款项原路退回至微信零钱");
    o.orderLog = {log, longer};
    return o;
}

// The same order with its data in Latin letters: once the drawer is in
// English, any Chinese it still shows is a text of its own.
OrderDetailModel latinOrder(qint64 expressType) {
    // The address parts end in ", " because the drawer joins them with nothing in between. The log
    // is emptied since its texts are Chinese and would be taken for untranslated ones.
    OrderDetailModel o = drawerOrder(expressType, "Handle with care");
    o.addressInfo.name = QStringLiteral("Mr Qian");
    o.addressInfo.provinceCityArea = QStringLiteral("Hangzhou, ");
    o.addressInfo.address = QStringLiteral("1 Wenyi Road, ");
    o.addressInfo.addressNumber = QStringLiteral("Unit 2");
    o.expressInfo.expressName = QStringLiteral("SF Express");
    o.orderLog.clear();
    return o;
}

class OrderInfoDrawersTest : public OrderWidgetTest {
protected:
    // Fetches the order into a new rp, then the rider's details if a rider is given; a null Json
    // leaves out both the rule and the second request. Clearing the rules first keeps answers of
    // an earlier case from being used. The old rp is destroyed here, so a drawer built on it must
    // already be deleted.
    void load(const OrderDetailModel& order, Json rider = Json()) {
        backend.clearRules();
        backend.addRule({.method = "GET", .path = QStringLiteral("api/order/v1/order/detail"),
                         .body = Json::object({{"code", 0}, {"msg", ""}, {"data", order.toJson()}})});
        if (!rider.isNull())
            backend.addRule({.method = "POST", .path = QStringLiteral("api/application/v1/thirdTakeout/thirdTakeoutStoreGetDeliveryInfo"),
                             .body = Json::object({{"code", 0}, {"msg", ""}, {"data", rider}})});
        rp = std::make_unique<OrderDetailRp>();
        std::optional<bool> fetched;
        rp->fetch(order.id).then(&receiver, [&](bool ok) { fetched = ok; });
        ASSERT_TRUE(waitFor([&] { return fetched.has_value(); }));
        if (!rider.isNull()) {
            std::optional<bool> got;
            rp->thirdDeliveryFetch(order.id).then(&receiver, [&](bool ok) { got = ok; });
            ASSERT_TRUE(waitFor([&] { return got.has_value(); }));
        }
    }
    // Returns the drawer's own type so that callers can go on to copyButton(), closeButton() or
    // table(). setParent() hides a widget, so show() has to come after it. The right edge lands at
    // x = 1024: a drawer 670 px wide starts at 354.
    template <typename T>
    T* place(T* d) {
        d->setParent(stack.currentPage());
        d->setFixedHeight(700);
        d->move(1024 - d->width(), 0);
        d->show();
        return d;
    }
    std::unique_ptr<OrderDetailRp> rp;
};

TEST_F(OrderInfoDrawersTest, the_express_drawer_shows_the_method_and_copies_the_tracking_number) {
    struct Case {
        qint64 type;
        const char* remark;
        QString platform;
        bool tracking;
    };
    // The type alone decides what is shown, as all three orders carry the same courier and
    // tracking number. Type 0 replaces the courier's name with the no-logistics text, type 2 shows
    // the name without a copy button, and type 1 shows both.
    for (const Case& c : {Case{0, "", QStringLiteral("无需物流"), false}, Case{2, "", QStringLiteral("顺丰速运"), false},
                          Case{1, "轻放", QStringLiteral("顺丰速运"), true}}) {
        load(drawerOrder(c.type, c.remark));
        auto* d = place(new ExpressInfoDrawer(rp.get()));
        EXPECT_EQ(d->width(), 670);
        EXPECT_EQ(d->rowValue(QStringLiteral("address")), QStringLiteral("浙江省杭州市文一路 1 号2单元"));
        EXPECT_EQ(d->rowValue(QStringLiteral("platform")), c.platform) << c.type;
        EXPECT_EQ(d->copyButton() != nullptr, c.tracking) << c.type;
        EXPECT_EQ(d->rowValue(QStringLiteral("remark")), QString::fromUtf8(c.remark)) << c.type;
        if (c.tracking) {
            tapNow(d->copyButton());
            // The clipboard must hold the bare number, without the label or the courier's name.
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("SF1234567890"));
            EXPECT_EQ(toast(), QStringLiteral("复制成功"));
            shoot(QStringLiteral("order_express_drawer_zh"));
        }
        delete d;
    }
}

TEST_F(OrderInfoDrawersTest, the_rider_drawer_names_the_platform_and_the_log_drawer_follows_the_order) {
    struct Case {
        int type;
        QString platform;
    };
    for (const Case& c : {Case{9, QStringLiteral("美团配送")}, Case{8, QStringLiteral("自配送")}, Case{31, QStringLiteral("京东配送")}}) {
        // The order is loaded with delivery type 0 in each case, and the type under test comes
        // only in the rider's answer, so the platform shown must be read from that answer.
        load(drawerOrder(0, ""), Json::object({{"deliveryMobile", "13500004444"}, {"deliveryName", "孙骑手"},
                                               {"deliveryPrice", 7}, {"deliveryType", c.type}}));
        auto* d = place(new ThirdDeliveryInfoDrawer(rp.get()));
        EXPECT_EQ(d->width(), 580);
        EXPECT_EQ(d->closeButton()->size(), QSize(134, 44));
        EXPECT_EQ(d->rowValue(QStringLiteral("riderName")), QStringLiteral("孙骑手"));
        EXPECT_EQ(d->rowValue(QStringLiteral("riderPhone")), QStringLiteral("13500004444"));
        if (c.type == 9) shoot(QStringLiteral("order_third_delivery_drawer_zh"));
        // Types 9 and 31 have platform names of their own; 8 falls through to the self-delivery
        // name. The name is then set into the drawer's sentence, so the expected text is built the
        // same way.
        const QString expected = t().order.thirdDelivery.platformDelivery(c.type == 9    ? t().order.common.platforms.meituan
                                                                          : c.type == 31 ? t().order.common.platforms.jingdong
                                                                                         : t().order.common.platforms.self);
        EXPECT_EQ(d->rowValue(QStringLiteral("platform")), expected) << c.type;
        delete d;
    }

    load(drawerOrder(0, ""));
    auto* log = place(new OrderOperateLogDrawer(rp.get()));
    EXPECT_EQ(log->table()->rowCount(), 2);
    EXPECT_EQ(log->table()->cellText(0, QStringLiteral("explain")), QStringLiteral("顾客下单"));
    EXPECT_EQ(log->table()->columnWidth(1), 190);
    shoot(QStringLiteral("order_operate_log_drawer_zh"));
    // The drawer is already open when the state is emptied. Its two rows must go without it being
    // opened again.
    rp->clear();
    EXPECT_EQ(log->table()->rowCount(), 0) << "rebuilt from the detail state";
    delete log;

    struct Key {
        QStringView key;
        const char* cls;
    };
    // The state was cleared above, so these drawers are built with no order loaded. An unknown key
    // must give null and not some default drawer.
    for (const Key& k : {Key{orderDrawerKey::addressEditor, "kelo::OrderAddressEditorDrawer"},
                         Key{orderDrawerKey::delivery, "kelo::DeliveryInfoDrawer"},
                         Key{orderDrawerKey::express, "kelo::ExpressInfoDrawer"},
                         Key{orderDrawerKey::thirdDelivery, "kelo::ThirdDeliveryInfoDrawer"},
                         Key{orderDrawerKey::log, "kelo::OrderOperateLogDrawer"},
                         Key{orderDrawerKey::refund, "kelo::RefundInfoDrawer"},
                         Key{orderDrawerKey::refundApply, "kelo::ThirdTakeoutOrderRefundApplyInfoDrawer"},
                         Key{u"unknown", nullptr}}) {
        // The drawer comes back as a bare pointer and is given no parent here, so the unique_ptr
        // is what deletes it at the end of each pass.
        std::unique_ptr<QWidget> w(orderDetailDrawerFor(k.key, rp.get()));
        if (!k.cls) {
            EXPECT_EQ(w, nullptr);
            continue;
        }
        ASSERT_NE(w, nullptr) << k.cls;
        // The meta-object gives the name of the nearest class with Q_OBJECT, namespace included. A
        // drawer class without that macro would report its base class and fail here.
        EXPECT_STREQ(w->metaObject()->className(), k.cls);
    }
}

// The courier and rider drawers opened in Chinese take a switch to English
// where they stand: the title, the labels, the texts of their own among the
// values and the close button change, every widget stays.
TEST_F(OrderInfoDrawersTest, the_courier_and_rider_drawers_follow_a_language_switch_in_place) {
    struct Case {
        const char* what;
        qint64 expressType;  // -1: the rider drawer
        QString key;
        // A function and not a string, because the table is built before the language changes: a
        // text taken then would stay Chinese, while the call made after the switch gives the
        // English one.
        std::function<QString()> value;  // in the language then current
        const char* picture;             // shot in English once switched
    };
    const QList<Case> cases{
        {"courier with a tracking number", 1, QStringLiteral("trackingNo"), [] { return QStringLiteral("SF1234567890"); },
         "order_express_drawer_en"},
        {"courier without logistics", 0, QStringLiteral("platform"), [] { return t().order.expressInfo.noLogistics; }, nullptr},
        {"rider of Meituan", -1, QStringLiteral("platform"),
         [] { return t().order.thirdDelivery.platformDelivery(t().order.common.platforms.meituan); },
         "order_third_delivery_drawer_en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous pass ended in English, and each drawer has to be built in Chinese for the
        // switch to mean anything.
        LocaleSettings::instance().setLocale(AppLocale::zh);
        const bool rider = c.expressType < 0;
        // The rider's case is marked with -1, which is no delivery type to load; std::max turns it
        // into 0 and leaves 1 and 0 as they are.
        load(latinOrder(std::max<qint64>(c.expressType, 0)),
             rider ? Json::object({{"deliveryMobile", "13500004444"}, {"deliveryName", "Rider Sun"},
                                   {"deliveryPrice", 7}, {"deliveryType", 9}})
                   : Json());
        // Both arms of the conditional need a common type. Casting the rider drawer to the base
        // lets the courier drawer's pointer convert to it as well.
        OrderSideDrawer* d = rider ? static_cast<OrderSideDrawer*>(place(new ThirdDeliveryInfoDrawer(rp.get())))
                                   : place(new ExpressInfoDrawer(rp.get()));
        settleInput();
        ASSERT_FALSE(showsNoChinese(d)) << "it reads Chinese first";
        // Taken after the layout has settled and before the switch, so a widget missing later was
        // removed by the language change itself.
        const HeldWidgets held(d);
        LocaleSettings::instance().setLocale(AppLocale::en);
        settleInput();
        EXPECT_TRUE(showsNoChinese(d));
        EXPECT_EQ(held.gone(), 0) << "widgets were made anew";
        // The tracking number must come through unchanged, while the two platform texts must now
        // read in English.
        EXPECT_EQ(d->rowValue(c.key), c.value());
        EXPECT_EQ(d->findChild<KeloDrawerHeader*>()->titleLabel()->text(),
                  rider ? t().order.thirdDelivery.title : t().order.expressInfo.title);
        if (rider) {
            EXPECT_EQ(static_cast<ThirdDeliveryInfoDrawer*>(d)->closeButton()->spec().text, t().common.close);
            EXPECT_EQ(d->rowValue(QStringLiteral("riderName")), QStringLiteral("Rider Sun"));
        }
        if (c.picture) shoot(QString::fromLatin1(c.picture));
        delete d;
    }
}

// The log drawer stays where the cashier scrolled to when the order comes
// again (an operation elsewhere, a push) with a newer entry on top: its rows
// are kept, and the entry at the top of the view stays there.
TEST_F(OrderInfoDrawersTest, the_log_drawer_keeps_its_rows_and_place_across_a_reload) {
    OrderDetailModel order = drawerOrder(0, "");
    const OrderLogItem first = order.orderLog.first();
    order.orderLog.clear();
    // Forty entries make the list long enough to scroll. The minute is padded to two digits, so i
    // = 7 gives 10:07:00 and the times stay distinct except for the pair below.
    for (int i = 0; i < 40; ++i) {
        OrderLogItem l = first;
        l.createTime = QStringLiteral("2025-03-12 10:%1:00").arg(i, 2, 10, QLatin1Char('0'));
        // Two entries alike in all: each keeps its own row.
        l.explain = i == 30 || i == 31 ? QStringLiteral("打印小票") : QStringLiteral("操作 %1").arg(i);
        // Has to run before the append, while last() is still entry 30. Entry 31 thus takes
        // 10:30:00 and matches it in text and time, which rules out telling the rows apart by
        // content alone.
        if (i == 31) l.createTime = order.orderLog.last().createTime;
        order.orderLog.append(l);
    }
    load(order);
    auto* log = place(new OrderOperateLogDrawer(rp.get()));
    settleInput();
    KeloTable* table = log->table();
    QScrollBar* bar = table->scrollController();
    ASSERT_NE(bar, nullptr);
    // The test scrolls to 400 below; a shorter list would stop the bar earlier and the place could
    // not be tested.
    ASSERT_GT(bar->maximum(), 400);
    // The entry at the top of the view and where it stands.
    const auto topEntry = [&]() -> std::pair<QString, int> {
        // Starts at INT_MAX so that the first row in view is taken whatever its position.
        std::pair<QString, int> top{QString(), INT_MAX};
        for (int i = 0; i < table->rowCount(); ++i) {
            QWidget* w = table->rowWidget(i);
            if (!w || !w->isVisible()) continue;
            const int y = w->mapTo(table->body(), QPoint()).y();
            // y is measured from the top of the table's body, so it is negative for a row partly
            // scrolled off. A row 48 px high at y = -20 still shows 28 px and counts, while at y =
            // -48 the sum is 0 and it is out of view. Of those left, the smallest y wins.
            if (y + w->height() > 0 && y < top.second) top = {table->cellText(i, QStringLiteral("createTime")) + u' ' +
                                                                  table->cellText(i, QStringLiteral("explain")),
                                                              y};
        }
        return top;
    };
    OrderLogItem newest = first;
    newest.createTime = QStringLiteral("2025-03-12 11:00:00");
    order.orderLog.prepend(newest);
    // The longer answer is put in place before the scrolling starts, so the fetch made in the
    // callback below can only get the list of 41.
    backend.clearRules();
    backend.addRule({.method = "GET", .path = QStringLiteral("api/order/v1/order/detail"),
                     .body = Json::object({{"code", 0}, {"msg", ""}, {"data", order.toJson()}})});
    QPointer<QWidget> row;
    std::pair<QString, int> before;
    const Scrolled scrolled = scrollThenReload(
        bar, 400,
        [&] {
            // Read at the moment of the reload and not earlier, as the view has moved since the
            // drawer was opened.
            before = topEntry();
            // Keeps hold of the first visible row from index 5 on. If the table replaced its row
            // widgets, the QPointer would turn null and the check after the reload would see it.
            for (int i = 0; i < table->rowCount() && !row; ++i)
                if (QWidget* w = table->rowWidget(i); w && w->isVisible() && i >= 5) row = w;
            rp->fetch(order.id);
        },
        [&] { return table->rowCount() == 41; });
    EXPECT_TRUE(scrolled.arrived);
    EXPECT_FALSE(before.first.isEmpty());
    // Both the entry and its y must match. With a new row added above it, that holds only if the
    // bar moved on by the height of that row.
    EXPECT_EQ(topEntry(), before) << "the entry at the top stays where it was";
    EXPECT_FALSE(row.isNull()) << "the reload made the rows anew";
    EXPECT_EQ(table->cellText(0, QStringLiteral("createTime")), QStringLiteral("2025-03-12 11:00:00"));
    // The new entry pushed the others down by one, so the matching pair, 30 and 31 before, now
    // stands at 31 and 32.
    EXPECT_EQ(table->cellText(32, QStringLiteral("explain")), QStringLiteral("打印小票"));

    // A new language: the title and the headings change, the rows and the
    // place stay.
    const int scrolledTo = bar->value();
    LocaleSettings::instance().setLocale(AppLocale::en);
    settleInput();
    EXPECT_EQ(log->findChild<KeloDrawerHeader*>()->titleLabel()->text(), t().order.operateLog.title);
    // value(3) gives a default column if the index is out of range, so a missing column would fail
    // the comparison and not end the run.
    EXPECT_EQ(table->spec().columns.value(3).title, t().order.operateLog.description);
    // Shows that the text compared above really is a translated one: had it stayed Chinese, the
    // heading would have matched without changing.
    EXPECT_NE(t().order.operateLog.description, QStringLiteral("说明"));
    EXPECT_FALSE(row.isNull());
    EXPECT_EQ(bar->value(), scrolledTo);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    delete log;

    // The drawer opened in English (the Chinese picture is the test above's).
    LocaleSettings::instance().setLocale(AppLocale::en);
    // The earlier log drawer is deleted by now, as load() replaces the state it was built on.
    load(drawerOrder(0, ""));
    log = place(new OrderOperateLogDrawer(rp.get()));
    shoot(QStringLiteral("order_operate_log_drawer_en"));
    delete log;
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

}  // namespace
}  // namespace kelo::test
