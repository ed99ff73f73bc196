// Every ticket a cashier asks for reaches the store's receipt printer
// through the store's push and the print engine, readable: at a served
// table the kitchen tickets printed again, a batch's bill, a returned dish,
// the deposit's refund and a new deposit, the move to another table and the
// pre-bill; at a newly opened table the receipt of its bill with the
// service fee and each tender of a split payment; at the counter a member's
// top-up, a member card bought, a refund (the kitchen's refund ticket, with
// the refund's number and the dish) and the kitchen ticket of an order
// printed again, and a weighed goods in the unit it was weighed in.
#include "demo_seed.h"
#include "desk_steps.h"
#include "member_steps.h"
#include "order_list_steps.h"
#include "sale_steps.h"
#include "scenario_test.h"

#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/page/desk_detail_page.h"
#include "pages/desk/desk_detail/page/desk_order_print_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_info_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_pay_dialogs.h"
#include "pages/desk/desk_detail/widgets/desk_deposit_settlement_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_goods_refund_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "pages/desk/desk_detail/widgets/desk_selector_dialogs.h"
#include "pages/desk/desk_detail/widgets/open_desk_deposit_dialog.h"
#include "pages/desk/desk_detail/widgets/open_desk_dialog.h"
#include "pages/desk/widgets/desk_open_time.h"
#include "pages/order/print/order_print_dialog.h"
#include "pages/order/refund/full_refund_flow.h"
#include "pages/order/refund/order_refund_page.h"
#include "pages/order/refund/refund_add_minus.h"
#include "pages/settlement/widgets/cash_pay_dialog.h"
#include "provider/app_wide/settle_cart_type.h"
#include "support/test_support.h"
#include "utils/preference_store.h"
#include "widgets/business/inlet_entries.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"
#include "widgets/common/kelo_keypad.h"

#include <QLabel>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

const QString kTicketsDeskPath = u"api/store/v1/assistant/desk/"_s;

// A printed job's lines, each with the padding between its columns run together.
QStringList ticketLinesOf(const QString& job) {
    QStringList out;
    for (const QString& line : job.split(u'\n'))
        if (const QString s = line.simplified(); !s.isEmpty()) out << s;
    return out;
}

class Tickets : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    // The printed jobs whose title (the line under the store's name) is `title`, oldest first.
    QList<QStringList> printedTitled(const QString& title) {
        QList<QStringList> found;
        for (const QString& job : store().printed())
            if (const QStringList lines = ticketLinesOf(job); lines.value(1) == title) found << lines;
        return found;
    }
    // Waits until `count` tickets titled `title` are printed; the last of them.
    QStringList waitPrinted(const QString& title, qsizetype count = 1) {
        const bool printed = terminal().waitUntil([&] { return printedTitled(title).size() >= count; }, u"printed "_s + title);
        if (!printed) {
            terminal().failWithScreenshot(u"ticket_not_printed"_s, title + u" not printed; printed:\n"_s + store().printed().join(u"\n---\n"));
            return {};
        }
        return printedTitled(title).value(count - 1);
    }
    static void expectLines(const QStringList& ticket, const QStringList& lines) {
        for (const QString& line : lines)
            EXPECT_TRUE(ticket.contains(line)) << line.toStdString() << " not in\n" << ticket.join(u'\n').toStdString();
    }

    void signInAtTheTables() {
        ASSERT_NO_FATAL_FAILURE(startTerminal(false));
        ASSERT_NO_FATAL_FAILURE(scenario::signInAtTheTables(terminal()));
    }
    DeskItem* deskTile(const QString& title) { return shownDeskTile(title); }
    void tapDeskTile(const QString& title) {
        DeskItem* tile = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (tile = deskTile(title)) != nullptr; }, u"the tile of "_s + title))
            << shown().toStdString();
        terminal().tap(tile, u"the tile of "_s + title);
    }
    Json deskOfStore(qint64 id) {
        Json* desk = store().demo().findDesk ? store().demo().findDesk(id) : nullptr;
        return desk ? *desk : Json();
    }
    // The shown widgets named `name` on the table's screen.
    template <typename W = QWidget>
    QList<W*> onTableScreen(const QString& name) {
        QList<W*> out;
        if (DeskDetailPage* page = terminal().findShown<DeskDetailPage>())
            for (W* w : page->findChildren<W*>(name))
                if (CashierTerminal::shownAndReachable(w)) out << w;
        return out;
    }
    // Taps the first shown widget named `name` on the table's screen, once one shows.
    void tapOnTableScreen(const QString& name, const QString& what) {
        ASSERT_TRUE(terminal().waitUntil([&] { return !onTableScreen(name).isEmpty(); }, what + u" on the table's screen"_s))
            << shown().toStdString();
        terminal().tap(onTableScreen(name).first(), what);
    }
    // The table's screen with its order reloaded after a change.
    void waitTableReloaded() {
        ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().scope()->read(deskDetailRepositoryProvider)->isLoading(); },
                                         u"the table's order reloaded"_s));
    }
    template <typename D>
    D* waitDialog(const QString& what) {
        D* dialog = nullptr;
        terminal().waitUntil([&] { return (dialog = terminal().findShown<D>()) != nullptr; }, what);
        return dialog;
    }
    template <typename D>
    bool waitClosed(const QString& what) {
        return terminal().waitUntil([&] { return terminal().findShown<D>() == nullptr; }, what + u" closed"_s);
    }
    // A cash deposit of `amount` collected on the open deposit form, with the guest's mobile.
    void collectCashDeposit(const QStringList& amountKeys) {
        OpenDeskDepositDialog* form = waitDialog<OpenDeskDepositDialog>(u"the deposit form"_s);
        ASSERT_NE(form, nullptr) << shown().toStdString();
        for (const QString& key : amountKeys) terminal().tap(form->keypad()->keyFor(key), u"the amount key "_s + key);
        terminal().tap(form->mobileRow(), u"the deposit's mobile row"_s);
        for (QChar digit : u"13800138000"_s) terminal().tap(form->keypad()->keyFor(QString(digit)), u"the mobile key"_s);
        terminal().tap(form->collectButton(), u"Collect Deposit"_s);
        DeskDepositSettlementDialog* pay = nullptr;
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return (pay = terminal().findShown<DeskDepositSettlementDialog>()) != nullptr && pay->tile(u"cash"_s); },
            u"the deposit's pay methods"_s))
            << shown().toStdString();
        terminal().tap(pay->tile(u"cash"_s), u"the deposit's cash"_s);
        DeskDepositCashPayDialog* cash = waitDialog<DeskDepositCashPayDialog>(u"the deposit's cash dialog"_s);
        ASSERT_NE(cash, nullptr);
        terminal().tap(cash->confirmButton(), u"the deposit's cash Confirm"_s);
        ASSERT_TRUE(terminal().waitUntil(
            [&] { return !terminal().findShown<DeskDepositSettlementDialog>() && !terminal().findShown<OpenDeskDepositDialog>(); },
            u"the deposit taken and its dialogs closed"_s))
            << shown().toStdString();
    }
};

// V02 is served well into its meal: 8 milk teas, 6 mangoes (15 % off), 2
// cheesecakes returned, the guests' own batch of 6 egg tarts held back and
// 3 cheesecakes, and a cash deposit of 200.
TEST_F(Tickets, a_served_tables_reprint_bill_return_deposits_move_and_pre_bill_each_print_their_ticket) {
    constexpr qint64 kServed = 202;
    constexpr qint64 kFree = 203;  // V03
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables());
    ASSERT_NO_FATAL_FAILURE(tapDeskTile(u"V02"_s));
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return !onTableScreen(u"deskReprintKitchen"_s).isEmpty(); }, u"V02's screen"_s));
    terminal().expectNotLoading(u"on V02's screen"_s);

    // The kitchen tickets again, both kinds ticked as the dialog opens: the
    // summary of every dish still ordered and one split ticket per dish.
    ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(u"deskReprintKitchen"_s, u"Reprint Kitchen"_s));
    DeskOrderPrintDialog* reprint = waitDialog<DeskOrderPrintDialog>(u"the kitchen reprint dialog"_s);
    ASSERT_NE(reprint, nullptr);
    EXPECT_TRUE(reprint->summaryBox()->isChecked());
    EXPECT_TRUE(reprint->splitBox()->isChecked());
    terminal().tap(reprint->findChild<KeloDialogFooter*>()->confirmButton(), u"the reprint's Confirm"_s);
    ASSERT_TRUE(waitClosed<DeskOrderPrintDialog>(u"the kitchen reprint dialog"_s));
    const QStringList summary = waitPrinted(u"厨打总单(补打)"_s);
    expectLines(summary, {u"桌台: V02"_s, u"珍珠奶茶 x8"_s, u"杨枝甘露 x6"_s, u"葡式蛋挞 x6 [叫起]"_s, u"芝士蛋糕 x3"_s});
    EXPECT_FALSE(summary.contains(u"芝士蛋糕 x2"_s)) << "the returned cheesecakes";
    const QStringList lastSplit = waitPrinted(u"厨打分单(补打)"_s, 4);
    EXPECT_TRUE(lastSplit.contains(u"芝士蛋糕 x3"_s)) << lastSplit.join(u'\n').toStdString();
    const QString order = kTicketsDeskPath + u"order-print"_s;
    ASSERT_EQ(store().sent(order).size(), 1);
    EXPECT_EQ(bodyOf(store().sent(order).last())[u"cashierEquipmentId"].toString().isEmpty(), false)
        << "the terminal that asked prints it";

    // The cashier's batch's bill, confirmed on its alert: its dishes at
    // their amounts, the returned cheesecakes left out.
    ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(u"deskPrintBill"_s, u"the first batch's Print Bill"_s));
    terminal().tapText(u"打印"_s);
    const QStringList bill = waitPrinted(u"堂食客单"_s);
    expectLines(bill, {u"桌台: V02"_s, u"珍珠奶茶 x8 ￥96.00"_s, u"杨枝甘露 x6 ￥108.00"_s, u"本单合计: ￥204.00"_s});
    EXPECT_FALSE(bill.contains(u"葡式蛋挞 x6 ￥42.00"_s)) << "the guests' own batch has its own bill";

    // Two of the milk teas returned with a preset note: the return ticket.
    const QList<QWidget*> returns = onTableScreen(u"deskDishReturn"_s);
    ASSERT_FALSE(returns.isEmpty()) << shown().toStdString();
    terminal().tap(returns.first(), u"the milk tea's Return"_s);
    DeskGoodsRefundDialog* giveBack = waitDialog<DeskGoodsRefundDialog>(u"the return dialog"_s);
    ASSERT_NE(giveBack, nullptr);
    ASSERT_EQ(giveBack->request().refundTotal, 8) << "the whole count proposed";
    ASSERT_NE(giveBack->stepper(), nullptr);
    for (int i = 0; i < 6; ++i) terminal().tap(giveBack->stepper()->minusButton(), u"the return's minus"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return giveBack->request().refundTotal == 2; }, u"two to return"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return !giveBack->note()->chips().isEmpty(); }, u"the return's presets"_s));
    terminal().tap(giveBack->note()->chips().first(), u"the preset 上菜太慢"_s);
    EXPECT_TRUE(giveBack->printBox()->isChecked());
    terminal().tap(giveBack->footer()->confirmButton(), u"the return's Confirm"_s);
    ASSERT_TRUE(waitClosed<DeskGoodsRefundDialog>(u"the return dialog"_s));
    expectLines(waitPrinted(u"厨打退菜单"_s), {u"桌台: V02"_s, u"退菜: 珍珠奶茶 x2"_s, u"备注: 上菜太慢"_s});
    ASSERT_NO_FATAL_FAILURE(waitTableReloaded());

    // The deposit of 200 refunded with its receipt (the confirmation's box
    // is ticked), then a new deposit of 20 in cash with its own.
    ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(u"deskDepositView"_s, u"the deposit line"_s));
    DeskDepositInfoDialog* info = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return (info = terminal().findShown<DeskDepositInfoDialog>()) != nullptr && info->refundButton() && info->refundButton()->isVisible(); },
        u"the deposit's Refund"_s))
        << shown().toStdString();
    terminal().tap(info->refundButton(), u"Refund Deposit"_s);
    DeskDepositRefundConfirmDialog* sure = waitDialog<DeskDepositRefundConfirmDialog>(u"the refund's confirmation"_s);
    ASSERT_NE(sure, nullptr);
    EXPECT_TRUE(sure->printChosen());
    terminal().tap(sure->confirmButton(), u"the refund's Confirm"_s);
    // Given back the way it was taken: the receipt names the tender.
    expectLines(waitPrinted(u"退订金小票"_s), {u"退订金: 200.00"_s, u"退款方式: 现金"_s});
    ASSERT_TRUE(waitClosed<DeskDepositInfoDialog>(u"the deposit's information"_s));
    ASSERT_NO_FATAL_FAILURE(waitTableReloaded());
    ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(u"deskCollectDeposit"_s, u"Collect Deposit"_s));
    ASSERT_NO_FATAL_FAILURE(collectCashDeposit({u"2"_s, u"0"_s}));
    // Taken with no name: the name's line is empty and the phone has its own line.
    expectLines(waitPrinted(u"订金小票"_s),
                {u"桌台: V02"_s, u"订金: 20.00"_s, u"支付方式: 现金"_s, u"联系人:"_s, u"联系电话: 13800138000"_s});
    ASSERT_NO_FATAL_FAILURE(waitTableReloaded());

    // The table moved to the free V03, its slip ticked as the dialog opens.
    ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(u"deskOperationMenu"_s, u"the table's operations"_s));
    QWidget* moveEntry = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        for (QWidget* top : CashierTerminal::windows())
            for (QWidget* w : top->findChildren<QWidget*>(u"deskOperation:changeDesk"_s))
                if (CashierTerminal::shownAndReachable(w)) moveEntry = w;
        return moveEntry != nullptr;
    }, u"the operations' Move"_s));
    terminal().tap(moveEntry, u"Move"_s);
    DeskDoubleSelectorDialog* move = waitDialog<DeskDoubleSelectorDialog>(u"the move dialog"_s);
    ASSERT_NE(move, nullptr);
    // The private rooms' area, where V03 is.
    DeskAreaRow* rooms = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        for (DeskAreaRow* row : move->picker()->areaRows())
            if (row->areaId() == 12 && CashierTerminal::shownAndReachable(row)) rooms = row;
        return rooms != nullptr;
    }, u"the rooms' area"_s))
        << shown().toStdString();
    terminal().tap(rooms, u"the rooms' area"_s);
    DeskPickTile* v03 = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        for (DeskPickTile* tile : move->picker()->tiles())
            if (tile->deskId() == kFree && CashierTerminal::shownAndReachable(tile)) v03 = tile;
        return v03 != nullptr && move->source().id == kServed;
    }, u"V03 among the tables to move to"_s))
        << shown().toStdString();
    terminal().tap(v03, u"V03"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return move->target().id == kFree; }, u"V03 chosen"_s));
    EXPECT_TRUE(move->printTicket());
    const QPointer<DeskDoubleSelectorDialog> moving(move);
    terminal().tap(move->footer()->confirmButton(), u"the move's Confirm"_s);
    KeloAlertCustom* sureToMove = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        sureToMove = terminal().findShown<KeloAlertCustom>();
        return sureToMove && sureToMove->findChild<QWidget*>(u"deskMoveConfirmText"_s);
    }, u"the move's confirmation"_s))
        << shown().toStdString();
    terminal().tap(sureToMove->footer()->confirmButton(), u"the move confirmed"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !moving || !moving->isVisible(); }, u"the move dialog closed"_s))
        << shown().toStdString();
    expectLines(waitPrinted(u"转台单"_s), {u"原桌台: V02"_s, u"新桌台: V03"_s, u"珍珠奶茶 x6"_s});
    ASSERT_TRUE(terminal().waitUntil([&] { return deskOfStore(kFree)[u"state"].toInt() == 2; }, u"V03 serving the order"_s));
    ASSERT_NO_FATAL_FAILURE(waitTableReloaded());

    // Bill, then the pre-bill: the dishes, the discount, the deposit and what is left.
    ASSERT_NO_FATAL_FAILURE(waitTableReloaded());
    ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(u"deskBill"_s, u"Bill"_s));
    ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(u"deskPrintPrebill"_s, u"Print Pre-bill"_s));
    // The notice comes with the store's answer, before the ticket is out.
    EXPECT_TRUE(terminal().waitUntil([&] { return terminal().toast() == u"已发送打印指令，请查看打印机打印结果"_s; },
                                     u"the pre-bill's notice"_s));
    const QStringList preBill = waitPrinted(u"堂食预结单"_s);
    // 312 less the two teas returned, 15 % off the mangoes; 20 of it paid.
    expectLines(preBill, {u"桌台: V03"_s, u"珍珠奶茶 x6 ￥72.00"_s, u"商品金额: ￥288.00"_s, u"优惠: -￥16.20"_s,
                          u"应付: ￥271.80"_s, u"订金: ￥20.00"_s, u"待付: ￥251.80"_s});
    // Each ticket once.
    for (const QString& title : {u"厨打总单(补打)"_s, u"堂食客单"_s, u"厨打退菜单"_s, u"退订金小票"_s, u"订金小票"_s, u"转台单"_s, u"堂食预结单"_s})
        EXPECT_EQ(printedTitled(title).size(), 1) << title.toStdString();
    EXPECT_EQ(printedTitled(u"厨打分单(补打)"_s).size(), 4);
    terminal().screenshot(u"the_served_table_billed"_s);
    terminal().expectSettled(u"on V03's screen"_s);
}

// A table opened for two (the store's order fee of 5 chosen by itself), a
// milk tea sent, billed and paid 5 by the voucher method and the rest in
// cash: its receipt lists the dish, the service fee and both tenders.
TEST_F(Tickets, the_receipt_of_a_tables_bill_lists_its_service_fee_and_every_tender) {
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables());
    ASSERT_NO_FATAL_FAILURE(tapDeskTile(u"A01"_s));
    OpenDeskDialog* open = waitDialog<OpenDeskDialog>(u"the open dialog"_s);
    ASSERT_NE(open, nullptr);
    terminal().tap(open->plusButton(), u"the party size's plus"_s);
    terminal().tap(open->confirmButton(), u"Open"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil(
        [&] {
            DeskOpenTime* line = terminal().findShown<DeskOpenTime>();
            return line && !line->openTimeText().isEmpty();
        },
        u"the menu serving A01"_s));
    terminal().tapText(u"数据同步"_s);
    GoodsDataSyncResDialog* sync = nullptr;
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return (sync = terminal().findShown<GoodsDataSyncResDialog>()) != nullptr && sync->status() != u"loading"; },
        u"the goods sync"_s))
        << shown().toStdString();
    terminal().tap(sync->backButton(), u"the goods sync's back"_s);
    ASSERT_TRUE(waitClosed<GoodsDataSyncResDialog>(u"the goods sync"_s));
    terminal().expectNotLoading(u"after the goods sync"_s);
    terminal().tapGoods(u"珍珠奶茶"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"珍珠奶茶 |  | x 1"_s); }, u"the tea in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    terminal().tapText(u"下单"_s);
    terminal().expectNotLoading(u"after sending the dish"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    ASSERT_NO_FATAL_FAILURE(waitTableReloaded());
    ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(u"deskBill"_s, u"Bill"_s));
    ASSERT_NO_FATAL_FAILURE(tapOnTableScreen(u"deskCheckout"_s, u"Checkout"_s));
    ASSERT_TRUE(terminal().waitRoute(u"/settlement"_s)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the settlement page"_s);

    terminal().tapText(u"代金券"_s);
    terminal().tapKey(u"5"_s);
    terminal().tapText(u"确定"_s);
    terminal().expectNotLoading(u"after the voucher"_s);
    ASSERT_TRUE(terminal().waitText(u"-￥5"_s)) << shown().toStdString();
    terminal().tapText(u"现金支付"_s);
    terminal().tapText(u"结算"_s);
    terminal().expectNotLoading(u"after the split payment"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();

    const QStringList receipt = waitPrinted(u"收银小票"_s);
    expectLines(receipt, {u"珍珠奶茶 x1 ￥12.00"_s, u"商品金额 ￥12.00"_s, u"服务费 ￥5.00"_s, u"实收 ￥17.00"_s, u"代金券 ￥5.00"_s,
                          u"现金 ￥12.00"_s});
    EXPECT_EQ(printedTitled(u"收银小票"_s).size(), 1);
    terminal().expectSettled(u"on A01's screen, paid"_s);
}

// At the counter: the member's top-up and a member card, both in cash, one
// coffee of the seeded paid order refunded and that order's kitchen ticket
// printed again; each prints its ticket.
TEST_F(Tickets, a_top_up_a_card_bought_a_refund_and_a_kitchen_reprint_each_print_their_ticket) {
    grantOrderRights(store(), {u"CheckstandOrder.view"_s, u"CheckstandOrder.accept"_s, u"CheckstandOrder.refusal"_s,
                               u"CheckstandOrder.refund"_s, u"CheckstandPay.cashDrawer"_s});
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(takeMemberByMobile(terminal()));

    // The first tier's 100 in cash, its receipt asked for as the page stands.
    ASSERT_NO_FATAL_FAILURE(topUpFirstTierInCash(terminal()));
    expectLines(waitPrinted(u"储值小票"_s), {u"会员: "_s + kMemberMobile, u"充值金额: 100.00"_s, u"支付方式: 现金"_s});

    // The first card in cash.
    terminal().tapText(u"开卡"_s);
    ASSERT_TRUE(terminal().waitRoute(u"/customer/member-card"_s)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitText(u"权益卡金额"_s)) << shown().toStdString();
    terminal().expectNotLoading(u"on the card page"_s);
    terminal().tapText(u"现金支付"_s);
    ASSERT_TRUE(terminal().waitText(u"找零"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();
    const auto cards = store().sent(u"api/store/v1/assistant/member/assistantMemberCardSubmitOrder"_s);
    ASSERT_EQ(cards.size(), 1);
    EXPECT_EQ(bodyOf(cards.first())[u"isPrint"].toInt(), 1);
    const QStringList card = waitPrinted(u"权益卡小票"_s);
    expectLines(card, {u"会员: "_s + kMemberMobile, u"支付方式: 现金"_s});
    EXPECT_TRUE(std::any_of(card.begin(), card.end(), [](const QString& l) { return l.startsWith(u"权益卡金额: "); }))
        << card.join(u'\n').toStdString();

    // One coffee of the paid order back in cash, the kitchen's refund ticket ticked as the page opens.
    terminal().tapText(u"订单管理"_s);
    terminal().expectNotLoading(u"on the order list"_s);
    ASSERT_NO_FATAL_FAILURE(selectListedOrder(terminal(), kPaidOrder));
    terminal().expectNotLoading(u"after the order's detail"_s);
    terminal().tapText(u"退款"_s);
    OrderRefundPage* page = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        page = terminal().findShown<OrderRefundPage>();
        return page && page->flow()->splitCurrent() && page->stepperOf(kCoffeeLine);
    }, u"the refund page"_s))
        << shown().toStdString();
    terminal().tap(page->stepperOf(kCoffeeLine)->plusButton(), u"the coffee's plus"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return page->flow()->splitCurrent() && page->flow()->selectedTotal() == 1; },
                                     u"one coffee chosen"_s));
    terminal().tapText(u"上错菜"_s);
    terminal().tap(page->confirmButton(), u"the refund's Confirm"_s);
    ASSERT_TRUE(waitClosed<OrderRefundPage>(u"the refund page"_s));
    const auto refunds = store().sent(u"api/order/v1/refund/submit-refund-data"_s);
    ASSERT_EQ(refunds.size(), 1);
    EXPECT_TRUE(bodyOf(refunds.first())[u"orderPrint"].toBool());
    // The kitchen's refund ticket: the refund by the number the store gave
    // its record, and the dish that came back.
    const Json& refunded = *store().demo().findOrder(kPaidOrder);
    const Json& records = refunded[u"refundInfo"][u"refundDetail"];
    ASSERT_GE(records.size(), 1);
    const Json& record = records.at(records.size() - 1);  // this refund's, the newest
    const QString refundNo = record[u"refundNo"].toString();
    ASSERT_FALSE(refundNo.isEmpty());
    const QString coffee = refunded[u"goods"].at(0)[u"goodsName"].toString();
    const QString spec = refunded[u"goods"].at(0)[u"optionName"].toString();
    expectLines(waitPrinted(u"厨打退款小票"_s),
                {u"订单号: 202612170921300004"_s, u"退款单号: "_s + refundNo,
                 u"退菜: "_s + coffee + (spec.isEmpty() ? QString() : u' ' + spec) + u" x1"_s, u"退款金额: 10.00"_s,
                 u"现金: 10.00"_s, u"原因: 上错菜"_s});

    // The order's kitchen ticket printed again, the other tickets switched off.
    terminal().expectNotLoading(u"on the order's detail after the refund"_s);
    QWidget* print = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        for (QWidget* top : CashierTerminal::windows())
            for (QWidget* w : top->findChildren<QWidget*>(u"orderPrintButton"_s))
                if (CashierTerminal::shownAndReachable(w)) print = w;
        return print != nullptr;
    }, u"the detail's Print"_s))
        << shown().toStdString();
    terminal().tap(print, u"the detail's Print"_s);
    OrderPrintDialog* choose = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] { return (choose = terminal().findShown<OrderPrintDialog>()) != nullptr && choose->settled(); },
                                     u"the print choice"_s));
    for (const QString& key : choose->shownKeys())
        if (key != u"kitchenAllPrint") {
            terminal().tap(choose->switchFor(key), u"the switch of "_s + key);
            ASSERT_TRUE(terminal().waitUntil([&] {
                for (const auto& [k, v] : choose->choice())
                    if (k == key) return v.toInt() == 0;
                return false;
            }, key + u" off"_s));
        }
    terminal().tap(choose->footer()->confirmButton(), u"the print choice's Print"_s);
    ASSERT_TRUE(waitClosed<OrderPrintDialog>(u"the print choice"_s));
    const QStringList kitchen = waitPrinted(u"厨打总单(补打)"_s);
    expectLines(kitchen, {u"订单号: 202612170921300004"_s});
    EXPECT_TRUE(std::any_of(kitchen.begin(), kitchen.end(), [](const QString& l) { return l.startsWith(u"珍珠奶茶"); }))
        << kitchen.join(u'\n').toStdString();
    const auto reprints = store().sent(u"api/order/v1/order/orderPrint"_s);
    ASSERT_EQ(reprints.size(), 1);
    EXPECT_EQ(bodyOf(reprints.first())[u"orderPrint"].toInt(), 0);
    EXPECT_EQ(bodyOf(reprints.first())[u"kitchenAllPrint"].toInt(), 1);
    EXPECT_TRUE(printedTitled(u"收银小票(补打)"_s).isEmpty()) << "the receipt was switched off";
    for (const QString& title : {u"储值小票"_s, u"权益卡小票"_s, u"厨打退款小票"_s, u"厨打总单(补打)"_s})
        EXPECT_EQ(printedTitled(title).size(), 1) << title.toStdString();
    terminal().expectSettled(u"after the reprint"_s);
}

// A weighed goods sold by the jin: 1.355 jin of dried mango at 30 a jin,
// paid in cash. The receipt and the kitchen ticket give the weight in the
// unit it was weighed in, the receipt at 40.65, with what was handed over
// and the change.
TEST_F(Tickets, a_weighed_goods_prints_the_unit_it_was_weighed_in) {
    ASSERT_NO_FATAL_FAILURE(startTerminal());
    ASSERT_FALSE(HasFailure());
    terminal().tapText(u"称重零食"_s);
    terminal().tapGoods(u"芒果干"_s);
    for (const QString& key : {u"1"_s, u"."_s, u"3"_s, u"5"_s, u"5"_s}) terminal().tapKey(key);
    terminal().tapText(u"添加"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().bagLines().contains(u"芒果干 |  | x 1.355斤"_s); },
                                     u"1.355 jin in the bag"_s))
        << terminal().bagLines().join(u'\n').toStdString();
    ASSERT_NO_FATAL_FAILURE(bagToSettlement(terminal()));
    ASSERT_TRUE(terminal().waitText(u"￥40.65"_s)) << shown().toStdString();
    // 50 handed over: 9.35 back.
    terminal().tapText(u"现金支付"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().findShown<CashPayDialog>() != nullptr; }, u"the cash dialog"_s));
    for (int i = 0; i < 6 && !terminal().findShown<CashPayDialog>()->amountField()->text().isEmpty(); ++i)
        terminal().tapKey(u"del"_s);  // "40.65"
    for (const QString& key : {u"5"_s, u"0"_s}) terminal().tapKey(key);
    ASSERT_TRUE(terminal().waitText(u"9.35"_s)) << shown().toStdString();
    terminal().tapText(u"结算"_s);
    terminal().expectNotLoading(u"after the cash payment"_s);
    ASSERT_TRUE(terminal().waitRoute(kMenu)) << terminal().route().toStdString();

    const QStringList receipt = waitPrinted(u"收银小票"_s);
    expectLines(receipt, {u"芒果干 1.355斤 ￥40.65"_s, u"实收 ￥40.65"_s, u"现金 ￥50.00"_s, u"找零 ￥9.35"_s});
    const QStringList kitchen = waitPrinted(u"厨房总单"_s);
    expectLines(kitchen, {u"芒果干 1.355斤"_s});
    for (const QStringList& ticket : {receipt, kitchen})
        for (const QString& line : ticket) EXPECT_FALSE(line.contains(u"kg"_s)) << line.toStdString();
    terminal().expectSettled(u"after the weighed sale"_s);
}

}  // namespace
}  // namespace kelo::scenario
