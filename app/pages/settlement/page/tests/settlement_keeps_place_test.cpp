// The settlement page's panels while answers arrive under the cashier's
// finger: the bill keeps its scroll, its folds and a press on a close icon;
// the booking drop-down keeps its columns and where they are scrolled to;
// the add-on offer dialog keeps its tiles while counts change.
#include "settlement_page_test_support.h"
#include "pages/settlement/page/bill/settlement_order_info.h"
#include "pages/settlement/page/goods/booking_time_selector.h"
#include "pages/settlement/page/goods/exchange_goods_dialogs.h"
#include "widgets/common/kelo_add_minus.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace kelo;

namespace {

// Drives the panels with hand-made confirm answers and checks that the same widgets outlive the
// next one. A test opens a panel on the page stack, publishes an answer through `confirm`, notes
// the widgets and scroll positions, then publishes again and compares. Widgets are held in
// QPointers, which turn null when the widget is deleted, so a kept row can be told from an equal
// one built in its place. Removals asked for by the bill end up in `removed`.
class SettlementKeepsPlaceTest : public test::SettlementScreenTest {
protected:
    // The environment points back into the fixture: `saleChanged` by address and the removal
    // handler through `this`. A panel built with it must therefore not outlive the test.
    SettlementEnv env() {
        SettlementEnv e;
        e.checkout = notifiers();
        e.services = services;
        e.saleChanged = &saleChanged;
        e.bagOrderType = [] { return qint64(0); };
        // Records the name and answers true at once, so a test can compare `removed` directly
        // after the tap without waiting for a request.
        e.goodsCashierDiscountRemove = [this](const AssistantOrderCashierDiscountGoods& d) {
            removed << d.name;
            return Future<bool>::ready(true);
        };
        return e;
    }
    // A bill longer than its column: TikTok vouchers folding three entries
    // and ten item discounts, each with its close icon; `step` moves every figure.
    void longBill(double step) {
        // `data` has to be filled before it is dereferenced for `m`, and all changes go through
        // `m` before the state is published, so listeners get one complete answer.
        OrderConfirmInterface a;
        a.data = OrderConfirmModel{};
        OrderConfirmModel& m = *a.data;
        m.price.goodsPrice = 200 + step;
        m.payments = {1, 2, 3};
        m.saleDouyinVoucherVerifyInfo.discountPrice = 9 + step;
        QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo> vouchers;
        // SKU, title and token depend on the index alone. Two calls with different steps thus
        // describe the same three vouchers with other prices, which lets the bill match old
        // entries to new ones.
        for (int i = 0; i < 3; ++i) {
            AssistantSaleDouyinVerifyReqSelectedCouponInfo v;
            v.skuId = QStringLiteral("sku-%1").arg(i);
            v.title = QStringLiteral("Voucher %1").arg(i);
            v.verifyToken = QStringLiteral("token-%1").arg(i);
            v.discountPrice = 3 + step;
            vouchers << v;
        }
        m.saleDouyinVoucherVerifyInfo.selectedCouponInfo = vouchers;
        for (int i = 0; i < 10; ++i) {
            AssistantOrderCashierDiscountGoods d;
            d.id = i + 1;
            d.name = QStringLiteral("Item discount %1").arg(i);
            // The first discount is 1 at step 0 and 2 at step 1. The scroll test waits for exactly
            // that second figure.
            d.discountPrice = 1 + i + step;
            m.cashierDiscountGoods << d;
        }
        // Published straight into the notifier; no confirm request is involved.
        confirm->setState(a);
    }
    SettlementOrderInfo* openBill() {
        auto* page = new QWidget;
        auto* info = new SettlementOrderInfo(env(), nullptr, page);
        // Low enough that the rows of longBill() overflow the column; without overflow there would
        // be no scroll position to keep.
        info->setFixedHeight(360);
        keepBillComputed(notifiers(), page);
        stack.pushPage(page);
        test::flushDeletes();
        return info;
    }
    // Gives an empty string for a null widget or another row type. Callers can pass `value(0)` of
    // an empty list while polling: the comparison then fails instead of crashing.
    static QString valueOf(QWidget* row) {
        auto* item = qobject_cast<SettlementInfoItem*>(row);
        return item ? item->valueText() : QString();
    }

    Notifier saleChanged;
    QStringList removed;
};

// The key serves as the shown value too, and an item without children is a leaf.
AppBookItem bookItem(const QString& key, QList<AppBookItem> children = {}) {
    AppBookItem i;
    i.key = key;
    i.value = key;
    i.children = std::move(children);
    return i;
}

// Two days; the first with twelve times, each with two finer times.
QList<AppBookItem> longDays() {
    QList<AppBookItem> times;
    // Hours 9 to 20 make twelve times. The hour is padded to two digits, so 9 gives "09:00" with
    // the children "09:00" and "09:30".
    for (int h = 9; h < 21; ++h) {
        const QString at = QStringLiteral("%1:00").arg(h, 2, 10, QLatin1Char('0'));
        times << bookItem(at, {bookItem(at), bookItem(QStringLiteral("%1:30").arg(h, 2, 10, QLatin1Char('0')))});
    }
    // The second day has one time with one finer time, against twelve and two on the first. The
    // number of entries in a column therefore tells which day it is showing.
    return {bookItem(QStringLiteral("2026-12-18"), times),
            bookItem(QStringLiteral("2026-12-19"),
                     {bookItem(QStringLiteral("10:00"), {bookItem(QStringLiteral("10:15"))})})};
}

// Offers differ by goods id and name alone. The count starts at 0 and the stock is 10, so a single
// plus stays within the stock.
SaleExchangeGoodsListItem exchangeOffer(qint64 goodsId) {
    SaleExchangeGoodsListItem o;
    o.goodsId = goodsId;
    o.goodsName = QStringLiteral("Offer %1").arg(goodsId);
    o.specId = 1;
    o.specName = QStringLiteral("Large");
    o.exchangePrice = 5;
    o.price = 9;
    o.stock = 10;
    o.num = 0;
    return o;
}

}  // namespace

TEST_F(SettlementKeepsPlaceTest, a_new_confirm_answer_keeps_the_bill_scrolled_and_its_folds_as_the_cashier_left_them) {
    SettlementOrderInfo* info = openBill();
    longBill(0);
    // The three vouchers share one folding row, so the expected size is 1, not 3.
    ASSERT_TRUE(test::waitFor([&] { return info->rowWidgets(QStringLiteral("tiktokVoucher")).size() == 1; }));
    QPointer<SettlementInfoItemWithSubItems> fold =
        qobject_cast<SettlementInfoItemWithSubItems*>(info->rowWidgets(QStringLiteral("tiktokVoucher")).first());
    ASSERT_NE(fold, nullptr);
    // The row starts expanded. Finding it folded after the answer therefore shows that the
    // cashier's choice was kept, as a newly built row would be open again.
    ASSERT_TRUE(fold->isExpanded());
    test::tapThroughWindow(fold->mainRow());
    ASSERT_FALSE(fold->isExpanded()) << "the cashier folded the vouchers";
    QList<QPointer<QWidget>> rowsBefore;
    // Collects rows of several kinds, among them the ten item discounts, before the second answer
    // arrives.
    for (const auto& key : {"goodsTotal", "needPay", "goodsCashierDiscount"})
        for (QWidget* w : info->rowWidgets(QString::fromLatin1(key))) rowsBefore << w;

    auto* scroll = info->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    // With more than 60 to scroll, the target of maximum minus 20 lies beyond 40. It is clear of
    // both ends, so a jump to the top or the bottom would show.
    ASSERT_GT(bar->maximum(), 60) << "the bill is longer than its column";
    const int builds = info->rebuildCount();
    // Arrival needs both a further rebuild and the new figure: the first item discount goes from 1
    // to 1 + 0 + 1 = 2. Comparing positions any earlier would pass on the old bill.
    const auto scrolled = test::scrollThenReload(
        bar, bar->maximum() - 20, [&] { longBill(1); },
        [&] {
            return info->rebuildCount() > builds &&
                   valueOf(info->rowWidgets(QStringLiteral("goodsCashierDiscount")).value(0)) == QStringLiteral("-￥2");
        });
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.after, scrolled.before) << "the bill stays where the cashier scrolled it";
    ASSERT_FALSE(fold.isNull()) << "the folding row is kept";
    EXPECT_FALSE(fold->isExpanded()) << "and stays folded";
    ASSERT_EQ(fold->subRows().size(), 3);
    // A voucher is 3 + step, so step 1 gives 4. Keeping the row must not mean keeping its old
    // text.
    EXPECT_EQ(fold->subRows().first()->valueText(), QStringLiteral("-￥4")) << "with the new figures";
    for (const QPointer<QWidget>& row : rowsBefore) EXPECT_FALSE(row.isNull()) << "every row of the bill is kept";
    // 200 + step with step 1.
    EXPECT_EQ(valueOf(info->rowWidgets(QStringLiteral("goodsTotal")).value(0)), QStringLiteral("￥201"));
}

// Holds one close icon down while a second answer rebuilds the bill. If the icon were replaced,
// the release would have no pressed widget to end on and no discount would be removed.
TEST_F(SettlementKeepsPlaceTest, a_press_on_a_close_icon_of_the_bill_survives_an_answer_and_removes_that_discount) {
    SettlementOrderInfo* info = openBill();
    longBill(0);
    ASSERT_TRUE(test::waitFor([&] { return info->rowWidgets(QStringLiteral("goodsCashierDiscount")).size() == 10; }));
    auto* row = qobject_cast<SettlementInfoItem*>(info->rowWidgets(QStringLiteral("goodsCashierDiscount")).first());
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->closeArea(), nullptr);
    QPointer<KeloTapArea> close = row->closeArea();
    // The rows arrive before the bill's column is laid out to hold them: the
    // icon is scrolled to once they stand where the cashier sees them.
    test::settleInput();
    auto* area = info->findChild<QScrollArea*>();
    area->ensureWidgetVisible(close);
    test::settleInput();
    // childAt() takes window coordinates, hence the mapping of the icon's centre. It returns the
    // deepest child at that point, so the check fails if the icon is scrolled out of view or
    // covered.
    QWidget* top = close->window();
    ASSERT_EQ(top->childAt(close->mapTo(top, close->rect().center())), close.data()) << "the icon is under the finger";
    const int builds = info->rebuildCount();
    // The answer is published and its rebuild awaited inside the callback, so the bill has already
    // changed when the press ends. An ASSERT in a lambda leaves just the lambda; the checks below
    // still run.
    pressAcross(close, [&] {
        longBill(1);
        ASSERT_TRUE(test::waitFor([&] { return info->rebuildCount() > builds; }));
    });
    EXPECT_FALSE(close.isNull()) << "the pressed close icon is kept";
    // Comparing the whole list also catches a tap that fires twice or hits the neighbouring
    // discount.
    EXPECT_EQ(removed, QStringList{QStringLiteral("Item discount 0")}) << "the press ends as the tap it began";
}

TEST_F(SettlementKeepsPlaceTest, the_booking_columns_stay_open_and_scrolled_through_answers_and_day_taps) {
    OrderConfirmInterface a;
    a.data = OrderConfirmModel{};
    a.data->store.canSelffetchBook = true;
    a.data->store.selffetchBookData = longDays();
    a.data->store.selffetchBookPrecision = 0;
    confirm->setState(a);
    auto* page = new QWidget;
    auto* selector = new BookingTimeSelector(BookingTimeType::selfFetch, env(), page);
    selector->setGeometry(20, 100, 336, BookingTimeSelector::rowHeight);
    stack.pushPage(page);
    test::flushDeletes();

    // The drop-down stays open while the answer arrives.
    EXPECT_TRUE(test::selectStaysOpen(
        selector, [&] { return selector->isOpen(); }, [&] { confirm->setState(a); }));
    // Fetched while the drop-down is open; the column pointers below belong to this picker.
    BookingTimePicker* picker = selector->picker();
    ASSERT_NE(picker, nullptr);
    QPointer<QWidget> days = picker->dayColumn();
    QPointer<QWidget> times = picker->timeColumn();
    ASSERT_TRUE(days && times);
    // The cast relies on the time column being a QScrollArea and is not checked at run time, so it
    // must change together with the column's type.
    QPointer<QScrollBar> bar = static_cast<QScrollArea*>(times.data())->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "twelve times are more than the column shows";
    test::settleInput();
    // Input and layout are settled first, so that the maximum is final, and again afterwards, so
    // that the position read next is the one that lasts.
    bar->setValue(bar->maximum());
    test::settleInput();
    const int scrolledTo = bar->value();
    ASSERT_GT(scrolledTo, 0);
    confirm->setState(a);
    test::settleInput();
    ASSERT_TRUE(selector->isOpen());
    ASSERT_FALSE(times.isNull()) << "the time column is kept through the answer";
    ASSERT_FALSE(bar.isNull());
    EXPECT_EQ(bar->value(), scrolledTo) << "and stays where the cashier scrolled it";

    // A day tap gives the same columns other entries.
    clickLockRelease();
    // Index 1 is the second day, 2026-12-19.
    test::tapThroughWindow(picker->dayColumn()->findChildren<KeloTapArea*>().value(1));
    // The tap brings the entries from twelve down to one. `times` is tested first because the
    // condition is polled and the column could be gone by then.
    ASSERT_TRUE(test::waitFor([&] { return times && times->findChildren<KeloTapArea*>().size() == 1; }));
    EXPECT_EQ(selector->dayIndex(), 1);
    EXPECT_FALSE(days.isNull()) << "the day column is kept through a day tap";
    EXPECT_EQ(selector->picker(), picker);
    ASSERT_NE(picker->minuteColumn(), nullptr);
    // The time 10:00 of the second day has the single finer time 10:15.
    EXPECT_TRUE(test::waitFor([&] { return picker->minuteColumn()->findChildren<KeloTapArea*>().size() == 1; }));
}

TEST_F(SettlementKeepsPlaceTest, a_count_tap_in_the_offer_dialog_keeps_the_tiles_and_a_press_on_another_one) {
    // The offers must be in `side` before the dialog is shown. Ids run from 1 to 12, so tile 0 is
    // offer 1 and tile 11 is the last.
    for (int i = 1; i <= 12; ++i) side.exchangeOffers << exchangeOffer(i);
    showExchangeGoodsDialog(stack.currentPage(), &side);
    auto* dialog = qobject_cast<ExchangeGoodsDialog*>(stack.topRoute());
    ASSERT_NE(dialog, nullptr);
    test::flushDeletes();
    ASSERT_EQ(dialog->items().size(), 12);
    QList<QPointer<ExchangeGoodsItem>> tiles;
    for (ExchangeGoodsItem* tile : dialog->items()) tiles << tile;

    // The second tile's plus is pressed while the first one's count arrives.
    QPointer<QWidget> plus = tiles[1]->stepper()->plusButton();
    // The first tile's count is raised by a direct call, since the press is taken up by the second
    // tile. Waiting for the shown "1" makes sure the update has reached the tiles before the press
    // ends.
    pressAcross(plus, [&] {
        tiles[0]->plus();
        ASSERT_TRUE(
            test::waitFor([&] { return tiles[0] && tiles[0]->stepper()->shownValue() == QStringLiteral("1"); }));
    });
    // `num` is optional, so an unset count reads as 0. Both counts have to be 1 in the dialog's
    // working list: neither change may overwrite the other.
    ASSERT_TRUE(test::waitFor([&] { return dialog->working()[1].num.value_or(0) == 1; })) << "the press counted";
    EXPECT_EQ(dialog->working()[0].num.value_or(0), 1);
    // Stops the test at a deleted tile, before the next line follows the pointer.
    for (int i = 0; i < tiles.size(); ++i) ASSERT_FALSE(tiles[i].isNull()) << "tile " << i << " is kept";
    EXPECT_EQ(tiles[1]->stepper()->shownValue(), QStringLiteral("1"));

    // Scrolled to the last tiles, a count tap there keeps the place.
    auto* scroll = dialog->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    QScrollBar* bar = scroll->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // Tile 11 is raised at the very bottom of the list, and its own new count marks the arrival.
    const auto scrolled = test::scrollThenReload(
        bar, bar->maximum(), [&] { tiles[11]->plus(); },
        [&] { return tiles[11] && tiles[11]->stepper()->shownValue() == QStringLiteral("1"); });
    ASSERT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.after, scrolled.before);
    clickLockRelease();
    test::tap(dialog->footer()->cancelButton());
}
