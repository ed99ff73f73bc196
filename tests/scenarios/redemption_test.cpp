// Redemption at the menu, with the store's group-buy redemption switched on
// (a terminal setting, as the store settings page saves it): the scan gun
// reads a Douyin short link into the waiting dialog, the coupon's goods list
// shows, the tea added from it carries the coupon and is paid in cash, and
// the submitted order holds the coupon; then a member coupon ("HX…") and a
// points-mall order ("JF…") are scanned, shown in their panels and redeemed.
// At the checkout, codes are scanned into the Douyin and Meituan tiles' dialogs.
#include "redemption_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "support/lost_answers.h"

#include "i18n/translations.h"

#include "pages/checkstand/third_party_coupon/coupon_goods_lists.h"
#include "pages/checkstand/third_party_coupon/redemption_panels.h"
#include "pages/checkstand/third_party_coupon/third_party_coupon_verify.h"
#include "pages/settlement/widgets/coupon_verify_dialogs.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_icon_glyph.h"

#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class Redemption : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    void startWithRedemption() {
        ASSERT_NO_FATAL_FAILURE(startTerminal(false));
        switchOnRedemption(terminal());
        terminal().signIn();
        ASSERT_FALSE(HasFailure());
        ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s));
        terminal().expectNotLoading(u"on the menu"_s);
    }
    // Taps the tool bar's Redeem and scans `code` with the scan gun.
    void scan(const QString& code) { ASSERT_NO_FATAL_FAILURE(redeemAtTheMenu(terminal(), code)); }
    // Redeem, then Enter Code on the waiting dialog: the code input on its member coupon tab.
    void codeInputOnMemberCoupons(ThirdPartyCouponCodeInputDialog*& input) {
        terminal().tapText(u"核销"_s);
        ASSERT_TRUE(terminal().waitText(u"等待扫码中..."_s)) << shown().toStdString();
        terminal().tapText(u"输入券码"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return (input = terminal().findShown<ThirdPartyCouponCodeInputDialog>()) != nullptr; },
                                         u"the code input dialog"_s));
        ASSERT_NO_FATAL_FAILURE(chooseMemberCouponTab(terminal(), input));
    }
};

TEST_F(Redemption, a_douyin_combo_coupon_is_redeemed_at_the_menu_and_paid_with_the_order) {
    ASSERT_NO_FATAL_FAILURE(startWithRedemption());
    // The scanner sends the link as scanners do, "https;//"; it is repaired.
    ASSERT_NO_FATAL_FAILURE(scan(u"https;//v.douyin.com/keloDemo1/"_s));
    CouponVerifyGoodsLs* list = couponGoodsList(terminal(), false);
    ASSERT_NE(list, nullptr);
    const auto prepared = store().sent(u"api/sale/v1/douyinVerify/saleCertificatePrepare");
    ASSERT_EQ(prepared.size(), 1);
    EXPECT_TRUE(prepared[0].queryValue(u"shortUrl").value_or(QString()) == u"https://v.douyin.com/keloDemo1/")
        << prepared[0].query.toStdString();
    ASSERT_TRUE(terminal().waitText(u"抖音双人奶茶套餐"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"适用于2件商品"_s)) << shown().toStdString();
    terminal().screenshot(u"douyin_goods_list"_s);

    ASSERT_NO_FATAL_FAILURE(takeFromCouponList(terminal(), list, u"珍珠奶茶"_s, 1));
    ASSERT_TRUE(test::waitFor([&] {
        for (const QString& line : terminal().bagLines())
            if (line.startsWith(u"珍珠奶茶")) return true;
        return false;
    })) << terminal().bagLines().join(u'\n').toStdString();
    // Back to the goods grid: the line keeps its coupon.
    ASSERT_NO_FATAL_FAILURE(leaveCouponList(terminal(), list));

    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    // The coupon pays the whole tea: nothing is left to pay.
    ASSERT_NO_FATAL_FAILURE(settleWithNothingDue(terminal()));
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    const auto submits = store().sent(u"api/store/v1/assistant/order/submit");
    ASSERT_EQ(submits.size(), 1);
    const Json body = submits[0].bodyJson().value();
    bool carried = false;
    for (const Json& c : body[u"saleDouyinVerifySelectedCoupon"].toArray())
        if (c[u"encryptedCode"].toString() == u"dy-enc-1001" && c[u"certificateId"].toInt() == 8101) carried = true;
    EXPECT_TRUE(carried) << "the order carries the coupon: " << Json::write(body[u"saleDouyinVerifySelectedCoupon"]).toStdString();
    terminal().expectSettled(u"after the Douyin sale"_s);
}

// At the checkout, the Douyin and the Meituan tile's waiting dialogs take
// what the scan gun types: a code is routed by its prefix (a link to Douyin,
// anything else to Meituan), so a Douyin code read as its plain digits asks
// Meituan. A code the store refuses is told in the store's words, and a
// voucher it finds opens its dialog; a Meituan set coupon is refused here as
// it is when typed.
TEST_F(Redemption, a_code_scanned_in_the_checkouts_coupon_dialogs_goes_by_its_prefix_and_tells_the_stores_answer) {
    ASSERT_NO_FATAL_FAILURE(startWithRedemption());
    ASSERT_NO_FATAL_FAILURE(teaToSettlement(terminal()));
    const QString douyin = u"api/sale/v1/douyinVerify/saleCertificatePrepare"_s;
    const QString meituan = u"api/sale/v1/meituan/tuangou/meituanCouponPrepare"_s;
    const struct {
        const char* what;
        QString tile, scanned;
        bool asksMeituan;
        QString sent;     // the code or link the prepare carries
        QString told;     // the toast, or
        QString voucher;  // the title in the voucher's dialog
    } cases[] = {
        {"a Douyin link the store does not know", u"抖音核销"_s, u"https;//v.douyin.com/keloNone/"_s, false,
         u"https://v.douyin.com/keloNone/"_s, u"券码无效或已核销"_s, {}},
        {"a Douyin code read as its plain digits", u"抖音核销"_s, u"DY20241219002"_s, true, u"DY20241219002"_s,
         u"券码无效或已核销"_s, {}},
        {"the Douyin voucher's link", u"抖音核销"_s, u"https;//v.douyin.com/keloDemo2/"_s, false,
         u"https://v.douyin.com/keloDemo2/"_s, {}, u"抖音10元代金券"_s},
        {"a Meituan set coupon", u"美团核销"_s, u"MT20241219001"_s, true, u"MT20241219001"_s,
         u"核销码错误，仅支持核销代金券"_s, {}},
        {"the Meituan voucher", u"美团核销"_s, u"MT20241219002"_s, true, u"MT20241219002"_s, {}, u"美团20元代金券"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the last toast gone"_s));
        const qsizetype douyinBefore = store().sent(douyin).size();
        const qsizetype meituanBefore = store().sent(meituan).size();
        terminal().tapText(c.tile);
        ASSERT_NO_FATAL_FAILURE(scanIntoWaitingDialog(terminal(), c.scanned));
        const auto asked = store().sent(c.asksMeituan ? meituan : douyin);
        ASSERT_EQ(asked.size(), (c.asksMeituan ? meituanBefore : douyinBefore) + 1);
        EXPECT_EQ(store().sent(c.asksMeituan ? douyin : meituan).size(), c.asksMeituan ? douyinBefore : meituanBefore);
        const QString carried = c.asksMeituan ? asked.last().bodyJson().value()[u"code"].toString()
                                              : asked.last().queryValue(u"shortUrl").value_or(QString());
        EXPECT_EQ(carried.toStdString(), c.sent.toStdString());
        if (!c.told.isEmpty()) {
            // The page's own check runs as the answer lands: what shows once it settled is final.
            ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().toast().isEmpty(); }, u"a toast"_s));
            // The store's words come after its error number.
            EXPECT_TRUE(terminal().toast().endsWith(c.told)) << terminal().toast().toStdString();
            EXPECT_EQ(terminal().findShown<CouponVerifyDialog>(), nullptr);
            continue;
        }
        CouponVerifyDialog* dialog = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (dialog = terminal().findShown<CouponVerifyDialog>()) != nullptr; },
                                         u"the voucher's dialog"_s))
            << "toast " << terminal().toast().toStdString() << "; " << shown().toStdString();
        EXPECT_EQ(qobject_cast<MeituanCouponVerifyDialog*>(dialog) != nullptr, c.asksMeituan);
        EXPECT_TRUE(dialog->rowTexts().contains(c.voucher)) << dialog->rowTexts().join(u" | ").toStdString();
        terminal().screenshot(u"scanned_voucher"_s);
        terminal().tap(dialog->footer()->cancelButton(), u"the voucher's Cancel"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<CouponVerifyDialog>() == nullptr; },
                                         u"the voucher's dialog closes"_s));
    }
    terminal().expectSettled(u"after the scans"_s);
}

TEST_F(Redemption, a_member_coupon_and_a_points_mall_order_are_redeemed_in_their_panels) {
    ASSERT_NO_FATAL_FAILURE(startWithRedemption());
    ASSERT_NO_FATAL_FAILURE(scan(u"HX88990011"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<CouponVerifyDetail>() != nullptr; },
                                     u"the member coupon panel"_s))
        << shown().toStdString();
    EXPECT_EQ(store().sent(u"api/store/v1/assistant/member/assistantMemberCouponVerifyDetail")[0].queryValue(u"verifyCode"),
              u"88990011"_s);
    ASSERT_TRUE(terminal().waitText(u"满30减5元优惠券"_s)) << shown().toStdString();
    terminal().screenshot(u"member_coupon_panel"_s);
    terminal().tapText(u"确认核销"_s);
    terminal().expectNotLoading(u"after the coupon's redemption"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<CouponVerifyDetail>() == nullptr; },
                                     u"the panel closes after the redemption"_s))
        << shown().toStdString();
    const auto confirmed = store().sent(u"api/store/v1/assistant/member/assistantMemberCouponConfirmVerify");
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed[0].bodyJson().value()[u"id"].toInt(), 7001);

    ASSERT_NO_FATAL_FAILURE(scan(u"JF0012345678"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<IntegralMallVerifyDetail>() != nullptr; },
                                     u"the points-mall panel"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"半糖"_s)) << shown().toStdString();
    // The panel reads the order again as it opens, and that answer sets the
    // values back to their defaults: the cashier's pick comes after it.
    ASSERT_TRUE(terminal().waitUntil([&] {
        const auto* picks = terminal().scope()->peek(integralMallGoodsSelectedAttrsProvider);
        return store().sent(u"api/application/v1/creditShop/verify-detail"_s).size() == 2 && picks &&
               picks->state().size() == 2 && picks->state()[0].has_value();
    }, u"the panel's own read of the order answered"_s));
    terminal().tapText(u"半糖"_s);
    terminal().tapText(u"确认核销"_s);
    terminal().expectNotLoading(u"after the order's redemption"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<IntegralMallVerifyDetail>() == nullptr; },
                                     u"the points-mall panel closes"_s))
        << shown().toStdString();
    const auto mall = store().sent(u"api/application/v1/creditShop/confirm-verify");
    ASSERT_EQ(mall.size(), 1);
    const Json body = mall[0].bodyJson().value();
    EXPECT_EQ(body[u"creditShopOrderId"].toInt(), 9001);
    const Json& attrs = body[u"goods"].toArray().front()[u"attrStruct"];
    ASSERT_EQ(attrs.toArray().size(), 2);
    EXPECT_EQ(attrs.toArray()[0][u"id"].toInt(), 12);
    EXPECT_EQ(attrs.toArray()[1][u"id"].toInt(), 23);
    terminal().expectSettled(u"after the redemptions"_s);
}

// A member coupon typed on the code input: one tap on Confirm loads the
// coupon once, and its panel, once made, asks for it once more; nothing
// else asks for it.
TEST_F(Redemption, one_confirm_of_a_typed_member_coupon_loads_it_once_and_its_panel_once) {
    ASSERT_NO_FATAL_FAILURE(startWithRedemption());
    const QString detail = u"api/store/v1/assistant/member/assistantMemberCouponVerifyDetail"_s;
    ThirdPartyCouponCodeInputDialog* input = nullptr;
    ASSERT_NO_FATAL_FAILURE(codeInputOnMemberCoupons(input));
    for (QChar d : u"88990011"_s) terminal().tapKey(QString(d));
    ASSERT_TRUE(store().sent(detail).isEmpty());
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<CouponVerifyDetail>() != nullptr; },
                                     u"the member coupon panel"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"满30减5元优惠券"_s)) << shown().toStdString();
    terminal().expectSettled(u"with the member coupon panel"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(detail).size() >= 2; }, u"the panel's own refresh"_s));
    // Cancel: the panel goes, and nothing on its way asks again.
    terminal().tapText(u"取消"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<CouponVerifyDetail>() == nullptr; }, u"the panel closed"_s));
    terminal().expectSettled(u"after the panel closed"_s);
    const auto asked = store().sent(detail);
    EXPECT_EQ(asked.size(), 2);
    for (const auto& request : asked) EXPECT_EQ(request.queryValue(u"verifyCode"), u"88990011"_s);
    EXPECT_TRUE(store().sent(u"api/store/v1/assistant/member/assistantMemberCouponConfirmVerify").isEmpty());
}

// The code typed on a hardware keyboard: letters and digits go in where the
// caret is, Backspace takes the last one back, as in every field, and the
// keypad's delete the one before; the code confirmed is the one left.
TEST_F(Redemption, a_code_typed_on_a_keyboard_is_corrected_with_backspace) {
    ASSERT_NO_FATAL_FAILURE(startWithRedemption());
    ThirdPartyCouponCodeInputDialog* input = nullptr;
    ASSERT_NO_FATAL_FAILURE(codeInputOnMemberCoupons(input));
    QWidget* focused = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        focused = input->window()->focusWidget();
        return focused && input->field()->isAncestorOf(focused);
    }, u"the code field focused"_s));
    QTest::keyClicks(focused, u"88990011x"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return input->field()->text() == u"88990011x"_s; }, u"the typed code"_s))
        << input->field()->text().toStdString();
    QTest::keyClick(focused, Qt::Key_Backspace);
    EXPECT_TRUE(terminal().waitUntil([&] { return input->field()->text() == u"88990011"_s; }, u"Backspace took the x back"_s))
        << input->field()->text().toStdString();
    terminal().tapKey(u"del"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return input->field()->text() == u"8899001"_s; }, u"the keypad's delete"_s))
        << input->field()->text().toStdString();
    QTest::keyClick(focused, Qt::Key_1);
    ASSERT_TRUE(terminal().waitUntil([&] { return input->field()->text() == u"88990011"_s; }, u"the code typed again"_s))
        << input->field()->text().toStdString();
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<CouponVerifyDetail>() != nullptr; },
                                     u"the member coupon panel"_s))
        << shown().toStdString();
    const auto asked = store().sent(u"api/store/v1/assistant/member/assistantMemberCouponVerifyDetail"_s);
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.first().queryValue(u"verifyCode"), u"88990011"_s);
    terminal().expectSettled(u"with the member coupon panel"_s);
}

// A redemption confirmed while its answer is lost, in the member coupon's
// panel and in the points-mall order's: once before the store got it (the
// code read back still reads: the cashier is told, the panel stays, and the
// Confirm again redeems it), once after the store took it (the code read
// back is redeemed: the cashier is told the redemption is not proven this
// terminal's, the panel stays, and a Confirm again only reads the code).
// The cashier confirms again only while the panel stays. The store
// redeems the code once, and never receives a second confirm of a code it
// took.
KELO_LOSES_ANSWERS(Redemption, a_redemption_whose_answer_is_lost_is_read_back_and_confirmed_once,
                   {"POST", u"api/store/v1/assistant/member/assistantMemberCouponConfirmVerify"},
                   {"POST", u"api/application/v1/creditShop/confirm-verify"});
TEST_F(Redemption, a_redemption_whose_answer_is_lost_is_read_back_and_confirmed_once) {
    ASSERT_NO_FATAL_FAILURE(startWithRedemption());
    const QString couponConfirm = u"api/store/v1/assistant/member/assistantMemberCouponConfirmVerify"_s;
    const QString mallConfirm = u"api/application/v1/creditShop/confirm-verify"_s;
    const QString mallRead = u"api/application/v1/creditShop/verify-detail"_s;
    const QString unknownTitle = t().checkstand.couponVerify.detail.confirmUnknownTitle;
    const auto panelShown = [&](bool mall) {
        return mall ? terminal().findShown<IntegralMallVerifyDetail>() != nullptr
                    : terminal().findShown<CouponVerifyDetail>() != nullptr;
    };
    // The code scanned and its panel loaded (the points-mall order's values
    // read by the panel's own read first).
    const auto openPanel = [&](bool mall, const QString& code) {
        const qsizetype reads = store().sent(mallRead).size();
        ASSERT_NO_FATAL_FAILURE(scan(code));
        ASSERT_TRUE(terminal().waitUntil([&] { return panelShown(mall); }, u"the panel"_s)) << shown().toStdString();
        if (mall) {
            ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(mallRead).size() >= reads + 2; },
                                             u"the panel's own read of the order"_s));
        }
        ASSERT_TRUE(terminal().waitText(t().checkstand.couponVerify.detail.confirmVerify)) << shown().toStdString();
        terminal().expectNotLoading(u"on the panel"_s);
    };
    // Confirm tapped; back once the panel closed or the cashier was told.
    const auto confirm = [&](bool mall) {
        terminal().tapText(t().checkstand.couponVerify.detail.confirmVerify);
        terminal().waitUntil([&] {
            return !panelShown(mall) || terminal().findText(unknownTitle) != nullptr || !terminal().toast().isEmpty();
        }, u"the redemption answered"_s);
        terminal().expectNotLoading(u"after the redemption"_s);
    };
    const struct {
        const char* name;
        bool mall;
        bool storeTakes;
    } cases[] = {
        {"a member coupon the store never got", false, false},
        {"a points-mall order the store never got", true, false},
        {"a member coupon the store took", false, true},
        {"a points-mall order the store took", true, true},
    };
    // The seed has one code of each: after each case the store forgets what
    // it redeemed, and the next case redeems the same code anew.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = c.mall ? mallConfirm : couponConfirm;
        ASSERT_NO_FATAL_FAILURE(openPanel(c.mall, c.mall ? u"JF0012345678"_s : u"HX88990011"_s));
        const qsizetype sent = store().sent(path).size();
        injectFault(store(), "POST", path, StoreFault::truncated, {.storeActs = c.storeTakes});
        confirm(c.mall);
        const bool toldUnknown = terminal().findText(unknownTitle) != nullptr;
        if (toldUnknown) terminal().screenshot(u"redemption_unproven"_s);
        // The panel stays: the cashier reads what is shown, closes it and confirms again.
        if (panelShown(c.mall)) {
            if (toldUnknown) terminal().closeDialog(unknownTitle, t().common.confirm);
            ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the toast gone"_s));
            confirm(c.mall);
        }
        EXPECT_EQ(toldUnknown, c.storeTakes) << shown().toStdString();
        EXPECT_EQ(store().sent(path).size(), sent + (c.storeTakes ? 1 : 2));
        if (c.storeTakes) {
            // Still not proven: the second Confirm read the code and sent nothing.
            EXPECT_TRUE(terminal().findText(unknownTitle) != nullptr) << shown().toStdString();
            terminal().closeDialog(unknownTitle, t().common.confirm);
            terminal().tapText(t().common.cancel);
        }
        ASSERT_TRUE(terminal().waitUntil([&] { return !panelShown(c.mall); }, u"the panel closed"_s)) << shown().toStdString();
        terminal().expectSettled(u"after the redemption"_s);
        Json& redeemed = store().demo().area(u"redemption"_s);
        EXPECT_EQ(redeemed[c.mall ? u"mallOrders" : u"memberCoupons"].toArray().size(), 1u) << "redeemed once";
        redeemed.set(u"mallOrders"_s, Json::array());
        redeemed.set(u"memberCoupons"_s, Json::array());
        ASSERT_FALSE(HasFailure());
    }
}

}  // namespace
}  // namespace kelo::scenario
