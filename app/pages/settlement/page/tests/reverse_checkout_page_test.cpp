// The reverse checkout's columns of the settlement page against the fixture
// back-end: the tagged lines and the footer, the return panel and its
// stepper, the refund block and the refund dialog, the table's chosen
// service fees under the lines, with screenshots.
#include "settlement_page_test_support.h"
#include "support/cashier.h"
#include "pages/checkstand/components/cs_order_goods.h"
#include "pages/desk/widgets/desk_service_fee_btn.h"
#include "pages/desk/widgets/desk_service_fee_in_shopping_bag.h"
#include "pages/desk/widgets/desk_service_fee_selector.h"
#include "pages/desk/service_fee/desk_service_fee_env.h"
#include "pages/desk/service_fee/desk_service_fee_info_rp.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/desk/service_fee/selected_desk_service_fee_rp.h"
#include "pages/settlement/page/bill/settlement_order_info.h"
#include "pages/settlement/page/order_settlement.h"
#include "pages/settlement/page/reverse/settlement_page_extras.h"
#include "pages/settlement/page/settlement_checkout.h"
#include "pages/settlement/page/components/settlement_info_item.h"
#include "pages/settlement/page/reverse/settlement_reverse_goods_ls.h"
#include "pages/settlement/page/reverse/settlement_reverse_order_info.h"
#include "widgets/common/kelo_button.h"
#include "widgets/common/kelo_checkbox.h"
#include "pages/order/refund/order_remark_input.h"
#include "widgets/common/kelo_text_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrlQuery>

using namespace kelo;

namespace {

using namespace Qt::StringLiterals;

// The cancel path carries the refund of a reverse checkout; the tests count its requests to show
// that a refund is sent once.
constexpr const char* kCancel = "api/store/v1/assistant/order/cancel";
constexpr const char* kFeeSet = "api/store/v1/assistant/desk/getServiceFee";

// Tests the reverse checkout in two ways. Most tests fill a state object by hand and show just its
// two columns over it; the others open the real settlement page through openReversePage and let
// the back-end's answers fill the page's own state. The two states are separate objects.
class ReversePageTest : public test::SettlementScreenTest {
protected:
    // The real page over a paid order of table A1 being settled again.
    OrderSettlement* openReversePage(SettlementReverseOrderInfoRp** start) {
        *start = scope.read(settlementReverseOrderInfoRpProvider);
        (*start)->reverseInfoSet({.reason = u"r"_s, .orderId = 9001, .deskTitle = u"A1"_s, .deskId = 6, .orderType = 2});
        // The reverse info is set before the page is built, so the page finds the mode already on
        // when it chooses its columns.
        auto* page = new OrderSettlement;
        stack.pushPage(page, u"/settlement"_s);
        test::flushDeletes();
        return page;
    }
    void SetUp() override {
        test::SettlementScreenTest::SetUp();
        // The state works on the request and confirm objects of the base fixture, so it can be
        // made only after the base SetUp and has to go before the base TearDown.
        reverse = std::make_unique<SettlementReverseCheckout>(*request, *confirm, &menu, services, ReverseCheckoutServices{}, clock);
        confirm->reverse = reverse.get();
        info.reverseInfoSet({.reason = u"wrong dish"_s, .orderId = 9001, .deskTitle = u"A1 Window"_s, .deskId = 6, .orderType = 2});
        context.state = reverse.get();
        context.info = &info;
        // Id 0 stands for a checkout without a member.
        context.memberId = [] { return qint64(0); };
        // Leaving is counted instead of carried out, so a test can tell a leave that was allowed
        // from one that was refused while the columns stay up.
        context.leave = [this] { ++left; };
        env.checkout = notifiers();
        env.services = services;
        env.reverseMode = [] { return true; };
        // The hook is copied along with the environment and may outlive the state. Through the
        // weak pointer it then answers false instead of reading a deleted object.
        QPointer<SettlementReverseCheckout> state = reverse.get();
        env.reverseRefundConfirmed = [state] { return state && state->refund.isRefunded; };
        answer(test::kConfirmPath, confirmAnswer());
    }
    void TearDown() override {
        // The order matters: the columns read the state through a plain pointer in their context,
        // so they go first, then the state, then the base objects it was built on.
        removeShotPage();
        reverse.reset();
        test::SettlementScreenTest::TearDown();
    }

    static GoodsCartStruct line(const QString& md5, const QString& name, qint64 count, double unit) {
        GoodsCartStruct l;
        // The id comes from the length of the md5, so lines a and b share goods id 101 while cp
        // gets 102. Lines with the same goods id and order goods id 700 can be told apart by md5
        // alone.
        l.goodsId = 100 + md5.size();
        l.goodsName = name;
        l.md5 = md5;
        l.uuid = u"u-"_s + md5;
        l.number = count;
        l.unitPrice = unit;
        l.totalPrice = unit * double(count);
        l.orderGoodsId = 700;
        return l;
    }
    // A reopened order: two paid lines, one with a Douyin coupon, one invalid line, paid twice.
    void paidOrder() {
        GoodsCartStruct coupon = line(u"cp"_s, u"套餐 Set"_s, 1, 20);
        // The coupon is left at its defaults: that one is present is enough to mark the line as a
        // coupon line.
        coupon.tiktokCouponInfo = TiktokVerifySelectedCoupon{};
        GoodsCartStruct gone = line(u"gone"_s, u"沽清 Sold out"_s, 1, 9);
        gone.isInvalidReverseGoods = 1;
        // The invalid lines and the payments are assigned before setState, so whatever reacts to
        // the new state already finds them in place.
        reverse->oldCart.invalidGoodsLs = {gone};
        reverse->oldCart.payInfoLs = {{30, u"现金"_s}, {12.35, u"微信"_s}};
        // The order of these lines fixes the row numbers used in the tests: coupon 0, a 1, b 2. A
        // returned part is put in directly after its line, added lines follow the paid ones, and
        // the invalid line comes last.
        reverse->oldCart.setState({coupon, line(u"a"_s, u"牛肉面 Beef noodles"_s, 3, 18), line(u"b"_s, u"可乐 Cola"_s, 1, 5)});
    }
    SettlementReverseGoodsLs* goodsList() {
        auto* w = new SettlementReverseGoodsLs(context);
        w->setFixedHeight(640);
        return w;
    }
    // The reverse page's two columns side by side on the stack.
    void showColumns() {
        auto* page = new QWidget;
        page->setAutoFillBackground(true);
        auto* row = new QHBoxLayout(page);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        goods = new SettlementReverseGoodsLs(context, page);
        bill = new SettlementReverseOrderInfo(env, context, page);
        row->addWidget(goods);
        row->addWidget(bill);
        // The stretch takes up the spare width, so the columns keep the widths they set for
        // themselves.
        row->addStretch(1);
        stack.pushPage(page, u"/reverse"_s);
        test::flushDeletes();
        // Remembered so that removeShotPage can take the page down, both between two screenshots
        // and in TearDown.
        shotPage_ = page;
        test::spin(std::chrono::milliseconds(50));
    }

    static ServiceFeeForRender fee(qint64 id, const QString& name, double price, qint64 diners, bool chosen = true) {
        // The chosen flag becomes join, which decides whether the fee gets a row under the lines.
        return {.id = id, .name = name, .ruleText = u"每位 per guest"_s, .price = price, .diningNum = diners, .join = chosen};
    }
    // The table's fees as the desk's fee holder has them: a cover charge and
    // a minimum spend chosen, a rate offered but not chosen.
    void chosenFees(double coverPrice = 6, qint64 diners = 2) {
        // Writes the fees straight into the holder, ready priced. Nothing is calculated here, so
        // the rows must show just these figures.
        scope.read(selectedDeskServiceFeeRpProvider)
            ->setState({fee(11, u"茶位费 Cover"_s, coverPrice, diners), fee(12, u"低消 Minimum"_s, 30, 1),
                        fee(13, u"服务费 Rate"_s, 4.2, 1, false)});
    }
    // The desk console's side of the fees, for the columns without their page:
    // priced over this reverse checkout's final cart.
    void feeEnvironment() {
        // Stands in for the desk console. It has to be installed before the columns are shown, and
        // the tests that use it call it first.
        auto e = std::make_shared<DeskServiceFeeEnv>();
        e->deskInService = [] { return AssistantDeskItem{}; };
        e->settleCartType = [] { return qint64(1); };
        e->onDeskChanged = [](QObject*, std::function<void()>) {};
        QPointer<SettlementReverseCheckout> state = reverse.get();
        // The fees are priced over the lines of the reverse checkout, while the menu cart and the
        // desk's order below give none. Once the state is gone this gives an empty list too.
        e->orderReverseLines = [state] { return state ? state->finalCart.state() : QList<GoodsCartStruct>{}; };
        e->menuCartLines = [] { return QList<GoodsCartStruct>{}; };
        e->deskOrderLines = [] { return QList<GoodsCartStruct>{}; };
        e->setCalculator = [](std::function<ServiceFeeMap()>) {};
        e->cartPriceInfoUpdate = [] {};
        e->shoppingBagListGet = [] {};
        e->money = [](double v) -> QString { return u"￥"_s + QString::number(v); };
        e->toast = [](const QString&) {};
        scope.overrideWith(deskServiceFeeEnvProvider, e);
    }
    QList<DeskServiceFeeInShoppingBag*> feeRows() const {
        QList<DeskServiceFeeInShoppingBag*> rows = goods->findChildren<DeskServiceFeeInShoppingBag*>();
        // findChildren follows the object tree, not the screen, so the rows are sorted by their
        // height on the page. The indexes used in the tests then mean top to bottom.
        std::sort(rows.begin(), rows.end(), [](QWidget* a, QWidget* b) { return a->y() < b->y(); });
        return rows;
    }

    KeloMenuDatabase menu;
    SettlementReverseOrderInfoRp info;
    std::unique_ptr<SettlementReverseCheckout> reverse;
    SettlementReverseContext context;
    SettlementEnv env;
    // Weak pointers, because the screenshot tests take the columns down and build new ones several
    // times within a test.
    QPointer<SettlementReverseGoodsLs> goods;
    QPointer<SettlementReverseOrderInfo> bill;
    int left = 0;
};

}  // namespace

TEST_F(ReversePageTest, lines_are_tagged_and_the_first_returnable_line_is_selected_by_itself) {
    paidOrder();
    GoodsCartStruct added = line(u"n"_s, u"加的菜 Added"_s, 2, 6);
    reverse->newCart.setState({added});
    // Returns 1 of the 3 units of line a, which splits it into a rest of 2 and a returned part of
    // 1.
    reverse->refund.currentRefundInfoConfirm({.num = 3, .refundNum = 1, .md5 = u"a"_s});
    showColumns();
    const QList<GoodsCartStruct>& fin = reverse->finalCart.state();
    QList<int> tags;
    for (const auto& l : fin) tags << SettlementReverseCheckout::tagOf(l);
    // Tag 0 marks a paid line, -1 a returned part, 1 an added line and -999 an invalid one. The
    // order shows that the returned part stands right under the line it came from.
    EXPECT_EQ(tags, (QList<int>{0, 0, -1, 0, 1, -999})) << "coupon line, rest of a, returned part, b, added, invalid";
    EXPECT_EQ(goods->rowCount(), 6);
    EXPECT_EQ(goods->width(), 360);
    EXPECT_EQ(goods->footer()->height(), 64);
    ASSERT_TRUE(test::waitFor([&] { return reverse->preRefund.state().has_value(); }));
    EXPECT_EQ(reverse->preRefund.state()->md5, u"a") << "the coupon line is passed over";
    // The sum is 1 coupon + 2 left of a + 1 returned + 1 of b + 2 added = 7. The single unit of
    // the invalid line is left out.
    EXPECT_NE(goods->totalLabel()->text().indexOf(u">7<"_s), -1) << "n counts every unit, returned ones too";

    // Voided lines ignore taps, coupon lines say why.
    reverse->preRefund.set(std::nullopt);
    // Row 5 is the invalid line. The selection was emptied just before, so a tap that is ignored
    // leaves it empty.
    goods->select(5);
    EXPECT_FALSE(reverse->preRefund.state());
    // Row 0 is the coupon line: it is refused like the invalid one, but with a toast that gives
    // the reason.
    goods->select(0);
    EXPECT_EQ(stack.overlay()->toastText(), t().settlement.reverse.tiktokCouponGoodsReadonly);
    EXPECT_FALSE(reverse->preRefund.state());
}

// The cashier has scrolled down the lines of a long order when a return
// comes back: the list stays where it was and its rows stay.
TEST_F(ReversePageTest, a_return_keeps_the_scrolled_lines_where_they_were) {
    paidOrder();
    QList<GoodsCartStruct> added;
    // Sixteen extra lines make the list much taller than its view; without them there would be
    // nothing to scroll.
    for (int i = 0; i < 16; ++i) added << line(u"n%1"_s.arg(i), u"加的菜 %1"_s.arg(i), 1, 6);
    reverse->newCart.setState(added);
    showColumns();
    QScrollBar* bar = nullptr;
    // The scroll range is known only after layout, hence the wait. An area counts once it can
    // scroll further than 200, the position used below, so that position is not cut short.
    ASSERT_TRUE(test::waitFor([&] {
        for (QScrollArea* area : goods->findChildren<QScrollArea*>())
            if (area->verticalScrollBar()->maximum() > 200) bar = area->verticalScrollBar();
        return bar != nullptr;
    }));
    // Weak pointers to the rows on screen before the return; a row that is rebuilt turns null and
    // is missing from the count at the end.
    QList<QPointer<CsOrderGoods>> rows;
    for (CsOrderGoods* row : goods->findChildren<CsOrderGoods*>()) rows << row;
    const int before = goods->rowCount();
    // Returning 1 of 3 units splits a line in two, so the list grows by exactly one row. That
    // growth tells the helper that the reload has arrived and the position can be read again.
    const test::Scrolled scrolled = test::scrollThenReload(
        bar, 200, [&] { reverse->refund.currentRefundInfoConfirm({.num = 3, .refundNum = 1, .md5 = u"a"_s}); },
        [&] { return goods->rowCount() == before + 1; });
    EXPECT_TRUE(scrolled.arrived) << "the returned part gets its row";
    EXPECT_EQ(scrolled.before, 200);
    EXPECT_EQ(scrolled.after, 200);
    int kept = 0;
    for (const QPointer<CsOrderGoods>& row : rows) kept += row ? 1 : 0;
    // One row may be replaced, since line a really changes from 3 units to 2. A rebuild of the
    // whole list would leave none.
    EXPECT_GE(kept, int(rows.size()) - 1) << "only the returned line's row may change";
}

TEST_F(ReversePageTest, the_footer_offers_return_undo_or_nothing_by_the_selected_line_and_the_refund) {
    paidOrder();
    reverse->newCart.setState({line(u"n"_s, u"Added"_s, 2, 6)});
    reverse->refund.currentRefundInfoConfirm({.num = 3, .refundNum = 1, .md5 = u"a"_s});
    showColumns();
    struct Case {
        const char* name;
        int row;  // of the final cart
        bool refunded;
        bool shown;
        QString label;
    };
    const auto& tr = t().settlement.reverse;
    // The rows are 0 coupon, 1 rest of a, 2 returned part, 3 b, 4 added. Before the refund paid
    // lines can be returned; after it just an added line still can, and a coupon line has no
    // button in the case shown.
    const QList<Case> cases{
        {"a paid line before the refund", 1, false, true, tr.refundDish},
        {"a returned part", 2, false, true, tr.cancelRefundDish},
        {"a coupon line", 0, false, false, {}},
        {"an added line after the refund", 4, true, true, tr.refundDish},
        {"a paid line after the refund", 1, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reverse->refund.isRefunded = c.refunded;
        reverse->preRefund.set(reverse->finalCart.state()[c.row]);
        // isRefunded is set directly as a field, so the footer is rebuilt by hand to read it
        // together with the new selection.
        goods->rebuild();
        EXPECT_EQ(goods->returnButton()->isVisibleTo(goods), c.shown);
        if (c.shown) {
            EXPECT_EQ(goods->returnButton()->text(), c.label);
        }
        EXPECT_TRUE(goods->addButton()->isVisibleTo(goods));
    }

    // Undo Return gives the units back; removing an added line takes all of it.
    reverse->refund.isRefunded = false;
    // Row 2 is the returned part, whose button undoes the return: the entry goes and row 1 is back
    // at 3 units.
    reverse->preRefund.set(reverse->finalCart.state()[2]);
    test::tap(goods->returnButton());
    EXPECT_TRUE(reverse->refund.refundInfoMap.isEmpty());
    EXPECT_EQ(reverse->finalCart.state()[1].number, 3);
    // With the returned part gone the rows have moved up, so the added line is now row 3 and no
    // longer row 4.
    reverse->preRefund.set(reverse->finalCart.state()[3]);
    test::tap(goods->returnButton());
    // The added line had 2 units and one tap removes them together, unlike a paid line, where the
    // count is asked for in the panel.
    EXPECT_TRUE(reverse->newCart.state().isEmpty());

    // Leaving: allowed before the refund, refused after it.
    goods->leave();
    EXPECT_EQ(left, 1);
    reverse->refund.isRefunded = true;
    goods->leave();
    // The counter staying at 1 shows that the second leave was held back; the toast tells the
    // cashier why.
    EXPECT_EQ(left, 1);
    EXPECT_EQ(stack.overlay()->toastText(), tr.refundPendingPayment);
}

TEST_F(ReversePageTest, the_return_panel_bounds_the_count_and_stores_the_entry) {
    paidOrder();
    showColumns();
    // Waits until line a has been selected by itself. The button acts on the selected line, and
    // the limit of 3 used below is that line's count.
    ASSERT_TRUE(test::waitFor([&] { return reverse->preRefund.state().has_value(); }));
    test::tap(goods->returnButton());
    ASSERT_TRUE(reverse->refund.refundPanelShow);
    // The panel and the bill share one place: while the panel is open at 320 the bill is squeezed
    // to width 0.
    ASSERT_TRUE(test::waitFor([&] { return bill->returnPanel()->width() == 320; })) << "the panel slides in over 300 ms";
    EXPECT_EQ(bill->bill()->width(), 0);
    SettlementRefundAddMinus* stepper = bill->stepper();
    EXPECT_EQ(stepper->value(), 1);
    EXPECT_EQ(stepper->field()->size(), QSize(216, 38));
    // The note box keeps to the panel: 296 wide, its frame closed on the right.
    OrderRemarkInput* note = bill->note();
    // 320 less 12 on either side gives 296; the next check makes sure that the right edge ends at
    // 308 or before.
    EXPECT_EQ(note->width(), 296);
    EXPECT_LE(note->mapTo(bill->returnPanel(), QPoint(note->width(), 0)).x(), 320 - 12);
    // Samples the last pixel column of the box, at x 295. If the frame were cut off there the
    // pixel would be plain white.
    EXPECT_NE(test::pixel(note, {note->width() - 1, 45}), QColor(Qt::white)) << "the right border is drawn";
    EXPECT_EQ(note->placeholder(), u"请输入退款备注"_s);

    struct Typed {
        const char* text;
        int value;
        QString shown;
    };
    // With 3 units on the line, 5 is cut to 3 and the field is rewritten. Empty text and x count
    // as 1 but stay as typed, so the cashier can go on typing.
    for (const Typed& c : QList<Typed>{{"5", 3, u"3"_s}, {"", 1, u""_s}, {"x", 1, u"x"_s}, {"2", 2, u"2"_s}}) {
        SCOPED_TRACE(c.text);
        stepper->controller()->setText(QString::fromLatin1(c.text));
        EXPECT_EQ(stepper->value(), c.value);
        EXPECT_EQ(stepper->controller()->text(), c.shown);
    }
    // The parser's lower bound is 0, not 1, so a negative entry ends at 0. Refusing a return of 0
    // is left to the confirm button.
    EXPECT_EQ(SettlementRefundAddMinus::parsed(u"-4"_s, 3), 0);
    test::tap(stepper->plusButton());
    EXPECT_EQ(stepper->value(), 3);
    test::tap(stepper->plusButton());
    EXPECT_EQ(stepper->value(), 3) << "plus is off at the line's count";

    // A return of nothing is refused, not stored.
    stepper->controller()->setText(u"0"_s);
    // The panel accepts 0 as an entry, so the refusal has to happen at this point, before anything
    // reaches the map of returns.
    test::tap(bill->panelConfirm());
    EXPECT_TRUE(reverse->refund.refundInfoMap.isEmpty());
    EXPECT_EQ(stack.overlay()->toastText(), t().settlement.reverse.refundCountZero);
    test::tap(stepper->minusButton());
    EXPECT_EQ(stepper->value(), 0) << "minus is off below 1";

    stepper->controller()->setText(u"2"_s);
    // Emits the group's signal directly in place of a tap on one of its boxes; type 2 must then
    // turn up in the stored entry.
    emit bill->typeGroup()->changed({2});
    bill->note()->setText(u"太咸"_s);
    // Clears the log before confirming, so the count of 1 awaited below is the confirm caused by
    // this return.
    backend.clearRequests();
    test::tap(bill->panelConfirm());
    ASSERT_EQ(reverse->refund.refundInfoMap.size(), 1);
    const SettlementReverseRefundInfo& e = reverse->refund.refundInfoMap[0];
    EXPECT_EQ(e.refundNum, 2);
    EXPECT_EQ(e.refundType, 2);
    EXPECT_EQ(e.remark, u"太咸");
    EXPECT_FALSE(reverse->refund.refundPanelShow);
    // The delay runs on the fixture's clock, so without this step the repeated confirm would not
    // be due and the wait would fail.
    clock.advance(100);
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) == 1; })) << "confirmed again 100 ms later";
    QStringList goodsSent;
    const Json body = lastBody(test::kConfirmPath);
    for (const Json& g : body[u"orderGoods"].toArray())
        goodsSent << QString::number(g[u"cartId"].toInt()) + u':' + QString::number(g[u"num"].toInt());
    // Written as cart id and count, where the id matches the row position counted from 1. Coupon
    // 1:1, rest of a 2:1 and b 4:1 are sent; the returned part, number 3, and the invalid line are
    // left out.
    EXPECT_EQ(goodsSent, (QStringList{u"1:1"_s, u"2:1"_s, u"4:1"_s}));

    // Reopening the line: its remaining 1 unit plus the 2 returned, starting at 2.
    reverse->preRefund.set(reverse->finalCart.state()[1]);
    // Opening the panel for a line that already has a return takes its numbers from the stored
    // entry, so the stepper starts at 2 and not at 1.
    reverse->refund.showRefundPanel();
    EXPECT_EQ(bill->stepper()->value(), 2);
    ASSERT_TRUE(test::waitFor([&] { return bill->returnPanel()->width() == 320; }));
    test::tap(stepper->plusButton());
    // The limit cannot be the row's own count, which is down to 1. The units already set aside
    // have to be added, or the cashier could not raise an existing return.
    EXPECT_EQ(stepper->value(), 3) << "max is 1 + 2";
    bill->closePanel();
    EXPECT_FALSE(reverse->refund.refundPanelShow);
    // Closing without confirming puts the current entry back to its starting count of 1.
    EXPECT_EQ(reverse->refund.currentRefundInfo.refundNum, 1);
}

TEST_F(ReversePageTest, the_refund_block_sums_the_payments_and_the_dialog_sends_every_return_once) {
    paidOrder();
    showColumns();
    EXPECT_TRUE(bill->refundBlock()->isVisibleTo(bill));
    const QList<SettlementInfoItem*> rows = bill->refundBlock()->findChildren<SettlementInfoItem*>();
    // The order was paid in two parts, 30 in cash and 12.35 by a second method, which gives 1 + 2
    // rows and a sum of 42.35.
    ASSERT_EQ(rows.size(), 3) << "paid amount and one row per payment";
    EXPECT_EQ(SettlementInfoItem::amountText(42.35, false, u"￥"_s), u"￥42.35");

    // A Douyin voucher for other goods refuses the refund while another line stays.
    AssistantSaleDouyinVerifyReqSelectedCouponInfo voucher;
    // No line has goods id 999: the paid ones have 101 and 102. The voucher therefore fits none of
    // the lines that stay.
    voucher.goodsIds = QList<qint64>{999};
    request->state().saleDouyinVerifySelectedVoucherCoupon = QList{voucher};
    int dialogsBefore = stack.dialogCount();
    bill->tapRefund();
    EXPECT_EQ(stack.dialogCount(), dialogsBefore);
    EXPECT_EQ(stack.overlay()->toastText(), t().settlement.reverse.tiktokVoucherUnavailable);
    // The voucher is taken away again, otherwise the next tap would be refused for the same reason
    // and open no dialog.
    request->state().saleDouyinVerifySelectedVoucherCoupon = QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>{};

    // Without a return entry the refund is still sent, with an empty list;
    // refused here, the dialog stays for another try.
    answer(kCancel, Json::object({{"code", 500100}, {"msg", "busy"}}));
    bill->tapRefund();
    ASSERT_EQ(stack.dialogCount(), dialogsBefore + 1);
    auto* dialog = qobject_cast<SettlementReverseRefundDialog*>(stack.topRoute());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->width(), 412);
    EXPECT_GE(dialog->height(), 236) << "236 high, taller only when the texts need it";
    test::tap(dialog->confirmButton());
    // The busy state is on as soon as the tap returns, before an answer can arrive. It is what
    // keeps a second tap from sending, since the button itself stays enabled.
    EXPECT_TRUE(reverse->refundBusy());
    EXPECT_FALSE(dialog->confirmButton()->isButtonDisabled()) << "Confirm is not greyed while the refund runs";
    // Both conditions are needed: the request is counted when it is sent, but the dialog is ready
    // for another try only after the answer has been handled.
    ASSERT_TRUE(test::waitFor([&] { return sent(kCancel) == 1 && !reverse->refundBusy(); }));
    EXPECT_FALSE(dialog->confirmButton()->isButtonDisabled());
    // The list has to be there and be empty; checking the size alone would not tell an empty array
    // from a missing key.
    EXPECT_TRUE(lastBody(kCancel)[u"reverseCheckoutOrderGoods"].isArray());
    EXPECT_TRUE(lastBody(kCancel)[u"reverseCheckoutOrderGoods"].toArray().empty());
    EXPECT_FALSE(reverse->refund.isRefunded);
    EXPECT_EQ(stack.topRoute(), dialog) << "refused: the dialog stays";
    stack.pop();
    // The old dialog is deleted here, so the top route found after the next tap is a new one.
    test::flushDeletes();

    // The entry is stored directly instead of through the panel: 1 of the 3 units of line a, with
    // the id of the order line the refund refers to.
    reverse->refund.currentRefundInfoConfirm({.num = 3, .refundNum = 1, .remark = u"凉了"_s, .md5 = u"a"_s, .orderGoodsId = 700});
    answer(kCancel, Json::object({{"code", 0}, {"msg", "ok"}}));
    bill->tapRefund();
    dialog = qobject_cast<SettlementReverseRefundDialog*>(stack.topRoute());
    ASSERT_NE(dialog, nullptr);
    // The tap goes to the widget around the check box, showing that the whole row toggles it.
    // Printing was on before, so one tap switches it off.
    test::tap(dialog->printBox()->parentWidget());
    EXPECT_FALSE(dialog->printTicket());
    test::tap(dialog->confirmButton());
    EXPECT_FALSE(dialog->confirmButton()->isButtonDisabled()) << "not greyed: a second tap reaches it";
    // The click lock is released between the taps, so that the running refund's own guard has to
    // stop the second one.
    clickLockRelease();
    test::tap(dialog->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return reverse->refund.isRefunded; }));
    // One request is the refused try from before and one is this refund; a third would mean that
    // the second tap had got through.
    EXPECT_EQ(sent(kCancel), 2) << "a second tap while it runs sends nothing";
    const Json body = lastBody(kCancel);
    EXPECT_EQ(body[u"closeType"].toInt(), 10);
    EXPECT_EQ(body[u"orderPrint"].toBool(), false);
    // The reason was given when the reverse checkout began and is taken from the reverse info, not
    // typed in the dialog.
    EXPECT_EQ(body[u"reverseCheckoutReason"].toString(), u"wrong dish");
    EXPECT_EQ(body[u"reverseCheckoutOrderGoods"].toArray().size(), 1u);
    ASSERT_TRUE(test::waitFor([&] { return stack.dialogCount() == dialogsBefore; })) << "the dialog closes";
    // With the money returned there is nothing left to refund, so the block has to disappear or a
    // second refund could be started from it.
    ASSERT_TRUE(test::waitFor([&] { return !bill->refundBlock()->isVisibleTo(bill); })) << "no refund block after the refund";
}

TEST_F(ReversePageTest, the_chosen_fees_show_under_the_lines_and_a_change_of_them_keeps_their_rows) {
    paidOrder();
    showColumns();
    EXPECT_FALSE(goods->feeRows()->isVisibleTo(goods)) << "no fee chosen, no fee rows";
    EXPECT_TRUE(goods->findChildren<DeskServiceFeeInShoppingBag*>().isEmpty());

    chosenFees();
    QList<DeskServiceFeeInShoppingBag*> rows = feeRows();
    // Three fees are in the holder, but the rate is not joined and so gets no row.
    ASSERT_EQ(rows.size(), 2) << "only the chosen fees";
    EXPECT_EQ(rows[0]->fee().name, u"茶位费 Cover");
    EXPECT_EQ(rows[1]->fee().name, u"低消 Minimum");
    ASSERT_TRUE(test::waitFor([&] { return rows[0]->isVisible() && rows[1]->isVisible(); }));
    // Finds the lowest line by position, since the order in which children are found says nothing
    // about the screen.
    QWidget* lastLine = nullptr;
    for (CsOrderGoods* l : goods->findChildren<CsOrderGoods*>())
        if (!lastLine || l->y() > lastLine->y()) lastLine = l;
    ASSERT_NE(lastLine, nullptr);
    // mapTo needs a common ancestor. The parent of the fee rows also holds the lines, so both
    // heights are measured from the same origin.
    const QWidget* content = goods->feeRows()->parentWidget();
    EXPECT_GE(rows[0]->mapTo(content, QPoint()).y(), lastLine->mapTo(content, QPoint(0, lastLine->height())).y())
        << "the fees come after the lines";
    EXPECT_EQ(rows[0]->mapTo(goods, QPoint()).x(), 0) << "a fee row is as wide as the column";
    EXPECT_EQ(rows[0]->width(), SettlementReverseGoodsLs::columnWidth);

    // The holder prices the fees again (more diners), the cart changes, the
    // choice drops one fee: the rows there are stay and show the new figures.
    const QPointer<DeskServiceFeeInShoppingBag> cover = rows[0], minimum = rows[1];
    chosenFees(9, 3);
    reverse->newCart.setState({line(u"n"_s, u"加的菜 Added"_s, 2, 6)});
    // The added line joins the coupon, a, b and the invalid line, which makes 5. Fee rows are not
    // part of this count.
    ASSERT_TRUE(test::waitFor([&] { return goods->rowCount() == 5; })) << "the added line is listed";
    rows = feeRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], cover.data()) << "the same row, not a new one";
    EXPECT_EQ(rows[1], minimum.data());
    EXPECT_EQ(cover->priceText(), u"9");
    EXPECT_EQ(cover->countText(), u"3");

    scope.read(selectedDeskServiceFeeRpProvider)->setState({fee(12, u"低消 Minimum"_s, 30, 1)});
    rows = feeRows();
    ASSERT_EQ(rows.size(), 1);
    // The remaining fee moves from second to first place and must bring its own row along, so rows
    // are matched by fee and not by position.
    EXPECT_EQ(rows[0], minimum.data());
    // The dropped row is deleted later through the event loop, so the weak pointer turns null only
    // after this.
    test::flushDeletes();
    EXPECT_TRUE(cover.isNull()) << "the dropped fee's row goes";
    scope.read(selectedDeskServiceFeeRpProvider)->setState({});
    EXPECT_FALSE(goods->feeRows()->isVisibleTo(goods));
}

TEST_F(ReversePageTest, screenshot_of_the_reverse_goods_with_the_chosen_fees) {
    paidOrder();
    chosenFees();
    confirmed(96);
    shootBothLanguages(u"reverse_goods_with_service_fees"_s, [&] {
        // Each run builds new columns, so those of the previous one are taken down first.
        removeShotPage();
        showColumns();
        // Waits for both fee rows and for the last to be visible, so the picture is not taken
        // before the layout has put them under the lines.
        EXPECT_TRUE(test::waitFor([&] { return feeRows().size() == 2 && feeRows().last()->isVisible(); }));
    });
    removeShotPage();
}

// The table's fees of a paid order: per order 5 (charged) and per guest 2
// (offered), as the back-end answers them for the reopened order.
static Json reopenedFeeSet() {
    DeskServiceFeeResp set;
    AssistantDeskServiceType0 perOrder;
    perOrder.basePrice = 5;
    perOrder.id = 21;
    perOrder.join = true;
    perOrder.name = u"服务费 Service"_s;
    set.serviceType0 = perOrder;
    // join is not set here, so the fee is merely offered; the selector test relies on it being off
    // until the cashier taps it.
    AssistantDeskServiceType1 perGuest;
    perGuest.basePrice = 2;
    perGuest.id = 22;
    perGuest.name = u"茶位费 Cover"_s;
    set.serviceType1 = perGuest;
    return Json::object({{"code", 0}, {"msg", "ok"}, {"data", set.toJson()}});
}

TEST_F(ReversePageTest, the_service_fee_button_comes_after_the_refund_at_a_table_and_a_choice_confirms_again) {
    // Comes first because the columns and the fee holders read this environment once they are
    // shown.
    feeEnvironment();
    paidOrder();
    // These two belong to the reopened order: its id goes into the request for the fees, and its 3
    // guests are the count that a fee per guest is multiplied by.
    reverse->oldCart.reverseAfterOrderId = 9001;
    reverse->oldCart.diningNum = 3;
    answer(kFeeSet, reopenedFeeSet());
    showColumns();
    EXPECT_FALSE(goods->feeButtonRow()->isVisible()) << "not before the refund";
    // The button does not exist at all yet. It is made after the refund, and loading the fees
    // comes with it, so no request may go out before.
    EXPECT_EQ(goods->feeButton(), nullptr);
    test::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(sent(kFeeSet), 0);

    // The paid amount went back: the button loads the order's fees.
    const int confirmsBefore = sent(test::kConfirmPath);
    reverse->refund.isRefunded = true;
    // Setting the flag alone tells no one; forceUpdate makes the listeners read it.
    reverse->refund.forceUpdate();
    ASSERT_TRUE(test::waitFor([&] { return goods->feeButton() && goods->feeButton()->button()->isVisible(); }));
    EXPECT_EQ(goods->feeButtonRow()->height(), SettlementReverseGoodsLs::feeButtonRowHeight);
    const QWidget* button = goods->feeButton();
    EXPECT_EQ(button->mapTo(goods, QPoint(button->width(), 0)).x(), goods->width() - 12) << "at the right";
    EXPECT_GE(button->mapTo(goods, QPoint(0, 0)).y(), goods->feeRows()->mapTo(goods, QPoint(0, goods->feeRows()->height())).y())
        << "under the fee rows";
    ASSERT_EQ(sent(kFeeSet), 1);
    // The fees are asked for by the paid order's id and with no desk id, so the answer describes
    // that order and not whoever sits at the table now.
    const QUrlQuery query(backend.requestsTo(QString::fromLatin1(kFeeSet)).last().query);
    EXPECT_EQ(query.queryItemValue(u"afterOrderId"_s), u"9001"_s);
    EXPECT_TRUE(query.queryItemValue(u"deskId"_s).isEmpty());
    // Loaded: the order is confirmed again and the table's state says a fee is chosen.
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) > confirmsBefore; }));
    EXPECT_TRUE(scope.read(deskServiceFeeInfoRpProvider)->hasServiceFee);
    // Just one row, because of the two fees in the answer only the one per order is joined.
    ASSERT_TRUE(test::waitFor([&] { return feeRows().size() == 1; })) << "the charged fee under the lines";
    EXPECT_EQ(feeRows()[0]->fee().name, u"服务费 Service"_s);

    // The selector of the reverse checkout: the cover charge chosen for the order's three guests.
    test::tap(goods->feeButton()->button());
    auto* selector = qobject_cast<DeskServiceFeeSelector*>(stack.topRoute());
    ASSERT_NE(selector, nullptr);
    ASSERT_EQ(selector->items().size(), 2);
    test::tap(selector->items()[1]->toggleArea());
    // Counted before confirming, so the check that follows can ask for a new confirm without
    // knowing how many were sent while the fees were loading.
    const int confirmsThen = sent(test::kConfirmPath);
    test::tap(selector->footer()->confirmButton());
    ASSERT_TRUE(test::waitFor([&] { return stack.topRoute() != selector; })) << "closed without a request of its own";
    ASSERT_TRUE(test::waitFor([&] { return sent(test::kConfirmPath) > confirmsThen; }));
    // The table's set holds the choice, which the next confirms carry.
    const DeskServiceFeeResp& set = scope.read(deskServiceFeeInfoRpProvider)->state();
    ASSERT_TRUE(set.serviceType0 && set.serviceType1);
    EXPECT_TRUE(set.serviceType0->join);
    // The fee per guest was off in the answer, so it can be on here only if the selector's choice
    // was written back to the table's set.
    EXPECT_TRUE(set.serviceType1->join);
    ASSERT_TRUE(test::waitFor([&] { return feeRows().size() == 2; }));
    EXPECT_DOUBLE_EQ(feeRows()[1]->fee().price, 6.0) << "2 for each of the order's 3 guests";
}

TEST_F(ReversePageTest, the_service_fee_button_never_shows_for_an_order_without_a_table) {
    // Replaces the info from SetUp with an order that has no desk, while the rest is arranged as
    // in the test where the button does show.
    info.reverseInfoSet({.reason = u"r"_s, .orderId = 9001, .deskId = 0, .orderType = 1});
    feeEnvironment();
    paidOrder();
    // The fees are answered all the same, so the count of 0 below means that nobody asked, not
    // that the request failed.
    answer(kFeeSet, reopenedFeeSet());
    showColumns();
    reverse->refund.isRefunded = true;
    reverse->refund.forceUpdate();
    test::spin(std::chrono::milliseconds(100));
    EXPECT_FALSE(goods->feeButtonRow()->isVisible());
    EXPECT_EQ(goods->feeButton(), nullptr);
    EXPECT_EQ(sent(kFeeSet), 0);
}

TEST_F(ReversePageTest, screenshot_of_the_reverse_goods_after_the_refund_with_the_service_fee_button) {
    feeEnvironment();
    paidOrder();
    reverse->oldCart.reverseAfterOrderId = 9001;
    reverse->oldCart.diningNum = 3;
    // Set before the columns are built, so they find the refund done when they start and need no
    // update to show the button.
    reverse->refund.isRefunded = true;
    answer(kFeeSet, reopenedFeeSet());
    confirmed(96);
    shootBothLanguages(u"reverse_goods_service_fee_button"_s, [&] {
        removeShotPage();
        showColumns();
        EXPECT_TRUE(test::waitFor([&] { return goods->feeButton() && goods->feeButton()->button()->isVisible() && feeRows().size() == 1; }));
    });
    removeShotPage();
}

TEST_F(ReversePageTest, screenshots_of_the_reverse_columns_the_return_panel_and_the_refund_dialog) {
    paidOrder();
    reverse->newCart.setState({line(u"n"_s, u"加的菜 Added"_s, 2, 6)});
    reverse->refund.currentRefundInfoConfirm({.num = 3, .refundNum = 1, .md5 = u"a"_s});
    confirmed(96);
    shootBothLanguages(u"reverse_goods_and_refunds"_s, [&] {
        removeShotPage();
        showColumns();
    });
    shootBothLanguages(u"reverse_return_panel"_s, [&] {
        removeShotPage();
        showColumns();
        // Row 1 is what is left of line a, which already has a return, so the panel is pictured
        // with an existing entry.
        reverse->preRefund.set(reverse->finalCart.state()[1]);
        reverse->refund.showRefundPanel();
        // Lets the panel finish sliding in, or the picture would show it half open.
        test::waitFor([&] { return bill->returnPanel()->width() == 320; });
    });
    shootBothLanguages(u"reverse_refund_dialog"_s, [&] {
        removeShotPage();
        // The pictures before leave the panel open in the shared state; it is closed so that the
        // new columns show the bill behind the dialog.
        reverse->refund.hideRefundPanel();
        showColumns();
        bill->openRefundDialog();
    });
    removeShotPage();
}

TEST_F(ReversePageTest, the_page_opens_a_reverse_checkout_with_its_columns_and_ends_it_when_left) {
    SettlementReverseOrderInfoRp* start = nullptr;
    OrderSettlement* page = openReversePage(&start);
    // The checkout has to exist and its first confirm has to be answered, because the paid lines
    // checked below come with that answer.
    ASSERT_TRUE(test::waitFor([&] { return page->checkout() && page->checkout()->env().answer(); }));
    const Json first = lastBody(test::kConfirmPath);
    EXPECT_EQ(first[u"reverseCheckoutOrderId"].toInt(), 9001);
    EXPECT_EQ(first[u"deskId"].toInt(), 6);
    EXPECT_EQ(first[u"orderType"].toInt(), 2);
    EXPECT_NE(page->findChild<SettlementReverseGoodsLs*>(), nullptr);
    EXPECT_NE(page->findChild<SettlementReverseOrderInfo*>(), nullptr);
    EXPECT_EQ(page->goods(), nullptr) << "no ordinary goods column";
    ASSERT_NE(page->checkout()->extras()->reverse(), nullptr);
    EXPECT_FALSE(page->checkout()->extras()->reverse()->oldCart.state().isEmpty()) << "the paid lines came with the first answer";
    stack.removeRouteOf(page);
    test::flushDeletes();
    // The info belongs to the provider scope and not to the page, so it can still be read here. A
    // mode left on would make the next settlement open as a reverse one.
    EXPECT_FALSE(start->isReverse()) << "leaving the page ends reverse mode";
}

// The page's own refund hook: an ordinary checkout has no refund waiting;
// a reverse checkout's is confirmed once its return step was accepted.
TEST_F(ReversePageTest, the_pages_refund_confirmation_follows_the_reverse_checkouts_refund) {
    OrderSettlement* plain = openSettlementPage();
    ASSERT_NE(plain->checkout(), nullptr);
    // Calling an empty std::function throws, so the test first makes sure that the hook is set.
    ASSERT_TRUE(bool(plain->checkout()->env().reverseRefundConfirmed));
    EXPECT_FALSE(plain->checkout()->env().reverseRefundConfirmed());
    stack.removeRouteOf(plain);
    test::flushDeletes();

    SettlementReverseOrderInfoRp* start = nullptr;
    OrderSettlement* page = openReversePage(&start);
    ASSERT_TRUE(test::waitFor([&] { return page->checkout() && page->checkout()->env().answer(); }));
    const SettlementEnv& env = page->checkout()->env();
    SettlementReverseCheckout* state = page->checkout()->extras()->reverse();
    ASSERT_NE(state, nullptr);
    ASSERT_TRUE(bool(env.reverseRefundConfirmed));
    EXPECT_FALSE(env.reverseRefundConfirmed()) << "nothing refunded yet";
    answer(kCancel, Json::object({{"code", 0}, {"msg", "ok"}}));
    // Tells three states apart: no result yet, refused and accepted. The wait ends with either
    // result, and the checks after it ask which one it was.
    std::optional<bool> refunded;
    state->refundSubmit(9001, 0, false, u"wrong dish"_s).then(&receiver, [&](bool ok) { refunded = ok; });
    ASSERT_TRUE(test::waitFor([&] { return refunded.has_value(); }));
    ASSERT_TRUE(*refunded);
    // The same hook that said no above now says yes: it reads the state at the time of the call
    // and holds no copy from when the page opened.
    EXPECT_TRUE(env.reverseRefundConfirmed());
    stack.removeRouteOf(page);
    test::flushDeletes();
}

TEST_F(ReversePageTest, an_item_discount_goes_on_and_off_the_paid_line_of_its_md5_and_the_goods_list_opens_lines_for_it) {
    SettlementReverseOrderInfoRp* start = nullptr;
    OrderSettlement* page = openReversePage(&start);
    // The paid lines arrive with an answer, and first() must not be called on an empty list, so
    // the wait includes them.
    ASSERT_TRUE(test::waitFor([&] { return page->checkout() && page->checkout()->extras()->reverse() &&
                                           !page->checkout()->extras()->reverse()->oldCart.state().isEmpty(); }));
    // This local hides the fixture's member of the same name: the page has a state of its own, and
    // the fixture's one is not involved here.
    SettlementReverseCheckout* reverse = page->checkout()->extras()->reverse();
    EXPECT_TRUE(bool(page->checkout()->extras()->reverseContext().editLine)) << "a tapped line can take an item discount";
    const GoodsCartStruct paid = reverse->oldCart.state().first();
    AssistantCashierDiscountJoinGoods join = AssistantCashierDiscountJoinGoods::none();
    // The md5 is what links the discount to a line; goods id and position are not set for it.
    join.md5 = paid.md5;
    join.cashierDiscountId = 31;
    join.goodsNum = 1;
    std::optional<bool> applied;
    page->checkout()->env().applyItemDiscount(StoreCashierDiscountItem{}, join).then(&receiver, [&](bool ok) { applied = ok; });
    ASSERT_TRUE(test::waitFor([&] { return applied.has_value(); }));
    EXPECT_TRUE(*applied);
    // Read again from the cart, because the copy taken earlier does not change with it.
    const GoodsCartStruct after = reverse->oldCart.state().first();
    ASSERT_TRUE(after.goodsCashDiscountInfo.has_value()) << "the paid line carries the discount";
    EXPECT_EQ(after.goodsCashDiscountInfo->cashierDiscountId, 31);
    // The bill row's close icon takes it off the paid line again.
    AssistantOrderCashierDiscountGoods row;
    row.id = 31;
    // A bill row can cover several lines and names them by md5. Here it names the one paid line,
    // so the removal has to find that line again.
    row.goodsDiscountPrice = {{.md5 = paid.md5}};
    std::optional<bool> removed;
    page->checkout()->env().goodsCashierDiscountRemove(row).then(&receiver, [&](bool ok) { removed = ok; });
    ASSERT_TRUE(test::waitFor([&] { return removed.has_value(); }));
    EXPECT_FALSE(reverse->oldCart.state().first().goodsCashDiscountInfo.has_value());
    stack.removeRouteOf(page);
    test::flushDeletes();
}

TEST_F(ReversePageTest, the_old_orders_fees_reach_the_desks_fee_holders_and_the_choice_goes_back) {
    SettlementReverseOrderInfoRp* start = nullptr;
    OrderSettlement* page = openReversePage(&start);
    ASSERT_TRUE(test::waitFor([&] { return page->checkout() && page->checkout()->extras()->reverse(); }));
    SettlementReverseCheckout* state = page->checkout()->extras()->reverse();
    // No fee set resolved yet: the old order's set goes out as it came.
    ASSERT_TRUE(state->services().deskServiceFee);
    // The hook exists but gives no set until fees have been resolved, which lets the caller tell
    // an untouched order from one whose fees were all dropped.
    EXPECT_FALSE(state->services().deskServiceFee());

    DeskServiceFeeResp set;
    AssistantDeskServiceType0 perOrder;
    perOrder.basePrice = 5;
    perOrder.cashierDiscount = 1;
    perOrder.id = 11;
    perOrder.join = true;
    perOrder.name = u"Order"_s;
    set.serviceType0 = perOrder;
    // The second fee is a rate, whose price depends on the lines, next to a fixed amount of 5.
    // Type 1 is left out so that its absence can be followed to the end.
    AssistantDeskServiceType2 rate;
    rate.baseRate = 10;
    rate.id = 12;
    rate.join = true;
    rate.name = u"Rate"_s;
    set.serviceType2 = rate;
    state->services().serviceFeeResolve(set, 2, u"orderReverse"_s);
    // peek does not create the holder: it gives null when there is none, which the last check of
    // this test uses to see that it has gone.
    SelectedDeskServiceFeeRp* selected = scope.peek(selectedDeskServiceFeeRpProvider);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(selected->situation, u"orderReverse"_s);
    ASSERT_EQ(selected->state().size(), 2);
    // The page's goods column lists them under the lines.
    auto* column = page->findChild<SettlementReverseGoodsLs*>();
    ASSERT_NE(column, nullptr);
    QStringList listed;
    for (const DeskServiceFeeInShoppingBag* row : column->findChildren<DeskServiceFeeInShoppingBag*>()) listed << row->fee().name;
    // Sorted because the order of the found children is not what is being tested.
    listed.sort();
    EXPECT_EQ(listed, (QStringList{u"Order"_s, u"Rate"_s}));
    // The rate fee is priced on the reverse checkout's final cart.
    double finalTotal = 0;
    for (const GoodsCartStruct& l : state->finalCart.state())
        if (l.isOldReverseGoodsRefund.value_or(0) != 1 && l.isInvalidReverseGoods.value_or(0) != 1) finalTotal += l.totalPrice;
    // Compared with the computed total, so the check holds for whatever lines the canned answer
    // has: goods for the rate exist exactly when there is something to charge it on.
    EXPECT_EQ(selected->rateSuitableGoods.isEmpty(), finalTotal == 0);

    // The cashier drops the per-order fee: the table's set now says so.
    selected->selectToggle(11);
    // Writes the choice back into the table's set, where the deskServiceFee hook of the reverse
    // checkout picks it up.
    selected->saveForOrderReverse();
    const std::optional<DeskServiceFeeResp> desk = state->services().deskServiceFee();
    ASSERT_TRUE(desk && desk->serviceType0);
    EXPECT_FALSE(desk->serviceType0->join);
    EXPECT_TRUE(desk->serviceType2->join);
    // Turns the table's set into the form the confirm request carries. The dropped fee stays in it
    // with join off, the rate keeps its 10, and type 1, not part of the set, stays absent.
    const AssistantConfirmOrderServiceFeeNew sent = SettlementReverseCheckout::confirmServiceFee(*desk);
    ASSERT_TRUE(sent.serviceType0 && sent.serviceType2);
    EXPECT_FALSE(sent.serviceType0->join);
    EXPECT_EQ(sent.serviceType2->baseRate, 10);
    EXPECT_FALSE(sent.serviceType1);

    stack.removeRouteOf(page);
    test::flushDeletes();
    // The holders go with the page.
    EXPECT_TRUE(test::waitFor([&] { return scope.peek(selectedDeskServiceFeeRpProvider) == nullptr; }));
}
