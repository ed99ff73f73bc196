// A member's money and cards on the customer page after a sale, through the
// real start-up against the demo store: member 1001 topped up by a scanned
// pay code from the member's row (the first tier: 100 and a bonus of 20),
// then the balance tile, the balance dialog with its split (the bonus as
// 赠送金) and its last top-up, and the card page's member card opened from
// the row afterwards, each against the others and the store's record. On
// the way the scan dialog keeps the scanner after a tap on the dimmed area,
// and its Cancel before any code closes it without asking to wait. A rights
// card past its date is not offered; a card bought without a use limit reads
// its counts alone; a new name shows on the customer 360 panel at once.
#include "demo_seed.h"
#include "member_steps.h"
#include "scenario_test.h"

#include "pages/customer/customer_360/customer_360_panel.h"
#include "pages/customer/customer_info/member_overview.h"
#include "pages/customer/customer_info/widgets/member_asset_dialogs.h"
#include "pages/customer/customer_info/widgets/member_assets/member_card_manage.h"
#include "pages/customer/customer_info/widgets/member_edit_dialogs.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/settlement/widgets/scan_pay_dialog.h"
#include "support/layout_check.h"
#include "support/sale_steps.h"
#include "support/test_support.h"
#include "utils/clock.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_code_scanner.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"

#include <QApplication>
#include <QTest>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kMoneyDepositPay = u"api/store/v1/assistant/member/assistantBalanceOrderPay"_s;

class MemberMoney : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    Json member() {
        const Json* m = store().demo().findMember ? store().demo().findMember(kMemberId) : nullptr;
        return m ? *m : Json();
    }
    MemberOverviewCard* overview() { return terminal().findShown<MemberOverviewCard>(); }
    // The keys typed as the gun types them: into whatever holds the window's focus.
    void scanIntoFocus(QWidget* window, const QString& code) {
        QWidget* focused = window->focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClicks(focused, code);
        QTest::keyClick(focused, Qt::Key_Return);
    }
    void tapDimmedArea() {
        auto* dialog = terminal().findShown<ScanPayDialog>();
        ASSERT_NE(dialog, nullptr);
        QWidget* top = dialog->window();
        const QPoint beside(12, top->height() / 2);
        ASSERT_FALSE(dialog->geometry().contains(dialog->parentWidget()->mapFrom(top, beside)));
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, beside);
        QCoreApplication::processEvents();
    }
};

TEST_F(MemberMoney, a_scanned_top_up_shows_one_balance_on_every_screen_with_its_bonus_and_date) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openSeededMember(terminal()));
    const double before = member()[u"balance"].toReal();
    auto* panel = terminal().findShown<MemberAssetsPanel>();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(terminal().waitUntil([&] { return panel->tileValue(MemberAssetKind::balance) == QString::number(before); },
                                     u"the balance tile"_s));

    // The member's row: Top Up, Scan to Pay.
    ASSERT_NE(overview(), nullptr);
    terminal().tap(overview()->topUpButton(), u"the row's Top Up"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/customer/member-deposit"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitText(u"储值满减券"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the top-up page"_s);

    // Cancelled before any code: the question comes all the same; "等待完成支付"
    // keeps the dialog, "取消收款" closes it, and no pay call went out.
    terminal().tapText(u"扫码支付"_s);
    ASSERT_NE(readingCodeScanner(), nullptr) << shown().toStdString();
    terminal().tapText(u"取消"_s);
    ASSERT_TRUE(terminal().waitText(u"等待完成支付"_s)) << shown().toStdString();
    terminal().tapText(u"等待完成支付"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findText(u"等待完成支付"_s) == nullptr; }, u"the question closed"_s));
    ASSERT_NE(terminal().findShown<ScanPayDialog>(), nullptr) << "waiting keeps the dialog";
    terminal().tapText(u"取消"_s);
    ASSERT_TRUE(terminal().waitText(u"取消收款"_s)) << shown().toStdString();
    terminal().tapText(u"取消收款"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<ScanPayDialog>() == nullptr; }, u"the scan dialog closed"_s))
        << shown().toStdString();
    EXPECT_TRUE(store().sent(kMoneyDepositPay).isEmpty());
    EXPECT_EQ(terminal().route(), u"/customer/member-deposit"_s);

    // Again; a tap on the dimmed area beside the dialog, then the gun reads the code.
    terminal().tapText(u"扫码支付"_s);
    ASSERT_NE(readingCodeScanner(), nullptr) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(tapDimmedArea());
    KeloCodeScanner* scanner = readingCodeScanner();
    if (!scanner) terminal().failWithScreenshot(u"scanner_lost_its_focus"_s, u"the dimmed area took the scanner's focus"_s);
    ASSERT_NE(scanner, nullptr);
    ASSERT_NO_FATAL_FAILURE(scanIntoFocus(scanner->window(), u"134567890123456789"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return !store().sent(kMoneyDepositPay).isEmpty(); }, u"the code paid"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().route() != u"/customer/member-deposit"; }, u"back on the customer page"_s,
                                     std::chrono::seconds(60)))
        << terminal().route().toStdString();

    // The store's record: principal 100 more, bonus 20 as 赠送金, the top-up's time.
    const Json m = member();
    const double after = m[u"balance"].toReal();
    EXPECT_DOUBLE_EQ(after, before + 120);
    EXPECT_DOUBLE_EQ(m[u"rewardBalance"].toReal(), 20);
    const QString paidAt = m[u"rechargeTime"].toString();
    ASSERT_TRUE(paidAt.startsWith(Clock::today().toString(u"yyyy-MM-dd"_s))) << paidAt.toStdString();

    // The balance tile follows at once.
    const QString total = QString::number(after);
    EXPECT_TRUE(terminal().waitUntil([&] { return panel->tileValue(MemberAssetKind::balance) == total; }, u"the tile's new balance"_s))
        << panel->tileValue(MemberAssetKind::balance).toStdString();

    // The balance dialog: the same total, the bonus apart, dated by the top-up.
    terminal().tap(memberAssetTile(u"balance"_s), u"the balance tile"_s);
    ASSERT_TRUE(terminal().waitText(u"余额信息"_s)) << shown().toStdString();
    auto* dialog = terminal().findShown<DialogStoreBalance>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(terminal().waitUntil([&] { return dialog->accounts().totalBalance == after; }, u"the accounts"_s));
    const StoreBalanceMemberBalanceStruct& general = dialog->accounts().memberBalanceData;
    EXPECT_DOUBLE_EQ(general.totalBalance, after);
    EXPECT_DOUBLE_EQ(general.rewardBalance, 20);
    EXPECT_DOUBLE_EQ(general.balance, after - 20);
    EXPECT_EQ(general.rechargeTime, paidAt);
    EXPECT_TRUE(terminal().waitText(u"最近充值："_s + paidAt)) << shown().toStdString();
    terminal().screenshot(u"the_balance_after_a_scanned_top_up"_s);
    auto* header = dialog->findChild<KeloDialogHeader*>();
    ASSERT_NE(header, nullptr);
    terminal().tap(header->closeButton(), u"the balance dialog's close mark"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DialogStoreBalance>() == nullptr; }, u"closed"_s));

    // The row's New Card after the paid top-up: the card page's member card
    // shows the same balance as the tile, the dialog and the store.
    terminal().tap(overview()->memberCardButton(), u"the row's New Card"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/customer/member-card"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitText(u"黄金权益卡"_s)) << shown().toStdString();
    auto* card = terminal().findShown<MemberInfoCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(terminal().waitUntil([&] { return !card->assetTiles().isEmpty() && test::showsText(card->assetTiles().first(), total); },
                                     u"the card page's balance"_s))
        << shown().toStdString();
    EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), after);
    terminal().expectNotLoading(u"on the card page"_s);
}

TEST_F(MemberMoney, a_card_past_its_date_is_not_sold_a_card_without_limits_reads_its_counts_and_a_new_name_shows_at_once) {
    // New Year's Day by the clock both sides read: 白银权益卡 ran to 2026-12-31.
    Clock::startAt(QDateTime(QDate(2027, 1, 1), QTime(10, 0)));
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openSeededMember(terminal()));
    ASSERT_NE(overview(), nullptr);
    terminal().tap(overview()->memberCardButton(), u"the row's New Card"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/customer/member-card"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitText(u"黄金权益卡"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"2028-06-30到期"_s)) << shown().toStdString();
    EXPECT_EQ(terminal().findText(u"白银权益卡"_s), nullptr) << "an expired card offered";
    EXPECT_EQ(terminal().findText(u"2026-12-31到期"_s), nullptr);
    terminal().expectNotLoading(u"on the card page"_s);
    terminal().screenshot(u"the_cards_on_sale_on_new_years_day"_s);
    // The store refuses it too, were it asked.
    fixture::RecordedRequest expired{.method = "POST", .path = u"api/store/v1/assistant/member/assistantMemberCardSubmitOrder"_s,
                                     .body = R"({"memberId":1001,"memberCardId":402,"cash":true,"isRenew":0,"isPrint":0,"customPayType":0})"};
    const auto refused = store().demo().respond(expired);
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->body[u"code"].toInt(), 0);

    // 黄金权益卡 in cash: it has no use limits.
    terminal().tapText(u"现金支付"_s);
    ASSERT_TRUE(terminal().waitText(u"找零"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().route() != u"/customer/member-card"; }, u"back on the customer page"_s))
        << terminal().route().toStdString();
    ASSERT_TRUE(test::waitFor([&] { return memberAssetTile(u"card"_s) != nullptr; }, kPatience));
    terminal().tap(memberAssetTile(u"card"_s), u"the member-card tile"_s);
    ASSERT_TRUE(terminal().waitText(u"权益卡管理"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"黄金权益卡"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the card dialog"_s);
    auto* cards = terminal().findShown<DialogCardManage>();
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(terminal().findText(u"0/"_s), nullptr) << "a card without a limit reads 0/";
    EXPECT_NE(terminal().findText(u"0"_s), nullptr);
    terminal().screenshot(u"the_card_without_limits"_s);
    auto* header = cards->findChild<KeloDialogHeader*>();
    ASSERT_NE(header, nullptr);
    terminal().tap(header->closeButton(), u"the card dialog's close mark"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DialogCardManage>() == nullptr; }, u"closed"_s));

    // A new name: the 360 panel beside the rows shows it at once.
    Customer360Panel* panel360 = nullptr;
    for (QWidget* top : CashierTerminal::windows())
        for (auto* p : top->findChildren<Customer360Panel*>())
            if (p->isVisible()) panel360 = p;
    ASSERT_NE(panel360, nullptr);
    terminal().tapText(u"姓名"_s);
    ASSERT_TRUE(terminal().waitText(u"编辑姓名"_s)) << shown().toStdString();
    auto* edit = terminal().findShown<DialogNameEdit>();
    ASSERT_NE(edit, nullptr);
    terminal().type(edit->input()->field(), u"Z"_s);
    ASSERT_FALSE(HasFailure());
    terminal().tap(edit->findChild<KeloDialogFooter*>()->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return member()[u"name"].toString().endsWith(u'Z'); }, u"the name kept"_s));
    const QString name = member()[u"name"].toString();
    EXPECT_TRUE(terminal().waitUntil([&] { return test::showsText(panel360, name); }, u"the 360 panel's new name"_s))
        << name.toStdString() << ": " << shown().toStdString();
    terminal().expectSettled(u"after the name edit"_s);
}

}  // namespace
}  // namespace kelo::scenario
