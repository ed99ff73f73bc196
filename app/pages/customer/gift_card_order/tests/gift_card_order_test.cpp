// The store's gift-card order page against the fixture back-end: the
// filter's start values, the cards (no channel keeps its room), the card
// content, the whole-amount refund sent once however often Confirm is tapped
// (also while the refunded order is read again), a
// refusal that keeps the confirmation, and screenshots in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "support/cashier.h"
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/gift_card_order/gift_card_order_page.h"
#include "pages/customer/lists/member_order_details.h"
#include "pages/customer/lists/member_record_lists.h"
#include "pages/customer/stored_order/store_order_parts.h"
#include "provider/app_wide/app_state_providers.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace gift_card_order_test {

const QString kList = u"api/application/v1/giftCard/orderList"_s;
const QString kDetail = u"api/application/v1/giftCard/orderDetail"_s;
const QString kRefund = u"api/application/v1/giftCard/refund"_s;

// Code 0 marks success; the refusal test builds its own object with code 500 instead.
Json envelope(const Json& data) { return Json::object({{"code", 0}, {"msg", u"ok"_s}, {"data", data}}); }

// Values follow from the id so rows can be told apart: id 1 gives order number GC20261218001 and
// payment time 10:31. Id 3 has no mobile number, which exercises the card's "-" text.
GiftCardOrderListItem row(qint64 id, qint64 state, std::optional<qint64> channel = 3) {
    GiftCardOrderListItem o;
    o.id = id;
    o.orderNo = u"GC2026121800"_s + QString::number(id);
    o.giftCardName = u"咖啡礼品卡"_s;
    o.payPrice = 100;
    o.payTime = u"2026-12-18 10:3"_s + QString::number(id % 10) + u":00"_s;
    o.state = state;
    o.orderChannel = channel;
    o.memberMobile = id == 3 ? QString() : u"1380000000"_s + QString::number(id % 10);
    return o;
}

// The count is the total the back-end reports and is independent of the rows passed in, so callers
// keep the two in step.
Json page(const QList<GiftCardOrderListItem>& rows, int count) {
    Json::Array list;
    for (const auto& r : rows) list.push_back(r.toJson());
    return envelope(Json::object({{u"count"_s, qint64(count)}, {u"list"_s, Json(std::move(list))}}));
}

// Refundability follows the state: 10 gives canRefund 1 and any other state 0. The refund fields
// are filled only for -10, the one state in which the page shows them.
GiftCardOrderDetailModel detailOf(qint64 id, qint64 state) {
    GiftCardOrderDetailModel d;
    d.id = id;
    d.orderNo = u"GC2026121800"_s + QString::number(id);
    d.cardNo = u"GC0001"_s;
    d.giftCardName = u"咖啡礼品卡"_s;
    d.giftTypeText = u"综合卡"_s;
    d.memberMobile = u"13800000001"_s;
    d.payPrice = 100;
    d.payTime = u"2026-12-18 10:30:00"_s;
    d.payTypeText = u"微信支付"_s;
    d.orderChannelText = u"微信小程序"_s;
    d.storeName = u"旗舰店"_s;
    d.state = state;
    d.canRefund = state == 10 ? 1 : 0;
    d.giftContent.couponNum = 3;
    d.giftContent.cashAmount = 50;
    d.giftContent.memberCardName = u"月享卡"_s;
    if (state == -10) {
        d.refundTime = u"2026-12-18 11:00:00"_s;
        d.refundStoreName = u"旗舰店"_s;
        d.refundUserName = u"小王"_s;
    }
    return d;
}

// Information rows are read through their accessors, besides the plain labels. Label and value are
// joined with no separator, so a card type row is expected as one string, "卡类型：综合卡".
QStringList labelTexts(QWidget* w) {
    QStringList texts;
    for (QLabel* l : w->findChildren<QLabel*>()) texts << l->text();
    for (StoreOrderInfoRow* row : w->findChildren<StoreOrderInfoRow*>()) texts << row->labelText() + row->valueText();
    return texts;
}

class GiftCardOrderTest : public bag_test::BagScreenTest {
protected:
    // The refund permission is granted here, so a test that wants no refund has to take it away.
    // The custom payment methods answer with an empty list, which leaves the pay filter without
    // store-specific entries.
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        scope.read(accountPermRpProvider)->setState({u"CheckstandOrderGiftCard.refund"_s});
        backend.addRule({.path = u"api/store/v1/assistant/payment/storeCustomPaymentAvailable"_s,
                         .body = envelope(Json::object({{u"list"_s, Json::array()}}))});
    }
    // The rule matches on the path alone, so the same detail is answered whichever order is asked
    // for. Calling it again changes what the next read returns.
    void answerDetail(const GiftCardOrderDetailModel& d) {
        Json out = d.toJson();
        // The keys the back-end sends that the page checks but keeps no field for.
        for (const char* key : {"giftCardId", "giftContentType", "giftType", "orderChannel", "refundChannel", "refundStoreId",
                                "refundUid", "uid"})
            out.set(QString::fromLatin1(key), qint64(0));
        backend.addRule({.path = kDetail, .body = envelope(out)});
    }
    // Earlier pages are deleted first, so a test can open the page several times and each one
    // starts from its own first load.
    GiftCardOrder* open() {
        for (QWidget* w : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete w;
        auto* p = new GiftCardOrder(host);
        p->setFixedSize(1024, 708);  // the customer page below its button row
        place(p, true);
        p->show();
        return p;
    }
    QList<fixture::RecordedRequest> lists() { return backend.requestsTo(kList); }
    // Pops routes until the host is on top again, then flushes pending deletions so no dialog is
    // left for a later lookup to find.
    void closeDialogs() {
        while (navigator->topRoute() && navigator->topRoute() != host) KeloNavigator::pop(navigator->topRoute());
        test::flushDeletes();
    }
};

// 0 and 99 both take the fallback: the first is an ordinary unpaid order, the second a value the
// mapping does not list.
TEST(GiftCardOrderState, states_other_than_done_and_refunded_read_pending_payment) {
    EXPECT_EQ(giftCardOrderStateText(10), u"已完成"_s);
    EXPECT_EQ(giftCardOrderStateText(-10), u"已退款"_s);
    EXPECT_EQ(giftCardOrderStateText(0), u"待付款"_s);
    EXPECT_EQ(giftCardOrderStateText(99), u"待付款"_s);
}

TEST_F(GiftCardOrderTest, the_first_load_sends_the_filter_defaults_and_shows_the_first_order_with_its_content) {
    // The three rows cover a channel with its own icon, one without and none at all, together with
    // the three state texts.
    backend.addRule({.path = kList, .body = page({row(1, 10, 4), row(2, -10, 99), row(3, 0, std::nullopt)}, 3)});
    answerDetail(detailOf(1, 10));
    GiftCardOrder* p = open();
    // The refund button appears only once the detail has arrived, so waiting for it as well as the
    // cards covers both loads.
    ASSERT_TRUE(test::waitFor([&] { return p->cardCount() == 3 && p->refundButton(); }));
    const fixture::RecordedRequest q = lists().first();
    EXPECT_EQ(q.queryValue(u"giftType"), u"0"_s);
    EXPECT_EQ(q.queryValue(u"state"), u"-1"_s);
    EXPECT_EQ(q.queryValue(u"orderChannel"), u"-999"_s);
    EXPECT_EQ(q.queryValue(u"payType"), u"-999"_s);
    // A missing memberInfo parameter and an empty one are equally accepted.
    EXPECT_EQ(q.queryValue(u"memberInfo").value_or(QString()), QString());
    EXPECT_EQ(q.queryValue(u"page"), u"1"_s);
    // Channel 4 has its own icon here; an unknown one is the assistant; none keeps the room empty.
    EXPECT_EQ(p->card(0)->findChild<QWidget*>(u"storeOrderChannelTag"_s)->property("channelGlyph").toUInt(),
              uint(KeloGlyph(KeloIcon::posPal)));
    EXPECT_EQ(p->card(1)->findChild<QWidget*>(u"storeOrderChannelTag"_s)->property("channelGlyph").toUInt(),
              uint(KeloGlyph(KeloIcon::assistant)));
    EXPECT_EQ(p->card(2)->findChild<QWidget*>(u"storeOrderChannelTag"_s), nullptr);
    EXPECT_TRUE(labelTexts(p->card(2)).contains(u"待付款"_s)) << labelTexts(p->card(2)).join(u'|').toStdString();
    EXPECT_TRUE(labelTexts(p->card(1)).contains(u"已退款"_s));
    const QStringList overview = labelTexts(p->findChild<QWidget*>(u"giftCardOverviewPanel"_s));
    EXPECT_TRUE(overview.contains(u"x 3"_s)) << overview.join(u'|').toStdString();
    EXPECT_TRUE(overview.contains(u"卡类型：综合卡"_s)) << overview.join(u'|').toStdString();
}

TEST_F(GiftCardOrderTest, a_refund_is_sent_once_for_the_whole_amount_and_the_order_reads_refunded) {
    backend.addRule({.path = kList, .body = page({row(1, 10), row(2, 10)}, 2)});
    answerDetail(detailOf(1, 10));
    GiftCardOrder* p = open();
    ASSERT_TRUE(test::waitFor([&] { return p->refundButton(); }));
    test::tap(p->refundButton());
    auto* alert = dialog<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    // These answers are replaced only after the confirmation is open, since the first load had to
    // show a refundable order. The delays keep the refund and the list read in flight long enough
    // for the extra taps below.
    backend.addRule({.path = kRefund, .body = envelope(Json()), .delay = std::chrono::milliseconds(200)});
    answerDetail(detailOf(1, -10));
    backend.addRule({.path = kList, .body = page({row(1, -10), row(2, 10)}, 2), .delay = std::chrono::milliseconds(200)});
    test::tap(alert->footer()->confirmButton());
    // The first tap has already set the busy flag, so this one returns at the top of refund.
    test::tap(alert->footer()->confirmButton());
    // While the order is read again (its refund then goes): Confirm still sends nothing more.
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(kDetail).size() == 2; }));
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"操作成功"_s; }));
    const auto refunds = backend.requestsTo(kRefund);
    // Three taps on Confirm must leave exactly one request.
    ASSERT_EQ(refunds.size(), 1);
    EXPECT_EQ((*refunds.first().bodyJson())[u"orderId"].toInt(), 1);
    EXPECT_DOUBLE_EQ((*refunds.first().bodyJson())[u"refundPrice"].toReal(), 100.0);
    EXPECT_EQ(dialog<KeloAlertCustom>(), nullptr);
    EXPECT_FALSE(p->refunding());
    // The detail read again has canRefund 0, so the refund is no longer offered and its button
    // goes.
    EXPECT_EQ(p->refundButton(), nullptr);
    // Reading the list again must not lose the chosen order.
    EXPECT_TRUE(p->card(0)->property("selected").toBool());
    EXPECT_NE(p->findChild<QWidget*>(u"giftCardRefundInfo"_s), nullptr);
}

TEST_F(GiftCardOrderTest, a_refusal_toasts_the_message_and_keeps_the_confirmation) {
    backend.addRule({.path = kList, .body = page({row(1, 10)}, 1)});
    answerDetail(detailOf(1, 10));
    GiftCardOrder* p = open();
    ASSERT_TRUE(test::waitFor([&] { return p->refundButton(); }));
    test::tap(p->refundButton());
    auto* alert = dialog<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    // A non-zero code with a message is what the page receives as a refusal; the message is what
    // it toasts.
    backend.addRule({.path = kRefund, .body = Json::object({{"code", 500}, {"msg", u"礼品卡已使用"_s}, {"data", Json()}})});
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"礼品卡已使用"_s; }));
    // Comparing with the earlier pointer shows that the same dialog stayed open, not that a new
    // one was made.
    EXPECT_EQ(dialog<KeloAlertCustom>(), alert);
    EXPECT_FALSE(p->refunding());
    // Only the opening load is counted: the list is read again after a successful refund, not
    // after a refusal.
    EXPECT_EQ(lists().size(), 1);
}

// Each half removes one condition and keeps the other: first a refundable order without the
// permission, then the permission with an order whose canRefund is 0.
TEST_F(GiftCardOrderTest, without_the_permission_or_a_refundable_order_there_is_no_refund) {
    backend.addRule({.path = kList, .body = page({row(1, 10)}, 1)});
    scope.read(accountPermRpProvider)->setState({});
    answerDetail(detailOf(1, 10));
    GiftCardOrder* p = open();
    ASSERT_TRUE(test::waitFor([&] { return p->detail()->detail().has_value(); }));
    // An absent button proves little right after the detail arrives, so the page gets a moment in
    // which it could still have added one.
    test::spin(std::chrono::milliseconds(30));
    EXPECT_EQ(p->refundButton(), nullptr);
    scope.read(accountPermRpProvider)->setState({u"CheckstandOrderGiftCard.refund"_s});
    answerDetail(detailOf(1, -10));
    p = open();
    ASSERT_TRUE(test::waitFor([&] { return p->detail()->detail().has_value(); }));
    test::spin(std::chrono::milliseconds(30));
    EXPECT_EQ(p->refundButton(), nullptr);
}

// The chosen order's answers and a language switch show in the panels there
// are: scrolled down, an answer for the same order keeps the place, the
// refund held across an answer that still offers it is one tap, and English
// reaches the kept rows and the kept refund.
TEST_F(GiftCardOrderTest, the_detail_keeps_its_panels_their_place_a_press_and_takes_a_language_in_place) {
    backend.addRule({.path = kList, .body = page({row(1, 10)}, 1)});
    answerDetail(detailOf(1, 10));
    GiftCardOrder* p = open();
    p->setFixedSize(1024, 360);  // a short detail: both panels scroll
    ASSERT_TRUE(test::waitFor([&] { return p->refundButton(); }));
    // The pointers clear themselves when a widget is deleted, so a panel that was rebuilt cannot
    // pass for the old one, even at the same address.
    const QPointer<QWidget> info = p->findChild<QWidget*>(u"giftCardOrderInfoPanel"_s);
    const QPointer<QWidget> overview = p->findChild<QWidget*>(u"giftCardOverviewPanel"_s);
    ASSERT_TRUE(info && overview);
    // A scroll area places its widget inside a viewport, so the area is two parents up.
    auto* overviewScroll = qobject_cast<QScrollArea*>(overview->parentWidget()->parentWidget());
    ASSERT_TRUE(overviewScroll);
    QScrollBar* bar = overviewScroll->verticalScrollBar();
    // Scrolling means something only once the layout has made the content taller than the view.
    ASSERT_TRUE(test::waitFor([&] {
        test::settleInput();
        return bar->maximum() > 0;
    }));

    // The same order read again, its card content changed: the place stays.
    GiftCardOrderDetailModel changed = detailOf(1, 10);
    // The changed count, 3 to 4, marks the arrival of the new answer, as the order itself is the
    // same.
    changed.giftContent.couponNum = 4;
    answerDetail(changed);
    const auto scrolled = test::scrollThenReload(bar, bar->maximum(), [&] { (void)p->detail()->fetch(1); },
                                                 [&] { return p->detail()->detail() && p->detail()->detail()->giftContent.couponNum == 4; });
    EXPECT_TRUE(scrolled.arrived);
    // Without this the next check would also pass if both positions were 0.
    EXPECT_GT(scrolled.before, 0);
    EXPECT_EQ(scrolled.after, scrolled.before);
    ASSERT_EQ(p->findChild<QWidget*>(u"giftCardOverviewPanel"_s), overview.data());
    EXPECT_TRUE(labelTexts(overview).contains(u"x 4"_s)) << labelTexts(overview).join(u'|').toStdString();

    // The refund held while an answer arrives that still offers it.
    const QPointer<KeloButton> refund = p->refundButton();
    // The third detail request is this one, after the opening load and the scroll check. Waiting
    // for loading to end as well makes sure the answer was handled while the button was still
    // pressed.
    const auto held = test::pressAcross(refund.data(), [&] { (void)p->detail()->fetch(1); },
                                        [&] { return backend.requestsTo(kDetail).size() == 3 && !p->detail()->loading(); });
    EXPECT_TRUE(held.kept) << "the refund was made anew";
    EXPECT_EQ(held.taps, 1);
    EXPECT_NE(dialog<KeloAlertCustom>(), nullptr) << "the held refund asked its question";
    // The confirmation opened by the held tap is closed so that the language switch is checked on
    // the page alone.
    closeDialogs();

    // English: the rows there are and the refund take the new texts.
    const QPointer<KeloTapArea> number = info->findChild<KeloTapArea*>(u"storeOrderCopy"_s);
    // This row's widget is watched across the switch: it must still exist afterwards, with only
    // its texts changed.
    ASSERT_TRUE(number);
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    EXPECT_EQ(p->findChild<QWidget*>(u"giftCardOrderInfoPanel"_s), info.data());
    EXPECT_TRUE(number) << "the order number's row was made anew";
    // The same button with a new text is the work of keepAction, which sets the text instead of
    // having the button rebuilt.
    EXPECT_EQ(p->refundButton(), refund.data());
    EXPECT_EQ(p->refundButton()->text(), u"Refunds"_s);
    const QStringList english = labelTexts(info) + labelTexts(overview);
    EXPECT_TRUE(english.contains(u"Payment Info"_s)) << english.join(u'|').toStdString();
    EXPECT_TRUE(english.contains(u"Card Content"_s)) << english.join(u'|').toStdString();
    // Fixture data such as the card name is shown untranslated, so the check looks for certain
    // fragments rather than for any Chinese character.
    for (const QString& text : english)
        EXPECT_FALSE(text.contains(u"订单") || text.contains(u"支付") || text.contains(u"卡类型")) << text.toStdString();
}

// Pictures four views: a refundable order, a refunded one, the open confirmation and an empty
// list. The body expects nothing of its own; the waits only let each view settle.
TEST_F(GiftCardOrderTest, screenshots) {
    backend.addRule({.path = kList, .body = page({row(1, 10), row(2, -10, 1), row(3, 0, 5), row(4, 10, 13)}, 4)});
    answerDetail(detailOf(1, 10));
    inBothLanguages(u"gift_card_order_page"_s, [&] {
        GiftCardOrder* p = open();
        test::waitFor([&] { return p->refundButton(); });
    });
    answerDetail(detailOf(2, -10));
    inBothLanguages(u"gift_card_order_refunded"_s, [&] {
        GiftCardOrder* p = open();
        // A refunded order has no refund button to wait for, so the loaded detail is the sign that
        // the view is ready.
        test::waitFor([&] { return p->detail()->detail().has_value(); });
    });
    answerDetail(detailOf(1, 10));
    inBothLanguages(u"gift_card_refund_confirm"_s, [&] {
        // The run for the previous language leaves its confirmation open, so it is closed before a
        // new page is made.
        closeDialogs();
        GiftCardOrder* p = open();
        test::waitFor([&] { return p->refundButton(); });
        test::tap(p->refundButton());
        dialog<KeloAlertCustom>();
    });
    closeDialogs();
    backend.addRule({.path = kList, .body = page({}, 0)});
    inBothLanguages(u"gift_card_order_empty"_s, [&] {
        GiftCardOrder* p = open();
        // An empty list brings neither cards nor a refund button, so the wait looks at the list
        // request and its loading flag.
        test::waitFor([&] { return lists().size() > 0 && !p->list()->loading(); });
    });
}

}  // namespace gift_card_order_test
