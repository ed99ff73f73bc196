// The demo store's sale road and orders, driven through the app's own API
// classes against an in-process fixture back-end: every answer is read by
// the app's models, so what the store says is what the app can read.
#include "api_test_support.h"
#include "demo_store/demo_finance_day.h"
#include "demo_store/demo_push.h"
#include "demo_store/demo_store.h"
#include "i18n/locale_settings.h"
#include "pages/account/api/account_api.h"
#include "pages/account/api/handover_api.h"
#include "pages/checkstand/api/checkstand_api.h"
#include "pages/desk/api/desk_console_api.h"
#include "support/outcome_envelope.h"
#include "pages/order/api/order_api.h"
#include "pages/reserve/api/reserve_api.h"
#include "pages/settlement/apis/settlement_api.h"
#include "utils/decimal.h"

#include <QMap>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace {

const QDateTime kNow(QDate(2026, 12, 18), QTime(10, 0, 0));

Json::Object addRequest(qint64 goodsId, qint64 specId, qint64 num, const QString& md5, qint64 type = 0) {
    return {{u"channel"_s, 0},         {u"goodsId"_s, goodsId}, {u"num"_s, num},
            {u"weightValue"_s, 0.0},   {u"specId"_s, specId},   {u"uuid"_s, u"101:%1:%2"_s.arg(goodsId).arg(specId)},
            {u"attrStruct"_s, Json::array()}, {u"ingredientStruct"_s, Json::array()},
            {u"type"_s, type},         {u"md5"_s, md5},         {u"price"_s, 0.0},
            {u"uuidStrForMd5"_s, md5}, {u"randomSalt"_s, u""_s}, {u"number"_s, 0},
            {u"printerId"_s, 0},       {u"isTempGoods"_s, false}};
}

// A part of a set meal as its record writes it into the add request.
Json setMealPart(qint64 goodsId, qint64 specId, qint64 num, std::optional<double> priceMarkup = std::nullopt) {
    return Json::object({{u"attrStruct"_s, Json::array()}, {u"channel"_s, 0}, {u"fixedGoodsCart"_s, nullptr},
                         {u"goodsId"_s, goodsId}, {u"ingredientStruct"_s, Json::array()}, {u"num"_s, num},
                         {u"optionalGoodsCart"_s, nullptr}, {u"optionalId"_s, nullptr}, {u"price"_s, 0.0},
                         {u"specId"_s, specId}, {u"type"_s, nullptr}, {u"uuid"_s, u"%1:%2"_s.arg(goodsId).arg(specId)},
                         {u"goodsKey"_s, u""_s}, {u"name"_s, u""_s}, {u"originPrice"_s, 0.0}, {u"goodsName"_s, nullptr},
                         {u"setmealName"_s, nullptr}, {u"isSoldOut"_s, nullptr},
                         {u"priceMarkup"_s, priceMarkup ? Json(*priceMarkup) : Json()}, {u"combineId"_s, nullptr},
                         {u"customed"_s, nullptr}, {u"additionalPackingCharges"_s, nullptr}});
}

class DemoSaleTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        start(backend);
    }

    void start(fixture::FixtureBackend& on, const QString& stateFile = {}) {
        store = std::make_unique<demo::DemoStore>(
            on, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir(),
                                       .stateFile = stateFile,
                                       .payChecksUntilPaid = 2,
                                       .refuseUndeclaredKeys = true,
                                       .now = [] { return kNow; }});
        ASSERT_TRUE(store->install().ok());
    }

    void add(const Json::Object& request) {
        auto r = answered(CheckstandApi().goodsAddToCart(request));
        ASSERT_TRUE(r.ok()) << r.error().message.toStdString();
        ASSERT_EQ(r->code, 0) << r->msg.toStdString();
    }

    // Two pearl milk teas: 24.00.
    void addTwoTeas() { add(addRequest(1, 10, 2, u"md5-tea"_s)); }

    // Two pearl milk teas into an open desk's cart, sent to its order.
    void sendTwoTeasTo(qint64 desk) {
        Json::Object line = addRequest(1, 10, 2, u"md5-tea"_s);
        line.emplace_back(u"deskId"_s, desk);
        line.emplace_back(u"cartType"_s, 2);
        add(line);
        DeskOrderAddReq send;
        send.deskId = desk;
        send.goodsPrinter = QList<AssistantSubmitOrderGoodsPrinter>{};
        ASSERT_EQ(test::outcomeCode(await(DeskConsoleApi().deskOrderAdd(send))), 0);
    }

    OrderConfirmInterface confirm(const OrderConfirmReq& req) {
        auto r = answered(SettlementApi().orderConfirmV2(req));
        EXPECT_TRUE(r.ok()) << (r ? "" : r.error().message.toStdString());
        return r ? *r : OrderConfirmInterface{};
    }

    BaseApiModelEx<OrderSubmitResp> submit(const OrderSubmitRequest& body) {
        auto r = answered(SettlementApi().orderSubmitV2(body));
        EXPECT_TRUE(r.ok()) << (r ? "" : r.error().message.toStdString());
        return r ? *r : BaseApiModelEx<OrderSubmitResp>{};
    }

    // The checkout of `req` paid in cash: `cash` handed over, `change` back.
    static OrderSubmitRequest inCash(const OrderConfirmReq& req, double cash, double change) {
        OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(req);
        body.cash = true;
        body.cashPrice = cash;
        body.giveChangePrice = change;
        return body;
    }

    // A Meituan set coupon selected for the cart line of `md5`.
    static AssistantSaleMeituanVerifyReqSelectedCouponInfo meituanSetCoupon(const QString& code, const QString& md5, qint64 id,
                                                                           const QString& title) {
        AssistantSaleMeituanVerifyReqSelectedCouponInfo c;
        c.code = code;
        c.md5 = md5;
        c.meituanCouponId = id;
        c.title = title;
        return c;
    }

    OrderPayResult payStatus(qint64 orderId) {
        auto r = answered(SettlementApi().orderPayStatusCheck(
            {{u"memberId"_s, 0}, {u"orderId"_s, orderId}, {u"isQuery"_s, true}}));
        EXPECT_TRUE(r.ok());
        return r ? *r : OrderPayResult{};
    }

    // The open shift's hand-over figures as the hand-over page reads them.
    PadCashStoreHandoverPreviewDetailResp shiftFigures() {
        auto p = answered(HandoverApi().padCashStoreHandoverPreview());
        if (!p || !p->data) return {};
        auto d = answered(HandoverApi().padCashStoreHandoverPreviewDetailGet(p->data->handoverRecordsId));
        return d && d->data ? *d->data : PadCashStoreHandoverPreviewDetailResp{};
    }

    std::unique_ptr<demo::DemoStore> store;
};

// The member Zhang Xiaoman as the store holds her (balance, points).
std::pair<double, qint64> balanceAndPoints(demo::DemoStore& store, qint64 memberId) {
    const Json* m = store.findMember(memberId);
    return m ? std::pair{(*m)[u"balance"].toReal(), (*m)[u"credit"].toInt()} : std::pair{-1.0, qint64(-1)};
}

constexpr qint64 kMember = 1001;  // balance 200.00, 1500 points, coupons 7001 (5 off from 30) and 7002 (90 %)

// A cashier's refund of `units` units of the order's line `orderGoodsId`, by the original tenders.
Json lineRefund(qint64 orderId, qint64 orderGoodsId, qint64 units) {
    return Json::object({{"orderId", orderId},
                         {"refundData", Json::array({Json::object({{"orderGoodsId", orderGoodsId}, {"refundTotal", units},
                                                                   {"weightValue", 0.0}})})},
                         {"refundType", 1}, {"refundReason", "顾客不想要了"}, {"refundChannel", 5},
                         {"orderPrint", false}, {"refundDiyType", 0}, {"isShop", 0}});
}

TEST_F(DemoSaleTest, a_confirm_prices_plain_spec_weighed_and_set_meal_lines_with_the_store_discount_and_wipe_zero) {
    add(addRequest(1, 10, 2, u"md5-tea"_s));  // 12.00 x 2
    Json::Object latte = addRequest(9, 92, 1, u"md5-latte"_s);  // large 21.00, with a 3.00 add-on
    latte[7].second = Json::array({Json::object({{u"id"_s, 1}, {u"parentId"_s, 9}, {u"name"_s, u"浓缩"_s},
                                                 {u"num"_s, 1}, {u"price"_s, 3.0}})});
    add(latte);
    Json::Object nuts = addRequest(16, 160, 1, u"md5-nuts"_s, 2);  // 88.00 a kg, 0.35 kg
    nuts[3].second = 0.35;
    add(nuts);
    Json::Object meal = addRequest(18, 180, 1, u"md5-meal"_s, 1);  // 32.00 with its parts
    meal.emplace_back(u"fixedGoodsCart"_s, Json::array({setMealPart(13, 130, 1)}));
    meal.emplace_back(u"optionalGoodsCart"_s, Json::array({setMealPart(1, 10, 1, 0.0)}));
    add(meal);

    auto cart = answered(CheckstandApi().cartListPost({{u"channel"_s, 0}, {u"memberId"_s, 0}, {u"orderType"_s, 0}}));
    ASSERT_TRUE(cart.ok()) << cart.error().message.toStdString();
    ASSERT_TRUE(cart->data);
    EXPECT_EQ(cart->data->list.size(), 4);
    EXPECT_EQ(cart->data->count, 5);
    EXPECT_DOUBLE_EQ(cart->data->totalPrice, 110.8);  // 24 + 24 + 30.8 + 32
    ASSERT_EQ(cart->data->list.first().goodsId, 18);  // newest first, as the bag lists them
    ASSERT_TRUE(cart->data->list.first().subCartItem);
    EXPECT_EQ(cart->data->list.first().subCartItem->size(), 2);

    OrderConfirmReq req = OrderConfirmReq::initial();
    AssistantCashierDiscountJoinOrder storeDiscount = AssistantCashierDiscountJoinOrder::none();
    storeDiscount.cashierDiscountId = 41;  // the store's 95 % on member day
    storeDiscount.discountType = 0;
    storeDiscount.discountValue = 9.5;
    req.cashierDiscountJoinOrder = storeDiscount;
    req.priceSmall = AssistantPriceSmall{.join = true};
    const OrderConfirmInterface answer = confirm(req);
    ASSERT_EQ(answer.code, 0) << answer.msg.toStdString();
    ASSERT_TRUE(answer.data);
    const OrderConfirmModel& d = *answer.data;
    EXPECT_DOUBLE_EQ(d.price.goodsPrice, 110.8);
    ASSERT_TRUE(d.cashierDiscountOrder);
    EXPECT_DOUBLE_EQ(d.cashierDiscountOrder->discountPrice, 5.54);  // 110.80 x 95 % = 105.26
    EXPECT_TRUE(d.priceSmall.join);
    EXPECT_DOUBLE_EQ(d.priceSmall.discountPrice, 0.26);
    EXPECT_DOUBLE_EQ(d.price.payPrice, 105.0);
    EXPECT_EQ(d.goodsNum, 5);
    ASSERT_EQ(d.goods.size(), 4);
    EXPECT_DOUBLE_EQ(d.goods[1].price, 30.8);  // a weighed line's price is its amount
    EXPECT_DOUBLE_EQ(d.goods[2].price, 24.0);  // the latte with its add-on, a unit
    EXPECT_EQ(d.goods[0].subOrderGoods.size(), 2);
}

// A count change takes units off as an integer; a real count is refused
// with its reason and changes nothing.
TEST_F(DemoSaleTest, a_count_change_takes_an_integer_number_of_units_off) {
    addTwoTeas();
    auto lines = [this] {
        auto cart = answered(CheckstandApi().cartListPost({{u"channel"_s, 0}, {u"memberId"_s, 0}, {u"orderType"_s, 0}}));
        return cart && cart->data ? cart->data->list : QList<GoodsCartStruct>{};
    };
    ASSERT_EQ(lines().size(), 1);
    const qint64 id = lines().first().id;
    const struct {
        const char* what;
        Json num;
        qint64 code;
        qint64 left;
    } cases[] = {
        {"a real", Json(-1.0), 400, 2},
        {"a text", Json(u"-1"_s), 400, 2},
        {"the integer -1", Json(qint64(-1)), 0, 1},
    };
    for (const auto& c : cases) {
        auto r = answered(CheckstandApi().goodsAddMinusFromCart({{u"channel"_s, 0}, {u"id"_s, id}, {u"num"_s, c.num}}));
        ASSERT_TRUE(r.ok()) << c.what;
        EXPECT_EQ(r->code, c.code) << c.what;
        if (c.code != 0) {
            EXPECT_TRUE(r->msg.contains(u"num"_s)) << r->msg.toStdString();
        }
        ASSERT_EQ(lines().size(), 1);
        EXPECT_EQ(lines().first().number, c.left) << c.what;
    }
}

TEST_F(DemoSaleTest, a_confirm_is_refused_for_an_empty_cart_and_an_unknown_member) {
    struct Case {
        const char* name;
        bool withGoods;
        qint64 memberId;
        qint64 code;
    };
    store->findMember = [](qint64 id) -> Json* {
        static Json known = Json::object({{u"id"_s, 7}, {u"balance"_s, 50.0}});
        return id == 7 ? &known : nullptr;
    };
    const Case cases[] = {
        {"empty cart", false, 0, demo::kEmptyCartCode},
        {"unknown member", true, 99, demo::kUnknownMemberCode},
        {"known member", true, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)answered(CheckstandApi().cartGoodsEmpty());
        if (c.withGoods) addTwoTeas();
        OrderConfirmReq req = OrderConfirmReq::initial();
        req.memberId = c.memberId;
        const OrderConfirmInterface answer = confirm(req);
        EXPECT_EQ(answer.code, c.code) << answer.msg.toStdString();
        EXPECT_EQ(answer.code == 0, answer.data.has_value());
        if (c.code != 0) {
            EXPECT_FALSE(answer.msg.isEmpty());
        }
    }
}

TEST_F(DemoSaleTest, one_goods_detail_is_answered_by_id_or_bar_code_and_refused_for_goods_off_the_menu) {
    struct Case {
        const char* name;
        Json::Object query;
        qint64 code;
        QString goods;
    };
    const Case cases[] = {
        {"by id", {{u"id"_s, 2}}, 0, u"茉莉奶绿"_s},
        {"by bar code", {{u"productSn"_s, u"6901234567134"_s}}, 0, u"芝士蛋糕"_s},
        {"an id off the menu", {{u"id"_s, 999}}, demo::kNoSuchGoodsCode, {}},
        {"an unknown bar code", {{u"productSn"_s, u"123"_s}}, demo::kNoSuchGoodsCode, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Object query = c.query;
        query.emplace_back(u"channel"_s, Json(qint64(0)));
        query.emplace_back(u"memberId"_s, Json(qint64(1001)));
        auto r = answered(CheckstandApi().goodsDetailGet(query, false));
        ASSERT_TRUE(r.ok()) << r.error().message.toStdString();
        EXPECT_EQ(r->code, c.code) << r->msg.toStdString();
        EXPECT_EQ(r->data ? r->data->name : QString(), c.goods);
    }
    // The member price comes with the spec, as the member's sale shows it.
    auto jasmine = answered(CheckstandApi().goodsDetailGet(
        {{u"channel"_s, Json(qint64(0))}, {u"id"_s, Json(qint64(2))}, {u"memberId"_s, Json(qint64(1001))}}, false));
    ASSERT_TRUE(jasmine.ok() && jasmine->data && jasmine->data->spec && !jasmine->data->spec->isEmpty());
    EXPECT_TRUE(jasmine->data->spec->first().memberPrice.memberPriceUsable);
    EXPECT_DOUBLE_EQ(jasmine->data->spec->first().memberPrice.memberPrice, 11.0);
}

// The member price is a member's: the goods list, the menu's batch of
// details and one goods' detail carry it usable only when asked with a
// member, so a tile or a line without one shows and charges the real price.
TEST_F(DemoSaleTest, goods_answers_carry_the_member_price_only_for_a_member) {
    for (const qint64 member : {qint64(0), qint64(1001)}) {
        SCOPED_TRACE(member);
        const bool usable = member > 0;
        auto list = answered(CheckstandApi().goodsAndCateListGet(
            {{u"channel"_s, 0}, {u"name"_s, QString()}, {u"memberId"_s, member}, {u"deskId"_s, member ? 0 : 3}}, false, {}));
        ASSERT_TRUE(list.ok() && list->code == 0 && list->data);
        const auto tile = std::find_if(list->data->list.cbegin(), list->data->list.cend(),
                                       [](const GoodsListStruct& g) { return g.id == 2; });
        ASSERT_NE(tile, list->data->list.cend());
        EXPECT_EQ(tile->memberPrice->memberPriceUsable, usable);
        EXPECT_DOUBLE_EQ(tile->memberPrice->memberPrice, 11.0);
        EXPECT_DOUBLE_EQ(tile->realPrice.value_or(0), 13.0);

        auto one = answered(CheckstandApi().goodsDetailGet({{u"channel"_s, 0}, {u"id"_s, 2}, {u"memberId"_s, member}}, false));
        ASSERT_TRUE(one.ok() && one->data && one->data->spec && !one->data->spec->isEmpty());
        EXPECT_EQ(one->data->spec->first().memberPrice.memberPriceUsable, usable);
    }
    // The menu's details are loaded without a member.
    auto batch = answered(CheckstandApi().goodsDetailBatchGet({{u"channel"_s, 0}, {u"goodsList"_s, Json::array({Json::object({{u"id"_s, 2}})})}}));
    ASSERT_TRUE(batch.ok() && batch->data);
    bool seen = false;
    for (const GoodsBatchResp& entry : batch->data->goodsList) {
        if (entry.goods.id != 2 || !entry.goods.spec) continue;
        seen = true;
        for (const GoodsDetailSpecData& spec : *entry.goods.spec) EXPECT_FALSE(spec.memberPrice.memberPriceUsable);
    }
    EXPECT_TRUE(seen);
}

TEST_F(DemoSaleTest, each_payment_ends_as_the_store_says) {
    enum class Then { paidAtOnce, refusedAtSubmit, polledToPaid, refusedAtPay, neverPaid };
    struct Case {
        const char* name;
        std::function<void(OrderSubmitRequest&)> pays;
        const char16_t* payCode;
        Then then;
    };
    const Case cases[] = {
        {"cash with change",
         [](OrderSubmitRequest& s) {
             s.cash = true;
             s.cashPrice = 50.0;
             s.giveChangePrice = 26.0;
         },
         nullptr, Then::paidAtOnce},
        {"custom method",
         [](OrderSubmitRequest& s) {
             s.customPayData = QList<CustomPayItem>{{.customPayType = 3, .customPayPrice = 24.0, .customPayName = u"代金券"_s}};
         },
         nullptr, Then::paidAtOnce},
        {"cash short of the amount",
         [](OrderSubmitRequest& s) {
             s.cash = true;
             s.cashPrice = 20.0;
             s.giveChangePrice = 0.0;
         },
         nullptr, Then::refusedAtSubmit},
        {"scan for another amount",
         [](OrderSubmitRequest& s) {
             s.wechatScanned = true;
             s.wechatPrice = 23.0;
         },
         nullptr, Then::refusedAtSubmit},
        {"scan polled to paid",
         [](OrderSubmitRequest& s) {
             s.wechatScanned = true;
             s.wechatPrice = 24.0;
         },
         u"134567890123456789", Then::polledToPaid},
        {"scan with the refused code",
         [](OrderSubmitRequest& s) {
             s.wechatScanned = true;
             s.wechatPrice = 24.0;
         },
         demo::kRefusedPayCode, Then::refusedAtPay},
        {"scan with the never-paying code",
         [](OrderSubmitRequest& s) {
             s.wechatScanned = true;
             s.wechatPrice = 24.0;
         },
         demo::kNeverPaysCode, Then::neverPaid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (void)answered(CheckstandApi().cartGoodsEmpty());
        addTwoTeas();
        QSignalSpy paid(store.get(), &demo::DemoStore::orderPaid);
        OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(OrderConfirmReq::initial());
        c.pays(body);
        const auto submitted = submit(body);
        if (c.then == Then::refusedAtSubmit) {
            EXPECT_EQ(submitted.code, demo::kPayMismatchCode);
            EXPECT_EQ(paid.count(), 0);
            continue;
        }
        ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
        ASSERT_TRUE(submitted.data);
        const qint64 orderId = submitted.data->orderId;
        if (c.then == Then::paidAtOnce) {
            EXPECT_TRUE(submitted.data->payFinish);
            EXPECT_EQ(paid.count(), 1);
            EXPECT_EQ(payStatus(orderId).payFinish(), true);
            continue;
        }
        EXPECT_FALSE(submitted.data->payFinish);
        auto pay = answered(SettlementApi().orderPay(
            {{u"orderId"_s, orderId}, {u"payMethod"_s, 1}, {u"payType"_s, 1}, {u"authCode"_s, QString::fromUtf16(c.payCode)}}));
        ASSERT_TRUE(pay.ok());
        if (c.then == Then::refusedAtPay) {
            EXPECT_EQ(pay->code, demo::kPayRefusedCode);
            EXPECT_EQ(paid.count(), 0);
            continue;
        }
        ASSERT_EQ(pay->code, 0);
        ASSERT_TRUE(pay->data);
        EXPECT_TRUE(pay->data->needQuery);
        EXPECT_FALSE(pay->data->payFinish);
        // Two checks answer "not yet"; the third finds it paid, unless it never pays.
        for (int check = 1; check <= 4; ++check) {
            const OrderPayResult status = payStatus(orderId);
            EXPECT_EQ(status.code, 0);
            const bool expected = c.then == Then::polledToPaid && check > 2;
            EXPECT_EQ(status.payFinish(), expected) << "check " << check;
        }
        EXPECT_EQ(paid.count(), c.then == Then::polledToPaid ? 1 : 0);
    }
}

TEST_F(DemoSaleTest, a_new_order_is_in_the_order_list_with_the_seeded_ones_and_its_detail) {
    addTwoTeas();
    OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(OrderConfirmReq::initial());
    body.cash = true;
    body.cashPrice = 24.0;
    body.giveChangePrice = 0.0;
    body.flapper = u"18"_s;
    const auto submitted = submit(body);
    ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
    const qint64 orderId = submitted.data->orderId;

    OrderListReq query;
    query.timeSpan = QList<QDateTime>{kNow, kNow};
    auto all = await(test::envelopeOf(OrderApi().orderListGetV2(query)));
    ASSERT_TRUE(all.ok()) << all.error().message.toStdString();
    ASSERT_TRUE(all->data);
    ASSERT_GE(all->data->list.size(), 1);
    EXPECT_EQ(all->data->count, all->data->list.size());
    const OrderListItem& first = all->data->list.first();  // newest first
    EXPECT_EQ(first.id, orderId);
    EXPECT_EQ(first.code, u"18"_s);  // the plate number is the tag
    EXPECT_DOUBLE_EQ(first.payPrice, 24.0);
    EXPECT_TRUE(first.isPaid);
    ASSERT_EQ(first.goodsList.size(), 1);
    EXPECT_EQ(first.goodsList.first().total, 2);

    // A search by number finds it alone; a page past the end is empty.
    OrderListReq byNumber = query;
    byNumber.orderKeyword = first.orderNo;
    auto found = await(test::envelopeOf(OrderApi().orderListGetV2(byNumber)));
    ASSERT_TRUE(found.ok() && found->data);
    ASSERT_EQ(found->data->list.size(), 1);
    EXPECT_EQ(found->data->list.first().id, orderId);
    OrderListReq unpaid = query;
    unpaid.state = 0;
    auto waiting = await(test::envelopeOf(OrderApi().orderListGetV2(unpaid)));
    ASSERT_TRUE(waiting.ok() && waiting->data);
    for (const OrderListItem& o : waiting->data->list) EXPECT_NE(o.id, orderId);

    auto detail = await(test::envelopeOf(OrderApi().orderDetailGet(orderId, false)));
    ASSERT_TRUE(detail.ok()) << detail.error().message.toStdString();
    ASSERT_TRUE(detail->data);
    EXPECT_EQ(detail->data->orderNo, first.orderNo);
    EXPECT_DOUBLE_EQ(detail->data->payPrice, 24.0);
    ASSERT_EQ(detail->data->goods.size(), 1);
    EXPECT_EQ(detail->data->goods.first().goodsName, u"珍珠奶茶"_s);

    auto seeded = await(test::envelopeOf(OrderApi().orderDetailGet(70001, false)));
    ASSERT_TRUE(seeded.ok()) << seeded.error().message.toStdString();
    EXPECT_EQ(seeded->code, 0);
    auto unknown = await(test::envelopeOf(OrderApi().orderDetailGet(12345, false)));
    ASSERT_TRUE(unknown.ok());
    EXPECT_EQ(unknown->code, demo::kOrderNotFoundCode);
}

// The terminal sends an open item without a name; the store names it with
// its number and the open-item setting's name, in the cart, the order list
// and the order's detail (and so on the receipt made from it).
TEST_F(DemoSaleTest, an_open_item_is_named_by_its_number_and_the_open_item_setting) {
    Json::Object open = addRequest(-100, 3, 1, u"md5-open"_s);
    for (auto& [key, value] : open)
        if (key == u"price") value = 8.0;
    add(open);
    auto cart = answered(CheckstandApi().cartListPost({{u"channel"_s, 0}, {u"memberId"_s, 0}, {u"orderType"_s, 0}}));
    ASSERT_TRUE(cart.ok() && cart->data && cart->data->list.size() == 1);
    EXPECT_EQ(cart->data->list.first().goodsName, u"03手写商品"_s);
    EXPECT_DOUBLE_EQ(cart->data->list.first().totalPrice, 8.0);

    OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(OrderConfirmReq::initial());
    body.cash = true;
    body.cashPrice = 8.0;
    body.giveChangePrice = 0.0;
    const auto submitted = submit(body);
    ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
    auto detail = await(test::envelopeOf(OrderApi().orderDetailGet(submitted.data->orderId, false)));
    ASSERT_TRUE(detail.ok() && detail->data);
    ASSERT_EQ(detail->data->goods.size(), 1);
    EXPECT_EQ(detail->data->goods.first().goodsName, u"03手写商品"_s);
}

TEST_F(DemoSaleTest, the_state_file_keeps_orders_and_carts_across_a_restart) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString stateFile = dir.filePath(u"state.json"_s);
    fixture::FixtureBackend first;
    ASSERT_TRUE(first.listen().ok());
    start(first, stateFile);
    KeloHttpManager::instance().configure({.apiBase = first.baseUrl()});
    addTwoTeas();
    OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(OrderConfirmReq::initial());
    body.cash = true;
    body.cashPrice = 24.0;
    const auto submitted = submit(body);
    ASSERT_EQ(submitted.code, 0);
    add(addRequest(13, 130, 1, u"md5-cake"_s));  // left in the cart

    store.reset();
    fixture::FixtureBackend second;
    ASSERT_TRUE(second.listen().ok());
    start(second, stateFile);
    KeloHttpManager::instance().configure({.apiBase = second.baseUrl()});
    auto detail = await(test::envelopeOf(OrderApi().orderDetailGet(submitted.data->orderId, false)));
    ASSERT_TRUE(detail.ok() && detail->data);
    EXPECT_TRUE(detail->data->goods.size() == 1);
    auto cart = answered(CheckstandApi().cartListPost({{u"channel"_s, 0}, {u"memberId"_s, 0}, {u"orderType"_s, 0}}));
    ASSERT_TRUE(cart.ok() && cart->data);
    ASSERT_EQ(cart->data->list.size(), 1);
    EXPECT_EQ(cart->data->list.first().goodsId, 13);
    // Numbers go on from the kept counters.
    addTwoTeas();
    OrderSubmitRequest next = OrderSubmitRequest::fromConfirmRequest(OrderConfirmReq::initial());
    next.cash = true;
    next.cashPrice = 46.0;  // the cake and the teas
    const auto again = submit(next);
    ASSERT_EQ(again.code, 0) << again.msg.toStdString();
    EXPECT_EQ(again.data->orderId, submitted.data->orderId + 1);
}

// Paying at a desk, as the desk screens do it: the bag goes to the table with
// an item discount (and its desk cart is emptied), the discount page adds an
// order discount to those in force and saves them, and the checkout confirms
// and pays the desk's order with its fees.
TEST_F(DemoSaleTest, a_desk_is_paid_from_its_order_with_its_fees_and_saved_discounts) {
    constexpr qint64 kDesk = 101;  // A01, empty
    ASSERT_EQ(test::outcomeCode(await(DeskConsoleApi().deskOpen(kDesk, 3, 0, QString(), 0))), 0);
    DeskServiceFeeSaveReq fees;
    fees.deskId = kDesk;
    fees.serviceType0.join = true;  // 5.00 an order
    fees.serviceType1.join = true;  // 2.00 a guest
    ASSERT_EQ(test::outcomeCode(await(DeskConsoleApi().deskServiceFeeSave(fees))), 0);
    for (Json::Object line : {addRequest(1, 10, 2, u"md5-tea"_s), addRequest(6, 60, 1, u"md5-mango"_s)}) {
        line.emplace_back(u"deskId"_s, kDesk);
        line.emplace_back(u"cartType"_s, 2);
        add(line);
    }
    DeskOrderAddReq send;
    send.deskId = kDesk;
    send.goodsPrinter = QList<AssistantSubmitOrderGoodsPrinter>{};
    AssistantCashierDiscountJoinGoods twoOff;  // 2.00 off one tea
    twoOff.cashierDiscountId = 7;
    twoOff.discountType = 1;
    twoOff.discountValue = 2.0;
    twoOff.goodsNum = 1;
    twoOff.md5 = u"md5-tea"_s;
    send.cashierDiscountJoinGoods = QList<AssistantCashierDiscountJoinGoods>{twoOff};
    ASSERT_EQ(test::outcomeCode(await(DeskConsoleApi().deskOrderAdd(send))), 0);
    ASSERT_EQ(answered(CheckstandApi().cartGoodsEmpty(2, kDesk))->code, 0);

    // The desk order's own cart list (no cart type) holds the dishes, the
    // discounts in force and the fees; the bag's desk cart stays empty.
    auto orderCart = [&] {
        CartListReq req;
        req.checkDiscount = true;
        req.inputDiscount = false;
        req.deskId = kDesk;
        auto listed = answered(CheckstandApi().cartListPost(req.toJson().toObject()));
        EXPECT_TRUE(listed && listed->code == 0 && listed->data) << (listed ? listed->msg.toStdString() : "");
        return listed && listed->data ? *listed->data : CartListModel::empty();
    };
    const CartListModel sent = orderCart();
    EXPECT_EQ(sent.list.size(), 2);
    EXPECT_EQ(sent.count, 3);
    ASSERT_TRUE(sent.oldCashierDiscountJoinGoods);
    ASSERT_EQ(sent.oldCashierDiscountJoinGoods->size(), 1);
    EXPECT_FALSE(sent.oldCashierDiscountJoinOrder);
    ASSERT_TRUE(sent.cartOrderServiceGoods && sent.cartOrderServiceGoods->serviceType1);
    EXPECT_DOUBLE_EQ(sent.cartOrderServiceGoods->serviceType1->price, 6.0);
    EXPECT_EQ(sent.cartOrderServiceGoods->serviceType1->total, 3);
    EXPECT_DOUBLE_EQ(sent.totalPrice, 51.0);  // 42.00 less 2.00, and 11.00 of fees

    DeskOrderAddReq discount;
    discount.deskId = kDesk;
    discount.cashierDiscountJoinGoods = sent.oldCashierDiscountJoinGoods;
    AssistantCashierDiscountJoinOrder ninety = AssistantCashierDiscountJoinOrder::none();
    ninety.cashierDiscountId = 41;
    ninety.discountType = 0;
    ninety.discountValue = 9.0;
    discount.cashierDiscountJoinOrder = ninety;
    ASSERT_EQ(test::outcomeCode(await(DeskConsoleApi().deskDiscountSave(discount))), 0);
    const CartListModel saved = orderCart();
    ASSERT_TRUE(saved.oldCashierDiscountJoinOrder);
    EXPECT_EQ(saved.oldCashierDiscountJoinOrder->cashierDiscountId, 41);
    EXPECT_DOUBLE_EQ(saved.totalPrice, 47.0);  // 40.00 at 90 %, and the fees
    auto bag = answered(CheckstandApi().cartListPost({{u"channel"_s, 0}, {u"deskId"_s, kDesk}, {u"cartType"_s, 2}}));
    ASSERT_TRUE(bag && bag->data);
    EXPECT_TRUE(bag->data->list.isEmpty());

    OrderConfirmReq req = OrderConfirmReq::initial();
    req.deskId = kDesk;
    req.afterPay = true;
    req.orderType = 2;
    const OrderConfirmInterface answer = confirm(req);
    ASSERT_EQ(answer.code, 0) << answer.msg.toStdString();
    const OrderConfirmModel& d = *answer.data;
    EXPECT_EQ(d.goods.size(), 2);
    EXPECT_DOUBLE_EQ(d.price.goodsPrice, 42.0);
    ASSERT_EQ(d.cashierDiscountGoods.size(), 1);
    EXPECT_DOUBLE_EQ(d.cashierDiscountGoods.first().discountPrice, 2.0);
    ASSERT_TRUE(d.cashierDiscountOrder);
    EXPECT_DOUBLE_EQ(d.cashierDiscountOrder->discountPrice, 4.0);
    ASSERT_TRUE(d.serviceGoodsList.serviceType0 && d.serviceGoodsList.serviceType1);
    EXPECT_DOUBLE_EQ(d.serviceGoodsList.serviceType0->price, 5.0);
    EXPECT_DOUBLE_EQ(d.serviceGoodsList.serviceType1->price, 6.0);
    EXPECT_FALSE(d.serviceGoodsList.serviceType2);
    EXPECT_DOUBLE_EQ(d.price.payPrice, 47.0);

    OrderSubmitRequest body = inCash(req, 50.0, 3.0);
    const auto submitted = submit(body);
    ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
    EXPECT_TRUE(submitted.data->payFinish);

    auto desk = await(DeskConsoleApi().deskOrderDetail(kDesk));
    ASSERT_TRUE(desk.taken() && desk.taken()->data);
    EXPECT_EQ(desk.taken()->data->state, desk_state::waitClear);
    EXPECT_EQ(desk.taken()->data->orderId, submitted.data->orderId);
    auto order = await(test::envelopeOf(OrderApi().orderDetailGet(submitted.data->orderId, false)));
    ASSERT_TRUE(order && order->data);
    EXPECT_EQ(order->data->deskId, kDesk);
    EXPECT_DOUBLE_EQ(order->data->servicePrice, 11.0);
    EXPECT_DOUBLE_EQ(order->data->payPrice, 47.0);
    // A paid desk has nothing left to price: refused as paid, never priced
    // from the counter's cart.
    EXPECT_EQ(confirm(req).code, demo::kTablePaidCode);
    EXPECT_EQ(submit(inCash(req, 50.0, 3.0)).code, demo::kTablePaidCode);
}

// A cash deposit collected at the table pays its bill first: the confirm
// offers it, the rest is paid in cash (or nothing, when the deposit covers
// the bill and its surplus goes back), and the order records what the deposit
// paid, so its refund gives that back as the deposit's. The surplus given
// back prints its refund receipt, naming the tender it goes back to, when
// the checkout asks for it.
TEST_F(DemoSaleTest, a_desks_deposit_pays_its_bill_and_the_surplus_is_given_back) {
    struct Case {
        const char* name;
        qint64 desk;
        double deposit, used, surplus, rest;
        qint64 depositPrint;
        QStringList printed;
    } cases[] = {
        {"a deposit short of the bill", 101, 20, 20, 0, 9, 1, {}},  // 24.00 of teas and the 5.00 fee
        {"a deposit beyond the bill",
         201,
         50,
         29,
         21,
         0,
         1,
         {u"退订金小票|订金: 50.00|抵扣: 29.00|退订金: 21.00|退款方式: 现金|联系人: 林|联系电话: 13800000001"_s}},
        {"a deposit beyond the bill, no receipt asked", 203, 40, 29, 11, 0, 0, {}},
    };
    QStringList printed;
    store->ticketJobs = [](const QString& title, const QStringList& lines, qint64) {
        // The time line last: the store's clock is fixed, but not the test's subject.
        return QList<Json>{Json::object({{u"text"_s, QString(title + u'|' + lines.mid(0, lines.size() - 1).join(u'|'))}})};
    };
    store->printJobs = [&printed](const QList<Json>& jobs) {
        for (const Json& j : jobs) printed << j[u"text"].toString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        printed.clear();
        ASSERT_EQ(test::outcomeCode(await(DeskConsoleApi().deskOpen(c.desk, 2, 0, QString(), 0))), 0);
        auto opened = await(DeskConsoleApi().deskOrderDetail(c.desk));
        ASSERT_TRUE(opened.taken() && opened.taken()->data);
        auto deposit = await(DeskConsoleApi().deskDepositSubmit({.cash = true, .contact = u"林"_s, .contactMobile = u"13800000001"_s,
                                                                 .deskOrderId = opened.taken()->data->deskOrderId, .needPrint = false,
                                                                 .price = c.deposit, .remark = QString(), .sex = 1}));
        ASSERT_TRUE(deposit.taken());
        sendTwoTeasTo(c.desk);
        // The teas went to the kitchen as they were sent; the checkout prints no kitchen ticket again.
        ASSERT_EQ(printed.size(), 1);
        EXPECT_TRUE(printed[0].startsWith(u"厨打总单|"_s)) << printed[0].toStdString();
        printed.clear();

        OrderConfirmReq req = OrderConfirmReq::initial();
        req.deskId = c.desk;
        req.afterPay = true;
        req.orderType = 2;
        const OrderConfirmInterface answer = confirm(req);
        ASSERT_EQ(answer.code, 0) << answer.msg.toStdString();
        const auto& offered = answer.data->reserveDeskDepositInfo;
        EXPECT_TRUE(offered.join);
        EXPECT_DOUBLE_EQ(offered.discountPrice, c.deposit);
        EXPECT_DOUBLE_EQ(offered.surplusPrice, c.surplus);
        EXPECT_EQ(offered.payType, 4);
        EXPECT_DOUBLE_EQ(answer.data->price.payPrice, c.rest);

        OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(req);
        if (c.rest > 0) {
            body.cash = true;
            body.cashPrice = c.rest;
            body.giveChangePrice = 0.0;
        }
        body.depositPrint = c.depositPrint;
        const auto submitted = submit(body);
        ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
        EXPECT_TRUE(submitted.data->payFinish);
        EXPECT_EQ(printed, c.printed);
        auto order = await(test::envelopeOf(OrderApi().orderDetailGet(submitted.data->orderId, false)));
        ASSERT_TRUE(order && order->data);
        EXPECT_DOUBLE_EQ(order->data->reserveDeskDepositDeductPrice, c.used);
        EXPECT_DOUBLE_EQ(order->data->payPrice, c.rest);
        auto refund = await(test::envelopeOf(OrderApi().orderCancelInfoGet(submitted.data->orderId)));
        ASSERT_TRUE(refund && refund->data);
        EXPECT_DOUBLE_EQ(refund->data->refundPrice, 29);
    }
}

// A table's order is eaten in: checked out at the table without the
// counter's eat-in choice (no order type sent), it is recorded as dine-in
// and found under the order list's dine-in tab.
TEST_F(DemoSaleTest, a_tables_order_is_recorded_as_dine_in) {
    ASSERT_EQ(test::outcomeCode(await(DeskConsoleApi().deskOpen(101, 2, 0, QString(), 0))), 0);
    sendTwoTeasTo(101);
    OrderConfirmReq req = OrderConfirmReq::initial();
    req.deskId = 101;
    req.afterPay = true;
    OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(req);
    body.cash = true;
    body.cashPrice = 29.0;  // 24.00 of teas and the 5.00 fee
    body.giveChangePrice = 0.0;
    const auto submitted = submit(body);
    ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
    const qint64 orderId = submitted.data->orderId;
    auto order = await(test::envelopeOf(OrderApi().orderDetailGet(orderId, false)));
    ASSERT_TRUE(order && order->data);
    EXPECT_EQ(order->data->orderType, 2);
    for (const qint64 type : {qint64(2), qint64(0)}) {
        OrderListReq query;
        query.timeType = 1;
        query.timeSpan = QList<QDateTime>{kNow, kNow};
        query.pageSize = 50;
        query.orderType = type;
        auto r = await(test::envelopeOf(OrderApi().orderListGetV2(query)));
        ASSERT_TRUE(r.ok() && r->data);
        const bool listed = std::any_of(r->data->list.begin(), r->data->list.end(),
                                        [orderId](const OrderListItem& o) { return o.id == orderId; });
        EXPECT_EQ(listed, type == 2) << "order type " << type;
    }
}

// A table's paid order tells its detail which table it was and when that
// table was opened, not only when it was paid.
TEST_F(DemoSaleTest, a_tables_order_names_its_table_and_when_it_was_opened) {
    ASSERT_EQ(test::outcomeCode(await(DeskConsoleApi().deskOpen(101, 2, 0, QString(), 0))), 0);
    Json* desk = store->findDesk(101);
    ASSERT_TRUE(desk && (*desk)[u"order"].isObject());
    // Opened an hour before the bill is paid.
    const QString opened = u"2026-12-18 09:00:00"_s;
    desk->find(u"order")->set(u"createTime"_s, opened);
    const QString title = (*desk)[u"title"].toString(), area = (*desk)[u"name"].toString();
    ASSERT_FALSE(title.isEmpty());
    sendTwoTeasTo(101);
    OrderConfirmReq req = OrderConfirmReq::initial();
    req.deskId = 101;
    OrderSubmitRequest body = inCash(req, 29.0, 0.0);
    const auto submitted = submit(body);
    ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
    auto order = await(test::envelopeOf(OrderApi().orderDetailGet(submitted.data->orderId, false)));
    ASSERT_TRUE(order && order->data);
    EXPECT_EQ(order->data->afterOpenTime, opened);
    EXPECT_EQ(order->data->deskId, 101);
    EXPECT_EQ(order->data->storeDeskTitle, title);
    EXPECT_EQ(order->data->storeAreaName, area);
    // A counter sale has no table and no opening time.
    addTwoTeas();
    OrderSubmitRequest counter = OrderSubmitRequest::fromConfirmRequest(OrderConfirmReq::initial());
    counter.cash = true;
    counter.cashPrice = 24.0;
    counter.giveChangePrice = 0.0;
    const auto sold = submit(counter);
    ASSERT_EQ(sold.code, 0) << sold.msg.toStdString();
    auto plain = await(test::envelopeOf(OrderApi().orderDetailGet(sold.data->orderId, false)));
    ASSERT_TRUE(plain && plain->data);
    EXPECT_TRUE(plain->data->afterOpenTime.isEmpty());
    EXPECT_TRUE(plain->data->storeDeskTitle.isEmpty());
}

// A group-buy coupon redeemed into a sale pays its unit of the goods: the
// bag's server cart and the checkout both take it off, and the checkout
// reports each platform's part.
TEST_F(DemoSaleTest, group_buy_coupons_on_lines_come_off_the_cart_and_the_checkout) {
    add(addRequest(6, 60, 2, u"md5-mango"_s));  // 16.00 each for members
    add(addRequest(1, 10, 1, u"md5-tea"_s));    // 12.00
    const auto meituan = meituanSetCoupon(u"MT-1"_s, u"md5-mango"_s, 51, u"芒果券"_s);
    TiktokVerifySelectedCoupon douyin;
    douyin.md5 = u"md5-tea"_s;
    douyin.skuId = u"sku-1"_s;
    douyin.title = u"奶茶券"_s;
    douyin.verifyToken = u"tok"_s;
    douyin.encryptedCode = u"enc-1"_s;
    struct Case {
        const char* name;
        int meituanUnits;  // selections of the mango line
        bool douyinOnTea;
        double meituanOff;
        double douyinOff;
        double payPrice;
    };
    const Case cases[] = {
        {"no coupon", 0, false, 0, 0, 44.0},
        {"one Meituan unit", 1, false, 16.0, 0, 28.0},
        {"Meituan for both units", 2, false, 32.0, 0, 12.0},
        {"more selections than units", 3, false, 32.0, 0, 12.0},
        {"Douyin on the tea", 0, true, 0, 12.0, 32.0},
        {"one of each", 1, true, 16.0, 12.0, 16.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderConfirmReq req = OrderConfirmReq::initial();
        req.memberId = kMember;
        req.saleMeituanVerifySelectedCoupon = QList<AssistantSaleMeituanVerifyReqSelectedCouponInfo>(c.meituanUnits, meituan);
        if (c.douyinOnTea) req.saleDouyinVerifySelectedCoupon = QList<TiktokVerifySelectedCoupon>{douyin};
        const OrderConfirmInterface answer = confirm(req);
        ASSERT_EQ(answer.code, 0) << answer.msg.toStdString();
        const OrderConfirmModel& d = *answer.data;
        EXPECT_DOUBLE_EQ(d.saleMeituanVerifyInfo.discountPrice, c.meituanOff);
        EXPECT_EQ(d.saleMeituanVerifyInfo.selectedCouponInfo.size(), std::min(c.meituanUnits, 2));
        EXPECT_DOUBLE_EQ(d.saleDouyinVerifyInfo.discountPrice, c.douyinOff);
        EXPECT_DOUBLE_EQ(d.price.payPrice, c.payPrice);

        Json::Object list{{u"channel"_s, 0}, {u"memberId"_s, kMember}, {u"orderType"_s, 0}};
        const Json written = req.toJson();
        for (const char16_t* key : {u"saleMeituanVerifySelectedCoupon", u"saleDouyinVerifySelectedCoupon"})
            if (written[key].isArray()) list.emplace_back(QString::fromUtf16(key), written[key]);
        auto cart = answered(CheckstandApi().cartListPost(list));
        ASSERT_TRUE(cart.ok() && cart->data);
        EXPECT_DOUBLE_EQ(cart->data->totalPrice, c.payPrice);
        EXPECT_DOUBLE_EQ(cart->data->preferentialAmount, 4.0 + c.meituanOff + c.douyinOff);
    }
}

// A booking seated at its table brings its paid deposit: the table's order
// holds it as a reserved table's deposit, and the checkout offers it with
// the booking's id.
TEST_F(DemoSaleTest, a_seated_booking_s_deposit_is_on_its_table_s_bill) {
    // The booking's guests came: it is marked arrived, then its table opened for it.
    ASSERT_EQ(test::outcomeCode(await(ReserveApi().reserveDeskOrderFinish(1, 1))), 0);
    ASSERT_EQ(test::outcomeCode(await(DeskConsoleApi().deskOpen(201, 6, 0, QString(), 1))), 0);  // booking 1: 100.00 paid
    auto opened = await(DeskConsoleApi().deskOrderDetail(201));
    ASSERT_TRUE(opened.taken() && opened.taken()->data && opened.taken()->data->depositInfo);
    EXPECT_TRUE(opened.taken()->data->depositInfo->has);
    EXPECT_DOUBLE_EQ(opened.taken()->data->depositInfo->deposit, 100.0);
    EXPECT_EQ(opened.taken()->data->depositInfo->depositType, 0);
    sendTwoTeasTo(201);
    OrderConfirmReq req = OrderConfirmReq::initial();
    req.deskId = 201;
    req.afterPay = true;
    req.orderType = 2;
    const OrderConfirmInterface answer = confirm(req);
    ASSERT_EQ(answer.code, 0) << answer.msg.toStdString();
    const auto& offered = answer.data->reserveDeskDepositInfo;
    EXPECT_TRUE(offered.join);
    EXPECT_DOUBLE_EQ(offered.discountPrice, 100.0);
    EXPECT_EQ(offered.reserveDeskOrderId, 1);
    EXPECT_DOUBLE_EQ(answer.data->price.payPrice, 0.0);
}

// The seated booking's deposit beyond its table's bill goes back to the
// guest in cash at the checkout: the open shift counts it out of the
// booking deposits and out of the cash, as it counts a table's change, and
// the booking keeps what paid the bill and what went back.
TEST_F(DemoSaleTest, a_seated_booking_s_deposit_change_goes_out_of_the_shift_s_cash_and_deposits) {
    const auto shift = [this] {
        auto p = answered(HandoverApi().padCashStoreHandoverPreview());
        EXPECT_TRUE(p && p->data);
        auto d = answered(HandoverApi().padCashStoreHandoverPreviewDetailGet(p && p->data ? p->data->handoverRecordsId : 0));
        EXPECT_TRUE(d && d->data);
        return d && d->data ? *d->data : PadCashStoreHandoverPreviewDetailResp{};
    };
    struct Figures {
        double cashAll, cashRefund, depositOut, income;
    };
    const auto figuresOf = [](const PadCashStoreHandoverPreviewDetailResp& d) {
        Figures f{0, 0, 0, d.totalIncomePrice};
        for (const auto& row : d.payList)
            if (row.payType == 4) f.cashAll = row.allPrice, f.cashRefund = row.refundPrice.value_or(0);
        for (const auto& row : d.outOrderList)
            if (row.transactionType == 4) f.depositOut = row.refundPrice;
        return f;
    };
    const Figures before = figuresOf(shift());
    ASSERT_EQ(test::outcomeCode(await(ReserveApi().reserveDeskOrderFinish(1, 1))), 0);            // its guests came
    ASSERT_EQ(test::outcomeCode(await(DeskConsoleApi().deskOpen(201, 6, 0, QString(), 1))), 0);  // booking 1: 100.00 in cash
    sendTwoTeasTo(201);                                                               // 29.00
    OrderConfirmReq req = OrderConfirmReq::initial();
    req.deskId = 201;
    req.afterPay = true;
    req.orderType = 2;
    ASSERT_EQ(confirm(req).code, 0);
    const auto submitted = submit(OrderSubmitRequest::fromConfirmRequest(req));
    ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
    EXPECT_TRUE(submitted.data->payFinish);
    const Figures after = figuresOf(shift());
    EXPECT_DOUBLE_EQ(after.depositOut - before.depositOut, 71.0);
    EXPECT_DOUBLE_EQ(after.cashRefund - before.cashRefund, 71.0);
    EXPECT_DOUBLE_EQ(after.cashAll - before.cashAll, -71.0);
    // The 29.00 the deposit paid is revenue, but no collection of the shift: the income loses the change.
    EXPECT_DOUBLE_EQ(Decimal::subt(after.income, before.income, 2), -71.0);
    const Json& bookings = store->area(u"reservations")[u"bookings"];
    const auto booking = std::find_if(bookings.toArray().begin(), bookings.toArray().end(),
                                      [](const Json& b) { return b[u"id"].toInt() == 1; });
    ASSERT_NE(booking, bookings.toArray().end());
    EXPECT_DOUBLE_EQ((*booking)[u"depositDeductPrice"].toReal(), 29.0);
    EXPECT_DOUBLE_EQ((*booking)[u"refundPrice"].toReal(), 71.0);
    EXPECT_DOUBLE_EQ((*booking)[u"surplusDeposit"].toReal(), 0.0);
    EXPECT_TRUE((*booking)[u"isRefund"].toBool());
}

// The platforms' vouchers applied to the order take off their face value
// (the Meituan ¥20 voucher, the Douyin ¥10 one), each kind as many units as
// the request names, at most what is left to pay; one the store does not
// know takes nothing. The order paid keeps them, and the day's ledger counts
// what their customers paid for them as revenue of the voucher tenders.
TEST_F(DemoSaleTest, group_buy_vouchers_on_the_order_come_off_the_checkout_and_stay_on_the_order) {
    addTwoTeas();  // 24.00
    const auto meituan = [](qint64 num, const QString& title = u"美团20元代金券"_s) {
        return AssistantSaleMeituanVerifySelectedVoucherCouponInfo{
            .code = u"MT20241219002"_s, .meituanCouponId = 6102, .num = num, .isOld = 0, .title = title};
    };
    AssistantSaleDouyinVerifyReqSelectedCouponInfo douyin;
    douyin.encryptedCode = u"dy-enc-2001"_s;
    douyin.skuId = u"dy-sku-v"_s;
    douyin.title = u"抖音10元代金券"_s;
    douyin.verifyToken = u"dy-vt-1002"_s;
    douyin.certificateId = 8201;
    douyin.originalAmount = 10;
    douyin.isOld = 0;
    struct Case {
        const char* name;
        QList<AssistantSaleMeituanVerifySelectedVoucherCouponInfo> meituan;
        bool withDouyin;
        double meituanOff, douyinOff, payPrice;
    };
    const Case cases[] = {
        {"none", {}, false, 0, 0, 24},
        {"one Meituan voucher", {meituan(1)}, false, 20, 0, 4},
        {"two Meituan vouchers, more than is due", {meituan(2)}, false, 24, 0, 0},
        {"a Douyin voucher", {}, true, 0, 10, 14},
        {"one of each: the Douyin one takes what is left", {meituan(1)}, true, 20, 4, 0},
        {"a voucher the store does not know", {meituan(1, u"别家代金券"_s)}, false, 0, 0, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderConfirmReq req = OrderConfirmReq::initial();
        req.saleMeituanVerifySelectedVoucherCoupon = c.meituan;
        if (c.withDouyin) req.saleDouyinVerifySelectedVoucherCoupon = QList{douyin};
        const OrderConfirmInterface answer = confirm(req);
        ASSERT_EQ(answer.code, 0) << answer.msg.toStdString();
        const OrderConfirmModel& d = *answer.data;
        EXPECT_DOUBLE_EQ(d.saleMeituanVerifyVoucherCoupon.totalDiscountPrice, c.meituanOff);
        ASSERT_EQ(d.saleMeituanVerifyVoucherCoupon.couponInfo.size(), c.meituan.size());
        if (!c.meituan.isEmpty()) {
            EXPECT_EQ(d.saleMeituanVerifyVoucherCoupon.couponInfo[0].code, u"MT20241219002"_s);
            EXPECT_EQ(d.saleMeituanVerifyVoucherCoupon.couponInfo[0].num, c.meituan[0].num);
            EXPECT_DOUBLE_EQ(d.saleMeituanVerifyVoucherCoupon.couponInfo[0].discountPrice, c.meituanOff);
        }
        EXPECT_DOUBLE_EQ(d.saleDouyinVoucherVerifyInfo.discountPrice, c.douyinOff);
        EXPECT_EQ(d.saleDouyinVoucherVerifyInfo.selectedCouponInfo.value_or(QList<AssistantSaleDouyinVerifyReqSelectedCouponInfo>{}).size(), c.withDouyin ? 1 : 0);
        EXPECT_DOUBLE_EQ(d.price.payPrice, c.payPrice);
        EXPECT_DOUBLE_EQ(d.price.subPrice, c.payPrice);
    }

    // One Meituan voucher and the 4 left in cash.
    OrderConfirmReq req = OrderConfirmReq::initial();
    req.saleMeituanVerifySelectedVoucherCoupon = QList{meituan(1)};
    OrderSubmitRequest body = inCash(req, 4.0, 0.0);
    const auto submitted = submit(body);
    ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
    const Json& order = *store->findOrder(submitted.data->orderId);
    EXPECT_DOUBLE_EQ(order[u"shouldPrice"].toReal(), 4);
    EXPECT_DOUBLE_EQ(order[u"discountPrice"].toReal(), 20);
    EXPECT_DOUBLE_EQ(order[u"saleMeituanVoucherVerifyInfo"][u"discountPrice"].toReal(), 20);
    ASSERT_EQ(order[u"saleMeituanVoucherVerifyInfo"][u"meituanVerifyCouponInfo"].size(), 1);
    EXPECT_EQ(order[u"saleMeituanVoucherVerifyInfo"][u"meituanVerifyCouponInfo"].at(0)[u"title"].toString(), u"美团20元代金券"_s);
    EXPECT_DOUBLE_EQ(order[u"saleDouyinVoucherVerifyInfo"][u"discountPrice"].toReal(), 0);
    // Its customer paid 18 for the voucher: revenue; the 2 more it took off a discount.
    const demo::FinLedger ledger = demo::finLedger(*store, kNow.date(), kNow.date());
    const auto tender = ledger.tenders.find(demo::kMeituanVoucherPayType);
    ASSERT_NE(tender, ledger.tenders.end());
    EXPECT_DOUBLE_EQ(tender->second.pay, 18);
    EXPECT_DOUBLE_EQ(ledger.groupBuyDiscount.at(demo::kMeituanVoucherPayType), 2);
}

TEST_F(DemoSaleTest, a_member_confirm_takes_the_coupons_and_points_the_request_names) {
    add(addRequest(6, 60, 2, u"md5-mango"_s));  // 18.00, 16.00 for members
    add(addRequest(1, 10, 1, u"md5-tea"_s));    // 12.00 for all
    struct Case {
        const char* name;
        qint64 couponId;
        QList<qint64> couponIds;
        std::optional<qint64> points;  // nullopt: none asked
        double couponOff;
        qint64 pointsUsed;
        double payPrice;
    };
    const Case cases[] = {
        {"nothing asked", 0, {}, std::nullopt, 0, 0, 44.0},
        {"money off from 30", 7001, {}, std::nullopt, 5.0, 0, 39.0},
        {"90 %", 7002, {}, std::nullopt, 4.4, 0, 39.6},
        {"two that do not stack: the first alone", 0, {7002, 7001}, std::nullopt, 4.4, 0, 39.6},
        {"a coupon the member does not have", 9999, {}, std::nullopt, 0, 0, 44.0},
        {"500 points", 0, {}, 500, 0, 500, 39.0},
        {"more points than she has, after a coupon", 7001, {}, 99999, 5.0, 1500, 24.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderConfirmReq req = OrderConfirmReq::initial();
        req.memberId = kMember;
        req.couponId = c.couponId;
        req.couponIds = c.couponIds;
        req.usedCredit = c.points.has_value();
        req.usedCreditVal = c.points.value_or(0);
        const OrderConfirmInterface answer = confirm(req);
        ASSERT_EQ(answer.code, 0) << answer.msg.toStdString();
        const OrderConfirmModel& d = *answer.data;
        EXPECT_DOUBLE_EQ(d.memberGoodsPriceInfo.discountPrice, 4.0);
        EXPECT_EQ(d.couponList.size(), 2);
        EXPECT_DOUBLE_EQ(d.couponDiscount.discountPrice, c.couponOff);
        EXPECT_EQ(d.couponDiscount.joinDiscount, c.couponOff > 0);
        if (c.couponOff > 0) {
            EXPECT_EQ(d.couponDiscount.discountId, c.couponId > 0 ? c.couponId : c.couponIds.front());
        }
        EXPECT_TRUE(d.creditData.creditOpen && d.creditData.canUse);
        EXPECT_EQ(d.creditData.credit, 1500);
        EXPECT_EQ(d.creditData.usedCreditVal, c.pointsUsed);
        EXPECT_DOUBLE_EQ(d.creditData.usedCreditDiscountPrice, double(c.pointsUsed) / 100);
        EXPECT_DOUBLE_EQ(d.price.payPrice, c.payPrice);
    }
}

// The balance's name and why it cannot pay are the back-end's words: in the
// language the terminal asks for.
TEST_F(DemoSaleTest, a_confirm_names_the_balance_and_why_it_cannot_pay_in_the_language_asked) {
    addTwoTeas();
    const struct {
        AppLocale locale;
        qint64 memberId;
        const char16_t* text;
        const char16_t* reason;
    } cases[] = {
        {AppLocale::zh, kMember, u"余额", u""},
        {AppLocale::zh, 0, u"余额", u"余额不足"},
        {AppLocale::en, kMember, u"Balance", u""},
        {AppLocale::en, 0, u"Balance", u"Not enough balance"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale == AppLocale::en ? "en" : "zh") + (c.memberId ? " member" : " guest"));
        LocaleSettings::instance().setLocale(c.locale);
        OrderConfirmReq req = OrderConfirmReq::initial();
        req.memberId = c.memberId;
        const OrderConfirmInterface answer = confirm(req);
        ASSERT_EQ(answer.code, 0) << answer.msg.toStdString();
        EXPECT_EQ(answer.data->balanceData.text, QString::fromUtf16(c.text));
        EXPECT_EQ(answer.data->balanceData.reason, QString::fromUtf16(c.reason));
    }
    LocaleSettings::instance().setLocale(AppLocale::zh);
}

TEST_F(DemoSaleTest, a_member_sale_charges_balance_and_points_once_and_a_cancelled_one_gives_them_back) {
    add(addRequest(6, 60, 2, u"md5-mango"_s));
    add(addRequest(1, 10, 1, u"md5-tea"_s));  // 44.00 for the member
    OrderConfirmReq req = OrderConfirmReq::initial();
    req.memberId = kMember;
    req.couponId = 7001;
    req.usedCredit = true;
    req.usedCreditVal = 500;
    ASSERT_DOUBLE_EQ(confirm(req).data->price.payPrice, 34.0);
    OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(req);
    body.balanceDiscount = true;
    body.usedBalanceVal = 34.0;
    const auto submitted = submit(body);
    ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
    EXPECT_TRUE(submitted.data->payFinish);
    EXPECT_EQ(balanceAndPoints(*store, kMember), (std::pair{166.0, qint64(1000)}));
    EXPECT_TRUE(payStatus(submitted.data->orderId).payFinish());
    EXPECT_EQ(balanceAndPoints(*store, kMember), (std::pair{166.0, qint64(1000)}));
    auto detail = await(test::envelopeOf(OrderApi().orderDetailGet(submitted.data->orderId, false)));
    ASSERT_TRUE(detail && detail->data);
    EXPECT_TRUE(detail->data->coupon.joinCoupon);
    EXPECT_DOUBLE_EQ(detail->data->coupon.coupon.discountPrice, 5.0);
    EXPECT_EQ(detail->data->credit.credit, 500);
    EXPECT_DOUBLE_EQ(detail->data->balance.balance, 34.0);
    EXPECT_DOUBLE_EQ(detail->data->payPrice, 0.0) << "the balance paid it all; the detail adds it for Paid";
    EXPECT_EQ(detail->data->memberInfo.id, kMember) << "the detail's customer line";
    EXPECT_FALSE(detail->data->memberInfo.mobile.isEmpty());

    // The coupon is used up with the sale: a confirm naming it again neither offers nor takes it.
    add(addRequest(1, 10, 1, u"md5-tea"_s));
    const OrderConfirmInterface small = confirm(req);
    ASSERT_EQ(small.code, 0);
    EXPECT_TRUE(small.data->couponNotList.isEmpty());
    for (const auto& c : small.data->couponList) EXPECT_NE(c.id, 7001);
    EXPECT_FALSE(small.data->couponDiscount.joinDiscount);
    EXPECT_DOUBLE_EQ(small.data->price.payPrice, 7.0);  // 12.00 less 500 points
    OrderSubmitRequest scan = OrderSubmitRequest::fromConfirmRequest(req);
    scan.wechatScanned = true;
    scan.wechatPrice = 7.0;
    const auto waiting = submit(scan);
    ASSERT_EQ(waiting.code, 0) << waiting.msg.toStdString();
    EXPECT_FALSE(waiting.data->payFinish);
    EXPECT_EQ(balanceAndPoints(*store, kMember), (std::pair{166.0, qint64(500)}));
    auto cancelled = answered(SettlementApi().orderCancel(AssistantOrderCancelReq::unpaidOrder(waiting.data->orderId)));
    ASSERT_TRUE(cancelled && cancelled->code == 0);
    EXPECT_EQ(balanceAndPoints(*store, kMember), (std::pair{166.0, qint64(1000)}));
}

// What a prepaid card may pay today, as the card lookup answers it for a
// 24.00 sale: the card of the number (any case), its balance while active
// and in its period, else nothing.
TEST_F(DemoSaleTest, a_prepaid_card_is_found_by_number_and_offers_what_it_may_pay) {
    struct Case {
        const char16_t* number;
        bool found;
        double available;
    };
    const Case cases[] = {{u"3F2A1B0C", true, 24.0}, {u"3f2a1b0c", true, 24.0}, {u"IC0002", true, 10.0},
                          {u"IC0003", true, 0.0} /* frozen */, {u"IC0004", true, 0.0} /* past its period */,
                          {u"NOPE", false, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.number).toStdString());
        auto r = answered(SettlementApi().icCardInfoSearch(QString::fromUtf16(c.number), 24.0));
        ASSERT_TRUE(r.ok());
        ASSERT_EQ(r->code, 0);
        ASSERT_TRUE(r->data);
        EXPECT_EQ(r->data->hasCard, c.found);
        if (c.found) {
            EXPECT_DOUBLE_EQ(r->data->cardData.availableDenom, c.available);
        }
    }
}

// A card that pays part of a sale is charged once at the submit, the rest
// in cash; one that pays the whole sale finishes it at once; a cancelled
// unpaid order gives the card its money back.
TEST_F(DemoSaleTest, a_prepaid_card_pays_its_part_of_a_sale_and_is_charged_once) {
    auto available = [this](const QString& number) {
        auto r = answered(SettlementApi().icCardInfoSearch(number, 1000.0));
        return r && r->data ? r->data->cardData.availableDenom : -1.0;
    };
    addTwoTeas();  // 24.00
    OrderConfirmReq req = OrderConfirmReq::initial();
    req.iccardId = 2;
    req.iccardPrice = 10.0;
    const OrderConfirmInterface priced = confirm(req);
    ASSERT_TRUE(priced.data && priced.data->iccardData);
    EXPECT_DOUBLE_EQ(priced.data->iccardData->usedDenom, 10.0);
    EXPECT_DOUBLE_EQ(priced.data->price.payPrice, 14.0);
    OrderSubmitRequest body = inCash(req, 14.0, 0.0);
    const auto submitted = submit(body);
    ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
    EXPECT_TRUE(submitted.data->payFinish);
    EXPECT_DOUBLE_EQ(available(u"IC0002"_s), 0.0);
    auto detail = await(test::envelopeOf(OrderApi().orderDetailGet(submitted.data->orderId, false)));
    ASSERT_TRUE(detail && detail->data);
    EXPECT_DOUBLE_EQ(detail->data->iccardInfo.price, 10.0);
    EXPECT_DOUBLE_EQ(detail->data->payPrice, 14.0) << "the detail adds the card to what the cash paid";

    // The empty card can pay nothing more: the same request now leaves the whole sale to pay.
    addTwoTeas();
    EXPECT_DOUBLE_EQ(confirm(req).data->price.payPrice, 24.0);

    req.iccardId = 1;
    req.iccardPrice = 24.0;
    OrderSubmitRequest whole = OrderSubmitRequest::fromConfirmRequest(req);
    const auto paid = submit(whole);
    ASSERT_EQ(paid.code, 0) << paid.msg.toStdString();
    EXPECT_TRUE(paid.data->payFinish);
    EXPECT_DOUBLE_EQ(available(u"3F2A1B0C"_s), 476.0);

    addTwoTeas();
    req.iccardPrice = 20.0;
    OrderSubmitRequest partly = OrderSubmitRequest::fromConfirmRequest(req);
    partly.wechatScanned = true;
    partly.wechatPrice = 4.0;
    const auto waiting = submit(partly);
    ASSERT_EQ(waiting.code, 0) << waiting.msg.toStdString();
    EXPECT_FALSE(waiting.data->payFinish);
    EXPECT_DOUBLE_EQ(available(u"3F2A1B0C"_s), 456.0);
    auto cancelled = answered(SettlementApi().orderCancel(AssistantOrderCancelReq::unpaidOrder(waiting.data->orderId)));
    ASSERT_TRUE(cancelled && cancelled->code == 0);
    EXPECT_DOUBLE_EQ(available(u"3F2A1B0C"_s), 476.0);
}

}  // namespace

namespace {

// A back-office call of the goods sale control, answered by the store's own rules.
Json backOffice(demo::DemoStore& store, const QString& path, const Json& body) {
    fixture::RecordedRequest r{.method = "POST", .path = path, .body = Json::write(body)};
    r.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/json")));
    auto reply = store.respond(r);
    return reply ? reply->body : Json();
}

}  // namespace

// A sale paid with a coupon of each platform lists each coupon it redeemed
// on its detail (the unit's amount off, what the customer paid the
// platform), and the day's group-buy reconciliation counts them at once.
TEST_F(DemoSaleTest, the_coupons_a_sale_redeemed_are_on_its_detail_and_in_the_group_buy_reconciliation) {
    add(addRequest(6, 60, 1, u"md5-mango"_s));  // 16.00 for members
    add(addRequest(1, 10, 1, u"md5-tea"_s));    // 12.00
    AssistantSaleMeituanVerifyReqSelectedCouponInfo meituan;
    meituan.code = u"MT20241219001"_s;
    meituan.md5 = u"md5-mango"_s;
    meituan.meituanCouponId = 6101;
    meituan.title = u"美团招牌奶茶套餐"_s;  // a code the store knows: 22.90 for two units
    TiktokVerifySelectedCoupon douyin;
    douyin.md5 = u"md5-tea"_s;
    douyin.skuId = u"sku-1"_s;
    douyin.title = u"奶茶券"_s;  // one it does not know: no price
    douyin.verifyToken = u"tok"_s;
    douyin.encryptedCode = u"enc-1"_s;
    OrderConfirmReq req = OrderConfirmReq::initial();
    req.memberId = kMember;
    req.saleMeituanVerifySelectedCoupon = QList{meituan};
    req.saleDouyinVerifySelectedCoupon = QList{douyin};
    OrderSubmitRequest body = inCash(req, 0.0, 0.0);
    const auto submitted = submit(body);
    ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
    auto order = await(test::envelopeOf(OrderApi().orderDetailGet(submitted.data->orderId, false)));
    ASSERT_TRUE(order && order->data);
    const auto& mt = order->data->saleMeituanVerifyInfo.meituanVerifyCouponInfo;
    ASSERT_EQ(mt.size(), 1);
    EXPECT_EQ(mt[0].title, meituan.title);
    EXPECT_EQ(mt[0].code, meituan.code);
    EXPECT_EQ(mt[0].md5, u"md5-mango"_s);
    EXPECT_DOUBLE_EQ(mt[0].discountPrice, 16.0);
    EXPECT_DOUBLE_EQ(mt[0].payAmount, 11.45);
    ASSERT_TRUE(order->data->saleDouyinVerifyInfo.douyinVerifyCouponInfo);
    const auto& dy = *order->data->saleDouyinVerifyInfo.douyinVerifyCouponInfo;
    ASSERT_EQ(dy.size(), 1);
    EXPECT_EQ(dy[0].title, douyin.title);
    EXPECT_DOUBLE_EQ(dy[0].discountPrice.value_or(-1), 12.0);
    EXPECT_DOUBLE_EQ(dy[0].payAmount.value_or(-1), 0.0);

    const Json bill = backOffice(*store, u"api/store/v1/assistant/data/assistantVerifyCouponBill"_s,
                                 Json::object({{"startTime", "2026-12-18"}, {"endTime", "2026-12-18"}, {"orderChannel", -1},
                                               {"orderType", -1}, {"thirdparty", -1}, {"storeId", Json::array({1})}}));
    ASSERT_EQ(bill[u"code"].toInt(), 0) << bill[u"msg"].toString().toStdString();
    QMap<QString, std::pair<qint64, double>> rows;  // sheets, offset
    for (const Json& row : bill[u"data"][u"list"].toArray())
        rows[row[u"couponName"].toString()] = {row[u"verifySheetNum"].toInt(), row[u"orderDiscountPrice"].toReal()};
    EXPECT_EQ(rows, (QMap<QString, std::pair<qint64, double>>{{meituan.title, {1, 16.0}}, {douyin.title, {1, 12.0}}}));
    EXPECT_EQ(bill[u"data"][u"verifySheetNum"].toInt(), 2);
    EXPECT_DOUBLE_EQ(bill[u"data"][u"income"].toReal(), 11.45);
}

// A refund of a sale paid in part by the platforms gives back only what the
// customer paid the store: a line its set coupon paid offers nothing, and
// the lines the voucher paid a share of offer their share of the cash. The
// coupons stay with the platform; no tender of the store pays them back.
TEST_F(DemoSaleTest, a_refund_of_a_group_buy_sale_offers_only_what_was_paid_to_the_store) {
    add(addRequest(6, 60, 1, u"md5-mango"_s));  // 18.00, paid by the Meituan set coupon
    add(addRequest(1, 10, 2, u"md5-tea"_s));    // 24.00
    OrderConfirmReq req = OrderConfirmReq::initial();
    req.saleMeituanVerifySelectedCoupon = QList{meituanSetCoupon(u"MT20241219001"_s, u"md5-mango"_s, 6101, u"美团招牌奶茶套餐"_s)};
    req.saleMeituanVerifySelectedVoucherCoupon = QList{AssistantSaleMeituanVerifySelectedVoucherCouponInfo{
        .code = u"MT20241219002"_s, .meituanCouponId = 6102, .num = 1, .isOld = 0, .title = u"美团20元代金券"_s}};
    const auto submitted = submit(inCash(req, 4.0, 0.0));  // 42 − 18 − 20
    ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
    const qint64 orderId = submitted.data->orderId;
    ASSERT_DOUBLE_EQ((*store->findOrder(orderId))[u"shouldPrice"].toReal(), 4);
    auto info = await(test::envelopeOf(OrderApi().orderCanRefundInfoGet(orderId)));
    ASSERT_TRUE(info && info->code == 0 && info->data && info->data->refundGoods.size() == 2);
    qint64 mango = 0, tea = 0;
    for (const CanRefundGoods& g : info->data->refundGoods) (g.goodsName == u"杨枝甘露" ? mango : tea) = g.id;
    const auto calc = [&](const Json& body) {
        auto r = await(test::envelopeOf(OrderApi().orderRefundDataCalc(body)));
        EXPECT_TRUE(r && r->code == 0 && r->data);
        return r && r->data ? *r->data : OrderRefundDataCalcModel{};
    };
    const auto lineOffer = [](const OrderRefundDataCalcModel& c, qint64 id) {
        for (const CalcRefundGoods& g : c.refundGoodsData)
            if (g.orderGoodsId == id) return g.refundPrice;
        return -1.0;
    };
    const auto itemBody = [&](qint64 mangos, qint64 teas) {
        return Json::object({{"orderId", orderId}, {"refundType", 1}, {"refundChannel", 5}, {"orderPrint", false},
                             {"isShop", 0}, {"refundReason", ""},
                             {"refundData", Json::array({Json::object({{"orderGoodsId", mango}, {"refundTotal", mangos}, {"weightValue", 0.0}}),
                                                         Json::object({{"orderGoodsId", tea}, {"refundTotal", teas}, {"weightValue", 0.0}})})}});
    };
    const auto partBody = [&](qint64 line) {
        return Json::object({{"orderId", orderId}, {"refundReason", ""}, {"isShop", 0}, {"partRefund", true},
                             {"partRefundGoods", Json::array({Json::object({{"orderGoodsId", line}})})}, {"partRefundType", 1},
                             {"orderPrint", true}});
    };
    const struct {
        const char* what;
        Json body;
        double price, mangoOffer, teaOffer;
    } cases[] = {
        {"every unit: the cash paid", itemBody(1, 2), 4, 0, 4},
        {"one tea: half the teas' cash", itemBody(0, 1), 2, -1, 2},
        {"the coupon's goods: nothing", itemBody(1, 0), 0, 0, -1},
        {"the teas' line, in part", partBody(tea), 4, 0, 4},
        {"the coupon's line, in part", partBody(mango), 0, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const OrderRefundDataCalcModel offer = calc(c.body);
        EXPECT_DOUBLE_EQ(offer.refundPrice, c.price);
        EXPECT_DOUBLE_EQ(offer.refundCash, c.price);
        EXPECT_DOUBLE_EQ(offer.canRefundCashPrice, 4);
        EXPECT_DOUBLE_EQ(offer.refundablePrice, 4);
        EXPECT_DOUBLE_EQ(offer.payPrice, 4);
        EXPECT_DOUBLE_EQ(lineOffer(offer, mango), c.mangoOffer);
        EXPECT_DOUBLE_EQ(lineOffer(offer, tea), c.teaOffer);
        ASSERT_EQ(offer.refundDetails.size(), 1);
        EXPECT_DOUBLE_EQ(offer.refundDetails[0].payPrice, 4);
    }
    // The coupon's goods alone: nothing to give back, nothing taken.
    EXPECT_NE(await(test::envelopeOf(OrderApi().orderRefundSubmit(itemBody(1, 0))))->code, 0);
    // One tea refunded: 2 in cash, and the other offers the 2 left.
    ASSERT_EQ(await(test::envelopeOf(OrderApi().orderRefundSubmit(itemBody(0, 1))))->code, 0);
    auto detail = await(test::envelopeOf(OrderApi().orderDetailGet(orderId, true)));
    ASSERT_TRUE(detail && detail->data);
    EXPECT_DOUBLE_EQ(detail->data->refundPriceInfo.refundPrice, 2);
    EXPECT_DOUBLE_EQ(detail->data->refundPriceInfo.cashPrice, 2);
    const OrderRefundDataCalcModel rest = calc(itemBody(1, 1));
    EXPECT_DOUBLE_EQ(rest.refundPrice, 2);
    EXPECT_DOUBLE_EQ(rest.refundCash, 2);
    EXPECT_DOUBLE_EQ(rest.canRefundCashPrice, 2);
}

// What the goods sale control changes is what the menu of that channel
// answers and what its cart is priced at; the other channel keeps its own.
TEST_F(DemoSaleTest, the_menu_sells_the_store_price_the_sold_off_spec_and_the_goods_off_sale_of_the_control) {
    QSignalSpy changed(store.get(), &demo::DemoStore::goodsChanged);
    // Mango pomelo sago at 17.50 on pickup; the medium americano sold off today; jasmine milk green off sale.
    EXPECT_EQ(backOffice(*store, u"api/goods/v1/store/goods/set-price"_s, Json::parse(R"({"data": {"channel": 0, "goodsId": 6,
                  "openStorePrice": 1, "storeId": 2001, "storeSpec": [{"name": "", "openStorePrice": 1, "price": 18.0, "priceGroup": -1.0,
                  "sellOff": 0, "specId": 60, "storePrice": 17.5}], "channels": [0]}})").value())[u"code"].toInt(), 0);
    EXPECT_EQ(backOffice(*store, u"api/goods/v1/store/goods/setSellOffNew"_s, Json::parse(R"({"storeId": 2001, "batchGoodsIds": ["8:81"],
                  "sellOff": 1, "channels": [0]})").value())[u"code"].toInt(), 0);
    EXPECT_EQ(backOffice(*store, u"api/goods/v1/store/goods/set-status"_s, Json::parse(R"({"storeId": 2001, "ids": [2], "status": 0,
                  "force": false, "channels": [0]})").value())[u"code"].toInt(), 0);
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed[0][0].value<QList<qint64>>(), QList<qint64>({6}));
    EXPECT_EQ(changed[1][0].value<QList<qint64>>(), QList<qint64>({8}));
    EXPECT_EQ(changed[2][0].value<QList<qint64>>(), QList<qint64>({2}));

    const struct {
        qint64 channel;
        double sagoPrice;
        bool mediumSoldOut;
        bool jasmineOnMenu;
    } cases[] = {{0, 17.5, true, false}, {2, 18.0, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel);
        auto list = answered(CheckstandApi().goodsAndCateListGet({{u"channel"_s, c.channel}, {u"name"_s, u""_s}, {u"memberId"_s, 0}}, false));
        ASSERT_TRUE(list.ok() && list->data);
        bool jasmine = false;
        for (const auto& tile : list->data->list) {
            if (tile.id == 6) {
                EXPECT_DOUBLE_EQ(tile.minPrice, c.sagoPrice);
            }
            jasmine = jasmine || tile.id == 2;
        }
        EXPECT_EQ(jasmine, c.jasmineOnMenu);
        // A push names the goods: the list of those goods only.
        auto pushed = answered(CheckstandApi().goodsAndCateListGet({{u"channel"_s, c.channel}, {u"goodsIds"_s, u"6,8"_s}}, false));
        ASSERT_TRUE(pushed.ok() && pushed->data);
        EXPECT_EQ(pushed->data->list.size(), 2);

        auto batch = answered(CheckstandApi().goodsDetailBatchGet(
            {{u"channel"_s, c.channel}, {u"goodsList"_s, Json::array({Json::object({{u"id"_s, 6}}), Json::object({{u"id"_s, 8}}),
                                                                     Json::object({{u"id"_s, 2}})})}}));
        ASSERT_TRUE(batch.ok() && batch->data);
        ASSERT_EQ(batch->data->goodsList.size(), 3);
        EXPECT_EQ(batch->data->goodsList[2].code == 0, c.jasmineOnMenu);
        for (const auto& entry : batch->data->goodsList) {
            if (entry.code != 0 || !entry.goods.spec) continue;
            for (const auto& spec : *entry.goods.spec) {
                if (spec.specId == 60) {
                    EXPECT_DOUBLE_EQ(spec.price, c.sagoPrice);
                }
                if (spec.specId == 81) {
                    EXPECT_EQ(spec.isSoldOut(), c.mediumSoldOut);
                }
                if (spec.specId == 82) {
                    EXPECT_FALSE(spec.isSoldOut());
                }
            }
        }
    }

    // The cart of the pickup menu is priced at the store price: two cups 35.00.
    Json::Object sago = addRequest(6, 60, 2, u"md5-sago"_s);
    add(sago);
    auto cart = answered(CheckstandApi().cartListPost({{u"channel"_s, 0}, {u"memberId"_s, 0}, {u"orderType"_s, 0}}));
    ASSERT_TRUE(cart.ok() && cart->data);
    EXPECT_DOUBLE_EQ(cart->data->totalPrice, 35.0);
}

// A goods with nothing left to sell is sold out on the menu: each of its
// specs sold off or its counted stock saved at 0 (an emptied box).
TEST_F(DemoSaleTest, a_goods_whose_every_spec_is_sold_off_or_out_of_stock_is_sold_out_on_the_menu) {
    auto stockOf = [&](qint64 specId, const char* stockType, const char* stock) {
        const QString body = u"{\"data\": {\"storeId\": 2001, \"goodsId\": 8, \"channel\": 0, \"channels\": [0], \"storeSpec\": "
                             u"[{\"specId\": "_s + QString::number(specId) + u", \"stock\": "_s + QLatin1String(stock) +
                             u", \"stockType\": "_s + QLatin1String(stockType) +
                             u", \"defaultStock\": 0, \"isFullOfNextDay\": 0, \"name\": \"\", \"sellOff\": 0, \"bookingDate\": \"\"}]}}"_s;
        return backOffice(*store, u"api/goods/v1/store/goods/set-stock"_s, Json::parse(body.toUtf8()).value())[u"code"].toInt();
    };
    auto tile = [&] {
        auto list = answered(CheckstandApi().goodsAndCateListGet({{u"channel"_s, 0}, {u"goodsIds"_s, u"8"_s}}, false));
        EXPECT_TRUE(list.ok() && list->data && list->data->list.size() == 1);
        return list.ok() && list->data && !list->data->list.isEmpty() ? list->data->list.first() : GoodsListStruct{};
    };
    ASSERT_EQ(backOffice(*store, u"api/goods/v1/store/goods/setSellOffNew"_s, Json::parse(R"({"storeId": 2001, "batchGoodsIds": ["8:81"],
                  "sellOff": 1, "channels": [0]})").value())[u"code"].toInt(), 0);
    EXPECT_FALSE(tile().isSoldOut()) << "two cups left";
    ASSERT_EQ(stockOf(82, "1", "0"), 0);
    EXPECT_FALSE(tile().isSoldOut()) << "the largest cup is not counted";
    ASSERT_EQ(stockOf(83, "1", "2"), 0);
    GoodsListStruct two = tile();
    EXPECT_FALSE(two.isSoldOut());
    EXPECT_DOUBLE_EQ(two.stock.toReal(), 2) << "what is left of the counted cups";
    ASSERT_EQ(stockOf(83, "1", "0"), 0);
    EXPECT_TRUE(tile().isSoldOut()) << "no cup left";
    EXPECT_EQ(tile().stock.toReal(), 0.0);
}

// A member's sale of two cups with a coupon, points and the balance: the
// refund of one cup gives the member back what its calc offered of the
// balance and of the points.
TEST_F(DemoSaleTest, a_refund_of_one_of_two_cups_gives_the_member_back_the_balance_and_points_it_offers) {
    add(addRequest(6, 60, 2, u"md5-mango"_s));
    OrderConfirmReq req = OrderConfirmReq::initial();
    req.memberId = kMember;
    req.couponId = 7001;
    req.usedCredit = true;
    req.usedCreditVal = 500;
    const double due = confirm(req).data->price.payPrice;
    OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(req);
    body.balanceDiscount = true;
    body.usedBalanceVal = due;
    const auto submitted = submit(body);
    ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
    const qint64 orderId = submitted.data->orderId;
    const auto [balanceBefore, pointsBefore] = balanceAndPoints(*store, kMember);

    auto info = await(test::envelopeOf(OrderApi().orderCanRefundInfoGet(orderId)));
    ASSERT_TRUE(info && info->data && !info->data->refundGoods.isEmpty());
    const Json refund = lineRefund(orderId, info->data->refundGoods[0].id, 1);
    auto offered = await(test::envelopeOf(OrderApi().orderRefundDataCalc(refund)));
    ASSERT_TRUE(offered && offered->code == 0 && offered->data);
    // 2 x 16.00 member price, less the 5.00 coupon and 500 points (5.00): 22.00 paid, a cup 11.00 and 250 points.
    EXPECT_DOUBLE_EQ(due, 22.0);
    EXPECT_EQ(offered->data->refundCredit, 250);
    EXPECT_DOUBLE_EQ(offered->data->refundBalance, 11.0);
    auto sent = await(test::envelopeOf(OrderApi().orderRefundSubmit(refund)));
    ASSERT_TRUE(sent && sent->code == 0) << (sent ? sent->msg.toStdString() : "");
    const auto [balanceAfter, pointsAfter] = balanceAndPoints(*store, kMember);
    EXPECT_EQ(pointsAfter - pointsBefore, offered->data->refundCredit);
    EXPECT_DOUBLE_EQ(Decimal::subt(balanceAfter, balanceBefore, 2), offered->data->refundBalance);
}

// A member coupon a sale used is used up: it leaves the member's unused
// coupons and the checkout's list, a confirm naming it again takes nothing
// off, and a refund of the whole sale gives back the money and the points,
// not the coupon. A sale cancelled unpaid gives its coupon back.
TEST_F(DemoSaleTest, a_member_coupon_a_sale_used_is_used_up_and_an_unpaid_cancel_gives_it_back) {
    const auto ownCoupons = [&] {
        QList<qint64> ids;
        for (const Json& c : (*store->findMember(kMember))[u"coupons"].toArray()) ids << c[u"id"].toInt();
        return ids;
    };
    const auto offered = [&](const OrderConfirmInterface& answer) {
        QList<qint64> ids;
        for (const auto& c : answer.data->couponList) ids << c.id;
        return ids;
    };
    ASSERT_EQ(ownCoupons(), (QList<qint64>{7001, 7002}));
    add(addRequest(6, 60, 2, u"md5-mango"_s));  // 32.00 for the member
    OrderConfirmReq req = OrderConfirmReq::initial();
    req.memberId = kMember;
    req.couponId = 7002;
    req.usedCredit = true;
    req.usedCreditVal = 100;
    const OrderConfirmInterface first = confirm(req);
    ASSERT_EQ(first.code, 0);
    EXPECT_EQ(first.data->couponDiscount.discountId, 7002);
    const auto submitted = submit(inCash(req, 50, Decimal::subt(50, first.data->price.payPrice, 2)));
    ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
    ASSERT_TRUE(submitted.data->payFinish);
    const qint64 orderId = submitted.data->orderId;
    EXPECT_EQ(ownCoupons(), (QList<qint64>{7001})) << "the 90 % coupon is used up";
    EXPECT_EQ((*store->findMember(kMember))[u"couponNum"].toInt(), 1);

    // The same coupon named again: not offered, nothing taken off.
    add(addRequest(6, 60, 2, u"md5-mango"_s));
    const OrderConfirmInterface again = confirm(req);
    ASSERT_EQ(again.code, 0);
    EXPECT_FALSE(offered(again).contains(7002));
    EXPECT_FALSE(again.data->couponDiscount.joinDiscount);
    EXPECT_DOUBLE_EQ(again.data->price.payPrice, 31.0) << "32.00 less 100 points";
    const auto [balance, points] = balanceAndPoints(*store, kMember);

    // The paid sale given back whole: its cash and its points, not its coupon.
    auto info = await(test::envelopeOf(OrderApi().orderCanRefundInfoGet(orderId)));
    ASSERT_TRUE(info && info->data && !info->data->refundGoods.isEmpty());
    const Json whole = lineRefund(orderId, info->data->refundGoods[0].id, 2);
    auto sent = await(test::envelopeOf(OrderApi().orderRefundSubmit(whole)));
    ASSERT_TRUE(sent && sent->code == 0) << (sent ? sent->msg.toStdString() : "");
    EXPECT_EQ(balanceAndPoints(*store, kMember), (std::pair{balance, points + 100}));
    EXPECT_EQ(ownCoupons(), (QList<qint64>{7001})) << "a refund does not give a used coupon back";

    // A sale with the other coupon, waiting for its scan and cancelled: the coupon is unused again.
    OrderConfirmReq other = req;
    other.couponId = 7001;
    other.usedCredit = false;
    other.usedCreditVal = 0;
    const OrderConfirmInterface withOther = confirm(other);
    ASSERT_EQ(withOther.code, 0);
    ASSERT_EQ(withOther.data->couponDiscount.discountId, 7001);
    OrderSubmitRequest scan = OrderSubmitRequest::fromConfirmRequest(other);
    scan.wechatScanned = true;
    scan.wechatPrice = withOther.data->price.payPrice;
    const auto waiting = submit(scan);
    ASSERT_EQ(waiting.code, 0) << waiting.msg.toStdString();
    EXPECT_TRUE(ownCoupons().isEmpty());
    auto cancelled = answered(SettlementApi().orderCancel(AssistantOrderCancelReq::unpaidOrder(waiting.data->orderId)));
    ASSERT_TRUE(cancelled && cancelled->code == 0);
    EXPECT_EQ(ownCoupons(), (QList<qint64>{7001}));
    EXPECT_TRUE(offered(confirm(other)).contains(7001));
}

// The receipt the store prints for an order, each line with its padding run together.
QStringList receiptOf(const Json& order) {
    const Json printers = Json::parse(R"([{"id": 1, "ipAddress": "127.0.0.1", "deviceLocation": 1, "type": 0,
      "paperType": 1, "status": 1, "printTypeLs": [{"name": "收银小票", "printNum": 1}]}])")
                              .value();
    const auto jobs = demo::saleJobs(order, Json::object({{u"cashierEquipmentId"_s, u"EQ-1"_s}}), printers, {});
    QStringList lines;
    if (jobs.isEmpty()) return lines;
    const Json items = Json::parse(jobs[0].body.toUtf8()).value();
    for (const Json& item : items.toArray()) lines << item[u"value"].toString().simplified();
    return lines;
}

// The amount at the end of a receipt line ("商品金额 ￥60.00" gives 60, "优惠 -￥2.00" gives -2).
double receiptAmount(const QString& line) {
    const QString last = line.section(u' ', -1);
    QString digits = last;
    digits.remove(u'￥');
    return digits.toDouble();
}

const PadCashStoreHandoverPreviewDetailPayListItem* shiftRow(const PadCashStoreHandoverPreviewDetailResp& d, const QString& name) {
    for (const auto& r : d.payList)
        if (r.name == name) return &r;
    return nullptr;
}

// A member's receipt adds up: its lines at what they sold for before any
// discount come to its goods amount, the member price, the coupon (named)
// and the points each have their line, and the goods amount less them is
// what was received.
TEST_F(DemoSaleTest, a_member_receipt_adds_up_with_a_line_for_the_member_price_the_coupon_and_the_points) {
    add(addRequest(6, 60, 2, u"md5-mango"_s));  // 2 x 18.00, 16.00 each for members
    add(addRequest(1, 10, 1, u"md5-tea"_s));    // 12.00
    OrderConfirmReq req = OrderConfirmReq::initial();
    req.memberId = kMember;
    req.couponId = 7001;
    req.usedCredit = true;
    req.usedCreditVal = 500;
    const double due = confirm(req).data->price.payPrice;
    const auto submitted = submit(inCash(req, 50, Decimal::subt(50, due, 2)));
    ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
    const Json& order = *store->findOrder(submitted.data->orderId);
    const QStringList receipt = receiptOf(order);
    const QString text = receipt.join(u'\n');
    // The goods lines stand between the head's rule and the next one.
    double lines = 0;
    int rules = 0;
    for (const QString& line : receipt) {
        if (!line.isEmpty() && line.count(u'-') == line.size()) {
            ++rules;
            continue;
        }
        if (rules == 1 && !line.startsWith(u"- ") && !line.startsWith(u"备注")) lines = Decimal::add(lines, receiptAmount(line), 2);
    }
    const double goods = order[u"goodsPrice"].toReal();
    EXPECT_TRUE(receipt.contains(u"商品金额 ￥%1"_s.arg(goods, 0, 'f', 2))) << text.toStdString();
    EXPECT_DOUBLE_EQ(lines, goods) << text.toStdString();
    const double member = order[u"memberPriceDiscountInfo"][u"discountPrice"].toReal();
    ASSERT_GT(member, 0);
    for (const QString& line : {u"会员价优惠 -￥%1"_s.arg(member, 0, 'f', 2), u"优惠券 -￥5.00"_s, u"满30减5元 -￥5.00"_s,
                                u"积分抵扣 (500积分) -￥5.00"_s, u"实收 ￥%1"_s.arg(due, 0, 'f', 2)})
        EXPECT_TRUE(receipt.contains(line)) << line.toStdString() << " not in\n" << text.toStdString();
    EXPECT_DOUBLE_EQ(Decimal::subt(goods, Decimal::add(Decimal::add(member, 5, 2), 5, 2), 2), due);
    EXPECT_FALSE(std::any_of(receipt.begin(), receipt.end(), [](const QString& l) { return l.startsWith(u"优惠 "); }))
        << "no discount is left unnamed: " << text.toStdString();
}

// A Meituan set coupon is one thing everywhere: the receipt names it under
// its platform with what it took off, and the hand-over books its revenue
// under the heading and amount the daily close and the reconciliation book
// it (what its customer paid the platform), beside the cash.
TEST_F(DemoSaleTest, a_meituan_set_coupon_is_named_on_the_receipt_and_booked_alike_by_the_hand_over_and_the_reports) {
    const PadCashStoreHandoverPreviewDetailResp before = shiftFigures();
    addTwoTeas();  // 24.00
    OrderConfirmReq req = OrderConfirmReq::initial();
    req.saleMeituanVerifySelectedCoupon = QList{meituanSetCoupon(u"MT20241219001"_s, u"md5-tea"_s, 6101, u"美团招牌奶茶套餐"_s)};
    const OrderConfirmInterface answer = confirm(req);
    ASSERT_EQ(answer.code, 0);
    const double due = answer.data->price.payPrice;
    const auto submitted = submit(inCash(req, due, 0));
    ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
    const Json& order = *store->findOrder(submitted.data->orderId);
    const double off = order[u"saleMeituanVerifyInfo"][u"discountPrice"].toReal();
    ASSERT_GT(off, 0);
    const QStringList receipt = receiptOf(order);
    const QString text = receipt.join(u'\n');
    for (const QString& line : {u"美团/点评团购 -￥%1"_s.arg(off, 0, 'f', 2), u"美团招牌奶茶套餐 -￥%1"_s.arg(off, 0, 'f', 2),
                                u"实收 ￥%1"_s.arg(due, 0, 'f', 2)})
        EXPECT_TRUE(receipt.contains(line)) << line.toStdString() << " not in\n" << text.toStdString();
    EXPECT_FALSE(std::any_of(receipt.begin(), receipt.end(), [](const QString& l) { return l.startsWith(u"优惠 "); })) << text.toStdString();

    // The daily close's revenue of the coupon, and the hand-over's row of it.
    const demo::FinLedger ledger = demo::finLedger(*store, kNow.date(), kNow.date());
    const auto tender = ledger.tenders.find(demo::kMeituanGroupPayType);
    ASSERT_NE(tender, ledger.tenders.end());
    const PadCashStoreHandoverPreviewDetailResp after = shiftFigures();
    const auto* row = shiftRow(after, tender->second.name);
    ASSERT_NE(row, nullptr) << "the hand-over books the coupon under " << tender->second.name.toStdString();
    EXPECT_EQ(row->name, u"美团/点评团购券"_s);
    EXPECT_DOUBLE_EQ(row->orderPrice, tender->second.pay);
    EXPECT_DOUBLE_EQ(row->allPrice, tender->second.pay);
    EXPECT_EQ(row->payNum, 1);
    const Json recon = backOffice(*store, u"api/brand/v1/finance/business-overview-pay-bill"_s,
                                  Json::object({{"balanceAndIccard", true}, {"date", Json::array({"2026-12-18", "2026-12-18"})},
                                                {"isBrand", false}, {"organizationIds", Json::array()}, {"storeIds", Json::array()},
                                                {"transactionType", -1}}));
    double reconciled = -1;
    for (const Json& r : recon[u"data"][u"payList"].toArray())
        if (r[u"name"].toString() == row->name) reconciled = r[u"orderPrice"].toReal();
    EXPECT_DOUBLE_EQ(reconciled, row->orderPrice) << Json::write(recon[u"data"][u"payList"]).toStdString();
    // The sales of the shift took it in as revenue.
    EXPECT_DOUBLE_EQ(Decimal::subt(after.orderTypeTotal.turnoverPrice, before.orderTypeTotal.turnoverPrice, 2),
                     Decimal::add(due, tender->second.pay, 2));
}

// An order paid by a code the checkout showed is paid by the channel the
// code was shown for: the pay call's type (2 WeChat, 8589934592 UnionPay,
// any other Alipay, as the dialog names it), the last one after a switch.
// The order, its receipt and the hand-over say that channel.
TEST_F(DemoSaleTest, an_order_paid_by_a_shown_code_is_recorded_by_the_codes_channel) {
    struct Case {
        QList<qint64> payTypes;  // the pay calls, the last the one paid
        QString key, receiptName, shiftName;
    } const cases[] = {
        {{2}, u"wechatPrice"_s, u"微信支付"_s, u"微信"_s},
        {{2, 8}, u"alipayPrice"_s, u"支付宝"_s, u"支付宝"_s},
        {{1}, u"alipayPrice"_s, u"支付宝"_s, u"支付宝"_s},
        {{8, 8589934592}, u"unionPrice"_s, u"云闪付"_s, u"云闪付"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        const PadCashStoreHandoverPreviewDetailResp before = shiftFigures();
        add(addRequest(1, 10, 1, u"md5-tea"_s));  // 12.00
        OrderConfirmReq req = OrderConfirmReq::initial();
        OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(req);
        body.wechatPrimaryScan = true;
        body.wechatPrice = 12.0;
        const auto submitted = submit(body);
        ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
        const qint64 orderId = submitted.data->orderId;
        for (qint64 type : c.payTypes) {
            auto pay = answered(SettlementApi().orderPay({{u"orderId"_s, orderId}, {u"payMethod"_s, 0}, {u"payType"_s, type}}));
            ASSERT_TRUE(pay && pay->code == 0);
        }
        bool paid = false;
        for (int i = 0; i < 5 && !paid; ++i) paid = payStatus(orderId).payFinish().value_or(false);
        ASSERT_TRUE(paid);
        const Json& order = *store->findOrder(orderId);
        for (const char16_t* key : {u"wechatPrice", u"alipayPrice", u"unionPrice"})
            EXPECT_DOUBLE_EQ(order[QStringView(key)].toReal(), c.key == QStringView(key) ? 12.0 : 0.0) << QString::fromUtf16(key).toStdString();
        EXPECT_TRUE(receiptOf(order).contains(c.receiptName + u" ￥12.00"_s)) << receiptOf(order).join(u'\n').toStdString();
        const PadCashStoreHandoverPreviewDetailResp after = shiftFigures();
        const auto* row = shiftRow(after, c.shiftName);
        ASSERT_NE(row, nullptr);
        const auto* was = shiftRow(before, c.shiftName);
        EXPECT_DOUBLE_EQ(Decimal::subt(row->orderPrice, was ? was->orderPrice : 0.0, 2), 12.0);
    }
}

// Hourly sales follow the store's clock: today's hours are the hours its
// orders were paid in, so those not yet begun are empty (at one in the
// morning only the first hour, where the seeded sales of the day lie, has
// any), earlier days are whole.
TEST(DemoHourlySales, todays_hours_not_yet_begun_have_no_sales) {
    const struct {
        QTime now;
        QString from;
        qint64 busyHours;  // slots with orders
        qint64 firstEmptyOpenHour;
    } cases[] = {{QTime(1, 0), u"2026-12-18"_s, 1, 9},
                 {QTime(12, 30), u"2026-12-18"_s, 2, 13},
                 {QTime(1, 0), u"2026-12-17"_s, 14, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now.toString().toStdString() + " from " + c.from.toStdString());
        fixture::FixtureBackend backend;
        demo::DemoStore store(backend, {.seedFolder = kelo::demo::seedDir(),
                                        .now = [at = c.now] { return QDateTime(QDate(2026, 12, 18), at); }});
        ASSERT_TRUE(store.install().ok());
        fixture::RecordedRequest r{.method = "POST", .path = u"api/store/v1/assistant/data/goodsTimeTurnover"_s,
                                   .body = Json::write(Json::object({{"date", Json::array({c.from, u"2026-12-18"_s})},
                                                                     {"orderChannel", -1}, {"orderType", -1}}))};
        const auto reply = store.respond(r);
        ASSERT_TRUE(reply);
        const Json& list = reply->body[u"data"][u"list"];
        ASSERT_EQ(list.size(), 24);
        qint64 busy = 0;
        for (const Json& slot : list.toArray()) busy += slot[u"orderNum"].toInt() > 0 ? 1 : 0;
        EXPECT_EQ(busy, c.busyHours);
        if (c.from == u"2026-12-18") {
            for (int h = c.now.hour() + 1; h < 24; ++h) EXPECT_EQ(list.toArray()[size_t(h)][u"orderNum"].toInt(), 0) << h;
        }
        if (c.firstEmptyOpenHour >= 0) {
            EXPECT_EQ(list.toArray()[size_t(c.firstEmptyOpenHour)][u"orderNum"].toInt(), 0);
            EXPECT_EQ(list.toArray()[size_t(c.firstEmptyOpenHour)][u"salesAmount"].toReal(), 0.0);
        }
    }
}

// The table and area summary's total row is the sum of its rows, for every
// figure that adds up, and its unit prices come from those sums (a day
// before today without orders: its made-up tables; today's come from its
// orders, demo_finance_test).
TEST(DemoDeskTurnover, the_total_row_sums_its_rows) {
    fixture::FixtureBackend backend;
    demo::DemoStore store(backend, {.seedFolder = kelo::demo::seedDir(), .now = [] { return kNow; }});
    ASSERT_TRUE(store.install().ok());
    for (const qint64 dimension : {1, 2, 3}) {
        SCOPED_TRACE(dimension);
        fixture::RecordedRequest r{.method = "POST", .path = u"api/brand/v1/finance/area-desk-turnover-list"_s,
                                   .body = Json::write(Json::object({{"storeId", 1},
                                                                     {"time", Json::array({u"2026-12-10"_s, u"2026-12-10"_s})},
                                                                     {"deskIds", Json::array()}, {"page", 1}, {"pageSize", 100},
                                                                     {"dimension", dimension}, {"timeType", 3}}))};
        const auto reply = store.respond(r);
        ASSERT_TRUE(reply);
        const Json& data = reply->body[u"data"];
        ASSERT_FALSE(data[u"list"].toArray().empty());
        for (const char16_t* key : {u"standardDiningNum", u"diningNum", u"orderCount", u"turnover", u"orderPayPrice"}) {
            double sum = 0;
            for (const Json& row : data[u"list"].toArray()) sum += row[key].toReal();
            EXPECT_DOUBLE_EQ(data[u"total"][key].toReal(), sum) << QString::fromUtf16(key).toStdString();
        }
        const Json& total = data[u"total"];
        EXPECT_DOUBLE_EQ(total[u"beforeDiscountDiningUnitPrice"].toReal(),
                         std::round(total[u"turnover"].toReal() / total[u"diningNum"].toReal() * 100) / 100);
    }
}

// The goods report agrees with the overview: the cards' items are the
// table's, each row's rates are its share and the total row's are 100 %.
TEST(DemoGoodsSales, the_table_and_the_cards_count_the_same_items_and_the_rates_are_shares) {
    fixture::FixtureBackend backend;
    demo::DemoStore store(backend, {.seedFolder = kelo::demo::seedDir(), .now = [] { return kNow; }});
    ASSERT_TRUE(store.install().ok());
    auto post = [&](const QString& path, const Json& body) {
        fixture::RecordedRequest r{.method = "POST", .path = path, .body = Json::write(body)};
        const auto reply = store.respond(r);
        return reply ? reply->body[u"data"] : Json();
    };
    const Json overview = post(u"api/store/v1/assistant/data/goodsTurnoverData"_s,
                               Json::object({{"date", Json::array({u"2026-12-18"_s, u"2026-12-18"_s})},
                                             {"orderChannel", -1}, {"orderType", -1}}));
    const Json table = post(u"api/brand/v1/report/report-goods-sale-data-goods-comprehensive-aggregate"_s,
                            Json::parse(R"({"endTime": "2026-12-18", "goodsId": [], "isBrand": 0, "optionMarge": 1,
                                "orderChannel": [], "orderType": [], "page": 1, "pageSize": 100, "saleType": 0, "sort": "",
                                "sortType": 0, "startTime": "2026-12-18", "storeId": []})").value());
    ASSERT_FALSE(table[u"list"].toArray().empty());
    EXPECT_EQ(overview[u"sellCount"].toInt(), table[u"total"][u"saleNum"].toInt());
    double shares = 0;
    for (const Json& row : table[u"list"].toArray()) {
        EXPECT_NEAR(row[u"saleRate"].toReal(), 100.0 * row[u"saleNum"].toReal() / table[u"total"][u"saleNum"].toReal(), 0.005);
        shares += row[u"salePriceRate"].toReal();
    }
    EXPECT_NEAR(shares, 100.0, 0.5);
    EXPECT_DOUBLE_EQ(table[u"total"][u"saleRate"].toReal(), 100.0);
}

namespace {

// The seeded paid order that may be reversed: 多肉葡萄 x 2 at 16.00, paid 32.00 in cash.
constexpr qint64 kReversible = 70003;
constexpr qint64 kReversibleLine = kReversible * 100 + 1;
const QString kReversibleMd5 = u"5a1d6e0c3b9f4e27a8c1d2b3e4f50703"_s;

AssistantConfirmOrderOrderGoods finalLine(qint64 cartId, qint64 goodsId, qint64 specId, qint64 num, double price,
                                          const QString& md5) {
    AssistantConfirmOrderOrderGoods g;
    g.cartId = cartId;
    g.goodsId = goodsId;
    g.specId = specId;
    g.num = num;
    g.addCartPrice = price;
    g.goodsMd5 = md5;
    g.storeId = 2001;
    g.uuid = u"2001:%1:%2"_s.arg(goodsId).arg(specId);
    g.parentId = 0;
    return g;
}

}  // namespace

// A refund step without a return entry returns no dish but still gives the
// payment back: the reopened order is paid anew as it stands.
TEST_F(DemoSaleTest, a_reverse_checkouts_refund_without_returns_gives_the_payment_back_and_returns_no_dish) {
    OrderConfirmReq first = OrderConfirmReq::initial();
    first.reverseCheckoutOrder = true;
    first.reverseCheckoutOrderId = kReversible;
    ASSERT_EQ(confirm(first).code, 0);
    AssistantOrderCancelReq step;
    step.closeType = 10;
    step.id = kReversible;
    step.isPayment = false;
    step.memberId = 0;
    step.orderPrint = false;
    step.reverseCheckoutOrder = true;
    step.reverseCheckoutReason = u"重新结账"_s;
    step.reverseCheckoutOrderGoods = QList<AssistantOrderCancelReverseCheckoutOrderGoods>{};
    auto r = answered(SettlementApi().orderCancel(step));
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(r->code, 0) << r->msg.toStdString();
    const Json& reopened = *store->findOrder(kReversible);
    EXPECT_EQ(reopened[u"goods"].at(0)[u"refundTotal"].toInt(), 0) << "no dish returned";
    EXPECT_DOUBLE_EQ(reopened[u"refundPriceInfo"][u"refundPrice"].toReal(), 32.0) << "the payment given back";
    EXPECT_TRUE(reopened[u"isPaid"].toBool());
    EXPECT_NE(reopened[u"state"].toInt(), -10);
}

TEST_F(DemoSaleTest, a_reverse_checkout_prices_the_reopened_order_then_its_final_cart_and_replaces_the_order) {
    addTwoTeas();  // the counter's own cart: never part of a reverse checkout
    OrderConfirmReq first = OrderConfirmReq::initial();
    first.reverseCheckoutOrder = true;
    first.reverseCheckoutOrderId = kReversible;
    const OrderConfirmInterface opened = confirm(first);
    ASSERT_EQ(opened.code, 0) << opened.msg.toStdString();
    ASSERT_TRUE(opened.data);
    ASSERT_EQ(opened.data->goods.size(), 1);
    const AssistantConfirmOrderGoods& paidLine = opened.data->goods.first();
    EXPECT_EQ(paidLine.name, u"多肉葡萄"_s);
    EXPECT_EQ(paidLine.total, 2);
    EXPECT_DOUBLE_EQ(paidLine.price, 16.0) << "at what was paid, not today's 19.00";
    EXPECT_EQ(paidLine.orderGoodsId, kReversibleLine);
    EXPECT_EQ(paidLine.md5, kReversibleMd5);
    EXPECT_DOUBLE_EQ(opened.data->price.payPrice, 32.0);
    ASSERT_EQ(opened.data->reverseCheckoutOrderPayInfo.size(), 1);
    EXPECT_DOUBLE_EQ(opened.data->reverseCheckoutOrderPayInfo.first().payPrice, 32.0);
    EXPECT_EQ(opened.data->reverseCheckoutOrderPayInfo.first().payTypeText, u"现金"_s);

    // The return step: refused whole for more than the line holds or a line
    // of another order; one cup returned gives the payment back and leaves
    // the order open and paid.
    auto returnStep = [](qint64 orderGoodsId, qint64 num) {
        AssistantOrderCancelReq step;
        step.closeType = 10;
        step.id = kReversible;
        step.isPayment = false;
        step.memberId = 0;
        step.orderPrint = false;
        step.reverseCheckoutOrder = true;
        step.reverseCheckoutReason = u"上错菜"_s;
        step.reverseCheckoutOrderGoods =
            QList<AssistantOrderCancelReverseCheckoutOrderGoods>{{.num = num, .orderGoodsId = orderGoodsId, .refundType = 2}};
        return step;
    };
    struct Refused {
        const char* name;
        qint64 orderGoodsId;
        qint64 num;
    };
    for (const Refused& c : {Refused{"three of two", kReversibleLine, 3}, Refused{"another order's line", 7000401, 1},
                             Refused{"none", kReversibleLine, 0}}) {
        SCOPED_TRACE(c.name);
        auto r = answered(SettlementApi().orderCancel(returnStep(c.orderGoodsId, c.num)));
        ASSERT_TRUE(r.ok());
        EXPECT_NE(r->code, 0);
    }
    EXPECT_EQ((*store->findOrder(kReversible))[u"goods"].at(0)[u"refundTotal"].toInt(), 0);
    auto returned = answered(SettlementApi().orderCancel(returnStep(kReversibleLine, 1)));
    ASSERT_TRUE(returned.ok());
    ASSERT_EQ(returned->code, 0) << returned->msg.toStdString();
    const Json& reopened = *store->findOrder(kReversible);
    EXPECT_EQ(reopened[u"goods"].at(0)[u"refundTotal"].toInt(), 1);
    EXPECT_TRUE(reopened[u"isPaid"].toBool());
    EXPECT_NE(reopened[u"state"].toInt(), -10);
    EXPECT_DOUBLE_EQ(reopened[u"refundPriceInfo"][u"refundPrice"].toReal(), 32.0);
    auto again = answered(SettlementApi().orderCancel(returnStep(kReversibleLine, 1)));
    ASSERT_TRUE(again.ok());
    EXPECT_NE(again->code, 0) << "one return step per reverse checkout";

    // The final cart: the cup kept at its paid price and an added tea at the menu's.
    OrderConfirmReq later = OrderConfirmReq::initial();
    later.reverseCheckoutOrder = true;
    later.orderGoods = QList{finalLine(1, 7, 70, 2, 16, kReversibleMd5)};
    EXPECT_EQ(confirm(later).code, demo::kReverseCountCode) << "only one cup is left of the paid line";
    later.orderGoods = QList{finalLine(1, 7, 70, 1, 16, kReversibleMd5), finalLine(3, 1, 10, 1, 0, u"md5-added"_s)};
    const OrderConfirmInterface priced = confirm(later);
    ASSERT_EQ(priced.code, 0) << priced.msg.toStdString();
    ASSERT_TRUE(priced.data);
    ASSERT_EQ(priced.data->goods.size(), 2);
    EXPECT_EQ(priced.data->goods.at(0).orderGoodsId, kReversibleLine);
    EXPECT_DOUBLE_EQ(priced.data->goods.at(1).price, 12.0);
    EXPECT_DOUBLE_EQ(priced.data->price.payPrice, 28.0);
    EXPECT_TRUE(priced.data->reverseCheckoutOrderPayInfo.isEmpty());

    // Paid in full in cash, the new order replaces the reopened one.
    OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(later);
    body.reverseCheckoutOrderId = kReversible;
    body.orderGoods = later.orderGoods;
    body.cash = true;
    body.cashPrice = 28.0;
    body.giveChangePrice = 0.0;
    const auto submitted = submit(body);
    ASSERT_EQ(submitted.code, 0) << submitted.msg.toStdString();
    ASSERT_TRUE(submitted.data && submitted.data->payFinish);
    const Json& closed = *store->findOrder(kReversible);
    EXPECT_EQ(closed[u"state"].toInt(), -10);
    EXPECT_EQ(closed[u"closeType"].toInt(), 11);
    EXPECT_EQ(closed[u"reverseCheckoutNewOrderId"].toInt(), submitted.data->orderId);
    const Json& replacement = *store->findOrder(submitted.data->orderId);
    EXPECT_DOUBLE_EQ(replacement[u"goodsPrice"].toReal(), 28.0);
    EXPECT_EQ(replacement[u"goods"].size(), 2u);
}

// A table's paid order checked out again: the first confirm names the order
// its fees are asked for by and its party size, and bills the fees it was
// charged; the fees the terminal sends back are priced over the final cart
// (two cups, 32.00) as the table's are; the fee set by the paid order has
// the charged fees chosen.
TEST_F(DemoSaleTest, a_tables_reverse_checkout_keeps_its_fees_and_prices_those_sent_back) {
    Json table = *store->findOrder(kReversible);
    table.remove(u"id"_s);
    table.remove(u"orderNo"_s);
    table.set(u"deskId"_s, 101);
    table.set(u"diningNum"_s, 3);
    table.set(u"serviceGoods"_s, Json::object({{u"serviceType0"_s, Json::object({{u"autoAddOrder"_s, 1}, {u"basePrice"_s, 5.0},
                                                                                 {u"cashierDiscount"_s, 0}, {u"creditDiscount"_s, 0},
                                                                                 {u"id"_s, 1}, {u"name"_s, u"服务费"_s},
                                                                                 {u"serviceDiscount"_s, 0}, {u"price"_s, 5.0},
                                                                                 {u"total"_s, 1}, {u"invalid"_s, false}})}}));
    const qint64 paidId = store->addOrder(table)[u"id"].toInt();
    OrderConfirmReq first = OrderConfirmReq::initial();
    first.reverseCheckoutOrder = true;
    first.reverseCheckoutOrderId = paidId;
    first.deskId = 101;
    const OrderConfirmInterface opened = confirm(first);
    ASSERT_EQ(opened.code, 0) << opened.msg.toStdString();
    ASSERT_TRUE(opened.data);
    EXPECT_EQ(opened.data->reverseAfterOrderId, paidId);
    EXPECT_EQ(opened.data->diningNum, 3);
    ASSERT_TRUE(opened.data->serviceGoodsList.serviceType0);
    EXPECT_DOUBLE_EQ(opened.data->serviceGoodsList.serviceType0->price, 5.0);
    EXPECT_DOUBLE_EQ(opened.data->price.payPrice, 37.0);

    const auto set = await(DeskConsoleApi().deskServiceFeeGet(paidId, std::nullopt));
    ASSERT_TRUE(set.taken() && set.taken()->data);
    const DeskServiceFeeResp fees = *set.taken()->data;
    ASSERT_TRUE(fees.serviceType0 && fees.serviceType1 && fees.serviceType2 && fees.serviceType3);
    EXPECT_TRUE(fees.serviceType0->join) << "charged";
    EXPECT_FALSE(fees.serviceType1->join);

    struct Case {
        const char* name;
        bool perOrder, perGuest, rate, minimum;
        double service;
    };
    const Case cases[] = {
        {"per order", true, false, false, false, 5.0},
        {"and per guest, three guests", true, true, false, false, 11.0},
        {"10 % of 32", false, false, true, false, 3.2},
        {"topped up to 100", false, false, false, true, 68.0},
        {"none", false, false, false, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssistantConfirmOrderServiceFeeNew sent;
        sent.serviceType0 = *fees.serviceType0;
        sent.serviceType0->join = c.perOrder;
        sent.serviceType1 = *fees.serviceType1;
        sent.serviceType1->join = c.perGuest;
        sent.serviceType2 = *fees.serviceType2;
        sent.serviceType2->join = c.rate;
        sent.serviceType3 = *fees.serviceType3;
        sent.serviceType3->join = c.minimum;
        OrderConfirmReq later = OrderConfirmReq::initial();
        later.reverseCheckoutOrder = true;
        later.deskId = 101;
        later.orderGoods = QList{finalLine(1, 7, 70, 2, 16, kReversibleMd5)};
        later.orderServiceFeeUseNew = true;
        later.reverseAfterOrderId = paidId;
        later.orderServiceFeeNew = sent;
        const OrderConfirmInterface priced = confirm(later);
        ASSERT_EQ(priced.code, 0) << priced.msg.toStdString();
        ASSERT_TRUE(priced.data);
        EXPECT_DOUBLE_EQ(priced.data->price.payPrice, 32.0 + c.service);
        EXPECT_EQ(bool(priced.data->serviceGoodsList.serviceType1), c.perGuest);
    }
}

// The add-on deal of the store 13833330003 offers one 葡式蛋挞 (goods 15,
// spec 150) at 3.00: a confirm prices a taken tart as an add-on line; a line
// the deal does not offer so is refused, and so is any add-on line in a
// store without the deal.
TEST_F(DemoSaleTest, an_add_on_line_is_priced_at_the_deal_and_one_it_does_not_offer_refused) {
    struct Case {
        const char* what;
        qint64 goodsId, specId, num;
        double unitPrice, price;
        bool priced;
    };
    const Case cases[] = {
        {"the deal's tart", 15, 150, 1, 3.0, 3.0, true},
        {"goods not offered", 13, 130, 1, 3.0, 3.0, false},
        {"another spec", 15, 151, 1, 3.0, 3.0, false},
        {"above the limit", 15, 150, 2, 3.0, 6.0, false},
        {"no units", 15, 150, 0, 3.0, 0.0, false},
        {"below the deal's price", 15, 150, 1, 1.0, 1.0, false},
        {"a price that is not the units'", 15, 150, 1, 3.0, 2.0, false},
    };
    auto login = answered(AccountApi().accountLogin(AccountApi::passwordLoginBody(u"13833330003"_s, u"pw123456"_s)));
    ASSERT_TRUE(login.ok() && login->code == 0);
    addTwoTeas();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrderConfirmReq req = OrderConfirmReq::initial();
        AppConfirmOrderAddExchangeGoods tart;
        tart.attrStruct = QList<AppConfirmOrderAddExchangeGoodsExtra>{};
        tart.ingredientStruct = QList<AppConfirmOrderAddExchangeGoodsExtra>{};
        tart.goodsId = c.goodsId;
        tart.specId = c.specId;
        tart.num = c.num;
        tart.unitPrice = c.unitPrice;
        tart.price = c.price;
        tart.type = 0;
        req.exchangeGoodsData = QList<AppConfirmOrderAddExchangeGoods>{tart};
        const OrderConfirmInterface answer = confirm(req);
        if (!c.priced) {
            EXPECT_EQ(answer.code, demo::kNoSuchExchangeCode) << answer.msg.toStdString();
            continue;
        }
        ASSERT_EQ(answer.code, 0) << answer.msg.toStdString();
        ASSERT_TRUE(answer.data);
        EXPECT_DOUBLE_EQ(answer.data->price.payPrice, 27.0);  // two teas and the tart
        const auto added = std::find_if(answer.data->goods.begin(), answer.data->goods.end(),
                                        [](const AssistantConfirmOrderGoods& g) { return g.isExchangeGoods == 1; });
        ASSERT_NE(added, answer.data->goods.end());
        EXPECT_EQ(added->goodsId, 15);
        EXPECT_DOUBLE_EQ(added->price, 3.0);
    }
    // The seed's store offers no deal: the tart is refused there.
    auto cashier = answered(AccountApi().accountLogin(AccountApi::passwordLoginBody(u"13800000000"_s, u"pw123456"_s)));
    ASSERT_TRUE(cashier.ok() && cashier->code == 0);
    OrderConfirmReq req = OrderConfirmReq::initial();
    AppConfirmOrderAddExchangeGoods tart;
    tart.goodsId = 15, tart.specId = 150, tart.num = 1, tart.unitPrice = 3.0, tart.price = 3.0, tart.type = 0;
    req.exchangeGoodsData = QList<AppConfirmOrderAddExchangeGoods>{tart};
    EXPECT_EQ(confirm(req).code, demo::kNoSuchExchangeCode);
}
