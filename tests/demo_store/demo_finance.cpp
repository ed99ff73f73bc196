// The demo store's finance reports I: overall business, business data,
// daily close and its print.
//
// A day's figures follow its date (a busier weekend), so the comparisons
// with yesterday and last week move; a day after today has no sales (the
// mixes' empty state). Revenue comes in nine means of payment and a custom
// one, more than six slices. The Alipay H5 channel (9) is refused, a failed
// call. The daily close print pushes the receipt to the store's receipt
// printers as the back-end does.
#include "demo_store.h"

#include <QDate>

#include <cmath>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

constexpr qint64 kFinanceRefusedChannel = 9;
constexpr qint64 kFinanceBusyCode = 500100;

// How busy a day was: 0 after today, more at the weekend.
double finDayWeight(const DemoStore& store, QDate day) {
    if (!day.isValid() || day > store.now().date()) return 0;
    return 1.0 + (day.dayOfWeek() >= 6 ? 0.5 : 0.0) + (day.day() % 5) * 0.1;
}

// The weight of a range of days, in either order (the previous period comes later day first).
double finRangeWeight(const DemoStore& store, const Json& days) {
    QDate a = QDate::fromString(days.at(0).toString(), u"yyyy-MM-dd"_s);
    QDate b = QDate::fromString(days.at(1).toString(), u"yyyy-MM-dd"_s);
    if (!a.isValid()) return 0;
    if (!b.isValid()) b = a;
    if (b < a) std::swap(a, b);
    double w = 0;
    for (QDate d = a; d <= b && a.daysTo(d) < 400; d = d.addDays(1)) w += finDayWeight(store, d);
    return w;
}

double finMoney(double v) { return std::round(v * 100) / 100; }

Json finTotal(double w, qint64 channel, qint64 type) {
    // A channel or type narrows the day to a share of it.
    const double share = (channel == -1 ? 1.0 : channel == 3 ? 0.6 : 0.2) * (type == -1 ? 1.0 : type == 2 ? 0.7 : 0.15);
    const auto m = [w, share](double v) { return Json(finMoney(v * w * share)); };
    const auto n = [w, share](double v) { return Json(qint64(std::llround(v * w * share))); };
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
    row.emplace_back(u"goodsCount"_s, n(120));
    row.emplace_back(u"id"_s, Json(qint64(0)));
    row.emplace_back(u"storeId"_s, Json(qint64(0)));
    // Channels and order types: six figures each; the per-order ones from the slice's orders.
    const auto slice = [&row, m, n, w, share](const QString& prefix, double part) {
        const qint64 orders = std::llround(35 * part * w * share);
        const auto per = [orders, w, share, part](double v) {
            return Json(orders > 0 ? finMoney(v * part * w * share / double(orders)) : 0.0);
        };
        row.emplace_back(prefix + u"BeforeUnitPrice"_s, per(1500));
        row.emplace_back(prefix + u"Discount"_s, m(219.5 * part));
        row.emplace_back(prefix + u"Income"_s, m(1280.5 * part));
        row.emplace_back(prefix + u"Turnover"_s, m(1500 * part));
        row.emplace_back(prefix + u"UnitPrice"_s, per(1280.5));
        row.emplace_back(prefix + u"ValidOrderCount"_s, n(35 * part));
    };
    const std::pair<int, double> channels[] = {{10, 0.02}, {11, 0.01}, {12, 0}, {1, 0.3}, {2, 0.1}, {3, 0.5}, {5, 0.05}, {13, 0.02}};
    for (auto [code, part] : channels) slice(u"channel%1"_s.arg(code), part);
    const std::pair<int, double> types[] = {{0, 0.25}, {1, 0.1}, {2, 0.6}, {5, 0.05}, {6, 0}};
    for (auto [code, part] : types) slice(u"type%1"_s.arg(code), part);
    return Json(std::move(row));
}

// The report's rows: one for each day of the period, with its store.
Json finOverallRows(DemoStore& store, const Json& days, qint64 channel, qint64 type) {
    QDate a = QDate::fromString(days.at(0).toString(), u"yyyy-MM-dd"_s);
    QDate b = QDate::fromString(days.at(1).toString(), u"yyyy-MM-dd"_s);
    if (!b.isValid()) b = a;
    if (b < a) std::swap(a, b);
    const Json who = store.signedIn ? store.signedIn() : Json::object();
    Json::Array rows;
    for (QDate d = a; a.isValid() && d <= b && a.daysTo(d) < 400; d = d.addDays(1)) {
        Json row = finTotal(finDayWeight(store, d), channel, type);
        for (auto& [k, v] : row.toObject()) {
            if (k == u"date") v = Json(d.toString(u"yyyy-MM-dd"_s));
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

fixture::FixtureReply finOverall(DemoStore& store, const fixture::RecordedRequest& r) {
    const Json body = DemoStore::body(r);
    const qint64 channel = body[u"orderChannel"].isNumber() ? body[u"orderChannel"].toInt() : -1;
    if (channel == kFinanceRefusedChannel) return DemoStore::refuse(kFinanceBusyCode, u"报表服务繁忙，请稍后再试"_s);
    const qint64 type = body[u"orderType"].isNumber() ? body[u"orderType"].toInt() : -1;
    const double w = finRangeWeight(store, body[u"time"]);
    Json rows = finOverallRows(store, body[u"time"], channel, type);
    const qint64 count = qint64(rows.toArray().size());
    return DemoStore::ok(Json::object(
        {{"count", count},
         {"list", std::move(rows)},
         {"payTypeList", Json(Json::Array{Json::object({{"key", "pos1"}, {"name", "饭卡"}})})},
         {"shopDiscountTypeList", Json(Json::Array{Json::object({{"key", "custom_7"}, {"name", "员工餐"}}),
                                                   Json::object({{"key", "staff"}, {"name", "不计入"}})})},
         {"total", finTotal(w, channel, type)}}));
}

// ---- daily close

double finDailyWeight(DemoStore& store, const Json& body) {
    const QDate day = QDate::fromString(body[u"date"].toString(), u"yyyy-MM-dd"_s);
    const qint64 channel = body[u"orderChannel"].isNumber() ? body[u"orderChannel"].toInt() : -1;
    return finDayWeight(store, day) * (channel == -1 ? 1.0 : channel == 3 ? 0.6 : 0.2);
}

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
    const auto income = [&m](const char* name, qint64 num, double price, Json children = Json::array()) {
        return Json::object({{"children", std::move(children)}, {"name", name}, {"num", num}, {"price", m(price)}});
    };
    const auto discount = [&m](const char* name, double price, double rate, Json children = Json::array()) {
        return Json::object({{"children", std::move(children)}, {"name", name}, {"price", m(price)}, {"rate", rate}});
    };
    Json::Object types;
    for (auto [code, part] : {std::pair{0, 0.25}, std::pair{1, 0.1}, std::pair{2, 0.6}, std::pair{5, 0.05}, std::pair{6, 0.0}}) {
        types.emplace_back(u"type%1BeforeUnitPrice"_s.arg(code), Json(42.0));
        types.emplace_back(u"type%1Discount"_s.arg(code), m(219.5 * part));
        types.emplace_back(u"type%1Income"_s.arg(code), m(1280.5 * part));
        types.emplace_back(u"type%1Turnover"_s.arg(code), m(1500 * part));
        types.emplace_back(u"type%1UnitPrice"_s.arg(code), Json(36.0));
        types.emplace_back(u"type%1ValidOrderCount"_s.arg(code), Json(qint64(std::llround(35 * part * w))));
    }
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

Json finCollectionItem(double w, const char* name, double all, qint64 num, Json children = Json::array()) {
    const auto m = [w](double v) { return Json(finMoney(v * w)); };
    return Json::object({{"activityReservationPrice", m(all * 0.05)}, {"reserveDeskPrice", m(all * 0.05)},
                         {"allPrice", m(all)}, {"balancePrice", m(all * 0.1)}, {"cardPrice", m(all * 0.05)},
                         {"children", std::move(children)}, {"codePrice", m(all * 0.05)}, {"karoShopPrice", m(0)},
                         {"giftPrice", m(0)}, {"name", name}, {"num", qint64(std::llround(num * w))},
                         {"onAccountPrice", m(0)}, {"orderPrice", m(all * 0.7)}, {"payType", 1}, {"shopPrice", m(0)}});
}

Json finDailyCollection(double w) {
    if (w == 0) return Json::object({{"payList", Json::array()}, {"payListTotal", finCollectionItem(0, "", 0, 0)}});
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
    const auto list = [&](qint64 sortType, int count, double scale) {
        QList<std::pair<qint64, double>> rows;
        for (int i = 0; i < count; ++i)
            rows << std::pair{qint64(std::llround((30 - i * 2.3) * w * scale)), finMoney((18 + (i % 4) * 7.5) * (30 - i * 2.3) * w * scale)};
        std::stable_sort(rows.begin(), rows.end(), [sortType](const auto& a, const auto& b) {
            return sortType == 2 ? a.second > b.second : a.first > b.first;
        });
        Json::Array out;
        for (int i = 0; i < rows.size(); ++i)
            out.push_back(Json::object({{"name", names[i % 12]}, {"num", rows[i].first}, {"price", rows[i].second}}));
        return Json(std::move(out));
    };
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
    const auto money = [w](double v) { return QString::number(finMoney(v * w), 'f', 2); };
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
    const double turnover = finMoney((pay - refund) * w);
    return Json::object({{"name", name}, {"payCount", qint64(std::llround(count * w))}, {"payPrice", finMoney(pay * w)},
                         {"refundCount", qint64(std::llround(refunds * w))}, {"refundPrice", finMoney(refund * w)},
                         {"turnover", turnover},
                         {"turnoverRate", total > 0 ? finMoney(turnover / (total * w) * 100) : 0.0}});
}

Json finBusinessData(double w) {
    const auto m = [w](double v) { return Json(finMoney(v * w)); };
    const auto n = [w](double v) { return Json(qint64(std::llround(v * w))); };
    const auto rate = [w](double v) { return Json(w > 0 ? v : 0.0); };
    const auto compare = [w](double week, double yesterday) {
        return Json::object({{"weekRate", w > 0 ? week : 0.0}, {"yesterdayRate", w > 0 ? yesterday : 0.0}});
    };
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

}  // namespace

void installFinanceRules(DemoStore& store) {
    using R = const fixture::RecordedRequest&;
    store.on("POST", u"api/brand/v1/finance/business-turnover-list"_s, [&store](R r) { return finOverall(store, r); });
    const QString base = u"api/store/v1/assistant/data/"_s;
    const auto daily = [&store](Json (*make)(double)) {
        return [&store, make](R r) {
            const Json body = DemoStore::body(r);
            if (body[u"orderChannel"].toInt() == kFinanceRefusedChannel)
                return DemoStore::refuse(kFinanceBusyCode, u"报表服务繁忙，请稍后再试"_s);
            return DemoStore::ok(make(finDailyWeight(store, body)));
        };
    };
    store.on("POST", base + u"dailySettlementDataSummary"_s, daily(&finDailySummary));
    store.on("POST", base + u"dailySettlementDataTurnover"_s, daily(&finDailyTurnover));
    store.on("POST", base + u"dailySettlementDataCollection"_s, daily(&finDailyCollection));
    store.on("POST", base + u"dailySettlementDataGoods"_s, [&store](R r) {
        const Json body = DemoStore::body(r);
        return DemoStore::ok(finDailyGoods(finDailyWeight(store, body), body));
    });
    store.on("POST", base + u"assistantBusinessData"_s, [&store](R r) {
        const Json body = DemoStore::body(r);
        const qint64 channel = body[u"orderChannel"].isNumber() ? body[u"orderChannel"].toInt() : -1;
        if (channel == kFinanceRefusedChannel) return DemoStore::refuse(kFinanceBusyCode, u"报表服务繁忙，请稍后再试"_s);
        return DemoStore::ok(finBusinessData(finRangeWeight(store, body[u"date"]) * (channel == -1 ? 1.0 : 0.3)));
    });
    // The back-end renders the receipt and pushes it to the store's printers.
    store.on("POST", base + u"dailySettlementPrint"_s, [&store](R r) {
        const Json body = DemoStore::body(r);
        if (store.ticketJobs && store.printJobs)
            store.printJobs(store.ticketJobs(u"日结小票"_s, finDailyReceipt(finDailyWeight(store, body), body),
                                             kDailyReceiptPrintType));
        return DemoStore::ok();
    });
}

}  // namespace kelo::demo
