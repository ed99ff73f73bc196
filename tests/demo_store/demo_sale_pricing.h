#pragma once
// The sale road's arithmetic, apart from its rules so that the benchmark and
// the tests can price without the network: the demo menu, a cart line priced
// from its add request, and the bill of a cart (line amounts, member prices,
// store and cashier discounts, price override, wipe-zero, payments) from
// which the cart list, the confirm and the submit answer. All money goes
// through the app's Decimal, to two digits.
#include "utils/json/json.h"
#include "utils/result.h"

#include <QList>
#include <QString>

#include <functional>
#include <map>

namespace kelo::demo {

// The menu the seed folder's goods.json serves (batch details and tiles).
class DemoMenu {
public:
    static DemoMenu fromSeedFolder(const QString& folder);
    // The goods detail ("goods" of the batch answer); nullptr when unknown.
    const Json* detail(qint64 goodsId) const;
    // The goods detail of a bar code (one of its "productSn"); nullptr when none has it.
    const Json* detailByCode(const QString& productSn) const;
    // The goods tile of the goods list; nullptr when unknown.
    const Json* tile(qint64 goodsId) const;
    // The id of the goods of that name on the menu; 0 when none is so named.
    qint64 idOfName(const QString& name) const;
    bool isEmpty() const { return details_.empty(); }
    // The name of the store's open-item setting (checkstand.json's answer),
    // which names every open item; empty when the seed has none.
    const QString& openItemName() const { return openItemName_; }
    // The menu as one channel sells it now: each detail and goods-list
    // entry passed through `sell`, which changes it in place or answers
    // false for goods off sale (they leave this menu).
    DemoMenu sold(const std::function<bool(Json& goods)>& sell) const;
    // Puts a goods on the menu (or replaces it): its detail and its tile.
    void add(const Json& detail, const Json& tile);

private:
    QString openItemName_;
    std::map<qint64, Json> details_;
    std::map<qint64, Json> tiles_;
};

// A goods answer (the goods list, a batch of details, one detail) as a
// terminal without a member on its sale gets it: the member price is a
// member's, so every member price block in it says it is not usable. The
// menu's own records keep it for the member's sale.
Json withoutMemberPrices(Json answer);

// A cart line in the cart answer's shape, priced from the menu for a member
// (0: none) from the line's add request. Goods off the menu fail; the open
// item (goods -100) and temporary goods take the request's own price. The
// terminal sends no name for an open item: the store names it with its
// number (the request's spec id, two digits at least) and the open-item name.
Result<Json> pricedCartLine(const DemoMenu& menu, const Json& request, qint64 lineId, qint64 memberId);

// What the member brings to a bill: the balance, the points and the coupons
// (the members area's "coupons", as the confirm's coupon list reads them).
// The value-initialised record is no member.
struct SaleMember {
    double balance = 0;
    qint64 points = 0;
    Json coupons = Json::array();
};

// How many points take one unit of money off a bill.
inline constexpr qint64 kPointsPerUnit = 100;

// What the cart is worth under a confirm (or cart list) request.
struct SaleBill {
    double goodsPrice = 0;      // lines at their own prices
    double memberSaving = 0;    // what member prices take off
    double itemDiscount = 0;    // the cashier's item discounts
    double orderDiscount = 0;   // the store or cashier order discount
    double couponOff = 0;       // the member coupons the request names
    double pointsOff = 0;       // the points the request spends
    double priceChangeOff = 0;  // the price override
    double meituanOff = 0;      // the Meituan group-buy coupons on lines
    double douyinOff = 0;       // the Douyin group-buy coupons on lines
    Json meituanUsed = Json::array();  // the Meituan selections that took something off, each with its discountPrice
    Json douyinUsed = Json::array();   // the Douyin selections that took something off, likewise
    double meituanVoucherOff = 0;  // the Meituan vouchers applied to the order
    double douyinVoucherOff = 0;   // the Douyin vouchers applied to the order
    Json meituanVouchers = Json::array();  // each kind of Meituan voucher taken: code, discountPrice, meituanCouponId, num, title
    Json douyinVouchers = Json::array();   // each Douyin voucher taken, the request's record with its discountPrice and number 1
    double wipeOff = 0;         // the wipe-zero
    double packPrice = 0;
    double serviceFee = 0;      // a desk's chosen service fees
    double due = 0;             // to pay: goods, packing and fees less every discount
    double balanceUsed = 0;     // paid by the member's balance
    double balanceLimit = 0;    // the most the balance may pay
    double icCardUsed = 0;      // paid by the prepaid card the request names
    Json icCard;                // that card as icCardOf gives it; null: none
    double onAccountUsed = 0;   // put on the account of the request's on-account holder
    qint64 onAccountPersonId = 0;
    double payPrice = 0;        // still to pay after the payments the request names
    qint64 count = 0;           // items
    Json cashierDiscountGoods = Json::array();   // per item discount: id, name, amount, lines
    Json cashierDiscountOrder;                   // null without an order discount
    QList<double> lineDiscounts;                 // item discount of each line, by position
    // The member's coupons: those the cart may take (condition met) and the others.
    Json couponList = Json::array();
    Json couponNotList = Json::array();
    QList<qint64> couponsUsed;   // the coupons taken, in the request's order
    QList<double> couponAmounts; // what each took off
    bool couponStacked = false;  // the coupons taken stack (each isOverlying 1)
    qint64 pointsMax = 0;        // the most points the bill may take
    double pointsCashMax = 0;    // what they take off
    qint64 pointsUsed = 0;
    Json serviceGoods;           // the fees as the confirm lists them; null: none

    double preferential() const {
        return memberSaving + itemDiscount + meituanOff + douyinOff + orderDiscount + couponOff + pointsOff +
               meituanVoucherOff + douyinVoucherOff + priceChangeOff + wipeOff;
    }
};

// The bill of priced lines under a request (its "cashierDiscountJoinGoods",
// "cashierDiscountJoinOrder", "saleMeituanVerifySelectedCoupon" and
// "saleDouyinVerifySelectedCoupon" (each selection pays one unit of the line
// of its md5, add-ons aside, before the order discount), "couponId" / "couponIds", "usedCredit" /
// "usedCreditVal", "priceChange", "priceSmall", "balanceDiscount",
// "usedBalanceVal", "cash", "cashPrice", "giveChangePrice", "customPayData" /
// "customPayPrice") for the member (none: value-initialised). Discounts come
// in this order: member prices, item discounts, the order discount, coupons,
// points, the group-buy vouchers of "saleMeituanVerifySelectedVoucherCoupon"
// (each "num" units) and "saleDouyinVerifySelectedVoucherCoupon" (one unit
// each), a unit taking its face value (`voucherFace` of the platform and the
// voucher's title; 0 for one the store does not know) and at most what is
// left, the price override; then packing and the service fees
// (`serviceGoods`, the confirm's fee blocks by type, each with its "price")
// are added and the wipe-zero taken. The prepaid card `icCard` (the card of
// the request's "iccardId" with the "availableDenom" it may pay; null: none)
// pays the request's "iccardPrice", at most what it may pay and what is left.
using SaleVoucherFace = std::function<double(bool meituan, const QString& title)>;
SaleBill billOf(const QList<Json>& lines, const Json& request, const SaleMember& member, const Json& serviceGoods = Json(),
                const Json& icCard = Json(), const SaleVoucherFace& voucherFace = {});

// The confirm answer's data for the priced lines, its bill and the member
// record (null without one).
Json confirmAnswer(const QList<Json>& lines, const SaleBill& bill, const Json& request, const Json& member);

// The cart list answer's data.
Json cartAnswer(const QList<Json>& lines, const SaleBill& bill);

// Money to two digits, rounded as the app's Decimal::toFixed rounds.
double money(double value);

}  // namespace kelo::demo
