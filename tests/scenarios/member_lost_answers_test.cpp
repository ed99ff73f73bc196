// The member's edits, assets, remarks and registration on the customer page
// and the member drawer, each request losing its answer (after the store
// took it, and before where a second send matters), through the real
// start-up against the demo store:
// - collect points added with the answer lost: told unknown with the points
//   the store shows; the next Confirm reads them first, sends nothing when
//   they moved (this adjustment, or a second terminal's meanwhile) and asks
//   again when they did not; each addition made once;
// - a gift card redeemed with the answer lost: told with the card as the
//   store lists it; read again before it can be redeemed again, once;
// - a member card renewed, a card bound and a card deleted, each with the
//   answer lost: the cards read again, a moved expiry or card count told
//   and nothing sent a second time;
// - a coupon deleted with the answer lost: the coupons read again;
// - a remark saved with the answer lost: told with the remarks the store
//   lists; the next save reads them and sends nothing while they list it;
//   a remark deleted with the answer lost: the remarks read again;
// - a registration and its SMS code with the answers lost: the code told as
//   maybe sent, the registration settled by the member its mobile finds;
// - the profile edits (name, gender, birthday, mobile, level, blacklist),
//   each losing its answer once: the cashier is told it is not known whether
//   it was saved, and Confirm sets it again.
#include "another_terminal.h"
#include "demo_seed.h"
#include "member_steps.h"
#include "scenario_test.h"

#include "pages/customer/customer_info/widgets/member_edit_dialogs.h"
#include "pages/customer/customer_info/widgets/member_assets/member_card_manage.h"
#include "pages/customer/customer_info/widgets/member_assets/member_collect_dialogs.h"
#include "pages/customer/customer_info/widgets/member_assets/member_coupon_manage.h"
#include "pages/customer/customer_info/widgets/member_assets/member_gift_manage.h"
#include "pages/customer/manage/member_detail.h"
#include "pages/customer/member_info/customer_remark_dialog.h"
#include "pages/account/graphical_code_dialog.h"
#include "pages/customer/member_lookup/member_add_form.h"
#include "request/kelo_http_manager.h"
#include "support/lost_answers.h"
#include "support/store_faults.h"
#include "support/test_support.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_form_input.h"
#include "widgets/common/kelo_icon_glyph.h"
#include "widgets/common/kelo_text_field.h"

#include <QPointer>
#include <QScrollArea>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kCollectAdjust = u"api/sale/v1/collectionPoint/member/adjust"_s;
const QString kGiftExchange = u"api/application/v1/giftCard/memberCardExchange"_s;
const QString kCardBind = u"api/application/v1/memberCard/manualBindMember"_s;
const QString kCardUnbind = u"api/application/v1/memberCard/deleteBindMember"_s;
const QString kCouponDelete = u"api/member/v1/member/coupon-delete"_s;
const QString kRemarkAdd = u"api/member/v1/operation/customerOperationRemarkAdd"_s;
const QString kRemarkDelete = u"api/member/v1/operation/customerOperationRemarkDelete"_s;
const QString kMemberAdd = u"api/store/v1/assistant/member/assistantMemberAdd"_s;
const QString kRegisterCode = u"api/member/v1/member/brandMemberRegisterVerifyCodeSend"_s;

class MemberLostAnswers : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    Json member(qint64 id = kMemberId) {
        const Json* m = store().demo().findMember ? store().demo().findMember(id) : nullptr;
        return m ? *m : Json();
    }
    Json& assets() { return store().demo().area(u"memberAssets"); }
    Json collectStanding() { return assets()[u"collect"][QString::number(kMemberId)][u"info"]; }
    qsizetype ours(const QString& path) {
        qsizetype n = 0;
        for (const auto& r : store().sent(path)) n += fromTheOtherTerminal(r) ? 0 : 1;
        return n;
    }
    // The asset tile `name` tapped; its dialog `D` (null, with a failure, when it does not come).
    template <typename D>
    D* openAsset(const QString& name, const QString& title) {
        EXPECT_TRUE(terminal().waitUntil([&] { return memberAssetTile(name) != nullptr; }, u"the tile "_s + name));
        terminal().tap(memberAssetTile(name), u"the tile "_s + name);
        EXPECT_TRUE(terminal().waitText(title)) << shown().toStdString();
        D* dialog = nullptr;
        EXPECT_TRUE(terminal().waitUntil([&] { return (dialog = terminal().findShown<D>()) != nullptr; }, title));
        terminal().expectNotLoading(title);
        return dialog;
    }
    // The question `text` on screen, answered yes.
    void yes(const QString& text) {
        ASSERT_TRUE(terminal().waitText(text)) << shown().toStdString();
        KeloAlertCustom* alert = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (alert = terminal().findShown<KeloAlertCustom>()) != nullptr; }, text));
        terminal().tap(alert->footer()->confirmButton(), text);
    }
    // `w` scrolled into sight, as a finger does.
    static void bringIntoSight(QWidget* w) {
        for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
            if (auto* area = qobject_cast<QScrollArea*>(p)) area->ensureWidgetVisible(w);
    }
    // The dialog `D` once it can be reached (a toast may cover it a moment).
    template <typename D>
    D* reached() {
        D* d = nullptr;
        EXPECT_TRUE(terminal().waitUntil([&] { return (d = terminal().findShown<D>()) != nullptr; }, u"the dialog"_s));
        return d;
    }
    void waitToast(const QString& text) {
        EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == text; }, text))
            << terminal().toast().toStdString();
    }
};

// Three collect points added: lost before the store, taken with its answer
// lost, and lost before the store while a second terminal adds three to the
// member in the window. Each addition is made once.
KELO_LOSES_ANSWERS(MemberLostAnswers, collect_points_adjusted_with_the_answer_lost_are_told_unknown_and_added_once,
                   {"POST", u"api/sale/v1/collectionPoint/member/adjust"});
TEST_F(MemberLostAnswers, collect_points_adjusted_with_the_answer_lost_are_told_unknown_and_added_once) {
    struct Case {
        const char* name;
        bool storeActs;
        bool elsewhere;
        qsizetype sentHere;
        qint64 addedHere;
    };
    const Case cases[] = {
        {"lost before the store", false, false, 2, 3},
        {"taken, its answer lost", true, false, 1, 3},
        {"lost before the store, three added elsewhere meanwhile", false, true, 1, 0},
    };
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openSeededMember(terminal()));
    const auto& tx = t().customer.collectEdit;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 total = collectStanding()[u"totalPointNum"].toInt();
        const qsizetype sentBefore = ours(kCollectAdjust);
        auto* manage = openAsset<DialogCollectManage>(u"collect"_s, u"集点管理"_s);
        ASSERT_NE(manage, nullptr);
        terminal().tapText(u"调整"_s);
        DialogCollectEdit* edit = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (edit = terminal().findShown<DialogCollectEdit>()) != nullptr; },
                                         u"the adjustment"_s));
        const QPointer<DialogCollectEdit> open(edit);
        terminal().type(edit->pointsInput()->field(), u"3"_s);
        terminal().type(edit->remark(), u"stamps"_s);
        injectFault(store(), "POST", kCollectAdjust, StoreFault::dropped, {.storeActs = c.storeActs});
        terminal().tap(edit->findChild<KeloDialogFooter*>()->confirmButton(), u"Confirm"_s);
        ASSERT_NO_FATAL_FAILURE(yes(u"您确定调整集点吗？"_s));
        const QString told = closeToldAlert(terminal(), tx.lostTitle);
        const Json now = collectStanding();
        EXPECT_TRUE(told.contains(u"%1/%2"_s.arg(now[u"currentPointNum"].toInt()).arg(now[u"targetPointNum"].toInt())))
            << "the points the store shows: " << told.toStdString();
        ASSERT_TRUE(open && terminal().findShown<DialogCollectEdit>() == open) << "the adjustment stays";
        if (c.elsewhere) {
            const Json theirs = fromAnotherTerminal(store(), "POST", kCollectAdjust,
                                                    demo::DemoStore::body(store().sent(kCollectAdjust).last()),
                                                    kAnotherTerminalDevice);
            ASSERT_EQ(theirs[u"code"].toInt(), 0) << Json::write(theirs).toStdString();
        }
        const bool moved = collectStanding()[u"totalPointNum"].toInt() != total;

        // Confirm again: the points are read before anything goes.
        terminal().tap(open->findChild<KeloDialogFooter*>()->confirmButton(), u"Confirm after the lost answer"_s);
        if (moved) {
            const QString change = closeToldAlert(terminal(), tx.lostTitle);
            EXPECT_TRUE(change.contains(u"变为"_s)) << change.toStdString();
            terminal().tap(open->findChild<KeloDialogFooter*>()->cancelButton(), u"Cancel"_s);
        } else {
            ASSERT_NO_FATAL_FAILURE(yes(u"您确定调整集点吗？"_s));
        }
        ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, u"the adjustment closed"_s))
            << shown().toStdString();
        EXPECT_EQ(ours(kCollectAdjust) - sentBefore, c.sentHere);
        EXPECT_EQ(collectStanding()[u"totalPointNum"].toInt(), total + c.addedHere + (c.elsewhere ? 3 : 0));
        // The record reads the standing again: it shows the store's.
        EXPECT_TRUE(terminal().waitUntil([&] {
            return manage->info().totalPointNum == collectStanding()[u"totalPointNum"].toInt();
        }, u"the standing read again"_s));
        ASSERT_NO_FATAL_FAILURE(closeByItsMark(terminal(), manage, u"the record's close mark"_s));
    }
    terminal().expectSettled(u"after the collect points"_s);
}

// A gift card redeemed with its answer lost: taken by the store, and lost
// before it. Redeemed once either way, and the cash card's amount added once.
KELO_LOSES_ANSWERS(MemberLostAnswers, a_gift_card_redeemed_with_the_answer_lost_is_told_as_listed_and_redeemed_once,
                   {"POST", u"api/application/v1/giftCard/memberCardExchange"});
TEST_F(MemberLostAnswers, a_gift_card_redeemed_with_the_answer_lost_is_told_as_listed_and_redeemed_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openSeededMember(terminal()));
    const auto& tx = t().customer.giftManage;
    const double balance = member()[u"balance"].toReal();
    double cash = 0;
    for (bool storeActs : {true, false}) {
        SCOPED_TRACE(storeActs ? "taken, its answer lost" : "lost before the store");
        const qsizetype sentBefore = ours(kGiftExchange);
        auto* gifts = openAsset<DialogGiftManage>(u"gift"_s, u"礼品卡管理"_s);
        ASSERT_NE(gifts, nullptr);
        const auto redeem = [&] {
            terminal().tapText(u"兑换"_s);
            DialogGiftExchange* exchange = nullptr;
            ASSERT_TRUE(terminal().waitUntil([&] { return (exchange = terminal().findShown<DialogGiftExchange>()) != nullptr; },
                                             u"the redemption"_s)) << shown().toStdString();
            terminal().tap(exchange->tickLabel(), u"the tick's words"_s);
            terminal().tap(exchange->footer()->confirmButton(), u"Confirm"_s);
        };
        injectFault(store(), "POST", kGiftExchange, StoreFault::dropped, {.storeActs = storeActs});
        ASSERT_NO_FATAL_FAILURE(redeem());
        const QString told = closeToldAlert(terminal(), tx.lostTitle);
        EXPECT_TRUE(told.contains(storeActs ? u"已兑换"_s : u"尚未兑换"_s)) << told.toStdString();
        const qint64 card = demo::DemoStore::body(store().sent(kGiftExchange).last())[u"id"].toInt();
        if (!storeActs) {
            // Still unredeemed at the store: the next tap reads the cards, then redeems it.
            const qsizetype reads = store().sent(u"api/application/v1/giftCard/memberCard"_s).size();
            ASSERT_NO_FATAL_FAILURE(redeem());
            ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<DialogGiftExchange>() == nullptr; },
                                             u"the redemption closed"_s));
            EXPECT_GT(store().sent(u"api/application/v1/giftCard/memberCard"_s).size(), reads);
        }
        EXPECT_EQ(ours(kGiftExchange) - sentBefore, storeActs ? 1 : 2);
        for (const Json& g : assets()[u"gifts"].toArray())
            if (g[u"id"].toInt() == card) {
                EXPECT_EQ(g[u"exchangeState"].toInt(), 1) << card;
                if (g[u"giftContentType"].toInt() == 2) cash += g[u"giftContent"][u"cashAmount"].toReal();
            }
        terminal().expectNotLoading(u"after the redemption"_s);
        ASSERT_NO_FATAL_FAILURE(closeByItsMark(terminal(), terminal().findShown<DialogGiftManage>(), u"the gift cards' close mark"_s));
    }
    EXPECT_DOUBLE_EQ(member()[u"balance"].toReal(), balance + cash) << "a cash card's amount added once";
    terminal().expectSettled(u"after the gift cards"_s);
}

// A bound card renewed (its answer lost before the store, then taken and
// lost), one of the brand's bound and one deleted with the answers lost.
KELO_LOSES_ANSWERS(MemberLostAnswers, member_cards_renewed_bound_and_deleted_with_the_answers_lost_are_read_again_and_sent_once,
                   {"POST", u"api/application/v1/memberCard/manualBindMember"},
                   {"POST", u"api/application/v1/memberCard/deleteBindMember"}, {"POST", u"api/member/v1/member/coupon-delete"});
TEST_F(MemberLostAnswers, member_cards_renewed_bound_and_deleted_with_the_answers_lost_are_read_again_and_sent_once) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openSeededMember(terminal()));
    const auto& tx = t().customer.cardManage;
    const auto expiry = [&](qint64 binding) {
        for (const Json& c : assets()[u"cards"].toArray())
            if (c[u"id"].toInt() == binding) return c[u"expireTime"].toString();
        return QString();
    };
    const auto valid = [&] {
        qint64 n = 0;
        for (const Json& c : assets()[u"cards"].toArray()) n += c[u"memberId"].toInt() == kMemberId && c[u"canUse"].toInt() == 1;
        return n;
    };
    auto* cards = openAsset<DialogCardManage>(u"card"_s, u"权益卡管理"_s);
    ASSERT_NE(cards, nullptr);
    ASSERT_TRUE(assetTabReads<DialogCardManage>(terminal(), 0, u"有效卡2"_s)) << shown().toStdString();
    const auto renew = [&] {
        ASSERT_NO_FATAL_FAILURE(dragAssetGridToActions<DialogCardManage>(terminal()));
        terminal().tapText(u"续费"_s);
    };

    // Lost before the store: told; the next Renew reads the cards, asks and renews.
    injectFault(store(), "POST", kCardBind, StoreFault::dropped);
    ASSERT_NO_FATAL_FAILURE(renew());
    terminal().tapText(u"确定续费"_s);
    closeToldAlert(terminal(), tx.lostTitle);
    const qint64 binding = demo::DemoStore::body(store().sent(kCardBind).last())[u"memberCardId"].toInt();
    const QString before = expiry(binding);
    const qsizetype reads = store().sent(u"api/application/v1/memberCard/manageList"_s).size();
    ASSERT_NO_FATAL_FAILURE(renew());
    terminal().tapText(u"确定续费"_s);
    waitToast(tx.renewSuccess);
    EXPECT_GT(store().sent(u"api/application/v1/memberCard/manageList"_s).size(), reads);
    EXPECT_EQ(store().sent(kCardBind).size(), 2);
    const QString renewed = expiry(binding);
    EXPECT_NE(renewed, before);

    // Taken with its answer lost: the next Renew reads the moved expiry and sends nothing.
    injectFault(store(), "POST", kCardBind, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(renew());
    terminal().tapText(u"确定续费"_s);
    closeToldAlert(terminal(), tx.lostTitle);
    const QString twice = expiry(binding);
    EXPECT_NE(twice, renewed);
    ASSERT_NO_FATAL_FAILURE(renew());
    const QString change = closeToldAlert(terminal(), tx.lostTitle);
    EXPECT_TRUE(change.contains(renewed) && change.contains(twice)) << change.toStdString();
    EXPECT_EQ(store().sent(kCardBind).size(), 3) << "renewed once more, never twice";
    EXPECT_EQ(expiry(binding), twice);

    // One of the brand's cards bound, taken with its answer lost: the next
    // Add reads the cards, tells the count moved and opens nothing.
    const qint64 validBefore = valid();
    terminal().tapText(u"添加"_s);
    ASSERT_TRUE(terminal().waitText(u"选择权益卡"_s)) << shown().toStdString();
    terminal().tapText(u"季享卡"_s);
    auto* selector = terminal().findShown<DialogMemberCardSelector>();
    ASSERT_NE(selector, nullptr);
    terminal().tap(selector->footer()->confirmButton(), u"the selector's Confirm"_s);
    injectFault(store(), "POST", kCardBind, StoreFault::dropped, {.storeActs = true});
    terminal().tapText(u"确定添加"_s);
    const QString lost = closeToldAlert(terminal(), tx.lostTitle);
    EXPECT_TRUE(lost.contains(QString::number(validBefore + 1))) << lost.toStdString();
    terminal().tapText(u"添加"_s);
    const QString moved = closeToldAlert(terminal(), tx.lostTitle);
    EXPECT_TRUE(moved.contains(u"变为"_s)) << moved.toStdString();
    EXPECT_EQ(terminal().findShown<DialogMemberCardSelector>(), nullptr);
    EXPECT_EQ(store().sent(kCardBind).size(), 4);
    EXPECT_EQ(valid(), validBefore + 1);

    // A card deleted, taken with its answer lost: the cards read again, one fewer.
    injectFault(store(), "POST", kCardUnbind, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(dragAssetGridToActions<DialogCardManage>(terminal()));
    terminal().tapText(u"删除"_s);
    terminal().tapText(u"确定删除"_s);
    waitToast(tx.deleteLost);
    ASSERT_TRUE(assetTabReads<DialogCardManage>(terminal(), 0, u"有效卡%1"_s.arg(validBefore))) << shown().toStdString();
    EXPECT_EQ(store().sent(kCardUnbind).size(), 1);
    EXPECT_EQ(valid(), validBefore);
    ASSERT_NO_FATAL_FAILURE(closeByItsMark(terminal(), cards, u"the cards' close mark"_s));

    // A coupon deleted, taken with its answer lost: the coupons read again, one fewer.
    auto* coupons = openAsset<DialogCouponManage>(u"coupon"_s, u"优惠券管理"_s);
    ASSERT_NE(coupons, nullptr);
    ASSERT_TRUE(assetTabReads<DialogCouponManage>(terminal(), 0, u"未使用2"_s)) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(dragAssetGridToActions<DialogCouponManage>(terminal()));
    injectFault(store(), "POST", kCouponDelete, StoreFault::dropped, {.storeActs = true});
    terminal().tapText(u"删除"_s);
    ASSERT_NO_FATAL_FAILURE(yes(u"您确定删除当前优惠券吗？"_s));
    waitToast(t().customer.couponManage.deleteLost);
    ASSERT_TRUE(assetTabReads<DialogCouponManage>(terminal(), 0, u"未使用1"_s)) << shown().toStdString();
    EXPECT_EQ(store().sent(kCouponDelete).size(), 1);
    EXPECT_EQ(member()[u"couponNum"].toInt(), 1);
    ASSERT_NO_FATAL_FAILURE(closeByItsMark(terminal(), coupons, u"the coupons' close mark"_s));
    terminal().expectSettled(u"after the cards and coupons"_s);
}

KELO_LOSES_ANSWERS(MemberLostAnswers, a_remark_saved_with_the_answer_lost_is_saved_once_and_one_deleted_is_read_again,
                   {"POST", u"api/member/v1/operation/customerOperationRemarkAdd"},
                   {"POST", u"api/member/v1/operation/customerOperationRemarkDelete"});
TEST_F(MemberLostAnswers, a_remark_saved_with_the_answer_lost_is_saved_once_and_one_deleted_is_read_again) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openSeededMember(terminal()));
    const auto& tx = t().customer.customerDetail.customer360;
    const auto remarks = [&](const QString& text) {
        qsizetype n = 0;
        for (const auto& r : store().sent(kRemarkAdd))
            n += demo::DemoStore::body(r)[u"remark"].toString() == text ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(terminal().waitText(u"手动备注"_s)) << shown().toStdString();
    terminal().tapText(u"手动备注"_s);
    CustomerRemarkDialog* dialog = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (dialog = terminal().findShown<CustomerRemarkDialog>()) != nullptr; },
                                     u"the remark dialog"_s));
    terminal().expectNotLoading(u"on the remarks"_s);

    // Taken with its answer lost: told the store lists it; the next save reads
    // the remarks and sends nothing.
    terminal().type(dialog->field(), u"less sugar"_s);
    injectFault(store(), "POST", kRemarkAdd, StoreFault::dropped, {.storeActs = true});
    terminal().tap(dialog->footer()->confirmButton(), u"Save"_s);
    EXPECT_EQ(closeToldAlert(terminal(), tx.remarkLostTitle), tx.remarkLostListed);
    const qsizetype reads = store().sent(u"api/member/v1/operation/customerOperationRemarkList"_s).size();
    terminal().tap(dialog->footer()->confirmButton(), u"Save again"_s);
    EXPECT_EQ(closeToldAlert(terminal(), tx.remarkLostTitle), tx.remarkLostListed);
    EXPECT_GT(store().sent(u"api/member/v1/operation/customerOperationRemarkList"_s).size(), reads);
    EXPECT_EQ(remarks(u"less sugar"_s), 1) << "saved once";

    // Lost before the store: told it is not listed; the next save sends it.
    terminal().tap(dialog->field(), u"the remark"_s);
    for (int i = 0; i < 20 && !dialog->field()->text().isEmpty(); ++i) terminal().press(dialog->field(), Qt::Key_Backspace);
    terminal().type(dialog->field(), u"window seat"_s);
    injectFault(store(), "POST", kRemarkAdd, StoreFault::dropped);
    terminal().tap(dialog->footer()->confirmButton(), u"Save"_s);
    EXPECT_EQ(closeToldAlert(terminal(), tx.remarkLostTitle), tx.remarkLostNotListed);
    const QPointer<CustomerRemarkDialog> open(dialog);
    terminal().tap(dialog->footer()->confirmButton(), u"Save again"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !open || !open->isVisible(); }, u"the remark saved"_s)) << shown().toStdString();
    EXPECT_EQ(remarks(u"window seat"_s), 2);

    // A remark deleted, taken with its answer lost: the remarks read again without it.
    terminal().tapText(u"手动备注"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return (dialog = terminal().findShown<CustomerRemarkDialog>()) != nullptr; },
                                     u"the remark dialog again"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return !dialog->loading() && !dialog->deleteButtons().isEmpty(); },
                                     u"the remarks listed"_s));
    const qint64 total = dialog->total();
    injectFault(store(), "POST", kRemarkDelete, StoreFault::dropped, {.storeActs = true});
    terminal().tap(dialog->deleteButtons().first(), u"the first remark's Delete"_s);
    ASSERT_NO_FATAL_FAILURE(yes(u"确定要删除这条备注吗？"_s));
    waitToast(tx.remarkDeleteUnknown);
    EXPECT_TRUE(terminal().waitUntil([&] { return !dialog->loading() && dialog->total() == total - 1; },
                                     u"the remarks read again"_s)) << dialog->total();
    EXPECT_EQ(store().sent(kRemarkDelete).size(), 1);
    terminal().closeDialog(u"添加备注"_s, u"取消"_s);
    terminal().expectSettled(u"after the remarks"_s);
}

// A new customer's registration from the menu's member drawer: the SMS
// code's answer lost after the store sent it, then the registration's
// answer lost after the store registered the member, and for a second
// customer lost before the store.
KELO_LOSES_ANSWERS(MemberLostAnswers, a_registration_with_its_answers_lost_is_settled_by_the_member_its_mobile_finds,
                   {"POST", u"api/member/v1/member/brandMemberRegisterVerifyCodeSend"},
                   {"POST", u"api/store/v1/assistant/member/assistantMemberAdd"});
TEST_F(MemberLostAnswers, a_registration_with_its_answers_lost_is_settled_by_the_member_its_mobile_finds) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    const auto& tx = t().customer.memberDrawer.add;
    const auto members = [&](const QString& mobile) {
        qint64 n = 0;
        for (qint64 id = 1001; id <= 1199; ++id) n += member(id)[u"mobile"].toString() == mobile ? 1 : 0;
        return n;
    };
    struct Case {
        QString mobile, name;
        bool storeActs;
        qsizetype adds;
    };
    const Case cases[] = {{u"13900000123"_s, u"Lily"_s, true, 1}, {u"13900000124"_s, u"Rose"_s, false, 2}};
    bool codeLost = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mobile.toStdString());
        MemberAddForm* form = openRegistrationFor(terminal(), c.mobile);
        ASSERT_NE(form, nullptr);
        if (!codeLost) {
            // The code's answer lost after it went: told it may have been
            // sent; a new code takes the fresh picture code the dialog shows.
            codeLost = true;
            injectFault(store(), "POST", kRegisterCode, StoreFault::dropped, {.storeActs = true});
            terminal().tapText(u"获取验证码"_s);
            GraphicalCodeDialog* captcha = nullptr;
            const QString captchas = u"api/user/v1/get-captcha"_s;
            qsizetype drawn = 0;
            // A captcha drawn since the last one typed, its field empty.
            const auto pictured = [&] {
                return (captcha = terminal().findShown<GraphicalCodeDialog>()) != nullptr && !captcha->picture().isNull() &&
                       store().sent(captchas).size() > drawn && captcha->codeInput()->text().isEmpty();
            };
            ASSERT_TRUE(terminal().waitUntil(pictured, u"the captcha"_s)) << shown().toStdString();
            drawn = store().sent(captchas).size();
            terminal().type(captcha->codeInput(), u"2468"_s);
            terminal().tapText(u"确定"_s);
            waitToast(tx.codeUnknown);
            EXPECT_TRUE(form->sendCodeEnabled()) << "no countdown for a code not known to be sent";
            ASSERT_TRUE(terminal().waitUntil(pictured, u"a fresh captcha"_s)) << shown().toStdString();
            terminal().type(captcha->codeInput(), u"2468"_s);
            terminal().tapText(u"确定"_s);
            ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<GraphicalCodeDialog>() == nullptr; },
                                             u"the captcha closed"_s));
        } else {
            ASSERT_NO_FATAL_FAILURE(sendRegistrationCode(terminal()));
        }
        EXPECT_FALSE(form->sendCodeEnabled());
        terminal().type(form->codeInput(), u"1357"_s);
        terminal().type(form->nameInput(), c.name);
        injectFault(store(), "POST", kMemberAdd, StoreFault::dropped, {.storeActs = c.storeActs});
        const qsizetype addsBefore = store().sent(kMemberAdd).size();
        terminal().tapText(u"新增"_s);
        if (!c.storeActs) {
            EXPECT_EQ(closeToldAlert(terminal(), tx.lostTitle), tx.lostNotTaken);
            EXPECT_EQ(members(c.mobile), 0);
            terminal().tapText(u"新增"_s);
        }
        // Registered: the drawer shows the member, who is chosen for the sale.
        ASSERT_TRUE(terminal().waitText(u"取消选择"_s)) << shown().toStdString();
        EXPECT_EQ(terminal().findShown<MemberAddForm>(), nullptr);
        EXPECT_EQ(store().sent(kMemberAdd).size() - addsBefore, c.adds);
        EXPECT_EQ(members(c.mobile), 1) << "registered once";
        terminal().expectNotLoading(u"on the new member"_s);
        terminal().tapText(u"选择客户"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findText(u"取消选择"_s) == nullptr; }, u"the drawer closed"_s));
        ASSERT_TRUE(terminal().waitText(c.name)) << shown().toStdString();
        // Let go again for the next customer.
        terminal().tapText(c.name);
        ASSERT_TRUE(terminal().waitText(u"取消选择"_s)) << shown().toStdString();
        terminal().tapText(u"取消选择"_s);
        ASSERT_TRUE(terminal().waitText(u"点击选择客户"_s)) << shown().toStdString();
    }
    EXPECT_EQ(store().sent(kRegisterCode).size(), 3);
    terminal().expectSettled(u"after the registrations"_s);
}

// Each profile edit loses its answer once after the store took it: the
// cashier is told it is not known whether it was saved, and the dialog's
// Confirm sets the value again; the store holds it.
KELO_LOSES_ANSWERS(MemberLostAnswers, each_profile_edit_with_its_answer_lost_is_told_unknown_and_set_again,
                   {"POST", u"api/member/v1/member/edit-name"}, {"POST", u"api/member/v1/member/edit-sex"},
                   {"POST", u"api/member/v1/member/edit-birthday"}, {"POST", u"api/member/v1/member/brandMemberChangeMobile"},
                   {"POST", u"api/member/v1/member/set-level"}, {"POST", u"api/member/v1/member/blacklist-change"});
TEST_F(MemberLostAnswers, each_profile_edit_with_its_answer_lost_is_told_unknown_and_set_again) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openSeededMember(terminal()));
    struct Edit {
        const char* what;
        QString path;
        std::function<void()> open;      // the dialog opened and the value set
        std::function<void(QWidget*)> confirm;  // the dialog's Confirm, as far as the request
        std::function<QWidget*()> dialog;
        QString key;  // the member's key at the store
        Json value;
    };
    const auto detail = [&] { return terminal().findShown<MemberDetail>(); };
    // The row, scrolled into sight as a finger does, then tapped.
    const auto row = [&](MemberEditField field) {
        ASSERT_TRUE(terminal().waitUntil([&] { return detail() && detail()->row(field); }, u"the row"_s));
        QWidget* r = detail()->row(field);
        bringIntoSight(r);
        terminal().tap(r, u"the row"_s);
    };
    const auto footerOf = [](QWidget* dialog) { return dialog->findChild<KeloDialogFooter*>(); };
    const QList<Edit> edits = {
        {"name", u"api/member/v1/member/edit-name"_s,
         [&] {
             row(MemberEditField::name);
             ASSERT_TRUE(terminal().waitText(u"编辑姓名"_s)) << shown().toStdString();
             terminal().type(reached<DialogNameEdit>()->input()->field(), u" Lee"_s);
         },
         [&](QWidget* d) { terminal().tap(footerOf(d)->confirmButton(), u"Confirm"_s); },
         [&]() -> QWidget* { return terminal().findShown<DialogNameEdit>(); }, u"name"_s, Json(u"张小满 Lee"_s)},
        {"gender", u"api/member/v1/member/edit-sex"_s,
         [&] {
             row(MemberEditField::sex);
             ASSERT_TRUE(terminal().waitText(u"编辑性别"_s)) << shown().toStdString();
             terminal().tap(reached<DialogSexEdit>()->group()->buttons().last(), u"女"_s);
         },
         [&](QWidget* d) { terminal().tap(footerOf(d)->confirmButton(), u"Confirm"_s); },
         [&]() -> QWidget* { return terminal().findShown<DialogSexEdit>(); }, u"sex"_s, Json(qint64(1))},
        {"birthday", u"api/member/v1/member/edit-birthday"_s,
         [&] {
             row(MemberEditField::birthday);
             ASSERT_TRUE(terminal().waitText(u"编辑生日"_s)) << shown().toStdString();
         },
         [&](QWidget* d) { terminal().tap(footerOf(d)->confirmButton(), u"Confirm"_s); },
         [&]() -> QWidget* { return terminal().findShown<DialogBirthdayEdit>(); }, u"birthday"_s, member()[u"birthday"]},
        {"mobile", u"api/member/v1/member/brandMemberChangeMobile"_s,
         [&] {
             row(MemberEditField::mobile);
             ASSERT_TRUE(terminal().waitText(u"变更手机号"_s)) << shown().toStdString();
             terminal().type(reached<DialogMobileEdit>()->input()->field(), u"13800009999"_s);
         },
         [&](QWidget* d) {
             terminal().tap(footerOf(d)->confirmButton(), u"Confirm"_s);
             yes(u"您确定变更手机号吗？"_s);
         },
         [&]() -> QWidget* { return terminal().findShown<DialogMobileEdit>(); }, u"mobile"_s, Json(u"13800009999"_s)},
        {"level", u"api/member/v1/member/set-level"_s,
         [&] {
             QWidget* tile = nullptr;
             for (QWidget* top : CashierTerminal::windows())
                 for (QWidget* w : top->findChildren<QWidget*>(u"memberAsset-level"_s))
                     if (w->isVisible()) tile = w;
             ASSERT_NE(tile, nullptr);
             bringIntoSight(tile);
             terminal().tap(tile, u"the level tile"_s);
             ASSERT_TRUE(terminal().waitText(u"选择调整等级"_s)) << shown().toStdString();
             terminal().tapText(u"银卡会员"_s);
         },
         [&](QWidget* d) {
             terminal().tap(footerOf(d)->confirmButton(), u"Confirm"_s);
             yes(u"您确定调整会员等级吗？"_s);
         },
         [&]() -> QWidget* { return terminal().findShown<DialogLevelEdit>(); }, u"levelId"_s, Json(qint64(3))},
        {"blacklist", u"api/member/v1/member/blacklist-change"_s,
         [&] {
             row(MemberEditField::blacklist);
             ASSERT_TRUE(terminal().waitText(u"添加黑名单"_s)) << shown().toStdString();
             terminal().tap(reached<DialogBlacklistEdit>()->tick(), u"the tick"_s);
         },
         [&](QWidget* d) { terminal().tap(static_cast<DialogBlacklistEdit*>(d)->footer()->confirmButton(), u"Confirm"_s); },
         [&]() -> QWidget* { return terminal().findShown<DialogBlacklistEdit>(); }, u"joinBlacklist"_s, Json(qint64(1))},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        ASSERT_NO_FATAL_FAILURE(e.open());
        const QPointer<QWidget> dialog(e.dialog());
        ASSERT_TRUE(dialog);
        injectFault(store(), "POST", e.path, StoreFault::dropped, {.storeActs = true});
        ASSERT_NO_FATAL_FAILURE(e.confirm(dialog));
        // Sent, and its lost answer come back (a toast of the edit before may still read the same).
        ASSERT_TRUE(terminal().waitUntil([&] {
            return store().sent(e.path).size() == 1 && KeloHttpManager::instance().requestsInFlight() == 0;
        }, u"the edit sent and answered"_s));
        waitToast(t().customer.editUnknown);
        EXPECT_TRUE(dialog && dialog->isVisible()) << "the dialog stays for Confirm";
        EXPECT_EQ(Json::write(member()[e.key]), Json::write(e.value)) << "the store took it";
        ASSERT_NO_FATAL_FAILURE(e.confirm(dialog));
        EXPECT_TRUE(terminal().waitUntil([&] { return store().sent(e.path).size() == 2; }, u"set again, harmless"_s))
            << store().sent(e.path).size();
        ASSERT_TRUE(terminal().waitUntil([&] { return !dialog || !dialog->isVisible(); }, u"the dialog closed"_s))
            << shown().toStdString();
        EXPECT_EQ(Json::write(member()[e.key]), Json::write(e.value));
        terminal().expectNotLoading(u"after the edit"_s);
    }
    terminal().expectSettled(u"after the edits"_s);
}

}  // namespace
}  // namespace kelo::scenario
