// Item and order cashier discounts of the local cart: the entry of each
// discount given to a line, the reductions they make, the order discount on
// the totals and the merge of lines that came to share an md5.
#include "pages/checkstand/local/kelo_menu_database.h"

#include "utils/decimal.h"
#include "utils/number_text.h"

#include <QLocale>
#include <QSet>

namespace kelo {

namespace {

// Keeps the cashier discounts given to cart lines as keyed entries and works out what they and the
// order discount take off. goodsDiscountKey builds the key by which selectedGoodsDiscountSet and
// selectedGoodsDiscountRemove find an entry, while selectedGoodsDiscountGet gathers a line's
// entries by md5. orderCashDiscountPriceChange takes its base from orderCashDiscountPriceGet for a
// discount limited by goods, and otherwise from the total less the part reported by
// notJoinDiscountPriceGet. cartInfo_.list is shared by these sums and by the merge, which has to
// drop the cached sums when it replaces the list.
double getNum(DecimalMethod m, double a, double b) { return cartNum(m, a, b); }

bool keyHoldsMd5(const QString& key, const QString& md5) { return key.contains(md5); }

}  // namespace

// For md5 "m", discount 7 gives "m__7" whatever its value, while a manual 5 gives "m__0__5.0". The
// value is part of a manual key so that different manual discounts on one line stay apart.
QString KeloMenuDatabase::goodsDiscountKey(const QString& md5, qint64 discountId, double value) {
    QString key = md5 + u"__" + QString::number(discountId);
    if (discountId == 0) {
        // Other parts split the key at "__": the manual value keeps one
        // fraction digit at least (5.0, 2.5).
        QString v = QString::number(value, 'g', QLocale::FloatingPointShortest);
        if (!v.contains(u'.') && !v.contains(u'e')) v += u".0";
        key += u"__" + v;
    }
    return key;
}

// Sums the reduction per piece times the pieces of each entry, rounding at every step. At a unit
// price of 20, a rate of 8 on 2 pieces takes off (20 - 16) * 2 = 8.
double KeloMenuDatabase::goodsCashDiscountPriceCalc(const QList<AssistantCashierDiscountJoinGoods>& entries,
                                                    double unitPrice) {
    const double p = cartFinite(unitPrice);
    double sum = 0;
    for (const AssistantCashierDiscountJoinGoods& e : entries) {
        double r = 0;
        // A negative id means no discount, so the entry adds nothing.
        if (e.cashierDiscountId > -1) {
            if (e.discountType == 0) {
                const double rate = cartFixed2(Decimal::div(cartFinite(e.discountValue), 10));
                r = cartFixed2(Decimal::subt(p, cartFixed2(Decimal::multi(p, rate))));
            } else if (e.discountType == 1) {
                // The amount is capped at the unit price: 25 off a price of 20 reduces it by 20.
                r = cartFixed2(Decimal::subt(p, cartFinite(e.discountValue))) >= 0 ? cartFinite(e.discountValue) : p;
            } else {
                r = p;
            }
        }
        sum = cartFixed2(Decimal::add(sum, cartFixed2(Decimal::multi(r, e.goodsNum))));
    }
    return sum;
}

QList<AssistantCashierDiscountJoinGoods> KeloMenuDatabase::selectedGoodsDiscountGet(const QString& md5) const {
    QList<AssistantCashierDiscountJoinGoods> out;
    // Every key contains the empty string, so without this test an empty md5 would match all
    // entries.
    if (md5.isEmpty()) return out;
    for (const auto& [key, entry] : cashierDiscountJoinGoods)
        if (keyHoldsMd5(key, md5)) out.append(entry);
    return out;
}

void KeloMenuDatabase::selectedGoodsDiscountSet(const StoreCashierDiscountItem& item, std::optional<qint64> count,
                                                const QString& md5) {
    const QString key = goodsDiscountKey(md5, item.id, item.discountValue);
    const qint64 n = count.value_or(1);
    for (auto it = cashierDiscountJoinGoods.begin(); it != cashierDiscountJoinGoods.end(); ++it) {
        if (it->first != key) continue;
        // Only the count changes; the entry keeps the value, reason and color it was created with.
        // A negative count takes pieces away.
        it->second.goodsNum += n;
        // Erasing invalidates the iterator, so the loop must be left at once, as the return below
        // does.
        if (it->second.goodsNum <= 0) cashierDiscountJoinGoods.erase(it);
        return;
    }
    AssistantCashierDiscountJoinGoods entry;
    entry.cashierDiscountId = item.id;
    entry.discountType = item.discountType;
    entry.discountValue = item.discountValue;
    entry.goodsNum = n;
    entry.md5 = md5;
    entry.reason = item.writeReason.value_or(QString());
    entry.selectedDiscount = item;
    entry.color = item.color;
    entry.name.reset();
    entry.goodsType.reset();
    entry.goodsIds.reset();
    cashierDiscountJoinGoods.emplace_back(key, std::move(entry));
}

void KeloMenuDatabase::selectedGoodsDiscountRemove(qint64 discountId, double value, const QString& md5,
                                                   std::optional<qint64> goodsNum) {
    const QString key = goodsDiscountKey(md5, discountId, value);
    for (auto it = cashierDiscountJoinGoods.begin(); it != cashierDiscountJoinGoods.end(); ++it) {
        if (it->first != key) continue;
        // No count, 0 or the entry's exact count removes it whole. Otherwise the count is
        // subtracted: 2 from 3 leaves 1.
        if (goodsNum && *goodsNum != 0 && *goodsNum != it->second.goodsNum) {
            it->second.goodsNum -= *goodsNum;
            if (it->second.goodsNum <= 0) cashierDiscountJoinGoods.erase(it);
            return;
        }
        cashierDiscountJoinGoods.erase(it);
        // The cart line holds its own discount info, which has to go with the entry. The search
        // stops at the first line with this md5.
        for (GoodsCartStruct& line : cartInfo_.list)
            if (line.md5 == md5) {
                line.goodsCashDiscountInfo.reset();
                break;
            }
        return;
    }
}

bool KeloMenuDatabase::cartGoodsMergeByDiscount() {
    QList<GoodsCartStruct> merged;
    // Holds positions in merged rather than pointers, since appending may move the elements.
    QHash<QString, qsizetype> at;
    for (const GoodsCartStruct& line : cartInfo_.list) {
        auto it = at.constFind(line.md5);
        if (it == at.cend()) {
            at.insert(line.md5, merged.size());
            merged.append(line);
            continue;
        }
        GoodsCartStruct& kept = merged[*it];
        kept.number += line.number;
        if (kept.reqParams) {
            // The number in the request parameters has to follow the merged count. A value that is
            // not a number counts as 0.
            for (auto& [k, v] : *kept.reqParams)
                if (k == u"num") v = Json((v.isNumber() ? v.toInt() : 0) + line.number);
        }
        // A later line's discounted units join the kept line's entry; a kept
        // line without one takes the later line's entry.
        if (line.goodsCashDiscountInfo) {
            if (kept.goodsCashDiscountInfo) kept.goodsCashDiscountInfo->goodsNum += line.number;
            else kept.goodsCashDiscountInfo = line.goodsCashDiscountInfo;
        }
    }
    // Compared before the move, which replaces the old list and its size.
    const bool changed = merged.size() != cartInfo_.list.size();
    cartInfo_.list = std::move(merged);
    // notJoinDiscountPriceGet would otherwise go on answering from sums taken over the old list.
    forgetCartSums();
    cacheMenuCartData();
    return changed;
}

double KeloMenuDatabase::notJoinDiscountPriceGet() const {
    // Whole cents in every line: the walk below would give this sum.
    if (cartSums_.known) return double(cartSums_.notJoin) / 100;
    double sum = 0;
    for (const GoodsCartStruct& line : cartInfo_.list)
        sum = cartFixed2(Decimal::add(sum, cartFixed2(Decimal::multi(cartFinite(line.notJoinDiscountPrice), line.number))));
    return sum;
}

double KeloMenuDatabase::orderCashDiscountPriceGet() const {
    const qint64 type = cashierDiscountJoinOrder.goodsType.value_or(2);
    const QList<qint64> ids = cashierDiscountJoinOrder.goodsIds.value_or(QList<qint64>{});
    const QSet<qint64> listed(ids.cbegin(), ids.cend());
    double sum = 0;
    for (const GoodsCartStruct& line : cartInfo_.list) {
        const bool in = listed.contains(line.goodsId);
        // Type 2 counts the listed goods, type 3 all others; a missing type is read as 2.
        if (!((type == 2 && in) || (type == 3 && !in))) continue;
        const double pack = orderType_ == 0 ? cartFixed2(Decimal::multi(cartFinite(line.packPrice), line.number)) : 0.0;
        // The line price already covers all pieces, while pack and excluded prices are per piece.
        // With 2 pieces, 30 for the line, 1 for packing and 5 excluded, gross is 32 and net 22.
        const double gross = cartFixed2(Decimal::add(pack, cartFinite(line.realPrice.value_or(line.totalPrice))));
        double net = cartFixed2(Decimal::subt(gross, cartFixed2(Decimal::multi(cartFinite(line.notJoinDiscountPrice), line.number))));
        if (net < 0) net = 0;
        sum = cartFixed2(Decimal::add(sum, net));
    }
    return sum;
}

KeloMenuDatabase::OrderDiscountTotals KeloMenuDatabase::orderCashDiscountPriceChange(double a, double b, double c,
                                                                                     double d) {
    // Set before the early return, so it is filled in even when there is no order discount.
    cartInfo_.beforeCashierDiscountOrderPrice = cartInfo_.totalPrice;
    const AssistantCashierDiscountJoinOrder& od = cashierDiscountJoinOrder;
    if (od.cashierDiscountId <= -1) return {c, b};
    double base = 0;
    // Without listed goods, or with type 1, the discount covers the whole cart.
    if (od.goodsIds && !od.goodsIds->isEmpty() && od.goodsType.value_or(2) != 1)
        base = orderCashDiscountPriceGet();
    else
        base = getNum(DecimalMethod::subt, c, getNum(DecimalMethod::add, getNum(DecimalMethod::subt, d, a), notJoinDiscountPriceGet()));
    if (base < 0) base = 0;
    // A type other than 0 and 1 leaves this at 0, so the whole base is taken off.
    double after = 0;
    if (od.discountType == 0) {
        after = getNum(DecimalMethod::multi, base, getNum(DecimalMethod::div, od.discountValue, 10));
    } else if (od.discountType == 1) {
        after = getNum(DecimalMethod::subt, base, od.discountValue);
        if (after < 0) after = 0;
    }
    // The part of c outside the base is untouched, and the reduction is added to b. With c 100, b
    // 5, a base of 80 and a rate of 9, after is 72 and the result is 92 and 13.
    return {getNum(DecimalMethod::add, getNum(DecimalMethod::subt, c, base), after),
            getNum(DecimalMethod::add, getNum(DecimalMethod::subt, base, after), b)};
}

}  // namespace kelo
