#include "demo_push.h"
#include "demo_order_steps.h"
#include "demo_refunds.h"

#include "services/mqtt/mqtt_connection.h"
#include "utils/decimal.h"


#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

// The back-end's printer types (the printer list's "printTypeLs" names).
QString receiptType() { return u"收银小票"_s; }
QString kitchenType() { return u"厨房总单"_s; }
QString labelType() { return u"杯贴"_s; }
// A receipt line of font A on 80 mm paper, in half-width characters.
constexpr int kPushLineWidth = 48;
// Labels of one line at most, so a large count does not flood the printer.
constexpr qint64 kPushMaxLabels = 20;

QString pushText(const Json& o, QStringView key) {
    const Json* v = o.find(key);
    if (!v) return {};
    if (v->isString()) return v->toString();
    if (v->isNumber()) return QString::fromUtf8(Json::write(*v));
    return {};
}

double pushNumber(const Json& o, QStringView key) {
    const Json* v = o.find(key);
    if (!v) return 0;
    if (v->isNumber()) return v->toReal();
    if (v->isString()) return v->toString().toDouble();
    return 0;
}

qint64 pushInt(const Json& o, QStringView key, qint64 fallback = 0) {
    const Json* v = o.find(key);
    return v && v->isNumber() ? v->toInt() : fallback;
}

const Json::Array& pushList(const Json& o, QStringView key) {
    static const Json::Array none;
    const Json* v = o.find(key);
    return v && v->isArray() ? v->toArray() : none;
}

QString pushMoney(double v) { return u"￥"_s + QString::number(v, 'f', 2); }

// Half-width columns: a CJK or full-width character takes two.
int pushWidth(const QString& s) {
    int w = 0;
    for (QChar c : s) w += c.unicode() >= 0x2e80 ? 2 : 1;
    return w;
}

QString pushColumns(const QString& left, const QString& right) {
    const int gap = std::max(1, kPushLineWidth - pushWidth(left) - pushWidth(right));
    return left + QString(gap, u' ') + right;
}

PrintInfoItemFromMqtt pushItem(const QString& value, qint64 fontSize = 0, qint64 center = 0, qint64 bold = 0) {
    PrintInfoItemFromMqtt i;
    i.open = true;
    i.value = value;
    i.fontSize = fontSize;
    i.center = center;
    i.bold = bold;
    return i;
}

PrintInfoItemFromMqtt pushAt(const QString& value, qint64 x, qint64 y) {
    PrintInfoItemFromMqtt i = pushItem(value);
    i.x = x;
    i.y = y;
    return i;
}

QString pushRule() { return QString(kPushLineWidth, u'-'); }

// The name of a goods line with its spec and options: "拿铁(大杯,少冰)".
QString pushLineName(const Json& line) {
    QStringList parts;
    if (const QString option = pushText(line, u"optionName"); !option.isEmpty()) parts << option;
    for (const Json& a : pushList(line, u"attribute"))
        if (a.isString() && !a.toString().isEmpty()) parts << a.toString();
    for (const Json& a : pushList(line, u"ingredient"))
        if (a.isString() && !a.toString().isEmpty()) parts << a.toString();
    const QString name = pushText(line, u"goodsName");
    return parts.isEmpty() ? name : name + u'(' + parts.join(u',') + u')';
}

// "x2", or the weight of a weighed line: "0.500kg".
QString pushQuantity(const Json& line) {
    if (pushInt(line, u"goodsType") == 2 || pushNumber(line, u"weightValue") > 0) {
        const QString unit = pushText(line, u"weightUnitText");
        return QString::number(pushNumber(line, u"weightValue"), 'f', 3) + (unit.isEmpty() ? u"kg"_s : unit);
    }
    return u'x' + QString::number(std::max<qint64>(1, pushInt(line, u"total", 1)));
}

qint64 pushCups(const Json& line) {
    if (pushInt(line, u"goodsType") == 2) return 1;
    return std::clamp<qint64>(pushInt(line, u"total", 1), 1, kPushMaxLabels);
}

// The receipt template by the order's type, as the printers' logs name it.
qint64 pushReceiptPrintType(qint64 orderType) {
    switch (orderType) {
    case 1: return KeloPrintTemplate::code(KeloPrintTplType::takeout);
    case 2: return KeloPrintTemplate::code(KeloPrintTplType::eatIn);
    case 3: return KeloPrintTemplate::code(KeloPrintTplType::payCode);
    default: return KeloPrintTemplate::code(KeloPrintTplType::selfFetch);
    }
}

struct PushPrinterUse {
    const Json* printer;
    qint64 copies;
};

// The printers (on, of a kind this demo can reach) that take a type of ticket.
QList<PushPrinterUse> pushPrintersFor(const Json& printers, const QString& type, const DemoPushOptions& options) {
    QList<PushPrinterUse> out;
    static const Json::Array none;
    // The uses point into the list: no copy of it.
    for (const Json& p : printers.isArray() ? printers.toArray() : none) {
        if (!p.isObject() || pushInt(p, u"status", 1) != 1) continue;
        const qint64 location = pushInt(p, u"deviceLocation");
        if (location != 1 && !(location == 2 && !options.usbDevice.isEmpty())) continue;
        for (const Json& t : pushList(p, u"printTypeLs"))
            if (pushText(t, u"name") == type) out.append({&p, std::max<qint64>(1, pushInt(t, u"printNum", 1))});
    }
    return out;
}

PrintInfoFromMqtt pushJob(const PushPrinterUse& use, const Json& order, const Json& submit, qint64 printType,
                      const QList<PrintInfoItemFromMqtt>& items, const DemoPushOptions& options) {
    Json body = Json::array();
    for (const PrintInfoItemFromMqtt& i : items) body.append(i.toJson());
    const Json& printer = *use.printer;
    PrintInfoFromMqtt j;
    j.type = pushInt(printer, u"type");
    j.body = QString::fromUtf8(Json::write(body));
    j.num = use.copies;
    // The terminal that made the sale prints it; another terminal drops it.
    j.clientId = pushText(submit, u"cashierEquipmentId");
    j.ip = pushInt(printer, u"deviceLocation") == 2 ? options.usbDevice : pushText(printer, u"ipAddress");
    j.paperType = pushInt(printer, u"paperType");
    j.direction = 0;
    j.printType = printType;
    j.deviceLocation = pushInt(printer, u"deviceLocation");
    j.orderNo = pushText(order, u"orderNo");
    j.orderChannel = pushText(order, u"orderChannel");
    j.orderDisplayNo = pushText(order, u"code");
    return j;
}

// The head every ticket of an order shares.
QList<PrintInfoItemFromMqtt> pushOrderHead(const QString& title, const Json& order, const Json& submit,
                                       const DemoPushOptions& options) {
    QList<PrintInfoItemFromMqtt> items{pushItem(options.storeName, 1, 1, 1), pushItem(title, 0, 1)};
    if (const QString code = pushText(order, u"code"); !code.isEmpty()) items << pushItem(u"取餐号: "_s + code, 1, 1, 1);
    QString plate = pushText(submit, u"flapper");
    if (plate.isEmpty()) plate = pushText(order, u"flapper");
    // A plate number given at the sale is its calling code as well: shown once.
    if (!plate.isEmpty() && plate != pushText(order, u"code")) items << pushItem(u"牌号: "_s + plate, 2);
    // A table's order names its table.
    if (const QString table = pushText(order, u"storeDeskTitle"); !table.isEmpty()) items << pushItem(u"桌台: "_s + table);
    items << pushItem(u"订单号: "_s + pushText(order, u"orderNo"));
    QString time = pushText(order, u"createTime");
    if (time.isEmpty()) time = pushText(order, u"orderTime");
    if (!time.isEmpty()) items << pushItem(u"下单时间: "_s + time);
    items << pushItem(pushRule());
    return items;
}

// The discounts of a receipt, each kind under its own heading with what it
// took off: the member price, the member's coupons (each named), the points,
// each platform's group-buy coupons and vouchers (each named), then the
// rest of the order's discount under "优惠".
QList<PrintInfoItemFromMqtt> pushDiscountItems(const Json& order) {
    QList<PrintInfoItemFromMqtt> items;
    double named = 0;
    const auto heading = [&](const QString& title, double off, const QString& detail = {}) {
        if (off <= 0) return false;
        items << pushItem(pushColumns(detail.isEmpty() ? title : title + u' ' + detail, u'-' + pushMoney(off)));
        named = Decimal::add(named, off, 2);
        return true;
    };
    const auto entries = [&](const Json& block, QStringView key) {
        for (const Json& e : pushList(block, key))
            if (const double off = pushNumber(e, u"discountPrice"); off > 0)
                items << pushItem(pushColumns(u"  "_s + pushText(e, u"title"), u'-' + pushMoney(off)));
    };
    heading(u"会员价优惠"_s, pushNumber(order[u"memberPriceDiscountInfo"], u"discountPrice"));
    const Json& coupon = order[u"coupon"];
    double couponOff = 0;
    for (const Json& c : pushList(coupon, u"coupons")) couponOff = Decimal::add(couponOff, pushNumber(c, u"discountPrice"), 2);
    if (pushList(coupon, u"coupons").empty()) couponOff = pushNumber(coupon[u"coupon"], u"discountPrice");
    if (heading(u"优惠券"_s, couponOff)) {
        for (const Json& c : pushList(coupon, u"coupons"))
            items << pushItem(pushColumns(u"  "_s + pushText(c, u"name"), u'-' + pushMoney(pushNumber(c, u"discountPrice"))));
        if (pushList(coupon, u"coupons").empty())
            items << pushItem(pushColumns(u"  "_s + pushText(coupon[u"coupon"], u"name"), u'-' + pushMoney(couponOff)));
    }
    const Json& credit = order[u"credit"];
    heading(u"积分抵扣"_s, pushNumber(credit, u"discountPrice"), u"(%1积分)"_s.arg(pushInt(credit, u"credit")));
    struct Platform {
        const char16_t* key;
        const char16_t* title;
        const char16_t* entries;
    };
    for (const Platform p : {Platform{u"saleMeituanVerifyInfo", u"美团/点评团购", u"meituanVerifyCouponInfo"},
                             Platform{u"saleMeituanVoucherVerifyInfo", u"美团代金券", u"meituanVerifyCouponInfo"},
                             Platform{u"saleDouyinVerifyInfo", u"抖音团购", u"douyinVerifyCouponInfo"},
                             Platform{u"saleDouyinVoucherVerifyInfo", u"抖音代金券", u"douyinVerifyCouponInfo"}}) {
        const Json& block = order[QStringView(p.key)];
        if (heading(QString::fromUtf16(p.title), pushNumber(block, u"discountPrice"))) entries(block, QStringView(p.entries));
    }
    if (const double rest = Decimal::subt(pushNumber(order, u"discountPrice"), named, 2); rest > 0)
        items << pushItem(pushColumns(u"优惠"_s, u'-' + pushMoney(rest)));
    return items;
}

QList<PrintInfoItemFromMqtt> pushReceiptItems(const QString& title, const Json& order, const Json& submit,
                                          const DemoPushOptions& options) {
    QList<PrintInfoItemFromMqtt> items = pushOrderHead(title, order, submit, options);
    // Each line at what it sold for before any discount (a member's line
    // before its member price), so that the lines add up to the goods amount.
    const Json::Array& sales = pushList(order, u"receiptLineSales");
    qsizetype index = 0;
    for (const Json& line : pushList(order, u"goods")) {
        const double amount = index < qsizetype(sales.size()) && sales[size_t(index)].isNumber()
                                  ? sales[size_t(index)].toReal()
                                  : Decimal::add(pushNumber(line, u"subtotal"), pushNumber(line, u"discountPrice"), 2);
        ++index;
        items << pushItem(pushColumns(pushLineName(line) + u' ' + pushQuantity(line), pushMoney(amount)));
        for (const Json& part : pushList(line, u"subGoods")) items << pushItem(u"  - "_s + pushLineName(part) + u' ' + pushQuantity(part));
        if (const QString remark = pushText(line, u"remark"); !remark.isEmpty()) items << pushItem(u"  备注: "_s + remark);
    }
    items << pushItem(pushRule());
    items << pushItem(pushColumns(u"商品金额"_s, pushMoney(pushNumber(order, u"goodsPrice"))));
    // A table's fees, each under its own name (the service fee, the tea, the
    // timed fee ...); an order that names none of them, its fees in one line.
    QList<PrintInfoItemFromMqtt> fees;
    for (const auto& [type, fee] : order[u"serviceGoods"].isObject() ? order[u"serviceGoods"].toObject() : Json::Object())
        if (fee.isObject() && pushNumber(fee, u"price") > 0)
            fees << pushItem(pushColumns(pushText(fee, u"name"), pushMoney(pushNumber(fee, u"price"))));
    if (fees.isEmpty() && pushNumber(order, u"servicePrice") > 0)
        fees << pushItem(pushColumns(u"服务费"_s, pushMoney(pushNumber(order, u"servicePrice"))));
    items << fees;
    items << pushDiscountItems(order);
    // What the order came to, whatever paid it ("payPrice" is only the
    // part the sale road took in cash or online).
    const double received = order[u"shouldPrice"].isNumber() ? pushNumber(order, u"shouldPrice") : pushNumber(order, u"payPrice");
    items << pushItem(pushColumns(u"实收"_s, pushMoney(received)), 0, 0, 1);
    if (const double balance = pushNumber(order, u"balancePrice"); balance > 0)
        items << pushItem(pushColumns(u"余额"_s, pushMoney(balance)));
    if (const double card = pushNumber(order, u"iccardPrice"); card > 0)
        items << pushItem(pushColumns(u"预付卡"_s, pushMoney(card)));
    if (const double cash = pushNumber(order, u"cashPrice"); cash > 0) items << pushItem(pushColumns(u"现金"_s, pushMoney(cash)));
    if (const double change = pushNumber(order, u"giveChangePrice"); change > 0)
        items << pushItem(pushColumns(u"找零"_s, pushMoney(change)));
    // Every other tender: online, on account, the store's own methods and
    // what a table's deposit paid.
    if (const double online = pushNumber(order, u"wechatPrice"); online > 0)
        items << pushItem(pushColumns(u"微信支付"_s, pushMoney(online)));
    if (const double online = pushNumber(order, u"alipayPrice"); online > 0)
        items << pushItem(pushColumns(u"支付宝"_s, pushMoney(online)));
    if (const double online = pushNumber(order, u"unionPrice"); online > 0)
        items << pushItem(pushColumns(u"云闪付"_s, pushMoney(online)));
    if (const double credit = pushNumber(order, u"onAccountPrice"); credit > 0)
        items << pushItem(pushColumns(u"挂账"_s, pushMoney(credit)));
    for (const CustomTender& c : customTendersOf(order)) items << pushItem(pushColumns(c.name, pushMoney(c.amount)));
    if (const double deposit = pushNumber(order, u"reserveDeskDepositDeductPrice"); deposit > 0)
        items << pushItem(pushColumns(u"订金"_s, pushMoney(deposit)));
    if (const QString remark = pushText(order, u"remark"); !remark.isEmpty()) items << pushItem(u"备注: "_s + remark);
    items << pushItem(u"谢谢惠顾"_s, 0, 1);
    return items;
}

// One goods line as the kitchen reads it: large, with its parts and remark.
void pushKitchenLine(QList<PrintInfoItemFromMqtt>& items, const Json& line) {
    items << pushItem(pushLineName(line) + u' ' + pushQuantity(line), 2, 0, 1);
    for (const Json& part : pushList(line, u"subGoods")) items << pushItem(u"  - "_s + pushLineName(part) + u' ' + pushQuantity(part), 2);
    if (const QString remark = pushText(line, u"remark"); !remark.isEmpty()) items << pushItem(u"  备注: "_s + remark);
}

QList<PrintInfoItemFromMqtt> pushKitchenItems(const QString& title, const Json& order, const Json& submit,
                                              const DemoPushOptions& options) {
    QList<PrintInfoItemFromMqtt> items = pushOrderHead(title, order, submit, options);
    for (const Json& line : pushList(order, u"goods")) pushKitchenLine(items, line);
    if (const QString remark = pushText(order, u"remark"); !remark.isEmpty()) items << pushItem(u"整单备注: "_s + remark, 2);
    return items;
}

// A label per cup of each line on the label printers.
QList<PrintInfoFromMqtt> pushLabelJobs(const Json& order, const Json& submit, const Json& printers, const DemoPushOptions& options) {
    QList<PrintInfoFromMqtt> out;
    const qint64 cupStick = KeloPrintTemplate::code(KeloPrintTplType::cupStick);
    for (const PushPrinterUse& use : pushPrintersFor(printers, labelType(), options)) {
        for (const Json& line : pushList(order, u"goods")) {
            const qint64 n = pushCups(line);
            for (qint64 i = 1; i <= n; ++i) {
                const QString code = pushText(order, u"code");
                const QList<PrintInfoItemFromMqtt> items{
                    pushAt(options.storeName, 10, 10), pushAt(pushText(line, u"goodsName"), 10, 50),
                    pushAt(pushLineName(line).mid(pushText(line, u"goodsName").size()), 10, 90),
                    pushAt((code.isEmpty() ? pushText(order, u"orderNo") : code) + u' ' + QString::number(i) + u'/' +
                           QString::number(n),
                       10, 130)};
                out << pushJob({use.printer, 1}, order, submit, cupStick, items, options);
            }
        }
    }
    return out;
}

// A ticket switch of a reprint request: 1 (or true) prints it; an absent
// one gives `unsaid`.
bool pushChosen(const Json& request, QStringView key, bool unsaid) {
    const Json* v = request.find(key);
    if (!v || v->isNull()) return unsaid;
    return v->isBool() ? v->toBool() : v->isNumber() && v->toInt() == 1;
}

}  // namespace

QList<PrintInfoFromMqtt> saleJobs(const Json& order, const Json& submit, const Json& printers,
                                  const DemoPushOptions& options) {
    QList<PrintInfoFromMqtt> out;
    const Json* payPrint = submit.find(u"payPrint");
    if (!(payPrint && payPrint->isNumber() && payPrint->toInt() == 0)) {
        const qint64 type = pushReceiptPrintType(pushInt(order, u"orderType"));
        for (const PushPrinterUse& use : pushPrintersFor(printers, receiptType(), options))
            out << pushJob(use, order, submit, type, pushReceiptItems(receiptType(), order, submit, options), options);
    }
    const qint64 kitchen = KeloPrintTemplate::code(KeloPrintTplType::kitchenTotal);
    // A table's dishes went to the kitchen as they were sent: its bill prints none.
    if (!pushList(order, u"goods").empty() && pushInt(order, u"deskOrderId") <= 0)
        for (const PushPrinterUse& use : pushPrintersFor(printers, kitchenType(), options))
            out << pushJob(use, order, submit, kitchen, pushKitchenItems(kitchenType(), order, submit, options), options);
    // A table paid again after its checkout was undone had its cups labelled already.
    if (!order[u"labelsPrinted"].toBool()) out << pushLabelJobs(order, submit, printers, options);
    return out;
}

QList<PrintInfoFromMqtt> reprintJobs(const Json& order, const Json& request, const Json& printers,
                                     const DemoPushOptions& options) {
    QList<PrintInfoFromMqtt> out;
    // The terminal that asked prints them; without its id, any terminal.
    Json asker = Json::object();
    if (const QString id = pushText(request, u"cashierEquipmentId"); !id.isEmpty()) asker.set(u"cashierEquipmentId"_s, id);
    // The QR-pay order's reprint names no ticket: its receipt.
    if (pushChosen(request, u"orderPrint", true))
        for (const PushPrinterUse& use : pushPrintersFor(printers, receiptType(), options))
            out << pushJob(use, order, asker, pushReceiptPrintType(pushInt(order, u"orderType")),
                           pushReceiptItems(receiptType() + u"(补打)"_s, order, asker, options), options);
    const Json::Array& goods = pushList(order, u"goods");
    if (pushChosen(request, u"kitchenAllPrint", false) && !goods.empty())
        for (const PushPrinterUse& use : pushPrintersFor(printers, kitchenType(), options))
            out << pushJob(use, order, asker, KeloPrintTemplate::code(KeloPrintTplType::kitchenTotal),
                           pushKitchenItems(u"厨打总单(补打)"_s, order, asker, options), options);
    // The split tickets: one per goods line (the demo's kitchen has no sections).
    if (pushChosen(request, u"kitchenPrint", false))
        for (const PushPrinterUse& use : pushPrintersFor(printers, kitchenType(), options))
            for (const Json& line : goods) {
                QList<PrintInfoItemFromMqtt> items = pushOrderHead(u"厨打分单(补打)"_s, order, asker, options);
                pushKitchenLine(items, line);
                out << pushJob(use, order, asker, KeloPrintTemplate::code(KeloPrintTplType::kitchenSub), items, options);
            }
    if (pushChosen(request, u"labelPrint", false)) out << pushLabelJobs(order, asker, printers, options);
    return out;
}

namespace {

// The templates the kitchen reads: printed on the printers of the kitchen ticket.
bool pushKitchenTemplate(qint64 printType) {
    for (KeloPrintTplType t : {KeloPrintTplType::kitchenTotal, KeloPrintTplType::kitchenSub, KeloPrintTplType::dishAddTotal,
                               KeloPrintTplType::dishAddSub, KeloPrintTplType::kitchenRefund, KeloPrintTplType::deskDishServe,
                               KeloPrintTplType::deskTransfer})
        if (KeloPrintTemplate::code(t) == printType) return true;
    return false;
}

}  // namespace

QList<PrintInfoFromMqtt> ticketJobs(const QString& title, const QStringList& lines, qint64 printType,
                                    const Json& printers, const DemoPushOptions& options) {
    QList<PrintInfoItemFromMqtt> items{pushItem(options.storeName, 1, 1, 1), pushItem(title, 0, 1), pushItem(pushRule())};
    for (const QString& line : lines) items << pushItem(line);
    QList<PrintInfoFromMqtt> out;
    const Json none = Json::object();
    for (const PushPrinterUse& use : pushPrintersFor(printers, pushKitchenTemplate(printType) ? kitchenType() : receiptType(), options))
        out << pushJob(use, none, none, printType, items, options);
    return out;
}

void pushTicket(DemoStore& store, StoreTicket kind, const QStringList& lines, const QString& clientId) {
    if (!store.ticketJobs || !store.printJobs) return;
    struct Kind {
        const char16_t* title;
        KeloPrintTplType type;
    };
    static const std::map<StoreTicket, Kind> kinds{
        {StoreTicket::deposit, {u"订金小票", KeloPrintTplType::deposit}},
        {StoreTicket::depositRefund, {u"退订金小票", KeloPrintTplType::depositRefund}},
        {StoreTicket::recharge, {u"储值小票", KeloPrintTplType::recharge}},
        {StoreTicket::memberCard, {u"权益卡小票", KeloPrintTplType::memberCard}},
        {StoreTicket::refund, {u"厨打退款小票", KeloPrintTplType::kitchenRefund}},
        {StoreTicket::kitchenTotal, {u"厨打总单(补打)", KeloPrintTplType::kitchenTotal}},
        {StoreTicket::kitchenSplit, {u"厨打分单(补打)", KeloPrintTplType::kitchenSub}},
        {StoreTicket::kitchenOrder, {u"厨打总单", KeloPrintTplType::kitchenTotal}},
        {StoreTicket::dishAdd, {u"加菜总单", KeloPrintTplType::dishAddTotal}},
        {StoreTicket::guestBill, {u"堂食客单", KeloPrintTplType::guest}},
        {StoreTicket::preBill, {u"堂食预结单", KeloPrintTplType::eatInPreSettle}},
        {StoreTicket::deskTransfer, {u"转台单", KeloPrintTplType::deskTransfer}},
        {StoreTicket::dishReturn, {u"厨打退菜单", KeloPrintTplType::kitchenRefund}},
        {StoreTicket::saveLiquor, {u"存酒小票", KeloPrintTplType::saveLiquor}},
    };
    const Kind& k = kinds.at(kind);
    QList<Json> jobs = store.ticketJobs(QString::fromUtf16(k.title), lines, KeloPrintTemplate::code(k.type));
    if (!clientId.isEmpty())
        for (Json& j : jobs)
            if (j.isObject()) j.set(u"clientId"_s, clientId);
    pushForAsker(store, std::move(jobs));
}

void pushForAsker(DemoStore& store, QList<Json> jobs) {
    if (!store.printJobs) return;
    // Every terminal of the store receives the push and prints a job whose
    // clientId is empty: a ticket of one terminal's action names it.
    const QString asker = store.callerDevice();
    for (Json& j : jobs)
        if (j.isObject() && pushText(j, u"clientId").isEmpty() && !asker.isEmpty()) j.set(u"clientId"_s, asker);
    store.printJobs(jobs);
}

Json storePrinters(DemoStore& store) {
    if (store.printerList) return store.printerList();
    // The seed's printer list, as the printers area starts from it.
    Json list = store.seedData(u"printers.json"_s, u"brandPrinterList")[u"list"];
    return list.isArray() ? list : Json::array();
}

void installPushRules(DemoStore& store) {
    // The push credential call: the broker that scripts/run started.
    store.on("GET", u"api/store/v1/store/get-mqtt-key"_s, [&store](const fixture::RecordedRequest&) {
        const DemoStoreOptions& o = store.options();
        // Without a broker there is nothing to connect to: no access, no refusal to show.
        if (o.brokerPort <= 0) return DemoStore::ok();
        return DemoStore::ok(Json::object({{u"accessToken"_s, o.brokerPassword},
                                           {u"url"_s, o.brokerHost},
                                           {u"port"_s, QString::number(o.terminalBrokerPort > 0 ? o.terminalBrokerPort
                                                                                                 : o.brokerPort)}}));
    });
    store.ticketJobs = [&store](const QString& title, const QStringList& lines, qint64 printType) {
        QList<Json> out;
        for (const PrintInfoFromMqtt& j : ticketJobs(title, lines, printType, storePrinters(store), {})) out << j.toJson();
        return out;
    };
    // The health check's request for a test push; the publisher answers it
    // with the push when there is one.
    store.on("POST", u"api/store/v1/store/storeMqttTest"_s,
             [](const fixture::RecordedRequest&) { return DemoStore::ok(); });
}

DemoPush::DemoPush(DemoStore& store, DemoPushOptions options, QObject* parent)
    : QObject(parent), store_(store), options_(std::move(options)) {
    connect(&store_, &DemoStore::orderPaid, this, &DemoPush::onOrderPaid);
    connect(&store_, &DemoStore::orderChanged, this, &DemoPush::onOrderChanged);
    connect(&store_, &DemoStore::deskChanged, this, &DemoPush::onDeskChanged);
    connect(&store_, &DemoStore::callingChanged, this, &DemoPush::onCallingChanged);
    // A goods change goes to the terminals' menus, which refetch the goods named.
    connect(&store_, &DemoStore::goodsChanged, this, [this](const QList<qint64>& goodsIds) {
        Json ids = Json::array();
        for (qint64 id : goodsIds) ids.append(id);
        publish(topic(u"kelo-goodsUpdate-"), Json::write(Json::object({{u"allUpdate"_s, false},
                                                                        {u"goodsIds"_s, std::move(ids)},
                                                                        {u"categoryUpdate"_s, false},
                                                                        {u"goodsListUpdate"_s, false}})));
    });
    connect(&store_, &DemoStore::orderPrintAsked, this, [this](const Json& order, const Json& request) {
        publishJobs(reprintJobs(order, request, storePrinters(store_), options_));
    });
    connect(&store_, &DemoStore::printTaskReprint, this, [this](const Json& task) {
        // A task keeps the job it was pushed with.
        const Json* job = task.find(u"job");
        if (!job) job = &task;
        auto read = PrintInfoFromMqtt::fromJson(*job);
        if (!read) return;
        // A USB printer's job goes where every USB job of the demo goes: the
        // bridge's test device (without one, its own device, which fails).
        if (read->deviceLocation == 2 && !options_.usbDevice.isEmpty()) read->ip = options_.usbDevice;
        publish(topic(u"kelo-print-"), json::toText(*read));
    });
    installPushRules(store_);
    store_.printJobs = [this](const QList<Json>& jobs) {
        for (Json j : jobs) {
            // A USB printer's job (a test print) goes where the sale's labels
            // go: the bridge's test device, and nowhere without one.
            if (pushInt(j, u"deviceLocation") == 2) {
                if (options_.usbDevice.isEmpty()) continue;
                j.set(u"ip"_s, options_.usbDevice);
            }
            publish(topic(u"kelo-print-"), Json::write(j));
        }
    };
    store_.on("POST", u"api/store/v1/store/storeMqttTest"_s, [this](const fixture::RecordedRequest& r) {
        const QString device = pushText(DemoStore::body(r), u"deviceId");
        if (!device.isEmpty())
            publish(u"kelo-"_s + device + u'-' + QString::number(options_.brandId), QByteArrayLiteral("test"));
        return DemoStore::ok();
    });
}

DemoPush::~DemoPush() { store_.printJobs = nullptr; }

void DemoPush::start() {
    const DemoStoreOptions& o = store_.options();
    if (o.brokerPort <= 0 || connection_) return;
    MqttConnectOptions c;
    c.host = o.brokerHost;
    c.port = quint16(o.brokerPort);
    c.clientId = options_.clientId;
    c.username = o.brokerUser;
    c.password = o.brokerPassword;
    c.cleanSession = true;
    c.connectTimeout = std::chrono::seconds(10);
    c.retryDelay = std::chrono::milliseconds(200);
    c.maxRetryDelay = std::chrono::seconds(5);
    connection_ = new MqttConnection(c, this);
    connect(connection_, &MqttConnection::connected, this, [this] {
        connected_ = true;
        emit connectedChanged(true);
        flush();
    });
    connect(connection_, &MqttConnection::disconnected, this, [this] {
        connected_ = false;
        emit connectedChanged(false);
    });
    connect(connection_, &MqttConnection::connectFailed, this, [](MqttConnection::Failure, const QString& error) {
        qWarning().noquote() << "demo push: no broker connection:" << error;
    });
    connection_->connectToBroker();
}

QString DemoPush::topic(QStringView prefix) const {
    return prefix.toString() + QString::number(options_.brandId) + u'-' + QString::number(options_.storeId);
}

void DemoPush::publish(const QString& topic, const QByteArray& payload) {
    if (store_.options().brokerPort <= 0) return;
    pending_.append({topic, payload});
    flush();
}

void DemoPush::publishJobs(QList<PrintInfoFromMqtt> jobs) {
    for (PrintInfoFromMqtt& j : jobs) {
        // The printers area keeps each job as a print task until the terminal reports it.
        if (store_.addPrintTask) j.taskId = store_.addPrintTask(j.toJson());
        publish(topic(u"kelo-print-"), json::toText(j));
    }
}

void DemoPush::flush() {
    while (connected_ && connection_ && !pending_.isEmpty()) {
        const auto [topic, payload] = pending_.first();
        if (connection_->publish(topic, payload, 1) < 0) return;  // kept for the next connection
        pending_.removeFirst();
        emit published(topic, payload);
    }
}

void DemoPush::onOrderPaid(const Json& order, const Json& submit) {
    publishJobs(saleJobs(order, submit, storePrinters(store_), options_));
    publish(topic(u"kelo-order-"), Json::write(Json::object({
                                       {u"orderId"_s, pushInt(order, u"id")},
                                       {u"orderType"_s, pushInt(order, u"orderType")},
                                       {u"isBook"_s, false},
                                       // The order's amount: every tender it was paid with
                                       // ("payPrice" is only the cash or online part).
                                       {u"price"_s, QString::number(paidAmountOf(order), 'f', 2)},
                                       {u"code"_s, pushText(order, u"code")},
                                       {u"channel"_s, pushInt(order, u"orderChannel")},
                                       {u"status"_s, pushInt(order, u"status")},
                                   })));
}

void DemoPush::onOrderChanged(const Json& order) {
    publish(topic(u"kelo-brand-order-status-change-push-"), Json::write(Json::object({
                                                                {u"orderId"_s, pushInt(order, u"id")},
                                                                {u"orderNo"_s, pushText(order, u"orderNo")},
                                                                {u"orderType"_s, pushInt(order, u"orderType")},
                                                                {u"status"_s, pushInt(order, u"status")},
                                                            })));
}

void DemoPush::onDeskChanged(const Json& desk) {
    const qint64 id = pushInt(desk, u"id");
    const qint64 state = pushInt(desk, u"state");
    const qint64 goods = pushInt(desk, u"orderGoodsNum");
    // The desks area may name the event; else it follows from the change of
    // state (the desk event codes of the desk status updater).
    qint64 type = pushInt(desk, u"event");
    const auto seen = desks_.find(id);
    const qint64 before = seen == desks_.end() ? 0 : seen->second.first;
    const qint64 goodsBefore = seen == desks_.end() ? 0 : seen->second.second;
    desks_[id] = {state, goods};
    if (type <= 0) {
        if (state == 0 && before != 0) type = 6;                    // cleared
        else if (state == 4 && before != 4) type = 5;               // paid, waiting to be cleared
        else if (state == 3 && before != 3) type = 4;               // checkout started
        else if (state == 2 && before == 3) type = 8;               // checkout cancelled
        else if ((state == 1 || state == 2) && before == 0) type = 1;  // opened
        else if (goods > goodsBefore) type = 2;                     // dishes added
    }
    if (type <= 0) return;
    publish(topic(u"kelo-cashier-desk-"), Json::write(Json::object({
                                              {u"desk"_s, id},
                                              {u"type"_s, type},
                                              {u"autoClearDesk"_s, pushInt(desk, u"autoClearDesk")},
                                          })));
}

void DemoPush::onCallingChanged() {
    // A refresh of the calling screen (type 1: counted and listed, not spoken).
    publish(topic(u"kelo-meal-screen-"),
            Json::write(Json::object({
                {u"type"_s, 1},
                {u"orderType"_s, 0},
                {u"orderChannel"_s, 0},
                {u"total"_s, 0},
                {u"id"_s, 0},
                {u"code"_s, u""_s},
                {u"bookTime"_s, u""_s},
                {u"createTime"_s, store_.now().toString(u"yyyy-MM-dd HH:mm:ss"_s)},
                {u"orderNo"_s, u""_s},
                {u"mobile"_s, u""_s},
            })));
}

}  // namespace kelo::demo

#include "moc_demo_push.cpp"
