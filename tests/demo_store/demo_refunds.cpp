// The refunds of stored orders: what of a paid order can still be refunded
// (get-can-refund), the split of a composed refund over the tenders that
// paid it (calc-refund-data, from the request alone, so the same request
// always gets the same answer), and the submissions of the item refund (the
// store's and the shop's path) and of the partial refund. A submission adds
// a refund record to the order (its tenders, goods, fees and points) and
// the refunded units and amounts to its lines, so the order then reads as
// refunded, its refund details show the record, and the next get-can-refund
// offers only what is left.
//
// A line of an order is known to the refunds by its position: order id ×
// 100 + its place (1, 2 ...). The delivery fee is the line −9001, a service
// fee its own line id (serviceFeesOf).
#include "demo_refunds.h"

#include "demo_order_steps.h"

#include "utils/decimal.h"

#include <QLocale>
#include <QMap>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace refunds_area {

inline constexpr qint64 kTooMany = 40904;      // more units than are left to refund
inline constexpr qint64 kNothingLeft = 40905;  // the refund exceeds what the tenders can give back
inline constexpr qint64 kDeliveryLine = -9001;
// The close type of an order refunded in full (one of those the detail
// shows with its refund information).
inline constexpr qint64 kRefundedCloseType = 5;

const QStringList kPresetReasons{u"菜品质量问题"_s, u"顾客不想要了"_s, u"上错菜"_s, u"出餐太慢"_s};

qint64 lineId(qint64 orderId, int index) { return orderId * 100 + index + 1; }

double unitPrice(const Json& line) {
    const qint64 total = std::max<qint64>(1, intOf(line, u"total"));
    return Decimal::div(line[u"subtotal"].toReal(), double(total), 2);
}

qint64 refundedUnits(const Json& line) { return intOf(line, u"refundTotal"); }

// The tender buckets of a calc answer, in the order the split fills them.
struct Bucket {
    qint64 payType;
    const char16_t* canKey;
    const char16_t* refundKey;
    const char16_t* bodyKey;    // the amount a request may set
    const char16_t* recordKey;  // the amount of a refund record
    int diyType;                // the code of the cashier's edit of it, else -1
};
constexpr qint64 kRefundBalancePayType = 1;
const Bucket kBuckets[] = {
    {4, u"canRefundCashPrice", u"refundCash", u"refundCashPrice", u"refundCashPrice", 0},
    {2, u"canRefundWechatPrice", u"refundWechat", u"refundWechatPrice", u"refundWechatPrice", -1},
    {3, u"canRefundAlipayPrice", u"refundAlipay", u"refundAlipayPrice", u"refundAlipayPrice", -1},
    {kRefundBalancePayType, u"canRefundBalancePrice", u"refundBalance", u"refundBalancePrice", u"refundBalancePrice", -1},
    {16384, u"canRefundIccardPrice", u"refundIccard", u"refundIccardPrice", u"refundIccardPrice", -1},
    {1048576, u"canRefundOnAccountPrice", u"refundOnAccount", u"refundOnAccountPrice", u"refundOnAccountPrice", 2},
    {kDepositPayType, u"canRefundReserveDeskDepositDeductPrice", u"refundReserveDeskDepositDeduct",
     u"refundReserveDeskDepositDeductPrice", u"refundReserveDeskDepositDeductPrice", 3},
};

const Bucket* bucketOf(qint64 payType) {
    for (const Bucket& b : kBuckets)
        if (b.payType == payType) return &b;
    return nullptr;
}

// One tender of the order with what is left to refund on it.
struct Left {
    qint64 payType;
    QString name;
    double paid;
    double left;
    bool custom;
};

QList<Left> tendersLeft(const Json& order) {
    const RefundTally done = refundTallyOf(order);
    QList<Left> out;
    auto add = [&](qint64 payType, const QString& name, double paid, bool custom) {
        out << Left{payType, name, paid, std::max(0.0, Decimal::subt(paid, done.tenders.value(payType, 0.0), 2)), custom};
    };
    const QList<Tender> tenders = tendersOf(order);
    const QList<CustomTender> custom = customTendersOf(order);
    for (const Tender& t : tenders)
        if (bucketOf(t.payType)) add(t.payType, t.name, t.amount, false);
    for (const CustomTender& c : custom) add(c.payType, c.name, c.amount, true);
    // A deposit taken off the bill counts as a tender of its own.
    if (const double deposit = realOf(order, u"reserveDeskDepositDeductPrice"); deposit > 0)
        add(kDepositPayType, u"订金"_s, deposit, false);
    if (out.isEmpty())  // an order that names only a pay type of its own
        for (const Tender& t : tenders) add(t.payType, t.name, t.amount, true);
    return out;
}

// The points discount of the order: its share of the goods and what is left of it.
struct Credit {
    double rate = 0;        // discount / goods value
    double couponRate = 0;  // the order's coupons, vouchers and discounts of the whole order / goods value: money the goods were never paid
    double leftPrice = 0;
    qint64 leftPoints = 0;
    qint64 points = 0;
    double goodsValue = 0;          // the lines' amounts less their group-buy coupons
    QList<double> groupBuy;         // each line's group-buy coupons, by position
};

// What the platforms' set coupons paid of a line: the coupon entries that
// name the line's md5. The customer never paid the store that part.
double groupBuyOfLine(const Json& order, const Json& line) {
    const QString md5 = textOf(line, u"md5");
    if (md5.isEmpty()) return 0;
    double off = 0;
    for (const Json* entries : {&order[u"saleMeituanVerifyInfo"][u"meituanVerifyCouponInfo"],
                                &order[u"saleDouyinVerifyInfo"][u"douyinVerifyCouponInfo"]})
        for (const Json& e : entries->toArray())
            if (textOf(e, u"md5") == md5) off = Decimal::add(off, realOf(e, u"discountPrice"), 2);
    return std::min(off, realOf(line, u"subtotal"));
}

Credit creditOf(const Json& order, const RefundTally& done) {
    Credit c;
    const Json& credit = order[u"credit"];
    for (const Json& g : order[u"goods"].toArray()) {
        c.groupBuy << groupBuyOfLine(order, g);
        c.goodsValue = Decimal::add(c.goodsValue, Decimal::subt(realOf(g, u"subtotal"), c.groupBuy.back(), 2), 2);
    }
    const double discount = credit.isObject() ? realOf(credit, u"discountPrice") : 0.0;
    double off = 0;
    if (const Json& coupon = order[u"coupon"]; coupon.isObject() && coupon[u"joinCoupon"].toBool()) {
        // The list holds every coupon the sale took; an order recorded with a
        // single coupon and an empty list has it only as the coupon.
        for (const Json& one : coupon[u"coupons"].toArray()) off = Decimal::add(off, realOf(one, u"discountPrice"), 2);
        if (coupon[u"coupons"].toArray().empty()) off = realOf(coupon[u"coupon"], u"discountPrice");
    }
    // The platforms' vouchers paid the order as a whole: a share of every line.
    for (const char16_t* key : {u"saleMeituanVoucherVerifyInfo", u"saleDouyinVoucherVerifyInfo"})
        off = Decimal::add(off, std::max(0.0, realOf(order[key], u"discountPrice")), 2);
    // So did what the cashier took off the whole order (a discount of the
    // order, a rounding off, a lowered price): a cup given back returns its
    // share of what was paid, not its list price, or the cups kept would
    // carry the whole discount and the shop give back more than it took.
    off = Decimal::add(off, std::max(0.0, realOf(order[u"cashierOrderDiscount"], u"discount")), 2);
    for (const char16_t* key : {u"smallPriceDiscount", u"changePriceDiscount"})
        off = Decimal::add(off, std::max(0.0, realOf(order, key)), 2);
    if (c.goodsValue > 0) c.couponRate = std::min(1.0, off / c.goodsValue);
    if (discount <= 0 || c.goodsValue <= 0) return c;
    c.rate = discount / c.goodsValue;
    c.points = intOf(credit, u"credit");
    c.leftPrice = std::max(0.0, Decimal::subt(discount, done.creditPrice, 2));
    c.leftPoints = std::max<qint64>(0, c.points - done.credit);
    return c;
}

// What goods of `value` (less their group-buy coupons) were paid in money:
// less their points and the order's coupon and voucher shares.
double moneyOf(double value, const Credit& credit) {
    return std::max(0.0, Decimal::subt(Decimal::subt(value, Decimal::multi(value, credit.rate, 2), 2),
                                       Decimal::multi(value, credit.couponRate, 2), 2));
}

// `units` of the line at `index`, less their share of its group-buy coupons.
double unitsValue(const Json& line, size_t index, qint64 units, const Credit& credit) {
    const qint64 total = std::max<qint64>(1, intOf(line, u"total"));
    const double coupons = Decimal::div(Decimal::multi(credit.groupBuy.value(qsizetype(index)), double(units), 2), double(total), 2);
    return std::max(0.0, Decimal::subt(Decimal::multi(unitPrice(line), double(units), 2), coupons, 2));
}

// What a line was paid in money.
double lineMoney(const Json& line, size_t index, const Credit& credit) {
    return moneyOf(Decimal::subt(realOf(line, u"subtotal"), credit.groupBuy.value(qsizetype(index)), 2), credit);
}

// What `units` of a line came to before any discount (its own discount
// included), up to what is left of it.
double unitsListValue(const Json& line, qint64 units) {
    if (units <= 0) return 0;
    const qint64 total = std::max<qint64>(1, intOf(line, u"total"));
    const double sale = Decimal::add(realOf(line, u"subtotal"), realOf(line, u"discountPrice"), 2);
    // The last units take what is left of the line.
    const auto part = [&](qint64 n) { return Decimal::div(Decimal::multi(sale, double(n), 2), double(total), 2); };
    if (units >= total - refundedUnits(line)) return std::max(0.0, Decimal::subt(sale, part(refundedUnits(line)), 2));
    return part(units);
}

// The refund a request composes, and its split.
struct Split {
    double price = 0;
    double goodsList = 0;  // the refunded units before discounts (an item refund's)
    double delivery = 0;
    QHash<qint64, double> fees;       // fee line id → its refund
    QHash<qint64, qint64> units;      // line id → units of this refund
    QMap<qint64, double> lineRefund;  // line id → its refund (asked lines; every line on a partial calc)
    QHash<qint64, double> byTender;   // pay type → amount
    double creditPrice = 0;
    qint64 credit = 0;
    QList<Left> tenders;
    double deliveryLeft = 0;
};

// The amounts a request sets per pay type (custom tenders by their type).
QHash<qint64, double> typedAmounts(const Json& body) {
    QHash<qint64, double> out;
    for (const Bucket& b : kBuckets)
        if (body.find(QStringView(b.bodyKey))) out.insert(b.payType, std::max(0.0, realOf(body, b.bodyKey)));
    for (const Json& e : body[u"refundCustomPayData"].toArray())
        out.insert(intOf(e, u"customPayType"), std::max(0.0, realOf(e, u"refundCustomPayPrice")));
    return out;
}

Split composeRefund(const Json& order, const Json& body) {
    Split s;
    const RefundTally done = refundTallyOf(order);
    s.tenders = tendersLeft(order);
    const Credit credit = creditOf(order, done);
    const qint64 orderId = intOf(order, u"id");
    const Json::Array& goods = order[u"goods"].toArray();
    const bool partial = body.find(u"partRefundType") && body[u"partRefundType"].isNumber();
    const bool submission = body.find(u"refundData") && partial;
    const qint64 mode = partial ? intOf(body, u"partRefundType") : -1;
    // The lines asked, the last entry of a line winning; unknown lines are ignored.
    QHash<qint64, qint64> asked;
    // A partial refund's calc names its lines under "partRefundGoods", its submission under "refundData".
    const Json& lines = partial && !submission ? body[u"partRefundGoods"] : body[u"refundData"];
    for (const Json& e : lines.toArray())
        asked.insert(intOf(e, u"orderGoodsId"), partial ? -1 : intOf(e, u"refundTotal"));
    bool everything = !goods.empty();
    double goodsValue = 0;
    for (size_t i = 0; i < goods.size(); ++i) {
        const Json& g = goods[i];
        const qint64 id = lineId(orderId, int(i));
        const qint64 left = intOf(g, u"total") - refundedUnits(g);
        const double moneyLeft = std::max(0.0, Decimal::subt(lineMoney(g, i, credit), realOf(g, u"refundPrice"), 2));
        double refund = 0;
        if (partial) {
            // A partial calc offers every line at what is left of its amount;
            // a chosen line gives that back.
            if (!submission) s.lineRefund.insert(id, moneyLeft);
            if (asked.contains(id)) {
                refund = moneyLeft;
                s.lineRefund.insert(id, moneyLeft);
            }
        } else {
            const qint64 n = std::clamp<qint64>(asked.value(id, 0), 0, std::max<qint64>(0, left));
            if (asked.contains(id)) s.units.insert(id, n);
            const double value = unitsValue(g, i, n, credit);
            goodsValue = Decimal::add(goodsValue, value, 2);
            // The last units take what is left of the line.
            refund = n == left ? moneyLeft : std::min(moneyLeft, moneyOf(value, credit));
            if (n > 0) s.lineRefund.insert(id, refund), s.goodsList = Decimal::add(s.goodsList, unitsListValue(g, n), 2);
            if (n < left) everything = false;
        }
        s.price = Decimal::add(s.price, refund, 2);
    }
    // The fees go back with the last of the goods, or as chosen lines of a partial refund.
    s.deliveryLeft = std::max(0.0, Decimal::subt(realOf(order, u"deliveryPrice"), done.delivery, 2));
    const Json feeLines = serviceFeesOf(order);
    for (const Json& fee : feeLines.toArray()) {
        const qint64 id = intOf(fee, u"orderGoodsId");
        const double feeLeft = std::max(0.0, Decimal::subt(realOf(fee, u"subtotal"), done.serviceFees.value(id, 0.0), 2));
        if (partial && !submission) s.lineRefund.insert(id, feeLeft);
        if ((everything && !partial) || (partial && asked.contains(id))) {
            s.fees.insert(id, feeLeft);
            s.price = Decimal::add(s.price, feeLeft, 2);
        }
    }
    if ((everything && !partial) || (partial && asked.contains(kDeliveryLine))) {
        s.delivery = s.deliveryLeft;
        s.price = Decimal::add(s.price, s.delivery, 2);
    }
    if (partial && !submission) s.lineRefund.insert(kDeliveryLine, s.deliveryLeft);
    // An item refund gives back the points share of its goods (the rest of it with the last goods).
    if (!partial && credit.rate > 0 && goodsValue > 0) {
        s.creditPrice = everything ? credit.leftPrice : std::min(credit.leftPrice, Decimal::multi(goodsValue, credit.rate, 2));
        s.credit = everything ? credit.leftPoints
                              : std::min(credit.leftPoints, qint64(std::llround(double(credit.points) * goodsValue / credit.goodsValue)));
    }
    double leftTotal = 0;
    for (const Left& t : s.tenders) leftTotal = Decimal::add(leftTotal, t.left, 2);
    const QHash<qint64, double> typed = typedAmounts(body);
    if (mode == 0 && !submission) {
        // A free amount: its calc offers all that is left.
        s.price = leftTotal;
    }
    if (submission) {
        // The cashier spread the partial refund over the tenders: each keeps
        // what was typed for it, up to what is left on it and in all.
        double rest = mode == 0 ? leftTotal : std::min(s.price, leftTotal);
        s.price = 0;
        for (const Left& t : s.tenders) {
            const double v = std::min({rest, t.left, typed.value(t.payType, 0.0)});
            s.byTender[t.payType] = v;
            rest = Decimal::subt(rest, v, 2);
            s.price = Decimal::add(s.price, v, 2);
        }
        // The chosen lines give back what the tenders did, each in turn up
        // to what is left of it: goods, then fees, then the delivery fee.
        double give = s.price;
        auto take = [&give](double& share) {
            share = std::min(share, give);
            give = Decimal::subt(give, share, 2);
        };
        for (auto it = s.lineRefund.begin(); it != s.lineRefund.end(); ++it) take(it.value());
        QList<qint64> feeIds = s.fees.keys();
        std::sort(feeIds.begin(), feeIds.end());
        for (qint64 id : feeIds) take(s.fees[id]);
        take(s.delivery);
        return s;
    }
    s.price = std::min(s.price, leftTotal);
    // The tenders the cashier edited last keep their amounts; the others fill up in order.
    const qint64 diy = body.find(u"refundDiyType") ? intOf(body, u"refundDiyType") : -1;
    QHash<qint64, double> fixed;
    for (const Left& t : s.tenders) {
        const Bucket* b = bucketOf(t.payType);
        const bool edited = t.custom ? diy == 1 : (b && b->diyType >= 0 && b->diyType == diy);
        if (edited && typed.value(t.payType, 0.0) > 0) fixed.insert(t.payType, typed.value(t.payType));
    }
    double rest = s.price;
    for (const Left& t : s.tenders)
        if (fixed.contains(t.payType)) {
            const double v = std::min({rest, t.left, fixed.value(t.payType)});
            s.byTender[t.payType] = v;
            rest = Decimal::subt(rest, v, 2);
        }
    for (const Left& t : s.tenders) {
        if (fixed.contains(t.payType)) continue;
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
        const bool own = byType.contains(b.payType) && !byType[b.payType]->custom;
        data.set(QString::fromUtf16(b.canKey), own ? byType[b.payType]->left : 0.0);
        data.set(QString::fromUtf16(b.refundKey), own ? s.byTender.value(b.payType, 0.0) : 0.0);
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
    data.set(u"customPayName"_s, textOf(order, u"customPayName"));
    data.set(u"channelText"_s, order[u"orderChannelText"].isString() ? order[u"orderChannelText"] : Json(u"收银台"_s));
    data.set(u"orderTypeText"_s, order[u"orderTypeText"].isString() ? order[u"orderTypeText"]
                                                                   : Json(demoOrderTypeText(order[u"orderType"].toInt())));
    data.set(u"orderNo"_s, textOf(order, u"orderNo"));
    // The delivery fee still refundable (a partial refund offers it as a line).
    data.set(u"deliveryPrice"_s, s.deliveryLeft);
    data.set(u"servicePrice"_s, realOf(order, u"servicePrice"));
    data.set(u"payPrice"_s, paidAmountOf(order));
    data.set(u"refundablePrice"_s, refundable);
    data.set(u"refundPrice"_s, s.price);
    data.set(u"refundCredit"_s, s.credit);
    data.set(u"refundCreditPrice"_s, s.creditPrice);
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
        lines.append(Json::object({{u"orderGoodsId"_s, it.key()}, {u"refundPrice"_s, it.value()}}));
    data.set(u"refundGoodsData"_s, lines);
    // The brand lets the cashier choose between refund only and refund and restock.
    data.set(u"refundRuleGoodsRefund"_s, 3);
    data.set(u"hasService"_s, realOf(order, u"servicePrice") > 0);
    return data;
}

Json canRefundOf(const Json& order) {
    const qint64 orderId = intOf(order, u"id");
    const RefundTally done = refundTallyOf(order);
    Json goods = Json::array();
    const Json::Array& lines = order[u"goods"].toArray();
    for (size_t i = 0; i < lines.size(); ++i) {
        const Json& g = lines[i];
        goods.append(Json::object({{u"attribute"_s, g[u"attribute"].isArray() ? g[u"attribute"] : Json::array()},
                                   {u"discountPrice"_s, realOf(g, u"discountPrice")},
                                   {u"goodsImage"_s, textOf(g, u"goodsImage")},
                                   {u"goodsName"_s, textOf(g, u"goodsName")},
                                   {u"goodsType"_s, intOf(g, u"goodsType")},
                                   {u"id"_s, lineId(orderId, int(i))},
                                   {u"ingredient"_s, g[u"ingredient"].isArray() ? g[u"ingredient"] : Json::array()},
                                   {u"onceRefundPrice"_s, unitPrice(g)},
                                   {u"optionName"_s, textOf(g, u"optionName")},
                                   {u"packPrice"_s, realOf(g, u"packPrice")},
                                   {u"refundNum"_s, refundedUnits(g)},
                                   {u"refundPrice"_s, realOf(g, u"refundPrice")},
                                   {u"subtotal"_s, realOf(g, u"subtotal")},
                                   {u"total"_s, intOf(g, u"total")},
                                   {u"unitPrice"_s, realOf(g, u"unitPrice")},
                                   {u"weightUnitText"_s, textOf(g, u"weightUnitText")},
                                   {u"weightValue"_s, realOf(g, u"weightValue")}}));
    }
    Json fees = Json::array();
    const Json feeLines = serviceFeesOf(order);
    for (const Json& fee : feeLines.toArray()) {
        Json f = fee;
        f.set(u"refundPrice"_s, done.serviceFees.value(intOf(fee, u"orderGoodsId"), 0.0));
        fees.append(std::move(f));
    }
    Json presets = Json::array();
    for (const QString& p : kPresetReasons) presets.append(p);
    const double delivery = realOf(order, u"deliveryPrice");
    return Json::object({{u"deliveryPrice"_s, delivery},
                         {u"id"_s, orderId},
                         {u"orderNo"_s, textOf(order, u"orderNo")},
                         {u"orderType"_s, intOf(order, u"orderType")},
                         {u"refundDeliveryInfo"_s, Json::object({{u"deliveryTypeText"_s, textOf(order, u"deliveryTypeText")},
                                                                 {u"discountPrice"_s, 0.0},
                                                                 {u"price"_s, delivery},
                                                                 {u"refundPrice"_s, done.delivery},
                                                                 {u"subPrice"_s, delivery}})},
                         {u"refundGoods"_s, goods},
                         {u"refundRemark"_s, presets},
                         {u"refundRemarkDefault"_s, u"请选择或填写退款原因"_s},
                         {u"refundServiceFee"_s, fees},
                         {u"servicePrice"_s, realOf(order, u"servicePrice")}});
}

// A paid order that may still be refunded, else the refusal.
Json* refundableOrder(DemoStore& store, qint64 orderId, std::optional<fixture::FixtureReply>& refusal) {
    Json* order = store.findOrder ? store.findOrder(orderId) : nullptr;
    if (!order) {
        refusal = refuseNoSuchOrder();
        return nullptr;
    }
    // One closed by its refunds still answers: with nothing left to give back.
    const bool closedUnrefunded = intOf(*order, u"state") == kStateClosed && intOf(*order, u"closeType") != kRefundedCloseType;
    if (!(*order)[u"isPaid"].toBool() || closedUnrefunded) {
        refusal = refuseState(u"退款"_s);
        return nullptr;
    }
    return order;
}

// The refund record of a submitted refund, as the refund details list it.
Json recordOf(DemoStore& store, const Json& order, const Split& s, const Json& body, const QString& manager) {
    const bool partial = body[u"partRefundType"].isNumber();
    const qint64 orderId = intOf(order, u"id");
    Json price = Json::object();
    for (const Bucket& b : kBuckets) price.set(QString::fromUtf16(b.recordKey), 0.0);
    price.set(u"refundUnionPrice"_s, 0.0);
    Json custom = Json::array();
    double customSum = 0;
    for (const Left& t : s.tenders) {
        const double v = s.byTender.value(t.payType, 0.0);
        if (!t.custom) {
            price.set(QString::fromUtf16(bucketOf(t.payType)->recordKey), v);
        } else if (v > 0) {
            custom.append(Json::object({{u"refundCustomType"_s, t.name}, {u"refundCustomPrice"_s, v}, {u"customPayType"_s, t.payType}}));
            customSum = Decimal::add(customSum, v, 2);
        }
    }
    price.set(u"refundCustomPrice"_s, customSum);
    price.set(u"refundCustomType"_s, QString());
    price.set(u"refundCustomData"_s, custom);
    price.set(u"refundPayPrice"_s, s.price);
    price.set(u"refundPayDeliveryPrice"_s, s.delivery);
    Json goods = Json::array();
    const Json::Array& lines = order[u"goods"].toArray();
    for (size_t i = 0; i < lines.size(); ++i) {
        const qint64 id = lineId(orderId, int(i));
        const double refund = s.lineRefund.value(id, 0.0);
        if (partial ? refund <= 0 : s.units.value(id, 0) <= 0) continue;
        const Json& g = lines[i];
        goods.append(Json::object({{u"attribute"_s, g[u"attribute"].isArray() ? g[u"attribute"] : Json::array()},
                                   {u"goodsName"_s, textOf(g, u"goodsName")},
                                   {u"ingredient"_s, g[u"ingredient"].isArray() ? g[u"ingredient"] : Json::array()},
                                   {u"optionName"_s, textOf(g, u"optionName")},
                                   {u"refundPrice"_s, refund},
                                   {u"refundTotal"_s, s.units.value(id, 0)}}));
    }
    Json fees = Json::array();
    const Json feeLines = serviceFeesOf(order);
    for (const Json& fee : feeLines.toArray())
        if (const qint64 id = intOf(fee, u"orderGoodsId"); s.fees.value(id, 0.0) > 0)
            fees.append(Json::object({{u"name"_s, textOf(fee, u"name")}, {u"orderGoodsId"_s, id}, {u"refundPrice"_s, s.fees.value(id)}}));
    const QString now = storeTime(store);
    const QString number = u"TK"_s + QLocale::c().toString(store.now(), u"yyyyMMdd"_s) +
                           u"%1"_s.arg(store.nextId(u"refundNo", 101), 4, 10, QChar(u'0'));
    const Json& storeInfo = order[u"storeInfo"];
    return Json::object({{u"allRefund"_s, 0},
                         {u"createTime"_s, now},
                         {u"refundTime"_s, now},
                         {u"manager"_s, manager},
                         {u"refundChannel"_s, intOf(body, u"refundChannel")},
                         {u"refundChannelText"_s, intOf(body, u"refundChannel") == 5 ? u"收银台"_s : textOf(order, u"orderChannelText")},
                         {u"refundGoods"_s, std::move(goods)},
                         {u"refundNo"_s, number},
                         {u"refundPartType"_s, partial ? Json(intOf(body, u"partRefundType")) : Json(nullptr)},
                         {u"refundPrice"_s, std::move(price)},
                         {u"refundReason"_s, textOf(body, u"refundReason")},
                         {u"refundRemark"_s, QString()},
                         {u"refundType"_s, partial ? 3 : intOf(body, u"refundType")},
                         {u"serviceFee"_s, std::move(fees)},
                         {u"status"_s, 2},
                         {u"storeId"_s, intOf(storeInfo, u"id")},
                         {u"storeName"_s, textOf(storeInfo, u"name")},
                         // The operator: the cashier at the till, who gives the money back.
                         {u"userId"_s, intOf(cashierNow(store), u"userId")},
                         // What the demo reads back of it: the points given back.
                         {u"refundCreditPrice"_s, s.creditPrice},
                         {u"refundCredit"_s, s.credit}});
}

// A refunded dish as the kitchen reads it: its name and its spec.
QString refundDishName(const Json& refunded) {
    const QString option = textOf(refunded, u"optionName");
    return textOf(refunded, u"goodsName") + (option.isEmpty() ? QString() : u' ' + option);
}

// Records a submitted refund on the order: its record, its lines' refunded
// units and amounts, and the order's refund amounts.
void recordRefund(DemoStore& store, Json& order, const Split& s, const Json& body, const QString& manager) {
    const bool partial = body[u"partRefundType"].isNumber();
    const qint64 orderId = intOf(order, u"id");
    const Json record = recordOf(store, order, s, body, manager);
    if (!order[u"refundInfo"].isObject()) order.set(u"refundInfo"_s, Json::object());
    Json* info = order.find(u"refundInfo");
    if (!(*info)[u"refundDetail"].isArray()) info->set(u"refundDetail"_s, Json::array());
    info->find(u"refundDetail")->append(record);
    Json::Array& goods = order.find(u"goods")->toArray();
    for (size_t i = 0; i < goods.size(); ++i) {
        const qint64 id = lineId(orderId, int(i));
        if (!s.lineRefund.contains(id)) continue;
        const double refund = s.lineRefund.value(id);
        goods[i].set(u"refundPrice"_s, Decimal::add(realOf(goods[i], u"refundPrice"), refund, 2));
        if (const qint64 n = s.units.value(id, 0); n > 0) goods[i].set(u"refundTotal"_s, refundedUnits(goods[i]) + n);
    }
    // The order's refund amounts, on the detail's whole shape (the detail
    // answers an order's own block as it is).
    const Json* kept = order.find(u"refundPriceInfo");
    order.set(u"refundPriceInfo"_s, DemoStore::projected(kept && kept->isObject() ? *kept : Json::object(),
                                                         DemoStore::answerTemplate(u"order_detail")[u"refundPriceInfo"]));
    Json* amounts = order.find(u"refundPriceInfo");
    auto addTo = [amounts](const QString& key, double v) { amounts->set(key, Decimal::add((*amounts)[key].toReal(), v, 2)); };
    double service = 0;
    for (double f : s.fees) service = Decimal::add(service, f, 2);
    // Goods returned leave the sale at their price, and their share of the
    // order's discounts goes back with them: the refund is their price less
    // that share. A refund only and an amount keep the goods sold with
    // their discounts, so they give back just what they refund.
    const bool returned = !partial && intOf(body, u"refundType") != 1;
    const RefundKindKeys& kind = partial ? kPartRefundKeys : returned ? kGoodsRefundKeys : kOnlyRefundKeys;
    const double goodsBack = Decimal::subt(s.price, Decimal::add(service, s.delivery, 2), 2);
    const double goodsSell = returned ? std::max(goodsBack, s.goodsList) : goodsBack;
    addTo(u"refundPrice"_s, s.price);
    addTo(u"refundSellPrice"_s, Decimal::add(Decimal::add(service, s.delivery, 2), goodsSell, 2));
    const double discountBack = Decimal::subt(goodsSell, goodsBack, 2);
    addTo(u"refundDiscountPrice"_s, discountBack);
    giveBackDiscounts(*amounts, order, discountBack);
    // Under its kind of refund, the goods apart from the fees that went
    // back with them, so each kind's parts add up to its amount before discounts.
    addTo(kind.goods.toString(), goodsSell);
    addTo(kind.service.toString(), service);
    addTo(kind.delivery.toString(), s.delivery);
    // What went back on each tender, under the keys the order's own tenders
    // have, so the refund tab lists every one of them.
    addTo(u"cashPrice"_s, s.byTender.value(4, 0.0));
    addTo(u"wechatPrice"_s, s.byTender.value(2, 0.0));
    addTo(u"alipayPrice"_s, s.byTender.value(3, 0.0));
    addTo(u"onAccountPrice"_s, s.byTender.value(1048576, 0.0));
    addTo(u"reserveDeskDepositDeductPrice"_s, s.byTender.value(kDepositPayType, 0.0));
    if (const double balance = s.byTender.value(kRefundBalancePayType, 0.0); balance > 0) {
        Json b = (*amounts)[u"balance"].isObject() ? (*amounts)[u"balance"] : Json::object();
        for (const QString& key : {u"balance"_s, u"discountPrice"_s}) b.set(key, Decimal::add(realOf(b, key), balance, 2));
        b.set(u"joinBalance"_s, true);
        b.set(u"name"_s, u"余额"_s);
        amounts->set(u"balance"_s, std::move(b));
    }
    if (const double card = s.byTender.value(16384, 0.0); card > 0) {
        const Json& paidBy = order[u"iccardInfo"];
        amounts->set(u"iccardInfo"_s,
                     Json::object({{u"name"_s, paidBy.isObject() && !textOf(paidBy, u"name").isEmpty() ? textOf(paidBy, u"name") : u"预付卡"_s},
                                   {u"price"_s, Decimal::add(realOf((*amounts)[u"iccardInfo"], u"price"), card, 2)}}));
    }
    // The store's own methods, each in its own row under its name.
    Json customs = (*amounts)[u"customPayData"].isArray() ? (*amounts)[u"customPayData"] : Json::array();
    for (const Left& t : s.tenders) {
        if (!t.custom || !(s.byTender.value(t.payType, 0.0) > 0)) continue;
        const double v = s.byTender.value(t.payType);
        Json* kept = nullptr;
        for (Json& c : customs.toArray())
            if (intOf(c, u"customPayType") == t.payType) kept = &c;
        if (kept) kept->set(u"customPayPrice"_s, Decimal::add(realOf(*kept, u"customPayPrice"), v, 2));
        else customs.append(Json::object({{u"customPayType"_s, t.payType}, {u"customPayPrice"_s, v}, {u"customPayName"_s, t.name}}));
    }
    if (!customs.toArray().empty()) {
        double sum = 0;
        for (const Json& c : customs.toArray()) sum = Decimal::add(sum, realOf(c, u"customPayPrice"), 2);
        amounts->set(u"customPayName"_s, textOf(customs.toArray().front(), u"customPayName"));
        amounts->set(u"customPayPrice"_s, sum);
        amounts->set(u"customPayData"_s, std::move(customs));
    }
    order.set(u"refundState"_s, 2);
    order.set(u"refundTime"_s, storeTime(store));
    bool all = true;
    for (const Json& g : order[u"goods"].toArray())
        all = all && refundedUnits(g) >= intOf(g, u"total");
    double left = 0;
    for (const Left& t : tendersLeft(order)) left = Decimal::add(left, t.left, 2);
    all = all || left <= 0;
    order.set(u"canRefund"_s, !all);
    order.set(u"canRefundPartPrice"_s, !all);
    if (all) order.set(u"canRefundOrder"_s, false);
    // Nothing left of it: the order is closed as refunded, and so leaves the
    // calling board whatever stage of making it was at.
    const bool closes = all && intOf(order, u"state") != kStateClosed;
    if (closes) {
        order.set(u"closeType"_s, kRefundedCloseType);
        order.set(u"closeTime"_s, storeTime(store));
        order.set(u"canReverseCheckout"_s, false);
        order.set(u"state"_s, kStateClosed);
    }
    logOrder(store, order, (partial ? u"部分退款 "_s : u"商品退款 "_s) + textOf(body, u"refundReason").left(40), manager);
    if (body[u"orderPrint"].toBool()) {
        // The kitchen's refund ticket: the refund by its number, and each
        // dish that comes back, so the kitchen knows what not to make.
        QStringList lines{u"订单号: "_s + textOf(order, u"orderNo"), u"退款单号: "_s + textOf(record, u"refundNo"),
                          u"退款金额: "_s + QString::number(s.price, 'f', 2)};
        for (const Json& g : record[u"refundGoods"].toArray())
            if (const qint64 n = intOf(g, u"refundTotal"); n > 0)
                lines << u"退菜: "_s + refundDishName(g) + u" x"_s + QString::number(n);
        for (const Left& t : s.tenders)
            if (const double v = s.byTender.value(t.payType, 0.0); v > 0) lines << t.name + u": "_s + QString::number(v, 'f', 2);
        if (s.credit > 0) lines << u"退还积分: "_s + QString::number(s.credit);
        lines << u"原因: "_s + textOf(body, u"refundReason") << u"时间: "_s + storeTime(store);
        pushTicket(store, StoreTicket::refund, lines);
    }
    store.changed();
    const Json copy = order;
    emit store.orderChanged(copy);
    if (closes) emit store.callingChanged();
}

// The member's own tenders of a refund go back to the member: the balance
// share of the refund and the points of its points discount.
void giveMemberTheirShare(DemoStore& store, const Json& order, const Split& s) {
    const qint64 memberId = intOf(order[u"buyInfo"], u"memberId") > 0 ? intOf(order[u"buyInfo"], u"memberId")
                                                                       : intOf(order[u"memberInfo"], u"id");
    const double balance = s.byTender.value(kRefundBalancePayType, 0.0);
    if (memberId > 0 && store.chargeMember && (balance > 0 || s.credit > 0)) (void)store.chargeMember(memberId, -balance, -s.credit);
    store.changed();
}

void installRefundRules(DemoStore& store) {
    store.on("GET", u"api/order/v1/refund/get-can-refund"_s, [&store](const fixture::RecordedRequest& request) {
        std::optional<fixture::FixtureReply> refusal;
        Json* order = refundableOrder(store, queryInt(request, u"orderId", 0), refusal);
        if (!order) return *refusal;
        // The brand's reasons and prompt in the terminal's language.
        Json answer = canRefundOf(*order);
        for (const char16_t* key : {u"refundRemark", u"refundRemarkDefault"})
            if (Json* text = answer.find(QStringView(key))) *text = DemoStore::inLanguageOf(request, std::move(*text));
        return DemoStore::ok(std::move(answer));
    });
    store.on("POST", u"api/order/v1/refund/calc-refund-data"_s, [&store](const fixture::RecordedRequest& request) {
        const Json body = DemoStore::body(request);
        // An authorisation, once given, goes with every later calc: texts.
        for (const QString& key : {u"authAccount"_s, u"authPassword"_s})
            if (const Json* v = body.find(key); v && !v->isString() && !v->isNull())
                return DemoStore::refuse(400, u"参数错误：%1 应为字符串"_s.arg(key));
        std::optional<fixture::FixtureReply> refusal;
        Json* order = refundableOrder(store, intOf(body, u"orderId"), refusal);
        if (!order) return *refusal;
        return DemoStore::ok(calcAnswerOf(*order, composeRefund(*order, body)));
    });
    auto submit = [&store](bool partial) {
        return [&store, partial](const fixture::RecordedRequest& request) {
            const Json body = DemoStore::body(request);
            std::optional<fixture::FixtureReply> refusal;
            Json* order = refundableOrder(store, intOf(body, u"orderId"), refusal);
            if (!order) return *refusal;
            // An authorising account must be one of the store's staff.
            QString manager = textOf(cashierNow(store), u"userName");
            if (const QString account = textOf(body, u"authAccount"); !account.isEmpty()) {
                const Json* staff = findStaff(account);
                if (!staff || textOf(body, u"authPassword").isEmpty())
                    return DemoStore::refuse(kAuthRefused, u"授权账号或密码错误"_s);
                manager = textOf(*staff, u"userName");
            }
            if (!partial) {
                const Json::Array& goods = (*order)[u"goods"].toArray();
                for (const Json& e : body[u"refundData"].toArray()) {
                    const qint64 index = intOf(e, u"orderGoodsId") - intOf(*order, u"id") * 100 - 1;
                    if (index < 0 || index >= qint64(goods.size())) continue;
                    if (intOf(e, u"refundTotal") > intOf(goods[size_t(index)], u"total") - refundedUnits(goods[size_t(index)]))
                        return DemoStore::refuse(kTooMany, u"退款数量超过可退数量"_s);
                }
            }
            Json asked = body;
            if (partial && !asked[u"partRefundType"].isNumber()) asked.set(u"partRefundType"_s, 0);
            const Split s = composeRefund(*order, asked);
            if (!(s.price > 0)) return DemoStore::refuse(kNothingLeft, u"没有可退款的金额"_s);
            recordRefund(store, *order, s, asked, manager);
            giveMemberTheirShare(store, *order, s);
            return DemoStore::ok();
        };
    };
    // A table's checkout undone: what is left of the paid order goes back,
    // each tender the way it came, with its refund ticket; the dishes were
    // served, so they are refunded without coming back.
    store.refundWhole = [&store](qint64 orderId, const QString& reason) -> Result<void> {
        std::optional<fixture::FixtureReply> refusal;
        Json* order = refundableOrder(store, orderId, refusal);
        if (!order) return Error::platform(QString::number(refusal->body[u"code"].toInt()), refusal->body[u"msg"].toString());
        Json lines = Json::array();
        const Json::Array& goods = (*order)[u"goods"].toArray();
        for (size_t i = 0; i < goods.size(); ++i)
            lines.append(Json::object({{u"orderGoodsId"_s, lineId(orderId, int(i))},
                                       {u"refundTotal"_s, intOf(goods[i], u"total") - refundedUnits(goods[i])},
                                       {u"weightValue"_s, 0.0}}));
        const Json body = Json::object({{u"orderId"_s, orderId}, {u"refundData"_s, std::move(lines)}, {u"refundType"_s, 1},
                                        {u"refundReason"_s, reason}, {u"refundChannel"_s, 5}, {u"orderPrint"_s, true},
                                        {u"refundDiyType"_s, 0}, {u"isShop"_s, 0}});
        const Split split = composeRefund(*order, body);
        if (!(split.price > 0)) return Error::platform(QString::number(kNothingLeft), u"没有可退款的金额"_s);
        recordRefund(store, *order, split, body, textOf(cashierNow(store), u"userName"));
        giveMemberTheirShare(store, *order, split);
        return {};
    };
    store.on("POST", u"api/order/v1/refund/submit-refund-data"_s, submit(false));
    store.on("POST", u"api/application/v1/shop/submit-refund-data"_s, submit(false));
    store.on("POST", u"api/order/v1/refund/submit-part-refund-data"_s, submit(true));
}

}  // namespace refunds_area

QList<CustomTender> customTendersOf(const Json& order) {
    QList<CustomTender> out;
    for (const Json& c : order[u"customPayData"].toArray())
        if (realOf(c, u"customPayPrice") > 0)
            out << CustomTender{intOf(c, u"customPayType"), textOf(c, u"customPayName"),
                                realOf(c, u"customPayPrice")};
    if (out.isEmpty() && realOf(order, u"customPayPrice") > 0) {
        const QString name = textOf(order, u"customPayName");
        // The order's pay type names the method, unless it is one of the
        // tenders of the order's own fields (a split with cash).
        const qint64 payType = intOf(order, u"payType");
        out << CustomTender{refunds_area::bucketOf(payType) ? 0 : payType, name.isEmpty() ? payTypeName(0) : name,
                            realOf(order, u"customPayPrice")};
    }
    return out;
}

double sharedDiscountOf(const Json& block, const SharedDiscount& d) {
    return realOf(d.record.isEmpty() ? block : block[d.record], d.key);
}

void setSharedDiscount(Json& block, const SharedDiscount& d, double value) {
    if (d.record.isEmpty()) {
        block.set(d.key.toString(), value);
        return;
    }
    Json record = block[d.record].isObject() ? block[d.record] : Json::object();
    record.set(d.key.toString(), value);
    block.set(d.record.toString(), std::move(record));
}

void giveBackDiscounts(Json& amounts, const Json& order, double discountBack) {
    if (discountBack <= 0) return;
    double weights = 0;
    for (const SharedDiscount& d : kSharedDiscounts) weights = Decimal::add(weights, std::max(0.0, sharedDiscountOf(order, d)), 2);
    const double all = std::max(weights, realOf(order, u"discountPrice"));
    double given = 0, seen = 0;
    for (const SharedDiscount& d : kSharedDiscounts) {
        const double weight = std::max(0.0, sharedDiscountOf(order, d));
        if (weight <= 0) continue;
        seen = Decimal::add(seen, weight, 2);
        const double part = seen >= all ? Decimal::subt(discountBack, given, 2)
                                        : std::min(Decimal::subt(discountBack, given, 2),
                                                   Decimal::div(Decimal::multi(discountBack, weight, 2), all, 2));
        given = Decimal::add(given, part, 2);
        setSharedDiscount(amounts, d, Decimal::add(sharedDiscountOf(amounts, d), part, 2));
        if (!d.record.isEmpty() && amounts[d.record][u"name"].isString() && order[d.record][u"name"].isString()) {
            Json record = amounts[d.record];
            record.set(u"name"_s, order[d.record][u"name"]);
            amounts.set(d.record.toString(), std::move(record));
        }
    }
}

double refundKindTotalOf(const Json& refundPriceInfo, const RefundKindKeys& kind) {
    double total = 0;
    for (QStringView key : {kind.goods, kind.pack, kind.service, kind.delivery})
        total = Decimal::add(total, realOf(refundPriceInfo, key), 2);
    return total;
}

RefundTally refundTallyOf(const Json& order) {
    RefundTally tally;
    for (const Json& record : order[u"refundInfo"][u"refundDetail"].toArray()) addRefundRecord(tally, order, record);
    return tally;
}

void addRefundRecord(RefundTally& tally, const Json& order, const Json& record) {
    namespace r = refunds_area;
    const QList<CustomTender> custom = customTendersOf(order);
    auto customType = [&custom](const Json& entry) -> std::optional<qint64> {
        if (entry.find(u"customPayType")) return intOf(entry, u"customPayType");
        for (const CustomTender& c : custom)
            if (c.name == textOf(entry, u"refundCustomType")) return c.payType;
        if (!custom.isEmpty()) return custom.first().payType;
        return std::nullopt;
    };
    auto add = [&tally](qint64 payType, double v) {
        if (v != 0) tally.tenders[payType] = Decimal::add(tally.tenders.value(payType, 0.0), v, 2);
    };
    const Json& p = record[u"refundPrice"];
    for (const r::Bucket& b : r::kBuckets) add(b.payType, realOf(p, b.recordKey));
    const Json::Array& data = p[u"refundCustomData"].toArray();
    for (const Json& e : data)
        if (const auto type = customType(e)) add(*type, realOf(e, u"refundCustomPrice"));
    if (data.empty() && realOf(p, u"refundCustomPrice") > 0)
        if (const auto type = customType(Json::object({{u"refundCustomType"_s, textOf(p, u"refundCustomType")}})))
            add(*type, realOf(p, u"refundCustomPrice"));
    tally.delivery = Decimal::add(tally.delivery, realOf(p, u"refundPayDeliveryPrice"), 2);
    tally.total = Decimal::add(tally.total, realOf(p, u"refundPayPrice"), 2);
    for (const Json& f : record[u"serviceFee"].toArray()) {
        const qint64 id = intOf(f, u"orderGoodsId");
        tally.serviceFees[id] = Decimal::add(tally.serviceFees.value(id, 0.0), realOf(f, u"refundPrice"), 2);
    }
    tally.creditPrice = Decimal::add(tally.creditPrice, realOf(record, u"refundCreditPrice"), 2);
    tally.credit += intOf(record, u"refundCredit");
}

QString refundRecordKeyOf(qint64 payType) {
    const refunds_area::Bucket* b = refunds_area::bucketOf(payType);
    return b ? QString::fromUtf16(b->recordKey) : QString();
}

Json serviceFeesOf(const Json& order) {
    Json out = Json::array();
    const qint64 orderId = intOf(order, u"id");
    int place = 0;
    for (const Json& fee : order[u"serviceFee"].toArray()) {
        Json f = fee;
        if (!f.find(u"orderGoodsId")) f.set(u"orderGoodsId"_s, orderId * 100 + 50 + place);
        ++place;
        out.append(std::move(f));
    }
    return out;
}

void installRefundRules(DemoStore& store) { refunds_area::installRefundRules(store); }

}  // namespace kelo::demo
