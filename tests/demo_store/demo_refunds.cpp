// The refunds of stored orders: what of a paid order can still be refunded
// (get-can-refund), the split of a composed refund over the tenders that
// paid it (calc-refund-data, from the request alone, so the same request
// always gets the same answer), and the submissions of the item refund (the
// store's and the shop's path) and of the partial refund. A submission
// records the refunded units on the order's lines and the refunded amounts
// per tender, so the order then reads as refunded, and the next
// get-can-refund offers only what is left.
//
// A line of an order is known to the refunds by its position: order id ×
// 100 + its place (1, 2 ...). The delivery fee is the line −9001.
#include "demo_order_steps.h"

#include "utils/decimal.h"

#include <QHash>
#include <QList>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace refunds_area {

inline constexpr qint64 kTooMany = 40904;      // more units than are left to refund
inline constexpr qint64 kNothingLeft = 40905;  // the refund exceeds what the tenders can give back
inline constexpr qint64 kDeliveryLine = -9001;

const QStringList kPresetReasons{u"菜品质量问题"_s, u"顾客不想要了"_s, u"上错菜"_s, u"出餐太慢"_s};

qint64 lineId(qint64 orderId, int index) { return orderId * 100 + index + 1; }

// What this area keeps of one order: the refunded amount per tender (by
// pay type, as text) and the refunded fees.
Json& refundsOf(DemoStore& store, qint64 orderId) {
    Json& area = store.area(u"refunds");
    const QString key = QString::number(orderId);
    if (!area.find(key)) area.set(key, Json::object({{u"tenders"_s, Json::object()}, {u"fees"_s, 0.0}}));
    return *area.find(key);
}

double unitPrice(const Json& line) {
    const qint64 total = std::max<qint64>(1, intOf(line, u"total"));
    return Decimal::div(line[u"subtotal"].toReal(), double(total), 2);
}

qint64 refundedUnits(const Json& line) { return intOf(line, u"refundTotal"); }

bool fullyRefunded(const Json& order) {
    for (const Json& g : order[u"goods"].toArray())
        if (refundedUnits(g) < intOf(g, u"total")) return false;
    return true;
}

// The tender buckets of a calc answer, in the order the split fills them.
struct Bucket {
    qint64 payType;
    const char16_t* canKey;
    const char16_t* refundKey;
    const char16_t* bodyKey;  // the amount a request may set, else nullptr
    int diyType;              // the code of the cashier's edit of it, else -1
};
const Bucket kBuckets[] = {
    {4, u"canRefundCashPrice", u"refundCash", u"refundCashPrice", 0},
    {2, u"canRefundWechatPrice", u"refundWechat", u"refundWechatPrice", -1},
    {3, u"canRefundAlipayPrice", u"refundAlipay", u"refundAlipayPrice", -1},
    {1, u"canRefundBalancePrice", u"refundBalance", u"refundBalancePrice", -1},
    {16384, u"canRefundIccardPrice", u"refundIccard", u"refundIccardPrice", -1},
    {1048576, u"canRefundOnAccountPrice", u"refundOnAccount", u"refundOnAccountPrice", 2},
    {-2, u"canRefundReserveDeskDepositDeductPrice", u"refundReserveDeskDepositDeduct",
     u"refundReserveDeskDepositDeductPrice", 3},
};

// One tender of the order with what is left to refund on it.
struct Left {
    qint64 payType;
    QString name;
    double paid;
    double left;
    bool custom;
};

QList<Left> tendersLeft(DemoStore& store, const Json& order) {
    QList<Tender> tenders = tendersOf(order);
    // A deposit taken off the bill counts as a tender of its own.
    const double deposit = order[u"reserveDeskDepositDeductPrice"].toReal();
    if (deposit > 0) tenders << Tender{-2, u"订金"_s, deposit};
    const Json& refunded = refundsOf(store, intOf(order, u"id"))[u"tenders"];
    QList<Left> out;
    for (const Tender& t : tenders) {
        bool known = t.payType == -2;
        for (const Bucket& b : kBuckets) known = known || b.payType == t.payType;
        const double done = refunded[QString::number(t.payType)].toReal();
        out << Left{t.payType, t.name, t.amount, std::max(0.0, Decimal::subt(t.amount, done, 2)), !known};
    }
    return out;
}

// The refund a request composes, and its split.
struct Split {
    double price = 0;
    double fees = 0;
    QHash<qint64, qint64> units;           // line id → units of this refund
    QHash<qint64, double> lineRefund;      // line id → its refund
    QHash<qint64, double> byTender;        // pay type → amount
    QList<Left> tenders;
};

Split composeRefund(DemoStore& store, const Json& order, const Json& body) {
    Split s;
    s.tenders = tendersLeft(store, order);
    const qint64 orderId = intOf(order, u"id");
    const Json::Array& goods = order[u"goods"].toArray();
    const bool partial = body.find(u"partRefundType") && body[u"partRefundType"].isNumber();
    const qint64 mode = partial ? intOf(body, u"partRefundType") : -1;
    // The lines asked, the last entry of a line winning; unknown lines are ignored.
    QHash<qint64, qint64> asked;
    // A partial refund's calc names its lines under "partRefundGoods", its submission under "refundData".
    const Json& lines = partial && !body.find(u"refundData") ? body[u"partRefundGoods"] : body[u"refundData"];
    for (const Json& e : lines.toArray())
        asked.insert(intOf(e, u"orderGoodsId"), partial ? -1 : intOf(e, u"refundTotal"));
    bool everything = !goods.empty();
    for (size_t i = 0; i < goods.size(); ++i) {
        const Json& g = goods[i];
        const qint64 id = lineId(orderId, int(i));
        const qint64 left = intOf(g, u"total") - refundedUnits(g);
        qint64 n = asked.value(id, 0);
        if (n < 0) n = left;  // a partial refund of a chosen line takes what is left of it
        n = std::clamp<qint64>(n, 0, std::max<qint64>(0, left));
        if (asked.contains(id)) s.units.insert(id, n);
        const double refund = Decimal::multi(unitPrice(g), double(n), 2);
        s.lineRefund.insert(id, refund);
        s.price = Decimal::add(s.price, refund, 2);
        if (n < left) everything = false;
    }
    // The fees go back with the last of the goods (or with a chosen delivery line).
    const double fees = Decimal::add(order[u"deliveryPrice"].toReal(), order[u"servicePrice"].toReal(), 2);
    const double feesLeft = Decimal::subt(fees, refundsOf(store, orderId)[u"fees"].toReal(), 2);
    if ((everything && !partial) || (partial && asked.contains(kDeliveryLine))) s.fees = std::max(0.0, feesLeft);
    s.price = Decimal::add(s.price, s.fees, 2);
    double leftTotal = 0;
    for (const Left& t : s.tenders) leftTotal = Decimal::add(leftTotal, t.left, 2);
    if (mode == 0) {
        // A free amount: what the cashier spread over the tenders, up to what
        // is left; its calc, which carries no amounts, offers all that is left.
        double typed = 0;
        bool amounts = body.find(u"refundCustomPrice") != nullptr;
        for (const Bucket& b : kBuckets) {
            amounts = amounts || body.find(QStringView(b.bodyKey));
            typed = Decimal::add(typed, std::max(0.0, body[QStringView(b.bodyKey)].toReal()), 2);
        }
        typed = Decimal::add(typed, std::max(0.0, body[u"refundCustomPrice"].toReal()), 2);
        s.price = amounts ? std::min(typed, leftTotal) : leftTotal;
    }
    s.price = std::min(s.price, leftTotal);
    // The tender the cashier edited last keeps its amount; the others fill up in order.
    const qint64 diy = body.find(u"refundDiyType") ? intOf(body, u"refundDiyType") : -1;
    double rest = s.price;
    qint64 fixedType = 0;
    double fixedAmount = 0;
    bool fixed = false;
    for (const Bucket& b : kBuckets)
        if (b.diyType >= 0 && b.diyType == diy && body[QStringView(b.bodyKey)].toReal() > 0) {
            fixedType = b.payType;
            fixedAmount = body[QStringView(b.bodyKey)].toReal();
            fixed = true;
        }
    for (const Left& t : s.tenders)
        if (fixed && t.payType == fixedType) {
            const double v = std::min({rest, t.left, fixedAmount});
            s.byTender[t.payType] = v;
            rest = Decimal::subt(rest, v, 2);
        }
    for (const Left& t : s.tenders) {
        if (fixed && t.payType == fixedType) continue;
        const double v = std::min(rest, t.left);
        s.byTender[t.payType] = v;
        rest = Decimal::subt(rest, v, 2);
    }
    return s;
}

Json calcAnswerOf(const Json& order, const Split& s) {
    Json data = Json::object();
    QHash<qint64, const Left*> byType;
    for (const Left& t : s.tenders) byType.insert(t.payType, &t);
    double refundable = 0;
    for (const Left& t : s.tenders) refundable = Decimal::add(refundable, t.left, 2);
    for (const Bucket& b : kBuckets) {
        data.set(QString::fromUtf16(b.canKey), byType.contains(b.payType) ? byType[b.payType]->left : 0.0);
        data.set(QString::fromUtf16(b.refundKey), s.byTender.value(b.payType, 0.0));
    }
    Json canCustom = Json::array(), custom = Json::array();
    double canCustomSum = 0, customSum = 0;
    for (const Left& t : s.tenders) {
        if (!t.custom) continue;
        canCustom.append(Json::object({{u"customPayType"_s, t.payType}, {u"payTypeText"_s, t.name}, {u"payPrice"_s, t.paid},
                                       {u"canRefundPrice"_s, t.left}, {u"refundCustomPayPrice"_s, 0.0}}));
        custom.append(Json::object({{u"customPayType"_s, t.payType}, {u"customPayPrice"_s, s.byTender.value(t.payType, 0.0)}}));
        canCustomSum = Decimal::add(canCustomSum, t.left, 2);
        customSum = Decimal::add(customSum, s.byTender.value(t.payType, 0.0), 2);
    }
    data.set(u"canRefundUnionPrice"_s, 0.0);
    data.set(u"canRefundDouyinPrice"_s, 0.0);
    data.set(u"refundUnion"_s, 0.0);
    data.set(u"refundDouyin"_s, 0.0);
    data.set(u"canRefundCustomPayPrice"_s, canCustomSum);
    data.set(u"canRefundCustomPayData"_s, canCustom);
    data.set(u"refundCustom"_s, customSum);
    data.set(u"refundCustomPayData"_s, custom);
    data.set(u"customPayName"_s, order[u"customPayName"].toString());
    data.set(u"channelText"_s, order[u"orderChannelText"].isString() ? order[u"orderChannelText"] : Json(u"收银台"_s));
    data.set(u"orderTypeText"_s, order[u"orderTypeText"].isString() ? order[u"orderTypeText"] : Json(u"自取"_s));
    data.set(u"orderNo"_s, order[u"orderNo"].toString());
    data.set(u"deliveryPrice"_s, order[u"deliveryPrice"].toReal());
    data.set(u"servicePrice"_s, order[u"servicePrice"].toReal());
    data.set(u"payPrice"_s, order[u"payPrice"].toReal());
    data.set(u"refundablePrice"_s, refundable);
    data.set(u"refundPrice"_s, s.price);
    data.set(u"refundCredit"_s, 0);
    data.set(u"refundCreditPrice"_s, 0.0);
    Json details = Json::array();
    double refundedAll = 0;
    for (const Left& t : s.tenders) {
        const double done = Decimal::subt(t.paid, t.left, 2);
        refundedAll = Decimal::add(refundedAll, done, 2);
        details.append(Json::object({{u"payPrice"_s, t.paid}, {u"payTypeText"_s, t.name}, {u"refundedPrice"_s, done}}));
    }
    data.set(u"refundDetails"_s, details);
    data.set(u"refundedPrice"_s, refundedAll);
    Json lines = Json::array();
    for (auto it = s.lineRefund.cbegin(); it != s.lineRefund.cend(); ++it)
        if (s.units.value(it.key(), 0) > 0)
            lines.append(Json::object({{u"orderGoodsId"_s, it.key()}, {u"refundPrice"_s, it.value()}}));
    data.set(u"refundGoodsData"_s, lines);
    // The brand lets the cashier choose between refund only and refund and restock.
    data.set(u"refundRuleGoodsRefund"_s, 3);
    data.set(u"hasService"_s, order[u"servicePrice"].toReal() > 0);
    return data;
}

Json canRefundOf(const Json& order) {
    const qint64 orderId = intOf(order, u"id");
    Json goods = Json::array();
    const Json::Array& lines = order[u"goods"].toArray();
    for (size_t i = 0; i < lines.size(); ++i) {
        const Json& g = lines[i];
        const qint64 refunded = refundedUnits(g);
        goods.append(Json::object({{u"attribute"_s, g[u"attribute"].isArray() ? g[u"attribute"] : Json::array()},
                                   {u"discountPrice"_s, g[u"discountPrice"].toReal()},
                                   {u"goodsImage"_s, g[u"goodsImage"].toString()},
                                   {u"goodsName"_s, g[u"goodsName"].toString()},
                                   {u"goodsType"_s, intOf(g, u"goodsType")},
                                   {u"id"_s, lineId(orderId, int(i))},
                                   {u"ingredient"_s, g[u"ingredient"].isArray() ? g[u"ingredient"] : Json::array()},
                                   {u"onceRefundPrice"_s, unitPrice(g)},
                                   {u"optionName"_s, g[u"optionName"].toString()},
                                   {u"packPrice"_s, g[u"packPrice"].toReal()},
                                   {u"refundNum"_s, refunded},
                                   {u"refundPrice"_s, Decimal::multi(unitPrice(g), double(refunded), 2)},
                                   {u"subtotal"_s, g[u"subtotal"].toReal()},
                                   {u"total"_s, intOf(g, u"total")},
                                   {u"unitPrice"_s, g[u"unitPrice"].toReal()},
                                   {u"weightUnitText"_s, g[u"weightUnitText"].toString()},
                                   {u"weightValue"_s, g[u"weightValue"].toReal()}}));
    }
    Json presets = Json::array();
    for (const QString& p : kPresetReasons) presets.append(p);
    const double delivery = order[u"deliveryPrice"].toReal();
    return Json::object({{u"deliveryPrice"_s, delivery},
                         {u"id"_s, orderId},
                         {u"orderNo"_s, order[u"orderNo"].toString()},
                         {u"orderType"_s, intOf(order, u"orderType")},
                         {u"refundDeliveryInfo"_s, Json::object({{u"deliveryTypeText"_s, order[u"deliveryTypeText"].toString()},
                                                                 {u"discountPrice"_s, 0.0},
                                                                 {u"price"_s, delivery},
                                                                 {u"refundPrice"_s, 0.0},
                                                                 {u"subPrice"_s, delivery}})},
                         {u"refundGoods"_s, goods},
                         {u"refundRemark"_s, presets},
                         {u"refundRemarkDefault"_s, u"请选择或填写退款原因"_s},
                         {u"refundServiceFee"_s, Json::array()},
                         {u"servicePrice"_s, order[u"servicePrice"].toReal()}});
}

// A paid order that may still be refunded, else the refusal.
Json* refundableOrder(DemoStore& store, qint64 orderId, std::optional<fixture::FixtureReply>& refusal) {
    Json* order = store.findOrder ? store.findOrder(orderId) : nullptr;
    if (!order) {
        refusal = refuseNoSuchOrder();
        return nullptr;
    }
    if (!(*order)[u"isPaid"].toBool() || intOf(*order, u"state") == kStateClosed) {
        refusal = refuseState(u"退款"_s);
        return nullptr;
    }
    return order;
}

// Records a submitted refund on the order and in this area.
void recordRefund(DemoStore& store, Json& order, const Split& s, bool partial, qint64 refundType, const QString& reason) {
    const qint64 orderId = intOf(order, u"id");
    Json& mine = refundsOf(store, orderId);
    Json& tenders = *mine.find(u"tenders");
    for (auto it = s.byTender.cbegin(); it != s.byTender.cend(); ++it) {
        const QString key = QString::number(it.key());
        tenders.set(key, Decimal::add(tenders[key].toReal(), it.value(), 2));
    }
    mine.set(u"fees"_s, Decimal::add(mine[u"fees"].toReal(), s.fees, 2));
    Json::Array& goods = order.find(u"goods")->toArray();
    for (size_t i = 0; i < goods.size(); ++i) {
        const qint64 n = partial ? 0 : s.units.value(lineId(orderId, int(i)), 0);
        if (n > 0) goods[i].set(u"refundTotal"_s, refundedUnits(goods[i]) + n);
    }
    // The order's refund amounts, on the detail's whole shape (the detail
    // answers an order's own block as it is).
    const Json* kept = order.find(u"refundPriceInfo");
    order.set(u"refundPriceInfo"_s, DemoStore::projected(kept && kept->isObject() ? *kept : Json::object(),
                                                         DemoStore::answerTemplate(u"order_detail")[u"refundPriceInfo"]));
    Json* info = order.find(u"refundPriceInfo");
    auto addTo = [info](const QString& key, double v) { info->set(key, Decimal::add((*info)[key].toReal(), v, 2)); };
    addTo(u"refundPrice"_s, s.price);
    addTo(u"refundSellPrice"_s, s.price);
    if (partial) addTo(u"refundPartPrice"_s, s.price);
    else addTo(refundType == 1 ? u"refundOnlyPrice"_s : u"refundGoodsPrice"_s, Decimal::subt(s.price, s.fees, 2));
    addTo(u"cashPrice"_s, s.byTender.value(4, 0.0));
    order.set(u"refundState"_s, 2);
    order.set(u"refundTime"_s, storeTime(store));
    const bool all = fullyRefunded(order);
    order.set(u"canRefund"_s, !all);
    order.set(u"canRefundPartPrice"_s, !all);
    if (all) order.set(u"canRefundOrder"_s, false);
    logOrder(store, order, (partial ? u"部分退款 "_s : u"商品退款 "_s) + reason.left(40));
    store.changed();
    const Json copy = order;
    emit store.orderChanged(copy);
}

void installRefundRules(DemoStore& store) {
    store.on("GET", u"api/order/v1/refund/get-can-refund"_s, [&store](const fixture::RecordedRequest& request) {
        std::optional<fixture::FixtureReply> refusal;
        Json* order = refundableOrder(store, queryInt(request, u"orderId", 0), refusal);
        if (!order) return *refusal;
        return DemoStore::ok(canRefundOf(*order));
    });
    store.on("POST", u"api/order/v1/refund/calc-refund-data"_s, [&store](const fixture::RecordedRequest& request) {
        const Json body = DemoStore::body(request);
        std::optional<fixture::FixtureReply> refusal;
        Json* order = refundableOrder(store, intOf(body, u"orderId"), refusal);
        if (!order) return *refusal;
        return DemoStore::ok(calcAnswerOf(*order, composeRefund(store, *order, body)));
    });
    auto submit = [&store](bool partial) {
        return [&store, partial](const fixture::RecordedRequest& request) {
            const Json body = DemoStore::body(request);
            std::optional<fixture::FixtureReply> refusal;
            Json* order = refundableOrder(store, intOf(body, u"orderId"), refusal);
            if (!order) return *refusal;
            const Split s = composeRefund(store, *order, body);
            if (!partial) {
                const Json::Array& goods = (*order)[u"goods"].toArray();
                for (const Json& e : body[u"refundData"].toArray()) {
                    const qint64 id = intOf(e, u"orderGoodsId");
                    const qint64 index = id - intOf(*order, u"id") * 100 - 1;
                    if (index < 0 || index >= qint64(goods.size())) continue;
                    if (intOf(e, u"refundTotal") > intOf(goods[size_t(index)], u"total") - refundedUnits(goods[size_t(index)]))
                        return DemoStore::refuse(kTooMany, u"退款数量超过可退数量"_s);
                }
            }
            if (!(s.price > 0)) return DemoStore::refuse(kNothingLeft, u"没有可退款的金额"_s);
            recordRefund(store, *order, s, partial, intOf(body, u"refundType"), body[u"refundReason"].toString());
            return DemoStore::ok();
        };
    };
    store.on("POST", u"api/order/v1/refund/submit-refund-data"_s, submit(false));
    store.on("POST", u"api/application/v1/shop/submit-refund-data"_s, submit(false));
    store.on("POST", u"api/order/v1/refund/submit-part-refund-data"_s, submit(true));
}

}  // namespace refunds_area

void installRefundRules(DemoStore& store) { refunds_area::installRefundRules(store); }

}  // namespace kelo::demo
