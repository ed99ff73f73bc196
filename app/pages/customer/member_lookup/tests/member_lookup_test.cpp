// The member drawer against the fixture back-end: a search by mobile attaches
// the member, moves the sale onto the member's cart and links a served table;
// Clear unlinks, empties the server cart and closes the drawer; the refusals.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/checkstand/models/cart_list_model.h"
#include "pages/checkstand/models/goods_list_models.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_text_controller.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

const QString kSearchPath = u"api/store/v1/assistant/member/assistantMember"_s;
const QString kLinkPath = u"api/store/v1/assistant/desk/desk-link-member"_s;

Json memberEnvelope(const Json& data) { return Json::object({{"code", 0}, {"msg", ""}, {"data", data}}); }

MemberSearchModel wang() {
    MemberSearchModel m = pureMemberInfo();
    m.id = 88;
    m.name = u"王小明"_s;
    m.mobile = u"13800001111"_s;
    m.levelName = u"金卡"_s;
    m.balance = 12.5;
    m.credit = 30;
    m.couponNum = 2;
    return m;
}

class MemberDrawerTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        backend.addRule({.path = kSearchPath, .body = memberEnvelope(wang().toJson())});
        backend.addRule({.path = kLinkPath, .body = bag_test::okBody()});
        backend.addRule({.path = u"api/store/v1/assistant/cart/get-list-post"_s,
                         .body = memberEnvelope(CartListModel::empty().toJson())});
        backend.addRule({.path = u"api/store/v1/assistant/goods/get-list"_s,
                         .body = memberEnvelope(GoodsAndCateModel{}.toJson())});
        page = new KeloScaffold(new QWidget, host);
        drawer = new MemberDrawer(u"/checkstand/menu"_s, host);
        page->setDrawer(drawer);
        place(page, true);
        page->setFixedSize(1024, 700);
        page->openDrawer();
        test::spin(std::chrono::milliseconds(350));
    }
    void type(const QString& digits) {
        for (QChar c : digits) drawer->pressKey(QString(c));
    }
    KeloScaffold* page = nullptr;
    MemberDrawer* drawer = nullptr;
};

TEST_F(MemberDrawerTest, a_found_member_is_attached_its_cart_taken_and_the_table_linked) {
    sale->deskInService.id = 6;
    sale->deskInService.state = 1;
    EXPECT_EQ(drawer->view(), u"select"_s);
    type(u"138000011112"_s);
    EXPECT_EQ(drawer->mobileController()->text(), u"13800001111"_s) << "eleven digits at most";
    EXPECT_TRUE(await(drawer->search()));
    EXPECT_EQ(sale->selectedMemberInfo.id, 88);
    ASSERT_EQ(backend.requestsTo(kSearchPath).size(), 1);
    EXPECT_EQ(backend.requestsTo(kSearchPath).first().queryValue(u"mobile"), u"13800001111"_s);
    EXPECT_EQ(backend.requestsTo(u"api/store/v1/assistant/goods/get-list").size(), 1) << "member prices";
    const auto links = backend.requestsTo(kLinkPath);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ((*links.first().bodyJson())[u"memberId"].toInt(), 88);
    EXPECT_EQ((*links.first().bodyJson())[u"deskId"].toInt(), 6);
    QCoreApplication::processEvents();
    EXPECT_EQ(drawer->view(), u"detail"_s);
    EXPECT_FALSE(drawer->busy());
    EXPECT_EQ(toast(), QString());
}

TEST_F(MemberDrawerTest, a_table_waiting_to_be_cleared_is_not_linked_and_a_failed_link_is_reported) {
    sale->deskInService.id = 6;
    sale->deskInService.state = 4;
    type(u"13800001111"_s);
    EXPECT_TRUE(await(drawer->search()));
    EXPECT_TRUE(backend.requestsTo(kLinkPath).isEmpty());

    (void)await(sale->memberClear());
    sale->deskInService.state = 1;
    backend.addRule({.path = kLinkPath, .body = Json::object({{"code", 5}, {"msg", "desk gone"}, {"data", Json()}})});
    type(u"13800001111"_s);
    EXPECT_FALSE(await(drawer->search()));
    EXPECT_EQ(sale->selectedMemberInfo.id, 88) << "the member stays chosen";
    EXPECT_EQ(toast(), t().customer.customerDetail.customer360.selectionRefreshFailed);
}

TEST_F(MemberDrawerTest, an_empty_field_and_an_unknown_mobile_are_refused) {
    EXPECT_FALSE(await(drawer->search()));
    EXPECT_EQ(toast(), t().customer.memberDrawer.select.enterMobile);
    EXPECT_TRUE(backend.requestsTo(kSearchPath).isEmpty());
    backend.addRule({.path = kSearchPath, .body = memberEnvelope(Json())});
    type(u"13900000000"_s);
    EXPECT_FALSE(await(drawer->search()));
    EXPECT_EQ(toast(), t().customer.memberDrawer.select.noResult);
    EXPECT_EQ(sale->selectedMemberInfo.id, 0);
    EXPECT_EQ(drawer->view(), u"select"_s);
}

TEST_F(MemberDrawerTest, clear_unlinks_the_table_empties_the_server_cart_and_closes) {
    sale->selectedMemberInfo = wang();
    sale->deskInService.id = 6;
    sale->deskInService.state = 2;
    sale->notifyListenersDebounced();
    test::spin(std::chrono::milliseconds(20));
    EXPECT_EQ(drawer->view(), u"detail"_s) << "an attached member shows at once";
    const auto empties = [&] { return backend.requestsTo(u"api/store/v1/assistant/cart/empty-cart").size(); };
    EXPECT_TRUE(await(drawer->cancelSelection()));
    const auto links = backend.requestsTo(kLinkPath);
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ((*links.first().bodyJson())[u"memberId"].toInt(), 0);
    EXPECT_TRUE(test::waitFor([&] { return empties() == 1; })) << "the member's server cart";
    EXPECT_EQ(sale->selectedMemberInfo.id, 0);
    EXPECT_FALSE(page->isDrawerOpen());
}

TEST_F(MemberDrawerTest, screenshots) {
    inBothLanguages(u"member_drawer_select"_s, [&] {
        sale->handleSelectedMemberInfoClear(true);
        test::spin(std::chrono::milliseconds(20));
        drawer->mobileController()->setText(u"1380000"_s);
    });
    inBothLanguages(u"member_drawer_detail"_s, [&] {
        sale->selectedMemberInfo = wang();
        sale->notifyListenersDebounced();
        test::spin(std::chrono::milliseconds(20));
    });
}

}  // namespace
