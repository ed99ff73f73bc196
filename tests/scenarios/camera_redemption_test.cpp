// Redemption with the built-in camera on a terminal that has none: the cash
// settings switch redemption on and choose the camera (told that no camera
// was found, the choice stands), the menu's Redeem opens the camera page,
// which says there is no camera and offers Enter Code; a member coupon code
// typed there is first one the store does not know (told, the dialog keeps
// it), then the right one, whose panel opens and redeems the coupon.
#include "redemption_steps.h"
#include "scenario_test.h"

#include "pages/checkstand/third_party_coupon/qr_camera_view.h"
#include "pages/checkstand/third_party_coupon/redemption_panels.h"
#include "pages/checkstand/third_party_coupon/third_party_coupon_verify.h"
#include "pages/settings/cash/cash_cards.h"
#include "pages/settings/cash/settings_cash.h"
#include "provider/global/global_notifier.h"
#include "provider/provider_scope.h"
#include "support/test_support.h"
#include "widgets/business/windows_title_bar.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_text_controller.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

class CameraRedemption : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    const CashSettings& settings() { return terminal().scope()->read(globalNotifierRiver)->cashSettings; }

    // Taps the title bar's entry of `route`, scrolled into view.
    void tapTitleBar(const QString& route) {
        WindowsTitleBarContainer* bar = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (bar = terminal().findShown<WindowsTitleBarContainer>()) != nullptr; },
                                         u"the title bar"_s));
        windows_title_bar::MenuItem* item = bar->item(route);
        ASSERT_NE(item, nullptr) << route.toStdString();
        QScrollBar* along = bar->featureRow()->horizontalScrollBar();
        along->setValue(item->x() > along->pageStep() ? along->maximum() : 0);
        ASSERT_TRUE(terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(item); }, u"the entry in view"_s));
        terminal().tap(item, u"the title bar's "_s + route);
    }

    // Redeem on the menu, then Enter Code on the camera page.
    void openCodeInput() {
        terminal().tapText(u"核销"_s);
        ThirdCouponVerifyScanner* page = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (page = terminal().findShown<ThirdCouponVerifyScanner>()) != nullptr; },
                                         u"the camera page"_s))
            << shown().toStdString();
        terminal().tap(page->findChild<QWidget*>(u"enterCodeButton"_s), u"Enter Code"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<ThirdPartyCouponCodeInputDialog>() != nullptr; },
                                         u"the code input dialog"_s));
        ASSERT_NO_FATAL_FAILURE(chooseMemberCouponTab(terminal(), terminal().findShown<ThirdPartyCouponCodeInputDialog>()));
    }
    void typeCode(const QString& digits) {
        for (QChar d : digits) terminal().tapKey(QString(d));
    }
};

TEST_F(CameraRedemption, without_a_camera_the_page_says_so_and_a_typed_member_coupon_is_redeemed) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(settings().scanPayCodeType, 1) << "no camera at sign-in: the scanner";

    // The cash settings: redemption on, then the built-in camera.
    ASSERT_NO_FATAL_FAILURE(tapTitleBar(u"/settings"_s));
    ASSERT_TRUE(terminal().waitText(u"门店名称"_s)) << shown().toStdString();
    terminal().tapText(u"收银设置"_s);
    ASSERT_TRUE(terminal().waitText(u"点单页-分类展示"_s)) << shown().toStdString();
    // The tab under its first card's title (the tab's own centre is covered).
    CashNormalSettings* general = nullptr;
    for (QWidget* w = terminal().findText(u"点单页-分类展示"_s); w && !general; w = w->parentWidget())
        general = qobject_cast<CashNormalSettings*>(w);
    ASSERT_NE(general, nullptr);
    KeloSwitch* redeem = general->switchOf(u"核销（美团、抖音、积分商城、优惠券）"_s);
    ASSERT_NE(redeem, nullptr);
    general->scrollArea()->ensureWidgetVisible(redeem, 0, 80);
    ASSERT_TRUE(terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(redeem); }, u"the switch in view"_s));
    terminal().tap(redeem, u"the redemption switch"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return settings().thirdCouponVerify; }, u"redemption on"_s));
    SettingBigCardItem* camera = nullptr;
    for (SettingBigCardItem* tile : general->findChildren<SettingBigCardItem*>())
        if (tile->title() == u"自带相机"_s) camera = tile;
    ASSERT_NE(camera, nullptr);
    general->scrollArea()->ensureWidgetVisible(camera, 0, 80);
    ASSERT_TRUE(terminal().waitUntil([&] { return CashierTerminal::shownAndReachable(camera); }, u"the camera tile in view"_s));
    terminal().tap(camera, u"Built-in Camera"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"检测到当前设备没有可用的摄像头"_s); },
                                     u"no camera told"_s))
        << terminal().toast().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return settings().scanPayCodeType == 0; }, u"the camera chosen all the same"_s));

    // The menu's Redeem: the camera page, which says there is no camera.
    ASSERT_NO_FATAL_FAILURE(tapTitleBar(u"/checkstand/menu"_s));
    // The title bar's pages come without a route name: the menu by its Redeem.
    ASSERT_TRUE(terminal().waitText(u"核销"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the menu"_s);
    terminal().tapText(u"核销"_s);
    ThirdCouponVerifyScanner* page = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (page = terminal().findShown<ThirdCouponVerifyScanner>()) != nullptr; },
                                     u"the camera page"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"当前设备没有可用的摄像头"_s)) << shown().toStdString();
    EXPECT_FALSE(page->camera()->reading());
    EXPECT_TRUE(terminal().waitText(u"请对准卡券上的二维码"_s));
    EXPECT_TRUE(terminal().waitText(u"输入券码"_s));
    terminal().screenshot(u"camera_page_without_a_camera"_s);
    // Its close mark goes back to the menu.
    terminal().tap(page->findChild<QWidget*>(u"scannerClose"_s), u"the camera page's close mark"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<ThirdCouponVerifyScanner>() == nullptr; },
                                     u"the camera page closed"_s));

    // A code the store does not know: told, the dialog keeps it for another try.
    ASSERT_NO_FATAL_FAILURE(openCodeInput());
    ASSERT_NO_FATAL_FAILURE(typeCode(u"11112222"_s));
    auto* input = terminal().findShown<ThirdPartyCouponCodeInputDialog>();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(input->controller()->text(), u"11112222"_s);
    terminal().tapText(u"确定"_s);
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"核销码不存在"_s); }, u"the refusal told"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the refused code"_s);
    ASSERT_EQ(terminal().findShown<ThirdPartyCouponCodeInputDialog>(), input) << "the dialog stays";
    EXPECT_EQ(input->controller()->text(), u"11112222"_s);
    EXPECT_EQ(terminal().findShown<CouponVerifyDetail>(), nullptr);
    terminal().tapText(u"取消"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<ThirdPartyCouponCodeInputDialog>() == nullptr; },
                                     u"the dialog closed"_s));

    // The right code through the camera page again: the coupon's panel.
    ASSERT_NO_FATAL_FAILURE(openCodeInput());
    ASSERT_NO_FATAL_FAILURE(typeCode(u"88990011"_s));
    terminal().tapText(u"确定"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<CouponVerifyDetail>() != nullptr; },
                                     u"the member coupon panel"_s))
        << shown().toStdString();
    const auto asked = store().sent(u"api/store/v1/assistant/member/assistantMemberCouponVerifyDetail"_s);
    ASSERT_GE(asked.size(), 2);
    EXPECT_EQ(asked[0].queryValue(u"verifyCode"), u"11112222"_s);
    for (qsizetype i = 1; i < asked.size(); ++i) EXPECT_EQ(asked[i].queryValue(u"verifyCode"), u"88990011"_s) << i;
    ASSERT_TRUE(terminal().waitText(u"满30减5元优惠券"_s)) << shown().toStdString();
    terminal().tapText(u"确认核销"_s);
    terminal().expectNotLoading(u"after the coupon's redemption"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<CouponVerifyDetail>() == nullptr; },
                                     u"the panel closes after the redemption"_s))
        << shown().toStdString();
    const auto confirmed = store().sent(u"api/store/v1/assistant/member/assistantMemberCouponConfirmVerify"_s);
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed[0].bodyJson().value()[u"id"].toInt(), 7001);
    terminal().expectSettled(u"after the redemption"_s);
}

}  // namespace
}  // namespace kelo::scenario
