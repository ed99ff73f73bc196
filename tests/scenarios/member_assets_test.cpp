// A member's assets on the customer page, through the real start-up against
// the demo store: member 1001 found by mobile; the collect-points tile opens
// the record, whose adjustment adds two points with a note after the
// confirmation (the tile then reads 5/10); the member-card tile binds a card
// of the brand from the selector and renews a bound one; the coupon tile
// deletes a coupon; the gift-card tile redeems a card once its tick is set.
// Each step checks what the cashier sees and the body the demo received.
// The balance tile's dialog shows the frozen part's tip on a tap and its Top
// Up opens the top-up page; a cash top-up there reads the accounts again.
#include "demo_seed.h"
#include "member_steps.h"
#include "scenario_test.h"

#include "pages/customer/customer_info/member_overview.h"
#include "pages/customer/customer_info/widgets/member_asset_dialogs.h"
#include "pages/customer/customer_info/widgets/member_assets/member_card_manage.h"
#include "pages/customer/customer_info/widgets/member_assets/member_collect_dialogs.h"
#include "pages/customer/customer_info/widgets/member_assets/member_coupon_manage.h"
#include "pages/customer/customer_info/widgets/member_assets/member_gift_manage.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_popup.h"
#include "widgets/common/kelo_tabs.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_text_field.h"

#include <QScrollArea>
#include <QScrollBar>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// Drives three separate scenarios, each of which starts the terminal, opens a seeded member and
// works through the dialogs behind the asset tiles. A step taps, waits for the text or state the
// tap should bring, and only then looks up the dialog or reads the requests the demo store kept.
// The fixture's helpers bind the shared member steps to this terminal and store. Within the first
// scenario the steps build on one another: they change the same member, and each dialog is closed
// before the next tile is tapped.
class MemberAssets : public ScenarioTest {
protected:
    // Joined into one line to serve as the message of a failed wait, so a failure tells what the
    // screen held instead.
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // Null while no such tile is on the page, so tests wait for it where the page may still be
    // filling.
    static QWidget* tile(const QString& name) { return memberAssetTile(name); }
    // The close mark of the dialog on top.
    template <typename D>
    void closeDialog(D* dialog, const QString& what) {
        // Callers wrap this in ASSERT_NO_FATAL_FAILURE, because a fatal assertion inside a helper
        // returns from the helper only and the test would otherwise run on.
        closeByItsMark(terminal(), dialog, what);
    }
    template <typename D>
    bool tabReads(int index, const QString& label) {
        // The dialog type appears in no argument, so it can't be deduced and the caller has to
        // name it, as in tabReads<DialogCardManage>(0, ...).
        return assetTabReads<D>(terminal(), index, label);
    }
    template <typename D>
    void dragToActions() {
        dragAssetGridToActions<D>(terminal());
    }
    // The latest request wins, which matters where two actions post to one path, as binding and
    // renewing a card do. With nothing sent the result is an empty Json, so callers assert the
    // number of requests before they read fields.
    Json lastBody(const QString& path) {
        const auto sent = store().sent(path);
        return sent.isEmpty() ? Json() : demo::DemoStore::body(sent.last());
    }
};

TEST_F(MemberAssets, collect_points_cards_coupons_and_gift_cards_change_through_their_dialogs) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    // The line above stops on fatal failures alone; this also stops on a failed EXPECT during the
    // start-up.
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openSeededMember(terminal()));
    ASSERT_TRUE(terminal().waitText(u"张小满"_s)) << shown().toStdString();

    // Collect points: 3 of 10, two added with a note.
    ASSERT_TRUE(test::waitFor([&] { return tile(u"collect"_s) != nullptr; }, kPatience)) << shown().toStdString();
    // Fixes the starting figure, so that the 5/10 read at the end can only come from the two
    // points added.
    ASSERT_TRUE(terminal().waitText(u"3/10"_s));
    terminal().tap(tile(u"collect"_s), u"the collect-points tile"_s);
    ASSERT_TRUE(terminal().waitText(u"集点管理"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"备注：补录上次漏集"_s)) << shown().toStdString();
    terminal().screenshot(u"the_collect_points_record"_s);
    terminal().tapText(u"调整"_s);
    ASSERT_TRUE(terminal().waitText(u"调整集点"_s)) << shown().toStdString();
    auto* edit = terminal().findShown<DialogCollectEdit>();
    ASSERT_NE(edit, nullptr);
    terminal().type(edit->pointsInput()->field(), u"2"_s);
    terminal().type(edit->remark(), u"scenario"_s);
    // Confirming the edit sends nothing yet: it raises an alert, and the alert's own Confirm is
    // what leads to the request.
    terminal().tap(edit->findChild<KeloDialogFooter*>()->confirmButton(), u"Confirm"_s);
    ASSERT_TRUE(terminal().waitText(u"您确定调整集点吗？"_s)) << shown().toStdString();
    auto* alert = terminal().findShown<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    terminal().tap(alert->footer()->confirmButton(), u"the alert's Confirm"_s);
    // The edit dialog going away marks the adjustment as finished; the requests are counted after
    // that, and edit isn't used again.
    ASSERT_TRUE(test::waitFor([&] { return terminal().findShown<DialogCollectEdit>() == nullptr; }, kPatience));
    ASSERT_EQ(store().sent(u"api/sale/v1/collectionPoint/member/adjust"_s).size(), 1);
    const Json adjust = lastBody(u"api/sale/v1/collectionPoint/member/adjust"_s);
    EXPECT_EQ(adjust[u"memberId"].toInt(), kMemberId);
    // No type was picked in the dialog, so 1 is what it sends when left alone, and the standing
    // goes up: 3 + 2 = 5.
    EXPECT_EQ(adjust[u"adjustType"].toInt(), 1);
    EXPECT_EQ(adjust[u"pointNum"].toInt(), 2);
    EXPECT_EQ(adjust[u"remark"].toString(), u"scenario"_s);
    // The record reads the standing and its first page again: the new movement first.
    ASSERT_TRUE(terminal().waitText(u"备注：scenario"_s)) << shown().toStdString();
    auto* manage = terminal().findShown<DialogCollectManage>();
    ASSERT_NE(manage, nullptr);
    // The total is a different figure from the tile's standing: 15 here, while the tile reads
    // 5/10.
    EXPECT_EQ(manage->info().totalPointNum, 15);
    ASSERT_NO_FATAL_FAILURE(closeDialog(manage, u"the record's close mark"_s));
    ASSERT_TRUE(terminal().waitText(u"5/10"_s)) << "the tile reads the standing again: " << shown().toStdString();

    // Member cards: one of the brand's bound, then a bound one renewed.
    terminal().tap(tile(u"card"_s), u"the member-card tile"_s);
    ASSERT_TRUE(terminal().waitText(u"权益卡管理"_s)) << shown().toStdString();
    // The tab's label carries its count, so one check covers both the list's load and the two
    // valid cards to start from.
    ASSERT_TRUE(tabReads<DialogCardManage>(0, u"有效卡2"_s)) << shown().toStdString();
    terminal().tapText(u"添加"_s);
    ASSERT_TRUE(terminal().waitText(u"选择权益卡"_s)) << shown().toStdString();
    terminal().tapText(u"季享卡"_s);
    auto* selector = terminal().findShown<DialogMemberCardSelector>();
    ASSERT_NE(selector, nullptr);
    // Checked before confirming, so that a tap that picked another card fails here and not later
    // in the request's body.
    ASSERT_EQ(selector->selectedId(), 802);
    terminal().tap(selector->footer()->confirmButton(), u"the selector's Confirm"_s);
    // The selector's Confirm isn't the last word: a second confirmation has to be accepted before
    // the card is bound.
    terminal().tapText(u"确定添加"_s);
    // The count going from 2 to 3 shows that the binding went through, so the request can be read
    // at once below.
    ASSERT_TRUE(tabReads<DialogCardManage>(0, u"有效卡3"_s)) << shown().toStdString();
    ASSERT_EQ(store().sent(u"api/application/v1/memberCard/manualBindMember"_s).size(), 1);
    Json bind = lastBody(u"api/application/v1/memberCard/manualBindMember"_s);
    EXPECT_EQ(bind[u"memberCardId"].toInt(), 802);
    EXPECT_EQ(bind[u"memberId"].toInt(), kMemberId);
    EXPECT_EQ(bind[u"isRenew"].toInt(), 0);
    terminal().screenshot(u"the_bound_cards"_s);
    // The row's actions are brought within reach by dragging the grid; the tap on the renewal that
    // follows depends on it.
    ASSERT_NO_FATAL_FAILURE(dragToActions<DialogCardManage>());
    terminal().tapText(u"续费"_s);
    terminal().tapText(u"确定续费"_s);
    // A renewal leaves the number of cards at 3, so the tab can't signal it. The wait is on the
    // path's requests instead: one from the binding plus one from the renewal.
    ASSERT_TRUE(test::waitFor(
        [&] { return store().sent(u"api/application/v1/memberCard/manualBindMember"_s).size() == 2; }, kPatience));
    bind = lastBody(u"api/application/v1/memberCard/manualBindMember"_s);
    EXPECT_EQ(bind[u"isRenew"].toInt(), 1);
    EXPECT_NE(bind[u"memberCardId"].toInt(), 802) << "a renewal names the binding, not the card";
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"续费成功"; }, u"the renewal's toast"_s));
    Json* member = store().demo().findMember(kMemberId);
    ASSERT_NE(member, nullptr);
    // Two cards at the start and one bound make 3; the renewal must not add a fourth.
    EXPECT_EQ((*member)[u"cardNum"].toInt(), 3);
    ASSERT_NO_FATAL_FAILURE(closeDialog(terminal().findShown<DialogCardManage>(), u"the card dialog's close mark"_s));

    // Coupons: the first unused one deleted.
    terminal().tap(tile(u"coupon"_s), u"the coupon tile"_s);
    ASSERT_TRUE(terminal().waitText(u"优惠券管理"_s)) << shown().toStdString();
    ASSERT_TRUE(tabReads<DialogCouponManage>(0, u"未使用2"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(dragToActions<DialogCouponManage>());
    terminal().tapText(u"删除"_s);
    ASSERT_TRUE(terminal().waitText(u"您确定删除当前优惠券吗？"_s)) << shown().toStdString();
    // Looked up anew, since the pointer still holds the alert of the collect-points step.
    alert = terminal().findShown<KeloAlertCustom>();
    ASSERT_NE(alert, nullptr);
    terminal().tap(alert->footer()->confirmButton(), u"the delete's Confirm"_s);
    ASSERT_TRUE(tabReads<DialogCouponManage>(0, u"未使用1"_s)) << shown().toStdString();
    ASSERT_EQ(store().sent(u"api/member/v1/member/coupon-delete"_s).size(), 1);
    const Json deleted = lastBody(u"api/member/v1/member/coupon-delete"_s);
    EXPECT_EQ(deleted[u"memberId"].toInt(), kMemberId);
    // Either of the two unused coupons may stand in the first row, so both ids are accepted.
    EXPECT_TRUE(deleted[u"id"].toInt() == 7001 || deleted[u"id"].toInt() == 7002) << deleted[u"id"].toInt();
    EXPECT_EQ((*store().demo().findMember(kMemberId))[u"couponNum"].toInt(), 1);
    ASSERT_NO_FATAL_FAILURE(
        closeDialog(terminal().findShown<DialogCouponManage>(), u"the coupon dialog's close mark"_s));

    // Gift cards: the redemption waits for its tick.
    terminal().tap(tile(u"gift"_s), u"the gift-card tile"_s);
    ASSERT_TRUE(terminal().waitText(u"礼品卡管理"_s)) << shown().toStdString();
    ASSERT_TRUE(tabReads<DialogGiftManage>(0, u"未兑换2"_s)) << shown().toStdString();
    terminal().tapText(u"兑换"_s);
    ASSERT_TRUE(terminal().waitText(u"确定要兑换礼品卡吗？"_s)) << shown().toStdString();
    auto* exchange = terminal().findShown<DialogGiftExchange>();
    ASSERT_NE(exchange, nullptr);
    terminal().tap(exchange->footer()->confirmButton(), u"Confirm without the tick"_s);
    EXPECT_TRUE(
        terminal().waitUntil([&] { return terminal().toast() == u"请先勾选「确认兑换」"; }, u"the tick's toast"_s));
    // Having waited for the toast, the test knows the tap was handled, so an empty list means the
    // redemption was refused and not merely late.
    EXPECT_TRUE(store().sent(u"api/application/v1/giftCard/memberCardExchange"_s).isEmpty());
    // Tapping the words sets the tick, and the same Confirm now goes through.
    terminal().tap(exchange->tickLabel(), u"the tick's words"_s);
    terminal().tap(exchange->footer()->confirmButton(), u"Confirm"_s);
    // Read on the second tab, where the redeemed card moves; its count reaching 2 also tells that
    // the request is done.
    ASSERT_TRUE(tabReads<DialogGiftManage>(1, u"已兑换2"_s)) << shown().toStdString();
    ASSERT_EQ(store().sent(u"api/application/v1/giftCard/memberCardExchange"_s).size(), 1);
    const Json redeemed = lastBody(u"api/application/v1/giftCard/memberCardExchange"_s);
    EXPECT_EQ(redeemed[u"memberId"].toInt(), kMemberId);
    const qint64 card = redeemed[u"id"].toInt();
    EXPECT_TRUE(card == 6101 || card == 6102) << "one of the two unredeemed cards: " << card;
    terminal().expectNotLoading(u"after the redemption"_s);
    terminal().screenshot(u"the_redeemed_gift_card"_s);
    ASSERT_NO_FATAL_FAILURE(closeDialog(terminal().findShown<DialogGiftManage>(), u"the gift-card dialog's close mark"_s));
    terminal().expectSettled(u"after the asset dialogs"_s);
}

// Tile and dialog must agree for a member with a single card: the tile reads 1, and the three tabs
// read 1, 0 and 0.
TEST_F(MemberAssets, the_rights_card_members_card_tile_counts_the_card_its_dialog_lists) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openSeededMember(terminal(), u"13800000004"_s));
    ASSERT_TRUE(terminal().waitText(u"赵一卡"_s)) << shown().toStdString();
    MemberAssetsPanel* panel = nullptr;
    // The panel is looked up on every try and tested for null before its value is read. It is
    // declared outside so that the failure message can print the last value seen.
    ASSERT_TRUE(terminal().waitUntil([&] {
        panel = terminal().findShown<MemberAssetsPanel>();
        return panel && tile(u"card"_s) && panel->tileValue(MemberAssetKind::card) == u"1"_s;
    }, u"the card tile's 1"_s)) << (panel ? panel->tileValue(MemberAssetKind::card).toStdString() : std::string());

    terminal().tap(tile(u"card"_s), u"the member-card tile"_s);
    ASSERT_TRUE(terminal().waitText(u"权益卡管理"_s)) << shown().toStdString();
    ASSERT_TRUE(tabReads<DialogCardManage>(0, u"有效卡1"_s)) << shown().toStdString();
    EXPECT_TRUE(tabReads<DialogCardManage>(1, u"过期卡0"_s));
    EXPECT_TRUE(tabReads<DialogCardManage>(2, u"已删除0"_s));
    // The card's number is waited for because the name below is looked up just once, without
    // waiting.
    ASSERT_TRUE(terminal().waitText(u"MC202400010004"_s)) << shown().toStdString();
    EXPECT_TRUE(terminal().findText(u"月享卡"_s));
    const auto asked = store().sent(u"api/application/v1/memberCard/manageList"_s);
    // Taking the last element of an empty list is invalid, so this has to stop the test first.
    ASSERT_FALSE(asked.isEmpty());
    EXPECT_EQ(asked.last().queryValue(u"memberId").value_or(QString()), u"1004"_s);
    terminal().expectNotLoading(u"on the card dialog"_s);
    terminal().screenshot(u"the_rights_card_members_card"_s);
    ASSERT_NO_FATAL_FAILURE(closeDialog(terminal().findShown<DialogCardManage>(), u"the card dialog's close mark"_s));
}

TEST_F(MemberAssets, the_balance_dialog_tips_its_frozen_part_on_a_tap_and_its_top_up_reads_the_accounts_again) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(openSeededMember(terminal()));
    // The lookup is a hook that may be unset; calling it then would fail, so an unset hook becomes
    // null and the next line reports it.
    const Json* seeded = store().demo().findMember ? store().demo().findMember(kMemberId) : nullptr;
    ASSERT_NE(seeded, nullptr);
    // Kept as a number before the top-up, because the later sums are measured from it: a balance
    // of 200 must become 320.
    const double balance = (*seeded)[u"balance"].toReal();

    ASSERT_TRUE(test::waitFor([&] { return tile(u"balance"_s) != nullptr; }, kPatience)) << shown().toStdString();
    terminal().tap(tile(u"balance"_s), u"the balance tile"_s);
    ASSERT_TRUE(terminal().waitText(u"余额信息"_s)) << shown().toStdString();
    auto* dialog = terminal().findShown<DialogStoreBalance>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(terminal().waitUntil([&] { return dialog->frozenTip()->isVisible(); }, u"the frozen marker"_s));
    terminal().tap(dialog->frozenTip(), u"the frozen marker"_s);
    // The tip bubble draws its words itself, in the top layer.
    ASSERT_TRUE(terminal().waitUntil([&] { return dialog->frozenTip()->isBubbleShown(); }, u"the frozen tip"_s));
    ASSERT_TRUE(test::showsText(dialog->frozenTip()->bubble(), u"冻结余额次日可用"_s));
    terminal().screenshot(u"the_frozen_tip"_s);

    ASSERT_NE(dialog->topUpButton(), nullptr) << "the demo's cashier may top up";
    // Counted just before leaving the dialog, so that earlier reads don't matter and the return
    // must add exactly one.
    const qsizetype loads = store().sent(u"api/member/v1/storeBalance/member-balance"_s).size();
    terminal().tap(dialog->topUpButton(), u"Top Up"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/customer/member-deposit"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitText(u"现金支付"_s)) << shown().toStdString();
    terminal().tapText(u"现金支付"_s);
    ASSERT_TRUE(terminal().waitText(u"找零"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    // Compared with the same pointer: the dialog has to outlast the visit to the top-up page, and
    // the checks below go on using it.
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DialogStoreBalance>() == dialog; },
                                     u"back at the balance dialog"_s));
    // The first tier: 100 and its bonus of 20, 20 of it frozen till tomorrow.
    ASSERT_TRUE(terminal().waitUntil([&] { return dialog->accounts().totalBalance == balance + 120; },
                                     u"the accounts read again"_s))
        << dialog->accounts().totalBalance;
    EXPECT_EQ(store().sent(u"api/member/v1/storeBalance/member-balance"_s).size(), loads + 1);
    // The top-up freezes 20 more, so 20 of the 40 were frozen before it.
    EXPECT_DOUBLE_EQ(dialog->accounts().frozenBalance, 40);
    terminal().screenshot(u"the_balance_after_the_top_up"_s);
    ASSERT_NO_FATAL_FAILURE(closeDialog(dialog, u"the balance dialog's close mark"_s));
    // The tile follows the member's analysis, asked again with the member.
    ASSERT_TRUE(terminal().waitText(QString::number(balance + 120))) << shown().toStdString();
}

}  // namespace
}  // namespace kelo::scenario
