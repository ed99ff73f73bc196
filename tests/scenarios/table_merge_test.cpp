// Tables merged and dishes moved between tables at a restaurant's terminal:
// after a look at V02's screen (it holds a deposit), the panel's operations
// still open the merge dialog, and the cashier merges V02 into A03,
// which the store refuses (V02 holds a deposit): the dialog says why and
// keeps both choices; both cleared, the pre-billed A04 merged into A03
// instead, the panel showing A04 free. On A03's screen a batch's dishes go
// to A02 through the table selector, and one of A03's dishes is returned
// with a preset note. Each step is checked on screen and at the store.
// And A03's checkout pays A03's order alone: A06 beside it, with its own
// order, stays to be paid, and neither tile says it is merged.
#include "demo_seed.h"
#include "desk_steps.h"
#include "scenario_test.h"

#include "pages/desk/desk_console/desk_item.h"
#include "pages/desk/desk_detail/desk_detail_repository.h"
#include "pages/desk/desk_detail/page/desk_detail_page.h"
#include "pages/desk/desk_detail/widgets/desk_dish_transform_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_goods_refund_dialog.h"
#include "pages/desk/desk_detail/widgets/desk_note_input.h"
#include "pages/desk/desk_detail/widgets/desk_selector_dialogs.h"
#include "provider/app_wide/settle_cart_type.h"
#include "utils/preference_store.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_dialog.h"

#include <QPointer>
#include <QSet>

namespace kelo::scenario {
namespace {

using namespace Qt::StringLiterals;

constexpr qint64 kMergeA02 = 102;
constexpr qint64 kMergeA03 = 103;
constexpr qint64 kMergeA04 = 104;
constexpr qint64 kMergeA06 = 106;
constexpr qint64 kMergeV02 = 202;  // served, with a cash deposit of 200
constexpr qint64 kMergeHall = 11;
constexpr qint64 kMergeRooms = 12;

class TableMerge : public ScenarioTest {
protected:
    QString shown() { return terminal().shownTexts().join(u" | "); }

    void signInAtTheTables() {
        ASSERT_NO_FATAL_FAILURE(startTerminal(false));
        ASSERT_NO_FATAL_FAILURE(scenario::signInAtTheTables(terminal()));
    }
    // The shown widget named `name` (the topmost when several).
    static QWidget* named(const QString& name) { return shownNamed(name); }
    void tapNamed(const QString& name, const QString& what) {
        QWidget* w = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] { return (w = named(name)) != nullptr; }, what)) << shown().toStdString();
        terminal().tap(w, what);
    }
    DeskItem* deskTile(const QString& title) { return shownDeskTile(title); }
    Json deskOfStore(qint64 id) {
        Json* desk = store().demo().findDesk ? store().demo().findDesk(id) : nullptr;
        return desk ? *desk : Json();
    }
    // The ids of the dishes of every batch of a desk's order at the store.
    QList<qint64> dishIdsAtStore(qint64 deskId) {
        QList<qint64> ids;
        const Json desk = deskOfStore(deskId);
        for (const Json& batch : desk[u"order"][u"addGoodsOrder"].toArray())
            for (const Json& dish : batch[u"addGoods"].toArray()) ids << dish[u"id"].toInt();
        return ids;
    }
    template <typename D>
    D* waitDialog(const QString& what) {
        D* dialog = nullptr;
        terminal().waitUntil([&] { return (dialog = terminal().findShown<D>()) != nullptr; }, what);
        return dialog;
    }
    // Shows the area `areaId` in a picker, then taps the tile of `deskId`.
    void pick(DeskPicker* picker, qint64 areaId, qint64 deskId, const QString& what) {
        if (picker->areaId() != areaId) {
            DeskAreaRow* row = nullptr;
            ASSERT_TRUE(terminal().waitUntil([&] {
                row = nullptr;
                for (DeskAreaRow* r : picker->areaRows())
                    if (r->areaId() == areaId && CashierTerminal::shownAndReachable(r)) row = r;
                return row != nullptr;
            }, u"the area row of "_s + what))
                << shown().toStdString();
            terminal().tap(row, u"the area of "_s + what);
        }
        DeskPickTile* tile = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] {
            tile = picker->areaId() == areaId ? picker->tileOf(deskId) : nullptr;
            return tile && CashierTerminal::shownAndReachable(tile);
        }, u"the tile of "_s + what))
            << shown().toStdString();
        terminal().tap(tile, what);
    }
    // The merge's confirmation, answered with Confirm.
    void confirmTheMerge(DeskDoubleSelectorDialog* dialog) {
        terminal().tap(dialog->footer()->confirmButton(), u"the merge's Confirm"_s);
        KeloAlertCustom* sure = nullptr;
        ASSERT_TRUE(terminal().waitUntil([&] {
            sure = terminal().findShown<KeloAlertCustom>();
            return sure && sure->findChild<QWidget*>(u"deskMoveConfirmText"_s);
        }, u"the merge's confirmation"_s))
            << shown().toStdString();
        terminal().tap(sure->footer()->confirmButton(), u"the merge confirmed"_s);
    }
};

TEST_F(TableMerge, a_refused_merge_keeps_its_choices_then_tables_merge_and_dishes_move_and_return) {
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables());
    ASSERT_TRUE(terminal().waitUntil([&] { return deskTile(u"A03"_s) != nullptr; }, u"the panel's tables"_s)) << shown().toStdString();
    const QList<qint64> a04Dishes = dishIdsAtStore(kMergeA04);
    const QList<qint64> a03Dishes = dishIdsAtStore(kMergeA03);
    ASSERT_FALSE(a04Dishes.isEmpty());
    ASSERT_FALSE(a03Dishes.isEmpty());

    // V02's screen first, a table with a deposit, then back on the panel: its
    // Merge judges the tables chosen, not the table viewed last.
    ASSERT_TRUE(terminal().waitUntil([&] { return deskTile(u"V02"_s) != nullptr; }, u"V02's tile"_s)) << shown().toStdString();
    terminal().tap(deskTile(u"V02"_s), u"the tile of V02"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    DeskDetailRepository* viewed = terminal().scope()->read(deskDetailRepositoryProvider);
    ASSERT_TRUE(terminal().waitUntil([&] { return viewed->state().deskInfo.id == kMergeV02 && !viewed->isLoading(); },
                                     u"V02's order"_s));
    ASSERT_TRUE(viewed->state().depositInfo && viewed->state().depositInfo->has) << "V02 holds a deposit";
    ASSERT_NO_FATAL_FAILURE(tapNamed(u"deskDetailBack"_s, u"Back from V02's screen"_s));
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"on the panel again"_s);

    // The panel's Merge: no table chosen yet.
    ASSERT_NO_FATAL_FAILURE(tapNamed(u"deskOperationMenu"_s, u"the panel's operations"_s));
    ASSERT_NO_FATAL_FAILURE(tapNamed(u"deskOperation:mergeDesk"_s, u"the operations' Merge"_s));
    DeskDoubleSelectorDialog* merge = waitDialog<DeskDoubleSelectorDialog>(u"the merge dialog"_s);
    ASSERT_NE(merge, nullptr) << shown().toStdString();
    ASSERT_TRUE(merge->merging());
    EXPECT_EQ(merge->source().id, 0);

    // V02 into A03: the store refuses, V02's deposit belongs to its order.
    ASSERT_NO_FATAL_FAILURE(pick(merge->picker(), kMergeRooms, kMergeV02, u"V02"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return merge->source().id == kMergeV02; }, u"V02 as the table to merge"_s));
    ASSERT_NO_FATAL_FAILURE(pick(merge->picker(), kMergeHall, kMergeA03, u"A03"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return merge->target().id == kMergeA03; }, u"A03 as the main table"_s));
    const QString mergePath = u"api/store/v1/assistant/desk/merge-desk"_s;
    ASSERT_NO_FATAL_FAILURE(confirmTheMerge(merge));
    ASSERT_TRUE(terminal().waitUntil([&] { return terminal().toast().contains(u"该桌台有订金，不能并台"_s); }, u"the refusal"_s))
        << shown().toStdString();
    ASSERT_EQ(store().sent(mergePath).size(), 1);
    EXPECT_EQ(bodyOf(store().sent(mergePath).last()), Json::object({{u"aimDeskId"_s, kMergeA03}, {u"fromDeskId"_s, kMergeV02}}));
    // The dialog stays with both choices; V02 and A03 are as they were.
    ASSERT_EQ(terminal().findShown<DeskDoubleSelectorDialog>(), merge);
    EXPECT_EQ(merge->source().id, kMergeV02);
    EXPECT_EQ(merge->target().id, kMergeA03);
    EXPECT_EQ(deskOfStore(kMergeV02)[u"state"].toInt(), 2);
    EXPECT_EQ(dishIdsAtStore(kMergeA03), a03Dishes);
    terminal().expectNotLoading(u"after the refused merge"_s);

    // Both cleared (the main table first: while it is chosen the source
    // stays), then A04 merged into A03.
    ASSERT_NO_FATAL_FAILURE(pick(merge->picker(), kMergeHall, kMergeA03, u"A03 again"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return merge->target().id == 0; }, u"the main table cleared"_s));
    ASSERT_NO_FATAL_FAILURE(pick(merge->picker(), kMergeRooms, kMergeV02, u"V02 again"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return merge->source().id == 0; }, u"the table to merge cleared"_s));
    ASSERT_NO_FATAL_FAILURE(pick(merge->picker(), kMergeHall, kMergeA04, u"A04"_s));
    ASSERT_NO_FATAL_FAILURE(pick(merge->picker(), kMergeHall, kMergeA03, u"A03"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return merge->source().id == kMergeA04 && merge->target().id == kMergeA03; },
                                     u"A04 into A03"_s));
    const QPointer<DeskDoubleSelectorDialog> merging(merge);
    ASSERT_NO_FATAL_FAILURE(confirmTheMerge(merge));
    ASSERT_TRUE(terminal().waitUntil([&] { return !merging || !merging->isVisible(); }, u"the merge dialog closed"_s))
        << shown().toStdString();
    ASSERT_EQ(store().sent(mergePath).size(), 2);
    EXPECT_EQ(bodyOf(store().sent(mergePath).last()), Json::object({{u"aimDeskId"_s, kMergeA03}, {u"fromDeskId"_s, kMergeA04}}));
    EXPECT_EQ(deskOfStore(kMergeA04)[u"state"].toInt(), 0) << "the table merged in is free";
    EXPECT_EQ(dishIdsAtStore(kMergeA03), a03Dishes + a04Dishes);
    // The panel reloads: A04's tile shows it free.
    ASSERT_TRUE(terminal().waitUntil([&] {
        DeskItem* a04 = deskTile(u"A04"_s);
        return a04 && a04->desk()->state == 0;
    }, u"A04 free on the panel"_s))
        << shown().toStdString();

    // A03's screen: its first batch's dishes to A02 through the table selector.
    DeskItem* a03 = deskTile(u"A03"_s);
    ASSERT_NE(a03, nullptr);
    terminal().tap(a03, u"the tile of A03"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    DeskDetailRepository* detail = terminal().scope()->read(deskDetailRepositoryProvider);
    ASSERT_TRUE(terminal().waitUntil([&] { return detail->state().deskInfo.id == kMergeA03 && !detail->isLoading(); },
                                     u"A03's order"_s));
    ASSERT_EQ(detail->state().addGoodsOrder.size(), 2) << "A03's batch and A04's";
    const AssistantAddGoodsOrder firstBatch = detail->state().addGoodsOrder.first();
    // The Transfer of A03's own batch (the batch merged in from A04 has its own).
    QWidget* move = nullptr;
    ASSERT_TRUE(terminal().waitUntil([&] {
        QWidget* card = named(u"deskAddOrder%1"_s.arg(firstBatch.id));
        move = nullptr;
        if (card)
            for (QWidget* w : card->findChildren<QWidget*>(u"deskTransformDish"_s))
                if (CashierTerminal::shownAndReachable(w)) move = w;
        return move != nullptr;
    }, u"the first batch's Transfer"_s))
        << shown().toStdString();
    terminal().tap(move, u"the first batch's Transfer"_s);
    DeskDishTransformDialog* transfer = waitDialog<DeskDishTransformDialog>(u"the transfer dialog"_s);
    ASSERT_NE(transfer, nullptr) << shown().toStdString();
    QList<qint64> moving;
    qint64 units = 0;
    for (const AssistantAddGoodsItem& dish : firstBatch.addGoods)
        if (dish.state == 0) {
            moving << dish.id;
            units += dish.num;
        }
    EXPECT_EQ(transfer->count(), units) << "every dish ticked as the dialog opens";
    terminal().tap(transfer->footer()->confirmButton(), u"Select Table"_s);
    DeskSelectorDialog* selector = waitDialog<DeskSelectorDialog>(u"the table selector"_s);
    ASSERT_NE(selector, nullptr) << shown().toStdString();
    ASSERT_NO_FATAL_FAILURE(pick(selector->picker(), kMergeHall, kMergeA02, u"A02"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return selector->chosenId() == kMergeA02; }, u"A02 chosen"_s));
    terminal().tap(selector->footer()->confirmButton(), u"the selector's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil(
        [&] { return !terminal().findShown<DeskSelectorDialog>() && !terminal().findShown<DeskDishTransformDialog>(); },
        u"the transfer done"_s))
        << shown().toStdString();
    const QString transferPath = u"api/store/v1/assistant/desk/orderTransferOfFood"_s;
    ASSERT_EQ(store().sent(transferPath).size(), 1);
    const Json sent = bodyOf(store().sent(transferPath).last());
    EXPECT_EQ(sent[u"deskId"].toInt(), kMergeA02);
    EXPECT_EQ(sent[u"dishId"].toInt(), firstBatch.id);
    EXPECT_EQ(sent[u"deskOrderId"].toInt(), detail->state().deskOrderId);
    for (qint64 id : moving) {
        EXPECT_TRUE(dishIdsAtStore(kMergeA02).contains(id)) << "dish " << id << " at A02";
        EXPECT_FALSE(dishIdsAtStore(kMergeA03).contains(id)) << "dish " << id << " left A03";
    }
    // A03's screen shows only the batch that came from A04.
    ASSERT_TRUE(terminal().waitUntil([&] { return !detail->isLoading() && detail->state().addGoodsOrder.size() == 1; },
                                     u"A03 reloaded with one batch"_s))
        << shown().toStdString();

    // One of A03's dishes returned whole with a preset note.
    ASSERT_NO_FATAL_FAILURE(tapNamed(u"deskDishReturn"_s, u"a dish's Return"_s));
    DeskGoodsRefundDialog* giveBack = waitDialog<DeskGoodsRefundDialog>(u"the return dialog"_s);
    ASSERT_NE(giveBack, nullptr) << shown().toStdString();
    const qint64 returned = giveBack->request().refundTotal;
    ASSERT_GT(returned, 0);
    ASSERT_TRUE(terminal().waitUntil([&] { return !giveBack->note()->chips().isEmpty(); }, u"the return's presets"_s));
    terminal().tap(giveBack->note()->chips().first(), u"a preset note"_s);
    terminal().tap(giveBack->footer()->confirmButton(), u"the return's Confirm"_s);
    ASSERT_TRUE(terminal().waitUntil([&] { return !terminal().findShown<DeskGoodsRefundDialog>(); }, u"the return dialog closed"_s))
        << shown().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] { return deskOfStore(kMergeA03)[u"order"][u"refundGoodsNum"].toInt() == returned; },
                                     u"the return at the store"_s));
    ASSERT_TRUE(terminal().waitUntil([&] { return !detail->isLoading() && detail->state().refundGoodsNum == returned; },
                                     u"A03 reloaded with the return"_s));
    terminal().screenshot(u"a03_after_merge_transfer_and_return"_s);
    terminal().expectSettled(u"on A03's screen"_s);
}

TEST_F(TableMerge, a_tables_checkout_pays_its_own_order_and_the_table_beside_it_stays_to_be_paid) {
    ASSERT_NO_FATAL_FAILURE(signInAtTheTables());
    ASSERT_TRUE(terminal().waitUntil([&] { return deskTile(u"A03"_s) && deskTile(u"A06"_s); }, u"A03's and A06's tiles"_s))
        << shown().toStdString();
    // Two tables with an order each: no tile says it is merged.
    for (const QString& title : {u"A03"_s, u"A06"_s}) {
        SCOPED_TRACE(title.toStdString());
        const DeskRecord desk = deskTile(title)->desk();
        EXPECT_EQ(QString(desk->mergeDeskAimTitle.value_or(QString()) + desk->mergeDeskFromTitle.value_or(QString())).toStdString(), "");
        EXPECT_EQ(desk->mergeDeskAimDeskId.value_or(0), 0);
        EXPECT_EQ(desk->isMerge.value_or(0), 0);
    }
    const Json a06Before = deskOfStore(kMergeA06);
    ASSERT_EQ(a06Before[u"state"].toInt(), 2);
    ASSERT_FALSE(dishIdsAtStore(kMergeA06).isEmpty()) << "A06's own order";
    const double a03Due = deskOfStore(kMergeA03)[u"order"][u"payPrice"].toReal();

    terminal().tap(deskTile(u"A03"_s), u"the tile of A03"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    DeskDetailRepository* detail = terminal().scope()->read(deskDetailRepositoryProvider);
    ASSERT_TRUE(terminal().waitUntil([&] { return detail->state().deskInfo.id == kMergeA03 && !detail->isLoading(); },
                                     u"A03's order"_s));
    QSet<qint64> before;
    for (const Json* o : store().demo().allOrders()) before.insert((*o)[u"id"].toInt());
    ASSERT_NO_FATAL_FAILURE(billAndCheckoutTheTable(terminal()));
    terminal().tapText(u"现金支付"_s);
    terminal().tapText(u"结算"_s);
    ASSERT_TRUE(terminal().waitRoute(kDeskDetail)) << terminal().route().toStdString();
    terminal().expectNotLoading(u"after the checkout"_s);

    // The store: one paid order of A03 for A03's bill; A03 waits to be
    // cleared; A06 is as it was, its order still to be paid.
    QList<Json> paid;
    ASSERT_TRUE(terminal().waitUntil([&] {
        paid.clear();
        for (const Json* o : store().demo().allOrders())
            if (!before.contains((*o)[u"id"].toInt()) && (*o)[u"isPaid"].toBool()) paid << *o;
        return !paid.isEmpty();
    }, u"the paid order at the store"_s));
    ASSERT_EQ(paid.size(), 1);
    EXPECT_EQ(paid.first()[u"deskId"].toInt(), kMergeA03);
    EXPECT_DOUBLE_EQ(paid.first()[u"payPrice"].toReal(), a03Due) << Json::write(paid.first()).toStdString();
    EXPECT_EQ(deskOfStore(kMergeA03)[u"state"].toInt(), 4);
    EXPECT_EQ(deskOfStore(kMergeA06), a06Before) << Json::write(deskOfStore(kMergeA06)).toStdString();

    // Back on the panel: A03 to clear, A06 to pay with its amount.
    ASSERT_NO_FATAL_FAILURE(tapNamed(u"deskDetailBack"_s, u"Back from A03's screen"_s));
    ASSERT_TRUE(terminal().waitRoute(kDeskPanel)) << terminal().route().toStdString();
    ASSERT_TRUE(terminal().waitUntil([&] {
        DeskItem* a03 = deskTile(u"A03"_s);
        DeskItem* a06 = deskTile(u"A06"_s);
        return a03 && a06 && a03->desk()->state == 4 && a06->desk()->state == 2 &&
               a06->desk()->price == a06Before[u"price"].toReal();
    }, u"A03 to clear and A06 to pay on the panel"_s))
        << shown().toStdString();
    terminal().expectSettled(u"on the panel"_s);
}

}  // namespace
}  // namespace kelo::scenario
