// The demo store's refund records and failed refunds: an order's refund
// details (what was paid and refunded per tender, each refund with its goods
// and amounts), a delivery platform's refund request with the store's answer
// to it, and the retry or offline completion of a refund that failed.
//
// Orders carry their refund details under "refundInfo" (the detail's extra
// keys; the rest is made from the order) and a platform's request under
// "platformRefund". At the first start (no state) the seed folder's
// refund_records.json adds one order in each refund state: partly refunded
// with two records, a platform order with a pending request, one refunding,
// and two whose refund failed (one to retry, one to complete offline).
#include "demo_order_steps.h"
#include "demo_refunds.h"
#include "demo_store.h"

#include "utils/decimal.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

constexpr qint64 kNoRefundLogCode = 300301;  // retry or complete of a refund the order does not have
constexpr qint64 kNotConfirmedCode = 300302;  // complete without the cashier's confirmation
constexpr qint64 kNoPlatformRequestCode = 300303;

Json orTaken(const Json& from, QStringView key, Json otherwise) {
    const Json* v = from.find(key);
    return v && !v->isNull() ? *v : otherwise;
}

// The order's lines as the refund details list them, with what was refunded
// of each (the lines of "refundInfo" when it has them).
Json refundGoodsOf(const Json& order, const Json& info) {
    const Json& own = info[u"goods"];
    const Json& lines = own.isArray() ? own : order[u"goods"];
    Json out = Json::array();
    for (const Json& g : lines.toArray()) {
        out.append(Json::object({{u"attribute"_s, orTaken(g, u"attribute", Json::array())},
                                 {u"discountPrice"_s, realOf(g, u"discountPrice")},
                                 {u"goodsImage"_s, textOf(g, u"goodsImage")},
                                 {u"goodsName"_s, textOf(g, u"goodsName")},
                                 {u"goodsType"_s, intOf(g, u"goodsType")},
                                 {u"ingredient"_s, orTaken(g, u"ingredient", Json::array())},
                                 {u"isExchangeGoods"_s, intOf(g, u"isExchangeGoods")},
                                 {u"optionName"_s, textOf(g, u"optionName")},
                                 {u"packPrice"_s, realOf(g, u"packPrice")},
                                 {u"refundPrice"_s, realOf(g, u"refundPrice")},
                                 {u"refundTotal"_s, intOf(g, u"refundTotal")},
                                 {u"subGoods"_s, orTaken(g, u"subGoods", Json::array())},
                                 {u"subtotal"_s, realOf(g, u"subtotal")},
                                 {u"total"_s, intOf(g, u"total")},
                                 {u"unitPrice"_s, realOf(g, u"unitPrice")},
                                 {u"weightUnitText"_s, textOf(g, u"weightUnitText")},
                                 {u"weightValue"_s, realOf(g, u"weightValue")},
                                 {u"remark"_s, textOf(g, u"remark")},
                                 {u"refundTypeText"_s, textOf(g, u"refundTypeText")},
                                 {u"reverseCheckoutRefundTotal"_s, intOf(g, u"reverseCheckoutRefundTotal")},
                                 {u"unit"_s, textOf(g, u"unit")}}));
    }
    return out;
}

// What the order was paid with, from its tender amounts unless "refundInfo" says.
Json payInfoOf(const Json& order, const Json& info) {
    Json pay = Json::object({{u"reserveDeskDepositDeductPrice"_s, realOf(order, u"reserveDeskDepositDeductPrice")},
                             {u"alipayPrice"_s, realOf(order, u"alipayPrice")},
                             {u"douyinPrice"_s, realOf(order, u"douyinPrice")},
                             {u"unionPrice"_s, realOf(order, u"unionPrice")},
                             {u"balancePrice"_s, realOf(order, u"balancePrice")},
                             {u"cashPrice"_s, Decimal::subt(realOf(order, u"cashPrice"), realOf(order, u"giveChangePrice"), 2)},
                             {u"customName"_s, textOf(order, u"customPayName")},
                             {u"customPrice"_s, realOf(order, u"customPayPrice")},
                             {u"customPayData"_s, orTaken(order, u"customPayData", nullptr)},
                             {u"iccardPrice"_s, realOf(order, u"iccardPrice")},
                             {u"onAccountPrice"_s, realOf(order, u"onAccountPrice")},
                             {u"payDeliveryPrice"_s, realOf(order, u"deliveryPrice")},
                             {u"payGoodsTotal"_s, 0},
                             {u"payPrice"_s, paidAmountOf(order)},
                             {u"wechatPrice"_s, realOf(order, u"wechatPrice")}});
    qint64 units = 0;
    for (const Json& g : order[u"goods"].toArray()) units += intOf(g, u"total");
    pay.set(u"payGoodsTotal"_s, units);
    if (const Json& own = info[u"payInfo"]; own.isObject())
        for (const auto& [key, value] : own.toObject()) pay.set(key, value);
    return pay;
}

// A refund record with every key the terminal reads.
Json recordOf(const Json& r) {
    const Json& price = r[u"refundPrice"];
    Json p = Json::object();
    for (QStringView key : {u"refundAlipayPrice", u"refundUnionPrice", u"refundBalancePrice", u"refundCashPrice",
                            u"refundOnAccountPrice", u"refundCustomPrice"})
        p.set(key.toString(), realOf(price, key));
    p.set(u"refundCustomType"_s, textOf(price, u"refundCustomType"));
    p.set(u"refundCustomData"_s, orTaken(price, u"refundCustomData", nullptr));
    for (QStringView key : {u"refundIccardPrice", u"refundPayDeliveryPrice", u"refundPayPrice", u"refundWechatPrice",
                            u"refundReserveDeskDepositDeductPrice"})
        p.set(key.toString(), realOf(price, key));
    return Json::object({{u"allRefund"_s, intOf(r, u"allRefund")},
                         {u"createTime"_s, textOf(r, u"createTime")},
                         {u"manager"_s, textOf(r, u"manager")},
                         {u"refundChannel"_s, intOf(r, u"refundChannel")},
                         {u"refundChannelText"_s, textOf(r, u"refundChannelText")},
                         {u"refundGoods"_s, orTaken(r, u"refundGoods", Json::array())},
                         {u"refundNo"_s, textOf(r, u"refundNo")},
                         {u"refundPrice"_s, std::move(p)},
                         {u"refundReason"_s, textOf(r, u"refundReason")},
                         {u"refundRemark"_s, textOf(r, u"refundRemark")},
                         {u"refundTime"_s, textOf(r, u"refundTime")},
                         {u"refundType"_s, intOf(r, u"refundType")},
                         {u"refundPartType"_s, orTaken(r, u"refundPartType", nullptr)},
                         {u"serviceFee"_s, orTaken(r, u"serviceFee", Json::array())},
                         {u"status"_s, intOf(r, u"status")},
                         {u"storeId"_s, intOf(r, u"storeId")},
                         {u"storeName"_s, textOf(r, u"storeName")},
                         {u"userId"_s, intOf(r, u"userId")}});
}

// The refund details of an order as detail-new answers them.
Json refundInfoOf(const Json& order) {
    const Json& info = order[u"refundInfo"];
    const Json detail = DemoStore::projected(order, DemoStore::answerTemplate(u"order_detail"));
    Json records = Json::array();
    for (const Json& r : info[u"refundDetail"].toArray()) records.append(recordOf(r));
    Json out = Json::object({{u"refundReserveDeskDepositDeduct"_s, refundTallyOf(order).tenders.value(kDepositPayType, 0.0)}});
    if (const Json& v = detail[u"vazovevOrder"]; v.isObject() && intOf(v, u"vazovevSource") != 0) {
        Json merge = Json::array();
        out.set(u"vazovevOrder"_s, Json::object({{u"vazovevEcoOrderId"_s, textOf(v, u"vazovevEcoOrderId")},
                                                 {u"vazovevOrderMergePay"_s, std::move(merge)},
                                                 {u"vazovevOutOrderId"_s, textOf(v, u"vazovevOutOrderId")},
                                                 {u"vazovevSource"_s, intOf(v, u"vazovevSource")}}));
    }
    for (QStringView key : {u"addressInfo", u"bookTime", u"code", u"customPayName", u"deliveryType", u"deliveryTypeText",
                            u"expressInfo"})
        out.set(key.toString(), detail[key]);
    out.set(u"goods"_s, refundGoodsOf(order, info));
    for (QStringView key : {u"goodsBookingDate", u"goodsBookingTimeInterval", u"id", u"isGoodsBooking"})
        out.set(key.toString(), detail[key]);
    out.set(u"isReverseCheckout"_s, info[u"isReverseCheckout"].toBool());
    for (QStringView key : {u"memberInfo", u"orderChannel", u"orderChannelText", u"orderLog", u"orderNo", u"orderType"})
        out.set(key.toString(), detail[key]);
    out.set(u"payInfo"_s, payInfoOf(order, info));
    out.set(u"payType"_s, intOf(order, u"payType"));
    out.set(u"payTypeText"_s, textOf(order, u"payTypeText"));
    // The refunded totals are what the order's records refunded.
    const RefundTally done = refundTallyOf(order);
    const auto tender = [&done](qint64 payType) { return done.tenders.value(payType, 0.0); };
    out.set(u"refundAlipay"_s, tender(3));
    out.set(u"refundBalance"_s, tender(1));
    out.set(u"refundCash"_s, tender(4));
    Json customData = Json::array();
    double customSum = 0;
    for (const CustomTender& c : customTendersOf(order)) {
        if (tender(c.payType) == 0) continue;
        customData.append(Json::object({{u"customPayType"_s, c.payType}, {u"customPayPrice"_s, tender(c.payType)},
                                        {u"customPayName"_s, c.name}}));
        customSum = Decimal::add(customSum, tender(c.payType), 2);
    }
    out.set(u"refundCustom"_s, customSum);
    out.set(u"refundCustomData"_s, customData.toArray().empty() ? Json(nullptr) : customData);
    out.set(u"refundDouyin"_s, 0.0);
    out.set(u"refundDelivery"_s, done.delivery);
    out.set(u"refundDetail"_s, std::move(records));
    qint64 refundedUnits = 0;
    for (const Json& g : order[u"goods"].toArray()) refundedUnits += intOf(g, u"refundTotal");
    out.set(u"refundGoodsTotal"_s, refundedUnits);
    out.set(u"refundIccard"_s, tender(16384));
    out.set(u"refundLogFailReason"_s, textOf(order, u"refundLogFailReason"));
    out.set(u"refundLogId"_s, intOf(order, u"refundLogId"));
    out.set(u"refundLogStatus"_s, textOf(order, u"refundLogStatus"));
    out.set(u"refundOnAccount"_s, tender(1048576));
    out.set(u"refundPrice"_s, done.total);
    out.set(u"refundWechat"_s, tender(2));
    for (QStringView key : {u"remark", u"remarkCount"}) out.set(key.toString(), detail[key]);
    // The order's service fees with what was refunded of each.
    Json fees = Json::array();
    const Json feeLines = serviceFeesOf(order);
    for (const Json& fee : feeLines.toArray()) {
        Json f = Json::object();
        for (QStringView key : {u"discountPrice", u"name", u"orderGoodsId", u"price"}) f.set(key.toString(), fee[key]);
        f.set(u"refundPrice"_s, done.serviceFees.value(intOf(fee, u"orderGoodsId"), 0.0));
        for (QStringView key : {u"ruleText", u"serviceType", u"subtotal", u"timerRule"}) f.set(key.toString(), fee[key]);
        fees.append(std::move(f));
    }
    out.set(u"serviceFee"_s, std::move(fees));
    for (QStringView key : {u"state", u"storeInfo", u"takeType"}) out.set(key.toString(), detail[key]);
    out.set(u"visitorMobile"_s, textOf(order, u"visitorMobile"));
    out.set(u"visitorName"_s, textOf(order, u"visitorName"));
    return out;
}

// The failed refund of the body's order and log; nullptr with the refusal in `refusal`.
Json* failedRefundOf(DemoStore& store, const Json& body, fixture::FixtureReply& refusal) {
    Json* order = orderOfBody(store, body);
    if (!order) {
        refusal = refuseNoSuchOrder();
        return nullptr;
    }
    const qint64 abnormal = intOf(*order, u"abnormalType");
    if ((abnormal != 2 && abnormal != 3) || intOf(*order, u"refundLogId") == 0 ||
        intOf(*order, u"refundLogId") != intOf(body, u"logId")) {
        refusal = DemoStore::refuse(kNoRefundLogCode, u"退款记录不存在或已处理"_s);
        return nullptr;
    }
    return order;
}

// The failed refund went back to the customer: the order leaves its
// exception and reads as refunded, the refund a record of its tender and
// amount.
void settleFailedRefund(DemoStore& store, Json& order, const QString& logText) {
    const double amount = realOf(order, u"refundLogAmount");
    const QList<Tender> tenders = tendersOf(order);
    const QString key = tenders.isEmpty() ? QString() : refundRecordKeyOf(tenders.first().payType);
    if (amount > 0 && !key.isEmpty()) {
        if (!order[u"refundInfo"].isObject()) order.set(u"refundInfo"_s, Json::object());
        Json* info = order.find(u"refundInfo");
        if (!(*info)[u"refundDetail"].isArray()) info->set(u"refundDetail"_s, Json::array());
        const QString now = storeTime(store);
        const Json& storeInfo = order[u"storeInfo"];
        info->find(u"refundDetail")->append(Json::object(
            {{u"allRefund"_s, 0}, {u"createTime"_s, now}, {u"refundTime"_s, now}, {u"manager"_s, u"演示收银员"_s},
             {u"refundChannel"_s, 5}, {u"refundChannelText"_s, u"收银台"_s}, {u"refundGoods"_s, Json::array()},
             {u"refundNo"_s, u"TK%1"_s.arg(intOf(order, u"refundLogId"))}, {u"refundPartType"_s, 0},
             {u"refundPrice"_s, Json::object({{key, amount}, {u"refundPayPrice"_s, amount}, {u"refundPayDeliveryPrice"_s, 0.0}})},
             {u"refundReason"_s, QString()}, {u"refundRemark"_s, logText}, {u"refundType"_s, 3},
             {u"status"_s, 2}, {u"storeId"_s, intOf(storeInfo, u"id")}, {u"storeName"_s, textOf(storeInfo, u"name")},
             {u"userId"_s, 1}}));
    }
    order.set(u"abnormalType"_s, nullptr);
    order.set(u"abnormalReason"_s, nullptr);
    order.set(u"refundLogId"_s, 0);
    order.set(u"refundLogFailReason"_s, QString());
    order.set(u"refundState"_s, 2);
    order.set(u"refundTime"_s, storeTime(store));
    logOrder(store, order, logText);
    store.changed();
    emit store.orderChanged(order);
}

// Seeds the refund orders the store does not have yet (by their numbers,
// so a later seed joins a kept state), dated a few minutes apart up to now
// (none before the day's start).
void seedRefundOrders(DemoStore& store) {
    if (!store.addOrder || !store.allOrders) return;
    QSet<QString> known;
    for (const Json* o : store.allOrders()) known.insert(textOf(*o, u"orderNo"));
    const Json seed = store.seedData(u"refund_records.json"_s, u"demo/seed/refund-orders");
    const QList<Json> orders = [&] {
        QList<Json> out;
        for (const Json& o : seed[u"orders"].toArray()) out.append(o);
        return out;
    }();
    // The orders are today's: the oldest made 58 minutes before the newest
    // seeded time (less just after midnight).
    constexpr qint64 kOldest = 58;
    const auto at = [&store](qint64 minutesAgo) {
        return QLocale::c().toString(store.seedTimeToday(60 * minutesAgo, 60 * kOldest), u"yyyy-MM-dd HH:mm:ss"_s);
    };
    qint64 ago = kOldest;
    bool added = false;
    for (Json order : orders) {
        const qint64 minutesAgo = ago;
        ago -= 6;
        if (known.contains(textOf(order, u"orderNo"))) continue;
        const QString created = at(minutesAgo);
        order.set(u"createTime"_s, created);
        order.set(u"orderTime"_s, created);
        order.set(u"payTime"_s, at(minutesAgo - 1));
        order.set(u"finishTime"_s, at(minutesAgo - 5));
        if (Json* info = order.find(u"refundInfo")) {
            if (Json* records = info->find(u"refundDetail"))
                for (Json& r : records->toArray()) {
                    r.set(u"createTime"_s, at(minutesAgo - 9));  // asked for, then refunded a minute later
                    r.set(u"refundTime"_s, at(minutesAgo - 10));
                }
        }
        if (Json* v = order.find(u"vazovevOrder"); v && v->isObject()) v->set(u"vazovevOrderApplyRefundTime"_s, at(3));
        if (Json* p = order.find(u"platformRefund")) {
            p->set(u"applyTime"_s, at(3));
            p->set(u"createTime"_s, created);
        }
        // The detail's goods lines: the seed's keys over a complete line.
        if (Json* goods = order.find(u"goods"); goods && goods->isArray())
            for (Json& g : goods->toArray()) {
                Json line = DemoStore::answerTemplate(u"order_detail_goods");
                for (const auto& [key, value] : g.toObject()) line.set(key, value);
                g = std::move(line);
            }
        store.addOrder(order);
        added = true;
    }
    if (added) store.changed();
}

}  // namespace

void installRefundRecordRules(DemoStore& store) {
    seedRefundOrders(store);

    store.on("GET", u"api/order/v1/refund/detail-new"_s, [&store](const fixture::RecordedRequest& request) {
        const qint64 id = queryInt(request, u"orderId", 0);
        Json* order = store.findOrder ? store.findOrder(id) : nullptr;
        if (!order) return refuseNoSuchOrder();
        return DemoStore::ok(refundInfoOf(*order));
    });

    store.on("POST", u"api/application/v1/thirdTakeout/thirdTakeoutGetRefundData"_s,
             [&store](const fixture::RecordedRequest& request) {
                 Json* order = orderOfBody(store, DemoStore::body(request));
                 if (!order) return refuseNoSuchOrder();
                 const Json& asked = (*order)[u"platformRefund"];
                 if (!asked.isObject()) return DemoStore::refuse(kNoPlatformRequestCode, u"该订单没有退款申请"_s);
                 return DemoStore::ok(asked);
             });

    // Type 1 approves the platform's request, 2 rejects it; either way the
    // request is answered and no longer pending. The store's own refund of
    // an approval is its own request (the cancel or the refund submit).
    store.on("POST", u"api/application/v1/thirdTakeout/thirdTakeoutAgreeAndCancelOrder"_s,
             [&store](const fixture::RecordedRequest& request) {
                 const Json body = DemoStore::body(request);
                 Json* order = orderOfBody(store, body);
                 if (!order) return refuseNoSuchOrder();
                 Json* v = order->find(u"vazovevOrder");
                 const qint64 type = intOf(body, u"type");
                 // An approval asked again (its store refund failed in between) has its answer already.
                 if (v && v->isObject() && type == 1 && intOf(*v, u"vazovevOrderApplyRefund") == 2) return DemoStore::ok();
                 if (!v || !v->isObject() || intOf(*v, u"vazovevOrderApplyRefund") != 1)
                     return DemoStore::refuse(kNoPlatformRequestCode, u"该订单没有待处理的退款申请"_s);
                 if (type != 1 && type != 2) return DemoStore::refuse(kNoPlatformRequestCode, u"处理类型错误"_s);
                 v->set(u"vazovevOrderApplyRefund"_s, type == 1 ? 2 : 3);
                 order->set(u"vazovevOrderApplyRefund"_s, type == 1 ? 2 : 3);
                 logOrder(store, *order, type == 1 ? u"同意平台退款申请"_s : u"拒绝平台退款申请"_s);
                 store.changed();
                 emit store.orderChanged(*order);
                 return DemoStore::ok();
             });

    store.on("POST", u"api/order/v1/order/retryRefund"_s, [&store](const fixture::RecordedRequest& request) {
        fixture::FixtureReply refusal;
        Json* order = failedRefundOf(store, DemoStore::body(request), refusal);
        if (!order) return refusal;
        // The demo's payment channel takes the second try.
        settleFailedRefund(store, *order, u"重新退款成功"_s);
        return DemoStore::ok();
    });

    store.on("POST", u"api/order/v1/order/refundComplete"_s, [&store](const fixture::RecordedRequest& request) {
        const Json body = DemoStore::body(request);
        fixture::FixtureReply refusal;
        Json* order = failedRefundOf(store, body, refusal);
        if (!order) return refusal;
        if (!body[u"confirmed"].toBool()) return DemoStore::refuse(kNotConfirmedCode, u"请确认已完成线下退款"_s);
        settleFailedRefund(store, *order, u"线下退款完成"_s);
        return DemoStore::ok();
    });
}

}  // namespace kelo::demo
