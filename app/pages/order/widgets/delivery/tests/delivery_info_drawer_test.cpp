// The delivery-info drawer: texts derived from the order, the self-delivery
// entries added for display, the rider cells, the detail fetched for the
// selected order, and the copy actions through the clipboard.
#include "order_widgets_test_support.h"
#include "pages/order/widgets/delivery/delivery_info_drawer.h"
#include "support/cashier.h"
#include "widgets/common/kelo_icon_glyph.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollArea>
#include <QScrollBar>

namespace kelo::test {
namespace {

// Shared by the backend rule that answers the drawer and by the lookups of recorded requests, so
// the two cannot drift apart.
const QString kDeliveryDetailPath = QStringLiteral("api/order/v1/order/delivery-detail");

// Builds the one order these tests vary by state, source and sex. The two times differ on purpose:
// deliveryTime comes back as the time of the added start entry, finishTime as that of the added
// finished entry. The tag of 2 yields the "(公司)" after the address.
OrderDetailModel deliveryOrder(qint64 state = 40, std::optional<qint64> source = std::nullopt, qint64 sex = 1) {
    OrderDetailModel o;
    o.id = 8801;
    o.state = state;
    o.orderType = 1;
    o.deliveryTime = QStringLiteral("2025-03-12 11:00:00");
    o.finishTime = QStringLiteral("2025-03-12 11:40:00");
    o.vazovevOrder.vazovevSource = source;
    o.addressInfo.name = QStringLiteral("王女士");
    o.addressInfo.sex = sex;
    o.addressInfo.tag = 2;
    o.addressInfo.mobile = QStringLiteral("13900002222");
    o.addressInfo.provinceCityArea = QStringLiteral("浙江省杭州市");
    o.addressInfo.address = QStringLiteral("西湖区文三路 90 号");
    o.addressInfo.addressNumber = QStringLiteral("5幢");
    return o;
}

// The texts go through fromUtf8, so the literals passed in must be UTF-8. The numeric
// deliveryState stays at its default, and expectations built on these entries rest on the state
// text. An empty name and a mobile of "-" stand for an entry without a rider.
OrderDeliveryLog logEntry(const char* state, const char* name, const char* mobile, const char* reason = "") {
    OrderDeliveryLog l;
    l.createTime = QStringLiteral("2025-03-12 11:05:00");
    l.deliveryStateText = QString::fromUtf8(state);
    l.dmName = QString::fromUtf8(name);
    l.dmMobile = QString::fromUtf8(mobile);
    l.reason = QString::fromUtf8(reason);
    return l;
}

// First a platform delivery (type 2) with four fetched entries, then a table of self-deliveries
// (type -1). With type 2 and no state text the status is "-", although the order's state is 40,
// which gives "配送完成" in the self-delivery table.
TEST(DeliveryInfoTexts, recipient_address_status_and_log_as_shown) {
    OrderDeliveryInfoModel info;
    info.deliveryType = 2;
    info.deliveryLog = {logEntry("已接单", "李四", "137"), logEntry("取货中", "李四", "137"), logEntry("配送中", "李四", "137"),
                        logEntry("已取消", "", "-", "超时")};
    auto texts = deliveryInfoTexts(deliveryOrder(), info);
    EXPECT_EQ(texts.recipient, QStringLiteral("王女士(男士)"));
    EXPECT_EQ(texts.address, QStringLiteral("浙江省杭州市西湖区文三路 90 号5幢(公司)"));
    EXPECT_EQ(texts.status, QStringLiteral("-"));
    // One cell per log entry, in log order. The second entry names the same rider as its
    // neighbours and still reads "-", so the cell depends on the entry's state as well as on its
    // rider fields. The fourth has no rider to show.
    EXPECT_EQ(texts.riderCells, (QStringList{QStringLiteral("李四 / 137"), QStringLiteral("-"), QStringLiteral("李四 / 137"),
                                             QStringLiteral("-")}));
    EXPECT_EQ(texts.copyText, QStringLiteral("收货人：王女士(男士) 联系方式：13900002222 配送地址：浙江省杭州市西湖区文三路 90 号5幢(公司)"));

    // `added` lists the entries after the fetched one, each as "state text@time", so the text, the
    // time and the order are compared in one go.
    struct Case {
        const char* name;
        qint64 state;
        std::optional<qint64> source;
        qint64 sex;
        QString status;
        QStringList added;
        QString recipient;
    };
    // State 40 adds a start and a finished entry, states 35 and 30 the start entry alone. Sex 1
    // gives "(男士)", while 2 and 0 both give "(女士)". A source of 0 counts like an absent one and
    // keeps the suffix; source 9 drops it.
    const QList<Case> cases{
        {"self-delivery finished", 40, std::nullopt, 1, QStringLiteral("配送完成"),
         {QStringLiteral("开始配送@2025-03-12 11:00:00"), QStringLiteral("配送完成@2025-03-12 11:40:00")}, QStringLiteral("王女士(男士)")},
        {"self-delivery on the way", 35, 0, 2, QStringLiteral("配送中"), {QStringLiteral("开始配送@2025-03-12 11:00:00")},
         QStringLiteral("王女士(女士)")},
        {"self-delivery ready", 30, std::nullopt, 0, QStringLiteral("已送出"), {QStringLiteral("开始配送@2025-03-12 11:00:00")},
         QStringLiteral("王女士(女士)")},
        {"platform order: no suffix", 40, 9, 1, QStringLiteral("配送完成"),
         {QStringLiteral("开始配送@2025-03-12 11:00:00"), QStringLiteral("配送完成@2025-03-12 11:40:00")}, QStringLiteral("王女士")},
    };
    for (const Case& c : cases) {
        OrderDeliveryInfoModel self;
        self.deliveryType = -1;
        // Only the state 30 case carries a fetched state text, and its status repeats that text.
        // For 40 and 35 the text is empty, so the expected status has to come from the order's
        // state.
        self.deliveryStateText = c.state == 30 ? QStringLiteral("已送出") : QString();
        self.deliveryLog = {logEntry("已接单", "", "-")};
        const auto t = deliveryInfoTexts(deliveryOrder(c.state, c.source, c.sex), self);
        EXPECT_EQ(t.status, c.status) << c.name;
        EXPECT_EQ(t.recipient, c.recipient) << c.name;
        QStringList added;
        // Index 0 is the single fetched entry; whatever follows was added for display and must
        // carry no rider and no reason.
        for (int i = 1; i < t.log.size(); ++i) {
            added << t.log[i].deliveryStateText + u'@' + t.log[i].createTime;
            EXPECT_TRUE(t.log[i].dmName.isEmpty() && t.log[i].dmMobile.isEmpty() && t.log[i].reason.isEmpty()) << c.name;
        }
        EXPECT_EQ(added, c.added) << c.name;
        // An empty name with a mobile of "-" gives one "-", not "- / -". Compare the drawer's "李四
        // / -", where a name is present.
        EXPECT_EQ(t.riderCells.first(), QStringLiteral("-")) << c.name << ": the absent mobile alone is \"-\"";
        // The added entries go into the returned texts only. Were they appended to the model,
        // deriving the texts again from the same detail would add them twice.
        EXPECT_EQ(self.deliveryLog.size(), 1) << "the fetched detail is unchanged";
    }
}

class DeliveryInfoDrawerTest : public OrderWidgetTest {
protected:
    // Clears the earlier rules first, so a second call in one test answers with its own data. The
    // order is fetched to the end before the drawer is built, and `delay` holds back the delivery
    // detail alone. It returns without waiting for that detail, which lets callers look at the
    // drawer's empty state.
    DeliveryInfoDrawer* open(const Json& answer, const OrderDetailModel& order, std::chrono::milliseconds delay = {}) {
        backend.clearRules();
        // The order itself is served as JSON, so what the drawer shows has passed through toJson
        // and the provider's parsing.
        backend.addRule({.method = "GET", .path = QStringLiteral("api/order/v1/order/detail"),
                         .body = Json::object({{"code", 0}, {"msg", ""}, {"data", order.toJson()}})});
        backend.addRule({.method = "GET", .path = kDeliveryDetailPath, .body = answer, .delay = delay});
        rp = std::make_unique<OrderDetailRp>();
        // The optional tells "not answered yet" from "answered false"; the wait below ends on
        // either answer.
        std::optional<bool> fetched;
        rp->fetch(order.id).then(&receiver, [&](bool ok) { fetched = ok; });
        EXPECT_TRUE(waitFor([&] { return fetched.has_value(); }));
        auto* d = new DeliveryInfoDrawer(rp.get(), stack.currentPage());
        d->setFixedHeight(700);
        // Puts the drawer against the right edge of a 1024-wide page: at its width of 670 the left
        // edge lies at 354.
        d->move(1024 - DeliveryInfoDrawer::kWidth, 0);
        d->show();
        return d;
    }
    // Owns the provider whose raw pointer each drawer receives. It lives in the fixture because
    // the drawer goes on using the order after open() has returned, and the next open() replaces
    // it.
    std::unique_ptr<OrderDetailRp> rp;
};

// A platform answer with gaps: the second log entry has no dmMobile and no reason, and the detail
// holds no third-party number. These absent keys are what the "-" expectations rest on.
Json platformDetail() {
    return Json::object(
        {{"code", 0},
         {"msg", ""},
         {"data", Json::object({{"code", "dada"},
                                {"deliveryLog", Json::array({Json::object({{"createTime", "2025-03-12 11:05:00"}, {"deliveryState", 10},
                                                                           {"deliveryStateText", "已接单"}, {"dmMobile", "13711112222"},
                                                                           {"dmName", "李四"}, {"reason", ""}}),
                                                             Json::object({{"createTime", "2025-03-12 11:20:00"}, {"deliveryState", 20},
                                                                           {"deliveryStateText", "配送中"}, {"dmName", "李四"}})})},
                                {"deliveryNo", "DD2025031200001"},
                                {"deliveryPrice", 6.5},
                                {"deliveryState", 20},
                                {"deliveryStateText", "配送中"},
                                {"deliveryType", 2},
                                {"deliveryTypeText", "达达"}})}});
}

TEST_F(DeliveryInfoDrawerTest, the_detail_of_the_selected_order_with_copy_actions) {
    auto* d = open(platformDetail(), deliveryOrder(35));
    // Nothing has run the event loop since the drawer was built, so its request cannot have been
    // answered yet.
    EXPECT_EQ(d->rowValue(QStringLiteral("platform")), QStringLiteral("-")) << "the empty detail first";
    ASSERT_TRUE(waitFor([&] { return d->loaded(); }));
    EXPECT_EQ(backend.requestsTo(kDeliveryDetailPath).last().query, QStringLiteral("orderId=8801"));
    EXPECT_EQ(d->rowValue(QStringLiteral("platform")), QStringLiteral("达达"));
    EXPECT_EQ(d->rowValue(QStringLiteral("status")), QStringLiteral("配送中"));
    // The rider's phone follows the last log entry and does not fall back to the 13711112222 of
    // the first.
    EXPECT_EQ(d->rowValue(QStringLiteral("riderPhone")), QStringLiteral("-")) << "the last entry's absent mobile";
    EXPECT_EQ(d->rowValue(QStringLiteral("deliveryNo")), QStringLiteral("DD2025031200001"));
    EXPECT_EQ(d->rowValue(QStringLiteral("thirdPartyNo")), QStringLiteral("-"));
    // The price is written without padding: 6.5 stays "6.5", not "6.50".
    EXPECT_EQ(d->rowValue(QStringLiteral("deliveryFee")), QStringLiteral("￥6.5"));
    // Each row reads "state | time | rider | reason", with "-" for an empty part. No entry is
    // added although the order is in state 35, because the delivery type is 2 and not -1.
    EXPECT_EQ(d->logRows(), (QStringList{QStringLiteral("已接单 | 2025-03-12 11:05:00 | 李四 / 13711112222 | -"),
                                         QStringLiteral("配送中 | 2025-03-12 11:20:00 | 李四 / - | -")}));
    struct Copy {
        const char* key;
        QString text;
    };
    for (const Copy& c : {Copy{"recipient", QStringLiteral("收货人：王女士(男士) 联系方式：13900002222 配送地址：浙江省杭州市西湖区文三路 90 号5幢(公司)")},
                          Copy{"deliveryNo", QStringLiteral("DD2025031200001")}, Copy{"thirdPartyNo", QString()}}) {
        // The clipboard is set to a known text before each tap. Without it, copying the empty
        // third-party number could not be told from copying nothing: the row shows "-", but the
        // clipboard must receive an empty string.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        clearToast();
        ASSERT_NE(d->copyButton(QString::fromLatin1(c.key)), nullptr) << c.key;
        tapNow(d->copyButton(QString::fromLatin1(c.key)));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), c.text) << c.key;
        EXPECT_EQ(toast(), QStringLiteral("复制成功")) << c.key << ": also for an empty number";
    }
    // The open drawer must take the language in force at the tap, not the one it was built with.
    LocaleSettings::instance().setLocale(AppLocale::en);
    clearToast();
    tapNow(d->copyButton(QStringLiteral("deliveryNo")));
    EXPECT_EQ(toast(), QStringLiteral("Copied"));
}

// The recipient's copy button pressed while the detail arrives: its row reads
// the same after the answer, so it is kept and the press ends as its tap.
TEST_F(DeliveryInfoDrawerTest, a_copy_pressed_while_the_detail_arrives_copies_once) {
    // The answer is held back a little, so the press comes first.
    auto* d = open(platformDetail(), deliveryOrder(35), std::chrono::milliseconds(1500));
    // The pointer is taken before the answer and compared with the button found afterwards;
    // equality proves the row was kept rather than rebuilt with the same look.
    KeloGlyphButton* copy = d->copyButton(QStringLiteral("recipient"));
    ASSERT_NE(copy, nullptr);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    const Pressed pressed = pressAcross(copy, {}, [&] { return d->loaded(); });
    EXPECT_TRUE(d->loaded());
    EXPECT_TRUE(pressed.kept) << "the row was made anew under the finger";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(d->copyButton(QStringLiteral("recipient")), copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text().left(4), QStringLiteral("收货人："));
    // Shows that the refresh did happen: the platform row went from "-" to the answer while the
    // recipient row stayed untouched.
    EXPECT_EQ(d->rowValue(QStringLiteral("platform")), QStringLiteral("达达")) << "the changed rows show the answer";
}

TEST_F(DeliveryInfoDrawerTest, a_failed_fetch_keeps_the_empty_detail_and_self_delivery_hides_the_numbers) {
    auto* d = open(Json::object({{"code", 500}, {"msg", "no"}}), deliveryOrder(40));
    // A failed fetch leaves loaded() false, so there is no state to wait for. The test waits until
    // the request has gone out, then gives the answer 100 ms to arrive and be handled.
    ASSERT_TRUE(waitFor([&] { return !backend.requestsTo(kDeliveryDetailPath).isEmpty(); }));
    spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(d->loaded());
    // The order is finished (state 40), yet without a detail the drawer does not know it for a
    // self-delivery: the status stays "-" and no log entries are added.
    EXPECT_EQ(d->rowValue(QStringLiteral("status")), QStringLiteral("-"));
    EXPECT_EQ(d->rowValue(QStringLiteral("deliveryFee")), QStringLiteral("-"));
    EXPECT_EQ(d->rowValue(QStringLiteral("deliveryNo")), QStringLiteral("-"));
    EXPECT_TRUE(d->logRows().isEmpty());
    d->deleteLater();

    Json self = platformDetail();
    auto data = self[u"data"];
    auto* e = open(Json::object({{"code", 0}, {"msg", ""},
                                 {"data", Json::object({{"code", ""}, {"deliveryLog", Json::array()}, {"deliveryPrice", 0},
                                                        {"deliveryState", 0}, {"deliveryStateText", ""}, {"deliveryType", -1},
                                                        {"deliveryTypeText", "商家自配送"}})}}),
                   deliveryOrder(40));
    ASSERT_TRUE(waitFor([&] { return e->loaded(); }));
    // The fetched state text and log are both empty here, so the status and both log rows come
    // from the order's state 40 and its two times.
    EXPECT_EQ(e->rowValue(QStringLiteral("status")), QStringLiteral("配送完成"));
    // An empty string, unlike the "-" of a row that has no value: for self-delivery the rider and
    // number rows are not offered, and neither is their copy button.
    EXPECT_TRUE(e->rowValue(QStringLiteral("riderPhone")).isEmpty());
    EXPECT_EQ(e->copyButton(QStringLiteral("deliveryNo")), nullptr);
    // A price of 0 on a self-delivery reads "-", not "￥0".
    EXPECT_EQ(e->rowValue(QStringLiteral("deliveryFee")), QStringLiteral("-"));
    EXPECT_EQ(e->logRows(), (QStringList{QStringLiteral("开始配送 | 2025-03-12 11:00:00 | - | -"),
                                         QStringLiteral("配送完成 | 2025-03-12 11:40:00 | - | -")}));
}

// A store self-delivery with a long log, its data in Latin letters, scrolled
// half way down: a switch to English sets the labels, the headings and the
// drawer's own texts (the gender, the added entries, the status) in place;
// every row, the log and the place stay, and the copy takes the new language.
TEST_F(DeliveryInfoDrawerTest, a_language_switch_keeps_the_rows_the_log_and_the_place) {
    // The order's data is put into Latin letters so that any Chinese left after the switch can
    // only be a text of the drawer itself.
    OrderDetailModel order = deliveryOrder(40);
    order.addressInfo.name = QStringLiteral("Ms Wang");
    order.addressInfo.provinceCityArea = QStringLiteral("Hangzhou, ");
    order.addressInfo.address = QStringLiteral("90 Wensan Road, ");
    order.addressInfo.addressNumber = QStringLiteral("Block 5");
    Json log = Json::array();
    // Twenty entries, from 11:00 to 11:19, take the log indexes 0 to 19. State 40 then adds the
    // start entry at 20 and the finished one at 21.
    for (int i = 0; i < 20; ++i)
        log.append(Json::object({{"createTime", QStringLiteral("2025-03-12 11:%1:00").arg(i, 2, 10, QLatin1Char('0'))},
                                 {"deliveryState", 10}, {"deliveryStateText", QStringLiteral("Stop %1").arg(i)},
                                 {"dmMobile", "13711112222"}, {"dmName", i % 2 ? "Li" : "Zhou"}}));
    auto* d = open(Json::object({{"code", 0}, {"msg", ""},
                                 {"data", Json::object({{"code", ""}, {"deliveryLog", log}, {"deliveryPrice", 0},
                                                        {"deliveryState", 0}, {"deliveryStateText", ""}, {"deliveryType", -1},
                                                        {"deliveryTypeText", "Own riders"}})}}),
                   order);
    ASSERT_TRUE(waitFor([&] { return d->loaded(); }));
    auto* area = d->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    settleInput();
    // A range above 200 puts the half-way point more than 100 from either end, so a jump to the
    // top or a clamp at the bottom would show.
    ASSERT_GT(bar->maximum(), 200) << "the log runs past the drawer";
    // Without this check the same question after the switch would prove nothing, as a drawer that
    // never showed Chinese would pass it too.
    ASSERT_FALSE(showsNoChinese(d)) << "it reads Chinese first";
    // Must be taken before the switch, since it records the widgets whose survival is counted
    // afterwards.
    const HeldWidgets held(d);
    const Scrolled scrolled = scrollThenReload(bar, bar->maximum() / 2, [] { LocaleSettings::instance().setLocale(AppLocale::en); });
    EXPECT_EQ(scrolled.after, scrolled.before);
    EXPECT_TRUE(showsNoChinese(d));
    EXPECT_EQ(held.gone(), 0) << "widgets were made anew";
    const auto& tr = t().order;
    EXPECT_EQ(d->rowValue(QStringLiteral("recipient")), u"Ms Wang(" + tr.addressEditor.male + u')');
    EXPECT_EQ(d->rowValue(QStringLiteral("status")), tr.deliveryInfo.delivered);
    // Index 20 is the first added entry, whose state text belongs to the drawer and so must change
    // language. value() gives an empty string for a short list, so a missing row fails the
    // comparison instead of stopping the run.
    EXPECT_EQ(d->logRows().value(20), tr.deliveryInfo.startDelivery + QStringLiteral(" | 2025-03-12 11:00:00 | - | -"));
    EXPECT_TRUE(showsText(d, tr.deliveryInfo.cancelReason));
    // The view still stands half way down the log; the recipient row has to be scrolled back into
    // sight before its button can be tapped.
    bar->setValue(0);
    tapNow(d->copyButton(QStringLiteral("recipient")));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(tr.deliveryInfo.recipientName))
        << QGuiApplication::clipboard()->text().toStdString();
    shoot(QStringLiteral("delivery_info_drawer_switched_en"));
}

TEST_F(DeliveryInfoDrawerTest, screenshot) {
    for (auto [locale, suffix] : {std::pair{AppLocale::zh, "zh"}, std::pair{AppLocale::en, "en"}}) {
        LocaleSettings::instance().setLocale(locale);
        auto* d = open(platformDetail(), deliveryOrder(35));
        ASSERT_TRUE(waitFor([&] { return d->loaded(); }));
        EXPECT_EQ(d->width(), 670);
        shoot(QStringLiteral("delivery_info_drawer_") + QLatin1StringView(suffix));
        // The drawer goes at once, before the next round's open() replaces the provider it points
        // to, and so that it cannot appear in the second picture.
        delete d;
        flushDeletes();
    }
    // The loop ends in English and the locale setting is a single shared instance, so Chinese is
    // put back for whatever runs next.
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

}  // namespace
}  // namespace kelo::test
