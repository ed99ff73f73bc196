// The operations that change a stored order: accept, finish making, finish,
// dispatch and delivery, reject, cancel (with an authorising account), void,
// seller notes, print requests, the collection of a pay-later order and the
// closing of an order that a reverse checkout replaces. Each answers from the
// order's state as the back-end does: an operation the state does not allow
// is refused with its code and message, and the order stays as it was.
#include "demo_order_steps.h"
#include "demo_refunds.h"

#include "utils/decimal.h"

#include <QList>

#include <algorithm>
#include <initializer_list>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace order_operations {

// The seller notes live in this area's state, one list per order id.
Json& remarksOf(DemoStore& store, qint64 orderId) {
    Json& area = store.area(u"orderOperations");
    Json* all = area.find(u"remarks");
    if (!all || !all->isObject()) {
        area.set(u"remarks"_s, Json::object());
        all = area.find(u"remarks");
    }
    const QString key = QString::number(orderId);
    if (!all->find(key)) all->set(key, Json::array());
    return *all->find(key);
}

bool isIn(qint64 value, std::initializer_list<qint64> set) {
    for (qint64 v : set)
        if (v == value) return true;
    return false;
}

// One step of the order's life: which states allow it and where it leads.
struct Step {
    const char* path;
    std::initializer_list<qint64> from;
    qint64 to;
    const char16_t* name;  // the operation in the refusal and the log
    void (*effect)(Json& order, const Json& body) = nullptr;  // what else the step records
};

// A dispatch records the delivery the cashier chose: the platform, and the
// couriers it was told to call.
void recordDispatch(Json& order, const Json& body) {
    const qint64 type = intOf(body, u"deliveryType");
    order.set(u"deliveryType"_s, type);
    order.set(u"deliveryTypeText"_s, deliveryTypeText(type));
    order.set(u"sendOrderMode"_s, intOf(body, u"sendOrderMode"));
    order.set(u"sendOrderLogistic"_s, body[u"sendOrderLogistic"].isString() ? body[u"sendOrderLogistic"].toString() : QString());
    order.set(u"isDirectDelivery"_s, intOf(body, u"isDirectDelivery"));
}

// Whether the order is one the guest pays after the meal and still owes.
bool owesPayLater(const Json& order) {
    const bool payLater = order[u"isAfterPay"].toBool() || intOf(order, u"payMode") == 1;
    return payLater && !order[u"isPaid"].toBool() && intOf(order, u"state") != kStateClosed;
}

// The amount a part of the collection pays: cash counts what was received
// less the change.
double partAmount(const Json& part) {
    const double price = part[u"price"].toReal();
    if (intOf(part, u"payType") != 4) return price;
    return Decimal::subt(price, part[u"giveChangePrice"].toReal(), 2);
}

void installSteps(DemoStore& store) {
    static const Step steps[] = {
        {"api/order/v1/order/accept", {kStateNew}, kStatePreparing, u"接单"},
        {"api/order/v1/order/finish-make", {kStatePreparing}, kStateReady, u"出餐"},
        {"api/order/v1/order/finish", {kStatePreparing, kStateReady, kStateDelivering}, kStateCompleted, u"完成"},
        {"api/application/v1/shop/finish", {kStatePreparing, kStateReady, kStateDelivering}, kStateCompleted, u"完成"},
        {"api/order/v1/order/send", {kStateReady}, kStateDelivering, u"配送", recordDispatch},
        {"api/order/v1/order/finish-delivery", {kStateDelivering}, kStateCompleted, u"送达"},
        {"api/order/v1/order/cancelDelivery", {kStateDelivering}, kStateReady, u"取消配送"},
    };
    for (const Step& step : steps) {
        store.on("POST", QString::fromLatin1(step.path), [&store, &step](const fixture::RecordedRequest& request) {
            Json* order = orderOfBody(store, DemoStore::body(request));
            if (!order) return refuseNoSuchOrder();
            if (!isIn(intOf(*order, u"state"), step.from)) return refuseState(QString::fromUtf16(step.name));
            if (step.effect) step.effect(*order, DemoStore::body(request));
            stepOrder(store, *order, step.to, QString::fromUtf16(step.name));
            return DemoStore::ok();
        });
    }
}

// Reject (a new order refused) and cancel (any open order, refunded when it
// was paid) both close the order.
void closeOrder(DemoStore& store, Json& order, qint64 closeType, const QString& logText, const QString& by) {
    order.set(u"closeType"_s, closeType);
    order.set(u"closeTime"_s, storeTime(store));
    if (order[u"isPaid"].toBool()) {
        order.set(u"refundState"_s, 2);
        order.set(u"refundTime"_s, storeTime(store));
    }
    order.set(u"canRefund"_s, false);
    order.set(u"canRefundOrder"_s, false);
    order.set(u"canReverseCheckout"_s, false);
    order.set(u"canNullify"_s, 0);
    stepOrder(store, order, kStateClosed, logText, by);
}

void installClosing(DemoStore& store) {
    store.on("POST", u"api/order/v1/order/refusal"_s, [&store](const fixture::RecordedRequest& request) {
        Json* order = orderOfBody(store, DemoStore::body(request));
        if (!order) return refuseNoSuchOrder();
        if (intOf(*order, u"state") != kStateNew) return refuseState(u"拒单"_s);
        closeOrder(store, *order, 2, u"拒单"_s, {});
        return DemoStore::ok();
    });
    auto cancel = [&store](const fixture::RecordedRequest& request) {
        const Json body = DemoStore::body(request);
        Json* order = orderOfBody(store, body);
        if (!order) return refuseNoSuchOrder();
        if (intOf(*order, u"state") == kStateClosed) return refuseState(u"取消"_s);
        // A cashier without the refund right names someone who has it.
        QString by;
        const Json& account = body[u"authAccount"];
        if (account.isString() && !account.toString().isEmpty()) {
            const Json* staff = findStaff(account.toString());
            const Json& password = body[u"authPassword"];
            if (!staff || !password.isString() || password.toString().isEmpty())
                return DemoStore::refuse(kAuthRefused, u"授权账号或密码错误"_s);
            by = (*staff)[u"userName"].toString();
        }
        const qint64 closeType = body.find(u"closeType") && body[u"closeType"].isNumber() ? intOf(body, u"closeType") : 8;
        const bool refunded = (*order)[u"isPaid"].toBool();
        // The dishes that come back with it: every unit not refunded before.
        QStringList dishes;
        for (const Json& g : (*order)[u"goods"].toArray())
            if (const qint64 n = intOf(g, u"total") - intOf(g, u"refundTotal"); n > 0) {
                const QString option = g[u"optionName"].toString();
                dishes << u"退菜: "_s + g[u"goodsName"].toString() + (option.isEmpty() ? QString() : u' ' + option) + u" x"_s +
                              QString::number(n);
            }
        closeOrder(store, *order, closeType, closeType == 2 ? u"拒单退款"_s : u"取消订单"_s, by);
        // A paid order cancelled is refunded whole: the kitchen's refund
        // ticket when the cashier kept it ticked.
        if (refunded && body[u"orderPrint"].toBool()) {
            QStringList lines{u"订单号: "_s + (*order)[u"orderNo"].toString(),
                              u"退款金额: "_s + QString::number((*order)[u"payPrice"].toReal(), 'f', 2)};
            lines << dishes;
            if (const QString reason = body[u"refundReason"].isString() ? body[u"refundReason"].toString() : QString();
                !reason.isEmpty())
                lines << u"原因: "_s + reason;
            lines << u"时间: "_s + storeTime(store);
            pushTicket(store, StoreTicket::refund, lines);
        }
        return DemoStore::ok();
    };
    store.on("POST", u"api/order/v1/order/cancel"_s, cancel);
    store.on("POST", u"api/application/v1/shop/cancel"_s, cancel);

    store.on("POST", u"api/order/v1/order/nullify"_s, [&store](const fixture::RecordedRequest& request) {
        Json* order = orderOfBody(store, DemoStore::body(request));
        if (!order) return refuseNoSuchOrder();
        if (!(*order)[u"isPaid"].toBool() || intOf(*order, u"isNullify") == 1)
            return refuseState(u"作废"_s);
        order->set(u"isNullify"_s, 1);
        order->set(u"canNullify"_s, 0);
        logOrder(store, *order, u"作废"_s);
        store.changed();
        emit store.orderChanged(Json(*order));
        return DemoStore::ok();
    });

    store.reverseOrder = [&store](qint64 orderId, qint64 newOrderId) -> Result<void> {
        Json* order = store.findOrder ? store.findOrder(orderId) : nullptr;
        if (!order) return Error::platform(QString::number(kNoSuchOrder), u"订单不存在"_s);
        if (!(*order)[u"isPaid"].toBool() || intOf(*order, u"state") == kStateClosed || intOf(*order, u"isNullify") == 1)
            return Error::platform(QString::number(kStateNotAllowed), u"订单当前状态不能反结账，请刷新后重试"_s);
        order->set(u"reverseCheckoutNewOrderId"_s, newOrderId);
        closeOrder(store, *order, 11, u"反结账"_s, {});
        return {};
    };

    store.reverseReturn = [&store](const Json& body) -> Result<void> {
        Json* order = orderOfBody(store, body);
        if (!order) return Error::platform(QString::number(kNoSuchOrder), u"订单不存在"_s);
        if (!(*order)[u"isPaid"].toBool() || intOf(*order, u"state") == kStateClosed || intOf(*order, u"isNullify") == 1 ||
            !(*order)[u"canReverseCheckout"].toBool())
            return Error::platform(QString::number(kStateNotAllowed), u"订单当前状态不能反结账，请刷新后重试"_s);
        // No entry returns no dish: the payment still goes back and the order
        // is paid anew as it stands.
        const Json* listed = body.find(u"reverseCheckoutOrderGoods");
        const Json entries = listed && listed->isArray() ? *listed : Json::array();
        // Every entry names a line of this order and no more units than it
        // has left; one that does not refuses the whole step.
        const qint64 orderId = intOf(*order, u"id");
        Json::Array& goods = order->find(u"goods")->toArray();
        QList<std::pair<size_t, qint64>> returns;
        for (const Json& e : entries.toArray()) {
            const qint64 index = intOf(e, u"orderGoodsId") - orderId * 100 - 1;
            if (index < 0 || index >= qint64(goods.size()))
                return Error::platform(QString::number(kBadRequest), u"退菜商品不在该订单中"_s);
            const Json& line = goods[size_t(index)];
            const qint64 n = intOf(e, u"num");
            if (n < 1 || n > intOf(line, u"total") - intOf(line, u"refundTotal"))
                return Error::platform(QString::number(kBadRequest), u"退菜数量超过可退数量"_s);
            returns.append({size_t(index), n});
        }
        QStringList ticket{u"订单号: "_s + (*order)[u"orderNo"].toString()};
        for (const auto& [index, n] : returns) {
            goods[index].set(u"refundTotal"_s, intOf(goods[index], u"refundTotal") + n);
            ticket << u"退菜: "_s + goods[index][u"goodsName"].toString() + u" x"_s + QString::number(n);
        }
        // What was paid goes back the way it came; the new order is paid anew.
        double paid = 0;
        for (const Tender& t : tendersOf(*order)) paid = Decimal::add(paid, t.amount, 2);
        const Json* kept = order->find(u"refundPriceInfo");
        order->set(u"refundPriceInfo"_s, DemoStore::projected(kept && kept->isObject() ? *kept : Json::object(),
                                                              DemoStore::answerTemplate(u"order_detail")[u"refundPriceInfo"]));
        Json* amounts = order->find(u"refundPriceInfo");
        const auto addTo = [amounts](const QString& key, double v) {
            amounts->set(key, Decimal::add((*amounts)[key].toReal(), v, 2));
        };
        // The whole order went back with its goods: its fees as they were
        // charged, the rest as its goods, so the income tab nets to nothing
        // rather than taking the refund off the packaging; the goods at
        // their price, with the discounts they took given back.
        double fees = 0;
        for (const char16_t* key : {u"packPrice", u"servicePrice", u"deliveryPrice"}) {
            const double fee = std::min((*order)[QStringView(key)].isNumber() ? (*order)[QStringView(key)].toReal() : 0.0,
                                        Decimal::subt(paid, fees, 2));
            fees = Decimal::add(fees, fee, 2);
            const QString refundKey = key == std::u16string_view(u"packPrice")      ? u"refundGoodsPack"_s
                                      : key == std::u16string_view(u"servicePrice") ? u"refundGoodsService"_s
                                                                                    : u"refundGoodsDelivery"_s;
            addTo(refundKey, fee);
        }
        const double goodsBack = Decimal::subt(paid, fees, 2);
        const double goodsSell = std::max(goodsBack, (*order)[u"goodsPrice"].isNumber() ? (*order)[u"goodsPrice"].toReal() : 0.0);
        addTo(u"refundPrice"_s, paid);
        addTo(u"refundSellPrice"_s, Decimal::add(fees, goodsSell, 2));
        addTo(u"refundGoodsPrice"_s, goodsSell);
        addTo(u"refundDiscountPrice"_s, Decimal::subt(goodsSell, goodsBack, 2));
        giveBackDiscounts(*amounts, *order, Decimal::subt(goodsSell, goodsBack, 2));
        // And on each tender it was paid with, under the order's own keys.
        for (const Tender& t : tendersOf(*order)) {
            const QString key = t.payType == 4 ? u"cashPrice"_s : t.payType == 2 ? u"wechatPrice"_s
                              : t.payType == 3 ? u"alipayPrice"_s : t.payType == 1048576 ? u"onAccountPrice"_s : QString();
            if (!key.isEmpty()) addTo(key, t.amount);
        }
        order->set(u"refundState"_s, 2);
        order->set(u"refundTime"_s, storeTime(store));
        order->set(u"reverseCheckoutRefunded"_s, true);
        // Reopened: nothing else happens to it until the new order replaces it.
        order->set(u"canRefund"_s, false);
        order->set(u"canRefundOrder"_s, false);
        order->set(u"canRefundPartPrice"_s, false);
        order->set(u"canReverseCheckout"_s, false);
        order->set(u"canNullify"_s, 0);
        const QString reason = body[u"reverseCheckoutReason"].isString() ? body[u"reverseCheckoutReason"].toString() : QString();
        logOrder(store, *order, u"反结账退款 "_s + reason.left(40));
        if (body[u"orderPrint"].toBool()) {
            // What went back with the dishes, as the kitchen's refund ticket of
            // a whole order says it.
            ticket.insert(1, u"退款金额: "_s + QString::number(paid, 'f', 2));
            ticket << u"原因: "_s + reason << u"时间: "_s + storeTime(store);
            pushTicket(store, StoreTicket::dishReturn, ticket);
        }
        store.changed();
        emit store.orderChanged(Json(*order));
        return {};
    };
}

void installRemarks(DemoStore& store) {
    store.on("GET", u"api/order/v1/order/remark"_s, [&store](const fixture::RecordedRequest& request) {
        const qint64 orderId = queryInt(request, u"orderId", 0);
        if (!store.findOrder || !store.findOrder(orderId)) return refuseNoSuchOrder();
        const Json& list = remarksOf(store, orderId);
        return DemoStore::ok(Json::object({{u"count"_s, qint64(list.size())}, {u"list"_s, list}}));
    });
    store.on("POST", u"api/order/v1/order/submit-remark"_s, [&store](const fixture::RecordedRequest& request) {
        const Json body = DemoStore::body(request);
        Json* order = orderOfBody(store, body);
        if (!order) return refuseNoSuchOrder();
        const QString remark = body[u"remark"].toString().trimmed();
        if (remark.isEmpty()) return DemoStore::refuse(kBadRequest, u"请输入备注内容"_s);
        Json& list = remarksOf(store, intOf(*order, u"id"));
        // The newest note first, as the dialog lists them.
        list.toArray().insert(list.toArray().begin(),
                              Json::object({{u"content"_s, remark},
                                            {u"createTime"_s, storeTime(store)},
                                            {u"operator"_s, u"收银台"_s}}));
        order->set(u"remarkCount"_s, qint64(list.size()));
        logOrder(store, *order, u"商家备注：%1"_s.arg(remark));
        store.changed();
        emit store.orderChanged(Json(*order));
        return DemoStore::ok();
    });
}

void installPrints(DemoStore& store) {
    // One order: the receipt and tickets are pushed by the print road.
    auto printOne = [&store](const fixture::RecordedRequest& request) {
        const Json body = DemoStore::body(request);
        Json* order = orderOfBody(store, body);
        if (!order) return refuseNoSuchOrder();
        emit store.orderPrintAsked(*order, body);
        return DemoStore::ok();
    };
    store.on("POST", u"api/order/v1/order/orderPrint"_s, printOne);
    store.on("POST", u"api/order/v1/order/orderAfterPayPrint"_s, printOne);
    store.on("POST", u"api/application/v1/payCode/payCodeOrderPrint"_s, printOne);
    store.on("POST", u"api/order/v1/order/batch-print"_s, [&store](const fixture::RecordedRequest& request) {
        const Json body = DemoStore::body(request);
        const Json& ids = body[u"orderIds"];
        if (!ids.isArray() || ids.size() == 0) return DemoStore::refuse(kBadRequest, u"请选择要打印的订单"_s);
        QList<Json*> orders;
        for (const Json& id : ids.toArray()) {
            Json* order = store.findOrder ? store.findOrder(id.toInt()) : nullptr;
            if (!order) return refuseNoSuchOrder();
            orders << order;
        }
        const QList<Json> copies = [&] {
            QList<Json> out;
            for (const Json* order : orders) out << *order;
            return out;
        }();
        for (const Json& order : copies) emit store.orderPrintAsked(order, body);
        return DemoStore::ok();
    });
}

// The tenders of a collection, added to the order as a sale records them:
// cash with its change, the balance, the prepaid card, on account, and each
// store method by its own name. Returns what the tenders other than cash took.
double recordCollected(const DemoStore& store, Json& order, const Json& payData) {
    double others = 0;
    auto add = [&order](const QString& key, double v) { order.set(key, Decimal::add(order[key].toReal(), v, 2)); };
    Json custom = order[u"customPayData"].isArray() ? order[u"customPayData"] : Json::array();
    for (const Json& part : payData.toArray()) {
        const qint64 payType = intOf(part, u"payType");
        const double price = part[u"price"].toReal();
        if (payType != 4) others = Decimal::add(others, price, 2);
        switch (payType) {
        case 1:
            add(u"balancePrice"_s, price);
            order.set(u"balance"_s, Json::object({{u"balance"_s, order[u"balancePrice"].toReal()},
                                                  {u"balanceReward"_s, 0.0},
                                                  {u"discountPrice"_s, order[u"balancePrice"].toReal()},
                                                  {u"joinBalance"_s, true},
                                                  {u"name"_s, u"余额"_s}}));
            break;
        case 4:
            add(u"cashPrice"_s, price);
            add(u"giveChangePrice"_s, part[u"giveChangePrice"].toReal());
            break;
        case 16384:
            add(u"iccardPrice"_s, price);
            order.set(u"iccardInfo"_s, Json::object({{u"name"_s, u"预付卡"_s}, {u"price"_s, order[u"iccardPrice"].toReal()}}));
            break;
        case 1048576: add(u"onAccountPrice"_s, price); break;
        default: {
            bool merged = false;
            for (Json& c : custom.toArray())
                if (intOf(c, u"customPayType") == payType) {
                    c.set(u"customPayPrice"_s, Decimal::add(c[u"customPayPrice"].toReal(), price, 2));
                    merged = true;
                }
            if (!merged)
                custom.append(Json::object({{u"customPayType"_s, payType},
                                            {u"customPayPrice"_s, price},
                                            {u"customPayName"_s, payMethodName(store, payType)}}));
            add(u"customPayPrice"_s, price);
            break;
        }
        }
    }
    if (!custom.toArray().empty()) {
        order.set(u"customPayName"_s, custom.toArray().front()[u"customPayName"]);
        order.set(u"customPayData"_s, std::move(custom));
    }
    return others;
}

// The order's keys that the tenders of a collection are recorded under.
const QStringList kCollectTenderKeys{u"balancePrice"_s,  u"balance"_s,      u"cashPrice"_s,      u"giveChangePrice"_s,
                                     u"iccardPrice"_s,   u"iccardInfo"_s,   u"onAccountPrice"_s, u"customPayPrice"_s,
                                     u"customPayData"_s, u"customPayName"_s};

// What the entries of a collection pay, and what of it the member's balance.
double collectPaid(const Json& payData) {
    double paid = 0;
    for (const Json& part : payData.toArray()) paid = Decimal::add(paid, partAmount(part), 2);
    return paid;
}
double collectBalance(const Json& payData) {
    double balance = 0;
    for (const Json& part : payData.toArray())
        if (intOf(part, u"payType") == 1) balance = Decimal::add(balance, part[u"price"].toReal(), 2);
    return balance;
}

// A collected order paid in full: paid by `payType`, done when it was
// served before it was paid, and told to the terminal.
void settleCollect(DemoStore& store, Json& order, qint64 payType) {
    order.set(u"isPaid"_s, true);
    order.set(u"payTime"_s, storeTime(store));
    order.set(u"payType"_s, payType);
    order.set(u"payTypeText"_s, payMethodName(store, payType));
    // An order paid after the meal is done once it is paid.
    if (intOf(order, u"payMode") == 1) {
        order.set(u"state"_s, kStateCompleted);
        order.set(u"finishTime"_s, storeTime(store));
    }
    logOrder(store, order, u"收款"_s);
    store.changed();
    const Json copy = order;
    emit store.orderChanged(copy);
    emit store.orderPaid(copy, Json::object({{u"orderId"_s, intOf(copy, u"id")},
                                             {u"payPrint"_s, copy[u"collectPrint"].toBool() ? 1 : 0}}));
}

void installCollect(DemoStore& store) {
    store.owesCollect = [&store](qint64 orderId) {
        const Json* order = store.findOrder ? store.findOrder(orderId) : nullptr;
        return order && owesPayLater(*order) && (*order)[u"collectDue"].isNumber();
    };
    // The rest of a collection paid online (by WeChat or Alipay): the order is paid.
    store.collectOnline = [&store](qint64 orderId, qint64 payType) {
        Json* order = store.findOrder ? store.findOrder(orderId) : nullptr;
        if (!order || !owesPayLater(*order)) return;
        const double rest = std::max(0.0, Decimal::subt((*order)[u"collectDue"].toReal(), (*order)[u"collectedPrice"].toReal(), 2));
        const QString key = payType == 3 ? u"alipayPrice"_s : u"wechatPrice"_s;
        order->set(key, Decimal::add((*order)[key].toReal(), rest, 2));
        order->set(u"collectedPrice"_s, Decimal::add((*order)[u"collectedPrice"].toReal(), rest, 2));
        settleCollect(store, *order, payType == 3 ? 3 : 2);
    };

    store.on("GET", u"api/store/v1/assistant/order/after-pay-info"_s, [&store](const fixture::RecordedRequest& request) {
        const qint64 orderId = queryInt(request, u"orderId", 0);
        Json* order = store.findOrder ? store.findOrder(orderId) : nullptr;
        if (!order) return refuseNoSuchOrder();
        const Json& member = (*order)[u"memberInfo"];
        return DemoStore::ok(Json::object({
            {u"orderId"_s, orderId},
            {u"orderNo"_s, (*order)[u"orderNo"].toString()},
            {u"canCollect"_s, owesPayLater(*order)},
            {u"payPrice"_s, (*order)[u"payPrice"].toReal()},
            {u"memberId"_s, intOf(member, u"id")},
            {u"memberName"_s, member[u"name"].toString()},
            {u"memberMobile"_s, member[u"mobile"].toString()},
            // Cash and the custom methods here, the rest online (show a
            // QR code, scan the customer's code) through the sale road's pay.
            {u"paymentWay"_s, Json::array({1, 2, 3})},
            {u"payments"_s, Json::array({2, 3})},
        }));
    });
    store.on("POST", u"api/store/v1/assistant/order/after-pay-collect"_s, [&store](const fixture::RecordedRequest& request) {
        const Json body = DemoStore::body(request);
        Json* order = orderOfBody(store, body);
        if (!order) return refuseNoSuchOrder();
        if (!owesPayLater(*order)) return DemoStore::refuse(kNotCollectable, u"订单无需收款"_s);
        // What the order owed when its collection began, and its tenders
        // then: its "payPrice" then tells what the cash and online part is.
        if (!(*order)[u"collectDue"].isNumber()) {
            order->set(u"collectDue"_s, (*order)[u"payPrice"].toReal());
            Json before = Json::object();
            for (const QString& key : kCollectTenderKeys)
                if (const Json* v = order->find(key)) before.set(key, *v);
            order->set(u"collectBefore"_s, std::move(before));
        }
        const double due = (*order)[u"collectDue"].toReal();
        // Every try of a collection sends all its offline entries again, an
        // online try first of all: the entries of a request are the
        // collection's entries, in place of those of the one before (a cash
        // entry sent twice is one cash entry), never on top of them.
        const double paid = collectPaid(body[u"payData"]);
        if (paid > due) return DemoStore::refuse(kAmountMismatch, u"收款金额与应收金额不符"_s);
        const double balance = collectBalance(body[u"payData"]);
        const double charge = Decimal::subt(balance, collectBalance((*order)[u"collectEntries"]), 2);
        const qint64 memberId = intOf((*order)[u"memberInfo"], u"id");
        if (charge != 0) {
            if (!store.chargeMember) return DemoStore::refuse(kBadRequest, u"会员不存在"_s);
            if (auto charged = store.chargeMember(memberId, charge, 0); !charged)
                return DemoStore::refuse(kBadRequest, charged.error().message);
        }
        for (const QString& key : kCollectTenderKeys) {
            if (const Json* v = (*order)[u"collectBefore"].find(key))
                order->set(key, *v);
            else
                order->remove(key);
        }
        order->set(u"collectEntries"_s, body[u"payData"].isArray() ? body[u"payData"] : Json::array());
        // What was taken offline stays on the order; the rest is paid online.
        order->set(u"collectedPrice"_s, paid);
        // The sale road's part is what the cash and online take; the other
        // tenders are on the order under their own keys.
        const double others = recordCollected(store, *order, body[u"payData"]);
        order->set(u"collectedOthers"_s, others);
        order->set(u"payPrice"_s, std::max(0.0, Decimal::subt(due, others, 2)));
        const bool finished = (*order)[u"collectedPrice"].toReal() >= due;
        // A receipt is asked for once: an online rest prints on its payment.
        order->set(u"collectPrint"_s, body[u"printReceipt"].toBool());
        if (finished) {
            const Json& first = body[u"payData"].at(0);
            settleCollect(store, *order, first.isObject() ? intOf(first, u"payType") : 4);
        } else {
            store.changed();
        }
        return DemoStore::ok(Json::object({{u"orderId"_s, intOf(*order, u"id")}, {u"payFinish"_s, finished}}));
    });
}

}  // namespace order_operations

QString payTypeName(qint64 payType) {
    switch (payType) {
    case 1: return u"余额"_s;
    case 2: return u"微信"_s;
    case 3: return u"支付宝"_s;
    case 4: return u"现金"_s;
    case kUnionPayType: return u"云闪付"_s;
    case 16384: return u"预付卡"_s;
    case 1048576: return u"挂账"_s;
    default: return u"自定义支付"_s;
    }
}

QString weightUnitName(qint64 weightUnit) {
    switch (weightUnit) {
    case 0: return u"克"_s;
    case 1: return u"千克"_s;
    case 2: return u"斤"_s;
    default: return u"公斤"_s;
    }
}

fixture::FixtureReply refuseNoSuchOrder() { return DemoStore::refuse(kNoSuchOrder, u"订单不存在"_s); }

fixture::FixtureReply refuseState(const QString& operation) {
    return DemoStore::refuse(kStateNotAllowed, u"订单当前状态不能%1，请刷新后重试"_s.arg(operation));
}

QString storeTime(const DemoStore& store) { return store.now().toString(u"yyyy-MM-dd HH:mm:ss"_s); }

qint64 intOf(const Json& object, QStringView key) {
    const Json* value = object.find(key);
    return value && value->isNumber() ? value->toInt() : 0;
}

qint64 queryInt(const fixture::RecordedRequest& request, QStringView key, qint64 otherwise) {
    bool ok = false;
    const qint64 v = request.queryValue(key).value_or(QString()).toLongLong(&ok);
    return ok ? v : otherwise;
}

Json pageOf(const Json& all, qint64 page, qint64 pageSize) {
    if (page < 1 || pageSize < 1) return Json::object({{u"count"_s, qint64(all.size())}, {u"list"_s, all}});
    Json list = Json::array();
    for (qint64 i = (page - 1) * pageSize; i < std::min<qint64>(all.size(), page * pageSize); ++i) list.append(all.at(i));
    return Json::object({{u"count"_s, qint64(all.size())}, {u"list"_s, std::move(list)}});
}

Json* orderOfBody(DemoStore& store, const Json& body) {
    if (!store.findOrder) return nullptr;
    const Json* id = body.find(u"id");
    if (!id || !id->isNumber()) id = body.find(u"orderId");
    if (!id || !id->isNumber()) return nullptr;
    return store.findOrder(id->toInt());
}

void logOrder(DemoStore& store, Json& order, const QString& logText, const QString& operatorName) {
    Json* log = order.find(u"orderLog");
    if (!log || !log->isArray()) {
        order.set(u"orderLog"_s, Json::array());
        log = order.find(u"orderLog");
    }
    log->append(Json::object({{u"createTime"_s, storeTime(store)},
                              {u"explain"_s, logText},
                              {u"logType"_s, 0},
                              {u"logTypeText"_s, logText},
                              {u"operator"_s, operatorName.isEmpty() ? u"收银台"_s : operatorName}}));
}

void stepOrder(DemoStore& store, Json& order, qint64 state, const QString& logText, const QString& operatorName) {
    order.set(u"state"_s, state);
    if (state == kStateCompleted) order.set(u"finishTime"_s, storeTime(store));
    logOrder(store, order, logText, operatorName);
    store.changed();
    const Json copy = order;  // a receiver may add an order, which moves the stored ones
    emit store.orderChanged(copy);
    emit store.callingChanged();
}

void installOrderOperationRules(DemoStore& store) {
    order_operations::installSteps(store);
    order_operations::installClosing(store);
    order_operations::installRemarks(store);
    order_operations::installPrints(store);
    order_operations::installCollect(store);
    installOrderCallingRules(store);
    installOrderDeliveryRules(store);
}

}  // namespace kelo::demo
