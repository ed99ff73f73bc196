// The demo store's finance reports I: overall business, business data,
// daily close and its print.
//
// Today (by the store's clock), a day after it, and an earlier day with
// paid sales answer from the orders (demo_finance_day.h), so a sale made now
// shows in every report at once and the reports agree to the cent. An
// earlier day without orders keeps its made-up history: a day's figures
// follow its date (a busier weekend), so the comparisons
// with yesterday and last week move; a day after today has no sales (the
// mixes' empty state). Revenue comes in nine means of payment and a custom
// one, more than six slices. The Alipay H5 channel (9) is refused, a failed
// call. The daily close print pushes the receipt to the store's receipt
// printers as the back-end does.
#include "demo_finance_day.h"
#include "demo_order_steps.h"
#include "demo_refunds.h"
#include "demo_store.h"

#include "utils/decimal.h"

#include <QDate>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

// A request for this channel gets kFinanceBusyCode in place of figures. The overall report, the
// business data and the daily close's summary, turnover and collection handlers compare against it
// before they read a ledger or build an answer.
constexpr qint64 kFinanceRefusedChannel = 9;
constexpr qint64 kFinanceBusyCode = 500100;

// How busy a day was: 0 after today, more at the weekend.
double finDayWeight(const DemoStore& store, QDate day) {
    // An invalid date, as a failed parse gives, weighs 0 like a day after today, so callers need
    // no check of their own. A valid past day weighs between 1.0 and 1.9: Wednesday the 10th gives
    // 1.0 (10 % 5 is 0), Saturday the 14th gives 1.0 + 0.5 + 0.4 = 1.9.
    if (!day.isValid() || day > store.now().date()) return 0;
    return 1.0 + (day.dayOfWeek() >= 6 ? 0.5 : 0.0) + (day.day() % 5) * 0.1;
}

double finMoney(double v) { return std::round(v * 100) / 100; }

// Builds the made-up total row: a fixed base day, multiplied by the weight and by the share that
// the filters leave. A weight of 0 still gives the full set of keys, with the figures at zero, and
// finLedgerTotal relies on that to use the row as its template. The weight may also be the sum
// over several days, because the amounts grow linearly with it.
Json finTotal(double w, qint64 channel, qint64 type) {
    // A channel or type narrows the day to a share of it.
    const double share = (channel == -1 ? 1.0 : channel == 3 ? 0.6 : 0.2) * (type == -1 ? 1.0 : type == 2 ? 0.7 : 0.15);
    // Scales one base amount of money. With channel 3 and type 2 the share is 0.6 × 0.7 = 0.42, so
    // at weight 1 the income is 1280.5 × 0.42 = 537.81.
    const auto m = [w, share](double v) { return Json(finMoney(v * w * share)); };
    // Counts go out as integers, which also lets finSum keep them integers. At weight 1.2 and
    // without filters, 35 valid orders become 42.
    const auto n = [w, share](double v) { return Json(qint64(std::llround(v * w * share))); };
    // The base figures are tied together, so change them as a set. Turnover 1500 − discount 219.5
    // = income 1280.5; the discount is 150 + 40 + 29.5, and the seven slots of shopDiscountList
    // add up to that 150. Goods, packing, delivery and service give 1400 + 55 + 35 + 10 = 1500. Of
    // 38 paid orders 35 are valid and 3 are not. The unit prices are quotients, 1280.5 / 35 =
    // 36.59, so they do not grow with the weight; they just drop to 0 on an empty day.
    Json::Object row{
        {u"income"_s, m(1280.5)}, {u"turnover"_s, m(1500)}, {u"discount"_s, m(219.5)}, {u"shopDiscount"_s, m(150)},
        {u"groupDiscount"_s, m(40)}, {u"orderExpend"_s, m(29.5)}, {u"beforeUnitPrice"_s, Json(w > 0 ? 42.86 : 0.0)},
        {u"unitPrice"_s, Json(w > 0 ? 36.59 : 0.0)}, {u"diningNum"_s, n(48)},
        {u"beforeDiningUnitPrice"_s, Json(w > 0 ? 31.25 : 0.0)}, {u"diningUnitPrice"_s, Json(w > 0 ? 26.68 : 0.0)},
        {u"aliPrice"_s, m(200)}, {u"douyinPrice"_s, m(35)}, {u"unionPrice"_s, m(15)}, {u"wechatPrice"_s, m(520)},
        {u"cashPrice"_s, m(180.5)}, {u"balancePrice"_s, m(100)}, {u"balanceReward"_s, m(20)}, {u"iccardPrice"_s, m(50)},
        {u"onAccountPrice"_s, m(40)}, {u"reserveDeskDepositDeductPrice"_s, m(20)}, {u"creditDiscount"_s, m(12)},
        {u"dyGroupPrice"_s, m(45)}, {u"dyGroupDiscount"_s, m(5)}, {u"dyVoucherGroupPrice"_s, m(15)},
        {u"dyVoucherGroupDiscount"_s, m(1)}, {u"mtGroupPrice"_s, m(30)}, {u"mtGroupDiscount"_s, m(2)},
        {u"mtVoucherGroupPrice"_s, m(0)}, {u"mtVoucherGroupDiscount"_s, m(0)}, {u"thirdTakeoutMtPrice"_s, m(20)},
        {u"thirdTakeoutMtDiscountPrice"_s, m(3)}, {u"thirdTakeoutElmPrice"_s, m(10)},
        {u"thirdTakeoutElmDiscountPrice"_s, m(1)}, {u"thirdTakeoutJdPrice"_s, m(0)},
        {u"thirdTakeoutJdDiscountPrice"_s, m(0)}, {u"goodsTurnover"_s, m(1400)}, {u"goodsDiscount"_s, m(200)},
        {u"goodsIncome"_s, m(1200)}, {u"packTurnover"_s, m(55)}, {u"packDiscount"_s, m(5)}, {u"packIncome"_s, m(50)},
        {u"deliveryTurnover"_s, m(35)}, {u"deliveryDiscount"_s, m(4.5)}, {u"deliveryIncome"_s, m(30.5)},
        {u"serviceTurnover"_s, m(10)}, {u"serviceDiscount"_s, m(10)}, {u"serviceIncome"_s, m(0)},
        {u"partRefundGoodsPrice"_s, m(18)}, {u"partRefundPackPrice"_s, m(1.5)}, {u"partRefundServicePrice"_s, m(0)},
        {u"partRefundDeliveryPrice"_s, m(0)}, {u"partNewRefundGoodsPrice"_s, m(10)}, {u"partNewRefundPackPrice"_s, m(0)},
        {u"partNewRefundServicePrice"_s, m(0)}, {u"partNewRefundDeliveryPrice"_s, m(0)}, {u"validOrderCount"_s, n(35)},
        {u"payOrderCount"_s, n(38)}, {u"invalidOrderCount"_s, n(3)}, {u"refundRefusalCount"_s, n(1)},
        {u"refundTimeoutCount"_s, n(0)}, {u"refundDeliveryCount"_s, n(0)}, {u"refundRorderCount"_s, n(1)},
        {u"refundRpriceCountGoods"_s, n(1)},
        {u"customPrice"_s, Json::object({{"pos1", finMoney(25 * w * share)}})},
        // Slots as numbers and as texts, as the back-end sends them.
        {u"shopDiscountList"_s,
         Json::object({{"discount1", finMoney(60 * w * share)}, {"discount3", finMoney(30 * w * share)},
                       {"discount6", QString::number(finMoney(20 * w * share))}, {"discount10", finMoney(1.5 * w * share)},
                       {"discount12", finMoney(26.5 * w * share)}, {"discount12-1", finMoney(2 * w * share)},
                       {"custom_7", finMoney(10 * w * share)}})}};
    // The total row belongs to no one store nor day.
    for (const char* k : {"city", "date", "organizationName", "storeCode", "storeName"})
        row.emplace_back(QString::fromLatin1(k), Json(QString()));
    // finOverallRows replaces the values of keys it finds in the row and adds none, so id and
    // storeId have to be here, like the empty texts above, for a day's row to receive its own.
    row.emplace_back(u"goodsCount"_s, n(120));
    row.emplace_back(u"id"_s, Json(qint64(0)));
    row.emplace_back(u"storeId"_s, Json(qint64(0)));
    // Channels and order types: six figures each; the per-order ones from the slice's orders.
    const auto slice = [&row, m, n, w, share](const QString& prefix, double part) {
        // The count is rounded first and the unit prices then divide by the rounded count, so that
        // price and count shown side by side belong together. At weight 1 without filters, a part
        // of 0.5 gives 17.5, that is 18 orders, and 1500 × 0.5 / 18 = 41.67 each.
        const qint64 orders = std::llround(35 * part * w * share);
        // Unlike m, which applies weight and share itself, this has to multiply by them here. A
        // slice whose count rounds to 0 gets the price 0 instead of a division by zero: a part of
        // 0.01 is 0.35 orders, so its unit price is 0 although its turnover is 15.
        const auto per = [orders, w, share, part](double v) {
            return Json(orders > 0 ? finMoney(v * part * w * share / double(orders)) : 0.0);
        };
        // These six suffixes are the column names that finLedgerTotal writes again for the days
        // with orders. A suffix changed in one place only would leave the template's zero standing
        // and put the real figure under another key.
        row.emplace_back(prefix + u"BeforeUnitPrice"_s, per(1500));
        row.emplace_back(prefix + u"Discount"_s, m(219.5 * part));
        row.emplace_back(prefix + u"Income"_s, m(1280.5 * part));
        row.emplace_back(prefix + u"Turnover"_s, m(1500 * part));
        row.emplace_back(prefix + u"UnitPrice"_s, per(1280.5));
        row.emplace_back(prefix + u"ValidOrderCount"_s, n(35 * part));
    };
    // The parts add up to 1, so the channels' turnover comes to the row's turnover, rounding
    // aside. A part of 0 still creates its six columns, and a ledger slice is shown only where
    // such columns exist.
    const std::pair<int, double> channels[] = {{10, 0.02}, {11, 0.01}, {12, 0}, {1, 0.3}, {2, 0.1}, {3, 0.5}, {5, 0.05}, {13, 0.02}};
    for (auto [code, part] : channels) slice(u"channel%1"_s.arg(code), part);
    // These add up to 1 too. finDailyTurnover repeats the same five codes and parts for the daily
    // close, so both reports split a made-up day alike.
    const std::pair<int, double> types[] = {{0, 0.25}, {1, 0.1}, {2, 0.6}, {5, 0.05}, {6, 0}};
    for (auto [code, part] : types) slice(u"type%1"_s.arg(code), part);
    return Json(std::move(row));
}


// An empty denominator, a day without orders or guests, gives 0 rather than an infinite or
// undefined number in the answer.
double finRatio(double a, double b) { return b > 0 ? Decimal::div(a, b, 2) : 0.0; }
// A percentage. The factor 100 comes before the division so that the two decimals belong to the
// percentage: 219.5 of 1500 gives 14.63, while dividing first would leave 0.15 and then 15.
double finRate(double a, double b) { return b > 0 ? Decimal::div(Decimal::multi(a, 100), b, 2) : 0.0; }

// A tender's revenue in the ledger: what it brought in less what it gave back.
double finNet(const FinLedger& l, qint64 payType) {
    // A means of payment that was not used counts as 0, so callers can ask for a pay type without
    // checking that the ledger has it.
    const auto it = l.tenders.find(payType);
    return it == l.tenders.end() ? 0.0 : Decimal::subt(it->second.pay, it->second.refund, 2);
}

// The pay types that have a column of their own in finLedgerTotal. Some of them also decide what
// counts as a collection of the day, in finSpendingPay, finLedgerSummary and the print and close
// handlers.
constexpr qint64 kPayBalance = 1, kPayWechat = 2, kPayAlipay = 3, kPayCash = 4, kPayIcCard = 16384,
                 kPayOnAccount = 1048576;
// One of the store's own means of payment: not a fixed one, nor what a
// delivery platform's order was paid to the platform with.
bool finCustomPay(const FinLedger& l, qint64 payType) {
    // What passes here goes into customPrice and into the list of custom payment names. A pay type
    // that is given its own column in finLedgerTotal has to be excluded here as well, or its money
    // would be shown twice.
    return !l.platformPayTypes.contains(payType) && !finGroupBuyPay(payType) && payType != kDepositPayType && payType != kPayBalance && payType != kPayWechat && payType != kPayAlipay && payType != kPayCash &&
           payType != kPayIcCard && payType != kPayOnAccount && payType != kUnionPayType;
}
// The key joins two parts of one answer: customPrice holds the amount under it and payTypeList
// holds the name. Pay type 77 is "pay77" in both. The made-up tender uses "pos1", which this form
// cannot produce.
QString finCustomKey(qint64 payType) { return u"pay%1"_s.arg(payType); }
double finLess(double a, double b) { return Decimal::subt(a, b, 2); }

// The overall business row of a ledger, on the keys of the made-up one.
Json finLedgerTotal(const FinLedger& l, qint64 channel, qint64 type) {
    // Starting from an empty made-up day gives both kinds of day the same keys. Figures that the
    // table below does not mention, such as refundTimeoutCount and partRefundServicePrice, keep
    // the template's zero.
    Json row = finTotal(0, channel, type);
    const double turnover = l.turnover(), income = l.income();
    const qint64 valid = l.validOrders;
    // Collected in a fresh object that replaces the template's, so a range made of order days
    // alone carries no "pos1" amount.
    Json custom = Json::object();
    for (const auto& [payType, t] : l.tenders)
        if (finCustomPay(l, payType)) custom.set(finCustomKey(payType), Json(finNet(l, payType)));
    // Revenue of one delivery platform by its source code, 0 when the ledger has none.
    const auto platform = [&l](qint64 source) {
        const auto it = l.platforms.find(source);
        return Json(it == l.platforms.end() ? 0.0 : it->second);
    };
    const double goodsDiscount = l.goodsSalesDiscount();
    // The whole slot object is replaced too. The slots are then just those the ledger recorded,
    // without the template's zero entries.
    Json discountSlots = Json::object();
    for (const auto& [key, amount] : l.discountSlots) discountSlots.set(key, Json(amount));
    const auto groupOff = [&l](qint64 kind) {
        const auto it = l.groupBuyDiscount.find(kind);
        return Json(it == l.groupBuyDiscount.end() ? 0.0 : it->second);
    };
    // One table of key and value, written over the template in a single loop. The invalid orders
    // are the paid ones less the valid ones, so 38 paid and 35 valid give 3, and refundRorderCount
    // reports the same difference. The four unit prices are derived here from the ledger's sums,
    // and finOverall derives them once more when it adds made-up days.
    const std::pair<const char16_t*, Json> figures[] = {
        {u"income", Json(income)}, {u"turnover", Json(turnover)}, {u"discount", Json(l.discount())},
        {u"shopDiscount", Json(l.orderDiscount)}, {u"groupDiscount", Json(l.payDiscount)}, {u"orderExpend", Json(l.expense())},
        {u"beforeUnitPrice", Json(finRatio(turnover, double(valid)))}, {u"unitPrice", Json(finRatio(income, double(valid)))},
        {u"diningNum", Json(l.guests)}, {u"beforeDiningUnitPrice", Json(finRatio(turnover, double(l.guests)))},
        {u"diningUnitPrice", Json(finRatio(income, double(l.guests)))},
        {u"aliPrice", Json(finNet(l, kPayAlipay))}, {u"wechatPrice", Json(finNet(l, kPayWechat))},
        {u"cashPrice", Json(finNet(l, kPayCash))}, {u"balancePrice", Json(finNet(l, kPayBalance))},
        {u"iccardPrice", Json(finNet(l, kPayIcCard))}, {u"onAccountPrice", Json(finNet(l, kPayOnAccount))},
        {u"douyinPrice", Json(0.0)}, {u"unionPrice", Json(finNet(l, kUnionPayType))}, {u"balanceReward", Json(0.0)},
        {u"reserveDeskDepositDeductPrice", Json(finNet(l, kDepositPayType))}, {u"creditDiscount", Json(l.points)},
        // The group-buy coupons: what their customers paid for them, and the rest of what they took off.
        {u"mtGroupPrice", Json(finNet(l, kMeituanGroupPayType))}, {u"mtGroupDiscount", groupOff(kMeituanGroupPayType)},
        {u"mtVoucherGroupPrice", Json(finNet(l, kMeituanVoucherPayType))},
        {u"mtVoucherGroupDiscount", groupOff(kMeituanVoucherPayType)},
        {u"dyGroupPrice", Json(finNet(l, kDouyinGroupPayType))}, {u"dyGroupDiscount", groupOff(kDouyinGroupPayType)},
        {u"dyVoucherGroupPrice", Json(finNet(l, kDouyinVoucherPayType))},
        {u"dyVoucherGroupDiscount", groupOff(kDouyinVoucherPayType)},
        {u"goodsTurnover", Json(l.goodsSales())}, {u"goodsDiscount", Json(goodsDiscount)}, {u"goodsIncome", Json(l.goodsIncome())},
        // Refunds given back on a fee come off that fee: its sales when returned, else its revenue.
        {u"packTurnover", Json(finLess(l.pack, l.packReturned))}, {u"packDiscount", Json(finLess(l.packRefund, l.packReturned))},
        {u"packIncome", Json(finLess(l.pack, l.packRefund))},
        {u"deliveryTurnover", Json(finLess(l.delivery, l.deliveryReturned))},
        {u"deliveryDiscount", Json(finLess(l.deliveryRefund, l.deliveryReturned))},
        {u"deliveryIncome", Json(finLess(l.delivery, l.deliveryRefund))},
        {u"serviceTurnover", Json(finLess(l.service, l.serviceReturned))},
        {u"serviceDiscount", Json(finLess(l.serviceRefund, l.serviceReturned))},
        {u"serviceIncome", Json(finLess(l.service, l.serviceRefund))},
        {u"partRefundGoodsPrice", Json(l.refundOnly)}, {u"partRefundPackPrice", Json(0.0)},
        {u"partNewRefundGoodsPrice", Json(l.refundPart)}, {u"partNewRefundPackPrice", Json(0.0)},
        {u"validOrderCount", Json(valid)}, {u"payOrderCount", Json(l.payOrders)},
        {u"invalidOrderCount", Json(l.payOrders - valid)}, {u"refundRefusalCount", Json(qint64(0))},
        {u"refundRorderCount", Json(l.payOrders - valid)}, {u"refundRpriceCountGoods", Json(l.refundOrders)},
        {u"customPrice", custom}, {u"shopDiscountList", discountSlots}, {u"goodsCount", Json(l.itemsSold)},
        {u"thirdTakeoutMtPrice", platform(9)}, {u"thirdTakeoutMtDiscountPrice", Json(0.0)},
        {u"thirdTakeoutElmPrice", platform(10)}, {u"thirdTakeoutElmDiscountPrice", Json(0.0)},
        {u"thirdTakeoutJdPrice", platform(31)}, {u"thirdTakeoutJdDiscountPrice", Json(0.0)}};
    for (const auto& [key, value] : figures) row.set(QString::fromUtf16(key), value);
    // The braced list needs both pairs to have one type, so this loop depends on the ledger
    // keeping its channels and its order types in maps of the same type.
    for (const auto& [name, slices] : {std::pair{u"channel", &l.channels}, std::pair{u"type", &l.types}})
        for (const auto& [code, s] : *slices) {
            // Code 3 becomes "channel3" or "type3", the prefix that finTotal built its columns
            // with.
            const QString prefix = QString::fromUtf16(name) + QString::number(code);
            // One key is enough to test, because finTotal adds the six columns of a slice
            // together. The money of a skipped slice still counts in the row's totals, which come
            // from the ledger and not from the slices.
            if (!row.find(QString(prefix + u"Turnover"_s))) continue;  // a slice the report has no column for
            // Divides by the slice's own orders; a slice without orders shows 0.
            row.set(prefix + u"BeforeUnitPrice"_s, Json(finRatio(s.turnover, double(s.orders))));
            row.set(prefix + u"Discount"_s, Json(s.discount));
            row.set(prefix + u"Income"_s, Json(s.income));
            row.set(prefix + u"Turnover"_s, Json(s.turnover));
            row.set(prefix + u"UnitPrice"_s, Json(finRatio(s.income, double(s.orders))));
            row.set(prefix + u"ValidOrderCount"_s, Json(s.orders));
        }
    return row;
}

// Sums the figures of two answers of one shape (a made-up day and the
// orders' days of a range); texts and lists keep the first's.
Json finSum(Json a, const Json& b) {
    // Works down through nested objects and adds the leaves. A key that only the second answer has
    // is copied over, so a ledger's "pay77" joins the made-up "pos1" in customPrice. Since the
    // first answer wins for texts and lists, the order of the arguments matters; callers pass the
    // made-up part first.
    if (a.isObject() && b.isObject()) {
        for (const auto& [key, value] : b.toObject()) {
            // The pointer leads into this function's own copy of the first answer. The nested
            // value is summed as a copy and then assigned back in place.
            if (Json* mine = a.find(key)) *mine = finSum(*mine, value);
            else a.set(key, value);
        }
        return a;
    }
    if (a.isNumber() && b.isNumber()) {
        // Two integers stay an integer, so 35 + 4 orders give 39. As soon as one side is a real
        // number both are added as money with two decimals.
        if (a.isInt() && b.isInt()) return Json(a.toInt() + b.toInt());
        return Json(Decimal::add(a.toReal(), b.toReal(), 2));
    }
    return a;
}

// Only the first ten characters count, so a value with a time after the date still parses. Text
// that is no date gives an invalid QDate, which finDayWeight and finMadeUpWeight turn into 0.
QDate finDate(const Json& v) { return QDate::fromString(v.toString().left(10), u"yyyy-MM-dd"_s); }

// The days of a range from its two ends, in order.
std::pair<QDate, QDate> finSpan(const Json& days) {
    // A missing or unreadable second end makes the range a single day. This comes before the swap
    // because an invalid QDate compares as earlier than a valid one and would otherwise be moved
    // to the front. An unreadable first end stays invalid, and finMadeUpWeight then walks no days.
    QDate a = finDate(days.at(0)), b = finDate(days.at(1));
    if (!b.isValid()) b = a;
    if (b < a) std::swap(a, b);
    return {a, b};
}

// The weight of the range's made-up days (those that do not answer from the orders).
double finMadeUpWeight(DemoStore& store, QDate a, QDate b) {
    // Adds the weights so that one call of finTotal or finBusinessData stands for the whole range.
    // For Wednesday the 10th to Friday the 12th, all made up, it is 1.0 + 1.1 + 1.2 = 3.3, and the
    // income comes to 4225.65. Days with orders are left out here because the ledger brings them,
    // and counting them in both would double them.
    double w = 0;
    // The walk covers at most 400 days, whatever range is asked for, and does not start from an
    // invalid date. finOverallRows has the same limit, so the rows and the made-up weight stop at
    // the same day.
    for (QDate d = a; a.isValid() && d <= b && a.daysTo(d) < 400; d = d.addDays(1))
        if (!finFromOrders(store, d)) w += finDayWeight(store, d);
    return w;
}

// The report's rows: one for each day of the period, with its store.
Json finOverallRows(DemoStore& store, const Json& days, qint64 channel, qint64 type) {
    QDate a = QDate::fromString(days.at(0).toString(), u"yyyy-MM-dd"_s);
    QDate b = QDate::fromString(days.at(1).toString(), u"yyyy-MM-dd"_s);
    if (!b.isValid()) b = a;
    if (b < a) std::swap(a, b);
    // The sign-in callback may be unset; the rows then fall back to store 1 and the demo store's
    // name below.
    const Json who = store.signedIn ? store.signedIn() : Json::object();
    Json::Array rows;
    for (QDate d = a; a.isValid() && d <= b && a.daysTo(d) < 400; d = d.addDays(1)) {
        // Each day is decided by itself, so one period can hold both made-up rows and rows from
        // orders. Both have the same columns because finLedgerTotal starts from finTotal.
        Json row = finFromOrders(store, d) ? finLedgerTotal(finLedger(store, d, d, channel, type), channel, type)
                                           : finTotal(finDayWeight(store, d), channel, type);
        // Fills in the values that finTotal left blank or 0 because a total row has no day and no
        // store.
        for (auto& [k, v] : row.toObject()) {
            if (k == u"date") v = Json(d.toString(u"yyyy-MM-dd"_s));
            // The Julian day number is an id that differs from row to row and stays the same for a
            // date in later requests; 2000-01-01 is 2451545.
            if (k == u"id") v = Json(qint64(d.toJulianDay()));
            if (k == u"storeId") v = who[u"storeId"].isNumber() ? who[u"storeId"] : Json(qint64(1));
            if (k == u"storeName") v = who[u"storeName"].isString() ? who[u"storeName"] : Json(u"演示门店"_s);
            if (k == u"storeCode") v = Json(u"S0001"_s);
            if (k == u"city") v = Json(u"上海市"_s);
            if (k == u"organizationName") v = Json(u"华东区"_s);
        }
        rows.push_back(std::move(row));
    }
    return Json(std::move(rows));
}

// Answers with the days' rows and one total row. The total is not summed from the rows: the ledger
// is read once for the whole range and the made-up days are added through their joint weight.
// Rounding can therefore make it differ slightly from the sum of the made-up rows.
fixture::FixtureReply finOverall(DemoStore& store, const fixture::RecordedRequest& r) {
    const Json body = DemoStore::body(r);
    // A missing filter, or one that is not a number, becomes -1, which stands for no filter
    // throughout these functions.
    const qint64 channel = body[u"orderChannel"].isNumber() ? body[u"orderChannel"].toInt() : -1;
    if (channel == kFinanceRefusedChannel) return DemoStore::refuse(kFinanceBusyCode, u"报表服务繁忙，请稍后再试"_s);
    const qint64 type = body[u"orderType"].isNumber() ? body[u"orderType"].toInt() : -1;
    // The range is put in order before it is used, since the weight and the ledger both take the
    // earlier day first.
    const auto [a, b] = finSpan(body[u"time"]);
    const double w = finMadeUpWeight(store, a, b);
    const FinLedger ledger = finLedger(store, a, b, channel, type);
    Json rows = finOverallRows(store, body[u"time"], channel, type);
    // Taken before the rows are moved into the answer, when the array still has its elements.
    const qint64 count = qint64(rows.toArray().size());
    // "pos1" is listed for each range, as the name of the made-up days' custom tender. The
    // ledger's own follow with the keys that finLedgerTotal used, so an amount can be matched to
    // its name.
    Json::Array payTypes{Json::object({{"key", "pos1"}, {"name", "饭卡"}})};
    for (const auto& [payType, t] : ledger.tenders)
        if (finCustomPay(ledger, payType)) payTypes.push_back(Json::object({{u"key"_s, finCustomKey(payType)}, {u"name"_s, t.name}}));
    Json total = finLedgerTotal(ledger, channel, type);
    // The made-up part goes first so that its texts win in finSum. Without made-up days the
    // ledger's row is used as it is.
    if (w > 0) total = finSum(finTotal(w, channel, type), total);
    // The unit prices of the sums, not their sum.
    const double valid = total[u"validOrderCount"].toReal(), guests = total[u"diningNum"].toReal();
    // finSum has added the unit prices like other amounts, so they are worked out again from the
    // summed figures. A made-up day of 1280.5 over 35 orders and a day of 100 over 5 orders give
    // 1380.5 / 40 = 34.51, not 36.59 + 20.
    total.set(u"beforeUnitPrice"_s, Json(finRatio(total[u"turnover"].toReal(), valid)));
    total.set(u"unitPrice"_s, Json(finRatio(total[u"income"].toReal(), valid)));
    total.set(u"beforeDiningUnitPrice"_s, Json(finRatio(total[u"turnover"].toReal(), guests)));
    total.set(u"diningUnitPrice"_s, Json(finRatio(total[u"income"].toReal(), guests)));
    // custom_7 names a slot that finTotal puts in shopDiscountList, so the key has to stay the
    // same in both places.
    return DemoStore::ok(Json::object(
        {{"count", count},
         {"list", std::move(rows)},
         {"payTypeList", Json(std::move(payTypes))},
         {"shopDiscountTypeList", Json(Json::Array{Json::object({{"key", "custom_7"}, {"name", "员工餐"}}),
                                                   Json::object({{"key", "staff"}, {"name", "不计入"}})})},
         {"total", std::move(total)}}));
}

// ---- daily close

double finDailyWeight(DemoStore& store, const Json& body) {
    // The channel's share is folded into the weight here, so the builders of the daily close take
    // a single number and know nothing of channels. Channel 3 on a day of weight 1.1 gives 0.66,
    // another single channel 0.22. An unreadable date gives 0, an empty close.
    const QDate day = QDate::fromString(body[u"date"].toString(), u"yyyy-MM-dd"_s);
    const qint64 channel = body[u"orderChannel"].isNumber() ? body[u"orderChannel"].toInt() : -1;
    return finDayWeight(store, day) * (channel == -1 ? 1.0 : channel == 3 ? 0.6 : 0.2);
}

// The figures depend on each other. The non-collection amount is 100 + 50 + 40 + 20 = 210, which
// leaves 1280.5 − 210 = 1070.5 collected from sales; with 250 of other collections that makes
// 1320.5. Cash is 200 − 19.5 = 180.5, and the 5 refunded goods are 2 + 3. At weight 0 it serves
// finLedgerSummary as the template of keys.
Json finDailySummary(double w) {
    const auto m = [w](double v) { return Json(finMoney(v * w)); };
    const auto n = [w](double v) { return Json(qint64(std::llround(v * w))); };
    return Json::object({{"balancePrice", m(100)}, {"cashPrice", m(200)}, {"cashRealPrice", m(180.5)},
                         {"cashRefundPrice", m(19.5)}, {"discountAfterAveragePrice", Json(w > 0 ? 36.59 : 0.0)},
                         {"discountBeforeAveragePrice", Json(w > 0 ? 42.86 : 0.0)}, {"goodsOnlyRefundCount", n(2)},
                         {"goodsRefundCount", n(5)}, {"goodsRefundReturnCount", n(3)}, {"goodsSalesCount", n(96)},
                         {"iccardPrice", m(50)}, {"nonCollectionPrice", m(210)}, {"onAccountPrice", m(40)},
                         {"reserveDeskDepositDeductPrice", m(20)}, {"totalCollectionPrice", m(1320.5)},
                         {"turnoverCollectionPrice", m(1070.5)}, {"turnoverDiscount", m(219.5)},
                         {"turnoverDiscountRate", Json(w > 0 ? 14.63 : 0.0)}, {"turnoverIncome", m(1280.5)},
                         {"turnoverOtherCollectionPrice", m(250)}, {"turnoverTotal", m(1500)}, {"validOrderCount", n(35)}});
}

Json finDailyTurnover(double w) {
    const auto m = [w](double v) { return Json(finMoney(v * w)); };
    // A node of the income tree. The price grows with the day, the number stands as given, and the
    // children default to an empty array so that the key is present on the leaves too.
    const auto income = [&m](const char* name, qint64 num, double price, Json children = Json::array()) {
        return Json::object({{"children", std::move(children)}, {"name", name}, {"num", num}, {"price", m(price)}});
    };
    // A node of the discount tree. The rate is a percentage of the whole discount of 219.5: 150 is
    // 68.34, 40 is 18.22 and 29.5 is 13.44, together 100. As a share it does not depend on the
    // weight.
    const auto discount = [&m](const char* name, double price, double rate, Json children = Json::array()) {
        return Json::object({{"children", std::move(children)}, {"name", name}, {"price", m(price)}, {"rate", rate}});
    };
    Json::Object types;
    // Six columns for each order type, flat in one object under names such as "type2Turnover".
    // finLedgerTurnover writes to these keys, and an order type missing from this list would not
    // appear on a day with orders.
    for (auto [code, part] : {std::pair{0, 0.25}, std::pair{1, 0.1}, std::pair{2, 0.6}, std::pair{5, 0.05}, std::pair{6, 0.0}}) {
        types.emplace_back(u"type%1BeforeUnitPrice"_s.arg(code), Json(42.0));
        types.emplace_back(u"type%1Discount"_s.arg(code), m(219.5 * part));
        types.emplace_back(u"type%1Income"_s.arg(code), m(1280.5 * part));
        types.emplace_back(u"type%1Turnover"_s.arg(code), m(1500 * part));
        types.emplace_back(u"type%1UnitPrice"_s.arg(code), Json(36.0));
        types.emplace_back(u"type%1ValidOrderCount"_s.arg(code), Json(qint64(std::llround(35 * part * w))));
    }
    // In the discount tree a parent's price is the sum of its children: 60 + 0 + 90 = 150, and in
    // turn 1.5 + 0 + 88.5 = 90. Change a leaf together with its parents and the rates.
    return Json::object(
        {{"discountCompose",
          Json(Json::Array{discount("订单优惠", 150, 68.34,
                                    Json(Json::Array{discount("优惠券", 60, 27.33), discount("会员价", 0, 0),
                                                     discount("收银优惠", 90, 41.01,
                                                              Json(Json::Array{discount("抹零", 1.5, 0.68),
                                                                               discount("改价", 0, 0),
                                                                               discount("整单折扣", 88.5, 40.33)}))})),
                           discount("支付优惠", 40, 18.22), discount("订单支出", 29.5, 13.44)})},
         {"orderTypeCompose", Json(std::move(types))},
         {"salesItemCompose", Json::object({{"deliveryDiscount", m(4.5)}, {"deliveryIncome", m(30.5)},
                                            {"deliveryTurnover", m(35)}, {"goodsDiscount", m(200)},
                                            {"goodsIncome", m(1200)}, {"goodsTurnover", m(1400)}, {"packDiscount", m(5)},
                                            {"packIncome", m(50)}, {"packTurnover", m(55)}, {"serviceDiscount", m(10)},
                                            {"serviceIncome", m(0)}, {"serviceTurnover", m(10)}})},
         {"turnoverIncomeCompose",
          Json(Json::Array{income("在线支付", 20, 770, Json(Json::Array{income("微信", 15, 520), income("支付宝", 5, 200),
                                                                        income("云闪付", 0, 0)})),
                           income("现金", 8, 180.5), income("余额本金", 4, 100), income("预付卡", 2, 50),
                           income("挂账", 1, 40), income("抖音团购", 3, 60), income("订金", 0, 0)})}});
}

// Splits one amount over the kinds of business that collected it. The fractions 0.7, 0.1 and four
// times 0.05 add up to 1, so 520 at weight 1 becomes 364 of orders, 52 in balancePrice and 26 in
// each of the other four. Called with 0 it yields the blank item that finLedgerCollectionItem
// fills.
Json finCollectionItem(double w, const char* name, double all, qint64 num, Json children = Json::array()) {
    const auto m = [w](double v) { return Json(finMoney(v * w)); };
    return Json::object({{"activityReservationPrice", m(all * 0.05)}, {"reserveDeskPrice", m(all * 0.05)},
                         {"allPrice", m(all)}, {"balancePrice", m(all * 0.1)}, {"cardPrice", m(all * 0.05)},
                         {"children", std::move(children)}, {"codePrice", m(all * 0.05)}, {"karoShopPrice", m(0)},
                         {"giftPrice", m(0)}, {"name", name}, {"num", qint64(std::llround(num * w))},
                         {"onAccountPrice", m(0)}, {"orderPrice", m(all * 0.7)}, {"payType", 1}, {"shopPrice", m(0)}});
}

Json finDailyCollection(double w) {
    // A day without sales has an empty list, but its total is still an object with the usual keys
    // at zero.
    if (w == 0) return Json::object({{"payList", Json::array()}, {"payListTotal", finCollectionItem(0, "", 0, 0)}});
    // The total is written out and not computed: 520 + 200 + 180.5 + 25 = 925.5 and 15 + 5 + 8 + 1
    // = 29. The two children of the first row add up to it as well, 320 + 200 and 9 + 6. A changed
    // row needs the total changed with it.
    return Json::object(
        {{"payList", Json(Json::Array{finCollectionItem(w, "微信支付", 520, 15,
                                                        Json(Json::Array{finCollectionItem(w, "小程序", 320, 9),
                                                                         finCollectionItem(w, "收银台扫码", 200, 6)})),
                                      finCollectionItem(w, "支付宝", 200, 5), finCollectionItem(w, "现金", 180.5, 8),
                                      finCollectionItem(w, "饭卡", 25, 1)})},
         {"payListTotal", finCollectionItem(w, "合计", 925.5, 29)}});
}

Json finDailyGoods(double w, const Json& body) {
    static const char* names[] = {"招牌奶茶", "芝士莓莓", "杨枝甘露", "生椰拿铁", "柠檬茶", "烧仙草", "抹茶拿铁",
                                  "黑糖珍珠", "桂花乌龙", "满杯橙子", "葡萄冻冻", "椰椰芒芒"};
    // Makes one ranking of the given length; the scale shrinks the sales ranking to the size of
    // the refund lists. Sort type 2 ranks by money, another value by units.
    const auto list = [&](qint64 sortType, int count, double scale) {
        QList<std::pair<qint64, double>> rows;
        // Units fall by 2.3 from one entry to the next while the price cycles through 18, 25.5, 33
        // and 40.5, so the two sort types give different orders. At weight 1 the first entry has
        // 30 units for 540 and the fourth 23 units for 40.5 × 23.1 = 935.55, which leads by money.
        // With 12 entries the last still has 4.7 units, so nothing becomes negative.
        for (int i = 0; i < count; ++i)
            rows << std::pair{qint64(std::llround((30 - i * 2.3) * w * scale)), finMoney((18 + (i % 4) * 7.5) * (30 - i * 2.3) * w * scale)};
        // Stable, so entries with equal figures keep the order they were made in and the same
        // request gives the same list.
        std::stable_sort(rows.begin(), rows.end(), [sortType](const auto& a, const auto& b) {
            return sortType == 2 ? a.second > b.second : a.first > b.first;
        });
        Json::Array out;
        for (int i = 0; i < rows.size(); ++i)
            out.push_back(Json::object({{"name", names[i % 12]}, {"num", rows[i].first}, {"price", rows[i].second}}));
        return Json(std::move(out));
    };
    // A day without sales gets empty lists instead of rows full of zeros.
    const bool any = w > 0;
    return Json::object(
        {{"goodsOnlyRefund", list(body[u"goodsOnlyRefundSortType"].toInt(), any ? 2 : 0, 0.05)},
         {"goodsRank", list(body[u"goodsRankSortType"].toInt(), any ? 12 : 0, 1)},
         {"goodsRefundReturn", list(body[u"goodsRefundReturnSortType"].toInt(), any ? 3 : 0, 0.06)},
         {"goodsSummary", Json::object({{"goodsDiscountPrice", finMoney(200 * w)}, {"goodsIncomePrice", finMoney(1200 * w)},
                                        {"goodsOnlyRefundCount", qint64(std::llround(2 * w))},
                                        {"goodsOrderCount", qint64(std::llround(99 * w))},
                                        {"goodsRefundReturnCount", qint64(std::llround(3 * w))},
                                        {"goodsSalesCount", qint64(std::llround(96 * w))},
                                        {"goodsSalesPrice", finMoney(1400 * w)}})}});
}

// The receipt's lines: the day, the channel and the day's main figures.
QStringList finDailyReceipt(double w, const Json& body) {
    // Fixed notation with two decimals, since this is printed text and not a JSON number: 1500
    // prints as 1500.00.
    const auto money = [w](double v) { return QString::number(finMoney(v * w), 'f', 2); };
    // finLedgerReceipt prints the same seven lines in the same order for a day with orders; a line
    // added to one belongs in the other too.
    return {u"营业日期：%1"_s.arg(body[u"date"].toString()),
            u"营业额：%1"_s.arg(money(1500)),
            u"优惠金额：%1"_s.arg(money(219.5)),
            u"营业收入：%1"_s.arg(money(1280.5)),
            u"有效订单：%1"_s.arg(qint64(std::llround(35 * w))),
            u"总收款：%1"_s.arg(money(1320.5)),
            u"现金收款：%1"_s.arg(money(180.5))};
}

constexpr qint64 kDailyReceiptPrintType = 1;

// ---- business data

Json finPayRow(double w, const char* name, double pay, qint64 count, double refund, qint64 refunds, double total) {
    // Net of refunds, and the rate below is taken from this net amount. Both sides of that
    // division carry the weight, so it cancels out: for 620 paid and 20 refunded, 600 / 1300 is
    // 46.15 percent on a busy day as on a quiet one.
    const double turnover = finMoney((pay - refund) * w);
    return Json::object({{"name", name}, {"payCount", qint64(std::llround(count * w))}, {"payPrice", finMoney(pay * w)},
                         {"refundCount", qint64(std::llround(refunds * w))}, {"refundPrice", finMoney(refund * w)},
                         {"turnover", turnover},
                         {"turnoverRate", total > 0 ? finMoney(turnover / (total * w) * 100) : 0.0}});
}

Json finBusinessData(double w) {
    const auto m = [w](double v) { return Json(finMoney(v * w)); };
    const auto n = [w](double v) { return Json(qint64(std::llround(v * w))); };
    // Percentages and unit prices do not scale with the day; they are either the fixed value or,
    // without sales, 0.
    const auto rate = [w](double v) { return Json(w > 0 ? v : 0.0); };
    // The pair of changes that a compared figure carries. These fixed numbers are placeholders by
    // the time the answer leaves: the handler passes the finished turnover object to
    // finFillCompares with the earlier periods.
    const auto compare = [w](double week, double yesterday) {
        return Json::object({{"weekRate", w > 0 ? week : 0.0}, {"yesterdayRate", w > 0 ? yesterday : 0.0}});
    };
    // The base of the tenders' rates. The rows and the total row below agree: 620 + 200 + 180.5 +
    // 100 + 0 + 25 = 1125.5 paid, 20 + 5.5 = 25.5 refunded, 38 payments. The unit prices divide by
    // the 36 valid orders, 1500 / 36 = 41.67 and 1280.5 / 36 = 35.57.
    const double total = 1300;
    // 38 paid orders, 2 of them refunded: 36 valid; 1500 before discounts, 1280.5 after.
    return Json::object(
        {{"payTurnover", Json(Json::Array{finPayRow(w, "微信支付", 620, 20, 20, 1, total), finPayRow(w, "支付宝", 200, 5, 0, 0, total),
                                          finPayRow(w, "现金", 180.5, 8, 0, 0, total), finPayRow(w, "余额", 100, 4, 0, 0, total),
                                          finPayRow(w, "银联", 0, 0, 0, 0, total), finPayRow(w, "饭卡", 25, 1, 5.5, 1, total)})},
         {"payTurnoverTotal", finPayRow(w, "", 1125.5, 38, 25.5, 2, total)},
         {"turnover", Json::object({{"deliveryPrice", m(35)}, {"deliveryPriceRate", rate(2.33)},
                                    {"discountAfterUnit", rate(35.57)}, {"discountBeforeUnit", rate(41.67)},
                                    {"discountPrice", m(219.5)}, {"discountPriceCompare", compare(3.2, -1.5)},
                                    {"eatinPrice", m(768)}, {"eatinRate", rate(60.0)},
                                    {"thirdTakeoutPrice", m(64)}, {"thirdTakeoutRate", rate(5.0)},
                                    {"thirdSelffetchPrice", m(0)}, {"thirdSelffetchRate", 0.0},
                                    {"goodsPrice", m(1400)}, {"goodsPriceRate", rate(93.33)},
                                    {"orderDiscountPrice", m(150)}, {"orderDiscountRate", rate(10.0)},
                                    {"packPrice", m(55)}, {"packPriceRate", rate(3.67)},
                                    {"payCount", n(38)}, {"payCountCompare", compare(-2.5, 12.5)},
                                    {"payPrice", m(1125.5)}, {"refundCount", n(2)}, {"refundOrderCount", n(2)},
                                    {"refundOrderCountCompare", compare(0, 100)}, {"refundPrice", m(25.5)},
                                    {"refundPriceCount", n(2)}, {"selffetchPrice", m(320)}, {"selffetchRate", rate(25.0)},
                                    {"sellPrice", m(1500)}, {"servePrice", m(10)}, {"servePriceRate", rate(0.67)},
                                    {"takeoutPrice", m(128)}, {"takeoutRate", rate(10.0)}, {"turnover", m(1280.5)},
                                    {"turnoverCompare", compare(-1.8, 6.4)}, {"turnoverPrice", m(1100)},
                                    {"turnoverReceipts", m(1100)}, {"turnoverReceiptsCompare", compare(-2.1, 5.9)},
                                    {"validOrderCount", n(36)}, {"validOrderCountCompare", compare(-2.7, 9.1)}})}});
}


// ---- the daily close and business data of the order days

// What the day took in besides its sales: the top-ups, card sales, pay-code
// orders, table and booking deposits and on-account repayments, by pay
// type (none when the close is asked for one channel: they belong to none).
using FinTakes = std::map<qint64, FinTakeRow>;
// The five kinds of one pay type together. The row's `back` is not among them: the kinds are
// already net of it, which is why finLedgerSummary adds it on again to get the cash that came in.
double finTakeAll(const FinTakeRow& t) {
    return Decimal::add(Decimal::add(Decimal::add(t.topUp, t.card, 2), Decimal::add(t.deposit, t.code, 2), 2), t.onAccount, 2);
}
// A tender that spends what was collected before (the balance, a prepaid
// card, credit, a deposit): revenue, but no collection of the day.
bool finSpendingPay(qint64 payType) {
    // finLedgerSummary subtracts the same four pay types from the income. The two lists have to
    // match, or the summary's collection from sales and the total of the collection report drift
    // apart.
    return payType == kPayBalance || payType == kPayIcCard || payType == kPayOnAccount || payType == kDepositPayType;
}

// Fills the keys of an empty made-up summary from the ledger and from the day's other collections.
// finLedgerReceipt takes its two collection lines from this result.
Json finLedgerSummary(const FinLedger& l, const FinTakes& takes) {
    Json out = finDailySummary(0);
    // Two separate counts over the goods lines: units returned, and units whose money alone was
    // given back. goodsRefundCount is their sum.
    qint64 back = 0, onlyBack = 0;
    for (const FinGoodsLine& g : l.lines) back += g.refundNum, onlyBack += g.refundOnlyNum;
    double nonCollected = 0;
    for (qint64 payType : {kPayBalance, kPayIcCard, kPayOnAccount, kDepositPayType})
        nonCollected = Decimal::add(nonCollected, finNet(l, payType), 2);
    // What the sales collected today is the revenue less what was paid out of earlier collections.
    // With an income of 500, of which 80 from balances and 20 from a deposit, 400 was collected;
    // 150 of other collections then make a total of 550.
    const double collected = Decimal::subt(l.income(), nonCollected, 2);
    double other = 0;
    for (const auto& [payType, t] : takes) other = Decimal::add(other, finTakeAll(t), 2);
    const auto cash = l.tenders.find(kPayCash);
    const auto cashTake = takes.find(kPayCash);
    // The cash of every business: the sales' and the other collections', each net of what went back.
    const double cashIn = Decimal::add(cash == l.tenders.end() ? 0.0 : cash->second.pay,
                                       cashTake == takes.end() ? 0.0 : Decimal::add(finTakeAll(cashTake->second), cashTake->second.back, 2), 2);
    // The cash given back, for sales and for the other collections. Example: sales took 200 and
    // returned 20, top-ups come to 100 net after 10 given back. Cash in is 200 + 100 + 10 = 310,
    // cash back 20 + 10 = 30, and the real cash 280, the same as 180 + 100.
    const double cashBack = Decimal::add(cash == l.tenders.end() ? 0.0 : cash->second.refund,
                                         cashTake == takes.end() ? 0.0 : cashTake->second.back, 2);
    const std::pair<const char16_t*, Json> figures[] = {
        {u"balancePrice", Json(finNet(l, kPayBalance))}, {u"cashPrice", Json(cashIn)},
        {u"cashRealPrice", Json(Decimal::subt(cashIn, cashBack, 2))}, {u"cashRefundPrice", Json(cashBack)},
        {u"discountAfterAveragePrice", Json(finRatio(l.income(), double(l.validOrders)))},
        {u"discountBeforeAveragePrice", Json(finRatio(l.turnover(), double(l.validOrders)))},
        {u"goodsOnlyRefundCount", Json(onlyBack)}, {u"goodsRefundCount", Json(back + onlyBack)},
        {u"goodsRefundReturnCount", Json(back)}, {u"goodsSalesCount", Json(l.itemsSold)},
        {u"iccardPrice", Json(finNet(l, kPayIcCard))}, {u"nonCollectionPrice", Json(nonCollected)},
        {u"onAccountPrice", Json(finNet(l, kPayOnAccount))},
        {u"reserveDeskDepositDeductPrice", Json(finNet(l, kDepositPayType))},
        {u"totalCollectionPrice", Json(Decimal::add(collected, other, 2))}, {u"turnoverCollectionPrice", Json(collected)},
        {u"turnoverDiscount", Json(l.discount())}, {u"turnoverDiscountRate", Json(finRate(l.discount(), l.turnover()))},
        {u"turnoverIncome", Json(l.income())}, {u"turnoverOtherCollectionPrice", Json(other)},
        {u"turnoverTotal", Json(l.turnover())}, {u"validOrderCount", Json(l.validOrders)}};
    // Overwrites the template key by key, so the answer has the keys of a made-up day.
    for (const auto& [key, value] : figures) out.set(QString::fromUtf16(key), value);
    return out;
}

// Replaces the discount, income and sales sections of an empty made-up turnover as a whole, but
// fills the order types column by column, so that a type without sales keeps its zeros.
Json finLedgerTurnover(const FinLedger& l) {
    Json out = finDailyTurnover(0);
    const double discount = l.discount();
    // The rate is the part's share of the day's whole discount: 40 of 200 is 20. A day without
    // discounts gives 0, through finRate.
    const auto part = [discount](const char* name, double price, Json children = Json::array()) {
        return Json::object({{"children", std::move(children)}, {"name", name}, {"price", price},
                             {"rate", finRate(price, discount)}});
    };
    out.set(u"discountCompose"_s, Json(Json::Array{part("订单优惠", l.orderDiscount), part("支付优惠", l.payDiscount),
                                                   part("订单支出", l.expense())}));
    Json::Array income;
    // One line for each tender in the ledger, in the order of the pay types. The number counts
    // payments, while the price is net of refunds, so a tender refunded in full is still listed,
    // with a price of 0.
    for (const auto& [payType, t] : l.tenders)
        income.push_back(Json::object({{u"children"_s, Json::array()}, {u"name"_s, t.name}, {u"num"_s, t.payCount},
                                       {u"price"_s, finNet(l, payType)}}));
    out.set(u"turnoverIncomeCompose"_s, Json(std::move(income)));
    // For each fee, turnover less discount gives income. With 50 of packing charged and 8 given
    // back, 3 of it as returned, the turnover is 47, the discount 5 and the income 42. A change to
    // one of the three formulas has to keep that balance.
    out.set(u"salesItemCompose"_s,
            Json::object({{"deliveryDiscount", finLess(l.deliveryRefund, l.deliveryReturned)},
                          {"deliveryIncome", finLess(l.delivery, l.deliveryRefund)},
                          {"deliveryTurnover", finLess(l.delivery, l.deliveryReturned)}, {"goodsDiscount", l.goodsSalesDiscount()},
                          {"goodsIncome", l.goodsIncome()}, {"goodsTurnover", l.goodsSales()},
                          {"packDiscount", finLess(l.packRefund, l.packReturned)}, {"packIncome", finLess(l.pack, l.packRefund)},
                          {"packTurnover", finLess(l.pack, l.packReturned)},
                          {"serviceDiscount", finLess(l.serviceRefund, l.serviceReturned)},
                          {"serviceIncome", finLess(l.service, l.serviceRefund)},
                          {"serviceTurnover", finLess(l.service, l.serviceReturned)}}));
    // Used without a check because finDailyTurnover puts this section in for each weight, 0
    // included. The reference leads into the answer, so the loop below edits it in place.
    Json& types = *out.find(u"orderTypeCompose");
    for (const auto& [code, s] : l.types) {
        const QString prefix = u"type%1"_s.arg(code);
        // Skips an order type that the made-up report has no columns for, as finLedgerTotal does.
        if (!types.find(QString(prefix + u"Turnover"_s))) continue;
        types.set(prefix + u"BeforeUnitPrice"_s, Json(finRatio(s.turnover, double(s.orders))));
        types.set(prefix + u"Discount"_s, Json(s.discount));
        types.set(prefix + u"Income"_s, Json(s.income));
        types.set(prefix + u"Turnover"_s, Json(s.turnover));
        types.set(prefix + u"UnitPrice"_s, Json(finRatio(s.income, double(s.orders))));
        types.set(prefix + u"ValidOrderCount"_s, Json(s.orders));
    }
    return out;
}

// A blank item with the whole price booked as sales. FinCollected::toJson starts from this and
// then spreads the amount over its kinds.
Json finLedgerCollectionItem(const QString& name, double price, qint64 num) {
    Json item = finCollectionItem(0, "", 0, 0);
    item.set(u"name"_s, Json(name));
    item.set(u"allPrice"_s, Json(price));
    item.set(u"orderPrice"_s, Json(price));
    item.set(u"num"_s, Json(num));
    return item;
}

// One pay type's collections: its sales (`orderPrice`) and what it took
// besides them, each in its key, `allPrice` their sum.
struct FinCollected {
    QString name;
    // Net sales revenue of the pay type; stays 0 for one that only took other collections.
    double order = 0;
    FinTakeRow take;
    // Payments of sales and other collections counted together.
    qint64 num = 0;
    Json toJson() const {
        // The helper puts the full sum into both allPrice and orderPrice, so orderPrice has to be
        // set again afterwards to the sales alone. With 100 of sales and a top-up of 50 the row
        // reads 150 in allPrice, 100 in orderPrice and 50 in balancePrice.
        Json item = finLedgerCollectionItem(name, Decimal::add(order, finTakeAll(take), 2), num);
        item.set(u"orderPrice"_s, Json(order));
        item.set(u"balancePrice"_s, Json(take.topUp));
        item.set(u"cardPrice"_s, Json(take.card));
        item.set(u"codePrice"_s, Json(take.code));
        item.set(u"reserveDeskPrice"_s, Json(take.deposit));
        item.set(u"onAccountPrice"_s, Json(take.onAccount));
        return item;
    }
};

Json finLedgerCollection(const FinLedger& l, const FinTakes& takes) {
    // Keyed by pay type, so sales and other collections in one tender meet in one row, and the
    // list comes out in the order of the pay types.
    std::map<qint64, FinCollected> rows;
    FinCollected total{.name = u"合计"_s};
    // Adds the five amounts through pointers to members, so the list here has to name the kinds
    // that finTakeAll sums. A kind missing here would be missing from the rows and from the total.
    // The counts are not included; the caller adds them to `num`.
    const auto addTake = [](FinTakeRow& into, const FinTakeRow& t) {
        for (double FinTakeRow::*kind :
             {&FinTakeRow::topUp, &FinTakeRow::card, &FinTakeRow::deposit, &FinTakeRow::code, &FinTakeRow::onAccount})
            into.*kind = Decimal::add(into.*kind, t.*kind, 2);
    };
    // The sales' collections: what their spending paid was collected before.
    for (const auto& [payType, t] : l.tenders) {
        // Left out of the total as well, not just out of the rows, so the total's sales part holds
        // collected money only.
        if (finSpendingPay(payType)) continue;
        FinCollected& row = rows[payType];
        row.name = t.name;
        row.order = finNet(l, payType);
        row.num += t.payCount;
        total.order = Decimal::add(total.order, row.order, 2);
        total.num += t.payCount;
    }
    for (const auto& [payType, t] : takes) {
        FinCollected& row = rows[payType];
        // The name from the sales is kept; the other collections supply one only for a pay type
        // that sold nothing today.
        if (row.name.isEmpty()) row.name = t.name;
        addTake(row.take, t);
        row.num += t.count;
        // The total gathers the same amounts as the rows in the same pass, so it needs no second
        // walk over the finished list.
        addTake(total.take, t);
        total.num += t.count;
    }
    Json::Array list;
    for (const auto& [payType, row] : rows) list.push_back(row.toJson());
    return Json::object({{"payList", Json(std::move(list))}, {"payListTotal", total.toJson()}});
}

Json finLedgerGoods(const FinLedger& l, const Json& body) {
    // 0 the goods sold (less the units returned) with their revenue, 1 those
    // given back with the goods returned, 2 those whose money alone went back.
    const auto list = [&](qint64 sortType, int kind) {
        QList<std::pair<QString, std::pair<qint64, double>>> rows;
        for (const FinGoodsLine& g : l.lines) {
            // Picks the count and the amount that belong together for the kind of list. The three
            // branches have to give the same pair type for the conditional to compile.
            const std::pair<qint64, double> v = kind == 0   ? std::pair{g.num, g.revenue()}
                                                : kind == 1 ? std::pair{g.refundNum, g.returned}
                                                            : std::pair{g.refundOnlyNum, g.refundOnly};
            // The two refund lists hold only goods that have such units. The sales ranking keeps
            // its lines even when returns have brought the units down to 0.
            if (kind != 0 && v.first == 0) continue;
            rows << std::pair{g.name, v};
        }
        // The same rule as for made-up days: 2 ranks by money, another value by units, and ties
        // stay in the ledger's order.
        std::stable_sort(rows.begin(), rows.end(), [sortType](const auto& a, const auto& b) {
            return sortType == 2 ? a.second.second > b.second.second : a.second.first > b.second.first;
        });
        Json::Array out;
        for (const auto& [name, v] : rows)
            out.push_back(Json::object({{u"name"_s, name}, {u"num"_s, v.first}, {u"price"_s, v.second}}));
        return Json(std::move(out));
    };
    qint64 back = 0, onlyBack = 0;
    for (const FinGoodsLine& g : l.lines) back += g.refundNum, onlyBack += g.refundOnlyNum;
    return Json::object(
        {{"goodsOnlyRefund", list(body[u"goodsOnlyRefundSortType"].toInt(), 2)},
         {"goodsRank", list(body[u"goodsRankSortType"].toInt(), 0)},
         {"goodsRefundReturn", list(body[u"goodsRefundReturnSortType"].toInt(), 1)},
         {"goodsSummary", Json::object({{"goodsDiscountPrice", l.goodsSalesDiscount()},
                                        {"goodsIncomePrice", l.goodsIncome()}, {"goodsOnlyRefundCount", onlyBack},
                                        {"goodsOrderCount", l.unitsOrdered}, {"goodsRefundReturnCount", back},
                                        {"goodsSalesCount", l.itemsSold}, {"goodsSalesPrice", l.goodsSales()}})}});
}

QStringList finLedgerReceipt(const FinLedger& l, const FinTakes& takes, const Json& body) {
    // Formats without scaling, because a ledger's amounts are already those of the day.
    const auto money = [](double v) { return QString::number(v, 'f', 2); };
    // The two collection lines are read from the summary rather than computed again, so the
    // printed receipt shows the amounts of the daily close on the screen.
    const Json summary = finLedgerSummary(l, takes);
    return {u"营业日期：%1"_s.arg(body[u"date"].toString()),
            u"营业额：%1"_s.arg(money(l.turnover())),
            u"优惠金额：%1"_s.arg(money(l.discount())),
            u"营业收入：%1"_s.arg(money(l.income())),
            u"有效订单：%1"_s.arg(l.validOrders),
            u"总收款：%1"_s.arg(money(summary[u"totalCollectionPrice"].toReal())),
            u"现金收款：%1"_s.arg(money(summary[u"cashRealPrice"].toReal()))};
}

Json finLedgerBusinessData(const FinLedger& l) {
    // The template supplies the nested turnover object with its keys, including the comparison
    // pairs, which stay at zero here until the handler fills them.
    Json out = finBusinessData(0);
    const double income = l.income();
    Json::Array rows;
    for (const auto& [payType, t] : l.tenders) {
        // The tender's net amount is both its turnover and the base of its rate, a percentage of
        // the whole income; without income the rate is 0.
        const double net = finNet(l, payType);
        rows.push_back(Json::object({{u"name"_s, t.name}, {u"payCount"_s, t.payCount}, {u"payPrice"_s, t.pay},
                                     {u"refundCount"_s, t.refundCount}, {u"refundPrice"_s, t.refund},
                                     {u"turnover"_s, net}, {u"turnoverRate"_s, finRate(net, income)}}));
    }
    // Counted by tender, and used for refundCount and refundPriceCount. refundOrderCount comes
    // from the ledger's own count of orders instead.
    qint64 refunds = 0;
    for (const auto& [payType, t] : l.tenders) refunds += t.refundCount;
    out.set(u"payTurnover"_s, Json(std::move(rows)));
    out.set(u"payTurnoverTotal"_s,
            Json::object({{u"name"_s, QString()}, {u"payCount"_s, l.payOrders}, {u"payPrice"_s, l.paid()},
                          {u"refundCount"_s, refunds}, {u"refundPrice"_s, l.refund}, {u"turnover"_s, income},
                          {u"turnoverRate"_s, income > 0 ? 100.0 : 0.0}}));
    Json& t = *out.find(u"turnover");
    // Adds the income of one or more order types and takes a missing type as 0. Codes 0 and 6 are
    // shown as one figure, the others singly.
    const auto typeIncome = [&l](std::initializer_list<qint64> codes) {
        double v = 0;
        for (qint64 c : codes)
            if (const auto it = l.types.find(c); it != l.types.end()) v = Decimal::add(v, it->second.income, 2);
        return v;
    };
    const double selffetch = typeIncome({0, 6}), takeout = typeIncome({1}), eatin = typeIncome({2}),
                 thirdTakeout = typeIncome({5});
    // The percentages below have two bases. The goods, the fees and the order discount are
    // measured against this gross amount, the order types against the income.
    const double gross = l.gross(), orderDiscounts = Decimal::add(l.orderDiscount, l.payDiscount, 2);
    const std::pair<const char16_t*, double> figures[] = {
        // The paid orders as they were paid (the refunded ones too): what they
        // came to, what their discounts took off, so that is what was paid;
        // the refunds stand on their own, revenue = paid − refunded.
        {u"sellPrice", gross}, {u"discountPrice", orderDiscounts}, {u"orderDiscountPrice", l.orderDiscount},
        {u"orderDiscountRate", finRate(l.orderDiscount, gross)},
        {u"payPrice", l.paid()}, {u"refundPrice", l.refund}, {u"turnover", income}, {u"turnoverPrice", income},
        {u"turnoverReceipts", income}, {u"goodsPrice", l.goods}, {u"goodsPriceRate", finRate(l.goods, gross)},
        {u"packPrice", l.pack}, {u"packPriceRate", finRate(l.pack, gross)}, {u"servePrice", l.service},
        {u"servePriceRate", finRate(l.service, gross)}, {u"deliveryPrice", l.delivery},
        {u"deliveryPriceRate", finRate(l.delivery, gross)},
        {u"discountBeforeUnit", finRatio(l.turnover(), double(l.validOrders))},
        {u"discountAfterUnit", finRatio(income, double(l.validOrders))},
        {u"selffetchPrice", selffetch}, {u"selffetchRate", finRate(selffetch, income)},
        {u"takeoutPrice", takeout}, {u"takeoutRate", finRate(takeout, income)},
        {u"eatinPrice", eatin}, {u"eatinRate", finRate(eatin, income)},
        {u"thirdTakeoutPrice", thirdTakeout}, {u"thirdTakeoutRate", finRate(thirdTakeout, income)},
        {u"thirdSelffetchPrice", 0.0}, {u"thirdSelffetchRate", 0.0}};
    // Replaces single figures and leaves the comparison pairs of the template alone.
    for (const auto& [key, value] : figures) t.set(QString::fromUtf16(key), Json(value));
    // Set apart from the amounts because that table holds doubles. As integers, these counts stay
    // integers when finSum adds the made-up days' counts.
    for (const auto& [key, value] : {std::pair{u"payCount", l.payOrders}, std::pair{u"refundCount", refunds},
                                     std::pair{u"refundOrderCount", l.refundOrders}, std::pair{u"refundPriceCount", refunds},
                                     std::pair{u"validOrderCount", l.validOrders}})
        t.set(QString::fromUtf16(key), Json(value));
    return out;
}

}  // namespace

FinOrderDay finOrderDay(DemoStore& store, QDate day) {
    // For a made-up day the amount due is rebuilt as the income plus the order expense, 1280.5 +
    // 29.5 = 1310 at weight 1, beside the 1280.5 received and 38 paid orders. Both branches return
    // the three values in the same order: due, received, number of orders.
    if (!finFromOrders(store, day)) {
        const Json made = finTotal(finDayWeight(store, day), -1, -1);
        const double received = made[u"income"].toReal();
        return {Decimal::add(received, made[u"orderExpend"].toReal(), 2), received, made[u"payOrderCount"].toInt()};
    }
    // What the tenders brought in is what the orders were due; the revenue is that less the refunds.
    const FinLedger l = finLedger(store, day, day);
    return {l.paid(), l.income(), l.payOrders};
}

// Registers the handlers on the store. They keep a reference to it and read it at each request, so
// a later sale shows in the next answer, and the store has to outlive them.
void installFinanceRules(DemoStore& store) {
    using R = const fixture::RecordedRequest&;
    store.on("POST", u"api/brand/v1/finance/business-turnover-list"_s, [&store](R r) { return finOverall(store, r); });
    const QString base = u"api/store/v1/assistant/data/"_s;
    // The day of the daily close, from the orders when it has them.
    const auto dayLedger = [&store](const Json& body) -> std::optional<FinLedger> {
        // An empty result tells the handler to fall back on the made-up day. That is different
        // from a ledger without sales, which is still an answer.
        const QDate day = finDate(body[u"date"]);
        if (!finFromOrders(store, day)) return std::nullopt;
        const qint64 channel = body[u"orderChannel"].isNumber() ? body[u"orderChannel"].toInt() : -1;
        return finLedger(store, day, day, channel);
    };
    // The summary, the collection report and the printed receipt get the other collections through
    // here, so the pay types adjusted below are treated alike in all three. Only the pay-code part
    // of such a row is cleared; its other kinds and its count stay.
    const auto dayTakes = [&store](const Json& body) {
        const qint64 channel = body[u"orderChannel"].isNumber() ? body[u"orderChannel"].toInt() : -1;
        const QDate day = finDate(body[u"date"]);
        FinTakes takes = channel == -1 ? finTakes(store, day, day) : FinTakes{};
        // A pay code paid from a balance or a prepaid card spent what was collected before.
        for (qint64 spent : {kPayBalance, kPayIcCard, kPayOnAccount})
            if (auto it = takes.find(spent); it != takes.end()) it->second.code = 0;
        return takes;
    };
    // Turns two builders into one request handler: `make` for a made-up day, which needs just the
    // weight, and `fromOrders` for a day with orders. The returned handler outlives this call, so
    // the helper lambdas are captured by copy and only the store by reference.
    const auto daily = [&store, dayLedger, dayTakes](Json (*make)(double), Json (*fromOrders)(const FinLedger&, const FinTakes&)) {
        return [&store, make, fromOrders, dayLedger, dayTakes](R r) {
            // The refusal is tested before the ledger is read, so the refused channel fails for
            // each kind of day.
            const Json body = DemoStore::body(r);
            if (body[u"orderChannel"].toInt() == kFinanceRefusedChannel)
                return DemoStore::refuse(kFinanceBusyCode, u"报表服务繁忙，请稍后再试"_s);
            // The kinds of collection and discount named in the terminal's language.
            if (const auto ledger = dayLedger(body))
                return DemoStore::ok(DemoStore::inLanguageOf(r, fromOrders(*ledger, dayTakes(body))));
            return DemoStore::ok(DemoStore::inLanguageOf(r, make(finDailyWeight(store, body))));
        };
    };
    // Fits finLedgerTurnover, which has no use for the other collections, to the signature that
    // `daily` expects. It captures nothing and has to stay so, since only then does it convert to
    // a plain function pointer.
    const auto salesOnly = [](const FinLedger& l, const FinTakes&) { return finLedgerTurnover(l); };
    store.on("POST", base + u"dailySettlementDataSummary"_s, daily(&finDailySummary, &finLedgerSummary));
    store.on("POST", base + u"dailySettlementDataTurnover"_s, daily(&finDailyTurnover, +salesOnly));
    store.on("POST", base + u"dailySettlementDataCollection"_s, daily(&finDailyCollection, &finLedgerCollection));
    store.on("POST", base + u"dailySettlementDataGoods"_s, [&store, dayLedger](R r) {
        // Has its own handler because the goods lists need the request's sort types, which the
        // builders passed to `daily` do not receive.
        const Json body = DemoStore::body(r);
        if (const auto ledger = dayLedger(body)) return DemoStore::ok(finLedgerGoods(*ledger, body));
        return DemoStore::ok(finDailyGoods(finDailyWeight(store, body), body));
    });
    store.on("POST", base + u"assistantBusinessData"_s, [&store](R r) {
        const Json body = DemoStore::body(r);
        const qint64 channel = body[u"orderChannel"].isNumber() ? body[u"orderChannel"].toInt() : -1;
        if (channel == kFinanceRefusedChannel) return DemoStore::refuse(kFinanceBusyCode, u"报表服务繁忙，请稍后再试"_s);
        const qint64 type = body[u"orderType"].isNumber() ? body[u"orderType"].toInt() : -1;
        // The data of one span, with order days and made-up days combined. The requested period
        // and the periods it is compared with run through the same function, so they are measured
        // with the same filters.
        const auto of = [&store, channel, type](QDate a, QDate b) {
            Json data = finLedgerBusinessData(finLedger(store, a, b, channel, type));
            // A single channel takes 0.3 of the made-up weight: a weight of 2 becomes 0.6 and the
            // turnover 1280.5 × 0.6 = 768.3. The made-up part is again the first argument, so its
            // texts and lists are kept.
            if (const double w = finMadeUpWeight(store, a, b); w > 0)
                data = finSum(finBusinessData(w * (channel == -1 ? 1.0 : 0.3)), data);
            return data;
        };
        const auto [a, b] = finSpan(body[u"date"]);
        Json data = of(a, b);
        // Each figure against the period before and, for a day, the same day a week before.
        const FinCompareSpans spans = finCompareSpans(a, b);
        // Only the turnover section is compared, so only that is kept of the earlier periods.
        const Json previous = of(spans.previous.first, spans.previous.second)[u"turnover"];
        // The span is optional. Without one, finFillCompares gets a null pointer below and not an
        // object of zeros, so it can tell "no such period" from "no sales".
        const Json lastWeek = spans.lastWeek ? of(spans.lastWeek->first, spans.lastWeek->second)[u"turnover"] : Json();
        // Runs last, after the made-up and order days are summed, because the changes have to be
        // measured on the final figures.
        if (Json* turnover = data.find(u"turnover")) finFillCompares(*turnover, previous, spans.lastWeek ? &lastWeek : nullptr);
        // The tenders it names, in the terminal's language.
        return DemoStore::ok(DemoStore::inLanguageOf(r, std::move(data)));
    });
    // The back-end renders the receipt and pushes it to the store's printers.
    store.on("POST", base + u"dailySettlementPrint"_s, [&store, dayLedger, dayTakes](R r) {
        const Json body = DemoStore::body(r);
        // Read once and used to choose between the two receipts, the same choice that the handlers
        // of the daily close make.
        const auto ledger = dayLedger(body);
        // Without a ticket callback nothing is printed, and the request still succeeds with an
        // empty answer.
        if (store.ticketJobs)
            pushForAsker(store, store.ticketJobs(u"日结小票"_s,
                                                 ledger ? finLedgerReceipt(*ledger, dayTakes(body), body)
                                                        : finDailyReceipt(finDailyWeight(store, body), body),
                                                 kDailyReceiptPrintType));
        return DemoStore::ok();
    });
}

}  // namespace kelo::demo
