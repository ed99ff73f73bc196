// A member taken for what the cashier has in hand, on the demo store: the
// member authorised on the customer display (the QR code shown on both
// screens, the customer agreeing after a few checks) and taken for the
// sale; a member attached to a table in service from the table's own
// screen and let go there, the store's table following each time; and a
// member chosen and let go on the settlement page, whose order the store
// prices again each time. Every step is checked on screen and in what the
// store received.
#include "demo_seed.h"
#include "member_steps.h"
#include "scenario_test.h"

#include "pages/customer/member_lookup/customer_auth_qrcode_rp.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/desk_detail/page/desk_detail_page.h"
#include "pages/secondary_screen/secondary_screen_app.h"
#include "pages/settlement/page/order_settlement.h"
#include "provider/app_wide/settle_cart_type.h"
#include "support/test_support.h"
#include "utils/decimal.h"
#include "utils/preference_store.h"

#include <QApplication>
#include <QLabel>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// The demo customer who agrees to the authorisation on the customer display.
const QString kAuthorisedMobile = u"13800000002"_s;
// A03 in the hall: in service, its dishes ordered.
constexpr qint64 kServedTable = 103;
const QString kConfirm = u"api/store/v1/assistant/order/confirm"_s;

class MemberAttach : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // The member card of the screen in front (the topmost shown).
    MemberInfoCard* card() { return terminal().findShown<MemberInfoCard>(); }

    // The member found by mobile on the drawer's pad, shown in the drawer's
    // details, then chosen: the drawer goes and the card shows the member.
    void searchAndChoose(const QString& mobile, const QString& name) {
        for (QChar digit : mobile) terminal().tapKey(QString(digit));
        terminal().tapKey(u"确定"_s);
        ASSERT_TRUE(terminal().waitText(u"取消选择"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"on the member's details"_s);
        terminal().tapText(u"选择客户"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<MemberDrawer>() == nullptr; },
                                         u"the drawer closed"_s))
            << shown().toStdString();
        ASSERT_TRUE(terminal().waitText(name)) << shown().toStdString();
    }

    // The card's member tapped, the drawer's Clear: the card invites a choice again.
    void letGo(const QString& name) {
        terminal().tapText(name);
        ASSERT_TRUE(terminal().waitText(u"取消选择"_s)) << shown().toStdString();
        terminal().expectNotLoading(u"on the member's details"_s);
        terminal().tapText(u"取消选择"_s);
        ASSERT_TRUE(terminal().waitText(u"点击选择客户"_s)) << shown().toStdString();
        EXPECT_EQ(terminal().findText(name), nullptr) << shown().toStdString();
    }

    // Signed in on the menu with one 茉莉奶绿 in the bag.
    void startWithOneTea() {
        ASSERT_NO_FATAL_FAILURE(startTerminal());
        ASSERT_FALSE(HasFailure());
        terminal().tapGoods(u"茉莉奶绿"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"茉莉奶绿 |  | x 1"_s); },
                                         u"the bag's line"_s))
            << terminal().bagLines().join(u'\n').toStdString();
    }

    qint64 tableMember(qint64 deskId) {
        Json* desk = store().demo().findDesk ? store().demo().findDesk(deskId) : nullptr;
        if (!desk) return -1;
        const Json* order = desk->find(u"order");
        return order ? (*order)[u"memberId"].toInt() : 0;
    }
};

TEST_F(MemberAttach, a_member_authorised_on_the_customer_display_is_taken_for_the_sale) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    SecondaryScreenApp* display = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (display = customerDisplay()) != nullptr; }, u"customer display"_s));
    QStringList displayed;
    QObject::connect(display, &SecondaryScreenApp::messageHandled, display, [&](const QString& key) { displayed << key; });

    terminal().tapText(u"点击选择客户"_s);
    terminal().tapText(u"会员授权"_s);
    // The QR code on the terminal and on the customer display.
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<QrcodeAuthDialog>() != nullptr; },
                                     u"the authorisation dialog"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return display->state().isAuthorize; }, u"the code on the display"_s));
    EXPECT_FALSE(display->state().authQrCodeUrl.isEmpty());
    EXPECT_TRUE(displayed.contains(u"userAuthorization"_s)) << displayed.join(u", ").toStdString();
    terminal().screenshot(u"the_authorisation_code"_s);

    // The customer agrees on the third check: the dialog goes, the display
    // closes its code and the drawer shows the member found by the mobile
    // the store answered.
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<QrcodeAuthDialog>() == nullptr; },
                                     u"the authorisation agreed"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return !display->state().isAuthorize; }, u"the code off the display"_s));
    EXPECT_TRUE(displayed.contains(u"userAuthorizationClose"_s)) << displayed.join(u", ").toStdString();
    ASSERT_TRUE(terminal().waitText(u"取消选择"_s)) << shown().toStdString();
    EXPECT_NE(terminal().findText(kAuthorisedMobile), nullptr) << shown().toStdString();
    EXPECT_GE(store().sent(u"api/store/v1/assistant/member/assistantMemberCheckLoginInfo"_s).size(), 3);
    // The authorised mobile searched for, its one match then read by id.
    const auto listed = store().sent(u"api/store/v1/assistant/member/assistantMemberList"_s);
    ASSERT_FALSE(listed.isEmpty());
    EXPECT_EQ(listed.last().queryValue(u"mobile").value_or(QString()), kAuthorisedMobile);
    const auto read = store().sent(u"api/store/v1/assistant/member/assistantMember"_s);
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(read.last().queryValue(u"memberId").value_or(QString()), u"1002"_s);

    terminal().expectNotLoading(u"on the authorised member's details"_s);
    terminal().tapText(u"选择客户"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<MemberDrawer>() == nullptr; }, u"the drawer closed"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitText(u"李一"_s)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return card() && card()->member().mobile == kAuthorisedMobile; },
                                     u"the bag's card"_s));
    terminal().expectSettled(u"with the authorised member on the bag"_s);
}

TEST_F(MemberAttach, a_member_attached_to_a_table_from_its_screen_and_let_go_again) {
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_TRUE(terminal().preferences()->setInt(SettleCartType::key(kBrandId, kStoreId), SettleCartType::kDesk).ok());
    ASSERT_NO_FATAL_FAILURE(terminal().signIn());
    ASSERT_TRUE(terminal().waitRoute(u"/desk/panel"_s)) << terminal().route().toStdString();
    ASSERT_EQ(tableMember(kServedTable), 0);

    DeskItem* a03 = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        for (QWidget* top : CashierTerminal::windows())
            for (DeskItem* item : top->findChildren<DeskItem*>())
                if (item->desk()->title == u"A03" && CashierTerminal::shownAndReachable(item)) a03 = item;
        return a03 != nullptr;
    }, u"the tile of A03"_s)) << shown().toStdString();
    terminal().tap(a03, u"the tile of A03"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/desk/detail"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitText(u"点击选择客户"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the table's screen"_s);

    // From the table's member card: the end drawer, the member chosen, the
    // table linked to the member at the store.
    terminal().tapText(u"点击选择客户"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<MemberDrawer>() != nullptr; }, u"the drawer"_s))
        << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(searchAndChoose(kMemberMobile, u"张小满"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return tableMember(kServedTable) == kMemberId; }, u"the table's member"_s));
    ASSERT_EQ(terminal().route(), u"/desk/detail"_s);
    // The table's screen is built again for the linked table: its card shows the member.
    ASSERT_TRUE(terminal().waitUntil([&] { return card() && card()->member().id == kMemberId; }, u"the table's card"_s));
    terminal().expectNotLoading(u"with the member on the table"_s);
    terminal().screenshot(u"the_member_on_the_table"_s);

    // Let go from the same card: the store's table has no member again.
    ASSERT_NO_FATAL_FAILURE(letGo(u"张小满"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return tableMember(kServedTable) == 0; }, u"the table let go"_s));
    const auto links = store().sent(u"api/store/v1/assistant/desk/desk-link-member"_s);
    ASSERT_GE(links.size(), 2);
    EXPECT_EQ(demo::DemoStore::body(links.first())[u"memberId"].toInt(), kMemberId);
    EXPECT_EQ(demo::DemoStore::body(links.last())[u"memberId"].toInt(), 0);
    terminal().expectSettled(u"after the table's member let go"_s);
}

TEST_F(MemberAttach, a_member_chosen_and_let_go_on_the_settlement_page_prices_the_order_again) {
    ASSERT_NO_FATAL_FAILURE(startWithOneTea());
    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    ASSERT_TRUE(terminal().waitText(u"点击选择客户"_s)) << shown().toStdString();

    // The settlement's card opens the end drawer; the chosen member's order
    // is confirmed again and the card shows the member's assets.
    const qsizetype confirms = store().sent(kConfirm).size();
    EXPECT_EQ(terminal().bagLines(), QStringList{u"茉莉奶绿 |  | x 1"_s});
    terminal().tapText(u"点击选择客户"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<MemberDrawer>() != nullptr; }, u"the drawer"_s))
        << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(searchAndChoose(kMemberMobile, u"张小满"_s));
    ASSERT_EQ(terminal().route(), u"/settlement"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kConfirm).size() > confirms; }, u"the order confirmed again"_s));
    bool withMember = false;
    for (const auto& r : store().sent(kConfirm))
        withMember = withMember || demo::DemoStore::body(r)[u"memberId"].toInt() == kMemberId ||
                     demo::DemoStore::body(r)[u"memberId"].toString() == QString::number(kMemberId);
    EXPECT_TRUE(withMember) << "the order is priced for the member";
    // The checkout's card is made anew for the member.
    ASSERT_TRUE(terminal().waitUntil([&] { return card() && card()->member().id == kMemberId; }, u"the checkout's card"_s));
    EXPECT_EQ(card()->assetTiles().size(), 5) << "the settlement's card keeps its assets shown";
    EXPECT_EQ(terminal().bagLines(), QStringList{u"茉莉奶绿 |  | x 1"_s}) << "the member's prices, the same goods";
    terminal().expectNotLoading(u"with the member on the settlement page"_s);
    terminal().screenshot(u"the_member_on_the_settlement_page"_s);

    // Let go: the order is priced once more, without the member.
    const qsizetype before = store().sent(kConfirm).size();
    ASSERT_NO_FATAL_FAILURE(letGo(u"张小满"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(kConfirm).size() > before; }, u"the order confirmed without"_s));
    ASSERT_EQ(terminal().route(), u"/settlement"_s);
    terminal().expectSettled(u"after the settlement's member let go"_s);
}

// The figures a member card shows, tile by tile (balance, points, coupons,
// member cards, gift cards); empty while its assets are folded away.
QStringList figuresOf(MemberInfoCard* card) {
    QStringList figures;
    if (!card) return figures;
    for (KeloTapArea* tile : card->assetTiles()) {
        QString figure;
        for (QLabel* label : tile->findChildren<QLabel*>())
            if (label->objectName() != u"memberCardAssetCaption"_s) figure = label->text();
        figures << figure;
    }
    return figures;
}

// The seeded member (balance 200, points 1500, two coupons) taken at the
// counter: the bag's card holds the store's figures field by field, and the
// settlement's card, whose assets stay shown, reads them tile by tile.
TEST_F(MemberAttach, the_member_taken_at_the_counter_shows_the_store_figures_on_the_bag_and_the_bill) {
    ASSERT_NO_FATAL_FAILURE(startWithOneTea());
    ASSERT_NO_FATAL_FAILURE(takeMemberByMobile(terminal()));
    ASSERT_TRUE(terminal().waitUntil([&] { return card() && card()->member().id == kMemberId; }, u"the bag's card"_s));
    terminal().expectNotLoading(u"with the member on the bag"_s);
    const Json* record = store().demo().findMember ? store().demo().findMember(kMemberId) : nullptr;
    ASSERT_NE(record, nullptr);
    const auto figure = [record](QStringView key) { return Decimal::dropZero(Number((*record)[key].toReal())); };
    const QStringList held{figure(u"balance"), figure(u"credit"), figure(u"couponNum"), figure(u"cardNum"),
                           figure(u"giftCardAllNum")};
    ASSERT_EQ(held.mid(0, 3), (QStringList{u"200"_s, u"1500"_s, u"2"_s})) << "the seeded member";
    const MemberSearchModel& onBag = card()->member();
    const auto own = [](double v) { return Decimal::dropZero(Number(v)); };
    EXPECT_EQ((QStringList{own(onBag.balance), own(double(onBag.credit)), own(double(onBag.couponNum)),
                           own(double(onBag.cardNum)), own(double(onBag.giftCardAllNum))}),
              held);
    // With its strategy row the bag's card folds its assets away; shown, they are the store's.
    if (!figuresOf(card()).isEmpty()) {
        EXPECT_EQ(figuresOf(card()), held);
    }

    terminal().tapText(u"收银"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return card() && card()->member().id == kMemberId && !card()->assetTiles().isEmpty(); },
                                     u"the checkout's card"_s));
    EXPECT_EQ(figuresOf(card()), held) << shown().toStdString();
    terminal().expectSettled(u"with the member on the settlement page"_s);
}

}  // namespace
}  // namespace kelo::scenario
