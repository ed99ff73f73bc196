// The reverse checkout against the fixture back-end: the paid lines rebuilt
// from the first answer, the final cart sent as the request's goods, the
// return entries, the return step and the payment gate.
#include "checkout_test_support.h"
#include "model_fixtures.h"
#include "pages/checkstand/local/kelo_menu_database.h"
#include "pages/settlement/flow/settlement_reverse_checkout.h"
#include "pages/settlement/flow/settlement_reverse_order_info.h"

using namespace kelo;

namespace {

using namespace Qt::StringLiterals;

constexpr const char* kReverseConfirm = "api/store/v1/assistant/order/confirm";
constexpr const char* kReverseCancel = "api/store/v1/assistant/order/cancel";
constexpr const char* kReverseSubmit = "api/store/v1/assistant/order/submit";

// Ties a SettlementReverseCheckout to the confirm and submit objects of the base fixture. A test
// opens the page with a prepared answer, changes the carts or the return entries, lets the test
// clock run and then reads the requests that the back-end recorded.
class ReverseCheckoutTest : public test::CheckoutTest {
protected:
    void SetUp() override {
        test::CheckoutTest::SetUp();
        // The sale as the page reads it: the menu cache's selections.
        services.sale = [this] {
            // Works on a copy, so repeated calls do not pile coupons up in the fixture's own sale.
            // The menu is read at call time: whatever the first answer restores into it is part of
            // the next confirm.
            CheckoutSale s = sale;
            for (const auto& [k, v] : menu.tiktokVerifyGoodsMap) s.tiktokCoupons.append(v);
            for (const auto& [k, v] : menu.meituanVerifyGoodsMap) s.meituanCoupons.append(v);
            s.cashierDiscountJoinOrder = menu.cashierDiscountJoinOrder;
            for (const auto& [k, v] : menu.cashierDiscountJoinGoods) s.cashierDiscountJoinGoods.append(v);
            return s;
        };
        rsv.storeId = [] { return qint64(31); };
        rsv.currencySymbol = [] { return u"￥"_s; };
        // Read through the fixture at each call, so a test can switch the service fee on between
        // two confirms by setting servicePrice.
        rsv.servicePrice = [this] { return servicePrice; };
        rsv.checkstandCartLines = [this] { return checkstandCart; };
        // Adding goods to the reverse checkout takes the lines over from the checkstand and then
        // empties it here; the counter shows that this happens once per add.
        rsv.checkstandCartEmpty = [this] {
            checkstandCart.clear();
            ++cartEmptied;
        };
        // Each call is kept as "source:dining", such as "orderReverse:3", and the last fee set is
        // kept whole for a closer look.
        rsv.serviceFeeResolve = [this](const DeskServiceFeeResp& set, qint64 dining, const QString& source) {
            resolved << source + u':' + QString::number(dining);
            resolvedSet = set;
        };
        rsv.serviceFeePriceCalc = [this] { ++priceCalcs; };
        restart();
        // The info object belongs to the fixture and restart() does not touch it, so setting the
        // order once serves all rows of a table.
        info.reverseInfoSet({.reason = u"wrong dish"_s, .orderId = 9001, .deskTitle = u"A1"_s, .memberId = 0, .deskId = 6, .orderType = 2});
    }
    // A new reverse checkout on a fresh checkout, nothing recorded.
    void restart() {
        // The old object was built on *request and *confirm, so it has to go before the checkout
        // beneath it is reset.
        reverse.reset();
        resetCheckout();
        // The menu outlives the reset. Coupons and goods discounts restored by one row would
        // otherwise reach the requests of the next through services.sale.
        menu.tiktokVerifyGoodsMap.clear();
        menu.meituanVerifyGoodsMap.clear();
        menu.cashierDiscountJoinGoods.clear();
        cartEmptied = 0;
        reverse = std::make_unique<SettlementReverseCheckout>(*request, *confirm, &menu, services, rsv, clock);
        // confirm and submit hold plain pointers to the object, so they have to be set again each
        // time a new one is made.
        confirm->reverse = reverse.get();
        submit->reverse = reverse.get();
        submit->reverseInfo = &info;
    }
    void TearDown() override {
        reverse.reset();
        test::CheckoutTest::TearDown();
    }

    static AssistantConfirmOrderGoods line(qint64 cartId, const QString& md5, double price, qint64 total, qint64 type = 0) {
        // Starts from a complete line of the golden answer, so the fields a test does not care
        // about have real values; the parts are dropped so that a plain line is not taken for a
        // set meal.
        AssistantConfirmOrderGoods g =
            AssistantConfirmOrderGoods::fromJson(test::loadFixture("OrderConfirmInterface")[u"data"][u"goods"].at(0)).value();
        g.subOrderGoods.clear();
        g.cartId = cartId;
        // Ids are derived from the cart id to stay recognisable: cart id 1 gives goods id 101 and
        // order goods id 701, and the md5 "a" gives the uuid "u-a". The price is for one unit: 5
        // with a total of 3 makes a line of 15.
        g.goodsId = 100 + cartId;
        g.md5 = md5;
        g.uuid = u"u-"_s + md5;
        g.name = u"Goods "_s + md5;
        g.price = price;
        g.total = total;
        g.goodsType = type;
        g.orderGoodsId = 700 + cartId;
        g.remark.clear();
        return g;
    }
    // The golden answer with these goods and nothing that restores discounts or coupons.
    static OrderConfirmModel answerWith(QList<AssistantConfirmOrderGoods> goods) {
        OrderConfirmModel m = OrderConfirmInterface::fromJson(test::loadFixture("OrderConfirmInterface")).value().data.value();
        m.goods = std::move(goods);
        m.reverseCheckoutOrderInvalidConfirmOrderGoods.clear();
        m.cashierDiscountOrder.reset();
        m.cashierDiscountGoods.clear();
        // Zero amounts keep the coupons from being restored while the golden coupon entries stay
        // in the answer. A test that wants them raises the amount and reuses the first entry as a
        // template.
        m.saleDouyinVerifyInfo.discountPrice = 0;
        m.saleMeituanVerifyInfo.discountPrice = 0;
        m.saleMeituanVerifyVoucherCoupon.totalDiscountPrice = 0;
        m.exchangeGoodsData.reset();
        m.reverseAfterOrderId = 0;
        m.bookTime = u"2026-12-17 18:30"_s;
        return m;
    }
    // The record keeps fewer keys than the back-end sends: what it writes is
    // laid over the golden answer (list entries over its first entry).
    static Json overGolden(const Json& golden, const Json& written) {
        if (golden.isObject() && written.isObject()) {
            // Keys found only in the golden object stay, keys found only in the written one are
            // added, and keys in both are merged one level down.
            Json out = golden;
            for (const auto& [key, value] : written.toObject()) {
                const Json* base = golden.find(key);
                out.set(key, base ? overGolden(*base, value) : value);
            }
            return out;
        }
        // The written list decides the length: two written entries over one golden entry give two
        // results, each on top of that first entry. An empty written list stays empty, so goods a
        // test removed do not come back.
        if (golden.isArray() && written.isArray() && !golden.toArray().empty()) {
            Json::Array items;
            for (const Json& item : written.toArray()) items.push_back(overGolden(golden.toArray().front(), item));
            return Json(items);
        }
        // Plain values and values of different shapes are taken as written. That includes a
        // written null, which replaces a whole golden object.
        return written;
    }
    void answerConfirm(const OrderConfirmModel& m) {
        OrderConfirmInterface a;
        a.code = 0;
        a.msg = u"ok"_s;
        a.data = m;
        Json golden = test::loadFixture("OrderConfirmInterface");
        // Invalid lines have the goods' shape.
        Json data = golden[u"data"];
        // overGolden fills list entries up from the first golden one, so the invalid list borrows
        // the goods list here. That gives an invalid line the keys its own record does not write.
        data.set(u"reverseCheckoutOrderInvalidConfirmOrderGoods"_s, data[u"goods"]);
        golden.set(u"data"_s, data);
        answer(kReverseConfirm, overGolden(golden, a.toJson()));
    }
    // The first confirm of the page in reverse mode.
    void open(const OrderConfirmModel& m) {
        answerConfirm(m);
        const SettlementReverseInfo& i = info.reverseInfo();
        // The order id is passed for this confirm only; later ones are expected to leave it null.
        // A failed assertion in this helper ends the helper, not the test that called it.
        ASSERT_TRUE(settle(confirm->odrFirstConfirm({.deskId = i.deskId, .isPayLater = false, .orderType = i.orderType,
                                                     .reverseOrderId = i.orderId})));
    }
    Json lastConfirm() const {
        const auto sent = backend.requestsTo(QString::fromLatin1(kReverseConfirm));
        // Gives a null Json when no confirm is recorded, for instance right after clearRequests.
        return sent.isEmpty() ? Json() : Json::parse(sent.last().body).value();
    }
    static SettlementReverseRefundInfo returning(const GoodsCartStruct& l, qint64 n) {
        // num is the count of the whole line and refundNum the part to return. The refund type
        // keeps its default, which arrives in the return request as 1; a line without an order
        // goods id is entered with 0.
        SettlementReverseRefundInfo e;
        e.goodsId = l.goodsId;
        e.goodsName = l.goodsName;
        e.num = l.number;
        e.refundNum = n;
        e.md5 = l.md5;
        e.orderGoodsId = l.orderGoodsId.value_or(0);
        return e;
    }
    // "cartId:num" of every "orderGoods" entry sent, parts with their parent.
    static QStringList sentGoods(const Json& body) {
        // "2:3" is three units under cart id 2, and "10031:1^3" is one unit of a part whose parent
        // has cart id 3. The list keeps the order of the request, so the tests pin the order too.
        QStringList out;
        for (const Json& g : body[u"orderGoods"].toArray()) {
            QString s = QString::number(g[u"cartId"].toInt()) + u':' + QString::number(g[u"num"].toInt());
            if (g[u"parentId"].toInt() > 0) s += u'^' + QString::number(g[u"parentId"].toInt());
            out << s;
        }
        return out;
    }

    KeloMenuDatabase menu;
    SettlementReverseOrderInfoRp info;
    ReverseCheckoutServices rsv;
    std::unique_ptr<SettlementReverseCheckout> reverse;
    QList<GoodsCartStruct> checkstandCart;
    int cartEmptied = 0;
    // Zero means a bill without a service fee, and then no fee set is handed to the table.
    double servicePrice = 0;
    QStringList resolved;
    DeskServiceFeeResp resolvedSet;
    int priceCalcs = 0;
};

}  // namespace

TEST_F(ReverseCheckoutTest, the_first_answer_rebuilds_the_paid_lines_with_their_discounts_and_coupons) {
    // For weighed goods the price covers the whole weight: 12.6 for 0.6 is a unit price of 12.6 /
    // 0.6 = 21, and the line total stays 12.6.
    AssistantConfirmOrderGoods weighed = line(1, u"w"_s, 12.6, 1, 2);
    weighed.weightValue = 0.6;
    weighed.remark = u"less salt"_s;
    AssistantConfirmOrderGoods three = line(2, u"d"_s, 5, 3);
    AssistantConfirmOrderGoods meal = line(3, u"m"_s, 30, 1, 1);
    // The part has no md5, so its uuid is set by hand; the remark list below finds it by that
    // uuid, right after its meal.
    AssistantConfirmOrderGoods part = line(4, u""_s, 0, 1);
    part.uuid = u"u-part"_s;
    part.remark = u"no ice"_s;
    part.collocationType = 2;
    meal.subOrderGoods = {part};
    AssistantConfirmOrderGoods coupon = line(5, u"cp"_s, 20, 1);
    OrderConfirmModel m = answerWith({weighed, three, meal, coupon});
    m.reverseCheckoutOrderInvalidConfirmOrderGoods = {line(6, u"gone"_s, 9, 1)};
    // The discount is tied to a line by md5 and given per unit: 1.5 off each of the three units of
    // "d" is shown as "￥1.5" and adds up to 4.5 for the line.
    m.cashierDiscountGoods = {{3.0, 0, u""_s, {{u"d"_s, 1.5, 3}}}};
    m.cashierDiscountOrder = AssistantOrderCashierDiscountOrder{8, 41, u"Order off"_s, std::nullopt, 0, std::nullopt};
    m.saleDouyinVerifyInfo.discountPrice = 10;
    AssistantSaleDouyinVerifyReqSelectedCouponInfo dy = m.saleDouyinVerifyInfo.selectedCouponInfo->front();
    dy.md5 = u"cp"_s;
    dy.certificateId = 77;
    m.saleDouyinVerifyInfo.selectedCouponInfo = QList{dy};
    m.saleMeituanVerifyVoucherCoupon.totalDiscountPrice = 6;
    m.saleMeituanVerifyVoucherCoupon.couponInfo = {{u"MV"_s, 6, 55, 2, u"Voucher"_s}};
    m.reverseCheckoutOrderPayInfo = {{30, u"Cash"_s}, {12.35, u"WeChat"_s}};
    m.diningNum = 4;

    open(m);

    const Json first = lastConfirm();
    EXPECT_EQ(first[u"reverseCheckoutOrderId"].toInt(), 9001);
    EXPECT_EQ(first[u"deskId"].toInt(), 6);
    EXPECT_EQ(first[u"orderType"].toInt(), 2);
    EXPECT_EQ(first[u"reverseCheckoutOrder"].toBool(), true);
    EXPECT_EQ(first[u"afterPay"].toBool(), false);

    const QList<GoodsCartStruct>& paid = reverse->oldCart.state();
    // Five goods came with the answer, but the list has four: the part sits inside its meal. The
    // invalid line is in neither count and goes to a list of its own.
    ASSERT_EQ(paid.size(), 4);
    EXPECT_DOUBLE_EQ(paid[0].totalPrice, 12.6);
    EXPECT_DOUBLE_EQ(paid[0].unitPrice, 21);
    EXPECT_EQ(paid[0].storeId, 31);
    EXPECT_EQ(paid[0].isNewReverseGoods, 0);
    EXPECT_DOUBLE_EQ(paid[1].totalPrice, 15);
    ASSERT_TRUE(paid[1].goodsCashDiscountInfo);
    EXPECT_EQ(paid[1].goodsCashDiscountInfo->name, u"￥1.5");
    EXPECT_EQ(paid[1].goodsCashDiscountInfo->discountType, 1);
    EXPECT_DOUBLE_EQ(paid[1].cashDiscountPrice.value_or(0), 4.5);
    ASSERT_EQ(paid[2].subCartItem->size(), 1);
    EXPECT_EQ(paid[2].subCartItem->at(0).collocationType, 2);
    EXPECT_FALSE(paid[2].subCartItem->at(0).isNewReverseGoods) << "parts carry no reverse marks";
    ASSERT_TRUE(paid[3].tiktokCouponInfo) << "a Douyin key holding the md5 binds the coupon";
    EXPECT_EQ(paid[3].tiktokCouponInfo->isOld, 1);
    EXPECT_FALSE(paid[1].tiktokCouponInfo);
    ASSERT_EQ(reverse->oldCart.invalidGoodsLs.size(), 1);
    EXPECT_EQ(reverse->oldCart.invalidGoodsLs[0].isInvalidReverseGoods, 1);

    EXPECT_EQ(menu.cashierDiscountJoinOrder.cashierDiscountId, 41);
    EXPECT_DOUBLE_EQ(menu.cashierDiscountJoinOrder.discountValue, 8) << "discount 0: the price off is the value";
    EXPECT_EQ(written(Json(request->state().toJson())[u"saleMeituanVerifySelectedVoucherCoupon"]),
              R"([{"code":"MV","meituanCouponId":55,"num":2,"isOld":null,"title":"Voucher"}])");
    EXPECT_EQ(reverse->oldCart.payInfoLs.size(), 2);
    EXPECT_EQ(reverse->oldCart.diningNum, 4);
    EXPECT_EQ(reverse->oldCart.bookTime, u"2026-12-17 18:30");
    QStringList remarks;
    for (const auto& r : side.goodsRemarks) remarks << r.uuid + u'=' + r.remark;
    // Every valid line gets an entry, even with an empty remark, and the part follows its meal.
    // The invalid line gets none.
    EXPECT_EQ(remarks, (QStringList{u"u-w=less salt"_s, u"u-d="_s, u"u-m="_s, u"u-part=no ice"_s, u"u-cp="_s}));

    // The final cart is the paid lines, then the invalid one.
    ASSERT_EQ(reverse->finalCart.state().size(), 5);
    // Tags tell the lines of the final cart apart: -999 marks an invalid line, while -1 marks a
    // returned part in the next test.
    EXPECT_EQ(SettlementReverseCheckout::tagOf(reverse->finalCart.state().last()), -999);

    // Later confirms carry the old cart's goods and booking time and do not rebuild the paid lines.
    QList<GoodsCartStruct> edited = paid;
    // The changed name is a marker. The next answer brings a different line, so the name survives
    // only if that answer leaves the paid lines alone.
    edited[0].goodsName = u"kept"_s;
    reverse->oldCart.setState(edited);
    answerConfirm(answerWith({line(1, u"other"_s, 1, 1)}));
    ASSERT_TRUE(settle(confirm->orderConfirm()));
    EXPECT_EQ(reverse->oldCart.state()[0].goodsName, u"kept");
    const Json next = lastConfirm();
    EXPECT_TRUE(next[u"reverseCheckoutOrderId"].isNull()) << "only the first confirm names the reopened order";
    EXPECT_EQ(next[u"reverseCheckoutOrder"].toBool(), true);
    EXPECT_EQ(next[u"bookTime"].toString(), u"2026-12-17 18:30");
    // The cart ids are sent as positions in the final cart, not as the ids of the answer: the
    // coupon line came as 5 and goes out as 4. The part of position 3 becomes 10031 and goes
    // before its parent; the invalid line is not sent.
    EXPECT_EQ(sentGoods(next), (QStringList{u"1:1"_s, u"2:3"_s, u"10031:1^3"_s, u"3:1"_s, u"4:1"_s}));
    EXPECT_EQ(next[u"saleDouyinVerifySelectedCoupon"].toArray().size(), 1u);
    const auto goodsDiscounts = next[u"cashierDiscountJoinGoods"].toArray();
    ASSERT_EQ(goodsDiscounts.size(), 1u);
    EXPECT_EQ(goodsDiscounts[0][u"md5"].toString(), u"d");
    EXPECT_EQ(goodsDiscounts[0][u"goodsNum"].toInt(), 3);
}

TEST_F(ReverseCheckoutTest, the_final_cart_numbers_what_stays_and_what_is_added_and_skips_the_rest) {
    GoodsCartStruct added;
    added.goodsId = 300;
    added.goodsName = u"Added"_s;
    added.md5 = u"new"_s;
    added.uuid = u"u-new"_s;
    added.number = 2;
    added.unitPrice = 4;
    // The copies differ in md5, since that is the key by which lines are told apart.
    GoodsCartStruct addedMeal = added;
    addedMeal.md5 = u"newmeal"_s;
    addedMeal.goodsType = 1;
    addedMeal.number = 1;
    GoodsCartStruct p1 = added, p2 = added;
    p1.md5 = u"p1"_s;
    p2.md5 = u"p2"_s;
    p1.number = 1;
    p2.number = 1;
    addedMeal.subCartItem = QList{p1, p2};
    // The number of an open item stands at the front of its name. With "03" and "07" in the cart
    // the next free number is 8; without open items it is 1.
    GoodsCartStruct open7 = added;
    open7.uuid = u"x:-100:1"_s;
    open7.goodsName = u"07 Open item"_s;
    open7.md5 = u"open7"_s;
    GoodsCartStruct open3 = open7;
    open3.goodsName = u"03 Open item"_s;
    open3.md5 = u"open3"_s;

    struct Case {
        const char* name;
        qint64 returned;                // of paid line A (3 units)
        QList<GoodsCartStruct> adds;
        bool exchangeB;                 // paid line B is an exchange line
        QStringList orderGoods;         // what the request carries
        // The first count has the units still ordered, the second all units on the page, the third
        // the returned ones. One of A's three returned, B kept and two added: 2 + 1 + 2 = 5
        // ordered, 6 in all, 1 returned. An exchange line counts only in the second, and the parts
        // of a set meal in none.
        qint64 orderGoodsNum, goodsNum, refundGoodsNum, nextNo;
    };
    const QList<Case> cases{
        {"nothing changed", 0, {}, false, {"1:3", "2:1"}, 4, 4, 0, 1},
        {"one of three returned, a line added", 1, {added}, false, {"1:2", "3:1", "4:2"}, 5, 6, 1, 1},
        {"all three returned", 3, {}, false, {"2:1"}, 1, 4, 3, 1},
        {"an exchange line takes a position", 1, {added}, true, {"1:2", "4:2"}, 4, 6, 1, 1},
        {"an added set meal sends its parts first", 0, {addedMeal}, false, {"1:3", "2:1", "10031:1^3", "10032:1^3", "3:1"}, 5, 5, 0, 1},
        {"open items continue their numbering", 0, {open3, open7}, false, {"1:3", "2:1", "3:2", "4:2"}, 8, 8, 0, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssistantConfirmOrderGoods b = line(2, u"b"_s, 6, 1);
        b.isExchangeGoods = c.exchangeB ? 1 : 0;
        open(answerWith({line(1, u"a"_s, 5, 3), b}));
        if (c.returned > 0) reverse->refund.currentRefundInfoConfirm(returning(reverse->oldCart.state()[0], c.returned));
        if (!c.adds.isEmpty()) {
            checkstandCart = c.adds;
            reverse->newCart.newCartGoodsAdd();
            EXPECT_EQ(cartEmptied, 1);
            EXPECT_TRUE(checkstandCart.isEmpty());
        }
        // Drops the opening confirm from the record. The changes above have only started a delay
        // on the test clock, which has not moved yet, so the count has to be zero here.
        backend.clearRequests();
        const bool changed = c.returned > 0 || !c.adds.isEmpty();
        EXPECT_EQ(sent(kReverseConfirm), 0) << "the confirm waits 100 ms";
        runFor(500);
        // Changes made together go out with the first of their confirms.
        ASSERT_EQ(sent(kReverseConfirm), changed ? 1 : 0);
        if (!changed) {
            // An unchanged cart sends nothing by itself, so a confirm is asked for to have a
            // request to compare.
            ASSERT_TRUE(settle(confirm->orderConfirm()));
        }
        EXPECT_EQ(sentGoods(lastConfirm()), c.orderGoods);
        EXPECT_EQ(reverse->finalCart.orderGoodsNum, c.orderGoodsNum);
        EXPECT_EQ(reverse->finalCart.goodsNum, c.goodsNum);
        EXPECT_EQ(reverse->finalCart.refundGoodsNum, c.refundGoodsNum);
        EXPECT_EQ(reverse->finalCart.unnumberedGoodsNextNo, c.nextNo);
        if (c.returned > 0) {
            // The returned part follows its line, tagged, at its own unit price.
            const QList<GoodsCartStruct>& fin = reverse->finalCart.state();
            // The returned units form a line of their own, found by its tag because its position
            // depends on the row. Its price follows its own count: three units returned at 5 make
            // 15.
            const auto it = std::find_if(fin.begin(), fin.end(), [](const GoodsCartStruct& l) { return SettlementReverseCheckout::tagOf(l) == -1; });
            ASSERT_NE(it, fin.end());
            EXPECT_EQ(it->number, c.returned);
            EXPECT_DOUBLE_EQ(it->totalPrice, 5.0 * double(c.returned));
        }
        restart();
    }
}

TEST_F(ReverseCheckoutTest, return_entries_are_stored_restored_replaced_and_cancelled) {
    open(answerWith({line(1, u"a"_s, 5, 5), line(2, u"b"_s, 6, 1)}));
    // A copy, because the carts are rebuilt by the steps that follow while the test still needs
    // the line as it was paid.
    const GoodsCartStruct a = reverse->oldCart.state()[0];

    // A line without a stored entry starts with one unit to return and hasRefund false. Its order
    // goods id, 701, is the one the return request will name.
    reverse->preRefund.set(a);
    EXPECT_EQ(reverse->refund.currentRefundInfo.refundNum, 1);
    EXPECT_EQ(reverse->refund.currentRefundInfo.hasRefund, false);
    EXPECT_EQ(reverse->refund.currentRefundInfo.orderGoodsId, 701);

    reverse->refund.showRefundPanel();
    // Edits a copy, as the panel would. Nothing is stored until the confirmation, which also
    // closes the panel and clears the selection.
    SettlementReverseRefundInfo entry = reverse->refund.currentRefundInfo;
    entry.refundNum = 2;
    entry.refundType = 2;
    entry.remark = u"cold"_s;
    reverse->refund.currentRefundInfoConfirm(entry);
    EXPECT_FALSE(reverse->refund.refundPanelShow);
    EXPECT_FALSE(reverse->preRefund.state());
    EXPECT_EQ(reverse->refund.currentRefundInfo.md5, u"") << "the current entry is back to the default";

    // Selecting the line again restores the stored count, type and note.
    reverse->preRefund.set(reverse->finalCart.state()[0]);
    EXPECT_EQ(reverse->refund.currentRefundInfo.refundNum, 2);
    EXPECT_EQ(reverse->refund.currentRefundInfo.refundType, 2);
    EXPECT_EQ(reverse->refund.currentRefundInfo.remark, u"cold");
    EXPECT_EQ(reverse->refund.currentRefundInfo.hasRefund, true);

    // A second confirmation replaces the first; the entry keeps its first place.
    reverse->refund.currentRefundInfoConfirm(returning(reverse->oldCart.state()[1], 1));
    entry.refundNum = 1;
    reverse->refund.currentRefundInfoConfirm(entry);
    ASSERT_EQ(reverse->refund.refundInfoMap.size(), 2);
    EXPECT_EQ(reverse->refund.refundInfoMap[0].md5, u"a");
    EXPECT_EQ(reverse->refund.refundInfoMap[0].refundNum, 1);

    // Undo Return gives the units back to the paid line.
    reverse->refund.currentGoodsRefundCancel(u"a"_s);
    reverse->refund.currentGoodsRefundCancel(QString());
    ASSERT_EQ(reverse->refund.refundInfoMap.size(), 1);
    EXPECT_EQ(reverse->finalCart.state()[0].number, 5);
    runFor(500);
    EXPECT_EQ(sentGoods(lastConfirm()), (QStringList{u"1:5"_s}));

    // Lowering an added line by less keeps it; by its whole count removes every line of that md5.
    GoodsCartStruct added = a;
    added.md5 = u"n"_s;
    added.number = 3;
    GoodsCartStruct twin = added;
    twin.number = 1;
    checkstandCart = {added, twin};
    reverse->newCart.newCartGoodsAdd();
    // Two lines share the md5 "n", with 3 and 1 units. Taking one off lowers the first to 2 and
    // leaves the second alone; taking off 2 then equals the first line's whole count, and both go.
    reverse->newCart.newCartGoodsRemove(u"n"_s, 1);
    ASSERT_EQ(reverse->newCart.state().size(), 2);
    EXPECT_EQ(reverse->newCart.state()[0].number, 2);
    reverse->newCart.newCartGoodsRemove(u"n"_s, 2);
    EXPECT_TRUE(reverse->newCart.state().isEmpty());
    reverse->newCart.newCartGoodsRemove(u"gone"_s, 1);
    EXPECT_TRUE(reverse->newCart.state().isEmpty());
}

TEST_F(ReverseCheckoutTest, the_return_step_goes_once_and_payment_waits_for_it_and_for_goods) {
    open(answerWith({line(1, u"a"_s, 5, 3)}));
    const GoodsCartStruct a = reverse->oldCart.state()[0];
    SettlementReverseRefundInfo all = returning(a, 3);
    all.remark = u"spilt"_s;
    reverse->refund.currentRefundInfoConfirm(all);
    // Lets the delayed confirm of the return go out, so the payment attempt below meets a settled
    // checkout.
    runFor(500);

    // Before the return step, nothing is submitted.
    auto refused = settle(submit->startOrderPay());
    ASSERT_TRUE(refused);
    EXPECT_EQ(*refused, PayStatus::ended);
    EXPECT_EQ(routes.toasts.value(0), u"请先退款");
    EXPECT_EQ(sent(kReverseSubmit), 0);

    // A refused return step leaves the checkout unrefunded and can be tried again.
    rule({.path = QString::fromLatin1(kReverseCancel), .body = Json::object({{"code", 610001}, {"msg", "no"}}), .times = 1});
    auto no = settle(reverse->refundSubmit(9001, 0, true, info.reverseInfo().reason));
    ASSERT_TRUE(no);
    EXPECT_FALSE(*no);
    EXPECT_FALSE(reverse->refund.isRefunded);

    answer(kReverseCancel, Json::object({{"code", 0}, {"msg", "ok"}}));
    backend.clearRequests();
    // The future is kept without waiting for it, so the step is still running when the second tap
    // comes. Waiting here would test two steps in a row instead.
    Future<bool> step = reverse->refundSubmit(9001, 0, false, info.reverseInfo().reason);
    auto second = settle(reverse->refundSubmit(9001, 0, false, info.reverseInfo().reason));
    ASSERT_TRUE(second);
    EXPECT_FALSE(*second) << "a second tap while the step runs sends nothing";
    auto done = settle(step);
    ASSERT_TRUE(done);
    EXPECT_TRUE(*done);
    EXPECT_TRUE(reverse->refund.isRefunded);
    const auto cancels = backend.requestsTo(QString::fromLatin1(kReverseCancel));
    ASSERT_EQ(cancels.size(), 1);
    EXPECT_EQ(cancels[0].body.toStdString(),
              R"({"closeType":10,"id":9001,"isPayment":false,"memberId":0,"orderPrint":false,"reverseCheckoutOrder":true,)"
              R"("reverseCheckoutOrderGoods":[{"num":3,"orderGoodsId":701,"refundType":1,"remark":"spilt","md5":"a"}],"reverseCheckoutReason":"wrong dish"})");
    // Counted since the requests were cleared before the step, so this one confirm belongs to the
    // return step and is already sent when its future completes.
    EXPECT_EQ(sent(kReverseConfirm), 1) << "the order is priced again before it counts as refunded";

    // Everything was returned: nothing to pay for yet.
    routes.toasts.clear();
    auto empty = settle(submit->startOrderPay());
    ASSERT_TRUE(empty);
    EXPECT_EQ(routes.toasts.value(0), u"请添加商品");
    EXPECT_EQ(sent(kReverseSubmit), 0);

    // With goods added the corrected order is submitted as a reverse checkout.
    checkstandCart = {a};
    checkstandCart[0].md5 = u"n"_s;
    checkstandCart[0].number = 1;
    reverse->newCart.newCartGoodsAdd();
    // Prices the order with the added dish before it is paid; one unit at 5 is then covered by the
    // 5.0 in cash.
    runFor(500);
    answer(kReverseSubmit, ok(Json::object({{"orderId", 9100}, {"payFinish", true}})));
    request->state().cash = true;
    request->state().cashPrice = 5.0;
    settle(submit->startOrderPay());
    const auto submits = backend.requestsTo(QString::fromLatin1(kReverseSubmit));
    ASSERT_EQ(submits.size(), 1);
    const Json body = Json::parse(submits[0].body).value();
    EXPECT_EQ(body[u"reverseCheckoutOrderId"].toInt(), 9001);
    EXPECT_EQ(sentGoods(body), (QStringList{u"2:1"_s})) << "the returned part keeps position 1";
    EXPECT_EQ(body[u"bookTime"].toString(), u"2026-12-17 18:30");
    // Paid again in cash: the drawer opens and the close-up leaves the reopened order's page.
    runFor(500);
    EXPECT_EQ(drawerKicks, 1);
    EXPECT_EQ(cleared, QList<bool>{true});
    EXPECT_EQ(routes.routes, QStringList{u"pop"_s});
}

TEST_F(ReverseCheckoutTest, the_old_orders_service_fees_go_to_the_table_and_back_with_each_confirm) {
    // Without a service fee in the bill nothing is handed on.
    OrderConfirmModel m = answerWith({line(1, u"a"_s, 5, 1)});
    // The id of the earlier order and the number of diners are kept from this first answer. They
    // come back later as 8800 in the confirm and as the 3 in "orderReverse:3".
    m.reverseAfterOrderId = 8800;
    m.diningNum = 3;
    open(m);
    runFor(1000);
    EXPECT_TRUE(resolved.isEmpty());
    EXPECT_FALSE(reverse->oldCart.serviceFee.serviceType0);

    // From here on the bill has a service fee, so the same answer now has its fee set taken over.
    servicePrice = 12;
    ASSERT_TRUE(settle(confirm->orderConfirm()));
    ASSERT_TRUE(reverse->oldCart.serviceFee.serviceType4);
    EXPECT_TRUE(reverse->oldCart.serviceFee.serviceType0->join);
    // The paid order's timed fee is stopped; its charge so far is carried over, its clock starts afresh.
    const AssistantDeskServiceType4& timed = *reverse->oldCart.serviceFee.serviceType4;
    EXPECT_EQ(timed.chargingState, 3);
    ASSERT_TRUE(timed.price);
    EXPECT_EQ(*timed.price, confirm->answer()->serviceGoodsList.serviceType4->price);
    EXPECT_EQ(timed.timeStartCharging, 0);
    EXPECT_EQ(timed.chargingRule.size(), 1);
    EXPECT_TRUE(resolved.isEmpty()) << "handed on 500 ms later";
    runFor(500);
    EXPECT_EQ(resolved, QStringList{u"orderReverse:3"_s});
    EXPECT_EQ(resolvedSet.serviceType2->goodsIds, (QList<qint64>{101, 102}));

    // The next confirm carries the set back as a dine-in order.
    ASSERT_TRUE(settle(confirm->orderConfirm()));
    const Json body = lastConfirm();
    EXPECT_EQ(body[u"reverseAfterOrderId"].toInt(), 8800);
    EXPECT_EQ(body[u"orderServiceFeeUseNew"].toBool(), true);
    EXPECT_EQ(body[u"orderType"].toInt(), 2);
    EXPECT_EQ(body[u"orderServiceFeeNew"][u"serviceType0"][u"id"].toInt(), 11);

    // Once refunded the table's own set goes out and the fees are recalculated instead.
    reverse->refund.isRefunded = true;
    DeskServiceFeeResp desk;
    desk.serviceType1 = AssistantDeskServiceType1{};
    desk.serviceType1->id = 99;
    // The hook is set first and the object made anew afterwards, so the new one is constructed
    // with it.
    rsv.deskServiceFee = [desk] { return std::optional(desk); };
    reverse.reset();
    reverse = std::make_unique<SettlementReverseCheckout>(*request, *confirm, &menu, services, rsv, clock);
    confirm->reverse = reverse.get();
    reverse->refund.isRefunded = true;
    // The new object has not seen a first answer, so what it would have learned from one, the
    // earlier order's id, is set by hand along with the refunded mark.
    reverse->oldCart.reverseAfterOrderId = 8800;
    // Clears what was recorded before the refund, so both records show only what this last confirm
    // sets off.
    resolved.clear();
    priceCalcs = 0;
    ASSERT_TRUE(settle(confirm->orderConfirm()));
    runFor(500);
    EXPECT_TRUE(resolved.isEmpty());
    EXPECT_GE(priceCalcs, 1);
    EXPECT_EQ(lastConfirm()[u"orderServiceFeeNew"][u"serviceType1"][u"id"].toInt(), 99);
}

TEST_F(ReverseCheckoutTest, reverse_mode_needs_an_order_and_ends_with_the_page) {
    SettlementReverseOrderInfoRp fresh;
    // The order id alone decides the mode: with 0 it stays off, though the reason is stored.
    fresh.reverseInfoSet({.reason = u"r"_s, .orderId = 0});
    EXPECT_FALSE(fresh.isReverse());
    EXPECT_EQ(fresh.reverseInfo().reason, u"r") << "the record is kept";

    open(answerWith({line(1, u"a"_s, 5, 1)}));
    EXPECT_EQ(confirm->reverseOrderId, 9001);
    // Clears both places that hold the order id, the record and the confirm object. With the
    // second left at 9001, the next confirm could still go out as a reverse one.
    info.reverseInfoClear(confirm.get());
    EXPECT_FALSE(info.isReverse());
    EXPECT_EQ(info.reverseInfo().orderId, 0);
    EXPECT_EQ(confirm->reverseOrderId, 0);
    ASSERT_TRUE(settle(confirm->orderConfirm()));
    const Json body = lastConfirm();
    EXPECT_EQ(body[u"reverseCheckoutOrder"].toBool(), false);
    EXPECT_TRUE(body[u"reverseCheckoutOrderId"].isNull());
    EXPECT_TRUE(body[u"reverseAfterOrderId"].isNull());
}
