// What the member drawer does after a member was chosen, and when it is
// cleared, for each screen that opens it: the holder that takes the member,
// the sale's cart, the table link, the settlement page's exchange goods and
// confirm, and what a failing step leaves (the member stays with a notice;
// a failed clear keeps the drawer open).
#include "pages/customer/apis/tests/outcome_test_support.h"
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/checkstand/models/cart_list_model.h"
#include "pages/checkstand/models/goods_list_models.h"
#include "pages/customer/apis/customer_360_models.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/customer/member_lookup/member_select_panel.h"
#include "pages/customer/state/customer_info_rp.h"
#include "pages/customer/state/saved_liquor_member.h"
#include "widgets/common/kelo_drawer_header.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_panel_transition.h"
#include "widgets/common/kelo_scaffold.h"

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace member_drawer_sources_test {

// The paths are shared by the backend rules and the request counts below; a count on a differently
// spelt path would read 0 and let a "not requested" check pass for nothing.
const QString kSearchPath = u"api/store/v1/assistant/member/assistantMember"_s;
const QString kListPath = u"api/store/v1/assistant/member/assistantMemberList"_s;
const QString kLinkPath = u"api/store/v1/assistant/desk/desk-link-member"_s;
const QString kGoodsPath = u"api/store/v1/assistant/goods/get-list"_s;

// A code other than 0 makes the reply a refusal: the cases that refuse the table link pass 5 with
// empty data.
Json envelope(const Json& data, qint64 code = 0) { return Json::object({{"code", code}, {"msg", u"no"_s}, {"data", data}}); }

// The member that the look-up answers with. Its id and mobile must agree with the single row of
// the list rule in SetUp, since the tests search by this mobile and then expect id 77 in the
// holder.
MemberSearchModel zhou() {
    MemberSearchModel m = pureMemberInfo();
    m.id = 77;
    m.name = u"周"_s;
    m.mobile = u"13800007777"_s;
    return m;
}

// Which follow-up step is made to fail after the member was taken: the table link through its
// backend rule, or the exchange goods through the result of the step handed to the drawer.
enum class Failing { none, link, exchange };

// Opens the drawer for a given route and records what it sets off: requests at the fake backend,
// and calls of the two settlement steps in the counters below.
class DrawerSourcesTest : public bag_test::BagScreenTest {
protected:
    // The list rule holds exactly one match, so a search takes the member without a tap on a row.
    // Awaiting drawer->search() therefore covers the whole chain of list, look-up by id and
    // follow-ups.
    void SetUp() override {
        BagScreenTest::SetUp();
        backend.addRule({.path = kSearchPath, .body = envelope(zhou().toJson())});
        backend.addRule({.path = kListPath,
                         .body = envelope(Json::object({{"list", Json::array({Json::object(
                                                           {{"name", u"周"_s}, {"avatar", ""}, {"id", 77}, {"levelName", ""},
                                                            {"mobile", u"13800007777"_s}, {"nickname", ""},
                                                            {"joinBlacklist", 0}})})}}))});
        // The link is accepted by default; the tests add another rule for this path when a case
        // needs a refusal.
        backend.addRule({.path = kLinkPath, .body = bag_test::okBody()});
        backend.addRule({.path = u"api/store/v1/assistant/cart/get-list-post"_s,
                         .body = envelope(CartListModel::empty().toJson())});
        backend.addRule({.path = kGoodsPath, .body = envelope(GoodsAndCateModel{}.toJson())});
    }
    // The settlement steps are handed over on every route, not just the settlement's. A route that
    // must not run them is then proved by its counters staying empty, not by the steps being
    // absent.
    MemberDrawer* open(const MemberDrawerOptions& options, bool exchangeOk = true) {
        page = new KeloScaffold(new QWidget, host);
        drawer = new MemberDrawer(options, host);
        MemberDrawerSettlementSteps steps;
        // exchangeOk is captured by value because the drawer calls this after open() has returned.
        // The call is counted even when it answers false.
        steps.fetchExchangeGoods = [this, exchangeOk] {
            ++exchangeFetches;
            return Future<bool>::ready(exchangeOk);
        };
        // Keeps the argument of each call, as it differs by cause: the tests expect false after a
        // member was chosen and true after one was cleared.
        steps.firstConfirm = [this](bool reload) { confirms << reload; };
        drawer->setSettlementSteps(std::move(steps));
        page->setEndDrawer(drawer);
        place(page, true);
        page->setFixedSize(1024, 700);
        page->openEndDrawer();
        test::spin(std::chrono::milliseconds(350));
        return drawer;
    }
    // Both pointers are reset because the drawer goes with its page, and the screenshots test asks
    // whether page is set. Pending deletes are run here so that nothing of the old drawer reacts
    // during the next case.
    void closePage() {
        delete page;
        page = nullptr;
        drawer = nullptr;
        test::flushDeletes();
    }
    KeloScaffold* page = nullptr;
    MemberDrawer* drawer = nullptr;
    // These last for the whole test, so the loops over several cases must reset what they check.
    int exchangeFetches = 0;
    QList<bool> confirms;
};

// Follows a search to its end on each route and compares the requests, steps, notice and holder
// with the table. A failing follow-up turns the result to false but leaves the member chosen.
TEST_F(DrawerSourcesTest, choosing_a_member_runs_the_follow_ups_of_its_screen_and_a_failing_one_keeps_the_member) {
    const QString refreshFailed = t().customer.customerDetail.customer360.selectionRefreshFailed;
    const struct {
        const char* what;
        QString route;
        // True switches the follow-ups off even on a route that has them: the last row is the
        // settlement with no link, no exchange goods and no confirm.
        bool selectOnly;
        Failing failing;
        // What is expected to happen: goods fetched again, table link sent, exchange goods
        // fetched, order confirmed, failure notice shown. On the settlement a refused link stops
        // the chain, so exchange and confirm are false; failed exchange goods do not stop it, so
        // confirm stays true and the notice still appears.
        bool cart, link, exchange, confirm, notice;
        // Which holder takes the member. An empty route resolves to the sale's.
        MemberHolderKind held;
    } cases[] = {
        {"menu", u"/checkstand/menu"_s, false, Failing::none, true, true, false, false, false, MemberHolderKind::sale},
        {"menu, link refused", u"/checkstand/menu"_s, false, Failing::link, true, true, false, false, true, MemberHolderKind::sale},
        {"desk detail: its own cart", u"/desk/detail"_s, false, Failing::none, false, true, false, false, false, MemberHolderKind::sale},
        {"desk discount", u"/desk/order-discount"_s, false, Failing::none, true, true, false, false, false, MemberHolderKind::sale},
        {"settlement", u"/settlement"_s, false, Failing::none, true, true, true, true, false, MemberHolderKind::sale},
        {"settlement, link refused", u"/settlement"_s, false, Failing::link, true, true, false, false, true, MemberHolderKind::sale},
        {"settlement, offers failed", u"/settlement"_s, false, Failing::exchange, true, true, true, true, true,
         MemberHolderKind::sale},
        {"reservation settlement", u"/settlement-reserve-order"_s, false, Failing::none, true, true, false, false, false,
         MemberHolderKind::sale},
        {"saved-liquor deposit", u"save_liquor/order-add"_s, false, Failing::none, false, false, false, false, false,
         MemberHolderKind::savedLiquor},
        {"customer page", u"/customer/manage"_s, false, Failing::none, false, false, false, false, false,
         MemberHolderKind::customerPage},
        {"open-desk dialog", QString(), true, Failing::none, false, false, false, false, false, MemberHolderKind::sale},
        {"settlement, select only", u"/settlement"_s, true, Failing::none, false, false, false, false, false,
         MemberHolderKind::sale},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture is shared by all cases, so the requests of the previous one would otherwise
        // add to the counts below.
        backend.clearRequests();
        // Set again in each case, so a refusal does not carry over into the next row.
        backend.addRule({.path = kLinkPath, .body = c.failing == Failing::link ? envelope(Json(), 5) : bag_test::okBody()});
        sale->handleSelectedMemberInfoClear();
        // A table is in service on every route. A missing link request is then due to the route or
        // to selectOnly, not to there being no table to link.
        sale->deskInService.id = 6;
        sale->deskInService.state = 1;
        exchangeFetches = 0;
        confirms.clear();
        // Starts from the select tab, so finding the detail tab afterwards shows that choosing the
        // member switched it.
        scope.read(customerTabKeyProvider)->set(CustomerManagerPage::select);
        open({.fromPath = c.route, .selectOnly = c.selectOnly}, c.failing != Failing::exchange);
        for (QChar d : u"13800007777"_s) drawer->pressKey(QString(d));
        // The search's result carries that of the follow-ups: it is false when one failed,
        // although the member was taken.
        const bool ok = bag_test::BagScreenTest::await(drawer->search());
        EXPECT_EQ(ok, !c.notice);

        // Resolved from the route as the drawer's own holder is, so it reads the state that the
        // drawer wrote.
        const MemberHolder holder = MemberHolder::of(&scope, c.route);
        EXPECT_EQ(holder.kind(), c.held);
        EXPECT_EQ(holder.memberId(), 77) << "the member stays chosen";
        // For the other holders the sale must be untouched; it was emptied above, so its id is
        // still 0.
        if (c.held != MemberHolderKind::sale) {
            EXPECT_EQ(sale->selectedMemberInfo.id, 0) << "the sale keeps its own";
        }
        EXPECT_EQ(backend.requestsTo(kSearchPath).size(), 1);
        // Asks only whether the goods were fetched, not how often, unlike the look-up and the
        // link, whose exact number matters.
        EXPECT_EQ(backend.requestsTo(kGoodsPath).size() > 0, c.cart);
        EXPECT_EQ(backend.requestsTo(kLinkPath).size(), c.link ? 1 : 0);
        EXPECT_EQ(exchangeFetches, c.exchange ? 1 : 0);
        EXPECT_EQ(confirms, c.confirm ? QList<bool>{false} : QList<bool>{});
        EXPECT_EQ(toast(), c.notice ? refreshFailed : QString());
        EXPECT_EQ(scope.read(customerTabKeyProvider)->state(),
                  c.held == MemberHolderKind::customerPage ? CustomerManagerPage::detail : CustomerManagerPage::select);
        // The view follows the chosen member with a delay, so it is waited for.
        EXPECT_TRUE(test::waitFor([&] { return drawer->view() == u"detail"; })) << drawer->view().toStdString();
        EXPECT_FALSE(drawer->busy());
        EXPECT_TRUE(page->isEndDrawerOpen()) << "the drawer stays open on the member's details";
        // Empties whichever holder this case used; the call at the top of the loop goes to the
        // sale alone, and a member left elsewhere would open a later drawer on its details.
        holder.clear();
        closePage();
        // A notice still showing would fail the next case that expects none.
        navigator->overlay()->hideToast();
    }
}

// Clears a member held before the drawer opened and checks how far the clearing got. A refused
// unlink ends it at once: the cart is not emptied, nothing is confirmed, the member stays and so
// does the drawer.
TEST_F(DrawerSourcesTest, clearing_unlinks_only_the_sales_table_and_a_failed_unlink_keeps_member_and_drawer) {
    const QString clearFailed = t().customer.customerDetail.customer360.selectionClearFailed;
    const struct {
        const char* what;
        QString route;
        bool selectOnly;
        bool unlinkRefused;
        // In order: an unlink request is sent, the cart is emptied, the holder loses its member,
        // the drawer closes. The settlement unlinks but keeps its cart and confirms again instead,
        // so its row reads true, false, true, true.
        bool unlink, emptied, cleared, closed;
        QList<bool> confirms;
    } cases[] = {
        {"menu", u"/checkstand/menu"_s, false, false, true, true, true, true, {}},
        {"menu, unlink refused", u"/checkstand/menu"_s, false, true, true, false, false, false, {}},
        {"settlement: confirmed again with its offers", u"/settlement"_s, false, false, true, false, true, true, {true}},
        {"settlement, unlink refused", u"/settlement"_s, false, true, true, false, false, false, {}},
        {"open-desk dialog: the table is left alone", QString(), true, false, false, false, true, true, {}},
        {"customer page", u"/customer/manage"_s, false, false, false, false, true, true, {}},
        {"saved-liquor deposit", u"save_liquor/order-add"_s, false, false, false, false, true, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        backend.clearRequests();
        backend.addRule({.path = kLinkPath, .body = c.unlinkRefused ? envelope(Json(), 5) : bag_test::okBody()});
        sale->deskInService.id = 6;
        sale->deskInService.state = 2;
        confirms.clear();
        const MemberHolder holder = MemberHolder::of(&scope, c.route);
        // Puts the member in the holder without the drawer, so no link request from choosing it
        // mixes with the unlink counted below. The test stops if this fails, as there would be
        // nothing to clear.
        ASSERT_TRUE(test::OutcomeWait().awaitOutcome(holder.memberSearch(std::nullopt, std::nullopt, 77)).taken());
        open({.fromPath = c.route, .selectOnly = c.selectOnly});
        // The clearing starts from the member's details, so the drawer must have reached them
        // first.
        ASSERT_TRUE(test::waitFor([&] { return drawer->view() == u"detail"; }));
        EXPECT_EQ(bag_test::BagScreenTest::await(drawer->cancelSelection()), c.closed);
        EXPECT_EQ(backend.requestsTo(kLinkPath).size(), c.unlink ? 1 : 0);
        // Unlinking uses the same path as linking, with member id 0. The check is guarded because
        // first() needs at least one request, and some routes send none.
        if (c.unlink) {
            EXPECT_EQ((*backend.requestsTo(kLinkPath).first().bodyJson())[u"memberId"].toInt(), 0);
        }
        // The request may come after the clearing has ended, so it gets up to 3000 ms and the wait
        // ends as soon as it is seen. Where none is expected the full time passes, hence the short
        // 100 ms.
        EXPECT_EQ(test::waitFor([&] { return !backend.requestsTo(u"api/store/v1/assistant/cart/empty-cart").isEmpty(); },
                                std::chrono::milliseconds(c.emptied ? 3000 : 100)),
                  c.emptied);
        EXPECT_EQ(holder.memberId(), c.cleared ? 0 : 77);
        EXPECT_EQ(confirms, c.confirms);
        EXPECT_EQ(page->isEndDrawerOpen(), !c.closed);
        EXPECT_EQ(toast(), c.closed ? QString() : clearFailed);
        EXPECT_FALSE(drawer->busy());
        // The refused cases still hold their member here, and the next case must start without
        // one.
        holder.clear();
        sale->handleSelectedMemberInfoClear();
        closePage();
        navigator->overlay()->hideToast();
    }
}

// The deposit keeps its own key for which view is shown and its own registration number, apart
// from the sale's. Leaving the registration must put that key back, or the next opening would
// start on the form.
TEST_F(DrawerSourcesTest, the_title_is_the_screens_and_closing_on_the_registration_returns_its_own_key_to_the_search) {
    open({.fromPath = u"save_liquor/order-add"_s, .title = u"注册会员"_s});
    EXPECT_EQ(drawer->findChild<KeloDrawerHeader*>()->titleLabel()->text(), u"注册会员"_s);
    SaveLiquorMemberDrawerCardKey* key = scope.read(saveLiquorMemberDrawerCardKeyProvider);
    for (QChar d : u"13800008888"_s) drawer->pressKey(QString(d));
    drawer->pressKey(u"addMember"_s);
    // The key changes within the key press and is read at once; the view on screen follows later
    // and is waited for below.
    EXPECT_EQ(key->state(), u"add"_s);
    // The typed number is handed to the deposit's own state, where the registration form of this
    // route finds it.
    EXPECT_EQ(scope.read(saveLiquorCustomerInfoRpProvider)->memberAddMobile(), u"13800008888"_s);
    EXPECT_EQ(sale->memberDrawerCardKey, u"select"_s) << "the sale's key is not the deposit's";
    EXPECT_TRUE(test::waitFor([&] { return drawer->view() == u"add"; }));
    drawer->closeDrawer();
    EXPECT_EQ(key->state(), u"select"_s);
}

// The drawer of each kind of screen on its own member: the customer page's
// and the deposit's details, and the sale's with a table refusing the link
// (the notice over the details).
TEST_F(DrawerSourcesTest, screenshots_of_the_drawer_on_each_screens_member) {
    const struct {
        const char* name;
        QString route;
        bool linkRefused;
    } shots[] = {
        {"member_drawer_customer_page_detail", u"/customer/manage"_s, false},
        {"member_drawer_liquor_detail", u"save_liquor/order-add"_s, false},
        {"member_drawer_sale_link_refused", u"/checkstand/menu"_s, true},
    };
    // The member's analysis and tags as a new member has them.
    CustomerOperationDetail analysis;
    analysis.operationReady = false;
    backend.addRule({.path = u"api/member/v1/operation/customerOperationDetail"_s, .body = envelope(analysis.toJson())});
    backend.addRule({.path = u"api/member/v1/member/detail"_s, .body = envelope(MemberTagDetail{}.toJson())});
    for (const auto& shot : shots) {
        SCOPED_TRACE(shot.name);
        backend.addRule({.path = kLinkPath, .body = shot.linkRefused ? envelope(Json(), 5) : bag_test::okBody()});
        sale->deskInService.id = 6;
        sale->deskInService.state = 1;
        // The callback runs once per language, so it has to begin by undoing the run before it:
        // member, page and notice.
        inBothLanguages(QString::fromLatin1(shot.name), [&] {
            sale->handleSelectedMemberInfoClear();
            // A member still held would open the drawer on the details, and the digits typed below
            // would have no search to go to.
            MemberHolder::of(&scope, shot.route).clear();
            // There is no page in a shot's first run, since the end of the loop closes it; the run
            // in the second language finds the first one's still open.
            if (page) closePage();
            navigator->overlay()->hideToast();
            // The customer page titles its drawer as its registration.
            open({.fromPath = shot.route,
                  .title = shot.route == u"/customer/manage"_s ? t().customer.customerSelect.registerMember : QString()});
            for (QChar d : u"13800007777"_s) drawer->pressKey(QString(d));
            (void)bag_test::BagScreenTest::await(drawer->search());
            EXPECT_TRUE(test::waitFor([&] { return drawer->view() == u"detail"; })) << drawer->view().toStdString();
            EXPECT_EQ(MemberHolder::of(&scope, shot.route).memberId(), 77);
            // The refused link must leave its notice up here, as it belongs in the picture.
            EXPECT_EQ(toast().isEmpty(), !shot.linkRefused);
            // Lets the change to the details finish, so the picture does not catch it halfway.
            test::spin(std::chrono::milliseconds(PanelTransition::kDurationMs + 100));
        });
        // Cleans up after the last language, which no further run of the callback does for this
        // route.
        MemberHolder::of(&scope, shot.route).clear();
        closePage();
        navigator->overlay()->hideToast();
    }
}

}  // namespace member_drawer_sources_test
