// What the demo store's orders record and show, through the app's own API
// classes: the store and cashier of a sale, the income pane of its detail,
// the sign-in time and user, the seeded orders on today's list, and the
// reverse checkout's closing of the order it replaces.
#include "api_test_support.h"
#include "demo_store/demo_store.h"
#include "pages/account/api/account_api.h"
#include "pages/account/api/handover_api.h"
#include "pages/checkstand/api/checkstand_api.h"
#include "support/outcome_envelope.h"
#include "pages/order/api/order_api.h"
#include "pages/order/api/order_calling_api.h"
#include "pages/settlement/apis/custom_pay_item.h"
#include "pages/settlement/apis/settlement_api.h"
#include "request/api/base_api.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace demo_record {

// The sign-in test's expected texts are counted from this time: 08:30:15 at first, then 09:31:15
// once the clock has moved 3600 s and 60 s. A change here has to be carried into those texts.
const QDateTime kMorning(QDate(2026, 12, 18), QTime(8, 30, 15));

// Each test runs a demo store of its own behind the test backend and sees it almost only through
// the app's API classes. The helpers form one chain: addTeas() fills the cart, cashSale() turns it
// into an order, and detailOf() and todaysOrders() read back what was recorded. The store and the
// helpers share `clock`, so moving it moves the store's time and the day asked for together.
class DemoOrderRecordTest : public test::ApiTest {
protected:
    // A fatal failure inside install() keeps googletest from running the test body when it happens
    // here, during set-up. Called from a test body, install() only returns early and the body goes
    // on.
    void SetUp() override {
        ApiTest::SetUp();
        install();
    }

    // Kept apart from SetUp() so that a test can move the clock and build the store anew. The
    // seeded-orders test does this for each of its cases.
    void install() {
        // The store is given a function and not a time: it reads the fixture's `clock` at each
        // call, so a test that assigns `clock` changes the store's time with no new install. The
        // function holds `this`, which is sound because the store is a member and goes before the
        // fixture does.
        store = std::make_unique<demo::DemoStore>(
            backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir(),
                                            .now = [this] { return clock; }});
        ASSERT_TRUE(store->install().ok());
    }

    // One cart line of the demo menu (pearl milk tea: 12.00 each).
    void addTeas(qint64 num) {
        // The key md5-tea ties the tests together: the item discount names the line it applies to
        // by it, and a reverse checkout marks the lines kept from the paid order with it. Change
        // it in all these places at once.
        const Json::Object line{{u"channel"_s, 0},       {u"goodsId"_s, 1},   {u"num"_s, num},
                                {u"weightValue"_s, 0.0}, {u"specId"_s, 10},   {u"uuid"_s, u"101:1:10"_s},
                                {u"attrStruct"_s, Json::array()}, {u"ingredientStruct"_s, Json::array()},
                                {u"type"_s, 0},          {u"md5"_s, u"md5-tea"_s}, {u"price"_s, 12.0},
                                {u"uuidStrForMd5"_s, u"md5-tea"_s}, {u"randomSalt"_s, u""_s}, {u"number"_s, 0},
                                {u"printerId"_s, 0},     {u"isTempGoods"_s, false}};
        auto r = answered(CheckstandApi().goodsAddToCart(line));
        // ok() is asked first because the answer behind `->` exists only then. Being fatal in a
        // helper, the check ends addTeas() and not the calling test, which goes on to a sale that
        // then fails on its own.
        ASSERT_TRUE(r.ok() && r->code == 0);
    }

    // A cash sale of the cart, handed `cash`; the answer's code and order id.
    // A reverse checkout (reverseOf) sends its final cart: `reverseGoods`
    // pearl milk teas, the first `keptFromPaid` of them the paid order's line.
    std::pair<qint64, qint64> cashSale(double cash, double change, std::optional<qint64> reverseOf = std::nullopt,
                                       const OrderConfirmReq& req = OrderConfirmReq::initial(), qint64 reverseGoods = 1,
                                       qint64 keptFromPaid = 0) {
        // The body starts from the confirm request, which is how a test's discounts, member,
        // coupons and points get into the sale. The cash fields are then set on top.
        OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(req);
        body.cash = true;
        body.cashPrice = cash;
        body.giveChangePrice = change;
        // Left without a value this is an ordinary sale and no goods lines are sent. With one, the
        // body carries the whole final cart as well.
        body.reverseCheckoutOrderId = reverseOf;
        if (reverseOf) {
            QList<AssistantConfirmOrderOrderGoods> lines;
            // The final cart is split by key. With reverseGoods 2 and keptFromPaid 1 it becomes
            // one line of 1 under md5-tea and one of 1 under md5-tea-added. With the defaults 1
            // and 0 the kept part counts 0 and is skipped, which leaves a single added line.
            for (const auto& [count, md5] : {std::pair{keptFromPaid, u"md5-tea"_s}, std::pair{reverseGoods - keptFromPaid, u"md5-tea-added"_s}}) {
                if (count < 1) continue;
                AssistantConfirmOrderOrderGoods g;
                // Taken before the line is appended, so the lines are numbered from 1 without a
                // gap even when the kept part was skipped.
                g.cartId = lines.size() + 1;
                g.goodsId = 1;
                g.specId = 10;
                g.num = count;
                g.addCartPrice = 12.0;
                g.goodsMd5 = md5;
                g.uuid = u"101:1:10"_s;
                g.storeId = 101;
                g.parentId = 0;
                lines << g;
            }
            body.orderGoods = lines;
        }
        auto r = answered(SettlementApi().orderSubmitV2(body));
        // A non-fatal check, since googletest's ASSERT macros cannot be used in a function that
        // returns a value. Without an answer the pair is {-1, 0}, so a caller comparing the code
        // with 0 or with a refusal fails there. A refusal without data gives its code and order id
        // 0.
        EXPECT_TRUE(r.ok());
        if (!r) return {-1, 0};
        return {r->code, r->data ? r->data->orderId : 0};
    }

    // On failure the expectation is recorded with the message and an empty model is returned, so
    // the caller's comparisons go on and fail without reading an answer that is not there.
    OrderDetailModel detailOf(qint64 orderId) {
        auto r = await(test::envelopeOf(OrderApi().orderDetailGet(orderId, false)));
        EXPECT_TRUE(r.ok() && r->code == 0 && r->data) << (r ? r->msg.toStdString() : r.error().message.toStdString());
        return r && r->data ? *r->data : OrderDetailModel{};
    }

    // Both ends of the span are the same moment, yet the whole day is meant: at 15:00:00 the list
    // is expected to hold orders from 14:02:05 on. The page size of 50 is well above the 18 seeded
    // orders, so one page holds everything and the counts are not cut short.
    QList<OrderListItem> todaysOrders(qint64 timeType, qint64 isShop = 0) {
        OrderListReq query;
        query.isShop = isShop;
        query.timeType = timeType;
        query.timeSpan = QList<QDateTime>{clock, clock};
        query.pageSize = 50;
        auto r = await(test::envelopeOf(OrderApi().orderListGetV2(query)));
        EXPECT_TRUE(r.ok() && r->data);
        return r && r->data ? r->data->list : QList<OrderListItem>{};
    }

    // Declared before `store`, so it is destroyed after it and the store's time function never
    // outlives the value it reads.
    QDateTime clock = kMorning;
    std::unique_ptr<demo::DemoStore> store;
};

// The cashier's name is read in both the detail and the list, so the two must be filled from the
// same sign-in. The second half signs in another account on the same store and expects the next
// sale to follow it, which shows that the cashier is not fixed at install.
TEST_F(DemoOrderRecordTest, a_sale_records_the_demo_store_and_the_signed_in_cashier) {
    auto signIn = answered(AccountApi().accountLogin(AccountApi::passwordLoginBody(u"13800000000"_s, u"pw"_s, {}, {})));
    ASSERT_TRUE(signIn.ok() && signIn->code == 0);
    addTeas(1);
    const auto [code, orderId] = cashSale(12.0, 0.0);
    ASSERT_EQ(code, 0);
    const OrderDetailModel d = detailOf(orderId);
    EXPECT_EQ(d.storeInfo.id, 2001);
    EXPECT_EQ(d.storeInfo.name, u"演示门店"_s);
    EXPECT_EQ(d.storeName, u"演示收银员"_s);  // the detail's cashier line
    EXPECT_EQ(d.storeUid, 3001);
    const QList<OrderListItem> list = todaysOrders(1);
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first().id, orderId);
    EXPECT_EQ(list.first().storeInfo.name, u"演示门店"_s);
    EXPECT_EQ(list.first().storeName, u"演示收银员"_s);

    // Another account's sale names that account.
    auto other = answered(AccountApi().accountLogin(AccountApi::passwordLoginBody(u"13912345678"_s, u"pw"_s, {}, {})));
    ASSERT_TRUE(other.ok() && other->code == 0);
    addTeas(1);
    const auto [again, nextId] = cashSale(12.0, 0.0);
    ASSERT_EQ(again, 0);
    EXPECT_EQ(detailOf(nextId).storeName, u"13912345678"_s);
}

TEST_F(DemoOrderRecordTest, the_income_pane_of_a_paid_order_comes_from_its_lines_and_amounts) {
    // The amounts are worked by hand. Two teas are 24.00, and 95 % of that leaves 22.80 with 1.20
    // off. In the first case 20.00 is handed over and 8.00 given back, so the pane's cash is 12.00
    // and not the note's 20.00.
    struct Case {
        const char* name;
        qint64 teas;
        bool storeDiscount;  // 95 %
        double cash, change;
        bool reversed;  // then given back whole by a reverse checkout, no dish returned
        double turnover, discount, income, cashIn;
        double refundSell, refundDiscount;  // the refund pane's amount before discounts and the discount given back
    } cases[] = {
        {"one tea for cash with change", 1, false, 20.0, 8.0, false, 12.0, 0.0, 12.0, 12.0, 0, 0},
        {"two teas at the store's 95 %", 2, true, 22.8, 0.0, false, 24.0, 1.2, 22.8, 22.8, 0, 0},
        {"two teas at 95 %, reversed: at their price with the discount given back", 2, true, 22.8, 0.0, true, 0, 0, 0, 0, 24, 1.2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one store, and the cart is not emptied between them: each sale is
        // expected to have taken its teas out. Two teas must come to 24.00 here, not to 36.00 with
        // the tea of the case before.
        addTeas(c.teas);
        OrderConfirmReq req = OrderConfirmReq::initial();
        if (c.storeDiscount) {
            AssistantCashierDiscountJoinOrder discount = AssistantCashierDiscountJoinOrder::none();
            discount.cashierDiscountId = 41;
            discount.discountType = 0;
            // The value is in tenths of the price: 9.5 leaves 95 %, and the 9 used for an item
            // discount in a later test leaves 90 %.
            discount.discountValue = 9.5;
            req.cashierDiscountJoinOrder = discount;
        }
        const auto [code, orderId] = cashSale(c.cash, c.change, std::nullopt, req);
        ASSERT_EQ(code, 0);
        if (c.reversed) {
            // Set on the store's own record, past the API, and before the cancel request is sent,
            // so that the request meets an order marked as reversible.
            store->findOrder(orderId)->set(u"canReverseCheckout"_s, true);  // the store lets this one be reversed
            AssistantOrderCancelReq step;
            step.closeType = 10;
            step.id = orderId;
            step.isPayment = false;
            step.orderPrint = false;
            step.reverseCheckoutOrder = true;
            step.reverseCheckoutReason = u"重新结账"_s;
            // The list of returned dishes is empty, yet the order is given back whole. The income
            // pane therefore falls to 0 throughout, while the refund pane shows 24.00 before
            // discounts and the 1.20 given back.
            step.reverseCheckoutOrderGoods = QList<AssistantOrderCancelReverseCheckoutOrderGoods>{};
            auto r = answered(SettlementApi().orderCancel(step));
            ASSERT_TRUE(r.ok() && r->code == 0) << (r ? r->msg.toStdString() : "");
        }
        const OrderDetailModel d = detailOf(orderId);
        const OrderDetailIncomePriceInfo& s = d.incomePriceInfo;
        EXPECT_DOUBLE_EQ(s.turnoverPrice, c.turnover);
        // Goods and turnover are equal here because these sales have no packing charge. The seeded
        // order read after the loop tells them apart: 31.50 of goods and 1.00 of packing make a
        // turnover of 32.50.
        EXPECT_DOUBLE_EQ(s.goodsPrice, c.turnover);
        EXPECT_DOUBLE_EQ(s.discountPrice, c.discount);
        EXPECT_DOUBLE_EQ(s.cashierOrderDiscount.discount, c.discount);
        EXPECT_DOUBLE_EQ(s.incomePrice, c.income);
        EXPECT_DOUBLE_EQ(s.cashPrice, c.cashIn);
        EXPECT_DOUBLE_EQ(d.refundPriceInfo.refundSellPrice, c.refundSell);
        EXPECT_DOUBLE_EQ(d.refundPriceInfo.refundDiscountPrice, c.refundDiscount);
        EXPECT_DOUBLE_EQ(d.refundPriceInfo.cashierOrderDiscount.discount, c.refundDiscount);
    }
    // A seeded order's pane is made from its record too (two lines, packing 1.00).
    const OrderDetailIncomePriceInfo s = detailOf(70001).incomePriceInfo;
    EXPECT_DOUBLE_EQ(s.goodsPrice, 31.5);
    EXPECT_DOUBLE_EQ(s.packPrice, 1.0);
    EXPECT_DOUBLE_EQ(s.turnoverPrice, 32.5);
    EXPECT_DOUBLE_EQ(s.incomePrice, 32.5);
}

// The steps build on one another through the clock and the session, so their order matters. The
// store sign-in and the handover check are read in pairs, as both must report the same time.
TEST_F(DemoOrderRecordTest, the_sign_in_time_and_user_are_the_actual_sign_in) {
    auto user = answered(BaseApi().usrInfoGet());
    ASSERT_TRUE(user.ok() && user->data);
    EXPECT_EQ(user->data->nickname, u"演示收银员"_s);  // the store's cashier before anyone signs in

    auto login = answered(BaseApi().padCashStoreLogin());
    ASSERT_TRUE(login.ok() && login->data);
    EXPECT_EQ(login->data->startTime, u"2026-12-18 08:30:15"_s);
    auto open = answered(HandoverApi().padCashStoreHandoverOpenCheck());
    ASSERT_TRUE(open.ok() && open->data);
    EXPECT_EQ(open->data->loginTime, u"2026-12-18 08:30:15"_s);

    // The terminal signs in to the store again at every start and re-read of
    // the session: the cashier's sign-in time stays the first one's.
    clock = clock.addSecs(3600);
    login = answered(BaseApi().padCashStoreLogin());
    ASSERT_TRUE(login.ok() && login->data);
    EXPECT_EQ(login->data->startTime, u"2026-12-18 08:30:15"_s);
    open = answered(HandoverApi().padCashStoreHandoverOpenCheck());
    ASSERT_TRUE(open.ok() && open->data);
    EXPECT_EQ(open->data->loginTime, u"2026-12-18 08:30:15"_s);

    // A new sign-in of the account starts its time anew, by the clock.
    ASSERT_TRUE(answered(AccountApi().accountLogin(AccountApi::passwordLoginBody(u"13800000000"_s, u"pw"_s, {}, {}))).ok());
    // The clock moves between the account's sign-in at 09:30:15 and the store sign-in at 09:31:15.
    // The expected 09:31:15 thus shows that the time is taken at the first store sign-in after the
    // account's, not at the account's own.
    clock = clock.addSecs(60);
    login = answered(BaseApi().padCashStoreLogin());
    ASSERT_TRUE(login.ok() && login->data);
    EXPECT_EQ(login->data->startTime, u"2026-12-18 09:31:15"_s);
    open = answered(HandoverApi().padCashStoreHandoverOpenCheck());
    ASSERT_TRUE(open.ok() && open->data);
    EXPECT_EQ(open->data->loginTime, u"2026-12-18 09:31:15"_s);

    struct Case {
        const char* name;
        QString mobile;
        QString nickname;
        // An account without staff still gets an id, 0, and its mobile number serves as its
        // nickname. The order test relies on the same fallback for the cashier's name.
        std::optional<qint64> id;
    } cases[] = {
        {"the store's cashier", u"13800000000"_s, u"演示收银员"_s, 3001},
        {"an account the store has no staff for", u"13912345678"_s, u"13912345678"_s, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto signIn = answered(AccountApi().accountLogin(AccountApi::passwordLoginBody(c.mobile, u"pw"_s, {}, {})));
        ASSERT_TRUE(signIn.ok() && signIn->code == 0);
        user = answered(BaseApi().usrInfoGet());
        ASSERT_TRUE(user.ok() && user->data);
        EXPECT_EQ(user->data->mobile, c.mobile);
        EXPECT_EQ(user->data->nickname, c.nickname);
        EXPECT_EQ(user->data->id, c.id);
    }
    // The call itself succeeds and the refusal is in the answer's code. That is why ok() is
    // required first and the code is then expected to be other than 0.
    auto noNumber = answered(AccountApi().accountLogin(AccountApi::passwordLoginBody(QString(), u"pw"_s, {}, {})));
    ASSERT_TRUE(noNumber.ok());
    EXPECT_NE(noNumber->code, 0);
}

// Neither list request names the account, so the answers depend on the sign-in just before them.
// The last row is an account the store has no staff for, and it gets the same brand, store and
// version as the first row.
TEST_F(DemoOrderRecordTest, each_brand_version_has_an_account_with_one_brand_and_one_store) {
    struct Case {
        QString mobile;
        qint64 brandId;
        qint64 storeId;
        qint64 version;
    } cases[] = {
        {u"13800000000"_s, 1001, 2001, 2},
        {u"13811110001"_s, 1002, 2002, 1},
        {u"13811110000"_s, 1003, 2003, 0},
        {u"13912345678"_s, 1001, 2001, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mobile.toStdString());
        auto signIn = answered(AccountApi().accountLogin(AccountApi::passwordLoginBody(c.mobile, u"pw"_s, {}, {})));
        ASSERT_TRUE(signIn.ok() && signIn->code == 0);
        auto brands = answered(AccountApi().brandListGet({{u"page"_s, 1}, {u"pageSize"_s, 20}}));
        ASSERT_TRUE(brands.ok() && brands->code == 0 && brands->data);
        ASSERT_EQ(brands->data->list.size(), 1);
        EXPECT_EQ(brands->data->list[0].id, c.brandId);
        EXPECT_EQ(brands->data->list[0].brandVersionOrZero(), c.version);
        auto stores = answered(AccountApi().storeListGet({{u"page"_s, 1}, {u"pageSize"_s, 20}, {u"brandId"_s, c.brandId}}));
        ASSERT_TRUE(stores.ok() && stores->code == 0 && stores->data);
        ASSERT_EQ(stores->data->list.size(), 1);
        EXPECT_EQ(stores->data->list[0].id, c.storeId);
        EXPECT_EQ(stores->data->list[0].brandVersionOrZero(), c.version);
    }
}

// Every case starts a fresh store at its own time and checks the same things: how many orders are
// listed, that none is ahead of now, their states, and the spacing between them. The sale comes
// last in a case because it would add to the counts.
TEST_F(DemoOrderRecordTest, the_seeded_orders_are_todays_before_now_in_their_main_states_with_their_times_between_them) {
    // The seed's orders span 56:55 (09:05:18 to 10:02:13); A001 (70001) was
    // made 573 s before the newest (70002) and paid 7 s after it was made.
    struct Case {
        const char* name;
        QDateTime firstStart;
        QString newest;  // 70002's time
        QString oldest;  // 70006's
        // In the squeezed case 1140 s lie between midnight and the newest order at 00:19:00,
        // against a span of 3415 s in the seed. The gap of 573 s shrinks to 573 × 1140 / 3415,
        // about 191 s, and the 7 s to payment become about 2 s.
        qint64 makingToNewest;
        qint64 makingToPaid;
    } cases[] = {
        {"in the afternoon the newest is made a minute ago", QDateTime(QDate(2026, 12, 18), QTime(15, 0, 0)),
         u"2026-12-18 14:59:00"_s, u"2026-12-18 14:02:05"_s, 573, 7},
        {"just after midnight the day so far holds them all, squeezed", QDateTime(QDate(2026, 12, 18), QTime(0, 20, 0)),
         u"2026-12-18 00:19:00"_s, u"2026-12-18 00:00:00"_s, 191, 2},
        {"in the day's first minute they are all made at its start", QDateTime(QDate(2026, 12, 18), QTime(0, 0, 30)),
         u"2026-12-18 00:00:00"_s, u"2026-12-18 00:00:00"_s, 0, 0},
        {"just before midnight they keep their spacing", QDateTime(QDate(2026, 12, 18), QTime(23, 58, 0)),
         u"2026-12-18 23:57:00"_s, u"2026-12-18 23:00:05"_s, 573, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The clock is set before install(), since the seeded times follow the time the store
        // starts at. The old rules and the old store go first, so that the sale made at the end of
        // the case before is not counted among this one's 18 orders.
        clock = c.firstStart;
        backend.clearRules();
        store.reset();
        install();
        // Texts of this form have a fixed width and run from year to second, so comparing them as
        // strings compares them as times. The checks against now and the newest-first check rest
        // on that.
        const QString nowText = clock.toString(u"yyyy-MM-dd HH:mm:ss"_s);
        for (qint64 timeType : {1, 5}) {  // by order time and by business date
            // The seven of the order records and, numbered after them, the
            // seven store orders in the refund states and the four of the
            // other states (two goods bookings among them, which a list not
            // asking for either kind shows too); the mall's three (two of
            // the records, one in a refund state) only in its list.
            const QList<OrderListItem> all = todaysOrders(timeType);
            ASSERT_EQ(all.size(), 18) << "time type " << timeType;
            const QList<OrderListItem> mall = todaysOrders(timeType, 1);
            ASSERT_EQ(mall.size(), 3) << "time type " << timeType;
            for (const OrderListItem& o : mall) EXPECT_EQ(o.orderType, 4) << o.id;
            QList<OrderListItem> list;
            // The later groups are numbered from 80001 on, so this keeps just the seven of the
            // order records. The state check below is meant for those alone.
            for (const OrderListItem& o : all)
                if (o.id < 80001) list.append(o);
            ASSERT_EQ(list.size(), 7) << "time type " << timeType;
            QList<qint64> states;
            bool payLater = false;
            for (const OrderListItem& o : list) {
                // An order with refundState 2 is entered as -20, a mark of this test, so that it
                // shows apart from the order states. The pay-later order is left out and checked
                // by its own flag, so seven orders give six entries.
                if (!o.isAfterPay) states.append(o.refundState == 2 ? -20 : o.state);
                payLater = payLater || (o.isAfterPay && !o.isPaid);
            }
            for (const OrderListItem& o : all) {
                EXPECT_TRUE(o.createTime.startsWith(u"2026-12-18"_s)) << o.id << " " << o.createTime.toStdString();
                EXPECT_LT(o.createTime, nowText) << o.id << " is ahead of now";
                // An order that has not been paid has an empty time, which would pass the
                // comparison without testing anything.
                if (!o.payTime.isEmpty()) {
                    EXPECT_LE(o.payTime, nowText) << o.id << " was paid ahead of now";
                }
            }
            // Equal times are allowed: in the day's first minute all seeded orders are made at
            // 00:00:00.
            for (qsizetype i = 1; i < all.size(); ++i)  // newest first
                EXPECT_GE(all[i - 1].createTime, all[i].createTime) << all[i].id;
            // Sorted so that only the set of states counts and not the order of the list, which
            // says nothing where the times are equal.
            std::sort(states.begin(), states.end());
            EXPECT_EQ(states, (QList<qint64>{-20, 0, 10, 20, 30, 40}));  // refunded, unpaid, to accept, making, ready, finished
            EXPECT_TRUE(payLater);
        }
        const OrderDetailModel newest = detailOf(70002);
        const OrderDetailModel making = detailOf(70001);
        const OrderDetailModel oldest = detailOf(70006);
        EXPECT_EQ(newest.createTime, c.newest);
        EXPECT_EQ(oldest.createTime, c.oldest);
        const auto at = [](const QString& text) { return QDateTime::fromString(text, u"yyyy-MM-dd HH:mm:ss"_s); };
        EXPECT_EQ(at(making.createTime).secsTo(at(newest.createTime)), c.makingToNewest);
        EXPECT_EQ(at(making.createTime).secsTo(at(making.payTime)), c.makingToPaid);

        // A sale made now heads today's list.
        addTeas(1);
        // Even with the clock at 00:00:30 this sale is newer than the seeded orders, which were
        // all put at 00:00:00, so it has to come first.
        const auto [code, orderId] = cashSale(12.0, 0.0);
        ASSERT_EQ(code, 0);
        const QList<OrderListItem> after = todaysOrders(1);
        ASSERT_FALSE(after.isEmpty());
        EXPECT_EQ(after.first().id, orderId) << after.first().createTime.toStdString();
    }
}

// The highest seeded tag here is A007, so two sales must give A008 and A009. A count starting
// afresh would hand out a tag that an order of the same day already has.
TEST_F(DemoOrderRecordTest, the_runs_sales_take_tag_numbers_after_the_seeded_orders_ones) {
    QStringList seeded;
    for (const OrderListItem& o : todaysOrders(1)) seeded << o.code;
    ASSERT_TRUE(seeded.contains(u"A007"_s)) << seeded.join(u' ').toStdString();
    QStringList made;
    for (int i = 0; i < 2; ++i) {
        addTeas(1);
        const auto [code, orderId] = cashSale(12.0, 0.0);
        ASSERT_EQ(code, 0);
        made << detailOf(orderId).code;
    }
    EXPECT_EQ(made, (QStringList{u"A008"_s, u"A009"_s}));
}

// The first half makes a valid replacement and the second half reuses its outcome: the order it
// closed is the first one to be refused. The loop therefore cannot run without the sale before it.
TEST_F(DemoOrderRecordTest, a_reverse_checkout_closes_the_order_it_replaces_and_is_refused_for_one_it_cannot) {
    addTeas(1);
    const auto [paidCode, oldId] = cashSale(12.0, 0.0);
    ASSERT_EQ(paidCode, 0);
    ASSERT_EQ(detailOf(oldId).state, 20);

    addTeas(2);
    // One tea is kept from the paid order and one is added, so the cart sent has two lines of
    // 12.00 each, and the cash covers the whole new order, not just the difference.
    const auto [code, newId] = cashSale(24.0, 0.0, oldId, OrderConfirmReq::initial(), 2, 1);
    ASSERT_EQ(code, 0);
    const OrderDetailModel old = detailOf(oldId);
    EXPECT_EQ(old.state, -10);
    EXPECT_EQ(old.closeType, 11);
    const OrderDetailModel replacement = detailOf(newId);
    EXPECT_EQ(replacement.state, 20);
    EXPECT_DOUBLE_EQ(replacement.payPrice, 24.0);

    struct Case {
        const char* name;
        qint64 reversed;
        // The code tells the reasons apart: 40901 for an order that exists but is in the wrong
        // state, 40400 for one that does not exist.
        qint64 refusal;
    } cases[] = {
        {"the order is closed already", oldId, 40901},
        {"the order was never made", 99999, 40400},
        {"the order is not paid", 70002, 40901},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order that was never made has no detail to read, and detailOf() would record a
        // failure for it. Its state is therefore neither read here nor compared afterwards.
        const qint64 stateBefore = c.reversed == 99999 ? 0 : detailOf(c.reversed).state;
        addTeas(1);
        const auto [refused, givenUp] = cashSale(12.0, 0.0, c.reversed);
        EXPECT_EQ(refused, c.refusal);
        if (c.reversed != 99999) {
            EXPECT_EQ(detailOf(c.reversed).state, stateBefore);
        }
        // No order of that checkout is left to pay or be paid.
        for (const OrderListItem& o : todaysOrders(1)) {
            // Ids grow with each order, so those above the replacement's are what the refused
            // checkouts left behind. Such an order may stay in the list, but only closed, with
            // state -10.
            if (o.id > newId) {
                EXPECT_EQ(o.state, -10) << o.id;
            }
        }
        // Its cart is still there to sell.
        auto cart = answered(CheckstandApi().cartListPost({{u"channel"_s, 0}, {u"memberId"_s, 0}, {u"orderType"_s, 0}}));
        ASSERT_TRUE(cart.ok() && cart->data);
        EXPECT_EQ(cart->data->list.size(), 1);
        // A refused checkout leaves its tea in the cart, so it is emptied by hand. The next case
        // then starts with nothing in it and can expect exactly one line again.
        ASSERT_TRUE(answered(CheckstandApi().cartGoodsEmpty()).ok());
    }
}

// A sale's detail names every discount it took, each under its own key, so
// that they add up to its total discount; and each line's amount is its
// own price times its count, its discount apart.
TEST_F(DemoOrderRecordTest, a_sales_detail_carries_each_discount_it_took_and_its_lines_come_to_their_own_amounts) {
    addTeas(6);  // 72.00
    OrderConfirmReq req = OrderConfirmReq::initial();
    AssistantCashierDiscountJoinGoods item = AssistantCashierDiscountJoinGoods::none();
    item.cashierDiscountId = 7;
    item.name = u"单品9折"_s;
    item.discountType = 0;
    item.discountValue = 9;
    // Names the cart line by the key addTeas() gave it. With goodsNum 6 the discount covers all
    // six teas: 10 % of 72.00 is 7.20.
    item.md5 = u"md5-tea"_s;
    item.goodsNum = 6;
    req.cashierDiscountJoinGoods = QList<AssistantCashierDiscountJoinGoods>{item};  // 7.20 off
    AssistantCashierDiscountJoinOrder order = AssistantCashierDiscountJoinOrder::none();
    order.cashierDiscountId = 41;
    order.name = u"整单95折"_s;
    order.discountType = 0;
    order.discountValue = 9.5;
    req.cashierDiscountJoinOrder = order;  // 3.24 off the 64.80 left
    // The order discount is taken after the item discount: 5 % of 64.80 is 3.24, where 5 % of
    // 72.00 would be 3.60. The total off is 10.44, which leaves 61.56 to pay, and 70.00 less 8.44
    // change is just that.
    const auto [code, orderId] = cashSale(70.0, 8.44, std::nullopt, req);
    ASSERT_EQ(code, 0);
    const OrderDetailModel d = detailOf(orderId);
    EXPECT_DOUBLE_EQ(d.discountPrice, 10.44);
    EXPECT_DOUBLE_EQ(d.shouldPrice, 61.56);
    ASSERT_EQ(d.cashierGoodsDiscount.size(), 1);
    EXPECT_EQ(d.cashierGoodsDiscount[0].name, u"单品9折"_s);
    EXPECT_DOUBLE_EQ(d.cashierGoodsDiscount[0].discount, 7.2);
    EXPECT_EQ(d.cashierOrderDiscount.name, u"整单95折"_s);
    EXPECT_DOUBLE_EQ(d.cashierOrderDiscount.discount, 3.24);
    EXPECT_DOUBLE_EQ(d.incomePriceInfo.cashierOrderDiscount.discount, 3.24);
    ASSERT_EQ(d.incomePriceInfo.cashierGoodsDiscount.size(), 1);
    ASSERT_EQ(d.goods.size(), 1);
    EXPECT_DOUBLE_EQ(d.goods[0].unitPrice, 12.0);
    EXPECT_DOUBLE_EQ(d.goods[0].discountPrice, 7.2);
    // The line's subtotal is net of its own discount, 64.80, and adding the 7.20 gives back 6 ×
    // 12.00. The order discount of 3.24 is not spread over the line, or the sum would fall short.
    EXPECT_DOUBLE_EQ(d.goods[0].subtotal + d.goods[0].discountPrice, 72.0);
}

// The checkstand's sales are the order list's source "收银POS" (3).
TEST_F(DemoOrderRecordTest, the_checkstands_sales_are_found_under_its_own_source) {
    addTeas(1);
    const auto [code, orderId] = cashSale(12.0, 0.0);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(detailOf(orderId).orderChannel, 3);
    // Source 1 is the counter-check: without it a list that ignored the filter would pass as well.
    for (const qint64 channel : {qint64(3), qint64(1)}) {
        OrderListReq query;
        query.timeType = 1;
        query.timeSpan = QList<QDateTime>{clock, clock};
        query.pageSize = 50;
        query.orderChannel = channel;
        auto r = await(test::envelopeOf(OrderApi().orderListGetV2(query)));
        ASSERT_TRUE(r.ok() && r->data);
        const bool listed = std::any_of(r->data->list.begin(), r->data->list.end(),
                                        [id = orderId](const OrderListItem& o) { return o.id == id; });
        EXPECT_EQ(listed, channel == 3) << "source " << channel;
    }
}

// An order refunded in full is closed: it leaves the calling board, where
// it was being made.
TEST_F(DemoOrderRecordTest, an_order_refunded_in_full_is_closed_and_leaves_the_calling_board) {
    addTeas(2);
    const auto [code, orderId] = cashSale(24.0, 0.0);
    ASSERT_EQ(code, 0);
    // Reads the board anew at each call, so it can be asked before and after the refund. An order
    // counts as on the board if it is in the list or among the ids being made. A failed read
    // returns false but also records a failure, so the closing EXPECT_FALSE cannot pass on a board
    // that was not read.
    auto onBoard = [this, id = orderId] {
        OrderCallingLsReq query;
        query.startTime = clock.date().toString(u"yyyy-MM-dd"_s) + u" 00:00:00"_s;
        query.endTime = clock.date().toString(u"yyyy-MM-dd"_s) + u" 23:59:59"_s;
        auto r = await(test::envelopeOf(OrderCallingApi().orderCallingLsGet(query)));
        EXPECT_TRUE(r.ok() && r->data);
        if (!r || !r->data) return false;
        return std::any_of(r->data->list.begin(), r->data->list.end(),
                           [id](const MealScreenOrderListItem& o) { return o.id == id; }) ||
               r->data->makingOrderId.contains(id);
    };
    ASSERT_TRUE(onBoard());
    auto info = await(test::envelopeOf(OrderApi().orderCanRefundInfoGet(orderId)));
    ASSERT_TRUE(info.ok() && info->data);
    Json lines = Json::array();
    // The refund names order lines by the ids the store has just given for this order, not by
    // goods id. Both teas of the line are sent back; a count of 1 would not make it a refund in
    // full.
    for (const CanRefundGoods& g : info->data->refundGoods)
        lines.append(Json::object({{u"orderGoodsId"_s, g.id}, {u"refundTotal"_s, 2}, {u"weightValue"_s, 0.0}}));
    auto sent = await(test::envelopeOf(OrderApi().orderRefundSubmit(
        Json::object({{u"orderId"_s, orderId}, {u"refundData"_s, lines}, {u"refundType"_s, 1},
                      {u"refundReason"_s, u"顾客不想要了"_s}, {u"refundChannel"_s, 5}, {u"orderPrint"_s, false},
                      {u"refundDiyType"_s, 0}, {u"isShop"_s, 0}}))));
    ASSERT_TRUE(sent.ok());
    ASSERT_EQ(sent->code, 0) << sent->msg.toStdString();
    const OrderDetailModel d = detailOf(orderId);
    EXPECT_EQ(d.state, -10);
    EXPECT_EQ(d.refundState, 2);
    EXPECT_FALSE(onBoard());
}

// A store method is on the order by its own name, sent as the list's item
// or in the older single form (its type and amount only).
TEST_F(DemoOrderRecordTest, a_store_method_is_on_the_order_by_its_name_in_either_form) {
    for (const bool single : {false, true}) {
        SCOPED_TRACE(single ? "the single form" : "the list");
        addTeas(1);
        OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(OrderConfirmReq::initial());
        if (single) {
            body.customPayType = 1024;
            body.customPayPrice = 12.0;
            body.customPayData = QList<CustomPayItem>{};
        } else {
            // The name is left empty on purpose in the list form, and the single form sends none
            // either. The name expected below can therefore come only from the store, looked up by
            // the type 1024.
            body.customPayData = QList<CustomPayItem>{{.customPayType = 1024, .customPayPrice = 12.0, .customPayName = {}}};
        }
        auto r = answered(SettlementApi().orderSubmitV2(body));
        ASSERT_TRUE(r.ok() && r->code == 0 && r->data) << (r ? r->msg.toStdString() : r.error().message.toStdString());
        const OrderDetailModel d = detailOf(r->data->orderId);
        // The method is recorded in the detail and again in its income pane, so both are checked.
        // customPayItems() takes the three fields and gives one list, whichever form they are in.
        for (const auto& [data, name, price] :
             {std::tuple{d.customPayData, d.customPayName, d.customPayPrice},
              std::tuple{d.incomePriceInfo.customPayData, d.incomePriceInfo.customPayName, d.incomePriceInfo.customPayPrice}}) {
            const QList<CustomPayItem> items = customPayItems(data, name, price);
            ASSERT_EQ(items.size(), 1);
            EXPECT_EQ(items[0].customPayName, u"代金券"_s);
            EXPECT_DOUBLE_EQ(items[0].customPayPrice, 12.0);
        }
    }
}

// A member's coupon and points are both on the detail: the coupon in the
// list the coupon rows and total are read from.
TEST_F(DemoOrderRecordTest, a_members_coupon_and_points_are_both_on_the_detail) {
    addTeas(3);  // 36.00
    OrderConfirmReq req = OrderConfirmReq::initial();
    req.memberId = 1001;  // coupon 7001: 5 off from 30; 1500 points
    req.couponIds = {7001};
    req.usedCredit = true;
    req.usedCreditVal = 500;  // 5.00
    // The three teas at 36.00 pass the coupon's minimum of 30. Less 5.00 for the coupon and 5.00
    // for 500 points, 26.00 is due, paid here exactly.
    const auto [code, orderId] = cashSale(26.0, 0.0, std::nullopt, req);
    ASSERT_EQ(code, 0);
    const OrderDetailModel d = detailOf(orderId);
    EXPECT_DOUBLE_EQ(d.discountPrice, 10.0);
    EXPECT_TRUE(d.coupon.joinCoupon);
    ASSERT_EQ(d.coupon.coupons.size(), 1);
    EXPECT_DOUBLE_EQ(d.coupon.coupons[0].discountPrice, 5.0);
    EXPECT_FALSE(d.coupon.coupons[0].name.isEmpty());
    EXPECT_TRUE(d.credit.join);
    EXPECT_DOUBLE_EQ(d.credit.discountPrice, 5.0);
}

}  // namespace demo_record
