// The refund records drawer against the fixture back-end: the summary cards'
// lines, the goods table's columns and height, one card per record with its
// tables only for part refunds, copying a refund number, and what stays when
// the answer fails or comes late.
#include "pages/order/widgets/refund/refund_info_drawer.h"
#include "pages/order/widgets/refund/refund_record_tables.h"
#include "refund_widgets_test_support.h"
#include "support/cashier.h"
#include "widgets/common/kelo_clipboard.h"
#include "widgets/common/kelo_table.h"
#include "widgets/common/kelo_tap_area.h"

#include "pages/order/widgets/detail/order_info_item.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace kelo;
using namespace Qt::Literals::StringLiterals;

namespace refund_info_drawer_test {

// Builds one finished refund record. Its number joins the two codes, so record(0, 1) is TK01 and
// record(1, 2) is TK12; records with the same codes share a number unless the caller sets another.
BrandOrderRefundDetailsNewItem record(qint64 allRefund, qint64 refundType, std::optional<qint64> partType = {}) {
    BrandOrderRefundDetailsNewItem r;
    r.allRefund = allRefund;
    r.refundType = refundType;
    r.refundPartType = partType;
    r.refundNo = u"TK%1%2"_s.arg(allRefund).arg(refundType);
    r.status = 2;
    r.createTime = u"2026-12-18 10:00:00"_s;
    r.refundTime = u"2026-12-18 10:01:00"_s;
    r.refundChannelText = u"收银台"_s;
    r.storeName = u"演示门店"_s;
    r.manager = u"演示收银员"_s;
    r.refundReason = u"顾客不想要了"_s;
    // Type 3 is a refund of a custom amount, so that record names no goods; the other types carry
    // one line of 10.
    if (refundType != 3) r.refundGoods = {{{u"大杯"_s}, u"美式咖啡"_s, {}, QString(), 10, 1}};
    r.refundPrice.refundWechatPrice = 10;
    r.refundPrice.refundPayPrice = 10;
    return r;
}

// The answer used across the tests. The paid tenders add up to the total, 55 + 5 = 60. One of two
// coffees is refunded, and the set meal has three parts and no refund.
OrderRefundInfoModel info() {
    OrderRefundInfoModel m;
    m.id = 81001;
    m.payInfo.payGoodsTotal = 5;
    m.payInfo.payPrice = 60;
    m.payInfo.wechatPrice = 55;
    m.payInfo.cashPrice = 5;
    m.refundGoodsTotal = 1;
    m.refundPrice = 15;
    m.refundWechat = 15;
    for (int i = 0; i < 2; ++i) {
        RefundOrderDetailNewGoodsItem g;
        g.goodsName = i == 0 ? u"美式咖啡"_s : u"双人套餐"_s;
        g.unitPrice = 10;
        g.total = 2;
        g.refundTotal = i == 0 ? 1 : 0;
        g.subtotal = 20;
        g.refundPrice = i == 0 ? 10 : 0;
        if (i == 1) {
            for (const char* part : {"薯条", "可乐", "汉堡"}) {
                OrderDetailGoodsItem s;
                s.goodsName = QString::fromUtf8(part);
                s.total = 1;
                g.subGoods.append(s);
            }
        }
        m.goods.append(g);
    }
    // The order matters, as tests pick cards by index: goods refund, custom amount, full order.
    // The middle record has its part type set to 0, which is not the same as leaving it unset.
    m.refundDetail = {record(0, 1), record(0, 3, 0), record(1, 2)};
    return m;
}

class RefundInfoDrawerTest : public test::RefundWidgetTest {
protected:
    // Sets what the back-end gives to the details request, and has to run before a drawer is
    // opened. A code other than 0 makes the answer a refusal even though the model is still in its
    // body.
    void answer(const OrderRefundInfoModel& m, qint64 code = 0, std::chrono::milliseconds delay = {}) {
        backend.addRule({.method = "GET", .path = u"api/order/v1/refund/detail-new"_s,
                         .body = envelope(m.toJson(), code), .delay = delay});
    }
    // Returns the drawer even when the wait runs out, since EXPECT records the failure without
    // leaving the function.
    RefundInfoDrawer* openLoaded(qint64 orderId = 81001) {
        auto* d = openDrawer(new RefundInfoDrawer(orderId));
        EXPECT_TRUE(test::waitFor([&] { return d->loaded(); }));
        return d;
    }
    // Writes each row as label=value with the note straight after it, as in "Payment
    // Amount=$60(incl. service fee $3)". Comparing the lists then checks the rows, their order and
    // their wording together.
    static QStringList lines(const RefundInfoCard* card) {
        QStringList out;
        for (const auto* row : card->rows()) out << row->label() + u'=' + row->value() + row->note();
        return out;
    }
};

TEST_F(RefundInfoDrawerTest, summary_cards_leave_out_zero_tenders_and_name_one_fee) {
    // The expected lines are English, so the locale is set before any card is built.
    LocaleSettings::instance().setLocale(AppLocale::en);
    struct Case {
        const char* what;
        std::function<void(OrderRefundInfoModel&)> change;
        QStringList paid, refunded;
    };
    const Case cases[] = {
        {"no answer yet", nullptr, {u"Paid Items=0"_s}, {u"Refunded Items=0"_s}},
        {"tenders of the answer",
         [](auto& m) { m = info(); },
         {u"Paid Items=5"_s, u"Payment Amount=$60"_s, u"WeChat=$55"_s, u"Cash=$5"_s},
         {u"Refunded Items=1"_s, u"Refund Amount=$15"_s, u"WeChat=$15"_s}},
        {"service fee beats delivery fee; a negative tender shows",
         [](auto& m) {
             m = info();
             m.payInfo.payDeliveryPrice = 4;
             OrderServiceFeeRefundItem fee;
             // The paid card looks at the fee's subtotal and the refunded card at its refundPrice.
             // So 3 is named on the paid card in place of the delivery fee of 4, while the
             // refunded card, with a service fee of 0, names the delivery fee of 5.
             fee.subtotal = 3;
             fee.refundPrice = 0;
             m.serviceFee = {fee};
             m.refundDelivery = 5;
             m.refundCash = -2;
         },
         {u"Paid Items=5"_s, u"Payment Amount=$60(incl. service fee $3)"_s, u"WeChat=$55"_s, u"Cash=$5"_s},
         {u"Refunded Items=1"_s, u"Refund Amount=$15(incl. delivery fee $5)"_s, u"WeChat=$15"_s, u"Cash=$-2"_s}},
        {"self delivery is a platform here: both cards name it",
         [](auto& m) {
             m = info();
             // A source of -1 reads as Self, and its row repeats the card's own total: 60 paid, 15
             // refunded.
             m.vazovevOrder = BrandOrderRefundDetailNewVazovevOrder{.vazovevSource = -1};
         },
         {u"Paid Items=5"_s, u"Payment Amount=$60"_s, u"WeChat=$55"_s, u"Cash=$5"_s, u"Self=$60"_s},
         {u"Refunded Items=1"_s, u"Refund Amount=$15"_s, u"WeChat=$15"_s, u"Self=$15"_s}},
        {"custom tenders: the paid list, the refunded single one as named",
         [](auto& m) {
             m = info();
             // Of the three entries, 6 gets a row under its name, 0 is left out, and 2 has no name
             // and falls back to Custom Payment. The refunded card takes its single figure from
             // refundCustom and its label from customPayName.
             m.payInfo.customPayData = QList<CustomPayItem>{{1, 6, u"Voucher"_s}, {2, 0, u"Coupon"_s}, {3, 2, QString()}};
             m.customPayName = u"Voucher"_s;
             m.refundCustom = 6;
         },
         {u"Paid Items=5"_s, u"Payment Amount=$60"_s, u"WeChat=$55"_s, u"Cash=$5"_s, u"Voucher=$6"_s,
          u"Custom Payment=$2"_s},
         {u"Refunded Items=1"_s, u"Refund Amount=$15"_s, u"WeChat=$15"_s, u"Voucher=$6"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<OrderRefundInfoModel> m;
        // A case without a change leaves the optional empty, so the card functions get a null
        // pointer and give just the item count of 0.
        if (c.change) {
            m.emplace();
            c.change(*m);
        }
        const OrderRefundInfoModel* p = m ? &*m : nullptr;
        RefundInfoCard paid(refundPaidCardItems(p, u"$"_s), false);
        RefundInfoCard refunded(refundRefundedCardItems(p, u"$"_s), true);
        EXPECT_EQ(lines(&paid), c.paid);
        EXPECT_EQ(lines(&refunded), c.refunded);
        ASSERT_FALSE(refunded.rows().isEmpty());
        // The card's second argument decides this colour: the first figure is red when it is true
        // and has the plain text colour when it is false.
        EXPECT_EQ(refunded.rows().first()->valueColor(), KeloColor::danger);
        EXPECT_EQ(paid.rows().first()->valueColor(), KeloColor::text);
    }
}

TEST_F(RefundInfoDrawerTest, the_goods_table_grows_with_sub_goods_and_the_reverse_column) {
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse);
        auto m = info();
        m.isReverseCheckout = reverse;
        m.goods[0].reverseCheckoutRefundTotal = 1;
        m.goods[0].refundTypeText = u"仅退款"_s;
        // Both rounds ask the same path, so the rule of the first is removed before the second
        // answer is set.
        backend.clearRules();
        answer(m);
        auto* d = openLoaded();
        KeloTable* table = d->goodsTable();
        ASSERT_NE(table, nullptr);
        // The reverse column is 140 wide: 866 + 140 = 1006.
        EXPECT_EQ(table->contentWidth(), reverse ? 1006 : 866);
        EXPECT_EQ(table->spec().columns.size(), reverse ? 7 : 6);
        // Two lines and the three parts of the set meal under the second.
        EXPECT_EQ(table->height(), 50 + 80 * (2 + 3));
        // Bought, then refunded: two coffees, one of them given back.
        EXPECT_EQ(table->cellText(0, u"refundTotal"_s), u"2/1"_s);
        if (reverse) {
            // The cell has one line each for the dishes taken back, the refund type and the
            // reason, which is not set here and reads as a dash. The second goods line has nothing
            // taken back, so its whole cell is one dash.
            EXPECT_EQ(table->cellText(0, u"reverse"_s), u"退菜：1件\n仅退款\n原因：-"_s);
            EXPECT_EQ(table->cellText(1, u"reverse"_s), u"-"_s);
        }
        // Takes the drawer off the page and deletes it, so the next round starts without it.
        page->setEndDrawer(nullptr);
        test::flushDeletes();
    }
}

TEST_F(RefundInfoDrawerTest, one_card_per_record_with_tables_only_for_part_refunds) {
    answer(info());
    auto* d = openLoaded();
    const QList<QWidget*> cards = d->recordCards();
    ASSERT_EQ(cards.size(), 3);
    struct Expect {
        int goodsTables, priceTables;
        QString type, refundType;
    };
    const auto& types = t().order.common;
    // Record by record: codes 0 and 1 are a goods refund without restock, 0 and 3 with part type 0
    // a partial refund by amount, 1 and 2 a full order refund with restock. The last has neither
    // table.
    const Expect expect[] = {{1, 1, types.aftersaleTypes.goodsRefund, types.refundTypes.refundOnlyNoRestock},
                             {1, 1, types.aftersaleTypes.partialRefund, types.refundTypes.customRefundAmount},
                             {0, 0, types.aftersaleTypes.fullOrderRefund, types.refundTypes.refundRestock}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards[i]->findChildren<MultiRefundGoodsTable*>().size(), expect[i].goodsTables);
        EXPECT_EQ(cards[i]->findChildren<MultiRefundPriceTable*>().size(), expect[i].priceTables);
        QStringList texts;
        // Gathers the values of all info items in the card, so the checks don't depend on where an
        // item stands.
        for (auto* item : cards[i]->findChildren<OrderInfoItem*>()) texts << item->valueText();
        EXPECT_TRUE(texts.contains(expect[i].type)) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(expect[i].refundType)) << texts.join(u'|').toStdString();
        EXPECT_TRUE(texts.contains(types.refundStates.completed));
    }
    // The partial record names its category with no count; the item refund counts its goods.
    QStringList partial;
    // The entry looked for ends at the equals sign, and contains() compares whole entries, so a
    // count after it would fail the check.
    for (auto* item : cards[1]->findChildren<RefundInfoCardItem*>()) partial << item->label() + u'=' + item->value();
    EXPECT_TRUE(partial.contains(t().order.refundInfo.refundCategory + u'=')) << partial.join(u'|').toStdString();

    // The copy button puts the record's number on the clipboard.
    auto* copy = cards[0]->findChild<KeloTapArea*>(u"refundNoCopy"_s);
    ASSERT_NE(copy, nullptr);
    // The card can lie below the visible part of the drawer, so the button is scrolled into view
    // before it is tapped.
    d->findChild<QScrollArea*>()->ensureWidgetVisible(copy);
    tapNow(copy);
    // TK01 is the number that record(0, 1) made for the first card.
    EXPECT_EQ(KeloClipboard::text(), u"TK01"_s);
    EXPECT_EQ(toast(), u"复制成功"_s);
}

TEST_F(RefundInfoDrawerTest, a_refusal_or_no_order_changes_nothing_and_a_late_answer_is_dropped) {
    // The body holds a full set of details, but the code is 500. The drawer has to go by the code
    // and leave the body unused.
    answer(info(), 500);
    auto* refused = openDrawer(new RefundInfoDrawer(81001));
    ASSERT_TRUE(test::waitFor([&] { return backend.requestsTo(u"api/order/v1/refund/detail-new"_s).size() == 1; }));
    EXPECT_EQ(backend.requestsTo(u"api/order/v1/refund/detail-new"_s).first().queryValue(u"orderId"), u"81001"_s);
    // The wait above proves only that the request was sent. This pause gives the answer time to
    // arrive, so the checks don't pass merely because they ran first.
    test::spin(std::chrono::milliseconds(200));
    EXPECT_FALSE(refused->loaded());
    // The header alone is 50 high; the same goods, once loaded, make the table 450.
    EXPECT_EQ(refused->goodsTable()->height(), 50);
    EXPECT_TRUE(refused->recordCards().isEmpty());

    backend.clearRequests();
    auto* none = openDrawer(new RefundInfoDrawer(0));
    // An order id of 0 must send no request. That can be seen only after a pause in which one
    // could have gone out.
    test::spin(std::chrono::milliseconds(100));
    EXPECT_TRUE(backend.requestsTo(u"api/order/v1/refund/detail-new"_s).isEmpty());
    EXPECT_FALSE(none->loaded());

    // Gone before the answer: nothing runs on it.
    backend.clearRules();
    answer(info(), 0, std::chrono::milliseconds(300));
    QPointer<RefundInfoDrawer> late = openDrawer(new RefundInfoDrawer(81001));
    page->setEndDrawer(nullptr);
    test::flushDeletes();
    EXPECT_TRUE(late.isNull());
    // The pause outlasts the 300 ms delay, so the answer arrives here, with the drawer already
    // deleted.
    test::spin(std::chrono::milliseconds(500));
}

// Thirty records come a few at a time: the cashier scrolls through the first
// ones while the rest are added under them, and stays where he was; each
// card made stays the one on screen.
TEST_F(RefundInfoDrawerTest, records_added_while_the_cashier_scrolls_keep_his_place) {
    OrderRefundInfoModel m = info();
    m.refundDetail.clear();
    for (int i = 0; i < 30; ++i) {
        // Each record is a part refund with goods, the types alternating between 1 and 2. The
        // numbers set next run from TK1000 to TK1029, so no two cards share one.
        BrandOrderRefundDetailsNewItem r = record(0, i % 2 == 0 ? 1 : 2);
        r.refundNo = u"TK%1"_s.arg(1000 + i);
        m.refundDetail.append(r);
    }
    // A reverse checkout's goods table is wider than the drawer: it is
    // dragged sideways to its reverse column meanwhile.
    m.isReverseCheckout = true;
    answer(m);
    auto* d = openDrawer(new RefundInfoDrawer(81001));
    // Waits for the first cards and not for loaded(), because the scrolling has to begin while
    // records are still being added.
    ASSERT_TRUE(test::waitFor([&] { return !d->recordCards().isEmpty(); }));
    QScrollArea* sideways = d->goodsTable()->horizontalArea();
    ASSERT_NE(sideways, nullptr);
    ASSERT_GT(sideways->horizontalScrollBar()->maximum(), 0);
    sideways->horizontalScrollBar()->setValue(sideways->horizontalScrollBar()->maximum());
    const int across = sideways->horizontalScrollBar()->value();
    // A scroll area keeps its widget inside a viewport, so the area is two parents up from the
    // body.
    auto* area = qobject_cast<QScrollArea*>(d->body()->parentWidget()->parentWidget());
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    // The bar can't go past its maximum, so enough cards must be in place before it is moved to
    // 600.
    ASSERT_TRUE(test::waitFor([&] { return bar->maximum() > 600; }));
    // The pointer turns null if the card is deleted. A card made anew then fails the comparison
    // below, even at the same address.
    const QPointer<QWidget> first = d->recordCards().first();
    const test::Scrolled scrolled = test::scrollThenReload(bar, 600, {}, [&] { return d->loaded(); });
    EXPECT_TRUE(scrolled.arrived);
    EXPECT_EQ(scrolled.after, scrolled.before);
    EXPECT_EQ(d->recordCards().size(), 30);
    EXPECT_EQ(d->recordCards().first(), first.data()) << "the cards made first are kept";
    // Checks for the very same area, since a table built again would have a new one with its own
    // scroll position.
    EXPECT_EQ(d->goodsTable()->horizontalArea(), sideways);
    EXPECT_EQ(sideways->horizontalScrollBar()->value(), across) << "the goods table stays where it was dragged";
}

TEST_F(RefundInfoDrawerTest, the_order_detail_s_order_and_the_pages_opener) {
    OrderDetailModel order;
    order.id = 81001;
    loadDetail(order);
    // The drawers are never given to a page, so the test owns and deletes them. Without an order
    // the id is 0, the one for which no request is sent.
    EXPECT_EQ(std::unique_ptr<RefundInfoDrawer>(makeRefundInfoDrawer(rp.get()))->orderId(), 81001);
    EXPECT_EQ(std::unique_ptr<RefundInfoDrawer>(makeRefundInfoDrawer(nullptr))->orderId(), 0);
    answer(info());
    // The opener finds its page through a widget inside it, here the body. With no widget it
    // returns false and opens nothing.
    EXPECT_FALSE(openRefundInfoDrawer(nullptr, 81001));
    ASSERT_TRUE(openRefundInfoDrawer(page->body(), 81001));
    auto* d = qobject_cast<RefundInfoDrawer*>(page->endDrawer());
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(test::waitFor([&] { return page->isEndDrawerOpen() && d->loaded(); }));
    EXPECT_EQ(d->width(), 664);
    d->closeDrawer();
    EXPECT_TRUE(test::waitFor([&] { return !page->isEndDrawerOpen(); }));
}

TEST_F(RefundInfoDrawerTest, screenshots_of_the_drawer) {
    // Adds what info() leaves out, a service fee and a delivery fee, so that the pictures show
    // these too.
    auto m = info();
    OrderServiceFeeRefundItem fee;
    fee.name = u"包厢服务费"_s;
    fee.serviceType = 4;
    fee.ruleText = u"每小时 10 元"_s;
    fee.subtotal = 20;
    fee.refundPrice = 10;
    m.serviceFee = {fee};
    m.refundDelivery = 3;
    m.deliveryTypeText = u"商家配送"_s;
    m.refundDetail[0].serviceFee = {{u"包厢服务费"_s, 9001, 10}};
    answer(m);
    shoot(u"refund_records_drawer"_s, [&] { openLoaded(); });
    // Scrolled down to the record cards: the first one at the top.
    shoot(u"refund_records_drawer_cards"_s, [&] {
        auto* d = openLoaded();
        auto* area = d->findChild<QScrollArea*>();
        ASSERT_FALSE(d->recordCards().isEmpty());
        QScrollBar* bar = area->verticalScrollBar();
        // The card's top in the coordinates of the scrolled widget is also the bar value that
        // brings it to the top of the view.
        const int target = d->recordCards().first()->mapTo(area->widget(), QPoint(0, 0)).y();
        bar->setValue(target);
        // When little content follows the card, the bar stops at its maximum short of the target,
        // and that is accepted. A value above 0 shows that the drawer did scroll.
        EXPECT_TRUE(test::waitFor([&] { return bar->value() == std::min(target, bar->maximum()) && bar->value() > 0; }));
    });
}

}  // namespace refund_info_drawer_test
