// The demo store's refunds through the app's own order API: the orders paid
// with points and shipping, with a deposit and with the store's own payment
// methods split a refund over what paid them (the cashier's edit of a
// tender kept), and a submitted refund becomes a refund record with its
// tenders, goods and fees, so the next refund offers only what is left.
#include "api_test_support.h"
#include "demo_cart_line.h"
#include "demo_store/demo_refunds.h"
#include "demo_store/demo_store.h"
#include "i18n/locale_settings.h"
#include "pages/account/api/handover_api.h"
#include "pages/checkstand/api/checkstand_api.h"
#include "support/outcome_envelope.h"
#include "pages/order/api/order_api.h"
#include "pages/settlement/apis/custom_pay_item.h"
#include "pages/settlement/apis/settlement_api.h"
#include "utils/decimal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>

using namespace kelo;
using namespace Qt::StringLiterals;

namespace demo_refund {

// The seeded orders (refund_records.json).
const QString kMall = u"202612180001000106"_s;     // 挂耳咖啡礼盒 30 + 2 随行杯 10, shipping 8, 500 points for 5, WeChat 53
const QString kDeposit = u"202612180001000107"_s;  // 28 + 4 × 3 + 2 × 6, cover charge 6; deposit 30, cash 28
const QString kCustom = u"202612180001000108"_s;   // 2 拿铁 15 + 三明治 25; 美团券 20, 员工餐卡 25, cash 10

class DemoRefundTest : public test::ApiTest {
protected:
    void SetUp() override {
        ApiTest::SetUp();
        store = std::make_unique<demo::DemoStore>(
            backend, demo::DemoStoreOptions{.seedFolder = kelo::demo::seedDir(),
                                            .now = [] { return QDateTime(QDate(2026, 12, 18), QTime(12, 0)); }});
        ASSERT_TRUE(store->install().ok());
    }
    qint64 idOf(const QString& orderNo) {
        for (Json* o : store->allOrders())
            if ((*o)[u"orderNo"].toString() == orderNo) return (*o)[u"id"].toInt();
        ADD_FAILURE() << "no order " << orderNo.toStdString();
        return 0;
    }
    OrderCanRefundInfoModel canRefund(qint64 orderId) {
        auto r = await(test::envelopeOf(OrderApi().orderCanRefundInfoGet(orderId)));
        EXPECT_TRUE(r.ok() && r->code == 0 && r->data);
        return r && r->data ? *r->data : OrderCanRefundInfoModel{};
    }
    // The full page's body: `units` of each line in the order of get-can-refund.
    Json fullBody(qint64 orderId, const QList<qint64>& units, const Json::Object& extra = {}) {
        Json lines = Json::array();
        const OrderCanRefundInfoModel info = canRefund(orderId);
        for (qsizetype i = 0; i < info.refundGoods.size(); ++i)
            lines.append(Json::object({{"orderGoodsId", info.refundGoods[i].id}, {"refundTotal", units.value(i, 0)}, {"weightValue", 0.0}}));
        Json body = Json::object({{"orderId", orderId}, {"refundData", lines}, {"refundType", 1}, {"refundReason", "顾客不想要了"},
                                  {"refundChannel", 5}, {"orderPrint", false}, {"refundDiyType", 0},
                                  {"isShop", idOf(kMall) == orderId ? 1 : 0}});
        for (const auto& [key, value] : extra) body.set(key, value);
        return body;
    }
    OrderRefundDataCalcModel calc(const Json& body) {
        auto r = await(test::envelopeOf(OrderApi().orderRefundDataCalc(body)));
        EXPECT_TRUE(r.ok() && r->code == 0 && r->data);
        return r && r->data ? *r->data : OrderRefundDataCalcModel{};
    }
    OrderRefundInfoModel records(qint64 orderId) {
        auto r = await(test::envelopeOf(OrderApi().orderRefundInfoGet(orderId)));
        EXPECT_TRUE(r.ok() && r->code == 0 && r->data) << (r ? r->msg.toStdString() : r.error().message.toStdString());
        return r && r->data ? *r->data : OrderRefundInfoModel{};
    }
    // The checkout of the bag, with the store's discount of the day (5 % off the whole order) or without.
    static OrderConfirmReq checkout(bool ninetyFivePercent) {
        OrderConfirmReq confirm = OrderConfirmReq::initial();
        if (!ninetyFivePercent) return confirm;
        AssistantCashierDiscountJoinOrder ninetyFive = AssistantCashierDiscountJoinOrder::none();
        ninetyFive.cashierDiscountId = 41;
        ninetyFive.discountType = 0;
        ninetyFive.discountValue = 9.5;
        confirm.cashierDiscountJoinOrder = ninetyFive;
        return confirm;
    }
    // The bag sold in cash, `cashPrice` paid, through the checkout `confirm`: the new order's id (0: not sold).
    qint64 soldInCash(const OrderConfirmReq& confirm, double cashPrice) {
        OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(confirm);
        body.cash = true;
        body.cashPrice = cashPrice;
        auto submitted = answered(SettlementApi().orderSubmitV2(body));
        EXPECT_TRUE(submitted.ok() && submitted->code == 0 && submitted->data) << (submitted ? submitted->msg.toStdString() : "");
        return submitted.ok() && submitted->code == 0 && submitted->data ? submitted->data->orderId : 0;
    }
    // The data of the store's answer to a POST of `body`, which it takes.
    Json posted(const QString& path, const Json& body) {
        fixture::RecordedRequest r;
        r.method = "POST";
        r.path = path;
        r.body = Json::write(body);
        const auto reply = store->respond(r);
        EXPECT_TRUE(reply && reply->body[u"code"].toInt() == 0) << path.toStdString();
        return reply ? reply->body[u"data"] : Json();
    }
    static double customOf(const OrderRefundDataCalcModel& c, qint64 type) {
        for (const CustomPayItem& i : c.refundCustomPayData.value_or(QList<CustomPayItem>{}))
            if (i.customPayType == type) return i.customPayPrice;
        return -1;
    }
    std::unique_ptr<demo::DemoStore> store;
};

TEST_F(DemoRefundTest, each_kind_of_order_splits_a_refund_over_what_paid_it) {
    struct Case {
        const char* what;
        const QString& order;
        QList<qint64> units;
        Json::Object edit;  // the cashier's correction of a tender
        double price, wechat, cash, deposit, customA, customB, creditPrice;
        qint64 credit;
    } cases[] = {
        {"the whole mall order: its shipping and all its points", kMall, {1, 2}, {}, 53, 53, 0, 0, -1, -1, 5, 500},
        {"one cup of it: its share of the points", kMall, {0, 1}, {}, 9, 9, 0, 0, -1, -1, 1, 100},
        {"the whole table order: its cover charge, cash before the deposit", kDeposit, {1, 4, 2}, {}, 58, 0, 28, 30, -1, -1, 0, 0},
        {"the chicken with 10 of it on the deposit", kDeposit, {1, 0, 0},
         {{"refundReserveDeskDepositDeductPrice", 10.0}, {"refundDiyType", 3}}, 28, 0, 18, 10, -1, -1, 0, 0},
        {"the whole custom-paid order", kCustom, {2, 1}, {}, 55, 0, 10, 0, 20, 25, 0, 0},
        {"two lattes with 15 on the staff card", kCustom, {2, 0},
         {{"refundCustomPayData", Json::array({Json::object({{"customPayType", 100002}, {"refundCustomPayPrice", 15.0}})})},
          {"refundDiyType", 1}},
         30, 0, 10, 0, 5, 15, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OrderRefundDataCalcModel r = calc(fullBody(idOf(c.order), c.units, c.edit));
        EXPECT_DOUBLE_EQ(r.refundPrice, c.price);
        EXPECT_DOUBLE_EQ(r.refundWechat, c.wechat);
        EXPECT_DOUBLE_EQ(r.refundCash, c.cash);
        EXPECT_DOUBLE_EQ(r.refundReserveDeskDepositDeduct, c.deposit);
        EXPECT_DOUBLE_EQ(customOf(r, 100001), c.customA);
        EXPECT_DOUBLE_EQ(customOf(r, 100002), c.customB);
        EXPECT_DOUBLE_EQ(r.refundCreditPrice, c.creditPrice);
        EXPECT_EQ(r.refundCredit, c.credit);
    }
}

// The brand's refund reasons and their prompt come in the terminal's language.
TEST_F(DemoRefundTest, the_refund_reasons_and_their_prompt_read_in_the_language_asked) {
    const qint64 order = idOf(kDeposit);
    const OrderCanRefundInfoModel zh = canRefund(order);
    EXPECT_EQ(zh.refundRemark, (QStringList{u"菜品质量问题"_s, u"顾客不想要了"_s, u"上错菜"_s, u"出餐太慢"_s}));
    EXPECT_EQ(zh.refundRemarkDefault, u"请选择或填写退款原因"_s);
    LocaleSettings::instance().setLocale(AppLocale::en);
    const OrderCanRefundInfoModel en = canRefund(order);
    LocaleSettings::instance().setLocale(AppLocale::zh);
    EXPECT_EQ(en.refundRemark, (QStringList{u"Food quality"_s, u"Changed mind"_s, u"Wrong dish"_s, u"Too slow"_s}));
    EXPECT_EQ(en.refundRemarkDefault, u"Choose or enter a refund reason"_s);
    // Only the words change: the goods offered are the same.
    EXPECT_EQ(en.refundGoods.size(), zh.refundGoods.size());
}

TEST_F(DemoRefundTest, a_submitted_refund_becomes_a_record_and_the_next_offers_only_what_is_left) {
    const qint64 mall = idOf(kMall);
    // One cup through the mall's path.
    auto sent = await(test::envelopeOf(OrderApi().orderRefundSubmit(fullBody(mall, {0, 1}))));
    ASSERT_TRUE(sent.ok());
    ASSERT_EQ(sent->code, 0) << sent->msg.toStdString();
    ASSERT_EQ(backend.requestsTo(u"api/application/v1/shop/submit-refund-data").size(), 1);
    OrderRefundInfoModel info = records(mall);
    ASSERT_EQ(info.refundDetail.size(), 1);
    const BrandOrderRefundDetailsNewItem& record = info.refundDetail[0];
    EXPECT_EQ(record.allRefund, 0);
    EXPECT_EQ(record.refundType, 1);
    EXPECT_EQ(record.refundChannelText, u"收银台"_s);
    EXPECT_EQ(record.refundReason, u"顾客不想要了"_s);
    EXPECT_FALSE(record.refundNo.isEmpty());
    ASSERT_EQ(record.refundGoods.size(), 1);
    EXPECT_EQ(record.refundGoods[0].goodsName, u"随行杯"_s);
    EXPECT_EQ(record.refundGoods[0].refundTotal, 1);
    EXPECT_DOUBLE_EQ(record.refundGoods[0].refundPrice, 9);
    EXPECT_DOUBLE_EQ(record.refundPrice.refundWechatPrice, 9);
    EXPECT_DOUBLE_EQ(record.refundPrice.refundPayPrice, 9);
    EXPECT_DOUBLE_EQ(info.refundWechat, 9);
    EXPECT_DOUBLE_EQ(info.refundPrice, 9);
    EXPECT_EQ(info.refundGoodsTotal, 1);
    ASSERT_EQ(info.goods.size(), 2);
    EXPECT_EQ(info.goods[1].refundTotal, 1);

    // The rest: the other cup, the gift box, the shipping and the points left.
    EXPECT_EQ(canRefund(mall).refundGoods[1].refundNum, 1);
    const OrderRefundDataCalcModel rest = calc(fullBody(mall, {1, 1}));
    EXPECT_DOUBLE_EQ(rest.refundPrice, 44);
    EXPECT_DOUBLE_EQ(rest.refundCreditPrice, 4);
    EXPECT_EQ(rest.refundCredit, 400);
    ASSERT_EQ(await(test::envelopeOf(OrderApi().orderRefundSubmit(fullBody(mall, {1, 1}))))->code, 0);
    info = records(mall);
    ASSERT_EQ(info.refundDetail.size(), 2);
    EXPECT_DOUBLE_EQ(info.refundDetail[1].refundPrice.refundPayDeliveryPrice, 8);
    EXPECT_DOUBLE_EQ(info.refundDelivery, 8);
    EXPECT_DOUBLE_EQ(info.refundWechat, 53);
    // Nothing is left: a further refund is refused.
    auto again = await(test::envelopeOf(OrderApi().orderRefundSubmit(fullBody(mall, {0, 0}))));
    ASSERT_TRUE(again.ok());
    EXPECT_NE(again->code, 0);
}

TEST_F(DemoRefundTest, a_partial_refund_of_the_cover_charge_and_of_a_custom_tender_is_recorded_as_typed) {
    const qint64 table = idOf(kDeposit);
    const OrderCanRefundInfoModel info = canRefund(table);
    ASSERT_EQ(info.refundServiceFee.size(), 1);
    const qint64 fee = info.refundServiceFee[0].orderGoodsId;
    // The partial calc offers each line at what is left of it.
    const OrderRefundDataCalcModel offer =
        calc(Json::object({{"orderId", table}, {"refundReason", ""}, {"isShop", 0}, {"partRefund", true},
                           {"partRefundType", 1}, {"orderPrint", true},
                           {"partRefundGoods", Json::array({Json::object({{"orderGoodsId", fee}})})}}));
    EXPECT_DOUBLE_EQ(offer.refundPrice, 6);
    bool offered = false;
    for (const CalcRefundGoods& g : offer.refundGoodsData) offered = offered || (g.orderGoodsId == fee && g.refundPrice == 6);
    EXPECT_TRUE(offered);
    RefundPartialSubmitReq req;
    req.orderId = table;
    req.partRefundType = 1;
    req.refundCashPrice = 6;
    req.refundData << RefundPartialGoodsData{.orderGoodsId = fee};
    req.refundReason = u"少收餐位"_s;
    ASSERT_EQ(await(test::envelopeOf(OrderApi().orderPartialRefundSubmit(req)))->code, 0);
    const OrderRefundInfoModel done = records(table);
    ASSERT_EQ(done.refundDetail.size(), 1);
    EXPECT_EQ(done.refundDetail[0].refundType, 3);
    EXPECT_EQ(done.refundDetail[0].refundPartType, 1);
    ASSERT_EQ(done.refundDetail[0].serviceFee.size(), 1);
    EXPECT_EQ(done.refundDetail[0].serviceFee[0].name, u"餐位费"_s);
    EXPECT_DOUBLE_EQ(done.refundDetail[0].refundPrice.refundCashPrice, 6);
    ASSERT_EQ(done.serviceFee.size(), 1);
    EXPECT_DOUBLE_EQ(done.serviceFee[0].refundPrice, 6);
    EXPECT_DOUBLE_EQ(canRefund(table).refundServiceFee[0].refundPrice, 6);

    // A custom amount on the staff card of the custom-paid order.
    RefundPartialSubmitReq custom;
    custom.orderId = idOf(kCustom);
    custom.partRefundType = 0;
    custom.refundCustomPrice = 12.5;
    custom.refundCustomPayData << RefundCustomPayItem{.customPayType = 100002, .payTypeText = u"员工餐卡"_s,
                                                      .refundCustomPayPrice = 12.5};
    ASSERT_EQ(await(test::envelopeOf(OrderApi().orderPartialRefundSubmit(custom)))->code, 0);
    const OrderRefundInfoModel paid = records(custom.orderId);
    ASSERT_EQ(paid.refundDetail.size(), 1);
    const auto& data = paid.refundDetail[0].refundPrice.refundCustomData;
    ASSERT_TRUE(data && data->size() == 1);
    EXPECT_EQ((*data)[0].refundCustomType, u"员工餐卡"_s);
    EXPECT_DOUBLE_EQ((*data)[0].refundCustomPrice, 12.5);
    ASSERT_TRUE(paid.refundCustomData && paid.refundCustomData->size() == 1);
    EXPECT_EQ((*paid.refundCustomData)[0].customPayName, u"员工餐卡"_s);
    EXPECT_DOUBLE_EQ(paid.refundCustom, 12.5);
}

// A sale of the run paid in cash and with one of the store's own methods (as
// the checkout sends it: the method in customPayData and in the single
// fields) is refunded over its two tenders, each in its own row under its name.
TEST_F(DemoRefundTest, a_split_tender_sale_offers_what_it_was_paid_and_refunds_each_tender_on_its_own) {
    auto added = answered(CheckstandApi().goodsAddToCart(
        {{u"channel"_s, 0}, {u"goodsId"_s, 1}, {u"num"_s, 2}, {u"weightValue"_s, 0.0}, {u"specId"_s, 10},
         {u"uuid"_s, u"101:1:10"_s}, {u"attrStruct"_s, Json::array()}, {u"ingredientStruct"_s, Json::array()},
         {u"type"_s, 0}, {u"md5"_s, u"md5-tea"_s}, {u"price"_s, 12}, {u"uuidStrForMd5"_s, u"md5-tea"_s},
         {u"randomSalt"_s, u""_s}, {u"number"_s, 0}, {u"printerId"_s, 0}, {u"isTempGoods"_s, false}}));  // two pearl milk teas: 24.00
    ASSERT_TRUE(added.ok() && added->code == 0);
    OrderSubmitRequest body = OrderSubmitRequest::fromConfirmRequest(OrderConfirmReq::initial());
    body.cash = true;
    body.cashPrice = 10.0;
    body.giveChangePrice = 6.0;
    // The checkout names the method by its type only; the store knows its name.
    body.customPayData = QList<CustomPayItem>{{.customPayType = 1024, .customPayPrice = 20.0, .customPayName = QString()}};
    body.customPayPrice = 20.0;
    body.customPayType = 1024;
    auto submitted = answered(SettlementApi().orderSubmitV2(body));
    ASSERT_TRUE(submitted.ok() && submitted->code == 0 && submitted->data) << (submitted ? submitted->msg.toStdString() : "");
    const qint64 orderId = submitted->data->orderId;

    auto full = await(test::envelopeOf(OrderApi().orderCancelInfoGet(orderId)));
    ASSERT_TRUE(full.ok() && full->data);
    EXPECT_DOUBLE_EQ(full->data->refundPrice, 24);
    ASSERT_EQ(full->data->refundDetails.size(), 2);
    EXPECT_EQ(full->data->refundDetails[0].refundPayTypeText, u"现金"_s);
    EXPECT_DOUBLE_EQ(full->data->refundDetails[0].refundPayPrice, 4);
    EXPECT_EQ(full->data->refundDetails[1].refundPayTypeText, u"代金券"_s);
    EXPECT_DOUBLE_EQ(full->data->refundDetails[1].refundPayPrice, 20);

    QStringList printed;
    store->ticketJobs = [](const QString& title, const QStringList& lines, qint64) {
        return QList<Json>{Json::object({{u"text"_s, QString(title + u'|' + lines.join(u'|'))}})};
    };
    store->printJobs = [&printed](const QList<Json>& jobs) {
        for (const Json& j : jobs) printed << j[u"text"].toString();
    };
    const OrderRefundDataCalcModel offer = calc(fullBody(orderId, {2}));
    EXPECT_DOUBLE_EQ(offer.refundPrice, 24);
    EXPECT_DOUBLE_EQ(offer.refundCash, 4);
    EXPECT_DOUBLE_EQ(customOf(offer, 1024), 20);
    ASSERT_EQ(await(test::envelopeOf(OrderApi().orderRefundSubmit(fullBody(orderId, {2}, {{"orderPrint", true}}))))->code, 0);
    // The kitchen's refund ticket asked for names the refund by the number
    // of its record, the dishes that came back and what went back on each tender.
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed[0].startsWith(u"厨打退款小票|"_s));
    const OrderRefundInfoModel done = records(orderId);
    ASSERT_EQ(done.refundDetail.size(), 1);
    ASSERT_FALSE(done.refundDetail[0].refundNo.isEmpty());
    for (const QString& line : QStringList{u"退款单号: "_s + done.refundDetail[0].refundNo, u"退菜: 珍珠奶茶 x2"_s, u"退款金额: 24.00"_s,
                                u"现金: 4.00"_s, u"代金券: 20.00"_s})
        EXPECT_TRUE(printed[0].split(u'|').contains(line)) << line.toStdString() << " not in " << printed[0].toStdString();
    EXPECT_DOUBLE_EQ(done.refundDetail[0].refundPrice.refundCashPrice, 4);
    const auto& custom = done.refundDetail[0].refundPrice.refundCustomData;
    ASSERT_TRUE(custom && custom->size() == 1);
    EXPECT_EQ((*custom)[0].refundCustomType, u"代金券"_s);
    EXPECT_DOUBLE_EQ((*custom)[0].refundCustomPrice, 20);
    EXPECT_DOUBLE_EQ(done.refundPrice, 24);
}

// Three teas on two lines (two and one) sold at the store's 95 % off the
// whole order, paid in cash: what a refund offers for goods given back is their share of what
// was paid, the discount shared over every line, so the goods kept carry only
// their own share of it.
TEST_F(DemoRefundTest, a_refund_of_goods_from_an_order_discounted_whole_offers_their_share_of_what_was_paid) {
    for (const auto& [md5, num] : {std::pair{u"md5-tea"_s, 2}, std::pair{u"md5-tea-apart"_s, 1}}) {
        auto added = answered(CheckstandApi().goodsAddToCart(
            {{u"channel"_s, 0}, {u"goodsId"_s, 1}, {u"num"_s, num}, {u"weightValue"_s, 0.0}, {u"specId"_s, 10},
             {u"uuid"_s, u"101:1:10"_s}, {u"attrStruct"_s, Json::array()}, {u"ingredientStruct"_s, Json::array()},
             {u"type"_s, 0}, {u"md5"_s, md5}, {u"price"_s, 12}, {u"uuidStrForMd5"_s, md5},
             {u"randomSalt"_s, u""_s}, {u"number"_s, 0}, {u"printerId"_s, 0}, {u"isTempGoods"_s, false}}));
        ASSERT_TRUE(added.ok() && added->code == 0);
    }
    const qint64 orderId = soldInCash(checkout(true), 40.0);
    ASSERT_NE(orderId, 0);
    auto detail = await(test::envelopeOf(OrderApi().orderDetailGet(orderId, true)));
    ASSERT_TRUE(detail && detail->data);
    ASSERT_DOUBLE_EQ(detail->data->cashierOrderDiscount.discount, 1.8) << "36 less 95 %";
    // The refund page lists the lines newest first: the single tea, then the two.
    const OrderCanRefundInfoModel info = canRefund(orderId);
    ASSERT_EQ(info.refundGoods.size(), 2);
    ASSERT_EQ(info.refundGoods[1].total, 2);
    const struct {
        const char* what;
        QList<qint64> units;
        double price;
    } cases[] = {
        {"one tea of the two: 12 at 95 %", {0, 1}, 11.4},
        {"the tea of its own line: 12 at 95 %", {1, 0}, 11.4},
        {"everything: all that was paid", {1, 2}, 34.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const OrderRefundDataCalcModel offer = calc(fullBody(orderId, c.units));
        EXPECT_DOUBLE_EQ(offer.refundPrice, c.price);
        EXPECT_DOUBLE_EQ(offer.refundCash, c.price);
    }
    // One tea given back: the next refund of the rest offers what is left.
    ASSERT_EQ(await(test::envelopeOf(OrderApi().orderRefundSubmit(fullBody(orderId, {0, 1}))))->code, 0);
    EXPECT_DOUBLE_EQ(calc(fullBody(orderId, {1, 1})).refundPrice, 22.8);
}

// Two teas (24) paid in cash, then one of them given back by each kind of
// refund: with the goods returned, the money only, or an amount of the
// order. The order's revenue is what its cash kept; today's goods sales
// count a returned tea no more, a tea refunded only still sold and among
// the refund-only units, and the daily close's goods say the same.
TEST_F(DemoRefundTest, each_kind_of_refund_leaves_the_revenue_what_the_cash_kept_and_counts_its_units_by_kind) {
    struct Case {
        const char* kind;
        qint64 refundType;  // 2 with the goods returned, 1 the money only, 0 a partial refund of an amount
        qint64 sold, returned, refundOnly;
    } cases[] = {{"the goods returned", 2, 1, 1, 0}, {"the money only", 1, 2, 0, 1}, {"an amount of the order", 0, 2, 0, 0}};
    const QString today = u"2026-12-18"_s;
    const auto post = [&](const QString& path, const Json& body) { return posted(path, body); };
    const auto overview = [&] {
        return post(u"api/store/v1/assistant/data/goodsTurnoverData"_s,
                    Json::object({{"date", Json::array({today, today})}, {"orderChannel", -1}, {"orderType", -1}}));
    };
    const auto teaRow = [&] {
        const Json report = post(u"api/brand/v1/report/report-goods-sale-data-goods-comprehensive-aggregate"_s,
                                 Json::object({{"startTime", today}, {"endTime", today}, {"goodsId", Json::array({1})},
                                               {"isBrand", 0}, {"optionMarge", 1}, {"orderChannel", Json::array()},
                                               {"orderType", Json::array()}, {"page", 1}, {"pageSize", 20},
                                               {"saleType", 4}, {"sort", ""}, {"sortType", 0}, {"storeId", Json::array()}}));
        return report[u"list"].toArray().empty() ? Json() : report[u"list"].at(0);
    };
    const auto closeAll = [&] {
        return post(u"api/store/v1/assistant/data/dailySettlementDataGoods"_s,
                    Json::object({{"date", today}, {"orderChannel", -1}, {"goodsRankSortType", 1},
                                  {"goodsOnlyRefundSortType", 1}, {"goodsRefundReturnSortType", 1}}));
    };
    const auto closeGoods = [&] { return closeAll()[u"goodsSummary"]; };
    // The tea's row among the goods given back with the goods returned.
    const auto teaReturned = [&] {
        const Json close = closeAll();
        for (const Json& row : close[u"goodsRefundReturn"].toArray())
            if (row[u"name"].toString() == u"珍珠奶茶") return row;
        return Json::object({{"num", 0}, {"price", 0.0}});
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto added = answered(CheckstandApi().goodsAddToCart(
            {{u"channel"_s, 0}, {u"goodsId"_s, 1}, {u"num"_s, 2}, {u"weightValue"_s, 0.0}, {u"specId"_s, 10},
             {u"uuid"_s, u"101:1:10"_s}, {u"attrStruct"_s, Json::array()}, {u"ingredientStruct"_s, Json::array()},
             {u"type"_s, 0}, {u"md5"_s, u"md5-tea"_s}, {u"price"_s, 12}, {u"uuidStrForMd5"_s, u"md5-tea"_s},
             {u"randomSalt"_s, u""_s}, {u"number"_s, 0}, {u"printerId"_s, 0}, {u"isTempGoods"_s, false}}));
        ASSERT_TRUE(added.ok() && added->code == 0);
        const qint64 orderId = soldInCash(OrderConfirmReq::initial(), 24.0);
        ASSERT_NE(orderId, 0);
        const Json before = overview(), teaBefore = teaRow(), closeBefore = closeGoods(), returnedBefore = teaReturned();

        if (c.refundType == 0) {
            RefundPartialSubmitReq req;
            req.orderId = orderId;
            req.partRefundType = 0;
            req.refundCashPrice = 12;
            req.refundReason = u"少收一杯"_s;
            ASSERT_EQ(await(test::envelopeOf(OrderApi().orderPartialRefundSubmit(req)))->code, 0);
        } else {
            ASSERT_EQ(await(test::envelopeOf(OrderApi().orderRefundSubmit(fullBody(orderId, {1}, {{"refundType", c.refundType}}))))->code, 0);
        }
        auto detail = await(test::envelopeOf(OrderApi().orderDetailGet(orderId, true)));
        ASSERT_TRUE(detail && detail->data);
        const OrderDetailIncomePriceInfo& income = detail->data->incomePriceInfo;
        EXPECT_DOUBLE_EQ(income.incomePrice, 12);
        EXPECT_DOUBLE_EQ(income.cashPrice, 12);
        // The pane's rows add up to its revenue.
        EXPECT_DOUBLE_EQ(Decimal::subt(Decimal::subt(income.turnoverPrice, income.discountPrice, 2),
                                       Decimal::add(income.refundOnlyPrice, income.refundPartPrice, 2), 2),
                         income.incomePrice);

        const Json after = overview(), teaAfter = teaRow(), closeAfter = closeGoods();
        const auto grew = [](const Json& a, const Json& b, QStringView key) { return b[key].toInt() - a[key].toInt(); };
        EXPECT_EQ(grew(before, after, u"sellCount"), -c.returned);
        EXPECT_EQ(grew(before, after, u"refundGoodsCount"), c.returned);
        EXPECT_EQ(grew(before, after, u"refundOnlyCount"), c.refundOnly);
        EXPECT_EQ(grew(before, after, u"refundCount"), c.returned + c.refundOnly);
        EXPECT_DOUBLE_EQ(Decimal::subt(after[u"refundOnlyPrice"].toReal(), before[u"refundOnlyPrice"].toReal(), 2),
                         c.refundOnly ? 12.0 : 0.0);
        EXPECT_EQ(grew(teaBefore, teaAfter, u"saleNum"), -c.returned);
        EXPECT_EQ(grew(teaBefore, teaAfter, u"refundTotal"), c.returned);
        EXPECT_EQ(grew(teaBefore, teaAfter, u"refundOnlyTotal"), c.refundOnly);
        EXPECT_EQ(grew(teaBefore, teaAfter, u"total"), 0);
        EXPECT_EQ(grew(closeBefore, closeAfter, u"goodsSalesCount"), -c.returned);
        EXPECT_EQ(grew(closeBefore, closeAfter, u"goodsRefundReturnCount"), c.returned);
        EXPECT_EQ(grew(closeBefore, closeAfter, u"goodsOnlyRefundCount"), c.refundOnly);
        // The units ordered are those sold and those returned, whatever came back.
        EXPECT_EQ(closeAfter[u"goodsOrderCount"].toInt(),
                  closeAfter[u"goodsSalesCount"].toInt() + closeAfter[u"goodsRefundReturnCount"].toInt());
        // The goods returned are listed with what went back with them, and
        // only that: no money given back on goods kept.
        const Json returnedAfter = teaReturned();
        EXPECT_EQ(grew(returnedBefore, returnedAfter, u"num"), c.returned);
        EXPECT_DOUBLE_EQ(Decimal::subt(returnedAfter[u"price"].toReal(), returnedBefore[u"price"].toReal(), 2), c.returned ? 12.0 : 0.0);
        // The sale itself added two units ordered to the tea's row.
        EXPECT_GE(teaAfter[u"total"].toInt(), 2);
    }
}

// Two teas (24) paid in cash, at 95 % or at their price, then one or both
// given back. Goods returned leave the sale at their price and take their
// share of the order's discount with them; a refund only keeps the goods
// sold with their discount. The order's income and refund panes say so,
// and the daily close's sales, discount and goods ranking (the units sold
// and their revenue) with them; the revenue is what the cash kept.
TEST_F(DemoRefundTest, goods_returned_leave_the_sales_at_their_price_and_take_their_share_of_the_discount) {
    struct Case {
        const char* what;
        bool discounted;
        qint64 refundType, units;
        // The refund pane: before discounts, the discount given back, the refund, and its goods by kind.
        double sell, discountBack, refund, returnedGoods, onlyGoods;
        // The income pane, and what the order left in the daily close: its sales, discount and revenue.
        double turnover, discount, income;
        double closeOrderDiscount;  // of the discount, the order's own
        qint64 teasSold;            // in the goods ranking, with their revenue (= income)
    } cases[] = {
        {"one of two returned, at 95 %", true, 2, 1, 12, 0.6, 11.4, 12, 0, 12, 0.6, 11.4, 0.6, 1},
        {"both returned, at 95 %", true, 2, 2, 24, 1.2, 22.8, 24, 0, 0, 0, 0, 0, 0},
        {"one of two returned, at their price", false, 2, 1, 12, 0, 12, 12, 0, 12, 0, 12, 0, 1},
        {"one of two refunded only, at 95 %", true, 1, 1, 11.4, 0, 11.4, 0, 11.4, 24, 1.2, 11.4, 1.2, 2},
    };
    const QString today = u"2026-12-18"_s;
    struct Close {
        double turnover = 0, discount = 0, income = 0, orderDiscount = 0, goodsSales = 0, teaRevenue = 0;
        qint64 goodsSold = 0, teasSold = 0, rankUnits = 0;
    };
    const auto close = [&](const QString& date) {
        const Json day = Json::object({{"date", date}, {"orderChannel", -1}});
        const Json summary = posted(u"api/store/v1/assistant/data/dailySettlementDataSummary"_s, day);
        const Json turnover = posted(u"api/store/v1/assistant/data/dailySettlementDataTurnover"_s, day);
        Json goodsBody = day;
        for (const char* key : {"goodsRankSortType", "goodsOnlyRefundSortType", "goodsRefundReturnSortType"}) goodsBody.set(key, 1);
        const Json goods = posted(u"api/store/v1/assistant/data/dailySettlementDataGoods"_s, goodsBody);
        Close c{.turnover = summary[u"turnoverTotal"].toReal(), .discount = summary[u"turnoverDiscount"].toReal(),
                .income = summary[u"turnoverIncome"].toReal(), .goodsSales = goods[u"goodsSummary"][u"goodsSalesPrice"].toReal(),
                .goodsSold = goods[u"goodsSummary"][u"goodsSalesCount"].toInt()};
        for (const Json& part : turnover[u"discountCompose"].toArray())
            if (part[u"name"].toString() == u"订单优惠") c.orderDiscount = part[u"price"].toReal();
        for (const Json& row : goods[u"goodsRank"].toArray()) {
            c.rankUnits += row[u"num"].toInt();
            if (row[u"name"].toString() == u"珍珠奶茶") c.teasSold = row[u"num"].toInt(), c.teaRevenue = row[u"price"].toReal();
        }
        return c;
    };
    const auto grew = [](double before, double after) { return Decimal::subt(after, before, 2); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Close before = close(today);
        auto added = answered(CheckstandApi().goodsAddToCart(demo_test::teaCartLine(2)));
        ASSERT_TRUE(added.ok() && added->code == 0);
        const qint64 orderId = soldInCash(checkout(c.discounted), c.discounted ? 22.8 : 24.0);
        ASSERT_NE(orderId, 0);
        ASSERT_EQ(await(test::envelopeOf(OrderApi().orderRefundSubmit(fullBody(orderId, {c.units}, {{"refundType", c.refundType}}))))->code, 0);

        auto detail = await(test::envelopeOf(OrderApi().orderDetailGet(orderId, true)));
        ASSERT_TRUE(detail && detail->data);
        const OrderDetailRefundPriceInfo& back = detail->data->refundPriceInfo;
        EXPECT_DOUBLE_EQ(back.refundSellPrice, c.sell);
        EXPECT_DOUBLE_EQ(back.refundDiscountPrice, c.discountBack);
        EXPECT_DOUBLE_EQ(back.refundPrice, c.refund);
        EXPECT_DOUBLE_EQ(back.refundGoodsPrice, c.returnedGoods);
        EXPECT_DOUBLE_EQ(back.refundOnlyPrice, c.onlyGoods);
        EXPECT_DOUBLE_EQ(back.cashPrice, c.refund);
        // The discount rows add up to their headline: all of it the cashier's discount of the order.
        EXPECT_DOUBLE_EQ(back.cashierOrderDiscount.discount, c.discountBack);
        const OrderDetailIncomePriceInfo& income = detail->data->incomePriceInfo;
        EXPECT_DOUBLE_EQ(income.turnoverPrice, c.turnover);
        EXPECT_DOUBLE_EQ(income.goodsPrice, c.turnover);
        EXPECT_DOUBLE_EQ(income.discountPrice, c.discount);
        EXPECT_DOUBLE_EQ(income.cashierOrderDiscount.discount, c.discount);
        EXPECT_DOUBLE_EQ(income.refundOnlyPrice, c.onlyGoods);
        EXPECT_DOUBLE_EQ(income.incomePrice, c.income);
        EXPECT_DOUBLE_EQ(income.cashPrice, c.income);

        const Close after = close(today);
        EXPECT_DOUBLE_EQ(grew(before.turnover, after.turnover), c.turnover);
        EXPECT_DOUBLE_EQ(grew(before.income, after.income), c.income);
        EXPECT_DOUBLE_EQ(grew(before.discount, after.discount), Decimal::subt(c.turnover, c.income, 2));
        EXPECT_DOUBLE_EQ(grew(before.orderDiscount, after.orderDiscount), c.closeOrderDiscount);
        EXPECT_DOUBLE_EQ(grew(before.goodsSales, after.goodsSales), c.turnover);
        EXPECT_EQ(after.teasSold - before.teasSold, c.teasSold);
        EXPECT_DOUBLE_EQ(grew(before.teaRevenue, after.teaRevenue), c.income);
        // The ranking counts the goods sold, as the summary does.
        EXPECT_EQ(after.rankUnits, after.goodsSold);
    }
    // Two teas for a member, 500 of her points taking 5 off, the rest in
    // cash; one returned: 12 before its share of the points (2.5), which
    // goes back as points and leaves the payment's discount.
    SCOPED_TRACE("a tea of a sale paid in part with points");
    const auto payDiscount = [&] {
        const Json turnover = posted(u"api/store/v1/assistant/data/dailySettlementDataTurnover"_s,
                                     Json::object({{"date", today}, {"orderChannel", -1}}));
        for (const Json& part : turnover[u"discountCompose"].toArray())
            if (part[u"name"].toString() == u"支付优惠") return part[u"price"].toReal();
        return -1.0;
    };
    const Close before = close(today);
    const double pointsBefore = payDiscount();
    ASSERT_TRUE(answered(CheckstandApi().goodsAddToCart(demo_test::teaCartLine(2)))->code == 0);
    OrderConfirmReq withPoints = checkout(false);
    withPoints.memberId = 1001;
    withPoints.usedCredit = true;
    withPoints.usedCreditVal = 500;
    const qint64 orderId = soldInCash(withPoints, 19.0);
    ASSERT_NE(orderId, 0);
    ASSERT_EQ(await(test::envelopeOf(OrderApi().orderRefundSubmit(fullBody(orderId, {1}, {{"refundType", 2}}))))->code, 0);
    auto detail = await(test::envelopeOf(OrderApi().orderDetailGet(orderId, true)));
    ASSERT_TRUE(detail && detail->data);
    EXPECT_DOUBLE_EQ(detail->data->refundPriceInfo.refundSellPrice, 12);
    EXPECT_DOUBLE_EQ(detail->data->refundPriceInfo.refundDiscountPrice, 2.5);
    EXPECT_DOUBLE_EQ(detail->data->refundPriceInfo.credit.discountPrice, 2.5);
    EXPECT_DOUBLE_EQ(detail->data->refundPriceInfo.refundPrice, 9.5);
    EXPECT_DOUBLE_EQ(detail->data->incomePriceInfo.discountPrice, 2.5);
    EXPECT_DOUBLE_EQ(detail->data->incomePriceInfo.credit.discountPrice, 2.5);
    EXPECT_DOUBLE_EQ(detail->data->incomePriceInfo.incomePrice, 9.5);
    const Close after = close(today);
    EXPECT_DOUBLE_EQ(grew(before.turnover, after.turnover), 12);
    EXPECT_DOUBLE_EQ(grew(before.income, after.income), 9.5);
    EXPECT_DOUBLE_EQ(grew(pointsBefore, payDiscount()), 2.5) << "the payment's discount";
    EXPECT_DOUBLE_EQ(grew(before.orderDiscount, after.orderDiscount), 0);

}

// Three teas (36) at 95 % with the wipe-off (34.2 paid as 34 in cash), then
// given back in steps: goods returned a few at a time, a refund only, an
// amount of the order. After every step the order's income pane adds up to
// what the cash kept and its discount rows to their headline, the refund
// pane's sale less its discount is what went back, and the daily close
// grew by the same: its revenue, its cash, its discounts' parts and the
// tea's revenue in the goods ranking; nothing goes below nothing.
TEST_F(DemoRefundTest, a_discounted_order_given_back_in_steps_still_adds_up_after_every_step) {
    enum Kind { returned, onlyMoney, amount };
    struct Step {
        Kind kind;
        double what;  // units, or the amount
    };
    const struct {
        const char* what;
        QList<Step> steps;
    } cases[] = {
        {"a tea returned, then the other two", {{returned, 1}, {returned, 2}}},
        {"the teas returned one by one", {{returned, 1}, {returned, 1}, {returned, 1}}},
        {"a tea refunded only, then the other two returned", {{onlyMoney, 1}, {returned, 2}}},
        {"an amount, then every tea returned", {{amount, 5}, {returned, 3}}},
        {"a tea returned, a tea refunded only, then an amount", {{returned, 1}, {onlyMoney, 1}, {amount, 3}}},
    };
    const QString today = u"2026-12-18"_s;
    struct Close {
        double turnover = 0, discount = 0, income = 0, cash = 0, teaRevenue = 0, goodsTurnover = 0, goodsIncome = 0,
               goodsDiscount = 0;
        QList<double> parts;  // 订单优惠, 支付优惠, 订单支出
    };
    const auto close = [&] {
        const Json day = Json::object({{"date", today}, {"orderChannel", -1}});
        const Json summary = posted(u"api/store/v1/assistant/data/dailySettlementDataSummary"_s, day);
        const Json turnover = posted(u"api/store/v1/assistant/data/dailySettlementDataTurnover"_s, day);
        Json goodsBody = day;
        for (const char* key : {"goodsRankSortType", "goodsOnlyRefundSortType", "goodsRefundReturnSortType"}) goodsBody.set(key, 1);
        const Json goods = posted(u"api/store/v1/assistant/data/dailySettlementDataGoods"_s, goodsBody);
        const Json& items = turnover[u"salesItemCompose"];
        Close c{.turnover = summary[u"turnoverTotal"].toReal(), .discount = summary[u"turnoverDiscount"].toReal(),
                .income = summary[u"turnoverIncome"].toReal(), .goodsTurnover = items[u"goodsTurnover"].toReal(),
                .goodsIncome = items[u"goodsIncome"].toReal(), .goodsDiscount = items[u"goodsDiscount"].toReal()};
        for (const Json& part : turnover[u"discountCompose"].toArray()) c.parts.append(part[u"price"].toReal());
        for (const Json& row : turnover[u"turnoverIncomeCompose"].toArray())
            if (row[u"name"].toString() == u"现金") c.cash = row[u"price"].toReal();
        for (const Json& row : goods[u"goodsRank"].toArray())
            if (row[u"name"].toString() == u"珍珠奶茶") c.teaRevenue = row[u"price"].toReal();
        return c;
    };
    const auto grew = [](double before, double after) { return Decimal::subt(after, before, 2); };
    const auto sum = [](std::initializer_list<double> v) {
        double s = 0;
        for (double x : v) s = Decimal::add(s, x, 2);
        return s;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Close before = close();
        ASSERT_TRUE(answered(CheckstandApi().goodsAddToCart(demo_test::teaCartLine(3)))->code == 0);
        OrderConfirmReq confirm = checkout(true);
        confirm.priceSmall = AssistantPriceSmall{.join = true};
        const qint64 orderId = soldInCash(confirm, 34.0);
        ASSERT_NE(orderId, 0);
        {
            auto paid = await(test::envelopeOf(OrderApi().orderDetailGet(orderId, true)));
            ASSERT_TRUE(paid && paid->data);
            ASSERT_DOUBLE_EQ(paid->data->incomePriceInfo.smallPriceDiscount, 0.2) << "34.2 wiped to 34";
            ASSERT_DOUBLE_EQ(paid->data->incomePriceInfo.incomePrice, 34);
        }
        int n = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(++n);
            if (s.kind == amount) {
                RefundPartialSubmitReq req;
                req.orderId = orderId;
                req.partRefundType = 0;
                req.refundCashPrice = s.what;
                req.refundReason = u"少收"_s;
                ASSERT_EQ(await(test::envelopeOf(OrderApi().orderPartialRefundSubmit(req)))->code, 0);
            } else {
                const auto sent = await(test::envelopeOf(OrderApi().orderRefundSubmit(
                    fullBody(orderId, {qint64(s.what)}, {{"refundType", s.kind == returned ? 2 : 1}}))));
                ASSERT_TRUE(sent.ok());
                ASSERT_EQ(sent->code, 0) << sent->msg.toStdString();
            }
            auto detail = await(test::envelopeOf(OrderApi().orderDetailGet(orderId, true)));
            ASSERT_TRUE(detail && detail->data);
            const OrderDetailRefundPriceInfo& back = detail->data->refundPriceInfo;
            const OrderDetailIncomePriceInfo& in = detail->data->incomePriceInfo;
            const double kept = Decimal::subt(34, back.refundPrice, 2);
            EXPECT_DOUBLE_EQ(back.cashPrice, back.refundPrice);
            EXPECT_DOUBLE_EQ(Decimal::subt(back.refundSellPrice, back.refundDiscountPrice, 2), back.refundPrice);
            EXPECT_DOUBLE_EQ(sum({back.cashierOrderDiscount.discount, back.smallPriceDiscount, back.changePriceDiscount,
                                  back.credit.discountPrice}),
                             back.refundDiscountPrice);
            EXPECT_DOUBLE_EQ(in.incomePrice, kept);
            EXPECT_DOUBLE_EQ(in.cashPrice, kept);
            EXPECT_DOUBLE_EQ(Decimal::subt(Decimal::subt(in.turnoverPrice, in.discountPrice, 2),
                                           Decimal::add(in.refundOnlyPrice, in.refundPartPrice, 2), 2),
                             in.incomePrice);
            EXPECT_DOUBLE_EQ(sum({in.cashierOrderDiscount.discount, in.smallPriceDiscount, in.changePriceDiscount, in.credit.discountPrice}),
                             in.discountPrice);
            for (double v : {in.turnoverPrice, in.discountPrice, in.cashierOrderDiscount.discount, in.smallPriceDiscount,
                             back.refundDiscountPrice, back.refundSellPrice})
                EXPECT_GE(v, 0);

            const Close after = close();
            EXPECT_DOUBLE_EQ(grew(before.income, after.income), kept);
            EXPECT_DOUBLE_EQ(grew(before.cash, after.cash), kept);
            EXPECT_DOUBLE_EQ(grew(before.turnover, after.turnover), in.turnoverPrice);
            EXPECT_DOUBLE_EQ(grew(before.discount, after.discount), Decimal::subt(in.turnoverPrice, kept, 2));
            EXPECT_DOUBLE_EQ(grew(before.teaRevenue, after.teaRevenue), kept);
            EXPECT_DOUBLE_EQ(grew(before.goodsTurnover, after.goodsTurnover), in.turnoverPrice);
            EXPECT_DOUBLE_EQ(grew(before.goodsIncome, after.goodsIncome), kept);
            EXPECT_DOUBLE_EQ(Decimal::subt(after.goodsTurnover, after.goodsDiscount, 2), after.goodsIncome);
            ASSERT_EQ(after.parts.size(), 3);
            EXPECT_DOUBLE_EQ(sum({after.parts[0], after.parts[1], after.parts[2]}), after.discount);
            for (qsizetype i = 0; i < 3; ++i) EXPECT_GE(grew(before.parts[i], after.parts[i]), 0) << "part " << i;
        }
    }
    // A reverse checkout of an order refunded in part (the seeded two
    // grapes, 32 in cash, one returned) gives back what is left of what was
    // paid, not all of it again.
    SCOPED_TRACE("a reverse checkout after a tea returned");
    const qint64 grapes = 70003;
    ASSERT_EQ(await(test::envelopeOf(OrderApi().orderRefundSubmit(fullBody(grapes, {1}, {{"refundType", 2}}))))->code, 0);
    auto reversed = answered(SettlementApi().orderCancel(demo_test::reverseWithoutReturns(grapes)));
    ASSERT_TRUE(reversed.ok() && reversed->code == 0) << (reversed ? reversed->msg.toStdString() : "");
    auto detail = await(test::envelopeOf(OrderApi().orderDetailGet(grapes, true)));
    ASSERT_TRUE(detail && detail->data);
    EXPECT_DOUBLE_EQ(detail->data->refundPriceInfo.refundPrice, 32);
    EXPECT_DOUBLE_EQ(detail->data->refundPriceInfo.cashPrice, 32);
    EXPECT_DOUBLE_EQ(detail->data->incomePriceInfo.cashPrice, 0);
    EXPECT_DOUBLE_EQ(detail->data->incomePriceInfo.incomePrice, 0);
    EXPECT_DOUBLE_EQ(detail->data->incomePriceInfo.turnoverPrice, 0);
}

// The goods overview of today from its orders: the units by order type,
// the revenue's parts and the refunds each with its share, none at 0 when
// there is something to share.
TEST_F(DemoRefundTest, todays_goods_overview_shares_its_units_revenue_and_refunds_out) {
    const QString today = u"2026-12-18"_s;
    fixture::RecordedRequest r;
    r.method = "POST";
    r.path = u"api/store/v1/assistant/data/goodsTurnoverData"_s;
    r.body = Json::write(Json::object({{"date", Json::array({today, today})}, {"orderChannel", -1}, {"orderType", -1}}));
    const auto reply = store->respond(r);
    ASSERT_TRUE(reply && reply->body[u"code"].toInt() == 0);
    const Json o = reply->body[u"data"];
    ASSERT_GT(o[u"sellCount"].toInt(), 0);
    const qint64 typed = o[u"eatinCount"].toInt() + o[u"selffetchCount"].toInt() + o[u"takeoutCount"].toInt() +
                         o[u"thirdTakeoutCount"].toInt() + o[u"thirdSelffetchCount"].toInt();
    EXPECT_EQ(typed, o[u"sellCount"].toInt()) << "every unit sold is of one order type";
    const double typeShares = o[u"eatinRate"].toReal() + o[u"selffetchRate"].toReal() + o[u"takeoutRate"].toReal() +
                              o[u"thirdTakeoutRate"].toReal() + o[u"thirdSelffetchRate"].toReal();
    EXPECT_NEAR(typeShares, 100, 0.05);
    EXPECT_DOUBLE_EQ(o[u"goodsPayPrice"].toReal(), o[u"payPrice"].toReal());
    EXPECT_GT(o[u"goodsPayPriceRate"].toReal(), 0);
    EXPECT_NEAR(o[u"goodsPayPriceRate"].toReal() + o[u"ingredientPayPriceRate"].toReal() + o[u"packagePayPriceRate"].toReal(), 100, 0.05);
    if (o[u"refundCount"].toInt() > 0) {
        EXPECT_GT(o[u"refundCountRate"].toReal(), 0);
    }
}

// The refund pages show what the order was paid, every tender of it, and
// a refund made lists each tender it gave back on the order's refund tab,
// the store's own methods by name.
TEST_F(DemoRefundTest, a_refund_shows_what_the_order_was_paid_and_gives_back_each_tender_on_the_refund_tab) {
    struct Case {
        const char* what;
        const QString& order;
        QList<qint64> units;
        double paid, cash, wechat, deposit;
        QList<std::pair<QString, double>> custom;
    } cases[] = {
        {"the mall order paid by WeChat", kMall, {1, 2}, 53, 0, 53, 0, {}},
        {"the table order: cash and its deposit", kDeposit, {1, 4, 2}, 58, 28, 0, 30, {}},
        {"the order split over cash and two of the store's methods", kCustom, {2, 1}, 55, 10, 0, 0,
         {{u"美团券"_s, 20}, {u"员工餐卡"_s, 25}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = idOf(c.order);
        EXPECT_DOUBLE_EQ(calc(fullBody(id, c.units)).payPrice, c.paid);
        ASSERT_EQ(await(test::envelopeOf(OrderApi().orderRefundSubmit(fullBody(id, c.units))))->code, 0);
        EXPECT_DOUBLE_EQ(records(id).payInfo.payPrice, c.paid);
        auto detail = await(test::envelopeOf(OrderApi().orderDetailGet(id, true)));
        ASSERT_TRUE(detail && detail->data);
        const OrderDetailRefundPriceInfo& back = detail->data->refundPriceInfo;
        EXPECT_DOUBLE_EQ(back.refundPrice, c.paid);
        EXPECT_DOUBLE_EQ(back.cashPrice, c.cash);
        EXPECT_DOUBLE_EQ(back.wechatPrice, c.wechat);
        EXPECT_DOUBLE_EQ(back.reserveDeskDepositDeductPrice, c.deposit);
        const QList<CustomPayItem> rows = customPayItems(back.customPayData, back.customPayName, back.customPayPrice);
        ASSERT_EQ(rows.size(), c.custom.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].customPayName, c.custom[i].first);
            EXPECT_DOUBLE_EQ(rows[i].customPayPrice, c.custom[i].second);
        }
        // The tab's tender rows add up to what it says was refunded.
        double tenders = Decimal::add(Decimal::add(back.cashPrice, back.wechatPrice, 2), back.reserveDeskDepositDeductPrice, 2);
        tenders = Decimal::add(tenders, customPayPriceSum(back.customPayData, back.customPayPrice), 2);
        EXPECT_DOUBLE_EQ(tenders, back.refundPrice);
    }
}

// Each order of the refund records reads, on its detail, as paid what it
// was due: the sale road's part ("payPrice") with the prepaid card, the
// balance, the store's own methods, on account and the deposit beside it,
// none of them twice.
TEST_F(DemoRefundTest, each_seeded_orders_detail_was_paid_what_it_was_due) {
    int seen = 0;
    for (const Json* o : store->allOrders()) {
        if (!(*o)[u"orderNo"].toString().startsWith(u"2026121800010001"_s)) continue;
        ++seen;
        SCOPED_TRACE((*o)[u"orderNo"].toString().toStdString());
        auto detail = await(test::envelopeOf(OrderApi().orderDetailGet((*o)[u"id"].toInt(), true)));
        ASSERT_TRUE(detail && detail->data);
        const OrderDetailModel& d = *detail->data;
        double paid = Decimal::add(d.payPrice, d.iccardInfo.price, 2);
        paid = Decimal::add(paid, d.balance.discountPrice, 2);
        paid = Decimal::add(paid, customPayPriceSum(d.customPayData, d.customPayPrice), 2);
        paid = Decimal::add(paid, Decimal::add(d.onAccountPrice, d.reserveDeskDepositDeductPrice, 2), 2);
        EXPECT_DOUBLE_EQ(paid, d.shouldPrice);
    }
    EXPECT_EQ(seen, 8);
}

// A balance and a prepaid card given back show on the refund tab under
// their own rows.
TEST_F(DemoRefundTest, a_refund_of_a_balance_sale_lists_the_balance_on_the_refund_tab) {
    Json* order = store->findOrder(idOf(kCustom));
    ASSERT_TRUE(order);
    // The same order as paid by the member's balance and a prepaid card.
    order->set(u"cashPrice"_s, 0.0);
    order->set(u"customPayData"_s, Json());
    order->set(u"customPayPrice"_s, 0.0);
    order->set(u"customPayName"_s, QString());
    order->set(u"balancePrice"_s, 30.0);
    order->set(u"iccardPrice"_s, 25.0);
    order->set(u"iccardInfo"_s, Json::object({{u"name"_s, u"储值卡"_s}, {u"price"_s, 25.0}}));
    const qint64 id = idOf(kCustom);
    EXPECT_DOUBLE_EQ(calc(fullBody(id, {2, 1})).payPrice, 55);
    ASSERT_EQ(await(test::envelopeOf(OrderApi().orderRefundSubmit(fullBody(id, {2, 1}))))->code, 0);
    auto detail = await(test::envelopeOf(OrderApi().orderDetailGet(id, true)));
    ASSERT_TRUE(detail && detail->data);
    const OrderDetailRefundPriceInfo& back = detail->data->refundPriceInfo;
    EXPECT_TRUE(back.balance.joinBalance);
    EXPECT_DOUBLE_EQ(back.balance.discountPrice, 30);
    EXPECT_EQ(back.iccardInfo.name, u"储值卡"_s);
    EXPECT_DOUBLE_EQ(back.iccardInfo.price, 25);
    EXPECT_DOUBLE_EQ(back.cashPrice, 0);
}

class DemoRefundShiftTest : public DemoRefundTest {
protected:
    // The open shift's figures, as the hand-over page reads them.
    PadCashStoreHandoverPreviewDetailResp shiftFigures() {
        auto p = answered(HandoverApi().padCashStoreHandoverPreview());
        EXPECT_TRUE(p && p->code == 0 && p->data);
        if (!p || !p->data) return {};
        auto d = answered(HandoverApi().padCashStoreHandoverPreviewDetailGet(p->data->handoverRecordsId));
        EXPECT_TRUE(d && d->code == 0 && d->data);
        return d && d->data ? *d->data : PadCashStoreHandoverPreviewDetailResp{};
    }
};

// The row of a pay method, an empty one when the shift has none.
PadCashStoreHandoverPreviewDetailPayListItem shiftRow(const PadCashStoreHandoverPreviewDetailResp& d, qint64 payType) {
    for (const auto& r : d.payList)
        if (r.payType == payType) return r;
    return PadCashStoreHandoverPreviewDetailPayListItem::empty();
}

// Each row's collections are its sales, top-ups, deposits and card sales;
// the tenders that bring nothing in (balance, prepaid card, on account, a
// deposit taken off the bill) are no row of their own.
void expectRowsAddUp(const PadCashStoreHandoverPreviewDetailResp& d) {
    for (const auto& r : d.payList) {
        SCOPED_TRACE(r.name.toStdString());
        EXPECT_FALSE(QList<qint64>({1, 16384, 1048576, demo::kDepositPayType}).contains(r.payType));
        const double parts = Decimal::add(Decimal::add(r.orderPrice, r.balancePrice, 2), Decimal::add(r.reserveDeskPrice, r.cardPrice, 2), 2);
        EXPECT_DOUBLE_EQ(r.allPrice, Decimal::add(Decimal::add(parts, r.onAccountPrice, 2), r.payCodePrice, 2));
        EXPECT_DOUBLE_EQ(r.allPrice, Decimal::subt(r.payPrice.value_or(0), r.refundPrice.value_or(0), 2));
    }
    // By shift, each cashier's block holds that cashier's collections, and
    // every cashier whose money is in the total has one: they add up to it.
    if (!d.cashierList.isEmpty()) {
        double blocks = 0;
        qint64 payments = 0, refunds = 0;
        for (const auto& c : d.cashierList) {
            blocks = Decimal::add(blocks, c.payTotal.allPrice, 2);
            payments += c.payTotal.payNum, refunds += c.payTotal.refundNum;
        }
        EXPECT_DOUBLE_EQ(blocks, d.payTotal.allPrice);
        EXPECT_EQ(payments, d.payTotal.payNum);
        EXPECT_EQ(refunds, d.payTotal.refundNum);
    }
    // The shift's total is the cashiers' collections and the others'.
    EXPECT_DOUBLE_EQ(d.payTotal.allPrice, d.cashierIncomePrice);
    EXPECT_DOUBLE_EQ(d.nonCashierPayTotal.allPrice, d.nonCashierIncomePrice);
    EXPECT_DOUBLE_EQ(Decimal::add(d.cashierIncomePrice, d.nonCashierIncomePrice, 2), d.totalIncomePrice);
}

// The row of a pay method in the given rows, an empty one when none.
PadCashStoreHandoverPreviewDetailPayListItem rowOf(const QList<PadCashStoreHandoverPreviewDetailPayListItem>& rows,
                                                   qint64 payType) {
    for (const auto& r : rows)
        if (r.payType == payType) return r;
    return PadCashStoreHandoverPreviewDetailPayListItem::empty();
}

// An order the customer placed and paid in the mini-program was taken by no
// cashier, nor was a delivery platform's order (paid to the platform), nor a
// pay-code order (the customer scanned the store's code): the shift counts
// them among the other collections, by their methods, and the cashiers'
// WeChat row holds only what the cashiers took.
TEST_F(DemoRefundShiftTest, an_order_paid_online_or_to_a_platform_is_no_cashier_collection) {
    double miniProgram = 0, cashierWechat = 0, platform = 0, payCode = 0;
    qint64 platformOrders = 0;
    const PadCashStoreHandoverPreviewDetailResp d = shiftFigures();
    for (const Json* o : store->allOrders()) {
        if (!(*o)[u"isPaid"].toBool() || (*o)[u"isShop"].toInt() == 1 || (*o)[u"payTime"].toString() < d.startTime) continue;
        if ((*o)[u"vazovevSource"].toInt() > 0) {
            platform = Decimal::add(platform, (*o)[u"payPrice"].toReal(), 2);
            ++platformOrders;
            continue;
        }
        // What each paid by WeChat in the shift (the rows' payments, before refunds).
        const double wechat = (*o)[u"wechatPrice"].toReal();
        if ((*o)[u"orderChannel"].toInt() == 1) miniProgram = Decimal::add(miniProgram, wechat, 2);
        else cashierWechat = Decimal::add(cashierWechat, wechat, 2);
    }
    // The deposit bills collected at the counter in the shift are the cashiers' too.
    for (const Json& b : store->area(u"depositBills")[u"bills"].toArray())
        if (b[u"payType"].toInt() == 2 && b[u"payTime"].toString() >= d.startTime && b[u"payTime"].toString() <= d.endTime)
            cashierWechat = Decimal::add(cashierWechat, b[u"payPrice"].toReal(), 2);
    for (const Json& o : demo::demoPayCodeOrders(*store))
        if (o[u"isPaid"].toBool() && o[u"payTime"].toString() >= d.startTime) payCode = Decimal::add(payCode, o[u"wechatPrice"].toReal(), 2);
    ASSERT_GT(miniProgram, 0) << "the seed has a paid mini-program order";
    ASSERT_GT(platform, 0) << "the seed has a paid delivery platform's order";
    ASSERT_GT(payCode, 0) << "the seed has a pay-code order paid by WeChat";
    expectRowsAddUp(d);
    EXPECT_DOUBLE_EQ(d.nonCashierIncomePrice, Decimal::add(Decimal::add(miniProgram, platform, 2), payCode, 2));
    EXPECT_DOUBLE_EQ(rowOf(d.nonCashierPayList, 2).allPrice, Decimal::add(miniProgram, payCode, 2));
    EXPECT_DOUBLE_EQ(rowOf(d.nonCashierPayList, 2).payCodePrice, payCode);
    EXPECT_EQ(d.nonCashierPayTotal.payNum, rowOf(d.nonCashierPayList, 2).payNum + platformOrders);  // the pay code by WeChat
    EXPECT_DOUBLE_EQ(rowOf(d.payList, 2).payPrice.value_or(0), cashierWechat);
    // The preview's income card reads the same split.
    auto p = answered(HandoverApi().padCashStoreHandoverPreview());
    ASSERT_TRUE(p && p->data);
    EXPECT_DOUBLE_EQ(p->data->nonCashierIncomePrice, d.nonCashierIncomePrice);
    EXPECT_DOUBLE_EQ(p->data->cashierIncomePrice, d.cashierIncomePrice);
    EXPECT_DOUBLE_EQ(p->data->totalIncomePrice, d.totalIncomePrice);
}

// The shift counts each refund as its record gave it back: a partial refund
// on one tender takes off only that tender's amount and leaves the order
// valid; the full refund of a table's bill gives back its cash as a refund
// and its deposit part as deposit spending, never as a collection.
TEST_F(DemoRefundShiftTest, the_shift_counts_each_refund_as_recorded_and_the_deposit_apart_from_its_collections) {
    const PadCashStoreHandoverPreviewDetailResp before = shiftFigures();
    expectRowsAddUp(before);

    RefundPartialSubmitReq staffCard;
    staffCard.orderId = idOf(kCustom);
    staffCard.partRefundType = 0;
    staffCard.refundCustomPrice = 12.5;
    staffCard.refundCustomPayData << RefundCustomPayItem{.customPayType = 100002, .payTypeText = u"员工餐卡"_s,
                                                         .refundCustomPayPrice = 12.5};
    ASSERT_EQ(await(test::envelopeOf(OrderApi().orderPartialRefundSubmit(staffCard)))->code, 0);
    const PadCashStoreHandoverPreviewDetailResp partial = shiftFigures();
    expectRowsAddUp(partial);
    EXPECT_DOUBLE_EQ(Decimal::subt(before.totalIncomePrice, partial.totalIncomePrice, 2), 12.5);
    EXPECT_EQ(partial.payTotal.refundNum - before.payTotal.refundNum, 1);
    const auto card = shiftRow(partial, 100002);
    EXPECT_EQ(card.name, u"员工餐卡"_s);
    EXPECT_DOUBLE_EQ(Decimal::subt(card.refundPrice.value_or(0), shiftRow(before, 100002).refundPrice.value_or(0), 2), 12.5);
    EXPECT_DOUBLE_EQ(shiftRow(partial, 100001).allPrice, shiftRow(before, 100001).allPrice);
    EXPECT_DOUBLE_EQ(partial.cashPrice, before.cashPrice);
    EXPECT_EQ(partial.orderTypeTotal.validOrderNum, before.orderTypeTotal.validOrderNum);
    EXPECT_DOUBLE_EQ(Decimal::subt(before.orderTypeTotal.turnoverPrice, partial.orderTypeTotal.turnoverPrice, 2), 12.5);

    // The table's bill: 28 in cash and 30 off its deposit, given back whole.
    const qint64 table = idOf(kDeposit);
    ASSERT_EQ(await(test::envelopeOf(OrderApi().orderRefundSubmit(fullBody(table, {1, 4, 2}))))->code, 0);
    const PadCashStoreHandoverPreviewDetailResp full = shiftFigures();
    expectRowsAddUp(full);
    EXPECT_DOUBLE_EQ(Decimal::subt(partial.cashPrice, full.cashPrice, 2), 28);
    EXPECT_DOUBLE_EQ(Decimal::subt(partial.totalIncomePrice, full.totalIncomePrice, 2), 28);
    EXPECT_DOUBLE_EQ(Decimal::subt(partial.reserveDeskPrice, full.reserveDeskPrice, 2), 30);
    EXPECT_DOUBLE_EQ(Decimal::subt(shiftRow(full, 4).refundPrice.value_or(0), shiftRow(partial, 4).refundPrice.value_or(0), 2), 28);
    EXPECT_DOUBLE_EQ(Decimal::subt(partial.orderTypeTotal.turnoverPrice, full.orderTypeTotal.turnoverPrice, 2), 58);
    // Paid in this shift, it is no valid order once given back whole.
    const bool paidThisShift = (*store->findOrder(table))[u"payTime"].toString() >= before.startTime;
    EXPECT_EQ(partial.orderTypeTotal.validOrderNum - full.orderTypeTotal.validOrderNum, paidThisShift ? 1 : 0);
}

// A shift opened by another cashier that holds only money whose records
// name no one (the seed's deposit bills and top-ups of the day, taken before
// the store kept its operators): that money is the store's cashier's, and
// the by-cashier table gives that cashier a block, so the blocks add up to
// the shift's total.
TEST_F(DemoRefundShiftTest, money_whose_record_names_no_cashier_is_in_the_stores_cashiers_block) {
    store->area(u"orders").set(u"list"_s, Json::array());
    Json* open = store->area(u"shift").find(u"openShifts");
    ASSERT_TRUE(open && open->isArray());
    for (Json& shift : open->toArray())
        if (shift[u"byShift"].toBool()) {
            shift.set(u"userId"_s, 3003);
            shift.set(u"userName"_s, u"前台收银员"_s);
            shift.set(u"userMobile"_s, u"13833330006"_s);
        }
    store->signedIn = [] {
        return Json::object({{u"userId"_s, 3003}, {u"userName"_s, u"前台收银员"_s}, {u"mobile"_s, u"13833330006"_s},
                             {u"signInTime"_s, u"2026-12-18 11:00:00"_s}, {u"storeId"_s, 2001}, {u"storeName"_s, u"演示门店"_s}});
    };
    const PadCashStoreHandoverPreviewDetailResp d = shiftFigures();
    ASSERT_GT(d.payTotal.payNum, 0) << "the seed's deposit bills of today are in the shift";
    ASSERT_FALSE(d.cashierList.isEmpty());
    EXPECT_EQ(d.cashierList.front().userId, 3003);
    EXPECT_DOUBLE_EQ(d.cashierList.front().payTotal.allPrice, 0);
    expectRowsAddUp(d);
    const auto seed = std::find_if(d.cashierList.begin(), d.cashierList.end(), [](const auto& c) { return c.userId == 3001; });
    ASSERT_NE(seed, d.cashierList.end());
    EXPECT_EQ(seed->userName, u"演示收银员"_s);
    EXPECT_DOUBLE_EQ(seed->payTotal.allPrice, d.payTotal.allPrice);
}

}  // namespace demo_refund

namespace demo_refund {

// A cashier of the store that hands over by shift, signed in after the
// one who sold a table's bill, gives it back: the cash goes out of that
// cashier's row of the hand-over, not the seller's, and the refund record
// names that cashier as its operator.
TEST_F(DemoRefundShiftTest, a_refund_given_by_another_cashier_goes_out_of_that_cashiers_row) {
    const auto rowOf = [](const PadCashStoreHandoverPreviewDetailResp& d, qint64 userId) {
        for (const auto& c : d.cashierList)
            if (c.userId == userId) return c.payTotal;
        return PadCashStoreHandoverPreviewDetailPayListItem::empty();
    };
    store->signedIn = [] {
        return Json::object({{u"userId"_s, 3003}, {u"userName"_s, u"前台收银员"_s}, {u"mobile"_s, u"13833330006"_s},
                             {u"signInTime"_s, u"2026-12-18 11:00:00"_s}, {u"storeId"_s, 2001}, {u"storeName"_s, u"演示门店"_s}});
    };
    const PadCashStoreHandoverPreviewDetailResp before = shiftFigures();
    ASSERT_FALSE(before.cashierList.isEmpty());
    const qint64 seller = before.cashierList.front().userId;  // the seed's orders are the shift's own
    const qint64 table = idOf(kDeposit);                        // 28 in cash and 30 off its deposit
    ASSERT_EQ(await(test::envelopeOf(OrderApi().orderRefundSubmit(fullBody(table, {1, 4, 2}))))->code, 0);
    const PadCashStoreHandoverPreviewDetailResp after = shiftFigures();
    const PadCashStoreHandoverPreviewDetailPayListItem front = rowOf(after, 3003);
    EXPECT_DOUBLE_EQ(front.refundPrice.value_or(0), 28);
    EXPECT_DOUBLE_EQ(front.allPrice, -28);
    EXPECT_EQ(front.refundNum, 1);
    EXPECT_DOUBLE_EQ(rowOf(after, seller).allPrice, rowOf(before, seller).allPrice);
    EXPECT_EQ(rowOf(after, seller).refundNum, rowOf(before, seller).refundNum);
    const OrderRefundInfoModel given = records(table);
    ASSERT_FALSE(given.refundDetail.isEmpty());
    EXPECT_EQ(given.refundDetail.back().userId, 3003);
    EXPECT_EQ(given.refundDetail.back().manager, u"前台收银员"_s);
}

}  // namespace demo_refund
