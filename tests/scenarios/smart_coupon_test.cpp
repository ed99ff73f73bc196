// The smart coupon of the customer page: member 1001 found by mobile, the
// Customer 360 strategy card's One-click Send opens the recommended coupon
// (满30减5元) with its reason and the member's notifications; the first send
// the busy store refuses (the dialog says why and stays), the second sends
// it: the store records the coupon for the member, the cashier reads "发券成功"
// and the member is read again. The card's link then leads to manual sending,
// since the store recommends nothing more today. A send whose answer is lost
// after the store gave the coupon is told unknown and never sent again: the
// dialog offers only manual sending, which reads the member's coupons.
#include "demo_seed.h"
#include "member_steps.h"
#include "scenario_test.h"
#include "store_faults.h"

#include "support/lost_answers.h"

#include "pages/customer/customer_360/dialog_smart_coupon.h"
#include "pages/customer/customer_info/widgets/member_assets/member_coupon_manage.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_icon_glyph.h"

#include <QPointer>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kSmartSendPath = u"api/member/v1/operation/customerOperationCouponSend"_s;
const QString kSmartPreviewPath = u"api/member/v1/operation/customerOperationCouponPreview"_s;

class SmartCoupon : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    // The seeded member's detail, its strategy card's One-click Send tapped: the dialog.
    DialogSmartCoupon* openSmartCoupon() {
        startTerminal();
        if (HasFatalFailure()) return nullptr;
        openSeededMember(terminal());
        if (HasFatalFailure()) return nullptr;
        EXPECT_TRUE(terminal().waitText(u"一键发送"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"on the member's detail"_s);
        terminal().tapText(u"一键发送"_s);
        DialogSmartCoupon* dialog = nullptr;
        EXPECT_TRUE(terminal().waitUntil([&] { return (dialog = terminal().findShown<DialogSmartCoupon>()) != nullptr; },
                                         u"the smart coupon dialog"_s))
            << shown().toStdString();
        return dialog;
    }
};

TEST_F(SmartCoupon, a_refused_send_is_said_and_the_next_sends_the_recommended_coupon) {
    DialogSmartCoupon* dialog = openSmartCoupon();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->preview() && dialog->preview()->coupon);
    EXPECT_EQ(dialog->preview()->coupon->title, u"满30减5元"_s);
    // The strategy's own words, the reason under them.
    EXPECT_EQ(dialog->headline(), u"发一张满30减5元券"_s);
    EXPECT_EQ(dialog->detail(), u"三天前来过，趁热打铁提升复购"_s);
    EXPECT_TRUE(shown().contains(u"未开启“优惠券到账通知”"_s)) << "the subscription notice is off: " << shown().toStdString();
    EXPECT_EQ(store().sent(kSmartPreviewPath).last().queryValue(u"memberId").value_or(QString()), QString::number(kMemberId));
    terminal().screenshot(u"smart_coupon"_s);

    // Refused by a busy store: the dialog shows the store's words and stays.
    injectFault(store(), "POST", kSmartSendPath, StoreFault::refusal);
    terminal().tap(dialog->footer()->confirmButton(), u"One-click Send"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return dialog->message().contains(u"服务繁忙，请稍后再试"_s) && !dialog->sending(); },
                                     u"the refusal in the dialog"_s))
        << shown().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙，请稍后再试"_s); }, u"the refusal's toast"_s));
    EXPECT_FALSE(dialog->resultUnknown()) << "a refusal is a definite answer";
    ASSERT_EQ(terminal().findShown<DialogSmartCoupon>(), dialog);
    terminal().expectNotLoading(u"after the refused send"_s);

    // Sent: once, for the member and the recommendation's action.
    const QPointer<DialogSmartCoupon> open(dialog);
    const qsizetype lookups = store().sent(u"api/store/v1/assistant/member/assistantMember"_s).size();
    terminal().tap(dialog->footer()->confirmButton(), u"One-click Send again"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, u"the dialog closed"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"发券成功"_s); }, u"the coupon sent"_s))
        << shown().toStdString();
    ASSERT_EQ(store().sent(kSmartSendPath).size(), 2);
    const Json sent = bodyOf(store().sent(kSmartSendPath).last());
    EXPECT_EQ(sent[u"memberId"].toInt(), kMemberId);
    EXPECT_EQ(sent[u"actionCode"].toString(), u"smart_coupon"_s);
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return store().sent(u"api/store/v1/assistant/member/assistantMember"_s).size() > lookups; }, u"the member read again"_s));

    // Nothing more is recommended today: the link opens manual sending.
    ASSERT_TRUE(terminal().waitText(u"一键发送"_s)) << shown().toStdString();
    terminal().tapText(u"一键发送"_s);
    DialogCouponManage* manage = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (manage = terminal().findShown<DialogCouponManage>()) != nullptr; },
                                     u"the coupon management"_s))
        << shown().toStdString();
    EXPECT_EQ(terminal().findShown<DialogSmartCoupon>(), nullptr);
    terminal().expectNotLoading(u"on the coupon management"_s);
    auto* header = manage->findChild<KeloDialogHeader*>();
    ASSERT_NE(header, nullptr);
    const QPointer<DialogCouponManage> alive(manage);
    terminal().tap(header->closeButton(), u"the coupon management's close mark"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !alive || !alive->isVisible(); }, u"the coupon management closed"_s));
    terminal().expectSettled(u"on the member's detail"_s);
}

KELO_LOSES_ANSWERS(SmartCoupon, a_send_whose_answer_is_lost_is_told_unknown_and_offers_only_manual_sending,
                   {"POST", u"api/member/v1/operation/customerOperationCouponSend"});
TEST_F(SmartCoupon, a_send_whose_answer_is_lost_is_told_unknown_and_offers_only_manual_sending) {
    DialogSmartCoupon* dialog = openSmartCoupon();
    ASSERT_NE(dialog, nullptr);
    // The smart coupons the store gave the member.
    const auto given = [&] {
        qsizetype n = 0;
        for (const Json& c : store().demo().area(u"customer360")[u"sentCoupons"].toArray()) n += c[u"memberId"].toInt() == kMemberId;
        return n;
    };
    const qsizetype coupons = given();

    // The store gives the coupon; its answer is lost.
    injectFault(store(), "POST", kSmartSendPath, StoreFault::dropped, {.storeActs = true});
    terminal().tap(dialog->footer()->confirmButton(), u"One-click Send"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return dialog->resultUnknown() && !dialog->sending(); }, u"told unknown"_s))
        << shown().toStdString();
    EXPECT_TRUE(dialog->message().contains(u"未能确认发券结果"_s)) << dialog->message().toStdString();
    EXPECT_FALSE(terminal().toast().contains(u"发券成功"_s));
    EXPECT_EQ(given(), coupons + 1) << "the store gave it";
    terminal().screenshot(u"smart_coupon_unknown"_s);

    // Its button now sends nothing: it opens the manual coupons, read afresh.
    const qsizetype reads = store().sent(u"api/member/v1/member/coupon"_s).size();
    terminal().tap(dialog->footer()->confirmButton(), u"Manual Send"_s);
    DialogCouponManage* manage = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (manage = terminal().findShown<DialogCouponManage>()) != nullptr; },
                                     u"the coupon management"_s))
        << shown().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return store().sent(u"api/member/v1/member/coupon"_s).size() > reads; },
                                     u"the member's coupons read"_s));
    EXPECT_EQ(store().sent(kSmartSendPath).size(), 1) << "never sent twice";
    EXPECT_EQ(given(), coupons + 1);
    terminal().expectNotLoading(u"on the coupon management"_s);
    ASSERT_NO_FATAL_FAILURE(closeByItsMark(terminal(), manage, u"the coupon management's close mark"_s));
    terminal().expectSettled(u"on the member's detail"_s);
}

}  // namespace
}  // namespace kelo::scenario
