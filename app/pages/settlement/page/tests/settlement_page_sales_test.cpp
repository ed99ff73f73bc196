// Whole sales on the settlement page against the fixture back-end: a bill
// split between cash and a store method, a part paid and the rest by
// scanning the customer's code, a member paying from the balance behind the
// pay password, a member coupon taken off before the cash, and a group-buy
// coupon bound to a line on the menu.
#include "settlement_page_test_support.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/settlement/page/bill/settlement_order_info.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/secondary_screen/api/second_screen_utils.h"
#include "pages/settlement/page/components/settlement_operator_btn.h"
#include "pages/settlement/page/member/member_right_dialogs.h"
#include "pages/settlement/page/member/settlement_operator_member_rights.h"
#include "pages/settlement/page/operator/settlement_operator.h"
#include "pages/settlement/page/operator/settlement_operator_payment.h"
#include "pages/settlement/page/order_settlement.h"
#include "pages/settlement/page/settlement_checkout.h"
#include "pages/settlement/widgets/balance_pay_dialog.h"
#include "pages/settlement/widgets/cash_pay_dialog.h"
#include "pages/settlement/widgets/custom_pay_dialog.h"
#include "pages/settlement/widgets/pay_password_dialog.h"
#include "pages/settlement/widgets/scan_pay_dialog.h"
#include "provider/global/global_notifier.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_dialog.h"

#include <QRegularExpression>
#include <QTest>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

// Request paths that this file answers itself. The same constants then count the requests and pick
// out their bodies, so a test answers and checks one and the same path.
constexpr const char* kCustomMethods = "api/store/v1/assistant/payment/storeCustomPaymentAvailable";
constexpr const char* kVerifyPassword = "api/store/v1/assistant/member/assistantMemberVerifyPayPassword";
constexpr const char* kOrderPay = "api/store/v1/assistant/order/orderPay";
constexpr const char* kCheckOrderPay = "api/store/v1/assistant/order/check-order-pay";

// Records what the customer's display is told and builds the back-end's answers. An answer has to
// be in place before the tap that triggers the request, and a confirm count has to be read before
// that tap, or the wait after it could miss the request.
class SettlementPageSaleTest : public test::SettlementScreenTest {
protected:
    void SetUp() override {
        SettlementScreenTest::SetUp();
        scope.read(secondScreenUtils)->setLink([this](const QString& key, const QVariantMap& value) {
            display << key;
            displayValues << value;
        });
    }
    // Starts from a fresh unpaidConfirm() on each call, so edits do not add up: a second answer
    // after 30 in cash has to state that cash again along with the new part.
    void answerConfirm(const std::function<void(OrderConfirmModel&)>& edit = {}) {
        OrderConfirmInterface a = unpaidConfirm();
        if (edit) edit(*a.data);
        answer(test::kConfirmPath, a.toJson());
    }
    // Call it before the page opens, so the page finds the member when it is built. An
    // openPayPassword of 1 makes the balance dialog ask for the password; another value lets it
    // record at once. The 88.8 does not cap a payment: BalancePayDialog takes its cap from the
    // confirm answer.
    void withMember(qint64 openPayPassword) {
        MemberSearchModel member = pureMemberInfo();
        member.id = 5001;
        member.name = QStringLiteral("李四");
        member.balance = 88.8;
        member.openPayPassword = openPayPassword;
        scope.read(checkStandNotifierRiver)->selectedMemberInfo = member;
    }
    double remaining(OrderSettlement* page) const { return page->checkout()->env().price().remainPayPrice; }
    // Waits for the confirm that follows a payment dialog, `before` sent earlier.
    bool confirmedAgain(int before) {
        // Shows that the request has gone out, not that its answer has been applied, which is why
        // callers go on to wait for remaining(). Comparing with "greater than" tolerates a second
        // confirm close behind.
        return test::waitFor([&] { return sent(test::kConfirmPath) > before; }, std::chrono::seconds(3));
    }
    // Pays what is left in cash, exactly, which starts the payment.
    void payTheRestInCash(OrderSettlement* page, double rest) {
        // Needs a submit answer in place and no submit counted so far, since it waits for a total
        // of exactly 1. An ASSERT that fails in here leaves just this helper; the calling test
        // carries on with its next line.
        test::tap(page->operatorColumn()->payment()->tileButton(PayTileKind::cash));
        auto* dialog = shown<CashPayDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->due(), rest) << "the cash dialog proposes what is left";
        confirmTap(dialog);
        ASSERT_TRUE(test::waitFor([&] { return sent(test::kSubmitPath) == 1; }, std::chrono::seconds(5))) << "the sale is paid";
    }
    void expectPaidOnTheDisplay() {
        EXPECT_TRUE(test::waitFor([&] { return display.contains(u"settlementPaySuccess"_s); }, std::chrono::seconds(3)))
            << "the display hears of the payment";
    }

    // The answer with none of the fixtures' group-buy deductions.
    static void noGroupBuy(OrderConfirmModel& m) {
        // Run this before setting the deduction a case is about: it empties both verify infos and
        // would wipe a 20 written earlier. Leftovers of either platform could add rows to the
        // bill, which the coupon test compares exactly.
        m.saleDouyinVerifyInfo = {};
        m.saleDouyinVoucherVerifyInfo = {};
        m.saleDouyinVerifySelectedCoupon.clear();
        m.saleDouyinVerifySelectedVoucherCoupon.clear();
        m.saleMeituanVerifyInfo = {};
        m.saleMeituanVerifyVoucherCoupon = {};
        m.reverseSaleMeituanVerifyVoucherCoupon.reset();
        m.reverseCheckoutOrderMeituanVoucherPrice = 0;
    }
    void answerCustomMethods() {
        // One method with payType 7, the number that comes back as customPayType 7 in the
        // requests. Its tile is missing until this list has been answered, so tests wait for the
        // tile before going on.
        answer(kCustomMethods, ok(Json::object({{"list", Json::array({Json::object({{"id", 1}, {"name", "转账"}, {"payType", 7},
                                                                                      {"state", 1}, {"explain", ""}})})}})));
    }
    // The payment messages the display was told since entry `from`, in order.
    std::string payMessagesSince(qsizetype from) const {
        // The pattern is anchored to the start of the key. Joining the matches gives one string
        // that checks order and count together: two successes and nothing else read
        // "settlementPaySuccess settlementPaySuccess".
        return display.mid(from).filter(QRegularExpression(u"^settlementPay"_s)).join(u' ').toStdString();
    }

    // Both lists grow by one per message, so the same index in each belongs to the same message;
    // clear them together.
    QStringList display;
    QList<QVariantMap> displayValues;
};

}  // namespace

// The bill goes from 90 to 60 with 30 in cash, then to 0 with 60 by the store method. A part is
// merely recorded by a confirm; the submit goes out once a dialog takes the whole rest.
TEST_F(SettlementPageSaleTest, a_split_bill_takes_part_in_cash_and_the_rest_by_a_store_method) {
    answerConfirm();
    answerCustomMethods();
    // With payFinish true the sale is closed by the submit itself, so no pay call or status check
    // is answered here, unlike in the scan test.
    answer(test::kSubmitPath, ok(Json::object({{"orderId", 902}, {"payFinish", true}})));
    OrderSettlement* page = openSettlementPage();
    SettlementOperatorPayment* tiles = page->operatorColumn()->payment();
    ASSERT_TRUE(test::waitFor([&] { return tiles->tileButton(PayTileKind::custom) != nullptr; })) << "the store's method";
    ASSERT_EQ(remaining(page), 90);

    // 30 in cash: confirmed with the cash, nothing submitted, 60 left.
    answerConfirm([](OrderConfirmModel& m) {
        m.cash = true;
        m.cashPrice = 30;
        m.price.payPrice = 60;
    });
    int before = sent(test::kConfirmPath);
    test::tap(tiles->tileButton(PayTileKind::cash));
    auto* cash = shown<CashPayDialog>();
    ASSERT_NE(cash, nullptr);
    // Typing replaces the proposed 90: the confirm below carries 30, not 9030.
    press(cash, {"3", "0"});
    confirmTap(cash);
    ASSERT_TRUE(confirmedAgain(before));
    EXPECT_EQ(written(lastBody(test::kConfirmPath)[u"cash"]), "true");
    EXPECT_EQ(lastBody(test::kConfirmPath)[u"cashPrice"].toReal(), 30);
    ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0 && remaining(page) == 60; }))
        << "the cash dialog closes and the bill keeps the rest, not " << remaining(page);
    // Gives a submit that must not happen time to show up; checked at once, a count of 0 would
    // prove little.
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(sent(test::kSubmitPath), 0) << "a part in cash does not pay the sale";

    // The store method proposes the rest; taking all of it pays the sale.
    answerConfirm([](OrderConfirmModel& m) {
        // The cash is repeated because the answer is built anew: 30 + 60 = 90 leaves 0 to pay.
        m.cash = true;
        m.cashPrice = 30;
        m.customPayData = {{.customPayType = 7, .customPayPrice = 60, .customPayName = {}}};
        m.price.payPrice = 0;
    });
    before = sent(test::kConfirmPath);
    test::tap(tiles->tileButton(PayTileKind::custom));
    auto* custom = shown<CustomPayDialog>();
    ASSERT_NE(custom, nullptr);
    EXPECT_EQ(custom->amount(), 60);
    EXPECT_EQ(custom->maxAmount(), 60);
    confirmTap(custom);
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kSubmitPath) == 1; }, std::chrono::seconds(5))) << "the sale is paid";
    EXPECT_GT(sent(test::kConfirmPath), before);
    EXPECT_EQ(written(lastBody(test::kConfirmPath)[u"customPayData"]),
              R"([{"customPayType":7,"customPayPrice":60.0,"customPayName":""}])");
    const Json submitted = lastBody(test::kSubmitPath);
    EXPECT_EQ(written(submitted[u"cash"]), "true");
    EXPECT_EQ(submitted[u"cashPrice"].toReal(), 30) << "both parts travel with the payment";
    EXPECT_EQ(written(submitted[u"customPayData"]), R"([{"customPayType":7,"customPayPrice":60.0,"customPayName":""}])");
    expectPaidOnTheDisplay();
}

// 30 paid first in cash or by the store's method, the 60 left by the
// customer's pay code: the submit carries both parts, the pay call the code,
// and the order's status is asked every 3 s until it is paid.
TEST_F(SettlementPageSaleTest, a_split_bill_is_finished_by_scanning_the_customers_code) {
    // One row per way of paying the first 30. confirmedKey and confirmedValue are looked up both
    // in the confirm that follows the part and in the submit, which proves the part is not lost
    // between the two. The rows also differ in uncheckedPolls, so one checks the status twice and
    // the other finds the order paid on its first check.
    struct Case {
        const char* name;
        PayTileKind part;
        std::function<void(OrderConfirmModel&)> partPaid;
        const char* confirmedKey;  // what the confirm after the part and the submit carry
        const char* confirmedValue;
        int uncheckedPolls;  // status checks that find the order unpaid yet
    };
    const Case cases[] = {
        {"cash first", PayTileKind::cash,
         [](OrderConfirmModel& m) {
             m.cash = true;
             m.cashPrice = 30;
         },
         "cashPrice", "30.0", 1},
        {"the store's method first", PayTileKind::custom,
         [](OrderConfirmModel& m) { m.customPayData = {{.customPayType = 7, .customPayPrice = 30, .customPayName = {}}}; },
         "customPayData", R"([{"customPayType":7,"customPayPrice":30.0,"customPayName":""}])", 0},
    };
    scope.read(globalNotifierRiver)->cashSettings.scanPayCodeType = 1;  // codes come from a scanner gun
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counts below are absolute, such as exactly one submit and one pay call, so requests
        // and messages of the previous case have to go. Its rules go too, or an old answer could
        // be served to this case.
        backend.clearRules();
        backend.clearRequests();
        display.clear();
        displayValues.clear();
        answerConfirm();
        answerCustomMethods();
        // With payFinish false, order 906 is still open after the submit, so the sale has to go on
        // to the pay call and the status checks.
        answer(test::kSubmitPath, ok(Json::object({{"orderId", 906}, {"payFinish", false}})));
        answer(kOrderPay, ok(Json::object({{"codeUrl", Json()}, {"needQuery", true}, {"payFinish", false}})));
        // The standing answer says paid. The counted one set after it is served first and then
        // used up: with uncheckedPolls at 1, the first check reads unpaid and the second paid.
        answer(kCheckOrderPay, ok(Json::object({{"payFinish", true}})));
        if (c.uncheckedPolls > 0) answer(kCheckOrderPay, ok(Json::object({{"payFinish", false}})), c.uncheckedPolls);
        OrderSettlement* page = openSettlementPage();
        SettlementOperatorPayment* tiles = page->operatorColumn()->payment();
        ASSERT_TRUE(test::waitFor([&] { return tiles->tileButton(PayTileKind::custom) != nullptr; }));
        ASSERT_NE(tiles->tileButton(PayTileKind::scan), nullptr) << "the answer offers paying by the customer's code";

        answerConfirm([&](OrderConfirmModel& m) {
            c.partPaid(m);
            m.price.payPrice = 60;
        });
        const int before = sent(test::kConfirmPath);
        test::tap(tiles->tileButton(c.part));
        KeypadDialogLayout* part = nullptr;
        if (c.part == PayTileKind::cash) part = shown<CashPayDialog>();
        else part = shown<CustomPayDialog>();
        ASSERT_NE(part, nullptr);
        press(part, {"3", "0"});
        confirmTap(part);
        ASSERT_TRUE(confirmedAgain(before));
        EXPECT_EQ(written(lastBody(test::kConfirmPath)[QString::fromLatin1(c.confirmedKey)]), c.confirmedValue);
        ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0 && remaining(page) == 60; }))
            << remaining(page);

        const qsizetype shownBefore = display.size();
        test::tap(tiles->tileButton(PayTileKind::scan));
        // Unlike the cash tile, the scan tile asks for no amount first. It submits at once,
        // because the pay call needs the order id that the submit returns.
        ASSERT_TRUE(test::waitFor([&] { return sent(test::kSubmitPath) == 1; })) << "the scan tile submits the order";
        const Json submitted = lastBody(test::kSubmitPath);
        EXPECT_EQ(written(submitted[u"wechatScanned"]), "true");
        EXPECT_EQ(written(submitted[u"wechatPrimaryScan"]), "false");
        EXPECT_EQ(submitted[u"wechatPrice"].toReal(), 60) << "the code pays what is left";
        EXPECT_EQ(written(submitted[u"isMultiplePay"]), "true");
        EXPECT_EQ(written(submitted[QString::fromLatin1(c.confirmedKey)]), c.confirmedValue) << "the part paid travels too";
        ScanPayDialog* scan = nullptr;
        ASSERT_TRUE(test::waitFor([&] { return (scan = qobject_cast<ScanPayDialog*>(stack.topRoute())) != nullptr; }));
        EXPECT_EQ(sent(kOrderPay), 0) << "nothing is paid before a code is read";
        test::spin(std::chrono::milliseconds(350));  // past the scanner's warm-up
        ASSERT_NE(scan->scanner(), nullptr);
        // A scanner gun behaves like a keyboard: it types the digits and ends with Return, after
        // which the code goes out in the pay call.
        QTest::keyClicks(scan->scanner(), u"134567890123456789"_s);
        QTest::keyClick(scan->scanner(), Qt::Key_Return);
        ASSERT_TRUE(test::waitFor([&] { return sent(kOrderPay) == 1; }));
        EXPECT_EQ(written(lastBody(kOrderPay)), R"({"orderId":906,"payMethod":1,"payType":1,"authCode":"134567890123456789"})");
        // The limit grows with the polls: one unpaid check allows 3 * (1 + 1) + 3 = 9 s, none
        // allows 6 s, so 3 s are left beyond the last expected check.
        ASSERT_TRUE(test::waitFor([&] { return scan->payStatus() == PayStatus::succeed; },
                                  std::chrono::seconds(3 * (c.uncheckedPolls + 1) + 3)))
            << "polled until paid";
        EXPECT_EQ(sent(kCheckOrderPay), c.uncheckedPolls + 1) << "one check every 3 s, none after the paid answer";
        for (const auto& check : backend.requestsTo(QString::fromLatin1(kCheckOrderPay)))
            EXPECT_EQ(check.query.toStdString(), "memberId=0&orderId=906&isQuery=true");
        EXPECT_EQ(sent(kOrderPay), 1) << "the code is charged once";
        EXPECT_EQ(payMessagesSince(shownBefore), "settlementPaySuccess settlementPaySuccess")
            << "the checkout and the dialog both tell the display of the payment, and of nothing else";
        while (stack.dialogCount() > 0) stack.pop();
        // The page goes after the dialogs above it, and its pending delete is run before the next
        // case, so that an old page cannot add requests to the new case's counts.
        stack.removeRouteOf(page);
        test::flushDeletes();
    }
}

// Coupons verified while the goods were added: bound to the bag line, they
// reach the page with the sale. The first confirm and the submit carry them
// (a Meituan coupon once per unit it covers), the bill lists the deduction
// without a close icon (taken off only where it was verified), and the
// cash pays what is left.
TEST_F(SettlementPageSaleTest, a_group_buy_coupon_bound_on_the_menu_is_confirmed_billed_and_spent) {
    TiktokVerifySelectedCoupon douyin;
    // The same md5 as the bag line built below, which ties the coupon to that line.
    douyin.md5 = u"md5-1"_s;
    douyin.skuId = u"sku-9"_s;
    douyin.title = u"双人下午茶"_s;
    douyin.verifyToken = u"vt-9"_s;
    douyin.encryptedCode = u"enc-9"_s;
    douyin.certificateId = 4101;
    douyin.discountPrice = 20;
    douyin.isOld = 0;
    AssistantSaleMeituanVerifyReqSelectedCouponInfo meituan;
    meituan.code = u"MT-88"_s;
    meituan.md5 = u"md5-1"_s;
    meituan.meituanCouponId = 88;
    meituan.title = u"奶茶两杯"_s;
    // 10 per unit: used on two units it takes off 20, the same as the Douyin coupon, so both cases
    // go on with 70 to pay.
    meituan.discountPrice = 10;
    meituan.isOld = 0;
    // requestKey is the field in the confirm and the submit, rowKey the row on the bill. Douyin
    // goes by different words in the two: saleDouyinVerifySelectedCoupon in requests, tiktokCoupon
    // on the bill.
    struct Case {
        const char* name;
        bool isMeituan;
        const char* requestKey;
        const char* rowKey;
        QString rowTitle;
    };
    const Case cases[] = {
        {"a Douyin set coupon", false, "saleDouyinVerifySelectedCoupon", "tiktokCoupon", t().settlement.orderInfo.tiktokGroupCoupon},
        {"a Meituan combo coupon on two units", true, "saleMeituanVerifySelectedCoupon", "meituanCoupon",
         t().settlement.orderInfo.meituanGroupCoupon},
    };
    KeloMenuDatabase* menu = scope.read(keloMenuDatabaseProvider);
    CheckStandNotifier* sale = scope.read(checkStandNotifierRiver);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRules();
        backend.clearRequests();
        menu->tiktokVerifyGoodsMap.clear();
        menu->meituanVerifyGoodsMap.clear();
        GoodsCartStruct line;
        line.id = 1;
        line.md5 = u"md5-1"_s;
        line.goodsId = 101;
        line.goodsName = u"Milk tea"_s;
        line.number = 2;
        Json expected;
        if (c.isMeituan) {
            menu->meituanVerifyGoodsSet(2, line.md5, meituan);
            // A copy, so goodsNum 2 does not stick to the coupon shared by the cases. The request
            // lists it twice, one entry for each unit, and both entries carry goodsNum 2.
            AssistantSaleMeituanVerifyReqSelectedCouponInfo unit = meituan;
            unit.goodsNum = 2;
            line.meituanCouponInfo = unit;
            expected = Json(Json::Array{unit.toJson(), unit.toJson()});
        } else {
            menu->tiktokVerifyGoodsSet(douyin);
            line.tiktokCouponInfo = douyin;
            // One entry although the line holds two units: the Douyin coupon is not repeated per
            // unit.
            expected = Json(Json::Array{douyin.toJson()});
        }
        // The bag has to be filled before the page opens, since the first confirm already has to
        // carry the coupon.
        sale->shoppingBagList = {line};
        answerConfirm([&](OrderConfirmModel& m) {
            noGroupBuy(m);
            if (c.isMeituan) m.saleMeituanVerifyInfo.discountPrice = 20;
            else m.saleDouyinVerifyInfo.discountPrice = 20;
            m.price.payPrice = 70;
        });
        answer(test::kSubmitPath, ok(Json::object({{"orderId", 907}, {"payFinish", true}})));
        OrderSettlement* page = openSettlementPage();
        EXPECT_EQ(written(lastBody(test::kConfirmPath)[QString::fromLatin1(c.requestKey)]), written(expected))
            << "the first confirm prices the coupon";

        ASSERT_TRUE(test::waitFor([&] { return remaining(page) == 70; })) << remaining(page);
        QStringList groupBuyRows;
        // Builds the list anew on every try and accepts exactly one group-buy row, so a stray row
        // of the other platform fails as well as a missing one. The last list read stays behind
        // for the failure message.
        const auto readGroupBuyRows = [&] {
            groupBuyRows.clear();
            for (const BillRow& row : page->bill()->rows())
                if (row.key.contains(u"tiktok"_s) || row.key.contains(u"meituan"_s)) groupBuyRows << row.key;
            return groupBuyRows == QStringList{QString::fromLatin1(c.rowKey)};
        };
        // The bill may rebuild its rows a moment after the amount due shows.
        EXPECT_TRUE(test::waitFor(readGroupBuyRows)) << groupBuyRows.join(u',').toStdString();
        // Were the row missing, this loop would check nothing; the wait above is what proves it is
        // there.
        for (const BillRow& row : page->bill()->rows()) {
            if (row.key != QString::fromLatin1(c.rowKey)) continue;
            EXPECT_EQ(row.title(), c.rowTitle);
            EXPECT_EQ(row.amount(), 20);
            EXPECT_TRUE(row.item.isMinus);
            EXPECT_FALSE(row.hasClose()) << "verified while adding goods: not taken off here";
        }

        // The coupon stays in the answer next to the cash: 20 + 70 = 90, so nothing is left.
        answerConfirm([&](OrderConfirmModel& m) {
            noGroupBuy(m);
            if (c.isMeituan) m.saleMeituanVerifyInfo.discountPrice = 20;
            else m.saleDouyinVerifyInfo.discountPrice = 20;
            m.cash = true;
            m.cashPrice = 70;
            m.price.payPrice = 0;
        });
        payTheRestInCash(page, 70);
        const Json submitted = lastBody(test::kSubmitPath);
        EXPECT_EQ(written(submitted[QString::fromLatin1(c.requestKey)]), written(expected)) << "the coupon is spent with the payment";
        EXPECT_EQ(submitted[u"cashPrice"].toReal(), 70);
        expectPaidOnTheDisplay();
        test::spin(std::chrono::milliseconds(50));
        stack.removeRouteOf(page);
        test::flushDeletes();
    }
    // The loop clears at the start of a case, so the last case's coupon is removed here.
    menu->tiktokVerifyGoodsMap.clear();
    menu->meituanVerifyGoodsMap.clear();
}

// Covers a bill already paid in full when a pay tile is tapped: instead of a dialog for 0, a
// notice offers to pay now, and its button submits with the cash recorded before.
TEST_F(SettlementPageSaleTest, a_tile_with_nothing_left_to_pay_offers_to_pay_now) {
    answerConfirm([](OrderConfirmModel& m) {
        m.cash = true;
        m.cashPrice = 90;
        m.price.payPrice = 0;
    });
    answer(test::kSubmitPath, ok(Json::object({{"orderId", 903}, {"payFinish", true}})));
    OrderSettlement* page = openSettlementPage();
    // No pay dialog is used to get here: the cash is written into the live request, which the
    // submit later carries, and reconfirm() has the order priced again. req is a reference, so the
    // writes count at once.
    OrderConfirmReq& req = page->checkout()->env().checkout.request->state();
    req.cash = true;
    req.cashPrice = 90;
    page->checkout()->env().reconfirm();
    ASSERT_TRUE(test::waitFor([&] { return remaining(page) == 0; })) << remaining(page);
    test::tap(page->operatorColumn()->payment()->tileButton(PayTileKind::cash));
    auto* alert = qobject_cast<KeloAlertCustom*>(stack.topRoute());
    ASSERT_NE(alert, nullptr) << "no cash dialog for a paid bill: the zero-amount notice";
    EXPECT_EQ(sent(test::kSubmitPath), 0);
    clickLockRelease();
    test::tap(alert->footer()->confirmButton());
    EXPECT_TRUE(test::waitFor([&] { return sent(test::kSubmitPath) == 1; }, std::chrono::seconds(5))) << "Pay now pays";
    EXPECT_EQ(lastBody(test::kSubmitPath)[u"cashPrice"].toReal(), 90);
    expectPaidOnTheDisplay();
}

// The bill goes from 90 to 65 with 25 from the balance, and the 65 are paid in cash. The password
// stands between the balance dialog and the confirm: a refused one must leave both the request and
// the confirm count as they were.
TEST_F(SettlementPageSaleTest, a_member_pays_part_from_the_balance_behind_the_pay_password_and_the_rest_in_cash) {
    withMember(1);
    answerConfirm([](OrderConfirmModel& m) {
        m.balanceData.canDiscountPrice = 40;
        m.saleNdiscountInfoNoCheckBalance.reset();  // no deal the balance would cost
        m.pluginFullreduceInfoNoCheckBalance.reset();
    });
    answer(test::kSubmitPath, ok(Json::object({{"orderId", 904}, {"payFinish", true}})));
    OrderSettlement* page = openSettlementPage();
    SettlementOperatorBtn* tile = page->operatorColumn()->payment()->tileButton(PayTileKind::balance);
    ASSERT_NE(tile, nullptr) << "the balance tile comes with the member";

    test::tap(tile);
    auto* balance = shown<BalancePayDialog>();
    ASSERT_NE(balance, nullptr);
    // balancePayLimits() starts from nothing used and 90 left, then cuts that 90 to the answer's
    // canDiscountPrice of 40.
    EXPECT_EQ(balance->maxAmount(), 40) << "no more than the back-end allows";
    press(balance, {"2", "5"});
    const int before = sent(test::kConfirmPath);
    confirmTap(balance);
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<BalancePayPasswordDialog*>(stack.topRoute()) != nullptr; }))
        << "the member has a pay password";
    auto* password = qobject_cast<BalancePayPasswordDialog*>(stack.topRoute());
    EXPECT_EQ(sent(test::kConfirmPath), before) << "nothing recorded before the password";

    // A wrong password is shown and keeps the balance out.
    answer(kVerifyPassword, Json::object({{"code", 30001}, {"msg", "支付密码错误"}}), 1);
    // The refusal above is answered for one request, so the retry gets the answer set for it
    // further down.
    press(password, {"1", "1", "1", "1", "1", "1"});
    confirmTap(password);
    ASSERT_TRUE(test::waitFor([&] { return password->errorText() == u"支付密码错误"_s; }));
    EXPECT_FALSE(page->checkout()->env().checkout.request->state().balanceDiscount);
    EXPECT_EQ(sent(test::kConfirmPath), before);

    answer(kVerifyPassword, Json::object({{"code", 0}, {"msg", "ok"}}));
    // Has to be in place before the password is sent: once it is accepted, the dialog confirms
    // straight away. 90 less 25 leaves 65.
    answerConfirm([](OrderConfirmModel& m) {
        m.balanceData.canDiscountPrice = 40;
        m.balanceData.usedBalanceVal = 25;
        m.price.payPrice = 65;
        m.saleNdiscountInfoNoCheckBalance.reset();
        m.pluginFullreduceInfoNoCheckBalance.reset();
    });
    // The request checked below holds these six digits and nothing before them, so the refused
    // ones must be gone from the field by now.
    press(password, {"6", "5", "4", "3", "2", "1"});
    confirmTap(password);
    ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; })) << "both dialogs close";
    EXPECT_EQ(written(lastBody(kVerifyPassword)), R"({"memberId":5001,"payPassword":"654321"})");
    ASSERT_TRUE(confirmedAgain(before));
    const Json confirmed = lastBody(test::kConfirmPath);
    EXPECT_EQ(written(confirmed[u"balanceDiscount"]), "true");
    EXPECT_EQ(confirmed[u"usedBalanceVal"].toReal(), 25);
    EXPECT_EQ(confirmed[u"memberId"].toInt(), 5001);
    ASSERT_TRUE(test::waitFor([&] { return remaining(page) == 65; })) << "the balance part is off the bill";
    EXPECT_EQ(sent(test::kSubmitPath), 0) << "the balance never starts the payment";

    payTheRestInCash(page, 65);
    // 25 from the balance and 65 in cash add up to 90, and the submit has to carry both.
    const Json submitted = lastBody(test::kSubmitPath);
    EXPECT_EQ(written(submitted[u"balanceDiscount"]), "true");
    EXPECT_EQ(submitted[u"usedBalanceVal"].toReal(), 25);
    EXPECT_EQ(submitted[u"cashPrice"].toReal(), 65);
    expectPaidOnTheDisplay();
}

TEST_F(SettlementPageSaleTest, a_member_coupon_comes_off_the_bill_before_the_cash) {
    withMember(0);
    answerConfirm([](OrderConfirmModel& m) {
        // Takes out whatever coupon the fixture's answer has, so the test starts without one, at
        // 100.
        m.couponDiscount = {};
        m.price.payPrice = 100;
    });
    answer(test::kSubmitPath, ok(Json::object({{"orderId", 905}, {"payFinish", true}})));
    OrderSettlement* page = openSettlementPage();
    ASSERT_EQ(remaining(page), 100);
    SettlementOperatorMemberRights* rights = page->operatorColumn()->memberRights();
    ASSERT_NE(rights, nullptr);
    ASSERT_NE(rights->tile(EquityType::coupon), nullptr);

    test::tap(rights->tile(EquityType::coupon));
    ASSERT_TRUE(test::waitFor([&] { return qobject_cast<CouponsRightDialog*>(stack.topRoute()) != nullptr; }));
    auto* dialog = qobject_cast<CouponsRightDialog*>(stack.topRoute());
    ASSERT_EQ(dialog->tiles().size(), 1);
    EXPECT_FALSE(dialog->tiles()[0]->content().selected);
    test::tap(dialog->tiles()[0]);
    // Set between picking the coupon and confirming, so the dialog's confirm gets it: coupon 31
    // takes 10 off the 100 and leaves 90.
    answerConfirm([](OrderConfirmModel& m) {
        m.couponDiscount.joinDiscount = true;
        m.couponDiscount.discountIds = {31};
        m.couponDiscount.discountPrice = 10;
        m.price.payPrice = 90;
    });
    // Read after the coupon is picked, so the confirm counted is the one the dialog's button
    // sends.
    const int before = sent(test::kConfirmPath);
    clickLockRelease();
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(confirmedAgain(before));
    EXPECT_EQ(lastBody(test::kConfirmPath)[u"couponId"].toInt(), 31) << "one coupon alone travels on its own";
    EXPECT_EQ(written(lastBody(test::kConfirmPath)[u"couponIds"]), "[]");
    ASSERT_TRUE(test::waitFor([&] { return remaining(page) == 90; })) << "the coupon's 10 are off";

    payTheRestInCash(page, 90);
    EXPECT_EQ(lastBody(test::kSubmitPath)[u"couponId"].toInt(), 31) << "the coupon is spent with the payment";
    expectPaidOnTheDisplay();
}

// With 30 in cash recorded, tapping the coupon tile must bring up a notice, and accepting it drops
// the cash and returns the bill from 60 to 90.
TEST_F(SettlementPageSaleTest, a_coupon_waits_until_the_payments_in_use_are_taken_back) {
    withMember(0);
    answerConfirm([](OrderConfirmModel& m) { m.couponDiscount = {}; });
    OrderSettlement* page = openSettlementPage();
    answerConfirm([](OrderConfirmModel& m) {
        m.couponDiscount = {};
        m.cash = true;
        m.cashPrice = 30;
        m.price.payPrice = 60;
    });
    OrderConfirmReq& req = page->checkout()->env().checkout.request->state();
    req.cash = true;
    req.cashPrice = 30;
    int before = sent(test::kConfirmPath);
    page->checkout()->env().reconfirm();
    ASSERT_TRUE(confirmedAgain(before));
    ASSERT_TRUE(test::waitFor([&] { return remaining(page) == 60; }));

    test::tap(page->operatorColumn()->memberRights()->tile(EquityType::coupon));
    auto* alert = qobject_cast<KeloAlertCustom*>(stack.topRoute());
    ASSERT_NE(alert, nullptr) << "the coupon dialog does not open while cash is in use";
    // The button's text tells this notice from other alerts of the same class. It is compared in
    // Chinese, the language the test runs in.
    EXPECT_EQ(alert->footer()->confirmButton()->text(), u"撤销支付方式"_s);
    answerConfirm([](OrderConfirmModel& m) { m.couponDiscount = {}; });
    before = sent(test::kConfirmPath);
    clickLockRelease();
    test::tap(alert->footer()->confirmButton());
    ASSERT_TRUE(confirmedAgain(before)) << "the payments are taken back and the order confirmed again";
    // Comparing with "not true" accepts the flag sent as false as well as left out.
    EXPECT_NE(written(lastBody(test::kConfirmPath)[u"cash"]), "true");
    EXPECT_TRUE(test::waitFor([&] { return remaining(page) == 90; }));
}
