// The member-card sale against the fixture back-end on a manual clock: the
// card list and the chosen card's detail with its monthly coupons, what a
// purchase submits for each pay key, and a reset stopping the poll.
#include "../../../member_deposit/state/tests/member_deposit_test_support.h"
#include "pages/customer/apis/customer_list_models.h"
#include "pages/customer/apis/member_search_model.h"
#include "i18n/translations.h"
#include "pages/customer/member_card/state/member_card_state.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace kelo::test;
using namespace Qt::StringLiterals;

namespace {

const QString kList = u"api/store/v1/assistant/member/assistantMemberCardList"_s;
const QString kDetail = u"api/store/v1/assistant/member/assistantMemberCardDetail"_s;
const QString kSubmit = u"api/store/v1/assistant/member/assistantMemberCardSubmitOrder"_s;
const QString kPay = u"api/store/v1/assistant/member/assistantMemberCardOrderPay"_s;
const QString kCheck = u"api/store/v1/assistant/member/assistantMemberCardCheckOrderPay"_s;
const QString kByIds = u"api/member/v1/coupon/list-by-id"_s;

Json envelope(const Json& data) { return Json::object({{"code", 0}, {"msg", ""}, {"data", data}}); }

Json cards() {
    AssistantMemberCardListItem gold;
    gold.id = 31;
    gold.title = QStringLiteral("Gold");
    gold.price = 199;
    AssistantMemberCardListItem silver = gold;
    silver.id = 32;
    silver.title = QStringLiteral("Silver");
    silver.price = 99;
    silver.canRenew = true;
    MemberCardInfoResp list;
    list.list = {gold, silver};
    return envelope(list.toJson());
}

// Three of the four rules are open, with 2 + 1 + 3 = 6 coupons; counting the closed one of 9 would
// give 15. Coupon 5 appears twice and 0 names no coupon, so the ids worth asking for come down to
// 5 alone.
Json goldDetail() {
    AssistantMemberCardDetailResp d;
    d.id = 31;
    d.title = QStringLiteral("Gold");
    d.price = 199;
    d.canRenew = true;
    d.giveCouponMonthCoupon = 1;
    d.giveCouponMonthCouponRules = QList<GiveCouponMonthCouponRules>{
        {.couponId = 5, .month = 1, .num = 2, .open = 1}, {.couponId = 0, .month = 2, .num = 1, .open = 1},
        {.couponId = 5, .month = 3, .num = 3, .open = 1}, {.couponId = 6, .month = 4, .num = 9, .open = 0}};
    return envelope(d.toJson());
}

Json latte() {
    CouponListItem c;
    c.id = 5;
    c.name = QStringLiteral("Latte");
    BrandCouponListByIdsResp r;
    r.list = {c};
    return envelope(r.toJson());
}

class MemberCardStateTest : public MemberSaleTest {
protected:
    void SetUp() override {
        MemberSaleTest::SetUp();
        card = std::make_unique<MemberCard>(MemberCard::Parts{&detail, &support, &print}, services, clock);
        card->payFlow().setPayDialogs(&dialogs);
        // Looks the card up at each call, so it follows a card replaced during a test, and gives 0
        // while there is none: detail is declared before card and outlives it.
        detail.memberId = [this] { return card ? card->memberId : 0; };
        addRules();
        support.setState({.payments = {2}, .paymentWay = {1, 2, 3}});
    }
    // Kept apart from SetUp so that a test which clears the rules can put the standard ones back.
    void addRules() {
        backend.addRule({.path = kList, .body = cards()});
        backend.addRule({.path = kDetail, .body = goldDetail()});
        backend.addRule({.path = kByIds, .body = latte()});
        backend.addRule({.path = kSubmit, .body = jsonOf(R"({"code":0,"msg":"","data":{"orderId":801}})")});
        backend.addRule({.path = kPay, .body = jsonOf(R"({"code":0,"msg":"","data":{"codeUrl":"weixin://c","needQuery":true,"payFinish":false}})")});
        // The check never reports the payment as finished, so it is not the answer that ends a
        // poll here.
        backend.addRule({.path = kCheck, .body = jsonOf(R"({"code":0,"msg":"","data":{"payFinish":false}})")});
    }
    // Loads member 77 and waits for two things: the end of the fetch itself and the detail of card
    // 31, the first in the list. An assert that fails in here ends only this helper, not the
    // calling test.
    void loaded() {
        std::optional<bool> ok;
        card->fetch(77).then(&receiver, [&](bool v) { ok = v; });
        ASSERT_TRUE(waitFor([&] { return ok.has_value() && detail.state() == 31; }));
    }

    // The card is given pointers to these three, so they are declared before it: members are
    // destroyed in reverse order and the card goes first.
    MemberCardDetailRp detail;
    SupportPaymentRp support;
    IsPrintCardTicketRp print;
    std::unique_ptr<MemberCard> card;
    QObject receiver;
};

}  // namespace

TEST_F(MemberCardStateTest, the_first_card_is_chosen_with_its_open_monthly_coupons_named_once) {
    EXPECT_EQ(detail.state(), 0);  // no card drawn as chosen before the detail arrived
    loaded();
    EXPECT_EQ(card->state().size(), 2);
    const auto rules = detail.detail().giveCouponMonthCouponRules.value_or(QList<GiveCouponMonthCouponRules>{});
    ASSERT_EQ(rules.size(), 3);
    EXPECT_EQ(detail.detail().giveCouponMonthCouponTotal, 6);
    EXPECT_EQ(rules[0].couponName, u"Latte"_s);
    EXPECT_EQ(rules[2].couponName, u"Latte"_s);
    EXPECT_FALSE(rules[1].couponName.has_value());
    ASSERT_EQ(backend.requestsTo(kByIds).size(), 1);
    EXPECT_EQ(backend.requestsTo(kByIds).last().query.count(u"ids"_s), 1);  // zero dropped, 5 asked once
}

TEST_F(MemberCardStateTest, each_pay_key_submits_and_ends_as_the_table_says) {
    struct Case {
        const char* key;
        qint64 custom;
        const char* body;
        int drawers;
        bool payRequest;
    } cases[] = {
        {"cash", 0, R"({"memberId":77,"memberCardId":31,"cash":true,"isRenew":1,"isPrint":1,"customPayType":0})", 1, false},
        {"custom", 101, R"({"memberId":77,"memberCardId":31,"cash":false,"isRenew":1,"isPrint":0,"customPayType":101})", 0, false},
        {"wechatPrimaryScan", 101, R"({"memberId":77,"memberCardId":31,"cash":false,"isRenew":1,"isPrint":0,"customPayType":0})", 0, true},
    };
    loaded();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        drawers = 0;
        nav.pops.clear();
        backend.clearRequests();
        card->reset();
        // The toggle is not undone, so the scan row after this one also expects isPrint 0.
        if (QByteArrayView(c.key) == "custom") print.toggle();
        // The scan row sets 101 too and still expects customPayType 0: the chosen type must go out
        // with the custom key and not with the scan key.
        card->selectedCustomPayType = c.custom;
        card->handleCardSubmit(&page, QString::fromLatin1(c.key));
        ASSERT_TRUE(waitFor([&] { return requestsTo(kSubmit) == 1; }));
        // The body is compared as text, so the order of its keys and the absence of spaces are
        // checked too.
        EXPECT_EQ(backend.requestsTo(kSubmit).last().body.toStdString(), c.body);
        if (c.payRequest) {
            // The QR list is not cleared between rows, so a size of one also shows that the
            // earlier rows opened none.
            ASSERT_TRUE(waitFor([&] { return dialogs.qrs.size() == 1; }));
            EXPECT_EQ(dialogs.qrs[0].settlementPrice, 199);
            EXPECT_TRUE(nav.pops.isEmpty());
        } else {
            // Cash and custom sales finish on the submit answer: two pops, the first carrying
            // success, no pay request, and the order id 801 already back to 0.
            ASSERT_TRUE(waitFor([&] { return nav.pops.size() == 2; }));
            EXPECT_EQ(nav.pops.front(), QVariant(u"success"_s));
            EXPECT_EQ(requestsTo(kPay), 0);
            EXPECT_EQ(card->orderId(), 0);
        }
        EXPECT_EQ(drawers, c.drawers);
    }
}

TEST_F(MemberCardStateTest, a_reset_stops_the_poll_and_a_closed_screen_gets_no_scan_dialog) {
    loaded();
    card->handleCardSubmit(&page, memberPayWay::primaryScan);
    ASSERT_TRUE(waitFor([&] { return card->polling(); }));
    // One turn of the poll sends the single check that the count after the reset is measured
    // against.
    tick(card->payFlow(), kCheck);
    card->reset();
    EXPECT_FALSE(card->polling());
    // A poll still running would send further checks within this span of the manual clock.
    clock.advance(60000);
    EXPECT_EQ(requestsTo(kCheck), 1);
    dialogs.close(PayStatus::cancel);

    print.toggle();  // another sale: a new order is submitted
    auto* gone = new QWidget;
    card->handleCardSubmit(gone, memberPayWay::scanned);
    // The screen goes before the wait below lets the answer in, so the sale has to finish without
    // a widget to open the scan dialog on.
    delete gone;
    ASSERT_TRUE(waitFor([&] { return !card->isSubmitting(); }));
    EXPECT_TRUE(dialogs.scans.isEmpty());
    EXPECT_EQ(requestsTo(kSubmit), 2);
}

// A renewal of the Gold card in cash whose submit answer is lost: the
// member's card orders, as the store lists them before and after it, are
// shown but settle nothing. Renewed by the store, the new Gold renewal of 199
// is shown and nothing reads as paid; the cashier's next tap reads again and
// asks before a second renewal (declined: nothing sent). Not renewed while
// another terminal sold the member a Silver card, it was not taken: the
// next tap reads again and renews once.
TEST_F(MemberCardStateTest, a_renewal_whose_answer_is_lost_is_settled_only_by_a_read) {
    const QString kOrders = u"api/application/v1/memberCard/orderList"_s;
    const QString kMember = u"api/store/v1/assistant/member/assistantMember"_s;
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken ? "renewed" : "not renewed, a Silver card sold elsewhere");
        // The rules of a pass capture its local list and counter by reference, so they are cleared
        // before the next pass makes its own.
        backend.clearRules();
        addRules();
        // A new card starts without the lost sale the previous pass left behind, and needs its
        // dialogs set again.
        card = std::make_unique<MemberCard>(MemberCard::Parts{&detail, &support, &print}, services, clock);
        card->payFlow().setPayDialogs(&dialogs);
        nav.pops.clear();
        nav.toasts.clear();
        nav.alerts.clear();
        nav.alertAnswer = 0;
        drawers = 0;
        backend.clearRequests();
        card->memberMobile = [] { return u"13800000077"_s; };
        loaded();
        QList<MemberCardOrderListItem> listed;
        const auto order = [](qint64 id, const char* title, double price, qint64 getType) {
            MemberCardOrderListItem o;
            o.id = id;
            o.orderNo = u"HY"_s + QString::number(id);
            o.memberCardTitle = QString::fromUtf8(title);
            o.payPrice = price;
            o.getType = getType;
            return o;
        };
        listed << order(9501, "Gold", 199, 0);  // bought last month
        int submits = 0;
        // Builds the page when asked, so each read shows the orders as they stand at that moment.
        backend.addRule({.path = kOrders, .respond = [&](const fixture::RecordedRequest&) {
                             MemberCardOrderListModel page;
                             page.count = listed.size();
                             page.list = listed;
                             return fixture::FixtureReply{.body = envelope(page.toJson())};
                         }});
        // Changes the store's list first and then drops the reply, so the sale may have gone
        // through while the till hears nothing. The first submit gives order 9601 when taken, and
        // the Silver order 9700 otherwise.
        backend.addRule({.path = kSubmit, .respond = [&](const fixture::RecordedRequest&) {
                             ++submits;
                             listed.prepend(taken ? order(9600 + submits, "Gold", 199, 1) : order(9700, "Silver", 99, 0));
                             return fixture::FixtureReply{.action = fixture::FixtureAction::Drop};
                         }});
        card->handleCardSubmit(&page, memberPayWay::cash);
        // Either outcome ends the wait, so a sale wrongly closed as paid is caught by the checks
        // below and not by a time-out.
        ASSERT_TRUE(waitFor([&] { return !card->isSubmitting() || !nav.pops.isEmpty(); }));
        ASSERT_TRUE(waitFor([&] { return nav.loading == 0; }));
        EXPECT_EQ(submits, 1);
        // One read comes before the submit and one after the lost answer; without the first, order
        // 9501, also Gold at 199, could not be told from a new one by title and price.
        EXPECT_EQ(requestsTo(kOrders), 2);
        EXPECT_EQ(requestsTo(kMember), 0);
        EXPECT_EQ(backend.requestsTo(kOrders).last().queryValue(u"memberInfo"_s).value_or(QString()), u"13800000077"_s);
        EXPECT_NE(backend.requestsTo(kSubmit).first().body.indexOf("\"isRenew\":1"), -1);
        EXPECT_TRUE(nav.pops.isEmpty()) << "nothing closes as paid";
        EXPECT_EQ(drawers, 0);
        EXPECT_FALSE(nav.toasts.contains(u"Paid"_s));
        if (taken) {
            ASSERT_EQ(nav.alerts.size(), 1);
            // HY9601 is new since the first read and matches in title, price and type; HY9501 was
            // already there, so it must not be offered.
            EXPECT_TRUE(nav.alerts.first().content.contains(u"HY9601  Gold"_s)) << nav.alerts.first().content.toStdString();
            EXPECT_FALSE(nav.alerts.first().content.contains(u"HY9501"_s));
        } else {
            // The Silver order is new as well but differs in title, price and type, so it does not
            // stand for the lost renewal.
            EXPECT_TRUE(nav.alerts.isEmpty());
            EXPECT_TRUE(nav.toasts.contains(t().customer.memberSalePay.lostNotTaken));
        }
        backend.addRule({.path = kSubmit, .respond = [&](const fixture::RecordedRequest&) {
                             ++submits;
                             return fixture::FixtureReply{.body = jsonOf(R"({"code":0,"msg":"","data":{"orderId":802}})")};
                         }});
        card->handleCardSubmit(&page, memberPayWay::cash);
        ASSERT_TRUE(waitFor([&] { return (!card->isSubmitting() && nav.loading == 0) || nav.pops.size() == 2; }));
        EXPECT_EQ(requestsTo(kOrders), 3) << "read again before anything is sent";
        if (taken) {
            ASSERT_EQ(nav.alerts.size(), 2) << "asked before renewing again";
            EXPECT_EQ(nav.alerts.last().confirmText, t().customer.memberSalePay.collectAgain);
            EXPECT_EQ(submits, 1) << "declined: nothing sent";
            EXPECT_TRUE(nav.pops.isEmpty());
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return nav.pops.size() == 2; }));
        EXPECT_EQ(submits, 2);
        EXPECT_EQ(drawers, 1);
        EXPECT_EQ(nav.alerts.size(), 0);
    }
    nav.alertAnswer = 1;
    // The rules of the last pass refer to locals that are gone, so they are removed before
    // anything can ask for them.
    backend.clearRules();
}
