// The sale when an answer of the store is lost, as the cashier meets it.
// A member's bag whose add or minus the store took without its answer
// coming shows what the server cart holds, so the cashier who taps again
// only when the bag shows the tap undone counts each line once; one the
// store never got shows the line as it was and the tap again counts it. A
// remove so lost shows the line gone; an emptying so lost is told, and the
// Clear again empties the bag.
// After a restart, while the bag saved before it waits for the menu's
// details, a parked order recalled or checked out, Pay Now and a tile each
// leave that bag whole and never bill one sale's lines under another's
// order: the saved bag comes back first, and the cashier is told.
#include "demo_seed.h"
#include "desk_steps.h"
#include "goods_steps.h"
#include "member_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"
#include "store_faults.h"
#include "support/lost_answers.h"

#include "i18n/translations.h"
#include "pages/checkstand/local/check_stand_notifier.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/checkstand/menu/components/bag/bag_goods_price.h"
#include "pages/settings/models/cash_settings.h"
#include "provider/provider_scope.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_form_item.h"

#include <QTest>

#include <functional>
#include <optional>
#include <ostream>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

const QString kLostAddPath = u"api/store/v1/assistant/cart/add"_s;
const QString kLostCountPath = u"api/store/v1/assistant/cart/cartAddSub"_s;
const QString kBatchDetailsPath = u"api/store/v1/assistant/goods/get-batch-one"_s;
// How late the start's menu details come: the window the saved bag waits in.
constexpr std::chrono::milliseconds kDetailsLate{8000};

// ---- the member's server cart

class SaleLostAnswers : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    CheckStandNotifier* sale() { return terminal().scope()->read(checkStandNotifierRiver); }

    // The counts of the member's server cart, as the store holds it.
    QList<qint64> serverCounts() {
        QList<qint64> counts;
        if (const Json* carts = store().demo().area(u"sale").find(u"carts"))
            for (const auto& [key, lines] : carts->toObject())
                if (key.startsWith(u"counter:"))
                    for (const Json& line : lines.toArray()) counts << line[u"req"][u"num"].toInt();
        return counts;
    }
    QString teaLine(qint64 count) { return u"珍珠奶茶 |  | x "_s + QString::number(count); }
    // The bag's button of this object name, once the bag has drawn it.
    QWidget* lineButton(const QString& name) {
        QWidget* found = nullptr;
        terminal().waitUntil([&] { return (found = shownNamed(name)) != nullptr; }, name);
        return found;
    }
    // The bag at rest: no add or read of the server cart on its way.
    bool bagAtRest() { return !sale()->bagRefreshing && !sale()->addingToBag; }
    // After a tap, the bag at rest once the request to `path` went out `sent`
    // times; then, for a moment, whether it shows `want` (a bag that shows
    // the tap undone may never show it). `told`: a toast showed meanwhile.
    bool bagShowsAfter(const QString& path, qsizetype sent, qint64 want, bool& told) {
        const auto seen = [&] { told = told || !terminal().toast().isEmpty(); };
        terminal().waitUntil([&] {
            seen();
            return store().sent(path).size() >= sent && bagAtRest();
        }, u"the change sent"_s);
        terminal().expectNotLoading(u"after the change"_s);
        return test::waitFor([&] {
            seen();
            return bagAtRest() && terminal().bagLines() == QStringList{teaLine(want)};
        }, 3s);
    }
};

KELO_LOSES_ANSWERS(SaleLostAnswers, a_member_line_whose_changes_lose_their_answers_holds_what_the_cashier_asked,
                   {"POST", u"api/store/v1/assistant/cart/add"}, {"POST", u"api/store/v1/assistant/cart/cartAddSub"},
                   {"POST", u"api/store/v1/assistant/cart/remove"}, {"POST", u"api/store/v1/assistant/cart/empty-cart"});
TEST_F(SaleLostAnswers, a_member_line_whose_changes_lose_their_answers_holds_what_the_cashier_asked) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(takeMemberByMobile(terminal()));
    ASSERT_TRUE(terminal().waitUntil([&] { return sale()->hasMember() && bagAtRest(); }, u"the member taken on"_s));
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return bagAtRest() && terminal().bagLines() == QStringList{teaLine(1)}; },
                                     u"one tea"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    ASSERT_EQ(serverCounts(), QList<qint64>{1});

    // The cashier wants the count `want`: taps once, and once more only when
    // the bag shows the tap undone.
    const struct Case {
        const char* name;
        QString path;
        bool storeTakes;
        qint64 want;
    } cases[] = {
        {"an add the store never got", kLostAddPath, false, 2},
        {"a minus the store never got", kLostCountPath, false, 1},
        {"an add the store took", kLostAddPath, true, 2},
        {"a minus the store took", kLostCountPath, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tap = [&] {
            if (c.path == kLostAddPath) terminal().tapGoods(u"珍珠奶茶"_s);
            else terminal().tap(lineButton(u"lineMinus"_s), u"the line's minus"_s);
        };
        const qsizetype before = store().sent(c.path).size();
        injectFault(store(), "POST", c.path, StoreFault::truncated, {.storeActs = c.storeTakes});
        bool told = false;
        tap();
        const bool first = bagShowsAfter(c.path, before + 1, c.want, told);
        if (!first) {
            ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the toast gone"_s));
            bool toldAgain = false;
            tap();
            bagShowsAfter(c.path, before + 2, c.want, toldAgain);
        }
        EXPECT_EQ(serverCounts(), QList<qint64>{c.want}) << "the server cart counts the line otherwise than the cashier asked";
        EXPECT_EQ(terminal().bagLines(), QStringList{teaLine(c.want)});
        // Taken: the bag showed it, and the change went once. Never got:
        // the bag showed the line as it was, the cashier was told, and the
        // tap again went through.
        EXPECT_EQ(first, c.storeTakes);
        EXPECT_EQ(store().sent(c.path).size(), before + (c.storeTakes ? 1 : 2));
        if (!c.storeTakes) {
            EXPECT_TRUE(told) << "the tap undone was not told";
        }
        terminal().expectNotLoading(u"after the case"_s);
        ASSERT_FALSE(HasFailure());
    }

    // The last one's remove, taken and its answer lost: the bag read back
    // shows the line gone, and nothing goes again.
    const QString removePath = u"api/store/v1/assistant/cart/remove"_s;
    const qsizetype removes = store().sent(removePath).size();
    injectFault(store(), "POST", removePath, StoreFault::truncated, {.storeActs = true});
    terminal().tap(lineButton(u"lineRemove"_s), u"the line's remove"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return bagAtRest() && terminal().bagLines().isEmpty(); }, u"the line gone"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    EXPECT_EQ(store().sent(removePath).size(), removes + 1);
    EXPECT_TRUE(serverCounts().isEmpty());
    terminal().expectNotLoading(u"after the remove"_s);

    // Another tea, and the bag emptied with the answer lost after the store
    // took it: told, the bag as it was; the Clear again empties it (a second
    // emptying of an empty cart leaves it empty).
    terminal().tapGoods(u"茉莉奶绿"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return bagAtRest() && terminal().bagLines().size() == 1; }, u"another tea"_s));
    const QString emptyPath = u"api/store/v1/assistant/cart/empty-cart"_s;
    const qsizetype empties = store().sent(emptyPath).size();
    injectFault(store(), "POST", emptyPath, StoreFault::truncated, {.storeActs = true});
    const auto clear = [&] {
        terminal().tapText(t().checkstand.shoppingBag.clear);
        terminal().closeDialog(t().checkstand.shoppingBag.clearCartConfirmTitle, t().checkstand.shoppingBag.clear);
    };
    ASSERT_NO_FATAL_FAILURE(clear());
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().toast().isEmpty(); }, u"the lost emptying told"_s));
    terminal().expectNotLoading(u"after the lost emptying"_s);
    EXPECT_TRUE(serverCounts().isEmpty());
    if (!terminal().bagLines().isEmpty()) {
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().isEmpty(); }, u"the toast gone"_s));
        ASSERT_NO_FATAL_FAILURE(clear());
    }
    ASSERT_TRUE(terminal().waitUntil([&] { return bagAtRest() && terminal().bagLines().isEmpty(); }, u"the bag emptied"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    EXPECT_TRUE(serverCounts().isEmpty());
    EXPECT_LE(store().sent(emptyPath).size(), empties + 2);
    terminal().expectSettled(u"with the member's bag"_s);
}

// ---- the store's settings

// A setting of the store saved while the answer is lost after the store
// took it: the cashier is told, the page reads the store again and shows
// the value as the store holds it (the one sent), and nothing is sent a
// second time. The store's phone on the store information, and the goods
// data sync's switch on the goods settings.
KELO_LOSES_ANSWERS(SaleLostAnswers, a_setting_whose_save_answer_is_lost_is_told_and_shown_as_the_store_holds_it,
                   {"POST", u"api/store/v1/store/store-save-type"}, {"POST", u"api/store/v1/store/setPerm"});
TEST_F(SaleLostAnswers, a_setting_whose_save_answer_is_lost_is_told_and_shown_as_the_store_holds_it) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_NO_FATAL_FAILURE(openGeneralSettings(terminal()));
    terminal().expectNotLoading(u"on the store information"_s);
    const QString save = u"api/store/v1/store/store-save-type"_s;
    ASSERT_TRUE(terminal().waitText(u"021-00000000"_s)) << shown().toStdString();
    terminal().tapText(u"021-00000000"_s);
    KeloFormValueEditor* editor = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (editor = visiblePage<KeloFormValueEditor>()) != nullptr; },
                                     u"the phone editor"_s));
    terminal().tap(editor->input(), u"the phone field"_s);
    terminal().press(Qt::Key_End);
    terminal().type(u"88"_s);
    injectFault(store(), "POST", save, StoreFault::truncated, {.storeActs = true});
    terminal().tapText(t().common.confirm);
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().toast().isEmpty(); }, u"the lost save told"_s));
    terminal().expectNotLoading(u"after the lost save"_s);
    EXPECT_EQ(store().demo().area(u"settings")[u"store"][u"storePhone"].toString(), u"021-0000000088"_s)
        << "the store took the save";
    ASSERT_TRUE(terminal().waitText(u"021-0000000088"_s)) << "the page shows not what the store holds: " << shown().toStdString();
    EXPECT_EQ(store().sent(save).size(), 1);

    // The goods settings' sync item: its switch saves the store's whole goods permissions.
    ASSERT_NO_FATAL_FAILURE(menuFromTitleBar(terminal()));
    ASSERT_NO_FATAL_FAILURE(openGoodsManageFromMenu(terminal()));
    terminal().tapText(u"商品设置"_s);
    ASSERT_TRUE(terminal().waitText(u"商品数据同步"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the goods settings"_s);
    QWidget* toggle = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        for (QWidget* top : CashierTerminal::windows())
            for (QWidget* row : top->findChildren<QWidget*>(u"goodsSyncItem4"_s))
                if (CashierTerminal::shownAndReachable(row)) toggle = row->findChild<QWidget*>(u"goodsSyncSwitch"_s);
        return toggle != nullptr;
    }, u"the sold-out sync switch"_s));
    const QString setPerm = u"api/store/v1/store/setPerm"_s, getPerm = u"api/store/v1/store/getPerm"_s;
    const qsizetype reads = store().sent(getPerm).size();
    injectFault(store(), "POST", setPerm, StoreFault::truncated, {.storeActs = true});
    terminal().tap(toggle, u"the sold-out sync switch"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().toast().isEmpty(); }, u"the lost save told"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return store().sent(getPerm).size() > reads; }, u"the permissions read again"_s));
    terminal().expectNotLoading(u"after the lost save"_s);
    EXPECT_EQ(store().sent(setPerm).size(), 1);
    terminal().expectSettled(u"on the goods settings"_s);
}

// ---- the bag saved before a restart

QString savedBagText(CashierTerminal& terminal) {
    const QString key = u"KELO_LOCALIZE_CARTINFO_%1&%2"_s.arg(kBrandId).arg(kStoreId);
    return terminal.preferences()->getString(key).value_or(QString());
}

// A tart parked, then a tea in the bag and on the disk; the terminal is
// killed after it.
SCENARIO_STEP(a_tart_parked_and_a_tea_in_the_bag) {
    // A scanned barcode puts its goods into the bag.
    CashSettings settings;
    settings.scanBarCodeAddGoods = true;
    if (!terminal.preferences()->setString(u"KELO_CASH_SETTING"_s, QString::fromUtf8(Json::write(settings.toJson()))).ok()) return;
    terminal.signIn();
    terminal.tapText(u"烘焙"_s);
    terminal.tapGoods(u"葡式蛋挞"_s);
    if (!terminal.waitUntil([&] { return terminal.bagLines().size() == 1; }, u"the tart in the bag"_s)) return;
    terminal.tapText(u"挂单"_s);
    terminal.tapText(u"添加"_s);
    if (!terminal.waitUntil([&] { return terminal.bagLines().isEmpty() && terminal.parkedCount() == 1; },
                            u"the tart parked"_s))
        return;
    terminal.tapText(u"奶茶"_s);
    terminal.tapGoods(u"珍珠奶茶"_s);
    if (!terminal.waitUntil([&] { return terminal.bagLines().size() == 1 && savedBagText(terminal).contains(u"珍珠奶茶"_s); },
                            u"the tea in the bag and saved"_s))
        return;
    report << terminal.bagLines();
    report << u"parked "_s + QString::number(terminal.parkedCount());
}

// After the restart, while the saved bag waits for the menu's details:
// `act`, then what the cashier finds once the bag is back (its lines, the
// route, the parked count and the toasts seen).
void actWhileTheSavedBagWaits(CashierTerminal& terminal, QStringList& report, const std::function<void()>& act) {
    if (!terminal.waitRoute(u"/checkstand/menu"_s)) return;
    CheckStandNotifier* sale = terminal.scope()->read(checkStandNotifierRiver);
    // The menu opens, its goods list comes and the saved bag waits for their details.
    const auto waiting = [&] { return sale->menuDatabase && sale->menuDatabase->savedCartWaiting(); };
    terminal.waitUntil(waiting, u"the saved bag waiting"_s);
    if (!terminal.waitUntil([&] { return terminal.parkedCount() == 1; }, u"the parked tart counted"_s)) return;
    report << (waiting() ? u"waiting"_s : u"not waiting"_s);
    QStringList toasts;
    const auto seen = [&] {
        if (const QString now = terminal.toast(); !now.isEmpty() && !toasts.contains(now)) toasts << now;
    };
    act();
    terminal.waitUntil([&] {
        seen();
        return terminal.route() != u"/checkstand/menu"_s ||
               (!terminal.bagLines().isEmpty() && !sale->addingToBag && !sale->bagRefreshing);
    }, u"the bag back"_s, kPatience + kDetailsLate);
    // What the cashier is told comes with the bag or a moment after.
    test::waitFor([&] {
        seen();
        return !toasts.isEmpty();
    }, 2s);
    terminal.expectNotLoading(u"after the action"_s);
    report << u"route "_s + terminal.route();
    report << u"bag "_s + terminal.bagLines().join(u"; "_s);
    report << u"parked "_s + QString::number(terminal.parkedCount());
    report << u"told "_s + toasts.join(u"; "_s);
}

// The parked orders drawer, opened by the empty bag's button.
void openParkedOrders(CashierTerminal& terminal) {
    BagGoodsPrice* totals = nullptr;
    terminal.waitUntil([&] {
        totals = terminal.findShown<BagGoodsPrice>();
        return totals && CashierTerminal::shownAndReachable(totals->stashButton());
    }, u"the parked orders button"_s);
    terminal.tap(totals ? totals->stashButton() : nullptr, u"the parked orders button"_s);
}

SCENARIO_STEP(the_parked_tart_recalled_while_the_saved_bag_waits) {
    actWhileTheSavedBagWaits(terminal, report, [&] {
        openParkedOrders(terminal);
        terminal.tapText(t().checkstand.stashDrawer.append);
    });
}

SCENARIO_STEP(the_parked_tart_checked_out_while_the_saved_bag_waits) {
    actWhileTheSavedBagWaits(terminal, report, [&] {
        openParkedOrders(terminal);
        terminal.tapText(t().checkstand.stashDrawer.cashier);
    });
}

SCENARIO_STEP(a_coffee_paid_now_while_the_saved_bag_waits) {
    actWhileTheSavedBagWaits(terminal, report, [&] {
        terminal.tapText(u"咖啡"_s);
        terminal.tapGoods(u"美式咖啡"_s);
        if (!terminal.waitText(u"大杯"_s)) return;
        terminal.tapText(u"大杯"_s);
        terminal.tapText(t().checkstand.goodsDialog.instantCash);
    });
}

SCENARIO_STEP(a_tea_tapped_while_the_saved_bag_waits) {
    actWhileTheSavedBagWaits(terminal, report, [&] { terminal.tapGoods(u"珍珠奶茶"_s); });
}

SCENARIO_STEP(a_tea_scanned_while_the_saved_bag_waits) {
    actWhileTheSavedBagWaits(terminal, report, [&] {
        KeloCodeScanner* scanner = readingCodeScanner();
        if (!scanner || !terminal.waitUntil([&] { return !scanner->isSubmitLocked(); }, u"the scanner taking a code"_s)) return;
        // The pearl milk tea's barcode, as the scan gun types it.
        QTest::keyClicks(scanner, u"6901234567011"_s);
        QTest::keyClick(scanner, Qt::Key_Return);
    });
}

enum class Told { nothing, savedBagBack, savedBagBeforePayNow };

struct WaitingBagCase {
    const char* name;
    const char* step;
    QString bag;  // the bag the cashier finds
    Told told;    // what the cashier reads
};

QString toldText(Told told) {
    switch (told) {
    case Told::nothing: return {};
    case Told::savedBagBack: return t().checkstand.feedback.savedBagBack;
    case Told::savedBagBeforePayNow: return t().checkstand.feedback.savedBagBeforePayNow;
    }
    return {};
}

// The test list names a case by its name.
void PrintTo(const WaitingBagCase& c, std::ostream* os) { *os << c.name; }

class SavedBagWaits : public ScenarioTest, public ::testing::WithParamInterface<WaitingBagCase> {};

TEST_P(SavedBagWaits, an_action_on_the_bag_before_the_saved_one_is_back_leaves_that_sale_whole) {
    const WaitingBagCase& c = GetParam();
    auto first = runTerminal(u"a_tart_parked_and_a_tea_in_the_bag"_s);
    const QStringList filled = first->report();
    first->kill();
    ASSERT_EQ(filled.join(u" | "), u"珍珠奶茶 |  | x 1 | parked 1"_s) << first->output().toStdString();

    // The start's menu details (each channel's batches of ten goods or more) come late.
    bool held = false;
    store().backend().addRule({.method = "POST", .path = kBatchDetailsPath,
                               .respond = [this, &held](const fixture::RecordedRequest& r) {
                                   fixture::FixtureReply reply = *store().demo().respond(r);
                                   const Result<Json> body = r.bodyJson();
                                   const Json* list = body ? body->find(u"goodsList") : nullptr;
                                   if (!list || !list->isArray() || list->toArray().size() < 10) return reply;
                                   held = true;
                                   reply.delay = kDetailsLate;
                                   return reply;
                               }});
    const qsizetype confirms = store().sent(kConfirmPath).size();
    auto second = runTerminal(QString::fromLatin1(c.step));
    const QStringList found = second->report();
    ASSERT_TRUE(held) << "the menu's details were not asked for in one batch";
    ASSERT_EQ(found.size(), 5) << second->output().toStdString();
    EXPECT_EQ(found[0], u"waiting"_s) << "the action came after the saved bag was back: it tests nothing";
    EXPECT_EQ(found[1], u"route /checkstand/menu"_s) << found.join(u" | ").toStdString();
    EXPECT_EQ(found[2], u"bag "_s + c.bag) << found.join(u" | ").toStdString();
    EXPECT_EQ(found[3], u"parked 1"_s) << "the parked tart went: " << found.join(u" | ").toStdString();
    if (c.told == Told::nothing) {
        EXPECT_EQ(found[4], u"told "_s) << found.join(u" | ").toStdString();
    } else {
        EXPECT_TRUE(found[4].contains(toldText(c.told))) << found.join(u" | ").toStdString();
    }
    EXPECT_EQ(store().sent(kConfirmPath).size(), confirms) << "a sale went to be billed";
    second->kill();
}

INSTANTIATE_TEST_SUITE_P(
    Scenario, SavedBagWaits,
    ::testing::Values(
        WaitingBagCase{"recall", "the_parked_tart_recalled_while_the_saved_bag_waits", u"珍珠奶茶 |  | x 1"_s, Told::savedBagBack},
        WaitingBagCase{"parked_checkout", "the_parked_tart_checked_out_while_the_saved_bag_waits", u"珍珠奶茶 |  | x 1"_s, Told::savedBagBack},
        WaitingBagCase{"pay_now", "a_coffee_paid_now_while_the_saved_bag_waits", u"珍珠奶茶 |  | x 1"_s,
                       Told::savedBagBeforePayNow},
        WaitingBagCase{"tile", "a_tea_tapped_while_the_saved_bag_waits", u"珍珠奶茶 |  | x 2"_s, Told::nothing},
        WaitingBagCase{"scan", "a_tea_scanned_while_the_saved_bag_waits", u"珍珠奶茶 |  | x 2"_s, Told::nothing}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelo::scenario
