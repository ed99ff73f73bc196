// The demo store's member records and edits through the app's own member
// calls: member 1001's gift-card, member-card and top-up orders with their
// details (another member has none), the profile edits kept for the next
// lookup, a mobile held by another member refused, the stored value and
// points adjusted within what the member holds, and the member's assets:
// cards bound, renewed and deleted, a coupon deleted, a gift card redeemed
// once, collect points added and deducted within their limits; the card
// orders' faces and a top-up's rewards.
#include "demo_area_test_support.h"

#include "pages/customer/apis/customer_api.h"

#include <QImage>

namespace kelo::test {
namespace {

using namespace Qt::StringLiterals;

// Each test drives the app's calls through `api` and then reads the result back through another
// call, so a change counts only if a later read shows it. GoogleTest builds a new fixture object
// for every test, so `api` carries nothing from one test to the next.
class DemoMemberEditsTest : public DemoAreaTest {
protected:
    CustomerApi api;
    // ASSERT macros can't be used in a function that returns a value, so a failed search is
    // reported with EXPECT and an empty model is returned. The caller's own comparisons then run
    // on default values instead of dereferencing missing data.
    MemberSearchModel lookup(qint64 id) {
        auto r = await(api.memberSearch({.memberId = id}, false));
        EXPECT_TRUE(r && r->code == 0 && r->data);
        return r && r->data ? *r->data : MemberSearchModel{};
    }
};

TEST_F(DemoMemberEditsTest, the_members_card_and_top_up_orders_and_their_details_read_as_the_app_reads_them) {
    // The list requests are built from the store's own time, so the period they ask for is
    // measured on the same clock as the demo orders.
    const QDateTime now = store->now();
    auto gifts = await(api.giftCardOrderListGet(GiftCardOrderListReq::initial(now, u"13800000001"_s)));
    // error() may be read only when the call returned no value, which is why the message is chosen
    // by a condition.
    ASSERT_TRUE(gifts && gifts->code == 0 && gifts->data) << (gifts ? "" : gifts.error().message.toStdString());
    // The size is asserted, not just expected, because the next lines index into the list.
    ASSERT_EQ(gifts->data->list.size(), 2);
    EXPECT_EQ(gifts->data->list[0].state, 10);
    EXPECT_EQ(gifts->data->list[1].state, -10);
    auto cards = await(api.memberCardOrderListGet(MemberCardOrderListReq::initial(now, u"13800000001"_s)));
    ASSERT_TRUE(cards && cards->code == 0 && cards->data);
    EXPECT_EQ(cards->data->list.size(), 2);
    auto stored = await(api.storedOrderListGet(StoredOrderListReq::initial(now, u"13800000001"_s)));
    ASSERT_TRUE(stored && stored->code == 0 && stored->data);
    EXPECT_EQ(stored->data->list.size(), 2);
    // A member without gift-card orders gets an answer with an empty list, not an error or missing
    // data. It also shows that the mobile in the request filters the orders.
    auto other = await(api.giftCardOrderListGet(GiftCardOrderListReq::initial(now, u"13800000002"_s)));
    ASSERT_TRUE(other && other->data);
    EXPECT_TRUE(other->data->list.isEmpty());
    // The detail calls take their ids from the lists just read, so a list naming an order its
    // detail call doesn't know would fail here.
    auto gift = await(api.giftCardOrderDetailGet(gifts->data->list[0].id));
    ASSERT_TRUE(gift && gift->code == 0 && gift->data);
    EXPECT_EQ(gift->data->canRefund, 1);
    auto card = await(api.memberCardOrderDetailGet(cards->data->list[1].id));
    ASSERT_TRUE(card && card->code == 0 && card->data);
    EXPECT_FALSE(card->data->canRefund);
    auto top = await(api.balanceOrderDetail(stored->data->list[0].id));
    ASSERT_TRUE(top && top->code == 0 && top->data);
    EXPECT_TRUE(top->data->canRefund);
}

// The card orders carry faces of both kinds (a picture the store serves, a
// colour) with their text colours; the top-up of the rule "充100送10" its rewards.
TEST_F(DemoMemberEditsTest, card_orders_have_their_faces_and_a_top_up_its_rewards) {
    struct Face {
        qint64 id;
        qint64 thumbType;
        QString thumb, colour, ink;
    };
    // Exactly one of picture path and colour is filled for each kind: type 1 has the path and an
    // empty colour, type 0 the colour and an empty path. An empty QString() compares equal to both
    // a null and an empty string.
    const QList<Face> faces{{9501, 1, u"demo/images/member-card/month.png"_s, QString(), u"rgba(255, 255, 255, 1)"_s},
                            {9502, 0, QString(), u"#0F7B6C"_s, u"#FFF4D6"_s}};
    for (const Face& f : faces) {
        auto card = await(api.memberCardOrderDetailGet(f.id));
        ASSERT_TRUE(card && card->code == 0 && card->data) << f.id;
        EXPECT_EQ(card->data->memberCardThumbType, f.thumbType) << f.id;
        EXPECT_EQ(card->data->memberCardThumb, f.thumb) << f.id;
        EXPECT_EQ(card->data->memberCardThumbDefault, f.colour) << f.id;
        EXPECT_EQ(card->data->memberCardFontColor, f.ink) << f.id;
    }
    // The path named by the order is looked up among the store's own handlers and called directly,
    // with a blank request. This ties the order's text to something the store can serve.
    const auto picture = store->handlerOf("GET", u"demo/images/member-card/month.png"_s);
    ASSERT_TRUE(picture);
    const fixture::FixtureReply reply = picture(fixture::RecordedRequest{});
    ASSERT_TRUE(reply.rawBody);
    // fromData gives a null image when the bytes can't be decoded, so this checks the content and
    // not just that some bytes came back.
    EXPECT_FALSE(QImage::fromData(*reply.rawBody).isNull()) << "the face the card names is a picture";
    auto gift = await(api.giftCardOrderDetailGet(9401));
    ASSERT_TRUE(gift && gift->code == 0 && gift->data);
    EXPECT_EQ(gift->data->styleType, 1);
    EXPECT_EQ(gift->data->giftCardImage, u"demo/images/member-card/month.png"_s);

    auto top = await(api.balanceOrderDetail(9601));
    ASSERT_TRUE(top && top->code == 0 && top->data);
    const BalanceItemReward& r = top->data->reward;
    EXPECT_TRUE(r.balanceReward.join);
    EXPECT_DOUBLE_EQ(r.balanceReward.value, 10);
    // The coupon reward has to be joined and hold both entries before the first one is indexed.
    ASSERT_TRUE(r.couponReward.join);
    ASSERT_EQ(r.couponReward.value.size(), 2);
    // The name is optional; value_or turns a missing one into an empty string, which fails the
    // comparison without dereferencing nothing.
    EXPECT_EQ(r.couponReward.value[0].name.value_or(QString()), u"满30减5元"_s);
    EXPECT_EQ(r.couponReward.value[0].num, 2);
    EXPECT_TRUE(r.creditReward.join);
    EXPECT_EQ(r.creditReward.value, 100);
    auto plain = await(api.balanceOrderDetail(9602));
    ASSERT_TRUE(plain && plain->data);
    EXPECT_FALSE(plain->data->reward.anyJoined()) << "the rule without rewards";
}

// No mobile is given here, so the list isn't narrowed to one member as in the first test. The
// order is refunded, refunded again, and only then read, so the checks also show that the refused
// second try left the refunded state as it was.
TEST_F(DemoMemberEditsTest, a_top_up_order_refunded_from_the_store_page_reads_refunded_and_is_refused_a_second_time) {
    const QDateTime now = store->now();
    auto stored = await(api.storedOrderListGet(StoredOrderListReq::initial(now)));
    ASSERT_TRUE(stored && stored->code == 0 && stored->data);
    ASSERT_EQ(stored->data->list.size(), 2);
    const qint64 id = stored->data->list[0].id;
    auto refunded = await(api.balanceRefund(id));
    ASSERT_TRUE(refunded);
    EXPECT_EQ(refunded->code, 0);
    auto again = await(api.balanceRefund(id));
    // A refusal is still an answer: the call itself succeeds and the reply carries a non-zero
    // code. Both are checked, so a call that failed outright can't pass for a refusal.
    ASSERT_TRUE(again);
    EXPECT_NE(again->code, 0);
    auto top = await(api.balanceOrderDetail(id));
    ASSERT_TRUE(top && top->data);
    EXPECT_EQ(top->data->state, -2);
    EXPECT_FALSE(top->data->canRefund);
    EXPECT_EQ(top->data->refundChannel, 3);
    // The list is fetched again because `stored` still holds the orders as they were before the
    // refund. List and detail must agree on state -2.
    auto list = await(api.storedOrderListGet(StoredOrderListReq::initial(now)));
    ASSERT_TRUE(list && list->data);
    EXPECT_EQ(list->data->list[0].state, -2);
    // An id that belongs to no order is answered with a non-zero code too.
    auto unknown = await(api.balanceRefund(1));
    ASSERT_TRUE(unknown);
    EXPECT_NE(unknown->code, 0);
}

// All five edits are made before the single lookup, so an edit that reset a field written by an
// earlier one would show up. The level is set by id but read back by name: level 2 must come back
// as 金卡会员.
TEST_F(DemoMemberEditsTest, profile_edits_are_kept_for_the_next_lookup) {
    EXPECT_EQ(codeOf(api.editMemberName({.id = 1002, .name = u"李一一"_s})), 0);
    EXPECT_EQ(codeOf(api.editMemberSex({.id = 1002, .sex = 1})), 0);
    EXPECT_EQ(codeOf(api.editMemberBirthday({.id = 1002, .birthday = u"1990-02-03"_s})), 0);
    EXPECT_EQ(codeOf(api.setMemberLevel({.id = 1002, .levelId = 2})), 0);
    EXPECT_EQ(codeOf(api.memberBlacklistChange(1002, 1)), 0);
    const MemberSearchModel m = lookup(1002);
    EXPECT_EQ(m.name, u"李一一"_s);
    EXPECT_EQ(m.sex, 1);
    EXPECT_EQ(m.birthday, u"1990-02-03"_s);
    EXPECT_EQ(m.levelName, u"金卡会员"_s);
    EXPECT_EQ(m.joinBlacklist, 1);
    // A birthday that is no day is refused and changes nothing.
    EXPECT_NE(codeOf(api.editMemberBirthday({.id = 1002, .birthday = u"abc-01-xx"_s})), 0);
    EXPECT_EQ(lookup(1002).birthday, u"1990-02-03"_s);
}

TEST_F(DemoMemberEditsTest, a_mobile_change_is_logged_and_a_taken_mobile_refused) {
    // The refused change comes first on purpose: the log must later hold exactly one entry, which
    // shows that a refused attempt isn't logged.
    EXPECT_NE(codeOf(api.brandMemberChangeMobile({.id = 1002, .mobile = u"13800000001"_s})), 0);
    EXPECT_EQ(codeOf(api.brandMemberChangeMobile({.id = 1002, .mobile = u"13911112222"_s})), 0);
    EXPECT_EQ(lookup(1002).mobile, u"13911112222"_s);
    auto log = await(api.brandMemberChangeMobileLogGet(1002));
    ASSERT_TRUE(log && log->code == 0 && log->data);
    ASSERT_EQ(log->data->list.size(), 1);
    EXPECT_EQ(log->data->list[0].oldValue, u"13800000002"_s);
    EXPECT_EQ(log->data->list[0].newValue, u"13911112222"_s);
}

TEST_F(DemoMemberEditsTest, stored_value_and_points_move_within_what_the_member_holds) {
    auto accounts = await(api.memberStoreBalanceListGet({.memberId = 1001, .page = 1, .pageSize = 10}));
    ASSERT_TRUE(accounts && accounts->code == 0 && accounts->data);
    EXPECT_TRUE(accounts->data->memberBalanceStoreApply);
    // Exact comparison of these doubles works because whole amounts of this size have exact binary
    // values.
    EXPECT_EQ(accounts->data->memberBalanceData.totalBalance, 200.0);
    EXPECT_EQ(accounts->data->frozenBalance, 20.0) << "a part of the last top-up is spent from tomorrow";
    EXPECT_EQ(accounts->data->memberBalanceData.totalFrozenBalance, 20.0);
    EXPECT_EQ(codeOf(api.balanceRecharge({.balance = 10, .memberId = 1001, .rechargeBalance = 20, .remark = u"补录"_s})), 0);
    // Both amounts of the recharge count towards the balance: 200 + 10 + 20 = 230.
    EXPECT_EQ(lookup(1001).balance, 230.0);
    // The refusal doesn't depend on the whole balance, since 230 would easily cover 11.
    EXPECT_NE(codeOf(api.balanceRecharge({.balance = -11, .memberId = 1001, .rechargeBalance = 0, .remark = u"多扣"_s})), 0);
    EXPECT_EQ(codeOf(api.creditSend({.credit = 500, .memberId = 1001, .mode = 1, .remark = u"兑换"_s})), 0);
    // Mode 1 takes points away: 500 leave 1000 here, so the 5000 asked for next is more than the
    // member holds.
    EXPECT_EQ(lookup(1001).credit, 1000);
    EXPECT_NE(codeOf(api.creditSend({.credit = 5000, .memberId = 1001, .mode = 1, .remark = u"兑换"_s})), 0);
}

TEST_F(DemoMemberEditsTest, bound_cards_are_bound_renewed_and_deleted_and_the_member_counts_the_valid_ones) {
    // The list is queried anew on every call, so each use shows the bindings after the latest
    // change. As in lookup(), a failure yields an empty model because a lambda that returns a
    // value can't use ASSERT.
    auto valid = [&] {
        auto r = await(api.memberCardManageListGet({.memberId = 1001, .page = 1, .pageSize = 20, .canUse = 1}));
        EXPECT_TRUE(r && r->code == 0 && r->data);
        return r && r->data ? *r->data : MemberCardManageListModel{};
    };
    const MemberCardManageListModel before = valid();
    EXPECT_EQ(before.canUseCount, 2);
    EXPECT_EQ(before.expireCount, 1);
    EXPECT_EQ(before.deleteCount, 1);
    EXPECT_EQ(lookup(1001).cardNum, 2);
    auto brand = await(api.memberCardListGet({.title = u"享"_s, .state = 1, .memberId = 1001, .page = 1, .pageSize = 5}));
    ASSERT_TRUE(brand && brand->code == 0 && brand->data);
    EXPECT_EQ(brand->data->count, 3);
    // With isRenew 0, memberCardId names the card to bind, and a new binding is made; with isRenew
    // 1 the same field holds the id of an existing binding.
    EXPECT_EQ(codeOf(api.memberCardManualBind({.memberCardId = 802, .memberId = 1001, .isRenew = 0})), 0);
    EXPECT_EQ(valid().canUseCount, 3);
    EXPECT_EQ(lookup(1001).cardNum, 3);
    // A renewal names the binding: the expired one comes back, one not renewable is refused.
    EXPECT_EQ(codeOf(api.memberCardManualBind({.memberCardId = 5103, .memberId = 1001, .isRenew = 1})), 0);
    EXPECT_EQ(valid().expireCount, 0);
    EXPECT_NE(codeOf(api.memberCardManualBind({.memberCardId = 5102, .memberId = 1001, .isRenew = 1})), 0);
    EXPECT_EQ(codeOf(api.memberCardDeleteMember(5101, 1001)), 0);
    EXPECT_NE(codeOf(api.memberCardDeleteMember(5101, 1001)), 0) << "deleted once";
    const MemberCardManageListModel after = valid();
    // The valid count goes from 2 to 3 with the new binding, to 4 when 5103 is renewed, and back
    // to 3 when 5101 is deleted. The refused renewal and the second deletion change nothing, so
    // the deleted count rises only from 1 to 2.
    EXPECT_EQ(after.canUseCount, 3);
    EXPECT_EQ(after.deleteCount, 2);
    EXPECT_EQ(lookup(1001).cardNum, 3);
}

// The member's card and gift-card tiles read its record; their dialogs list
// the bindings and gift cards: for every demo member the two agree.
TEST_F(DemoMemberEditsTest, every_members_card_and_gift_counts_agree_with_the_lists_their_dialogs_show) {
    for (qint64 id : {1001, 1002, 1003, 1004, 1005, 1006}) {
        SCOPED_TRACE(id);
        auto cards = await(api.memberCardManageListGet({.memberId = id, .page = 1, .pageSize = 20, .canUse = 1}));
        ASSERT_TRUE(cards && cards->code == 0 && cards->data);
        auto unredeemed = await(api.memberGiftCardListGet({.memberId = id, .page = 1, .pageSize = 20, .exchangeState = 0}));
        ASSERT_TRUE(unredeemed && unredeemed->code == 0 && unredeemed->data);
        const MemberSearchModel member = lookup(id);
        EXPECT_EQ(member.cardNum, cards->data->canUseCount);
        // Comparing with the list's size works only while a member's valid cards fit on one page
        // of 20.
        EXPECT_EQ(member.cardNum, qint64(cards->data->list.size()));
        EXPECT_EQ(member.giftCardAllNum, unredeemed->data->canUseCount + unredeemed->data->notUseCount);
    }
    // A fixed number for one member keeps the loop from being satisfied by counts that are all
    // zero.
    EXPECT_EQ(lookup(1004).cardNum, 1) << "the rights-card member holds its card";
}

TEST_F(DemoMemberEditsTest, a_deleted_coupon_leaves_the_members_list_and_a_gift_card_redeems_once) {
    auto unused = await(api.memberCouponListGet({.memberId = 1001, .page = 1, .pageSize = 20, .state = 0}));
    ASSERT_TRUE(unused && unused->code == 0 && unused->data);
    EXPECT_EQ(unused->data->canUseCount, 2);
    EXPECT_EQ(unused->data->notUseCount, 1);
    EXPECT_EQ(unused->data->transferCount, 1);
    // The list holds only the two usable coupons; the one not usable yet is counted but not
    // listed.
    ASSERT_EQ(unused->data->list.size(), 2);
    EXPECT_EQ(codeOf(api.memberCouponDelete({.id = unused->data->list[0].id, .memberId = 1001})), 0);
    EXPECT_EQ(lookup(1001).couponNum, 1);
    // `unused` was read before the deletion, so its first entry still gives the id of the coupon
    // that is now gone.
    EXPECT_NE(codeOf(api.memberCouponDelete({.id = unused->data->list[0].id, .memberId = 1001})), 0);
    EXPECT_EQ(codeOf(api.memberGiftCardExchange(6101, 1001)), 0);
    EXPECT_EQ(lookup(1001).balance, 250.0) << "a cash card adds its amount";
    EXPECT_NE(codeOf(api.memberGiftCardExchange(6101, 1001)), 0);
    auto redeemed = await(api.memberGiftCardListGet({.memberId = 1001, .page = 1, .pageSize = 20, .exchangeState = 1}));
    ASSERT_TRUE(redeemed && redeemed->code == 0 && redeemed->data);
    EXPECT_EQ(redeemed->data->notUseCount, 2);
    EXPECT_EQ(redeemed->data->canUseCount, 1);
}

TEST_F(DemoMemberEditsTest, collect_points_complete_and_reclaim_the_activity_within_their_limits) {
    // The steps build on one another, so their order matters. The target is 10 and total = times *
    // 10 + current throughout: adding 9 to 3 gives 12, which is one more completion and 2 left
    // over. Taking 4 from 2 gives -2, so a completion is taken back and 8 remain. The refused rows
    // repeat the figures of the row before them.
    const struct {
        qint64 type, points;
        bool accepted;
        qint64 current, total, times;
    } steps[] = {
        {1, 11, false, 3, 13, 1},  // more than the target
        {1, 9, true, 2, 22, 2},    // past the target: completed once more
        {2, 23, false, 2, 22, 2},  // more than the total
        {2, 4, true, 8, 18, 1},    // below zero: a completion reclaimed
        {1, 0, false, 8, 18, 1},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.points);
        const auto code = codeOf(api.memberCollectAdjust({.memberId = 1001, .adjustType = s.type, .pointNum = s.points,
                                                          .remark = u"补录"_s}));
        // Only acceptance or refusal is compared, not a particular refusal code. The figures are
        // read after refused steps as well, to show that nothing moved.
        EXPECT_EQ(code == 0, s.accepted);
        auto info = await(api.memberCollectInfoGet(1001));
        ASSERT_TRUE(info && info->data);
        EXPECT_EQ(info->data->currentPointNum, s.current);
        EXPECT_EQ(info->data->totalPointNum, s.total);
        EXPECT_EQ(info->data->successTimes, s.times);
    }
    auto records = await(api.memberCollectRecordGet(1001, 1));
    ASSERT_TRUE(records && records->code == 0 && records->data);
    EXPECT_EQ(records->data->count, 5);
    // The newest record comes first: it is the accepted deduction of 4, not the refused step that
    // followed it.
    EXPECT_EQ(records->data->list[0].refundPointNum, 4);
    EXPECT_EQ(records->data->list[0].operatorName, u"演示收银员"_s);
    auto none = await(api.memberCollectInfoGet(1002));
    // For a member with no collect activity the reply has code 0 and no data, so missing data
    // alone doesn't mean the call failed.
    ASSERT_TRUE(none && none->code == 0);
    EXPECT_FALSE(none->data.has_value());
}

}  // namespace
}  // namespace kelo::test
