// Coupons sent to a member: the member found on the bag's member drawer,
// the coupon dialog from the assets panel's coupon tile, its Add Coupon
// opening the brand's coupons; two marked (one at a quantity of 2 typed into
// its field), confirmed twice over; what the store received, and the member's
// coupons read again with the new ones among them. A send whose answer is
// lost after the store gave the coupons closes the page as after a send, the
// member's coupons read again and the cashier told to check them: never sent
// twice.
#include "demo_seed.h"
#include "member_steps.h"
#include "scenario_test.h"

#include "pages/customer/customer_info/widgets/member_assets/member_coupon_manage.h"
#include "pages/customer/send_coupon/send_coupon_page.h"
#include "support/lost_answers.h"
#include "support/store_faults.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_text_field.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kCouponSend = u"api/member/v1/member/coupon-send"_s;
const QString kMemberCoupons = u"api/member/v1/member/coupon"_s;

class CouponSend : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
};

TEST_F(CouponSend, two_coupons_sent_to_a_member_from_the_coupon_dialog) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    // The member found on the bag's member drawer, with the assets panel.
    terminal().tapText(u"点击选择客户"_s);
    for (QChar digit : kMemberMobile) terminal().tapKey(QString(digit));
    terminal().tapKey(u"确定"_s);
    ASSERT_TRUE(terminal().waitText(u"取消选择"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"张小满"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the member's details"_s);

    // The member's coupon tile opens the coupon dialog; its Add Coupon the page.
    terminal().tapText(u"优惠券"_s);
    ASSERT_TRUE(terminal().waitText(u"优惠券管理"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"添加优惠券"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the coupon dialog"_s);
    const qsizetype couponLoads = store().sent(kMemberCoupons).size();
    terminal().tapText(u"添加优惠券"_s);
    ASSERT_TRUE(terminal().waitRoute(sendCouponRoute())) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitText(u"满50减10元券"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"满30元8.5折"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the coupon page"_s);
    SendCoupon* page = terminal().findShown<SendCoupon>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->rowBox(801) && page->rowBox(802); }, u"the coupon rows"_s));

    // Two coupons marked; the second at 2, typed over its 1.
    terminal().tap(page->rowBox(801), u"the first coupon's box"_s);
    terminal().tap(page->rowBox(802), u"the second coupon's box"_s);
    KeloFormInput* quantity = page->rowQuantity(802);
    ASSERT_NE(quantity, nullptr);
    // Keys into the field, as typed into it once touched: its 1 taken back, a 2.
    terminal().type(quantity->field()->editor(), QString());
    terminal().press(Qt::Key_End);
    terminal().press(Qt::Key_Backspace);
    terminal().type(u"2"_s);
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(terminal().waitUntil([&] { return page->selectedCountText() == u"2"; }, u"two coupons counted"_s));
    terminal().screenshot(u"two_coupons_marked"_s);

    // Confirm, then the question's Confirm, tapped twice: one send.
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitText(u"您确定发放当前所选优惠券吗？"_s)) << shown().toStdString();
    terminal().screenshot(u"the_send_question"_s);
    QWidget* yes = terminal().findText(u"确定"_s);
    ASSERT_NE(yes, nullptr);
    terminal().tap(yes, u"the question's Confirm"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/checkstand/menu"_s)) << terminal().route().toStdString();
    const auto sends = store().sent(kCouponSend);
    ASSERT_EQ(sends.size(), 1);
    const Json body = demo::DemoStore::body(sends.first());
    EXPECT_EQ(body[u"memberId"].toInt(), kMemberId);
    ASSERT_EQ(body[u"coupons"].size(), 2);
    EXPECT_EQ(body[u"coupons"].at(0)[u"couponId"].toInt(), 801);
    EXPECT_EQ(body[u"coupons"].at(0)[u"total"].toInt(), 1);
    EXPECT_EQ(body[u"coupons"].at(1)[u"couponId"].toInt(), 802);
    EXPECT_EQ(body[u"coupons"].at(1)[u"total"].toInt(), 2);

    // The dialog reads the member's coupons again: the new ones are there.
    EXPECT_TRUE(terminal().waitUntil([&] { return store().sent(kMemberCoupons).size() > couponLoads; },
                                     u"the coupons read again"_s));
    EXPECT_TRUE(terminal().waitText(u"全场8.5折券"_s)) << shown().toStdString();
    terminal().screenshot(u"the_coupons_after_the_send"_s);
    const Json* member = store().demo().findMember(kMemberId);
    ASSERT_NE(member, nullptr);
    qint64 given = 0;
    for (const Json& c : (*member)[u"coupons"].toArray()) given += c[u"couponId"].toInt() == 802;
    EXPECT_EQ(given, 2);

    // The coupon dialog closed by its close icon, the member taken for the sale.
    ASSERT_NO_FATAL_FAILURE(closeCouponDialogAndDrawer(terminal()));
    terminal().expectSettled(u"back on the menu with the member"_s);
}

KELO_LOSES_ANSWERS(CouponSend, a_send_whose_answer_is_lost_reads_the_members_coupons_and_never_sends_twice,
                   {"POST", u"api/member/v1/member/coupon-send"});
TEST_F(CouponSend, a_send_whose_answer_is_lost_reads_the_members_coupons_and_never_sends_twice) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openSeededMember(terminal()));
    auto couponsHeld = [&] { return (*store().demo().findMember(kMemberId))[u"coupons"].toArray().size(); };
    const qsizetype held = couponsHeld();
    ASSERT_TRUE(terminal().waitUntil([&] { return memberAssetTile(u"coupon"_s) != nullptr; }, u"the coupon tile"_s));
    terminal().tap(memberAssetTile(u"coupon"_s), u"the coupon tile"_s);
    ASSERT_TRUE(terminal().waitText(u"添加优惠券"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the coupon dialog"_s);
    terminal().tapText(u"添加优惠券"_s);
    ASSERT_TRUE(terminal().waitRoute(sendCouponRoute())) << terminal().route().toStdString();
    SendCoupon* page = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (page = terminal().findShown<SendCoupon>()) && page->rowBox(801); },
                                     u"the coupon rows"_s));
    terminal().tap(page->rowBox(801), u"the first coupon's box"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->selectedCountText() == u"1"; }, u"one coupon counted"_s));

    injectFault(store(), "POST", kCouponSend, StoreFault::dropped, {.storeActs = true});
    const qsizetype reads = store().sent(kMemberCoupons).size();
    terminal().tap(page->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitText(u"您确定发放当前所选优惠券吗？"_s)) << shown().toStdString();
    terminal().tap(terminal().findText(u"确定"_s), u"the question's Confirm"_s);
    const QString told = closeToldAlert(terminal(), t().customer.sendCoupon.lostTitle);
    EXPECT_EQ(told, t().customer.sendCoupon.lost);
    EXPECT_NE(terminal().route(), sendCouponRoute()) << "the page closed: nothing can send it again";
    EXPECT_TRUE(terminal().waitUntil([&] { return store().sent(kMemberCoupons).size() > reads; }, u"the coupons read again"_s));
    EXPECT_EQ(store().sent(kCouponSend).size(), 1);
    EXPECT_EQ(couponsHeld(), held + 1) << "given once";
    terminal().expectNotLoading(u"on the coupon dialog"_s);
    ASSERT_NO_FATAL_FAILURE(closeByItsMark(terminal(), terminal().findShown<DialogCouponManage>(), u"the coupon dialog's close mark"_s));
    terminal().expectSettled(u"on the member's detail"_s);
}

}  // namespace
}  // namespace kelo::scenario
