// A table's dishes and deposit whose answers are lost while the store cannot
// be read either, with a second terminal serving the same table in the
// window (its requests reach the demo store over HTTP as that terminal
// sends them):
// - dishes the store took: the cashier is told the outcome is unknown, the
//   bag stays and nothing goes again while the table's order cannot be read;
//   the next Order that reads it finds the batch and goes on as sent, beside
//   the other terminal's batch; the tea is cooked once;
// - dishes the store never heard, then sent by the other terminal's order
//   with the table's cart: that batch holds a dish this terminal never sent,
//   so it is no proof of this send; the cashier is told, nothing goes, and
//   takes them out of the bag; dishes whose send never arrived and that no
//   batch took go once at the next Order;
// - a cash deposit the store took, while the other terminal's deposit for
//   the table is refused (an order carries one deposit): the next tap finds
//   this terminal's deposit and ends as paid, one drawer kick;
// - a cash deposit the store never heard, while the other terminal's is
//   taken: the next tap finds no deposit of its own, sends, and the store's
//   refusal is told; the table holds the other terminal's deposit alone;
// - a cash deposit lost and found taken tells no failure over "支付成功";
// - a scanned code's deposit whose pay answer is lost is checked by its own
//   deposit order as a payment under way: paid at the store's third check,
//   once; never paid, it is not settled by the other terminal's deposit of
//   the same amount and mobile, and given up the next tap asks its status
//   first (unread: told unknown, nothing sent; not paid: the tap goes on);
// - a pushed change of the table while its Bill is out (refused at last) is
//   loaded once the Bill ends, without a tap.
#include "demo_seed.h"
#include "desk_steps.h"
#include "lost_answers.h"
#include "scenario_test.h"
#include "store_faults.h"

#include <QElapsedTimer>

#include "i18n/translations.h"
#include "loopback_printer/loopback_printer.h"
#include "pages/desk/api/desk_requests.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/page/desk_detail_page.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_settlement_dialog.h"
#include "pages/desk/desk_detail/widgets/open_desk_deposit_dialog.h"
#include "pages/desk/desk_detail/widgets/open_desk_dialog.h"
#include "pages/settlement/widgets/scan_pay_dialog.h"
#include "support/test_support.h"
#include "utils/format/currency_format.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kLostAddOrder = u"api/store/v1/assistant/order/add-desk-order"_s;
const QString kLostDeskOrder = u"api/store/v1/assistant/desk/desk-order"_s;
const QString kLostCartPost = u"api/store/v1/assistant/cart/batch-add"_s;
const QString kLostDeposit = u"api/store/v1/deposit/submit"_s;
const QString kLostBill = u"api/store/v1/assistant/desk/order-set-willCheckout"_s;
const QString kLostDepositPay = u"api/store/v1/deposit/pay"_s;
const QString kDepositPayFinish = u"api/store/v1/deposit/pay/finish"_s;

class TableLostAnswers : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }
    Json tableAtStore() { return tableAtTheStore(store(), kHallTable); }
    // The batches of A01's order at the store, each its dishes sorted.
    QList<QStringList> batchesAtStore() {
        QList<QStringList> out;
        const Json desk = tableAtStore();
        for (const Json& batch : desk[u"order"][u"addGoodsOrder"].toArray()) {
            QStringList dishes;
            for (const Json& dish : batch[u"addGoods"].toArray())
                dishes << dish[u"goodsName"].toString() + u" x "_s + QString::number(dish[u"num"].toInt());
            dishes.sort();
            out << dishes;
        }
        return out;
    }
    QStringList cartAtStore() { return tableCartAtTheStore(store(), kHallTable); }
    // This terminal's requests to `path` (the other terminal's left out).
    qsizetype sentHere(const QString& path) {
        qsizetype n = 0;
        for (const fixture::RecordedRequest& r : store().sent(path)) n += fromTheOtherTerminal(r) ? 0 : 1;
        return n;
    }
    // From now on, while `readsFail` holds, this terminal's reads of a
    // table's order meet a gateway's error page (the other terminal's are
    // answered): the store is out of reach for them.
    void failReadsWhile(std::shared_ptr<bool> readsFail) {
        store().backend().addRule(
            {.method = "GET", .path = kLostDeskOrder, .respond = [this, readsFail](const fixture::RecordedRequest& r) {
                 if (*readsFail && !fromTheOtherTerminal(r))
                     return fixture::FixtureReply{.rawBody = QByteArray("<html>502 Bad Gateway</html>"), .status = 502};
                 return *store().demo().respond(r);
             }});
    }
    // The alert showing `text` on screen, then closed by its Confirm.
    void toldThenClosed(const QString& text, const QString& what) {
        ASSERT_TRUE(terminal().waitText(text)) << what.toStdString() << ": " << shown().toStdString();
        terminal().closeDialog(text, u"确定"_s);
    }
    // A01 opened for one from its tile: the menu serving it.
    void openTheHallTable() {
        OpenDeskDialog* open = openDialogOfTable(terminal(), u"A01"_s);
        ASSERT_TRUE(open) << shown().toStdString();
        terminal().tap(open->confirmButton(), u"the dialog's Open"_s);
        ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
        terminal().expectNotLoading(u"on the menu serving A01"_s);
    }
    // Signed in at the tables, A01 opened for one and a pearl milk tea in its bag.
    void teaOnTheHallTablesMenu() {
        ASSERT_NO_FATAL_FAILURE(startTerminal(false));
        ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
        ASSERT_NO_FATAL_FAILURE(openTheHallTable());
        ASSERT_NO_FATAL_FAILURE(teaInTheBag());
    }
    void teaInTheBag() {
        terminal().tapGoods(u"珍珠奶茶"_s);
        ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines() == QStringList{u"珍珠奶茶 |  | x 1"_s}; },
                                         u"the tea in the bag"_s))
            << terminal().bagLines().join(u'\n').toStdString();
    }
    // The dishes A01's screen lists, sorted.
    QStringList dishesOnScreen() {
        QStringList dishes;
        // The page under a notice too: shown, if not to be tapped.
        if (DeskDetailPage* page = visiblePage<DeskDetailPage>())
            for (QLabel* l : page->findChildren<QLabel*>(u"deskDishName"_s)) dishes << l->text();
        dishes.sort();
        return dishes;
    }
    DeskDetailRepository* held() { return terminal().scope()->read(deskDetailRepositoryProvider); }
    // Order tapped with the bag's dishes taken by the store (with
    // `storeActs`, else never heard), the answer lost and the table's order
    // unread after it: told unknown. The reads fail while the flag returned holds.
    std::shared_ptr<bool> orderLostAndUnread(bool storeActs) {
        auto readsFail = std::make_shared<bool>(true);
        failReadsWhile(readsFail);
        injectFault(store(), "POST", kLostAddOrder, StoreFault::dropped, {.storeActs = storeActs});
        terminal().tapText(u"下单"_s);
        toldThenClosed(t().desk.detail.feedback.addUnknown, u"the unknown outcome"_s);
        return readsFail;
    }
};

KELO_LOSES_ANSWERS(TableLostAnswers, dishes_the_store_took_unanswered_and_unread_are_found_at_the_next_read_and_never_sent_again, {"POST", u"api/store/v1/assistant/order/add-desk-order"});
TEST_F(TableLostAnswers, dishes_the_store_took_unanswered_and_unread_are_found_at_the_next_read_and_never_sent_again) {
    ASSERT_NO_FATAL_FAILURE(teaOnTheHallTablesMenu());

    // The store takes the tea to the kitchen and its answer is lost; the
    // table's order cannot be read either.
    std::shared_ptr<bool> readsFail;
    ASSERT_NO_FATAL_FAILURE(readsFail = orderLostAndUnread(true));
    terminal().expectNotLoading(u"after the unknown send"_s);
    EXPECT_EQ(terminal().route(), kMenu);
    EXPECT_EQ(terminal().bagLines(), QStringList{u"珍珠奶茶 |  | x 1"_s}) << "the bag stays as it was";
    EXPECT_EQ(batchesAtStore(), (QList<QStringList>{{u"珍珠奶茶 x 1"_s}}));
    const qsizetype posts = sentHere(kLostCartPost);

    // In the window the other terminal serving A01 sends a cheesecake.
    ASSERT_NO_FATAL_FAILURE(anotherTerminalAddsDish(store(), kHallTable, 13, 130, 22));
    ASSERT_EQ(anotherTerminalSendsTheTablesCart(store(), kHallTable)[u"code"].toInt(), 0);
    ASSERT_EQ(batchesAtStore(), (QList<QStringList>{{u"珍珠奶茶 x 1"_s}, {u"芝士蛋糕 x 1"_s}}));

    // Order again while the order still cannot be read: told again, nothing goes.
    ASSERT_TRUE(terminal().waitUntil([&] { return !held()->deskOrderAdding; }, u"the send's hold over"_s));
    terminal().tapText(u"下单"_s);
    ASSERT_NO_FATAL_FAILURE(toldThenClosed(t().desk.detail.feedback.addUnknown, u"still unknown"_s));
    terminal().expectNotLoading(u"after the second Order"_s);
    EXPECT_EQ(sentHere(kLostAddOrder), 1) << "the tea went again";
    EXPECT_EQ(sentHere(kLostCartPost), posts) << "the bag was posted to the table's cart again";
    EXPECT_EQ(terminal().bagLines(), QStringList{u"珍珠奶茶 |  | x 1"_s});

    // The store can be read again: the next Order finds the tea's batch and
    // goes on as sent; the kitchen has the tea once.
    *readsFail = false;
    ASSERT_TRUE(terminal().waitUntil([&] { return !held()->deskOrderAdding; }, u"the read's hold over"_s));
    terminal().tapText(u"下单"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << shown().toStdString();
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == t().desk.detail.feedback.addFoundTaken; },
                                     u"the cashier told the tea was taken"_s));
    terminal().expectNotLoading(u"on A01's screen"_s);
    EXPECT_EQ(sentHere(kLostAddOrder), 1);
    EXPECT_EQ(batchesAtStore(), (QList<QStringList>{{u"珍珠奶茶 x 1"_s}, {u"芝士蛋糕 x 1"_s}}));
    EXPECT_TRUE(cartAtStore().isEmpty()) << cartAtStore().join(u", ").toStdString();
    EXPECT_TRUE(terminal().waitUntil(
        [&] {
            return dishesOnScreen() == QStringList{u"珍珠奶茶"_s, u"芝士蛋糕"_s};
        },
        u"A01's two dishes on its screen"_s))
        << dishesOnScreen().join(u", ").toStdString();
    // The amount on screen is the store's: 12 + 22 and the 5 of the fee per order.
    EXPECT_TRUE(
        terminal().waitUntil([&] { return held()->state().payPrice == tableAtStore()[u"order"][u"payPrice"].toReal(); },
                             u"the store's amount held"_s));
    EXPECT_DOUBLE_EQ(tableAtStore()[u"price"].toReal(), 39.0);
    terminal().expectSettled(u"at the end"_s);
}

TEST_F(TableLostAnswers, dishes_the_store_never_heard_are_not_proven_by_another_terminals_batch_and_go_once_when_sent) {
    ASSERT_NO_FATAL_FAILURE(teaOnTheHallTablesMenu());

    // The send is lost before the store hears it; the order cannot be read.
    // The tea waits in the table's cart, where the bag's check posted it.
    std::shared_ptr<bool> readsFail;
    ASSERT_NO_FATAL_FAILURE(readsFail = orderLostAndUnread(false));
    EXPECT_TRUE(batchesAtStore().isEmpty());
    EXPECT_EQ(cartAtStore(), QStringList{u"珍珠奶茶 x 1"_s});

    // The other terminal adds a cheesecake and sends the table's cart: the
    // tea goes to the kitchen in its batch.
    ASSERT_NO_FATAL_FAILURE(anotherTerminalAddsDish(store(), kHallTable, 13, 130, 22));
    ASSERT_EQ(anotherTerminalSendsTheTablesCart(store(), kHallTable)[u"code"].toInt(), 0);
    ASSERT_EQ(batchesAtStore(), (QList<QStringList>{{u"珍珠奶茶 x 1"_s, u"芝士蛋糕 x 1"_s}}));

    // The next Order reads the order: the tea is in that batch, but so is a
    // dish this terminal never sent: another terminal's batch, no proof of
    // this send. Told so, nothing sent; the bag stays for the cashier, who
    // takes the tea out, it being in the kitchen.
    *readsFail = false;
    ASSERT_TRUE(terminal().waitUntil([&] { return !held()->deskOrderAdding; }, u"the send's hold over"_s));
    terminal().tapText(u"下单"_s);
    ASSERT_NO_FATAL_FAILURE(toldThenClosed(t().desk.detail.feedback.addFoundOthers, u"the tea in another's batch"_s));
    terminal().expectNotLoading(u"after the read"_s);
    EXPECT_EQ(terminal().route(), kMenu) << "another terminal's batch read as this send's";
    EXPECT_EQ(sentHere(kLostAddOrder), 1);
    EXPECT_EQ(terminal().bagLines(), QStringList{u"珍珠奶茶 |  | x 1"_s});
    EXPECT_EQ(batchesAtStore(), (QList<QStringList>{{u"珍珠奶茶 x 1"_s, u"芝士蛋糕 x 1"_s}}));
    ASSERT_TRUE(terminal().waitUntil([&] { return !held()->deskOrderAdding; }, u"the read's hold over"_s));
    terminal().tapText(u"清空"_s);
    terminal().closeDialog(u"确定清空购物车吗？"_s, u"清空"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().isEmpty(); }, u"the bag emptied"_s));
    EXPECT_TRUE(cartAtStore().isEmpty());

    // A jasmine milk green whose send is lost before the store, the order
    // unread again; nobody sends the table's cart meanwhile. The next Order
    // reads no batch of it and sends it: once, the table's cart not doubled.
    terminal().tapGoods(u"茉莉奶绿"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines() == QStringList{u"茉莉奶绿 |  | x 1"_s}; },
                                     u"the milk green in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    *readsFail = true;
    injectFault(store(), "POST", kLostAddOrder, StoreFault::dropped);
    terminal().tapText(u"下单"_s);
    ASSERT_NO_FATAL_FAILURE(toldThenClosed(t().desk.detail.feedback.addUnknown, u"the milk green's outcome"_s));
    *readsFail = false;
    ASSERT_TRUE(terminal().waitUntil([&] { return !held()->deskOrderAdding; }, u"the send's hold over"_s));
    terminal().tapText(u"下单"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << shown().toStdString();
    terminal().expectNotLoading(u"on A01's screen at the end"_s);
    EXPECT_EQ(sentHere(kLostAddOrder), 3);
    EXPECT_EQ(batchesAtStore(), (QList<QStringList>{{u"珍珠奶茶 x 1"_s, u"芝士蛋糕 x 1"_s}, {u"茉莉奶绿 x 1"_s}}));
    EXPECT_TRUE(cartAtStore().isEmpty()) << cartAtStore().join(u", ").toStdString();
    EXPECT_DOUBLE_EQ(tableAtStore()[u"price"].toReal(), 52.0);
    terminal().expectSettled(u"at the end"_s);
}

KELO_LOSES_ANSWERS(TableLostAnswers, dishes_lost_and_unread_are_judged_by_what_was_sent_not_by_the_bag_changed_since, {"POST", u"api/store/v1/assistant/order/add-desk-order"});
TEST_F(TableLostAnswers, dishes_lost_and_unread_are_judged_by_what_was_sent_not_by_the_bag_changed_since) {
    ASSERT_NO_FATAL_FAILURE(teaOnTheHallTablesMenu());

    // The store takes the tea, its answer is lost and the order unread.
    std::shared_ptr<bool> readsFail;
    ASSERT_NO_FATAL_FAILURE(readsFail = orderLostAndUnread(true));
    ASSERT_TRUE(terminal().waitUntil([&] { return !held()->deskOrderAdding; }, u"the send's hold over"_s));

    // Meanwhile the other terminal sends a cheesecake, and the cashier adds
    // a jasmine milk green to the bag.
    ASSERT_NO_FATAL_FAILURE(anotherTerminalAddsDish(store(), kHallTable, 13, 130, 22));
    ASSERT_EQ(anotherTerminalSendsTheTablesCart(store(), kHallTable)[u"code"].toInt(), 0);
    terminal().tapGoods(u"茉莉奶绿"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().size() == 2; }, u"the milk green in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();

    // Read again at the next Order: the tea that was sent is in the kitchen,
    // whatever the bag holds now; nothing goes, and the bag stays for the
    // cashier, told the tea was taken.
    *readsFail = false;
    terminal().tapText(u"下单"_s);
    ASSERT_NO_FATAL_FAILURE(
        toldThenClosed(t().desk.detail.feedback.addFoundTakenBagChanged, u"the tea found taken, the bag changed"_s));
    terminal().expectNotLoading(u"after the read"_s);
    EXPECT_EQ(sentHere(kLostAddOrder), 1) << "the tea went again";
    EXPECT_EQ(batchesAtStore(), (QList<QStringList>{{u"珍珠奶茶 x 1"_s}, {u"芝士蛋糕 x 1"_s}}));
    EXPECT_EQ(terminal().bagLines().size(), 2) << terminal().bagLines().join(u'\n').toStdString();
    EXPECT_FALSE(cartAtStore().contains(u"珍珠奶茶 x 1"_s)) << cartAtStore().join(u", ").toStdString();
}

TEST_F(TableLostAnswers, dishes_never_heard_are_not_found_in_another_terminals_batch_sent_before_them) {
    ASSERT_NO_FATAL_FAILURE(teaOnTheHallTablesMenu());
    // Before this terminal sends, the other terminal sends a tea of its own.
    ASSERT_NO_FATAL_FAILURE(anotherTerminalAddsDish(store(), kHallTable, 1, 10, 12));
    ASSERT_EQ(anotherTerminalSendsTheTablesCart(store(), kHallTable)[u"code"].toInt(), 0);
    ASSERT_EQ(batchesAtStore().size(), 1);

    // This terminal's tea is lost before the store hears it; the order read
    // after it shows the other terminal's tea, which was there before.
    injectFault(store(), "POST", kLostAddOrder, StoreFault::dropped);
    terminal().tapText(u"下单"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return sentHere(kLostAddOrder) == 1 && !held()->deskOrderAdding; },
                                     u"the send settled"_s));
    terminal().expectNotLoading(u"after the lost send"_s);
    EXPECT_EQ(terminal().route(), kMenu) << "the other terminal's tea read as this one's";
    EXPECT_EQ(terminal().bagLines(), QStringList{u"珍珠奶茶 |  | x 1"_s});
    EXPECT_EQ(batchesAtStore().size(), 1);
}

// A table's reload that fails keeps the order it held, so the batches it
// held stay "before" a send: a second round of the very dish of the first,
// lost before the store heard it, is not read as taken by the first round's
// batch (today it was, and went from the bag uncooked). The table's screen
// the first round ends on, under the menu its opening showed, hears the
// store's pushes again (today they went to the closed menu, unheard).
TEST_F(TableLostAnswers, a_second_round_lost_after_a_failed_reload_is_not_read_as_taken_by_the_first_rounds_batch) {
    ASSERT_NO_FATAL_FAILURE(teaOnTheHallTablesMenu());
    terminal().tapText(u"下单"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return held()->state().addGoodsOrder.size() == 1 && !held()->isLoading(); },
                                     u"A01 with its first round"_s));
    terminal().expectNotLoading(u"on A01's screen"_s);

    // The other terminal sends a cheesecake, once this terminal's own round
    // is no longer fresh (the store's push of a terminal's own change is let
    // pass for a few seconds); the reload its push asks for fails.
    QElapsedTimer sinceRound;
    sinceRound.start();
    ASSERT_TRUE(terminal().waitUntil([&] { return sinceRound.elapsed() > 3500; }, u"the own round no longer fresh"_s));
    auto readsFail = std::make_shared<bool>(true);
    failReadsWhile(readsFail);
    const qsizetype reads = sentHere(kLostDeskOrder);
    ASSERT_NO_FATAL_FAILURE(anotherTerminalAddsDish(store(), kHallTable, 13, 130, 22));
    ASSERT_EQ(anotherTerminalSendsTheTablesCart(store(), kHallTable)[u"code"].toInt(), 0);
    ASSERT_TRUE(terminal().waitUntil([&] { return sentHere(kLostDeskOrder) > reads && !held()->isLoading(); },
                                     u"the reload failed"_s));
    if (terminal().waitText(t().desk.statusUpdater.tips.newOrder, std::chrono::seconds(3)))
        terminal().closeDialog(t().desk.statusUpdater.tips.newOrder, t().desk.statusUpdater.confirm);
    EXPECT_EQ(held()->state().addGoodsOrder.size(), 1) << "the first round gone from the held order";
    *readsFail = false;

    // A second tea, its send lost before the store heard it: the order read
    // shows the first round's tea (held before) and the cheesecake; no new
    // batch of this tea, so it was not taken: the bag keeps it.
    ASSERT_TRUE(terminal().waitUntil([&] { return shownOnTheTableScreen(terminal(), u"deskAddDish"_s) != nullptr; },
                                     u"the table's Order button"_s));
    terminal().tap(shownOnTheTableScreen(terminal(), u"deskAddDish"_s), u"the table's Order"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the menu serving A01 again"_s);
    ASSERT_NO_FATAL_FAILURE(teaInTheBag());
    injectFault(store(), "POST", kLostAddOrder, StoreFault::dropped);
    terminal().tapText(u"下单"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return sentHere(kLostAddOrder) == 2 && !held()->deskOrderAdding; },
                                     u"the second round settled"_s));
    terminal().expectNotLoading(u"after the lost round"_s);
    EXPECT_EQ(terminal().route(), kMenu) << "the first round's batch read as the second's";
    EXPECT_EQ(terminal().bagLines(), QStringList{u"珍珠奶茶 |  | x 1"_s}) << "the uncooked tea gone from the bag";
    EXPECT_NE(terminal().toast(), t().desk.detail.feedback.addFoundTaken);
    EXPECT_EQ(batchesAtStore(), (QList<QStringList>{{u"珍珠奶茶 x 1"_s}, {u"芝士蛋糕 x 1"_s}}));

    // Sent again: once, the second tea cooked.
    terminal().tapText(u"下单"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << shown().toStdString();
    EXPECT_EQ(batchesAtStore(), (QList<QStringList>{{u"珍珠奶茶 x 1"_s}, {u"芝士蛋糕 x 1"_s}, {u"珍珠奶茶 x 1"_s}}));
    EXPECT_EQ(sentHere(kLostAddOrder), 3);
    terminal().expectSettled(u"on A01's screen"_s);
}

class TableLostDeposits : public TableLostAnswers {
protected:
    // Signed in at the tables, A01 opened with Open Collect Deposit, 50
    // keyed: its pay methods (nullptr, with a failure, when they never show).
    DeskDepositSettlementDialog* depositOfFifty() {
        startTerminal(false);
        if (!HasFatalFailure()) signInAtTheTables(terminal());
        if (HasFatalFailure()) return nullptr;
        OpenDeskDialog* dialog = openDialogOfTable(terminal(), u"A01"_s);
        if (!dialog || !dialog->depositButton()) {
            ADD_FAILURE() << "no Collect Deposit on A01's open dialog";
            return nullptr;
        }
        terminal().tap(dialog->depositButton(), u"Open Collect Deposit"_s);
        EXPECT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
        auto* form = waitShownOf<OpenDeskDepositDialog>(terminal(), u"the deposit form"_s);
        return form ? collectOnDepositForm(terminal(), form, {u"5"_s, u"0"_s}) : nullptr;
    }
    // The other terminal takes a deposit of 80 in cash for A01's order; the store's answer.
    Json anotherTerminalsDeposit() {
        DeskDepositSubmitReq req{.cash = true,
                                 .contact = u"李"_s,
                                 .contactMobile = u"13900139000"_s,
                                 .deskOrderId = tableAtStore()[u"deskOrderId"].toInt(),
                                 .needPrint = false,
                                 .price = 80,
                                 .remark = QString(),
                                 .sex = 0};
        return fromAnotherTerminal(store(), "POST", kLostDeposit, req.toJson(), kAnotherTerminalDevice);
    }
    // The deposits of A01's order the store recorded, as "amount mobile".
    QStringList depositsAtStore() {
        QStringList out;
        const qint64 order = tableAtStore()[u"deskOrderId"].toInt();
        const Json* orders = store().demo().area(u"deskDeposits").find(u"orders");
        if (orders && orders->isObject())
            for (const auto& [id, record] : orders->toObject())
                if (record[u"deskOrderId"].toInt() == order)
                    out << QString::number(record[u"price"].toReal()) + u' ' + record[u"contactMobile"].toString() +
                               (record[u"paid"].toBool() ? u""_s : u" unpaid"_s);
        out.sort();
        return out;
    }
    // Cash taken on `pay` with its answer lost (after the store took it, with
    // `storeActs`) and the table's order unread after it: told unknown. The
    // reads fail while the flag returned holds.
    std::shared_ptr<bool> cashLostAndUnread(DeskDepositSettlementDialog* pay, bool storeActs) {
        auto readsFail = std::make_shared<bool>(true);
        failReadsWhile(readsFail);
        injectFault(store(), "POST", kLostDeposit, StoreFault::dropped, {.storeActs = storeActs});
        payDepositInCash(terminal(), pay, u"with its answer lost"_s);
        if (HasFatalFailure()) return readsFail;
        // The unknown outcome alone: no failure of the lost answer over it.
        const QStringList toasts = toastsUntil(
            [&] { return terminal().findText(t().deposit.settlement.outcomeUnknown) != nullptr; }, u"the unknown told"_s);
        EXPECT_FALSE(aLostAnswerToast(toasts)) << toasts.join(u" | ").toStdString();
        toldThenClosed(t().deposit.settlement.outcomeUnknown, u"the unknown deposit"_s);
        return readsFail;
    }
    qsizetype drawerKicks() {
        return std::count(store().printed().cbegin(), store().printed().cend(), loopback::drawerOpenedText());
    }
    // Every toast shown while `until` is waited for, in order.
    QStringList toastsUntil(const std::function<bool()>& until, const QString& what) {
        QStringList seen;
        const bool came = terminal().waitUntil(
            [&] {
                if (const QString now = terminal().toast(); !now.isEmpty() && (seen.isEmpty() || seen.last() != now))
                    seen << now;
                return until();
            },
            what);
        EXPECT_TRUE(came) << what.toStdString() << ": " << shown().toStdString();
        return seen;
    }
    static bool aLostAnswerToast(const QStringList& toasts) {
        return std::any_of(toasts.cbegin(), toasts.cend(),
                           [](const QString& s) { return s.contains(u"网络连接异常"_s) || s.contains(u"[411]"_s); });
    }
    // This terminal's status checks of deposit order `id`.
    qsizetype checksHere(qint64 id) {
        qsizetype n = 0;
        for (const fixture::RecordedRequest& r : store().sent(kDepositPayFinish))
            n += !fromTheOtherTerminal(r) && r.queryValue(u"orderId").value_or(QString()) == QString::number(id);
        return n;
    }
    // The deposit's Scan to Pay and a customer's code read by the gun: the
    // scan dialog paying it.
    void scanToPay(DeskDepositSettlementDialog* pay, const QString& what) {
        ASSERT_TRUE(terminal().waitUntil([&] { return pay->tile(u"scan"_s) && !pay->busy(); }, u"Scan to Pay "_s + what));
        terminal().tap(pay->tile(u"scan"_s), u"Scan to Pay "_s + what);
        ASSERT_TRUE(terminal().waitText(u"请使用扫码枪/小白盒扫描付款码"_s)) << shown().toStdString();
        ASSERT_NO_FATAL_FAILURE(scanWithTheGun(terminal(), u"130000000000000007"_s));
    }
    // The other terminal's deposit of 50 for A01 with this terminal's contact
    // and mobile, paid by a scanned code at its third status check.
    void anotherTerminalPaysTheSameDepositOnline(qint64 payType) {
        DeskDepositSubmitReq req{.cash = false,
                                 .contact = QString(),
                                 .contactMobile = u"13800138000"_s,
                                 .deskOrderId = tableAtStore()[u"deskOrderId"].toInt(),
                                 .needPrint = false,
                                 .price = 50,
                                 .remark = QString(),
                                 .sex = 0};
        const DeskDepositSubmitReq ours = DeskDepositSubmitReq::fromJson(bodyOf(store().sent(kLostDeposit).first())).value();
        req.contact = ours.contact;
        req.remark = ours.remark;
        req.sex = ours.sex;
        const Json made = fromAnotherTerminal(store(), "POST", kLostDeposit, req.toJson(), kAnotherTerminalDevice);
        ASSERT_EQ(made[u"code"].toInt(), 0) << Json::write(made).toStdString();
        const qint64 id = made[u"data"][u"orderId"].toInt();
        const Json paying = fromAnotherTerminal(store(), "POST", kLostDepositPay,
                                                Json::object({{u"orderId"_s, id},
                                                              {u"payMethod"_s, 1},
                                                              {u"payType"_s, payType},
                                                              {u"authCode"_s, u"130000000000000099"_s}}),
                                                kAnotherTerminalDevice);
        ASSERT_EQ(paying[u"code"].toInt(), 0) << Json::write(paying).toStdString();
        for (int check = 0; check < 3; ++check)
            (void)fromAnotherTerminal(store(), "GET", kDepositPayFinish, Json(), kAnotherTerminalDevice,
                                      u"orderId="_s + QString::number(id) + u"&isQuery=true"_s);
    }
    // The unknown outcome told with the deposit A01's order holds at the
    // store, as the store's record words it; closed.
    void toldWithTheStoresDeposit(const QString& what) {
        const Json d = tableAtStore()[u"order"][u"depositInfo"];
        const QString told = t().deposit.settlement.outcomeUnknownHeld(
            CurrencyFormat::formatByRef(nullptr, d[u"deposit"].toReal()), d[u"payTypeText"].toString(),
            d[u"contact"].toString(), d[u"contactMobile"].toString(), d[u"payTime"].toString());
        toldThenClosed(told, what);
    }
    // Cash taken again after the unknown outcome was told: sent anew, and
    // the store, whose order holds a deposit, refuses it; nothing collected.
    void cashAgainIsSentAndRefused(DeskDepositSettlementDialog* pay) {
        const qsizetype sent = sentHere(kLostDeposit);
        ASSERT_NO_FATAL_FAILURE(payDepositInCash(terminal(), pay, u"again, as the cashier decides"_s));
        EXPECT_TRUE(
            terminal().waitUntil([&] { return terminal().toast().contains(u"已收取订金"_s); }, u"the refusal told"_s))
            << terminal().toast().toStdString();
        terminal().expectNotLoading(u"after the refused deposit"_s);
        EXPECT_EQ(sentHere(kLostDeposit), sent + 1);
        EXPECT_EQ(drawerKicks(), 0);
        EXPECT_EQ(terminal().findShown<DeskDepositSettlementDialog>(), pay);
    }
    void leaveThePayMethods(DeskDepositSettlementDialog* pay) {
        QWidget* back = pay->findChild<QWidget*>(u"depositBack"_s);
        ASSERT_TRUE(back);
        terminal().tap(back, u"the pay methods' Back"_s);
        auto* form = waitShownOf<OpenDeskDepositDialog>(terminal(), u"the deposit form again"_s);
        ASSERT_TRUE(form);
        terminal().tap(form->cancelButton(), u"the deposit form's Cancel"_s);
        terminal().expectSettled(u"on the menu serving A01"_s);
    }
    bool payMethodsGone() {
        for (QWidget* top : CashierTerminal::windows())
            for (auto* w : top->findChildren<DeskDepositSettlementDialog*>())
                if (w->isVisible()) return false;
        return true;
    }
};

// The deposit record names no terminal: a deposit like the lost one, new on
// the order, may be this terminal's or another's, so it is told as unknown
// with what the store holds, never as paid, and the next tap sends anew.
TEST_F(TableLostDeposits, a_cash_deposit_taken_unanswered_and_unread_is_told_unknown_with_the_stores_deposit_and_collected_once) {
    DeskDepositSettlementDialog* pay = depositOfFifty();
    ASSERT_TRUE(pay) << shown().toStdString();

    // The store takes the 50 in cash, its answer is lost, the order unread.
    std::shared_ptr<bool> readsFail;
    ASSERT_NO_FATAL_FAILURE(readsFail = cashLostAndUnread(pay, true));
    terminal().expectNotLoading(u"after the unknown deposit"_s);
    EXPECT_EQ(terminal().findShown<DeskDepositSettlementDialog>(), pay) << "the pay methods stay";
    EXPECT_EQ(depositsAtStore(), QStringList{u"50 13800138000"_s});
    EXPECT_EQ(drawerKicks(), 0) << "no drawer while the deposit is unknown";

    // In the window the other terminal takes a deposit of 80 for A01: the
    // order holds one already, the store refuses it.
    const Json theirs = anotherTerminalsDeposit();
    EXPECT_NE(theirs[u"code"].toInt(), 0) << Json::write(theirs).toStdString();

    // Cash tapped again while the order still cannot be read: told again,
    // nothing is asked of the cashier nor sent.
    terminal().tap(pay->tile(u"cash"_s), u"the deposit's cash, still unread"_s);
    ASSERT_NO_FATAL_FAILURE(toldThenClosed(t().deposit.settlement.outcomeUnknown, u"still unknown"_s));
    EXPECT_EQ(sentHere(kLostDeposit), 1);

    // Read again: a deposit of 50 with this contact is new on the order, but
    // nothing in it says which terminal took it: told with it, nothing sent.
    *readsFail = false;
    terminal().tap(pay->tile(u"cash"_s), u"the deposit's cash, read"_s);
    ASSERT_NO_FATAL_FAILURE(toldWithTheStoresDeposit(u"the store's deposit"_s));
    terminal().expectNotLoading(u"after the told deposit"_s);
    EXPECT_EQ(sentHere(kLostDeposit), 1);
    EXPECT_EQ(drawerKicks(), 0);
    EXPECT_FALSE(held()->depositUnknown.has_value());
    EXPECT_EQ(terminal().findShown<DeskDepositSettlementDialog>(), pay);
    EXPECT_EQ(held()->state().depositInfo ? held()->state().depositInfo->deposit : 0.0, 50.0) << "the order as read";

    // The cashier taps cash once more: it goes, and the store refuses a
    // second deposit; the 50 stands once.
    ASSERT_NO_FATAL_FAILURE(cashAgainIsSentAndRefused(pay));
    EXPECT_EQ(depositsAtStore(), QStringList{u"50 13800138000"_s});
    EXPECT_DOUBLE_EQ(tableAtStore()[u"order"][u"depositInfo"][u"deposit"].toReal(), 50.0);
    ASSERT_NO_FATAL_FAILURE(leaveThePayMethods(pay));
}

// The other terminal takes the very deposit (50, this contact and mobile, in
// cash) while this one's was lost before the store heard it: the same
// record as this terminal's own would be, so no proof either way.
TEST_F(TableLostDeposits, an_identical_deposit_from_another_terminal_in_the_window_is_told_unknown_not_paid) {
    DeskDepositSettlementDialog* pay = depositOfFifty();
    ASSERT_TRUE(pay) << shown().toStdString();
    std::shared_ptr<bool> readsFail;
    ASSERT_NO_FATAL_FAILURE(readsFail = cashLostAndUnread(pay, false));
    ASSERT_TRUE(depositsAtStore().isEmpty());
    const Json theirs =
        fromAnotherTerminal(store(), "POST", kLostDeposit, bodyOf(store().sent(kLostDeposit).last()), kAnotherTerminalDevice);
    ASSERT_EQ(theirs[u"code"].toInt(), 0) << Json::write(theirs).toStdString();

    *readsFail = false;
    QStringList toasts;
    terminal().tap(pay->tile(u"cash"_s), u"the deposit's cash, read"_s);
    toasts = toastsUntil([&] { return terminal().findText(t().deposit.settlement.outcomeUnknownTitle) != nullptr; },
                         u"the unknown told"_s);
    EXPECT_FALSE(toasts.contains(t().deposit.common.paySuccess)) << toasts.join(u" | ").toStdString();
    ASSERT_NO_FATAL_FAILURE(toldWithTheStoresDeposit(u"the other terminal's deposit"_s));
    terminal().expectNotLoading(u"after the told deposit"_s);
    EXPECT_EQ(drawerKicks(), 0) << "the drawer kicked for the other terminal's deposit";
    EXPECT_EQ(sentHere(kLostDeposit), 1);
    EXPECT_EQ(terminal().findShown<DeskDepositSettlementDialog>(), pay) << "closed as paid";
    EXPECT_EQ(depositsAtStore(), QStringList{u"50 13800138000"_s});
    EXPECT_EQ(qint64(tableAtStore()[u"order"][u"depositInfo"][u"orderId"].toInt()),
              qint64(theirs[u"data"][u"orderId"].toInt()));
    ASSERT_NO_FATAL_FAILURE(cashAgainIsSentAndRefused(pay));
    EXPECT_EQ(depositsAtStore(), QStringList{u"50 13800138000"_s});
    ASSERT_NO_FATAL_FAILURE(leaveThePayMethods(pay));
}

TEST_F(TableLostDeposits, a_cash_deposit_never_heard_while_another_terminal_took_one_is_sent_and_refused_not_doubled) {
    DeskDepositSettlementDialog* pay = depositOfFifty();
    ASSERT_TRUE(pay) << shown().toStdString();

    // The cash is lost before the store hears it, the order unread.
    std::shared_ptr<bool> readsFail;
    ASSERT_NO_FATAL_FAILURE(readsFail = cashLostAndUnread(pay, false));
    EXPECT_TRUE(depositsAtStore().isEmpty());

    // The other terminal's deposit of 80 is taken in the window.
    ASSERT_EQ(anotherTerminalsDeposit()[u"code"].toInt(), 0);

    // The next tap reads the order: its deposit is not this terminal's (80,
    // another mobile), so the cash is asked for and sent; the store refuses
    // a second deposit and the cashier reads why.
    *readsFail = false;
    ASSERT_NO_FATAL_FAILURE(cashAgainIsSentAndRefused(pay));
    EXPECT_EQ(sentHere(kLostDeposit), 2);
    EXPECT_EQ(depositsAtStore(), QStringList{u"80 13900139000"_s});
    EXPECT_DOUBLE_EQ(tableAtStore()[u"order"][u"depositInfo"][u"deposit"].toReal(), 80.0);
    EXPECT_EQ(held()->state().depositInfo ? held()->state().depositInfo->deposit : 0.0, 80.0) << "the order as read";
    // The cashier leaves the pay methods and the form: the table has its deposit.
    ASSERT_NO_FATAL_FAILURE(leaveThePayMethods(pay));
}

KELO_LOSES_ANSWERS(TableLostDeposits, a_cash_deposit_lost_and_found_like_one_at_the_store_is_told_unknown_with_no_failure, {"POST", u"api/store/v1/deposit/submit"});
TEST_F(TableLostDeposits, a_cash_deposit_lost_and_found_like_one_at_the_store_is_told_unknown_with_no_failure) {
    DeskDepositSettlementDialog* pay = depositOfFifty();
    ASSERT_TRUE(pay) << shown().toStdString();
    injectFault(store(), "POST", kLostDeposit, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(payDepositInCash(terminal(), pay, u"with its answer lost"_s));
    const QStringList toasts = toastsUntil(
        [&] { return terminal().findText(t().deposit.settlement.outcomeUnknownTitle) != nullptr; }, u"the unknown told"_s);
    EXPECT_FALSE(aLostAnswerToast(toasts)) << toasts.join(u" | ").toStdString();
    EXPECT_FALSE(toasts.contains(t().deposit.common.paySuccess)) << toasts.join(u" | ").toStdString();
    ASSERT_NO_FATAL_FAILURE(toldWithTheStoresDeposit(u"the store's deposit"_s));
    terminal().expectNotLoading(u"after the told deposit"_s);
    EXPECT_EQ(depositsAtStore(), QStringList{u"50 13800138000"_s});
    EXPECT_EQ(drawerKicks(), 0);
    EXPECT_EQ(sentHere(kLostDeposit), 1);
    ASSERT_NO_FATAL_FAILURE(leaveThePayMethods(pay));
}

KELO_LOSES_ANSWERS(TableLostDeposits, a_scanned_deposit_whose_pay_answer_is_lost_is_polled_by_its_own_order_and_paid_once, {"POST", u"api/store/v1/deposit/pay"});
TEST_F(TableLostDeposits, a_scanned_deposit_whose_pay_answer_is_lost_is_polled_by_its_own_order_and_paid_once) {
    DeskDepositSettlementDialog* pay = depositOfFifty();
    ASSERT_TRUE(pay) << shown().toStdString();

    // The store takes the scanned code's payment; its answer is lost. The
    // payment is checked as one under way, by its own deposit order, and
    // found paid at the store's third check: both dialogs close.
    injectFault(store(), "POST", kLostDepositPay, StoreFault::dropped, {.storeActs = true});
    ASSERT_NO_FATAL_FAILURE(scanToPay(pay, u"with its answer lost"_s));
    const QStringList toasts = toastsUntil(
        [&] { return payMethodsGone() && !terminal().findShown<ScanPayDialog>(); }, u"the deposit found paid"_s);
    EXPECT_FALSE(aLostAnswerToast(toasts)) << toasts.join(u" | ").toStdString();
    EXPECT_EQ(sentHere(kLostDepositPay), 1) << "the code charged again";
    EXPECT_EQ(sentHere(kLostDeposit), 1);
    const qint64 ours = bodyOf(store().sent(kLostDepositPay).first())[u"orderId"].toInt();
    EXPECT_GE(checksHere(ours), 3);
    EXPECT_EQ(depositsAtStore(), QStringList{u"50 13800138000"_s});
    EXPECT_EQ(qint64(tableAtStore()[u"order"][u"depositInfo"][u"orderId"].toInt()), ours);
    EXPECT_FALSE(held()->depositUnknown.has_value());
    terminal().expectSettled(u"on the menu serving A01"_s);
}

TEST_F(TableLostDeposits, a_scanned_deposit_never_paid_is_not_settled_by_another_terminals_deposit_of_the_same_amount) {
    DeskDepositSettlementDialog* pay = depositOfFifty();
    ASSERT_TRUE(pay) << shown().toStdString();

    // The scanned code's pay call is lost before the store hears it.
    injectFault(store(), "POST", kLostDepositPay, StoreFault::dropped);
    ASSERT_NO_FATAL_FAILURE(scanToPay(pay, u"with its answer lost"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return sentHere(kLostDepositPay) == 1; }, u"the pay call sent"_s));
    const qint64 ours = bodyOf(store().sent(kLostDepositPay).first())[u"orderId"].toInt();
    ASSERT_TRUE(terminal().waitUntil([&] { return checksHere(ours) >= 1; }, u"the payment checked as under way"_s))
        << shown().toStdString();

    // Meanwhile the other terminal takes a deposit of 50 for A01, with the
    // same mobile, paid by a scanned code: the table's order shows a new
    // deposit like this one.
    ASSERT_NO_FATAL_FAILURE(
        anotherTerminalPaysTheSameDepositOnline(bodyOf(store().sent(kLostDepositPay).first())[u"payType"].toInt()));
    ASSERT_EQ(tableAtStore()[u"order"][u"depositInfo"][u"deposit"].toReal(), 50.0);
    ASSERT_NE(qint64(tableAtStore()[u"order"][u"depositInfo"][u"orderId"].toInt()), ours);
    // Checked twice more by its own order: still paying, not paid.
    const qsizetype checks = checksHere(ours);
    ASSERT_TRUE(terminal().waitUntil([&] { return checksHere(ours) >= checks + 2; }, u"two more checks"_s));
    EXPECT_TRUE(terminal().findShown<ScanPayDialog>()) << "the scan dialog left: " << shown().toStdString();
    EXPECT_FALSE(payMethodsGone()) << "the other terminal's deposit read as this one";

    // The cashier gives it up while the store's status cannot be read; the
    // next Scan to Pay asks first and is told the outcome is unknown, nothing sent.
    auto checksFail = std::make_shared<bool>(true);
    store().backend().addRule(
        {.method = "GET", .path = kDepositPayFinish, .respond = [this, checksFail](const fixture::RecordedRequest& r) {
             if (*checksFail && !fromTheOtherTerminal(r))
                 return fixture::FixtureReply{.rawBody = QByteArray("<html>502 Bad Gateway</html>"), .status = 502};
             return *store().demo().respond(r);
         }});
    ScanPayDialog* scan = terminal().findShown<ScanPayDialog>();
    ASSERT_TRUE(scan);
    terminal().tap(scan->bottomButton(), u"the scan's Cancel"_s);
    ASSERT_TRUE(terminal().waitText(t().settlement.payDialog.cancelCollectBtn)) << shown().toStdString();
    terminal().tapText(t().settlement.payDialog.cancelCollectBtn);
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<ScanPayDialog>(); }, u"the scan given up"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return !pay->busy(); }, u"the pay methods free"_s));
    terminal().tap(pay->tile(u"scan"_s), u"Scan to Pay, the status unread"_s);
    const QStringList toasts = toastsUntil(
        [&] { return terminal().findText(t().deposit.settlement.payOutcomeUnknown) != nullptr; }, u"the unknown told"_s);
    EXPECT_FALSE(aLostAnswerToast(toasts)) << toasts.join(u" | ").toStdString();
    ASSERT_NO_FATAL_FAILURE(toldThenClosed(t().deposit.settlement.payOutcomeUnknown, u"the unknown payment"_s));
    EXPECT_EQ(sentHere(kLostDeposit), 1) << "a new deposit order while the payment is unknown";
    EXPECT_EQ(sentHere(kLostDepositPay), 1);

    // Read again: not paid, so the tap goes on; the store refuses a second
    // deposit on the order and the cashier reads why. Nothing reads as paid.
    *checksFail = false;
    terminal().tap(pay->tile(u"scan"_s), u"Scan to Pay, the status read"_s);
    EXPECT_TRUE(
        terminal().waitUntil([&] { return terminal().toast().contains(u"已收取订金"_s); }, u"the refusal told"_s))
        << terminal().toast().toStdString();
    terminal().expectNotLoading(u"after the refused deposit"_s);
    EXPECT_EQ(sentHere(kLostDeposit), 2);
    EXPECT_EQ(sentHere(kLostDepositPay), 1) << "the customer's code charged again";
    EXPECT_EQ(depositsAtStore(), (QStringList{u"50 13800138000"_s, u"50 13800138000 unpaid"_s}));
    EXPECT_EQ(terminal().findShown<DeskDepositSettlementDialog>(), pay) << "the deposit read as paid";
    EXPECT_FALSE(held()->depositUnknown.has_value());
    ASSERT_NO_FATAL_FAILURE(leaveThePayMethods(pay));
}

TEST_F(TableLostAnswers, a_change_pushed_while_the_bill_is_out_is_loaded_once_the_bill_ends) {
    constexpr qint64 kServedTable = 103;  // A03, eight dishes ordered
    ASSERT_NO_FATAL_FAILURE(startTerminal(false));
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables(terminal()));
    terminal().expectNotLoading(u"on the desk panel"_s);
    DeskItem* a03 = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (a03 = shownDeskTile(u"A03"_s)) != nullptr; }, u"A03's tile"_s));
    terminal().tap(a03, u"the tile of A03"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return held()->state().deskInfo.id == kServedTable && !held()->isLoading(); }, u"A03's order held"_s));
    terminal().expectNotLoading(u"on A03's screen"_s);
    const qsizetype batches = held()->state().addGoodsOrder.size();
    ASSERT_FALSE(dishesOnScreen().contains(u"茉莉奶绿"_s));

    // Bill: while it is out the other terminal sends a jasmine milk green,
    // and the busy store's refusal of the Bill comes only once the store's
    // push of it has come. The tap's change is that push's notice.
    auto pushSeen = std::make_shared<bool>(false);
    store().backend().addRule({.method = "POST",
                               .path = kLostBill,
                               .holdWhile = [pushSeen] { return !*pushSeen; },
                               .times = 1,
                               .respond = [this](const fixture::RecordedRequest&) {
                                   QTimer::singleShot(0, qApp, [this] {
                                       anotherTerminalAddsDish(store(), kServedTable, 2, 20, 13);
                                       EXPECT_EQ(anotherTerminalSendsTheTablesCart(store(), kServedTable)[u"code"].toInt(), 0);
                                   });
                                   return demo::DemoStore::refuse(kFaultRefusalCode, u"服务繁忙，请稍后再试"_s);
                               }});
    ASSERT_TRUE(
        terminal().waitUntil([&] { return shownOnTheTableScreen(terminal(), u"deskBill"_s) != nullptr; }, u"Bill"_s));
    // A Bill tapped while a load of the table runs is refused without a word
    // (the fees' read follows the order's): the cashier taps it again.
    for (int tap = 0; tap < 3 && sentHere(kLostBill) == 0; ++tap) {
        ASSERT_TRUE(terminal().waitUntil([&] { return !held()->isLoading(); }, u"no load of the table running"_s));
        terminal().tap(shownOnTheTableScreen(terminal(), u"deskBill"_s), u"Bill"_s);
        terminal().waitUntil([&] { return sentHere(kLostBill) == 1 || !held()->isLoading(); }, u"the Bill asked for"_s);
    }
    ASSERT_EQ(sentHere(kLostBill), 1);
    const QString pushedTip = t().desk.statusUpdater.tips.newOrder;
    const bool pushed = terminal().waitText(pushedTip);
    const bool billOut = held()->isLoading();
    *pushSeen = true;
    ASSERT_TRUE(pushed) << shown().toStdString();
    ASSERT_TRUE(billOut) << "the Bill's answer came before the push";

    // The Bill is refused; the load the push asked for runs then, and the
    // screen shows the other terminal's milk green without a tap.
    EXPECT_TRUE(
        terminal().waitUntil([&] { return terminal().toast().contains(u"服务繁忙"_s); }, u"the refused Bill told"_s));
    EXPECT_TRUE(terminal().waitUntil([&] { return dishesOnScreen().contains(u"茉莉奶绿"_s); },
                                     u"the pushed milk green on A03's screen"_s))
        << dishesOnScreen().join(u", ").toStdString();
    EXPECT_EQ(held()->state().addGoodsOrder.size(), batches + 1);
    Json* desk = store().demo().findDesk ? store().demo().findDesk(kServedTable) : nullptr;
    ASSERT_TRUE(desk);
    EXPECT_EQ((*desk)[u"state"].toInt(), 2) << "the refused Bill changed nothing";
    EXPECT_DOUBLE_EQ(held()->state().payPrice, (*desk)[u"order"][u"payPrice"].toReal());
    terminal().closeDialog(pushedTip, t().desk.statusUpdater.confirm);
    terminal().expectSettled(u"on A03's screen"_s);
}

}  // namespace
}  // namespace kelo::scenario
