#pragma once
// What the demo's refunds share between their endpoints (demo_refunds.cpp)
// and the refund details (demo_refund_records.cpp): an order's refunds are
// its refund records (refundInfo.refundDetail), and what was refunded so far
// is read from them, so a refund made at the counter shows as a record and
// the next refund offers only what is left.
#include "demo_store.h"

#include <QHash>
#include <QList>
#include <QString>

namespace kelo::demo {

// A number member of an object (0 when absent or not a number), and a text
// member (empty when absent or not a text).
inline double realOf(const Json& object, QStringView key) {
    const Json& v = object[key];
    return v.isNumber() ? v.toReal() : 0.0;
}
inline QString textOf(const Json& object, QStringView key) {
    const Json& v = object[key];
    return v.isString() ? v.toString() : QString();
}

// The pay type under which a deposit taken off the bill is refunded.
inline constexpr qint64 kDepositPayType = -2;

// One custom tender of an order: its customPayData entries, else the single
// custom method of customPayName and customPayPrice.
struct CustomTender {
    qint64 payType;
    QString name;
    double amount;
};
QList<CustomTender> customTendersOf(const Json& order);

// The keys of an order's refund amounts (its refundPriceInfo) that one kind
// of refund gives back under: with the goods returned, without, or as a
// partial amount; each has its goods and its fees apart.
struct RefundKindKeys {
    QStringView goods, pack, service, delivery;
};
inline constexpr RefundKindKeys kGoodsRefundKeys{u"refundGoodsPrice", u"refundGoodsPack", u"refundGoodsService",
                                                 u"refundGoodsDelivery"};
inline constexpr RefundKindKeys kOnlyRefundKeys{u"refundOnlyPrice", u"refundOnlyPack", u"refundOnlyService",
                                                u"refundOnlyDelivery"};
inline constexpr RefundKindKeys kPartRefundKeys{u"refundPartPrice", u"refundPartPack", u"refundPartService",
                                                u"refundPartDelivery"};
// What one kind of refund gave back on an order in all: its goods and fees.
double refundKindTotalOf(const Json& refundPriceInfo, const RefundKindKeys& kind);

// The discounts of a whole order that goods returned take their share of
// back: the cashier's discount of the order, the wipe-off, the lowered
// price and the points. Each is a member `key` of the order's record
// `record` (a number of the order itself when `record` is empty), and the
// order's refund amounts name what went back of it the same way.
struct SharedDiscount {
    QStringView record, key;
};
inline constexpr SharedDiscount kSharedDiscounts[] = {
    {u"cashierOrderDiscount", u"discount"}, {{}, u"smallPriceDiscount"}, {{}, u"changePriceDiscount"}, {u"credit", u"discountPrice"}};
double sharedDiscountOf(const Json& block, const SharedDiscount& d);
void setSharedDiscount(Json& block, const SharedDiscount& d, double value);
// Adds to an order's refund amounts the discount its goods returned gave
// back, under the order's discounts it was, each its share (the last what
// is left when they are all the order's), so the refund's discount rows
// add up to it and the income's to what is kept.
void giveBackDiscounts(Json& refundPriceInfo, const Json& order, double discountBack);

// What the records of an order refunded so far.
struct RefundTally {
    QHash<qint64, double> tenders;      // pay type → amount (custom tenders by their type)
    double delivery = 0;
    QHash<qint64, double> serviceFees;  // the fee's line id → amount
    double creditPrice = 0;             // points discount given back
    qint64 credit = 0;                  // its points
    double total = 0;
};
RefundTally refundTallyOf(const Json& order);
// Adds what one of the order's refund records gave back.
void addRefundRecord(RefundTally& tally, const Json& order, const Json& record);

// The key of a refund record's amount on the tender of `payType` (its
// refundPrice object), empty for a custom tender.
QString refundRecordKeyOf(qint64 payType);

// The order's service fees, each with the line id a refund names it by
// ("orderGoodsId"; the seed gives it, else order id × 100 + 50 + place).
Json serviceFeesOf(const Json& order);

}  // namespace kelo::demo
