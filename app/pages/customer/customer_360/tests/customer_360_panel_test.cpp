// The customer 360 panel against the fixture back-end: one shared fetch per
// member and scene, the arrangement of the cards in both modes (two rows from
// 600 wide), the pending, error and retry paths, the tags card's states, the
// remark that refreshes the drawer's analysis, the panel in the member drawer,
// and the screens in both languages.
#include "pages/checkstand/components/tests/bag_test_support.h"
#include "support/clock_guard.h"
#include "pages/checkstand/models/cart_list_model.h"
#include "pages/checkstand/models/goods_list_models.h"
#include "pages/customer/customer_360/customer_360_panel.h"
#include "pages/customer/customer_360/customer_lifecycle_diagram.h"
#include "pages/customer/customer_360/customer_strategy_card.h"
#include "widgets/common/kelo_label.h"
#include "widgets/common/kelo_popup.h"
#include "pages/customer/member_info/customer_remark_dialog.h"
#include "pages/customer/member_lookup/member_drawer.h"
#include "provider/app_wide/app_state_providers.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_scaffold.h"
#include "widgets/common/kelo_tap_area.h"
#include "support/cashier.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace c360_panel_test {

// Drives the customer 360 panel, its cards and the member drawer against a fixture back-end that
// answers by path. A test registers its answers first, then builds the panel, waits until the
// analysis and the tags have both finished, and only then reads widgets or counts requests. The
// tests of a repeated fetch hold QPointers, which turn null when a widget is deleted, to tell a
// card updated in place from one built again. Others build the operation content, the tags card or
// the strategy card directly, where the fetch of the panel does not matter. The clock is held at
// one moment, so that the day counts stay the same.
const QString kDetailPath = u"api/member/v1/operation/customerOperationDetail"_s;
const QString kTagsPath = u"api/member/v1/member/detail"_s;
// Half a minute into the 1st, as the analysis was worked out: the days since
// a stage began count back over the month's turn.
const QDate kPanelToday(2026, 3, 1);
const QDateTime kPanelNow(kPanelToday, QTime(0, 0, 30));

// Wraps data in the envelope of a successful answer. Code 0 alone is not enough for the panel: the
// same envelope with null as its data counts as an error.
Json ok(const Json& data) { return Json::object({{"code", 0}, {"msg", ""}, {"data", data}}); }

// Only the type, the code, the text and the goods tell the actions apart; the other figures are
// the same for each. A goodsId of 0 stands for an action not tied to goods, while the favourite
// drink passes 7, which the strategy card compares with the bag.
CustomerRecommendedAction recommended(const char* type, const char* code, const char* content, qint64 goodsId = 0) {
    CustomerRecommendedAction a;
    a.actionType = QString::fromLatin1(type);
    a.actionCode = QString::fromLatin1(code);
    a.content = QString::fromUtf8(content);
    a.goodsId = goodsId;
    a.goodsName = u"珍珠奶茶"_s;
    a.currentDays = 3;
    a.storedValueTier = u"main"_s;
    a.monthlyConsume = 80;
    a.balance = 50;
    return a;
}

// A complete analysis that brings out the full set of cards. Tests copy it and change single
// fields, so that a difference on the screen comes from those fields alone. It holds one action of
// each type used here: stored value, hint and coupon.
CustomerOperationDetail readyDetail(int entries = 3) {
    CustomerOperationDetail d;
    d.memberId = 88;
    d.lifeCycle = 3;
    d.lifeCycleLabel = u"活跃客"_s;
    d.lifeCycleRatio = 23.5;
    // Twelve days before 1 March is 17 February, so the count has to cross the end of the month.
    d.lifeCycleTime = kPanelToday.addDays(-12).toString(Qt::ISODate);
    d.rDays = 3;
    d.fCount = 6;
    d.mAmount = 368.5;
    d.rLevel = 2;
    d.fLevel = 3;
    d.mLevel = 4;
    d.rScore = 80;
    d.fScore = 60;
    d.mScore = 70;
    d.rfmScore = 72;
    d.rfmGradeLabel = u"重要客户"_s;
    d.rfmPercentile = 18;
    d.historyClv = 1280;
    d.predictedClv = 960;
    d.totalClv = 2240;
    d.orderIncome90 = 368.5;
    d.orderCount90 = 6;
    d.retentionMonths = 8;
    d.firstVisitTime = kPanelToday.addDays(-200).toString(Qt::ISODate);
    d.matrixFeature = u"高价值活跃客户"_s;
    d.matrixStrategy = u"保持互动，推荐新品"_s;
    // The flag goes together with the remark below. Only a remark with real text counts when the
    // cards are arranged; one of spaces is treated as none.
    d.hasRemark = true;
    CustomerOperationRemark r;
    r.id = 1;
    r.memberId = 88;
    r.remark = u"喜欢少糖"_s;
    d.latestRemark = r;
    d.recommendedActions = {recommended("stored_value", "active_stored_value_main", "推荐储值主力档"),
                            recommended("hint", "favorite_product", "再来一杯珍珠奶茶", 7),
                            recommended("coupon", "smart_coupon", "发一张满30减5\n提升复购")};
    d.calculatedAt = u"2026-03-01 00:00:00"_s;
    // Without this the content opens with the pending card in place of the summary.
    d.operationReady = true;
    const int stages[] = {3, 1, 0, 2, 5, 6};
    // The newest entry comes first and is the only one marked as latest. Each further one lies 20
    // days earlier: entry 0 is 12 days back, entry 1 is 32 days back, on 28 January. The remainder
    // keeps the index inside the six stages when more entries are asked for.
    for (int i = 0; i < entries; ++i) {
        CustomerLifecycleLog l;
        l.toLifeCycle = stages[i % 6];
        l.changeTime = kPanelToday.addDays(-12 - 20 * i).toString(Qt::ISODate);
        l.isLatest = i == 0;
        d.lifecycleLogs << l;
    }
    return d;
}

// Builds the answer of the member detail with the given number of tag groups and tags in each. Tag
// ids are the group times 100 plus the position, so they stay distinct up to 100 tags in a group.
// The key of the list is spelled like the field of the model that reads it.
Json tagsJson(int groups, int perGroup) {
    Json::Array list;
    for (int g = 0; g < groups; ++g) {
        Json::Array labels;
        for (int i = 0; i < perGroup; ++i)
            labels.push_back(Json::object({{"id", g * 100 + i}, {"name", QString(u"标签"_s + QString::number(i))}}));
        list.push_back(Json::object({{"id", g}, {"name", g == 0 ? u"消费偏好"_s : QString(u"分组"_s + QString::number(g))}, {"label", Json(labels)}}));
    }
    return Json::object({{"registrationMonths", 7}, {"behaviorDiyLacels", Json(list)}});
}

// Adds to the bag screens' fixture what a panel needs: a held clock, answers for the settings, the
// cart and the goods, and a member with a name. The two fetches under test have no answer until a
// test calls answer().
class PanelTest : public bag_test::BagScreenTest {
protected:
    // As a member it is set up before SetUp runs and stays until the fixture is destroyed, so
    // everything built in a test sees the same day as the detail's dates.
    const test::ClockGuard clock{kPanelNow};
    // The base class goes first, since the back-end used in the next lines belongs to it. The
    // member's name matters too: without one the panel would also ask for the brand's nickname.
    void SetUp() override {
        BagScreenTest::SetUp();
        backend.addRule({.path = u"api/member/v1/behaviorLabel/brandMemberBehaviorSettingsGet"_s,
                         .body = ok(Json::object({{"lifeCycleLoyal", 4}, {"lifeCycleInactive", 30}, {"lifeCycleLoss", 60}}))});
        backend.addRule({.path = u"api/member/v1/member/CustomerSegmentationGetSetting"_s, .body = ok(Json::object())});
        backend.addRule({.path = u"api/store/v1/assistant/cart/get-list-post"_s, .body = ok(CartListModel::empty().toJson())});
        backend.addRule({.path = u"api/store/v1/assistant/goods/get-list"_s, .body = ok(GoodsAndCateModel{}.toJson())});
        member = pureMemberInfo();
        member.id = 88;
        member.name = u"王小明"_s;
        member.canBalance = true;
    }
    // Must come before the panel is built, which fetches at once. A rule added later for the same
    // path takes over from an earlier one; tests use that to change the answer between two reads.
    void answer(const CustomerOperationDetail& d, const Json& tags = tagsJson(2, 3)) {
        backend.addRule({.path = kDetailPath, .body = ok(d.toJson())});
        backend.addRule({.path = kTagsPath, .body = ok(tags)});
    }
    // Compares the end of the path, so whatever stands before it does not matter. Without a scene
    // it counts the requests of all scenes; with one, only those that carry it in the query.
    int requestsTo(const QString& path, std::optional<qint64> scene = std::nullopt) const {
        int n = 0;
        for (const auto& r : backend.requests())
            if (r.path.endsWith(path) && (!scene || r.queryValue(u"scene") == QString::number(*scene))) ++n;
        return n;
    }
    // The height is fixed at 700, which the compact analysis exceeds, so that the panel has
    // something to scroll. Scene 0 goes with the adaptive mode and scene 1 with the compact one
    // throughout these tests.
    Customer360Panel* panel(qint64 scene, Customer360PanelMode mode, int width = 400) {
        auto* p = new Customer360Panel({.member = member, .scene = scene, .mode = mode}, host);
        p->setFixedSize(width, 700);
        place(p, true);
        return p;
    }
    // True once neither fetch is running, also when one ended in an error. A test that needs a
    // value has to check for it separately.
    static bool loaded(Customer360Panel* p) {
        return p->operationDetail() && !p->operationDetail()->isLoading() && p->tagDetail() && !p->tagDetail()->isLoading();
    }
    // The names of the cards in their order, or an empty list while there is no operation content,
    // as after a failed analysis.
    static QStringList cards(Customer360Panel* p) {
        auto* content = p->content()->findChild<Customer360OperationContent*>();
        return content ? content->cardNames() : QStringList{};
    }
    MemberSearchModel member;
};

// Two views share member and scene, the third has the same member in another scene. The analysis
// is fetched once for each scene, but the tags only once for all three, since they do not depend
// on the scene.
TEST_F(PanelTest, views_of_one_member_and_scene_share_one_fetch_and_a_closed_one_fetches_again) {
    answer(readyDetail());
    auto* a = panel(1, Customer360PanelMode::compact);
    auto* b = panel(1, Customer360PanelMode::compact);
    auto* c = panel(0, Customer360PanelMode::adaptive);
    ASSERT_TRUE(test::waitFor([&] { return loaded(a) && loaded(b) && loaded(c); }));
    EXPECT_EQ(requestsTo(kDetailPath, 1), 1);
    EXPECT_EQ(requestsTo(kDetailPath, 0), 1);
    EXPECT_EQ(requestsTo(kTagsPath), 1);
    // All the views have to go. As long as one of them watches the shared answer, a new view would
    // be given that answer and the count would stay at 1.
    delete a;
    delete b;
    delete c;
    auto* again = panel(1, Customer360PanelMode::compact);
    ASSERT_TRUE(test::waitFor([&] { return loaded(again); }));
    EXPECT_EQ(requestsTo(kDetailPath, 1), 2) << "no view watched it: fetched again";
}

TEST_F(PanelTest, an_answer_without_data_is_an_error_with_a_retry_and_the_tags_still_show) {
    answer(readyDetail());
    // Added after the good answer and limited to one use, this one serves the first fetch and is
    // then spent. The retry meets the good answer registered before it.
    backend.addRule({.path = kDetailPath, .body = Json::object({{"code", 0}, {"msg", ""}, {"data", nullptr}}), .times = 1});
    auto* p = panel(1, Customer360PanelMode::compact);
    ASSERT_TRUE(test::waitFor([&] { return loaded(p); }));
    EXPECT_TRUE(p->operationDetail()->hasError());
    auto* error = p->content()->findChild<Customer360InlineError*>();
    ASSERT_TRUE(error);
    // Each fetch fails on its own: the two tag groups are there beside the error of the analysis.
    EXPECT_TRUE(p->content()->findChild<CustomerTagsCard*>()->nameCells().size() == 2);
    test::tap(error->retryButton());
    ASSERT_TRUE(test::waitFor([&] { return p->operationDetail()->hasValue(); }));
    EXPECT_EQ(requestsTo(kDetailPath), 2);
    EXPECT_EQ(requestsTo(kTagsPath), 1) << "a retry refetches only what failed";
    EXPECT_EQ(cards(p), (QStringList{u"summary"_s, u"strategy"_s, u"rfm"_s, u"lifecycle"_s}));
}

// The panel keeps its content across answers: the tags fetched again keep
// the operation cards and the place the cashier scrolled to, and an answer
// that brings the same analysis keeps its cards too.
TEST_F(PanelTest, tags_fetched_again_keep_the_analysis_cards_and_the_scroll) {
    answer(readyDetail());
    auto* p = panel(1, Customer360PanelMode::compact);
    ASSERT_TRUE(test::waitFor([&] { return loaded(p); }));
    test::settleInput();
    // A plain pointer could not show that the widget was deleted. The QPointer does, and comparing
    // its address with the present content also reveals a replacement.
    QPointer<QWidget> content = p->content();
    QPointer<CustomerStrategyCard> strategy = p->content()->findChild<CustomerStrategyCard*>();
    ASSERT_TRUE(strategy);
    QScrollBar* bar = p->findChild<QScrollArea*>()->verticalScrollBar();
    // A scroll bar limits its value to its maximum. With less room than 120 the position could not
    // be reached, and the checks below would say nothing about keeping it.
    ASSERT_GT(bar->maximum(), 120) << "the compact analysis is taller than the panel";
    // Counted before the retry, because the earlier value may still be there when the wait begins.
    // Only a new request together with a value shows that the second answer has come.
    const int tagsAsked = requestsTo(kTagsPath);
    const auto scrolled = test::scrollThenReload(bar, 120, [&] { p->retryTags(); }, [&] {
        return requestsTo(kTagsPath) > tagsAsked && p->tagDetail()->hasValue();
    });
    EXPECT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.before, 120);
    EXPECT_EQ(scrolled.after, 120) << "the scroll stays where the cashier left it";
    EXPECT_EQ(p->content(), content.data());
    EXPECT_TRUE(strategy) << "the analysis cards stay while only the tags were fetched";
    EXPECT_EQ(p->content()->findChild<CustomerTagsCard*>()->nameCells().size(), 2);

    // The same for the analysis: here too the wait needs a request beyond those counted so far,
    // not merely a value.
    const int asked = requestsTo(kDetailPath);
    p->retryOperation();
    ASSERT_TRUE(test::waitFor([&] { return requestsTo(kDetailPath) > asked && p->operationDetail()->hasValue(); }));
    test::settleInput();
    EXPECT_EQ(p->content(), content.data()) << "the content stays across the analysis fetched again";
    EXPECT_EQ(cards(p), (QStringList{u"summary"_s, u"strategy"_s, u"rfm"_s, u"lifecycle"_s}));
}

// The analysis read again (after a remark, an asset change, a strategy
// action): the cards stay, marked as loading while the read runs, the scroll
// stays, a new remark is set on the strategy card in place and a press held
// on a card's link across the answer ends as its one tap.
TEST_F(PanelTest, a_reread_keeps_the_cards_marked_loading_with_the_scroll_and_a_held_press) {
    answer(readyDetail());
    auto* p = panel(1, Customer360PanelMode::compact);
    ASSERT_TRUE(test::waitFor([&] { return loaded(p); }));
    test::settleInput();
    const QPointer<Customer360OperationContent> content = p->content()->findChild<Customer360OperationContent*>();
    const QPointer<CustomerStrategyCard> strategy = p->content()->findChild<CustomerStrategyCard*>();
    ASSERT_TRUE(content && strategy);
    // Remembers the widgets that exist now, so that gone() can later tell how many of them were
    // deleted by the new answer.
    const test::HeldWidgets held(content);
    // Only the remark differs from the first answer, so the strategy card is the one card with
    // something new to show. It is registered after the first load and therefore seen only by the
    // repeated read.
    CustomerOperationDetail changed = readyDetail();
    changed.latestRemark->remark = u"不要冰"_s;
    backend.addRule({.path = kDetailPath, .body = ok(changed.toJson())});
    QScrollBar* bar = p->findChild<QScrollArea*>()->verticalScrollBar();
    // Noted inside the step that starts the read and checked afterwards, since the mark is hidden
    // again as soon as the answer is in.
    bool markedLoading = false;
    const auto scrolled = test::scrollThenReload(bar, 120, [&] {
        p->retryOperation();
        // Seen before the answer can be read: on a loaded machine it may
        // come within the next turn.
        markedLoading = content && content->loading() && content->loadingMark() && content->loadingMark()->isVisible();
        test::settleInput();
    }, [&] { return p->operationDetail()->hasValue(); });
    EXPECT_TRUE(markedLoading) << "the cards show that the analysis is read again";
    EXPECT_EQ(scrolled.after, 120) << "the scroll stays where the cashier left it";
    ASSERT_TRUE(content) << "the analysis column was made anew";
    EXPECT_FALSE(content->loading());
    EXPECT_FALSE(content->loadingMark()->isVisible());
    EXPECT_EQ(held.gone(), 0) << "no card was made anew for an answer that changed only the remark";
    ASSERT_TRUE(strategy);
    EXPECT_EQ(strategy->remarkText()->text(), t().customer.customerDetail.customer360.remarkPrefix(u"不要冰"_s));
    EXPECT_EQ(cards(p), (QStringList{u"summary"_s, u"strategy"_s, u"rfm"_s, u"lifecycle"_s}));

    // A second read, this time with a finger down on the remark link from before the request until
    // after the answer. Kept means that the link outlived the answer; exactly one tap means that
    // the release was neither lost nor counted twice.
    const int asked = requestsTo(kDetailPath);
    const auto pressed = test::pressAcross(strategy->remarkLink(), [&] { p->retryOperation(); },
                                           [&] { return requestsTo(kDetailPath) > asked && p->operationDetail()->hasValue(); });
    EXPECT_TRUE(pressed.kept);
    EXPECT_EQ(pressed.taps, 1) << "the press held across the answer is one tap of the link";
    // The tap that came through opens the remark dialog, so it is closed again.
    if (auto* dialog = navigator->findChild<CustomerRemarkDialog*>()) dialog->close();
}

// After a top-up (an asset change) the analysis is read again and comes
// with other figures everywhere. Every card stays the same widget and shows
// the new figures in place, its helps and links kept; a finger held on one
// across the answer ends as its one tap. Before, every card whose figures changed
// was made anew: the pressed one was deleted under the finger (which the
// deletion check of the tests reports) and the tap was lost.
TEST_F(PanelTest, an_asset_change_read_again_keeps_every_card_and_a_press_held_on_it) {
    // Starts from the same detail, so the set of cards stays the same and only their contents
    // move: the score from 72 to 75, the percentile from 18 to 15, the balance of each action from
    // 50 to 150. If a card came or went, keeping every widget could not be asked for.
    CustomerOperationDetail after = readyDetail();
    after.rfmScore = 75;
    after.rfmPercentile = 15;
    after.mAmount = 420.5;
    after.mScore = 80;
    after.totalClv = 2300;
    after.predictedClv = 1020;
    after.lifeCycleRatio = 25;
    after.matrixStrategy = u"鼓励储值"_s;
    for (CustomerRecommendedAction& a : after.recommendedActions) a.balance = 150;
    answer(readyDetail());
    // The adaptive mode is needed for the total value card, which the compact arrangement does not
    // have.
    auto* p = panel(0, Customer360PanelMode::adaptive, 700);
    ASSERT_TRUE(test::waitFor([&] { return loaded(p); }));
    test::settleInput();
    auto* content = p->content()->findChild<Customer360OperationContent*>();
    ASSERT_TRUE(content);
    ASSERT_EQ(cards(p), (QStringList{u"summary"_s, u"value"_s, u"strategy"_s, u"rfm"_s, u"lifecycle"_s}));
    auto* summary = p->content()->findChild<CustomerSummarySection*>();
    auto* value = p->content()->findChild<CustomerTotalValueCard*>();
    auto* strategy = p->content()->findChild<CustomerStrategyCard*>();
    auto* rfm = p->content()->findChild<CustomerRfmCard*>();
    auto* lifecycle = p->content()->findChild<CustomerLifecycleCard*>();
    ASSERT_TRUE(summary && value && strategy && rfm && lifecycle);
    // The cards and everything on them a finger can press (a line that only
    // shows a figure may be made anew with it).
    QList<QPointer<QWidget>> held{summary, value, strategy, rfm, lifecycle};
    // Adds the tap areas as they are now. A card could survive and still replace the help or link
    // on it, which would lose a press just the same.
    for (KeloTapArea* area : content->findChildren<KeloTapArea*>()) held << area;
    struct Case {
        const char* what;
        KeloTapArea* pressed;
    };
    // The five are looked up once, before the first read, and pressed one after another. Later
    // rounds therefore rely on the earlier answers having kept them. value(1) gives null when
    // there is no second help, which the check inside the loop reports.
    const Case cases[] = {{"the summary's help", summary->helpButton()},
                          {"the total value's help", value->helpButtons().value(1)},
                          {"the strategy's remark link", strategy->remarkLink()},
                          {"the score's help", rfm->scoreHelp()},
                          {"the lifecycle's help", lifecycle->stageHelp()}};
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.pressed);
        // The changed figures are registered in the first round only. That press lives through an
        // answer with new figures, the following ones through answers that repeat them.
        if (first) backend.addRule({.path = kDetailPath, .body = ok(after.toJson())});
        first = false;
        const int asked = requestsTo(kDetailPath);
        const auto pressed = test::pressAcross(c.pressed, [&] { p->retryOperation(); },
                                               [&] { return requestsTo(kDetailPath) > asked && p->operationDetail()->hasValue(); });
        EXPECT_TRUE(pressed.kept) << "the pressed card was made anew";
        EXPECT_EQ(pressed.taps, 1) << "the press held across the answer is one tap";
        // Only the remark link opens this dialog; in the other rounds nothing is found and nothing
        // closed.
        if (auto* dialog = navigator->findChild<CustomerRemarkDialog*>()) dialog->close();
        test::settleInput();
    }
    // Checked at the end over all five reads, and also for the cards and links that no finger was
    // on.
    for (const QPointer<QWidget>& w : held) EXPECT_TRUE(w) << "a card, or a help or link on one, was made anew";
    // The figures may stand in either kind of label, so the texts of both are collected. This
    // proves the other half of the rule: the cards were kept, yet they do not go on showing the
    // old figures.
    QStringList shown;
    for (QLabel* l : content->findChildren<QLabel*>()) shown << l->text();
    for (KeloElidedLabel* l : content->findChildren<KeloElidedLabel*>()) shown << l->text();
    for (const QString& text : {u"75"_s, u"鼓励储值"_s, t().customer.customerDetail.customer360.topPercent(u"15%"_s)})
        EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " not shown: " << shown.join(u" | ").toStdString();
}

// A flood of re-reads (a burst of pushes and answers) while the cashier
// scrolls and presses: every tap lands once and the scroll stays.
TEST_F(PanelTest, a_flood_of_rereads_keeps_every_tap_and_the_scroll) {
    answer(readyDetail());
    auto* p = panel(1, Customer360PanelMode::compact);
    ASSERT_TRUE(test::waitFor([&] { return loaded(p); }));
    test::settleInput();
    const QPointer<CustomerStrategyCard> strategy = p->content()->findChild<CustomerStrategyCard*>();
    ASSERT_TRUE(strategy);
    QScrollBar* bar = p->findChild<QScrollArea*>()->verticalScrollBar();
    // Watches the bar itself, since it is used again in each round and a bar that was replaced
    // must not be touched.
    const QPointer<QScrollBar> heldBar(bar);
    int taps = 0;
    // Each round scrolls to another place, 60, 80, 100, 120 and then 140, so a position left over
    // from the round before cannot pass for the right one.
    for (int round = 0; round < 5; ++round) {
        const int asked = requestsTo(kDetailPath);
        const auto scrolled = test::scrollThenReload(bar, 60 + 20 * round, [&] {
            // Twenty calls in a row without waiting. The wait asks for at least one new request
            // rather than twenty, so reads that are joined into one are accepted.
            for (int i = 0; i < 20; ++i) p->retryOperation();
        }, [&] { return requestsTo(kDetailPath) >= asked + 1 && p->operationDetail()->hasValue(); });
        ASSERT_TRUE(heldBar);
        EXPECT_EQ(scrolled.after, 60 + 20 * round) << "round " << round;
        const auto pressed = test::pressAcross(strategy->remarkLink(), [&] {
            for (int i = 0; i < 20; ++i) p->retryOperation();
        }, [&] { return p->operationDetail()->hasValue(); });
        ASSERT_TRUE(pressed.kept) << "round " << round;
        taps += pressed.taps;
        if (auto* dialog = navigator->findChild<CustomerRemarkDialog*>()) dialog->close();
        test::settleInput();
    }
    // One press in each of the five rounds, so a lost tap gives less than 5 and a doubled one
    // more.
    EXPECT_EQ(taps, 5);
    EXPECT_TRUE(strategy);
}

// The details other than the full one are left not ready, so their first card is the pending one.
// In the compact mode a remark with text or a recommended action is enough to bring the strategy,
// score and lifecycle cards after it; a remark of two spaces is not.
TEST_F(PanelTest, compact_arrangement_by_readiness_remark_and_actions) {
    CustomerOperationDetail pending;
    pending.lifeCycle = 1;
    CustomerOperationDetail pendingWithRemark = pending;
    pendingWithRemark.hasRemark = true;
    pendingWithRemark.latestRemark = CustomerOperationRemark{.remark = u"常点奶茶"_s};
    CustomerOperationDetail pendingWithBlankRemark = pending;
    pendingWithBlankRemark.hasRemark = true;
    pendingWithBlankRemark.latestRemark = CustomerOperationRemark{.remark = u"  "_s};
    CustomerOperationDetail pendingWithAction = pending;
    pendingWithAction.recommendedActions = {recommended("hint", "favorite_product", "再来一杯", 7)};
    const QStringList three{u"pending"_s, u"strategy"_s, u"rfm"_s, u"lifecycle"_s};
    const struct {
        CustomerOperationDetail detail;
        QStringList cards;
    } cases[] = {{pending, {u"pending"_s}}, {pendingWithBlankRemark, {u"pending"_s}}, {pendingWithRemark, three},
                 {pendingWithAction, three}, {readyDetail(), {u"summary"_s, u"strategy"_s, u"rfm"_s, u"lifecycle"_s}}};
    for (const auto& c : cases) {
        // Built directly from a detail, without a panel or a fetch, because only the arrangement
        // is under test.
        auto* content = new Customer360OperationContent(member, c.detail, 1, {}, std::nullopt, Customer360PanelMode::compact,
                                                        {}, {}, host);
        EXPECT_EQ(content->cardNames(), c.cards);
        delete content;
    }
}

// The limit belongs to the two rows: 600 has them, 599 does not. The names and their order are the
// same on both sides, as only the placing changes.
TEST_F(PanelTest, adaptive_arrangement_takes_two_rows_from_600_wide) {
    for (const auto& [width, two] : std::initializer_list<std::pair<int, bool>>{{600, true}, {599, false}, {900, true}}) {
        auto* box = new QWidget(host);
        box->setFixedWidth(width);
        auto* content = new Customer360OperationContent(member, readyDetail(), 0, {}, 7, Customer360PanelMode::adaptive,
                                                        {}, {}, box);
        content->resize(width, 600);
        EXPECT_EQ(content->twoRows(), two) << width;
        EXPECT_EQ(content->cardNames(), (QStringList{u"summary"_s, u"value"_s, u"strategy"_s, u"rfm"_s, u"lifecycle"_s}));
        delete box;
    }
    // The same kind of action that opens up the compact arrangement changes nothing here.
    CustomerOperationDetail pending;
    pending.recommendedActions = {recommended("hint", "favorite_product", "再来一杯", 7)};
    auto* content = new Customer360OperationContent(member, pending, 0, {}, 7, Customer360PanelMode::adaptive, {}, {}, host);
    EXPECT_EQ(content->cardNames(), QStringList{u"pending"_s}) << "not ready: nothing follows in the adaptive mode";
    delete content;
}

// A width across the two-row line (the drawer widening) places the cards
// there are again: each keeps its widget, and what the cashier does in it.
TEST_F(PanelTest, a_width_across_the_two_row_line_keeps_the_cards_and_a_press_on_them) {
    auto* box = new QWidget(host);
    box->setFixedSize(560, 700);
    place(box, true);
    auto* content = new Customer360OperationContent(member, readyDetail(), 0, {}, 7, Customer360PanelMode::adaptive, {}, {}, box);
    content->setGeometry(0, 0, 560, 700);
    content->show();
    test::settleInput();
    ASSERT_FALSE(content->twoRows());
    // Only direct children whose name begins with "card:" are taken, so nested widgets are not
    // counted as cards. The five of the adaptive arrangement must be found, or the loops below
    // would pass with too little to check.
    QList<QPointer<QWidget>> before;
    for (QWidget* w : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->objectName().startsWith(u"card:")) before << w;
    ASSERT_EQ(before.size(), 5);
    auto* strategy = content->findChild<CustomerStrategyCard*>();
    ASSERT_TRUE(strategy);
    // From 560 the width goes up over the line at 600 to 720, and further below back down to 500,
    // so the cards are placed again in both directions.
    box->setFixedSize(720, 700);
    content->setGeometry(0, 0, 720, 700);
    ASSERT_TRUE(test::waitFor([&] { return content->twoRows(); }));
    // A widget marked for later deletion still exists, and its QPointer is still set, until the
    // deletion is carried out. Without this step a replaced card could pass as kept.
    test::flushDeletes();
    for (const QPointer<QWidget>& w : before) EXPECT_TRUE(w) << "a card was made anew";
    EXPECT_EQ(content->cardNames(), (QStringList{u"summary"_s, u"value"_s, u"strategy"_s, u"rfm"_s, u"lifecycle"_s}));
    content->setGeometry(0, 0, 500, 700);
    test::settleInput();
    EXPECT_FALSE(content->twoRows());
    for (const QPointer<QWidget>& w : before) EXPECT_TRUE(w);
    EXPECT_EQ(content->cardNames(), (QStringList{u"summary"_s, u"value"_s, u"strategy"_s, u"rfm"_s, u"lifecycle"_s}));
}

// Uses providers with ready answers in place of the back-end, so that the card's states can be set
// up one at a time: a group with tags, a group without and a failed fetch.
TEST_F(PanelTest, tags_card_states_and_name_widths) {
    CustomerMemberDetailProvider loaded([] {
        MemberTagDetail d;
        MemberTagGroup full{.id = 1, .name = u"消费偏好"_s, .label = {{1, u"少糖"_s}, {2, u"常点奶茶"_s}}};
        MemberTagGroup empty{.id = 2, .name = u"自定义"_s, .label = {}};
        d.behaviorDiyLacels = {full, empty};
        return Future<Result<MemberTagDetail>>::ready(d);
    });
    loaded.load();
    ASSERT_TRUE(test::waitFor([&] { return loaded.hasValue(); }));
    for (bool compact : {true, false}) {
        CustomerTagsCard card(&loaded, compact, {});
        ASSERT_EQ(card.nameCells().size(), 2);
        // The column of group names has a fixed width, narrower in the compact card.
        EXPECT_EQ(card.nameCells()[0]->width(), compact ? 82 : 108);
        QStringList texts;
        for (QLabel* l : card.findChildren<QLabel*>()) texts << l->text();
        EXPECT_TRUE(texts.contains(t().customer.customerDetail.customer360.noTags)) << "the empty group says so";
        // Looked up by object name. Two groups but one chip row means that the empty group shows
        // its text instead of an empty row; the chips' texts are read from a property of the row.
        const auto chips = card.findChildren<QWidget*>(u"tagChips"_s);
        ASSERT_EQ(chips.size(), 1) << "the other group shows its chips";
        EXPECT_EQ(chips[0]->property("tags").toStringList(), (QStringList{u"少糖"_s, u"常点奶茶"_s}));
    }
    CustomerMemberDetailProvider failed([] { return Future<Result<MemberTagDetail>>::ready(Error{Error::Kind::Other, u"x"_s}); });
    failed.load();
    ASSERT_TRUE(test::waitFor([&] { return failed.hasError(); }));
    int retried = 0;
    // The card does not fetch by itself here: its retry button calls the function it was given,
    // once for one tap.
    CustomerTagsCard errorCard(&failed, true, [&] { ++retried; });
    auto* inline_ = errorCard.findChild<Customer360InlineError*>();
    ASSERT_TRUE(inline_);
    errorCard.show();
    test::tap(inline_->retryButton());
    EXPECT_EQ(retried, 1);
}

// The dialog loads the list of remarks when it opens, and that answer makes the panel read the
// analysis of scene 1 again. The count of 2 is the panel's own first read and this one.
TEST_F(PanelTest, a_saved_remark_changes_the_row_at_once_and_refreshes_the_drawer_analysis) {
    answer(readyDetail());
    backend.addRule({.path = u"api/member/v1/operation/customerOperationRemarkList"_s,
                     .body = ok(Json::object({{"count", 0}, {"list", Json::array()}}))});
    auto* p = panel(1, Customer360PanelMode::compact);
    ASSERT_TRUE(test::waitFor([&] { return loaded(p); }));
    auto* card = p->content()->findChild<CustomerStrategyCard*>();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->remarkText()->text(), t().customer.customerDetail.customer360.remarkPrefix(u"喜欢少糖"_s));
    test::tap(card->remarkLink());
    CustomerRemarkDialog* dialog = nullptr;
    ASSERT_TRUE(test::waitFor([&] { return (dialog = navigator->findChild<CustomerRemarkDialog*>()) != nullptr; }));
    ASSERT_TRUE(test::waitFor([&] { return requestsTo(kDetailPath, 1) == 2; })) << "page 1 loaded: the analysis is read again";
    dialog->close();
}

// The remark list answers while the cashier has the card's actions scrolled:
// the remark row shows the new remark, the scroll and every link stay.
TEST_F(PanelTest, a_remark_that_arrives_keeps_the_strategy_cards_scroll_and_links) {
    // Six more actions on top of the three make the list taller than the card's fixed 160, so that
    // it can be scrolled. The assertion on the bar makes sure of it.
    CustomerOperationDetail d = readyDetail();
    for (int i = 0; i < 6; ++i) d.recommendedActions << recommended("stored_value", "active_stored_value_main", "推荐储值主力档");
    CustomerOperationRemark latest{.id = 2, .memberId = 88, .remark = u"不要冰"_s};
    backend.addRule({.path = u"api/member/v1/operation/customerOperationRemarkList"_s,
                     .body = ok(Json::object({{"count", 1}, {"list", Json::array({latest.toJson()})}}))});
    auto* card = new CustomerStrategyCard(88, d, 0, {}, host);
    card->setFixedSize(360, 160);
    place(card, true);
    test::settleInput();
    QScrollBar* bar = card->findChild<QScrollArea*>()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 40) << "the actions are taller than the card";
    // The remark text, its link and the first action's link are remembered before the answer.
    // Afterwards each must be the same object, and only the text of the remark may differ.
    const QPointer<QLabel> text = card->remarkText();
    const QPointer<KeloTapArea> link = card->remarkLink();
    const QPointer<KeloTapArea> topUp = card->actionLinks().first().first();
    // The dialog is opened by a direct call and not by a tap. The wait ends when the card itself
    // holds the new remark, not merely when the list was requested.
    const auto scrolled = test::scrollThenReload(bar, 40, [&] { card->openRemarkDialog(); }, [&] {
        return card->latestRemark() && card->latestRemark()->remark == u"不要冰"_s;
    });
    EXPECT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.after, 40) << "the card stays scrolled where the cashier left it";
    EXPECT_EQ(card->remarkText(), text.data());
    EXPECT_EQ(text->text(), t().customer.customerDetail.customer360.remarkPrefix(u"不要冰"_s));
    EXPECT_EQ(card->remarkLink(), link.data());
    EXPECT_TRUE(topUp);
    EXPECT_EQ(card->actionLinks().first().first(), topUp.data());
    if (auto* dialog = navigator->findChild<CustomerRemarkDialog*>()) dialog->close();
}

// The same five actions under different scenes and paths. Which of them are listed, in which order
// and with which links is decided by the card, so each case compares the whole list.
TEST_F(PanelTest, the_strategy_card_lists_by_scene_with_its_links) {
    CustomerOperationDetail d = readyDetail();
    CustomerRecommendedAction remarkAction = recommended("hint", "latest_remark", "上次备注");
    CustomerRecommendedAction reminder = recommended("hint", "balance_reminder", "余额提醒");
    d.recommendedActions << remarkAction << reminder;
    // Gives one list for each listed action, in the order shown. An action without a link stays in
    // as an empty list, which keeps the positions comparable.
    auto labelsOf = [](CustomerStrategyCard& card) {
        QList<QStringList> out;
        for (const auto& links : card.actionLinks()) {
            QStringList l;
            for (KeloTapArea* link : links) l << link->findChild<QLabel*>(u"strategyLinkText"_s)->text();
            out << l;
        }
        return out;
    };
    const auto& tx = t().customer.customerDetail.customer360;
    // On the member's page the coupon can be sent and both the stored value and the balance
    // reminder lead to a top-up, but the favourite goods have no link.
    CustomerStrategyCard page(88, d, 0, {}, host);
    EXPECT_EQ(page.listedActions().size(), 4) << "every action with text but the latest remark";
    EXPECT_EQ(labelsOf(page), (QList<QStringList>{{tx.goRecharge}, {}, {tx.oneClickSend}, {tx.goRecharge}}));
    CustomerStrategyCard menu(88, d, 1, u"/checkstand/menu"_s, host);
    EXPECT_EQ(labelsOf(menu), (QList<QStringList>{{tx.goRecharge}, {}, {tx.goAddGoods}}))
        << "top-up, reminder (no link), favourite goods; no coupons while ordering";
    // Same scene as the menu but another path: the three actions remain, and the link for adding
    // goods is gone.
    CustomerStrategyCard desk(88, d, 1, u"/desk/detail"_s, host);
    EXPECT_EQ(labelsOf(desk), (QList<QStringList>{{tx.goRecharge}, {}, {}}));
    // The line in the bag has goods 7, the same as the favourite drink, so the list falls from
    // three to two. It has to be in the bag before the card below is built.
    sale->shoppingBagList = {bag_test::line(7, u"珍珠奶茶"_s, 12)};
    CustomerStrategyCard ordered(88, d, 1, u"/checkstand/menu"_s, host);
    EXPECT_EQ(ordered.listedActions().size(), 2) << "goods already in the bag are not offered again";
}

TEST_F(PanelTest, the_drawer_shows_the_panel_of_its_member_once_widened) {
    answer(readyDetail());
    backend.addRule({.path = u"api/store/v1/assistant/member/assistantMember"_s, .body = ok(member.toJson())});
    backend.addRule({.path = u"api/member/v1/level/list"_s, .body = ok(Json::object({{"list", Json::array()}}))});
    auto* page = new KeloScaffold(new QWidget, host);
    auto* drawer = new MemberDrawer(u"/checkstand/menu"_s, host);
    page->setDrawer(drawer);
    place(page, true);
    page->setFixedSize(1024, 700);
    page->openDrawer();
    // The member is chosen only after the drawer was opened, and the signal tells the drawer of
    // it. The panel does not exist at once, so the test waits for it to appear and then for its
    // two fetches.
    sale->selectedMemberInfo = member;
    emit sale->changed();
    ASSERT_TRUE(test::waitFor([&] { return drawer->panel360() != nullptr; }));
    ASSERT_TRUE(test::waitFor([&] { return loaded(drawer->panel360()); }));
    EXPECT_EQ(drawer->panel360()->spec().scene, 1);
    EXPECT_EQ(drawer->panel360()->spec().fromPath, u"/checkstand/menu"_s);
    Customer360Panel* first = drawer->panel360();
    // A change that leaves the member as it is. The short pause gives a wrong rebuild time to
    // happen before the pointers are compared.
    emit sale->changed();
    test::spin(std::chrono::milliseconds(20));
    EXPECT_EQ(drawer->panel360(), first) << "other changes of the sale leave the panel alone";
    inBothLanguages(u"customer360_drawer"_s, [] {});
}

// Four lifecycle entries and three groups of six tags fill the cards more than the default detail
// does, so that the pictures show the timeline and the chips with real content.
TEST_F(PanelTest, screenshots_of_the_adaptive_panel) {
    answer(readyDetail(4), tagsJson(3, 6));
    auto* p = panel(0, Customer360PanelMode::adaptive, 1024);
    ASSERT_TRUE(test::waitFor([&] { return loaded(p); }));
    inBothLanguages(u"customer360_page"_s, [] {});
    auto* lifecycle = p->content()->findChild<CustomerLifecycleCard*>();
    ASSERT_TRUE(lifecycle);
    EXPECT_EQ(lifecycle->height(), 260);
    ASSERT_TRUE(lifecycle->timeline());
    // The chart takes its stage from the detail, where it is 3.
    EXPECT_EQ(lifecycle->chart()->stage(), 3);
    // The English shots last: the value headings and the stage changes are whole.
    const auto titles = p->content()->findChildren<CustomerFitTitle*>();
    // One heading for each of the value card's three figures; fixing the number keeps the loop
    // from passing over an empty list.
    ASSERT_EQ(titles.size(), 3);
    for (const CustomerFitTitle* title : titles) EXPECT_FALSE(title->isCut()) << title->text().toStdString();
    EXPECT_EQ(titles.at(1)->text(), t().customer.customerDetail.customer360.futureContribution);
    EXPECT_EQ(lifecycle->timeline()->cutRows(), 0);
    EXPECT_LE(lifecycle->timeline()->width(), CustomerLifecycleTimeline::kMaxWidth);
}

TEST_F(PanelTest, screenshots_of_the_compact_panel_at_its_lifecycle) {
    answer(readyDetail(4), tagsJson(3, 6));
    auto* p = panel(1, Customer360PanelMode::compact, 372);
    ASSERT_TRUE(test::waitFor([&] { return loaded(p); }));
    // The step is run for each language. It looks the card up anew each time, after carrying out
    // pending deletions, so that it scrolls to the card on show and not to one about to go.
    inBothLanguages(u"customer360_drawer_lifecycle"_s, [&] {
        test::flushDeletes();
        auto* lifecycle = p->content()->findChild<CustomerLifecycleCard*>();
        ASSERT_TRUE(lifecycle);
        if (auto* scroll = p->findChild<QScrollArea*>()) scroll->ensureWidgetVisible(lifecycle, 0, 0);
    });
    // Looked up once more, because the language changes may have replaced the card found during
    // the shots.
    auto* lifecycle = p->content()->findChild<CustomerLifecycleCard*>();
    ASSERT_TRUE(lifecycle && lifecycle->timeline());
    EXPECT_EQ(lifecycle->timeline()->cutRows(), 0) << "English stage changes whole in the drawer too";
}

// A nickname from the brand is shown trimmed. A null nickname and a failed request both lead to
// the general form of address, so the panel has something to call the member by in each case.
TEST_F(PanelTest, a_member_without_a_name_is_called_by_the_brands_nickname_or_dear_customer) {
    const QString path = u"api/brand/v1/setting/getLoginDefaultMemberInfo"_s;
    const struct {
        Json answer;
        QString shown;
    } cases[] = {{ok(Json::object({{"defaultNickname", "  奶茶小主 "}})), u"奶茶小主"_s},
                 {ok(Json::object({{"defaultNickname", nullptr}})), t().customer.customerDetail.customer360.defaultNickname},
                 {Json::object({{"code", 500}, {"msg", "x"}, {"data", nullptr}}), t().customer.customerDetail.customer360.defaultNickname}};
    answer(readyDetail());
    // Both fields must be without text for the brand's nickname to be used; a nickname of spaces
    // only counts as missing.
    member.name = u""_s;
    member.nickname = u"   "_s;
    for (const auto& c : cases) {
        backend.addRule({.path = path, .body = c.answer});
        auto* p = panel(1, Customer360PanelMode::compact);
        // The nickname comes by a request of its own and may arrive after the analysis and the
        // tags. Therefore the wait looks for the label as well and does not stop at loaded().
        ASSERT_TRUE(test::waitFor([&] {
            if (!loaded(p)) return false;
            for (QLabel* l : p->content()->findChildren<QLabel*>())
                if (l->text() == c.shown) return true;
            return false;
        })) << c.shown.toStdString();
        // The panel goes before the next answer is registered, and the short pause lets what it
        // watched end. Otherwise the next round could be shown the nickname of this one.
        delete p;
        test::spin(std::chrono::milliseconds(10));
    }
    member.name = u"王小明"_s;
    // Forgets the requests of the rounds above, which did ask for the nickname, so that the loop
    // below sees only those of the member with a name.
    backend.clearRequests();
    auto* named = panel(1, Customer360PanelMode::compact);
    ASSERT_TRUE(test::waitFor([&] { return loaded(named); }));
    for (const auto& r : backend.requests()) EXPECT_FALSE(r.path.endsWith(path)) << "asked only for members without a name";
}

}  // namespace c360_panel_test
