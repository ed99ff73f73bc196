// The bag across a restart of the terminal: the process is killed, or
// stopped by SIGTERM as a machine that shuts down stops it, with goods in
// the bag, starts again and finds the bag as it was (a quit through the
// close button signs the cashier out, and the bag goes with that session);
// a parked order recalled before the restart is neither lost nor back in
// the parked list. The menu that a saved sign-in opens at once offers the
// finance entry once the account's permissions are read. The checkout mode
// chosen on the cash settings (postpay) is the terminal's after a restart,
// also when a quick counter sale was left open at the tables before it.
#include "desk_steps.h"
#include "scenario_test.h"

#include "pages/checkstand/menu/components/bag/bag_goods_price.h"
#include "pages/checkstand/menu/utils_bar.h"
#include "pages/settings/cash/cash_cards.h"
#include "pages/settings/cash/settings_cash.h"
#include "provider/app_wide/settle_cart_type.h"
#include "support/test_support.h"
#include "widgets/common/kelo_tabs.h"

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

// Goods of three kinds in the bag: two of a plain item, a spec item with its
// options, one more plain item.
void fillBag(CashierTerminal& terminal) {
    terminal.tapGoods(u"珍珠奶茶"_s);
    terminal.tapGoods(u"珍珠奶茶"_s);
    terminal.tapText(u"烘焙"_s);
    terminal.tapGoods(u"葡式蛋挞"_s);
    test::waitFor([&] { return terminal.bagLines().size() == 2; });
}

SCENARIO_STEP(fill_bag) {
    terminal.signIn();
    fillBag(terminal);
    report = terminal.bagLines();
}

// A start again: the menu with the bag as it was saved.
SCENARIO_STEP(read_bag) {
    // A cashier who signed out before quitting signs in again.
    test::waitFor([&] { return terminal.route() == u"/account/login"_s || terminal.signedIn(); }, kPatience);
    if (terminal.route() == u"/account/login"_s) terminal.signIn();
    if (!terminal.waitRoute(u"/checkstand/menu"_s)) {
        terminal.failWithScreenshot(u"no_menu"_s, u"the saved sign-in did not open the menu"_s);
        return;
    }
    terminal.expectNotLoading(u"after the start"_s);
    // The saved bag is read once the menu has loaded; an empty one stays empty.
    test::waitFor([&] { return !terminal.bagLines().isEmpty(); }, 10s);
    report = terminal.bagLines();
    report << u"parked " + QString::number(terminal.parkedCount());
    const bool finance = test::waitFor(
        [&] {
            auto* bar = terminal.findShown<UtilsBar>();
            return bar && bar->entryNames().contains(u"FinanceWidget"_s);
        },
        kPatience);
    report << (finance ? u"finance entry"_s : u"no finance entry"_s);
}

SCENARIO_STEP(park_and_recall) {
    terminal.signIn();
    fillBag(terminal);
    const QStringList filled = terminal.bagLines();
    terminal.tapText(u"挂单"_s);       // the bag's park button opens the park dialog
    terminal.tapText(u"添加"_s);       // parked without a number or note
    if (!test::waitFor([&] { return terminal.bagLines().isEmpty(); }))
        terminal.failWithScreenshot(u"parked"_s, u"the bag is not empty after parking"_s);
    // The empty bag's button with the parked count opens the parked orders,
    // once the parked order is stored.
    if (!test::waitFor([&] { return terminal.parkedCount() == 1; }, kPatience))
        terminal.failWithScreenshot(u"park_count"_s, u"the parked order was not stored"_s);
    BagGoodsPrice* totals = terminal.findShown<BagGoodsPrice>();
    terminal.tap(totals ? totals->stashButton() : nullptr, u"the parked orders button"_s);
    terminal.tapText(u"追加"_s);       // the selected parked order back into the bag
    if (!test::waitFor([&] { return terminal.bagLines() == filled; }))
        terminal.failWithScreenshot(u"recalled"_s, u"the recalled bag differs: "_s + terminal.bagLines().join(u"; "));
    report = terminal.bagLines();
    report << u"parked " + QString::number(terminal.parkedCount());
}

// The checkout mode as the cash settings' order tab sets it: postpay, then
// the desk panel's quick counter sale, left open.
SCENARIO_STEP(postpay_then_quick_pay) {
    terminal.signIn();
    ASSERT_TRUE(terminal.waitRoute(kMenu)) << terminal.route().toStdString();
    ASSERT_NO_FATAL_FAILURE(openGeneralSettings(terminal));
    terminal.tapText(u"收银设置"_s);
    ASSERT_TRUE(terminal.waitText(u"点单页-分类展示"_s)) << terminal.shownTexts().join(u" | ").toStdString();
    // The tabs and the mode cards are drawn: tapped as widgets.
    SettingsCash* page = visiblePage<SettingsCash>();
    ASSERT_TRUE(page);
    KeloTabItem* orders = nullptr;
    for (KeloTabItem* tab : page->tabs()->items())
        if (tab->label() == u"点餐设置"_s) orders = tab;
    ASSERT_NE(orders, nullptr);
    terminal.tap(orders, u"the Orders tab"_s);
    SettingBigCardItem* postpay = nullptr;
    ASSERT_TRUE(terminal.waitUntil(
        [&] {
            for (SettingBigCardItem* card : page->findChildren<SettingBigCardItem*>())
                if (card->title() == u"后付费模式"_s && CashierTerminal::shownAndReachable(card)) postpay = card;
            return postpay != nullptr;
        },
        u"the postpay card"_s));
    terminal.tap(postpay, u"Postpay Mode"_s);
    SettleCartType* cart = terminal.scope()->read(settleCartTypeProvider);
    ASSERT_TRUE(terminal.waitUntil([&] { return cart->state() == SettleCartType::kDesk; }, u"postpay chosen"_s));
    // The title bar's pages come without a route name: the panel by its Quick Pay.
    ASSERT_NO_FATAL_FAILURE(tapTitleBarEntry(terminal, kDeskPanel));
    ASSERT_TRUE(terminal.waitText(u"快捷买单"_s)) << terminal.shownTexts().join(u" | ").toStdString();
    terminal.expectNotLoading(u"on the desk panel"_s);
    terminal.tapText(u"快捷买单"_s);
    ASSERT_TRUE(terminal.waitRoute(kMenu)) << terminal.route().toStdString();
    terminal.expectNotLoading(u"on the quick-pay checkstand"_s);
    report << u"cart type " + QString::number(cart->state()) + u", saved " + QString::number(cart->savedType());
}

// A start again: the page the saved sign-in opens (the menu first, then the
// tables once the store's start-up has read a postpay terminal).
SCENARIO_STEP(read_mode) {
    test::waitFor([&] { return terminal.route() == kDeskPanel; }, kPatience);
    terminal.expectNotLoading(u"after the start"_s);
    report << terminal.route();
    report << u"cart type " + QString::number(terminal.scope()->read(settleCartTypeProvider)->state());
}

void endAs(ChildTerminal& terminal, ChildTerminal::End end) {
    switch (end) {
    case ChildTerminal::End::quit: return terminal.quit();
    case ChildTerminal::End::terminate: return terminal.terminate();
    case ChildTerminal::End::kill: return terminal.kill();
    }
}

class BagAcrossRestart : public ScenarioTest, public ::testing::WithParamInterface<ChildTerminal::End> {};

TEST_P(BagAcrossRestart, the_bag_is_as_it_was) {
    auto first = runTerminal(u"fill_bag"_s);
    const QStringList filled = first->report();
    ASSERT_EQ(filled.size(), 2) << first->output().toStdString();
    endAs(*first, GetParam());
    ASSERT_FALSE(HasFailure());

    auto second = runTerminal(u"read_bag"_s);
    // Quitting signs the cashier out first: the bag went with that session,
    // and the cashier signing in finds it empty. A session stopped by the
    // machine or killed is the same session still and finds its bag.
    const QStringList expected = GetParam() == ChildTerminal::End::quit ? QStringList{} : filled;
    const QStringList after{u"parked 0"_s, u"finance entry"_s};
    EXPECT_EQ(second->report(), expected + after) << second->output().toStdString();
    second->quit();
}

INSTANTIATE_TEST_SUITE_P(Scenario, BagAcrossRestart,
                         ::testing::Values(ChildTerminal::End::quit, ChildTerminal::End::terminate,
                                           ChildTerminal::End::kill),
                         [](const auto& info) { return std::string(nameOf(info.param)); });

TEST_F(ScenarioTest, the_postpay_mode_chosen_is_the_terminals_after_a_restart) {
    auto first = runTerminal(u"postpay_then_quick_pay"_s);
    EXPECT_EQ(first->report(), QStringList{u"cart type 0, saved 2"_s}) << first->output().toStdString();
    first->terminate();
    ASSERT_FALSE(HasFailure());

    auto second = runTerminal(u"read_mode"_s);
    EXPECT_EQ(second->report(), (QStringList{kDeskPanel, u"cart type 2"_s})) << second->output().toStdString();
    second->quit();
}

TEST_F(ScenarioTest, a_parked_order_recalled_before_a_restart_is_in_the_bag_and_no_longer_parked) {
    auto first = runTerminal(u"park_and_recall"_s);
    const QStringList recalled = first->report();
    ASSERT_EQ(recalled.size(), 3) << first->output().toStdString();
    EXPECT_EQ(recalled.last(), u"parked 0"_s);
    first->kill();

    auto second = runTerminal(u"read_bag"_s);
    EXPECT_EQ(second->report(), recalled + QStringList{u"finance entry"_s}) << second->output().toStdString();
    second->quit();
}

}  // namespace
}  // namespace kelo::scenario
