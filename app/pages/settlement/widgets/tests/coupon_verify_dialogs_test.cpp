// The Douyin and Meituan coupon dialogs of the checkout.
#include "pay_dialogs_test_support.h"
#include "pages/settlement/widgets/coupon_verify_dialogs.h"
#include "widgets/common/kelo_add_minus.h"

using namespace kelo;
using namespace std::chrono_literals;

namespace {

// Builds a coupon with one unit per code and pairs the codes with consecutive certificate ids:
// codes a, b, c with first certificate 10 give a 10, b 11 and c 12. Tests rely on this pairing to
// predict which stored vouchers are replaced.
TiktokVerifyGoodsLsModel douyinVoucher(QStringList codes, qint64 firstCertificate) {
    TiktokVerifyGoodsLsModel c;
    c.couponNum = codes.size();
    c.title = QStringLiteral("50元代金券");
    c.payAmount = 45;
    c.originalAmount = 50;
    c.couponType = 1;
    c.verifyToken = QStringLiteral("vt");
    c.encryptedCode = codes;
    QList<SaleDouyinVerifyCertificatePrepareItem> map;
    for (int i = 0; i < codes.size(); ++i)
        map << SaleDouyinVerifyCertificatePrepareItem{.encryptedCode = codes[i], .skuId = QStringLiteral("sku"),
                                                      .certificateId = firstCertificate + i};
    // The field is optional, and a later test empties it to get a coupon that has units but no
    // certificates to apply.
    c.goodsMap = map;
    return c;
}

class CouponVerifyTest : public test::PayDialogTest {
protected:
    template <typename T>
    T* top() {
        // Uses EXPECT because ASSERT cannot be used in a function that returns a value. When the
        // wait runs out the result is null, so callers that go on should check it.
        EXPECT_TRUE(test::waitFor([&] { return qobject_cast<T*>(stack.topRoute()) != nullptr; }));
        return qobject_cast<T*>(stack.topRoute());
    }
    // Gives an empty text while no toast is visible, so a stale message cannot satisfy a
    // comparison.
    QString toast() const { return stack.overlay()->isToastVisible() ? stack.overlay()->toastText() : QString(); }
};

}  // namespace

TEST_F(CouponVerifyTest, the_rows_and_the_stepper_follow_the_coupon) {
    // `useNum` is what the stepper shows on opening and `max` is where it must stop.
    struct Case {
        qint64 couponNum;
        std::optional<qint64> maxNum;
        QString available;
        qint64 useNum;
        int max;
    };
    // The limit is the smaller of the coupon's units and maxNum: 3 units with maxNum 2 stop at 2,
    // and 3 units without a maxNum stop at 3. A coupon with no units opens at 0 instead of 1 and
    // stays there.
    const Case cases[] = {
        {3, std::nullopt, "3张", 1, 3},
        {3, 2, "3张，本次最多可用2张", 1, 2},
        {0, std::nullopt, "0张", 0, 0},
    };
    for (const Case& c : cases) {
        TiktokVerifyGoodsLsModel coupon = douyinVoucher({"a", "b", "c"}, 1);
        // Overrides the count the helper took from the codes, so the row with 0 units still
        // carries three codes and shows that the count decides.
        coupon.couponNum = c.couponNum;
        showTiktokCouponVerifyDialog(stack.currentPage(), notifiers(), {.coupon = coupon, .common = {.maxNum = c.maxNum}});
        auto* dialog = top<TiktokCouponVerifyDialog>();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->rowTexts(), (QStringList{"50元代金券", "团购价￥45，面值￥50", c.available}));
        EXPECT_EQ(dialog->useNum(), c.useNum);
        // Five steps go past the largest limit in the table, 3, so the value read afterwards is
        // the one the stepper stopped at.
        for (int i = 0; i < 5; ++i) dialog->stepper()->add();
        EXPECT_EQ(dialog->useNum(), qMax<qint64>(c.max, c.useNum)) << c.available.toStdString();
        // The dialog must be closed and its deferred deletes run before the next round, or top()
        // could find the old dialog instead of the new one.
        test::tap(dialog->footer()->cancelButton());
        test::spin(20ms);
        test::flushDeletes();
    }
    // The list is optional and may not have been set at all; both that and an empty list mean that
    // cancelling stored nothing.
    EXPECT_TRUE(request->state().saleDouyinVerifySelectedVoucherCoupon.value_or(QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>{}).isEmpty());
}

TEST_F(CouponVerifyTest, a_douyin_voucher_replaces_its_earlier_vouchers_and_keeps_others) {
    answer(test::kConfirmPath, confirmAnswer());
    // The coupon's certificates are 10, 11 and 12, so the entry with 11 belongs to it even though
    // its code "old" matches none of a, b, c. The entry with 99 belongs to another coupon and has
    // to stay.
    request->state().saleDouyinVerifySelectedVoucherCoupon = QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>{
        {.encryptedCode = QStringLiteral("old"), .certificateId = 11},   // this coupon's, applied before
        {.encryptedCode = QStringLiteral("other"), .certificateId = 99}};
    showTiktokCouponVerifyDialog(stack.currentPage(), notifiers(), {.coupon = douyinVoucher({"a", "b", "c"}, 10)});
    auto* dialog = top<TiktokCouponVerifyDialog>();
    // The stepper opens at 1, so one step asks for two units and the third code, c, must not be
    // applied.
    dialog->stepper()->add();
    ASSERT_EQ(dialog->useNum(), 2);
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; }));
    const auto list = *request->state().saleDouyinVerifySelectedVoucherCoupon;
    // Two entries, less the replaced one, plus two new ones make three: the kept voucher first,
    // then a and b in code order.
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].encryptedCode, "other");
    EXPECT_EQ(list[1].encryptedCode, "a");
    EXPECT_EQ(list[1].certificateId, 10);
    EXPECT_EQ(list[2].encryptedCode, "b");
    EXPECT_EQ(list[2].couponId, 0);
    EXPECT_EQ(list[2].isOld, 0);
    EXPECT_EQ(list[2].verifyToken, "vt");
    // Applying a voucher changes the price, so the order is confirmed again once.
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; }));
}

TEST_F(CouponVerifyTest, a_douyin_dialog_without_units_or_codes_applies_nothing) {
    // A maxNum of 0 leaves nothing to use although the coupon has a unit. Confirm answers with a
    // toast and keeps the dialog open.
    showTiktokCouponVerifyDialog(stack.currentPage(), notifiers(), {.coupon = douyinVoucher({"a"}, 1), .common = {.maxNum = 0}});
    auto* dialog = top<TiktokCouponVerifyDialog>();
    test::tap(dialog->footer()->confirmButton());
    EXPECT_EQ(toast(), "已经没有可用的抖音团购券");
    EXPECT_EQ(stack.dialogCount(), 1);
    stack.pop();
    test::spin(20ms);
    TiktokVerifyGoodsLsModel noMap = douyinVoucher({"a"}, 1);
    noMap.goodsMap = std::nullopt;
    showTiktokCouponVerifyDialog(stack.currentPage(), notifiers(), {.coupon = noMap});
    dialog = top<TiktokCouponVerifyDialog>();
    test::tap(dialog->footer()->confirmButton());
    // Nothing is expected to happen, so there is no condition to wait for; the pause gives a wrong
    // close or request time to show.
    test::spin(50ms);
    EXPECT_EQ(stack.dialogCount(), 1) << "stays open";
    EXPECT_TRUE(request->state().saleDouyinVerifySelectedVoucherCoupon.value_or(QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>{}).isEmpty());
    EXPECT_EQ(sent(test::kConfirmPath), 0);
}

TEST_F(CouponVerifyTest, a_meituan_voucher_counts_up_and_a_set_meal_goes_to_the_lines) {
    answer(test::kConfirmPath, confirmAnswer());
    MeituanVerifyPrepareResp voucher{.couponNum = 5, .couponType = 2, .meituanCouponId = 8, .nominalValue = 20, .price = 18,
                                     .title = QStringLiteral("20元券"), .code = QStringLiteral("MT1")};
    // The same voucher is confirmed twice. The second round must raise the count of the stored
    // entry to 2 and not add a second entry.
    for (int round = 0; round < 2; ++round) {
        showMeituanCouponVerifyDialog(stack.currentPage(), notifiers(), {.coupon = voucher});
        auto* dialog = top<MeituanCouponVerifyDialog>();
        test::tap(dialog->footer()->confirmButton());
        ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; }));
    }
    const auto list = *request->state().saleMeituanVerifySelectedVoucherCoupon;
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].num, 2);
    EXPECT_EQ(list[0].meituanCouponId, 8);

    int cleared = 0;
    // The dialog gets pointers and references to these locals, so they have to live until it has
    // closed, which the wait below makes sure of.
    SettlementThirdPartyCoupon matching([] {});
    MeituanVerifyPrepareResp setMeal = voucher;
    // Type 1 takes the path to the order lines, while type 2 above is stored as a voucher. The
    // same coupon data is used, so the type alone makes the difference.
    setMeal.couponType = 1;
    showMeituanCouponVerifyDialog(stack.currentPage(), notifiers(),
                                  {.coupon = setMeal, .common = {.coupons = &matching,
                                                                 .clearMatchedGoodsCashDiscountList = [&] { ++cleared; }}});
    auto* dialog = top<MeituanCouponVerifyDialog>();
    test::tap(dialog->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == 0; }));
    EXPECT_EQ(cleared, 1);
    // The one entry is left from the two voucher rounds.
    EXPECT_EQ(request->state().saleMeituanVerifySelectedVoucherCoupon->size(), 1) << "no voucher written";
}

TEST_F(CouponVerifyTest, screenshots) {
    TiktokVerifyGoodsLsModel coupon = douyinVoucher({"a", "b", "c"}, 1);
    // A long title shows how the dialog lays out text that may not fit on one line.
    coupon.title = QStringLiteral("Weekend family set for four with drinks and dessert");
    shootBothLanguages(QStringLiteral("coupon_douyin"), [&] {
        showTiktokCouponVerifyDialog(stack.currentPage(), notifiers(), {.coupon = coupon, .common = {.maxNum = 2}});
    });
    // No code or coupon id is set, because the picture is taken without confirming.
    MeituanVerifyPrepareResp voucher{.couponNum = 5, .couponType = 2, .nominalValue = 20, .price = 18,
                                     .title = QStringLiteral("20元代金券")};
    shootBothLanguages(QStringLiteral("coupon_meituan"), [&] {
        showMeituanCouponVerifyDialog(stack.currentPage(), notifiers(), {.coupon = voucher});
    });
}
