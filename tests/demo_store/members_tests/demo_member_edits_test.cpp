// The demo store's member records and edits through the app's own member
// calls: member 1001's gift-card, member-card and top-up orders with their
// details (another member has none), the profile edits kept for the next
// lookup, a mobile held by another member refused, and the stored value and
// points adjusted within what the member holds.
#include "demo_area_test_support.h"

#include "pages/customer/apis/customer_api.h"

namespace kelo::test {
namespace {

using namespace Qt::StringLiterals;

class DemoMemberEditsTest : public DemoAreaTest {
protected:
    CustomerApi api;
    MemberSearchModel lookup(qint64 id) {
        auto r = await(api.memberSearch({.memberId = id}, false));
        EXPECT_TRUE(r && r->code == 0 && r->data);
        return r && r->data ? *r->data : MemberSearchModel{};
    }
};

TEST_F(DemoMemberEditsTest, the_members_card_and_top_up_orders_and_their_details_read_as_the_app_reads_them) {
    const QDateTime now = store->now();
    auto gifts = await(api.giftCardOrderListGet(GiftCardOrderListReq::initial(now, u"13800000001"_s)));
    ASSERT_TRUE(gifts && gifts->code == 0 && gifts->data) << (gifts ? "" : gifts.error().message.toStdString());
    ASSERT_EQ(gifts->data->list.size(), 2);
    EXPECT_EQ(gifts->data->list[0].state, 10);
    EXPECT_EQ(gifts->data->list[1].state, -10);
    auto cards = await(api.memberCardOrderListGet(MemberCardOrderListReq::initial(now, u"13800000001"_s)));
    ASSERT_TRUE(cards && cards->code == 0 && cards->data);
    EXPECT_EQ(cards->data->list.size(), 2);
    auto stored = await(api.storedOrderListGet(StoredOrderListReq::initial(now, u"13800000001"_s)));
    ASSERT_TRUE(stored && stored->code == 0 && stored->data);
    EXPECT_EQ(stored->data->list.size(), 2);
    auto other = await(api.giftCardOrderListGet(GiftCardOrderListReq::initial(now, u"13800000002"_s)));
    ASSERT_TRUE(other && other->data);
    EXPECT_TRUE(other->data->list.isEmpty());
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
    ASSERT_TRUE(again);
    EXPECT_NE(again->code, 0);
    auto top = await(api.balanceOrderDetail(id));
    ASSERT_TRUE(top && top->data);
    EXPECT_EQ(top->data->state, -2);
    EXPECT_FALSE(top->data->canRefund);
    EXPECT_EQ(top->data->refundChannel, 3);
    auto list = await(api.storedOrderListGet(StoredOrderListReq::initial(now)));
    ASSERT_TRUE(list && list->data);
    EXPECT_EQ(list->data->list[0].state, -2);
    auto unknown = await(api.balanceRefund(1));
    ASSERT_TRUE(unknown);
    EXPECT_NE(unknown->code, 0);
}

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
    EXPECT_EQ(accounts->data->memberBalanceData.totalBalance, 200.0);
    EXPECT_EQ(codeOf(api.balanceRecharge({.balance = 10, .memberId = 1001, .rechargeBalance = 20, .remark = u"补录"_s})), 0);
    EXPECT_EQ(lookup(1001).balance, 230.0);
    EXPECT_NE(codeOf(api.balanceRecharge({.balance = -11, .memberId = 1001, .rechargeBalance = 0, .remark = u"多扣"_s})), 0);
    EXPECT_EQ(codeOf(api.creditSend({.credit = 500, .memberId = 1001, .mode = 1, .remark = u"兑换"_s})), 0);
    EXPECT_EQ(lookup(1001).credit, 1000);
    EXPECT_NE(codeOf(api.creditSend({.credit = 5000, .memberId = 1001, .mode = 1, .remark = u"兑换"_s})), 0);
}

}  // namespace
}  // namespace kelo::test
