// The store's stored-value order page against the fixture back-end: the
// filter's start values and what it sends, the cards' texts, the refund
// (sent once however often Confirm is tapped, the order kept chosen), the
// refund rows by channel, and screenshots in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "support/clock_guard.h"
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/lists/member_order_details.h"
#include "pages/customer/lists/member_record_lists.h"
#include "pages/customer/stored_order/store_order_parts.h"
#include "pages/customer/stored_order/stored_order_page.h"
#include "provider/app_wide/app_state_providers.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_select.h"
#include "i18n/locale_settings.h"
#include "i18n/translations.h"
#include "widgets/common/kelo_icon.h"
#include "widgets/common/kelo_keyboard.h"
#include "widgets/common/kelo_text_field.h"
#include "widgets/common/kelo_navigator.h"
#include "widgets/common/kelo_tap_area.h"
#include "support/cashier.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace stored_order_test {

// The frame around the back-end's answers. Code 0 is success; the failed refund below builds its
// own answer with code 500.
Json envelope(const Json& data) { return Json::object({{"code", 0}, {"msg", u"ok"_s}, {"data", data}}); }

// Derives the texts from the id so that a test can foretell them: id 1 gives number CZ20261218001,
// price 101, time 10:31 and a mobile number ending in 1. A state other than 1 reads as refunded.
StoredOrderListItem row(qint64 id, qint64 state, qint64 channel = 3) {
    StoredOrderListItem o;
    o.id = id;
    o.orderNo = u"CZ2026121800"_s + QString::number(id);
    o.payPrice = 100 + id;
    // The last digit of the id keeps the minute at two digits, so id 21 gives 10:31 just as id 1
    // does.
    o.payTime = u"2026-12-18 10:3"_s + QString::number(id % 10) + u":00"_s;
    o.state = state;
    o.stateText = state == 1 ? u"充值成功"_s : u"已退款"_s;
    o.channel = channel;
    o.memberInfo.mobile = u"1380000000"_s + QString::number(id % 10);
    return o;
}

// `count` is the total over all pages, not the number of rows here: 20 rows with a count of 25
// tell the list that another page follows.
Json page(const QList<StoredOrderListItem>& rows, int count, const Json& custom = Json::array()) {
    Json::Array list;
    for (const auto& r : rows) list.push_back(r.toJson());
    return envelope(Json::object({{u"count"_s, qint64(count)}, {u"list"_s, Json(std::move(list))}, {u"customPaymentList"_s, custom}}));
}

StoredOrderCustomPaymentItem customPay(const QString& name, qint64 payType) {
    StoredOrderCustomPaymentItem c;
    c.id = payType;
    c.name = name;
    c.payType = payType;
    return c;
}

// A full order: paid in the store with all three rewards, so each row of the reward panel appears.
// State 1 can be refunded; state -2 cannot and carries the refund's details.
BalanceOrderDetailResp detailOf(qint64 id, qint64 state) {
    BalanceOrderDetailResp d;
    d.id = id;
    d.orderNo = u"CZ2026121800"_s + QString::number(id);
    d.payPrice = 100 + id;
    d.payTime = u"2026-12-18 10:30:00"_s;
    d.payTypeText = u"现金"_s;
    d.channel = 3;
    d.channelText = u"收银POS"_s;
    d.ruleName = u"充100送20"_s;
    d.state = state;
    d.stateText = state == 1 ? u"充值成功"_s : u"已退款"_s;
    d.canRefund = state == 1;
    d.memberInfo.mobile = u"13800000001"_s;
    d.storeData.name = u"旗舰店"_s;
    d.userName = u"小王"_s;
    d.userMobile = u"13900000000"_s;
    d.reward.balanceReward = {true, 20};
    d.reward.creditReward = {true, 50};
    d.reward.couponReward.join = true;
    CouponRewardItem c;
    c.id = 7;
    c.num = 2;
    c.name = u"满50减5"_s;
    d.reward.couponReward.value = {c};
    // Sets the refund channel's words but not its code, so the page has to tell from "收银台" that
    // the refund was made in the store.
    if (state == -2) {
        d.refundTime = u"2026-12-18 11:00:00"_s;
        d.refundChannelText = u"收银台"_s;
        d.refundStoreData.name = u"旗舰店"_s;
        d.refundUserName = u"小王"_s;
    }
    return d;
}

class StoredOrderTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        KeloScale::setScreenSize({1024, 768});
        test::showWindow(navigator.get(), {1024, 768});
        // Grants the refund right to each test; a test about missing rights sets an empty list
        // over it.
        scope.read(accountPermRpProvider)->setState({u"CheckstandCustomerBalance.refund"_s});
    }
    // The rule goes by path and not by order id, so it answers for whichever order is asked. A
    // test must set the new answer before it taps another card or starts a refund.
    void answerDetail(const BalanceOrderDetailResp& d) {
        backend.addRule({.path = u"api/member/v1/balance/order-detail"_s, .body = envelope(d.toJson())});
    }
    StoredOrder* open() {
        // Removes the page of an earlier call, since the screenshots call open() once per language
        // and two pages would otherwise share the host.
        for (QWidget* w : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete w;
        auto* p = new StoredOrder(host);
        p->setFixedSize(1024, 708);  // the customer page below its button row
        place(p, true);
        p->show();
        return p;
    }
    // The list requests so far, by which the tests count reloads. The chosen order is read from
    // order-detail, a different path, and does not add to them.
    QList<fixture::RecordedRequest> lists() { return backend.requestsTo(u"api/member/v1/balance/order"); }
};

TEST(StoreOrderParts, card_texts_and_channel_tags_keep_their_fallbacks) {
    const struct {
        QString in, time, no;
    } texts[] = {{u"2026-12-18 10:30:45"_s, u"12-18 10:30"_s, u""_s},
                 {u"2026-12-18"_s, u"2026-12-18"_s, u""_s},   // under 16 characters: unchanged
                 {u""_s, u""_s, u""_s}};
    for (const auto& c : texts) EXPECT_EQ(storeOrderCompactTime(c.in), c.time) << c.in.toStdString();
    // The sixth character from the end is where the cut falls: 16 characters lose their first ten,
    // while exactly 6 stay whole.
    EXPECT_EQ(storeOrderShortNo(u"CZ20261218001234"_s), u"001234"_s);
    EXPECT_EQ(storeOrderShortNo(u"123456"_s), u"123456"_s);
    EXPECT_EQ(storeOrderShortNo(u"12"_s), u"12"_s);
    EXPECT_EQ(storeOrderOperatorText(u"小王"_s, u"139"_s), u"小王(139)"_s);
    EXPECT_EQ(storeOrderOperatorText(u""_s, u"139"_s), u"139"_s);
    EXPECT_EQ(storeOrderOperatorText(u"小王"_s, u""_s), u"小王"_s);
    EXPECT_EQ(storeOrderChannelTag(1).glyph, KeloGlyph(KeloIcon::wxApp));
    EXPECT_EQ(storeOrderChannelTag(13).glyph, KeloGlyph(KeloIcon::douyin));
    EXPECT_EQ(storeOrderChannelTag(5).color, QColor(0x3C, 0x8C, 0xFC));
    // 99 stands for a channel the table does not know; both its icon and its colour must be the
    // fallback's.
    EXPECT_EQ(storeOrderChannelTag(99).glyph, KeloGlyph(KeloIcon::assistant));  // outside the table
    EXPECT_EQ(storeOrderChannelTag(99).color, QColor(0x53, 0x69, 0xF8));
}

// Code 0 leaves the decision to the words, in Chinese or English. The cases with another code pair
// it with words that say the opposite or nothing, so a check that looked at the text first would
// fail.
TEST(StoreOrderParts, a_refund_counts_as_in_store_by_its_code_before_its_words) {
    const struct {
        qint64 channel;
        QString text;
        bool inStore;
    } cases[] = {{0, u"收银台"_s, true},       {0, u"Cashier POS"_s, true}, {0, u"店务助手"_s, true},
                 {0, u"微信小程序"_s, false},  {2, u"Mini program"_s, true}, {3, QString(), true},
                 {1, u"收银台"_s, false},      // the code holds over the wording
                 {5, u"cashier"_s, false}};
    // Prints the channel and the text, since a failure in the loop would not show which case it
    // was.
    for (const auto& c : cases)
        EXPECT_EQ(storedOrderRefundInStore(c.channel, c.text), c.inStore) << c.channel << ' ' << c.text.toStdString();
}

// A long column makes the cards in sight only; the others as they come in
// sight (or when asked for), each in its place under the one before.
TEST_F(StoredOrderTest, a_long_column_makes_only_the_cards_in_sight) {
    QList<StoredOrderListItem> rows;
    for (int i = 1; i <= 20; ++i) rows << row(i, 1);
    backend.addRule({.path = u"api/member/v1/balance/order"_s, .body = page(rows, 20)});
    answerDetail(detailOf(1, 1));
    StoredOrder* p = open();
    // Waits for the detail as well as the cards, because the first card is marked as selected by
    // the order the detail holds.
    ASSERT_TRUE(test::waitFor([&] { return p->cardCount() == 20 && p->detail()->state(); }));
    // Counts the card widgets that exist, whereas cardCount() counts the orders: 20 orders must
    // give more than none but fewer than 20 widgets.
    const auto built = [&] { return int(p->listArea()->widget()->findChildren<StoreOrderCard*>().size()); };
    EXPECT_GT(built(), 0);
    EXPECT_LT(built(), 20);
    QScrollBar* bar = p->listArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
    // Asking for card 19 may itself make it, so its being visible and its distance from card 18
    // are checked too: one card height plus the gap of 8.
    QWidget* last = p->card(19);
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->isVisible());
    EXPECT_EQ(last->y() - p->card(18)->y(), StoredOrder::kCardHeight + 8);
    EXPECT_TRUE(p->card(0)->property("selected").toBool());  // the first order is the chosen one
    EXPECT_FALSE(last->property("selected").toBool());
}

TEST_F(StoredOrderTest, the_first_load_sends_the_filter_defaults_and_shows_the_first_order) {
    // Half a minute into the 1st: the last 30 days reach back over February into January.
    const test::ClockGuard clock(QDateTime(QDate(2026, 3, 1), QTime(0, 0, 30)));
    // The first order has channel 99, so its card must show the fallback tag checked further down.
    backend.addRule({.path = u"api/member/v1/balance/order"_s, .body = page({row(1, 1, 99), row(2, -2, 1)}, 2)});
    answerDetail(detailOf(1, 1));
    StoredOrder* p = open();
    ASSERT_TRUE(test::waitFor([&] { return p->cardCount() == 2 && p->detail()->state(); }));
    // The first request is the one made as the page was shown, before anything touched the filter.
    const fixture::RecordedRequest q = lists().first();
    EXPECT_EQ(q.queryValue(u"state"), u"-999"_s);
    EXPECT_EQ(q.queryValue(u"channel"), u"0"_s);
    EXPECT_EQ(q.queryValue(u"ruleId"), u"-1"_s);
    EXPECT_EQ(q.queryValue(u"page"), u"1"_s);
    EXPECT_EQ(q.queryValue(u"pageSize"), u"20"_s);
    EXPECT_EQ(q.queryValue(u"storeCashierChannel"), u"1"_s);
    EXPECT_EQ(q.queryValue(u"notCheckStoreId"), u"false"_s);
    // Holds for a missing key and for an empty one alike: no payment method is asked for by
    // default.
    EXPECT_FALSE(q.queryValue(u"payType").value_or(QString()).size() > 0);
    EXPECT_FALSE(q.queryValue(u"timeSpan").has_value());
    const QString time = q.queryValue(u"time").value_or(QString());
    // Thirty days with today counted in: 29 days back from 1 March is 31 January, as February 2026
    // has 28 days. The span runs from the start of the first day to the last second of today,
    // whatever the time now.
    EXPECT_EQ(time, u"[\"2026-01-31 00:00:00\", \"2026-03-01 23:59:59\"]"_s);
    // The card: short number, compact time, and an unknown channel's assistant tag.
    QWidget* first = p->card(0);
    QStringList texts;
    for (QLabel* l : first->findChildren<QLabel*>()) texts << l->text();
    // Order CZ20261218001 is cut to its last six characters, 218001.
    EXPECT_TRUE(texts.contains(u"单号：218001"_s)) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts.contains(u"12-18 10:31  "_s)) << texts.join(u'|').toStdString();
    EXPECT_EQ(first->findChild<QWidget*>(u"storeOrderChannelTag"_s)->property("channelGlyph").toUInt(),
              uint(KeloGlyph(KeloIcon::assistant)));
    EXPECT_TRUE(first->property("selected").toBool());
    EXPECT_FALSE(p->card(1)->property("selected").toBool());
    // The order is refundable and the fixture grants the right, so the button must be there.
    ASSERT_NE(p->refundButton(), nullptr);
}

TEST_F(StoredOrderTest, the_pay_method_all_removes_the_key_and_a_change_returns_to_page_one) {
    // One custom method comes with the page, which the payment select offers after its fixed ones.
    backend.addRule({.path = u"api/member/v1/balance/order"_s,
                     .body = page({row(1, 1)}, 1, Json::array({customPay(u"美团券"_s, 1024).toJson()}))});
    answerDetail(detailOf(1, 1));
    StoredOrder* p = open();
    ASSERT_TRUE(test::waitFor([&] { return p->cardCount() == 1; }));
    EXPECT_EQ(p->list()->customPaymentList().size(), 1);
    // Sets the request directly, as the select's callback does. Each change must send one list
    // request, so the counts go from 1 to 2 to 3.
    p->request()->set(u"payType"_s, qint64(1024));
    ASSERT_TRUE(test::waitFor([&] { return lists().size() == 2; }));
    EXPECT_EQ(lists().last().queryValue(u"payType"), u"1024"_s);
    // An empty value is what the "all" option passes on, and it takes the key out of the request.
    p->request()->set(u"payType"_s, QVariant());
    ASSERT_TRUE(test::waitFor([&] { return lists().size() == 3; }));
    EXPECT_FALSE(lists().last().queryValue(u"payType").value_or(QString()).size() > 0);
    EXPECT_EQ(lists().last().queryValue(u"page"), u"1"_s);
}

// The filter bar is made once: a Reset shows the restored values on the
// controls there are, a language switch their new texts, an open select
// stays open while a page answers, and a press on Reset lands.
TEST_F(StoredOrderTest, the_filter_bar_keeps_its_controls_across_a_reset_a_page_and_a_language_switch) {
    backend.addRule({.path = u"api/member/v1/balance/order"_s, .body = page({row(1, 1), row(2, -2)}, 2)});
    answerDetail(detailOf(1, 1));
    StoredOrder* p = open();
    ASSERT_TRUE(test::waitFor([&] { return p->cardCount() == 2 && !p->list()->loading(); }));
    QPointer<QWidget> bar = p->filterRow();
    QList<KeloFormSelect*> selects = bar->findChildren<KeloFormSelect*>();
    ASSERT_GE(selects.size(), 3);
    // The status select is the first of the form selects. Its label is kept now, so the value
    // after the Reset can be compared with the one at the start.
    QPointer<KeloFormSelect> state = selects[0];
    const QString allStates = state->selected().label;

    // Refunded chosen, then Reset pressed while a page answers under the finger.
    state->choose(2);
    // Option 2 is the third one, refunded, whose value is -2. This is the second list request.
    ASSERT_TRUE(test::waitFor([&] { return lists().size() == 2 && !p->list()->loading(); }));
    EXPECT_EQ(state->selected().value.toLongLong(), -2);
    QPointer<KeloButton> reset = bar->findChild<KeloButton*>(u"memberRecordReset"_s);
    ASSERT_TRUE(reset);
    // Request 3 is the reload started while the finger is down; request 4 must come from the Reset
    // itself, which shows that the press survived the reload and was taken once.
    const auto pressed = test::pressAcross(reset.data(), [&] { (void)p->list()->reFetch(); },
                                           [&] { return lists().size() == 3 && !p->list()->loading(); });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1);
    ASSERT_TRUE(test::waitFor([&] { return lists().size() == 4 && !p->list()->loading(); }));
    // Runs the pending deletions, so that a bar or a select that had been replaced would now leave
    // its pointer null.
    test::flushDeletes();
    EXPECT_EQ(p->filterRow(), bar.data()) << "Reset keeps the bar";
    ASSERT_TRUE(state);
    EXPECT_EQ(state->selected().label, allStates) << "the select shows the restored value";

    // An open select stays open while the first page answers again.
    const bool open = test::selectStaysOpen(state.data(), [&] { return state && state->isOpen(); },
                                            [&] { (void)p->list()->reFetch(); },
                                            [&] { return lists().size() == 5 && !p->list()->loading(); });
    EXPECT_TRUE(open);
    if (state) state->closeMenu();

    // English on the bar and the cards there are.
    QPointer<QWidget> card = p->card(0);
    // Switches the language with the page open. The same bar and card must stay and only their
    // texts change; the order number itself reads alike in both languages.
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    EXPECT_EQ(p->filterRow(), bar.data());
    EXPECT_EQ(card.data(), p->card(0));
    ASSERT_TRUE(reset && state);
    EXPECT_EQ(reset->text(), u"Reset"_s);
    EXPECT_FALSE(test::showsText(bar, u"重置"_s));
    QStringList texts;
    for (QLabel* l : card->findChildren<QLabel*>()) texts << l->text();
    EXPECT_TRUE(texts.join(u'|').contains(u"218001"_s)) << texts.join(u'|').toStdString();
    // The Chinese label in front of the number must have gone from the card that was kept.
    EXPECT_FALSE(texts.join(u'|').contains(u"单号"_s)) << texts.join(u'|').toStdString();
}

// A language switch under a finger held on the search (kept at the bar's
// right): the search there is lands once, and its sheet reads the new hint.
TEST_F(StoredOrderTest, a_search_held_across_a_language_switch_opens_one_sheet_with_the_new_hint) {
    backend.addRule({.path = u"api/member/v1/balance/order"_s, .body = page({row(1, 1), row(2, -2)}, 2)});
    answerDetail(detailOf(1, 1));
    StoredOrder* p = open();
    ASSERT_TRUE(test::waitFor([&] { return p->cardCount() == 2 && !p->list()->loading(); }));
    QPointer<QWidget> bar = p->filterRow();
    QPointer<KeloTapArea> search = bar->findChild<KeloTapArea*>(u"memberRecordSearch"_s);
    ASSERT_TRUE(search);
    // The switch happens between press and release. If the search were made anew, the release
    // would find another widget and the tap would be lost.
    const auto held = test::pressAcross(search.data(), [] { LocaleSettings::instance().setLocale(AppLocale::en); });
    EXPECT_TRUE(held.kept);
    EXPECT_EQ(held.taps, 1);
    EXPECT_EQ(p->filterRow(), bar.data());
    auto* sheet = dialog<KeloKeyboard>();
    ASSERT_TRUE(sheet);
    // Read through t() after the switch, so the expected hint is the new language's and not the
    // one present at the press.
    EXPECT_EQ(sheet->field()->lineEdit()->placeholderText(), t().customer.storedOrder.filter.orderNoPlaceholder);
    // A second sheet would mean that the one press was taken twice.
    EXPECT_EQ(navigator->findChildren<KeloKeyboard*>().size(), 1);
    KeloNavigator::pop(sheet);
    test::flushDeletes();
}

// Refunds the second order and not the first, because a reload that chose its first row would go
// unnoticed with the first one.
TEST_F(StoredOrderTest, a_refund_is_sent_once_and_the_refunded_order_stays_chosen) {
    backend.addRule({.path = u"api/member/v1/balance/order"_s, .body = page({row(1, 1), row(2, 1)}, 2)});
    answerDetail(detailOf(1, 1));
    StoredOrder* p = open();
    ASSERT_TRUE(test::waitFor([&] { return p->cardCount() == 2 && p->detail()->state(); }));
    // Choose the second order.
    answerDetail(detailOf(2, 1));
    test::tap(p->card(1));
    ASSERT_TRUE(test::waitFor([&] { return p->detail()->state()->id == 2 && p->refundButton(); }));
    EXPECT_TRUE(p->card(1)->property("selected").toBool());
    // Watches the card of the order that does not change; it must outlive the reload.
    QPointer<QWidget> unchanged = p->card(0);
    // The delay keeps the refund unanswered while Confirm is tapped for the second time.
    backend.addRule({.path = u"api/member/v1/balance/refund"_s, .body = envelope(Json()), .delay = std::chrono::milliseconds(200)});
    test::tap(p->refundButton());
    auto* alert = dialog<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    // After the refund the second order reads refunded; the list's first row is not chosen.
    answerDetail(detailOf(2, -2));
    backend.addRule({.path = u"api/member/v1/balance/order"_s, .body = page({row(1, 1), row(2, -2)}, 2)});
    test::tap(alert->footer()->confirmButton());
    // The alert is still open here, and the tap must end at the page's check for a refund under
    // way.
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return lists().size() == 2; }));
    ASSERT_TRUE(test::waitFor([&] { return p->cardCount() == 2 && p->card(1)->property("selected").toBool(); }));
    // Leaves time for a second refund request or a late choice of the first row to show, since the
    // checks below are that neither happened.
    test::spin(std::chrono::milliseconds(100));
    EXPECT_EQ(backend.requestsTo(u"api/member/v1/balance/refund").size(), 1);
    // The id sent is that of the chosen order, not of the list's first.
    EXPECT_EQ(backend.requestsTo(u"api/member/v1/balance/refund").first().bodyJson()->operator[](u"id").toInt(), 2);
    EXPECT_EQ(p->detail()->state()->id, 2);
    EXPECT_EQ(p->detail()->state()->state, -2);
    EXPECT_FALSE(p->card(0)->property("selected").toBool());
    test::flushDeletes();
    EXPECT_TRUE(unchanged) << "the order that reads the same keeps its card across the reload";
    EXPECT_EQ(p->card(0), unchanged.data());
    // The reloaded page replaces the card of the refunded order: it reads so.
    ASSERT_TRUE(test::waitFor([&] {
        for (QLabel* l : p->card(1)->findChildren<QLabel*>())
            if (l->text() == u"已退款"_s) return true;
        return false;
    }));
    // The button goes because the order was read again with canRefund false; the cashier's right
    // has not changed.
    EXPECT_EQ(p->refundButton(), nullptr);  // refunded: canRefund false
    EXPECT_EQ(toast(), u"操作成功"_s);
    EXPECT_NE(p->findChild<QWidget*>(u"storedOrderRefundInfo"_s), nullptr);
}

TEST_F(StoredOrderTest, a_failed_refund_toasts_the_message_and_leaves_the_order) {
    backend.addRule({.path = u"api/member/v1/balance/order"_s, .body = page({row(1, 1)}, 1)});
    answerDetail(detailOf(1, 1));
    StoredOrder* p = open();
    ASSERT_TRUE(test::waitFor([&] { return p->refundButton(); }));
    // A code other than 0 with a message is a refusal: the back-end answered, so the outcome is
    // known and the order need not be read again.
    backend.addRule({.path = u"api/member/v1/balance/refund"_s,
                     .body = Json::object({{"code", 500}, {"msg", u"余额不足"_s}, {"data", Json()}})});
    test::tap(p->refundButton());
    auto* alert = dialog<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return toast() == u"余额不足"_s; }));
    // Still the one request of the first load: a refused refund does not reload the list.
    EXPECT_EQ(lists().size(), 1);
    EXPECT_EQ(p->detail()->state()->state, 1);
}

TEST_F(StoredOrderTest, without_the_permission_there_is_no_refund) {
    // Taken away before the page is made. The order itself can be refunded, so the missing right
    // is all that keeps the button out.
    scope.read(accountPermRpProvider)->setState({});
    backend.addRule({.path = u"api/member/v1/balance/order"_s, .body = page({row(1, 1)}, 1)});
    answerDetail(detailOf(1, 1));
    StoredOrder* p = open();
    ASSERT_TRUE(test::waitFor([&] { return p->detail()->state().has_value(); }));
    // The button could come a moment after the detail, so its absence is checked after a short
    // wait.
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(p->refundButton(), nullptr);
}

TEST_F(StoredOrderTest, the_next_page_loads_when_less_than_120_px_remain) {
    QList<StoredOrderListItem> rows;
    for (int i = 1; i <= 20; ++i) rows << row(i, 1);
    // 20 rows out of 25, so a second page of 5 remains to be asked for.
    backend.addRule({.path = u"api/member/v1/balance/order"_s, .body = page(rows, 25)});
    answerDetail(detailOf(1, 1));
    StoredOrder* p = open();
    ASSERT_TRUE(test::waitFor([&] { return p->cardCount() == 20; }));
    EXPECT_EQ(lists().size(), 1);
    QList<StoredOrderListItem> more;
    for (int i = 21; i <= 25; ++i) more << row(i, 1);
    // The answer for page 2 must be in place before the scrolling, as the scroll is what sends the
    // request.
    backend.addRule({.path = u"api/member/v1/balance/order"_s, .body = page(more, 25)});
    QScrollBar* bar = p->listArea()->verticalScrollBar();
    // The range is known only once the column is laid out; without it the two positions below
    // would mean nothing.
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 200; }));
    // 200 px remain, more than the 120 at which the next page is due, so the count must stay at 1.
    bar->setValue(bar->maximum() - 200);
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(lists().size(), 1);
    // Now 100 px remain, under the 120, and the five further cards must follow the twenty.
    bar->setValue(bar->maximum() - 100);
    ASSERT_TRUE(test::waitFor([&] { return p->cardCount() == 25; }));
    EXPECT_EQ(lists().last().queryValue(u"page"), u"2"_s);
}

// The chosen order's answers and a change of the cashier's rights show in
// the panels there are: the scroll place and a press on the order number go
// on, a press on the refund lands while it is still offered.
TEST_F(StoredOrderTest, the_detail_keeps_its_panels_a_scroll_and_a_press_across_answers_and_rights) {
    backend.addRule({.path = u"api/member/v1/balance/order"_s, .body = page({row(1, 1)}, 1)});
    answerDetail(detailOf(1, 1));
    StoredOrder* p = open();
    // At the usual height the panel might fit and have nothing to scroll.
    p->setFixedSize(1024, 360);  // a short detail: the reward panel scrolls
    ASSERT_TRUE(test::waitFor([&] { return p->refundButton(); }));
    const QPointer<QWidget> info = p->findChild<QWidget*>(u"storedOrderInfoPanel"_s);
    const QPointer<QWidget> reward = p->findChild<QWidget*>(u"storedOrderRewardPanel"_s);
    ASSERT_TRUE(info && reward);
    // A scroll area's content sits in its viewport, so the area is the panel's parent's parent.
    auto* rewardScroll = qobject_cast<QScrollArea*>(reward->parentWidget()->parentWidget());
    ASSERT_TRUE(rewardScroll);
    QScrollBar* bar = rewardScroll->verticalScrollBar();
    ASSERT_TRUE(test::waitFor([&] {
        test::settleInput();
        return bar->maximum() > 0;
    }));
    // The bar is moved off its start, since a panel made anew would begin at 0 and give itself
    // away.
    bar->setValue(bar->maximum());
    const int at = bar->value();

    // A change of rights that keeps the refund: the press on it lands.
    const QPointer<KeloButton> refund = p->refundButton();
    // The new rights still hold the refund, so the button has to stay the same widget while
    // pressed and its tap must open the question.
    const auto kept = test::pressAcross(refund.data(), [&] {
        scope.read(accountPermRpProvider)->setState({u"CheckstandCustomerBalance.refund"_s, u"CheckstandCustomer"_s});
    });
    EXPECT_TRUE(kept.kept);
    EXPECT_EQ(kept.taps, 1);
    EXPECT_EQ(p->refundButton(), refund.data());
    ASSERT_NE(dialog<KeloAlertCustom>(), nullptr) << "the refund's question came up";
    while (navigator->topRoute() && navigator->topRoute() != host) KeloNavigator::pop(navigator->topRoute());
    test::flushDeletes();

    // The order refunded elsewhere reads so, while the number is pressed.
    auto* copy = info->findChild<KeloTapArea*>(u"storeOrderCopy"_s);
    ASSERT_TRUE(copy);
    answerDetail(detailOf(1, -2));
    // The answer turns the order into a refunded one while the finger rests on its number. Rows
    // are added below, but the number's row has the same texts and must not be replaced.
    const auto pressed = test::pressAcross(
        copy, [&] { (void)p->detail()->fetch(1); }, [&] { return p->detail()->state() && p->detail()->state()->state == -2; });
    EXPECT_TRUE(pressed.kept) << "the order number's row was made anew";
    EXPECT_EQ(pressed.taps, 1);
    // The clipboard holds the whole number and not the short form of the cards, which also proves
    // that the tap reached the row.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"CZ20261218001"_s);
    EXPECT_EQ(p->findChild<QWidget*>(u"storedOrderInfoPanel"_s), info.data());
    EXPECT_EQ(p->findChild<QWidget*>(u"storedOrderRewardPanel"_s), reward.data());
    // The title's state text has changed in this panel, and still its scroll place must hold.
    EXPECT_EQ(bar->value(), at);
    EXPECT_NE(p->findChild<QWidget*>(u"storedOrderRefundInfo"_s), nullptr);
    EXPECT_EQ(p->refundButton(), nullptr);  // refunded: no refund

    // The rights taken away: the panels stay, the refund of a refundable order goes.
    answerDetail(detailOf(1, 1));
    (void)p->detail()->fetch(1);
    // Reading the order as paid again brings the button back, so that its going below can be due
    // to the rights alone.
    ASSERT_TRUE(test::waitFor([&] { return p->refundButton(); }));
    scope.read(accountPermRpProvider)->setState({});
    test::settleInput();
    EXPECT_EQ(p->refundButton(), nullptr);
    EXPECT_EQ(p->findChild<QWidget*>(u"storedOrderInfoPanel"_s), info.data());
    // The order reads as paid here, so the refund section shown earlier must have left the panel
    // that stayed.
    EXPECT_EQ(p->findChild<QWidget*>(u"storedOrderRefundInfo"_s), nullptr);
    EXPECT_EQ(bar->value(), at);
}

TEST_F(StoredOrderTest, screenshots) {
    // Four orders with four channels, one of them refunded, so the picture holds different tags
    // and both state colours.
    backend.addRule({.path = u"api/member/v1/balance/order"_s, .body = page({row(1, 1), row(2, -2, 1), row(3, 1, 5), row(4, 1, 13)}, 4)});
    answerDetail(detailOf(1, 1));
    inBothLanguages(u"stored_order_page"_s, [&] {
        StoredOrder* p = open();
        test::waitFor([&] { return p->refundButton(); });
    });
    answerDetail(detailOf(2, -2));
    inBothLanguages(u"stored_order_refunded"_s, [&] {
        StoredOrder* p = open();
        // A refunded order has no refund button to wait for, so the detail's arrival is awaited
        // instead.
        test::waitFor([&] { return p->detail()->state().has_value(); });
    });
    answerDetail(detailOf(1, 1));
    inBothLanguages(u"stored_order_refund_confirm"_s, [&] {
        // The other language's alert goes first (a tap on its barrier would only close it).
        while (navigator->topRoute() && navigator->topRoute() != host) KeloNavigator::pop(navigator->topRoute());
        // The popped alert has to be deleted before the next page opens, or it could be found in
        // place of the new one.
        test::flushDeletes();
        StoredOrder* p = open();
        test::waitFor([&] { return p->refundButton(); });
        test::tap(p->refundButton());
        dialog<KeloAlertCustom>();
    });
    while (navigator->topRoute() && navigator->topRoute() != host) KeloNavigator::pop(navigator->topRoute());
    // An empty first page leaves no order to choose, which shows the page without cards or panels.
    backend.addRule({.path = u"api/member/v1/balance/order"_s, .body = page({}, 0)});
    inBothLanguages(u"stored_order_empty"_s, [&] {
        StoredOrder* p = open();
        test::waitFor([&] { return lists().size() > 0 && !p->list()->loading(); });
    });
}

}  // namespace stored_order_test
