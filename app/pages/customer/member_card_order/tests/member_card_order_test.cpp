// The store's member-card order page against the fixture back-end: the
// filter's start values, the cards, the footer's action by purchase type and
// permission, the refund dialog's amount bounds and its one request however
// often Confirm is tapped, a refusal that keeps it open, and screenshots in
// both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "support/cashier.h"
#include "support/clock_guard.h"
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/lists/member_order_details.h"
#include "pages/customer/lists/member_record_lists.h"
#include "pages/customer/member_card_order/member_card_order_page.h"
#include "pages/settlement/apis/custom_payment.h"
#include "provider/app_wide/app_state_providers.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_form_select.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace member_card_order_test {

// These paths serve twice: a rule added under one decides what the back-end answers, and
// requestsTo() with the same path gives the requests recorded there, so a test can count reloads
// and refunds.
const QString kList = u"api/application/v1/memberCard/orderList"_s;
const QString kDetail = u"api/application/v1/memberCard/orderDetail"_s;
const QString kRefund = u"api/application/v1/memberCard/memberCardRefund"_s;

// The code is fixed at 0, the successful answer. The refusal test writes its own object with code
// 500 instead of using this.
Json envelope(const Json& data) { return Json::object({{"code", 0}, {"msg", u"ok"_s}, {"data", data}}); }

// The id feeds the other values, so a card can be told by its texts: id 1 gives order number
// KK20261218001, pay time 10:31:00 and a mobile ending in 1. The state text follows the state: 1
// reads as completed, any other value as refunded.
MemberCardOrderListItem row(qint64 id, qint64 state, qint64 channel = 3) {
    MemberCardOrderListItem o;
    o.id = id;
    o.orderNo = u"KK2026121800"_s + QString::number(id);
    o.memberCardTitle = u"月享卡"_s;
    o.payPrice = 29.9;
    o.payTime = u"2026-12-18 10:3"_s + QString::number(id % 10) + u":00"_s;
    o.state = state;
    o.stateText = state == 1 ? u"已完成"_s : u"退款成功"_s;
    o.orderChannel = channel;
    o.memberMobile = u"1380000000"_s + QString::number(id % 10);
    return o;
}

// The count is passed apart from the rows, since the answer carries both. Keep it equal to the
// number of rows unless a test is about paging.
Json page(const QList<MemberCardOrderListItem>& rows, int count) {
    Json::Array list;
    for (const auto& r : rows) list.push_back(r.toJson());
    return envelope(Json::object({{u"count"_s, qint64(count)}, {u"list"_s, Json(std::move(list))}}));
}

// By default this is a purchase of 29.9 that can be refunded. Only getType changes with the
// argument, while getTypeText stays the same, so tests tell the purchase type by the footer's
// action and not by that label.
MemberCardOrderDetailModel detailOf(qint64 id, qint64 state, qint64 getType = 0, double pay = 29.9) {
    MemberCardOrderDetailModel d;
    d.id = id;
    d.orderNo = u"KK2026121800"_s + QString::number(id);
    d.memberCardNo = u"MC880001"_s;
    d.memberCardTitle = u"月享卡"_s;
    d.memberMobile = u"13800000001"_s;
    d.payPrice = pay;
    d.payTime = u"2026-12-18 10:30:00"_s;
    d.payTypeText = u"现金"_s;
    d.getType = getType;
    d.getTypeText = u"购卡"_s;
    d.orderChannelText = u"收银POS"_s;
    d.storeName = u"旗舰店"_s;
    d.createUserName = u"小王"_s;
    d.createUserMobile = u"13900000000"_s;
    d.effectiveDays = 30;
    d.state = state;
    d.stateText = state == 1 ? u"已完成"_s : u"退款成功"_s;
    // Refundable follows the state here. The footer test overwrites the flag afterwards to try it
    // apart from the state.
    d.canRefund = state == 1;
    // One reward for each of the types 1, 2, 3 and 5. The first three have a place in the
    // overview; the last is there to show that a type the page does not know is left out.
    RewardList coupon{.name = u"满20减3"_s, .num = 2, .rewardType = 1, .rewardTypeText = u"优惠券"_s, .unit = u"张"_s};
    RewardList balance{.name = u"赠送余额"_s, .num = 10, .rewardType = 2, .rewardTypeText = u"余额"_s, .unit = QString()};
    RewardList points{.name = u"赠送积分"_s, .num = 100, .rewardType = 3, .rewardTypeText = u"积分"_s, .unit = u"分"_s};
    RewardList unknown{.name = u"未知"_s, .num = 1, .rewardType = 5, .rewardTypeText = u"其他"_s, .unit = QString()};
    d.rewardList = {coupon, balance, points, unknown};
    // The refund fields are filled for a refunded order only. The amount is 10 whatever was paid,
    // matching the partial refund that the refund test types in.
    if (state == 2) {
        d.refundTime = u"2026-12-18 11:00:00"_s;
        d.refundStoreName = u"旗舰店"_s;
        d.refundUserName = u"小王"_s;
        d.refundPrice = 10;
    }
    return d;
}

// The search goes through all levels below the widget and takes hidden labels too. Tests therefore
// ask whether a text is contained and don't rely on its position.
QStringList labelTexts(QWidget* w) {
    QStringList texts;
    for (QLabel* l : w->findChildren<QLabel*>()) texts << l->text();
    return texts;
}

// Each test adds its list and detail answers first and then calls open(), because the page loads
// as soon as it is shown. Tests change an answer by adding another rule for the same path and
// count on the newest one being used.
class MemberCardOrderTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        // Without this permission the footer offers no action, so nearly every test needs it set
        // before the page opens. The footer test replaces it case by case.
        scope.read(accountPermRpProvider)->setState({u"CheckstandOrderMemberCard.refund"_s});
        // One custom pay method is ready for every test. The open-select test adds the same answer
        // again with a delay.
        backend.addRule({.path = u"api/store/v1/assistant/payment/storeCustomPaymentAvailable"_s,
                         .body = envelope(Json::object({{u"list"_s, Json::array({CustomPayment{.id = 1, .name = u"美团券"_s, .payType = 1024}.toJson()})}}))});
    }
    // Sets what later detail requests get. A page already on screen keeps its order until it
    // fetches again, so tests call fetch(1) or let the page reload after this.
    void answerDetail(const MemberCardOrderDetailModel& d) {
        Json out = d.toJson();
        // The keys the back-end sends that the page checks but keeps no field for.
        for (const char* key : {"createUserId", "memberCardId", "orderChannel", "refundChannel", "refundStoreId", "refundUserId"})
            out.set(QString::fromLatin1(key), qint64(0));
        out.set(u"storeCode"_s, u"2001"_s);
        backend.addRule({.path = kDetail, .body = envelope(out)});
    }
    // Deletes whatever the host still shows, so a test can open the page several times. A page
    // pointer from an earlier call dangles afterwards. Deleting inside the loop works because
    // findChildren returns a list of its own and direct children don't own one another.
    MemberCardOrder* open() {
        for (QWidget* w : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete w;
        auto* p = new MemberCardOrder(host);
        p->setFixedSize(1024, 708);  // the customer page below its button row
        place(p, true);
        p->show();
        return p;
    }
    // Counts from the start of the test: opening the page makes the first request, so a size of 2
    // after one opening means the list was read again once.
    QList<fixture::RecordedRequest> lists() { return backend.requestsTo(kList); }
    // Sends real key presses, so the field's own limits act as they do for a cashier. The dialog
    // must have an amount field: for a plain question amountInput() is null and this would crash.
    static void typeAmount(MemberCardRefundDialog* dialog, const QString& text) {
        QLineEdit* edit = dialog->amountInput()->field()->lineEdit();
        edit->setFocus();
        // The field comes filled with the paid amount. Without selecting it, typing 10 would add
        // to 29.9 instead of replacing it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Pops routes until the host is on top, or until none is left, then runs the pending deletions
    // so that the next step starts without the old dialogs.
    void closeDialogs() {
        while (navigator->topRoute() && navigator->topRoute() != host) KeloNavigator::pop(navigator->topRoute());
        test::flushDeletes();
    }
};

// Both ends of the range count for types 0 and 1: 0.01 and 29.9 pass, 0 and 29.91 are refused.
// With nothing paid the range is empty, so even 0.01 is refused. Types 2 to 5 ignore the typed
// value: 100 typed against 79 paid still sends 79.
TEST(MemberCardRefund, the_amount_is_bounded_for_purchases_and_renewals_and_whole_otherwise) {
    const struct {
        qint64 getType;
        double pay, typed;
        // No value means refused, which is different from an amount of 0.
        std::optional<double> sent;
    } cases[] = {{0, 29.9, 10, 10},     {0, 29.9, 29.9, 29.9},        {0, 29.9, 0.01, 0.01}, {1, 29.9, 29.91, std::nullopt},
                 {1, 29.9, 0, std::nullopt}, {0, 0, 0.01, std::nullopt}, {2, 79, 5, 79},        {3, 79, 0, 79},
                 {4, 79, 1, 79},        {5, 79, 100, 79}};
    // The comparison is exact, without a tolerance, so the function must hand back the typed or
    // the paid amount unchanged.
    for (const auto& c : cases) EXPECT_EQ(memberCardRefundPrice(c.getType, c.pay, c.typed), c.sent) << c.getType << ' ' << c.typed;
}

// An empty text is how the function says that no action exists. Qt treats a null and an empty
// QString as equal, so either passes for types 6 and 7.
TEST(MemberCardRefund, each_purchase_type_has_its_action_and_lucky_draws_and_upgrades_none) {
    const struct {
        qint64 getType;
        QString text;
    } cases[] = {{0, u"退款退卡"_s}, {1, u"退款"_s},    {2, u"退卡"_s}, {3, u"取消续费"_s},
                 {4, u"退卡"_s},     {5, u"退卡"_s},    {6, QString()}, {7, QString()}};
    for (const auto& c : cases) EXPECT_EQ(memberCardOrderActionText(c.getType), c.text) << c.getType;
}

TEST_F(MemberCardOrderTest, the_first_load_sends_the_filter_defaults_and_shows_the_first_order) {
    // Half a minute into the 1st: the last 30 days reach back over February into January.
    const test::ClockGuard clock(QDateTime(QDate(2026, 3, 1), QTime(0, 0, 30)));
    backend.addRule({.path = kList, .body = page({row(1, 1, 4), row(2, 2, 1)}, 2)});
    answerDetail(detailOf(1, 1));
    MemberCardOrder* p = open();
    // The cards come with the list's answer, but the action needs the detail's answer as well, so
    // waiting for both covers the two requests.
    ASSERT_TRUE(test::waitFor([&] { return p->cardCount() == 2 && p->actionButton(); }));
    const fixture::RecordedRequest q = lists().first();
    EXPECT_EQ(q.queryValue(u"getType"), u"-1"_s);
    EXPECT_EQ(q.queryValue(u"state"), u"-1"_s);
    EXPECT_EQ(q.queryValue(u"orderChannel"), u"-999"_s);
    EXPECT_EQ(q.queryValue(u"payType"), u"-999"_s);
    // A missing key and an empty one both pass here, whereas timeSpan below must not be sent at
    // all.
    EXPECT_EQ(q.queryValue(u"memberInfo").value_or(QString()), QString());
    EXPECT_EQ(q.queryValue(u"page"), u"1"_s);
    EXPECT_EQ(q.queryValue(u"pageSize"), u"20"_s);
    EXPECT_FALSE(q.queryValue(u"timeSpan").has_value());
    // The range counts both end days: January 31, the 28 days of February and March 1 make 30. It
    // runs from the first second of the first day to the last second of today, although the clock
    // stands at 00:00:30.
    EXPECT_EQ(q.queryValue(u"time").value_or(QString()), u"[\"2026-01-31 00:00:00\", \"2026-03-01 23:59:59\"]"_s);
    // Nobody tapped a card: the page asks for the first row's order by itself.
    EXPECT_EQ(backend.requestsTo(kDetail).first().queryValue(u"id"), u"1"_s);
    // The card: short number, compact time, and channel 4 as the assistant on this page.
    QWidget* first = p->card(0);
    // The card shows the last six characters of the order number, so KK20261218001 becomes 218001.
    EXPECT_TRUE(labelTexts(first).contains(u"单号：218001"_s)) << labelTexts(first).join(u'|').toStdString();
    // Year and seconds are dropped from 2026-12-18 10:31:00. The two spaces at the end belong to
    // the label's text and the match is exact.
    EXPECT_TRUE(labelTexts(first).contains(u"12-18 10:31  "_s)) << labelTexts(first).join(u'|').toStdString();
    EXPECT_EQ(first->findChild<QWidget*>(u"storeOrderChannelTag"_s)->property("channelGlyph").toUInt(),
              uint(KeloGlyph(KeloIcon::assistant)));
    EXPECT_TRUE(first->property("selected").toBool());
    EXPECT_EQ(p->actionButton()->text(), u"退款退卡"_s);
    // The reward of type 5 is left out; the validity reads in days.
    const QStringList panel = labelTexts(p->findChild<QWidget*>(u"memberCardOverviewPanel"_s));
    // Number and unit are joined: 2 with its unit here, and 100 with its own unit for the points
    // below.
    EXPECT_TRUE(panel.contains(u"x 2张"_s)) << panel.join(u'|').toStdString();
    EXPECT_TRUE(panel.contains(u"100分"_s)) << panel.join(u'|').toStdString();
    EXPECT_FALSE(panel.contains(u"未知"_s)) << panel.join(u'|').toStdString();
    EXPECT_TRUE(panel.contains(u"30天"_s)) << panel.join(u'|').toStdString();
}

// The first case meets all three conditions. Each of the others breaks just one: the type in the
// second and third, the refundable flag in the fourth and the permission in the last.
TEST_F(MemberCardOrderTest, the_footer_offers_the_action_only_with_the_right_the_refundable_flag_and_a_known_type) {
    backend.addRule({.path = kList, .body = page({row(1, 1)}, 1)});
    const struct {
        QStringList perms;
        qint64 getType;
        bool refundable;
        bool shown;
    } cases[] = {{{u"CheckstandOrderMemberCard.refund"_s}, 3, true, true},
                 {{u"CheckstandOrderMemberCard.refund"_s}, 6, true, false},
                 {{u"CheckstandOrderMemberCard.refund"_s}, 7, true, false},
                 {{u"CheckstandOrderMemberCard.refund"_s}, 1, false, false},
                 {{}, 0, true, false}};
    for (const auto& c : cases) {
        scope.read(accountPermRpProvider)->setState(c.perms);
        MemberCardOrderDetailModel d = detailOf(1, 1, c.getType);
        d.canRefund = c.refundable;
        answerDetail(d);
        MemberCardOrder* p = open();
        ASSERT_TRUE(test::waitFor([&] { return p->detail()->detail().has_value(); })) << c.getType;
        // A button that should be missing can't be waited for. The wait above ends when the order
        // is there, and this pause gives the footer time to show an action if it were going to.
        test::spin(std::chrono::milliseconds(30));
        EXPECT_EQ(p->actionButton() != nullptr, c.shown) << c.getType << ' ' << c.refundable;
    }
}

TEST_F(MemberCardOrderTest, a_partial_refund_is_sent_once_then_the_order_and_the_list_are_read_again) {
    backend.addRule({.path = kList, .body = page({row(1, 1), row(2, 1)}, 2)});
    answerDetail(detailOf(1, 1));
    MemberCardOrder* p = open();
    ASSERT_TRUE(test::waitFor([&] { return p->actionButton(); }));
    test::tap(p->actionButton());
    auto* dialog = this->dialog<MemberCardRefundDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->amountInput(), nullptr);
    // The field starts with the full paid amount, so confirming at once refunds everything.
    EXPECT_EQ(dialog->amountInput()->text(), u"29.9"_s);
    // Above the paid amount the field holds the paid amount.
    typeAmount(dialog, u"50"_s);
    EXPECT_DOUBLE_EQ(dialog->refundAmount(), 29.9);
    typeAmount(dialog, u"10"_s);
    EXPECT_DOUBLE_EQ(dialog->refundAmount(), 10);
    // The delay keeps the first request in flight while Confirm is tapped a second time. With an
    // instant answer the test could pass without the dialog's busy guard.
    backend.addRule({.path = kRefund, .body = envelope(Json()), .delay = std::chrono::milliseconds(200)});
    // The refunded order and list are put in place before Confirm, because the dialog reads both
    // again by itself as soon as the refund succeeds.
    answerDetail(detailOf(1, 2));
    backend.addRule({.path = kList, .body = page({row(1, 2), row(2, 1)}, 2)});
    test::tap(dialog->footer()->confirmButton());
    test::tap(dialog->footer()->confirmButton());
    // The second list request is the reload after the refund; the first came from opening the
    // page.
    ASSERT_TRUE(test::waitFor([&] { return lists().size() == 2; }));
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"操作成功"_s; }));
    // Leaves time for a wrongly sent second refund to be recorded and for the dialog to close
    // before both are checked.
    test::spin(std::chrono::milliseconds(50));
    const auto refunds = backend.requestsTo(kRefund);
    ASSERT_EQ(refunds.size(), 1);
    EXPECT_EQ((*refunds.first().bodyJson())[u"orderId"].toInt(), 1);
    EXPECT_DOUBLE_EQ((*refunds.first().bodyJson())[u"refundPrice"].toReal(), 10.0);
    EXPECT_EQ(this->dialog<MemberCardRefundDialog>(), nullptr);  // closed
    EXPECT_EQ(p->detail()->detail()->state, 2);
    // The order read again is in state 2 and no longer refundable, so the footer drops its action.
    EXPECT_EQ(p->actionButton(), nullptr);
    EXPECT_TRUE(p->card(0)->property("selected").toBool());  // the refunded order stays chosen
    EXPECT_NE(p->findChild<QWidget*>(u"memberCardRefundInfo"_s), nullptr);
}

TEST_F(MemberCardOrderTest, a_refusal_toasts_the_message_and_keeps_the_dialog_and_a_return_sends_the_whole_amount) {
    backend.addRule({.path = kList, .body = page({row(1, 1)}, 1)});
    // Type 2 with 79 paid: the dialog asks a plain question, and the whole 79 must be sent though
    // nothing is typed.
    answerDetail(detailOf(1, 1, 2, 79));
    MemberCardOrder* p = open();
    ASSERT_TRUE(test::waitFor([&] { return p->actionButton(); }));
    EXPECT_EQ(p->actionButton()->text(), u"退卡"_s);
    test::tap(p->actionButton());
    auto* dialog = this->dialog<MemberCardRefundDialog>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->amountInput(), nullptr);  // a return asks no amount
    EXPECT_EQ(dialog->header()->titleLabel()->text(), u"您确定退卡吗？"_s);
    backend.addRule({.path = kRefund, .body = Json::object({{"code", 500}, {"msg", u"权益卡已使用"_s}, {"data", Json()}})});
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"权益卡已使用"_s; }));
    // The same dialog object must still be there, not a new one in its place.
    EXPECT_EQ(this->dialog<MemberCardRefundDialog>(), dialog);
    // Busy has to end after a refusal, or Confirm would stay dead in the dialog that was kept.
    EXPECT_FALSE(dialog->busy());
    EXPECT_DOUBLE_EQ((*backend.requestsTo(kRefund).first().bodyJson())[u"refundPrice"].toReal(), 79.0);
    // Only the opening request: a refusal changes nothing, so the list is not read again.
    EXPECT_EQ(lists().size(), 1);
}

TEST_F(MemberCardOrderTest, an_amount_below_a_cent_is_refused_without_a_request) {
    backend.addRule({.path = kList, .body = page({row(1, 1)}, 1)});
    answerDetail(detailOf(1, 1, 1, 0));  // nothing was paid: no amount can pass
    MemberCardOrder* p = open();
    ASSERT_TRUE(test::waitFor([&] { return p->actionButton(); }));
    test::tap(p->actionButton());
    auto* dialog = this->dialog<MemberCardRefundDialog>();
    ASSERT_NE(dialog, nullptr);
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"退款金额需大于0且不能超过支付金额"_s; }));
    // Checked after the toast, so the amount has been judged by then: the refusal comes from the
    // dialog itself and not from the back-end.
    EXPECT_TRUE(backend.requestsTo(kRefund).isEmpty());
}

// The chosen order's answers and a language switch show in the panels there
// are: scrolled down, an answer for the same order keeps the place; a press
// on the card number and one on the action held across an answer are one
// tap each; English reaches the kept rows and the kept action.
TEST_F(MemberCardOrderTest, the_detail_keeps_its_panels_their_place_a_press_and_takes_a_language_in_place) {
    backend.addRule({.path = kList, .body = page({row(1, 1)}, 1)});
    answerDetail(detailOf(1, 1));
    MemberCardOrder* p = open();
    p->setFixedSize(1024, 360);  // a short detail: the information panel scrolls
    ASSERT_TRUE(test::waitFor([&] { return p->actionButton(); }));
    // QPointer turns null when its widget is deleted. Comparing it later with a new lookup by name
    // shows whether the panel was kept or made anew.
    const QPointer<QWidget> info = p->findChild<QWidget*>(u"memberCardOrderInfoPanel"_s);
    const QPointer<QWidget> overview = p->findChild<QWidget*>(u"memberCardOverviewPanel"_s);
    ASSERT_TRUE(info && overview);
    // A scroll area's content sits in its viewport, so the area itself is two parents up.
    auto* infoScroll = qobject_cast<QScrollArea*>(info->parentWidget()->parentWidget());
    ASSERT_TRUE(infoScroll);
    QScrollBar* bar = infoScroll->verticalScrollBar();
    // The scroll range is known only after the layout has run, so input and layout are settled
    // until there is something to scroll.
    ASSERT_TRUE(test::waitFor([&] {
        test::settleInput();
        return bar->maximum() > 0;
    }));

    // The same order read again (another store's name): the place stays.
    MemberCardOrderDetailModel moved = detailOf(1, 1);
    // The changed store name marks the new answer: once the page's order carries it, the reload
    // has arrived.
    moved.storeName = u"二号店"_s;
    answerDetail(moved);
    const auto scrolled = test::scrollThenReload(bar, bar->maximum(), [&] { (void)p->detail()->fetch(1); },
                                                 [&] { return p->detail()->detail() && p->detail()->detail()->storeName == u"二号店"_s; });
    EXPECT_TRUE(scrolled.arrived);
    EXPECT_GT(scrolled.before, 0);
    EXPECT_EQ(scrolled.after, scrolled.before);
    ASSERT_EQ(p->findChild<QWidget*>(u"memberCardOrderInfoPanel"_s), info.data());
    EXPECT_TRUE(labelTexts(info).contains(u"二号店"_s)) << labelTexts(info).join(u'|').toStdString();

    // The action held while an answer arrives that still offers it.
    const QPointer<KeloButton> action = p->actionButton();
    // This answer equals the one before, so nothing in the order shows that it came. The third
    // detail request does, after the opening and the changed store, together with loading having
    // ended.
    const auto held = test::pressAcross(action.data(), [&] { (void)p->detail()->fetch(1); },
                                        [&] { return backend.requestsTo(kDetail).size() == 3 && !p->detail()->loading(); });
    EXPECT_TRUE(held.kept) << "the action was made anew";
    EXPECT_EQ(held.taps, 1);
    EXPECT_NE(dialog<MemberCardRefundDialog>(), nullptr) << "the held action opened its dialog";
    closeDialogs();

    // The card number held while the order comes back refunded.
    bar->setValue(0);
    const QList<KeloTapArea*> copies = info->findChildren<KeloTapArea*>(u"storeOrderCopy"_s);
    // The order number comes first and the card number second, so index 1 is the card number, as
    // the clipboard check confirms.
    ASSERT_EQ(copies.size(), 2);
    answerDetail(detailOf(1, 2));
    const auto pressed = test::pressAcross(copies[1], [&] { (void)p->detail()->fetch(1); },
                                           [&] { return p->detail()->detail() && p->detail()->detail()->state == 2; });
    EXPECT_TRUE(pressed.kept) << "the card number's row was made anew";
    EXPECT_EQ(pressed.taps, 1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"MC880001"_s);
    // The refund block is added to the panel that is already there, while the pressed row in it
    // stays alive.
    EXPECT_NE(info->findChild<QWidget*>(u"memberCardRefundInfo"_s), nullptr);
    EXPECT_EQ(p->actionButton(), nullptr);

    // English: the rows there are take the new texts.
    answerDetail(detailOf(1, 1));
    (void)p->detail()->fetch(1);
    ASSERT_TRUE(test::waitFor([&] { return p->actionButton(); }));
    // The action was dropped with the refunded order and has just come back, so the earlier
    // pointer is no use for the language check.
    const QPointer<KeloButton> kept = p->actionButton();
    const QPointer<KeloTapArea> number = info->findChild<KeloTapArea*>(u"storeOrderCopy"_s);
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    EXPECT_EQ(p->findChild<QWidget*>(u"memberCardOrderInfoPanel"_s), info.data());
    EXPECT_TRUE(number) << "the order number's row was made anew";
    EXPECT_EQ(p->actionButton(), kept.data());
    EXPECT_EQ(p->actionButton()->text(), u"Refund & Close Card"_s);
    const QStringList english = labelTexts(info);
    EXPECT_TRUE(english.contains(u"Payment Info"_s)) << english.join(u'|').toStdString();
    EXPECT_TRUE(std::any_of(english.begin(), english.end(), [](const QString& l) { return l.startsWith(u"Order No."); }))
        << english.join(u'|').toStdString();
    // Only words from the page's own labels are looked for. The fixture's data, such as the card
    // title and the store name, stays Chinese in English too, so a search for any Chinese text
    // would fail.
    for (const QString& text : english + labelTexts(overview))
        EXPECT_FALSE(text.contains(u"订单") || text.contains(u"支付") || text.contains(u"客户")) << text.toStdString();
}

// The store's custom pay methods come while a select of the bar is open:
// it stays open, and the payment select offers them.
TEST_F(MemberCardOrderTest, the_custom_pay_methods_arriving_leave_an_open_select_open) {
    // The same path as in SetUp, now answering after 400 ms, so the cards are there before the pay
    // methods.
    const QString custom = u"api/store/v1/assistant/payment/storeCustomPaymentAvailable"_s;
    backend.addRule({.path = custom,
                     .body = envelope(Json::object({{u"list"_s, Json::array({CustomPayment{.id = 1, .name = u"美团券"_s, .payType = 1024}.toJson()})}})),
                     .delay = std::chrono::milliseconds(400)});
    backend.addRule({.path = kList, .body = page({row(1, 1)}, 1)});
    answerDetail(detailOf(1, 1));
    MemberCardOrder* p = open();
    ASSERT_TRUE(test::waitFor([&] { return p->cardCount() == 1; }));
    // Guards the test's premise: had the methods come already, the open select would have nothing
    // to withstand.
    ASSERT_TRUE(p->customPayOptions().isEmpty()) << "the pay methods came before the select was opened";
    const QList<KeloFormSelect*> selects = p->filterRow()->findChildren<KeloFormSelect*>();
    // Selects are picked by position below, 1 for the state and 3 for the pay method, so a control
    // added to the bar must show up here first.
    ASSERT_EQ(selects.size(), 4);
    const QPointer<KeloFormSelect> state = selects[1];
    // The pointer is tested before use because a rebuilt bar would delete the select; that then
    // counts as closed instead of crashing.
    const bool open = test::selectStaysOpen(state.data(), [&] { return state && state->isOpen(); }, {},
                                            [&] { return !p->customPayOptions().isEmpty(); });
    EXPECT_TRUE(open) << "the bar was made anew under the open select";
    if (state) state->closeMenu();
    // Looked up again, since the bar may have changed when the methods came. value(3) gives null
    // when there are fewer selects, which the next check catches.
    const QPointer<KeloFormSelect> pay = p->filterRow()->findChildren<KeloFormSelect*>().value(3);
    ASSERT_TRUE(pay);
    pay->openMenu();
    EXPECT_TRUE(pay->menuTexts().contains(u"美团券"_s)) << pay->menuTexts().join(u'|').toStdString();
    pay->closeMenu();
}

TEST_F(MemberCardOrderTest, screenshots) {
    // The rows differ in channel and one is refunded, so a single picture shows several kinds of
    // card.
    backend.addRule({.path = kList, .body = page({row(1, 1), row(2, 2, 1), row(3, 1, 5), row(4, 1, 13), row(5, 1, 6)}, 5)});
    answerDetail(detailOf(1, 1));
    // An ASSERT inside these lambdas leaves only the lambda, so a failure in one picture doesn't
    // stop those that follow.
    inBothLanguages(u"member_card_order_page"_s, [&] {
        MemberCardOrder* p = open();
        ASSERT_TRUE(test::waitFor([&] { return p->actionButton(); }));
    });
    answerDetail(detailOf(2, 2));
    inBothLanguages(u"member_card_order_refunded"_s, [&] {
        MemberCardOrder* p = open();
        ASSERT_TRUE(test::waitFor([&] { return p->detail()->detail().has_value(); }));
    });
    answerDetail(detailOf(1, 1));
    inBothLanguages(u"member_card_refund_dialog"_s, [&] {
        // The dialog of the run before is still open and has to go before the page is built again.
        closeDialogs();
        MemberCardOrder* p = open();
        ASSERT_TRUE(test::waitFor([&] { return p->actionButton(); }));
        test::tap(p->actionButton());
        EXPECT_TRUE(test::waitFor([&] { return dialog<MemberCardRefundDialog>() != nullptr; }));
    });
    closeDialogs();
    // Type 3 cancels a renewal, so this picture shows the plain question without an amount field,
    // unlike the purchase above.
    answerDetail(detailOf(1, 1, 3, 79));
    inBothLanguages(u"member_card_cancel_renewal_dialog"_s, [&] {
        closeDialogs();
        MemberCardOrder* p = open();
        ASSERT_TRUE(test::waitFor([&] { return p->actionButton(); }));
        test::tap(p->actionButton());
        EXPECT_TRUE(test::waitFor([&] { return dialog<MemberCardRefundDialog>() != nullptr; }));
    });
    closeDialogs();
    backend.addRule({.path = kList, .body = page({}, 0)});
    inBothLanguages(u"member_card_order_empty"_s, [&] {
        MemberCardOrder* p = open();
        ASSERT_TRUE(test::waitFor([&] { return lists().size() > 0 && !p->list()->loading(); }));
        EXPECT_EQ(p->actionButton(), nullptr) << "no order, nothing to refund";
    });
}

}  // namespace member_card_order_test
