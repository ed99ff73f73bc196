// The member card against the fixture back-end: its height for each content,
// the corner tag, the name's room, the five assets, the strategy rows and
// their confirmation, the sale buttons by screen, and a card that follows
// its holder's member alone.
#include "pages/customer/apis/tests/outcome_test_support.h"
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "pages/customer/customer_360/state/customer_analysis_store.h"
#include "support/cashier.h"
#include "pages/customer/member_info/member_info_card.h"
#include "pages/customer/member_info/member_info_strip.h"
#include "pages/customer/state/customer_info_rp.h"
#include "provider/app_wide/app_state_providers.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_navigator.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace member_info_card_test {

// answerDetail() sets its rules on this path, so it has to be the one the analysis is read from,
// or the cards would not see the answers.
const QString kDetailPath = u"api/member/v1/operation/customerOperationDetail"_s;

// The reply shape the fixture back-end gives: code 0 is an answer with its data, another code a
// failed call. The msg is the same in both, so the code alone tells them apart.
Json envelope(const Json& data, qint64 code = 0) { return Json::object({{"code", code}, {"msg", u"no"_s}, {"data", data}}); }

// The member most tests start from. Each figure is different (12.5, 30, 2, 1, 4), so a tile that
// shows the wrong one is noticed. The cycle text is what the corner tag falls back on, and
// canBalance keeps the top-up button's room in the name limits below.
MemberSearchModel zhao() {
    MemberSearchModel m = pureMemberInfo();
    m.id = 61;
    m.name = u"赵一"_s;
    m.mobile = u"13800006161"_s;
    m.levelName = u"金卡"_s;
    m.balance = 12.5;
    m.credit = 30;
    m.couponNum = 2;
    m.cardNum = 1;
    m.giftCardAllNum = 4;
    m.canBalance = true;
    m.memberCycleText = u"活跃客"_s;
    return m;
}

// Only the code differs between the top-ups made here, and it decides the outcome:
// "balance_reminder" gives a confirmation with Close alone, "new_stored_value_hint" one with
// Cancel and Top Up.
CustomerRecommendedAction topUpAction(const QString& code) {
    CustomerRecommendedAction a;
    a.actionType = u"stored_value"_s;
    a.actionCode = code;
    a.content = u"推荐储值"_s;
    a.baseAmount = 100;
    a.giftAmount = 10;
    return a;
}

// The goods id is what the bag test matches against the lines in the bag: favouriteAction(5) is no
// longer offered once a line of goods 5 is there.
CustomerRecommendedAction favouriteAction(qint64 goodsId) {
    CustomerRecommendedAction a;
    a.actionType = u"hint"_s;
    a.actionCode = u"favorite_product"_s;
    a.content = u"常点商品"_s;
    a.goodsId = goodsId;
    a.goodsName = u"拿铁"_s;
    return a;
}

// hasRemark and latestRemark are set together or not at all, so no test gets a detail that claims
// a remark without its text. The remark's member id 61 is the id of zhao().
CustomerOperationDetail detailWith(QList<CustomerRecommendedAction> actions, const QString& remark = {}) {
    CustomerOperationDetail d;
    d.recommendedActions = std::move(actions);
    d.hasRemark = !remark.isEmpty();
    if (!remark.isEmpty()) {
        CustomerOperationRemark r;
        r.id = 1;
        r.memberId = 61;
        r.remark = remark;
        d.latestRemark = r;
    }
    return d;
}

// Each test answers the analysis first and then builds a card through card(), because the card
// asks for the analysis of its member by itself.
class MemberCardTest : public bag_test::BagScreenTest {
protected:
    void SetUp() override {
        BagScreenTest::SetUp();
        // A test that names no analysis gets a successful one without actions or remark, which
        // shows no strategy rows and leaves the corner tag to the member's own cycle.
        answerDetail(detailWith({}));
    }
    // Takes effect for the analyses read after it, so call it before card(), or before
    // invalidating the store's entry when a card is already up. With a code other than 0 the
    // detail is dropped and the data goes out empty.
    void answerDetail(const CustomerOperationDetail& d, qint64 code = 0) {
        backend.addRule({.path = kDetailPath, .body = envelope(code == 0 ? d.toJson() : Json(), code)});
    }
    // Builds a card alone in the host, in place of the one before. The slot owns the card and the
    // next call deletes both, so a pointer kept from an earlier call dangles. The stretch under
    // the card takes the spare height; without it the layout could pull the card taller than the
    // height the tests measure.
    MemberInfoCard* card(const MemberInfoCardSpec& spec) {
        clearHost();
        auto* slot = new QWidget(host);
        slot->setObjectName(u"cardSlot"_s);
        auto* v = new QVBoxLayout(slot);
        v->setContentsMargins(16, 16, 16, 16);
        auto* c = new MemberInfoCard(spec, slot);
        v->addWidget(c);
        v->addStretch(1);
        place(slot, true);
        return c;
    }
    // The cards have to be gone before the analysis is invalidated, as a card still watching would
    // keep it shared. Deletions that were posted for later are therefore flushed first, and those
    // the invalidation may cause after it.
    void clearHost() {
        // Direct children only: a nested widget is deleted with its parent, and having it in the
        // list as well would delete it twice. findChildren() returns a list of its own, so
        // deleting while walking it is fine.
        for (QWidget* w : host->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) delete w;
        test::flushDeletes();
        // A member's analysis is shared while watched: every card asks afresh.
        scope.invalidate(customerAnalysisProvider);
        test::flushDeletes();
    }
};

// The heights add up from parts. Two top-ups under assets that always show give 115 + 2 × 40 =
// 195. The handle adds 10 to an expanded card (126 to 136) but 20 to a folded one (62 to 82). At
// the bag the remark replaces three actions, so one line is counted and not four, and a failed
// analysis leaves the plain 126.
TEST_F(MemberCardTest, the_height_follows_the_content) {
    const struct {
        const char* what;
        MemberInfoCardSpec spec;
        std::optional<CustomerOperationDetail> detail;  // none: the analysis fails
        int height;
    } cases[] = {
        {"no member", {.member = pureMemberInfo(), .showAssets = false}, detailWith({}), 60},
        {"no member, starting expanded", {.member = pureMemberInfo(), .showAssets = true}, detailWith({}), 126},
        {"expanded", {.member = zhao(), .showAssets = true}, detailWith({}), 126},
        {"folded", {.member = zhao(), .showAssets = false}, detailWith({}), 62},
        {"expanded with the handle", {.member = zhao(), .showAssets = true, .showExpandArrow = true}, detailWith({}), 136},
        {"folded with the handle", {.member = zhao(), .showAssets = false, .showExpandArrow = true}, detailWith({}), 82},
        {"assets always", {.member = zhao(), .alwaysShowAssets = true}, detailWith({}), 115},
        {"bag: a remark is the one line",
         {.member = zhao(), .showStrategy = true, .strategyScene = CustomerStrategyScene::shoppingBag},
         detailWith({topUpAction(u"new_stored_value_hint"_s), topUpAction(u"balance_reminder"_s), favouriteAction(5)},
                    u"爱喝冰的"_s),
         101},
        {"all scenes, two top-ups, assets always",
         {.member = zhao(), .showStrategy = true, .alwaysShowAssets = true},
         detailWith({topUpAction(u"new_stored_value_hint"_s), topUpAction(u"active_stored_value_main"_s)}), 195},
        {"settlement: no strategy rows", {.member = zhao(), .showAssets = false, .showStrategy = true,
                                          .strategyScene = CustomerStrategyScene::settlement},
         detailWith({topUpAction(u"new_stored_value_hint"_s)}), 62},
        {"the analysis failed", {.member = zhao(), .showAssets = true, .showStrategy = true}, std::nullopt, 126},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A missing detail becomes a reply with code 500. The default detail passed along with it
        // is not sent.
        answerDetail(c.detail.value_or(CustomerOperationDetail{}), c.detail ? 0 : 500);
        MemberInfoCard* shown = card(c.spec);
        // The analysis arrives after the card is built, so the target can change once more; the
        // wait covers that.
        EXPECT_TRUE(test::waitFor([&] { return shown->targetHeight() == c.height; })) << shown->targetHeight();
        // targetHeight() is where the card is heading and height() where the animation has got to,
        // so the two are waited for separately.
        EXPECT_TRUE(test::waitFor([&] { return shown->height() == c.height; })) << "animated to it";
        EXPECT_EQ(shown->toggleHandle() != nullptr, c.spec.showExpandArrow && c.spec.member.id > 0);
    }
}

// A tap on the handle and slideToggle() do the same thing: 136 goes to 82 and back. State, target
// height and tiles change at once, so nothing is waited for; only the drawn height is animated.
TEST_F(MemberCardTest, the_handle_folds_and_unfolds_the_assets) {
    MemberInfoCard* shown = card({.member = zhao(), .showAssets = true, .showExpandArrow = true});
    EXPECT_EQ(shown->assetTiles().size(), 5);
    test::tap(shown->toggleHandle());
    EXPECT_FALSE(shown->expanded());
    EXPECT_EQ(shown->targetHeight(), 82);
    // Folding removes the tiles rather than hiding them, so a pointer to a tile must not be kept
    // across a toggle.
    EXPECT_TRUE(shown->assetTiles().isEmpty());
    shown->slideToggle();
    EXPECT_EQ(shown->targetHeight(), 136);
    EXPECT_EQ(shown->assetTiles().size(), 5);
}

// The first that applies wins: the blacklist, the analysis' potential flag, its trimmed lifecycle
// label, the member's own cycle text, and last no tag.
TEST_F(MemberCardTest, the_corner_tag_is_the_blacklist_the_lifecycle_or_the_members_own_cycle) {
    MemberSearchModel blacklisted = zhao();
    // This member is tested with a labelled analysis, which shows that the blacklist beats the
    // label and does not just fill an empty corner.
    blacklisted.joinBlacklist = 1;
    CustomerOperationDetail potential = detailWith({});
    potential.isPotential = true;
    potential.lifeCycle = 3;
    // The same text as the member's own cycle. The expected tag is different from both, so neither
    // the label nor the fallback can pass for it.
    potential.lifeCycleLabel = u"活跃客"_s;
    CustomerOperationDetail labelled = detailWith({});
    labelled.lifeCycle = 4;
    labelled.lifeCycleLabel = u"  忠诚客  "_s;
    CustomerOperationDetail blank = detailWith({});
    // A lifecycle number without a label gives no tag of its own, so the member's cycle text
    // shows.
    blank.lifeCycle = 9;
    MemberSearchModel noCycle = zhao();
    noCycle.memberCycleText.clear();
    const struct {
        const char* what;
        MemberSearchModel member;
        std::optional<CustomerOperationDetail> detail;
        QString tag;
    } cases[] = {
        {"blacklisted", blacklisted, labelled, t().customer.memberInfoCard.blacklistTag},
        {"potential wins over the label", zhao(), potential, t().customer.customerDetail.customer360.lifecycleStages.potential},
        {"the label, trimmed", zhao(), labelled, u"忠诚客"_s},
        {"a blank label: the member's cycle", zhao(), blank, u"活跃客"_s},
        {"no analysis: the member's cycle", zhao(), std::nullopt, u"活跃客"_s},
        {"nothing at all", noCycle, std::nullopt, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answerDetail(c.detail.value_or(CustomerOperationDetail{}), c.detail ? 0 : 500);
        MemberInfoCard* shown = card({.member = c.member});
        // Until the analysis is in, the card may show the member's cycle text, so the tag is
        // waited for and not read once.
        EXPECT_TRUE(test::waitFor([&] { return shown->cornerTag() == c.tag; })) << shown->cornerTag().toStdString();
    }
}

// The limits come to 60, 132 and 166. Without canBalance the 72 of one button is free again (60 +
// 72 = 132). With the sale buttons hidden the whole 136 is free, but 88 is taken in place of 58:
// 60 + 136 - 30 = 166.
TEST_F(MemberCardTest, the_name_has_the_room_the_buttons_and_the_level_tag_leave) {
    MemberSearchModel noBalance = zhao();
    noBalance.canBalance = false;
    const struct {
        MemberSearchModel member;
        bool hide;
        int limit;
    } cases[] = {
        {zhao(), false, 344 - (64 + 72) - 76 - 6 - 58 - 8},
        {noBalance, false, 344 - 64 - 76 - 6 - 58 - 8},
        {zhao(), true, 344 - 76 - 6 - 88 - 8},
    };
    for (const auto& c : cases) {
        MemberInfoCard* shown = card({.member = c.member, .width = 344, .hideSaleButtons = c.hide});
        EXPECT_EQ(shown->nameLimit(), c.limit);
    }
    MemberSearchModel longName = zhao();
    longName.name = u"欧阳一二三四五六七八九"_s;
    MemberInfoCard* shown = card({.member = longName, .width = 344});
    // The same member flags and width as the first case, so the limit is 60 here and the long name
    // fills it exactly.
    ASSERT_TRUE(shown->nameLabel());
    EXPECT_EQ(shown->nameLabel()->width(), shown->nameLimit()) << "a name over its room is held to it";
    MemberSearchModel nameless = zhao();
    // Spaces alone count as no name. With the nickname empty too, the card makes no name label at
    // all.
    nameless.name = u"  "_s;
    nameless.nickname.clear();
    EXPECT_EQ(card({.member = nameless})->nameLabel(), nullptr) << "no name, no gap";
}

// The tiles run balance, credit, coupon, card, gift card, which is not the order of EquityType.
// The tile's position must therefore never be used as the kind: the first tile is balance, whose
// index is 5.
TEST_F(MemberCardTest, five_assets_in_their_order_report_their_kind_and_the_gift_card_does_nothing) {
    QList<EquityType> tapped;
    CustomerOperationDetail withBalance = detailWith({});
    // Different from the member's own 12.5, so the first tile tells which of the two sources it
    // shows.
    withBalance.balance = 99.5;
    answerDetail(withBalance);
    MemberInfoCard* shown = card({.member = zhao(), .onAsset = [&](EquityType k) { tapped << k; }, .alwaysShowAssets = true});
    ASSERT_EQ(shown->assetTiles().size(), 5);
    const auto& a = t().customer.memberInfoCard.assets;
    const QStringList captions = {a.balance, a.credit, a.coupon, a.card, a.giftCard};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(shown->assetTiles()[i]->findChild<KeloElidedLabel*>()->text(), captions[i]);
        test::tap(shown->assetTiles()[i]);
    }
    // Five taps and four reports: the gift card tile takes its tap without calling onAsset.
    EXPECT_EQ(tapped, (QList<EquityType>{EquityType::balance, EquityType::credit, EquityType::coupon, EquityType::card}));
    // The analysis' balance once it is there, the member's before.
    EXPECT_TRUE(test::waitFor([&] { return shown->assetTiles()[0]->findChild<QLabel*>()->text() == u"99.5"_s; }));
    EXPECT_EQ(shown->assetTiles()[4]->findChild<QLabel*>()->text(), u"4"_s);
    // Screens branch on these numbers. Checking the first and the last catches a kind put in
    // before, between or after them, as long as balance is no longer 5 or level no longer 0.
    EXPECT_EQ(int(EquityType::level), 0);
    EXPECT_EQ(int(EquityType::balance), 5);
}

// A card with followHolder takes its member from the holder its route belongs to, here the sale.
// It starts without a member, since the sale has none yet.
TEST_F(MemberCardTest, a_card_on_its_holder_follows_its_member_alone_and_tells_of_asset_changes) {
    int changes = 0;
    MemberInfoCard* shown = card({.fromPath = u"/checkstand/menu"_s, .followHolder = true,
                                  .onMemberAssetsChanged = [&] { ++changes; }});
    EXPECT_EQ(shown->member().id, 0);
    // builds() counts how often the card was built, so an equal count later proves that a change
    // did not touch it.
    const int built = shown->builds();
    // The bag changes a hundred times: the card stays as it is.
    for (int i = 0; i < 100; ++i) {
        // The cart count really changes on each turn, so the card has to compare what concerns it
        // and cannot just ignore equal signals.
        sale->cartCount = i;
        emit sale->changed();
    }
    EXPECT_EQ(shown->builds(), built);
    const struct {
        const char* what;
        MemberSearchModel next;
        int told;
    } steps[] = {
        {"attached to an empty sale", zhao(), 0},
        {"the same figures", zhao(), 0},
        {"its balance changed", [] { MemberSearchModel m = zhao(); m.balance = 50; return m; }(), 1},
        {"another member", [] { MemberSearchModel m = zhao(); m.id = 62; return m; }(), 1},
        {"cleared", pureMemberInfo(), 0},
    };
    // Each step starts from the member the step before left, so their order matters. A change is
    // told when a member was there and is there afterwards with other figures or another id: 12.5
    // to 50 is told, and so is 61 to 62. Going from none to 61, or from 62 to none, is not.
    for (const auto& s : steps) {
        changes = 0;
        sale->selectedMemberInfo = s.next;
        emit sale->changed();
        EXPECT_EQ(changes, s.told) << s.what;
        EXPECT_EQ(shown->member().id, s.next.id) << s.what;
    }
    // Only its route's member: the customer page's leaves a sale card alone.
    const int before = shown->builds();
    answerDetail(detailWith({}));
    // The customer page's search finds a member too, but the card's route is the menu, so it must
    // not rebuild for it. The search is awaited before the count is compared, or the check would
    // pass simply because nothing had happened yet.
    backend.addRule({.path = u"api/store/v1/assistant/member/assistantMember"_s, .body = envelope(zhao().toJson())});
    (void)test::OutcomeWait().awaitOutcome(scope.read(customerInfoRpProvider)->memberSearch(u"13800006161"_s));
    EXPECT_EQ(shown->builds(), before);
}

// The card page's card on the customer page's member, its last watcher
// (the customer page went first, as when the window closes): its going
// empties the member, and the half-gone card does not build itself again.
TEST_F(MemberCardTest, the_last_card_on_the_customer_pages_member_goes_without_building_again) {
    backend.addRule({.path = u"api/store/v1/assistant/member/assistantMember"_s, .body = envelope(zhao().toJson())});
    CustomerInfoRp* page = scope.read(customerInfoRpProvider);
    // A QPointer, because the test deletes the card itself further down.
    QPointer<MemberInfoCard> shown = card({.fromPath = u"/customer/manage"_s, .followHolder = true});
    (void)test::OutcomeWait().awaitOutcome(page->memberSearch(u"13800006161"_s));
    ASSERT_EQ(shown->member().id, zhao().id);
    // The card is the only holder left, so deleting it is what empties the page's member. With a
    // second holder the case would not arise.
    ASSERT_EQ(page->holders(), 1);
    // Its button had the focus: a row built into the card as it goes ends the process.
    shown->memberCardButton()->setFocus();
    // Deleted on the spot and not with deleteLater(), so the member is emptied while the card's
    // destructor is still running, the very moment this test is about.
    delete shown.data();
    EXPECT_EQ(page->member().id, 0);
    EXPECT_EQ(page->holders(), 0);
}

TEST_F(MemberCardTest, at_the_bag_the_favourite_goods_put_in_the_bag_is_no_longer_offered) {
    answerDetail(detailWith({favouriteAction(5)}));
    // Set before the card is built, so the card finds its member at once and no signal is needed.
    sale->selectedMemberInfo = zhao();
    // As the bag places it: folded, without the handle.
    MemberInfoCard* shown = card({.showAssets = false, .fromPath = u"/checkstand/menu"_s, .followHolder = true,
                                  .showStrategy = true, .strategyScene = CustomerStrategyScene::shoppingBag});
    ASSERT_TRUE(test::waitFor([&] { return shown->strategyStrip() != nullptr; }));
    EXPECT_EQ(shown->targetHeight(), MemberInfoCard::strategyBase + MemberInfoCard::strategyLine);
    const int built = shown->builds();
    // Other goods leave the card as it is, however often the bag changes.
    sale->shoppingBagList = {bag_test::line(9, u"可乐"_s, 5, 1)};
    for (int i = 0; i < 100; ++i) emit sale->changed();
    EXPECT_EQ(shown->builds(), built);
    ASSERT_TRUE(shown->strategyStrip());
    // The favourite goods in the bag: its row goes, the card folds to the member row.
    sale->shoppingBagList << bag_test::line(5, u"拿铁"_s, 18, 1);
    emit sale->changed();
    // With its last row gone the strip itself is removed, not left empty, so strategyStrip() has
    // to be asked for again after a change. The card reacts within the signal, which is why
    // nothing is waited for.
    EXPECT_EQ(shown->strategyStrip(), nullptr);
    EXPECT_EQ(shown->targetHeight(), MemberInfoCard::foldedHeight);
    // Taken out again, it is offered again.
    sale->shoppingBagList.removeLast();
    emit sale->changed();
    ASSERT_TRUE(shown->strategyStrip());
    EXPECT_EQ(shown->targetHeight(), MemberInfoCard::strategyBase + MemberInfoCard::strategyLine);
}

// On the menu the buttons work without any permission, and the reservation settlement has none of
// them. The customer page shows them either way, but a tap without the permission only brings the
// notice.
TEST_F(MemberCardTest, the_sale_buttons_follow_the_screen_and_on_the_customer_page_the_permissions) {
    auto perms = scope.read(accountPermRpProvider);
    // Starts from no permissions, so what the fixture grants cannot make a case pass.
    perms->setState({});
    const struct {
        const char* what;
        QString route;
        QStringList permissions;
        bool shown;
        bool usable;
    } cases[] = {
        {"the menu", u"/checkstand/menu"_s, {}, true, true},
        {"the reservation settlement", u"/settlement-reserve-order"_s, {}, false, false},
        {"the customer page without permission", u"/customer/manage"_s, {}, true, false},
        {"the customer page with both", u"/customer/manage"_s,
         {u"CheckstandCustomer.stored"_s, u"CheckstandCustomer.memberCard"_s}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        perms->setState(c.permissions);
        // A notice left by the case before would otherwise be read as this one's.
        navigator->overlay()->hideToast();
        MemberInfoCard* shown = card({.member = zhao(), .fromPath = c.route});
        ASSERT_EQ(shown->topUpButton() != nullptr, c.shown);
        ASSERT_EQ(shown->memberCardButton() != nullptr, c.shown);
        // No button to tap here, so the case's usable value does not count.
        if (!c.shown) continue;
        messages.clear();
        test::tap(shown->topUpButton());
        EXPECT_EQ(toast(), c.usable ? QString() : t().customer.memberInfoCard.noPermission);
    }
}

// The top-up and the balance reminder differ in their action code alone, so it is the code that
// decides whether there is something to confirm.
TEST_F(MemberCardTest, a_strategy_row_opens_its_confirmation_with_the_actions_own_buttons) {
    const struct {
        const char* what;
        CustomerRecommendedAction action;
        QString cancel;
        QString confirm;  // empty: none
    } cases[] = {
        {"a top-up", topUpAction(u"new_stored_value_hint"_s), t().common.cancel, t().customer.memberInfoCard.strategy.recharge},
        {"a favourite", favouriteAction(5), t().common.cancel, t().customer.memberInfoCard.strategy.addGoods},
        {"a balance reminder", topUpAction(u"balance_reminder"_s), t().common.close, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        answerDetail(detailWith({c.action}));
        MemberInfoCard* shown = card({.member = zhao(), .showStrategy = true});
        // The strip comes with the analysis, so rows() can only be read once the strip is there
        // and has a row.
        ASSERT_TRUE(test::waitFor([&] { return shown->strategyStrip() && !shown->strategyStrip()->rows().isEmpty(); }));
        test::tap(shown->strategyStrip()->rows().first());
        // The this-> is required: the new variable is already in scope in its own initializer and
        // would hide the fixture's function of the same name.
        auto* dialog = this->dialog<CustomerStrategyActionDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->size(), QSize(CustomerStrategyActionDialog::kWidth, CustomerStrategyActionDialog::kHeight));
        EXPECT_FALSE(dialog->sentence().isEmpty());
        EXPECT_EQ(dialog->footer()->cancelButton()->text(), c.cancel);
        if (c.confirm.isEmpty()) {
            // A dialog without a confirm may lack the button or keep it hidden; both are accepted.
            EXPECT_TRUE(!dialog->footer()->confirmButton() || !dialog->footer()->confirmButton()->isVisible());
        } else {
            ASSERT_TRUE(dialog->footer()->confirmButton());
            EXPECT_EQ(dialog->footer()->confirmButton()->text(), c.confirm);
        }
        test::tap(dialog->footer()->cancelButton());
        // The dialog has to be gone before the next case, which would otherwise find this one and
        // check the wrong buttons.
        EXPECT_TRUE(test::waitFor([&] { return this->dialog<CustomerStrategyActionDialog>() == nullptr; }));
    }
}

// The analysis read again (a remark added, a coupon sent elsewhere) while a
// strategy row is pressed: the row that reads the same stays under the
// finger and the press opens its confirmation.
TEST_F(MemberCardTest, a_strategy_row_held_across_the_analysis_read_again_is_one_tap) {
    answerDetail(detailWith({topUpAction(u"new_stored_value_hint"_s), favouriteAction(5)}));
    MemberInfoCard* shown = card({.member = zhao(), .showStrategy = true});
    ASSERT_TRUE(test::waitFor([&] { return shown->strategyStrip() && shown->strategyStrip()->rows().size() == 2; }));
    const QPointer<KeloTapArea> row = shown->strategyStrip()->rows().first();
    CustomerAnalysisStore* store = scope.read(customerAnalysisProvider);
    // The store's entry for the analysis the card shows. Invalidating it below makes the card's
    // own data be read again.
    const auto entry = store->operationDetail(zhao().id, 1);
    // The entry already has a value, so hasValue() alone would end the wait at once. Only a higher
    // fetch count shows that the second read took place.
    const int before = entry->fetches();
    const auto pressed = test::pressAcross(row.data(), [&] { store->invalidateOperationDetail(zhao().id, 1); },
                                           [&] { return entry->fetches() > before && entry->hasValue(); });
    EXPECT_TRUE(pressed.kept) << "the strategy row was made anew";
    EXPECT_EQ(pressed.taps, 1);
    // The very same object and not just an equal row: a new widget under the finger would lose the
    // press.
    EXPECT_EQ(shown->strategyStrip()->rows().first(), row.data());
    EXPECT_NE(this->dialog<CustomerStrategyActionDialog>(), nullptr);
}

// The strategy rows coming with an answer while the member's level tag is
// pressed: the member row stays under the finger and the press lands; a
// language switch then sets the card's texts on the rows there are.
TEST_F(MemberCardTest, the_member_row_held_while_the_strategy_rows_come_is_one_tap_and_follows_the_language) {
    int levels = 0;
    MemberInfoCard* shown = card({.member = zhao(),
                                  .showAssets = true,
                                  .onAsset = [&](EquityType k) {
                                      if (k == EquityType::level) ++levels;
                                  },
                                  .showStrategy = true});
    CustomerAnalysisStore* store = scope.read(customerAnalysisProvider);
    const auto entry = store->operationDetail(zhao().id, 1);
    // The first, empty answer must have arrived before the rule changes. Otherwise the strip could
    // come with the first read, and the press would not be held across its arrival.
    ASSERT_TRUE(test::waitFor([&] { return entry->hasValue() && !entry->isLoading(); }));
    ASSERT_EQ(shown->strategyStrip(), nullptr);
    QPointer<KeloTapArea> level = shown->findChild<KeloTapArea*>(u"memberCardLevel"_s);
    ASSERT_TRUE(level);
    answerDetail(detailWith({topUpAction(u"new_stored_value_hint"_s)}));
    const int before = entry->fetches();
    const auto pressed = test::pressAcross(level.data(), [&] { store->invalidateOperationDetail(zhao().id, 1); },
                                           [&] { return entry->fetches() > before && shown->strategyStrip(); });
    EXPECT_TRUE(pressed.kept) << "the member row was made anew";
    EXPECT_EQ(pressed.taps, 1);
    // The press also reached onAsset as the level kind, once.
    EXPECT_EQ(levels, 1);
    ASSERT_TRUE(shown->strategyStrip());

    QPointer<QWidget> row = shown->findChild<QWidget*>(u"memberCardRow"_s);
    // Switches the language on the living card: the texts must change while the level tag and the
    // member row stay the same objects.
    LocaleSettings::instance().setLocale(AppLocale::en);
    test::settleInput();
    EXPECT_EQ(shown->findChild<KeloTapArea*>(u"memberCardLevel"_s), level.data()) << "the level tag is kept";
    EXPECT_EQ(shown->findChild<QWidget*>(u"memberCardRow"_s), row.data()) << "the member row is kept";
    auto* open = shown->findChild<KeloButton*>(u"memberCardNewCard"_s);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->text(), u"New Card"_s);
    auto* topUp = shown->findChild<KeloButton*>(u"memberCardTopUp"_s);
    ASSERT_TRUE(topUp);
    EXPECT_EQ(topUp->text(), u"Top Up"_s);
}

// Puts the card in its typical states for pictures in both languages. The settled height is waited
// for first, so that no picture catches the card halfway through its animation.
TEST_F(MemberCardTest, screenshots) {
    MemberSearchModel blacklisted = zhao();
    blacklisted.joinBlacklist = 1;
    blacklisted.name = u"钱多多多多多多多多多"_s;
    const struct {
        const char* name;
        MemberInfoCardSpec spec;
        CustomerOperationDetail detail;
    } shots[] = {
        {"member_card_empty", {.member = pureMemberInfo(), .showAssets = false}, detailWith({})},
        {"member_card_expanded_toggle", {.member = zhao(), .showAssets = true, .showExpandArrow = true}, detailWith({})},
        {"member_card_blacklisted_folded", {.member = blacklisted, .showAssets = false}, detailWith({})},
        {"member_card_strategies",
         {.member = zhao(), .showStrategy = true, .alwaysShowAssets = true},
         detailWith({topUpAction(u"new_stored_value_hint"_s), favouriteAction(5)})},
        {"member_card_bag_remark",
         {.member = zhao(), .showStrategy = true, .strategyScene = CustomerStrategyScene::shoppingBag},
         detailWith({topUpAction(u"new_stored_value_hint"_s)}, u"爱喝冰的，少糖"_s)},
        // As the table's screen and the checkout place it.
        {"member_card_desk",
         {.member = zhao(), .width = 336, .showStrategy = true, .strategyScene = CustomerStrategyScene::deskDetail},
         detailWith({favouriteAction(5)}, u"爱喝冰的，少糖"_s)},
        {"member_card_settlement",
         {.member = zhao(), .width = 344, .radius = 0, .showStrategy = true,
          .strategyScene = CustomerStrategyScene::settlement, .alwaysShowAssets = true},
         detailWith({topUpAction(u"active_stored_value_main"_s)})},
    };
    for (const auto& s : shots) {
        inBothLanguages(QString::fromLatin1(s.name), [&] {
            // Answered and built again on each run of the block, so that each picture starts from
            // a new card.
            answerDetail(s.detail);
            MemberInfoCard* shown = card(s.spec);
            test::waitFor([&] { return shown->height() == shown->targetHeight() && shown->targetHeight() > 0; });
            test::spin(std::chrono::milliseconds(350));
        });
    }
    inBothLanguages(u"member_card_strategy_dialog"_s, [&] {
        // The block leaves its dialog open for the picture, so the next run finds it still there
        // and has to close it before opening its own. The last one is closed after the block.
        if (auto* open = this->dialog<CustomerStrategyActionDialog>()) KeloNavigator::pop(open);
        test::flushDeletes();
        answerDetail(detailWith({topUpAction(u"new_stored_value_hint"_s)}));
        MemberInfoCard* shown = card({.member = zhao(), .showStrategy = true});
        ASSERT_TRUE(test::waitFor([&] { return shown->strategyStrip() && !shown->strategyStrip()->rows().isEmpty(); }));
        test::tap(shown->strategyStrip()->rows().first());
        ASSERT_TRUE(this->dialog<CustomerStrategyActionDialog>());
    });
    if (auto* open = this->dialog<CustomerStrategyActionDialog>()) KeloNavigator::pop(open);
    test::flushDeletes();
    // The bag's remark row offers adding a remark.
    inBothLanguages(u"member_card_remark_dialog"_s, [&] {
        if (auto* open = this->dialog<CustomerRemarkActionDialog>()) KeloNavigator::pop(open);
        test::flushDeletes();
        answerDetail(detailWith({}, u"爱喝冰的，少糖"_s));
        // The remark row takes a tap only when there is something to open the remarks with, so a
        // callback is given although it does nothing.
        MemberInfoCard* shown = card({.member = zhao(), .onRemark = [](qint64) {}, .showStrategy = true,
                                      .strategyScene = CustomerStrategyScene::shoppingBag});
        ASSERT_TRUE(test::waitFor([&] { return shown->strategyStrip() && !shown->strategyStrip()->rows().isEmpty(); }));
        test::tap(shown->strategyStrip()->rows().first());
        ASSERT_TRUE(test::waitFor([&] { return this->dialog<CustomerRemarkActionDialog>() != nullptr; }));
    });
}

}  // namespace member_info_card_test
