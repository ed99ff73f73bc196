// The sale state: its start, its debounced notification, its disposal, the
// small setters and emptying the cart against the fixture back-end.
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/tests/cart_test_support.h"
#include "request/api/tests/api_test_support.h"

#include <QElapsedTimer>

namespace kelo::test {
namespace {

using namespace std::chrono_literals;

// Runs each test on its own sale state and menu store, with the fixture back-end and the receiver
// taken from ApiTest.
class CheckStandNotifierTest : public ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        // The 40ms window is the base for every wait below: calls 10ms apart stay inside it, and
        // waits of 100ms or more outlast it at least twice.
        sale = std::make_unique<CheckStandNotifier>(&menu, CheckStandTimings{.notify = 40ms});
        QObject::connect(sale.get(), &Notifier::changed, &receiver, [this] { ++notified; });
    }
    // Code 0 answers "ok" and any other code "refused". A rule added later wins over an earlier
    // one for the same path, so a test can call this again to change the answer.
    void answerEmpty(int code, std::chrono::milliseconds delay = {}) {
        backend.addRule({.path = QStringLiteral("api/store/v1/assistant/cart/empty-cart"),
                         .body = Json::object({{"code", code}, {"msg", code == 0 ? "ok" : "refused"}}),
                         .delay = delay});
    }
    int emptyCalls() const { return int(backend.requestsTo(u"api/store/v1/assistant/cart/empty-cart").size()); }

    // Declared before the sale, which holds a pointer to it, so the sale is destroyed first.
    KeloMenuDatabase menu;
    std::unique_ptr<CheckStandNotifier> sale;
    int notified = 0;
};

TEST_F(CheckStandNotifierTest, a_fresh_sale_has_no_member_desk_order_type_or_lines) {
    EXPECT_EQ(sale->selectedMemberInfo.id, 0);
    EXPECT_EQ(sale->selectedMemberInfo.sex, 2);
    EXPECT_EQ(sale->deskInService.id, 0);
    // -1 marks "nothing chosen" here and for the coupon type, the cashier discount and the edited
    // cart index below, because 0 could be a real value or index.
    EXPECT_EQ(sale->orderType, -1);
    EXPECT_TRUE(sale->shoppingBagList.isEmpty());
    EXPECT_EQ(sale->bagTotals.discountRate, 1);
    EXPECT_EQ(sale->goodsPanelKey, QStringLiteral("goodsList"));
    EXPECT_EQ(sale->memberDrawerCardKey, QStringLiteral("select"));
    EXPECT_EQ(sale->selfFetchPlateNumber, QStringLiteral("-1"));
    EXPECT_EQ(sale->currentRoute, QStringLiteral("/checkstand/menu"));
    EXPECT_EQ(sale->goodsDetail.discountRights, 10);
    EXPECT_EQ(sale->goodsDetail.startQuantity, 1);
    EXPECT_EQ(sale->goodsPrice.specialPrice, 0);
    EXPECT_EQ(sale->editingGoodsDiscount.cashierDiscountId, -1);
    EXPECT_EQ(sale->meituanVerifyInfo.couponType, -1);
    EXPECT_EQ(sale->currentEditingCartIndex, -1);
    EXPECT_FALSE(sale->currentEditingCartGoods.has_value());
}

TEST_F(CheckStandNotifierTest, a_burst_of_changes_notifies_once_after_the_last) {
    QElapsedTimer clock;
    clock.start();
    // Taken after each call, so the quiet time is measured from the last change and not from the
    // start of the burst.
    qint64 lastCall = 0;
    for (int i = 0; i < 10; ++i) {
        sale->goodsCount = i;
        sale->notifyListenersDebounced();
        lastCall = clock.elapsed();
        spin(10ms);
    }
    // The loop runs for about 100ms, well past one 40ms window, so a count of 0 shows that each
    // call restarts the wait.
    EXPECT_EQ(notified, 0);
    ASSERT_TRUE(waitFor([&] { return notified == 1; }));
    // 35 instead of 40 leaves room for timer rounding.
    EXPECT_GE(clock.elapsed() - lastCall, 35);
    spin(100ms);
    EXPECT_EQ(notified, 1);
}

TEST_F(CheckStandNotifierTest, nothing_is_announced_after_dispose) {
    sale->setGoodsPanelKey(QStringLiteral("searchList"));  // pending
    // Must cancel the notification already pending, and the call after it must not start a new
    // one.
    sale->dispose();
    sale->notifyListenersDebounced();
    spin(120ms);
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(sale->disposed);
}

TEST_F(CheckStandNotifierTest, the_drawer_card_keeps_only_an_eleven_digit_mobile_and_tag_numbers_clear_quietly) {
    // Ten digits: the card still switches to "add", but the number is dropped.
    sale->setMemberDrawerCardKey(QStringLiteral("add"), QStringLiteral("1380013800"));
    EXPECT_EQ(sale->memberDrawerCardKey, QStringLiteral("add"));
    EXPECT_EQ(sale->memberAddMobile, QString());
    sale->setMemberDrawerCardKey(QStringLiteral("add"), QStringLiteral("13800138000"));
    EXPECT_EQ(sale->memberAddMobile, QStringLiteral("13800138000"));
    // Both setter calls fall within one window and so give a single notification.
    ASSERT_TRUE(waitFor([&] { return notified == 1; }));

    sale->selfFetchPlateNumber = QStringLiteral("0007");
    sale->eatInPlateNumber = QStringLiteral("0008");
    sale->eatInPlateFromStash = true;
    sale->selfFetchPlateNumberSaved = QStringLiteral("0003");
    // Puts both plate numbers back to "-1" and the saved one to an empty string. The count staying
    // at 1 below shows that it does this without notifying.
    sale->plateNumberInfoClear();
    EXPECT_EQ(sale->selfFetchPlateNumber, QStringLiteral("-1"));
    EXPECT_EQ(sale->eatInPlateNumber, QStringLiteral("-1"));
    EXPECT_FALSE(sale->eatInPlateFromStash);
    EXPECT_EQ(sale->selfFetchPlateNumberSaved, QString());
    spin(100ms);
    EXPECT_EQ(notified, 1);
}

TEST_F(CheckStandNotifierTest, emptying_without_a_member_clears_locally_first_and_then_tells_the_server) {
    answerEmpty(500);  // the server's refusal does not undo the local emptying
    ASSERT_TRUE(addToCart(menu, cartGoods(100, cartSpec(5, 9.9))).ok());
    // A coupon bound to a cart line. Emptying must give its code E1 back to the coupon info and
    // take it off the used count, which leaves one coupon free.
    menu.tiktokVerifyGoodsMap.emplace_back(QStringLiteral("m++++1"), TiktokVerifySelectedCoupon{.encryptedCode = QStringLiteral("E1")});
    sale->tiktokVerifyInfo.usedCouponNum = 1;
    sale->goodsLimitBuyInfo.initialized = true;

    // The future is kept and awaited later, so that the state between the local emptying and the
    // server's answer can be checked.
    auto done = sale->cartGoodsEmpty();
    EXPECT_TRUE(menu.cartInfo().list.isEmpty());  // at once, before the server answers
    EXPECT_TRUE(sale->cartGoodsEmptying);
    EXPECT_EQ(await(sale->cartGoodsEmpty())->code, -1);  // a second run is refused
    const Result<BaseApiModel> r = await(done);
    ASSERT_TRUE(r.ok());
    // Without a member the result reports the local emptying, so it is 0 although the server
    // answered 500.
    EXPECT_EQ(r->code, 0);
    EXPECT_FALSE(sale->cartGoodsEmptying);
    // Only the first run sent a request; the refused one never reached the server.
    EXPECT_EQ(emptyCalls(), 1);
    // The bookkeeping was emptied and rebuilt from the empty bag by the
    // refresh that ends the emptying.
    EXPECT_TRUE(sale->goodsLimitBuyInfo.goodsLimitBuyMap.empty());
    EXPECT_TRUE(sale->goodsLimitBuyInfo.initialized);
    EXPECT_TRUE(sale->shoppingBagList.isEmpty());
    EXPECT_EQ(sale->tiktokVerifyInfo.encryptedCode, (QList<QString>{QStringLiteral("E1")}));
    EXPECT_EQ(sale->tiktokVerifyInfo.couponNum, 1);
    EXPECT_TRUE(menu.tiktokVerifyGoodsMap.empty());
}

TEST_F(CheckStandNotifierTest, emptying_with_a_member_asks_the_server_first_and_keeps_the_cart_on_refusal) {
    ASSERT_TRUE(addToCart(menu, cartGoods(100, cartSpec(5, 9.9))).ok());
    // A member id other than 0 turns the order round: the server is asked first, and the cart is
    // cleared only when it answers 0.
    sale->selectedMemberInfo.id = 8;
    sale->deskInService.id = 12;
    answerEmpty(500);
    const Result<BaseApiModel> refused = await(sale->cartGoodsEmpty());
    ASSERT_TRUE(refused.ok());
    EXPECT_EQ(refused->code, 500);
    EXPECT_EQ(menu.cartInfo().list.size(), 1);
    // Compared as text, so the order of the fields counts as well as their values.
    EXPECT_EQ(last().body, R"({"channel":0,"deskId":12,"cartType":2})");
    EXPECT_FALSE(sale->cartGoodsEmptying);

    answerEmpty(0);
    EXPECT_EQ(await(sale->cartGoodsEmpty())->code, 0);
    EXPECT_TRUE(menu.cartInfo().list.isEmpty());

    // A transport failure ends the emptying too.
    backend.addRule({.path = QStringLiteral("api/store/v1/assistant/cart/empty-cart"), .action = fixture::FixtureAction::Drop});
    // The member is still selected, so this run too depends on the server. The lock must be
    // released here, or no later emptying could start.
    const Result<BaseApiModel> dropped = await(sale->cartGoodsEmpty(CartEmptyOptions{.removeOnline = true}));
    // Either form of failure will do, a failed result or a result with a code other than 0.
    EXPECT_TRUE(!dropped.ok() || dropped->code != 0);
    EXPECT_FALSE(sale->cartGoodsEmptying);
}

}  // namespace
}  // namespace kelo::test
