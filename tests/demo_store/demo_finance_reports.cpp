// The demo store's finance reports II: goods sales (the overview and its five
// detail reports, paged by 20, sorted and filtered on this side) and hourly
// sales, group-buy reconciliation (Douyin's and Meituan's coupons) and the
// area and table summary (40 tables on two floors, some without an area).
//
// The goods report's rows are the catalogue's goods (as the goods list
// answers them) padded with seasonal items to 45, so the table has three
// pages; one row per goods and cup size when specs are not merged. The
// category report follows the catalogue's category tree; a category filter
// keeps the rows of the chosen categories. Refunds come by refund type, some
// with their type only as a Chinese label. A range that starts after today
// has no sales: every report answers its empty state. Hourly sales has a
// slot per hour, the night hours and today's hours not yet begun (by the
// store's clock) empty, and one hour with a negative revenue (a refund
// larger than its sales). The goods overview, the goods report and the
// payment reconciliation answer the days that have orders (today among
// them, demo_finance_day.h) from the orders, the other days as above.
#include "demo_finance_day.h"
#include "demo_refunds.h"
#include "demo_store.h"

#include "utils/decimal.h"

#include <QDateTime>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace kelo::demo {

namespace {

// Route prefix shared by the five goods detail reports. It ends in a dash, and
// installFinanceReportRules appends the rest of the last path segment, so "goods-refund" becomes
// report-goods-sale-data-goods-refund. A change here moves all five routes at once.
const QString kFinGoodsBase = u"api/brand/v1/report/report-goods-sale-data-"_s;

// The payment reconciliation's business types (its filter's keys), in the
// order the report lists its amounts.
constexpr qint64 kBusinessSales = 1, kBusinessTopUp = 2, kBusinessCard = 3, kBusinessPayCode = 5, kBusinessDeposit = 10;

// The platforms' service fee on a coupon: their commission on its selling price.
double finCouponFee(const FinCouponLine& c) {
    // The fee is taken on c.price, which is the price of the line's coupons together, not of one
    // sheet: 3 made-up coupons sold at 29.95 make 89.85, and the rate applies to that. A line of
    // 100.00 costs 2.50 on platform 1 and 3.00 on any other platform number. The group-buy report
    // and the coupon block of the payment reconciliation both come through here, so they use the
    // same rates.
    const double rate = c.platform == 1 ? 0.025 : 0.03;  // Douyin, Meituan
    return Decimal::multi(c.price, rate, 2);
}

// The body's one-element or empty list of ids ("storeId", "goodsId" ...).
QList<qint64> finIds(const Json& body, QStringView key) {
    // An empty result means that no filter is set: callers test isEmpty() before contains() and
    // then keep all their rows.
    QList<qint64> out;
    for (const Json& v : body[key].toArray()) out << v.toInt();
    return out;
}

// How many days the body's range covers (0 when it starts after today).
qint64 finDays(const DemoStore& store, const QString& start, const QString& end) {
    // The limit is the store's own clock. fromString needs exactly the form yyyy-MM-dd; any other
    // text gives an invalid date and the answer 0.
    const QDate today = store.now().date();
    const QDate from = QDate::fromString(start, u"yyyy-MM-dd"_s);
    const QDate to = QDate::fromString(end, u"yyyy-MM-dd"_s);
    if (!from.isValid() || !to.isValid() || from > today) return 0;
    // The end is cut off at today: with today the 10th, a range from the 8th to the 12th covers
    // three days, as daysTo gives 2 and the day itself is added. A range whose end lies before its
    // start still counts as 1.
    return std::max<qint64>(1, from.daysTo(std::min(to, today)) + 1);
}

// Requests carry their range in one of three shapes, tried in this order: a time array, a date
// array, or separate startTime and endTime. The goods and category reports compare the result with
// finMadeUpDays. For seven days up to today of which one has orders, that count is 6 against 7
// here, and the difference tells them that the range holds order days.
qint64 finDaysOf(const DemoStore& store, const Json& body) {
    if (body[u"time"].isArray()) return finDays(store, body[u"time"].at(0).toString(), body[u"time"].at(1).toString());
    if (body[u"date"].isArray()) return finDays(store, body[u"date"].at(0).toString(), body[u"date"].at(1).toString());
    return finDays(store, body[u"startTime"].toString(), body[u"endTime"].toString());
}

// The body's range: its first and last day.
std::pair<QDate, QDate> finRangeOf(const Json& body) {
    // Unlike finDays this neither counts nor cuts the range at today. It yields the plain dates
    // from which the ledger, the coupons and the comparison spans are looked up.
    const Json& range = body[u"time"].isArray() ? body[u"time"] : body[u"date"];
    const QString start = range.isArray() ? range.at(0).toString() : body[u"startTime"].toString();
    const QString end = range.isArray() ? range.at(1).toString() : body[u"endTime"].toString();
    // left(10) keeps the date part of a text that also carries a time of day.
    QDate a = QDate::fromString(start.left(10), u"yyyy-MM-dd"_s), b = QDate::fromString(end.left(10), u"yyyy-MM-dd"_s);
    // The end must be filled in before the two dates are compared: an invalid QDate sorts below a
    // valid one, so the swap would put it first. A body with a start alone thus becomes a range of
    // that single day. If the start is invalid too, both stay invalid and finMadeUpDays counts 0.
    if (!b.isValid()) b = a;
    if (b < a) std::swap(a, b);
    return {a, b};
}

// The range's days before today that have no orders: the made-up ones.
qint64 finMadeUpDays(DemoStore& store, const Json& body) {
    const auto [a, b] = finRangeOf(body);
    qint64 n = 0;
    // Each report multiplies its made-up figures by this count, so 0 switches them off and leaves
    // the orders' figures alone. A three-day range with orders on one day gives 2. The validity
    // test ends the loop at once for an invalid start, and the 400 bounds the work for a very long
    // range: days from the 401st on are not looked at.
    for (QDate d = a; a.isValid() && d <= b && a.daysTo(d) < 400; d = d.addDays(1))
        if (!finFromOrders(store, d)) ++n;
    return n;
}

// The same report (`of` a request) of the period before the body's and,
// for a single day, of the day a week before.
template <class Of>
std::pair<Json, std::optional<Json>> finCompared(const Json& body, Of of) {
    // Runs `of` again on bodies with another range, so `of` must be the plain calculation
    // (overviewOf, groupBuyOf, reconciliationOf) and not the handler that calls finCompared, or
    // the two would call each other without end. The second element is empty when the spans name
    // no day of the week before; callers have to test it before use.
    const auto [from, to] = finRangeOf(body);
    const FinCompareSpans spans = finCompareSpans(from, to);
    std::optional<Json> lastWeek;
    if (spans.lastWeek) lastWeek = of(finRanged(body, spans.lastWeek->first, spans.lastWeek->second));
    return {of(finRanged(body, spans.previous.first, spans.previous.second)), std::move(lastWeek)};
}

// This ledger is not narrowed by order channel or type; hourly calls finLedger itself because it
// passes both. The result is a value of its own. Some callers loop directly over one of its
// members, which keeps the whole temporary alive until the loop ends.
FinLedger finLedgerOf(DemoStore& store, const Json& body) {
    const auto [a, b] = finRangeOf(body);
    return finLedger(store, a, b);
}

// A handler's answer's "data" for a GET (the catalogue's lists).
Json finCatalogue(DemoStore& store, const QString& path, const QString& query) {
    // The route's handler is called directly, without a network request, so a report lists what
    // the catalogue's route answers at that moment. The lookup is made per report and not at
    // installation, so the catalogue's routes may also be registered after these. Without a
    // handler the answer is an empty Json, and callers have to cope with a missing list.
    DemoStore::Handler h = store.handlerOf("GET", path);
    if (!h) return Json();
    fixture::RecordedRequest r;
    r.method = "GET";
    r.path = path;
    r.query = query;
    return h(r).body[u"data"];
}

// std::round takes halves away from zero: 0.125 becomes 0.13 and -0.125 becomes -0.13. It serves
// made-up amounts, averages and percentages; the ledger's amounts are merged into rows with
// Decimal at two places instead.
double finRound(double v) { return std::round(v * 100) / 100; }

// Each row's `rate` its share, in percent, of the rows' sum of `key`.
void finShares(QList<Json>& rows, const QList<std::pair<QString, QString>>& keyRates) {
    // Call this when the rows are complete, after the order days are merged in and before finPage
    // cuts out a page, since the sum covers just the rows passed in. Rates the rows were built
    // with are overwritten. Each share is rounded by itself, so three equal rows get 33.33 and add
    // up to 99.99. A sum of 0 or less gives 0 instead of a division.
    for (const auto& [key, rate] : keyRates) {
        double sum = 0;
        for (const Json& row : rows) sum += row[key].toReal();
        for (Json& row : rows) row.set(rate, Json(sum > 0 ? finRound(100.0 * row[key].toReal() / sum) : 0.0));
    }
}

// Adds the order days' figures of a spec, attribute or add-on to its row:
// the one of that name, else a row of its own made by `make`.
void finAddOption(QList<Json>& rows, const FinOptionLine& o, const QString& nameKey, const std::function<Json()>& make) {
    auto it = std::find_if(rows.begin(), rows.end(), [&](const Json& row) { return row[nameKey].toString() == o.name; });
    if (it == rows.end()) {
        rows << make();
        // Appending may move the list's storage and make the earlier iterator invalid, so it is
        // taken anew before the row is written to.
        it = rows.end() - 1;
    }
    Json& row = *it;
    // Two adders because the number's type matters later: plus stores a real with two places,
    // count an integer. finPage answers an integer total when all rows hold an integer under the
    // key, so a count added as a real would turn the total of its column into a real.
    auto plus = [&row](const QString& key, double v) { row.set(key, Json(Decimal::add(row[key].toReal(), v, 2))); };
    auto count = [&row](const QString& key, qint64 v) { row.set(key, Json(row[key].toInt() + v)); };
    plus(u"salePrice"_s, o.sale);
    // What was given back is treated as further discount, so salePrice less discountPrice remains
    // revenuePrice. A line with sale 30, discount 4 and refund 10 adds 14 to the discount and 16
    // to the revenue. total counts the units ordered: with num 2 and refundNum 1 it grows by 3,
    // refundTotal by 1.
    plus(u"discountPrice"_s, Decimal::add(o.discount, o.refund, 2));
    plus(u"revenuePrice"_s, Decimal::subt(Decimal::subt(o.sale, o.discount, 2), o.refund, 2));
    count(u"saleNum"_s, o.num);
    count(u"total"_s, o.num + o.refundNum);
    count(u"refundTotal"_s, o.refundNum);
}

// Page `page` of `rows` sorted by `field` (1 ascending, 2 descending), with
// the totals of the numeric fields of `sums`.
Json finPage(QList<Json> rows, const Json& body, const QString& sortField, qint64 direction, Json total,
             const QStringList& sums) {
    // An empty field, which the callers' lookup tables give for an unknown sort key, or a
    // direction of 0 leaves the rows as the report built them. Values are compared as reals, so
    // this suits counts and amounts but not text columns. The sort is stable: rows of equal value
    // keep their built order and do not change places between two page requests.
    if (!sortField.isEmpty() && direction > 0)
        std::stable_sort(rows.begin(), rows.end(), [&](const Json& a, const Json& b) {
            return direction == 1 ? a[sortField].toReal() < b[sortField].toReal()
                                  : a[sortField].toReal() > b[sortField].toReal();
        });
    // The totals run over all rows before a page is cut, so they are the same on each page. A key
    // in sums overwrites the same key of the total passed in; the total's other keys stay. With no
    // rows the total is an integer 0, and a single row holding a non-integer makes the column a
    // real rounded to two places.
    for (const QString& key : sums) {
        double sum = 0;
        bool integral = true;
        for (const Json& r : rows) {
            sum += r[key].toReal();
            integral = integral && r[key].isInt();
        }
        total.set(key, integral ? Json(qint64(std::llround(sum))) : Json(finRound(sum)));
    }
    // A page or page size below 1 is raised to 1, which also keeps the start index from becoming
    // negative.
    const qint64 page = std::max<qint64>(1, body[u"page"].toInt());
    const qint64 size = std::max<qint64>(1, body[u"pageSize"].toInt());
    Json::Array list;
    // With 45 rows and a size of 20, page 2 holds the rows 20 to 39 and page 3 the last five. Page
    // 4 would start at 60, so its list is empty while count still says 45.
    for (qint64 i = (page - 1) * size; i < std::min<qint64>(rows.size(), page * size); ++i) list.push_back(rows[i]);
    return Json::object({{u"count"_s, Json(qint64(rows.size()))}, {u"list"_s, Json(std::move(list))},
                         {u"total"_s, std::move(total)}});
}

// Answers the finance reports from two sources: a made-up part, which formulas derive from row
// positions or fixed daily amounts times finMadeUpDays, and the ledger of the days with orders,
// added on top. Averages and shares follow last, from the combined sums. Methods ending in Of
// calculate one range, and their handlers add the comparisons. A single instance serves all
// routes; the remembered setting is its one changing state.
class FinanceReportsArea {
public:
    explicit FinanceReportsArea(DemoStore& store) : store_(store) {}

    // The catalogue's goods, padded to 45 with seasonal items.
    QList<std::pair<qint64, QString>> goods() {
        // refundReport takes a remainder by this list's size, so the list must not be empty; the
        // padding guarantees at least 45 entries. The order counts too, because goodsRows derives
        // a goods' made-up figures from its position.
        QList<std::pair<qint64, QString>> out;
        const Json data = finCatalogue(store_, u"api/goods/v1/goods/get-list"_s,
                                       u"page=1&pageSize=99999&showDel=true&showBrand=true&showStore=true"_s);
        for (const Json& g : data[u"list"].toArray())
            if (g[u"id"].isNumber()) out << std::pair{g[u"id"].toInt(), g[u"name"].toString()};
        // A catalogue of 40 goods gets five more, with the ids 901 to 905; one of 45 or more stays
        // as it is.
        for (int i = 1; out.size() < 45; ++i) out << std::pair{qint64(900 + i), u"季节限定 %1"_s.arg(i)};
        return out;
    }

    // The goods overview, each figure against the period before and, for a
    // day, the same day a week before.
    fixture::FixtureReply overview(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        Json data = overviewOf(body);
        // overviewOf thus runs two or three times per request. lastWeek is held in this scope, so
        // the pointer passed on stays valid during the call, and a null pointer says that there is
        // no such day to compare with.
        const auto [previous, lastWeek] = finCompared(body, [this](const Json& b) { return overviewOf(b); });
        finFillCompares(data, previous, lastWeek ? &*lastWeek : nullptr);
        return DemoStore::ok(std::move(data));
    }

    // The order of the steps matters: the made-up base, the ledger's sums on top, then the
    // percentages from the results. The rates in the base are placeholders for that last step;
    // taken earlier, they would describe the made-up days alone.
    Json overviewOf(const Json& body) {
        const qint64 days = finMadeUpDays(store_, body);
        const FinLedger ledger = finLedgerOf(store_, body);
        // The rate against yesterday is the first parameter and the one against last week the
        // second, though the object lists them the other way round.
        auto compare = [](double y, double w) { return Json::object({{u"weekRate"_s, w}, {u"yesterdayRate"_s, y}}); };
        const double k = double(days);
        // The daily amounts fit together and have to be changed together: sellPrice 2186.40 less
        // discountPrice 186.40 is payPrice 2000.00, which is also goods 1720.00 plus ingredients
        // 212.50 plus packaging 67.50. The five order types add up to 240 units, and the 9 refunds
        // are 6 returns and 3 refunds without return. sellCount is no such constant; itemsSold
        // supplies it, so that it agrees with the goods report.
        Json::Object o{
            {u"discountPrice"_s, Json(finRound(186.4 * k))}, {u"discountPriceCompare"_s, compare(-3.2, 5.1)},
            {u"discountRate"_s, Json(days ? 8.6 : 0.0)}, {u"discountRateCompare"_s, compare(0.4, -1.1)},
            {u"eatinCount"_s, Json(112 * days)}, {u"eatinRate"_s, Json(days ? 46.7 : 0.0)},
            {u"goodsPayPrice"_s, Json(finRound(1720 * k))}, {u"goodsPayPriceRate"_s, Json(days ? 86.0 : 0.0)},
            {u"ingredientPayPrice"_s, Json(finRound(212.5 * k))}, {u"ingredientPayPriceRate"_s, Json(days ? 10.6 : 0.0)},
            {u"packagePayPrice"_s, Json(finRound(67.5 * k))}, {u"packagePayPriceRate"_s, Json(days ? 3.4 : 0.0)},
            {u"payPrice"_s, Json(finRound(2000 * k))}, {u"payPriceCompare"_s, compare(12.5, -4)},
            {u"refundCount"_s, Json(9 * days)}, {u"refundCountCompare"_s, compare(0, 2)},
            {u"refundCountRate"_s, Json(days ? 3.75 : 0.0)},
            {u"refundGoodsCount"_s, Json(6 * days)}, {u"refundGoodsCountRate"_s, Json(days ? 2.5 : 0.0)},
            {u"refundOnlyCount"_s, Json(3 * days)}, {u"refundOnlyCountRate"_s, Json(days ? 1.25 : 0.0)},
            {u"refundOnlyPrice"_s, Json(45.0 * k)}, {u"refundOnlyOriginalPrice"_s, Json(45.0 * k)},
            {u"refundPrice"_s, Json(126.0 * k)}, {u"refundPriceCompare"_s, compare(-8, 0)},
            {u"selffetchCount"_s, Json(64 * days)}, {u"selffetchRate"_s, Json(days ? 26.7 : 0.0)},
            {u"sellCount"_s, Json(itemsSold(days, ledger))}, {u"sellCountCompare"_s, compare(6.25, -2.5)},
            {u"sellPrice"_s, Json(finRound(2186.4 * k))}, {u"sellPriceCompare"_s, compare(9.8, 1.2)},
            {u"takeoutCount"_s, Json(40 * days)}, {u"takeoutRate"_s, Json(days ? 16.7 : 0.0)},
            {u"thirdTakeoutCount"_s, Json(18 * days)}, {u"thirdTakeoutRate"_s, Json(days ? 7.5 : 0.0)},
            {u"thirdSelffetchCount"_s, Json(6 * days)}, {u"thirdSelffetchRate"_s, Json(days ? 2.5 : 0.0)}};
        Json out(std::move(o));
        // The order days' goods: sales, discount (with what was given back)
        // and revenue as the goods report's rows sum them.
        const double discount = ledger.goodsSalesDiscount();
        // Adds to the base in place. For a range without made-up days the base amounts are 0, and
        // the ledger's figure stands alone.
        const auto plus = [&out](const QString& key, double v) {
            out.set(key, Json(Decimal::add(out[key].toReal(), v, 2)));
        };
        plus(u"sellPrice"_s, ledger.goodsSales());
        plus(u"discountPrice"_s, discount);
        plus(u"payPrice"_s, ledger.goodsIncome());
        plus(u"goodsPayPrice"_s, ledger.goodsIncome());
        plus(u"refundPrice"_s, ledger.goodsRefund);
        // Packaging's revenue: what it brought in less what was given back of it.
        plus(u"packagePayPrice"_s, Decimal::subt(ledger.pack, ledger.packRefund, 2));
        // The units given back, by kind: a refund only keeps its goods sold.
        qint64 returned = 0, onlyBack = 0;
        double onlyPrice = 0, onlyListPrice = 0;
        for (const FinGoodsLine& g : ledger.lines) {
            returned += g.refundNum;
            onlyBack += g.refundOnlyNum;
            onlyPrice = Decimal::add(onlyPrice, g.refundOnly, 2);
            // Returned units are no longer in num, while refund-only units still are. The units
            // ordered are therefore num + refundNum, and the list price of the refund-only units
            // is their part of the line's sale: with sale 60, num 2, refundNum 1 and refundOnlyNum
            // 1 it is 60 * 1 / 3 = 20.00. The test on ordered avoids a division by zero.
            const qint64 ordered = g.num + g.refundNum;
            if (ordered > 0 && g.refundOnlyNum > 0)
                onlyListPrice = Decimal::add(onlyListPrice, Decimal::div(Decimal::multi(g.sale, double(g.refundOnlyNum)), double(ordered), 2), 2);
        }
        const auto count = [&out](const QString& key, qint64 v) { out.set(key, Json(out[key].toInt() + v)); };
        count(u"refundGoodsCount"_s, returned);
        count(u"refundOnlyCount"_s, onlyBack);
        count(u"refundCount"_s, returned + onlyBack);
        plus(u"refundOnlyPrice"_s, onlyPrice);
        plus(u"refundOnlyOriginalPrice"_s, onlyListPrice);
        // The units sold by order type.
        const auto typeUnits = [&ledger](qint64 type) {
            const auto it = ledger.typeUnits.find(type);
            return it == ledger.typeUnits.end() ? qint64(0) : it->second;
        };
        // Ties the ledger's order type numbers to their count keys. The same list supplies the
        // whole for the percentages below, so units of a type that is not listed enter neither the
        // counts nor that whole.
        const std::pair<const char16_t*, qint64> byType[] = {{u"eatinCount", 2}, {u"selffetchCount", 0}, {u"takeoutCount", 1},
                                                              {u"thirdTakeoutCount", 5}, {u"thirdSelffetchCount", 6}};
        for (const auto& [key, type] : byType) count(QString::fromUtf16(key), typeUnits(type));
        // Every share of its sums: the order types' of the units sold, the
        // revenue's parts of the revenue, the refunds' of the units ordered.
        const auto share = [](double part, double whole) { return whole > 0 ? finRound(100.0 * part / whole) : 0.0; };
        // The whole is the sum of the five counts and not sellCount, so the five rates add up to
        // 100 apart from rounding. One made-up day by itself gives 112 of 240, or 46.67, for
        // eating in.
        double typed = 0;
        for (const auto& [key, type] : byType) typed += out[QStringView(key)].toReal();
        for (const auto& [key, rate] : {std::pair{u"eatinCount", u"eatinRate"}, {u"selffetchCount", u"selffetchRate"},
                                        {u"takeoutCount", u"takeoutRate"}, {u"thirdTakeoutCount", u"thirdTakeoutRate"},
                                        {u"thirdSelffetchCount", u"thirdSelffetchRate"}})
            out.set(QString::fromUtf16(rate), Json(share(out[QStringView(key)].toReal(), typed)));
        // One made-up day by itself has 2000.00 here, and its three parts become 86.00, 10.63 and
        // 3.38 in place of the base's coarser values.
        const double revenue = out[u"goodsPayPrice"].toReal() + out[u"ingredientPayPrice"].toReal() + out[u"packagePayPrice"].toReal();
        for (const auto& [key, rate] : {std::pair{u"goodsPayPrice", u"goodsPayPriceRate"},
                                        {u"ingredientPayPrice", u"ingredientPayPriceRate"},
                                        {u"packagePayPrice", u"packagePayPriceRate"}})
            out.set(QString::fromUtf16(rate), Json(share(out[QStringView(key)].toReal(), revenue)));
        // sellCount leaves out returned goods, so they are added back to get the units ordered.
        // Refund-only units are already in sellCount and must not be added again. The refund
        // counts have to be final at this point, with the ledger's units included.
        const double ordered = out[u"sellCount"].toReal() + out[u"refundGoodsCount"].toReal();
        for (const auto& [key, rate] : {std::pair{u"refundCount", u"refundCountRate"},
                                        {u"refundGoodsCount", u"refundGoodsCountRate"},
                                        {u"refundOnlyCount", u"refundOnlyCountRate"}})
            out.set(QString::fromUtf16(rate), Json(share(out[QStringView(key)].toReal(), ordered)));
        // The discount's share of the sales, of the sums.
        const double sold = out[u"sellPrice"].toReal();
        // One made-up day by itself gives 186.40 of 2186.40, which is 8.53. Without sales the rate
        // is 0.
        out.set(u"discountRate"_s, Json(sold > 0 ? finRound(100.0 * out[u"discountPrice"].toReal() / sold) : 0.0));
        return out;
    }

    // One goods row of the comprehensive report.
    static Json goodsRow(qint64 id, const QString& name, const QString& spec, qint64 seed, qint64 days, qint64 saleType) {
        // The figures follow from seed, days and saleType, so the same request gives the same row
        // again. A day brings 3 to 19 units: seed 5 gives 3 + 35 % 17 = 4. Sale type 2 sells
        // nothing, and types from 4 up sell double. Seed 0 with 0 days yields a row of zeros,
        // which goodsRows uses for goods known from orders alone and goodsReport for its total.
        const qint64 n = days * (3 + (seed * 7) % 17) * (saleType == 2 ? 0 : 1 + (saleType >= 4));
        const double price = 8 + (seed % 9) * 2;
        // Every fifth seed has returned goods and every seventh has refunds without return, one
        // unit a day. The cap at n keeps both at 0 when the sale type sells nothing.
        const qint64 refund = (seed % 5 == 0) ? std::min<qint64>(n, days) : 0;
        const qint64 refundOnly = (seed % 7 == 0) ? std::min<qint64>(n, days) : 0;
        // Seed 5 on one day sells 4 units at 18, so 72.00; the discount is 5.76 and the revenue
        // 66.24.
        const double sale = finRound(n * price);
        const double discount = finRound(sale * 0.08);
        // The tests on n prevent divisions by zero; n above 0 also implies days above 0, by which
        // salesKCount divides. Refund rates relate to n + refund, the units ordered: 1 returned
        // beside 4 sold is 20.00. The fixed rates of 2.2 are placeholders that goodsRows
        // overwrites, and goodsReport replaces salesKCount.
        return Json::object({{u"categoryName"_s, Json(u"奶茶"_s)},
                             {u"discountAfterAveragePrice"_s, Json(n ? finRound((sale - discount) / n) : 0.0)},
                             {u"discountBeforeAveragePrice"_s, Json(n ? price : 0.0)},
                             {u"discountPrice"_s, Json(discount)},
                             {u"discountPriceRate"_s, Json(n ? 2.2 : 0.0)},
                             {u"goodsId"_s, Json(id)},
                             {u"goodsName"_s, Json(name)},
                             {u"optionName"_s, Json(spec)},
                             {u"orderRate"_s, Json(n ? 12.5 : 0.0)},
                             {u"organizationText"_s, Json(u"总部"_s)},
                             {u"refundAllTotalNum"_s, Json(refund + refundOnly)},
                             {u"refundAllTotalNumRate"_s, Json(refund + refundOnly ? 5.0 : 0.0)},
                             {u"refundAllTotalRate"_s, Json(n ? finRound(100.0 * (refund + refundOnly) / (n + refund)) : 0.0)},
                             {u"refundOnlyNumRate"_s, Json(refundOnly ? 10.0 : 0.0)},
                             {u"refundOnlyRate"_s, Json(n ? finRound(100.0 * refundOnly / (n + refund)) : 0.0)},
                             {u"refundOnlyTotal"_s, Json(refundOnly)},
                             {u"refundTotal"_s, Json(refund)},
                             {u"refundTotalNumRate"_s, Json(refund ? 8.0 : 0.0)},
                             {u"refundTotalRate"_s, Json(n ? finRound(100.0 * refund / (n + refund)) : 0.0)},
                             {u"relevanceOrderNum"_s, Json(n ? n - seed % 3 : 0)},
                             {u"revenuePrice"_s, Json(finRound(sale - discount))},
                             {u"revenuePriceRate"_s, Json(n ? 2.2 : 0.0)},
                             {u"saleNum"_s, Json(n)},
                             {u"salePrice"_s, Json(sale)},
                             {u"salePriceRate"_s, Json(n ? 2.2 : 0.0)},
                             {u"saleRate"_s, Json(n ? 2.2 : 0.0)},
                             {u"salesKCount"_s, Json(n ? finRound(n * 1000.0 / (240 * days)) : 0.0)},
                             {u"saleType"_s, Json(saleType)},
                             {u"storeCode"_s, Json(u"S001"_s)},
                             {u"storeName"_s, Json(u"演示门店"_s)},
                             {u"tagName"_s, Json(u""_s)},
                             {u"total"_s, Json(n + refund)},
                             {u"totalRate"_s, Json(n ? 2.2 : 0.0)}});
    }

    // The goods report's rows, each rate its share of the rows' sum (so a
    // total row holds 100 %).
    QList<Json> goodsRows(qint64 days, const QList<qint64>& chosen, bool merged, qint64 saleType, const FinLedger& ledger,
                          bool orderDays) {
        // Made-up rows come first, the ledger's lines are merged into them, and the order and the
        // shares follow. orderDays brings in the catalogue at zero when the range has order days
        // but no made-up ones; without it just the goods that were ordered would be listed.
        QList<Json> rows;
        qint64 seed = 0;
        // The catalogue's goods are listed for a range with sales, those
        // not sold in it at 0.
        if (days > 0 || orderDays)
            for (const auto& [id, name] : goods()) {
                // Counted before the filter is applied, so a goods keeps its made-up figures
                // whether or not other goods are filtered out.
                ++seed;
                if (!chosen.isEmpty() && !chosen.contains(id)) continue;
                // Merged, a goods gives one row with an empty optionName, otherwise one row per
                // cup size: 45 goods make 45 or 90 rows.
                if (merged) rows << goodsRow(id, name, u""_s, seed, days, saleType);
                else
                    for (const QString& spec : {u"中杯"_s, u"大杯"_s}) rows << goodsRow(id, name, spec, seed + spec.size(), days, saleType);
            }
        // The order days' goods, added to the goods' row (or a row of their own).
        if (saleType != 2)
            for (const FinGoodsLine& g : ledger.lines) {
                // The filter looks at the id on the order line, before any match by name. The loop
                // does not run for sale type 2, in step with goodsRow, which sells nothing under
                // it.
                if (!chosen.isEmpty() && !chosen.contains(g.goodsId)) continue;
                // Into the goods' (first) row: by id, else by name (the goods
                // library lists under ids of its own goods the menu sells).
                auto it = std::find_if(rows.begin(), rows.end(), [&](const Json& row) {
                    // Id 0 does not count as a match, because lines without an id would then
                    // gather in whichever row has id 0. They go on to the match by name.
                    return g.goodsId && row[u"goodsId"].toInt() == g.goodsId;
                });
                if (it == rows.end())
                    it = std::find_if(rows.begin(), rows.end(), [&](const Json& row) { return row[u"goodsName"].toString() == g.name; });
                if (it == rows.end()) {
                    // Seed 0 and 0 days give a zero row, to which the line's figures are added as
                    // to any other. A later line of the same id or name finds this row again, so
                    // the goods is not listed twice.
                    Json row = goodsRow(g.goodsId, g.name, u""_s, 0, 0, saleType);
                    for (const char16_t* k : {u"discountPrice", u"revenuePrice", u"salePrice"}) row.set(QString::fromUtf16(k), Json(0.0));
                    rows << row;
                    it = rows.end() - 1;
                }
                Json& row = *it;
                const auto plus = [&row](const char16_t* key, double v) {
                    row.set(QString::fromUtf16(key), Json(Decimal::add(row[QStringView(key)].toReal(), v, 2)));
                };
                const auto count = [&row](const char16_t* key, qint64 v) {
                    row.set(QString::fromUtf16(key), Json(row[QStringView(key)].toInt() + v));
                };
                plus(u"salePrice", g.sales());
                // The refund counts as discount except for the part held in returned and
                // returnedDiscount: with discount 5, refund 20, returned 15 and returnedDiscount 3
                // the row gets 5 + 20 - (15 + 3) = 7.
                plus(u"discountPrice", Decimal::subt(Decimal::add(g.discount, g.refund, 2), Decimal::add(g.returned, g.returnedDiscount, 2), 2));
                plus(u"revenuePrice", g.revenue());
                count(u"saleNum", g.num);
                count(u"refundTotal", g.refundNum);
                count(u"refundOnlyTotal", g.refundOnlyNum);
                count(u"refundAllTotalNum", g.refundNum + g.refundOnlyNum);
                // Returned units are added to num to get the units ordered; refund-only units are
                // left out of this sum since num still contains them.
                count(u"total", g.num + g.refundNum);
                count(u"relevanceOrderNum", g.orders);
                // Averages of two sources cannot be added, so they are worked out again from the
                // merged row: 4 made-up units for 72.00 and 1 ordered unit for 13.00 give 85.00 /
                // 5 = 17.00. The count has to be raised before this.
                const qint64 n = row[u"saleNum"].toInt();
                row.set(u"discountBeforeAveragePrice"_s, Json(n ? finRound(row[u"salePrice"].toReal() / n) : 0.0));
                row.set(u"discountAfterAveragePrice"_s, Json(n ? finRound(row[u"revenuePrice"].toReal() / n) : 0.0));
            }
        // Unsorted, the goods sold come first, those listed at 0 after them.
        std::stable_partition(rows.begin(), rows.end(), [](const Json& row) { return row[u"total"].toInt() > 0; });
        // The same rule as in finShares, with a loop of its own. It must follow the merging, since
        // a ledger line raises the sum and with it changes the share of all rows.
        for (const auto& [key, rate] : {std::pair{u"saleNum", u"saleRate"}, {u"salePrice", u"salePriceRate"},
                                        {u"revenuePrice", u"revenuePriceRate"}, {u"discountPrice", u"discountPriceRate"},
                                        {u"total", u"totalRate"}}) {
            double sum = 0;
            for (const Json& row : rows) sum += row[key].toReal();
            for (Json& row : rows) row.set(QString::fromUtf16(rate), Json(sum > 0 ? finRound(100.0 * row[key].toReal() / sum) : 0.0));
        }
        return rows;
    }
    // The items sold in the range: the goods report's count, which the overview's card shows.
    qint64 itemsSold(qint64 days, const FinLedger& ledger) {
        // The request's goods filter and sale type play no part here, so both callers get the
        // count of the whole store. Rows are merged because the list per cup size makes up figures
        // of its own and would give another count. Passing false for orderDays drops nothing but
        // rows with 0 units, which leaves the sum unchanged.
        qint64 n = 0;
        for (const Json& row : goodsRows(days, {}, true, 0, ledger, false)) n += row[u"saleNum"].toInt();
        return n;
    }

    fixture::FixtureReply goodsReport(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const qint64 days = finMadeUpDays(store_, body);
        const FinLedger ledger = finLedgerOf(store_, body);
        const QList<qint64> chosen = finIds(body, u"goodsId");
        const bool merged = body[u"optionMarge"].toInt() != 0;
        const qint64 saleType = body[u"saleType"].toInt();
        // A made-up count below the number of days up to today tells goodsRows that some days are
        // answered from orders, so that the catalogue is listed even when days is 0.
        QList<Json> rows = goodsRows(days, chosen, merged, saleType, ledger, days < finDaysOf(store_, body));
        const qint64 sold = itemsSold(days, ledger);
        // Sold per thousand units: 30 units of 1200 sold give 25.00. The divisor covers the whole
        // store, so a goods filter does not raise the figure.
        for (Json& row : rows)
            row.set(u"salesKCount"_s, Json(sold > 0 ? finRound(row[u"saleNum"].toReal() * 1000.0 / double(sold)) : 0.0));
        // Turns the request's sort keys into row fields. An unknown key gives an empty name, and
        // finPage then keeps the built order, with the goods sold first.
        static const QHash<QString, QString> fields{{u"sale_num"_s, u"saleNum"_s}, {u"sale_price"_s, u"salePrice"_s},
                                                    {u"revenue_price"_s, u"revenuePrice"_s}, {u"total"_s, u"total"_s},
                                                    {u"refund_total"_s, u"refundTotal"_s},
                                                    {u"refund_only_total"_s, u"refundOnlyTotal"_s},
                                                    {u"refund_all_total_num"_s, u"refundAllTotalNum"_s}};
        // A zero row gives the total the same keys as the other rows, and finPage overwrites the
        // eight that are summed. The shares are set to 100 because rounded shares may add up to
        // slightly less or more.
        Json total = goodsRow(0, u""_s, u""_s, 0, 0, saleType);
        total.set(u"goodsName"_s, Json(u""_s));
        total.set(u"relevanceOrderNum"_s, Json(qint64(rows.size())));
        if (!rows.isEmpty())
            for (const char16_t* rate : {u"saleRate", u"salePriceRate", u"revenuePriceRate", u"discountPriceRate", u"totalRate"})
                total.set(QString::fromUtf16(rate), Json(100.0));
        return DemoStore::ok(finPage(rows, body, fields.value(body[u"sort"].toString()), body[u"sortType"].toInt(),
                                     total,
                                     {u"saleNum"_s, u"salePrice"_s, u"discountPrice"_s, u"revenuePrice"_s, u"total"_s,
                                      u"refundTotal"_s, u"refundOnlyTotal"_s, u"refundAllTotalNum"_s}));
    }

    fixture::FixtureReply specReport(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const qint64 days = finMadeUpDays(store_, body);
        const QList<std::tuple<qint64, QString, QString>> values{{101, u"杯型"_s, u"中杯"_s}, {102, u"杯型"_s, u"大杯"_s},
                                                                 {201, u"温度"_s, u"冰"_s},   {202, u"温度"_s, u"热"_s},
                                                                 {301, u"甜度"_s, u"少糖"_s}, {302, u"甜度"_s, u"标准糖"_s}};
        const QList<qint64> chosen = finIds(body, u"optionId");
        QList<Json> rows;
        qint64 i = 0;
        if (days > 0)
            for (const auto& [id, group, value] : values) {
                // Counting before the filter keeps a value's figures the same with and without
                // one: the third value sells 10 + 18 = 28 units a day, so 56 in two days.
                ++i;
                if (!chosen.isEmpty() && !chosen.contains(id)) continue;
                const qint64 n = days * (10 + i * 6);
                // The unit amounts fit together, since 14.50 less 1.20 is 13.30. The three rates
                // are placeholders which finShares replaces once the order days are merged in.
                rows << Json::object({{u"optionName"_s, Json(group)}, {u"optionValue"_s, Json(value)},
                                      {u"saleNum"_s, Json(n)}, {u"salePrice"_s, Json(finRound(n * 14.5))},
                                      {u"discountPrice"_s, Json(finRound(n * 1.2))},
                                      {u"revenuePrice"_s, Json(finRound(n * 13.3))}, {u"saleRate"_s, Json(16.5)},
                                      {u"revenueRate"_s, Json(16.0)}, {u"total"_s, Json(n + 1)},
                                      {u"refundTotal"_s, Json(qint64(1))}, {u"refundTotalRate"_s, Json(1.5)},
                                      {u"saleTypeText"_s, Json(u"单品"_s)}, {u"storeId"_s, Json(qint64(12))}});
            }
        // The order days' specs and attributes, as their lines sold them.
        if (chosen.isEmpty())
            for (const FinOptionLine& o : finLedgerOf(store_, body).options)
                finAddOption(rows, o, u"optionValue"_s, [&o] {
                    // The starting row for an option that the made-up values lack. Its counts must
                    // be integer zeros so that finPage answers integer totals; the rates may be
                    // missing because finShares adds them. The ledger's options are matched by
                    // name, and a filter by optionId leaves them out altogether.
                    return Json::object({{u"optionName"_s, Json(o.group)}, {u"optionValue"_s, Json(o.name)},
                                         {u"saleNum"_s, Json(qint64(0))}, {u"salePrice"_s, Json(0.0)},
                                         {u"discountPrice"_s, Json(0.0)}, {u"revenuePrice"_s, Json(0.0)},
                                         {u"total"_s, Json(qint64(0))}, {u"refundTotal"_s, Json(qint64(0))},
                                         {u"saleTypeText"_s, Json(u"单品"_s)}, {u"storeId"_s, Json(qint64(12))}});
                });
        finShares(rows, {{u"saleNum"_s, u"saleRate"_s}, {u"revenuePrice"_s, u"revenueRate"_s}, {u"refundTotal"_s, u"refundTotalRate"_s}});
        static const QHash<QString, QString> fields{{u"sale_price"_s, u"salePrice"_s},
                                                    {u"revenue_price"_s, u"revenuePrice"_s}, {u"total"_s, u"total"_s},
                                                    {u"refund_total"_s, u"refundTotal"_s}};
        Json total = Json::object({{u"saleTypeText"_s, Json(u""_s)}, {u"storeId"_s, Json(qint64(12))}});
        return DemoStore::ok(finPage(rows, body, fields.value(body[u"sort"].toString()), body[u"sortType"].toInt(),
                                     total,
                                     {u"saleNum"_s, u"salePrice"_s, u"discountPrice"_s, u"revenuePrice"_s, u"total"_s,
                                      u"refundTotal"_s}));
    }

    fixture::FixtureReply ingredientReport(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const qint64 days = finMadeUpDays(store_, body);
        // Mode 1 groups by add-on alone and gives one row for each. The other modes split an
        // add-on by goods, here into two rows with goodsName and goodsId, and mode 3 adds the cup
        // size.
        const qint64 mode = body[u"statisticalMethod"].toInt();
        const QList<std::tuple<qint64, QString, QString>> addOns{{1, u"小料"_s, u"珍珠"_s}, {2, u"小料"_s, u"椰果"_s},
                                                                 {3, u"小料"_s, u"布丁"_s}, {4, u"奶盖"_s, u"芝士奶盖"_s}};
        const QList<qint64> chosen = finIds(body, u"ingredientId");
        QList<Json> rows;
        qint64 i = 0;
        if (days > 0)
            for (const auto& [id, cate, name] : addOns) {
                ++i;
                if (!chosen.isEmpty() && !chosen.contains(id)) continue;
                const int per = mode == 1 ? 1 : 2;
                for (int g = 0; g < per; ++g) {
                    // The term g sets the two goods of an add-on apart: on one day the first
                    // add-on sells 8 + 3 = 11 units with one goods and 12 with the other. In mode
                    // 1 g stays 0.
                    const qint64 n = days * (8 + i * 3 + g);
                    Json row = Json::object({{u"ingredientCategoryName"_s, Json(cate)}, {u"ingredientName"_s, Json(name)},
                                             {u"saleNum"_s, Json(n)}, {u"salePrice"_s, Json(n * 2.0)},
                                             {u"discountPrice"_s, Json(0.0)}, {u"revenuePrice"_s, Json(n * 2.0)},
                                             {u"saleRate"_s, Json(12.5)}, {u"revenueRate"_s, Json(12.5)},
                                             {u"total"_s, Json(n)}, {u"refundTotal"_s, Json(qint64(0))},
                                             {u"refundTotalRate"_s, Json(0.0)}});
                    if (mode != 1) {
                        row.set(u"goodsName"_s, Json(g ? u"珍珠奶茶"_s : u"椰果奶茶"_s));
                        row.set(u"goodsId"_s, Json(qint64(100 + g)));
                    }
                    if (mode == 3) row.set(u"optionName"_s, Json(u"大杯"_s));
                    rows << row;
                }
            }
        // The order days' add-ons, by add-on.
        if (chosen.isEmpty() && mode == 1)
            for (const FinOptionLine& o : finLedgerOf(store_, body).addOns)
                finAddOption(rows, o, u"ingredientName"_s, [&o] {
                    // This row has no goods columns, so the merge is limited to mode 1, where none
                    // are expected. The ledger's group is shown as the add-on's category.
                    return Json::object({{u"ingredientCategoryName"_s, Json(o.group)}, {u"ingredientName"_s, Json(o.name)},
                                         {u"saleNum"_s, Json(qint64(0))}, {u"salePrice"_s, Json(0.0)},
                                         {u"discountPrice"_s, Json(0.0)}, {u"revenuePrice"_s, Json(0.0)},
                                         {u"total"_s, Json(qint64(0))}, {u"refundTotal"_s, Json(qint64(0))}});
                });
        // The made-up add-ons have no refunds. Unless the orders bring some, the sum of
        // refundTotal is 0 and finShares answers 0 for each of its rates.
        finShares(rows, {{u"saleNum"_s, u"saleRate"_s}, {u"revenuePrice"_s, u"revenueRate"_s}, {u"refundTotal"_s, u"refundTotalRate"_s}});
        static const QHash<QString, QString> fields{{u"sale_num"_s, u"saleNum"_s}, {u"sale_price"_s, u"salePrice"_s},
                                                    {u"revenue_price"_s, u"revenuePrice"_s}, {u"total"_s, u"total"_s},
                                                    {u"refund_total"_s, u"refundTotal"_s}};
        return DemoStore::ok(finPage(rows, body, fields.value(body[u"sort"].toString()), body[u"sortType"].toInt(),
                                     Json::object({}),
                                     {u"saleNum"_s, u"salePrice"_s, u"discountPrice"_s, u"revenuePrice"_s, u"total"_s,
                                      u"refundTotal"_s}));
    }

    fixture::FixtureReply categoryReport(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        // The days without orders keep their made-up figures; the order days
        // add their goods, each to the categories the menu files it under.
        const qint64 days = finMadeUpDays(store_, body);
        const bool orderDays = days < finDaysOf(store_, body);
        const FinLedger ledger = finLedgerOf(store_, body);
        // The categories the menu files each goods under, by goods id. A goods with two categories
        // counts in the rows of both, so the rows may add up to more than was sold. A goods the
        // menu does not list has no entry and counts in no row.
        QHash<qint64, QList<qint64>> filedUnder;
        const Json menu = finCatalogue(store_, u"api/store/v1/assistant/goods/get-list"_s, u"channel=0"_s);
        for (const Json& g : menu[u"list"].toArray())
            for (const Json& c : g[u"cateIds"].toArray()) filedUnder[g[u"id"].toInt()] << c.toInt();
        const bool secondary = body[u"categoryType"].toInt() == 2;
        const QList<qint64> chosen = finIds(body, u"categoryId");
        // The brand's categories (the menu's) and the store's own.
        Json cats = finCatalogue(store_, u"api/goods/v1/category/get-list"_s,
                                 u"page=1&pageSize=99999&showBrand=true&isStoreAddBrand=true"_s);
        const Json own = finCatalogue(store_, u"api/goods/v1/category/get-list"_s,
                                      u"page=1&pageSize=99999&showBrand=true&otherStoreIds=12"_s);
        // The append below dereferences what find returns, so there has to be an array under list
        // even if the brand's answer had none.
        if (!cats[u"list"].isArray()) cats.set(u"list"_s, Json::array());
        for (const Json& c : own[u"list"].toArray()) cats.find(u"list")->append(c);
        QList<Json> rows;
        qint64 seed = 0;
        // `ids`: the category and its children, whose goods the row sums.
        auto row = [&](qint64 id, const QString& name, qint64 id2, const QString& name2, const QList<qint64>& ids) {
            // For one made-up day the first row gets 12 + 5 = 17 units: sales of 263.50, a
            // discount of 18.70 and the difference, 244.80, as income. The range is 12 to 34 units
            // a day.
            const qint64 n = days * (12 + (++seed * 5) % 23);
            double sold = double(n), sales = finRound(n * 15.5), discount = finRound(n * 1.1), income = finRound(n * 14.4);
            for (const FinGoodsLine& g : ledger.lines) {
                const QList<qint64> under = filedUnder.value(g.goodsId);
                // any_of adds a line once per row, even if the goods is filed under the parent as
                // well as under one of its children.
                if (!std::any_of(ids.begin(), ids.end(), [&](qint64 c) { return under.contains(c); })) continue;
                sold += double(g.num);
                sales = Decimal::add(sales, g.sale, 2);
                discount = Decimal::add(discount, Decimal::add(g.discount, g.refund, 2), 2);
                income = Decimal::add(income, g.revenue(), 2);
            }
            Json out = Json::object({{u"categoryId"_s, Json(id)}, {u"categoryName"_s, Json(name)},
                                     {u"goodsSaleNum"_s, Json(qint64(sold))}, {u"saleTotalPrice"_s, Json(sales)},
                                     {u"discountPrice"_s, Json(discount)}, {u"income"_s, Json(income)}});
            if (secondary) {
                out.set(u"categoryId2"_s, Json(id2));
                out.set(u"categoryName2"_s, Json(name2));
            }
            rows << out;
        };
        if (days > 0 || orderDays)
            for (const Json& c : cats[u"list"].toArray()) {
                const qint64 id = c[u"id"].toInt();
                const QString name = c[u"name"].toString();
                QList<std::pair<qint64, QString>> children;
                for (const Json& k : c[u"children"].toArray()) children << std::pair{k[u"id"].toInt(), k[u"name"].toString()};
                auto picked = [&](qint64 cid) { return chosen.isEmpty() || chosen.contains(cid); };
                // By secondary category each child has a row that sums its own goods, and a
                // category without children gives none. Otherwise each top category has one row,
                // for its own goods together with those of its children.
                if (secondary) {
                    for (const auto& [cid, cname] : children)
                        if (picked(cid)) row(id, name, cid, cname, {cid});
                } else {
                    // A category with children is kept as soon as one of them is chosen; its own
                    // id matters to the filter when it has none. With the children 51 and 52 and a
                    // filter of 51, the parent's row stays and sums the goods of both, because ids
                    // takes in all children.
                    bool any = children.isEmpty() ? picked(id) : false;
                    QList<qint64> ids{id};
                    for (const auto& [cid, cname] : children) {
                        any = any || picked(cid);
                        ids << cid;
                    }
                    if (any) row(id, name, 0, {}, ids);
                }
            }
        finShares(rows, {{u"goodsSaleNum"_s, u"goodsSaleNumRate"_s}, {u"saleTotalPrice"_s, u"saleTotalPriceRate"_s},
                         {u"discountPrice"_s, u"discountPriceRate"_s}, {u"income"_s, u"incomeRate"_s}});
        // This report names its sort field by number and its direction by `by`. A number other
        // than 1, 2 or 3 finds no field, and the rows keep the order of the category tree.
        static const QHash<QString, QString> fields{
            {u"1"_s, u"goodsSaleNum"_s}, {u"2"_s, u"saleTotalPrice"_s}, {u"3"_s, u"income"_s}};
        return DemoStore::ok(finPage(rows, body, fields.value(QString::number(body[u"sortField"].toInt())),
                                     body[u"by"].toInt(), Json::object({{u"categoryName"_s, Json(u""_s)}}),
                                     {u"goodsSaleNum"_s, u"saleTotalPrice"_s, u"discountPrice"_s, u"income"_s}));
    }

    fixture::FixtureReply refundReport(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        const qint64 days = finMadeUpDays(store_, body);
        const qint64 mode = body[u"statisticalMethod"].toInt();
        QList<Json> rows;
        if (days > 0) {
            // Kept in a variable because the loop binds references to its entries. goods() gives
            // at least 45 of them, so the 25 rows take the first 25 goods without starting over.
            const auto list = goods();
            for (int i = 0; i < 25; ++i) {
                const auto& [id, name] = list[i % list.size()];
                // Even rows are refunds without return (1), odd rows returned goods (2). Row 5 on
                // one day has n = 2: 20 ordered, 18 sold, 2 given back for 24.00, which fits the
                // fixed refundRate of 10.
                const qint64 type = i % 2 + 1;
                const qint64 n = days * (1 + i % 4);
                Json row = Json::object({{u"total"_s, Json(n * 10)}, {u"saleNum"_s, Json(n * 9)},
                                         {u"refundGoodsTotal"_s, Json(type == 2 ? n : 0)},
                                         {u"refundGoodsTotalRate"_s, Json(type == 2 ? 4.0 : 0.0)},
                                         {u"refundOnlyTotal"_s, Json(type == 1 ? n : 0)},
                                         {u"refundOnlyTotalRate"_s, Json(type == 1 ? 4.0 : 0.0)},
                                         {u"refundTotal"_s, Json(n)}, {u"refundTotalRate"_s, Json(4.0)},
                                         {u"refundRate"_s, Json(10.0)}, {u"refundTotalPrice"_s, Json(n * 12.0)}});
                // The mode decides the columns: 1 has the kind of refund alone, 3 goods and kind,
                // 4 goods and cup size, 5 all three, and any other value goods alone. The merge of
                // the ledger's lines below groups by the same columns, so the two have to be
                // changed together.
                if (mode != 1) {
                    row.set(u"goodsName"_s, Json(name));
                    row.set(u"goodsId"_s, Json(id));
                    row.set(u"categoryName"_s, Json::array({Json(u"奶茶"_s), Json(u"经典奶茶"_s)}));
                    // Some rows carry their sale type only as a text.
                    if (i % 3) row.set(u"saleType"_s, Json(qint64(1)));
                    row.set(u"saleTypeText"_s, Json(u"单品"_s));
                }
                if (mode == 4 || mode == 5) row.set(u"optionName"_s, Json(i % 2 ? u"大杯"_s : u"中杯"_s));
                if (mode == 1 || mode == 3 || mode == 5) {
                    // The back-end's Chinese label, with or without its code.
                    if (i % 4) row.set(u"refundType"_s, Json(type));
                    // Rows 0, 4, 8 and so on come without the code, and all of these are type 1.
                    // The label of type 2 has a space on either side here, while the rows from
                    // orders have it without, so a comparison by label needs a trim.
                    row.set(u"refundTypeText"_s, Json(type == 1 ? u"仅退款"_s : u" 退款退货 "_s));
                }
                rows << row;
            }
        }
        // The order days' lines given back: one row per goods (and spec, and
        // kind of refund, as the mode groups them).
        for (const FinRefundLine& b : finLedgerOf(store_, body).refundLines) {
            // Lines join rows tagged fromOrders and no others. A made-up row may bear the same
            // goods name, but its refundRate is fixed and would no longer fit its counts.
            const bool bySpec = mode == 4 || mode == 5, byType = mode == 1 || mode == 3 || mode == 5;
            auto it = std::find_if(rows.begin(), rows.end(), [&](const Json& row) {
                return row[u"fromOrders"].toBool() && (mode == 1 || row[u"goodsName"].toString() == b.name) &&
                       (!bySpec || row[u"optionName"].toString() == b.option) &&
                       (!byType || row[u"refundType"].toInt() == b.refundType);
            });
            if (it == rows.end()) {
                Json row = Json::object({{u"fromOrders"_s, true}, {u"total"_s, Json(qint64(0))}, {u"saleNum"_s, Json(qint64(0))},
                                         {u"refundGoodsTotal"_s, Json(qint64(0))}, {u"refundOnlyTotal"_s, Json(qint64(0))},
                                         {u"refundTotal"_s, Json(qint64(0))}, {u"refundTotalPrice"_s, Json(0.0)}});
                if (mode != 1) {
                    row.set(u"goodsName"_s, Json(b.name));
                    row.set(u"goodsId"_s, Json(b.goodsId));
                    row.set(u"categoryName"_s, Json::array());
                    row.set(u"saleType"_s, Json(qint64(1)));
                    row.set(u"saleTypeText"_s, Json(u"单品"_s));
                }
                if (bySpec) row.set(u"optionName"_s, Json(b.option));
                if (byType) {
                    row.set(u"refundType"_s, Json(b.refundType));
                    row.set(u"refundTypeText"_s, Json(b.refundType == 1 ? u"仅退款"_s : u"退款退货"_s));
                }
                rows << row;
                it = rows.end() - 1;
            }
            Json& row = *it;
            auto count = [&row](const QString& key, qint64 v) { row.set(key, Json(row[key].toInt() + v)); };
            count(u"total"_s, b.sold);
            // With 5 sold and 2 given back, saleNum grows by 5 for a refund without return and by
            // 3 for returned goods; total grows by 5 in both cases.
            count(u"saleNum"_s, b.refundType == 1 ? b.sold : b.sold - b.back);  // a refund only keeps its goods sold
            count(u"refundTotal"_s, b.back);
            count(b.refundType == 1 ? u"refundOnlyTotal"_s : u"refundGoodsTotal"_s, b.back);
            row.set(u"refundTotalPrice"_s, Json(Decimal::add(row[u"refundTotalPrice"].toReal(), b.price, 2)));
        }
        for (Json& row : rows)
            if (row[u"fromOrders"].toBool()) {
                // The rate has to wait until all lines are merged: 2 given back of 5 is 40.00.
                // Made-up rows keep the rate they were built with.
                const double total = row[u"total"].toReal();
                row.set(u"refundRate"_s, Json(total > 0 ? finRound(100.0 * row[u"refundTotal"].toReal() / total) : 0.0));
                // The tag is for the grouping above and must not reach the answer. It was just
                // read as true, so the search finds it and erase is not handed the end iterator.
                row.toObject().erase(std::find_if(row.toObject().begin(), row.toObject().end(),
                                                  [](const auto& m) { return m.first == u"fromOrders"; }));
            }
        // The shares cover made-up and order rows together and replace the fixed 4.0 of the
        // former.
        finShares(rows, {{u"refundTotal"_s, u"refundTotalRate"_s}, {u"refundGoodsTotal"_s, u"refundGoodsTotalRate"_s},
                         {u"refundOnlyTotal"_s, u"refundOnlyTotalRate"_s}});
        static const QHash<QString, QString> fields{{u"sale_num"_s, u"saleNum"_s}, {u"total"_s, u"total"_s},
                                                    {u"refund_total"_s, u"refundTotal"_s},
                                                    {u"refund_total_price"_s, u"refundTotalPrice"_s},
                                                    {u"refund_only_total"_s, u"refundOnlyTotal"_s},
                                                    {u"refund_goods_total"_s, u"refundGoodsTotal"_s}};
        return DemoStore::ok(finPage(rows, body, fields.value(body[u"sort"].toString()), body[u"sortType"].toInt(),
                                     Json::object({}),
                                     {u"total"_s, u"saleNum"_s, u"refundGoodsTotal"_s, u"refundOnlyTotal"_s,
                                      u"refundTotal"_s}));
    }

    fixture::FixtureReply hourly(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        // The days without orders keep their made-up hours; the order days
        // (today among them) add what was paid in each hour.
        const qint64 days = finMadeUpDays(store_, body);
        const auto [from, to] = finRangeOf(body);
        // The test for a number keeps an unset filter apart from 0, which is an order type of its
        // own; an unset one is passed on as -1.
        auto filter = [&body](QStringView key) { return body[key].isNumber() ? body[key].toInt() : qint64(-1); };
        const FinLedger ledger = finLedger(store_, from, to, filter(u"orderChannel"), filter(u"orderType"));
        Json::Array list;
        qint64 orders = 0, quantity = 0;
        double amount = 0, income = 0;
        // All 24 slots are answered, empty ones with zeros, so the list has the same length for
        // any range.
        for (int h = 0; h < 24; ++h) {
            // Closed at night: those hours are empty.
            const bool open = h >= 9 && h <= 21;
            const qint64 hourDays = days;
            // The formula gives 4 to 16 orders a day for an open hour: 4 at nine, 4 + 7 = 11 at
            // ten and 4 + 14 % 13 = 5 at eleven.
            const qint64 madeUp = open ? hourDays * (4 + ((h - 9) * 7) % 13) : 0;
            const auto paid = ledger.hours.find(h);
            // An hour without payments is missing from the map and counts as an empty slice.
            const FinSlice hour = paid == ledger.hours.end() ? FinSlice{} : paid->second;
            const qint64 n = madeUp + hour.orders;
            // Eleven made-up orders at 18.50 are 203.50, and 92 % of that, 187.22, is their
            // revenue. The slot of 21 o'clock takes -36.00 as its made-up revenue instead, once
            // and not per day, as soon as the range has a made-up day.
            const double sales = Decimal::add(finRound(madeUp * 18.5), hour.turnover, 2);
            // A refund larger than the hour's sales leaves its revenue below zero.
            const double revenue = Decimal::add(h == 21 && hourDays ? -36.0 : finRound(madeUp * 18.5 * 0.92), hour.income, 2);
            // Both hours are padded to two digits, so the list runs from "00:00 - 01:00" to "23:00
            // - 24:00". A made-up order counts as two units.
            Json slot = Json::object({{u"orderNum"_s, Json(n)}, {u"salesAmount"_s, Json(sales)},
                                      {u"salesQuantity"_s, Json(madeUp * 2 + hour.units)},
                                      {u"timeBucket"_s, Json(u"%1:00 - %2:00"_s.arg(h, 2, 10, QChar(u'0')).arg(h + 1, 2, 10, QChar(u'0')))}});
            // One made-up slot comes without its revenue key.
            const bool keyless = h == 9 && madeUp > 0 && hour.orders == 0;
            // The key is left out just for a nine o'clock slot filled by made-up orders alone, so
            // revenue from orders is not dropped. The sum below counts that slot as 0, which keeps
            // the answered total equal to the slots shown.
            if (!keyless) slot.set(u"salesIncome"_s, Json(revenue));
            list.push_back(std::move(slot));
            orders += n;
            quantity += madeUp * 2 + hour.units;
            amount += sales;
            income += keyless ? 0 : revenue;
        }
        return DemoStore::ok(Json::object({{u"list"_s, Json(std::move(list))}, {u"orderNum"_s, Json(orders)},
                                           {u"salesAmount"_s, Json(finRound(amount))},
                                           {u"salesIncome"_s, Json(finRound(income))},
                                           {u"salesQuantity"_s, Json(quantity)}}));
    }

    // The coupons verified in the store: Douyin's and Meituan's.
    // Group-buy reconciliation: the coupons the sales of the range redeemed,
    // one row each (what they took off the lines, their list and selling
    // prices, the platforms' fee), and on the made-up days Douyin's and
    // Meituan's coupons per day. The verified count against the period
    // before and, for a day, the same day a week before.
    fixture::FixtureReply groupBuy(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        Json data = groupBuyOf(body);
        const auto [previous, lastWeek] = finCompared(body, [this](const Json& b) { return groupBuyOf(b); });
        // Sets the four keys that groupBuyOf left at 0: the ending Yes compares with the period
        // before, Last with the same day a week before. Last stays 0 when there is no such day.
        for (const char16_t* key : {u"verifySheetNum", u"verifyNum"}) {
            const double now = data[key].toReal();
            data.set(QString::fromUtf16(key) + u"Yes"_s, Json(finCompareRate(now, previous[key].toReal())));
            data.set(QString::fromUtf16(key) + u"Last"_s, Json(lastWeek ? finCompareRate(now, (*lastWeek)[key].toReal()) : 0.0));
        }
        return DemoStore::ok(std::move(data));
    }

    Json groupBuyOf(const Json& body) {
        const qint64 days = finMadeUpDays(store_, body);
        // The value -1 means all platforms; likewise -1 for channel and type means that the body
        // sets no such filter.
        const qint64 platform = body[u"thirdparty"].toInt();
        const qint64 channel = body[u"orderChannel"].isNumber() ? body[u"orderChannel"].toInt() : -1;
        const qint64 type = body[u"orderType"].isNumber() ? body[u"orderType"].toInt() : -1;
        QList<FinCouponLine> coupons;
        // The made-up days' coupons: units a day by platform, the offset their list price.
        const struct {
            qint64 platform;
            const char16_t* name;
            double counter, sell;
        } madeUp[] = {{1, u"抖音双人下午茶", 39, 29.95}, {1, u"抖音单人奶茶券", 19, 13.9},
                      {2, u"美团招牌套餐", 34, 24.95}, {2, u"美团果茶代金券", 30, 25}};
        // The made-up coupons have neither an order channel nor a type, so a filter on either
        // leaves them out and the coupons from orders remain.
        if (days > 0 && channel == -1 && type == -1)
            for (const auto& c : madeUp) {
                if (platform != -1 && platform != c.platform) continue;
                // Three coupons a day on platform 1 and four on platform 2. For one day the first
                // coupon has 3 sheets with a list price of 117.00 and a selling price of 89.85, so
                // its couponDiscountPrice is 27.15.
                const qint64 n = days * (2 + c.platform);
                coupons << FinCouponLine{.platform = c.platform, .name = QString::fromUtf16(c.name), .sheets = n,
                                         .verifications = n, .offset = finRound(n * c.counter), .face = finRound(n * c.counter),
                                         .price = finRound(n * c.sell), .income = finRound(n * c.sell)};
            }
        const auto [from, to] = finRangeOf(body);
        for (const FinCouponLine& c : finCoupons(store_, from, to, platform, channel, type)) {
            // Lines are joined by platform and name together, so coupons of the same name on two
            // platforms stay separate; their fee rates differ.
            auto it = std::find_if(coupons.begin(), coupons.end(),
                                   [&](const FinCouponLine& x) { return x.platform == c.platform && x.name == c.name; });
            if (it == coupons.end()) {
                coupons << c;
                continue;
            }
            it->sheets += c.sheets, it->verifications += c.verifications;
            // Walks the amounts by pointer to member. An amount added to FinCouponLine has to be
            // listed here too, or a merged row keeps the first line's value.
            for (auto field : {&FinCouponLine::offset, &FinCouponLine::face, &FinCouponLine::price, &FinCouponLine::income})
                (*it).*field = Decimal::add((*it).*field, c.*field, 2);
        }
        // A coupon's row; the total row sums the rows.
        const auto item = [](const QString& name, qint64 sheets, qint64 verifications, double counter, double offset,
                             double sell, double income, double fee) {
            const double pay = sell;  // no promotion of the merchant's own on the coupons
            return Json::object({{u"counterPrice"_s, Json(counter)},
                                 {u"couponDiscountPrice"_s, Json(Decimal::subt(offset, income, 2))},
                                 {u"couponName"_s, Json(name)}, {u"couponRealPrice"_s, Json(Decimal::subt(pay, fee, 2))},
                                 {u"couponSellPrice"_s, Json(sell)}, {u"endPrice"_s, Json(0.0)},
                                 {u"income"_s, Json(income)}, {u"merchantTicketAmount"_s, Json(0.0)},
                                 {u"orderDiscountPrice"_s, Json(offset)}, {u"orderPayPrice"_s, Json(pay)},
                                 {u"platformSubsidy"_s, Json(0.0)}, {u"servicePrice"_s, Json(fee)},
                                 {u"verifyNum"_s, Json(verifications)}, {u"verifySheetNum"_s, Json(sheets)}});
        };
        Json::Array list;
        double counter = 0, offset = 0, sell = 0, income = 0, fee = 0;
        qint64 sheets = 0, verifications = 0;
        for (const FinCouponLine& c : coupons) {
            // The fee is worked out per merged line and the rounded fees are added up. It cannot
            // be taken from the total price, because the rates differ by platform, and the sum of
            // the row fees makes the total agree with the rows shown.
            const double cFee = finCouponFee(c);
            list.push_back(item(c.name, c.sheets, c.verifications, c.face, c.offset, c.price, c.income, cFee));
            counter = Decimal::add(counter, c.face, 2), offset = Decimal::add(offset, c.offset, 2);
            sell = Decimal::add(sell, c.price, 2), income = Decimal::add(income, c.income, 2);
            fee = Decimal::add(fee, cFee, 2);
            sheets += c.sheets, verifications += c.verifications;
        }
        Json total = item(u""_s, sheets, verifications, counter, offset, sell, income, fee);
        // The sums are answered twice: at the top level without a name, and again as the total
        // row. item sets couponName in all cases, so the search below finds it.
        Json data = total;
        data.toObject().erase(std::find_if(data.toObject().begin(), data.toObject().end(),
                                           [](const auto& m) { return m.first == u"couponName"; }));
        data.set(u"list"_s, Json(std::move(list)));
        data.set(u"total"_s, total);
        // groupBuy overwrites these for the requested range. For the periods it compares with,
        // they are not read.
        for (const char* key : {"verifyNumLast", "verifyNumYes", "verifySheetNumLast", "verifySheetNumYes"})
            data.set(QString::fromLatin1(key), Json(0.0));
        return data;
    }

    // Turnover by table, area or floor: 40 tables on two floors, some
    // without an area, paged by 30.
    fixture::FixtureReply deskTurnover(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        // The days without orders keep their made-up tables; the order days
        // add their own tables' orders.
        const qint64 days = finMadeUpDays(store_, body);
        // Dimension 1 lists tables, 2 areas, and any other value floors.
        const qint64 dimension = body[u"dimension"].toInt();
        // Builds a row for a number of tables from a seed, which also becomes the deskId. Seed 1
        // with one table on one day: 2 openings, 6 guests, sales of 173.00 and income of 155.70,
        // so 86.50 per opening before the discount and 77.85 after it. With 0 tables the counts,
        // amounts and unit prices are 0; rows for tables known from orders alone and the total row
        // start that way.
        auto row = [days](const QString& desk, const QString& area, const QString& floor, qint64 seed, qint64 tables) {
            const qint64 open = days * (1 + seed % 4) * tables;
            const qint64 guests = open * 3;
            const double sales = finRound(open * 86.5);
            const double income = finRound(sales * 0.9);
            return Json::object(
                {{u"actualIncome"_s, Json(income)}, {u"afterDiscountDeskUnitPrice"_s, Json(open ? finRound(income / open) : 0.0)},
                 {u"afterDiscountDiningUnitPrice"_s, Json(guests ? finRound(income / guests) : 0.0)}, {u"areaId"_s, Json(qint64(0))},
                 {u"areaName"_s, Json(area)}, {u"avgDiningDuration"_s, Json(open ? 52.5 : 0.0)},
                 {u"beforeDiscountDeskUnitPrice"_s, Json(open ? finRound(sales / open) : 0.0)},
                 {u"beforeDiscountDiningUnitPrice"_s, Json(guests ? finRound(sales / guests) : 0.0)}, {u"date"_s, Json(u""_s)},
                 {u"deskId"_s, Json(seed)}, {u"deskName"_s, Json(desk)}, {u"diningNum"_s, Json(guests)},
                 {u"diningUnitPrice"_s, Json(0.0)}, {u"discountRate"_s, Json(10.0)}, {u"floorId"_s, Json(qint64(0))},
                 {u"floorName"_s, Json(floor)}, {u"openTableNum"_s, Json(open)},
                 {u"openTableRate"_s, Json(open ? 100.0 : 0.0)}, {u"orderCount"_s, Json(open)},
                 {u"orderDiscountPrice"_s, Json(finRound(sales - income))}, {u"orderPayPrice"_s, Json(income)},
                 {u"orderReceivablePrice"_s, Json(sales)}, {u"orderSellPrice"_s, Json(sales)},
                 {u"organizationName"_s, Json(u"总部"_s)}, {u"refundCount"_s, Json(qint64(0))}, {u"refundPrice"_s, Json(0.0)},
                 {u"servePrice"_s, Json(0.0)}, {u"serviceFeeIncome"_s, Json(finRound(open * 5.0))},
                 {u"standardDiningNum"_s, Json(4 * tables)}, {u"storeCode"_s, Json(u"S001"_s)}, {u"storeId"_s, Json(qint64(12))},
                 {u"storeName"_s, Json(u"演示门店"_s)}, {u"tableOccupancyRate"_s, Json(open ? 75.0 : 0.0)},
                 {u"turnover"_s, Json(sales)}, {u"turnoverRate"_s, Json(open ? finRound(100.0 * (1 + seed % 4 - 1)) : 0.0)},
                 {u"unitPrice"_s, Json(0.0)}});
        };
        QList<Json> rows;
        if (days > 0) {
            // The tables run from A1 to A20 and on from B21 to B40. Every fifth has no area, eight
            // in all, and the list by area has a row with an empty name for such tables.
            if (dimension == 1)
                for (int i = 1; i <= 40; ++i)
                    rows << row(u"%1%2"_s.arg(QChar(i <= 20 ? u'A' : u'B')).arg(i), i % 5 == 0 ? u""_s : (i <= 20 ? u"大厅"_s : u"包间"_s),
                                i <= 20 ? u"一楼"_s : u"二楼"_s, i, 1);
            else if (dimension == 2)
                for (const auto& [area, floor] : {std::pair{u"大厅"_s, u"一楼"_s}, {u"包间"_s, u"二楼"_s}, {u""_s, u"一楼"_s}})
                    rows << row(u""_s, area, floor, rows.size() + 1, 16);
            else
                for (const QString& floor : {u"一楼"_s, u"二楼"_s}) rows << row(u""_s, u""_s, floor, rows.size() + 1, 20);
        }
        // The order days' tables, into the row of their table, area or floor.
        for (const auto& [deskId, d] : finLedgerOf(store_, body).desks) {
            const QString floor = d.floor > 0 ? u"%1楼"_s.arg(d.floor) : QString();
            // The match uses the column that the dimension shows. By area, orders at a table
            // without one therefore join the row with the empty area name.
            const QString key = dimension == 1 ? d.title : dimension == 2 ? d.area : floor;
            const QString keyField = dimension == 1 ? u"deskName"_s : dimension == 2 ? u"areaName"_s : u"floorName"_s;
            auto it = std::find_if(rows.begin(), rows.end(), [&](const Json& x) { return x[keyField].toString() == key; });
            if (it == rows.end()) {
                // Seed 0 and 0 tables give a zero row to add to. As the seed has become its
                // deskId, the next line puts in the order's table id, or 0 when the row is an area
                // or a floor.
                rows << row(dimension == 1 ? d.title : u""_s, dimension <= 2 ? d.area : u""_s, floor, 0, 0);
                rows.back().set(u"deskId"_s, Json(dimension == 1 ? deskId : qint64(0)));
                it = rows.end() - 1;
            }
            Json& x = *it;
            auto plus = [&x](const QString& k, double v) { x.set(k, Json(Decimal::add(x[k].toReal(), v, 2))); };
            auto count = [&x](const QString& k, qint64 v) { x.set(k, Json(x[k].toInt() + v)); };
            // One amount fills several columns here, as in the made-up rows: turnover three of
            // them and income two.
            for (const QString& k : {u"turnover"_s, u"orderSellPrice"_s, u"orderReceivablePrice"_s}) plus(k, d.turnover);
            for (const QString& k : {u"actualIncome"_s, u"orderPayPrice"_s}) plus(k, d.income);
            plus(u"orderDiscountPrice"_s, Decimal::subt(d.turnover, d.income, 2));
            plus(u"serviceFeeIncome"_s, d.service);
            plus(u"refundPrice"_s, d.refund);
            count(u"openTableNum"_s, d.orders);
            count(u"orderCount"_s, d.orders);
            count(u"diningNum"_s, d.guests);
            count(u"refundCount"_s, d.refunds);
            // Read after the counts and amounts were raised: 173.00 from 2 made-up openings and
            // 27.00 from one order give 200.00 / 3 = 66.67 per opening before the discount.
            const double open = x[u"openTableNum"].toReal(), guests = x[u"diningNum"].toReal();
            const double sales = x[u"turnover"].toReal(), income = x[u"actualIncome"].toReal();
            x.set(u"afterDiscountDeskUnitPrice"_s, Json(open > 0 ? finRound(income / open) : 0.0));
            x.set(u"beforeDiscountDeskUnitPrice"_s, Json(open > 0 ? finRound(sales / open) : 0.0));
            x.set(u"afterDiscountDiningUnitPrice"_s, Json(guests > 0 ? finRound(income / guests) : 0.0));
            x.set(u"beforeDiscountDiningUnitPrice"_s, Json(guests > 0 ? finRound(sales / guests) : 0.0));
            x.set(u"openTableRate"_s, Json(open > 0 ? 100.0 : 0.0));
        }
        // The total row sums what adds up and takes its unit prices from the sums.
        Json page = finPage(rows, body, {}, 0, row(u""_s, u""_s, u""_s, 0, 0),
                            {u"turnover"_s, u"actualIncome"_s, u"orderDiscountPrice"_s, u"openTableNum"_s,
                             u"diningNum"_s, u"serviceFeeIncome"_s, u"standardDiningNum"_s, u"orderCount"_s,
                             u"orderPayPrice"_s, u"orderReceivablePrice"_s, u"orderSellPrice"_s, u"refundCount"_s,
                             u"refundPrice"_s, u"servePrice"_s});
        // Unit prices are not among the summed keys because averages do not add up: 2 openings at
        // 50.00 and 1 at 80.00 average 60.00. finPage summed all rows and not just the page, so
        // these prices too are the same on each page.
        if (Json* total = page.find(u"total")) {
            const double sales = (*total)[u"turnover"].toReal(), income = (*total)[u"actualIncome"].toReal();
            const double open = (*total)[u"openTableNum"].toReal(), guests = (*total)[u"diningNum"].toReal();
            total->set(u"afterDiscountDeskUnitPrice"_s, Json(open > 0 ? finRound(income / open) : 0.0));
            total->set(u"beforeDiscountDeskUnitPrice"_s, Json(open > 0 ? finRound(sales / open) : 0.0));
            total->set(u"afterDiscountDiningUnitPrice"_s, Json(guests > 0 ? finRound(income / guests) : 0.0));
            total->set(u"beforeDiscountDiningUnitPrice"_s, Json(guests > 0 ? finRound(sales / guests) : 0.0));
        }
        page.set(u"totalDeskNum"_s, Json(qint64(40)));
        return DemoStore::ok(std::move(page));
    }

    // Payment reconciliation: collections by payment and business type. The
    // included-in-total setting is remembered; when on, balance, prepaid-card,
    // on-account and deposit spending are counted into business collections.
    fixture::FixtureReply reconciliationSetting(const fixture::RecordedRequest& r) {
        // Serves both verbs. A body whose includeConsumption is not a boolean is refused and the
        // stored value stays. The stored value is what a GET answers; it does not change a report
        // by itself, since reconciliationOf reads balanceAndIccard from its own request.
        if (r.method == "POST") {
            const Json v = DemoStore::body(r)[u"includeConsumption"];
            if (!v.isBool()) return DemoStore::refuse(400, u"includeConsumption 缺失"_s);
            includeConsumption_ = v.toBool();
            return DemoStore::ok(Json());
        }
        return DemoStore::ok(Json::object({{u"includeConsumption"_s, Json(includeConsumption_)}}));
    }

    fixture::FixtureReply reconciliation(const fixture::RecordedRequest& r) {
        const Json body = DemoStore::body(r);
        // The comparison needs payData alone, so the lambda below picks it out. Its return type is
        // deduced as a value, so the piece does not refer back to the report it was taken from.
        Json data = reconciliationOf(body);
        // Each total against the period before and, for a day, the same day a week before.
        const auto [previous, lastWeek] = finCompared(body, [this](const Json& b) { return reconciliationOf(b)[u"payData"]; });
        if (Json* pay = data.find(u"payData")) finFillCompares(*pay, previous, lastWeek ? &*lastWeek : nullptr);
        return DemoStore::ok(std::move(data));
    }

    // The reconciliation of the body's range, its comparisons 0. Each
    // payment type's row holds what it took in by business type: the sales
    // net of their refunds (营业收款), the member top-ups (储值收款) and card
    // sales (权益卡收款), the deposits less what was given back of them
    // (订金收款), the on-account repayments less those refunded (挂账收款)
    // and the pay-code orders paid net of their refunds (收款码收款,
    // made up on the made-up days). The stored-value, prepaid-card,
    // on-account and deposit spending of the sales, and the pay-code orders
    // paid from the balance, count in only while the setting says so. A
    // business type chosen keeps its own amounts only.
    Json reconciliationOf(const Json& body) {
        const qint64 days = finMadeUpDays(store_, body);
        // -1 stands for all business types; the other values are the kBusiness constants.
        const qint64 type = body[u"transactionType"].toInt();
        const bool included = body[u"balanceAndIccard"].toBool();
        // The amounts of one payment type, a member per kind of business. children breaks a row
        // down further; their amounts are already contained in the parent and must not be added to
        // a total again.
        struct Row {
            QString name;
            double order = 0, topUp = 0, card = 0, code = 0, deposit = 0, onAccount = 0;
            QList<Row> children;
        };
        QList<Row> rows;
        // The reference points into rows and lasts until the next row is added, so a caller has to
        // finish with it before it asks for another name. The written return type is needed, as a
        // deduced one would give a copy instead of the row in the list.
        const auto rowOf = [&rows](const QString& name) -> Row& {
            auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& x) { return x.name == name; });
            return it == rows.end() ? rows.emplace_back(Row{.name = name}) : *it;
        };
        const auto plus = [](double& into, double v) { into = Decimal::add(into, v, 2); };
        // The made-up days: per day, refunds paid back as a negative row (left out of the mixes).
        if (days > 0) {
            const double k = double(days);
            const auto madeUp = [k](const QString& name, double order, double topUp, double card, double code) {
                return Row{.name = name, .order = finRound(order * k), .topUp = finRound(topUp * k),
                           .card = finRound(card * k), .code = finRound(code * k)};
            };
            Row wechat = madeUp(u"微信"_s, 820, 300, 99, 60);
            // The children split the made-up parent exactly: 500 and 320 are its 820 of sales, and
            // its top-ups, cards and pay-code amounts are divided in the same way.
            wechat.children = {madeUp(u"小程序"_s, 500, 300, 99, 0), madeUp(u"扫码支付"_s, 320, 0, 0, 60)};
            rows = {wechat, madeUp(u"支付宝"_s, 360, 0, 0, 40), madeUp(u"现金"_s, 240, 200, 0, 0)};
            if (included) rows << madeUp(u"余额"_s, 180, 0, 0, 0);
            rows << madeUp(u"退款"_s, -56, 0, 0, 0);
        }
        // The order days' records, each into the row of its payment type.
        const auto [from, to] = finRangeOf(body);
        const FinLedger ledger = finLedger(store_, from, to);
        const auto spending = [](qint64 payType) {
            // These are the four payment types whose amounts are also answered separately at the
            // end, as balancePrice, iccardPrice, onAccountPrice and reserveDeskDepositDeductPrice.
            return payType == 1 || payType == 16384 || payType == 1048576 || payType == kDepositPayType;
        };
        for (const auto& [payType, t] : ledger.tenders) {
            // With the option off such a tender enters no row and no total, though spent() below
            // still reports it.
            if (spending(payType) && !included) continue;
            plus(rowOf(t.name).order, Decimal::subt(t.pay, t.refund, 2));
        }
        const std::map<qint64, FinTakeRow> takes = finTakes(store_, from, to);
        for (const auto& [payType, take] : takes) {
            // Takes join the sales by name, so a payment type's sales and top-ups stand in one
            // row. The reference is used up before the next call of rowOf.
            Row& row = rowOf(take.name);
            plus(row.topUp, take.topUp);
            plus(row.card, take.card);
            plus(row.deposit, take.deposit);
            plus(row.onAccount, take.onAccount);
            // Type 1 is the balance. Pay-code orders paid with it follow the same rule as other
            // balance spending; payCodeBalancePrice names them whether or not they are counted
            // here.
            if (payType != 1 || included) plus(row.code, take.code);
        }
        // A business type chosen: its own amounts only.
        const auto keep = [type](Row& row, auto& self) -> void {
            // The lambda gets itself as self in order to reach the children. Its return type has
            // to be written out, because it cannot be deduced while the body calls itself; the
            // same holds for item below.
            if (type != -1 && type != kBusinessSales) row.order = 0;
            if (type != -1 && type != kBusinessTopUp) row.topUp = 0;
            if (type != -1 && type != kBusinessCard) row.card = 0;
            if (type != -1 && type != kBusinessPayCode) row.code = 0;
            if (type != -1 && type != kBusinessDeposit) row.deposit = 0;
            if (type != -1) row.onAccount = 0;  // no business type of its own to choose
            for (Row& c : row.children) self(c, self);
        };
        Row total{.name = QString()};
        // keep has to run before a row is added, so that the total holds the chosen business type
        // alone.
        for (Row& row : rows) {
            keep(row, keep);
            plus(total.order, row.order), plus(total.topUp, row.topUp), plus(total.card, row.card);
            plus(total.code, row.code), plus(total.deposit, row.deposit), plus(total.onAccount, row.onAccount);
        }
        // Adds all six columns. A made-up day of WeChat gives 820 + 300 + 99 + 60 = 1279.00.
        const auto all = [](const Row& row) {
            return Decimal::add(Decimal::add(Decimal::add(row.order, row.topUp, 2), Decimal::add(row.card, row.code, 2), 2),
                                Decimal::add(row.deposit, row.onAccount, 2), 2);
        };
        // Mind the key names: balancePrice is here the money taken in as top-ups, while the key of
        // the same name at the top level of the answer is the balance spent on sales.
        const auto item = [&all](const Row& row, auto& self) -> Json {
            Json::Array children;
            for (const Row& c : row.children) children.push_back(self(c, self));
            return Json::object({{u"activityReservationPrice"_s, Json(0.0)}, {u"reserveDeskPrice"_s, Json(row.deposit)},
                                 {u"allPrice"_s, Json(all(row))}, {u"balancePrice"_s, Json(row.topUp)},
                                 {u"cardPrice"_s, Json(row.card)}, {u"children"_s, Json(std::move(children))},
                                 {u"codePrice"_s, Json(row.code)}, {u"karoShopPrice"_s, Json(0.0)},
                                 {u"onAccountPrice"_s, Json(row.onAccount)}, {u"giftPrice"_s, Json(0.0)}, {u"name"_s, Json(row.name)},
                                 {u"orderPrice"_s, Json(row.order)}, {u"shopPrice"_s, Json(0.0)}});
        };
        Json::Array list;
        // Rows left empty by the choice of a business type are dropped. The test is for anything
        // other than 0, so rows with negative amounts, such as refunds, stay.
        for (const Row& row : rows)
            if (row.order != 0 || row.topUp != 0 || row.card != 0 || row.code != 0 || row.deposit != 0 || row.onAccount != 0)
                list.push_back(item(row, item));
        const Json totalItem = item(total, item);
        const auto compare = [] {
            return Json::object({{u"weekPrice"_s, Json(0.0)}, {u"weekRate"_s, Json(0.0)}, {u"yesterdayPrice"_s, Json(0.0)},
                                 {u"yesterdayRate"_s, Json(0.0)}});
        };
        Json::Object pay;
        for (const QString& key : {u"activityReservationPrice"_s, u"allPrice"_s, u"balancePrice"_s, u"cardPrice"_s,
                                  u"codePrice"_s, u"karoShopPrice"_s, u"giftPrice"_s, u"orderPrice"_s, u"shopPrice"_s,
                                  u"unOrderPrice"_s}) {
            // unOrderPrice is everything but the sales: one made-up day by itself, with spending
            // included, has 2243.00 in all and 1544.00 of sales, so 699.00. The other keys are
            // read by name from the total item, so a key added to this list has to exist in item
            // as well.
            const double v = key == u"unOrderPrice" ? Decimal::subt(all(total), total.order, 2) : totalItem[key].toReal();
            pay.emplace_back(key, Json(v));
            pay.emplace_back(key + u"Compare"_s, compare());
        }
        Json::Object online;
        for (const QString& key : {u"payCount"_s, u"payCountAlipay"_s, u"payCountWechat"_s, u"payPrice"_s,
                                  u"payPriceAlipay"_s, u"payPriceWechat"_s, u"payServicePrice"_s,
                                  u"payServicePriceAlipay"_s, u"payServicePriceWechat"_s, u"refundCount"_s,
                                  u"refundCountAlipay"_s, u"refundCountWechat"_s, u"refundPrice"_s,
                                  u"refundPriceAlipay"_s, u"refundPriceWechat"_s, u"refundServicePrice"_s,
                                  u"refundServicePriceAlipay"_s, u"refundServicePriceWechat"_s, u"servicePrice"_s,
                                  u"settlementPrice"_s, u"tradePrice"_s})
            online.emplace_back(key, Json(0));
        // The choices for the filter; key is the value that transactionType is compared with.
        // On-account repayments have no entry and are therefore visible with -1 alone.
        Json::Array types;
        for (const auto& [key, name] : {std::pair{kBusinessSales, u"营业收款"_s}, std::pair{kBusinessTopUp, u"储值收款"_s},
                                        std::pair{kBusinessCard, u"权益卡收款"_s}, std::pair{kBusinessPayCode, u"收款码收款"_s},
                                        std::pair{kBusinessDeposit, u"订金收款"_s}})
            types.push_back(Json::object({{u"key"_s, Json(key)}, {u"name"_s, Json(name)}}));
        // The spending of the sales, told apart in the notice: the sales' business only.
        const bool sales = type == -1 || type == kBusinessSales;
        // Does not depend on `included`, so the notice names the spending even when the rows leave
        // it out. Two made-up days at 180, with 50.00 paid and 10.00 refunded in the ledger, give
        // 360.00 + 40.00 = 400.00.
        const auto spent = [&](double madeUpPerDay, qint64 payType) {
            if (!sales) return 0.0;
            const auto it = ledger.tenders.find(payType);
            const double net = it == ledger.tenders.end() ? 0.0 : Decimal::subt(it->second.pay, it->second.refund, 2);
            return Decimal::add(finRound(madeUpPerDay * double(days)), net, 2);
        };
        // The pay-code orders paid from the balance.
        double payCodeBalance = 0;
        // Belongs to the pay-code business, so it stays 0 when another type is chosen. It is 20.00
        // per made-up day plus what the orders bring under payment type 1.
        if (type == -1 || type == kBusinessPayCode) {
            payCodeBalance = finRound(20.0 * double(days));
            if (const auto it = takes.find(1); it != takes.end()) plus(payCodeBalance, it->second.code);
        }
        // The group-buy coupons the sales redeemed.
        double couponOffset = 0, couponIncome = 0, couponPay = 0, couponReal = 0;
        qint64 verifications = 0, sheets = 0;
        // No platform, channel or type is passed, and the chosen business type plays no part
        // either. The fee is taken off line by line, with the same rates as in the group-buy
        // report.
        for (const FinCouponLine& c : finCoupons(store_, from, to)) {
            couponOffset = Decimal::add(couponOffset, c.offset, 2);
            couponIncome = Decimal::add(couponIncome, c.income, 2);
            couponPay = Decimal::add(couponPay, c.price, 2);
            couponReal = Decimal::add(couponReal, Decimal::subt(c.price, finCouponFee(c), 2), 2);
            verifications += c.verifications;
            sheets += c.sheets;
        }
        return Json::object(
            {{u"balancePrice"_s, Json(spent(180, 1))},
             {u"iccardPrice"_s, Json(spent(45, 16384))},
             {u"onAccountPrice"_s, Json(spent(0, 1048576))},
             {u"reserveDeskDepositDeductPrice"_s, Json(spent(30, kDepositPayType))},
             {u"payCodeBalancePrice"_s, Json(payCodeBalance)},
             {u"onlinePayData"_s, Json(std::move(online))},
             {u"payData"_s, Json(std::move(pay))}, {u"payList"_s, Json(std::move(list))}, {u"payListTotal"_s, totalItem},
             {u"verifyCoupon"_s, Json::object({{u"couponDiscountPrice"_s, Json(Decimal::subt(couponOffset, couponIncome, 2))},
                                               {u"couponRealPrice"_s, Json(couponReal)},
                                               {u"orderDiscountPrice"_s, Json(couponOffset)},
                                               {u"orderPayPrice"_s, Json(couponPay)}, {u"platformSubsidy"_s, Json(0.0)},
                                               {u"verifyNum"_s, Json(verifications)}, {u"verifySheetNum"_s, Json(sheets)}})},
             {u"transactionTypeList"_s, Json(std::move(types))}});
    }

private:
    // Not owned, and it has to outlive each call. The handlers registered on the store hold this
    // object, so an owning pointer back to the store would form a cycle.
    DemoStore& store_;
    // On at the start and kept in memory alone, so it lasts as long as this object.
    bool includeConsumption_ = true;
};

}  // namespace

void installFinanceReportRules(DemoStore& store) {
    // The handlers capture copies of one shared pointer and so work on the same object: a setting
    // posted through one is what the next GET answers. The object is released together with the
    // last handler.
    auto area = std::make_shared<FinanceReportsArea>(store);
    using R = const fixture::RecordedRequest&;
    store.on("POST", u"api/store/v1/assistant/data/goodsTurnoverData"_s, [area](R r) { return area->overview(r); });
    store.on("POST", kFinGoodsBase + u"goods-comprehensive-aggregate"_s, [area](R r) { return area->goodsReport(r); });
    store.on("POST", kFinGoodsBase + u"goods-option-aggregate"_s, [area](R r) { return area->specReport(r); });
    store.on("POST", kFinGoodsBase + u"goods-ingredient"_s, [area](R r) { return area->ingredientReport(r); });
    store.on("POST", kFinGoodsBase + u"category-aggregate"_s, [area](R r) { return area->categoryReport(r); });
    store.on("POST", kFinGoodsBase + u"goods-refund"_s, [area](R r) { return area->refundReport(r); });
    store.on("POST", u"api/store/v1/assistant/data/goodsTimeTurnover"_s, [area](R r) { return area->hourly(r); });
    store.on("POST", u"api/store/v1/assistant/data/assistantVerifyCouponBill"_s, [area](R r) { return area->groupBuy(r); });
    store.on("POST", u"api/brand/v1/finance/area-desk-turnover-list"_s, [area](R r) { return area->deskTurnover(r); });
    // The tenders it names (cash, WeChat ...) in the terminal's language.
    store.on("POST", u"api/brand/v1/finance/business-overview-pay-bill"_s, [area](R r) {
        fixture::FixtureReply reply = area->reconciliation(r);
        // Translation comes last, on the finished answer. The rows were merged by name inside
        // reconciliationOf, and names translated before that would no longer match the made-up
        // rows.
        if (Json* data = reply.body.find(u"data")) *data = DemoStore::inLanguageOf(r, std::move(*data));
        return reply;
    });
    // One method answers both verbs and tells them apart by r.method, so the path is registered
    // twice.
    store.on("GET", u"api/brand/v1/finance/report-statistics-setting"_s, [area](R r) { return area->reconciliationSetting(r); });
    store.on("POST", u"api/brand/v1/finance/report-statistics-setting"_s, [area](R r) { return area->reconciliationSetting(r); });
}

}  // namespace kelo::demo
