#pragma once
// What the finance reports read of the store's orders: the paid sales of a
// range of days, their tenders, refunds and goods, so every report of a day
// that has orders answers from them and they agree to the cent. A day
// before today without orders keeps its made-up history (the reports'
// files).
//
// Sales are what the lines and fees came to before discounts. A group-buy
// coupon redeemed on a line is paid by the platform: what its customer paid
// for it (its selling price, at most what it took off) is revenue, under a
// tender of its own (the kinds below), and the rest of what it took off a
// discount of the payment, beside the points. The order discount is the
// rest of sales less what the tenders brought in. What was given back with
// its goods returned is no sale any more (it comes off the sales); a refund
// only and an amount given back are an order expense, off the revenue
// (either way revenue = tenders − refunds); an order refunded whole is no
// valid order.
#include "demo_store.h"

#include <QDate>
#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <set>

namespace kelo::demo {

// The tenders a group-buy coupon's revenue comes under: Meituan's (or
// Dianping's) set coupons and vouchers, Douyin's set coupons and vouchers.
inline constexpr qint64 kMeituanGroupPayType = -3, kMeituanVoucherPayType = -4, kDouyinGroupPayType = -5,
                        kDouyinVoucherPayType = -6;
inline bool finGroupBuyPay(qint64 payType) { return payType <= kMeituanGroupPayType && payType >= kDouyinVoucherPayType; }

struct FinTender {
    QString name;
    double pay = 0;
    qint64 payCount = 0;
    double refund = 0;
    qint64 refundCount = 0;
};

struct FinGoodsLine {
    qint64 goodsId = 0;
    QString name;
    qint64 num = 0;        // units sold less units given back with the goods returned (a refund only keeps them sold)
    qint64 refundNum = 0;  // units given back with the goods returned
    qint64 refundOnlyNum = 0;  // units whose money alone was given back
    double refundOnly = 0;     // what was given back on them
    double sale = 0;       // before discounts
    double discount = 0;   // its share of the orders' discounts
    double refund = 0;     // given back on it
    double returned = 0;   // of it, given back with the goods returned
    double returnedDiscount = 0;  // the discount those units took back: at their price they are no sale any more
    qint64 orders = 0;
    double revenue() const;
    double sales() const;  // sale less the units returned, at their price
};

struct FinSlice {
    double turnover = 0;
    double discount = 0;
    double income = 0;
    qint64 orders = 0;
    qint64 units = 0;  // goods units sold less those given back with the goods returned
};

// One spec, attribute or add-on of the lines sold: the lines that carried it.
struct FinOptionLine {
    QString group;  // 规格, 属性, 小料
    QString name;
    qint64 num = 0;
    qint64 refundNum = 0;  // with the goods returned
    double sale = 0;
    double discount = 0;
    double refund = 0;
};

// A line given back: by goods and the kind of refund.
struct FinRefundLine {
    qint64 goodsId = 0;
    QString name;
    QString option;
    qint64 refundType = 1;  // 1 refund only, 2 refund with the goods returned
    qint64 sold = 0;        // units of the lines it was given back on
    qint64 back = 0;
    double price = 0;
};

// The dine-in orders of one table.
struct FinDeskLine {
    qint64 deskId = 0;
    QString title, area;
    qint64 floor = 0;
    qint64 orders = 0, guests = 0, refunds = 0;
    double turnover = 0, income = 0, service = 0, refund = 0;
};

struct FinLedger {
    qint64 payOrders = 0;      // paid sales
    qint64 validOrders = 0;    // less those refunded whole
    qint64 refundOrders = 0;   // with any refund
    qint64 guests = 0;         // of the valid orders; an order without a guest count is one guest
    double goods = 0, pack = 0, service = 0, delivery = 0;
    // The refunds given back on each fee, and on the goods beyond their
    // lines (an amount refunded, no line named): each off its own revenue.
    double packRefund = 0, serviceRefund = 0, deliveryRefund = 0, goodsRefundBeyondLines = 0;
    // Of the refunds, what went back with the goods returned, by what it
    // came off: the fees given back first, the rest the goods'.
    double goodsReturned = 0, packReturned = 0, serviceReturned = 0, deliveryReturned = 0;
    double orderDiscount = 0;  // sales less what the tenders brought in, less the pay discount and what returned goods took back
    // The order discount the goods returned took back with them: they
    // leave the sales at their price, their refund that less this share.
    double returnedDiscount = 0;
    double payDiscount = 0;    // the points and the group-buy coupons' discount
    // The order discount by the overall business's slots, from what each
    // order recorded it took: "discount1" its coupons, "discount3" member
    // prices, "discount10" the wipe-zero, "discount11" the override,
    // "discount12" the order discount, "discount13" the item discounts.
    std::map<QString, double> discountSlots;
    double points = 0;         // what the points took off
    std::map<qint64, double> groupBuyDiscount;  // the coupons' discount by their tender (kMeituanGroupPayType ...)
    double refund = 0;         // every refund
    double refundOnly = 0, refundReturn = 0, refundPart = 0;
    double goodsRefund = 0;    // the part of the refunds given back on lines
    std::map<qint64, FinTender> tenders;  // by pay type (a deposit taken off the bill under kDepositPayType, a coupon's revenue under its kind)
    std::map<qint64, FinSlice> types;     // by order type
    std::map<qint64, FinSlice> channels;  // by order channel
    QList<FinGoodsLine> lines;            // by goods, in the order first sold
    std::map<int, FinSlice> hours;        // by the hour of the payment
    QList<FinOptionLine> options;         // specs and attributes, in the order first sold
    QList<FinOptionLine> addOns;          // add-ons, likewise
    QList<FinRefundLine> refundLines;     // lines given back
    std::map<qint64, FinDeskLine> desks;  // dine-in orders by table
    // A delivery platform's orders are paid whole to the platform: its
    // takings net of refunds by platform (9 Meituan, 10 Taobao, 31 JD), and
    // the pay types they came under (no means of payment of the store's).
    std::map<qint64, double> platforms;
    std::set<qint64> platformPayTypes;
    qint64 itemsSold = 0;                 // units sold less units given back with the goods returned
    qint64 unitsOrdered = 0;              // units sold, before any refund
    // The goods units sold by order type, less those given back with the goods returned.
    std::map<qint64, qint64> typeUnits;

    double gross() const;      // what the orders came to before discounts and returns
    double returned() const;   // given back with the goods returned
    double turnover() const;   // sales: gross − returned
    double expense() const;    // order expense: the refunds but those with the goods returned
    double discount() const;   // order discount + pay discount + order expense
    double income() const;     // sales − discount
    double paid() const;       // what the tenders brought in
    // The discounts (shared out onto the lines) and what was given back on
    // the goods, on their lines or beyond them.
    double goodsDiscount() const;
    double goodsIncome() const;
    // The goods and fees as the sales show them: less what was returned,
    // which is then no discount of theirs either (revenue unchanged).
    double goodsSales() const;
    double goodsSalesDiscount() const;
};

// Whether the reports of `day` answer from the orders: today and after (by
// the store's clock), and an earlier day that has a paid sale, a paid
// top-up, card sale or deposit.
bool finFromOrders(DemoStore& store, QDate day);
// The paid sales of the days from..to (either order); `channel` and `type`
// -1 for every one.
FinLedger finLedger(DemoStore& store, QDate from, QDate to, qint64 channel = -1, qint64 type = -1);

// What one pay type took in besides the sales on a range of days: member
// top-ups, member card sales, table and booking deposits and on-account
// repayments (less what was given back of them on those days), and the
// pay-code orders paid on those days (less what was refunded of them).
struct FinTakeRow {
    QString name;
    double topUp = 0, card = 0, deposit = 0, code = 0, onAccount = 0;
    qint64 count = 0;  // the collections counted
    double back = 0;   // what was given back of them (already taken off the kinds above)
};
// `bills` false leaves the deposit bills out (they are made-up history of
// their own and do not make a day one of orders).
std::map<qint64, FinTakeRow> finTakes(DemoStore& store, QDate from, QDate to, bool bills = true);

// A group-buy coupon's list price and selling price for one unit it pays,
// from the redemption codes the store knows (by the coupon's title); both 0
// for a coupon it does not know.
struct FinCouponPrice {
    double face = 0, price = 0;
    bool voucher = false;  // a voucher (money off), else a set coupon for goods
};
FinCouponPrice finCouponPrice(const DemoStore& store, bool meituan, const QString& title);

// The group-buy coupons an order redeemed, by the tender their revenue
// comes under (kMeituanGroupPayType ...): its name, the revenue and the
// rest of what they took off (a pay discount). The ledger, the daily close
// and the shift's hand-over book them alike.
struct FinCouponTender {
    QString name;
    double revenue = 0, discount = 0;
};
std::map<qint64, FinCouponTender> finCouponTenders(const DemoStore& store, const Json& order);
// What one redeemed coupon entry of an order brought in (its selling price,
// at most what it took off): revenue the platform pays, no discount.
double finCouponEntryRevenue(const DemoStore& store, bool meituan, const Json& entry);

// The group-buy coupons the paid sales of a range redeemed, one row per
// coupon (platform 1 Douyin, 2 Meituan): the units they paid, what they took
// off the lines, their list and selling prices. `platform`, `channel` and
// `type` -1 for every one.
struct FinCouponLine {
    qint64 platform = 0;
    QString name;
    qint64 sheets = 0;         // units paid by a coupon
    qint64 verifications = 0;  // coupon codes redeemed (an order's units of one code count once)
    double offset = 0;         // what the coupons took off the lines
    double face = 0, price = 0;
    double income = 0;         // the part of the offset the customers paid for: the selling price, at most the offset
};
QList<FinCouponLine> finCoupons(DemoStore& store, QDate from, QDate to, qint64 platform = -1, qint64 channel = -1,
                                qint64 type = -1);

// The day's orders as the stock-management daily close reads them: what
// the paid sales of the day were due (their sales less their discounts),
// what they brought in (that less what was given back of them, the
// revenue) and how many they were. A day the reports make up from its
// history (finFromOrders false) reads the same made-up day, so the close
// and the reports agree on every day.
struct FinOrderDay {
    double receivable = 0, received = 0;
    qint64 orders = 0;
};
FinOrderDay finOrderDay(DemoStore& store, QDate day);

// The periods a report of from..to compares itself with: the period just
// before, as long (a day, the day before); and for a single day the same
// day one week earlier (none for a longer period).
struct FinCompareSpans {
    std::pair<QDate, QDate> previous;
    std::optional<std::pair<QDate, QDate>> lastWeek;
};
FinCompareSpans finCompareSpans(QDate from, QDate to);
// The change of `now` against `before` in percent: (now − before) / before
// to four fraction digits, times 100; 0 when `before` is 0.
double finCompareRate(double now, double before);
// A report's request for other days: its range ("time" or "date" as two day
// texts, or "startTime" and "endTime") set to from..to.
Json finRanged(Json body, QDate from, QDate to);
// Each "<figure>Compare" block of `at` (its rates "yesterdayRate" and
// "weekRate", and "yesterdayPrice" and "weekPrice" where it has them) from
// the figure in the same report of the period before (`previous`) and of
// the day a week before (`lastWeek`, none for a longer period: 0).
void finFillCompares(Json& at, const Json& previous, const Json* lastWeek);

}  // namespace kelo::demo
